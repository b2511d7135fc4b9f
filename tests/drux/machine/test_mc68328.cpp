// The MC68328 on a 68000 machine of the test's own: 1 MB of RAM at 0 holding
// our program, the register window at 0xFFF000. Registers are reached over
// the 68000's bus; interrupts are taken by the program's handlers.
#include "systest.h"

#include "drux/machine/mc68328.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The device calls plain functions that know nothing of the running test, so what they receive is
// kept in this one file-level object. SetUp replaces it with a fresh one before each test.
struct recorded_calls
{
	std::vector<uint8_t> port_a;
	// Each output is kept with the machine time of its call, so a test can compare the moment of a
	// transition exactly.
	std::vector<std::pair<attotime, uint8_t>> pwm;
	int exchanges = 0;
	uint16_t spim_out = 0;
} calls;

void port_a_w(running_device *, uint32_t, uint8_t data) { calls.port_a.push_back(data); }
void pwm_w(running_device *device, uint32_t, uint8_t data)
{
	calls.pwm.push_back({ timer_current_time(device->machine), data });
}
void spim_w(running_device *, offs_t, uint16_t data, uint16_t) { calls.spim_out = data; }
// Answers with the complement of the last word sent, so 0x1234 comes back as 0xedcb. A read that
// returned a stored register instead would show as a different value.
uint16_t spim_r(running_device *, offs_t, uint16_t) { return uint16_t(calls.spim_out ^ 0xffff); }
void exchange(running_device *) { calls.exchanges++; }

const mc68328_config test_config = {
	"maincpu",
	{ port_a_w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	pwm_w, spim_w, spim_r, exchange,
};

// clang-format off
ADDRESS_MAP_START(dragonball_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0xfff000, 0xffffff) AM_DEVREADWRITE("dragonball", mc68328_r, mc68328_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(dragonball_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 16580608)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dragonball_map)
	MCONFIG_MC68328_ADD("dragonball", test_config)
MCONFIG_END
constexpr game_driver dragonball_driver = make_test_driver("dbtest", dragonball_config);

// The assembly below repeats these three addresses as literals (0x1ff0, 0x2000, 0x1ffc), so a
// change here must be made there too.
constexpr uint32_t kOpen = 0x1ff0;      // byte: non-zero lets the program take interrupts
constexpr uint32_t kLevels = 0x2000;    // the levels taken, in order, a byte each
constexpr uint32_t kLevelEnd = 0x1ffc;  // long: where the next level goes

// Handlers at IVR 0x40 (vectors 0x41-0x47) note their level and mask
// their own group's sources: timer 1 for 6, the pen for 5, timer 2 for 4.
const char *const program = R"(
	.org 0
	.long 0x00080000
	.long start
	.org 0x104
	.long level1, level2, level3, level4, level5, level6, level7
	.org 0x400
note:
	move.l %a0,-(%sp)
	move.l 0x1ffc,%a0
	move.b %d0,(%a0)+
	move.l %a0,0x1ffc
	move.l (%sp)+,%a0
	rts
level1: moveq #1,%d0
	bra.s other
level2: moveq #2,%d0
	bra.s other
level3: moveq #3,%d0
	bra.s other
level7: moveq #7,%d0
other:
	bsr.s note
	rte
level4: moveq #4,%d0
	bsr.s note
	ori.w #0x0002,0xfff306
	rte
level5: moveq #5,%d0
	bsr.s note
	ori.w #0x0010,0xfff304
	rte
level6: moveq #6,%d0
	bsr.s note
	ori.w #0x0040,0xfff304
	rte
start:
	move.w #0x2700,%sr
	move.l #0x2000,0x1ffc
wait:
	tst.b 0x1ff0
	beq.s wait
	move.w #0x2000,%sr
idle:
	bra.s idle
)";

