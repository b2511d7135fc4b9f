// test_snes_ppu.cpp - the SNES PPU driven directly: registers written as the
// CPU writes them, lines rendered through the video update, pixels compared
// with what the test's own VRAM, CGRAM and OAM contents must give.
#include "drux/drivers/snes.h"
#include "drux/video/snesppu.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "snescart.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A snes booted on an idle cartridge; the beam stays at line 0, inside the picture.
class SnesPpu : public ::testing::Test
{
protected:
	void SetUp() override
	{
		asm_program program;   // the name the assembler macro's expansion needs
		ASSEMBLE_OR_SKIP(ASM_65816, snescart::program("loop:\n\tbra loop\n"), 0x8000, program);
		const std::vector<uint8_t> image = snescart::make_image(snescart::spec(), program);
		sys_setup how;
		how.roms = snescart::roms();
		how.media = { { "cartridge", "idle.sfc", std::string(image.begin(), image.end()) } };
		m.reset(new sys_machine("snes", how));
		space = (*m).program();
		w(0x2100, 0x80);
		w(0x2133, 0x00);
		for (int i = 0; i < 256; i++)
			snes_cgram[i] = colour_of(i);
	}

	// Runs the machine until the beam reaches line v.
	void beam_to(int v)
	{
		running_device *screen = m->operator->()->primary_screen;
		m->run_for(video_screen_get_time_until_pos(screen, v, 0));
		ASSERT_EQ(video_screen_get_vpos(screen), v);
	}

	static uint16_t colour_of(int i) { return uint16_t((i * 0x1235 + 0x0421) & 0x7fff); }

	void w(offs_t reg, uint8_t data) { ppu_reg_write(space, reg, data); }
	uint8_t r(offs_t reg) { return ppu_reg_read(space, reg); }
	snes_state *state() { return snes_get_state(m->operator->()); }

	// VRAM word at word address a.
	static void vword(uint32_t a, uint16_t v)
	{
		snes_vram[(2 * a) & 0xffff] = uint8_t(v);
		snes_vram[(2 * a + 1) & 0xffff] = uint8_t(v >> 8);
	}

	// A tile of bpp bits per pixel at byte base: index(x, y) per pixel.
	static void tile(uint32_t base, int bpp, const std::function<int(int, int)> &index)
	{
		for (int y = 0; y < 8; y++)
			for (int p = 0; p < bpp; p++)
			{
				uint8_t byte = 0;
				for (int x = 0; x < 8; x++)
					byte = uint8_t(byte | ((index(x, y) >> p) & 1) << (7 - x));
				snes_vram[base + 16 * (p / 2) + 2 * y + (p & 1)] = byte;
			}
	}

	// The 512 pixels of PPU line n, the screen on at full brightness unless set.
	const uint32_t *line(int n)
	{
		const rectangle clip = { 0, 511, n - 1, n - 1 };
		ppu_video_update(m->operator->()->primary_screen, &bitmap, &clip);
		return static_cast<const uint32_t *>(bitmap.base) + n * bitmap.rowpixels;
	}

	// The pixel of a 15-bit colour at brightness b (1-16).
	static uint32_t pixel(uint16_t c, int b = 16)
	{
		auto k = [b](int v) { v = (v * b) >> 4; return uint32_t((v << 3) | (v >> 2)); };
		return 0xff000000u | k(c & 31) << 16 | k((c >> 5) & 31) << 8 | k((c >> 10) & 31);
	}

	// Checks the 256 columns of line n against want(x), a 15-bit colour.
	void expect_line(int n, const std::function<uint16_t(int)> &want, const char *what)
	{
		const uint32_t *row = line(n);
		int bad = 0;
		for (int x = 0; x < 256 && bad < 4; x++)
			if (row[2 * x] != pixel(want(x)) || row[2 * x + 1] != pixel(want(x)))
			{
				ADD_FAILURE() << what << ": line " << n << " column " << x << " is " << std::hex << row[2 * x]
				              << ", not " << pixel(want(x));
				bad++;
			}
	}

	std::unique_ptr<sys_machine> m;
	address_space *space = nullptr;
	bitmap_t bitmap { 512, 262, BITMAP_FORMAT_RGB32 };
};

