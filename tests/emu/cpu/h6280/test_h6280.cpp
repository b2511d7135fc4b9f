// The HuC6280 on the CPU fixture: 2 MB of RAM, the mapping registers set
// to logical = physical over the first 64 KB (so the zero page is 2000h and
// the stack 2100h), code at 4000h in high speed unless a case says
// otherwise. Reset, timer and interrupt controller, the HuC6280's own
// instructions, the T forms and the video-window penalty, programs
// assembled with ca65 --cpu huc6280, the save-state items and the runner.
#include "cputest.h"
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/h6280/h6280.h"
#include "emu/state.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the HuC6280 core through a shared CPU fixture and compares registers, memory, bus
// accesses, log lines and clock counts with fixed values. h6280_core describes the chip to the
// fixture, and h6280_registers adds names for flag bits and internal state. Most tests call start,
// which boots and prepares a machine, and then step it; others hand tables to run_cases or
// assembler source to run_program. Loops that start a machine on each pass shut it down before the
// next. The closing tests launch the runner on an assembled image and compare PC movement with
// disassembled lengths.
constexpr uint32_t CODE = 0x4000;

// The member pointer is a template argument, so the two lambdas capture nothing. Writes narrow to
// T: uint32_t(-5000) stored in an int32_t field becomes -5000 again. Reads widen a negative value
// to 64 bits, so a test has to cast it back before using it as signed.
template<class T, T h6280_state::*Field>
cpu_test_register field(const char *name)
{
	return { name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return uint64_t(t.context<h6280_state>()->*Field); },
		     [](cpu_test &t, uint64_t v) { t.context<h6280_state>()->*Field = T(v); } };
}

// The first eight entries name single bits of P by position and width, so they need no functions
// of their own. The rest reach into the core's state directly.
std::vector<cpu_test_register> h6280_registers()
{
	return {
		{ "C", "P", 0, 1, nullptr, nullptr }, { "Z", "P", 1, 1, nullptr, nullptr },
		{ "I", "P", 2, 1, nullptr, nullptr }, { "D", "P", 3, 1, nullptr, nullptr },
		{ "B", "P", 4, 1, nullptr, nullptr }, { "T", "P", 5, 1, nullptr, nullptr },
		{ "V", "P", 6, 1, nullptr, nullptr }, { "N", "P", 7, 1, nullptr, nullptr },
		field<uint8_t, &h6280_state::clocks_per_cycle>("CPC"),
		field<uint8_t, &h6280_state::irq_pending>("PENDING"),
		field<int32_t, &h6280_state::timer_value>("TV"),
		field<int32_t, &h6280_state::timer_load>("TL"),
		field<uint8_t, &h6280_state::io_buffer>("IOB"),
	};
}

const cpu_test_core h6280_core = { h6280_get_info, 7159090, 21, 8, 2, nullptr, CODE,
	                               { { "M1", 0 }, { "M2", 1 }, { "M3", 2 }, { "M4", 3 }, { "M5", 4 }, { "M6", 5 },
	                                 { "M7", 6 }, { "M8", 7 }, { "P", 0x00 }, { "S", 0xff }, { "CPC", 1 } },
	                               ASM_HUC6280, nullptr, h6280_registers() };

// Expected accesses put -1 in the cycle field, as the lists built from these helpers name no
// cycle.
bus_access R(uint32_t address, uint32_t value) { return { false, address, value, -1 }; }
bus_access W(uint32_t address, uint32_t value) { return { true, address, value, -1 }; }

class h6280_cases : public cpu_test
{
protected:
	h6280_cases() : cpu_test(h6280_core) {}

	// A booted machine with the case registers, code at CODE.
	void start(const std::vector<uint8_t> &code, const std::vector<std::pair<const char *, uint64_t>> &regs = {})
	{
		boot();
		// The order matters: defaults come first, then the code and PC, and the case's own
		// registers last, so that a case can override any default, PC included.
		for (const auto &r : core().case_registers)
			set_reg(r.first, r.second);
		load(CODE, code);
		set_reg("PC", CODE);
		for (const auto &r : regs)
			set_reg(r.first, r.second);
	}

	address_space *space() { return program; }

	// Looks up the core's reset function through its information interface and calls it on the
	// running machine, so a test can dirty registers first and see which ones reset restores.
	void call_reset()
	{
		cpuinfo info;
		info.f = nullptr;
		h6280_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	}

	std::string run_program(const std::string &source) { return run_to_pass_or_fail(source, 2000000, 200); }
};

/* ----- reset, information, save state ----- */

TEST_F(h6280_cases, ResetTakesItsVectorThroughMmr7InLowSpeed)
{
	boot();
	poke(0x1ffe, 0x34);
	poke(0x1fff, 0x12);
	// The junk in M8 and A proves that reset clears them. The vector is read after M8 becomes 0,
	// so logical FFFEh falls on physical 1FFEh; with 55h still in place it would come from another
	// segment.
	set_reg("M8", 0x55);
	set_reg("A", 0x77);
	call_reset();
	EXPECT_EQ(reg("PC"), 0x1234u) << "all mapping registers are 0: physical 1FFE";
	EXPECT_EQ(reg("P"), 0x14u);
	EXPECT_EQ(reg("S"), 0xffu);
	EXPECT_EQ(reg("M8"), 0u);
	EXPECT_EQ(reg("A"), 0u);
	EXPECT_EQ(reg("CPC"), 4u);
	// 20000h is 128 x 1024 clocks, the longest period a 7-bit timer count can ask for.
	EXPECT_EQ(reg("TL"), 0x20000u);
	poke(0x1234, 0xea);
	EXPECT_EQ(step(), 8) << "a NOP in low speed: 2 cycles of 4 clocks";
}

TEST_F(h6280_cases, AnswersAndRegisterTexts)
{
	boot();
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "HuC6280");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "Hudsonsoft 6280");
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH), 21);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH_2), 2);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_LOGADDR_WIDTH), 16);
	// The longest instruction is a block transfer with length 0: 17 + 6 x 65536 = 393233. Its
	// opcode and three 16-bit operands make up the 7 bytes below.
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 393233);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_INSTRUCTION_BYTES), 7);
	set_reg("P", 0xa5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "N.R..I.C") << "T shows as R";
	set_reg("M8", 0xf8);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + H6280_M8), "M8:F8");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + H6280_IRQ_MASK), "IM:00");
	// register 7 keeps all 8 bits; the interrupt register's offset 2 only bits 0-2
	set_reg(H6280_IRQ_MASK, 0xff);
	EXPECT_EQ(reg(H6280_IRQ_MASK), 0xffu);
	h6280_irq_status_w(space(), 2, 0xff);
	EXPECT_EQ(reg(H6280_IRQ_MASK), 0x07u);
	offs_t address = 0x2345;
	set_reg("M2", 0x9a);
	// The information call returns an untyped function, so the cast has to match the core's
	// translate signature exactly. The address is rewritten in place: 2345h lies in the second
	// bank, M2 = 9Ah supplies the base 134000h, and the offset 0345h makes 134345h.
	const auto translate = reinterpret_cast<int (*)(running_device *, int, int, offs_t *)>(
		device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_TRANSLATE));
	ASSERT_NE(translate, nullptr);
	EXPECT_TRUE(translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &address));
	EXPECT_EQ(address, (0x9au << 13) | 0x0345u);
}

