// Tests of the 6800-family disassembler.
#include "emu/cpu/m6800/m6800dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the disassembler entry points of the 6800 family in three ways. Fixed rows pin the text
// and the length-and-flag word of chosen encodings, random bytes check that output is well formed,
// and all 256 first bytes are compared with cstool for three models. For that comparison both
// texts are rewritten to one spelling before they meet, and model_differs names the opcodes where
// the two disagree on purpose.
const size_t M6800_MAX_BYTES = 4;

using namespace dasm_word;

TEST(M6800Dasm, Forms)
{
	// The last value of a row joins the length with flags. Branch targets count from the next
	// instruction: 8d fe at 2000h gives 2002h - 2 = 2000h, and 20 05 at FFFEh gives 10000h + 5 =
	// 10005h.
	dasm_expect_cases(m6800_dasm, M6800_MAX_BYTES, {
		{ 0, { 0x18 }, "illegal", 1 | S },
		{ 0, { 0x04 }, "illegal", 1 | S },
		{ 0x2000, { 0x8d, 0xfe }, "bsr  $2000", 2 | OVER },
		{ 0, { 0x39 }, "rts  ", 1 | OUT },
		{ 0, { 0x3b }, "rti  ", 1 | OUT },
		{ 0, { 0xbd, 0x12, 0x34 }, "jsr  $1234", 3 | OVER },
		{ 0, { 0x12 }, "asx1 (s+1)", 1 | S },
		{ 0, { 0x87, 0x55 }, "sta  #$55", 2 | S },
		{ 0, { 0xcd, 0x12, 0x34 }, "illegal", 1 | S },
		{ 0, { 0xa6, 0x10 }, "lda  (x+$10)", 2 | S },
		{ 0, { 0xce, 0x12, 0x34 }, "ldx  #$1234", 3 | S },
		// relative targets are not wrapped to 16 bits
		{ 0xfffe, { 0x20, 0x05 }, "bra  $10005", 2 | S },
		{ 0x0000, { 0x20, 0xfc }, "bra  $FFFFFFFE", 2 | S },
	});
	// The byte CDh is a one-byte illegal in the 6800 rows but takes its two operand bytes here, so
	// the tables must differ in length as well as in name.
	dasm_expect_cases(m6801_dasm, M6800_MAX_BYTES, {
		{ 0, { 0x18 }, "illegal", 1 | S },
		{ 0, { 0x61, 0x0f, 0x10 }, "illegal", 1 | S },
		{ 0, { 0xcd, 0x12, 0x34 }, "std  #$1234", 3 | S },
	});
	dasm_expect_cases(m6803_dasm, M6800_MAX_BYTES, {
		{ 0, { 0x04 }, "lsrd ", 1 | S },
		{ 0, { 0x9d, 0x20 }, "jsr  $20", 2 | OVER },
	});
	dasm_expect_cases(hd63701_dasm, M6800_MAX_BYTES, {
		{ 0, { 0x18 }, "xgdx ", 1 | S },
		{ 0, { 0x61, 0x0f, 0x10 }, "aim  #$0F,(x+$10)", 3 | S },
		{ 0, { 0x71, 0x0f, 0x10 }, "aim  #$0F,$10", 3 | S },
		{ 0, { 0x04 }, "lsrd ", 1 | S },
	});
	dasm_expect_cases(nsc8105_dasm, M6800_MAX_BYTES, {
		{ 0, { 0xfd, 0x12, 0x34 }, "ldx  $1234", 3 | S },
		{ 0, { 0xfc, 0x12, 0x34 }, "addx $1234", 3 | S },   // rearranged 0xfc
		{ 0, { 0xec, 0x12 }, "adcx #$12", 2 | S },          // rearranged 0xec
		{ 0, { 0x04 }, "illegal", 1 | S },                  // lsrd: a 6801 addition
		{ 0, { 0x3a }, "rts  ", 1 | OUT },                  // 0x39 rearranged
	});
}

