// N64 RDP drawing: the state's tables, depth and coverage operations, texture
// loads, the edge walk, the texture unit, combiner, blender, spans and
// rectangles, fed as command lists through ExecuteCommandList, with pictures
// checked against the test's own computation, out-of-range images and a
// seeded fuzz of random command lists.
#include "n64rdp.h"
#include "drux/video/n64_pixel.h"
#include "n64rom.h"
#include "systest.h"

#include "emu/emucore.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

using namespace N64::RDP;
using rdpcmd::list;
using rdpcmd::modes;

namespace {

constexpr uint32_t FB = 0x100000, ZB = 0x280000, TEX = 0x300000;

// The fatal error a list stops with; "" when it runs through.
std::string fatal_of(rdp_unit &u, const list &l)
{
	try
	{
		u.run(l);
	}
	catch (const emu_fatalerror &e)
	{
		u->m_cmd_ptr = u->m_cmd_cur = 0; // the run ends here
		return e.text();
	}
	return "";
}

// A 16-bit colour image of width w at FB, scissor over it, with the modes.
list image16(uint32_t w, uint32_t h, const modes &m, uint32_t size = 2)
{
	list l;
	l.color_image(size, w, FB).mask_image(ZB).scissor(0, 0, w, h).other_modes(m.w1, m.w2);
	return l;
}

uint16_t rgba5551(uint32_t c, uint32_t cvgbit)
{
	return uint16_t(((c >> 27) & 31) << 11 | ((c >> 19) & 31) << 6 | ((c >> 11) & 31) << 1 | cvgbit);
}

} // namespace

/* ----- the state's construction ----- */

TEST(N64Rdp, ConstructionTablesAndDefaults)
{
	rdp_unit u;
	Processor &p = *u.rdp;
	EXPECT_EQ(p.m_status, 0x88u);
	EXPECT_EQ(p.m_one_color.c, 0xFFFFFFFFu);
	EXPECT_EQ(p.m_combine_product_table[255 << 16 | 0 << 8 | 255], 254);
	EXPECT_EQ(p.m_combine_product_table[0 << 16 | 255 << 8 | 255], -254);
	EXPECT_EQ(p.m_combine_product_table[0 << 16 | 1 << 8 | 129], -1);
	EXPECT_EQ(p.m_combine_product_table[77 << 16 | 77 << 8 | 200], 0);
	EXPECT_EQ(p.m_combine_clamp_table[0xFFFF << 8 | 0], 0);
	EXPECT_EQ(p.m_combine_clamp_table[0xFFFE << 8 | 5], 3);
	EXPECT_EQ(p.m_combine_clamp_table[0x00FF << 8 | 1], 255);
	EXPECT_EQ(p.m_combine_clamp_table[0x8000 << 8 | 255], 0);
	EXPECT_EQ(p.m_rgba16_table[0x0001], 0x000000FFu);
	EXPECT_EQ(p.m_rgba16_table[0xFFFE], 0xFFFFFF00u);
	EXPECT_EQ(p.m_rgba16_table[0x8000], 0x84000000u);
	EXPECT_EQ(p.m_ia16_table[0x12AB], 0x121212ABu);
	EXPECT_EQ(p.m_gamma_table[1], 16u);
	EXPECT_EQ(p.m_gamma_table[255], 254u);
	EXPECT_EQ(p.m_gamma_dither_table[63], 14u);
	EXPECT_EQ(p.m_gamma_dither_table[16383], 254u);
	for (uint32_t z : { 0u, 0x1FFFFu, 0x20000u, 0x30000u, 0x3FFFFu })
		EXPECT_EQ(p.m_z_com_table[z], z_compress(z)) << z;
	EXPECT_EQ(p.m_z_com_table[0x3FFFF], 0xFFFC);
	EXPECT_EQ(p.m_tex_pipe.m_maskbits_table[0], 0x3FFu);
	EXPECT_EQ(p.m_tex_pipe.m_maskbits_table[9], 511u);
	EXPECT_EQ(p.m_tex_pipe.m_maskbits_table[15], 0x3FFu);
	EXPECT_EQ(p.m_hidden_bits[0x3FFFFF], 3);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(p.m_tiles[i].num, i);
	// before any Set_Combine every channel of both cycles is 255
	EXPECT_EQ(p.CombineColor(0), 0xFFFFFFFFu);
	EXPECT_EQ(p.CombineColor(1), 0xFFFFFFFFu);
	EXPECT_EQ(p.m_color_inputs.blender2b_a[1], &p.m_pixel_color.i.r);
}

// The pixel loop computes the combiner's channel; it must equal the two
// tables entry for entry.
TEST(N64Rdp, CombinerArithmeticEqualsTheTables)
{
	rdp_unit u;
	const Processor &p = *u.rdp;
	size_t wrong = 0;
	for (uint32_t i = 0; i < (1u << 24); i++)
	{
		const int32_t product = combine_product(i >> 16, (i >> 8) & 0xFF, i & 0xFF);
		wrong += product != p.m_combine_product_table[i];
		wrong += combine_clamp(int16_t(uint16_t(i >> 8)), i & 0xFF) != p.m_combine_clamp_table[i];
		const uint8_t d = uint8_t(i * 37);
		wrong += combine_channel(uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i), d) !=
		         p.m_combine_clamp_table[uint32_t(uint16_t(p.m_combine_product_table[i])) << 8 | d];
	}
	EXPECT_EQ(wrong, 0u);
}

/* ----- depth, coverage and perspective ----- */

TEST(N64Rdp, DepthWordsAndSlopes)
{
	EXPECT_EQ(z_decode(0xFFFC), 0x3FFFFu);
	EXPECT_EQ(z_decode(0), 0u);
	rdp_unit u;
	uint16_t word;
	uint8_t hidden;
	z_encode(u->m_z_com_table, word, hidden, 0x3FFFF, 1);
	EXPECT_EQ(word, 0xFFFC);
	EXPECT_EQ(hidden, 0);
	z_encode(u->m_z_com_table, word, hidden, 0x3FFFF, 0x8000);
	EXPECT_EQ(word, 0xFFFF);
	EXPECT_EQ(hidden, 3);
	EXPECT_EQ(dz_decode(0xFFFF, 3), 0x8000u);
	const uint32_t norm[][2] = { { 0, 1 }, { 1, 2 }, { 0x2000, 0x4000 }, { 0x3FFF, 0x4000 }, { 0x4000, 0x8000 }, { 0x8001, 0x8000 } };
	for (const auto &c : norm)
		EXPECT_EQ(dz_normalize(c[0]), c[1]) << c[0];
	EXPECT_EQ(log2_8bit(1), 0u);
	EXPECT_EQ(log2_8bit(0x80), 7u);
	EXPECT_EQ(log2_8bit(0x100), 0u);
}

TEST(N64Rdp, DepthCompareForcedPassAndCoverage)
{
	rdp_unit u;
	Processor &p = *u.rdp;
	p.m_misc_state.m_fb_size = 2;
	p.m_other_modes.z_mode = 0;
	// stored dz 0x8000 at a depth below 0x18000: A is forced, so an sz far
	// behind still passes while the coverage does not overflow
	p.m_other_modes.image_read_en = 1;
	p.m_misc_state.m_curpixel_cvg = 1;
	EXPECT_TRUE(p.z_compare(0, 0, 0x0003 | (0x100 << 2), 3, 0x3FFFF, 1));
	// without the forced dz the same compare fails
	EXPECT_FALSE(p.z_compare(0, 0, 0x0000 | (0x100 << 2), 0, 0x3FFFF, 1));
	// z_mode 2 (transparent) is sz < stored whatever the coverage
	p.m_other_modes.z_mode = 2;
	EXPECT_TRUE(p.z_compare(0, 0, 0xFFFC, 0, 0x100, 1));
	EXPECT_FALSE(p.z_compare(0, 0, 0x0000, 0, 0x100, 1));
	// a 4-bit colour image (the RDP draws none) compares as an 8-bit one
	for (uint32_t stored : { 0x0000u, 0xFFFCu })
	{
		p.m_misc_state.m_fb_size = 1;
		const bool eight = p.z_compare(0, 0, uint16_t(stored), 0, 0x100, 1);
		p.m_misc_state.m_fb_size = 0;
		EXPECT_EQ(p.z_compare(0, 0, uint16_t(stored), 0, 0x100, 1), eight) << stored;
	}
}

TEST(N64Rdp, AlphaCoverageStepAndPerspectiveDivide)
{
	rdp_unit u;
	Processor &p = *u.rdp;
	p.m_other_modes.cvg_times_alpha = 1;
	p.m_other_modes.alpha_cvg_select = 1;
	p.m_misc_state.m_curpixel_cvg = 8;
	uint32_t c = 0x123456FF;
	p.alpha_coverage_step(c);
	EXPECT_EQ(p.m_misc_state.m_curpixel_cvg, 7u);
	EXPECT_EQ(c, 0x123456FFu);
	p.m_other_modes.cvg_times_alpha = 0;
	p.m_misc_state.m_curpixel_cvg = 3;
	p.alpha_coverage_step(c);
	EXPECT_EQ(c & 0xFF, 96u);

	for (int i = 0; i < 64; i++)
	{
		p.m_norm_point_rom[i] = 0x4000 - 0x80 * uint32_t(i);
		p.m_norm_slope_rom[i] = 0x80;
	}
	int32_t s, t;
	p.tcdiv(0x100, -0x40, 0x4000, s, t); // index 0, shift 0: (v * 0x4000) >> 13
	EXPECT_EQ(s, 0x200);
	EXPECT_EQ(t, -0x80);
	p.tcdiv(0x100, 0, 0x2000, s, t); // shift 1: >> 12
	EXPECT_EQ(s, 0x400);
	p.tcdiv(0x100, 0, 1, s, t); // w below 2: entry 0 times 2
	EXPECT_EQ(s, 0x100 * 0x4000 * 2);
}

/* ----- texture loads ----- */

