// The 68000 family core on its test machines: state and status register,
// the bus of each width and the prefetch, the loop's cycle accounting,
// exceptions and interrupts, the device answers, effective addresses and the
// instruction families' flags and timings.
#include "m68ktest.h"
#include "cputest.h"

#include "emu/cpu/m68000/m68kdasm.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/* ----- state and status register ----- */

TEST(M68kState, StatusRegisterKeepsTheVariantsBits)
{
	for (const char *name : { "68000", "68020" })
	{
		m68k_machine t(name);
		t.set_sr(0x2000);
		// The flag is kept inverted and as a whole long. Bit 31 alone catches a reader that looks
		// at the low bits only.
		t.m->not_z_flag = 0x80000000;
		EXPECT_EQ(t.sr() & 0x04, 0u) << "any non-zero not_z_flag is Z clear";
		t.set_sr(0x2000 | 0xff);
		EXPECT_EQ(t.sr() & 0xff, 0x1fu) << name;
		t.set_sr(0xffff);
		// A71F is T1, S, the three mask bits and X N Z V C. The 68020 adds T0 (4000) and M (1000),
		// which gives F71F.
		EXPECT_EQ(t.sr(), std::string(name) == "68000" ? 0xa71fu : 0xf71fu) << name;
	}
}

// A7 lives in dar[15] while the stack pointers not in use wait in sp[]: slot 0 for user mode, 4
// for the ISP and 6 for the MSP. An SR write stores A7 in the slot of the old mode and loads it
// from that of the new one.
TEST(M68kState, StackSlotsSwapWithSAndM)
{
	m68k_machine t("68020");
	// The mode is set before A7. In the other order the swap would carry 6000 off to slot 4.
	t.set_sr(0x3700);   // S and M: A7 is the MSP
	t.m->dar[15] = 0x6000;
	t.m->sp[0] = 0x1000;
	t.m->sp[4] = 0x4000;
	// Leaves S and M together: 6000 goes to slot 6 and A7 takes 1000 from slot 0.
	t.set_sr(0x0700);
	EXPECT_EQ(t.m->sp[6], 0x6000u);
	EXPECT_EQ(t.m->dar[15], 0x1000u);
	t.set_sr(0x2700);   // supervisor with M clear: the ISP, not the MSP
	EXPECT_EQ(t.m->dar[15], 0x4000u);
	EXPECT_EQ(t.m->sp[0], 0x1000u);
	EXPECT_EQ(t.reg(M68K_MSP), 0x6000u);

	m68k_machine t010("68010");
	t010.set_sr(0x3700);
	EXPECT_EQ(t010.m->m_flag, 0u) << "the 68010 has no M";
}

/* ----- bus and prefetch ----- */

TEST(M68kBus, MemorySystemLongBanksHoldWordsAtTheXoredHostAddress)
{
	// The code is written as one long, not byte by byte as load() does. The core must fetch the
	// high word 7005 at 1000 and 720A at 1002, whatever order the host keeps the halves of a long
	// in.
	m68k_machine t("68020");
	memory_write_dword_32be(t.program, 0x1000, 0x7005720a);   // moveq #5,d0 / moveq #10,d1
	t.m->pc = 0x1000;
	t.step();
	t.step();
	EXPECT_EQ(t.m->dar[0], 5u);
	EXPECT_EQ(t.m->dar[1], 10u);
}

struct bus_case
{
	const char *             variant;
	const char *             what;
	std::vector<uint16_t>    code;
	uint32_t                 a0;
	std::vector<m68k_access> accesses;
};

TEST(M68kBus, AccessesSplitByBusWidth)
{
	// The lists give the accesses in bus order. For the long at 200011 on a 32-bit bus, byte
	// 200011 is lane 00FF0000 of word 200010, the two bytes at 200012 are lanes 0000FFFF, and the
	// last byte is the top lane of word 200014.
	const bus_case cases[] = {
		{ "68008", "move.w (a0),d0: two bytes, the lower address first", { 0x3010 }, 0x200010,
		  { { false, 0x200010, 0xff, 0xa5 }, { false, 0x200011, 0xff, 0xa5 } } },
		{ "68020", "move.l (a0),d0 at 4n+1: byte, word, byte", { 0x2010 }, 0x200011,
		  { { false, 0x200010, 0x00ff0000, 0x00a50000 }, { false, 0x200010, 0x0000ffff, 0xa5a5 },
		    { false, 0x200014, 0xff000000, 0xa5000000 } } },
		{ "68020", "move.w d0,(a0) at an odd address: two bytes", { 0x3080 }, 0x200011,
		  { { true, 0x200010, 0x00ff0000, 0x00120000 }, { true, 0x200010, 0x0000ff00, 0x3400 } } },
		{ "SCC68070", "move.w d0,(a0) at an odd address: the aligned word", { 0x3080 }, 0x200011,
		  { { true, 0x200010, 0xffff, 0x1234 } } },
		{ "68000", "move.l d0,-(a0): the low word first", { 0x2100 }, 0x200014,
		  { { true, 0x200012, 0xffff, 0x1234 }, { true, 0x200010, 0xffff, 0x5678 } } },
	};
	for (const bus_case &c : cases)
	{
		m68k_machine t(c.variant);
		// The halves differ so that the log shows which word was written first: a word store
		// writes 1234, and the predecremented long writes 1234 before 5678.
		t.m->dar[0] = 0x56781234;
		t.m->dar[8] = c.a0;
		t.code(c.code);
		t.step();
		EXPECT_EQ(m68k_machine::s_accesses, c.accesses) << c.variant << ": " << c.what;
	}
}

// The address-error frame: status word, access address, opcode, SR, PC.
struct fault_frame
{
	uint32_t status, address, opcode, sr, pc;
};

// sp is A7 after the exception. The fields lie at offsets 0, 2, 6, 8 and 10, 14 bytes in all.
fault_frame frame_at(m68k_machine &t, uint32_t sp)
{
	return { t.peek16(sp), t.peek32(sp + 2), t.peek16(sp + 6), t.peek16(sp + 8), t.peek32(sp + 10) };
}

TEST(M68kBus, PredecrementedLongFaultsAtTheLowWord)
{
	m68k_machine t("68000");
	t.vectors();
	// 2001 less 4 is 1FFD. The low word is written first, at 1FFF, so that is the address the
	// frame reports.
	t.m->dar[8] = 0x2001;
	t.code({ 0x2100 });   // move.l d0,-(a0)
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 3u);
	EXPECT_EQ(t.m->dar[8], 0x1ffdu) << "A0 stays lowered";
	const fault_frame f = frame_at(t, t.m->dar[15]);
	EXPECT_EQ(f.address, 0x1fffu);
	// The low three bits are function code 5, supervisor data; bit 4, which marks a read, is
	// clear.
	EXPECT_EQ(f.status, 0x05u) << "a write of supervisor data";
	EXPECT_EQ(f.opcode, 0x2100u);
}

