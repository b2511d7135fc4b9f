// minxd.cpp - Minx disassembler: a table of mnemonic and two operand kinds
// for single-byte opcodes and one behind each prefix byte, 0xCE and 0xCF.
#include "emu/cpu/minx/minxd.h"

// Turns the bytes of one instruction into a line of text and reports how many bytes it took. The
// first byte picks one of three 256-entry tables, and the entry found there gives a mnemonic index
// and up to two operand kinds. Each operand is then printed by a shared helper that also moves a
// read position past the bytes it used. That position is what ties the steps together: it starts
// just behind the opcode, the first operand must be handled before the second, and its final value
// is the instruction length. Nothing is kept between calls.
struct minx_op
{
	// Index into mnemonics[], written in the tables as an X_ constant.
	uint8_t mnemonic;
	// Operand kind: 0 for none, 1-17 for a register name, 18-35 for the forms in operand()'s
	// switch. It is printed first and is the destination in two-operand moves, so {X_MOV,1,2}
	// reads "mov A,B".
	uint8_t first;
	// Same numbering as first. If both kinds take bytes from the instruction, this one's bytes
	// come behind those of first.
	uint8_t second;
};

// Position is meaning here: entry n is the text for the enumerator with value n in minx_mnemonic.
// A name added, removed or moved must change in both lists at the same place, or later opcodes
// print under the wrong name.
static const char *const mnemonics[] =
{
	"add", "addc", "and", "bcdd", "bcde", "bcdx", "call", "callc", "callg", "callge",
	"calll", "callle", "calln", "callnc", "callno", "callnz", "callo", "callp", "callnx0", "callnx1",
	"callnx2", "callnx3", "callx0", "callx1", "callx2", "callx3", "callz", "cmp", "cmpn", "dec",
	"div", "ext", "halt", "inc", "int", "jc", "jdbnz", "jg", "jge", "jint",
	"jl", "jle", "jmp", "jn", "jnx0", "jnx1", "jnx2", "jnx3", "jnc", "jno",
	"jnz", "jo", "jp", "jx0", "jx1", "jx2", "jx3", "jz", "mov", "mul",
	"neg", "nop", "not", "or", "pop", "popa", "popax", "popx", "push", "pusha",
	"pushax", "pushx", "ret", "reti", "retskip", "rol", "rolc", "ror", "rorc", "sal",
	"sar", "shl", "shr", "sub", "subc", "test", "xchg", "xor", "db",
};
// Counts the strings only. Two names swapped in one list but not in the other would still compile.
static_assert(sizeof(mnemonics) / sizeof(mnemonics[0]) == 89, "mnemonics");

// The values run from 0 without gaps, X_ADD = 0 to X_DB = 88, to match the 89 strings. The order
// also matters to minx_disassemble, which tests for calls with the range X_CALL to X_CALLZ (6-26),
// so a mnemonic that is not a call must not be put inside it.
enum minx_mnemonic : uint8_t
{
	X_ADD, X_ADDC, X_AND, X_BCDD, X_BCDE, X_BCDX, X_CALL, X_CALLC, X_CALLG, X_CALLGE,
	X_CALLL, X_CALLLE, X_CALLN, X_CALLNC, X_CALLNO, X_CALLNZ, X_CALLO, X_CALLP, X_CALLNX0, X_CALLNX1,
	X_CALLNX2, X_CALLNX3, X_CALLX0, X_CALLX1, X_CALLX2, X_CALLX3, X_CALLZ, X_CMP, X_CMPN, X_DEC,
	X_DIV, X_EXT, X_HALT, X_INC, X_INT, X_JC, X_JDBNZ, X_JG, X_JGE, X_JINT,
	X_JL, X_JLE, X_JMP, X_JN, X_JNX0, X_JNX1, X_JNX2, X_JNX3, X_JNC, X_JNO,
	X_JNZ, X_JO, X_JP, X_JX0, X_JX1, X_JX2, X_JX3, X_JZ, X_MOV, X_MUL,
	X_NEG, X_NOP, X_NOT, X_OR, X_POP, X_POPA, X_POPAX, X_POPX, X_PUSH, X_PUSHA,
	X_PUSHAX, X_PUSHX, X_RET, X_RETI, X_RETSKIP, X_ROL, X_ROLC, X_ROR, X_RORC, X_SAL,
	X_SAR, X_SHL, X_SHR, X_SUB, X_SUBC, X_TEST, X_XCHG, X_XOR, X_DB,
};

