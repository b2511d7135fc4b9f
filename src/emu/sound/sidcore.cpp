// sidcore.cpp - the SID synthesis core and its envelope generator.
#include "emu/sound/sid6581.h"

#include "emu/forceinline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// ---- fixed tables ----

struct fixed_tables
{
	// The waveform tables are indexed by the 12-bit phase in wave_step, so 4096 entries hold one
	// cycle and the mask in phase_advance keeps the index in range.
	uint8_t triangle[4096];
	uint8_t sawtooth[4096];
	// Twice the length of a cycle, because the index is wave_step + pulse_index. The largest sum,
	// 4095 + 4096 = 8191, is the last entry.
	uint8_t square[8192];
	uint8_t noise_low[256], noise_mid[256], noise_high[256];
	int16_t mix[1024];
	float resonance[16];
	uint8_t release[SID_RELEASE_LENGTH];
	uint32_t release_position[256];
	uint8_t curve[256];

	fixed_tables()
	{
		for (int k = 0; k < 4096; k++)
		{
			// The rise reaches 255 at k = 2047, the fall starts again from 255 at k = 2048 and
			// ends at 255 - 2047 / 8 = 0, so the wave closes without a jump.
			triangle[k] = uint8_t(k < 2048 ? k / 8 : 255 - (k - 2048) / 8);
			sawtooth[k] = uint8_t(k / 16);
		}
		// The high half comes first, so the pulse is high while wave_step + pulse_index is below
		// 4096, which lasts for pulse_width phases. With a width of 1024 the index starts at 3072:
		// phase 1023 still reads 255 and phase 1024 reads entry 4096, a 0.
		for (int k = 0; k < 8192; k++)
			square[k] = k < 4096 ? 255 : 0;
		for (int v = 0; v < 256; v++)
		{
			// The noise sample takes eight scattered bits of the shift register. Splitting them by
			// register byte makes the gathering three lookups joined by OR: bits 2, 4 and 7 give
			// output bits 0 to 2, bits 11 and 13 give 3 and 4, and bits 16, 20 and 22 give 5 to 7.
			noise_low[v] = uint8_t(((v >> 2) & 1) | (((v >> 4) & 1) << 1) | (((v >> 7) & 1) << 2));
			noise_mid[v] = uint8_t((((v >> 3) & 1) << 3) | (((v >> 5) & 1) << 4));
			noise_high[v] = uint8_t(((v & 1) << 5) | (((v >> 4) & 1) << 6) | (((v >> 6) & 1) << 7));
		}
		// Entry 512 is the zero level; entry 0 gives -32768 and entry 1023 gives 32704. The
		// mixer's index stays inside: 512 + 60 for the volume, plus three signed 8-bit samples,
		// lies between 128 and 953.
		for (int k = 0; k < 1024; k++)
			mix[k] = int16_t((k * 256 - 131072) / 4);
		float r = 2.0f;
		const float step = 1.0f / 15.0f;
		for (int i = 0; i < 15; i++, r -= step)
			resonance[i] = r;
		// Set directly rather than by a further subtraction, so the last entry is exactly 1 with
		// no rounding error carried over from the repeated steps.
		resonance[15] = 1.0f;

		// runs of growing length: volume, first and last volume of a run length
		static const struct { int hi, lo, count; } runs[] = {
			{ 255, 95, 2 }, { 94, 56, 4 }, { 55, 28, 8 }, { 27, 16, 16 }, { 15, 8, 32 }, { 7, 1, 60 },
		};
		// The runs give 322 + 156 + 224 + 192 + 256 + 420 = 1570 entries and the closing 0 makes
		// 1571, so SID_RELEASE_LENGTH must be changed together with the runs.
		int n = 0;
		for (const auto &run : runs)
			for (int v = run.hi; v >= run.lo; v--)
				for (int c = 0; c < run.count; c++)
					release[n++] = uint8_t(v);
		release[n++] = 0;
		// The inverse of the release table: the first index whose volume is at or below v, where a
		// release from volume v begins. Volume 94 gives 322, just past the two-entry runs of 255
		// to 95. Volume 255 is set apart because the search starts at index 1.
		for (int v = 0; v < 255; v++)
		{
			uint32_t pos = SID_RELEASE_LENGTH - 1;
			for (int i = 1; i < SID_RELEASE_LENGTH; i++)
				if (release[i] <= v)
				{
					pos = uint32_t(i);
					break;
				}
			release_position[v] = pos;
		}
		release_position[255] = 0;
		curve[0] = 0;
		// An exponential approach to full volume: k = 1 gives 6 and k = 255 gives 255. Entry 0 is
		// set by hand, since the formula's offset of 4 would leave a closed envelope audible.
		for (int k = 1; k < 256; k++)
			curve[k] = uint8_t(std::min(255, int((1.0 - std::exp(-k / 130.0)) * 293 + 4)));
	}
};

// Built before the exported pointers below, which come later in this file.
const fixed_tables fixed_storage;

inline const fixed_tables &fixed()
{
	return fixed_storage;
}

// Milliseconds for the attack to climb from 0 to 255, by the attack nibble.
const float attack_ms[16] = { 2.2528605f, 8.009957f, 15.769604f, 23.779562f, 37.296364f, 55.068459f,
	                          66.833084f, 78.3474f,   98.12198f,  244.55402f, 489.10803f, 782.4727f,
	                          977.71545f, 2933.647f,  4889.0781f, 7822.7251f };
// Milliseconds to walk the whole release table. The decay nibble and the release nibble both
// select from these times.
const float decay_ms[16] = { 8.917777f,  24.594051f, 48.41859f,  73.011665f, 114.512474f, 169.07835f,
	                         205.19943f, 240.55197f, 301.26611f, 750.8582f,  1501.7155f,  2402.4368f,
	                         3001.8931f, 9007.2139f, 15010.998f, 24018.211f };

