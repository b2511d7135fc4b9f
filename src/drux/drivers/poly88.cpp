// poly88.cpp - the PolyMorphic Poly-88 and Poly-8813: an 8080 at 1.853 MHz
// with a 64 x 16 character screen (characters and 2 x 3 mosaics), a scanned
// ASCII keyboard, an MSM8251 USART on the cassette, and vectored interrupts
// from the frame, the USART timer and the keyboard (machine/poly88.cpp).
//
//   poly88:   0000-0BFF ROM   0C00-0DFF RAM (mirrored to 0FFF)
//             1000-1FFF ROM   2000-F7FF RAM   F800-FBFF video RAM
//   poly8813: 0000-0BFF ROM   0C00-0FFF RAM   1800-1BFF video RAM
//             2000-FFFF RAM
//   I/O (poly88): 00-01 USART, 04 baud rate, 08 interrupt clear, F8 keyboard
//
// Its files:
//   machine  src/drux/machine/poly88.cpp
//   tests    tests/drux/drivers/test_poly88.cpp (ROM of tests/support/poly88rom.h)
//   bench    bench/bench_smallsys.cpp
#include "drux/drivers/poly88.h"

#include "drux/devices/cassette.h"
#include "drux/devices/snapquik.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/glyph5x7.h"

namespace {

// 128 glyphs of 9 rows; bit 6 of a row is its leftmost pixel. Built from the
// shared 5 x 7 shapes, one column in from the left and one row down.
uint8_t font[128][9];
// Set once the table is filled. The glyphs never change afterwards, so one build serves both
// machines.
bool font_built;

// Shifting a shape left by one puts its five columns in bits 5 to 1, leaving bits 6 and 0 dark as
// side margins. Rows 0 and 8 stay blank, so shape row 0 lands in font row 1.
void build_font()
{
	if (font_built)
		return;
	for (int c = 0; c < 128; c++)
	{
		const uint8_t *shape = glyph5x7(c);
		for (int r = 0; r < 9; r++)
			font[c][r] = (r >= 1 && r <= 7) ? uint8_t(shape[r - 1] << 1) : 0;
	}
	font_built = true;
}

// Tells which glyph codes are drawn three lines lower in their cell, so that their tails hang
// below the other characters.
bool descends(int c)
{
	switch (c)
	{
	case 0x01: case 0x02: case 0x06: case 0x0b: case 0x10: case 0x16:
	case ',': case ';': case 'g': case 'j': case 'p': case 'q': case 'y':
		return true;
	default:
		return false;
	}
}

// The mosaic's bits, top left to bottom right, by block.
const uint8_t mosaic_bit[3][2] = { { 5, 2 }, { 4, 1 }, { 3, 0 } };

// Draws 64 x 16 cells of 10 x 15 pixels, 640 x 240 in all, straight from video RAM on each update.
// Bit 7 of a byte selects a character; with it clear the byte is a 2 x 3 mosaic. The clip
// rectangle is ignored and the whole screen is redrawn.
uint32_t video_update_poly88(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// Costs only a flag test after machine start, and makes sure the font exists before it is
	// read.
	build_font();
	for (int row = 0; row < 16; row++)
		for (int line = 0; line < 15; line++)
		{
			const int y = row * 15 + line;
			// Lines are drawn top to bottom, so the first one outside the bitmap ends the work.
			if (y >= bitmap->height)
				return 0;
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int column = 0; column < 64; column++)
			{
				const uint8_t c = poly88_video_ram[row * 64 + column];
				uint8_t bits = 0;   // the cell's ten pixels, leftmost in bit 9
				uint16_t cell = 0;
				if (c & 0x80)
				{
					const int code = c & 0x7f;
					const int first = descends(code) ? 3 : 0;
					if (line >= first && line < first + 9)
						bits = font[code][line - first];
					// Moves the glyph's leftmost pixel from bit 6 to bit 9, the first bit sent to
					// the screen.
					cell = uint16_t(bits << 3);   // columns 7-9 stay dark
				}
				else
				{
					const uint8_t *block = mosaic_bit[line / 5];
					// Mosaic bits are inverted: a clear bit lights its block. 0x00 fills the cell,
					// 0x3f leaves it dark, and 0x1f lights only the top left block. Mask 0x3e0 is
					// the left five pixels and 0x01f the right five.
					if (!((c >> block[0]) & 1))
						cell |= 0x3e0;
					if (!((c >> block[1]) & 1))
						cell |= 0x01f;
				}
				// Sends bit 9 first, so the cell's leftmost pixel is written first; the values 0
				// and 1 index the two-colour palette.
				for (int x = 9; x >= 0; x--)
					*dst++ = uint16_t((cell >> x) & 1);
			}
		}
	return 0;
}

