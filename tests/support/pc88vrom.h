// pc88vrom.h - the stand-in N88-BASIC ROM of the PC-8801 display tests, for
// pasmo, and the test-made character glyphs.
//
// The ROM sets the status block at B000 to running (80 with DE B0 61 behind
// it), then:
//  - stores the port 0x5C reads after writes to 0x5C, 0x5D, 0x5E, 0x5F at
//    B010-B013;
//  - puts 12, 34, 56 at offset 0 and A0, 35, FF at offset 3 of planes 0-2;
//    in ALU mode with control 2 = 0x80 stores the read of C001 (empty
//    planes) at B014 and of C000 at B015; with 0x90 writes 0 to C002 (the
//    latches go back); with control 1 = 0x21 and control 2 = 0x80 writes
//    0x0F to C003; the bytes at offsets 2 and 3 of planes 0-2, read back in
//    independent mode, go to B020-B025;
//  - fills every plane byte with (low address XOR high address XOR key p);
//  - writes 25 text rows of 120 bytes at TEXT (0xF000 in the high-speed RAM
//    or main RAM alike): row r column c holds (3r + c) AND 0xFF; the
//    attribute pairs are (0, 0x30), then (40, 0x04) and (80, 0x04) up to
//    the last, so columns 0-39 are over- and underlined, 40-79 reversed;
//    with colour attributes the first pair is (0, 0x58): red semigraphics;
//  - programs the CRTC (RESET with the rows given, START DISPLAY), channel
//    2's address to TEXT, DMA mode 0x04, port 0x53 = 0, ports 0x30 and 0x31
//    as given; sets the status to 0 and loops, counting at B030.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc88vrom {

const uint16_t kStatus = 0xb000;
const uint16_t kResults = 0xb010;
const uint16_t kText = 0xf000;
const int kRowBytes = 120;

struct options
{
	uint8_t port30 = 0x01;      // 80 columns
	uint8_t port31 = 0x18;      // colour graphics, ROM mode, N88-BASIC
	int     rows = 20;
	bool    colour = false;     // colour attributes: columns 0-39 red semigraphics
};

inline std::string source(const options &o = options())
{
	std::string s = "PORT30 equ " + std::to_string(o.port30) + "\nPORT31 equ " + std::to_string(o.port31) +
	                "\nROWS equ " + std::to_string(o.rows == 25 ? 0x18 : 0x13) +
	                "\nATTRMODE equ " + std::to_string(o.colour ? 0x53 : 0x13) +
	                "\nATTR0 equ " + std::to_string(o.colour ? 0x58 : 0x30) + "\n";
	s += R"(
STATUS equ 0B000h
RSLT equ 0B010h
TEXT equ 0F000h
	org 0
	di
	ld sp, 0BF00h
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	ld a, 80h		; sound interrupt off, high-speed RAM at F000
	out (32h), a
; plane selection reads back
	out (5Ch), a
	in a, (5Ch)
	ld (RSLT+0), a
	out (5Dh), a
	in a, (5Ch)
	ld (RSLT+1), a
	out (5Eh), a
	in a, (5Ch)
	ld (RSLT+2), a
	out (5Fh), a
	in a, (5Ch)
	ld (RSLT+3), a
; plane bytes at offsets 0 and 3
	out (5Ch), a
	ld a, 12h
	ld (0C000h), a
	ld a, 0A0h
	ld (0C003h), a
	out (5Dh), a
	ld a, 34h
	ld (0C000h), a
	ld a, 35h
	ld (0C003h), a
	out (5Eh), a
	ld a, 56h
	ld (0C000h), a
	ld a, 0FFh
	ld (0C003h), a
	out (5Fh), a
; the ALU
	ld a, 0D0h		; ALU access, high-speed RAM at F000 off
	out (32h), a
	ld a, 80h
	out (35h), a
	ld a, (0C001h)
	ld (RSLT+4), a
	ld a, (0C000h)
	ld (RSLT+5), a
	ld a, 90h
	out (35h), a
	xor a
	ld (0C002h), a
	ld a, 21h
	out (34h), a
	ld a, 80h
	out (35h), a
	ld a, 0Fh
	ld (0C003h), a
	xor a
	out (35h), a
	ld a, 90h		; independent access again
	out (32h), a
	ld de, RSLT+10h
	ld c, 5Ch
readback:
	out (c), a
	ld a, (0C002h)
	ld (de), a
	inc de
	ld a, (0C003h)
	ld (de), a
	inc de
	inc c
	ld a, c
	cp 5Fh
	jr nz, readback
; fill the planes
	ld c, 5Ch
	ld b, 00h
plane:
	out (c), a
	ld hl, 0C000h
fill:
	ld a, l
	xor h
	xor b
	ld (hl), a
	inc hl
	ld a, h
	or a
	jr nz, fill
	ld a, b
	add a, 5Ah
	ld b, a
	inc c
	ld a, c
	cp 5Fh
	jr nz, plane
	out (5Fh), a
	ld a, 80h		; high-speed RAM at F000
	out (32h), a
; the text rows
	ld hl, TEXT
	ld d, 0
row:
	ld a, d
	add a, a
	add a, d
	ld e, a
	ld b, 80
chars:
	ld (hl), e
	inc hl
	inc e
	djnz chars
	ld (hl), 0
	inc hl
	ld (hl), ATTR0		; over- and underline, or red semigraphics
	inc hl
	ld (hl), 40
	inc hl
	ld (hl), 4
	inc hl
	ld b, 18
pairs:
	ld (hl), 80
	inc hl
	ld (hl), 4
	inc hl
	djnz pairs
	inc d
	ld a, d
	cp 25
	jr nz, row
; the CRTC and the text fetch
	xor a
	out (51h), a
	ld a, 0CEh
	out (50h), a
	ld a, ROWS
	out (50h), a
	ld a, 13h
	out (50h), a
	ld a, 38h
	out (50h), a
	ld a, ATTRMODE
	out (50h), a
	ld a, 04h
	out (68h), a
	ld a, TEXT & 0FFh
	out (64h), a
	ld a, TEXT >> 8
	out (64h), a
	ld a, 20h
	out (51h), a
	xor a
	out (53h), a
	ld a, PORT30
	out (30h), a
	ld a, PORT31
	out (31h), a
	xor a
	ld (STATUS), a
	ld hl, 0
loop:
	inc hl
	ld (0B030h), hl
	jr loop
)";
	return s;
}

// 256 characters of 8 lines; character 0 is a frame so that the code-0
// quarter shows.
inline std::vector<uint8_t> glyphs()
{
	std::vector<uint8_t> g(0x800);
	for (int n = 0; n < 256; n++)
		for (int l = 0; l < 8; l++)
			g[size_t(n * 8 + l)] = uint8_t(n == 0 ? (l == 0 || l == 7 ? 0xff : 0x81) : (n * 37) ^ (l * 0x1d) ^ 0x40);
	return g;
}

} // namespace pc88vrom
