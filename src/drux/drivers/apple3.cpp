// apple3.cpp - the Apple ///: input ports, machine configuration, ROM set
// and the system record. The banking, I/O page and VIA wiring are
// machine/apple3.cpp, the picture video/apple3.cpp; the keyboard encoder
// (machine/ay3600) and the palette are the Apple ][ family's.
#include "drux/drivers/apple3.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/druxram.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/applefdc.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/video.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(apple3_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READWRITE(apple3_00xx_r, apple3_00xx_w)
	AM_RANGE(0x0100, 0x01ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x0200, 0x1fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x2000, 0x9fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank5")
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define A3KEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__

// clang-format off
// The //e matrix with its characters; both shift keys are the natural
// keyboard's first shift, Control its second.
INPUT_PORTS_START(apple3)
	APPLE2E_KEY_ROWS(A3KEY)
	PORT_START("keyb_special")
	PORT_BIT(0x01, 0, UNUSED)
	A3KEY(0x02, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) A3KEY(0x04, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	A3KEY(0x08, "Control", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	PORT_BIT(0x70, 0, UNUSED)
	A3KEY(0x80, "RESET", F12)
INPUT_PORTS_END
// clang-format on

#undef A3KEY

/* ----- machine configuration ----- */

static const m6502_interface apple3_m6502_interface = { apple3_indexed_r, apple3_indexed_w, nullptr, nullptr };

static const floppy_config apple3_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_SSDD40, floppy_options_apple2, 0 };

MCONFIG_START(apple3_machine_config)
	MCONFIG_DRIVER_DATA(apple3_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apple3_map)
	MCONFIG_DEVICE_CONFIG(apple3_m6502_interface)
	MCONFIG_CPU_PERIODIC_INT(apple3_interrupt, 1000000000000000LL / 192)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_RESET(apple3_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(560, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 191)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(apple2_palette_init)
	MCONFIG_VIDEO_START(apple3_video_start)
	MCONFIG_VIDEO_UPDATE(apple3_video_update)

	MCONFIG_APPLEFDC_ADD("fdc", apple3_fdc_interface)
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", apple3_floppy_config, 1, 4)
	MCONFIG_FLOPPY_APPLE_ADD("floppy1", apple3_floppy_config, 1, 4)
	MCONFIG_FLOPPY_APPLE_ADD("floppy2", apple3_floppy_config, 1, 4)
	MCONFIG_FLOPPY_APPLE_ADD("floppy3", apple3_floppy_config, 1, 4)

	MCONFIG_ACIA6551_ADD("acia")

	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(apple3_via_0_intf)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 2000000)
	MCONFIG_DEVICE_CONFIG(apple3_via_1_intf)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of this dump is known here: the file loads with a warning.
// clang-format off
ROM_START(apple3)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("apple3.rom", 0x0000, 0x1000, NO_DUMP)
ROM_END
// clang-format on

/* ----- system driver ----- */

extern const game_driver driver_apple3;
const game_driver driver_apple3 = { "src/drux/drivers/apple3.cpp", "0", "apple3", "Apple ///", "1980",
	                                "Apple Computer", apple3_machine_config, INPUT_PORTS_NAME(apple3),
	                                apple3_driver_init, ROM_NAME(apple3), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
