// The 9900-family cores on the CPU fixture: every opcode's cost on each
// chip from one fixed state, the TMS9900's and TMS9980A's own rules
// (CRU wrap, external instructions, the 8-bit bus, interrupt codes), and
// guest code that must not hang the host.
#include "tms99fixture.h"

#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace tms99test;

class tms9900_test : public fixture
{
protected:
	// R1 = 10h, R2 = 4, R3 points at a BLWP vector (F020h, F080h) at F040h,
	// R6 = INV R1, R7 = FFFFh, R12 = 0800h; the XOP 1 vector is the same.
	void fixed_state(const cpu_test_core &c, const std::vector<uint16_t> &words)
	{
		start(c, words);
		const uint16_t regs[16] = { 0, 0x0010, 0x0004, 0xf040, 0x0002, 0x0003, 0x0541, 0xffff,
		                            0, 0, 0, 0, 0x0800, 0, 0, 0 };
		for (int n = 0; n < 16; n++)
			set_r(n, regs[n]);
		poke_word(0xf040, 0xf020);
		poke_word(0xf042, 0xf080);
		poke_word(0x0044, 0xf020);
		poke_word(0x0046, 0xf080);
	}
};

struct cost_row
{
	const char *          name;
	std::vector<uint16_t> words;
	int                   cycles[4];   // TMS9900, TMS9980A, TMS9995, TI990/10; -1: not checked
};

