// PowerVR2 texture sampling, blending and render on a machine of the test's
// own (the register block, the FIFO and the two video RAM areas on an SH-4's
// bus). Texels are checked against memory the test lays out; renders run
// display lists sent through the FIFO and compare the frame buffer with a
// picture the test computes pixel by pixel.
#include "drux/video/dc_pvr_render.h"

#include "drux/machine/dc.h"
#include "assembler.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/memdirect.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(render_test_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x005f6800, 0x005f69ff) AM_READWRITE(dc_sysctrl_r, dc_sysctrl_w)
	AM_RANGE(0x005f8000, 0x005f9fff) AM_READWRITE(pvr_ta_r, pvr_ta_w)
	AM_RANGE(0x04000000, 0x04ffffff) AM_RAM
	AM_RANGE(0x05000000, 0x05ffffff) AM_RAM
	AM_RANGE(0x10000000, 0x107fffff) AM_WRITE(ta_fifo_poly_w)
ADDRESS_MAP_END

MCONFIG_START(render_test_config)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, render_test_map)
	MCONFIG_MACHINE_START(dc_system_start)
	MCONFIG_MACHINE_RESET(dc_system_reset)
	MCONFIG_VIDEO_START(pvr_video_start)
MCONFIG_END

const game_driver render_test_driver = { "src/drux/drivers/testsys", "0", "pvrrender", "PowerVR2 render test",
	                                     "2024", "Test", render_test_config, nullptr, nullptr, nullptr, nullptr,
	                                     GAME_NO_SOUND };

void put16(uint8_t *ram, uint32_t at, uint32_t value)
{
	ram[at] = uint8_t(value);
	ram[at + 1] = uint8_t(value >> 8);
}

uint32_t get16(const uint8_t *ram, uint32_t at)
{
	return ram[at] | ram[at + 1] << 8;
}

void put32(uint8_t *ram, uint32_t at, uint32_t value)
{
	put16(ram, at, value & 0xFFFF);
	put16(ram, at + 2, value >> 16);
}

// Register write by SH-4 address.
void reg(uint32_t address, uint32_t value)
{
	const offs_t offset = (address - 0x005F8000) >> 3;
	if (address & 4)
		pvr_ta_w(nullptr, offset, uint64_t(value) << 32, 0xFFFFFFFF00000000ull);
	else
		pvr_ta_w(nullptr, offset, value, 0x00000000FFFFFFFFull);
}

struct render_machine
{
	sys_machine m;
	render_machine(const sys_setup &how = sys_setup{}, bool halted = true) : m(&render_test_driver, how)
	{
		if (halted)
			cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_HALT, 1);
	}
	uint8_t *tex() const { return pvr.texture_ram; }
	uint8_t *fb() const { return pvr.framebuffer_ram; }
};

/* ----- texture records from polygon state ----- */

struct texture_desc
{
	uint32_t format = 1, usize = 0, vsize = 0;
	uint32_t vq = 0, scan = 0, stride = 0, mipmapped = 0, selector = 0;
	uint32_t address = 0;   // bytes, a multiple of 8
};

ta_texture texture(const texture_desc &d)
{
	ta_poly_state &p = pvr.ta.poly;
	p = ta_poly_state{};
	p.texture = 1;
	p.pixelformat = d.format;
	p.textureusize = d.usize;
	p.texturevsize = d.vsize;
	p.vqcompressed = d.vq;
	p.scanorder = d.scan;
	p.stride_select = d.stride;
	p.mipmapped = d.mipmapped;
	p.paletteselector = d.selector;
	p.textureaddress = d.address / 8;
	ta_texture t;
	pvr_texture_setup(&t);
	return t;
}

uint32_t sample(const ta_texture &t, float u, float v)
{
	return t.r(&t, u, v);
}

// Morton order: bit i of u at bit 2i + 1, of v at bit 2i, for the low d
// bits; the rest of each coordinate above bit 2d - 1.
uint32_t twiddle(uint32_t u, uint32_t v, uint32_t d)
{
	uint32_t t = 0;
	for (uint32_t i = 0; i < d; i++)
		t |= ((u >> i) & 1) << (2 * i + 1) | ((v >> i) & 1) << (2 * i);
	return t + ((u >> d) << (2 * d)) + ((v >> d) << (2 * d));
}

constexpr uint32_t BLUE = 0xFF0000FF, YELLOW = 0xFFFFFF00;

/* ----- blending ----- */

// One channel of a blend term, from the per-channel formulas.
uint32_t term(uint32_t instr, bool source, uint32_t s, uint32_t d, int shift)
{
	const uint32_t x = ((source ? s : d) >> shift) & 0xFF, other = ((source ? d : s) >> shift) & 0xFF;
	const uint32_t sa = s >> 24, da = d >> 24;
	const uint32_t factor[8] = { 0, 256, other, 256 - other, sa, 256 - sa, da, 256 - da };
	return instr == 1 ? x : (x * factor[instr]) >> 8;
}

uint32_t blend_reference(uint32_t src, uint32_t dst, uint32_t s, uint32_t d)
{
	uint32_t out = 0;
	for (int shift = 0; shift < 32; shift += 8)
		out |= std::min<uint32_t>(255, term(src, true, s, d, shift) + term(dst, false, s, d, shift)) << shift;
	return out;
}

