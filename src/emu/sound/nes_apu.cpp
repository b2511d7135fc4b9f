// nes_apu.cpp - the N2A03's sound unit.
//
// Each channel is rendered on its own into a mix buffer, in runs: between
// two events (an envelope or sweep tick, a length or linear counter
// reaching 0, a waveform step) its output is constant, so a run is a
// counter update and a fill; the sample of an event goes through the
// channel's full per-sample step. The phase accumulators move by the run's
// length times the cycles per sample in one subtraction.
#include "emu/sound/nes_apu.h"

#include "emu/cpu/m6502/m6502.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// Renders two squares, a triangle, noise and sample playback into one mono stream. nes_psg_w
// brings the stream up to date and then changes channel state, so a register write is heard from
// its own moment on. The stream callback clears the buffer, lets each channel add its samples,
// then clamps and scales the sum. Each render function skips ahead in runs and hands the sample of
// an event to its matching step function, so both must count alike. Lengths are held in samples
// and waveform phases in clock cycles, using tables and increments that nes_apu_start derives from
// the clock and frame rate.
constexpr int NOISE_LONG = 16384;
constexpr int NOISE_SHORT = 93;
constexpr int REGS = 0x17;

// Length counter loads in frames, by register value >> 3.
constexpr uint8_t vbl_length[32] = {
	5, 127, 10, 1, 19, 2, 40, 3, 80, 4, 30, 5, 7, 6, 13, 7,
	6, 8, 12, 9, 24, 10, 48, 11, 96, 12, 36, 13, 8, 14, 16, 15,
};
// Highest period for which the sweep lets a square sound, by shift count.
constexpr int freq_limit[8] = { 0x3ff, 0x555, 0x666, 0x71c, 0x787, 0x7c1, 0x7e0, 0x7f0 };
// Steps of 16 below which a square is low, by duty.
constexpr int duty_lut[4] = { 2, 4, 8, 12 };
// Clock cycles per step through the noise table, chosen by the low four bits of the noise
// channel's third register.
constexpr int noise_freq[16] = { 4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 2046 };
// Clock cycles per sample bit, chosen by the low four bits of the channel's first register.
constexpr int dpcm_clocks[16] = { 428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 85, 72, 54 };

// One square channel. vbl_length counts samples left to sound, phaseacc the cycles left in the
// current waveform step, and adder is that step, 0-15. The fraction in freq keeps the small
// changes of a sweep that a whole period would lose.
struct square_t
{
	uint8_t regs[4];
	int32_t vbl_length;
	int32_t freq;   // 16.16
	float phaseacc;
	float output_vol;
	float env_phase;
	float sweep_phase;
	uint8_t adder;
	uint8_t env_vol;
	uint8_t enabled;
};

// The triangle channel, gated by two counters in samples. Neither counts until counter_started is
// set, which happens once write_latency has run out.
struct triangle_t
{
	uint8_t regs[4];
	int32_t linear_length;
	int32_t vbl_length;
	int32_t write_latency;
	float phaseacc;
	float output_vol;
	uint8_t adder;
	uint8_t counter_started;
	uint8_t enabled;
};

// The noise channel; cur_pos walks through the shared noise_lut.
struct noise_t
{
	uint8_t regs[4];
	int32_t cur_pos;
	int32_t vbl_length;
	float phaseacc;
	float output_vol;
	float env_phase;
	uint8_t env_vol;
	uint8_t enabled;
};

// The sample channel. length counts bytes still to fetch and bits_left the bits still to play; vol
// is the output level itself, -64..63, and holds when playback ends.
struct dpcm_t
{
	uint8_t regs[4];
	int32_t address;
	int32_t length;
	int32_t bits_left;
	float phaseacc;
	float output_vol;
	uint8_t cur_byte;
	uint8_t enabled;
	uint8_t irq_occurred;
	address_space *memory;
	int8_t vol;
};

struct apu_t
{
	square_t squ[2];
	triangle_t tri;
	noise_t noi;
	dpcm_t dpcm;
	uint8_t regs[REGS];
	int32_t buf_pos;
	int32_t step_mode;
};

struct nes_apu_state
{
	apu_t APU;
	float apu_incsize;
	float inverse_incsize;
	uint32_t samps_per_sync;
	uint32_t buffer_size;
	uint32_t real_rate;
	uint8_t noise_lut[NOISE_LONG];
	uint32_t vbl_times[32];
	uint32_t sync_times1[32];
	uint32_t sync_times2[128];
	sound_stream *stream;
	running_device *cpu;
};

nes_apu_state *get_safe_token(running_device *device)
{
	return static_cast<nes_apu_state *>(device->token);
}

/* ----- shared pieces ----- */

