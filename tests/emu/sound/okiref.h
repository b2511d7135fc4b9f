// okiref.h - the OKI ADPCM step and index tables written out by hand, and a
// decoder built on them alone, for the tests of the three OKI chips.
#pragma once

#include <algorithm>

namespace okiref {

// clang-format off
const int step_values[49] = {
	16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,  45,  50,  55,  60,  66,  73,
	80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
	408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552,
};
// clang-format on
const int index_change[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };

inline int difference(int step, int nibble)
{
	const int v = step_values[step];
	int d = v / 8;
	if (nibble & 4)
		d += v;
	if (nibble & 2)
		d += v / 2;
	if (nibble & 1)
		d += v / 4;
	return (nibble & 8) ? -d : d;
}

// signal starts at start and saturates at -limit - 1 and limit.
struct decoder
{
	int signal;
	int step = 0;
	int limit;
	explicit decoder(int start = -2, int limit_ = 2047) : signal(start), limit(limit_) {}
	int clock(int nibble)
	{
		signal = std::clamp(signal + difference(step, nibble), -limit - 1, limit);
		step = std::clamp(step + index_change[nibble & 7], 0, 48);
		return signal;
	}
};

} // namespace okiref