TEST(M68kBus, AStoreIntoThePrefetchedWordRunsTheOldWord)
{
	m68k_machine t("68000");
	// The store puts this word over the `moveq #1,d0` at 1006, which has already been fetched. D0
	// would become 2 if the new word ran, while the peek shows that memory did change.
	t.m->dar[1] = 0x7002;                           // moveq #2,d0
	t.code({ 0x33c1, 0x0000, 0x1006, 0x7001 });     // move.w d1,($1006).l / moveq #1,d0
	t.step();
	t.step();
	EXPECT_EQ(t.m->dar[0], 1u);
	EXPECT_EQ(t.peek16(0x1006), 0x7002u);
}

TEST(M68kBus, AnOddPcFaultsOnEveryVariant)
{
	for (const m68k_variant_case &v : m68k_variants())
	{
		m68k_machine t(v.name);
		t.vectors();
		t.m->dar[8] = 0x2001;
		t.code({ 0x4ed0 });   // jmp (a0)
		// The jump itself succeeds and leaves 2001 in the PC; the fault comes with the fetch in
		// the second step.
		t.step();
		t.step();
		EXPECT_EQ(vector_of(t.m->pc), 3u) << v.name;
		EXPECT_EQ(t.m->fault_address, 0x2001u) << v.name;
		// 10h is the read bit of the status word, and function code 6 is supervisor program space:
		// the fault is an instruction fetch.
		EXPECT_EQ(t.m->fault_write, 0x10u) << v.name;
		EXPECT_EQ(t.m->fault_fc, 6u) << v.name;
	}
}

TEST(M68kBus, PcRelativeReadsAtOddAddressesDoNotFault)
{
	m68k_machine t("68000");
	t.vectors();
	// The base is the address of the extension word, 1002, and 1002 + 3 = 1005. The aligned word
	// at 1004 is read, hence 1234. A PC of 1004 shows that no exception was taken.
	t.code({ 0x303a, 0x0003, 0x1234, 0x5678 });   // move.w (3,pc),d0: the word holding 1005
	t.step();
	EXPECT_EQ(t.m->pc, 0x1004u);
	EXPECT_EQ(t.m->dar[0] & 0xffff, 0x1234u);
}

/* ----- the loop ----- */

TEST(M68kLoop, UndefinedWordsAndLinesTakeTheirExceptions)
{
	struct
	{
		uint16_t opcode;
		uint32_t vector;
		int32_t  cycles;
	} const cases[] = { { 0xa123, 10, 4 }, { 0xf548, 11, 4 }, { 0x4afb, 4, 34 }, { 0x4afc, 4, 34 }, { 0x0008, 4, 34 },
	                // forms the 68000 lacks: chk.l d1,d0, rtd, move ccr,d0
	                { 0x4101, 4, 34 }, { 0x4e74, 4, 34 }, { 0x42c0, 4, 34 } };
	for (const auto &c : cases)
	{
		m68k_machine t("68000");
		t.vectors();
		t.code({ c.opcode });
		EXPECT_EQ(t.step(), c.cycles) << std::hex << c.opcode;
		EXPECT_EQ(vector_of(t.m->pc), c.vector) << std::hex << c.opcode;
		// The frame begins with the SR word, so the stacked PC is at A7 + 2.
		EXPECT_EQ(t.peek32(t.m->dar[15] + 2), 0x1000u) << "the faulting instruction is stacked";
	}
	// F548 and FF00 (save and restore forms of identifiers 2 and 7) keep the line-F row
	EXPECT_EQ(m68k_opcode_handler(0xf548), m68k_opcode_handler(0xff00));
	// F200 carries identifier 1 and has a handler of its own, unlike F548 with identifier 2.
	EXPECT_NE(m68k_opcode_handler(0xf548), m68k_opcode_handler(0xf200));
	EXPECT_EQ(m68k_opcode_handler(0x4afb), m68k_illegal_handler());
}

TEST(M68kLoop, SliceAccounting)
{
	m68k_machine t("68000");
	t.code({ 0xd258, 0xd258, 0xd258 });   // add.w (a0)+,d1
	// The constructor zeroed these cycles, so they are put back. A slice of 10 then returns 40 and
	// leaves the PC alone.
	t.m->pending_reset_cycles = 40;
	EXPECT_EQ(t.execute(10), 40) << "the reset's cycles first, nothing run";
	EXPECT_EQ(t.m->pc, 0x1000u);
	// The slice is checked between instructions: an add of 8 cycles starts with 4 left and runs to
	// its end.
	EXPECT_EQ(t.execute(4), 8) << "the last instruction overruns";
	t.m->stopped = 1;
	EXPECT_EQ(t.execute(500), 500) << "a stopped CPU gives the slice away";
	EXPECT_EQ(t.m->pc, 0x1002u);
}

/* ----- exceptions ----- */

TEST(M68kExceptions, ChkFramesByVariant)
{
	// The 68000 stacks SR and PC, 6 bytes. The 68010 adds a word of format and vector offset, 0018
	// for format 0 and vector 6 times 4. Format 2 appends the instruction's address, which makes
	// 12 bytes with the word 2018.
	struct
	{
		const char *variant;
		uint32_t    bytes;
		uint32_t    format;   // 0: a short frame
	} const cases[] = { { "68000", 6, 0 }, { "68010", 8, 0x0018 }, { "68020", 12, 0x2018 }, { "SCC68070", 12, 0x2018 } };
	for (const auto &c : cases)
	{
		m68k_machine t(c.variant);
		t.vectors();
		t.m->dar[0] = 0xffff;   // -1 against the bound 10
		t.m->dar[1] = 10;
		t.code({ 0x4181 });     // chk.w d1,d0
		t.step();
		EXPECT_EQ(vector_of(t.m->pc), 6u) << c.variant;
		// code() set A7 to 8000, so the difference is the size of the frame.
		EXPECT_EQ(0x8000 - t.m->dar[15], c.bytes) << c.variant;
		EXPECT_EQ(t.sr() & 0x08, 0x08u) << "N set";
		if (c.format != 0)
		{
			EXPECT_EQ(t.peek16(t.m->dar[15] + 6), c.format) << c.variant;
		}
		if (c.bytes == 12)
		{
			EXPECT_EQ(t.peek32(t.m->dar[15] + 8), 0x1000u) << "the instruction's address";
		}
	}
}

