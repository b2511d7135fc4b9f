// cgc7900rom.h - a ROM of the tests' own for the CGC 7900: 68000 code
// assembled at test time with binutils-m68k-linux-gnu, split into the
// set's sixteen interleaved 4 KB files, and a character ROM of our own.
//
// The code runs from 800000 (the initial stack and PC are its first eight
// bytes, copied to 0 at reset). It writes DE B0 61 and an empty text after
// its status byte CGC7900_STATUS (in RAM), sets the status to 0x80, runs
// the body, then sets it to 0 and loops; "failed" sets it to 1.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t CGC7900_STATUS = 0x1000;
constexpr uint32_t CGC7900_RESULT = 0x1010;

inline std::string cgc7900_rom_source(const std::string &body)
{
	return R"(	.text
	.long 0x8000
	.long start
start:
	move.b #0xde,0x1001
	move.b #0xb0,0x1002
	move.b #0x61,0x1003
	move.b #0,0x1004
	move.b #0x80,0x1000
)" + body + R"(
	move.b #0,0x1000
pass:
	bra pass
failed:
	move.b #1,0x1000
stay:
	bra stay
)";
}

// The 64 KB image (at 800000) as the set's files: at each 8 KB, the even
// bytes in one file and the odd bytes in the other.
inline std::map<std::string, std::vector<uint8_t>> cgc7900_rom_files(std::vector<uint8_t> rom,
                                                                     const std::vector<uint8_t> &chars)
{
	static const char *const names[16] = {
		"210274 800k even a3ee term 1.4.ue24", "210275 800k odd bbb3 term 1.4.uf24",
		"210276 802k even 0c22 term 1.4.ue22", "210277 802k odd b58c term 1.4.uf22",
		"210278 804k even eaf4 term 1.4.ue21", "210279 804k odd 3f6d term 1.4.uf21",
		"210280 806k even 679d term 1.4.ue20", "210281 1.4 806k odd sum 611e.uf20",
		"su7700 210282 808k even opmod term 1.4 sum 2550.ue18", "su7700 210283 808k odd opmod term 1.4 sum faca.uf18",
		"210258 80ak even b2f6 mon 1.3.ue15", "210259 80ak odd cd66 mon 1.3.uf15",
		"210244 80c even ce40 dos 1.6b.ue13", "210245 80c odd 1ac3 dos 1.6b.uf13",
		"210290 idris even rel3 sum 0cce.ue12", "210291 idris odd rel3 sum 5d11.uf12",
	};
	rom.resize(0x10000, 0xff);
	std::map<std::string, std::vector<uint8_t>> files;
	for (int n = 0; n < 16; n++)
	{
		std::vector<uint8_t> &file = files[names[n]];
		const size_t base = size_t(n / 2) * 0x2000 + size_t(n & 1);
		for (size_t i = 0; i < 0x1000; i++)
			file.push_back(rom[base + 2 * i]);
	}
	files["norm chrset 4b40.ua13"] = std::vector<uint8_t>(chars.begin(), chars.begin() + 0x400);
	files["alt 46a7.ua14"] = std::vector<uint8_t>(chars.begin() + 0x400, chars.end());
	return files;
}