TEST(DcPvrRender, BlendRoutinesFollowTheirFactors)
{
	struct { uint32_t src, dst, s, d, out; } cases[] = {
		{ 1, 5, 0x80FF0000, 0xFF00FF00, 0xFFFF7F00 },   // one / inverse source alpha
		{ 0, 2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE },   // zero / source colour: 255 x 255 >> 8
		{ 1, 1, 0x90A0C0F0, 0x80706050, 0xFFFFFFFF },   // one / one saturates
		{ 1, 1, 0x10203040, 0x01020304, 0x11223344 },
		{ 1, 0, 0x12345678, 0x9ABCDEF0, 0x12345678 },
		{ 0, 1, 0x12345678, 0x9ABCDEF0, 0x9ABCDEF0 },
		{ 0, 0, 0x12345678, 0x9ABCDEF0, 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(pvr_blend_table[c.src * 8 + c.dst](c.s, c.d), c.out) << c.src << "/" << c.dst;

	// every routine against the per-channel formulas, on colours whose
	// channels differ so that a mixed-up lane shows
	const uint32_t colours[] = { 0x00000000, 0xFFFFFFFF, 0x80FF0000, 0xFF00FF00, 0x7F3FC001, 0x01FE80C3, 0xC0804020 };
	for (uint32_t i = 0; i < 64; i++)
		for (uint32_t s : colours)
			for (uint32_t d : colours)
				ASSERT_EQ(pvr_blend_table[i](s, d), blend_reference(i / 8, i % 8, s, d))
				    << i / 8 << "/" << i % 8 << std::hex << " s " << s << " d " << d;
	EXPECT_EQ(pvr_blend_none(0x12345678, 0x9ABCDEF0), 0x12345678u);
}

/* ----- texture sampling ----- */

TEST(DcPvrRender, TwiddledTexelsInterleaveTheirCoordinates)
{
	render_machine r;
	// 256 x 64: d = 6, the bits of u above bit 5 stacked above bit 11
	const ta_texture t = texture({ .format = 1, .usize = 5, .vsize = 3, .address = 0x1000 });
	ASSERT_EQ(t.sizex, 256);
	ASSERT_EQ(t.sizey, 64);
	ASSERT_EQ(t.twiddle_index, 6);
	EXPECT_EQ(pvr.twiddle_u[6][200] + pvr.twiddle_v[6][10], twiddle(200, 10, 6));
	struct { float u, v; uint32_t iu, iv; } at[] = {
		{ 200.7f, 10.2f, 200, 10 },   // truncated
		{ 0, 0, 0, 0 },
		{ 255, 63, 255, 63 },
		{ 256 + 3, 64 + 5, 3, 5 },    // wrapped by the size
		{ -1.5f, -0.5f, 255, 0 },     // toward zero, then wrapped
	};
	for (const auto &a : at)
	{
		std::memset(r.tex() + 0x1000, 0, 256 * 64 * 2);
		put16(r.tex(), 0x1000 + 2 * twiddle(a.iu, a.iv, 6), 0xF81F);   // magenta
		EXPECT_EQ(sample(t, a.u, a.v), 0xFFFF00FFu) << a.u << "," << a.v;
	}
}

TEST(DcPvrRender, TexelsConvertByFormatAndMode)
{
	render_machine r;
	// (1, 0) of an 8 x 8 texture: offset 2 twiddled, 1 in scan order
	struct { uint32_t format, scan, word, argb; } cases[] = {
		{ 0, 0, 0xFFFF, 0xFFFFFFFF },   // ARGB1555 expanded
		{ 0, 0, 0x7C00, 0x00FF0000 },   // alpha bit clear
		{ 0, 0, 0x8421, 0xFF080808 },
		{ 1, 0, 0x0821, 0xFF080408 },   // RGB565 expanded: 1 -> 8, 1 -> 4
		{ 1, 0, 0xFFFF, 0xFFFFFFFF },
		{ 2, 0, 0x1234, 0x11223344 },   // ARGB4444 x 17
		{ 0, 1, 0xFFFF, 0xFFF8F8F8 },   // scan order: plain widening
		{ 1, 1, 0xFFFF, 0xFFF8FCF8 },
		{ 2, 1, 0xF123, 0xF0102030 },
		{ 1, 1, 0x0821, 0xFF080408 },
	};
	for (const auto &c : cases)
	{
		std::memset(r.tex(), 0, 256);
		const ta_texture t = texture({ .format = c.format, .scan = c.scan });
		put16(r.tex(), c.scan ? 2 : 2 * twiddle(1, 0, 3), c.word);
		EXPECT_EQ(sample(t, 1.5f, 0.5f), c.argb) << c.format << " " << c.scan << " " << std::hex << c.word;
	}
}

TEST(DcPvrRender, PaletteTexturesReadThePaletteRam)
{
	render_machine r;
	for (uint32_t i = 0; i < PVR_PALETTE_WORDS; i++)
		pvr.regs[PVR_PALETTE_WORD + i] = 0xAB000000 | i;   // ARGB8888 words name their index
	reg(0x005F8108, 3);
	// 4-bit: selector x 16; the texel with an odd twiddled offset is the high nibble
	const ta_texture t4 = texture({ .format = 5, .selector = 5, .address = 0x100 });
	EXPECT_EQ(t4.palbase, PVR_PALETTE_WORD + 80);
	r.tex()[0x100] = 0x9C;   // texel (0,0) = 0xC, (0,1) = 0x9
	EXPECT_EQ(sample(t4, 0, 0), 0xAB000000u | (80 + 0xC));
	EXPECT_EQ(sample(t4, 0, 1), 0xAB000000u | (80 + 0x9));
	// 8-bit: (selector >> 4) x 256
	const ta_texture t8 = texture({ .format = 6, .selector = 0x2F, .address = 0x200 });
	EXPECT_EQ(t8.palbase, PVR_PALETTE_WORD + 512);
	r.tex()[0x200 + twiddle(3, 2, 3)] = 0xE7;
	EXPECT_EQ(sample(t8, 3, 2), 0xAB000000u | (512 + 0xE7));

	// 16-bit palette formats convert the low half with expanded widening
	pvr.regs[PVR_PALETTE_WORD + 512 + 0xE7] = 0xFFFF0821;
	struct { uint32_t format, argb; } formats[] = { { 0, 0x00100808 }, { 1, 0xFF080408 }, { 2, 0x00882211 } };
	for (const auto &f : formats)
	{
		reg(0x005F8108, f.format);
		EXPECT_EQ(sample(texture({ .format = 6, .selector = 0x2F, .address = 0x200 }), 3, 2), f.argb) << f.format;
	}
}

TEST(DcPvrRender, VqTexturesIndexTheCodebook)
{
	render_machine r;
	// 16-bit: 256 codebook entries of 2 x 2 texels, then one index byte per block
	const ta_texture t = texture({ .format = 1, .usize = 1, .vsize = 1, .vq = 1, .address = 0x4000 });
	EXPECT_EQ(t.vqbase, 0x4000u);
	EXPECT_EQ(t.address, 0x4000u + 2048);
	r.tex()[0x4800 + twiddle(5 >> 1, 6 >> 1, 4)] = 0x21;   // texel (5, 6): block (2, 3)
	put16(r.tex(), 0x4000 + 2 * (4 * 0x21 + twiddle(1, 0, 4)), 0xF800);
	EXPECT_EQ(sample(t, 5, 6), 0xFFFF0000u);

	// 8-bit palette: 8 bytes per codebook entry, v picks among four
	pvr.regs[PVR_PALETTE_WORD + 0x5A] = 0x11223344;
	reg(0x005F8108, 3);
	const ta_texture p = texture({ .format = 6, .vq = 1, .address = 0x8000 });
	r.tex()[0x8800 + twiddle(1, 1, 3)] = 7;                    // texel (3, 2): block (1, 1)
	r.tex()[0x8000 + 8 * 7 + twiddle(1, 2, 3)] = 0x5A;         // u AND 1, v AND 3
	EXPECT_EQ(sample(p, 3, 2), 0x11223344u);
}

TEST(DcPvrRender, MipmappedTexturesStartAtTheirLargestLevel)
{
	render_machine r;
	reg(0x005F8108, 1);
	// the offset of the largest level added to the texel address
	struct { uint32_t format, vq, usize, offset; } cases[] = {
		{ 0, 0, 3, 0xAB0 },    // 64 x 64 ARGB1555
		{ 0, 0, 2, 0x2B0 },    // 32 x 32
		{ 1, 0, 0, 0x30 },
		{ 2, 0, 7, 0xAAAB0 },
		{ 6, 0, 3, 0x558 },    // 8-bit palette
		{ 5, 0, 3, 0x2AC },    // 4-bit palette
		{ 1, 1, 3, 0x156 + 2048 },   // VQ, behind the codebook
		{ 5, 1, 1, 0x16 + 2048 },
		{ 3, 0, 3, 0 },        // YUV
		{ 4, 0, 3, 0x2AC },    // bump map: the 4-bit row
	};
	for (const auto &c : cases)
	{
		const ta_texture t = texture({ .format = c.format, .usize = c.usize, .vsize = 1, .vq = c.vq, .mipmapped = 1,
		                               .address = 0x10000 });
		EXPECT_EQ(t.address, 0x10000 + c.offset) << c.format << " " << c.vq << " " << c.usize;
		EXPECT_EQ(t.sizey, t.sizex) << "a mipmap is square";
	}
	// scan order is never mipmapped
	EXPECT_EQ(texture({ .format = 1, .usize = 3, .scan = 1, .mipmapped = 1, .address = 0x10000 }).address, 0x10000u);

	// the sample of a 64 x 64 mipmap comes from the level at + 0xAB0
	const ta_texture t = texture({ .format = 0, .usize = 3, .vsize = 3, .mipmapped = 1, .address = 0x10000 });
	put16(r.tex(), 0x10000 + 0xAB0 + 2 * twiddle(9, 33, 6), 0x83E0);
	EXPECT_EQ(sample(t, 9, 33), 0xFF00FF00u);
}

TEST(DcPvrRender, UnsupportedTexturesShowTheBlueAndYellowCheckerboard)
{
	render_machine r;
	reg(0x005F8108, 1);
	struct { texture_desc d; uint32_t palette_format; const char *what; } cases[] = {
		{ { .format = 3 }, 1, "YUV twiddled" },
		{ { .format = 3, .vq = 1 }, 1, "YUV VQ" },
		{ { .format = 4 }, 1, "bump map" },
		{ { .format = 7 }, 1, "format 7" },
		{ { .format = 1, .scan = 1, .stride = 1 }, 1, "stride" },
		{ { .format = 5 }, 4, "4-bit palette, palette format 4" },
		{ { .format = 6, .vq = 1 }, 7, "VQ 8-bit palette, palette format 7" },
	};
	for (const auto &c : cases)
	{
		reg(0x005F8108, c.palette_format);
		const ta_texture t = texture(c.d);
		struct { float u, v; uint32_t argb; } at[] = {
			{ 0, 0, BLUE }, { 3.9f, 3.9f, BLUE }, { 4, 0, YELLOW }, { 0, 4, YELLOW }, { 4, 4, BLUE }, { 9, 2, BLUE }, { 13, 2, YELLOW },
		};
		for (const auto &a : at)
			EXPECT_EQ(sample(t, a.u, a.v), a.argb) << c.what << " at " << a.u << "," << a.v;
	}
}

TEST(DcPvrRender, YuvTexelsConvertPairsOfWords)
{
	render_machine r;
	const ta_texture t = texture({ .format = 3, .usize = 0, .scan = 1, .address = 0x300 });
	auto pair = [&](uint32_t y0, uint32_t u, uint32_t y1, uint32_t v) {
		put16(r.tex(), 0x300 + 2 * (2 * 8 + 4), y0 << 8 | u);   // (4, 2) and (5, 2)
		put16(r.tex(), 0x300 + 2 * (2 * 8 + 5), y1 << 8 | v);
	};
	for (uint32_t y : { 0u, 0x40u, 0x80u, 0xFFu })
	{
		pair(y, 128, 255 - y, 128);
		EXPECT_EQ(sample(t, 4, 2), 0xFF000000u | y * 0x010101) << y;
		EXPECT_EQ(sample(t, 5, 2), 0xFF000000u | (255 - y) * 0x010101) << y;
	}
	// U = 200, V = 50 at Y = 100: R = 100 + 11 x -78 / 8, G = 100 + 53 - 24, B = 100 + 148 clamped
	pair(100, 200, 240, 50);
	EXPECT_EQ(sample(t, 4, 2), 0xFF000000u | 0u << 16 | 129u << 8 | 248u);
	EXPECT_EQ(sample(t, 5, 2), 0xFF000000u | 133u << 16 | 255u << 8 | 255u);
}

TEST(DcPvrRender, TexelReadsPastTextureMemoryWrapToItsStart)
{
	render_machine r;
	// the last 8 bytes of texture memory, texel (0, 1) of a scan-order 8 x 8
	// texture 16 bytes further: it lies at 8 bytes into the area
	const ta_texture t = texture({ .format = 1, .scan = 1, .address = PVR_VRAM_BYTES - 8 });
	put16(r.tex(), 8, 0x001F);
	EXPECT_EQ(sample(t, 0, 1), 0xFF0000F8u);
	// a twiddled 1024 x 1024 texture, its last texel far beyond the end
	const ta_texture big = texture({ .format = 1, .usize = 7, .vsize = 7, .address = PVR_VRAM_BYTES - 8 });
	const uint32_t at = (PVR_VRAM_BYTES - 8 + 2 * twiddle(1023, 1023, 10)) & (PVR_VRAM_BYTES - 1);
	put16(r.tex(), at, 0x07E0);
	EXPECT_EQ(sample(big, 1023, 1023), 0xFF00FF00u);
	// YUV's second word and VQ's codebook behind the end
	EXPECT_EQ(sample(texture({ .format = 3, .scan = 1, .address = PVR_VRAM_BYTES - 8 }), 7, 0) >> 24, 0xFFu);
	EXPECT_EQ(sample(texture({ .format = 1, .vq = 1, .address = PVR_VRAM_BYTES - 8 }), 7, 7) >> 24, 0xFFu);
}

/* ----- render ----- */

uint32_t bits(float f)
{
	uint32_t w;
	std::memcpy(&w, &f, sizeof w);
	return w;
}

void fifo(const std::vector<uint32_t> &words)
{
	for (size_t i = 0; i + 1 < words.size(); i += 2)
		ta_fifo_poly_w(nullptr, 0, uint64_t(words[i + 1]) << 32 | words[i], ~uint64_t(0));
}

struct strip_desc
{
	texture_desc tex;
	uint32_t blend = 0, src = 1, dst = 0, filter = 0;
	struct point
	{
		float x, y, w, u, v;
	};
	std::vector<point> points;
};

// A textured polygon header (packed colour) and its vertices, the last
// ending the strip.
void send_strip(const strip_desc &s)
{
	const texture_desc &t = s.tex;
	const uint32_t word2 = s.src << 29 | s.dst << 26 | s.blend << 20 | s.filter << 13 | t.usize << 3 | t.vsize;
	const uint32_t word3 = t.mipmapped << 31 | t.vq << 30 | t.format << 27 | t.scan << 26 | t.stride << 25 |
	                       (t.address / 8) | (t.format >= 5 ? t.selector << 21 : 0);
	fifo({ 4u << 29 | 0x08, 0, word2, word3, 0, 0, 0, 0 });
	for (size_t i = 0; i < s.points.size(); i++)
	{
		const auto &p = s.points[i];
		const uint32_t end = i + 1 == s.points.size() ? 1u << 28 : 0;
		fifo({ 7u << 29 | end, bits(p.x), bits(p.y), bits(p.w), bits(p.u), bits(p.v), 0, 0 });
	}
}

// A quad from (x0, y0) to (x1, y1) mapping the whole texture.
strip_desc quad(const texture_desc &t, float x0, float y0, float x1, float y1, float w = 1)
{
	strip_desc s;
	s.tex = t;
	s.points = { { x0, y0, w, 0, 0 }, { x1, y0, w, 1, 0 }, { x0, y1, w, 0, 1 }, { x1, y1, w, 1, 1 } };
	return s;
}

constexpr uint32_t FB = 0x100000;         // frame buffer in the 0x05000000 area
constexpr uint32_t REGIONS = 0x20000;     // region array
constexpr uint32_t BACKGROUND_TAG = 0x800, BACKGROUND = 0x18 + (BACKGROUND_TAG >> 1);
constexpr uint32_t STRIDE = 640 * 2;
constexpr uint16_t UNTOUCHED = 0x5A5A;

struct tile
{
	uint32_t x, y;   // in tiles
};

// Lays out the region array, the background and the frame-buffer registers.
void layout(render_machine &r, const std::vector<tile> &tiles, uint32_t background = 0xFF336699,
            uint32_t pack_mode = 1, uint32_t entry_words = 5)
{
	put32(r.fb(), BACKGROUND, background);
	for (size_t i = 0; i < tiles.size(); i++)
	{
		const uint32_t last = i + 1 == tiles.size() ? 0x80000000u : 0;
		put32(r.fb(), REGIONS + uint32_t(i) * entry_words * 4, last | tiles[i].y << 8 | tiles[i].x << 2);
	}
	for (uint32_t at = FB; at < FB + STRIDE * 128; at += 2)
		put16(r.fb(), at, UNTOUCHED);
	reg(0x005F802C, REGIONS);
	reg(0x005F807C, entry_words == 6 ? 1u << 21 : 0);
	reg(0x005F808C, BACKGROUND_TAG);
	reg(0x005F8048, pack_mode);
	reg(0x005F804C, STRIDE / 8);
	reg(0x005F8060, FB);
}

void begin_list()
{
	reg(0x005F8128, 0x1000);
	reg(0x005F8144, 0x80000000);
}

// Ends the list and renders it.
void end_list_and_render()
{
	fifo({ 0, 0, 0, 0, 0, 0, 0, 0 });
	reg(0x005F8020, 0x1000);
	reg(0x005F8014, 1);
}

void render(render_machine &r, const std::vector<strip_desc> &strips, const std::vector<tile> &tiles,
            uint32_t background = 0xFF336699, uint32_t pack_mode = 1, uint32_t entry_words = 5)
{
	layout(r, tiles, background, pack_mode, entry_words);
	begin_list();
	for (const strip_desc &s : strips)
		send_strip(s);
	end_list_and_render();
}

uint32_t pixel(const render_machine &r, uint32_t x, uint32_t y)
{
	return get16(r.fb(), FB + y * STRIDE + x * 2);
}

uint32_t to565(uint32_t argb)
{
	return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x1F);
}

// Compares the first 128 x 128 pixels with the picture: UNTOUCHED outside the
// listed tiles, else the expected ARGB packed as RGB565.
void expect_picture(const render_machine &r, const std::vector<tile> &tiles,
                    const std::function<uint32_t(uint32_t, uint32_t)> &argb)
{
	int wrong = 0;
	for (uint32_t y = 0; y < 128; y++)
		for (uint32_t x = 0; x < 128; x++)
		{
			bool listed = false;
			for (const tile &t : tiles)
				listed |= t.x == x / 32 && t.y == y / 32;
			const uint32_t want = listed ? to565(argb(x, y)) : UNTOUCHED;
			if (pixel(r, x, y) != want && wrong++ < 8)
				ADD_FAILURE() << "(" << x << "," << y << ") " << std::hex << pixel(r, x, y) << " not " << want;
		}
}

// An 8 x 8 scan-order RGB565 texture of one colour.
texture_desc solid(render_machine &r, uint32_t address, uint32_t rgb565)
{
	for (uint32_t i = 0; i < 64; i++)
		put16(r.tex(), address + 2 * i, rgb565);
	return { .format = 1, .scan = 1, .address = address };
}

TEST(DcPvrRender, AnEmptyListWritesEveryListedTileInTheBackground)
{
	for (uint32_t entry_words : { 5u, 6u })
	{
		render_machine r;
		const std::vector<tile> tiles = { { 0, 0 }, { 2, 1 }, { 1, 3 } };
		render(r, {}, tiles, 0xFF336699, 1, entry_words);
		expect_picture(r, tiles, [](uint32_t, uint32_t) { return 0xFF336699u; });
		EXPECT_EQ(pvr.grab[0].busy, 0);
		EXPECT_EQ(pvr.start_render_received, 1);
	}
}

TEST(DcPvrRender, PixelsWhoseCentresLieInsideTheEdgesAreDrawn)
{
	// one machine at a time
	{
		render_machine r;
		const texture_desc red = solid(r, 0, 0xF800);
		// x from 10.4 to 20.6 covers pixels 10-20; y from 2.4 to 6.4 lines 2-5
		render(r, { quad(red, 10.4f, 2.4f, 20.6f, 6.4f) }, { { 0, 0 } });
		expect_picture(r, { { 0, 0 } }, [](uint32_t x, uint32_t y) {
			return x >= 10 && x <= 20 && y >= 2 && y <= 5 ? 0xFFF80000u : 0xFF336699u;
		});
	}

	// a triangle: on line y the edges run from x = 40 - y to 40 + y
	render_machine t;
	const texture_desc green = solid(t, 0, 0x07E0);
	strip_desc tri;
	tri.tex = green;
	tri.points = { { 40, 0, 1, 0, 0 }, { 10, 30, 1, 0, 1 }, { 70, 30, 1, 1, 1 } };
	render(t, { tri }, { { 0, 0 }, { 1, 0 } });
	expect_picture(t, { { 0, 0 }, { 1, 0 } }, [](uint32_t x, uint32_t y) {
		const float left = 40 - (y + 0.5f), right = 40 + (y + 0.5f);
		const bool in = y < 30 && int(x) >= int(std::lround(left)) && int(x) < int(std::lround(right));
		return in ? 0xFF00FC00u : 0xFF336699u;
	});
}

TEST(DcPvrRender, TexturesFollowThePerspective)
{
	render_machine r;
	// 8 x 8 scan order, a colour per column; a quad whose w falls from 1 on
	// the left to 0.25 on the right: u = 8 x 0.25 t / (1 - 0.75 t)
	for (uint32_t i = 0; i < 64; i++)
		put16(r.tex(), 2 * i, 0x0841 * (i % 8 + 1));
	strip_desc s;
	s.tex = { .format = 1, .scan = 1 };
	s.points = { { 0, 0, 1, 0, 0 }, { 64, 0, 0.25f, 1, 0 }, { 0, 4, 1, 0, 1 }, { 64, 4, 0.25f, 1, 1 } };
	render(r, { s }, { { 0, 0 }, { 1, 0 } });
	int checked = 0;
	for (uint32_t x = 0; x < 64; x++)
	{
		const double t = (x + 0.5) / 64, u = 8 * 0.25 * t / (1 - 0.75 * t);
		if (std::fabs(u - std::floor(u + 0.5)) < 0.01)
			continue;   // too near a texel edge to call
		const uint32_t column = uint32_t(u), p = 0x0841 * (column + 1);
		const uint32_t argb = 0xFF000000 | (p >> 11) << 19 | ((p >> 5) & 0x3F) << 10 | (p & 0x1F) << 3;
		EXPECT_EQ(pixel(r, x, 2), to565(argb)) << x << " u " << u;
		checked++;
	}
	EXPECT_GT(checked, 50);
}

TEST(DcPvrRender, AnUnsupportedTextureDrawsTheCheckerboard)
{
	const std::vector<tile> tiles = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 0 }, { 3, 0 }, { 2, 1 }, { 3, 1 } };
	{
		render_machine r;
		// a 64 x 64 bump map over 64 x 64 pixels: texel (x, y) at pixel (x, y);
		// then the same as a sprite at x = 64
		render(r, { quad({ .format = 4, .usize = 3, .vsize = 3 }, 0, 0, 64, 64) }, tiles);
		expect_picture(r, tiles, [](uint32_t x, uint32_t y) {
			return x < 64 && y < 64 ? (((x ^ y) & 4) ? YELLOW : BLUE) : 0xFF336699u;
		});
	}

	// sprite corners A (64, 0), B (128, 0), C (128, 64), D (64, 64); U and V
	// of A, B, C in the upper halves of floats
	render_machine q;
	layout(q, tiles);
	begin_list();
	const uint32_t one = bits(1.0f) >> 16;
	fifo({ 5u << 29 | 0x08, 0, 1u << 29 | 3 << 3 | 3, 4u << 27, 0, 0, 0, 0 });
	fifo({ 7u << 29 | 1u << 28, bits(64), bits(0), bits(1), bits(128), bits(0), bits(1), bits(128), bits(64), bits(1),
	       bits(64), bits(64), 0, 0, one << 16, one << 16 | one, 0 });
	ASSERT_EQ(pvr.grab[0].strips_size, 1);
	end_list_and_render();
	expect_picture(q, tiles, [](uint32_t x, uint32_t y) {
		return x >= 64 && y < 64 ? ((((x - 64) ^ y) & 4) ? YELLOW : BLUE) : 0xFF336699u;
	});
}

