// The 4004 core on a test machine with RAM over its data space and a
// recording I/O space: a hand-encoded BCD addition (each instruction read
// back through our disassembler), every instruction with its cycles, the
// RAM characters and status characters, the ROM and RAM ports, TEST, the
// stack of three and the PC advance of every opcode.
#include "cputest.h"
#include "handcode.h"
#include "statepatch.h"

#include "emu/cpu/i4004/i4004.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ties the 4004 core to the shared cpu_test fixture and checks it in two ways. Sequences that need
// several instructions boot the machine, load bytes, set PC and then step or execute by hand,
// while single instructions are cpu_case rows handed to run_cases. Data memory is reached through
// DCL and SRC, so the descriptor adds the addressed byte and the four status bytes as extra
// registers, their address worked out again at each access. CODE lies in page 1, so a
// page-relative target such as 180h shows that the page was kept.
constexpr uint32_t CODE = 0x100;

address_space *data_space(cpu_test &t) { return device_get_space(t.cpu, ADDRESS_SPACE_DATA); }

// The RAM byte at DCL:SRC, and byte k of its register (status character k
// in the high nibble).
offs_t ram_at(cpu_test &t, int k)
{
	// DCL picks a bank of 256 bytes and SRC a byte in it. With DCL 3 and SRC 4fh, k = -1 gives
	// 34fh and k = 1 gives 341h.
	const offs_t src = offs_t(t.reg("SRC")), bank = offs_t(t.reg("DCL")) << 8;
	// A status byte keeps the register (the high nibble of SRC) and replaces the character number
	// by k, so status character k shares its byte with RAM character k.
	return k < 0 ? bank | src : bank | (src & 0xf0) | offs_t(k);
}

// K is a template argument so that each instance is a plain function the register table can point
// to; -1 stands for the byte at SRC itself.
template <int K> uint64_t ram_get(cpu_test &t) { return memory_read_byte_8le(data_space(t), ram_at(t, K)); }
// Writes the whole byte, so a case sets the status nibble and the RAM character together: RAM =
// 30h is status 3 over character 0.
template <int K> void ram_set(cpu_test &t, uint64_t v) { memory_write_byte_8le(data_space(t), ram_at(t, K), uint8_t(v)); }

// The address of RAM and ST0 to ST3 depends on the current DCL and SRC. A case must therefore set
// those two before it sets one of these rows, or the value lands at another address.
const cpu_test_core i4004_core = {
	i4004_get_info, 750000, 12, 8, 8, nullptr, CODE, {}, ASM_Z80, nullptr,
	{
		{ "RAM", nullptr, 0, 0xff, ram_get<-1>, ram_set<-1> },
		{ "ST0", nullptr, 0, 0xff, ram_get<0>, ram_set<0> },
		{ "ST1", nullptr, 0, 0xff, ram_get<1>, ram_set<1> },
		{ "ST2", nullptr, 0, 0xff, ram_get<2>, ram_set<2> },
		{ "ST3", nullptr, 0, 0xff, ram_get<3>, ram_set<3> },
	},
	11,
};

class i4004_test : public cpu_test
{
protected:
	i4004_test() : cpu_test(i4004_core) {}
};

/* ----- a program ----- */

// Adds the four BCD digits of RAM register 1 to those of register 0 (low
// digit first) through ADM and DAA in an ISZ loop, then a subroutine sends
// the last carry to ROM port 1.
// clang-format off
const std::vector<hand_line> bcd_add = {
	{ 0x100, { 0x20, 0x00 }, "fim $0,$00" },
	{ 0x102, { 0x22, 0x10 }, "fim $2,$10" },
	{ 0x104, { 0x26, 0x0c }, "fim $6,$0c" },
	{ 0x106, { 0xf1 }, "clc" },
	{ 0x107, { 0x23 }, "src $2" },         // loop
	{ 0x108, { 0xe9 }, "rdm" },
	{ 0x109, { 0x21 }, "src $0" },
	{ 0x10a, { 0xeb }, "adm" },
	{ 0x10b, { 0xfb }, "daa" },
	{ 0x10c, { 0xe0 }, "wrm" },
	{ 0x10d, { 0x61 }, "inc $1" },
	{ 0x10e, { 0x63 }, "inc $3" },
	{ 0x10f, { 0x77, 0x07 }, "isz $7,107" },
	{ 0x111, { 0xf7 }, "tcc" },
	{ 0x112, { 0x51, 0x40 }, "jms $140" },
	{ 0x114, { 0x41, 0x14 }, "jun $114" },
	{ 0x140, { 0x24, 0x10 }, "fim $4,$10" },
	{ 0x142, { 0x25 }, "src $4" },
	{ 0x143, { 0xe2 }, "wrr" },
	{ 0x144, { 0xc0 }, "bbl $0" },
};
// clang-format on