// The TMS9980A column is the TMS9900 count plus 2 per 16-bit transfer; the
// TMS9995 runs with its workspace and code on chip (the XOP vector is
// external: two word reads of 4 wait cycles).
const cost_row costs[] = {
	{ "MOV R1,R2", { 0xc081 }, { 14, 22, 12, 1 } },
	{ "MOV *R3,R2", { 0xc093 }, { 18, 28, 16, 1 } },
	{ "MOV @>F042,R2", { 0xc0a0, 0xf042 }, { 22, 32, 16, 4 } },
	{ "MOV @2(R3),R2", { 0xc0a3, 0x0002 }, { 22, 34, 24, 2 } },
	{ "MOV *R3+,R2", { 0xc0b3 }, { 22, 34, 24, 2 } },
	{ "MOVB *R3+,R2", { 0xd0b3 }, { 20, 32, 24, 4 } },
	{ "MOVB R1,R2", { 0xd081 }, { 14, 22, 12, 3 } },
	{ "A R1,R2", { 0xa081 }, { 14, 22, 16, 2 } },
	{ "S R1,R2", { 0x6081 }, { 14, 22, 16, 2 } },
	{ "SZC R1,R2", { 0x4081 }, { 14, 22, 16, 2 } },
	{ "SOC R1,R2", { 0xe081 }, { 14, 22, 16, 2 } },
	{ "C R1,R2", { 0x8081 }, { 14, 20, 16, 5 } },
	{ "CB R1,R2", { 0x9081 }, { 14, 20, 16, 5 } },
	{ "AB R1,R2", { 0xb081 }, { 14, 22, 16, 3 } },
	{ "SB R1,R2", { 0x7081 }, { 14, 22, 16, 3 } },
	{ "SZCB R1,R2", { 0x5081 }, { 14, 22, 16, 3 } },
	{ "SOCB R1,R2", { 0xf081 }, { 14, 22, 16, 3 } },
	{ "CLR R1", { 0x04c1 }, { 10, 16, 12, 2 } },
	{ "NEG R1", { 0x0501 }, { 12, 18, 12, 3 } },
	{ "INV R1", { 0x0541 }, { 10, 16, 12, 2 } },
	{ "INC R1", { 0x0581 }, { 10, 16, 12, 2 } },
	{ "INCT R1", { 0x05c1 }, { 10, 16, 12, 2 } },
	{ "DEC R1", { 0x0601 }, { 10, 16, 12, 2 } },
	{ "DECT R1", { 0x0641 }, { 10, 16, 12, 2 } },
	{ "SWPB R1", { 0x06c1 }, { 10, 16, 52, 2 } },
	{ "SETO R1", { 0x0701 }, { 10, 16, 12, 2 } },
	{ "ABS R1 (positive)", { 0x0741 }, { 12, 16, 12, 5 } },
	{ "ABS R7 (negative)", { 0x0747 }, { 14, 20, 12, 5 } },
	{ "B *R3", { 0x0453 }, { 12, 18, 16, 2 } },
	{ "BL *R3", { 0x0693 }, { 16, 24, 24, 3 } },
	{ "BLWP *R3", { 0x0413 }, { 30, 44, 48, 3 } },
	{ "X R6 (INV R1)", { 0x0486 }, { 16, 24, 20, 3 } },
	{ "LI R1,>1234", { 0x0201, 0x1234 }, { 12, 18, 12, 3 } },
	{ "AI R1,1", { 0x0221, 0x0001 }, { 14, 22, 16, 4 } },
	{ "ANDI R1,1", { 0x0241, 0x0001 }, { 14, 22, 16, 4 } },
	{ "ORI R1,1", { 0x0261, 0x0001 }, { 14, 22, 16, 4 } },
	{ "CI R1,1", { 0x0281, 0x0001 }, { 14, 20, 16, 6 } },
	{ "STWP R1", { 0x02a1 }, { 8, 12, 12, 2 } },
	{ "STST R1", { 0x02c1 }, { 8, 12, 12, 2 } },
	{ "LWPI >F000", { 0x02e0, 0xf000 }, { 10, 14, 16, 3 } },
	{ "LIMI 0", { 0x0300, 0x0000 }, { 16, 20, 20, 3 } },
	{ "IDLE", { 0x0340 }, { 12, 14, 28, 4 } },
	{ "RSET", { 0x0360 }, { 12, 14, 28, 5 } },
	{ "RTWP", { 0x0380 }, { 14, 22, 24, 3 } },
	{ "CKON", { 0x03a0 }, { 12, 14, 28, 5 } },
	{ "CKOF", { 0x03c0 }, { 12, 14, 28, 5 } },
	{ "LREX", { 0x03e0 }, { 12, 14, 28, 6 } },
	{ "JMP (taken)", { 0x1000 }, { 10, 12, 12, 3 } },
	{ "JEQ (not taken)", { 0x1301 }, { 8, 10, 12, 2 } },
	{ "SBO 0", { 0x1d00 }, { 12, 16, 32, 4 } },
	{ "SBZ 0", { 0x1e00 }, { 12, 16, 32, 4 } },
	{ "TB 0", { 0x1f00 }, { 12, 16, 32, 5 } },
	{ "SRA R1,3", { 0x0831 }, { 18, 24, 32, 6 } },
	{ "SRC R1,1", { 0x0b11 }, { 14, 20, 24, 4 } },
	{ "SRA R1,R0 (16)", { 0x0801 }, { 52, 60, 92, 21 } },
	{ "COC R1,R2", { 0x2081 }, { 14, 20, 16, 5 } },
	{ "CZC R1,R2", { 0x2481 }, { 14, 20, 16, 5 } },
	{ "XOR R1,R2", { 0x2881 }, { 14, 22, 16, 3 } },
	{ "MPY R1,R2", { 0x3881 }, { 52, 62, 92, 35 } },
	{ "DIV R1,R2", { 0x3c81 }, { 92, 104, 112, 41 } },
	{ "DIV R2,R1 (overflow)", { 0x3c42 }, { 16, 22, 24, 4 } },
	{ "LDCR R1,8", { 0x3201 }, { 36, 44, 49, 12 } },
	{ "LDCR R1,16", { 0x3001 }, { 52, 60, 89, 20 } },
	{ "STCR R1,4", { 0x3501 }, { 42, 52, 35, 22 } },
	{ "STCR R1,8", { 0x3601 }, { 44, 54, 51, 26 } },
	{ "STCR R1,16", { 0x3401 }, { 60, 70, 91, 40 } },
	{ "XOP R1,1", { 0x2c41 }, { 36, 52, 68, 7 } },
	{ "illegal 0000h", { 0x0000 }, { 6, 8, -1, 6 } },
	{ "illegal 0C00h", { 0x0c00 }, { 6, 8, -1, 6 } },
	{ "illegal 0320h", { 0x0320 }, { 6, 8, -1, -1 } },
	{ "illegal 0781h", { 0x0781 }, { 6, 8, -1, -1 } },
	{ "LST R1 (takes a cycle)", { 0x0081 }, { -1, -1, 1, -1 } },
	{ "MPYS R1", { 0x01c1 }, { -1, -1, 100, -1 } },
	{ "DIVS R1", { 0x0181 }, { -1, -1, 132, -1 } },
};

