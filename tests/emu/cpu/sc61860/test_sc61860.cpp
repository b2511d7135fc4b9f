// The SC61860 core on the CPU fixture: hand-encoded programs read back
// through our disassembler, every instruction group with its flags and
// cycles, the block forms, the stack and table jumps, TEST with its status
// bits, the port routines present and absent, the 2 ms and 512 ms flags,
// and the PC advance of every opcode.
#include "cputest.h"
#include "sc61860code.h"

#include "emu/cpu/sc61860/sc61860.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Programs start here and not at 0 because the backward jumps need room below: JRM with operand 10
// lands on 0101 - 10 = 00f1.
constexpr uint32_t CODE = 0x0100;

// What the interface routines answer and what they saw.
struct port_log
{
	// The three input lines are set by a test before the program runs, and the interface routines
	// hand them back unchanged.
	int reset = 0, brk = 0, x = 0;
	uint8_t ina = 0, inb = 0;
	// Writes are kept in the order they happen, each with its port letter, so comparing the whole
	// vector checks order and count as well as the values.
	std::vector<std::pair<char, uint8_t>> out;
} ports_seen;

// The routines capture nothing and ignore the device they are given, so a test can reach them only
// through the namespace-level ports_seen. The order of the entries is fixed by the structure:
// reset, brk, x, then A in and out, B in and out, C out.
const sc61860_interface test_interface = {
	[](running_device *) { return ports_seen.reset; },
	[](running_device *) { return ports_seen.brk; },
	[](running_device *) { return ports_seen.x; },
	[](running_device *) { return ports_seen.ina; },
	[](running_device *, uint8_t d) { ports_seen.out.push_back({ 'A', d }); },
	[](running_device *) { return ports_seen.inb; },
	[](running_device *, uint8_t d) { ports_seen.out.push_back({ 'B', d }); },
	[](running_device *, uint8_t d) { ports_seen.out.push_back({ 'C', d }); },
};

// Internal RAM bytes as registers: "K", "L", "V", "W" and "Mnn" (hex nn).
template <uint8_t A> uint64_t iram_get(cpu_test &t) { return t.context<sc61860_state>()->ram[A]; }
// The address is a template argument, so each byte gets its own plain function with no data to
// carry along. The value is cut to eight bits on the way in.
template <uint8_t A> void iram_set(cpu_test &t, uint64_t v) { t.context<sc61860_state>()->ram[A] = uint8_t(v); }
// The address goes in as both template arguments, so the reader and the writer of one entry can't
// point at different bytes.
#define IRAM(name, a) cpu_test_register{ name, nullptr, 0, 0, iram_get<a>, iram_set<a> }

// These names are what reg() and expect_reg() accept beyond the core's own registers. K, L, V and
// W sit at 08h to 0Bh, the same numbers INCK, INCL, INCV and INCW leave in Q. A byte with no entry
// here, such as 5Eh, has to be reached through iram().
const std::vector<cpu_test_register> iram_registers = {
	IRAM("K", 0x08), IRAM("L", 0x09), IRAM("V", 0x0a), IRAM("W", 0x0b),
	IRAM("M10", 0x10), IRAM("M11", 0x11), IRAM("M12", 0x12), IRAM("M13", 0x13),
	IRAM("M20", 0x20), IRAM("M21", 0x21), IRAM("M22", 0x22), IRAM("M23", 0x23),
	IRAM("M50", 0x50), IRAM("M51", 0x51), IRAM("M5C", 0x5c), IRAM("M5D", 0x5d), IRAM("M5F", 0x5f),
};

// 192 kHz: the 2 ms tick every 384 cycles.
const cpu_test_core sc61860_core = { sc61860_get_info, 192000, 16, 8, 0, &test_interface, CODE,
	                                 { { "R", 0x5b } }, ASM_Z80, nullptr, iram_registers };
// Same core with a null interface in place of the test one, so that running without any port
// routines can be checked.
const cpu_test_core sc61860_bare = { sc61860_get_info, 192000, 16, 8, 0, nullptr, CODE,
	                                 { { "R", 0x5b } }, ASM_Z80, nullptr, iram_registers };

class sc61860_test : public cpu_test
{
protected:
	// The log is global and would otherwise carry one test's port values and writes into the next.
	// GoogleTest builds a new fixture object per test, so clearing it here gives each test an
	// empty log.
	sc61860_test() : cpu_test(sc61860_core) { ports_seen = port_log(); }
	// Direct access to the internal RAM, for bytes without a register name and for checks by
	// address.
	uint8_t *iram() { return context<sc61860_state>()->ram; }
};

/* ----- a program ----- */

// Adds the three-byte BCD number at 10h-12h to itself four times in a
// LOOP (12h the lowest byte), stores the result at 2000h through FILD's
// neighbour MVDM, calls a subroutine that counts the passes in K, and
// stops on a backward jump to itself.
// clang-format off
const std::vector<sc61860_line> bcd_program = {
	{ { 0x02, 0x03 }, "LIA   03" },          // 0100: four passes
	{ { 0x34 }, "PUSH" },                     // 0102
	{ { 0x00, 0x02 }, "LII   02" },          // 0103: loop
	{ { 0x12, 0x12 }, "LIP   12" },
	{ { 0x13, 0x12 }, "LIQ   12" },
	{ { 0x0e }, "ADW" },                      // (P) += (Q), three bytes down: doubles it
	{ { 0x78, 0x01, 0x40 }, "CALL  0140" },
	{ { 0x2f, 0x0b }, "LOOP  0102" },         // 010d: back to 0103 (operand 010e - 0b)
	{ { 0x10, 0x20, 0x00 }, "LIDP  2000" },  // 010f
	{ { 0x12, 0x10 }, "LIP   10" },
	{ { 0x53 }, "MVDM" },
	{ { 0x2d, 0x01 }, "JRM   0114" },          // 0115: stays here (operand 0116 - 1)
};
// CALL in the main program has 0140 as its operand, so this must be loaded there. INCK also leaves
// 8 in Q, which is one reason the loop loads Q again on each pass; the other is that ADW moves P
// and Q down past the number.
const std::vector<sc61860_line> count_subroutine = {
	{ { 0x48 }, "INCK" },                    // 0140
	{ { 0x37 }, "RTN" },
};
// clang-format on