TEST_F(i4004_test, BcdAdditionThroughRamAndAPort)
{
	// Bytes and text of the listing are compared before anything runs, so a slip in the hand
	// encoding shows here and not as a wrong sum.
	hand_check(bcd_add, i4004_disassemble);
	boot();
	const std::vector<uint8_t> image = hand_image(bcd_add, 0x100, CODE);
	load(CODE, image);
	address_space *ram = data_space(*this);
	// Lowest digit first: a6h is digit 6 under a status nibble of ah, which the program has to
	// leave alone.
	const uint8_t a[4] = { 0xa6, 0x07, 0x08, 0x09 }, b[4] = { 5, 4, 3, 0 };   // 9876 + 0345, a status nibble
	for (int i = 0; i < 4; i++)
	{
		// Register 0 lies at 00h and register 1 at 10h, the addresses the program puts into pairs
		// 0 and 1 with its first two fim.
		memory_write_byte_8le(ram, offs_t(i), a[i]);
		memory_write_byte_8le(ram, offs_t(0x10 + i), b[i]);
	}
	set_reg("PC", CODE);
	// R7 starts at ch, so isz ends the loop after four passes (d, e, f, 0). The program needs 57
	// cycles up to the end of its first jun; that jun jumps to itself, so a few cycles more leave
	// PC where it is.
	execute(60);
	// Digit by digit: 6+5 = 11 gives 1 and a carry, 7+4+1 gives 2, 8+3+1 gives 2, 9+0+1 gives 0
	// and a last carry. The carry lives from daa to the next adm because the inc and isz between
	// them leave CY alone.
	const uint8_t want[4] = { 0xa1, 0x02, 0x02, 0x00 };   // 10221: the status nibble kept
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(memory_read_byte_8le(ram, offs_t(i)), want[i]) << i;
	// The addend is only read; a swapped pair of src would overwrite it.
	EXPECT_EQ(memory_read_byte_8le(ram, 0x10), 5u);
	// tcc turns the last carry into A = 1, and SRC 10h makes wrr address port 1.
	const std::vector<bus_access> out = { { true, 0x01, 1 } };
	EXPECT_EQ(ports(), out);
	EXPECT_EQ(reg("PC"), 0x114u);
	EXPECT_EQ(reg("SP"), 0u);
}

// Four nested calls: the fourth return address replaces the first, so the
// third return comes back to the fourth call's site.
TEST_F(i4004_test, TheStackHoldsThreeLevels)
{
	boot();
	// Block k returns to its own bbl k, so the value in A later tells which return site was
	// reached.
	for (uint32_t k = 0; k < 4; k++)   // at 0x200 + 0x10k: jms to the next block, then bbl k
		load(0x200 + 0x10 * k, { uint8_t(0x52), uint8_t(0x10 * (k + 1)), uint8_t(0xc0 | k) });
	// The innermost bbl loads 9, a value none of the blocks uses.
	load(0x240, { 0xc9 });
	set_reg("PC", 0x200);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(step(), 2);
	// The calls push 202h, 212h, 222h and 232h into rows 0, 1, 2 and 0 again. 202h is gone and SP
	// stands at 1.
	EXPECT_EQ(reg("PC"), 0x240u);
	EXPECT_EQ(reg("SP"), 1u);
	EXPECT_EQ(reg("S0"), 0x232u);
	EXPECT_EQ(reg("S1"), 0x212u);
	EXPECT_EQ(reg("S2"), 0x222u);
	// A return steps SP back first and then reads that row: rows 0, 2 and 1, then row 0 once more,
	// which still holds 232h.
	const uint32_t back[4] = { 0x232, 0x222, 0x212, 0x232 };
	const uint32_t a[4] = { 9, 3, 2, 1 };
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(step(), 1);
		EXPECT_EQ(reg("PC"), back[i]) << i;
		EXPECT_EQ(reg("A"), a[i]) << i;
	}
}