/* ----- registers ----- */

TEST_F(SnesPpu, VramIncrementFollowsTheChosenByte)
{
	// 2115, vmadd after the low byte, byte address the high byte went to
	struct { uint8_t vmain; int after_low; uint32_t high_at; } cases[] = {
		{ 0x00, 1, 0x2003 }, { 0x80, 0, 0x2001 }, { 0x01, 32, 0x2041 }, { 0x81, 0, 0x2001 },
	};
	for (const auto &c : cases)
	{
		std::memset(snes_vram, 0, 0x2100);
		w(0x2115, c.vmain);
		w(0x2116, 0x00);
		w(0x2117, 0x10);
		w(0x2118, 0x5a);
		EXPECT_EQ(state()->vmadd, 0x1000 + c.after_low) << "2115 = " << int(c.vmain);
		w(0x2119, 0xa5);
		EXPECT_EQ(snes_vram[0x2000], 0x5a);
		EXPECT_EQ(snes_vram[c.high_at], 0xa5) << "2115 = " << int(c.vmain);
	}
}

TEST_F(SnesPpu, VramRemapAndReadDuringDisplay)
{
	w(0x2115, 0x04);
	w(0x2116, 0x01);
	w(0x2117, 0x00);
	w(0x2118, 0xab);
	EXPECT_EQ(snes_vram[2 * 0x0008], 0xab) << "word 1 remaps to word 8";

	w(0x2115, 0x00);
	vword(0x0300, 0x1234);
	w(0x2116, 0x00);
	w(0x2117, 0x03);   // prefetch in forced blank
	beam_to(100);
	w(0x2100, 0x0f);   // display on, the beam inside the picture
	EXPECT_EQ(r(0x2139), 0x34) << "the old buffer byte";
	EXPECT_EQ(state()->vram_read_buffer, 0) << "refilled with zeros";
	EXPECT_EQ(state()->vmadd, 0x0301);
}

TEST_F(SnesPpu, OamWritesInPairsHighTableAndDisplayRule)
{
	w(0x2102, 0x00);
	w(0x2103, 0x00);
	w(0x2104, 0x11);
	EXPECT_EQ(snes_oam[0], 0xffff) << "a single write stores nothing";
	w(0x2104, 0x22);
	EXPECT_EQ(snes_oam[0], 0x2211);
	EXPECT_EQ(snes_ppu.oam.address, 1);

	w(0x2102, 0xf0);
	w(0x2103, 0x01);   // 0x1F0 reaches the words of 0x100
	w(0x2104, 0x33);
	EXPECT_EQ(snes_oam[0x100], 0xff33);
	w(0x2104, 0x44);
	EXPECT_EQ(snes_oam[0x100], 0x4433);
	EXPECT_EQ(snes_ppu.oam.address, 0x1f1);

	beam_to(100);
	w(0x2100, 0x0f);
	EXPECT_EQ(snes_ppu.oam.address, 0x1f0) << "leaving forced blank restores the address of 2102/2103";
	w(0x2102, 0x00);
	w(0x2103, 0x00);
	w(0x2104, 0x55);
	w(0x2104, 0x66);
	EXPECT_EQ(snes_oam[0x10c], 0x6655) << "the screen on: every write lands in word 0x10C";
	EXPECT_EQ(snes_oam[0], 0x2211);
}

TEST_F(SnesPpu, CounterBytesProductAndOverscan)
{
	snes_ppu.beam.latch_horz = 0x134;
	snes_ppu.beam.latch_vert = 0x0e5;
	EXPECT_EQ(r(0x213c), 0x34);
	EXPECT_EQ(r(0x213c), 0x35) << "bit 8, bits 1-7 from the previous byte";
	EXPECT_EQ(r(0x213d), 0xe5);
	r(0x213f);
	EXPECT_EQ(r(0x213c), 0x34) << "213F restarts the byte order";

	w(0x211b, 0x10);
	w(0x211b, 0x00);   // matrix_a 0x0010
	w(0x211c, 0x00);
	w(0x211c, 0xff);   // matrix_b high byte -1
	EXPECT_EQ(r(0x2134), 0xf0);
	EXPECT_EQ(r(0x2135), 0xff);
	EXPECT_EQ(r(0x2136), 0xff);

	running_device *screen = m->operator->()->primary_screen;
	for (const auto &c : { std::pair<uint8_t, int>{ 0x04, 240 }, { 0x00, 225 }, { 0x05, 480 } })
	{
		w(0x2133, c.first);
		EXPECT_EQ(video_screen_get_visible_area(screen)->max_y + 1, c.second) << "2133 = " << int(c.first);
	}
	EXPECT_EQ(snes_ppu.beam.last_visible_line, 240);
}

