// The SPC700 core on the CPU fixture's 64 KB of RAM: hand-encoded
// instructions with their flags and cycles, the PC advance against the
// disassembler, and a program whose listing the disassembler reproduces.
#include "cputest.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpu/spc700/spc700dasm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// PSW masks. A case ORs them into the complete value it expects, so a flag that is not named has
// to be clear.
constexpr uint64_t N = SPC700_FLAG_N, V = SPC700_FLAG_V, P = SPC700_FLAG_P, B = SPC700_FLAG_B, H = SPC700_FLAG_H,
                   I = SPC700_FLAG_I, Z = SPC700_FLAG_Z, C = SPC700_FLAG_C;
// The code starts just above the stack page, which the cases see at 0100h to 01FFh.
constexpr uint16_t CODE = 0x0200;

// With SP = EFh the first push goes to 01EFh and the next to 01EEh, the addresses the call cases
// check. This core takes no configuration, hence the null pointer.
const cpu_test_core spc700_core = { spc700_get_info, 1024000, 16, 8, 0, nullptr, CODE,
	                                { { "SP", 0xef }, { "PSW", 0 } }, ASM_Z80 };

class spc700_cases : public cpu_test
{
protected:
	spc700_cases() : cpu_test(spc700_core) {}
};

// C works as "no borrow" in subtractions and compares: equal operands give Z and C, while 00h -
// 01h with C set gives FFh with C clear. Words in memory are little-endian, so the bytes 00h 01h
// add 0100h to YA.
TEST_F(spc700_cases, Arithmetic)
{
	// ADDW takes H from bit 11, as 0F00h + 0100h shows. MUL sets its flags from Y alone: 12h x 34h
	// = 03A8h has bit 7 of A set, yet N stays clear because Y is 03h. DAA turns 1Ah into 20h and
	// 9Ah into 00h with carry. DIV by 0 does not stop the core: for 1234h it leaves A = FFh - 12h
	// = EDh and Y = 34h, with V set.
	run_cases({
		cpu_case("ADC overflow and half carry").code({ 0x88, 0x01 }).reg("A", 0x7f)
			.expect_reg("A", 0x80).expect_reg("PSW", N | V | H).cycles(2),
		cpu_case("ADC carry in and out").code({ 0x88, 0x01 }).reg("A", 0xff).reg("PSW", C)
			.expect_reg("A", 0x01).expect_reg("PSW", H | C),
		cpu_case("SBC borrows").code({ 0xa8, 0x01 }).reg("A", 0x00).reg("PSW", C)
			.expect_reg("A", 0xff).expect_reg("PSW", N),
		cpu_case("CMP equal").code({ 0x68, 0x42 }).reg("A", 0x42).expect_reg("PSW", Z | C).expect_reg("A", 0x42),
		cpu_case("CMP X,d below").code({ 0x3e, 0x10 }).mem(0x10, { 0x05 }).reg("X", 0x04)
			.expect_reg("PSW", N).cycles(3),
		cpu_case("ADDW half carry from bit 11").code({ 0x7a, 0x10 }).mem(0x10, { 0x00, 0x01 }).reg("YA", 0x0f00)
			.expect_reg("YA", 0x1000).expect_reg("PSW", H).cycles(5),
		cpu_case("SUBW borrows").code({ 0x9a, 0x10 }).mem(0x10, { 0x01, 0x00 }).reg("YA", 0x0000)
			.expect_reg("YA", 0xffff).expect_reg("PSW", N).cycles(5),
		cpu_case("CMPW equal").code({ 0x5a, 0x10 }).mem(0x10, { 0x34, 0x12 }).reg("YA", 0x1234)
			.expect_reg("PSW", Z | C).cycles(4),
		cpu_case("INCW carries into the high byte").code({ 0x3a, 0x10 }).mem(0x10, { 0xff, 0x7f })
			.expect_mem(0x10, { 0x00, 0x80 }).expect_reg("PSW", N).cycles(6),
		cpu_case("MUL flags from Y").code({ 0xcf }).reg("Y", 0x12).reg("A", 0x34)
			.expect_reg("YA", 0x03a8).expect_reg("PSW", 0).cycles(9),
		cpu_case("DIV").code({ 0x9e }).reg("YA", 0x0064).reg("X", 7)
			.expect_reg("A", 0x0e).expect_reg("Y", 0x02).expect_reg("PSW", 0).cycles(12),
		cpu_case("DIV by 0 overflows").code({ 0x9e }).reg("YA", 0x1234).reg("X", 0)
			.expect_reg("A", 0xed).expect_reg("Y", 0x34).expect_reg("PSW", N | V | H),
		cpu_case("DAA").code({ 0xdf }).reg("A", 0x1a).expect_reg("A", 0x20).cycles(3),
		cpu_case("DAA over 99").code({ 0xdf }).reg("A", 0x9a).expect_reg("A", 0x00).expect_reg("PSW", Z | C),
		cpu_case("DAS").code({ 0xbe }).reg("A", 0x1f).reg("PSW", C | H).expect_reg("A", 0x19).expect_reg("PSW", H | C),
		cpu_case("XCN").code({ 0x9f }).reg("A", 0x12).expect_reg("A", 0x21).cycles(5),
		cpu_case("ROR through carry").code({ 0x7c }).reg("A", 0x01).reg("PSW", C)
			.expect_reg("A", 0x80).expect_reg("PSW", N | C).cycles(2),
		cpu_case("ASL d").code({ 0x0b, 0x10 }).mem(0x10, { 0x80 }).expect_mem(0x10, { 0x00 })
			.expect_reg("PSW", Z | C).cycles(4),
	});
}