// SP names one of the three rows whatever is written to it or loaded into
// it: from an SP of 3 the next calls would write past the stack, over the
// core's pointers.
TEST_F(i4004_test, TheStackPointerStaysOnItsThreeRows)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	boot();
	// Points into the running core, so the fields behind the stack can be compared directly, also
	// after the refused loads.
	i4004_state *s = context<i4004_state>();
	// The third call goes to 230h, where nothing is loaded; the test stops there without executing
	// it.
	for (uint32_t k = 0; k < 3; k++)   // jms to the next block
		load(0x200 + 0x10 * k, { uint8_t(0x52), uint8_t(0x10 * (k + 1)) });
	// The same row is reachable under the core's own name and the generic one, and both ways of
	// writing must keep the range.
	for (const char *row : { "SP", "GENSP" })
	{
		set_reg("PC", 0x200);
		set_reg(row, 3);
		// Which row a 3 becomes is left open; the test asks just that it is one of the three.
		EXPECT_LT(reg("SP"), 3u) << row;
		// Three calls go once round the stack, so each row is written whatever row they start
		// from.
		for (int i = 0; i < 3; i++)
			step();
		EXPECT_EQ(reg("PC"), 0x230u) << row;
		EXPECT_LT(reg("SP"), 3u) << row;
		// A push outside the stack would show up as a changed device or program pointer.
		EXPECT_EQ(s->device, cpu) << row;
		EXPECT_EQ(s->program, device_get_space(cpu, ADDRESS_SPACE_PROGRAM)) << row;
	}
	// a state holding any other byte for SP is refused
	const std::string good = state_file_bytes(machine, "sp.sta");
	// 3 is the first value past the last row and ffh the largest byte. Everything else in the
	// state stays good, so the refusal must come from SP.
	for (uint8_t bad : { 3, 0xff })
		expect_refused_load(machine, state_patched_value(machine, good, "cpustate->SP", bad),
		                    "State not loaded: the 4004's stack pointer (maincpu) is out of range");
	EXPECT_LT(s->SP, 3u);
	// The machine has to go on working after the refused loads, with its stack and pointers
	// intact.
	set_reg("PC", 0x200);
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_EQ(reg("PC"), 0x230u);
	EXPECT_EQ(s->device, cpu);
}

/* ----- instructions ----- */

TEST_F(i4004_test, RegisterInstructions)
{
	// FIM and FIN put the high nibble into the even register of the pair. FIN and JIN take the low
	// eight address bits from a pair and the page from PC: R0:R1 = 20h reads 120h, R4:R5 = 47h
	// jumps to 147h. FIN takes two cycles although it is one byte long.
	run_cases({
		cpu_case("NOP").code({ 0x00 }).expect_reg("PC", CODE + 1).cycles(1),
		cpu_case("LDM 5").code({ 0xd5 }).expect_reg("A", 5).cycles(1),
		cpu_case("LD R3").code({ 0xa3 }).reg("R3", 9).expect_reg("A", 9).cycles(1),
		cpu_case("XCH R7").code({ 0xb7 }).reg("A", 3).reg("R7", 0xc).expect_reg("A", 0xc).expect_reg("R7", 3),
		cpu_case("INC RF wraps, keeps CY").code({ 0x6f }).reg("RF", 0xf).reg("CY", 1).expect_reg("RF", 0)
			.expect_reg("CY", 1).cycles(1),
		cpu_case("FIM P2").code({ 0x24, 0x34 }).expect_reg("R4", 3).expect_reg("R5", 4).expect_reg("PC", CODE + 2)
			.cycles(2),
		cpu_case("SRC P3").code({ 0x27 }).reg("R6", 0xa).reg("R7", 5).expect_reg("SRC", 0xa5).cycles(1),
		cpu_case("FIN P1 reads P0 in the page").code({ 0x32 }).reg("R0", 2).reg("R1", 0).mem(0x120, { 0x9c })
			.expect_reg("R2", 9).expect_reg("R3", 0xc).expect_reg("PC", CODE + 1).cycles(2),
		cpu_case("JIN P2").code({ 0x35 }).reg("R4", 4).reg("R5", 7).expect_reg("PC", 0x147).cycles(1),
	});
}