TEST(M68kExceptions, TrapAndResetCycles)
{
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x4e40 });
	EXPECT_EQ(t.step(), 4 + 34);
	EXPECT_EQ(vector_of(t.m->pc), 32u);
	// A trap resumes after itself, so 1002 is stacked, where an illegal instruction stacks its own
	// address.
	EXPECT_EQ(t.peek32(t.m->dar[15] + 2), 0x1002u) << "the next instruction is stacked";

	for (const char *name : { "68000", "68020" })
	{
		m68k_machine r(name);
		// The constructor's reset ran before these vectors were in RAM, so the device's reset
		// routine is fetched and called once more.
		r.poke32(0, 0x8000);
		r.poke32(4, 0x1000);
		r.poke16(0x1000, 0x60fe);
		cpuinfo info;
		m68k_variant(name).get_info(nullptr, r.cpu, CPUINFO_FCT_RESET, &info);
		(*reinterpret_cast<cpu_reset_func>(info.f))(r.cpu);
		EXPECT_EQ(r.m->dar[15], 0x8000u);
		EXPECT_EQ(r.m->pc, 0x1000u);
		// With `bra.s *` at 1000 the PC reads 1000 whether or not an instruction ran; the cycle
		// count carries the check.
		EXPECT_EQ(r.execute(1), std::string(name) == "68000" ? 40 : 4) << name;
		EXPECT_EQ(r.m->pc, 0x1000u);
	}
}

// Level 7 gets through mask 7, but on the change of the line and not on its level. A held line
// gives one acknowledge, and it must be cleared and asserted again for a second.
TEST(M68kExceptions, LevelSevenIsTakenOnItsEdge)
{
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x60fe });
	t.set_line(7, ASSERT_LINE);
	t.execute(100);
	EXPECT_EQ(vector_of(t.m->pc), 31u);
	EXPECT_EQ(t.acks(), 1);
	t.m->pc = 0x1000;
	t.execute(100);
	EXPECT_EQ(t.acks(), 1) << "held, it is not taken again under mask 7";
	t.set_line(7, CLEAR_LINE);
	t.set_line(7, ASSERT_LINE);
	t.execute(100);
	EXPECT_EQ(t.acks(), 2);
}

TEST(M68kExceptions, LoweringTheMaskTakesAPendingLevelAtOnce)
{
	m68k_machine t("68000");
	t.vectors();
	// The machine comes out of reset with mask 7, so level 6 stays pending until the program
	// lowers the mask to 5.
	t.set_line(6, ASSERT_LINE);
	t.code({ 0x46fc, 0x2500, 0x7001 });   // move #$2500,sr / moveq #1,d0
	// One step covers both the move to SR and the interrupt. The stacked 1004 is the address of
	// the moveq, which has not run.
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 30u);
	EXPECT_EQ(t.peek32(t.m->dar[15] + 2), 0x1004u);
	EXPECT_EQ(t.sr() & 0x700, 0x600u);
}

TEST(M68kExceptions, AcknowledgeAnswersChooseTheVector)
{
	// An answer of -1 takes the autovector, 24 + 3 = 27 for level 3; -2 takes the spurious vector
	// 24; a number such as 40 is used as it stands.
	struct
	{
		int32_t  answer;
		uint32_t vector;
	} const cases[] = { { -1, 27 }, { -2, 24 }, { 40, 40 } };
	for (const auto &c : cases)
	{
		m68k_machine t("68000");
		t.vectors();
		t.code({ 0x60fe });
		t.set_sr(0x2000);
		t.answer(c.answer);
		t.set_line(3, ASSERT_LINE);
		t.execute(100);
		EXPECT_EQ(vector_of(t.m->pc), c.vector) << c.answer;
	}
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x60fe });
	t.set_sr(0x2000);
	t.answer(0x100);   // dropped, asked again at the next check
	t.set_line(3, ASSERT_LINE);
	t.execute(100);
	t.execute(100);
	EXPECT_EQ(t.m->pc, 0x1000u);
	// The rejected vector is asked for once in each of the two slices, and the PC stays in the
	// loop.
	EXPECT_EQ(t.acks(), 2);
}

// The first frame goes on the master stack with 0064, format 0 and vector 25 times 4. M is then
// cleared, A7 becomes the ISP, and a second frame with 1064 is stacked there.
TEST(M68kExceptions, MasterStackInterruptStacksFormatZeroThenOne)
{
	m68k_machine t("68020");
	t.vectors();
	t.code({ 0x60fe });
	t.set_sr(0x3000);   // S, M, mask 0
	t.m->dar[15] = 0x6000;   // the MSP
	t.m->sp[4] = 0x5000;     // the ISP
	t.set_line(1, ASSERT_LINE);
	t.execute(100);
	EXPECT_EQ(vector_of(t.m->pc), 25u);
	EXPECT_EQ(t.m->m_flag, 0u);
	EXPECT_EQ(t.m->sp[6], 0x6000u - 8);
	EXPECT_EQ(t.peek16(0x6000 - 8 + 6), 0x0064u) << "format 0 on the MSP";
	EXPECT_EQ(t.m->dar[15], 0x5000u - 8);
	EXPECT_EQ(t.peek16(0x5000 - 8 + 6), 0x1064u) << "format 1 on the ISP";
	// The SR in the second frame still has S and M set, so a return from it can find its way back
	// to the master stack.
	EXPECT_EQ(t.peek16(0x5000 - 8) & 0x3000, 0x3000u);
}

TEST(M68kExceptions, DoubleAddressErrorHalts)
{
	m68k_machine t("68000");
	t.vectors();
	t.m->dar[8] = 0x2001;
	t.code({ 0x4ed0 });   // jmp (a0)
	// Set after code(), which would put A7 back to 8000. The jump to 2001 causes the first address
	// error, and stacking its frame at an odd A7 causes the second.
	t.m->dar[15] = 0x7ff1;  // the frame cannot be stacked
	EXPECT_EQ(t.execute(100), 100);
	// stopped is 1 after a STOP, which an interrupt can end, and 2 for the halt, which lasts until
	// a reset.
	EXPECT_EQ(t.m->stopped, 2u);
	ASSERT_FALSE(m68k_machine::s_accesses.empty());
	// The halt shows on the bus as a byte read of FFFF01, which falls into the upper recording
	// window.
	EXPECT_EQ(m68k_machine::s_accesses.back(), (m68k_access{ false, 0xffff00, 0x00ff, 0xa5 }));
	t.set_line(7, ASSERT_LINE);
	const uint32_t pc = t.m->pc;
	EXPECT_EQ(t.execute(300), 300);
	EXPECT_EQ(t.m->pc, pc) << "a halted CPU takes no interrupt";
	EXPECT_EQ(t.acks(), 0);
}

