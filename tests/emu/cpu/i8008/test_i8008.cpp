// The 8008 core on a test machine with a recording I/O space: hand-encoded
// programs (each instruction read back through our disassembler), every
// instruction class with its flags and states, the stack of eight, the
// interrupt that jams an opcode, and the PC advance of every opcode.
#include "cputest.h"
#include "i8008code.h"

#include "emu/cpu/i8008/i8008.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the 8008 core in the shared cpu_test fixture. Whole programs are laid out with load_checked
// and run until they halt, single instructions are cpu_case rows given to run_cases, and the stack
// and interrupt tests step by hand. Those that drive the machine directly call boot first, then
// load code and set PC. Results are read from registers, memory and the recorded port accesses.
constexpr uint32_t CODE = 0x0100;

const cpu_test_core i8008_core = { i8008_get_info, 800000, 14, 8, 8, nullptr, CODE, {}, ASM_Z80 };

class i8008_test : public cpu_test
{
protected:
	i8008_test() : cpu_test(i8008_core) {}
};

// Lays the lines out from at, each checked against the disassembler first.
void load_checked(cpu_test &t, uint32_t at, const std::vector<i8008_line> &lines)
{
	// The bytes come out of the check itself, so what is loaded is what the disassembler has read
	// back.
	t.load(at, i8008_checked_bytes(at, lines));
}

/* ----- programs ----- */

// Sums the five bytes at 0200h through M with a subroutine, the carries
// counted in B; the sum goes out on port 8, the carries on port 9.
// clang-format off
const std::vector<i8008_line> sum_program = {
	{ { 0x2e, 0x02 }, "lhi 02" },          // 0100
	{ { 0x36, 0x00 }, "lli 00" },
	{ { 0x16, 0x05 }, "lci 05" },
	{ { 0x06, 0x00 }, "lai 00" },
	{ { 0x0e, 0x00 }, "lbi 00" },
	{ { 0x46, 0x20, 0x01 }, "cal 0120" },  // 010a: loop
	{ { 0x30 }, "inl" },
	{ { 0x11 }, "dcc" },
	{ { 0x48, 0x0a, 0x01 }, "jfz 010a" },
	{ { 0x51 }, "out 08" },
	{ { 0xc1 }, "lab" },
	{ { 0x53 }, "out 09" },
	{ { 0xff }, "hlt" },
};
// Without a carry rfc returns at once; with one, inb counts it in B and ret follows.
const std::vector<i8008_line> add_subroutine = {
	{ { 0x87 }, "adm" },                   // 0120
	{ { 0x03 }, "rfc" },
	{ { 0x08 }, "inb" },
	{ { 0x07 }, "ret" },
};
// clang-format on

TEST_F(i8008_test, ASubroutineSumsMemoryAndWritesPorts)
{
	// In the loop inl stands before dcc because both set Z and jfz must see that of dcc. The sum
	// has to go out before lab replaces it in A by the carry count.
	boot();
	load_checked(*this, CODE, sum_program);
	load_checked(*this, 0x120, add_subroutine);
	load(0x200, { 0x90, 0x80, 0x05, 0xff, 0x10 });
	set_reg("PC", CODE);
	// The hlt ends the program well inside this budget, and the HALT check tells that it was
	// reached.
	execute(2000);
	EXPECT_EQ(reg("HALT"), 1u);
	EXPECT_EQ(reg("SP"), 0u);
	// 90 + 80 = 110 (carry), + 05 = 15, + FF = 114 (carry), + 10 = 24
	const std::vector<bus_access> want = { { true, 8, 0x24 }, { true, 9, 2 } };
	EXPECT_EQ(ports(), want);
}

