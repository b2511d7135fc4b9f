// sidwaves.cpp - the SID's combined waveforms.
//
// When more than one waveform bit is set, the chip's waveform outputs are
// wired together and a 0 on any of them pulls the shared bit lines low;
// a bit also leaks into its lower neighbour, so a bit stays set only when
// its neighbour above is set as well. The tables here are computed from
// that model, not measured, and carry no outside data:
//  - a = the AND of the 8-bit triangle, sawtooth and pulse values of the
//    selected waveforms at phase k (the pulse is high for k < 4096, so
//    entries 4096..8191 of the pulse tables are 0);
//  - 8580: out = a AND ((a >> 1) OR 0x80): a bit needs the bit above it;
//  - 6581: its weaker outputs lose one more bit: out = a AND (a >> 1) AND
//    ((a >> 2) OR 0xc0), and the 0x3, 0x6 and 0x7 results keep only bits
//    0-6 (at most 127).
#include "emu/sound/sid6581.h"

namespace {

struct combined_tables
{
	uint8_t w3[2][4096];
	uint8_t w5[2][8192], w6[2][8192], w7[2][8192];

	static uint8_t tri(int k) { return uint8_t(k < 2048 ? k / 8 : 255 - (k - 2048) / 8); }
	static uint8_t saw(int k) { return uint8_t(k / 16); }
	static uint8_t pull(int type, unsigned a, bool cap)
	{
		if (type == 1)
			return uint8_t(a & ((a >> 1) | 0x80));
		const unsigned out = a & (a >> 1) & ((a >> 2) | 0xc0);
		return uint8_t(cap ? out & 0x7f : out);
	}
	combined_tables()
	{
		for (int t = 0; t < 2; t++)
		{
			for (int k = 0; k < 4096; k++)
			{
				w3[t][k] = pull(t, tri(k) & saw(k), true);
				w5[t][k] = pull(t, tri(k), false);
				w6[t][k] = pull(t, saw(k), true);
				w7[t][k] = pull(t, tri(k) & saw(k), true);
			}
			for (int k = 4096; k < 8192; k++)
				w5[t][k] = w6[t][k] = w7[t][k] = 0;
		}
	}
};

const combined_tables &tables()
{
	static const combined_tables t;
	return t;
}

} // anonymous namespace

const uint8_t *sid_combined_table(int type, int waveform)
{
	const int t = type == 1 ? 1 : 0;
	switch (waveform)
	{
		case 3: return tables().w3[t];
		case 5: return tables().w5[t];
		case 6: return tables().w6[t];
		case 7: return tables().w7[t];
	}
	return nullptr;
}
