// gdr1rom.h - stand-in firmware of ours for the BCS 3, C-80, AMU 880 and
// VCS-80, assembled with pasmo at test time, and the font and keyboard
// encoder tables the tests write for them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gdr1rom {

// A number as pasmo reads it: 0 first, h after.
inline std::string hex(unsigned value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "0%xh", value);
	return text;
}

// Fills length bytes from first with codes first_code, first_code + step ...
inline std::string fill_source(unsigned first, unsigned length, unsigned first_code, unsigned step)
{
	return "\tld hl," + hex(first) + "\n"
	       "\tld bc," + hex(length) + "\n"
	       "\tld d," + hex(first_code) + "\n"
	       "fill:\tld (hl),d\n"
	       "\tld a,d\n"
	       "\tadd a," + hex(step) + "\n"
	       "\tld d,a\n"
	       "\tinc hl\n"
	       "\tdec bc\n"
	       "\tld a,b\n"
	       "\tor c\n"
	       "\tjr nz,fill\n";
}

/* ----- BCS 3 ----- */

// At 0000: the video RAM (first, length) filled with codes 3, 10, 17 ...
// (so every code, 0x80-0xFF included, appears), a space at the index
// space_at, the word pointer at the index pointer_at (none when
// pointer_at < 0), then the keyboard read again and again into 8000-8004:
// 13FE (row 0 alone), 13FF (no row), 12FF (row 8 alone), 1000 ("LINE9")
// and 1200 (every row).
inline std::string bcs3_source(unsigned first, unsigned length, unsigned space_at, int pointer_at, unsigned pointer)
{
	std::string s = "\torg 0\n"
	                "\tld sp,0e000h\n" +
	                fill_source(first, length, 3, 7) +
	                "\tld a,20h\n"
	                "\tld (" + hex(first + space_at) + "),a\n";
	if (pointer_at >= 0)
		s += "\tld hl," + hex(pointer) + "\n"
		     "\tld (" + hex(first + unsigned(pointer_at)) + "),hl\n";
	s += "scan:\tld a,(13feh)\n"
	     "\tld (8000h),a\n"
	     "\tld a,(13ffh)\n"
	     "\tld (8001h),a\n"
	     "\tld a,(12ffh)\n"
	     "\tld (8002h),a\n"
	     "\tld a,(1000h)\n"
	     "\tld (8003h),a\n"
	     "\tld a,(1200h)\n"
	     "\tld (8004h),a\n"
	     "\tjr scan\n";
	return s;
}

// A font of 128 characters whose rows differ from character to character;
// the space (0x20) is empty.
inline std::vector<uint8_t> bcs3_font()
{
	std::vector<uint8_t> font(0x400);
	for (size_t i = 0; i < font.size(); i++)
		font[i] = (i >> 3) == 0x20 ? 0 : uint8_t(i * 37 + (i >> 3) * 11 + 5);
	return font;
}

/* ----- C-80 ----- */

// PIO 1 (BC data A, BD data B, BE control A, BF control B).
constexpr uint16_t C80_PORT_A = 0x0900;   // port A read, again and again
constexpr uint16_t C80_BOOTS = 0x0901;    // one more at each start
constexpr uint16_t C80_NMI = 0x0902;      // 5A after an NMI
constexpr uint16_t C80_COUNT = 0x0903;    // counts up in the loop

