// jupiter.cpp - the Jupiter Ace: address maps, keyboard, machine
// configuration, ROM set and record. Its ports, screen and "ace" images are
// machine/jupiter.cpp, its tapes formats/ace_tap.cpp.
#include "drux/drivers/jupiter.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/formats/ace_tap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "lib/util/palette.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(jupiter_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2400, 0x27ff) AM_MIRROR(0x0400) AM_RAM
	AM_RANGE(0x2c00, 0x2fff) AM_MIRROR(0x0400) AM_WRITE(jupiter_vh_charram_w)
	AM_RANGE(0x3c00, 0x3fff) AM_MIRROR(0x0c00) AM_RAM
	AM_RANGE(0x4800, 0xffff) AM_ROM AM_WRITE(jupiter_expram_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(jupiter_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(jupiter_io_r, jupiter_port_fe_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define JKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define JKEYC(mask, name, item, ch) JKEY(mask, name, item) PORT_CHAR(ch)
#define JKEYC2(mask, name, item, ch, shifted) JKEYC(mask, name, item, ch) PORT_CHAR(shifted)
#define JKEYC3(mask, name, item, ch, shifted, symbol) JKEYC2(mask, name, item, ch, shifted) PORT_CHAR(symbol)

// clang-format off
INPUT_PORTS_START(jupiter)
	PORT_START("KEY0")
	JKEY(0x01, "Shift", RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	JKEY(0x02, "Symbol Shift", LSHIFT) PORT_CHAR(UCHAR_SHIFT_2)
	JKEYC3(0x04, "z  Z  :", Z, 'Z', 'z', ':') JKEYC3(0x08, "x  X  \xc2\xa3", X, 'X', 'x', 0xa3)
	JKEYC3(0x10, "c  C  ?", C, 'C', 'c', '?')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY1")
	JKEYC3(0x01, "a  A  ~", A, 'A', 'a', '~') JKEYC3(0x02, "s  S  |", S, 'S', 's', '|')
	JKEYC3(0x04, "d  D  \\", D, 'D', 'd', '\\') JKEYC3(0x08, "f  F  {", F, 'F', 'f', '{')
	JKEYC3(0x10, "g  G  }", G, 'G', 'g', '}')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY2")
	JKEYC2(0x01, "q  Q", Q, 'Q', 'q') JKEYC2(0x02, "w  W", W, 'W', 'w') JKEYC2(0x04, "e  E", E, 'E', 'e')
	JKEYC3(0x08, "r  R  <", R, 'R', 'r', '<') JKEYC3(0x10, "t  T  >", T, 'T', 't', '>')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY3")
	JKEYC2(0x01, "1  !", 1, '1', '!') JKEYC2(0x02, "2  @", 2, '2', '@') JKEYC2(0x04, "3  #", 3, '3', '#')
	JKEYC2(0x08, "4  $", 4, '4', '$') JKEYC2(0x10, "5  %", 5, '5', '%')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY4")
	JKEYC2(0x01, "0  _", 0, '0', '_') JKEYC2(0x02, "9  )", 9, '9', ')') JKEYC2(0x04, "8  (", 8, '8', '(')
	JKEYC2(0x08, "7  '", 7, '7', '\'') JKEYC2(0x10, "6  &", 6, '6', '&')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY5")
	JKEYC3(0x01, "p  P  \"", P, 'P', 'p', '"') JKEYC3(0x02, "o  O  ;", O, 'O', 'o', ';')
	JKEYC3(0x04, "i  I  \xc2\xa9", I, 'I', 'i', 0xa9) JKEYC3(0x08, "u  U  ]", U, 'U', 'u', ']')
	JKEYC3(0x10, "y  Y  [", Y, 'Y', 'y', '[')
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY6")
	JKEYC(0x01, "Enter", ENTER, 13) JKEYC3(0x02, "l  L  =", L, 'L', 'l', '=')
	JKEYC3(0x04, "k  K  +", K, 'K', 'k', '+') JKEYC3(0x08, "j  J  -", J, 'J', 'j', '-')
	JKEYC3(0x10, "h  H  \xe2\x86\x91", H, 'H', 'h', 0x2191)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("KEY7")
	JKEYC(0x01, "Space", SPACE, ' ') JKEYC3(0x02, "m  M  .", M, 'M', 'm', '.')
	JKEYC3(0x04, "n  N  ,", N, 'N', 'n', ',') JKEYC3(0x08, "b  B  *", B, 'B', 'b', '*')
	JKEYC3(0x10, "v  V  /", V, 'V', 'v', '/')
	PORT_BIT(0xe0, 0xe0, UNUSED)

	PORT_START("CFG")
	PORT_CONFNAME(0x03, 0x02, "RAM Size")
	PORT_CONFSETTING(0x00, "No RAM Expansion")
	PORT_CONFSETTING(0x01, "16KB RAM Expansion")
	PORT_CONFSETTING(0x02, "48KB RAM Expansion")
INPUT_PORTS_END
// clang-format on

#undef JKEY
#undef JKEYC
#undef JKEYC2
#undef JKEYC3

/* ----- graphics decode: the character RAM, plain and inverse ----- */

static const gfx_layout jupiter_charlayout = {
	8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// Both entries decode the same 1 KB at 0x2c00, the bytes that charram in jupiter_state points to,
// as 128 characters of 8 bytes: character 65 starts at 0x2c00 + 65 * 8 = 0x2e08 and character 127
// ends at 0x2fff. They differ in their first pen. With one bit per pixel, the first entry maps bit
// values 0 and 1 to pens 0 and 1, the second maps them to pens 2 and 3, so inverse characters need
// no second copy of the data. The entry with null pointers ends the list.
static const gfx_decode_entry jupiter_gfxdecode[] = { { "maincpu", 0x2c00, &jupiter_charlayout, 0, 1, 0, 0 },
	                                                  { "maincpu", 0x2c00, &jupiter_charlayout, 2, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// 0 black, 1 white, 2 white, 3 black: code 0 draws white on black, code 2 the inverse.
static void palette_init_jupiter(running_machine *machine, const uint8_t *)
{
	// The colours are 0xAARRGGBB with full alpha. White appears twice in a row because the table
	// is two pairs of background and foreground, pens 0-1 and pens 2-3; exchanging the values
	// within a pair would turn its normal text into inverse text or the reverse.
	static const rgb_t pens[] = { 0xff000000u, 0xffffffffu, 0xffffffffu, 0xff000000u };
	// The count of 4 has to agree with the pens table and with MCONFIG_PALETTE_LENGTH(4): a larger
	// bound would read past the table, a smaller one would leave the inverse pair incomplete.
	for (uint32_t pen = 0; pen < 4; pen++)
		palette_set_entry_color(machine->palette, pen, pens[pen]);
}

/* ----- machine configuration ----- */

static const cassette_config jupiter_cassette_config = {
	ace_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The screen figures depend on each other. A period of 16.896 ms over 264 lines is 64 us a line,
// or 208 cycles of the 3.25 MHz Z80, and 416 pixels a line make two pixels a cycle. The vertical
// blank of 4.608 ms is 72 such lines, which leaves the 192 visible ones; 256 by 192 holds 32 by 24
// characters of 8 by 8. jupiter_state::alloc must stay the driver data, since jupiter_get_state
// casts to that type without a check. The cartridge slot takes "ace" files through
// jupiter_cart_load and may stay empty.
MCONFIG_START(jupiter_machine_config)
	MCONFIG_DRIVER_DATA(jupiter_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3250000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jupiter_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, jupiter_io)
	MCONFIG_QUANTUM_TIME(16666666666666LL)

	MCONFIG_MACHINE_START(machine_start_jupiter)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16895999999983104LL)
	MCONFIG_SCREEN_VBLANK_TIME(4607999999995392LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(416, 264)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_GFXDECODE(jupiter_gfxdecode)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(palette_init_jupiter)
	MCONFIG_VIDEO_START(video_start_jupiter)
	MCONFIG_VIDEO_UPDATE(video_update_jupiter)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", jupiter_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("ace")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(jupiter_cart_load)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(jupiter)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("jupiter.lo", 0x0000, 0x1000, CRC(dc8438a5))
	ROM_LOAD("jupiter.hi", 0x1000, 0x1000, CRC(4009f636))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_jupiter;
// The fields are positional: driver_init_jupiter sits in the slot after the input ports, and the
// final 0 means that no game flags are set. The extern declaration above gives the record external
// linkage, since a const at namespace scope is otherwise local to its source file.
const game_driver driver_jupiter = { "src/drux/drivers/jupiter.cpp", "0", "jupiter", "Jupiter Ace", "1981", "Cantab",
	                                 jupiter_machine_config, INPUT_PORTS_NAME(jupiter), driver_init_jupiter,
	                                 ROM_NAME(jupiter), nullptr, 0 };
