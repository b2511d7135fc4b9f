// The SM8500 core on the CPU fixture's RAM: hand-encoded instructions with
// their results, flags and cycles, the register window, the interrupt lines
// with their vectors, HALT, the timer and DMA routines' cycle counts, the PC
// advance against the disassembler, and a program whose listing the
// disassembler reproduces.
#include "cpulisting.h"
#include "cputest.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpu/sm8500/sm8500d.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Masks for the bits of PS1. ORed together they spell out the complete value a case expects, so a
// flag left out of the list is expected to read as clear.
constexpr uint64_t C = SM8500_FLAG_C, Z = SM8500_FLAG_Z, S = SM8500_FLAG_S, V = SM8500_FLAG_V, D = SM8500_FLAG_D,
                   H = SM8500_FLAG_H, B = SM8500_FLAG_B, I = SM8500_FLAG_I;
// The code sits clear of the other addresses the cases use: direct registers below 100h, vectors
// from 1000h, jump targets and data around 3000h and the stack below 8000h.
constexpr uint16_t CODE = 0x2000;
// Window register rN is the RAM byte at R0 + N, so the cases set and check registers through mem()
// and expect_mem(): r1 is 41h and r10 is 4Ah.
constexpr uint16_t R0 = 0x40;   // the register window of PS0 = 40h

// What the timer and DMA routines were told.
std::vector<int> timer_calls, dma_calls;
void timer_routine(running_device *, int cycles) { timer_calls.push_back(cycles); }
void dma_routine(running_device *, int cycles) { dma_calls.push_back(cycles); }
// The initializers are positional, DMA first and timer second. Both routines have the same
// signature, so the compiler would not notice a swap.
const sm8500_config recording_config = { dma_routine, timer_routine };

// PS0 = R0 places the register window where the cases write their operands, and SP = 8000h is why
// a case that sets no SP expects pushed words at 7FFEh. The core keeps a pointer to
// recording_config, which therefore needs static storage.
const cpu_test_core sm8500_core = { sm8500_get_info, 5529600, 16, 8, 0, &recording_config, CODE,
	                                { { "SP", 0x8000 }, { "PS0", R0 }, { "PS1", 0 } }, ASM_Z80 };

class sm8500_cases : public cpu_test
{
protected:
	sm8500_cases() : cpu_test(sm8500_core) {}
	// Both lists are globals shared by the tests of this program. The timer test compares them
	// with an exact sequence, so entries from an earlier test must be gone before it starts.
	void booted() override
	{
		timer_calls.clear();
		dma_calls.clear();
	}
};

