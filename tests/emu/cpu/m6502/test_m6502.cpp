// The NMOS 6502 core on the CPU fixture's machine: bus sequences cycle by
// cycle, the documented and undocumented instructions as tables of cases,
// interrupts and the time slice, the information answers, and programs
// assembled with ca65 at test time.
#include "golden.h"
#include "m6502machine.h"
#include "outside_tool.h"
#include "statepatch.h"
#include "tempdir.h"

#include "emu/cpu/dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "lib/util/options.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace m6502test;

namespace {

// Made without a configuration, so no indexed hooks are installed; indexed_core further down adds
// them.
const cpu_test_core m6502_core = make_core(m6502_get_info);

class m6502_cases : public m6502_fixture
{
protected:
	m6502_cases() : m6502_fixture(m6502_core) {}

	// A NOP at CODE with I clear, the IRQ handler (a NOP) at 3000h.
	void boot_for_irq()
	{
		boot();
		load(0xfffe, { 0x00, 0x30 });
		load(0x3000, { 0xea });
		load(CODE, { 0xea });
		set_reg("PC", CODE);
		set_reg("P", 0x30);
	}
};

/* ----- bus sequences ----- */

TEST_F(m6502_cases, AddressingModesMakeTheirBusCycles)
{
	// A row gives the start address, code, registers, memory, the watched range, the accesses
	// expected in it, the total cycles and, in some rows, the final PC. Cycles count from 0 at the
	// opcode fetch. Accesses outside the range are not listed: the branch from 12EFh reads 1231h
	// before its high byte is fixed, and its target 12F1h + 40h = 1331h lies outside. LDA F0h,X
	// with X 20h reads F0h, then 10h, since 110h wraps. JSR at 1233h pushes 1235h, which is why
	// RTS adds 1.
	run_bus_cases({
		{ "LDA zp,X wraps in page zero after its dummy read", CODE, { 0xb5, 0xf0 }, { { "X", 0x20 } }, {}, 0x0000, 0x00ff,
		  { R(0x00f0, 0, 2), R(0x0010, 0, 3) }, 4 },
		{ "ORA (zp,X) takes its pointer from FFh and 00h", CODE, { 0x01, 0xfe }, { { "X", 1 } },
		  { { 0x00ff, { 0x34 } }, { 0x0000, { 0x12 } } }, 0x0000, 0x00ff,
		  { R(0x00fe, 0, 2), R(0x00ff, 0x34, 3), R(0x0000, 0x12, 4) }, 6 },
		{ "ORA (zp),Y with ZPL FFh wraps for the high byte", CODE, { 0x11, 0xff }, { { "Y", 0 } },
		  { { 0x00ff, { 0x34 } }, { 0x0000, { 0x12 } } }, 0x0000, 0x00ff, { R(0x00ff, 0x34, 2), R(0x0000, 0x12, 3) }, 5 },
		{ "LDA abs,X across a page reads the unfixed address", CODE, { 0xbd, 0xf0, 0x20 }, { { "X", 0x20 } }, {}, 0x2000,
		  0x21ff, { R(0x2010, 0, 3), R(0x2110, 0, 4) }, 5 },
		{ "LDA abs,X within the page reads once", CODE, { 0xbd, 0xf0, 0x20 }, { { "X", 0x0f } }, {}, 0x2000, 0x21ff,
		  { R(0x20ff, 0, 3) }, 4 },
		{ "STA abs,Y with Y 0 still reads first", CODE, { 0x99, 0x00, 0x30 }, { { "Y", 0 }, { "A", 0x5a } }, {}, 0x3000,
		  0x30ff, { R(0x3000, 0, 3), W(0x3000, 0x5a, 4) }, 5 },
		{ "ASL abs,X reads twice and writes the old value first", CODE, { 0x1e, 0x00, 0x30 }, { { "X", 1 } },
		  { { 0x3001, { 0x81 } } }, 0x3000, 0x30ff,
		  { R(0x3001, 0x81, 3), R(0x3001, 0x81, 4), W(0x3001, 0x81, 5), W(0x3001, 0x02, 6) }, 7 },
		{ "DEC of 00h writes 00h, then FFh", CODE, { 0xce, 0x00, 0x30 }, {}, {}, 0x3000, 0x30ff,
		  { R(0x3000, 0, 3), W(0x3000, 0x00, 4), W(0x3000, 0xff, 5) }, 6 },
		{ "a branch taken across a page", 0x12ef, { 0xd0, 0x40 }, {}, {}, 0x1200, 0x12ff,
		  { R(0x12ef, 0xd0, 0), R(0x12f0, 0x40, 1), R(0x12f1, 0, 2), R(0x1231, 0, 3) }, 4, 0x1331 },
		{ "a branch taken to the next opcode", 0x12ef, { 0xd0, 0x00 }, {}, {}, 0x1200, 0x12ff,
		  { R(0x12ef, 0xd0, 0), R(0x12f0, 0x00, 1), R(0x12f1, 0, 2) }, 3, 0x12f1 },
		{ "a branch taken backwards", 0x12ef, { 0xd0, 0xfe }, {}, {}, 0x1200, 0x12ff,
		  { R(0x12ef, 0xd0, 0), R(0x12f0, 0xfe, 1), R(0x12f1, 0, 2) }, 3, 0x12ef },
		{ "a branch not taken", 0x12ef, { 0xf0, 0x40 }, {}, {}, 0x1200, 0x12ff,
		  { R(0x12ef, 0xf0, 0), R(0x12f0, 0x40, 1) }, 2, 0x12f1 },
		{ "JSR pushes the address of its last byte, high first", 0x1233, { 0x20, 0x40, 0x20 }, {}, {}, 0x0100, 0x01ff,
		  { R(0x01ff, 0, 2), W(0x01ff, 0x12, 3), W(0x01fe, 0x35, 4) }, 6, 0x2040 },
		{ "RTS pulls and adds 1", CODE, { 0x60 }, { { "S", 0xfd } }, { { 0x01fe, { 0x35, 0x12 } } }, 0x0100, 0x01ff,
		  { R(0x01fd, 0, 2), R(0x01fe, 0x35, 3), R(0x01ff, 0x12, 4) }, 6, 0x1236 },
		{ "PLA with S FFh pulls from 0100h", CODE, { 0x68 }, {}, { { 0x0100, { 0x80 } } }, 0x0100, 0x01ff,
		  { R(0x01ff, 0, 2), R(0x0100, 0x80, 3) }, 4 },
		{ "JMP (abs) takes the high byte from the same page", CODE, { 0x6c, 0xff, 0x12 }, {},
		  { { 0x12ff, { 0x34 } }, { 0x1200, { 0x56 } }, { 0x1300, { 0x99 } } }, 0x1200, 0x13ff,
		  { R(0x12ff, 0x34, 3), R(0x1200, 0x56, 4) }, 5, 0x5634 },
		{ "BRK pushes B set and takes the IRQ vector", CODE, { 0x00, 0xea }, { { "P", 0x31 } },
		  { { 0xfffe, { 0x00, 0x30 } } }, 0x0100, 0x01ff,
		  { W(0x01ff, 0x04, 2), W(0x01fe, 0x02, 3), W(0x01fd, 0x31 | 0x10, 4) }, 7, 0x3000 },
	});
}

TEST_F(m6502_cases, UndocumentedOpcodesMakeTheirBusCycles)
{
	// The high byte in the store cases is that of the indexed address. For SSH, 12F0h + 20h =
	// 1310h, so the value is FFh and 0Fh and (13h + 1) = 04h; for SAH at 3000h it is 31h. The
	// read-modify-write rows expect the old value to be written back one cycle before the new one,
	// as with SLO: 41h, then 82h.
	run_bus_cases({
		{ "SSH abs,Y stores A AND X AND the high byte plus 1", CODE, { 0x9b, 0xf0, 0x12 },
		  { { "A", 0xff }, { "X", 0x0f }, { "Y", 0x20 } }, {}, 0x1200, 0x13ff, { R(0x1210, 0, 3), W(0x1310, 0x04, 4) }, 5 },
		{ "SLO (zp),Y makes the dummy read without a page crossing", CODE, { 0x13, 0x80 }, { { "Y", 0x10 } },
		  { { 0x0080, { 0x00, 0x30 } }, { 0x3010, { 0x41 } } }, 0x3000, 0x30ff,
		  { R(0x3010, 0x41, 4), R(0x3010, 0x41, 5), W(0x3010, 0x41, 6), W(0x3010, 0x82, 7) }, 8 },
		{ "NOP abs,X across a page reads twice", CODE, { 0x1c, 0xf0, 0x20 }, { { "X", 0x20 } }, {}, 0x2000, 0x21ff,
		  { R(0x2010, 0, 3), R(0x2110, 0, 4) }, 5 },
		{ "ISB abs writes the old value first", CODE, { 0xef, 0x00, 0x30 }, {}, { { 0x3000, { 0x7f } } }, 0x3000, 0x30ff,
		  { R(0x3000, 0x7f, 3), W(0x3000, 0x7f, 4), W(0x3000, 0x80, 5) }, 6 },
		{ "DCP (zp,X) reads through the indexed read and writes plainly", CODE, { 0xc3, 0x80 }, { { "X", 2 } },
		  { { 0x0082, { 0x00, 0x30 } }, { 0x3000, { 0x01 } } }, 0x3000, 0x30ff,
		  { R(0x3000, 0x01, 5), W(0x3000, 0x01, 6), W(0x3000, 0x00, 7) }, 8 },
		{ "SAH (zp),Y always reads first", CODE, { 0x93, 0x80 }, { { "A", 0xff }, { "X", 0xff }, { "Y", 0 } },
		  { { 0x0080, { 0x00, 0x30 } } }, 0x3000, 0x30ff, { R(0x3000, 0, 4), W(0x3000, 0x31, 5) }, 6 },
	});
}

/* ----- documented instructions ----- */

TEST_F(m6502_cases, DecimalAndBinaryArithmetic)
{
	// Decimal flags don't all come from the final result. For 99h + 01h, Z follows the binary sum
	// 9Ah and is clear although A is 00h, and N follows A0h, the value before the high digit is
	// corrected. 58h + 46h + 1 passes through A5h, which sets N and V, and ends as 05h with C. RRA
	// rotates 03h to 01h and its carry-out joins the sum: 1 + 1 + 1 = 3.
	run_cases({
		cpu_case("ADC decimal 99+01").code({ 0x69, 0x01 }).reg("A", 0x99).reg("D", 1)
			.expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("N", 1).expect_reg("Z", 0).expect_reg("V", 0).cycles(2),
		cpu_case("ADC decimal 09+01").code({ 0x69, 0x01 }).reg("A", 0x09).reg("D", 1)
			.expect_reg("A", 0x10).expect_reg("P", 0x38).cycles(2),
		cpu_case("ADC decimal 58+46+C").code({ 0x69, 0x46 }).reg("A", 0x58).reg("D", 1).reg("C", 1)
			.expect_reg("A", 0x05).expect_reg("C", 1).expect_reg("N", 1).expect_reg("V", 1).cycles(2),
		cpu_case("ADC decimal 00+00").code({ 0x69, 0x00 }).reg("A", 0x00).reg("D", 1).expect_reg("A", 0).expect_reg("Z", 1),
		cpu_case("SBC decimal 00-01").code({ 0xe9, 0x01 }).reg("A", 0x00).reg("D", 1).reg("C", 1)
			.expect_reg("A", 0x99).expect_reg("C", 0).expect_reg("N", 1).expect_reg("Z", 0).cycles(2),
		cpu_case("SBC decimal 10-01").code({ 0xe9, 0x01 }).reg("A", 0x10).reg("D", 1).reg("C", 1)
			.expect_reg("A", 0x09).expect_reg("C", 1),
		cpu_case("SBC binary 50-B0").code({ 0xe9, 0xb0 }).reg("A", 0x50).reg("C", 1)
			.expect_reg("A", 0xa0).expect_reg("V", 1).expect_reg("C", 0).expect_reg("N", 1),
		cpu_case("ADC binary overflows into the sign").code({ 0x69, 0x01 }).reg("A", 0x7f)
			.expect_reg("A", 0x80).expect_reg("P", 0x30 | 0x80 | 0x40),
		cpu_case("ADC (zp),Y across a page costs 6").code({ 0x71, 0x80 }).reg("A", 1).reg("Y", 1)
			.mem(0x0080, { 0xff, 0x20 }).mem(0x2100, { 0x02 }).expect_reg("A", 3).cycles(6),
		cpu_case("ISB decimal: 00 becomes 01 and 10-01 is 09").code({ 0xe7, 0x80 }).reg("A", 0x10).reg("D", 1).reg("C", 1)
			.mem(0x0080, { 0x00 }).expect_reg("A", 0x09).expect_reg("C", 1).expect_mem(0x0080, { 0x01 }).cycles(5),
		cpu_case("RRA adds with the shifted-out bit as carry").code({ 0x67, 0x80 }).reg("A", 0x01).mem(0x0080, { 0x03 })
			.expect_reg("A", 0x03).expect_mem(0x0080, { 0x01 }).expect_reg("C", 0).cycles(5),
	});
}

TEST_F(m6502_cases, CompareTestAndFlags)
{
	run_cases({
		cpu_case("CMP below").code({ 0xc9, 0x20 }).reg("A", 0x10).expect_reg("C", 0).expect_reg("N", 1).expect_reg("Z", 0),
		cpu_case("CMP equal").code({ 0xc9, 0x10 }).reg("A", 0x10).expect_reg("C", 1).expect_reg("Z", 1),
		cpu_case("BIT of C0h against 0").code({ 0x24, 0x80 }).reg("A", 0).mem(0x0080, { 0xc0 })
			.expect_reg("N", 1).expect_reg("V", 1).expect_reg("Z", 1).cycles(3),
		cpu_case("PLP of 00h leaves 30h").code({ 0x28 }).reg("S", 0xfe).mem(0x01ff, { 0x00 }).expect_reg("P", 0x30).cycles(4),
		cpu_case("PHP pushes B and bit 5").code({ 0x08 }).reg("P", 0x31).expect_mem(0x01ff, { 0x31 }).cycles(3),
		cpu_case("TXS of 0, then PHA writes 0100h").code({ 0x9a, 0x48 }).steps(2).reg("X", 0).reg("A", 0x77)
			.expect_mem(0x0100, { 0x77 }).expect_reg("S", 0xff).cycles(5),
		cpu_case("ROR A through the carry").code({ 0x6a }).reg("A", 0x01).reg("C", 1)
			.expect_reg("A", 0x80).expect_reg("C", 1).expect_reg("N", 1).cycles(2),
		cpu_case("ASL zp").code({ 0x06, 0x80 }).mem(0x0080, { 0x80 }).expect_mem(0x0080, { 0x00 }).expect_reg("Z", 1)
			.expect_reg("C", 1).cycles(5),
		cpu_case("INC zp,X").code({ 0xf6, 0x80 }).reg("X", 1).mem(0x0081, { 0x7f }).expect_mem(0x0081, { 0x80 })
			.expect_reg("N", 1).cycles(6),
		cpu_case("LDX zp,Y").code({ 0xb6, 0x80 }).reg("Y", 0x90).mem(0x0010, { 0x42 }).expect_reg("X", 0x42).cycles(4),
		cpu_case("STA (zp,X) costs 6").code({ 0x81, 0x80 }).reg("A", 0x11).reg("X", 0).mem(0x0080, { 0x00, 0x30 })
			.expect_mem(0x3000, { 0x11 }).cycles(6),
		cpu_case("RTI pulls P with bit 5 and B").code({ 0x40 }).reg("S", 0xfc).mem(0x01fd, { 0x00, 0x34, 0x12 })
			.expect_reg("P", 0x30).expect_reg("PC", 0x1234).cycles(6),
		cpu_case("CLV, SED, SEC, SEI").code({ 0xb8, 0xf8, 0x38, 0x78 }).steps(4).reg("P", 0x70).expect_reg("P", 0x3d).cycles(8),
	});
}

TEST_F(m6502_cases, UndocumentedInstructions)
{
	// Decimal ARR is the least obvious: FFh rotated with C clear is 7Fh, 6 added to the low digit
	// gives 75h, and 60h more gives D5h with C set. N stays 0, as it comes from the carry that
	// went in and not from D5h. ASX computes (0Fh and F3h) - 05h = FEh and borrows. SYH at FF00h
	// stores 0 because FFh + 1 wraps to 00h before the AND.
	run_cases({
		cpu_case("OAL merges EEh into A").code({ 0xab, 0xff }).reg("A", 0x00)
			.expect_reg("A", 0xee).expect_reg("X", 0xee).expect_reg("N", 1).expect_reg("Z", 0).cycles(2),
		cpu_case("ASX subtracts from A AND X").code({ 0xcb, 0x05 }).reg("A", 0x0f).reg("X", 0xf3)
			.expect_reg("X", 0xfe).expect_reg("C", 0).expect_reg("N", 1).cycles(2),
		cpu_case("ARR decimal").code({ 0x6b, 0xff }).reg("A", 0xff).reg("D", 1)
			.expect_reg("A", 0xd5).expect_reg("C", 1).expect_reg("N", 0).expect_reg("V", 0).expect_reg("Z", 0),
		cpu_case("ARR binary").code({ 0x6b, 0xff }).reg("A", 0xc0).reg("C", 1)
			.expect_reg("A", 0xe0).expect_reg("C", 1).expect_reg("V", 0).expect_reg("N", 1),
		cpu_case("ANC copies N into C").code({ 0x0b, 0x80 }).reg("A", 0xff).expect_reg("A", 0x80).expect_reg("C", 1),
		cpu_case("ASR").code({ 0x4b, 0x03 }).reg("A", 0xff).expect_reg("A", 0x01).expect_reg("C", 1),
		cpu_case("AXA").code({ 0x8b, 0xff }).reg("A", 0x00).reg("X", 0x0f).expect_reg("A", 0x0e),
		cpu_case("LAX zp,Y").code({ 0xb7, 0x80 }).reg("Y", 1).mem(0x0081, { 0x99 }).expect_reg("A", 0x99).expect_reg("X", 0x99).cycles(4),
		cpu_case("AST").code({ 0xbb, 0x00, 0x30 }).reg("Y", 0).reg("S", 0xf0).mem(0x3000, { 0x3c })
			.expect_reg("A", 0x30).expect_reg("X", 0x30).expect_reg("S", 0x30).cycles(4),
		cpu_case("SBC # at EBh").code({ 0xeb, 0x01 }).reg("A", 0x10).reg("C", 1).expect_reg("A", 0x0f).cycles(2),
		cpu_case("SYH with the high byte FFh stores 0").code({ 0x9c, 0x00, 0xff }).reg("X", 0).reg("Y", 0xff)
			.mem(0xff00, { 0x55 }).expect_mem(0xff00, { 0x00 }).cycles(5),
		cpu_case("implied NOP").code({ 0x1a }).cycles(2),
		cpu_case("NOP #").code({ 0x80, 0x12 }).cycles(2).expect_reg("PC", CODE + 2),
	});
}

/* ----- the time slice and JMP to itself ----- */

TEST_F(m6502_cases, JumpToItselfEndsTheSliceOnlyWithNothingPending)
{
	// The JMP goes to its own address. With nothing pending the core uses up the rest of the
	// budget after one pass; with something pending it must go round again, or the pending event
	// would wait for the next slice.
	for (int pending : { 0, 1 })
	{
		SCOPED_TRACE(pending);
		// after_cli stands for anything pending at the JMP: the loop's check clears it
		boot();
		load(CODE, { 0x4c, CODE & 0xff, CODE >> 8 });
		set_reg("PC", CODE);
		set_reg("after_cli", uint64_t(pending));
		// The range covers the three bytes of the JMP, so the number of accesses divided by three
		// is the number of times it ran.
		watch_memory(CODE, CODE + 2);
		clear_recorder();
		// The slice comes to exactly 100 cycles in both rounds, so the total can't show how many
		// JMPs ran; the accesses do.
		EXPECT_EQ(execute(100), 100);
		// one JMP, or two: the first with something pending goes on
		EXPECT_EQ(memory_accesses().size(), size_t(3 * (1 + pending)));
		EXPECT_EQ(reg("PC"), CODE);
		// Ends this round's machine so that the next round boots a fresh one.
		shutdown();
	}
}

TEST_F(m6502_cases, BudgetOfZeroRunsOneInstruction)
{
	boot();
	load(CODE, { 0xea, 0xea });
	set_reg("PC", CODE);
	// The budget is not checked before the first instruction: one NOP runs, and its 2 cycles are
	// returned as the time used.
	EXPECT_EQ(execute(0), 2);
	EXPECT_EQ(reg("PC"), CODE + 1);
}

/* ----- reset, interrupts and their bookkeeping ----- */

TEST_F(m6502_cases, ResetKeepsDOnly)
{
	boot();
	load(0xfffc, { 0x34, 0x12 });
	set_reg("P", 0xff);
	reset_cpu();
	EXPECT_EQ(reg("P"), 0x3eu);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(reg("S"), 0xffu);
}

TEST_F(m6502_cases, NmiIsTakenOnTheEdgeAndWithISet)
{
	boot();
	load(0xfffa, { 0x00, 0x30 });
	set_reg("PC", CODE);
	set_reg("P", 0x34);
	assert_nmi();
	EXPECT_EQ(reg("PC"), 0x3000u);
	// Three bytes were pushed, two of the PC and one of P, so S goes from FFh to FCh.
	EXPECT_EQ(reg("S"), 0xfcu);
	EXPECT_EQ(peek(0x01fd), 0x24);   // B clear in the pushed copy
	assert_nmi();
	EXPECT_EQ(reg("S"), 0xfcu) << "a second assert without a clear is no edge";
	// Releasing the line arms the next edge. The assert after it pushes three more bytes, and S
	// becomes F9h.
	clear_nmi();
	assert_nmi();
	EXPECT_EQ(reg("S"), 0xf9u);
}

// An NMI's cycles carried between slices: a saved count past what the
// entries can add is refused, as the next slice's count would overflow.
TEST_F(m6502_cases, LoadedCarriedCyclesStayWithinWhatASliceCarries)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	boot();
	load(CODE, { 0xea, 0xea, 0x4c, uint8_t(CODE & 0xff), uint8_t(CODE >> 8) });
	set_reg("PC", CODE);
	// Runs the loop of two NOPs and a JMP for a while, so the state is saved from a core that has
	// already executed slices.
	execute(20);
	const std::string good = state_file_bytes(machine, "good.sta");
	// The three values are both ends of the type and the first one past the limit. The patched
	// type must be int32_t, like the saved field, for the replaced bytes to match in size.
	for (int32_t bad : { INT32_MAX, INT32_MIN, CPU_MAX_CARRIED_CYCLES + 1 })
		expect_refused_load(machine, state_patched_value(machine, good, "cpustate->carried", bad),
		                    "State not loaded: the M6502's carried cycles (maincpu) is out of range");
	// 40 lies within the limit and has to load. It is more than the next budget of 10, yet one
	// instruction still runs, so the returned total exceeds 40.
	ASSERT_EQ(state_load_bytes(machine, "most.sta", state_patched_value(machine, good, "cpustate->carried", int32_t(40))),
	          STATERR_NONE);
	EXPECT_GT(execute(10), 40) << "the carried cycles are charged to the next slice";
}