TEST(M6800Dasm, RandomBytes)
{
	// The 6802 and 6808 entry points are exercised here only; the other tests leave them out.
	for (cpu_disassemble_func dasm : { m6800_dasm, m6801_dasm, m6802_dasm, m6803_dasm, m6808_dasm, hd63701_dasm, nsc8105_dasm })
		dasm_expect_well_formed(dasm, M6800_MAX_BYTES, 20000);
}

// The reference's names of the accumulator forms and its operand syntax.
std::string reference_text(const std::string &text, uint32_t &length)
{
	// The reference shows an undecodable byte as data. Length 1 matches the one-byte "illegal"
	// that our side reports.
	if (text.compare(0, 4, "fcb ") == 0)
	{
		length = 1;
		return "illegal";
	}
	std::string out = text;
	static const char *const names[][2] =
	{
		{ "ldaa", "lda" }, { "ldab", "ldb" }, { "staa", "sta" }, { "stab", "stb" },
		{ "oraa", "ora" }, { "orab", "orb" }, { "cpx", "cmpx" },
	};
	for (const auto &name : names)
	{
		size_t size = strlen(name[0]);
		// The name must end at a blank or at the end of the text, so a longer mnemonic that merely
		// starts with it is left alone.
		if (out.compare(0, size, name[0]) == 0 && (out.size() == size || out[size] == ' '))
			out.replace(0, size, name[1]);
	}
	size_t semicolon = out.find("; ");
	if (semicolon != std::string::npos)
		out.replace(semicolon, 2, ",");
	return out;
}

// "(x+16)" is the reference's "16,x".
std::string our_text(const std::string &text)
{
	// "aim #15,(x+16)" becomes "aim #15,16,x", which is also what reference_text makes of "aim
	// #15; 16,x".
	size_t open = text.find("(x+");
	if (open == std::string::npos)
		return text;
	size_t close = text.find(')', open);
	return text.substr(0, open) + text.substr(open + 3, close - open - 3) + ",x";
}

// Where a model's table and the reference differ on purpose.
const char *model_differs(int model, uint8_t op)
{
	// A null result claims no difference. CDh gives null for the 6800, whose table has no std
	// immediate either.
	switch (op)
	{
		case 0x12: case 0x13:
			return "asx1 and asx2 are decoded; the reference shows data";
		case 0x87: case 0x8f: case 0xc7: case 0xcf:
			return "the store-immediate forms are decoded; the reference shows data";
		case 0xcd:
			return model == 6800 ? nullptr : "std immediate is decoded; the reference shows data";
		case 0x1a:
			return model == 63701 ? "slp is not in this table" : nullptr;
		default:
			return nullptr;
	}
}

void expect_model(cpu_disassemble_func dasm, int model, const char *mode)
{
	std::string cstool = dasmref_require("cstool", "capstone-tool");
	if (cstool.empty())
		return;
	std::vector<std::vector<uint8_t>> cases;
	// The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
	for (int op = 0; op < 256; op++)
		cases.push_back({ uint8_t(op), 0x01, 0x01 });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_cstool(cstool, mode, image, origin, error);
	};
	reference.fill = 0x01;   // NOP, so that the reference finds its way back
	dasmref_rules rules;
	rules.ours = [](const std::vector<uint8_t> &, const std::string &text) { return our_text(text); };
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &length) {
		return reference_text(text, length);
	};
	rules.differs = [model](const std::vector<uint8_t> &bytes) { return model_differs(model, bytes[0]); };
	dasmref_expect_same(dasm, M6800_MAX_BYTES, reference, cases, rules);
}

TEST(M6800Dasm, EveryOpcodeMatchesTheReference)
{
	// The second argument picks the exceptions in model_differs and the third the cstool mode, so
	// the two names need not agree: the 6803 table is held against mode m6801.
	expect_model(m6800_dasm, 6800, "m6800");
	expect_model(m6803_dasm, 6803, "m6801");
	expect_model(hd63701_dasm, 63701, "hd6301");
}

}