// With translation on, a bus error whose frame cannot be stacked (the stack
// has no page) halts the CPU as a double bus fault does: the slices pass,
// the halt survives a state file, and a reset runs the program again.
const char *const double_bus_fault_source = R"(
	.arch 68030
	lea 0x10000,%a0
	move.w #255,%d0
1:	clr.l (%a0)+                | table A: no page for 64K blocks 10h-FFh
	dbra %d0,1b
	lea 0x10000,%a0
	moveq #1,%d1                | 0-FFFFFh mapped to itself
	moveq #15,%d0
2:	move.l %d1,(%a0)+
	add.l #0x10000,%d1
	dbra %d0,2b
	move.l #0x8000,0
	move.l #restarted,4
	pmove (crp,%pc),%crp
	pmove (tc,%pc),%tc
	move.l #0x200000,%sp
	tst.b 0x300000
	bra.s fail
restarted:
	tst.l %d7
	bne.s pass
fail:	bra.s fail
pass:	bra.s pass
	.balign 4
crp:	.long 2, 0x10000
tc:	.long 0x80088000            | E, IS 8, TIA 8: 64K pages
)";

// Run for each step of the cpu_test machine. The reset's cycles are dropped first, as m68k_machine
// does, so that execute(1) runs an instruction.
int32_t step_after_reset(cpu_test &t)
{
	t.context<m68k_state>()->pending_reset_cycles = 0;
	return t.execute(1);
}

// The variants with a PMMU, on a 32-bit bus with RAM over 16 MB.
const cpu_test_core translating_cores[] = {
	{ m68030_get_info, 16000000, 24, 32, 0, nullptr, 0x1000, {}, ASM_M68020, step_after_reset },
	{ m68020pmmu_get_info, 16000000, 24, 32, 0, nullptr, 0x1000, {}, ASM_M68020, step_after_reset },
	{ m68040_get_info, 16000000, 24, 32, 0, nullptr, 0x1000, {}, ASM_M68020, step_after_reset },
};

// The base class needs a core when it is constructed, so the first one is passed here; the test
// then boots each entry of the table in turn.
class m68k_translated : public cpu_test
{
public:
	m68k_translated() : cpu_test(translating_cores[0]) {}
};

TEST_F(m68k_translated, DoubleBusFaultHaltsAndTimePasses)
{
	m68k_state_directory dir;
	ASSERT_TRUE(dir.ok());
	for (const cpu_test_core &core : translating_cores)
	{
		cpu_test &t = *this;
		t.boot(core);
		asm_program program;
		ASSERT_TRUE(t.load_asm(double_bus_fault_source, 0x1000, &program));
		m68k_state *m = t.context<m68k_state>();
		m->pending_reset_cycles = 0;
		// The table loops, the switch to translation and the fault all fit into this slice; the
		// halted CPU uses up what is left of it.
		EXPECT_EQ(t.execute(20000), 20000) << "the whole slice is spent";
		// The table maps blocks 0 to Fh. The read of 300000 has no page, and the frame would go
		// just below 200000, in block 1Fh, which has none either.
		EXPECT_EQ(m->stopped, 2u);
		EXPECT_EQ(m->pmmu_enabled, 1u);
		const uint32_t pc = m->pc;
		EXPECT_EQ(t.execute(5000), 5000);
		EXPECT_EQ(m->pc, pc);

		file_error err;
		ASSERT_EQ(state_save_file(t.machine, "state_directory", "halt.sta", &err), STATERR_NONE);
		// Cleared so that the check after the load can pass only if the file brings the halt back.
		m->stopped = 0;
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "halt.sta", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(t.machine, file), STATERR_NONE);
		voxa_file_close(file);
		EXPECT_EQ(m->stopped, 2u) << "halted again after the load";
		EXPECT_EQ(t.execute(5000), 5000);
		EXPECT_EQ(m->pc, pc);

		// D7 steers the restarted program: non-zero leads it to the label pass, zero into the loop
		// at fail.
		m->dar[7] = 1;
		// The reset turns translation off and reads the vectors that the program stored at 0 and
		// 4, the stack 8000 and the label restarted.
		device_call_reset(t.cpu);
		EXPECT_EQ(m->stopped, 0u);
		EXPECT_EQ(m->pmmu_enabled, 0u);
		t.execute(1000);
		EXPECT_EQ(m->pc, program.labels.at("pass"));
		// Pairs with the boot at the top of the loop, so that the next core starts on a new
		// machine.
		t.shutdown();
	}
}

/* ----- the device ----- */

TEST(M68kDevice, InformationAnswers)
{
	struct
	{
		const char *variant;
		int64_t     data, address, max_bytes, min_cycles;
		const char *flags;   // supervisor, mask 7, Z
	} const cases[] = {
		{ "68000", 16, 24, 10, 4, "..S..III.....Z.." },   { "68008", 8, 22, 10, 4, "..S..III.....Z.." },
		{ "68010", 16, 24, 10, 4, "..S..III.....Z.." },   { "SCC68070", 16, 32, 10, 4, "..S..III.....Z.." },
		{ "68EC020", 32, 24, 22, 2, "..S..III.....Z.." }, { "68020", 32, 32, 22, 2, "..S..III.....Z.." },
		{ "68040", 32, 32, 22, 2, "..S..III.....Z.." },
	};
	for (const auto &c : cases)
	{
		m68k_machine t(c.variant);
		EXPECT_STREQ(device_get_info_string(t.cpu, DEVICE_INFO_NAME), c.variant);
		EXPECT_STREQ(device_get_info_string(t.cpu, DEVICE_INFO_FAMILY), "Motorola 68K");
		EXPECT_STREQ(device_get_info_string(t.cpu, DEVICE_INFO_VERSION), "4.60");
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_INPUT_LINES), 8);
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_DEFAULT_IRQ_VECTOR), -1);
		EXPECT_EQ(device_get_info_int(t.cpu, DEVICE_INFO_DATABUS_WIDTH), c.data) << c.variant;
		EXPECT_EQ(device_get_info_int(t.cpu, DEVICE_INFO_ADDRBUS_WIDTH), c.address) << c.variant;
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_MIN_INSTRUCTION_BYTES), 2);
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_MAX_INSTRUCTION_BYTES), c.max_bytes) << c.variant;
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_MIN_CYCLES), c.min_cycles) << c.variant;
		EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_MAX_CYCLES), 158);
		// S, mask 7 and Z. The flag string has one character per SR bit from bit 15 down, so S is
		// the third character and Z the fourteenth.
		t.set_sr(0x2704);
		EXPECT_STREQ(device_get_info_string(t.cpu, CPUINFO_STR_FLAGS), c.flags) << c.variant;
	}
	EXPECT_LE(int(M68K_DASM_MAX_BYTES), 22) << "the disassembler reads no more than the core hands it";
}

