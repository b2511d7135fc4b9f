// Tests of the 680x0 disassembler.
#include "emu/cpu/m68000/m68kdasm.h"

#include "dasmtest/dasmref.h"
#include "m68kref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Checks the text, length and step flags that the disassembler returns at each CPU level. Fixed
// rows come first, built by w() and words() and run through dasm_expect_cases, then loops over
// first words and random bytes. The last part compares with objdump: expect_matches_objdump lays
// the cases out in an image, has both sides read it, brings both texts to a canonical form and
// lets allowed_difference excuse the known deviations. Order matters there, because the sweep with
// zero extension words fills the decodable table that allowed_difference consults in the same and
// later comparisons.
const uint32_t S = DASM_FLAG_SUPPORTED;
// Rows or the length in bytes into one of these values, so 4 | OVER expects a four-byte
// instruction with the supported and step-over flags. A single comparison then checks length and
// flags together.
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// Instruction words as bytes in memory order.
std::vector<uint8_t> words(std::initializer_list<uint16_t> list)
{
	// The 680x0 is big-endian, so the high byte must go first: 0x4e75 becomes 4e 75. Swapping the
	// two pushes would turn every row into a different instruction.
	std::vector<uint8_t> bytes;
	for (uint16_t word : list)
	{
		bytes.push_back(uint8_t(word >> 8));
		bytes.push_back(uint8_t(word));
	}
	return bytes;
}

// The last argument is the expected return value, length and flags combined, not an instruction
// word. A row may hold more words than the instruction uses, which checks that the returned length
// stops early.
dasm_case w(uint32_t pc, std::initializer_list<uint16_t> list, const char *text, uint32_t word)
{
	return { pc, words(list), text, word, {} };
}

TEST(M68kDasm, Forms68000)
{
	// Branch targets count from the address after the first word: at $1000 a displacement of $10
	// gives $1012, and at $fffffffe a displacement of 2 wraps to $2. A movem mask is reversed for
	// -(An): in 0xc0c0 bits 15 and 14 are D0 and D1 and bits 7 and 6 are A0 and A1, while in
	// 0x0d2e for (A0)+ bit 0 would be D0 and bit 8 is A0. A quick or shift count of 0 means 8,
	// hence 0xe108 is a shift by 8. Words that are no 68000 instruction take two bytes, even when
	// extension words follow.
	dasm_expect_cases(m68000_dasm, M68K_DASM_MAX_BYTES, {
		w(0, { 0x4e75 }, "rts", 2 | OUT),
		w(0x1000, { 0x6100, 0x0010 }, "bsr     $1012", 4 | OVER),
		w(0x2000, { 0x51c8, 0xfffe }, "dbra    D0, $2000", 4 | OVER),
		w(0, { 0x2040 }, "movea.l D0, A0", 2 | S),
		w(0, { 0x2e40 }, "movea.l D0, A7", 2 | S),
		w(0, { 0x1008 }, "dc.w    $1008; ILLEGAL", 2 | S),
		w(0, { 0x3039, 0x0001, 0x0000 }, "move.w  $10000.l, D0", 6 | S),
		w(0, { 0x303b, 0x1000 }, "move.w  (PC,D1.w), D0", 4 | S),
		w(0, { 0x303b, 0x1200 }, "move.w  INVALID 3b, D0", 4 | S),
		w(0, { 0x4cdf, 0x00ff }, "movem.l (A7)+, D0-D7", 4 | S),
		w(0, { 0x48e7, 0xc0c0 }, "movem.l D0-D1/A0-A1, -(A7)", 4 | S),
		w(0, { 0x4cd8, 0x0d2e }, "movem.l (A0)+, D1-D3/D5/A0/A2-A3", 4 | S),
		w(0, { 0x7080 }, "moveq   #-$80, D0", 2 | S),
		w(0, { 0xe308 }, "lsl.b   #1, D0", 2 | S),
		w(0, { 0xe108 }, "lsl.b   #8, D0", 2 | S),
		w(0x100, { 0x41fa, 0xfffe }, "lea     (-$2,PC), A0; ($100)", 4 | S),
		w(0, { 0x4e7a, 0x0801 }, "dc.w    $4e7a; ILLEGAL", 2 | S),
		w(0, { 0xa000 }, "dc.w    $a000; opcode 1010", 2 | S),
		w(0, { 0xf200, 0x0422 }, "dc.w    $f200; opcode 1111", 2 | S),
		// quick counts, signed and unsigned immediates, the most negative values
		w(0, { 0x5f47 }, "subq.w  #7, D7", 2 | S),
		w(0, { 0x0680, 0x8000, 0x0000 }, "addi.l  #-$80000000, D0", 6 | S),
		w(0, { 0x0280, 0x8000, 0x0000 }, "andi.l  #$80000000, D0", 6 | S),
		w(0, { 0x0c00, 0x00ff }, "cmpi.b  #-$1, D0", 4 | S),
		w(0, { 0x023c, 0x00ff }, "andi    #$ff, CCR", 4 | S),
		w(0, { 0x4e72, 0x2700 }, "stop    #$2700", 4 | S),
		w(0, { 0x4e56, 0xfff8 }, "link    A6, #-$8", 4 | S),
		w(0, { 0x0810, 0x0105 }, "btst    #$5, (A0)", 4 | S),
		// operands: every mode, indexed forms with a displacement
		w(0, { 0x3228, 0x8000 }, "move.w  (-$8000,A0), D1", 4 | S),
		w(0, { 0x3230, 0x9880 }, "move.w  (-$80,A0,A1.l), D1", 4 | S),
		w(0x10, { 0x323b, 0x20fe }, "move.w  (-$2,PC,D2.w), D1", 4 | S),
		w(0, { 0x3238, 0x8000 }, "move.w  $8000.w, D1", 4 | S),
		w(0, { 0x323c, 0x1234 }, "move.w  #$1234, D1", 4 | S),
		w(0, { 0x1f3c, 0x0012 }, "move.b  #$12, -(A7)", 4 | S),
		w(0, { 0x2d58, 0x0004 }, "move.l  (A0)+, ($4,A6)", 4 | S),
		w(0, { 0x01c8, 0x8000 }, "movep.l D0, ($8000,A0)", 4 | S),
		w(0, { 0xc148 }, "exg     A0, A0", 2 | S),
		w(0, { 0xc389 }, "exg     D1, A1", 2 | S),
		w(0, { 0xc50f }, "abcd    -(A7), -(A2)", 2 | S),
		// conditions, branches wrapping at 32 bits, step flags
		w(0xfffffffe, { 0x6702 }, "beq     $2", 2 | S),
		w(0, { 0x6e80 }, "bgt     $ffffff82", 2 | S),
		w(0, { 0x6eff }, "dc.w    $6eff; ILLEGAL", 2 | S),
		w(0x1000, { 0x6a00, 0xfffe }, "bpl     $1000", 4 | S),
		w(0, { 0x56c9, 0x0004 }, "dbne    D1, $6", 4 | OVER),
		w(0, { 0x50c0 }, "st      D0", 2 | S),
		w(0, { 0x4e90 }, "jsr     (A0)", 2 | OVER),
		w(0, { 0x4e76 }, "trapv", 2 | OVER),
		w(0, { 0x4180 }, "chk.w   D0, D0", 2 | OVER),
		w(0, { 0x4e4f }, "trap    #$f", 2 | S),
		w(0, { 0x4e73 }, "rte", 2 | OUT),
		w(0, { 0x4e77 }, "rtr", 2 | OUT),
		w(0, { 0x4afc }, "dc.w    $4afc; ILLEGAL", 2 | S),
		w(0, { 0x4e60 }, "move    A0, USP", 2 | S),
		w(0, { 0x42c0 }, "dc.w    $42c0; ILLEGAL", 2 | S),
		w(0, { 0x4e74, 0x0004 }, "dc.w    $4e74; ILLEGAL", 2 | S),
		w(0, { 0x60ff, 0x0000, 0x0010 }, "dc.w    $60ff; ILLEGAL", 2 | S),
	});
}

