// geneve.cpp - the Geneve 9640 and the Genmod: a TMS9995 card of the
// TI-99 expansion box with a page mapper over 2 MB, a V9938, an SN76496, an
// MM58274C clock, a PC-style keyboard and a bus mouse (machine/geneve.cpp).
#include "drux/devices/flopdrv.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/devices/ti99_hd.h"
#include "drux/formats/ti99_dsk.h"
#include "drux/machine/geneve.h"
#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_dsk.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/mm58274c.h"
#include "emu/machine/tms9901.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/tms5220.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/v9938.h"

// Describes two machines that share one configuration and one set of input ports and differ in
// their ROM sets. The whole 64 KB program space goes through geneve_r and geneve_w, so banking or
// device decoding inside it is up to those two handlers. The CRU map counts reads by eight bits
// per address and writes by one, so reads from 0x0100 and writes from 0x0800 (0x0100 * 8) begin at
// the same CRU bit. Key ports form 32-bit pairs: "A" is bit 14 of KEY1, the upper half of the
// first pair, giving code 16 + 14 = 30.
#define GENEVE_SOURCE "src/drux/drivers/geneve.cpp"

// clang-format off
static ADDRESS_MAP_START(geneve_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(geneve_r, geneve_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(geneve_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x00ff) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0100, 0x01ff) AM_READ(geneve_peb_cru_r)
	AM_RANGE(0x0000, 0x07ff) AM_DEVWRITE("tms9901", tms9901_cru_w)
	AM_RANGE(0x0800, 0x0fff) AM_WRITE(geneve_peb_mode_cru_w)
ADDRESS_MAP_END

// Keys are active high; the key at bit j of (KEY2i, KEY2i+1) sends XT code 32i + j.
#define XK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define XNOKEY(mask) PORT_BIT(mask, 0, UNUSED)

INPUT_PORTS_START(geneve)
	PORT_START("BOOTROM")
	PORT_CONFNAME(0x01, 0x00, "Boot ROM")
		PORT_CONFSETTING(0x00, "Version 0.9")
		PORT_CONFSETTING(0x01, "Version 1.0")
	PORT_INCLUDE(ti99_box_settings)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_INCLUDE(ti99_hfdcdip)
	PORT_START("DRVSPD")
	PORT_CONFNAME(0x01, 0x01, "Floppy and HD speed") PORT_CONDITION("DISKCTRL", 0x07, COND_EQUALS, 0x03)
		PORT_CONFSETTING(0x00, "No delay")
		PORT_CONFSETTING(0x01, "Realistic")
	PORT_START("JOY")
	TI99_JOY_BITS(3, 1)
	TI99_JOY_BITS(11, 2)
	PORT_START("MOUSEX")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_START("MOUSEY")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_START("MOUSE0")
	PORT_BIT(0x04, 0x00, BUTTON1) PORT_NAME("mouse button 1") PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_NAME("mouse button 2") PORT_PLAYER(1)
	PORT_BIT(0x01, 0x00, BUTTON3) PORT_NAME("mouse button 3") PORT_PLAYER(1)
	PORT_START("KEY0")
	XNOKEY(0x0001) XK(0x0002, "Esc", ESC) XK(0x0004, "1", 1) XK(0x0008, "2", 2)
	XK(0x0010, "3", 3) XK(0x0020, "4", 4) XK(0x0040, "5", 5) XK(0x0080, "6", 6)
	XK(0x0100, "7", 7) XK(0x0200, "8", 8) XK(0x0400, "9", 9) XK(0x0800, "0", 0)
	XK(0x1000, "-", MINUS) XK(0x2000, "=", EQUALS) XK(0x4000, "Backspace", BACKSPACE) XK(0x8000, "Tab", TAB)
	PORT_START("KEY1")
	XK(0x0001, "Q", Q) XK(0x0002, "W", W) XK(0x0004, "E", E) XK(0x0008, "R", R)
	XK(0x0010, "T", T) XK(0x0020, "Y", Y) XK(0x0040, "U", U) XK(0x0080, "I", I)
	XK(0x0100, "O", O) XK(0x0200, "P", P) XK(0x0400, "[", OPENBRACE) XK(0x0800, "]", CLOSEBRACE)
	XK(0x1000, "Enter", ENTER) XK(0x2000, "L-Control", LCONTROL) XK(0x4000, "A", A) XK(0x8000, "S", S)
	PORT_START("KEY2")
	XK(0x0001, "D", D) XK(0x0002, "F", F) XK(0x0004, "G", G) XK(0x0008, "H", H)
	XK(0x0010, "J", J) XK(0x0020, "K", K) XK(0x0040, "L", L) XK(0x0080, ";", COLON)
	XK(0x0100, "'", QUOTE) XK(0x0200, "`", TILDE) XK(0x0400, "L-Shift", LSHIFT) XK(0x0800, "\\", BACKSLASH)
	XK(0x1000, "Z", Z) XK(0x2000, "X", X) XK(0x4000, "C", C) XK(0x8000, "V", V)
	PORT_START("KEY3")
	XK(0x0001, "B", B) XK(0x0002, "N", N) XK(0x0004, "M", M) XK(0x0008, ",", COMMA)
	XK(0x0010, ".", STOP) XK(0x0020, "/", SLASH) XK(0x0040, "R-Shift", RSHIFT) XK(0x0080, "KP *", ASTERISK)
	XK(0x0100, "Alt", LALT) XK(0x0200, "Space", SPACE) XK(0x0400, "Caps Lock", CAPSLOCK) XK(0x0800, "F1", F1)
	XK(0x1000, "F2", F2) XK(0x2000, "F3", F3) XK(0x4000, "F4", F4) XK(0x8000, "F5", F5)
	PORT_START("KEY4")
	XK(0x0001, "F6", F6) XK(0x0002, "F7", F7) XK(0x0004, "F8", F8) XK(0x0008, "F9", F9)
	XK(0x0010, "F10", F10) XK(0x0020, "Num Lock", NUMLOCK) XK(0x0040, "Scroll Lock", SCRLOCK) XK(0x0080, "KP 7", 7_PAD)
	XK(0x0100, "KP 8", 8_PAD) XK(0x0200, "KP 9", 9_PAD) XK(0x0400, "KP -", MINUS_PAD) XK(0x0800, "KP 4", 4_PAD)
	XK(0x1000, "KP 5", 5_PAD) XK(0x2000, "KP 6", 6_PAD) XK(0x4000, "KP +", PLUS_PAD) XK(0x8000, "KP 1", 1_PAD)
	PORT_START("KEY5")
	XK(0x0001, "KP 2", 2_PAD) XK(0x0002, "KP 3", 3_PAD) XK(0x0004, "KP 0", 0_PAD) XK(0x0008, "KP .", DEL_PAD)
	XNOKEY(0x0010) XNOKEY(0x0020) XNOKEY(0x0040) XK(0x0080, "F11", F11)
	XK(0x0100, "F12", F12) XNOKEY(0x0200) XNOKEY(0x0400) XNOKEY(0x0800)
	XNOKEY(0x1000) XNOKEY(0x2000) XNOKEY(0x4000) XNOKEY(0x8000)
	PORT_START("KEY6")
	XK(0x0001, "(101)KP Enter", ENTER_PAD) XK(0x0002, "(101)R-Control", RCONTROL) XK(0x0004, "(101)ALTGR", RALT) XK(0x0008, "(101)KP /", SLASH_PAD)
	XK(0x0010, "(101)Home", HOME) XK(0x0020, "(101)Cursor Up", UP) XK(0x0040, "(101)Page Up", PGUP) XK(0x0080, "(101)Cursor Left", LEFT)
	XK(0x0100, "(101)Cursor Right", RIGHT) XK(0x0200, "(101)End", END) XK(0x0400, "(101)Cursor Down", DOWN) XK(0x0800, "(101)Page Down", PGDN)
	XK(0x1000, "(101)Insert", INSERT) XK(0x2000, "(101)Delete", DEL) XK(0x4000, "(101)PrtScr (F13)", PRTSCR) XK(0x8000, "(101)Pause (F15)", PAUSE)
	PORT_START("KEY7")
	XNOKEY(0x0001) XNOKEY(0x0002) XNOKEY(0x0004) XNOKEY(0x0008)
	XNOKEY(0x0010) XNOKEY(0x0020) XNOKEY(0x0040) XNOKEY(0x0080)
	XNOKEY(0x0100) XNOKEY(0x0200) XNOKEY(0x0400) XNOKEY(0x0800)
	XNOKEY(0x1000) XNOKEY(0x2000) XNOKEY(0x4000) XNOKEY(0x8000)
INPUT_PORTS_END
// clang-format on

static const floppy_config geneve_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_DSDD40, floppy_options_ti99, 0 };

