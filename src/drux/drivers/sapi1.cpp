// sapi1.cpp - the Tesla SAPI-1: ZPS 1 and ZPS 2 are 8080 systems with a
// monitor ROM, a five-line keyboard matrix in a memory window and a 40 x 24
// character screen drawn from video RAM through the built-in font; ZPS 3 is
// a Z80 board without memory or display yet.
//
//   0000-1FFF  ROM      2000-23FF  RAM      2400-27FF  keyboard
//   3800-3FFF  video RAM (rows of 64 bytes, 40 shown)   4000-7FFF  RAM
//
// Its tests: tests/drux/drivers/test_sapi1.cpp.
#include "drux/devices/druxram.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// The keyboard lines now selected, kept in inverted form: bit n set means LINEn takes part in the
// next read. sapi1_keyboard_w sets it, sapi1_keyboard_r uses it and the machine reset clears it.
// Bits 5-7 are never set.
uint8_t sapi1_key_select;
// Set by AM_BASE in sapi1_mem, so it is valid only on machines that use that map. The window holds
// 0x800 bytes, 32 rows of 64; the last byte drawn is 64 * 23 + 39 = 1511, well inside it.
uint8_t *sapi1_video_ram;
// Counts drawn frames to time the blinking. It wraps from 255 to 0 without a visible jump, because
// a full blink cycle is 64 frames and 256 is a multiple of 64.
uint8_t sapi1_frame_count;

