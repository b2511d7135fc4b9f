// test_assembler.cpp - every target of the assembler adapters builds a small
// program with a label and a branch back to it, at its origin.
#include "assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per target. The rows below fill it by position, so a field added or moved here has to be
// added or moved in each of them.
struct asm_case
{
	const char *         name;
	asm_target           target;
	uint32_t             org;
	// The label check compares "start" with org, which holds only while nothing is emitted ahead
	// of it.
	const char *         source;   // "start" is its first instruction
	// Bytes stand in memory order, so the SH2 nop is 00 09 and the SH4 one 09 00. Relative
	// branches count from the next instruction: the M6800 bra at C001 ends at C003, and C000 -
	// C003 = -3 gives FD.
	std::vector<uint8_t> bytes;
};

// clang-format off
const asm_case cases[] = {
	{ "Z80", ASM_Z80, 0x100, "start: nop\n jp start", { 0x00, 0xc3, 0x00, 0x01 } },
	{ "M6502", ASM_6502, 0xc000, "start: nop\n jmp start", { 0xea, 0x4c, 0x00, 0xc0 } },
	{ "M65C02", ASM_65C02, 0xc000, "start: stz $10\n bra start", { 0x64, 0x10, 0x80, 0xfc } },
	{ "M65816", ASM_65816, 0xc000, "start: xce\n jml start", { 0xfb, 0x5c, 0x00, 0xc0, 0x00 } },
	{ "HuC6280", ASM_HUC6280, 0xe000, "start: sax\n bra start", { 0x22, 0x80, 0xfd } },
	{ "M68000", ASM_M68000, 0x1000, "start: nop\n bra.s start", { 0x4e, 0x71, 0x60, 0xfc } },
	{ "M68020", ASM_M68020, 0x1000, "start: extb.l %d0\n bra.s start", { 0x49, 0xc0, 0x60, 0xfc } },
	{ "ARM", ASM_ARM, 0x8000, "start: mov r0, #1\n b start", { 0x01, 0x00, 0xa0, 0xe3, 0xfd, 0xff, 0xff, 0xea } },
	{ "ARM26", ASM_ARM26, 0x8000, "start: teqp pc, #3\n b start", { 0x03, 0xf0, 0x3f, 0xe3, 0xfd, 0xff, 0xff, 0xea } },
	{ "Thumb", ASM_THUMB, 0x8000, "start: mov r0, #1\n b start", { 0x01, 0x20, 0xfd, 0xe7 } },
	{ "SH2", ASM_SH2, 0x1000, "start: nop\n bra start\n nop", { 0x00, 0x09, 0xaf, 0xfd, 0x00, 0x09 } },
	{ "SH4", ASM_SH4, 0x1000, "start: nop\n bra start\n nop", { 0x09, 0x00, 0xfd, 0xaf, 0x09, 0x00 } },
	{ "MIPS3", ASM_MIPS3, 0x1000, "start: nop\n j start\n nop",
	  { 0, 0, 0, 0, 0x08, 0x00, 0x04, 0x00, 0, 0, 0, 0 } },
	{ "PowerPC", ASM_POWERPC, 0x1000, "start: nop\n b start", { 0x60, 0x00, 0x00, 0x00, 0x4b, 0xff, 0xff, 0xfc } },
	{ "AVR", ASM_AVR, 0x0000, "start: nop\n rjmp start", { 0x00, 0x00, 0xfe, 0xcf } },
	{ "AVRA", ASM_AVRA, 0x0100, "start: nop\n rjmp start", { 0x00, 0x00, 0xfe, 0xcf } },
	{ "H8300H", ASM_H8300H, 0x0000, "start: nop\n bra start", { 0x00, 0x00, 0x40, 0xfc } },
	{ "X86_16", ASM_X86_16, 0x100, "start: nop\n jmp start", { 0x90, 0xeb, 0xfd } },
	{ "X86_32", ASM_X86_32, 0x1000, "start: nop\n jmp start", { 0x90, 0xeb, 0xfd } },
	{ "X86_64", ASM_X86_64, 0x1000, "start: xchg r15, rax\n jmp start", { 0x49, 0x97, 0xeb, 0xfc } },
	{ "LR35902", ASM_LR35902, 0x150, "start: ld a,#0x41\n jr start", { 0x3e, 0x41, 0x18, 0xfc } },
	{ "M6800", ASM_6800, 0xc000, "start\tnop\n\tbra start", { 0x01, 0x20, 0xfd } },
	{ "M6801", ASM_6801, 0xc000, "start\tmul\n\tbra start", { 0x3d, 0x20, 0xfd } },
	{ "HD6303", ASM_HD6303, 0xc000, "start\txgdx\n\tbra start", { 0x18, 0x20, 0xfd } },
	{ "MCS51", ASM_MCS51, 0x100, "start: mov a,#0x41\n sjmp start", { 0x74, 0x41, 0x80, 0xfc } },
	{ "AS31", ASM_AS31, 0x100, "start: mov a,#0x41\n sjmp start", { 0x74, 0x41, 0x80, 0xfc } },
	{ "68705", ASM_68705, 0x100, "start\tbrset 3,$10,start\n\tbra start", { 0x06, 0x10, 0xfd, 0x20, 0xfb } },
	{ "F8", ASM_F8, 0x800, "start\tli $12\n\tbnz start", { 0x20, 0x12, 0x94, 0xfd } },
	// C, the start function first
	{ "ARM_C", ASM_ARM_C, 0x8000, "__attribute__((section(\".text.start\"))) int start(void) { return 1; }",
	  { 0x01, 0x00, 0xa0, 0xe3, 0x1e, 0xff, 0x2f, 0xe1 } },
	{ "Thumb_C", ASM_THUMB_C, 0x8000, "__attribute__((section(\".text.start\"))) int start(void) { return 1; }",
	  { 0x01, 0x20, 0x70, 0x47 } },
	{ "ARM9_C", ASM_ARM9_C, 0x8000, "__attribute__((section(\".text.start\"))) int start(void) { return 1; }",
	  { 0x01, 0x00, 0xa0, 0xe3, 0x1e, 0xff, 0x2f, 0xe1 } },
	{ "X86_C", ASM_X86_C, 0x1000, "__attribute__((section(\".text.start\"))) int start(void) { return 1; }",
	  { 0xb8, 0x01, 0x00, 0x00, 0x00, 0xc3 } },
};
// clang-format on

