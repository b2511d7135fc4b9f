// tx0.cpp - the TX-0 screen: the CRT window (its phosphor as palette
// levels), the console redrawn from the CPU's registers every frame, and the
// typewriter paper with its font and character table.
#include "drux/drivers/tx0.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/video/crt.h"
#include "emu/video/glyph5x7.h"

#include <cstdio>
#include <cstring>

namespace {

// Pens 0 to 68 are the CRT's brightness levels, so PEN_BLACK must stay equal to CRT_LEVELS. The
// order from PEN_BLACK to PEN_GREY must match the fixed array in tx0_palette_init.
enum : uint16_t
{
	PEN_BLACK = 69, PEN_WHITE = 70, PEN_LAMP_ON = 71, PEN_LAMP_OFF = 72, PEN_RED = 73, PEN_GREY = 74,
	// Not a pen: each COLOR_ value picks a pair, paper then ink, from glyph_colours in
	// tx0_palette_init.
	COLOR_LABEL = 0,   // black paper, white ink
	COLOR_PAPER = 1,   // white paper, black ink
};

constexpr int CRT_LEVELS = 69;

/* ----- the font ----- */

struct glyph_rows
{
	char c;
	// Top row first, with the leftmost pixel in bit 7: 0x70 is one blank pixel, then three set
	// ones.
	uint8_t rows[8];
};

// Shapes of our own where the 5 x 7 set has none we want: the plain zero,
// full-height bar and underscore, descenders and the lattice of code 127.
const glyph_rows own_glyphs[] = {
	{ '0', { 0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70, 0x00 } },
	{ '|', { 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 } },
	{ '_', { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfc } },
	{ 'g', { 0x00, 0x00, 0x78, 0x88, 0x88, 0x78, 0x08, 0x70 } },
	{ 'j', { 0x10, 0x00, 0x30, 0x10, 0x10, 0x10, 0x90, 0x60 } },
	{ 'p', { 0x00, 0x00, 0xf0, 0x88, 0x88, 0xf0, 0x80, 0x80 } },
	{ 'q', { 0x00, 0x00, 0x78, 0x88, 0x88, 0x78, 0x08, 0x08 } },
	{ 'y', { 0x00, 0x00, 0x88, 0x88, 0x88, 0x78, 0x08, 0x70 } },
	{ 127, { 0x20, 0x50, 0x20, 0x50, 0xa8, 0x50, 0x00, 0x00 } },
};

/* ----- the typewriter ----- */

// Glyph codes by typewriter code, lower case then upper case; 0 and
// 0x80-0x8a select blank glyphs.
// clang-format off
const uint8_t typewriter_table[2][64] = {
	{
		0,   0,   'e', '8', 0,   '|', 'a', '3',
		' ', '=', 's', '4', 'i', '+', 'u', '2',
		0,   '.', 'd', '5', 'r', '1', 'j', '7',
		'n', ',', 'f', '6', 'c', '-', 'k', 0,
		't', 0,   'z', 0,   'l', 0,   'w', 0,
		'h', 0,   'y', 0,   'p', 0,   'q', 0,
		'o', 0,   'b', 0,   'g', 0,   '9', 0,
		'm', 0,   'x', 0,   'v', 0,   '0', 0,
	},
	{
		0,   0,   'E', 0x88, 0,   '_', 'A', 0x83,
		' ', ':', 'S', 0x84, 'I', '/', 'U', 0x82,
		0,   ')', 'D', 0x85, 'R', 0x81, 'J', 0x87,
		'N', '(', 'F', 0x86, 'C', 0x8a, 'K', 0,
		'T', 0,   'Z', 0,    'L', 0,    'W', 0,
		'H', 0,   'Y', 0,    'P', 0,    'Q', 0,
		'O', 0,   'B', 0,    'G', 0,    0x89, 0,
		'M', 0,   'X', 0,    'V', 0,    0x80, 0,
	},
};
// clang-format on

void draw_glyph(running_machine *machine, bitmap_t *bitmap, int glyph, int color, int x, int y)
{
	// Pen 0 is transparent, so only the ink is written. A character typed after a backspace
	// therefore prints over the earlier one.
	gfx_draw_transparent_pen(bitmap, nullptr, machine->gfx[0], uint32_t(glyph), uint32_t(color), 0, 0, x, y, 0);
}

void draw_label(running_machine *machine, bitmap_t *bitmap, const char *text, int x, int y)
{
	// The glyph number is the character code less 32: 'A' (65) is glyph 33. The mask keeps it
	// within the 128 glyphs of the font.
	for (; *text != 0; text++, x += 8)
		draw_glyph(machine, bitmap, (*text - 32) & 127, COLOR_LABEL, x, y);
}

void line_feed(tx0_driver_state *state)
{
	bitmap_t *paper = state->typewriter_bitmap;
	// The copy must go from the top down: row y takes row y + 8, which has not been overwritten
	// yet.
	for (int y = 0; y < TX0_PAPER_HEIGHT - 8; y++)
		std::memcpy(bitmap_addr16(paper, y, 0), bitmap_addr16(paper, y + 8, 0), TX0_PAPER_WIDTH * sizeof(uint16_t));
	// The copy leaves old text in the last eight rows. They are blanked because typing draws there
	// without erasing.
	const rectangle bottom = { 0, TX0_PAPER_WIDTH - 1, TX0_PAPER_HEIGHT - 8, TX0_PAPER_HEIGHT - 1 };
	bitmap_fill_rect(paper, &bottom, PEN_WHITE);
}

/* ----- the console ----- */

void fill(bitmap_t *bitmap, int x0, int y0, int x1, int y1, uint16_t pen)
{
	// The rectangle takes both x bounds before both y bounds, unlike the arguments, and its bounds
	// are inclusive.
	const rectangle area = { x0, x1, y0, y1 };
	bitmap_fill_rect(bitmap, &area, pen);
}

// A lamp is a 6 x 6 square in an 8 x 8 cell. The one-pixel border is never written and keeps the
// panel's black, which separates neighbouring lamps.
void lamp(bitmap_t *panel, int x, int y, bool lit)
{
	for (int r = 1; r <= 6; r++)
	{
		uint16_t *row = bitmap_addr16(panel, y + r, x + 1);
		for (int c = 0; c < 6; c++)
			row[c] = lit ? PEN_LAMP_ON : PEN_LAMP_OFF;
	}
}

// clang-format off
constexpr char switch_up[8][9] = {
	"KKKWWKKK", "KKWWWWKK", "KgWWWWgK", "KgKWWKgK", "KgKKKKgK", "KggKKggK", "KKggggKK", "KKKKKKKK",
};
// clang-format on

struct switch_patterns
{
	// Rows of pens built at compile time from the letters of switch_up, so that toggle can copy a
	// whole row at once.
	uint16_t up[8][8], down[8][8];
	constexpr switch_patterns() : up(), down()
	{
		for (int r = 0; r < 8; r++)
			for (int c = 0; c < 8; c++)
			{
				const char p = switch_up[r][c];
				up[r][c] = p == 'W' ? PEN_WHITE : p == 'g' ? PEN_GREY : PEN_BLACK;
				down[7 - r][c] = up[r][c];   // the down switch is the up one upside down
			}
	}
};
constexpr switch_patterns switches;

// Overwrites the whole 8 x 8 cell, so a flipped switch needs no erasing. One pattern row is 16
// bytes, eight 16-bit pens.
void toggle(bitmap_t *panel, int x, int y, bool up)
{
	const uint16_t (*pattern)[8] = up ? switches.up : switches.down;
	for (int r = 0; r < 8; r++)
		std::memcpy(bitmap_addr16(panel, y + r, x), pattern[r], sizeof(pattern[r]));
}

// Bit 0 is the rightmost lamp, at x 160, and each higher bit sits eight pixels further left. Bit
// 17 lands at x 24 and bit 15 at x 40, so registers of different widths line up at their low ends.
void lamp_row(bitmap_t *panel, uint32_t value, int bits, int y)
{
	for (int b = 0; b < bits; b++)
		lamp(panel, 160 - 8 * b, y, (value >> b) & 1);
}

void switch_row(bitmap_t *panel, uint32_t value, int y)
{
	for (int b = 0; b < 18; b++)
		toggle(panel, 160 - 8 * b, y, (value >> b) & 1);
}

uint32_t reg(running_device *cpu, int n) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + n)); }