// The previous PC is the core's own: a write leaves it. A write to a line
// register drives that line with the value's low byte, as set-info does: an
// NMI asserts only on 1, any other byte asserts an IRQ line.
TEST_F(h6280_cases, PreviousPcIgnoresWritesAndLineRegistersTakeTheLowByte)
{
	start({ 0xea, 0xea });
	// The step moves PC past the first NOP, so the previous PC is known to be CODE before the
	// write that must not change it.
	step();
	EXPECT_EQ(reg(REG_GENPCBASE), CODE);
	set_reg(REG_GENPCBASE, 0x1111);
	EXPECT_EQ(reg(REG_GENPCBASE), CODE);

	// The rows share one machine and run in order. The ignored NMI value has to come before the
	// accepted one, as the line would otherwise already read 1.
	const struct
	{
		int      index;
		uint64_t value;
		uint64_t reads;
	} cases[] = {
		{ H6280_NMI_STATE, 0x11, 0 },      // not 1: ignored
		{ H6280_NMI_STATE, 0x101, 1 },     // low byte 1: asserted
		{ H6280_IRQ1_STATE, 0x10, 0x10 },  // asserted, not cleared
		{ H6280_IRQT_STATE, 0x120, 0x20 },
	};
	for (const auto &c : cases)
	{
		set_reg(c.index, c.value);
		EXPECT_EQ(reg(c.index), c.reads) << c.index << " " << c.value;
	}
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + H6280_IRQ1_LINE), 0x10);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + H6280_IRQ1_STATE), "IRQ1:10");
}

TEST_F(h6280_cases, SaveStateItemsCarryTheirFieldNames)
{
	boot();
	// The numbers are total bytes, item size times count, so mmr counts as 8. The three interrupt
	// lines are separate items and not one array.
	const std::vector<std::pair<std::string, uint32_t>> expected = {
		{ "ppc.w.l", 2 }, { "pc.w.l", 2 }, { "sp.w.l", 2 }, { "zp.w.l", 2 }, { "ea.w.l", 2 }, { "a", 1 }, { "x", 1 },
		{ "y", 1 }, { "p", 1 }, { "mmr", 8 }, { "irq_mask", 1 }, { "timer_status", 1 }, { "timer_ack", 1 },
		{ "clocks_per_cycle", 1 }, { "timer_value", 4 }, { "timer_load", 4 }, { "nmi_state", 1 },
		{ "irq_state[0]", 1 }, { "irq_state[1]", 1 }, { "irq_state[2]", 1 }, { "irq_pending", 1 }, { "io_buffer", 1 },
	};
	std::set<std::string> found;
	for (int i = 0;; i++)
	{
		uint32_t size = 0, count = 0;
		// A null key marks the end of the list. Items of other devices are passed over below,
		// because the prefix has to match at position 0.
		const char *key = state_get_indexed_entry(machine, i, nullptr, &size, &count);
		if (key == nullptr)
			break;
		const std::string text = key;
		const std::string prefix = "HuC6280/maincpu/0/cpustate->";
		if (text.rfind(prefix, 0) != 0)
			continue;
		const std::string name = text.substr(prefix.size());
		bool known = false;
		for (const auto &e : expected)
			if (e.first == name)
			{
				known = true;
				EXPECT_EQ(size * count, e.second) << name;
			}
		EXPECT_TRUE(known) << name;
		found.insert(name);
	}
	// An unexpected name fails inside the loop; a missing one is noticed only here. Because found
	// is a set, a name registered twice would count once.
	EXPECT_EQ(found.size(), expected.size());
}

/* ----- timer and interrupt controller ----- */

TEST_F(h6280_cases, TimerReadsItsCounterInUnitsOf1024)
{
	boot();
	struct reading
	{
		int32_t value;
		uint8_t io_buffer, expected;
	};
	// The count is the value divided by 1024, rounded toward zero: -1023 reads as 0, where an
	// arithmetic shift would give -1. Bit 7 comes from the I/O buffer, so a count of 0 with FFh in
	// the buffer reads 80h. The last row is the largest count, 131071 / 1024 = 127.
	for (const reading &r : { reading{ 1023, 0, 0 }, reading{ -1023, 0, 0 }, reading{ 0, 0xff, 0x80 },
	                          reading{ 1024, 0, 1 }, reading{ 128 * 1024 - 1, 0x7f, 0x7f } })
	{
		set_reg("TV", uint32_t(r.value));
		set_reg("IOB", r.io_buffer);
		EXPECT_EQ(h6280_timer_r(space(), 0), r.expected) << r.value;
	}
}

TEST_F(h6280_cases, TimerRunsNPlusOneTimes1024ClocksAndReloadsOnlyWhenStarted)
{
	start({ 0xea, 0x80, 0xfd });                 // nop / bra: 6 clocks in high speed
	h6280_timer_w(space(), 0, 2);                // 3 x 1024 clocks
	EXPECT_EQ(reg("TV"), 3072u);
	set_reg("TV", 5);
	h6280_timer_w(space(), 1, 1);
	EXPECT_EQ(reg("TV"), 3072u) << "starting reloads";
	set_reg("TV", 100);
	h6280_timer_w(space(), 1, 1);
	EXPECT_EQ(reg("TV"), 100u) << "a start while running does not";
	// Puts back the full period after the test above overwrote it with 100, so that the clocks
	// counted below start from a complete run.
	set_reg("TV", 3072);
	int clocks = 0;
	// The limit of 10000 clocks ends the loop if the timer line is not asserted. The 6-clock loop
	// divides 3072 evenly, 512 times, so the counter lands exactly on 0 and that already counts as
	// an underflow: the line is set and the counter is full again.
	while (reg(H6280_IRQT_STATE) == 0 && clocks < 10000)
		clocks += step();
	EXPECT_EQ(clocks, 3072);
	EXPECT_EQ(reg("TV"), 3072u);
	// The timer is bit 2 of the status, hence 4. The write that follows acknowledges with a data
	// byte of 0, so it is the access and not the value that clears the line.
	EXPECT_EQ(h6280_irq_status_r(space(), 3) & 7, 4);
	h6280_irq_status_w(space(), 3, 0);
	EXPECT_EQ(reg(H6280_IRQT_STATE), 0u) << "offset 3 acknowledges";
}