TEST(N64Rdp, LoadTileSixteenBitRowsAndTheEndOfTmem)
{
	rdp_unit u;
	for (uint32_t i = 0; i < 32 * 32; i++)
		u.set_half(TEX + 2 * i, uint16_t(0x8000 | i));
	list l;
	l.texture_image(0, 2, 32, TEX).tile(0, 0, 2, 64, 0).load_tile(0, 0, 0, 31 << 2, 31 << 2);
	u.run(l);
	const uint16_t *tmem = reinterpret_cast<const uint16_t *>(u.tmem.data());
	size_t wrong = 0;
	for (uint32_t row = 0; row < 32; row++)
		for (uint32_t j = 0; j < 32; j++)
			wrong += tmem[(row * 32 + j) ^ ((row & 1) ? 3 : 1)] != uint16_t(0x8000 | (row * 32 + j));
	EXPECT_EQ(wrong, 0u);
	EXPECT_EQ(u->m_tiles[0].th, 31 << 2);

	// a 40-row load at tmem 0x800 keeps the 16 rows that fit
	u.tmem.assign(0x1000, 0);
	list l2;
	l2.texture_image(0, 2, 32, TEX).tile(1, 0, 2, 64, 0x800).load_tile(1, 0, 0, 31 << 2, 39 << 2);
	u.run(l2);
	EXPECT_EQ(tmem[(0x400 + 15 * 32 + 5) ^ 3], uint16_t(0x8000 | (15 * 32 + 5)));
	EXPECT_EQ(tmem[0x3FF], 0);
}

TEST(N64Rdp, LoadBlockCountsAndLineSteps)
{
	rdp_unit u;
	for (uint32_t i = 0; i < 0x2000; i++)
		u.ram[TEX / 4 + i] = 0xA0000000 | i;
	const uint32_t *words = reinterpret_cast<const uint32_t *>(u.tmem.data());

	// three 16-bit texels round up to 8 bytes
	list l;
	l.texture_image(0, 2, 64, TEX).tile(0, 0, 2, 8, 0).load_block(0, 0, 0, 2, 0);
	u.run(l);
	EXPECT_EQ(words[0], 0xA0000000u);
	EXPECT_EQ(words[1], 0xA0000001u);
	EXPECT_EQ(words[2], 0u);
	EXPECT_EQ(u->m_tiles[0].th, 0);

	// sh two below sl: from tmem to the end of TMEM
	u.tmem.assign(0x1000, 0);
	list l2;
	l2.texture_image(0, 2, 64, TEX).tile(0, 0, 2, 8, 0).load_block(0, 10, 0, 8, 0);
	u.run(l2);
	EXPECT_EQ(words[0], 0xA0000005u);
	EXPECT_EQ(words[0x3FF], 0xA0000404u);

	// th grows by the 2048 steps of dxt: 16 word pairs at dxt 0x400 (line 0:
	// no line is skipped)
	list l3;
	l3.texture_image(0, 2, 64, TEX).tile(0, 0, 2, 0, 0).load_block(0, 0, 5, 63, 0x400);
	u.run(l3);
	EXPECT_EQ(u->m_tiles[0].th, 5 + ((16 * 0x400u) >> 11));
}

TEST(N64Rdp, LoadTlutEntriesAndTheLoadErrors)
{
	rdp_unit u;
	for (uint32_t i = 0; i < 16; i++)
		u.set_half(TEX + 2 * i, uint16_t(0x1000 + i));
	u.tmem.assign(0x1000, 0xEE);
	list l;
	l.texture_image(0, 2, 16, TEX).tile(7, 0, 0, 0, 0x800).load_tlut(7, 0, 0, 15 << 2, 0);
	u.run(l);
	const uint16_t *half = reinterpret_cast<const uint16_t *>(u.tmem.data());
	for (uint32_t k = 0; k < 16; k++)
	{
		EXPECT_EQ(half[0x400 + 4 * k], 0x1000 + k);
		EXPECT_EQ(half[0x400 + 4 * k + 3], 0);
	}
	EXPECT_EQ(u.tmem[0x800 + 128], 0xEE); // 128 bytes written, no more

	// loads the RDP does not make leave TMEM alone, and the list goes on
	list skipped[] = {
		list().texture_image(0, 2, 16, TEX + 2).tile(0, 0, 2, 8, 0).load_block(0, 0, 0, 4, 0),
		list().texture_image(0, 1, 16, TEX).load_tlut(0, 0, 0, 4, 0),
	};
	for (list &l : skipped)
	{
		u.tmem.assign(0x1000, 0xEE);
		u->m_fill_color.c = 0;
		EXPECT_EQ(fatal_of(u, l.fill_color(0x1234)), "");
		EXPECT_EQ(u->m_fill_color.c, 0x1234u);
		EXPECT_EQ(std::count(u.tmem.begin(), u.tmem.end(), 0xEE), 0x1000);
	}
}

TEST(N64Rdp, LoadTileFourBitTexelsLoadTwoToAByte)
{
	rdp_unit u;
	for (uint32_t i = 0; i < 64; i++)
		u.ram[TEX / 4 + i] = 0x01000000 * (4 * i) + 0x00010000 * (4 * i + 1) + 0x0100 * (4 * i + 2) + (4 * i + 3);
	u.tmem.assign(0x1000, 0xEE);
	// a 16-texel (8-byte) wide image: columns 2 to 13 of rows 1 and 2 are
	// bytes 1 to 6 of each row, into rows of 8 TMEM bytes, odd rows swapped
	list l;
	l.texture_image(0, 0, 16, TEX).tile(0, 0, 0, 8, 0x100).load_tile(0, 2 << 2, 1 << 2, 13 << 2, 2 << 2);
	EXPECT_EQ(fatal_of(u, l), "");
	for (uint32_t row = 0; row < 2; row++)
		for (uint32_t j = 0; j < 8; j++)
		{
			const uint32_t emulated = 0x100 + 8 * row + j;
			const uint8_t want = j < 6 ? uint8_t(8 * (row + 1) + 1 + j) : 0xEE;
			EXPECT_EQ(u.tmem[emulated ^ (row & 1 ? 7 : 3)], want) << row << " " << j;
		}
	EXPECT_EQ(std::count(u.tmem.begin(), u.tmem.end(), 0xEE), 0x1000 - 12);
}

TEST(N64Rdp, TextureSourcesBeyondRdramReadZero)
{
	rdp_unit u;
	u.ram[RDRAM_WORDS - 2] = 0x12345678;
	u.ram[RDRAM_WORDS - 1] = 0x9ABCDEF0;
	const uint16_t *half = reinterpret_cast<const uint16_t *>(u.tmem.data());
	const uint32_t *words = reinterpret_cast<const uint32_t *>(u.tmem.data());
	for (uint32_t address : { 0x7FFFF8u, 0x1FFFFF0u })
	{
		const bool last = address < RDRAM_SIZE;
		u.tmem.assign(0x1000, 0x55);
		list l;
		l.texture_image(0, 2, 1024, address).tile(0, 0, 2, 2048, 0).load_tile(0, 0, 0, 1023 << 2, 0)
		    .texture_image(0, 3, 64, address).tile(1, 0, 3, 256, 0x800).load_block(1, 0, 0, 63, 0)
		    .texture_image(0, 2, 64, address).tile(2, 0, 0, 0, 0xC00).load_tlut(2, 0, 0, 63 << 2, 0);
		u.run(l);
		EXPECT_EQ(half[0 ^ 1], last ? 0x1234 : 0) << address;
		EXPECT_EQ(half[3 ^ 1], last ? 0xDEF0 : 0) << address;
		EXPECT_EQ(half[4 ^ 1], 0) << address;
		EXPECT_EQ(half[1023 ^ 1], 0) << address;
		EXPECT_EQ(words[0x201], last ? 0x9ABCDEF0u : 0u) << address;
		EXPECT_EQ(words[0x202], 0u) << address;
		EXPECT_EQ(half[0x600], last ? 0x1234 : 0) << address;
		EXPECT_EQ(half[0x600 + 4 * 4], 0) << address;
	}
}

/* ----- edge walk ----- */

namespace {

// A flat triangle's pixels drawn 32-bit with clamp coverage: the alpha byte
// is (coverage - 1) << 5, 0 where nothing was drawn.
struct walk_fixture
{
	rdp_unit u;
	static constexpr uint32_t W = 64;

	explicit walk_fixture()
	{
		list l = image16(W, 32, modes().cycle(0).rgb_dither(3), 3);
		rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim);
		l.prim_color(0x102030FF);
		u.run(l);
	}
	uint32_t at(uint32_t x, uint32_t y) const { return u.pixel32(FB, y * W + x); }
};

constexpr int32_t px(double v) { return int32_t(v * 65536); }

} // namespace

TEST(N64Rdp, EdgeWalkScanlinesAndTheMinorEdge)
{
	// yh = yl on scanline 2 with yh & 3 = 2: sublines 2 and 3, coverage 4
	{
		walk_fixture f;
		list l;
		rdpcmd::triangle(l, 0x08, { false, 0, 0, 11, 12, 10, px(20), 0, px(20), 0, px(10), 0 });
		f.u.run(l);
		EXPECT_EQ(f.at(12, 2), 0x10203000u | 3 << 5);
		EXPECT_EQ(f.at(12, 1), 0u);
		EXPECT_EQ(f.at(12, 3), 0u);
		EXPECT_EQ(f.at(9, 2), 0u);
		EXPECT_EQ(f.at(20, 2), 0u);
	}
	// the minor edge is xm until quarter line ym = 16, then xl
	{
		walk_fixture f;
		list l;
		rdpcmd::triangle(l, 0x08, { false, 0, 0, 31, 16, 0, px(4), 0, px(30), 0, px(20), 0 });
		f.u.run(l);
		EXPECT_EQ(f.at(20, 3), 0x10203000u | 7 << 5);
		EXPECT_EQ(f.at(19, 3), 0u);
		EXPECT_EQ(f.at(4, 4), 0x10203000u | 7 << 5);
		EXPECT_EQ(f.at(3, 4), 0u);
		EXPECT_EQ(f.at(29, 7), 0x10203000u | 7 << 5);
		EXPECT_EQ(f.at(30, 7), 0u);
	}
}

TEST(N64Rdp, EdgeWalkSharedPixelCoverage)
{
	// both edges in one pixel add covA + covB - 2; a byte that goes below 0
	// (above 200) is cleared
	struct
	{
		rdpcmd::edges e;
		uint8_t pixel5;
	} cases[] = {
		// x 5.25 on every subline: each adds 1 + covB - 2 <= 0 to an empty byte
		{ { false, 0, 0, 3, 3, 0, px(5.25), 0, px(5.25), 0, px(5.25), 0 }, 0 },
		// sublines 0-2 give pixel 5 2 + 1 + 1; on subline 3 both edges at 5.25:
		// + covA 1 + covB 0 - 2
		{ { false, 0, 0, 3, 3, 0, px(5.25), 0, px(6), px(-1), px(4), 0 }, 3 },
	};
	for (const auto &c : cases)
	{
		rdp_unit u;
		list l;
		l.scissor(0, 0, 0, 0); // the spans are not drawn
		rdpcmd::triangle(l, 0x08, c.e);
		u.run(l);
		EXPECT_EQ(u->m_span[0].m_cvg[5], c.pixel5);
	}
}