// Entry order matters: MCONFIG_DEVICE_CONFIG and MCONFIG_SOUND_ROUTE apply to the device added
// last, so each must stay behind its own ADD line. The interrupt callback runs 262 times a frame,
// which at 60 frames a second is 15,720 calls a second, one about every 63.6 microseconds;
// changing only the count or only the refresh rate shifts that timing. The visible area has
// inclusive bounds, so 0-543 by 0-479 covers the whole 544 by 480 bitmap. The vertical blank is
// 2500 microseconds, written in attoseconds. Both clock chips use one interface and are told apart
// by tag alone.
MCONFIG_START(geneve_60hz)
	MCONFIG_CPU_ADD("maincpu", tms9995_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, geneve_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, geneve_cru)
	MCONFIG_CPU_FRAME_INT(geneve_hblank_interrupt, 262)
	MCONFIG_MACHINE_START(geneve_machine_start)
	MCONFIG_MACHINE_RESET(geneve_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(544, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 543, 0, 479)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(v9938_palette_init)
	MCONFIG_VIDEO_START(geneve_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tmc0285", SOUND_TMC0285, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(geneve_tms9901_interface)
	MCONFIG_DEVICE_ADD("mm58274c", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(geneve_mm58274c_interface)
	MCONFIG_DEVICE_ADD("mm58274c_floppy", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(geneve_mm58274c_interface)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, ti99_wd17xx_interface)
	MCONFIG_DEVICE_ADD("smc92x4", SMC92X4, 0)
	MCONFIG_DEVICE_CONFIG(ti99_smc92x4_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", geneve_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", geneve_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", geneve_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", geneve_floppy_config)
	MCONFIG_TI99_MFMHD_ADD("mfmhd0")
	MCONFIG_TI99_MFMHD_ADD("mfmhd1")
	MCONFIG_TI99_MFMHD_ADD("mfmhd2")
	MCONFIG_INCLUDE(ti99_box_cards)
MCONFIG_END

// Not free; no hash known here.
#define GENEVE_COMMON_REGIONS \
	TI99_CARD_ROMS \
	ROM_REGION(0x8000, "tms5220", ROMREGION_ERASE00) \
	ROM_LOAD_OPTIONAL("spchrom.bin", 0x0000, 0x8000, "")

ROM_START(geneve)
	ROM_REGION(0x218000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("genbt100.bin", 0x0000, 0x4000, "")
	ROM_LOAD("genbt090.bin", 0x4000, 0x4000, "")
	GENEVE_COMMON_REGIONS
ROM_END

ROM_START(genmod)
	ROM_REGION(0x218000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("gnmbt100.bin", 0x0000, 0x4000, "")
	GENEVE_COMMON_REGIONS
ROM_END

static void geneve_init(running_machine *) {}

// A const object at file scope has internal linkage in C++, so this extern declaration must come
// before the definition. Without it the driver could not be named from another source file, and a
// driver table that refers to it would fail to link.
extern const game_driver driver_geneve;
// The initializer is positional, so the order of the fields must follow game_driver. The parent
// "0" marks a set without a parent. Its "maincpu" region is 0x218000 bytes, 2 MB plus 96 KB,
// zero-filled before loading; the two 16 KB boot images take 0x0000-0x3fff and 0x4000-0x7fff, so
// both are in memory whichever BOOTROM setting is chosen. The speech ROM is optional: without it
// the machine still starts and that region stays zero. geneve_init is empty, which leaves setup to
// the start and reset callbacks.
const game_driver driver_geneve = { GENEVE_SOURCE, "0", "geneve", "Geneve 9640", "1987", "Myarc", geneve_60hz,
	                                INPUT_PORTS_NAME(geneve), geneve_init, ROM_NAME(geneve), nullptr, 0 };
// Gives the second driver external linkage in the same way; the name must match the definition
// below.
extern const game_driver driver_genmod;
// Names geneve as its parent, which makes this set a clone of it. The machine configuration, input
// ports and init function are the same objects as above, so a change to geneve_60hz or to the
// ports alters both machines. Only the ROM set and the descriptive fields differ: this set loads a
// single 16 KB boot image at 0x0000, while card and speech ROMs come from GENEVE_COMMON_REGIONS,
// where an added ROM reaches both sets.
const game_driver driver_genmod = { GENEVE_SOURCE, "geneve", "genmod", "Geneve 9640 (with Genmod modification)", "1990",
	                                "Myarc", geneve_60hz, INPUT_PORTS_NAME(geneve), geneve_init, ROM_NAME(genmod),
	                                nullptr, 0 };
