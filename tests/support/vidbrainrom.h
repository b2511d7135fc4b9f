// vidbrainrom.h - VideoBrain stand-ins of ours: a first ROM "uvres 1n.d67"
// that jumps to the cartridge at 0x1000, a second ROM "resn2.e5" of marker
// bytes, and cartridges of F8 code assembled with dasm.
//
// A cartridge keeps the runners' status block at the start of work RAM
// (0x0C00: the status byte, then DE B0 61): 80h while it runs, 0 when done.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t VIDBRAIN_CART = 0x1000;
constexpr uint32_t VIDBRAIN_STATUS = 0x0c00;

// The second ROM: byte i is i ^ 0x5a.
inline std::vector<uint8_t> vidbrain_second_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i ^ 0x5a);
	return rom;
}

// Both files at their length: the first a jump to the cartridge, then zeros.
inline std::map<std::string, std::vector<uint8_t>> vidbrain_roms()
{
	std::vector<uint8_t> first(0x800);
	first[0] = 0x29;
	first[1] = uint8_t(VIDBRAIN_CART >> 8);
	first[2] = uint8_t(VIDBRAIN_CART);
	return { { "uvres 1n.d67", first }, { "resn2.e5", vidbrain_second_rom() } };
}

inline std::string vidbrain_status_start()
{
	return "\tdci $0c00\n\tli $80\n\tst\n\tli $de\n\tst\n\tli $b0\n\tst\n\tli $61\n\tst\n";
}

// Fills the 49 x 16 display bytes from 0C2F: each the last plus 25h, from
// the value in r2; row_end runs after each row. Uses r0 and r1.
inline std::string vidbrain_display_fill(const std::string &row_end = "")
{
	return "\tdci $0c2f\n\tli 49\n\tlr 1,a\nrow:\n\tli 16\n\tlr 0,a\ncol:\n\tlr a,2\n\tai $25\n\tlr 2,a\n\tst\n"
	       "\tds 0\n\tbnz col\n" +
	       row_end + "\tds 1\n\tbnz row\n";
}

inline std::string vidbrain_status_pass() { return "\tdci $0c00\n\tclr\n\tst\n"; }

// A cartridge of the F8 source at 0x1000; empty when dasm fails.
inline std::vector<uint8_t> vidbrain_cart(const std::string &source, std::string *error = nullptr)
{
	const asm_outcome outcome = asm_assemble(ASM_F8, source, VIDBRAIN_CART);
	if (outcome.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = outcome.message;
		return {};
	}
	return outcome.program.bytes;
}