TEST_F(i4004_test, ArithmeticAndTheCarry)
{
	// Registers a case doesn't name start at 0, which CMC relies on when it expects CY 1. For SUB,
	// a CY of 1 going in takes one more off (5-3-1 = 1), while a CY of 1 coming out means no
	// borrow, so a subtraction over several digits has to complement CY between them. DAA adds 6
	// for A above 9 or CY set and never clears CY. KBP turns a single set bit into its position, 8
	// into 4, and several bits into fh.
	run_cases({
		cpu_case("ADD with carry in and out").code({ 0x82 }).reg("A", 9).reg("R2", 8).reg("CY", 1)
			.expect_reg("A", 2).expect_reg("CY", 1).cycles(1),
		cpu_case("ADD").code({ 0x82 }).reg("A", 3).reg("R2", 4).expect_reg("A", 7).expect_reg("CY", 0),
		cpu_case("SUB: CY 1 is no borrow").code({ 0x91 }).reg("A", 5).reg("R1", 3).expect_reg("A", 2)
			.expect_reg("CY", 1),
		cpu_case("SUB borrows").code({ 0x91 }).reg("A", 3).reg("R1", 5).expect_reg("A", 0xe).expect_reg("CY", 0),
		cpu_case("SUB with a borrow in").code({ 0x91 }).reg("A", 5).reg("R1", 3).reg("CY", 1).expect_reg("A", 1)
			.expect_reg("CY", 1),
		cpu_case("IAC wraps").code({ 0xf2 }).reg("A", 0xf).expect_reg("A", 0).expect_reg("CY", 1),
		cpu_case("DAC of 0 borrows").code({ 0xf8 }).reg("A", 0).reg("CY", 1).expect_reg("A", 0xf).expect_reg("CY", 0),
		cpu_case("DAC of 5").code({ 0xf8 }).reg("A", 5).expect_reg("A", 4).expect_reg("CY", 1),
		cpu_case("CLB").code({ 0xf0 }).reg("A", 7).reg("CY", 1).expect_reg("A", 0).expect_reg("CY", 0),
		cpu_case("CLC").code({ 0xf1 }).reg("A", 7).reg("CY", 1).expect_reg("A", 7).expect_reg("CY", 0),
		cpu_case("CMC").code({ 0xf3 }).expect_reg("CY", 1),
		cpu_case("CMA").code({ 0xf4 }).reg("A", 0x5).expect_reg("A", 0xa),
		cpu_case("STC").code({ 0xfa }).expect_reg("CY", 1),
		cpu_case("RAL").code({ 0xf5 }).reg("A", 9).expect_reg("A", 2).expect_reg("CY", 1),
		cpu_case("RAL takes CY in").code({ 0xf5 }).reg("A", 9).reg("CY", 1).expect_reg("A", 3).expect_reg("CY", 1),
		cpu_case("RAR").code({ 0xf6 }).reg("A", 9).reg("CY", 1).expect_reg("A", 0xc).expect_reg("CY", 1),
		cpu_case("TCC").code({ 0xf7 }).reg("A", 9).reg("CY", 1).expect_reg("A", 1).expect_reg("CY", 0),
		cpu_case("TCS with CY").code({ 0xf9 }).reg("CY", 1).expect_reg("A", 10).expect_reg("CY", 0),
		cpu_case("TCS without").code({ 0xf9 }).reg("A", 3).expect_reg("A", 9).expect_reg("CY", 0),
		cpu_case("DAA over 9").code({ 0xfb }).reg("A", 0xc).expect_reg("A", 2).expect_reg("CY", 1),
		cpu_case("DAA with CY keeps it").code({ 0xfb }).reg("A", 5).reg("CY", 1).expect_reg("A", 0xb)
			.expect_reg("CY", 1),
		cpu_case("DAA of 9 leaves it").code({ 0xfb }).reg("A", 9).expect_reg("A", 9).expect_reg("CY", 0),
		cpu_case("KBP 0").code({ 0xfc }).reg("A", 0).expect_reg("A", 0),
		cpu_case("KBP 2").code({ 0xfc }).reg("A", 2).expect_reg("A", 2),
		cpu_case("KBP 4").code({ 0xfc }).reg("A", 4).expect_reg("A", 3),
		cpu_case("KBP 8").code({ 0xfc }).reg("A", 8).expect_reg("A", 4),
		cpu_case("KBP two keys").code({ 0xfc }).reg("A", 3).expect_reg("A", 0xf),
		cpu_case("DCL takes three bits").code({ 0xfd }).reg("A", 0xe).expect_reg("DCL", 6).cycles(1),
	});
}

