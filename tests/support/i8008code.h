// i8008code.h - hand-encoded 8008 programs: each instruction with the text
// our disassembler must give it, checked as the program is laid out.
#pragma once

#include "emu/cpu/i8008/8008dasm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct i8008_line
{
	std::vector<uint8_t> bytes;
	const char *         text;   // the disassembly
};

// The program's bytes from at on; each line's length and text are checked
// against the disassembler.
inline std::vector<uint8_t> i8008_checked_bytes(uint32_t at, const std::vector<i8008_line> &lines)
{
	std::vector<uint8_t> out;
	for (const i8008_line &l : lines)
	{
		char text[DASM_BUFFER_SIZE];
		uint8_t bytes[I8008_DASM_MAX_BYTES] = {};
		for (size_t i = 0; i < l.bytes.size() && i < I8008_DASM_MAX_BYTES; i++)
			bytes[i] = l.bytes[i];
		const uint32_t length = i8008_disassemble(nullptr, text, at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(length, l.bytes.size()) << text;
		EXPECT_EQ(std::string(text), l.text);
		out.insert(out.end(), l.bytes.begin(), l.bytes.end());
		at += uint32_t(l.bytes.size());
	}
	return out;
}
