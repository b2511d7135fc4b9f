// pcsystest.h - the PC family's system tests on the BIOS stand-ins of
// pcbios.h: a body assembled (a failure fails the test), a machine's
// setup with its ROM files and the bytes a program left in RAM.
#pragma once

#include "pcbios.h"
#include "pcromset.h"
#include "systest.h"

inline std::vector<uint8_t> pc_bios(const std::string &body)
{
	return sys_assemble(ASM_X86_16, pc_bios_source(body), 0xe000);
}

inline sys_setup pc_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = pc_rom_files(system, pc_bios(body));
	return how;
}

// Any record's own ROM files cut from a region picture (pcromset.h) with
// the body as its BIOS ending at region offset top.
inline sys_setup pc_record_setup(const char *system, const std::string &body, size_t top = 0x100000)
{
	sys_setup how;
	how.roms = pc_rom_files_from_image(system, pc_region_with_bios(pc_bios(body), top));
	return how;
}

// A byte of the program space, on an 8- or 16-bit bus.
inline uint8_t pc_ram_byte(sys_machine &m, offs_t address)
{
	return m.program()->dbits == 8 ? memory_read_byte_8le(m.program(), address)
	                               : memory_read_byte_16le(m.program(), address);
}

inline uint16_t pc_ram_word(sys_machine &m, offs_t address)
{
	return uint16_t(pc_ram_byte(m, address) | (pc_ram_byte(m, address + 1) << 8));
}

// Expects the bytes a program left from address on.
inline void pc_expect_bytes(sys_machine &m, offs_t address, const std::vector<uint8_t> &want)
{
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(pc_ram_byte(m, address + offs_t(i)), want[i]) << "at " << std::hex << address + i;
}