TEST(M68kDasm, Forms68010)
{
	// 0x4e7a, 0x42c0 and 0x4e74 are data on the 68000 and decode from here on, so these rows pin
	// the boundary between the two levels. The "(2+)" in a text is only printed and does not stop
	// the 68010 from decoding the form. In the cmpi row the displacement word lies at address 4,
	// after the immediate, so the target is 4 + $10 = $14. Index words with a scale are still
	// INVALID.
	dasm_expect_cases(m68010_dasm, M68K_DASM_MAX_BYTES, {
		w(0, { 0x4e7a, 0x0801 }, "movec VBR, D0; (1+)", 4 | S),
		w(0, { 0x4e7b, 0x8002 }, "movec A0, CACR; (2+)", 4 | S),
		w(0, { 0x4e7a, 0x1123 }, "movec $123, D1; (?)", 4 | S),
		w(0, { 0x42c0 }, "move    CCR, D0; (1+)", 2 | S),
		w(0, { 0x4e74, 0xfffc }, "rtd     #-$4; (1+)", 4 | OUT),
		w(0, { 0x484f }, "bkpt #7; (1+)", 2 | S),
		w(0, { 0x0e50, 0x8800 }, "moves.w A0, (A0); (1+)", 4 | S),
		w(0, { 0x0e90, 0x1000 }, "moves.l (A0), D1; (1+)", 4 | S),
		w(0, { 0x0c3a, 0x0012, 0x0010 }, "cmpi.b  #$12, ($10,PC); (2+); ($14)", 6 | S),
		w(0, { 0x303b, 0x1200 }, "move.w  INVALID 3b, D0", 4 | S),
		w(0, { 0x49c0 }, "dc.w    $49c0; ILLEGAL", 2 | S),
	});
}