TEST(DcPvrRender, TheLargerWWinsAndAnEqualWIsWrittenAgain)
{
	struct { float first, second; bool second_wins; } cases[] = {
		{ 0.5f, 0.25f, false },
		{ 0.25f, 0.5f, true },
		{ 0.5f, 0.5f, true },
	};
	for (const auto &c : cases)
	{
		render_machine r;
		const texture_desc red = solid(r, 0, 0xF800), blue = solid(r, 0x100, 0x001F);
		render(r, { quad(red, 0, 0, 16, 16, c.first), quad(blue, 8, 8, 24, 24, c.second) }, { { 0, 0 } });
		const bool second = c.second_wins;
		expect_picture(r, { { 0, 0 } }, [second](uint32_t x, uint32_t y) {
			const bool in_first = x < 16 && y < 16, in_second = x >= 8 && x < 24 && y >= 8 && y < 24;
			if (in_second && (second || !in_first))
				return 0xFF0000F8u;
			return in_first ? 0xFFF80000u : 0xFF336699u;
		});
	}
}

TEST(DcPvrRender, AlphaZeroIsTransparentWithBlendingOff)
{
	render_machine r;
	// ARGB1555 in scan order: columns 0-3 alpha clear, 4-7 set
	for (uint32_t i = 0; i < 64; i++)
		put16(r.tex(), 2 * i, (i & 4) ? 0xFC00 : 0x7C00);
	const texture_desc half = { .format = 0, .scan = 1 };
	render(r, { quad(half, 0, 0, 32, 8) }, { { 0, 0 } });
	// a texel spans 4 pixels: texel column x / 4
	expect_picture(r, { { 0, 0 } }, [](uint32_t x, uint32_t y) {
		return y < 8 && ((x / 4) & 4) ? 0xFFF80000u : 0xFF336699u;
	});
}

