// elf2prog.h - the ELF II's display program of ours (CDP1802 code
// hand-encoded), shared by its tests and its bench, and the settings file
// that starts the system with RUN on.
#pragma once

#include "emu/config.h"

#include <cstdint>
#include <string>
#include <vector>

// Sets R0 to 0 at each CDP1861 interrupt, so the DMA shows RAM 00-FF four
// times over the 128 display lines; RAM is read-only while LOAD is off, so
// the return byte (X = 2, P = 3) is a constant at 0x1C.
inline const std::vector<uint8_t> &elf2_display_program()
{
	static const std::vector<uint8_t> bytes = {
		0x70, 0x00,   // 00  RET: IE = 1 (a start in RUN skips the reset cycle), X = P = 0
		0xf8, 0x00,   // 02  LDI 0
		0xb1,         // 04  PHI R1
		0xb2,         // 05  PHI R2
		0xb3,         // 06  PHI R3
		0xf8, 0x11,   // 07  LDI main
		0xa3,         // 09  PLO R3
		0xf8, 0x15,   // 0A  LDI int
		0xa1,         // 0C  PLO R1
		0xf8, 0x1d,   // 0D  LDI stack + 1
		0xa2,         // 0F  PLO R2
		0xd3,         // 10  SEP R3
		0x69,         // 11  main: INP 1 (display on)
		0x30, 0x12,   // 12  BR 12
		0x70,         // 14  RET
		0x22,         // 15  int: DEC R2
		0xc4,         // 16  NOP: an odd cycle count, so the first DMA request comes in an execute cycle
		0xf8, 0x00,   // 17  LDI 0
		0xa0,         // 19  PLO R0
		0x30, 0x14,   // 1A  BR 14
		0x23,         // 1C  X = 2, P = 3
		0xff, 0x81, 0xbd, 0xa5, 0xa5, 0xbd, 0x81, 0xff,   // 1D  a picture of our own
	};
	return bytes;
}

// The settings file (cfg/elf2.cfg) whose RUN switch is on.
inline std::string elf2_run_config()
{
	return "<?xml version=\"1.0\"?>\n<voxaconfig version=\"" + std::to_string(CONFIG_VERSION) +
	       "\">\n\t<system name=\"elf2\">\n\t\t<input>\n"
	       "\t\t\t<port tag=\"SPECIAL\" type=\"KEYPAD\" mask=\"1\" defvalue=\"0\" value=\"1\" />\n"
	       "\t\t</input>\n\t</system>\n</voxaconfig>\n";
}
