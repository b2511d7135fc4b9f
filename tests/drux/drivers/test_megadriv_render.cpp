// The Mega Drive line renderer and sprite line builder on a video-chip state
// the test fills: small scenes of a line or two compared with the pixels they
// must give. The colour tables hold distinct marks (0x1000 normal, 0x2000
// sprite, 0x3000 shadow, 0x4000 highlight, | colour index) so that a pixel
// names both its colour index and the table it came from.
#include "drux/machine/megadriv.h"
#include "drux/video/megadriv_render.h"
#include "drux/video/megadriv_vdp.h"
#include "lib/util/bitmap.h"
#include "mdrom.h"
#include "outputcapture.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t N(int i) { return uint16_t(0x1000 | i); }
constexpr uint16_t S(int i) { return uint16_t(0x2000 | i); }
constexpr uint16_t SH(int i) { return uint16_t(0x3000 | i); }
constexpr uint16_t HI(int i) { return uint16_t(0x4000 | i); }

// byte addresses of the tables the scenes use
constexpr uint32_t PLANE_A = 0xC000, PLANE_B = 0xE000, WINDOW = 0xB000, SPRITES = 0xD800, HSCROLL = 0xDC00;

megadriv_vdp_state &vdp = megadriv_vdp;

// Tile n: row r's pixel i is pixel(r, i).
void tile(int n, const std::function<int(int r, int i)> &pixel, int rows = 8)
{
	for (int r = 0; r < rows; r++)
	{
		uint32_t word = 0;
		for (int i = 0; i < 8; i++)
			word |= uint32_t(pixel(r, i) & 15) << (28 - 4 * i);
		vdp.vram[((rows * 2) * n + 2 * r) & 0x7FFF] = uint16_t(word >> 16);
		vdp.vram[((rows * 2) * n + 2 * r + 1) & 0x7FFF] = uint16_t(word);
	}
}
void solid(int n, int colour) { tile(n, [=](int, int) { return colour; }); }
void ramp(int n) { tile(n, [](int, int i) { return i + 1; }); }   // pixel i is colour i + 1

// Name-table entry: priority, palette line, tile.
constexpr uint16_t entry(int pal, int n, bool high = false) { return uint16_t((high ? 0x8000 : 0) | pal << 13 | n); }
void name(uint32_t base, int width, int col, int row, uint16_t e) { vdp.vram[(base / 2 + row * width + col) & 0x7FFF] = e; }
void hscroll(uint16_t a, uint16_t b)
{
	vdp.vram[HSCROLL / 2] = a;
	vdp.vram[HSCROLL / 2 + 1] = b;
}

// Sprite table entry n: vertical word, size in cells and link, attribute word, horizontal word.
void sprite(int n, int y, int x, int w, int h, int link, uint16_t attr)
{
	const uint16_t w1 = uint16_t((w - 1) << 10 | (h - 1) << 8 | link);
	vdp.sat_cache[4 * n] = uint16_t(y);
	vdp.sat_cache[4 * n + 1] = w1;
	vdp.vram[SPRITES / 2 + 4 * n] = uint16_t(y);
	vdp.vram[SPRITES / 2 + 4 * n + 1] = w1;
	vdp.vram[SPRITES / 2 + 4 * n + 2] = attr;
	vdp.vram[SPRITES / 2 + 4 * n + 3] = uint16_t(x);
}
// A sprite on screen lines 0-7 at screen x, one cell.
void sprite_at(int n, int x, int link, uint16_t attr) { sprite(n, 128, x + 128, 1, 1, link, attr); }

class MegadrivRender : public testing::Test
{
protected:
	bitmap_t *bitmap = nullptr;

	void SetUp() override
	{
		megadriv_vdp_init();
		megadriv_console = megadriv_console_state{};
		megadriv_console.visible_lines = 224;
		megadriv_32x_video = megadriv_32x_picture{};
		bitmap = bitmap_create(512, 512, BITMAP_FORMAT_RGB15);
		vdp.vdp_bitmap = bitmap;
		for (int q = 0; q < 4; q++)
			vdp.plane_pal_base[q] = vdp.sprite_pal_base[q] = uint8_t(16 * q);
		for (int i = 0; i < 64; i++)
		{
			vdp.pal_normal[i] = N(i);
			vdp.pal_sprite[i] = S(i);
			vdp.pal_shadow[i] = SH(i);
			vdp.pal_highlight[i] = HI(i);
		}
		vdp.regs[1] = 0x40;                    // display on
		vdp.regs[2] = PLANE_A >> 10;
		vdp.regs[3] = WINDOW >> 10;
		vdp.regs[4] = PLANE_B >> 13;
		vdp.regs[5] = SPRITES >> 9;
		vdp.regs[12] = 0x81;                   // 40 cells
		vdp.regs[13] = HSCROLL >> 10;
		vdp.regs[16] = 0x01;                   // 64 x 32
	}

	void TearDown() override
	{
		vdp.vdp_bitmap = nullptr;
		bitmap_destroy(bitmap);
	}

	const uint16_t *render(int line)
	{
		megadriv_console.current_line = line;
		megadriv_vdp_render_line(nullptr, nullptr, 0);
		return bitmap_addr16(bitmap, line, 0);
	}
	const uint8_t *sprites(int line)
	{
		megadriv_console.current_line = line;
		megadriv_vdp_build_sprite_line();
		return vdp.sprite_line;
	}
};

// Pixels x0..x1 of a row: value, plus step per pixel.
struct span
{
	int x0, x1;
	uint16_t value;
	int step;
};

struct scene
{
	const char *what;
	std::function<void()> setup;
	int line;
	std::vector<span> want;
};

