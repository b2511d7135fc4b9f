// Tests of the 6502-family disassembler.
#include "emu/cpu/m6502/m6502dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks five disassembler functions in three ways: fixed bytes against exact text and result,
// random bytes for well-formed output, and, for three of the five, each opcode against the da65
// disassembler. The last goes through expect_model, which builds the byte cases, runs the tool and
// rewrites both texts into one common spelling before they are compared. A differs function gives
// the reason why an opcode is expected to disagree, or null when the texts must match.
const size_t M6502_MAX_BYTES = 3;

using namespace dasm_word;

TEST(M6502Dasm, Forms)
{
	// A row gives the address, the bytes, the exact text and the result, which is the length
	// combined with a step flag. Branch targets count from the next instruction and wrap at 16
	// bits: bne at 1000h with feh gives 1000h + 2 - 2 = 1000h, and bpl at fffeh with 05h gives
	// 10005h, printed as $0005.
	dasm_expect_cases(m6502_dasm, M6502_MAX_BYTES, {
		{ 0, { 0x20, 0x34, 0x12 }, "jsr  $1234", 3 | OVER },
		{ 0, { 0x60 }, "rts  ", 1 | OUT },
		{ 0, { 0x40 }, "rti  ", 1 | OUT },
		{ 0x1000, { 0xd0, 0xfe }, "bne  $1000", 2 | S },
		{ 0xfffe, { 0x10, 0x05 }, "bpl  $0005", 2 | S },
		{ 0, { 0x00, 0x05 }, "brk  #$05", 2 | S },
		{ 0, { 0x02 }, "kil  $02", 1 | S },
		{ 0, { 0x0a }, "asl  a", 1 | S },
		{ 0, { 0x6c, 0x34, 0x12 }, "jmp  ($1234)", 3 | S },
		{ 0, { 0xb1, 0x80 }, "lda  ($80),y", 2 | S },
		{ 0, { 0xa1, 0x80 }, "lda  ($80,x)", 2 | S },
		{ 0, { 0xb6, 0x80 }, "ldx  $80,y", 2 | S },
		{ 0, { 0xbe, 0x34, 0x12 }, "ldx  $1234,y", 3 | S },
		{ 0, { 0xea }, "nop  ", 1 | S },
	});
	// The bit branches are three bytes long, so their target counts from address + 3: 2000h + 3 -
	// 3 = 2000h. At fffeh the sum 10001h + 7fh = 10080h keeps its fifth digit, unlike the bpl row
	// above.
	dasm_expect_cases(m65c02_dasm, M6502_MAX_BYTES, {
		{ 0, { 0x03 }, "ill  $03", 1 | S },
		{ 0, { 0x02, 0x12 }, "nop  #$12", 2 | S },
		{ 0, { 0x44, 0x12 }, "nop  $12", 2 | S },
		{ 0, { 0xf4, 0x12 }, "nop  $12,x", 2 | S },
		{ 0, { 0x5c, 0x34, 0x12 }, "nop  $1234,x", 3 | S },
		{ 0x2000, { 0x0f, 0x12, 0xfd }, "bbr  0,$12,$2000", 3 | S },
		{ 0xfffe, { 0xff, 0x12, 0x7f }, "bbs  7,$12,$10080", 3 | S },   // not wrapped
		{ 0, { 0xd7, 0x12 }, "smb  5,$12", 2 | S },
		{ 0, { 0x7c, 0x34, 0x12 }, "jmp  ($1234),X", 3 | S },
		{ 0, { 0xb2, 0x80 }, "lda  ($80)", 2 | S },
	});
	// The 16-bit displacement counts from address + 2, the last operand byte, although the
	// instruction is three bytes long: 1000h + 2 - 2 = 1000h.
	dasm_expect_cases(m65sc02_dasm, M6502_MAX_BYTES, {
		{ 0x1000, { 0x63, 0xfe, 0xff }, "bsr  $1000", 3 | OVER },
	});
	// The 65SC02's table is the 65C02's but for 63.
	for (int op = 0; op < 256; op++)
	{
		char c02[DASM_BUFFER_SIZE], sc02[DASM_BUFFER_SIZE];
		const uint8_t bytes[3] = { uint8_t(op), 0x34, 0x12 };
		const uint32_t a = m65c02_dasm(nullptr, c02, 0x1000, bytes, bytes, 0);
		const uint32_t b = m65sc02_dasm(nullptr, sc02, 0x1000, bytes, bytes, 0);
		// Works in both directions: all other opcodes must agree in result and text, and 63h must
		// differ in at least one of them.
		EXPECT_EQ(op != 0x63, a == b && std::string(c02) == sc02) << op;
	}
	// The word branch also counts from address + 2: 1000h + 2 + 1000h = 2002h.
	dasm_expect_cases(m4510_dasm, M6502_MAX_BYTES, {
		{ 0, { 0x12, 0x80 }, "ora  ($80),z", 2 | S },
		{ 0, { 0x62, 0x04 }, "rtn  #$04", 2 | OUT },
		{ 0, { 0xf4, 0x34, 0x12 }, "phw  #1234", 3 | S },
		{ 0, { 0x82, 0x05 }, "sta  (s,$05),y", 2 | S },
		{ 0, { 0x92, 0x05 }, "sta  ($05),z", 2 | S },
		{ 0, { 0xb2, 0x05 }, "lda  ($05),z", 2 | S },
		{ 0x1000, { 0x83, 0x00, 0x10 }, "bra  $2002", 3 | S },
	});
	dasm_expect_cases(deco16_dasm, M6502_MAX_BYTES, {
		{ 0, { 0x00, 0x05 }, "brk  #$05", 2 | S },
		{ 0, { 0x63, 0x05 }, "nop  $05", 2 | S },
		{ 0, { 0xab, 0x05 }, "ill  $AB", 1 | S },
		{ 0, { 0x0c, 0x34, 0x12 }, "tsb  $1234", 3 | S },
		{ 0, { 0x89, 0x05 }, "bit  #$05", 2 | S },
		{ 0, { 0x67, 0x05 }, "VBL  $05", 2 | S },
		{ 0, { 0x0b, 0x05 }, "u0B  $05", 2 | S },
		{ 0, { 0x04 }, "ill  $04", 1 | S },
	});
}