TEST(N64Rdp, EdgeWalkAttributeBlocksByOpcode)
{
	rdp_unit u;
	u->m_scissor = { 0, 0, 0, 0 };
	// Tri_Tex: the texture block from w[8]
	const int32_t tex[4][4] = { { px(3), px(4), px(5), 0 }, { px(1), 0, 0, 0 }, {}, {} };
	list l;
	rdpcmd::triangle(l, 0x0A, { true, 0, 0, 7, 7, 0, px(8), 0, px(8), 0, px(20), 0 }, rdpcmd::attribute_block(tex));
	u.run(l);
	EXPECT_EQ(u->m_span[0].m_ds, px(1));
	EXPECT_EQ(u->m_span[0].m_w, px(5));

	// Tri_Shade with depth: shade at w[8], depth at w[24]
	const int32_t shade[4][4] = { { px(100), px(50), px(25), px(255) }, { px(2), 0, 0, 0 }, {}, {} };
	std::vector<uint32_t> attrs = rdpcmd::attribute_block(shade);
	for (uint32_t v : { uint32_t(px(1000)), uint32_t(px(3)), 0u, 0u })
		attrs.push_back(v);
	list l2;
	rdpcmd::triangle(l2, 0x0D, { true, 0, 0, 7, 7, 0, px(8), 0, px(8), 0, px(20), 0 }, attrs);
	u.run(l2);
	EXPECT_EQ(u->m_span[0].m_z, px(1000));
	EXPECT_EQ(u->m_span[0].m_dz, px(3));
	EXPECT_EQ(u->m_span[0].m_dr, px(2));
	EXPECT_EQ(u->m_span[0].m_r, px(100));
	EXPECT_EQ(u->m_span[0].m_ds, 0); // absent block, lft set
}

/* ----- texture unit ----- */

namespace {

// An 8-bit intensity tile 0 of 16 x 16 texels at TMEM 0, line 16, bounds
// 0..15, whose texel (s, t) is v(s, t).
void i8_tile(rdp_unit &u, const std::function<uint8_t(uint32_t, uint32_t)> &v, uint32_t w2_fields = 0)
{
	for (uint32_t t = 0; t < 16; t++)
		for (uint32_t s = 0; s < 16; s++)
			u.tmem[((s + 16 * t) ^ ((t & 1) ? 4 : 0)) ^ 3] = v(s, t);
	list l;
	l.tile(0, 4, 1, 16, 0, w2_fields).tile_size(0, 0, 0, 15 << 2, 15 << 2);
	u.run(l);
	u->ComputeClampDiffs(0);
}

uint8_t texel_id(uint32_t s, uint32_t t) { return uint8_t(s + 16 * t); }

} // namespace

TEST(N64Rdp, TextureCoordinatesClampMaskMirrorShift)
{
	struct
	{
		const char *what;
		uint32_t w2_fields; // Set_Tile's w2 fields
		uint32_t cycle;
		int32_t s, t; // 10.5
		uint32_t sh;  // tile bound in whole texels
		uint8_t texel;
	} cases[] = {
		{ "left of the tile clamps to 0", 1u << 9, 0, -5 * 32, 0, 15, texel_id(0, 0) },
		{ "right of the tile clamps to the limit", 1u << 9 | 2u << 4, 0, 6 * 32, 0, 3, texel_id(3, 0) },
		{ "copy mode masks without clamping", 1u << 9 | 2u << 4, 2, 6 * 32, 0, 3, texel_id(2, 0) },
		{ "mask 3 mirrored", 3u << 4 | 1u << 8, 0, 9 * 32, 0, 15, texel_id(6, 0) },
		{ "mask 3 mirrored, 15 to 0", 3u << 4 | 1u << 8, 0, 15 * 32, 0, 15, texel_id(0, 0) },
		{ "mask 3 wrapped", 3u << 4, 0, 9 * 32, 0, 15, texel_id(1, 0) },
		{ "shift_s 11 shifts left by 5", 4u << 4 | 11, 0, 1, 0, 15, texel_id(1, 0) },
		{ "shift_s 15 shifts left by 1", 4u << 4 | 15, 0, 32, 0, 15, texel_id(2, 0) },
		{ "shift_s 2 shifts right", 4u << 4 | 2, 0, 8 * 32, 0, 15, texel_id(2, 0) },
		{ "shift_t alone shifts t", 4u << 14 | 1u << 10, 0, 0, 4 * 32, 15, texel_id(0, 2) },
	};
	for (const auto &c : cases)
	{
		rdp_unit u;
		u->m_other_modes.cycle_type = c.cycle;
		i8_tile(u, texel_id, c.w2_fields);
		u->m_tiles[0].sh = uint16_t(c.sh << 2);
		u->ComputeClampDiffs(0);
		EXPECT_EQ(u->TexPipeFetch(c.s, c.t, 0), c.texel * 0x01010101u) << c.what;
	}
}

TEST(N64Rdp, TextureFilteringThreeTexelsAndMidTexel)
{
	rdp_unit u;
	const uint8_t corner[2][2] = { { 0, 64 }, { 128, 255 } }; // [t][s]
	i8_tile(u, [&](uint32_t s, uint32_t t) { return corner[t & 1][s & 1]; });
	u->m_other_modes.sample_type = 1;
	// sfrac + tfrac below 32: c0, c1, c2
	EXPECT_EQ(u->TexPipeFetch(8, 4, 0), 32 * 0x01010101u);
	// 32 or more: c3, c2, c1 (floor of the negative steps)
	EXPECT_EQ(u->TexPipeFetch(24, 16, 0), 127 * 0x01010101u);
	EXPECT_EQ(u->TexPipeFetch(16, 16, 0), (255 + ((-127 * 16) >> 5) + ((-191 * 16) >> 5)) * 0x01010101u);
	u->m_other_modes.mid_texel = 1;
	EXPECT_EQ(u->TexPipeFetch(16, 16, 0), ((0 + 64 + 128 + 255) >> 2) * 0x01010101u);
	// left of the tile the texel is 0 and its fraction 0: only the t blend is left
	u->m_tiles[0].clamp_s = 1;
	u->m_other_modes.mid_texel = 0;
	EXPECT_EQ(u->TexPipeFetch(-20, 8, 0), uint32_t(0 + ((128 * 8) >> 5)) * 0x01010101u);
}

// The filter works on the four channels at once; each must equal the
// channel arithmetic, floors of negative steps and wrapped sums included.
TEST(N64Rdp, TextureFilterChannelsTogetherMatchEachChannel)
{
	auto channel = [](int32_t b, int32_t s, int32_t t, int32_t fs, int32_t ft) {
		const int32_t v = b + (((s - b) * fs) >> 5) + (((t - b) * ft) >> 5);
		return uint32_t(v < 0 ? 0 : v & 0xFF);
	};
	std::mt19937 rng(174);
	const uint32_t edges[] = { 0x00000000u, 0xFFFFFFFFu, 0x00FF00FFu, 0xFF00FF00u, 0x01FE7F80u };
	for (uint32_t fs = 0; fs <= 32; fs++)
		for (uint32_t ft = 0; ft <= 32; ft++)
			for (int k = 0; k < 40; k++)
			{
				const uint32_t b = k < 5 ? edges[k] : rng(), s = k < 5 ? edges[4 - k] : rng(), t = k < 5 ? ~edges[k] : rng();
				uint32_t expect = 0;
				for (int shift = 0; shift < 32; shift += 8)
					expect |= channel((b >> shift) & 0xFF, (s >> shift) & 0xFF, (t >> shift) & 0xFF, int32_t(fs), int32_t(ft))
					          << shift;
				ASSERT_EQ(texel_lerp(texel_lanes(b), texel_lanes(s), texel_lanes(t), fs, ft), expect)
				    << std::hex << b << " " << s << " " << t << std::dec << " fs " << fs << " ft " << ft;
			}
}

// The dither step is written with masks; every channel and dither value
// against the rule (8, which the blender passes for "no dither", raises
// nothing).
TEST(N64Rdp, DitherChannelRaisesByOneStep)
{
	for (uint32_t c = 0; c < 256; c++)
		for (uint32_t d = 0; d <= 8; d++)
		{
			const uint32_t raised = (c & 0xF8) + 8 > 247 ? 255 : (c & 0xF8) + 8;
			ASSERT_EQ(dither_channel(c, d), d < (c & 7) ? raised : c) << c << " " << d;
		}
}

TEST(N64Rdp, TexelFormats)
{
	rdp_unit u;
	Processor &p = *u.rdp;
	Tile &tile = p.m_tiles[0];
	tile.tmem = 0;
	tile.line = 16;
	auto fetch = [&](int format, int size, int s, int t) {
		tile.format = format;
		tile.size = size;
		return p.FETCH_TEXEL(s, t, 0);
	};
	u.tmem[0 ^ 3] = 0xFE; // IA4 texels 0xF and 0xE
	EXPECT_EQ(fetch(3, 0, 0, 0), 0xFFFFFFFFu);
	EXPECT_EQ(fetch(3, 0, 1, 0), 0xFEFEFE00u);
	u.tmem[1 ^ 3] = 0x5A;
	EXPECT_EQ(fetch(4, 1, 1, 0), 0x5A5A5A5Au);             // I8: alpha = intensity
	EXPECT_EQ(fetch(3, 1, 1, 0), 0x55555500u | 0xAA);     // IA8
	EXPECT_EQ(fetch(1, 1, 0, 0), 0u);                      // YUV 8-bit
	EXPECT_EQ(fetch(1, 3, 0, 0), 0u);                      // YUV 32-bit
	p.m_other_modes.bi_lerp0 = 1;
	EXPECT_EQ(fetch(1, 2, 0, 0), 0x000000FFu);             // YUV 16 with bi_lerp0
	p.m_other_modes.bi_lerp0 = 0;
	// 32-bit RGBA, odd row: word 8 ^ 2 under a 16-bit colour image, 8 ^ 1 under 32-bit
	uint32_t *words = reinterpret_cast<uint32_t *>(u.tmem.data());
	words[9] = 0x11111111;
	words[10] = 0x22222222;
	p.m_misc_state.m_fb_size = 2;
	EXPECT_EQ(fetch(0, 3, 0, 1), 0x22222222u);
	p.m_misc_state.m_fb_size = 3;
	EXPECT_EQ(fetch(0, 3, 0, 1), 0x11111111u);
	// through the lookup table: entry 0x5A at TMEM byte 0x800 + 8 * 0x5A
	reinterpret_cast<uint16_t *>(u.tmem.data())[0x400 + 4 * 0x5A] = 0xF801;
	p.m_other_modes.en_tlut = 1;
	EXPECT_EQ(fetch(0, 1, 1, 0), 0xFF0000FFu);
	p.m_other_modes.en_tlut = 0;

	// formats the texture unit has no texel for read 0
	struct { int format, size; } none[] = { { 5, 0 }, { 7, 2 }, { 2, 3 } };
	for (const auto &e : none)
		EXPECT_EQ(fetch(e.format, e.size, 0, 0), 0u) << e.format << " " << e.size;
}

