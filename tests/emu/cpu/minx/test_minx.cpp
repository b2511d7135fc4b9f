// The Minx core on the CPU fixture's RAM: hand-encoded instructions with
// their flags and cycles, banked code and data, the interrupt line, the PC
// advance against the disassembler, and a program whose listing the
// disassembler reproduces.
#include "cpulisting.h"
#include "cputest.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/minx/minx.h"
#include "emu/cpu/minx/minxd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs short hand-encoded Minx programs on the CPU fixture and checks registers, memory, flags,
// cycles, interrupt acknowledges and log messages. Most tests are tables of cases, each with its
// own code and starting state. The HALT, random-byte and listing tests instead boot the machine,
// load memory, set registers and execute in that order. Two tests tie the core to its
// disassembler, one by instruction length and one by a listed program that is also run.
constexpr uint64_t Z = MINX_FLAG_Z, C = MINX_FLAG_C, O = MINX_FLAG_O, S = MINX_FLAG_S, D = MINX_FLAG_D;
// Expected PCs and pushed return addresses are written relative to this address or contain its
// bytes, as in 03 10 for 1003, so moving it means changing those bytes too.
constexpr uint16_t CODE = 0x1000;

// The SP and F given here are what cases without their own values build on: a four-byte push, for
// instance, is expected at 1FFC, counted down from 2000.
const cpu_test_core minx_core = { minx_get_info, 4000000, 24, 8, 0, nullptr, CODE,
	                              { { "SP", 0x2000 }, { "F", 0 } }, ASM_Z80 };

class minx_cases : public cpu_test
{
protected:
	minx_cases() : cpu_test(minx_core) {}
};

TEST_F(minx_cases, Arithmetic)
{
	// Results can be worked out by hand: 12 x 34 (hex) is 03A8, and 100 / 7 gives quotient 0E in L
	// and remainder 02 in H. Dividing 1234 by 1 needs a quotient wider than L, so O is set and HL
	// stays. With D set, 19 + 01 gives 20 instead of 1A. SUBC takes the carry as a borrow: 00 - 01
	// - 1 is FE.
	run_cases({
		cpu_case("ADD A,#n overflows").code({ 0x02, 0x01 }).reg("A", 0x7f).expect_reg("A", 0x80)
			.expect_reg("F", S | O).cycles(8),
		cpu_case("ADD A,B carries out").code({ 0x01 }).reg("BA", 0x01ff).expect_reg("A", 0x00)
			.expect_reg("F", Z | C).cycles(4),
		cpu_case("SUBC borrows in and out").code({ 0x1a, 0x01 }).reg("A", 0x00).reg("F", C)
			.expect_reg("A", 0xfe).expect_reg("F", S | C),
		cpu_case("CMP leaves A").code({ 0x32, 0x42 }).reg("A", 0x42).expect_reg("A", 0x42).expect_reg("F", Z),
		cpu_case("ADD in decimal").code({ 0x02, 0x01 }).reg("A", 0x19).reg("F", D).expect_reg("A", 0x20)
			.expect_reg("F", D),
		cpu_case("SUB in decimal borrows").code({ 0x12, 0x01 }).reg("A", 0x00).reg("F", D).expect_reg("A", 0x99)
			.expect_reg("F", D | C),
		cpu_case("AND keeps C and O").code({ 0x22, 0x0f }).reg("A", 0xf0).reg("F", C | O).expect_reg("A", 0)
			.expect_reg("F", Z | C | O),
		cpu_case("INC A sets only Z").code({ 0x80 }).reg("A", 0xff).reg("F", C).expect_reg("A", 0)
			.expect_reg("F", Z | C).cycles(4),
		cpu_case("ADD BA,HL overflows").code({ 0xcf, 0x01 }).reg("BA", 0x7fff).reg("HL", 1)
			.expect_reg("BA", 0x8000).expect_reg("F", S | O).cycles(12),
		cpu_case("SUB HL,#nn borrows").code({ 0xd1, 0x01, 0x00 }).reg("HL", 0).expect_reg("HL", 0xffff)
			.expect_reg("F", S | C).cycles(16),
		cpu_case("CMP SP,#nn").code({ 0xcf, 0x6c, 0x00, 0x20 }).expect_reg("F", Z).expect_reg("SP", 0x2000).cycles(20),
		cpu_case("MUL HL,A").code({ 0xce, 0xd8 }).reg("L", 0x12).reg("A", 0x34).expect_reg("HL", 0x03a8)
			.expect_reg("F", 0).cycles(48),
		cpu_case("DIV HL,A: quotient in L, remainder in H").code({ 0xce, 0xd9 }).reg("HL", 100).reg("A", 7)
			.expect_reg("HL", 0x020e).expect_reg("F", 0).cycles(52),
		cpu_case("DIV overflow leaves HL").code({ 0xce, 0xd9 }).reg("HL", 0x1234).reg("A", 1)
			.expect_reg("HL", 0x1234).expect_reg("F", O),
		cpu_case("NEG A").code({ 0xce, 0xa4 }).reg("A", 1).expect_reg("A", 0xff).expect_reg("F", S | C),
		cpu_case("EXT BA,A").code({ 0xce, 0xa8 }).reg("BA", 0x0080).expect_reg("BA", 0xff80),
		cpu_case("swap nibbles of A").code({ 0xf6 }).reg("A", 0x12).expect_reg("A", 0x21).cycles(4),
		cpu_case("pack B:A").code({ 0xde }).reg("BA", 0x0305).expect_reg("A", 0x35),
		cpu_case("unpack A").code({ 0xdf }).reg("BA", 0x0035).expect_reg("BA", 0x0305),
	});
}

