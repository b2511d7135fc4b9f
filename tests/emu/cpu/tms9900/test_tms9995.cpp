// The TMS9995 on the CPU fixture: on-chip RAM, the decrementer on a
// scheduler timer and as an event counter, the flag register and MID flag on
// the CRU, the strict decode, LST/LWP/DIVS/MPYS and the interrupt levels.
#include "tms99fixture.h"

#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tms99test;

const tms9995_config mp9537 = { 1, nullptr, 1 };
const cpu_test_core mp9537_core = { tms9995_get_info, 12000000, 16, 8, 16, &mp9537, CODE, {}, ASM_Z80 };

class tms9995_test : public fixture
{
protected:
	void start95(const std::vector<uint16_t> &words) { start(tms9995_core, words); }
	// LDCR/STCR of the flag register: R12 for flag bit n.
	static uint16_t flag_r12(int n) { return uint16_t(0x1ee0 + 2 * n); }
};

TEST_F(tms9995_test, OnChipMemoryAndTheExternalBus)
{
	struct row
	{
		const char *          name;
		std::vector<uint16_t> words;
		uint16_t              r1;
		uint16_t              r2_expected;
		bool                  check_interval;
		uint16_t              interval;
	};
	const row rows[] = {
		// MOV R1,@>F000 / MOVB @>F000,R2 / MOVB @>F001,R3
		{ "word then bytes", { 0xc801, 0xf000, 0xd0a0, 0xf001 }, 0x1234, 0x3400, false, 0 },
		{ "high byte", { 0xc801, 0xf000, 0xd0a0, 0xf000 }, 0x1234, 0x1200, false, 0 },
		// MOVB R1,@>FFFB: both halves of the interval
		{ "byte to FFFBh", { 0xd801, 0xfffb }, 0x1200, 0, true, 0x1212 },
		{ "word to FFFAh", { 0xc801, 0xfffa }, 0x0345, 0, true, 0x0345 },
		{ "LOAD vector on chip", { 0xc801, 0xfffe, 0xc0a0, 0xfffe }, 0x4321, 0x4321, false, 0 },
	};
	for (const row &c : rows)
	{
		start95(c.words);
		set_r(1, c.r1);
		clear_recorder();
		watch_memory(0xf000, 0xffff);
		execute(1);
		if (c.words.size() > 2)
			execute(1);
		EXPECT_TRUE(memory_accesses().empty()) << c.name;
		if (c.check_interval)
			EXPECT_EQ(state()->decrementer_interval, c.interval) << c.name;
		else
			EXPECT_EQ(r(2), c.r2_expected) << c.name;
	}
	// the MP9537 has none of it: F000h is external, with wait states
	start(mp9537_core, {});
	set_reg(TMS9900_WP, 0x2000);
	load(0x1000, { 0xc8, 0x01, 0xf0, 0x00 });   // MOV R1,@>F000
	set_reg(TMS9900_PC, 0x1000);
	set_r(1, 0xabcd);
	EXPECT_EQ(execute(1), 12 + 4 + 4 * 12);   // fetch, address, R1, the write
	EXPECT_EQ(peek(0xf000), 0xab);
}

TEST_F(tms9995_test, DecrementerAsTimerOnTheScheduler)
{
	// interval 100 written, then the enable (flag bit 1) through the CRU; the
	// CPU spins on JMP $ with interrupts masked
	start95({ 0x0200 | 1, 100, 0xc801, 0xfffa, 0x020c, flag_r12(1), 0x1d00, 0x10ff });
	for (int i = 0; i < 4; i++)
		execute(1);
	EXPECT_EQ(state()->decrementer_enabled, 1);
	EXPECT_TRUE(timer_is_enabled(state()->decrementer_timer));
	EXPECT_EQ(state()->flag & 0x0003, 0x0002);
	harness().run_until(attotime_add(harness().now(), cpu_cycles_to_attotime(cpu, 100 * 16 + 20)));
	EXPECT_NE(state()->flag & 0x0008, 0);
	EXPECT_NE(state()->int_latch & 0x08, 0);
	EXPECT_EQ(state()->irq_level, 3);
	EXPECT_EQ(state()->interrupt_pending, 0);   // masked
}

