// soundtest.h - what the sound tests share: the core options the sound core
// reads, and the samples a device's stream made since the last global
// stream update.
#pragma once

#include "emu/devintrf.h"
#include "emu/streams.h"
#include "lib/util/options.h"

#include <vector>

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

// Brings the device's stream up to date and returns one output's samples
// since the last global update.
inline std::vector<int> new_samples(running_device *device, int streamnum = 0, int output = 0)
{
	sound_stream *stream = stream_nth_of_device(device, streamnum);
	int count = 0;
	const stream_sample_t *samples = stream_take_new_output(stream, output, &count);
	return std::vector<int>(samples, samples + count);
}