// Samples before the next event of a counter that falls by step per sample
// and has its event when it goes below 0. Below one step the estimate could
// only be 0, or 1 taken back by the check: 0 at once.
inline int samples_before_wrap(float phase, float step, float inverse)
{
	// Written as a negated test so that a NaN phase also gives 0.
	if (!(phase >= step))
		return 0;
	// Phase 10 with step 4 gives 2: two samples leave 2, and the third goes below 0. The product
	// with the rounded inverse may come out one too high, which the loop takes back.
	int k = int(phase * inverse);
	while (k > 0 && phase - float(k) * step < 0)
		k--;
	return k;
}

// One envelope tick per sample (squares and noise).
inline void envelope_step(float &phase, uint8_t &vol, uint8_t reg0, const uint32_t *sync_times1)
{
	// A tick comes every sync_times1[n] / 4 samples, that is (n + 1) quarter frames. Bit 5 of the
	// register makes the count wrap from 15 to 0; otherwise it stays at 15.
	phase -= 4;
	while (phase < 0)
	{
		phase += float(sync_times1[reg0 & 15]);
		if (reg0 & 0x20)
			vol = (vol + 1) & 15;
		else if (vol < 15)
			vol++;
	}
}

inline int envelope_volume(uint8_t reg0, uint8_t env_vol)
{
	// Bit 4 selects the fixed volume in the low bits. Otherwise the volume decays as env_vol
	// rises: 0 gives 15 and 15 gives silence.
	return (reg0 & 0x10) ? (reg0 & 15) : 15 - env_vol;
}

inline int samples_before_envelope(float phase)
{
	return samples_before_wrap(phase, 4.0f, 0.25f);
}

// Samples before a decrementing length counter reaches 0.
inline int samples_before_zero(int32_t count)
{
	// A count of 5 allows 4 plain samples; the fifth brings it to 0 and belongs to the step
	// function.
	return count > 0 ? count - 1 : 0;
}

// Adds value to count samples; in blocks of 8 so that the compiler keeps
// them in vector registers.
inline void fill(int32_t *mix, int count, int value)
{
	if (value == 0)
		return;
	int i = 0;
	for (; i + 8 <= count; i += 8)
		for (int j = 0; j < 8; j++)
			mix[i + j] += value;
	for (; i < count; i++)
		mix[i] += value;
}

/* ----- squares ----- */

inline bool sweep_active(const square_t &c)
{
	// A shift of 0 counts as no sweep.
	return (c.regs[1] & 0x80) && (c.regs[1] & 7);
}

inline bool square_silent(const square_t &c)
{
	// For a rising period the limit is the highest one whose next sweep stays within 11 bits: with
	// shift 1, 0x555 + 0x2aa = 0x7ff. The test for less than 4 also catches a freq that has
	// wrapped negative, and so keeps square_advance from adding a period that never lifts the
	// phase above 0.
	const int period = c.freq >> 16;
	return (!(c.regs[1] & 8) && period > freq_limit[c.regs[1] & 7]) || period < 4;
}

// The output at waveform step adder of a duty (steps below it low).
inline int square_out(uint8_t adder, int duty, int volume)
{
	return adder < duty ? -volume : volume;
}

inline int square_level(const square_t &c)
{
	return square_out(c.adder, duty_lut[c.regs[0] >> 6], envelope_volume(c.regs[0], c.env_vol));
}

// One sample of the waveform: the phase, and the steps it wraps through.
inline void square_advance(float &phase, uint8_t &adder, int period, float inc)
{
	// The period is the length of one of 16 steps: 254 makes a wave of 4064 cycles, about 440 Hz
	// at a 1.79 MHz clock.
	phase -= inc;
	while (phase < 0)
	{
		phase += float(period);
		adder = (adder + 1) & 15;
	}
}

int square_step(nes_apu_state *info, square_t &c)
{
	// The envelope ticks before the length test, so it runs on while the channel is silent.
	// square_render relies on the same order.
	envelope_step(c.env_phase, c.env_vol, c.regs[0], info->sync_times1);
	if (c.vbl_length > 0 && !(c.regs[0] & 0x20))
		c.vbl_length--;
	// The sample on which the length reaches 0 is already silent, and from then on sweep and
	// waveform stand still.
	if (c.vbl_length == 0)
		return 0;
	if (sweep_active(c))
	{
		// Two per sample against sync_times1 makes a sweep tick every (n + 1) half frames.
		c.sweep_phase -= 2;
		while (c.sweep_phase < 0)
		{
			c.sweep_phase += float(info->sync_times1[(c.regs[1] >> 4) & 7]);
			// Taken from the 16.16 value: period 256 with shift 1 moves by 128, to 384 or down to
			// 128.
			const uint32_t delta = uint32_t(c.freq >> (c.regs[1] & 7));
			// wrapping arithmetic: an upward sweep runs on while silent
			c.freq = int32_t((c.regs[1] & 8) ? uint32_t(c.freq) - delta : uint32_t(c.freq) + delta);
		}
	}
	if (square_silent(c))
		return 0;
	square_advance(c.phaseacc, c.adder, c.freq >> 16, info->apu_incsize);
	return square_level(c);
}

