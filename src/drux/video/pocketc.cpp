// pocketc.cpp - the pocket computers' LCDs: the LCD RAM handlers, the
// palette, the indicator labels and each family's picture of its LCD RAM.
//
// A one-line LCD column is a character of "gfx1": byte n draws the low seven
// bits of n as seven dots, 3 pixels high each, bit 0 at the top (bit 7 never
// shows). Colour code c (the contrast) draws an unlit dot with pen 2c and a
// lit one with pen 2c + 1. Pen 11 is the background, 8 a lit label, 7 an
// unlit one.
#include "drux/drivers/pocketc.h"

#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <cstring>

/* ----- LCD RAM ----- */

static uint8_t pc1251_lcd[0x100];
// These buffers join the CPU side to the display: the write handlers fill them and the video
// updates only read them. Being static they start zeroed and keep their addresses, so the pointers
// handed out below stay valid.
static uint8_t pc1401_lcd[0x100];
static uint8_t pc1403_lcd[0xc0];
static uint8_t pc1350_lcd[0x1000];

uint8_t *pc1251_lcd_ram() { return pc1251_lcd; }
uint8_t *pc1401_lcd_ram() { return pc1401_lcd; }
uint8_t *pc1403_lcd_ram() { return pc1403_lcd; }
uint8_t *pc1350_lcd_ram() { return pc1350_lcd; }

// The PC-1251 and PC-1350 handlers log every access: "<model> read|write
// <offset> <value>".
static uint8_t pocketc_logged_read(const char *model, const uint8_t *ram, offs_t index, offs_t offset)
{
	// index is the position already wrapped to the buffer's size, while offset is the address as
	// the CPU gave it, so the log shows which mirror was used.
	const uint8_t data = ram[index];
	logerror("%s read %.3x %.2x\n", model, unsigned(offset), data);
	return data;
}

static void pocketc_logged_write(const char *model, uint8_t *ram, offs_t index, offs_t offset, uint8_t data)
{
	logerror("%s write %.3x %.2x\n", model, unsigned(offset), data);
	ram[index] = data;
}

uint8_t pc1251_lcd_read(address_space *, offs_t offset) { return pocketc_logged_read("pc1251", pc1251_lcd, offset & 0xff, offset); }
void pc1251_lcd_write(address_space *, offs_t offset, uint8_t data)
{
	pocketc_logged_write("pc1251", pc1251_lcd, offset & 0xff, offset, data);
}

// The mask repeats the 256 bytes through the whole range, so offset 0x13d reaches byte 0x3d.
uint8_t pc1401_lcd_read(address_space *, offs_t offset) { return pc1401_lcd[offset & 0xff]; }
void pc1401_lcd_write(address_space *, offs_t offset, uint8_t data) { pc1401_lcd[offset & 0xff] = data; }

// This buffer is 0xc0 bytes, not a power of two, so it is bounded rather than mirrored: offsets
// past its end read as 0 and writes there are dropped.
uint8_t pc1403_lcd_read(address_space *, offs_t offset) { return offset < sizeof(pc1403_lcd) ? pc1403_lcd[offset] : 0; }
void pc1403_lcd_write(address_space *, offs_t offset, uint8_t data)
{
	if (offset < sizeof(pc1403_lcd))
		pc1403_lcd[offset] = data;
}

uint8_t pc1350_lcd_read(address_space *, offs_t offset) { return pocketc_logged_read("pc1350", pc1350_lcd, offset & 0xfff, offset); }
void pc1350_lcd_write(address_space *, offs_t offset, uint8_t data)
{
	pocketc_logged_write("pc1350", pc1350_lcd, offset & 0xfff, offset, data);
}

// The keyboard line is held in the same RAM as the picture, at an offset that the drawing does not
// use.
uint8_t pc1350_keyboard_line_r() { return pc1350_lcd[0xe00]; }

/* ----- palette ----- */