TEST_F(tms9995_test, DecrementerAsEventCounter)
{
	// interval 3 in event-counter mode: the third INT4 requests level 3 and
	// the count restarts at 3; INT4 itself is not latched
	start95({ 0x0201, 3, 0xc801, 0xfffa, 0x020c, flag_r12(0), 0x1d00, 0x1d01 });
	for (int i = 0; i < 5; i++)
		execute(1);
	ASSERT_EQ(state()->flag & 3, 3);
	for (int n = 1; n <= 3; n++)
	{
		set_line(TMS9995_INT4_LINE, ASSERT_LINE);
		set_line(TMS9995_INT4_LINE, CLEAR_LINE);
		EXPECT_EQ(state()->decrementer_count, n == 3 ? 3 : 3 - n) << n;
		EXPECT_EQ((state()->int_latch >> 3) & 1, n == 3 ? 1 : 0) << n;
	}
	EXPECT_EQ(state()->int_latch & 0x10, 0);
	EXPECT_EQ(state()->irq_level, 3);
	// reading FFFAh gives the count
	load_words(CODE, { 0xc0a0, 0xfffa });
	set_reg(TMS9900_PC, CODE);
	execute(1);
	EXPECT_EQ(r(2), 3);
}

TEST_F(tms9995_test, FlagRegisterAndMidFlagOnTheCru)
{
	// LDCR R1,11 at F75h sets flag bits 5-15; STCR R2,16 at F70h reads all
	start95({ 0x020c, flag_r12(5), 0x32c1, 0x020c, flag_r12(0), 0x3402 });
	set_r(1, 0x07ff);
	for (int i = 0; i < 4; i++)
		execute(1);
	EXPECT_EQ(state()->flag, 0xffe0);
	EXPECT_EQ(r(2), 0xffe0);
	// MID on an undefined opcode, then TB at FEDh sees it and SBZ clears it
	start95({ 0x0c00 });
	poke_word(0x0008, 0xf020);
	poke_word(0x000a, 0xf0a0);
	load_words(0xf0a0, { 0x020c, 0x1fda, 0x1f00, 0x1e00, 0x1f00 });
	set_reg(TMS9900_STATUS, 0x000f);
	set_port_input({ 0x00, 0x00 });
	execute(1);
	EXPECT_EQ(state()->MID_flag, 1);
	EXPECT_EQ(pc(), 0xf0a0u);
	EXPECT_EQ(st() & 0x000f, 1);
	EXPECT_EQ(state()->disable_interrupt_recognition, 1);
	execute(1);
	execute(1);
	EXPECT_NE(st() & 0x2000, 0);   // TB: MID flag in byte 1FDh bit 5
	execute(1);
	EXPECT_EQ(state()->MID_flag, 0);
	execute(1);
	EXPECT_EQ(st() & 0x2000, 0);
}

TEST_F(tms9995_test, StrictDecodeRaisesMid)
{
	for (uint16_t op : { 0x0000, 0x007f, 0x00a0, 0x0100, 0x0210, 0x02e1, 0x0301, 0x0320, 0x0c00, 0x0780 })
	{
		start95({ op });
		poke_word(0x0008, 0xf020);
		poke_word(0x000a, 0xf0a0);
		execute(1);
		EXPECT_EQ(state()->MID_flag, 1) << std::hex << op;
		EXPECT_EQ(pc(), 0xf0a0u) << std::hex << op;
	}
	for (uint16_t op : { 0x0200, 0x02e0, 0x0340 })
	{
		start95({ op, 0xf000 });
		execute(1);
		EXPECT_EQ(state()->MID_flag, 0) << std::hex << op;
	}
}