TEST_F(h6280_cases, AnUnderflowFarPastZeroReloadsOftenAndAssertsOnce)
{
	start({ 0xea });
	// The NOP takes 2 clocks, so the counter goes from -5000 to -5002. Adding 1024 five times
	// gives 118, the first value above 0. The checks below accept a result in 1 to 1024 that
	// differs from -5002 by whole periods, and still expect a single asserted timer line.
	set_reg("TL", 1024);
	set_reg("TV", uint32_t(-5000));
	set_reg(H6280_TIMER_STATE, 1);
	EXPECT_EQ(step(), 2);
	const int32_t value = int32_t(reg("TV"));
	EXPECT_GT(value, 0);
	EXPECT_LE(value, 1024);
	EXPECT_EQ((-5002 - value) % 1024, 0);
	EXPECT_EQ(reg(H6280_IRQT_STATE), 1u);
	EXPECT_EQ(reg("PENDING"), 1u);
}

TEST_F(h6280_cases, InterruptStatusReadsLinesAndLatch)
{
	boot();
	// Bits 0-2 show the lines and bits 3-7 come from the I/O buffer, so FFh in the buffer with no
	// line asserted reads F8h.
	set_reg("IOB", 0xff);
	EXPECT_EQ(h6280_irq_status_r(space(), 3), 0xf8);
	for (int line = 0; line < 3; line++)
		set_line(line, ASSERT_LINE);
	EXPECT_EQ(h6280_irq_status_r(space(), 3), 0xff);
	h6280_irq_status_w(space(), 3, 0x00);
	EXPECT_EQ(reg("IOB"), 0u);
	EXPECT_EQ(h6280_irq_status_r(space(), 3), 0x03) << "the timer line was acknowledged";
	EXPECT_EQ(h6280_irq_status_r(space(), 0), 0u);
	h6280_set_io_buffer(cpu, 0x5a);
	EXPECT_EQ(h6280_get_io_buffer(cpu), 0x5a);
}

TEST_F(h6280_cases, AnNmiWithISetWaitsForCli)
{
	// sei is already in P; nop, nop, cli; the NMI handler at 5000h
	start({ 0xea, 0xea, 0x58, 0xea }, { { "P", 0x04 } });
	// The NMI vector is at FFFCh and holds 5000h, low byte first.
	load(0xfffc, { 0x00, 0x50 });
	assert_nmi();
	step();
	step();
	EXPECT_EQ(reg("PC"), CODE + 2) << "held off by I";
	EXPECT_EQ(reg("PENDING"), 1u);
	step();
	EXPECT_EQ(reg("PC"), 0x5000u) << "taken at the end of CLI";
	EXPECT_EQ(reg(H6280_NMI_STATE), 0u);
	// Entry pushes the PC high byte at 21FFh, the low byte at 21FEh and P at 21FDh. The low byte
	// 03h is the instruction after CLI.
	EXPECT_EQ(peek(0x21fe), uint8_t(CODE + 3)) << "the return address";
	EXPECT_EQ(peek(0x21fd) & 0x10, 0) << "B clear in the pushed P";
}

TEST_F(h6280_cases, AnNmiWithISetIsTakenAfterPlpOrRtiThatClearIt)
{
	for (uint8_t op : { uint8_t(0x28), uint8_t(0x40) })   // PLP, RTI of P 00h (and 4500h)
	{
		SCOPED_TRACE(op);
		// S = FCh makes the next pull read 21FDh, where the P of 00h sits. RTI goes on to take
		// 4500h from the two bytes above it, while PLP leaves them alone.
		start({ 0xea, op }, { { "P", 0x04 }, { "S", 0xfc } });
		load(0x21fd, { 0x00, 0x00, 0x45 });
		load(0x4500, { 0xea });
		load(0xfffc, { 0x00, 0x50 });
		assert_nmi();
		step();
		EXPECT_EQ(reg("PC"), CODE + 1) << "held off by I";
		step();
		EXPECT_EQ(reg("PC"), 0x5000u);
		shutdown();
	}
}

TEST_F(h6280_cases, SourcesInPriorityOrderAndMaskedLines)
{
	struct source
	{
		std::vector<int> lines;
		uint8_t          mask;
		uint32_t         target;
	};
	for (const source &s : { source{ { 0, 1, 2 }, 0, 0x5a00 }, source{ { 0, 1 }, 0, 0x5800 },
	                         source{ { 1 }, 0, 0x5600 }, source{ { 0, 1, 2 }, 4, 0x5800 },
	                         source{ { 0, 1 }, 7, CODE + 1 } })
	{
		start({ 0xea, 0xea });
		load(0xfff6, { 0x00, 0x56, 0x00, 0x58, 0x00, 0x5a });
		set_reg(H6280_IRQ_MASK, s.mask);
		for (int line : s.lines)
			set_line(line, ASSERT_LINE);
		step();
		EXPECT_EQ(reg("PC"), s.target) << "after one instruction the check is due";
		if (s.target != CODE + 1)
		{
			// Taking an interrupt sets I, so the lines still asserted do not interrupt the handler
			// at once.
			EXPECT_EQ(reg("I"), 1u);
		}
		else
		{
			EXPECT_EQ(reg("PENDING"), 0u) << "masked: the check ends idle";
		}
		shutdown();
	}
}

TEST_F(h6280_cases, ABudgetOfZeroRunsOneInstruction)
{
	start({ 0xa9, 0x12, 0xa9, 0x34 });
	// The budget is tested after an instruction and not before, so zero or a negative budget still
	// completes one LDA of 2 cycles and reports it.
	EXPECT_EQ(execute(0), 2);
	EXPECT_EQ(reg("A"), 0x12u);
	EXPECT_EQ(execute(-5), 2);
	EXPECT_EQ(reg("A"), 0x34u);
}

/* ----- the HuC6280's own instructions ----- */