// A direct-page address is one byte plus the page chosen by P, and indexing stays inside that
// page. Operands of the two-address forms are encoded source first, so FAh 10h 20h copies 10h to
// 20h.
TEST_F(spc700_cases, AddressingModes)
{
	// F0h + 20h wraps to 10h, and the word at FFh takes its high byte from 00h; the 99h placed at
	// 0100h would show up in YA if it did not wrap. Full 16-bit addresses do carry: 30FFh + 2 =
	// 3101h. In two-step cases the cycles are those of both instructions.
	run_cases({
		cpu_case("SETP moves the direct page").code({ 0x40, 0xe4, 0x10 }).mem(0x110, { 0x55 }).steps(2)
			.expect_reg("A", 0x55).expect_reg("PSW", P).cycles(5),
		cpu_case("(X)+ reads and steps X").code({ 0xbf }).reg("X", 0x10).mem(0x10, { 0x99 })
			.expect_reg("A", 0x99).expect_reg("X", 0x11).expect_reg("PSW", N).cycles(4),
		cpu_case("(X)+ writes").code({ 0xaf }).reg("X", 0x10).reg("A", 0x42).expect_mem(0x10, { 0x42 })
			.expect_reg("X", 0x11).cycles(4),
		cpu_case("(d+X) indirect").code({ 0xe7, 0x10 }).reg("X", 2).mem(0x12, { 0x00, 0x30 }).mem(0x3000, { 0x77 })
			.expect_reg("A", 0x77).cycles(6),
		cpu_case("(d)+Y indirect").code({ 0xf7, 0x10 }).reg("Y", 2).mem(0x10, { 0xff, 0x30 }).mem(0x3101, { 0x66 })
			.expect_reg("A", 0x66).cycles(6),
		cpu_case("d+X wraps in the page").code({ 0xf4, 0xf0 }).reg("X", 0x20).mem(0x10, { 0x3c })
			.expect_reg("A", 0x3c).cycles(4),
		cpu_case("a direct-page word wraps in the page").code({ 0xba, 0xff }).mem(0xff, { 0x34 }).mem(0x00, { 0x12 })
			.mem(0x100, { 0x99 }).expect_reg("YA", 0x1234),
		cpu_case("MOVW d,YA").code({ 0xda, 0x20 }).reg("YA", 0xbeef).expect_mem(0x20, { 0xef, 0xbe }).cycles(5),
		cpu_case("d,#i takes the immediate first").code({ 0x18, 0x0f, 0x20 }).mem(0x20, { 0xf0 })
			.expect_mem(0x20, { 0xff }).cycles(5),
		cpu_case("CMP d,#i").code({ 0x78, 0x10, 0x20 }).mem(0x20, { 0x10 }).expect_reg("PSW", Z | C),
		cpu_case("dd,ds takes the source first").code({ 0xfa, 0x10, 0x20 }).mem(0x10, { 0x5a })
			.expect_mem(0x20, { 0x5a }).cycles(5),
		cpu_case("SBC dd,ds").code({ 0xa9, 0x10, 0x20 }).mem(0x10, { 0x01 }).mem(0x20, { 0x05 }).reg("PSW", C)
			.expect_mem(0x20, { 0x04 }).expect_reg("PSW", H | C).cycles(6),
		cpu_case("AND (X),(Y)").code({ 0x39 }).reg("X", 0x10).reg("Y", 0x11).mem(0x10, { 0xf0, 0x3c })
			.expect_mem(0x10, { 0x30 }).cycles(5),
		cpu_case("MOV d,#i").code({ 0x8f, 0x42, 0x30 }).expect_mem(0x30, { 0x42 }).cycles(5),
		cpu_case("MOV !a+Y,A").code({ 0xd6, 0xff, 0x30 }).reg("Y", 1).reg("A", 9).expect_mem(0x3100, { 9 }).cycles(6),
		cpu_case("MOV X,SP sets flags, MOV SP,X does not").code({ 0x9d, 0xbd }).steps(2).reg("SP", 0x80)
			.expect_reg("X", 0x80).expect_reg("SP", 0x80).expect_reg("PSW", N).cycles(4),
	});
}

