// viicart.h - cartridges of ours for the Vii and its siblings, for the
// tests and the bench: u'nSP code that writes a table of words (video
// registers, palette, maps, sprites) from reset, and 4-bit tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace viicart {

struct code_line
{
	uint32_t              at;   // word address
	std::vector<uint16_t> w;
	const char *          text;
};

// From reset: the table at word 5000h, pairs of (word address, value) up
// to an address of FFFFh, is written out word by word; then a jump to
// itself.
// clang-format off
inline const std::vector<code_line> writer = {
	{ 0x4000, { 0x9108, 0x27ff }, "load sp, sp, 27ff" },
	{ 0x4002, { 0x970b, 0x5000 }, "load r3, r3, 5000" },
	{ 0x4004, { 0x92d3 },         "load r1, [r3++]" },     // loop
	{ 0x4005, { 0x4309, 0xffff }, "cmp r1, ffff" },
	{ 0x4007, { 0x5e03 },         "je 8016" },             // word 400Bh
	{ 0x4008, { 0x94d3 },         "load r2, [r3++]" },
	{ 0x4009, { 0xd4c1 },         "store r2, [r1]" },
	{ 0x400a, { 0xee47 },         "jmp 8008" },            // word 4004h
	{ 0x400b, { 0xee41 },         "jmp 8016" },
};
// clang-format on

struct vii_cart
{
	std::vector<uint16_t> words;   // by cartridge word address
	std::vector<std::pair<uint16_t, uint16_t>> table;

	explicit vii_cart(size_t size_words = 0x10000) : words(size_words, 0)
	{
		for (const code_line &l : writer)
			put(l.at, l.w);
		words[0xfff7] = 0x4000;   // the reset vector
	}
	void put(uint32_t at, const std::vector<uint16_t> &w)
	{
		for (size_t i = 0; i < w.size(); i++)
			words.at(at + i) = w[i];
	}
	void write(uint16_t address, uint16_t value) { table.push_back({ address, value }); }
	// little-endian words
	std::string file() const
	{
		std::vector<uint16_t> all = words;
		uint32_t at = 0x5000;
		for (const auto &p : table)
		{
			all.at(at++) = p.first;
			all.at(at++) = p.second;
		}
		all.at(at) = 0xffff;
		std::string bytes(all.size() * 2, '\0');
		for (size_t i = 0; i < all.size(); i++)
		{
			bytes[2 * i] = char(all[i]);
			bytes[2 * i + 1] = char(all[i] >> 8);
		}
		return bytes;
	}
};

// 4 bits per pixel: each word holds four pixels from its top bit once its
// bytes are swapped.
inline std::vector<uint16_t> tile4(int w, int h, const std::function<int(int x, int y)> &pen)
{
	std::vector<uint16_t> out;
	uint32_t acc = 0;
	int n = 0;
	for (int y = 0; y < h; y++)
		for (int x = 0; x < w; x++)
		{
			acc = (acc << 4) | uint32_t(pen(x, y) & 15);
			if (++n == 4)
			{
				out.push_back(uint16_t((acc >> 8) | ((acc & 0xff) << 8)));
				acc = 0;
				n = 0;
			}
		}
	return out;
}

// The bench's cartridge: two pages of 32 x 64 8 x 8 tiles, every tile
// set (maps in the cartridge at words A000h and A800h), page 2 over page 1
// with pen 0 clear, and 256 sprites of 16 x 16 moved in by one video DMA.
inline vii_cart bench_cart()
{
	vii_cart c;
	const uint16_t palette[4] = { 0x8000, 0x7c00, 0x03e0, 0x001f };
	for (int i = 0; i < 4; i++)
		c.write(uint16_t(0x2b00 + i), palette[i]);
	c.put(0x8000 + 16, tile4(8, 8, [](int x, int y) { return (x + y) % 3 + 1; }));
	c.put(0x8000 + 32, tile4(8, 8, [](int x, int y) { return (x ^ y) & 1 ? 0 : 2; }));
	c.put(0x9000 + 64, tile4(16, 16, [](int x, int y) { return x == 0 || y == 0 ? 0 : 3; }));
	for (uint32_t i = 0; i < 0x800; i++)
	{
		c.words.at(0xa000 + i) = 1;
		c.words.at(0xa800 + i) = 2;
	}
	for (uint32_t n = 0; n < 256; n++)
		c.put(0xb000 + 4 * n, { 1, uint16_t((n * 37) % 320 - 160), uint16_t((n * 53) % 240 - 120), 0x2051 });
	const uint16_t pages[12] = { 0, 0, 0x0001, 0x0a, 0xa000, 0x1000, 0, 0, 0x1001, 0x0a, 0xa800, 0x1800 };
	for (int i = 0; i < 12; i++)
		c.write(uint16_t(0x2810 + i), pages[i]);
	c.write(0x2820, 0x8000 / 64);
	c.write(0x2821, 0x8000 / 64);
	c.write(0x2822, 0x9000 / 64);
	c.write(0x2842, 1);
	c.write(0x2870, 0xb000);
	c.write(0x2871, 0);
	c.write(0x2872, 0x400);
	return c;
}

} // namespace viicart
