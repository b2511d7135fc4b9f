// i4004code.h - hand-encoded 4004 stand-ins for the 4004 systems, each
// instruction with the text our disassembler gives it (hand_check).
#pragma once

#include "emu/cpu/i4004/4004dasm.h"
#include "handcode.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace i4004code {

// The Busicom 141-PF: eighteen ones into the printer shifter, then at the
// drum's index sector and each of the ten after it a line printed (hammers
// fired, red on the odd lines) and the paper advanced, the last line left
// under the hammers. Line i then holds glyph i + 1 in columns 0-14, i + 14
// in column 15 and i + 27 in column 16.
// clang-format off
inline const std::vector<hand_line> &busicom_printer()
{
	static const std::vector<hand_line> program = {
		{ 0x000, { 0x20, 0x00 }, "fim $0,$00" },
		{ 0x002, { 0x21 }, "src $0" },
		{ 0x003, { 0x26, 0x07 }, "fim $6,$07" },
		{ 0x005, { 0xd6 }, "ldm $6" },
		{ 0x006, { 0xe2 }, "wrr" },
		{ 0x007, { 0xe2 }, "wrr" },
		{ 0x008, { 0x77, 0x05 }, "isz $7,005" },
		{ 0x00a, { 0x22, 0x20 }, "fim $2,$20" },
		{ 0x00c, { 0x23 }, "src $2" },
		{ 0x00d, { 0xea }, "rdr" },
		{ 0x00e, { 0xf6 }, "rar" },
		{ 0x00f, { 0x1a, 0x0d }, "jnc $00d" },
		{ 0x011, { 0x21 }, "src $0" },
		{ 0x012, { 0x28, 0x05 }, "fim $8,$05" },
		{ 0x014, { 0xa8 }, "ld $8" },
		{ 0x015, { 0xf6 }, "rar" },
		{ 0x016, { 0xd2 }, "ldm $2" },
		{ 0x017, { 0x8a }, "add $a" },
		{ 0x018, { 0xe1 }, "wmp" },
		{ 0x019, { 0x79, 0x1d }, "isz $9,01d" },
		{ 0x01b, { 0x40, 0x1b }, "jun $01b" },
		{ 0x01d, { 0xd8 }, "ldm $8" },
		{ 0x01e, { 0xe1 }, "wmp" },
		{ 0x01f, { 0x19, 0x1f }, "jt $01f" },
		{ 0x021, { 0x11, 0x21 }, "jnt $021" },
		{ 0x023, { 0x68 }, "inc $8" },
		{ 0x024, { 0x40, 0x14 }, "jun $014" },
	};
	return program;
}

