// membench.h - what the memory benchmarks share: a machine with an 8-bit and
// a 32-bit little-endian bus device (16 address bits each), started without
// any driver map, and the timing of their loops.
//
// Every figure is a time ratio against a baseline measured in the same run.
// The memory benchmarks take medians: every loop runs once per round, the
// rounds alternate the loops, and each loop reports the median of its
// rounds, so that a loop and its baseline see the same load and no lucky
// round decides the figure.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace membench {

template<int DataBits>
void bus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 16;
	else if (state == DEVICE_INFO_DATABUS_WIDTH_0)
		info->i = DataBits;
	else if (state == DEVICE_INFO_ADDRBUS_WIDTH_0)
		info->i = 16;
}

inline MCONFIG_START(bench_config)
	MCONFIG_DEVICE_ADD("maincpu", bus_get_info<8>, 1000)
	MCONFIG_DEVICE_ADD("cpu32", bus_get_info<32>, 1000)
MCONFIG_END

inline const game_driver bench_driver = { "bench/memory", "0", "bench", "Benchmark", "2024", "Bench",
                                          bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

// The machine, still initialising, with its memory system started.
inline running_machine *start_machine()
{
	running_machine *machine =
		resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &bench_driver);
	global_machine = machine;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	state_machine_init(machine);
	state_set_registration_allowed(machine, 1);
	memory_init(machine);
	return machine;
}

inline void stop_machine(running_machine *machine)
{
	memory_exit(machine);
	global_pool_free_object(machine);
	global_machine = nullptr;
}

// Seconds of the fastest of fifteen runs of each loop. The loops take turns,
// so that a baseline and what it is compared with see the same load; each
// run's result goes into sink so that no run can be left out.
inline std::vector<double> best_times(const std::vector<std::function<uint32_t()>> &loops, uint32_t &sink)
{
	std::vector<double> best(loops.size(), 1e30);
	for (int run = 0; run < 15; run++)
		for (size_t i = 0; i < loops.size(); i++)
		{
			const auto start = std::chrono::steady_clock::now();
			sink += loops[i]();
			const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
			if (elapsed.count() < best[i])
				best[i] = elapsed.count();
		}
	return best;
}

// Seconds of the median of seven rounds of each loop; a round runs every
// loop once, in turn. Each run's result goes into sink so that no run can
// be left out.
inline std::vector<double> median_times(const std::vector<std::function<uint32_t()>> &loops, uint32_t &sink)
{
	const int rounds = 7;
	std::vector<std::vector<double>> times(loops.size());
	for (int round = 0; round < rounds; round++)
		for (size_t i = 0; i < loops.size(); i++)
		{
			const auto start = std::chrono::steady_clock::now();
			sink += loops[i]();
			const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
			times[i].push_back(elapsed.count());
		}
	std::vector<double> median(loops.size());
	for (size_t i = 0; i < loops.size(); i++)
	{
		std::nth_element(times[i].begin(), times[i].begin() + rounds / 2, times[i].end());
		median[i] = times[i][rounds / 2];
	}
	return median;
}

// One line: the rate of a measured loop of count operations and its time
// against the baseline's.
inline void report(const char *what, uint32_t count, double seconds, double baseline)
{
	std::printf("%-44s %8.1f M/s  %5.2fx\n", what, count / seconds / 1e6, seconds / baseline);
}

} // namespace membench