TEST_F(m6502_cases, SetOverflowPulseSetsV)
{
	boot();
	set_reg("P", 0x30);
	set_line(M6502_SET_OVERFLOW, ASSERT_LINE);
	// V must still be clear while the line is held: it is the release that sets it, so asserting
	// alone has no effect on the flag.
	EXPECT_EQ(reg("V"), 0u);
	set_line(M6502_SET_OVERFLOW, CLEAR_LINE);
	EXPECT_EQ(reg("V"), 1u);
}

TEST_F(m6502_cases, IrqPulseStaysPendingAndIsTakenBeforeTheFirstInstruction)
{
	boot_for_irq();
	assert_irq();
	// The line is dropped before the CPU runs at all. The request survives because pending_irq is
	// latched on the assert and is separate from irq_state.
	clear_irq();
	EXPECT_EQ(reg("pending_irq"), 1u);
	EXPECT_EQ(reg("irq_state"), 0u);
	// The entry costs 7 cycles and the handler's NOP 2, both in the same step.
	EXPECT_EQ(step(), 7 + 2);
	EXPECT_EQ(reg("PC"), 0x3001u) << "the handler's first instruction ran";
	EXPECT_EQ(reg(REG_GENPCBASE), CODE) << "the previous PC is the interrupted address";
	EXPECT_EQ(peek(0x01fe), CODE & 0xff);
	// The single entry shows that the request was acknowledged once, though the line was already
	// low by then.
	EXPECT_EQ(acks(), std::vector<irq_acknowledge>({ { 0, 7 } }));
}

