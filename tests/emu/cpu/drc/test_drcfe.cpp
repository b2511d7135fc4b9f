// test_drcfe.cpp - the front end, driven by a made-up instruction set.
//
// Four-byte instructions, one word per address (any address, so that tests
// may straddle pages), opcode in the top byte:
//   00 ...       nop
//   01 d s t     alu: reads r[s] and r[t], writes r[d]   (bytes 2, 1, 0)
//   10 tttttt    b     target: unconditional, ends the sequence
//   11 tttttt    bd    target: conditional, one delay slot
//   12 tttttt    bl    target: conditional likely, one delay slot it skips
//   13 tttttt    bc    target: conditional, no delay slot
//   20 ...       trap: always raises an exception, ends the sequence
//   ff ...       invalid
// Branch targets are 24-bit byte addresses, high bits taken from the pc.
#include "drctest.h"

#include "emu/cpu/drcfe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct program
{
	std::map<uint32_t, uint32_t> words;   // unlisted addresses hold nop
	uint32_t at(uint32_t pc) const
	{
		auto it = words.find(pc);
		return it == words.end() ? 0 : it->second;
	}
};

int describe(void *param, opcode_desc *desc, const opcode_desc *)
{
	const program *prog = static_cast<const program *>(param);
	const uint32_t word = prog->at(desc->pc);
	desc->opptr.w[0] = word;
	desc->length = 4;
	desc->cycles = 1;
	const uint32_t target = (desc->pc & 0xff000000) | (word & 0x00ffffff);
	switch (word >> 24)
	{
		case 0x00:
			return 1;
		case 0x01:
			desc->regin[0] = (1u << ((word >> 8) & 31)) | (1u << (word & 31));
			desc->regout[0] = 1u << ((word >> 16) & 31);
			return 1;
		case 0x10:
			desc->flags = DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_END_SEQUENCE;
			desc->targetpc = target;
			return 1;
		case 0x11:
			desc->flags = DESCFLAG_CONDITIONAL_BRANCH;
			desc->targetpc = target;
			desc->delayslots = 1;
			return 1;
		case 0x12:
			desc->flags = DESCFLAG_CONDITIONAL_BRANCH;
			desc->targetpc = target;
			desc->delayslots = 1;
			desc->skipslots = 1;
			return 1;
		case 0x13:
			desc->flags = DESCFLAG_CONDITIONAL_BRANCH;
			desc->targetpc = target;
			return 1;
		case 0x20:
			desc->flags = DESCFLAG_CAN_CAUSE_EXCEPTION | DESCFLAG_WILL_CAUSE_EXCEPTION | DESCFLAG_END_SEQUENCE;
			return 1;
		default:
			return 0;
	}
}

uint32_t B(uint32_t t) { return 0x10000000 | t; }
uint32_t BD(uint32_t t) { return 0x11000000 | t; }
uint32_t BL(uint32_t t) { return 0x12000000 | t; }
uint32_t BC(uint32_t t) { return 0x13000000 | t; }
uint32_t ALU(int d, int s, int t) { return 0x01000000 | (d << 16) | (s << 8) | t; }
const uint32_t TRAP = 0x20000000, BAD = 0xff000000;

// Flags as letters, in this order.
std::string letters(uint32_t flags)
{
	static const struct { uint32_t flag; char letter; } names[] = {
		{ DESCFLAG_UNCONDITIONAL_BRANCH, 'U' }, { DESCFLAG_CONDITIONAL_BRANCH, 'C' }, { DESCFLAG_BRANCH_TARGET, 'T' },
		{ DESCFLAG_IN_DELAY_SLOT, 'D' }, { DESCFLAG_INTRABLOCK_BRANCH, 'I' }, { DESCFLAG_CAN_CAUSE_EXCEPTION, 'X' },
		{ DESCFLAG_WILL_CAUSE_EXCEPTION, 'W' }, { DESCFLAG_VALIDATE_TRANSLATION, 'V' },
		{ DESCFLAG_INVALID_OPCODE, 'N' }, { DESCFLAG_REDISPATCH, 'R' }, { DESCFLAG_RETURN_TO_START, 'S' },
		{ DESCFLAG_END_SEQUENCE, 'E' },
	};
	std::string out;
	for (const auto &n : names)
		if (flags & n.flag)
			out += n.letter;
	return out.empty() ? "-" : out;
}