// At 0000: port A in bit mode with every pin an input, port B an output;
// port A bit 5 clear (the display strobed) and 3F 06 5B 4F to port B,
// then bit 5 set and the column byte to port B; then a loop reading port A
// into C80_PORT_A and counting. With digits, the loop also writes the
// count to all nine digits. The NMI handler at 0066 marks C80_NMI.
inline std::string c80_source(uint8_t columns, bool digits = false)
{
	std::string s = "\torg 0\n"
	                "\tld sp,0c00h\n"
	                "\tld hl,0901h\n"
	                "\tinc (hl)\n"
	                "\tld a,0cfh\n"
	                "\tout (0beh),a\n"
	                "\tld a,0ffh\n"
	                "\tout (0beh),a\n"
	                "\tld a,0fh\n"
	                "\tout (0bfh),a\n"
	                "\txor a\n"
	                "\tout (0bch),a\n"
	                "\tld a,3fh\n"
	                "\tout (0bdh),a\n"
	                "\tld a,06h\n"
	                "\tout (0bdh),a\n"
	                "\tld a,5bh\n"
	                "\tout (0bdh),a\n"
	                "\tld a,4fh\n"
	                "\tout (0bdh),a\n"
	                "\tld a,20h\n"
	                "\tout (0bch),a\n"
	                "\tld a," + hex(columns) + "\n"
	                "\tout (0bdh),a\n"
	                "\tjr loop\n"
	                "\tds 66h-$,0\n"
	                "\tpush af\n"
	                "\tld a,5ah\n"
	                "\tld (0902h),a\n"
	                "\tpop af\n"
	                "\tretn\n"
	                "loop:\tin a,(0bch)\n"
	                "\tld (0900h),a\n"
	                "\tld hl,0903h\n"
	                "\tinc (hl)\n";
	if (digits)
		s += "\txor a\n"
		     "\tout (0bch),a\n"
		     "\tld a,(hl)\n"
		     "\tld b,9\n"
		     "digits:\tout (0bdh),a\n"
		     "\tinc a\n"
		     "\tdjnz digits\n"
		     "\tld (0a00h),a\n";
	s += "\tjr loop\n";
	return s;
}

/* ----- VCS-80 ----- */

constexpr uint16_t VCS80_COLUMN = 0x0500;   // 0500+n: the last port A read of column n
constexpr uint16_t VCS80_LAST = 0x0508;     // the last port A read

// At 0000: port A in bit mode with every pin an input, port B an output;
// then a loop reading port A, keeping the read by column, and writing to
// port B the column number, or first on column 0.
inline std::string vcs80_source(uint8_t first)
{
	return "\torg 0\n"
	       "\tld sp,0800h\n"
	       "\tld a,0cfh\n"
	       "\tout (05h),a\n"
	       "\tld a,0ffh\n"
	       "\tout (05h),a\n"
	       "\tld a,0fh\n"
	       "\tout (04h),a\n"
	       "loop:\tin a,(07h)\n"
	       "\tld (0508h),a\n"
	       "\tld b,a\n"
	       "\tand 7\n"
	       "\tld l,a\n"
	       "\tld h,05h\n"
	       "\tld (hl),b\n"
	       "\tjr nz,column\n"
	       "\tld a," + hex(first) + "\n"
	       "column:\tout (06h),a\n"
	       "\tld hl,0600h\n"
	       "\tinc (hl)\n"
	       "\tjr loop\n";
}

/* ----- AMU 880 ----- */

constexpr uint16_t AMU880_SEEN08 = 0x8000;   // 8000+v: 1 once port 08 has read v
constexpr uint16_t AMU880_SEEN09 = 0x8100;   // the same for port 09

// At F000 (reached through the zeros of the RAM below it): the video RAM
// E800-EFFF filled with codes 0, 5, 10 ..., then a loop marking every
// value read from ports 08 and 09.
inline std::string amu880_source()
{
	return "\torg 0f000h\n"
	       "\tdi\n"
	       "\tld sp,0e000h\n" +
	       fill_source(0xe800, 0x800, 0, 5) +
	       "loop:\tin a,(08h)\n"
	       "\tld l,a\n"
	       "\tld h,80h\n"
	       "\tld (hl),1\n"
	       "\tin a,(09h)\n"
	       "\tld l,a\n"
	       "\tld h,81h\n"
	       "\tld (hl),1\n"
	       "\tjr loop\n";
}

// The encoder ROM's byte at an address: distinct for the addresses the
// tests reach.
inline uint8_t amu880_code(unsigned address) { return uint8_t((address & 0xff) ^ ((address >> 8) << 1)); }

inline std::vector<uint8_t> amu880_keyboard_rom()
{
	std::vector<uint8_t> rom(0x400);
	for (unsigned a = 0; a < rom.size(); a++)
		rom[a] = amu880_code(a);
	return rom;
}

// A character ROM whose rows differ from character to character.
inline std::vector<uint8_t> amu880_chargen()
{
	std::vector<uint8_t> rom(0x400);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 29 + (i >> 3) * 7 + 1);
	return rom;
}

} // namespace gdr1rom
