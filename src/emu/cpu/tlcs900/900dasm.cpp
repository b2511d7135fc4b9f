// 900dasm.cpp - TLCS-900/H disassembler: a main table whose group entries
// form a first operand (a register or a memory operand with its addressing
// bytes) and pass the next byte to that group's table.
#include "emu/cpu/tlcs900/900dasm.h"

#include <cstdio>

// Operand types.
enum : uint8_t
{
	// The opcode tables write these values as plain numbers, so the order here is part of the
	// table format: 2 is O_R8, 14 is O_I8, 18 is O_M and 21 is O_R. The entry {M_LD,2,14}
	// therefore means ld with a byte register and an 8-bit immediate. A value inserted before the
	// end would silently change the meaning of existing entries. O_NONE has to stay 0, because
	// entries fill an unused operand slot with 0.
	O_NONE, O_A, O_R8, O_R16, O_R32, O_CR, O_CC, O_DMAM, O_DMAC, O_DMASD, O_REL8, O_REL16, O_F, O_I3, O_I8, O_I16,
	// O_M and O_R both print the text that group_operand built, O_M as a memory reference and O_R
	// as a bare register, so they appear in the group tables and not in the main one. O_D8 and
	// O_D16 are different: they take a memory address from the instruction stream at the moment
	// the operand is printed.
	O_I24, O_I32, O_M, O_D8, O_D16, O_R, O_SR
};

// One table slot describes an instruction by its name and up to two operand types, and the
// position in the table is the opcode byte. Registers, conditions and small numbers held in the
// low bits of that byte are not stored here; operand extracts them when it prints. That is why
// eight neighbouring slots often hold the same entry.
struct tlcs900_op
{
	// Index into mnemonics, or GROUP, which has no text and sends the decoder on to a second
	// table. GROUP occurs in the main table and in none of the group tables, so decoding goes at
	// most one level deep.
	uint8_t mnemonic;
	// Otherwise an operand type, printed after a space. The same number has two meanings depending
	// on mnemonic: 1 is O_A in an ordinary entry, but selects g80 in a GROUP entry.
	uint8_t first;    // for GROUP: the group's table
	// Operand type printed after a comma. It is decoded after first, so when both operands take
	// bytes from the instruction, those of first come first in memory.
	uint8_t second;
};

// The printed names, indexed by tlcs900_mnemonic. The two lists must keep the same order, entry
// for entry, because nothing but the position links a name to its enumerator.
static const char *const mnemonics[] =
{
	"adc", "add", "and", "andcf", "bit", "bs1b", "bs1f", "call", "calr", "ccf",
	"chg", "cp", "cpd", "cpdw", "cpdr", "cpdrw", "cpi", "cpir", "cpirw", "cpiw",
	"cpl", "daa", "db", "dec", "decf", "decw", "div", "divs", "djnz", "ei",
	"ex", "exts", "extz", "halt", "inc", "incf", "incw", "jp", "jr", "jrl",
	"ld", "lda", "ldc", "ldcf", "ldd", "lddr", "lddrw", "lddw", "ldf", "ldi",
	"ldir", "ldirw", "ldiw", "ldw", "ldx", "link", "max", "mdec1", "mdec2", "mdec4",
	"minc1", "minc2", "minc4", "mirr", "mul", "mula", "muls", "neg", "nop", "normal",
	"or", "orcf", "paa", "pop", "popw", "push", "pushw", "rcf", "res", "ret",
	"retd", "reti", "rl", "rlc", "rlcw", "rld", "rlw", "rr", "rrc", "rrcw",
	"rrd", "rrw", "sbc", "scc", "scf", "set", "sla", "slaw", "sll", "sllw",
	"sra", "sraw", "srl", "srlw", "stcf", "sub", "swi", "tset", "unlk", "xor",
	"xorcf", "zcf",
};
// Catches a name added or dropped here without a matching change of the number. It checks the
// count and not the order, so two swapped names would still compile and print the wrong
// instruction. A new mnemonic needs a string, an enumerator in the same position and a new total.
static_assert(sizeof(mnemonics) / sizeof(mnemonics[0]) == 112, "mnemonics");

// Names for the indices into mnemonics, laid out in rows of ten like the strings so that the two
// can be compared row by row. The underlying type is one byte to match the mnemonic field of
// tlcs900_op.
enum tlcs900_mnemonic : uint8_t
{
	M_ADC, M_ADD, M_AND, M_ANDCF, M_BIT, M_BS1B, M_BS1F, M_CALL, M_CALR, M_CCF,
	// The block compares carry their operand size in the name because their entries have no
	// operand slots to show it. The byte table g80 holds cpi at 0x14, and the word table g90 holds
	// cpiw at the same position.
	M_CHG, M_CP, M_CPD, M_CPDW, M_CPDR, M_CPDRW, M_CPI, M_CPIR, M_CPIRW, M_CPIW,
	// M_DB fills the table slots that decode to no instruction. It prints as a plain "db" without
	// a value, and the length still covers the bytes read so far: 0x1F alone gives length 1, while
	// 0x80 0x00 gives length 2 because the group byte was consumed as well.
	M_CPL, M_DAA, M_DB, M_DEC, M_DECF, M_DECW, M_DIV, M_DIVS, M_DJNZ, M_EI,
	// inc and incw differ by where the operand lives. The word register table uses inc, since a
	// name such as BC already shows the size, while the word memory tables use incw, since (XBC)
	// does not. jr and jrl both take a condition from the low four bits and differ in the
	// displacement: at 0x1000, 68 10 goes to 0x1012 and 78 10 00 goes to 0x1013.
	M_EX, M_EXTS, M_EXTZ, M_HALT, M_INC, M_INCF, M_INCW, M_JP, M_JR, M_JRL,
	// The block loads ldi, ldir, ldd and lddr have no operand slots, so the register text built
	// for their group byte is dropped: 0x83 0x10 prints as just "ldi" with length 2. Their word
	// forms sit at the same positions in g90.
	M_LD, M_LDA, M_LDC, M_LDCF, M_LDD, M_LDDR, M_LDDRW, M_LDDW, M_LDF, M_LDI,
	// M_LDX is the one mnemonic whose operands are decoded outside operand, because constant bytes
	// lie between its two values. link is found in the long register table alone, and the mdec
	// forms in the word register table alone.
	M_LDIR, M_LDIRW, M_LDIW, M_LDW, M_LDX, M_LINK, M_MAX, M_MDEC1, M_MDEC2, M_MDEC4,
	// The multiply entries show the destination one size wider than the source. 0xC9 0x43 prints
	// "mul BC,A" through the pairs names, and 0xD9 0x43 prints "mul XHL,BC" through the 32-bit
	// names.
	M_MINC1, M_MINC2, M_MINC4, M_MIRR, M_MUL, M_MULA, M_MULS, M_NEG, M_NOP, M_NORMAL,
	// pushw and popw are used for memory operands, whose text gives no size. Pushes of registers
	// use plain push at each width, the register name being enough to tell them apart.
	M_OR, M_ORCF, M_PAA, M_POP, M_POPW, M_PUSH, M_PUSHW, M_RCF, M_RES, M_RET,
	// ret has two forms in the tables. 0x0E in the main table has no operand, while 0xF0-0xFF
	// after a group byte 0xB0-0xB7 adds a condition, so 0xB0 0xF8 prints "ret T". The register
	// text of that group byte is not shown.
	M_RETD, M_RETI, M_RL, M_RLC, M_RLCW, M_RLD, M_RLW, M_RR, M_RRC, M_RRCW,
	// The shift and rotate names with a final w belong to the word memory tables. The register
	// tables use the plain names for bytes, words and longs alike.
	M_RRD, M_RRW, M_SBC, M_SCC, M_SCF, M_SET, M_SLA, M_SLAW, M_SLL, M_SLLW,
	// A shift takes its count in one of three ways. After a register group byte, 0xE8-0xEF reads a
	// count byte and 0xF8-0xFF names A as the count; on memory, 0x78-0x7F has no count operand. So
	// 0xC9 0xEC 0x02 prints "sla 0x02,A", 0xC9 0xFC prints "sla A,A" and 0x80 0x7C prints "sla
	// (XWA)".
	M_SRA, M_SRAW, M_SRL, M_SRLW, M_STCF, M_SUB, M_SWI, M_TSET, M_UNLK, M_XOR,
	M_XORCF, M_ZCF,
	// Its value is 112, one past the last string, so it must never reach the lookup in mnemonics.
	// The disassembler replaces a GROUP entry with one from the group's table before it prints a
	// name. New mnemonics have to go in before it.
	GROUP   // main table: the entry's first operand field names the group
};

