// Sound streams: resampling between rates against a model of the output
// period's overlap with the source samples, gains, positions across second
// boundaries, pending rate changes, state loads and the device numbering of
// outputs.
#include "emu/streams.h"

#include "emu/devintrf.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/state.h"
#include "statepatch.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device with one stream (and optionally a second one): a source when it
// has a pattern, otherwise a reader that passes input 0 through. It records
// what its callback saw.
struct stream_probe
{
	int rate;
	int inputs;
	int outputs;
	int second_outputs;                      // a second stream with this many outputs
	std::function<int(int64_t)> pattern;     // value of generated sample k
	sound_stream *stream;
	int64_t generated;
	int calls;
	std::vector<int> seen;                   // input 0
};

stream_probe src_probe, rdr_probe;

void probe_update(running_device *, void *param, stream_sample_t **inputs, stream_sample_t **outputs, int samples)
{
	stream_probe *probe = static_cast<stream_probe *>(param);
	probe->calls++;
	for (int i = 0; i < samples; i++)
	{
		if (probe->inputs > 0)
			probe->seen.push_back(inputs[0][i]);
		for (int o = 0; o < probe->outputs; o++)
			outputs[o][i] = probe->pattern ? probe->pattern(probe->generated + i) : inputs[0][i];
	}
	probe->generated += samples;
}

void silent_update(running_device *, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	for (int i = 0; i < samples; i++)
		outputs[0][i] = 0;
}

void probe_start(running_device *device)
{
	stream_probe *probe = static_cast<stream_probe *>(const_cast<void *>(device->baseconfig->static_config));
	probe->stream = stream_create(device, probe->inputs, probe->outputs, probe->rate, probe, probe_update);
	if (probe->second_outputs > 0)
		stream_create(device, 0, probe->second_outputs, probe->rate, nullptr, silent_update);
}

void probe_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 8; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(probe_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Stream probe"); break;
	}
}

MCONFIG_START(probe_config)
	MCONFIG_DEVICE_ADD("src", probe_get_info, 0)
	MCONFIG_DEVICE_CONFIG(src_probe)
	MCONFIG_DEVICE_ADD("rdr", probe_get_info, 0)
	MCONFIG_DEVICE_CONFIG(rdr_probe)
MCONFIG_END

attotime at(double seconds)
{
	const double whole = std::floor(seconds);
	return attotime_make(seconds_t(whole), attoseconds_t(std::llround((seconds - whole) * 1e6)) * 1000000000000LL);
}

// A pseudo-random pattern in -1000..1000; silence before the first sample.
int noise(int64_t k)
{
	return int((k * 7919) % 2001) - 1000;
}

class streams_fixture : public ::testing::Test
{
protected:
	std::unique_ptr<test_machine> tm;

	void SetUp() override
	{
		src_probe = stream_probe{ 48000, 0, 1, 0, noise, nullptr, 0, 0, {} };
		rdr_probe = stream_probe{ 48000, 1, 1, 0, nullptr, nullptr, 0, 0, {} };
	}

	// The sound steps bring a global update every 1/50 s.
	void boot()
	{
		tm.reset();
		for (stream_probe *probe : { &src_probe, &rdr_probe })
		{
			probe->generated = 0;
			probe->calls = 0;
			probe->seen.clear();
		}
		tm = std::make_unique<test_machine>(probe_config);
		tm->start_with_sound();
	}
	void connect(float gain = 1.0f)
	{
		stream_set_input(rdr_probe.stream, 0, src_probe.stream, 0, gain);
	}
	running_machine *machine() const { return *tm; }
};