// 64 characters of 8 lines, pixels in bits 5-0 (bit 5 leftmost); codes
// 01-1A are A-Z, 30-39 the digits.
const uint8_t sapi1_font[64][8] = {
	/* 00 */ { 0x0c, 0x11, 0x13, 0x15, 0x17, 0x10, 0x0e, 0x00 }, { 0x04, 0x0a, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x00 },
	/* 02 */ { 0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e, 0x00 }, { 0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e, 0x00 },
	/* 04 */ { 0x1e, 0x09, 0x09, 0x09, 0x09, 0x09, 0x1e, 0x00 }, { 0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f, 0x00 },
	/* 06 */ { 0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10, 0x00 }, { 0x0e, 0x11, 0x10, 0x10, 0x13, 0x11, 0x0f, 0x00 },
	/* 08 */ { 0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11, 0x00 }, { 0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e, 0x00 },
	/* 0A */ { 0x01, 0x01, 0x01, 0x01, 0x11, 0x11, 0x0e, 0x00 }, { 0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0x00 },
	/* 0C */ { 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f, 0x00 }, { 0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00 },
	/* 0E */ { 0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x00 }, { 0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e, 0x00 },
	/* 10 */ { 0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10, 0x00 }, { 0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d, 0x00 },
	/* 12 */ { 0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11, 0x00 }, { 0x0e, 0x11, 0x10, 0x0e, 0x01, 0x11, 0x0e, 0x00 },
	/* 14 */ { 0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00 }, { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e, 0x00 },
	/* 16 */ { 0x11, 0x11, 0x11, 0x0a, 0x0a, 0x04, 0x04, 0x00 }, { 0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a, 0x00 },
	/* 18 */ { 0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11, 0x00 }, { 0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04, 0x00 },
	/* 1A */ { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f, 0x00 }, { 0x1c, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1c, 0x00 },
	/* 1C */ { 0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00 }, { 0x07, 0x01, 0x01, 0x01, 0x01, 0x01, 0x07, 0x00 },
	/* 1E */ { 0x0e, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1f, 0x00 },
	/* 20 */ { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, { 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04, 0x00 },
	/* 22 */ { 0x0a, 0x0a, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00 }, { 0x0a, 0x0a, 0x1f, 0x0a, 0x1f, 0x0a, 0x0a, 0x00 },
	/* 24 */ { 0x00, 0x11, 0x0e, 0x0a, 0x0e, 0x11, 0x00, 0x00 }, { 0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00 },
	/* 26 */ { 0x04, 0x0a, 0x0a, 0x0c, 0x15, 0x12, 0x0d, 0x00 }, { 0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00 },
	/* 28 */ { 0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0x00 }, { 0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0x00 },
	/* 2A */ { 0x00, 0x04, 0x15, 0x0e, 0x15, 0x04, 0x00, 0x00 }, { 0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00, 0x00 },
	/* 2C */ { 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x10, 0x00 }, { 0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00, 0x00 },
	/* 2E */ { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00 }, { 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00, 0x00 },
	/* 30 */ { 0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e, 0x00 }, { 0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e, 0x00 },
	/* 32 */ { 0x0e, 0x11, 0x01, 0x06, 0x08, 0x10, 0x1f, 0x00 }, { 0x1f, 0x01, 0x02, 0x06, 0x01, 0x11, 0x0e, 0x00 },
	/* 34 */ { 0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02, 0x00 }, { 0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e, 0x00 },
	/* 36 */ { 0x07, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e, 0x00 }, { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00 },
	/* 38 */ { 0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e, 0x00 }, { 0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x1c, 0x00 },
	/* 3A */ { 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00 }, { 0x00, 0x00, 0x04, 0x00, 0x04, 0x04, 0x08, 0x00 },
	/* 3C */ { 0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02, 0x00 }, { 0x00, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x00, 0x00 },
	/* 3E */ { 0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08, 0x00 }, { 0x0e, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00 },
};
static_assert(sizeof(sapi1_font) == 512, "64 characters of 8 lines");

/* ----- keyboard: a 0 bit of the select byte selects a line ----- */

void sapi1_keyboard_w(address_space *, offs_t, uint8_t data)
{
	// The inversion turns the active-low select byte into set bits, and the mask drops the three
	// bits that have no line. Writing 0xfe stores 0x01 and selects LINE0, 0xfc stores 0x03 and
	// selects LINE0 and LINE1, and 0xff stores 0. The offset is ignored, so any address in
	// 2400-27FF does the same.
	sapi1_key_select = uint8_t(~data & 0x1f);
}

// The result depends on the last select byte written, so a program must write the window before it
// reads it. A held key reads as 0 in its bit, and the offset plays no part.
uint8_t sapi1_keyboard_r(address_space *space, offs_t)
{
	// Position in this array is the bit number in sapi1_key_select, and each string must equal a
	// PORT_START tag in the input ports. Reordering the entries would move whole lines of keys.
	static const char *const lines[5] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4" };
	// Starts with all keys up. The loop can only clear bits, so a read with no line selected
	// returns 0xff.
	uint8_t key = 0xff;
	// Selected lines are ANDed together, as if wired to the same eight data lines. With LINE0 and
	// LINE1 both selected, holding V or holding C gives 0xfe either way; a program must select one
	// line at a time to tell them apart, but can select all five to ask whether any key is down.
	for (int line = 0; line < 5; line++)
		if (sapi1_key_select & (1 << line))
			key &= uint8_t(input_port_read(space->machine, lines[line]));
	return key;
}

// Both machine configurations name this routine. It touches only the keyboard selection; video RAM
// and the blink counter keep their values over a reset.
void sapi1_machine_reset(running_machine *)
{
	// Zero is the stored form of a select byte whose low five bits are all 1, so keyboard reads
	// give 0xff until the program selects a line.
	sapi1_key_select = 0;
}

/* ----- video ----- */

void sapi1_video_start(running_machine *)
{
	// Done when video starts and not in the machine reset, so resetting the machine does not
	// disturb the blink phase.
	sapi1_frame_count = 0;
}

// 24 rows of 9 lines: the first 40 bytes of each 64-byte row, attribute in
// bits 7-6 (1 blinks, 2 underlines blinking, 3 doubles the width). A
// double-width cell at the right edge is cut at the 240th pixel.
uint32_t sapi1_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// 40 cells of 6 pixels. It must agree with the width given to SAPI1_SCREEN in
	// sapi1_machine_config, just as 24 rows of 9 lines must agree with the height of 216; a larger
	// value here alone would write beyond the visible line.
	const int width = 240;
	// Taken once per frame so that all blinking cells change together. Bit 5 is 0 for frames 0-31
	// and 1 for frames 32-63, which at 50 Hz is 0.64 seconds for each phase. It has to be exactly
	// 0 or 1, because it is later ANDed with a single pixel.
	const uint16_t blink = (sapi1_frame_count >> 5) & 1;
	// Each row starts again at byte 64 * r, whatever was in the row before, so double-width cells
	// shift only the rest of their own row.
	for (int r = 0; r < 24; r++)
	{
		// The pixel position is kept apart from the byte index, since after a double-width cell x
		// is no longer 6 * i.
		int x = 0;
		// Both limits are needed. The first keeps to the 40 shown bytes of the row; the second
		// ends a row that wide cells fill early. With 40 double-width codes, 20 of them reach
		// pixel 240 and bytes 20-39 are not drawn. The second also guarantees that at least one
		// pixel is left for the cell.
		for (int i = 0; i < 40 && x < width; i++)
		{
			// One byte carries both the character and its attribute. For example, 0xc1 has
			// attribute 3 and code 01, a double-width A.
			const uint8_t v = sapi1_video_ram[64 * r + i];
			const int attr = v >> 6;
			const int scale = attr == 3 ? 2 : 1;
			const int cell = 6 * scale;
			// Since x moves in steps of 6, the only cut case is a double-width cell at x = 234:
			// 234 + 12 is past 240, so shown becomes 6 and just the left three font columns
			// appear. Without this the write would run past the line.
			const int shown = x + cell <= width ? cell : width - x;
			for (int k = 0; k < 9; k++)
			{
				// The pointer already includes x, so p counts from the left edge of the cell. The
				// 16-bit access matches the screen's BITMAP_FORMAT_INDEXED16.
				uint16_t *dst = bitmap_addr16(bitmap, 9 * r + k, x);
				uint8_t line;
				if (k < 8)
					line = sapi1_font[v & 0x3f][k];
				else
					line = (attr == 2 && blink) ? 0x3f : 0x00;
				for (int p = 0; p < shown; p++)
				{
					// Dividing by scale repeats each font bit scale times. The top line of A is
					// 0x04, bit 2: at normal width it lights pixel 3, at double width pixels 6 and
					// 7.
					uint16_t pixel = (line >> (5 - p / scale)) & 1;
					// In phase 0 this clears the whole character, and in phase 1 it leaves it as
					// it is; the background is 0 in both phases, so the cell disappears and is not
					// inverted.
					if (attr == 1)
						pixel &= blink;
					// Zeros are written as well as ones, and every row is filled to pixel 240, so
					// the bitmap needs no clearing first and nothing is left from the previous
					// frame. The value is an index into the two-entry black and white palette.
					dst[p] = pixel;
				}
			}
			// Advances by the full cell even if it was cut. From 234 a wide cell leads to 246,
			// which ends the row through the x < width test.
			x += cell;
		}
	}
	// Incremented after drawing, so the first frame uses count 0 and blinking cells start out
	// dark. The blink rate follows the number of updates drawn, not CPU time.
	sapi1_frame_count++;
	return 0;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(sapi1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x23ff) AM_RAM
	AM_RANGE(0x2400, 0x27ff) AM_READWRITE(sapi1_keyboard_r, sapi1_keyboard_w)
	AM_RANGE(0x3800, 0x3fff) AM_RAM AM_BASE(&sapi1_video_ram)
	AM_RANGE(0x4000, 0x7fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sapi1_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(sapizps3_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define SKEY(mask, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__

// clang-format off
INPUT_PORTS_START(sapi1)
	PORT_START("LINE0")
	SKEY(0x01, V, PORT_CHAR('V')) SKEY(0x02, G, PORT_CHAR('G')) SKEY(0x04, T, PORT_CHAR('T'))
	SKEY(0x08, 5, PORT_CHAR('5') PORT_CHAR('~')) SKEY(0x10, B, PORT_CHAR('B') PORT_CHAR(';'))
	SKEY(0x20, H, PORT_CHAR('H') PORT_CHAR('+')) SKEY(0x40, Y, PORT_CHAR('Y') PORT_CHAR('/'))
	SKEY(0x80, 6, PORT_CHAR('6') PORT_CHAR('\''))
	PORT_START("LINE1")
	SKEY(0x01, C, PORT_CHAR('C')) SKEY(0x02, F, PORT_CHAR('F')) SKEY(0x04, R, PORT_CHAR('R'))
	SKEY(0x08, 4, PORT_CHAR('4') PORT_CHAR(0xa4)) SKEY(0x10, N, PORT_CHAR('N') PORT_CHAR(','))
	SKEY(0x20, J, PORT_CHAR('J') PORT_CHAR('-')) SKEY(0x40, U, PORT_CHAR('U') PORT_CHAR(':'))
	SKEY(0x80, 7, PORT_CHAR('7') PORT_CHAR('<'))
	PORT_START("LINE2")
	SKEY(0x01, X, PORT_CHAR('X')) SKEY(0x02, D, PORT_CHAR('D')) SKEY(0x04, E, PORT_CHAR('E'))
	SKEY(0x08, 3, PORT_CHAR('3') PORT_CHAR('"')) SKEY(0x10, M, PORT_CHAR('M') PORT_CHAR('.'))
	SKEY(0x20, K, PORT_CHAR('K') PORT_CHAR('*')) SKEY(0x40, I, PORT_CHAR('I') PORT_CHAR('@'))
	SKEY(0x80, 8, PORT_CHAR('8') PORT_CHAR('>'))
	PORT_START("LINE3")
	SKEY(0x01, Z, PORT_CHAR('Z')) SKEY(0x02, S, PORT_CHAR('S')) SKEY(0x04, W, PORT_CHAR('W'))
	SKEY(0x08, 2, PORT_CHAR('2') PORT_CHAR('?')) SKEY(0x10, SPACE, PORT_CHAR(' '))
	SKEY(0x20, L, PORT_CHAR('L') PORT_CHAR('=')) SKEY(0x40, O, PORT_CHAR('O') PORT_CHAR('#'))
	SKEY(0x80, 9, PORT_CHAR('9') PORT_CHAR('('))
	PORT_START("LINE4")
	SKEY(0x01, LSHIFT, PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)))
	SKEY(0x02, A, PORT_CHAR('A')) SKEY(0x04, Q, PORT_CHAR('Q'))
	SKEY(0x08, 1, PORT_CHAR('1') PORT_CHAR('!')) SKEY(0x10, BACKSPACE, PORT_NAME("Del") PORT_CHAR(8))
	SKEY(0x20, ENTER, PORT_CHAR(13)) SKEY(0x40, P, PORT_CHAR('P'))
	SKEY(0x80, 0, PORT_CHAR('0') PORT_CHAR(')'))
INPUT_PORTS_END
// clang-format on

#undef SKEY

/* ----- machine configurations ----- */

#define SAPI1_SCREEN(width, update)                                     \
	MCONFIG_SCREEN_ADD("screen", RASTER)                                \
	MCONFIG_SCREEN_REFRESH_RATE(50)                                     \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)                      \
	MCONFIG_SCREEN_SIZE(width, 216)                                     \
	MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, 215)                 \
	MCONFIG_PALETTE_LENGTH(2)                                           \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)                  \
	MCONFIG_VIDEO_UPDATE(update)

