// vtech1rom.h - BASIC ROMs of the tests' own for the Laser 110-310 and VZ,
// assembled at test time with pasmo at 0000.
//
// The program sets its status byte VTECH1_STATUS to 0x80 with the runner's
// signature after it, runs the body with interrupts off, sets the status to
// 0 and loops (sysrun -status 7E00).
// The stack is below 7E00; 7E10-7EFF is the body's scratch RAM.
#pragma once

#include "astrocart.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t VTECH1_STATUS = 0x7e00;

inline std::string vtech1_rom_source(const std::string &body)
{
	return "status\tequ 07e00h\n" + z80_status_start(VTECH1_STATUS, 0x7dff) + body + "\n" + z80_status_done(VTECH1_STATUS);
}

// The assembled ROM as the files of the system's set.
inline std::map<std::string, std::vector<uint8_t>> vtech1_rom_files(const std::string &system, std::vector<uint8_t> rom)
{
	rom.resize(0x4000, 0xff);
	if (system == "laser310" || system == "vz300" || system == "laser310h")
		return { { "vtechv20.u12", rom } };
	const std::string version = (system == "laser210" || system == "las210de" || system == "vz200") ? "20" : "12";
	return { { "vtechv" + version + ".u09", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x2000) },
		     { "vtechv" + version + ".u10", std::vector<uint8_t>(rom.begin() + 0x2000, rom.end()) } };
}
