// smsvdpref.h - the Master System video chip's picture worked out pixel by
// pixel from VRAM, CRAM and the registers, for the tests to compare with
// what the chip drew: Mode 4 (scroll, flips, palettes, priority, sprites)
// and the TMS Graphic 1 and 2 modes with their sprites. Written per pixel
// from the chip's rules, not per tile column as the chip draws.
#pragma once

#include "systest.h"

#include <cstdint>
#include <vector>

struct smsvdp_ref
{
	std::vector<uint8_t> vram = std::vector<uint8_t>(0x4000);
	std::vector<uint8_t> cram = std::vector<uint8_t>(32);
	uint8_t reg[16] = {};
	bool game_gear = false;     // 12-bit CRAM colours, TMS colours + 16

	// An RGB colour of the Master System's 80-entry palette.
	static uint32_t sms_rgb(uint32_t index)
	{
		static const uint32_t tms[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc,
			                              0xd4524d, 0x42ebf5, 0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80,
			                              0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };
		if (index >= 64)
			return tms[index - 64];
		return ((index & 3) * 64) << 16 | (((index >> 2) & 3) * 64) << 8 | ((index >> 4) & 3) * 64;
	}
	static uint32_t gg_rgb(uint32_t c)
	{
		return ((c & 0xf) * 16) << 16 | (((c >> 4) & 0xf) * 16) << 8 | ((c >> 8) & 0xf) * 16;
	}

	// Colour-RAM entry i (0-31) as RGB.
	uint32_t cram_rgb(int i) const
	{
		if (game_gear)
			return gg_rgb(uint32_t(cram[2 * i] | cram[2 * i + 1] << 8) & 0xfff);
		return sms_rgb(cram[i] & 0x3f);
	}
	uint32_t tms_rgb(int c) const { return game_gear ? cram_rgb(16 + c) : sms_rgb(64 + uint32_t(c)); }

	bool mode4() const { return (reg[0] & 4) != 0; }
	uint32_t backdrop() const { return mode4() ? cram_rgb(16 + (reg[7] & 15)) : tms_rgb(reg[7] & 15); }

	// Mode 4, 192 lines: the colour (0-31) and priority of background pixel (x, n).
	int m4_tile_pixel(int x, int n, bool *priority) const
	{
		const int hs = (n < 16 && (reg[0] & 0x40)) ? 0 : reg[8];
		const int col_x = (x - hs) & 0xff;             // picture column after the scroll
		const int column = (x + ((256 - hs) & 7)) / 8;  // tile column on screen, for the V lock
		const int vs = (column >= 24 && (reg[0] & 0x80)) ? 0 : reg[9];
		const int y = (n + vs) % 224;
		const int base = (reg[2] & 0x0e) * 1024;
		const int addr = base + (y / 8) * 64 + (col_x / 8) * 2;
		const int entry = vram[addr] | vram[addr + 1] << 8;
		const int row = (entry & 0x400) ? 7 - (y & 7) : (y & 7);
		const int bit = (entry & 0x200) ? (col_x & 7) : 7 - (col_x & 7);
		int colour = 0;
		for (int plane = 0; plane < 4; plane++)
			colour |= ((vram[(entry & 0x1ff) * 32 + row * 4 + plane] >> bit) & 1) << plane;
		*priority = (entry & 0x1000) != 0;
		return colour + ((entry & 0x800) ? 16 : 0);
	}

	// Mode 4 sprite colour value (1-15) at (x, n), 0 for none: the first
	// eight sprites of the line, the earliest winning.
	int m4_sprite_pixel(int x, int n) const
	{
		const int table = (reg[5] & 0x7e) * 128;
		const int zoom = (reg[1] & 1) ? 2 : 1;
		const int height = ((reg[1] & 2) ? 16 : 8) * zoom;
		int found = 0;
		for (int i = 0; i < 64 && found < 8; i++)
		{
			const int sy = vram[table + i];
			if (sy == 0xd0)
				break;
			const int first = sy < 240 ? sy + 1 : sy - 255;
			if (n < first || n >= first + height)
				continue;
			found++;
			const int sx = vram[table + 128 + 2 * i] - ((reg[0] & 8) ? 8 : 0);
			int pattern = vram[table + 129 + 2 * i] + ((reg[6] & 4) ? 256 : 0);
			if (reg[1] & 2)
				pattern &= ~1;
			const int k = (x - sx) / zoom;
			if (x < sx || k > 7)
				continue;
			const int row = (n - first) / zoom;
			int value = 0;
			for (int plane = 0; plane < 4; plane++)
				value |= ((vram[(pattern * 32 + row * 4 + plane) & 0x3fff] >> (7 - k)) & 1) << plane;
			if (value != 0)
				return value;
		}
		return 0;
	}