std::vector<scene> plane_scenes()
{
	return {
		{"unscrolled: plane B cells 0 and 1, plane A over them where opaque",
		 [] {
			 ramp(1);
			 tile(2, [](int, int i) { return i < 4 ? 0 : 9; });
			 name(PLANE_B, 64, 0, 1, entry(1, 1));
			 name(PLANE_B, 64, 1, 1, entry(2, 1));
			 name(PLANE_A, 64, 0, 1, entry(3, 2));
		 },
		 9, {{0, 3, N(0x11), 1}, {4, 7, N(0x39), 0}, {8, 15, N(0x21), 1}, {16, 16, N(0), 0}}},
		{"hB = 4: pixels 4-7 of cell 63, cell 0, pixels 0-3 of cell 1",
		 [] {
			 ramp(1);
			 name(PLANE_B, 64, 63, 0, entry(0, 1));
			 name(PLANE_B, 64, 0, 0, entry(1, 1));
			 name(PLANE_B, 64, 1, 0, entry(2, 1));
			 hscroll(0, 4);
		 },
		 0, {{0, 3, N(0x05), 1}, {4, 11, N(0x11), 1}, {12, 15, N(0x21), 1}}},
		{"flipped tiles",
		 [] {
			 tile(1, [](int r, int i) { return r == 0 ? i + 1 : 15; });
			 name(PLANE_B, 64, 0, 0, entry(0, 1) | 0x1800);   // both flips: row 0 reversed on line 7
			 name(PLANE_B, 64, 1, 0, entry(0, 1) | 0x1000);   // v flip: row 0 on line 7
			 name(PLANE_B, 64, 2, 0, entry(0, 1) | 0x0800);   // h flip: row 7
		 },
		 7, {{0, 7, N(8), -1}, {8, 15, N(1), 1}, {16, 23, N(15), 0}}},
		{"column vertical scroll, hB = 8: words 63, 1 and 3",
		 [] {
			 for (int row = 0; row < 32; row++)
			 {
				 solid(1 + row % 15, 1 + row % 15);
				 for (int col = 0; col < 64; col++)
					 name(PLANE_B, 64, col, row, entry(0, 1 + row % 15));
			 }
			 vdp.regs[11] = 4;
			 hscroll(0, 8);
			 vdp.vsram[63] = 7 * 8;
			 vdp.vsram[1] = 3 * 8;
			 vdp.vsram[3] = 5 * 8;
		 },
		 0, {{0, 7, N(8), 0}, {16, 23, N(4), 0}, {24, 31, N(6), 0}}},
		{"left window of 2 columns; plane A beside it with hA = 12 takes cells E + 5 and E + 6",
		 [] {
			 solid(1, 10);
			 for (int col = 0; col < 4; col++)
				 name(WINDOW, 64, col, 0, entry(0, 1));
			 for (int col = 0; col < 15; col++)
			 {
				 solid(16 + col, col + 1);
				 name(PLANE_A, 64, col, 0, entry(1, 16 + col));
			 }
			 vdp.regs[17] = 0x02;
			 hscroll(12, 0);
		 },
		 0, {{0, 31, N(10), 0}, {32, 35, N(0x15), 0}, {36, 43, N(0x16), 0}}},
		{"right window from column 18", [] {
			 solid(1, 10);
			 solid(2, 3);
			 for (int col = 0; col < 64; col++)
			 {
				 name(WINDOW, 64, col, 0, entry(0, 1));
				 name(PLANE_A, 64, col, 0, entry(0, 2));
			 }
			 vdp.regs[17] = 0x80 | 18;
		 },
		 0, {{0, 287, N(3), 0}, {288, 319, N(10), 0}}},
		{"priorities: low B, low A, low sprite, high B, high A, high sprite; transparent high B over low A",
		 [] {
			 solid(1, 1);
			 solid(2, 2);
			 solid(3, 3);
			 solid(4, 4);
			 solid(5, 5);
			 solid(6, 6);
			 for (int c = 0; c < 3; c++)
				 name(PLANE_B, 64, c, 0, entry(0, 1));
			 for (int c = 3; c < 6; c++)
				 name(PLANE_B, 64, c, 0, entry(0, 2, true));
			 name(PLANE_B, 64, 6, 0, entry(0, 0, true));
			 for (int c = 1; c < 4; c++)
				 name(PLANE_A, 64, c, 0, entry(0, 3));
			 for (int c = 4; c < 6; c++)
				 name(PLANE_A, 64, c, 0, entry(0, 4, true));
			 name(PLANE_A, 64, 6, 0, entry(0, 3));
			 for (int t = 8; t < 11; t++)
				 solid(t, 5);
			 sprite(0, 128, 128 + 16, 3, 1, 1, entry(1, 8));
			 sprite_at(1, 40, 0, entry(1, 6, true));
		 },
		 0,
		 {{0, 7, N(1), 0}, {8, 15, N(3), 0}, {16, 23, S(0x15), 0}, {24, 31, N(2), 0}, {32, 39, N(4), 0},
		  {40, 47, S(0x16), 0}, {48, 55, N(3), 0}}},
		{"shadow/highlight", [] {
			 vdp.regs[12] |= 8;
			 vdp.regs[7] = 0x05;
			 solid(3, 3);
			 solid(4, 4);
			 solid(14, 14);
			 solid(15, 15);
			 solid(5, 5);
			 for (int c = 1; c < 9; c++)
				 name(PLANE_A, 64, c, 0, entry(0, 3));
			 name(PLANE_B, 64, 3, 0, entry(0, 0, true));   // transparent high tile
			 name(PLANE_A, 64, 6, 0, entry(0, 4, true));
			 name(PLANE_A, 64, 8, 0, entry(0, 4, true));
			 name(PLANE_B, 64, 10, 0, entry(0, 3));
			 name(PLANE_A, 64, 10, 0, entry(0, 0, true));   // transparent high A over low B: normal
			 sprite_at(0, 16, 1, entry(3, 14));            // 0x3E: low plane at normal intensity
			 sprite_at(1, 24, 2, entry(3, 14));            // 0x3E with the high tile: highlight
			 sprite_at(2, 32, 3, entry(1, 14));            // 0x1E: normal sprite colour
			 sprite_at(3, 40, 4, entry(1, 5));             // 0x15: shadowed sprite colour
			 sprite_at(4, 56, 5, entry(3, 15));            // 0x3F: shadow over the low plane
			 sprite_at(5, 64, 0, entry(3, 14, true));      // high 0x3E over a high tile: highlight
		 },
		 0,
		 {{0, 7, SH(0x05), 0}, {8, 15, SH(3), 0}, {16, 23, N(3), 0}, {24, 31, HI(3), 0}, {32, 39, S(0x1E), 0},
		  {40, 47, SH(0x15), 0}, {48, 55, N(4), 0}, {56, 63, SH(3), 0}, {64, 71, HI(4), 0}, {72, 79, SH(5), 0},
		  {80, 87, N(3), 0}}},
		{"32-cell mode draws 256 pixels", [] {
			 solid(1, 7);
			 vdp.regs[12] = 0x00;
			 for (int col = 0; col < 64; col++)
				 name(PLANE_B, 64, col, 0, entry(0, 1));
		 },
		 0, {{0, 255, N(7), 0}, {256, 319, N(0), 0}}},
		{"backdrop only with register 0 bit 0", [] {
			 solid(1, 7);
			 vdp.regs[0] = 1;
			 vdp.regs[7] = 0x21;
			 name(PLANE_B, 64, 0, 0, entry(0, 1));
			 sprite_at(0, 0, 0, entry(0, 1));
		 },
		 0, {{0, 319, N(0x21), 0}}},
	};
}

