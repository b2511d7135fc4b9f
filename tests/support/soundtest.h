// soundtest.h - what the sound tests share: the core options the sound core
// reads, the samples a device's stream made since the last global stream
// update, saved items, and every sample of a stream over a stretch of
// emulated time.
#pragma once

#include "emu/devintrf.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// clang-format off
const option_entry sound_test_options[] = {
	{ "sound", "1", OPTION_BOOLEAN, "" },
	{ "samplerate", "48000", 0, "" },
	{ "volume", "0", 0, "" },
	{ "wavwrite", "", 0, "" },
	{ "speed", "1.0", 0, "" },
	{ "audio_latency", "2", 0, "" },
	{ "state_directory", ".", 0, "" },
	{ nullptr }
};
// clang-format on

// The data of a saved item by its full key ("module/tag/index/name"), with
// its value size and count; null when there is none.
inline void *saved_item(running_machine *machine, const std::string &key, uint32_t *size = nullptr, uint32_t *count = nullptr)
{
	void *data = nullptr;
	for (int i = 0; const char *name = state_get_indexed_entry(machine, i, &data, size, count); i++)
		if (key == name)
			return data;
	return nullptr;
}

// A saved value of type T by its full key; a missing item or another size
// fails the test.
template<class T>
T saved_value(running_machine *machine, const std::string &key)
{
	uint32_t size = 0;
	const void *data = saved_item(machine, key, &size);
	if (data == nullptr || size != sizeof(T))
	{
		ADD_FAILURE() << "no saved item " << key << " of " << sizeof(T) << " bytes";
		return T();
	}
	T value;
	std::memcpy(&value, data, sizeof(T));
	return value;
}

// A short fingerprint of a block of samples: their sum, and their sum
// weighted by position modulo 97.
inline std::pair<int64_t, int64_t> sample_checksum(const std::vector<int> &samples)
{
	int64_t sum = 0, weighted = 0;
	for (size_t i = 0; i < samples.size(); i++)
	{
		sum += samples[i];
		weighted += int64_t(i % 97) * samples[i];
	}
	return { sum, weighted };
}

// Brings the device's stream up to date and returns one output's samples
// since the last global update.
inline std::vector<int> new_samples(running_device *device, int streamnum = 0, int output = 0)
{
	sound_stream *stream = stream_nth_of_device(device, streamnum);
	int count = 0;
	const stream_sample_t *samples = stream_take_new_output(stream, output, &count);
	if (count <= 0)
		return {};
	return std::vector<int>(samples, samples + count);
}

// Runs a machine started by start_with_streams until one output of a
// device's stream has made count more samples, and returns them. The global
// stream step runs after each read, at most 1/50 s of samples apart, so
// nothing is lost between calls.
inline std::vector<int> run_samples(test_machine &tm, running_device *device, int count, int streamnum = 0, int output = 0)
{
	sound_stream *stream = stream_nth_of_device(device, streamnum);
	std::vector<int> heard;
	new_samples(device, streamnum, output);
	streams_update(tm);
	while (int(heard.size()) < count)
	{
		const int rate = stream_current_sample_rate(stream);
		const int chunk = std::min(count - int(heard.size()), std::max(1, rate / 50));
		const attotime target = attotime_add(stream_current_time(stream), attotime_multiply(stream_sample_period(stream), uint32_t(chunk)));
		if (attotime_compare(target, tm.now()) > 0)
			tm.run_until(target);
		const std::vector<int> part = new_samples(device, streamnum, output);
		streams_update(tm);
		if (part.empty())
			break;
		heard.insert(heard.end(), part.begin(), part.end());
	}
	heard.resize(std::min<size_t>(heard.size(), size_t(count)));
	return heard;
}
