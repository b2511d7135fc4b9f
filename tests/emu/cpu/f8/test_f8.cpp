// The F8 core on the CPU fixture's machine (64 KB of RAM, recording ports):
// a dasm-assembled program that checks itself and reports through a port,
// the ISAR modes and the scratchpad, the W flags and the cost of every
// opcode as 16 x 16 grids, the 16-bit register moves, the interrupt rules,
// the PC advance against our disassembler, and the undefined opcodes.
#include "cputest.h"

#include "emu/cpu/f8/f8.h"
#include "emu/cpu/f8/f8dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code sits well away from address 0, where a reset starts fetching, and from the data the cases
// keep at 4000h. A short branch back from here still has room: BR with offset FEh lands on 0FFFh.
constexpr uint32_t CODE = 0x1000;

// The prefetch makes a write of PC fetch at once: cases point PC at their
// code after it is loaded, through the generic PC.
const cpu_test_core f8_core = {
	f8_get_info, 2000000, 16, 8, 8, nullptr, CODE, {}, ASM_F8, nullptr,
	{ { "PC", nullptr, 0, 0, [](cpu_test &t) { return t.reg(int(REG_GENPC)); },
	    [](cpu_test &t, uint64_t v) { t.set_reg(int(REG_GENPC), v); } } },
};

// Adds two things to the generic CPU fixture: typed access to the core's context, for state the
// register list does not show in that form (dbus, pc0), and a reset of the CPU by itself.
class f8_test : public cpu_test
{
protected:
	f8_test() : cpu_test(f8_core) {}
	f8_state *state() { return context<f8_state>(); }
	// Asks the core's info function for its reset entry and calls that directly on the booted
	// device, so memory and the recorded ports and messages are not touched by this helper. It
	// needs a prior boot(), because it reads the config and the device through cpu.
	void reset()
	{
		cpuinfo info;
		f8_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	}
};

// The PC entry is what fills the prefetch with the first opcode of the case. A case built from
// cpu_case directly has to add it itself, or the core executes whatever byte was fetched earlier.
cpu_case f8case(const std::string &name, std::vector<uint8_t> code)
{
	return cpu_case(name).code(std::move(code)).reg("PC", CODE);
}

/* ----- a self-checking program ----- */

// Each check leaves its number in A and goes to "failed", which writes it
// to port 20h; the end writes AAh there.
const char *const selfcheck = R"(
	li $7f
	ai 1
	lr j,w            ; 80h: O only
	ci $80
	li 1
	bnz failed
	lr a,9
	ni $0f
	ci $08
	li 2
	bnz failed

	li $27            ; 15 + 27 in BCD
	lr 3,a
	li $15
	ai $66
	asd 3
	ci $42
	li 3
	bnz failed

	lisu 1            ; (IS)+ wraps within the octal digit
	lisl 7
	li $5a
	lr i,a
	lr a,is
	ci $08
	li 4
	bnz failed
	lr a,ql
	ci $5a
	li 5
	bnz failed

	dci $4000
	li $c3
	st
	dci $4000
	lm
	ci $c3
	li 6
	bnz failed
	lr q,dc
	lr a,ql
	ci $01
	li 7
	bnz failed

	pi sub
	lr a,2
	ci $77
	li 8
	bnz failed

	lis 5             ; 5 + 4 + 3 + 2 + 1
	lr 1,a
	lis 0
	lr 4,a
loop	lr a,4
	as 1
	lr 4,a
	ds 1
	bnz loop
	lr a,4
	ci 15
	li 9
	bnz failed

	in $05
	ci $42
	li 10
	bnz failed

	li $aa
	out $20
pass	br pass
failed	out $20
fail	br fail

sub	li $77
	lr 2,a
	pop
)";

