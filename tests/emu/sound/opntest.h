// opntest.h - what the OPN-family device tests share: the next samples of
// one output of a device's FM stream (its second stream, after the SSG
// part's).
#pragma once

#include "chiptest.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The FM stream's next count samples of one of its outputs.
inline std::vector<int> fm_stream_samples(chip_runner &run, running_device *device, int count, int output = 0)
{
	sound_stream *fm = stream_nth_of_device(device, 1);
	const int first = stream_output_count(stream_nth_of_device(device, 0));
	const attotime until =
	    attotime_add(stream_current_time(fm), attotime_multiply(stream_sample_period(fm), uint32_t(count)));
	std::vector<int> heard = run.run_to(device, attotime_add(until, at_us(1)))[size_t(first + output)];
	heard.resize(std::min(heard.size(), size_t(count)));
	return heard;
}

// The power and log-sine tables of an OPN operator, from their definitions.
struct model_tables
{
	std::vector<int> power, logsin;
	model_tables() : power(13 * 512), logsin(1024)
	{
		for (int x = 0; x < 256; x++)
		{
			const int m = int(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
			const int n = ((m / 16) / 2 + (m / 16) % 2) * 4;
			for (int row = 0; row < 13; row++)
			{
				power[size_t(row * 512 + x * 2)] = n >> row;
				power[size_t(row * 512 + x * 2 + 1)] = -(n >> row);
			}
		}
		for (int i = 0; i < 1024; i++)
		{
			const double s = std::sin((i + 0.5) * M_PI / 512.0);
			const int t = int(512.0 * std::log2(1.0 / std::fabs(s)));
			logsin[size_t(i)] = 2 * (t / 2 + t % 2) + (s < 0 ? 1 : 0);
		}
	}
	// An operator at attenuation env with its 10-bit sine index.
	int op(int env, uint32_t index) const
	{
		const size_t p = size_t(env) * 8 + size_t(logsin[index & 1023]);
		return p < power.size() ? power[p] : 0;
	}
};
