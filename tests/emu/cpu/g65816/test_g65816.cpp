// The 65C816 core on the CPU fixture: state and information, the execute
// loop with its mode switches and interrupts, the addressing modes' bus
// accesses and cycles on the G65C816 and the 5A22, and the instructions as
// tables of cases.
#include "devicecheck.h"
#include "g65816machine.h"

#include "emu/cpu/dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace g65816test;

namespace {

// Adds nothing to the fixture; boot_at, run_bus_cases and the context pointer s all come from it.
class g65816_cases : public g65816_fixture
{
};

/* ----- state and information ----- */

TEST_F(g65816_cases, ResetSplitsASixteenBitAccumulatorAndEntersEmulationMode)
{
	// In M0X0 the accumulator is kept whole in a. The reset moves to 8-bit widths, where a holds
	// the low byte and b the high byte in its upper position: 1234h becomes a = 34h and b = 1200h.
	// An index register has no such second half, so X loses its high byte for good.
	boot_at(g65816_core, M0X0, CODE);
	set_reg("A", 0x1234);
	set_reg("X", 0x5678);
	set_reg("D", 0x1111);
	set_reg("DB", 0x22);
	set_reg("N", 1);
	harness().reset();
	EXPECT_EQ(reg("a"), 0x34u);
	EXPECT_EQ(reg("b"), 0x1200u);
	EXPECT_EQ(reg("A"), 0x1234u);
	EXPECT_EQ(reg("X"), 0x78u);
	EXPECT_EQ(reg("S"), 0x01ffu);
	EXPECT_EQ(reg("E"), 1u);
	// The OR is 0 just when the three registers are 0, so one line checks them together.
	EXPECT_EQ(reg("PB") | reg("DB") | reg("D"), 0u);
	EXPECT_EQ(mode_of(s), int(EMU));
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "N.MX.I..");

	// an 8-bit accumulator keeps both halves
	set_reg("A", 0xabcd);
	// The core is already in emulation mode here, so a second split must not shift the halves
	// again.
	harness().reset();
	EXPECT_EQ(reg("a"), 0xcdu);
	EXPECT_EQ(reg("b"), 0xab00u);
}

TEST_F(g65816_cases, SetInfoOfPcAndStackPointer)
{
	boot_at(g65816_core, EMU, CODE);
	// The generic PC takes a 24-bit address and sets the program bank with it: 123456h gives PB =
	// 12h. The set of routines stays as it was.
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x123456);
	EXPECT_EQ(reg("PC"), 0x123456u);
	EXPECT_EQ(reg("PB"), 0x12u);
	EXPECT_EQ(mode_of(s), int(EMU));
	// In emulation mode the high byte of S is fixed at 01h, so 1234h is stored as 0134h. The
	// native set below keeps all 16 bits.
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENSP, 0x1234);
	EXPECT_EQ(reg("S"), 0x0134u);
	set_reg("mode", M0X0);
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENSP, 0x1234);
	EXPECT_EQ(reg("S"), 0x1234u);
	EXPECT_EQ(uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP)), 0x1234u);
	// register writes at the set's widths; E is not written
	set_reg("mode", M1X1);
	set_reg("X", 0x1234);
	EXPECT_EQ(reg("X"), 0x34u);
	// The mode is native at this point, so a write that got through would read back as 1.
	set_reg("E", 1);
	EXPECT_EQ(reg("E"), 0u);
	// PB keeps eight bits, so 112h becomes 12h.
	set_reg("PB", 0x112);
	EXPECT_EQ(reg("PB"), 0x12u);
}

TEST_F(g65816_cases, TheTwoDeviceTypesDifferInNameOnly)
{
	boot(g5a22_core);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "5A22");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "6500");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "1.0");
	// Kept in a local because the device is gone after shutdown(); the other type has to report
	// the same size.
	const int64_t size = device_get_info_int(cpu, CPUINFO_CONTEXT_SIZE);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM), 24);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 20);
	shutdown();
	boot(g65816_core);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "G65C816");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CONTEXT_SIZE), size);
}

TEST_F(g65816_cases, StatusByteIsComposedAndLoaded)
{
	boot_at(g65816_core, EMU, CODE);
	// The context keeps the flags unpacked: N in bit 7 of flag_n, C in bit 8 of flag_c, and flag_z
	// as a result that means Z when it is 0. Composed with M and X this gives 80h + 20h + 10h +
	// 02h + 01h = B3h.
	s->flag_n = 0x80;
	s->flag_v = 0;
	s->flag_d = 0;
	s->flag_i = 0;
	s->flag_z = 0;
	s->flag_c = 0x100;
	EXPECT_EQ(reg("P"), 0xb3u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + G65816_P), "P:B3");
	// Loading P works the other way round. Z set is stored as flag_z = 0, and flag_n receives the
	// byte as it is, 02h, of which bit 7 alone counts as N.
	set_reg("P", 0x02);
	EXPECT_EQ(s->flag_z, 0u);
	EXPECT_EQ(s->flag_n, 2u);
	EXPECT_EQ(reg("P"), 0x32u);   // M and X stay in emulation mode
	// native: P's M and X switch the set, with the width adjustments
	set_reg("mode", M0X0);
	set_reg("A", 0xbeef);
	// 20h sets M and clears X, so the set becomes M1X0 and the 16-bit accumulator splits into EFh
	// and BE00h.
	set_reg("P", 0x20);
	EXPECT_EQ(mode_of(s), int(M1X0));
	EXPECT_EQ(reg("a"), 0xefu);
	EXPECT_EQ(reg("b"), 0xbe00u);
}

// The line rows drive the lines: any value but 0 asserts, 0 clears.
TEST_F(g65816_cases, LineRegistersAssertOnAnyNonzeroValue)
{
	boot_at(g65816_core, EMU, CODE);
	for (uint32_t index : { uint32_t(G65816_NMI_STATE), uint32_t(G65816_IRQ_STATE) })
	{
		// A reference rather than a copy, so that the checks below see the field as it stands
		// after each write.
		const uint32_t &line = index == G65816_NMI_STATE ? s->line_nmi : s->line_irq;
		for (uint64_t value : { 2ull, 0x100ull, 1ull })
		{
			// Going through 0 gives every value a fresh start. Without it a write that was ignored
			// would still read back the 1 of the round before.
			cpu_write_register(cpu, CPUINFO_REGISTER + index, 0);
			EXPECT_EQ(line, 0u);
			cpu_write_register(cpu, CPUINFO_REGISTER + index, value);
			EXPECT_EQ(line, 1u) << "register " << index << " written with " << value;
			EXPECT_EQ(uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)), 1u);
		}
	}
}

TEST_F(g65816_cases, RegistersReadBeforeAnyResetInstallTheEmulationRoutines)
{
	boot_at(g65816_core, M0X0, CODE);
	set_reg("A", 0x4321);
	// A null table is what a context looks like before its first reset. Reading A depends on the
	// installed set, so the read has to install one, and it chooses emulation even though E is 0
	// here.
	s->opcodes = nullptr;
	s->flag_e = 0;
	EXPECT_EQ(reg("A"), 0x4321u);
	EXPECT_EQ(mode_of(s), int(EMU));
}

TEST_F(g65816_cases, PostLoadReinstallsTheSetOfTheFlags)
{
	boot_at(g65816_core, EMU, CODE);
	// This changes the installed routines and leaves the flags on emulation, so the two disagree
	// until the post-load step follows the flags.
	g65816_select_mode(s, M0X0);   // as a state loaded over a native one leaves them
	g65816_post_load(machine, s);
	EXPECT_EQ(mode_of(s), int(EMU));
	// E and M go to 0 while X keeps the 10h of emulation mode, which makes M0X1 the set to expect.
	s->flag_e = 0;
	s->flag_m = 0;
	g65816_post_load(machine, s);
	EXPECT_EQ(mode_of(s), int(M0X1));
}

// A state saved in a native set, mid-program, repeats the run after it: the
// set, the widths and E come back with the loaded flags (the run ends in
// another set than the one saved, so a flag left out of the state shows).
TEST_F(g65816_cases, ANativeStateSavedMidProgramRepeats)
{
	boot_at(g65816_core, EMU, 0x0000);
	// clc / xce / rep #$10 / loop: inc $8000,x / adc $8000,x / xba / php /
	// rep #$20 / sta $4000,x / sep #$20 / plp / inx / bra loop
	load(0x0000, { 0x18, 0xfb, 0xc2, 0x10, 0xfe, 0x00, 0x80, 0x7d, 0x00, 0x80, 0xeb, 0x08, 0xc2, 0x20, 0x9d, 0x00,
	               0x40, 0xe2, 0x20, 0x28, 0xe8, 0x80, 0xed });
	// At least 40 instructions run, then as many more as it takes to stand between REP #$20 and
	// SEP #$20, the one stretch of the loop in M0X0. The rest of the loop runs in M1X0.
	for (int i = 0; i < 40 || mode_of(s) != M0X0; i++)
		step();
	ASSERT_EQ(reg("E"), 0u);
	devicecheck::expect_save_load_repeats(machine, cpu, 3020, 0x10000);
}