TEST(M68kDevice, StackPointersExportAndImport)
{
	m68k_machine t("68020");
	t.set_sr(0x2700);
	t.m->dar[15] = 0x4000;
	t.m->sp[0] = 0x1000;
	t.m->sp[6] = 0x6000;
	EXPECT_EQ(t.reg(M68K_ISP), 0x4000u) << "supervisor with M clear: A7";
	EXPECT_EQ(t.reg(M68K_USP), 0x1000u);
	EXPECT_EQ(t.reg(M68K_MSP), 0x6000u);
	// In supervisor mode the user stack pointer is not in A7, so the write goes to slot 0.
	cpu_write_register(t.cpu, CPUINFO_REGISTER + M68K_USP, 0x1100);
	EXPECT_EQ(t.m->sp[0], 0x1100u);
	// The swap stores 4000 in slot 4 and brings 1100 into A7, so from here on ISP is read from its
	// slot and USP from A7.
	t.set_sr(0x0700);
	EXPECT_EQ(t.reg(M68K_ISP), 0x4000u) << "user mode: the ISP slot";
	cpu_write_register(t.cpu, CPUINFO_REGISTER + M68K_USP, 0x1200);
	EXPECT_EQ(t.m->dar[15], 0x1200u) << "writing USP in user mode changes A7";
	cpu_write_register(t.cpu, CPUINFO_REGISTER + M68K_MSP, 0x6600);
	EXPECT_EQ(t.m->sp[6], 0x6600u);
}

TEST(M68kDevice, WritingSrCanStartAnInterrupt)
{
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x60fe });
	// The line is asserted under the mask 7 of the reset, so it is just pending at first.
	t.set_line(2, ASSERT_LINE);
	EXPECT_EQ(device_get_info_int(t.cpu, CPUINFO_INPUT_STATE + 2), 1);
	t.set_sr(0x2000);
	// No step was run: the SR write itself lowered the mask to 0 and started level 2 through
	// vector 24 + 2.
	EXPECT_EQ(vector_of(t.m->pc), 26u);
}

TEST(M68kDevice, SaveItemsAndStateRoundTrip)
{
	m68k_machine t("68000");
	const std::string prefix = std::string("68000/maincpu/0/");
	std::vector<std::string> names;
	void *data;
	uint32_t size, count;
	// Walks the registered items until the null key. The prefix is cut off, and names that do not
	// belong to the CPU core are left out.
	for (int j = 0; const char *key = state_get_indexed_entry(t.cpu->machine, j, &data, &size, &count); j++)
	{
		const std::string name = std::string(key).rfind(prefix, 0) == 0 ? std::string(key).substr(prefix.size()) : "";
		if (name.rfind("m68k->", 0) == 0 || name.rfind("REG_", 0) == 0)
			names.push_back(name);
	}
	// The names are the keys of the saved items, so one that is added, renamed or dropped in the
	// core has to change here too. Both lists are sorted because the order of registration does
	// not matter.
	std::vector<std::string> expected = {
		"m68k->dar", "REG_PPC", "REG_PC", "REG_USP", "REG_ISP", "REG_MSP", "m68k->vbr", "m68k->sfc", "m68k->dfc",
		"m68k->cacr", "m68k->caar", "m68k->save_sr", "m68k->int_level", "m68k->save_stopped", "m68k->save_halted",
		"m68k->pref_addr", "m68k->pref_data", "m68k->virq_state", "m68k->pending_reset_cycles",
		"m68k->fpiar", "m68k->fpsr", "m68k->fpcr", "m68k->fpu_null_state", "m68k->pmmu_enabled", "m68k->pmmu_tc",
		"m68k->pmmu_crp_aptr", "m68k->pmmu_crp_limit", "m68k->pmmu_srp_aptr", "m68k->pmmu_srp_limit", "m68k->pmmu_sr",
	};
	// The eight floating-point registers are saved as two halves each, 16 names.
	for (int n = 0; n < 8; n++)
		for (const char *half : { "high", "low" })
			expected.push_back("m68k->fpr[" + std::to_string(n) + "]." + half);
	std::sort(names.begin(), names.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(names, expected);
}

TEST(M68kDevice, CallbacksAreStored)
{
	m68k_machine t("68000");
	const auto reset = [](running_device *) {};
	const auto tas = [](running_device *) { return 0; };
	m68k_set_reset_callback(t.cpu, reset);
	m68k_set_tas_callback(t.cpu, tas);
	EXPECT_EQ(t.m->reset_callback, static_cast<m68k_reset_func>(reset));
	EXPECT_EQ(t.m->tas_callback, static_cast<m68k_tas_func>(tas));
	m68k_set_reset_callback(t.cpu, nullptr);
	EXPECT_EQ(t.m->reset_callback, nullptr);
}

// Through a state file: the status register comes back without a stack
// swap (A7 and the bank as saved), STOP and the halt as they were.
TEST(M68kDevice, StoppedAndHaltedSurviveAStateFile)
{
	m68k_state_directory dir;
	ASSERT_TRUE(dir.ok());
	// 1 is a CPU waiting in STOP, 2 a halted one.
	for (const uint32_t stopped : { 1u, 2u })
	{
		m68k_machine t("68020");
		t.set_sr(0x3404);   // S, M, mask 4, Z
		t.m->dar[15] = 0x6000;
		t.m->sp[4] = 0x4000;
		t.m->stopped = stopped;
		file_error err;
		ASSERT_EQ(state_save_file(t.cpu->machine, "state_directory", "m68k.sta", &err), STATERR_NONE);
		// The live state is spoiled before the load. Writing SR as 0 also swaps the stacks, so A7
		// and its slots no longer stand as they were saved.
		t.m->stopped = 0;
		t.set_sr(0x0000);
		t.m->dar[15] = 0x1234;
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "m68k.sta", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(t.cpu->machine, file), STATERR_NONE);
		voxa_file_close(file);
		EXPECT_EQ(t.m->stopped, stopped);
		EXPECT_EQ(t.sr(), 0x3404u);
		// If the load wrote SR in the usual way, going from user mode to S and M would replace A7
		// with slot 6.
		EXPECT_EQ(t.m->dar[15], 0x6000u);
		EXPECT_EQ(t.m->sp[4], 0x4000u);
	}
}

