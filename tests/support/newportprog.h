// newportprog.h - a program of ours that draws through the Newport's REX3
// (big-endian MIPS source; $8 holds the REX3 at 0xBF0F0000 afterwards):
// CMAP0 entries over the display control bus, a block fill, a copy of part
// of it one right and one up, four host pixels and two pattern lines; and
// the picture it leaves in the visible 1280 x 1024, as the RGB15 screen
// shows it (ARGB).
#pragma once

#include <cstdint>

// An 0xRRGGBB colour as the RGB15 screen shows it.
inline uint32_t newport_rgb15_argb(uint32_t rgb)
{
	const uint32_t r = (rgb >> 19) & 0x1F, g = (rgb >> 11) & 0x1F, b = (rgb >> 3) & 0x1F;
	return 0xFF000000u | r << 19 | g << 11 | b << 3;
}

const char *const newport_drawing_source = R"(
	.set noreorder
	.set noat
	# a REX3 register write, then CMAP0 entry index = rgb through the DCB
	.macro rex3 offset, value
	li    $9, \value
	sw    $9, \offset($8)
	.endm
	.macro cmap index, rgb
	rex3  0x238, 0x0080         # slave 1, select 0: palette index
	rex3  0x240, \index
	rex3  0x238, 0x00a0         # slave 1, select 2: the entry
	rex3  0x240, \rgb << 8
	.endm
	lui   $8, 0xbf0f            # the REX3
	cmap  1, 0xff8040
	cmap  2, 0x20c0f8
	cmap  3, 0x0808ff
	# block fill (100, 50)-(199, 99) in colour 1
	rex3  0x004, 0x0326
	rex3  0x224, 1
	rex3  0x150, (100 << 16) | 50
	rex3  0x954, (199 << 16) | 99
	# its top-left 2x2 one right and one up
	rex3  0x004, 0x0327
	rex3  0x154, (101 << 16) | 51
	rex3  0x914, 0x0001ffff
	# four host pixels of colour 2 from (10, 5), two a row
	rex3  0x004, 0x0006
	rex3  0x150, (10 << 16) | 5
	rex3  0x154, (11 << 16) | 6
	lui   $9, 0x0200
	li    $12, 4
1:	addiu $12, $12, -1
	bnez  $12, 1b
	sw    $9, 0xa30($8)
	# a pattern line from 0 to 100 on row 300, then the next row
	rex3  0x004, 0x8106
	rex3  0x224, 3
	rex3  0x150, 300
	rex3  0x154, (100 << 16) | 300
	rex3  0x814, 0x80000001
	rex3  0x814, 0xf0000000
)";

// The pixel the program leaves at (x, y); 0 where it draws nothing.
inline uint32_t newport_drawing_pixel(int x, int y)
{
	const bool block = x >= 100 && x <= 199 && y >= 50 && y <= 99;
	const bool moved = (x == 101 || x == 102) && y == 49;
	if (block || moved)
		return newport_rgb15_argb(0xFF8040);
	if ((x == 10 || x == 11) && (y == 5 || y == 6))
		return newport_rgb15_argb(0x20C0F8);
	if ((y == 300 && (x == 0 || x == 31)) || (y == 301 && x <= 3))
		return newport_rgb15_argb(0x0808FF);
	return 0;
}
