// pp01rom.h - the stand-in ROM of the PP-01 tests and the benchmark, in
// Z80 mnemonics of the 8080 subset for pasmo: 4 KB run from window 0 at
// reset, split into the set's files "ep13.rom" to "ep16.rom" (the ROM page
// every window shows after a reset).
//
// It maps windows 1-15 to RAM pages 1-15 (ports E1-EF), sets the stack at
// D000 and the status block at 8000 to running (80 DE B0 61), fills the
// planes with write mode 0 through their own windows (red 6000-7FFF with
// L, green A000-BFFF with H, blue E000-FFFF with L XOR H of the address),
// programs the 8255 (port A and C out, B in) and writes the scroll kScroll to port A,
// sets the status to passed (00) and counts its idle turns at 8010.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pp01rom {

const uint16_t kStatus = 0x8000;
const uint16_t kTurns = 0x8010;
const uint8_t kScroll = 0x10;

// The byte the ROM leaves at offset a (0-1FFF) of each plane: of its CPU
// address in the plane's window, the low byte (red), the high byte (green)
// and the two XORed (blue).
inline uint8_t red_byte(uint32_t a) { return uint8_t(a); }
inline uint8_t green_byte(uint32_t a) { return uint8_t(0xa0 + (a >> 8)); }
inline uint8_t blue_byte(uint32_t a) { return uint8_t(a ^ (0xe0 + (a >> 8))); }

inline std::string source()
{
	std::string s = "SCROLL equ " + std::to_string(kScroll) + "\n";
	s += R"(
STATUS equ 8000h
TURNS equ 8010h
	org 0
	di
)";
	// window w to RAM page w
	static const char hex[] = "0123456789ABCDEF";
	for (int w = 1; w < 16; w++)
		s += std::string("\tld a, 0E") + hex[w] + "h\n\tout (0E" + hex[w] + "h), a\n";
	s += R"(
	ld sp, 0D000h
)" + std::string(mbeerom::status_running) + R"(	xor a
	out (0CCh), a
	ld hl, 6000h
red:
	ld (hl), l
	inc hl
	ld a, h
	cp 80h
	jp nz, red
	ld hl, 0A000h
green:
	ld (hl), h
	inc hl
	ld a, h
	cp 0C0h
	jp nz, green
	ld hl, 0E000h
blue:
	ld a, l
	xor h
	ld (hl), a
	inc hl
	ld a, h
	or a
	jp nz, blue
	ld a, 82h
	out (0C3h), a
	ld a, SCROLL
	out (0C0h), a
	ld hl, 0
	ld (TURNS), hl
	xor a
	ld (STATUS), a
idle:
	ld hl, (TURNS)
	inc hl
	ld (TURNS), hl
	jp idle
)";
	return s;
}

// The set's files from the 4 KB ROM: ep13-ep16 its four 1 KB quarters,
// ep01-ep12 erased (FF); empty when the ROM is empty.
inline std::map<std::string, std::vector<uint8_t>> rom_set(std::vector<uint8_t> rom)
{
	if (rom.empty() || rom.size() > 0x1000)
		return {};
	rom.resize(0x1000, 0xff);
	std::map<std::string, std::vector<uint8_t>> set;
	for (int i = 1; i <= 16; i++)
	{
		const std::string name = std::string("ep") + (i < 10 ? "0" : "") + std::to_string(i) + ".rom";
		set[name] = i < 13 ? std::vector<uint8_t>(0x400, 0xff)
		                   : std::vector<uint8_t>(rom.begin() + (i - 13) * 0x400, rom.begin() + (i - 12) * 0x400);
	}
	return set;
}

} // namespace pp01rom
