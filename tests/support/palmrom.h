// palmrom.h - a Palm ROM of ours, assembled with GNU as (m68k): it runs
// timer 1 at 100 Hz (level 6) and the real-time clock's 1 Hz interrupt
// (level 4), plays a square of about 1 kHz on the PWM, draws a pattern into
// the LCD frame at RAM 0x10000 and turns the controller on, then reads the
// pen through the SPI master, port C and port D in a loop. It reports
// through its status byte once it has taken 50 timer and 1 clock interrupts.
#pragma once

#include "assembler.h"

#include <cstdio>

#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 1000): 0x80 with DE B0 61 behind it
// while running, 0 when done.
const uint32_t kPalmStatus = 0x1000;
const uint32_t kPalmTicks = 0x1004;      // long: timer 1 interrupts
const uint32_t kPalmSeconds = 0x1008;    // long: clock interrupts
const uint32_t kPalmPenX = 0x100c;       // word: SPIMDATA with port F 6
const uint32_t kPalmPenY = 0x100e;       // word: SPIMDATA with port F 9
const uint32_t kPalmPortC = 0x1010;      // byte
const uint32_t kPalmPortD = 0x1011;      // byte
const uint32_t kPalmFrame = 0x10000;     // the LCD frame (LSSA)
const uint32_t kPalmTraps = 0x300;       // from the code's start: TRAP #15 0xA0A0, TRAP #15 0xA500

// The pattern word of line y, word j of the LCD frame.
inline uint16_t palm_pattern(int y, int j) { return uint16_t((y << 8) | (((j * 17) ^ y) & 0xff)); }

// The program, assembled for its first byte at 0xC00000 (the files loaded
// at the region's start) or 0xC08000 (those loaded behind the first 32 KB).
inline std::string palm_rom_source()
{
	return R"(
	.org 0
	.long 0x00008000
	.long start
	.org 0x300                   | for the debugger: two system-trap calls
	.word 0x4e4f, 0xa0a0, 0x4e4f, 0xa500
	.org 0x400
timer1:
	move.w 0xfff60a,%d7          | TSTAT1 read, then its clearing write
	move.w %d7,0xfff60a
	addq.l #1,0x1004
	rte
clock:
	move.w #0x0010,0xfffb0e      | RTCISR: the 1 Hz bit
	addq.l #1,0x1008
	rte
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,0x1000
	clr.l 0x1004
	clr.l 0x1008
	move.l #timer1,0x118         | IVR 0x40: level 6 at vector 0x46
	move.l #clock,0x110          | level 4 at vector 0x44
	move.b #0x40,0xfff300
	move.l #0x00bfffef,0xfff304  | IMR: timer 1 and the clock unmasked
	move.w #0,0xfff602           | timer 1: 1,036,288 Hz / 10,363 = 100 Hz
	move.w #10363,0xfff604
	move.w #0x0015,0xfff600
	move.l #0x0c1e0000,0xfffb00  | 12:30:00, the 1 Hz interrupt, clock on
	move.w #0x0010,0xfffb10
	move.w #0x0080,0xfffb0c
	move.w #4145,0xfff502        | PWM: 4,145,152 Hz / 4,145
	move.w #2072,0xfff504
	move.w #0x0010,0xfff500
	lea 0x10000,%a0              | the frame
	clr.w %d1
line:
	clr.w %d2
word:
	move.w %d1,%d0
	lsl.w #8,%d0
	move.w %d2,%d3
	mulu.w #17,%d3
	eor.b %d1,%d3
	move.b %d3,%d0
	move.w %d0,(%a0)+
	addq.w #1,%d2
	cmp.w #10,%d2
	bne.s word
	addq.w #1,%d1
	cmp.w #160,%d1
	bne.s line
	move.l #0x00010000,0xfffa00  | LSSA
	move.b #0x80,0xfffa27        | LCKCON: on
	move.w #0x2000,%sr
loop:
	move.b #0x06,0xfff429        | port F: the X axis
	move.w #0x0300,0xfff802      | SPIMCONT: exchange
	move.w 0xfff800,0x100c
	move.b #0x09,0xfff429
	move.w #0x0300,0xfff802
	move.w 0xfff800,0x100e
	move.b 0xfff411,0x1010
	move.b 0xfff419,0x1011
	cmp.l #50,0x1004
	blt.s loop
	tst.l 0x1008
	beq.s loop
	clr.b 0x1000
	bra.s loop
)";
}

// The ROM file of that name, sized as the ROM set asks (the caller's
// zeros beyond): its code placed where the layout maps the file.
// No bytes (and the assembler's message on stderr) when it fails.
inline std::vector<uint8_t> palm_rom_image(bool loaded_behind_32k)
{
	const asm_outcome out = asm_assemble(ASM_M68000, palm_rom_source(), loaded_behind_32k ? 0xc08000 : 0xc00000);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "palmrom.h: %s\n", out.message.c_str());
		return {};
	}
	return out.program.bytes;
}

// Our ROM under the Palm III's "3.0e" file (loaded at 0x8000, its first
// 16 KB again at 0) or the Pilot's "1.0e" (loaded at 0).
inline std::map<std::string, std::vector<uint8_t>> palm_rom_files(const std::string &system = "palmiii")
{
	if (system == "pilot1k")
		return { { "palmos10-en.rom", palm_rom_image(false) } };
	return { { "palmos30-en.rom", palm_rom_image(true) } };
}