/* ----- background layers ----- */

TEST_F(SnesPpu, ModeZeroPalettesPerLayer)
{
	tile(0x0010, 2, [](int x, int) { return x & 3; });   // tile 1 of char base 0
	for (int i = 0; i < 32 * 32; i++)
	{
		vword(0x0400 + i, 0x0401);   // BG1 map at word 0x400: tile 1 palette 1
		vword(0x0800 + i, 0x0401);   // BG2 map at word 0x800
	}
	w(0x2105, 0x00);
	w(0x2107, 0x04);
	w(0x2108, 0x08);
	w(0x2100, 0x0f);
	auto want = [](int base) {
		return [base](int x) { return (x & 3) ? colour_of(base + (x & 3)) : colour_of(0); };
	};
	w(0x212c, 0x01);
	expect_line(10, want(4), "BG1 palette 1");
	w(0x212c, 0x02);
	expect_line(10, want(36), "BG2 palette 1");
}

// VRAM holds 32K words: a word address wraps at 0x8000 through the CPU
// port and in the renderer's map and tile fetches alike.
TEST_F(SnesPpu, WordAddressesWrapAt8000)
{
	struct { uint16_t map_word, tile_word; uint8_t bg1sc, bg12nba; } cases[] = {
		{ 0x7c00, 0x0008, 0xfc, 0x00 },   // a map at word 0xFC00
		{ 0xfc00, 0x8008, 0x7c, 0x00 },   // the port at words 0xFC00 and 0x8008
		{ 0x7c00, 0x0008, 0x7c, 0x08 },   // tiles at word 0x8000
	};
	auto port_words = [this](uint16_t at, int count, uint16_t v) {
		w(0x2115, 0x80);
		w(0x2116, uint8_t(at));
		w(0x2117, uint8_t(at >> 8));
		for (int i = 0; i < count; i++)
		{
			w(0x2118, uint8_t(v));
			w(0x2119, uint8_t(v >> 8));
		}
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.map_word);
		w(0x2100, 0x80);
		std::memset(snes_vram, 0, 0x10000);
		port_words(c.map_word, 32 * 32, 0x0401);   // tile 1, palette 1
		port_words(c.tile_word, 8, 0x3355);        // its pixels x & 3
		w(0x2105, 0x00);
		w(0x2107, c.bg1sc);
		w(0x210b, c.bg12nba);
		w(0x2100, 0x0f);
		w(0x212c, 0x01);
		expect_line(10, [](int x) { return (x & 3) ? colour_of(4 + (x & 3)) : colour_of(0); }, "BG1");
	}
}