// The assembly relies on LI leaving W alone: the number of a check is loaded between its CI and
// its BNZ, and the branch still sees the flags of the compare. The second half then walks the same
// bytes with the disassembler, which ties the lengths it reports to a program that is known to
// have run through.
TEST_F(f8_test, SelfCheckingProgramReportsThroughItsPort)
{
	boot();
	asm_program program;
	ASSERT_TRUE(load_asm(selfcheck, CODE, &program));
	// The one input byte answers the "in $05" of check 10, which compares it with 42h.
	set_port_input({ 0x42 });
	EXPECT_EQ(run_to_pass_or_fail(program, 20000, 100), "pass");
	ASSERT_FALSE(ports().empty());
	// The last port access tells the outcome. Success leaves AAh on port 20h, while a failed check
	// would leave its own number, 1 to 10, there.
	EXPECT_EQ(ports().back(), (bus_access{ true, 0x20, 0xaa }));

	// every instruction of the program, as our disassembler reads it, moved
	// PC by its length while it ran
	uint32_t at = 0;
	// A straight walk is possible because the program has no data between its instructions, so
	// each decoded length leads to the next opcode.
	while (at < program.bytes.size())
	{
		// An F8 instruction has at most three bytes. The zeros stand in for bytes past the end of
		// the image when the last instruction, the one-byte POP, is decoded.
		uint8_t bytes[3] = {};
		for (uint32_t i = 0; i < 3 && at + i < program.bytes.size(); i++)
			bytes[i] = program.bytes[at + i];
		char text[DASM_BUFFER_SIZE];
		// The return value carries flags beside the length, so the mask is needed before it can be
		// used as a step.
		const uint32_t length = f8_disassemble(cpu, text, CODE + at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		// This has to stop the test rather than just record a failure: with a length of 0 the
		// position would not advance and the loop would not end.
		ASSERT_GE(length, 1u);
		EXPECT_NE(std::string(text).compare(0, 3, "???"), 0) << text;
		at += length;
	}
}

/* ----- ISAR modes and the scratchpad ----- */

TEST_F(f8_test, IsarModesStayWithinTheOctalGroup)
{
	// IS holds two octal digits, and the stepping modes change the lower one modulo 8: 017 + 1
	// gives 010 and 040 - 1 gives 047, with the upper digit kept. BR7 branches while the lower
	// digit is not 7. Its offset counts from the operand byte, so 10h at CODE + 1 gives CODE +
	// 11h.
	run_cases({
		f8case("LR A,(IS)+ at 17 reads R15, leaves 10", { 0x4d }).reg("IS", 017).reg("QL", 0x5a)
			.expect_reg("A", 0x5a).expect_reg("IS", 010).cycles(4),
		f8case("LR A,(IS)- at 10 reads R8, leaves 17", { 0x4e }).reg("IS", 010).reg("R8", 0x33)
			.expect_reg("A", 0x33).expect_reg("IS", 017),
		f8case("LR A,(IS) leaves IS", { 0x4c }).reg("IS", 052).reg("R42", 0x99).expect_reg("A", 0x99)
			.expect_reg("IS", 052),
		f8case("LR (IS)+,A at 77 wraps to 70", { 0x5d }).reg("IS", 077).reg("A", 0x12).expect_reg("R63", 0x12)
			.expect_reg("IS", 070),
		f8case("DS (IS)- at 40", { 0x3e }).reg("IS", 040).reg("R32", 0x10).expect_reg("R32", 0x0f)
			.expect_reg("IS", 047),
		f8case("LISU 5 keeps the lower digit", { 0x65 }).reg("IS", 003).expect_reg("IS", 053),
		f8case("LISL 6 keeps the upper digit", { 0x6e }).reg("IS", 071).expect_reg("IS", 076),
		f8case("LR IS,A takes six bits", { 0x0b }).reg("A", 0xff).expect_reg("IS", 0x3f),
		f8case("BR7 at 27 falls through", { 0x8f, 0x10 }).reg("IS", 027).expect_reg("PC", CODE + 2).cycles(8),
		f8case("BR7 at 26 branches", { 0x8f, 0x10 }).reg("IS", 026).expect_reg("PC", CODE + 0x11).cycles(10),
	});
}

// Opcode nibbles 0 to 11 name a scratchpad register directly, and 12 to 14 go through IS, so the
// loop stops at 12.
TEST_F(f8_test, EveryScratchpadRegisterIsReachedByItsNibble)
{
	// The index is the register number. Registers 9, 10 and 11 are listed under their names J, HU
	// and HL.
	static const char *const names[12] = { "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "J", "HU", "HL" };
	for (uint32_t n = 0; n < 12; n++)
	{
		// The value depends on n, so a value left from another round cannot satisfy the check: n =
		// 9 writes A9h and looks for it in J.
		run_case(f8case(std::string("LR r,A ") + names[n], { uint8_t(0x50 + n) }).reg("A", 0xa0 + n)
		             .expect_reg(names[n], 0xa0 + n));
		// The opposite direction uses other values, 30h + n, to keep the two rows distinguishable
		// in a failure.
		run_case(f8case(std::string("LR A,r ") + names[n], { uint8_t(0x40 + n) }).reg(names[n], 0x30 + n)
		             .expect_reg("A", 0x30 + n));
	}
	// K and Q lie above register 11 and cannot be named by a nibble, so their halves have opcodes
	// of their own in the 00h row.
	run_cases({
		f8case("LR KU,A", { 0x04 }).reg("A", 1).expect_reg("KU", 1),
		f8case("LR QL,A", { 0x07 }).reg("A", 2).expect_reg("QL", 2),
		f8case("LR A,KL", { 0x01 }).reg("KL", 3).expect_reg("A", 3),
	});
}

/* ----- flags ----- */

TEST_F(f8_test, ArithmeticFlagRules)
{
	// S is set when bit 7 of the result is clear, the reverse of a usual sign flag. DS adds FFh:
	// 80h + FFh = 17Fh leaves 7Fh with carry and overflow, while 0 + FFh carries nothing. A
	// decimal add needs 66h added first: 15h + 66h = 7Bh, and 7Bh + 27h = A2h. The low digit
	// carried and keeps its 2, the high digit did not and has its 6 taken back, which gives 42h.
	// With 85h the sum is EBh + 27h = 112h, both digits carry and 12h stands.
	run_cases({
		f8case("DS of 0 gives FF, no flags", { 0x30 }).reg("R0", 0).reg("W", 0x0f).expect_reg("R0", 0xff)
			.expect_reg("W", 0x00).cycles(6),
		f8case("DS of 80 gives 7F, C O S", { 0x30 }).reg("R0", 0x80).expect_reg("R0", 0x7f)
			.expect_reg("W", F8_C | F8_O | F8_S),
		f8case("DS of 1 gives 0, C Z S", { 0x30 }).reg("R0", 1).expect_reg("R0", 0)
			.expect_reg("W", F8_C | F8_Z | F8_S),
		f8case("CI 5 with A = 0 sets C and O", { 0x25, 0x05 }).reg("A", 0).expect_reg("W", F8_C | F8_O | F8_S)
			.expect_reg("A", 0),
		f8case("CI 5 with A = 5 sets Z S C", { 0x25, 0x05 }).reg("A", 5).expect_reg("W", F8_Z | F8_S | F8_C),
		f8case("LNK with C clear leaves A", { 0x19 }).reg("A", 0x90).reg("W", F8_O).expect_reg("A", 0x90)
			.expect_reg("W", 0),
		f8case("LNK with C set adds it", { 0x19 }).reg("A", 0xff).reg("W", F8_C).expect_reg("A", 0)
			.expect_reg("W", F8_C | F8_Z | F8_S),
		f8case("AI 66h then ASD: 15 + 27 = 42", { 0x24, 0x66, 0xd3 }).steps(2).reg("A", 0x15).reg("R3", 0x27)
			.expect_reg("A", 0x42).expect_reg("W", F8_S),
		f8case("AI 66h then ASD: 85 + 27 = 12 carry", { 0x24, 0x66, 0xd3 }).steps(2).reg("A", 0x85)
			.reg("R3", 0x27).expect_reg("A", 0x12).expect_reg("W", F8_C | F8_S),
		f8case("AMD adds the byte at DC0", { 0x24, 0x66, 0x89 }).steps(2).reg("A", 0x09).reg("DC0", 0x4000)
			.mem(0x4000, { 0x09 }).expect_reg("A", 0x18).expect_reg("DC0", 0x4001),
		f8case("SL 1 clears C and O", { 0x13 }).reg("A", 0xc0).reg("W", 0x0f).expect_reg("A", 0x80)
			.expect_reg("W", 0),
		f8case("LR W,J takes all eight bits", { 0x1d }).reg("J", 0xff).expect_reg("W", 0xff).cycles(8),
	});
}

// W after each opcode from A = 7Fh, W = 0Fh, every scratchpad register 1,
// immediates 1, the byte at DC0 1 and the ports reading FFh:
//   - W left alone        L logic (C, O clear; S, Z of A)
//   A 7Fh + 1: O only     S DS of 1: C, Z, S
//   C compare of 1 with 7Fh: nothing
//   D decimal add of 1 to 7Fh (19h + 66h): A = 20h, S
//   I ICB only            W from J
// clang-format off
const char *const w_classes =
	//0123456789ABCDEF
	"----------------"   // 0
	"--LLLL--LAII-W-A"   // 1
	"-LLLACL---------"   // 2
	"SSSSSSSSSSSSSSS-"   // 3
	"----------------"   // 4
	"----------------"   // 5
	"----------------"   // 6
	"----------------"   // 7
	"--------ADLLLC--"   // 8
	"----------------"   // 9
	"LL--LLLLLLLLLLLL"   // A
	"----------------"   // B
	"AAAAAAAAAAAAAAA-"   // C
	"DDDDDDDDDDDDDDD-"   // D
	"LLLLLLLLLLLLLLL-"   // E
	"LLLLLLLLLLLLLLL-";  // F
// clang-format on

TEST_F(f8_test, TheWFlagsOfEveryOpcode)
{
	// Booting anew for each opcode keeps a jump, a changed IS or a written byte of one round out
	// of the next.
	for (uint32_t op = 0; op < 256; op++)
	{
		// Names the opcode, in decimal, in any failure below.
		SCOPED_TRACE(op);
		boot(false);
		// The two 01h bytes serve as immediate, port number, branch offset or address, whichever
		// the opcode takes.
		load(CODE, { uint8_t(op), 0x01, 0x01 });
		load(0x4000, { 0x01 });
		set_reg("PC", CODE);
		set_reg("A", 0x7f);
		set_reg("W", 0x0f);
		// Octal 20 is register 16, which the loop below also sets to 1, so the opcodes that work
		// through IS see the same operand as the ones that name a register.
		set_reg("IS", 020);
		set_reg("DC0", 0x4000);
		for (int index = F8_J; index <= F8_R63; index++)
			set_reg(index, 1);
		// With J at 1 as well, LR W,J would load just the S bit. 15h is a value that no other
		// class in the table expects.
		if (op == 0x1d)
			set_reg("J", 0x15);
		step();
		const uint64_t w = reg("W"), a = reg("A");
		// The logic class is checked against the A that the opcode left, since its members end
		// with different values in A. S is wanted when bit 7 is clear.
		const uint64_t sz = ((a & 0x80) ? 0 : F8_S) | (a == 0 ? F8_Z : 0);
		switch (w_classes[op])
		{
			case '-': EXPECT_EQ(w, 0x0fu); break;
			case 'L': EXPECT_EQ(w, sz); break;
			// 7Fh + 1 = 80h overflows without a carry, and bit 7 set keeps S clear. LNK (19h)
			// belongs to this class because W starts with C set, so it adds the same 1.
			case 'A': EXPECT_EQ(w, uint64_t(F8_O)); EXPECT_EQ(a, 0x80u); break;
			case 'S': EXPECT_EQ(w, uint64_t(F8_C | F8_Z | F8_S)); break;
			// The compare adds the operand to the complement of A plus 1: 01h + 80h + 1 = 82h,
			// which has no carry, no overflow, bit 7 set and is not zero. A itself must stay 7Fh.
			case 'C': EXPECT_EQ(w, 0u); EXPECT_EQ(a, 0x7fu); break;
			// 7Fh + 01h = 80h carries out of the low digit but not out of the high one, so the
			// high digit is corrected by A0h: 80h + A0h = 120h, which leaves 20h.
			case 'D': EXPECT_EQ(w, uint64_t(F8_S)); EXPECT_EQ(a, 0x20u); break;
			// EI (1Bh) adds ICB to the 0Fh already in W and gives 1Fh. DI (1Ah) finds ICB clear
			// and changes nothing.
			case 'I': EXPECT_EQ(w, op == 0x1b ? 0x1fu : 0x0fu); break;
			case 'W': EXPECT_EQ(w, 0x15u); break;
		}
		shutdown();
	}
}

/* ----- costs ----- */

// Not taken: BT with W = 0, BF with W = 0Fh, BR7 with IS = 07.
// clang-format off
const uint8_t costs[256] = {
	//   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
	     4,  4,  4,  4,  4,  4,  4,  4, 16, 16,  4,  4, 16, 16, 16, 16,   // 0
	    16, 16,  4,  4,  4,  4, 10, 10,  4,  4,  8,  8,  8,  8,  4,  4,   // 1
	    10, 10, 10, 10, 10, 10, 16, 16, 26, 22, 24,  4,  8,  4,  4,  4,   // 2
	     6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,   // 3
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // 4
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // 5
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // 6
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // 7
	    12, 12, 12, 12, 12, 12, 12, 12, 10, 10, 10, 10, 10, 10, 10,  8,   // 8
	    14, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,   // 9
	     8,  8,  4,  4, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,   // A
	     8,  8,  4,  4, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,   // B
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // C
	     8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  4,   // D
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // E
	     4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // F
};
// clang-format on

TEST_F(f8_test, TheCostOfEveryOpcode)
{
	// The budget is not part of this test: step() returns the cycles of one instruction, and that
	// number is compared with the table.
	for (uint32_t op = 0; op < 256; op++)
	{
		SCOPED_TRACE(op);
		boot(false);
		load(CODE, { uint8_t(op), 0x01, 0x01 });
		set_reg("PC", CODE);
		// BF branches when all the flags in its mask are clear, so W = 0Fh holds back 91h to 9Fh.
		// BR (90h) has an empty mask and branches anyway, hence the 14 in its entry.
		set_reg("W", op >= 0x90 && op <= 0x9f ? 0x0f : 0x00);
		// A lower digit of 7 is the one value at which BR7 falls through.
		set_reg("IS", 007);
		EXPECT_EQ(step(), costs[op]);
		shutdown();
	}
	// A taken branch costs 14 instead of 12. Offsets are signed and count from the operand byte:
	// FEh at CODE + 1 gives CODE - 1. BT wants any flag of its mask set, so mask 0 cannot branch
	// even with W = 1Fh, while BF 8 needs just O clear and goes with W = 07h.
	run_cases({
		f8case("BT 1 taken", { 0x81, 0x10 }).reg("W", F8_S).expect_reg("PC", CODE + 0x11).cycles(14),
		f8case("BT 0 never branches", { 0x80, 0x10 }).reg("W", 0x1f).expect_reg("PC", CODE + 2).cycles(12),
		f8case("BR always branches", { 0x90, 0xfe }).reg("W", 0x0f).expect_reg("PC", CODE - 1).cycles(14),
		f8case("BF 8 taken", { 0x98, 0x02 }).reg("W", 0x07).expect_reg("PC", CODE + 3).cycles(14),
		f8case("BNZ not taken skips the byte", { 0x94, 0x02 }).reg("W", F8_Z).expect_reg("PC", CODE + 2),
	});
}

/* ----- 16-bit registers, calls and jumps ----- */

TEST_F(f8_test, DataCountersAndProgramCounters)
{
	// The values differ in their two bytes, so swapped halves show: PC1 = BEEFh must give KU = BEh
	// and KL = EFh. The calls leave the address after themselves in PC1, CODE + 1 for the one-byte
	// PK and CODE + 3 for PI. ADC takes A as signed: 4000h + FEh (-2) = 3FFEh. The input opcodes
	// set S and Z from the byte read, so 81h leaves W = 0 and 00h gives Z and S.
	run_cases({
		f8case("DCI", { 0x2a, 0x12, 0x34 }).expect_reg("DC0", 0x1234).expect_reg("PC", CODE + 3).cycles(24),
		f8case("LR K,P", { 0x08 }).reg("PC1", 0xbeef).expect_reg("KU", 0xbe).expect_reg("KL", 0xef).cycles(16),
		f8case("LR P,K", { 0x09 }).reg("KU", 0x12).reg("KL", 0x34).expect_reg("PC1", 0x1234),
		f8case("PK calls through K", { 0x0c }).reg("KU", 0x03).reg("KL", 0x00).expect_reg("PC", 0x0300)
			.expect_reg("PC1", CODE + 1).cycles(16),
		f8case("PI leaves the high byte in A", { 0x28, 0x03, 0x45 }).expect_reg("PC", 0x0345)
			.expect_reg("PC1", CODE + 3).expect_reg("A", 0x03).cycles(26),
		f8case("JMP leaves the high byte in A", { 0x29, 0x20, 0x00 }).reg("PC1", 0x5555).expect_reg("PC", 0x2000)
			.expect_reg("PC1", 0x5555).expect_reg("A", 0x20).cycles(22),
		f8case("POP", { 0x1c }).reg("PC1", 0x0777).expect_reg("PC", 0x0777).cycles(8),
		f8case("LR P0,Q", { 0x0d }).reg("QU", 0x08).reg("QL", 0x10).expect_reg("PC", 0x0810),
		f8case("LR Q,DC", { 0x0e }).reg("DC0", 0xa1b2).expect_reg("QU", 0xa1).expect_reg("QL", 0xb2),
		f8case("LR DC,Q", { 0x0f }).reg("QU", 0x01).reg("QL", 0x02).expect_reg("DC0", 0x0102),
		f8case("LR H,DC", { 0x11 }).reg("DC0", 0xc0de).expect_reg("HU", 0xc0).expect_reg("HL", 0xde),
		f8case("LR DC,H", { 0x10 }).reg("HU", 0x40).reg("HL", 0x01).expect_reg("DC0", 0x4001),
		f8case("XDC", { 0x2c }).reg("DC0", 0x1111).reg("DC1", 0x2222).expect_reg("DC0", 0x2222)
			.expect_reg("DC1", 0x1111).cycles(8),
		f8case("ADC adds A as signed", { 0x8e }).reg("A", 0xfe).reg("DC0", 0x4000).expect_reg("DC0", 0x3ffe),
		f8case("ST and LM step DC0", { 0x17, 0x16 }).steps(2).reg("A", 0x5a).reg("DC0", 0x4000)
			.expect_mem(0x4000, { 0x5a }).expect_reg("DC0", 0x4002).cycles(20),
		f8case("OUT and IN name their port", { 0x27, 0x33, 0x26, 0x44 }).steps(2).reg("A", 0x99)
			.port_input({ 0x81 }).expect_port(true, 0x33, 0x99).expect_port(false, 0x44, 0x81).expect_reg("A", 0x81)
			.expect_reg("W", 0).cycles(32),
		f8case("OUTS and INS", { 0xb1, 0xa7 }).steps(2).reg("A", 0x11).port_input({ 0x00 })
			.expect_port(true, 1, 0x11).expect_port(false, 7, 0x00).expect_reg("W", F8_Z | F8_S).cycles(24),
	});
}

/* ----- reset, PC and the interrupt ----- */

TEST_F(f8_test, ResetAndPcWritesPrefetch)
{
	boot();
	// The bytes must be in place before the reset, which already fetches the opcode at 0.
	load(0, { 0x20, 0x42 });
	reset();
	EXPECT_EQ(reg("PC"), 0u);
	EXPECT_EQ(state()->dbus, 0x20);
	// The opcode waits in dbus and pc0 has moved past it, while the generic PC still reports the
	// address of that opcode.
	EXPECT_EQ(state()->pc0, 1);
	step();
	EXPECT_EQ(reg("A"), 0x42u);

	// Same order as above: a byte loaded after the write of PC0 would not reach the prefetch.
	load(0x0500, { 0x71 });
	set_reg("PC0", 0x0500);
	EXPECT_EQ(state()->dbus, 0x71);
	EXPECT_EQ(reg("PC"), 0x0500u);
	// a budget of 0 still runs one instruction
	EXPECT_EQ(execute(0), 4);
	// 71h is LIS 1, so the 1 shows that the prefetched opcode was the one executed.
	EXPECT_EQ(reg("A"), 1u);

	// reset forgets the request: the system writes it again
	set_line(0, ASSERT_LINE);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 0), 1);
	reset();
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 0), 0);
}

