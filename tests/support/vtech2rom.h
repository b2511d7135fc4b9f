// vtech2rom.h - BASIC ROMs of the tests' own for the Laser 350, 500 and 700,
// assembled at test time with pasmo at 0000, and their character font.
//
// The program shows the RAM page VTECH2_RAM_PAGE (the video page on the
// Laser 350, which has no other RAM) in window 2 (8000-BFFF), sets its
// status byte VTECH2_STATUS to 0x80 with the runner's signature after it,
// runs the body with interrupts off, sets the status to 0 and loops
// (sysrun -status bff0). The stack is below BFE0, past the last byte any
// display mode shows of the page; B000-BEFF is the body's scratch RAM on
// the 500 and 700.
#pragma once

#include "astrocart.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t VTECH2_STATUS = 0xbff0;

inline int vtech2_ram_page(const std::string &system) { return system == "laser350" ? 3 : 4; }

inline std::string vtech2_rom_source(const std::string &system, const std::string &body)
{
	return "status\tequ 0bff0h\n\tdi\n\tld a," + std::to_string(vtech2_ram_page(system)) + "\n\tout (42h),a\n" +
	       z80_status_start(VTECH2_STATUS, 0xbfe0) + body + "\n" + z80_status_done(VTECH2_STATUS);
}

// Glyph c, row r: the character's code in the top row, then rows that
// differ from one another.
inline std::vector<uint8_t> vtech2_font()
{
	std::vector<uint8_t> font(0x800);
	for (int c = 0; c < 256; c++)
		for (int r = 0; r < 8; r++)
			font[size_t(c * 8 + r)] = uint8_t(r == 0 ? c : (c * 7 + r * 0x35) ^ (0x80 >> r));
	return font;
}

// The assembled ROM and the font as the files of the system's set.
inline std::map<std::string, std::vector<uint8_t>> vtech2_rom_files(const std::string &system, std::vector<uint8_t> rom)
{
	rom.resize(0x8000, 0xff);
	if (system == "laser500")
		return { { "27-0401-00-00.u6", rom }, { "27-393-00.u10", vtech2_font() } };
	return { { "laserv3.rom", rom }, { "laser.fnt", vtech2_font() } };
}