// Indexed by the first byte: the row is the high nibble, the column the low one. For example 5A is
// row 5x, column A, {X_MOV,4,3}, printed as "mov H,L". The entries at CE and CF only fill their
// places, since those bytes are sent to the other tables before this one is read.
static const minx_op primary[256] =
{
	/* 0x */ {X_ADD,1,1},{X_ADD,1,2},{X_ADD,1,18},{X_ADD,1,23},{X_ADD,1,24},{X_ADD,1,25},{X_ADD,1,26},{X_ADD,1,27},{X_ADDC,1,1},{X_ADDC,1,2},{X_ADDC,1,18},{X_ADDC,1,23},{X_ADDC,1,24},{X_ADDC,1,25},{X_ADDC,1,26},{X_ADDC,1,27},
	/* 1x */ {X_SUB,1,1},{X_SUB,1,2},{X_SUB,1,18},{X_SUB,1,23},{X_SUB,1,24},{X_SUB,1,25},{X_SUB,1,26},{X_SUB,1,27},{X_SUBC,1,1},{X_SUBC,1,2},{X_SUBC,1,18},{X_SUBC,1,23},{X_SUBC,1,24},{X_SUBC,1,25},{X_SUBC,1,26},{X_SUBC,1,27},
	/* 2x */ {X_AND,1,1},{X_AND,1,2},{X_AND,1,18},{X_AND,1,23},{X_AND,1,24},{X_AND,1,25},{X_AND,1,26},{X_AND,1,27},{X_OR,1,1},{X_OR,1,2},{X_OR,1,18},{X_OR,1,23},{X_OR,1,24},{X_OR,1,25},{X_OR,1,26},{X_OR,1,27},
	/* 3x */ {X_CMP,1,1},{X_CMP,1,2},{X_CMP,1,18},{X_CMP,1,23},{X_CMP,1,24},{X_CMP,1,25},{X_CMP,1,26},{X_CMP,1,27},{X_XOR,1,1},{X_XOR,1,2},{X_XOR,1,18},{X_XOR,1,23},{X_XOR,1,24},{X_XOR,1,25},{X_XOR,1,26},{X_XOR,1,27},
	/* 4x */ {X_MOV,1,1},{X_MOV,1,2},{X_MOV,1,3},{X_MOV,1,4},{X_MOV,1,24},{X_MOV,1,23},{X_MOV,1,26},{X_MOV,1,27},{X_MOV,2,1},{X_MOV,2,2},{X_MOV,2,3},{X_MOV,2,4},{X_MOV,2,24},{X_MOV,2,23},{X_MOV,2,26},{X_MOV,2,27},
	/* 5x */ {X_MOV,3,1},{X_MOV,3,2},{X_MOV,3,3},{X_MOV,3,4},{X_MOV,3,24},{X_MOV,3,23},{X_MOV,3,26},{X_MOV,3,27},{X_MOV,4,1},{X_MOV,4,2},{X_MOV,4,3},{X_MOV,4,4},{X_MOV,4,24},{X_MOV,4,23},{X_MOV,4,26},{X_MOV,4,27},
	/* 6x */ {X_MOV,26,1},{X_MOV,26,2},{X_MOV,26,3},{X_MOV,26,4},{X_MOV,26,24},{X_MOV,26,23},{X_MOV,26,26},{X_MOV,26,27},{X_MOV,23,1},{X_MOV,23,2},{X_MOV,23,3},{X_MOV,23,4},{X_MOV,23,24},{X_MOV,23,23},{X_MOV,23,26},{X_MOV,23,27},
	/* 7x */ {X_MOV,27,1},{X_MOV,27,2},{X_MOV,27,3},{X_MOV,27,4},{X_MOV,27,24},{X_MOV,27,23},{X_MOV,27,26},{X_MOV,27,27},{X_MOV,24,1},{X_MOV,24,2},{X_MOV,24,3},{X_MOV,24,4},{X_DB,34,0},{X_MOV,24,23},{X_MOV,24,26},{X_MOV,24,27},
	/* 8x */ {X_INC,1,0},{X_INC,2,0},{X_INC,3,0},{X_INC,4,0},{X_INC,5,0},{X_INC,24,0},{X_INC,23,0},{X_INC,7,0},{X_DEC,1,0},{X_DEC,2,0},{X_DEC,3,0},{X_DEC,4,0},{X_DEC,5,0},{X_DEC,24,0},{X_DEC,23,0},{X_DEC,7,0},
	/* 9x */ {X_INC,8,0},{X_INC,9,0},{X_INC,10,0},{X_INC,11,0},{X_TEST,1,2},{X_TEST,23,18},{X_TEST,1,18},{X_TEST,2,18},{X_DEC,8,0},{X_DEC,9,0},{X_DEC,10,0},{X_DEC,11,0},{X_AND,6,18},{X_OR,6,18},{X_XOR,6,18},{X_MOV,6,18},
	/* Ax */ {X_PUSH,8,0},{X_PUSH,9,0},{X_PUSH,10,0},{X_PUSH,11,0},{X_PUSH,5,0},{X_PUSH,14,0},{X_PUSHX,0,0},{X_PUSH,6,0},{X_POP,8,0},{X_POP,9,0},{X_POP,10,0},{X_POP,11,0},{X_POP,5,0},{X_POP,14,0},{X_POP,0,0},{X_POP,6,0},
	/* Bx */ {X_MOV,1,18},{X_MOV,2,18},{X_MOV,3,18},{X_MOV,4,18},{X_MOV,5,18},{X_MOV,23,18},{X_MOV,26,18},{X_MOV,27,18},{X_MOV,8,25},{X_MOV,9,25},{X_MOV,10,25},{X_MOV,11,25},{X_MOV,25,8},{X_MOV,25,9},{X_MOV,25,10},{X_MOV,25,11},
	/* Cx */ {X_ADD,8,19},{X_ADD,9,19},{X_ADD,10,19},{X_ADD,11,19},{X_MOV,8,19},{X_MOV,9,19},{X_MOV,10,19},{X_MOV,11,19},{X_XCHG,8,9},{X_XCHG,8,10},{X_XCHG,8,11},{X_XCHG,8,7},{X_XCHG,1,2},{X_XCHG,1,23},{X_DB,0,0},{X_DB,0,0},
	/* Dx */ {X_SUB,8,19},{X_SUB,9,19},{X_SUB,10,19},{X_SUB,11,19},{X_CMP,8,19},{X_CMP,9,19},{X_CMP,10,19},{X_CMP,11,19},{X_AND,24,18},{X_OR,24,18},{X_XOR,24,18},{X_CMP,24,18},{X_TEST,24,18},{X_MOV,24,18},{X_BCDE,0,0},{X_BCDD,0,0},
	/* Ex */ {X_CALLC,20,0},{X_CALLNC,20,0},{X_CALLZ,20,0},{X_CALLNZ,20,0},{X_JC,20,0},{X_JNC,20,0},{X_JZ,20,0},{X_JNZ,20,0},{X_CALLC,21,0},{X_CALLNC,21,0},{X_CALLZ,21,0},{X_CALLNZ,21,0},{X_JC,21,0},{X_JNC,21,0},{X_JZ,21,0},{X_JNZ,21,0},
	/* Fx */ {X_CALL,20,0},{X_JMP,20,0},{X_CALL,21,0},{X_JMP,21,0},{X_JMP,9,0},{X_JDBNZ,20,0},{X_BCDX,1,0},{X_BCDX,23,0},{X_RET,0,0},{X_RETI,0,0},{X_RETSKIP,0,0},{X_CALL,25,0},{X_INT,18,0},{X_JINT,18,0},{X_DB,34,0},{X_NOP,0,0},
};

