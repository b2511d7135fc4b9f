// Tests of the render fonts: the built-in font, BDF files and their cached
// copies, measuring, glyph textures and damaged files.
#include "emu/rendfont.h"

#include "rendtest.h"

#include <string>
#include <vector>

namespace {

// Loads fonts through render_font_alloc, then checks their metrics, advances and glyph pixels
// against expected values. load() gives a test its font and keeps it in a list that TearDown
// frees, before the base fixture's own teardown, so tests do not free fonts themselves. picture()
// turns a glyph into text rows so that shapes can be compared. bdf() and bdf_char() build font
// files that tests write into the fixture's directory; loading one leaves a .bdc copy there, so a
// second load() of the same name may take another path than the first.
struct rendfont_test : rendtest::fixture
{
	std::vector<render_font *> fonts;

	render_font *load(const char *name)
	{
		fonts.push_back(render_font_alloc(name));
		return fonts.back();
	}
	void TearDown() override
	{
		for (render_font *font : fonts)
			render_font_free(font);
		rendtest::fixture::TearDown();
	}

	// The glyph's pixels as rows of '#' (opaque) and '.'.
	static std::vector<std::string> picture(render_font *font, unicode_char ch)
	{
		prim_bounds bounds = { 0, 0, 0, 0 };
		// Asking for the font's own height at aspect 1 keeps one bitmap pixel per cell pixel, so
		// nothing is resampled and rows can be compared exactly.
		render_texture *texture = render_font_get_char_texture(font, float(font->height), 1.0f, ch, &bounds);
		std::vector<std::string> rows;
		if (texture == nullptr)
			return rows;
		const bitmap_t *bitmap = texture->bitmap;
		for (int y = 0; y < bitmap->height; y++)
		{
			// Anything but opaque white counts as '.', so a half-covered pixel would be lost; the
			// picture is meaningful only unscaled.
			std::string row;
			for (int x = 0; x < bitmap->width; x++)
				row += (*bitmap_addr32(bitmap, y, x) == 0xffffffff) ? '#' : '.';
			rows.push_back(row);
		}
		return rows;
	}
};

// A BDF font 8 pixels high, 2 below the baseline, with the given characters.
std::string bdf(const std::string &chars, const std::string &comment = "")
{
	// CHARS stays 3 however many characters are passed; the tests pass 2, 3 and 11. The comment
	// goes before the box, so it pushes the characters further into the file.
	return "STARTFONT 2.1\nFONT test\n" + comment + "SIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 -2\nCHARS 3\n" + chars +
	       "ENDFONT\n";
}

std::string bdf_char(int code, const std::string &body, const char *name = "glyph")
{
	return std::string("STARTCHAR ") + name + "\nENCODING " + std::to_string(code) + "\n" + body + "ENDCHAR\n";
}

// Each bitmap row is hex with the leftmost pixel in the highest bit: 60 is 0110 0000, of which the
// width of 4 keeps .##. as the top of the A.
const std::string letter_a = bdf_char(65, "SWIDTH 500 0\nDWIDTH 5 0\nBBX 4 5 0 0\nBITMAP\n60\n90\nF0\n90\n90\n");
// This one has CRLF line ends, sits 1 pixel right of the origin and reaches 2 below the baseline,
// with an advance of 6 for 3 columns of pixels.
const std::string letter_b = bdf_char(66, "DWIDTH 6 0\r\nBBX 3 3 1 -2\r\nBITMAP\r\nE0\r\nA0\r\nE0\r\n");

} // namespace

