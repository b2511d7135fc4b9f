// busicom.cpp - the Busicom 141-PF printing calculator: a 4004 with five
// 4001 ROMs and two 4002 RAMs, a keyboard scanned through a shift register,
// a drum printer of 17 columns whose hammers are enabled through a second
// shift register and fired as the wanted sector of the turning drum passes,
// a red/black ribbon and a paper advance. The screen shows the last eleven
// printed lines.
//
//   ROM 000-4FF   RAM (data) 00-7F
//   I/O 00 shifters   01 keyboard   02 printer sensors   10 printer   11 status lamps
//
// The drum's timer drives the 4004's TEST input: a sector passes every two
// ticks of 56 ms, thirteen sectors a turn.
//
// Its files:
//   tests  tests/drux/drivers/test_busicom.cpp
//   bench  bench/bench_smallsys.cpp
#include "drux/drivers/busicom.h"

#include "emu/cpu/i4004/i4004.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cmath>
#include <cstring>

namespace {

/* ----- the glyphs: strokes on a grid of 9 x 13 points, drawn soft ----- */

// Each glyph is polylines "x,y x,y ..." joined by '|' on a grid 0-8 across
// and 0-12 down.
// clang-format off
const char *const glyph_strokes[BUSICOM_GLYPHS] = {
	"",                                                           // 0  blank
	"0,0 8,0 8,12 0,12 0,0",                                      // 1  0
	"2,2 4,0 4,12|1,12 7,12",                                     // 2  1
	"0,1 1,0 7,0 8,1 8,5 0,12 8,12",                              // 3  2
	"0,0 8,0 4,5 7,6 8,8 8,11 7,12 1,12 0,11",                    // 4  3
	"6,12 6,0 0,8 8,8",                                           // 5  4
	"8,0 0,0 0,5 7,5 8,6 8,11 7,12 0,12",                         // 6  5
	"7,0 2,0 0,3 0,12 8,12 8,6 0,6",                              // 7  6
	"0,0 8,0 3,12",                                               // 8  7
	"0,0 8,0 8,12 0,12 0,0|0,6 8,6",                              // 9  8
	"8,6 0,6 0,0 8,0 8,9 5,12 1,12",                              // 10 9
	"3,11 5,11 5,12 3,12 3,11",                                   // 11 decimal point
	"3,5 5,5 5,7 3,7 3,5",                                        // 12 dot at mid-height
	"1,6 7,6",                                                    // 13 minus
	"4,2 8,6 4,10 0,6 4,2",                                       // 14 diamond
	"4,2 4,10|0,6 8,6",                                           // 15 plus
	"1,6 7,6",                                                    // 16 minus
	"1,3 7,9|7,3 1,9",                                            // 17 multiplication cross
	"0,6 8,6|3,2 5,2 5,3 3,3 3,2|3,9 5,9 5,10 3,10 3,9",          // 18 division sign
	"0,10 0,2 2,6 4,2 4,10|5,6 8,6|6.5,4.5 6.5,7.5",              // 19 M+
	"0,10 0,2 2,6 4,2 4,10|5,6 8,6",                              // 20 M-
	"0,12 8,0|3,0 8,0 8,5",                                       // 21 arrow up and right
	"0,4 8,4|0,8 8,8",                                            // 22 equals
	"0,7 2,6 4,12 6,0 8,0",                                       // 23 square root
	"8,0 0,12|0,0 2,0 2,3 0,3 0,0|6,9 8,9 8,12 6,12 6,9",         // 24 percent
	"8,0 0,0 0,12 8,12",                                          // 25 C
	"0,12 0,0 7,0 8,1 8,5 7,6 0,6|3,6 8,12",                      // 26 R
	"3,0 1,12|7,0 5,12|0,4 8,4|0,8 8,8",                          // 27 #
	"4,2 4,10|1,4 7,8|7,4 1,8",                                   // 28 asterisk
	"4,0 4,12",                                                   // 29 I
	"2,0 2,12|6,0 6,12",                                          // 30 II
	"1,0 1,12|4,0 4,12|7,0 7,12",                                 // 31 III
	"0,10 0,2 2,6 4,2 4,10|5,6 8,6|6.5,4.5 6.5,7.5",              // 32 M+
	"0,10 0,2 2,6 4,2 4,10|5,6 8,6",                              // 33 M-
	"0,0 8,0|4,0 4,12",                                           // 34 T
	"0,0 0,12|8,0 0,6 8,12",                                      // 35 K
	"8,0 0,0 0,12 8,12|0,6 6,6",                                  // 36 E
	"4,0 0,0 0,12 4,12|0,6 3,6|5,6 8,12|8,6 5,12",                // 37 Ex
	"8,0 0,0 0,12 8,12",                                          // 38 C
	"0,12 0,0 4,6 8,0 8,12",                                      // 39 M
};
// clang-format on

// A grid point is 3 pixels; the grid starts 5 pixels in and 4 down.
constexpr float GRID = 3.0f, LEFT = 5.0f, TOP = 4.0f;

// Filled once by build_glyphs and only read afterwards; it belongs to no machine, so a reset
// leaves it alone. Its values run from 0 to 7 because draw_paper adds them straight to a palette
// base.
uint8_t glyph_table[BUSICOM_GLYPHS][BUSICOM_GLYPH_ROWS][BUSICOM_GLYPH_COLUMNS];
bool glyphs_built = false;

// The point is projected on the line through a and b, and t, the place of its foot, is held to
// 0-1, so past an end the distance is to that end and strokes get round tips. For a = (0,0), b =
// (6,0) and the point (9,4), t is 1.5, held to 1, and the result is 5.
float segment_distance(float px, float py, float ax, float ay, float bx, float by)
{
	const float dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
	// length is the squared length. It is 0 when both ends coincide; t is then 0 and the segment
	// counts as a single point instead of causing a division by zero.
	float t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0;
	t = t < 0 ? 0 : (t > 1 ? 1 : t);
	const float ex = ax + t * dx - px, ey = ay + t * dy - py;
	return std::sqrt(ex * ex + ey * ey);
}

// Full ink within 1.5 pixels of a stroke, fading out over the next two.
void draw_glyph(int g)
{
	float points[32][2];
	const char *p = glyph_strokes[g];
	while (*p != 0)
	{
		int count = 0;
		while (*p != 0 && *p != '|')
		{
			char *end;
			const float x = std::strtof(p, &end);
			// The first strtof stops at the comma, so end + 1 is where y starts. A glyph string
			// must therefore have its comma directly after x.
			const float y = std::strtof(end + 1, &end);
			// Points past the 32nd are still parsed, so that p moves on, but they are not stored;
			// this keeps a long polyline from overrunning the array.
			if (count < 32)
			{
				// The grid's far corner (8,12) lands at pixel (29,40). With the 3.5 pixels of
				// fading around it, ink stays inside the 34 x 44 cell, so a larger scale or offset
				// would cut strokes off.
				points[count][0] = LEFT + x * GRID;
				points[count][1] = TOP + y * GRID;
				count++;
			}
			p = end;
			while (*p == ' ')
				p++;
		}
		if (*p == '|')
			p++;
		for (int y = 0; y < BUSICOM_GLYPH_ROWS; y++)
			for (int x = 0; x < BUSICOM_GLYPH_COLUMNS; x++)
			{
				// A polyline with fewer than two points has no segment, so the distance stays huge
				// and nothing is drawn.
				float d = 1e9f;
				for (int i = 0; i + 1 < count; i++)
					d = std::fmin(d, segment_distance(x + 0.5f, y + 0.5f, points[i][0], points[i][1], points[i + 1][0],
					                                  points[i + 1][1]));
				// For example, d = 1.5 gives 7, d = 2.5 gives 7 * 1.0 / 2 = 3.5, rounded to 4, and
				// d = 3.5 gives 0.
				const int v = d <= 1.5f ? 7 : (d >= 3.5f ? 0 : int(std::lround(7.0f * (3.5f - d) / 2.0f)));
				// Polylines of one glyph share the cell, so the stronger ink wins; a plain store
				// would let a later stroke erase an earlier one where they cross.
				if (v > glyph_table[g][y][x])
					glyph_table[g][y][x] = uint8_t(v);
			}
	}
}

void build_glyphs()
{
	// Both the machine start and busicom_glyph_intensity call this, in either order, so only the
	// first call does the work.
	if (glyphs_built)
		return;
	std::memset(glyph_table, 0, sizeof(glyph_table));
	// Glyph 0 is skipped and keeps the zeros of the memset, which makes it the blank that cleared
	// paper shows.
	for (int g = 1; g < BUSICOM_GLYPHS; g++)
		draw_glyph(g);
	glyphs_built = true;
}

/* ----- the machine: module-level state, cleared by reset ----- */

uint8_t  drum_index;
// Flips between 0 and 1 at each timer tick and is what the TEST input sees; the drum moves on only
// when it becomes 1.
uint8_t  timer_phase;
// New bits enter at bit 0. Bits 0-9 choose the keyboard row, higher ones have no effect.
uint16_t keyboard_shifter;
// New bits enter at bit 0. printer_w looks at bits 0, 1 and 3-17 only.
uint32_t printer_shifter;
uint8_t  paper[BUSICOM_LINES][BUSICOM_COLUMNS];
uint8_t  line_colour[BUSICOM_LINES];

// The paper drawn once for each change, copied to the screen every frame.
bitmap_t *paper_bitmap;
// Set by whatever alters paper or line_colour, cleared once the bitmap is redrawn. New code that
// changes either array must set it too, or the screen keeps the old picture.
bool      paper_changed;

// Bit 1 is the data bit for both registers; bit 0 shifts the keyboard's and bit 2 the printer's.
// The level counts, not an edge: each write with the bit set shifts once. Writing 0x03 shifts a 1
// into the keyboard register, 0x05 a 0 into both.
void shifter_w(address_space *, offs_t, uint8_t data)
{
	const uint32_t bit = (data >> 1) & 1;
	if (data & 0x01)
		keyboard_shifter = uint16_t((keyboard_shifter << 1) | bit);
	if (data & 0x04)
		printer_shifter = (printer_shifter << 1) | bit;
}

// The row whose number is the lowest clear bit of the shifter's bits 0-9;
// all set reads row 0.
uint8_t keyboard_r(address_space *space, offs_t)
{
	static const char *const rows[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                  "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	// A single 0 pushed in ahead of 1s walks down the rows: from 0x03ff, shifting in 0 leaves bit
	// 0 clear and selects row 0, and then shifting in 1 leaves bit 1 clear and selects row 1. Rows
	// 8 and 9 are the decimal point and rounding switches, read just like keys.
	int row = 0;
	for (int b = 0; b < 10; b++)
		if ((keyboard_shifter & (1u << b)) == 0)
		{
			row = b;
			break;
		}
	return uint8_t(input_port_read(space->machine, rows[row]));
}

void printer_ctrl_w(address_space *, offs_t, uint8_t) {}

uint8_t printer_r(address_space *space, offs_t)
{
	// Bit 0 marks sector 0, from which the program can count the sectors of a turn; it holds for
	// both ticks of that sector. Bit 3 is the paper advance key.
	return uint8_t((drum_index == 0 ? 0x01 : 0) | ((input_port_read(space->machine, "PAPERADV") & 1) << 3));
}

void printer_w(address_space *, offs_t, uint8_t data)
{
	if (data & 0x0b)
		paper_changed = true;
	if (data & 0x01)
	{
		logerror("color : %02x %02x %d\n", 1, data, drum_index);
		line_colour[10] = 1;
	}
	if (data & 0x02)
	{
		// Bits 3-17 are columns 0-14, which print glyphs 1-13. With drum_index 4, a set bit 5 puts
		// glyph 5, the digit 4, in column 2. Columns with a clear bit keep what earlier sectors
		// printed, so a line builds up over a turn.
		for (int b = 3; b <= 17; b++)
			if (printer_shifter & (1u << b))
				paper[10][b - 3] = uint8_t(drum_index + 1);
		// The last two columns have symbols of their own on the drum: glyphs 14-26 in column 15
		// and 27-39 in column 16. Sector 12 gives 39, the last glyph of the table.
		if (printer_shifter & 0x01)
			paper[10][15] = uint8_t(drum_index + 14);
		if (printer_shifter & 0x02)
			paper[10][16] = uint8_t(drum_index + 27);
	}
	if (data & 0x08)
	{
		std::memmove(paper[0], paper[1], sizeof(paper[0]) * 10);
		std::memmove(line_colour, line_colour + 1, 10);
		std::memset(paper[10], 0, sizeof(paper[10]));
		line_colour[10] = 0;
	}
}

void status_w(address_space *, offs_t, uint8_t) {}

TIMER_CALLBACK(timer_callback)
{
	// The sector changes on the tick that raises the phase, before TEST is set, so a program that
	// sees TEST go up already finds the new sector in printer_r.
	timer_phase ^= 1;
	if (timer_phase == 1)
	{
		drum_index++;
		if (drum_index == 13)
			drum_index = 0;
	}
	i4004_set_test(machine->firstcpu, timer_phase);
}

void busicom_machine_start(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, 56000000000000000LL), nullptr, 0, timer_callback, __FILE__, __LINE__,
	                  "timer_callback");
	build_glyphs();
	// The size equals the screen's, 17 columns of 40 by 11 lines of 44, so that video_update can
	// use the same coordinates in both bitmaps.
	paper_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, 680, 484, BITMAP_FORMAT_INDEXED16);
}

