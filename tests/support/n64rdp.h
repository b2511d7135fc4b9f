// n64rdp.h - RDP command lists built word by word, and a display processor
// of its own (state, RDRAM, TMEM) that runs them through ExecuteCommandList
// without a machine.
#pragma once

#include "drux/machine/n64.h"
#include "drux/video/n64.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace rdpcmd {

// A command list: pairs of words w1, w2 (and the further words of the long
// commands), in order.
struct list
{
	std::vector<uint32_t> words;

	list &cmd(uint32_t w1, uint32_t w2) { words.push_back(w1); words.push_back(w2); return *this; }
	list &add(const list &o) { words.insert(words.end(), o.words.begin(), o.words.end()); return *this; }

	list &color_image(uint32_t size, uint32_t width, uint32_t address, uint32_t format = 0)
	{ return cmd(0x3F000000 | format << 21 | size << 19 | (width - 1), address); }
	list &mask_image(uint32_t address) { return cmd(0x3E000000, address); }
	list &texture_image(uint32_t format, uint32_t size, uint32_t width, uint32_t address)
	{ return cmd(0x3D000000 | format << 21 | size << 19 | (width - 1), address); }
	// whole pixels: (xh, yh) the upper-left corner, (xl, yl) the lower-right
	list &scissor(uint32_t xh, uint32_t yh, uint32_t xl, uint32_t yl)
	{ return cmd(0x2D000000 | (xh * 4) << 12 | yh * 4, (xl * 4) << 12 | yl * 4); }
	list &other_modes(uint32_t w1, uint32_t w2) { return cmd(0x2F000000 | (w1 & 0xFFFFFF), w2); }
	list &combine(uint32_t w1, uint32_t w2) { return cmd(0x3C000000 | (w1 & 0xFFFFFF), w2); }
	list &fill_color(uint32_t c) { return cmd(0x37000000, c); }
	list &blend_color(uint32_t c) { return cmd(0x39000000, c); }
	list &prim_color(uint32_t c, uint32_t min_level = 0, uint32_t lod_frac = 0)
	{ return cmd(0x3A000000 | min_level << 8 | lod_frac, c); }
	list &env_color(uint32_t c) { return cmd(0x3B000000, c); }
	list &prim_depth(uint32_t z, uint32_t dz) { return cmd(0x2E000000 | dz, z << 16); }
	list &convert(int k0, int k1, int k2, int k3, int k4, int k5)
	{
		auto f = [](int k) { return uint32_t(k) & 0x1FF; };
		return cmd(0x2C000000 | f(k0) << 13 | f(k1) << 4 | f(k2) >> 5,
		           (f(k2) & 31) << 27 | f(k3) << 18 | f(k4) << 9 | f(k5));
	}
	// corners in 10.2
	list &fill_rect(uint32_t xh, uint32_t yh, uint32_t xl, uint32_t yl)
	{ return cmd(0x36000000 | xl << 12 | yl, xh << 12 | yh); }
	list &tile(uint32_t tile, uint32_t format, uint32_t size, uint32_t line_bytes, uint32_t tmem_bytes,
	           uint32_t w2_fields = 0)
	{ return cmd(0x35000000 | format << 21 | size << 19 | (line_bytes / 8) << 9 | tmem_bytes / 8, tile << 24 | w2_fields); }
	// 10.2 bounds
	list &tile_size(uint32_t tile, uint32_t sl, uint32_t tl, uint32_t sh, uint32_t th)
	{ return cmd(0x32000000 | sl << 12 | tl, tile << 24 | sh << 12 | th); }
	list &load_tile(uint32_t tile, uint32_t sl, uint32_t tl, uint32_t sh, uint32_t th)
	{ return cmd(0x34000000 | sl << 12 | tl, tile << 24 | sh << 12 | th); }
	list &load_block(uint32_t tile, uint32_t sl, uint32_t tl, uint32_t sh, uint32_t dxt)
	{ return cmd(0x33000000 | sl << 12 | tl, tile << 24 | sh << 12 | dxt); }
	list &load_tlut(uint32_t tile, uint32_t sl, uint32_t tl, uint32_t sh, uint32_t th)
	{ return cmd(0x30000000 | sl << 12 | tl, tile << 24 | sh << 12 | th); }
	// corners 10.2, s and t 10.5, dsdx and dtdy 5.10
	list &tex_rect(uint32_t tile, uint32_t xh, uint32_t yh, uint32_t xl, uint32_t yl, int s, int t, int dsdx, int dtdy,
	               bool flip = false)
	{
		cmd((flip ? 0x25000000 : 0x24000000) | xl << 12 | yl, tile << 24 | xh << 12 | yh);
		words.push_back(uint32_t(s & 0xFFFF) << 16 | uint32_t(t & 0xFFFF));
		words.push_back(uint32_t(dsdx & 0xFFFF) << 16 | uint32_t(dtdy & 0xFFFF));
		return *this;
	}
};

