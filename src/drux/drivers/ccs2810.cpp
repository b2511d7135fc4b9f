// ccs2810.cpp - the CCS Model 2810 of California Computer Systems, a Z80
// single-board computer that starts its ROM at 0xF000 and talks through an
// INS8250 with no picture.
//
// Its files:
//   tests  tests/drux/drivers/test_prof80.cpp (with the other Z80 boards)
//   bench  bench/bench_prof80.cpp
#include "drux/machine/ins8250.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void ccs2810_machine_reset(running_machine *machine)
{
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + Z80_PC, 0xf000);
}

void ccs2810_video_start(running_machine *) {}
uint32_t ccs2810_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

const ins8250_interface ccs2810_ins8250_intf = { 1843200, nullptr, nullptr, nullptr, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ccs2810_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf7ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ccs2810_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x20, 0x27) AM_DEVREADWRITE("ins8250", ins8250_r, ins8250_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(ccs2810_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ccs2810_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ccs2810_io)
	MCONFIG_MACHINE_RESET(ccs2810_machine_reset)

	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_VIDEO_START(ccs2810_video_start)
	MCONFIG_VIDEO_UPDATE(ccs2810_video_update)

	MCONFIG_INS8250_ADD("ins8250", ccs2810_ins8250_intf)
MCONFIG_END

ROM_START(ccs2810)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ccs2810_u8.bin", 0xf000, 0x0800, CRC(0c3054ea))
ROM_END

extern const game_driver driver_ccs2810;
const game_driver driver_ccs2810 = { "src/drux/drivers/ccs2810.cpp", "0", "ccs2810", "CCS Model 2810", "1980",
	                                 "California Computer Systems", ccs2810_machine_config, nullptr, nullptr,
	                                 ROM_NAME(ccs2810), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