// SET1 and CLR1 hold the bit number in the top three bits of the opcode: A2h is bit 5, 72h is bit
// 3. The m.b forms pack it into the top three bits of the address word: 5234h is bit 2 of 1234h,
// mask 04h.
TEST_F(spc700_cases, Bits)
{
	// TSET1 and TCLR1 take their flags from comparing A with the old memory byte, not from what is
	// stored: FFh is written and N stays clear. CLRV clears H along with V.
	run_cases({
		cpu_case("SET1 d.5").code({ 0xa2, 0x20 }).mem(0x20, { 0x00 }).expect_mem(0x20, { 0x20 }).cycles(4),
		cpu_case("CLR1 d.3").code({ 0x72, 0x20 }).mem(0x20, { 0xff }).expect_mem(0x20, { 0xf7 }).cycles(4),
		cpu_case("TSET1").code({ 0x0e, 0x00, 0x30 }).reg("A", 0x0f).mem(0x3000, { 0xf0 })
			.expect_mem(0x3000, { 0xff }).expect_reg("PSW", 0).cycles(6),
		cpu_case("TCLR1").code({ 0x4e, 0x00, 0x30 }).reg("A", 0x0f).mem(0x3000, { 0x0f })
			.expect_mem(0x3000, { 0x00 }).expect_reg("PSW", Z).cycles(6),
		cpu_case("MOV1 C,m.b").code({ 0xaa, 0x34, 0x52 }).mem(0x1234, { 0x04 }).expect_reg("PSW", C).cycles(4),
		cpu_case("MOV1 m.b,C").code({ 0xca, 0x34, 0x52 }).reg("PSW", C).mem(0x1234, { 0x01 })
			.expect_mem(0x1234, { 0x05 }).cycles(6),
		cpu_case("NOT1 m.b").code({ 0xea, 0x34, 0x52 }).mem(0x1234, { 0x05 }).expect_mem(0x1234, { 0x01 }).cycles(5),
		cpu_case("AND1 C,/m.b").code({ 0x6a, 0x34, 0x52 }).reg("PSW", C).mem(0x1234, { 0x04 })
			.expect_reg("PSW", 0).cycles(4),
		cpu_case("EOR1 C,m.b").code({ 0x8a, 0x34, 0x52 }).reg("PSW", C).mem(0x1234, { 0x04 })
			.expect_reg("PSW", 0).cycles(5),
		cpu_case("OR1 C,m.b").code({ 0x0a, 0x34, 0x52 }).mem(0x1234, { 0x04 }).expect_reg("PSW", C).cycles(5),
		cpu_case("NOTC, CLRV").code({ 0xed, 0xe0 }).steps(2).reg("PSW", V | H).expect_reg("PSW", C).cycles(5),
	});
}