TEST_F(h6280_cases, SpeedSwitchAndMappingRegisterMoves)
{
	// Counts are in clocks. A speed switch is charged at the old speed: CSL costs 3 and the NOP
	// after it 2 x 4 = 8, while CSH costs 3 x 4 = 12 and its NOP 2. TMA with several mask bits
	// takes the highest, so 81h reads mmr[7]. TST takes N and V from the memory byte and Z from
	// the AND. BSR stacks the address of its own last byte, 4001h, and RTS adds one.
	run_cases({
		cpu_case("CSL in high speed").code({ 0x54, 0xea }).steps(2).cycles(3 + 8).expect_reg("CPC", 4),
		cpu_case("CSH in low speed").code({ 0xd4, 0xea }).reg("CPC", 4).steps(2).cycles(12 + 2).expect_reg("CPC", 1),
		cpu_case("CSL keeps T").code({ 0xf4, 0x54 }).steps(2).expect_reg("T", 1).messages(1),
		cpu_case("TMA #0 leaves A").code({ 0x43, 0x00 }).reg("A", 0x99).cycles(4).expect_reg("A", 0x99),
		cpu_case("TMA #81h takes mmr[7]").code({ 0x43, 0x81 }).reg("M8", 0x42).cycles(4).expect_reg("A", 0x42),
		cpu_case("TAM #FFh sets all eight").code({ 0x53, 0xff }).reg("A", 0x07).cycles(5)
			.expect_reg("M1", 7).expect_reg("M4", 7).expect_reg("M8", 7),
		cpu_case("SXY, SAX, SAY").code({ 0x02, 0x22, 0x42 }).steps(3).regs({ { "A", 1 }, { "X", 2 }, { "Y", 3 } })
			.cycles(9).expect_reg("A", 2).expect_reg("X", 1).expect_reg("Y", 3),
		cpu_case("CLA, CLX, CLY").code({ 0x62, 0x82, 0xc2 }).steps(3).regs({ { "A", 1 }, { "X", 2 }, { "Y", 3 } })
			.cycles(6).expect_reg("A", 0).expect_reg("X", 0).expect_reg("Y", 0),
		cpu_case("ST0, ST1, ST2").code({ 0x03, 0x11, 0x13, 0x22, 0x23, 0x33 }).steps(3).cycles(15)
			.expect_port(true, 0, 0x11).expect_port(true, 2, 0x22).expect_port(true, 3, 0x33),
		cpu_case("BBR0 on FEh branches").code({ 0x0f, 0x10, 0x10 }).mem(0x2010, { 0xfe }).cycles(8)
			.expect_reg("PC", CODE + 3 + 0x10),
		cpu_case("BBS0 on FEh falls through").code({ 0x8f, 0x10, 0x10 }).mem(0x2010, { 0xfe }).cycles(6)
			.expect_reg("PC", CODE + 3),
		cpu_case("RMB7 and SMB0").code({ 0x77, 0x10, 0x87, 0x10 }).mem(0x2010, { 0xc2 }).steps(2).cycles(14)
			.expect_mem(0x2010, { 0x43 }),
		cpu_case("TST #0,zp").code({ 0x83, 0x00, 0x10 }).mem(0x2010, { 0xc0 }).cycles(7)
			.expect_reg("Z", 1).expect_reg("N", 1).expect_reg("V", 1),
		cpu_case("TST #1,abs,x").code({ 0xb3, 0x01, 0x00, 0x30 }).reg("X", 5).mem(0x3005, { 0x41 }).cycles(8)
			.expect_reg("Z", 0).expect_reg("N", 0).expect_reg("V", 1),
		cpu_case("BSR then RTS").code({ 0x44, 0x00, 0x60 }).steps(2).cycles(8 + 7).expect_reg("PC", CODE + 2)
			.expect_mem(0x21fe, { 0x01, 0x40 }),
		cpu_case("undefined 63h and E2h").code({ 0x63, 0xe2 }).steps(2).cycles(6).expect_reg("PC", CODE + 2),
	});
}

TEST_F(h6280_cases, BlockTransfers)
{
	struct transfer
	{
		const char *         name;
		uint8_t              op;
		uint32_t             source, dest;
		std::vector<uint32_t> reads, writes;
	};
	// three bytes each; the windows are watched
	for (const transfer &t : {
		     // Each row lists the addresses in order. TIN holds the destination still, TIA
		     // alternates it between two addresses, and TAI alternates the source instead, so its
		     // third byte is the first one again.
		     transfer{ "TII", 0x73, 0x3000, 0x3100, { 0x3000, 0x3001, 0x3002 }, { 0x3100, 0x3101, 0x3102 } },
		     transfer{ "TDD", 0xc3, 0x3002, 0x3102, { 0x3002, 0x3001, 0x3000 }, { 0x3102, 0x3101, 0x3100 } },
		     transfer{ "TIN", 0xd3, 0x3000, 0x3100, { 0x3000, 0x3001, 0x3002 }, { 0x3100, 0x3100, 0x3100 } },
		     transfer{ "TIA", 0xe3, 0x3000, 0x3100, { 0x3000, 0x3001, 0x3002 }, { 0x3100, 0x3101, 0x3100 } },
		     transfer{ "TAI", 0xf3, 0x3000, 0x3100, { 0x3000, 0x3001, 0x3000 }, { 0x3100, 0x3101, 0x3102 } },
	     })
	{
		SCOPED_TRACE(t.name);
		start({ t.op, uint8_t(t.source), uint8_t(t.source >> 8), uint8_t(t.dest), uint8_t(t.dest >> 8), 3, 0 });
		const uint8_t bytes[] = { 0x11, 0x22, 0x33 };
		load(0x3000, { bytes[0], bytes[1], bytes[2] });
		// Watching starts after the load and the recorder is then emptied, so the list holds only
		// what the transfer itself does.
		watch_memory(0x3000, 0x31ff);
		clear_recorder();
		EXPECT_EQ(step(), 17 + 6 * 3);
		std::vector<bus_access> expected;
		for (int i = 0; i < 3; i++)
		{
			const uint8_t v = bytes[t.reads[i] - 0x3000];
			// A byte is written before the next one is read, so the expected list interleaves
			// reads and writes; a core that read the block first would fail here.
			expected.insert(expected.end(), { R(t.reads[i], v), W(t.writes[i], v) });
		}
		EXPECT_EQ(memory_accesses(), expected);
		EXPECT_EQ(reg("PC"), CODE + 7);
		shutdown();
	}
}

