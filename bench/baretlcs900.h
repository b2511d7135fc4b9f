// baretlcs900.h - the Neo Geo Pocket's baseline: the TLCS-900/H core alone
// at 6,144,000 Hz on 16 MB of RAM (its register area below 80h), running a
// program from its reset vector (a loop through memory unless given),
// timed over an emulated span.
#pragma once

#include "barez80.h"
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <vector>

namespace baretlcs900 {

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

// Emulated seconds per wall second, in percent, of the bare TLCS-900/H on a
// 16 MB memory image (all RAM; the register area covers its first 80h
// bytes), started from the image's reset vector, for the emulated seconds.
inline double baretlcs900_image_percent(std::vector<uint8_t> &memory, int seconds)
{
	memory.resize(0x1000000);
	test_machine machine(baretlcs900_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x000080, 0xffffff, 0xffffff, 0, 1, 1, memory.data() + 0x80);
	return bench_timed_percent(machine, seconds);
}

// The same for the loop at FF0000h.
inline double baretlcs900_percent(int seconds)
{
	static std::vector<uint8_t> memory;
	memory.assign(0x1000000, 0);
	std::copy(std::begin(baretlcs900::loop), std::end(baretlcs900::loop), memory.begin() + 0xff0000);
	memory[0xffff02] = 0xff;   // the reset vector: FF0000h
	return baretlcs900_image_percent(memory, seconds);
}