// With the debugger's hook on, the pass that takes the IRQ hands it the
// interrupted address, and the handler's first instruction follows in it.
TEST_F(m6502_cases, DebuggerHookSeesTheInterruptedAddress)
{
	boot_for_irq();
	machine->debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
	// debug_cpu_setup is run with the machine put back in its init phase, and the real phase is
	// restored straight after.
	const int phase = machine->voxa_data->phase;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	debug_cpu_setup(machine);
	machine->voxa_data->phase = phase;
	// Called when the debugger would stop and wait for a user. It fails the test and lets the CPU
	// run on, so that a stop can't hang the run.
	debug_cpu_wait_hook = [](running_device *device, int) {
		ADD_FAILURE() << "the debugger stopped";
		debug_cpu_run_to(device->machine, ~offs_t(0));
	};
	// Tells the debugger to run to an address that is not reached, so the step below isn't halted
	// at its first instruction.
	debug_cpu_run_to(machine, ~offs_t(0));
	assert_irq();
	step();
	// The hook is a global that outlives this test, so it is taken out before the assertions,
	// which can leave the function early.
	debug_cpu_wait_hook = nullptr;
	const _cpu_debug_data *info = debug_cpu_get_data(cpu);
	ASSERT_NE(info, nullptr);
	// One entry means the hook was called once for the pass that held both the IRQ entry and the
	// handler's first instruction. The handler's address 3000h gets no entry of its own.
	ASSERT_EQ(info->pc_history_count, 1u);
	EXPECT_EQ(info->pc_history[0], CODE);
	EXPECT_EQ(reg(REG_GENPCBASE), CODE);
	EXPECT_EQ(reg("PC"), 0x3001u);
	machine->debug_flags = 0;
}