/* ----- the loop, mode switches and interrupts ----- */

TEST_F(g65816_cases, SepAndRepSwitchTheSetAndEndTheCall)
{
	boot_at(g65816_core, M0X0, CODE);
	// SEP #$30, two NOPs, REP #$30, two NOPs. The NOPs behind each switch show whether a call went
	// on past it.
	load(CODE, { 0xe2, 0x30, 0xea, 0xea, 0xc2, 0x30, 0xea, 0xea });
	set_reg("A", 0x1234);
	set_reg("X", 0x5678);
	// Just the 3 cycles of SEP are used out of 100: the call returns as soon as the set changes,
	// and the next call goes on with the new routines.
	EXPECT_EQ(execute(100), 3);
	EXPECT_EQ(reg("a"), 0x34u);
	EXPECT_EQ(reg("b"), 0x1200u);
	EXPECT_EQ(reg("X"), 0x78u);
	EXPECT_EQ(mode_of(s), int(M1X1));
	EXPECT_EQ(reg("PC"), CODE + 2);
	// two NOPs and REP, which ends this call too
	EXPECT_EQ(execute(100), 2 + 2 + 3);
	// The high byte of A waited in b and is joined again, 12h with 34h, while X comes back as
	// 0078h because narrowing cut its high byte off.
	EXPECT_EQ(reg("A"), 0x1234u);
	EXPECT_EQ(reg("a"), 0x1234u);
	EXPECT_EQ(reg("X"), 0x0078u);
	EXPECT_EQ(mode_of(s), int(M0X0));
	shutdown();

	// in emulation mode REP and SEP change the flags, never the widths
	boot_at(g65816_core, EMU, CODE);
	// REP #$3F, LDA #$12, NOP. Ending at CODE + 4 proves that LDA took one operand byte, so the
	// accumulator stayed at 8 bits although REP named M.
	load(CODE, { 0xc2, 0x3f, 0xa9, 0x12, 0xea });
	EXPECT_EQ(execute(5), 3 + 2);
	EXPECT_EQ(reg("P"), 0x30u);
	EXPECT_EQ(reg("PC"), CODE + 4);
	EXPECT_EQ(mode_of(s), int(EMU));
}

TEST_F(g65816_cases, XceMovesBetweenEmulationAndNative)
{
	boot_at(g65816_core, M0X0, CODE);
	// XCE swaps C and E. With C = 1 the first one enters emulation and leaves the old E, 0, in C;
	// this forces S from 1FF0h to 01F0h and splits A.
	load(CODE, { 0xfb, 0x18, 0xfb });   // XCE; CLC; XCE
	set_reg("A", 0x1234);
	set_reg("S", 0x1ff0);
	set_reg("C", 1);
	EXPECT_EQ(execute(100), 2);
	EXPECT_EQ(mode_of(s), int(EMU));
	EXPECT_EQ(reg("S"), 0x01f0u);
	EXPECT_EQ(reg("C"), 0u);
	EXPECT_EQ(reg("a"), 0x34u);
	EXPECT_EQ(reg("b"), 0x1200u);
	// CLC and XCE at 2 cycles each. The swap goes back to native and hands the old E, 1, to C. M
	// and X are still set from emulation mode, so the set is M1X1, and S stays at 01F0h.
	EXPECT_EQ(execute(100), 4);
	EXPECT_EQ(mode_of(s), int(M1X1));
	EXPECT_EQ(reg("C"), 1u);
	EXPECT_EQ(reg("S"), 0x01f0u);
}

TEST_F(g65816_cases, ABudgetOfOneRunsOneInstruction)
{
	for (const cpu_test_core *core : { &g65816_core, &g5a22_core })
	{
		// The budget is a lower bound: an instruction that has started is finished and charged in
		// full, 2 cycles on the G65C816 and 7 on the 5A22.
		boot_at(*core, EMU, CODE);
		load(CODE, { 0xea, 0xea });
		EXPECT_EQ(execute(1), core == &g65816_core ? 2 : 7);
		shutdown();
	}
}

TEST_F(g65816_cases, PcWrapsWithinTheBank)
{
	// The NOP is the last byte of bank 5. The next opcode must be the INX at 05:0000, and the DEX
	// at 06:0000 would give itself away by leaving X = FFh.
	boot_at(g65816_core, EMU, 0x05ffff);
	load(0x05ffff, { 0xea });
	load(0x050000, { 0xe8 });   // INX
	load(0x060000, { 0xca });   // DEX
	step();
	EXPECT_EQ(reg("PC"), 0x050000u);
	step();
	EXPECT_EQ(reg("X"), 1u);
}

// The IRQ handler at 9000h (a NOP), the vectors of both modes pointing there.
void install_irq_handler(cpu_test &t)
{
	// FFFEh and FFFAh are the emulation vectors of IRQ and NMI, FFEEh and FFEAh the native ones.
	// The NMI has its own handler at A000h, so PC alone tells which of the two was taken. PC reads
	// 9001h once the NOP of the IRQ handler has run.
	t.load(0xfffe, { 0x00, 0x90 });
	t.load(0xffee, { 0x00, 0x90 });
	t.load(0xfffa, { 0x00, 0xa0 });
	t.load(0xffea, { 0x00, 0xa0 });
	t.load(0x9000, { 0xea });
	t.load(0xa000, { 0xea });
}

TEST_F(g65816_cases, IrqIsTakenBeforeTheNextInstructionAndAcknowledgedOnLineOne)
{
	for (const cpu_test_core *core : { &g65816_core, &g5a22_core })
	{
		SCOPED_TRACE(core == &g65816_core ? "G65C816" : "5A22");
		const bool g = core == &g65816_core;
		boot_at(*core, EMU, CODE);
		install_irq_handler(*this);
		load(CODE, { 0xea });
		set_reg("I", 0);
		// Limits the recording to the top of the stack, so the list below holds the pushes without
		// the opcode and vector reads.
		watch_memory(0x01f0, 0x01ff);
		assert_irq(G65816_LINE_IRQ);
		// the IRQ's own cycles count in what the call reports
		EXPECT_EQ(execute(1), g ? 7 + 2 : 42 + 7);
		EXPECT_EQ(reg("PC"), 0x9001u);
		EXPECT_EQ(reg("I"), 1u);
		// Taking the request also drops the line inside the core; no clear from outside is needed
		// to keep it from being taken a second time.
		EXPECT_EQ(reg("line_irq"), 0u);
		EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { G65816_LINE_IRQ, -1 } }));
		// P pushed with bit 4 clear
		EXPECT_EQ(memory_accesses(), (std::vector<bus_access>{ W(0x01ff, 0x80), W(0x01fe, 0x00), W(0x01fd, 0x20) }));
		shutdown();
	}
	// native: the bank byte first, the native vector, 8/48
	boot_at(g65816_core, M1X1, 0x038000);
	install_irq_handler(*this);
	load(0x038000, { 0xea });
	set_reg("I", 0);
	// The stack takes four bytes here: bank 03h, then 80h and 00h of PC, then P = 30h with M and
	// X. The emulation case above pushes no bank byte.
	watch_memory(0x01f0, 0x01ff);
	assert_irq(G65816_LINE_IRQ);
	EXPECT_EQ(execute(1), 8 + 2);
	EXPECT_EQ(reg("PC"), 0x009001u);
	EXPECT_EQ(memory_accesses(),
	          (std::vector<bus_access>{ W(0x01ff, 0x03), W(0x01fe, 0x80), W(0x01fd, 0x00), W(0x01fc, 0x30) }));
}

TEST_F(g65816_cases, IrqWithISetEndsTheWaitWithoutBeingTaken)
{
	boot_at(g65816_core, EMU, CODE);
	install_irq_handler(*this);
	load(CODE, { 0xcb, 0xe8 });   // WAI; INX
	// WAI uses up what is left of the budget, so a waiting CPU reports the full 50 cycles, in this
	// call and in the next one.
	EXPECT_EQ(execute(50), 50);
	EXPECT_EQ(reg("stopped"), 1u);
	EXPECT_EQ(execute(50), 50);   // still waiting
	assert_irq(G65816_LINE_IRQ);
	EXPECT_EQ(reg("stopped"), 0u);
	step();
	EXPECT_EQ(reg("X"), 1u);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_TRUE(acks().empty());

	// with I clear the next call takes it, which ends the wait
	shutdown();
	boot_at(g65816_core, EMU, CODE);
	install_irq_handler(*this);
	load(CODE, { 0xcb, 0xe8 });
	set_reg("I", 0);
	execute(50);
	assert_irq(G65816_LINE_IRQ);
	EXPECT_EQ(reg("stopped"), 1u);
	execute(1);
	EXPECT_EQ(reg("PC"), 0x9001u);
	EXPECT_EQ(reg("stopped"), 0u);
}

