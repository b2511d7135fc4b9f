// samcoupe.cpp - the SAM Coupe: a 6 MHz Z80 whose ASIC pages 256 or 512 KB
// of RAM, up to 4 MB of external RAM and a 32 KB ROM into four 16 KB banks,
// draws four display modes through a 16-entry colour look-up table, and
// scans the keyboard and mouse; with a WD1772 and two drives, an SAA1099,
// a speaker, tape, two printer ports and the optional SAMBUS clock.
//
// Its files: drivers/samcoupe.h (the ASIC state and the port list),
// machine/samcoupe.cpp, video/samcoupe.cpp, formats/coupedsk.*.
#include "drux/drivers/samcoupe.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/coupedsk.h"
#include "drux/formats/tzx_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/msm6242.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/saa1099.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// density constantly double; the CPU polls INTRQ and DRQ
const wd17xx_interface samcoupe_wd17xx_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            { "floppy0", "floppy1", nullptr, nullptr } };

// One record serves both drives, so a change here alters floppy0 and floppy1 together. The two
// tags given to MCONFIG_FLOPPY_DRIVE_ADD must stay the same as the strings in
// samcoupe_wd17xx_intf, because the controller finds its drives by those names; the other two
// drive places there are null. The five leading DEVCB_NULL entries mean that no drive line calls
// back into the machine. floppyoptions_coupe decides which disk images can be mounted, and the
// geometry is the double-sided, double-density, 80-track standard. The initialiser is positional,
// so entries cannot be reordered or left out in the middle.
const floppy_config samcoupe_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                           FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_coupe, 0 };