TEST_F(MegadrivRender, ScenesGiveTheirPixels)
{
	for (const scene &sc : plane_scenes())
	{
		SCOPED_TRACE(sc.what);
		TearDown();
		SetUp();
		sc.setup();
		const uint16_t *row = render(sc.line);
		for (const span &s : sc.want)
			for (int x = s.x0; x <= s.x1; x++)
				ASSERT_EQ(row[x], uint16_t(s.value + s.step * (x - s.x0))) << "x = " << x;
	}
}

TEST_F(MegadrivRender, WindowFromLine40DownCoversTheWholeLine)
{
	solid(1, 10);
	solid(2, 3);
	for (int row = 0; row < 32; row++)
		for (int col = 0; col < 64; col++)
		{
			name(WINDOW, 64, col, row, entry(0, 1));
			name(PLANE_A, 64, col, row, entry(0, 2));
		}
	vdp.regs[18] = 0x85;
	vdp.regs[17] = 0x80 | 10;   // a right window elsewhere is overruled on window lines
	const uint16_t *above = render(39);
	EXPECT_EQ(above[0], N(3));
	EXPECT_EQ(above[160], N(10));
	const uint16_t *below = render(40);
	EXPECT_EQ(below[0], N(10));
	EXPECT_EQ(below[319], N(10));
}

TEST_F(MegadrivRender, DisplayOffShowsTheBackdropAndSpritesStillCollide)
{
	solid(1, 7);
	name(PLANE_B, 64, 0, 0, entry(0, 1));
	sprite_at(0, 0, 1, entry(0, 1));
	sprite_at(1, 4, 0, entry(0, 1));
	vdp.regs[1] = 0x00;
	vdp.regs[7] = 0x12;
	const uint16_t *row = render(0);
	for (int x = 0; x < 320; x++)
		ASSERT_EQ(row[x], N(0x12)) << x;
	EXPECT_EQ(vdp.collision, 1);
	vdp.regs[12] |= 8;
	EXPECT_EQ(render(1)[100], SH(0x12));
}

TEST_F(MegadrivRender, LinesOutsideThePictureAreNotDrawn)
{
	vdp.regs[7] = 0x12;
	bitmap_addr16(bitmap, 224, 0)[0] = 0x7777;
	render(224);
	EXPECT_EQ(bitmap_addr16(bitmap, 224, 0)[0], 0x7777);
	megadriv_console.current_line = -1;
	megadriv_vdp_render_line(nullptr, nullptr, 0);   // nothing to draw, nothing touched
	megadriv_console.visible_lines = 448;
	EXPECT_EQ(render(300)[0], N(0x12));
}

TEST_F(MegadrivRender, PlaneSizeSettings)
{
	// a tile at column 100, row 64 of a 128 x 128 plane, shown with vertical scroll 512
	solid(1, 9);
	name(PLANE_B, 128, 100, 64, entry(0, 1));
	vdp.vsram[1] = 512;
	hscroll(0, uint16_t(-800));
	vdp.regs[16] = 0x33;
	std::string debug;
	{
		output_capture capture;
		capture.start({{OUTPUT_CHANNEL_DEBUG, &debug}});
		EXPECT_EQ(render(0)[0], N(9));
	}
	EXPECT_EQ(debug, "Invalid Total Size! 33\n");

	// 64 x 1: every line reads row 0
	vdp.regs[16] = 0x02;
	vdp.vsram[1] = 0;
	hscroll(0, 0);
	name(PLANE_B, 64, 0, 0, entry(0, 1));
	EXPECT_EQ(render(100)[0], N(9));
}

TEST_F(MegadrivRender, InterlaceTilesAreSixteenLinesHigh)
{
	megadriv_console.interlace_mode = 3;
	megadriv_console.visible_lines = 448;
	tile(1, [](int r, int) { return r + 1 > 15 ? 15 : r + 1; }, 16);   // 64-byte tile 1
	name(PLANE_B, 64, 0, 1, entry(0, 1));                              // row 1 = lines 16-31
	EXPECT_EQ(render(16 + 3)[0], N(4));
	EXPECT_EQ(render(16 + 14)[0], N(15));
}