// Adds count samples of one square to mix. n is the number of samples before the nearest envelope,
// length or sweep event; when it is 0, square_step handles one sample with all its events. A
// disabled channel returns at once with its counters frozen.
void square_render(nes_apu_state *info, square_t &c, int32_t *mix, int count)
{
	if (!c.enabled)
		return;
	const float inc = info->apu_incsize;
	for (int i = 0; i < count;)
	{
		int n = std::min(count - i, samples_before_envelope(c.env_phase));
		const bool counting = c.vbl_length > 0 && !(c.regs[0] & 0x20);
		if (counting)
			n = std::min(n, samples_before_zero(c.vbl_length));
		const bool heard = c.vbl_length != 0;
		// square_step leaves before the sweep when the length is 0, so the sweep must not limit or
		// advance a run then either.
		const bool sweeping = heard && sweep_active(c);
		if (sweeping)
			n = std::min(n, samples_before_wrap(c.sweep_phase, 2.0f, 0.5f));
		const bool moving = heard && !square_silent(c);
		if (n == 0)
		{
			mix[i++] += square_step(info, c);
			continue;
		}
		if (moving)
		{
			// Up to the next envelope, length or sweep event only the
			// waveform steps: runs between them, and on each step the
			// per-sample step, whose other counters only count down. The
			// period, volume and duty hold meanwhile; the phase and step
			// stay in registers.
			const int period = c.freq >> 16;
			const int volume = envelope_volume(c.regs[0], c.env_vol);
			const int duty = duty_lut[c.regs[0] >> 6];
			float phase = c.phaseacc;
			uint8_t adder = c.adder;
			for (int j = i, end = i + n; j < end;)
			{
				// The inner runs end at waveform steps only, within the n samples already known to
				// hold no other event.
				const int run = std::min(end - j, samples_before_wrap(phase, inc, info->inverse_incsize));
				if (run == 0)
				{
					square_advance(phase, adder, period, inc);
					mix[j++] += square_out(adder, duty, volume);
					continue;
				}
				phase -= float(run) * inc;
				fill(mix + j, run, square_out(adder, duty, volume));
				j += run;
			}
			// Stored before the outer loop goes on, because square_step works on the channel's own
			// fields.
			c.phaseacc = phase;
			c.adder = adder;
		}
		// Subtracts what n calls of envelope_step would have; n was chosen so that the phase stays
		// at or above 0.
		c.env_phase -= float(4 * n);
		if (counting)
			c.vbl_length -= n;
		if (sweeping)
			c.sweep_phase -= float(2 * n);
		i += n;
	}
}

/* ----- triangle ----- */

inline int triangle_period(const triangle_t &c)
{
	// An 11-bit period plus 1, so 1..2048 cycles per waveform step.
	return ((c.regs[3] & 7) << 8) + c.regs[2] + 1;
}

// One sample of the waveform: the phase, and the steps it wraps through.
inline void triangle_advance(const nes_apu_state *info, triangle_t &c)
{
	const int freq = triangle_period(c);
	c.phaseacc -= info->apu_incsize;
	while (c.phaseacc < 0)
	{
		c.phaseacc += float(freq);
		c.adder = (c.adder + 1) & 31;
		// The 32 steps rise 0, 2 .. 14, 16, fall back to 2, then repeat negated: step 4 gives 8,
		// step 8 gives 16, step 12 gives 8 and step 24 gives -16.
		int level = (c.adder & 7) * 2;
		if (c.adder & 8)
			level = 16 - level;
		if (c.adder & 16)
			level = -level;
		c.output_vol = float(level);
	}
}

int triangle_step(nes_apu_state *info, triangle_t &c)
{
	// While bit 7 of the first register is set the latency does not run, so the counters stay
	// unstarted and hold.
	if (!c.counter_started && !(c.regs[0] & 0x80))
	{
		if (c.write_latency)
			c.write_latency--;
		if (c.write_latency == 0)
			c.counter_started = 1;
	}
	// Tested again rather than as an else: the sample that ends the latency already counts.
	if (c.counter_started)
	{
		// The linear counter falls whatever bit 7 says; that bit holds only the length counter.
		if (c.linear_length > 0)
			c.linear_length--;
		if (c.vbl_length == 0)
			return 0;
		if (!(c.regs[0] & 0x80) && --c.vbl_length == 0)
			return 0;
	}
	if (c.linear_length == 0)
		return 0;
	// Too short a period is silenced and leaves the waveform at its step, as with the squares.
	if (triangle_period(c) < 4)
		return 0;
	triangle_advance(info, c);
	return int(c.output_vol);
}

