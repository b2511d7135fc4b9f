// crvisionrom.h - the CreatiVision tests' own BIOS and cartridges: a 2 KB
// BIOS stand-in (ca65) and 4 KB cartridges, either around a ca65 body or a C
// program built with cc65's "creativision" target.
//
// The BIOS stand-in: crvisionbios.h. A program sets the status byte to 0
// when done (sysrun -status 0).
#pragma once

#include "cc65prg.h"
#include "crvisionbios.h"
#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline std::vector<uint8_t> crvision_bios() { return sys_assemble(ASM_6502, crvision_bios_source(), 0xf800); }

// The BIOS under the file name of the system's set.
inline std::map<std::string, std::vector<uint8_t>> crvision_rom_files(const std::string &system)
{
	const bool fun = system == "fnvision" || system == "rameses" || system == "vz2000";
	return { { fun ? "funboot.rom" : "crvision.u20", crvision_bios() } };
}

// A 4 KB cartridge (B000-BFFF) that runs the ca65 body with interrupts off,
// then sets the status byte to 0 and loops.
inline std::vector<uint8_t> crvision_asm_cart(const std::string &body)
{
	const std::string text = std::string("\t.setcpu \"6502\"\n\t.org $b000\nstart:\n\tsei\n\tcld\n\tldx #$ff\n\ttxs\n") +
	                         body + "\n\tlda #0\n\tsta $00\ndone:\n\tjmp done\n\t.res $bfe8 - *, $ff\n\t.word start\n"
	                                "\t.res $c000 - *, $ff\n";
	std::vector<uint8_t> bytes = sys_assemble(ASM_6502, text, 0xb000);
	if (!bytes.empty() && bytes.size() != 0x1000)
	{
		ADD_FAILURE() << "cartridge of " << bytes.size() << " bytes";
		bytes.clear();
	}
	return bytes;
}

// A cartridge of the C program, compiled and linked by cl65 for the
// "creativision" target.
inline std::vector<uint8_t> crvision_c_cart(const std::string &c_source)
{
	const std::string bytes = cc65_prg("creativision", c_source);
	return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The system booted with our BIOS and the cartridge.
inline sys_setup crvision_setup(const std::string &system, const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.roms = crvision_rom_files(system);
	how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}
