// pdp1.cpp - the PDP-1's screen: the point-plotting CRT with its fading
// phosphor and the light-pen circle (512 x 512, top left), the operator
// panel drawn from the processor's registers (384 x 128, top right) and
// the typewriter's paper (640 x 160, bottom), in one 896 x 672 bitmap.
#include "drux/drivers/pdp1.h"

#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video/crt.h"
#include "emu/video/glyph5x7.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstring>

namespace {

// Builds one bitmap from three sources that live at different speeds. Plotted points go to the CRT
// emulation, which fades them; the panel and the paper are kept as pixel buffers in one shared
// state, allocated at video start and cleared from it at machine exit. Typewriter codes draw into
// the paper as they arrive, while the panel's lamps and switches are redrawn from the processor's
// registers on each update. The update then lays the light-pen circle over the CRT picture and
// copies both buffers into their places.
constexpr int CRT_SIZE = 512;
constexpr int PANEL_W = 384, PANEL_H = 128, PANEL_X = 512;
constexpr int PAPER_W = 640, PAPER_H = 160, PAPER_Y = 512;
constexpr int LEVELS = 69;
enum
{
	// Pens 0-68 are the phosphor's brightness levels, so the fixed pens start at LEVELS. From
	// PEN_FONT (75) each colour code owns a pair of pens, background then ink.
	PEN_BLACK = 69, PEN_WHITE, PEN_GREEN, PEN_DARK_GREEN, PEN_RED, PEN_GREY, PEN_FONT
};

struct
{
	uint16_t *panel;   // PANEL_H rows of PANEL_W
	uint16_t *paper;   // PAPER_H rows of PAPER_W
	// drawn_pen is the circle now in the bitmap; it is kept apart from pen so that the next update
	// can wipe it after the pen has moved.
	pdp1_lightpen pen, drawn_pen;
	// The typewriter's state: the column to print next, the case (0 or 1) and the ribbon as a
	// colour code, 1 black or 2 red.
	int column, upper, colour;
	running_machine *machine;
} video;

// Index code + 64 x case; 0x80-0x87 the typewriter's own characters.
// clang-format off
const uint8_t characters[128] = {
	' ', '1', '2', '3', '4', '5', '6', '7',  '8', '9', '*', '*', '*', '*', '*', '*',
	'0', '/', 's', 't', 'u', 'v', 'w', 'x',  'y', 'z', '*', ',', '*', '*', '*', '*',
	0x80, 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', '*', '*', '-', ')', 0x81, '(',
	'*', 'a', 'b', 'c', 'd', 'e', 'f', 'g',  'h', 'i', '*', '.', '*', '*', '*', '*',
	' ', '"', '\'', '~', 0x82, 0x83, 0x84, '<', '>', 0x85, '*', '*', '*', '*', '*', '*',
	0x86, '?', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '*', '=', '*', '*', '*', '*',
	'_', 'J', 'K', 'L', 'M', 'N', 'O', 'P',  'Q', 'R', '*', '*', '+', ']', '|', '[',
	'*', 'A', 'B', 'C', 'D', 'E', 'F', 'G',  'H', 'I', '*', 0x87, '*', '*', '*', '*',
};
// middle dot, overstrike bar, implies, or, and, up arrow, right arrow, times
const uint8_t specials[8][8] = {
	{ 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00 },
	{ 0x00, 0x00, 0x00, 0x00, 0xfc, 0x00, 0x00, 0x00 },
	{ 0x00, 0x00, 0x70, 0x08, 0x08, 0x08, 0x70, 0x00 },
	{ 0x88, 0x88, 0x88, 0x50, 0x50, 0x50, 0x20, 0x00 },
	{ 0x20, 0x50, 0x50, 0x50, 0x88, 0x88, 0x88, 0x00 },
	{ 0x20, 0x70, 0xa8, 0x20, 0x20, 0x20, 0x20, 0x00 },
	{ 0x00, 0x20, 0x10, 0xf8, 0x10, 0x20, 0x00, 0x00 },
	{ 0x00, 0x88, 0x50, 0x20, 0x50, 0x88, 0x00, 0x00 },
};
// clang-format on

// A character in colour code 0-2 with its background transparent.
void draw_char(uint16_t *pixels, int pitch, int width, int height, int c, int code, int x, int y)
{
	// The font region holds 128 cells of 8 bytes starting at character 0x20, so the special
	// character 0x87 is cell 0x67, at offset 0x338.
	const uint8_t *cell = memory_region_base(video.machine, "gfx1") + ((c - 0x20) & 127) * 8;
	// Only the ink pen of the pair is used: code 0 gives 76 (white), 1 gives 78 (black) and 2
	// gives 80 (red).
	const uint16_t ink = uint16_t(PEN_FONT + 2 * code + 1);
	for (int row = 0; row < 8; row++)
		for (int col = 0; col < 6; col++)
		{
			const int px = x + col, py = y + row;
			if (px >= 0 && px < width && py >= 0 && py < height && ((cell[row] >> (7 - col)) & 1))
				pixels[py * pitch + px] = ink;
		}
}

void panel_text(const char *text, int x, int y)
{
	for (; *text != 0; text++, x += 8)
		draw_char(video.panel, PANEL_W, PANEL_W, PANEL_H, *text, 0, x, y);
}

// Both corners are inclusive and nothing is clipped, so callers must stay within PANEL_W x
// PANEL_H.
void panel_fill(int x0, int y0, int x1, int y1, uint16_t pen)
{
	for (int y = y0; y <= y1; y++)
		for (int x = x0; x <= x1; x++)
			video.panel[y * PANEL_W + x] = pen;
}

// The highest bit is the leftmost lamp. Lamps are 6 pixels square and 8 apart: 18 bits from x = 9
// end at pixel 150, short of the divider at 156.
void lamps(uint32_t value, int bits, int x, int y)
{
	for (int i = 0; i < bits; i++)
	{
		const int lit = (value >> (bits - 1 - i)) & 1;
		panel_fill(x + 8 * i, y, x + 8 * i + 5, y + 5, lit ? PEN_GREEN : PEN_DARK_GREEN);
	}
}

void switch_symbol(int on, int x, int y)
{
	// The knob changes ends when the switch moves, so the cell is cleared first or the old knob
	// would remain.
	panel_fill(x, y, x + 7, y + 7, PEN_BLACK);
	const auto dot = [x, y](int col, int row, uint16_t pen) { video.panel[(y + row) * PANEL_W + x + col] = pen; };
	for (int c = 2; c <= 5; c++)
	{
		dot(c, 1, PEN_GREY);
		dot(c, 6, PEN_GREY);
	}
	for (int c : { 1, 2, 5, 6 })
	{
		dot(c, 2, PEN_GREY);
		dot(c, 5, PEN_GREY);
	}
	for (int r : { 3, 4 })
	{
		dot(1, r, PEN_GREY);
		dot(6, r, PEN_GREY);
	}
	// The white knob covers rows 0-3 when on and rows 4-7 when off, painted over the grey outline.
	const int k = on ? 0 : 4;
	for (int c = 3; c <= 4; c++)
	{
		dot(c, k, PEN_WHITE);
		dot(c, k + 3, PEN_WHITE);
	}
	for (int c = 2; c <= 5; c++)
	{
		dot(c, k + 1, PEN_WHITE);
		dot(c, k + 2, PEN_WHITE);
	}
}

void switches(uint32_t value, int bits, int x, int y)
{
	for (int i = 0; i < bits; i++)
		switch_symbol((value >> (bits - 1 - i)) & 1, x + 8 * i, y);
}

// Draws what never changes, once at video start. The labels survive because draw_panel repaints
// only the lamp and switch cells beside them.
void fixed_panel()
{
	panel_fill(0, 0, PANEL_W - 1, PANEL_H - 1, PEN_BLACK);
	static const char *const left[7] = { "program counter", "memory address", "memory buffer", "accumulator",
		                                 "in-out", "extend address", "test word" };
	for (int i = 0; i < 7; i++)
		panel_text(left[i], 9, 16 * i);
	static const char *const middle[13] = { "run", "cycle", "defer", "h. s. cycle", "brk. ctr. 1", "brk. ctr. 2",
		                                    "overflow", "read in", "seq. break", "extend", "i-o halt",
		                                    "i-o com'ds", "i-o sync" };
	for (int i = 0; i < 13; i++)
		panel_text(middle[i], 169, 8 + 8 * i);
	panel_text("power", 281, 8);
	panel_text("single step", 281, 16);
	panel_text("single inst.", 281, 24);
	panel_text("sense switches", 265, 40);
	panel_text("program flags", 265, 72);
	panel_text("instruction", 265, 88);
	panel_fill(156, 8, 156, 103, PEN_WHITE);
	panel_fill(260, 8, 260, 103, PEN_WHITE);
	panel_fill(272, 36, 367, 36, PEN_WHITE);
	panel_fill(272, 68, 367, 68, PEN_WHITE);
}

void draw_panel(running_device *cpu)
{
	const auto r = [cpu](int index) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); };
	// The 16-bit registers start 16 pixels further right than the 18-bit ones, which puts bit 0 of
	// each in the same column, at x = 145.
	lamps(r(PDP1_PC), 16, 25, 9);
	lamps(r(PDP1_MA), 16, 25, 25);
	lamps(r(PDP1_MB), 18, 9, 41);
	lamps(r(PDP1_AC), 18, 9, 57);
	lamps(r(PDP1_IO), 18, 9, 73);
	switches(r(PDP1_EXTEND_SW), 1, 8, 88);
	switches(r(PDP1_TA), 16, 24, 88);
	switches(r(PDP1_TW), 18, 8, 104);
	lamps(r(PDP1_RUN), 1, 161, 9);
	lamps(r(PDP1_CYC), 1, 161, 17);
	lamps(r(PDP1_DEFER), 1, 161, 25);
	// No register feeds this lamp, so it stays dark, just as the power lamp and switch below are
	// fixed on.
	lamps(0, 1, 161, 33);
	lamps(r(PDP1_BRK_CTR) & 1, 1, 161, 41);
	lamps((r(PDP1_BRK_CTR) >> 1) & 1, 1, 161, 49);
	// The order must match the labels from "overflow" down, since both are placed by index, 8 rows
	// apart.
	const int flags[7] = { PDP1_OV, PDP1_RIM, PDP1_SBM, PDP1_EXD, PDP1_IOH, PDP1_IOC, PDP1_IOS };
	for (int i = 0; i < 7; i++)
		lamps(r(flags[i]), 1, 161, 57 + 8 * i);
	lamps(1, 1, 265, 9);
	switches(1, 1, 272, 8);
	lamps(r(PDP1_SNGLSTEP), 1, 265, 17);
	switches(r(PDP1_SNGLSTEP), 1, 272, 16);
	lamps(r(PDP1_SNGLINST), 1, 265, 25);
	switches(r(PDP1_SNGLINST), 1, 272, 24);
	lamps(r(PDP1_SS), 6, 265, 49);
	switches(r(PDP1_SS), 6, 264, 56);
	lamps(r(PDP1_PF), 6, 265, 81);
	lamps(r(PDP1_IR), 5, 265, 97);
}