TEST_F(m6502_cases, CliReraisesTheIrqUnlessRtiFollows)
{
	for (uint8_t next : { uint8_t(0xea), uint8_t(0x40) })
	{
		SCOPED_TRACE(int(next));
		boot();
		load(CODE, { 0x58, next });
		set_reg("PC", CODE);
		set_reg("P", 0x34);
		assert_irq();
		step();
		EXPECT_EQ(reg("pending_irq"), next == 0xea ? 1u : 0u);
		// The mark that CLI leaves is used up in both cases, including the one where RTI keeps the
		// request from being raised.
		EXPECT_EQ(reg("after_cli"), 0u);
		shutdown();
	}
}

TEST_F(m6502_cases, NmiBetweenSlicesCountsInTheNextTotal)
{
	boot();
	load(0xfffa, { 0x00, 0x30 });
	load(0x3000, { 0xea, 0xea, 0xea, 0xea });
	set_reg("PC", 0x3000);
	// The entry happens inside this call, outside any slice, so its 7 cycles are carried. The next
	// budget of 10 has 3 left: the first NOP leaves 1, and the second overruns to a total of 11.
	assert_nmi();
	// the entry's 7 cycles, then two NOPs of the budget's remaining 3
	EXPECT_EQ(execute(10), 11);
	EXPECT_EQ(reg("PC"), 0x3002u);
}