TEST_F(SnesPpu, ScrollFlipsOffsetPerTileAndMosaic)
{
	// 4-bpp tiles: tile t shows index (t + x) % 15 + 1 in row 0 and t % 15 + 1 below
	for (int t = 0; t < 64; t++)
		tile(0x8000 + 32 * t, 4, [t](int x, int y) { return y == 0 ? (t + x) % 15 + 1 : t % 15 + 1; });
	auto idx = [](int t, int x, int y) { return y == 0 ? (t + x) % 15 + 1 : t % 15 + 1; };
	for (int row = 0; row < 32; row++)
		for (int col = 0; col < 32; col++)
		{
			vword(0x0400 + 32 * row + col, uint16_t(col));           // BG1: tile = column
			vword(0x0800 + 32 * row + col, uint16_t(col + 32));      // BG2
			vword(0x0c00 + 32 * row + col, 0);                       // BG3: no offsets
		}
	w(0x2105, 0x01);
	w(0x2107, 0x04);
	w(0x2108, 0x08);
	w(0x2109, 0x0c);
	w(0x2110, 0xff);
	w(0x2110, 0x00);   // BG2 voffs 255: line 1 reads row 0
	w(0x210b, 0x44);   // both at byte 0x8000
	w(0x212c, 0x01);
	w(0x2100, 0x0f);

	// hoffs 3: column 0 shows pixel 3 of the first tile; the tile at X = 8 starts at column 5
	w(0x210d, 0x03);
	w(0x210d, 0x00);
	w(0x210e, 0xff);
	w(0x210e, 0x00);   // voffs -1: line 1 reads row 0
	expect_line(1, [&](int x) { return colour_of(idx(((x + 3) >> 3) & 31, (x + 3) & 7, 0)); }, "hoffs 3");
	EXPECT_EQ(line(1)[10], pixel(colour_of(idx(1, 0, 0)))) << "column 5";

	// mosaic 3: blocks of 4 columns sample the block's first pixel; line 5 uses line 4
	w(0x210d, 0x00);
	w(0x210d, 0x00);
	w(0x210e, 0xfc);
	w(0x210e, 0xff);   // voffs -4: line 4 reads row 0
	w(0x2106, 0x31);
	for (int n : { 4, 5, 7 })
		expect_line(n, [&](int x) { return colour_of(idx(x >> 3, x & 4, 0)); }, "mosaic 3, lines 4-7");
	expect_line(3, [&](int x) { return colour_of(idx(x >> 3, 0, 4)); }, "mosaic 3, line 0");
	w(0x2106, 0x00);
	w(0x210e, 0xff);
	w(0x210e, 0x00);

	// mode 2: a BG3 entry with bit 13 moves BG1's second tile only
	w(0x2105, 0x02);
	vword(0x0c00 + 0, 0x2000 | 40);   // row 0 column 0: horizontal offset 40
	expect_line(1, [&](int x) {
		const int src = x < 8 ? x : x < 16 ? 40 + x : x;
		return colour_of(idx(src >> 3, src & 7, 0)); }, "mode 2 BG1");
	w(0x212c, 0x02);
	expect_line(1, [&](int x) { return colour_of(idx(32 + (x >> 3), x & 7, 0)); }, "mode 2 BG2 ignores bit 13");

	// 16x16 tiles flipped both ways: top-left quarter tile + 17, top-right tile + 16
	for (int t : { 0x20, 0x21, 0x30, 0x31 })
		tile(0x8000 + 32 * t, 4, [t](int x, int) { return (t & 0x11) == 0x11 ? 1 + x : (t & 0x10) ? 9 + (x & 3) : 15; });
	w(0x2105, 0x11);
	w(0x212c, 0x01);
	w(0x210e, 0x00);
	w(0x210e, 0x00);
	for (int i = 0; i < 32 * 32; i++)
		vword(0x0400 + i, 0xc020);
	expect_line(1, [&](int x) {
		const int k = 7 - (x & 7);   // flipped: pixel 7 first
		return colour_of((x & 15) < 8 ? 1 + k : 9 + (k & 3)); }, "16x16 flipped");
}