void circle(bitmap_t *bitmap, const pdp1_lightpen &pen, uint16_t colour)
{
	// Pen coordinates run to 1023 and are scaled to the 512-pixel screen. A circle near an edge
	// may leave it, and put drops those points so they cannot reach the panel or the paper.
	const int x = pen.x * 512 / 1023, y = pen.y * 512 / 1023, r = pen.radius * 512 / 1023;
	const auto put = [bitmap, colour](int px, int py) {
		if (px >= 0 && px < CRT_SIZE && py >= 0 && py < CRT_SIZE)
			*bitmap_addr16(bitmap, py, px) = colour;
	};
	// One eighth of the circle is computed and mirrored to the other seven. Rounding the limit up
	// lets neighbouring arcs meet: a radius of 10 steps a from 0 to 8.
	const int last = int(std::ceil(r / 1.4142135623730951));
	for (int a = 0; a <= last; a++)
	{
		const int b = int(std::sqrt(double(r * r - a * a)) + 0.5);
		put(x - a, y - b); put(x - a, y + b); put(x + a, y - b); put(x + a, y + b);
		put(x - b, y - a); put(x - b, y + a); put(x + b, y - a); put(x + b, y + a);
	}
}

void line_feed()
{
	// Source and destination overlap, which memmove allows and memcpy does not. One text line is 8
	// pixel rows.
	std::memmove(video.paper, video.paper + 8 * PAPER_W, sizeof(uint16_t) * PAPER_W * (PAPER_H - 8));
	for (int i = (PAPER_H - 8) * PAPER_W; i < PAPER_H * PAPER_W; i++)
		video.paper[i] = PEN_WHITE;
}