// In the r,r forms the second byte holds the destination in bits 5-3 and the source in bits 2-0:
// 0Ah is r1 and r2. The R,R and RR,RR forms name the source address first, so 46h 51h 50h ORs 51h
// into 50h, and the byte immediate of 55h and 4Dh also comes before the register. The RR,#nnnn
// forms are the other way round: pair address, then the immediate with its high byte first.
TEST_F(sm8500_cases, Arithmetic)
{
	// The inputs sit on the edges of the flag rules. FFh + 01h wraps to 00h with C, Z and H, and
	// 7Fh + 00h + carry gives 80h with V but no C. The 16-bit 7FFFh + 0001h sets S and V and
	// leaves H clear. A mult uses just the low byte of the pair, 12h x 10h = 0120h with EEh
	// ignored. A div leaves 100 / 7 = 14 in the dividend pair and the remainder 2 in the divisor
	// pair. In da, D picks the direction: 1Ah + 6 = 20h, but 0Fh - 6 = 09h.
	run_cases({
		cpu_case("add r,r carries out").code({ 0x11, 0x0a }).mem(R0 + 1, { 0xff, 0x01 }).expect_mem(R0 + 1, { 0x00 })
			.expect_reg("PS1", C | Z | H).cycles(4),
		cpu_case("sub r,r borrows and sets D").code({ 0x12, 0x0a }).mem(R0 + 1, { 0x00, 0x01 })
			.expect_mem(R0 + 1, { 0xff }).expect_reg("PS1", C | S | D | H),
		cpu_case("cmp leaves the register").code({ 0x10, 0x0a }).mem(R0 + 1, { 0x05, 0x05 })
			.expect_mem(R0 + 1, { 0x05 }).expect_reg("PS1", Z | D),
		cpu_case("adc overflows with the carry in").code({ 0x13, 0x0a }).reg("PS1", C).mem(R0 + 1, { 0x7f, 0x00 })
			.expect_mem(R0 + 1, { 0x80 }).expect_reg("PS1", S | V | H),
		cpu_case("sbc borrows the carry").code({ 0x14, 0x0a }).reg("PS1", C).mem(R0 + 1, { 0x05, 0x05 })
			.expect_mem(R0 + 1, { 0xff }).expect_reg("PS1", C | S | D | H),
		cpu_case("and R,#n keeps C").code({ 0x55, 0x0f, 0x50 }).reg("PS1", C | V).mem(0x50, { 0x3c })
			.expect_mem(0x50, { 0x0c }).expect_reg("PS1", C).cycles(6),
		cpu_case("or R,R: the destination second").code({ 0x46, 0x51, 0x50 }).mem(0x50, { 0x01, 0x80 })
			.expect_mem(0x50, { 0x81, 0x80 }).expect_reg("PS1", S).cycles(6),
		cpu_case("xor r,@r").code({ 0x27, 0x0a }).mem(R0 + 1, { 0x0f, 0x60 }).mem(0x60, { 0xff })
			.expect_mem(R0 + 1, { 0xf0 }).expect_reg("PS1", S).cycles(6),
		cpu_case("addw RR,RR overflows").code({ 0x61, 0x52, 0x50 }).mem(0x50, { 0x7f, 0xff, 0x00, 0x01 })
			.expect_mem(0x50, { 0x80, 0x00 }).expect_reg("PS1", S | V).cycles(8),
		cpu_case("subw RR,#nnnn borrows").code({ 0x6a, 0x50, 0x00, 0x01 }).mem(0x50, { 0x00, 0x00 })
			.expect_mem(0x50, { 0xff, 0xff }).expect_reg("PS1", C | S | D).cycles(10),
		cpu_case("cmpw RR,#nnnn equal").code({ 0x68, 0x50, 0x12, 0x34 }).mem(0x50, { 0x12, 0x34 })
			.expect_mem(0x50, { 0x12, 0x34 }).expect_reg("PS1", Z | D),
		cpu_case("incw carries into the high byte").code({ 0x18, 0x50 }).mem(0x50, { 0x00, 0xff })
			.expect_mem(0x50, { 0x01, 0x00 }).expect_reg("PS1", 0).cycles(6),
		cpu_case("decw to zero").code({ 0x19, 0x50 }).mem(0x50, { 0x00, 0x01 }).expect_mem(0x50, { 0x00, 0x00 })
			.expect_reg("PS1", Z),
		cpu_case("mult RR,#n: the low byte times n").code({ 0x4d, 0x10, 0x50 }).mem(0x50, { 0xee, 0x12 })
			.expect_mem(0x50, { 0x01, 0x20 }).cycles(18),
		cpu_case("mult RR,R").code({ 0x4c, 0x52, 0x50 }).mem(0x50, { 0x00, 0xff, 0xff })
			.expect_mem(0x50, { 0xfe, 0x01 }).expect_reg("PS1", S),
		cpu_case("div RR,RR: quotient and remainder").code({ 0x5c, 0x52, 0x50 }).mem(0x50, { 0x00, 100, 0x00, 7 })
			.expect_mem(0x50, { 0x00, 14, 0x00, 2 }).expect_reg("PS1", 0).cycles(30),
		cpu_case("div by zero sets V and keeps RR").code({ 0x5d, 0x00, 0x50 }).mem(0x50, { 0x12, 0x34 })
			.expect_mem(0x50, { 0x12, 0x34 }).expect_reg("PS1", V),
		cpu_case("neg").code({ 0x01, 0x50 }).mem(0x50, { 0x01 }).expect_mem(0x50, { 0xff }).expect_reg("PS1", C | S),
		cpu_case("com").code({ 0x02, 0x50 }).mem(0x50, { 0xff }).expect_mem(0x50, { 0x00 }).expect_reg("PS1", Z),
		cpu_case("inc overflows").code({ 0x08, 0x50 }).reg("PS1", C).mem(0x50, { 0x7f }).expect_mem(0x50, { 0x80 })
			.expect_reg("PS1", C | S | V),
		cpu_case("dec to zero").code({ 0x09, 0x50 }).mem(0x50, { 0x01 }).expect_mem(0x50, { 0x00 }).expect_reg("PS1", Z),
		cpu_case("da after an add").code({ 0x0c, 0x50 }).mem(0x50, { 0x1a }).expect_mem(0x50, { 0x20 })
			.expect_reg("PS1", 0),
		cpu_case("da after a subtraction with H").code({ 0x0c, 0x50 }).reg("PS1", D | H).mem(0x50, { 0x0f })
			.expect_mem(0x50, { 0x09 }).expect_reg("PS1", D | H),
		cpu_case("exts: the high byte from the sign").code({ 0x2c, 0x50 }).mem(0x50, { 0x00, 0x80 })
			.expect_mem(0x50, { 0xff, 0x80 }).expect_reg("PS1", S),
		cpu_case("swap keeps the flags").code({ 0x0d, 0x50 }).reg("PS1", Z).mem(0x50, { 0x12 })
			.expect_mem(0x50, { 0x21 }).expect_reg("PS1", Z),
		cpu_case("clr keeps the flags").code({ 0x00, 0x50 }).reg("PS1", C).mem(0x50, { 0x12 })
			.expect_mem(0x50, { 0x00 }).expect_reg("PS1", C),
	});
}

