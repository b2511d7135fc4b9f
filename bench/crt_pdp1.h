// crt_pdp1.h - the PDP-1's row of the CRT benchmark: pdp1 headless on a
// display program of ours read in from a paper tape (pdp1tape.h), plotting
// 32 points round and round, against a bare PDP-1 loop (add and jmp) on a
// test machine of the CPU alone for the same emulated time. Goal: 20 times
// real time; the CPU is slow (1 MHz), and the cost is the panel's lamps and
// switches drawn every frame and the side bitmaps copied.
#pragma once

#include "pdp1tape.h"
#include "systembench.h"
#include "testmachine.h"

#include "emu/cpu/pdp1/pdp1.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <chrono>
#include <string>
#include <vector>

namespace crt_pdp1 {

// clang-format off
ADDRESS_MAP_START(bare_pdp1_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare_pdp1)
	MCONFIG_CPU_ADD("maincpu", pdp1_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_pdp1_map)
MCONFIG_END
// clang-format on

inline double bare_pdp1_percent(int seconds)
{
	using namespace pdp1prog;
	test_machine machine(bare_pdp1);
	machine.start();
	machine.reset();
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_write_dword_32be(space, 0100 << 2, op(040, 0200));
	memory_write_dword_32be(space, 0101 << 2, op(060, 0100));
	memory_write_dword_32be(space, 0200 << 2, 1);
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_PC, 0100);
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_RUN, 1);
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

} // namespace crt_pdp1

// Writes the tape under base and adds the row.
inline void crt_pdp1_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace pdp1prog;
	const std::string tape = rim_tape(display_program(32), 0110);
	bench_write_file(base + "/pdp1.rim", std::vector<uint8_t>(tape.begin(), tape.end()));
	rows.push_back({ "pdp1", base, "pdp1", "-reader pdp1.rim", "bare PDP-1 loop on the CPU fixture",
	                 [](int s) { return crt_pdp1::bare_pdp1_percent(s); }, 2000.0 });
}