TEST_F(tms9900_test, EveryOpcodeCostsItsCyclesOnEachChip)
{
	const cpu_test_core *chips[4] = { &tms9900_core, &tms9980_core, &tms9995_core, &ti990_10_core };
	for (const cost_row &row : costs)
		for (int chip = 0; chip < 4; chip++)
		{
			if (row.cycles[chip] < 0)
				continue;
			fixed_state(*chips[chip], row.words);
			EXPECT_EQ(execute(1), row.cycles[chip])
				<< row.name << " on " << device_get_info_string(cpu, DEVICE_INFO_NAME);
		}
}

TEST_F(tms9900_test, InterruptAndResetCosts)
{
	const struct { const cpu_test_core *core; int interrupt, reset; } rows[] = {
		{ &tms9900_core, 22 + 14, 26 }, { &tms9980_core, 22 + 10 + 22, 26 + 10 },
		{ &tms9995_core, 56 + 8 + 12, 56 + 8 + 12 }, { &ti990_10_core, 6 + 1, 6 },
	};
	for (const auto &row : rows)
	{
		// an interrupt at level 1 (LOAD on the TMS9980A is its code 2, so
		// its level 1 is code 3) and then MOV R1,R2 in the routine
		fixed_state(*row.core, { 0xc081 });
		poke_word(0x0004, 0xf020);
		poke_word(0x0006, 0xf080);
		set_reg(TMS9900_STATUS, 0x000f);
		set_irq_vector(row.core == &tms9980_core ? 3 : 1);
		assert_irq(0);
		EXPECT_EQ(execute(1), row.interrupt) << device_get_info_string(cpu, DEVICE_INFO_NAME);
		EXPECT_EQ(pc(), CODE + 2);
		EXPECT_EQ(reg(TMS9900_WP), 0xf020u);
		const int32_t before = state()->icount;
		cpuinfo info;
		core().get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<void (*)(running_device *)>(info.f)(cpu);
		EXPECT_EQ(before - state()->icount, row.reset) << device_get_info_string(cpu, DEVICE_INFO_NAME);
	}
}

/* ----- the TMS9900 ----- */

TEST_F(tms9900_test, CruBitAddressesWrapAtTheChipWidth)
{
	// TB with displacement -128 and R12 = 0 reads bit 3968 (byte 1F0h, bit 0);
	// the TMS9980A's TB with R12 = 0FFEh and +1 reads bit 0
	const struct { const cpu_test_core *core; uint16_t r12, op; uint32_t byte; } rows[] = {
		{ &tms9900_core, 0x0000, 0x1f80, 0x1f0 },
		{ &tms9980_core, 0x0ffe, 0x1f01, 0x000 },
	};
	for (const auto &row : rows)
	{
		start(*row.core, { row.op });
		set_r(12, row.r12);
		set_port_input({ 0x01 });
		clear_recorder();
		execute(1);
		ASSERT_EQ(ports().size(), 1u);
		EXPECT_EQ(ports()[0], (bus_access{ false, row.byte, 0x01 }));
		EXPECT_NE(st() & 0x2000, 0);
	}
}