// The @r forms put the operation in bits 2-0 of the second byte and the pointer register in bits
// 5-3. 1Ah 0Ah is operation 2 on @r1, the same com that opcode 02h does on a direct register. The
// pointer in r1 stays as it is; the byte at 60h changes.
TEST_F(sm8500_cases, ShiftsAndRotates)
{
	// V tells the two directions apart. A left shift or rotate that changes bit 7 sets it, as with
	// rl 80h to 01h and sll 40h to 80h, while rr 01h to 80h and srl 81h to 40h change bit 7 too
	// and expect V clear.
	run_cases({
		cpu_case("rl: bit 7 to bit 0 and C").code({ 0x04, 0x50 }).mem(0x50, { 0x80 }).expect_mem(0x50, { 0x01 })
			.expect_reg("PS1", C | V),
		cpu_case("rr").code({ 0x03, 0x50 }).mem(0x50, { 0x01 }).expect_mem(0x50, { 0x80 }).expect_reg("PS1", C | S),
		cpu_case("rrc through carry").code({ 0x05, 0x50 }).reg("PS1", C).mem(0x50, { 0x00 })
			.expect_mem(0x50, { 0x80 }).expect_reg("PS1", S),
		cpu_case("rlc through carry").code({ 0x06, 0x50 }).reg("PS1", C).mem(0x50, { 0x80 })
			.expect_mem(0x50, { 0x01 }).expect_reg("PS1", C | V),
		cpu_case("srl").code({ 0x07, 0x50 }).mem(0x50, { 0x81 }).expect_mem(0x50, { 0x40 }).expect_reg("PS1", C),
		cpu_case("sra keeps the sign").code({ 0x0a, 0x50 }).mem(0x50, { 0x81 }).expect_mem(0x50, { 0xc0 })
			.expect_reg("PS1", C | S),
		cpu_case("sll of @r").code({ 0x1b, 0x0b }).mem(R0 + 1, { 0x60 }).mem(0x60, { 0x40 })
			.expect_mem(0x60, { 0x80 }).expect_reg("PS1", S | V).cycles(8),
		cpu_case("com of @r").code({ 0x1a, 0x0a }).mem(R0 + 1, { 0x60 }).mem(0x60, { 0x0f })
			.expect_mem(0x60, { 0xf0 }).expect_reg("PS1", S),
	});
}