// A taken branch costs two cycles more than an untaken one, 4 against 2 for BNE and 7 against 5
// for the bit branches. The displacement counts from the next instruction, so the three-byte BBS
// with 10h lands on 0213h.
TEST_F(spc700_cases, BranchesAndCalls)
{
	// The high byte of a return address is pushed first, so 0203h reads as 03h 02h from 01EEh, and
	// the bytes are still there after RET. The TCALL vectors go downwards, TCALL 1 using FFDCh.
	// BRK stacks the PSW as it was, 05h, before it sets B and clears I, and RETI takes the three
	// bytes back in reverse order.
	run_cases({
		cpu_case("BRA").code({ 0x2f, 0xfe }).expect_reg("PC", 0x200).cycles(4),
		cpu_case("BNE not taken").code({ 0xd0, 0x10 }).reg("PSW", Z).expect_reg("PC", 0x202).cycles(2),
		cpu_case("BNE taken").code({ 0xd0, 0x10 }).expect_reg("PC", 0x212).cycles(4),
		cpu_case("BBS taken").code({ 0xe3, 0x20, 0x10 }).mem(0x20, { 0x80 }).expect_reg("PC", 0x213).cycles(7),
		cpu_case("BBC not taken").code({ 0xf3, 0x20, 0x10 }).mem(0x20, { 0x80 }).expect_reg("PC", 0x203).cycles(5),
		cpu_case("CBNE taken").code({ 0x2e, 0x20, 0x05 }).reg("A", 1).mem(0x20, { 2 }).expect_reg("PC", 0x208).cycles(7),
		cpu_case("CBNE d+X equal").code({ 0xde, 0x1f, 0x05 }).reg("A", 2).reg("X", 1).mem(0x20, { 2 })
			.expect_reg("PC", 0x203).cycles(6),
		cpu_case("DBNZ d").code({ 0x6e, 0x20, 0xfd }).mem(0x20, { 2 }).expect_mem(0x20, { 1 })
			.expect_reg("PC", 0x200).cycles(7),
		cpu_case("DBNZ Y to 0").code({ 0xfe, 0xfe }).reg("Y", 1).expect_reg("Y", 0).expect_reg("PC", 0x202).cycles(4),
		cpu_case("CALL then RET").code({ 0x3f, 0x00, 0x30 }).mem(0x3000, { 0x6f }).steps(2)
			.expect_reg("PC", 0x203).expect_reg("SP", 0xef).expect_mem(0x1ee, { 0x03, 0x02 }).cycles(13),
		cpu_case("TCALL 1").code({ 0x11 }).mem(0xffdc, { 0x00, 0x40 })
			.expect_reg("PC", 0x4000).expect_reg("SP", 0xed).expect_mem(0x1ee, { 0x01, 0x02 }).cycles(8),
		cpu_case("PCALL").code({ 0x4f, 0x20 }).expect_reg("PC", 0xff20).cycles(6),
		cpu_case("JMP (!a+X)").code({ 0x1f, 0x00, 0x30 }).reg("X", 2).mem(0x3002, { 0x34, 0x12 })
			.expect_reg("PC", 0x1234).cycles(6),
		cpu_case("BRK pushes PC and PSW").code({ 0x0f }).reg("PSW", I | C).mem(0xffde, { 0x00, 0x50 })
			.expect_reg("PC", 0x5000).expect_reg("PSW", B | C).expect_reg("SP", 0xec)
			.expect_mem(0x1ed, { 0x05, 0x01, 0x02 }).cycles(8),
		cpu_case("RETI").code({ 0x7f }).reg("SP", 0xec).mem(0x1ed, { 0xc3, 0x34, 0x12 })
			.expect_reg("PSW", 0xc3).expect_reg("PC", 0x1234).expect_reg("SP", 0xef).cycles(6),
		cpu_case("PUSH A, POP X").code({ 0x2d, 0xce }).steps(2).reg("A", 0x42).expect_reg("X", 0x42)
			.expect_reg("SP", 0xef).expect_reg("PSW", 0).cycles(8),
	});
}