TEST_F(MegadrivRender, ThirtyTwoXDirectColourInFrontOfASprite)
{
	static uint16_t frame[0x10000];
	static uint16_t lookup[256];
	std::fill(std::begin(frame), std::end(frame), 0);
	frame[0] = 0x100;                       // line 0 at word 0x100
	frame[0x100 + 0x10] = 0x801F;           // red 31 with priority
	frame[0x100 + 0x11] = 0x03E0;           // green, no priority
	megadriv_console.has_32x = 1;
	megadriv_32x_video = megadriv_32x_picture{2, 0, 0, frame, lookup};
	solid(1, 7);
	sprite_at(0, 0x10, 0, entry(0, 1));
	vdp.regs[7] = 0x01;
	const uint16_t *row = render(0);
	EXPECT_EQ(row[0x10], 0x7C00);           // in front of the sprite
	EXPECT_EQ(row[0x11], S(7));             // behind it
	EXPECT_EQ(row[0x18], 0x0000);           // over the backdrop

	// run length with screen shift: the first pixel of the first run dropped
	frame[0x100] = 0x0201;                  // three of colour 1
	frame[0x101] = 0xFF02;                  // the rest of the line
	frame[0x102] = 0xFF02;
	lookup[1] = 0x8111;
	lookup[2] = 0x0222;
	megadriv_32x_video.display_mode = 3;
	megadriv_32x_video.screen_shift = 1;
	megadriv_32x_video.display_priority = 1;   // 32X pixels without bit 15 in front
	row = render(0);
	EXPECT_EQ(row[0], 0x0111);
	EXPECT_EQ(row[1], 0x0111);
	EXPECT_EQ(row[2], 0x0222);
	EXPECT_EQ(row[0x10], 0x0222);
	EXPECT_EQ(row[319], 0x0222);

	// packed pixel: two a word, high byte first
	frame[0x100] = 0x0102;
	megadriv_32x_video.display_mode = 1;
	megadriv_32x_video.screen_shift = 0;
	megadriv_32x_video.display_priority = 0;
	row = render(0);
	EXPECT_EQ(row[0], 0x0111);
	EXPECT_EQ(row[1], 0x0222);
}

/* ----- the sprite line ----- */

TEST_F(MegadrivRender, SpriteCoversItsLines)
{
	solid(1, 3);
	struct
	{
		int w0, line;
		bool covered;
	} cases[] = {{0x80, 0, true}, {0x80, 7, true}, {0x80, 8, false}, {0x7F, 0, true}, {0x7F, 6, true},
	             {0x7F, 7, false}, {0x81, 0, false}};
	for (const auto &c : cases)
	{
		sprite(0, c.w0, 200, 1, 1, 0, entry(0, 1));
		EXPECT_EQ(sprites(c.line)[200] != 0, c.covered) << c.w0 << " line " << c.line;
	}
}

TEST_F(MegadrivRender, SpritePatternsAndFlips)
{
	// a 2 x 2 sprite: cells run down the columns (tiles 1, 2 left, 3, 4 right)
	for (int t = 1; t <= 4; t++)
		tile(t, [=](int r, int i) { return i == 0 ? t : (r == 0 ? 8 + t : 0); });
	sprite(0, 128, 200, 2, 2, 0, entry(2, 1));
	const uint8_t *s = sprites(0);
	EXPECT_EQ(s[200], 0x40 | 0x20 | 1);
	EXPECT_EQ(s[201], 0x40 | 0x20 | 9);
	EXPECT_EQ(s[208], 0x40 | 0x20 | 3);
	EXPECT_EQ(sprites(8)[208], 0x40 | 0x20 | 4);
	EXPECT_EQ(sprites(9)[201], 0);

	sprite(0, 128, 200, 2, 2, 0, entry(2, 1, true) | 0x1800);   // both flips, high priority
	s = sprites(15);                                            // row 0 of the top-right cell 3 ...
	EXPECT_EQ(s[207], 0x80 | 0x20 | 3);                         // ... shown left, reversed
	EXPECT_EQ(s[200], 0x80 | 0x20 | 11);
	EXPECT_EQ(s[215], 0x80 | 0x20 | 1);
}

TEST_F(MegadrivRender, SpriteOverlapAndCollision)
{
	solid(1, 3);
	solid(2, 5);
	tile(3, [](int, int i) { return i < 4 ? 0 : 6; });
	sprite_at(0, 0, 1, entry(0, 1));
	sprite_at(1, 4, 0, entry(1, 2));
	const uint8_t *s = sprites(0);
	EXPECT_EQ(s[128 + 4], 0x40 | 3);           // the first in the chain keeps it
	EXPECT_EQ(s[128 + 8], 0x40 | 0x10 | 5);
	EXPECT_EQ(vdp.collision, 1);

	vdp.collision = 0;
	sprite_at(1, 0, 0, entry(1, 3));           // transparent half over the first sprite
	sprite(0, 128, 128 + 4, 1, 1, 1, entry(0, 1));
	sprites(0);
	EXPECT_EQ(vdp.collision, 1);               // pixels 4-7 of the second meet the first
	vdp.collision = 0;
	sprite(0, 128, 128, 1, 1, 1, entry(0, 1));
	sprite_at(1, 4, 0, entry(1, 3));
	s = sprites(0);
	EXPECT_EQ(vdp.collision, 0);               // only transparent pixels over opaque ones
	EXPECT_EQ(s[128 + 7], 0x40 | 3);
	EXPECT_EQ(s[128 + 8], 0x40 | 0x10 | 6);
}

