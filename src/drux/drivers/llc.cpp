// llc.cpp - the LLC-1 and LLC-2: 3 MHz Z80 machines with a PIO for the
// keyboard and a CTC. The LLC-1 has its monitor and Tiny BASIC in ROM and a
// 1 KB character screen at 1C00; the LLC-2 switches 64 KB of RAM against its
// monitor and an 8 KB BASIC page, and takes key codes from an encoder ROM.
#include "drux/drivers/llc.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/hobbykeys.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(llc1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x13ff) AM_ROM
	AM_RANGE(0x1400, 0x1bff) AM_RAM
	AM_RANGE(0x1c00, 0x1fff) AM_RAM AM_BASE(&llc_video_ram)
	AM_RANGE(0x2000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(llc1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xec, 0xef) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xf8, 0xfb) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(llc2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x6000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(llc2_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xe0, 0xe3) AM_WRITE(llc2_rom_disable_w)
	AM_RANGE(0xe8, 0xeb) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xec, 0xec) AM_WRITE(llc2_basic_enable_w)
	AM_RANGE(0xf8, 0xfb) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define K(mask, name, item) HOBBY_KEY_HI(mask, name, item)
#define C(mask, name, item, ch) HOBBY_KEY_HI(mask, name, item) HOBBY_CHAR1(ch)
// A key without a host key of its own.
#define T(mask, name) HOBBY_KEY_HI(mask, name, TILDE)

// clang-format off
INPUT_PORTS_START(llc1)
	PORT_START("LINE0")
	PORT_START("LINE1")
	C(0x20, "Enter", ENTER, 13)
	PORT_START("LINE2")
	C(0x01, "/", SLASH, '/') C(0x02, ";", COLON, ';') T(0x04, "\"") PORT_CHAR('"') C(0x08, "=", EQUALS, '=')
	T(0x10, "%") PORT_CHAR('%') T(0x20, "&") PORT_CHAR('&') T(0x40, "(") PORT_CHAR('(') T(0x80, ")") PORT_CHAR(')')
	PORT_START("LINE3")
	PORT_START("LINE4")
	PORT_START("LINE5")
	PORT_START("LINE6")
	C(0x01, "0", 0, '0') C(0x02, "1", 1, '1') C(0x04, "2", 2, '2') C(0x08, "3", 3, '3')
	C(0x10, "4", 4, '4') C(0x20, "5", 5, '5') C(0x40, "6", 6, '6') C(0x80, "7", 7, '7')
	PORT_START("LINE7")
	C(0x01, "8", 8, '8') C(0x02, "9", 9, '9') C(0x04, "\\", BACKSLASH, '\\') T(0x08, "*") PORT_CHAR('*')
	T(0x10, "+") PORT_CHAR('+') C(0x20, "-", MINUS, '-') C(0x40, ".", STOP, '.') C(0x80, ",", COMMA, ',')
	PORT_START("LINE8")
	C(0x01, "Space", SPACE, ' ') C(0x02, "A", A, 'A') C(0x04, "B", B, 'B') C(0x08, "C", C, 'C')
	C(0x10, "D", D, 'D') C(0x20, "E", E, 'E') C(0x40, "F", F, 'F') C(0x80, "G", G, 'G')
	PORT_START("LINE9")
	C(0x01, "H", H, 'H') C(0x02, "I", I, 'I') C(0x04, "J", J, 'J') C(0x08, "K", K, 'K')
	C(0x10, "L", L, 'L') C(0x20, "M", M, 'M') C(0x40, "N", N, 'N') C(0x80, "O", O, 'O')
	PORT_START("LINE10")
	C(0x01, "P", P, 'P') C(0x02, "Q", Q, 'Q') C(0x04, "R", R, 'R') C(0x08, "S", S, 'S')
	C(0x10, "T", T, 'T') C(0x20, "U", U, 'U') C(0x40, "V", V, 'V') C(0x80, "W", W, 'W')
	PORT_START("LINE11")
	C(0x01, "X", X, 'X') C(0x02, "Y", Y, 'Y') C(0x04, "Z", Z, 'Z') C(0x08, "[", OPENBRACE, '[')
	T(0x10, "\\") PORT_CHAR('\\') C(0x20, "]", CLOSEBRACE, ']') T(0x40, "~") PORT_CHAR('~') T(0x80, "=")
INPUT_PORTS_END