TEST_F(g65816_cases, NmiIsServicedOncePerEdgeAndItsCyclesCountInTheNextCall)
{
	boot_at(g65816_core, EMU, CODE);
	install_irq_handler(*this);
	load(CODE, { 0xea, 0xea, 0xea, 0xea });
	// The pushes and the jump happen at once, before any execute call, so their 7 cycles cannot be
	// reported yet. The next call adds them to the 2 of the NOP at A000h.
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), 0xa000u);   // serviced inside the set-info call
	EXPECT_EQ(reg("I"), 1u);
	EXPECT_EQ(execute(1), 7 + 2);
	// PC is moved off the handler so that a second service would be visible.
	set_reg("PC", CODE);
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), CODE);   // still asserted: no new edge
	// Clearing the line arms the edge again, and the assertion after it is serviced like the
	// first.
	set_line(G65816_LINE_NMI, CLEAR_LINE);
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), 0xa000u);
	// The NMI makes no acknowledge callback, unlike the IRQ.
	EXPECT_TRUE(acks().empty());
}

// A machine's vector reader serves the IRQ only: BRK and the NMI read the
// bus. The native NMI pushes the bank too and leaves I alone.
uint8_t vector_from_bank_ff(address_space *space, offs_t address)
{
	// Maps a bank 0 vector address to the same offset in bank FF: 00FFEEh becomes FFFFEEh.
	return memory_read_byte_8be(space, address | 0xff0000);
}

TEST_F(g65816_cases, TheVectorReaderServesTheIrqAlone)
{
	boot_at(g65816_core, M1X1, 0x048000);
	install_irq_handler(*this);
	// One step covers the whole chain. The IRQ reads its vector at FF:FFEE and goes to B000h,
	// where the BRK runs at once and reads 00:FFE6, which leads to 9000h. Had the BRK gone through
	// the reader too, it would have taken its vector from FF:FFE6, which this test does not fill.
	load(0xffffee, { 0x00, 0xb0 });   // the IRQ vector in bank FF
	load(0x00b000, { 0x00 });         // a BRK there, its vector in bank 0
	load(0x00ffe6, { 0x00, 0x90 });
	load(0x048000, { 0xea });
	g65816_set_vector_reader(cpu, vector_from_bank_ff);
	set_reg("I", 0);
	assert_irq(G65816_LINE_IRQ);
	step();
	EXPECT_EQ(reg("PC"), 0x9000u);
	shutdown();

	boot_at(g65816_core, M0X0, 0x048000);
	install_irq_handler(*this);
	g65816_set_vector_reader(cpu, vector_from_bank_ff);
	watch_memory(0x01f0, 0x01ff);
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), 0xa000u);
	EXPECT_EQ(reg("I"), 1u);   // as the reset left it
	EXPECT_EQ(memory_accesses(),
	          (std::vector<bus_access>{ W(0x01ff, 0x04), W(0x01fe, 0x80), W(0x01fd, 0x00), W(0x01fc, 0x04) }));
	set_reg("I", 0);
	set_line(G65816_LINE_NMI, CLEAR_LINE);
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	EXPECT_EQ(reg("I"), 0u);
}

TEST_F(g65816_cases, SetOverflowSetsVAndLeavesTheIrqAlone)
{
	boot_at(g65816_core, EMU, CODE);
	// The SO pin acts on the V flag alone. The two checks after it make sure that its line number
	// is not taken for the IRQ line.
	set_line(G65816_LINE_SO, ASSERT_LINE);
	EXPECT_EQ(reg("V"), 1u);
	EXPECT_EQ(reg("line_irq"), 0u);
	EXPECT_EQ(reg("IRQ"), 0u);
}

TEST_F(g65816_cases, StpHoldsUntilReset)
{
	boot_at(g65816_core, EMU, CODE);
	install_irq_handler(*this);
	load(CODE, { 0xdb, 0xe8 });
	set_reg("I", 0);
	// STP uses up the whole budget, as WAI does.
	EXPECT_EQ(execute(20), 20);
	assert_irq(G65816_LINE_IRQ);
	set_line(G65816_LINE_NMI, ASSERT_LINE);
	// Neither line wakes the CPU: PC still stands behind the STP. The NMI line does read as
	// asserted, but no service has taken place.
	EXPECT_EQ(execute(20), 20);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(reg("NMI"), 1u);
}

/* ----- the debugger hook ----- */

// What the debugger writes before the next instruction (once), if not 0.
uint32_t hook_pc, hook_p;
int debugger_writes(running_device *device, offs_t)
{
	if (hook_pc != 0)
		cpu_write_register(device, CPUINFO_REGISTER + REG_GENPC, hook_pc);
	if (hook_p != 0)
		cpu_write_register(device, CPUINFO_REGISTER + G65816_P, hook_p);
	// Cleared so that the writes are made once. The hook runs before each instruction, and a PC
	// left here would pull execution back every time.
	hook_pc = hook_p = 0;
	return 0;
}

// A PC written in the hook is where the opcode is fetched, in the new bank.
TEST_F(g65816_cases, TheOpcodeIsFetchedAfterTheDebuggerHook)
{
	boot_at(g65816_core, EMU, CODE);
	load(CODE, { 0xe8 });         // INX
	// X and Y tell the two addresses apart: INY runs if the opcode is fetched after the hook, INX
	// if it was fetched before.
	load(0x029000, { 0xc8 });     // INY
	debug_every_instruction(debugger_writes);
	hook_pc = 0x029000;
	step();
	EXPECT_EQ(reg("X"), 0u);
	EXPECT_EQ(reg("Y"), 1u);
	EXPECT_EQ(reg("PC"), 0x029001u);
	// ppc holds the 16-bit address without its bank, and it is the address written by the hook,
	// not the one before it.
	EXPECT_EQ(s->ppc, 0x9000u);
	machine->debug_flags = 0;
}

// A P written in the hook that changes the widths: the instruction runs in
// the new set (an LDA # of one byte) and the call ends after it.
TEST_F(g65816_cases, AWidthChangedInTheDebuggerHookHoldsForTheNextInstruction)
{
	boot_at(g65816_core, M0X0, CODE);
	// With a 16-bit accumulator LDA # would take 12h and EAh and end at CODE + 3. P = 30h makes it
	// 8 bits wide, so it takes one byte and stops at CODE + 2.
	load(CODE, { 0xa9, 0x12, 0xea, 0xea });
	debug_every_instruction(debugger_writes);
	hook_p = 0x30;
	// The call ends after this one instruction, with 98 cycles unused, because the set has
	// changed.
	EXPECT_EQ(execute(100), 2);
	EXPECT_EQ(reg("a"), 0x12u);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(mode_of(s), int(M1X1));
	machine->debug_flags = 0;
}

/* ----- addressing, bus accesses and cycles ----- */

