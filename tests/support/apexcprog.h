// apexcprog.h - APEXC programs of ours as cylinder images: instruction
// words built from their fields (checked against the disassembler by the
// tests) and a 4096-byte drum, each word most significant byte first.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Functions by number: 0 Stop, 2 P (punch R's top 5 bits), 8 +c (A = X),
// 12 T (R = X), 14 A (store A at X).
inline uint32_t apexc_word(uint32_t function, uint32_t x, uint32_t y, uint32_t c6 = 0)
{
	return (x << 22) | (y << 12) | (function << 8) | (c6 << 1);
}

// The drum with the words given by address; the rest 0.
inline std::string apexc_cylinder(const std::map<uint32_t, uint32_t> &words)
{
	std::string bytes(4096, '\0');
	for (const auto &w : words)
		for (int b = 0; b < 4; b++)
			bytes[4 * w.first + b] = char(w.second >> (24 - 8 * b));
	return bytes;
}

// The status word's drum address (sysrun -status 4A8: byte 4 x 298): 0x80
// with DE B0 61 behind it while running, 0 when done.
const uint32_t kApexcStatusWord = 298;
const uint32_t kApexcDoneWord = 299;
const uint32_t kApexcCodes = 300;

// Punches each code (0-31) in turn, then sets the status word to done and
// stops: the program from word 0, the codes from word 300.
inline std::string apexc_punch_program(const std::string &codes)
{
	std::map<uint32_t, uint32_t> words;
	uint32_t at = 0;
	for (size_t n = 0; n < codes.size(); n++, at += 2)
	{
		words[kApexcCodes + uint32_t(n)] = uint32_t(uint8_t(codes[n]) & 0x1f) << 27;
		words[at] = apexc_word(12, kApexcCodes + uint32_t(n), at + 1);
		words[at + 1] = apexc_word(2, 0, at + 2);
	}
	words[at] = apexc_word(8, kApexcDoneWord, at + 1);
	words[at + 1] = apexc_word(14, kApexcStatusWord, at + 2);
	words[at + 2] = apexc_word(0, 0, at + 2);
	words[kApexcDoneWord] = 0x00deb061;
	words[kApexcStatusWord] = 0x80deb061;
	return apexc_cylinder(words);
}