// The result list as "pc:flags" words.
std::string listing(const opcode_desc *desc)
{
	std::string out;
	char buffer[32];
	for (; desc != nullptr; desc = desc->next)
	{
		std::snprintf(buffer, sizeof(buffer), "%s%X:%s", out.empty() ? "" : " ", desc->pc, letters(desc->flags).c_str());
		out += buffer;
	}
	return out;
}

class DrcFrontEnd : public ::testing::Test
{
protected:
	drcfe_state *init(uint32_t start, uint32_t end, uint32_t maxseq, int pageshift)
	{
		drc_cpu.page_shift = pageshift;
		const drcfe_config config = { start, end, maxseq, describe };
		drcfe_state *fe = drcfe_init(machine.cpu(), &config, &prog);
		drc_cpu.page_shift = 12;
		return fe;
	}

	drc_machine machine;
	program prog;
};

struct window_case
{
	const char *what;
	std::map<uint32_t, uint32_t> words;
	uint32_t start, end, maxseq;
	int pageshift;
	uint32_t pc;
	const char *expect;
};

TEST_F(DrcFrontEnd, Windows)
{
	const window_case cases[] = {
		{ "a straight run to the window's end", {}, 0, 16, 64, 0, 0x100, "100:TXV 104:- 108:- 10C:RE" },
		{ "a branch inside the window starts a sequence at its target",
		  { { 0x104, BC(0x10c) } }, 0, 20, 64, 0, 0x100, "100:TXV 104:CI 108:E 10C:TXV 110:RE" },
		{ "a branch outside the window is not intrablock",
		  { { 0x104, BC(0x400) } }, 0, 16, 64, 0, 0x100, "100:TXV 104:C 108:- 10C:RE" },
		{ "an unconditional branch ends the walk, and the part",
		  { { 0x104, B(0x400) } }, 0, 16, 64, 0, 0x100, "100:TXV 104:URE" },
		{ "a delay slot also stands in the list as an ordinary instruction",
		  { { 0x104, BD(0x400) } }, 0, 12, 64, 0, 0x100, "100:TXV 104:C 108:RE" },
		{ "a likely branch drops its skipped slot from the list",
		  { { 0x104, BL(0x400) } }, 0, 16, 64, 0, 0x100, "100:TXV 104:CE 10C:XVRE" },
		{ "an exception raiser ends the walk",
		  { { 0x104, TRAP } }, 0, 16, 64, 0, 0x100, "100:TXV 104:XWRE" },
		{ "an invalid opcode is kept and flagged",
		  { { 0x104, BAD } }, 0, 12, 64, 0, 0x100, "100:TXV 104:WN 108:RE" },
		{ "code before the pc that runs into it returns to the start",
		  { { 0x10c, B(0x100) } }, 16, 16, 64, 0, 0x108, "108:TXV 10C:UIRE 100:TXV 104:SE" },
		{ "code before the pc that jumps elsewhere only ends its sequence",
		  { { 0xf4, B(0x400) }, { 0x10c, B(0xf0) } }, 24, 16, 64, 0, 0x108, "108:TXV 10C:UIRE F0:TXV F4:UE" },
		{ "a branch back into described code marks its target",
		  { { 0x108, BC(0x104) } }, 0, 16, 64, 0, 0x100, "100:TXVE 104:TXV 108:CI 10C:RE" },
		{ "the window start is cut at address 0", { { 0x48, B(0x0) } }, 128, 12, 64, 0, 0x40,
		  "40:TXV 44:- 48:UIRE 0:TXV 4:- 8:- C:- 10:- 14:- 18:- 1C:- 20:- 24:- 28:- 2C:- 30:- 34:- 38:- 3C:SE" },
	};
	for (const window_case &row : cases)
	{
		SCOPED_TRACE(row.what);
		prog.words = row.words;
		drcfe_state *fe = init(row.start, row.end, row.maxseq, row.pageshift);
		EXPECT_EQ(listing(drcfe_describe_code(fe, row.pc)), row.expect);
		drcfe_exit(fe);
	}
}

