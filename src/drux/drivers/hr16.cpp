// hr16.cpp - the Alesis HR-16, HR-16B and SR-16 drum machines, begun: an
// 8031 with its program ROM and RAM, and a screen that stays black; the
// sample ROMs are loaded and not played.
//
// The HR-16's program ROM is wired with the low eight address lines in
// reverse order: the driver initialisation unscrambles "user1" into
// "maincpu".
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <algorithm>

namespace {

// Bits 0-7 of an address in reverse order, bits 8-15 kept.
uint32_t hr16_unscrambled(uint32_t n)
{
	uint8_t low = uint8_t(n);
	uint8_t reversed = 0;
	for (int i = 0; i < 8; i++)
		if (low & (1 << i))
			reversed |= uint8_t(0x80 >> i);
	return (n & 0xff00) | reversed;
}

void hr16_init(running_machine *machine)
{
	const uint8_t *src = memory_region_base(machine, "user1");
	uint8_t *dst = memory_region_base(machine, "maincpu");
	const uint32_t length = std::min<uint32_t>(0x8000, std::min(memory_region_size(machine, "user1"),
	                                                            memory_region_size(machine, "maincpu")));
	for (uint32_t n = 0; n < length; n++)
		dst[hr16_unscrambled(n)] = src[n];
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(hr16_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sr16_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(hr16_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8031_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, hr16_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

MCONFIG_START(sr16_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8031_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sr16_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(hr16)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v107", "1.07")
	ROMX_LOAD("2-19-0256-v107.u11", 0x0000, 0x8000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v109", "1.09")
	ROMX_LOAD("2-19-0256-v109.u11", 0x0000, 0x8000, "", ROM_BIOS(2))
	ROM_REGION(0x100000, "sounddata", ROMREGION_ERASEFF)
	ROM_LOAD("2-27-0003.u15", 0x00000, 0x80000, "")
	ROM_LOAD("2-27-0004.u16", 0x80000, 0x80000, "")
ROM_END

ROM_START(hr16b)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("2-19-0256-v200.u11", 0x0000, 0x8000, "")
	ROM_REGION(0x100000, "sounddata", ROMREGION_ERASEFF)
	ROM_LOAD("2-27-0007.u15", 0x00000, 0x80000, "")
	ROM_LOAD("2-27-0008.u16", 0x80000, 0x80000, "")
ROM_END

ROM_START(sr16)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("sr16_v1_04.bin", 0x0000, 0x10000, "")
	ROM_REGION(0x100000, "sounddata", ROMREGION_ERASEFF)
	ROM_LOAD("sr16.u5", 0x00000, 0x80000, "")
	ROM_LOAD("sr16.u6", 0x80000, 0x80000, "")
ROM_END

extern const game_driver driver_hr16;
const game_driver driver_hr16 = { "src/drux/drivers/hr16.cpp", "0", "hr16", "HR-16", "1987", "Alesis",
	                              hr16_machine_config, nullptr, hr16_init, ROM_NAME(hr16), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_hr16b;
const game_driver driver_hr16b = { "src/drux/drivers/hr16.cpp", "hr16", "hr16b", "HR-16B", "1989", "Alesis",
	                               hr16_machine_config, nullptr, hr16_init, ROM_NAME(hr16b), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_sr16;
const game_driver driver_sr16 = { "src/drux/drivers/hr16.cpp", "0", "sr16", "SR-16", "1990", "Alesis",
	                              sr16_machine_config, nullptr, nullptr, ROM_NAME(sr16), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
