// radio86rom.h - stand-in monitors of the Radio-86RK family and the
// Partner (8080, pasmo --w8080): the keyboard PPI set up, with a tape the
// file read by the family's tape routine and the monitor's sum of its bytes
// left at R86_RESULTS, then the 8257's channel 2 and the 8275 set up for a
// 78 x 30 screen of 10-line rows that the test computes from RAM and the
// font. Each reports through the status block at R86_STATUS.
#pragma once

#include "soviet2rom.h"

#include <string>
#include <vector>

const unsigned R86_STATUS = 0x1000;
const unsigned R86_RESULTS = 0x1010;   // +0 +1 end address (low, high), +2 +3 the sum (high, low),
                                       // +4 what a read of 4000h gave
const unsigned R86_SCREEN = 0x2000;    // 29 rows of 78 codes, then row 29
const unsigned R86_TAPE = 0x3000;      // where the tests' files load
const unsigned R86_COLUMNS = 78, R86_ROWS = 30, R86_LINES = 10;
const unsigned R86_DMA_BYTES = 29 * 78 + 79;   // row 29 brings an attribute and its character
const unsigned R86_CURSOR_ROW = 28;            // the cursor: column 0, an underline on line 9
const uint8_t R86_ATTRIBUTE = 0xb4;            // at row 29 column 76: reverse, underline, GPA 1
const uint8_t R86_ATTRIBUTE_CHAR = 0x2a;       // the character the attribute brings

// Where a system's chips answer.
struct r86_board
{
	unsigned ppi, crt, dma;
	uint8_t ppi_mode;        // A out, B in, C upper in (0x8A); Mikrosha A in, B out (0x98)
	unsigned column_port;    // offset of the column select in the PPI
	unsigned tape_mask;      // the tape bit of port C: 0x10, the Partner's 0x80
};

const r86_board R86_RADIO86 = { 0x8000, 0xc000, 0xe000, 0x8a, 0, 0x10 };
const r86_board R86_RADIORAM = { 0xf700, 0xf780, 0xf800, 0x8a, 0, 0x10 };
const r86_board R86_MIKRON2 = { 0xc000, 0xc200, 0xc300, 0x8a, 0, 0x10 };
const r86_board R86_APOGEE = { 0xed00, 0xef00, 0xf000, 0x8a, 0, 0x10 };
const r86_board R86_MIKROSHA = { 0xc000, 0xd000, 0xf800, 0x98, 1, 0x10 };
const r86_board R86_PARTNER = { 0xd900, 0xd800, 0xdb00, 0x8a, 0, 0x80 };

// A font of our own whose 1 KB sets differ in the six bits a cell shows.
inline std::vector<uint8_t> r86_font(size_t size)
{
	std::vector<uint8_t> font = s2_font(size);
	for (size_t i = 0; i < size; i++)
		font[i] = uint8_t(font[i] ^ ((i >> 10) * 0x15));
	return font;
}

// The code of a screen cell of rows 0-28 and of row 29 but its attribute.
inline uint8_t r86_cell(unsigned row, unsigned column)
{
	return uint8_t((row * 7 + column * 3 + 0x20) & 0x7f);
}

inline std::string r86_store(unsigned address, unsigned value)
{
	return "\tld a," + s2_num(value & 0xff) + "\n\tld (" + s2_num(address) + "),a\n";
}