// At least one sample, because the callers divide by the result. At 44100 Hz the shortest attack,
// 2.2528605 ms, becomes 99 samples.
uint32_t samples_for(uint32_t rate, float ms)
{
	const uint32_t s = uint32_t((long double)rate * ms / 1000);
	return s == 0 ? 1 : s;
}

void envelope_tables_init(sid_chip *chip)
{
	const fixed_tables &f = fixed();
	// One row of 256 amplitudes per master volume. The amplitude sits in the high byte and the low
	// byte stays 0, so that a waveform byte can be ORed in to index chip->amp. Volume 8 at full
	// envelope gives 255 * 136 / 255 = 136, stored as 34816.
	for (int m = 0; m < 16; m++)
		for (int k = 0; k < 256; k++)
			chip->env_amp[m * 256 + k] = uint16_t(((f.curve[k] * (17 * m)) / 255) * 256);
	for (int n = 0; n < 16; n++)
	{
		const uint32_t a = samples_for(chip->sample_rate, attack_ms[n]);
		// Rates are a whole part and a 16-bit fraction per sample. For an attack of 99 samples,
		// 255 / 99 gives 2 and the remainder 57 gives the fraction 57 * 65536 / 99 = 37732.
		chip->attack_rate[n] = 255 / a;
		chip->attack_rate_fraction[n] = uint32_t((uint64_t(255 % a) << 16) / a);
		const uint32_t d = samples_for(chip->sample_rate, decay_ms[n]);
		chip->decay_rate[n] = SID_RELEASE_LENGTH / d;
		chip->decay_rate_fraction[n] = uint32_t((uint64_t(SID_RELEASE_LENGTH % d) << 16) / d);
	}
}

// ---- envelope ----

enum
{
	// These codes serve both as env_state, the phase the envelope is in, and as env_routine, what
	// the next sample runs. The start codes last one sample, since envelope() replaces them as it
	// handles them.
	ENV_START_ATTACK = 0,
	ENV_START_RELEASE = 2,
	ENV_ATTACK = 4,
	ENV_DECAY = 6,
	ENV_SUSTAIN = 8,
	ENV_RELEASE = 10,
	ENV_SUSTAIN_DECAY = 12,
	ENV_MUTE = 14,
	// The alter codes are the phase codes plus 0x20, the bit voice_load_registers sets when an
	// ADSR register changed. They reload the rate and then go on with the phase from the current
	// step.
	ENV_ALTER_ATTACK = 36,
	ENV_ALTER_DECAY = 38,
	ENV_ALTER_SUSTAIN = 40,
	ENV_ALTER_RELEASE = 42,
	ENV_ALTER_SUSTAIN_DECAY = 44,
};

// Starting an attack or release loads fresh rates anyway, so codes 32 and 34 fall back to the
// plain start. An unlisted code, such as a muted envelope with the alter bit (46), stays muted.
uint8_t env_routine_for(int code)
{
	switch (code)
	{
		case 0: case 32: return ENV_START_ATTACK;
		case 2: case 34: return ENV_START_RELEASE;
		case 4: case 6: case 8: case 10: case 12: case 36: case 38: case 40: case 42: case 44: return uint8_t(code);
	}
	return ENV_MUTE;
}

// The low byte of the result is 0, ready for the waveform byte.
inline uint16_t amp_word(const sid_voice *v)
{
	return v->chip->env_amp[v->chip->master_volume_index + v->env_volume];
}

// Adds the rate in fixed point: the fraction is held in a wider field so that its carry out of 16
// bits can be seen, moved into env_step and then masked off.
inline void env_advance(sid_voice *v)
{
	v->env_step_fraction += v->env_step_add_fraction;
	v->env_step = uint16_t(v->env_step + v->env_step_add + (v->env_step_fraction > 0xffff ? 1 : 0));
	v->env_step_fraction &= 0xffff;
}

void load_attack(sid_voice *v)
{
	v->env_step_add = uint16_t(v->chip->attack_rate[v->attack_decay >> 4]);
	v->env_step_add_fraction = v->chip->attack_rate_fraction[v->attack_decay >> 4];
}
void load_decay(sid_voice *v)
{
	v->env_step_add = uint16_t(v->chip->decay_rate[v->attack_decay & 15]);
	v->env_step_add_fraction = v->chip->decay_rate_fraction[v->attack_decay & 15];
}
// Release runs down the same table as decay, so it takes its rate from the decay rates, by the low
// nibble of sustain_release.
void load_release(sid_voice *v)
{
	v->env_step_add = uint16_t(v->chip->decay_rate[v->sustain_release & 15]);
	v->env_step_add_fraction = v->chip->decay_rate_fraction[v->sustain_release & 15];
}

// Sets state and routine together, so that a later register write sees the sustain phase. env_step
// keeps its place in the release table, from which a lowered sustain level resumes the fall.
void to_sustain(sid_voice *v)
{
	v->env_state = ENV_SUSTAIN;
	v->env_routine = ENV_SUSTAIN;
}

// Ends the attack and gives the peak sample, 255, itself. With a sustain level of 255 there is
// nothing to fall through and the voice goes straight to sustain; otherwise the step moves on,
// because table entry 0 has been used by this sample.
DRUX_ALWAYS_INLINE inline uint16_t env_start_decay(sid_voice *v)
{
	v->env_state = ENV_DECAY;
	v->env_step = 0;
	v->env_step_fraction = 0;
	load_decay(v);
	v->env_routine = ENV_DECAY;
	v->env_volume = 255;
	if (v->sustain_volume == 255)
	{
		to_sustain(v);
		v->env_volume = v->sustain_volume;
	}
	else
		env_advance(v);
	return v->chip->env_amp[v->chip->master_volume_index + 255];
}