TEST_F(sc61860_test, ABcdProgramLoopsCallsAndStores)
{
	// Both listings are assembled before anything runs. The text beside the bytes is compared with
	// the disassembler, so a wrongly encoded byte shows up here and not as a puzzling result
	// later.
	std::string mismatch;
	const std::vector<uint8_t> main = sc61860_checked_bytes(CODE, bcd_program, &mismatch);
	const std::vector<uint8_t> sub = sc61860_checked_bytes(0x140, count_subroutine, &mismatch);
	EXPECT_EQ(mismatch, "");
	boot();
	load(CODE, main);
	load(0x140, sub);
	set_reg("PC", CODE);
	// PUSH lowers R to 5Ah and puts the counter there. CALL stacks its return address below it and
	// RTN takes that off again, so LOOP finds the counter at (R).
	set_reg("R", 0x5b);
	// The number is stored with its highest byte at the lowest address, which is why ADW starts at
	// 12h and works down.
	iram()[0x10] = 0x00;
	iram()[0x11] = 0x12;
	iram()[0x12] = 0x34;   // 1234 x 16 = 19744
	// The program needs about 235 cycles; the rest of the budget goes into the final jump to
	// itself. PC therefore reads 0115 wherever the run stops.
	execute(2000);
	EXPECT_EQ(reg("PC"), 0x115u);
	// LIA loads 3, yet there are four passes: LOOP goes back at 3, 2 and 1, then again when the
	// counter reaches 0, and ends on the borrow from 0. More exactly, the decrements give 2, 1, 0
	// and then a borrow.
	EXPECT_EQ(reg("K"), 4u);
	// The doublings are 2468, 4936, 9872 and 19744, which as three BCD bytes is 01 97 44.
	EXPECT_EQ(iram()[0x10], 0x01);
	EXPECT_EQ(iram()[0x11], 0x97);
	EXPECT_EQ(iram()[0x12], 0x44);
	// MVDM moves one byte, so just the top byte at 10h reaches external memory.
	EXPECT_EQ(peek(0x2000), 0x01);
	EXPECT_EQ(reg("R"), 0x5bu) << "the counter is dropped when LOOP ends";
}

/* ----- instruction groups ----- */

TEST_F(sc61860_test, LoadsPointersAndRegisters)
{
	// P and R are seven bits wide or less in use here: FF loads P as 7F, 85 stores as 05, and INCP
	// wraps 7F to 0. LP holds its value in the opcode, BF being 80 + 3F. LIDP takes the high byte
	// first, while LIDL replaces the low byte alone. LPR expects 5B because the core description
	// presets R to that value.
	run_cases({
		cpu_case("LII").code({ 0x00, 0x12 }).expect_reg("I", 0x12).cycles(4),
		cpu_case("LIJ").code({ 0x01, 0x34 }).expect_reg("J", 0x34).cycles(4),
		cpu_case("LIA").code({ 0x02, 0x56 }).expect_reg("A", 0x56).cycles(4),
		cpu_case("LIB").code({ 0x03, 0x78 }).expect_reg("B", 0x78).cycles(4),
		cpu_case("LIP keeps seven bits").code({ 0x12, 0xff }).expect_reg("P", 0x7f).cycles(4),
		cpu_case("LIQ").code({ 0x13, 0x20 }).expect_reg("Q", 0x20).cycles(4),
		cpu_case("LP 3F").code({ 0xbf }).expect_reg("P", 0x3f).cycles(2),
		cpu_case("LIDP").code({ 0x10, 0x12, 0x34 }).expect_reg("DP", 0x1234).expect_reg("PC", CODE + 3).cycles(8),
		cpu_case("LIDL keeps DPH").code({ 0x11, 0x99 }).reg("DP", 0x1234).expect_reg("DP", 0x1299).cycles(5),
		cpu_case("LDP").code({ 0x20 }).reg("P", 0x33).expect_reg("A", 0x33).cycles(2),
		cpu_case("LPQ").code({ 0x21 }).reg("Q", 0x44).expect_reg("A", 0x44).cycles(2),
		cpu_case("LPR").code({ 0x22 }).expect_reg("A", 0x5b).cycles(2),
		cpu_case("STP").code({ 0x30 }).reg("A", 0x85).expect_reg("P", 0x05).cycles(2),
		cpu_case("STQ").code({ 0x31 }).reg("A", 0x21).expect_reg("Q", 0x21).cycles(2),
		cpu_case("STR").code({ 0x32 }).reg("A", 0x40).expect_reg("R", 0x40).cycles(2),
		cpu_case("LDM").code({ 0x59 }).reg("P", 0x10).reg("M10", 0x66).expect_reg("A", 0x66).cycles(2),
		cpu_case("EXAB").code({ 0xda }).reg("A", 1).reg("B", 2).expect_reg("A", 2).expect_reg("B", 1).cycles(3),
		cpu_case("EXAM").code({ 0xdb }).reg("A", 1).reg("P", 0x10).reg("M10", 9).expect_reg("A", 9)
			.expect_reg("M10", 1).cycles(3),
		cpu_case("SWP").code({ 0x58 }).reg("A", 0x1e).expect_reg("A", 0xe1).cycles(2),
		cpu_case("INCP").code({ 0x50 }).reg("P", 0x7f).expect_reg("P", 0).cycles(2),
		cpu_case("DECP").code({ 0x51 }).reg("P", 0x10).expect_reg("P", 0x0f).cycles(2),
	});
}

