// mits680b.cpp - the MITS Altair 680b: a 6800 with 1 KB of RAM, a 256-byte
// monitor at 0xFF00 (with the vectors) and a 6551 ACIA. The terminal is
// present but not wired to the ACIA: typed characters are dropped and
// nothing is printed.
//
//   0000-03FF  RAM    F000-F003  ACIA    FF00-FFFF  monitor ROM
//
// Its files:
//   tests  tests/drux/drivers/test_altair.cpp
#include "drux/machine/6551acia.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void mits680b_kbd_put(running_device *, uint32_t, uint8_t) {}

const terminal_interface mits680b_terminal_intf = { DEVCB_HANDLER(mits680b_kbd_put) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(mits680b_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0xf000, 0xf003) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xff00, 0xffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(mits680b)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(mits680b_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mits680b_mem)

	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, mits680b_terminal_intf)
	MCONFIG_ACIA6551_ADD("acia")
MCONFIG_END

ROM_START(mits680b)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mits680b.bin", 0xff00, 0x0100, CRC(397e717f))
ROM_END

extern const game_driver driver_mits680b;
const game_driver driver_mits680b = { "src/drux/drivers/mits680b.cpp", "0", "mits680b", "Altair 680b", "1976", "MITS",
	                                  mits680b_machine_config, INPUT_PORTS_NAME(mits680b), nullptr, ROM_NAME(mits680b),
	                                  nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
