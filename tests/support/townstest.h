// townstest.h - the FM Towns tests' machine setup on the ROM sets of
// townsrom.h.
#pragma once

#include "systest.h"
#include "tempdir.h"
#include "townsrom.h"

#include <string>
#include <vector>

// A record booted on our ROM set with the RAM part of 16-bit code.
inline sys_setup towns_setup(const char *system, const std::string &ram_part)
{
	sys_setup how;
	how.roms = towns_rom_files(system, towns_boot_image(ram_part));
	return how;
}

// The record's ROM set in dir/<system>/.
inline bool towns_write_rom_dir(const temp_dir &dir, const char *system, const std::vector<uint8_t> &boot)
{
	for (const auto &file : towns_rom_files(system, boot))
		if (!dir.write(std::string(system) + "/" + file.first, std::string(file.second.begin(), file.second.end())))
			return false;
	return true;
}