// During the attack env_step is the volume itself, not a table index. A step of 255 or more has
// reached or passed the peak, and env_start_decay takes over in the same sample.
DRUX_ALWAYS_INLINE inline uint16_t env_attack(sid_voice *v)
{
	if (v->env_step <= 254)
	{
		v->env_volume = uint8_t(v->env_step);
		env_advance(v);
		return amp_word(v);
	}
	return env_start_decay(v);
}

// Decay and sustain decay: down the release table to the sustain level; past
// its end, to the sustain level (decay) or to 0 (sustain decay).
DRUX_ALWAYS_INLINE inline uint16_t env_fall(sid_voice *v, uint8_t end_volume)
{
	if (v->env_step < SID_RELEASE_LENGTH)
	{
		v->env_volume = fixed().release[v->env_step];
		if (v->env_volume <= v->sustain_volume)
		{
			// A fast rate can skip entries and land below the sustain level, so the volume is set
			// to the level exactly.
			v->env_volume = v->sustain_volume;
			to_sustain(v);
		}
		else
			env_advance(v);
	}
	else
	{
		v->env_volume = end_volume;
		to_sustain(v);
	}
	return amp_word(v);
}

DRUX_ALWAYS_INLINE inline uint16_t env_decay(sid_voice *v)
{
	return env_fall(v, v->sustain_volume);
}

// Past the end of the table the step is no longer advanced, so it cannot wrap round and replay the
// release. The voice stays in this routine at the table's last entry until the gate or a register
// changes it.
DRUX_ALWAYS_INLINE inline uint16_t env_release(sid_voice *v)
{
	if (v->env_step < SID_RELEASE_LENGTH)
	{
		v->env_volume = fixed().release[v->env_step];
		env_advance(v);
	}
	else
		v->env_volume = fixed().release[SID_RELEASE_LENGTH - 1];
	return amp_word(v);
}

DRUX_ALWAYS_INLINE inline uint16_t env_sustain_decay(sid_voice *v)
{
	return env_fall(v, fixed().release[SID_RELEASE_LENGTH - 1]);
}

// Runs one sample of the envelope and returns the amplitude word. The start and alter cases do
// their setup, store the plain routine for the next sample and run it at once, so that a register
// write costs no sample. A muted envelope returns 0, and row 0 of chip->amp is silent for any
// waveform byte.
DRUX_ALWAYS_INLINE inline uint16_t envelope(sid_voice *v)
{
	switch (v->env_routine)
	{
		case ENV_START_ATTACK:
			v->env_state = ENV_ATTACK;
			// The attack climbs from the present volume, not from 0, so a note retriggered during
			// its release does not jump down. If the volume is already 255 the decay starts at
			// once.
			v->env_step = v->env_volume;
			v->env_step_fraction = 0;
			load_attack(v);
			v->env_routine = ENV_ATTACK;
			if (v->env_volume == 255)
				return env_start_decay(v);
			env_advance(v);
			return amp_word(v);
		case ENV_START_RELEASE:
			v->env_state = ENV_RELEASE;
			// Converts the present volume into a place in the release table, since env_step may
			// still hold an attack volume here.
			v->env_step = uint16_t(fixed().release_position[v->env_volume]);
			v->env_step_fraction = 0;
			load_release(v);
			v->env_routine = ENV_RELEASE;
			return env_release(v);
		case ENV_ATTACK: return env_attack(v);
		case ENV_DECAY: return env_decay(v);
		case ENV_SUSTAIN: return amp_word(v);
		case ENV_RELEASE: return env_release(v);
		case ENV_SUSTAIN_DECAY: return env_sustain_decay(v);
		case ENV_ALTER_ATTACK:
			load_attack(v);
			v->env_routine = ENV_ATTACK;
			return env_attack(v);
		case ENV_ALTER_DECAY:
			load_decay(v);
			v->env_routine = ENV_DECAY;
			return env_decay(v);
		case ENV_ALTER_SUSTAIN:
			// A sustain level at or above the present volume leaves the volume where it is,
			// because sustain has no way up. A lower one resumes the fall from the stored table
			// step at the decay rate.
			if (v->env_volume <= v->sustain_volume)
			{
				to_sustain(v);
				return amp_word(v);
			}
			v->env_state = ENV_SUSTAIN_DECAY;
			v->env_routine = ENV_SUSTAIN_DECAY;
			load_decay(v);
			return env_sustain_decay(v);
		case ENV_ALTER_RELEASE:
			load_release(v);
			v->env_routine = ENV_RELEASE;
			return env_release(v);
		case ENV_ALTER_SUSTAIN_DECAY:
			load_decay(v);
			v->env_routine = ENV_SUSTAIN_DECAY;
			return env_sustain_decay(v);
	}
	return 0;
}

void envelope_clear(sid_voice *v)
{
	v->env_state = ENV_MUTE;
	v->env_routine = ENV_MUTE;
	v->env_step = v->env_step_add = 0;
	v->env_step_fraction = v->env_step_add_fraction = 0;
	v->env_volume = v->sustain_volume = 0;
	v->short_attack_count = 0;
}

// ---- waveforms ----

enum
{
	// Codes 1 to 8 equal the control register's waveform nibble, which lets normal_wave return the
	// nibble itself. The ring codes are 16 plus the nibble.
	WAVE_LAST = 0, // the voice's last sample, re-centred
	WAVE_TRI = 1,
	WAVE_SAW = 2,
	WAVE_C3 = 3,
	WAVE_SQUARE = 4,
	WAVE_C5 = 5,
	WAVE_C6 = 6,
	WAVE_C7 = 7,
	WAVE_NOISE = 8,
	WAVE_LOCK = 9,
	WAVE_RING_TRI = 17,
	WAVE_RING_C3 = 19,
	WAVE_RING_C5 = 21,
	WAVE_RING_C7 = 23,
};

