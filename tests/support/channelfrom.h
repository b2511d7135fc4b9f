// channelfrom.h - stand-in ROMs of ours for the Channel F: a BIOS that jumps
// to the cartridge at 0x0800, and cartridges assembled with dasm.
//
// A cartridge keeps the runners' status block at 0x2800 (the status byte,
// then DE B0 61): 80h while it runs, 0 when it has passed.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t CHANNELF_CART = 0x0800;
constexpr uint32_t CHANNELF_STATUS = 0x2800;

// Both BIOS choices jump to the cartridge; the second half is empty.
inline std::map<std::string, std::vector<uint8_t>> channelf_roms()
{
	const std::vector<uint8_t> jump = { 0x29, uint8_t(CHANNELF_CART >> 8), uint8_t(CHANNELF_CART) };
	return { { "sl90025.rom", jump }, { "sl31253.rom", jump }, { "sl31254.rom", {} } };
}

// The lines that open the status block as running.
inline std::string channelf_status_start()
{
	return "\tdci $2800\n\tli $80\n\tst\n\tli $de\n\tst\n\tli $b0\n\tst\n\tli $61\n\tst\n";
}

inline std::string channelf_status_pass() { return "\tdci $2800\n\tclr\n\tst\n"; }

// A cartridge of the F8 source at 0x0800; empty when dasm fails.
inline std::vector<uint8_t> channelf_cart(const std::string &source, std::string *error = nullptr)
{
	const asm_outcome outcome = asm_assemble(ASM_F8, source, CHANNELF_CART);
	if (outcome.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = outcome.message;
		return {};
	}
	return outcome.program.bytes;
}
