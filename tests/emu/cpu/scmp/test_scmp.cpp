// The SC/MP core on INS 8050 and INS 8060 test machines whose flag, serial,
// sense and halt pins are recorded callbacks: a hand-encoded program (each
// instruction read back through our disassembler), the page wrap, the
// auto-indexing, the arithmetic (the decimal add adjusting both digits),
// the delay's cost, the sense-A interrupt and every opcode's cost.
#include "cputest.h"

#include "emu/cpu/scmp/scmp.h"
#include "emu/cpu/scmp/scmpdasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the pins ----- */

std::vector<std::string> pin_log;
// The read callbacks return these at the moment of the call, so a test can change an input pin
// between two steps.
int sense_a, sense_b, serial_in;

void flag_w(running_device *, uint32_t offset, uint8_t data)
{
	// The offset is logged with the value, so 5 written to offset 0 gives "flags 0=5". A test that
	// compares the whole log thus checks the offset and the order among the pins as well.
	pin_log.push_back("flags " + std::to_string(offset) + "=" + std::to_string(data));
}
void serial_out_w(running_device *, int state) { pin_log.push_back("sout " + std::to_string(state)); }
void halt_w(running_device *, int state) { pin_log.push_back("halt " + std::to_string(state)); }
int sense_a_r(running_device *) { return sense_a; }
int sense_b_r(running_device *) { return sense_b; }
int serial_in_r(running_device *) { return serial_in; }

// The entries are positional and must follow the field order of scmp_config. The three read
// callbacks have the same signature, so mixing them up shows only in the tests.
const scmp_config pins = {
	DEVCB_HANDLER(flag_w), DEVCB_LINE(serial_out_w), DEVCB_LINE(serial_in_r),
	DEVCB_LINE(sense_a_r), DEVCB_LINE(sense_b_r),    DEVCB_LINE(halt_w),
};

// Cases that set no PC of their own start here, and some expected values depend on it: XPAH 0 gets
// the page byte 01h back, and XPPC 1 leaves 0100h in P1, since PC stays on the last byte fetched.
constexpr uint32_t CODE = 0x0100;

const cpu_test_core ins8050_core = { scmp_get_info, 4000000, 16, 8, 0, &pins, CODE, {}, ASM_Z80 };
const cpu_test_core ins8060_core = { scmp_ins8060_get_info, 4433619, 16, 8, 0, &pins, CODE, {}, ASM_Z80 };

class scmp_test : public cpu_test
{
protected:
	scmp_test() : cpu_test(ins8050_core) {}
	// The log and the input pins are globals that outlive a test, so they are put back here. A
	// test has to set its pins after boot(), not before.
	void booted() override
	{
		pin_log.clear();
		sense_a = sense_b = serial_in = 0;
	}
};

/* ----- a program ----- */

struct line
{
	uint32_t             at;
	// One or two bytes; the element count is also the length the disassembler has to report.
	std::vector<uint8_t> bytes;
	const char *         mnemonic;   // what the disassembly starts with
};

// Adds the four bytes at 1000h through an auto-indexed P1, the sum kept in
// ER, a count in memory stepped by DLD; the sum goes to 0031h.
// clang-format off
const std::vector<line> sum_bytes = {
	{ 0x00, { 0xc4, 0x10 }, "ldi" },
	{ 0x02, { 0x35 }, "xpah 1" },          // P1 = 10xxh
	{ 0x03, { 0xc4, 0x00 }, "ldi" },
	{ 0x05, { 0x31 }, "xpal 1" },          // P1 = 1000h
	{ 0x06, { 0xc4, 0x04 }, "ldi" },
	{ 0x08, { 0xc8, 0x27 }, "st" },        // count at 0030h
	{ 0x0a, { 0xc4, 0x00 }, "ldi" },
	{ 0x0c, { 0x01 }, "xae" },
	{ 0x0d, { 0xc5, 0x01 }, "ld @" },      // loop
	{ 0x0f, { 0x02 }, "ccl" },
	{ 0x10, { 0x70 }, "ade" },
	{ 0x11, { 0x01 }, "xae" },
	{ 0x12, { 0xb8, 0x1d }, "dld" },
	{ 0x14, { 0x9c, 0xf7 }, "jnz" },
	{ 0x16, { 0x40 }, "lde" },
	{ 0x17, { 0xc8, 0x19 }, "st" },
	{ 0x19, { 0x90, 0xfe }, "jmp" },       // to itself
};
// clang-format on

