// pcromset.h - the ROM files of any PC-family record cut from images of
// the test's own: each file of region "maincpu" in the default BIOS takes
// its bytes from a 1 MiB picture of that region (every other byte for the
// even/odd halves), the fonts of "gfx1" are the test font, and the other
// regions' files are left to zeros.
#pragma once

#include "pcbios.h"
#include "emu/driver.h"
#include "emu/romload.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The default BIOS's number in the ROM_BIOS flags (1 the first), 0 when the
// record offers no choice.
inline uint32_t pc_default_bios(const game_driver *driver)
{
	const char *wanted = nullptr;
	uint32_t first = 0;
	for (const rom_entry *r = driver->rom; !ROMENTRY_ISEND(r); r++)
	{
		if (ROMENTRY_GETTYPE(r) == ROMTYPE_DEFAULT_BIOS)
			wanted = ROM_GETNAME(r);
		else if (ROMENTRY_GETTYPE(r) == ROMTYPE_SYSTEM_BIOS)
		{
			if (first == 0)
				first = ROM_GETBIOSFLAGS(r);
			if (wanted != nullptr && std::strcmp(wanted, ROM_GETNAME(r)) == 0)
				return ROM_GETBIOSFLAGS(r);
		}
	}
	return first;
}

// The number of the choice of that name, 0 when there is none.
inline uint32_t pc_named_bios(const game_driver *driver, const char *name)
{
	for (const rom_entry *r = driver->rom; !ROMENTRY_ISEND(r); r++)
		if (ROMENTRY_GETTYPE(r) == ROMTYPE_SYSTEM_BIOS && std::strcmp(ROM_GETNAME(r), name) == 0)
			return ROM_GETBIOSFLAGS(r);
	return 0;
}

// The files of the BIOS choice named (the default without a name).
inline std::map<std::string, std::vector<uint8_t>> pc_rom_files_from_image(const char *system,
                                                                           const std::vector<uint8_t> &region,
                                                                           const char *bios_name = nullptr)
{
	std::map<std::string, std::vector<uint8_t>> files;
	const game_driver *driver = driver_find_by_name(system);
	if (driver == nullptr || driver->rom == nullptr)
		return files;
	const uint32_t bios = bios_name != nullptr ? pc_named_bios(driver, bios_name) : pc_default_bios(driver);
	const char *tag = "";
	for (const rom_entry *r = driver->rom; !ROMENTRY_ISEND(r); r++)
	{
		if (ROMENTRY_ISREGION(r))
			tag = ROMREGION_GETTAG(r);
		if (!ROMENTRY_ISFILE(r))
			continue;
		const uint32_t choice = ROM_GETBIOSFLAGS(r);
		if (choice != 0 && choice != bios)
			continue;
		const uint32_t length = ROM_GETLENGTH(r), step = ((ROM_GETFLAGS(r) >> 12) & 15) + 1;
		std::vector<uint8_t> bytes(length, 0);
		if (std::strcmp(tag, "maincpu") == 0)
		{
			for (uint32_t i = 0; i < length; i++)
			{
				const size_t at = size_t(ROM_GETOFFSET(r)) + size_t(i) * step;
				bytes[i] = at < region.size() ? region[at] : 0xff;
			}
		}
		else if (std::strcmp(tag, "gfx1") == 0)
			bytes = pc_test_font(length);
		files[ROM_GETNAME(r)] = bytes;
	}
	return files;
}

// A 1 MiB "maincpu" picture with the 8 KB BIOS image ending at region
// offset top (0x100000 where the region is the CPU's address space) and
// 0xFF elsewhere.
inline std::vector<uint8_t> pc_region_with_bios(const std::vector<uint8_t> &bios, size_t top = 0x100000)
{
	std::vector<uint8_t> region(0x100000, 0xff);
	for (size_t i = 0; i < bios.size() && i < 0x2000; i++)
		region[top - 0x2000 + i] = bios[i];
	return region;
}
