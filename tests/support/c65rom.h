// c65rom.h - a C65 system ROM of our own (128 KB, loaded at 0x20000),
// assembled at test time for the 4510 with ca65: at reset it puts the CIAs
// at 0xDC00 and RAM at 0xC000 (VIC-III register 0x30 = 0), fills the
// palette (red = i AND 15, green = i >> 4, blue = (i XOR 0xA5) AND 15),
// turns the CIA interrupts off, runs the body and then loops at "done".
// The interrupt vectors point at the labels "irq" and "nmi" of the handler
// source (both RTI by default). Both character sets (0x29000 and 0x2D000)
// hold c65_charset(), BASIC (0x2A000) c65_basic_byte(i), the ROM at
// 0x2C000 the byte 0xC0.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t C65_ROM_SIZE = 0x20000;

// The 4 KB character set of the stand-in ROM: fixed pseudo-random patterns.
inline std::vector<uint8_t> c65_charset()
{
	std::vector<uint8_t> chars(0x1000);
	uint32_t x = 0x2545f491u;
	for (uint8_t &b : chars)
	{
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		b = uint8_t(x >> 11);
	}
	return chars;
}

inline uint8_t c65_basic_byte(uint32_t i) { return uint8_t(0xba ^ i); }

// The host colour of palette entry i as the stand-in ROM sets it.
inline uint32_t c65_palette_rgb(int i)
{
	const uint32_t r = uint32_t(i & 15) << 4, g = uint32_t(i >> 4) << 4, b = uint32_t((i ^ 0xa5) & 15) << 4;
	return 0xff000000u | r << 16 | g << 8 | b;
}

// The ROM image with the body run after the set-up; empty, with the reason
// in *error, when ca65 refuses the source.
inline std::vector<uint8_t> c65_rom_image(const std::string &body, const std::string &handlers, std::string *error)
{
	const std::string source = "reset:  sei\n"
	                           "        cld\n"
	                           "        ldx #$ff\n"
	                           "        txs\n"
	                           "        lda #$00\n"
	                           "        sta $d030\n"
	                           "        ldx #0\n"
	                           "pal:    txa\n"
	                           "        and #$0f\n"
	                           "        sta $d100,x\n"
	                           "        txa\n"
	                           "        lsr\n"
	                           "        lsr\n"
	                           "        lsr\n"
	                           "        lsr\n"
	                           "        sta $d200,x\n"
	                           "        txa\n"
	                           "        eor #$a5\n"
	                           "        sta $d300,x\n"
	                           "        inx\n"
	                           "        bne pal\n"
	                           "        lda #$7f\n"
	                           "        sta $dc0d\n"
	                           "        sta $dd0d\n" +
	                           body + "\ndone:   jmp done\n" + handlers;
	const asm_outcome out = asm_assemble(ASM_4510, source, 0xe000);
	if (out.status != asm_status::ok)
	{
		*error = std::string(asm_tool_name(ASM_4510)) + ": " + out.message;
		return {};
	}
	if (out.program.bytes.size() > 0x1ffa)
	{
		*error = "the ROM's code runs into the vectors";
		return {};
	}
	std::vector<uint8_t> rom(C65_ROM_SIZE, 0);
	const std::vector<uint8_t> chars = c65_charset();
	std::copy(chars.begin(), chars.end(), rom.begin() + 0x9000);
	std::copy(chars.begin(), chars.end(), rom.begin() + 0xd000);
	for (uint32_t i = 0; i < 0x2000; i++)
		rom[0xa000 + i] = c65_basic_byte(i);
	std::fill(rom.begin() + 0xc000, rom.begin() + 0xd000, uint8_t(0xc0));
	std::copy(out.program.bytes.begin(), out.program.bytes.end(), rom.begin() + 0xe000);
	const char *vectors[3] = { "nmi", "reset", "irq" };
	for (int v = 0; v < 3; v++)
	{
		const uint32_t a = out.program.labels.at(vectors[v]);
		rom[0xfffa + 2 * v] = uint8_t(a);
		rom[0xfffb + 2 * v] = uint8_t(a >> 8);
	}
	return rom;
}
