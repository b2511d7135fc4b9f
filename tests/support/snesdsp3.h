// snesdsp3.h - a stand-in "dsp3data.bin" for the DSP-3 tests: 1,024
// big-endian words of a pattern the tests know, with a hex-direction table
// at word 0x3B2 (direction d: y step at 0x3B2 + 2d, x step at 0x3B3 + 2d):
// 0 up, 1 up-right, 2 down-right, 3 down, 4 down-left, 5 up-left, and 6 and 7
// again as 0 and 1.
#pragma once

#include <cstdint>
#include <vector>

namespace snesdsp3 {

inline std::vector<uint16_t> data_words()
{
	std::vector<uint16_t> w(1024);
	for (size_t i = 0; i < w.size(); i++)
		w[i] = uint16_t(0xa000 ^ (i * 0x0123));
	const uint16_t directions[8][2] = { { 0xffff, 0 }, { 0xffff, 1 }, { 0, 1 },      { 1, 0 },
		                                { 0, 0xffff }, { 0xffff, 0xffff }, { 0xffff, 0 }, { 0xffff, 1 } };
	for (int d = 0; d < 8; d++)
	{
		w[0x3b2 + 2 * d] = directions[d][0];
		w[0x3b3 + 2 * d] = directions[d][1];
	}
	return w;
}

inline std::vector<uint8_t> data_rom(const std::vector<uint16_t> &words = data_words())
{
	std::vector<uint8_t> b;
	for (uint16_t w : words)
		b.insert(b.end(), { uint8_t(w >> 8), uint8_t(w) });
	return b;
}

} // namespace snesdsp3