void copy(bitmap_t *bitmap, const rectangle *clip, const uint16_t *src, int width, int height, int x0, int y0)
{
	// Intersects the clip with the buffer's place in the bitmap; rectangle edges are inclusive.
	const int top = clip->min_y > y0 ? clip->min_y : y0, bottom = clip->max_y < y0 + height - 1 ? clip->max_y : y0 + height - 1;
	const int left = clip->min_x > x0 ? clip->min_x : x0, right = clip->max_x < x0 + width - 1 ? clip->max_x : x0 + width - 1;
	// Without this test a negative width would become a huge size_t in the memcpy. An empty height
	// needs no test, as the loop then does not run.
	if (left > right)
		return;
	for (int y = top; y <= bottom; y++)
		std::memcpy(bitmap_addr16(bitmap, y, left), src + (y - y0) * width + (left - x0),
		            sizeof(uint16_t) * size_t(right - left + 1));
}

void forget_video(running_machine *)
{
	// The null paper pointer is what the typewriter tests before it draws a character.
	video.panel = video.paper = nullptr;
	video.machine = nullptr;
}

} // anonymous namespace

void pdp1_palette(running_machine *machine, const uint8_t *)
{
	// Two glows decay at different rates: p halves every 12 levels and q, which supplies most of
	// the blue, every 3. A fresh point is bluish, (204, 204, 255) at level 68, and has turned
	// yellow, (91, 91, 24), by level 56.
	double p = 255, q = 255;
	for (int level = LEVELS - 1; level > 0; level--)
	{
		const uint32_t rg = uint32_t(int(0.7 * p + 0.1 * q + 0.5) % 256);
		const uint32_t b = uint32_t(int(0.076 * p + 0.924 * q + 0.5) % 256);
		palette_set_entry_color(machine->palette, uint32_t(level), 0xff000000u | rg << 16 | rg << 8 | b);
		p *= 0.9438743126816935;
		q *= 0.7937005259840998;
	}
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	static const rgb_t fixed[12] = {
		0xff000000u, 0xffffffffu, 0xff00ff00u, 0xff004000u, 0xffff0000u, 0xff808080u,
		0xff000000u, 0xffffffffu, 0xffffffffu, 0xff000000u, 0xffffffffu, 0xffff0000u,   // the font's codes
	};
	for (int i = 0; i < 12; i++)
		palette_set_entry_color(machine->palette, uint32_t(PEN_BLACK + i), fixed[i]);
}

