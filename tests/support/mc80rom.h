// mc80rom.h - stand-in programs of ours for the MC-80.2x and MC-80.3x,
// assembled with pasmo at test time.
#pragma once

#include <cstdint>
#include <string>

namespace mc80rom {

constexpr uint16_t MC8020_READ_1000 = 0x6000;    // what 1000 read
constexpr uint16_t MC8020_GOOD = 0x6001;         // 5A once the CTC's interrupt took vector 00
constexpr uint16_t MC8020_BAD = 0x6002;          // EE if it took another

// Text: spaces, with 41 (cell 0), C1 (cell 1), 30 (cell 3) and 80
// (row 1, cell 4); 1000 read into RAM; then IM 2 with I = 70, the table
// at 7000 pointing every vector but 00 at a handler that marks BAD, and
// CTC channel 0 (vector 08) interrupting as a timer.
inline std::string mc8020_source()
{
	return "\torg 0\n"
	       "\tld sp,0\n"
	       "\tld hl,0c00h\n"
	       "\tld b,0\n"
	       "fill:\tld (hl),20h\n"
	       "\tinc hl\n"
	       "\tdjnz fill\n"
	       "\tld a,41h\n"
	       "\tld (0c00h),a\n"
	       "\tld a,0c1h\n"
	       "\tld (0c01h),a\n"
	       "\tld a,30h\n"
	       "\tld (0c03h),a\n"
	       "\tld a,80h\n"
	       "\tld (0c24h),a\n"
	       "\tld a,(1000h)\n"
	       "\tld (6000h),a\n"
	       "\tld hl,7000h\n"
	       "\tld de,bad\n"
	       "\tld b,0\n"
	       "table:\tld (hl),e\n"
	       "\tinc hl\n"
	       "\tld (hl),d\n"
	       "\tinc hl\n"
	       "\tdjnz table\n"
	       "\tld hl,good\n"
	       "\tld (7000h),hl\n"
	       "\tld a,70h\n"
	       "\tld i,a\n"
	       "\tim 2\n"
	       "\tld a,08h\n"
	       "\tout (0f0h),a\n"
	       "\tld a,87h\n"
	       "\tout (0f0h),a\n"
	       "\tld a,01h\n"
	       "\tout (0f0h),a\n"
	       "\tei\n"
	       "loop:\tjr loop\n"
	       "good:\tpush af\n"
	       "\tld a,5ah\n"
	       "\tld (6001h),a\n"
	       "\tpop af\n"
	       "\tei\n"
	       "\treti\n"
	       "bad:\tpush af\n"
	       "\tld a,0eeh\n"
	       "\tld (6002h),a\n"
	       "\tpop af\n"
	       "\tei\n"
	       "\treti\n";
}

constexpr uint16_t MC8030_READ_3000 = 0x4000;    // what 3000 read

// Points by OUT (C): 0A to 05C9, 0B to 05C8 (bit 0 clear: no point), FF
// to 00C1 and 00 to FFCF; 3000 read into RAM.
inline std::string mc8030_source()
{
	return "\torg 0\n"
	       "\tld sp,0\n"
	       "\tld bc,05c9h\n"
	       "\tld a,0ah\n"
	       "\tout (c),a\n"
	       "\tld bc,05c8h\n"
	       "\tld a,0bh\n"
	       "\tout (c),a\n"
	       "\tld bc,00c1h\n"
	       "\tld a,0ffh\n"
	       "\tout (c),a\n"
	       "\tld bc,0ffcfh\n"
	       "\txor a\n"
	       "\tout (c),a\n"
	       "\tld a,(3000h)\n"
	       "\tld (4000h),a\n"
	       "loop:\tjr loop\n";
}

} // namespace mc80rom