TEST_F(h6280_cases, TdDFromZeroWrapsAndALengthOfZeroMoves64K)
{
	start({ 0xc3, 0x00, 0x00, 0x00, 0x31, 0x02, 0x00 });
	load(0xffff, { 0x5a });
	load(0x0000, { 0xa5 });
	// Two bytes move downwards. The first goes from 0000h to 3100h; the source then wraps to
	// FFFFh, and that byte lands at 30FFh.
	step();
	EXPECT_EQ(peek(0x3100), 0xa5);
	EXPECT_EQ(peek(0x30ff), 0x5a);

	// 65,536 bytes from 8000h to 8000h of another segment; 393,233 cycles
	// are charged before the first byte moves
	start({ 0x73, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00 });
	watch_memory(0x8000, 0x8000);
	clear_recorder();
	EXPECT_EQ(step(), 393233);
	// The guard comes first because the next line indexes the list. The cycle recorded there
	// equals the full charge, so the cost is taken up front.
	ASSERT_FALSE(memory_accesses().empty());
	EXPECT_EQ(memory_accesses()[0].cycle, 393233);
	EXPECT_EQ(reg("PC"), CODE + 7);
}

TEST_F(h6280_cases, TiaIntoTheVideoWindowPaysPerWrite)
{
	// M1 = FFh maps logical 0000h to physical 1FE000h, so destination 0002h becomes 1FE002h. Four
	// bytes cost 17 + 6 x 4 = 41 clocks, and each write into the window adds one, giving 45.
	start({ 0xe3, 0x00, 0x30, 0x02, 0x00, 0x04, 0x00 }, { { "M1", 0xff } });
	load(0x3000, { 1, 2, 3, 4 });
	watch_memory(0x1fe000, 0x1fe7ff);
	clear_recorder();
	EXPECT_EQ(step(), 17 + 6 * 4 + 4);
	EXPECT_EQ(memory_accesses(),
	          (std::vector<bus_access>{ W(0x1fe002, 1), W(0x1fe003, 2), W(0x1fe002, 3), W(0x1fe003, 4) }));
}

TEST_F(h6280_cases, SetLogsOncePerAddressWithARepeatCount)
{
	// loop: set / nop / bra loop, then a SET elsewhere
	start({ 0xf4, 0xea, 0x80, 0xfc });
	// Nine steps are three passes of the loop. The first SET logs a warning and the next two are
	// only counted, so one line is there so far.
	for (int i = 0; i < 3 * 3; i++)
		step();
	EXPECT_EQ(logged().size(), 1u);
	load(0x5000, { 0xf4 });
	set_reg("PC", 0x5000);
	step();
	// The SET at a new address first writes out the held count for the old one and then its own
	// warning, which makes three lines. The logged address is one past the opcode.
	ASSERT_EQ(logged().size(), 3u);
	EXPECT_NE(logged()[0].find("4001: WARNING H6280 SET"), std::string::npos) << logged()[0];
	EXPECT_NE(logged()[1].find("4001: SET repeated 2 times"), std::string::npos) << logged()[1];
	EXPECT_NE(logged()[2].find("5001: WARNING H6280 SET"), std::string::npos) << logged()[2];
}

/* ----- memory paths, penalty, stack and control flow ----- */

TEST_F(h6280_cases, VideoWindowPenaltyAndZeroPage)
{
	// The window costs one clock per absolute access: STA goes from 5 to 6, and INC, which reads
	// and writes, from 7 to 9. A zero-page store into the same segment pays nothing. Zero-page
	// pointers and indexes wrap in their page, so the pointer at FFh takes its high byte from
	// 2000h, while JMP (10FFh) does cross to 1100h. Addresses wrap at 64K: FFF0h + 20h is 0010h.
	run_cases({
		cpu_case("STA 0000h with mmr[0] FFh").code({ 0x8d, 0x00, 0x00 }).reg("M1", 0xff).reg("A", 0x77).cycles(6)
			.expect_mem(0x1fe000, { 0x77 }),
		cpu_case("STA zp with mmr[1] FFh").code({ 0x85, 0x10 }).reg("M2", 0xff).reg("A", 0x66).cycles(4)
			.expect_mem(0x1fe010, { 0x66 }),
		cpu_case("INC abs in the window").code({ 0xee, 0x00, 0x80 }).reg("M5", 0xff).mem(0x1fe000, { 0x41 }).cycles(9)
			.expect_mem(0x1fe000, { 0x42 }),
		cpu_case("INC abs elsewhere").code({ 0xee, 0x00, 0x80 }).mem(0x8000, { 0x41 }).cycles(7)
			.expect_mem(0x8000, { 0x42 }),
		cpu_case("LDA (FFh) wraps in the zero page").code({ 0xb2, 0xff }).mem(0x20ff, { 0x34 }).mem(0x2000, { 0x12 })
			.mem(0x1234, { 0x99 }).cycles(7).expect_reg("A", 0x99),
		cpu_case("LDA zp,x wraps").code({ 0xb5, 0xf0 }).reg("X", 0x20).mem(0x2010, { 0x55 }).cycles(4).expect_reg("A", 0x55),
		cpu_case("LDA abs,x wraps at 64K").code({ 0xbd, 0xf0, 0xff }).reg("X", 0x20).mem(0x0010, { 0x44 }).cycles(5)
			.expect_reg("A", 0x44),
		cpu_case("JMP (10FFh) reads 1100h").code({ 0x6c, 0xff, 0x10 }).mem(0x10ff, { 0x00, 0x60 }).cycles(7)
			.expect_reg("PC", 0x6000),
		cpu_case("JMP (FFF0h,x) with X 20h").code({ 0x7c, 0xf0, 0xff }).reg("X", 0x20).mem(0x0010, { 0x00, 0x61 })
			.cycles(7).expect_reg("PC", 0x6100),
		cpu_case("JSR pushes its last byte").code({ 0x20, 0x00, 0x90 }).cycles(7).expect_reg("PC", 0x9000)
			.expect_mem(0x21fe, { 0x02, 0x40 }),
		cpu_case("branch from FFFEh wraps").code({}).mem(0xfffe, { 0x80, 0x01 }).reg("PC", 0xfffe).cycles(4)
			.expect_reg("PC", 0x0001),
		cpu_case("TSX without the page").code({ 0xba }).cycles(2).expect_reg("X", 0xff).expect_reg("N", 1),
		cpu_case("CLI with I clear does not arm").code({ 0x58 }).cycles(2).expect_reg("PENDING", 0),
		cpu_case("SEI does not arm").code({ 0x78 }).cycles(2).expect_reg("PENDING", 0),
	});
}

