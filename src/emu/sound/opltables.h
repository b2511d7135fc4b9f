// opltables.h - what the OPL-family engines share: the envelope step rows,
// the LFO's amplitude triangle, the frequency multiples and the
// key-scale-level bases; the builders of the power and log-sine tables; the
// noise generator's step; the phases of the four noise-and-ring drums; and
// the per-state slot sets the envelope ticks walk.
#pragma once

#include <cmath>
#include <cstdint>

// Attenuation steps per envelope tick, 15 rows of 8; a row is addressed by
// its first element (row x 8).
constexpr uint8_t opl_eg_inc[15 * 8] = {
	0, 1, 0, 1, 0, 1, 0, 1,   0, 1, 0, 1, 1, 1, 0, 1,   0, 1, 1, 1, 0, 1, 1, 1,   0, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,   1, 1, 1, 2, 1, 1, 1, 2,   1, 2, 1, 2, 1, 2, 1, 2,   1, 2, 2, 2, 1, 2, 2, 2,
	2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 4, 2, 2, 2, 4,   2, 4, 2, 4, 2, 4, 2, 4,   2, 4, 4, 4, 2, 4, 4, 4,
	4, 4, 4, 4, 4, 4, 4, 4,   8, 8, 8, 8, 8, 8, 8, 8,   0, 0, 0, 0, 0, 0, 0, 0,
};

struct opl_lfo_am
{
	uint8_t v[210];
};

// A triangle: 0 seven times, 1..25 four times each, 26 three times, then
// 25 down to 1 four times each.
constexpr opl_lfo_am make_opl_lfo_am()
{
	opl_lfo_am t{};
	int n = 0;
	for (int i = 0; i < 7; i++)
		t.v[n++] = 0;
	for (int v = 1; v <= 25; v++)
		for (int i = 0; i < 4; i++)
			t.v[n++] = uint8_t(v);
	for (int i = 0; i < 3; i++)
		t.v[n++] = 26;
	for (int v = 25; v >= 1; v--)
		for (int i = 0; i < 4; i++)
			t.v[n++] = uint8_t(v);
	return t;
}
constexpr opl_lfo_am opl_lfo_am_table = make_opl_lfo_am();
static_assert(opl_lfo_am_table.v[6] == 0 && opl_lfo_am_table.v[7] == 1 && opl_lfo_am_table.v[107] == 26 &&
              opl_lfo_am_table.v[109] == 26 && opl_lfo_am_table.v[110] == 25 && opl_lfo_am_table.v[209] == 1, "LFO AM triangle");

// Twice the chip's multiple (MUL 0 is one half).
constexpr uint8_t opl_mul_table[16] = { 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30 };

// Key-scale-level bases by block << 4 | the top four F-number bits.
constexpr uint8_t opl_ksl_table[128] = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 12, 16, 20, 24, 28, 32,
	0, 0, 0, 0, 0, 12, 20, 28, 32, 40, 44, 48, 52, 56, 60, 64,
	0, 0, 0, 20, 32, 44, 52, 60, 64, 72, 76, 80, 84, 88, 92, 96,
	0, 0, 32, 52, 64, 76, 84, 92, 96, 104, 108, 112, 116, 120, 124, 128,
	0, 32, 64, 84, 96, 108, 116, 124, 128, 136, 140, 144, 148, 152, 156, 160,
	0, 64, 96, 116, 128, 140, 148, 156, 160, 168, 172, 176, 180, 184, 188, 192,
	0, 96, 128, 148, 160, 172, 180, 188, 192, 200, 204, 208, 212, 216, 220, 224,
};