TEST_F(minx_cases, ShiftsAndRotates)
{
	// The bit shifted out lands in C: SAR turns 81 into C0 and carries out bit 0. ROLC also shifts
	// the old carry in, so 80 with C set becomes 01 with C set again. SAL of 40 sets O because the
	// sign changes.
	run_cases({
		cpu_case("SAL overflows into the sign").code({ 0xce, 0x80 }).reg("A", 0x40).expect_reg("A", 0x80)
			.expect_reg("F", S | O).cycles(8),
		cpu_case("SHR to zero").code({ 0xce, 0x8c }).reg("A", 0x01).expect_reg("A", 0).expect_reg("F", Z | C),
		cpu_case("SAR keeps the sign").code({ 0xce, 0x88 }).reg("A", 0x81).expect_reg("A", 0xc0)
			.expect_reg("F", S | C),
		cpu_case("ROLC through carry").code({ 0xce, 0x90 }).reg("A", 0x80).reg("F", C).expect_reg("A", 0x01)
			.expect_reg("F", C),
		cpu_case("ROR of B").code({ 0xce, 0x9d }).reg("B", 0x01).expect_reg("B", 0x80).expect_reg("F", S | C),
		cpu_case("SHL of [HL]").code({ 0xce, 0x87 }).reg("HL", 0x3000).mem(0x3000, { 0x81 })
			.expect_mem(0x3000, { 0x02 }).expect_reg("F", C).cycles(16),
	});
}

