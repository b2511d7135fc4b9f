// pcvga.h - VGA programs of ours for the PC records, for nasm on the BIOS
// stand-ins of pcbios.h: the DAC (colour i = i, 3i, 63 - i), a mode set from
// a table of register values (no video BIOS), then a fill of the memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct vga_mode
{
	uint8_t misc;
	uint8_t seq[4];   // sequencer 1-4
	uint8_t crtc[25];
	uint8_t gc[9];
	uint8_t attr[21];
};

// clang-format off
inline const vga_mode kMode03 = {   // 80 x 25 text, 9 x 16 cells, no cursor, line graphics
	0x67, { 0x00, 0x03, 0x00, 0x02 },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x20, 0x0E, 0x00, 0x00, 0x00, 0x00,
	  0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
	  0x0C, 0x00, 0x0F, 0x08, 0x00 } };
inline const vga_mode kMode12 = {   // 640 x 480, 16 colours
	0xE3, { 0x01, 0x0F, 0x00, 0x06 },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	  0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
	  0x01, 0x00, 0x0F, 0x00, 0x00 } };
inline const vga_mode kMode13 = {   // 320 x 200, 256 colours
	0x63, { 0x01, 0x0F, 0x00, 0x0E },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	  0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
	  0x41, 0x00, 0x0F, 0x00, 0x00 } };
// clang-format on

// The table as set_mode reads it: misc, sequencer 1-4, CRTC, GC, attributes.
inline std::string mode_data(const vga_mode &t)
{
	std::string s = "mode_table:\n";
	auto bytes = [&s](const uint8_t *p, int n) {
		s += "\tdb ";
		for (int i = 0; i < n; i++)
		{
			char b[8];
			std::snprintf(b, sizeof(b), "%s0x%02X", i ? ", " : "", p[i]);
			s += b;
		}
		s += "\n";
	};
	bytes(&t.misc, 1);
	bytes(t.seq, 4);
	bytes(t.crtc, 25);
	bytes(t.gc, 9);
	bytes(t.attr, 21);
	return s;
}

// A program: the DAC (colour i = i, 3i, 63 - i), the mode of the table, then
// the fill; the routines and the table follow.
inline std::string vga_program(const vga_mode &mode, const std::string &fill)
{
	return R"(
	call set_dac
	call set_mode
)" + fill + R"(
	jmp pass
set_dac:
	mov dx, 0x3c8
	xor al, al
	out dx, al
	inc dx
	xor cx, cx
.dac:	mov al, cl
	out dx, al
	add al, cl
	add al, cl
	out dx, al
	mov al, 63
	sub al, cl
	out dx, al
	inc cl
	jnz .dac
	ret
; misc, sequencer 1-4 (held in reset), CRTC 0-24, GC 0-8, attributes 0-20, display on
set_mode:
	push ds
	push cs
	pop ds
	mov si, mode_table
	mov dx, 0x3c4
	mov ax, 0x0100
	out dx, ax
	lodsb
	mov dx, 0x3c2
	out dx, al
	mov bl, 1
.seq:	mov dx, 0x3c4
	mov al, bl
	mov ah, [si]
	inc si
	out dx, ax
	inc bl
	cmp bl, 5
	jb .seq
	mov ax, 0x0300
	out dx, ax
	xor bl, bl
	mov dx, 0x3d4
.crtc:	mov al, bl
	mov ah, [si]
	inc si
	out dx, ax
	inc bl
	cmp bl, 25
	jb .crtc
	xor bl, bl
	mov dx, 0x3ce
.gc:	mov al, bl
	mov ah, [si]
	inc si
	out dx, ax
	inc bl
	cmp bl, 9
	jb .gc
	mov dx, 0x3da
	in al, dx
	xor bl, bl
	mov dx, 0x3c0
.attr:	mov al, bl
	out dx, al
	lodsb
	out dx, al
	inc bl
	cmp bl, 21
	jb .attr
	mov al, 0x20
	out dx, al
	pop ds
	ret
)" + mode_data(mode);
}

// Text: a font of ours into plane 2, then 2,000 cells through odd/even.
inline const char *const kTextFill = R"(
	mov dx, 0x3c4
	mov ax, 0x0402        ; map mask: plane 2
	out dx, ax
	mov ax, 0x0604        ; planar
	out dx, ax
	mov dx, 0x3ce
	mov ax, 0x0005
	out dx, ax
	mov ax, 0x0406        ; A000, text
	out dx, ax
	mov ax, 0xa000
	mov es, ax
	xor di, di
	xor bx, bx
	mov cx, 8192
.font:	mov al, bl
	xor al, bh
	stosb
	add bx, 0x0107
	loop .font
	mov dx, 0x3c4
	mov ax, 0x0302
	out dx, ax
	mov ax, 0x0204        ; odd/even
	out dx, ax
	mov dx, 0x3ce
	mov ax, 0x1005
	out dx, ax
	mov ax, 0x0e06        ; B800
	out dx, ax
	mov ax, 0xb800
	mov es, ax
	xor di, di
	mov ax, 0x1fb0
	mov cx, 2000
.cells:	stosw
	add ax, 0x0305
	loop .cells
	xor ax, ax
	mov es, ax
)";

// 16 colours: each plane through the map mask, a pattern of its own.
inline const char *const kPlanarFill = R"(
	mov ax, 0xa000
	mov es, ax
	mov bx, 1
.plane:	mov dx, 0x3c4
	mov al, 2
	mov ah, bl
	out dx, ax
	xor di, di
	mov ax, bx
	mov cx, 19200
.fill:	stosw
	add ax, 0x1357
	xor al, ah
	loop .fill
	shl bl, 1
	cmp bl, 16
	jb .plane
	xor ax, ax
	mov es, ax
)";

// 256 colours: 64,000 bytes through chain-4.
inline const char *const kChainFill = R"(
	mov ax, 0xa000
	mov es, ax
	xor di, di
	xor ax, ax
	mov cx, 32000
.fill:	stosw
	add ax, 0x0b05
	loop .fill
	xor ax, ax
	mov es, ax
)";

// Mode 13h redrawn at every frame: after each retrace the whole 64,000
// bytes in the next colour.
inline const char *const kEveryFrameFill = R"(
	mov ax, 0xa000
	mov es, ax
	xor bx, bx
.frame:	mov dx, 0x3da
.wait:	in al, dx
	test al, 8
	jz .wait
	xor di, di
	mov al, bl
	mov ah, bl
	mov cx, 32000
	rep stosw
	inc bl
	jmp .frame
)";