// Adds count samples of the triangle to mix. Until the counters have started, either the latency
// is running and triangle_step takes each sample, or bit 7 holds everything and the whole block is
// one run.
void triangle_render(nes_apu_state *info, triangle_t &c, int32_t *mix, int count)
{
	if (!c.enabled)
		return;
	for (int i = 0; i < count;)
	{
		int n = count - i;
		bool heard = true;
		bool counting = false;
		if (c.counter_started)
		{
			// A linear counter at 0 sets no limit: it has no event left and only makes the run
			// silent.
			if (c.linear_length > 0)
				n = std::min(n, samples_before_zero(c.linear_length));
			counting = c.vbl_length > 0 && !(c.regs[0] & 0x80);
			if (counting)
				n = std::min(n, samples_before_zero(c.vbl_length));
			heard = c.vbl_length != 0;
		}
		else if (!(c.regs[0] & 0x80))
			n = 0;   // the start latency runs sample by sample
		// Mirrors the silent returns of triangle_step; a change to one needs the same change in
		// the other.
		heard = heard && c.linear_length != 0 && triangle_period(c) >= 4;
		if (n == 0)
		{
			mix[i++] += triangle_step(info, c);
			continue;
		}
		if (heard)
		{
			// up to the next counter event only the waveform steps (as
			// the squares do)
			for (int j = i, end = i + n; j < end;)
			{
				const int run =
				    std::min(end - j, samples_before_wrap(c.phaseacc, info->apu_incsize, info->inverse_incsize));
				if (run == 0)
				{
					triangle_advance(info, c);
					mix[j++] += int(c.output_vol);
					continue;
				}
				c.phaseacc -= float(run) * info->apu_incsize;
				fill(mix + j, run, int(c.output_vol));
				j += run;
			}
		}
		if (c.counter_started)
		{
			// n was at most linear_length - 1, so the counter stays above 0 and triangle_step
			// takes it to 0.
			if (c.linear_length > 0)
				c.linear_length -= n;
			if (counting)
				c.vbl_length -= n;
		}
		i += n;
	}
}

/* ----- noise ----- */

inline int noise_level(const nes_apu_state *info, const noise_t &c)
{
	const int volume = envelope_volume(c.regs[0], c.env_vol);
	const int value = info->noise_lut[c.cur_pos];
	// Table bytes of 0x80 and above always give -volume, but smaller ones cap the level: at volume
	// 10, 0x85 gives -10, 0x40 gives 10 and 0x03 gives 3.
	const int level = std::min(value, volume);
	return (value & 0x80) ? -level : level;
}

int noise_step(nes_apu_state *info, noise_t &c)
{
	envelope_step(c.env_phase, c.env_vol, c.regs[0], info->sync_times1);
	if (!(c.regs[0] & 0x20) && c.vbl_length > 0)
		c.vbl_length--;
	if (c.vbl_length == 0)
		return 0;
	c.phaseacc -= info->apu_incsize;
	// The shortest period is 4 cycles and a sample can span slightly more, so now and then one
	// sample takes two steps.
	while (c.phaseacc < 0)
	{
		c.phaseacc += float(noise_freq[c.regs[2] & 15]);
		c.cur_pos++;
		// The short loop closes only on reaching 93 exactly. If the mode bit is set while the
		// position is already past it, the table first runs on to its end.
		if (c.cur_pos == NOISE_LONG || (c.cur_pos == NOISE_SHORT && (c.regs[2] & 0x80)))
			c.cur_pos = 0;
	}
	return noise_level(info, c);
}

// Adds count samples of noise to mix. Unlike in the squares, a waveform step ends the outer run,
// so noise_step handles that sample together with any envelope or length event.
void noise_render(nes_apu_state *info, noise_t &c, int32_t *mix, int count)
{
	if (!c.enabled)
		return;
	for (int i = 0; i < count;)
	{
		int n = std::min(count - i, samples_before_envelope(c.env_phase));
		const bool counting = !(c.regs[0] & 0x20) && c.vbl_length > 0;
		if (counting)
			n = std::min(n, samples_before_zero(c.vbl_length));
		const bool heard = c.vbl_length != 0;
		if (heard)
			n = std::min(n, samples_before_wrap(c.phaseacc, info->apu_incsize, info->inverse_incsize));
		if (n == 0)
		{
			mix[i++] += noise_step(info, c);
			continue;
		}
		c.env_phase -= float(4 * n);
		if (counting)
			c.vbl_length -= n;
		if (heard)
		{
			c.phaseacc -= float(n) * info->apu_incsize;
			fill(mix + i, n, noise_level(info, c));
		}
		i += n;
	}
}