// Globals, because the callback is a plain function pointer and its lambda can capture nothing.
uint32_t cmpi_value = 0;
int cmpi_reg = -1, cmpi_calls = 0;

TEST(M68kDevice, CmpiLongReportsToItsCallback)
{
	m68k_machine t("68000");
	m68k_set_cmpi_long_callback(t.cpu, [](running_device *, uint32_t value, int reg) {
		cmpi_value = value;
		cmpi_reg = reg;
		cmpi_calls++;
	});
	t.m->dar[3] = 0x12345678;
	// cmpi.l #$12345678,d3 / cmpi.w #$5678,d3
	t.code({ 0x0c83, 0x1234, 0x5678, 0x0c43, 0x5678 });
	t.step();
	// The callback gets the immediate and the register number: 0C83 names D3 in its low three
	// bits.
	EXPECT_EQ(cmpi_calls, 1);
	EXPECT_EQ(cmpi_value, 0x12345678u);
	EXPECT_EQ(cmpi_reg, 3);
	EXPECT_EQ(t.sr() & 0x04, 0x04u);
	t.step();
	EXPECT_EQ(cmpi_calls, 1) << "only the long form with a register reports";
}

TEST(M68kDevice, OpcodeViewServesPcRelativeReads)
{
	// move.b (0,pc,d1.l),d0 at 200000h: through the instruction-word reader
	// inside the view (a whole word), through the byte lane outside it
	for (const bool view : { true, false })
	{
		m68k_machine t("68000");
		// The base is the extension word at 1002, so this index brings the address to exactly
		// 200000, the start of the lower window.
		t.m->dar[1] = 0x200000 - 0x1002;
		if (view)
			m68k_set_opcode_view(t.cpu, 0x200000, 0x200100);
		t.code({ 0x103b, 0x1800 });
		t.step();
		const m68k_access expected = { false, 0x200000, view ? 0xffffu : 0xff00u, view ? 0xa5a5u : 0xa500u };
		EXPECT_EQ(m68k_machine::s_accesses, std::vector<m68k_access>{ expected }) << view;
		EXPECT_EQ(t.m->dar[0] & 0xff, 0xa5u);
	}
}

TEST(M68kDevice, UnknownStateIndexesAreFatal)
{
	m68k_machine t("68000");
	cpuinfo info;
	// The same info object serves both queries, so the first pointer is copied out before the
	// second call overwrites it.
	m68000_get_info(nullptr, t.cpu, CPUINFO_FCT_EXPORT_STATE, &info);
	const auto exportfn = reinterpret_cast<cpu_state_io_func>(info.f);
	m68000_get_info(nullptr, t.cpu, CPUINFO_FCT_IMPORT_STATE, &info);
	const auto importfn = reinterpret_cast<cpu_state_io_func>(info.f);
	cpu_state_entry entry{};
	// D3 is a valid register index, but one that the export and import routines have no case for,
	// so both end in a fatal error.
	entry.index = M68K_D3;
	EXPECT_EQ(fatal_text([&] { exportfn(t.cpu, t.m, &entry); }), "CPU_EXPORT_STATE(m68k) called for unexpected value\n");
	EXPECT_EQ(fatal_text([&] { importfn(t.cpu, t.m, &entry); }), "CPU_IMPORT_STATE(m68k) called for unexpected value\n");
}

/* ----- effective addresses and MOVE ----- */

TEST(M68kAddressing, IndexScaleByVariant)
{
	for (const char *name : { "68000", "68020" })
	{
		m68k_machine t(name);
		t.poke8(0x110, 0x11);
		t.poke8(0x140, 0x44);
		t.m->dar[8] = 0x100;
		t.m->dar[1] = 0x10;
		// Extension word 1400 selects D1.W with scale 4. The 68000 ignores the scale and reads 100
		// + 10 = 110; the 68020 reads 100 + 4 * 10 = 140.
		t.code({ 0x1030, 0x1400 });   // move.b (0,a0,d1.w*4),d0
		t.step();
		EXPECT_EQ(t.m->dar[0] & 0xff, std::string(name) == "68000" ? 0x11u : 0x44u) << name;
	}
}

TEST(M68kAddressing, FullFormatCycles)
{
	m68k_machine t("68020");
	t.m->dar[8] = 0x2000;
	t.poke32(0x2100, 0x3000);
	t.poke32(0x3000, 0xcafe);
	t.code({ 0x2030, 0x0150 });   // move.l (a0),d0 in the full format: no displacement, no index
	EXPECT_EQ(t.step(), 9);
	// The long displacement 100 plus A0 gives 2100; the pointer there is 3000, and the operand
	// CAFE is read from that address. The indirection costs 11 cycles more than the plain form.
	t.code({ 0x2030, 0x0171, 0x0000, 0x0100 });   // move.l ([$100.l,a0]),d0
	EXPECT_EQ(t.step(), 9 + 11);
	EXPECT_EQ(t.m->dar[0], 0xcafeu);
}

TEST(M68kAddressing, AbsoluteShortAndStackBytes)
{
	m68k_machine t("68000");
	t.poke8(0xff8000, 0x5a);
	// The short address 8000 is sign-extended to FFFF8000, which is FF8000 on 24 address lines.
	t.code({ 0x1038, 0x8000 });   // move.b ($8000).w,d0: the top 32 KB
	t.step();
	EXPECT_EQ(t.m->dar[0] & 0xff, 0x5au);
	// Byte accesses through A7 move it by 2, which keeps the stack even: 8000, 8002, 8000. Through
	// A6 the step is 1.
	t.code({ 0x101f, 0x1f00, 0x1c1e });   // move.b (a7)+,d0 / move.b d0,-(a7) / move.b (a6)+,d6
	t.m->dar[14] = 0x4000;
	t.step();
	EXPECT_EQ(t.m->dar[15], 0x8002u);
	t.step();
	EXPECT_EQ(t.m->dar[15], 0x8000u);
	t.step();
	EXPECT_EQ(t.m->dar[14], 0x4001u);
}

