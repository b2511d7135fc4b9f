// baresc61860.h - the pocket computers' baseline: the SC61860 core alone at
// 192 kHz on 64 KB of RAM, running a counting loop that stores through DP,
// timed over an emulated span.
#pragma once

#include "barez80.h"
#include "emu/cpu/sc61860/sc61860.h"

#include <algorithm>
#include <vector>

// clang-format off
MCONFIG_START(baresc61860_config)
	MCONFIG_CPU_ADD("maincpu", sc61860_get_info, 192000)
MCONFIG_END
// clang-format on

// Emulated seconds per wall second of the bare core, in percent:
//   0000 LIDP 2000 / loop: INCA / STD / JRM loop
inline double baresc61860_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	const uint8_t program[] = { 0x10, 0x20, 0x00, 0x42, 0x52, 0x2d, 0x03 };
	std::copy(program, program + sizeof(program), image.begin());
	test_machine machine(baresc61860_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, image.data());
	return bench_timed_percent(machine, seconds);
}