// Indexed by the byte behind CE. CE 00 05 finds {X_ADD,1,28} and prints "add A,[X+$05]", 3 bytes
// long. Slots without an instruction hold {X_DB,35,34}, which shows the prefix and the opcode as
// data, so CE 64 becomes "db $CE,$64". The code bank has two names here: C4 and CC write U (kind
// 12), while C8 reads V (kind 13).
static const minx_op prefix_ce[256] =
{
	/* 0x */ {X_ADD,1,28},{X_ADD,1,29},{X_ADD,1,30},{X_ADD,1,31},{X_ADD,23,1},{X_ADD,23,18},{X_ADD,23,26},{X_ADD,23,27},{X_ADDC,1,28},{X_ADDC,1,29},{X_ADDC,1,30},{X_ADDC,1,31},{X_ADDC,23,1},{X_ADDC,23,18},{X_ADDC,23,26},{X_ADDC,23,27},
	/* 1x */ {X_SUB,1,28},{X_SUB,1,29},{X_SUB,1,30},{X_SUB,1,31},{X_SUB,23,1},{X_SUB,23,18},{X_SUB,23,26},{X_SUB,23,27},{X_SUBC,1,28},{X_SUBC,1,29},{X_SUBC,1,30},{X_SUBC,1,31},{X_SUBC,23,1},{X_SUBC,23,18},{X_SUBC,23,26},{X_SUBC,23,27},
	/* 2x */ {X_AND,1,28},{X_AND,1,29},{X_AND,1,30},{X_AND,1,31},{X_AND,23,1},{X_AND,23,18},{X_AND,23,26},{X_AND,23,27},{X_OR,1,28},{X_OR,1,29},{X_OR,1,30},{X_OR,1,31},{X_OR,23,1},{X_OR,23,18},{X_OR,23,26},{X_OR,23,27},
	/* 3x */ {X_CMP,1,28},{X_CMP,1,29},{X_CMP,1,30},{X_CMP,1,31},{X_CMP,23,1},{X_CMP,23,18},{X_CMP,23,26},{X_CMP,23,27},{X_XOR,1,28},{X_XOR,1,29},{X_XOR,1,30},{X_XOR,1,31},{X_XOR,23,1},{X_XOR,23,18},{X_XOR,23,26},{X_XOR,23,27},
	/* 4x */ {X_MOV,1,28},{X_MOV,1,29},{X_MOV,1,30},{X_MOV,1,31},{X_MOV,28,1},{X_MOV,29,1},{X_MOV,26,1},{X_MOV,27,1},{X_MOV,2,28},{X_MOV,2,29},{X_MOV,2,30},{X_MOV,2,31},{X_MOV,28,2},{X_MOV,29,2},{X_MOV,26,2},{X_MOV,27,2},
	/* 5x */ {X_MOV,3,28},{X_MOV,3,29},{X_MOV,3,30},{X_MOV,3,31},{X_MOV,28,3},{X_MOV,29,3},{X_MOV,26,3},{X_MOV,27,3},{X_MOV,4,28},{X_MOV,4,29},{X_MOV,4,30},{X_MOV,4,31},{X_MOV,28,4},{X_MOV,29,4},{X_MOV,26,4},{X_MOV,27,4},
	/* 6x */ {X_MOV,23,28},{X_MOV,23,29},{X_MOV,23,30},{X_MOV,23,31},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_MOV,26,28},{X_MOV,26,29},{X_MOV,26,30},{X_MOV,26,31},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 7x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_MOV,27,28},{X_MOV,27,29},{X_MOV,27,30},{X_MOV,27,31},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 8x */ {X_SAL,1,0},{X_SAL,2,0},{X_SAL,24,0},{X_SAL,23,0},{X_SHL,1,0},{X_SHL,2,0},{X_SHL,24,0},{X_SHL,23,0},{X_SAR,1,0},{X_SAR,2,0},{X_SAR,24,0},{X_SAR,23,0},{X_SHR,1,0},{X_SHR,2,0},{X_SHR,24,0},{X_SHR,23,0},
	/* 9x */ {X_ROLC,1,0},{X_ROLC,2,0},{X_ROLC,24,0},{X_ROLC,23,0},{X_ROL,1,0},{X_ROL,2,0},{X_ROL,24,0},{X_ROL,23,0},{X_RORC,1,0},{X_RORC,2,0},{X_RORC,24,0},{X_RORC,23,0},{X_ROR,1,0},{X_ROR,2,0},{X_ROR,24,0},{X_ROR,23,0},
	/* Ax */ {X_NOT,1,0},{X_NOT,2,0},{X_NOT,24,0},{X_NOT,23,0},{X_NEG,1,0},{X_NEG,2,0},{X_NEG,24,0},{X_NEG,23,0},{X_EXT,8,1},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_HALT,0,0},{X_NOP,0,0},
	/* Bx */ {X_AND,2,18},{X_AND,3,18},{X_AND,4,18},{X_DB,35,34},{X_OR,2,18},{X_OR,3,18},{X_OR,4,18},{X_DB,35,34},{X_XOR,2,18},{X_XOR,3,18},{X_XOR,4,18},{X_DB,35,34},{X_CMP,2,18},{X_CMP,3,18},{X_CMP,4,18},{X_CMP,5,18},
	/* Cx */ {X_MOV,1,5},{X_MOV,1,6},{X_MOV,5,1},{X_MOV,6,1},{X_MOV,12,18},{X_MOV,14,18},{X_MOV,15,18},{X_MOV,16,18},{X_MOV,1,13},{X_MOV,1,14},{X_MOV,1,15},{X_MOV,1,16},{X_MOV,12,1},{X_MOV,14,1},{X_MOV,15,1},{X_MOV,16,1},
	/* Dx */ {X_MOV,1,32},{X_MOV,2,32},{X_MOV,4,32},{X_MOV,3,32},{X_MOV,32,1},{X_MOV,32,2},{X_MOV,32,4},{X_MOV,32,3},{X_MUL,9,1},{X_DIV,9,1},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* Ex */ {X_JL,20,0},{X_JLE,20,0},{X_JG,20,0},{X_JGE,20,0},{X_JO,20,0},{X_JNO,20,0},{X_JP,20,0},{X_JN,20,0},{X_JNX0,20,0},{X_JNX1,20,0},{X_JNX2,20,0},{X_JNX3,20,0},{X_JX0,20,0},{X_JX1,20,0},{X_JX2,20,0},{X_JX3,20,0},
	/* Fx */ {X_CALLL,20,0},{X_CALLLE,20,0},{X_CALLG,20,0},{X_CALLGE,20,0},{X_CALLO,20,0},{X_CALLNO,20,0},{X_CALLP,20,0},{X_CALLN,20,0},{X_CALLNX0,20,0},{X_CALLNX1,20,0},{X_CALLNX2,20,0},{X_CALLNX3,20,0},{X_CALLX0,20,0},{X_CALLX1,20,0},{X_CALLX2,20,0},{X_CALLX3,20,0},
};

