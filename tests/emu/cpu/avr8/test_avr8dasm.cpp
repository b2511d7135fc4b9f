// Tests of the AVR8 disassembler.
#include "emu/cpu/avr8/avr8dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The longest instructions, JMP, CALL, LDS and STS, take two 16-bit words.
const size_t AVR8_MAX_BYTES = 4;

using namespace dasm_word;

TEST(Avr8Dasm, Forms)
{
	// Each row gives an address, the instruction words, the exact text and the length in bytes
	// with its flags. Jump targets are encoded in words and printed in bytes, so 1234h appears as
	// 002468. MOVW encodes register pairs: the nibbles 2 and 3 of 0123h stand for R5:R4 and R7:R6.
	dasm_expect_cases(avr8_disassemble, AVR8_MAX_BYTES, {
		{ 0, dasm_le16({ 0x9508 }), "RET", 2 | S },
		{ 0, dasm_le16({ 0x9518 }), "RETI", 2 | S },
		{ 0, dasm_le16({ 0x940c, 0x1234 }), "JMP     0x002468", 4 | S },
		{ 0, dasm_le16({ 0x95fe, 0x0000 }), "CALL    0x7c0000", 4 | S },
		{ 0, dasm_le16({ 0xcfff }), "RJMP    fffffffe", 2 | S },
		{ 0, dasm_le16({ 0xdfff }), "RCALL   fffffffe", 2 | S },
		{ 0, dasm_le16({ 0xf3f9 }), "BREQ    0001fffe", 2 | S },
		{ 0, dasm_le16({ 0xf009 }), "BREQ    00000002", 2 | S },
		{ 0, dasm_le16({ 0xf7f9 }), "BRNE    0001fffe", 2 | S },
		{ 0, dasm_le16({ 0x9504 }), "Undefined (00009504)", 2 | S },
		{ 0, dasm_le16({ 0x0000 }), "NOP", 2 | S },
		{ 0, dasm_le16({ 0x00ff }), "NOP", 2 | S },
		{ 0, dasm_le16({ 0x0123 }), "MOVW    R5:R4, R7:R6", 2 | S },
		{ 0, dasm_le16({ 0x0f01 }), "ADD     R16, R17", 2 | S },
		{ 0, dasm_le16({ 0x0212 }), "MULS    R17, R18", 2 | S },
		{ 0, dasm_le16({ 0x0377 }), "MULSU   R23, R23", 2 | S },
		{ 0, dasm_le16({ 0x031a }), "FMUL    R17, R18", 2 | S },
		{ 0, dasm_le16({ 0x03a3 }), "FMULS   R18, R19", 2 | S },
		{ 0, dasm_le16({ 0x03fd }), "FMULSU  R23, R21", 2 | S },
		{ 0, dasm_le16({ 0xe5a5 }), "LDI     R26, 0x55", 2 | S },
		{ 0, dasm_le16({ 0x8185 }), "LD(D)   R24, Z+05", 2 | S },
		{ 0, dasm_le16({ 0xae8f }), "ST(D)   Y+3f, R8", 2 | S },
		{ 0, dasm_le16({ 0x9180, 0x0100 }), "LDS     R24, (0x0100)", 4 | S },
		{ 0, dasm_le16({ 0x9380, 0x0100 }), "STS     (0x0100), R24", 4 | S },
		{ 0, dasm_le16({ 0x920f }), "PUSH    R0", 2 | S },
		{ 0, dasm_le16({ 0x91ff }), "POP     R31", 2 | S },
		{ 0, dasm_le16({ 0x9478 }), "SEI", 2 | S },
		{ 0, dasm_le16({ 0x94f8 }), "CLI", 2 | S },
		{ 0, dasm_le16({ 0x9509 }), "ICALL", 2 | S },
		{ 0, dasm_le16({ 0x9519 }), "EICALL", 2 | S },
		{ 0, dasm_le16({ 0x9429 }), "Undefined (00009429)", 2 | S },
		{ 0, dasm_le16({ 0x95f8 }), "SPM     Z+", 2 | S },
		{ 0, dasm_le16({ 0x9628 }), "ADIW    R29:R28, 0x08", 2 | S },
		{ 0, dasm_le16({ 0x9a0f }), "SBI     0x01, 7", 2 | S },
		{ 0, dasm_le16({ 0xbe0f }), "OUT     0x3f, R0", 2 | S },
		{ 0, dasm_le16({ 0xb60f }), "IN      R0, 0x3f", 2 | S },
		{ 0, dasm_le16({ 0xfe07 }), "SBRS    R0, 7", 2 | S },
		{ 0, dasm_le16({ 0x9e01 }), "MUL     R0, R17", 2 | S },
	});
}

