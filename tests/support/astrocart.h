// astrocart.h - Astrocade system ROMs ("astro.bin") and cartridges, and
// PV-1000 cartridges, of the tests' own, assembled with pasmo at test time.
//
// Each program starts with the status protocol of the system runner: the
// status byte (ASTRO_STATUS in the Astrocade's RAM, PV1000_STATUS in the
// PV-1000's tile RAM past the 24 shown rows) holds 0x80 while the program
// runs and 0 when its body has run to the end, followed by DE B0 61 and an
// empty text (sysrun -status 4ff0 / bbf0). The interrupt handler (IM 1,
// 0x0038) is the test's, or a bare EI; RETI.
#pragma once

#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t ASTRO_STATUS  = 0x4ff0;
constexpr uint16_t ASTRO_RESULTS = 0x4f00;   // where programs keep what they read
constexpr uint16_t PV1000_STATUS = 0xbbf0;
constexpr uint16_t PV1000_RESULTS = 0xbb00;

// The common start: stack below the status, status running, signature.
inline std::string z80_status_start(uint16_t status, uint16_t stack)
{
	char text[512];
	std::snprintf(text, sizeof(text),
	              "        di\n        ld sp,0%04xh\n        im 1\n        ld hl,0%04xh\n        ld (hl),80h\n"
	              "        inc hl\n        ld (hl),0deh\n        inc hl\n        ld (hl),0b0h\n        inc hl\n"
	              "        ld (hl),61h\n        inc hl\n        ld (hl),0\n",
	              stack, status);
	return text;
}

inline std::string z80_status_done(uint16_t status)
{
	char text[128];
	std::snprintf(text, sizeof(text), "        xor a\n        ld (0%04xh),a\nforever: jr forever\n", status);
	return text;
}

inline std::string z80_irq(const std::string &irq)
{
	return "        org 38h\n" + (irq.empty() ? std::string("        ei\n        reti\n") : irq);
}

// A program at org (0x0000 for astro.bin, 0x2000 for a cartridge) that runs
// main; the handler at 0x0038 is in the system ROM only. extra is more
// source (data, subroutines, further orgs) placed after the program.
inline std::string astro_source(const std::string &main, const std::string &irq = "", const std::string &extra = "",
                                uint16_t org = 0)
{
	std::string s;
	if (org == 0)
		s = "        org 0\n        jp start\n" + z80_irq(irq) + "        org 100h\n";
	else
	{
		char text[32];
		std::snprintf(text, sizeof(text), "        org 0%04xh\n", org);
		s = text;
	}
	s += "start:\n" + z80_status_start(ASTRO_STATUS, 0x4fe0) + main + z80_status_done(ASTRO_STATUS) + extra;
	return s;
}

inline std::vector<uint8_t> astro_rom(const std::string &main, const std::string &irq = "",
                                      const std::string &extra = "")
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, astro_source(main, irq, extra));
	if (!rom.empty())
		rom.resize(0x2000, 0xff);
	return rom;
}

// The system ROM that starts the cartridge at 0x2000.
inline std::vector<uint8_t> astro_boot_rom()
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, "        org 0\n        jp 2000h\n" + z80_irq(""));
	if (!rom.empty())
		rom.resize(0x2000, 0xff);
	return rom;
}

inline std::string astro_cart(const std::string &main, const std::string &extra = "")
{
	const std::vector<uint8_t> bytes =
	    sys_assemble(ASM_Z80, astro_source(main, "", extra, 0x2000), 0x2000);
	return std::string(bytes.begin(), bytes.end());
}

// A PV-1000 cartridge of size bytes: the program at 0, its handler at
// 0x0038, extra source after it (character data at its own orgs).
inline std::string pv1000_cart(const std::string &main, const std::string &irq = "", const std::string &extra = "",
                               size_t size = 0x4000)
{
	const std::string source = "        org 0\n        jp start\n" + z80_irq(irq) + "        org 100h\nstart:\n" +
	                           z80_status_start(PV1000_STATUS, 0xbbe0) + main + z80_status_done(PV1000_STATUS) + extra;
	std::vector<uint8_t> bytes = sys_assemble(ASM_Z80, source);
	if (bytes.empty())
		return "";
	bytes.resize(size, 0);
	return std::string(bytes.begin(), bytes.end());
}