TEST_F(tms9900_test, ExternalInstructionsWriteTheIoSpace)
{
	// TMS9900: 0 at code x 1000h, above the 12 bits of the CRU;
	// TMS9980A: code >> 2 at (code AND 3) x 800h
	const struct { uint16_t op; uint32_t address9900, address9980; uint8_t value9980; } rows[] = {
		{ 0x0360, 0x3000, 0x1800, 0 }, { 0x03a0, 0x5000, 0x0800, 1 }, { 0x03c0, 0x6000, 0x1000, 1 },
		{ 0x03e0, 0x7000, 0x1800, 1 }, { 0x0340, 0x2000, 0x1000, 0 },
	};
	for (const auto &row : rows)
	{
		start(tms9900_core, { row.op });
		clear_recorder();
		execute(1);
		ASSERT_EQ(ports().size(), 1u) << std::hex << row.op;
		EXPECT_EQ(ports()[0], (bus_access{ true, row.address9900, 0 }));
		start(tms9980_core, { row.op });
		clear_recorder();
		execute(1);
		ASSERT_EQ(ports().size(), 1u) << std::hex << row.op;
		EXPECT_EQ(ports()[0], (bus_access{ true, row.address9980, row.value9980 }));
	}
	// IDLE repeats its write every 2 cycles until an interrupt
	start(tms9900_core, { 0x0340 });
	clear_recorder();
	EXPECT_EQ(execute(20), 12 + 2 * 4);
	EXPECT_EQ(ports().size(), 5u);
	EXPECT_EQ(state()->IDLE, 1);
}

TEST_F(tms9900_test, LoadHeldReentersItsRoutineBeforeEveryInstruction)
{
	start(tms9900_core, { 0x1000 });
	poke_word(0xfffc, 0xf020);
	poke_word(0xfffe, 0xf090);
	load_words(0xf090, { 0x0581, 0x0581 });   // INC R1
	set_line(TMS9900_LOAD_LINE, ASSERT_LINE);
	execute(1);
	EXPECT_EQ(pc(), 0xf092u);
	EXPECT_EQ(st() & 15, 0);
	execute(1);
	EXPECT_EQ(pc(), 0xf092u);   // entered again: R14 of the routine is its own PC
	EXPECT_EQ(peek_word(0xf020 + 28), 0xf092u);
	set_line(TMS9900_LOAD_LINE, CLEAR_LINE);
	execute(1);
	EXPECT_EQ(pc(), 0xf094u);
}

TEST_F(tms9900_test, InterruptLevelsSetTheMaskBelowThemselves)
{
	for (int level = 1; level < 16; level++)
	{
		start(tms9900_core, { 0x1000 });
		poke_word(4 * level, 0xf020);
		poke_word(4 * level + 2, 0xf090);
		set_reg(TMS9900_STATUS, uint64_t(level - 1));
		set_irq_vector(level);
		assert_irq(0);
		execute(1);
		EXPECT_EQ(pc(), CODE + 2) << level;   // masked
		set_reg(TMS9900_STATUS, uint64_t(level));
		clear_irq(0);
		assert_irq(0);
		execute(1);
		EXPECT_EQ(reg(TMS9900_WP), 0xf020u) << level;
		EXPECT_EQ(st() & 15, level - 1) << level;
		EXPECT_EQ(peek_word(0xf020 + 30), level) << level;   // the old ST in R15
		EXPECT_EQ(state()->interrupt_pending, 0);
	}
}

TEST_F(tms9900_test, LoadHeldIsSeenAfterEachInstructionOfALongSlice)
{
	// the routine is INC R1 / JMP back, instructions that run one after
	// another without the loop; each entry (22) runs one INC (10)
	start(tms9900_core, { 0x1000 });
	poke_word(0xfffc, 0xf020);
	poke_word(0xfffe, 0xf090);
	load_words(0xf090, { 0x0581, 0x10fe });
	set_line(TMS9900_LOAD_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1000), 32 * 32);
	EXPECT_EQ(peek_word(0xf020 + 2), 32u);
	EXPECT_EQ(pc(), 0xf092u);
}

