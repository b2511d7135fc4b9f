// pc_video.h - the pieces of PC video code the cards share: the write
// handlers into the machine's generic video RAM, and (in emu/video/pc_vga.h,
// which the VGA uses) a whole-frame video update for cards that draw a frame
// themselves instead of row by row.
//
//   pc_video_videoram_w       one byte at offset
//   pc_video_videoram16le_w   lane 0 at 2 x offset, lane 1 at 2 x offset + 1,
//                             only the lanes mem_mask selects
//   pc_video_videoram32_w     the little-endian word at 4 x offset, merged
//                             under mem_mask
//
// The 8- and 16-bit handlers do nothing while the machine has no video RAM.
#pragma once

#include "emu/memory.h"
#include "emu/video/pc_vga.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class running_machine;
struct bitmap_t;
struct rectangle;

void pc_video_videoram_w(address_space *space, offs_t offset, uint8_t data);
void pc_video_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void pc_video_videoram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// An 8-bit register handler on a wider little-endian bus: lane k of word
// offset n is the byte register at n x lanes + k; lanes outside mem_mask are
// neither read nor written and read 0; lanes are handled lowest first.
template<typename T, uint8_t (*Read)(address_space *, offs_t)>
T pc_lanes_r(address_space *space, offs_t offset, T mem_mask)
{
	T data = 0;
	for (unsigned lane = 0; lane < sizeof(T); lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			data |= T(T(Read(space, offs_t(offset * sizeof(T) + lane))) << (8 * lane));
	return data;
}

template<typename T, void (*Write)(address_space *, offs_t, uint8_t)>
void pc_lanes_w(address_space *space, offs_t offset, T data, T mem_mask)
{
	for (unsigned lane = 0; lane < sizeof(T); lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			Write(space, offs_t(offset * sizeof(T) + lane), uint8_t(data >> (8 * lane)));
}

// The cells of a row renderer's call that fit the bitmap's row.
inline unsigned pc_video_cells(int bitmap_width, uint8_t x_count, int cell_width)
{
	const unsigned fit = unsigned(bitmap_width / cell_width);
	return x_count < fit ? x_count : fit;
}

// Per pattern byte, the 16-bit pixel lanes of its left and right four
// pixels (bit 7 the leftmost) that are set, in host order.
constexpr std::array<uint64_t, 512> pc_video_make_pixel_masks()
{
	std::array<uint64_t, 512> masks{};
	for (unsigned bits = 0; bits < 256; bits++)
		for (unsigned k = 0; k < 8; k++)
			if (bits & (0x80u >> k))
			{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
				const unsigned shift = 16 * (3 - (k & 3));
#else
				const unsigned shift = 16 * (k & 3);
#endif
				masks[bits * 2 + k / 4] |= uint64_t(0xffff) << shift;
			}
	return masks;
}
inline constexpr std::array<uint64_t, 512> pc_video_pixel_masks = pc_video_make_pixel_masks();

// Eight pixels of a pattern byte: fg where a bit is set, bg where clear.
inline void pc_video_put8(uint16_t *p, uint8_t bits, uint16_t fg, uint16_t bg)
{
	const uint64_t f = fg * 0x0001000100010001ull, b = bg * 0x0001000100010001ull;
	const uint64_t left = b ^ ((f ^ b) & pc_video_pixel_masks[bits * 2u]);
	const uint64_t right = b ^ ((f ^ b) & pc_video_pixel_masks[bits * 2u + 1]);
	std::memcpy(p, &left, sizeof(left));
	std::memcpy(p + 4, &right, sizeof(right));
}

// A card's VSYNC edge: vsync reads 8 while the line is high, and the frame
// count goes up at each rise.
template<typename Frame>
inline void pc_video_vsync_edge(int state, uint8_t &vsync, Frame &frame)
{
	if (state)
	{
		vsync = 8;
		frame++;
	}
	else
		vsync = 0;
}

// Eight pixels of two 2-bit bytes, left pixel in the high bits, through a
// four-entry pen table.
template <typename Pen>
inline void pc_video_2bpp_cell(uint16_t *p, uint8_t b0, uint8_t b1, const Pen *lut)
{
	p[0] = lut[b0 >> 6];
	p[1] = lut[(b0 >> 4) & 3];
	p[2] = lut[(b0 >> 2) & 3];
	p[3] = lut[b0 & 3];
	p[4] = lut[b1 >> 6];
	p[5] = lut[(b1 >> 4) & 3];
	p[6] = lut[(b1 >> 2) & 3];
	p[7] = lut[b1 & 3];
}