// Nine nested calls: seven returns come back through the stack, the
// eighth finds the ninth call's target where the oldest return was.
TEST_F(i8008_test, TheStackHoldsSevenLevels)
{
	boot();
	// The blocks run from 200h to 21ch; the last one calls 220h.
	for (uint32_t k = 0; k < 8; k++)   // at 0x0200 + 4k: cal to the next, then ret
	{
		const uint32_t at = 0x200 + 4 * k, next = at + 4;
		load(at, { 0x46, uint8_t(next), uint8_t(next >> 8), 0x07 });
	}
	load(0x220, { 0x07 });                   // the innermost returns at once
	load(CODE, { 0x46, 0x00, 0x02, 0xff });  // cal 0200, hlt
	set_reg("PC", CODE);
	for (int i = 0; i < 9; i++)
		step();                              // nine calls: SP has gone round
	// Eight calls fill rows 0 to 7. The ninth, made at 21ch, stores 21fh in row 0 over the return
	// to 103h and moves SP to 1.
	EXPECT_EQ(reg("PC"), 0x220u);
	EXPECT_EQ(reg("SP"), 1u);
	EXPECT_EQ(reg("S0"), 0x21fu);            // the eighth call's return
	for (int i = 0; i < 7; i++)
		step();                              // seven returns
	// The returns go to 21fh, 21bh, 217h, 213h, 20fh, 20bh and 207h, each landing on the ret
	// behind a call.
	EXPECT_EQ(reg("PC"), 0x207u);
	// Row 1 held 203h until the ninth call made it the row of the running routine and put 220h
	// there. One of the eight rows always belongs to the current PC, so seven returns are the most
	// that survive.
	step();
	EXPECT_EQ(reg("PC"), 0x220u) << "the return to 0203 is lost";
}

/* ----- instruction classes ----- */

TEST_F(i8008_test, LoadsAndMemory)
{
	// H gives six bits to the address: d2h and 34h reach 1234h. The last case loads a zero into A,
	// which would set Z if loads touched the flags.
	run_cases({
		cpu_case("LBC").code({ 0xca }).reg("C", 0x5a).expect_reg("B", 0x5a).cycles(5),
		cpu_case("LAM reads H:L with six bits of H").code({ 0xc7 }).reg("H", 0xd2).reg("L", 0x34)
			.mem(0x1234, { 0x77 }).expect_reg("A", 0x77).cycles(8),
		cpu_case("LMD").code({ 0xfb }).reg("H", 0x12).reg("L", 0x35).reg("D", 0x66).expect_mem(0x1235, { 0x66 })
			.cycles(7),
		cpu_case("LEI").code({ 0x26, 0x99 }).expect_reg("E", 0x99).expect_reg("PC", CODE + 2).cycles(8),
		cpu_case("LMI").code({ 0x3e, 0x42 }).reg("H", 0x20).reg("L", 0x00).expect_mem(0x2000, { 0x42 }).cycles(9),
		cpu_case("loads leave the flags").code({ 0xc1 }).reg("F", 0xc5).reg("B", 0).expect_reg("F", 0xc5),
	});
}

TEST_F(i8008_test, ArithmeticAndFlags)
{
	// Subtraction and compare use C as a borrow both in and out: 10h - 0fh - 1 is 0. INL and DCB
	// set Z, S and P but keep C, the logical operations clear it. Parity after a compare is that
	// of the difference: 3 - 1 = 2 has one bit set, so P is 0 although A itself is even.
	const uint8_t C = I8008_CF, Z = I8008_ZF, S = I8008_SF, P = I8008_PF;
	run_cases({
		cpu_case("ADB carries out, zero, even").code({ 0x81 }).reg("A", 0xff).reg("B", 0x01).expect_reg("A", 0)
			.expect_reg("F", C | Z | P).cycles(5),
		cpu_case("ACI adds the carry").code({ 0x0c, 0x01 }).reg("A", 0x40).reg("F", C).expect_reg("A", 0x42)
			.expect_reg("F", P).cycles(8),
		cpu_case("SUI borrows").code({ 0x14, 0x01 }).reg("A", 0x00).expect_reg("A", 0xff).expect_reg("F", C | S | P),
		cpu_case("SBM subtracts the borrow").code({ 0x9f }).reg("A", 0x10).reg("F", C).reg("H", 0).reg("L", 0x80)
			.mem(0x0080, { 0x0f }).expect_reg("A", 0x00).expect_reg("F", Z | P).cycles(8),
		cpu_case("NDI clears C").code({ 0x24, 0x0f }).reg("A", 0x3c).reg("F", C).expect_reg("A", 0x0c)
			.expect_reg("F", P),
		cpu_case("XRA clears A").code({ 0xa8 }).reg("A", 0x5a).reg("F", C).expect_reg("A", 0).expect_reg("F", Z | P),
		cpu_case("ORI odd parity").code({ 0x34, 0x01 }).reg("A", 0x00).expect_reg("A", 0x01).expect_reg("F", 0),
		cpu_case("CPI equal sets Z, keeps A").code({ 0x3c, 0x33 }).reg("A", 0x33).expect_reg("A", 0x33)
			.expect_reg("F", Z | P),
		cpu_case("CPE below sets C").code({ 0xbc }).reg("A", 0x10).reg("E", 0x20).expect_reg("A", 0x10)
			.expect_reg("F", C | S | P),
		cpu_case("CPB parity of the difference").code({ 0xb9 }).reg("A", 0x03).reg("B", 0x01).expect_reg("F", 0),
		cpu_case("INL keeps C").code({ 0x30 }).reg("L", 0xff).reg("F", C).expect_reg("L", 0).expect_reg("F", C | Z | P)
			.cycles(5),
		cpu_case("DCB to FF").code({ 0x09 }).reg("B", 0x00).expect_reg("B", 0xff).expect_reg("F", S | P).cycles(5),
	});
}