TEST_F(DrcFrontEnd, WindowEndStopsBelowTheTopOfTheAddressSpace)
{
	drcfe_state *fe = init(0, 512, 64, 0);
	const opcode_desc *desc = drcfe_describe_code(fe, 0xffffff00);
	int count = 0;
	const opcode_desc *last = nullptr;
	for (; desc != nullptr; desc = desc->next, count++)
		last = desc;
	EXPECT_EQ(count, 64);    // 0xffffff00 to 0xfffffffc; the walk does not wrap to 0
	ASSERT_NE(last, nullptr);
	EXPECT_EQ(last->pc, 0xfffffffcu);
	EXPECT_EQ(letters(last->flags), "RE");
	// a run that starts on the last address is still described (it had no
	// description, and the core compiled it again for ever)
	for (uint32_t start : { 0xffffffffu, 0xfffffffeu })
	{
		desc = drcfe_describe_code(fe, start);
		ASSERT_NE(desc, nullptr) << std::hex << start;
		EXPECT_EQ(desc->pc, start);
		EXPECT_EQ(desc->next, nullptr);
	}
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, LongRunsAreCutAtTheMaximumSequence)
{
	drcfe_state *fe = init(0, 200 * 4, 64, 0);
	std::vector<uint32_t> ends;
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0); desc != nullptr; desc = desc->next)
		if (desc->flags & DESCFLAG_END_SEQUENCE)
			ends.push_back(desc->pc / 4 + 1);
	EXPECT_EQ(ends, (std::vector<uint32_t>{ 64, 128, 192, 200 }));
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, DelaySlotDescriptions)
{
	prog.words = { { 0x104, BD(0x10c) }, { 0x108, ALU(3, 1, 2) } };
	drcfe_state *fe = init(0, 32, 64, 0);
	const opcode_desc *desc = drcfe_describe_code(fe, 0x100);
	const opcode_desc *branch = desc->next;
	ASSERT_EQ(branch->pc, 0x104u);
	EXPECT_EQ(letters(branch->flags), "CI");
	const opcode_desc *slot = branch->delay;
	ASSERT_NE(slot, nullptr);
	EXPECT_EQ(slot->pc, 0x108u);
	EXPECT_EQ(slot->branch, branch);
	EXPECT_EQ(slot->prev, branch);
	EXPECT_EQ(slot->next, nullptr);
	EXPECT_EQ(letters(slot->flags), "D");
	EXPECT_EQ(slot->opptr.w[0], ALU(3, 1, 2));
	// The same instruction as an ordinary description of the list.
	ASSERT_EQ(branch->next->pc, 0x108u);
	EXPECT_NE(branch->next, slot);
	EXPECT_EQ(branch->next->prev, branch);
	drcfe_exit(fe);
}