/* ----- colour combiner ----- */

TEST(N64Rdp, CombinerEquationAndInputs)
{
	using rdpcmd::combiner;
	struct
	{
		const char *what;
		combiner c;
		uint32_t expect;
	} cases[] = {
		// prim 0xFF.., env 0xFF.., K4 = 16, K5 = -1, key scale 0x40
		{ "(255 - 0) x 255 + 0", { 3, 8, 5, 7, 3, 7, 5, 7 }, 254 * 0x01010101u },
		{ "(0 - 255) x 255 + 255", { 8, 3, 5, 6, 7, 3, 5, 6 }, 0x01010101u },
		{ "clamped at 255", { 3, 8, 5, 6, 3, 7, 5, 6 }, 0xFFFFFFFFu },
		{ "clamped at 0", { 8, 3, 5, 7, 7, 3, 5, 7 }, 0u },
		{ "noise reads 0", { 7, 8, 5, 7, 7, 7, 5, 7 }, 0u },
		{ "MUL 7 is the combined alpha", { 6, 8, 7, 7, 6, 7, 7, 7 }, 0xAAAAAA00u },
		{ "MUL 16-31 are zero", { 6, 8, 20, 7, 6, 7, 7, 7 }, 0u },
		{ "SUBB 7 and MUL 15 read the low bytes of K4 and K5", { 6, 7, 15, 7, 6, 7, 7, 7 }, 0xEEEEEE00u },
		{ "MUL 6 is the key scale", { 6, 8, 6, 7, 6, 7, 7, 7 }, 0x40404000u },
	};
	for (const auto &c : cases)
	{
		rdp_unit u;
		list l;
		l.prim_color(0xFFFFFFFF).env_color(0xFFFFFFFF).convert(0, 0, 0, 0, 16, -1).cmd(0x2B000000, 0x40).cmd(0x2A000000, 0x400040);
		rdpcmd::set_combine(l, c.c, c.c);
		u.run(l);
		u->m_combined_color.c = 0x000000AB;
		EXPECT_EQ(u->CombineColor(1), c.expect) << c.what;
	}

	// B input 6 (of the second cycle here), the key centre, reads zero; the
	// key commands keep only the scales
	rdp_unit u;
	list key;
	key.cmd(0x2B000000, 0x1234).cmd(0x2A000000, 0x56007800);
	rdpcmd::set_combine(key, rdpcmd::cc_prim, { 1, 6, 1, 1, 1, 1, 1, 1 });
	EXPECT_EQ(fatal_of(u, key), "");
	const ColorInputs &in = u->m_color_inputs;
	EXPECT_EQ(in.combiner_rgbsub_b_r[1], &u->m_zero_color.i.r);
	EXPECT_EQ(in.combiner_rgbsub_b_g[1], &u->m_zero_color.i.g);
	EXPECT_EQ(in.combiner_rgbsub_b_b[1], &u->m_zero_color.i.b);
	EXPECT_EQ(u->m_key_scale.i.r, 0x34);
	EXPECT_EQ(u->m_key_scale.i.g, 0x00);
	EXPECT_EQ(u->m_key_scale.i.b, 0x00);
	key = list();
	key.cmd(0x2B000000, 0xFFFF12).cmd(0x2A000000, 0xFF56FF78);
	u.run(key);
	EXPECT_EQ(u->m_key_scale.i.r, 0x12);
	EXPECT_EQ(u->m_key_scale.i.g, 0x56);
	EXPECT_EQ(u->m_key_scale.i.b, 0x78);
}

TEST(N64Rdp, CombinerCyclesOverPixels)
{
	// one-cycle keeps m_combined_color; two-cycle's second cycle reads the
	// texel of the second tile as texel 0
	rdp_unit u;
	list l = image16(8, 8, modes().cycle(0).rgb_dither(3));
	rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim);
	l.prim_color(0x80808080).fill_rect(0, 0, 2 << 2, 0);
	u->m_combined_color.c = 0x12345678;
	u.run(l);
	EXPECT_EQ(u->m_combined_color.c, 0x12345678u);
	EXPECT_EQ(u.pixel16(FB, 1), rgba5551(0x80808080, 0));

	rdp_unit v;
	i8_tile(v, [](uint32_t s, uint32_t) { return uint8_t(s & 1 ? 0x33 : 0x33); });
	list l2;
	l2.tile(1, 4, 1, 16, 0x800).tile_size(1, 0, 0, 15 << 2, 15 << 2);
	v.tmem[0x800 ^ 3] = 0x99;
	rdpcmd::set_combine(l2, rdpcmd::cc_texel0, rdpcmd::cc_texel0);
	l2.add(image16(8, 8, modes().cycle(1).rgb_dither(3)));
	l2.tex_rect(0, 0, 0, 1 << 2, 1 << 2, 0, 0, 0, 0);
	v.run(l2);
	EXPECT_EQ(v.pixel16(FB, 0), rgba5551(0x9D9D9D00, 1)); // the first blender cycle divides: 0x99 x 263 / 256
}

/* ----- blender and pixel write ----- */

namespace {

struct blend_fixture
{
	rdp_unit u;
	uint16_t pixel = 0;
	uint8_t hidden = 0;

	explicit blend_fixture(const modes &m)
	{
		list l;
		l.color_image(2, 8, FB).other_modes(m.w1, m.w2).blend_color(0x00000080);
		u.run(l);
	}
	bool blend(uint32_t color, uint32_t cvg)
	{
		u->m_misc_state.m_curpixel_cvg = cvg;
		PixelRef px;
		px.half = &pixel;
		px.hidden = &hidden;
		return u->Blend(px, color, 0, 0);
	}
};

} // namespace

TEST(N64Rdp, BlenderAlphaCompareAndDitheredThresholds)
{
	blend_fixture f(modes().cycle(0).rgb_dither(3).alpha_compare());
	EXPECT_FALSE(f.blend(0xFFFFFF80, 8)); // equal to the blend alpha
	EXPECT_TRUE(f.blend(0xFFFFFF81, 8));

	blend_fixture d(modes().cycle(0).rgb_dither(3).alpha_compare().dither_alpha());
	EXPECT_FALSE(d.blend(0xFFFFFF13, 8)); // 19
	EXPECT_TRUE(d.blend(0xFFFFFF27, 8));  // 38
	EXPECT_FALSE(d.blend(0xFFFFFF39, 8)); // 57
	EXPECT_EQ(d.u->m_misc_state.m_dither_seed, 57);
}

TEST(N64Rdp, BlenderCoverageStore)
{
	struct
	{
		const char *what;
		modes m;
		uint16_t pixel;
		uint8_t hidden;
		uint32_t cvg;
		bool written;
		uint16_t out_pixel;
		uint8_t out_hidden;
	} cases[] = {
		{ "coverage 0 writes nothing", modes().cycle(0).rgb_dither(3), 0x1234, 2, 0, false, 0x1234, 2 },
		{ "wrap: 8 over 7 is 16, wrap 7", modes().cycle(0).rgb_dither(3).image_read().cvg_dest(1), 0x0001, 3, 8, true, 0xFFFF, 3 },
		{ "clamp with force_blend: 7", modes().cycle(0).rgb_dither(3).image_read().force_blend(), 0x0001, 3, 4, true, 0xFFFF, 3 },
		{ "wrap: 4 over 7 is 3", modes().cycle(0).rgb_dither(3).image_read().cvg_dest(1), 0x0001, 3, 4, true, 0xFFFE, 3 },
		{ "clamp without overlap: own coverage", modes().cycle(0).rgb_dither(3).image_read(), 0x0001, 3, 4, true, 0xFFFE, 3 },
		{ "zap: full", modes().cycle(0).rgb_dither(3).cvg_dest(2), 0, 0, 1, true, 0xFFFF, 3 },
		{ "save: memory coverage", modes().cycle(0).rgb_dither(3).image_read().cvg_dest(3), 0x0000, 2, 8, true, 0xFFFE, 2 },
		{ "color_on_cvg without wrap keeps the colour", modes().cycle(0).rgb_dither(3).image_read().color_on_cvg().cvg_dest(1), 0x1234, 0, 4, false, 0x1235, 0 },
		{ "image_read_en clear: memory counts 7, so it wraps", modes().cycle(0).rgb_dither(3).color_on_cvg().cvg_dest(1), 0x1234, 0, 4, true, 0xFFFE, 3 },
	};
	for (const auto &c : cases)
	{
		blend_fixture f(c.m);
		f.pixel = c.pixel;
		f.hidden = c.hidden;
		EXPECT_EQ(f.blend(0xFFFFFFFF, c.cvg), c.written) << c.what;
		EXPECT_EQ(f.pixel, c.out_pixel) << c.what;
		EXPECT_EQ(f.hidden, c.out_hidden) << c.what;
	}
}