class assembler : public ::testing::TestWithParam<asm_case>
{
};

// Runs once for each row of cases. Absolute jumps show the origin in their bytes (Z80 jp at 0x100:
// C3 00 01), while relative branches encode the same at any origin, so for those rows the label's
// address is what proves it.
TEST_P(assembler, BuildsAtTheOriginWithItsLabels)
{
	const asm_case &c = GetParam();
	asm_program program;
	ASSEMBLE_OR_SKIP(c.target, c.source, c.org, program);
	// a section may be padded to its alignment
	ASSERT_GE(program.bytes.size(), c.bytes.size());
	// Allows up to 15 extra bytes, whose values go unchecked: a row of 4 bytes accepts 4 to 19.
	EXPECT_LT(program.bytes.size(), c.bytes.size() + 16);
	// Compares only the leading bytes. The size assertion above ends the test on shorter output,
	// which keeps this end iterator inside the vector.
	EXPECT_EQ(std::vector<uint8_t>(program.bytes.begin(), program.bytes.begin() + long(c.bytes.size())), c.bytes);
	// Asserted before the lookup because operator[] would add a missing label with the value 0,
	// and the rows with origin 0 (AVR, H8300H) would then pass without any label.
	ASSERT_EQ(program.labels.count("start"), 1u);
	EXPECT_EQ(program.labels["start"], c.org);
}

// The row's name becomes the end of the test's name, as in
// Targets/assembler.BuildsAtTheOriginWithItsLabels/Z80. GoogleTest wants these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, assembler, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<asm_case> &info) { return std::string(info.param.name); });

// crasm exits with 0 whatever its listing counts: the adapter reads the count.
TEST(assembler_errors, ACrasmErrorIsAFailure)
{
	// The ldaa line is valid 6800 code, so foo is the only error to count. The tabs keep both
	// words out of the label column.
	const asm_outcome outcome = asm_assemble(ASM_6800, "\tldaa #$12\n\tfoo\n", 0x1000);
	ASM_REQUIRE_TOOL(outcome);
	EXPECT_EQ(outcome.status, asm_status::failed);
	// The status alone would also accept a failure from some other cause; the text ties it to the
	// unknown mnemonic.
	EXPECT_NE(outcome.message.find("Unknown"), std::string::npos) << outcome.message;
}

TEST(assembler_errors, ASourceThatDoesNotAssembleSaysWhy)
{
	// The Z80 has no register q, so this load has no encoding.
	const asm_outcome outcome = asm_assemble(ASM_Z80, " ld q,1", 0);
	ASM_REQUIRE_TOOL(outcome);
	EXPECT_EQ(outcome.status, asm_status::failed);
	// The message has to name the tool and quote the offending source, so that a failing test can
	// be understood from its output alone.
	EXPECT_NE(outcome.message.find("pasmo"), std::string::npos) << outcome.message;
	EXPECT_NE(outcome.message.find("ld q,1"), std::string::npos) << outcome.message;
}

} // namespace