const uint32_t pocketc_colours[6] = { 0x636b63, 0x5e6f67, 0xffffff, 0xffffff, 0x3c423c, 0x000000 };
// Indexed by contrast, each pair holds the colours of an unlit and a lit dot as indices into
// pocketc_colours.
const uint8_t pocketc_colour_pairs[8][2] = { { 5, 4 }, { 5, 0 }, { 5, 2 }, { 4, 5 }, { 1, 4 }, { 0, 5 }, { 1, 5 }, { 3, 5 } };

// Pens 7 and 11 both lead to colour 5, so an unlit label vanishes into the background, while pen 8
// leads to colour 1. Changing pairs 3, 4 or 5 therefore changes the labels too.
enum : uint32_t { PEN_BACKGROUND = 11, PEN_LIT = 8, PEN_UNLIT = 7 };

void pocketc_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 6);
	machine->colortable = table;
	for (uint32_t i = 0; i < 6; i++)
		colortable_palette_set_color(table, i, 0xff000000u | pocketc_colours[i]);
	// The eight pairs become pens 0-15: contrast 4 fills pen 8 with colour 1 and pen 9 with colour
	// 4.
	for (uint32_t c = 0; c < 8; c++)
	{
		colortable_entry_set_value(table, 2 * c, pocketc_colour_pairs[c][0]);
		colortable_entry_set_value(table, 2 * c + 1, pocketc_colour_pairs[c][1]);
	}
}

void pocketc_video_start(running_machine *) {}

/* ----- labels ----- */

// Rows top to bottom; '1' sets a pixel, 'e' ends the label.
typedef const char *const pocketc_label[];

static pocketc_label SHIFT = { ".11.1.1.1.111.111", "1...1.1.1.1....1.", ".1..111.1.11...1.", "..1.1.1.1.1....1.", "11..1.1.1.1....1.e" };
static pocketc_label DEF = { "11..111.111", "1.1.1...1..", "1.1.111.11.", "1.1.1...1..", "11..111.1..e" };
static pocketc_label DE = { "11..111", "1.1.1..", "1.1.111", "1.1.1..", "11..111e" };
static pocketc_label G = { ".11", "1..", "1.1", "1.1", ".11e" };
static pocketc_label RAD = { "11...1..11.", "1.1.1.1.1.1", "11..111.1.1", "1.1.1.1.1.1", "1.1.1.1.11.e" };
static pocketc_label PRO = { "11..11...1.", "1.1.1.1.1.1", "11..11..1.1", "1...1.1.1.1", "1...1.1..1.e" };
static pocketc_label RUN = { "11..1.1.1..1", "1.1.1.1.11.1", "11..1.1.1.11", "1.1.1.1.1..1", "1.1..1..1..1e" };
static pocketc_label RSV = { "11...11.1...1", "1.1.1...1...1", "11...1...1.1.", "1.1...1..1.1.", "1.1.11....1..e" };
static pocketc_label JAPAN = { "..1..1..11...1..1..1", "..1.1.1.1.1.1.1.11.1", "..1.111.11..111.1.11", "1.1.1.1.1...1.1.1..1",
	                           ".1..1.1.1...1.1.1..1e" };
static pocketc_label SML = { ".11.1.1.1..", "1...111.1..", ".1..1.1.1..", "..1.1.1.1..", "11..1.1.111e" };
static pocketc_label BUSY = { "11..1.1..11.1.1", "1.1.1.1.1...1.1", "11..1.1..1..1.1", "1.1.1.1...1..1.", "11...1..11...1.e" };
static pocketc_label HYP = { "1.1.1.1.11.", "1.1.1.1.1.1", "111.1.1.11.", "1.1..1..1..", "1.1..1..1..e" };
static pocketc_label E = { "111", "1..", "111", "1..", "111e" };
static pocketc_label M = { "1...1", "11.11", "1.1.1", "1...1", "1...1e" };
static pocketc_label PAREN = { ".1.1.", "1...1", "1...1", "1...1", ".1.1.e" };
static pocketc_label BAR = { "11111", "11111", "11111e" };
static pocketc_label J1 = { "..1.....1.", ".11111.111", "..1..1..1.", ".1...1..1.", "1...1..1..e" };
static pocketc_label J2 = { "....1....", ".1..1..1.", "1...1...1", "....1....", "...1.....e" };