// Main table (first byte)
static const tlcs900_op primary[256] =
{
	/* 0 */ {M_NOP,0,0},{M_NORMAL,0,0},{M_PUSH,22,0},{M_POP,22,0},{M_MAX,0,0},{M_HALT,0,0},{M_EI,14,0},{M_RETI,0,0},{M_LD,19,14},{M_PUSH,14,0},{M_LD,19,15},{M_PUSH,15,0},{M_INCF,0,0},{M_DECF,0,0},{M_RET,0,0},{M_RETD,15,0},
	/* 1 */ {M_RCF,0,0},{M_SCF,0,0},{M_CCF,0,0},{M_ZCF,0,0},{M_PUSH,1,0},{M_POP,1,0},{M_EX,12,12},{M_LDF,14,0},{M_PUSH,12,0},{M_POP,12,0},{M_JP,15,0},{M_JP,16,0},{M_CALL,15,0},{M_CALL,16,0},{M_CALR,11,0},{M_DB,0,0},
	/* 2 */ {M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_LD,2,14},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},{M_PUSH,3,0},
	/* 3 */ {M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_LD,3,15},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},{M_PUSH,4,0},
	/* 4 */ {M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_LD,4,17},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},{M_POP,3,0},
	/* 5 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},{M_POP,4,0},
	/* 6 */ {M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},{M_JR,6,10},
	/* 7 */ {M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},{M_JRL,6,11},
	/* 8 */ {GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,1,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},{GROUP,2,0},
	/* 9 */ {GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,3,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},{GROUP,4,0},
	/* A */ {GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},{GROUP,5,0},
	/* B */ {GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,6,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},{GROUP,7,0},
	/* C */ {GROUP,8,0},{GROUP,8,0},{GROUP,8,0},{GROUP,8,0},{GROUP,8,0},{GROUP,8,0},{M_DB,0,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},{GROUP,9,0},
	/* D */ {GROUP,10,0},{GROUP,10,0},{GROUP,10,0},{GROUP,10,0},{GROUP,10,0},{GROUP,10,0},{M_DB,0,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},{GROUP,11,0},
	/* E */ {GROUP,12,0},{GROUP,12,0},{GROUP,12,0},{GROUP,12,0},{GROUP,12,0},{GROUP,12,0},{M_DB,0,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},{GROUP,13,0},
	/* F */ {GROUP,14,0},{GROUP,14,0},{GROUP,14,0},{GROUP,14,0},{GROUP,14,0},{GROUP,14,0},{M_DB,0,0},{M_LDX,0,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},{M_SWI,13,0},
};

// After 0x80-0x87 (byte operand in memory at the register)
static const tlcs900_op g80[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSH,18,0},{M_DB,0,0},{M_RLD,1,18},{M_RRD,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_LDI,0,0},{M_LDIR,0,0},{M_LDD,0,0},{M_LDDR,0,0},{M_CPI,0,0},{M_CPIR,0,0},{M_CPD,0,0},{M_CPDR,0,0},{M_DB,0,0},{M_LD,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_ADD,18,14},{M_ADC,18,14},{M_SUB,18,14},{M_SBC,18,14},{M_AND,18,14},{M_XOR,18,14},{M_OR,18,14},{M_CP,18,14},
	/* 4 */ {M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},
	/* 5 */ {M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},
	/* 6 */ {M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLC,18,0},{M_RRC,18,0},{M_RL,18,0},{M_RR,18,0},{M_SLA,18,0},{M_SRA,18,0},{M_SLL,18,0},{M_SRL,18,0},
	/* 8 */ {M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},
	/* 9 */ {M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},
	/* A */ {M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},
	/* B */ {M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},
	/* C */ {M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},
	/* D */ {M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},
	/* E */ {M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},
	/* F */ {M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},
};

