// zilogref.cpp - the Zilog family's disassemblers against objdump.
#include "zilogref.h"

#include <gtest/gtest.h>

std::vector<std::vector<uint8_t>> zilogref_sweep(const uint8_t (&operands)[3], bool index_pages)
{
	std::vector<std::vector<uint8_t>> cases;
	auto prefixed = [](int op) { return op == 0xcb || op == 0xdd || op == 0xed || op == 0xfd; };
	// Without index pages CB is the one prefix held back, so DD, ED and FD go in as plain opcodes:
	// 255 cases here against 252 with index pages.
	for (int op = 0; op < 256; op++)
		if (!prefixed(op) || (!index_pages && op != 0xcb))
			cases.push_back({ uint8_t(op), operands[0], operands[1], operands[2] });
	for (int op = 0; op < 256; op++)
		cases.push_back({ 0xcb, uint8_t(op) });
	if (!index_pages)
		return cases;
	for (int op = 0; op < 256; op++)
		cases.push_back({ 0xed, uint8_t(op), operands[0], operands[1], operands[2] });
	for (uint8_t prefix : { 0xdd, 0xfd })
	{
		// Only CB is skipped, since the next loop covers it. A prefix behind a prefix, such as DD
		// DD or DD ED, stays in.
		for (int op = 0; op < 256; op++)
			if (op != 0xcb)
				cases.push_back({ prefix, uint8_t(op), operands[0], operands[1], operands[2] });
		// The displacement comes before the opcode on these pages: DD CB 05 06 is opcode 06 with
		// displacement 5.
		for (int op = 0; op < 256; op++)
			cases.push_back({ prefix, 0xcb, operands[0], uint8_t(op) });
	}
	return cases;
}

std::string zilogref_ours(const std::vector<uint8_t> &, const std::string &text)
{
	// "rlc b=(ix+5)" and "bit b=0,(ix+5)"
	size_t blank = text.find(' ');
	// The size test comes before the index, so text[blank + 2] exists. Text without a blank, or
	// without "=" two places after it, goes back unchanged.
	if (blank == std::string::npos || text.size() < blank + 3 || text[blank + 2] != '=')
		return text;
	std::string mnemonic = text.substr(0, blank);
	std::string operands = text.substr(blank + 3);
	if (mnemonic == "bit")
		return mnemonic + " " + operands;
	// The letter between the blank and the "=" moves behind the operands.
	return mnemonic + " " + operands + "," + text[blank + 1];
}

std::string zilogref_reference(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length)
{
	// to_string writes decimal, so a lone DD must read "db 221" to match. The result then gets
	// length 2 and the second byte in decimal too.
	if ((bytes[0] == 0xdd || bytes[0] == 0xfd) && length == 1 && text == "db " + std::to_string(bytes[0]))
	{
		length = 2;
		return text + "," + std::to_string(bytes[1]);
	}
	if (text == "rrd" || text == "rld")
		return text + " (hl)";
	if (text == "in f,(c)")
		return "in 0,(c)";
	if (text.compare(0, 4, "sli ") == 0)
		return "sll " + text.substr(4);
	return text;
}

void zilogref_expect_matches(cpu_disassemble_func dasm, size_t maxbytes, const char *machine, bool index_pages,
                             const dasmref_rules &rules)
{
	std::string objdump = dasmref_require("z80-unknown-coff-objdump", "binutils-z80");
	if (objdump.empty())
		return;
	// As a signed displacement 05h is +5 and FBh is -5.
	const uint8_t operand_sets[2][3] = { { 0x05, 0x34, 0x12 }, { 0xfb, 0x80, 0xff } };
	for (const auto &operands : operand_sets)
	{
		std::string error;
		std::vector<std::string> mismatches =
		    dasmref_sweep(dasm, maxbytes, objdump, machine, zilogref_sweep(operands, index_pages), rules, error);
		// A failed ASSERT leaves this function at once, so the second operand set is not tried.
		// The calling test itself goes on.
		ASSERT_EQ(error, "");
		for (const std::string &mismatch : mismatches)
			ADD_FAILURE() << mismatch;
	}
}