TEST_F(i8008_test, Rotates)
{
	// Rotates change C and no other flag: RAL keeps a Z that was set although A becomes 81h, and
	// RAR to 0 doesn't set it.
	run_cases({
		cpu_case("RLC").code({ 0x02 }).reg("A", 0x81).expect_reg("A", 0x03).expect_reg("F", I8008_CF).cycles(5),
		cpu_case("RRC").code({ 0x0a }).reg("A", 0x01).expect_reg("A", 0x80).expect_reg("F", I8008_CF),
		cpu_case("RAL takes C in").code({ 0x12 }).reg("A", 0x40).reg("F", I8008_CF | I8008_ZF).expect_reg("A", 0x81)
			.expect_reg("F", I8008_ZF),
		cpu_case("RAR gives bit 0 to C").code({ 0x1a }).reg("A", 0x01).expect_reg("A", 0x00).expect_reg("F", I8008_CF),
	});
}

TEST_F(i8008_test, JumpsCallsAndReturns)
{
	// A condition that fails still passes over the address bytes but takes 9 states, not 11; a
	// failed return takes 3, not 5. RST finds its target in the opcode, 2dh & 38h = 28h, and
	// pushes the address behind its single byte.
	run_cases({
		cpu_case("JMP keeps 14 bits").code({ 0x44, 0x34, 0xd2 }).expect_reg("PC", 0x1234).cycles(11),
		cpu_case("JFC taken").code({ 0x40, 0x00, 0x20 }).expect_reg("PC", 0x2000).cycles(11),
		cpu_case("JTZ not taken").code({ 0x68, 0x00, 0x20 }).expect_reg("PC", CODE + 3).cycles(9),
		cpu_case("JTP taken on even parity").code({ 0x78, 0x00, 0x20 }).reg("F", I8008_PF).expect_reg("PC", 0x2000),
		cpu_case("JFS not taken with S").code({ 0x50, 0x00, 0x20 }).reg("F", I8008_SF).expect_reg("PC", CODE + 3),
		cpu_case("CAL").code({ 0x4e, 0x00, 0x30 }).expect_reg("PC", 0x3000).expect_reg("SP", 1)
			.expect_reg("S0", CODE + 3).cycles(11),
		cpu_case("CTC taken").code({ 0x62, 0x00, 0x30 }).reg("F", I8008_CF).expect_reg("PC", 0x3000).cycles(11),
		cpu_case("CFZ not taken").code({ 0x4a, 0x00, 0x30 }).reg("F", I8008_ZF).expect_reg("SP", 0).cycles(9),
		cpu_case("RET").code({ 0x3f }).reg("SP", 1).reg("S0", 0x0456).expect_reg("PC", 0x0456).expect_reg("SP", 0)
			.cycles(5),
		cpu_case("RTS taken").code({ 0x33 }).reg("SP", 1).reg("S0", 0x0456).reg("F", I8008_SF)
			.expect_reg("PC", 0x0456).cycles(5),
		cpu_case("RFC not taken").code({ 0x03 }).reg("SP", 1).reg("F", I8008_CF).expect_reg("PC", CODE + 1)
			.expect_reg("SP", 1).cycles(3),
		cpu_case("RST 5").code({ 0x2d }).expect_reg("PC", 0x28).expect_reg("S0", CODE + 1).cycles(5),
		cpu_case("SP wraps from 7 to 0 on a call").code({ 0x05 }).reg("SP", 7).expect_reg("SP", 0)
			.expect_reg("S7", CODE + 1),
	});
}

