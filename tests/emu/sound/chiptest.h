// chiptest.h - what the tests of the sample-playing chips share: a test
// system run without the sound core, so that the test takes every sample a
// chip makes and runs the global stream step itself; a save-run-load-run
// replay; the names of a chip's saved items; random register traffic.
#pragma once

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "soundtest.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline attotime at_us(int64_t us)
{
	return attotime_make(seconds_t(us / 1000000), attoseconds_t(us % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

// Samples by output, in the device's numbering across its streams.
typedef std::vector<std::vector<int>> chip_samples;

class chip_runner
{
public:
	// Runs prepare (which may allocate regions), starts the machine's state,
	// timers, streams, memory, scheduler and devices (the sound core stays
	// out; the palette and screens too, unless asked for) and resets it,
	// unless told to leave registration open.
	explicit chip_runner(const machine_config_token *config,
	                     const std::function<void(running_machine *)> &prepare = nullptr, bool reset = true,
	                     bool screens = false)
	    : tm(config)
	{
		if (prepare)
			prepare(tm);
		if (screens)
			tm.start_with_streams_and_screens();
		else
			tm.start_with_streams();
		stop = timer_alloc(tm, nullptr, nullptr, __FILE__, __LINE__, "chip_runner_stop");
		if (reset)
			tm.reset();
	}

	// Runs to the given time, in steps of at most 10 ms, and returns every
	// sample the device made since the last take.
	chip_samples run_to(running_device *device, attotime until)
	{
		chip_samples taken;
		for (;;)
		{
			const attotime step = attotime_min(until, attotime_add(tm.now(), at_us(10000)));
			tm.run_until(step, stop);
			append(taken, take(device));
			if (attotime_compare(step, until) >= 0)
				return taken;
		}
	}
	chip_samples run_for(running_device *device, int64_t us)
	{
		return run_to(device, attotime_add(tm.now(), at_us(us)));
	}
	// Runs for count periods of the device's first stream.
	chip_samples run_samples(running_device *device, int count)
	{
		const attotime period = stream_sample_period(stream_nth_of_device(device, 0));
		return run_to(device, attotime_add(tm.now(), attotime_multiply(period, uint32_t(count))));
	}

	// Every output's new samples; then the global stream step.
	chip_samples take(running_device *device)
	{
		chip_samples outputs;
		for (int n = 0; sound_stream *stream = stream_nth_of_device(device, n); n++)
			for (int o = 0; o < stream_output_count(stream); o++)
				outputs.push_back(new_samples(device, n, o));
		streams_update(tm);
		return outputs;
	}

	// Saves the state now, runs for us and takes the samples; then runs
	// disturb (which changes the chip), loads the state, runs for us again
	// and checks that the same samples come out. Returns the first run's.
	chip_samples expect_replay_after_load(scoped_options &opts, running_device *device, int64_t us,
	                                      const std::function<void()> &disturb)
	{
		temp_dir scratch;
		EXPECT_TRUE(scratch.ok());
		opts.set("state_directory", scratch.path());
		take(device);
		file_error err;
		EXPECT_EQ(state_save_file(tm, "state_directory", "chip.sta", &err), STATERR_NONE);
		const chip_samples first = run_for(device, us);
		disturb();
		take(device);

		voxa_file *file = nullptr;
		EXPECT_EQ(voxa_file_open("state_directory", "chip.sta", FOPEN_READ, &file), FILERR_NONE);
		if (file != nullptr)
		{
			EXPECT_EQ(state_read_file(tm, file), STATERR_NONE);
			voxa_file_close(file);
		}
		const chip_samples second = run_for(device, us);
		EXPECT_EQ(first, second);
		return first;
	}

	test_machine tm;
	emu_timer *stop = nullptr;

private:
	static void append(chip_samples &to, const chip_samples &from)
	{
		to.resize(std::max(to.size(), from.size()));
		for (size_t o = 0; o < from.size(); o++)
			to[o].insert(to[o].end(), from[o].begin(), from[o].end());
	}
};

// The base of a chip's test fixture: the options the sound devices read
// and the runner of the system under test.
struct chip_test : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	std::unique_ptr<chip_runner> run;

	void start(const machine_config_token *config, const std::function<void(running_machine *)> &prepare = nullptr,
	           bool screens = false)
	{
		run = std::make_unique<chip_runner>(config, prepare, true, screens);
	}
	running_device *device(const char *tag) const { return run->tm.device(tag); }
};

// reg(port, r, v) through a chip's handler w: the address of port n at
// offset 2n, its data at 2n + 1.
template<class Write>
auto register_writer(running_device *device, Write w)
{
	return [device, w](int port, int r, int v) {
		w(device, offs_t(2 * port), uint8_t(r));
		w(device, offs_t(2 * port + 1), uint8_t(v));
	};
}

// A chip makes the same samples whether they are taken in long pieces or in
// pieces of one or two samples: traffic(device, step) writes the registers
// of each of steps steps, 5 ms apart, and the samples of each step are taken
// at its end, or every 17 us. Returns the largest magnitude heard, so that a
// test can see that its traffic sounds.
inline int expect_same_samples_in_any_pieces(const machine_config_token *config, const char *tag,
                                             const std::function<void(running_device *, int)> &traffic, int steps,
                                             const std::function<void(running_machine *)> &prepare = nullptr)
{
	auto render = [&](bool short_pieces) {
		chip_runner run(config, prepare);
		running_device *device = run.tm.device(tag);
		run.take(device);
		chip_samples heard;
		auto add = [&](const chip_samples &taken) {
			heard.resize(std::max(heard.size(), taken.size()));
			for (size_t o = 0; o < taken.size(); o++)
				heard[o].insert(heard[o].end(), taken[o].begin(), taken[o].end());
		};
		for (int step = 0; step < steps; step++)
		{
			traffic(device, step);
			const attotime until = at_us(5000 * int64_t(step + 1));
			if (!short_pieces)
				add(run.run_to(device, until));
			else
				while (attotime_compare(run.tm.now(), until) < 0)
					add(run.run_to(device, attotime_min(until, attotime_add(run.tm.now(), at_us(17)))));
		}
		return heard;
	};
	const chip_samples long_pieces = render(false);
	EXPECT_EQ(long_pieces, render(true));
	int peak = 0;
	for (const std::vector<int> &output : long_pieces)
		for (int v : output)
			peak = std::max(peak, std::abs(v));
	return peak;
}

// How many times part stands in text.
inline size_t occurrences(const std::string &text, const std::string &part)
{
	size_t n = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		n++;
	return n;
}

// The rises of a signal through 0 (from <= 0 to > 0).
inline int rising_edges(const std::vector<int> &heard)
{
	int edges = 0;
	for (size_t i = 1; i < heard.size(); i++)
		edges += heard[i] > 0 && heard[i - 1] <= 0;
	return edges;
}

// The text of the fatal error that ends the start of config, or
// "(started)".
inline std::string chip_start_failure(const machine_config_token *config)
{
	scoped_options opts{ sound_test_options };
	try
	{
		chip_runner runner(config);
	}
	catch (const emu_fatalerror &e)
	{
		return e.text();
	}
	return "(started)";
}

// The names of the save-state entries whose keys start with prefix
// ("module/tag/"), without the prefix.
inline std::vector<std::string> state_names(running_machine *machine, const std::string &prefix)
{
	std::vector<std::string> names;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, nullptr, nullptr, nullptr); i++)
		if (std::string(key).rfind(prefix, 0) == 0)
			names.push_back(std::string(key).substr(prefix.size()));
	return names;
}

// A string answer of a chip's get-info routine.
inline std::string chip_info(device_get_info_func info, uint32_t state)
{
	char text[DEVICE_INFO_STRING_SIZE] = "";
	deviceinfo answer;
	answer.s = text;
	info(nullptr, state, &answer);
	return text;
}

// The get-info strings of a chip.
inline void expect_chip_identity(device_get_info_func info, const char *name, const char *family,
                                 const char *version, const char *source)
{
	EXPECT_EQ(chip_info(info, DEVICE_INFO_NAME), name);
	EXPECT_EQ(chip_info(info, DEVICE_INFO_FAMILY), family);
	EXPECT_EQ(chip_info(info, DEVICE_INFO_VERSION), version);
	EXPECT_EQ(chip_info(info, DEVICE_INFO_SOURCE_FILE), source);
}

// A small deterministic generator for random register traffic.
struct test_random
{
	uint32_t state;
	explicit test_random(uint32_t seed) : state(seed) {}
	uint32_t next()
	{
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		return state;
	}
	uint8_t byte() { return uint8_t(next() >> 8); }
	uint32_t below(uint32_t n) { return next() % n; }
};