// Indexed by the byte behind CF, mainly 16-bit arithmetic, moves and stack work. CF E1 finds
// {X_MOV,8,9} and prints "mov BA,HL"; CF 70 04 finds {X_MOV,8,22} and prints "mov BA,SP+$04". Rows
// 8x to Ax hold no instructions.
static const minx_op prefix_cf[256] =
{
	/* 0x */ {X_ADD,8,8},{X_ADD,8,9},{X_ADD,8,10},{X_ADD,8,11},{X_ADDC,8,8},{X_ADDC,8,9},{X_ADDC,8,10},{X_ADDC,8,11},{X_SUB,8,8},{X_SUB,8,9},{X_SUB,8,10},{X_SUB,8,11},{X_SUBC,8,8},{X_SUBC,8,9},{X_SUBC,8,10},{X_SUBC,8,11},
	/* 1x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_CMP,8,8},{X_CMP,8,9},{X_CMP,8,10},{X_CMP,8,11},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 2x */ {X_ADD,9,8},{X_ADD,9,9},{X_ADD,9,10},{X_ADD,9,11},{X_ADDC,9,8},{X_ADDC,9,9},{X_ADDC,9,10},{X_ADDC,9,11},{X_SUB,9,8},{X_SUB,9,9},{X_SUB,9,10},{X_SUB,9,11},{X_SUBC,9,8},{X_SUBC,9,9},{X_SUBC,9,10},{X_SUBC,9,11},
	/* 3x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_CMP,9,8},{X_CMP,9,9},{X_CMP,9,10},{X_CMP,9,11},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 4x */ {X_ADD,10,8},{X_ADD,10,9},{X_ADD,11,8},{X_ADD,11,9},{X_ADD,7,8},{X_ADD,7,9},{X_DB,35,0},{X_DB,35,34},{X_SUB,10,8},{X_SUB,10,9},{X_SUB,11,8},{X_SUB,11,9},{X_SUB,7,8},{X_SUB,7,9},{X_DB,35,34},{X_DB,35,34},
	/* 5x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_CMP,7,8},{X_CMP,7,9},{X_DB,35,34},{X_DB,35,34},
	/* 6x */ {X_CMPN,8,19},{X_CMPN,9,19},{X_CMPN,10,19},{X_CMPN,11,19},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_ADD,7,19},{X_DB,35,34},{X_SUB,7,19},{X_DB,35,34},{X_CMP,7,19},{X_DB,35,34},{X_MOV,7,19},{X_DB,35,34},
	/* 7x */ {X_MOV,8,22},{X_MOV,9,22},{X_MOV,10,22},{X_MOV,11,22},{X_MOV,22,8},{X_MOV,22,9},{X_MOV,22,10},{X_MOV,22,11},{X_MOV,7,25},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_MOV,25,7},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 8x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* 9x */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* Ax */ {X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* Bx */ {X_PUSH,1,0},{X_PUSH,2,0},{X_PUSH,3,0},{X_PUSH,4,0},{X_POP,1,0},{X_POP,2,0},{X_POP,3,0},{X_POP,4,0},{X_PUSHA,0,0},{X_PUSHAX,0,0},{X_DB,35,34},{X_DB,35,34},{X_POPA,0,0},{X_POPAX,0,0},{X_DB,35,34},{X_DB,35,34},
	/* Cx */ {X_MOV,8,33},{X_MOV,9,33},{X_MOV,10,33},{X_MOV,11,33},{X_MOV,33,8},{X_MOV,33,9},{X_MOV,33,10},{X_MOV,33,11},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},
	/* Dx */ {X_MOV,8,26},{X_MOV,9,26},{X_MOV,10,26},{X_MOV,11,26},{X_MOV,26,8},{X_MOV,26,9},{X_MOV,26,10},{X_MOV,26,11},{X_MOV,8,27},{X_MOV,9,27},{X_MOV,10,27},{X_MOV,11,27},{X_MOV,27,8},{X_MOV,27,9},{X_MOV,27,10},{X_MOV,27,11},
	/* Ex */ {X_MOV,8,8},{X_MOV,8,9},{X_MOV,8,10},{X_MOV,8,11},{X_MOV,9,8},{X_MOV,9,9},{X_MOV,9,10},{X_MOV,9,11},{X_MOV,10,8},{X_MOV,10,9},{X_MOV,10,10},{X_MOV,10,11},{X_MOV,11,8},{X_MOV,11,9},{X_MOV,11,10},{X_MOV,11,11},
	/* Fx */ {X_MOV,7,8},{X_MOV,7,9},{X_MOV,7,10},{X_MOV,7,11},{X_MOV,9,7},{X_MOV,9,17},{X_DB,35,34},{X_DB,35,34},{X_MOV,8,7},{X_MOV,8,17},{X_MOV,10,7},{X_DB,35,34},{X_DB,35,34},{X_DB,35,34},{X_MOV,11,7},{X_DB,35,34},
};
// One operand of a kind, behind its separator; pos is the read position.
static void operand(dasm_line &out, char separator, uint8_t kind, uint32_t pc, const uint8_t *bytes, uint32_t &pos)
{
	// Indexed directly by operand kind, so the order must stay in step with the numbers in the
	// tables. The empty entry fills kind 0, which the caller filters out. These numbers are not
	// the MINX_ register indexes of the header: PC is 17 here but 1 there.
	static const char *const registers[18] = { "", "A", "B", "L", "H", "N", "F", "SP", "BA", "HL",
	                                           "X", "Y", "U", "V", "I", "XI", "YI", "PC" };
	// Index of the opcode byte proper, 1 behind a prefix and 0 otherwise. Only kind 34 uses it.
	uint32_t opcode = pos == 0 ? 0 : bytes[0] == 0xce || bytes[0] == 0xcf ? 1 : 0;
	// Registers are implied by the opcode and take no bytes, so pos stays where it is.
	if (kind >= 1 && kind <= 17)
	{
		out.put("%c%s", separator, registers[kind]);
		return;
	}
	switch (kind)
	{
		// An immediate byte, printed unsigned.
		case 18: out.put("%c$%02X", separator, bytes[pos]); pos += 1; break;
		// Words are stored low byte first: 34 12 prints as $1234. C4 34 12 is therefore "mov
		// BA,$1234", 3 bytes long.
		case 19: out.put("%c$%04X", separator, bytes[pos] | (bytes[pos + 1] << 8)); pos += 2; break;
		// The displacement is signed and counts from its own address, pc + pos, which is the last
		// byte of the instruction. It must be read before pos moves on. At pc 1000, F1 10 gives
		// 1000 + 1 + 10 = $1011, and F1 FE gives 1000 + 1 - 2 = $0FFF. Behind a prefix pos is 2,
		// so CE E0 05 at 1000 gives $1007.
		case 20: out.put("%c$%04X", separator, pc + pos + int8_t(bytes[pos])); pos += 1; break;
		case 21:
			out.put("%c$%04X", separator, pc + pos + 2 + (((bytes[pos] | (bytes[pos + 1] << 8)) - 1) & 0xffff));
			pos += 2;
			break;
		// The offset is shown as the raw byte without sign extension, so FE prints as SP+$FE. The
		// same holds for kinds 28 and 29.
		case 22: out.put("%cSP+$%02X", separator, bytes[pos]); pos += 1; break;
		case 23: out.put("%c[I+HL]", separator); break;
		// N supplies the high byte of the address, so only the low byte is in the instruction.
		case 24: out.put("%c[I+N+$%02X]", separator, bytes[pos]); pos += 1; break;
		case 25: out.put("%c[I+$%04X]", separator, bytes[pos] | (bytes[pos + 1] << 8)); pos += 2; break;
		case 26: out.put("%c[X]", separator); break;
		case 27: out.put("%c[Y]", separator); break;
		case 28: out.put("%c[X+$%02X]", separator, bytes[pos]); pos += 1; break;
		case 29: out.put("%c[Y+$%02X]", separator, bytes[pos]); pos += 1; break;
		case 30: out.put("%c[X+L]", separator); break;
		case 31: out.put("%c[Y+L]", separator); break;
		// An address word as in kind 25, but printed without the bank register. Only CE D0 to CE
		// D7 use it.
		case 32: out.put("%c[$%04X]", separator, bytes[pos] | (bytes[pos + 1] << 8)); pos += 2; break;
		case 33: out.put("%c[HL]", separator); break;
		// Kinds 34 and 35 print bytes already counted in the starting pos, so they must not
		// advance it; doing so would make the reported length too long.
		case 34: out.put("%c$%02X", separator, bytes[opcode]); break;
		case 35: out.put("%c$%02X", separator, bytes[0]); break;
	}
}