TEST_F(i4004_test, JumpsCallsAndTest)
{
	// JMS stores at row SP and then advances it, BBL steps back and then reads, both modulo 3. The
	// low nibble of JCN holds the conditions: 4 for A = 0, 2 for CY = 1, 1 for TEST = 0, joined by
	// or, and 8 inverts the result. That is why 0 never jumps and 8 always does.
	run_cases({
		cpu_case("JUN").code({ 0x44, 0x23 }).expect_reg("PC", 0x423).cycles(2),
		cpu_case("JMS").code({ 0x55, 0x67 }).expect_reg("PC", 0x567).expect_reg("S0", CODE + 2).expect_reg("SP", 1)
			.cycles(2),
		cpu_case("JMS from the third row wraps").code({ 0x55, 0x67 }).reg("SP", 2).expect_reg("S2", CODE + 2)
			.expect_reg("SP", 0),
		cpu_case("BBL loads A").code({ 0xc7 }).reg("SP", 1).reg("S0", 0x234).expect_reg("PC", 0x234)
			.expect_reg("A", 7).expect_reg("SP", 0).cycles(1),
		cpu_case("BBL from row 0 takes row 2").code({ 0xc0 }).reg("S2", 0x345).expect_reg("PC", 0x345)
			.expect_reg("SP", 2),
		cpu_case("JCN A=0 taken").code({ 0x14, 0x80 }).expect_reg("PC", 0x180).cycles(2),
		cpu_case("JCN A=0 not taken").code({ 0x14, 0x80 }).reg("A", 1).expect_reg("PC", CODE + 2).cycles(2),
		cpu_case("JCN A!=0").code({ 0x1c, 0x80 }).reg("A", 3).expect_reg("PC", 0x180),
		cpu_case("JCN CY=1").code({ 0x12, 0x80 }).reg("CY", 1).expect_reg("PC", 0x180),
		cpu_case("JCN CY=0").code({ 0x1a, 0x80 }).reg("CY", 1).expect_reg("PC", CODE + 2),
		cpu_case("JCN TEST=0 taken").code({ 0x11, 0x80 }).reg("TEST", 0).expect_reg("PC", 0x180),
		cpu_case("JCN TEST=0 not taken").code({ 0x11, 0x80 }).reg("TEST", 1).expect_reg("PC", CODE + 2),
		cpu_case("JCN TEST=1").code({ 0x19, 0x80 }).reg("TEST", 1).expect_reg("PC", 0x180),
		cpu_case("JCN any of A=0, CY").code({ 0x16, 0x80 }).reg("A", 1).reg("CY", 1).expect_reg("PC", 0x180),
		cpu_case("JCN 0 never").code({ 0x10, 0x80 }).expect_reg("PC", CODE + 2),
		cpu_case("JCN 8 always").code({ 0x18, 0x80 }).reg("A", 4).expect_reg("PC", 0x180),
		cpu_case("ISZ jumps while not zero").code({ 0x75, 0x40 }).reg("R5", 0xe).expect_reg("R5", 0xf)
			.expect_reg("PC", 0x140).cycles(2),
		cpu_case("ISZ falls through at zero").code({ 0x75, 0x40 }).reg("R5", 0xf).expect_reg("R5", 0)
			.expect_reg("PC", CODE + 2),
	});
}

// A two-word jump at the end of a page lands in the next page.
TEST_F(i4004_test, JumpsAtAPageEndUseTheNextPage)
{
	// The page comes from PC after the fetch: behind the two bytes at 1feh it is 200h, so operand
	// 33h gives 233h.
	boot();
	load(0x1fe, { 0x18, 0x33 });   // jcn 8: always
	set_reg("PC", 0x1fe);
	step();
	EXPECT_EQ(reg("PC"), 0x233u);
	// R0 is 0 after boot and becomes 1, so the isz jumps.
	load(0x2fe, { 0x70, 0x44 });   // isz r0
	set_reg("PC", 0x2fe);
	step();
	EXPECT_EQ(reg("PC"), 0x344u);
	// One byte is enough here: PC moves from 3ffh to 400h before R2:R3 = 56h is put in.
	load(0x3ff, { 0x33 });         // jin p1 from the last byte
	set_reg("R2", 5);
	set_reg("R3", 6);
	set_reg("PC", 0x3ff);
	step();
	EXPECT_EQ(reg("PC"), 0x456u);
}