// Mode 3's BG1: 256-colour tiles from CGRAM, and with $2130 bit 0 as direct
// colour with the entry's palette bits; odd columns flipped.
TEST_F(SnesPpu, EightBitTilesAndDirectColour)
{
	auto idx = [](int x, int y) { return (x * 37 + y * 11 + 1) & 0xff; };   // 0 at (6, 3): transparent
	tile(64, 8, idx);   // tile 1 of char base 0
	for (int i = 0; i < 32 * 32; i++)
		vword(0x0400 + i, (i & 1) ? 0x4801 : 0x1401);   // palette 5, odd columns palette 2 and flipped
	w(0x2105, 0x03);
	w(0x2107, 0x04);
	w(0x210b, 0x00);
	w(0x210e, 0xff);
	w(0x210e, 0x00);   // voffs 255: line n reads row n - 1
	w(0x212c, 0x01);
	w(0x2100, 0x0f);
	auto index_at = [&](int x, int y) { return idx((x & 8) ? 7 - (x & 7) : x & 7, y); };
	for (int y : { 0, 3 })
	{
		expect_line(y + 1, [&](int x) { return colour_of(index_at(x, y)); }, "CGRAM");
		w(0x2130, 0x01);
		expect_line(y + 1, [&](int x) {
			const int i = index_at(x, y), pal = (x & 8) ? 2 : 5;
			if (i == 0)
				return colour_of(0);
			const int r = (i & 7) << 2 | (pal & 1) << 1, g = ((i >> 3) & 7) << 2 | ((pal >> 1) & 1) << 1;
			const int b = ((i >> 6) & 3) << 3 | ((pal >> 2) & 1) << 2;
			return uint16_t(r | g << 5 | b << 10); }, "direct colour");
		w(0x2130, 0x00);
	}
}

/* ----- mode 7 ----- */

TEST_F(SnesPpu, ModeSevenRepeatAndExtbg)
{
	for (int row = 0; row < 128; row++)
		for (int col = 0; col < 128; col++)
			snes_vram[2 * (row * 128 + col)] = uint8_t(col);    // tile = column
	for (int t = 0; t < 128; t++)
		for (int p = 0; p < 64; p++)
			snes_vram[t * 128 + 2 * p + 1] = uint8_t(t + 1);     // every pixel t + 1
	w(0x2105, 0x07);
	w(0x211b, 0x00); w(0x211b, 0x01);   // a = 1.0
	w(0x211c, 0x00); w(0x211c, 0x00);
	w(0x211d, 0x00); w(0x211d, 0x00);
	w(0x211e, 0x00); w(0x211e, 0x01);   // d = 1.0
	w(0x211f, 0x00); w(0x211f, 0x00);
	w(0x2120, 0x00); w(0x2120, 0x00);
	snes_ppu.mode7.hor_offset = 0x1fff;   // -1: column 0 maps to X = -1
	w(0x212c, 0x01);
	w(0x2100, 0x0f);

	auto plane = [](int x) { return colour_of(((x - 1) & 1023) / 8 + 1); };
	w(0x211a, 0x00);
	expect_line(20, plane, "repeat 0 wraps");
	w(0x211a, 0x80);
	expect_line(20, [&](int x) { return x == 0 ? colour_of(0) : plane(x); }, "repeat 2 leaves X = -1 clear");

	// EXTBG: pixel 0x85 draws colour 5 with the high priority
	for (int i = 0; i < 128 * 128; i++)
		snes_vram[2 * i] = 0;
	for (int p = 0; p < 64; p++)
		snes_vram[2 * p + 1] = 0x85;
	w(0x211a, 0x00);
	w(0x2133, 0x40);
	w(0x212c, 0x02);
	line(30);
	EXPECT_EQ(ppu_scanlines[SNES_MAINSCREEN].buffer[40], colour_of(5));
	EXPECT_EQ(ppu_scanlines[SNES_MAINSCREEN].priority[40], 5);
	EXPECT_EQ(ppu_scanlines[SNES_MAINSCREEN].layer[40], SNES_BG2);
}

/* ----- objects ----- */

class SnesPpuObjects : public SnesPpu
{
protected:
	void SetUp() override
	{
		SnesPpu::SetUp();
		for (int t = 0; t < 16; t++)
			tile(32 * t, 4, [](int x, int) { return x + 1; });   // object tiles: index x + 1
		for (int n = 0; n < 128; n++)
			put(n, 0, 0xe0, false);                           // below the picture
		w(0x212c, 0x10);
		w(0x2100, 0x0f);
	}

	// Sprite n at x (9 bits), Y byte y, tile 0, palette 0, priority 3.
	static void put(int n, int x, int y, bool large)
	{
		snes_oam[2 * n] = uint16_t((x & 0xff) | y << 8);
		snes_oam[2 * n + 1] = 0x3000;
		uint16_t &high = snes_oam[256 + n / 8];
		const int shift = 2 * (n & 7);
		high = uint16_t((high & ~(3 << shift)) | ((x >> 8) & 1) << shift | int(large) << (shift + 1));
	}
	static uint16_t obj(int k) { return colour_of(128 + 1 + k); }
};