TEST(DcPvrRender, TwiddledTexturesDrawTexelByTexel)
{
	render_machine r;
	// 16 x 8 twiddled ARGB1555, a word per texel, every third one transparent,
	// one texel a pixel
	const auto word = [](uint32_t u, uint32_t v) {
		const uint32_t n = v * 16 + u;
		return (n % 3 != 0 ? 0x8000u : 0) | ((n * 0x0421 + 0x1234) & 0x7FFF);
	};
	for (uint32_t v = 0; v < 8; v++)
		for (uint32_t u = 0; u < 16; u++)
			put16(r.tex(), 2 * twiddle(u, v, 3), word(u, v));
	render(r, { quad({ .format = 0, .usize = 1 }, 0, 0, 16, 8) }, { { 0, 0 } });
	const auto wide = [](uint32_t x) { return (x << 3) | (x >> 2); };
	expect_picture(r, { { 0, 0 } }, [&](uint32_t x, uint32_t y) {
		const uint32_t w = x < 16 && y < 8 ? word(x, y) : 0;
		if (!(w & 0x8000))
			return 0xFF336699u;
		return 0xFF000000u | wide((w >> 10) & 0x1F) << 16 | wide((w >> 5) & 0x1F) << 8 | wide(w & 0x1F);
	});
}

