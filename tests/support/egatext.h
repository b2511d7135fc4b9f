// egatext.h - a text screen of ours for the EGA card, programmed through
// its registers with no video BIOS (nasm, 16-bit code run with DS = 0), the
// card's 64 colours and the picture the program should give.
#pragma once

#include "systest.h"

#include <cstdint>

// 80 x 25 text of 8 x 8 cells on 912 x 262 dots: the colour ports at
// 14.318 MHz, 8 dots a column, map A at +0x14000 and map B at +0x12000
// (sequencer 3 = 0x05 with memory-mode bit 1), the fonts loaded through the
// A0000 window (map 1), the text stored through B8000 (map 3), palette
// entry i = (5i + 3) & 0x3F. Cell n holds character n & 0xFF with attribute
// (n >> 1) & 0xFF; line r of glyph c is c + 37r in map A and ~c, with
// 0x5C on odd lines, in map B.
inline const char *const EGA_TEXT_PROGRAM = R"(
	mov dx, 0x3c2
	mov al, 0x01
	out dx, al
	mov dx, 0x3c4
	mov ax, 0x0101
	out dx, ax
	mov ax, 0x0503
	out dx, ax
	mov ax, 0x0304
	out dx, ax
	mov dx, 0x3ce
	mov ax, 0x0406
	out dx, ax
	mov ax, 0xa000
	mov es, ax
	xor bx, bx
font:
	mov di, bx
	shl di, 1
	shl di, 1
	shl di, 1
	shl di, 1
	shl di, 1
	mov al, bl
	mov ah, bl
	not ah
	mov cx, 8
glyph:
	mov [es:di+0x4000], al
	mov [es:di+0x2000], ah
	add al, 37
	xor ah, 0x5c
	inc di
	loop glyph
	inc bx
	cmp bx, 256
	jb font
	mov ax, 0x0c06
	out dx, ax
	mov ax, 0xb800
	mov es, ax
	xor di, di
	xor bx, bx
text:
	mov cx, bx
	shr cx, 1
	mov al, bl
	mov ah, cl
	stosw
	inc bx
	cmp bx, 2000
	jb text
	mov dx, 0x3da
	in al, dx
	mov dx, 0x3c0
	xor bl, bl
palette:
	mov al, bl
	out dx, al
	mov ah, bl
	shl al, 1
	shl al, 1
	add al, ah
	add al, 3
	and al, 0x3f
	out dx, al
	inc bl
	cmp bl, 16
	jb palette
	mov al, 0x10
	out dx, al
	mov al, 0x00
	out dx, al
	mov dx, 0x3d4
	mov si, crtc
	xor bl, bl
crtc_regs:
	mov al, bl
	out dx, al
	inc dx
	cs lodsb
	out dx, al
	dec dx
	inc bl
	cmp bl, 25
	jb crtc_regs
	jmp done
crtc:
	db 109, 79, 80, 0x14, 90, 0x1f, 0x05, 0x01, 0x00, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00
	db 0xe0, 0x02, 199, 40, 0x1f, 0xd0, 0x70, 0xa3, 0xff
done:
)";

inline uint32_t ega_rgb(int i)
{
	const uint32_t r = ((i & 0x04) ? 0xaa : 0) + ((i & 0x20) ? 0x55 : 0);
	const uint32_t g = ((i & 0x02) ? 0xaa : 0) + ((i & 0x10) ? 0x55 : 0);
	const uint32_t b = ((i & 0x01) ? 0xaa : 0) + ((i & 0x08) ? 0x55 : 0);
	return (r << 16) | (g << 8) | b;
}

// The picture the text program should give.
inline sys_picture ega_text_picture()
{
	return sys_computed_picture(640, 200, [](int x, int y) {
		const int cell = (y / 8) * 80 + x / 8, r = y % 8;
		const uint8_t c = uint8_t(cell), attr = uint8_t(cell >> 1);
		const uint8_t glyph = (attr & 0x08) ? uint8_t(c + 37 * r) : uint8_t(~c ^ ((r & 1) ? 0x5c : 0));
		const int index = (glyph & (0x80 >> (x % 8))) ? (attr & 0x0f) : (attr >> 4);
		return ega_rgb((index * 5 + 3) & 0x3f);
	});
}