// oprom[0] is the byte at pc, and all bytes are read through oprom. As an example, CE D0 34 12
// selects prefix_ce[D0] = {X_MOV,1,32}; pos starts at 2, "A" leaves it there, the address word
// moves it to 4, and the text is "mov A,[$1234]". Four bytes is the longest form in the tables.
DASM_ENTRY(minx_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	const minx_op *op;
	uint32_t pos;
	if (oprom[0] == 0xce || oprom[0] == 0xcf)
	{
		// Any value of the second byte is a valid index, as both tables have 256 entries.
		op = &(oprom[0] == 0xce ? prefix_ce : prefix_cf)[oprom[1]];
		pos = 2;
	}
	else
	{
		op = &primary[oprom[0]];
		pos = 1;
	}

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Pads the name to six columns so that operands line up. Longer names such as "callnx0" are
	// not cut; the blank passed as separator below still parts them from the operand.
	out.put("%-6s", mnemonics[op->mnemonic]);
	if (op->first != 0)
		operand(out, ' ', op->first, pc, oprom, pos);
	// Relies on pos as the first operand left it. In DD 10 05 the first operand reads 10 at
	// position 1 and this one reads 05 at position 2, giving "mov [I+N+$10],$05".
	if (op->second != 0)
		operand(out, ',', op->second, pc, oprom, pos);

	uint32_t flags = 0;
	uint8_t m = op->mnemonic;
	// These are the instructions after which execution normally comes back to the next address:
	// calls, INT, and HALT once it ends. JINT is left out because it jumps and pushes no call
	// return of its own.
	if ((m >= X_CALL && m <= X_CALLZ) || m == X_HALT || m == X_INT)
		flags = DASM_FLAG_STEP_OVER;
	else if (m == X_RET || m == X_RETI || m == X_RETSKIP)
		flags = DASM_FLAG_STEP_OUT;
	// pos now stands behind the last operand byte, so it is the instruction length, and it shares
	// the result word with the flags.
	return pos | DASM_FLAG_SUPPORTED | flags;
}