TEST_F(h6280_cases, BrkRtiAndTheTAndBBits)
{
	// BRK at 8000h through FFF6h; the handler is an RTI
	start({});
	load(0x8000, { 0x00, 0xff });
	load(0xfff6, { 0x00, 0x70 });
	load(0x7000, { 0x40 });
	set_reg("PC", 0x8000);
	// 18h has B and D set, so the test can see that BRK pushes P unchanged and then clears D.
	set_reg("P", 0x18);
	EXPECT_EQ(step(), 8);
	EXPECT_EQ(reg("PC"), 0x7000u);
	EXPECT_EQ(peek(0x21ff), 0x80);
	// The stacked address is 8002h: BRK counts as two bytes, and the byte after the opcode is
	// skipped on return.
	EXPECT_EQ(peek(0x21fe), 0x02);
	EXPECT_EQ(peek(0x21fd), 0x18) << "B as P holds it";
	EXPECT_EQ(reg("P"), 0x14u) << "D cleared, I set";
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("BRK 8001"), std::string::npos);
	// Clearing the stacked P shows that RTI forces B on, since 10h comes back and not 00h.
	poke(0x21fd, 0x00);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg("PC"), 0x8002u);
	EXPECT_EQ(reg("P"), 0x10u) << "B set after RTI";

	// T lasts for one instruction. PHP therefore stores P with T already clear, and LDA, which has
	// no T form, still uses it up. PLP can set T for the instruction that follows, and it also
	// arms the interrupt check.
	run_cases({
		cpu_case("PHP after SET pushes T clear").code({ 0xf4, 0x08 }).steps(2).reg("P", 0x01).messages(1)
			.expect_mem(0x21ff, { 0x01 }),
		cpu_case("PLP of 20h: T for the next instruction, B set").code({ 0x28 }).mem(0x2100, { 0x20 }).cycles(4)
			.expect_reg("P", 0x30).expect_reg("PENDING", 1),
		cpu_case("SET then LDA").code({ 0xf4, 0xa9, 0x00 }).steps(2).messages(1).expect_reg("T", 0).expect_reg("A", 0)
			.expect_reg("Z", 1),
	});
}

/* ----- the T forms and the arithmetic ----- */

TEST_F(h6280_cases, TFormsWorkOnTheZeroPageByteAtX)
{
	struct t_case
	{
		const char *          name;
		std::vector<uint8_t>  code;
		uint8_t               p, zp_after, flags_mask, flags;
		int                   cycles;
		bool                  touches;
	};
	// The byte at 2010h is 5Ah. 5Ah + 34h is 8Eh, with N and V set; in decimal the low digits give
	// 14, so the result is 94h and one more cycle is charged. Subtracting gives 26h with carry
	// set. CMP ignores T: it compares A with 12h, finds them equal and costs the usual 2 cycles.
	for (const t_case &c : {
		     t_case{ "ADC #34h", { 0x69, 0x34 }, 0x00, 0x8e, 0xc3, 0xc0, 5, true },
		     t_case{ "ADC #34h decimal", { 0x69, 0x34 }, 0x08, 0x94, 0x83, 0x80, 6, true },
		     t_case{ "SBC #34h", { 0xe9, 0x34 }, 0x01, 0x26, 0x83, 0x01, 5, true },
		     t_case{ "ORA #0Fh", { 0x09, 0x0f }, 0x00, 0x5f, 0x82, 0x00, 5, true },
		     t_case{ "CMP #12h has no T form", { 0xc9, 0x12 }, 0x00, 0x5a, 0x03, 0x03, 2, false },
	     })
	{
		SCOPED_TRACE(c.name);
		start({ 0xf4, c.code[0], c.code[1] }, { { "P", c.p }, { "X", 0x10 }, { "A", 0x12 } });
		poke(0x2010, 0x5a);
		// The first step runs SET alone, before the watch begins, so the cycles and accesses below
		// belong to the T form.
		step();
		watch_memory(0x2000, 0x40ff);
		clear_recorder();
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(reg("A"), 0x12u) << "A unchanged";
		EXPECT_EQ(peek(0x2010), c.zp_after);
		EXPECT_EQ(reg("P") & c.flags_mask, c.flags);
		EXPECT_EQ(reg("T"), 0u);
		// fetches come through the direct region, unrecorded
		std::vector<bus_access> expected;
		// The T form reads the byte and writes the result back to the same address. With CMP the
		// list stays empty, which shows that T causes no stray read.
		if (c.touches)
			expected = { R(0x2010, 0x5a), W(0x2010, c.zp_after) };
		EXPECT_EQ(memory_accesses(), expected);
		shutdown();
	}
}

TEST_F(h6280_cases, ArithmeticAndFlags)
{
	// Digits above 9 are defined too: 0Fh + 01h in decimal corrects the low digit to give 16h.
	// Decimal addition leaves V alone, so the V preset by P = 48h is still there after 99h + 01h.
	// TSB and TRB set Z from the result and not from A AND memory: 01h with 80h stores 81h and Z
	// is clear. TRB takes N and V from the byte before the change, so C0h gives both although 00h
	// is stored.
	run_cases({
		cpu_case("decimal 0Fh+01h").code({ 0x69, 0x01 }).regs({ { "A", 0x0f }, { "P", 0x08 } }).cycles(3)
			.expect_reg("A", 0x16).expect_reg("C", 0),
		cpu_case("decimal 99h+01h").code({ 0x69, 0x01 }).regs({ { "A", 0x99 }, { "P", 0x48 } }).cycles(3)
			.expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1).expect_reg("V", 1),
		cpu_case("decimal 58h+46h+1").code({ 0x69, 0x46 }).regs({ { "A", 0x58 }, { "P", 0x09 } }).expect_reg("A", 0x05)
			.expect_reg("C", 1),
		cpu_case("decimal 90h+90h").code({ 0x69, 0x90 }).regs({ { "A", 0x90 }, { "P", 0x08 } }).expect_reg("A", 0x80)
			.expect_reg("C", 1).expect_reg("N", 1),
		cpu_case("decimal 00h-01h").code({ 0xe9, 0x01 }).regs({ { "A", 0x00 }, { "P", 0x09 } }).cycles(3)
			.expect_reg("A", 0x99).expect_reg("C", 0).expect_reg("N", 1),
		cpu_case("decimal 10h-01h").code({ 0xe9, 0x01 }).regs({ { "A", 0x10 }, { "P", 0x09 } }).expect_reg("A", 0x09)
			.expect_reg("C", 1),
		cpu_case("binary 7Fh+01h").code({ 0x69, 0x01 }).reg("A", 0x7f).cycles(2).expect_reg("A", 0x80)
			.expect_reg("V", 1).expect_reg("N", 1).expect_reg("C", 0),
		cpu_case("binary 80h-01h").code({ 0xe9, 0x01 }).regs({ { "A", 0x80 }, { "P", 0x01 } }).expect_reg("A", 0x7f)
			.expect_reg("V", 1).expect_reg("C", 1),
		cpu_case("BIT #C0h sets N and V").code({ 0x89, 0xc0 }).expect_reg("N", 1).expect_reg("V", 1).expect_reg("Z", 1),
		cpu_case("TSB zp").code({ 0x04, 0x10 }).reg("A", 0x01).mem(0x2010, { 0x80 }).cycles(6)
			.expect_mem(0x2010, { 0x81 }).expect_reg("N", 1).expect_reg("V", 0).expect_reg("Z", 0),
		cpu_case("TRB zp").code({ 0x14, 0x10 }).reg("A", 0xff).mem(0x2010, { 0xc0 }).cycles(6)
			.expect_mem(0x2010, { 0x00 }).expect_reg("N", 1).expect_reg("V", 1).expect_reg("Z", 1),
		cpu_case("ROR A with C").code({ 0x6a }).regs({ { "A", 0 }, { "P", 0x01 } }).cycles(2).expect_reg("A", 0x80)
			.expect_reg("C", 0).expect_reg("N", 1),
		cpu_case("ASL zp,x wraps").code({ 0x16, 0xf0 }).reg("X", 0x20).mem(0x2010, { 0x81 }).cycles(6)
			.expect_mem(0x2010, { 0x02 }).expect_reg("C", 1),
	});
}