TEST_F(SnesPpuObjects, ThirtyThirdSpriteOverflowsTheRange)
{
	for (int n = 0; n < 32; n++)
		put(n, 0, 9, false);
	put(32, 100, 9, false);
	snes_ppu.stat77_flags = 0;
	const uint32_t *row = line(12);
	EXPECT_EQ(snes_ppu.stat77_flags, 0x40);
	EXPECT_EQ(row[2 * 3], pixel(obj(3)));
	EXPECT_EQ(row[2 * 100], pixel(colour_of(0))) << "the 33rd sprite is not drawn";
}

TEST_F(SnesPpuObjects, NineWideSpritesOverflowTheTiles)
{
	w(0x2101, 0x20);   // sizes 8 and 32
	line(1);           // the size takes effect after a line
	for (int n = 0; n < 9; n++)
		put(n, 28 * n, 9, true);
	snes_ppu.stat77_flags = 0;
	const uint32_t *row = line(12);
	EXPECT_EQ(snes_ppu.stat77_flags, 0x80);
	EXPECT_EQ(row[2 * 8], pixel(obj(0))) << "sprite 0 keeps its first tiles";
	EXPECT_EQ(row[2 * 20], pixel(colour_of(0))) << "and loses the last";
	EXPECT_EQ(row[2 * 250], pixel(obj(250 - 224 - 24)));
}

TEST_F(SnesPpuObjects, SpriteAtX505ShowsOnePixel)
{
	put(0, 505, 9, false);
	expect_line(12, [](int x) { return x == 0 ? obj(7) : colour_of(0); }, "X = 505");
	put(0, 504, 9, false);
	snes_ppu.stat77_flags = 0;
	for (int n = 1; n < 33; n++)
		put(n, 0, 9, false);
	line(12);
	EXPECT_EQ(snes_ppu.stat77_flags, 0) << "X = 504 is not counted";
}

/* ----- debug ports ----- */

TEST_F(SnesPpu, DebugPortsSelectPriorities)
{
	tile(0x0010, 2, [](int, int) { return 1; });
	for (int i = 0; i < 32 * 32; i++)
		vword(0x0400 + i, (i & 1) ? 0x2001 : 0x0001);   // odd columns: the priority bit
	w(0x2105, 0x00);
	w(0x2107, 0x04);
	w(0x212c, 0x01);
	w(0x2100, 0x0f);
	auto shown = [](bool high) {
		return [high](int x) { return ((x >> 3) & 1) == int(high) ? colour_of(1) : colour_of(0); };
	};
	line(10);   // the ports are read at the end of a line
	ASSERT_TRUE(sys_set_field(*m, "DEBUG1", 0x03, 0x01));
	line(10);
	expect_line(10, shown(false), "BG1B (lower) only");
	ASSERT_TRUE(sys_set_field(*m, "DEBUG1", 0x03, 0x02));
	line(10);
	expect_line(10, shown(true), "BG1A (higher) only");
}

/* ----- frame output ----- */