TEST_F(g65816_cases, AddressingModesReachTheirBytes)
{
	// The pairs differ in mode or in one register. The emulation page for (d) is the 256 bytes
	// counted from D: D 0112h + FFh = 0211h, and the next pointer byte comes from 0112h. For
	// (d,s),y the sum EFE8h + FFF0h keeps 16 bits, 12:EFD8, while (d),y carries from 12:FF80 + F0h
	// to 13:0070. A D with a nonzero low byte adds 1 cycle, or 6 on the 5A22, and so does a page
	// crossing: ADC (d),y pays both, 5 + 1 + 1 = 7. A third number in an access is its cycle after
	// the opcode fetch.
	run_bus_cases({
		{ "a 16-bit immediate at 05:FFFF reads 06:0000", M0X0, 0x05fffe, { 0xa9, 0x34 }, {}, { { 0x060000, { 0x12 } } },
		  0x05ffff, 0x060000, { R(0x05ffff, 0x34), R(0x060000, 0x12) }, 3, 3, { { "A", 0x1234 }, { "PC", 0x050001 } } },
		{ "LDA d in E with D FFF0 reads 01:0010", EMU, CODE, { 0xa5, 0x20 }, { { "D", 0xfff0 } }, {}, 0x010000, 0x01001f,
		  { R(0x010010) }, 4, 14 },
		{ "LDA d native with D FFF0 reads 00:0010", M1X1, CODE, { 0xa5, 0x20 }, { { "D", 0xfff0 } }, {}, 0x0000, 0x001f,
		  { R(0x0010) }, 4, 14 },
		{ "LDA (d) in E takes the pointer inside the page from D", EMU, CODE, { 0xb2, 0xff }, { { "D", 0x0112 } },
		  { { 0x0211, { 0x34 } }, { 0x0112, { 0x12 } } }, 0x0100, 0x12ff, { R(0x0211, 0x34), R(0x0112, 0x12), R(0x1234) }, 6,
		  26 },
		{ "LDA (d) native takes the pointer's bytes in a row", M1X1, CODE, { 0xb2, 0xff }, { { "D", 0x0112 } },
		  { { 0x0211, { 0x34, 0x12 } } }, 0x0100, 0x12ff, { R(0x0211, 0x34), R(0x0212, 0x12), R(0x1234) }, 6, 26 },
		{ "a native 16-bit direct read at FFFF ends in 01:0000", M0X0, CODE, { 0xa5, 0xff }, { { "D", 0xff00 } }, {},
		  0x00ffff, 0x010000, { R(0x00ffff), R(0x010000) }, 4, 9 },
		{ "LDA d,x in E stays in the page", EMU, CODE, { 0xb5, 0xff }, { { "X", 0xff } }, {}, 0x0000, 0x01ff, { R(0x00fe) },
		  4, 14 },
		{ "LDA a,y across a page pays the crossing, after the operand", EMU, CODE, { 0xb9, 0x35, 0x3c },
		  { { "DB", 0x12 }, { "Y", 0xff }, { "X", 0x00 } }, {}, 0x123c00, 0x123dff, { R(0x123d34, 0, 5) }, 5, 20 },
		{ "LDA a,y within the page does not, whatever X holds", EMU, CODE, { 0xb9, 0x35, 0x3c },
		  { { "DB", 0x12 }, { "Y", 0x01 }, { "X", 0xff } }, {}, 0x123c00, 0x123dff, { R(0x123c36, 0, 4) }, 4, 14 },
		{ "LDA (d,s),y wraps inside the data bank", M1X0, CODE, { 0xb3, 0x03 },
		  { { "S", 0x01f0 }, { "Y", 0xfff0 }, { "DB", 0x12 } }, { { 0x01f3, { 0xe8, 0xef } } }, 0x12ef00, 0x12efff,
		  { R(0x12efd8) }, 7, 32 },
		{ "LDA (d),y carries into the next bank and pays the crossing", M1X0, CODE, { 0xb1, 0x10 },
		  { { "Y", 0x00f0 }, { "DB", 0x12 } }, { { 0x0010, { 0x80, 0xff } } }, 0x130000, 0x1300ff, { R(0x130070) }, 6, 26 },
		{ "LDA [d],y wraps the whole space", EMU, CODE, { 0xb7, 0x10 }, { { "Y", 0xf0 } },
		  { { 0x0010, { 0x80, 0xff, 0xff } } }, 0x0070, 0x007f, { R(0x0070) }, 6, 26 },
		{ "LDA d with D 1200 pays no direct-page charge", EMU, CODE, { 0xa5, 0x10 }, { { "D", 0x1200 } }, {}, 0x1200,
		  0x12ff, { R(0x1210, 0, 3) }, 3, 8 },
		{ "LDA d with D 1201 pays it before the access", EMU, CODE, { 0xa5, 0x10 }, { { "D", 0x1201 } }, {}, 0x1200,
		  0x12ff, { R(0x1211, 0, 4) }, 4, 14 },
		{ "LDA d,x with D 1201 never pays it", EMU, CODE, { 0xb5, 0x10 }, { { "D", 0x1201 } }, {}, 0x1200, 0x12ff,
		  { R(0x1211) }, 4, 14 },
		{ "LDA al,x carries into the bank", M1X0, CODE, { 0xbf, 0xff, 0xff, 0x12 }, { { "X", 0x0002 } }, {}, 0x130000,
		  0x1300ff, { R(0x130001) }, 5, 20 },
		{ "ADC (d),y with both extra charges", EMU, CODE, { 0x71, 0x10 }, { { "D", 0x1201 }, { "Y", 0x20 } },
		  { { 0x1211, { 0xf0, 0x12 } } }, 0x1300, 0x13ff, { R(0x1310) }, 7, 32 },
	});
}

TEST_F(g65816_cases, StackAccessesWrapByMode)
{
	// Pushes store the high byte first. In emulation mode S wraps inside page 1, so a push at
	// 0100h goes on at 01FFh and a pull with S = 01FFh reads 0100h. In native mode it wraps over
	// 16 bits, 0000h to FFFFh. PER adds its offset to the address after the instruction: 7FFFh + 3
	// + 1234h = 9236h. PEI makes its two direct page reads before the first push.
	run_bus_cases({
		{ "PHD in E stays in page 1", EMU, CODE, { 0x0b }, { { "D", 0x1234 }, { "S", 0x0100 } }, {}, 0x0100, 0x01ff,
		  { W(0x0100, 0x12), W(0x01ff, 0x34) }, 4, 9, { { "S", 0x01fe } } },
		{ "PHA at S 0000 native wraps to FFFF", M0X0, 0x018000, { 0x48 }, { { "A", 0xbbaa }, { "S", 0x0000 } }, {},
		  0x0000, 0xffff, { W(0x0000, 0xbb), W(0xffff, 0xaa) }, 4, 9, { { "S", 0xfffe } } },
		{ "PLD in E wraps within page 1", EMU, CODE, { 0x2b }, {}, { { 0x0100, { 0x34, 0x12 } } }, 0x0100, 0x01ff,
		  { R(0x0100, 0x34), R(0x0101, 0x12) }, 5, 15, { { "D", 0x1234 }, { "S", 0x0101 } } },
		{ "a native 16-bit pull at FFFF", M0X0, 0x018000, { 0x68 }, { { "S", 0xffff } }, { { 0x0000, { 0x01, 0x80 } } },
		  0x0000, 0x00ff, { R(0x0000, 0x01), R(0x0001, 0x80) }, 5, 15, { { "A", 0x8001 }, { "N", 1 } } },
		{ "PEA in E", EMU, CODE, { 0xf4, 0x34, 0x12 }, { { "S", 0x0100 } }, {}, 0x0100, 0x01ff,
		  { W(0x0100, 0x12), W(0x01ff, 0x34) }, 5, 15, { { "S", 0x01fe } } },
		{ "PEI reads through the direct page first", EMU, CODE, { 0xd4, 0x10 }, { { "D", 0x0001 } },
		  { { 0x0011, { 0x78, 0x56 } } }, 0x0000, 0x01ff, { R(0x0011, 0x78), R(0x0012, 0x56), W(0x01ff, 0x56), W(0x01fe, 0x78) },
		  7, 17 },
		{ "PER pushes the address after it plus the offset", EMU, 0x7fff, { 0x62, 0x34, 0x12 }, {}, {}, 0x0100, 0x01ff,
		  { W(0x01ff, 0x92), W(0x01fe, 0x36) }, 6, 11 },
		{ "PHP in E with every flag clear", EMU, CODE, { 0x08 }, { { "P", 0 } }, {}, 0x0100, 0x01ff, { W(0x01ff, 0x30) }, 3,
		  8 },
		{ "PHP native", M0X0, CODE, { 0x08 }, { { "P", 0 } }, {}, 0x0100, 0x01ff, { W(0x01ff, 0x00) }, 3, 8 },
	});
}