TEST(M68kDasm, Forms68020)
{
	// A displacement byte of $ff now selects a 32-bit displacement: $1002 + $10 = $1012. In a bit
	// field's extension word a width of 0 means 32, so 0x07c0 is offset 31, width 32. For the
	// index word 0x1122, bit 8 marks the full format, the base displacement is a word and the
	// indirection has a word outer displacement, giving 2 + 2 + 2 + 2 = 8 bytes. The 22-byte move
	// is the first word plus two operands of 10 bytes, each an index word with two long
	// displacements.
	dasm_expect_cases(m68020_dasm, M68K_DASM_MAX_BYTES, {
		w(0x1000, { 0x60ff, 0x0000, 0x0010 }, "bra     $1012; (2+)", 6 | S),
		w(0x1000, { 0x61ff, 0xffff, 0xfffe }, "bsr     $1000; (2+)", 6 | OVER),
		w(0, { 0x303b, 0x1200 }, "move.w  (PC,D1.w*2), D0", 4 | S),
		w(0, { 0x0ed0, 0x0141 }, "cas.l   D1, D5, (A0); (2+)", 4 | S),
		w(0, { 0x0cfc, 0x8001, 0x9002 }, "cas2.w  D1:D2:D0:D0, (A0):(A1); (2+)", 6 | S),
		w(0, { 0x49c1 }, "extb.l  D1; (2+)", 2 | S),
		w(0, { 0x4809, 0x0001, 0x0000 }, "link    A1, #$10000; (2+)", 6 | S),
		w(0, { 0x4a48 }, "tst.w   A0; (2+)", 2 | S),
		w(0, { 0x4101 }, "chk.l   D1, D0; (2+)", 2 | OVER),
		w(0, { 0x57fa, 0x1234 }, "trapeq  #$1234; (2+)", 4 | OVER),
		w(0, { 0x50fc }, "trapt ; (2+)", 2 | OVER),
		w(0, { 0x02d0, 0x1800 }, "chk2.w  (A0), D1; (2+)", 4 | S),
		w(0, { 0x04d0, 0x9000 }, "cmp2.l  (A0), A1; (2+)", 4 | S),
		w(0, { 0x4c00, 0x1402 }, "mulu.l D0, D2-D1; (2+)", 4 | S),
		w(0, { 0x4c00, 0x1802 }, "muls.l  D0, D1; (2+)", 4 | S),
		w(0, { 0x4c40, 0x1405 }, "divu.l  D0, D5:D1; (2+)", 4 | S),
		w(0, { 0x4c40, 0x1802 }, "divsl.l D0, D2:D1; (2+)", 4 | S),
		w(0, { 0x4c40, 0x1001 }, "divu.l  D0, D1; (2+)", 4 | S),
		w(0, { 0xe9c0, 0x1883 }, "bfextu  D1, D0 {D2:3}; (2+)", 4 | S),
		w(0, { 0xefd0, 0x1020 }, "bfins   D1, (A0) {0:D0}; (2+)", 4 | S),
		w(0, { 0xe8c0, 0x07c0 }, "bftst   D0 {31:32}; (2+)", 4 | S),
		w(0, { 0x8149, 0x0004 }, "pack    -(A1), -(A0), #$4; (2+)", 4 | S),
		w(0, { 0x8380, 0xffff }, "unpk    D0, D1, #$ffff; (2+)", 4 | S),
		w(0, { 0x06d0, 0x0005 }, "callm   #$5, (A0); (2)", 4 | S),
		w(0, { 0x06c9 }, "rtm     A1; (2+)", 2 | OUT),
		// full-format extension words: indirect before and after the index,
		// suppressed parts, word and long displacements
		w(0, { 0x3030, 0x1122, 0x0010, 0x0020 }, "move.w  ([$10,A0,D1.w],$20), D0", 8 | S),
		w(0, { 0x3030, 0x1d37, 0x8000, 0x0000, 0x0001, 0x0000 }, "move.w  ([-$80000000,A0],D1.l*4,$10000), D0",
		  12 | S),
		w(0, { 0x3030, 0x01d2, 0x0010 }, "move.w  ([],$10), D0", 6 | S),
		w(0, { 0x3030, 0x0150 }, "move.w  (A0), D0", 4 | S),
		w(0, { 0x3030, 0x11a0, 0x0004 }, "move.w  ($4,D1.w), D0", 6 | S),
		w(0, { 0x3030, 0x01d0 }, "move.w  0, D0", 4 | S),
		// reserved full-format encodings are operands, as the core runs them:
		// "0" with base and index suppressed and no base displacement before a
		// post-index; otherwise a base displacement size of 0 or 1 reads none,
		// bit 3 is ignored and indirection 4 is none
		w(0, { 0x3030, 0x01c4 }, "move.w  0, D0", 4 | S),
		w(0, { 0x3030, 0x01d6, 0x0010 }, "move.w  0, D0", 4 | S),
		w(0, { 0x3030, 0x1100 }, "move.w  (A0,D1.w), D0", 4 | S),
		w(0, { 0x3030, 0x1128, 0x0010 }, "move.w  ($10,A0,D1.w), D0", 6 | S),
		w(0, { 0x3030, 0x1114 }, "move.w  (A0,D1.w), D0", 4 | S),
		w(0, { 0x3030, 0x1155 }, "move.w  ([A0]), D0", 4 | S),
		w(0, { 0x3030, 0x115e, 0x0020 }, "move.w  ([A0]), D0", 4 | S),
		w(0, { 0x21b0, 0x0110, 0x0104 }, "move.l  (A0,D0.w), (A0,D0.w)", 6 | S),
		w(0, { 0x21b0, 0x0137, 0x1111, 0x1111, 0x2222, 0x2222, 0x0133, 0x3333, 0x3333, 0x4444, 0x4444 },
		  "move.l  ([$11111111,A0],D0.w,$22222222), ([$33333333,A0,D0.w],$44444444)", 22 | S),
		w(0, { 0x303b, 0x0120, 0x0040 }, "move.w  ($40,PC,D0.w), D0", 6 | S),
		// coprocessor forms and those of later CPUs
		w(0, { 0xf200, 0x0422 }, "dc.w    $f200; opcode 1111", 2 | S),
		w(0, { 0xf4f8 }, "dc.w    $f4f8; opcode 1111", 2 | S),
		w(0, { 0xf000, 0xa000 }, "pflushr D0", 4 | S),
		w(0x100, { 0xf081, 0x0010 }, "pbbc 112", 4 | S),
		w(0x100, { 0xf048, 0x0003, 0x0010 }, "pblc 112", 6 | S),
		w(0, { 0xf040 }, "MMU 001 group", 2 | S),
		w(0x100, { 0xf882, 0x1234, 0x0010, 0xffff }, "4bogt   #-$1; 112 (extension = 1234) (2-3)", 8 | S),
		w(0x100, { 0xf8c2, 0x1234, 0x0000, 0x0010, 0xffff }, "4bogt   #-$1; 112 (extension = 1234) (2-3)", 10 | S),
		w(0x100, { 0xf84a, 0x0016, 0x5678, 0x0010, 0x0001 }, "4dbgl   D2,#$1; 112 (extension = 5678) (2-3)",
		  10 | S),
		w(0, { 0xf850, 0x001f, 0x4321 }, "4sst    (A0); (extension = 4321) (2-3)", 6 | S),
		w(0, { 0xf87c, 0x0028, 0x1111 }, "4trap?   ; (extension = 1111) (2-3)", 6 | S),
		w(0, { 0xf87b, 0x0017, 0x1111, 0x1234, 0x5678 }, "4trapgle  #$12345678; (extension = 1111) (2-3)", 10 | S),
		w(0, { 0xf800, 0x1234, 0x5678 }, "4gen    #$12345678; (2-3)", 6 | S),
		w(0, { 0xf310 }, "fsave   (A0)", 2 | S),
		w(0, { 0xf910 }, "4save   (A0); (2-3)", 2 | S),
		w(0, { 0xf400 }, "dc.w    $f400; opcode 1111", 2 | S),
		w(0, { 0xf358 }, "frestore (A0)+", 2 | S),
	});
}

