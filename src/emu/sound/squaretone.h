// squaretone.h - the square-wave tone of the beeper and the RCA tone chips:
// a phase counter runs down by the frequency each sample; each time it runs
// below 0 it is refilled with half the sample rate and the polarity flips.
#pragma once

#include "emu/streams.h"

#include <cstdint>
#include <cstring>

// Fills samples with +level or -level, the sign taken from the stored
// signal, and stores the phase and the last value back. A half rate of 0
// (a sample rate below 2) gives silence instead of a loop without end.
inline void square_tone_fill(stream_sample_t *buffer, int samples, uint32_t frequency, int32_t half_rate,
                             int32_t level, int32_t &incr, int16_t &signal)
{
	if (half_rate <= 0)
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	int32_t s = signal < 0 ? -level : level;
	int32_t phase = incr;
	const int64_t step = frequency;
	for (int i = 0; i < samples; i++)
	{
		buffer[i] = s;
		int64_t next = int64_t(phase) - step;
		if (next < 0)
		{
			// as many refills as it takes, counted rather than looped
			const int64_t refills = (-next + half_rate - 1) / half_rate;
			next += refills * half_rate;
			if (refills & 1)
				s = -s;
		}
		phase = int32_t(next);
	}
	incr = phase;
	signal = int16_t(s);
}