TEST_F(MegadrivRender, SpriteLinkStepsAndLoops)
{
	solid(1, 3);
	struct
	{
		uint8_t reg12;
		int last_drawn;
	} modes[] = {{0x81, 80}, {0x00, 64}};
	for (const auto &mode : modes)
	{
		SCOPED_TRACE(mode.last_drawn);
		vdp.regs[12] = mode.reg12;
		std::fill(std::begin(vdp.sat_cache), std::end(vdp.sat_cache), 0);
		for (int n = 0; n < 127; n++)
			sprite(n, 0, 0, 1, 1, n + 1, entry(0, 1));   // off the line
		sprite(mode.last_drawn, 128, 128 + 8, 1, 1, mode.last_drawn + 1, entry(0, 1));
		sprite(mode.last_drawn + 1, 128, 128 + 16, 1, 1, mode.last_drawn + 2, entry(0, 1));
		const uint8_t *s = sprites(0);
		EXPECT_NE(s[128 + 8], 0);
		EXPECT_EQ(s[128 + 16], 0);
	}

	// entry 1 linked to itself on a line it covers: drawn once, then collides with itself
	vdp.regs[12] = 0x81;
	vdp.collision = 0;
	sprite(0, 0, 0, 1, 1, 1, entry(0, 1));
	sprite(1, 128, 128 + 40, 1, 1, 1, entry(0, 1));
	const uint8_t *s = sprites(0);
	EXPECT_EQ(s[128 + 40], 0x40 | 3);
	EXPECT_EQ(vdp.collision, 1);

	// a loop of entries off the line ends too
	sprite(1, 0, 0, 1, 1, 1, entry(0, 1));
	sprites(0);

	// a link of 0 ends the walk after that entry
	sprite(0, 128, 128, 1, 1, 0, entry(0, 1));
	sprite(1, 128, 128 + 40, 1, 1, 0, entry(0, 1));
	EXPECT_EQ(sprites(0)[128 + 40], 0);
}

TEST_F(MegadrivRender, ElevenFourCellSpritesDrawTen)
{
	for (int t = 1; t <= 4; t++)   // a sprite's cells are consecutive patterns
		solid(t, 3);
	for (int n = 0; n < 11; n++)
		sprite(n, 128, 128 + 32 * n, 4, 1, n + 1 < 11 ? n + 1 : 0, entry(0, 1));
	const uint8_t *s = sprites(0);
	EXPECT_NE(s[128 + 32 * 9 + 31], 0);
	EXPECT_EQ(s[128 + 32 * 10], 0);

	// in 32-cell mode eight fill the budget of 256 pixels
	vdp.regs[12] = 0x00;
	vdp.regs[5] = SPRITES >> 9;
	s = sprites(0);
	EXPECT_NE(s[128 + 32 * 7 + 31], 0);
	EXPECT_EQ(s[128 + 32 * 8], 0);
}

TEST_F(MegadrivRender, SpriteMasking)
{
	solid(1, 3);
	struct
	{
		int x0, x1;            // the first two covering sprites' screen positions (x + 128)
		bool third_drawn;
	} cases[] = {{10, 0, false}, {0, 10, false}, {0, 300, true}, {64, 0, true}, {63, 0, false}};
	for (const auto &c : cases)
	{
		sprite(0, 128, c.x0, 1, 1, 1, entry(0, 1));
		sprite(1, 128, c.x1, 1, 1, 2, entry(0, 1));
		sprite(2, 128, 128 + 200, 1, 1, 0, entry(0, 1));
		EXPECT_EQ(sprites(0)[128 + 200] != 0, c.third_drawn) << c.x0 << ", " << c.x1;
	}
	// the second of the pair is not drawn
	sprite(0, 128, 10, 1, 1, 1, entry(0, 1));
	sprite(1, 128, 0, 1, 1, 0, entry(0, 1));
	EXPECT_EQ(sprites(0)[0], 0);
}

TEST_F(MegadrivRender, SpritePositionsWrap)
{
	solid(1, 3);
	solid(2, 3);
	sprite(0, 128, 508, 2, 1, 0, entry(0, 1));
	const uint8_t *s = sprites(0);
	for (int q : {508, 511, 0, 11})
		EXPECT_EQ(s[q], 0x40 | 3) << q;
	EXPECT_EQ(s[12], 0);
	EXPECT_EQ(s[512], 0);
}

TEST_F(MegadrivRender, InterlaceSpritesAreSixteenLinesACell)
{
	megadriv_console.interlace_mode = 3;
	tile(5, [](int r, int) { return r < 15 ? r + 1 : 15; }, 16);   // 64-byte pattern 5
	sprite(0, 256, 200, 1, 1, 0, entry(0, 5));
	EXPECT_EQ(sprites(0)[200], 0x40 | 1);
	EXPECT_EQ(sprites(9)[200], 0x40 | 10);
	EXPECT_EQ(sprites(15)[200], 0x40 | 15);
	EXPECT_EQ(sprites(16)[200], 0);
}

}   // namespace

/* ----- the picture of a cartridge of ours ----- */

