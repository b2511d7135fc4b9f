// The Saturn VDP2 rotation plane and screen update on a machine of the
// test's own: every picture is compared with one the test computes dot by
// dot from the same VRAM, colour RAM and registers.
#include "drux/video/saturn_vdp2_update.h"

#include "emu/state.h"
#include "emu/video.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void update_video_start(running_machine *machine)
{
	stv_vdp2_video_init(machine);
	vdp1_start(machine);
	stv_vdp2_plane_state_reset(&stv_vdp2_planes);
	stv_vdp2_update_state_reset(&stv_vdp2_update);
}

MCONFIG_START(update_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(192 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(1408, 1024)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 511)
	MCONFIG_PALETTE_LENGTH(2048 * 3)
	MCONFIG_GFXDECODE(stv_vdp2_gfxdecode)
	MCONFIG_VIDEO_START(update_video_start)
	MCONFIG_VIDEO_UPDATE(stv_vdp2_screen_update)
MCONFIG_END

const game_driver update_driver = { "src/drux/drivers/testsys", "0", "vdp2upd", "VDP2 update test", "2024", "Test",
	                                update_config, nullptr, nullptr, nullptr, nullptr,
	                                GAME_NO_SOUND | GAME_SUPPORTS_SAVE };

// A Saturn colour (red in bits 4-0) as a screen pixel (red in 14-10).
uint16_t screen_pixel(uint16_t c)
{
	return uint16_t((c & 0x1F) << 10 | (c & 0x3E0) | ((c >> 10) & 0x1F));
}

// The test's colour of palette entry i: never black.
uint16_t test_colour(uint32_t i)
{
	return uint16_t(((i * 7 + 1) & 0x1F) | ((i * 13 + 3) & 0x1F) << 5 | ((i * 3 + 5) & 0x1F) << 10);
}

uint32_t blend(uint32_t dest, uint32_t src, uint32_t alpha)
{
	uint32_t out = 0;
	for (uint32_t mask : { 0x7C00u, 0x03E0u, 0x001Fu })
		out |= (((src & mask) * alpha + (dest & mask) * (256 - alpha)) >> 8) & mask;
	return out;
}

uint32_t add(uint32_t dest, uint32_t src)
{
	uint32_t out = 0;
	for (uint32_t mask : { 0x7C00u, 0x03E0u, 0x001Fu })
		out |= std::min((src & mask) + (dest & mask), mask);
	return out;
}

// 16.16 values of a rotation parameter table, stored in the table's bit fields.
struct rotation_table
{
	int32_t xst = 0, yst = 0, zst = 0, dxst = 0, dyst = 0x10000, dx = 0x10000, dy = 0;
	int32_t A = 0x10000, B = 0, C = 0, D = 0, E = 0x10000, F = 0;
	int32_t px = 0, py = 0, pz = 0, cx = 0, cy = 0, cz = 0, mx = 0, my = 0;
	int32_t kx = 0x10000, ky = 0x10000;
	uint32_t kast = 0;
	int32_t dkast = 0, dkax = 0;

	std::vector<uint32_t> words() const
	{
		const uint32_t u = 0x3FFF0000;
		return { uint32_t(xst) & 0x1FFFFFC0, uint32_t(yst) & 0x1FFFFFC0, uint32_t(zst) & 0x1FFFFFC0,
			     uint32_t(dxst) & 0x7FFC0,   uint32_t(dyst) & 0x7FFC0,   uint32_t(dx) & 0x7FFC0,
			     uint32_t(dy) & 0x7FFC0,     uint32_t(A) & 0xFFFC0,      uint32_t(B) & 0xFFFC0,
			     uint32_t(C) & 0xFFFC0,      uint32_t(D) & 0xFFFC0,      uint32_t(E) & 0xFFFC0,
			     uint32_t(F) & 0xFFFC0,      (uint32_t(px) & u) | (uint32_t(py) & u) >> 16,
			     uint32_t(pz) & u,           (uint32_t(cx) & u) | (uint32_t(cy) & u) >> 16,
			     uint32_t(cz) & u,           uint32_t(mx) & 0x3FFFFFC0,  uint32_t(my) & 0x3FFFFFC0,
			     uint32_t(kx) & 0xFFFFFF,    uint32_t(ky) & 0xFFFFFF,    kast & 0xFFFFFFC0,
			     uint32_t(dkast) & 0x3FFFFC0, uint32_t(dkax) & 0x3FFFFC0 };
	}
};

constexpr uint32_t TABLE_WORD = 0x4000;       // parameter table at byte 0x10000
constexpr uint32_t CHARACTERS = 0x2000;       // 64 characters at byte 0x40000
constexpr uint32_t COEFF_BYTE = 0x20000;      // one-word coefficients, offset field 1

void reg(uint32_t off, uint16_t value)
{
	const bool low = off & 2;
	stv_vdp2_regs_w(nullptr, off >> 2, low ? value : uint32_t(value) << 16, low ? 0x0000FFFF : 0xFFFF0000);
}

void vram(uint32_t word, uint32_t value)
{
	stv_vdp2_vram_w(nullptr, word, value, 0xFFFFFFFF);
}

// A 512 x 256 bitmap of bytes from VRAM word `word` on.
void bitmap_bytes(uint32_t word, const std::function<uint8_t(int, int)> &byte_at)
{
	for (int y = 0; y < 256; y++)
		for (int x = 0; x < 512; x += 4)
			vram(word + uint32_t(y * 128 + x / 4), uint32_t(byte_at(x, y)) << 24 | uint32_t(byte_at(x + 1, y)) << 16 |
			                                           uint32_t(byte_at(x + 2, y)) << 8 | byte_at(x + 3, y));
}

// A one-word coefficient (or a transparent one) at entry n of the table at byte base.
void coefficient16(uint32_t base, uint32_t n, uint16_t value)
{
	const uint32_t byte = base + n * 2;
	stv_vdp2_vram_w(nullptr, byte / 4, (byte & 2) ? value : uint32_t(value) << 16,
	                (byte & 2) ? 0x0000FFFF : 0xFFFF0000);
}

struct picture
{
	bitmap_t bitmap{ 704, 512, BITMAP_FORMAT_RGB15 };
	uint16_t at(int x, int y) const { return *bitmap_addr16(&bitmap, y, x); }
};

// "" when the clip of got equals want(x, y) everywhere, else the first
// difference and how many dots differ.
std::string difference(const picture &got, const rectangle &clip, const std::function<uint16_t(int, int)> &want)
{
	int count = 0;
	char first[120] = "";
	for (int y = clip.min_y; y <= clip.max_y; y++)
		for (int x = clip.min_x; x <= clip.max_x; x++)
		{
			const uint16_t w = want(x, y), g = got.at(x, y);
			if (w != g && count++ == 0)
				std::snprintf(first, sizeof first, "dot (%d, %d) is %04X, not %04X", x, y, g, w);
		}
	if (!count)
		return "";
	return std::string(first) + "; " + std::to_string(count) + " dots differ";
}

// The machine with every palette entry set, a 320x224 screen and a
// rotation cell plane of set A ready (not yet enabled).
struct scene
{
	sys_machine m{ &update_driver, sys_setup{} };
	picture pic;
	rectangle clip{ 0, 319, 0, 223 };
	uint8_t planes[16];   // plane numbers of the rotation map

	scene()
	{
		colours();
		reg(0x000, 0x8000);
		// characters: pseudo-random nibbles, some 0
		for (uint32_t c = 0; c < 64; c++)
			for (uint32_t row = 0; row < 8; row++)
				vram((CHARACTERS + c) * 8 + row, (c * 0x9E3779B1u + row * 0x85EBCA77u) ^ 0x0F00F0F0u);
		// pattern names of planes 1 and 2 (two words: palette in bits 22-16)
		for (uint32_t p = 1; p <= 2; p++)
			for (uint32_t cy = 0; cy < 64; cy++)
				for (uint32_t cx = 0; cx < 64; cx++)
					vram(p * 4096 + cy * 64 + cx,
					     ((cx + cy + p) & 3) << 16 | (CHARACTERS + ((cx * 3 + cy * 5 + p * 11) & 63)));
		map(false);
		reg(0x0BC, 0);
		reg(0x0BE, TABLE_WORD * 4 / 2);
		reg(0x0FC, 3);   // rotation plane priority
	}

	// colour-RAM words 0-1023 (mode 0 palette entries follow the word
	// offset modulo 1024, so later writes above them are undone by this)
	void colours()
	{
		for (uint32_t i = 0; i < 2048; i += 2)
			stv_vdp2_cram_w(nullptr, i / 2, uint32_t(test_colour(i)) << 16 | test_colour(i + 1), 0xFFFFFFFF);
	}

	// all sixteen map planes plane 1, or planes 1 and 2 alternating
	void map(bool alternate)
	{
		for (int k = 0; k < 16; k++)
			planes[k] = uint8_t(alternate ? 1 + (k & 1) : 1);
		for (int r = 0; r < 8; r++)
			reg(0x050 + 2 * r, uint16_t(planes[2 * r] | planes[2 * r + 1] << 8));
	}

	void table(const rotation_table &t, uint32_t word = TABLE_WORD)
	{
		const std::vector<uint32_t> w = t.words();
		for (uint32_t i = 0; i < w.size(); i++)
			vram(word + i, w[i]);
	}

	void enable_rotation(uint16_t plane_size = 0)
	{
		reg(0x020, 0x0010);
		reg(0x03A, plane_size);
	}

	// the map of planes 1 and 2 zoomed in twice through the cache: dot (x, y)
	// samples (mx + x / 2, y); the table is returned for changes
	rotation_table zoomed(int32_t mx = 0)
	{
		map(true);
		enable_rotation();
		rotation_table t;
		t.dx = 0x8000;
		t.mx = mx;
		table(t);
		return t;
	}

	// dot (u, v) of the rotation map, from VRAM; 0 where pen 0 is transparent
	uint16_t plane_dot(int32_t u, int32_t v) const
	{
		u &= 2047;
		v &= 2047;
		const uint32_t plane = planes[(v / 512) * 4 + u / 512];
		const uint32_t name = stv_vdp2.vram[plane * 4096 + ((v % 512) / 8) * 64 + (u % 512) / 8];
		const uint32_t byte = (name & 0x7FFF) * 32 + (v % 8) * 4 + (u % 8) / 2;
		const uint32_t nibble = (stv_vdp2.vram_bytes[byte] >> ((u & 1) ? 0 : 4)) & 15;
		return nibble ? screen_pixel(test_colour(((name >> 16) & 0x7F) * 16 + nibble)) : 0;
	}

	void frame() { stv_vdp2_screen_update(m->primary_screen, &pic.bitmap, &clip); }
	std::string frame_differs(const std::function<uint16_t(int, int)> &want)
	{
		frame();
		return difference(pic, clip, want);
	}
};

/* ----- back screen and sprites ----- */

constexpr uint16_t BACK = 0x5294 ^ 0x0C63;   // a Saturn colour

// The back screen of one colour at byte 0x70000 (or one per line from there).
void back_screen(bool per_line)
{
	reg(0x0AC, per_line ? 0x8003 : 0x0003);   // (0x38000 & 0x3FFFF) x 2 = 0x70000
	reg(0x0AE, 0x8000);
	for (uint32_t line = 0; line < 512; line += 2)
		vram((0x70000 + line * 2) / 4, uint32_t(BACK + (per_line ? line : 0)) << 16 | (BACK + (per_line ? line + 1 : 0)));
}

// Draws into the VDP1 framebuffer of 512 x 256 dots that the next update shows.
void sprites(const std::function<uint16_t(int, int)> &dot)
{
	stv_vdp1_regs_w(nullptr, 0, 0x00000000, 0xFFFFFFFF);   // TVMR 0, FBCR 0: swap each frame
	for (int y = 0; y < 256; y++)
		for (int x = 0; x < 512; x += 2)
			stv_vdp1_framebuffer0_w(nullptr, uint32_t(y * 256 + x / 2), uint32_t(dot(x, y)) << 16 | dot(x + 1, y),
			                        0xFFFFFFFF);
}

TEST(SaturnVdp2Rotation, ParameterTableFieldsAreSignedAndWrapAtTheTopOfVram)
{
	std::unique_ptr<stv_vdp2_state> s(new stv_vdp2_state);
	stv_vdp2_state_reset(s.get());
	auto put = [&](uint32_t word, uint32_t value) { stv_vdp2_write_vram(s.get(), word, value, 0xFFFFFFFF); };
	auto regw = [&](uint32_t off, uint16_t value) {
		stv_vdp2_write_regs(s.get(), off >> 2, (off & 2) ? value : uint32_t(value) << 16,
		                    (off & 2) ? 0xFFFF : 0xFFFF0000);
	};
	// set A at byte 0x1000, set B at 0x1080
	regw(0x0BE, 0x0800);
	const uint32_t a = 0x1000 / 4, b = 0x1080 / 4;
	put(a + 0, 0x1FFFFFFF);    // Xst: bit 28 signs, bits 5-0 dropped
	put(a + 3, 0x00040000);    // dXst: bit 18 is the sign
	put(a + 7, 0x00080040);    // A
	put(a + 13, 0x10002000);   // Px +4096, Py bit 13: negative
	put(a + 15, 0x0FFF3FFF);
	put(a + 19, 0x00800000);   // kx: bit 23 signs
	put(a + 21, 0xFFFFFFFF);   // KAst: unsigned, bits 31-6
	put(b + 17, 0x20000040);   // set B's Mx
	stv_vdp2_rotation_params p;
	stv_vdp2_read_rotation_params(s.get(), 0, &p);
	EXPECT_EQ(p.xst, int32_t(0xFFFFFFC0));
	EXPECT_EQ(p.dxst, int32_t(0xFFFC0000));
	EXPECT_EQ(p.A, int32_t(0xFFF80040));
	EXPECT_EQ(p.px, 0x10000000);
	EXPECT_EQ(p.py, int32_t(0xE0000000));
	EXPECT_EQ(p.cx, 0x0FFF0000);
	EXPECT_EQ(p.cy, int32_t(0xFFFF0000));
	EXPECT_EQ(p.kx, int32_t(0xFF800000));
	EXPECT_EQ(p.kast, 0xFFFFFFC0u);
	stv_vdp2_read_rotation_params(s.get(), 1, &p);
	EXPECT_EQ(p.mx, int32_t(0xE0000040));
	EXPECT_EQ(p.xst, 0);

	// a table at the top of VRAM continues at its start: set B at 0xFFFC0
	regw(0x0BC, 0x0007);
	regw(0x0BE, 0xFFE0);
	put(7, 0x00000040);   // word 23 of the table, dKAx
	put(0x3FFF0, 0x00010000);
	stv_vdp2_read_rotation_params(s.get(), 1, &p);
	EXPECT_EQ(p.xst, 0x00010000);
	EXPECT_EQ(p.dkax, 0x40);
}

TEST(SaturnVdp2Rotation, AnIdentityTableDrawsThePlaneScrolledThroughTheOrdinaryRenderer)
{
	scene sc;
	sc.enable_rotation();
	rotation_table t;
	t.mx = 0x00640000;
	t.my = 0x00030000;
	sc.table(t);
	EXPECT_EQ(sc.frame_differs([&](int x, int y) { return sc.plane_dot(x + 100, y + 3); }), "");
	EXPECT_EQ(stv_vdp2.rotation[0].bitmap, nullptr) << "no cache for a plain table";
}

TEST(SaturnVdp2Rotation, SampledTablesMatchADirectReference)
{
	// with the viewpoint and centre at 0 and kx = ky = 1, dot (x, y) samples
	// X = Mx + B y + (A dX >> h) x, Y = My + E y + (D dX >> h) x
	struct row
	{
		const char *name;
		int32_t A, B, D, E, dx, mx, my;
		uint16_t over, tvmode;
		bool alternate;
	} rows[] = {
		{ "zoomed in twice", 0x10000, 0, 0, 0x10000, 0x8000, 0x100000, 0, 0, 0x8000, false },
		{ "zoomed out across two map planes", 0x10000, 0, 0, 0x10000, 0x20000, 0x1000000, 0x40000, 0, 0x8000, true },
		{ "mirrored", -0x10000, 0, 0, 0x10000, 0x10000, 0x2000000, 0, 0, 0x8000, true },
		{ "transposed", 0, 0x10000, 0x10000, 0, 0x10000, 0x30000, 0x50000, 0, 0x8000, true },
		{ "sheared", 0x10000, 0x8000, 0, 0x10000, 0x10000, 0, 0, 0, 0x8000, true },
		{ "640 dots halve the step", 0x10000, 0, 0, 0x10000, 0x20000, 0x80000, 0, 0, 0x8002, true },
		{ "screen-over 2 hides outside the map", 0x10000, 0, 0, 0x10000, 0x8000, -0x640000, -0x140000, 0x0800,
		  0x8000, true },
		{ "screen-over 3 shows only the 512 square", 0x10000, 0, 0, 0x10000, 0x20000, -0x640000, -0x140000, 0x0C00,
		  0x8000, true },
	};
	for (const row &r : rows)
	{
		scene sc;
		sc.map(r.alternate);
		reg(0x000, r.tvmode);
		if (r.tvmode & 2)
			sc.clip.max_x = 639;
		sc.enable_rotation(r.over);
		rotation_table t;
		t.A = r.A;
		t.B = r.B;
		t.D = r.D;
		t.E = r.E;
		t.dx = r.dx;
		t.mx = r.mx;
		t.my = r.my;
		sc.table(t);
		const int h = (r.tvmode & 2) ? 1 : 0;
		const int64_t step_x = ((int64_t(r.A) * r.dx) >> 16) >> h, step_y = ((int64_t(r.D) * r.dx) >> 16) >> h;
		auto want = [&](int x, int y) -> uint16_t {
			const int32_t u = int32_t((r.mx + int64_t(r.B) * y + step_x * x) >> 16);
			const int32_t v = int32_t((r.my + int64_t(r.E) * y + step_y * x) >> 16);
			if (r.over == 0x0800 && (u < 0 || u > 2047 || v < 0 || v > 2047))
				return 0;
			if (r.over == 0x0C00 && (u < 0 || u > 511 || v < 0 || v > 511))
				return 0;
			return sc.plane_dot(u, v);
		};
		EXPECT_EQ(sc.frame_differs(want), "") << r.name;
		EXPECT_NE(stv_vdp2.rotation[0].bitmap, nullptr) << r.name;
	}
}

TEST(SaturnVdp2Rotation, ColourCalculationAndOffsetApplyToTheSampledDots)
{
	const uint16_t back = screen_pixel(BACK);
	auto red_offset = [](uint16_t pixel, int red8) {
		const int r5 = (pixel >> 10) & 0x1F;
		return uint16_t((pixel & 0x03FF) | (std::clamp(((r5 << 3) | (r5 >> 2)) + red8, 0, 255) >> 3) << 10);
	};
	struct row
	{
		const char *name;
		std::vector<std::pair<uint32_t, uint16_t>> regs;
		std::function<uint16_t(uint16_t dot)> want;   // from the plane's dot (0: transparent)
	} rows[] = {
		{ "blend by the plane's ratio", { { 0x0EC, 0x0010 }, { 0x10C, 10 } },
		  [&](uint16_t d) { return d ? uint16_t(blend(back, d, 21 * 255 / 31)) : back; } },
		{ "add", { { 0x0EC, 0x0110 } }, [&](uint16_t d) { return d ? uint16_t(add(back, d)) : back; } },
		// the zero test follows the offset: transparent dots take the offset colour
		{ "colour offset A", { { 0x110, 0x0010 }, { 0x114, 0x0040 } },
		  [&](uint16_t d) { return red_offset(d, 0x40); } },
	};
	for (const row &r : rows)
	{
		scene sc;
		back_screen(false);
		reg(0x000, 0x8100);
		sc.zoomed();
		for (const auto &rv : r.regs)
			reg(rv.first, rv.second);
		EXPECT_EQ(sc.frame_differs([&](int x, int y) { return r.want(sc.plane_dot(x / 2, y)); }), "") << r.name;
	}
}

TEST(SaturnVdp2Rotation, CoefficientTablesScaleAndHideLinesAndDots)
{
	// one-word coefficients: bit 15 transparent, bits 14-0 x 64 the value
	constexpr uint16_t ONE = 0x0400, TWO = 0x0800, HIDDEN = 0x8400;
	struct row
	{
		const char *name;
		bool per_dot, in_cram;
		uint16_t mode;   // 0x0B4 bits 3-2
		std::vector<std::pair<uint32_t, uint16_t>> entries;  // others are ONE
		std::function<bool(int, int)> hidden;
		std::function<int64_t(int, int)> k;   // the scale at dot (x, y)
	} rows[] = {
		{ "line 10 transparent, line 20 doubled", false, false, 0, { { 10, HIDDEN }, { 20, TWO } },
		  [](int, int y) { return y == 10; }, [](int, int y) -> int64_t { return y == 20 ? 2 : 1; } },
		{ "dot 7 transparent, dot 9 doubled", true, false, 0, { { 7, HIDDEN }, { 9, TWO } },
		  [](int x, int) { return x == 7; }, [](int x, int) -> int64_t { return x == 9 ? 2 : 1; } },
		{ "in colour RAM", false, true, 0, { { 3, HIDDEN } }, [](int, int y) { return y == 3; },
		  [](int, int) -> int64_t { return 1; } },
	};
	for (const row &r : rows)
	{
		scene sc;
		rotation_table t = sc.zoomed(0x200000);
		t.B = 0x8000;
		if (r.per_dot)
			t.dkax = 0x10000;
		else
			t.dkast = 0x10000;
		sc.table(t);
		for (uint32_t n = 0; n < 400; n++)
		{
			uint16_t value = ONE;
			for (const auto &e : r.entries)
				if (e.first == n)
					value = e.second;
			if (r.in_cram)
				stv_vdp2_cram_w(nullptr, (COEFF_BYTE + n * 2) / 4, (n & 1) ? value : uint32_t(value) << 16,
				                (n & 1) ? 0xFFFF : 0xFFFF0000);
			else
				coefficient16(COEFF_BYTE, n, value);
		}
		sc.colours();
		reg(0x00E, r.in_cram ? 0x8000 : 0);
		reg(0x0B4, uint16_t(0x0003 | r.mode << 2));
		reg(0x0B6, 0x0001);
		auto want = [&](int x, int y) -> uint16_t {
			if (r.hidden(x, y))
				return 0;
			const int64_t k = r.k(x, y);
			// X = Mx + k (B y + dX x), Y = k y
			const int32_t u = int32_t((t.mx + k * (int64_t(t.B) * y + int64_t(t.dx) * x)) >> 16);
			const int32_t v = int32_t(k * y);
			return sc.plane_dot(u, v);
		};
		EXPECT_EQ(sc.frame_differs(want), "") << r.name;
	}
}

TEST(SaturnVdp2Rotation, OutOfRangeSettingsReadInsideTheirMemories)
{
	// each picture is either nothing (the back screen, black) or the plane
	// zoomed in twice, as the sampled table of dX 0x8000 shows it
	struct row
	{
		const char *name;
		uint16_t plane_size;      // 0x03A
		uint16_t ramctl, ktctl, ktaof;
		uint32_t kast;
		int32_t dkast, dkax;
		uint32_t hidden_byte;     // a transparent coefficient here (VRAM or CRAM byte)
		bool plane_shown;
	} rows[] = {
		{ "plane size 2 has an empty map", 0x0200, 0, 0, 0, 0, 0, 0, 0, false },
		{ "plane size 2, screen-over 2", 0x0A00, 0, 0, 0, 0, 0, 0, 0, false },
		{ "plane size 2, screen-over 1", 0x0600, 0, 0, 0, 0, 0, 0, 0, false },
		{ "one-word number 0xFFFF at offset 7 reads the last VRAM half", 0, 0, 0x0003, 7, 0xFFFF0000, 0, 0,
		  0xFFFFE, false },
		{ "two-word number 0xFFFF at offset 3 of colour RAM wraps to its last word", 0, 0x8000, 0x0001, 3, 0xFFFF0000, 0, 0,
		  0x7FFFC, false },
		{ "one-word number 0xFFFF at offset 7 of colour RAM wraps to its last half", 0, 0x8000, 0x0003, 7, 0xFFFF0000,
		  0, 0, 0x7FFFE, false },
		{ "negative and large deltas", 0, 0x8000, 0x0001, 7, 0x7FFF0000, -0x1230000, 0x3FF0000, 0x100, true },
	};
	for (const row &r : rows)
	{
		scene sc;
		sc.enable_rotation(r.plane_size);
		rotation_table t;
		t.dx = 0x8000;
		t.kast = r.kast;
		t.dkast = r.dkast;
		t.dkax = r.dkax;
		sc.table(t);
		reg(0x00E, r.ramctl);
		if (r.ktctl)
		{
			const bool cram = r.ramctl & 0x8000;
			const bool one_word = r.ktctl & 2;
			auto store = [&](uint32_t byte, uint32_t value, uint32_t mask) {
				if (cram)
					stv_vdp2_cram_w(nullptr, (byte & 0x7FFFF) / 4, value, mask);
				else
					stv_vdp2_vram_w(nullptr, (byte & 0xFFFFF) / 4, value, mask);
			};
			if (one_word)
				store(r.hidden_byte, (r.hidden_byte & 2) ? 0x8400 : 0x84000000, (r.hidden_byte & 2) ? 0xFFFF : 0xFFFF0000);
			else
				store(r.hidden_byte, 0x80010000, 0xFFFFFFFF);
		}
		reg(0x0B4, r.ktctl);
		reg(0x0B6, r.ktaof);
		sc.colours();
		sc.frame();
		if (r.plane_shown)
			continue;   // only that nothing outside is read (the sanitizer build)
		EXPECT_EQ(difference(sc.pic, sc.clip, [](int, int) -> uint16_t { return 0; }), "") << r.name;
	}
}

TEST(SaturnVdp2Rotation, TheCacheRedrawsOnlyForWhatItDependsOn)
{
	scene sc;
	sc.zoomed();
	auto want = [&](int x, int y) { return sc.plane_dot(x / 2, y); };
	ASSERT_EQ(sc.frame_differs(want), "");
	EXPECT_EQ(stv_vdp2.rotation_in_use & 1, 1);
	EXPECT_EQ(stv_vdp2.rotation_stale & 1, 0);

	// outside the names and characters it read: kept
	vram(0x30000, 0x12345678);
	EXPECT_EQ(stv_vdp2.rotation_in_use & 1, 1);
	// a name it read: stale, and the next frame shows the change
	vram(1 * 4096 + 5 * 64 + 3, 0x00030000 | (CHARACTERS + 40));
	EXPECT_EQ(stv_vdp2.rotation_stale & 1, 1);
	EXPECT_EQ(sc.frame_differs(want), "") << "after a name write";
	// a character it read
	vram((CHARACTERS + 40) * 8 + 2, 0x11111111);
	EXPECT_EQ(stv_vdp2.rotation_stale & 1, 1);
	EXPECT_EQ(sc.frame_differs(want), "") << "after a character write";

	// a register that reaches the record: the map
	sc.map(false);
	EXPECT_EQ(sc.frame_differs(want), "") << "after a map change";
	// colour RAM alone does not redraw: the cache keeps the pens it was drawn with
	stv_vdp2_cram_w(nullptr, 8, 0x7FFF7FFF, 0xFFFFFFFF);
	EXPECT_EQ(sc.frame_differs(want), "") << "after a colour-RAM write";
}

TEST(SaturnVdp2Rotation, ABitmapCacheRedrawsWhenItsBitmapIsWritten)
{
	// a 512 x 256 bitmap of 256 colours at map offset 3 (byte 0x60000)
	scene sc;
	auto byte_at = [](int u, int v) { return uint8_t((u * 3 + v * 7) & 0xFF); };
	bitmap_bytes(0x18000, byte_at);
	sc.enable_rotation();
	reg(0x02A, 0x1200);
	reg(0x03E, 3);
	rotation_table t;
	t.dx = 0x8000;
	t.mx = 0x1F00000;   // from column 496: the picture wraps at 512
	t.my = 0xF00000;    // and at line 256
	sc.table(t);
	auto want = [&](int x, int y) -> uint16_t {
		const uint32_t b = stv_vdp2.vram_bytes[0x60000 + ((y + 240) & 255) * 512 + ((496 + x / 2) & 511)];
		return b ? screen_pixel(test_colour(b)) : 0;
	};
	ASSERT_EQ(sc.frame_differs(want), "");
	vram(0x18000 + 10 * 128 + 2, 0x55555555);
	EXPECT_EQ(stv_vdp2.rotation_stale & 1, 1);
	EXPECT_EQ(sc.frame_differs(want), "") << "after a write to the bitmap";
}

TEST(SaturnVdp2RotationMachine, ALoadRebuildsTheRotationCache)
{
	scene sc;
	sc.zoomed(0x100000);
	sc.frame();
	const std::vector<uint16_t> saved(static_cast<uint16_t *>(sc.pic.bitmap.base),
	                                  static_cast<uint16_t *>(sc.pic.bitmap.base) + 704 * 512);
	ASSERT_TRUE(save_state(sc.m, "rotation.sta"));

	// names and the map change; the machine runs on
	for (uint32_t i = 0; i < 4096; i++)
		vram(4096 + i, CHARACTERS + (i & 7));
	sc.map(false);
	sc.m.run_frames(100);
	sc.frame();
	EXPECT_FALSE(std::vector<uint16_t>(static_cast<uint16_t *>(sc.pic.bitmap.base),
	                                   static_cast<uint16_t *>(sc.pic.bitmap.base) + 704 * 512) == saved);

	ASSERT_TRUE(load_state(sc.m, "rotation.sta"));
	EXPECT_EQ(stv_vdp2.rotation_stale, 3);
	EXPECT_EQ(stv_vdp2.rotation_in_use, 0);
	sc.map(true);   // the test's copy of the map registers, as saved
	EXPECT_EQ(sc.frame_differs([&](int x, int y) { return saved[size_t(y) * 704 + size_t(x)]; }), "");
	EXPECT_EQ(sc.frame_differs([&](int x, int y) { return sc.plane_dot(16 + x / 2, y); }), "");
}

TEST(SaturnVdp2Update, DisplayOffShowsOnlyTheBackScreen)
{
	struct row
	{
		uint16_t tvmode;
		bool per_line;
		std::function<uint16_t(int, int)> want;
	} rows[] = {
		{ 0x0100, false, [](int, int) { return screen_pixel(BACK); } },
		{ 0x0100, true, [](int, int y) { return screen_pixel(uint16_t(BACK + y)); } },
		{ 0x0000, false, [](int, int) -> uint16_t { return 0; } },
	};
	for (const row &r : rows)
	{
		scene sc;
		sc.enable_rotation();
		rotation_table t;
		sc.table(t);
		reg(0x0F0, 0x0505);
		sprites([](int, int) -> uint16_t { return 0x0123; });
		back_screen(r.per_line);
		reg(0x000, r.tvmode);
		EXPECT_EQ(sc.frame_differs(r.want), "") << std::hex << r.tvmode << " " << r.per_line;

		// the same with the display on shows the plane and the sprites over it
		reg(0x000, uint16_t(r.tvmode | 0x8000));
		sprites([](int x, int) -> uint16_t { return x < 100 ? 0x0123 : 0; });
		EXPECT_EQ(sc.frame_differs([&](int x, int y) -> uint16_t {
			if (x < 100)
				return screen_pixel(test_colour(0x123));
			const uint16_t p = sc.plane_dot(x, y);
			return p ? p : r.want(x, y);
		}),
		          "")
		    << std::hex << r.tvmode << " display on";
	}
}

TEST(SaturnVdp2Update, SpriteDotsMixByTypePriorityAndColour)
{
	const uint16_t back = screen_pixel(BACK);
	auto pen = [](uint32_t i) { return screen_pixel(test_colour(i)); };
	auto offset = [](uint16_t pixel, int red8) {   // + red8 on the 8-bit red of a screen pixel
		const int r5 = (pixel >> 10) & 0x1F;
		const int r = std::clamp(((r5 << 3) | (r5 >> 2)) + red8, 0, 255) >> 3;
		return uint16_t((pixel & 0x03FF) | r << 10);
	};
	struct row
	{
		const char *name;
		std::vector<std::pair<uint32_t, uint16_t>> regs;
		uint16_t dot;
		uint16_t want;
	} rows[] = {
		{ "type 0: priority number 1, colour 0x123", { { 0x0F0, 0x0500 } }, 0x4123, pen(0x123) },
		{ "priority register 1 at another level", { { 0x0F0, 0x0005 } }, 0x4123, back },
		{ "priority 0 never shows", { { 0x0F0, 0x0000 } }, 0x0123, back },
		{ "type 1: priority number in bits 15-13", { { 0x0E0, 1 }, { 0x0F2, 0x0600 }, { 0x0F6, 0x0500 } }, 0xE123,
		  pen(0x123) },
		{ "type 7: colour in bits 8-0", { { 0x0E0, 7 }, { 0x0F0, 0x0500 } }, 0x1123, pen(0x123) },
		{ "colour 0 is transparent", { { 0x0F0, 0x0005 } }, 0x0000, back },
		{ "shadow halves the pixel", { { 0x0F0, 0x0005 }, { 0x0E2, 0x0001 } }, 0x07FE, uint16_t((back >> 1) & 0x7DEF) },
		{ "shadow off leaves it", { { 0x0F0, 0x0005 } }, 0x07FE, back },
		{ "mixed colour: an RGB dot", { { 0x0E0, 0x0020 }, { 0x0F0, 0x0005 } }, 0x801F, 0x7C00 },
		{ "an RGB dot takes priority register 0, not its priority number",
		  { { 0x0E0, 0x0020 }, { 0x0F0, 0x0000 }, { 0x0F2, 0x0005 } }, 0x801F, back },
		{ "without mixed colour the same dot is a palette dot", { { 0x0F2, 0x0005 } }, 0x801F, pen(0x01F) },
		{ "blend by the ratio number's register",
		  { { 0x0F0, 0x0005 }, { 0x0EC, 0x0040 }, { 0x0E0, 0x2300 }, { 0x102, 0x000A } },
		  0x1123, uint16_t(blend(back, pen(0x123), 21 * 255 / 31)) },
		{ "ratio 0 writes", { { 0x0F0, 0x0005 }, { 0x0EC, 0x0040 }, { 0x0E0, 0x2300 } }, 0x1123, pen(0x123) },
		{ "condition 2 below its number", { { 0x0F0, 0x0005 }, { 0x0EC, 0x0040 }, { 0x0E0, 0x2600 }, { 0x102, 0x000A } },
		  0x1123, pen(0x123) },
		{ "condition 1 at its number, add",
		  { { 0x0F0, 0x0005 }, { 0x0EC, 0x0140 }, { 0x0E0, 0x1500 }, { 0x102, 0x000A } },
		  0x1123, uint16_t(add(back, pen(0x123))) },
		{ "an RGB dot blends with ratio 0's register",
		  { { 0x0E0, 0x2020 }, { 0x0F0, 0x0005 }, { 0x0EC, 0x0040 }, { 0x100, 0x001F } }, 0x801F, back },
		{ "colour offset A on palette dots", { { 0x0F0, 0x0005 }, { 0x110, 0x0040 }, { 0x114, 0x0040 } }, 0x0123,
		  offset(pen(0x123), 0x40) },
		{ "colour offset B on RGB dots", { { 0x0E0, 0x0020 }, { 0x0F0, 0x0005 }, { 0x110, 0x0040 }, { 0x112, 0x0040 },
		  { 0x11A, 0x0100 } }, 0x801F, 0x0000 },
		{ "colour-RAM offset 7 on colour 0x100 gives entry 0", { { 0x0F0, 0x0005 }, { 0x0E6, 0x0070 } }, 0x0100,
		  pen(0) },
	};
	for (const row &r : rows)
	{
		scene sc;
		back_screen(false);
		reg(0x000, 0x8100);
		for (const auto &rv : r.regs)
			reg(rv.first, rv.second);
		// the dot in a band of columns 40-79; 0 elsewhere
		sprites([&](int x, int) -> uint16_t { return x >= 40 && x < 80 ? r.dot : 0; });
		EXPECT_EQ(sc.frame_differs([&](int x, int) { return x >= 40 && x < 80 ? r.want : back; }), "") << r.name;
	}
}

TEST(SaturnVdp2Update, InterlaceDoublesSpriteDots)
{
	// framebuffer dots 40-79 of lines 10-19; the VDP1 configured without double interlace
	const uint16_t back = screen_pixel(BACK), pen = screen_pixel(test_colour(0x123));
	struct row
	{
		uint16_t tvmode;
		bool calc;
		int x0, x1, y0, y1;   // where the dots land
		uint16_t want;
	} rows[] = {
		{ 0x81C0, false, 80, 159, 20, 39, pen },   // double density: both ways
		{ 0x8180, false, 40, 79, 20, 39, pen },    // single density: lines only
		{ 0x8100, false, 40, 79, 10, 19, pen },
		// doubled, a colour-calculated dot blends even at ratio 0 (alpha 255)
		{ 0x81C0, true, 80, 159, 20, 39, uint16_t(blend(back, pen, 255)) },
		{ 0x8100, true, 40, 79, 10, 19, pen },
	};
	for (const row &r : rows)
	{
		scene sc;
		sc.clip.max_y = 447;
		back_screen(false);
		reg(0x000, r.tvmode);
		reg(0x0F0, 0x0005);
		if (r.calc)
		{
			reg(0x0EC, 0x0040);
			reg(0x0E0, 0x2000);
		}
		sprites([](int x, int y) -> uint16_t { return x >= 40 && x < 80 && y >= 10 && y < 20 ? 0x0123 : 0; });
		EXPECT_EQ(sc.frame_differs([&](int x, int y) {
			return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1 ? r.want : back;
		}),
		          "")
		    << std::hex << r.tvmode << " " << r.calc;
	}
}

TEST(SaturnVdp2Update, SpritesCoverPlanesOfTheirPriorityAndBelow)
{
	// plane 0: a 512 x 256 bitmap of 256 colours at VRAM 0
	auto byte_at = [](int x, int y) { return uint8_t(((x ^ y) & 0x3F) + 1); };
	struct row
	{
		uint16_t plane_priority, sprite_priority;
		bool sprite_on_top;
	} rows[] = { { 5, 5, true }, { 5, 4, false }, { 4, 5, true }, { 7, 1, false } };
	for (const row &r : rows)
	{
		scene sc;
		bitmap_bytes(0, byte_at);
		for (uint32_t off = 0x010; off < 0x020; off += 2)
			reg(off, 0x4444);
		reg(0x020, 0x0001);
		reg(0x028, 0x0012);
		reg(0x078, 1);
		reg(0x07C, 1);
		reg(0x0F8, r.plane_priority);
		reg(0x0F0, uint16_t(r.sprite_priority << 8));
		sprites([](int x, int y) -> uint16_t { return x < 160 && y < 100 ? 0x4050 : 0; });
		EXPECT_EQ(sc.frame_differs([&](int x, int y) {
			if (x < 160 && y < 100 && r.sprite_on_top)
				return screen_pixel(test_colour(0x50));
			return screen_pixel(test_colour(byte_at(x, y)));
		}),
		          "")
		    << r.plane_priority << " " << r.sprite_priority;
	}
}

}  // namespace