// After 0x88-0x8F (byte operand in memory at register + 8-bit displacement)
static const tlcs900_op g88[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSH,18,0},{M_DB,0,0},{M_RLD,1,18},{M_RRD,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_ADD,18,14},{M_ADC,18,14},{M_SUB,18,14},{M_SBC,18,14},{M_AND,18,14},{M_XOR,18,14},{M_OR,18,14},{M_CP,18,14},
	/* 4 */ {M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},
	/* 5 */ {M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},
	/* 6 */ {M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLC,18,0},{M_RRC,18,0},{M_RL,18,0},{M_RR,18,0},{M_SLA,18,0},{M_SRA,18,0},{M_SLL,18,0},{M_SRL,18,0},
	/* 8 */ {M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},
	/* 9 */ {M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},
	/* A */ {M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},
	/* B */ {M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},
	/* C */ {M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},
	/* D */ {M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},
	/* E */ {M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},
	/* F */ {M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},
};

// After 0x90-0x97 (word operand at the register)
static const tlcs900_op g90[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSHW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_LDIW,0,0},{M_LDIRW,0,0},{M_LDDW,0,0},{M_LDDRW,0,0},{M_CPIW,0,0},{M_CPIRW,0,0},{M_CPDW,0,0},{M_CPDRW,0,0},{M_DB,0,0},{M_LDW,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_ADD,18,15},{M_ADC,18,15},{M_SUB,18,15},{M_SBC,18,15},{M_AND,18,15},{M_XOR,18,15},{M_OR,18,15},{M_CP,18,15},
	/* 4 */ {M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},
	/* 5 */ {M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},
	/* 6 */ {M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLCW,18,0},{M_RRCW,18,0},{M_RLW,18,0},{M_RRW,18,0},{M_SLAW,18,0},{M_SRAW,18,0},{M_SLLW,18,0},{M_SRLW,18,0},
	/* 8 */ {M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},
	/* 9 */ {M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},
	/* A */ {M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},
	/* B */ {M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},
	/* C */ {M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},
	/* D */ {M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},
	/* E */ {M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},
	/* F */ {M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},
};

// After 0x98-0x9F (word operand at register + displacement)
static const tlcs900_op g98[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSHW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LDW,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_ADD,18,15},{M_ADC,18,15},{M_SUB,18,15},{M_SBC,18,15},{M_AND,18,15},{M_XOR,18,15},{M_OR,18,15},{M_CP,18,15},
	/* 4 */ {M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},
	/* 5 */ {M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},
	/* 6 */ {M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLCW,18,0},{M_RRCW,18,0},{M_RLW,18,0},{M_RRW,18,0},{M_SLAW,18,0},{M_SRAW,18,0},{M_SLLW,18,0},{M_SRLW,18,0},
	/* 8 */ {M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},
	/* 9 */ {M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},
	/* A */ {M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},
	/* B */ {M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},
	/* C */ {M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},
	/* D */ {M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},
	/* E */ {M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},
	/* F */ {M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},
};

// After 0xA0-0xA7 and 0xA8-0xAF (long operand at the register, with or without displacement)
static const tlcs900_op ga0[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},
	/* 9 */ {M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},
	/* A */ {M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},
	/* B */ {M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},
	/* C */ {M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},
	/* D */ {M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},
	/* E */ {M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},
	/* F */ {M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},
};

// After 0xB0-0xB7 (destination at the register)
static const tlcs900_op gb0[256] =
{
	/* 0 */ {M_LD,18,14},{M_DB,0,0},{M_LD,18,15},{M_DB,0,0},{M_POP,18,0},{M_DB,0,0},{M_POPW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,18,20},{M_DB,0,0},{M_LDW,18,20},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_ANDCF,1,18},{M_ORCF,1,18},{M_XORCF,1,18},{M_LDCF,1,18},{M_STCF,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},
	/* 9 */ {M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},
	/* A */ {M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},
	/* B */ {M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},
	/* C */ {M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},
	/* D */ {M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},
	/* E */ {M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},
	/* F */ {M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},{M_RET,6,0},
};

// After 0xB8-0xBF (destination at register + displacement)
static const tlcs900_op gb8[256] =
{
	/* 0 */ {M_LD,18,14},{M_DB,0,0},{M_LD,18,15},{M_DB,0,0},{M_POP,18,0},{M_DB,0,0},{M_POPW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,18,20},{M_DB,0,0},{M_LDW,18,20},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_ANDCF,1,18},{M_ORCF,1,18},{M_XORCF,1,18},{M_LDCF,1,18},{M_STCF,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},
	/* 9 */ {M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},
	/* A */ {M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},
	/* B */ {M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},
	/* C */ {M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},
	/* D */ {M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},
	/* E */ {M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},
	/* F */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
};

// After 0xC0-0xC5 (byte operand in memory, extended addressing)
static const tlcs900_op gc0[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSH,18,0},{M_DB,0,0},{M_RLD,1,18},{M_RRD,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_LD,2,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_EX,18,2},{M_ADD,18,14},{M_ADC,18,14},{M_SUB,18,14},{M_SBC,18,14},{M_AND,18,14},{M_XOR,18,14},{M_OR,18,14},{M_CP,18,14},
	/* 4 */ {M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MUL,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},{M_MULS,5,18},
	/* 5 */ {M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIV,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},{M_DIVS,5,18},
	/* 6 */ {M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_INC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},{M_DEC,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLC,18,0},{M_RRC,18,0},{M_RL,18,0},{M_RR,18,0},{M_SLA,18,0},{M_SRA,18,0},{M_SLL,18,0},{M_SRL,18,0},
	/* 8 */ {M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,2,18},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},{M_ADD,18,2},
	/* 9 */ {M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,2,18},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},{M_ADC,18,2},
	/* A */ {M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,2,18},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},{M_SUB,18,2},
	/* B */ {M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,2,18},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},{M_SBC,18,2},
	/* C */ {M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,2,18},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},{M_AND,18,2},
	/* D */ {M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,2,18},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},{M_XOR,18,2},
	/* E */ {M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,2,18},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},{M_OR,18,2},
	/* F */ {M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,2,18},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},{M_CP,18,2},
};

