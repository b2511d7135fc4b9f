// The SH-2 describer: a table of encodings with their flags, register masks,
// delay slots, targets and cycles, and the front end walking real code.
#include "emu/cpu/drcfe.h"
#include "emu/cpu/sh2/sh2fe.h"
#include "sh2test.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Short names keep the rows below to one line each. UNK is not a flag like the others but a
// targetpc value.
constexpr uint32_t BR = DESCFLAG_UNCONDITIONAL_BRANCH, CB = DESCFLAG_CONDITIONAL_BRANCH,
                   END = DESCFLAG_END_SEQUENCE, RD = DESCFLAG_READS_MEMORY, WR = DESCFLAG_WRITES_MEMORY,
                   MODE = SH2_DESCFLAG_MAY_CHANGE_MODE, UNK = DRCFE_UNKNOWN_TARGET;
// Bits for the second mask word, regin[1] and regout[1]. They restart at 1 because general
// registers have the first word to themselves, so PR and R(0) share a value without clashing.
constexpr uint32_t PR = 1, MACL = 2, MACH = 4, GBR = 8, VBR = 16, SR = 32;
// Bit n of the first mask word stands for general register n, so R(1) | R(2) is 6.
constexpr uint32_t R(int n) { return 1u << n; }

class sh2_describer : public sh2_test
{
protected:
	void SetUp() override { boot(&sh2host_driver); }

	// Runs the describer on one opcode placed in emulated memory, since it fetches the word
	// itself. The address must therefore be writable, and the word stays there until the next call
	// overwrites it.
	opcode_desc describe(uint16_t op, uint32_t pc = 0x1000)
	{
		memory_write_word_32be(program, pc, op);
		opcode_desc d;
		std::memset(&d, 0, sizeof(d));
		d.pc = d.physpc = pc;
		// Preset so that an opcode without a known target still compares equal to UNK; zero would
		// look like a branch to address 0.
		d.targetpc = UNK;
		// EXPECT rather than ASSERT, because gtest's fatal checks return without a value and
		// cannot be used in a function that returns one.
		EXPECT_EQ(sh2_describe(s, &d, nullptr), 1);
		return d;
	}
};