class Mc68328Test : public ::testing::Test
{
protected:
	// A fatal assertion in here keeps the test body from running, so the bodies may use db and
	// regs without checking them.
	void SetUp() override
	{
		// The machine is a member and is built before SetUp runs, so this also drops whatever its
		// construction made the callbacks record.
		calls = recorded_calls();
		const std::vector<uint8_t> code = sys_assemble(ASM_M68000, program, 0);
		ASSERT_FALSE(code.empty());
		for (size_t i = 0; i < code.size(); i++)
			memory_write_byte_16be(bus(), offs_t(i), code[i]);
		// The 68000 loads its stack pointer from address 0 and its program counter from address 4
		// at reset, so the reset has to come after the program is in RAM.
		device_call_reset(m.cpu());
		db = machine_find_device(m, "dragonball");
		ASSERT_NE(db, nullptr);
		// A view of the device's state that bypasses the bus. Tests use it where a register read
		// would have a side effect, as with TSTAT.
		regs = mc68328_get_regs(db);
		m.clear_log();
	}

	address_space *bus() const { return m.program(); }
	uint16_t r16(uint32_t a) { return memory_read_word_16be(bus(), a); }
	void w16(uint32_t a, uint16_t d) { memory_write_word_16be(bus(), a, d); }
	uint8_t r8(uint32_t a) { return memory_read_byte_16be(bus(), a); }
	void w8(uint32_t a, uint8_t d) { memory_write_byte_16be(bus(), a, d); }
	void w32(uint32_t a, uint32_t d) { memory_write_dword_16be(bus(), a, d); }
	uint32_t r32(uint32_t a) { return memory_read_dword_16be(bus(), a); }
	// Turns the bytes between kLevels and the pointer stored at kLevelEnd into digits: bytes 6 and
	// 4 give "64". The string is empty while the pointer is still 0x2000, the value the program
	// stores when it starts.
	std::string levels_taken()
	{
		std::string out;
		for (uint32_t a = kLevels; a < memory_read_dword_16be(bus(), kLevelEnd); a++)
			out += char('0' + r8(a));
		return out;
	}
	// Must come before the interrupt is raised, because the vector is fixed by the raise. With IVR
	// 0x40, level 6 uses vector 0x46, read from 0x46 * 4 = 0x118, the sixth long of the program's
	// table at 0x104. The second write ends the program's wait loop, after which it lowers its
	// interrupt mask from 7 to 0.
	void open_interrupts()
	{
		w8(0xfff300, 0x40);   // IVR
		w8(kOpen, 1);
	}

	sys_machine m{ &dragonball_driver, sys_setup() };
	running_device *db = nullptr;
	const mc68328_regs *regs = nullptr;
};

// The period is cut to whole attoseconds before it is multiplied, so n ticks may fall short of the
// exact time by up to n attoseconds. For 16580608 Hz it is 60311419219, the tick the timer tests
// write out.
attotime ticks(uint32_t rate, uint32_t n) { return attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / rate), n); }
constexpr attotime one_as = { 0, 1 };

/* ----- register file ----- */

TEST_F(Mc68328Test, PortAWordWriteReachesTheDataByteAndItsOutput)
{
	// The word covers the direction byte (even address) and the data byte (odd address), but the
	// high byte 0x12 is dropped: only 0x34 is stored and sent to the output.
	w16(0xfff400, 0x1234);
	EXPECT_EQ(regs->data[0], 0x34);
	EXPECT_EQ(regs->dir[0], 0x00);
	EXPECT_EQ(calls.port_a, std::vector<uint8_t>{ 0x34 });
	EXPECT_EQ(r16(0xfff400), 0x0034);
	w8(0xfff400, 0x5a);   // the even byte alone: PADIR
	EXPECT_EQ(regs->dir[0], 0x5a);
	EXPECT_EQ(r8(0xfff400), 0x5a);
	EXPECT_EQ(calls.port_a.size(), 1u);
}