// The reader's sample j covers [j P - L, (j + 1) P - L) of source time, with
// L the input's latency; the model averages the source samples over that
// span by their overlap.
double model_sample(int64_t j, int source_rate, int reader_rate, const std::function<int(int64_t)> &pattern)
{
	const long double ps = (long double)(ATTOSECONDS_PER_SECOND / source_rate);
	const long double pr = (long double)(ATTOSECONDS_PER_SECOND / reader_rate);
	long double latency = 0;
	if (source_rate != reader_rate)
		latency = std::max(ps, pr) + (source_rate < reader_rate ? ps : 0);
	const long double start = j * pr - latency;
	const long double end = start + pr;
	long double sum = 0;
	for (int64_t k = int64_t(std::floor(start / ps)); k * ps < end; k++)
	{
		const long double overlap = std::min(end, (k + 1) * ps) - std::max(start, k * ps);
		sum += overlap * (k < 0 ? 0 : pattern(k));
	}
	return double(sum / pr);
}

TEST_F(streams_fixture, ResamplingFollowsTheOverlapOfSourceSamples)
{
	// clang-format off
	const struct { int source, reader; double tolerance; const char *what; } cases[] = {
		{ 48000, 48000, 0, "equal rates: a plain copy" },
		{ 16000, 48000, 2, "a third: held, blended at boundaries" },
		{ 20000, 48000, 2, "upsampling at other phases" },
		{ 44100, 48000, 2, "slightly slower source" },
		{ 48000, 16000, 4, "three to one: averaged" },
		{ 96000, 44100, 6, "downsampling at other phases" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		src_probe.rate = c.source;
		rdr_probe.rate = c.reader;
		boot();
		connect();
		tm->run_until(at(0.1));
		stream_update(rdr_probe.stream);
		ASSERT_EQ(rdr_probe.seen.size(), size_t(c.reader / 10));
		for (size_t j = 0; j < rdr_probe.seen.size() && !::testing::Test::HasFailure(); j++)
			EXPECT_NEAR(rdr_probe.seen[j], model_sample(int64_t(j), c.source, c.reader, noise), c.tolerance)
				<< "sample " << j;
	}
}

// The combined gain is (output gain x input gain) >> 8, each truncated from
// the float to 8 fractional bits; an input without a source reads silence.
TEST_F(streams_fixture, GainsAreTruncatedAndMultiplied)
{
	src_probe.pattern = [](int64_t) { return 1000; };
	// clang-format off
	const struct { float output, input; int stored_output, stored_input; } cases[] = {
		{ 1.0f, 1.0f, 256, 256 }, { 1.0f, 0.5f, 256, 128 }, { 1.0f, 0.999f, 256, 255 }, { 0.5f, 0.5f, 128, 128 },
		{ 2.0f, 0.25f, 512, 64 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.output) + " x " + std::to_string(c.input));
		boot();
		connect(c.input);
		stream_set_output_gain(src_probe.stream, 0, c.output);
		tm->run_until(at(0.01));
		stream_update(rdr_probe.stream);
		const int gain = (c.stored_output * c.stored_input) >> 8;
		ASSERT_FALSE(rdr_probe.seen.empty());
		for (int value : rdr_probe.seen)
			ASSERT_EQ(value, (1000 * gain) >> 8);
	}

	boot();   // not connected
	tm->run_until(at(0.01));
	stream_update(rdr_probe.stream);
	EXPECT_EQ(rdr_probe.seen, std::vector<int>(480, 0));
}

TEST_F(streams_fixture, AnUpdateAtTheSameTimeGeneratesNothing)
{
	boot();
	connect();
	tm->run_until(at(0.013));
	stream_update(rdr_probe.stream);
	const int calls = rdr_probe.calls;
	const int64_t generated = src_probe.generated;
	stream_update(rdr_probe.stream);
	stream_update(src_probe.stream);
	EXPECT_EQ(rdr_probe.calls, calls);
	EXPECT_EQ(src_probe.generated, generated);
	EXPECT_EQ(generated, 624);
}