namespace {

// What a cartridge uploads: VRAM, CRAM, VSRAM and the registers.
struct md_scene
{
	std::vector<uint16_t> vram = std::vector<uint16_t>(0x8000, 0);
	uint16_t cram[64] = {};
	uint16_t vsram[64] = {};
	uint8_t regs[24] = {};
};

struct lcg
{
	uint32_t s;
	uint32_t next(uint32_t n) { s = s * 1103515245u + 12345u; return (s >> 16) % n; }
};

// Planes of random tiles, a window on the left and at the bottom, column
// vertical scroll with hA = 12 and hB = 4, eleven 4-cell sprites on lines
// 100-107, the shadow/highlight colours 0x3E, 0x1E, 0x15 and 0x3F on
// sprites of both priorities, and random sprites of every size.
md_scene picture_scene(bool shadow_highlight)
{
	md_scene sc;
	lcg r{178};
	auto put_tile = [&](int n, const std::function<int(int, int)> &pixel) {
		for (int row = 0; row < 8; row++)
		{
			uint32_t w = 0;
			for (int i = 0; i < 8; i++)
				w |= uint32_t(pixel(row, i)) << (28 - 4 * i);
			sc.vram[16 * n + 2 * row] = uint16_t(w >> 16);
			sc.vram[16 * n + 2 * row + 1] = uint16_t(w);
		}
	};
	for (int n = 1; n < 64; n++)
		put_tile(n, [&](int, int) { return r.next(4) == 0 ? 0 : 1 + int(r.next(15)); });
	for (int n = 64; n < 76; n++)   // solid: 64-67 colour 14, 68-71 colour 5, 72-75 colour 15
		put_tile(n, [=](int, int) { return n < 68 ? 14 : n < 72 ? 5 : 15; });

	auto random_entry = [&](int transparent_in) {
		const uint32_t t = r.next(uint32_t(transparent_in)) == 0 ? 0 : 1 + r.next(63);
		return uint16_t((r.next(4) == 0 ? 0x8000 : 0) | r.next(4) << 13 | r.next(4) << 11 | t);
	};
	for (int i = 0; i < 64 * 32; i++)
	{
		sc.vram[0xC000 / 2 + i] = random_entry(3);   // plane A
		sc.vram[0xE000 / 2 + i] = random_entry(8);   // plane B
		sc.vram[0xB000 / 2 + i] = random_entry(4);   // window
	}
	sc.vram[0xDC00 / 2] = 12;   // hA
	sc.vram[0xDC00 / 2 + 1] = 4;   // hB

	int n = 0;
	auto sprite_entry = [&](int y, int x, int w, int h, uint16_t attr) {
		uint16_t *e = &sc.vram[0xD800 / 2 + 4 * n];
		e[0] = uint16_t(y);
		e[1] = uint16_t((w - 1) << 10 | (h - 1) << 8);
		e[2] = attr;
		e[3] = uint16_t(x);
		if (n > 0)
			sc.vram[0xD800 / 2 + 4 * (n - 1) + 1] |= uint16_t(n);
		n++;
	};
	for (int k = 0; k < 11; k++)
		sprite_entry(128 + 100, 128 + 8 + 24 * k, 4, 1, uint16_t(r.next(4) << 13 | (1 + r.next(56))));
	sprite_entry(128 + 20, 128 + 40, 2, 2, 0x6000 | 64);            // 0x3E low
	sprite_entry(128 + 20, 128 + 80, 2, 2, 0x2000 | 64);            // 0x1E low
	sprite_entry(128 + 20, 128 + 120, 2, 2, 0x2000 | 68);           // 0x15 low
	sprite_entry(128 + 20, 128 + 160, 2, 2, 0x6000 | 72);           // 0x3F low
	sprite_entry(128 + 40, 128 + 40, 2, 2, 0x8000 | 0x6000 | 64);   // 0x3E high
	sprite_entry(128 + 40, 128 + 80, 2, 2, 0x8000 | 0x2000 | 64);   // 0x1E high
	sprite_entry(128 + 40, 128 + 120, 2, 2, 0x8000 | 0x6000 | 72);  // 0x3F high
	while (n < 60)
		sprite_entry(128 - 24 + int(r.next(248)), 128 - 24 + int(r.next(344)), 1 + int(r.next(4)), 1 + int(r.next(4)),
		             uint16_t(r.next(2) << 15 | r.next(4) << 13 | r.next(4) << 11 | (1 + r.next(40))));

	for (uint16_t &c : sc.cram)
		c = uint16_t(r.next(0x10000) & 0x0EEE);
	for (uint16_t &v : sc.vsram)
		v = uint16_t(r.next(0x400));

	const uint8_t regs[24] = {0x04, 0x44, 0xC000 >> 10, 0xB000 >> 10, 0xE000 >> 13, 0xD800 >> 9, 0, 0x2B, 0, 0, 0xFF,
	                          0x04, uint8_t(shadow_highlight ? 0x89 : 0x81), 0xDC00 >> 10, 0, 2, 0x01, 0x02,
	                          0x80 | 26, 0, 0, 0, 0, 0};
	std::copy(std::begin(regs), std::end(regs), sc.regs);
	return sc;
}

// The picture the scene must give, RGB555, computed pixel by pixel from
// the chip's rules.
std::vector<uint16_t> picture_model(const md_scene &sc)
{
	const uint8_t *reg = sc.regs;
	const auto &vram = sc.vram;
	auto pixel_of = [&](uint32_t pattern, int row, int i, bool hflip, bool vflip) {
		const int rr = vflip ? 7 - row : row;
		const int ii = hflip ? 7 - i : i;
		const uint32_t w = uint32_t(vram[(pattern * 16 + uint32_t(rr) * 2 + uint32_t(ii / 4)) & 0x7FFF]);
		return int(w >> (12 - 4 * (ii % 4))) & 15;
	};
	struct layer_pixel
	{
		int colour;     // palette line << 4 | entry, entry 0 transparent
		bool high;
	};
	// cell (col, row) of a name table at byte address base, width cells, row r, pixel i
	auto cell_pixel = [&](uint32_t base, int width, int col, int y, int i) {
		const uint16_t e = vram[(base / 2 + uint32_t((y >> 3) * width + col)) & 0x7FFF];
		const int p = pixel_of(e & 0x7FFu, y & 7, i, (e & 0x800) != 0, (e & 0x1000) != 0);
		return layer_pixel{p == 0 ? 0 : ((e >> 13) & 3) << 4 | p, (e & 0x8000) != 0};
	};

	const int width_cells = 64, ymask = 255;   // 64 x 32 planes
	const uint16_t ha = vram[0xDC00 / 2], hb = vram[0xDC00 / 2 + 1];
	const int win_left = reg[17] & 0x1F;       // columns of 16 pixels, window on the left
	const int win_from = (reg[18] & 0x1F) * 8; // window lines from here down
	const bool sh = (reg[12] & 8) != 0;

	// a scrolled plane's pixel: column vertical scroll, the parts of each
	// 16-pixel column, plane A's first column beside the window
	auto plane_pixel = [&](uint32_t base, uint16_t h, int s, int x, int line, bool beside_window) {
		const int j = x >> 4, t = x & 15, f = h & 7;
		int cell = (int(x) - int(h)) >> 3;   // floor
		const int i = (x - int(h)) & 7;
		const bool own = (h & 15) == 0 || t >= f + 8;
		const uint16_t v = own ? sc.vsram[2 * j + s] : sc.vsram[(2 * j - 2 + s) & 63];
		if (beside_window && (h & 15) != 0 && (t < f || (t < f + 8 && (h & 15) > 7)))
			cell += 2;
		return cell_pixel(base, width_cells, cell & (width_cells - 1), (v + line) & ymask, i);
	};

	std::vector<uint16_t> out(320 * 224);
	for (int line = 0; line < 224; line++)
	{
		// sprites of this line: the walk along the links
		int spr[512];
		std::fill(std::begin(spr), std::end(spr), -1);   // -1 none, else colour | 0x100 high
		int cells = 0, link = 0, visited = 0;
		bool seen_x0 = false, seen_low = false;
		do
		{
			const uint16_t *e = &vram[0xD800 / 2 + 4 * link];
			const int w = ((e[1] >> 10) & 3) + 1, h = ((e[1] >> 8) & 3) + 1;
			const int y = (e[0] & 0x1FF) - 128, x = e[3] & 0x1FF;
			if (line >= y && line < y + 8 * h)
			{
				seen_x0 |= x == 0;
				seen_low |= x > 0 && x < 64;
				if (seen_x0 && seen_low)
					break;
				const int d = (e[2] & 0x1000) ? 8 * h - 1 - (line - y) : line - y;
				for (int k = 0; k < w && cells < 40; k++, cells++)
				{
					const int c = (e[2] & 0x800) ? w - 1 - k : k;
					const uint32_t pattern = (e[2] & 0x7FFu) + uint32_t(c * h + d / 8);
					for (int i = 0; i < 8; i++)
					{
						const int p = pixel_of(pattern, d & 7, i, (e[2] & 0x800) != 0, false);
						int &slot = spr[(x + 8 * k + i) & 0x1FF];
						if (p != 0 && slot < 0)
							slot = (((e[2] >> 13) & 3) << 4 | p) | ((e[2] & 0x8000) ? 0x100 : 0);
					}
				}
				if (cells == 40)
					break;
			}
			link = e[1] & 0x7F;
		} while (link != 0 && ++visited <= 80);

		const bool window_line = line >= win_from;
		for (int x = 0; x < 320; x++)
		{
			const int j = x >> 4;
			const layer_pixel b = plane_pixel(0xE000, hb, 1, x, line, false);
			const bool in_window = window_line || j < win_left;
			const layer_pixel a = in_window ? cell_pixel(0xB000, 64, (x >> 3) & 63, line & 0xFF, x & 7)
			                                : plane_pixel(0xC000, ha, 0, x, line, win_left > 0 && j == win_left);
			const int sp = spr[x + 128];

			// back to front: backdrop, low B, low A, low sprite, high B, high A, high sprite
			int colour = reg[7] & 0x3F;
			if (!b.high && b.colour)
				colour = b.colour;
			if (!a.high && a.colour)
				colour = a.colour;
			enum { SHADOW, NORMAL, HIGHLIGHT } level = SHADOW;
			bool sprite_colour = false, op_highlight = false, op_shadow = false;
			auto sprite_over = [&](int k, bool high) {
				if (sh && k == 0x3E)
					op_highlight = true;
				else if (sh && k == 0x3F)
					op_shadow = true;
				else
				{
					colour = k;
					sprite_colour = true;
					op_highlight = op_shadow = false;
					level = (high || k == 0x0E || k == 0x1E || k == 0x2E) ? NORMAL : SHADOW;
				}
			};
			if (sp >= 0 && !(sp & 0x100))
				sprite_over(sp & 0x3F, false);
			if (b.high || a.high)
			{
				const int top = (a.high && a.colour) ? a.colour : (b.high && b.colour) ? b.colour : 0;
				if (top)
				{
					colour = top;
					sprite_colour = op_highlight = op_shadow = false;
				}
				level = NORMAL;
			}
			if (sp >= 0 && (sp & 0x100))
				sprite_over(sp & 0x3F, true);

			const uint16_t word = sc.cram[colour];
			const int cr = (word >> 1) & 7, cg = (word >> 5) & 7, cb = (word >> 9) & 7;
			int scale_add = 0, scale_mul = 4;   // normal: 4c
			if (sh)
			{
				if (sprite_colour)
					level = level == NORMAL ? NORMAL : SHADOW;
				else if (op_shadow)
					level = SHADOW;
				else if (op_highlight)
					level = level == NORMAL ? HIGHLIGHT : NORMAL;
				if (level == SHADOW)
					scale_mul = 2;
				else if (level == HIGHLIGHT)
					scale_mul = 2, scale_add = 16;
			}
			auto field = [&](int c) { return c * scale_mul + scale_add; };
			out[size_t(line) * 320 + size_t(x)] = uint16_t(field(cr) << 10 | field(cg) << 5 | field(cb));
		}
	}
	return out;
}

}   // namespace