	uint32_t m4_rgb(int x, int n) const
	{
		if ((reg[1] & 0x40) == 0 || ((reg[0] & 0x20) && x < 8))
			return backdrop();
		bool priority = false;
		const int colour = m4_tile_pixel(x, n, &priority);
		const int sprite = m4_sprite_pixel(x, n);
		if (sprite != 0 && !(priority && (colour & 15) != 0))
			return cram_rgb(16 + sprite);
		return cram_rgb(colour);
	}

	// TMS sprite colour (1-15) at (x, n), 0 for none: four a line.
	int tms_sprite_pixel(int x, int n) const
	{
		const int size = (reg[1] & 2) ? 16 : 8, mag = (reg[1] & 1) ? 2 : 1;
		const int table = (reg[5] & 0x7f) * 128, patterns = (reg[6] & 7) * 2048;
		int found = 0;
		for (int i = 0; i < 32 && found < 4; i++)
		{
			const int sy = vram[table + 4 * i];
			if (sy == 0xd0)
				break;
			const int first = sy < 240 ? sy + 1 : sy - 255;
			if (n < first || n >= first + size * mag)
				continue;
			found++;
			const uint8_t attr = vram[table + 4 * i + 3];
			const int sx = vram[table + 4 * i + 1] - ((attr & 0x80) ? 32 : 0);
			const int k = (x - sx) / mag;
			if (x < sx || k >= size || (attr & 15) == 0)
				continue;
			const int p = size == 16 ? (vram[table + 4 * i + 2] & 0xfc) : vram[table + 4 * i + 2];
			const int row = (n - first) / mag;
			const uint8_t bits = vram[patterns + p * 8 + row + (k >= 8 ? 16 : 0)];
			if (bits & (0x80 >> (k & 7)))
				return attr & 15;
		}
		return 0;
	}

	uint32_t tms_rgb_at(int x, int n) const
	{
		if ((reg[1] & 0x40) == 0)
			return backdrop();
		const int sprite = tms_sprite_pixel(x, n);
		if (sprite != 0)
			return tms_rgb(sprite);
		const int name = vram[(reg[2] & 0x0f) * 1024 + (n / 8) * 32 + x / 8];
		const bool graphic2 = (reg[0] & 2) != 0;
		uint8_t bits, colours;
		if (graphic2)
		{
			const int e = name + (n / 64) * 256;
			bits = vram[((reg[4] & 4) ? 0x2000 : 0) + (e & ((reg[4] & 3) * 256 + 255)) * 8 + (n & 7)];
			colours = vram[((reg[3] & 0x80) ? 0x2000 : 0) + (e & ((reg[3] & 0x7f) * 8 + 7)) * 8 + (n & 7)];
		}
		else
		{
			bits = vram[((reg[4] * 2048) & 0x3fff) + name * 8 + (n & 7)];
			colours = vram[reg[3] * 64 + name / 8];
		}
		int c = (bits & (0x80 >> (x & 7))) ? colours >> 4 : colours & 15;
		if (graphic2 && c == 0)
			c = reg[7] & 15;
		return tms_rgb(c);
	}

	// The colour of active pixel (x, n) of a 192-line picture.
	uint32_t rgb(int x, int n) const { return mode4() ? m4_rgb(x, n) : tms_rgb_at(x, n); }

	// The Master System screen's visible frame (x 36-303, y 27-250 of 342 x
	// 262): the 256 x 192 picture at (38, 43), the backdrop around it.
	sys_picture sms_frame() const
	{
		return sys_computed_picture(268, 224, [&](int fx, int fy) {
			const int x = fx + 36 - 38, n = fy + 27 - 43;
			if (x < 0 || x > 255 || n < 0 || n > 191)
				return backdrop();
			return rgb(x, n);
		});
	}

