// sc61860code.h - hand-encoded SC61860 programs: each instruction with the
// text our disassembler gives it, checked as the program is laid out.
// Relative jumps show the disassembler's target, opcode address +/- n; the
// CPU lands one byte further (it counts from the operand byte).
#pragma once

#include "emu/cpu/sc61860/sc61860dasm.h"

#include <cstdint>
#include <string>
#include <vector>

struct sc61860_line
{
	std::vector<uint8_t> bytes;
	std::string          text;   // the disassembly
};

// The program's bytes from at on; every line whose length or text differs
// from the disassembler's is named in *mismatch (left empty when all agree).
inline std::vector<uint8_t> sc61860_checked_bytes(uint32_t at, const std::vector<sc61860_line> &lines,
                                                  std::string *mismatch)
{
	std::vector<uint8_t> out;
	for (const sc61860_line &l : lines)
	{
		char text[DASM_BUFFER_SIZE];
		uint8_t bytes[SC61860_DASM_MAX_BYTES] = {};
		for (size_t i = 0; i < l.bytes.size() && i < SC61860_DASM_MAX_BYTES; i++)
			bytes[i] = l.bytes[i];
		const uint32_t length = sc61860_disassemble(nullptr, text, at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		if (length != l.bytes.size() || text != l.text)
			*mismatch += l.text + " disassembles as " + text + "\n";
		out.insert(out.end(), l.bytes.begin(), l.bytes.end());
		at += uint32_t(l.bytes.size());
	}
	return out;
}
