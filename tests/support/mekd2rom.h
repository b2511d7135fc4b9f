// mekd2rom.h - the MEK6800D2's stand-in monitor "jbug.rom" (crasm, 1 KB at
// E000, its reset vector at E3FE, seen at FFFE through the mirrors) and the
// "d2" cartridge files of the tests.
//
// The program writes DE B0 61 after its status byte MEKD2_STATUS (in RAM),
// sets the status to 0x80, runs the body, then sets it to 0 and loops
// (sysrun -status 80).
#pragma once

#include "assembler.h"
#include "status6800.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t MEKD2_STATUS = 0x0080;

inline std::string mekd2_program_source(const std::string &body)
{
	return R"(status	equ $0080
latch	equ $8020
	* = $e000
start	lds #$007f
)" + std::string(status6800_signature) + R"(	ldaa #$80
	staa status
)" + body + R"(
	clr status
pass	bra pass
	* = $e3fe
	dw start
)";
}

// The monitor stand-in: digit 0 shows "E" (segments a, d, e, f, g: the
// latch byte 0x06 is inverted).
inline std::string mekd2_monitor_body()
{
	return "\tldaa #$06\n\tstaa latch\n\tldaa #$20\n\tstaa latch+2\n";
}

// The assembled program as the 1 KB ROM image; none when crasm fails.
inline std::vector<uint8_t> mekd2_rom(const std::string &body = mekd2_monitor_body())
{
	const asm_outcome outcome = asm_assemble(ASM_6800, mekd2_program_source(body), 0xe000);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> rom = outcome.program.bytes;
	rom.resize(0x400, 0xff);
	return rom;
}

// A "d2" file: the magic, the load address and the byte count
// (little-endian), one ignored byte, then the data.
inline std::string mekd2_d2_file(uint16_t address, uint16_t count, const std::vector<uint8_t> &data,
                                 const std::string &magic = "MEK6800D2")
{
	std::string file = magic;
	for (uint16_t v : { address, count })
	{
		file += char(v & 0xff);
		file += char(v >> 8);
	}
	file += '\0';
	file.append(data.begin(), data.end());
	return file;
}
