// msxcart.h - what the MSX tests share: Debian's C-BIOS under the ROM set
// names of msx, msx2 and msx2p, and cartridges of ours that C-BIOS starts
// and that report through a status byte in RAM (the system runners'
// form: the byte at kMsxStatus, DE B0 61 after it; 80h while running,
// 0 passed).
#pragma once

#include "tempdir.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t kMsxStatus = 0xe000;
constexpr const char *kCbiosDir = "/usr/share/cbios/";

// A C-BIOS file's bytes; empty when the package is missing.
inline std::vector<uint8_t> msx_cbios_file(const char *name)
{
	const std::string text = read_file(std::string(kCbiosDir) + name);
	return std::vector<uint8_t>(text.begin(), text.end());
}

inline bool msx_cbios_present() { return !msx_cbios_file("cbios_main_msx1.rom").empty(); }

// The ROM files of msx, msx2 or msx2p with C-BIOS in them (the rest of the
// set is written as zeros); with disk, C-BIOS's disk ROM as "disk.rom".
inline std::map<std::string, std::vector<uint8_t>> msx_cbios_roms(const std::string &system, bool disk = false)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	if (system == "msx")
		roms["msx.rom"] = msx_cbios_file("cbios_main_msx1.rom");
	else if (system == "msx2")
	{
		roms["msx2.rom"] = msx_cbios_file("cbios_main_msx2.rom");
		roms["msx2ext.rom"] = msx_cbios_file("cbios_sub.rom");
	}
	else if (system == "msx2p")
	{
		roms["msx2p.rom"] = msx_cbios_file("cbios_main_msx2+.rom");
		roms["msx2pext.rom"] = msx_cbios_file("cbios_sub.rom");
	}
	if (disk)
		roms["disk.rom"] = msx_cbios_file("cbios_disk.rom");
	return roms;
}

// Copies the C-BIOS set of the system into dir/SYSTEM (a ROM path) under
// the record's names.
inline bool msx_write_cbios(const temp_dir &dir, const std::string &system, bool disk = false)
{
	std::error_code error;
	std::filesystem::create_directories(dir.path() + "/" + system, error);
	for (const auto &rom : msx_cbios_roms(system, disk))
		if (rom.second.empty() ||
		    !dir.write(system + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())))
			return false;
	return true;
}

// A 16 KB cartridge at 0x4000 (pasmo source): the "AB" header starts
// body, which runs with interrupts off and the stack in RAM and ends by
// falling into the verdict (A = 0 passed, else failed) or jumping to
// msx_fail. The status block is set to running first.
inline std::string msx_cart_source(const std::string &body)
{
	return R"(
STATUS  equ 0e000h
        org 4000h
        db 'A', 'B'
        dw start
        dw 0, 0, 0, 0, 0, 0
start:  di
        ld sp, 0f000h
        ld hl, STATUS
        ld (hl), 80h
        inc hl
        ld (hl), 0deh
        inc hl
        ld (hl), 0b0h
        inc hl
        ld (hl), 61h
)" + body + R"(
verdict:
        ld (STATUS), a
done:   jr done
msx_fail:
        ld a, 1
        jr verdict
        ds 8000h - $, 0ffh
)";
}