// CARRY doubles as the borrow for subtraction: 01 - 02 gives FF with CARRY set. Compares set the
// flags as a subtraction would but store nothing. The logic group sets ZERO and leaves CARRY
// alone, which the ANIA case proves by starting with CARRY at 1. The increments also leave the
// register's number in Q, for example 2 for A and 3 for B.
TEST_F(sc61860_test, ArithmeticLogicAndFlags)
{
	// ADB and SBB treat B as the high byte and P + 1 as the high address: 0180 + 0280 = 0400,
	// stored as 00 at 10h and 04 at 11h. ZERO stays clear there although the low byte is zero, so
	// the flag must cover both bytes. The shifts run through CARRY: SR of 02 with CARRY set gives
	// 81 and clears it.
	run_cases({
		cpu_case("ADIA carries out to zero").code({ 0x74, 0x01 }).reg("A", 0xff).expect_reg("A", 0)
			.expect_reg("CARRY", 1).expect_reg("ZERO", 1).cycles(4),
		cpu_case("SBIA borrows").code({ 0x75, 0x02 }).reg("A", 0x01).expect_reg("A", 0xff).expect_reg("CARRY", 1)
			.expect_reg("ZERO", 0).cycles(4),
		cpu_case("ADIM").code({ 0x70, 0x10 }).reg("P", 0x10).reg("M10", 0x20).expect_reg("M10", 0x30)
			.expect_reg("CARRY", 0).cycles(4),
		cpu_case("SBIM to zero").code({ 0x71, 0x20 }).reg("P", 0x10).reg("M10", 0x20).expect_reg("M10", 0)
			.expect_reg("ZERO", 1).cycles(4),
		cpu_case("ADM").code({ 0x44 }).reg("A", 0x80).reg("P", 0x10).reg("M10", 0x81).expect_reg("M10", 0x01)
			.expect_reg("CARRY", 1).cycles(3),
		cpu_case("SBM").code({ 0x45 }).reg("A", 0x01).reg("P", 0x10).reg("M10", 0x03).expect_reg("M10", 0x02)
			.expect_reg("CARRY", 0).cycles(3),
		cpu_case("ACDM adds the carry").code({ 0xc4 }).reg("CARRY", 1).reg("A", 1).reg("P", 0x10).reg("M10", 1)
			.expect_reg("M10", 3).cycles(3),
		cpu_case("SBCM subtracts the borrow").code({ 0xc5 }).reg("CARRY", 1).reg("A", 1).reg("P", 0x10)
			.reg("M10", 2).expect_reg("M10", 0).expect_reg("ZERO", 1).expect_reg("CARRY", 0).cycles(3),
		cpu_case("CPIA equal").code({ 0x67, 0x42 }).reg("A", 0x42).expect_reg("A", 0x42).expect_reg("ZERO", 1)
			.expect_reg("CARRY", 0).cycles(4),
		cpu_case("CPIA below").code({ 0x67, 0x43 }).reg("A", 0x42).expect_reg("ZERO", 0).expect_reg("CARRY", 1),
		cpu_case("CPIM").code({ 0x63, 0x05 }).reg("P", 0x10).reg("M10", 0x06).expect_reg("CARRY", 0)
			.expect_reg("ZERO", 0).expect_reg("M10", 6).cycles(4),
		cpu_case("CPMA below").code({ 0xc7 }).reg("A", 0x07).reg("P", 0x10).reg("M10", 0x06).expect_reg("CARRY", 1)
			.cycles(3),
		cpu_case("ANIA to zero keeps C").code({ 0x64, 0x0f }).reg("A", 0xf0).reg("CARRY", 1).expect_reg("A", 0)
			.expect_reg("ZERO", 1).expect_reg("CARRY", 1).cycles(4),
		cpu_case("ORIA").code({ 0x65, 0x0f }).reg("A", 0xf0).expect_reg("A", 0xff).expect_reg("ZERO", 0).cycles(4),
		cpu_case("TSIA leaves A").code({ 0x66, 0x01 }).reg("A", 0xfe).expect_reg("A", 0xfe).expect_reg("ZERO", 1)
			.cycles(4),
		cpu_case("ANIM").code({ 0x60, 0x81 }).reg("P", 0x10).reg("M10", 0xff).expect_reg("M10", 0x81).cycles(4),
		cpu_case("ORIM").code({ 0x61, 0x01 }).reg("P", 0x10).reg("M10", 0x80).expect_reg("M10", 0x81).cycles(4),
		cpu_case("TSIM").code({ 0x62, 0x80 }).reg("P", 0x10).reg("M10", 0x80).expect_reg("ZERO", 0).cycles(4),
		cpu_case("ANMA").code({ 0x46 }).reg("A", 0x0f).reg("P", 0x10).reg("M10", 0x3c).expect_reg("M10", 0x0c)
			.cycles(3),
		cpu_case("ORMA").code({ 0x47 }).reg("A", 0x0f).reg("P", 0x10).reg("M10", 0x30).expect_reg("M10", 0x3f)
			.cycles(3),
		cpu_case("INCA names A in Q").code({ 0x42 }).reg("A", 0xff).expect_reg("A", 0).expect_reg("Q", 2)
			.expect_reg("CARRY", 1).expect_reg("ZERO", 1).cycles(4),
		cpu_case("DECI borrows").code({ 0x41 }).reg("I", 0).expect_reg("I", 0xff).expect_reg("Q", 0)
			.expect_reg("CARRY", 1).cycles(4),
		cpu_case("INCJ").code({ 0xc0 }).reg("J", 4).expect_reg("J", 5).expect_reg("Q", 1).cycles(4),
		cpu_case("DECA").code({ 0x43 }).reg("A", 1).expect_reg("A", 0).expect_reg("ZERO", 1).cycles(4),
		cpu_case("INCB").code({ 0xc2 }).reg("B", 7).expect_reg("B", 8).expect_reg("Q", 3).cycles(4),
		cpu_case("DECB").code({ 0xc3 }).reg("B", 7).expect_reg("B", 6).cycles(4),
		cpu_case("INCK").code({ 0x48 }).reg("K", 7).expect_reg("K", 8).expect_reg("Q", 8).cycles(4),
		cpu_case("DECK").code({ 0x49 }).reg("K", 7).expect_reg("K", 6).cycles(4),
		cpu_case("INCL").code({ 0xc8 }).reg("L", 1).expect_reg("L", 2).expect_reg("Q", 9).cycles(4),
		cpu_case("DECL").code({ 0xc9 }).reg("L", 1).expect_reg("L", 0).cycles(4),
		cpu_case("INCV").code({ 0x4a }).reg("V", 1).expect_reg("V", 2).expect_reg("Q", 10).cycles(4),
		cpu_case("DECV").code({ 0x4b }).reg("V", 1).expect_reg("V", 0).cycles(4),
		cpu_case("INCW").code({ 0xca }).reg("W", 1).expect_reg("W", 2).expect_reg("Q", 11).cycles(4),
		cpu_case("DECW").code({ 0xcb }).reg("W", 1).expect_reg("W", 0).cycles(4),
		cpu_case("ADB: BA into (P+1, P)").code({ 0x14 }).reg("A", 0x80).reg("B", 0x01).reg("P", 0x10)
			.reg("M10", 0x80).reg("M11", 0x02).expect_reg("M10", 0x00).expect_reg("M11", 0x04)
			.expect_reg("CARRY", 0).expect_reg("ZERO", 0).cycles(5),
		cpu_case("SBB to zero").code({ 0x15 }).reg("A", 0x01).reg("B", 0x01).reg("P", 0x10).reg("M10", 0x01)
			.reg("M11", 0x01).expect_reg("M10", 0).expect_reg("M11", 0).expect_reg("ZERO", 1).cycles(5),
		cpu_case("SL through C").code({ 0x5a }).reg("A", 0x81).reg("CARRY", 0).expect_reg("A", 0x02)
			.expect_reg("CARRY", 1).cycles(2),
		cpu_case("SR through C").code({ 0xd2 }).reg("A", 0x02).reg("CARRY", 1).expect_reg("A", 0x81)
			.expect_reg("CARRY", 0).cycles(2),
		cpu_case("SC").code({ 0xd0 }).expect_reg("CARRY", 1).cycles(2),
		cpu_case("RC").code({ 0xd1 }).reg("CARRY", 1).expect_reg("CARRY", 0).cycles(2),
	});
}

