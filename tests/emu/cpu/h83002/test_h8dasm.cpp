// Tests of the H8/300H disassembler.
#include "emu/cpu/h83002/h8dasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

namespace {

// Ten bytes is the longest form in the table below: the 0100 prefix word, 7810, 6b22 and a
// four-byte displacement, as in "mov.l @(123456, ER1), ER2".
const size_t H8_MAX_BYTES = 10;

using namespace dasm_word;

// Each row gives the address, the bytes, the expected text and the length joined with a flow flag.
// The address matters for branches, whose targets count from the end of the instruction: 5c00 0010
// at 1000 gives 1000 + 4 + 10 = 1014, and 4280 at 2000 gives 2000 + 2 - 80 = 1f82. Rows with
// "default", "illegal" or "?" pin what the decoder prints for encodings it does not name, and
// their lengths too.
TEST(H8Dasm, Forms)
{
	dasm_expect_cases(h8_32bit_disassemble, H8_MAX_BYTES, {
		{ 0, { 0x54, 0x70 }, "5470 rts", 2 | OUT },
		{ 0, { 0x54, 0x71 }, "5471 default", 2 | OUT },
		{ 0, { 0x56, 0x70 }, "5670 rte", 2 | OUT },
		{ 0, { 0x5c, 0x01 }, "5c01 illegal", 2 | S },
		{ 0x1000, { 0x5c, 0x00, 0x00, 0x10 }, "5c00 bsr 00001014", 4 | OVER },
		{ 0, { 0x2a, 0x80 }, "2a80 mov.b @00ffff80, R2L", 2 | S },
		{ 0, { 0x3a, 0x80 }, "3a80 mov.b R2L, @00ffff80", 2 | S },
		{ 0x2000, { 0x42, 0x80 }, "4280 bhi 00001f82", 2 | S },
		{ 0x2000, { 0x55, 0x80 }, "5580 bsr 1f82", 2 | OVER },
		{ 0, { 0x6a, 0x00, 0xff, 0x80 }, "6a00 mov.b @ffffff80, R0H", 4 | S },
		{ 0, { 0x6b, 0x00, 0xff, 0x80 }, "6b00 mov.w @ffffff80, R0", 4 | S },
		{ 0, { 0x7c, 0x10, 0x63, 0x40 }, "7c10 default", 4 | S },
		{ 0, { 0x01, 0x40 }, "0140 default", 2 | S },
		{ 0, { 0x7e, 0x12, 0x63, 0xb0 }, "7e12 63b0 btst.b #3, @ffffff12", 4 | S },
		{ 0, { 0x01, 0x00, 0x6b, 0x20, 0x00, 0x12, 0x34, 0x56 }, "0100 6b20 mov.l @123456, ER0", 8 | S },
		{ 0, { 0x01, 0x00, 0x6b, 0x80, 0x80, 0x00 }, "0100 6b80 mov.l ER0, @ffff8000", 6 | S },
		{ 0, { 0x01, 0x00, 0x69, 0x12 }, "0100 mov.l @ER1, ER2", 4 | S },
		{ 0, { 0x01, 0x00, 0x69, 0x92 }, "0100 mov.l ER2, @ER1", 4 | S },
		{ 0, { 0x01, 0x00, 0x78, 0x10, 0x6b, 0x22, 0x00, 0x12, 0x34, 0x56 }, "0100 mov.l @(123456, ER1), ER2", 10 | S },
		{ 0, { 0x01, 0x00, 0x78, 0x10, 0x6b, 0x02, 0x00, 0x12, 0x34, 0x56 }, "0100 ? 7810", 10 | S },
		{ 0, { 0x01, 0x00, 0x55, 0x10 }, "0100 ? 5510", 2 | S },
		{ 0, { 0x01, 0xf0, 0x64, 0x12 }, "01f0 or.l ER1, ER2", 4 | S },
		{ 0, { 0x0a, 0x92 }, "0a92 add.l ER1, ER2", 2 | S },
		{ 0, { 0x0a, 0x9a }, "0a9a illegal", 2 | S },
		{ 0, { 0x0b, 0x75 }, "0b75 inc.l #1, ER5", 2 | S },
		{ 0, { 0x0b, 0xd5 }, "0bd5 inc.w #2, R5", 2 | S },
		{ 0, { 0x10, 0x35 }, "1035 shll.l ER5", 2 | S },
		{ 0, { 0x10, 0x25 }, "1025 default", 2 | S },
		{ 0, { 0x11, 0x25 }, "1125 illegal ", 2 | S },
		{ 0, { 0x12, 0x25 }, "1225  ? ", 2 | S },
		{ 0, { 0x17, 0x50 }, "1750 extu.w R0", 2 | S },
		{ 0, { 0x17, 0x60 }, "1760  default ", 2 | S },
		{ 0, { 0x1b, 0x30 }, "1b30 ?", 2 | S },
		{ 0, { 0x57, 0x30 }, "5730 trapa #3", 2 | OVER },
		{ 0, { 0x57, 0x31 }, "5731 illegal", 2 | OVER },
		{ 0x1000, { 0x58, 0x70, 0xff, 0xfc }, "5870 beq 00001000", 4 | S },
		{ 0, { 0x5a, 0x12, 0x34, 0x56 }, "5a12 jmp 00123456", 4 | S },
		{ 0, { 0x5d, 0x30 }, "5d30 jsr @ER3", 2 | OVER },
		{ 0, { 0x6a, 0x25, 0x00, 0xff, 0xff, 0x10 }, "6a25 mov.b @00ffff10, R5H", 6 | S },
		{ 0, { 0x6a, 0x45 }, "6a45 0x6a ? ", 2 | S },
		{ 0, { 0x6e, 0x95, 0x00, 0x10 }, "6e95 mov.b R5H,@(10, ER1)", 4 | S },
		{ 0, { 0x6c, 0x15 }, "6c15 mov.b @(ER1+), R5H", 2 | S },
		{ 0, { 0x73, 0xd5 }, "73d5 btst.b #5, R5H", 2 | S },
		{ 0, { 0x76, 0xd5 }, "76d5 biand.b #5, R5H", 2 | S },
		{ 0, { 0x78, 0x10, 0x6a, 0xa5, 0x00, 0x00, 0x12, 0x34 }, "7810 mov.b R5H, @(1234, ER1)", 8 | S },
		{ 0, { 0x78, 0x10, 0x6b, 0x25, 0x00, 0x00, 0x12, 0x34 }, "7810 mov.w @(1234, ER1), R5", 8 | S },
		{ 0, { 0x79, 0x25, 0x12, 0x34 }, "7925 cmp.w #1234, R5", 4 | S },
		{ 0, { 0x79, 0x75 }, "7975 illegal", 2 | S },
		{ 0, { 0x7a, 0x05, 0x00, 0x12, 0x34, 0x56 }, "7a05 mov.l #123456, ER5", 6 | S },
		{ 0, { 0x7b, 0x5c, 0x59, 0x8f }, "7b5c eepmov.b", 4 | S },
		{ 0, { 0x7b, 0x00 }, "7b00 eepmov UNK!", 4 | S },
		{ 0, { 0x7d, 0x10, 0x70, 0x30 }, "7d10 bset.b #3, @ER1", 4 | S },
		{ 0, { 0x7d, 0x10, 0x60, 0x90 }, "7d10 bset.b E1, @ER1", 4 | S },
		{ 0, { 0x7c, 0x10, 0x77, 0x30 }, "7c10 bld #3, @ER1", 4 | S },
		{ 0, { 0xf5, 0x12 }, "f512 mov.b #12, R5H", 2 | S },
		{ 0, { 0x8d, 0xff }, "8dff add.b #ff, R5L", 2 | S },
	});
	// The same bytes as in rows above, to show what the address width changes: 6b00 ff80 now
	// prints 00ffff80 instead of ffffff80, and the 7e12 operand prints ffff12 instead of ffffff12.
	// The two mov.b rows read the same as in 32-bit mode.
	dasm_expect_cases(h8_24bit_disassemble, H8_MAX_BYTES, {
		{ 0, { 0x2a, 0x80 }, "2a80 mov.b @00ffff80, R2L", 2 | S },
		{ 0, { 0x6a, 0x00, 0xff, 0x80 }, "6a00 mov.b @ffffff80, R0H", 4 | S },
		{ 0, { 0x6b, 0x00, 0xff, 0x80 }, "6b00 mov.w @00ffff80, R0", 4 | S },
		{ 0, { 0x7e, 0x12, 0x63, 0xb0 }, "7e12 63b0 btst.b #3, @ffff12", 4 | S },
	});
	// With 16-bit addresses the short form 2a80 prints 0000ff80, while 6a00 keeps ffffff80 in all
	// three modes.
	dasm_expect_cases(h8_16bit_disassemble, H8_MAX_BYTES, {
		{ 0, { 0x2a, 0x80 }, "2a80 mov.b @0000ff80, R2L", 2 | S },
		{ 0, { 0x6a, 0x00, 0xff, 0x80 }, "6a00 mov.b @ffffff80, R0H", 4 | S },
	});
}

// There is no expected text here. The 24-bit entry point is not run, so only its rows in Forms
// cover it.
TEST(H8Dasm, RandomBytes)
{
	dasm_expect_well_formed(h8_32bit_disassemble, H8_MAX_BYTES, 50000);
	dasm_expect_well_formed(h8_16bit_disassemble, H8_MAX_BYTES, 20000);
}

// Matches anywhere in the text and minds case, so "7b00 eepmov UNK!" and "6a45 0x6a ? " both
// count. A new placeholder word in the decoder has to be added to this list, or the length test
// will treat its output as a real instruction.
bool placeholder(const std::string &text)
{
	for (const char *word : { "default", "illegal", "?", "UNK" })
		if (text.find(word) != std::string::npos)
			return true;
	return false;
}

// The reference's lengths for every first byte with a few second bytes,
// where our decode tree knows the encoding.
TEST(H8Dasm, LengthsMatchTheReference)
{
	std::string objdump = dasmref_require("h8300-hms-objdump", "binutils-h8300-hms");
	// Without an objdump path the test ends here and compares nothing.
	if (objdump.empty())
		return;
	std::vector<std::vector<uint8_t>> cases;
	// The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
	// end. This makes 256 * 6 = 1536 cases.
	for (int op = 0; op < 256; op++)
		for (uint8_t lo : { 0x00, 0x12, 0x25, 0x80, 0xa3, 0xf0 })
			cases.push_back({ uint8_t(op), lo, 0x00, 0x12, 0x34, 0x56, 0x00, 0x00 });
	// The top bit of the third byte, 12 against 92, turns a load into a store, as 0100 6912 and
	// 0100 6992 show in Forms.
	for (uint8_t second : { 0x69, 0x6d, 0x6f })
		for (uint8_t third : { 0x12, 0x92 })
			cases.push_back({ 0x01, 0x00, second, third, 0x00, 0x10, 0x00, 0x00 });
	// Here 80 again selects the store and 20 the four-byte address, so 6b20 takes 8 bytes in all
	// and 6b80 takes 6.
	for (uint8_t third : { 0x00, 0x20, 0x80, 0xa0 })
		cases.push_back({ 0x01, 0x00, 0x6b, third, 0x00, 0x12, 0x34, 0x56 });
	// Bit operations on @ER1, with the bit number in a register (60 to 62) or immediate (70 to
	// 72).
	for (uint8_t second : { 0x60, 0x61, 0x62, 0x67, 0x70, 0x71, 0x72 })
		cases.push_back({ 0x7d, 0x10, second, 0x30, 0x00, 0x00, 0x00, 0x00 });

	dasmref_reference reference;
	// Captures objdump by reference, so the reference must not outlive this test body.
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_objdump(objdump, "h8300h", image, origin, error);
	};
	// Larger than both the 8 bytes of a case and H8_MAX_BYTES.
	reference.slot = 12;
	dasmref_rules rules;
	// Both text rules return an empty string whatever they are given, so differences in spelling
	// between the two disassemblers cannot show and the lengths are what is left to compare.
	rules.ours = [](const std::vector<uint8_t> &, const std::string &) { return std::string(); };
	rules.reference = [](const std::vector<uint8_t> &, const std::string &, uint32_t &) { return std::string(); };
	// Returns the reason a case may differ, or nullptr when there is none. It gets only the bytes,
	// so it runs the disassembler again to see the text. It reads up to bytes[2], so a case needs
	// at least three bytes.
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		if (placeholder(dasm_run(h8_32bit_disassemble, 0, bytes, H8_MAX_BYTES).text))
			return "our decode tree prints a placeholder";
		if (bytes[0] == 0x01 && bytes[1] == 0x80)
			return "the reference's H8/300H has no sleep";
		// The cases from the 256-opcode loop all have 00 as their third byte, so this covers every
		// one of them that starts with 78, 7e or 7f.
		if ((bytes[0] == 0x78 || bytes[0] == 0x7e || bytes[0] == 0x7f) && bytes[2] == 0x00)
			return "our decode tree does not check the second word of these; the reference shows data";
		return nullptr;
	};
	dasmref_expect_same(h8_32bit_disassemble, H8_MAX_BYTES, reference, cases, rules);
}

}