TEST(N64Rdp, BlenderThirtyTwoBitPixels)
{
	rdp_unit u;
	list l;
	l.color_image(3, 8, FB);
	modes save = modes().cycle(0).image_read().cvg_dest(3);
	l.other_modes(save.w1, save.w2);
	u.run(l);
	uint32_t pixel = 0x112233BB;
	u->m_misc_state.m_curpixel_cvg = 8;
	PixelRef px;
	px.word = &pixel;
	EXPECT_TRUE(u->Blend(px, 0xA0B0C0FF, 0, 0));
	EXPECT_EQ(pixel, 0xA0B0C0BBu); // the whole old alpha byte kept
	modes zap = modes().cycle(0).cvg_dest(2);
	u->Set_Other_Modes(zap.w1, zap.w2);
	u->m_misc_state.m_curpixel_cvg = 8;
	EXPECT_TRUE(u->Blend(px, 0xA1B1C1FF, 0, 0));
	EXPECT_EQ(pixel, 0xA1B1C1E0u); // no dithering, alpha the coverage
	// a coverage byte above 8 (no depth test clamps it) keeps to the alpha's
	// three bits and leaves blue alone
	modes clamp = modes().cycle(0);
	u->Set_Other_Modes(clamp.w1, clamp.w2);
	u->m_misc_state.m_curpixel_cvg = 20;
	EXPECT_TRUE(u->Blend(px, 0xA2B2C2FF, 0, 0));
	EXPECT_EQ(pixel, 0xA2B2C200u | (19 & 7) << 5);
}

TEST(N64Rdp, BlenderEquationsAndDither)
{
	struct wide
	{
		rdp_unit u;
		uint32_t pixel = 0;
		explicit wide(const modes &m) { u.run(list().color_image(3, 8, FB).other_modes(m.w1, m.w2)); }
		uint32_t blend(uint32_t color, uint32_t overlap = 0)
		{
			u->m_misc_state.m_curpixel_cvg = 8;
			u->m_misc_state.m_curpixel_overlap = overlap;
			PixelRef px;
			px.word = &pixel;
			EXPECT_TRUE(u->Blend(px, color, 0, 0));
			return pixel;
		}
	};
	// pixel x its alpha + memory x 0: 255 x 255 gives 254
	wide normal(modes().cycle(0).force_blend().blend(0, 0, 1, 3));
	EXPECT_EQ(normal.blend(0xFFFFFFFF), 0xFEFEFEE0u);
	// the divide equation with a1 255 and a2 0 divides by 256: the same
	wide divide(modes().cycle(0).z_compare().blend(0, 0, 1, 3));
	EXPECT_EQ(divide.blend(0xFFFFFFFF, 1), 0xFEFEFEE0u);
	// the memory alpha as 2b: a1 to its top three bits (0x60) and 32 x c2
	// added: (0x10 x 0x60 + 8 x 0xA0 + 8 x 32) >> 8
	wide memory(modes().cycle(0).force_blend().image_read().blend(0, 0, 1, 1));
	memory.pixel = 0x080808A0;
	EXPECT_EQ(memory.blend(0x1010107F) >> 24, 12u);

	struct { uint32_t c, d, out; } dither[] = { { 0x13, 2, 0x18 }, { 0x13, 3, 0x13 }, { 0xFB, 0, 0xFF }, { 0xF0, 0, 0xF0 } };
	for (const auto &c : dither)
		EXPECT_EQ(dither_channel(c.c, c.d), c.out) << c.c << " " << c.d;
	// a colour whose top five bits match the memory is written undithered;
	// one that differs is raised by the dither value 0
	blend_fixture u(modes().cycle(0).rgb_dither(0).image_read());
	u.pixel = rgba5551(0x13131300, 1);
	u.hidden = 3;
	EXPECT_TRUE(u.blend(0x131313FF, 8));
	EXPECT_EQ(u.pixel >> 1, (0x10u >> 3) * 0x421u);
	EXPECT_TRUE(u.blend(0x0B0B0BFF, 8));
	EXPECT_EQ(u.pixel >> 1, (0x10u >> 3) * 0x421u);
	blend_fixture off(modes().cycle(0).rgb_dither(2).image_read());
	EXPECT_TRUE(off.blend(0x0B0B0BFF, 8));
	EXPECT_EQ(off.pixel >> 1, (0x08u >> 3) * 0x421u);

	// the blender writes no 8-bit pixel, nor a 16-bit one in copy mode: the
	// pixels are skipped and the list goes on
	rdp_unit e;
	list l;
	l.color_image(1, 8, FB).scissor(0, 0, 8, 8).other_modes(modes().cycle(0).w1, 0).fill_rect(0, 0, 4, 0);
	EXPECT_EQ(fatal_of(e, l.fill_color(0x1234)), "");
	list l2;
	l2.color_image(2, 8, FB).scissor(0, 0, 8, 8).other_modes(modes().cycle(2).w1, 0);
	rdpcmd::triangle(l2, 0x08, { false, 0, 0, 7, 7, 0, px(5), 0, px(5), 0, px(1), 0 });
	EXPECT_EQ(fatal_of(e, l2.fill_color(0x5678)), "");
	EXPECT_EQ(e->m_fill_color.c, 0x5678u);
	for (uint32_t n = 0; n < 64; n++)
		EXPECT_EQ(e.pixel16(FB, n), 0) << n;
}

/* ----- spans ----- */

namespace {

// One span on row 0 of a 32-bit image 32 wide, drawn from rx down to lx
// with the shade colour; the red channel starts at r and steps by dr.
struct span_fixture
{
	rdp_unit u;
	static constexpr uint32_t W = 32;

	explicit span_fixture(const modes &m, uint32_t scissor_xh = 0, uint32_t scissor_xl = W)
	{
		list l;
		l.color_image(3, W, FB).mask_image(ZB).scissor(scissor_xh, 0, scissor_xl, 4).other_modes(m.w1, m.w2);
		rdpcmd::set_combine(l, rdpcmd::cc_shade, rdpcmd::cc_shade);
		u.run(l);
	}
	Span &span(int32_t lx, int32_t rx, int32_t r, int32_t dr)
	{
		Span &s = u->m_span[0];
		std::memset(&s, 0, sizeof(s));
		s.m_lx = lx, s.m_rx = rx, s.m_r = r, s.m_dr = dr, s.m_a = px(255);
		for (int x = 0; x < 32; x++)
			s.m_cvg[x] = 8;
		return s;
	}
	void draw(bool texture = false, bool zbuffer = false) { u->DrawSpan(u->m_span[0], 0, 0, true, texture, zbuffer, false); }
	uint32_t red(uint32_t x) const { return u.pixel32(FB, x) >> 24; }
	bool drawn(uint32_t x) const { return u.pixel32(FB, x) != 0; }
};

} // namespace

TEST(N64Rdp, SpanExtentScissorAndShade)
{
	{
		span_fixture f(modes().cycle(0));
		f.span(5, 5, px(100), px(1));
		f.draw();
		EXPECT_TRUE(f.drawn(5));
		EXPECT_FALSE(f.drawn(4));
		EXPECT_FALSE(f.drawn(6));
		f.span(6, 5, px(100), px(1)); // count negative
		f.u.ram.assign(f.u.ram.size(), 0);
		f.draw();
		EXPECT_FALSE(f.drawn(5));
		EXPECT_FALSE(f.drawn(6));
	}
	// pixels right of the scissor step the shade: pixel x has 100 - (20 - x)
	{
		span_fixture f(modes().cycle(0), 0, 15);
		f.span(10, 20, px(100), px(1));
		f.draw();
		EXPECT_FALSE(f.drawn(15));
		EXPECT_EQ(f.red(14), 94u);
		EXPECT_EQ(f.red(10), 90u);
	}
	// overshoot clamps to 255 and 0
	{
		span_fixture f(modes().cycle(0));
		f.span(0, 4, px(254), px(-1)); // 254 at x 4, rising to the left
		f.draw();
		EXPECT_EQ(f.red(4), 254u);
		EXPECT_EQ(f.red(3), 255u);
		EXPECT_EQ(f.red(0), 255u);
		f.span(0, 4, px(1), px(1));
		f.draw();
		EXPECT_EQ(f.red(3), 0u);
		EXPECT_EQ(f.red(0), 0u);
	}
	// without shade the combiner sees the primitive colour
	{
		span_fixture f(modes().cycle(0));
		f.u.run(list().prim_color(0x40506070));
		f.span(3, 3, px(200), 0);
		f.u->DrawSpan(f.u->m_span[0], 0, 0, false, false, false, false);
		EXPECT_EQ(f.u.pixel32(FB, 3), 0x405060E0u);
	}
}

TEST(N64Rdp, SpanCoverageZeroAndPrimitiveDepth)
{
	// a pixel of coverage 0 fetches no texel
	span_fixture f(modes().cycle(0));
	Span &s = f.span(2, 2, px(100), 0);
	s.m_cvg[2] = 0;
	f.u->m_texel0_color.c = 0xDEADBEEF;
	f.u->m_tiles[0].format = 5; // a fetch would stop with the format error
	f.draw(true);
	EXPECT_EQ(f.u->m_texel0_color.c, 0xDEADBEEFu);
	EXPECT_FALSE(f.drawn(2));

	// z_source_sel: the primitive depth, stored with the primitive dz
	span_fixture z(modes().cycle(0).z_source_prim().z_update());
	z.u.run(list().prim_depth(0x1234, 0x0100));
	Span &zs = z.span(1, 1, px(10), 0);
	zs.m_z = int32_t(0x3FFFF << 13);
	zs.m_dzpix = 1;
	z.draw(false, true);
	uint16_t word;
	uint8_t hidden;
	z_encode(z.u->m_z_com_table, word, hidden, 0x1234 << 3, 0x0100);
	EXPECT_EQ(z.u.pixel16(ZB, 1), word);
	EXPECT_EQ(z.u.hidden(ZB, 1), hidden);
}