// The second byte of opcodes 28h to 3Bh used here has the mode in bits 7-6: 0 is indirect, 1
// post-increment, 2 displacement, 3 pre-decrement. Bits 5-3 are the data register and bits 2-0 the
// pointer. In mode 2, pointer 0 means no register at all: 8Ah with 04h reads 04h + r2, but 88h
// with 34h reads address 34h. Pair numbers are not linear: field 2 is rr02h, while 1, 3 and 7 are
// rr08h, rr0Ah and rr0Eh.
TEST_F(sm8500_cases, AddressingModes)
{
	// Pointers are expected to change as well as data. The pair 30FFh steps to 3100h, so the carry
	// has to reach its high byte, and a word move steps by 2. An indexed address is a plain sum,
	// 1234h + 0010h = 1244h. Opcode CAh writes address 12h itself, not 40h + 12h. A movm keeps the
	// masked bits and ORs in the value: 3Ch AND F0h OR 05h = 35h. Where steps(2) is given, the
	// cycles are the total of both instructions.
	run_cases({
		cpu_case("the window follows PS0").code({ 0x11, 0x0a }).reg("PS0", 0x88).mem(0x89, { 0x01, 0x02 })
			.expect_mem(0x89, { 0x03 }),
		cpu_case("mov r,(r)+ steps the pointer").code({ 0x28, 0x4a }).mem(R0 + 1, { 0x00, 0x60 }).mem(0x60, { 0x5a })
			.expect_mem(R0 + 1, { 0x5a, 0x61 }),
		cpu_case("mov r,$d(r)").code({ 0x28, 0x8a, 0x04 }).mem(R0 + 2, { 0x60 }).mem(0x64, { 0x77 })
			.expect_mem(R0 + 1, { 0x77 }).cycles(8),
		cpu_case("mov r,@$d").code({ 0x28, 0x88, 0x34 }).mem(0x34, { 0x66 }).expect_mem(R0 + 1, { 0x66 }),
		cpu_case("mov -(r),r").code({ 0x29, 0xca }).mem(R0 + 1, { 0x99, 0x61 }).expect_mem(R0 + 2, { 0x60 })
			.expect_mem(0x60, { 0x99 }),
		cpu_case("mov r,@rr in the 64 KB").code({ 0x38, 0x0b }).mem(R0 + 10, { 0x30, 0x00 }).mem(0x3000, { 0x42 })
			.expect_mem(R0 + 1, { 0x42 }).cycles(6),
		cpu_case("mov $nnnn(rr),r").code({ 0x39, 0x8b, 0x12, 0x34 }).mem(R0 + 1, { 0x55 }).mem(R0 + 10, { 0x00, 0x10 })
			.expect_mem(0x1244, { 0x55 }).cycles(10),
		cpu_case("mov r,(rr)+").code({ 0x38, 0x4b }).mem(R0 + 10, { 0x30, 0xff }).mem(0x30ff, { 0x11 })
			.expect_mem(R0 + 1, { 0x11 }).expect_mem(R0 + 10, { 0x31, 0x00 }),
		cpu_case("movw rr,@$nnnn big-endian").code({ 0x3a, 0x88, 0x30, 0x00 }).mem(0x3000, { 0x12, 0x34 })
			.expect_mem(R0 + 8, { 0x12, 0x34 }).cycles(12),
		cpu_case("movw (rr)+,rr steps by 2").code({ 0x3b, 0x4f }).mem(R0 + 8, { 0xab, 0xcd }).mem(R0 + 14, { 0x30, 0x00 })
			.expect_mem(0x3000, { 0xab, 0xcd }).expect_mem(R0 + 14, { 0x30, 0x02 }),
		cpu_case("movw rr,rr").code({ 0x3c, 0x0b }).mem(R0 + 10, { 0x12, 0x34 }).expect_mem(R0 + 8, { 0x12, 0x34 }),
		cpu_case("movw rr,#nnnn").code({ 0x7a, 0x12, 0x34 }).expect_mem(R0 + 2, { 0x12, 0x34 }).cycles(6),
		cpu_case("movw RR,#nnnn").code({ 0x4b, 0x50, 0x12, 0x34 }).expect_mem(0x50, { 0x12, 0x34 }),
		cpu_case("movw RR,RR").code({ 0x4a, 0x52, 0x50 }).mem(0x52, { 0x56, 0x78 }).expect_mem(0x50, { 0x56, 0x78 }),
		cpu_case("mov r,R and R,r").code({ 0xb2, 0x50, 0xba, 0x51 }).steps(2).mem(0x50, { 0x5a })
			.expect_mem(0x51, { 0x5a }).expect_mem(R0 + 2, { 0x5a }).cycles(8),
		cpu_case("mov r,#n").code({ 0xc2, 0x55 }).expect_mem(R0 + 2, { 0x55 }),
		cpu_case("mov of a core register address").code({ 0xca, 0x20 }).expect_mem(0x12, { 0x20 }),
		cpu_case("mov R,#n").code({ 0x58, 0x55, 0x50 }).expect_mem(0x50, { 0x55 }),
		cpu_case("mov R,R: the destination second").code({ 0x48, 0x51, 0x50 }).mem(0x50, { 0x00, 0x99 })
			.expect_mem(0x50, { 0x99 }),
		cpu_case("movm R,#mask,#n").code({ 0x5f, 0x50, 0xf0, 0x05 }).mem(0x50, { 0x3c }).expect_mem(0x50, { 0x35 }),
		cpu_case("movm R,#mask,R").code({ 0x5e, 0x50, 0x0f, 0x51 }).mem(0x50, { 0x3c, 0x80 })
			.expect_mem(0x50, { 0x8c }),
		cpu_case("push R then pop R").code({ 0x0e, 0x50, 0x0f, 0x51 }).steps(2).mem(0x50, { 0x77 })
			.expect_mem(0x51, { 0x77 }).expect_reg("SP", 0x8000).cycles(12),
		cpu_case("pushw RR: high byte lower").code({ 0x1e, 0x50 }).mem(0x50, { 0x12, 0x34 }).expect_reg("SP", 0x7ffe)
			.expect_mem(0x7ffe, { 0x12, 0x34 }),
		cpu_case("popw RR").code({ 0x1f, 0x50 }).reg("SP", 0x7ffe).mem(0x7ffe, { 0x12, 0x34 })
			.expect_mem(0x50, { 0x12, 0x34 }).expect_reg("SP", 0x8000),
		cpu_case("mov PS0,#n").code({ 0x2e, 0x80 }).expect_reg("PS0", 0x80),
		cpu_case("the SP halves").code({ 0xff }).reg("SPH", 0x12).reg("SPL", 0x34).expect_reg("SP", 0x1234),
	});
}