// Unclipped: every label position lies inside its model's screen.
static void pocketc_draw_special(bitmap_t *bitmap, int x, int y, const char *const *label, uint32_t pen)
{
	// The row loop has no bound of its own, so the 'e' is its only way out; a label without one
	// would be read past its end. Pixels marked '.' are left as they were.
	for (int i = 0;; i++)
		for (int j = 0; label[i][j] != 0; j++)
		{
			if (label[i][j] == 'e')
				return;
			if (label[i][j] == '1')
				*bitmap_addr16(bitmap, y + i, x + j) = uint16_t(pen);
		}
}

// Ties a label to the LCD bit that lights it. The position is relative to the origin passed to
// pocketc_draw_labels, so it may be negative, as with the PC-1403's row at y = -13.
struct pocketc_label_spot
{
	const char *const *label;
	int x, y;
	uint16_t byte;
	uint8_t bit;
};

static void pocketc_draw_labels(bitmap_t *bitmap, const uint8_t *lcd, const pocketc_label_spot *spots, size_t count,
                                int x0 = 0, int y0 = 0, uint32_t lit = PEN_LIT)
{
	for (size_t i = 0; i < count; i++)
	{
		const pocketc_label_spot &s = spots[i];
		// Every label is drawn, lit or not. The caller can pass the unlit pen as lit to darken the
		// whole set whatever the RAM holds.
		pocketc_draw_special(bitmap, x0 + s.x, y0 + s.y, s.label, (lcd[s.byte] >> s.bit) & 1 ? lit : PEN_UNLIT);
	}
}

/* ----- one-line displays ----- */

static uint32_t pocketc_contrast(running_machine *machine) { return input_port_read(machine, "DSW0") & 0x07; }

// chars characters of five columns from x0 at y, each column width pixels
// wide (a character six columns apart); byte_of(n, k) is the LCD byte of
// character n's column k.
template <class ByteOf>
static void pocketc_draw_line(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect, const uint8_t *lcd,
                              int chars, int x0, int y, int width, ByteOf byte_of)
{
	// The contrast is the gfx colour code, 0-7, read once so that the whole line uses the same
	// pair.
	const uint32_t contrast = pocketc_contrast(machine);
	for (int n = 0; n < chars; n++)
		for (int k = 0; k < 5; k++)
			gfx_draw_opaque(bitmap, cliprect, machine->gfx[0], lcd[byte_of(n, k)] & 0x7f, contrast, 0, 0,
			                x0 + 6 * width * n + width * k, y);
}

uint32_t pc1251_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The gaps between characters and the space around the labels are painted by this fill alone,
	// so it must come first.
	bitmap_fill_rect(bitmap, cliprect, PEN_BACKGROUND);
	// The left 12 characters read upwards from 0x00 to 0x3b, but the right 12 are stored
	// backwards: character 12 starts at 0x7b and character 23 ends at 0x40. The bytes from 0x3c,
	// which neither half uses, carry the indicators.
	pocketc_draw_line(screen->machine, bitmap, cliprect, pc1251_lcd, 24, 68, 62, 3,
	                  [](int n, int k) { return n < 12 ? 5 * n + k : 0x7b - 5 * (n - 12) - k; });
	static const pocketc_label_spot labels[] = {
		{ DE, 202, 52, 0x3c, 3 }, { G, 210, 52, 0x3c, 2 }, { RAD, 214, 52, 0x3d, 2 }, { DEF, 86, 52, 0x3c, 0 },
		{ SHIFT, 68, 52, 0x3d, 1 }, { PRO, 106, 52, 0x3e, 0 }, { RUN, 121, 52, 0x3e, 1 }, { RSV, 136, 52, 0x3e, 2 },
	};
	pocketc_draw_labels(bitmap, pc1251_lcd, labels, sizeof(labels) / sizeof(labels[0]));
	return 0;
}