TEST_F(Mc68328Test, RegisterReadsAfterWrites)
{
	// The width picks the accessor for both the write and the read. Rows share one machine and run
	// in order, so an "after reset" row must come before any row that changes the same register.
	struct row { const char *what; uint32_t address; int width; uint32_t write; bool do_write; uint32_t expect; };
	const row rows[] = {
		{ "SCR ignores writes", 0xfff000, 8, 0xff, true, 0x0c },
		{ "reserved byte 001", 0xfff001, 8, 0x55, true, 0x00 },
		{ "CSA0 bits 15-0 after reset", 0xfff110, 16, 0, false, 0x0006 },
		{ "CSA0 bits 31-16 after reset", 0xfff112, 16, 0, false, 0x0001 },
		{ "HMSR upper word masked", 0xfffb00, 16, 0xffff, true, 0x1f3f },
		{ "HMSR lower word masked", 0xfffb02, 16, 0xffff, true, 0x003f },
		{ "RTCCTL", 0xfffb0c, 16, 0xffff, true, 0x00a0 },
		{ "RTCIENR", 0xfffb10, 16, 0xffff, true, 0x001f },
		{ "STPWTCH", 0xfffb12, 16, 0xffff, true, 0x003f },
		{ "UTX after reset", 0xfff906, 16, 0, false, 0xe000 },
		{ "UTX ignores writes", 0xfff906, 16, 0x1234, true, 0xe000 },
		{ "TCN1 ignores writes", 0xfff608, 16, 0x1234, true, 0x0000 },
		{ "PWMCNT written is zeroed", 0xfff506, 16, 0x1234, true, 0x0000 },
		{ "IMR after reset", 0xfff304, 32, 0, false, 0x00ffffff },
		{ "IPR ignores writes", 0xfff310, 32, 0xffffffff, true, 0 },
		{ "LCKCON after reset", 0xfffa27, 8, 0, false, 0x40 },
		{ "LOTCR ignores writes", 0xfffa2b, 8, 0, true, 0x3f },
		{ "PEPUEN ORs into PEDATA", 0xfff421, 8, 0, false, 0x00 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		if (r.do_write)
			r.width == 8 ? w8(r.address, uint8_t(r.write)) : r.width == 16 ? w16(r.address, uint16_t(r.write))
			                                                              : w32(r.address, r.write);
		const uint32_t got = r.width == 8 ? r8(r.address) : r.width == 16 ? r16(r.address) : r32(r.address);
		EXPECT_EQ(got, r.expect);
	}
	// The last row read PEDATA as 0 and nothing has written it since, so the 0x21 read there comes
	// from PEPUEN alone.
	w8(0xfff422, 0x21);
	EXPECT_EQ(r8(0xfff421), 0x21) << "PEPUEN ORed into PEDATA";
	EXPECT_EQ(m.log(), "") << "no register above logs";
}

TEST_F(Mc68328Test, ChipSelectHalvesMergeUnderTheMask)
{
	// The register is 0x00010006 after reset, with its low half at the lower address. This byte
	// replaces bits 7-0 (0x0006 becomes 0x00ff) and the next one bits 31-24 (0x0001 becomes
	// 0xab01), which gives 0xab0100ff.
	w8(0xfff111, 0xff);   // mask 0x00FF at offset 0x110
	EXPECT_EQ(r16(0xfff110), 0x00ff);
	EXPECT_EQ(r16(0xfff112), 0x0001);
	w8(0xfff112, 0xab);   // mask 0xFF00 of bits 31-16
	EXPECT_EQ(regs->cs[0], 0xab0100ffu);
}

TEST_F(Mc68328Test, PllfsrBit15FlipsAfterEachRead)
{
	// The bit changes after the value is returned, so the first read still shows the reset value.
	// An extra read added anywhere here would swap the later expectations.
	EXPECT_EQ(r16(0xfff202), 0x0123);
	EXPECT_EQ(r16(0xfff202), 0x8123);
	EXPECT_EQ(r16(0xfff202), 0x0123);
}

TEST_F(Mc68328Test, UnknownOffsetReadsZeroAndLogsTheFullAddress)
{
	EXPECT_EQ(r16(0xfff002), 0);
	w16(0xfff002, 0x1234);
	const std::string log = m.log();
	EXPECT_NE(log.find("mc68328_r (ffff): Unknown address (0xfff002)\n"), std::string::npos) << log;
	EXPECT_NE(log.find("mc68328_w: Unknown address (0xfff002) = 1234 (ffff)\n"), std::string::npos) << log;
}

/* ----- interrupt controller ----- */

TEST_F(Mc68328Test, AMaskedSourceIsOnlyPendingAndUnmaskingDoesNotRaiseIt)
{
	open_interrupts();
	w16(0xfff604, 100);       // TCMP1
	w16(0xfff600, 0x0013);    // enable, system clock, interrupt
	// Every source is masked after reset. One tick past the compare at 100, the source is pending
	// but was not put in service.
	m.run_for(ticks(16580608, 101));
	EXPECT_EQ(r32(0xfff310) & 0x400000u, 0x400000u) << "IPR bit 22";
	EXPECT_EQ(r32(0xfff30c), 0u) << "ISR";
	// 0x00bfffff is the reset mask 0x00ffffff without bit 22. The 50 ticks that follow end near
	// tick 151, before the next compare at 200, so a level seen there could only come from the
	// unmasking.
	w32(0xfff304, 0x00bfffff);   // unmask timer 1
	m.run_for(ticks(16580608, 50));
	EXPECT_EQ(r32(0xfff30c), 0u);
	EXPECT_EQ(levels_taken(), "");
	// Several compares fall in this run, but the level 6 handler ORs 0x0040 into the mask's upper
	// word, which is bit 22 again. Later compares are therefore only pending, and one "6" is
	// recorded.
	m.run_for(ticks(16580608, 1000));
	EXPECT_EQ(levels_taken(), "6") << "the next compare is taken, then masked by the handler";
}

TEST_F(Mc68328Test, TheLineAssertedIsTheHighestGroupAtTheNewestRaise)
{
	struct row { uint32_t first, second; const char *taken; };
	// timer 1 (level 6) then timer 2 (level 4): the second raise asserts
	// level 6 again, so level 4 is never asserted; the other way round both are
	const row rows[] = { { 1u << 22, 1u << 1, "6" }, { 1u << 1, 1u << 22, "64" } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.taken);
		// The device reset drops the previous row's sources and mask; the CPU reset restarts the
		// program, which sets the level pointer back to 0x2000. The 200 ticks give it time to do
		// so and reach its wait loop.
		device_call_reset(db);
		device_call_reset(m.cpu());
		m.run_for(ticks(16580608, 200));
		// Clears bits 22 and 1 of the mask, the two timers.
		w32(0xfff304, 0x00bffffd);
		open_interrupts();   // IVR first: the vector goes with the raise
		mc68328_irq_update(db, r.first, 1);
		mc68328_irq_update(db, r.second, 1);
		// No machine time passes between the two raises, so the CPU sees both at once. With levels
		// 4 and 6 asserted it takes 6 first, and 4 after that handler returns: "64".
		m.run_for(ticks(16580608, 2000));
		EXPECT_EQ(levels_taken(), r.taken);
		// RAM outlives both resets, so the gate is closed here; otherwise the next row's program
		// would not stop in its wait loop.
		w8(kOpen, 0);
	}
}