// Set_Other_Modes fields.
struct modes
{
	uint32_t w1 = 0, w2 = 0;
	modes &cycle(uint32_t c) { w1 |= c << 20; return *this; }
	modes &persp() { w1 |= 1u << 19; return *this; }
	modes &tex_lod() { w1 |= 1u << 16; return *this; }
	modes &tlut(uint32_t type) { w1 |= 1u << 15 | type << 14; return *this; }
	modes &bilerp() { w1 |= 1u << 13; return *this; }
	modes &mid_texel() { w1 |= 1u << 12; return *this; }
	modes &bi_lerp0() { w1 |= 1u << 11; return *this; }
	modes &rgb_dither(uint32_t sel) { w1 |= sel << 6; return *this; }
	modes &blend(uint32_t m1a0, uint32_t m1b0, uint32_t m2a0, uint32_t m2b0)
	{ w2 |= m1a0 << 30 | m1b0 << 26 | m2a0 << 22 | m2b0 << 18; return *this; }
	modes &blend1(uint32_t m1a1, uint32_t m1b1, uint32_t m2a1, uint32_t m2b1)
	{ w2 |= m1a1 << 28 | m1b1 << 24 | m2a1 << 20 | m2b1 << 16; return *this; }
	modes &force_blend() { w2 |= 1u << 14; return *this; }
	modes &alpha_cvg_select() { w2 |= 1u << 13; return *this; }
	modes &cvg_times_alpha() { w2 |= 1u << 12; return *this; }
	modes &z_mode(uint32_t m) { w2 |= m << 10; return *this; }
	modes &cvg_dest(uint32_t d) { w2 |= d << 8; return *this; }
	modes &color_on_cvg() { w2 |= 1u << 7; return *this; }
	modes &image_read() { w2 |= 1u << 6; return *this; }
	modes &z_update() { w2 |= 1u << 5; return *this; }
	modes &z_compare() { w2 |= 1u << 4; return *this; }
	modes &antialias() { w2 |= 1u << 3; return *this; }
	modes &z_source_prim() { w2 |= 1u << 2; return *this; }
	modes &dither_alpha() { w2 |= 1u << 1; return *this; }
	modes &alpha_compare() { w2 |= 1u; return *this; }
};

// Set_Combine selectors of one cycle (both cycles get the same ones unless
// a second set is given).
struct combiner
{
	uint32_t suba_rgb, subb_rgb, mul_rgb, add_rgb, suba_a, subb_a, mul_a, add_a;
};

inline void combine_words(const combiner &c0, const combiner &c1, uint32_t &w1, uint32_t &w2)
{
	w1 = c0.suba_rgb << 20 | c0.mul_rgb << 15 | c0.suba_a << 12 | c0.mul_a << 9 | c1.suba_rgb << 5 | c1.mul_rgb;
	w2 = c0.subb_rgb << 28 | c1.subb_rgb << 24 | c1.suba_a << 21 | c1.mul_a << 18 | c0.add_rgb << 15 |
	     c0.subb_a << 12 | c0.add_a << 9 | c1.add_rgb << 6 | c1.subb_a << 3 | c1.add_a;
}

inline list &set_combine(list &l, const combiner &c0, const combiner &c1)
{
	uint32_t w1, w2;
	combine_words(c0, c1, w1, w2);
	return l.combine(w1, w2);
}

// Combiners whose result is one source: the primitive colour, the shade
// colour, texel 0.
constexpr combiner cc_prim = { 8, 8, 16, 3, 7, 7, 7, 3 };
constexpr combiner cc_shade = { 8, 8, 16, 4, 7, 7, 7, 4 };
constexpr combiner cc_texel0 = { 8, 8, 16, 1, 7, 7, 7, 1 };

// A triangle's edge block: y in quarter lines (yh top, ym, yl bottom), x and
// the slopes in 16.16 pixels (slopes per scanline).
struct edges
{
	bool lft;
	uint32_t level, tile;
	int32_t yl, ym, yh;
	int32_t xl, dxldy, xh, dxhdy, xm, dxmdy;
};