// The 4004 Nixie Clock: counts 60 periods of TEST a second and shows the
// seconds on "nixie1" and "nixie0" and the minutes' units on "nixie2",
// each digit kept one-hot in the registers of its latches.
inline const std::vector<hand_line> &nixie_clock()
{
	static const std::vector<hand_line> program = {
		{ 0x000, { 0x22, 0x40 }, "fim $2,$40" },
		{ 0x002, { 0x24, 0x01 }, "fim $4,$01" },
		{ 0x004, { 0x26, 0x04 }, "fim $6,$04" },
		{ 0x006, { 0x28, 0x00 }, "fim $8,$00" },
		{ 0x008, { 0x50, 0x80 }, "jms $080" },
		{ 0x00a, { 0x2a, 0x1c }, "fim $a,$1c" },
		{ 0x00c, { 0x11, 0x0c }, "jnt $00c" },
		{ 0x00e, { 0x19, 0x0e }, "jt $00e" },
		{ 0x010, { 0x7a, 0x0c }, "isz $a,00c" },
		{ 0x012, { 0xd1 }, "ldm $1" },
		{ 0x013, { 0xba }, "xch $a" },
		{ 0x014, { 0x7b, 0x0c }, "isz $b,00c" },
		{ 0x016, { 0xf1 }, "clc" },
		{ 0x017, { 0xa2 }, "ld $2" },
		{ 0x018, { 0xf5 }, "ral" },
		{ 0x019, { 0xb2 }, "xch $2" },
		{ 0x01a, { 0xa3 }, "ld $3" },
		{ 0x01b, { 0xf5 }, "ral" },
		{ 0x01c, { 0xb3 }, "xch $3" },
		{ 0x01d, { 0xa4 }, "ld $4" },
		{ 0x01e, { 0xf5 }, "ral" },
		{ 0x01f, { 0xb4 }, "xch $4" },
		{ 0x020, { 0x1a, 0x43 }, "jnc $043" },
		{ 0x022, { 0xd4 }, "ldm $4" },
		{ 0x023, { 0xb2 }, "xch $2" },
		{ 0x024, { 0xf1 }, "clc" },
		{ 0x025, { 0xa5 }, "ld $5" },
		{ 0x026, { 0xf5 }, "ral" },
		{ 0x027, { 0xb5 }, "xch $5" },
		{ 0x028, { 0xa6 }, "ld $6" },
		{ 0x029, { 0xf5 }, "ral" },
		{ 0x02a, { 0xb6 }, "xch $6" },
		{ 0x02b, { 0xa6 }, "ld $6" },
		{ 0x02c, { 0xf6 }, "rar" },
		{ 0x02d, { 0xf6 }, "rar" },
		{ 0x02e, { 0xf6 }, "rar" },
		{ 0x02f, { 0x1a, 0x43 }, "jnc $043" },
		{ 0x031, { 0xd1 }, "ldm $1" },
		{ 0x032, { 0xb5 }, "xch $5" },
		{ 0x033, { 0xd0 }, "ldm $0" },
		{ 0x034, { 0xb6 }, "xch $6" },
		{ 0x035, { 0xf1 }, "clc" },
		{ 0x036, { 0xa7 }, "ld $7" },
		{ 0x037, { 0xf5 }, "ral" },
		{ 0x038, { 0xb7 }, "xch $7" },
		{ 0x039, { 0xa8 }, "ld $8" },
		{ 0x03a, { 0xf5 }, "ral" },
		{ 0x03b, { 0xb8 }, "xch $8" },
		{ 0x03c, { 0xa9 }, "ld $9" },
		{ 0x03d, { 0xf5 }, "ral" },
		{ 0x03e, { 0xb9 }, "xch $9" },
		{ 0x03f, { 0x1a, 0x43 }, "jnc $043" },
		{ 0x041, { 0xd4 }, "ldm $4" },
		{ 0x042, { 0xb7 }, "xch $7" },
		{ 0x043, { 0x50, 0x80 }, "jms $080" },
		{ 0x045, { 0x40, 0x0a }, "jun $00a" },
		{ 0x080, { 0x20, 0x70 }, "fim $0,$70" },
		{ 0x082, { 0x21 }, "src $0" },
		{ 0x083, { 0xa7 }, "ld $7" },
		{ 0x084, { 0xe2 }, "wrr" },
		{ 0x085, { 0x20, 0x80 }, "fim $0,$80" },
		{ 0x087, { 0x21 }, "src $0" },
		{ 0x088, { 0xa8 }, "ld $8" },
		{ 0x089, { 0xe2 }, "wrr" },
		{ 0x08a, { 0x20, 0x90 }, "fim $0,$90" },
		{ 0x08c, { 0x21 }, "src $0" },
		{ 0x08d, { 0xa9 }, "ld $9" },
		{ 0x08e, { 0xe2 }, "wrr" },
		{ 0x08f, { 0x20, 0xa0 }, "fim $0,$a0" },
		{ 0x091, { 0x21 }, "src $0" },
		{ 0x092, { 0xa5 }, "ld $5" },
		{ 0x093, { 0xe2 }, "wrr" },
		{ 0x094, { 0x20, 0xb0 }, "fim $0,$b0" },
		{ 0x096, { 0x21 }, "src $0" },
		{ 0x097, { 0xa6 }, "ld $6" },
		{ 0x098, { 0xe2 }, "wrr" },
		{ 0x099, { 0x20, 0xc0 }, "fim $0,$c0" },
		{ 0x09b, { 0x21 }, "src $0" },
		{ 0x09c, { 0xa2 }, "ld $2" },
		{ 0x09d, { 0xe2 }, "wrr" },
		{ 0x09e, { 0x20, 0xd0 }, "fim $0,$d0" },
		{ 0x0a0, { 0x21 }, "src $0" },
		{ 0x0a1, { 0xa3 }, "ld $3" },
		{ 0x0a2, { 0xe2 }, "wrr" },
		{ 0x0a3, { 0x20, 0xe0 }, "fim $0,$e0" },
		{ 0x0a5, { 0x21 }, "src $0" },
		{ 0x0a6, { 0xa4 }, "ld $4" },
		{ 0x0a7, { 0xe2 }, "wrr" },
		{ 0x0a8, { 0xc0 }, "bbl $0" },
	};
	return program;
}
// clang-format on

// A program's image split into 256-byte ROM files, by name in order.
inline std::map<std::string, std::vector<uint8_t>> rom_files(const std::vector<hand_line> &program,
                                                             const std::vector<std::string> &names)
{
	const std::vector<uint8_t> image = hand_image(program, names.size() * 0x100);
	std::map<std::string, std::vector<uint8_t>> files;
	for (size_t i = 0; i < names.size(); i++)
		files[names[i]] = std::vector<uint8_t>(image.begin() + long(i * 0x100), image.begin() + long((i + 1) * 0x100));
	return files;
}

inline std::map<std::string, std::vector<uint8_t>> busicom_roms()
{
	return rom_files(busicom_printer(), { "busicom.l01", "busicom.l02", "busicom.l05", "busicom.l07", "busicom.l11" });
}

inline std::map<std::string, std::vector<uint8_t>> clock_roms()
{
	std::vector<std::string> names;
	for (int i = 30; i <= 45; i++)
		names.push_back("clock.u" + std::to_string(i));
	return rom_files(nixie_clock(), names);
}

} // namespace i4004code