TEST(M6502Dasm, RandomBytes)
{
	for (cpu_disassemble_func dasm : { m6502_dasm, m65c02_dasm, m65sc02_dasm, m4510_dasm, deco16_dasm })
		dasm_expect_well_formed(dasm, M6502_MAX_BYTES, 20000);
}

// The reference's names of the undocumented NMOS opcodes.
std::string reference_text(const std::string &text)
{
	// Each pair holds the reference's name first and the name used here second.
	static const char *const names[][2] =
	{
		{ "isc", "isb" }, { "alr", "asr" }, { "jam", "kil" }, { "las", "ast" }, { "axs", "asx" },
	};
	// Compared as whole text, since only the accumulator forms have another name: "inc a" becomes
	// "ina", while "inc $12" stays as it is.
	if (text == "inc a" || text == "dec a")
		return text == "inc a" ? "ina" : "dea";
	std::string out = text;
	// The name must be the whole text or be followed by a space, so a longer mnemonic is left
	// alone. No replacement is itself a first name in the table, so the order of the pairs does
	// not matter.
	for (const auto &name : names)
		if (out.compare(0, 3, name[0]) == 0 && (out.size() == 3 || out[3] == ' '))
			out.replace(0, 3, name[1]);
	return out;
}

// bbr and bbs carry their bit in the mnemonic in the reference; data bytes
// are the opcode alone on both sides.
std::string our_text(const std::vector<uint8_t> &bytes, const std::string &text)
{
	// The rules below count on lower case and a single space after the mnemonic. "bbr 0,$12,$2000"
	// has its bit at index 4 and its next operand at index 6, and becomes "bbr0 $12,$2000".
	std::string out = text;
	for (const char *name : { "bbr ", "bbs ", "rmb ", "smb " })
		if (out.compare(0, 4, name) == 0)
			out = out.substr(0, 3) + out[4] + " " + out.substr(6);
	// The opcode is written in decimal, so "ill $03" becomes ".byte 3".
	if (out.compare(0, 4, "ill ") == 0)
		return ".byte " + std::to_string(bytes[0]);
	if (out.compare(0, 4, "kil ") == 0)
		return "kil";
	// the table prints jmp (abs,x) as "($1234),X"
	if (bytes[0] == 0x7c && out.size() > 3 && out.compare(out.size() - 3, 3, "),x") == 0)
		out = out.substr(0, out.size() - 3) + ",x)";
	return out;
}