TEST_F(rendfont_test, the_built_in_font_measures_and_draws)
{
	render_font *font = load(nullptr);
	EXPECT_EQ(font->format, FONT_FORMAT_CACHED);
	EXPECT_EQ(font->height, 11);
	EXPECT_EQ(font->yoffs, -2);
	// The five advances add up to 22 pixels; at height 1 the 11-pixel cell scales them by 1/11,
	// giving 2.
	EXPECT_NEAR(render_font_get_string_width(font, 1.0f, 1.0f, "Hello"), 2.0f, 1e-6);
	EXPECT_FLOAT_EQ(render_font_get_char_width(font, 11.0f, 2.0f, '0'), 12.0f);
	EXPECT_FLOAT_EQ(render_font_get_char_width(font, 11.0f, 1.0f, '.'), 2.0f);
	EXPECT_FLOAT_EQ(render_font_get_char_width(font, 11.0f, 1.0f, ' '), 4.0f);

	// all 191 characters, each as high as the cell and as wide as its advance
	int count = 0;
	for (unicode_char ch = 0; ch < 0x200; ch++)
	{
		const float width = render_font_get_char_width(font, 11.0f, 1.0f, ch);
		const bool present = (ch >= 32 && ch <= 126) || (ch >= 160 && ch <= 255);
		EXPECT_EQ(width > 0, present) << ch;
		if (!present)
			continue;
		count++;
		const std::vector<std::string> rows = picture(font, ch);
		ASSERT_EQ(rows.size(), 11u) << ch;
		EXPECT_FLOAT_EQ(float(rows[0].size()), width) << ch;
	}
	EXPECT_EQ(count, 191);

	// With an offset of -2, 9 of the 11 rows lie above the baseline: the H fills rows 2 to 8, and
	// row 9 is the first below it.
	const std::vector<std::string> h = picture(font, 'H');
	EXPECT_EQ(h[1], "......");
	EXPECT_EQ(h[2], "#...#.");
	EXPECT_EQ(h[5], "#####.");
	EXPECT_EQ(h[8], "#...#.");
	EXPECT_EQ(h[9], "......");
}

TEST_F(rendfont_test, characters_without_glyphs_measure_nothing)
{
	render_font *font = load(nullptr);
	prim_bounds bounds = { 0.25f, 0.5f, 0, 0 };
	// 0x10041 would become 'A' if cut to 16 bits, 0x4e00 is in range but not in this font, and
	// 0x7f falls in the gap between its two runs of codes.
	for (unicode_char ch : { 0x10041u, 0x4e00u, 0x7fu, 0u })
	{
		EXPECT_EQ(render_font_get_char_width(font, 1.0f, 1.0f, ch), 0.0f) << ch;
		EXPECT_EQ(render_font_get_char_texture(font, 1.0f, 1.0f, ch, &bounds), nullptr) << ch;
	}
	// the bounds are still completed to the cell's height
	EXPECT_FLOAT_EQ(bounds.x1, 0.25f);
	// 0.5 plus the requested height of 1; with no width to add, x1 equals x0.
	EXPECT_FLOAT_EQ(bounds.y1, 1.5f);

	// a broken sequence ends the text; characters past 0xFFFF are passed over
	const float he = render_font_get_string_width(font, 11.0f, 1.0f, "He");
	// 0xC3 opens a two-byte sequence, but 'l' cannot continue it, so only "He" is measured.
	EXPECT_FLOAT_EQ(render_font_get_utf8_string_width(font, 11.0f, 1.0f, "He\xc3llo"), he);
	// The literal is split so that 'e' is not read as another digit of the hex escape.
	EXPECT_FLOAT_EQ(render_font_get_utf8_string_width(font, 11.0f, 1.0f, "H\xf0\x9f\x98\x80" "e"), he);
	EXPECT_FLOAT_EQ(render_font_get_utf8_string_width(font, 11.0f, 1.0f, "\xc3\xa9"),
	                render_font_get_char_width(font, 11.0f, 1.0f, 0xe9));
}

TEST_F(rendfont_test, a_glyph_is_scaled_into_a_bitmap_that_can_hold_it)
{
	render_font *font = load(nullptr);
	bitmap_t *dest = bitmap_create(12, 22, BITMAP_FORMAT_ARGB32);
	rectangle bounds;
	render_font_scale_char_into_bitmap(font, dest, 22.0f, 1.0f, 'H', &bounds);
	EXPECT_EQ(bounds.min_x, 0);
	EXPECT_EQ(bounds.max_x, 12);
	EXPECT_EQ(bounds.max_y, 22);
	EXPECT_EQ(dest->width, 12);   // restored after drawing
	// doubled bilinearly: the sample points of row 10 lie a quarter row
	// above the bar's row, inside the H's middle
	EXPECT_EQ(*bitmap_addr32(dest, 10, 4), 0xbfffffffu);   // clear pixels are transparent white
	EXPECT_EQ(*bitmap_addr32(dest, 0, 0) >> 24, 0u);

	bitmap_t *narrow = bitmap_create(11, 22, BITMAP_FORMAT_ARGB32);
	// The fill would show any write: one column too narrow, the bitmap must stay untouched while
	// the bounds still report the width needed.
	bitmap_fill_rect(narrow, nullptr, 0x12345678);
	render_font_scale_char_into_bitmap(font, narrow, 22.0f, 1.0f, 'H', &bounds);
	EXPECT_EQ(bounds.max_x, 12);
	for (int y = 0; y < 22; y++)
		for (int x = 0; x < 11; x++)
			ASSERT_EQ(*bitmap_addr32(narrow, y, x), 0x12345678u);
	bitmap_destroy(dest);
	bitmap_destroy(narrow);
}