TEST_F(f8_test, InterruptsAreTakenAfterInterruptibleInstructions)
{
	// A request is taken when ICB is set and the instruction just finished allows it; EI and OUTS
	// 4 do not. Taking it adds 18 cycles, clears ICB, puts the address of the next instruction in
	// PC1 and loads PC with the vector: EI 8 + NOP 4 + 18 = 30, with PC1 = CODE + 2.
	run_cases({
		f8case("EI then NOP: taken after the NOP", { 0x1b, 0x2b }).steps(2).irq(0x0200).expect_ack(0)
			.expect_reg("PC", 0x0200).expect_reg("PC1", CODE + 2).expect_reg("W", 0).cycles(8 + 4 + 18),
		f8case("not after EI", { 0x1b, 0x2b }).irq(0x0200).expect_reg("PC", CODE + 1).expect_reg("W", F8_ICB),
		f8case("after DS: 18 more", { 0x30 }).reg("W", F8_ICB).reg("R0", 5).irq(0x0300).expect_ack(0)
			.expect_reg("PC", 0x0300).cycles(6 + 18),
		f8case("OUTS 1 is interruptible", { 0xb1 }).reg("W", F8_ICB).irq(0x0300).expect_port(true, 1, 0)
			.expect_ack(0).expect_reg("PC", 0x0300),
		f8case("OUTS 4 is not", { 0xb4 }).reg("W", F8_ICB).irq(0x0300).expect_port(true, 4, 0)
			.expect_reg("PC", CODE + 1),
		f8case("DI masks", { 0x1a, 0x2b }).steps(2).reg("W", F8_ICB).irq(0x0300).expect_reg("PC", CODE + 2),
	});
}

