// The RSP describer through the front end with the RSP's window, on a
// stand-in RSP state that holds only a program space (a big-endian 32-bit
// test bus with the instruction memory at 0x1000).
#include "../../debug/debugtest.h"
#include "emu/cpu/drcfe.h"
#include "emu/cpu/rsp/rspcore.h"
#include "emu/cpu/rsp/rspfe.h"

#include <algorithm>
#include <cstring>

using namespace debugtest;

namespace {

// The comparison masks with this set, so a flag outside branch kind, end of sequence, memory
// access and invalid opcode cannot fail a row that does not mention it.
constexpr uint32_t CORE_FLAGS = DESCFLAG_IS_BRANCH | DESCFLAG_END_SEQUENCE | DESCFLAG_READS_MEMORY |
                                DESCFLAG_WRITES_MEMORY | DESCFLAG_INVALID_OPCODE;
constexpr uint32_t U = DESCFLAG_UNCONDITIONAL_BRANCH, B = DESCFLAG_CONDITIONAL_BRANCH, E = DESCFLAG_END_SEQUENCE,
                   R = DESCFLAG_READS_MEMORY, W = DESCFLAG_WRITES_MEMORY, X = DESCFLAG_INVALID_OPCODE;
// The target expected where the destination is not in the word itself: JR and JALR take it from a
// register, and BREAK has none.
constexpr uint32_t NONE = DRCFE_UNKNOWN_TARGET;

// Only the immediate is masked, so a wide negative offset cannot spill into rt; the other fields
// must already fit their widths. itype(4, 1, 2, 4) is 4 << 26 | 1 << 21 | 2 << 16 | 4, or
// 0x10220004.
constexpr uint32_t itype(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm)
{
	return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF);
}
// The opcode field stays 0, and so does the shift amount: a constant shift has to OR it in, as the
// SRA row does with 4 << 6.
constexpr uint32_t rtype(uint32_t rs, uint32_t rt, uint32_t rd, uint32_t funct)
{
	return rs << 21 | rt << 16 | rd << 11 | funct;
}
constexpr uint32_t bit(int n) { return 1u << n; }

// pc is an offset into the 4 KB instruction memory without the 0x1000 bit, while target carries
// that bit. BEQ at 0x100 with offset 4 goes to 0x104 + 16 = 0x114, so its row expects 0x1114.
struct describe_case
{
	const char *name;
	uint32_t    pc;
	uint32_t    word;
	uint32_t    flags;
	uint32_t    target;     // checked for branches, jumps and BREAK
	uint8_t     delayslots;
	// Bit n stands for general register n. r0 is left out on both sides, because it reads as zero
	// and drops writes: SLTU r0,r7,r8 expects bits 7 and 8 in and nothing out.
	uint32_t    regin, regout;
};