// The body after the entry: with a tape the reader and the sum, then the
// screen, the DMA and the CRT, then the status; first runs before them.
inline std::string r86_body(const r86_board &b, bool tape, const std::string &first = "")
{
	std::string s = "\tld sp,3F00h\n" + s2_status(R86_STATUS) + "\tld a,(4000h)\n\tld (" + s2_num(R86_RESULTS + 4) +
	                "),a\n" + first + r86_store(b.ppi + 3, b.ppi_mode) +
	                r86_store(b.ppi + b.column_port, 0xff);
	if (tape)
		s += s2_rk_reader_on("ld a,(" + s2_num(b.ppi + 2) + ")", b.tape_mask, "\tadd a," + s2_num(256 - b.tape_mask) + "\n",
		                     R86_RESULTS) +
		     // the monitor's sum from R86_TAPE to the end: each byte to C, and
		     // with C's carry to B but for the last
		     "\tld hl,(" + s2_num(R86_RESULTS) + ")\n\tex de,hl\n"
		     "\tld hl," + s2_num(R86_TAPE) + "\n\tld bc,0\n"
		     "csl:\tld a,(hl)\n\tadd a,c\n\tld c,a\n\tpush af\n\tld a,e\n\tcp l\n\tjp nz,csn\n"
		     "\tld a,d\n\tcp h\n\tjp z,csd\n"
		     "csn:\tpop af\n\tld a,b\n\tadc a,(hl)\n\tld b,a\n\tinc hl\n\tjp csl\n"
		     "csd:\tpop af\n\tld a,b\n\tld (" + s2_num(R86_RESULTS + 2) + "),a\n\tld a,c\n\tld (" +
		     s2_num(R86_RESULTS + 3) + "),a\n";
	// rows 0-28 and row 29 up to the attribute
	s += "\tld hl," + s2_num(R86_SCREEN) + "\n\tld d,0\n"
	     "row:\tld e,0\n"
	     "col:\tld a,d\n\tadd a,a\n\tadd a,a\n\tadd a,a\n\tsub d\n\tld b,a\n"
	     "\tld a,e\n\tadd a,a\n\tadd a,e\n\tadd a,b\n\tadd a,20h\n\tand 7Fh\n\tld (hl),a\n\tinc hl\n"
	     "\tinc e\n\tld a,d\n\tcp 29\n\tjp nz,full\n\tld a,e\n\tcp 76\n\tjp z,attr\n\tjp col\n"
	     "full:\tld a,e\n\tcp 78\n\tjp nz,col\n\tinc d\n\tjp row\n"
	     "attr:\tld (hl)," + s2_num(R86_ATTRIBUTE) + "\n\tinc hl\n\tld (hl)," + s2_num(R86_ATTRIBUTE_CHAR) + "\n\tinc hl\n"
	     "\tld (hl)," + s2_num(r86_cell(29, 77)) + "\n";
	// channel 2: auto load first, then the address and the count (read)
	const unsigned count = (R86_DMA_BYTES - 1) | 0x8000;
	s += r86_store(b.dma + 8, 0x80) + r86_store(b.dma + 4, R86_SCREEN) + r86_store(b.dma + 4, R86_SCREEN >> 8) +
	     r86_store(b.dma + 5, count) + r86_store(b.dma + 5, count >> 8) + r86_store(b.dma + 8, 0x84);
	// reset: 78 characters, 30 rows, underline line 9 of 10 lines, transparent
	// attributes, a steady underline cursor; the cursor; start
	s += r86_store(b.crt + 1, 0x00) + r86_store(b.crt, R86_COLUMNS - 1) + r86_store(b.crt, R86_ROWS - 1) +
	     r86_store(b.crt, 0x99) + r86_store(b.crt, 0x33) + r86_store(b.crt + 1, 0x80) + r86_store(b.crt, 0) +
	     r86_store(b.crt, R86_CURSOR_ROW) + r86_store(b.crt + 1, 0x23);
	return s + s2_pass(R86_STATUS) + "idle:\tjp idle\n";
}

// A monitor of size bytes ending at 0x10000: the entry, which the reset
// window runs from 0, at 0xF800.
inline std::vector<uint8_t> r86_monitor(const r86_board &b, bool tape, size_t size = 0x800)
{
	std::vector<uint8_t> code = s2_rom("\tjp start\nstart:\n" + r86_body(b, tape), 0xf800, 0x800);
	if (code.empty())
		return {};
	std::vector<uint8_t> rom(size - 0x800, 0xff);
	rom.insert(rom.end(), code.begin(), code.end());
	return rom;
}

/* ----- the Partner ----- */