// The stepping forms change X or Y first and copy the new value to DP, and the access then uses
// that new address. That is why IXL starts at 1FFF to read 2000, and DXL at 2001.
TEST_F(sc61860_test, DataPointerAndExternalMemory)
{
	// READ and READM fetch the byte after the opcode but do not step over it, so PC ends at CODE +
	// 1 and that byte is the next opcode. Starting IX at 20FF makes the carry into the high byte
	// visible.
	run_cases({
		cpu_case("IX steps X into DP").code({ 0x04 }).reg("X", 0x20ff).expect_reg("X", 0x2100)
			.expect_reg("DP", 0x2100).cycles(6),
		cpu_case("DX").code({ 0x05 }).reg("X", 0x2000).expect_reg("DP", 0x1fff).cycles(6),
		cpu_case("IY").code({ 0x06 }).reg("Y", 0x3000).expect_reg("Y", 0x3001).cycles(6),
		cpu_case("DY").code({ 0x07 }).reg("Y", 0x3000).expect_reg("DP", 0x2fff).cycles(6),
		cpu_case("IXL reads").code({ 0x24 }).reg("X", 0x1fff).mem(0x2000, { 0x5a }).expect_reg("A", 0x5a).cycles(7),
		cpu_case("DXL reads").code({ 0x25 }).reg("X", 0x2001).mem(0x2000, { 0x5b }).expect_reg("A", 0x5b).cycles(7),
		cpu_case("IYS writes").code({ 0x26 }).reg("Y", 0x1fff).reg("A", 0x77).expect_mem(0x2000, { 0x77 }).cycles(6),
		cpu_case("DYS writes").code({ 0x27 }).reg("Y", 0x2001).reg("A", 0x78).expect_mem(0x2000, { 0x78 }).cycles(6),
		cpu_case("STD").code({ 0x52 }).reg("DP", 0x2000).reg("A", 0x11).expect_mem(0x2000, { 0x11 }).cycles(2),
		cpu_case("LDD").code({ 0x57 }).reg("DP", 0x2000).mem(0x2000, { 0x22 }).expect_reg("A", 0x22).cycles(3),
		cpu_case("MVDM").code({ 0x53 }).reg("DP", 0x2000).reg("P", 0x10).reg("M10", 0x33)
			.expect_mem(0x2000, { 0x33 }).cycles(3),
		cpu_case("MVMD").code({ 0x55 }).reg("DP", 0x2000).reg("P", 0x10).mem(0x2000, { 0x44 })
			.expect_reg("M10", 0x44).cycles(3),
		cpu_case("READ takes the byte at PC").code({ 0x56, 0x99 }).expect_reg("A", 0x99).expect_reg("PC", CODE + 1)
			.cycles(3),
		cpu_case("READM").code({ 0x54, 0x98 }).reg("P", 0x10).expect_reg("M10", 0x98).cycles(3),
		cpu_case("ANID").code({ 0xd4, 0x0f }).reg("DP", 0x2000).mem(0x2000, { 0xf0 }).expect_mem(0x2000, { 0 })
			.expect_reg("ZERO", 1).cycles(6),
		cpu_case("ORID").code({ 0xd5, 0x0f }).reg("DP", 0x2000).mem(0x2000, { 0xf0 }).expect_mem(0x2000, { 0xff })
			.cycles(6),
		cpu_case("TSID").code({ 0xd6, 0x10 }).reg("DP", 0x2000).mem(0x2000, { 0x10 }).expect_mem(0x2000, { 0x10 })
			.expect_reg("ZERO", 0).cycles(6),
	});
}

