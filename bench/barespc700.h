// barespc700.h - the SNES sound systems' baseline: the SPC700 core alone at
// 1,024,000 Hz on 64 KB of plain RAM holding a bench's program at $0200,
// timed over an emulated span.
#pragma once

#include "barez80.h"
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <vector>

// clang-format off
MCONFIG_START(barespc700_config)
	MCONFIG_CPU_ADD("maincpu", spc700_get_info, 1024000)
MCONFIG_END
// clang-format on

// The bare SPC700 on the program at $0200 (the reset vector points there):
// emulated seconds per wall second over the emulated seconds, in percent.
inline double barespc700_percent(const std::vector<uint8_t> &program, int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	std::copy(program.begin(), program.begin() + std::min<size_t>(program.size(), 0xfc00), image.begin() + 0x200);
	image[0xfffe] = 0x00;
	image[0xffff] = 0x02;
	test_machine machine(barespc700_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, image.data());
	return bench_timed_percent(machine, seconds);
}