TEST_F(minx_cases, AddressingModes)
{
	// A bank register supplies the address bits above 16, so I = 1 with HL = 0234 reads 10234.
	// Displacements are signed: X = 3002 with FE reads 3000. PUSHA stores nine bytes from 1FF7 up,
	// N lowest and BA highest, and each pair has its low byte first.
	run_cases({
		cpu_case("[N+n] takes N as the high byte").code({ 0x44, 0x10 }).reg("N", 0x30).mem(0x3010, { 0x55 })
			.expect_reg("A", 0x55).cycles(12),
		cpu_case("[HL] in bank I").code({ 0x45 }).reg("I", 1).reg("HL", 0x0234).mem(0x10234, { 0x66 })
			.expect_reg("A", 0x66).cycles(8),
		cpu_case("[nn] in bank I").code({ 0x05, 0x00, 0x30 }).reg("I", 2).reg("A", 1).mem(0x23000, { 0x02 })
			.expect_reg("A", 0x03).cycles(16),
		cpu_case("[X] in bank XI").code({ 0x46 }).reg("XI", 3).reg("X", 0x3000).mem(0x33000, { 0x77 })
			.expect_reg("A", 0x77),
		cpu_case("[X+d] with a negative d").code({ 0xce, 0x40, 0xfe }).reg("X", 0x3002).mem(0x3000, { 0x11 })
			.expect_reg("A", 0x11).cycles(16),
		cpu_case("[Y+L] takes L signed").code({ 0xce, 0x43 }).reg("Y", 0x3001).reg("L", 0xff)
			.mem(0x3000, { 0x22 }).expect_reg("A", 0x22).cycles(12),
		cpu_case("MOV [X+L],A").code({ 0xce, 0x46 }).reg("X", 0x3000).reg("L", 0x02).reg("A", 0x5a)
			.expect_mem(0x3002, { 0x5a }),
		cpu_case("MOV [nn],BA little-endian").code({ 0xbc, 0x00, 0x30 }).reg("BA", 0x1234)
			.expect_mem(0x3000, { 0x34, 0x12 }).cycles(20),
		cpu_case("MOV BA,[SP+d]").code({ 0xcf, 0x70, 0x02 }).reg("SP", 0x3000).mem(0x3002, { 0x34, 0x12 })
			.expect_reg("BA", 0x1234).cycles(20),
		cpu_case("MOV [N+n],#n").code({ 0xdd, 0x10, 0x77 }).reg("N", 0x30).expect_mem(0x3010, { 0x77 }).cycles(16),
		cpu_case("MOV [N+n],[HL]").code({ 0x7d, 0x10 }).reg("N", 0x30).reg("HL", 0x3100).mem(0x3100, { 0x99 })
			.expect_mem(0x3010, { 0x99 }).cycles(16),
		cpu_case("AND [N+n],#n").code({ 0xd8, 0x10, 0x0f }).reg("N", 0x30).mem(0x3010, { 0x3c })
			.expect_mem(0x3010, { 0x0c }).cycles(20),
		cpu_case("ADD [HL],#n").code({ 0xce, 0x05, 0x01 }).reg("HL", 0x3000).mem(0x3000, { 0xff })
			.expect_mem(0x3000, { 0x00 }).expect_reg("F", Z | C).cycles(20),
		cpu_case("XCHG A,[HL]").code({ 0xcd }).reg("HL", 0x3000).reg("A", 1).mem(0x3000, { 2 })
			.expect_reg("A", 2).expect_mem(0x3000, { 1 }).cycles(12),
		cpu_case("MOV H,[nn] in the map's order").code({ 0xce, 0xd2, 0x00, 0x30 }).mem(0x3000, { 0xab })
			.expect_reg("HL", 0xab00).cycles(20),
		cpu_case("PUSHA, then POPA").code({ 0xcf, 0xb8, 0xcf, 0xbc }).steps(2).reg("BA", 0x1111).reg("HL", 0x2222)
			.reg("X", 0x3333).reg("Y", 0x4444).reg("N", 0x55).expect_reg("SP", 0x2000).expect_reg("Y", 0x4444)
			.expect_mem(0x1ff7, { 0x55, 0x44, 0x44, 0x33, 0x33, 0x22, 0x22, 0x11, 0x11 }).cycles(48 + 44),
	});
}

TEST_F(minx_cases, BranchesAndCalls)
{
	// Relative jumps count from the instruction's last byte, not from the next instruction: F1 FF
	// at 1000 is 1001 - 1, a jump to itself. CALL with offset 0FFE goes from 1002 to 2000 and
	// pushes V above the return address 1003. In the bank case U = 3 is copied to V, and PC 8000
	// then fetches from 3 x 8000 = 18000.
	run_cases({
		cpu_case("JMP rel8 counts from its last byte").code({ 0xf1, 0xff }).expect_reg("PC", CODE).cycles(8),
		cpu_case("JNZ not taken").code({ 0xe7, 0x10 }).reg("F", Z).expect_reg("PC", CODE + 2).cycles(8),
		cpu_case("JNZ taken").code({ 0xe7, 0x10 }).expect_reg("PC", CODE + 0x11),
		cpu_case("CALL rel16 pushes V and the PC, RET").code({ 0xf2, 0xfe, 0x0f }).mem(0x2000, { 0xf8 })
			.reg("SP", 0x3000).reg("V", 0).steps(2).expect_reg("PC", CODE + 3).expect_reg("SP", 0x3000)
			.expect_mem(0x2ffd, { 0x03, 0x10, 0x00 }).cycles(24 + 16),
		cpu_case("CALLZ not taken costs its fetches").code({ 0xe2, 0x10 }).expect_reg("PC", CODE + 2)
			.expect_reg("SP", 0x2000).cycles(8),
		cpu_case("JDBNZ loops on B").code({ 0xf5, 0xff }).reg("B", 3).steps(3).expect_reg("B", 0)
			.expect_reg("PC", CODE + 2).cycles(36),
		cpu_case("JL on S != O").code({ 0xce, 0xe0, 0x10 }).reg("F", S).expect_reg("PC", CODE + 0x12),
		cpu_case("JGE on S == O").code({ 0xce, 0xe3, 0x10 }).reg("F", S | O).expect_reg("PC", CODE + 0x12),
		cpu_case("JLE not taken").code({ 0xce, 0xe1, 0x10 }).reg("F", 0).expect_reg("PC", CODE + 3),
		cpu_case("a jump takes the new bank").code({ 0xf3, 0xfe, 0x6f }).reg("U", 3).mem(0x18000, { 0xb0, 0x42 })
			.steps(2).expect_reg("PC", 0x8002).expect_reg("V", 3).expect_reg("A", 0x42),
		cpu_case("RET restores V and U").code({ 0xf8 }).reg("U", 5).mem(0x2000, { 0x34, 0x12, 0x02 })
			.expect_reg("PC", 0x1234).expect_reg("V", 2).expect_reg("U", 2).expect_reg("SP", 0x2003).cycles(16),
		cpu_case("RETI pops F, PC and V").code({ 0xf9 }).reg("SP", 0x1ffc).mem(0x1ffc, { 0x12, 0x34, 0x12, 0x02 })
			.expect_reg("F", 0x12).expect_reg("PC", 0x1234).expect_reg("V", 2).expect_reg("SP", 0x2000).cycles(20),
		cpu_case("RETSKIP").code({ 0xfa }).mem(0x2000, { 0x00, 0x30, 0x00 }).expect_reg("PC", 0x3002),
		cpu_case("INT through the word at n").code({ 0xfc, 0x10 }).mem(0x10, { 0x00, 0x30 })
			.expect_reg("PC", 0x3000).expect_reg("F", 0xc0).expect_mem(0x1ffc, { 0x00, 0x02, 0x10, 0x00 }).cycles(32),
		cpu_case("CALL [nn]").code({ 0xfb, 0x00, 0x30 }).mem(0x3000, { 0x00, 0x40 }).expect_reg("PC", 0x4000)
			.expect_reg("SP", 0x1ffd).cycles(32),
		cpu_case("JMP HL").code({ 0xf4 }).reg("HL", 0x4321).expect_reg("PC", 0x4321).cycles(8),
		cpu_case("MOV F,#n, AND F,#n").code({ 0x9f, 0xff, 0x9c, 0x3f }).steps(2).expect_reg("F", 0x3f).cycles(16),
	});
}

