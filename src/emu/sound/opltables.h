// opltables.h - the constant tables the OPL-family engines share: the
// envelope step rows, the LFO's amplitude triangle, the frequency
// multiples and the key-scale-level bases.
#pragma once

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