// Noise combined with another waveform (nibbles 9 and up) selects the lock routine. Nibble 7 has
// its own table only on chip type 1; other types repeat the last sample.
uint8_t normal_wave(const sid_chip *chip, int nibble)
{
	if (nibble == 7 && chip->type != 1)
		return WAVE_LAST;
	return uint8_t(nibble > 9 ? WAVE_LOCK : nibble);
}

// voice_update calls this with the triangle bit set, so the nibble is odd here: 1, 3, 5 and 7 have
// ring forms, and the ones with the noise bit lock.
uint8_t ring_wave(const sid_chip *chip, int nibble)
{
	switch (nibble)
	{
		case 1: return WAVE_RING_TRI;
		case 3: return WAVE_RING_C3;
		case 5: return WAVE_RING_C5;
		case 7: return chip->type == 1 ? WAVE_RING_C7 : WAVE_LAST;
	}
	return nibble >= 8 ? WAVE_LOCK : WAVE_LAST;
}

// Advances the phase in fixed point and wraps it at 4096. The wrap is what the range check in
// voice_input looks for as a smaller phase than before.
inline void phase_advance(sid_voice *v)
{
	v->wave_step_fraction += v->wave_step_add_fraction;
	v->wave_step = uint16_t(v->wave_step + v->wave_step_add + (v->wave_step_fraction > 0xffff ? 1 : 0));
	v->wave_step_fraction &= 0xffff;
	v->wave_step &= 0xfff;
}

inline uint8_t noise_gather(uint32_t r)
{
	const fixed_tables &f = fixed();
	return uint8_t(f.noise_low[r & 0xff] | f.noise_mid[(r >> 8) & 0xff] | f.noise_high[(r >> 16) & 0xff]);
}

// Feeds back bit 17 XOR bit 22. The register is not masked to its length: bits shifted above 22
// are read neither here nor by noise_gather.
inline void noise_shift(sid_voice *v)
{
	const uint32_t r = v->noise_register;
	v->noise_register = (r << 1) | (((r >> 17) ^ (r >> 22)) & 1);
}

// Ring modulation inverts the wave during the upper half of the modulator's cycle, phases 2048 to
// 4095.
inline uint8_t ring_invert(const sid_voice *v, uint8_t x)
{
	return v->modulator->wave_step > 0x7ff ? uint8_t(~x) : x;
}

DRUX_ALWAYS_INLINE inline void waveform(sid_voice *v)
{
	const fixed_tables &f = fixed();
	const sid_chip *chip = v->chip;
	const int pw = v->pulse_width;
	switch (v->wave_routine)
	{
		case WAVE_TRI: v->output = f.triangle[v->wave_step]; break;
		case WAVE_SAW: v->output = f.sawtooth[v->wave_step]; break;
		case WAVE_C3: v->output = chip->wave_3[v->wave_step]; break;
		case WAVE_SQUARE: v->output = f.square[v->wave_step + v->pulse_index]; break;
		// The pulse width shifts the index into an 8192-entry table, at most 4095 + 4095 = 8190.
		// The upper half of these tables is 0, so the output drops to 0 once phase plus width
		// reaches 4096.
		case WAVE_C5: v->output = chip->wave_5[v->wave_step + pw]; break;
		case WAVE_C6: v->output = chip->wave_6[v->wave_step + pw]; break;
		case WAVE_C7: v->output = chip->wave_7[v->wave_step + pw]; break;
		case WAVE_RING_TRI: v->output = ring_invert(v, f.triangle[v->wave_step]); break;
		case WAVE_RING_C3: v->output = ring_invert(v, chip->wave_3[v->wave_step]); break;
		case WAVE_RING_C5: v->output = ring_invert(v, chip->wave_5[v->wave_step + pw]); break;
		case WAVE_RING_C7: v->output = ring_invert(v, chip->wave_7[v->wave_step + pw]); break;
		case WAVE_NOISE:
			v->output = v->noise_output;
			phase_advance(v);
			// noise_step counts in units of 1/0x100000 of a register shift. The fast path is for
			// two or more shifts per sample: with a step of 0x280000 it shifts twice and carries
			// 0x80000, which adds a third shift on every second sample.
			if (v->noise_fast)
			{
				if (v->noise_step_add > 0xfffff)
					for (uint32_t n = v->noise_step_add >> 20; n > 0; n--)
						noise_shift(v);
				v->noise_step += v->noise_step_add & 0xfffff;
				if (v->noise_step > 0xfffff)
				{
					v->noise_step -= 0x100000;
					noise_shift(v);
				}
				v->noise_output = noise_gather(v->noise_register);
			}
			else
			{
				v->noise_step += v->noise_step_add;
				if (v->noise_step > 0xfffff)
				{
					v->noise_step -= 0x100000;
					noise_shift(v);
					v->noise_output = noise_gather(v->noise_register);
				}
			}
			// Noise has already advanced the phase above; leaving the switch normally would
			// advance it twice.
			return;
		case WAVE_LOCK:
			v->noise_locked = 1;
			// Turns the signed last sample back into an unsigned waveform byte, so a last sample
			// of 0 becomes 128, the centre for which chip->amp gives 0.
			v->output = uint8_t(v->filter_io - 0x80);
			break;
		default: v->output = uint8_t(v->filter_io - 0x80); break;
	}
	phase_advance(v);
}

// ---- oscillator ----