TEST_F(minx_cases, InterruptLine)
{
	// Vector 5 reads its handler address from 0A. Entry pushes V, PC and F, leaving F lowest at
	// 1FFC, then sets both mask bits, so F reads C0. The opcode FF at the handler accounts for the
	// extra 8 cycles and for PC 3001. A single mask bit, F = 40, does not hold the interrupt back.
	run_cases({
		cpu_case("taken through vector x 2").code({ 0xff }).irq(5).mem(0x0a, { 0x00, 0x30 }).mem(0x3000, { 0xff })
			.reg("V", 1).expect_reg("PC", 0x3001).expect_reg("F", 0xc0)
			.expect_mem(0x1ffc, { 0x00, 0x00, 0x10, 0x01 }).expect_ack(0).cycles(24 + 8),
		cpu_case("masked while F bits 7-6 are set").code({ 0xff }).irq(5).reg("F", 0xc0).expect_reg("PC", CODE + 1)
			.cycles(8),
		cpu_case("taken with one mask bit set").code({ 0xff }).irq(3).reg("F", 0x40).mem(0x06, { 0x00, 0x30 })
			.mem(0x3000, { 0xff }).expect_reg("PC", 0x3001).expect_ack(0),
	});
}

TEST_F(minx_cases, HaltWaitsForTheLine)
{
	boot();
	// HALT, then MOV A,#42, whose effect on A shows whether execution got past the HALT.
	load(CODE, { 0xce, 0xae, 0xb0, 0x42 });
	// A working handler is installed although it should not run, so a wrongly taken interrupt
	// returns cleanly and shows up in the acknowledge list.
	load(0x0a, { 0x00, 0x30 });
	load(0x3000, { 0xf9 });   // RETI
	set_reg("PC", CODE);
	set_reg("SP", 0x2000);
	// Both mask bits are set, so the request below can wake the core without being accepted.
	set_reg("F", 0xc0);
	// The halted core still uses up its whole time slice, and PC already rests behind the two-byte
	// HALT.
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), CODE + 2u);
	EXPECT_EQ(execute(100), 100) << "halted";
	EXPECT_EQ(reg("A"), 0u);
	// a masked interrupt ends the HALT without being taken
	set_irq_vector(5);
	assert_irq();
	execute(8);
	EXPECT_EQ(reg("A"), 0x42u);
	// No acknowledge means the vector was never fetched; the core simply went on after the HALT.
	EXPECT_TRUE(acks().empty());
}