// After 0xC7-0xCF (byte register)
static const tlcs900_op gc7[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,21,14},{M_PUSH,21,0},{M_POP,21,0},{M_CPL,21,0},{M_NEG,21,0},{M_MUL,21,14},{M_MULS,21,14},{M_DIV,21,14},{M_DIVS,21,14},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DAA,21,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DJNZ,21,10},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_ANDCF,14,21},{M_ORCF,14,21},{M_XORCF,14,21},{M_LDCF,14,21},{M_STCF,14,21},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_ANDCF,1,21},{M_ORCF,1,21},{M_XORCF,1,21},{M_LDCF,1,21},{M_STCF,1,21},{M_DB,0,0},{M_LDC,7,21},{M_LDC,21,7},
	/* 3 */ {M_RES,14,21},{M_SET,14,21},{M_CHG,14,21},{M_BIT,14,21},{M_TSET,14,21},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MUL,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},{M_MULS,5,21},
	/* 5 */ {M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIV,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},{M_DIVS,5,21},
	/* 6 */ {M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},
	/* 7 */ {M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},
	/* 8 */ {M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_ADD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},{M_LD,2,21},
	/* 9 */ {M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_ADC,2,21},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},{M_LD,21,2},
	/* A */ {M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_SUB,2,21},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},
	/* B */ {M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_SBC,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},{M_EX,2,21},
	/* C */ {M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_AND,2,21},{M_ADD,21,14},{M_ADC,21,14},{M_SUB,21,14},{M_SBC,21,14},{M_AND,21,14},{M_XOR,21,14},{M_OR,21,14},{M_CP,21,14},
	/* D */ {M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_XOR,2,21},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},
	/* E */ {M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_OR,2,21},{M_RLC,14,21},{M_RRC,14,21},{M_RL,14,21},{M_RR,14,21},{M_SLA,14,21},{M_SRA,14,21},{M_SLL,14,21},{M_SRL,14,21},
	/* F */ {M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_CP,2,21},{M_RLC,1,21},{M_RRC,1,21},{M_RL,1,21},{M_RR,1,21},{M_SLA,1,21},{M_SRA,1,21},{M_SLL,1,21},{M_SRL,1,21},
};

// After 0xD0-0xD5 (word operand in memory, extended addressing)
static const tlcs900_op gd0[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_PUSHW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LDW,20,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_LD,3,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_EX,18,3},{M_ADD,18,15},{M_ADC,18,15},{M_SUB,18,15},{M_SBC,18,15},{M_AND,18,15},{M_XOR,18,15},{M_OR,18,15},{M_CP,18,15},
	/* 4 */ {M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MUL,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},{M_MULS,4,18},
	/* 5 */ {M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIV,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},{M_DIVS,4,18},
	/* 6 */ {M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_INCW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},{M_DECW,13,18},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_RLCW,18,0},{M_RRCW,18,0},{M_RLW,18,0},{M_RRW,18,0},{M_SLAW,18,0},{M_SRAW,18,0},{M_SLLW,18,0},{M_SRLW,18,0},
	/* 8 */ {M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,3,18},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},{M_ADD,18,3},
	/* 9 */ {M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,3,18},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},{M_ADC,18,3},
	/* A */ {M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,3,18},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},{M_SUB,18,3},
	/* B */ {M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,3,18},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},{M_SBC,18,3},
	/* C */ {M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,3,18},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},{M_AND,18,3},
	/* D */ {M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,3,18},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},{M_XOR,18,3},
	/* E */ {M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,3,18},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},{M_OR,18,3},
	/* F */ {M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,3,18},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},{M_CP,18,3},
};

// After 0xD7-0xDF (word register)
static const tlcs900_op gd7[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,21,15},{M_PUSH,21,0},{M_POP,21,0},{M_CPL,21,0},{M_NEG,21,0},{M_MUL,21,15},{M_MULS,21,15},{M_DIV,21,15},{M_DIVS,21,15},{M_DB,0,0},{M_DB,0,0},{M_BS1F,1,21},{M_BS1B,1,21},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_EXTZ,21,0},{M_EXTS,21,0},{M_PAA,21,0},{M_DB,0,0},{M_MIRR,21,0},{M_DB,0,0},{M_DB,0,0},{M_MULA,21,0},{M_DB,0,0},{M_DB,0,0},{M_DJNZ,21,10},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_ANDCF,14,21},{M_ORCF,14,21},{M_XORCF,14,21},{M_LDCF,14,21},{M_STCF,14,21},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_ANDCF,1,21},{M_ORCF,1,21},{M_XORCF,1,21},{M_LDCF,1,21},{M_STCF,1,21},{M_DB,0,0},{M_LDC,8,21},{M_LDC,21,8},
	/* 3 */ {M_RES,14,21},{M_SET,14,21},{M_CHG,14,21},{M_BIT,14,21},{M_TSET,14,21},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_MINC1,15,21},{M_MINC2,15,21},{M_MINC4,15,21},{M_DB,0,0},{M_MDEC1,15,21},{M_MDEC2,15,21},{M_MDEC4,15,21},{M_DB,0,0},
	/* 4 */ {M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MUL,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},{M_MULS,4,21},
	/* 5 */ {M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIV,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},{M_DIVS,4,21},
	/* 6 */ {M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},
	/* 7 */ {M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},{M_SCC,6,21},
	/* 8 */ {M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_ADD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},{M_LD,3,21},
	/* 9 */ {M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_ADC,3,21},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},{M_LD,21,3},
	/* A */ {M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_SUB,3,21},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},
	/* B */ {M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_SBC,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},{M_EX,3,21},
	/* C */ {M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_AND,3,21},{M_ADD,21,15},{M_ADC,21,15},{M_SUB,21,15},{M_SBC,21,15},{M_AND,21,15},{M_XOR,21,15},{M_OR,21,15},{M_CP,21,15},
	/* D */ {M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_XOR,3,21},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},
	/* E */ {M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_OR,3,21},{M_RLC,14,21},{M_RRC,14,21},{M_RL,14,21},{M_RR,14,21},{M_SLA,14,21},{M_SRA,14,21},{M_SLL,14,21},{M_SRL,14,21},
	/* F */ {M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_CP,3,21},{M_RLC,1,21},{M_RRC,1,21},{M_RL,1,21},{M_RR,1,21},{M_SLA,1,21},{M_SRA,1,21},{M_SLL,1,21},{M_SRL,1,21},
};

// After 0xE0-0xE5 (long operand in memory, extended addressing)
static const tlcs900_op ge0[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_LD,4,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,4,18},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},{M_ADD,18,4},
	/* 9 */ {M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,4,18},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},{M_ADC,18,4},
	/* A */ {M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,4,18},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},{M_SUB,18,4},
	/* B */ {M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,4,18},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},{M_SBC,18,4},
	/* C */ {M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,4,18},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},{M_AND,18,4},
	/* D */ {M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,4,18},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},{M_XOR,18,4},
	/* E */ {M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,4,18},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},{M_OR,18,4},
	/* F */ {M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,4,18},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},{M_CP,18,4},
};

