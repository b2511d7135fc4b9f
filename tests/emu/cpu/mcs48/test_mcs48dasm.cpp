// Tests of the MCS-48 and UPI-41 disassembler.
#include "emu/cpu/mcs48/mcs48dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Checks two disassemblers, mcs48_disassemble and upi41_disassemble, in three ways: against
// hand-written cases, on random bytes, and against the external d48 tool for each first byte. In
// the last, expect_model builds the cases and the rules, and reference_text turns d48's wording
// into the form used here before the comparison.
const size_t MCS48_MAX_BYTES = 2;

using namespace dasm_word;

TEST(Mcs48Dasm, Forms)
{
	// The top three bits of a jmp or call opcode give the target's page: f4 has 111, so with 45 it
	// calls $745. The conditional jumps take the page from the address instead, so 12 45 at 0123
	// goes to $145.
	dasm_expect_cases(mcs48_disassemble, MCS48_MAX_BYTES, {
		{ 0x0123, { 0x03, 0x45 }, "add  a,#$45", 2 | S },
		{ 0x0123, { 0x24, 0x45 }, "jmp  $145", 2 | S },
		{ 0x0123, { 0x14, 0x45 }, "call $045", 2 | OVER },
		{ 0x0123, { 0xf4, 0x45 }, "call $745", 2 | OVER },
		{ 0x0123, { 0x12, 0x45 }, "jb0  $145", 2 | S },
		{ 0x0123, { 0x83 }, "ret", 1 | OUT },
		{ 0x0123, { 0x93 }, "retr", 1 | OUT },
		{ 0x0123, { 0xe8, 0x45 }, "djnz r0,$145", 2 | OVER },
		{ 0x0123, { 0xd6, 0x45 }, "illegal", 1 | S },
		{ 0x0123, { 0x08 }, "in   a,bus", 1 | S },
		{ 0x0123, { 0x01 }, "illegal", 1 | S },
		{ 0x0123, { 0xe3 }, "movp3 a,@a", 1 | S },
		{ 0x0123, { 0x3f }, "movd p7,a", 1 | S },
		// a conditional jump at the end of a page stays in the page of the opcode
		{ 0x01ff, { 0xc6, 0x10 }, "jz   $110", 2 | S },
	});
	// Bytes d6 and 08 swap roles here: d6 is now a two-byte jump, while 08, a bus read above,
	// becomes illegal.
	dasm_expect_cases(upi41_disassemble, MCS48_MAX_BYTES, {
		{ 0x0123, { 0xd6, 0x45 }, "jnibf $145", 2 | S },
		{ 0x0123, { 0x08 }, "illegal", 1 | S },
		{ 0x0123, { 0x01 }, "illegal", 1 | S },
		{ 0x0123, { 0x90 }, "mov  sts,a", 1 | S },
		{ 0x0123, { 0x86, 0x45 }, "jobf $145", 2 | S },
	});
}

TEST(Mcs48Dasm, RandomBytes)
{
	dasm_expect_well_formed(mcs48_disassemble, MCS48_MAX_BYTES, 20000);
	dasm_expect_well_formed(upi41_disassemble, MCS48_MAX_BYTES, 20000);
}

// The reference's names for the port and bus instructions.
std::string reference_text(const std::string &text, uint32_t &length)
{
	static const char *const names[][2] =
	{
		{ "ins a,bus", "in a,bus" }, { "outl bus,a", "out bus,a" }, { "in a,dbb", "in a,dbb" },
		{ "out dbb,a", "out dbb,a" },
	};
	// The match is on the whole string, so the spacing must be exactly as listed.
	for (const auto &name : names)
		if (text == name[0])
			return name[1];
	// undefined bytes show as data ("db75h") or as a stray address
	if (text.empty() || isdigit(static_cast<unsigned char>(text[0])) || text.compare(0, 2, "db") == 0)
	{
		length = 0;   // the reference's data runs are as long as it likes
		return "illegal";
	}
	return text;
}

void expect_model(cpu_disassemble_func dasm, const char *options)
{
	// An empty path ends the comparison early, before a case is built.
	std::string d48 = dasmref_require("d48", "d52");
	if (d48.empty())
		return;
	// Each opcode gets the operand 45, whether it uses one or not; slot and fill below match this
	// two-byte layout.
	std::vector<std::vector<uint8_t>> cases;
	for (int op = 0; op < 256; op++)
		cases.push_back({ uint8_t(op), 0x45 });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t, std::string &error) {
		return dasmref_d52(d48, options, "d48", image, error);
	};
	reference.origin = 0;
	reference.slot = 2;
	reference.fill = 0x45;
	dasmref_rules rules;
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &length) {
		return reference_text(text, length);
	};
	// Only the first byte decides; nullptr means no difference is excused.
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		if (bytes[0] == 0x00)
			return "the reference takes byte 00 for unused memory and skips it";
		if (bytes[0] == 0x01)
			return "idl of the later models is not in this table";
		return nullptr;
	};
	dasmref_expect_same(dasm, MCS48_MAX_BYTES, reference, cases, rules);
}

TEST(Mcs48Dasm, EveryOpcodeMatchesTheReference)
{
	// Both runs share cases and rules; only the UPI-41 one adds -1.
	expect_model(mcs48_disassemble, "-d -b");
	expect_model(upi41_disassemble, "-1 -d -b");
}

}
