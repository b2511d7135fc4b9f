// ssystem3.cpp - the Super System III's LCD: four seven-segment digits and
// twelve symbols drawn from pixel runs, and, with the sensory board
// connected, an 8 x 8 board of the pieces of its last frame. Every run is
// written on every frame (1 lit, 0 dark); nothing else clears the bitmap.
#include "drux/drivers/ssystem3.h"

#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"

namespace {

// One horizontal stroke of a figure. Row and columns count from the figure's own top-left corner,
// so the same table serves a shape wherever it is drawn.
struct lcd_run
{
	char id;   // a segment bit of a digit, or a symbol character
	// Both columns are inclusive: { 3, 24, 0, 0 } is a single pixel.
	uint8_t row, first, last;
};

// segment bit, row, first and last column
const lcd_run digit_runs[] = {
	{ 7, 0, 4, 15 }, { 7, 1, 5, 14 }, { 7, 2, 6, 13 }, { 7, 3, 7, 12 },
	{ 6, 1, 17, 17 }, { 6, 2, 16, 17 }, { 6, 3, 15, 17 }, { 6, 4, 14, 17 }, { 6, 5, 14, 17 }, { 6, 6, 14, 17 },
	{ 6, 7, 14, 17 }, { 6, 8, 13, 16 }, { 6, 9, 13, 16 }, { 6, 10, 14, 16 }, { 6, 11, 16, 16 },
	{ 5, 14, 16, 16 }, { 5, 15, 14, 16 }, { 5, 16, 13, 16 }, { 5, 17, 13, 16 }, { 5, 18, 12, 15 },
	{ 5, 19, 12, 15 }, { 5, 20, 12, 15 }, { 5, 21, 12, 15 }, { 5, 22, 13, 15 }, { 5, 23, 14, 15 },
	{ 5, 24, 15, 15 },
	{ 4, 22, 5, 10 }, { 4, 23, 4, 11 }, { 4, 24, 3, 12 }, { 4, 25, 2, 13 },
	{ 3, 14, 1, 1 }, { 3, 15, 1, 3 }, { 3, 16, 1, 4 }, { 3, 17, 1, 4 }, { 3, 18, 0, 3 }, { 3, 19, 0, 3 },
	{ 3, 20, 0, 3 }, { 3, 21, 0, 3 }, { 3, 22, 0, 2 }, { 3, 23, 0, 1 }, { 3, 24, 0, 0 },
	{ 2, 1, 2, 2 }, { 2, 2, 2, 3 }, { 2, 3, 2, 4 }, { 2, 4, 2, 5 }, { 2, 5, 2, 5 }, { 2, 6, 2, 5 },
	{ 2, 7, 2, 5 }, { 2, 8, 1, 4 }, { 2, 9, 1, 4 }, { 2, 10, 1, 3 }, { 2, 11, 1, 1 },
	{ 1, 11, 5, 12 }, { 1, 12, 3, 14 }, { 1, 13, 3, 14 }, { 1, 14, 5, 12 },
};
// symbol character, row, first and last column
const lcd_run symbol_runs[] = {
	// '0': LCD byte 0 bit 0
	{ '0', 30, 30, 35 }, { '0', 30, 39, 44 }, { '0', 30, 48, 49 }, { '0', 30, 58, 59 }, { '0', 30, 62, 68 },
	{ '0', 30, 72, 73 }, { '0', 30, 78, 79 }, { '0', 30, 82, 89 }, { '0', 30, 92, 93 }, { '0', 30, 96, 97 },
	{ '0', 30, 102, 103 }, { '0', 30, 107, 113 }, { '0', 31, 29, 35 }, { '0', 31, 38, 45 }, { '0', 31, 48, 50 },
	{ '0', 31, 57, 59 }, { '0', 31, 62, 69 }, { '0', 31, 72, 73 }, { '0', 31, 78, 79 }, { '0', 31, 82, 89 },
	{ '0', 31, 92, 93 }, { '0', 31, 96, 98 }, { '0', 31, 102, 103 }, { '0', 31, 106, 113 }, { '0', 32, 29, 30 },
	{ '0', 32, 38, 39 }, { '0', 32, 44, 45 }, { '0', 32, 48, 51 }, { '0', 32, 56, 59 }, { '0', 32, 62, 63 },
	{ '0', 32, 68, 69 }, { '0', 32, 72, 73 }, { '0', 32, 78, 79 }, { '0', 32, 85, 86 }, { '0', 32, 92, 93 },
	{ '0', 32, 96, 99 }, { '0', 32, 102, 103 }, { '0', 32, 106, 107 }, { '0', 33, 29, 30 }, { '0', 33, 38, 39 },
	{ '0', 33, 44, 45 }, { '0', 33, 48, 49 }, { '0', 33, 51, 52 }, { '0', 33, 55, 56 }, { '0', 33, 58, 59 },
	{ '0', 33, 62, 69 }, { '0', 33, 72, 73 }, { '0', 33, 78, 79 }, { '0', 33, 85, 86 }, { '0', 33, 92, 93 },
	{ '0', 33, 96, 97 }, { '0', 33, 99, 100 }, { '0', 33, 102, 103 }, { '0', 33, 106, 107 },
	{ '0', 33, 110, 113 }, { '0', 34, 29, 30 }, { '0', 34, 38, 39 }, { '0', 34, 44, 45 }, { '0', 34, 48, 49 },
	{ '0', 34, 51, 52 }, { '0', 34, 55, 56 }, { '0', 34, 58, 59 }, { '0', 34, 62, 68 }, { '0', 34, 72, 73 },
	{ '0', 34, 78, 79 }, { '0', 34, 85, 86 }, { '0', 34, 92, 93 }, { '0', 34, 96, 97 }, { '0', 34, 100, 103 },
	{ '0', 34, 106, 107 }, { '0', 34, 112, 113 }, { '0', 35, 29, 35 }, { '0', 35, 38, 45 }, { '0', 35, 48, 49 },
	{ '0', 35, 52, 55 }, { '0', 35, 58, 59 }, { '0', 35, 62, 63 }, { '0', 35, 72, 79 }, { '0', 35, 85, 86 },
	{ '0', 35, 92, 93 }, { '0', 35, 96, 97 }, { '0', 35, 101, 103 }, { '0', 35, 106, 113 }, { '0', 36, 30, 35 },
	{ '0', 36, 39, 44 }, { '0', 36, 48, 49 }, { '0', 36, 53, 54 }, { '0', 36, 58, 59 }, { '0', 36, 62, 63 },
	{ '0', 36, 73, 78 }, { '0', 36, 85, 86 }, { '0', 36, 92, 93 }, { '0', 36, 96, 97 }, { '0', 36, 102, 103 },
	{ '0', 36, 107, 113 },
	// '5': LCD byte 0 bit 1
	{ '5', 30, 1, 19 }, { '5', 31, 0, 0 }, { '5', 31, 20, 20 }, { '5', 32, 0, 0 }, { '5', 32, 20, 20 },
	{ '5', 33, 0, 0 }, { '5', 33, 20, 20 }, { '5', 34, 0, 0 }, { '5', 34, 20, 20 }, { '5', 35, 0, 0 },
	{ '5', 35, 20, 20 }, { '5', 36, 1, 8 }, { '5', 36, 12, 19 },
	// '7': LCD byte 0 bit 2
	{ '7', 12, 9, 11 }, { '7', 13, 9, 11 }, { '7', 14, 9, 11 }, { '7', 15, 9, 11 }, { '7', 16, 8, 12 },
	{ '7', 17, 8, 12 }, { '7', 18, 7, 13 }, { '7', 19, 7, 13 }, { '7', 20, 6, 14 }, { '7', 21, 6, 14 },
	{ '7', 22, 5, 15 }, { '7', 23, 10, 10 }, { '7', 24, 10, 10 }, { '7', 25, 10, 10 }, { '7', 26, 2, 18 },
	// 'b': LCD byte 0 bit 3
	{ 'b', 1, 3, 4 }, { 'b', 1, 16, 17 }, { 'b', 2, 3, 4 }, { 'b', 2, 16, 17 }, { 'b', 3, 1, 2 },
	{ 'b', 3, 5, 6 }, { 'b', 3, 14, 15 }, { 'b', 3, 18, 19 }, { 'b', 4, 1, 2 }, { 'b', 4, 5, 15 },
	{ 'b', 4, 18, 19 },
	// '9': LCD byte 0 bit 4
	{ '9', 6, 2, 3 }, { '9', 6, 7, 13 }, { '9', 6, 18, 19 }, { '9', 7, 2, 3 }, { '9', 7, 18, 19 },
	{ '9', 8, 17, 17 }, { '9', 9, 17, 20 }, { '9', 10, 17, 20 },
	// '8': LCD byte 0 bit 5
	{ '8', 8, 5, 15 }, { '8', 9, 4, 5 }, { '8', 9, 15, 15 }, { '8', 10, 2, 5 }, { '8', 10, 15, 15 },
	{ '8', 11, 2, 5 },
	// 'c': LCD byte 0 bit 6
	{ 'c', 0, 10, 10 }, { 'c', 1, 8, 12 }, { 'c', 2, 10, 10 },
	// '6': LCD byte 0 bit 7
	{ '6', 10, 7, 13 }, { '6', 11, 7, 7 }, { '6', 11, 13, 13 }, { '6', 12, 7, 7 }, { '6', 12, 13, 13 },
	{ '6', 13, 7, 7 }, { '6', 13, 13, 13 }, { '6', 14, 7, 7 }, { '6', 14, 13, 13 }, { '6', 15, 6, 6 },
	{ '6', 15, 14, 14 }, { '6', 16, 6, 6 }, { '6', 16, 14, 14 }, { '6', 17, 5, 5 }, { '6', 17, 15, 15 },
	{ '6', 18, 5, 5 }, { '6', 18, 15, 15 }, { '6', 19, 4, 4 }, { '6', 19, 16, 16 }, { '6', 20, 4, 4 },
	{ '6', 20, 16, 16 }, { '6', 21, 3, 3 }, { '6', 21, 17, 17 }, { '6', 22, 3, 3 }, { '6', 22, 17, 17 },
	{ '6', 23, 2, 2 }, { '6', 23, 18, 18 }, { '6', 24, 2, 8 }, { '6', 24, 12, 18 },
	// '2': LCD byte 1 bit 0
	{ '2', 17, 65, 65 }, { '2', 17, 71, 71 }, { '2', 18, 65, 65 }, { '2', 18, 71, 71 }, { '2', 19, 66, 66 },
	{ '2', 19, 70, 70 }, { '2', 20, 66, 66 }, { '2', 20, 70, 70 }, { '2', 21, 67, 67 }, { '2', 21, 69, 69 },
	{ '2', 22, 66, 66 }, { '2', 22, 70, 70 }, { '2', 23, 66, 66 }, { '2', 23, 70, 70 }, { '2', 24, 65, 65 },
	{ '2', 24, 71, 71 }, { '2', 25, 65, 65 }, { '2', 25, 71, 71 },
	// '1': LCD byte 2 bit 0
	{ '1', 0, 118, 118 }, { '1', 0, 120, 120 }, { '1', 1, 118, 118 }, { '1', 1, 120, 120 },
	{ '1', 2, 118, 118 }, { '1', 2, 120, 120 }, { '1', 3, 118, 118 }, { '1', 3, 120, 120 },
	{ '1', 4, 116, 118 }, { '1', 4, 120, 122 }, { '1', 5, 118, 118 }, { '1', 5, 120, 120 },
	{ '1', 6, 118, 118 }, { '1', 6, 120, 120 }, { '1', 7, 118, 118 }, { '1', 7, 120, 120 },
	{ '1', 8, 118, 118 }, { '1', 8, 120, 120 },
	// '3': LCD byte 3 bit 0
	{ '3', 22, 115, 116 }, { '3', 22, 118, 119 },
	// '4': LCD byte 4 bit 0
	{ '4', 17, 117, 117 }, { '4', 18, 117, 117 }, { '4', 19, 117, 117 }, { '4', 20, 115, 119 },
	{ '4', 21, 117, 117 }, { '4', 22, 117, 117 }, { '4', 23, 117, 117 }, { '4', 24, 117, 117 },
	{ '4', 25, 117, 117 },
};

// Added to the symbols' own columns, this origin sets them around the digits. '2' at columns 65-71
// lands on x 190-196, between the second digit, which ends at 187, and the third, which starts at
// 200.
const int SYMBOL_X = 125, SYMBOL_Y = 123;
// A digit is 18 columns wide (0-17), so the pitch of 20 keeps neighbours apart. The step from 170
// to 200 leaves room for symbol '2'.
const int DIGIT_X[4] = { 150, 170, 200, 220 };
const int DIGIT_Y = 123;

// Writes the run in both states, because a dark run has to wipe what an earlier frame lit. Runs
// drawn at one position must therefore not share pixels, or a dark one would erase a lit one.
// There is no clipping: x and y must place the whole run inside the bitmap.
void fill(bitmap_t *bitmap, int x, int y, const lcd_run &run, bool on)
{
	// The pointer is taken at column 0, so the loop adds x itself.
	uint16_t *row = bitmap_addr16(bitmap, y + run.row, 0);
	for (int c = run.first; c <= run.last; c++)
		row[x + c] = on ? 1 : 0;
}

// Bits 1 to 7 are the segments: 7 top, 6 and 5 right upper and lower, 4 bottom, 3 and 2 left lower
// and upper, 1 middle. So 0x60 shows a 1 and 0xe0 a 7. No run uses bit 0, which the update reads
// as a separate symbol.
void draw_digit(bitmap_t *bitmap, int x, int y, uint8_t bits)
{
	for (const lcd_run &run : digit_runs)
		fill(bitmap, x, y, run, bits & (1 << run.id));
}

// Each symbol's runs lie together in the table: their first and end index.
struct symbol_span
{
	// end is one past the last run. An id without runs keeps 0, 0, an empty span that draws
	// nothing.
	uint16_t first = 0, end = 0;
};

// Saves draw_symbol a search through the whole table for each symbol, which counts when the board
// asks for 64 squares of six parts.
const symbol_span &span_of(char id)
{
	// A function-local static, so the index is built once, on the first call.
	static const struct spans
	{
		symbol_span of[128];
		spans()
		{
			const uint16_t count = uint16_t(sizeof(symbol_runs) / sizeof(symbol_runs[0]));
			for (uint16_t i = 0; i < count; i++)
			{
				// The id indexes directly here, so the ids in symbol_runs must stay below 128.
				symbol_span &s = of[uint8_t(symbol_runs[i].id)];
				// end marks a symbol not met before. first could not, since 0 is the real start of
				// symbol '0'.
				if (s.end == 0)
					s.first = i;
				// Moves on with each run of the symbol. A run placed apart from its group would
				// stretch the span over the symbols in between, and they would be drawn too.
				s.end = uint16_t(i + 1);
			}
		}
	} table;
	// char may be signed; the cast and mask keep the index within 0-127.
	return table.of[uint8_t(id) & 0x7f];
}

void draw_symbol(bitmap_t *bitmap, int x, int y, char id, bool on)
{
	const symbol_span &span = span_of(id);
	for (uint16_t i = span.first; i < span.end; i++)
		fill(bitmap, x, y, symbol_runs[i], on);
}

} // namespace

