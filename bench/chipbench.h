// chipbench.h - what the sound-chip benchmarks share: processor time of
// this thread, a fill pattern, one chip alone on a machine whose sound core
// pulls its stream 50 times per emulated second, and the plain baseline
// loop that adds as many voice samples from a table per 1/50 s.
#pragma once

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

inline double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Elapsed time, for chips that run work on threads of their own.
inline double wall_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline uint8_t pseudo_random_byte(uint32_t i)
{
	return uint8_t((i * 2654435761u) >> 24);
}

struct chip_case
{
	const char *                           name;
	const machine_config_token *           config;
	int                                    voices;
	std::function<void(running_machine *)> prepare;   // before the machine starts
	std::function<void(running_device *)>  play;      // every voice on
	int                                    stream;    // the device's stream whose rate and peak count
};

// Emulated seconds per processor second of the chip tagged "chip" (by
// clock, this thread's processor time unless told otherwise); its rate, and
// the peak of its first output over the last samples (proof that it plays).
inline double run_chip(const chip_case &c, const char *bench, int seconds, int *rate, int *peak,
                       double (*clock)() = thread_seconds)
{
	const game_driver driver = { bench, "0", "bench", "Benchmark", "2024", "Bench",
		                         c.config, nullptr, nullptr, nullptr, nullptr, 0 };
	test_machine harness(&driver);
	if (c.prepare)
		c.prepare(harness);
	harness.start_with_sound().reset();
	running_device *chip = harness.device("chip");
	c.play(chip);
	sound_stream *measured = stream_nth_of_device(chip, c.stream);
	*rate = stream_current_sample_rate(measured);
	const double start = clock();
	harness.run_until(attotime_make(seconds, 0));
	const double spent = clock() - start;
	harness.run_until(attotime_make(seconds, ATTOSECONDS_PER_SECOND / 100));
	int count = 0;
	const stream_sample_t *samples = stream_take_new_output(measured, 0, &count);
	*peak = 0;
	for (int i = 0; i < count; i++)
		*peak = std::max(*peak, std::abs(samples[i]));
	return seconds / spent;
}

// The plain loop: voices x rate samples per emulated second, added from a
// table into a buffer of 1/50 s.
inline double run_plain(int voices, int rate, int seconds, int64_t *checksum, double (*clock)() = thread_seconds)
{
	std::vector<int16_t> table(4096);
	for (size_t i = 0; i < table.size(); i++)
		table[i] = int16_t(pseudo_random_byte(uint32_t(i)) * 64 - 8192);
	const int per_update = rate / 50;
	std::vector<int32_t> buffer(static_cast<size_t>(per_update));
	int64_t sum = 0;
	uint32_t phase = 0;
	const double start = clock();
	for (int update = 0; update < seconds * 50; update++)
	{
		std::fill(buffer.begin(), buffer.end(), 0);
		for (int v = 0; v < voices; v++)
			for (int s = 0; s < per_update; s++)
				buffer[size_t(s)] += table[(phase + uint32_t(s) * uint32_t(v + 1)) & 4095];
		phase += 17;
		sum += buffer[size_t(update % per_update)];
	}
	*checksum += sum;
	return seconds / (clock() - start);
}

// Each case against the plain loop (same rate, same voices), best of 3
// alternating rounds, printed as a table with the ratio; 1 when a chip is
// below its goal.
inline int run_chip_table(const char *bench, const chip_case *cases, const double *goal, size_t count, int seconds)
{
	std::printf("  %-9s %8s %6s %7s %14s %14s %7s %6s\n", "chip", "rate", "voices", "peak", "chip emu s/s",
	            "plain emu s/s", "ratio", "goal");
	int64_t checksum = 0;
	int failed = 0;
	for (size_t i = 0; i < count; i++)
	{
		const chip_case &c = cases[i];
		double chip = 0, plain = 0;
		int rate = 0, peak = 0;
		for (int round = 0; round < 3; round++)
		{
			const double a = run_chip(c, bench, seconds, &rate, &peak);
			const double b = run_plain(c.voices, rate, seconds, &checksum);
			chip = std::max(chip, a);
			plain = std::max(plain, b);
		}
		std::printf("  %-9s %8d %6d %7d %14.1f %14.1f %7.2f %6.0f%s\n", c.name, rate, c.voices, peak, chip, plain,
		            plain / chip, goal[i], chip >= goal[i] ? "" : "  below the goal");
		if (chip < goal[i])
			failed = 1;
	}
	std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
	return failed;
}