TEST_F(tms9900_test, ARequestUnmaskedByLimiIsTakenBeforeTheNextInstruction)
{
	// INC R2 / LIMI 1 / INC R1 / INC R1 / JMP $ with level 1 requested; the
	// routine is JMP $
	start(tms9900_core, { 0x0582, 0x0300, 0x0001, 0x0581, 0x0581, 0x10ff });
	poke_word(0x0004, 0xf020);
	poke_word(0x0006, 0xf090);
	poke_word(0xf090, 0x10ff);
	set_irq_vector(1);
	assert_irq(0);
	execute(1000);
	EXPECT_EQ(peek_word(WS + 2), 0u);   // R1 of the interrupted workspace
	EXPECT_EQ(reg(TMS9900_WP), 0xf020u);
	EXPECT_EQ(pc(), 0xf090u);
	EXPECT_EQ(peek_word(0xf020 + 28), CODE + 6);   // R14: the first INC R1
}

TEST_F(tms9900_test, APendingFlagSetWrongIsLoggedAndCleared)
{
	start(tms9900_core, { 0x1000 });
	state()->interrupt_pending = 1;
	state()->irq_level = 5;
	execute(1);
	EXPECT_EQ(state()->interrupt_pending, 0);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "tms9900 : the interrupt_pending flag was set incorrectly\n");
	EXPECT_EQ(pc(), CODE + 2);
}

TEST_F(tms9900_test, FlagsAndRegisterTexts)
{
	start(tms9900_core, {});
	set_reg(TMS9900_STATUS, 0xffff);
	EXPECT_EQ(st(), 0xfe0fu);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "LAECVPX.....IIII");
	start(tms9995_core, {});
	set_reg(TMS9900_STATUS, 0x0110);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".......?...?....");
	set_r(10, 0xbeef);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS9900_R10), "R10:BEEF");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS9900_WP), "WP :F000");
	// the debugger's register reads charge nothing
	const int32_t icount = state()->icount;
	(void)r(3);
	EXPECT_EQ(state()->icount, icount);
}

// A workspace on a memory handler: every register access reaches it.
uint16_t handled[128];
uint16_t handled_r(address_space *, offs_t offset, uint16_t) { return handled[offset & 127]; }
void handled_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	handled[offset & 127] = uint16_t((handled[offset & 127] & ~mem_mask) | (data & mem_mask));
}
ADDRESS_MAP_START(handled_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0x80ff) AM_READWRITE(handled_r, handled_w)
	AM_RANGE(0x8100, 0xffff) AM_RAM
ADDRESS_MAP_END
TEST_CPU_SYSTEM(tms9900_handled, "tms9900handled", tms9900_get_info, 3000000, handled_map)

TEST_F(tms9900_test, RegistersOnAHandlerReachIt)
{
	boot(&tms9900_handled_driver);
	for (uint16_t &w : handled)
		w = 0;
	handled[3] = 0x0042;
	// LI R1,>1234 / INC R1 / MOV R3,@>0200 / LWPI >2000 / LI R1,>5555 / MOV R1,@>0202
	const std::vector<uint16_t> code = { 0x0201, 0x1234, 0x0581, 0xc803, 0x0200, 0x02e0, 0x2000, 0x0201, 0x5555,
	                                     0xc801, 0x0202 };
	for (size_t i = 0; i < code.size(); i++)
		load(uint32_t(0x1000 + 2 * i), { uint8_t(code[i] >> 8), uint8_t(code[i]) });
	set_reg(TMS9900_WP, 0x8000);
	set_reg(TMS9900_PC, 0x1000);
	for (int i = 0; i < 3; i++)
		execute(1);
	EXPECT_EQ(handled[1], 0x1235);
	EXPECT_EQ(peek(0x0200), 0x00);
	EXPECT_EQ(peek(0x0201), 0x42);
	for (int i = 0; i < 3; i++)
		execute(1);
	EXPECT_EQ(peek(0x2002), 0x55);   // R1 of the RAM workspace
	EXPECT_EQ(peek(0x0203), 0x55);
	EXPECT_EQ(handled[1], 0x1235);
	EXPECT_EQ(reg(TMS9900_R1), 0x5555u);
}

