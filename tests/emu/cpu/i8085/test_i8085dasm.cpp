// Tests of the 8080 and 8085 disassembler.
#include "emu/cpu/i8085/i8085dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The longest instruction is an opcode with a 16-bit operand.
const size_t I8085_MAX_BYTES = 3;

using namespace dasm_word;

TEST(I8085Dasm, Forms)
{
	// Each row gives the address, the opcode bytes, the expected text, and the length combined
	// with the step flags. The last two rows add separate argument bytes that differ from the
	// opcode bytes: MVI must print $22 and not $11.
	dasm_expect_cases(i8085_dasm, I8085_MAX_BYTES, {
		{ 0, { 0xcd, 0x34, 0x12 }, "call $1234", 3 | OVER },
		{ 0, { 0xf4, 0x34, 0x12 }, "cp   $1234", 3 | OVER },
		{ 0, { 0xc9 }, "ret", 1 | OUT },
		{ 0, { 0xd8 }, "rc", 1 | OUT },
		{ 0, { 0xff }, "rst  7", 1 | OVER },
		{ 0, { 0x3a, 0x00, 0x80 }, "ldax $8000", 3 | S },
		{ 0, { 0x10 }, "asrh (*)", 1 | S },
		{ 0, { 0x38, 0x05 }, "ldes $05", 2 | S },
		{ 0, { 0x28, 0x05 }, "ldeh $05 (*)", 2 | S },
		{ 0, { 0xdd, 0x34, 0x12 }, "jnx  $1234 (*)", 3 | S },
		{ 0, { 0x39 }, "dad sp", 1 | S },
		{ 0, { 0x4e }, "mov  c,m", 1 | S },
		{ 0, { 0x96 }, "sub  m", 1 | S },
		{ 0, { 0x76 }, "hlt", 1 | S },
		{ 0, { 0x00 }, "nop", 1 | S },
		{ 0, { 0xcb }, "rstv 8 (*)", 1 | OVER },
		// operands come from the argument bytes
		{ 0, { 0x06, 0x11 }, "mvi  b,$22", 2 | S, { 0x06, 0x22 } },
		{ 0, { 0xc3, 0x11, 0x11 }, "jmp  $4433", 3 | S, { 0xc3, 0x33, 0x44 } },
	});
}

TEST(I8085Dasm, RandomBytes)
{
	dasm_expect_well_formed(i8085_dasm, I8085_MAX_BYTES, 20000);
}

// The reference's Intel names where the table has its own.
std::string reference_text(const std::string &text)
{
	// The trailing spaces keep "lda " from matching a text that already starts with "ldax". Only
	// the matched prefix is replaced, so the operand stays as it was.
	static const char *const names[][2] =
	{
		{ "lda ", "ldax " }, { "sta ", "stax " }, { "pop psw", "pop a" }, { "push psw", "push a" },
	};
	if (text == "cmc")
		return "cmf";
	for (const auto &name : names)
		if (text.compare(0, strlen(name[0]), name[0]) == 0)
			return name[1] + text.substr(strlen(name[0]));
	return text;
}

TEST(I8085Dasm, EveryOpcodeMatchesTheReference)
{
	std::string dz80 = dasmref_require("dz80", "d52");
	if (dz80.empty())
		return;
	std::vector<std::vector<uint8_t>> cases;
	// Two operand pairs for each of the 256 opcodes make 512 cases. The words read 1234h and
	// 80FEh, so swapped operand bytes would show.
	for (const auto &operands : { std::vector<uint8_t>{ 0x34, 0x12 }, std::vector<uint8_t>{ 0xfe, 0x80 } })
		for (int op = 0; op < 256; op++)
			cases.push_back({ uint8_t(op), operands[0], operands[1] });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t, std::string &error) {
		return dasmref_d52(dz80, "-85 -d -b", "d85", image, error);
	};
	reference.origin = 0;
	// Four bytes for each case hold the longest instruction and at least one filler byte after it.
	reference.slot = 4;
	reference.fill = 0x07;   // rlc: the reference skips bytes 00 and ff
	dasmref_rules rules;
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
		return reference_text(text);
	};
	// Returns the reason why an opcode may differ from the reference, or nullptr where the texts
	// have to agree. RIM and SIM, 20h and 30h, are not listed, so they are compared.
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		switch (bytes[0])
		{
			case 0x00: case 0xff:
				return "the reference takes these bytes for unused memory and skips them";
			case 0x08: case 0x10: case 0x18: case 0x28: case 0x38: case 0xcb: case 0xd9: case 0xdd: case 0xed: case 0xfd:
				return "the undocumented 8085 instructions are decoded; the reference shows data";
			default:
				return nullptr;
		}
	};
	dasmref_expect_same(i8085_dasm, I8085_MAX_BYTES, reference, cases, rules);
}

}
