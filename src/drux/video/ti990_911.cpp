// ti990_911.cpp - the 911 video display terminal.
#include "ti990_911.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"

#include <cstring>

namespace {

/* ----- character sets ----- */

// Glyphs are 5 x 7 (descenders 9 rows) in the 7 x 10 cell, drawn from
// column 1 and row 1; '#' is a lit pixel, rows are separated by '|'.
struct glyph
{
	// A code from 0x00 to 0x7f that selects the cell at code x CHAR_BYTES within a set. The
	// katakana table stores its codes less 0x80, so they fit the same range.
	uint8_t     code;
	const char *rows;
};

// Covers 0x20 to 0x7e. Code 0x7f has no entry and stays blank, because the rest of the base set is
// cleared before these are drawn. Letters with descenders (g, j, p, q, y) carry nine rows and
// reach the last row of the cell.
const glyph ascii_glyphs[] = {
	{ 0x20, ".....|.....|.....|.....|.....|.....|....." },
	{ 0x21, "..#..|..#..|..#..|..#..|..#..|.....|..#.." },
	{ 0x22, ".#.#.|.#.#.|.#.#.|.....|.....|.....|....." },
	{ 0x23, ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#." },
	{ 0x24, "..#..|.####|#.#..|.###.|..#.#|####.|..#.." },
	{ 0x25, "##...|##..#|...#.|..#..|.#...|#..##|...##" },
	{ 0x26, ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#" },
	{ 0x27, "..#..|..#..|.#...|.....|.....|.....|....." },
	{ 0x28, "...#.|..#..|.#...|.#...|.#...|..#..|...#." },
	{ 0x29, ".#...|..#..|...#.|...#.|...#.|..#..|.#..." },
	{ 0x2a, ".....|..#..|#.#.#|.###.|#.#.#|..#..|....." },
	{ 0x2b, ".....|..#..|..#..|#####|..#..|..#..|....." },
	{ 0x2c, ".....|.....|.....|.....|.##..|..#..|.#..." },
	{ 0x2d, ".....|.....|.....|#####|.....|.....|....." },
	{ 0x2e, ".....|.....|.....|.....|.....|.##..|.##.." },
	{ 0x2f, ".....|....#|...#.|..#..|.#...|#....|....." },
	{ 0x30, ".###.|#...#|#..##|#.#.#|##..#|#...#|.###." },
	{ 0x31, "..#..|.##..|..#..|..#..|..#..|..#..|.###." },
	{ 0x32, ".###.|#...#|....#|..##.|.#...|#....|#####" },
	{ 0x33, "#####|...#.|..#..|...#.|....#|#...#|.###." },
	{ 0x34, "...#.|..##.|.#.#.|#..#.|#####|...#.|...#." },
	{ 0x35, "#####|#....|####.|....#|....#|#...#|.###." },
	{ 0x36, "..##.|.#...|#....|####.|#...#|#...#|.###." },
	{ 0x37, "#####|....#|...#.|..#..|.#...|.#...|.#..." },
	{ 0x38, ".###.|#...#|#...#|.###.|#...#|#...#|.###." },
	{ 0x39, ".###.|#...#|#...#|.####|....#|...#.|.##.." },
	{ 0x3a, ".....|.##..|.##..|.....|.##..|.##..|....." },
	{ 0x3b, ".....|.##..|.##..|.....|.##..|..#..|.#..." },
	{ 0x3c, "...#.|..#..|.#...|#....|.#...|..#..|...#." },
	{ 0x3d, ".....|.....|#####|.....|#####|.....|....." },
	{ 0x3e, ".#...|..#..|...#.|....#|...#.|..#..|.#..." },
	{ 0x3f, ".###.|#...#|....#|...#.|..#..|.....|..#.." },
	{ 0x40, ".###.|#...#|#.###|#.#.#|#.###|#....|.####" },
	{ 0x41, ".###.|#...#|#...#|#####|#...#|#...#|#...#" },
	{ 0x42, "####.|#...#|#...#|####.|#...#|#...#|####." },
	{ 0x43, ".###.|#...#|#....|#....|#....|#...#|.###." },
	{ 0x44, "###..|#..#.|#...#|#...#|#...#|#..#.|###.." },
	{ 0x45, "#####|#....|#....|####.|#....|#....|#####" },
	{ 0x46, "#####|#....|#....|####.|#....|#....|#...." },
	{ 0x47, ".###.|#...#|#....|#.###|#...#|#...#|.####" },
	{ 0x48, "#...#|#...#|#...#|#####|#...#|#...#|#...#" },
	{ 0x49, ".###.|..#..|..#..|..#..|..#..|..#..|.###." },
	{ 0x4a, "..###|...#.|...#.|...#.|...#.|#..#.|.##.." },
	{ 0x4b, "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#" },
	{ 0x4c, "#....|#....|#....|#....|#....|#....|#####" },
	{ 0x4d, "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#" },
	{ 0x4e, "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#" },
	{ 0x4f, ".###.|#...#|#...#|#...#|#...#|#...#|.###." },
	{ 0x50, "####.|#...#|#...#|####.|#....|#....|#...." },
	{ 0x51, ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#" },
	{ 0x52, "####.|#...#|#...#|####.|#.#..|#..#.|#...#" },
	{ 0x53, ".####|#....|#....|.###.|....#|....#|####." },
	{ 0x54, "#####|..#..|..#..|..#..|..#..|..#..|..#.." },
	{ 0x55, "#...#|#...#|#...#|#...#|#...#|#...#|.###." },
	{ 0x56, "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.." },
	{ 0x57, "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#." },
	{ 0x58, "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#" },
	{ 0x59, "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.." },
	{ 0x5a, "#####|....#|...#.|..#..|.#...|#....|#####" },
	{ 0x5b, ".###.|.#...|.#...|.#...|.#...|.#...|.###." },
	{ 0x5c, ".....|#....|.#...|..#..|...#.|....#|....." },
	{ 0x5d, ".###.|...#.|...#.|...#.|...#.|...#.|.###." },
	{ 0x5e, "..#..|.#.#.|#...#|.....|.....|.....|....." },
	{ 0x5f, ".....|.....|.....|.....|.....|.....|#####" },
	{ 0x60, ".#...|..#..|...#.|.....|.....|.....|....." },
	{ 0x61, ".....|.....|.###.|....#|.####|#...#|.####" },
	{ 0x62, "#....|#....|#.##.|##..#|#...#|#...#|####." },
	{ 0x63, ".....|.....|.###.|#....|#....|#...#|.###." },
	{ 0x64, "....#|....#|.##.#|#..##|#...#|#...#|.####" },
	{ 0x65, ".....|.....|.###.|#...#|#####|#....|.###." },
	{ 0x66, "..##.|.#..#|.#...|###..|.#...|.#...|.#..." },
	{ 0x67, ".....|.....|.####|#...#|#...#|.####|....#|#...#|.###." },
	{ 0x68, "#....|#....|#.##.|##..#|#...#|#...#|#...#" },
	{ 0x69, "..#..|.....|.##..|..#..|..#..|..#..|.###." },
	{ 0x6a, "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.." },
	{ 0x6b, "#....|#....|#..#.|#.#..|##...|#.#..|#..#." },
	{ 0x6c, ".##..|..#..|..#..|..#..|..#..|..#..|.###." },
	{ 0x6d, ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#" },
	{ 0x6e, ".....|.....|#.##.|##..#|#...#|#...#|#...#" },
	{ 0x6f, ".....|.....|.###.|#...#|#...#|#...#|.###." },
	{ 0x70, ".....|.....|####.|#...#|#...#|####.|#....|#....|#...." },
	{ 0x71, ".....|.....|.####|#...#|#...#|.####|....#|....#|....#" },
	{ 0x72, ".....|.....|#.##.|##..#|#....|#....|#...." },
	{ 0x73, ".....|.....|.####|#....|.###.|....#|####." },
	{ 0x74, ".#...|.#...|###..|.#...|.#...|.#..#|..##." },
	{ 0x75, ".....|.....|#...#|#...#|#...#|#..##|.##.#" },
	{ 0x76, ".....|.....|#...#|#...#|#...#|.#.#.|..#.." },
	{ 0x77, ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#." },
	{ 0x78, ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#" },
	{ 0x79, ".....|.....|#...#|#...#|#...#|.####|....#|#...#|.###." },
	{ 0x7a, ".....|.....|#####|...#.|..#..|.#...|#####" },
	{ 0x7b, "...##|..#..|..#..|.#...|..#..|..#..|...##" },
	{ 0x7c, "..#..|..#..|..#..|..#..|..#..|..#..|..#.." },
	{ 0x7d, "##...|..#..|..#..|...#.|..#..|..#..|##..." },
	{ 0x7e, ".#...|#.#.#|...#.|.....|.....|.....|....." },};

// Indexes into national_glyphs, so both lists must keep the same order. A new glyph goes at the
// same place in each.
enum national
{
	G_pound, G_Auml, G_Ouml, G_Uuml, G_auml, G_ouml, G_uuml, G_szlig, G_Aring, G_aring, G_AElig, G_Oslash, G_aelig,
	G_oslash, G_yen, G_agrave, G_ccedil, G_sect, G_eacute, G_ugrave, G_egrave, G_degree, G_diaer
};

// Indexed by the national enumerators. Rows may stop early or run past seven: the c-cedilla has
// eight, which puts its tail in row 8 of the cell.
const char *const national_glyphs[] = {
	"..##.|.#..#|.#...|###..|.#...|.#..#|#.##.",   // pound
	"#...#|.###.|#...#|#...#|#####|#...#|#...#",   // Auml
	"#...#|.###.|#...#|#...#|#...#|#...#|.###.",   // Ouml
	"#...#|.....|#...#|#...#|#...#|#...#|.###.",   // Uuml
	".#.#.|.....|.###.|....#|.####|#...#|.####",   // auml
	".#.#.|.....|.###.|#...#|#...#|#...#|.###.",   // ouml
	".#.#.|.....|#...#|#...#|#...#|#..##|.##.#",   // uuml
	".##..|#..#.|#..#.|#.#..|#..#.|#...#|#.##.",   // szlig
	"..#..|.#.#.|..#..|.###.|#...#|#####|#...#",   // Aring
	"..#..|.#.#.|..#..|.###.|....#|.####|.####",   // aring
	".####|#.#..|#.#..|####.|#.#..|#.#..|#.###",   // AElig
	".###.|#..##|#.#.#|#.#.#|#.#.#|##..#|.###.",   // Oslash
	".....|.....|##.#.|..#.#|.####|#.#..|.####",   // aelig
	".....|.....|.###.|#..##|#.#.#|##..#|.###.",   // oslash
	"#...#|.#.#.|#####|..#..|#####|..#..|..#..",   // yen
	".#...|..#..|.###.|....#|.####|#...#|.####",   // agrave
	".....|.###.|#....|#....|#...#|.###.|..#..|.#...",   // ccedil
	".###.|#....|.##..|.#.#.|..##.|....#|.###.",   // sect
	"...#.|..#..|.###.|#...#|#####|#....|.###.",   // eacute
	".#...|..#..|#...#|#...#|#...#|#..##|.##.#",   // ugrave
	".#...|..#..|.###.|#...#|#####|#....|.###.",   // egrave
	".##..|#..#.|#..#.|.##..|.....|.....|.....",   // degree
	".#.#.|.....|.....|.....|.....|.....|.....",   // diaer
};

// The katakana half of the Japanese set, by code - 0x80.
const glyph katakana_glyphs[] = {
	{ 0x21, ".....|.....|.....|.....|###..|#.#..|###.." },
	{ 0x22, "###..|#....|#....|#....|.....|.....|....." },
	{ 0x23, ".....|.....|.....|....#|....#|....#|..###" },
	{ 0x24, ".....|.....|.....|.....|#....|.#...|..#.." },
	{ 0x25, ".....|.....|.....|..#..|.....|.....|....." },
	{ 0x26, "#####|....#|#####|....#|...#.|..#..|.#..." },
	{ 0x27, ".....|.....|#####|....#|..##.|..#..|.#..." },
	{ 0x28, ".....|.....|...#.|..#..|.##..|#.#..|..#.." },
	{ 0x29, ".....|.....|..#..|#####|#...#|...#.|..#.." },
	{ 0x2a, ".....|.....|.....|.###.|..#..|..#..|#####" },
	{ 0x2b, ".....|.....|...#.|#####|..##.|.#.#.|#..#." },
	{ 0x2c, ".....|.....|.#...|#####|.#..#|.#.#.|.#..." },
	{ 0x2d, ".....|.....|.....|.###.|...#.|...#.|#####" },
	{ 0x2e, ".....|.....|#####|....#|.####|....#|#####" },
	{ 0x2f, ".....|.....|.....|#.#.#|#.#.#|...#.|..#.." },
	{ 0x30, ".....|.....|#####|.....|.....|.....|....." },
	{ 0x31, "#####|....#|..#.#|..##.|..#..|.#...|#...." },
	{ 0x32, "....#|...#.|..#..|.##..|#.#..|..#..|..#.." },
	{ 0x33, "..#..|#####|#...#|#...#|....#|...#.|..#.." },
	{ 0x34, ".....|#####|..#..|..#..|..#..|..#..|#####" },
	{ 0x35, "...#.|#####|...#.|..##.|.#.#.|#..#.|...#." },
	{ 0x36, ".#...|#####|.#..#|.#..#|.#..#|#...#|#..#." },
	{ 0x37, "..#..|#####|..#..|#####|..#..|..#..|..#.." },
	{ 0x38, ".####|.#..#|#...#|....#|...#.|..#..|##..." },
	{ 0x39, ".#...|.####|#..#.|...#.|...#.|..#..|.#..." },
	{ 0x3a, "#####|....#|....#|....#|....#|....#|#####" },
	{ 0x3b, ".#.#.|#####|.#.#.|.#.#.|...#.|..#..|.#..." },
	{ 0x3c, "##...|....#|##..#|....#|...#.|..#..|##..." },
	{ 0x3d, "#####|....#|...#.|..#..|.#.#.|#...#|....." },
	{ 0x3e, ".#...|#####|.#..#|.#.#.|.#...|.#...|..###" },
	{ 0x3f, "#...#|#...#|.#..#|....#|...#.|..#..|##..." },
	{ 0x40, ".####|.#..#|#.#.#|...#.|..#..|.#...|#...." },
	{ 0x41, "...##|###..|..#..|#####|..#..|..#..|.#..." },
	{ 0x42, "#.#.#|#.#.#|#.#.#|....#|...#.|..#..|.#..." },
	{ 0x43, ".###.|.....|#####|..#..|..#..|..#..|.#..." },
	{ 0x44, ".#...|.#...|.##..|.#.#.|.#...|.#...|.#..." },
	{ 0x45, "..#..|..#..|#####|..#..|..#..|.#...|#...." },
	{ 0x46, ".###.|.....|.....|.....|.....|.....|#####" },
	{ 0x47, "#####|....#|.#..#|..##.|..#..|.#.#.|#...#" },
	{ 0x48, "..#..|#####|...#.|..#..|.##.#|#.#..|..#.." },
	{ 0x49, "....#|....#|....#|...#.|..#..|.#...|#...." },
	{ 0x4a, "..#..|...#.|#...#|#...#|#...#|#...#|#...#" },
	{ 0x4b, "#....|#....|#####|#....|#....|#....|.####" },
	{ 0x4c, "#####|....#|....#|....#|...#.|..#..|##..." },
	{ 0x4d, ".....|.#...|#.#..|....#|.....|.....|....." },
	{ 0x4e, "..#..|#####|..#..|#.#.#|#.#.#|#.#.#|..#.." },
	{ 0x4f, "#####|....#|....#|.#.#.|..#..|...#.|....." },
	{ 0x50, ".###.|.....|.###.|.....|.....|.###.|....#" },
	{ 0x51, "..#..|..#..|.#...|.#...|#..#.|#####|....#" },
	{ 0x52, "....#|....#|.#.#.|..#..|.#.#.|#...#|....." },
	{ 0x53, "#####|.#...|#####|.#...|.#...|.#...|..###" },
	{ 0x54, ".#...|#####|.#..#|.#.#.|.#...|.#...|.#..." },
	{ 0x55, ".....|.###.|...#.|...#.|...#.|#####|....." },
	{ 0x56, "#####|....#|....#|#####|....#|....#|#####" },
	{ 0x57, ".###.|.....|#####|....#|....#|...#.|..#.." },
	{ 0x58, "#..#.|#..#.|#..#.|#..#.|...#.|..#..|.#..." },
	{ 0x59, "..#..|#.#..|#.#..|#.#.#|#.#.#|#.##.|....." },
	{ 0x5a, "#....|#....|#....|#...#|#..#.|#.#..|##..." },
	{ 0x5b, "#####|#...#|#...#|#...#|#...#|#...#|#####" },
	{ 0x5c, "#####|#...#|#...#|....#|...#.|..#..|.#..." },
	{ 0x5d, "##...|....#|....#|....#|...#.|..#..|##..." },
	{ 0x5e, "#.#..|.#.#.|.....|.....|.....|.....|....." },
	{ 0x5f, "###..|#.#..|###..|.....|.....|.....|....." },};

enum
{
	// One byte per pixel row, so a set takes 128 x 10 = 1280 bytes. The katakana block starts at
	// 7680 + 1280 = 8960, directly after the lower half of the Japanese set, so the two decode as
	// one run of 256 characters.
	CHAR_BYTES = 10,
	SET_BYTES = 128 * CHAR_BYTES,
	KATAKANA_START = 8960,
	GFX_BYTES = 10240,
};

// The replaced characters of each national set: model, code, glyph.
struct replacement
{
	// The model picks the set through set_start, the code picks the cell in it, and the glyph is a
	// national enumerator.
	uint8_t model, code, glyph;
};

// Models 0 and 2 have no rows here, and they share the set at offset 0. A row for either of them
// would change the characters of both.
const replacement replacements[] = {
	{ 1, 0x23, G_pound },
	{ 3, 0x5b, G_Auml }, { 3, 0x5c, G_Ouml }, { 3, 0x5d, G_Uuml }, { 3, 0x7b, G_auml }, { 3, 0x7c, G_ouml },
	{ 3, 0x7d, G_uuml }, { 3, 0x7e, G_szlig },
	{ 4, 0x5b, G_Auml }, { 4, 0x5c, G_Ouml }, { 4, 0x5d, G_Aring }, { 4, 0x7b, G_auml }, { 4, 0x7c, G_ouml },
	{ 4, 0x7d, G_aring }, { 4, 0x7e, G_uuml },
	{ 5, 0x5b, G_AElig }, { 5, 0x5c, G_Oslash }, { 5, 0x5d, G_Aring }, { 5, 0x7b, G_aelig }, { 5, 0x7c, G_oslash },
	{ 5, 0x7d, G_aring },
	{ 6, 0x5c, G_yen },
	{ 7, 0x23, G_pound }, { 7, 0x40, G_agrave }, { 7, 0x5b, G_degree }, { 7, 0x5c, G_ccedil }, { 7, 0x5d, G_sect },
	{ 7, 0x7b, G_eacute }, { 7, 0x7c, G_ugrave }, { 7, 0x7d, G_egrave }, { 7, 0x7e, G_diaer },
};

// Where each model's set starts in "gfx1".
constexpr uint32_t set_start[8] = { 0, 1280, 0, 2560, 3840, 5120, 7680, 6400 };

// Turns one row string into a 10-byte cell. Bit 6 is the leftmost column, as the layouts skip bit
// 7, so column 1 is 0x20. The row "#...#" becomes 0x20 | 0x02 = 0x22, which leaves columns 0 and 6
// blank as the gap between characters.
void draw_glyph(uint8_t *cell, const char *rows)
{
	// Clearing first lets a national glyph replace the ASCII one already in the cell instead of
	// being merged with it.
	std::memset(cell, 0, CHAR_BYTES);
	// Row 0 stays blank. Seven rows fill cell rows 1 to 7, and nine rows fill 1 to 9.
	int row = 1;
	for (const char *p = rows; *p != '\0' && row < CHAR_BYTES; row++)
	{
		// Stops at a separator or at the end of the string as well as after five columns, so a
		// short row leaves its remaining pixels dark.
		for (int col = 0; col < 5 && *p != '\0' && *p != '|'; col++, p++)
			if (*p == '#')
				cell[row] |= uint8_t(0x20 >> col);
		// Steps over the separator. The last row has none, so p then rests on the terminator and
		// the outer loop ends.
		if (*p == '|')
			p++;
	}
}

// 0x00-0x07 bars rising from the bottom row, 0x08-0x0F bars growing from
// the left column, 0x10-0x1F line-drawing pieces: arms up (bit 0), down
// (bit 1), left (bit 2) and right (bit 3) from the centre.
void draw_graphic(uint8_t *cell, int code)
{
	// The line pieces below are built by OR-ing bits in, so the cell has to start at zero.
	std::memset(cell, 0, CHAR_BYTES);
	// Code 0 lights row 9 alone, and code 7 lights rows 2 to 9, so the bar is code + 1 rows high.
	if (code < 0x08)
		for (int row = CHAR_BYTES - 1 - code; row < CHAR_BYTES; row++)
			cell[row] = 0x7f;
	else if (code < 0x10)
	{
		// Code 0x0f would come to eight columns in a cell seven wide, so it is held at seven and
		// looks the same as 0x0e. For 0x0a the width is 3, and 0x7f & ~(0x7f >> 3) gives 0x70, the
		// three left columns.
		const int columns = (code == 0x0f) ? 7 : code - 0x08 + 1;
		for (int row = 0; row < CHAR_BYTES; row++)
			cell[row] = uint8_t(0x7f & ~(0x7f >> columns));
	}
	else
	{
		// Code 0x10 has no arm bits and becomes a checkerboard instead. Code 0x1a gives 0x0a, arms
		// down and right, which is the top left corner of a box.
		const int arms = code & 0x0f;
		const uint8_t centre = 0x08;   // column 3
		if (arms == 0)
		{
			// 0x2a lights columns 1, 3 and 5 on even rows, and 0x55 lights columns 0, 2, 4 and 6
			// on odd rows.
			for (int row = 0; row < CHAR_BYTES; row++)
				cell[row] = (row & 1) ? 0x55 : 0x2a;
			// Returns before the centre pixel is drawn, which would otherwise fill a gap in the
			// pattern on row 4.
			return;
		}
		// Lines cross at row 4, column 3. The arms run from here to the edge of the cell, so that
		// pieces in neighbouring cells join up.
		cell[4] |= centre;
		for (int row = 0; row < 4; row++)
			if (arms & 1)
				cell[row] |= centre;
		for (int row = 5; row < CHAR_BYTES; row++)
			if (arms & 2)
				cell[row] |= centre;
		// 0x70 is columns 0 to 2 and 0x07 is columns 4 to 6. With both arms and the centre, row 4
		// becomes 0x7f, an unbroken line.
		if (arms & 4)
			cell[4] |= 0x70;
		if (arms & 8)
			cell[4] |= 0x07;
	}
}

// Bit offsets count from the top bit of a byte, so starting at 1 skips bit 7 and puts 0x40 in the
// leftmost pixel. The step of 10 * 8 bits between characters has to agree with CHAR_BYTES.
const gfx_layout vdt911_charlayout_128 = {
	7, 10, 128, 1, { 0 }, { 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 }, 10 * 8, nullptr, nullptr,
};
// The same cells with twice the count, for the Japanese set: codes 0x80 and up run on into the
// katakana block.
const gfx_layout vdt911_charlayout_256 = {
	7, 10, 256, 1, { 0 }, { 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 }, 10 * 8, nullptr, nullptr,
};

/* ----- keyboard tables ----- */

enum
{
	// Numbers are port x 16 + bit, in the order of the base_keys rows and of the port definitions.
	// KEY_PLUS counts up to 24, which is port 1, bit 8. The names follow the US key tops, and a
	// national table may give the key another character.
	KEY_1 = 14, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0, KEY_PLUS, KEY_MINUS, KEY_UNDERSCORE,
	KEY_Q = 35, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_CHAR, KEY_FIELD, KEY_RETURN,
	KEY_A = 55, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L,
	// KEY_NOT_US1 is 66, port 4 bit 2. It has no code in the US table, and the national tables
	// that use it patch one in.
	KEY_SEMICOLON = 64, KEY_QUOTE, KEY_NOT_US1,
	KEY_Z = 75, KEY_X, KEY_C, KEY_V, KEY_B,
	KEY_N = 80, KEY_M, KEY_COMMA, KEY_PERIOD, KEY_SLASH, KEY_PAD_PERIOD = 87, KEY_NOT_US2 = 88, KEY_NOT_US3 = 90,
	// States 0 to 3 are the columns of key_row. States 4 and 5 are katakana without and with
	// shift, and are filled for the Japanese model alone.
	STATES = 6,
};

struct key_row
{
	// The column number is the same as the state number that vdt911_scan_keys works out, so the
	// order can't change on its own.
	uint8_t v[4];   // normal, caps lock, shift, control
};

// For keys that ignore the modifiers. A(0) marks a modifier, or a key that has no code on this
// keyboard.
constexpr key_row A(int v) { return { { uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v) } }; }
// For keys where shift alone makes a difference, such as CHAR: 0x88, or 0x8a with shift.
constexpr key_row CS(int v, int s) { return { { uint8_t(v), uint8_t(v), uint8_t(s), uint8_t(v) } }; }
// Caps lock repeats the normal code, so it leaves digits and punctuation alone.
constexpr key_row S(int n, int s, int c) { return { { uint8_t(n), uint8_t(n), uint8_t(s), uint8_t(c) } }; }
// Takes the capital letter. L('Q') gives 0x71, 0x51, 0x51 and, for control, 0x51 & 0x1f = 0x11.
constexpr key_row L(char c) { return { { uint8_t(c + 0x20), uint8_t(c), uint8_t(c), uint8_t(c & 0x1f) } }; }
// For national keys where caps lock has a code of its own, which S can't express.
constexpr key_row N4(int n, int c, int s, int ctl) { return { { uint8_t(n), uint8_t(c), uint8_t(s), uint8_t(ctl) } }; }

// The US keyboard, by key number (port x 16 + bit).
constexpr key_row base_keys[VDT911_KEYS] = {
	// port 0: F1-F8, CMD, (red), ERASE FIELD, ERASE INPUT, (grey), UPPER CAPS LOCK, 1 !, 2 @
	A(0x92), A(0x93), A(0x94), A(0x95), A(0x96), A(0x97), A(0x98), A(0x99),
	A(0x9b), A(0x9c), A(0x80), A(0x81), A(0x9f), A(0), S('1', '!', 0x90), S('2', '@', 0x91),
	// port 1: 3 # ... _ =, ESC, numpad 7 8 9, PRINT
	S('3', '#', 0x00), S('4', '$', 0xa1), S('5', '%', 0x8d), S('6', '^', 0x8e),
	S('7', '&', 0x8f), S('8', '*', '|'), S('9', '(', '`'), S('0', ')', '~'),
	S('+', '[', 0x1d), S('-', ']', 0x7f), S('_', '=', '\\'), A(0x1b), A('7'), A('8'), A('9'), A(0x9a),
	// port 2: (up), REPEAT, ENTER, Q-P, CHAR, FIELD, RETURN
	A(0x89), A(0), A(0xa0), L('Q'), L('W'), L('E'), L('R'), L('T'),
	L('Y'), L('U'), L('I'), L('O'), L('P'), CS(0x88, 0x8a), CS(0x87, 0x8c), A(0x0d),
	// port 3: numpad 4 5 6, (left), HOME, (right), CONTROL, A-L
	A('4'), A('5'), A('6'), A(0x88), A(0x82), A(0x8a), A(0), L('A'),
	L('S'), L('D'), L('F'), L('G'), L('H'), L('J'), L('K'), L('L'),
	// port 4: ; :, ' ", (not US), SKIP TAB, numpad 1 2 3, INS CHAR, (down), DEL CHAR, SHIFT, Z-B
	S(';', ':', '{'), S('\'', '"', '}'), A(0), CS(0x85, 0x83), A('1'), A('2'), A('3'), A(0x86),
	A(0x8b), A(0x84), A(0), L('Z'), L('X'), L('C'), L('V'), L('B'),
	// port 5: N, M, , <, . >, / ?, SHIFT, numpad 0 ., (not US), SPACE, (not US)
	L('N'), L('M'), S(',', '<', 0x1c), S('.', '>', 0x1e), S('/', '?', 0x1f), A(0), A('0'), A('.'),
	A(0), A(0x20), A(0),
};

struct key_patch
{
	// Key number to change. A patch replaces the four ordinary states together, so a row has to
	// repeat any base code that should stay.
	uint8_t key;
	key_row row;
};

// The letter swaps are given as whole rows, so both keys of a pair need an entry. M takes the
// codes of the semicolon key, and the semicolon key becomes M.
const key_patch french_patches[] = {   // model 2
	{ KEY_Q, L('A') }, { KEY_A, L('Q') }, { KEY_W, L('Z') }, { KEY_Z, L('W') },
	{ KEY_M, S(';', ':', '{') }, { KEY_SEMICOLON, L('M') }, { KEY_PAD_PERIOD, A(',') },
};
// The codes are ASCII positions that the national sets draw as letters: '{' is 0x7b, which model 3
// shows as a-umlaut. RETURN moves to KEY_NOT_US3, while the CHAR, FIELD and RETURN positions take
// on '}', the CHAR codes and the FIELD codes.
const key_patch nordic_patches[] = {   // models 3-5, before their own
	{ KEY_UNDERSCORE, N4('~', 0x27, 0x22, 0) }, { KEY_CHAR, N4('}', ']', ']', 0) },
	{ KEY_FIELD, N4(0x88, 0x88, 0x8a, 0x88) }, { KEY_RETURN, N4(0x87, 0x87, 0x8c, 0x87) },
	{ KEY_SEMICOLON, N4('|', '\\', '\\', 0) }, { KEY_QUOTE, N4('{', '[', '[', 0) },
	{ KEY_NOT_US1, N4(';', ';', ':', 0) }, { KEY_NOT_US3, A(0x0d) },
	{ KEY_PLUS, S('+', '_', 0x1d) }, { KEY_MINUS, S('-', '=', 0x7f) }, { KEY_0, S('0', ')', 0) },
	{ KEY_PAD_PERIOD, A(',') },
};
// Goes on top of nordic_patches, which leaves Y and Z as they were.
const key_patch german_patches[] = {   // model 3
	{ KEY_Y, L('Z') }, { KEY_Z, L('Y') },
};
// Replaces '|' as the control code of the 8 key with 0. In these two models '|' is a letter, and
// it has a key from the nordic table.
const key_patch swedish_patches[] = {   // models 4 and 5
	{ KEY_8, S('8', '*', 0) },
};
// Must be applied last, because it overrides nordic entries: the semicolon and quote keys trade
// their codes, and '~' gives way to an apostrophe.
const key_patch norwegian_patches[] = {   // model 5
	{ KEY_UNDERSCORE, N4(0x27, 0x27, 0x22, 0) }, { KEY_SEMICOLON, N4('{', '[', '[', 0) },
	{ KEY_QUOTE, N4('|', '\\', '\\', 0) },
};
// Code 0x5c is drawn as the yen sign in this model's set. With shift or control the key sends 0.
const key_patch japanese_patches[] = {   // model 6, states 0-3
	{ KEY_NOT_US1, N4('\\', '\\', 0, 0) },
};
// The top row gives punctuation or accented letters by default, and digits with either caps lock
// or shift. Key 2, for instance, sends '{', drawn as e-acute in this model's set, and sends '2'
// when shifted.
const key_patch french_wp_patches[] = {   // model 7
	{ KEY_1, N4('&', '1', '1', 0x90) }, { KEY_2, N4('{', '2', '2', 0x91) }, { KEY_3, N4('"', '3', '3', 0x00) },
	{ KEY_4, N4('\'', '4', '4', 0xa1) }, { KEY_5, N4('(', '5', '5', 0x8d) }, { KEY_6, N4(']', '6', '6', 0x8e) },
	{ KEY_7, N4('}', '7', '7', 0x8f) }, { KEY_8, N4('!', '8', '8', '<') }, { KEY_9, N4('\\', '9', '9', '>') },
	{ KEY_0, N4('@', '0', '0', 0) },
	{ KEY_PLUS, N4(')', '[', '[', 0x1d) }, { KEY_MINUS, N4('-', '_', '_', 0x7f) },
	{ KEY_UNDERSCORE, N4('$', '#', '#', 0) }, { KEY_CHAR, N4('^', '~', '~', 0) },
	{ KEY_Q, L('A') }, { KEY_A, L('Q') }, { KEY_W, L('Z') }, { KEY_Z, L('W') },
	{ KEY_SEMICOLON, L('M') }, { KEY_M, N4(',', '?', '?', 0) }, { KEY_COMMA, N4(';', '.', '.', 0x1c) },
	{ KEY_PERIOD, N4(':', '/', '/', 0x1e) }, { KEY_SLASH, N4('=', '+', '+', 0x1f) },
	{ KEY_QUOTE, N4('|', '%', '%', 0) }, { KEY_NOT_US1, N4('*', '`', '`', 0) }, { KEY_PAD_PERIOD, A(',') },
};

// The katakana states of model 6: key, state 4, state 5.
const uint8_t katakana_keys[][3] = {
	{ KEY_1, 0xc7, 0x00 }, { KEY_2, 0xcc, 0x00 }, { KEY_3, 0xb1, 0xa7 }, { KEY_4, 0xb3, 0xa9 },
	{ KEY_5, 0xb4, 0xaa }, { KEY_6, 0xb5, 0xab }, { KEY_7, 0xd4, 0xac }, { KEY_8, 0xd5, 0xad },
	{ KEY_9, 0xd6, 0xae }, { KEY_0, 0xdc, 0xa6 }, { KEY_PLUS, 0xce, 0xde }, { KEY_MINUS, 0xcd, 0xdf },
	{ KEY_UNDERSCORE, 0xdb, 0xb0 },
	{ KEY_Q, 0xc0, 0x00 }, { KEY_W, 0xc3, 0x00 }, { KEY_E, 0xb2, 0xab }, { KEY_R, 0xbd, 0x00 },
	{ KEY_T, 0xb6, 0x00 }, { KEY_Y, 0xdd, 0x00 }, { KEY_U, 0xc5, 0x00 }, { KEY_I, 0xc6, 0x00 },
	{ KEY_O, 0xd7, 0x00 }, { KEY_P, 0xbe, 0x00 },
	{ KEY_A, 0xc1, 0x00 }, { KEY_S, 0xc4, 0x00 }, { KEY_D, 0xbc, 0x00 }, { KEY_F, 0xca, 0x00 },
	{ KEY_G, 0xb7, 0x00 }, { KEY_H, 0xb8, 0x00 }, { KEY_J, 0xcf, 0x00 }, { KEY_K, 0xc9, 0x00 },
	{ KEY_L, 0xd8, 0x00 }, { KEY_SEMICOLON, 0xda, 0x00 }, { KEY_QUOTE, 0xb9, 0xa2 }, { KEY_NOT_US1, 0xd1, 0xa3 },
	{ KEY_Z, 0xc2, 0xaf }, { KEY_X, 0xbb, 0x00 }, { KEY_C, 0xbf, 0x00 }, { KEY_V, 0xcb, 0x00 },
	{ KEY_B, 0xba, 0x00 }, { KEY_N, 0xd0, 0x00 }, { KEY_M, 0xd3, 0x00 }, { KEY_COMMA, 0xc8, 0xa4 },
	{ KEY_PERIOD, 0xd9, 0xa1 }, { KEY_SLASH, 0xd2, 0xa5 },
};

// Final codes by model, state and key. They hold zeros until build_key_tables has run. A 0 entry
// doesn't silence a key: the scanner still reports it, with code 0.
uint8_t key_tables[8][STATES][VDT911_KEYS];

// Writes states 0 to 3 and leaves 4 and 5 alone. Where two tables name the same key, the one
// applied later wins. The reference parameters keep the array sizes in the type, so a table of the
// wrong shape won't compile.
template <size_t N> void apply(uint8_t (&table)[STATES][VDT911_KEYS], const key_patch (&patches)[N])
{
	for (const key_patch &p : patches)
		for (int s = 0; s < 4; s++)
			table[s][p.key] = p.row.v[s];
}

// Caps lock (port 0 bit 13), REPEAT (port 2 bit 1), control (port 3 bit 6) and the two shift keys
// (port 4 bit 10, port 5 bit 5). These are the same bits that vdt911_scan_keys clears before it
// looks for a key.
bool is_modifier(int key)
{
	return key == 13 || key == 33 || key == 54 || key == 74 || key == 85;
}

// Starts each model from the US keys and lays the national patches over them. Models without a
// case below keep the US codes. Every table is cleared first, so running it again gives the same
// result.
void build_key_tables()
{
	for (int model = 0; model < 8; model++)
	{
		// A reference to the array, not a pointer, so that sizeof(t) in the next step covers the
		// six states of this model.
		uint8_t (&t)[STATES][VDT911_KEYS] = key_tables[model];
		std::memset(t, 0, sizeof(t));
		for (int key = 0; key < VDT911_KEYS; key++)
			for (int s = 0; s < 4; s++)
				t[s][key] = base_keys[key].v[s];
		switch (model)
		{
			case VDT911_MODEL_FRENCH: apply(t, french_patches); break;
			// The shared table goes first, then the model's own, which may override it.
			case VDT911_MODEL_GERMAN: apply(t, nordic_patches); apply(t, german_patches); break;
			case VDT911_MODEL_SWEDISH: apply(t, nordic_patches); apply(t, swedish_patches); break;
			case VDT911_MODEL_NORWEGIAN:
				apply(t, nordic_patches);
				apply(t, swedish_patches);
				apply(t, norwegian_patches);
				break;
			case VDT911_MODEL_JAPANESE:
				apply(t, japanese_patches);
				// The katakana states start as copies of normal and shift, so keys without a
				// katakana code, such as the number pad, space and RETURN, still work in that
				// mode.
				for (int key = 0; key < VDT911_KEYS; key++)
				{
					// On this model KEY_NOT_US2 and KEY_NOT_US3 switch katakana off and on, so
					// they get no code, like the modifiers.
					const bool none = is_modifier(key) || key == KEY_NOT_US2 || key == KEY_NOT_US3;
					t[4][key] = none ? 0 : t[0][key];
					t[5][key] = none ? 0 : t[2][key];
				}
				// Has to follow the copy above, or the copy would overwrite it. The zeros count
				// too: Q in state 5 changes from 'Q' to 0. Key 3 gives 0xb1, and 0xa7 with shift.
				for (const auto &k : katakana_keys)
				{
					t[4][k[0]] = k[1];
					t[5][k[0]] = k[2];
				}
				break;
			case VDT911_MODEL_FRENCH_WP: apply(t, french_wp_patches); break;
		}
	}
}

/* ----- the terminal ----- */

enum
{
	// FLAG_WORD_SELECT decides which of two meanings the 16 output bits and two input bytes have.
	// FLAG_KEY_READY stands for a code the host has not yet acknowledged, and FLAG_KEY_INT lets it
	// drive the interrupt line.
	FLAG_KEY_READY = 0x01, FLAG_KEY_INT = 0x02, FLAG_DISPLAY = 0x04, FLAG_DUAL = 0x08, FLAG_CURSOR = 0x10,
	FLAG_BLINK_ENABLE = 0x20, FLAG_BLINK_STATE = 0x40, FLAG_WORD_SELECT = 0x80,
	// Tells which word was selected when the select bit was last written. The host reads it back
	// in word 1.
	FLAG2_PREVIOUS_WORD_SELECT = 0x01,
};

struct vdt911_terminal
{
	int        screen_size, model;
	// May be null, in which case key events show up in the ready bit alone.
	void       (*int_callback)(running_machine *machine, int state);
	// Collects a character bit by bit. Nothing reaches the display memory until output bit 8 is
	// written.
	uint8_t    data_reg;
	// Large enough for the wider address mask, 2047. The screen shows the first 1920 or 960 bytes,
	// and the rest can still be read and written through the cursor address.
	uint8_t    display_ram[2048];
	// The cursor address is also the address for reading and writing display memory. The mask is
	// 2047 or 1023, and every change of the address is masked, which keeps it inside display_ram.
	int        cursor_address, cursor_address_mask;
	emu_timer *beep_timer;
	// Full 8-bit code of the last key. It stays in place after the host acknowledges it, and a
	// repeat sends it again.
	uint8_t    keyboard_data;
	uint8_t    flags, flags2;
};

// One terminal, so 0 is the only valid unit number.
vdt911_terminal vdt[1];

// the keyboard scanner, one for the module
uint8_t last_key_pressed = 0x80;
// State at the time the key went down, or -1 once the modifiers have changed under a held key.
int     last_modifier_state;
// Counts scans while REPEAT and a key are both held.
uint8_t repeat_timer;
// Nonzero while the Japanese keyboard is in katakana mode. It lasts from scan to scan, as the mode
// keys are pressed and let go.
uint8_t foreign_mode;

// Kept because the CRU handlers get no machine argument, yet need one for the interrupt callback
// and the beeper.
running_machine *terminal_machine;

// Passes the new level of the interrupt line, 1 or 0. Callers test FLAG_KEY_INT before they raise
// it.
void raise(vdt911_terminal &t, int state)
{
	if (t.int_callback != nullptr)
		t.int_callback(terminal_machine, state);
}

// May return null when there is no "beep" device, so callers test the result and go on without
// sound.
running_device *beeper(running_machine *machine) { return machine_find_device(machine, "beep"); }

void setup_beep(running_machine *machine, void *, int32_t)
{
	if (running_device *b = beeper(machine))
		beep_set_frequency(b, 2000);
}

// The phase flips whether or not blinking is enabled. vdt911_draw looks at it only when
// FLAG_BLINK_ENABLE is set. The pointer is the terminal that was handed over when the timer was
// set up.
void blink_callback(running_machine *, void *ptr, int32_t)
{
	static_cast<vdt911_terminal *>(ptr)->flags ^= FLAG_BLINK_STATE;
}

// Ends the tone that a write to bit 14 of word 1 started.
void beep_callback(running_machine *machine, void *, int32_t)
{
	if (running_device *b = beeper(machine))
		beep_set_state(b, 0);
}

// Handles one output bit. Word 0 holds the data register, memory write, cursor step and mode bits.
// Word 1 holds the cursor address, cursor visibility, key acknowledge and beep. Bit 15 selects the
// word in both, so the host can get back from either.
void cru_w(vdt911_terminal &t, int bit, int v)
{
	if (!(t.flags & FLAG_WORD_SELECT))
	{
		switch (bit)
		{
			case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
				// Changes one bit and keeps the others, so the host may send them in any order and
				// need not resend those that stay the same.
				t.data_reg = uint8_t(v ? (t.data_reg | (1 << bit)) : (t.data_reg & ~(1 << bit)));
				break;
			// The write itself is the trigger and v is ignored. The cursor stays where it is, and
			// the host moves it with bit 10.
			case 8: t.display_ram[t.cursor_address] = t.data_reg; break;
			case 9: break;
			case 10:
				// A 1 steps back and a 0 steps forward. The mask wraps both ways: from 0, a step
				// back gives -1 & 2047 = 2047.
				t.cursor_address = (t.cursor_address + (v ? -1 : 1)) & t.cursor_address_mask;
				break;
			case 11: t.flags = uint8_t(v ? t.flags | FLAG_BLINK_ENABLE : t.flags & ~FLAG_BLINK_ENABLE); break;
			case 12:
				t.flags = uint8_t(v ? t.flags | FLAG_KEY_INT : t.flags & ~FLAG_KEY_INT);
				// Enabling interrupts while a key is waiting raises the line at once, so a key
				// that came earlier isn't missed. Disabling them drops the line but keeps the key.
				raise(t, (t.flags & FLAG_KEY_READY) && v);
				break;
			case 13: t.flags = uint8_t(v ? t.flags | FLAG_DUAL : t.flags & ~FLAG_DUAL); break;
			case 14: t.flags = uint8_t(v ? t.flags | FLAG_DISPLAY : t.flags & ~FLAG_DISPLAY); break;
			case 15:
				t.flags = uint8_t(v ? t.flags | FLAG_WORD_SELECT : t.flags & ~FLAG_WORD_SELECT);
				// Records that this write came from word 0. The matching case in word 1 sets the
				// bit.
				t.flags2 &= ~FLAG2_PREVIOUS_WORD_SELECT;
				break;
		}
		return;
	}
	switch (bit)
	{
		case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
			// Between two bit writes the address is a mixture of old and new bits, and reads of
			// display memory follow it straight away.
			t.cursor_address = v ? (t.cursor_address | (1 << bit)) : (t.cursor_address & ~(1 << bit));
			// On the 960-character screen the mask drops bit 10, which would otherwise point past
			// 1023.
			t.cursor_address &= t.cursor_address_mask;
			break;
		case 11: break;
		case 12: t.flags = uint8_t(v ? t.flags | FLAG_CURSOR : t.flags & ~FLAG_CURSOR); break;
		case 13:
			// Acknowledges the key, whatever v is. Until this happens the scanner hands over no
			// further key. The line is lowered just once, since a second write finds the ready
			// flag clear.
			if (t.flags & FLAG_KEY_READY)
			{
				t.flags &= ~FLAG_KEY_READY;
				if (t.flags & FLAG_KEY_INT)
					raise(t, 0);
			}
			break;
		case 14:
			if (running_device *b = beeper(terminal_machine))
				beep_set_state(b, 1);
			// Dividing before multiplying keeps the value within 64 bits, as 10^18 x 300 would
			// overflow. Arming the timer is what later brings beep_callback to switch the tone
			// off.
			if (t.beep_timer != nullptr)
				timer_arm_once(t.beep_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 300), 0);
			break;
		case 15:
			t.flags = uint8_t(v ? t.flags | FLAG_WORD_SELECT : t.flags & ~FLAG_WORD_SELECT);
			t.flags2 |= FLAG2_PREVIOUS_WORD_SELECT;
			break;
	}
}

// Reads one byte of the selected word and changes nothing, so a key stays ready until bit 13 of
// word 1 is written.
uint8_t cru_r(const vdt911_terminal &t, int byte)
{
	const bool ready = (t.flags & FLAG_KEY_READY) != 0;
	// Bit 7 is the ready flag here, not the top bit of the key code. With a key waiting, both '1'
	// (0x31) and katakana 0xb1 read as 0xb1, and bit 3 of the high byte in word 1 tells them
	// apart.
	if (!(t.flags & FLAG_WORD_SELECT))
		return byte == 0 ? t.display_ram[t.cursor_address] : uint8_t((t.keyboard_data & 0x7f) | (ready ? 0x80 : 0));
	if (byte == 0)
		return uint8_t(t.cursor_address);
	// From the bottom: cursor address bits 8 to 10, the top bit of the key code at 0x08, the
	// previous word select at 0x20, and key ready at 0x80.
	return uint8_t(((t.cursor_address >> 8) & 0x07) | ((t.keyboard_data & 0x80) ? 0x08 : 0) |
	               ((t.flags2 & FLAG2_PREVIOUS_WORD_SELECT) ? 0x20 : 0) | (ready ? 0x80 : 0));
}

// Expects pressed keys as 1 bits. The port must be 0 to 5, as there is no range check.
bool down(const uint16_t keys[6], int port, int bit) { return (keys[port] >> bit) & 1; }

} // anonymous namespace

// The order is the model number, because vdt911_draw uses the model as an index into machine->gfx.
// Models 0 and 2 decode the same bytes. The Japanese entry takes the 256-character layout. Each
// entry has four colour codes of two pens, matching the eight entries set in vdt911_init_palette.
const gfx_decode_entry vdt911_gfxdecodeinfo[] = {
	{ "gfx1", set_start[0], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[1], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[2], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[3], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[4], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[5], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ "gfx1", set_start[6], &vdt911_charlayout_256, 0, 4, 0, 0 },
	{ "gfx1", set_start[7], &vdt911_charlayout_128, 0, 4, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 },
};

// Resets the terminal and scanner state as well as drawing the character sets. It must run before
// vdt911_start_terminal, since clearing vdt afterwards would lose the address mask, callback and
// beep timer. The order inside is base set, copies, national changes, katakana.
void vdt911_build_fonts(running_machine *machine)
{
	std::memset(vdt, 0, sizeof(vdt));
	last_key_pressed = 0x80;
	last_modifier_state = 0;
	repeat_timer = 0;
	foreign_mode = 0;
	terminal_machine = machine;
	// Comes before the test for "gfx1", so the keyboard works even when there is no font region.
	build_key_tables();

	uint8_t *gfx = memory_region_base(machine, "gfx1");
	if (gfx == nullptr)
		return;
	uint8_t base[SET_BYTES];
	for (int code = 0; code < 0x20; code++)
		draw_graphic(base + code * CHAR_BYTES, code);
	// base is an uninitialised local array. This gives code 0x7f, which has no glyph, a blank
	// cell.
	std::memset(base + 0x20 * CHAR_BYTES, 0, SET_BYTES - 0x20 * CHAR_BYTES);
	for (const glyph &g : ascii_glyphs)
		draw_glyph(base + g.code * CHAR_BYTES, g.rows);
	// Seven copies, at 0, 1280 and so on up to 7680. The last is the lower half of the Japanese
	// set, and the katakana half follows it.
	for (uint32_t start = 0; start <= 7680; start += SET_BYTES)
		std::memcpy(gfx + start, base, SET_BYTES);
	// Must come after the copies, which would put the ASCII characters back. The pound sign of
	// model 1 goes to 1280 + 0x23 x 10 = 1630.
	for (const replacement &r : replacements)
		draw_glyph(gfx + set_start[r.model] + r.code * CHAR_BYTES, national_glyphs[r.glyph]);
	// Katakana codes without a glyph, such as 0x80 to 0xa0, stay blank. Table code 0x21 lands at
	// 8960 + 330 = 9290, which is character 0xa1 counted from 7680.
	std::memset(gfx + KATAKANA_START, 0, SET_BYTES);
	for (const glyph &g : katakana_glyphs)
		draw_glyph(gfx + KATAKANA_START + g.code * CHAR_BYTES, g.rows);
}

// Fills in the settings on top of the state that vdt911_build_fonts cleared. The parameters are
// copied field by field, so params need not outlive the call.
void vdt911_start_terminal(running_machine *machine, int unit, const vdt911_params *params)
{
	vdt911_terminal &t = vdt[unit];
	terminal_machine = machine;
	t.screen_size = params->screen_size;
	t.model = params->model;
	t.int_callback = params->int_callback;
	// Powers of two less one, so that AND can wrap the address. They exceed the visible 1920 and
	// 960 positions, so the cursor can sit off the screen, for instance at 2000.
	t.cursor_address_mask = (t.screen_size == VDT911_SCREEN_1920) ? 2047 : 1023;
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_beep, __FILE__, __LINE__, "setup_beep");
	// The timer keeps the address of t, which stays valid because vdt has static storage.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 4), &t, 0, blink_callback, __FILE__, __LINE__, "blink_callback");
	// Created without a time. A write to bit 14 of word 1 arms it.
	t.beep_timer = timer_alloc(machine, beep_callback, &t, __FILE__, __LINE__, "beep_callback");
}

// Maps four colour codes of two pens, background then foreground, onto three colours. Code 0 is
// white on black and code 1 grey on black. Codes 2 and 3 are the cursor versions, black on white
// and grey on white.
void vdt911_init_palette(running_machine *machine, const uint8_t *)
{
	static const uint8_t table[8] = { 0, 2, 0, 1, 2, 0, 2, 1 };
	colortable_t *ct = colortable_alloc(machine, 3);
	machine->colortable = ct;
	colortable_palette_set_color(ct, 0, 0xff000000u);
	colortable_palette_set_color(ct, 1, 0xffc0c0c0u);
	colortable_palette_set_color(ct, 2, 0xffffffffu);
	for (int i = 0; i < 8; i++)
		colortable_entry_set_value(ct, i, table[i]);
}

// Redraws the whole screen from display memory on each call, 80 columns by 24 or 12 lines, with x
// and y as the top left corner.
void vdt911_draw(running_machine *machine, bitmap_t *bitmap, int unit, int x, int y)
{
	const vdt911_terminal &t = vdt[unit];
	const int lines = (t.screen_size == VDT911_SCREEN_1920) ? 24 : 12;
	if (!(t.flags & FLAG_DISPLAY))
	{
		// The rectangle's limits are inclusive, hence 559 for 80 x 7 = 560 pixels.
		const rectangle r = { x, x + 559, y, y + 10 * lines - 1 };
		bitmap_fill_rect(bitmap, &r, 0);
		return;
	}
	const gfx_element *gfx = machine->gfx[t.model];
	// A steady cursor needs FLAG_CURSOR alone. With blinking enabled it also needs the phase bit
	// that blink_callback flips.
	const bool cursor_on =
		(t.flags & FLAG_CURSOR) && (!(t.flags & FLAG_BLINK_ENABLE) || (t.flags & FLAG_BLINK_STATE));
	for (int line = 0; line < lines; line++)
		for (int column = 0; column < 80; column++)
		{
			const int address = line * 80 + column;
			const uint8_t byte = t.display_ram[address];
			// The Japanese set uses the full byte. For the other models bit 7 is not part of the
			// character, and leaving it in would index past their 128 characters.
			const uint32_t code = (t.model == VDT911_MODEL_JAPANESE) ? byte : (byte & 0x7f);
			// In dual mode bit 7 selects grey in place of white. With dual mode off it has no
			// effect on the colour.
			uint32_t colour = ((t.flags & FLAG_DUAL) && (byte & 0x80)) ? 1 : 0;
			// Adding 2 moves to the inverse pair: 0 becomes 2 and 1 becomes 3.
			if (address == t.cursor_address && cursor_on)
				colour += 2;
			gfx_draw_opaque(bitmap, nullptr, gfx, code, colour, 0, 0, x + 7 * column, y + 10 * line);
		}
}

// One scan step, with pressed keys as 1 bits. It finds the modifier state, removes the modifier
// keys, deals with a key that is still held, and otherwise reports the first new key. The timing
// of repeat is counted in calls, so it depends on how often this runs.
void vdt911_scan_keys(running_machine *, int unit, const uint16_t keys_in[6])
{
	vdt911_terminal &t = vdt[unit];
	uint16_t keys[6];
	// Works on a copy, because the modifier bits are cleared below and the caller's array is
	// const.
	std::memcpy(keys, keys_in, sizeof(keys));

	int state;
	if (t.model == VDT911_MODEL_JAPANESE)
	{
		// The on key wins if both are down. With neither down, the mode stays as it was.
		if (down(keys, 5, 10))
			foreign_mode = 1;
		else if (down(keys, 5, 8))
			foreign_mode = 0;
	}
	else
		foreign_mode = 0;
	const bool shift = down(keys, 4, 10) || down(keys, 5, 5);
	// Katakana mode comes before the others, so control and caps lock have no effect in it.
	// Otherwise control beats shift, and shift beats caps lock.
	if (foreign_mode)
		state = shift ? 5 : 4;
	else if (down(keys, 3, 6))
		state = 3;
	else if (shift)
		state = 2;
	else if (down(keys, 0, 13))
		state = 1;
	else
		state = 0;

	// Read before its bit is cleared just below.
	const bool repeat = down(keys, 2, 1);
	// Left in, these bits would be found by the key search and reported as keys of code 0. Caps
	// lock would be the worst case: its port is a toggle, so the bit can stay set and would hide
	// later keys.
	keys[0] &= ~(1 << 13);
	keys[3] &= ~(1 << 6);
	keys[2] &= ~(1 << 1);
	keys[4] &= ~(1 << 10);
	keys[5] &= ~((1 << 5) | (1 << 8));
	// Port 5 bit 10 is an ordinary key on models 3 to 5 alone, where the nordic table makes it
	// RETURN.
	if (t.model < VDT911_MODEL_GERMAN || t.model > VDT911_MODEL_NORWEGIAN)
		keys[5] &= ~(1 << 10);
	// Port 4 bit 2 has no code on models 0 to 2, so a press there is dropped.
	if (t.model <= VDT911_MODEL_FRENCH)
		keys[4] &= ~(1 << 2);
	if (!repeat)
		repeat_timer = 0;

	// The value 0x80 means no key, and testing for it first avoids reading port 8. While the last
	// key stays down, other keys are not looked at.
	if (last_key_pressed < 0x80 && down(keys, last_key_pressed >> 4, last_key_pressed & 15))
	{
		if (state == last_modifier_state)
		{
			// The repeat fires on the fifth scan in a row with REPEAT down, and then counts from 0
			// again.
			if (repeat && ++repeat_timer >= 5)
			{
				// The host has not taken the previous code yet. Holding the count at 4 makes the
				// next scan try again, without a fresh wait.
				if (t.flags & FLAG_KEY_READY)
					repeat_timer = 4;
				else
				{
					repeat_timer = 0;
					// keyboard_data is left alone, so the repeat sends the code that was stored
					// when the key went down.
					t.flags |= FLAG_KEY_READY;
					if (t.flags & FLAG_KEY_INT)
						raise(t, 1);
				}
			}
		}
		else
		{
			repeat_timer = 0;
			// No state equals -1, so the held key can't repeat any more, even if the old modifiers
			// come back. It has to be released and pressed again.
			last_modifier_state = -1;
		}
		return;
	}
	last_key_pressed = 0x80;
	// Keeps an unread code from being overwritten. A new key that is still down once the host has
	// acknowledged the old one is picked up by a later scan.
	if (t.flags & FLAG_KEY_READY)
		return;
	// The lowest key number wins when several go down together. The others wait until that key is
	// released.
	for (int key = 0; key < VDT911_KEYS; key++)
		if (down(keys, key >> 4, key & 15))
		{
			last_key_pressed = uint8_t(key);
			// Stored with the key so that later scans can tell when the modifiers change under it.
			last_modifier_state = state;
			t.keyboard_data = key_tables[t.model][state][key];
			// The code is stored before the flag and the interrupt, so a callback that reads the
			// terminal finds the new key.
			t.flags |= FLAG_KEY_READY;
			if (t.flags & FLAG_KEY_INT)
				raise(t, 1);
			return;
		}
}

// Reads the six ports in key-number order and hands them to vdt911_scan_keys. The order of the
// names sets the port part of the key numbers.
void vdt911_scan_keyboard(running_machine *machine, int unit)
{
	static const char *const ports[6] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5" };
	uint16_t keys[6];
	// After the inversion, the unused high bits of KEY5, which are high by default, become 0 and
	// don't count as pressed.
	for (int i = 0; i < 6; i++)
		keys[i] = uint16_t(~input_port_read(machine, ports[i]));   // active low
	vdt911_scan_keys(machine, unit, keys);
}

// Offset bit 0 picks the low or high byte of the selected word.
uint8_t vdt911_0_cru_r(address_space *, offs_t offset)
{
	return cru_r(vdt[0], int(offset & 1));
}

// The low four bits of the offset are the output bit number, and bit 0 of the data is its value.
void vdt911_0_cru_w(address_space *, offs_t offset, uint8_t data)
{
	cru_w(vdt[0], int(offset & 15), data & 1);
}

// Looks up a code without touching the scanner. Arguments that are too large wrap round, so model
// 9 reads as model 1 and state 6 as state 0. The result is 0 until vdt911_build_fonts has built
// the tables.
uint8_t vdt911_key_code(int model, int state, int key)
{
	return key_tables[model & 7][state % STATES][key % VDT911_KEYS];
}

/* ----- keyboard ports ----- */

#define VKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
// Adds the unshifted character the key stands for. It does not affect the code sent to the host,
// which comes from key_tables.
#define VKEYC(mask, name, item, ch) VKEY(mask, name, item) PORT_CHAR(ch)
// For keys with no default host key. As in VKEY, the mask doubles as the default value, so an idle
// key reads as 1. The bit positions must agree with the KEY_ numbers: mask 0x0100 in KEY5 is 5 x
// 16 + 8 = 88, KEY_NOT_US2.
#define VNOKEY(mask, name) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(vdt911)
	PORT_START("KEY0")
	VKEY(0x0001, "F1", F1) VKEY(0x0002, "F2", F2) VKEY(0x0004, "F3", F3) VKEY(0x0008, "F4", F4)
	VKEY(0x0010, "F5", F5) VKEY(0x0020, "F6", F6) VKEY(0x0040, "F7", F7) VKEY(0x0080, "F8", F8)
	VKEY(0x0100, "CMD", F9) VKEY(0x0200, "(red)", F10) VKEY(0x0400, "ERASE FIELD", F11)
	VKEY(0x0800, "ERASE INPUT", F12) VKEY(0x1000, "(grey)", F13)
	VKEY(0x2000, "UPPER CAPS LOCK", CAPSLOCK) PORT_TOGGLE
	VKEYC(0x4000, "1 !", 1, '1') VKEYC(0x8000, "2 @", 2, '2')
	PORT_START("KEY1")
	VKEYC(0x0001, "3 #", 3, '3') VKEYC(0x0002, "4 $", 4, '4') VKEYC(0x0004, "5 %", 5, '5')
	VKEYC(0x0008, "6 ^", 6, '6') VKEYC(0x0010, "7 &", 7, '7') VKEYC(0x0020, "8 *", 8, '8')
	VKEYC(0x0040, "9 (", 9, '9') VKEYC(0x0080, "0 )", 0, '0') VKEYC(0x0100, "+ [", EQUALS, '+')
	VKEYC(0x0200, "- ]", MINUS, '-') VKEYC(0x0400, "_ =", TILDE, '_') VKEYC(0x0800, "ESC", ESC, 27)
	VKEY(0x1000, "7 (pad)", 7_PAD) VKEY(0x2000, "8 (pad)", 8_PAD) VKEY(0x4000, "9 (pad)", 9_PAD)
	VKEY(0x8000, "PRINT", PRTSCR)
	PORT_START("KEY2")
	VKEY(0x0001, "(up)", UP) VKEY(0x0002, "REPEAT", LALT) VKEY(0x0004, "ENTER", ENTER_PAD)
	VKEYC(0x0008, "Q", Q, 'q') VKEYC(0x0010, "W", W, 'w') VKEYC(0x0020, "E", E, 'e') VKEYC(0x0040, "R", R, 'r')
	VKEYC(0x0080, "T", T, 't') VKEYC(0x0100, "Y", Y, 'y') VKEYC(0x0200, "U", U, 'u') VKEYC(0x0400, "I", I, 'i')
	VKEYC(0x0800, "O", O, 'o') VKEYC(0x1000, "P", P, 'p') VKEY(0x2000, "CHAR", PGUP) VKEY(0x4000, "FIELD", PGDN)
	VKEYC(0x8000, "RETURN", ENTER, 13)
	PORT_START("KEY3")
	VKEY(0x0001, "4 (pad)", 4_PAD) VKEY(0x0002, "5 (pad)", 5_PAD) VKEY(0x0004, "6 (pad)", 6_PAD)
	VKEY(0x0008, "(left)", LEFT) VKEY(0x0010, "HOME", HOME) VKEY(0x0020, "(right)", RIGHT)
	VKEY(0x0040, "CONTROL", LCONTROL)
	VKEYC(0x0080, "A", A, 'a') VKEYC(0x0100, "S", S, 's') VKEYC(0x0200, "D", D, 'd') VKEYC(0x0400, "F", F, 'f')
	VKEYC(0x0800, "G", G, 'g') VKEYC(0x1000, "H", H, 'h') VKEYC(0x2000, "J", J, 'j') VKEYC(0x4000, "K", K, 'k')
	VKEYC(0x8000, "L", L, 'l')
	PORT_START("KEY4")
	VKEYC(0x0001, "; :", COLON, ';') VKEYC(0x0002, "' \"", QUOTE, '\'') VKEY(0x0004, "(not on US keyboard)", BACKSLASH2)
	VKEYC(0x0008, "SKIP TAB", TAB, 9) VKEY(0x0010, "1 (pad)", 1_PAD) VKEY(0x0020, "2 (pad)", 2_PAD)
	VKEY(0x0040, "3 (pad)", 3_PAD) VKEY(0x0080, "INS CHAR", INSERT) VKEY(0x0100, "(down)", DOWN)
	VKEY(0x0200, "DEL CHAR", DEL) VKEY(0x0400, "SHIFT", LSHIFT)
	VKEYC(0x0800, "Z", Z, 'z') VKEYC(0x1000, "X", X, 'x') VKEYC(0x2000, "C", C, 'c') VKEYC(0x4000, "V", V, 'v')
	VKEYC(0x8000, "B", B, 'b')
	PORT_START("KEY5")
	VKEYC(0x0001, "N", N, 'n') VKEYC(0x0002, "M", M, 'm') VKEYC(0x0004, ", <", COMMA, ',')
	VKEYC(0x0008, ". >", STOP, '.') VKEYC(0x0010, "/ ?", SLASH, '/') VKEY(0x0020, "SHIFT", RSHIFT)
	VKEY(0x0040, "0 (pad)", 0_PAD) VKEY(0x0080, ". (pad)", DEL_PAD) VNOKEY(0x0100, "(not on US keyboard)")
	VKEYC(0x0200, "SPACE", SPACE, ' ') VNOKEY(0x0400, "(not on US keyboard)")
	PORT_BIT(0xf800, 0xf800, UNUSED)
INPUT_PORTS_END
// clang-format on
