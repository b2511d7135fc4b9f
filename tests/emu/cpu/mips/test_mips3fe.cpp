// test_mips3fe.cpp - the MIPS III/IV describer: encodings with their flags,
// register masks, targets, slots and cycles per model, and a walk through
// the front end.
#include "mips3test.h"

#include "emu/cpu/mips/mips3fe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Packs the immediate format: op from bit 26, rs from bit 21, rt from bit 16 and a 16-bit
// immediate. Only imm is masked, so a register number above 31 would spill into the neighbouring
// field.
constexpr uint32_t I(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm)
{
	// The mask lets a negative offset be given as its low half. I(4, 3, 3, 4) gives 0x10000000 |
	// 0x00600000 | 0x00030000 | 4 = 0x10630004.
	return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xffff);
}
// Register format with the opcode field left at zero, so funct picks the instruction; a caller
// needing another opcode ORs it in, as the mul rows do with 28 << 26.
constexpr uint32_t R(uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa, uint32_t funct)
{
	// R(31, 0, 0, 0, 8), which is jr ra, gives 0x03e00000 | 8 = 0x03e00008.
	return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
// Coprocessor format, where rs selects the sub-operation or the float format. In float arithmetic
// rt, rd and sa hold ft, fs and fd, so COP(17, 17, 3, 2, 1, 0) reads backwards as add.d f1,f2,f3.
constexpr uint32_t COP(uint32_t op, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa, uint32_t funct)
{
	return (op << 26) | R(rs, rt, rd, sa, funct);
}
// Opcode 1 uses the rt field to select the operation, so rs is the only register operand here.
constexpr uint32_t regimm(uint32_t rs, uint32_t rt, uint32_t imm) { return I(1, rs, rt, imm); }
// Mask for one register number, as used in the regin and regout words; n must stay below 32.
constexpr uint32_t bit(uint32_t n) { return 1u << n; }

// PC lies in the unmapped kseg0 segment, so PHYS is PC without its top three bits. Branch offsets
// count words from the delay slot: offset 4 gives REL = 0x80001000 + 4 + 16 = 0x80001014, and
// offset 0xfffe (-2) gives PC - 4.
constexpr uint32_t PC = 0x80001000, PHYS = 0x1000, REL = PC + 4 + 4 * 4, NONE = DRCFE_UNKNOWN_TARGET;
// A conditional branch can fall through, so CB, unlike UB, does not end the sequence.
constexpr uint32_t UB = DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE, CB = DESCFLAG_CONDITIONAL_BRANCH;
constexpr uint32_t EXC = DESCFLAG_CAN_CAUSE_EXCEPTION;
// Loads and stores carry the exception flag as well, since the access itself can fault.
constexpr uint32_t LD = DESCFLAG_READS_MEMORY | EXC, ST = DESCFLAG_WRITES_MEMORY | EXC;

// One encoding with everything the describer should report for it. Index 0 masks cover the general
// registers and index 1 the float registers. In index 2, bit 0 is LO, bit 1 is HI and bit 2 is the
// float condition: mult writes 3, mfhi reads 2, bc1tl reads 4.
struct row
{
	const char *name;
	uint32_t    op;
	uint32_t    flags;
	uint32_t    in0, out0, in1, out1, in2, out2;
	uint32_t    target;
	// A skip of 1 marks the branch-likely forms, whose delay slot is not executed when the branch
	// is not taken.
	uint8_t     delay, skip;
	uint32_t    cycles;
};

// Lets a test describe a single instruction word without running the front end. Each test calls
// start first, because describe needs a live mips state and its byte order.
class mips3fe_test : public mips3_test
{
protected:
	// 1 valid, 0 refused; the description in desc.
	int describe(uint32_t op, uint32_t pc = PC)
	{
		// Dropping the top three bits is a valid translation only for kseg0 and kseg1 addresses,
		// so describe must not be given a TLB-mapped pc.
		const uint32_t phys = pc & 0x1fffffff;
		// Stores the word in the order of the emulated CPU: the first byte is op >> 24 when
		// big-endian and the lowest byte when little-endian.
		for (int i = 0; i < 4; i++)
			poke(phys + i, uint8_t(op >> (mips->bigendian ? 24 - 8 * i : 8 * i)));
		// The descriptor is reused between calls, so values left from the previous instruction
		// could otherwise pass for results.
		std::memset(&desc, 0, sizeof(desc));
		// physpc starts out as the virtual address; the describer replaces it with the physical
		// one once translation succeeds.
		desc.pc = desc.physpc = pc;
		// Zero would be a legal target address, so "no known target" needs its own value. Register
		// jumps such as jr are expected to leave it in place.
		desc.targetpc = NONE;
		return mips3_describe(mips, &desc, nullptr);
	}
	opcode_desc desc;
};

// Checks full descriptions, including simplifications that are easy to break. Register 0 never
// appears in a mask, so jalr r0 has no output. Branches on r0 or on equal registers become
// unconditional if they must be taken (beq r3,r3), but bne r0,r0 and bgezl r0 stay conditional.
// ldr reads its own destination because it merges into it. The j target is 0x123456 << 2 =
// 0x48d158 under the top four bits of the pc, giving 0x8048d158.
TEST_F(mips3fe_test, EncodingTable)
{
	// clang-format off
	const row rows[] = {
		//  name                 op                          flags        in0             out0     in1      out1    in2 out2 target delay skip cycles
		{ "beq r0,r0",          I(4, 0, 0, 4),              UB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "beq r3,r3",          I(4, 3, 3, 4),              UB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "beql r1,r2",         I(20, 1, 2, 4),             CB,          bit(1) | bit(2), 0,      0, 0,            0, 0, REL,  1, 1, 1 },
		{ "bne r0,r0",          I(5, 0, 0, 4),              CB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "blez r0",            I(6, 0, 0, 4),              UB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "bgtz r0",            I(7, 0, 0, 4),              CB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "bgtzl r4 back",      I(23, 4, 0, 0xfffe),        CB,          bit(4),         0,       0, 0,            0, 0, PC - 4, 1, 1, 1 },
		{ "bltz r0",            regimm(0, 0, 4),            CB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "bgez r0",            regimm(0, 1, 4),            UB,          0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "bgezl r0",           regimm(0, 3, 4),            CB,          0,              0,       0, 0,            0, 0, REL,  1, 1, 1 },
		{ "bgezal r0",          regimm(0, 17, 4),           UB,          0,              bit(31), 0, 0,            0, 0, REL,  1, 0, 1 },
		{ "bltzall r5",         regimm(5, 18, 4),           CB,          bit(5),         bit(31), 0, 0,            0, 0, REL,  1, 1, 1 },
		{ "teqi r5",            regimm(5, 12, 4),           EXC,         bit(5),         0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "j",                  (2u << 26) | 0x0123456,     UB,          0,              0,       0, 0,            0, 0, 0x8048d158, 1, 0, 1 },
		{ "jal",                (3u << 26) | 0x0000040,     UB,          0,              bit(31), 0, 0,            0, 0, 0x80000100, 1, 0, 1 },
		{ "jr ra",              R(31, 0, 0, 0, 8),          UB,          bit(31),        0,       0, 0,            0, 0, NONE, 1, 0, 1 },
		{ "jalr r0,a0",         R(4, 0, 0, 0, 9),           UB,          bit(4),         0,       0, 0,            0, 0, NONE, 1, 0, 1 },
		{ "jalr ra,a0",         R(4, 0, 31, 0, 9),          UB,          bit(4),         bit(31), 0, 0,            0, 0, NONE, 1, 0, 1 },
		{ "sll r0,r0,0 (nop)",  0,                          0,           0,              0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "dsra32 v0,v1",       R(0, 3, 2, 4, 63),          0,           bit(3),         bit(2),  0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "addi t0,t1",         I(8, 9, 8, 1),              EXC,         bit(9),         bit(8),  0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "lui t0",             I(15, 0, 8, 1),             0,           0,              bit(8),  0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "dsub",               R(1, 2, 3, 0, 46),          EXC,         bit(1) | bit(2), bit(3), 0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "tne",                R(1, 2, 0, 0, 54),          EXC,         bit(1) | bit(2), 0,      0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "syscall",            12,                         DESCFLAG_WILL_CAUSE_EXCEPTION | DESCFLAG_END_SEQUENCE, 0, 0, 0, 0, 0, 0, NONE, 0, 0, 1 },
		{ "mult",               R(1, 2, 0, 0, 24),          0,           bit(1) | bit(2), 0,      0, 0,            0, 3, NONE, 0, 0, 3 },
		{ "divu",               R(1, 2, 0, 0, 27),          0,           bit(1) | bit(2), 0,      0, 0,            0, 3, NONE, 0, 0, 35 },
		{ "dmultu",             R(1, 2, 0, 0, 29),          0,           bit(1) | bit(2), 0,      0, 0,            0, 3, NONE, 0, 0, 7 },
		{ "ddiv",               R(1, 2, 0, 0, 30),          0,           bit(1) | bit(2), 0,      0, 0,            0, 3, NONE, 0, 0, 67 },
		{ "mfhi v0",            R(0, 0, 2, 0, 16),          0,           0,              bit(2),  0, 0,            2, 0, NONE, 0, 0, 1 },
		{ "mtlo v0",            R(2, 0, 0, 0, 19),          0,           bit(2),         0,       0, 0,            0, 1, NONE, 0, 0, 1 },
		{ "mfc0 v0,Count",      COP(16, 0, 2, 9, 0, 0),     EXC,         0,              bit(2),  0, 0,            0, 0, NONE, 0, 0, 251 },
		{ "mfc0 v0,Cause",      COP(16, 0, 2, 13, 0, 0),    EXC,         0,              bit(2),  0, 0,            0, 0, NONE, 0, 0, 251 },
		{ "mfc0 v0,Status",     COP(16, 0, 2, 12, 0, 0),    EXC,         0,              bit(2),  0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "mtc0 v0,Status",     COP(16, 4, 2, 12, 0, 0),    EXC | 0x40 | DESCFLAG_END_SEQUENCE | 0x80000, bit(2), 0, 0, 0, 0, 0, NONE, 0, 0, 1 },
		{ "mtc0 v0,Cause",      COP(16, 4, 2, 13, 0, 0),    EXC | 0x20,  bit(2),         0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "bc0t",               COP(16, 8, 1, 0, 0, 4),     EXC | CB,    0,              0,       0, 0,            0, 0, REL,  1, 0, 1 },
		{ "tlbwr",              0x42000006,                 EXC | 0x800, 0,              0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "tlbp",               0x42000008,                 EXC,         0,              0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "eret",               0x42000018,                 EXC | UB | 0x80000, 0,       0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "lw",                 I(35, 4, 2, 8),             LD,          bit(4),         bit(2),  0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "ldr",                I(27, 4, 2, 8),             LD,          bit(4) | bit(2), bit(2), 0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "sc",                 I(56, 4, 2, 8),             ST,          bit(4) | bit(2), bit(2), 0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "sd",                 I(63, 4, 2, 8),             ST,          bit(4) | bit(2), 0,      0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "lwc1 f4",            I(49, 4, 4, 8),             LD,          bit(4),         0,       0, bit(4),       0, 0, NONE, 0, 0, 1 },
		{ "sdc1 f6",            I(61, 4, 6, 8),             ST,          bit(4),         0,       bit(6), 0,       0, 0, NONE, 0, 0, 1 },
		{ "cache",              I(47, 4, 1, 8),             0,           0,              0,       0, 0,            0, 0, NONE, 0, 0, 1 },
		{ "mfc1 v0,f3",         COP(17, 0, 2, 3, 0, 0),     0,           0,              bit(2),  bit(3), 0,       0, 0, NONE, 0, 0, 1 },
		{ "dmtc1 v0,f3",        COP(17, 5, 2, 3, 0, 0),     0,           bit(2),         0,       0, bit(3),       0, 0, NONE, 0, 0, 1 },
		{ "bc1tl",              COP(17, 8, 3, 0, 0, 4),     CB,          0,              0,       0, 0,            4, 0, REL,  1, 1, 1 },
		{ "add.d f1,f2,f3",     COP(17, 17, 3, 2, 1, 0),    0,           0,              0,       bit(2) | bit(3), bit(1), 0, 0, NONE, 0, 0, 1 },
		{ "trunc.w.s f1,f2",    COP(17, 16, 0, 2, 1, 13),   0,           0,              0,       bit(2), bit(1),  0, 0, NONE, 0, 0, 1 },
		{ "c.f.s",              COP(17, 16, 3, 2, 0, 48),   0,           0,              0,       0, 0,            0, 4, NONE, 0, 0, 1 },
		{ "c.lt.d f2,f3",       COP(17, 17, 3, 2, 0, 60),   0,           0,              0,       bit(2) | bit(3), 0, 0, 4, NONE, 0, 0, 1 },
		{ "mfc2 v0",            COP(18, 0, 2, 3, 0, 0),     EXC,         0,              bit(2),  0, 0,            0, 0, NONE, 0, 0, 1 },
	};
	// clang-format on
	for (bool be : { true, false })
	{
		// One start serves the whole table, as describing a row overwrites the same word at PHYS
		// and clears desc.
		start(MIPS3_TYPE_R4600, be);
		for (const row &r : rows)
		{
			SCOPED_TRACE(testing::Message() << r.name << (be ? " big" : " little"));
			// A refused opcode leaves nothing worth comparing, so this stops the test, whereas the
			// field checks below let the remaining rows run.
			ASSERT_EQ(describe(r.op), 1);
			// The word must come out identical for both byte orders, which proves that the fetch
			// undoes the byte order used by describe.
			EXPECT_EQ(desc.opptr.w[0], r.op);
			EXPECT_EQ(desc.physpc, PHYS);
			EXPECT_EQ(desc.length, 4);
			// Compared for equality rather than tested bit by bit, so a surplus flag fails just
			// like a missing one. The masks below work the same way.
			EXPECT_EQ(desc.flags, r.flags);
			EXPECT_EQ(desc.regin[0], r.in0);
			EXPECT_EQ(desc.regout[0], r.out0);
			EXPECT_EQ(desc.regin[1], r.in1);
			EXPECT_EQ(desc.regout[1], r.out1);
			EXPECT_EQ(desc.regin[2], r.in2);
			EXPECT_EQ(desc.regout[2], r.out2);
			EXPECT_EQ(desc.targetpc, r.target);
			EXPECT_EQ(desc.delayslots, r.delay);
			EXPECT_EQ(desc.skipslots, r.skip);
			// Slow operations must report their full cost, for example 35 for divu and 67 for ddiv
			// against 1 for plain arithmetic.
			EXPECT_EQ(desc.cycles, r.cycles);
		}
	}
}

// Checks which encodings each model accepts. Rows that are false in all three columns are holes in
// the decode tables and must be refused on every model listed.
TEST_F(mips3fe_test, OpcodesByModel)
{
	struct model_row { const char *name; uint32_t op; bool mips3, mips4, r4650; };
	// clang-format off
	const model_row rows[] = {
		{ "movz",       R(1, 2, 3, 0, 10),         false, true,  false },
		{ "movn",       R(1, 2, 3, 0, 11),         false, true,  false },
		{ "movt",       R(1, 1, 3, 0, 1),          false, true,  false },
		{ "pref",       I(51, 4, 0, 0),            false, true,  false },
		{ "lwxc1",      COP(19, 4, 5, 0, 2, 0),    false, true,  false },
		{ "madd.s",     COP(19, 1, 2, 3, 4, 32),   false, true,  false },
		{ "recip.s",    COP(17, 16, 0, 2, 1, 21),  false, true,  false },
		{ "movz.d",     COP(17, 17, 5, 2, 1, 18),  false, true,  false },
		{ "movt.s",     COP(17, 16, 1, 2, 1, 17),  false, true,  false },
		{ "mad",        I(28, 1, 2, 0),            false, false, true },
		{ "mul",        R(1, 2, 3, 0, 2) | (28u << 26), false, false, true },
		{ "op 28 fn 3", (28u << 26) | 3,           false, false, false },
		{ "op 29",      29u << 26,                 false, false, false },
		{ "special 5",  5,                         false, false, false },
		{ "regimm 4",   regimm(1, 4, 0),           false, false, false },
		{ "regimm 20",  regimm(1, 20, 0),          false, false, false },
		{ "tlbwi+bit",  0x42000102,                false, false, false },
		{ "cop0 rs 3",  COP(16, 3, 0, 0, 0, 0),    false, false, false },
		{ "bc0 rt 2",   COP(16, 8, 2, 0, 0, 0),    false, false, false },
		{ "bc2 rt 2",   COP(18, 8, 2, 0, 0, 0),    false, false, false },
		{ "cop1 fn 16", COP(17, 16, 0, 0, 0, 16),  false, false, false },
		{ "cop1 rs 3",  COP(17, 3, 0, 0, 0, 0),    false, false, false },
		{ "cop1x 58",   COP(19, 0, 0, 0, 0, 58),   false, false, false },
	};
	// clang-format on
	struct model { uint32_t flavor; int column; };
	// column indexes the three booleans of a row: 0 for MIPS III, 1 for MIPS IV, 2 for the R4650.
	// The R4650 needs its own column because it accepts mad and mul yet refuses the MIPS IV rows.
	const model models[] = { { MIPS3_TYPE_VR4300, 0 }, { MIPS3_TYPE_R4600, 0 }, { MIPS3_TYPE_R4650, 2 },
	                         { MIPS3_TYPE_R4700, 0 }, { MIPS3_TYPE_R5000, 1 }, { MIPS3_TYPE_QED5271, 1 },
	                         { MIPS3_TYPE_RM7000, 1 } };
	for (const model &m : models)
	{
		start(m.flavor, true);
		for (const model_row &r : rows)
		{
			SCOPED_TRACE(testing::Message() << r.name << " on flavor " << m.flavor);
			// The order here must match the column numbers in models.
			const bool valid[3] = { r.mips3, r.mips4, r.r4650 };
			EXPECT_EQ(describe(r.op), valid[m.column] ? 1 : 0);
		}
	}
	// The loop ends on the RM7000, which refuses mul and mad, so the R4650 has to be started again
	// before its details are checked.
	start(MIPS3_TYPE_R4650, true);
	ASSERT_EQ(describe(R(1, 2, 3, 0, 2) | (28u << 26)), 1);
	EXPECT_EQ(desc.cycles, 3u);
	EXPECT_EQ(desc.regout[0], bit(3));
	ASSERT_EQ(describe(I(28, 1, 2, 1)), 1);   // madu
	// Multiply-add accumulates, so HI and LO are inputs as well as outputs; plain mult only writes
	// them.
	EXPECT_EQ(desc.regin[2], 3u);
	EXPECT_EQ(desc.regout[2], 3u);
}

// A fetch that cannot be translated still counts as described: the result is 1 with a zero length
// and no cycles, and the fault is carried in the flags instead of being reported as an invalid
// opcode.
TEST_F(mips3fe_test, UntranslatedFetchIsAPageFault)
{
	start(MIPS3_TYPE_R4600, true);
	std::memset(&desc, 0, sizeof(desc));
	// This address is TLB-mapped, and no entry covers it yet. The describe helper is bypassed
	// because it would store a word at the wrong physical place.
	desc.pc = desc.physpc = 0x00400000;
	desc.targetpc = NONE;
	EXPECT_EQ(mips3_describe(mips, &desc, nullptr), 1);
	EXPECT_EQ(desc.flags, 0x49480u);
	EXPECT_EQ(desc.length, 0);
	EXPECT_EQ(desc.cycles, 0u);
	// Without a translation, physpc keeps the value it was seeded with.
	EXPECT_EQ(desc.physpc, 0x00400000u);

	// Mapped through the TLB, the same address describes the word behind it.
	cop0(COP0_EntryHi) = 0x00400000;
	// The frame number starts at bit 6, so frame 2 means physical 0x2000; 0x6 sets the valid and
	// dirty bits. This half maps the even page, which is where 0x00400000 falls.
	cop0(COP0_EntryLo0) = (0x2 << 6) | 0x6;
	// Zero leaves the odd page of the pair invalid.
	cop0(COP0_EntryLo1) = 0;
	cop0(COP0_Index) = 0;
	// Copies the registers set above into entry 0, so they all have to be loaded before this call.
	mips3com_tlb_write_indexed(mips);
	// Used mainly for its side effect: kseg0 address 0x80002000 reaches the same physical word
	// without the TLB, which plants the instruction for the mapped fetch.
	ASSERT_EQ(describe(I(9, 0, 3, 7), 0x80002000), 1);   // the word at physical 0x2000
	// The helper call has just filled desc with this same instruction, so it is cleared to make
	// the checks below depend on the mapped fetch alone.
	std::memset(&desc, 0, sizeof(desc));
	desc.pc = desc.physpc = 0x00400000;
	ASSERT_EQ(mips3_describe(mips, &desc, nullptr), 1);
	EXPECT_EQ(desc.flags, 0u);
	EXPECT_EQ(desc.physpc, 0x2000u);
	EXPECT_EQ(desc.regout[0], bit(3));
}

// Runs the describer through the real front end and checks how the descriptors are linked. The
// branch at PC + 4 has offset 2, so its target is PC + 8 + 8 = PC + 16, the jr ra, passing over
// the break at PC + 12.
TEST_F(mips3fe_test, FrontEndWalksBranchesAndDelaySlots)
{
	start(MIPS3_TYPE_R4600, true);
	const uint32_t code[] = {
		I(9, 0, 2, 1),    // addiu v0,zero,1
		I(4, 0, 0, 2),    // beq zero,zero,+2 (always)
		I(9, 2, 2, 1),    // addiu v0,v0,1 (delay slot)
		0x0000000d,       // break (skipped)
		R(31, 0, 0, 0, 8),   // jr ra
		0,                // nop
	};
	// Bytes go in highest first, matching the big-endian start above.
	for (size_t i = 0; i < sizeof(code) / 4; i++)
		for (int b = 0; b < 4; b++)
			poke(PHYS + 4 * i + b, uint8_t(code[i] >> (24 - 8 * b)));
	// The last member hands the front end the same describer that the other tests call directly.
	const drcfe_config config = { 64, 256, 32, mips3_describe };
	drcfe_state *fe = drcfe_init(cpu, &config, mips);
	const opcode_desc *first = drcfe_describe_code(fe, PC);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->pc, PC);
	// The list follows next from one instruction to the next, while a delay slot hangs off its
	// branch through delay.
	const opcode_desc *branch = first->next;
	ASSERT_NE(branch, nullptr);
	EXPECT_EQ(branch->pc, PC + 4);
	EXPECT_EQ(branch->targetpc, PC + 16);
	EXPECT_TRUE(branch->flags & DESCFLAG_UNCONDITIONAL_BRANCH);
	ASSERT_NE(branch->delay, nullptr);
	EXPECT_EQ(branch->delay->pc, PC + 8);
	EXPECT_TRUE(branch->delay->flags & DESCFLAG_IN_DELAY_SLOT);
	// The jump target was described too and starts a sequence.
	bool found_target = false;
	// Searches the whole list instead of assuming a position for the target.
	for (const opcode_desc *d = first; d != nullptr; d = d->next)
		if (d->pc == PC + 16)
		{
			// Without this record, a list lacking the target would pass, because the check below
			// would never run.
			found_target = true;
			EXPECT_TRUE(d->flags & DESCFLAG_BRANCH_TARGET);
		}
	EXPECT_TRUE(found_target);
	// Comes last because first, branch and d all point to descriptors obtained from fe.
	drcfe_exit(fe);
}

} // namespace