/* ----- DMC ----- */

void dpcm_set_irq(nes_apu_state *info, bool on)
{
	dpcm_t &c = info->APU.dpcm;
	// The CPU line is touched only on a change, so repeated clears from register writes cost
	// nothing.
	if (on == bool(c.irq_occurred))
		return;
	c.irq_occurred = on;
	if (on)
		n2a03_irq(info->cpu);
	else
		n2a03_irq_clear(info->cpu);
}

void dpcm_restart(nes_apu_state *info)
{
	dpcm_t &c = info->APU.dpcm;
	// Register values 1 and 2 give address 0xc040 and 33 bytes, which is 264 bits.
	c.address = 0xc000 + (c.regs[2] << 6);
	c.length = (c.regs[3] << 4) + 1;
	c.bits_left = c.length << 3;
	c.enabled = 1;
}

inline int8_t dpcm_clamped(int8_t vol)
{
	return vol < -64 ? -64 : vol > 63 ? 63 : vol;
}

int dpcm_step(nes_apu_state *info, dpcm_t &c)
{
	if (c.enabled)
	{
		// Only an enabled channel moves; otherwise the last level is returned unchanged.
		c.phaseacc -= info->apu_incsize;
		while (c.phaseacc < 0)
		{
			c.phaseacc += float(dpcm_clocks[c.regs[0] & 15]);
			// length falls when a byte is fetched, so the end is noticed one step later, after
			// that byte's bit has been played.
			if (c.length == 0)
			{
				c.enabled = 0;
				c.vol = 0;
				// Bit 6 loops the sample. Without it playback stops at level 0, and bit 7 decides
				// whether the CPU is interrupted.
				if (!(c.regs[0] & 0x40))
				{
					if (c.regs[0] & 0x80)
						dpcm_set_irq(info, true);
					break;
				}
				// Reloads length and bits_left, so the code below goes straight on with the first
				// bit of the new pass in the same step.
				dpcm_restart(info);
				dpcm_set_irq(info, false);
			}
			c.bits_left--;
			const int bit_pos = 7 - (c.bits_left & 7);
			if (bit_pos == 7)
			{
				c.cur_byte = c.memory->accessors.read_byte(c.memory, offs_t(c.address));
				c.address++;
				c.length--;
			}
			// Each bit moves the level by 2. The clamp after the loop keeps it in range well
			// before int8_t could overflow.
			c.vol = int8_t(c.vol + ((c.cur_byte & (1 << bit_pos)) ? 2 : -2));
		}
	}
	c.vol = dpcm_clamped(c.vol);
	return c.vol;
}

// Adds count samples of the sample channel to mix. There is no early return when disabled, because
// the held level, which a write to 0x11 can set directly, still counts in the mix.
void dpcm_render(nes_apu_state *info, dpcm_t &c, int32_t *mix, int count)
{
	for (int i = 0; i < count;)
	{
		const int n = c.enabled ? std::min(count - i, samples_before_wrap(c.phaseacc, info->apu_incsize, info->inverse_incsize)) : count - i;
		if (n == 0)
		{
			mix[i++] += dpcm_step(info, c);
			continue;
		}
		if (c.enabled)
			c.phaseacc -= float(n) * info->apu_incsize;
		// The same clamp as in dpcm_step, so a run gives the value that single steps would.
		c.vol = dpcm_clamped(c.vol);
		fill(mix + i, n, c.vol);
		i += n;
	}
}

/* ----- stream ----- */

void nes_apu_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	nes_apu_state *info = static_cast<nes_apu_state *>(param);
	apu_t &apu = info->APU;
	int32_t *mix = outputs[0];
	// The output buffer doubles as the mix buffer; the channels only add to it, so it must start
	// at 0.
	std::memset(mix, 0, sizeof(mix[0]) * size_t(samples));
	square_render(info, apu.squ[0], mix, samples);
	square_render(info, apu.squ[1], mix, samples);
	triangle_render(info, apu.tri, mix, samples);
	noise_render(info, apu.noi, mix, samples);
	dpcm_render(info, apu.dpcm, mix, samples);
	// Full levels add up to 15 + 15 + 16 + 15 + 63 = 124, inside the clamp, and 256 takes the
	// 8-bit range to 16 bits.
	auto scale = [](int32_t v) { return (v < -128 ? -128 : v > 127 ? 127 : v) * 256; };
	int i = 0;
	for (; i + 8 <= samples; i += 8)
		for (int j = 0; j < 8; j++)
			mix[i + j] = scale(mix[i + j]);
	for (; i < samples; i++)
		mix[i] = scale(mix[i]);
}