TEST_F(i4004_test, RamCharactersStatusAndPorts)
{
	// WRR and RDR take the port from the high nibble of SRC. WMP builds 10h + 4 * DCL + the top
	// two bits of SRC: DCL 2 and SRC c0h give 10h + 8 + 3 = 1bh. RDR records the full bus byte f6h
	// but puts 6 into A. WR2 with SRC 73h changes the high nibble at 72h and leaves the byte at
	// 73h alone.
	run_cases({
		cpu_case("WRM keeps the status nibble").code({ 0xe0 }).reg("DCL", 1).reg("SRC", 0x5a).reg("RAM", 0x30)
			.reg("A", 7).expect_reg("RAM", 0x37).cycles(1),
		cpu_case("RDM").code({ 0xe9 }).reg("SRC", 0x21).reg("RAM", 0xf6).expect_reg("A", 6),
		cpu_case("ADM").code({ 0xeb }).reg("SRC", 0x21).reg("RAM", 9).reg("A", 8).expect_reg("A", 1)
			.expect_reg("CY", 1),
		cpu_case("SBM").code({ 0xe8 }).reg("SRC", 0x21).reg("RAM", 9).reg("A", 8).expect_reg("A", 0xf)
			.expect_reg("CY", 0),
		cpu_case("WR2 writes status character 2").code({ 0xe6 }).reg("SRC", 0x73).reg("ST2", 0x05).reg("A", 0xb)
			.expect_reg("ST2", 0xb5).expect_reg("RAM", 0).cycles(1),
		cpu_case("RD1 in bank 3").code({ 0xed }).reg("DCL", 3).reg("SRC", 0x4f).reg("ST1", 0xc2).expect_reg("A", 0xc),
		cpu_case("WR0 and RD3 reach bytes 0 and 3").code({ 0xe4, 0xef }).steps(2).reg("SRC", 0x38).reg("ST3", 0x90)
			.reg("A", 4).expect_reg("ST0", 0x40).expect_reg("A", 9),
		cpu_case("WRR to ROM port 3").code({ 0xe2 }).reg("SRC", 0x3c).reg("A", 9).expect_port(true, 0x03, 9).cycles(1),
		cpu_case("RDR from ROM port 2 keeps 4 bits").code({ 0xea }).reg("SRC", 0x2c).port_input({ 0xf6 })
			.expect_reg("A", 6).expect_port(false, 0x02, 0xf6),
		cpu_case("WMP to RAM chip 1 of bank 0").code({ 0xe1 }).reg("SRC", 0x40).reg("A", 5)
			.expect_port(true, 0x11, 5),
		cpu_case("WMP to RAM chip 3 of bank 2").code({ 0xe1 }).reg("DCL", 2).reg("SRC", 0xc0).reg("A", 0xa)
			.expect_port(true, 0x1b, 0xa),
		cpu_case("WPM writes nothing").code({ 0xe3 }).reg("A", 3).expect_reg("A", 3).cycles(1),
		cpu_case("an undefined opcode logs and goes on").code({ 0x05 }).expect_reg("PC", CODE + 1).messages(1)
			.cycles(1),
	});
}

TEST_F(i4004_test, TheTestInputFollowsTheSetterAndTheLine)
{
	boot();
	load(CODE, { 0x19, 0x80 });   // jt 180
	// The setter and the input line drive the same TEST flag, so the later line change must
	// override the 1 set here.
	i4004_set_test(cpu, 1);
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg("PC"), 0x180u);
	set_line(I4004_TEST_LINE, CLEAR_LINE);
	// The first jump left PC at 180h, so it has to go back for the second try.
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg("PC"), CODE + 2);
	set_line(I4004_TEST_LINE, ASSERT_LINE);
	EXPECT_EQ(reg("TEST"), 1u);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "4004");
}

TEST_F(i4004_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x00, 0x00 };
	// Opcodes whose next PC need not be the following instruction: jcn, jun, jms, isz, bbl and the
	// odd 3x, jin. The even 3x, fin, falls through and stays in. This leaves 168 of the 256
	// opcodes.
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint8_t hi = op[0] >> 4;
		return hi == 0x1 || hi == 0x4 || hi == 0x5 || hi == 0x7 || hi == 0xc || (hi == 0x3 && (op[0] & 1));
	};
	plan.address = 0x200;
	plan.registers = { { "A", 1 } };
	plan.data_words = { "illegal" };
	plan.minimum = 150;
	check_pc_advance(plan);
}

} // namespace
