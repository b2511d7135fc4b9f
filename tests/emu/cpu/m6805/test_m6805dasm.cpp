// Tests of the 6805 disassembler.
#include "emu/cpu/m6805/m6805dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace dasm_word;

// Each case gives an address, the bytes, the expected text and a length joined to step flags.
// Branch targets count from the end of the instruction: ad 10 at 200h is two bytes long, so it
// goes to 200h + 2 + 10h = 212h, and fd as the third byte at 100h leads back to 100h.
TEST(M6805Dasm, Forms)
{
	dasm_expect_cases(m6805_disassemble, M6805_DASM_MAX_BYTES, {
		{ 0x200, { 0xad, 0x10 }, "bsr   $212", 2 | OVER },
		{ 0x100, { 0x00, 0x20, 0xfd }, "brset 0,$20,$100", 3 | S },
		{ 0x100, { 0x0f, 0x20, 0x10 }, "brclr 7,$20,$113", 3 | S },
		{ 0, { 0x81 }, "rts   ", 1 | OUT },
		{ 0, { 0x80 }, "rti   ", 1 | OUT },
		{ 0, { 0x82 }, "*ill  ", 1 | S },
		{ 0, { 0x1b, 0x05 }, "bclr  5,$005", 2 | S },
		{ 0x300, { 0x20, 0xfe }, "bra   $300", 2 | S },
		{ 0, { 0xa6, 0x7f }, "lda   #$7F", 2 | S },
		{ 0, { 0xb7, 0x10 }, "sta   $10", 2 | S },
		{ 0, { 0xcd, 0x12, 0x34 }, "jsr   $1234", 3 | OVER },
		{ 0, { 0xbd, 0x12 }, "jsr   $12", 2 | OVER },
		{ 0, { 0xfd }, "jsr   (x)", 1 | OVER },
		{ 0, { 0xee, 0x12 }, "ldx   (x+$12)", 2 | S },
		{ 0, { 0xd6, 0x12, 0x34 }, "lda   (x+$1234)", 3 | S },
		{ 0, { 0x6e, 0x04 }, "jmp   (x+$04)", 2 | S },
		{ 0, { 0x9d }, "nop   ", 1 | S },
	});
}

TEST(M6805Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(m6805_disassemble, M6805_DASM_MAX_BYTES, 100000);
}

// The reference writes the indexed forms as "offset,x" and names undefined
// bytes as data.
std::string our_text(const std::vector<uint8_t> &, const std::string &text)
{
	// Both text functions turn an undefined byte into the same word, so the different spellings
	// compare equal.
	if (text.compare(0, 4, "*ill") == 0)
		return "illegal";
	std::string out = text;
	size_t open = out.find("(x");
	if (open != std::string::npos)
	{
		size_t close = out.find(')', open);
		// With a plus sign the offset lies between "(x+" and ")", so "ldx   (x+$12)" becomes "ldx
		// $12,x". Without one it is empty and "(x)" becomes ",x".
		std::string offset = out[open + 2] == '+' ? out.substr(open + 3, close - open - 3) : "";
		out.replace(open, close - open + 1, offset + ",x");
	}
	return out;
}

// The reference drops the accumulator from the A-register mnemonics, calls
// asl lsl, marks 16-bit addresses with ">", prints immediates and 16-bit
// offsets signed and names undefined bytes as data.
std::string reference_text(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length)
{
	if (text.compare(0, 4, "fcb ") == 0)
	{
		// This is the one path that changes the caller's length; the others leave it as it came
		// in.
		length = 0;
		return "illegal";
	}
	std::string out = text;
	out.erase(std::remove(out.begin(), out.end(), '>'), out.end());
	std::string mnemonic = out.substr(0, out.find(' '));
	// mnemonic is taken before the insertion and not updated, so at most one name matches and a
	// single "a" is added.
	for (const char *name : { "sub", "cmp", "sbc", "and", "bit", "eor", "adc", "add" })
		if (mnemonic == name)
			out.insert(mnemonic.size(), "a");
	// Replacing just three characters keeps a register suffix, so lslx becomes aslx.
	if (mnemonic.compare(0, 3, "lsl") == 0)
		out.replace(0, 3, "asl");
	size_t minus = out.find('-');
	if (minus != std::string::npos)
	{
		bool immediate = minus > 0 && out[minus - 1] == '#';
		// Opcodes in row Dx carry a 16-bit offset and wrap at 10000h; the rest wrap at 100h.
		// Offset bytes fe a4 printed as -348 become 65188, and an immediate 80h printed as -128
		// becomes 128.
		int wrap = !immediate && (bytes[0] & 0xf0) == 0xd0 ? 0x10000 : 0x100;
		// If the number ends the text, end is npos, and the lengths computed from it still reach
		// to the end of the string.
		size_t end = out.find_first_not_of("0123456789", minus + 1);
		int value = std::stoi(out.substr(minus + 1, end - minus - 1));
		out.replace(minus, end - minus, std::to_string(wrap - value));
	}
	return out;
}

TEST(M6805Dasm, EveryOpcodeMatchesTheReference)
{
	std::string cstool = dasmref_require("cstool", "capstone-tool");
	if (cstool.empty())
		return;
	std::vector<std::vector<uint8_t>> cases;
	for (int op = 0; op < 256; op++)
		for (uint8_t operand : { 0x00, 0x34, 0x80, 0xfe })
			cases.push_back({ uint8_t(op), operand, uint8_t(operand ^ 0x5a) });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_cstool(cstool, "m6805", image, origin, error);
	};
	reference.fill = 0x9d;   // nop
	dasmref_rules rules;
	rules.ours = our_text;
	rules.reference = reference_text;
	// A returned string gives the reason a case is known to disagree with the reference; nullptr
	// means no difference is expected. The choice rests on the first byte alone.
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		if (bytes[0] >= 0x10 && bytes[0] <= 0x1f)
			return "row 1x sets the bit on even opcodes and clears it on odd ones; the reference swaps bset and bclr";
		if (bytes[0] == 0x6e || bytes[0] == 0x7e)
			return "the table has jmp (x+d) and jmp (x) at 6E and 7E; the reference shows data";
		if (bytes[0] == 0x42 || bytes[0] == 0x8e || bytes[0] == 0x8f)
			return "the table has no mul, stop and wait (42, 8E, 8F) of later family members: *ill";
		return nullptr;
	};
	dasmref_expect_same(m6805_disassemble, M6805_DASM_MAX_BYTES, reference, cases, rules);
}

}