void ssystem3_palette_init(running_machine *machine, const uint8_t *)
{
	// fill writes only pens 0 (dark) and 1 (lit). Pen 2 has the same colour as pen 0.
	palette_set_entry_color(machine->palette, 0, 0xff000c0cu);
	palette_set_entry_color(machine->palette, 1, 0xff50524bu);
	palette_set_entry_color(machine->palette, 2, 0xff000c0cu);
}

void ssystem3_video_start(running_machine *machine)
{
	machine->generic.videoram_size = 36;
	// The array belongs to the machine's resource pool, so nothing here frees it. Its length must
	// agree with videoram_size.
	machine->generic.videoram =
	    resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), 36, __FILE__, __LINE__);
}

uint32_t ssystem3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *lcd = ssystem3_lcd.data;
	// Digit d takes byte d + 1, because byte 0 holds nothing but symbols.
	for (int d = 0; d < 4; d++)
		draw_digit(bitmap, DIGIT_X[d], DIGIT_Y, lcd[d + 1]);
	// Where each symbol's bit lies: all of byte 0, then bit 0 of bytes 1 to 4, the bit draw_digit
	// leaves alone.
	static const struct { char id; uint8_t byte, bit; } symbols[] = {
		{ '0', 0, 0 }, { '5', 0, 1 }, { '7', 0, 2 }, { 'b', 0, 3 }, { '9', 0, 4 }, { '8', 0, 5 },
		{ 'c', 0, 6 }, { '6', 0, 7 }, { '2', 1, 0 }, { '1', 2, 0 }, { '3', 3, 0 }, { '4', 4, 0 },
	};
	for (const auto &s : symbols)
		draw_symbol(bitmap, SYMBOL_X, SYMBOL_Y, s.id, lcd[s.byte] & (1 << s.bit));
	if (input_port_read(screen->machine, "Configuration") & 1)
	{
		// Indexed by figure; bit i lights parts[i]. Figure 2 has 0x03, so it is built from '6' and
		// '8'. Figure 0 lights no part. The figure must be 0-7 to stay inside the table.
		static const uint8_t shapes[8] = { 0x00, 0x01, 0x03, 0x11, 0x07, 0x1f, 0x17, 0x00 };
		static const char parts[5] = { '6', '8', '9', 'b', 'c' };
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
			{
				// Zeros stand for an empty square, which is what appears if the call leaves them
				// untouched.
				int figure = 0, black = 0;
				ssystem3_playfield_getfigure(x, y, &figure, &black);
				// Row 0 of the board is at the bottom: y = 0 gives top 251 and y = 7 gives 55. The
				// parts cover at most 21 x 27 pixels, so a step of 22 x 28 keeps one square's dark
				// runs off its neighbours.
				const int left = 263 + 22 * x, top = 55 + 28 * (7 - y);
				// Parts the figure lacks are drawn dark, which removes a piece that has left the
				// square.
				for (int i = 0; i < 5; i++)
					draw_symbol(bitmap, left, top, parts[i], shapes[figure] & (1 << i));
				// '7' fills the inside of the outline '6' to mark a black piece. The test of
				// figure keeps an empty square unfilled whatever black says.
				draw_symbol(bitmap, left, top, '7', figure != 0 && black != 0);
			}
	}
	return 0;
}