void busicom_machine_reset(running_machine *)
{
	drum_index = 0;
	timer_phase = 0;
	keyboard_shifter = 0;
	printer_shifter = 0;
	std::memset(paper, 0, sizeof(paper));
	std::memset(line_colour, 0, sizeof(line_colour));
	// Forces a redraw at the first frame, since the bitmap does not yet match the cleared paper.
	paper_changed = true;
}

/* ----- video ----- */

void busicom_palette_init(running_machine *machine, const uint8_t *)
{
	// Entries 0-7 run from white paper to black ink and 8-15 from white to red, so a pixel is 8 *
	// colour + intensity. Intensity 3 is entry 3 on a black line and 11 on a red one.
	static const uint8_t greys[6] = { 0xdb, 0xb7, 0x92, 0x6e, 0x49, 0x25 };
	static const uint8_t reds[7] = { 0xb0, 0xb5, 0xc0, 0xc5, 0xd0, 0xd5, 0xdf };
	palette_set_entry_color(machine->palette, 0, 0xffffffffu);
	for (int i = 0; i < 6; i++)
		palette_set_entry_color(machine->palette, uint32_t(1 + i), 0xff000000u | greys[i] * 0x010101u);
	palette_set_entry_color(machine->palette, 7, 0xff000000u);
	palette_set_entry_color(machine->palette, 8, 0xffffffffu);
	for (int i = 0; i < 7; i++)
		palette_set_entry_color(machine->palette, uint32_t(9 + i), 0xff000000u | uint32_t(reds[i]) << 16);
}