// The power table: 256 levels of 2^(-(x + 1)/256), rounded and shifted left
// by scale, in rows of one more halving each, a positive and a negative entry
// per level (entry 2x + sign + 512 row).
inline void opl_build_power_table(int32_t *tl, int rows, int scale)
{
	for (int x = 0; x < 256; x++)
	{
		const int m = int(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
		int n = m >> 4;
		n = ((n & 1) ? (n >> 1) + 1 : n >> 1) << scale;
		for (int i = 0; i < rows; i++)
		{
			tl[x * 2 + i * 512] = n >> i;
			tl[x * 2 + 1 + i * 512] = -(n >> i);
		}
	}
}

// The full log-sine wave, 1,024 entries: the attenuation of |sin| in
// power-table steps, times two, plus 1 on the negative half.
inline void opl_build_logsin_table(uint32_t *sin)
{
	for (int i = 0; i < 1024; i++)
	{
		const double s = std::sin((2 * i + 1) * M_PI / 1024.0);
		const double o = 8.0 * std::log2(1.0 / std::fabs(s)) * 32.0;
		int n = int(2.0 * o);
		n = (n & 1) ? (n >> 1) + 1 : n >> 1;
		sin[i] = uint32_t(n * 2 + (s < 0 ? 1 : 0));
	}
}

// One sample of the 23-bit noise generator: its phase p advances by f and
// the register rng shifts once per whole step.
inline void opl_noise_step(uint32_t *rng, uint32_t *p, uint32_t f)
{
	*p += f;
	uint32_t n = *p >> 16;
	*p &= 0xffff;
	while (n--)
	{
		if (*rng & 1)
			*rng ^= 0x800302;
		*rng >>= 1;
	}
}

// The phase indexes of the high hat, the snare drum and the top cymbal, from
// the integer phases of channel 7's modulator (c7) and channel 8's carrier
// (c8) and the noise bit. The OPL combines two bits of c8 by exclusive or
// (res2_xor), the OPLL by or.
struct opl_drum_phases
{
	uint32_t high_hat, snare, cymbal;
};

inline opl_drum_phases opl_drum_phase(uint32_t c7, uint32_t c8, uint32_t noise, bool res2_xor)
{
	auto bit = [](uint32_t v, int n) { return (v >> n) & 1; };
	const uint32_t res1 = (bit(c7, 2) ^ bit(c7, 7)) | bit(c7, 3);
	const uint32_t res2 = res2_xor ? (bit(c8, 3) ^ bit(c8, 5)) : (bit(c8, 3) | bit(c8, 5));
	opl_drum_phases p;
	p.high_hat = (res1 || res2) ? 0x234 : 0xd0;
	if (noise)
		p.high_hat = (p.high_hat & 0x200) ? 0x2d0 : 0x34;
	p.snare = bit(c7, 8) ? 0x200 : 0x100;
	if (noise)
		p.snare ^= 0x100;
	p.cymbal = (res1 || res2) ? 0x300 : 0x100;
	return p;
}

// The high hat (channel 7's modulator), the snare drum (its carrier), the
// tom-tom (channel 8's modulator, at its own phase tom_phase) and the top
// cymbal (channel 8's carrier), each at double level. env(slot) gives a
// slot's envelope, audible below quiet; calc(phase, env, slot) its output.
template<class Slot, class Env, class Calc>
inline int32_t opl_four_drums(const Slot &hh, const Slot &sd, const Slot &tt, const Slot &tc, uint32_t c7,
                              uint32_t c8, uint32_t tom_phase, uint32_t noise, bool res2_xor, uint32_t quiet, Env env,
                              Calc calc)
{
	const opl_drum_phases p = opl_drum_phase(c7, c8, noise, res2_xor);
	int32_t out = 0;
	uint32_t e = env(hh);
	if (e < quiet)
		out += calc(p.high_hat, e, hh) * 2;
	e = env(sd);
	if (e < quiet)
		out += calc(p.snare, e, sd) * 2;
	e = env(tt);
	if (e < quiet)
		out += calc(tom_phase, e, tt) * 2;
	e = env(tc);
	if (e < quiet)
		out += calc(p.cymbal, e, tc) * 2;
	return out;
}

// The slots (bit n: slot n) of each envelope state that a tick may change.
// A tick only ever moves a slot towards the states an engine leaves out of
// the sets, and key writes come between generation calls, so the sets, kept
// up to date by the ticks, hold for a whole call. A tick visits each slot
// once, in the state it had before the tick; the slots are independent, so
// the order changes nothing.
template<int States>
struct opl_eg_sets
{
	uint32_t in[States];

	void move(int slot, int from, int to)
	{
		in[from] &= ~(1u << slot);
		in[to] |= 1u << slot;
	}
};

// f(slot) for every slot of a set.
template<class F>
inline void opl_each_slot(uint32_t set, F f)
{
	for (; set; set &= set - 1)
		f(__builtin_ctz(set));
}
