// opntest.h - what the OPN-family device tests share: the next samples of
// one output of a device's FM stream (its second stream, after the SSG
// part's).
#pragma once

#include "chiptest.h"

#include <algorithm>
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