TEST_F(f8_test, UndefinedOpcodesLogAndGoOn)
{
	// An undefined opcode costs 4 cycles, takes no operand and falls through, so the LIS 1 behind
	// it runs: 4 + 4 = 8.
	run_case(f8case("2D", { 0x2d, 0x71 }).steps(2).expect_reg("A", 1).messages(1).cycles(8));
	boot();
	load(CODE, { 0xff });
	set_reg("PC", CODE);
	step();
	ASSERT_EQ(logged().size(), 1u);
	// The address in the message is one past the opcode, since the prefetch has already moved the
	// counter: FFh at 1000h is reported at 1001h.
	EXPECT_EQ(logged()[0], "f8 illegal opcode at 0x1001: ff\n");
}

// A run through erased memory says each undefined opcode once, until a reset.
TEST_F(f8_test, EachUndefinedOpcodeIsLoggedOnce)
{
	boot();
	// Five steps execute FFh three times and 2Dh twice, which must leave two messages. The sixth
	// byte is fetched ahead but not executed.
	load(CODE, { 0xff, 0xff, 0x2d, 0xff, 0x2d, 0xff });
	set_reg("PC", CODE);
	for (int i = 0; i < 5; i++)
		step();
	EXPECT_EQ(logged(), (std::vector<std::string>{ "f8 illegal opcode at 0x1001: ff\n", "f8 illegal opcode at 0x1003: 2d\n" }));
	reset();
	// The reset has moved PC to 0, so it is pointed back at the FFh whose message should now
	// appear again.
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(logged().size(), 3u) << "a reset says it again";
}

// Tells the PC advance check which opcodes go elsewhere: PK, LR P0,Q, POP, PI, JMP and the
// branches. 88h to 8Eh lie in the middle of the branch range but work on memory or DC0 and just
// fall through, so they are taken out again.
bool leaves_pc(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	return o == 0x0c || o == 0x0d || o == 0x1c || (o >= 0x28 && o <= 0x29) || (o >= 0x80 && o <= 0x9f && o != 0x88 &&
	       o != 0x89 && o != 0x8a && o != 0x8b && o != 0x8c && o != 0x8d && o != 0x8e);
}

TEST_F(f8_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	// These bytes follow each opcode and become its operand where it has one.
	plan.filler = { 0x12, 0x34 };
	plan.branches = leaves_pc;
	plan.address = CODE;
	// The predicate drops 30 opcodes, 5 calls and jumps and 25 branches, so 226 are left, above
	// the 216 asked for here.
	plan.minimum = 256 - 40;
	check_pc_advance(plan);
}

} // namespace