void busicom_video_start(running_machine *) {}

// Line i at y = 44i, column c at x = 40c: the glyph's 34 columns, then six
// of paper.
void draw_paper(bitmap_t *bitmap)
{
	for (int i = 0; i < BUSICOM_LINES; i++)
	{
		const uint16_t base = uint16_t(8 * line_colour[i]);
		for (int row = 0; row < BUSICOM_GLYPH_ROWS; row++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, 44 * i + row, 0);
			for (int c = 0; c < BUSICOM_COLUMNS; c++)
			{
				// The remainder keeps a glyph number within the table.
				const uint8_t *src = glyph_table[paper[i][c] % BUSICOM_GLYPHS][row];
				for (int x = 0; x < BUSICOM_GLYPH_COLUMNS; x++)
					*dst++ = uint16_t(base + src[x]);
				// The gap must be written as well: dst runs on through the row, and each column
				// has to advance it by exactly 40.
				for (int x = BUSICOM_GLYPH_COLUMNS; x < 40; x++)
					*dst++ = 0;
			}
		}
	}
}

uint32_t busicom_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (paper_changed)
	{
		draw_paper(paper_bitmap);
		paper_changed = false;
	}
	// max_x is inclusive, hence the + 1.
	const int width = cliprect->max_x - cliprect->min_x + 1;
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		std::memcpy(bitmap_addr16(bitmap, y, cliprect->min_x), bitmap_addr16(paper_bitmap, y, cliprect->min_x),
		            size_t(width) * sizeof(uint16_t));
	return 0;
}

} // anonymous namespace