	// The Game Gear's 160 x 144 window in its Master System mode (6-bit
	// colours, ref.game_gear false), the 192 lines starting at screen line
	// start: source columns 8-247 of three lines squeezed into 160 columns,
	// and three lines into two rows, each channel oldest / 6 + second / 3 +
	// third / 3 + current / 6 of the four lines, from screen line 33 on.
	sys_picture gg_sms_window(int start) const
	{
		auto source = [&](int c, int x) {   // 12-bit: 2-bit levels moved up two bits
			const int n = c - start;
			const uint32_t v = (n < 0 || n > 191) ? backdrop() : rgb(x, n);
			return ((v >> 16) / 64) << 2 | (((v >> 8) & 0xff) / 64) << 6 | ((v & 0xff) / 64) << 10;
		};
		auto squeezed = [&](int c, int j) {
			const int k = j / 2;
			const uint32_t s0 = source(c, 8 + 3 * k), s1 = source(c, 9 + 3 * k), s2 = source(c, 10 + 3 * k);
			return (j & 1) ? (s2 & 0xff0) | (s1 & 0x00f) : (s1 & 0xf00) | (s0 & 0x0ff);
		};
		std::vector<uint32_t> rows(160 * 144, 0);
		std::vector<bool> made(144, false);
		for (int u = 6; u <= 220; u++)
		{
			if ((u - 8) % 3 == 0)
				continue;
			const int row = ((u - 6) / 3) * 2 - (u % 3 == 0 ? 1 : 0) + 1;
			made[size_t(row)] = true;
			for (int j = 0; j < 160; j++)
			{
				uint32_t pixel = 0;
				for (int shift = 0; shift <= 16; shift += 8)
				{
					auto ch = [&](int back) { return (gg_rgb(squeezed(u + 27 - back, j)) >> shift) & 0xff; };
					pixel |= (ch(3) / 6 + ch(2) / 3 + ch(1) / 3 + ch(0) / 6) << shift;
				}
				rows[size_t(row) * 160 + size_t(j)] = pixel;
			}
		}
		for (int row = 0; row < 144; row++)
			EXPECT_TRUE(made[size_t(row)]) << "no source for row " << row;
		return sys_computed_picture(160, 144, [&](int x, int y) { return rows[size_t(y) * 160 + size_t(x)]; });
	}
};

/* ----- scenes of the tests ----- */

// A seeded run of bytes.
inline uint8_t smsvdp_noise(uint32_t &seed)
{
	seed = seed * 1103515245u + 12345u;
	return uint8_t(seed >> 16);
}

// Mode 4: tiles of every flip, palette and priority over a scrolled map,
// sprites apart and in a column, one above line 0 (name table 3800,
// sprites 3F00, sprite patterns from 2000).
inline smsvdp_ref smsvdp_mode4_scene(uint8_t hscroll, uint8_t vscroll, uint8_t reg0_extra = 0)
{
	smsvdp_ref ref;
	uint32_t seed = 5;
	for (size_t i = 0; i < 0x3800; i++)
		ref.vram[i] = smsvdp_noise(seed);
	for (int i = 0; i < 32 * 28; i++)
	{
		const uint16_t entry = uint16_t((i * 5) % 448 | (smsvdp_noise(seed) & 0x1e) << 8);
		ref.vram[0x3800 + 2 * i] = uint8_t(entry);
		ref.vram[0x3800 + 2 * i + 1] = uint8_t(entry >> 8);
	}
	for (int i = 0; i < 64; i++)
		ref.vram[0x3f00 + i] = 0xe0;
	const uint8_t ys[10] = { 250, 30, 34, 38, 42, 46, 50, 90, 140, 0xd0 };
	for (int i = 0; i < 10; i++)
	{
		ref.vram[0x3f00 + i] = ys[i];
		ref.vram[0x3f80 + 2 * i] = uint8_t(5 + 23 * i);
		ref.vram[0x3f81 + 2 * i] = uint8_t(7 * i + 2);
	}
	for (int i = 0; i < 32; i++)
		ref.cram[size_t(i)] = uint8_t((i * 13 + 1) & 0x3f);
	ref.reg[0] = uint8_t(0x04 | reg0_extra);
	ref.reg[1] = 0x40;
	ref.reg[2] = 0xff;
	ref.reg[5] = 0xff;
	ref.reg[6] = 0xfb;
	ref.reg[7] = 0x03;
	ref.reg[8] = hscroll;
	ref.reg[9] = vscroll;
	ref.reg[10] = 0xff;
	return ref;
}

inline smsvdp_ref smsvdp_tms_scene(bool graphic2)
{
	smsvdp_ref ref;
	uint32_t seed = 3;
	for (size_t i = 0; i < 0x4000; i++)
		ref.vram[i] = smsvdp_noise(seed);
	for (int i = 0; i < 32; i++)
		ref.vram[0x3b00 + 4 * size_t(i)] = 0xd0;
	const uint8_t ys[6] = { 60, 64, 68, 72, 150, 0xd0 };
	for (int i = 0; i < 6; i++)
	{
		ref.vram[0x3b00 + 4 * i] = ys[i];
		ref.vram[0x3b01 + 4 * i] = uint8_t(40 + 33 * i);
		ref.vram[0x3b02 + 4 * i] = uint8_t(4 * i);
		ref.vram[0x3b03 + 4 * i] = uint8_t(i == 2 ? 0x8e : 3 + i);
	}
	ref.reg[0] = graphic2 ? 0x02 : 0x00;
	ref.reg[1] = 0x43;    // 16 x 16, magnified
	ref.reg[2] = 0x0e;
	ref.reg[3] = graphic2 ? 0xff : 0x80;
	ref.reg[4] = graphic2 ? 0x03 : 0x00;
	ref.reg[5] = 0x76;
	ref.reg[6] = 0x03;
	ref.reg[7] = 0x0b;
	ref.reg[10] = 0xff;
	return ref;
}