// After 0xE7-0xEF (long register)
static const tlcs900_op ge7[256] =
{
	/* 0 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,21,17},{M_PUSH,21,0},{M_POP,21,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LINK,21,15},{M_UNLK,21,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_EXTZ,21,0},{M_EXTS,21,0},{M_PAA,21,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LDC,9,21},{M_LDC,21,9},
	/* 3 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_INC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},{M_DEC,13,21},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_ADD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},{M_LD,4,21},
	/* 9 */ {M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_ADC,4,21},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},{M_LD,21,4},
	/* A */ {M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_SUB,4,21},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},{M_LD,21,13},
	/* B */ {M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_SBC,4,21},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* C */ {M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_AND,4,21},{M_ADD,21,17},{M_ADC,21,17},{M_SUB,21,17},{M_SBC,21,17},{M_AND,21,17},{M_XOR,21,17},{M_OR,21,17},{M_CP,21,17},
	/* D */ {M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_XOR,4,21},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},{M_CP,21,13},
	/* E */ {M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_OR,4,21},{M_RLC,14,21},{M_RRC,14,21},{M_RL,14,21},{M_RR,14,21},{M_SLA,14,21},{M_SRA,14,21},{M_SLL,14,21},{M_SRL,14,21},
	/* F */ {M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_CP,4,21},{M_RLC,1,21},{M_RRC,1,21},{M_RL,1,21},{M_RR,1,21},{M_SLA,1,21},{M_SRA,1,21},{M_SLL,1,21},{M_SRL,1,21},
};