MCONFIG_START(sapi1_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sapi1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sapi1_io)
	MCONFIG_MACHINE_RESET(sapi1_machine_reset)

	SAPI1_SCREEN(240, sapi1_video_update)
	MCONFIG_VIDEO_START(sapi1_video_start)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

MCONFIG_START(sapizps3_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sapizps3_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sapi1_io)
	MCONFIG_MACHINE_RESET(sapi1_machine_reset)

	SAPI1_SCREEN(480, video_update_blank)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

#undef SAPI1_SCREEN

/* ----- ROM sets ----- */

// clang-format off
ROM_START(sapi1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "mb1", "MB1")
	ROMX_LOAD("sapi1.rom", 0x0000, 0x1000, CRC(c6e85b01) SHA1(2a26668249c6161aef7215a1e2b92bfdf6fe3671), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "mb2", "MB2 (ANK-1)")
	ROMX_LOAD("mb2_4.bin", 0x0000, 0x1000, CRC(a040b3e0) SHA1(586990a07a96323741679a11ff54ad0023da87bc), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "mb3", "MB3 (Consul)")
	ROMX_LOAD("mb3_1.bin", 0x0000, 0x1000, CRC(be895f88) SHA1(7fc2a92f41d978a9f0ccd0e235ea3c6146adfb6f), ROM_BIOS(3))
