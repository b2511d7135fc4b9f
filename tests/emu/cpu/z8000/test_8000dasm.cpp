// Tests of the Z8000 disassembler and the opcode table it reads.
#include "emu/cpu/z8000/8000dasm.h"
#include "emu/cpu/z8000/z8000tbl.h"

#include "dasmtest/dasmtest.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dasm_word;

// Runs before any other test of this file rebuilds the table: the core's
// list, with the default entry on the words it leaves out.
TEST(Z8000Dasm, BuildsTheCoreTableOnFirstUse)
{
	// The table is global to the process. When it is still null, the disassembler call below has
	// to build it by itself, which the last assertion in this block checks before the table is
	// indexed.
	if (z8000exec == nullptr)
	{
		dasm_result r = dasm_run(z8000_disassemble, 0x100, { 0x36, 0x00 }, Z8000_DASM_MAX_BYTES);
		EXPECT_EQ(r.text, ".word   #$3600");
		EXPECT_EQ(r.word, 2 | S);
		ASSERT_NE(z8000exec, nullptr);
	}
	z8000_init_tables();   // built once: the same table stays
	const Z8000_exec &e = z8000exec[0x3600];
	EXPECT_EQ(e.size, 1);
	EXPECT_EQ(e.cycles, 4);
	EXPECT_EQ(e.opcode, nullptr);
	EXPECT_STREQ(e.dasm, ".word   %#w0");
	EXPECT_EQ(e.dasmflags, 0u);
	// A word the core list does cover has a handler and its own template. For 2101h the %rw3 takes
	// the register from the last digit and %#w1 the word behind the opcode, so its size is 2
	// words.
	EXPECT_NE(z8000exec[0x2101].opcode, nullptr);
	EXPECT_STREQ(z8000exec[0x2101].dasm, "ld      %rw3,%#w1");
	EXPECT_EQ(z8000exec[0x2101].size, 2);
	// The four values fix the flag bits of the table: 40h for zero, 20h for the sign, 10h for even
	// parity. 00h is zero with even parity, 80h has the sign and a single bit set, 03h has two
	// bits set, 01h has one and so no flag.
	EXPECT_EQ(z8000_zsp[0], 0x40 | 0x10);
	EXPECT_EQ(z8000_zsp[0x80], 0x20);
	EXPECT_EQ(z8000_zsp[0x03], 0x10);
	EXPECT_EQ(z8000_zsp[0x01], 0x00);
}

// The reset block prints as words whatever the table says.
TEST(Z8000Dasm, ResetBlock)
{
	// Addresses 0, 2 and 4 give data words with their RST notes. The row at address 6 shows where
	// the block ends: its words decode as an instruction again, though they are the same as at
	// address 0.
	dasm_expect_cases(z8000_disassemble, Z8000_DASM_MAX_BYTES, {
		{ 0, { 0x12, 0x34 }, ".word   #$1234 ;RST", 2 | S },
		{ 2, { 0x40, 0x00 }, ".word   #$4000 ;RST FCW", 2 | S },
		{ 4, { 0x01, 0x00 }, ".word   #$0100 ;RST PC", 2 | S },
		{ 6, { 0x12, 0x34 }, "subl    rr4,@rr3", 2 | S },
	});
}

// Collects the log text for EveryCode. It is a plain global because the callback below has no
// parameter for a destination.
std::string logged;

void log_text(running_machine *, const char *text)
{
	logged += text;
}

