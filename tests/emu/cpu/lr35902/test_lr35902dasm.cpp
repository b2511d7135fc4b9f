// Tests of the LR35902 disassembler.
#include "emu/cpu/lr35902/lr35902dasm.h"

#include "../z80/zilogref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace {

// Checks the LR35902 disassembler in two ways: against a reference disassembler, and against
// hand-written tables of bytes, text and flags. For the reference comparison, two rewriting
// functions bring both sides to one spelling, with numbers in decimal, so that only real
// differences remain. The tables bypass that rewriting and pin the exact text, spacing and hex
// digits included.
const size_t LR35902_MAX_BYTES = 3;

// These flag sets are ORed with the instruction's length in the tables, so 3 | OVER expects a
// three-byte instruction to step over.
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

bool starts_with(const std::string &text, const char *prefix)
{
	// compare clamps the count to the text's length, so a text shorter than the prefix is simply
	// unequal.
	return text.compare(0, strlen(prefix), prefix) == 0;
}

// Undefined opcodes print themselves in hex, without "$".
std::string lr35902_ours(const std::vector<uint8_t> &, const std::string &text)
{
	// Size 5 limits this to exactly two hex digits after "db ", so "db d3" becomes "db 211".
	if (text.size() == 5 && starts_with(text, "db ") && isxdigit(static_cast<unsigned char>(text[3])) && isxdigit(static_cast<unsigned char>(text[4])))
		return "db " + std::to_string(strtoul(text.c_str() + 3, nullptr, 16));
	return text;
}

// The reference's "ldh" forms are ld with the full address, "ldhl sp,n" is
// ld hl,sp+n, "sub a,r" is sub r, and ours prints signed bytes unsigned.
std::string lr35902_reference(const std::vector<uint8_t> &, const std::string &text, uint32_t &)
{
	// The trailing space keeps "ldhl" out of this branch.
	if (starts_with(text, "ldh "))
	{
		size_t open = text.find('(');
		size_t close = text.find(')');
		std::string inside = text.substr(open + 1, close - open - 1);
		// The mask makes signed and unsigned offsets agree: -1 and 255 both give 65535.
		std::string address = inside == "c" ? "65280+c" : std::to_string(0xff00 + (std::stoi(inside) & 0xff));
		// The text before the parenthesis is kept, so both directions work: "ldh a,(68)" becomes
		// "ld a,(65348)" and "ldh (68),a" becomes "ld (65348),a".
		return "ld " + text.substr(4, open - 4) + "(" + address + ")" + text.substr(close + 1);
	}
	if (starts_with(text, "ldhl sp,"))
		return "ld hl,sp+" + std::to_string(std::stoi(text.substr(8)) & 0xff);
	// "add sp,-5" becomes "add sp,251".
	if (starts_with(text, "add sp,"))
		return "add sp," + std::to_string(std::stoi(text.substr(7)) & 0xff);
	if (starts_with(text, "sub a,"))
		return "sub " + text.substr(6);
	return text;
}

const dasmref_rules lr35902_rules = { lr35902_ours, lr35902_reference, nullptr };

TEST(LR35902Dasm, EveryOpcodeMatchesTheReference)
{
	zilogref_expect_matches(lr35902_dasm, LR35902_MAX_BYTES, "gbz80", false, lr35902_rules);
}

TEST(LR35902Dasm, Forms)
{
	// Jump targets count from the next instruction: FFFEh + 2 + 5 gives 10005h, and at 0100h an
	// offset of FEh (-2) leads back to 0100h.
	dasm_expect_cases(lr35902_dasm, LR35902_MAX_BYTES, {
		// relative targets are not wrapped
		{ 0xfffe, { 0x18, 0x05 }, "jr   $10005", 2 | S },
		{ 0x0100, { 0x20, 0xfe }, "jr   nz,$0100", 2 | S },
		// the page at FF00
		{ 0, { 0xf0, 0x44 }, "ld   a,($FF44)", 2 | S },
		{ 0, { 0xe0, 0x00 }, "ld   ($FF00),a", 2 | S },
		{ 0, { 0xe2 }, "ld   ($FF00+c),a", 1 | S },
		{ 0, { 0xf2 }, "ld   a,($FF00+c)", 1 | S },
		// the LR35902's own forms
		{ 0, { 0x08, 0x34, 0x12 }, "ld   ($1234),sp", 3 | S },
		{ 0, { 0x22 }, "ld   (hl+),a", 1 | S },
		{ 0, { 0x3a }, "ld   a,(hl-)", 1 | S },
		{ 0, { 0xe8, 0xfb }, "add  SP,$FB", 2 | S },
		{ 0, { 0xf8, 0x80 }, "ld   hl,sp+$80", 2 | S },
		{ 0, { 0xea, 0x00, 0xc0 }, "ld   ($C000),a", 3 | S },
		{ 0, { 0xcb, 0x37 }, "swap a", 2 | S },
		{ 0, { 0xee, 0x0f }, "xor  $0F", 2 | S },
		// undefined opcodes take one byte
		{ 0, { 0xd3, 0x00 }, "db   d3", 1 | S },
		{ 0, { 0xfd, 0x00 }, "db   fd", 1 | S },
		{ 0, { 0xdd, 0x21 }, "db   dd", 1 | S },
		// step flags
		{ 0, { 0x10, 0x00 }, "stop", 1 | OVER },
		{ 0, { 0x76 }, "halt", 1 | OVER },
		{ 0, { 0xcd, 0x00, 0x40 }, "call $4000", 3 | OVER },
		{ 0, { 0xdc, 0x00, 0x40 }, "call c,$4000", 3 | OVER },
		{ 0, { 0xef }, "rst  $28", 1 | OVER },
		{ 0, { 0xc9 }, "ret", 1 | OUT },
		{ 0, { 0xd0 }, "ret  nc", 1 | OUT },
		{ 0, { 0xd9 }, "reti", 1 | OUT },
		{ 0, { 0x18, 0x00 }, "jr   $0002", 2 | S },
	});
}

TEST(LR35902Dasm, OpcodesAndOperandsFromTheirOwnBytes)
{
	// The last list supplies the operand bytes and the first the opcode. They differ on purpose:
	// the text must show 0Fh from the last list, not the 00h beside the opcode.
	dasm_expect_cases(lr35902_dasm, LR35902_MAX_BYTES, {
		{ 0, { 0xf0, 0x00 }, "ld   a,($FF0F)", 2 | S, { 0x00, 0x0f } },
		{ 0, { 0xfa, 0x00, 0x00 }, "ld   a,($8000)", 3 | S, { 0x00, 0x00, 0x80 } },
	});
}

TEST(LR35902Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(lr35902_dasm, LR35902_MAX_BYTES, 100000);
}

}