TEST_F(rendfont_test, a_bdf_file_loads_and_leaves_a_cached_copy_that_loads_alike)
{
	ASSERT_TRUE(dir.write("small.bdf", bdf(letter_a + letter_b)));
	render_font *text = load("small.bdf");
	EXPECT_EQ(text->format, FONT_FORMAT_TEXT);
	EXPECT_EQ(text->height, 8);
	EXPECT_EQ(text->yoffs, -2);
	EXPECT_NE(warnings.find("Generating cached BDF font...\n"), std::string::npos);
	ASSERT_EQ(dir.read("small.bdc").substr(0, 4), "font");

	// each glyph sits on the baseline, 6 rows down the 8-row cell, by its offset
	const std::vector<std::string> a = { "....", ".##.", "#..#", "####", "#..#", "#..#", "....", "...." };
	const std::vector<std::string> b = { "...", "...", "...", "...", "...", "###", "#.#", "###" };
	EXPECT_EQ(picture(text, 'A'), a);
	EXPECT_EQ(picture(text, 'B'), b);
	EXPECT_FLOAT_EQ(render_font_get_char_width(text, 8.0f, 1.0f, 'B'), 6.0f);

	warnings.clear();
	render_font *cached = load("small.bdf");
	EXPECT_EQ(cached->format, FONT_FORMAT_CACHED);
	EXPECT_EQ(warnings.find("Generating"), std::string::npos);
	EXPECT_EQ(cached->height, 8);
	EXPECT_EQ(cached->yoffs, -2);
	for (unicode_char ch : { 'A', 'B' })
	{
		EXPECT_EQ(picture(cached, ch), picture(text, ch)) << ch;
		EXPECT_EQ(render_font_get_char_width(cached, 8.0f, 1.0f, ch), render_font_get_char_width(text, 8.0f, 1.0f, ch));
		prim_bounds tb = { 1, 1, 0, 0 }, cb = { 1, 1, 0, 0 };
		render_font_get_char_texture(text, 4.0f, 2.0f, ch, &tb);
		render_font_get_char_texture(cached, 4.0f, 2.0f, ch, &cb);
		EXPECT_FLOAT_EQ(cb.x0, tb.x0);
		EXPECT_FLOAT_EQ(cb.x1, tb.x1);
	}
	prim_bounds bounds = { 1, 1, 0, 0 };
	// Height 4 halves the 8-pixel cell and the aspect of 2 doubles widths again, so the B's 3
	// columns run from 2 to 5; y1 is 1 + 4.
	render_font_get_char_texture(cached, 4.0f, 2.0f, 'B', &bounds);
	EXPECT_FLOAT_EQ(bounds.x0, 2.0f);   // one pixel of offset at half size, stretched twice
	EXPECT_FLOAT_EQ(bounds.x1, 5.0f);
	EXPECT_FLOAT_EQ(bounds.y1, 5.0f);
}

