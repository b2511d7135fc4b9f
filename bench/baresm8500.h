// baresm8500.h - the Game.com's baseline: the SM8500 core alone at
// 5,529,600 Hz on 64 KB of RAM, running a DBNZ loop at its reset address,
// timed over an emulated span.
#pragma once

#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <vector>

// clang-format off
MCONFIG_START(baresm8500_config)
	MCONFIG_CPU_ADD("maincpu", sm8500_get_info, 5529600)
MCONFIG_END
// clang-format on

// Emulated seconds per wall second, in percent, of the bare SM8500 running
//   1020: mov PS0,#80h / 1022: mov r0,#0 / 1024: dbnz r0,1024 / 1026: br T,1024
inline double baresm8500_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	const uint8_t loop[] = { 0x2e, 0x80, 0xc0, 0x00, 0x70, 0xfe, 0xd8, 0xfc };
	std::copy(loop, loop + sizeof(loop), image.begin() + 0x1020);
	test_machine machine(baresm8500_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, image.data());
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}
