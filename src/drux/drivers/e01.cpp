// e01.cpp - the Acorn FileStore E01 and E01S network file servers: a 65C102
// with 64 KB of RAM that its ROM overlays for reading after reset, a WD2793
// on two floppy drives and a 6522 VIA. Reading FC08 switches the overlay
// off; writes always reach the RAM. The screen stays blank.
//
//   0000-FBFF  ROM or RAM (read), RAM (write)
//   FC08       read: RAM from now on   write: floppy control     (mirror C0)
//   FC0C-FC0F  WD2793                                            (mirror C0)
//   FC10-FC1F  VIA                                               (mirror C0)
//   FD00-FFFF  ROM or RAM (read), RAM (write)
//
// Its files:
//   tests  tests/drux/drivers/test_e01.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

struct e01_state
{
	DRIVER_STATE_ALLOC(e01_state)

	running_device *fdc;
	uint8_t         floppy_control;   // the last value written, bit 5 the master reset
};

e01_state *state_of(running_machine *machine) { return static_cast<e01_state *>(machine->driver_data); }

void overlay(running_machine *machine, int rom)
{
	memory_set_bank(machine, "bank1", rom);
	memory_set_bank(machine, "bank3", rom);
}

uint8_t ram_select_r(address_space *space, offs_t)
{
	overlay(space->machine, 0);
	return 0;
}

// Bit 0 clear selects drive 0, bit 1 clear drive 1 (drive 1 wins); bit 2
// the side, bit 4 the double-density input, bit 5 the master reset (low).
void floppy_w(address_space *space, offs_t, uint8_t data)
{
	e01_state *s = state_of(space->machine);
	if (!(data & 0x01))
		wd17xx_set_drive(s->fdc, 0);
	if (!(data & 0x02))
		wd17xx_set_drive(s->fdc, 1);
	wd17xx_set_side(s->fdc, (data >> 2) & 1);
	wd17xx_dden_w(s->fdc, (data >> 4) & 1);
	if ((data ^ s->floppy_control) & 0x20)
		wd17xx_mr_w(s->fdc, (data >> 5) & 1);
	s->floppy_control = data;
}

void e01_machine_start(running_machine *machine)
{
	e01_state *s = state_of(machine);
	s->fdc = machine_find_device(machine, "ic20");
	s->floppy_control = 0x20;
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	uint8_t *rom = memory_region_base(machine, "r65c102");
	memory_configure_bank(machine, "bank1", 0, 1, ram, 0);
	memory_configure_bank(machine, "bank1", 1, 1, rom, 0);
	memory_configure_bank(machine, "bank2", 0, 1, ram, 0);
	memory_configure_bank(machine, "bank3", 0, 1, ram + 0xfd00, 0);
	memory_configure_bank(machine, "bank3", 1, 1, rom + 0xfd00, 0);
	memory_configure_bank(machine, "bank4", 0, 1, ram + 0xfd00, 0);
	memory_set_bank(machine, "bank2", 0);
	memory_set_bank(machine, "bank4", 0);
	overlay(machine, 1);
}

void e01_machine_reset(running_machine *machine) { overlay(machine, 1); }

const via6522_interface e01_via_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const wd17xx_interface e01_wd17xx_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, { "floppy0", "floppy1", nullptr, nullptr } };

} // anonymous namespace

// ADFS L disks: 2 sides of 80 tracks of 16 sectors of 256 bytes (640 KB)
FLOPPY_OPTIONS_START(e01)
	FLOPPY_OPTION(e01_adl, "adl,img", "ADFS L disk image", basicdsk_identify_default, basicdsk_construct_default,
	              "H[2]T[80]S[16]L[256]F[0]")
FLOPPY_OPTIONS_END0

static const floppy_config e01_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                             FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_e01, 0 };

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(e01_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xfbff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0xfc08, 0xfc08) AM_MIRROR(0x00c0) AM_READWRITE(ram_select_r, floppy_w)
	AM_RANGE(0xfc0c, 0xfc0f) AM_MIRROR(0x00c0) AM_DEVREADWRITE("ic20", wd17xx_r, wd17xx_w)
	AM_RANGE(0xfc10, 0xfc1f) AM_MIRROR(0x00c0) AM_DEVREADWRITE("ic21", via_r, via_w)
	AM_RANGE(0xfd00, 0xffff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank4")
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(e01_machine_config)
	MCONFIG_DRIVER_DATA(e01_state::alloc)

	MCONFIG_CPU_ADD("r65c102", m65c02_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, e01_mem)
	MCONFIG_MACHINE_START(e01_machine_start)
	MCONFIG_MACHINE_RESET(e01_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_DEVICE_ADD("ic21", VIA6522, 100000)
	MCONFIG_DEVICE_CONFIG(e01_via_intf)
	MCONFIG_WD17XX_ADD("ic20", WD2793, e01_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", e01_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", e01_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(e01)
	ROM_REGION(0x10000, "r65c102", 0)
	ROM_SYSTEM_BIOS(0, "v131", "V 1.31")
	ROMX_LOAD("0254,205-04 e01 fs", 0x0000, 0x8000, "", ROM_BIOS(1))
	ROMX_LOAD("0254,205-03 e01 mos", 0x8000, 0x8000, "", ROM_BIOS(1))
ROM_END

ROM_START(e01s)
	ROM_REGION(0x10000, "r65c102", 0)
	ROM_SYSTEM_BIOS(0, "v140", "V 1.40")
	ROMX_LOAD("0282,008-02 e01s rom", 0x0000, 0x10000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v133", "V 1.33")
	ROMX_LOAD("0282,008-01 e01s rom", 0x0000, 0x10000, "", ROM_BIOS(2))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_e01;
const game_driver driver_e01 = { "src/drux/drivers/e01.cpp", "0", "e01", "FileStore E01", "1988", "Acorn",
	                             e01_machine_config, nullptr, nullptr, ROM_NAME(e01), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_e01s;
const game_driver driver_e01s = { "src/drux/drivers/e01.cpp", "e01", "e01s", "FileStore E01S", "1988", "Acorn",
	                              e01_machine_config, nullptr, nullptr, ROM_NAME(e01s), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