void cycle_start(sid_voice *v)
{
	// The cycle's length has a 16-bit fraction, spread by making some cycles one sample longer. A
	// length of 100 with fraction 0x8000 gives counts of 100, 101, 100, 101.
	v->cycle_add_fraction += v->cycle_length_fraction;
	v->cycle_count = v->cycle_length + (v->cycle_add_fraction > 0xffff ? 1 : 0);
	v->cycle_add_fraction &= 0xffff;
	// a cycle shorter than one sample (clock far above the sample rate)
	// counts as one sample
	if (v->cycle_count < 1)
		v->cycle_count = 1;
	// Selects the cache slot: 0 for the plain length, 1 for the lengthened one. The two alternate
	// while the frequency holds, so the divisions below are skipped for most cycles; the stored
	// length shows when a slot is stale.
	const int d = (uint16_t(v->cycle_count - v->cycle_length)) & 1;
	const uint32_t count = uint32_t(v->cycle_count);
	if (v->cache_length[d] == count)
	{
		v->wave_step_add = v->cache_add[d];
		v->wave_step_add_fraction = v->cache_add_fraction[d];
	}
	else
	{
		// Spreads 4096 phases over the cycle's samples. For 100 samples that is 40 with a fraction
		// of 96 * 65536 / 100 = 62914.
		v->wave_step_add = uint16_t(4096 / count);
		v->wave_step_add_fraction = uint32_t((uint64_t(4096 % count) << 16) / count);
		v->cache_length[d] = uint16_t(count);
		v->cache_add[d] = v->wave_step_add;
		v->cache_add_fraction[d] = v->wave_step_add_fraction;
	}
}

// Converting a value outside int's range is undefined in C++, so such values saturate. The negated
// test also catches a NaN, which becomes INT32_MIN.
inline int trunc_int(long double x)
{
	if (!(x > -2147483648.0L))
		return INT32_MIN;
	if (x >= 2147483647.0L)
		return INT32_MAX;
	return int(x);
}

// The filter's coefficients, fixed for one mixing call (register writes
// come between calls).
struct filter_coeffs
{
	long double dy, rdy;
};

// The filter state of a routed voice lives in the caller's locals for a
// whole mixing call, so that each sample's update does not wait on a
// store and reload of the previous one; the values are the single-precision
// ones the voice record keeps. The stage computes in extended precision,
// which a result truncated to an integer can tell from double where a value
// lies within a double's rounding of a whole number; it costs about twice
// the double stage per sample (x87 arithmetic, the state rounded to single
// precision through memory). TYPE is the filter type, fixed for the call, so
// that the loop carries no dispatch on it.
template <int TYPE>
DRUX_ALWAYS_INLINE inline int8_t filter_stage(const filter_coeffs &f, float &low_state,
                                                          float &ref_state, int x)
{
	const long double dy = f.dy, rdy = f.rdy;
	const long double low = low_state, ref = ref_state;
	// A routed voice with no filter mode selected is silent, and its filter state is left alone.
	if (TYPE == 0x00)
		return 0;
	if (TYPE == 0x40)
	{
		// This mode rounds the low state to single precision before using it for the other state,
		// and it clamps its result. The other modes keep the extended value and let the result
		// wrap to 8 bits.
		const long double nl = float(low + 0.1L * ref * dy);
		const long double nr = ref + ((x - nl) - ref * rdy) * dy;
		low_state = float(nl);
		ref_state = float(nr);
		return int8_t(std::clamp(trunc_int(nr - x / 8), -128, 127));
	}
	// Two coupled integrators: the low state follows ref, and ref follows the input less the low
	// state, damped by rdy. The modes below differ in how they read the result from these two.
	const long double nl = low + ref * dy;
	const long double nr = ref + ((x - nl) - ref * rdy) * dy;
	low_state = float(nl);
	ref_state = float(nr);
	int r;
	switch (TYPE)
	{
		case 0x20: r = trunc_int(nr - 0.25L * nl); break;
		case 0x50: case 0x70: r = x - (trunc_int(x - nl) >> 1); break;
		case 0x60: r = trunc_int(x - nl); break;
		default: r = trunc_int(nl); break;
	}
	return int8_t(uint8_t(r));
}

// A voice's sample in two stages, so that the mixer can run the integer
// stage of all three voices first and then their three filter updates side
// by side, where the floating-point chains overlap. The voices' order is
// kept: no stage reads another voice's filter state. NO_SAMPLE: the voice
// is muted and repeats its last sample.
constexpr int NO_SAMPLE = 0x1000;

DRUX_ALWAYS_INLINE inline int voice_input(sid_voice *v, const int8_t *amp)
{
	switch (v->out_routine)
	{
		case SID_OUT_NORMAL:
			if (v->cycle_count <= 0)
			{
				cycle_start(v);
				// A pulse width that voice_load_registers held back takes effect at the cycle's
				// start, where the edge cannot jump in mid-wave.
				if (v->control & 0x40)
				{
					v->pulse_index = v->new_pulse_index;
					if (v->pulse_index > 2048)
						v->wave_step = 0;
				}
			}
			waveform(v);
			// The envelope word fills the high byte and the waveform the low byte, so one lookup
			// does the multiplication by volume.
			return amp[envelope(v) | v->output];
		case SID_OUT_RANGE_CHECK:
			v->wave_step_old = v->wave_step;
			waveform(v);
			// After a change of frequency in mid-cycle the voice plays on from its old phase. A
			// phase smaller than before means the cycle has wrapped; the zero count then starts a
			// regular cycle on the next sample.
			if (v->wave_step < v->wave_step_old)
			{
				v->cycle_count = 0;
				v->out_routine = SID_OUT_NORMAL;
				v->wave_step = 4095;
			}
			return amp[envelope(v) | v->output];
	}
	// a muted voice's count only needs to stay at or below 0
	if (v->cycle_count < 0)
		v->cycle_count = 0;
	// The envelope goes on running while the oscillator is muted, so its phase and volume are
	// right when the voice returns.
	envelope(v);
	return NO_SAMPLE;
}