TEST(M68kDasm, FloatingPointAndLaterForms)
{
	// 0xf200 0x0422 is data in the 68020 rows and an fadd here. The register mask of fmovem.x
	// depends on the direction: for -(A7) bit 0 is FP0, so 0x03 is FP0 FP1, while for (A0)+ bit 7
	// is FP0, so 0x81 is FP7 FP0. The packed format's factor is a signed seven-bit number, so 0x7f
	// prints as #-1.
	dasm_expect_cases(m68030_dasm, M68K_DASM_MAX_BYTES, {
		w(0, { 0xf200, 0x0422 }, "fadd.x   FP1, FP0", 4 | S),
		w(0, { 0xf210, 0x4422 }, "fadd.s   (A0), FP0", 4 | S),
		w(0, { 0xf200, 0x5c01 }, "fmovecr   #$1, fp0", 4 | S),
		w(0, { 0xf227, 0xe003 }, "fmovem.x   FP0 FP1 , -(A7)", 4 | S),
		w(0, { 0xf218, 0xd081 }, "fmovem.x   (A0)+, FP7 FP0 ", 4 | S),
		w(0, { 0xf218, 0xd820 }, "fmovem.x   (A0)+, D2", 4 | S),
		w(0, { 0xf210, 0x8c00 }, "fmovem.l   (A0), /fpsr/fpiar", 4 | S),
		w(0, { 0xf210, 0xb000 }, "fmovem.l   fpcr, (A0)", 4 | S),
		w(0, { 0xf210, 0x6c7f }, "fmove.p   FP0, (A0) {#-1}", 4 | S),
		w(0, { 0xf210, 0x7c70 }, "fmove.p   FP0, (A0) {D7}", 4 | S),
		w(0, { 0xf210, 0x7400 }, "fmove.d   FP0, (A0)", 4 | S),
		w(0, { 0xf200, 0x2000 }, "FPU (?) ", 4 | S),
		w(0, { 0xf200, 0x0007 }, "FPU (?).x   FP0, FP0", 4 | S),
		w(0, { 0xf4f8 }, "dc.w    $f4f8; opcode 1111", 2 | S),
	});
	// A later level does not simply add to the earlier ones. 0xf4f8 is data up to the 68030 and a
	// cache push here, while 0x06d0, callm on the 68020, is data again.
	dasm_expect_cases(m68040_dasm, M68K_DASM_MAX_BYTES, {
		w(0, { 0xf200, 0x5c01 }, "fmovecr   #$1, fp0", 4 | S),
		w(0, { 0xf4f8 }, "cpusha  3; (4)", 2 | S),
		w(0, { 0xf469 }, "cpushl  1, (A1); (4)", 2 | S),
		w(0, { 0xf490 }, "cinvp   2, (A0); (4)", 2 | S),
		w(0, { 0xf400 }, "cinv (illegal scope); (4)", 2 | S),
		w(0, { 0xf501 }, "pflushn(A1)", 2 | S),
		w(0, { 0xf518 }, "pflusha", 2 | S),
		w(0, { 0xf621, 0xa000 }, "move16  (A1)+, (A2)+; (4)", 4 | S),
		w(0, { 0xf61a, 0x0001, 0x0000 }, "move16  #$10000, (A2); (4)", 6 | S),
		w(0, { 0x06d0, 0x0005 }, "dc.w    $06d0; ILLEGAL", 2 | S),
	});
}

