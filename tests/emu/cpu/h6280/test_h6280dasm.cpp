// Tests of the HuC6280 disassembler.
#include "emu/cpu/h6280/h6280dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

namespace {

const size_t H6280_MAX_BYTES = 7;

using namespace dasm_word;

TEST(H6280Dasm, Forms)
{
	dasm_expect_cases(h6280_dasm_disassemble, H6280_MAX_BYTES, {
		{ 0, { 0x73, 0x00, 0x20, 0x00, 0x30, 0x10, 0x00 }, "tii  $2000 $3000 $0010", 7 | S },
		{ 0, { 0xea }, "nop", 1 | S },
		{ 0, { 0x00 }, "brk", 1 | S },
		{ 0, { 0x0a }, "asl  a", 1 | S },
		{ 0, { 0x20, 0x34, 0x12 }, "jsr  $1234", 3 | OVER },
		{ 0x1000, { 0x44, 0xfe }, "bsr  $1000", 2 | OVER },
		{ 0, { 0x60 }, "rts", 1 | OUT },
		{ 0, { 0x40 }, "rti", 1 | S },
		{ 0, { 0x0b }, "ill  $0B", 1 | S },
		{ 0x2000, { 0x8f, 0x12, 0xfd }, "bbs0 $12 $2000", 3 | S },
		{ 0xfffe, { 0x8f, 0x12, 0x7f }, "bbs0 $12 $0080", 3 | S },
		{ 0, { 0x83, 0x12, 0x34 }, "tst  #$12 $34", 3 | S },
		{ 0, { 0xb3, 0x12, 0x34, 0x56 }, "tst  #$12 $5634,x", 4 | S },
		{ 0, { 0x43, 0x01 }, "tma  #$01", 2 | S },
		{ 0, { 0x7c, 0x34, 0x12 }, "jmp  ($1234),X", 3 | S },
		// of a word the low byte is an argument byte, the high byte an opcode byte
		{ 0, { 0xad, 0x34, 0x12 }, "lda  $1278", 3 | S, { 0xad, 0x78, 0x56 } },
		{ 0, { 0xa9, 0x34 }, "lda  #$78", 2 | S, { 0xa9, 0x78 } },
	});
}

TEST(H6280Dasm, RandomBytes)
{
	dasm_expect_well_formed(h6280_dasm_disassemble, H6280_MAX_BYTES, 50000);
}

// The reference separates the operands of the block, test and bit-branch
// instructions with commas.
std::string our_text(const std::vector<uint8_t> &bytes, const std::string &text)
{
	std::string out = text;
	size_t blank = out.find(' ');
	for (size_t i = blank + 1; blank != std::string::npos && i < out.size(); i++)
		if (out[i] == ' ')
			out[i] = ',';
	if (out.compare(0, 4, "ill ") == 0)
		return ".byte " + std::to_string(bytes[0]);
	// the table prints jmp (abs,x) as "($1234),X"
	if (bytes[0] == 0x7c)
		out = out.substr(0, out.size() - 3) + ",x)";
	return out;
}

std::string reference_text(const std::string &text)
{
	if (text == "inc a" || text == "dec a")
		return text == "inc a" ? "ina" : "dea";
	return text;
}

TEST(H6280Dasm, EveryOpcodeMatchesTheReference)
{
	std::string da65 = dasmref_require("da65", "cc65");
	if (da65.empty())
		return;
	std::vector<std::vector<uint8_t>> cases;
	// branch targets land on slot starts: the reference splits an instruction
	// that a label points into
	for (const auto &operands : { std::vector<uint8_t>{ 0x0e, 0x0d, 0x38, 0x10, 0x40, 0x20 },
	                              std::vector<uint8_t>{ 0xee, 0xfd, 0x12, 0x34, 0x56, 0x78 } })
		for (int op = 0; op < 256; op++)
		{
			std::vector<uint8_t> bytes = { uint8_t(op) };
			bytes.insert(bytes.end(), operands.begin(), operands.end());
			cases.push_back(bytes);
		}
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_da65(da65, "huc6280", image, origin, error);
	};
	reference.fill = 0xea;   // nop
	reference.slot = 16;
	dasmref_rules rules;
	rules.ours = our_text;
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
		return reference_text(text);
	};
	// The reference's own labels, from bytes it decodes past a case, can
	// split a seven-byte block transfer: those get an image of their own.
	auto block = [](const std::vector<uint8_t> &bytes) {
		uint8_t op = bytes[0];
		return op == 0x73 || op == 0xc3 || op == 0xd3 || op == 0xe3 || op == 0xf3;
	};
	rules.differs = [&](const std::vector<uint8_t> &bytes) { return block(bytes) ? "checked alone" : nullptr; };
	dasmref_expect_same(h6280_dasm_disassemble, H6280_MAX_BYTES, reference, cases, rules);

	std::vector<std::vector<uint8_t>> blocks;
	for (const std::vector<uint8_t> &bytes : cases)
		if (block(bytes))
			blocks.push_back(bytes);
	rules.differs = nullptr;
	dasmref_expect_same(h6280_dasm_disassemble, H6280_MAX_BYTES, reference, blocks, rules);
}

}