// The instructions whose operands are all registers, each followed by STST:
// the same registers, status words and cycles with the workspace in RAM
// and on the handler.
TEST_F(tms9900_test, RegisterFormsAgreeInRamAndOnAHandler)
{
	// SLA R1,1 / A R1,R2 / DEC R3 / XOR R2,R3 / SRA R4,R0 / SWPB R5 / NEG R6 /
	// MOVB R6,R7 / SB R1,R7 / SRC R8,3 / ABS R9 / SETO R0
	const uint16_t ops[] = { 0x0a11, 0xa081, 0x0603, 0x28c2, 0x0804, 0x06c5, 0x0506,
	                         0xd1c6, 0x71c1, 0x0b38, 0x0749, 0x0700 };
	const uint16_t regs[10] = { 0x0005, 0xc001, 0x7fff, 0x0000, 0x8421, 0x12fe, 0x8000, 0x0102, 0x8001, 0x8000 };
	struct outcome
	{
		std::vector<uint16_t> words;
		int32_t               cycles = 0;
	};
	const auto run = [&](uint16_t wp) {
		boot(&tms9900_handled_driver);
		for (uint16_t &w : handled)
			w = 0;
		std::vector<uint16_t> code;
		for (size_t i = 0; i < std::size(ops); i++)
		{
			code.push_back(ops[i]);
			code.push_back(uint16_t(0x02c0 | (10 + i % 6)));   // STST R10-R15
		}
		for (size_t i = 0; i < code.size(); i++)
			load(uint32_t(0x1000 + 2 * i), { uint8_t(code[i] >> 8), uint8_t(code[i]) });
		set_reg(TMS9900_WP, wp);
		set_reg(TMS9900_PC, 0x1000);
		set_reg(TMS9900_STATUS, 0);
		for (int n = 0; n < 10; n++)
			set_r(n, regs[n]);
		outcome o;
		for (size_t i = 0; i < code.size(); i++)
		{
			o.cycles += execute(1);
			o.words.push_back(st());
		}
		for (int n = 0; n < 16; n++)
			o.words.push_back(r(n));
		o.words.push_back(pc());
		return o;
	};
	const outcome ram = run(0x2000), handler = run(0x8000);
	EXPECT_EQ(ram.words, handler.words);
	EXPECT_EQ(ram.cycles, handler.cycles);
	EXPECT_EQ(handled[0], 0xffff);   // SETO R0 reached the handler
}

// B and BL to a register run the workspace itself as code, with the
// workspace in RAM and on the handler: INC R0 / B R3 (or BL R3), with
// R3 = INC R0 and R4 = JMP $.
TEST_F(tms9900_test, BranchToARegisterRunsTheWorkspace)
{
	for (const uint16_t wp : { 0x2000, 0x8000 })
		for (const uint16_t op : { 0x0443, 0x0683 })   // B R3, BL R3
		{
			boot(&tms9900_handled_driver);
			for (uint16_t &w : handled)
				w = 0;
			load(0x1000, { 0x05, 0x80, uint8_t(op >> 8), uint8_t(op) });
			set_reg(TMS9900_WP, wp);
			set_reg(TMS9900_PC, 0x1000);
			set_r(0, 0);
			set_r(3, 0x0580);
			set_r(4, 0x10ff);
			execute(200);
			EXPECT_EQ(r(0), 2) << std::hex << op << " " << wp;
			EXPECT_EQ(pc(), wp + 8) << std::hex << op << " " << wp;
			EXPECT_EQ(r(11), op == 0x0443 ? 0 : 0x1004) << std::hex << op << " " << wp;
		}
}

/* ----- the TMS9980A/TMS9981 ----- */

TEST_F(tms9900_test, Tms9980ByteWritesKeepTheNeighbourByte)
{
	// MOVB R1,@>2001: reads 2000h (kept) and 2001h, writes 2000h then 2001h
	start(tms9980_core, { 0xd801, 0x2001 });
	set_r(1, 0x5a00);
	load(0x2000, { 0x11, 0x22 });
	watch_memory(0x2000, 0x2001);
	execute(1);
	const std::vector<bus_access> expected = {
		{ false, 0x2000, 0x11 }, { false, 0x2001, 0x22 }, { true, 0x2000, 0x11 }, { true, 0x2001, 0x5a },
	};
	EXPECT_EQ(memory_accesses(), expected);
	// *R3+ byte form with R3 = 12FFh
	start(tms9980_core, { 0xd0b3 });
	set_r(3, 0x12ff);
	execute(1);
	EXPECT_EQ(r(3), 0x1300);
}