/* ----- start ----- */

void nes_apu_register_state(running_device *device, nes_apu_state *info)
{
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	apu_t &apu = info->APU;
	for (uint32_t i = 0; i < 2; i++)
	{
		// Both squares use the same item names; the index i tells them apart.
		square_t &s = apu.squ[i];
		save(i, "info->APU.squ[i].regs", s.regs, 1, 4);
		save(i, "info->APU.squ[i].vbl_length", &s.vbl_length, 4);
		save(i, "info->APU.squ[i].freq", &s.freq, 4);
		save(i, "info->APU.squ[i].phaseacc", &s.phaseacc, 4);
		save(i, "info->APU.squ[i].output_vol", &s.output_vol, 4);
		save(i, "info->APU.squ[i].env_phase", &s.env_phase, 4);
		save(i, "info->APU.squ[i].sweep_phase", &s.sweep_phase, 4);
		save(i, "info->APU.squ[i].adder", &s.adder, 1);
		save(i, "info->APU.squ[i].env_vol", &s.env_vol, 1);
		save(i, "info->APU.squ[i].enabled", &s.enabled, 1);
	}
	triangle_t &t = apu.tri;
	save(0, "info->APU.tri.regs", t.regs, 1, 4);
	save(0, "info->APU.tri.linear_length", &t.linear_length, 4);
	save(0, "info->APU.tri.vbl_length", &t.vbl_length, 4);
	save(0, "info->APU.tri.write_latency", &t.write_latency, 4);
	save(0, "info->APU.tri.phaseacc", &t.phaseacc, 4);
	save(0, "info->APU.tri.output_vol", &t.output_vol, 4);
	save(0, "info->APU.tri.adder", &t.adder, 1);
	save(0, "info->APU.tri.counter_started", &t.counter_started, 1);
	save(0, "info->APU.tri.enabled", &t.enabled, 1);
	noise_t &n = apu.noi;
	save(0, "info->APU.noi.regs", n.regs, 1, 4);
	save(0, "info->APU.noi.cur_pos", &n.cur_pos, 4);
	save(0, "info->APU.noi.vbl_length", &n.vbl_length, 4);
	save(0, "info->APU.noi.phaseacc", &n.phaseacc, 4);
	save(0, "info->APU.noi.output_vol", &n.output_vol, 4);
	save(0, "info->APU.noi.env_phase", &n.env_phase, 4);
	save(0, "info->APU.noi.env_vol", &n.env_vol, 1);
	save(0, "info->APU.noi.enabled", &n.enabled, 1);
	dpcm_t &d = apu.dpcm;
	save(0, "info->APU.dpcm.regs", d.regs, 1, 4);
	save(0, "info->APU.dpcm.address", &d.address, 4);
	save(0, "info->APU.dpcm.length", &d.length, 4);
	save(0, "info->APU.dpcm.bits_left", &d.bits_left, 4);
	save(0, "info->APU.dpcm.phaseacc", &d.phaseacc, 4);
	save(0, "info->APU.dpcm.output_vol", &d.output_vol, 4);
	save(0, "info->APU.dpcm.cur_byte", &d.cur_byte, 1);
	save(0, "info->APU.dpcm.enabled", &d.enabled, 1);
	save(0, "info->APU.dpcm.irq_occurred", &d.irq_occurred, 1);
	save(0, "info->APU.dpcm.vol", &d.vol, 1);
	save(0, "info->APU.regs", apu.regs, 1, REGS);
	save(0, "info->APU.buf_pos", &apu.buf_pos, 4);
	save(0, "info->APU.step_mode", &apu.step_mode, 4);

	// The phases count down to their next event and wrap by a period or an
	// envelope, sweep or sync span, all far below a million cycles: a
	// phase much below 0 would take its wraps for ever, one far above it
	// overflows the count of samples before its event.
	const auto phase = [&](float &field, const char *what) {
		state_require_range(machine, field, -1024, 1 << 20, what);
	};
	for (square_t &s : apu.squ)
	{
		phase(s.phaseacc, "the n2a03's square phase");
		phase(s.env_phase, "the n2a03's square envelope phase");
		phase(s.sweep_phase, "the n2a03's square sweep phase");
	}
	phase(t.phaseacc, "the n2a03's triangle phase");
	// The range triangle_advance produces. The value goes straight into the mix until the next
	// waveform step replaces it.
	state_require_range(machine, t.output_vol, -16, 16, "the n2a03's triangle output");
	// A negative latency would count away from 0, and the counters would not start.
	state_require_range(machine, t.write_latency, 0, INT32_MAX, "the n2a03's triangle start latency");
	phase(n.phaseacc, "the n2a03's noise phase");
	phase(n.env_phase, "the n2a03's noise envelope phase");
	// The position is used as an index into noise_lut before it is next tested for wrapping.
	state_require_index(machine, n.cur_pos, NOISE_LONG, "the n2a03's noise position");
	phase(d.phaseacc, "the n2a03's DMC phase");
}