// NO_SAMPLE lies outside the signed 8-bit range, so no real sample can be taken for it. A muted
// voice leaves both filter_io and its filter state as they were.
template <int TYPE>
DRUX_ALWAYS_INLINE inline int8_t voice_finish(sid_voice *v, int x, const filter_coeffs &f, float &low,
                                                          float &ref)
{
	if (x != NO_SAMPLE)
		v->filter_io = v->filter_routed ? filter_stage<TYPE>(f, low, ref, x) : int8_t(x);
	return v->filter_io;
}

// Clears the working state but not reg, which sid_core_reset loads again afterwards. As control is
// 0 by then, a gate bit still set in reg counts as a new note.
void voice_clear(sid_voice *v)
{
	v->frequency = 0;
	v->control = v->attack_decay = v->sustain_release = 0;
	v->sync = 0;
	v->pulse_width = v->pulse_index = v->new_pulse_index = 0;
	v->cur_freq = v->cur_noise_freq = 0;
	v->noise_output = v->output = 0;
	v->filter_io = 0;
	v->filter_routed = 0;
	v->filter_low = v->filter_ref = 0;
	v->cycle_count = 0;
	v->cycle_length = v->cycle_length_fraction = 0;
	v->cycle_add_fraction = 0;
	v->wave_step = v->wave_step_add = v->wave_step_old = 0;
	v->wave_step_fraction = v->wave_step_add_fraction = 0;
	for (int d = 0; d < 2; d++)
	{
		v->cache_length[d] = v->cache_add[d] = 0;
		v->cache_add_fraction[d] = 0;
	}
	v->noise_step = v->noise_step_add = 0;
	v->noise_locked = 0;
	v->noise_fast = 0;
	v->out_routine = SID_OUT_MUTE;
	v->noise_register = 0x7ffff8;
}

void voice_load_registers(sid_voice *v)
{
	v->frequency = uint32_t(v->reg[1] * 256 + v->reg[0]);
	v->pulse_width = uint16_t((v->reg[3] * 256 + v->reg[2]) & 0xfff);
	v->new_pulse_index = uint16_t(4096 - v->pulse_width);
	// A new pulse width is used at once only if the present phase stays on the same side of the
	// pulse's edge. At phase 2500, going from index 2048 (sum 4548, low) to 1096 (sum 3596, high)
	// would flip the output, so it waits for the next cycle.
	if ((v->pulse_index + v->wave_step > 0xfff) == (v->new_pulse_index + v->wave_step > 0xfff))
		v->pulse_index = v->new_pulse_index;
	const uint8_t old = v->control;
	v->control = v->reg[4];
	int e = v->env_state;
	// The gate works on its edges: 0 to 1 starts the attack, 1 to 0 the release, and an unchanged
	// gate keeps the current phase.
	if ((v->control & 1) && !(old & 1))
		e = ENV_START_ATTACK;
	else if (!(v->control & 1) && (old & 1))
		e = ENV_START_RELEASE;
	// A change of waveform bits ends the cycle, so the next sample starts a new one.
	if ((v->control ^ old) & 0xf0)
		v->cycle_count = 0;
	if (v->attack_decay != v->reg[5] || v->sustain_release != v->reg[6])
		e |= 0x20;
	v->attack_decay = v->reg[5];
	v->sustain_release = v->reg[6];
	// Scales the sustain nibble to the range of the envelope volume: 8 gives 136 and 15 gives 255.
	const uint8_t level = uint8_t(17 * (v->sustain_release >> 4));
	if (v->env_state == ENV_SUSTAIN && v->env_volume < v->sustain_volume)
		v->sustain_volume = 0;
	else
		v->sustain_volume = level;
	v->env_routine = env_routine_for(e);
	// Drops the alter bit, so env_state holds a plain phase code.
	v->env_state = uint8_t(e & 0xde);
	v->filter_routed = (v->chip->filter_enabled && (v->chip->reg[0x17] & v->filter_mask)) ? 1 : 0;
}

// Derives the oscillator's settings from the loaded registers. It reads the frequency and control
// of the neighbouring voices, so voice_load_registers must have run for all three voices first.
void voice_update(sid_voice *v)
{
	const sid_chip *chip = v->chip;
	v->out_routine = SID_OUT_NORMAL;
	v->sync = 0;
	if (v->frequency < 16 || (v->control & 0x08))
	{
		v->out_routine = SID_OUT_MUTE;
		if (v->frequency == 0)
		{
			v->cycle_length = v->cycle_length_fraction = 0;
			v->cycle_add_fraction = 0;
			v->wave_step = 0;
			v->wave_step_fraction = 0;
			v->cur_freq = v->cur_noise_freq = 0;
			v->noise_step_add = 0;
			v->cycle_count = 0;
		}
		// The test bit is what releases a locked noise generator, and it reseeds the register as
		// it does so.
		if ((v->control & 0x08) && v->noise_locked)
		{
			v->noise_locked = 0;
			v->noise_register = 0x7ffff8;
		}
		return;
	}
	if (v->frequency != v->cur_freq)
	{
		v->cur_freq = uint16_t(v->frequency);
		// The cycle's length in samples, with a 16-bit fraction. At 44100 Hz and a 1 MHz clock the
		// constant is 739875, so frequency 4194 gives 176 samples and a remainder of 1731 for the
		// fraction.
		v->cycle_length = uint16_t(chip->cycle_step_const / v->frequency);
		v->cycle_length_fraction = uint16_t((uint64_t(chip->cycle_step_const % v->frequency) << 16) / v->frequency);
		// In mid-cycle the phase is kept: cycle_start supplies the new step, and the range check
		// lets the wave run to its wrap.
		if (v->cycle_count > 0)
		{
			cycle_start(v);
			v->out_routine = SID_OUT_RANGE_CHECK;
		}
	}
	if ((v->control & 0x80) && v->frequency != v->cur_noise_freq)
	{
		v->cur_noise_freq = uint16_t(v->frequency);
		v->noise_step_add = (v->frequency * chip->noise_step_const) >> 8;
		v->noise_fast = v->noise_step_add > 0x1fffff ? 1 : 0;
	}
	if (v->control & 0x02)
	{
		const sid_voice *m = v->modulator;
		v->sync = 1;
		// No sync from a modulator that stands still or is held by its test bit, nor, when the
		// carrier is itself synced, from one at twice this voice's frequency or more.
		if (m->frequency == 0 || (m->control & 0x08) ||
		    ((v->carrier->control & 0x02) && m->frequency >= 2 * v->frequency))
			v->sync = 0;
	}
	const int nibble = v->control >> 4;
	if ((v->control & 0x14) == 0x14 && v->modulator->frequency != 0)
		v->wave_routine = ring_wave(chip, nibble);
	else
		v->wave_routine = normal_wave(chip, nibble);
}