TEST_F(Mc68328Test, PortDEdgeLatchRaisesItsPinUntilPddataClearsIt)
{
	w8(0xfff41f, 0x08);   // PDIRQEDGE
	w8(0xfff41d, 0x08);   // PDIRQEN
	// Pin 3 is bit 3 of the port and bit 11 of the interrupt registers: 0x08 << 8 is 0x0800.
	mc68328_port_d_input_w(db, 0x08, 3);
	EXPECT_EQ(regs->ipr & 0xff00u, 0x0800u);
	EXPECT_EQ(regs->data[3], 0x08);
	mc68328_port_d_input_w(db, 0x00, 3);   // the pin falls: the latch holds
	EXPECT_EQ(r16(0xfff30e) & 0xff00u, 0u) << "masked: nothing in service";
	w32(0xfff304, 0x00ff00ff);
	// The mask now has bits 15-8 open. The pin was lowered above, so this is a new rising edge,
	// and this time the source goes into service.
	mc68328_port_d_input_w(db, 0x08, 3);
	EXPECT_EQ(regs->isr & 0xff00u, 0x0800u);
	// Writing a one clears that pin's latch and takes its source out of service. The pin itself is
	// still high, so the data byte keeps 0x08.
	w8(0xfff419, 0x08);
	EXPECT_EQ(regs->pddataedge, 0);
	EXPECT_EQ(regs->isr & 0xff00u, 0u);
	EXPECT_EQ(regs->data[3], 0x08) << "PDDATA follows the pins only";
}