// A0h to AFh carry the bit number in bits 2-0, with bit 3 telling bset from bclr: AFh is bset of
// bit 7. For 4Fh the top two bits of the second byte choose bcmp, band, bor or bxor. The first two
// leave their result in the flags; the last two write it into the register.
TEST_F(sm8500_cases, BitOperations)
{
	// 1Ch 0Bh 20h adds r1 = 30h to 20h and clears bit 3 of 50h, FFh to F7h. With a zero register
	// field, as in 1Dh 02h 50h, the third byte is the whole address, and bit 2 gives 04h.
	run_cases({
		cpu_case("bset R,#7").code({ 0xaf, 0x50 }).expect_mem(0x50, { 0x80 }).cycles(4),
		cpu_case("bclr R,#0").code({ 0xa0, 0x50 }).mem(0x50, { 0xff }).expect_mem(0x50, { 0xfe }),
		cpu_case("bclr #d(r),#b").code({ 0x1c, 0x0b, 0x20 }).mem(R0 + 1, { 0x30 }).mem(0x50, { 0xff })
			.expect_mem(0x50, { 0xf7 }),
		cpu_case("bset #d,#b without a register").code({ 0x1d, 0x02, 0x50 }).expect_mem(0x50, { 0x04 }),
		cpu_case("btst R,#n").code({ 0x2f, 0x50, 0x01 }).mem(0x50, { 0xfe }).expect_reg("PS1", Z),
		cpu_case("bmov BF,R,#5").code({ 0x4e, 0x05, 0x50 }).mem(0x50, { 0x20 }).expect_reg("PS1", B),
		cpu_case("bmov R,#5,BF").code({ 0x4e, 0x45, 0x50 }).reg("PS1", B).expect_mem(0x50, { 0x20 }),
		cpu_case("band BF,R,#5").code({ 0x4f, 0x45, 0x50 }).reg("PS1", B).mem(0x50, { 0x00 }).expect_reg("PS1", 0),
		cpu_case("bcmp BF,R,#0 equal").code({ 0x4f, 0x00, 0x50 }).reg("PS1", B).mem(0x50, { 0x01 })
			.expect_reg("PS1", B | Z),
		cpu_case("bor R,#1,BF").code({ 0x4f, 0x81, 0x50 }).reg("PS1", B).expect_mem(0x50, { 0x02 }),
		cpu_case("bxor R,#0,BF").code({ 0x4f, 0xc0, 0x50 }).reg("PS1", B).mem(0x50, { 0x01 })
			.expect_mem(0x50, { 0x00 }),
	});
}