TEST_F(scmp_test, AProgramSumsThroughAnAutoIndexedPointer)
{
	boot();
	for (const line &l : sum_bytes)
	{
		char text[DASM_BUFFER_SIZE];
		// A one-byte instruction is padded with 0, as it has no l.bytes[1] to read.
		uint8_t bytes[2] = { l.bytes[0], l.bytes.size() > 1 ? l.bytes[1] : uint8_t(0) };
		const uint32_t length = scmp_disassemble(cpu, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(length, l.bytes.size()) << text;
		// A search from position 0 can match only at the start, so this is a prefix test that
		// leaves the operand text open.
		EXPECT_EQ(std::string(text).rfind(l.mnemonic, 0), 0u) << text;
		// The displacements rely on these addresses. ST at 0008h counts from its second byte:
		// 0009h + 27h = 0030h. JNZ at 0014h goes to 0015h - 9 = 000Ch, and since PC steps before a
		// fetch, the next opcode comes from 000Dh, the loop.
		load(l.at, l.bytes);
	}
	load(0x1000, { 1, 2, 3, 4 });
	set_reg("PC", 0);
	// By the cost table below the closing jump is reached after 383 cycles: 81 of setup, 278 for
	// four passes (the last JNZ falls through, 2 cheaper) and 24 to store the sum. The rest is
	// spent in that jump, so PC reads 0019h wherever the run stops.
	execute(2000);
	EXPECT_EQ(peek(0x31), 10);
	EXPECT_EQ(peek(0x30), 0);
	EXPECT_EQ(reg("P1"), 0x1004u);
	EXPECT_EQ(reg("PC"), 0x19u);
}

/* ----- addressing ----- */

TEST_F(scmp_test, PointersWrapWithinTheirPage)
{
	// Address sums change only the low 12 bits: 5FF8h + 10h gives 5008h, not 6008h. With
	// auto-indexing a negative displacement moves the pointer before the access, a positive one
	// after it. A displacement of 80h stands for ER in loads and stores, so ER = FEh turns 2010h
	// into 200Eh, while in a jump it is plain -128.
	run_cases({
		cpu_case("LDI at 0FFF takes its byte from 0000").code({}).mem(0x0fff, { 0xc4 }).mem(0x0000, { 0x5a })
			.reg("PC", 0x0fff).expect_reg("AC", 0x5a).expect_reg("PC", 0x0001).cycles(10),
		cpu_case("LD @-1(P1) at 1000 loads 1FFF").code({ 0xc5, 0xff }).reg("P1", 0x1000).mem(0x1fff, { 0x77 })
			.expect_reg("P1", 0x1fff).expect_reg("AC", 0x77).cycles(18),
		cpu_case("LD @1(P1) at 1FFF loads 1FFF, leaves 1000").code({ 0xc5, 0x01 }).reg("P1", 0x1fff)
			.mem(0x1fff, { 0x66 }).expect_reg("P1", 0x1000).expect_reg("AC", 0x66),
		cpu_case("ST @E(P2) with ER = FE pre-decrements by 2").code({ 0xce, 0x80 }).reg("P2", 0x2010).reg("ER", 0xfe)
			.reg("AC", 0x42).expect_reg("P2", 0x200e).expect_mem(0x200e, { 0x42 }),
		cpu_case("LD E(P3) without auto-indexing").code({ 0xc3, 0x80 }).reg("P3", 0x3000).reg("ER", 0x05)
			.mem(0x3005, { 0x99 }).expect_reg("AC", 0x99).expect_reg("P3", 0x3000),
		cpu_case("LD d(PC) counts from the displacement byte").code({ 0xc0, 0x04 }).mem(CODE + 5, { 0x31 })
			.expect_reg("AC", 0x31),
		cpu_case("JMP with 80h goes back 128, ER unused").code({ 0x90, 0x80 }).reg("ER", 0x02)
			.expect_reg("PC", CODE + 2 - 128).cycles(11),
		cpu_case("JMP 0(P1) continues at P1").code({ 0x91, 0x00 }).reg("P1", 0x4567).expect_reg("PC", 0x4567),
		cpu_case("JMP within the page").code({ 0x92, 0x10 }).reg("P2", 0x5ff8).expect_reg("PC", 0x5008),
		cpu_case("XPPC 1 continues at P1 + 1").code({ 0x3d }).reg("P1", 0x0800).expect_reg("PC", 0x0801)
			.expect_reg("P1", CODE).cycles(7),
		cpu_case("XPPC 0 leaves PC").code({ 0x3c }).expect_reg("PC", CODE + 1),
		cpu_case("XPAH 0 swaps the page in").code({ 0x34 }).reg("AC", 0x20).expect_reg("AC", 0x01)
			.expect_reg("PC", 0x2001),
		cpu_case("XPAL 2").code({ 0x32 }).reg("AC", 0x34).reg("P2", 0x1299).expect_reg("P2", 0x1234)
			.expect_reg("AC", 0x99),
		cpu_case("ILD writes back").code({ 0xa9, 0x02 }).reg("P1", 0x3000).mem(0x3002, { 0xff })
			.expect_mem(0x3002, { 0x00 }).expect_reg("AC", 0).cycles(22),
		cpu_case("JZ taken").code({ 0x98, 0x10 }).reg("AC", 0).expect_reg("PC", CODE + 0x12).cycles(11),
		cpu_case("JP not taken still fetches").code({ 0x94, 0x10 }).reg("AC", 0x80).expect_reg("PC", CODE + 2)
			.cycles(9),
		cpu_case("CC costs 1, its next byte is an opcode").code({ 0xcc, 0xc4, 0x12 }).steps(2)
			.expect_reg("AC", 0x12).cycles(11),
	});
}

/* ----- arithmetic ----- */

TEST_F(scmp_test, BinaryAndDecimalAdds)
{
	// CAI adds the complement and C: 05h + FCh + 1 = 102h, so 02h with C set. The decimal cases
	// correct each digit above 9 or with a carry: 45h + 38h = 7Dh, plus 6 is 83h. DAE starts with
	// V set and expects it back, as a decimal add leaves V alone.
	run_cases({
		cpu_case("ADI 7F + 1 overflows").code({ 0xf4, 0x01 }).reg("AC", 0x7f).expect_reg("AC", 0x80)
			.expect_reg("SR", SCMP_V).cycles(11),
		cpu_case("CAI 5 - 3 with C set").code({ 0xfc, 0x03 }).reg("AC", 0x05).reg("SR", SCMP_C)
			.expect_reg("AC", 0x02).expect_reg("SR", SCMP_C),
		cpu_case("ADE carries").code({ 0x70 }).reg("AC", 0xff).reg("ER", 0x01).reg("SR", 0x07).expect_reg("AC", 0)
			.expect_reg("SR", SCMP_C | 0x07),
		cpu_case("DAI 99 + 1 carries out").code({ 0xec, 0x01 }).reg("AC", 0x99).expect_reg("AC", 0x00)
			.expect_reg("SR", SCMP_C).cycles(15),
		// both digits are adjusted: 19 + 09 is 28
		cpu_case("DAI 19 + 09").code({ 0xec, 0x09 }).reg("AC", 0x19).expect_reg("AC", 0x28).expect_reg("SR", 0),
		cpu_case("DAE 50 + 50 + C").code({ 0x68 }).reg("AC", 0x50).reg("ER", 0x50).reg("SR", SCMP_C | SCMP_V)
			.expect_reg("AC", 0x01).expect_reg("SR", SCMP_C | SCMP_V).cycles(11),
		cpu_case("DAD 45 + 38").code({ 0xe8, 0x04 }).mem(CODE + 5, { 0x38 }).reg("AC", 0x45).expect_reg("AC", 0x83)
			.cycles(23),
		cpu_case("SRL shifts C in").code({ 0x1d }).reg("AC", 0x02).reg("SR", SCMP_C).expect_reg("AC", 0x81)
			.expect_reg("SR", SCMP_C),
		cpu_case("RRL takes bit 0 to C").code({ 0x1f }).reg("AC", 0x01).expect_reg("AC", 0x00)
			.expect_reg("SR", SCMP_C),
		cpu_case("RR").code({ 0x1e }).reg("AC", 0x01).expect_reg("AC", 0x80),
	});
}

TEST_F(scmp_test, DelayCost)
{
	// The cost is 13 + 2 * AC + 514 * operand: for AC = 3 and operand 2 that is 13 + 6 + 1028, and
	// for FFh twice it is 13 + 510 + 131070 = 131593. AC counts down past zero and ends as FFh.
	run_cases({
		cpu_case("DLY 0 with AC = 0").code({ 0x8f, 0x00 }).reg("AC", 0).expect_reg("AC", 0xff).cycles(13),
		cpu_case("DLY FF with AC = FF").code({ 0x8f, 0xff }).reg("AC", 0xff).expect_reg("AC", 0xff).cycles(131593),
		cpu_case("DLY 2 with AC = 3").code({ 0x8f, 0x02 }).reg("AC", 3).cycles(13 + 6 + 1028),
	});
}

/* ----- pins and the interrupt ----- */

TEST_F(scmp_test, TheSenseAInterrupt)
{
	boot();
	load(CODE, { 0x08, 0x08 });
	load(0x0800, { 0xc4, 0x11 });   // the handler at P3 + 1
	set_reg("PC", CODE);
	// One below the handler, because the interrupt exchanges PC with P3 and PC is stepped before
	// the next fetch.
	set_reg("P3", 0x07ff);
	set_reg("SR", SCMP_I);
	EXPECT_EQ(step(), 5);           // no request yet
	sense_a = 1;
	// One step covers both the interrupt entry (8) and the first instruction of the handler (LDI,
	// 10); the second 08h at CODE + 1 has not run yet.
	EXPECT_EQ(step(), 8 + 10);
	EXPECT_EQ(reg("P3"), CODE);     // the last byte of the interrupted instruction
	EXPECT_EQ(reg("PC"), 0x0802u);
	EXPECT_EQ(reg("AC"), 0x11u);
	// Entry clears the interrupt enable, so the sense line, still high, does not interrupt the
	// handler again.
	EXPECT_EQ(reg("SR"), 0u);
}

TEST_F(scmp_test, PinsThroughTheCallbacks)
{
	boot();
	// CAS with 08h enables interrupts; CSA then shows the sense lines again
	load(CODE, { 0xc4, 0x0d, 0x07, 0x06, 0x00, 0xc4, 0x01, 0x01, 0x19 });
	set_reg("PC", CODE);
	sense_b = 1;
	step();
	step();
	// LDI and CAS have run. 0Dh is the enable bit 08h plus the flags 5, which is the value the
	// flag callback logs. Sense A stays low, so no interrupt breaks the sequence.
	EXPECT_EQ(reg("SR"), 0x0du);
	step();
	EXPECT_EQ(reg("AC"), uint64_t(0x0d | SCMP_B));
	// HALT, LDI 1 and XAE: HALT pulses its pin high and low within one step, and ER ends up as 01h
	// for the serial shift.
	step();
	step();
	step();
	serial_in = 1;
	// SIO shifts ER right: bit 0, a 1, goes out as "sout 1", and the input pin comes in at bit 7,
	// so 01h becomes 80h.
	step();
	EXPECT_EQ(reg("ER"), 0x80u);
	EXPECT_EQ(pin_log, (std::vector<std::string>{ "flags 0=5", "halt 1", "halt 0", "sout 1" }));
}

TEST(scmp_variants, TheInsEightyFiftyAndSixtyDifferInNameAndDivider)
{
	for (const cpu_test_core *core : { &ins8050_core, &ins8060_core })
	{
		cpuinfo info;
		// Cleared first, so a query that goes unanswered reads 0 and matches neither divider.
		info.i = 0;
		core->get_info(nullptr, nullptr, CPUINFO_CLOCK_DIVIDER, &info);
		EXPECT_EQ(info.i, core == &ins8050_core ? 1 : 2);
		char name[DEVICE_INFO_STRING_SIZE] = "";
		info.s = name;
		core->get_info(nullptr, nullptr, DEVICE_INFO_NAME, &info);
		EXPECT_STREQ(info.s, core == &ins8050_core ? "INS 8050 SC/MP" : "INS 8060 SC/MP II");
	}
}

// booted() is not overridden here, so the log and the input pins keep what an earlier test left. A
// test of this fixture that uses them must set them itself.
class scmp8060_test : public cpu_test
{
protected:
	scmp8060_test() : cpu_test(ins8060_core) {}
};

TEST_F(scmp8060_test, RunsFromZeroAfterReset)
{
	boot();
	// No PC is set: the test rests on reset leaving PC so that the first opcode comes from 0000h.
	load(0, { 0xc4, 0x21 });
	// A budget of 1 still runs the whole LDI, since an instruction is not split.
	execute(1);
	EXPECT_EQ(reg("AC"), 0x21u);
	EXPECT_EQ(reg("PC"), 2u);
}

/* ----- costs ----- */

// With AC = 80h (JP and JZ fall through, JNZ jumps) and displacements of 0;
// DLY (8F) is above.
// clang-format off
const uint8_t costs[256] = {
	//   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
	     8,  7,  5,  5,  6,  6,  5,  6,  5,  1,  1,  1,  1,  1,  1,  1,   // 0
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  5,  1,  1,  5,  5,  5,  5,   // 1
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 2
	     8,  8,  8,  8,  8,  8,  8,  8,  1,  1,  1,  1,  7,  7,  7,  7,   // 3
	     6,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 4
	     6,  1,  1,  1,  1,  1,  1,  1,  6,  1,  1,  1,  1,  1,  1,  1,   // 5
	     6,  1,  1,  1,  1,  1,  1,  1, 11,  1,  1,  1,  1,  1,  1,  1,   // 6
	     7,  1,  1,  1,  1,  1,  1,  1,  8,  1,  1,  1,  1,  1,  1,  1,   // 7
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  0,   // 8
	    11, 11, 11, 11,  9,  9,  9,  9,  9,  9,  9,  9, 11, 11, 11, 11,   // 9
	     1,  1,  1,  1,  1,  1,  1,  1, 22, 22, 22, 22,  1,  1,  1,  1,   // A
	     1,  1,  1,  1,  1,  1,  1,  1, 22, 22, 22, 22,  1,  1,  1,  1,   // B
	    18, 18, 18, 18, 10, 18, 18, 18, 18, 18, 18, 18,  1, 18, 18, 18,   // C
	    18, 18, 18, 18, 10, 18, 18, 18, 18, 18, 18, 18, 10, 18, 18, 18,   // D
	    18, 18, 18, 18, 10, 18, 18, 18, 23, 23, 23, 23, 15, 23, 23, 23,   // E
	    19, 19, 19, 19, 11, 19, 19, 19, 20, 20, 20, 20, 12, 20, 20, 20,   // F
};
// clang-format on

TEST_F(scmp_test, TheCostOfEveryOpcode)
{
	for (uint32_t op = 0; op < 256; op++)
	{
		// The cost of DLY depends on AC and its operand, so its table entry is only a 0 to hold
		// the place.
		if (op == 0x8f)
			continue;
		SCOPED_TRACE(op);
		boot(false);
		// The 00h is the operand or displacement of a two-byte opcode; a one-byte opcode does not
		// reach it in the single step.
		load(CODE, { uint8_t(op), 0x00 });
		set_reg("PC", CODE);
		set_reg("AC", 0x80);
		EXPECT_EQ(step(), costs[op]);
		// Every opcode gets a machine of its own, so what one leaves in registers or memory, or a
		// halt, cannot alter the cost of the next.
		shutdown();
	}
}

// Picks the opcodes whose next PC need not be the byte after them: the pointer exchanges, the
// jumps and HALT. Whole rows are taken, so some that leave PC alone, such as XPAL 1 (31h), are
// left out too.
bool leaves_pc(const std::vector<uint8_t> &op)
{
	return (op[0] >= 0x30 && op[0] <= 0x3f) || (op[0] >= 0x90 && op[0] <= 0x9f) || op[0] == 0x00;
}

TEST_F(scmp_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x01 };
	plan.branches = leaves_pc;
	plan.address = CODE;
	// leaves_pc takes out 16 + 16 + 1 = 33 opcodes, which leaves 223; the floor of 216 allows
	// seven more to drop out.
	plan.minimum = 256 - 40;
	check_pc_advance(plan);
}

} // namespace