TEST_F(Mc68328Test, PenInterruptClearsItsPendingBitOnRelease)
{
	open_interrupts();
	w32(0xfff304, 0x00efffff);
	mc68328_pen_irq_w(db, 1);
	m.run_for(ticks(16580608, 1000));
	EXPECT_EQ(levels_taken(), "5");
	// The handler only masked the source by setting bit 20 of the mask. The pending bit stays
	// until the pen is lifted.
	EXPECT_EQ(regs->ipr & 0x100000u, 0x100000u);
	mc68328_pen_irq_w(db, 0);
	EXPECT_EQ(regs->ipr & 0x100000u, 0u);
}

/* ----- timers ----- */

TEST_F(Mc68328Test, Timer1ComparesEvery16580SystemTicks)
{
	const attotime tick = attotime_make(0, 60311419219LL);
	w16(0xfff602, 0);
	w16(0xfff604, 16580);
	w16(0xfff600, 0x0013);
	EXPECT_EQ(r16(0xfff608), 0);
	// Stops one attosecond before the compare; the next run of two ends one attosecond after it.
	m.run_for(attotime_subtract(attotime_multiply(tick, 16580), one_as));
	EXPECT_EQ(r16(0xfff60a), 0) << "TSTAT1 before the compare";
	m.run_for(attotime_make(0, 2));
	EXPECT_EQ(r16(0xfff60a), 1);
	EXPECT_EQ(r16(0xfff608), 0) << "restart mode zeroes TCN1";
	EXPECT_EQ(regs->ipr & 0x400000u, 0x400000u);
	w16(0xfff60a, 0);   // clears what the read saw
	EXPECT_EQ(r16(0xfff60a), 0);
	EXPECT_EQ(regs->ipr & 0x400000u, 0x400000u) << "the pending bit stays";
	// Starting one attosecond past the first compare, this ends two before the second, and the run
	// of four ends two after it.
	m.run_for(attotime_subtract(attotime_multiply(tick, 16580), attotime_make(0, 3)));
	EXPECT_EQ(r16(0xfff60a), 0);
	m.run_for(attotime_make(0, 4));
	EXPECT_EQ(r16(0xfff60a), 1) << "the second compare";
}

TEST_F(Mc68328Test, FreeRunningTimerWaitsAFullTurnAndKeepsTcn)
{
	const attotime tick = attotime_make(0, 60311419219LL);
	w16(0xfff604, 16580);
	// Bit 8 added to 0x0013 selects free running: the count goes on from 16580 instead of
	// restarting, so it must wrap through all 65,536 values before it matches again.
	w16(0xfff600, 0x0113);
	m.run_for(attotime_add(attotime_multiply(tick, 16580), one_as));
	ASSERT_EQ(r16(0xfff60a), 1);
	EXPECT_EQ(r16(0xfff608), 16580);
	w16(0xfff60a, 0);
	m.run_for(attotime_subtract(attotime_multiply(tick, 65536), attotime_make(0, 2)));
	EXPECT_EQ(r16(0xfff60a), 0);
	m.run_for(attotime_make(0, 2));
	EXPECT_EQ(r16(0xfff60a), 1);
}