uint32_t pc1401_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, PEN_BACKGROUND);
	// Bit 0 of outc switches the characters on; the labels below do not depend on it. The halves
	// are wired as on the PC-1251 but 8 characters long: 0x00 up to 0x27, then 0x67 down to 0x40.
	if (pc1401_latches().outc & 0x01)
		pocketc_draw_line(screen->machine, bitmap, cliprect, pc1401_lcd, 16, 114, 57, 2,
		                  [](int n, int k) { return n < 8 ? 5 * n + k : 0x67 - 5 * (n - 8) - k; });
	static const pocketc_label_spot labels[] = {
		{ BAR, 263, 81, 0x3c, 3 }, { BUSY, 114, 47, 0x3d, 0 }, { DEF, 132, 47, 0x3d, 1 }, { SHIFT, 157, 47, 0x3d, 2 },
		{ HYP, 177, 47, 0x3d, 3 }, { BAR, 152, 81, 0x3d, 4 }, { BAR, 137, 81, 0x3d, 5 }, { BAR, 122, 81, 0x3d, 6 },
		{ E, 297, 47, 0x7c, 0 }, { M, 290, 47, 0x7c, 1 }, { PAREN, 282, 47, 0x7c, 2 }, { RAD, 252, 47, 0x7c, 3 },
		{ G, 248, 47, 0x7c, 4 }, { DE, 240, 47, 0x7c, 5 }, { BAR, 279, 81, 0x7c, 6 },
	};
	pocketc_draw_labels(bitmap, pc1401_lcd, labels, sizeof(labels) / sizeof(labels[0]));
	return 0;
}

// The picture's origin, set at video start for the model that is running; the update places the
// characters and all the labels from it.
static int pc1403_x0, pc1403_y0;

void pc1403_video_start(running_machine *machine)
{
	// Only the exact driver name selects the second origin; a missing driver gets the first.
	const bool h = machine->gamedrv != nullptr && std::strcmp(machine->gamedrv->name, "pc1403h") == 0;
	pc1403_x0 = h ? 155 : 152;
	pc1403_y0 = h ? 69 : 67;
}