TEST_F(g65816_cases, ControlFlowMakesItsAccesses)
{
	// Targets count from the next instruction and keep 16 bits: BRL at 8000h gives 8003h + 9000h =
	// 1003h in the same bank. Crossing a page costs a branch extra in emulation mode alone, 4
	// cycles against 3. Calls push the address of their last byte, 8002h for JSR, and the returns
	// add 1, so RTS pulling FFFFh continues at 0000h. BRK pushes the address after its signature
	// byte. The native RTI pulls P first, and the width change that brings joins a and b, hence a
	// = 5678h with b = 0.
	run_bus_cases({
		{ "BNE across a page in E reads its offset before the charge", EMU, 0x80e0, { 0xd0, 0x40 }, {}, {}, 0x80e0, 0x80e1,
		  { R(0x80e0, 0xd0, 0), R(0x80e1, 0x40, 0) }, 4, 14, { { "PC", 0x8122 } } },
		{ "BNE across a page native", M0X0, 0x80e0, { 0xd0, 0x40 }, {}, {}, 0x80e0, 0x80e1,
		  { R(0x80e0, 0xd0, 0), R(0x80e1, 0x40, 0) }, 3, 8, { { "PC", 0x8122 } } },
		{ "BEQ not taken", EMU, CODE, { 0xf0, 0x40 }, {}, {}, 0x0000, 0x00ff, {}, 2, 7, { { "PC", 0x8002 } } },
		{ "BRA wraps in the bank", M1X1, 0x03fff0, { 0x80, 0x40 }, {}, {}, 0x0000, 0x00ff, {}, 3, 8, { { "PC", 0x030032 } } },
		{ "BRL wraps in the bank", EMU, 0x058000, { 0x82, 0x00, 0x90 }, {}, {}, 0x0000, 0x00ff, {}, 4, 14,
		  { { "PC", 0x051003 } } },
		{ "JMP (a) reads its pointer in bank 0", EMU, 0x028000, { 0x6c, 0xff, 0x12 }, {},
		  { { 0x0012ff, { 0x00 } }, { 0x001300, { 0x90 } } }, 0x1200, 0x13ff, { R(0x12ff, 0x00), R(0x1300, 0x90) }, 5, 25,
		  { { "PC", 0x029000 } } },
		{ "JMP (a,x) reads its pointer in the program bank", M1X0, 0x028000, { 0x7c, 0x00, 0x12 }, { { "X", 0x0ff } },
		  { { 0x0212ff, { 0x00, 0x90 } } }, 0x021200, 0x0213ff, { R(0x0212ff, 0x00), R(0x021300, 0x90) }, 5, 25,
		  { { "PC", 0x029000 } } },
		{ "JML [FFFE] reads into bank 1", EMU, CODE, { 0xdc, 0xfe, 0xff }, {},
		  { { 0x00fffe, { 0x00, 0x90, 0x05 } } }, 0x00fffe, 0x010000, { R(0xfffe, 0x00), R(0xffff, 0x90), R(0x10000, 0x05) },
		  6, 11, { { "PC", 0x059000 } } },
		{ "JML long", EMU, CODE, { 0x5c, 0x56, 0x34, 0x12 }, {}, {}, 0x0000, 0x00ff, {}, 4, 19, { { "PC", 0x123456 } } },
		{ "JSL in E keeps S in page 1", EMU, CODE, { 0x22, 0x00, 0x90, 0x02 }, { { "S", 0x0100 } }, {}, 0x0100, 0x01ff,
		  { W(0x0100, 0x00), W(0x01ff, 0x80), W(0x01fe, 0x03) }, 8, 13, { { "PC", 0x029000 }, { "S", 0x01fd } } },
		{ "RTL in E keeps S in page 1", EMU, CODE, { 0x6b }, { { "S", 0x01fe } },
		  { { 0x01ff, { 0x34 } }, { 0x0100, { 0x12, 0x05 } } }, 0x0100, 0x01ff, { R(0x01ff, 0x34), R(0x0100, 0x12), R(0x0101, 0x05) },
		  6, 36, { { "PC", 0x051235 } } },
		{ "JSR native at S 0000", M1X1, 0x018000, { 0x20, 0x00, 0x90 }, { { "S", 0x0000 } }, {}, 0x0000, 0xffff,
		  { W(0x0000, 0x80), W(0xffff, 0x02) }, 5, 15, { { "PC", 0x019000 }, { "S", 0xfffe } } },
		{ "JSR (a,x) pushes after reading the pointer", EMU, CODE, { 0xfc, 0x00, 0x90 }, { { "X", 0x02 } },
		  { { 0x9002, { 0x00, 0xa0 } } }, 0x0100, 0x01ff, { W(0x01ff, 0x80), W(0x01fe, 0x02) }, 7, 27, { { "PC", 0xa000 } } },
		{ "RTS pulling FFFF continues at 0000 of the bank", EMU, 0x048000, { 0x60 }, { { "S", 0x01fd } },
		  { { 0x01fe, { 0xff, 0xff } } }, 0x0100, 0x01ff, { R(0x01fe, 0xff), R(0x01ff, 0xff) }, 6, 36, { { "PC", 0x040000 } } },
		{ "RTI native pulling P 00 switches to M0X0 and pulls four bytes", M1X1, CODE, { 0x40 },
		  { { "S", 0x01f0 }, { "A", 0x5678 } }, { { 0x01f1, { 0x00, 0x34, 0x12, 0x03 } } }, 0x0100, 0x01ff,
		  { R(0x01f1, 0x00), R(0x01f2, 0x34), R(0x01f3, 0x12), R(0x01f4, 0x03) }, 8, 48,
		  { { "PC", 0x031234 }, { "mode", M0X0 }, { "a", 0x5678 }, { "b", 0 } } },
		{ "RTI in E pulls three bytes and keeps the widths", EMU, CODE, { 0x40 }, { { "S", 0x01f0 } },
		  { { 0x01f1, { 0x00, 0x34, 0x12, 0x03 } } }, 0x0100, 0x01ff, { R(0x01f1, 0x00), R(0x01f2, 0x34), R(0x01f3, 0x12) },
		  7, 42, { { "PC", 0x1234 }, { "mode", EMU } } },
		{ "BRK in E pushes P with bit 4 set", EMU, 0x028000, { 0x00, 0xea }, { { "C", 1 } },
		  { { 0xfffe, { 0x00, 0x90 } } }, 0x0100, 0x01ff, { W(0x01ff, 0x80), W(0x01fe, 0x02), W(0x01fd, 0x35) }, 7, 42,
		  { { "PC", 0x9000 }, { "I", 1 } } },
		{ "COP native pushes the bank and takes FFE4", M0X0, 0x028000, { 0x02, 0xea }, { { "P", 0x08 } },
		  { { 0xffe4, { 0x00, 0x90 } } }, 0x0100, 0x01ff, { W(0x01ff, 0x02), W(0x01fe, 0x80), W(0x01fd, 0x02), W(0x01fc, 0x08) },
		  8, 48, { { "PC", 0x9000 }, { "dec", 0 }, { "I", 1 } } },
		{ "WDM at the end of a bank", EMU, 0x02fffe, { 0x42, 0x99 }, {}, {}, 0x0000, 0x00ff, {}, 2, 7, { { "PC", 0x020000 } } },
	});
}

TEST_F(g65816_cases, ReadModifyWriteMakesNoDummyAccess)
{
	// The access lists are compared whole, so an extra read or write inside the window fails a
	// case. Words are read low byte first and written back in the same order. ASL takes its word
	// from 00:FFFF and 01:0000: 8001h shifted gives 0002h with C set. TSB and TRB set Z from A AND
	// the old byte, not from what they store: 0Fh AND F0h is 0, so Z is 1 although FFh is written.
	run_bus_cases({
		{ "INC a at 16 bits in bank 7E", M0X0, CODE, { 0xee, 0x00, 0x10 }, { { "DB", 0x7e } },
		  { { 0x7e1000, { 0xff, 0x12 } } }, 0x7e0000, 0x7effff,
		  { R(0x7e1000, 0xff), R(0x7e1001, 0x12), W(0x7e1000, 0x00), W(0x7e1001, 0x13) }, 8, 18 },
		{ "INC d with D 0001", EMU, CODE, { 0xe6, 0x10 }, { { "D", 0x0001 } }, {}, 0x0000, 0x00ff,
		  { R(0x0011), W(0x0011, 0x01) }, 6, 16 },
		{ "INC d,x with D 0001", EMU, CODE, { 0xf6, 0x10 }, { { "D", 0x0001 } }, {}, 0x0000, 0x00ff,
		  { R(0x0011), W(0x0011, 0x01) }, 6, 16 },
		{ "INC a,x across a page", M1X1, CODE, { 0xfe, 0xf0, 0x12 }, { { "X", 0x20 } }, {}, 0x1200, 0x13ff,
		  { R(0x1310), W(0x1310, 0x01) }, 8, 28 },
		{ "INC a,x within the page", M1X1, CODE, { 0xfe, 0xf0, 0x12 }, { { "X", 0x0f } }, {}, 0x1200, 0x13ff,
		  { R(0x12ff), W(0x12ff, 0x01) }, 7, 22 },
		{ "INC d,x in E stays in the page from D", EMU, CODE, { 0xf6, 0xf8 }, { { "D", 0x0100 }, { "X", 0x10 } }, {},
		  0x0100, 0x02ff, { R(0x0108), W(0x0108, 0x01) }, 6, 16 },
		{ "INC d,x native does not", M1X1, CODE, { 0xf6, 0xf8 }, { { "D", 0x0100 }, { "X", 0x10 } }, {}, 0x0100, 0x02ff,
		  { R(0x0208), W(0x0208, 0x01) }, 6, 16 },
		{ "ASL d at 16 bits with the high byte in bank 1", M0X0, CODE, { 0x06, 0xff }, { { "D", 0xff00 } },
		  { { 0x00ffff, { 0x01 } }, { 0x010000, { 0x80 } } }, 0x00ffff, 0x010000,
		  { R(0xffff, 0x01), R(0x10000, 0x80), W(0xffff, 0x02), W(0x10000, 0x00) }, 7, 12, { { "C", 1 } } },
		{ "TSB a", EMU, CODE, { 0x0c, 0x00, 0x12 }, { { "A", 0x0f } }, { { 0x1200, { 0xf0 } } }, 0x1200, 0x12ff,
		  { R(0x1200, 0xf0), W(0x1200, 0xff) }, 6, 16, { { "Z", 1 } } },
		{ "TRB d", EMU, CODE, { 0x14, 0x00 }, { { "A", 0x0f } }, { { 0x0000, { 0xff } } }, 0x0000, 0x00ff,
		  { R(0x0000, 0xff), W(0x0000, 0xf0) }, 5, 10, { { "Z", 0 } } },
		{ "STA a,x across a page costs the crossing", EMU, CODE, { 0x9d, 0xf0, 0x34 }, { { "DB", 0x12 }, { "X", 0x10 }, { "A", 0x5a } },
		  {}, 0x123400, 0x1235ff, { W(0x123500, 0x5a) }, 6, 26 },
		{ "STZ a writes two zero bytes at 16 bits", M0X0, CODE, { 0x9c, 0x00, 0x12 }, {},
		  { { 0x1200, { 0x11, 0x22, 0x33 } } }, 0x1200, 0x12ff, { W(0x1200, 0), W(0x1201, 0) }, 5, 15 },
		{ "an 8-bit STA writes a alone", M1X0, CODE, { 0x8d, 0x00, 0x12 }, { { "A", 0x1155 } }, {}, 0x1200, 0x12ff,
		  { W(0x1200, 0x55) }, 4, 14 },
	});
}