/* ----- information answers ----- */

TEST_F(m6502_cases, RegisterWritesAndTexts)
{
	boot();
	// S keeps the low byte, 34h, and the PHA below writes at 0134h and steps to 0133h; the 12h of
	// the written value must not reach the stack's page.
	set_reg(M6502_S, 0x1234);
	EXPECT_EQ(reg("S"), 0x34u);
	load(CODE, { 0x48 });
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(m->sp.d, 0x0133u) << "the stack stays in page 1";
	set_reg("P", 0xa5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "N.R..I.C");
	set_reg(M6502_ZP, 0x0012);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6502_ZP), "ZP:012");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + M6502_SUBTYPE), SUBTYPE_6502);
}

// ZP takes the low 16 bits; the subtype and the previous PC are the core's
// own: a write leaves them, and an M6502 written the DECO CPU16's subtype
// still takes its IRQ through FFFEh.
TEST_F(m6502_cases, ZpTakesSixteenBitsAndSubtypeAndPreviousPcIgnoreWrites)
{
	boot_for_irq();
	// FFF2h holds the vector that the DECO CPU16 subtype would use. It leads to a NOP at 5050h, so
	// a wrong choice would end at 5051h and be told apart from 3001h.
	load(0xfff2, { 0x50, 0x50 });
	load(0x5050, { 0xea });
	set_reg(M6502_ZP, 0xf1234);
	EXPECT_EQ(reg(M6502_ZP), 0x1234u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + M6502_ZP), "ZP:1234");

	step();
	const uint64_t previous = reg(REG_GENPCBASE);
	EXPECT_EQ(previous, CODE);
	set_reg(REG_GENPCBASE, 0x1111);
	EXPECT_EQ(reg(REG_GENPCBASE), previous);
	// The write is tried while the CPU runs as a 6502. The IRQ that follows checks the behaviour
	// as well as the number that is read back.
	set_reg(M6502_SUBTYPE, SUBTYPE_DECO16);
	EXPECT_EQ(reg(M6502_SUBTYPE), SUBTYPE_6502);

	load(CODE + 1, { 0xea });
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), 0x3001u) << "the 6502's IRQ vector";
}