TEST(DcPvrRender, BlendedStripsMixWithTheBitmap)
{
	render_machine r;
	// ARGB4444 0x8F00 (alpha 0x88, red) blended source alpha / inverse source alpha on the background
	for (uint32_t i = 0; i < 64; i++)
		put16(r.tex(), 2 * i, 0x8F00);
	strip_desc s = quad({ .format = 2, .scan = 1 }, 0, 0, 16, 16);
	s.blend = 1;
	s.src = 4;
	s.dst = 5;
	render(r, { s, s }, { { 0, 0 } });
	const uint32_t once = blend_reference(4, 5, 0x80F00000, 0xFF336699);
	const uint32_t twice = blend_reference(4, 5, 0x80F00000, once);
	expect_picture(r, { { 0, 0 } }, [twice](uint32_t x, uint32_t y) { return x < 16 && y < 16 ? twice : 0xFF336699u; });
}

TEST(DcPvrRender, BilinearFilteringMixesFourTexels)
{
	render_machine r;
	// 8 x 8 scan order: even columns black, odd columns a grey level per row
	for (uint32_t y = 0; y < 8; y++)
		for (uint32_t x = 0; x < 8; x++)
			put16(r.tex(), 2 * (y * 8 + x), (x & 1) ? 0x0841 * (y + 1) : 0);
	strip_desc s = quad({ .format = 1, .scan = 1 }, 0, 0, 16, 16);
	s.filter = 1;
	for (uint32_t debug : { 0u, 1u })
	{
		pvr.debug_flags = debug;
		render(r, { s }, { { 0, 0 } });
		// pixel (1, 1): u = v = 0.75, fu = fv = 0xC0; c00 black, c10 grey 1, c01 black, c11 grey 2
		const uint32_t g1 = 0x080808, g2 = 0x101010;
		auto mix = [](uint32_t a, uint32_t b, uint32_t f) {
			uint32_t out = 0;
			for (int shift = 0; shift < 24; shift += 8)
				out |= (((a >> shift) & 0xFF) + (((((b >> shift) & 0xFF) - ((a >> shift) & 0xFF)) * f) >> 8)) << shift;
			return out;
		};
		const uint32_t want = debug ? 0xFF000000 | mix(mix(0, g1, 0xC0), mix(0, g2, 0xC0), 0xC0) : 0xFF000000u;
		EXPECT_EQ(pixel(r, 1, 1), to565(want)) << debug;
	}
}

