// scspslot.h - what the SCSP and the AICA share: the envelope, rate, LFO and
// level tables, the slot's envelope and LFO state and their per-sample
// steps, the pitch step, the timer and interrupt-level arithmetic, and the
// masks that keep sample fetches inside a sound RAM of any size.
//
// All curves are tables built at start; a slot's per-sample work is integer
// arithmetic with 12 fraction bits for positions and levels and 16 for the
// envelope (a 10-bit level).
#pragma once

#include <cstdint>
#include <string>

class running_machine;
struct emu_timer;

namespace scspslot {

constexpr int OUTPUT_RATE = 44100;

enum { ATTACK = 0, DECAY1 = 1, DECAY2 = 2, RELEASE = 3 };
enum { LFO_SAWTOOTH = 0, LFO_SQUARE = 1, LFO_TRIANGLE = 2, LFO_NOISE = 3 };

// The process-wide curves. The pitch scales have one entry more than the
// waveform span: the pitch noise wave reaches +128, which indexes 256.
struct lfo_tables
{
	int     amp_wave[4][256];      // 0..255
	int     pitch_wave[4][256];    // -128..128
	int     pitch_scale[8][257];   // 8.8 pitch factor by wave + 128
	int     amp_scale[8][256];     // 8.8 level factor by wave
	uint32_t phase_step[32];       // by LFOF
};
extern int env_level_table[1024];  // 10-bit level to 4096 x gain
extern lfo_tables lfo;

// Builds the process-wide tables; the noise waves come from the machine's
// random generator.
void build_shared_tables(running_machine *machine);
// 16.16 envelope steps per output sample by rate 0..63.
void build_rate_tables(int32_t *attack_steps, int32_t *decay_steps);
// Level tables indexed TL (bits 0-7) | pan (bits 8-12) | send level << 13;
// the send-level dB of levels 1.. are given (level 0 is silence).
void build_level_tables(int32_t *left, int32_t *right, const int *send_db, int send_levels);

// One LFO; the waveform and scale are table indexes so that a saved state
// holds no pointers.
struct slot_lfo
{
	uint16_t phase;
	uint32_t phase_step;
	uint8_t  wave;
	uint8_t  scale;
};

inline int pitch_lfo_step(slot_lfo &l)
{
	l.phase = uint16_t(l.phase + l.phase_step);
	return lfo.pitch_scale[l.scale][lfo.pitch_wave[l.wave][l.phase >> 8] + 128];
}
inline int amp_lfo_step(slot_lfo &l)
{
	l.phase = uint16_t(l.phase + l.phase_step);
	return lfo.amp_scale[l.scale][lfo.amp_wave[l.wave][l.phase >> 8]];
}
inline void lfo_setup(slot_lfo &l, int lfof, int wave, int depth)
{
	l.phase_step = lfo.phase_step[lfof & 31];
	l.wave = uint8_t(wave & 3);
	l.scale = uint8_t(depth & 7);
}

struct slot_envelope
{
	int32_t level;    // 10-bit level with 16 fraction bits
	int32_t state;
	int32_t ar, d1r, d2r, rr;
	int32_t dl;       // 31 - DL, compared with level >> 21
	int32_t eghold;
};

// The rate index of a rate field under key scaling (rate 0 with KRS 15).
inline int32_t scaled_step(const int32_t *steps, int krs_rate, int field)
{
	int r = krs_rate + 2 * field;
	r = r < 0 ? 0 : (r > 63 ? 63 : r);
	return steps[r];
}
inline int key_rate(int krs, int oct, int fns)
{
	if (krs == 15)
		return 0;
	const int soct = (oct ^ 8) - 8;
	return soct + 2 * krs + ((fns >> 9) & 1);
}

// The pitch step (12 fraction bits) of OCT (4-bit signed) and FNS.
inline uint32_t pitch_step(int oct, int fns)
{
	const int o = ((oct & 15) ^ 8) - 8 + 2;
	const uint32_t v = uint32_t(fns & 0x3ff) + 1024;
	return o >= 0 ? v << o : v >> -o;
}

// One envelope step. The result is the gain to apply, 4096 = unity, in the
// form of (x x result) >> 12. stopped is set when a release reaches 0.
// In AICA mode the attack has no EGHOLD and leaves full level only with a
// non-zero D1R step; lpslnk holds the attack for the loop-start link.
int envelope_step(slot_envelope &e, int d2r_field, bool lpslnk, bool aica, bool &stopped);

// The playing part of a slot, common to both chips.
struct slot_voice
{
	uint8_t       active;
	uint32_t      position;        // 12 fraction bits
	uint32_t      next_position;
	uint32_t      step;
	slot_envelope env;
	slot_lfo      plfo;
	slot_lfo      alfo;
};

// The envelope, LFO and pitch registers have one layout on both chips:
// eg1 = D2R/D1R/(EGHOLD)/AR, eg2 = LPSLNK/KRS/DL/RR, pitch = OCT/FNS,
// lfo = LFORE/LFOF/PLFOWS/PLFOS/ALFOWS/ALFOS.
struct rate_tables
{
	int32_t attack_steps[64];
	int32_t decay_steps[64];
};
void compute_lfos(slot_voice &v, uint16_t lfo);
void compute_envelope(slot_voice &v, const rate_tables &t, uint16_t eg1, uint16_t eg2, uint16_t pitch);
// A write of eg2: the release step (unscaled) and decay level.
void set_release(slot_voice &v, const rate_tables &t, uint16_t eg2);
// Key on: position 0, attack from 0x17F.
void key_on(slot_voice &v, const rate_tables &t, uint16_t eg1, uint16_t eg2, uint16_t pitch, uint16_t lfo);

// "the <module in lower case>'s <item>": a loaded item named in a refusal.
std::string state_item_text(const char *module, const char *item);

// Registers the voice's saved items (index = slot number) under the chip's
// module and tag, with the values a load may give them.
void register_voice(running_machine *machine, const char *module, const char *tag, uint32_t index, slot_voice *v);

// Timer arithmetic of the common registers: f = (44100 / prescale) /
// (255 - count), 0 = never.
inline uint32_t timer_frequency(int prescale_bits, int count)
{
	if (count == 255)
		return 0;
	return uint32_t((OUTPUT_RATE / (1 << prescale_bits)) / (255 - count));
}
// A timer register write: stores the prescale and count << 8 and arms the
// timer once; count 255 arms nothing.
void timer_write(emu_timer *timer, int32_t &prescale, int32_t &count, uint16_t value);

// A 3-bit level from bit b of the three SCILV words.
inline int irq_level(uint16_t lv0, uint16_t lv1, uint16_t lv2, int b)
{
	return ((lv0 >> b) & 1) | (((lv1 >> b) & 1) << 1) | (((lv2 >> b) & 1) << 2);
}

// The largest power of two not above length (0 for 0).
inline uint32_t pow2_floor(uint32_t length)
{
	uint32_t p = 1;
	if (length == 0)
		return 0;
	while (p <= length / 2)
		p <<= 1;
	return p;
}

} // namespace scspslot