namespace {

// The scene's memories and registers put into the chip as its ports would.
void load_scene(const md_scene &sc)
{
	std::copy(sc.vram.begin(), sc.vram.end(), vdp.vram);
	std::copy(std::begin(sc.vsram), std::end(sc.vsram), vdp.vsram);
	for (int i = 0; i < 24; i++)
		vdp.regs[i] = sc.regs[i];
	std::copy(sc.vram.begin() + 0xD800 / 2, sc.vram.begin() + 0xD800 / 2 + 512, vdp.sat_cache);
	for (int i = 0; i < 64; i++)
	{
		const int r = (sc.cram[i] >> 1) & 7, g = (sc.cram[i] >> 5) & 7, b = (sc.cram[i] >> 9) & 7;
		vdp.pal_normal[i] = vdp.pal_sprite[i] = uint16_t(r << 12 | g << 7 | b << 2);
		vdp.pal_shadow[i] = uint16_t(r << 11 | g << 6 | b << 1);
		vdp.pal_highlight[i] = uint16_t((r | 8) << 11 | (g | 8) << 6 | (b | 8) << 1);
	}
}

TEST_F(MegadrivRender, BusySceneGivesThePictureOfTheRules)
{
	for (bool shadow_highlight : {false, true})
	{
		SCOPED_TRACE(shadow_highlight ? "shadow/highlight" : "normal");
		const md_scene sc = picture_scene(shadow_highlight);
		load_scene(sc);
		const std::vector<uint16_t> want = picture_model(sc);
		int differ = 0;
		for (int y = 0; y < 224; y++)
		{
			const uint16_t *row = render(y);
			for (int x = 0; x < 320; x++)
				if (row[x] != want[size_t(y) * 320 + size_t(x)] && differ++ < 5)
					ADD_FAILURE() << "(" << x << "," << y << "): " << std::hex << row[x] << ", not "
					              << want[size_t(y) * 320 + size_t(x)];
		}
		EXPECT_EQ(differ, 0);
	}
}

}   // namespace