INPUT_PORTS_START(llc2)
	PORT_START("A1")
	C(0x01, "1", 1, '1') C(0x02, "Q", Q, 'q') C(0x04, "A", A, 'a') C(0x08, "Y", Y, 'y')
	C(0x10, "2", 2, '2') C(0x20, "W", W, 'w') C(0x40, "S", S, 's') C(0x80, "X", X, 'x')
	PORT_START("A2")
	C(0x01, "3", 3, '3') C(0x02, "E", E, 'e') C(0x04, "D", D, 'd') C(0x08, "C", C, 'c')
	C(0x10, "4", 4, '4') C(0x20, "R", R, 'r') C(0x40, "F", F, 'f') C(0x80, "V", V, 'v')
	PORT_START("A3")
	C(0x01, "5", 5, '5') C(0x02, "T", T, 't') C(0x04, "G", G, 'g') C(0x08, "B", B, 'b')
	C(0x10, "6", 6, '6') C(0x20, "Z", Z, 'z') C(0x40, "H", H, 'h') C(0x80, "N", N, 'n')
	PORT_START("A4")
	C(0x01, "7", 7, '7') C(0x02, "U", U, 'u') C(0x04, "J", J, 'j') C(0x08, "M", M, 'm')
	C(0x10, "8", 8, '8') C(0x20, "I", I, 'i') C(0x40, "K", K, 'k') C(0x80, ",", COMMA, ',')
	PORT_START("A5")
	C(0x01, "9", 9, '9') C(0x02, "O", O, 'o') C(0x04, "L", L, 'l') C(0x08, ".", STOP, '.')
	C(0x10, "0", 0, '0') C(0x20, "P", P, 'p') T(0x40, "|") PORT_CHAR('|') C(0x80, "-", MINUS, '-')
	PORT_START("A6")
	T(0x01, "E11") T(0x02, "}") T(0x04, "{") T(0x08, "<") T(0x10, "+") T(0x20, "#") T(0x40, "^") T(0x80, "HT")
	PORT_START("A7")
	T(0x01, "E13") C(0x02, "CR", ENTER, 13) T(0x04, "]") T(0x08, "{") C(0x10, "Space", SPACE, ' ')
	K(0x20, "Escape", ESC) T(0x40, "[") T(0x80, "}")
	PORT_START("A8")
	HOBBY_SPARE_HI(0x3f)
	K(0x40, "Shift", RSHIFT) K(0x80, "Shift", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_START("A9")
	PORT_BIT(0x01, 0, KEYBOARD) T(0x02, "CLS") T(0x04, "DEL") T(0x08, "F01") T(0x10, "F02") T(0x20, "F03")
	T(0x40, "F04") T(0x80, "F06")
	PORT_START("A10")
	T(0x01, "F07") T(0x02, "F08") T(0x04, "F09") T(0x08, "F10") T(0x10, "F11") T(0x20, "F12") T(0x40, "F13")
	T(0x80, "F14")
	PORT_START("A11")
	T(0x01, "F05") HOBBY_SPARE_HI(0x02) K(0x04, "Up", UP) K(0x08, "Down", DOWN) K(0x10, "Right", RIGHT)
	K(0x20, "Left", LEFT) HOBBY_SPARE_HI(0x40) T(0x80, "E95")
	PORT_START("A12")
	T(0x01, "Reset") HOBBY_SPARE_HI(0x0e) T(0x10, "NMI") HOBBY_SPARE_HI(0x20)
	K(0x40, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) HOBBY_SPARE_HI(0x80)
INPUT_PORTS_END
// clang-format on

#undef K
#undef C
#undef T

/* ----- graphics decode, for viewing the fonts ----- */

static const gfx_layout llc1_charlayout = {
	8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 1024, 1 * 1024, 2 * 1024, 3 * 1024, 4 * 1024, 5 * 1024, 6 * 1024, 7 * 1024 }, 8, nullptr, nullptr
};