TEST(M68kMove, CyclesByColumn)
{
	struct
	{
		const char *          what;
		std::vector<uint16_t> code;
		int                   c000, c010, c020;
	} const cases[] = {
		{ "move.b d0,d1", { 0x1200 }, 4, 4, 2 },
		{ "move.l (a0)+,-(a1)", { 0x2318 }, 20, 22, 9 },
		{ "move.w (0,pc,d0.w),($3000).l", { 0x33fb, 0x0000, 0x0000, 0x3000 }, 26, 26, 13 },
		{ "moveq #-1,d0", { 0x70ff }, 4, 4, 2 },
	};
	for (const auto &c : cases)
		for (const char *name : { "68000", "68010", "68020" })
		{
			m68k_machine t(name);
			t.m->dar[8] = 0x2000;
			t.m->dar[9] = 0x2100;
			t.code(c.code);
			const int expected = std::string(name) == "68000" ? c.c000 : std::string(name) == "68010" ? c.c010 : c.c020;
			EXPECT_EQ(t.step(), expected) << c.what << " on " << name;
		}
}

TEST(M68kMove, MoveFromSrPrivilegeByVariant)
{
	for (const char *name : { "68000", "68010" })
	{
		m68k_machine t(name);
		t.vectors();
		t.code({ 0x40c0 });
		// In user mode the 68000 still runs the move, and the PC goes to 1002. The 68010 takes the
		// privilege violation, vector 8, whose handler is at 3080.
		t.set_sr(0x0004);   // user mode, Z
		// The stack that the exception switches to when it enters supervisor mode.
		t.m->sp[4] = 0x8000;
		t.step();
		const uint32_t expected = std::string(name) == "68000" ? 0x1002u : 0x3000u + 16 * 8;
		EXPECT_EQ(t.m->pc, expected) << name;
		if (std::string(name) == "68000")
		{
			EXPECT_EQ(t.m->dar[0] & 0xffff, 0x0004u);
		}
	}
}

/* ----- conditions and flow ----- */

TEST(M68kFlow, SixteenConditionsOnAllFlagSets)
{
	m68k_machine t("68000");
	for (uint32_t ccr = 0; ccr < 32; ccr++)
		for (uint32_t cc = 0; cc < 16; cc++)
		{
			const bool c = ccr & 1, v = ccr & 2, z = ccr & 4, n = ccr & 8;
			// In the order of the condition field: T, F, HI, LS, CC, CS, NE, EQ, VC, VS, PL, MI,
			// GE, LT, GT, LE. X takes part in none of them, yet both of its values are run.
			const bool expect[16] = { true, false, !c && !z, c || z, !c, c, !z, z, !v, v, !n, n,
				                      n == v, n != v, n == v && !z, n != v || z };
			t.code({ uint16_t(0x50c0 | (cc << 8)) });   // scc d0
			// The upper three bytes show that scc changes the low byte alone.
			t.m->dar[0] = 0x12345600;
			t.set_sr(0x2700 | ccr);
			t.step();
			EXPECT_EQ(t.m->dar[0], expect[cc] ? 0x123456ffu : 0x12345600u) << "cc " << cc << " ccr " << ccr;
		}
}

TEST(M68kFlow, BranchesAndLoops)
{
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x60fe });
	// A branch to itself can change nothing within the slice, so the core charges the branch's 10
	// cycles and gives the 500 away.
	EXPECT_EQ(t.execute(500), 500 + 10) << "bra.s * ends the slice after its own cycles";
	t.code({ 0x6600, 0x0010 });   // bne.w with Z set
	t.set_sr(0x2704);
	EXPECT_EQ(t.step(), 12);
	EXPECT_EQ(t.m->pc, 0x1004u);
	t.code({ 0x6100, 0x0100 });   // bsr.w
	t.step();
	EXPECT_EQ(t.m->dar[15], 0x7ffcu);
	EXPECT_EQ(t.peek32(0x7ffc), 0x1004u);
	// The displacement counts from the word after the opcode: 1002 + 100 = 1102, while the return
	// address is 1004.
	EXPECT_EQ(t.m->pc, 0x1102u);
	// The counter is the low word. 5 becomes 4 and the branch is taken in 10 cycles; 0 becomes
	// FFFF and the loop ends in 14. ABCD in the upper half stays.
	t.m->dar[0] = 0xabcd0005;
	t.code({ 0x51c8, 0xfffe });   // dbf d0,*
	EXPECT_EQ(t.step(), 10);
	EXPECT_EQ(t.m->dar[0], 0xabcd0004u);
	t.m->dar[0] = 0xabcd0000;
	t.code({ 0x51c8, 0xfffe });
	EXPECT_EQ(t.step(), 14);
	EXPECT_EQ(t.m->dar[0], 0xabcdffffu);
	EXPECT_EQ(t.m->pc, 0x1004u);
	t.code({ 0x60ff, 0x0000, 0x0010 });   // bra.l: the byte form with -1 on a 68000
	t.step();
	// A displacement byte of FF is -1 here: 1002 - 1 = 1001, and the fetch from that odd address
	// faults in the next step.
	EXPECT_EQ(t.m->pc, 0x1001u);
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 3u);
}

TEST(M68kFlow, RtrTakesTheFlagsFromTheLowByte)
{
	m68k_machine t("68000");
	t.code({ 0x4e77 });
	t.poke16(0x8000, 0xabcd);
	t.poke32(0x8002, 0x2000);
	t.step();
	// The popped word is ABCD; the five flags are CD & 1F = 0D. The upper byte AB is dropped, so
	// mode and mask stay, and A7 rises by 2 + 4.
	EXPECT_EQ(t.sr() & 0x1f, 0x0du) << "X N Z V C = 0 1 1 0 1";
	EXPECT_EQ(t.sr() & 0xff00, 0x2700u);
	EXPECT_EQ(t.m->pc, 0x2000u);
	EXPECT_EQ(t.m->dar[15], 0x8006u);
}

/* ----- arithmetic, compare, test, logic ----- */

