// Teletext: the SAA5050 device over a character set made here (double height,
// flash, inverse, mosaic glyph numbers, offsets past the display memory) and
// the serial generator (double-height rows, flash phase, mosaics and letters
// in graphics mode, blanking).
#include "emu/video/saa5050.h"

#include "emu/drawgfx.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int COLUMNS = 40, ROWS = 25, WIDTH = COLUMNS * 6, HEIGHT = ROWS * 10;
constexpr uint16_t UNDRAWN = 200;   // no pen of the device

enum { BLACK = 0x000000, RED = 0xff0000, WHITE = 0xffffff };

const saa5050_interface saa_intf = { "screen", 0, COLUMNS, ROWS - 1, COLUMNS, 0 };
// rows that run past the 2 KB display memory
const saa5050_interface wide_intf = { "screen", 0, COLUMNS, ROWS - 1, 100, 0 };
const saa5050_interface reverse_intf = { "screen", 0, COLUMNS, ROWS - 1, COLUMNS, 1 };

#define SAA_SYSTEM(name, intf) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(WIDTH, HEIGHT) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, WIDTH - 1, 0, HEIGHT - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(50) \
		MCONFIG_PALETTE_LENGTH(128) \
		MCONFIG_GFXDECODE(saa5050_gfxdecode) \
		MCONFIG_DEVICE_ADD("saa", SAA5050, 0) \
		MCONFIG_DEVICE_CONFIG(intf) \
	MCONFIG_END
SAA_SYSTEM(saa_config, saa_intf)
SAA_SYSTEM(wide_config, wide_intf)
SAA_SYSTEM(reverse_config, reverse_intf)

