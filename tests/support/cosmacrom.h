// cosmacrom.h - ROMs of ours for the COSMAC VIP and the Studio II family,
// hand-encoded for the CDP1802, each line with the text our disassembler
// gives for it.
//
// One program serves both. It moves its PC from R0 (the DMA's pointer) to
// R3; on the VIP ("vipmon.bin", 512 bytes, seen through all of 0000-7FFF
// from reset) into the 8000 copy, before it switches the RAM in with
// OUT 4. Then it sets its stack (R2, with the return byte X = 2,
// P = 3 below it for the interrupt's RET), points R1 at the interrupt
// routine, writes its status block (80 DE B0 61) at RAM + 0x180, fills the
// RAM's first page with each byte's low address, turns the display on
// (INP 1, or OUT 1 on the Visicom), writes the tone latch with OUT 3 (the VP-595's port), sets Q,
// clears the status byte and idles. The interrupt routine points R0 at
// the RAM's start, so the display shows the RAM from there.
#pragma once

#include "emu/config.h"
#include "handcode.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cosmacrom {

struct layout
{
	uint16_t code;   // where the program runs after its start
	uint16_t ram;    // the RAM's first address
	bool     vip;    // the RAM switched in by OUT 4
	uint8_t  latch;  // written to port 3
	bool     out_on; // the display on by OUT 1, not INP 1
};

constexpr layout VIP = { 0x8000, 0x0000, true, 0x20, false };
constexpr layout STUDIO2 = { 0x0000, 0x0800, false, 0x20, false };
// its stack and status in the first colour RAM
constexpr layout VISICOM = { 0x0000, 0x1000, false, 0x20, true };

inline uint16_t status_address(const layout &l) { return uint16_t(l.ram + 0x180); }
constexpr uint16_t INTERRUPT = 0x60;   // the routine's RET, from the program's start

inline std::vector<hand_line> program(const layout &l)
{
	std::vector<hand_line> lines;
	uint16_t at = 0;
	auto put = [&](std::vector<uint8_t> bytes, const std::string &text) {
		lines.push_back({ at, bytes, text });
		at = uint16_t(at + bytes.size());
	};
	auto hex2 = [](unsigned v) {
		char text[8];
		std::snprintf(text, sizeof(text), "%02x", v & 0xff);
		return std::string(text);
	};
	auto hex4 = [](unsigned v) {
		char text[8];
		std::snprintf(text, sizeof(text), "%04x", v & 0xffff);
		return std::string(text);
	};
	auto ldi = [&](unsigned v) { put({ 0xf8, uint8_t(v) }, "LDI  #" + hex2(v)); };
	const unsigned code_hi = l.code >> 8, ram_hi = l.ram >> 8;
	// off R0, which the DMA takes
	ldi(code_hi);
	put({ 0xb3 }, "PHI  R3");
	ldi(0x07);
	put({ 0xa3 }, "PLO  R3");
	put({ 0xd3 }, "SEP  R3");
	at = uint16_t(l.code + at);
	ldi(ram_hi + 1);
	put({ 0xb2 }, "PHI  R2");
	ldi(0xf0);
	put({ 0xa2 }, "PLO  R2");
	put({ 0xe2 }, "SEX  R2");
	if (l.vip)
	{
		put({ 0x64 }, "OUT  4");
		put({ 0x22 }, "DEC  R2");
	}
	// the return byte below the stack
	put({ 0x22 }, "DEC  R2");
	ldi(0x23);
	put({ 0x52 }, "STR  R2");
	put({ 0x12 }, "INC  R2");
	ldi(code_hi);
	put({ 0xb1 }, "PHI  R1");
	ldi(INTERRUPT + 1);
	put({ 0xa1 }, "PLO  R1");
	// the status block
	ldi(ram_hi + 1);
	put({ 0xb8 }, "PHI  R8");
	ldi(0x80);
	put({ 0xa8 }, "PLO  R8");
	for (unsigned v : { 0x80, 0xde, 0xb0, 0x61 })
	{
		ldi(v);
		put({ 0x58 }, "STR  R8");
		put({ 0x18 }, "INC  R8");
	}
	// the first page: each byte its low address
	ldi(ram_hi);
	put({ 0xb9 }, "PHI  R9");
	ldi(0x00);
	put({ 0xa9 }, "PLO  R9");
	const uint16_t fill = at;
	put({ 0x89 }, "GLO  R9");
	put({ 0x59 }, "STR  R9");
	put({ 0x19 }, "INC  R9");
	put({ 0x89 }, "GLO  R9");
	put({ 0x3a, uint8_t(fill) }, "BNZ  " + hex4(fill));
	if (l.out_on)
	{
		put({ 0x61 }, "OUT  1");
		put({ 0x22 }, "DEC  R2");
	}
	else
		put({ 0x69 }, "INP  1");
	ldi(l.latch);
	put({ 0x52 }, "STR  R2");
	put({ 0x63 }, "OUT  3");
	put({ 0x22 }, "DEC  R2");
	put({ 0x7b }, "SEQ");
	ldi(0x80);
	put({ 0xa8 }, "PLO  R8");
	ldi(0x00);
	put({ 0x58 }, "STR  R8");
	const uint16_t idle = at;
	put({ 0x30, uint8_t(idle) }, "BR   " + hex4(idle));
	// the interrupt: R0 to the RAM's start; RET takes X = 2, P = 3 from
	// below the stack
	at = uint16_t(l.code + INTERRUPT);
	put({ 0x70 }, "RET");
	put({ 0x22 }, "DEC  R2");
	ldi(ram_hi);
	put({ 0xb0 }, "PHI  R0");
	ldi(0x00);
	put({ 0xa0 }, "PLO  R0");
	put({ 0x30, uint8_t(l.code + INTERRUPT) }, "BR   " + hex4(l.code + INTERRUPT));
	return lines;
}