void pdp1_font_fill(running_machine *machine)
{
	uint8_t *font = memory_region_base(machine, "gfx1");
	// Clearing first leaves the eighth row of each 5x7 glyph, and the unused cells at the end,
	// blank.
	std::memset(font, 0, 0x400);
	for (int c = 0x20; c < 0x80; c++)
	{
		const uint8_t *glyph = glyph5x7(c);
		for (int row = 0; row < 7; row++)
			font[(c - 0x20) * 8 + row] = uint8_t(glyph[row] << 3);
	}
	// The typewriter's own characters follow the 96 printable ones, from offset 0x300.
	for (int s = 0; s < 8; s++)
		std::memcpy(font + (0x80 - 0x20 + s) * 8, specials[s], 8);
	// the graphics set was decoded from the region as created
	if (gfx_element *gfx = machine->gfx[0])
		for (uint32_t code = 0; code < gfx->char_count; code++)
			gfx_element_mark_dirty(gfx, code);
}

void pdp1_video_start(running_machine *machine)
{
	video.machine = machine;
	video.panel = resource_pool_alloc_array<uint16_t>(machine, PANEL_W * PANEL_H, __FILE__, __LINE__);
	video.paper = resource_pool_alloc_array<uint16_t>(machine, PAPER_W * PAPER_H, __FILE__, __LINE__);
	// Draws into the panel buffer, so it has to come after the allocation.
	fixed_panel();
	for (int i = 0; i < PAPER_W * PAPER_H; i++)
		video.paper[i] = PEN_WHITE;
	video.column = 0;
	video.upper = 0;
	video.colour = 1;
	video.pen = video.drawn_pen = pdp1_lightpen{};
	crt_create(machine, LEVELS, 0, 0, CRT_SIZE, CRT_SIZE);
	add_exit_callback(machine, forget_video);
}