// Positions count from the second of the last global update: across a
// boundary they run one sample_rate on until the global step rebases them,
// and the count of samples is what the elapsed time holds.
TEST_F(streams_fixture, SecondBoundariesKeepTheSampleCount)
{
	src_probe.rate = 44100;
	boot();
	const attoseconds_t period = ATTOSECONDS_PER_SECOND / 44100;
	for (double t : { 0.5, 0.99, 1.0, 1.013, 1.5, 2.001, 2.5, 3.0 })
	{
		SCOPED_TRACE(t);
		const attotime when = at(t);
		tm->run_until(when);
		stream_update(src_probe.stream);
		EXPECT_EQ(src_probe.generated, int64_t(when.seconds) * 44100 + when.attoseconds / period);
		const attotime current = stream_current_time(src_probe.stream);
		EXPECT_EQ(current.seconds, when.seconds);
		EXPECT_EQ(current.attoseconds, when.attoseconds / period * period);
	}
}

// A new rate is reported at once but used only from the next global update,
// which scales the positions to it.
TEST_F(streams_fixture, ARateChangeTakesEffectAtTheNextGlobalUpdate)
{
	boot();
	tm->run_until(at(0.51));
	stream_set_sample_rate(src_probe.stream, 24000);
	EXPECT_EQ(stream_current_sample_rate(src_probe.stream), 24000);
	EXPECT_EQ(stream_sample_period(src_probe.stream).attoseconds, ATTOSECONDS_PER_SECOND / 48000);

	tm->run_until(at(0.515));
	stream_update(src_probe.stream);
	EXPECT_EQ(src_probe.generated, 24720);   // still at 48 kHz

	tm->run_until(at(0.6));                  // the global update at 0.52 s switches
	stream_update(src_probe.stream);
	EXPECT_EQ(stream_sample_period(src_probe.stream).attoseconds, ATTOSECONDS_PER_SECOND / 24000);
	EXPECT_EQ(src_probe.generated, 24960 + (14400 - 12480));

	// the same rate, or none, leaves nothing pending
	stream_set_sample_rate(src_probe.stream, 24000);
	stream_set_sample_rate(src_probe.stream, 0);
	EXPECT_EQ(stream_current_sample_rate(src_probe.stream), 24000);
	EXPECT_NE(tm->log_text().find("sample rate 0 refused"), std::string::npos);
}

// clang-format off
const option_entry state_options[] = {
	{ "state_directory", ".", 0, "" },
	{ nullptr }
};
// clang-format on

// After a load the buffers hold silence: a reader that lags its source reads
// zeros until the source has generated again.
TEST_F(streams_fixture, AfterAStateLoadTheOutputsAreSilent)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", scratch.path());
	src_probe.rate = 16000;
	src_probe.pattern = [](int64_t) { return 1000; };
	boot();
	connect();
	tm->reset();
	tm->run_until(at(0.505));
	file_error err;
	ASSERT_EQ(state_save_file(*tm, "state_directory", "s.sta", &err), STATERR_NONE);

	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "s.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(*tm, file), STATERR_NONE);
	voxa_file_close(file);

	// positions went back to the last global update, at 0.5 s
	const attoseconds_t period = ATTOSECONDS_PER_SECOND / 48000;
	EXPECT_EQ(stream_current_time(rdr_probe.stream).attoseconds, ATTOSECONDS_PER_SECOND / 2 / period * period);
	rdr_probe.seen.clear();
	stream_update(rdr_probe.stream);
	ASSERT_EQ(rdr_probe.seen.size(), 240u);
	// latency: two source periods, six reader samples
	for (int j = 0; j < 6; j++)
		EXPECT_EQ(rdr_probe.seen[j], 0) << "sample " << j;
	for (size_t j = 7; j < rdr_probe.seen.size(); j++)
		EXPECT_EQ(rdr_probe.seen[j], 1000) << "sample " << j;
}

