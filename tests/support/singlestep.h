// singlestep.h - a runner for per-instruction JSON test suites.
//
// A suite is a JSON array of cases:
//
//   { "name": "00 0000",
//     "initial": { "pc": 256, "a": 18, ..., "ram": [[256, 0], ...] },
//     "final":   { "pc": 257, "a": 18, ..., "ram": [[256, 0], ...] },
//     "cycles":  [[256, 0, "r-m-"], ...] }
//
// Every key of "initial" and "final" but "ram" names a register; the core's
// adapter maps the names to its own. "cycles" has one entry a cycle; where
// its entries carry an address and a value, the bus accesses the adapter
// recorded are compared with those entries that have a value (reads and
// writes), in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct singlestep_access
{
	uint32_t address;
	uint32_t value;
	bool     write;
};

// What the runner needs of a core.
struct singlestep_cpu
{
	std::function<bool(const std::string &name, uint64_t value)> set_reg;   // false: no such register
	std::function<bool(const std::string &name, uint64_t &value)> get_reg;
	std::function<void(uint32_t address, uint8_t value)>          poke;
	std::function<uint8_t(uint32_t address)>                      peek;
	// Runs one instruction from the registers as set; returns its cycles.
	std::function<int()> step;
	// The accesses of the last step, where the adapter records them.
	std::function<std::vector<singlestep_access>()> accesses;
	// Keys the suite gives that this core does not keep ("q", "ei", ...).
	std::vector<std::string> ignored;
};

struct singlestep_report
{
	int                      cases = 0;
	int                      failed = 0;
	std::vector<std::string> failures;   // the first few, each "name: what differs"
	std::string              error;      // a file that cannot be read or parsed
};

// Runs every case of the JSON text; at most limit cases (0: all).
singlestep_report singlestep_run(const std::string &json, singlestep_cpu &cpu, size_t limit = 0);
// The same from a file.
singlestep_report singlestep_run_file(const std::string &path, singlestep_cpu &cpu, size_t limit = 0);
