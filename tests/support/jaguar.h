// jaguar.h - the Jaguar tests' helpers: the stand-in boot ROM and ".rom"
// cartridges assembled, and the setups that mount them.
#pragma once

#include "jagstandin.h"
#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> jag_boot_rom()
{
	return sys_assemble(ASM_M68000, jag_boot_source(), 0xe00000);
}

// A ".rom" cartridge: the code assembled at 802000 (where the slot loads it).
inline std::string jag_rom_cart(const std::string &source)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_M68000, source, 0x802000);
	return std::string(code.begin(), code.end());
}

// The boot ROM and the media of a setup.
inline sys_setup jag_setup(const std::string &slot = "", const std::string &file = "", const std::string &bytes = "")
{
	sys_setup how;
	how.roms = { { "jagboot.rom", jag_boot_rom() } };
	if (!slot.empty())
		how.media = { { slot, file, bytes } };
	return how;
}