TEST(N64Rdp, SpanLevelOfDetail)
{
	// max level 0, neither sharpen nor detail: every pixel is distant, the
	// fraction 0xFF and both texels from the triangle's tile
	span_fixture f(modes().cycle(1).tex_lod());
	i8_tile(f.u, [](uint32_t, uint32_t) { return uint8_t(0x20); });
	f.u.run(list().tile(1, 4, 1, 16, 0x800).tile_size(1, 0, 0, 15 << 2, 15 << 2));
	f.u.tmem[0x800 ^ 3] = 0x70;
	list l;
	rdpcmd::set_combine(l, rdpcmd::cc_texel0, { 2, 8, 13, 1, 7, 7, 7, 1 }); // cycle 1: texel1 x lod_frac + texel0
	f.u.run(l);
	f.u->m_misc_state.m_max_level = 0;
	Span &s = f.span(0, 0, 0, 0);
	s.m_ds = px(1);
	f.draw(true);
	EXPECT_EQ(f.u->m_lod_frac, 0xFF);
	EXPECT_EQ(f.u->m_texel0_color.c, 0x20202020u); // after the exchange: the tile-0 texel both times

	// with max level 2 and a step of 4 texels a pixel: level 2, tiles 2 and 3
	span_fixture g(modes().cycle(1).tex_lod());
	g.u->m_misc_state.m_max_level = 2;
	Span &gs = g.span(0, 0, 0, 0);
	gs.m_ds = int32_t(uint32_t(-4 * 32) << 16); // walking left: the next s is 4 texels on
	uint32_t tile1 = 9, tile2 = 9;
	g.u->lod_step(gs, 0, 0, 0, 0, 0, uint32_t(4 * 32) << 16, 0, 0, 0, tile1, tile2);
	EXPECT_EQ(tile1, 2u);
	EXPECT_EQ(tile2, 2u); // level reaches max_level: distant
	g.u->lod_step(gs, 0, 0, 0, 0, 0, uint32_t(2 * 32) << 16, 0, 0, 0, tile1, tile2);
	EXPECT_EQ(tile1, 1u);
	EXPECT_EQ(tile2, 2u);
	EXPECT_EQ(g.u->m_lod_frac, ((64u << 3) >> 1) & 0xFF);
}

/* ----- rectangles ----- */

namespace {

// Which pixels of row 0..7 of a 16-wide 16-bit image a list drew.
std::string drawn_rows(rdp_unit &u, uint32_t rows = 3)
{
	std::string out;
	for (uint32_t y = 0; y < rows; y++)
	{
		for (uint32_t x = 0; x < 16; x++)
			out += u.pixel16(FB, y * 16 + x) ? '#' : '.';
		out += '/';
	}
	return out;
}

} // namespace

TEST(N64Rdp, RectangleEdges)
{
	auto textured = [](const modes &m) {
		list l = image16(16, 16, m.w1 ? m : modes().cycle(0).rgb_dither(3));
		rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim);
		l.prim_color(0xFFFFFFFF).tile(0, 0, 2, 8, 0);
		return l;
	};
	struct
	{
		const char *what;
		list l;
		const char *rows;
	} cases[] = {
		{ "cycle mode excludes the right and bottom edges",
		  textured(modes()).tex_rect(0, 1 << 2, 0, 4 << 2, 2 << 2, 0, 0, 0, 0), ".###............/.###............/................/" },
		{ "a .75 fraction adds a column and a row",
		  textured(modes()).tex_rect(0, 1 << 2, 0, 4 << 2 | 3, 1 << 2 | 3, 0, 0, 0, 0), ".####.........../.####.........../................/" },
		{ "a .5 fraction does not",
		  textured(modes()).tex_rect(0, 1 << 2, 0, 4 << 2 | 2, 1 << 2 | 2, 0, 0, 0, 0), ".###............/................/................/" },
		{ "xh = xl still draws a column",
		  textured(modes()).tex_rect(0, 5 << 2, 0, 5 << 2, 0, 0, 0, 0, 0), ".....#........../................/................/" },
		{ "copy mode includes them",
		  textured(modes().cycle(2)).tex_rect(0, 1 << 2, 0, 4 << 2, 2 << 2, 0, 0, 0, 0), ".####.........../.####.........../.####.........../" },
		{ "fill mode includes them",
		  image16(16, 16, modes().cycle(3)).fill_color(0x00010001).fill_rect(1 << 2, 0, 4 << 2, 1 << 2), ".####.........../.####.........../................/" },
		{ "a one-cycle fill rectangle includes them",
		  textured(modes()).fill_rect(1 << 2, 0, 4 << 2, 1 << 2), ".####.........../.####.........../................/" },
		{ "fill mode inside the scissor",
		  list().color_image(2, 16, FB).scissor(2, 1, 4, 3).other_modes(modes().cycle(3).w1, 0).fill_color(0x00010001).fill_rect(0, 0, 15 << 2, 15 << 2),
		  "................/..##............/..##............/" },
	};
	for (auto &c : cases)
	{
		rdp_unit u;
		u.run(c.l);
		EXPECT_EQ(drawn_rows(u), c.rows) << c.what;
	}
}

TEST(N64Rdp, RectangleScissorStartsTheTextureAtTheEdge)
{
	// a 16-bit texture whose texel (s, t) is 0x0800 s + 0x40 t | 1, copied
	rdp_unit u;
	for (uint32_t t = 0; t < 8; t++)
		for (uint32_t s = 0; s < 8; s++)
			u.set_half(TEX + 2 * (t * 8 + s), uint16_t((0x0800 * s + 0x40 * t) | 1));
	list l;
	l.texture_image(0, 2, 8, TEX).tile(0, 0, 2, 16, 0).load_tile(0, 0, 0, 7 << 2, 7 << 2)
	    .color_image(2, 16, FB).scissor(3, 2, 16, 16).other_modes(modes().cycle(2).w1, 0)
	    .tex_rect(0, 1 << 2, 1 << 2, 6 << 2, 5 << 2, 0, 0, 4 << 10, 1 << 10)
	    .tex_rect(0, 8 << 2, 1 << 2, 12 << 2, 5 << 2, 0, 0, 4 << 10, 1 << 10, true);
	u.run(l);
	// (3, 2) shows texel (2, 1); the flipped copy swaps s and t in the fetch
	EXPECT_EQ(u.pixel16(FB, 2 * 16 + 3), (0x0800 * 2 + 0x40 * 1) | 1);
	EXPECT_EQ(u.pixel16(FB, 4 * 16 + 6), (0x0800 * 5 + 0x40 * 3) | 1);
	EXPECT_EQ(u.pixel16(FB, 2 * 16 + 10), (0x0800 * 1 + 0x40 * 2) | 1);
	EXPECT_EQ(u.pixel16(FB, 1 * 16 + 3), 0);
}

TEST(N64Rdp, CopyModeAlphaCompareAndFillModeHalves)
{
	rdp_unit u;
	u.set_half(TEX, 0xF800);     // alpha 0: skipped
	u.set_half(TEX + 2, 0x07C1); // alpha 1: written with the coverage bit
	list l;
	l.texture_image(0, 2, 2, TEX).tile(0, 0, 2, 8, 0).load_tile(0, 0, 0, 1 << 2, 0)
	    .color_image(2, 16, FB).scissor(0, 0, 16, 16).other_modes(modes().cycle(2).w1, modes().alpha_compare().w2)
	    .tex_rect(0, 0, 0, 1 << 2, 0, 0, 0, 4 << 10, 0);
	u.run(l);
	EXPECT_EQ(u.pixel16(FB, 0), 0);
	EXPECT_EQ(u.pixel16(FB, 1), 0x07C1);

	rdp_unit f;
	f.run(list().color_image(2, 16, FB).scissor(0, 0, 16, 16).other_modes(modes().cycle(3).w1, 0)
	          .fill_color(0x1234ABCD).fill_rect(0, 0, 3 << 2, 0));
	EXPECT_EQ(f.pixel16(FB, 0), 0x1234);
	EXPECT_EQ(f.pixel16(FB, 1), 0xABCD);
	EXPECT_EQ(f.hidden(FB, 0), 0);
	EXPECT_EQ(f.hidden(FB, 1), 3);

	// one-cycle fill rectangles: coverage 8 where the fill colour's bit 0
	// (even x) or bit 16 (odd x) is set, else 1 (stored as 7 and 0)
	for (uint32_t fill : { 0x00000000u, 0x00010001u, 0x00010000u })
	{
		rdp_unit c;
		list cl = image16(16, 16, modes().cycle(0).rgb_dither(3));
		rdpcmd::set_combine(cl, rdpcmd::cc_prim, rdpcmd::cc_prim);
		cl.prim_color(0xFFFFFFFF).fill_color(fill).fill_rect(0, 0, 1 << 2, 0);
		c.run(cl);
		EXPECT_EQ(c.hidden(FB, 0), (fill & 1) ? 3 : 0) << fill;
		EXPECT_EQ(c.hidden(FB, 1), (fill & 0x10000) ? 3 : 0) << fill;
	}

	// a textured rectangle in fill mode and a fill rectangle in copy mode
	// draw nothing
	rdp_unit e;
	EXPECT_EQ(fatal_of(e, list().color_image(2, 16, FB).scissor(0, 0, 16, 16).fill_color(0xFFFFFFFF)
	                       .other_modes(modes().cycle(3).w1, 0).tex_rect(0, 0, 0, 4 << 2, 4 << 2, 0, 0, 0, 0)
	                       .other_modes(modes().cycle(2).w1, 0).fill_rect(0, 0, 4 << 2, 4 << 2)),
	          "");
	for (uint32_t n = 0; n < 16 * 6; n++)
		EXPECT_EQ(e.pixel16(FB, n), 0) << n;
}

/* ----- pictures ----- */