// The last entry is the state the tape deck starts in: stopped, but with the motor and speaker
// bits already set. The port list in samcoupe.h describes tape input and output but no motor
// control, so the motor bit has to be on from the beginning for a tape to run once play is chosen.
// Joining plain enumerators with | gives an integer, which C++ does not turn back into an
// enumeration by itself; hence the explicit cassette_state conversion. The accepted tape images
// come from the shared tzx_cassette_formats list, not from one made for this machine.
const cassette_config samcoupe_cassette_config = {
	tzx_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(samcoupe_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(samcoupe_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(samcoupe_port_r, samcoupe_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, item)        PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define FREE(mask)             PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(samcoupe)
	PORT_START("keyboard_row_fe")
	NKEY(0x01, "Shift", LSHIFT) KEY(0x02, Z) KEY(0x04, X) KEY(0x08, C) KEY(0x10, V)
	NKEY(0x20, "F1", 1_PAD) NKEY(0x40, "F2", 2_PAD) NKEY(0x80, "F3", 3_PAD)
	PORT_START("keyboard_row_fd")
	KEY(0x01, A) KEY(0x02, S) KEY(0x04, D) KEY(0x08, F) KEY(0x10, G)
	NKEY(0x20, "F4", 4_PAD) NKEY(0x40, "F5", 5_PAD) NKEY(0x80, "F6", 6_PAD)
	PORT_START("keyboard_row_fb")
	KEY(0x01, Q) KEY(0x02, W) KEY(0x04, E) KEY(0x08, R) KEY(0x10, T)
	NKEY(0x20, "F7", 7_PAD) NKEY(0x40, "F8", 8_PAD) NKEY(0x80, "F9", 9_PAD)
	PORT_START("keyboard_row_f7")
	KEY(0x01, 1) KEY(0x02, 2) KEY(0x04, 3) KEY(0x08, 4) KEY(0x10, 5)
	NKEY(0x20, "Esc", ESC) NKEY(0x40, "Tab", TAB) NKEY(0x80, "Caps", CAPSLOCK)
	PORT_START("keyboard_row_ef")
	KEY(0x01, 0) KEY(0x02, 9) KEY(0x04, 8) KEY(0x08, 7) KEY(0x10, 6)
	NKEY(0x20, "-", MINUS) NKEY(0x40, "+", EQUALS) NKEY(0x80, "DELETE", BACKSPACE)
	PORT_START("keyboard_row_df")
	KEY(0x01, P) KEY(0x02, O) KEY(0x04, I) KEY(0x08, U) KEY(0x10, Y)
	NKEY(0x20, "=", OPENBRACE) NKEY(0x40, "\"", CLOSEBRACE) NKEY(0x80, "F0", 0_PAD)
	PORT_START("keyboard_row_bf")
	NKEY(0x01, "Enter", ENTER) KEY(0x02, L) KEY(0x04, K) KEY(0x08, J) KEY(0x10, H)
	NKEY(0x20, ";", COLON) NKEY(0x40, ":", QUOTE) NKEY(0x80, "EDIT", RALT)
	PORT_START("keyboard_row_7f")
	NKEY(0x01, "Space", SPACE) NKEY(0x02, "SYMBOL", LCONTROL) KEY(0x04, M) KEY(0x08, N) KEY(0x10, B)
	NKEY(0x20, ",", COMMA) NKEY(0x40, ".", STOP) NKEY(0x80, "INV", SLASH)
	PORT_START("keyboard_row_ff")
	NKEY(0x01, "CTRL", LALT) NKEY(0x02, "Up", UP) NKEY(0x04, "Down", DOWN) NKEY(0x08, "Left", LEFT)
	NKEY(0x10, "Right", RIGHT) FREE(0xe0)

	PORT_START("mouse_buttons")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Mouse Button 1")
	PORT_BIT(0x02, 0x02, BUTTON3) PORT_NAME("Mouse Button 3")
	PORT_BIT(0x04, 0x04, BUTTON2) PORT_NAME("Mouse Button 2")
	FREE(0xf8)
	PORT_START("mouse_x")
	PORT_BIT(0xfff, 0x000, MOUSE_X) PORT_SENSITIVITY(50) PORT_KEYDELTA(0) PORT_REVERSE
	PORT_START("mouse_y")
	PORT_BIT(0xfff, 0x000, MOUSE_Y) PORT_SENSITIVITY(50) PORT_KEYDELTA(0)

	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Real Time Clock")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x01, "SAMBUS")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NKEY
#undef FREE

/* ----- machine configuration ----- */

MCONFIG_START(samcoupe_machine_config)
	MCONFIG_DRIVER_DATA(coupe_asic::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, samcoupe_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, samcoupe_io)
	MCONFIG_CPU_VBLANK_INT("screen", samcoupe_frame_interrupt)
	MCONFIG_MACHINE_START(samcoupe_start)
	MCONFIG_MACHINE_RESET(samcoupe_reset)

	// a 12 MHz pixel clock over 768 x 312
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(12000000.0 / (768 * 312))
	MCONFIG_SCREEN_VBLANK_TIME(2368 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(768, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 575, 0, 274)
	MCONFIG_PALETTE_LENGTH(128)
	MCONFIG_PALETTE_INIT(samcoupe_palette_init)
	MCONFIG_VIDEO_START(samcoupe_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_CENTRONICS_ADD("lpt1")
	MCONFIG_CENTRONICS_ADD("lpt2")
	MCONFIG_DEVICE_ADD("sambus_clock", MSM6242, 0)

	MCONFIG_WD17XX_ADD("wd1772", WD1772, samcoupe_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", samcoupe_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", samcoupe_floppy_config)
	MCONFIG_CASSETTE_ADD("cassette", samcoupe_cassette_config)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("saa1099", SOUND_SAA1099, 8000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_EXTRA_OPTIONS("256K,1280K,1536K,2304K,2560K,3328K,3584K,4352K,4608K")
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define SAM_BIOS(n, value, description, file) \
	ROM_SYSTEM_BIOS(n, value, description)    \
	ROMX_LOAD(file, 0x0000, 0x8000, "", ROM_BIOS(n + 1))

ROM_START(samcoupe)
	ROM_REGION(0x8000, "maincpu", 0)
	SAM_BIOS(0, "31", "v3.1", "samrom31.bin")
	SAM_BIOS(1, "30", "v3.0", "samrom30.bin")
	SAM_BIOS(2, "25", "v2.5", "samrom25.bin")
	SAM_BIOS(3, "24", "v2.4", "samrom24.bin")
	SAM_BIOS(4, "21", "v2.1", "samrom21.bin")
	SAM_BIOS(5, "20", "v2.0", "samrom20.bin")
	SAM_BIOS(6, "181", "v1.81", "samrom181.bin")
	SAM_BIOS(7, "18", "v1.8", "samrom18.bin")
	SAM_BIOS(8, "14", "v1.4", "samrom14.bin")
	SAM_BIOS(9, "13", "v1.3", "samrom13.bin")
	SAM_BIOS(10, "12", "v1.2", "samrom12.bin")
	SAM_BIOS(11, "10", "v1.0", "samrom10.bin")
	SAM_BIOS(12, "04", "v0.4", "samrom04.bin")
	SAM_BIOS(13, "01", "v0.1", "samrom01.bin")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_samcoupe;
// A const object at namespace scope is private to its source file in C++; the extern declaration
// just before gives this one external linkage, so that other files can refer to it by name. The
// "0" says the set has no parent. The null after the input ports means there is no per-driver init
// routine: set-up is done by samcoupe_start and samcoupe_reset, which the machine configuration
// names. The names inside INPUT_PORTS_NAME and ROM_NAME must match INPUT_PORTS_START and ROM_START
// above. In that ROM set, BIOS entry n loads under ROM_BIOS(n + 1), so entry 0, v3.1, uses
// ROM_BIOS(1). The final 0 sets no GAME_ flags.
const game_driver driver_samcoupe = { "src/drux/drivers/samcoupe.cpp", "0", "samcoupe", "SAM Coupe", "1989",
	                                  "Miles Gordon Technology plc", samcoupe_machine_config,
	                                  INPUT_PORTS_NAME(samcoupe), nullptr, ROM_NAME(samcoupe), nullptr, 0 };