// Draws only the lamp and switch cells, eight pixels below their labels in the register rows. The
// labels lie outside these cells and so survive the redraw.
void draw_console(running_device *cpu, bitmap_t *panel)
{
	lamp_row(panel, reg(cpu, TX0_PC), 16, 8);
	lamp_row(panel, reg(cpu, TX0_MAR), 16, 24);
	lamp_row(panel, reg(cpu, TX0_MBR), 18, 40);
	lamp_row(panel, reg(cpu, TX0_AC), 18, 56);
	lamp_row(panel, reg(cpu, TX0_LR), 18, 72);
	lamp_row(panel, reg(cpu, TX0_XR), 14, 88);
	switch_row(panel, reg(cpu, TX0_TBR), 104);
	switch_row(panel, reg(cpu, TX0_TAC), 120);
	const uint32_t cm_sel = reg(cpu, TX0_CM_SEL), lr_sel = reg(cpu, TX0_LR_SEL);
	for (int n = 0; n < 16; n++)
	{
		// Row n shows the 18 switches of word n, with bit n of cm_sel to the left and bit n of
		// lr_sel to the right. Row 3 is at y 160.
		const int y = 136 + 8 * n;
		toggle(panel, 16, y, (cm_sel >> n) & 1);
		switch_row(panel, reg(cpu, TX0_TSS00 + n), y);
		toggle(panel, 168, y, (lr_sel >> n) & 1);
	}
	toggle(panel, 192, 8, reg(cpu, TX0_STOP_CYC0) != 0);
	toggle(panel, 192, 16, reg(cpu, TX0_STOP_CYC1) != 0);
	toggle(panel, 192, 24, reg(cpu, TX0_GBL_CM_SEL) != 0);
	lamp(panel, 192, 32, reg(cpu, TX0_RUN) != 0);
	const uint32_t cycle = reg(cpu, TX0_CYCLE);
	lamp(panel, 192, 40, cycle & 1);
	lamp(panel, 192, 48, cycle & 2);
	lamp(panel, 192, 56, reg(cpu, TX0_RIM) != 0);
	lamp(panel, 192, 64, reg(cpu, TX0_IOH) != 0);
	lamp(panel, 192, 72, reg(cpu, TX0_IOS) != 0);
	const uint32_t ir = reg(cpu, TX0_IR), pf = reg(cpu, TX0_PF);
	// Five bits counted down from x 224 and six from x 232 both put the highest bit at x 192.
	for (int b = 0; b < 5; b++)
		lamp(panel, 224 - 8 * b, 88, (ir >> b) & 1);
	for (int b = 0; b < 6; b++)
		lamp(panel, 232 - 8 * b, 104, (pf >> b) & 1);
}

