// crt_tx0.h - the TX-0's row of the CRT benchmark: tx0_64kw headless on a
// display program of ours read in from a paper tape (tx0tape.h), plotting
// 64 points many times a frame after printing a line, against a bare TX-0
// loop (complement and a taken trn) on a test machine of the CPU alone for
// the same emulated time. Goal: 20 times real time; the CPU is slow
// (166,667 Hz), and the cost is the console's 117 lamps and 359 switches
// drawn every frame and the side bitmaps copied.
#pragma once

#include "systembench.h"
#include "testmachine.h"
#include "tx0tape.h"

#include "emu/cpu/tx0/tx0.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace crt_tx0 {

// clang-format off
ADDRESS_MAP_START(bare_tx0_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare_tx0)
	MCONFIG_CPU_ADD("maincpu", tx0_64kw_get_info, 166667)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_tx0_map)
MCONFIG_END
// clang-format on

inline double bare_tx0_percent(int seconds)
{
	using namespace tx0prog;
	test_machine machine(bare_tx0);
	machine.start();
	machine.reset();
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_write_dword_32be(space, 0100 << 2, opr(CLA | COM));
	memory_write_dword_32be(space, 0101 << 2, trn(0100));
	cpu_write_register(cpu, CPUINFO_REGISTER + TX0_PC, 0100);
	cpu_write_register(cpu, CPUINFO_REGISTER + TX0_RUN, 1);
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

} // namespace crt_tx0

// Writes the tape under base and adds the row.
inline void crt_tx0_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace tx0prog;
	std::vector<std::pair<int, int>> points;
	for (int i = 0; i < 64; i++)
		points.push_back({ 8 * i, (i * i * 7) % 511 });
	const std::vector<int> codes = { 040, 072, 076, 010, 070, 021 };   // "tx0 m."
	const std::string tape = read_in_tape(0100, display_program(0100, points, codes), 0100);
	bench_write_file(base + "/tx0.tap", std::vector<uint8_t>(tape.begin(), tape.end()));
	rows.push_back({ "tx0_64kw", base, "tx0_64kw", "-punchtape1 tx0.tap", "bare TX-0 loop on the CPU fixture",
	                 [](int s) { return crt_tx0::bare_tx0_percent(s); }, 2000.0 });
}
