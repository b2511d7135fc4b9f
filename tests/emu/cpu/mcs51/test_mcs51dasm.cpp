// Tests of the MCS-51 disassembler.
#include "emu/cpu/mcs51/mcs51dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

namespace {

// Checks five disassembler entry points against tables of bytes and expected text, feeds them
// random bytes, and compares the base variant with the external program d52. A table row gives the
// address, the instruction bytes, the printed line, and the length combined with a flag. The
// variants are told apart by the register and bit names they print, so the same bytes appear under
// several entry points with different text.
const size_t MCS51_MAX_BYTES = 3;

using namespace dasm_word;

// Relative targets count from the next instruction: 1234 + 3 + 41 gives $1278, and an offset of FD
// (-3) leads back to $1234. Bit 30 prints as $26.0 because bits below 80 sit eight to a byte from
// 20 up. MOV direct,direct stores its source first, so the bytes 30, 41 print as $41,$30. AJMP
// takes its page from the following address, hence $0830 from 07FE.
TEST(Mcs51Dasm, Forms)
{
	dasm_expect_cases(mcs51_disassemble, MCS51_MAX_BYTES, {
		{ 0x1234, { 0x10, 0x30, 0x41 }, "jbc   $26.0,$1278", 3 | S },
		{ 0x1234, { 0x85, 0x30, 0x41 }, "mov   $41,$30", 3 | S },
		{ 0x1234, { 0x90, 0x30, 0x41 }, "mov   dptr,#$3041", 3 | S },
		{ 0x1234, { 0x11, 0x30, 0x41 }, "acall $1030", 2 | OVER },
		{ 0x1234, { 0x22 }, "ret", 1 | OUT },
		{ 0x1234, { 0x32 }, "reti", 1 | OUT },
		{ 0x1234, { 0xd4 }, "da    a", 1 | S },
		{ 0x1234, { 0xa5 }, "ill/rsv", 1 | S },
		{ 0x1234, { 0xb4, 0x30, 0xfd }, "cjne  a,#$30,$1234", 3 | S },
		{ 0x1234, { 0xd8, 0xfe }, "djnz  r0,$1234", 2 | OVER },
		{ 0x1234, { 0xd5, 0x81, 0xfd }, "djnz  sp,$1234", 3 | OVER },
		{ 0x1234, { 0xa0, 0x8c }, "orl   c,/tr0", 2 | S },
		// bit addresses
		{ 0, { 0xc2, 0x7e }, "clr   $2F.6", 2 | S },
		{ 0, { 0xc2, 0x7f }, "clr   $2F.7", 2 | S },
		{ 0, { 0xc2, 0x80 }, "clr   p0.0", 2 | S },
		{ 0, { 0xc2, 0x8c }, "clr   tr0", 2 | S },
		{ 0, { 0xc2, 0xc9 }, "clr   $C8.1", 2 | S },
		// direct addresses
		{ 0, { 0x05, 0x00 }, "inc   rb0r0", 2 | S },
		{ 0, { 0x05, 0x1f }, "inc   rb3r7", 2 | S },
		{ 0, { 0x05, 0x20 }, "inc   $20", 2 | S },
		{ 0, { 0x05, 0x81 }, "inc   sp", 2 | S },
		{ 0, { 0x05, 0xc9 }, "inc   $C9", 2 | S },
		// page boundaries and the 16-bit wrap
		{ 0x07fe, { 0x01, 0x30 }, "ajmp  $0830", 2 | S },
		{ 0x07fe, { 0x11, 0x30 }, "acall $0830", 2 | OVER },
		{ 0xfffe, { 0x80, 0x30 }, "sjmp  $0030", 2 | S },
		{ 0x0100, { 0x10, 0x98, 0x00 }, "jbc   ri,$0103", 3 | S },
	});
	// Bit C9 and byte C8 have names here, while the base table prints bit C9 as $C8.1.
	dasm_expect_cases(i8052_disassemble, MCS51_MAX_BYTES, {
		{ 0, { 0xc2, 0xc9 }, "clr   ct2", 2 | S },
		{ 0, { 0x05, 0xc8 }, "inc   t2con", 2 | S },
	});
	dasm_expect_cases(i80c51_disassemble, MCS51_MAX_BYTES, {
		{ 0, { 0xc2, 0xc9 }, "clr   $C8.1", 2 | S },
	});
	dasm_expect_cases(i80c52_disassemble, MCS51_MAX_BYTES, {
		{ 0, { 0x05, 0xb7 }, "inc   iph", 2 | S },
		{ 0, { 0xc2, 0xc9 }, "clr   ct2", 2 | S },
	});
	// Byte 98 and bit 98 are looked up separately: one prints i2con, the other xstp, where the
	// base variant prints ri for that bit.
	dasm_expect_cases(ds5002fp_disassemble, MCS51_MAX_BYTES, {
		{ 0, { 0x05, 0x98 }, "inc   i2con", 2 | S },
		{ 0x0100, { 0x10, 0x98, 0x00 }, "jbc   xstp,$0103", 3 | S },
		{ 0, { 0xc2, 0xd8 }, "clr   ct0", 2 | S },
	});
}

// The two names of one instruction do not overwrite each other.
TEST(Mcs51Dasm, TwoNamesInOneLine)
{
	// Source and destination are both named registers here, so name text kept in one shared buffer
	// would show the same name twice.
	dasm_expect_cases(i8052_disassemble, MCS51_MAX_BYTES, {
		{ 0, { 0x85, 0xc8, 0x81 }, "mov   sp,t2con", 3 | S },
	});
}

TEST(Mcs51Dasm, RandomBytes)
{
	for (cpu_disassemble_func dasm : { mcs51_disassemble, i8052_disassemble, i80c51_disassemble, i80c52_disassemble, ds5002fp_disassemble })
		dasm_expect_well_formed(dasm, MCS51_MAX_BYTES, 20000);
}

TEST(Mcs51Dasm, EveryOpcodeMatchesTheReference)
{
	// An empty path ends the test before anything is compared.
	std::string d52 = dasmref_require("d52", "d52");
	if (d52.empty())
		return;
	// Two operand pairs for each of 256 opcodes make 512 cases. As a last-byte offset, 41 branches
	// forward and FB (-5) backward.
	std::vector<std::vector<uint8_t>> cases;
	// operands that name no register: both sides print the hex address
	for (const auto &operands : { std::vector<uint8_t>{ 0x30, 0x41 }, std::vector<uint8_t>{ 0x7e, 0xfb } })
		for (int op = 0; op < 256; op++)
			cases.push_back({ uint8_t(op), operands[0], operands[1] });
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t, std::string &error) {
		return dasmref_d52(d52, "-d -b", "d52", image, error);
	};
	reference.origin = 0;
	// Four bytes leave room for the longest instruction, which has three.
	reference.slot = 4;
	dasmref_rules rules;
	// Bytes the reference prints as data count as the undefined opcode, so its "db " line can
	// equal our "ill/rsv".
	rules.reference = [](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
		return text.compare(0, 3, "db ") == 0 ? std::string("ill/rsv") : text;
	};
	// A non-null result is the reason a case may differ; null asks for equal text. It exempts the
	// two cases that start with 00.
	rules.differs = [](const std::vector<uint8_t> &bytes) {
		return bytes[0] == 0x00 ? "the reference takes byte 00 for unused memory and skips it" : nullptr;
	};
	dasmref_expect_same(mcs51_disassemble, MCS51_MAX_BYTES, reference, cases, rules);
}

}