TEST(M68kDasm, UnknownCpuTypeGivesNothing)
{
	uint8_t bytes[M68K_DASM_MAX_BYTES] = { 0x4e, 0x71 };
	char buffer[DASM_BUFFER_SIZE] = "untouched";
	// An unknown type must return zero, without even the supported flag, and leave the buffer
	// alone. Illegal words differ from this: they return 2 with the supported flag and print a
	// dc.w text.
	EXPECT_EQ(m68k_dasm_disassemble(buffer, 0, bytes, bytes, 11), 0u);
	EXPECT_EQ(m68k_dasm_disassemble(buffer, 0, bytes, bytes, 0), 0u);
	EXPECT_STREQ(buffer, "untouched");
	// The same bytes and buffer with a known type do produce text, which shows that the two calls
	// above failed because of the type and not because of the input.
	EXPECT_EQ(m68k_dasm_disassemble(buffer, 0, bytes, bytes, M68K_CPU_TYPE_68EC040), 2u | S);
	EXPECT_STREQ(buffer, "nop");
}

// The form rows leave 9,925 first words to the illegal-instruction handler;
// from the 68020 on no accepted form prints that text.
TEST(M68kDasm, IllegalWordsOfThe68020)
{
	int illegal = 0;
	// The bytes after the first word stay zero throughout, so each word is judged with zero
	// extension words.
	uint8_t bytes[M68K_DASM_MAX_BYTES] = {};
	char buffer[DASM_BUFFER_SIZE];
	// The counter is wider than 16 bits because a uint16_t could never reach 0x10000 and the loop
	// would not end.
	for (uint32_t word = 0; word < 0x10000; word++)
	{
		bytes[0] = uint8_t(word >> 8);
		bytes[1] = uint8_t(word);
		uint32_t result = m68k_dasm_disassemble(buffer, 0, bytes, bytes, M68K_CPU_TYPE_68020);
		// Words of the 1010 and 1111 groups print "opcode 1010" or "opcode 1111" instead, so they
		// are not counted here. Adding or removing a form in the 68020's table changes the total
		// below.
		if (strstr(buffer, "; ILLEGAL") != nullptr)
		{
			illegal++;
			ASSERT_EQ(result, 2u | S) << buffer;
		}
	}
	EXPECT_EQ(illegal, 9925);
}

TEST(M68kDasm, RandomBytesGiveWellFormedResults)
{
	// No expected text is given, so this reaches byte sequences that no row lists. Four of the
	// level functions are run, each with its own call.
	for (cpu_disassemble_func dasm : { m68000_dasm, m68010_dasm, m68020_dasm, m68040_dasm })
		dasm_expect_well_formed(dasm, M68K_DASM_MAX_BYTES, 100000);
}