const char *nmos_differs(const std::vector<uint8_t> &bytes)
{
	switch (bytes[0])
	{
		case 0x00:
			return "brk takes its signature byte";
		case 0x0b: case 0x2b: case 0x8b: case 0x93: case 0x9b: case 0x9c: case 0x9e: case 0x9f: case 0xab: case 0xbb:
			return "these undocumented opcodes have names of their own here";
		default:
			return nullptr;
	}
}

const char *cmos_differs(const std::vector<uint8_t> &bytes)
{
	if (bytes[0] == 0x00)
		return "brk takes its signature byte";
	// The mask keeps the low five bits, which selects 02, 22, 42 and so on up to e2. Of these a2
	// is a real instruction, ldx immediate, and must still match.
	if ((bytes[0] & 0x1f) == 0x02 && bytes[0] != 0xa2)
		return "a two-byte no-operation here; the reference shows data";
	switch (bytes[0])
	{
		case 0x44: case 0x54: case 0xd4: case 0xf4: case 0x5c: case 0xdc: case 0xfc:
			return "a no-operation with an operand here; the reference shows data";
	}
	if (bytes[0] == 0xcb || bytes[0] == 0xdb)
		return "the reference's 65C02 has the later wai and stp";
	return nullptr;
}

const char *sc02_differs(const std::vector<uint8_t> &bytes)
{
	// Low bits 111 cover the columns x7 and xf, where rmb, smb, bbr and bbs lie.
	if ((bytes[0] & 0x07) == 0x07)
		return "this 65SC02 keeps the bit instructions of the 65C02; the reference's has none";
	if (bytes[0] == 0x63)
		return "bsr with a 16-bit displacement; the reference has none";
	return cmos_differs(bytes);
}

void expect_model(cpu_disassemble_func dasm, const char *cpu, const char *(*differs)(const std::vector<uint8_t> &))
{
	std::string da65 = dasmref_require("da65", "cc65");
	// This only leaves the helper, so the calling test goes on to its next model.
	if (da65.empty())
		return;
	// Two operand pairs for 256 opcodes make 512 cases, with displacements that fit slots of 8
	// bytes. A two-byte branch with 36h lands 2 + 54 = 56 bytes on, 7 slots; with 86h it lands 2 -
	// 122 = -120 bytes away, 15 slots back. A three-byte bit branch takes the second operand: 3 +
	// 21 = 24, or 3 - 3 = 0, its own start.
	std::vector<std::vector<uint8_t>> cases;
	// branch targets land on slot starts: the reference splits an instruction
	// that a label points into
	for (const auto &operands : { std::vector<uint8_t>{ 0x36, 0x15 }, std::vector<uint8_t>{ 0x86, 0xfd } })
		for (int op = 0; op < 256; op++)
			cases.push_back({ uint8_t(op), operands[0], operands[1] });
	dasmref_reference reference;
	// Captures the locals by reference, so this object must not be used after the function
	// returns.
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_da65(da65, cpu, image, origin, error);
	};
	reference.fill = 0xea;   // nop, so that the reference finds its way back
	// The operand bytes above depend on this size; change them together.
	reference.slot = 8;
	dasmref_rules rules;
	rules.ours = our_text;
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
		return reference_text(text);
	};
	rules.differs = differs;
	dasmref_expect_same(dasm, M6502_MAX_BYTES, reference, cases, rules);
}

TEST(M6502Dasm, EveryOpcodeMatchesTheReference)
{
	expect_model(m6502_dasm, "6502x", nmos_differs);
	expect_model(m65c02_dasm, "65c02", cmos_differs);
	expect_model(m65sc02_dasm, "65sc02", sc02_differs);
}

}