TEST_F(Mc68328Test, TimersWithoutARateOrEnableNeverExpire)
{
	// Bits 3-1 of tctl select the clock: 0x0017 holds 3, 0x0019 holds 4 and 0x0013 holds 1, the
	// system clock. A tprer of 0xffff divides by 65,536, leaving half a count a second in the
	// second row.
	struct row { const char *what; uint16_t tprer, tctl; } rows[] = {
		{ "clock source 3", 0, 0x0017 },
		{ "32,768 Hz over 65,536", 0xffff, 0x0019 },
		{ "enable cleared", 0, 0x0012 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		w16(0xfff600, 0);
		w16(0xfff602, r.tprer);
		w16(0xfff604, 10);
		// Leaves a compare due well within the three seconds below, so TSTAT would read 1 if the
		// second control write did not call it off.
		w16(0xfff600, 0x0013);   // running first
		w16(0xfff600, r.tctl);
		m.run_for(attotime_make(3, 0));
		EXPECT_EQ(r16(0xfff60a), 0);
	}
}

TEST_F(Mc68328Test, TstatWriteClearsOnlyTheBitsARead)
{
	w16(0xfff604, 10);
	w16(0xfff600, 0x0013);
	m.run_for(ticks(16580608, 11));
	w16(0xfff600, 0);
	m.run_for(ticks(16580608, 11));   // one more expiry, then the timer stops
	w16(0xfff60a, 0);
	// Looked at through regs because a bus read would mark the bit as seen, and the next zero
	// written would then clear it.
	EXPECT_EQ(regs->tstat[0], 1) << "no read yet: nothing cleared";
	EXPECT_EQ(r16(0xfff60a), 1);
	w16(0xfff60a, 0);
	EXPECT_EQ(regs->tstat[0], 0);
}

// A state loaded between a TSTAT read and its clearing write clears the
// bits of the state's own read.
TEST_F(Mc68328Test, TheTstatReadLatchIsSaved)
{
	w16(0xfff604, 10);
	w16(0xfff600, 0x0013);
	m.run_for(ticks(16580608, 11));
	w16(0xfff600, 0);
	m.run_for(ticks(16580608, 11));
	ASSERT_EQ(regs->tstat[0], 1);
	ASSERT_TRUE(save_state(m, "tclear.sta"));   // no read yet
	EXPECT_EQ(r16(0xfff60a), 1);
	// The read just above armed the clearing in the running machine. Loading must undo that; a
	// latch left out of the state would let the next write clear the bit.
	ASSERT_TRUE(load_state(m, "tclear.sta"));
	w16(0xfff60a, 0);
	EXPECT_EQ(regs->tstat[0], 1) << "the state held no read";
}

/* ----- PWM ----- */

TEST_F(Mc68328Test, PwmAlternatesWidthAndRestOfThePeriod)
{
	w16(0xfff502, 100);
	w16(0xfff504, 25);
	const attotime start = m.now();
	w16(0xfff500, 0x4010);
	EXPECT_EQ(regs->ipr & 0x80u, 0x80u) << "raised at once";
	EXPECT_EQ(regs->pwmc & 0x80u, 0x80u);
	// The PWM counts at 16580608 / 4 = 4145152 Hz. The output goes to 0 after the width of 25 and
	// to 1 at the end of the period of 100, so 201 counts cover the transitions at 25, 100, 125
	// and 200 but not the one at 225.
	m.run_for(ticks(4145152, 201));
	ASSERT_EQ(calls.pwm.size(), 4u);
	const uint32_t at[4] = { 25, 100, 125, 200 };
	for (int i = 0; i < 4; i++)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(calls.pwm[size_t(i)].second, i & 1);
		EXPECT_EQ(attotime_compare(calls.pwm[size_t(i)].first, attotime_add(start, ticks(4145152, at[i]))), 0);
	}
	w16(0xfff504, 100);   // PWMW = PWMP: the next transition (at 225) stops it
	m.run_for(ticks(4145152, 1000));
	EXPECT_EQ(calls.pwm.size(), 4u);
}

/* ----- real-time clock ----- */