// Calls, traps that return and loops are stepped over, returns stepped out
// of; nothing else has a step flag.
TEST(M68kDasm, StepFlagsMarkCallsAndReturns)
{
	uint8_t bytes[M68K_DASM_MAX_BYTES] = {};
	char buffer[DASM_BUFFER_SIZE];
	for (uint32_t word = 0; word < 0x10000; word++)
	{
		bytes[0] = uint8_t(word >> 8);
		bytes[1] = uint8_t(word);
		uint32_t result = m68k_dasm_disassemble(buffer, 0, bytes, bytes, M68K_CPU_TYPE_68020);
		std::string text(buffer);
		// The mnemonic ends at the first space or semicolon. If neither occurs, find_first_of
		// gives npos and substr keeps the whole text, as for "rts".
		std::string mnemonic = text.substr(0, text.find_first_of(" ;"));
		// The exact names keep chk2 apart from chk.w and chk.l. The prefixes stand for whole
		// families: "db" covers dbra and dbne, and "trap" covers trapv and the conditional traps
		// such as trapeq. Plain trap is excluded because it carries no step flag.
		bool over = mnemonic == "bsr" || mnemonic == "jsr" || mnemonic == "trapv" || mnemonic == "chk.w" ||
		            mnemonic == "chk.l" || (mnemonic.compare(0, 2, "db") == 0 && text.find("(2-3)") == std::string::npos) ||
		            (mnemonic.compare(0, 4, "trap") == 0 && mnemonic != "trap");
		bool out = mnemonic == "rts" || mnemonic == "rtr" || mnemonic == "rte" || mnemonic == "rtd" || mnemonic == "rtm";
		// The supported flag is expected for every word, illegal ones included. Comparing for
		// equality catches a flag too many as well as one missing; the length is masked off
		// because other tests cover it.
		uint32_t expected = S | (over ? DASM_FLAG_STEP_OVER : 0) | (out ? DASM_FLAG_STEP_OUT : 0);
		ASSERT_EQ(result & ~DASM_LENGTH_MASK, expected) << text;
	}
}

/* ----- against objdump ----- */

struct m68k_level
{
	// Passed to objdump as the machine, printed in the reports and used to build the test name.
	const char *         machine;
	cpu_disassemble_func dasm;
	// When false, scaled and full-format index words and branches with displacement byte $ff are
	// excused. When true, only reserved full-format encodings are.
	bool                 index_formats;   // the 68020's scaled and full-format index words
	// When false, data from ours for words 0xf200 to 0xf3ff is excused.
	bool                 fpu;             // ours decodes the floating-point forms
};

// clang-format off
const m68k_level levels[] = {
	{ "m68k:68000", m68000_dasm, false, false },
	{ "m68k:68010", m68010_dasm, false, false },
	{ "m68k:68020", m68020_dasm, true, false },
	{ "m68k:68030", m68030_dasm, true, true },
	{ "m68k:68040", m68040_dasm, true, true },
};
// clang-format on

std::string ours_rule(const std::vector<uint8_t> &, const std::string &text)
{
	// The bytes are not needed; the parameter is there to fit the signature that dasmref_rules
	// takes.
	return m68k_canonical_ours(text);
}

// The reference argument is left as it came, so this rule changes the text alone.
std::string reference_rule(const std::vector<uint8_t> &, const std::string &text, uint32_t &)
{
	return m68k_canonical_mit(text);
}

bool starts_with(const std::string &text, const char *prefix)
{
	// compare() clips the count to the text's length, so a text shorter than the prefix, even an
	// empty one, gives false and does not throw.
	return text.compare(0, strlen(prefix), prefix) == 0;
}