TEST(DcPvrRender, PackModesWriteTheirPixelFormats)
{
	const uint32_t background = 0xFFC86432;
	struct { uint32_t mode; uint32_t word; const char *line; } cases[] = {
		{ 1, to565(background), nullptr },
		{ 4, to565(background), nullptr },
		{ 6, to565(background), nullptr },
		{ 3, (0xC8 >> 3) << 10 | (0x64 >> 3) << 5 | 0x32 >> 3, nullptr },
		{ 0, UNTOUCHED, "tile at 32,0 - unsupported pack mode 00 (0555 KRGB)" },
		{ 2, UNTOUCHED, "tile at 32,0 - unsupported pack mode 02 (4444 ARGB)" },
		{ 5, UNTOUCHED, "tile at 32,0 - unsupported pack mode 05 (0888 KGB 32-bit)" },
		{ 7, UNTOUCHED, "tile at 32,0 - unsupported pack mode 07 (Reserved! Don't Use!)" },
	};
	for (const auto &c : cases)
	{
		render_machine r;
		render(r, {}, { { 1, 0 } }, background, c.mode);
		render(r, {}, { { 1, 0 } }, background, c.mode);
		const std::string out = r.m.log();
		EXPECT_EQ(pixel(r, 32, 0), c.word) << c.mode;
		EXPECT_EQ(pixel(r, 63, 31), c.word) << c.mode;
		if (c.line)
		{
			// once, however many tiles and renders
			const std::string line = std::string("pvr_accumulationbuffer_to_framebuffer buffer to ") + c.line + "\n";
			EXPECT_NE(out.find(line), std::string::npos) << out;
			EXPECT_EQ(out.find("unsupported pack mode", out.find(line) + line.size()), std::string::npos) << out;
		}
	}
}