TEST_F(rendfont_test, the_cached_copy_follows_the_first_kilobyte_and_the_size)
{
	// a comment long enough that the end of the file lies past the hashed part
	const std::string padding = "COMMENT " + std::string(1100, 'x') + "\n";
	const std::string original = bdf(letter_a + letter_b, padding);
	ASSERT_GT(original.size(), 1100u);
	const size_t late = original.find("DWIDTH 6");   // the B's advance, past 1,024 bytes
	ASSERT_GT(late, 1024u);

	// clang-format off
	struct { const char *what; std::string text; int format; float bwidth; } steps[] = {
		{ "first load", original, FONT_FORMAT_TEXT, 6 },
		{ "unchanged", original, FONT_FORMAT_CACHED, 6 },
		// a change past the first 1,024 bytes that keeps the size keeps the copy
		{ "late change", std::string(original).replace(late, 8, "DWIDTH 7"), FONT_FORMAT_CACHED, 6 },
		// a change inside them makes it stale
		{ "early change", std::string(original).replace(original.find("FONT test"), 9, "FONT tEst"), FONT_FORMAT_TEXT, 6 },
		{ "again", std::string(original).replace(original.find("FONT test"), 9, "FONT tEst"), FONT_FORMAT_CACHED, 6 },
		// so does another size
		{ "longer", original + "\n", FONT_FORMAT_TEXT, 6 },
	};
	// clang-format on
	for (const auto &step : steps)
	{
		// The steps depend on their order: each load meets the cached copy left by the steps
		// before it. In the late change the file says 7 but the width stays 6, because the copy is
		// used.
		SCOPED_TRACE(step.what);
		ASSERT_TRUE(dir.write("pad.bdf", step.text));
		render_font *font = load("pad.bdf");
		EXPECT_EQ(font->format, step.format);
		EXPECT_FLOAT_EQ(render_font_get_char_width(font, 8.0f, 1.0f, 'B'), step.bwidth);
	}

	// a damaged copy is parsed past and written again
	const std::string good = dir.read("pad.bdc");
	// One byte short is enough for the copy to be refused; the text file is unchanged, so the
	// rewritten copy must equal the good one byte for byte.
	ASSERT_TRUE(dir.write("pad.bdc", good.substr(0, good.size() - 1)));
	render_font *font = load("pad.bdf");
	EXPECT_EQ(font->format, FONT_FORMAT_TEXT);
	EXPECT_EQ(dir.read("pad.bdc"), good);
}