/* ----- instructions as tables of cases ----- */

cpu_case in(int mode, const char *name) { return cpu_case(name).reg("mode", uint64_t(mode)); }

TEST_F(g65816_cases, DecimalArithmeticAtBothWidths)
{
	// The operands are given as hex digits that read as decimal, and c is the incoming carry.
	const auto adc8 = [](uint8_t a, uint8_t m, int c) {
		return in(EMU, "ADC").code({ 0x69, m }).reg("A", a).reg("dec", 1).reg("C", uint64_t(c));
	};
	// For SBC the carry works as an inverted borrow: c = 1 subtracts just the operand, c = 0 one
	// more.
	const auto sbc8 = [](uint8_t a, uint8_t m, int c) {
		return in(EMU, "SBC").code({ 0xe9, m }).reg("A", a).reg("dec", 1).reg("C", uint64_t(c));
	};
	// The 16-bit immediates are stored low byte first, and mode M0X0 makes the instruction take
	// both bytes.
	const auto adc16 = [](uint16_t a, uint16_t m, int c) {
		return in(M0X0, "ADC16").code({ 0x69, uint8_t(m), uint8_t(m >> 8) }).reg("A", a).reg("dec", 1).reg("C", uint64_t(c));
	};
	const auto sbc16 = [](uint16_t a, uint16_t m, int c) {
		return in(M0X0, "SBC16").code({ 0xe9, uint8_t(m), uint8_t(m >> 8) }).reg("A", a).reg("dec", 1).reg("C", uint64_t(c));
	};
	// Decimal sums wrap at 100 or 10000 with C set: 58 + 46 + 1 = 105 leaves 05h. A subtraction
	// that borrows clears C, so 00 - 01 gives 99h. V still follows the signed view of the bytes,
	// which is why 79h + 01h = 80h sets it. Digits above 9 are pinned down too: 0Fh + 0Fh must
	// give 14h, and 9Ah + 00h becomes 00h with a carry.
	run_cases({
		adc8(0x99, 0x01, 0).expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1).expect_reg("N", 0).expect_reg("V", 0).cycles(2),
		adc8(0x58, 0x46, 1).expect_reg("A", 0x05).expect_reg("C", 1).expect_reg("V", 1),
		adc8(0x79, 0x01, 0).expect_reg("A", 0x80).expect_reg("N", 1).expect_reg("V", 1).expect_reg("C", 0),
		adc8(0x50, 0x50, 0).expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1).expect_reg("V", 1),
		adc8(0x0f, 0x0f, 0).expect_reg("A", 0x14).expect_reg("C", 0),
		adc8(0xff, 0xff, 1).expect_reg("A", 0x55).expect_reg("C", 1),
		adc8(0x9a, 0x00, 0).expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1),
		sbc8(0x00, 0x01, 1).expect_reg("A", 0x99).expect_reg("C", 0).expect_reg("N", 1).expect_reg("V", 0),
		sbc8(0x80, 0x01, 1).expect_reg("A", 0x79).expect_reg("C", 1).expect_reg("V", 1),
		sbc8(0x00, 0x00, 0).expect_reg("A", 0x99).expect_reg("C", 0),
		sbc8(0x10, 0x0a, 1).expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1),
		adc16(0x9999, 0x0001, 0).expect_reg("A", 0x0000).expect_reg("C", 1).expect_reg("Z", 1).cycles(3),
		adc16(0x1234, 0x8766, 0).expect_reg("A", 0x0000).expect_reg("C", 1),
		adc16(0x7999, 0x0001, 0).expect_reg("A", 0x8000).expect_reg("N", 1).expect_reg("V", 1).expect_reg("C", 0),
		sbc16(0x0000, 0x0001, 1).expect_reg("A", 0x9999).expect_reg("C", 0).expect_reg("N", 1),
		sbc16(0x8000, 0x0001, 1).expect_reg("A", 0x7999).expect_reg("V", 1).expect_reg("C", 1),
		sbc16(0x0100, 0x0001, 1).expect_reg("A", 0x0099).expect_reg("C", 1),
	});
}

TEST_F(g65816_cases, BinaryArithmeticAndCompares)
{
	// The width of an immediate follows the register it belongs to: CMP and ADC go by M, CPX by X,
	// and PC shows how many bytes were taken. An 8-bit operation leaves b alone, so 127Fh + 1 =
	// 1280h. Compares leave V as it was and put "no borrow" in C: 40h - 41h gives N with C clear.
	// The source rows fix what the context field holds afterwards, the operand for 8-bit ADC and
	// SBC and 0 for CMP.
	run_cases({
		in(M1X1, "ADC 8 overflows and leaves b").code({ 0x69, 0x01 }).reg("A", 0x127f)
			.expect_reg("A", 0x1280).expect_reg("N", 1).expect_reg("V", 1).expect_reg("C", 0).expect_reg("source", 0x01),
		in(M0X0, "ADC 16 carries out").code({ 0x69, 0x01, 0x00 }).reg("A", 0xffff)
			.expect_reg("A", 0).expect_reg("C", 1).expect_reg("Z", 1).cycles(3),
		in(M1X0, "SBC 8 overflows").code({ 0xe9, 0x01 }).reg("A", 0x80).reg("C", 1)
			.expect_reg("A", 0x7f).expect_reg("V", 1).expect_reg("C", 1).expect_reg("source", 0x01),
		in(M0X1, "SBC 16 borrows").code({ 0xe9, 0x01, 0x00 }).reg("A", 0x0000).reg("C", 1)
			.expect_reg("A", 0xffff).expect_reg("C", 0).expect_reg("N", 1),
		in(M0X0, "CMP 16").code({ 0xc9, 0x01, 0x00 }).reg("A", 0x8000)
			.expect_reg("N", 0).expect_reg("Z", 0).expect_reg("C", 1),
		in(M1X1, "CMP 8 keeps V and looks at a alone").code({ 0xc9, 0x41 }).reg("A", 0x4040).reg("V", 1)
			.expect_reg("N", 1).expect_reg("Z", 0).expect_reg("C", 0).expect_reg("V", 1).expect_reg("source", 0),
		in(M1X0, "CPX # reads two bytes with 16-bit X").code({ 0xe0, 0x34, 0x12 }).reg("X", 0x1234)
			.expect_reg("Z", 1).expect_reg("C", 1).expect_reg("PC", CODE + 3).cycles(3),
		in(M0X1, "CPX # reads one with 8-bit X").code({ 0xe0, 0x34, 0x12 }).reg("X", 0x34)
			.expect_reg("Z", 1).expect_reg("PC", CODE + 2).cycles(2),
		in(M0X1, "CMP # reads two with a 16-bit accumulator").code({ 0xc9, 0x34, 0x12 }).reg("A", 0x1234)
			.expect_reg("Z", 1).expect_reg("PC", CODE + 3),
		in(EMU, "ADC in decimal keeps its cost").code({ 0x6d, 0x00, 0x12 }).reg("dec", 1).mem(0x1200, { 0x01 }).reg("A", 0x09)
			.expect_reg("A", 0x10).cycles(4),
	});
}