// A saved rate no buffer is sized for is refused: 0 divides by zero, a
// huge one asks for gigabytes, a slow one makes the reader reach back past
// its source's history. The streams go on without the silence of a load.
TEST_F(streams_fixture, OutOfRangeRatesAreRefusedAndTheStreamsGoOn)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", scratch.path());
	src_probe.rate = 16000;
	src_probe.pattern = [](int64_t) { return 1000; };
	boot();
	connect();
	tm->reset();
	tm->run_until(at(0.505));
	const std::string good = state_file_bytes(*tm, "good.sta");
	const char *line = "State not loaded: the src's sample rate (stream 0) is out of range";
	for (uint32_t bad : { 0u, 0xffffffffu, (uint32_t(1) << 26) + 1, 10u })
		expect_refused_load(*tm, state_patched_value(*tm, good, "stream/0/0/stream->sample_rate", bad), line);
	expect_refused_load(*tm, state_patched_value(*tm, good, "last_update.attoseconds", int64_t(-1)),
	                    "State not loaded: the sound streams' update time is out of range");
	rdr_probe.seen.clear();
	tm->run_until(at(0.525));
	ASSERT_FALSE(rdr_probe.seen.empty());
	for (size_t j = 0; j < rdr_probe.seen.size(); j++)
		ASSERT_EQ(rdr_probe.seen[j], 1000) << "sample " << j;

	// a rate the source can run at is taken
	ASSERT_EQ(state_load_bytes(*tm, "slow.sta", state_patched_value(*tm, good, "stream/0/0/stream->sample_rate", 8000u)),
	          STATERR_NONE);
	EXPECT_EQ(stream_current_sample_rate(src_probe.stream), 8000);
	rdr_probe.seen.clear();
	tm->run_until(at(0.545));
	EXPECT_FALSE(rdr_probe.seen.empty());
}

TEST_F(streams_fixture, BadRatesAndConnectionsAreFatal)
{
	src_probe.rate = 0;
	tm = std::make_unique<test_machine>(probe_config);
	expect_fatal([&] { tm->start_with_sound(); }, "Sound stream of device 'src' has a sample rate of 0");

	src_probe.rate = 48000;
	boot();
	expect_fatal([&] { stream_set_input(rdr_probe.stream, 1, src_probe.stream, 0, 1.0f); },
	             "Fatal error: stream_set_input attempted to configure non-existant input 1 (1 max)");
	expect_fatal([&] { stream_set_input(rdr_probe.stream, 0, src_probe.stream, 1, 1.0f); },
	             "Fatal error: stream_set_input attempted to use a non-existant output 1 (1 max)");
}

// A device's outputs are numbered across its streams in creation order.
TEST_F(streams_fixture, DeviceOutputsAreNumberedAcrossStreams)
{
	src_probe.outputs = 2;
	src_probe.second_outputs = 1;
	boot();
	running_device *src = tm->device("src");
	sound_stream *second = stream_nth_of_device(src, 1);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(stream_nth_of_device(src, 0), src_probe.stream);
	EXPECT_EQ(stream_nth_of_device(src, 2), nullptr);
	EXPECT_EQ(stream_device_output_count(src), 3);

	const struct { int number; sound_stream *stream; int output; } cases[] = {
		{ 0, src_probe.stream, 0 }, { 1, src_probe.stream, 1 }, { 2, second, 0 }, { 3, nullptr, 0 }, { -1, nullptr, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.number);
		sound_stream *stream = nullptr;
		int output = -1;
		EXPECT_EQ(stream_find_output_of_device(src, c.number, &stream, &output), c.stream != nullptr);
		if (c.stream != nullptr)
		{
			EXPECT_EQ(stream, c.stream);
			EXPECT_EQ(output, c.output);
		}
	}
	sound_stream *stream;
	int input;
	EXPECT_TRUE(stream_find_input_of_device(tm->device("rdr"), 0, &stream, &input));
	EXPECT_FALSE(stream_find_input_of_device(src, 0, &stream, &input));
}

} // namespace