// Each glyph is eight consecutive bytes, one per row, so row r of character n sits at byte n * 8 +
// r. Character 0x41, row 3, is bit 65 * 64 + 24 = 4184, or byte 0x20B. The LLC-1 layout above
// instead keeps the same row of all 128 characters together, 1024 bits or 128 bytes apart, which
// puts that same row at byte 3 * 128 + 65 = 0x1C1. The two fonts can't share a layout.
static const gfx_layout llc2_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The 128 glyphs of 8 bytes use exactly the 0x400 bytes of this set's "gfx1" region. One colour
// code of a one-plane layout takes pens 0 and 1, which is the whole two-entry palette. The entry
// with null pointers ends the list and has to stay last.
static const gfx_decode_entry llc1_gfxdecode[] = { { "gfx1", 0, &llc1_charlayout, 0, 1, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };
// Here 256 glyphs of 8 bytes fill the 0x800 bytes of "gfx1". The region tag is the same as on the
// LLC-1, but it resolves within the running machine's own ROM set, so each table has to go with
// the configuration of its own machine.
static const gfx_decode_entry llc2_gfxdecode[] = { { "gfx1", 0, &llc2_charlayout, 0, 1, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

static const z80_daisy_config llc1_daisy_chain[] = { "z80pio", "z80ctc", nullptr };

// The fields are positional: interrupt, port A input, output and ready, then port B input, output
// and ready. Only the two inputs have handlers, so a value the program writes to a port's data
// register drives nothing outside the PIO.
static const z80pio_interface llc1_z80pio_intf = { DEVCB_NULL, DEVCB_HANDLER(llc1_port_a_r), DEVCB_NULL, DEVCB_NULL,
	                                               DEVCB_HANDLER(llc1_port_b_r), DEVCB_NULL, DEVCB_NULL };
// Same shape as the LLC-1's, with this machine's own port handlers. The PIO also sits elsewhere in
// I/O space: E8-EB here, against EC-EF on the LLC-1. On this machine a write to EC goes to
// llc2_basic_enable_w instead, so port numbers can't be carried over from one machine to the
// other.
static const z80pio_interface llc2_z80pio_intf = { DEVCB_NULL, DEVCB_HANDLER(llc2_port_a_r), DEVCB_NULL, DEVCB_NULL,
	                                               DEVCB_HANDLER(llc2_port_b_r), DEVCB_NULL, DEVCB_NULL };
static const z80ctc_interface llc1_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", 0), DEVCB_NULL, DEVCB_NULL,
	                                            DEVCB_NULL };
// No output is wired, so the program can load and read the channels at F8-FB, but a channel
// reaching zero has no effect on the CPU. The LLC-2's CPU also has no daisy chain configured; an
// interrupt from here would need that as well as a line.
static const z80ctc_interface llc2_ctc_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Both machines are 512 pixels wide, 64 cells of 8; the height is 128 (16 rows) or 256 (32 rows).
// The LLC-1's 64 * 16 cells match its 1 KB of screen RAM. The blanking time is 2500 microseconds
// of a 20 ms frame, and the division comes first because 10^18 * 2500 would overflow 64 bits.
// Visible bounds are inclusive, hence the height less 1.
#define LLC_SCREEN(height) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(512, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, (height) - 1) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)

// Order matters: a map or config line applies to the device added last, so the daisy chain has to
// follow the CPU, and each interface its own chip. The "z80pio" and "z80ctc" tags are also looked
// up by the I/O map and the daisy chain, so a renamed device has to be renamed there too.
MCONFIG_START(llc1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, llc1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, llc1_io)
	MCONFIG_DEVICE_CONFIG(llc1_daisy_chain)
	MCONFIG_MACHINE_START(machine_start_llc1)
	MCONFIG_MACHINE_RESET(machine_reset_llc1)

	LLC_SCREEN(128)
	MCONFIG_GFXDECODE(llc1_gfxdecode)
	MCONFIG_VIDEO_START(video_start_llc1)
	MCONFIG_VIDEO_UPDATE(video_update_llc1)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 3000000)
	MCONFIG_DEVICE_CONFIG(llc1_z80pio_intf)
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, 3000000)
	MCONFIG_DEVICE_CONFIG(llc1_ctc_intf)
MCONFIG_END

MCONFIG_START(llc2_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, llc2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, llc2_io)
	MCONFIG_MACHINE_RESET(machine_reset_llc2)

	LLC_SCREEN(256)
	MCONFIG_GFXDECODE(llc2_gfxdecode)
	MCONFIG_VIDEO_START(video_start_llc2)
	MCONFIG_VIDEO_UPDATE(video_update_llc2)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 3000000)
	MCONFIG_DEVICE_CONFIG(llc2_z80pio_intf)
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, 3000000)
	MCONFIG_DEVICE_CONFIG(llc2_ctc_intf)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

#undef LLC_SCREEN

/* ----- ROM sets ----- */

ROM_START(llc1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("llc1-monitor.rom", 0x0000, 0x0800, CRC(0e81378d))
	ROM_LOAD("llc1_tb1.bin", 0x0800, 0x0400, CRC(0d9d4039))
	ROM_LOAD("llc1_tb2.bin", 0x0c00, 0x0400, CRC(28bfea2a))
	ROM_LOAD("llc1_tb3.bin", 0x1000, 0x0400, CRC(fe5e3132))
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("llc1_zg.bin", 0x0000, 0x0400, CRC(fa2cd659))
ROM_END

ROM_START(llc2)
	ROM_REGION(0x12000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("scchmon_91.bin", 0x0000, 0x1000, CRC(218d8236))
	ROM_LOAD("gsbasic.bin", 0x10000, 0x2000, CRC(78a5f388))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("llc2font.bin", 0x0000, 0x0800, CRC(ce53e55d))
	ROM_REGION(0x0800, "k7659", 0)
	ROM_LOAD("k7659n.bin", 0x0000, 0x0800, CRC(7454bf0a))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_llc1;
// The "0" in the second field means that the set has no parent. The fields are positional, and the
// null after the ROM name leaves the screen layout to the default.
const game_driver driver_llc1 = { "src/drux/drivers/llc.cpp", "0", "llc1", "LLC-1", "1984", "<unknown>",
	                              llc1_machine_config, INPUT_PORTS_NAME(llc1), driver_init_llc1, ROM_NAME(llc1),
	                              nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };

// A const object at namespace scope has internal linkage in C++, so without this declaration the
// driver could not be referenced by name from another source file.
extern const game_driver driver_llc2;
// Naming "llc1" as parent makes this a clone: it is grouped with the LLC-1, and ROM files missing
// from its own set are also searched for in the parent's. Nothing else is inherited, so the
// configuration, ports, init and ROM list are all given in full.
const game_driver driver_llc2 = { "src/drux/drivers/llc.cpp", "llc1", "llc2", "LLC-2", "1984", "<unknown>",
	                              llc2_machine_config, INPUT_PORTS_NAME(llc2), driver_init_llc2, ROM_NAME(llc2),
	                              nullptr, GAME_NO_SOUND };