namespace {

// The scenes draw into the top left 32 x 24 pixels of an image of any width.
constexpr uint32_t PW = 32, PH = 24;

// A pixel as a 16-bit image holds it (with its hidden bits) and as a 32-bit
// image holds it.
struct want_pixel
{
	uint32_t p16;
	uint8_t h16;
	uint32_t p32;
};

// A pixel the blender wrote with coverage cvg (clamp, no overlap: stored as
// cvg - 1); coverage 0 is the cleared background.
want_pixel covered(uint32_t color, uint32_t cvg)
{
	if (cvg == 0)
		return { 0, 0, 0 };
	const uint32_t v = cvg - 1;
	return { rgba5551(color, (v >> 2) & 1), uint8_t(v & 3), (color & 0xFFFFFF00) | (v & 7) << 5 };
}

// Coverage of a triangle whose edges lie on whole pixels on every subline:
// 2 for each subline whose span [minor, major) holds the pixel.
std::vector<uint32_t> coverage_map(const rdpcmd::edges &e)
{
	std::vector<uint32_t> cvg(PW * PH);
	const int32_t y0 = e.yh & ~3;
	for (int32_t y = e.yh; y <= e.yl; y++)
	{
		const int64_t major = e.xh + int64_t(y - y0) * (e.dxhdy / 4);
		const int64_t minor = y < e.ym ? e.xm + int64_t(y - y0) * (e.dxmdy / 4) : e.xl + int64_t(y - e.ym) * (e.dxldy / 4);
		EXPECT_EQ((major | minor) & 0xFFFF, 0) << "the reference needs edges on whole pixels";
		for (int64_t x = minor >> 16; x < major >> 16; x++)
			cvg[size_t(y >> 2) * PW + size_t(x)] += 2;
	}
	return cvg;
}

// The triangles of the pictures: a vertical major edge on the right at 28,
// the minor edge leaving 20 one pixel a subline to the left, turning at
// quarter line 12 from 8 back to the right; the second one further left.
const rdpcmd::edges picture_edges = { false, 0, 0, 23, 12, 0, px(8), px(4), px(28), 0, px(20), px(-4) };
const rdpcmd::edges second_edges = { false, 0, 0, 23, 12, 0, px(2), px(4), px(16), 0, px(14), px(-4) };

// An 8 x 8 RGBA 5551 texture at TEX.
uint16_t texel16(uint32_t s, uint32_t t) { return uint16_t((s * 4) << 11 | (t * 4) << 6 | ((s + t) * 2) << 1 | 1); }

void fill_texture(rdp_unit &u)
{
	for (uint32_t t = 0; t < 8; t++)
		for (uint32_t s = 0; s < 8; s++)
			u.set_half(TEX + 2 * (t * 8 + s), texel16(s, t));
}

list load_texture()
{
	list l;
	l.texture_image(0, 2, 8, TEX).tile(0, 0, 2, 16, 0).load_tile(0, 0, 0, 7 << 2, 7 << 2);
	return l;
}

// Clears a width x height image (and its depth image to the far plane) and
// sets the modes.
list begin(uint32_t size, uint32_t width, uint32_t height, const modes &m)
{
	list l;
	l.color_image(2, width, ZB).scissor(0, 0, width, height).other_modes(modes().cycle(3).w1, 0).fill_color(0xFFFCFFFC)
	    .fill_rect(0, 0, (width - 1) << 2, (height - 1) << 2).color_image(size, width, FB).fill_color(0)
	    .fill_rect(0, 0, (width - 1) << 2, (height - 1) << 2).mask_image(ZB).other_modes(m.w1, m.w2);
	return l;
}

struct scene
{
	const char *name;
	std::function<list(uint32_t size, uint32_t width, uint32_t height)> draw;
	std::function<want_pixel(uint32_t x, uint32_t y)> want; // inside the 32 x 24 corner
};

const modes one_cycle = modes().cycle(0).rgb_dither(3);

const std::vector<scene> &scenes()
{
	static const std::vector<scene> all = {
		{ "fill-rectangle clear",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  list l = begin(size, w, h, modes().cycle(3));
			  return l.fill_color(0x80FF40E0).fill_rect(4 << 2, 2 << 2, 20 << 2, 10 << 2);
		  },
		  [](uint32_t x, uint32_t y) -> want_pixel {
			  if (x < 4 || x > 20 || y < 2 || y > 10)
				  return { 0, 0, 0 };
			  return (x & 1) ? want_pixel{ 0x40E0, 0, 0x80FF40E0 } : want_pixel{ 0x80FF, 3, 0x80FF40E0 };
		  } },
		{ "flat triangle",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  list l = begin(size, w, h, one_cycle);
			  rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim).prim_color(0xC08040FF);
			  return rdpcmd::triangle(l, 0x08, picture_edges);
		  },
		  [](uint32_t x, uint32_t y) {
			  static const std::vector<uint32_t> cvg = coverage_map(picture_edges);
			  return covered(0xC08040FF, cvg[y * PW + x]);
		  } },
		{ "Gouraud triangle",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  list l = begin(size, w, h, one_cycle);
			  rdpcmd::set_combine(l, rdpcmd::cc_shade, rdpcmd::cc_shade);
			  // red 150 + 5 a scanline + 2 a pixel, green 50 - 1 a pixel, blue
			  // 200, anchored at the major edge x = 28
			  const int32_t shade[4][4] = { { px(150), px(50), px(200), px(255) }, { px(2), px(-1), 0, 0 },
				                            { px(5), 0, 0, 0 }, { px(5), 0, 0, 0 } };
			  return rdpcmd::triangle(l, 0x0C, picture_edges, rdpcmd::attribute_block(shade));
		  },
		  [](uint32_t x, uint32_t y) {
			  static const std::vector<uint32_t> cvg = coverage_map(picture_edges);
			  const int32_t dx = int32_t(x) - 28;
			  const uint32_t r = uint32_t(150 + 5 * int32_t(y) + 2 * dx), g = uint32_t(50 - dx);
			  return covered(r << 24 | g << 16 | 200u << 8 | 0xFF, cvg[y * PW + x]);
		  } },
		{ "copy-mode textured rectangle",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  list l = begin(size, w, h, modes().cycle(2));
			  return l.add(load_texture()).tex_rect(0, 4 << 2, 4 << 2, 11 << 2, 11 << 2, 0, 0, 4 << 10, 1 << 10);
		  },
		  [](uint32_t x, uint32_t y) -> want_pixel {
			  if (x < 4 || x > 11 || y < 4 || y > 11)
				  return { 0, 0, 0 };
			  const uint16_t t = texel16(x - 4, y - 4);
			  return { t, 0, rgba16_expand(t) };
		  } },
		{ "one-cycle bilinear textured rectangle",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  list l = begin(size, w, h, modes().cycle(0).rgb_dither(3).bilerp());
			  l.add(load_texture()).tile_size(0, 0, 0, 7 << 2, 7 << 2);
			  rdpcmd::set_combine(l, rdpcmd::cc_texel0, rdpcmd::cc_texel0);
			  // half a texel a pixel from (0, 0): fractions 0 and 16
			  return l.tex_rect(0, 2 << 2, 1 << 2, 14 << 2, 13 << 2, 0, 0, 1 << 9, 1 << 9);
		  },
		  [](uint32_t x, uint32_t y) {
			  if (x < 2 || x >= 14 || y < 1 || y >= 13)
				  return covered(0, 0);
			  const uint32_t s = (x - 2) * 16, t = (y - 1) * 16;
			  const uint32_t s0 = s >> 5, t0 = t >> 5, sf = s & 31, tf = t & 31;
			  const uint32_t c[4] = { rgba16_expand(texel16(s0, t0)), rgba16_expand(texel16(s0 + 1, t0)),
				                      rgba16_expand(texel16(s0, t0 + 1)), rgba16_expand(texel16(s0 + 1, t0 + 1)) };
			  uint32_t out = 0;
			  for (int sh = 24; sh >= 0; sh -= 8)
			  {
				  const int32_t v0 = (c[0] >> sh) & 0xFF, v1 = (c[1] >> sh) & 0xFF, v2 = (c[2] >> sh) & 0xFF, v3 = (c[3] >> sh) & 0xFF;
				  const int32_t v = sf + tf >= 32 ? v3 + (((v2 - v3) * int32_t(32 - sf)) >> 5) + (((v1 - v3) * int32_t(32 - tf)) >> 5)
				                                  : v0 + (((v1 - v0) * int32_t(sf)) >> 5) + (((v2 - v0) * int32_t(tf)) >> 5);
				  out |= uint32_t(v) << sh;
			  }
			  return covered(out, 8);
		  } },
		{ "depth-tested overlap",
		  [](uint32_t size, uint32_t w, uint32_t h) {
			  const modes m = modes().cycle(0).rgb_dither(3).z_compare().z_update();
			  list l = begin(size, w, h, m);
			  rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim);
			  auto depth = [](uint32_t z) { return std::vector<uint32_t>{ z << 13, 0, 0, 0 }; };
			  l.prim_color(0x2040C0FF); // near first
			  rdpcmd::triangle(l, 0x09, second_edges, depth(0x01000));
			  l.prim_color(0xE0202000); // far second, hidden where they overlap
			  return rdpcmd::triangle(l, 0x09, picture_edges, depth(0x20000));
		  },
		  [](uint32_t x, uint32_t y) {
			  static const std::vector<uint32_t> near = coverage_map(second_edges), far = coverage_map(picture_edges);
			  const uint32_t n = y * PW + x;
			  return near[n] ? covered(0x2040C0FF, near[n]) : covered(0xE0202000, far[n]);
		  } },
	};
	return all;
}

// The expected pixel at (x, y) of any image size.
want_pixel want_at(const scene &sc, uint32_t x, uint32_t y)
{
	return x < PW && y < PH ? sc.want(x, y) : want_pixel{ 0, 0, 0 };
}

// Counts the pixels of a width x height colour image that differ, naming the
// first few.
int picture_errors(const scene &sc, uint32_t size, uint32_t width, uint32_t height,
                   const std::function<uint32_t(uint32_t n)> &pixel, const std::function<uint8_t(uint32_t n)> &hidden)
{
	int wrong = 0;
	for (uint32_t y = 0; y < height; y++)
		for (uint32_t x = 0; x < width; x++)
		{
			const want_pixel w = want_at(sc, x, y);
			const uint32_t n = y * width + x;
			const bool ok = size == 2 ? pixel(n) == w.p16 && (!hidden || hidden(n) == w.h16) : pixel(n) == w.p32;
			if (!ok && wrong++ < 4)
				ADD_FAILURE() << sc.name << ", " << (size == 2 ? 16 : 32) << "-bit: pixel " << x << "," << y << " is "
				              << std::hex << pixel(n) << ", not " << (size == 2 ? w.p16 : w.p32);
		}
	return wrong;
}

} // namespace

TEST(N64Rdp, PicturesThroughTheCommandList)
{
	for (const scene &sc : scenes())
		for (uint32_t size : { 2u, 3u })
		{
			rdp_unit u;
			fill_texture(u);
			u.run(sc.draw(size, PW, PH));
			EXPECT_EQ(picture_errors(sc, size, PW, PH,
			                         [&](uint32_t n) { return size == 2 ? u.pixel16(FB, n) : u.pixel32(FB, n); },
			                         [&](uint32_t n) { return u.hidden(FB, n); }), 0) << sc.name << " " << size;
		}
	// the depth image keeps the near triangle's depth where they overlap
	rdp_unit u;
	u.run(scenes().back().draw(2, PW, PH));
	EXPECT_EQ(u.pixel16(ZB, 3 * PW + 10), z_compress(0x1000));
	EXPECT_EQ(u.pixel16(ZB, 3 * PW + 25), z_compress(0x20000));
}