/* ----- programs ----- */

// Each check puts a number in X and jumps to fail when it does not hold.
const char *const checks = R"(
        .macro expect_a value, number
        ldx #number
        cmp #value
        beq :+
        jmp fail
:
        .endmacro
)";

TEST_F(h6280_cases, ProgramOfLoadsStoresStackAndFlow)
{
	// expect_a loads X and changes the flags, so code after a check has to reload X, and flags
	// needed later have to be saved first. Zero-page address 1Ch with X = 4 reaches the pointer at
	// 20h. The stack part pulls into other registers than it pushed from, in reverse order, and
	// TSX = FFh then proves that it balanced. The only way to pass is through both indirect jumps,
	// vec to back and tab to pass.
	EXPECT_EQ(run_program(std::string(checks) + R"(
        ldy #0
        lda #$12
        sta $10             ; zero page = 2010h
        lda $2010
        expect_a $12, 1
        ldx #$10
        ldy #$20
        sty $11
        lda $01,x           ; 2011h
        expect_a $20, 2
        lda #<data
        sta $20
        lda #>data
        sta $21
        ldy #2
        lda ($20),y
        expect_a $33, 3
        lda ($20)
        expect_a $11, 4
        ldx #4
        lda ($1c,x)
        expect_a $11, 5
        ldx #1
        lda data,x
        expect_a $22, 6
        ldy #3
        lda data,y
        expect_a $44, 7
        ldx #$55
        stx $30
        ldy $30
        tya
        expect_a $55, 8
        stz $30
        lda $30
        expect_a 0, 9
        lda #$66
        ldx #0
        sta $3000,x
        stz $3001
        ldy #1
        lda $3000,y
        expect_a 0, 10
        ; stack
        lda #$a5
        pha
        ldx #$5a
        phx
        ldy #$c3
        phy
        pla
        expect_a $c3, 11
        plx
        txa
        expect_a $5a, 12
        ply
        tya
        expect_a $a5, 13
        tsx
        txa
        expect_a $ff, 14
        ; flags
        lda #$00
        pha
        plp
        sec
        sed
        php
        pla
        and #$0f
        expect_a $09, 15
        cld
        clc
        clv
        ; branches and calls
        lda #$80
        bpl bad
        bmi :+
bad:    jmp fail
:       lda #0
        bne bad
        beq :+
        jmp fail
:       jsr sub
        expect_a $77, 16
        bsr sub2
        expect_a $78, 17
        jmp (vec)
        jmp fail
back:   ldx #0
        jmp (tab,x)
        jmp fail
pass:   jmp pass
fail:   jmp fail
sub:    lda #$77
        rts
sub2:   lda #$78
        rts
data:   .byte $11, $22, $33, $44
vec:    .word back
tab:    .word pass
)"),
	          "pass");
}

TEST_F(h6280_cases, ProgramOfArithmeticLogicAndReadModifyWrite)
{
	// PHP comes before the fourth check because expect_a would destroy the N and V of 40h + 40h;
	// the pulled copy is masked to C0h afterwards. The byte at $10 is carried through the shifts:
	// 40h, 80h, 40h, 20h, then 41h with carry rotated in, then A0h. TSB makes it AFh and TRB 0Fh.
	// In the T part CLC stands before SET, since an instruction between SET and ADC would use T
	// up.
	EXPECT_EQ(run_program(std::string(checks) + R"(
        lda #$f0
        ora #$0f
        expect_a $ff, 1
        and #$3c
        expect_a $3c, 2
        eor #$ff
        expect_a $c3, 3
        clc
        lda #$40
        adc #$40
        php
        expect_a $80, 4
        pla
        and #$c3
        expect_a $c0, 5      ; N, V
        sec
        lda #$10
        sbc #$20
        expect_a $f0, 6
        sed
        clc
        lda #$19
        adc #$28
        cld
        expect_a $47, 7
        jmp :+
bad:    jmp fail
:       lda #$20
        cmp #$20
        bne bad
        cpx #5
        ldx #5
        cpx #6
        bcs bad
        ldy #7
        cpy #7
        bne bad
        lda #$c0
        sta $10
        bit $10
        bpl bad
        bvc bad
        lda #$41
        sta $10
        inc $10
        lda $10
        expect_a $42, 8
        dec $10
        dec $10
        lda $10
        expect_a $40, 9
        asl $10
        lda $10
        expect_a $80, 10
        lsr $10
        lsr $10
        lda $10
        expect_a $20, 11
        sec
        rol $10
        lda $10
        expect_a $41, 12
        sec
        ror $10
        lda $10
        expect_a $a0, 13
        lda #$0f
        tsb $10
        lda $10
        expect_a $af, 14
        lda #$a0
        trb $10
        lda $10
        expect_a $0f, 15
        ; T forms: (zp at X) op= operand
        ldx #$10
        lda #$01
        sta $10
        set
        ora #$80
        lda $10
        expect_a $81, 16
        ldx #$10
        clc
        set
        adc #$01
        lda $10
        expect_a $82, 17
        jmp pass
pass:   jmp pass
fail:   jmp fail
)"),
	          "pass");
}