// The flags of D op S at size bytes, from 64-bit arithmetic.
uint32_t wide_flags(int op, uint64_t s, uint64_t d, int bytes, uint32_t x_before, uint32_t &result)
{
	const uint64_t mask = bytes == 4 ? 0xffffffffull : bytes == 2 ? 0xffffull : 0xffull;
	// The weight of the sign bit, 80h for bytes. signed_of subtracts twice this from values that
	// have the bit set, so FF becomes 255 - 256 = -1.
	const int64_t sign = int64_t(mask >> 1) + 1;
	const auto signed_of = [&](uint64_t v) { return int64_t(v & mask) >= sign ? int64_t(v & mask) - 2 * sign : int64_t(v & mask); };
	s &= mask;
	d &= mask;
	const uint64_t wide = op == 0 ? d + s : d - s;   // 0 add, 1 sub, 2 cmp
	const int64_t swide = op == 0 ? signed_of(d) + signed_of(s) : signed_of(d) - signed_of(s);
	result = uint32_t(wide & mask);
	// An add carries when the sum exceeds the size; a subtraction borrows when S is larger than D.
	// Overflow is judged on the signed result: 7F + 01 as bytes is 128, outside -128 to 127, so V
	// and N are set and C is clear.
	const bool c = op == 0 ? wide > mask : s > d;
	const bool v = swide >= sign || swide < -sign;
	const bool n = (wide & mask) >= uint64_t(sign), z = (wide & mask) == 0;
	const uint32_t x = op == 2 ? x_before : (c ? 0x10 : 0);
	return x | (n ? 8 : 0) | (z ? 4 : 0) | (v ? 2 : 0) | (c ? 1 : 0);
}

TEST(M68kArithmetic, FlagsMatchWideArithmetic)
{
	// Values on both sides of the sign and carry limits of the three sizes. All pairs, with three
	// operations and three sizes, make 2304 runs on one machine.
	const uint32_t values[] = { 0, 1, 2, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff, 0x10000,
		                        0x7fffffff, 0x80000000, 0xffffffff, 0x12345678, 0xfedcba98 };
	m68k_machine t("68000");
	for (int op = 0; op < 3; op++)
		for (int bytes : { 1, 2, 4 })
			for (uint32_t s : values)
				for (uint32_t d : values)
				{
					// The size sits in bits 7-6 of the opcode: D200 is add.b d0,d1 and D240 the
					// word form.
					const uint16_t size = bytes == 1 ? 0x00 : bytes == 2 ? 0x40 : 0x80;
					const uint16_t base = op == 0 ? 0xd200 : op == 1 ? 0x9200 : 0xb200;   // op.s d0,d1
					t.code({ uint16_t(base | size) });
					t.m->dar[0] = s;
					t.m->dar[1] = d;
					t.set_sr(0x2710);   // X set: compares keep it
					t.step();
					uint32_t result = 0;
					const uint32_t flags = wide_flags(op, s, d, bytes, 0x10, result);
					EXPECT_EQ(t.sr() & 0x1f, flags) << "op " << op << " size " << bytes << std::hex << " s " << s << " d " << d;
					const uint32_t mask = bytes == 4 ? 0xffffffffu : bytes == 2 ? 0xffffu : 0xffu;
					// A compare leaves D1 alone; add and subtract replace the low bytes of the
					// operand size and keep those above.
					EXPECT_EQ(t.m->dar[1], op == 2 ? d : (d & ~mask) | result) << "op " << op << std::hex << " s " << s;
				}
}

TEST(M68kArithmetic, AddressAndQuickForms)
{
	m68k_machine t("68000");
	t.m->dar[8] = 0x0000ffff;
	t.code({ 0x5248, 0x5388, 0xd0fc, 0x8000 });   // addq.w #1,a0 / subq.l #1,a0 / adda.w #$8000,a0
	t.set_sr(0x271f);
	t.step();
	// addq.w on an address register works on all 32 bits, so FFFF carries into the upper half.
	EXPECT_EQ(t.m->dar[8], 0x00010000u);
	t.step();
	EXPECT_EQ(t.m->dar[8], 0x0000ffffu);
	t.step();
	// FFFF plus FFFF8000 wraps to 7FFF.
	EXPECT_EQ(t.m->dar[8], 0x00007fffu) << "the word is sign-extended";
	EXPECT_EQ(t.sr() & 0x1f, 0x1fu) << "no flag changes";
	t.m->dar[2] = 5;
	// The three-bit field of the quick forms holds 0 here, which stands for 8.
	t.code({ 0x5042 });   // addq.w #8,d2
	t.step();
	EXPECT_EQ(t.m->dar[2], 13u);
}

TEST(M68kCompare, TstAnNeedsA68020)
{
	for (const char *name : { "68000", "68010", "SCC68070", "68020" })
	{
		m68k_machine t(name);
		t.vectors();
		t.m->dar[8] = 0x12348000;
		t.code({ 0x4a48 });   // tst.w a0
		t.step();
		const bool has = std::string(name) == "68020";
		EXPECT_EQ(t.m->pc, has ? 0x1002u : 0x3000u + 16 * 4) << name;
		if (has)
		{
			EXPECT_EQ(t.sr() & 0x0f, 0x08u) << "N from the low word";
		}
	}
}

TEST(M68kLogic, StatusRegisterForms)
{
	m68k_machine t("68020");
	t.set_sr(0x2700);
	t.m->dar[15] = 0x4000;
	t.m->sp[6] = 0x6000;
	t.code({ 0x007c, 0x5000 });   // ori #$5000,sr
	// Repeated because code() has just set A7 to 8000.
	t.m->dar[15] = 0x4000;
	t.step();
	// 2700 | 5000 sets T0 and M. With M set the stacks swap: 4000 goes to slot 4 and A7 takes 6000
	// from slot 6.
	EXPECT_EQ(t.sr(), 0x7700u);
	EXPECT_EQ(t.m->dar[15], 0x6000u) << "A7 is the MSP";
	EXPECT_EQ(t.m->sp[4], 0x4000u);

	m68k_machine u("68000");
	u.code({ 0x007c, 0x5000, 0x023c, 0xff00, 0x0a3c, 0x00ff });   // ori sr / andi ccr / eori ccr
	u.set_sr(0x271f);
	u.step();
	EXPECT_EQ(u.sr(), 0x271fu) << "no T0 or M on a 68000";
	u.step();
	// The CCR forms use the low byte of the immediate: FF00 clears the five flags and leaves the
	// upper byte of SR. The eori with FF then sets just the five that exist.
	EXPECT_EQ(u.sr(), 0x2700u);
	u.step();
	EXPECT_EQ(u.sr(), 0x271fu);

	m68k_machine p("68000");
	p.vectors();
	p.code({ 0x007c, 0x0700 });
	p.set_sr(0x0000);
	p.m->sp[4] = 0x8000;
	p.step();
	EXPECT_EQ(vector_of(p.m->pc), 8u);
	// A privilege violation stacks the address of the refused instruction, unlike a trap, which
	// stacks the next one.
	EXPECT_EQ(p.peek32(p.m->dar[15] + 2), 0x1000u) << "the instruction's own address";
}

} // anonymous namespace
