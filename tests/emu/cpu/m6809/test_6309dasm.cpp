// Tests of the HD6309 disassembler.
#include "emu/cpu/m6809/6309dasm.h"

#include "m6809ref.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>


namespace {

using namespace dasm_word;

// Checks the HD6309 disassembler in three ways: fixed encodings with their exact texts, a run over
// random bytes, and a comparison with cstool over all opcodes and index postbytes. For the
// comparison reference_text and our_text bring both sides to a common wording, and a rule names
// the cases where the two are known to differ. The comparison needs cstool and ends early without
// it.
TEST(HD6309Dasm, Forms)
{
	// A row holds the address, the bytes, the text, and the length combined with a step flag.
	// Branch targets count from the next instruction and wrap at 16 bits: BRA at FFFE with offset
	// 05 gives FFFE + 2 + 5 = 0005, and LBEQ at 0 with FF00 gives FF04.
	dasm_expect_cases(hd6309_disassemble, HD6309_DASM_MAX_BYTES, {
		{ 0x1000, { 0x8d, 0xfe }, "BSR   $1000", 2 | OVER },
		{ 0, { 0x39 }, "RTS   ", 1 | S },
		{ 0, { 0x3b }, "RTI   ", 1 | S },
		{ 0, { 0xa6, 0x9f, 0x12, 0x34 }, "LDA   [$1234]", 4 | S },
		{ 0, { 0xa6, 0x88, 0xf0 }, "LDA   -$10,X", 3 | S },
		{ 0, { 0x35, 0x86 }, "PULS  A,B,PC ; (PUL? PC=RTS)", 2 | S },
		{ 0, { 0x36, 0xc1 }, "PSHU  PC,S,CC", 2 | S },
		{ 0, { 0x11, 0x38, 0x12 }, "TFM   X+,Y+", 3 | S },
		{ 0, { 0x11, 0x39, 0x34 }, "TFM   U-,S-", 3 | S },
		{ 0, { 0x11, 0x3a, 0x56 }, "TFM   inv+,inv", 3 | S },
		{ 0, { 0x11, 0x3b, 0x01 }, "TFM   D,X+", 3 | S },
		{ 0, { 0x10, 0x00 }, "Illegal Opcode", 2 | S },
		{ 0, { 0x15 }, "Illegal Opcode", 1 | S },
		{ 0, { 0x11, 0x11 }, "Illegal Opcode", 2 | S },
		{ 0, { 0x01, 0x40, 0x10 }, "OIM   #$40,$10", 3 | S },
		{ 0, { 0x61, 0x40, 0x84 }, "OIM   #$40,,X", 3 | S },
		{ 0, { 0x71, 0x40, 0x12, 0x34 }, "OIM   #$40,$1234", 4 | S },
		{ 0, { 0x61, 0x40, 0x89, 0xff, 0xfe }, "OIM   #$40,-$0002,X", 5 | S },
		{ 0, { 0xcd, 0x12, 0x34, 0x56, 0x78 }, "LDQ   #$12345678", 5 | S },
		{ 0, { 0x10, 0x86, 0x12, 0x34 }, "LDW   #$1234", 4 | S },
		{ 0, { 0x11, 0x86, 0x12 }, "LDE   #$12", 3 | S },
		{ 0, { 0x10, 0x30, 0x6e }, "ADDR  W,E", 3 | S },
		{ 0, { 0x1f, 0xcd }, "TFR   0,0", 2 | S },
		{ 0, { 0x11, 0x30, 0x5a, 0x10 }, "BAND  A,3,2,$10", 4 | S },
		{ 0, { 0x11, 0x37, 0xc0, 0x10 }, "STBT  inv,0,0,$10", 4 | S },
		{ 0, { 0x10, 0xa6, 0x8f }, "LDW   ,W", 3 | S },
		{ 0, { 0xa6, 0xaf, 0x80, 0x00 }, "LDA   -$8000,W", 4 | S },
		{ 0, { 0xa6, 0xcf }, "LDA   ,W++", 2 | S },
		{ 0, { 0xa6, 0xef }, "LDA   ,--W", 2 | S },
		{ 0, { 0xa6, 0x90 }, "LDA   [,W]", 2 | S },
		// 0x8F with bit 4 is extended indirect whatever the register bits
		{ 0, { 0xa6, 0xbf, 0x12, 0x34 }, "LDA   [$1234]", 4 | S },
		{ 0, { 0xa6, 0xdf, 0xab, 0xcd }, "LDA   [$ABCD]", 4 | S },
		{ 0, { 0xa6, 0xff, 0x00, 0x10 }, "LDA   [$0010]", 4 | S },
		{ 0, { 0xa6, 0xb0, 0x00, 0x10 }, "LDA   [$0010,W]", 4 | S },
		{ 0, { 0xa6, 0x92 }, "LDA   Illegal Postbyte", 2 | S },
		{ 0, { 0xa6, 0x87 }, "LDA   E,X", 2 | S },
		{ 0, { 0xa6, 0xba }, "LDA   [F,Y]", 2 | S },
		{ 0, { 0xa6, 0xce }, "LDA   W,U", 2 | S },
		{ 0, { 0xa6, 0x1f }, "LDA   -$1,X", 2 | S },
		{ 0, { 0xa6, 0x8c, 0x80 }, "LDA   -$80,PC", 3 | S },
		{ 0, { 0xad, 0xf4 }, "JSR   [,S]", 2 | OVER },
		{ 0, { 0x9d, 0x10 }, "JSR   $10", 2 | OVER },
		{ 0, { 0xbd, 0x12, 0x34 }, "JSR   $1234", 3 | OVER },
		{ 0x0000, { 0x17, 0xff, 0xfd }, "LBSR  $0000", 3 | OVER },
		{ 0xfffe, { 0x20, 0x05 }, "BRA   $0005", 2 | S },
		{ 0x0000, { 0x10, 0x27, 0xff, 0x00 }, "LBEQ  $FF04", 4 | S },
		{ 0, { 0x10, 0x38 }, "PSHSW ", 2 | S },
		{ 0, { 0x11, 0x8f, 0x12, 0x34 }, "MULD  #$1234", 4 | S },
	});
}

TEST(HD6309Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(hd6309_disassemble, HD6309_DASM_MAX_BYTES, 100000);
}

// The reference writes the register lists in its own order and resolves a
// pc-relative index; its undefined bytes are data of one byte.
std::string reference_text(const std::vector<uint8_t> &, const std::string &text, uint32_t &length)
{
	if (text.compare(0, 4, "fcb ") == 0)
	{
		// The reference counts one data byte where ours takes an illegal 10 00 as two, so its
		// length cannot be used.
		length = 0;
		return "illegal";
	}
	std::string out = text;
	size_t semicolon = out.find("; ");   // between the immediate and the index of OIM, AIM, EIM and TIM
	// The blank goes with the semicolon: "#$40; $10" becomes "#$40,$10".
	if (semicolon != std::string::npos)
		out.replace(semicolon, 2, ",");
	// Replacing just the first three letters also covers the forms with a register suffix, such as
	// lsla.
	if (out.compare(0, 3, "lsl") == 0)
		out.replace(0, 3, "asl");
	// The operand is given up here, as in our_text, so for these lines the comparison covers no
	// more than the kind of addressing.
	if (out.find(",pcr") != std::string::npos)
		return "pc-relative";
	return out;
}

std::string our_text(const std::vector<uint8_t> &bytes, const std::string &text)
{
	// Matches both "Illegal Opcode" and "Illegal Postbyte", provided the text arrives in lower
	// case.
	if (text.find("illegal") != std::string::npos)
		return "illegal";
	uint8_t op = bytes[0];
	// Must come before the ",pc" test: 35 86 reads "puls a,b,pc" and would otherwise pass for a
	// pc-relative operand. PSHSW and its relatives begin with 10 or 11 and do not get here.
	if (op >= 0x34 && op <= 0x37)
		return m6809ref_stack_list(text);
	if (text.find(",pc") != std::string::npos)
		return "pc-relative";
	return text;
}

TEST(HD6309Dasm, EveryOpcodeAndPostbyteMatchesTheReference)
{
	std::string cstool = dasmref_require("cstool", "capstone-tool");
	if (cstool.empty())
		return;
	static const uint8_t fill = 0x12;   // NOP
	std::vector<std::vector<uint8_t>> cases;
	// Six cases for each value, 1536 in all: as an opcode on the three pages, then as the postbyte
	// of LDA, LDY and OIM. The bytes after it serve as operands, so 80 01 becomes a negative
	// offset where 16 bits are read.
	for (int op = 0; op < 256; op++)
	{
		cases.push_back({ uint8_t(op), 0x5a, 0x34, 0x56, 0x78 });
		cases.push_back({ 0x10, uint8_t(op), 0x5a, 0x34, 0x56 });
		cases.push_back({ 0x11, uint8_t(op), 0x5a, 0x34, 0x56 });
		cases.push_back({ 0xa6, uint8_t(op), 0x80, 0x01 });
		cases.push_back({ 0x10, 0xae, uint8_t(op), 0x80, 0x01 });
		cases.push_back({ 0x61, 0x40, uint8_t(op), 0x80, 0x01 });
	}
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_cstool(cstool, "hd6309", image, origin, error);
	};
	reference.fill = fill;
	dasmref_rules rules;
	rules.ours = [](const std::vector<uint8_t> &bytes, const std::string &text) {
		std::vector<uint8_t> filled = bytes;
		filled.resize(8, fill);
		return our_text(filled, text);
	};
	rules.reference = reference_text;
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		// The register codes 0 to 4 are D, X, Y, U and S, one in each half of the byte. The 5A
		// used in the cases has 5 and 10, so the TFM opcodes end up here.
		if (bytes[0] == 0x11 && bytes[1] >= 0x38 && bytes[1] <= 0x3b && ((bytes[2] >> 4) > 4 || (bytes[2] & 15) > 4))
			return "TFM names registers above S inv; the reference shows data";
		// The postbyte's position: 1 after A6, 2 after 61 and its immediate or after 10 AE. Zero
		// can stand for none because an opcode always comes first; post is then 0 and the tests
		// below do not match.
		size_t at = bytes[0] == 0xa6 ? 1 : bytes[0] == 0x61 || (bytes[0] == 0x10 && bytes[1] == 0xae) ? 2 : 0;
		uint8_t post = at != 0 ? bytes[at] : 0;
		// Drops the register bits and the indirect bit, so BA, which is [F,Y], is tested as 8A.
		// Form 80 counts only when indirect, since the plain one is the ordinary ,X+ and is still
		// compared.
		uint8_t form = post & 0x8f;
		bool indirect = (post & 0x10) != 0;
		if ((post & 0x80) != 0 && (form == 0x87 || form == 0x8a || form == 0x8e || (form == 0x8f && !indirect) ||
		                           (form == 0x80 && indirect)))
			return "the E, F and W accumulator offsets and the W-register index forms; the reference shows data";
		// 9F itself is left out, so it is still compared with the reference.
		if ((post & 0x9f) == 0x9f && post != 0x9f)
			return "the postbytes BF, DF and FF are extended indirect as 9F is; the reference shows data";
		return nullptr;
	};
	dasmref_expect_same(hd6309_disassemble, HD6309_DASM_MAX_BYTES, reference, cases, rules);
}

}
