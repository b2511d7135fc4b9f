// pcsystest.h - the PC family's system tests on the BIOS stand-ins of
// pcbios.h: a body assembled (a failure fails the test) and a machine's
// setup with its ROM files.
#pragma once

#include "pcbios.h"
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
