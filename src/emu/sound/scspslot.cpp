// scspslot.cpp - the tables and envelope of the SCSP and AICA slots.
#include "emu/sound/scspslot.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cctype>
#include <cmath>
#include <initializer_list>

namespace scspslot {

// Precomputes the envelope, LFO, rate and level curves of the slots and moves a slot's envelope on
// one step at a time. build_shared_tables fills the process-wide tables, while the rate and level
// tables go into arrays the caller owns. key_on copies steps from the rate and LFO tables into the
// voice, so those must be built first; from then on envelope_step works on the voice's own copies
// and turns the level into a gain.
int env_level_table[1024];
lfo_tables lfo;

namespace {

// Attack and decay times in milliseconds by rate.
const double attack_ms[64] = {
	100000, 100000, 8100, 6900, 6000, 4800, 4000, 3400, 3000, 2400, 2000, 1700, 1500, 1200, 1000, 860,
	760, 600, 500, 430, 380, 300, 250, 220, 190, 150, 130, 110, 95, 76, 63, 55,
	47, 38, 31, 27, 24, 19, 15, 13, 12, 9.4, 7.9, 6.8, 6.0, 4.7, 3.8, 3.4,
	3.0, 2.4, 2.0, 1.8, 1.6, 1.3, 1.1, 0.93, 0.85, 0.65, 0.53, 0.44, 0.40, 0.35, 0, 0 };
const double decay_ms[64] = {
	100000, 100000, 118200, 101300, 88600, 70900, 59100, 50700, 44300, 35500, 29600, 25300, 22200, 17700, 14800, 12700,
	11100, 8900, 7400, 6300, 5500, 4400, 3700, 3200, 2800, 2200, 1800, 1600, 1400, 1100, 920, 790,
	690, 550, 460, 390, 340, 270, 230, 200, 170, 140, 110, 98, 85, 68, 57, 49,
	43, 34, 28, 25, 22, 18, 14, 12, 11, 8.5, 7.1, 6.1, 5.4, 4.3, 3.6, 3.1 };

const float lfo_hz[32] = {
	0.17f, 0.19f, 0.23f, 0.27f, 0.34f, 0.39f, 0.45f, 0.55f, 0.68f, 0.78f, 0.92f, 1.10f, 1.39f, 1.60f, 1.87f, 2.27f,
	2.87f, 3.31f, 3.92f, 4.79f, 6.15f, 7.18f, 8.60f, 10.8f, 14.4f, 17.2f, 21.5f, 28.7f, 43.1f, 57.4f, 86.1f, 172.3f };

const double pitch_cents[8] = { 0, 7, 13.5, 27, 55, 112, 230, 494 };
const double amp_db[8] = { 0, 0.4, 0.8, 1.5, 3, 6, 12, 24 };
// Attenuation added by each TL bit: TL 0x18 gives 3 + 6 = 9 dB.
const float tl_db[8] = { 0.4f, 0.8f, 1.5f, 3.0f, 6.0f, 12.0f, 24.0f, 48.0f };

// Spreads 1,023 envelope levels evenly over ms milliseconds of output samples, in 16.16: 1000 ms
// gives 1023 / 44100 x 65536 = 1520 per sample. ms must not be 0.
int32_t step_for(double ms)
{
	return int32_t(1023.0 * 1000.0 / (double(OUTPUT_RATE) * ms) * 65536.0);
}

} // anonymous namespace

void build_shared_tables(running_machine *machine)
{
	for (int i = 0; i < 1024; i++)
	{
		// 32 levels make 3 dB: level 959, 64 below the top, is -6 dB and is stored as 2052.
		const double db = 3.0 * (i - 1023) / 32.0;
		env_level_table[i] = int(4096.0 * std::pow(10.0, db / 20.0));
	}
	env_level_table[0] = 0;
	env_level_table[1023] = 4096;

	for (int i = 0; i < 256; i++)
	{
		// One draw serves both noise waves, so they run inversely: 0 gives amplitude 0 and pitch
		// +128, 255 gives pitch -127.
		const int noise = int(random_next(machine) & 0xff);
		lfo.amp_wave[LFO_SAWTOOTH][i] = 255 - i;
		lfo.amp_wave[LFO_SQUARE][i] = i < 128 ? 255 : 0;
		lfo.amp_wave[LFO_TRIANGLE][i] = i < 128 ? 255 - 2 * i : 2 * i - 256;
		lfo.amp_wave[LFO_NOISE][i] = noise;
		lfo.pitch_wave[LFO_SAWTOOTH][i] = i < 128 ? i : i - 256;
		lfo.pitch_wave[LFO_SQUARE][i] = i < 128 ? 127 : -128;
		// Starts at 0, peaks at 127 in entry 64, crosses 0 at 128, bottoms at -127 in entry 192
		// and ends on -1, so the wrap has no jump.
		lfo.pitch_wave[LFO_TRIANGLE][i] = i < 64 ? 2 * i : i < 128 ? 255 - 2 * i : i < 192 ? 256 - 2 * i : 2 * i - 511;
		lfo.pitch_wave[LFO_NOISE][i] = 128 - noise;
	}
	for (int s = 0; s < 8; s++)
	{
		for (int i = 0; i < 257; i++)
			lfo.pitch_scale[s][i] = int(256.0 * std::pow(2.0, (pitch_cents[s] * (i - 128) / 128.0) / 1200.0));
		for (int i = 0; i < 256; i++)
			lfo.amp_scale[s][i] = int(256.0 * std::pow(10.0, (-amp_db[s] * i / 256.0) / 20.0));
	}
	for (int f = 0; f < 32; f++)
	{
		// Table entries per sample; the factor 256 below adds the 8 fraction bits that the LFO
		// steps shift off the phase. LFOF 31 gives 256, one entry per sample.
		const float quotient = lfo_hz[f] * 256.0f / float(OUTPUT_RATE);
		lfo.phase_step[f] = uint32_t(256.0f * quotient);
	}
}

void build_rate_tables(int32_t *attack_steps, int32_t *decay_steps)
{
	// Step 0 makes the envelope stand still at rates 0 and 1, whatever times the tables list for
	// them.
	attack_steps[0] = attack_steps[1] = 0;
	decay_steps[0] = decay_steps[1] = 0;
	for (int r = 2; r < 64; r++)
	{
		// A time of 0 means an instant attack: 1024 << 16 passes full level in a single step, and
		// dividing by it is avoided.
		attack_steps[r] = attack_ms[r] == 0 ? 1024 << 16 : step_for(attack_ms[r]);
		decay_steps[r] = step_for(decay_ms[r]);
	}
}

// Both arrays need send_levels << 13 entries, and send_db needs send_levels - 1. On this scale
// 16384 is a gain of 1: TL 0x10 (6 dB) with pan 0 and a 0 dB send gives 8211.
void build_level_tables(int32_t *left, int32_t *right, const int *send_db, int send_levels)
{
	const uint32_t count = uint32_t(send_levels) << 13;
	for (uint32_t i = 0; i < count; i++)
	{
		float db = 0;
		for (int b = 0; b < 8; b++)
			if (i & (1u << b))
				db += tl_db[b];
		const float tl = std::pow(10.0f, -db / 20.0f);

		// The low four pan bits attenuate one side by 3 dB a step, 15 muting it; bit 12 of the
		// index picks the right side, otherwise it is the left.
		const int n = int((i >> 8) & 15);
		const float pan = n == 15 ? 0.0f : std::pow(10.0f, -3.0f * float(n) / 20.0f);
		const float lpan = (i & 0x1000) ? 1.0f : pan;
		const float rpan = (i & 0x1000) ? pan : 1.0f;

		const int sdl = int(i >> 13);
		const float send = sdl == 0 ? 0.0f : std::pow(10.0f, float(send_db[sdl - 1]) / 20.0f);

		left[i] = int32_t(4096.0f * 4.0f * lpan * tl * send);
		right[i] = int32_t(4096.0f * 4.0f * rpan * tl * send);
	}
}

// Depth 0 leaves that LFO's earlier settings in place. The phase is untouched either way, so a
// key-on does not restart the waveform.
void compute_lfos(slot_voice &v, uint16_t w)
{
	const int lfof = (w >> 10) & 31;
	if ((w >> 5) & 7)
		lfo_setup(v.plfo, lfof, (w >> 8) & 3, (w >> 5) & 7);
	if (w & 7)
		lfo_setup(v.alfo, lfof, (w >> 3) & 3, w & 7);
}

// Key scaling is added to twice each rate field: KRS 2, OCT 1 and FNS 0x200 give 4 + 1 + 1 = 6, so
// AR 10 uses rate 26. The envelope's state and level are left alone.
void compute_envelope(slot_voice &v, const rate_tables &t, uint16_t eg1, uint16_t eg2, uint16_t pitch)
{
	const int rate = key_rate((eg2 >> 10) & 15, (pitch >> 11) & 15, pitch & 0x3ff);
	v.env.ar = scaled_step(t.attack_steps, rate, eg1 & 31);
	v.env.d1r = scaled_step(t.decay_steps, rate, (eg1 >> 6) & 31);
	v.env.d2r = scaled_step(t.decay_steps, rate, (eg1 >> 11) & 31);
	v.env.rr = scaled_step(t.decay_steps, rate, eg2 & 31);
	// Inverted to compare with the top 5 bits of the level: DL 4 gives 27, so DECAY1 ends once the
	// level is below 896.
	v.env.dl = 31 - ((eg2 >> 5) & 31);
	v.env.eghold = (eg1 >> 5) & 1;
}

void set_release(slot_voice &v, const rate_tables &t, uint16_t eg2)
{
	v.env.rr = scaled_step(t.decay_steps, 0, eg2 & 31);
	v.env.dl = 31 - ((eg2 >> 5) & 31);
}

void key_on(slot_voice &v, const rate_tables &t, uint16_t eg1, uint16_t eg2, uint16_t pitch, uint16_t lfo)
{
	v.active = 1;
	v.position = 0;
	v.next_position = 4096;
	// pitch_step masks off the neighbouring bits. OCT 0 and FNS 0 give 1024 << 2 = 4096, one
	// sample per output sample.
	v.step = pitch_step(pitch >> 11, pitch);
	compute_envelope(v, t, eg1, eg2, pitch);
	v.env.state = ATTACK;
	v.env.level = 0x17f << 16;
	compute_lfos(v, lfo);
}

void register_voice(running_machine *machine, const char *module, const char *tag, uint32_t index, slot_voice *v)
{
	auto save = [&](const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, module, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	save("chip->slot[i].active", &v->active, 1, 1);
	save("chip->slot[i].position", &v->position, 4, 1);
	save("chip->slot[i].next_position", &v->next_position, 4, 1);
	save("chip->slot[i].step", &v->step, 4, 1);
	// Saves the whole envelope as one run, so slot_envelope must stay eight adjacent 32-bit fields
	// starting at level.
	save("chip->slot[i].env", &v->env.level, 4, 8);
	for (slot_lfo *l : { &v->plfo, &v->alfo })
	{
		const bool pitch = l == &v->plfo;
		save(pitch ? "chip->slot[i].plfo.phase" : "chip->slot[i].alfo.phase", &l->phase, 2, 1);
		save(pitch ? "chip->slot[i].plfo.phase_step" : "chip->slot[i].alfo.phase_step", &l->phase_step, 4, 1);
		save(pitch ? "chip->slot[i].plfo.wave" : "chip->slot[i].alfo.wave", &l->wave, 1, 1);
		save(pitch ? "chip->slot[i].plfo.scale" : "chip->slot[i].alfo.scale", &l->scale, 1, 1);
		// rows of the waveform and scale tables
		state_require_index(machine, l->wave, 4, state_item_text(module, "LFO waveform").c_str());
		state_require_index(machine, l->scale, 8, state_item_text(module, "LFO depth").c_str());
	}
	// the envelope's steps are at most a full-scale level, as the rate
	// tables make them; the level stays within its 10 bits
	slot_envelope &e = v->env;
	state_require_range(machine, e.level, 0, 0x3ff << 16, state_item_text(module, "envelope level").c_str());
	state_require_range(machine, e.state, ATTACK, RELEASE, state_item_text(module, "envelope state").c_str());
	state_require_entry(machine, &e.ar, sizeof(e.ar), 4, STATE_VALUE_SIGNED, STATE_REQUIRE_RANGE, 0, 1024 << 16,
	                    state_item_text(module, "envelope rate").c_str());
}

// "SCSP" and "LFO depth" give "the scsp's LFO depth". The uint8_t cast matters because tolower is
// undefined for negative char values.
std::string state_item_text(const char *module, const char *item)
{
	std::string text = "the ";
	for (const char *c = module; *c != '\0'; c++)
		text += char(std::tolower(uint8_t(*c)));
	return text + "'s " + item;
}

void timer_write(emu_timer *timer, int32_t &prescale, int32_t &count, uint16_t value)
{
	const int bits = (value >> 8) & 7, c = value & 0xff;
	prescale = 1 << bits;
	count = c << 8;
	// Integer division throughout: prescale 8 and count 205 give 5512 / 50 = 110 Hz. Count 255
	// still stores both values above but leaves the timer as it was.
	const uint32_t f = timer_frequency(bits, c);
	if (f != 0)
		timer_arm_once(timer, attotime_in_hz(f), 0);
}

int envelope_step(slot_envelope &e, int d2r_field, bool lpslnk, bool aica, bool &stopped)
{
	stopped = false;
	switch (e.state)
	{
		case ATTACK:
			e.level += e.ar;
			if (e.level >= (0x3ff << 16))
			{
				e.level = 0x3ff << 16;
				if (aica)
				{
					if (!lpslnk && e.d1r != 0)
						e.state = (e.d1r >= (1024 << 16) && e.d2r != 0) ? DECAY2 : DECAY1;
					return 4092;
				}
				if (!lpslnk)
					e.state = e.d1r >= (1024 << 16) ? DECAY2 : DECAY1;
			}
			// The attack's gain is linear in the level, 1023 giving 4092, and does not go through
			// the dB table. EGHOLD replaces it with 4092 for the whole attack.
			return (!aica && e.eghold) ? 4092 : (e.level >> 16) << 2;

		case DECAY1:
			e.level -= e.d1r;
			// A negative level would wrap under the index mask below: -1 would select entry 1023,
			// full gain.
			if (e.level < 0)
				e.level = 0;
			if ((e.level >> 21) <= e.dl)
				e.state = DECAY2;
			break;

		case DECAY2:
			// Tests the register field rather than the step, because key scaling can make the step
			// non-zero for field 0, which has to hold the level.
			if (d2r_field != 0)
			{
				e.level -= e.d2r;
				if (e.level < 0)
					e.level = 0;
			}
			break;

		default:
			e.level -= e.rr;
			if (e.level <= 0)
			{
				e.level = 0;
				// Reported again on each further call at level 0; a DECAY2 that reaches 0 does not
				// report it.
				stopped = true;
			}
			break;
	}
	return env_level_table[(e.level >> 16) & 0x3ff];
}

} // namespace scspslot
