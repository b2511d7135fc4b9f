// basic52.cpp - the Intel MCS BASIC-52 and BASIC-31 boards: an 8052 (or
// 8031) with its interpreter ROM, external RAM, an 8255 that nothing is
// connected to, and the generic terminal, whose keys go nowhere.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8255a.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <cstddef>

namespace {

// The body is empty, so a key sent by the terminal is dropped here and nothing reaches the CPU.
// The three parameters stay unnamed because none is used, but the signature has to remain the one
// DEVCB_HANDLER binds.
void basic52_keyboard_put(running_device *, uint32_t, uint8_t) {}

// Both boards use this one terminal set-up, since basic31_machine_config includes
// basic52_machine_config.
const terminal_interface basic52_terminal_intf = { DEVCB_HANDLER(basic52_keyboard_put) };
// An 8255 has three ports, each with a read and a write side, hence six null callbacks. The CPU
// still reaches the chip's registers, at 0xa000-0xa003 of the external data space.
const i8255a_interface basic52_ppi = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(basic52_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x9fff) AM_ROM
ADDRESS_MAP_END

// external data (MOVX)
static ADDRESS_MAP_START(basic52_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x9fff) AM_ROM AM_REGION("maincpu", 0x8000)
	AM_RANGE(0xa000, 0xa003) AM_DEVREADWRITE("ppi8255", i8255a_r, i8255a_w)
ADDRESS_MAP_END

INPUT_PORTS_START(basic52)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(basic52_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8052_get_info, 11059200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, basic52_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, basic52_io)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, basic52_terminal_intf)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(basic52_ppi)
MCONFIG_END

MCONFIG_START(basic31_machine_config)
	MCONFIG_INCLUDE(basic52_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(i8031_get_info))
MCONFIG_END

ROM_START(basic52)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v11", "v 1.1")
	ROMX_LOAD("mcs-51-11.bin", 0x0000, 0x2000, CRC(4157b22b), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v11b", "v 1.1b")
	ROMX_LOAD("mcs-51-11b.bin", 0x0000, 0x2000, CRC(a60383cc), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v131", "v 1.3.1")
	ROMX_LOAD("mcs-51-131.bin", 0x0000, 0x2000, CRC(6a493162), ROM_BIOS(3))
ROM_END

ROM_START(basic31)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v12", "v 1.2")
	ROMX_LOAD("mcs-51-12.bin", 0x0000, 0x2000, CRC(ee667c7c), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v12a", "v 1.2a")
	ROMX_LOAD("mcs-51-12a.bin", 0x0000, 0x2000, CRC(225bb2f0), ROM_BIOS(2))
ROM_END

extern const game_driver driver_basic52;
// Parent "0" marks a set without a parent. The fields are positional, so the null pointers hold
// the places of hooks this board does without.
const game_driver driver_basic52 = { "src/drux/drivers/basic52.cpp", "0", "basic52", "MCS BASIC 52", "1985", "Intel",
	                                 basic52_machine_config, INPUT_PORTS_NAME(basic52), nullptr, ROM_NAME(basic52),
	                                 nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
// A const object at namespace scope has internal linkage in C++. Declaring it extern first gives
// the definition external linkage, so other source files can refer to the record.
extern const game_driver driver_basic31;
// The parent string has to match the short name in the basic52 record. Input ports are shared with
// that set, while the ROMs are separate and the configuration differs only in swapping the CPU
// core to the 8031.
const game_driver driver_basic31 = { "src/drux/drivers/basic52.cpp", "basic52", "basic31", "MCS BASIC 31", "1985",
	                                 "Intel", basic31_machine_config, INPUT_PORTS_NAME(basic52), nullptr,
	                                 ROM_NAME(basic31), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