TEST_F(tms9995_test, ExtraInstructions)
{
	struct row
	{
		const char *name;
		uint16_t    op;
		uint16_t    r0, r1, r2;
		uint16_t    st_before;
		uint16_t    r0_after, r1_after, st_after, st_mask;
		int         cycles;
	};
	const row rows[] = {
		// LST R2: all 16 bits, no interrupt re-evaluation
		{ "LST", 0x0082, 0, 0, 0x05f3, 0, 0, 0, 0x05f3, 0xffff, 1 },
		{ "DIVS -7 / 2", 0x0182, 0xffff, 0xfff9, 2, 0, 0xfffd, 0xffff, 0x8000, 0xe800, 132 },
		{ "DIVS 7 / -2", 0x0182, 0x0000, 0x0007, 0xfffe, 0x1000, 0xfffd, 0x0001, 0x9000, 0xf800, 132 },
		{ "DIVS overflow", 0x0182, 0x0001, 0x0000, 1, 0, 0x0001, 0x0000, 0x0800, 0x0800, 40 },
		{ "DIVS by zero", 0x0182, 0x1234, 0x5678, 0, 0, 0x1234, 0x5678, 0x0800, 0x0800, 40 },
		{ "DIVS 80000000h / -1", 0x0182, 0x8000, 0x0000, 0xffff, 0, 0x8000, 0x0000, 0x0800, 0x0800, 40 },
		{ "MPYS -2 * 3", 0x01c2, 0xfffe, 0, 3, 0, 0xffff, 0xfffa, 0x8000, 0xe000, 100 },
		{ "MPYS 0", 0x01c2, 0x1234, 0, 0, 0, 0, 0, 0x2000, 0xe000, 100 },
	};
	for (const row &c : rows)
	{
		start95({ c.op });
		set_r(0, c.r0);
		set_r(1, c.r1);
		set_r(2, c.r2);
		set_reg(TMS9900_STATUS, c.st_before);
		EXPECT_EQ(execute(1), c.cycles) << c.name;
		EXPECT_EQ(r(0), c.r0_after) << c.name;
		EXPECT_EQ(r(1), c.r1_after) << c.name;
		EXPECT_EQ(st() & c.st_mask, c.st_after) << c.name;
	}
	// LWP R3
	start95({ 0x0093 });
	set_r(3, 0xf041);
	execute(1);
	EXPECT_EQ(reg(TMS9900_WP), 0xf040u);
	// LST unmasking a pending interrupt lets it in only at the next re-evaluation
	start95({ 0x0082, 0x1000, 0x0300, 0x0002 });
	poke_word(0x0004, 0xf040);
	poke_word(0x0006, 0xf0a0);
	load_words(0xf0a0, { 0x1000 });
	set_r(2, 0x0002);
	set_line(TMS9995_INT1_LINE, ASSERT_LINE);
	execute(1);
	execute(1);
	EXPECT_EQ(pc(), CODE + 4);   // not taken after LST nor JMP
	execute(1);                  // LIMI 2 re-evaluates
	execute(1);
	EXPECT_EQ(reg(TMS9900_WP), 0xf040u);
}

