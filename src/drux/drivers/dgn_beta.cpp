// dgn_beta.cpp - the Dragon Beta prototype: two 6809Es on one paged
// 64 KB map (machine/dgn_beta.cpp), three 6821 PIAs for the keyboard, task
// and map control, halts and drive select, a WD2797 with four drives, and a
// picture drawn by clocking the character-clock 6845 (video/dgn_beta.cpp).
//
// Its files:
//   tests  tests/drux/drivers/test_dgn_beta.cpp, tests/support/dgbrom.h
//   bench  bench/hobby_dgb.h
#include "drux/drivers/dgn_beta.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// Assembles the machine from data tables: one address map, the key matrix, the device list, the
// ROM set and the driver record that ties them together. Both CPUs use the same map, whose
// seventeen banks are given no memory here; dgnbeta_update_banks fills those windows from the
// current task's page entries, and CPU writes to FE00-FE0F reach dgn_beta_page_w. Tags join the
// tables, so a name such as "pia_0" or "gfx1" has to be spelled the same wherever it appears. The
// four drives share the one floppy setup below, a double-sided 80-track 5.25 inch type with its
// five callbacks left unconnected.
const floppy_config dgnbeta_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// Each of the 256 characters is 8 pixels wide and 10 high at one bit per pixel, one byte to a row
// with the leftmost pixel in the top bit. The row offsets and the final 16 * 8 are counted in
// bits, so a character takes 16 bytes although only the first 10 are decoded. Character 0x41, for
// example, starts at byte 0x410, draws from 0x410-0x419 and skips 0x41a-0x41f. The whole set spans
// 256 * 16 = 0x1000 bytes, which is the lower half of the 0x2000-byte "gfx1" region; the upper
// half is not decoded by this layout.
const gfx_layout dgnbeta_charlayout = {
	8, 10, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 }, 16 * 8, nullptr, nullptr
};
// Decoding starts at offset 0 of "gfx1" and at palette entry 0, with 8 colour codes. A one-bit
// layout uses two pens per code, so the codes cover 8 * 2 = 16 entries, exactly the length set by
// MCONFIG_PALETTE_LENGTH; code 3, for instance, draws with pens 6 and 7. Raising the code count or
// adding a bit plane therefore needs a longer palette as well. The list has no stored length: the
// entry with the null region ends it, so it must stay last when another set is added.
const gfx_decode_entry dgnbeta_gfxdecode[] = { { "gfx1", 0, &dgnbeta_charlayout, 0, 8, 0, 0 },
	                                           { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address map of both CPUs ----- */

// clang-format off
static ADDRESS_MAP_START(dgnbeta_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x4fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x5000, 0x5fff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0x6000, 0x6fff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0x7000, 0x7fff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank11")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank12")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank13")
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank14")
	AM_RANGE(0xe000, 0xefff) AM_READWRITE_BANK("bank15")
	AM_RANGE(0xf000, 0xfbff) AM_READWRITE_BANK("bank16")
	AM_RANGE(0xfc00, 0xfc1f) AM_NOP
	AM_RANGE(0xfc20, 0xfc23) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xfc24, 0xfc27) AM_DEVREADWRITE("pia_1", pia6821_r, pia6821_w)
	AM_RANGE(0xfc28, 0xfc7f) AM_NOP
	AM_RANGE(0xfc80, 0xfc81) AM_READWRITE(dgnbeta_6845_r, dgnbeta_6845_w)
	AM_RANGE(0xfc82, 0xfc9f) AM_NOP
	AM_RANGE(0xfca0, 0xfca3) AM_READNOP AM_WRITE(dgnbeta_colour_ram_w)
	AM_RANGE(0xfcc0, 0xfcc3) AM_DEVREADWRITE("pia_2", pia6821_r, pia6821_w)
	AM_RANGE(0xfcc4, 0xfcdf) AM_NOP
	AM_RANGE(0xfce0, 0xfce3) AM_READWRITE(dgnbeta_wd2797_r, dgnbeta_wd2797_w)
	AM_RANGE(0xfce4, 0xfdff) AM_NOP
	AM_RANGE(0xfe00, 0xfe0f) AM_READWRITE(dgn_beta_page_r, dgn_beta_page_w)
	AM_RANGE(0xfe10, 0xfeff) AM_NOP
	AM_RANGE(0xff00, 0xffff) AM_READWRITE_BANK("bank17")
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: ten rows of seven keys, active low ----- */

#define BKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(dgnbeta)
	PORT_START("KEY0")
	BKEY(0x01, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	BKEY(0x02, "ALT", LALT) PORT_CODE(KEYCODE(ITEM_ID_RALT))
	BKEY(0x04, "CLEAR", HOME) PORT_CHAR(12)
	BKEY(0x08, "8  (", 8) PORT_CHAR('8') PORT_CHAR('(')
	BKEY(0x10, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	BKEY(0x20, "CapsLock", CAPSLOCK)
	BKEY(0x40, "ESC", ESC) PORT_CHAR(27)
	PORT_START("KEY1")
	BKEY(0x01, "b", B) PORT_CHAR('b') BKEY(0x02, "j", J) PORT_CHAR('j') BKEY(0x04, "i", I) PORT_CHAR('i')
	BKEY(0x08, "9", 9) PORT_CHAR('9') BKEY(0x10, "u", U) PORT_CHAR('u') BKEY(0x20, "h", H) PORT_CHAR('h')
	BKEY(0x40, "7", 7) PORT_CHAR('7')
	PORT_START("KEY2")
	BKEY(0x01, "n", N) PORT_CHAR('n') BKEY(0x02, "k", K) PORT_CHAR('k') BKEY(0x04, "o", O) PORT_CHAR('o')
	BKEY(0x08, "0", 0) PORT_CHAR('0') BKEY(0x10, "y", Y) PORT_CHAR('y') BKEY(0x20, "g", G) PORT_CHAR('g')
	BKEY(0x40, "6", 6) PORT_CHAR('6')
	PORT_START("KEY3")
	BKEY(0x01, "m", M) PORT_CHAR('m') BKEY(0x02, "l", L) PORT_CHAR('l') BKEY(0x04, "p", P) PORT_CHAR('p')
	BKEY(0x08, "-", MINUS) PORT_CHAR('-') BKEY(0x10, "t", T) PORT_CHAR('t') BKEY(0x20, "f", F) PORT_CHAR('f')
	BKEY(0x40, "5", 5) PORT_CHAR('5')
	PORT_START("KEY4")
	BKEY(0x01, ",", COMMA) PORT_CHAR(',') BKEY(0x02, ";", QUOTE) PORT_CHAR(';')
	BKEY(0x04, "@", ASTERISK) PORT_CHAR('@') BKEY(0x08, "^", UP) PORT_CHAR('^')
	BKEY(0x10, "v", V) PORT_CHAR('v') BKEY(0x20, "d", D) PORT_CHAR('d') BKEY(0x40, "4", 4) PORT_CHAR('4')
	PORT_START("KEY5")
	BKEY(0x01, ".", STOP) PORT_CHAR('.') BKEY(0x02, ":", COLON) PORT_CHAR(':')
	BKEY(0x04, "\\", BACKSLASH) PORT_CHAR('\\') BKEY(0x08, "[", OPENBRACE) PORT_CHAR('[')
	BKEY(0x10, "r", R) PORT_CHAR('r') BKEY(0x20, "s", S) PORT_CHAR('s') BKEY(0x40, "3", 3) PORT_CHAR('3')
	PORT_START("KEY6")
	BKEY(0x01, "/", SLASH) PORT_CHAR('/') BKEY(0x02, "ENTER", ENTER) PORT_CHAR(13)
	BKEY(0x04, "DELETE", BACKSPACE) PORT_CHAR(8) BKEY(0x08, "]", CLOSEBRACE) PORT_CHAR(']')
	BKEY(0x10, "c", C) PORT_CHAR('c') BKEY(0x20, "x", X) PORT_CHAR('x') BKEY(0x40, "SPACE", SPACE) PORT_CHAR(' ')
	PORT_START("KEY7")
	BKEY(0x01, "ASTERISK", ASTERISK) PORT_CHAR('*') BKEY(0x02, "PAD_7", 7_PAD) PORT_CHAR('7')
	BKEY(0x04, "PAD_4", 4_PAD) PORT_CHAR('4') BKEY(0x08, "PAD_1", 1_PAD) PORT_CHAR('1')
	BKEY(0x10, "e", E) PORT_CHAR('e') BKEY(0x20, "z", Z) PORT_CHAR('z') BKEY(0x40, "2", 2) PORT_CHAR('2')
	PORT_START("KEY8")
	BKEY(0x01, "PAD_0", 0_PAD) PORT_CHAR('0') BKEY(0x02, "PAD_8", 8_PAD) PORT_CHAR('8')
	BKEY(0x04, "PAD_5", 5_PAD) PORT_CHAR('5') BKEY(0x08, "PAD_2", 2_PAD) PORT_CHAR('2')
	BKEY(0x10, "w", W) PORT_CHAR('w') BKEY(0x20, "a", A) PORT_CHAR('a') BKEY(0x40, "1", 1) PORT_CHAR('1')
	PORT_START("KEY9")
	BKEY(0x01, "PAD_HASH", MINUS_PAD) PORT_CHAR('#') BKEY(0x02, "PAD_9", 9_PAD) PORT_CHAR('9')
	BKEY(0x04, "PAD_6", 6_PAD) PORT_CHAR('6') BKEY(0x08, "PAD_3", 3_PAD) PORT_CHAR('3')
	BKEY(0x10, "q", Q) PORT_CHAR('q') BKEY(0x20, "TAB", TAB) PORT_CHAR(9)
	BKEY(0x40, "DOT_PAD", DEL_PAD) PORT_CHAR('.')
INPUT_PORTS_END
// clang-format on

#undef BKEY

/* ----- machine configuration ----- */

MCONFIG_START(dgnbeta_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dgnbeta_map)
	MCONFIG_CPU_ADD("dmacpu", m6809e_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dgnbeta_map)
	MCONFIG_MACHINE_START(dgnbeta_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(100 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(700, 550)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 699, 0, 549)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(dgnbeta_palette_init)
	MCONFIG_GFXDECODE(dgnbeta_gfxdecode)
	MCONFIG_VIDEO_UPDATE(dgnbeta_video_update)

	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(dgnbeta_pia_intf[0])
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(dgnbeta_pia_intf[1])
	MCONFIG_DEVICE_ADD("pia_2", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(dgnbeta_pia_intf[2])
	MCONFIG_WD17XX_ADD("wd2797", WD2797, dgnbeta_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", dgnbeta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", dgnbeta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", dgnbeta_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", dgnbeta_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_EXTRA_OPTIONS("128K,384K,512K,640K,768K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// No SHA-1 of these dumps is known here: the CRCs alone are checked.
ROM_START(dgnbeta)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "bootrom", "Dragon beta OS9 boot rom (1984)")
	ROMX_LOAD("beta_bt.rom", 0x0000, 0x4000, CRC(4c54c1de), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "testrom", "Dragon beta test rom (1984?)")
	ROMX_LOAD("beta_tst.rom", 0x2000, 0x2000, CRC(01d79d00), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "cfiles", "cfiles rom")
	ROMX_LOAD("beta_cfi.rom", 0x2000, 0x2000, CRC(d312e4c0), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "dfiles", "dfiles rom")
	ROMX_LOAD("beta_dfi.rom", 0x2000, 0x2000, CRC(c4ad7f64), ROM_BIOS(4))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("betachar.rom", 0x0000, 0x2000, CRC(ca79d66c))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_dgnbeta;
// The extern declaration just above is needed because a const object at namespace scope is
// otherwise private to its source file in C++, and other files could not link to the record. The
// parent "0" marks a set of its own, and the null after the input ports means no init function.
// GAME_NO_SOUND agrees with a configuration that adds no speaker. In the ROM set, ROM_BIOS counts
// from 1 while ROM_SYSTEM_BIOS counts from 0: "testrom" is entry 1, so its file carries
// ROM_BIOS(2). That file fills only 0x2000-0x3fff, and the half below it keeps the 0xff fill from
// ROMREGION_ERASEFF.
const game_driver driver_dgnbeta = { "src/drux/drivers/dgn_beta.cpp", "0", "dgnbeta", "Dragon Beta Prototype", "1984",
	                                 "Dragon Data Ltd", dgnbeta_config, INPUT_PORTS_NAME(dgnbeta), nullptr,
	                                 ROM_NAME(dgnbeta), nullptr, GAME_NO_SOUND };
