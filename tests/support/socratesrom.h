// socratesrom.h - the Socrates tests' own ROM, assembled at test time with
// pasmo at 0000 and padded to the 256 KB of "27-00817-000-000.u1"
// ("27-00884-001-000.u1" on socratfc); the first byte of each 16 KB page
// past the first holds its page number.
//
// The program maps video RAM F000-FFFF at C000-FFFF's top (window
// selection 0x0C: 8000 shows video RAM 0000, C000 video RAM C000), sets its
// status byte SOCRATES_STATUS (F000) to 0x80 with the runner's signature,
// runs the body with interrupts off, sets the status to 0 and loops
// (sysrun -status f000); the interrupt routine at 0038 is irq (EI, RETI
// when empty). The stack is below F7F0, F100-F6FF is the body's
// scratch RAM; none of F000-F7FF is shown on the screen.
#pragma once

#include "astrocart.h"
#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t SOCRATES_STATUS = 0xf000;

inline std::string socrates_rom_source(const std::string &body, const std::string &irq = "")
{
	return "\torg 0\n\tjp start\n" + z80_irq(irq) + "\torg 100h\nstart:\n\tdi\n\tld a,0ch\n\tout (08h),a\n" +
	       z80_status_start(SOCRATES_STATUS, 0xf7f0) + body + "\n" + z80_status_done(SOCRATES_STATUS);
}

// The assembled ROM as the files of the system's set.
inline std::map<std::string, std::vector<uint8_t>> socrates_rom_files(const std::string &system,
                                                                      std::vector<uint8_t> rom)
{
	rom.resize(0x40000, 0xff);
	for (uint32_t page = 1; page < 16; page++)
		rom[page * 0x4000] = uint8_t(page);
	return { { system == "socratfc" ? "27-00884-001-000.u1" : "27-00817-000-000.u1", rom } };
}

inline std::map<std::string, std::vector<uint8_t>> socrates_rom_files(const std::string &system,
                                                                      const std::string &body,
                                                                      const std::string &irq = "")
{
	return socrates_rom_files(system, sys_assemble(ASM_Z80, socrates_rom_source(body, irq), 0));
}