MCONFIG_START(log_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
MCONFIG_END

// A table with a template for every %-code.
const Z8000_init codes[] = {
	{ 0x0001, 0x0001, 1, 1, 4, nullptr, "odd     %x %% %r? %#q", 0 },
	{ 0x0002, 0x0002, 1, 1, 4, nullptr, "first", 0 },
	{ 0x0002, 0x0002, 1, 1, 4, nullptr, "second", 0 },
	{ 0x0100, 0x0100, 1, 3, 4, nullptr, "lit     %#b0,%#b3,%#w1,%#l1", 0 },
	{ 0x0200, 0x020f, 1, 2, 4, nullptr, "sla     %rw3,%$3", 0 },
	{ 0x0300, 0x03ff, 1, 2, 4, nullptr, "s%*a    %0%1%2%3%4%5%6%7 %+5 %?3", 0 },
	{ 0x3100, 0x310f, 1, 2, 4, nullptr, "ldr     %rw3,%p1", 0 },
	{ 0x3a00, 0x3bff, 1, 2, 4, nullptr, "%R@%rw6", 0 },
	{ 0x5e00, 0x5e0f, 1, 2, 7, nullptr, "jp      %c3,%a1", 0 },
	{ 0x6000, 0x60ff, 1, 1, 4, nullptr, "ldb     %rb2,%rb3", 0 },
	{ 0x7c00, 0x7c0f, 1, 1, 4, nullptr, "ei      %i3", 0 },
	{ 0x8d00, 0x8df0, 0x10, 1, 4, nullptr, "setflg  %f2", 0 },
	{ 0x9000, 0x90ff, 1, 1, 4, nullptr, "mult    %rq2,%rl3", 0 },
	{ 0x9e00, 0x9e0f, 1, 1, 10, nullptr, "ret     %c3", DASM_FLAG_STEP_OUT },
	{ 0xd000, 0xdfff, 1, 1, 10, nullptr, "calr    %d2", DASM_FLAG_STEP_OVER },
	{ 0xe000, 0xe0ff, 1, 1, 6, nullptr, "jr      %d1", 0 },
	{ 0xf000, 0xf0ff, 1, 1, 11, nullptr, "djnz    %d0", 0 },
	{ 0, 0, 0, 0, 0, nullptr, nullptr, 0 },
};

TEST(Z8000Dasm, EveryCode)
{
	{
		// The machine is there for the log callback and ends with this block. The table built
		// inside it stays in use for the rest of the test.
		test_machine machine(log_config);
		add_logerror_callback(machine, log_text);
		// Emptied after the machine is up, so that only what building the table logs is compared.
		logged.clear();
		// The list gives word 0002h twice. The log must name the first entry, and the later one
		// wins, which the "second" row below confirms.
		z8000_init_tables_from(codes);
		EXPECT_EQ(logged, "Z8000 opcode 0002 clash 'first'\n");
	}
	// The setflg range has a step of 10h, so 8D00h, 8D10h and so on up to 8DF0h get the template
	// and the words between keep the default.
	EXPECT_EQ(z8000exec[0x8d10].size, 1);
	EXPECT_STREQ(z8000exec[0x8d11].dasm, ".word   %#w0");   // between the steps

	// Relative targets count in words from the next instruction, here 0102h. CALR subtracts a
	// signed 12-bit count: D001h gives 0102h - 2 = 0100h, DFFFh gives 0102h + 2 = 0104h. JR adds a
	// signed byte, so E0FEh gives 0102h - 4 = 00FEh, and DJNZ subtracts. LDR counts in bytes:
	// 1000h + 4 + 0100h = 1104h. A shift count prints without its sign, FEh as 2. The repeating
	// block transfers INIRB and OTDR carry OVER although their table flags are 0.
	dasm_expect_cases(z8000_disassemble, Z8000_DASM_MAX_BYTES, {
		{ 0x100, dasm_be16({ 0x0001 }), "odd     %x %% %r? %#q", 2 | S },
		{ 0x100, dasm_be16({ 0x0002 }), "second", 2 | S },
		{ 0x100, dasm_be16({ 0x0100, 0x1234, 0x5678 }), "lit     #$01,#$34,#$1234,#$12345678", 6 | S },
		{ 0x100, dasm_be16({ 0x0205, 0x00fe }), "sla     r5,#2", 4 | S },
		{ 0x100, dasm_be16({ 0x0205, 0x0003 }), "sla     r5,#3", 4 | S },
		{ 0x100, dasm_be16({ 0x0302, 0x0067 }), "sla    03020067 1 2", 4 | S },
		{ 0x100, dasm_be16({ 0x0301, 0x4567 }), "sra    03014567 6 1", 4 | S },
		{ 0x1000, dasm_be16({ 0x3103, 0x0100 }), "ldr     r3,$1104", 4 | S },
		{ 0x100, dasm_be16({ 0x3a00, 0x0060 }), "inirb @r6", 4 | OVER },
		{ 0x100, dasm_be16({ 0x3a00, 0x0068 }), "inib  @r6", 4 | S },
		{ 0x100, dasm_be16({ 0x3b0a, 0x0060 }), "otdr  @r6", 4 | OVER },
		{ 0x100, dasm_be16({ 0x3b0b, 0x0068 }), "soutd @r6", 4 | S },
		{ 0x100, dasm_be16({ 0x3a04, 0x0060 }), "inb   @r6", 4 | S },
		{ 0x100, dasm_be16({ 0x3b07, 0x0060 }), "sout  @r6", 4 | S },
		{ 0x100, dasm_be16({ 0x3a0c, 0x0060 }), "??????@r6", 4 | S },
		{ 0x100, dasm_be16({ 0x5e08, 0x1234 }), "jp      $1234", 4 | S },
		{ 0x100, dasm_be16({ 0x5e06, 0x1234 }), "jp      eq/z,$1234", 4 | S },
		{ 0x100, dasm_be16({ 0x5e0f, 0x1234 }), "jp      nc/uge,$1234", 4 | S },
		{ 0x100, dasm_be16({ 0x6019 }), "ldb     rh1,rl1", 2 | S },
		{ 0x100, dasm_be16({ 0x7c03 }), "ei      vi,nvi", 2 | S },
		{ 0x100, dasm_be16({ 0x7c00 }), "ei      ", 2 | S },
		{ 0x100, dasm_be16({ 0x8da0 }), "setflg  s,c", 2 | S },
		{ 0x100, dasm_be16({ 0x8df0 }), "setflg  p/v,s,z,c", 2 | S },
		{ 0x100, dasm_be16({ 0x9046 }), "mult    rq4,rr6", 2 | S },
		{ 0x100, dasm_be16({ 0x9e08 }), "ret     ", 2 | OUT },
		{ 0x100, dasm_be16({ 0x9e01 }), "ret     lt", 2 | OUT },
		{ 0x100, dasm_be16({ 0xd001 }), "calr    #$0100", 2 | OVER },
		{ 0x100, dasm_be16({ 0xdfff }), "calr    #$0104", 2 | OVER },
		{ 0x100, dasm_be16({ 0xe0fe }), "jr      #$00fe", 2 | S },
		{ 0x100, dasm_be16({ 0xe002 }), "jr      #$0106", 2 | S },
		{ 0x100, dasm_be16({ 0xf001 }), "djnz    #$0100", 2 | S },
		{ 0x100, dasm_be16({ 0xabcd }), ".word   #$abcd", 2 | S },
	});
}

// In segmented mode a direct or indexed address with bit 15 set is two
// words; the instruction's later words follow them. Without the mode (or
// with a short address) the word stands alone.
TEST(Z8000Dasm, SegmentedLongAddresses)
{
	// EveryCode leaves its own templates in the shared table, so the core's list has to be loaded
	// again before real instructions are decoded.
	z8000_init_tables_from(z8000_core_list);
	const struct
	{
		int                   options;
		std::vector<uint16_t> words;
		const char *          text;
		uint32_t              length;
	} cases[] = {
		{ Z8000_DASM_SEGMENTED, { 0x6106, 0x8500, 0x1234 }, "ld      r6,$85001234", 6 },
		{ Z8000_DASM_SEGMENTED, { 0x6106, 0x0520 }, "ld      r6,$0520", 4 },
		{ 0, { 0x6106, 0x8500, 0x1234 }, "ld      r6,$8500", 4 },
		{ Z8000_DASM_SEGMENTED, { 0x6117, 0x8300, 0x0400 }, "ld      r7,$83000400(r1)", 6 },
		{ Z8000_DASM_SEGMENTED, { 0x4d05, 0x8100, 0x2000, 0xbeef }, "ld      $81002000,#$beef", 8 },
		{ Z8000_DASM_SEGMENTED, { 0x5f00, 0x8000, 0x2000 }, "call    $80002000", 6 },
		{ Z8000_DASM_SEGMENTED, { 0x5c01, 0x0402, 0x8200, 0x0010 }, "ldm     $82000010,r4,#3", 8 },
	};
	// Two rows have a further word beside the address. In 4D05h the immediate follows the address
	// and moves back by one word when that is long. In 5C01h the register word 0402h comes first,
	// so the long address fills words 2 and 3 and the length is 8.
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		// Sized for the longest instruction and zeroed, so bytes behind a short case are defined
		// if they are read.
		uint8_t bytes[Z8000_DASM_MAX_BYTES] = {};
		for (size_t i = 0; i < c.words.size(); i++)
		{
			bytes[2 * i] = uint8_t(c.words[i] >> 8);
			bytes[2 * i + 1] = uint8_t(c.words[i]);
		}
		char text[DASM_BUFFER_SIZE];
		// The same buffer serves as opcode and argument bytes. The result also carries step flags,
		// so the length is masked out before it is compared.
		const uint32_t r = z8000_disassemble(nullptr, text, 0x100, bytes, bytes, c.options);
		EXPECT_EQ(std::string(text), c.text);
		EXPECT_EQ(r & DASM_LENGTH_MASK, c.length);
	}
}

TEST(Z8000Dasm, RandomBytes)
{
	// Loads the test templates again, since the random words should reach the %-codes of that
	// list, whichever test ran before.
	z8000_init_tables_from(codes);
	dasm_expect_well_formed_guarded(z8000_disassemble, Z8000_DASM_MAX_BYTES, 50000);
}

}