TEST_F(SnesPpu, BlankBrightnessColourMathAndWindows)
{
	w(0x2100, 0x80);
	const uint32_t *row = line(50);
	for (int x = 0; x < 512; x++)
		ASSERT_EQ(row[x], 0xff000000u) << x;

	snes_cgram[0] = 0x7fff;
	w(0x2100, 0x00);
	EXPECT_EQ(line(50)[0], 0xff080808u) << "brightness 1";
	w(0x2100, 0x0f);
	EXPECT_EQ(line(50)[0], 0xffffffffu) << "brightness 16";

	struct { uint8_t cgadsub; uint8_t main_red, fixed_red, want_red; } cases[] = {
		{ 0x20, 20, 10, 30 }, { 0x60, 20, 10, 15 }, { 0xa0, 20, 10, 10 }, { 0xa0, 20, 25, 0 }, { 0x20, 20, 25, 31 },
		{ 0x00, 20, 10, 20 },
	};
	for (const auto &c : cases)
	{
		snes_cgram[0] = c.main_red;
		w(0x2132, uint8_t(0x20 | c.fixed_red));
		w(0x2131, c.cgadsub);
		EXPECT_EQ(line(50)[100], pixel(c.want_red)) << "2131 = " << std::hex << int(c.cgadsub);
	}
	w(0x2131, 0x00);

	// BG1 everywhere, window 1 from 100 to 50 on the main screen
	tile(0x0010, 2, [](int, int) { return 1; });
	for (int i = 0; i < 32 * 32; i++)
		vword(0x0400 + i, 0x0001);
	w(0x2105, 0x00);
	w(0x2107, 0x04);
	w(0x212c, 0x01);
	w(0x212e, 0x01);
	w(0x2126, 100);
	w(0x2127, 50);
	w(0x2123, 0x02);
	expect_line(50, [](int) { return colour_of(1); }, "window 100/50 covers nothing");
	w(0x2123, 0x03);
	expect_line(50, [](int) { return uint16_t(20); }, "inverted it covers everything");
}

/* ----- cartridges of ours under sysrun ----- */

uint16_t cart_colour(int i) { return uint16_t((i * 0x1235 + 0x0421) & 0x7fff); }

uint32_t cart_pixel(uint16_t c, int b = 16)
{
	auto k = [b](int v) { v = (v * b) >> 4; return uint32_t((v << 3) | (v >> 2)); };
	return 0xff000000u | k(c & 31) << 16 | k((c >> 5) & 31) << 8 | k((c >> 10) & 31);
}

// The body's frame: forced blank, CGRAM loaded from the table "palette"
// (cart_colour of 0-255) by DMA, then setup, then three V-blanks.
std::string cart_body(const std::string &setup)
{
	return R"(
	lda #$80
	sta $2100
	stz $2133
	stz $2121
	stz $4300
	lda #$22
	sta $4301
	ldx #palette
	stx $4302
	stz $4304
	ldx #512
	stx $4305
	lda #1
	sta $420b
)" + setup + R"(
	ldx #3
@vblank:
	lda $4210
	bpl @vblank
	dex
	bne @vblank
)";
}

std::string cart_palette()
{
	std::string text = "palette:\n";
	for (int i = 0; i < 256; i++)
	{
		char line[32];
		std::snprintf(line, sizeof(line), "\t.word $%04x\n", unsigned(cart_colour(i)));
		text += line;
	}
	return text;
}

struct cart_case
{
	const char *name;
	std::string setup;
	std::function<uint32_t(int x, int line)> want;   // x 0-255, line 1-224
};