// The count is I + 1 or J + 1, so 0 still handles one byte. Upward forms leave P and Q just past
// the block, and the BCD forms run downward and leave them just below it. The cycle counts are
// written as a base plus a cost per byte so that a wrong count and a wrong base can be told apart.
TEST_F(sc61860_test, BlockForms)
{
	// Several cases also check the byte after the block, which must stay 0. In the BCD cases the
	// higher digits are at the lower address: ADN does 1999 + 02 = 2001, with 99 + 02 leaving 01
	// and carrying into 19. SBW does 1000 - 0001 = 0999. The digit shifts turn 1234 into 0123 and
	// 2340. DATA advances BA as it reads, so A ends at 02.
	run_cases({
		cpu_case("MVW: I + 1 bytes (Q) to (P) up").code({ 0x08 }).reg("I", 2).reg("P", 0x10).reg("Q", 0x20)
			.reg("M20", 1).reg("M21", 2).reg("M22", 3).expect_reg("M10", 1).expect_reg("M11", 2).expect_reg("M12", 3)
			.expect_reg("M13", 0).expect_reg("P", 0x13).expect_reg("Q", 0x23).expect_reg("I", 2).cycles(5 + 2 * 3),
		cpu_case("MVB counts J").code({ 0x0a }).reg("J", 0).reg("P", 0x10).reg("Q", 0x20).reg("M20", 7)
			.expect_reg("M10", 7).expect_reg("M11", 0).cycles(5 + 2),
		cpu_case("EXW").code({ 0x09 }).reg("I", 1).reg("P", 0x10).reg("Q", 0x20).reg("M10", 1).reg("M11", 2)
			.reg("M20", 3).reg("M21", 4).expect_reg("M10", 3).expect_reg("M11", 4).expect_reg("M20", 1)
			.expect_reg("M21", 2).cycles(6 + 3 * 2),
		cpu_case("EXB").code({ 0x0b }).reg("J", 0).reg("P", 0x10).reg("Q", 0x20).reg("M10", 1).reg("M20", 3)
			.expect_reg("M10", 3).expect_reg("M20", 1).cycles(6 + 3),
		cpu_case("ADN: A into the BCD number down from P").code({ 0x0c }).reg("I", 1).reg("A", 0x02).reg("P", 0x11)
			.reg("M10", 0x19).reg("M11", 0x99).expect_reg("M11", 0x01).expect_reg("M10", 0x20).expect_reg("P", 0x0f)
			.expect_reg("CARRY", 0).expect_reg("ZERO", 0).cycles(7 + 3 * 2),
		cpu_case("SBN borrows out").code({ 0x0d }).reg("I", 0).reg("A", 0x01).reg("P", 0x10).reg("M10", 0x00)
			.expect_reg("M10", 0x99).expect_reg("CARRY", 1).cycles(7 + 3),
		cpu_case("ADW carries out to zero").code({ 0x0e }).reg("I", 1).reg("P", 0x11).reg("Q", 0x21).reg("M10", 0x99)
			.reg("M11", 0x99).reg("M21", 0x01).expect_reg("M10", 0).expect_reg("M11", 0).expect_reg("CARRY", 1)
			.expect_reg("ZERO", 1).expect_reg("Q", 0x1f).cycles(7 + 3 * 2),
		cpu_case("SBW").code({ 0x0f }).reg("I", 1).reg("P", 0x11).reg("Q", 0x21).reg("M10", 0x10).reg("M11", 0x00)
			.reg("M21", 0x01).expect_reg("M10", 0x09).expect_reg("M11", 0x99).expect_reg("CARRY", 0)
			.cycles(7 + 3 * 2),
		cpu_case("SRW: a digit right from P up").code({ 0x1c }).reg("I", 1).reg("P", 0x10).reg("M10", 0x12)
			.reg("M11", 0x34).expect_reg("M10", 0x01).expect_reg("M11", 0x23).cycles(5 + 2),
		cpu_case("SLW: a digit left from P down").code({ 0x1d }).reg("I", 1).reg("P", 0x11).reg("M10", 0x12)
			.reg("M11", 0x34).expect_reg("M10", 0x23).expect_reg("M11", 0x40).cycles(5 + 2),
		cpu_case("FILM").code({ 0x1e }).reg("I", 1).reg("A", 0xaa).reg("P", 0x10).expect_reg("M10", 0xaa)
			.expect_reg("M11", 0xaa).expect_reg("M12", 0).cycles(5 + 2),
		cpu_case("FILD").code({ 0x1f }).reg("I", 2).reg("A", 0xbb).reg("DP", 0x2000)
			.expect_mem(0x2000, { 0xbb, 0xbb, 0xbb, 0x00 }).expect_reg("DP", 0x2003).cycles(4 + 3 * 3),
		cpu_case("MVWD").code({ 0x18 }).reg("I", 1).reg("P", 0x10).reg("DP", 0x2000).mem(0x2000, { 5, 6 })
			.expect_reg("M10", 5).expect_reg("M11", 6).cycles(5 + 4 * 2),
		cpu_case("MVBD").code({ 0x1a }).reg("J", 0).reg("P", 0x10).reg("DP", 0x2000).mem(0x2000, { 5 })
			.expect_reg("M10", 5).cycles(5 + 4),
		cpu_case("EXWD").code({ 0x19 }).reg("I", 0).reg("P", 0x10).reg("M10", 1).reg("DP", 0x2000)
			.mem(0x2000, { 2 }).expect_reg("M10", 2).expect_mem(0x2000, { 1 }).cycles(7 + 6),
		cpu_case("EXBD").code({ 0x1b }).reg("J", 0).reg("P", 0x10).reg("M10", 1).reg("DP", 0x2000)
			.mem(0x2000, { 2 }).expect_reg("M10", 2).expect_mem(0x2000, { 1 }).cycles(7 + 6),
		cpu_case("DATA: (BA) in the program space to (P)").code({ 0x35 }).reg("I", 1).reg("A", 0x00).reg("B", 0x20)
			.reg("P", 0x10).mem(0x2000, { 9, 8 }).expect_reg("M10", 9).expect_reg("M11", 8).expect_reg("A", 0x02)
			.cycles(11 + 4 * 2),
	});
}