// A comparison that holds whatever the registers contain, such as BEQ r2,r2 or BGEZ r0, must be
// unconditional and end the sequence; BGTZ and BLTZ of r0 can't be taken but stay conditional.
// Jump targets keep 12 bits: index 0x400 times 4 is 0x1000, which wraps to offset 0 and is
// expected as 0x1000.
const describe_case cases[] = {
	{ "SLL r0,r0,0", 0x000, 0, 0, 0, 0, 0, 0 },
	{ "SRA r3,r2,4", 0x000, rtype(0, 2, 3, 3) | 4 << 6, 0, 0, 0, bit(2), 0 | bit(3) },
	{ "SLLV r4,r5,r6", 0x000, rtype(6, 5, 4, 4), 0, 0, 0, bit(5) | bit(6), bit(4) },
	{ "ADDU r1,r2,r3", 0x000, rtype(2, 3, 1, 33), 0, 0, 0, bit(2) | bit(3), bit(1) },
	{ "SLTU r0,r7,r8", 0x000, rtype(7, 8, 0, 43), 0, 0, 0, bit(7) | bit(8), 0 },
	{ "JR r31", 0x100, rtype(31, 0, 0, 8), U | E, NONE, 1, bit(31), 0 },
	{ "JALR r30,r4", 0x100, rtype(4, 0, 30, 9), U | E, NONE, 1, bit(4), bit(30) },
	{ "BREAK", 0x100, 13, E, NONE, 0, 0, 0 },
	{ "SYSCALL is unknown", 0x100, 12, X, 0, 0, 0, 0 },
	{ "SPECIAL funct 44 is unknown", 0x100, 44, X, 0, 0, 0, 0 },
	{ "BEQ r0,r0,-1 wraps to the top", 0xFFC, itype(4, 0, 0, 0xFFFF), U | E, 0x1FFC, 1, 0, 0 },
	{ "BEQ r2,r2 is always taken", 0x100, itype(4, 2, 2, 4), U | E, 0x1114, 1, 0, 0 },
	{ "BEQ r1,r2", 0x100, itype(4, 1, 2, 4), B, 0x1114, 1, bit(1) | bit(2), 0 },
	{ "BNE r1,r0 reads only r1", 0x100, itype(5, 1, 0, 0xFFFE), B, 0x10FC, 1, bit(1), 0 },
	{ "BLEZ r0 is always taken", 0x100, itype(6, 0, 0, 1), U | E, 0x1108, 1, 0, 0 },
	{ "BLEZ r3", 0x100, itype(6, 3, 0, 1), B, 0x1108, 1, bit(3), 0 },
	{ "BGTZ r0 stays conditional", 0x100, itype(7, 0, 0, 1), B, 0x1108, 1, 0, 0 },
	{ "BLTZ r0 stays conditional", 0x100, itype(1, 0, 0, 2), B, 0x110C, 1, 0, 0 },
	{ "BGEZ r0 is always taken", 0x100, itype(1, 0, 1, 2), U | E, 0x110C, 1, 0, 0 },
	{ "BLTZAL r5 links", 0x100, itype(1, 5, 16, 2), B, 0x110C, 1, bit(5), bit(31) },
	{ "BGEZAL r0 is always taken", 0x100, itype(1, 0, 17, 2), U | E, 0x110C, 1, 0, bit(31) },
	{ "REGIMM rt 2 is unknown", 0x100, itype(1, 0, 2, 2), X, 0, 0, 0, 0 },
	{ "J index 0x3FF", 0x100, 2u << 26 | 0x3FF, U | E, 0x1FFC, 1, 0, 0 },
	{ "J index 0x400 wraps", 0x100, 2u << 26 | 0x400, U | E, 0x1000, 1, 0, 0 },
	{ "JAL links r31", 0x100, 3u << 26 | 0x10, U | E, 0x1040, 1, 0, bit(31) },
	{ "ADDIU r1,r2", 0x000, itype(9, 2, 1, 5), 0, 0, 0, bit(2), bit(1) },
	{ "XORI r0,r2", 0x000, itype(14, 2, 0, 5), 0, 0, 0, bit(2), 0 },
	{ "LUI r9", 0x000, itype(15, 3, 9, 5), 0, 0, 0, 0, bit(9) },
	{ "MFC0 r4", 0x000, itype(16, 0, 4, 0x800), 0, 0, 0, 0, bit(4) },
	{ "MTC0 r4", 0x000, itype(16, 4, 4, 0x800), 0, 0, 0, bit(4), 0 },
	{ "COP0 rs 2 is unknown", 0x000, itype(16, 2, 4, 0), X, 0, 0, 0, 0 },
	{ "COP1 is unknown", 0x000, itype(17, 0, 4, 0), X, 0, 0, 0, 0 },
	{ "MFC2 r6", 0x000, itype(18, 0, 6, 0), 0, 0, 0, 0, bit(6) },
	{ "CFC2 r6", 0x000, itype(18, 2, 6, 0), 0, 0, 0, 0, bit(6) },
	{ "MTC2 r6", 0x000, itype(18, 4, 6, 0), 0, 0, 0, bit(6), 0 },
	{ "CTC2 r6", 0x000, itype(18, 6, 6, 0), 0, 0, 0, bit(6), 0 },
	{ "a vector computation is unknown", 0x000, itype(18, 16, 1, 0x0010), X, 0, 0, 0, 0 },
	{ "op 19 is unknown", 0x000, itype(19, 0, 0, 0), X, 0, 0, 0, 0 },
	{ "LW r2,(r3)", 0x000, itype(35, 3, 2, 8), R, 0, 0, bit(3), bit(2) },
	{ "LWU r2,(r3)", 0x000, itype(39, 3, 2, 8), R, 0, 0, bit(3), bit(2) },
	{ "LWL is unknown", 0x000, itype(34, 3, 2, 8), X, 0, 0, 0, 0 },
	{ "SB r2,(r3)", 0x000, itype(40, 3, 2, 8), W, 0, 0, bit(3) | bit(2), 0 },
	{ "SWL is unknown", 0x000, itype(42, 3, 2, 8), X, 0, 0, 0, 0 },
	{ "LWC2 base r5", 0x000, itype(50, 5, 3, 0), R, 0, 0, bit(5), 0 },
	{ "SWC2 base r5", 0x000, itype(58, 5, 3, 0), W, 0, 0, bit(5), 0 },
	{ "op 57 is unknown", 0x000, itype(57, 5, 3, 0), X, 0, 0, 0, 0 },
	{ "op 59 is unknown", 0x000, itype(59, 5, 3, 0), X, 0, 0, 0, 0 },
};

