// trainer_elf.h - the ELF II's row of bench_trainer: the system running the
// tests' display program (tests/support/elf2prog.h, quickloaded, RUN on from
// its settings file) beside the bare CDP1802 at its clock on a loop of
// plain memory.
//
//   elf2  goal 50x: the 1.79 MHz CDP1802 with the CDP1861 taking a DMA-out
//         cycle for each of the 8 bytes of its 128 display lines, its
//         interrupt and EFx lines every frame
#pragma once

#include "barecdp1802.h"
#include "elf2prog.h"
#include "systembench.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace trainer_elf {

// clang-format off
MCONFIG_START(bare_elf2)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, barecdp1802::map)
MCONFIG_END
// clang-format on

// The display program's idle loop (a BR on itself), with an INC and a store
// beside it.
inline double bare_elf2_percent(int seconds)
{
	const uint8_t branch[4] = {
		0x30, 0x04,   // BR   0004
		0x30, 0x04,
	};
	return barecdp1802_percent(bare_elf2, branch, seconds);
}

} // namespace trainer_elf

// The row, its program and settings written under base.
inline void trainer_elf_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace trainer_elf;
	std::system(("mkdir -p '" + base + "/cfg'").c_str());
	std::ofstream(base + "/cfg/elf2.cfg") << elf2_run_config();
	bench_write_file(base + "/elf2.bin", elf2_display_program());
	rows.push_back({ "elf2", base, "elf2", "-quik elf2.bin -cfg_directory cfg", "bare CDP1802 at 1.79 MHz",
	                 bare_elf2_percent, 5000.0 });
}