// A run of delayed branches, each in the slot of the one before: a slot's
// own slot is not described, however long the run (far past the window).
TEST_F(DrcFrontEnd, BranchesInDelaySlotsAreDescribedOneLevelDeep)
{
	for (uint32_t pc = 0x100; pc < 0x100 + 4 * 100000; pc += 4)
		prog.words[pc] = BD(pc + 8);
	drcfe_state *fe = init(0, 32, 64, 0);
	const opcode_desc *desc = drcfe_describe_code(fe, 0x100);
	ASSERT_NE(desc, nullptr);
	ASSERT_NE(desc->delay, nullptr);
	EXPECT_EQ(desc->delay->pc, 0x104u);
	EXPECT_EQ(desc->delay->delay, nullptr);
	EXPECT_EQ(desc->delay->next, nullptr);
	for (; desc != nullptr; desc = desc->next)
		EXPECT_TRUE(desc->delay == nullptr || desc->delay->delay == nullptr) << std::hex << desc->pc;
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, PageRules)
{
	// With page shift 12: the requested pc, the first instruction of a page,
	// one straddling 0x1ffe-0x2001, and a target reached from another page.
	prog.words = { { 0x1004, BC(0x2008) }, { 0x2010, BC(0x2008) } };
	drcfe_state *fe = init(0x10, 0x1100, 64, 12);
	std::map<uint32_t, std::string> flags;
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0xff8); desc != nullptr; desc = desc->next)
		flags[desc->pc] = letters(desc->flags);
	EXPECT_EQ(flags[0xff8], "TXV");
	EXPECT_EQ(flags[0xffc], "-");
	EXPECT_EQ(flags[0x1000], "XV");         // first of its page
	EXPECT_EQ(flags[0x1004], "CI");
	EXPECT_EQ(flags[0x2004], "E");          // runs into a branch target
	EXPECT_EQ(flags[0x2008], "TXV");        // target reached from page 1
	EXPECT_EQ(flags[0x2010], "CI");
	drcfe_exit(fe);

	// Straddling: a walk that starts two bytes before a page end.
	prog.words.clear();
	fe = init(0, 16, 64, 12);
	flags.clear();
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0x1ffa); desc != nullptr; desc = desc->next)
		flags[desc->pc] = letters(desc->flags);
	EXPECT_EQ(flags[0x1ffa], "TXV");
	EXPECT_EQ(flags[0x1ffe], "XV");
	EXPECT_EQ(flags[0x2002], "-");
	drcfe_exit(fe);

	// With page shift 0 only sequence starts are marked.
	fe = init(0, 16, 64, 0);
	flags.clear();
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0x1ffa); desc != nullptr; desc = desc->next)
		flags[desc->pc] = letters(desc->flags);
	EXPECT_EQ(flags[0x1ffa], "TXV");
	EXPECT_EQ(flags[0x1ffe], "-");
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, AtMostOneHundredPendingTargets)
{
	// 120 conditional branches in a row, each to a different later address.
	for (uint32_t i = 0; i < 120; i++)
		prog.words[i * 4] = BC(0x1000 + i * 4);
	drcfe_state *fe = init(0, 0x2000, 4096, 0);
	int intrablock = 0;
	uint32_t last_followed = 0;
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0); desc != nullptr; desc = desc->next)
		if (desc->pc < 0x1000 && (desc->flags & DESCFLAG_INTRABLOCK_BRANCH))
		{
			intrablock++;
			last_followed = desc->pc;
		}
	EXPECT_EQ(intrablock, 100);
	EXPECT_EQ(last_followed, 99u * 4);
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, RegisterLiveness)
{
	prog.words = {
		{ 0x100, ALU(7, 1, 2) },   // r7 overwritten below before any read: not required
		{ 0x104, ALU(3, 1, 2) },   // r3 read by the next
		{ 0x108, ALU(4, 3, 3) },   // r4 live at the branch
		{ 0x10c, ALU(7, 5, 5) },   // r7 live at the branch
		{ 0x110, ALU(3, 6, 6) },   // r3 live at the branch
		{ 0x114, BC(0x400) },
		{ 0x118, ALU(8, 9, 9) },   // r8 live at the window end
		{ 0x11c, ALU(8, 9, 9) },
	};
	drcfe_state *fe = init(0, 0x20, 64, 0);
	std::map<uint32_t, uint32_t> required;
	for (const opcode_desc *desc = drcfe_describe_code(fe, 0x100); desc != nullptr; desc = desc->next)
		required[desc->pc] = desc->regreq[0];
	EXPECT_EQ(required[0x100], 0u);
	EXPECT_EQ(required[0x104], 1u << 3);
	EXPECT_EQ(required[0x108], 1u << 4);
	EXPECT_EQ(required[0x10c], 1u << 7);
	EXPECT_EQ(required[0x110], 1u << 3);
	EXPECT_EQ(required[0x118], 0u);         // overwritten by 0x11c before a read
	EXPECT_EQ(required[0x11c], 1u << 8);
	drcfe_exit(fe);
}

TEST_F(DrcFrontEnd, DescribingAllocatesNothingAfterWarmUp)
{
	prog.words = { { 0x104, BD(0x120) }, { 0x110, BL(0x100) }, { 0x11c, BAD } };
	drcfe_state *fe = init(64, 256, 16, 12);
	drcfe_describe_code(fe, 0x100);
	drcfe_describe_code(fe, 0x100);
	const auto records = [&] {
		uint32_t n = 0;
		for (const resource_pool_item *item = machine.machine->get()->ordered_head; item != nullptr; item = item->ordered_prev)
			n++;
		return n;
	};
	const uint32_t before = records();
	for (int i = 0; i < 10; i++)
		drcfe_describe_code(fe, 0x100);
	EXPECT_EQ(records(), before);
	drcfe_exit(fe);
}

} // namespace