ROM_END

ROM_START(sapizps2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v4", "MIKOS 4")
	ROMX_LOAD("36.bin", 0x0000, 0x0800, CRC(a27f340a) SHA1(d07d208fcbe428897336c17197d3e8fb52181f38), ROM_BIOS(1))
	ROMX_LOAD("37.bin", 0x0800, 0x0800, CRC(30daa708) SHA1(66e990c40788ee25cf6cabd4842a78daf4fcdddd), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v5", "MIKOS 5")
	ROMX_LOAD("mikos5_1.bin", 0x0000, 0x0800, CRC(c2a83ca3) SHA1(a3678253d7690c89945e791ea0f8e15b081c9126), ROM_BIOS(2))
	ROMX_LOAD("mikos5_2.bin", 0x0800, 0x0800, CRC(c4458a04) SHA1(0cc909323f0e6507d95e57ea39e1deb8bd57bf89), ROM_BIOS(2))
	ROMX_LOAD("mikos5_3.bin", 0x1000, 0x0800, CRC(efb499f3) SHA1(78f0ca3ff10d7af4ae94ab820723296beb035f8f), ROM_BIOS(2))
	ROMX_LOAD("mikos5_4.bin", 0x1800, 0x0800, CRC(4d90e9be) SHA1(8ec554198697550a49432e8210d43700ef1d6a32), ROM_BIOS(2))
ROM_END

ROM_START(sapizps3)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "default", "JPR-1A")
	ROMX_LOAD("jpr1a.bin", 0x0000, 0x0800, CRC(3ed89786) SHA1(dcc8657b4884bfe58d114c539b733b73d038ee30), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "jpr1", "JPR-1")
	ROMX_LOAD("jpr1.bin", 0x0000, 0x0800, CRC(d71e8d3a) SHA1(9b3a26ea7c2f2c8a1fb10b51c1c880acc9fd806d), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "pkt1", "PKT 1")
	ROMX_LOAD("pkt1.bin", 0x0000, 0x0800, CRC(ed5a2725) SHA1(3383c15f87f976400b8d0f31829e2a95236c4b6c), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "1zmod", "JPR-1Zmod")
	ROMX_LOAD("jpr1zmod.bin", 0x0000, 0x0800, CRC(69a29b07) SHA1(1cd31032954fcd7d10b1586be62db6f7597eb4f2), ROM_BIOS(4))
ROM_END
// clang-format on

/* ----- system drivers ----- */

extern const game_driver driver_sapi1;
// The parent set of the family: "0" means it has no parent, and the two records below name "sapi1"
// as theirs. Its BIOS choices are 0x1000 bytes each, so 1000-1FFF of the ROM window keeps the 0xff
// fill from ROMREGION_ERASEFF.
const game_driver driver_sapi1 = { "src/drux/drivers/sapi1.cpp", "0", "sapi1", "SAPI-1 ZPS 1", "1985", "Tesla",
	                               sapi1_machine_config, INPUT_PORTS_NAME(sapi1), nullptr, ROM_NAME(sapi1),
	                               nullptr, GAME_NO_SOUND };
// Without the extern declaration the const record would be local to this file and could not be
// linked from elsewhere; the same holds for the other two.
extern const game_driver driver_sapizps2;
// Same machine configuration and keys as ZPS 1, so a change to sapi1_machine_config or sapi1_mem
// affects both; only the ROM set and the flags differ in behaviour. MIKOS 5 is four images of
// 0x800 bytes, which fill the ROM window 0000-1FFF exactly, while MIKOS 4 fills the first half.
const game_driver driver_sapizps2 = { "src/drux/drivers/sapi1.cpp", "sapi1", "sapizps2", "SAPI-1 ZPS 2", "1985",
	                                  "Tesla", sapi1_machine_config, INPUT_PORTS_NAME(sapi1), nullptr,
	                                  ROM_NAME(sapizps2), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_sapizps3;
// Uses its own configuration with a Z80 and a 480-pixel screen drawn by video_update_blank.
// sapizps3_mem does not set sapi1_video_ram, so sapi1_video_update must not be used here unless
// the map first provides that memory. The input ports and the reset routine are shared with the
// other two.
const game_driver driver_sapizps3 = { "src/drux/drivers/sapi1.cpp", "sapi1", "sapizps3", "SAPI-1 ZPS 3", "1985",
	                                  "Tesla", sapizps3_machine_config, INPUT_PORTS_NAME(sapi1), nullptr,
	                                  ROM_NAME(sapizps3), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