// All loads come before the first update, because voice_update looks at the other voices' new
// values.
void rederive(sid_chip *chip)
{
	voice_load_registers(&chip->voice[0]);
	voice_load_registers(&chip->voice[2]);
	voice_load_registers(&chip->voice[1]);
	for (int n = 0; n < 3; n++)
		voice_update(&chip->voice[n]);
}

} // anonymous namespace

const uint8_t *const sid_release_table = fixed().release;
const uint32_t *const sid_release_position = fixed().release_position;

int sid_attack_curve(int k)
{
	return fixed().curve[k & 0xff];
}

void sid_core_init(sid_chip *chip)
{
	for (int n = 0; n < 3; n++)
	{
		sid_voice *v = &chip->voice[n];
		v->chip = chip;
		// The voices form a ring: voice 0 is modulated by voice 2, 1 by 0 and 2 by 1, and the
		// carrier is the neighbour the other way.
		v->modulator = &chip->voice[(n + 2) % 3];
		v->carrier = &chip->voice[(n + 1) % 3];
		v->filter_mask = int8_t(1 << n);
	}
	// A zero rate or clock is replaced by 1, since both are used as divisors below.
	const uint32_t rate = chip->sample_rate ? chip->sample_rate : 1;
	const uint32_t clock = chip->clock ? chip->clock : 1;
	chip->cycle_step_const = uint32_t(uint64_t((long double)rate * (16777216.0L / clock)));
	chip->noise_step_const = uint32_t(uint64_t((long double)clock * 256 / rate));
	chip->filter_enabled = 1;
	// The quotient is truncated before the scaling by 0.7, so the samples run from -89 to 88 at
	// full amplitude.
	for (int a = 0; a < 256; a++)
		for (int w = 0; w < 256; w++)
			chip->amp[a * 256 + w] = int8_t(double(0.7f) * ((a * (w - 128)) / 255));   // the product exact
	const long double L = std::log(400.0L);
	long double bp = 0.05L;
	const float bp_step = 0.17f / 2048;
	for (int k = 0; k < 2048; k++, bp += bp_step)
	{
		// The low-pass coefficient grows exponentially with the 11-bit cutoff, as 400 to the power
		// k / 2048, while the band-pass one grows linearly. Both are scaled from 44100 Hz to the
		// actual rate.
		const long double lp = (std::exp(k / 2048.0L * L) / 60 + 0.05L) * 44100 / rate;
		chip->lowpass[k] = float(std::clamp(lp, 0.01L, 1.0L));
		chip->bandpass[k] = float(bp * 44100 / rate);
	}
	chip->wave_3 = sid_combined_table(chip->type, 3);
	chip->wave_5 = sid_combined_table(chip->type, 5);
	chip->wave_6 = sid_combined_table(chip->type, 6);
	chip->wave_7 = sid_combined_table(chip->type, 7);
	envelope_tables_init(chip);
	// Comes last because the reset reloads the voices through the chip pointers and filter masks
	// set above.
	sid_core_reset(chip);
}

void sid_core_reset(sid_chip *chip)
{
	for (int n = 0; n < 3; n++)
	{
		voice_clear(&chip->voice[n]);
		envelope_clear(&chip->voice[n]);
	}
	chip->voice3_mask = -1;
	chip->filter_cur_type = chip->filter_type = 0;
	chip->filter_value = 0;
	chip->filter_dy = chip->filter_res_dy = 0;
	for (int n = 0; n < 3; n++)
		voice_load_registers(&chip->voice[n]);
	for (int n = 0; n < 3; n++)
		voice_update(&chip->voice[n]);
}