void nes_apu_start(running_device *device)
{
	nes_apu_state *info = get_safe_token(device);
	running_machine *machine = device->machine;
	const nes_apu_interface *intf = static_cast<const nes_apu_interface *>(device->baseconfig->static_config);
	const char *cpu_tag = intf != nullptr && intf->cpu_tag != nullptr ? intf->cpu_tag : "";
	info->cpu = machine_find_device(machine, cpu_tag);
	// Sample playback reads the CPU's program space and interrupts that CPU, so starting without
	// either is fatal.
	if (info->cpu == nullptr || device_get_space(info->cpu, ADDRESS_SPACE_PROGRAM) == nullptr)
		throw emu_fatalerror("nes_apu: no CPU found with tag of '%s'\n", cpu_tag);
	info->APU.dpcm.memory = device_get_space(info->cpu, ADDRESS_SPACE_PROGRAM);

	// One sample per four clock cycles, so a 1789773 Hz clock gives 447443 samples a second.
	const int rate = int(device->clock / 4);
	double fps = 60.0;
	if (machine->primary_screen != nullptr)
	{
		const attotime period = video_screen_get_frame_period(machine->primary_screen);
		// A period of 0, or of a second or more, leaves the default of 60 frames.
		if (period.seconds == 0 && period.attoseconds > 0)
			fps = double(ATTOSECONDS_PER_SECOND) / double(period.attoseconds);
	}
	// Rounded down to whole samples per frame, 7457 in the example at 60 Hz. real_rate is then
	// 447420, and apu_incsize comes out just above 4 cycles per sample.
	info->samps_per_sync = uint32_t(rate / fps);
	info->buffer_size = info->samps_per_sync;
	info->real_rate = uint32_t(info->samps_per_sync * fps);
	info->apu_incsize = float(double(device->clock) / double(info->real_rate));
	info->inverse_incsize = 1.0f / info->apu_incsize;

	uint32_t m = 0x11;
	for (uint8_t &entry : info->noise_lut)
	{
		// A 13-bit shift register fed with the exclusive or of its two lowest bits: 0x11 gives bit
		// 1 and becomes 0x1008, so the first entry is 0x08. The table keeps the low 8 bits of each
		// state.
		const uint32_t bit = (m ^ (m >> 1)) & 1;
		m = (m >> 1) | (bit << 12);
		entry = uint8_t(m & 0xff);
	}
	for (int i = 0; i < 32; i++)
	{
		// Frames to samples: a register value of 0x08 picks entry 1, 127 frames, or 947039 samples
		// at 7457 per frame.
		info->vbl_times[i] = vbl_length[i] * info->samps_per_sync;
		info->sync_times1[i] = info->samps_per_sync * uint32_t(i + 1);
	}
	for (int i = 0; i < 128; i++)
		info->sync_times2[i] = (info->samps_per_sync * uint32_t(i)) >> 2;
	info->buffer_size += info->samps_per_sync;

	info->stream = stream_create(device, 0, 1, rate, info, nes_apu_stream_update);
	nes_apu_register_state(device, info);
}

} // anonymous namespace

// Offset 0x15 builds the status: bits 0-3 for running length counters, bit 4 for sample playback
// and bit 7 for its interrupt. Reading changes nothing. Other offsets return the last byte
// written, or 0 beyond the stored registers.
uint8_t nes_psg_r(running_device *device, offs_t offset)
{
	const apu_t &apu = get_safe_token(device)->APU;
	offset &= 0x1f;
	if (offset == 0x15)
	{
		uint8_t status = 0;
		status |= apu.squ[0].vbl_length > 0 ? 0x01 : 0;
		status |= apu.squ[1].vbl_length > 0 ? 0x02 : 0;
		status |= apu.tri.vbl_length > 0 ? 0x04 : 0;
		status |= apu.noi.vbl_length > 0 ? 0x08 : 0;
		status |= apu.dpcm.enabled ? 0x10 : 0;
		status |= apu.dpcm.irq_occurred ? 0x80 : 0;
		return status;
	}
	return offset < REGS ? apu.regs[offset] : 0;
}

