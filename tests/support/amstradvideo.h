// amstradvideo.h - programs of ours for the Amstrad PC1512's video, for the
// BIOS stand-ins of pcbios.h (nasm): the 640 x 200 sixteen-colour mode set
// up through the CRTC's write-once registers and its four planes filled.
#pragma once

#include "pcbios.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// CRTC registers 0-9 of 640 x 200 in 8-pixel cells, two scan lines a row:
// 114 cells a line, 128 rows + 6 lines a frame (262 lines at 59.92 Hz).
inline const unsigned *pc1512_planar_crtc()
{
	static const unsigned regs[10] = { 0x71, 0x50, 0x5a, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01 };
	return regs;
}

// The CRTC set twice: first the timing of pc1512_planar_crtc with 40
// columns, 50 rows and 4 lines a row, then half the line and frame timing
// with its own columns, rows and lines. Only registers 1, 6 and 9 take the
// second writes, so the result is the 640 x 200 mode. Then the mode 0x1A
// with colour select 0x0F, and planes 0-3 filled (one write mask each) from
// the xorshift series of seeds 0x1357, 0x2468, 0x3579, 0x468A.
inline std::string pc1512_planar_setup()
{
	const unsigned *good = pc1512_planar_crtc();
	const unsigned first[10] = { good[0], 0x28, good[2], good[3], good[4], good[5], 0x32, good[7], good[8], 0x03 };
	const unsigned second[10] = { 0x38, good[1], 0x2d, 0x05, 0x3f, 0x03, good[6], 0x38, 0x00, good[9] };
	std::string s = "\tmov dx, 0x3d4\n";
	char line[96];
	for (const unsigned *set : { first, second })
		for (unsigned r = 0; r < 10; r++)
		{
			std::snprintf(line, sizeof(line), "\tmov al, %u\n\tout dx, al\n\tinc dx\n\tmov al, 0x%x\n\tout dx, al\n\tdec dx\n",
			              r, set[r]);
			s += line;
		}
	s += R"(
	mov dx, 0x3d8
	mov al, 0x29
	out dx, al
	mov al, 0x1a
	out dx, al
	inc dx
	mov al, 0x0f
	out dx, al
	mov ax, 0xb800
	mov es, ax
	mov bl, 1
	mov bp, pc1512_seeds
.plane:
	mov dx, 0x3dd
	mov al, bl
	out dx, al
	mov ax, [cs:bp]
	xor di, di
	mov cx, 0x4000
.fill:
	mov dx, ax
	shl dx, 1
	shl dx, 1
	shl dx, 1
	shl dx, 1
	shl dx, 1
	shl dx, 1
	shl dx, 1
	xor ax, dx
	mov dx, ax
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	shr dx, 1
	xor ax, dx
	mov dl, 0
	mov dh, al
	xor ax, dx
	stosb
	loop .fill
	add bp, 2
	shl bl, 1
	cmp bl, 0x10
	jne .plane
	xor ax, ax
	mov es, ax
	jmp pc1512_planes_done
pc1512_seeds:
	dw 0x1357, 0x2468, 0x3579, 0x468a
pc1512_planes_done:
)";
	return s;
}

// After the setup: the planes drawn on for ever, a byte of one plane at a
// time through a write mask turning over the four.
inline std::string pc1512_planar_drawing()
{
	return R"(
	mov byte [0x500], 0
	mov ax, 0xb800
	mov es, ax
	xor di, di
	mov bl, 1
	mov dx, 0x3dd
.draw:
	mov al, bl
	out dx, al
	inc byte [es:di]
	inc di
	and di, 0x3fff
	jnz .draw
	shl bl, 1
	cmp bl, 0x10
	jne .draw
	mov bl, 1
	jmp .draw
)";
}

// The PC1512's ROM files with an 8 KB BIOS image at F000:E000: its even and
// odd bytes in "40043.v1" and "40044.v1" (0xFC000-0xFFFFF), the test font
// in "40045.bin" and an empty "wdbios.rom".
inline std::map<std::string, std::vector<uint8_t>> pc1512_rom_files(const std::vector<uint8_t> &bios)
{
	std::vector<uint8_t> even(0x2000, 0xff), odd(0x2000, 0xff);
	for (size_t i = 0; i < bios.size() && i < 0x2000; i++)
		(i & 1 ? odd : even)[0x1000 + i / 2] = bios[i];
	return { { "40043.v1", even }, { "40044.v1", odd }, { "40045.bin", pc_test_font(0x2000) },
		     { "wdbios.rom", std::vector<uint8_t>(0x2000, 0) } };
}