TEST_F(sh2_describer, encodings)
{
	struct row
	{
		uint16_t op;
		const char *what;
		// The 0 columns hold general registers, the 1 columns PR, MACL, MACH, GBR, VBR and SR.
		uint32_t cycles, flags, slots, target, in0, in1, out0, out1;
	};
	// Relative targets count from pc + 4 in halfwords: BT with displacement 0xF0 (-16) gives
	// 0x1004 - 0x20 = 0x0FE4. Branches through a register keep UNK. END can appear without BR, as
	// in the loads of SR, which may change mode. Post-increment and pre-decrement list the address
	// register as an output too.
	const row rows[] = {
		{ 0x0143, "BSRF R1", 1, BR | END, 1, UNK, R(1), 0, 0, PR },
		{ 0x0123, "BRAF R1", 2, BR | END, 1, UNK, R(1), 0, 0, 0 },
		{ 0x410B, "JSR @R1", 1, BR | END, 1, UNK, R(1), 0, 0, PR },
		{ 0x412B, "JMP @R1", 1, BR | END, 1, UNK, R(1), 0, 0, 0 },
		{ 0x0F8B, "RTS (register fields ignored)", 2, BR | END, 1, UNK, 0, PR, 0, 0 },
		{ 0x002B, "RTE", 4, BR | END | MODE, 1, UNK, R(15), 0, R(15), SR },
		{ 0x89F0, "BT -16", 3, CB, 0, 0x0FE4, 0, SR, 0, 0 },
		{ 0x8B02, "BF +2", 3, CB, 0, 0x1008, 0, SR, 0, 0 },
		{ 0x8D02, "BT/S +2", 2, CB, 1, 0x1008, 0, SR, 0, 0 },
		{ 0xAFF0, "BRA -16", 2, BR | END, 1, 0x0FE4, 0, 0, 0, 0 },
		{ 0xB7FF, "BSR +0x7FF", 2, BR | END, 1, 0x1000 + 4 + 0xFFE, 0, 0, 0, PR },
		{ 0xC312, "TRAPA", 8, BR | END | RD | WR, 0, UNK, R(15), VBR | SR, R(15), 0 },
		{ 0x4B1B, "TAS.B @R11", 4, RD | WR, 0, UNK, R(11), 0, 0, SR },
		{ 0x4107, "LDC.L @R1+,SR", 3, RD | END | MODE, 0, UNK, R(1), 0, R(1), SR },
		{ 0x410E, "LDC R1,SR", 1, END | MODE, 0, UNK, R(1), 0, 0, SR },
		{ 0x412E, "LDC R1,VBR", 1, 0, 0, UNK, R(1), 0, 0, VBR },
		{ 0x4203, "STC.L SR,@-R2", 2, WR, 0, UNK, R(2), SR, R(2), 0 },
		{ 0x021F, "MAC.L @R1+,@R2+", 3, RD, 0, UNK, R(1) | R(2), MACH | MACL | SR, R(1) | R(2), MACH | MACL },
		{ 0x421F, "MAC.W @R1+,@R2+", 3, RD, 0, UNK, R(1) | R(2), MACH | MACL | SR, R(1) | R(2), MACH | MACL },
		{ 0x0217, "MUL.L R1,R2", 2, 0, 0, UNK, R(1) | R(2), 0, 0, MACL },
		{ 0x321D, "DMULS.L R1,R2", 2, 0, 0, UNK, R(1) | R(2), 0, 0, MACH | MACL },
		{ 0x3AB4, "DIV1 R11,R10", 1, 0, 0, UNK, R(10) | R(11), SR, R(10), SR },
		{ 0x0019, "DIV0U", 1, 0, 0, UNK, 0, 0, 0, SR },
		{ 0x3ABE, "ADDC R11,R10", 1, 0, 0, UNK, R(10) | R(11), SR, R(10), SR },
		{ 0x0A34, "MOV.B R3,@(R0,R10)", 1, WR, 0, UNK, R(0) | R(3) | R(10), 0, 0, 0 },
		{ 0x0A3E, "MOV.L @(R0,R3),R10", 1, RD, 0, UNK, R(0) | R(3), 0, R(10), 0 },
		{ 0x2A36, "MOV.L R3,@-R10", 1, WR, 0, UNK, R(3) | R(10), 0, R(10), 0 },
		{ 0x6A36, "MOV.L @R3+,R10", 1, RD, 0, UNK, R(3), 0, R(3) | R(10), 0 },
		{ 0x6A3A, "NEGC R3,R10", 1, 0, 0, UNK, R(3), SR, R(10), SR },
		{ 0x8412, "MOV.B @(2,R1),R0", 1, RD, 0, UNK, R(1), 0, R(0), 0 },
		{ 0x8012, "MOV.B R0,@(2,R1)", 1, WR, 0, UNK, R(0) | R(1), 0, 0, 0 },
		{ 0xC612, "MOV.L @(disp,GBR),R0", 1, RD, 0, UNK, 0, GBR, R(0), 0 },
		{ 0xC712, "MOVA", 1, 0, 0, UNK, 0, 0, R(0), 0 },
		{ 0xCC12, "TST.B #imm,@(R0,GBR)", 1, RD, 0, UNK, R(0), GBR, 0, SR },
		{ 0xCD12, "AND.B #imm,@(R0,GBR)", 1, RD | WR, 0, UNK, R(0), GBR, 0, 0 },
		{ 0x9312, "MOV.W @(disp,PC),R3", 1, RD, 0, UNK, 0, 0, R(3), 0 },
		{ 0x001B, "SLEEP", 3, 0, 0, UNK, 0, 0, 0, 0 },
		{ 0x4A10, "DT R10", 1, 0, 0, UNK, R(10), 0, R(10), SR },
		{ 0x0009, "NOP", 1, 0, 0, UNK, 0, 0, 0, 0 },
		{ 0x4A3C, "undefined in group 4", 1, 0, 0, UNK, 0, 0, 0, 0 },
		{ 0x8A12, "undefined in group 8", 1, 0, 0, UNK, 0, 0, 0, 0 },
		{ 0xFFFF, "0xFFFF", 1, 0, 0, UNK, 0, 0, 0, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const opcode_desc d = describe(r.op);
		EXPECT_EQ(d.opptr.w[0], r.op);
		EXPECT_EQ(d.length, 2);
		EXPECT_EQ(d.cycles, r.cycles);
		EXPECT_EQ(d.flags, r.flags);
		EXPECT_EQ(d.delayslots, r.slots);
		EXPECT_EQ(d.targetpc, r.target);
		EXPECT_EQ(d.regin[0], r.in0);
		EXPECT_EQ(d.regin[1], r.in1);
		EXPECT_EQ(d.regout[0], r.out0);
		EXPECT_EQ(d.regout[1], r.out1);
		// ORed together, so one check proves that the unused mask words and skipslots are all
		// zero.
		EXPECT_EQ(d.regin[2] | d.regin[3] | d.regout[2] | d.regout[3] | d.skipslots, 0u);
	}
	// register fields the group ignores give the same description
	for (const auto &pair : { std::pair<uint16_t, uint16_t>{ 0x0143, 0x0103 }, { 0x41CB, 0x410B }, { 0x014B, 0x000B } })
	{
		// Both calls use 0x1000, so the second opcode replaces the first in memory; just the
		// descriptor copies are compared.
		const opcode_desc a = describe(pair.first), b = describe(pair.second);
		EXPECT_EQ(a.flags, b.flags);
		EXPECT_EQ(a.cycles, b.cycles);
		EXPECT_EQ(std::memcmp(a.regin, b.regin, sizeof(a.regin)), 0) << std::hex << pair.first;
	}
}

TEST_F(sh2_describer, fetch_from_every_kind_of_region)
{
	// RAM regions on both sides of a switch, then a handler the direct
	// region cannot cover (0x40000000 reads 0xA5A5)
	memory_write_word_32be(program, 0xC0000002, 0x6123);
	memory_write_word_32be(program, 0x2002, 0xE105);
	opcode_desc d;
	// The first address comes round again at the end, so a fetch that kept using the region or
	// handler of the previous address would fail.
	for (const auto &c : { std::pair<uint32_t, uint32_t>{ 0xC0000002, 0x6123 }, { 0x2002, 0xE105 },
	                       { 0x40000000, 0xA5A5 }, { 0xC0000002, 0x6123 } })
	{
		std::memset(&d, 0, sizeof(d));
		d.pc = d.physpc = c.first;
		sh2_describe(s, &d, nullptr);
		EXPECT_EQ(d.opptr.w[0], c.second) << std::hex << c.first;
	}
}

TEST_F(sh2_describer, every_word_accepted)
{
	// The counter is wider than 16 bits because a uint16_t would wrap to 0 and never reach
	// 0x10000.
	for (uint32_t op = 0; op < 0x10000; op++)
	{
		const opcode_desc d = describe(uint16_t(op));
		ASSERT_EQ(d.length, 2) << op;
		ASSERT_GE(d.cycles, 1u) << op;
		ASSERT_LE(d.cycles, 8u) << op;
		// Undefined encodings are not marked invalid; the table above expects them to look like a
		// one-cycle NOP.
		ASSERT_EQ(d.flags & DESCFLAG_INVALID_OPCODE, 0u) << op;
		// every unconditional branch ends its sequence; no conditional one does
		ASSERT_EQ((d.flags & END) != 0 || (d.flags & BR) == 0, true) << op;
		ASSERT_EQ((d.flags & CB) != 0 && (d.flags & END) != 0, false) << op;
	}
}

TEST_F(sh2_describer, front_end_walks_delay_slots)
{
	// 1000: BT/S 1008; 1002: ADD #1,R0; 1004: RTS; 1006: NOP; 1008: BRA 1000; 100A: MOV #5,R1
	const uint16_t code[] = { 0x8D02, 0x7001, 0x000B, 0x0009, 0xAFFA, 0xE105 };
	for (uint32_t i = 0; i < 6; i++)
		memory_write_word_32be(program, 0x1000 + 2 * i, code[i]);
	// Here the front end calls sh2_describe itself, following branches and filling delay slots
	// from the flags and counts it returns.
	const drcfe_config config = { 64, 256, 64, sh2_describe };
	drcfe_state *fe = drcfe_init(cpu, &config, s);
	const opcode_desc *d = drcfe_describe_code(fe, 0x1000);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->pc, 0x1000u);
	ASSERT_NE(d->delay, nullptr);
	EXPECT_EQ(d->delay->pc, 0x1002u);
	EXPECT_NE(d->delay->flags & DESCFLAG_IN_DELAY_SLOT, 0u);
	// 0x1002 needs two descriptions: it is the slot when BT/S is taken and an ordinary instruction
	// when it is not.
	ASSERT_NE(d->next, nullptr);
	EXPECT_EQ(d->next->pc, 0x1002u);                         // described once more, as the next
	EXPECT_EQ(d->next->flags & DESCFLAG_IN_DELAY_SLOT, 0u);
	const opcode_desc *rts = d->next->next;
	ASSERT_NE(rts, nullptr);
	EXPECT_EQ(rts->pc, 0x1004u);
	ASSERT_NE(rts->delay, nullptr);
	EXPECT_EQ(rts->delay->pc, 0x1006u);
	// Without this flag the test would pass silently if the walk never reached the branch target
	// at 0x1008.
	bool found_bra = false;
	for (const opcode_desc *x = d; x != nullptr; x = x->next)
		if (x->pc == 0x1008)
		{
			found_bra = true;
			// 0xAFFA holds displacement -6, so the target is 0x1008 + 4 - 12 = 0x1000, back at the
			// start.
			EXPECT_EQ(x->targetpc, 0x1000u);
			ASSERT_NE(x->delay, nullptr);
			EXPECT_EQ(x->delay->pc, 0x100Au);
		}
	EXPECT_TRUE(found_bra);
	// Comes last because the checks above still follow pointers obtained from fe.
	drcfe_exit(fe);
}

} // namespace
