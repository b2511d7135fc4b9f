// sun1.cpp - the Sun-1 workstation, begun: a 68000 with 2 MB of RAM, its
// 16 KB boot ROM and the data register of the first serial channel, whose
// characters (the high byte of a word) go to the generic terminal. Reset
// copies the ROM to RAM 0 for the vectors. Typed keys go nowhere; the
// diagnostic, graphics and CPU-board PROMs are loaded but never read.
//
//   000000-1FFFFF RAM, 200000-203FFF ROM, 600000-600007 serial (reads FFFF)
//
// Its files:
//   tests  tests/drux/drivers/test_sun1.cpp
#include "drux/machine/bootcopy.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

const uint32_t SUN1_RAM_SIZE = 0x200000;

uint16_t *sun1_ram;

uint16_t sun1_upd7201_r(address_space *, offs_t, uint16_t) { return 0xffff; }

// Channel A's data register is the first word; the others are ignored.
void sun1_upd7201_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (offset == 0)
		terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, uint8_t(data >> 8));
}

void sun1_terminal_keyboard_w(running_device *, uint32_t, uint8_t) {}

void sun1_machine_reset(running_machine *machine)
{
	boot_copy_region(machine, sun1_ram, SUN1_RAM_SIZE, "user1", 0x4000);
	device_call_reset(machine->firstcpu);
}

const terminal_interface sun1_terminal_intf = { DEVCB_HANDLER(sun1_terminal_keyboard_w) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(sun1_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x1fffff) AM_RAM AM_BASE(&sun1_ram)
	AM_RANGE(0x200000, 0x203fff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x600000, 0x600007) AM_READWRITE(sun1_upd7201_r, sun1_upd7201_w)
ADDRESS_MAP_END

INPUT_PORTS_START(sun1)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(sun1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sun1_mem)
	MCONFIG_MACHINE_RESET(sun1_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, sun1_terminal_intf)
MCONFIG_END

ROM_START(sun1)
	ROM_REGION16_BE(0x4000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("v10.8.bin", 0x0001, 0x2000, "c:3528a0f8#s:be437dd93d1a44eccffa6f5e05935119482beab0#")
	ROM_LOAD16_BYTE("v10.0.bin", 0x0000, 0x2000, "c:1ad4c52a#s:4bc1a19e8f202378d5d7baa8b95319275c040a6d#")

	ROM_REGION16_BE(0x4000, "diag", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("8mhzdiag.8.bin", 0x0001, 0x2000, "c:808a549e#s:d2aba014a5507c1538f2c1a73e1d2524f28034f4#")
	ROM_LOAD16_BYTE("8mhzdiag.0.bin", 0x0000, 0x2000, "c:7a92d506#s:5df3800f7083293fc01bb6a7e7538ad425bbebfb#")

	ROM_REGION(0x10000, "gfx", ROMREGION_ERASEFF)
	ROM_LOAD("gfxu605.g4.bin", 0x0000, 0x0200, "c:274b7b3d#s:40d8be2cfcbd03512a05925991bb5030d5d4b5e9#")
	ROM_LOAD("gfxu308.g21.bin", 0x0200, 0x0200, "c:35a6eed8#s:25cb2dd8e5343cd7927c3045eb4cb96dc9935a37#")
	ROM_LOAD("gfxu108.g20.bin", 0x0400, 0x0200, "c:ecee335e#s:5f4d32dc918af15872cd6e700a04720caeb6c657#")
	ROM_LOAD("gfxu105.g0.bin", 0x0600, 0x0200, "c:8e1a24b3#s:dad2821c3a3137ad69e78b6fc29ab582e5d78646#")
	ROM_LOAD("gfxu104.g1.bin", 0x0800, 0x0200, "c:86f7a483#s:8eb3778f5497741cd4345e81ff1a903c9a63c8bb#")
	ROM_LOAD("gfxu307.g61.bin", 0x0a00, 0x0020, "c:b190f25d#s:80fbdc843f1eb68a2d3713499f04d99dab88ce83#")
	ROM_LOAD("gfxu107.g60.bin", 0x0a20, 0x0020, "c:425d3a98#s:9ae4ce3761c2f995d00bed8d752c55224d274062#")

	ROM_REGION(0x10000, "cpu", ROMREGION_ERASEFF)
	ROM_LOAD("cpuu503.p2.bin", 0x0000, 0x0200, "c:12d9a6be#s:fca99f9c5afc630ac67cbd4e5ba4e5242b826848#")
	ROM_LOAD("cpuu602.p1.bin", 0x0200, 0x0020, "c:ee1e5a14#s:0d3346cb3b647fa2475bd7b4fa36ea6ecfdaf805#")
	ROM_LOAD("cpuu502.p0.bin", 0x0220, 0x0020, "c:20eb1183#s:9b268792b28d858d6b6a1b6c4148af88a8d6b735#")
ROM_END

extern const game_driver driver_sun1;
const game_driver driver_sun1 = { "src/drux/drivers/sun1.cpp", "0", "sun1", "Sun-1", "1982", "Sun Microsystems",
	                              sun1_machine_config, INPUT_PORTS_NAME(sun1), nullptr, ROM_NAME(sun1), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