// Displacements are signed and count from the following instruction: 10h behind a two-byte br
// lands on CODE + 12h, behind a three-byte bbs on CODE + 13h, and FEh returns to the br itself.
// Cases for both outcomes are needed because the time differs, 8 cycles against 4 for br and 8
// against 6 for jmp.
TEST_F(sm8500_cases, BranchesAndCalls)
{
	// Return addresses are stacked with the high byte at the lower address, so a call from 2000h
	// leaves 20h 03h at 7FFEh. The short call takes its target from the opcode and one byte: E5h
	// 34h is 1000h + 534h. The iret case needs three bytes on the stack, PS1 lowest at 7FFDh and
	// the PC word above it.
	run_cases({
		cpu_case("br Z taken").code({ 0xd6, 0x10 }).reg("PS1", Z).expect_reg("PC", CODE + 0x12).cycles(8),
		cpu_case("br Z not taken").code({ 0xd6, 0x10 }).expect_reg("PC", CODE + 2).cycles(4),
		cpu_case("br back").code({ 0xd8, 0xfe }).expect_reg("PC", CODE),
		cpu_case("jmp NZ,nnnn").code({ 0x9e, 0x12, 0x34 }).expect_reg("PC", 0x1234).cycles(8),
		cpu_case("jmp F never").code({ 0x90, 0x12, 0x34 }).expect_reg("PC", CODE + 3).cycles(6),
		cpu_case("dbnz loops").code({ 0x73, 0xfe }).mem(R0 + 3, { 3 }).expect_mem(R0 + 3, { 2 })
			.expect_reg("PC", CODE).cycles(8),
		cpu_case("dbnz ends at 0").code({ 0x73, 0xfe }).mem(R0 + 3, { 1 }).expect_mem(R0 + 3, { 0 })
			.expect_reg("PC", CODE + 2).cycles(4),
		cpu_case("bbs R,#3 taken").code({ 0x8b, 0x50, 0x10 }).mem(0x50, { 0x08 }).expect_reg("PC", CODE + 0x13)
			.cycles(10),
		cpu_case("bbc R,#3 not taken").code({ 0x83, 0x50, 0x10 }).mem(0x50, { 0x08 }).expect_reg("PC", CODE + 3),
		cpu_case("bbc $FFxx,#2").code({ 0x2a, 0x02, 0x20, 0x05 }).mem(0xff20, { 0xfb }).expect_reg("PC", CODE + 9),
		cpu_case("bbs $d(r),#0").code({ 0x2b, 0x08, 0x20, 0x05 }).mem(R0 + 1, { 0x30 }).mem(0x50, { 0x01 })
			.expect_reg("PC", CODE + 9),
		cpu_case("call nnnn pushes the return address").code({ 0x49, 0x30, 0x00 }).expect_reg("PC", 0x3000)
			.expect_reg("SP", 0x7ffe).expect_mem(0x7ffe, { 0x20, 0x03 }).cycles(10),
		cpu_case("cals").code({ 0xe5, 0x34 }).expect_reg("PC", 0x1534).expect_mem(0x7ffe, { 0x20, 0x02 }).cycles(8),
		cpu_case("call rr").code({ 0x3f, 0x03 }).mem(R0 + 10, { 0x45, 0x67 }).expect_reg("PC", 0x4567),
		cpu_case("jmp @nnnn(r)").code({ 0x3e, 0x48, 0x12, 0x34 }).mem(R0 + 1, { 0x10 }).expect_reg("PC", 0x1244)
			.cycles(8),
		cpu_case("ret").code({ 0xf8 }).reg("SP", 0x7ffe).mem(0x7ffe, { 0x12, 0x34 }).expect_reg("PC", 0x1234)
			.expect_reg("SP", 0x8000).cycles(6),
		cpu_case("iret pops PS1, then PC").code({ 0xf9 }).reg("SP", 0x7ffd).mem(0x7ffd, { 0x81, 0x12, 0x34 })
			.expect_reg("PC", 0x1234).expect_reg("PS1", 0x81).cycles(8),
		cpu_case("setc, comc, clrc").code({ 0xfc, 0xfb, 0xfb }).steps(3).expect_reg("PS1", C).cycles(6),
		cpu_case("ei, di").code({ 0xfd }).expect_reg("PS1", I).cycles(2),
	});
}

// Condition n + 8 is the negation of condition n, so a pair of rows can share its flags: S with V
// fails condition 1 and passes condition 9. Conditions 0 and 6 have no row here; BranchesAndCalls
// uses them in "jmp F never" and "br Z taken".
TEST_F(sm8500_cases, Conditions)
{
	struct row { int cc; uint64_t flags; bool taken; };
	// Condition 1 needs S and V to differ, which is why S alone is taken and S with V is not.
	// Condition 5 looks at S alone.
	const row rows[] = {
		{ 1, S, true }, { 1, S | V, false }, { 2, Z, true }, { 3, C, true }, { 3, 0, false }, { 4, V, true },
		{ 5, S, true }, { 7, C, true }, { 8, 0, true }, { 9, S | V, true }, { 10, Z, false }, { 10, 0, true },
		{ 11, C, false }, { 12, V, false }, { 13, S, false }, { 14, Z, false }, { 15, 0, true },
	};
	std::vector<cpu_case> cases;
	// The condition is the low nibble of opcodes D0h to DFh. The case name carries both the
	// condition and the flag value, so a failing row can be found in the table.
	for (const row &r : rows)
		cases.push_back(cpu_case("br " + std::to_string(r.cc) + " with " + std::to_string(r.flags))
		                    .code({ uint8_t(0xd0 + r.cc), 0x10 }).reg("PS1", r.flags)
		                    .expect_reg("PC", r.taken ? CODE + 0x12 : CODE + 2));
	run_cases(cases);
}