void pdp1_plot(int x, int y) { crt_plot_point(x * 512 / 1023, y * 512 / 1023); }

void pdp1_typewriter_print(running_machine *, int code)
{
	code &= 077;
	switch (code)
	{
		case 034: video.colour = 1; return;
		case 035: video.colour = 2; return;
		case 072: video.upper = 0; return;
		case 074: video.upper = 1; return;
		// Moves to the next multiple of 8, and a full step when already on one: 13 goes to 16, and
		// 16 to 24.
		case 036: video.column = video.column - video.column % 8 + 8; return;
		case 075: if (video.column > 0) video.column--; return;
		case 077: video.column = 0; line_feed(); return;
	}
	if (video.paper == nullptr)
		return;
	// The wrap waits for the next printed character, so a carriage return after a full line feeds
	// the paper once, not twice. A tab can also leave the column at 80.
	if (video.column > 79)
	{
		line_feed();
		video.column = 0;
	}
	// Text goes on the bottom line, at row 152; line_feed moves older lines up.
	draw_char(video.paper, PAPER_W, PAPER_W, PAPER_H, characters[code + 64 * video.upper], video.colour,
	          8 * video.column + 1, 152);
	// These two codes, the middle dot and overstrike bar or their upper-case underscore and
	// vertical bar, do not advance, so the next character prints over them.
	if (code != 040 && code != 056)
		video.column++;
}

void pdp1_update_lightpen(const pdp1_lightpen &pen) { video.pen = pen; }

uint32_t pdp1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	// The old circle is blacked out before the CRT draws, so that the erasing cannot wipe out
	// points drawn in this update.
	if (video.drawn_pen.active)
		circle(bitmap, video.drawn_pen, PEN_BLACK);
	crt_update_bitmap(screen, bitmap);
	if (video.pen.active)
		circle(bitmap, video.pen, video.pen.down ? PEN_GREEN : PEN_RED);
	video.drawn_pen = video.pen;
	draw_panel(machine_find_device(screen->machine, "maincpu"));
	// The buffers are copied whole within the clip on each update, whether or not they changed.
	copy(bitmap, clip, video.panel, PANEL_W, PANEL_H, PANEL_X, 0);
	copy(bitmap, clip, video.paper, PAPER_W, PAPER_H, 0, PAPER_Y);
	return 0;
}

void pdp1_video_eof(running_machine *machine) { crt_end_of_frame(machine); }