namespace {

// Measured with three filtered voices at 48 kHz: calling the voice routines
// through the record kept each filter update waiting on the store and reload
// of the previous one and on the other voices' calls, which spill the
// floating-point registers; with everything inlined, the filter state in
// locals, no dispatch on the filter type inside the loop and the three
// filter updates side by side after the integer work, the loop runs about
// 1.6 times as fast, with the same samples bit for bit.
template <int TYPE>
void mix_samples(sid_chip *chip, int32_t *out, int count)
{
	const int16_t *mix = fixed().mix;
	sid_voice *v = chip->voice;
	const filter_coeffs f = { chip->filter_dy, chip->filter_res_dy };
	// The filter states are copied to locals here and must be stored back after the loop, or the
	// next call would resume from stale values.
	float low0 = v[0].filter_low, low1 = v[1].filter_low, low2 = v[2].filter_low;
	float ref0 = v[0].filter_ref, ref1 = v[1].filter_ref, ref2 = v[2].filter_ref;
	// The volume adds an offset to the centre, 4 per step, so a change of master volume moves the
	// output even with silent voices.
	const int dc = 512 + 4 * chip->master_volume;
	const int voice3_mask = chip->voice3_mask;
	const int8_t *amp = chip->amp;
	for (int i = 0; i < count; i++)
	{
		const int x1 = voice_input(&v[0], amp);
		const int x2 = voice_input(&v[1], amp);
		const int x3 = voice_input(&v[2], amp);
		const int o1 = voice_finish<TYPE>(&v[0], x1, f, low0, ref0);
		const int o2 = voice_finish<TYPE>(&v[1], x2, f, low1, ref1);
		const int o3 = voice_finish<TYPE>(&v[2], x3, f, low2, ref2);
		// The mask is -1 or 0, so ANDing passes voice 3 unchanged or removes it without a branch.
		out[i] = mix[dc + o1 + o2 + (o3 & voice3_mask)];
		// The modulators' counts are taken before any voice counts down, so the sync test does not
		// depend on the order of the voices.
		const int32_t m0 = v[0].modulator->cycle_count, m1 = v[1].modulator->cycle_count,
		              m2 = v[2].modulator->cycle_count;
		// wrapping, never overflowing: a loaded count may be at its bottom
		for (int n = 0; n < 3; n++)
			v[n].cycle_count = int32_t(uint32_t(v[n].cycle_count) - 1u);
		const int32_t mc[3] = { m0, m1, m2 };
		for (int n = 0; n < 3; n++)
			if (mc[n] <= 0 && v[n].sync)
			{
				v[n].cycle_count = 0;
				v[n].out_routine = SID_OUT_NORMAL;
				v[n].wave_step = 0;
				v[n].wave_step_fraction = 0;
			}
	}
	v[0].filter_low = low0, v[1].filter_low = low1, v[2].filter_low = low2;
	v[0].filter_ref = ref0, v[1].filter_ref = ref1, v[2].filter_ref = ref2;
}

} // anonymous namespace

// Picks the loop for the filter type once per call. Type 0x70 shares the code of 0x50, and 0x10
// and 0x30 take the default.
void sid_mix_samples(sid_chip *chip, int32_t *out, int count)
{
	switch (chip->filter_type)
	{
		case 0x00: mix_samples<0x00>(chip, out, count); break;
		case 0x20: mix_samples<0x20>(chip, out, count); break;
		case 0x40: mix_samples<0x40>(chip, out, count); break;
		case 0x50: case 0x70: mix_samples<0x50>(chip, out, count); break;
		case 0x60: mix_samples<0x60>(chip, out, count); break;
		default: mix_samples<0x10>(chip, out, count); break;
	}
}

int sid_reg_read(sid_chip *chip, int offset)
{
	const int r = offset & 0x1f;
	switch (r)
	{
		// The two paddle registers ask the host's callback and read 0 when there is none.
		case 0x19: case 0x1a: return chip->pot_read ? chip->pot_read(chip->device, r - 0x19) : 0;
		// These two registers expose voice 3 as it stood after the last mixed sample: its raw
		// waveform byte and its envelope volume.
		case 0x1b: return chip->voice[2].output;
		case 0x1c: return chip->voice[2].env_volume;
		case 0x1d: case 0x1e: case 0x1f: return 0xff;
	}
	return chip->reg[r];
}

void sid_reg_write(sid_chip *chip, int offset, int data)
{
	const int r = offset & 0x1f;
	// Registers from 0x19 up are read-only, so writes to them are dropped.
	if (r >= 0x19)
		return;
	chip->reg[r] = data;
	if (r >= 0x15)
	{
		chip->master_volume = uint8_t(chip->reg[0x18] & 15);
		chip->master_volume_index = uint16_t(chip->master_volume * 256);
		// Bit 0x80 silences voice 3 only while it bypasses the filter; a routed voice 3 is still
		// heard.
		chip->voice3_mask = ((chip->reg[0x18] & 0x80) && !(chip->reg[0x17] & chip->voice[2].filter_mask)) ? 0 : -1;
		chip->filter_type = uint8_t(chip->reg[0x18] & 0x70);
		// The state left by one filter mode means nothing to another, so a change of mode starts
		// all voices from 0.
		if (chip->filter_type != chip->filter_cur_type)
		{
			chip->filter_cur_type = chip->filter_type;
			for (sid_voice &v : chip->voice)
				v.filter_low = v.filter_ref = 0;
		}
		if (chip->filter_enabled)
		{
			// The cutoff has 11 bits: 0x80 in register 0x16 and 3 in 0x15 give 1027, which is also
			// the largest table index's scale, up to 2047.
			chip->filter_value = uint16_t(((chip->reg[0x16] * 8) | (chip->reg[0x15] & 7)) & 0x7ff);
			chip->filter_dy = chip->filter_type == 0x20 ? chip->bandpass[chip->filter_value]
			                                            : chip->lowpass[chip->filter_value];
			// The damping falls as the resonance nibble rises, from 2 towards 1, less the cutoff
			// coefficient, and is held at 1 or more.
			chip->filter_res_dy = std::max(1.0f, fixed().resonance[chip->reg[0x17] >> 4 & 15] - chip->filter_dy);
		}
	}
	else
		chip->voice[r / 7].reg[r % 7] = uint8_t(data);
	// Any write can matter to more than the voice it addresses, through sync, ring modulation or
	// filter routing, so all three are derived again.
	rederive(chip);
}
