// microdec.cpp - the Morrow Designs Micro Decision MD-2 and MD-3, begun: a
// Z80 with its boot ROM, RAM, a uPD765 with two drives and the generic
// terminal on a polled port pair.
//
//   0000-0FFF ROM    1000-FFFF RAM
//   I/O: FA uPD765 status, FB uPD765 data, FC terminal data, FD status
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/termlatch.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

// Describes two machines almost wholly by tables: the only running code is three handlers that
// pass terminal port accesses on to the shared latch routines. The CPU reaches that latch and the
// upd765 device through the I/O map, and the terminal device is added with term_latch_intf as its
// configuration. A machine reset runs term_latch_reset. Both drivers use the same machine
// configuration and input ports, so they differ in their ROM sets alone.
uint8_t microdec_terminal_r(address_space *space, offs_t offset) { return term_latch_data_r(space, offset); }
void microdec_terminal_w(address_space *space, offs_t offset, uint8_t data) { term_latch_data_w(space, offset, data); }
// Each terminal port is a range of one address, so the offset handed on is 0. The I/O map gives
// this port a read side only.
uint8_t microdec_terminal_status_r(address_space *space, offs_t offset) { return term_latch_status_r(space, offset); }

// No callback is connected, so a program learns how the controller is getting on by reading its
// status port. The tags must match the names the floppy drives are added under; the two nulls
// leave units 2 and 3 without a drive.
const upd765_interface microdec_fdc = { DEVCB_NULL, nullptr, nullptr, UPD765_RDY_PIN_CONNECTED,
	                                    { "floppy0", "floppy1", nullptr, nullptr } };

// Both drives are added with this one description, so a change of geometry or image formats alters
// floppy0 and floppy1 together.
const floppy_config microdec_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(microdec_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(microdec_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xfa, 0xfa) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0xfb, 0xfb) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xfc, 0xfc) AM_READWRITE(microdec_terminal_r, microdec_terminal_w)
	AM_RANGE(0xfd, 0xfd) AM_READ(microdec_terminal_status_r)
ADDRESS_MAP_END

INPUT_PORTS_START(microdec)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(microdec_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, microdec_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, microdec_io)
	MCONFIG_MACHINE_RESET(term_latch_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, term_latch_intf)
	MCONFIG_UPD765A_ADD("upd765", microdec_fdc)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", microdec_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", microdec_floppy)
MCONFIG_END

ROM_START(md2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v13", "v1.3")
	ROMX_LOAD("md2-13.bin", 0x0000, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v13a", "v1.3a")
	ROMX_LOAD("md2-13a.bin", 0x0000, 0x0800, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v13b", "v1.3b")
	ROMX_LOAD("md2-13b.bin", 0x0000, 0x1000, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "v20", "v2.0")
	ROMX_LOAD("md2-20.bin", 0x0000, 0x1000, "", ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "v23", "v2.3")
	ROMX_LOAD("md2-23.bin", 0x0000, 0x1000, "", ROM_BIOS(5))
ROM_END

ROM_START(md3)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v23a", "v2.3a")
	ROMX_LOAD("md3-23a.bin", 0x0000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v25", "v2.5")
	ROMX_LOAD("md3-25.bin", 0x0000, 0x1000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v31", "v3.1")
	ROMX_LOAD("md3-31.bin", 0x0000, 0x1000, "", ROM_BIOS(3))
ROM_END

extern const game_driver driver_md2;
// BIOS choices count from 0 in ROM_SYSTEM_BIOS but from 1 in ROM_BIOS, so choice 0 (v1.3) loads
// the file marked ROM_BIOS(1). Keep the two numbers one apart when adding a version. The first two
// files hold 0x0800 bytes, so with them the upper half of the ROM range keeps the region's 0xFF
// fill.
const game_driver driver_md2 = { "src/drux/drivers/microdec.cpp", "0", "md2", "Micro Decision MD-2", "1982",
	                             "Morrow Designs", microdec_machine_config, INPUT_PORTS_NAME(microdec), nullptr,
	                             ROM_NAME(md2), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_md3;
// Names md2 as its parent, where md2 has "0" for none. Its BIOS numbers start again from 0, as the
// numbering belongs to each ROM set.
const game_driver driver_md3 = { "src/drux/drivers/microdec.cpp", "md2", "md3", "Micro Decision MD-3", "1982",
	                             "Morrow Designs", microdec_machine_config, INPUT_PORTS_NAME(microdec), nullptr,
	                             ROM_NAME(md3), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
