// baretlcs900.h - the Neo Geo Pocket's baseline: the TLCS-900/H core alone
// at 6,144,000 Hz on RAM at 80h-FFFFh (its register area below) and a 64 KB
// image at FF0000h, running a loop through memory from its reset vector,
// timed over an emulated span.
#pragma once

#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace baretlcs900 {

inline uint8_t ram[0x10000];
inline uint8_t image[0x10000];

// The loop at FF0000h:
//   ld XSP,0x00006c00 / ld XHL,0x00004000 /
//   loop: inc 1,(XHL) / ld A,(XHL) / add W,A / djnz B,loop / jr T,loop
inline const uint8_t loop[] = { 0x47, 0x00, 0x6c, 0x00, 0x00, 0x43, 0x00, 0x40, 0x00, 0x00, 0x83, 0x61,
	                            0x83, 0x21, 0xc9, 0x80, 0xca, 0x1c, 0xf7, 0x68, 0xf5 };

} // namespace baretlcs900

// clang-format off
MCONFIG_START(baretlcs900_config)
	MCONFIG_CPU_ADD("maincpu", tlcs900h_get_info, 6144000)
MCONFIG_END
// clang-format on

// Emulated seconds per wall second, in percent, of the bare TLCS-900/H
// running the loop for the emulated seconds.
inline double baretlcs900_percent(int seconds)
{
	std::fill(std::begin(baretlcs900::image), std::end(baretlcs900::image), 0);
	std::copy(std::begin(baretlcs900::loop), std::end(baretlcs900::loop), baretlcs900::image);
	baretlcs900::image[0xff02] = 0xff;   // the reset vector: FF0000h
	test_machine machine(baretlcs900_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x000080, 0x00ffff, 0xffffff, 0, 1, 1, baretlcs900::ram + 0x80);
	memory_install_ram(space, 0xff0000, 0xffffff, 0xffffff, 0, 1, 1, baretlcs900::image);
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}