// The opcodes that may leave PC elsewhere than behind themselves.
bool minx_branches(const std::vector<uint8_t> &op)
{
	// The second byte is read only after the CE prefix, so one-byte entries from the plan are fine
	// here.
	const uint8_t o = op[0];
	// In the CE map these are the conditional branches from E0 up and AE, the HALT.
	if (o == 0xce)
		return op[1] >= 0xe0 || op[1] == 0xae;
	if (o == 0xcf)
		return false;
	// The gap at F6 and F7 is deliberate: F6, for example, swaps the nibbles of A and runs
	// straight on.
	return (o >= 0xe0 && o <= 0xf5) || (o >= 0xf8 && o <= 0xfd);
}

TEST_F(minx_cases, PcAdvanceMatchesDisassembledLength)
{
	// The opcode list starts empty and is filled below. A = 1 keeps DIV HL,A from dividing by
	// zero, and F = C0 sets both interrupt mask bits.
	pc_advance_plan plan{ {}, { 0x12, 0x34, 0x56 }, minx_branches, 0x4000,
		                  { { "SP", 0x2000 }, { "F", 0xc0 }, { "HL", 0x0100 }, { "A", 1 } }, { "db" }, 500 };
	for (int a = 0; a < 256; a++)
	{
		// CE and CF are prefixes; alone they would take the first filler byte as their second
		// opcode byte. The plan ends up with 254 + 256 + 256 = 766 entries.
		if (a != 0xce && a != 0xcf)
			plan.opcodes.push_back({ uint8_t(a) });
		plan.opcodes.push_back({ 0xce, uint8_t(a) });
		plan.opcodes.push_back({ 0xcf, uint8_t(a) });
	}
	check_pc_advance(plan);
}

TEST_F(minx_cases, UndefinedOpcodeIsLogged)
{
	// An undefined opcode still consumes its own bytes, one for 7C and two for CE 70, and logs a
	// single message.
	run_cases({
		cpu_case("7C").code({ 0x7c }).expect_reg("PC", CODE + 1).messages(1),
		cpu_case("CE 70").code({ 0xce, 0x70 }).expect_reg("PC", CODE + 2).messages(1),
	});
}

// Random bytes as a program (every opcode of the three maps, banked jumps
// through random U) run without a fault and log only undefined opcodes.
TEST_F(minx_cases, RandomBytesRun)
{
	boot();
	// A fixed seed makes the same program on each run, so a failure can be reproduced.
	uint32_t x = 0x12345678;
	std::vector<uint8_t> noise(0x20000);
	for (uint8_t &b : noise)
	{
		x = x * 1103515245u + 12345u;
		// The generator wraps modulo 2^32, and its lowest bits repeat after short periods, so the
		// byte comes from bits 16 to 23.
		b = uint8_t(x >> 16);
	}
	// The noise covers addresses from 0 to 1FFFF, so the low vector words are random as well.
	load(0, noise);
	set_reg("PC", 0x0100);
	EXPECT_GT(execute(400000), 0);
	for (const std::string &line : logged())
		EXPECT_NE(line.find("undefined opcode"), std::string::npos) << line;
}

// Sums 16 bytes at 3000 into [2000] and halts; the listing is what the
// disassembler prints for the same bytes.
const std::vector<cpu_listed_line> sum_program = {
	{ { 0xc6, 0x00, 0x30 }, "mov    X,$3000" },
	{ { 0xb1, 0x10 }, "mov    B,$10" },
	{ { 0xb0, 0x00 }, "mov    A,$00" },
	{ { 0x06 }, "add    A,[X]" },   // 1007
	{ { 0x92 }, "inc    X" },
	{ { 0xf5, 0xfd }, "jdbnz  $1007" },
	{ { 0xce, 0xd4, 0x00, 0x20 }, "mov    [$2000],A" },
	{ { 0xce, 0xae }, "halt  " },
};

TEST_F(minx_cases, ProgramRunsAsListed)
{
	boot();
	// Expected text and bytes sit side by side in the listing. JDBNZ shows the distance rule: its
	// last byte is at 100A, and FD (-3) leads back to the ADD at 1007.
	const uint32_t address = cpu_load_listing(*this, minx_disassemble, CODE, sum_program);
	std::vector<uint8_t> table(16);
	// The values 1 to 16 add up to 136, which fits the one-byte sum in A without wrapping.
	for (int i = 0; i < 16; i++)
		table[size_t(i)] = uint8_t(i + 1);
	load(0x3000, table);
	set_reg("PC", CODE);
	set_reg("SP", 0x2000);
	// The HALT absorbs whatever is left of the 2000 cycles, so the exact count doesn't matter once
	// the loop has finished.
	execute(2000);
	EXPECT_EQ(peek(0x2000), 136);
	// The program is 17 bytes long, so PC halts at 1011, which must be the address the loader
	// returned.
	EXPECT_EQ(reg("PC"), address);
}

} // namespace