// The program laid into a ROM image of size bytes at its addresses modulo the size.
inline std::vector<uint8_t> image(const layout &l, size_t size)
{
	std::vector<uint8_t> rom(size, 0x00);
	for (const hand_line &line : program(l))
		for (size_t i = 0; i < line.bytes.size(); i++)
			rom[(line.at + i) % size] = line.bytes[i];
	return rom;
}

// The CHIP-8 interpreter's stand-in (region "chip8", 512 bytes): it
// points R0 at the program behind it and idles.
inline const std::vector<hand_line> chip8_interpreter = {
	{ 0x0000, { 0xf8, 0x02 }, "LDI  #02" },
	{ 0x0002, { 0xb0 }, "PHI  R0" },
	{ 0x0003, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0005, { 0xa0 }, "PLO  R0" },
	{ 0x0006, { 0x30, 0x06 }, "BR   0006" },
};

inline std::map<std::string, std::vector<uint8_t>> vip_roms(uint8_t latch = 0x20)
{
	layout l = VIP;
	l.latch = latch;
	return { { "vipmon.bin", image(l, 0x200) }, { "chip8.bin", hand_image(chip8_interpreter, 0x200) } };
}

// The Studio II's four 512-byte ROMs, the Visicom's one and the MPT-02's
// three, each holding its part of the same 2 KB image.
inline std::map<std::string, std::vector<uint8_t>> studio2_roms(const std::string &system)
{
	const std::vector<uint8_t> rom = image(system == "visicom" ? VISICOM : STUDIO2, 0x800);
	auto part = [&](size_t from, size_t length) {
		return std::vector<uint8_t>(rom.begin() + ptrdiff_t(from), rom.begin() + ptrdiff_t(from + length));
	};
	if (system == "studio2")
		return { { "studio2-0.bin", part(0, 0x200) }, { "studio2-1.bin", part(0x200, 0x200) },
			     { "studio2-2.bin", part(0x400, 0x200) }, { "studio2-3.bin", part(0x600, 0x200) } };
	if (system == "visicom")
		return { { "visicom.bin", rom } };
	return { { "mpt02-0.bin", part(0, 0x400) }, { "mpt02-1.bin", part(0x400, 0x400) } };
}

// The settings file (cfg/vip.cfg) of a VIP with Run/Reset at Run and the
// sound board chosen.
inline std::string vip_settings(int sound, const std::string &system = "vip")
{
	return "<?xml version=\"1.0\"?>\n<voxaconfig version=\"" + std::to_string(CONFIG_VERSION) +
	       "\">\n\t<system name=\"" + system + "\">\n\t\t<input>\n"
	       "\t\t\t<port tag=\"RUN\" type=\"KEYPAD\" mask=\"1\" defvalue=\"0\" value=\"1\" />\n"
	       "\t\t\t<port tag=\"SOUND\" type=\"CONFIG\" mask=\"3\" defvalue=\"0\" value=\"" + std::to_string(sound) +
	       "\" />\n\t\t</input>\n\t</system>\n</voxaconfig>\n";
}

} // namespace cosmacrom