TEST_F(rendfont_test, odd_characters_are_counted_but_not_kept)
{
	// Code -1 marks an unencoded glyph in BDF. Among the others, a 9-pixel row needs two bytes, so
	// F is too short, and a height of 3 is given only 2 rows.
	const std::string chars =
		letter_a +
		bdf_char(-1, "DWIDTH 5 0\nBBX 1 1 0 0\nBITMAP\n80\n", "unencoded") +
		bdf_char(70000, "DWIDTH 5 0\nBBX 1 1 0 0\nBITMAP\n80\n", "astral") +
		bdf_char(67, "DWIDTH 5 0\nBBX -1 2 0 0\nBITMAP\n80\n80\n", "negative") +
		bdf_char(68, "BBX 2 2 0 0\nBITMAP\n80\n40\n", "nowidth") +
		bdf_char(69, "DWIDTH 5 0\nBBX 9 2 0 0\nBITMAP\nFF80\nF\n", "shortrow") +
		bdf_char(70, "DWIDTH 5 0\nBBX 4 3 0 0\nBITMAP\nF0\nF0\n", "fewrows") +
		bdf_char(71, "DWIDTH 5 0\nBBX 70000 1 0 0\nBITMAP\nFF\n", "huge") +
		bdf_char(72, "DWIDTH 5 0\nBBX 2 1 0 40000\nBITMAP\nC0\n", "far") +
		bdf_char(73, "DWIDTH 0 0\nBBX 2 1 0 0\nBITMAP\nC0\n", "still") +
		bdf_char(74, "DWIDTH -3 0\nBBX 2 1 0 0\nBITMAP\nC0\n", "backwards");
	ASSERT_TRUE(dir.write("odd.bdf", bdf(chars)));
	render_font *font = load("odd.bdf");
	ASSERT_EQ(font->format, FONT_FORMAT_TEXT);

	EXPECT_GT(render_font_get_char_width(font, 8.0f, 1.0f, 'A'), 0.0f);
	for (unicode_char ch : { 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J' })
	{
		EXPECT_EQ(render_font_get_char_width(font, 8.0f, 1.0f, ch), 0.0f) << ch;
		EXPECT_TRUE(picture(font, ch).empty()) << ch;
	}

	// Each line is searched for on its own, so their order in the log does not matter. Of the two
	// codes outside the range, -1 and 70000, only one is counted.
	for (const char *line : { "odd.bdf: character 67 skipped: bitmap size missing or negative\n",
	                          "odd.bdf: character 68 skipped: advance width missing or not above 0\n",
	                          "odd.bdf: character 73 skipped: advance width missing or not above 0\n",
	                          "odd.bdf: character 74 skipped: advance width missing or not above 0\n",
	                          "odd.bdf: character 69 skipped: bitmap row too short\n",
	                          "odd.bdf: character 70 skipped: bitmap has too few rows\n",
	                          "odd.bdf: character 71 skipped: bitmap size out of range\n",
	                          "odd.bdf: character 72 skipped: bitmap offset out of range\n",
	                          "odd.bdf: 1 characters outside codes 0-65535 skipped\n" })
		EXPECT_NE(warnings.find(line), std::string::npos) << line;

	// the cached copy draws and measures every glyph as the first run did
	render_font *cached = load("odd.bdf");
	EXPECT_EQ(cached->format, FONT_FORMAT_CACHED);
	for (unicode_char ch = 'A'; ch <= 'J'; ch++)
	{
		EXPECT_EQ(render_font_get_char_width(cached, 8.0f, 1.0f, ch), render_font_get_char_width(font, 8.0f, 1.0f, ch)) << ch;
		EXPECT_EQ(picture(cached, ch), picture(font, ch)) << ch;
	}
}

TEST_F(rendfont_test, damaged_and_cut_files)
{
	// a file that ends inside a character keeps those before it
	const std::string cut = "FONTBOUNDINGBOX 6 8 0 -2\n" + letter_b + "STARTCHAR x\nENCODING 65\nDWIDTH 5 0\nBBX 4 5 0 0\nBITMAP\n60\n90";
	ASSERT_TRUE(dir.write("cut.bdf", cut));
	render_font *font = load("cut.bdf");
	EXPECT_EQ(font->format, FONT_FORMAT_TEXT);
	EXPECT_FLOAT_EQ(render_font_get_char_width(font, 8.0f, 1.0f, 'B'), 6.0f);
	EXPECT_EQ(render_font_get_char_width(font, 8.0f, 1.0f, 'A'), 0.0f);

	// no bounding box, a short one, a broken number, or no file: the built-in font
	// clang-format off
	struct { const char *name; std::string text; } cases[] = {
		{ "nobox.bdf", "STARTFONT 2.1\n" + letter_a + "ENDFONT\n" },
		{ "shortbox.bdf", "FONTBOUNDINGBOX 6 8 0\n" + letter_a },
		{ "splitbox.bdf", "FONTBOUNDINGBOX 6 8\n0 -2\n" + letter_a },
		{ "flat.bdf", "FONTBOUNDINGBOX 6 0 0 0\n" + letter_a },
		{ "badnum.bdf", "FONTBOUNDINGBOX 6 8 0 -2\n" + bdf_char(65, "DWIDTH x 0\n") },
		{ "bignum.bdf", "FONTBOUNDINGBOX 6 99999999999 0 -2\n" + letter_a },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The badnum case shows that an unreadable number gives up the whole font, where an
		// unusable glyph is merely skipped.
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(dir.write(c.name, c.text));
		render_font *fallback = load(c.name);
		EXPECT_EQ(fallback->format, FONT_FORMAT_CACHED);
		// No file here asks for a height of 11, so 11 can come only from the built-in font.
		EXPECT_EQ(fallback->height, 11);
	}
	EXPECT_EQ(load("absent.bdf")->height, 11);
}

TEST_F(rendfont_test, the_digits_share_one_advance)
{
	// Advances 6, 4 and 9, and no glyphs for 3 to 9: all ten digits measure 6, the advance of '0',
	// whether their own is narrower, wider or absent.
	const std::string digits = bdf_char('0', "DWIDTH 6 0\nBBX 5 1 0 0\nBITMAP\nF8\n") +
	                           bdf_char('1', "DWIDTH 4 0\nBBX 3 1 0 0\nBITMAP\nE0\n") +
	                           bdf_char('2', "DWIDTH 9 0\nBBX 2 1 0 0\nBITMAP\nC0\n");
	ASSERT_TRUE(dir.write("digits.bdf", bdf(digits)));
	render_font *font = load("digits.bdf");
	for (unicode_char ch = '0'; ch <= '9'; ch++)
		EXPECT_FLOAT_EQ(render_font_get_char_width(font, 8.0f, 1.0f, ch), 6.0f) << ch;
}