inline list &triangle(list &l, uint32_t opcode, const edges &e, const std::vector<uint32_t> &attributes = {})
{
	l.words.push_back(opcode << 24 | uint32_t(e.lft) << 23 | e.level << 19 | e.tile << 16 | (uint32_t(e.yl) & 0x3FFF));
	l.words.push_back((uint32_t(e.ym) & 0x3FFF) << 16 | (uint32_t(e.yh) & 0x3FFF));
	for (int32_t v : { e.xl, e.dxldy, e.xh, e.dxhdy, e.xm, e.dxmdy })
		l.words.push_back(uint32_t(v));
	l.words.insert(l.words.end(), attributes.begin(), attributes.end());
	return l;
}

// A shade or texture block from four 16.16 values per row (row 0 the values,
// 1 the x steps, 2 the edge steps, 3 the y steps).
inline std::vector<uint32_t> attribute_block(const int32_t v[4][4])
{
	std::vector<uint32_t> w(16);
	for (int row = 0; row < 4; row++)
	{
		const int base = row < 2 ? row * 2 : 8 + (row - 2) * 2;
		w[base] = (uint32_t(v[row][0]) & 0xFFFF0000u) | uint32_t(v[row][1]) >> 16;
		w[base + 1] = (uint32_t(v[row][2]) & 0xFFFF0000u) | uint32_t(v[row][3]) >> 16;
		w[base + 4] = uint32_t(v[row][0]) << 16 | (uint32_t(v[row][1]) & 0xFFFF);
		w[base + 5] = uint32_t(v[row][2]) << 16 | (uint32_t(v[row][3]) & 0xFFFF);
	}
	return w;
}

// C statements of a cartridge (n64rom.h) that show the 320 x 240 image at
// 100000h through the VI and unmask the VI interrupt; the program sets
// VI_STATUS to the image's depth.
inline const char *vi_320x240()
{
	return "\tVI_ORIGIN = 0x100000;\n\tVI_WIDTH = 320;\n\tVI_H_START = (108 << 16) | 748;\n"
	       "\tVI_V_START = (35 << 16) | 515;\n\tVI_X_SCALE = 0x200;\n\tVI_Y_SCALE = 0x400;\n\tMI_INTR_MASK = 0x80;\n";
}

} // namespace rdpcmd

// A display processor with RDRAM and TMEM of its own.
struct rdp_unit
{
	N64::RDP::Processor *rdp;
	std::vector<uint32_t> ram;
	std::vector<uint8_t> tmem;
	uint32_t *machine_rdram; // the machine's RDRAM, which the command list reads, while this one runs

	// the command list's place in RDRAM
	static constexpr uint32_t LIST_ADDRESS = 0x780000;

	rdp_unit() : ram(N64::RDP::RDRAM_WORDS), tmem(0x1000)
	{
		void *memory = std::calloc(1, sizeof(N64::RDP::Processor));
		if (memory == nullptr)
			throw std::bad_alloc();
		rdp = new (memory) N64::RDP::Processor();
		rdp->m_rdram = ram.data();
		rdp->m_tmem = tmem.data();
		machine_rdram = rdram;
		rdram = ram.data();
	}
	~rdp_unit()
	{
		rdram = machine_rdram;
		rdp->~Processor();
		std::free(rdp);
	}
	rdp_unit(const rdp_unit &) = delete;
	rdp_unit &operator=(const rdp_unit &) = delete;

	N64::RDP::Processor *operator->() { return rdp; }

	// Writes the list into RDRAM and runs it as one DPC_END write.
	void run(const rdpcmd::list &l)
	{
		for (size_t i = 0; i < l.words.size(); i++)
			ram[LIST_ADDRESS / 4 + i] = l.words[i];
		rdp->m_status &= ~1u;
		rdp->m_start = rdp->m_current = LIST_ADDRESS;
		rdp->m_end = LIST_ADDRESS + uint32_t(4 * l.words.size());
		rdp->ExecuteCommandList();
	}

	// Emulated half-word and byte n of RDRAM.
	uint16_t half(uint32_t byte_address) const { return N64::RDP::host_half(ram.data(), (byte_address >> 1) ^ 1); }
	void set_half(uint32_t byte_address, uint16_t v) { N64::RDP::host_half(ram.data(), (byte_address >> 1) ^ 1) = v; }
	uint32_t word(uint32_t byte_address) const { return ram[byte_address >> 2]; }
	// The hidden byte of pixel n of a 16-bit image at address.
	uint8_t hidden(uint32_t address, uint32_t n) const { return rdp->m_hidden_bits[(address >> 1) + (n ^ 3)]; }
	// Pixel n of a 16-bit image at address.
	uint16_t pixel16(uint32_t address, uint32_t n) const
	{ return N64::RDP::host_half(ram.data(), ((address & ~3u) >> 1) + (n ^ 1)); }
	uint32_t pixel32(uint32_t address, uint32_t n) const { return ram[((address & ~3u) >> 2) + n]; }
};