// Relative jumps count from the operand's address, not from the next instruction: operand 04
// reaches 0105 forward and 00FD backward. They cost 7 cycles taken and 4 not taken, whereas JPNZ
// taken and JPNC not taken both cost 6.
TEST_F(sc61860_test, JumpsCallsAndTheStack)
{
	// The stack grows down: PUSH lowers R before storing and POP raises it after reading. CAL
	// takes the top five address bits from its opcode, so F2 34 gives 12 and 34. LOOP tests for
	// the borrow and not for zero: a counter of 1 becomes 0 and still jumps, and a counter of 0
	// ends the loop. Cases that name no flag rely on it starting clear.
	run_cases({
		cpu_case("JRP counts from the operand").code({ 0x2c, 0x10 }).expect_reg("PC", CODE + 1 + 0x10).cycles(7),
		cpu_case("JRM").code({ 0x2d, 0x10 }).expect_reg("PC", CODE + 1 - 0x10).cycles(7),
		cpu_case("JRNZP taken").code({ 0x28, 0x04 }).expect_reg("PC", CODE + 5).cycles(7),
		cpu_case("JRNZP not taken").code({ 0x28, 0x04 }).reg("ZERO", 1).expect_reg("PC", CODE + 2).cycles(4),
		cpu_case("JRNZM taken").code({ 0x29, 0x04 }).expect_reg("PC", CODE - 3).cycles(7),
		cpu_case("JRNCP not taken").code({ 0x2a, 0x04 }).reg("CARRY", 1).expect_reg("PC", CODE + 2).cycles(4),
		cpu_case("JRNCM taken").code({ 0x2b, 0x04 }).expect_reg("PC", CODE - 3).cycles(7),
		cpu_case("JRZP taken").code({ 0x38, 0x04 }).reg("ZERO", 1).expect_reg("PC", CODE + 5).cycles(7),
		cpu_case("JRZM not taken").code({ 0x39, 0x04 }).expect_reg("PC", CODE + 2).cycles(4),
		cpu_case("JRCP taken").code({ 0x3a, 0x04 }).reg("CARRY", 1).expect_reg("PC", CODE + 5).cycles(7),
		cpu_case("JRCM taken").code({ 0x3b, 0x04 }).reg("CARRY", 1).expect_reg("PC", CODE - 3).cycles(7),
		cpu_case("JP").code({ 0x79, 0x12, 0x34 }).expect_reg("PC", 0x1234).cycles(6),
		cpu_case("JPNZ taken").code({ 0x7c, 0x12, 0x34 }).expect_reg("PC", 0x1234).cycles(6),
		cpu_case("JPNC not taken").code({ 0x7d, 0x12, 0x34 }).reg("CARRY", 1).expect_reg("PC", CODE + 3).cycles(6),
		cpu_case("JPZ taken").code({ 0x7e, 0x12, 0x34 }).reg("ZERO", 1).expect_reg("PC", 0x1234),
		cpu_case("JPC not taken").code({ 0x7f, 0x12, 0x34 }).expect_reg("PC", CODE + 3),
		cpu_case("CALL pushes the return, low byte lower").code({ 0x78, 0x12, 0x34 }).expect_reg("PC", 0x1234)
			.expect_reg("R", 0x59).cycles(8),
		cpu_case("CAL reaches 13 bits").code({ 0xf2, 0x34 }).expect_reg("PC", 0x1234).expect_reg("R", 0x59).cycles(7),
		cpu_case("RTN").code({ 0x37 }).reg("R", 0x50).reg("M50", 0x78).reg("M51", 0x56).expect_reg("PC", 0x5678)
			.expect_reg("R", 0x52).cycles(4),
		cpu_case("PUSH").code({ 0x34 }).reg("A", 0x42).reg("R", 0x52).expect_reg("R", 0x51).expect_reg("M51", 0x42)
			.cycles(3),
		cpu_case("POP").code({ 0x5b }).reg("R", 0x51).reg("M51", 0x43).expect_reg("A", 0x43).expect_reg("R", 0x52)
			.cycles(2),
		cpu_case("LOOP taken while (R) does not borrow").code({ 0x2f, 0x05 }).reg("R", 0x50).reg("M50", 1)
			.expect_reg("M50", 0).expect_reg("PC", CODE + 1 - 5).expect_reg("R", 0x50).cycles(10),
		cpu_case("LOOP ends on the borrow and drops the counter").code({ 0x2f, 0x05 }).reg("R", 0x50).reg("M50", 0)
			.expect_reg("PC", CODE + 2).expect_reg("R", 0x51).cycles(7),
		cpu_case("LEAVE zeroes the counter").code({ 0xd8 }).reg("R", 0x50).reg("M50", 9).expect_reg("M50", 0)
			.cycles(2),
		cpu_case("WAIT n").code({ 0x4e, 0x10 }).expect_reg("PC", CODE + 2).cycles(6 + 16),
		cpu_case("NOPW").code({ 0x4d }).cycles(2),
		cpu_case("NOPT").code({ 0xce }).cycles(3),
	});
}