TEST_F(sm8500_cases, InterruptLines)
{
	std::vector<cpu_case> cases;
	for (int line : { SM8500_DMA_INT, SM8500_TIM0_INT, SM8500_TIM1_INT, SM8500_CLOCK_INT })
		cases.push_back(cpu_case("line " + std::to_string(line) + " through 1000h + 2n").code({ 0xff }).irq(0, line)
		                    .reg("IE0", 1u << line).reg("PS1", I | C).mem(0x1000 + 2 * line, { 0x30, 0x00 })
		                    .mem(0x3000, { 0xff }).expect_reg("PC", 0x3001).expect_reg("PS1", C)
		                    .expect_reg("IR0", 0).expect_reg("SP", 0x7ffd)
		                    .expect_mem(0x7ffd, { I | C, 0x20, 0x00 }).expect_ack(line).cycles(12 + 2));
	cases.push_back(cpu_case("held while I is clear").code({ 0xff }).irq(0, 2).reg("IE0", 0x04)
	                    .expect_reg("PC", CODE + 1).expect_reg("IR0", 0x04));
	cases.push_back(cpu_case("held while its IE bit is clear").code({ 0xff }).irq(0, 2).reg("IE0", 0x80)
	                    .reg("PS1", I).expect_reg("PC", CODE + 1).expect_reg("IR0", 0x04));
	cases.push_back(cpu_case("the lowest line first").code({ 0xff }).reg("IR0", 0x84).reg("IE0", 0xff).reg("PS1", I)
	                    .mem(0x1004, { 0x30, 0x00 }).mem(0x3000, { 0xff }).expect_reg("IR0", 0x80)
	                    .expect_reg("PC", 0x3001).expect_ack(2));
	cases.push_back(cpu_case("lines 8-15 in IR1 and IE1").code({ 0xff }).irq(0, 9).reg("IE1", 0x02).reg("PS1", I)
	                    .mem(0x1012, { 0x30, 0x00 }).mem(0x3000, { 0xff }).expect_reg("IR1", 0)
	                    .expect_reg("PC", 0x3001).expect_ack(9));
	run_cases(cases);
}

// A halted core uses up its time slice without running on, and a request wakes it even when no
// interrupt may be entered. The mov behind the halt shows which of the two states the core is in.
TEST_F(sm8500_cases, HaltWaitsForARequest)
{
	boot();
	load(CODE, { 0xf1, 0xc0, 0x42 });   // halt; mov r0,#42h
	set_reg("PC", CODE);
	set_reg("SP", 0x8000);
	set_reg("PS0", R0);
	// The PC already points behind the halt, at the mov, so the PC alone cannot show that the core
	// is waiting. The second slice and the untouched r0 do that.
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), CODE + 1u);
	EXPECT_EQ(execute(100), 100) << "halted";
	EXPECT_EQ(peek(R0), 0u);
	// a request not enabled ends the HALT without being taken
	assert_irq(7);
	execute(4);
	EXPECT_EQ(peek(R0), 0x42u);
	EXPECT_TRUE(acks().empty());
}

// Both routines are called with the time of the instruction just run, so the recorded lists show
// the cycles one by one where execute() would show just their sum.
TEST_F(sm8500_cases, TimerAndDmaRoutinesSeeEachInstructionsCycles)
{
	boot();
	load(CODE, { 0xff, 0x4d, 0x10, 0x50, 0xd8, 0x10, 0xf1 });   // nop; mult; br T; ...
	// The br is at CODE + 4 and two bytes long, so its displacement 10h leads to CODE + 16h. The
	// halt at CODE + 6 would catch a branch that falls through, and the 4 cycles of the untaken br
	// would show in the list.
	load(CODE + 0x16, { 0xf1 });                                 // halt
	set_reg("PC", CODE);
	set_reg("SP", 0x8000);
	// The slice is the exact sum of the four instructions. A longer one would add the waiting time
	// of the halt to the lists.
	execute(2 + 18 + 8 + 2);
	EXPECT_EQ(timer_calls, (std::vector<int>{ 2, 18, 8, 2 }));
	EXPECT_EQ(dma_calls, timer_calls);
	// halted, the whole slice passes in one call
	timer_calls.clear();
	execute(500);
	EXPECT_EQ(timer_calls, (std::vector<int>{ 500 }));
}