TEST(DcPvrRender, ARegionArrayEndsAtItsLastTileOrItsBound)
{
	render_machine r;
	// tiles beyond the 1024 x 1024 bitmap write nothing
	render(r, {}, { { 40, 0 }, { 0, 0 } });
	expect_picture(r, { { 0, 0 } }, [](uint32_t, uint32_t) { return 0xFF336699u; });
	EXPECT_NE(r.m.log().find("tile at 1280,0 lies outside the accumulation buffer"), std::string::npos) << r.m.log();

	// no last-tile bit anywhere: the write-back stops, logged
	std::memset(r.fb() + REGIONS, 0, 64 * 64 * 24);
	reg(0x005F8144, 0x80000000);
	reg(0x005F8048, 1);
	reg(0x005F8014, 1);
	EXPECT_NE(r.m.log().find("has no last tile in 4096 entries"), std::string::npos) << r.m.log();
}

TEST(DcPvrRender, TheWriteBackWrapsInsideVideoRam)
{
	render_machine r;
	layout(r, { { 0, 0 } });
	// the first row starts 32 bytes before the end: its last 16 pixels wrap
	// to the start, the rows after it lie wholly past the end
	reg(0x005F8060, PVR_VRAM_BYTES - 32);
	begin_list();
	end_list_and_render();
	const uint32_t bg = to565(0xFF336699);
	EXPECT_EQ(get16(r.fb(), PVR_VRAM_BYTES - 2), bg);
	EXPECT_EQ(get16(r.fb(), 0), bg);
	EXPECT_EQ(get16(r.fb(), 30), bg);
	EXPECT_EQ(get16(r.fb(), STRIDE - 32 + 62), bg);   // row 1
}

// A render of a base no list was built for, by our program: nothing drawn,
// one line logged, the end-of-render interrupts raised.
TEST(DcPvrRender, ARenderOfNoListDrawsNothingAndEnds)
{
	asm_program prog;
	ASSEMBLE_OR_SKIP(ASM_SH4, R"(
	mov.l	start, r1
	mov	#1, r0
	mov.l	r0, @r1
1:	bra	1b
	nop
	.align 2
start:	.long	0x005F8014
)", 0, prog);
	sys_setup how;
	how.before = [&prog](test_machine &m) {
		address_space *space = device_get_space(m->firstcpu, ADDRESS_SPACE_PROGRAM);
		std::memcpy(memory_get_read_ptr(space, 0), prog.bytes.data(), prog.bytes.size());
	};
	render_machine r(how, false);
	r.m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_NE(r.m.log().find("TA grabber error A!"), std::string::npos) << r.m.log();
	EXPECT_EQ(dc_sysctrl_regs[SB_ISTNRM] & 7, 7u);   // the end-of-render interrupts all the same
	EXPECT_EQ(get16(r.fb(), 0), 0u);
}

}  // namespace