// SLEEP keeps the PC on its own address and uses up the whole slice. The MOV A,#$01 behind it is
// there to be noticed if the core ran on, which is why A starts at 0.
TEST_F(spc700_cases, SleepHolds)
{
	boot();
	load(CODE, { 0xef, 0xe8, 0x01 });
	set_reg("PC", CODE);
	set_reg("A", 0);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(reg("A"), 0u) << "nothing after SLEEP runs";
}

// The opcodes that may leave PC elsewhere than behind themselves.
bool spc700_branches(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	// The three patterns are the conditional branches at 10h, 30h up to F0h, the sixteen TCALLs
	// with low nibble 1, and BBS and BBC with low nibble 3.
	if ((o & 0x1f) == 0x10 || (o & 0x0f) == 0x01 || (o & 0x0f) == 0x03)
		return true;
	// The remaining jumps, calls, returns and loop instructions follow no common pattern. EFh
	// belongs here although it does not jump, since SLEEP leaves the PC where it is.
	static const uint8_t fixed[] = { 0x0f, 0x1f, 0x2e, 0x2f, 0x3f, 0x4f, 0x5f, 0x6e, 0x6f, 0x7f, 0xde, 0xef, 0xfe, 0xff };
	for (uint8_t f : fixed)
		if (o == f)
			return true;
	return false;
}

// One entry per opcode is enough here, because the first byte alone fixes the length. The operand
// bytes come from the shared tail 12h 34h.
TEST_F(spc700_cases, PcAdvanceMatchesDisassembledLength)
{
	// The predicate rules out 8 + 16 + 16 + 14 = 54 opcodes, which leaves 202 of the 256, the
	// number that ends the plan.
	pc_advance_plan plan{ {}, { 0x12, 0x34 }, spc700_branches, 0x9000, { { "SP", 0xef } }, {}, 202 };
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ uint8_t(a) });
	check_pc_advance(plan);
}

