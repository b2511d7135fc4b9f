// z80homesrom.h - stand-in ROMs of ours for the Galaksija, the Jupiter Ace
// and the Homelab family (assembled with pasmo at test time), shared by
// their tests and bench/z80homes_gjh.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace z80homesrom {

// Galaksija at 0000: the stack in RAM, IM 1 with the interrupts taken
// (ints) or kept off, a loop counting in RAM at 2A00; the handler at 0038
// re-enables them.
inline std::string galaxy_source(bool ints)
{
	return std::string("\torg 0\n"
	                   "\tdi\n"
	                   "\tld sp,0x2f00\n"
	                   "\tim 1\n"
	                   "\tld a,0x2a\n"
	                   "\tld i,a\n") +
	       (ints ? "\tei\n" : "") +
	       "loop:\tld hl,0x2a00\n"
	       "\tinc (hl)\n"
	       "\tjr loop\n"
	       "\tds 0x38-$,0\n"
	       "\tei\n"
	       "\tret\n";
}

// Jupiter Ace at 0000: character 1 as a checker, cell 0 = 0x81, a loop that
// reads port 7FFE into 3C10 and writes a counter to 4800 and 8801; with
// ace, it first jumps to the image's loading address from RAM.
inline std::string jupiter_source(bool ace)
{
	std::string s = "\torg 0\n"
	                "\tdi\n"
	                "\tld sp,0x3f00\n"
	                "\tld hl,0x2c08\n"
	                "\tld b,8\n"
	                "\tld a,0xaa\n"
	                "chr:\tld (hl),a\n"
	                "\tcpl\n"
	                "\tinc hl\n"
	                "\tdjnz chr\n"
	                "\tld a,0x81\n"
	                "\tld (0x2400),a\n";
	if (ace)
		s += "\tld a,0xc3\n"
		     "\tld (0x3c00),a\n"
		     "\tld hl,0x059d\n"
		     "\tld (0x3c01),hl\n"
		     "\tjp 0x3c00\n";
	s += "\tld e,0\n"
	     "loop:\tld bc,0x7ffe\n"
	     "\tin a,(c)\n"
	     "\tld (0x3c10),a\n"
	     "\tinc e\n"
	     "\tld a,e\n"
	     "\tld (0x4800),a\n"
	     "\tld (0x8801),a\n"
	     "\tjr loop\n"
	     "\tds 0x059d-$,0\n"
	     "\tjr $\n";
	return s;
}

// Homelab at 0000: code to the top-left cell through the video RAM mirror
// (C400 on the Homelab 2, F800 on the others), then a loop.
inline std::string homelab_source(uint16_t cell)
{
	return "\torg 0\n"
	       "\tld a,1\n"
	       "\tld (" + std::to_string(cell) + "),a\n"
	       "loop:\tjr loop\n";
}

// A character ROM whose character 1 is solid in every row; the rest blank.
inline std::vector<uint8_t> char_rom(int rows_apart)
{
	std::vector<uint8_t> rom(0x800, 0x00);
	for (int row = 0; row * rows_apart + 1 < int(rom.size()); row++)
		rom[size_t(row * rows_apart + 1)] = 0xff;
	return rom;
}

} // namespace z80homesrom
