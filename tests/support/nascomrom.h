// nascomrom.h - stand-in monitor ROMs of ours for the Nascom 1 and 2 and the
// Primo family (assembled with pasmo at test time), with a test-made Nascom
// character generator, shared by their tests and bench/z80homes_nascom.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nascomrom {

// Marks the status block at the address running: 80h, then DE B0 61.
inline std::string status_block(const char *address)
{
	return std::string("\tld hl,") + address +
	       "\n"
	       "\tld (hl),0x80\n"
	       "\tinc hl\n"
	       "\tld (hl),0xde\n"
	       "\tinc hl\n"
	       "\tld (hl),0xb0\n"
	       "\tinc hl\n"
	       "\tld (hl),0x61\n";
}

// Status block of the Nascom ROM (80h running, 0 passed, DE B0 61 after it).
const uint16_t NASCOM_STATUS = 0x0c80;
// KEY0..KEY8 and the read with the counter at 9, as the ROM last scanned them.
const uint16_t NASCOM_ROWS = 0x0c90;
// A byte the ROM counts up in the expansion RAM every scan.
const uint16_t NASCOM_COUNTER = 0x2000;

// Nascom monitor at 0000: the status block, screen row 1 = codes 0..47, row 0
// cell 0 = 0x7F, then a loop that resets the keyboard counter, reads the
// nine rows and one more, passes when the tenth read is 0xFF and the UART
// status has bits 0, 4 and 5 set, and counts in the expansion RAM.
inline std::string nascom_source()
{
	return "\torg 0\n"
	       "\tdi\n"
	       "\tld sp,0x1000\n" +
	       status_block("0x0c80") +
	       "\tld hl,0x080a\n"
	       "\tld b,48\n"
	       "\txor a\n"
	       "row1:\tld (hl),a\n"
	       "\tinc a\n"
	       "\tinc hl\n"
	       "\tdjnz row1\n"
	       "\tld a,0x7f\n"
	       "\tld (0x0bca),a\n"
	       "scan:\tld a,2\n"
	       "\tout (0),a\n"
	       "\txor a\n"
	       "\tout (0),a\n"
	       "\tld hl,0x0c90\n"
	       "\tin a,(0)\n"
	       "\tld (hl),a\n"
	       "\tinc hl\n"
	       "\tld a,1\n"
	       "\tout (0),a\n"
	       "\tld b,9\n"
	       "next:\txor a\n"
	       "\tout (0),a\n"
	       "\tin a,(0)\n"
	       "\tld (hl),a\n"
	       "\tinc hl\n"
	       "\tdjnz next\n"
	       "\tld hl,0x2000\n"
	       "\tinc (hl)\n"
	       "\tld a,(0x0c99)\n"
	       "\tcp 0xff\n"
	       "\tjr nz,scan\n"
	       "\tin a,(2)\n"
	       "\tand 0x31\n"
	       "\tcp 0x31\n"
	       "\tjr nz,scan\n"
	       "\txor a\n"
	       "\tld (0x0c80),a\n"
	       "\tjr scan\n";
}

// A ROM that stops at once, for tests that drive the ports themselves.
inline std::string halt_source() { return "\torg 0\n\tdi\n\thalt\n"; }

// The test's character generator: row y of code c is c ^ (17 y), so every
// code and row differs.
inline std::vector<uint8_t> nascom_chars(size_t size)
{
	std::vector<uint8_t> chars(size);
	for (size_t i = 0; i < size; i++)
		chars[i] = uint8_t((i / 16) ^ (17 * (i % 16)));
	return chars;
}

// Status block of the Primo ROM; the NMI count; the last read of port 0x3F.
const uint16_t PRIMO_STATUS = 0x4000;
const uint16_t PRIMO_NMIS = 0x4010;
const uint16_t PRIMO_BRK = 0x4020;
// Cycles of one speaker period of the Primo ROM's loop once it has passed:
// two halves of LD, OUT, CALL and the DJNZ wait, then IN, the stores, CP,
// the JR C not taken, XOR, LD and JR.
const int PRIMO_TONE_CYCLES = 2 * (7 + 11 + 17 + 7 + 13 * 99 + 8 + 10) + 11 + 13 + 13 + 7 + 7 + 4 + 13 + 12;

// Primo system ROM at 0000: the status block, the bitmap byte at offset i
// = (i & 0xFF) ^ (i >> 8) written at 0x6800 and 0xE800 (the screen of every
// model, through the mirrors), the NMI on with the bitmap at the default
// base, then a loop that toggles the speaker, reads port 0x3F and passes once
// three NMIs have been counted (the handler at 0066 counts them).
inline std::string primo_source()
{
	return "\torg 0\n"
	       "\tdi\n"
	       "\tld sp,0x4400\n" +
	       status_block("0x4000") +
	       "\txor a\n"
	       "\tld (0x4010),a\n"
	       "\tld hl,0x6800\n"
	       "\tld de,0xe800\n"
	       "\tld bc,0\n"
	       "fill:\tld a,c\n"
	       "\txor b\n"
	       "\tld (hl),a\n"
	       "\tld (de),a\n"
	       "\tinc hl\n"
	       "\tinc de\n"
	       "\tinc bc\n"
	       "\tld a,b\n"
	       "\tcp 0x18\n"
	       "\tjr nz,fill\n"
	       "\tjr loop\n"
	       "\tds 0x66-$,0\n"
	       "\tpush hl\n"
	       "\tld hl,0x4010\n"
	       "\tinc (hl)\n"
	       "\tpop hl\n"
	       "\tretn\n"
	       "loop:\tld a,0x98\n"
	       "\tout (0),a\n"
	       "\tcall delay\n"
	       "\tld a,0x88\n"
	       "\tout (0),a\n"
	       "\tcall delay\n"
	       "\tin a,(0x3f)\n"
	       "\tld (0x4020),a\n"
	       "\tld a,(0x4010)\n"
	       "\tcp 3\n"
	       "\tjr c,loop\n"
	       "\txor a\n"
	       "\tld (0x4000),a\n"
	       "\tjr loop\n"
	       "delay:\tld b,100\n"
	       "d1:\tdjnz d1\n"
	       "\tret\n";
}

// The Primo ROM's bitmap byte at offset i of the screen.
inline uint8_t primo_screen_byte(int i) { return uint8_t((i & 0xff) ^ (i >> 8)); }

} // namespace nascomrom