TEST_F(Mc68328Test, ClockTicks)
{
	// Times hold hours in bits 31-24, minutes from bit 16 and seconds in the low bits: 0x173b003b
	// is 23:59:59, and one tick makes it 0. A stopwatch at 0 goes to 0x3f on the minute and
	// reports; at 0x3f it is idle and stays there. The source field tells whether the clock's
	// interrupt is in service afterwards.
	struct row
	{
		const char *what;
		uint32_t hmsr, alarm;
		uint16_t stpwtch, ienr, ctl;
		uint32_t want_hmsr;
		uint16_t want_stpwtch, want_isr;
		bool source;
	};
	const row rows[] = {
		{ "midnight", 0x173b003b, 0, 0x3f, 0x08, 0x80, 0x00000000, 0x3f, 0x08, true },
		{ "stopwatch runs out", 0x0000003b, 0, 0x00, 0x01, 0x80, 0x00010000, 0x3f, 0x01, true },
		{ "idle stopwatch", 0x0000003b, 0, 0x3f, 0x01, 0x80, 0x00010000, 0x3f, 0x00, false },
		{ "alarm", 0x01020003, 0x01020004, 0x3f, 0x04, 0x80, 0x01020004, 0x3f, 0x04, true },
		{ "no enabled event", 0x01020003, 0, 0x3f, 0x00, 0x80, 0x01020004, 0x3f, 0x00, false },
		{ "clock off", 0x01020003, 0, 0x3f, 0x1f, 0x00, 0x01020003, 0x3f, 0x00, false },
	};
	// One millisecond past a boundary, each one-second run below holds exactly one tick, well away
	// from its ends.
	m.run_for(ticks(1000, 1));   // off the seconds' boundaries
	w32(0xfff304, 0x00ffffef);   // the clock's source unmasked, to see it in service
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		w16(0xfffb0c, 0);
		// Writing ones clears the event bits left by the previous row, since want_isr is compared
		// with the whole register.
		w16(0xfffb0e, 0xffff);
		w32(0xfffb00, r.hmsr);
		w32(0xfffb04, r.alarm);
		w16(0xfffb12, r.stpwtch);
		w16(0xfffb10, r.ienr);
		w16(0xfffb0c, r.ctl);
		// Puts the source in service by hand, so a tick without an enabled event has something to
		// drop, and a stopped clock can be seen to leave it set.
		mc68328_irq_update(db, 1u << 4, 1);   // left in service by the last second
		m.run_seconds(1);
		EXPECT_EQ(r32(0xfffb00), r.want_hmsr);
		EXPECT_EQ(r16(0xfffb12), r.want_stpwtch);
		EXPECT_EQ(r16(0xfffb0e), r.want_isr);
		if (r.ctl != 0)
			EXPECT_EQ((regs->isr >> 4) & 1, r.source ? 1u : 0u);
		else
			EXPECT_EQ((regs->isr >> 4) & 1, 1u) << "the tick leaves the source alone";
	}
}

/* ----- SPI master ----- */

TEST_F(Mc68328Test, SpiExchangeRunsTheTriggerAndRaisesItsSource)
{
	w16(0xfff800, 0x1234);
	EXPECT_EQ(calls.spim_out, 0x1234);
	EXPECT_EQ(regs->spimdata, 0) << "the output callback takes the data";
	EXPECT_EQ(r16(0xfff800), 0xedcb) << "the input callback gives it";
	// Bit 8 starts the exchange and reads back as zero, while bit 7 is set on completion: 0x0340
	// becomes 0x02c0.
	w16(0xfff802, 0x0340);
	EXPECT_EQ(calls.exchanges, 1);
	EXPECT_EQ(r16(0xfff802), 0x02c0);
	EXPECT_EQ(regs->ipr & 1u, 1u);
	w16(0xfff802, 0x0200);   // interrupt disabled: the source is cleared
	EXPECT_EQ(calls.exchanges, 1);
	EXPECT_EQ(regs->isr & 1u, 0u);
}

} // anonymous namespace