std::vector<cart_case> cart_cases()
{
	const uint32_t backdrop = cart_pixel(cart_colour(0));
	return {
		{ "mode 0 palettes per layer and hoffs 3", R"(
	stz $2105
	lda #$04
	sta $2107
	lda #$08
	sta $2108
	stz $210b
	lda #$03
	sta $210d
	stz $210d
	lda #$03
	sta $212c
	lda #$80
	sta $2115
	ldx #$0008
	stx $2116
	ldy #8
@tile:
	lda #$55
	sta $2118
	lda #$33
	sta $2119
	dey
	bne @tile
	ldx #$0400
	stx $2116
	ldx #0
@bg1:
	txa
	and #1
	bne @odd
	lda #$01
	sta $2118
	lda #$04
	sta $2119
	bra @next
@odd:
	stz $2118
	stz $2119
@next:
	inx
	cpx #1024
	bne @bg1
	ldx #0
@bg2:
	lda #$01
	sta $2118
	lda #$04
	sta $2119
	inx
	cpx #1024
	bne @bg2
	lda #$0f
	sta $2100
)",
		  [backdrop](int x, int) {
			  const int s1 = (x + 3) & 255;
			  if (((s1 >> 3) & 1) == 0 && (s1 & 3) != 0)
				  return cart_pixel(cart_colour(4 + (s1 & 3)));
			  return (x & 3) ? cart_pixel(cart_colour(36 + (x & 3))) : backdrop;
		  } },
		{ "a sprite at X = 505 shows one pixel", R"(
	lda #$01
	sta $2105
	stz $2101
	lda #$10
	sta $212c
	lda #$80
	sta $2115
	ldx #0
	stx $2116
	ldy #8
@low:
	lda #$aa
	sta $2118
	lda #$66
	sta $2119
	dey
	bne @low
	ldy #8
@high:
	lda #$1e
	sta $2118
	lda #$01
	sta $2119
	dey
	bne @high
	stz $2102
	stz $2103
	lda #$f9
	sta $2104
	lda #49
	sta $2104
	stz $2104
	lda #$30
	sta $2104
	ldy #127
@sprites:
	stz $2104
	lda #$e0
	sta $2104
	stz $2104
	lda #$30
	sta $2104
	dey
	bne @sprites
	lda #$01
	sta $2104
	ldy #31
@table:
	stz $2104
	dey
	bne @table
	lda #$0f
	sta $2100
)",
		  [backdrop](int x, int line) {
			  return x == 0 && line >= 50 && line < 58 ? cart_pixel(cart_colour(128 + 8)) : backdrop;
		  } },
		{ "mode 7 repeat 2 leaves X = -1 clear", R"(
	stz $2115
	ldx #0
	stx $2116
@map:
	txa
	and #$7f
	sta $2118
	inx
	cpx #16384
	bne @map
	lda #$80
	sta $2115
	ldx #0
	stx $2116
@pixels:
	rep #$20
	txa
	lsr a
	lsr a
	lsr a
	lsr a
	lsr a
	lsr a
	sep #$20
	inc a
	sta $2119
	inx
	cpx #8192
	bne @pixels
	lda #$07
	sta $2105
	lda #$80
	sta $211a
	stz $211b
	lda #$01
	sta $211b
	stz $211c
	stz $211c
	stz $211d
	stz $211d
	stz $211e
	lda #$01
	sta $211e
	stz $211f
	stz $211f
	stz $2120
	stz $2120
	ldy #2
@hofs:
	lda #$ff
	sta $210d
	lda #$1f
	sta $210d
	dey
	bne @hofs
	stz $210e
	stz $210e
	lda #$01
	sta $212c
	lda #$0f
	sta $2100
)",
		  [backdrop](int x, int) { return x == 0 ? backdrop : cart_pixel(cart_colour((x - 1) / 8 + 1)); } },
		{ "brightness 1 gives (8, 8, 8)", R"(
	stz $2121
	lda #$ff
	sta $2122
	lda #$7f
	sta $2122
	stz $2100
)",
		  [](int, int) { return 0xff080808u; } },
		{ "colour math add halved with the fixed colour", R"(
	stz $2121
	lda #20
	sta $2122
	stz $2122
	lda #$2a
	sta $2132
	lda #$60
	sta $2131
	lda #$0f
	sta $2100
)",
		  [](int, int) { return cart_pixel(15); } },
		{ "forced blank is black", "", [](int, int) { return 0xff000000u; } },
	};
}

TEST(SnesPpuCartridges, LastFrameEqualsThePictureOfTheirMemories)
{
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	for (const cart_case &c : cart_cases())
	{
		SCOPED_TRACE(c.name);
		asm_program program;
		ASSEMBLE_OR_SKIP(ASM_65816, snescart::program(cart_body(c.setup), "nmi:\nirq:\n\trti\n" + cart_palette()),
		                 0x8000, program);
		const std::vector<uint8_t> image = snescart::make_image(snescart::spec(), program);
		ASSERT_TRUE(dir.write("c.sfc", std::string(image.begin(), image.end())));
		std::remove((dir.path() + "/f.png").c_str());
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart c.sfc -status 7e1000 -png f.png -frames 30"));
		const sys_picture got = sys_png_picture(dir.path() + "/f.png");
		ASSERT_EQ(got.width, 512);
		ASSERT_EQ(got.height, 225);
		// row 0 is the line the line timing never draws
		const sys_picture want = sys_computed_picture(512, 225, [&](int x, int y) {
			return y == 0 ? got.at(x, 0) : c.want(x / 2, y);
		});
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

} // anonymous namespace
