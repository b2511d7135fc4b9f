// snesc4.h - a busy C4 cartridge of ours (cart type F3) for bench_snes and
// its test: every frame, after V-blank starts, the C4 clears its picture and
// draws a turning wireframe cube (command 01), then scales and rotates a
// 64x64 bitmap (sub-command 03), both at the frame's angle.
#pragma once

#include "snescart.h"

#include <cstdio>
#include <string>

namespace snesc4 {

inline std::string cube_source()
{
	static const int corners[8][3] = { { -40, -40, -40 }, { 40, -40, -40 }, { 40, 40, -40 }, { -40, 40, -40 },
		                               { -40, -40, 40 },  { 40, -40, 40 },  { 40, 40, 40 },  { -40, 40, 40 } };
	static const int edges[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
		                              { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
	std::string s = "cube_lines:\n";
	char line[96];
	for (int e = 0; e < 12; e++)
	{
		std::snprintf(line, sizeof(line), "\t.byte >corner%d, <corner%d, >corner%d, <corner%d, %d\n", edges[e][0],
		              edges[e][0], edges[e][1], edges[e][1], 1 + e % 3);
		s += line;
	}
	for (int c = 0; c < 8; c++)
	{
		std::snprintf(line, sizeof(line), "corner%d:\n\t.dbyt $%04x, $%04x, $%04x\n", c, unsigned(corners[c][0]) & 0xffff,
		              unsigned(corners[c][1]) & 0xffff, unsigned(corners[c][2]) & 0xffff);
		s += line;
	}
	return s;
}

// The whole program (snescart::program's frame around it); 7E0020 counts
// the frames.
inline std::string busy_program()
{
	const std::string body = R"(
	stz $20
frame:
:	lda $4212
	bmi :-
:	lda $4212
	bpl :-
	inc $20
	lda #12
	sta $6295
	lda #<cube_lines
	sta $7f80
	lda #>cube_lines
	sta $7f81
	stz $7f82
	lda $20
	sta $7f86
	sta $7f87
	stz $7f88
	lda #96
	sta $7f90
	lda #$01
	sta $7f4f        ; clear and draw the cube
	lda #64
	sta $7f89
	sta $7f8c
	lda $20
	sta $7f80
	stz $7f81
	stz $7f8f
	lda #$10
	sta $7f90        ; X scale 1.0
	stz $7f92
	sta $7f93        ; Y scale 1.0
	lda #32
	sta $7f83
	stz $7f84
	sta $7f86
	stz $7f87        ; about the centre
	lda #$03
	sta $7f4d
	stz $7f4f        ; scale and rotate
	jmp frame
)";
	return snescart::program(body, "nmi:\nirq:\n\trti\n" + cube_source());
}

inline snescart::spec cart()
{
	snescart::spec s;
	s.type = 0xf3;
	return s;
}

} // namespace snesc4
