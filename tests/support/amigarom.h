// amigarom.h - the Kickstart stand-in of the Amiga tests: a 68000 program of
// the test's own (after the start of amigastandin.h), assembled with GNU as
// at FC0000 into the 256 KB file "315093-02.u6" (Kickstart 1.3, the default
// BIOS; the checksum warning is expected), and the a500 family booted with it.
#pragma once

#include "amigastandin.h"
#include "systest.h"

#include <map>
#include <string>
#include <vector>

// The Kickstart file holding the start and the program; empty (with a test
// failure) when it does not assemble.
inline std::vector<uint8_t> amiga_kickstart(const std::string &program)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, amiga_rom_start + program, kKickstartBase);
	if (rom.empty())
		return rom;
	if (rom.size() > kKickstartSize)
	{
		ADD_FAILURE() << "the program does not fit the 256 KB Kickstart";
		return {};
	}
	rom.resize(kKickstartSize, 0xff);
	return rom;
}

// The a500 family's ROM set with the Kickstart in it.
inline sys_setup amiga_setup(const std::vector<uint8_t> &kickstart, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = { { kKickstartFile, kickstart } };
	how.options = options;
	return how;
}

// The full stand-in as a Kickstart file; empty (with a test failure) when
// it does not assemble.
inline std::vector<uint8_t> amiga_standin_kickstart()
{
	return amiga_kickstart(amiga_standin_source);
}

// In a test body: m, the system booted with the Kickstart of the program
// (fails the test when the program does not assemble).
#define AMIGA_BOOT(m, system, program, ...)                                      \
	const std::vector<uint8_t> kick_ = amiga_kickstart(program);                 \
	if (kick_.empty())                                                           \
		FAIL() << "our 68000 program did not assemble";                          \
	sys_machine m(system, amiga_setup(kick_, ##__VA_ARGS__))
