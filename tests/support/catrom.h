// catrom.h - a Canon Cat firmware stand-in of ours, assembled with GNU as
// (m68k) at 0 and split into the four interleaved ROM files. It reads the
// keyboard register in its modes and the DUART's input port four times,
// waits for twelve level-1 keyboard interrupts, counts its boots in the battery
// RAM, fills the screen with a pattern and turns the video on (unless told
// not to), then reports through its status byte.
#pragma once

#include "systest.h"

#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 460000): 0x80 with DE B0 61 behind it
// while running, 0 when done.
const uint32_t kCatStatus = 0x460000;
const uint32_t kCatDipswitches = 0x460010;   // word: io_mode 0x0900
const uint32_t kCatTwoLines = 0x460012;      // word: keyboard_line 3
const uint32_t kCatLine3 = 0x460014;         // word: keyboard_line 8 (LINE3)
const uint32_t kCatOtherMode = 0x460016;     // word: io_mode 0x0100
const uint32_t kCatDuartInput = 0x460020;    // 4 bytes: the input port read four times
const uint32_t kCatInterrupts = 0x460030;    // long: keyboard interrupts taken
const uint32_t kCatBoots = 0x043ffe;         // word in the battery RAM: boots so far
const uint32_t kCatSramSignature = 0x040000; // long in the battery RAM: 0xCA7CA7

// The pattern word of row y and column w of the screen.
inline uint16_t cat_pattern(int y, int w) { return (y & 8) ? 0xff00 : uint16_t(0x8001 | (w << 4)); }

inline std::string cat_rom_source(bool video_on)
{
	return std::string(R"(
	.org 0
	.long 0x0047fff0
	.long start
	.org 0x64
	.long level1
	.org 0x400
level1:
	addq.l #1,0x460030
	rte
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,0x460000
	clr.l 0x460030
	move.w #0x0900,0x80000e
	move.w 0x80000a,0x460010
	move.w #0x0a00,0x80000e
	move.w #0x0300,0x800002
	move.w 0x80000a,0x460012
	move.w #0x0800,0x800002
	move.w 0x80000a,0x460014
	move.w #0x0100,0x80000e
	move.w 0x80000a,0x460016
	lea 0x460020,%a0
	move.b 0x81001b,(%a0)+
	move.b 0x81001b,(%a0)+
	move.b 0x81001b,(%a0)+
	move.b 0x81001b,(%a0)+
	move.l #0xca7ca7,0x040000
	addq.w #1,0x043ffe
	lea 0x400000,%a0
	clr.w %d1                  | row
row:
	clr.w %d2                  | word of the row
word:
	move.w #0xff00,%d0
	btst #3,%d1
	bne.s put
	move.w %d2,%d0
	lsl.w #4,%d0
	or.w #0x8001,%d0
put:
	move.w %d0,(%a0)+
	addq.w #1,%d2
	cmp.w #42,%d2
	bne.s word
	addq.w #1,%d1
	cmp.w #344,%d1
	bne.s row
)") + (video_on ? "\tmove.w #0x0008,0x840000\n" : "\tmove.w #0x0000,0x840000\n") + R"(
	move.w #0x2000,%sr
wait:
	cmp.l #12,0x460030
	blt.s wait
	clr.b 0x460000
idle:
	bra.s idle
)";
}

// The four ROM files: the even and odd bytes of each 128 KB half.
inline std::map<std::string, std::vector<uint8_t>> cat_rom_files(bool video_on = true)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, cat_rom_source(video_on), 0);
	if (rom.empty())
		return {};
	rom.resize(0x40000, 0xff);
	const char *const names[4] = { "r240h0.bin", "r240l0.bin", "r240h1.bin", "r240l1.bin" };
	std::map<std::string, std::vector<uint8_t>> files;
	for (int f = 0; f < 4; f++)
	{
		std::vector<uint8_t> &bytes = files[names[f]];
		const uint32_t base = (f / 2) * 0x20000 + (f & 1);
		for (uint32_t n = 0; n < 0x10000; n++)
			bytes.push_back(rom[base + 2 * n]);
	}
	return files;
}
