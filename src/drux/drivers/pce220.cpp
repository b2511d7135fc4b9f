// pce220.cpp - the Sharp PC-E220: a Z80 with eight 16 KB ROM pages
// ("user1") and 64 KB of RAM seen through four 16 KB windows. Only the
// banking is here: the display draws nothing and there are no inputs.
//
//   0x0000-0x3FFF bank1  ROM page 0 after reset (writes unmapped), RAM after OUT 1B
//   0x4000-0x7FFF bank2  RAM
//   0x8000-0xBFFF bank3  ROM page (OUT 19 bits 6-4), read only
//   0xC000-0xFFFF bank4  ROM page (OUT 19 bits 2-0), read only
//
// Before the first bank writes, bank2 shows RAM + 0x4000 and banks 3 and 4
// ROM page 0.
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

static uint8_t *pce220_rom(running_machine *machine) { return memory_region_base(machine, "user1"); }
static uint8_t *pce220_ram(running_machine *machine) { return druxram_get_ptr(machine_find_device(machine, "druxram")); }

static void pce220_rom_bank_w(address_space *space, offs_t, uint8_t data)
{
	uint8_t *rom = pce220_rom(space->machine);
	memory_set_bankptr(space->machine, "bank3", rom + ((data >> 4) & 7) * 0x4000);
	memory_set_bankptr(space->machine, "bank4", rom + (data & 7) * 0x4000);
}

// Bit 2 picks the RAM's upper 32 KB for 0x0000-0x7FFF; the ROM page leaves
// 0x0000 until the next reset.
static void pce220_ram_bank_w(address_space *space, offs_t, uint8_t data)
{
	address_space *program = device_get_space(machine_find_device(space->machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = pce220_ram(space->machine);
	const uint32_t high = (data & 0x04) ? 0x8000 : 0;
	memory_install_bank(program, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
	memory_set_bankptr(space->machine, "bank1", ram + high);
	memory_set_bankptr(space->machine, "bank2", ram + 0x4000 + high);
}

static void pce220_machine_reset(running_machine *machine)
{
	address_space *program = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_unmap_range(program, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
	memory_set_bankptr(machine, "bank1", pce220_rom(machine));
	memory_set_bankptr(machine, "bank2", pce220_ram(machine) + 0x4000);
	memory_set_bankptr(machine, "bank3", pce220_rom(machine));
	memory_set_bankptr(machine, "bank4", pce220_rom(machine));
}

static void pce220_video_start(running_machine *) {}
static uint32_t pce220_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

// clang-format off
static ADDRESS_MAP_START(pce220_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pce220_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x19, 0x19) AM_WRITE(pce220_rom_bank_w)
	AM_RANGE(0x1b, 0x1b) AM_WRITE(pce220_ram_bank_w)
ADDRESS_MAP_END
// clang-format on

INPUT_PORTS_START(pce220)
INPUT_PORTS_END

MCONFIG_START(pce220_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3072000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pce220_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pce220_io)
	MCONFIG_MACHINE_RESET(pce220_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(attoseconds_t(2500) * 1000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(144, 32)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 144 - 1, 0, 32 - 1)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(pce220_video_start)
	MCONFIG_VIDEO_UPDATE(pce220_video_update)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

// No checksum of these ROMs is known here.
ROM_START(pce220)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "user1", 0)
	ROM_SYSTEM_BIOS(0, "v1", "v 0.1")
	ROM_SYSTEM_BIOS(1, "v2", "v 0.2")
	ROM_LOAD("bank0.bin", 0x00000, 0x4000, "")
	ROM_LOAD("bank1.bin", 0x04000, 0x4000, "")
	ROM_LOAD("bank2.bin", 0x08000, 0x4000, "")
	ROM_LOAD("bank3.bin", 0x0c000, 0x4000, "")
	ROM_LOAD("bank4.bin", 0x10000, 0x4000, "")
	ROMX_LOAD("bank5_0.1.bin", 0x14000, 0x4000, "", ROM_BIOS(1))
	ROMX_LOAD("bank6_0.1.bin", 0x18000, 0x4000, "", ROM_BIOS(1))
	ROMX_LOAD("bank7_0.1.bin", 0x1c000, 0x4000, "", ROM_BIOS(1))
	ROMX_LOAD("bank5.bin", 0x14000, 0x4000, "", ROM_BIOS(2))
	ROMX_LOAD("bank6.bin", 0x18000, 0x4000, "", ROM_BIOS(2))
	ROMX_LOAD("bank7.bin", 0x1c000, 0x4000, "", ROM_BIOS(2))
ROM_END

extern const game_driver driver_pce220;
const game_driver driver_pce220 = { "src/drux/drivers/pce220.cpp", "0", "pce220", "PC-E220", "1991", "Sharp",
	                                pce220_machine_config, INPUT_PORTS_NAME(pce220), nullptr, ROM_NAME(pce220), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