TEST(Avr8Dasm, RandomBytes)
{
	dasm_expect_well_formed(avr8_disassemble, AVR8_MAX_BYTES, 50000);
}

// The mnemonic, in the reference's words.
std::string our_mnemonic(const std::string &text)
{
	// The comparisons are in lower case while the disassembler prints capitals, so the text must
	// already be lowered when it arrives. A text without a space, such as ret, is taken whole.
	std::string word = text.substr(0, text.find(' '));
	if (word == "undefined")
		return ".word";
	if (word == "ld(d)" || word == "st(d)")
	{
		// A load has its displacement at the end (r24, z+00), a store before the comma (y+00, r8),
		// hence the two searches. Displacement 0 has the same encoding as the plain form, which
		// the reference calls ld or st; z+05 becomes ldd.
		bool zero = text.size() >= 3 && text.compare(text.size() - 3, 3, "+00") == 0;
		bool load = word[0] == 'l';
		zero = zero || text.find("+00,") != std::string::npos;
		return zero ? (load ? "ld" : "st") : (load ? "ldd" : "std");
	}
	// Two names for one encoding: brlo and brcs both branch on carry set, brsh and brcc on carry
	// clear.
	static const std::map<std::string, std::string> names =
	{
		{ "brlo", "brcs" }, { "brsh", "brcc" },
	};
	auto found = names.find(word);
	return found == names.end() ? word : found->second;
}

TEST(Avr8Dasm, EveryWordMatchesTheReference)
{
	std::string objdump = dasmref_require("avr-objdump", "binutils-avr");
	if (objdump.empty())
		return;
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(DASM_LITTLE_ENDIAN, { 0x0000 });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		// avr:6 is the architecture whose program counter is wider than 16 bits, in line with the
		// EICALL and the 7c0000 call target in Forms.
		return dasmref_objdump(objdump, "avr:6", image, origin, error);
	};
	reference.slot = 4;
	reference.origin = 0;
	dasmref_rules rules;
	// Only mnemonics are handed over, from both sides, so operands are not compared here; the rows
	// of Forms pin those down.
	rules.ours = [](const std::vector<uint8_t> &, const std::string &text) { return our_mnemonic(text); };
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
		return text.substr(0, text.find(' '));
	};
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		uint32_t w = bytes[0] | (bytes[1] << 8);
		// Word 0000h is left out because both sides call it nop.
		if (w > 0 && w < 0x100)
			return "any word 00xx is a nop; the reference shows data";
		// The mask keeps the five opcode bits and bit 3, so FE07h (sbrs r0, 7) must still match
		// while FE0Fh is excused.
		if ((w & 0xf808) == 0xf808)
			return "bld, bst, sbrc and sbrs do not check bit 3";
		// Bits 4-8, the register, and the two low bits, which tell the four instructions apart,
		// are masked off: 9315h gives 9204h as well.
		if ((w & 0xfe0c) == 0x9204)
			return "xch, las, lac and lat of the later cores are not decoded";
		// Bits 4-7 are free, which covers the 16 words 940Bh to 94FBh.
		if ((w & 0xff0f) == 0x940b)
			return "des of the later cores is not decoded";
		return nullptr;
	};
	dasmref_expect_same(avr8_disassemble, AVR8_MAX_BYTES, reference, cases, rules);
}

}