/* ----- the scene through the console ----- */

namespace {

// ROM offsets of the scene's data behind the program.
constexpr uint32_t ROM_VRAM = 0x10000, ROM_CRAM = 0x20000, ROM_VSRAM = 0x20080, ROM_REGS = 0x20100;

// A cartridge that writes the registers (display off), then VRAM, CRAM and
// VSRAM through the data port, turns the display on, waits for three frame
// ends and passes.
std::vector<uint8_t> scene_cart(const md_scene &sc)
{
	std::vector<uint8_t> cart = md_cart(R"(
	.set VRAM_DATA, 0x10000
	.set CRAM_DATA, 0x20000
	.set VSRAM_DATA, 0x20080
	.set REG_WORDS, 0x20100
	.macro copy_words from, to, count
	lea \from,%a0
	move.w #(\count - 1),%d0
0:	move.w (%a0)+,\to
	dbra %d0,0b
	.endm
start:
	move.w #0x2700,%sr
	md_running
	lea 0xc00004,%a1
	lea 0xc00000,%a2
	copy_words REG_WORDS, (%a1), 24
	move.l #0x40000000,(%a1)      | VRAM write at 0
	copy_words VRAM_DATA, (%a2), 0x8000
	move.l #0xc0000000,(%a1)      | CRAM write at 0
	copy_words CRAM_DATA, (%a2), 64
	move.l #0x40000010,(%a1)      | VSRAM write at 0
	copy_words VSRAM_DATA, (%a2), 64
	move.w (REG_WORDS + 48),(%a1) | register 1 with the display on
	moveq #2,%d1
5:	move.w (%a1),%d0              | out of vertical blanking ...
	btst #3,%d0
	bne.s 5b
6:	move.w (%a1),%d0              | ... and into it
	btst #3,%d0
	beq.s 6b
	dbra %d1,5b
	md_pass
)");
	if (cart.empty())
		return cart;
	auto put = [&](uint32_t at, uint16_t w) {
		cart[at] = uint8_t(w >> 8);
		cart[at + 1] = uint8_t(w);
	};
	for (size_t i = 0; i < sc.vram.size(); i++)
		put(ROM_VRAM + 2 * uint32_t(i), sc.vram[i]);
	for (int i = 0; i < 64; i++)
	{
		put(ROM_CRAM + 2 * uint32_t(i), sc.cram[i]);
		put(ROM_VSRAM + 2 * uint32_t(i), sc.vsram[i]);
	}
	for (int r = 0; r < 24; r++)
		put(ROM_REGS + 2 * uint32_t(r), uint16_t(0x8000 | r << 8 | (r == 1 ? sc.regs[1] & ~0x40 : sc.regs[r])));
	put(ROM_REGS + 48, uint16_t(0x8100 | sc.regs[1]));
	return cart;
}

// An RGB555 colour as the snapshot shows it.
uint32_t snapshot_colour(uint16_t c)
{
	auto eight = [](uint32_t v) { return v << 3; };
	return eight((c >> 10) & 31) << 16 | eight((c >> 5) & 31) << 8 | eight(c & 31);
}

TEST(MegadrivPicture, FinalFrameOfOurCartridgeIsThePictureOfItsMemories)
{
	for (bool shadow_highlight : {false, true})
	{
		SCOPED_TRACE(shadow_highlight ? "shadow/highlight" : "normal");
		const md_scene sc = picture_scene(shadow_highlight);
		const std::vector<uint8_t> cart = scene_cart(sc);
		ASSERT_FALSE(cart.empty());
		temp_dir dir;
		ASSERT_TRUE(dir.write("scene.bin", std::string(cart.begin(), cart.end())));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "genesis -cart scene.bin -status ffff00 -png final.png"));

		const std::vector<uint16_t> model = picture_model(sc);
		const sys_picture want = sys_computed_picture(
			320, 224, [&](int x, int y) { return snapshot_colour(model[size_t(y) * 320 + size_t(x)]); });
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), want), "");
	}
}

}   // namespace