// Where ours and objdump differ on purpose. decodable holds the first words
// that objdump reads as instructions with zero extension words.
const char *allowed_difference(const m68k_level &level, const std::vector<bool> &decodable, const dasmref_pair &pair)
{
	// The result is the reason for a permitted difference, or nullptr when the pair counts as a
	// mismatch. The first check that applies wins, so the order decides under which reason a pair
	// is counted, and a broad check placed early hides narrower ones. The texts compared are
	// canonical, in lower case and without inner spaces, which is why "INVALID 3b" is searched for
	// as "invalid3".
	uint16_t word = uint16_t(pair.bytes[0] << 8 | pair.bytes[1]);
	const std::string &ours = pair.ours;
	const std::string &ref = pair.reference;
	bool ours_data = starts_with(ours, "dc.w");
	bool ref_data = starts_with(ref, "dc.w");

	// Which word is an index word is not known here, so each word after the first is tried, up to
	// the longer of the two lengths. The bound on pair.bytes is needed because objdump may read
	// past the case into the padding.
	if (level.index_formats)
		for (size_t at = 2; at + 1 < pair.bytes.size() && at < std::max<size_t>(pair.reference_length, pair.our_length);
		     at += 2)
		{
			uint16_t ext = uint16_t(pair.bytes[at] << 8 | pair.bytes[at + 1]);
			// 0x01c4 matches, as its base displacement size is 0 and its indirection is 4. 0x1122
			// does not: bit 3 is clear, the size is 2, the indirection is 2 and the index is in
			// use, so such a word has to agree with objdump.
			if ((ext & 0x100) != 0 && ((ext & 0x08) != 0 || (ext & 0x30) == 0 || (ext & 7) == 4 ||
			                           ((ext & 0x40) != 0 && (ext & 7) >= 4)))
				return "a full-format index word with a reserved encoding: ours reads it as the core runs it "
				       "(no base displacement for size 0 or 1, no indirection for 4, no outer displacement after a "
				       "suppressed index), objdump otherwise";
		}
	// The mask leaves the quick count in bits 9 to 11 and the register in bits 0 to 2 free, so
	// 0x5108 stands for all eight counts and all eight address registers.
	if (ours_data && ((word & 0xf1f8) == 0x5108 || (word & 0xf1f8) == 0x5008))
		return "objdump takes addq.b and subq.b of an address register, which no 680x0 has";
	if (word == 0x4afc)
		return "the ILLEGAL word prints as data";
	if (ours_data && starts_with(ref, "swbeg"))
		return "objdump's switch-table marker (swbeg) is an illegal word";
	if (!level.index_formats && ours.find("invalid3") != std::string::npos)
		return "68000 and 68010: an index word with a scale or the full format prints INVALID";
	// Bits 8 to 11, the condition, are free, so bra, bsr and the conditional branches are all
	// covered.
	if (!level.index_formats && ours_data && (word & 0xf0ff) == 0x60ff)
		return "68000 and 68010: a branch with the displacement byte $ff (the 68020's long branch) prints as data";
	// The mask frees the size bits and bit 0, which covers byte, word and long with both
	// PC-relative modes, $3a and $3b. The function pointer limits it to the 68010.
	if (level.dasm == m68010_dasm && (word & 0xff3e) == 0x0c3a && ref_data)
		return "cmpi with a PC-relative operand is taken from the 68010 on";
	// Bits 9 to 11, the coprocessor number, are free, so this has to come before the checks that
	// split the range by coprocessor.
	if ((word & 0xf1ff) == 0xf17c && ref_data)
		return "the coprocessor restore form takes an immediate operand";
	// This excuses any difference for these words, whatever the two texts say, so only the fixed
	// rows guard their forms.
	if (word >= 0xf000 && word < 0xf200)
		return "coprocessor 0, the memory unit: this disassembler's own forms and texts";
	// A general coprocessor text starts with the coprocessor's number, as in "4bogt". The cast is
	// needed because isdigit is undefined for a negative char.
	if (word >= 0xf400 && isdigit(static_cast<unsigned char>(ours[0])) && ref_data)
		return "the general coprocessor forms of coprocessors 2 to 7, which objdump does not decode";
	if (word >= 0xf200 && word < 0xf400)
	{
		if (!level.fpu && ours_data)
			return "the floating-point unit's forms are 68030 and later";
		if ((word & 0xffc0) == 0xf200 && ref_data && pair.our_length > 2)
			return "the floating-point forms take any operand field; objdump rejects those that the command does not "
			       "take";
		if (starts_with(ours, "fsincos"))
			return "fsincos names the source and the sine register only";
		if (starts_with(ours, "fpu (?)"))
			return "command words that name no floating-point operation print FPU (?)";
		if (word >= 0xf240 && ours[0] == '1')
			return "the floating-point unit's branch, set, trap, save and restore words print as general "
			       "coprocessor forms";
	}
	if ((word & 0xff00) == 0xf400 && ours[0] == '2' && (starts_with(ref, "cinv") || starts_with(ref, "cpush")))
		return "the general coprocessor rows are more specific than cinv and cpush for these words";
	if (ours.find("(illegalscope)") != std::string::npos)
		return "cinv and cpush of scope 0 print (illegal scope)";
	if (starts_with(ref, "ptest") && (word & 0xff00) == 0xf500)
		return "the 68040's ptest has no form of its own here";
	// This cannot rely on decodable as the next check does: the second word of this form has its
	// top bit set, as 0xa000 in the 68040 row, and the zero sweep never supplies that.
	if ((word & 0xfff8) == 0xf620 && ref_data)
		return "objdump checks the reserved bits of the extension words, ours decodes by the first word";
	// decodable says that objdump accepted the same first word with zero extension words, so its
	// refusal here comes from the extension words. Without that condition, any instruction of ours
	// that objdump does not know would be excused.
	if (ref_data && pair.our_length > 2 && decodable[word])
		return "objdump checks the reserved bits of the extension words, ours decodes by the first word";

	std::vector<std::string> our_parts = m68k_canonical_split(ours);
	std::vector<std::string> ref_parts = m68k_canonical_split(ref);
	// Only pairs with the same mnemonic and the same number of operands are looked at further;
	// anything else is a mismatch.
	if (our_parts.size() == ref_parts.size() && our_parts[0] == ref_parts[0])
	{
		const char *reason = nullptr;
		for (size_t i = 1; i < our_parts.size(); i++)
		{
			// a bit field's "{offset:width}" behind the operand
			std::string a = our_parts[i].substr(0, our_parts[i].find('{'));
			std::string b = ref_parts[i].substr(0, ref_parts[i].find('{'));
			if (m68k_canonical_matches(a, b))
				continue;
			// The index word 0x01d0 passes the reserved-encoding check above and ends up here: it
			// suppresses base and index, and ours prints 0. The first operand that differs in any
			// other way makes the pair a mismatch.
			if (a == "0" && (starts_with(b, "(") || starts_with(b, "<")))
				return "full-format index words with base and index suppressed and no displacement print 0 and "
				       "read nothing more";
			else
				return nullptr;
		}
		return reason;
	}
	return nullptr;
}