void draw_console_labels(running_machine *machine, bitmap_t *panel)
{
	static const struct { const char *text; int x, y; } labels[] = {
		{ "program counter", 25, 0 }, { "memory address reg.", 25, 16 }, { "memory buffer reg.", 25, 32 },
		{ "accumulator", 25, 48 },    { "live register", 25, 64 },       { "index register", 25, 80 },
		{ "TBR", 25, 96 },            { "TAC", 25, 112 },                { "TSS", 25, 128 },
		{ "cm", 9, 128 },             { "lr", 169, 128 },                { "stop c0", 201, 8 },
		{ "stop c1", 201, 16 },       { "cm select", 201, 24 },          { "run", 201, 32 },
		{ "cycle1", 201, 40 },        { "cycle2", 201, 48 },             { "read in", 201, 56 },
		{ "i-o halt", 201, 64 },      { "i-o sync", 201, 72 },           { "instr", 201, 80 },
		{ "pgm flags", 201, 96 },
	};
	for (const auto &label : labels)
		draw_label(machine, panel, label.text, label.x, label.y);
	for (int n = 0; n < 16; n++)
	{
		char number[8];
		// Octal, padded to two characters, so the last row, 15, is numbered 17.
		std::snprintf(number, sizeof(number), "%2o", unsigned(n));
		draw_label(machine, panel, number, 1, 136 + 8 * n);
	}
	fill(panel, 188, 8, 188, 255, PEN_WHITE);
}

} // anonymous namespace

void tx0_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, TX0_PALETTE_COLOURS);
	machine->colortable = table;
	// the phosphor: a fast and a slow component, each halving at its own rate
	double fast = 255.0, slow = 255.0;
	// Level 68 comes out as (204, 204, 255). Twelve steps lower, at level 56, fast is down to a
	// sixteenth and slow to a half, which gives (91, 91, 24): the glow turns from bluish to yellow
	// as it fades.
	for (int i = CRT_LEVELS - 1; i >= 1; i--)
	{
		const uint32_t rg = uint32_t(0.1 * fast + 0.7 * slow + 0.5);
		const uint32_t b = uint32_t(0.924 * fast + 0.076 * slow + 0.5);
		colortable_palette_set_color(table, uint32_t(i), 0xff000000u | rg << 16 | rg << 8 | b);
		fast *= 0.7937005259840998;   // 2^(-1/3)
		slow *= 0.9438743126816935;   // 2^(-1/12)
	}
	static const rgb_t fixed[] = { 0xff000000u, 0xffffffffu, 0xff00ff00u, 0xff004000u, 0xffff0000u, 0xff808080u };
	// The loop stops at level 1, so the dark level is set by hand.
	colortable_palette_set_color(table, 0, 0xff000000u);
	for (int i = 0; i < 6; i++)
		colortable_palette_set_color(table, uint32_t(PEN_BLACK + i), fixed[i]);
	// The first entries map each pen to the colour of the same number, so bitmaps can hold pens
	// directly. The six entries after them are the paper and ink pairs for glyphs.
	for (uint32_t pen = 0; pen < TX0_PALETTE_COLOURS; pen++)
		colortable_entry_set_value(table, pen, uint16_t(pen));
	static const uint16_t glyph_colours[6] = { PEN_BLACK, PEN_WHITE, PEN_WHITE, PEN_BLACK, PEN_WHITE, PEN_RED };
	for (uint32_t i = 0; i < 6; i++)
		colortable_entry_set_value(table, TX0_PALETTE_COLOURS + i, glyph_colours[i]);
}