// Sums 256 bytes with ADC, multiplies, divides and sleeps; the listing is
// what the disassembler prints for the same bytes.
struct listed { std::vector<uint8_t> bytes; const char *text; };
// X indexes the table while Y counts; Y starts at 0, so DBNZ goes round 256 times. The sum is 16
// bits wide at 20h and 21h: the MOVs between the two ADCs leave C alone, so the carry of the low
// byte reaches the high one. The DBNZ displacement EFh is -17, the length of the loop body.
const std::vector<listed> sum_program = {
	{ { 0xcd, 0x00 }, "MOV   X,#$00" },
	{ { 0x8f, 0x00, 0x20 }, "MOV   #$00,$20" },
	{ { 0x8f, 0x00, 0x21 }, "MOV   #$00,$21" },
	{ { 0x8d, 0x00 }, "MOV   Y,#$00" },
	{ { 0xf5, 0x00, 0x30 }, "MOV   A,$3000+X" },   // 020a
	{ { 0x60 }, "CLRC  " },
	{ { 0x84, 0x20 }, "ADC   A,$20" },
	{ { 0xc4, 0x20 }, "MOV   $20,A" },
	{ { 0xe8, 0x00 }, "MOV   A,#$00" },
	{ { 0x84, 0x21 }, "ADC   A,$21" },
	{ { 0xc4, 0x21 }, "MOV   $21,A" },
	{ { 0x3d }, "INC   X" },
	{ { 0xfe, 0xef }, "DBNZ  Y,020a" },
	{ { 0xe8, 0xc8 }, "MOV   A,#$c8" },
	{ { 0x8d, 0xc9 }, "MOV   Y,#$c9" },
	{ { 0xcf }, "MUL   YA" },
	{ { 0xda, 0x22 }, "MOVW  $22,YA" },
	{ { 0x8d, 0x12 }, "MOV   Y,#$12" },
	{ { 0xe8, 0x34 }, "MOV   A,#$34" },
	{ { 0xcd, 0x56 }, "MOV   X,#$56" },
	{ { 0x9e }, "DIV   YA,X" },
	{ { 0xda, 0x24 }, "MOVW  $24,YA" },
	{ { 0xef }, "SLEEP " },
};

// Each row is disassembled and compared, then loaded at the running address, so branch targets are
// printed for the place where the code will run.
TEST_F(spc700_cases, ProgramRunsAsListed)
{
	boot();
	uint32_t address = CODE;
	for (const listed &l : sum_program)
	{
		char text[DASM_BUFFER_SIZE];
		// The buffer has room for four bytes and the rows hold at most three. The zeros keep the
		// bytes behind a short instruction defined.
		uint8_t bytes[4] = { 0, 0, 0, 0 };
		std::copy(l.bytes.begin(), l.bytes.end(), bytes);
		const uint32_t result = spc700_disassemble(nullptr, text, address, bytes, bytes, 0);
		EXPECT_EQ(std::string(text), l.text);
		// The result carries step flags besides the length, so it is masked before the comparison.
		EXPECT_EQ(result & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
		load(address, l.bytes);
		address += uint32_t(l.bytes.size());
	}
	// SLEEP is the last row and one byte long, so its address is one below the end.
	const uint16_t sleep_at = uint16_t(address - 1);
	std::vector<uint8_t> table(256);
	for (int i = 0; i < 256; i++)
		table[size_t(i)] = uint8_t(i);
	load(0x3000, table);
	set_reg("PC", CODE);
	int64_t total = 0;
	// Stepping stops in front of SLEEP, whose waiting time would otherwise spoil the cycle total.
	// The program takes 4 + 256 x 9 + 9 = 2317 instructions, so the bound of 5000 just ends a run
	// that has gone astray.
	for (int guard = 0; guard < 5000 && reg("PC") != sleep_at; guard++)
		total += step();
	ASSERT_EQ(reg("PC"), sleep_at);
	// 256 x 29 = 7424, plus 2 for each of the 255 taken branches makes 7934, plus 14 and 41 makes
	// 7989.
	EXPECT_EQ(total, 7989) << "loop 256 x 29 cycles, 255 taken branches, 14 before and 41 after";
	// The shift binds tighter than the OR, so this is low byte plus high byte times 256. The table
	// holds 0 to 255, whose sum is 32640 and needs the second byte.
	EXPECT_EQ(peek(0x20) | peek(0x21) << 8, 32640);
	EXPECT_EQ(peek(0x22) | peek(0x23) << 8, 200 * 201);
	// MOVW stores A first and Y behind it, so the quotient 54 is at 24h and the remainder 16 at
	// 25h.
	EXPECT_EQ(peek(0x24), 0x1234 / 0x56);
	EXPECT_EQ(peek(0x25), 0x1234 % 0x56);
}

} // namespace