// PTC sets the case count and pushes the return; ETC scans the table after
// it and lands on the matching case or the default.
TEST_F(sc61860_test, CaseTables)
{
	std::string mismatch;
	// PTC holds the number of cases and the return address; the table must follow ETC directly. An
	// entry is a value and an address, high byte first, and the default is an address alone.
	std::vector<uint8_t> code =
		sc61860_checked_bytes(CODE, { { { 0x7a, 0x02, 0x12, 0x00 }, "PTC   02,1200" }, { { 0x69 }, "ETC   " } }, &mismatch);
	EXPECT_EQ(mismatch, "");
	// the table: 41 -> 1300, 42 -> 1400, then the default 1500
	code.insert(code.end(), { 0x41, 0x13, 0x00, 0x42, 0x14, 0x00, 0x15, 0x00 });
	// One row for each way out: the first entry, the second, and 43, which matches neither and so
	// falls to the default.
	for (const auto &row : std::vector<std::pair<uint8_t, uint16_t>>{ { 0x41, 0x1300 }, { 0x42, 0x1400 }, { 0x43, 0x1500 } })
	{
		SCOPED_TRACE(row.first);
		// Each row starts afresh, since the previous one has moved R and left a return address on
		// the stack.
		boot();
		load(CODE, code);
		set_reg("PC", CODE);
		set_reg("R", 0x5b);
		set_reg("A", row.first);
		// The step runs PTC and returns its cycles. The case count must be in H before ETC runs,
		// because the scan depends on it.
		EXPECT_EQ(step(), 9);
		EXPECT_EQ(reg("H"), 2u);
		step();
		EXPECT_EQ(reg("PC"), row.second);
		EXPECT_EQ(reg("R"), 0x59u);
		// The low byte is at the lower address, the same layout CALL leaves, so a plain RTN can
		// end a case.
		EXPECT_EQ(iram()[0x59] | (iram()[0x5a] << 8), 0x1200) << "RTN from the case returns to 1200";
	}
}

/* ----- the machine's routines ----- */

TEST_F(sc61860_test, TestBuildsItsStatusByte)
{
	// TEST sets ZERO when no bit of the mask is set in the status byte. Mask F7 is all bits but
	// brk's 08, so brk alone goes unseen there.
	struct { const char *name; int reset, brk, x; uint8_t mask; bool zero; } rows[] = {
		{ "nothing set", 0, 0, 0, 0xff, true },
		{ "bit 3 brk", 0, 1, 0, 0x08, false },
		{ "bit 6 reset", 1, 0, 0, 0x40, false },
		{ "bit 7 x", 0, 0, 1, 0x80, false },
		{ "brk under another mask", 0, 1, 0, 0xf7, true },
		{ "the timer flags clear after reset", 1, 1, 1, 0x03, true },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		// Clearing the log first keeps a line raised by one row from staying up in the next.
		ports_seen = port_log();
		ports_seen.reset = row.reset;
		ports_seen.brk = row.brk;
		ports_seen.x = row.x;
		// CARRY starts at 1 and must still be 1 afterwards, which shows that TEST changes ZERO
		// alone of the two flags.
		run_case(cpu_case(row.name).code({ 0x6b, row.mask }).reg("CARRY", 1).expect_reg("ZERO", row.zero)
			.expect_reg("CARRY", 1).cycles(4));
	}
}

TEST_F(sc61860_test, PortRoutinesInAndOut)
{
	// The two inputs differ in being zero, and ZERO starts in the opposite state for INA, so a
	// flag that was never written would show.
	ports_seen.ina = 0x5a;
	ports_seen.inb = 0x00;
	run_cases({
		cpu_case("INA").code({ 0x4c }).reg("ZERO", 1).expect_reg("A", 0x5a).expect_reg("ZERO", 0).cycles(2),
		cpu_case("INB of 0 sets Z").code({ 0xcc }).reg("A", 0x11).expect_reg("A", 0).expect_reg("ZERO", 1).cycles(2),
	});
	boot();
	load(CODE, { 0x5d, 0xdd, 0xdf, 0x5f });   // OUTA OUTB OUTC OUTF
	set_reg("PC", CODE);
	// Four different values tell the source bytes apart: A is sent from 5Ch, B from 5Dh and C from
	// 5Fh.
	iram()[0x5c] = 0x11;
	iram()[0x5d] = 0x22;
	iram()[0x5e] = 0x33;
	iram()[0x5f] = 0x44;
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(step(), 3);
	// OUTF takes its 3 cycles but adds no entry, as the interface has no routine for it; the 33 at
	// 5Eh must not turn up in the log.
	const std::vector<std::pair<char, uint8_t>> want = { { 'A', 0x11 }, { 'B', 0x22 }, { 'C', 0x44 } };
	EXPECT_EQ(ports_seen.out, want);
}