// Builds the font ahead of the first frame. The Poly-8813 gets this too, as its configuration
// includes the Poly-88's.
void poly88_machine_start(running_machine *) { build_font(); }

const cassette_options poly88_cassette_options = { 1, 16, 7200 };

// The tape starts stopped, with motor and speaker enabled. The options are held by address, so
// they must live as long as this record; both are static.
const cassette_config poly88_cassette_config = {
	cassette_default_formats, &poly88_cassette_options,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// No callbacks are hooked up here; the CPU reaches the USART through ports 00 and 01 of poly88_io.
const msm8251_interface poly88_usart_interface = { nullptr, nullptr, nullptr };

} // namespace

// clang-format off
static ADDRESS_MAP_START(poly88_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x0bff) AM_ROM
	AM_RANGE(0x0c00, 0x0dff) AM_MIRROR(0x200) AM_RAM
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xfbff) AM_RAM AM_BASE(&poly88_video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(poly88_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_DEVREADWRITE("uart", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("uart", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x04, 0x04) AM_WRITE(poly88_baud_rate_w)
	AM_RANGE(0x08, 0x08) AM_WRITE(poly88_intr_w)
	AM_RANGE(0xf8, 0xf8) AM_READ(poly88_keyboard_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(poly8813_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x0bff) AM_ROM
	AM_RANGE(0x0c00, 0x0fff) AM_RAM
	AM_RANGE(0x1800, 0x1bff) AM_RAM AM_BASE(&poly88_video_ram)
	AM_RANGE(0x2000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(poly8813_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item, ch) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define UNNAMED(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(poly88)
	PORT_START("LINEC")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("Ctrl") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL))
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT))
	PORT_BIT(0xfc, 0, UNUSED)
	PORT_START("LINE0")
	KEY(0x01, "0", 0, '0') KEY(0x02, "1", 1, '1') KEY(0x04, "2", 2, '2') KEY(0x08, "3", 3, '3')
	KEY(0x10, "4", 4, '4') KEY(0x20, "5", 5, '5') KEY(0x40, "6", 6, '6') KEY(0x80, "7", 7, '7')
	PORT_START("LINE1")
	KEY(0x01, "8", 8, '8') KEY(0x02, "9", 9, '9') KEY(0x04, ":", COLON, ':') KEY(0x08, ";", QUOTE, ';')
	KEY(0x10, ",", COMMA, ',') KEY(0x20, "-", MINUS, '-') KEY(0x40, ".", STOP, '.') KEY(0x80, "/", SLASH, '/')
	PORT_START("LINE2")
	KEY(0x01, "@", OPENBRACE, '@') KEY(0x02, "A", A, 'A') KEY(0x04, "B", B, 'B') KEY(0x08, "C", C, 'C')
	KEY(0x10, "D", D, 'D') KEY(0x20, "E", E, 'E') KEY(0x40, "F", F, 'F') KEY(0x80, "G", G, 'G')
	PORT_START("LINE3")
	KEY(0x01, "H", H, 'H') KEY(0x02, "I", I, 'I') KEY(0x04, "J", J, 'J') KEY(0x08, "K", K, 'K')
	KEY(0x10, "L", L, 'L') KEY(0x20, "M", M, 'M') KEY(0x40, "N", N, 'N') KEY(0x80, "O", O, 'O')
	PORT_START("LINE4")
	KEY(0x01, "P", P, 'P') KEY(0x02, "Q", Q, 'Q') KEY(0x04, "R", R, 'R') KEY(0x08, "S", S, 'S')
	KEY(0x10, "T", T, 'T') KEY(0x20, "U", U, 'U') KEY(0x40, "V", V, 'V') KEY(0x80, "W", W, 'W')
	PORT_START("LINE5")
	KEY(0x01, "X", X, 'X') KEY(0x02, "Y", Y, 'Y') KEY(0x04, "Z", Z, 'Z') KEY(0x08, "[", CLOSEBRACE, '[')
	KEY(0x10, "\\", BACKSLASH, '\\') KEY(0x20, "]", EQUALS, ']') KEY(0x40, "~", TILDE, '~')
	KEY(0x80, "DEL", DEL, 0x7f)
	PORT_START("LINE6")
	UNNAMED(0x01, F1) UNNAMED(0x02, F2) UNNAMED(0x04, F3) UNNAMED(0x08, F4)
	KEY(0x10, "Space", SPACE, ' ') KEY(0x20, "Enter", ENTER, 13) KEY(0x40, "Tab", TAB, 9) KEY(0x80, "LF", RALT, 10)
INPUT_PORTS_END
// clang-format on

#undef UNNAMED
#undef KEY

MCONFIG_START(poly88_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1853000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, poly88_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, poly88_io)
	MCONFIG_CPU_VBLANK_INT("screen", poly88_interrupt)
	MCONFIG_MACHINE_START(poly88_machine_start)
	MCONFIG_MACHINE_RESET(machine_reset_poly88)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 239)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(video_update_poly88)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", poly88_cassette_config)
	MCONFIG_MSM8251_ADD("uart", poly88_usart_interface)
	MCONFIG_SNAPSHOT_ADD("snapshot", poly88_snapshot_load, "img", 0)
MCONFIG_END

MCONFIG_START(poly8813_machine_config)
	MCONFIG_INCLUDE(poly88_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, poly8813_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, poly8813_io)
MCONFIG_END

// clang-format off
ROM_START(poly88)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("polymon4.bin", 0x0000, 0x0400, "")
	ROM_LOAD("tbasic_1.rom", 0x0400, 0x0400, "")
	ROM_LOAD("tbasic_2.rom", 0x0800, 0x0400, "")
ROM_END

ROM_START(poly8813)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("poly8813-1.bin", 0x0000, 0x0400, "")
	ROM_LOAD("poly8813-2.rom", 0x0400, 0x0400, "")
	ROM_LOAD("poly8813-3.rom", 0x0800, 0x0400, "")
ROM_END
// clang-format on

extern const game_driver driver_poly88;
// Its map decodes the RAM at 0C00 with a 0x200 mirror, so 0E10 and 0C10 are the same byte. Port
// numbers are cut to eight bits by the I/O map's global mask, and unmapped reads return high bits.
const game_driver driver_poly88 = { "src/drux/drivers/poly88.cpp", "0", "poly88", "Poly-88", "1976",
	                                "PolyMorphic Systems", poly88_machine_config, INPUT_PORTS_NAME(poly88),
	                                init_poly88, ROM_NAME(poly88), nullptr, 0 };

extern const game_driver driver_poly8813;
// A clone of poly88 that shares its inputs and init routine but replaces both address maps. Its
// map points poly88_video_ram at 1800 instead of F800, which lets the same video update serve both
// machines without knowing which one runs.
const game_driver driver_poly8813 = { "src/drux/drivers/poly88.cpp", "poly88", "poly8813", "Poly-8813", "1977",
	                                  "PolyMorphic Systems", poly8813_machine_config, INPUT_PORTS_NAME(poly88),
	                                  init_poly88, ROM_NAME(poly8813), nullptr, GAME_NOT_WORKING };