uint8_t busicom_glyph_intensity(int g, int y, int x)
{
	// Built here as well, so the table can be read without a machine having been started.
	build_glyphs();
	if (g < 0 || g >= BUSICOM_GLYPHS || y < 0 || y >= BUSICOM_GLYPH_ROWS || x < 0 || x >= BUSICOM_GLYPH_COLUMNS)
		return 0;
	return glyph_table[g][y][x];
}

uint8_t busicom_paper(int line, int column)
{
	return (line >= 0 && line < BUSICOM_LINES && column >= 0 && column < BUSICOM_COLUMNS) ? paper[line][column] : 0;
}

uint8_t busicom_line_colour(int line) { return (line >= 0 && line < BUSICOM_LINES) ? line_colour[line] : 0; }

uint8_t busicom_drum_index() { return drum_index; }

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(busicom_rom, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x000, 0x4ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(busicom_ram, ADDRESS_SPACE_DATA, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x7f) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(busicom_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_WRITE(shifter_w)
	AM_RANGE(0x01, 0x01) AM_READWRITE(keyboard_r, printer_ctrl_w)
	AM_RANGE(0x02, 0x02) AM_READ(printer_r)
	AM_RANGE(0x10, 0x10) AM_WRITE(printer_w)
	AM_RANGE(0x11, 0x11) AM_WRITE(status_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define BKEY(mask, name, key) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))

// clang-format off
INPUT_PORTS_START(busicom)
	PORT_START("LINE0")
	BKEY(0x01, "CM", 1) BKEY(0x02, "RM", 2) BKEY(0x04, "M-", 3) BKEY(0x08, "M+", 4)
	PORT_START("LINE1")
	BKEY(0x01, "SQRT", S) BKEY(0x02, "%", 5) BKEY(0x04, "M=-", 6) BKEY(0x08, "M=+", 7)
	PORT_START("LINE2")
	BKEY(0x01, "diamond", D) BKEY(0x02, "/", SLASH_PAD) BKEY(0x04, "*", ASTERISK) BKEY(0x08, "=", ENTER_PAD)
	PORT_START("LINE3")
	BKEY(0x01, "-", MINUS_PAD) BKEY(0x02, "+", PLUS_PAD) BKEY(0x04, "diamond 2", TILDE) BKEY(0x08, "000", 8)
	PORT_START("LINE4")
	BKEY(0x01, "9", 9_PAD) BKEY(0x02, "6", 6_PAD) BKEY(0x04, "3", 3_PAD) BKEY(0x08, ".", DEL_PAD)
	PORT_START("LINE5")
	BKEY(0x01, "8", 8_PAD) BKEY(0x02, "5", 5_PAD) BKEY(0x04, "2", 2_PAD) BKEY(0x08, "00", 9)
	PORT_START("LINE6")
	BKEY(0x01, "7", 7_PAD) BKEY(0x02, "4", 4_PAD) BKEY(0x04, "1", 1_PAD) BKEY(0x08, "0", 0_PAD)
	PORT_START("LINE7")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Sign") PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CODE(KEYCODE(ITEM_ID_RALT))
	BKEY(0x02, "EX", X) BKEY(0x04, "CE", E) BKEY(0x08, "C", C)
	PORT_START("LINE8")
	PORT_CONFNAME(0x0f, 0x00, "Digital point")
	PORT_CONFSETTING(0x00, "0")
	PORT_CONFSETTING(0x01, "1")
	PORT_CONFSETTING(0x02, "2")
	PORT_CONFSETTING(0x03, "3")
	PORT_CONFSETTING(0x04, "4")
	PORT_CONFSETTING(0x05, "5")
	PORT_CONFSETTING(0x06, "6")
	PORT_CONFSETTING(0x08, "8")
	PORT_START("LINE9")
	PORT_CONFNAME(0x0f, 0x00, "Rounding")
	PORT_CONFSETTING(0x01, "/N")
	PORT_CONFSETTING(0x00, "FL")
	PORT_CONFSETTING(0x08, "5/4")
	PORT_START("PAPERADV")
	BKEY(0x01, "Paper adv.", SPACE)
INPUT_PORTS_END
// clang-format on

#undef BKEY

/* ----- machine configuration ----- */

MCONFIG_START(busicom_machine_config)
	MCONFIG_CPU_ADD("maincpu", i4004_get_info, 750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, busicom_rom)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, busicom_ram)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, busicom_io)
	MCONFIG_MACHINE_START(busicom_machine_start)
	MCONFIG_MACHINE_RESET(busicom_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(680, 484)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 679, 0, 483)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(busicom_palette_init)
	MCONFIG_VIDEO_START(busicom_video_start)
	MCONFIG_VIDEO_UPDATE(busicom_video_update)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(busicom)
	ROM_REGION(0x1000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("busicom.l01", 0x0000, 0x0100, "")
	ROM_LOAD("busicom.l02", 0x0100, 0x0100, "")
	ROM_LOAD("busicom.l05", 0x0200, 0x0100, "")
	ROM_LOAD("busicom.l07", 0x0300, 0x0100, "")
	ROM_LOAD("busicom.l11", 0x0400, 0x0100, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_busicom;
// A const at namespace scope is local to its file by default; the extern declaration before it
// makes the driver visible to others.
const game_driver driver_busicom = { "src/drux/drivers/busicom.cpp", "0", "busicom", "Busicom 141-PF", "1974",
	                                 "Business Computer Corporation", busicom_machine_config,
	                                 INPUT_PORTS_NAME(busicom), nullptr, ROM_NAME(busicom), nullptr,
	                                 GAME_NOT_WORKING | GAME_NO_SOUND };
