// x68krom.h - an X68000 IPL of ours, assembled with GNU as (m68k) at
// 0xFE0000: its last 64 KB open with the reset stack pointer and program
// counter, which the machine copies to RAM 0-7. The IPL fills the vector
// table in RAM (every vector to a trap that reports failure, the bus error to
// a handler that keeps the frame), runs the program body it is built with and
// reports through its status byte. Beside it a 0xC0000-byte "cgrom.dat" of
// our own font.
#pragma once

#include "assembler.h"

#include <cstdio>

#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 2000): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception (the PC it
// stacked in the long word at kX68kTrapPc).
const uint32_t kX68kStatus = 0x2000;
const uint32_t kX68kTrapPc = 0x2004;
// The bus-error handler's record: the count, the address and the PC of the
// last frame.
const uint32_t kX68kBusErrors = 0x2010;
const uint32_t kX68kBusAddress = 0x2014;
const uint32_t kX68kBusPc = 0x2018;
// Free for the body's results.
const uint32_t kX68kResult = 0x2100;
const uint32_t kX68kStack = 0x10000;

// The glyph row r (0-15) of character c in the 8 x 16 font: a frame with the
// code's bits inside.
inline uint8_t x68k_font_row(int c, int r)
{
	if (r == 0 || r == 15)
		return 0;
	if (r == 1 || r == 14)
		return 0x7e;
	return uint8_t(0x42 | ((r & 1 ? c : c >> 4) & 0x0f) << 2);
}

inline std::vector<uint8_t> x68k_cgrom()
{
	std::vector<uint8_t> font(0xc0000);
	for (size_t i = 0; i < font.size(); i++)
		font[i] = x68k_font_row(int((i >> 4) & 0xff), int(i & 15));
	return font;
}

// The IPL around a body of 68000 code. The body may use the symbols
// RESULT, STATUS and the bus-error record; it runs in supervisor mode with
// interrupts masked, a6 holding the address the bus-error handler resumes at
// (the body sets it before an access that faults: lea 1f,%a6).
inline std::string x68k_ipl_source(const std::string &body, const std::string &handlers = "")
{
	return R"(
	.equ STATUS, 0x2000
	.equ TRAPPC, 0x2004
	.equ BUSERRS, 0x2010
	.equ BUSADDR, 0x2014
	.equ BUSPC, 0x2018
	.equ RESULT, 0x2100
	.org 0x10000
	.long 0x00010000
	.long start
	.org 0x10100
trap:
	move.l 2(%sp),TRAPPC
	move.b #0x7f,STATUS
1:	bra.s 1b
buserr:
	addq.l #1,BUSERRS
	move.l 2(%sp),BUSADDR
	move.l 10(%sp),BUSPC
	lea 14(%sp),%sp
	jmp (%a6)
)" + handlers + R"(
start:
	move.w #0x2700,%sr
	lea 0x10000,%sp
	move.l #0x80deb061,STATUS
	clr.l BUSERRS
	lea 8,%a0
	move.w #253,%d0
1:	move.l #trap,(%a0)+
	dbra %d0,1b
	move.l #buserr,8
	lea done,%a6
)" + body + R"(
done:
	clr.b STATUS
1:	bra.s 1b
)";
}

// The IPL image, 0x20000 bytes for 0xFE0000; no bytes (and the assembler's
// message on stderr) when it fails.
inline std::vector<uint8_t> x68k_ipl(const std::string &body, const std::string &handlers = "")
{
	const asm_outcome out = asm_assemble(ASM_M68000, x68k_ipl_source(body, handlers), 0xfe0000);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "x68krom.h: %s\n", out.message.c_str());
		return {};
	}
	std::vector<uint8_t> image = out.program.bytes;
	image.resize(0x20000, 0xff);
	return image;
}

// The ROM files: our IPL under the BIOS's file name and our font.
inline std::map<std::string, std::vector<uint8_t>> x68k_rom_files(const std::string &body,
                                                                 const std::string &handlers = "",
                                                                 const char *ipl_file = "iplrom.dat")
{
	return { { ipl_file, x68k_ipl(body, handlers) }, { "cgrom.dat", x68k_cgrom() } };
}