TEST_F(g65816_cases, LogicalAndBitTests)
{
	// BIT with an immediate changes Z alone; with memory it also copies the top two bits to N and
	// V. The raw fields show how V is kept, as the operand moved up one place so that bit 6 lands
	// in bit 7: C0h becomes 180h, and the high byte 40h of a word becomes 80h. For AND d,x with D
	// 0112h, FFh + 1 wraps to 0112h in emulation mode and goes on to 0212h in native mode; the two
	// bytes there differ, so A tells which was read.
	run_cases({
		in(M0X0, "BIT # sets Z only").code({ 0x89, 0x00, 0x80 }).reg("A", 0x8000).reg("N", 1).reg("V", 1)
			.expect_reg("Z", 0).expect_reg("N", 1).expect_reg("V", 1).expect_reg("PC", CODE + 3).cycles(3),
		in(M0X0, "BIT # with no common bit").code({ 0x89, 0x00, 0x40 }).reg("A", 0x8000).expect_reg("Z", 1),
		in(M1X1, "BIT d takes N and V from the byte").code({ 0x24, 0x10 }).reg("A", 0x3f).mem(0x0010, { 0xc0 })
			.expect_reg("N", 1).expect_reg("V", 1).expect_reg("Z", 1).expect_reg("flag_n", 0xc0).expect_reg("flag_v", 0x180),
		in(M0X1, "BIT a at 16 bits").code({ 0x2c, 0x00, 0x12 }).reg("A", 0x00ff).mem(0x1200, { 0x00, 0x40 })
			.expect_reg("N", 0).expect_reg("V", 1).expect_reg("Z", 1).expect_reg("flag_n", 0x40).expect_reg("flag_v", 0x80),
		in(M1X0, "BIT # ignores b").code({ 0x89, 0xff }).reg("A", 0xff00).expect_reg("Z", 1),
		in(M1X1, "ORA # leaves b").code({ 0x09, 0x80 }).reg("A", 0x1200)
			.expect_reg("A", 0x1280).expect_reg("N", 1).expect_reg("Z", 0).cycles(2),
		in(M0X0, "AND # at 16 bits").code({ 0x29, 0xff, 0x00 }).reg("A", 0xff00)
			.expect_reg("A", 0).expect_reg("Z", 1).expect_reg("N", 0).expect_reg("PC", CODE + 3),
		in(M0X0, "EOR a at 16 bits").code({ 0x4d, 0x00, 0x12 }).reg("A", 0xffff).reg("C", 1).mem(0x1200, { 0xff, 0xff })
			.expect_reg("A", 0).expect_reg("Z", 1).expect_reg("C", 1).cycles(5),
		in(M0X0, "ORA [d],y reads six bytes").code({ 0x17, 0x20 }).reg("Y", 0x10).mem(0x0020, { 0x00, 0x80, 0x7e })
			.mem(0x7e8010, { 0x01, 0x80 }).expect_reg("A", 0x8001).cycles(7),
		in(EMU, "AND d,x in E with D 0112").code({ 0x35, 0xff }).reg("D", 0x0112).reg("X", 0x01).reg("A", 0xff)
			.mem(0x0112, { 0x5a }).mem(0x0212, { 0xa5 }).expect_reg("A", 0x5a),
		in(M1X1, "AND d,x native with D 0112").code({ 0x35, 0xff }).reg("D", 0x0112).reg("X", 0x01).reg("A", 0xff)
			.mem(0x0112, { 0x5a }).mem(0x0212, { 0xa5 }).expect_reg("A", 0xa5),
	});
}

TEST_F(g65816_cases, LoadsAndStores)
{
	// LDA goes by M, while LDX, LDY and their stores go by X. In the LDX a,y pair the index that
	// is not used gets the opposite size: 1235h + FFh = 1334h crosses a page through Y with X = 0,
	// and the other case has X = FFh and must not pay. The 99h behind the target of the 8-bit STY
	// shows that no second byte is written.
	run_cases({
		in(EMU, "LDA # in E leaves b").code({ 0xa9, 0x80 }).reg("A", 0x1200)
			.expect_reg("A", 0x1280).expect_reg("N", 1).expect_reg("Z", 0).cycles(2),
		in(M0X0, "LDA # at 16 bits").code({ 0xa9, 0x00, 0x80 }).expect_reg("A", 0x8000).expect_reg("N", 1)
			.expect_reg("PC", CODE + 3).cycles(3),
		in(M1X0, "LDX # at 16 bits sets N").code({ 0xa2, 0x00, 0x80 }).expect_reg("X", 0x8000).expect_reg("N", 1)
			.expect_reg("flag_n", 0x80),
		in(M1X1, "LDX # at 8 bits").code({ 0xa2, 0x00, 0x80 }).expect_reg("X", 0).expect_reg("Z", 1).expect_reg("PC", CODE + 2),
		in(EMU, "LDA of zero keeps C").code({ 0xa9, 0x00 }).reg("C", 1).expect_reg("C", 1).expect_reg("Z", 1),
		in(M0X1, "LDX a,y pays the crossing with Y").code({ 0xbe, 0x35, 0x12 }).reg("Y", 0xff).reg("X", 0).cycles(5),
		in(M0X1, "LDX a,y within the page").code({ 0xbe, 0x35, 0x12 }).reg("Y", 0x01).reg("X", 0xff).cycles(4),
		in(M0X0, "STX d,y at 16 bits").code({ 0x96, 0x10 }).reg("X", 0x1234).reg("Y", 0x0002)
			.expect_mem(0x0012, { 0x34, 0x12 }).cycles(5),
		in(M1X1, "STY d,x at 8 bits").code({ 0x94, 0x10 }).reg("Y", 0x34).reg("X", 0x02).mem(0x0013, { 0x99 })
			.expect_mem(0x0012, { 0x34, 0x99 }).cycles(4),
	});
}

TEST_F(g65816_cases, Transfers)
{
	// The destination sets the width: TAX into a 16-bit X takes b as well, and TXA into an 8-bit
	// accumulator keeps b. TSC and TDC move 16 bits whatever M says and take the flags from the
	// whole word, so D = 8000h gives N although a is 00h. XBA flags the new low byte instead, 80h
	// out of 80F1h. TCS leaves the flags alone, and in emulation mode the high byte of S stays
	// 01h.
	run_cases({
		in(M1X0, "TAX takes b and a into a 16-bit X").code({ 0xaa }).reg("A", 0x80f1)
			.expect_reg("X", 0x80f1).expect_reg("N", 1).cycles(2),
		in(M0X1, "TAX into an 8-bit X").code({ 0xaa }).reg("A", 0x80f1).expect_reg("X", 0xf1).expect_reg("N", 1),
		in(M1X0, "TXA into an 8-bit accumulator leaves b").code({ 0x8a }).reg("X", 0x82f2).reg("A", 0x8000)
			.expect_reg("a", 0xf2).expect_reg("b", 0x8000).expect_reg("N", 1),
		in(M0X1, "TXA into a 16-bit accumulator").code({ 0x8a }).reg("X", 0xf2).reg("A", 0xffff)
			.expect_reg("A", 0x00f2).expect_reg("N", 0),
		in(EMU, "TSC in E").code({ 0x3b }).reg("S", 0x01f4).expect_reg("a", 0xf4).expect_reg("b", 0x0100)
			.expect_reg("N", 0).expect_reg("Z", 0),
		in(EMU, "TCS in E").code({ 0x1b }).reg("A", 0x12f1).reg("N", 1).expect_reg("S", 0x01f1).expect_reg("N", 1),
		in(M0X0, "TCS native").code({ 0x1b }).reg("A", 0x12f1).expect_reg("S", 0x12f1),
		in(EMU, "TXS in E").code({ 0x9a }).reg("X", 0xf2).expect_reg("S", 0x01f2),
		in(EMU, "TCD takes all of C").code({ 0x5b }).reg("A", 0x80f1).expect_reg("D", 0x80f1).expect_reg("N", 1),
		in(M1X1, "TDC into an 8-bit accumulator").code({ 0x7b }).reg("D", 0x8000)
			.expect_reg("a", 0x00).expect_reg("b", 0x8000).expect_reg("N", 1).expect_reg("Z", 0),
		in(M0X0, "XBA swaps and flags the low byte").code({ 0xeb }).reg("A", 0x80f1)
			.expect_reg("A", 0xf180).expect_reg("N", 1).expect_reg("Z", 0).cycles(3),
		in(M1X1, "XBA with a zero low result").code({ 0xeb }).reg("A", 0x0012)
			.expect_reg("A", 0x1200).expect_reg("Z", 1).cycles(2),
		in(M0X0, "TSX at 16 bits").code({ 0xba }).reg("S", 0x8123).expect_reg("X", 0x8123).expect_reg("N", 1),
		in(M0X1, "TXY at 8 bits").code({ 0x9b }).reg("X", 0x80).expect_reg("Y", 0x80).expect_reg("N", 1),
		in(EMU, "PLB sets N and the data bank").code({ 0xab }).mem(0x0100, { 0x80 })
			.expect_reg("DB", 0x80).expect_reg("N", 1).cycles(4),
		in(EMU, "PLB of zero sets Z").code({ 0xab }).mem(0x0100, { 0x00 }).expect_reg("Z", 1),
	});
}