/* ----- KIL ----- */

TEST_F(m6502_cases, KilHoldsTheCpuAndLogsOnceUntilThePcMoves)
{
	boot();
	load(CODE, { 0x02 });
	set_reg("PC", CODE);
	// The opcode uses up the whole slice and leaves the PC on itself, so the second slice meets it
	// again without logging a second message.
	EXPECT_EQ(execute(50), 50);
	EXPECT_EQ(execute(50), 50);
	EXPECT_EQ(reg("PC"), CODE);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("M6510 KILL opcode 0400: 02"), std::string::npos) << logged()[0];
	// Writing the PC counts as a move even when the value is the same, so the next slice logs the
	// opcode once more.
	set_reg("PC", CODE);
	execute(10);
	EXPECT_EQ(logged().size(), 2u);
}

/* ----- programs ----- */

TEST_F(m6502_cases, UndocumentedProgramPasses)
{
	boot();
	// 30h clears D, as the RRA-like and ISC steps add and subtract and the expected values are
	// binary.
	set_reg("P", 0x30);
	// The assembler's names differ from those in the tables above: isc is ISB, alr is ASR and axs
	// is ASX. The steps chain through $82, so one wrong value spoils the later ones. The carry
	// matters as well: sec feeds the 1 into RLA (1Eh becomes 3Dh), and the equal compare before
	// isc leaves C set, so FFh - 1Fh is E0h with no borrow. axs ignores the carry: (0Fh and 07h) -
	// 2 = 5.
	EXPECT_EQ(run_program(R"(
	        lda #$5a
	        sta $80
	        lda #0
	        ldx #0
	        lax $80
	        cmp #$5a
	        bne fail
	        cpx #$5a
	        bne fail
	        lda #$f0
	        ldx #$3c
	        sax $81
	        lda $81
	        cmp #$30
	        bne fail
	        lda #$10
	        sta $82
	        lda #$0f
	        dcp $82          ; $82 = $0f, equal
	        bne fail
	        lda #$40
	        slo $82          ; $82 = $1e, A = $5e
	        cmp #$5e
	        bne fail
	        sec
	        lda #$ff
	        rla $82          ; $82 = $3d, A = $3d
	        cmp #$3d
	        bne fail
	        lda #$01
	        sre $82          ; $82 = $1e, C = 1, A = $1f
	        cmp #$1f
	        bne fail
	        lda #$ff
	        isc $82          ; $82 = $1f, A = $ff - $1f = $e0
	        cmp #$e0
	        bne fail
	        lda #$81
	        anc #$ff         ; C = N = 1
	        bcc fail
	        lda #$07
	        alr #$03         ; A = 1, C = 1
	        cmp #$01
	        bne fail
	        lda #$0f
	        ldx #$07
	        axs #$02         ; X = $05
	        cpx #$05
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
}

// A stand-in device at 5000h: a write raises the IRQ line, a read
// acknowledges it.
running_device *irq_cpu;
uint8_t irq_device_r(address_space *, offs_t)
{
	// Drops the line from inside the handler's lda $5000, while the CPU is executing. The 0
	// returned is not used by the program.
	cpu_write_register(irq_cpu, CPUINFO_INPUT_STATE + 0, CLEAR_LINE);
	return 0;
}
void irq_device_w(address_space *, offs_t, uint8_t)
{
	cpu_write_register(irq_cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE);
}

TEST_F(m6502_cases, InterruptProgramPasses)
{
	boot();
	// The two device routines get an address space and no CPU, so they find it through this
	// global, which must be set before the program runs.
	irq_cpu = cpu;
	set_reg("P", 0x34);
	EXPECT_EQ(run_device_program(0x5000, irq_device_r, irq_device_w, R"(
	        lda #0
	        sta $90          ; IRQs taken
	        sta $91          ; BRKs taken
	        sei
	        sta $5000        ; raise the line while I is set
	        nop
	        lda $90
	        bne fail
	        cli              ; taken before the next instruction
	        ldx $90
	        cpx #1
	        bne fail
	        brk
	        .byte 0
	        lda $91
	        cmp #1
	        bne fail
	        lda $90
	        cmp #1
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	handler:
	        pha
	        txa
	        pha
	        tsx
	        lda $0103,x      ; the pushed P
	        and #$10
	        bne isbrk
	        lda $5000        ; acknowledge
	        inc $90
	        jmp done
	isbrk:  inc $91
	done:   pla
	        tax
	        pla
	        rti
	)"),
	          "pass");
}

/* ----- the functional test through the runner ----- */

struct functional_run
{
	const char *cpu;
	// The exact total for the whole functional test. Both entries below expect the same number, so
	// the two cores must agree in timing as well as in results.
	uint64_t    cycles;
};

TEST(m6502_functional, PassesOnTheNmosCores)
{
	REQUIRE_FUNCTIONAL_TEST();
	for (const functional_run &run : { functional_run{ "m6502", 96241364 }, functional_run{ "m6510", 96241364 } })
	{
		SCOPED_TRACE(run.cpu);
		// Set to a failing value first, so that a status that is never filled in is not taken for
		// success.
		int status = -1;
		const std::string output =
			run_runner(std::string("-cpu ") + run.cpu + " -load " + functional_bin + "@0 -pc 0x400 -success 0x3469", status);
		EXPECT_EQ(status, 0) << output;
		EXPECT_EQ(passed_cycles(output), run.cycles) << output;
	}
}

TEST(m6502_functional, AFailedCheckNamesItsTrap)
{
	REQUIRE_FUNCTIONAL_TEST();
	int status = -1;
	const std::string output =
		run_runner("-load " + functional_bin + "@0 -pc 0x400 -success 0x1234", status);
	EXPECT_NE(status, 0) << output;
	EXPECT_NE(output.find("trapped at 3469"), std::string::npos) << output;
}

// The runner under the debugger: a command file steps, prints, traces a
// few instructions and runs on to the success trap, through the terminal
// console; the transcript and the trace equal their golden texts, and the
// run takes as many cycles as without the debugger.
TEST(m6502_functional, RunsUnderTheDebuggerFromACommandFile)
{
	REQUIRE_FUNCTIONAL_TEST();
	temp_dir dir;
	// Five steps come before the trace is opened, so the trace covers the instructions from there
	// to 040Eh. It is closed before the last go, which would otherwise log millions of
	// instructions.
	ASSERT_TRUE(dir.write("t.cmd", "step 5\nprint pc\ntrace t.log\ngo 40e\ntrace off\nprint pc\ngo\n"));
	int status = -1;
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" CPU6502RUN_PATH "' -load " +
	                                               functional_bin +
	                                               "@0 -pc 0x400 -success 0x3469 -debug -debugscript t.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_EQ(passed_cycles(output), 96241364u) << output;
	// The inner mask hides the build text and the outer one the time at the end. What remains is
	// the same on each run and can be compared as a whole.
	const std::string transcript = golden_mask(
		golden_mask(output, "VOXA new debugger version ", "<build>"), "cpu6502run: passed after 96241364 cycles at PC 3469 in ",
		"<time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
	// The trace file is written under its bare name, so it lands in the temporary directory that
	// the command changed into.
	EXPECT_EQ(dir.read("t.log"), golden_expect(GOLDEN_DIR + "debug.log", dir.read("t.log")));
}

} // namespace

// For every opcode that does not branch, the core's PC advance equals the
// disassembled length.
TEST_F(m6502_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(nmos_pc_advance_plan());
}

namespace {

// The indexed hooks of the configuration see only the final operand
// accesses of (zp,X) and (zp),Y.
std::vector<bus_access> indexed;
uint8_t indexed_r(address_space *space, offs_t address)
{
	// A read is logged with data 0, which is what the expected lists use for reads. The access is
	// then passed on to memory, so the instruction still gets its operand.
	indexed.push_back({ false, address, 0 });
	return memory_read_byte_8le(space, address);
}
void indexed_w(address_space *space, offs_t address, uint8_t data)
{
	// Logged with the value before it is stored, so SAX can be checked for 42h and 00h = 00h where
	// STA writes 42h.
	indexed.push_back({ true, address, data });
	memory_write_byte_8le(space, address, data);
}
// The first two members are the indexed read and write. The two left null are the port routines,
// as record_port's place in the M4510's configuration shows.
const m6502_interface indexed_config = { indexed_r, indexed_w, nullptr, nullptr };
const cpu_test_core indexed_core = make_core(m6502_get_info, &indexed_config);

TEST_F(m6502_cases, IndexedHooksTakeTheFinalOperandOfTheIndirectModes)
{
	struct hooked
	{
		std::vector<uint8_t>    code;
		std::vector<bus_access> accesses;
	};
	for (const hooked &h : {
	         hooked{ { 0xb1, 0x80 }, { { false, 0x3000, 0 } } },                  // LDA (zp),Y
	         hooked{ { 0x81, 0x80 }, { { true, 0x3000, 0x42 } } },                // STA (zp,X)
	         hooked{ { 0x83, 0x80 }, { { true, 0x3000, 0x00 } } },                // SAX (zp,X): A AND X
	         hooked{ { 0x13, 0x80 }, { { false, 0x3000, 0 } } },                  // SLO (zp),Y: plain writes
	         hooked{ { 0x93, 0x80 }, {} },                                        // SAH (zp),Y: a plain write
	         hooked{ { 0xad, 0x00, 0x30 }, {} },                                  // LDA abs
	     })
	{
		// Names the opcode in a failure message, as the rows share the same assertions.
		SCOPED_TRACE(int(h.code[0]));
		boot(indexed_core);
		load(CODE, h.code);
		// The pointer at 80h is 3000h. With X and Y both 0, (zp,X) and (zp),Y lead to the same
		// address, so one pointer serves the rows of both modes.
		load(0x0080, { 0x00, 0x30 });
		set_reg("PC", CODE);
		set_reg("A", 0x42);
		set_reg("X", 0);
		set_reg("Y", 0);
		// The list is shared by the rows and is emptied just before the step, so it holds the
		// accesses of one instruction.
		indexed.clear();
		step();
		EXPECT_EQ(indexed, h.accesses);
		// The machine is taken down at the end of a row because the next one boots again with the
		// same core.
		shutdown();
	}
}

} // namespace