TEST_F(i8008_test, PortsAndHalt)
{
	// The port is in the opcode: 47h >> 1 has 3 in its low three bits, 61h >> 1 has 10h in its low
	// five. Behind HLT 00 stands lai 11, so A still 0 shows that the core stopped despite the
	// budget left.
	run_cases({
		cpu_case("INP 3").code({ 0x47 }).port_input({ 0xa5 }).expect_reg("A", 0xa5).expect_port(false, 3, 0xa5)
			.cycles(8),
		cpu_case("OUT 1F").code({ 0x7f }).reg("A", 0x3c).expect_port(true, 0x1f, 0x3c).cycles(6),
		cpu_case("OUT 10").code({ 0x61 }).reg("A", 0x01).expect_port(true, 0x10, 0x01),
		cpu_case("HLT 00 stops past itself").code({ 0x00, 0x06, 0x11 }).budget(100).expect_reg("HALT", 1)
			.expect_reg("PC", CODE + 1).expect_reg("A", 0),
		cpu_case("HLT FF").code({ 0xff }).expect_reg("HALT", 1).cycles(4),
	});
}

/* ----- the interrupt ----- */

TEST_F(i8008_test, InterruptJamsTheAcknowledgedOpcode)
{
	// With the line held, the second step runs the opcode at 08h and takes no second interrupt, so
	// the two steps cost 5 + 5 states.
	run_cases({
		// the RST's return address is the next opcode's, not advanced
		cpu_case("RST 1 while running").code({ 0xc1 }).irq(0x0d).expect_reg("PC", 0x08).expect_reg("S0", CODE)
			.expect_reg("SP", 1).expect_ack(0).cycles(5),
		cpu_case("a held line is taken once").code({ 0xc1 }).mem(0x08, { 0xc1 }).irq(0x0d).steps(2)
			.expect_reg("PC", 0x09).expect_ack(0).cycles(10),
		// any opcode may be jammed: a one-byte load
		cpu_case("a jammed LBA").code({ 0xc2 }).reg("A", 0x12).irq(0xc8).expect_reg("B", 0x12).expect_reg("PC", CODE)
			.expect_ack(0),
	});
	// Second part: an interrupt has to wake a halted core. PC already stands behind the hlt at
	// that point, so this is the address the jammed rst saves.
	boot();
	load(CODE, { 0xff, 0xc1 });
	load(0x38, { 0xc8 });              // lba
	set_reg("PC", CODE);
	set_reg("A", 0x6b);
	execute(50);
	EXPECT_EQ(reg("HALT"), 1u);
	// The opcode must be in place before the step that acknowledges the line; 3dh & 38h leads to
	// the handler at 38h.
	set_irq_vector(0x3d);   // rst 7
	set_line(I8008_INTR_LINE, ASSERT_LINE);
	step();
	set_line(I8008_INTR_LINE, CLEAR_LINE);
	EXPECT_EQ(reg("HALT"), 0u);
	EXPECT_EQ(reg("PC"), 0x38u);
	EXPECT_EQ(reg("S0"), CODE + 1) << "returns past the HLT";
	EXPECT_EQ(step(), 5) << "the handler's first opcode";
	// A was set before the halt and reaches B through the handler, so it survived both halt and
	// interrupt.
	EXPECT_EQ(reg("B"), 0x6bu);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "8008");
}

/* ----- the PC advance ----- */

TEST_F(i8008_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0xc0, 0xc0 };
	// Below 40h these are the returns, rst and the two hlt encodings 00h and 01h; from 40h to 7fh
	// the even opcodes are jumps and calls, the odd ones inp and out. 198 opcodes are left.
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint8_t o = op[0], low = o & 7;
		if (o < 0x40)
			return low == 3 || low == 5 || low == 7 || ((low == 0 || low == 1) && (o >> 3) == 0);
		return o < 0x80 && (low & 1) == 0;
	};
	plan.address = 0x1000;
	// H:L points to 2000h, away from the code at 1000h, so opcodes that store through M don't
	// overwrite what is being run.
	plan.registers = { { "F", 0 }, { "H", 0x20 }, { "L", 0 } };
	plan.data_words = { "illegal" };
	plan.minimum = 190;
	check_pc_advance(plan);
}

} // namespace