void nes_psg_w(running_device *device, offs_t offset, uint8_t data)
{
	nes_apu_state *info = get_safe_token(device);
	apu_t &apu = info->APU;
	if (offset < REGS)
		apu.regs[offset] = data;
	// Has to come before the switch, so that samples up to now are rendered from the old channel
	// state. The store above does no harm, as the channels use their own copies.
	stream_update(info->stream);

	switch (offset)
	{
		case 0x00: case 0x01: case 0x02: case 0x03:
		case 0x04: case 0x05: case 0x06: case 0x07:
		{
			// Bit 2 of the offset selects the square and the low two bits its register.
			square_t &s = apu.squ[(offset >> 2) & 1];
			s.regs[offset & 3] = data;
			if ((offset & 3) == 2 && s.enabled)
				s.freq = ((((s.regs[3] & 7) << 8) + data) + 1) << 16;
			else if ((offset & 3) == 3 && s.enabled)
			{
				// Writing the fourth register restarts the note: length, envelope volume and
				// period are set, while the waveform phase runs on. A disabled square keeps the
				// byte but loads no length.
				s.vbl_length = int32_t(info->vbl_times[data >> 3]);
				s.env_vol = 0;
				s.freq = ((((data & 7) << 8) + s.regs[2]) + 1) << 16;
			}
			break;
		}
		case 0x08:
			apu.tri.regs[0] = data;
			// Once the counter has started, a new value waits for the next write to 0x0b.
			if (apu.tri.enabled && !apu.tri.counter_started)
				apu.tri.linear_length = int32_t(info->sync_times2[data & 0x7f]);
			break;
		case 0x09: case 0x0a:
			apu.tri.regs[offset & 3] = data;
			break;
		case 0x0b:
			apu.tri.regs[3] = data;
			// A 240th of a frame, rounded up: 7457 samples give 32.
			apu.tri.write_latency = int32_t((info->samps_per_sync + 239) / 240);
			if (apu.tri.enabled)
			{
				apu.tri.counter_started = 0;
				apu.tri.vbl_length = int32_t(info->vbl_times[data >> 3]);
				apu.tri.linear_length = int32_t(info->sync_times2[apu.tri.regs[0] & 0x7f]);
			}
			break;
		case 0x0c: case 0x0d: case 0x0e:
			apu.noi.regs[offset & 3] = data;
			break;
		case 0x0f:
			apu.noi.regs[3] = data;
			if (apu.noi.enabled)
			{
				apu.noi.vbl_length = int32_t(info->vbl_times[data >> 3]);
				apu.noi.env_vol = 0;
			}
			break;
		case 0x10:
			apu.dpcm.regs[0] = data;
			// Disabling the interrupt also withdraws one that is pending.
			if (!(data & 0x80))
				dpcm_set_irq(info, false);
			break;
		case 0x11:
			apu.dpcm.regs[1] = data & 0x7f;
			// Sets the output level directly, playing or not: 0x40 is the middle, 0.
			apu.dpcm.vol = int8_t((data & 0x7f) - 64);
			break;
		case 0x12: case 0x13:
			// A sample in progress is not affected; dpcm_restart reads both registers at the next
			// start or loop.
			apu.dpcm.regs[offset & 3] = data;
			break;
		case 0x15:
			for (int i = 0; i < 2; i++)
			{
				apu.squ[i].enabled = (data >> i) & 1;
				// Clearing the length turns the status bit off and keeps the channel silent after
				// it is enabled again, until a new length is written.
				if (!apu.squ[i].enabled)
					apu.squ[i].vbl_length = 0;
			}
			apu.tri.enabled = (data >> 2) & 1;
			if (!apu.tri.enabled)
			{
				apu.tri.vbl_length = 0;
				apu.tri.linear_length = 0;
				apu.tri.counter_started = 0;
				apu.tri.write_latency = 0;
			}
			apu.noi.enabled = (data >> 3) & 1;
			if (!apu.noi.enabled)
				apu.noi.vbl_length = 0;
			if (data & 0x10)
			{
				// Setting the bit during playback lets the sample run on; only a stopped channel
				// starts from the beginning.
				if (!apu.dpcm.enabled)
				{
					apu.dpcm.vol = 0;
					dpcm_restart(info);
				}
			}
			else
				apu.dpcm.enabled = 0;
			// Any write here acknowledges the sample interrupt, whatever the data.
			dpcm_set_irq(info, false);
			break;
		case 0x17:
			apu.step_mode = (data & 0x80) ? 5 : 4;
			break;
		default:
			break;
	}
}

void nes_apu_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A state that is not listed, and the reset and stop entries, leave info as the caller set it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(nes_apu_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(nes_apu_start); break;
		case DEVICE_INFO_RESET: break;
		case DEVICE_INFO_STOP: break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "N2A03"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Nintendo custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/nes_apu"); break;
	}
}
