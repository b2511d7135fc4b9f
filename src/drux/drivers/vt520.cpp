// vt520.cpp - the VT520: an 8032 running the last 64 KB of its 512 KB ROM
// through a bank, 256 KB of RAM and a blank screen (vt220.h).
#include "drux/drivers/vt220.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint8_t vt520_some_r(address_space *, offs_t)
{
	return 0x40;
}

// The ROM is read only: the bank's write side goes.
void machine_reset_vt520(running_machine *machine)
{
	memory_unmap_range(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), 0x0000, 0xffff, 0, 0, 0, 1, 0);
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x70000);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(vt520_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(vt520_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x7ffb, 0x7ffb) AM_READ(vt520_some_r)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(vt520_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8032_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vt520_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vt520_io)
	MCONFIG_MACHINE_RESET(machine_reset_vt520)
	DEC_BLANK_SCREEN(802, 480)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

ROM_START(vt520)
	ROM_REGION(0x80000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-010ed-00.e20", 0x0000, 0x80000, CRC(2502cc22))
ROM_END

extern const game_driver driver_vt520;
const game_driver driver_vt520 = { "src/drux/drivers/vt520.cpp", "0", "vt520", "VT520", "1994", "DEC",
	                               vt520_machine_config, nullptr, nullptr, ROM_NAME(vt520), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