// Values the Partner's stand-in leaves from R86_RESULTS + 0x10 on.
enum
{
	PARTNER_ZERO = 0x10,           // 0000 after reset
	PARTNER_ZERO_AFTER_WRITE,      // 0000 after 55h written there
	PARTNER_DC00,                  // DC00 after reset
	PARTNER_PAGE7_0000,            // page 7: 0000 (RAM 8000 holds A5h)
	PARTNER_PAGE7_9800,            // page 7: 9800 (RAM 1800 holds 3Ch)
	PARTNER_FLOPPY_BIOS,           // window 2: E000
	PARTNER_DD00,                  // window 2: DD00
	PARTNER_TRACK,                 // window 2: the track register after 5Ah
	PARTNER_GRAPHICS,              // window 4: E000
	PARTNER_GRAPHICS_FONT,         // window 4, page 9: C800
	PARTNER_STATUS_1,              // the WD1793's status after each read
	PARTNER_STATUS_2,
};
const unsigned PARTNER_SECTOR_1 = 0x4000;   // drive 1 side 0 track 0 sector 1
const unsigned PARTNER_SECTOR_2 = 0x4400;   // drive 0 side 1 track 0 sector 1

// One sector by channel 0 of the 8257 to dest from the drive and side that
// select gives.
inline std::string partner_read_sector(unsigned dest, unsigned select, unsigned result, const char *label)
{
	const unsigned count = 1023 | 0x4000;   // write: device to memory
	const std::string l(label);
	return r86_store(0xdb08, 0x00) + r86_store(0xdb00, dest) + r86_store(0xdb00, dest >> 8) + r86_store(0xdb01, count) +
	       r86_store(0xdb01, count >> 8) + r86_store(0xdb08, 0x01) + r86_store(0xdd00, select) +
	       r86_store(0xdc02, 1) + r86_store(0xdc00, 0x80) +
	       l + ":\tld a,(0DC00h)\n\tld b,a\n\tand 1\n\tjp nz," + l + "\n\tld a,b\n\tld (" + s2_num(result) + "),a\n";
}

// partner.rom (8 KB, at 0000 and E000 after reset): the entry jumps past
// E800, out of the window's way; the pages and windows read, two sectors
// read, then the common body.
inline std::vector<uint8_t> partner_monitor(bool tape)
{
	const unsigned r = R86_RESULTS;
	auto keep = [&](unsigned from, unsigned at) { return "\tld a,(" + s2_num(from) + ")\n\tld (" + s2_num(r + at) + "),a\n"; };
	const std::string first =
		keep(0x0000, PARTNER_ZERO) + r86_store(0x0000, 0x55) + keep(0x0000, PARTNER_ZERO_AFTER_WRITE) +
		keep(0xdc00, PARTNER_DC00) + r86_store(0x8000, 0xa5) + r86_store(0x1800, 0x3c) +
		r86_store(0xda00, 0x70) + "\tld a,(0000h)\n\tld b,a\n\tld a,(9800h)\n\tld c,a\n" + r86_store(0xda00, 0x00) +
		"\tld a,b\n\tld (" + s2_num(r + PARTNER_PAGE7_0000) + "),a\n\tld a,c\n\tld (" + s2_num(r + PARTNER_PAGE7_9800) + "),a\n" +
		r86_store(0xde00, 0xfd) + keep(0xe000, PARTNER_FLOPPY_BIOS) + keep(0xdd00, PARTNER_DD00) +
		r86_store(0xdc01, 0x5a) + keep(0xdc01, PARTNER_TRACK) + r86_store(0xdc01, 0x00) +
		r86_store(0xde00, 0xfb) + keep(0xe000, PARTNER_GRAPHICS) + r86_store(0xda00, 0x90) +
		"\tld a,(0C800h)\n\tld b,a\n" + r86_store(0xda00, 0x00) + "\tld a,b\n\tld (" + s2_num(r + PARTNER_GRAPHICS_FONT) + "),a\n" +
		r86_store(0xde00, 0xfd) + partner_read_sector(PARTNER_SECTOR_1, 0x48, r + PARTNER_STATUS_1, "fd1") +
		partner_read_sector(PARTNER_SECTOR_2, 0xc0, r + PARTNER_STATUS_2, "fd2") + r86_store(0xde00, 0xff);
	std::vector<uint8_t> rom = s2_rom("\tjp start\n\tds 0E800h - $, 0FFh\nstart:\n" + r86_body(R86_PARTNER, tape, first), 0xe000, 0x2000);
	return rom;
}
