// cpulisting.h - a program given line by line on the CPU fixture: each
// line's bytes checked against what the core's disassembler prints for them.
#pragma once

#include "cputest.h"
#include "emu/cpu/dasm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// One line of a listed program: its bytes and what the disassembler prints.
struct cpu_listed_line
{
	std::vector<uint8_t> bytes;
	const char *         text;
};

// Loads the lines from address, each checked to disassemble to its text
// and its length; the address after the last.
inline uint32_t cpu_load_listing(cpu_test &t, cpu_disassemble_func dasm, uint32_t address,
                                 const std::vector<cpu_listed_line> &lines)
{
	for (const cpu_listed_line &l : lines)
	{
		char text[DASM_BUFFER_SIZE];
		uint8_t bytes[DASM_MIN_FETCH] = {};
		std::copy(l.bytes.begin(), l.bytes.begin() + std::min(l.bytes.size(), sizeof(bytes)), bytes);
		const uint32_t result = dasm(nullptr, text, address, bytes, bytes, 0);
		EXPECT_EQ(std::string(text), l.text);
		EXPECT_EQ(result & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
		t.load(address, l.bytes);
		address += uint32_t(l.bytes.size());
	}
	return address;
}