TEST_F(tms9900_test, Tms9980InterruptCodes)
{
	struct row
	{
		int32_t code;
		uint8_t load, level, pending;
		bool    reset;
	};
	const row rows[] = {
		{ 0, 0, 16, 0, true }, { 1, 0, 16, 0, true }, { 2, 1, 16, 1, false }, { 3, 0, 1, 1, false },
		{ 6, 0, 4, 1, false }, { 7, 0, 16, 0, false }, { 9, 0, 7, 1, false },
	};
	for (const row &c : rows)
	{
		start(tms9980_core, { 0x1000 });
		poke_word(0x0000, 0xf020);
		poke_word(0x0002, 0x0100);
		set_reg(TMS9900_STATUS, 0x000f);
		set_irq_vector(c.code);
		assert_irq(0);
		EXPECT_EQ(state()->load_state, c.load) << c.code;
		EXPECT_EQ(state()->irq_level, c.level) << c.code;
		EXPECT_EQ(state()->interrupt_pending, c.pending) << c.code;
		EXPECT_EQ(pc(), c.reset ? 0x0100u : CODE) << c.code;
		// clearing the line withdraws it
		clear_irq(0);
		EXPECT_EQ(state()->interrupt_pending, 0);
		EXPECT_EQ(state()->load_state, 0);
	}
}

/* ----- guest code that must not hang the host ----- */

const cpu_test_core *const all_chips[] = { &tms9900_core, &tms9980_core, &tms9995_core, &ti990_10_core };

// Level 1 asserted (code 3 on the TMS9980A), its vector WP F020h, PC F0A0h
// (JMP $).
void assert_level_one(fixture &f, const cpu_test_core &c)
{
	f.poke_word(0x0004, 0xf020);
	f.poke_word(0x0006, 0xf0a0);
	f.poke_word(0xf0a0, 0x10ff);
	f.set_irq_vector(&c == &tms9980_core ? 3 : 1);
	f.assert_irq(0);
}

TEST_F(tms9900_test, AChainOfXThatASliceEndsInRunsEachStepOnce)
{
	// F080 X *R3+   (R3 = F060h: X R1; R1 = INC R2)
	// F082 JMP $
	const auto chain = [this](const cpu_test_core &c) {
		start(c, { 0x04b3, 0x10ff });
		set_r(1, 0x0582);
		set_r(3, 0xf060);
		poke_word(0xf060, 0x0481);
		poke_word(0xf062, 0x0582);   // what the X after a second increment would run
	};
	for (const cpu_test_core *c : all_chips)
	{
		chain(*c);
		SCOPED_TRACE(device_get_info_string(cpu, DEVICE_INFO_NAME));
		set_reg(TMS9900_STATUS, 0x000f);
		execute(1);   // ends after the outer X, before the inner one
		EXPECT_EQ(r(3), 0xf062u);
		EXPECT_EQ(r(2), 0u);
		// a request made meanwhile waits for the end of the instruction
		assert_level_one(*this, *c);
		execute(200);
		EXPECT_EQ(peek_word(WS + 2 * 3), 0xf062u);
		EXPECT_EQ(peek_word(WS + 2 * 2), 1u);
		EXPECT_EQ(reg(TMS9900_WP), 0xf020u);
		EXPECT_EQ(peek_word(0xf020 + 2 * 14), CODE + 2);   // the return lands after the X
		EXPECT_EQ(pc(), 0xf0a0u);
	}
	// the TMS9900's cycles: 6 + 8 in the first slice, 6 + 10 in the next
	chain(tms9900_core);
	EXPECT_EQ(execute(1), 14);
	EXPECT_EQ(execute(16), 16);
	EXPECT_EQ(pc(), CODE + 2);
	EXPECT_EQ(r(2), 1u);
	EXPECT_EQ(r(3), 0xf062u);
}