// Compares the cases with objdump's text; fills decodable, when given, with
// the first words that objdump reads as instructions.
void expect_matches_objdump(const m68k_level &level, const std::string &objdump,
                            const std::vector<std::vector<uint8_t>> &cases, const char *what,
                            std::vector<bool> &decodable, bool record)
{
	// Layout, lookup and comparison must share origin and slot, since case i is expected at origin
	// + i * slot: case 2 lies at 0x10060. The padding handed to the layout is 4e 71, a nop.
	const uint32_t origin = 0x10000;
	const size_t slot = 48;   // the case, then room for whatever objdump reads from its bytes
	std::vector<uint8_t> image = dasmref_layout(cases, slot, { 0x4e, 0x71 });
	std::string error;
	std::map<uint32_t, dasmref_line> reference = dasmref_objdump(objdump, level.machine, image, origin, error);
	// A failed ASSERT leaves this function only. The calling test carries on with its next
	// comparison, and decodable then keeps whatever it held.
	ASSERT_EQ(error, "");
	// This has to be done before the comparison below, because the allowance rule reads decodable
	// during it.
	if (record)
		for (size_t i = 0; i < cases.size(); i++)
		{
			auto found = reference.find(uint32_t(origin + i * slot));
			// The text is still objdump's raw output here, where an undecodable word is ".short"
			// and not yet "dc.w". An address without a line also counts as not decodable. Each
			// case needs at least two bytes, and decodable needs 0x10000 entries.
			decodable[cases[i][0] << 8 | cases[i][1]] =
			    found != reference.end() && !starts_with(found->second.text, ".short");
		}
	// The lambda holds level and decodable by reference, so these rules must not outlive this
	// call.
	dasmref_rules rules = { ours_rule, reference_rule, nullptr,
		                    [&level, &decodable](const dasmref_pair &pair) {
			                    return allowed_difference(level, decodable, pair);
		                    },
		                    m68k_canonical_matches };
	std::map<std::string, int> allowed;
	std::vector<std::string> mismatches =
	    dasmref_compare(level.dasm, M68K_DASM_MAX_BYTES, origin, slot, cases, reference, rules, &allowed);
	dasmref_report(std::string(level.machine) + ", " + what, mismatches);
	// The allowed differences are printed even when the test passes, so a count that jumps after a
	// change shows that a rule has begun to excuse more than before.
	for (const auto &reason : allowed)
		printf("%s, %s: %d allowed: %s\n", level.machine, what, reason.second, reason.first.c_str());
}

// Holds no state of its own; TEST_P needs a fixture class to carry the level.
class M68kDasmObjdump : public testing::TestWithParam<m68k_level>
{
};

// Every first word with two sets of extension words, then random bytes.
TEST_P(M68kDasmObjdump, EveryFirstWordAndRandomBytesMatch)
{
	const m68k_level &level = GetParam();
	std::string objdump = dasmref_objdump_for(level.machine, { "m68k-linux-gnu-objdump", "objdump" });
	DASMREF_REQUIRE(objdump, "objdump for the 680x0", "binutils-multiarch");
	// Ten extension words and the first word make 22 bytes, as long as the longest row above. Read
	// as an index word, 0x2810 has bit 8 clear and is the brief form, D2.l with displacement $10,
	// so it is valid at every level.
	const std::vector<uint16_t> patterns[2] = {
		{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
		{ 0x2810, 0x8ff0, 0x0004, 0x1234, 0x5678, 0x9abc, 0xdef0, 0x0102, 0x0304, 0x0506 },
	};
	// Starts all false, so the pattern of zeros must stay first in the array; otherwise the second
	// sweep would find no word marked decodable.
	std::vector<bool> decodable(0x10000);
	// The first word of the pattern decides both the label and whether decodable is recorded, so
	// only one pattern may begin with 0.
	for (const auto &pattern : patterns)
		expect_matches_objdump(level, objdump, dasm_sweep16(DASM_BIG_ENDIAN, pattern),
		                       pattern[0] == 0 ? "zero extension words" : "extension words", decodable, pattern[0] == 0);
	// Recording is off here because random extension words would overwrite entries that are meant
	// to describe zero extension words.
	expect_matches_objdump(level, objdump, dasmref_random_cases(20000, M68K_DASM_MAX_BYTES, 68000), "random bytes",
	                       decodable, false);
}

INSTANTIATE_TEST_SUITE_P(Levels, M68kDasmObjdump, testing::ValuesIn(levels),
                         [](const testing::TestParamInfo<m68k_level> &info) {
	                         // A parameterized test's name may hold only letters, digits and
	                         // underscores and must be unique, so the part of the machine name
	                         // with the colon is skipped.
	                         return std::string("M") + (info.param.machine + 6);
                         });

}