uint32_t pc1403_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint8_t outc = pc1403_latches().outc;
	const int x0 = pc1403_x0, y0 = pc1403_y0;
	bitmap_fill_rect(bitmap, cliprect, PEN_BACKGROUND);
	if (outc & 0x01)
		pocketc_draw_line(screen->machine, bitmap, cliprect, pc1403_lcd, 24, x0, y0, 2, [](int n, int k) {
			// Six runs cover 0x00-0x3b and 0x40-0x7b once each, but not in screen order. On the
			// left, characters 6-8 come from 0x2d-0x3b and 9-11 from the lower 0x1e-0x2c. The
			// right half counts down: 12-14 from 0x6c to 0x5e, 15-17 from 0x7b to 0x6d and 18-23
			// from 0x5d to 0x40.
			if (n < 6) return 5 * n + k;
			if (n < 9) return 0x2d + 5 * (n - 6) + k;
			if (n < 12) return 0x1e + 5 * (n - 9) + k;
			if (n < 15) return 0x6c - 5 * (n - 12) - k;
			if (n < 18) return 0x7b - 5 * (n - 15) - k;
			return 0x5d - 5 * (n - 18) - k;
		});
	// BUSY stays lit while the display is off, unless outc bit 3 turns it off.
	uint32_t busy;
	// The order of the tests sets the priority: an outc of 0x08 gives an unlit label although the
	// display is off, 0x00 a lit one, and only 0x01 lets the RAM bit decide.
	if (outc & 0x08)
		busy = PEN_UNLIT;
	else if (!(outc & 0x01))
		busy = PEN_LIT;
	else
		busy = (pc1403_lcd[0x3d] & 0x01) ? PEN_LIT : PEN_UNLIT;
	// BUSY follows its own rule, so it is drawn here and kept out of the table below.
	pocketc_draw_special(bitmap, x0, y0 - 13, BUSY, busy);
	static const pocketc_label_spot labels[] = {
		{ DEF, 18, -13, 0x3d, 1 }, { SHIFT, 43, -13, 0x3d, 2 }, { HYP, 63, -13, 0x3d, 3 },
		{ J1, 155, -13, 0x3c, 0 }, { J2, 167, -13, 0x3c, 1 }, { SML, 178, -13, 0x3c, 2 },
		{ DE, 191, -13, 0x7c, 5 }, { G, 199, -13, 0x7c, 4 }, { RAD, 203, -13, 0x7c, 3 },
		{ PAREN, 266, -13, 0x7c, 2 }, { M, 274, -13, 0x7c, 1 }, { E, 281, -13, 0x7c, 0 },
		{ BAR, 10, 27, 0x3c, 6 }, { BAR, 31, 27, 0x3d, 6 }, { BAR, 52, 27, 0x3d, 5 }, { BAR, 73, 27, 0x3d, 4 },
		{ BAR, 94, 27, 0x3c, 5 }, { BAR, 232, 27, 0x3c, 4 }, { BAR, 253, 27, 0x3c, 3 }, { BAR, 274, 27, 0x7c, 6 },
	};
	// With the display off, the other labels go dark even if their bits are set.
	pocketc_draw_labels(bitmap, pc1403_lcd, labels, sizeof(labels) / sizeof(labels[0]), x0, y0,
	                    (outc & 0x01) ? PEN_LIT : PEN_UNLIT);
	return 0;
}

/* ----- the PC-1350's dot matrix ----- */

uint32_t pc1350_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint32_t contrast = pocketc_contrast(screen->machine);
	static const int line_start[4] = { 0x00, 0x40, 0x1e, 0x5e };
	bitmap_fill_rect(bitmap, cliprect, PEN_BACKGROUND);
	for (int l = 0; l < 4; l++)
		for (int b = 0; b < 5; b++)
			for (int k = 0; k < 30; k++)
			{
				const uint8_t byte = pc1350_lcd[line_start[l] + 0x200 * b + k];
				const int x = 76 + 60 * b + 2 * k;
				// All eight bits are shown here, bit 0 at the top, unlike the one-line displays
				// with their seven.
				for (int bit = 0; bit < 8; bit++)
				{
					const uint16_t pen = pocketc_colour_pairs[contrast][(byte >> bit) & 1];
					const int y = 45 + 16 * l + 2 * bit;
					// Each dot is a 2 x 2 square written straight to the bitmap without regard to
					// cliprect, so the bitmap must reach x = 375 and y = 108.
					uint16_t *row0 = bitmap_addr16(bitmap, y, x), *row1 = bitmap_addr16(bitmap, y + 1, x);
					row0[0] = row0[1] = row1[0] = row1[1] = pen;
				}
			}
	static const pocketc_label_spot labels[] = {
		{ SHIFT, 46, 90, 0x83c, 0 }, { DEF, 46, 100, 0x83c, 1 }, { RUN, 46, 50, 0x83c, 4 },
		{ PRO, 46, 60, 0x83c, 5 }, { JAPAN, 46, 70, 0x83c, 6 }, { SML, 46, 80, 0x83c, 7 },
	};
	pocketc_draw_labels(bitmap, pc1350_lcd, labels, sizeof(labels) / sizeof(labels[0]));
	return 0;
}