TEST_F(g65816_cases, IncrementsShiftsAndRotates)
{
	// Carries leave and enter at the top of the current width. ROL of 8000h with C = 1 gives 0001h
	// and C = 1 again, and ROR A of 0002h with C = 1 gives 8001h and clears C. INC wraps FFh to
	// 00h without touching C or b, so 12FFh becomes 1200h rather than 1300h.
	run_cases({
		in(M1X1, "INC A at 8 bits").code({ 0x1a }).reg("A", 0x12ff).reg("C", 1)
			.expect_reg("A", 0x1200).expect_reg("Z", 1).expect_reg("N", 0).expect_reg("C", 1).cycles(2),
		in(M0X0, "DEC A at 16 bits").code({ 0x3a }).reg("A", 0).expect_reg("A", 0xffff).expect_reg("N", 1),
		in(M1X0, "DEX at 16 bits").code({ 0xca }).reg("X", 0).expect_reg("X", 0xffff).expect_reg("N", 1),
		in(M0X1, "DEX at 8 bits").code({ 0xca }).reg("X", 0).expect_reg("X", 0xff).expect_reg("N", 1),
		in(M0X0, "ASL A at 16 bits").code({ 0x0a }).reg("A", 0x8000)
			.expect_reg("A", 0).expect_reg("C", 1).expect_reg("Z", 1).expect_reg("N", 0),
		in(M1X0, "ASL A at 8 bits leaves b").code({ 0x0a }).reg("A", 0x1280)
			.expect_reg("a", 0).expect_reg("b", 0x1200).expect_reg("C", 1),
		in(M0X0, "ROL a word").code({ 0x2e, 0x00, 0x12 }).reg("C", 1).mem(0x1200, { 0x00, 0x80 })
			.expect_mem(0x1200, { 0x01, 0x00 }).expect_reg("C", 1).expect_reg("N", 0).expect_reg("Z", 0).cycles(8),
		in(M1X1, "ROR a byte").code({ 0x6e, 0x00, 0x12 }).reg("C", 1).mem(0x1200, { 0x01 })
			.expect_mem(0x1200, { 0x80 }).expect_reg("C", 1).expect_reg("N", 1).cycles(6),
		in(EMU, "LSR clears N").code({ 0x4a }).reg("A", 0x01).reg("N", 1)
			.expect_reg("A", 0).expect_reg("Z", 1).expect_reg("C", 1).expect_reg("N", 0),
		in(M0X0, "ROR A at 16 bits").code({ 0x6a }).reg("A", 0x0002).reg("C", 1).expect_reg("A", 0x8001).expect_reg("C", 0),
	});
}

TEST_F(g65816_cases, BlockMovesMoveOneBytePerExecution)
{
	boot_at(g65816_core, M0X0, CODE);
	// The destination bank comes first in the code and the source bank second, the reverse of the
	// order in the comment beside it.
	load(CODE, { 0x54, 0x7f, 0x7e });   // MVN 7E -> 7F
	load(0x7e1000, { 0x11, 0x22, 0x33, 0x44 });
	// A holds the count less one, so 2 moves three bytes.
	set_reg("A", 2);
	set_reg("X", 0x1000);
	set_reg("Y", 0x2000);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg("A"), 1u);
	// PC stays on the opcode until the count has run out, so each step decodes the instruction
	// again and moves one more byte.
	EXPECT_EQ(reg("PC"), CODE);
	// The move leaves the data bank register at the destination bank.
	EXPECT_EQ(reg("DB"), 0x7fu);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(step(), 7);
	// The count going from 0 to FFFFh ends the move, and PC passes the three bytes at last.
	EXPECT_EQ(reg("A"), 0xffffu);
	EXPECT_EQ(reg("PC"), CODE + 3);
	EXPECT_EQ(reg("X"), 0x1003u);
	EXPECT_EQ(reg("Y"), 0x2003u);
	EXPECT_EQ(peek(0x7f2000), 0x11);
	EXPECT_EQ(peek(0x7f2002), 0x33);
	// The fourth source byte, 44h, lies beyond the count and must not have been copied.
	EXPECT_EQ(peek(0x7f2003), 0x00);
	shutdown();

	// MVP at 16 bits: source:0000 to destination:FFFF, both indexes down
	boot_at(g5a22_core, M0X0, CODE);
	load(CODE, { 0x44, 0x02, 0x01 });
	load(0x010000, { 0x5a });
	// The smallest move: a count of 0 still copies one byte, so a single step completes it and
	// both indexes wrap downward or step from there.
	set_reg("A", 0);
	set_reg("X", 0x0000);
	set_reg("Y", 0xffff);
	EXPECT_EQ(step(), 42);
	EXPECT_EQ(peek(0x02ffff), 0x5a);
	EXPECT_EQ(reg("X"), 0xffffu);
	EXPECT_EQ(reg("Y"), 0xfffeu);
	EXPECT_EQ(reg("PC"), CODE + 3);
	shutdown();

	// an 8-bit index wraps within the page; an 8-bit count borrows from b
	boot_at(g65816_core, M1X1, CODE);
	load(CODE, { 0x54, 0x02, 0x01 });
	// The 00h at 01:0100 is what a carry out of the 8-bit X would read. The wrapped index reads
	// BBh at 01:0000 instead.
	load(0x0100ff, { 0xaa, 0x00 });
	load(0x010000, { 0xbb });
	// The low byte of the count is 00h, so the first decrement borrows from the high byte held in
	// b: 0100h becomes 00FFh, and the move goes on.
	set_reg("A", 0x0100);
	set_reg("X", 0xff);
	step();
	EXPECT_EQ(reg("X"), 0u);
	EXPECT_EQ(reg("A"), 0x00ffu);
	step();
	EXPECT_EQ(peek(0x020001), 0xbb);
	EXPECT_EQ(reg("A"), 0x00feu);
}

// An IRQ between two bytes of a block move pushes the move's opcode address.
TEST_F(g65816_cases, AnIrqInsideABlockMoveResumesIt)
{
	boot_at(g65816_core, M0X0, CODE);
	install_irq_handler(*this);
	load(CODE, { 0x54, 0x7f, 0x7e });
	set_reg("A", 5);
	set_reg("I", 0);
	// Moves the first of six bytes and leaves PC on the opcode, with the progress in A, X and Y.
	step();
	assert_irq(G65816_LINE_IRQ);
	// Takes the IRQ and runs the NOP at 9000h in the same step.
	step();
	EXPECT_EQ(reg("PC"), 0x9001u);
	// Above these two bytes lies the pushed bank, at 01FFh. As the saved address is that of the
	// MVN, a return from the handler executes it again with the registers it left, and the move
	// continues where it was.
	EXPECT_EQ(peek(0x01fe), 0x80);   // the pushed PC is the opcode's
	EXPECT_EQ(peek(0x01fd), 0x00);
}

/* ----- the PC advance against the disassembler ----- */

// Every opcode that does not move PC elsewhere or change the set, from a
// state whose pointers aim at RAM, in each of the five sets. WDM is left
// out: the core skips its operand byte, the disassembler shows it alone.
TEST_F(g65816_cases, PcAdvanceMatchesTheDisassembledLengthInEverySet)
{
	for (int mode : { int(M0X0), int(M0X1), int(M1X0), int(M1X1), int(EMU) })
	{
		SCOPED_TRACE(mode);
		// The filler makes absolute operands point at 3080h, in RAM. A = 0 lets MVN and MVP finish
		// in one step, so that PC passes them like any other instruction. Clearing stopped keeps a
		// WAI or STP from holding up the opcodes tried after it.
		pc_advance_plan plan{ {}, { 0x80, 0x30, 0x00 }, nullptr, CODE,
			                  { { "mode", uint64_t(mode) }, { "S", 0x1ff }, { "X", 0 }, { "Y", 0 }, { "A", 0 }, { "D", 0 },
			                    { "DB", 0 }, { "PB", 0 }, { "stopped", 0 } },
			                  {}, 200 };
		// True for the opcodes that are left out. REP, SEP, PLP and XCE are in the list because
		// they can change the set, the others because they load PC, apart from WDM.
		plan.branches = [](const std::vector<uint8_t> &op) {
			static const uint8_t moving[] = { 0x00, 0x02, 0x20, 0x22, 0x28, 0x40, 0x42, 0x4c, 0x5c, 0x60, 0x6b, 0x6c,
				                              0x7c, 0x80, 0x82, 0xc2, 0xdc, 0xe2, 0xfb, 0xfc };
			for (uint8_t b : moving)
				if (op[0] == b)
					return true;
			// The eight conditional branches share their low five bits, 10h, 30h and so on up to
			// F0h. Together with the 20 listed opcodes this leaves 228 to check, above the minimum
			// of 200.
			return (op[0] & 0x1f) == 0x10;
		};
		for (int a = 0; a < 256; a++)
			plan.opcodes.push_back({ uint8_t(a) });
		check_pc_advance(plan);
		shutdown();
	}
}

} // namespace