// After 0xF0-0xF5 (destination in memory, extended addressing)
static const tlcs900_op gf0[256] =
{
	/* 0 */ {M_LD,18,14},{M_DB,0,0},{M_LD,18,15},{M_DB,0,0},{M_POP,18,0},{M_DB,0,0},{M_POPW,18,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 1 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_LD,18,20},{M_DB,0,0},{M_LDW,18,20},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 2 */ {M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_LDA,3,18},{M_ANDCF,1,18},{M_ORCF,1,18},{M_XORCF,1,18},{M_LDCF,1,18},{M_STCF,1,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 3 */ {M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_LDA,4,18},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 4 */ {M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_LD,18,2},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 5 */ {M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_LD,18,3},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 6 */ {M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_LD,18,4},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 7 */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
	/* 8 */ {M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ANDCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},{M_ORCF,13,18},
	/* 9 */ {M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_XORCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},{M_LDCF,13,18},
	/* A */ {M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_STCF,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},{M_TSET,13,18},
	/* B */ {M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_RES,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},{M_SET,13,18},
	/* C */ {M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_CHG,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},{M_BIT,13,18},
	/* D */ {M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},{M_JP,6,18},
	/* E */ {M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},{M_CALL,6,18},
	/* F */ {M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},{M_DB,0,0},
};
// The group tables by the number a main-table group entry holds.
static const tlcs900_op *const groups[15] =
	{ nullptr, g80, g88, g90, g98, ga0, gb0, gb8, gc0, gc7, gd0, gd7, ge0, ge7, gf0 };

// Byte registers by a three-bit field. Within each pair the high half comes first, W before A and
// B before C, so 0xC9, with field 1, means A. This order differs from that of the extended
// register byte in name8, where 0xE0 is A and 0xE1 is W, so the two lists can't replace each
// other.
static const char *const reg8[8] = { "W", "A", "B", "C", "D", "E", "H", "L" };
// Word registers by the same three-bit field. Used for the group bytes 0xD8-0xDF and for O_R16, so
// 0xD9 and the main opcode 0x31 both name BC.
static const char *const reg16[8] = { "WA", "BC", "DE", "HL", "IX", "IY", "IZ", "SP" };
// Long registers by the three-bit field. They also serve as base registers for the memory groups
// 0x80-0xBF. Entries 4 to 7 are shared with name32, which picks them for register bytes from 0xF0
// up, so XIX has to stay at index 4.
static const char *const reg32[8] = { "XWA", "XBC", "XDE", "XHL", "XIX", "XIY", "XIZ", "XSP" };
static const char *const pairs[8] = { "??", "WA", "??", "BC", "??", "DE", "??", "HL" };
// Conditions by the low four bits of the opcode byte. Entries 8 to 15 are the opposites of 0 to 7:
// 6 is Z and 14 is NZ, 0 is F and 8 is T. A slash joins two spellings of one condition, since the
// opcode can't tell which was meant.
static const char *const conditions[16] =
	{ "F", "LT", "LE", "ULE", "PE/OV", "M/MI", "Z", "C", "T", "GE", "GT", "UGT", "PO/NOV", "P/PL", "NZ", "NC" };

// The bank of a register byte: its digit below 0x40, "-1" for the previous
// bank (0xD0-0xDF), nothing for the current one (0xE0-0xEF).
static const char *bank(uint8_t n)
{
	// The upper four bits of the register byte are the bank number for values below 0x40, which
	// keeps this index within 0 to 3.
	static const char *const digits[4] = { "0", "1", "2", "3" };
	// Tested in ascending order, so 0x24 gives "2", 0xD4 gives "-1" and 0xE4 gives an empty
	// string. The middle case would also accept 0x40-0xCF, but the three name functions print
	// those bytes in raw form before they get here.
	return n < 0x40 ? digits[n >> 4] : n < 0xe0 ? "-1" : "";
}

// The extended register names of a register byte, 32-, 16- and 8-bit.
static void name32(char *out, uint8_t n)
{
	// The four banked long registers, chosen by bits 2 and 3 of the register byte. XIX to XSP are
	// not banked and come from reg32 instead.
	static const char *const names[4] = { "XWA", "XBC", "XDE", "XHL" };
	// Bytes that name no known register come out raw, 0x40 as "r40L". Low bits of 3 are refused
	// but 1 and 2 are ignored, and group_operand depends on this: it passes a mode byte such as
	// 0xE5, whose low bits select the addressing form, and still gets XBC. In the accepted ranges
	// 0x14 gives XBC1, 0xD8 gives XDE-1 and 0xF4 gives XIY.
	if ((n & 3) == 3 || (n >= 0x40 && n <= 0xcf))
		snprintf(out, 8, "r%02XL", n);
	else if (n >= 0xf0)
		snprintf(out, 8, "%s", reg32[4 + ((n >> 2) & 3)]);
	else
		snprintf(out, 8, "%s%s", names[(n >> 2) & 3], bank(n));
}

// Names a 16-bit register from its byte. Unlike name32 it steps through both halves of each long
// register, so the Q names stand for the upper halves: 0xE0 is WA and 0xE2 is QWA. The output
// buffer must hold 8 characters, which the longest result, such as "RWA-1", fits.
static void name16(char *out, uint8_t n)
{
	// Used when a bank suffix follows. The R at the front sets a register of a numbered or
	// previous bank apart from the current one: 0x00 prints as RWA0 and 0xE0 as WA. The Q names
	// carry no R, and 0x12 prints as QWA1.
	static const char *const banked[8] = { "RWA", "QWA", "RBC", "QBC", "RDE", "QDE", "RHL", "QHL" };
	static const char *const current[8] = { "WA", "QWA", "BC", "QBC", "DE", "QDE", "HL", "QHL" };
	// Bytes 0xF0-0xFF, which have no bank. 0xF0 is IX, 0xF2 is QIX and 0xFC is SP.
	static const char *const index[8] = { "IX", "QIX", "IY", "QIY", "IZ", "QIZ", "SP", "QSP" };
	// Two consecutive byte addresses form one word register, so the low four bits are halved: 0xD4
	// gives index 2, which is RBC in the previous bank.
	int i = (n & 15) >> 1;
	// An odd byte would point into the middle of a word, so it prints raw, 0xE1 as "rE1W". This
	// test has to come first, because the range tests after it would accept the odd value and show
	// the name of the even one below it.
	if ((n & 1) != 0 || (n >= 0x40 && n <= 0xcf))
		snprintf(out, 8, "r%02XW", n);
	else if (n >= 0xf0)
		snprintf(out, 8, "%s", index[i]);
	else if (n >= 0xe0)
		snprintf(out, 8, "%s", current[i]);
	else
		snprintf(out, 8, "%s%s", banked[i], bank(n));
}

// Names an 8-bit register from its byte. Each low digit is a register of its own, so there is no
// alignment test as in the two wider forms. The steps otherwise match name16: raw form for
// 0x40-0xCF, then the index registers, the current bank and the banks with a suffix.
static void name8(char *out, uint8_t n)
{
	// Within each pair the low half comes first: 0x10 is RA1 and 0x11 is RW1. The Q names that
	// follow are the two bytes of the upper half of the same long register.
	static const char *const banked[16] =
		{ "RA", "RW", "QA", "QW", "RC", "RB", "QC", "QB", "RE", "RD", "QE", "QD", "RL", "RH", "QL", "QH" };
	static const char *const current[16] =
		{ "A", "W", "QA", "QW", "C", "B", "QC", "QB", "E", "D", "QE", "QD", "L", "H", "QL", "QH" };
	// The single bytes of the index registers and the stack pointer, ending in L or H for the low
	// or high byte. 0xF0 is IXL, 0xF1 is IXH and 0xF2 is QIXL.
	static const char *const index[16] = { "IXL", "IXH", "QIXL", "QIXH", "IYL", "IYH", "QIYL", "QIYH",
	                                       "IZL", "IZH", "QIZL", "QIZH", "SPL", "SPH", "QSPL", "QSPH" };
	if (n >= 0x40 && n <= 0xcf)
		snprintf(out, 8, "r%02XB", n);
	else if (n >= 0xf0)
		snprintf(out, 8, "%s", index[n & 15]);
	else if (n >= 0xe0)
		snprintf(out, 8, "%s", current[n & 15]);
	else
		snprintf(out, 8, "%s%s", banked[n & 15], bank(n));
}

namespace {

// A cursor over the instruction's bytes, passed by reference through group_operand and operand so
// that each continues where the last one stopped. Nothing is ever put back, hence the order of the
// take calls must match the order of the bytes in memory.
struct tlcs900_bytes
{
	// Points at the first opcode byte. It is borrowed from the caller and never moves; length is
	// the index that advances.
	const uint8_t *bytes;
	// Bytes consumed so far. It has two uses: the relative jumps add it to the instruction's
	// address, and the disassembler returns it as the instruction's length. A byte read without
	// going through take would make both wrong.
	uint32_t       length;

	// Reads count bytes as one little-endian number and moves past them. There is no bound on the
	// buffer, so the caller must supply as many bytes as the longest instruction needs; 0xE7, a
	// register byte, 0x03 and a 32-bit immediate come to seven. count may be 1 to 4.
	uint32_t take(int count)
	{
		uint32_t value = 0;
		// The first byte lands in the lowest bits, so 34 12 gives 0x1234. The cast to uint32_t
		// before the shift matters for the fourth byte: a value of 0x80 or more moved up by 24
		// would not fit in a signed int.
		for (int i = 0; i < count; i++)
			value |= uint32_t(bytes[length++]) << (8 * i);
		return value;
	}
};

}

// The group operand of first byte op into text; returns the group's table.
static const tlcs900_op *group_operand(char *text, size_t size, uint8_t op, uint32_t pc, tlcs900_bytes &in)
{
	// Eight characters each, the limit that name8, name16 and name32 pass to snprintf. A buffer
	// handed to these functions must not be smaller, because they are not told its size.
	char a[8], b[8];
	// The low three bits serve as a register number for most group bytes and as the addressing
	// form for 0xC0-0xC5 and the matching rows of D, E and F.
	int r = op & 7;
	// Starts as an empty string because a few mode bytes further down, such as 0x0B, match no
	// branch. The operand then prints as empty parentheses instead of showing whatever the buffer
	// held.
	text[0] = 0;
	if (op < 0xc0)
	{
		// Bit 3 tells the plain register from the one with a displacement: 0x82 gives XDE, and
		// 0x8A 0x05 gives XDE+0x05. The operand size does not show in this text. 0x80 and 0x90
		// both give XWA, and it is the chosen table that makes the operand a byte or a word.
		if ((op & 8) == 0)
			snprintf(text, size, "%s", reg32[r]);
		else
			snprintf(text, size, "%s+0x%02x", reg32[r], in.take(1));
	}
	else if ((op & 0x0f) == 7)
	{
		// Here the register is named by a whole byte instead of three bits, which reaches the
		// other banks and the upper halves. The group byte picks the width: 0xC7 is 8-bit, 0xD7
		// 16-bit and 0xE7 32-bit. 0xF7 can't arrive here, since the main table makes it M_LDX and
		// not a group.
		uint8_t n = uint8_t(in.take(1));
		(op < 0xd0 ? name8 : op < 0xe0 ? name16 : name32)(text, n);
	}
	else if ((op & 8) != 0)
		snprintf(text, size, "%s", (op < 0xd0 ? reg8 : op < 0xe0 ? reg16 : reg32)[r]);
	else
		switch (r)
		{
			// Absolute addresses of one, two or three bytes. The number of digits follows the
			// encoding and not the value, so the reader can tell a short form from a long one:
			// 0xC0 0x20 gives 0x20, while 0xC1 0x20 0x00 gives 0x0020.
			case 0: snprintf(text, size, "0x%02x", in.take(1)); break;
			case 1: snprintf(text, size, "0x%04x", in.take(2)); break;
			case 2: snprintf(text, size, "0x%06x", in.take(3)); break;
			case 3:
			{
				// A further byte selects the form. Its low two bits choose between a register
				// alone, a register with a 16-bit displacement, an unassigned form and a set of
				// special forms. In the first two the upper bits name the register as well, so one
				// byte does both jobs.
				uint8_t g = uint8_t(in.take(1));
				if ((g & 3) == 0)
					name32(text, g);
				else if ((g & 3) == 1)
				{
					// The mode bits are still set in g, and name32 ignores them: 0xE5 is read as
					// XBC. With the bytes 34 12 after it the text becomes XBC+0x1234.
					name32(a, g);
					snprintf(text, size, "%s+0x%04x", a, in.take(2));
				}
				else if ((g & 3) == 2)
					snprintf(text, size, "unknown");
				else if (g == 0x03 || g == 0x07)
				{
					// Two more bytes follow, the base register first and the index second, and
					// they are taken in separate statements to keep that order. Mode 0x03 reads
					// the index as an 8-bit register and 0x07 as a 16-bit one: after 0x03, E4 E0
					// gives XBC+A, and after 0x07 the same bytes give XBC+WA.
					name32(a, uint8_t(in.take(1)));
					(g == 0x03 ? name8 : name16)(b, uint8_t(in.take(1)));
					snprintf(text, size, "%s+%s", a, b);
				}
				else if (g == 0x13)
					snprintf(text, size, "0x%06x", (pc + 4 + int16_t(in.take(2))) & 0xffffff);
				// The other bytes ending in binary 11 fall through to here with the text still
				// empty and nothing more consumed. For 0x13 the address is relative to the end of
				// the displacement, and the 4 counts the group byte, the mode byte and its two
				// bytes: at 0x1000 a displacement of 0x10 gives 0x001014. The opcode byte that
				// comes next isn't counted.
				break;
			}
			// The sign in front means the register is decremented before use. The parentheses are
			// added later by operand, so 0xC4 0xE0 ends up as (-XWA). The low two bits of the
			// register byte leave the name unchanged when they are 1 or 2.
			case 4: name32(a, uint8_t(in.take(1))); snprintf(text, size, "-%s", a); break;
			// The sign at the end marks an increment after use: 0xC5 0xE0 ends up as (XWA+).
			case 5: name32(a, uint8_t(in.take(1))); snprintf(text, size, "%s+", a); break;
		}
	// By now the addressing bytes have been consumed, so the caller's next byte is the index into
	// the table returned. The function must be called with a byte whose main entry is GROUP. For
	// any other entry first would be an operand type, which is not an index into groups, and a 0
	// there would return the null entry.
	return groups[primary[op].first];
}

// One operand; lead is " " for the first and "," for the second.
static void operand(dasm_line &out, const char *lead, uint8_t type, uint8_t b, uint8_t mnemonic, const char *group,
                    uint32_t pc, tlcs900_bytes &in)
{
	// The lead also tells which slot is being printed. O_F needs this, since the same type has to
	// give different text in each position.
	bool first = lead[0] == ' ';
	switch (type)
	{
		// The accumulator is implied by the opcode, so no bits are decoded. It appears as a shift
		// count, as a bit number and in rld and rrd.
		case O_A: out.put("%sA", lead); break;
		// b is the last opcode byte read: the main byte, or the second byte after a group prefix.
		// So 0x21 0x05 prints "ld A,0x05", with A from the low three bits of 0x21.
		case O_R8: out.put("%s%s", lead, reg8[b & 7]); break;
		case O_R16: out.put("%s%s", lead, reg16[b & 7]); break;
		case O_R32: out.put("%s%s", lead, reg32[b & 7]); break;
		// For byte multiplies and divides, whose result register is a word although the source is
		// a byte.
		case O_CR: out.put("%s%s", lead, pairs[b & 7]); break;
		// The condition fills the low four bits: 0x6E is "jr NZ" and 0x68 is "jr T". T is printed
		// like the others, so an unconditional relative jump still shows a condition.
		case O_CC: out.put("%s%s", lead, conditions[b & 15]); break;
		case O_DMAM:
		{
			// The register number is a separate byte after the opcode. It is consumed before the
			// test, so the length stays right when the byte names no register and "unknown" is
			// printed.
			uint8_t n = uint8_t(in.take(1));
			// The mask leaves out bits 2 and 3, which hold the channel. The accepted bytes are
			// 0x22, 0x26, 0x2A and 0x2E, for DMAM0 to DMAM3; 0xC9 0x2E 0x22 prints "ldc DMAM0,A".
			if ((n & 0xf3) == 0x22)
				out.put("%sDMAM%d", lead, (n >> 2) & 3);
			else
				out.put("%sunknown", lead);
			break;
		}
		case O_DMAC:
		{
			uint8_t n = uint8_t(in.take(1));
			// Accepts 0x20, 0x24, 0x28 and 0x2C for channels 0 to 3. This type is used by the word
			// register table and O_DMAM by the byte one, so DMAM0's number 0x22 is reported as
			// unknown here.
			if ((n & 0xf3) == 0x20)
				out.put("%sDMAC%d", lead, (n >> 2) & 3);
			else
				out.put("%sunknown", lead);
			break;
		}
		case O_DMASD:
		{
			uint8_t n = uint8_t(in.take(1));
			// The mask also leaves bit 4 free, which separates source from destination: 0x00 to
			// 0x0C in steps of 4 give DMAS0 to DMAS3, and 0x10 to 0x1C give DMAD0 to DMAD3. It is
			// the type used with the long registers.
			if ((n & 0xe3) == 0x00)
				out.put("%sDMA%c%d", lead, (n & 0x10) != 0 ? 'D' : 'S', (n >> 2) & 3);
			else
				out.put("%sunknown", lead);
			break;
		}
		case O_REL8:
		{
			// Taken in its own statement so that in.length already includes the displacement when
			// the target is computed. Inside one expression the order of the two would not be
			// defined.
			int8_t d = int8_t(in.take(1));
			// The displacement counts from the next instruction. This works because it is the last
			// byte in each entry that uses it, so in.length is then the full length. At 0x1000, 68
			// FE has length 2 and displacement -2, giving 0x001000. The mask keeps the result in
			// the 24-bit address space when it wraps.
			out.put("%s0x%06x", lead, (pc + in.length + d) & 0xffffff);
			break;
		}
		case O_REL16:
		{
			// Signed as well: 1E 10 00 at 0x1000 is three bytes long, so the target of calr is
			// 0x001013. The tables use it for calr and jrl.
			int16_t d = int16_t(in.take(2));
			out.put("%s0x%06x", lead, (pc + in.length + d) & 0xffffff);
			break;
		}
		// In the second slot it names the alternate flag register, so the entry {M_EX,12,12}
		// prints "ex F,F'" from one type, while push and pop show a plain F.
		case O_F: out.put(first ? " F" : ",F'"); break;
		// The number sits in the opcode byte itself, and nothing more is read. 0xD9 0x63 prints
		// "inc 3,BC" and 0xF9 prints "swi 1". The value printed is the raw field, from 0 to 7.
		case O_I3: out.put("%s%d", lead, b & 7); break;
		// The immediates are zero-padded to their encoded width, so 5 prints as 0x05 or 0x0005
		// depending on how many bytes held it.
		case O_I8: out.put("%s0x%02x", lead, in.take(1)); break;
		case O_I16: out.put("%s0x%04x", lead, in.take(2)); break;
		case O_I24: out.put("%s0x%06x", lead, in.take(3)); break;
		case O_I32: out.put("%s0x%08x", first ? "" : ",", in.take(4)); break;
		case O_M:
			// These three work with the address itself and not with what is stored there, so the
			// parentheses that mark a memory access are left out. 0xB0 0xD8 prints "jp T,XWA",
			// while a load through the same register shows (XWA). A new mnemonic that only
			// computes an address would have to be added to this test.
			if (mnemonic == M_CALL || mnemonic == M_JP || mnemonic == M_LDA)
				out.put("%s%s", lead, group);
			else
				out.put("%s(%s)", lead, group);
			break;
		// A direct address that belongs to the main opcode or follows the group's opcode byte, not
		// one that group_operand has read. 08 20 05 prints "ld (0x20),0x05".
		case O_D8: out.put("%s(0x%02x)", lead, in.take(1)); break;
		// Lets one instruction hold two memory operands. F1 34 12 14 78 56 prints "ld
		// (0x1234),(0x5678)": the first address comes from the group prefix and the second is
		// taken here.
		case O_D16: out.put("%s(0x%04x)", lead, in.take(2)); break;
		// The same text that O_M uses, but the register tables reach it with a register name in
		// place of an address, so it goes out without parentheses.
		case O_R: out.put("%s%s", lead, group); break;
		case O_SR: out.put("%sSR", lead); break;
	}
}

// Decodes in four steps: the first byte selects a main entry, a group entry is exchanged for one
// in its own table, the mnemonic and operands are printed, and the byte count is returned with the
// flags. For 8A 05 21 the byte 0x8A selects g88, 0x05 completes the text XDE+0x05, and 0x21 then
// finds {M_LD,2,18}. The result is "ld A,(XDE+0x05)" with a length of 3.
DASM_ENTRY(tlcs900_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	tlcs900_bytes in = { oprom, 0 };
	// Stays empty for instructions found directly in the main table. 32 characters are ample for
	// the longest text, two register names joined by a plus sign.
	char group[32] = "";
	uint8_t b = uint8_t(in.take(1));
	const tlcs900_op *op = &primary[b];
	if (op->mnemonic == GROUP)
	{
		// Has to run before the next take, because the addressing bytes lie between the group byte
		// and the opcode byte that selects the operation.
		const tlcs900_op *table = group_operand(group, sizeof(group), b, pc, in);
		// b is overwritten on purpose. From here on the register, condition and number fields come
		// from the second opcode byte, while those of the group byte are already part of the group
		// text.
		b = uint8_t(in.take(1));
		op = &table[b];
	}

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Safe as an index only after the group step, since op can no longer be a GROUP entry at this
	// point.
	out.put("%s", mnemonics[op->mnemonic]);
	if (op->mnemonic == M_LDX)   // 00 n 00 # 00
	{
		// Read as one little-endian number, the four bytes put n in bits 8-15 and the immediate in
		// bits 24-31. F7 00 20 00 05 00 therefore prints "ldx (0x20),0x05".
		const uint32_t operands = in.take(4);
		// The last constant byte is read and dropped so that the length comes to 6. Without this
		// the next instruction would be decoded one byte too early.
		in.take(1);
		out.put(" (0x%02x),0x%02x", (operands >> 8) & 0xff, operands >> 24);
	}
	// The ldx entry has no operand types, so neither of these two calls adds anything after the
	// text printed above.
	if (op->first != O_NONE)
		operand(out, " ", op->first, b, op->mnemonic, group, pc, in);
	// Must follow the first operand, because both may take bytes from the same cursor. In 08 20 05
	// the address 0x20 has to be consumed before the immediate 0x05.
	if (op->second != O_NONE)
		operand(out, ",", op->second, b, op->mnemonic, group, pc, in);

	uint32_t flags = 0;
	// Conditional calls and returns are flagged like the plain ones, because the test looks at the
	// mnemonic and not at the condition. swi gets neither flag.
	if (op->mnemonic == M_CALL || op->mnemonic == M_CALR)
		flags = DASM_FLAG_STEP_OVER;
	else if (op->mnemonic == M_RET || op->mnemonic == M_RETD || op->mnemonic == M_RETI)
		flags = DASM_FLAG_STEP_OUT;
	// Read at the very end, when the operands have taken their bytes. The length is combined with
	// the flags by OR, which works because it is a small number, at most 7 for the entries in
	// these tables. An undefined opcode is reported as supported too, with the bytes read so far
	// as its length.
	return in.length | DASM_FLAG_SUPPORTED | flags;
}