// Builds 128 glyphs of eight bytes, glyph g standing for character g + 32. Clearing the font first
// leaves the space and glyphs 96 to 127 blank, and the typewriter table relies on that.
void tx0_driver_init(running_machine *machine)
{
	uint8_t *font = memory_region_base(machine, "gfx1");
	std::memset(font, 0, 0x400);
	for (int g = 1; g <= 94; g++)
	{
		const uint8_t *shape = glyph5x7(g + 32);
		// The set has seven rows, so the eighth stays blank. The shift moves the five columns to
		// the left end of the byte.
		for (int row = 0; row < 7; row++)
			font[8 * g + row] = uint8_t(shape[row] << 3);
	}
	// Runs last so that these shapes replace the ones just copied. The zero goes to byte 8 * 16 =
	// 128, and code 127 fills glyph 95, which the loop above does not reach.
	for (const glyph_rows &own : own_glyphs)
		std::memcpy(font + 8 * (own.c - 32), own.rows, 8);
}

void tx0_video_start(running_machine *machine)
{
	tx0_driver_state *state = tx0_get_state(machine);
	state->crt_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, TX0_CRT_SIZE, TX0_CRT_SIZE,
	                                                  BITMAP_FORMAT_INDEXED16);
	state->panel_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, TX0_PANEL_WIDTH,
	                                                    TX0_PANEL_HEIGHT, BITMAP_FORMAT_INDEXED16);
	state->typewriter_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, TX0_PAPER_WIDTH,
	                                                         TX0_PAPER_HEIGHT, BITMAP_FORMAT_INDEXED16);
	// The fill must come before the labels, as it would wipe them out. After this the panel is
	// never cleared again.
	fill(state->panel_bitmap, 0, 0, TX0_PANEL_WIDTH - 1, TX0_PANEL_HEIGHT - 1, PEN_BLACK);
	draw_console_labels(machine, state->panel_bitmap);
	fill(state->typewriter_bitmap, 0, 0, TX0_PAPER_WIDTH - 1, TX0_PAPER_HEIGHT - 1, PEN_WHITE);
	crt_create(machine, CRT_LEVELS, 0, 0, TX0_CRT_SIZE, TX0_CRT_SIZE);
}

uint32_t tx0_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	tx0_driver_state *state = tx0_get_state(machine);
	// the screen's bitmaps take turns; the CRT draws into one that keeps its pixels
	crt_update_bitmap(screen, state->crt_bitmap);
	// The paper needs no redraw here, because typing changes its bitmap as it happens.
	bitmap_copy_offset(bitmap, state->crt_bitmap, 0, 0, cliprect);
	draw_console(machine_find_device(machine, "maincpu"), state->panel_bitmap);
	bitmap_copy_offset(bitmap, state->panel_bitmap, TX0_PANEL_X, 0, cliprect);
	bitmap_copy_offset(bitmap, state->typewriter_bitmap, 0, TX0_PAPER_Y, cliprect);
	return 0;
}

void tx0_typewriter_drawchar(running_machine *machine, int code)
{
	tx0_driver_state *state = tx0_get_state(machine);
	// Six bits keep the code within the 64 entries of a table row.
	code &= 077;
	switch (code)
	{
		case 020: case 061: case 077: return;
		case 043:
			if (state->typewriter_column > 0)
				state->typewriter_column--;
			return;
		// Moves to the next multiple of eight: column 5 goes to 8, and column 8 to 16. From column
		// 72 on it gives 80, which wraps when the next character prints.
		case 045: state->typewriter_column = state->typewriter_column - state->typewriter_column % 8 + 8; return;
		case 051:
			state->typewriter_column = 0;
			line_feed(state);
			return;
		// The case holds until the other case code arrives.
		case 071: state->typewriter_upper_case = 1; return;
		case 075: state->typewriter_upper_case = 0; return;
	}
	// The wrap waits for a printing character, so a full line of 80 followed by a carriage return
	// feeds the paper once, not twice.
	if (state->typewriter_column > 79)
	{
		line_feed(state);
		state->typewriter_column = 0;
	}
	// An 'e' (101) gives glyph 69. A table entry of 0 gives -32, which the mask turns into 96, the
	// same blank glyph as 0x80. Blank glyphs still advance the column.
	const unsigned glyph = unsigned(typewriter_table[state->typewriter_upper_case][code] - 32) & 127;
	draw_glyph(machine, state->typewriter_bitmap, int(glyph), COLOR_PAPER, 8 * state->typewriter_column + 1,
	           TX0_PAPER_HEIGHT - 8);
	state->typewriter_column++;
}