// The opcodes that may leave PC elsewhere than behind themselves.
bool sm8500_branches(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	// The ranges are dbnz, then bbc, bbs and jmp, then br and cals; the single opcodes are the
	// indexed bit branches, jmp, the calls, ret and iret. The halt F1h is left out since it
	// advances the PC by its own length.
	return (o >= 0x70 && o <= 0x77) || (o >= 0x80 && o <= 0x9f) || (o >= 0xd0 && o <= 0xef) || o == 0x2a ||
	       o == 0x2b || o == 0x3e || o == 0x3f || o == 0x49 || o == 0xf8 || o == 0xf9;
}

// For an instruction that does not branch, the PC has to move by just the length the disassembler
// reports, which ties the operand fetches of the core to the decoder.
TEST_F(sm8500_cases, PcAdvanceMatchesDisassembledLength)
{
	pc_advance_plan plan{ {}, { 0x12, 0x34, 0x56 }, sm8500_branches, 0x4000,
		                  { { "SP", 0x8000 }, { "PS0", R0 }, { "PS1", 0 } }, {}, 1400 };
	// The second byte selects the addressing mode and with it the length, so one value per opcode
	// would not do. The eight values cover the four modes and both readings of mode 2, 8Ah with a
	// register and 88h without. Of 2048 pairs, 79 branching opcodes take away 632 and leave 1416.
	for (int a = 0; a < 256; a++)
		for (uint8_t m : { 0x0a, 0x4a, 0x8a, 0x88, 0xca, 0x45, 0x85, 0xc5 })
			plan.opcodes.push_back({ uint8_t(a), m });
	check_pc_advance(plan);
}

// Random bytes as a program run without a fault.
TEST_F(sm8500_cases, RandomBytesRun)
{
	boot(false);
	// A fixed seed gives the same bytes in each run, so a failure can be repeated.
	uint32_t x = 0x12345678;
	std::vector<uint8_t> noise(0x10000);
	for (uint8_t &b : noise)
	{
		x = x * 1103515245u + 12345u;
		// Bits 16 to 23 are taken because the low bits of such a generator repeat after a short
		// period.
		b = uint8_t(x >> 16);
	}
	// The noise fills all 64 KB from address 0, so the direct registers and the interrupt vectors
	// are random as well as the code.
	load(0, noise);
	set_reg("PC", 0x0100);
	EXPECT_GT(execute(400000), 0);
}

// Sums 16 bytes at 3000 into R80h and halts; the listing is what the
// disassembler prints for the same bytes.
const std::vector<cpu_listed_line> sum_program = {
	{ { 0xc0, 0x00 }, "mov  r00h, $00" },
	{ { 0xc1, 0x10 }, "mov  r01h, $10" },
	{ { 0x7a, 0x30, 0x00 }, "movw rr02h, $3000" },
	{ { 0x31, 0x42 }, "add  r00h,(rr02h)+" },   // 2007
	{ { 0x71, 0xfc }, "dbnz r01h,$2007" },
	{ { 0xb8, 0x80 }, "mov  R80h,r00h" },
	{ { 0xf1 }, "halt" },
};

// The listing is checked and loaded first, then the same bytes are run, so text, encoding and
// execution are held to one program.
TEST_F(sm8500_cases, ProgramRunsAsListed)
{
	boot();
	// The value returned is the address behind the last listed byte. The halt leaves the PC there,
	// which the last check uses to show that the program reached its end.
	const uint32_t address = cpu_load_listing(*this, sm8500_disassemble, CODE, sum_program);
	std::vector<uint8_t> table(16);
	for (int i = 0; i < 16; i++)
		table[size_t(i)] = uint8_t(i + 1);
	load(0x3000, table);
	set_reg("PC", CODE);
	set_reg("SP", 0x8000);
	set_reg("PS0", R0);
	execute(2000);
	// 1 + 2 + ... + 16 = 136, which fits the single byte that the program adds into.
	EXPECT_EQ(peek(0x80), 136);
	EXPECT_EQ(reg("PC"), address);
}

} // namespace
