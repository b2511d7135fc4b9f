// p2000t.cpp - the Philips P2000T and P2000M: a 2.5 MHz Z80, a ten-row key
// matrix on ports 00-0F, a one-bit speaker on port 50; the P2000T shows a
// teletext screen through the SAA5050, the P2000M an 80-column text screen.
//
//   0000-4FFF  ROM (monitor and BASIC)
//   5000-57FF  P2000T: SAA5050 display memory    5000-5FFF  P2000M: video RAM
//   5800-9FFF  P2000T: RAM                       6000-9FFF  P2000M: RAM
//   A000-FFFF  no operation
#include "drux/drivers/p2000t.h"

#include "emu/cpu/z80/z80.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/saa5050.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(p2000t_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x4fff) AM_ROM
	AM_RANGE(0x5000, 0x57ff) AM_DEVREADWRITE("saa5050", saa5050_videoram_r, saa5050_videoram_w)
	AM_RANGE(0x5800, 0x9fff) AM_RAM
	AM_RANGE(0xa000, 0xffff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(p2000m_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x4fff) AM_ROM
	AM_RANGE(0x5000, 0x5fff) AM_RAM AM_BASE_MEMBER(p2000t_state, videoram)
	AM_RANGE(0x6000, 0x9fff) AM_RAM
	AM_RANGE(0xa000, 0xffff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(p2000t_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x0f) AM_READ(p2000t_port_000f_r)
	AM_RANGE(0x10, 0x1f) AM_WRITE(p2000t_port_101f_w)
	AM_RANGE(0x20, 0x2f) AM_READ(p2000t_port_202f_r)
	AM_RANGE(0x30, 0x3f) AM_WRITE(p2000t_port_303f_w)
	AM_RANGE(0x50, 0x5f) AM_WRITE(p2000t_port_505f_w)
	AM_RANGE(0x70, 0x7f) AM_WRITE(p2000t_port_707f_w)
	AM_RANGE(0x88, 0x8b) AM_WRITE(p2000t_port_888b_w)
	AM_RANGE(0x8c, 0x90) AM_WRITE(p2000t_port_8c90_w)
	AM_RANGE(0x94, 0x94) AM_WRITE(p2000t_port_9494_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define P2_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define P2_NOKEY(mask, name)     PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(p2000t)
	PORT_START("KEY0")
	P2_KEY(0x01, "Left", LEFT) P2_KEY(0x02, "6 &", 6) P2_KEY(0x04, "Up", UP) P2_KEY(0x08, "q Q", Q)
	P2_KEY(0x10, "3 \xc2\xa3", 3) P2_KEY(0x20, "5 %", 5) P2_KEY(0x40, "7 '", 7) P2_KEY(0x80, "4 $", 4)
	PORT_START("KEY1")
	P2_KEY(0x01, "Tab", TAB) P2_KEY(0x02, "h H", H) P2_KEY(0x04, "z Z", Z) P2_KEY(0x08, "s S", S)
	P2_KEY(0x10, "d D", D) P2_KEY(0x20, "g G", G) P2_KEY(0x40, "j J", J) P2_KEY(0x80, "f F", F)
	PORT_START("KEY2")
	P2_KEY(0x01, "Keypad ,", DEL_PAD) P2_KEY(0x02, "Space", SPACE) P2_KEY(0x04, "Keypad 00", 0_PAD)
	P2_KEY(0x08, "Keypad 0", INSERT) P2_NOKEY(0x10, "None (#)") P2_KEY(0x20, "Down", DOWN) P2_KEY(0x40, ",", COMMA)
	P2_KEY(0x80, "Right", RIGHT)
	PORT_START("KEY3")
	P2_KEY(0x01, "Shift Lock", CAPSLOCK) P2_KEY(0x02, "n N", N) P2_KEY(0x04, "< >", BACKSLASH2) P2_KEY(0x08, "x X", X)
	P2_KEY(0x10, "c C", C) P2_KEY(0x20, "b B", B) P2_KEY(0x40, "m M", M) P2_KEY(0x80, "v V", V)
	PORT_START("KEY4")
	P2_KEY(0x01, "Code", LCONTROL) P2_KEY(0x02, "y Y", Y) P2_KEY(0x04, "a A", A) P2_KEY(0x08, "w W", W)
	P2_KEY(0x10, "e E", E) P2_KEY(0x20, "t T", T) P2_KEY(0x40, "u U", U) P2_KEY(0x80, "r R", R)
	PORT_START("KEY5")
	P2_KEY(0x01, "Clrln", DEL) P2_KEY(0x02, "9 )", 9) P2_KEY(0x04, "Keypad +", PLUS_PAD) P2_KEY(0x08, "Keypad -", MINUS_PAD)
	P2_KEY(0x10, "Backspace", BACKSPACE) P2_KEY(0x20, "0 =", 0) P2_KEY(0x40, "1 !", 1) P2_KEY(0x80, "Return", ENTER)
	PORT_START("KEY6")
	P2_KEY(0x01, "Keypad 9", 9_PAD) P2_KEY(0x02, "o O", O) P2_KEY(0x04, "Keypad 8", 8_PAD) P2_KEY(0x08, "Keypad 7", 7_PAD)
	P2_KEY(0x10, "Enter", ENTER_PAD) P2_KEY(0x20, "p P", P) P2_KEY(0x40, "8 (", 8) P2_NOKEY(0x80, "None (@)")
	PORT_START("KEY7")
	P2_KEY(0x01, "Keypad 3", 3_PAD) P2_KEY(0x02, ".", STOP) P2_KEY(0x04, "Keypad 2", 2_PAD) P2_KEY(0x08, "Keypad 1", 1_PAD)
	P2_NOKEY(0x10, DEF_STR(None)) P2_KEY(0x20, "/ ?", SLASH) P2_KEY(0x40, "k K", K) P2_KEY(0x80, "2 \"", 2)
	PORT_START("KEY8")
	P2_KEY(0x01, "Keypad 6", 6_PAD) P2_KEY(0x02, "l L", L) P2_KEY(0x04, "Keypad 5", 5_PAD) P2_KEY(0x08, "Keypad 4", 4_PAD)
	P2_KEY(0x10, "\xc2\xbc \xc2\xbe", TILDE) P2_KEY(0x20, "; +", COLON) P2_KEY(0x40, "i I", I) P2_KEY(0x80, ": *", QUOTE)
	PORT_START("KEY9")
	P2_KEY(0x01, "Shift (Left)", LSHIFT) P2_NOKEY(0x02, "N/C") P2_NOKEY(0x04, "N/C") P2_NOKEY(0x08, "N/C")
	P2_NOKEY(0x10, "N/C") P2_NOKEY(0x20, "N/C") P2_NOKEY(0x40, "N/C") P2_KEY(0x80, "Shift (Right)", RSHIFT)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const saa5050_interface p2000t_saa5050_intf = { "screen", 0, 40, 23, 80, 0 };

// The P2000M's 256 characters of 6 x 10 pixels, in the low six bits of each byte.
static const gfx_layout p2000m_charlayout = {
	6, 10, 256, 1, { 0 }, { 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 }, 8 * 10, nullptr, nullptr
};
// Each character takes ten bytes, so 256 of them need 0xA00 bytes of the region. The character ROM
// is loaded at 0x0140, which is 32 x 10, so its first pattern belongs to code 32 and the codes
// below that have no data from the file. Its 0x8C0 bytes hold 224 characters and end exactly at
// 0xA00. Code 65, for example, is found at 650, or 0x28A. A change to the character height would
// move all these offsets and the load address with them. The null entry ends the list.
static const gfx_decode_entry p2000m_gfxdecode[] = { { "gfx1", 0, &p2000m_charlayout, 0, 128, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// This is also the base that the P2000M configuration includes and then alters, so a change here
// reaches both models unless it is overridden there. The interrupt comes once per frame: at 50 Hz
// the 2.5 MHz CPU has 50000 cycles between two of them. The visible 240 pixels are 40 characters
// of 6. The I/O map looks only at the low address byte, because a Z80 also puts a register on the
// upper half of the bus during IN and OUT, and without the mask the ports would seem to move with
// it.
MCONFIG_START(p2000t_machine_config)
	MCONFIG_DRIVER_DATA(p2000t_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, p2000t_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, p2000t_io)
	MCONFIG_CPU_VBLANK_INT("screen", p2000_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(240, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 239)
	MCONFIG_GFXDECODE(saa5050_gfxdecode)
	MCONFIG_PALETTE_LENGTH(128)
	MCONFIG_PALETTE_INIT(saa5050_palette_init)
	MCONFIG_VIDEO_UPDATE(video_update_p2000t)
	MCONFIG_DEVICE_ADD("saa5050", SAA5050, 0)
	MCONFIG_DEVICE_CONFIG(p2000t_saa5050_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
MCONFIG_END

MCONFIG_START(p2000m_machine_config)
	MCONFIG_INCLUDE(p2000t_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, p2000m_mem)
	MCONFIG_DEVICE_REMOVE("saa5050")

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(480, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 239)
	MCONFIG_GFXDECODE(p2000m_gfxdecode)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(palette_init_p2000m)
	MCONFIG_VIDEO_START(video_start_p2000m)
	MCONFIG_VIDEO_UPDATE(video_update_p2000m)
MCONFIG_END

/* ----- ROM sets ----- */

// both models
ROM_START(p2000t)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("p2000.rom", 0x0000, 0x1000, "")
	ROM_LOAD("basic.rom", 0x1000, 0x4000, "")
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("p2000.chr", 0x0140, 0x08c0, BAD_DUMP)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_p2000t;
// This set has no parent and needs no init function. Its two program ROMs, 0x1000 bytes at 0 and
// 0x4000 bytes at 0x1000, fill the mapped ROM area 0000-4FFF without a gap. RAM and the display
// memory are not part of that loaded data, although the region spans the Z80's full 64 KB.
const game_driver driver_p2000t = { "src/drux/drivers/p2000t.cpp", "0", "p2000t", "Philips P2000T", "1980", "Philips",
	                                p2000t_machine_config, INPUT_PORTS_NAME(p2000t), nullptr, ROM_NAME(p2000t),
	                                nullptr, 0 };
// As a const object the record would otherwise be local to this source file; the extern
// declaration lets other files refer to it.
extern const game_driver driver_p2000m;
// Shares the P2000T's ROM set and key matrix, so only the configuration sets the two models apart.
// That configuration includes the P2000T's first, since the CPU and screen must exist before they
// can be modified. It swaps in the memory map with plain video RAM at 5000-5FFF and removes the
// SAA5050, which that map no longer refers to. The screen becomes 480 pixels wide, enough for 80
// characters of 6 pixels, and the 240 lines hold 24 rows of 10. The I/O map, interrupt and speaker
// are inherited unchanged.
const game_driver driver_p2000m = { "src/drux/drivers/p2000t.cpp", "p2000t", "p2000m", "Philips P2000M", "1980",
	                                "Philips", p2000m_machine_config, INPUT_PORTS_NAME(p2000t), nullptr,
	                                ROM_NAME(p2000t), nullptr, 0 };