TEST_F(tms9995_test, InterruptLevels)
{
	struct row
	{
		const char *name;
		int         line;
		uint16_t    vector;
		uint8_t     flag_cleared, latch_cleared;
		int         acks;   // the acknowledge callback's line, -1 none
	};
	const row rows[] = {
		{ "INT1 is level 1", TMS9995_INT1_LINE, 0x0004, 0x04, 0x02, 0 },
		{ "INT4 is level 4", TMS9995_INT4_LINE, 0x0010, 0x10, 0x10, 1 },
		{ "latched INT4", TMS9995_INT4_LATCHED_LINE, 0x0010, 0x10, 0x10, 1 },
	};
	for (const row &c : rows)
	{
		start95({ 0x1000 });
		poke_word(c.vector, 0xf040);
		poke_word(uint16_t(c.vector + 2), 0xf0a0);
		load_words(0xf0a0, { 0x1000 });
		set_reg(TMS9900_STATUS, 0x003f);
		set_line(c.line, ASSERT_LINE);
		EXPECT_NE(state()->flag & c.flag_cleared, 0) << c.name;
		clear_recorder();
		execute(1);
		EXPECT_EQ(reg(TMS9900_WP), 0xf040u) << c.name;
		EXPECT_EQ(st() & 0x003f, 0) << c.name;   // mask 0, overflow enable clear
		EXPECT_EQ(state()->flag & c.flag_cleared, 0) << c.name;
		EXPECT_EQ(state()->int_latch & c.latch_cleared, 0) << c.name;
		ASSERT_EQ(acks().size(), 1u) << c.name;
		EXPECT_EQ(acks()[0].line, c.acks) << c.name;
	}
	// INT1 held: its pin still requests level 1 after the service
	start95({ 0x0300, 0x000f });
	set_line(TMS9995_INT1_LINE, ASSERT_LINE);
	state()->int_latch = 0;
	execute(1);
	EXPECT_EQ(state()->irq_level, 1);
	EXPECT_EQ(state()->interrupt_pending, 1);
}

// The acknowledges the idle callback had seen when IDLE was left.
const cpu_test *idle_watcher;
std::vector<size_t> acks_at_idle_end;
void idle_seen(running_device *, int state)
{
	if (state == 0)
		acks_at_idle_end.push_back(idle_watcher->acks().size());
}

TEST_F(tms9995_test, IdleIsLeftBeforeTheAcknowledge)
{
	for (int line : { TMS9995_INT1_LINE, TMS9995_INT4_LINE })
	{
		start95({ 0x0340 });   // IDLE
		state()->idle_callback = idle_seen;
		idle_watcher = this;
		acks_at_idle_end.clear();
		poke_word(0x0004, 0xf040);
		poke_word(0x0006, 0xf0a0);
		poke_word(0x0010, 0xf040);
		poke_word(0x0012, 0xf0a0);
		load_words(0xf0a0, { 0x1000 });
		set_reg(TMS9900_STATUS, 0x000f);
		execute(100);
		ASSERT_EQ(state()->IDLE, 1);
		set_line(line, ASSERT_LINE);
		execute(1);
		EXPECT_EQ(state()->IDLE, 0) << line;
		ASSERT_EQ(acks().size(), 1u) << line;
		ASSERT_EQ(acks_at_idle_end.size(), 1u) << line;
		EXPECT_EQ(acks_at_idle_end[0], 0u) << "the acknowledge came first, line " << line;
	}
}

TEST_F(tms9995_test, OverflowInterruptIsTakenAtOnce)
{
	// A R1,R2 overflows with the overflow interrupt enabled and mask 2: the
	// next instruction is the level-2 routine's
	start95({ 0xa081, 0x1000 });
	poke_word(0x0008, 0xf040);
	poke_word(0x000a, 0xf0a0);
	load_words(0xf0a0, { 0x1000 });
	set_r(1, 0x7fff);
	set_r(2, 0x0001);
	set_reg(TMS9900_STATUS, 0x0022);
	execute(1);
	EXPECT_EQ(state()->irq_level, 2);
	EXPECT_EQ(state()->interrupt_pending, 1);
	execute(1);
	EXPECT_EQ(reg(TMS9900_WP), 0xf040u);
	EXPECT_EQ(pc(), 0xf0a2u);
	// with mask 1 it waits
	start95({ 0xa081, 0x1000 });
	set_r(1, 0x7fff);
	set_r(2, 0x0001);
	set_reg(TMS9900_STATUS, 0x0021);
	execute(1);
	EXPECT_EQ(state()->interrupt_pending, 0);
}

} // namespace