// Glyph g: rows 0-4 lit (but for the space), row 8 = g >> 6 and row 9 = the
// low six bits of g, which name the glyph drawn.
struct saa_machine
{
	explicit saa_machine(const machine_config_token *config) : tm(config)
	{
		tm.capture_log().start_steps({ "input", "state", "palette", "render", "timers", "memory", "scheduler" });
		uint8_t *gfx = memory_region_alloc(tm, "gfx1", 256 * 10, 0)->base;
		for (int g = 0; g < 256; g++)
		{
			uint8_t *rows = gfx + g * 10;
			std::memset(rows, g == 32 ? 0 : 0x3f, 5);
			rows[5] = rows[6] = rows[7] = 0;
			rows[8] = uint8_t(g >> 6);
			rows[9] = uint8_t(g & 0x3f);
		}
		tm.start_steps({ "gfx", "devices" });
		saa5050_palette_init(tm, nullptr);
		tm.reset();
		saa = tm.device("saa");
	}
	void row(int r, std::initializer_list<uint8_t> bytes)
	{
		int x = 0;
		for (uint8_t b : bytes)
			saa5050_videoram_w(saa, uint32_t(r * COLUMNS + x++), b);
	}
	void update()
	{
		bitmap = std::make_unique<bitmap_t>(WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(bitmap.get(), nullptr, UNDRAWN);
		const rectangle all = { 0, WIDTH - 1, 0, HEIGHT - 1 };
		saa5050_update(saa, bitmap.get(), &all);
	}
	// The colour at pixel px of cell column, line y; -1 where nothing was drawn.
	int colour(int column, int px, int y) const
	{
		const uint16_t pen = *bitmap_addr16(bitmap.get(), y, column * 6 + px);
		return pen == UNDRAWN ? -1 : int(palette_get_entry_color(tm->palette, pen) & 0xffffff);
	}
	// The glyph number a normal cell at text row r shows, read from its lines 8 and 9.
	int glyph(int column, int r) const
	{
		int g = 0;
		for (int px = 0; px < 6; px++)
			g |= (colour(column, px, r * 10 + 9) != colour(column, 0, r * 10 + 6)) << (5 - px);
		for (int px = 4; px < 6; px++)
			g |= (colour(column, px, r * 10 + 8) != colour(column, 0, r * 10 + 6)) << (11 - px);
		return g;
	}
	scoped_options opts{ sound_test_options };
	test_machine tm;
	running_device *saa = nullptr;
	std::unique_ptr<bitmap_t> bitmap;
};

TEST(Saa5050, DoubleHeightHidesTheNextRow)
{
	saa_machine m(saa_config);
	m.row(0, { 'A', 13, 'B' });
	m.row(1, { 'C', 'C', 'C', 'C' });
	m.row(2, { 'D' });
	m.update();
	// before the code: one normal row, nothing drawn beneath it
	EXPECT_EQ(m.colour(0, 1, 4), WHITE);
	EXPECT_EQ(m.colour(0, 1, 5), BLACK);
	EXPECT_EQ(m.colour(0, 1, 10), -1);
	// after it: upper halves over ten lines, lower halves over the next ten
	for (int y = 0; y < 10; y++)
		EXPECT_EQ(m.colour(2, 1, y), WHITE) << y;
	for (int y = 10; y < 16; y++)
		EXPECT_EQ(m.colour(2, 1, y), BLACK) << y;
	// memory row 1 is not shown; row 2 is drawn in its own place
	for (int y = 10; y < 20; y++)
		EXPECT_NE(m.colour(3, 1, y), WHITE) << y;
	EXPECT_EQ(m.glyph(0, 2), 'D');
}

TEST(Saa5050, FlashHidesTextIn12Of51Frames)
{
	saa_machine m(saa_config);
	m.row(0, { 8, 'A' });
	int hidden = 0;
	for (int frame = 0; frame < 51; frame++)
	{
		m.update();
		const bool shown = m.colour(1, 1, 0) == WHITE;
		EXPECT_EQ(shown, frame <= 38) << frame;
		hidden += !shown;
		saa5050_frame_advance(m.saa);
	}
	EXPECT_EQ(hidden, 12);
	m.update();   // the count wrapped: shown again
	EXPECT_EQ(m.colour(1, 1, 0), WHITE);
}

TEST(Saa5050, Bit7DrawsInverse)
{
	saa_machine m(saa_config);
	m.row(0, { 1, 'A', 'A' | 0x80 });
	m.update();
	EXPECT_EQ(m.colour(1, 1, 0), RED);     // red on black
	EXPECT_EQ(m.colour(1, 1, 6), BLACK);
	EXPECT_EQ(m.colour(2, 1, 0), BLACK);   // black on red
	EXPECT_EQ(m.colour(2, 1, 6), RED);
}

TEST(Saa5050, GlyphNumbersOfTheCodes)
{
	const struct
	{
		std::initializer_list<uint8_t> bytes;
		int glyph;   // of the last cell
	} cases[] = {
		{ { 0x11, 0x21 }, 0x21 + 64 + 32 },       // mosaics
		{ { 0x11, 0x61 }, 0x61 + 64 },
		{ { 0x11, 25, 0x21 }, 0x21 + 64 + 32 + 64 },   // the second bank
		{ { 0x11, 25, 26, 0x21 }, 0x21 + 64 + 32 },
		{ { 0x11, 0x41 }, 0x41 },                 // bit 5 clear: the character itself
		{ { 0x11, 0x61, 1, 0x61 }, 0x61 },        // letters again
		{ { 0x11, 0x61, 30, 28 }, 0x61 + 64 },    // held: the control codes show the last one
		{ { 0x11, 0x61, 30, 31, 28 }, 32 + 64 + 32 },   // not held: a space, the empty mosaic
		{ { 0x11, 0x61, 30, 0x03 }, 0x61 },       // ... as a letter once graphics is off
		{ { 'A', 24, 'B' }, 32 },                 // concealed
		{ { 0x00 }, 32 },
	};
	for (const auto &c : cases)
	{
		saa_machine m(saa_config);
		m.row(0, c.bytes);
		m.update();
		EXPECT_EQ(m.glyph(int(c.bytes.size()) - 1, 0), c.glyph) << int(*(c.bytes.end() - 1));
	}
}

TEST(Saa5050, OffsetsStayInTheDisplayMemory)
{
	saa_machine m(wide_config);
	saa5050_videoram_w(m.saa, 0x800 + 5, 'X');
	EXPECT_EQ(saa5050_videoram_r(m.saa, 5), 'X');
	EXPECT_EQ(saa5050_videoram_r(m.saa, 0xffff0805), 'X');
	// row 21 starts at 2,100, which wraps to 52
	saa5050_videoram_w(m.saa, 52, 'Q');
	m.update();
	EXPECT_EQ(m.glyph(0, 21), 'Q');
}

TEST(Saa5050, ReversedRowsComeFromTheBottomUp)
{
	saa_machine m(reverse_config);
	m.row(0, { 'T' });
	m.row(ROWS - 1, { 'B' });
	m.update();
	EXPECT_EQ(m.glyph(0, 0), 'B');
	EXPECT_EQ(m.glyph(0, ROWS - 1), 'T');
}

/* ----- the serial generator ----- */

std::vector<int> pixels;
void out_pixel(void *, int, int colour) { pixels.push_back(colour); }
const teletext_interface serial_intf = { out_pixel };

// One pixel line of the codes; the pixels of each character, 1 where lit.
std::vector<int> line_of(std::initializer_list<uint8_t> codes)
{
	pixels.clear();
	teletext_lose_w(0, 1);
	for (uint8_t c : codes)
	{
		teletext_data_w(0, c);
		teletext_char_clock(nullptr);
	}
	teletext_lose_w(0, 0);
	return pixels;
}

// The six pixels of the last character of each of a row's ten lines.
std::vector<std::vector<int>> row_of(std::initializer_list<uint8_t> codes)
{
	std::vector<std::vector<int>> lines;
	for (int l = 0; l < 10; l++)
	{
		const std::vector<int> all = line_of(codes);
		lines.emplace_back(all.end() - 6, all.end());
	}
	return lines;
}

struct teletext_test : ::testing::Test
{
	void SetUp() override
	{
		teletext_set_callback(&serial_intf);
		teletext_field_start();
	}
};

TEST_F(teletext_test, TheRowAfterDoubleHeightShowsLowerHalves)
{
	const auto normal = row_of({ 0, 'A' });
	teletext_field_start();
	const auto first = row_of({ 13, 'A' });
	const auto second = row_of({ 13, 'A' });
	const auto third = row_of({ 13, 'A' });
	for (int l = 0; l < 10; l++)
	{
		EXPECT_EQ(first[l], normal[l >> 1]) << l;
		EXPECT_EQ(second[l], normal[(10 + l) >> 1]) << l;
		EXPECT_EQ(third[l], normal[l >> 1]) << l;
	}
}

TEST_F(teletext_test, FlashHidesTextIn20Of50Fields)
{
	int hidden = 0;
	for (int field = 0; field < 50; field++)
	{
		teletext_field_start();
		const auto lines = row_of({ 8, 'H' });
		bool lit = false;
		for (const auto &l : lines)
			for (int p : l)
				lit |= p != 0;
		hidden += !lit;
	}
	EXPECT_EQ(hidden, 20);
}

TEST_F(teletext_test, GraphicsModeMosaicsAndLetters)
{
	const auto letter = row_of({ 1, 'A' });
	const auto graphic_letter = row_of({ 0x11, 'A' });   // codes 0x40-0x5F stay letters
	EXPECT_EQ(graphic_letter, letter);
	const auto contiguous = row_of({ 0x17, 0x21 });      // top left cell
	const auto separated = row_of({ 0x17, 26, 0x21 });
	const std::vector<int> left3 = { 7, 7, 7, 0, 0, 0 }, left2 = { 7, 7, 0, 0, 0, 0 }, none(6, 0);
	for (int l = 0; l < 10; l++)
	{
		EXPECT_EQ(contiguous[l], l < 3 ? left3 : none) << l;
		EXPECT_EQ(separated[l], l < 2 ? left2 : none) << l;
	}
	// held mosaics fill the control codes' cells
	const auto held = row_of({ 0x17, 0x21, 30, 28 });
	const auto released = row_of({ 0x17, 0x21, 30, 31, 28 });
	for (int l = 0; l < 10; l++)
	{
		EXPECT_EQ(held[l], contiguous[l]) << l;
		EXPECT_EQ(released[l], none) << l;
	}
	// bottom right: bit 6
	const auto bottom_right = row_of({ 0x17, 0x60 });
	EXPECT_EQ(bottom_right[9], (std::vector<int>{ 0, 0, 0, 7, 7, 7 }));
	EXPECT_EQ(bottom_right[6], none);
}

TEST_F(teletext_test, AlphanumericCellsKeepColumnAndRowZeroBlank)
{
	for (int code = 32; code < 128; code++)
	{
		teletext_field_start();
		const auto lines = row_of({ uint8_t(code) });
		EXPECT_EQ(lines[0], std::vector<int>(6, 0)) << code;
		for (const auto &l : lines)
			EXPECT_EQ(l[0], 0) << code;
	}
}

TEST_F(teletext_test, BlankedCharactersAreBlack)
{
	pixels.clear();
	teletext_data_w(0, 0x7f);   // a solid block
	teletext_char_clock(nullptr);
	EXPECT_EQ(pixels, std::vector<int>(6, 0));
	EXPECT_EQ(line_of({ 0x7f }), std::vector<int>(6, 0));   // line 0 of a cell is blank
	EXPECT_EQ(line_of({ 0x7f }), (std::vector<int>{ 0, 7, 7, 7, 7, 7 }));
}

} // anonymous namespace