TEST_F(h6280_cases, ProgramOfTheHuC6280Instructions)
{
	// TAM's operand is a bit mask, so $10 selects bank 4, and segment 8 starts at 8 x 2000h =
	// 10000h. Mapping segment 4 in between has to hide the stored 5Ah, or the later reload would
	// prove nothing. The code itself runs from bank 2 and is not moved by this. TAI alternates
	// between src and src+1, so the byte at $3102 is $11 again. TDD takes the addresses of the
	// last bytes and works down to $3200.
	EXPECT_EQ(run_program(std::string(checks) + R"(
        lda #$11
        ldx #$22
        ldy #$33
        sxy
        sax
        say
        expect_a $22, 1
        cla
        expect_a 0, 2
        lda #$08
        tam #$10            ; bank 4 (8000h) to segment 8 (10000h)
        lda #0
        tma #$10
        expect_a $08, 3
        lda #$5a
        sta $8000           ; physical 10000h
        lda #$04
        tam #$10            ; back to 8000h
        lda $8000
        cmp #$5a
        beq bad
        lda #$08
        tam #$10
        lda $8000
        expect_a $5a, 4
        tii src, $3000, 4
        lda $3003
        expect_a $44, 5
        tai src, $3100, 4
        lda $3102
        expect_a $11, 6
        tdd src+3, $3203, 4
        lda $3200
        expect_a $11, 7
        lda #$ff
        sta $10
        rmb3 $10
        lda $10
        expect_a $f7, 8
        smb3 $10
        bbr3 $10, bad
        bbs3 $10, :+
        jmp fail
:       tst #$08, $10
        beq bad
        csl
        csh
        jmp pass
bad:    jmp fail
pass:   jmp pass
fail:   jmp fail
src:    .byte $11, $22, $33, $44
)"),
	          "pass");
}

/* ----- the runner ----- */

// The CRC-32 program (data/crc32.s) assembled at E000h into an 8 KB image
// for physical 0; the label of its pass trap.
bool crc32_image(const temp_dir &dir, uint32_t &pass)
{
	asm_program program;
	// Returns false when the source does not assemble or the image cannot be written, and the
	// callers then end their test; pass is valid only after true.
	if (!cputest_assemble(ASM_HUC6280, read_file(GOLDEN_DIR + "crc32.s"), 0xe000, program))
		return false;
	pass = program.labels.at("pass");
	return dir.write("crc32.bin", std::string(program.bytes.begin(), program.bytes.end()));
}

std::string hex(uint32_t v)
{
	char text[16];
	// The digits are upper case because the runner test also looks for them, without the 0x, in
	// the runner's report.
	std::snprintf(text, sizeof(text), "0x%X", v);
	return text;
}

// Reset through physical 1FFEh, the mapping set up by the program, the
// video window's penalty in the count and its recorder in the report.
TEST(h6280_runner, Crc32ProgramPassesWithItsVideoWindowWrites)
{
	temp_dir dir;
	uint32_t pass = 0;
	if (!crc32_image(dir, pass))
		return;
	int status = -1;
	// No -pc is given, so the run starts from the reset vector inside the image. The 8 KB of code
	// assembled for E000h sit at physical 0, which is where that bank points while the mapping
	// registers are 0.
	const std::string output = outside_tool_output(
		"'" CPU6502RUN_PATH "' -cpu huc6280 -load '" + dir.path() + "/crc32.bin@0' -success " + hex(pass) + " 2>&1",
		&status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_NE(output.find("video window: 0 reads, 16 writes"), std::string::npos) << output;
	// The total contains the video-window clocks, so a change in the penalty fails here even if
	// the CRC still comes out right.
	EXPECT_NE(output.find("cpu6502run: passed after 1317133 cycles at PC " + hex(pass).substr(2)), std::string::npos)
		<< output;
}

// A command file steps past the program's TAM of the video window and
// asks for the translation of logical 0000h and E000h.
TEST(h6280_runner, RunsUnderTheDebuggerShowingTranslatedAddresses)
{
	temp_dir dir;
	uint32_t pass = 0;
	if (!crc32_image(dir, pass))
		return;
	ASSERT_TRUE(dir.write("t.cmd", "step 4\nmap 0\nmap e000\nprint pc\ngo\n"));
	int status = -1;
	const std::string output =
		outside_tool_output("cd '" + dir.path() + "' && '" CPU6502RUN_PATH "' -cpu huc6280 -load crc32.bin@0 -success " +
		                        hex(pass) + " -debug -debugscript t.cmd </dev/null 2>&1",
		                    &status);
	EXPECT_EQ(status, 0) << output;
	// The cycle count comes after the masked text, so this transcript does not fix it; the test
	// above does.
	const std::string transcript =
		golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"), "cpu6502run: passed after ", "<time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
}

/* ----- PC advance ----- */

TEST_F(h6280_cases, PcAdvanceMatchesDisassembledLength)
{
	// The six operand bytes suit the longest instructions. As a block transfer they read as source
	// 3001h, destination 3101h and length 1, so one byte moves; a length of 0 would move 64K.
	pc_advance_plan plan{ {}, { 0x01, 0x30, 0x01, 0x31, 0x01, 0x00 }, nullptr, CODE,
		                  { { "M1", 0 }, { "M2", 1 }, { "M3", 2 }, { "M4", 3 }, { "M5", 4 }, { "M6", 5 }, { "M7", 6 },
		                    { "M8", 7 }, { "P", 0 }, { "S", 0xff }, { "X", 0 }, { "Y", 0 } },
		                  {}, 200 };
	// Picks the opcodes that may load PC, for which the distance moved need not be the
	// instruction's length: calls, jumps, returns and BRK from the list, then the conditional
	// branches, and last the bit branches ending in Fh. D0h matches the first mask, since D0h AND
	// 1Fh is 10h. A new instruction that changes PC has to be covered here.
	plan.branches = [](const std::vector<uint8_t> &op) {
		static const uint8_t moving[] = { 0x00, 0x20, 0x40, 0x44, 0x4c, 0x60, 0x6c, 0x7c, 0x80 };
		for (uint8_t b : moving)
			if (op[0] == b)
				return true;
		return (op[0] & 0x1f) == 0x10 || (op[0] & 0x0f) == 0x0f;
	};
	// The undefined opcodes are included, so their lengths too have to agree between the core and
	// the disassembler.
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ uint8_t(a) });
	check_pc_advance(plan);
}

} // namespace