TEST_F(tms9900_test, AnEndlessChainOfXEndsItsSlicesAndYieldsToReset)
{
	// X R0 with R0 = X R0: each X is charged, no X runs again from the
	// start; an interrupt waits for the instruction's end, a reset ends it
	for (const cpu_test_core *c : all_chips)
	{
		start(*c, { 0x0480 });
		SCOPED_TRACE(device_get_info_string(cpu, DEVICE_INFO_NAME));
		set_r(0, 0x0480);
		set_reg(TMS9900_STATUS, 0x000f);
		for (int n = 0; n < 3; n++)
		{
			const int used = execute(1000);
			EXPECT_GE(used, 1000);
			EXPECT_LT(used, 1100);
			EXPECT_EQ(pc(), CODE + 2);
			if (n == 0)
				assert_level_one(*this, *c);
		}
		EXPECT_EQ(reg(TMS9900_WP), WS);
		poke_word(0x0000, 0xf020);
		poke_word(0x0002, 0xf0a0);
		clear_irq(0);
		cpuinfo info;
		core().get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<void (*)(running_device *)>(info.f)(cpu);
		execute(100);
		EXPECT_EQ(reg(TMS9900_WP), 0xf020u);
		EXPECT_EQ(pc(), 0xf0a0u);
	}
}

// A loop of instructions that run one after another without the loop
// (registers, shifts, jumps, memory operands in RAM, an immediate), 65536
// times round, then JMP $.
const std::vector<uint16_t> chained_loop = {
	0x0201, 0x0000,   // LI R1,0
	0x0582,           // INC R2
	0xa0c2,           // A R2,R3
	0x2903,           // XOR R3,R4
	0x0a14,           // SLA R4,1
	0x1701,           // JNC +1
	0x0b34,           // SRC R4,3
	0xd143,           // MOVB R3,R5
	0x06c5,           // SWPB R5
	0x80c2,           // C R2,R3
	0xd1f6,           // MOVB *R6+,R7
	0x0208, 0x1234,   // LI R8,>1234
	0xc803, 0xf0f0,   // MOV R3,@>F0F0
	0x0601,           // DEC R1
	0x16f0,           // JNE to INC R2
	0x10ff,           // JMP $
};
constexpr uint32_t chained_end = CODE + 36;

TEST_F(tms9900_test, OneLongSliceOnASmallStackEndsAsShortSlicesDo)
{
	// In one slice the instructions follow each other as sibling calls; were
	// they nested calls, the 256 KB stack would overflow.
	start(tms9900_core, chained_loop);
	ASSERT_TRUE(cputest_run_on_stack(256 * 1024, [this] { execute(20000000); }));
	EXPECT_EQ(pc(), chained_end);
	uint16_t long_slice[9];
	for (int n = 0; n < 9; n++)
		long_slice[n] = r(n);
	const uint16_t long_st = st(), long_word = peek_word(0xf0f0);

	start(tms9900_core, chained_loop);
	while (pc() != chained_end)
		execute(37);
	for (int n = 0; n < 9; n++)
		EXPECT_EQ(r(n), long_slice[n]) << n;
	EXPECT_EQ(st(), long_st);
	EXPECT_EQ(peek_word(0xf0f0), long_word);
	EXPECT_EQ(r(2), 0u);   // 65536 rounds
	EXPECT_EQ(r(8), 0x1234u);
}

TEST_F(tms9900_test, MemoryOfZeroCostOpcodesStillEndsTheSlice)
{
	// TI990/10 illegal opcodes; TMS9995 LST R0 in on-chip RAM and MID with
	// its vector pointing back at the same code
	start(ti990_10_core, {});
	set_reg(TMS9900_PC, 0x1000);
	EXPECT_GE(execute(1000), 1000);
	EXPECT_NE(state()->error_interrupt_register & 0x2000, 0);
	start(tms9995_core, { 0x0080, 0x0080, 0x0080, 0x0080, 0x10fb });
	EXPECT_GE(execute(1000), 1000);
	start(tms9995_core, { 0x0000 });
	poke_word(0x0008, WS);
	poke_word(0x000a, CODE);
	EXPECT_GE(execute(1000), 1000);
	EXPECT_EQ(state()->MID_flag, 1);
}

} // namespace
