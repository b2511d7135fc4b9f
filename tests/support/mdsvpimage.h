// mdsvpimage.h - SSP1601 programs of ours for the SVP cartridge: words
// hand-encoded with the text the disassembler must give for them (the tests
// check it), placed as the cartridge's words from 400h, where the DSP starts
// (byte 800h of the image).
//
// md_svp_busy_program keeps the DSP busy for the bench: a burst of 20,000
// DRAM word copies through PM0 (read, +1) and PM1 (write, +1), then the idle
// loop at 438h until the 68000 writes XST, then again. md_svp_busy_68k
// writes XST at every vertical blank.
//
// No test harness here (the bench builds the same cartridge).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct md_ssp_line
{
	uint16_t address;
	std::vector<uint32_t> words;
	const char *text;
};

// The program as 68000 assembly data at byte 800h; "" when the addresses
// do not follow from the lengths.
inline std::string md_ssp_source(const std::vector<md_ssp_line> &program)
{
	std::string s = "\t.org 0x800\n";
	uint32_t next = 0x400;
	for (const md_ssp_line &line : program)
	{
		if (line.address != next)
			return "";
		for (uint32_t w : line.words)
		{
			char text[24];
			std::snprintf(text, sizeof text, "\t.word 0x%04x\n", unsigned(w));
			s += text;
		}
		next += uint32_t(line.words.size());
	}
	return s;
}

inline const std::vector<md_ssp_line> &md_svp_busy_program()
{
	static const std::vector<md_ssp_line> program = {
		{ 0x400, { 0x0840, 0x0060 }, "ld ST, 60" },
		{ 0x402, { 0x08e0, 0x0000 }, "ld EXT6, 0" },
		{ 0x404, { 0x08e0, 0x0818 }, "ld EXT6, 818" },
		{ 0x406, { 0x0038 }, "ld A, EXT0" },           // PM0 reads DRAM from 0
		{ 0x407, { 0x08e0, 0x8000 }, "ld EXT6, 8000" },
		{ 0x409, { 0x08e0, 0x0818 }, "ld EXT6, 818" },
		{ 0x40b, { 0x0093 }, "ld EXT1, A" },           // PM1 writes DRAM from 8000h
		{ 0x40c, { 0x0830, 20000 }, "ld A, 4E20" },    // the count, in A's high half
		{ 0x40e, { 0x0028 }, "ld Y, EXT0" },
		{ 0x40f, { 0x0092 }, "ld EXT1, Y" },
		{ 0x410, { 0x3801 }, "subi 1" },
		{ 0x411, { 0x4c50, 0x040e }, "bra z=0, 40E" },
		{ 0x413, { 0x0840, 0x0000 }, "ld ST, 0" },     // PM0 is XST's status again
		{ 0x415, { 0x4c00, 0x0438 }, "bra always, 438" },
		{ 0x417, std::vector<uint32_t>(0x438 - 0x417, 0x0000), "nop" },
		{ 0x438, { 0x0425 }, "ld (r1+!), Y" },         // the idle word
		{ 0x439, { 0x0038 }, "ld A, EXT0" },
		{ 0x43a, { 0xb802 }, "andi 2" },               // the 68000 wrote XST
		{ 0x43b, { 0x4d50, 0x0438 }, "bra z=1, 438" },
		{ 0x43d, { 0x4c00, 0x0400 }, "bra always, 400" },
	};
	return program;
}

inline const char *md_svp_busy_68k()
{
	return R"(
start:
	md_vdp_reg 1, 0x44
0:	move.w 0xc00004,%d0
	btst #3,%d0
	beq.s 0b
	move.w #1,0xa15000
1:	move.w 0xc00004,%d0
	btst #3,%d0
	bne.s 1b
	bra.s 0b
)";
}