// The cartridge program of the scenes: it copies the texture to TEX, then
// for each list starts it through DPC_START and DPC_END, shows the colour
// image through the VI for two frames, says which scene is up at 1F0000h and
// waits for the test's word at 1F0004h.
std::string scenes_program(const std::vector<list> &lists, const std::vector<uint32_t> &sizes)
{
	std::string words, offsets = "0", depths;
	uint32_t at = 0;
	for (size_t k = 0; k < lists.size(); k++)
	{
		for (uint32_t w : lists[k].words)
			words += std::to_string(w) + "u,";
		at += uint32_t(lists[k].words.size());
		offsets += "," + std::to_string(at);
		depths += std::to_string(sizes[k]) + ",";
	}
	std::string texture;
	for (uint32_t t = 0; t < 8; t++)
		for (uint32_t s = 0; s < 8; s++)
			texture += std::to_string(texel16(s, t)) + ",";
	return "static const u32 words[] __attribute__((aligned(8))) = {" + words + "};\n"
	       "static const u32 offsets[] = {" + offsets + "};\n"
	       "static const u32 depths[] = {" + depths + "};\n"
	       "static const u16 texture[] = {" + texture + "};\n"
	       "#define SCENES " + std::to_string(lists.size()) + R"(
int main(void)
{
	u32 k;
	for (k = 0; k < 64; k++)
		RDRAM16(0x300000 + 2 * k) = texture[k];
)" + std::string(rdpcmd::vi_320x240()) + R"(
	for (k = 0; k < SCENES; k++)
	{
		u32 start = (u32)&words[offsets[k]] & 0x1fffffff;
		DPC_STATUS = 1;
		DPC_START = start;
		DPC_END = start + 4 * (offsets[k + 1] - offsets[k]);
		VI_STATUS = depths[k];
		wait_frame();
		wait_frame();
		RDRAM32(0x1f0000) = k + 1;
		while (RDRAM32(0x1f0004) != k + 1)
			;
	}
	report(0, "drawn");
	for (;;)
		;
}
)";
}

// The scenes drawn by a cartridge of ours through the DP registers: the
// colour image in RDRAM and the last frame through the VI, 16- and 32-bit.
TEST(N64Rdp, PicturesThroughACartridge)
{
	std::vector<list> lists;
	std::vector<uint32_t> sizes;
	std::vector<const scene *> shown;
	for (const scene &sc : scenes())
		for (uint32_t size : { 2u, 3u })
		{
			lists.push_back(sc.draw(size, 320, 240));
			sizes.push_back(size);
			shown.push_back(&sc);
		}
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(scenes_program(lists, sizes), code);
	sys_setup how;
	std::string error;
	how.roms = n64_rom_set(&error);
	ASSERT_TRUE(error.empty()) << error;
	how.media.push_back({ "cart", "cart.z64", n64_cart_image(code) });
	sys_machine m("n64", how);
	address_space *space = m.program();
	auto word = [&](offs_t a) { return memory_read_dword_32be(space, a); };
	N64::RDP::Processor *rdp = n64_rdp(m);

	for (size_t k = 0; k < lists.size(); k++)
	{
		for (int frames = 0; frames < 120 && word(0x1F0000) != k + 1; frames++)
			m.run_frames(1);
		ASSERT_EQ(word(0x1F0000), k + 1) << "scene " << k << " not shown: " << m.output();
		const scene &sc = *shown[k];
		const uint32_t size = sizes[k];
		auto pixel = [&](uint32_t n) {
			return size == 2 ? (word(FB + 2 * (n & ~1u)) >> ((n & 1) ? 0 : 16)) & 0xFFFF : word(FB + 4 * n);
		};
		EXPECT_EQ(picture_errors(sc, size, 320, 240, pixel,
		                         [&](uint32_t n) { return rdp->m_hidden_bits[(FB >> 1) + (n ^ 3)]; }), 0) << sc.name;
		const sys_picture want = sys_computed_picture(320, 240, [&](int x, int y) -> uint32_t {
			const want_pixel w = want_at(sc, uint32_t(x), uint32_t(y));
			if (size == 3)
				return w.p32 >> 8;
			auto e5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
			return e5(w.p16 >> 11) << 16 | e5((w.p16 >> 6) & 31) << 8 | e5((w.p16 >> 1) & 31);
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "") << sc.name << " " << size;
		memory_write_dword_32be(space, 0x1F0004, uint32_t(k + 1));
	}
}

/* ----- bad input ----- */

// Colour and depth images whose pixels run past the 8 MB of RDRAM (and of
// the hidden bits) lose those pixels; the ones inside are drawn.
TEST(N64Rdp, ImagesPastRdramDropTheirPixels)
{
	const modes cycle = modes().cycle(0).rgb_dither(3).z_update().z_source_prim();
	struct
	{
		const char *what;
		bool depth;
		std::function<void(list &)> draw;
	} draws[] = {
		{ "fill mode", false, [](list &l) { l.other_modes(modes().cycle(3).w1, 0).fill_rect(0, 0, 1023 << 2, 15 << 2); } },
		{ "one-cycle fill", false, [&](list &l) { l.other_modes(cycle.w1, cycle.w2).fill_rect(0, 0, 1023 << 2, 15 << 2); } },
		{ "copy mode", false, [](list &l) { l.other_modes(modes().cycle(2).w1, 0).tex_rect(0, 0, 0, 1023 << 2, 15 << 2, 0, 0, 4 << 10, 1 << 10); } },
		{ "one-cycle textured", true, [&](list &l) { l.other_modes(cycle.w1, cycle.w2).tex_rect(0, 0, 0, 1023 << 2, 15 << 2, 0, 0, 1 << 10, 1 << 10); } },
		{ "triangle", true, [&](list &l) {
			  l.other_modes(cycle.w1, cycle.w2);
			  rdpcmd::triangle(l, 0x0F, { false, 0, 0, 63, 63, 0, 0, 0, px(1000), 0, 0, 0 }, std::vector<uint32_t>(36, 0));
		  } },
	};
	for (uint32_t size : { 2u, 3u })
		for (uint32_t address : { 0x7FF000u, 0x1FFFFFFu })
			for (const auto &d : draws)
				for (bool past_depth : { false, true })
				{
					if (past_depth && !d.depth)
						continue;
					rdp_unit u;
					fill_texture(u);
					list l;
					l.add(load_texture()).tile(0, 0, 2, 16, 0, 3 << 14 | 3 << 4).tile_size(0, 0, 0, 7 << 2, 7 << 2).prim_depth(0x1234, 0x100);
					rdpcmd::set_combine(l, rdpcmd::cc_prim, rdpcmd::cc_prim);
					l.prim_color(0xFFFFFFFF).fill_color(0xFFFFFFFF);
					const uint32_t image = past_depth ? FB : address, depth = past_depth ? address : ZB;
					l.color_image(past_depth ? 2 : size, 1024, image).mask_image(depth).scissor(0, 0, 1023, 16);
					d.draw(l);
					u.run(l);
					if (address > RDRAM_SIZE)
						continue;
					// the image's first pixel is drawn, and pixel 600 of its last row in RDRAM
					const uint32_t bytes = past_depth || size == 2 ? 2 : 4;
					const uint32_t n = ((RDRAM_SIZE - address) / bytes / 1024 - 1) * 1024 + 600;
					auto at = [&](uint32_t i) { return bytes == 2 ? u.pixel16(address, i) : u.pixel32(address, i); };
					EXPECT_NE(at(0), 0u) << d.what << " " << size << " " << past_depth;
					EXPECT_NE(at(n), 0u) << d.what << " " << size << " " << past_depth;
				}
}

// Random command lists: nothing read or written outside RDRAM, TMEM or the
// state (checked under the sanitizers), and only the fatal errors of the
// drawing commands. Scissors and most triangles are kept small so that the
// 10,000 lists run in seconds; one triangle in 256 takes any height.
TEST(N64Rdp, RandomCommandListsRunThrough)
{
	static const uint8_t common[] = { 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x24, 0x25, 0x2C, 0x2D, 0x2E,
	                                  0x2F, 0x30, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x39, 0x3A, 0x3C, 0x3D, 0x3E, 0x3F };
	rdp_unit u;
	std::mt19937 rng(0x4E363452);
	auto pixels = [&](int32_t lo, int32_t span) { return int32_t(uint32_t(lo * 65536) + rng() % uint32_t(span * 65536)); };
	int stopped = 0;
	for (int n = 0; n < 10000; n++)
	{
		list l;
		const int commands = 1 + int(rng() % 64);
		for (int c = 0; c < commands; c++)
		{
			uint32_t op = rng() % 4 ? common[rng() % sizeof(common)] : rng() % 64;
			if (op == 0x29)
				op = 0; // Sync_Full raises the machine's interrupt
			uint32_t w1 = (rng() & 0x00FFFFFF) | op << 24, w2 = rng();
			if (op == 0x2D)
			{
				w1 = op << 24 | (rng() % 64) << 14 | (rng() % 64) << 2;
				w2 = (rng() % 72) << 14 | (rng() % 72) << 2;
			}
			if (op == 0x3F || op == 0x3E || op == 0x3D)
				w2 = rng() % 2 ? 0x7F0000 + rng() % 0x20000 : rng() & 0x1FFFFFF;
			l.cmd(w1, w2);
			if (op >= 0x08 && op <= 0x0F)
			{
				if (rng() % 256)
				{
					// edges within a few pixels of the image, a few dozen lines
					const int32_t yh = int32_t(rng() % 160) - 32, yl = yh + int32_t(rng() % 128), ym = yh + int32_t(rng() % 160);
					l.words[l.words.size() - 2] = (w1 & 0xFFFFC000) | (uint32_t(yl) & 0x3FFF);
					l.words.back() = (uint32_t(ym) & 0x3FFF) << 16 | (uint32_t(yh) & 0x3FFF);
					for (int e = 0; e < 3; e++)
					{
						l.words.push_back(uint32_t(pixels(-16, 96)));
						l.words.push_back(uint32_t(pixels(-8, 16)));
					}
				}
				else
					for (int e = 0; e < 6; e++)
						l.words.push_back(rng());
				const int extra = Processor::command_length(int(op)) / 4 - 8;
				for (int e = 0; e < extra; e++)
					l.words.push_back(rng());
			}
			else
				for (int e = 2; e < Processor::command_length(int(op)) / 4; e++)
					l.words.push_back(rng());
		}
		const std::string text = fatal_of(u, l);
		if (!text.empty())
		{
			stopped++;
			ADD_FAILURE() << "list " << n << ": " << text;
		}
	}
	EXPECT_EQ(stopped, 0);
}