class rsp_describe_test : public debug_fixture
{
protected:
	// Call this before put and before any walk. boot comes first because program and cpu are used
	// below it, and the state is cleared before program is stored, or the pointer would be wiped.
	// The test that called it releases fe with drcfe_exit.
	void boot_rsp()
	{
		boot(variant_core<ENDIANNESS_BIG, 32, 0>);
		std::memset(static_cast<void *>(&rsp), 0, sizeof(rsp));
		rsp.program = program;
		const drcfe_config config = { RSP_FE_WINDOW_START, RSP_FE_WINDOW_END, RSP_FE_MAX_SEQUENCE, rsp_describe };
		fe = drcfe_init(cpu, &config, &rsp);
	}
	void put(uint32_t pc, uint32_t word)
	{
		// The bus is big-endian, so the top byte goes to the lowest address. The mask keeps pc
		// inside the 4 KB window: pc 0xFFC lands at 0x1FFC.
		load(0x1000 | (pc & 0xFFF), { uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word) });
	}
	rsp_state rsp;
	drcfe_state *fe = nullptr;
};

TEST_F(rsp_describe_test, EncodingsThroughTheFrontEnd)
{
	for (const describe_case &c : cases)
	{
		boot_rsp();
		put(c.pc, c.word);
		// The walk starts at c.pc, so the head of the returned list must describe that very word;
		// later entries are not looked at here.
		const opcode_desc *d = drcfe_describe_code(fe, c.pc);
		ASSERT_NE(d, nullptr) << c.name;
		EXPECT_EQ(d->pc, c.pc) << c.name;
		EXPECT_EQ(d->opptr.w[0], c.word) << c.name;
		EXPECT_EQ(d->length, 4) << c.name;
		EXPECT_EQ(d->cycles, 1u) << c.name;
		EXPECT_EQ(d->flags & CORE_FLAGS, c.flags) << c.name;
		// For other rows the 0 in the target column is only a filler. BREAK is no branch but ends
		// the sequence, so its unknown target is checked as well.
		if (c.flags & (DESCFLAG_IS_BRANCH | DESCFLAG_END_SEQUENCE))
		{
			EXPECT_EQ(d->targetpc, c.target) << c.name;
		}
		EXPECT_EQ(d->delayslots, c.delayslots) << c.name;
		EXPECT_EQ(d->skipslots, 0) << c.name;
		EXPECT_EQ(d->regin[0], c.regin) << c.name;
		EXPECT_EQ(d->regout[0], c.regout) << c.name;
		// The remaining mask words must be empty in both directions. A coprocessor move or a
		// vector load therefore reports just its general register, as MFC2 r6 and LWC2 base r5 do.
		for (int i = 1; i < 4; i++)
			EXPECT_EQ(d->regin[i] | d->regout[i], 0u) << c.name;
		drcfe_exit(fe);
	}
}

// A conditional branch is followed on both paths; nothing past an
// always-taken branch and its delay slot is described unless a branch
// reaches it.
TEST_F(rsp_describe_test, WalkStopsAfterAnAlwaysTakenBranch)
{
	boot_rsp();
	put(0x000, itype(9, 0, 1, 1));        // addiu r1,r0,1
	// The target is 0x008 + 2 * 4 = 0x010, which is also the delay slot of the branch at 0x00C, so
	// that word is reached in two ways.
	put(0x004, itype(5, 1, 0, 2));        // bne r1,r0,0x010
	put(0x008, itype(9, 1, 2, 1));        // addiu r2,r1,1 (delay slot)
	// The offset is -4 words: 0x010 - 16 = 0x000, a loop back to the start.
	put(0x00C, itype(4, 0, 0, 0xFFFC));   // beq r0,r0,0x000
	put(0x010, rtype(0, 2, 3, 33));       // addu r3,r0,r2 (delay slot, bne target)
	put(0x014, 13);                       // break: unreached
	std::vector<uint32_t> described, ends;
	for (const opcode_desc *d = drcfe_describe_code(fe, 0x000); d != nullptr; d = d->next)
	{
		described.push_back(d->pc);
		if (d->flags & DESCFLAG_END_SEQUENCE)
			ends.push_back(d->pc);
	}
	EXPECT_EQ(std::count(described.begin(), described.end(), 0x014u), 0);
	EXPECT_EQ(std::count(described.begin(), described.end(), 0x00Cu), 1);
	// BREAK carries the end flag too, so a walk that ran on to 0x014 would add a second entry
	// here, and so would a BNE wrongly taken as unconditional.
	EXPECT_EQ(ends, (std::vector<uint32_t>{ 0x00C }));
	drcfe_exit(fe);
}

} // namespace
