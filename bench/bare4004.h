// bare4004.h - the bare 4004 of the benches: the CPU alone at a clock on
// 4 KB of ROM and a bank of RAM, running a loop that reads, increments and
// writes RAM characters, as the 4004 systems' programs do.
#pragma once

#include "barez80.h"
#include "emu/cpu/i4004/i4004.h"
#include "emu/mconfig.h"

#include <algorithm>

namespace bare4004 {

inline uint8_t rom[0x1000];

// clang-format off
ADDRESS_MAP_START(rom_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0xff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(config)
	MCONFIG_CPU_ADD("maincpu", i4004_get_info, 750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rom_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, ram_map)
MCONFIG_END
// clang-format on

} // namespace bare4004

// fim p0,00 / loop: src p0 / rdm / iac / wrm / isz r1,loop / jun loop, at
// the clock given.
inline double bare4004_percent(int seconds, uint32_t clock)
{
	test_machine machine(bare4004::config);
	machine.start();
	device_change_clock(machine.device("maincpu"), clock);
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	const uint8_t loop[] = { 0x20, 0x00, 0x21, 0xe9, 0xf2, 0xe0, 0x71, 0x02, 0x40, 0x02 };
	std::copy(loop, loop + sizeof(loop), bare4004::rom);
	memory_install_ram(space, 0x000, 0xfff, 0xfff, 0, 1, 1, bare4004::rom);
	return bench_timed_percent(machine, seconds);
}
