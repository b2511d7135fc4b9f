// mztest.h - the Sharp MZ tests' machine set-up: our monitor or IPL
// (mzrom.h) assembled with the body, under the system's ROM file names.
#pragma once

#include "mzrom.h"
#include "systest.h"

#include <string>

inline sys_setup mz_setup(const std::string &system, const std::string &body, uint16_t status = MZ_STATUS)
{
	sys_setup how;
	how.roms = mz_rom_files(system, sys_assemble(ASM_Z80, mz_rom_source(body, status), 0));
	return how;
}