TEST_F(sc61860_test, AbsentRoutinesReadZeroAndWriteNowhere)
{
	// Boots the description without an interface in place of the one the fixture was built with.
	boot(sc61860_bare);
	load(CODE, { 0x4c, 0xcc, 0x5d, 0xdd, 0xdf, 0x6b, 0xc8 });
	set_reg("PC", CODE);
	// A nonzero start shows that the 0 comes from INA itself. The same value is put back before
	// INB for the same reason.
	set_reg("A", 0x77);
	step();
	EXPECT_EQ(reg("A"), 0u);
	EXPECT_EQ(reg("ZERO"), 1u);
	set_reg("A", 0x77);
	step();
	EXPECT_EQ(reg("A"), 0u);
	EXPECT_EQ(reg("ZERO"), 1u);
	// OUTA, OUTB and OUTC in turn; without an interface they must run through and leave the log
	// empty.
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_TRUE(ports_seen.out.empty());
	step();
	EXPECT_EQ(reg("ZERO"), 1u) << "no reset, brk or x: TEST C8 finds nothing";
	// Five one-byte instructions and the two bytes of TEST make 7, so none of the port
	// instructions lost its place.
	EXPECT_EQ(reg("PC"), CODE + 7);
}

/* ----- the timer ----- */

// 384 cycles a tick at 192 kHz; the 512 ms flag first after 256 ticks,
// then every 128; reset clears both and restarts the count.
TEST_F(sc61860_test, TwoMillisecondAndHalfSecondFlags)
{
	boot();
	load(CODE, { 0x2d, 0x01 });   // JRM to itself: 7 cycles
	// JRM takes 7 cycles, which does not divide 384, so a run can end a few cycles past the tick.
	// Over these few runs that stays far below a whole tick.
	auto run_ticks = [&](int ticks) { execute(384 * ticks); };
	// Packs the flags into the bits TEST uses for them: 512 ms in bit 0 and 2 ms in bit 1.
	auto status = [&]() { return uint8_t(context<sc61860_state>()->t512ms | (context<sc61860_state>()->t2ms << 1)); };
	set_reg("PC", CODE);
	// The 2 ms flag flips on each tick, so it is set after an odd number of ticks: 1 and 255 give
	// 02, while 2 and 256 give it clear.
	run_ticks(1);
	EXPECT_EQ(status(), 0x02) << "one tick";
	run_ticks(1);
	EXPECT_EQ(status(), 0x00);
	run_ticks(253);
	EXPECT_EQ(status(), 0x02) << "255 ticks";
	run_ticks(1);
	EXPECT_EQ(status(), 0x01) << "256 ticks";
	// Up to 383 ticks in all the 512 ms flag holds, and tick 384 flips it back. The mask hides the
	// 2 ms flag, which is not the point here.
	run_ticks(127);
	EXPECT_EQ(status() & 1, 1);
	run_ticks(1);
	EXPECT_EQ(status() & 1, 0) << "128 ticks later";
	// Tick 385 is odd, so 2 ms is set while 512 ms is clear, and the two TEST instructions must
	// give different answers.
	run_ticks(1);
	// TEST reads them: 2 ms set now
	load(0x200, { 0x6b, 0x02, 0x6b, 0x01 });
	set_reg("PC", 0x200);
	step();
	EXPECT_EQ(reg("ZERO"), 0u);
	step();
	EXPECT_EQ(reg("ZERO"), 1u);
	device_call_reset(cpu);
	EXPECT_EQ(status(), 0);
	// The count runs down to the next flip of the 512 ms flag, so 256 after a reset gives the
	// longer first wait.
	EXPECT_EQ(context<sc61860_state>()->tick_count, 256);
	// The tick can also be driven from outside, without running any cycles.
	sc61860_2ms_tick(cpu);
	EXPECT_EQ(status(), 0x02);
	EXPECT_EQ(sc61860_internal_ram(cpu), iram());
}

// A FILD of 256 bytes spends 772 cycles, two ticks and more: every tick it
// spans is counted, and the count stays within a tick.
TEST_F(sc61860_test, ABlockFormLongerThanATickCountsEachTick)
{
	boot();
	// One opcode for each of the 100 expected runs. Each FILD costs 4 + 3 x 256 = 772 cycles.
	load(CODE, std::vector<uint8_t>(100, 0x1f));
	set_reg("PC", CODE);
	set_reg("I", 255);
	// The fills cover 100 x 256 bytes, from 2000 up to 83FF, and so stay clear of the program at
	// 0100.
	set_reg("DP", 0x2000);
	// 99 fills take 76428 cycles, short of the budget, so the hundredth starts and runs to its
	// end: an instruction is not cut off, and 77200 cycles are spent.
	const int32_t spent = execute(77000);
	ASSERT_EQ(spent, 100 * 772);
	// Integer division: 77200 / 384 is 201 whole ticks, so the count must stand at 55. Counting
	// one tick per instruction would give 156.
	EXPECT_EQ(context<sc61860_state>()->tick_count, 256 - 100 * 772 / 384);
	// The cycles left to the next tick must lie from 1 to 384, whatever the last block overshot.
	EXPECT_GT(context<sc61860_state>()->tick_cycles, 0);
	EXPECT_LE(context<sc61860_state>()->tick_cycles, 384);
}

/* ----- the PC advance ----- */

TEST_F(sc61860_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x00, 0x00, 0x00 };
	// Marks the opcodes that may set PC to something other than the next instruction: relative
	// jumps, LOOP, RTN, ETC, CALL, JP and its conditions, and CAL from E0 up. PTC at 7A is absent
	// because it goes on to the next instruction. That is 52 of the 256 opcodes, leaving 204.
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint8_t o = op[0];
		return (o >= 0x28 && o <= 0x2f) || (o >= 0x37 && o <= 0x3b) || o == 0x69 || o == 0x78 || o == 0x79 ||
		       (o >= 0x7c && o <= 0x7f) || o >= 0xe0;
	};
	plan.address = 0x1000;
	// R needs a usable stack position for opcodes that push or pop, and fixed flags make the run
	// repeatable.
	plan.registers = { { "R", 0x5b }, { "ZERO", 0 }, { "CARRY", 0 } };
	plan.data_words = { "?" };
	plan.minimum = 150;
	check_pc_advance(plan);
}

} // namespace
