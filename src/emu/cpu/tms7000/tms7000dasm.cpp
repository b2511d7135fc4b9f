// tms7000dasm.cpp - TMS7000 disassembler: a list of instruction records, each
// naming one of the operand formats below, searched in order.
#include "emu/cpu/tms7000/tms7000dasm.h"

#include <cstdio>

// Slot kinds.
enum
{
	// The formats table below writes these kinds as bare digits: 1 is TEXT, 2 UBYTE, 4 UWORD, 6
	// RELATIVE and 7 ABSOLUTE. Reordering or inserting an enumerator here changes the meaning of
	// every later digit there without a compile error, so add new kinds at the end.
	NONE,       // nothing
	TEXT,       // the text as it stands
	UBYTE,      // the text formats the unsigned byte
	SBYTE,      // the signed byte
	UWORD,      // the unsigned big-endian word
	SWORD,      // the signed big-endian word
	RELATIVE,   // the text formats "$1234", the target behind a signed byte
	ABSOLUTE    // the text formats "$1234", a big-endian word
};

// One printed piece of an operand list. A slot decides both what is printed and how many
// instruction bytes are used up, so the instruction's length falls out of running its slots.
struct tms7000_slot
{
	// For every kind that reads bytes this is itself the printf format, so it must hold exactly
	// one conversion: an integer one for bytes and words, %s for the two address kinds. A literal
	// percent is doubled: " %%>%X" with the byte 0Ah prints " %>A".
	const char *text;
	int         kind;
};

// The slots run from left to right and each operand slot reads the bytes behind the previous
// one's, so their order must be the order of the bytes in memory as well as of the text. Slots
// left over are NONE and add neither text nor length.
struct tms7000_format
{
	tms7000_slot slots[4];
};

struct tms7000_instruction
{
	// The whole first byte is compared, so an instruction with several addressing modes has one
	// record for each of them.
	uint8_t     opcode;
	const char *mnemonic;
	// Index into formats, 0 to 45. The value is used without a range check, so a record must not
	// name a format that is not there.
	uint8_t     format;
	uint32_t    flags;
};

// Carried by the CALL and TRAP records: control comes back behind them, so a debugger's step over
// can run the whole routine.
const uint32_t OVER = DASM_FLAG_STEP_OVER;
// Carried by RETI and RETS, which end a routine.
const uint32_t OUT = DASM_FLAG_STEP_OUT;

// Records refer to these rows by position, so a new format goes at the end; one put in the middle
// would shift the operands of all records that use a later row. The longest rows read three
// operand bytes, which makes four bytes the longest instruction.
static const tms7000_format formats[46] =
{
	/*  0 */ {{ {" B,A", 1}, {"", 0}, {"", 0}, {"", 0} }},
	/*  1 */ {{ {" R%u", 2}, {",A", 1}, {"", 0}, {"", 0} }},
	/*  2 */ {{ {" R%u", 2}, {",B", 1}, {"", 0}, {"", 0} }},
	/*  3 */ {{ {" R%u", 2}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/*  4 */ {{ {" %%>%X", 2}, {",A", 1}, {"", 0}, {"", 0} }},
	/*  5 */ {{ {" %%>%X", 2}, {",B", 1}, {"", 0}, {"", 0} }},
	/*  6 */ {{ {" %%>%X", 2}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/*  7 */ {{ {" A", 1}, {",P%u", 2}, {"", 0}, {"", 0} }},
	/*  8 */ {{ {" B", 1}, {",P%u", 2}, {"", 0}, {"", 0} }},
	/*  9 */ {{ {" %%>%02X", 2}, {",P%u", 2}, {"", 0}, {"", 0} }},
	/* 10 */ {{ {" @>%04X", 4}, {"", 0}, {"", 0}, {"", 0} }},
	/* 11 */ {{ {" R%u", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 12 */ {{ {" @>%04X(B)", 4}, {"", 0}, {"", 0}, {"", 0} }},
	/* 13 */ {{ {" B,A", 1}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 14 */ {{ {" R%u,A", 2}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 15 */ {{ {" R%u,B", 2}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 16 */ {{ {" R%u", 2}, {",R%u", 2}, {",%s", 6}, {"", 0} }},
	/* 17 */ {{ {" %%>%X", 2}, {",A,%s", 6}, {"", 0}, {"", 0} }},
	/* 18 */ {{ {" %%>%X", 2}, {",B,%s", 6}, {"", 0}, {"", 0} }},
	/* 19 */ {{ {" %%>%X", 2}, {",R%u", 2}, {",%s", 6}, {"", 0} }},
	/* 20 */ {{ {" A,P%u", 2}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 21 */ {{ {" B,P%u", 2}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 22 */ {{ {" %%>%02X", 2}, {",P%u", 2}, {",%s", 6}, {"", 0} }},
	/* 23 */ {{ {"", 0}, {"", 0}, {"", 0}, {"", 0} }},
	/* 24 */ {{ {" R%u", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 25 */ {{ {" A,%s", 6}, {"", 0}, {"", 0}, {"", 0} }},
	/* 26 */ {{ {" B,%s", 6}, {"", 0}, {"", 0}, {"", 0} }},
	/* 27 */ {{ {" R%u", 2}, {",%s", 6}, {"", 0}, {"", 0} }},
	/* 28 */ {{ {" %s", 6}, {"", 0}, {"", 0}, {"", 0} }},
	/* 29 */ {{ {" A,B", 1}, {"", 0}, {"", 0}, {"", 0} }},
	/* 30 */ {{ {" B,A", 1}, {"", 0}, {"", 0}, {"", 0} }},
	/* 31 */ {{ {" A,R%u", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 32 */ {{ {" B,R%u", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 33 */ {{ {" R%u,A", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 34 */ {{ {" R%u,B", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 35 */ {{ {" R%u", 2}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/* 36 */ {{ {" %%>%X,A", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 37 */ {{ {" %%>%X,B", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 38 */ {{ {" %%>%X", 2}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/* 39 */ {{ {" %%>%04X", 4}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/* 40 */ {{ {" %%>%04X(B)", 4}, {",R%u", 2}, {"", 0}, {"", 0} }},
	/* 41 */ {{ {" P%u,A", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 42 */ {{ {" P%u,B", 2}, {"", 0}, {"", 0}, {"", 0} }},
	/* 43 */ {{ {" %s", 7}, {"", 0}, {"", 0}, {"", 0} }},
	/* 44 */ {{ {"", 8}, {"", 0}, {"", 0}, {"", 0} }},
	/* 45 */ {{ {" *R%u", 2}, {"", 0}, {"", 0}, {"", 0} }},
};

// The order matters where an opcode has two records, since the search stops at the first: B0h is
// listed as CLRC and further down as TSTA, and so prints CLRC. The records are grouped by format
// and not sorted by opcode, so a binary search would not work on them.
static const tms7000_instruction instructions[] =
{
	{0x69, "ADC", 0, 0},
	{0x68, "ADD", 0, 0},
	{0x63, "AND", 0, 0},
	{0x6D, "CMP", 0, 0},
	{0x6E, "DAC", 0, 0},
	{0x6F, "DSB", 0, 0},
	{0x6C, "MPY", 0, 0},
	{0x64, "OR", 0, 0},
	{0x6B, "SBB", 0, 0},
	{0x6A, "SUB", 0, 0},
	{0x65, "XOR", 0, 0},
	{0x19, "ADC", 1, 0},
	{0x18, "ADD", 1, 0},
	{0x13, "AND", 1, 0},
	{0x1D, "CMP", 1, 0},
	{0x1E, "DAC", 1, 0},
	{0x1F, "DSB", 1, 0},
	{0x1C, "MPY", 1, 0},
	{0x14, "OR", 1, 0},
	{0x1B, "SBB", 1, 0},
	{0x1A, "SUB", 1, 0},
	{0x15, "XOR", 1, 0},
	{0x39, "ADC", 2, 0},
	{0x38, "ADD", 2, 0},
	{0x33, "AND", 2, 0},
	{0x3D, "CMP", 2, 0},
	{0x3E, "DAC", 2, 0},
	{0x3F, "DSB", 2, 0},
	{0x3C, "MPY", 2, 0},
	{0x34, "OR", 2, 0},
	{0x3B, "SBB", 2, 0},
	{0x3A, "SUB", 2, 0},
	{0x35, "XOR", 2, 0},
	{0x49, "ADC", 3, 0},
	{0x48, "ADD", 3, 0},
	{0x43, "AND", 3, 0},
	{0x4D, "CMP", 3, 0},
	{0x4E, "DAC", 3, 0},
	{0x4F, "DSB", 3, 0},
	{0x4C, "MPY", 3, 0},
	{0x44, "OR", 3, 0},
	{0x4B, "SBB", 3, 0},
	{0x4A, "SUB", 3, 0},
	{0x45, "XOR", 3, 0},
	{0x29, "ADC", 4, 0},
	{0x28, "ADD", 4, 0},
	{0x23, "AND", 4, 0},
	{0x2D, "CMP", 4, 0},
	{0x2E, "DAC", 4, 0},
	{0x2F, "DSB", 4, 0},
	{0x2C, "MPY", 4, 0},
	{0x24, "OR", 4, 0},
	{0x2B, "SBB", 4, 0},
	{0x2A, "SUB", 4, 0},
	{0x25, "XOR", 4, 0},
	{0x59, "ADC", 5, 0},
	{0x58, "ADD", 5, 0},
	{0x53, "AND", 5, 0},
	{0x5D, "CMP", 5, 0},
	{0x5E, "DAC", 5, 0},
	{0x5F, "DSB", 5, 0},
	{0x5C, "MPY", 5, 0},
	{0x54, "OR", 5, 0},
	{0x5B, "SBB", 5, 0},
	{0x5A, "SUB", 5, 0},
	{0x55, "XOR", 5, 0},
	{0x79, "ADC", 6, 0},
	{0x78, "ADD", 6, 0},
	{0x73, "AND", 6, 0},
	{0x7D, "CMP", 6, 0},
	{0x7E, "DAC", 6, 0},
	{0x7F, "DSB", 6, 0},
	{0x7C, "MPY", 6, 0},
	{0x74, "OR", 6, 0},
	{0x7B, "SBB", 6, 0},
	{0x7A, "SUB", 6, 0},
	{0x75, "XOR", 6, 0},
	{0x83, "ANDP", 7, 0},
	{0x82, "MOVP", 7, 0},
	{0x84, "ORP", 7, 0},
	{0x85, "XORP", 7, 0},
	{0x93, "ANDP", 8, 0},
	{0x92, "MOVP", 8, 0},
	{0x94, "ORP", 8, 0},
	{0x95, "XORP", 8, 0},
	{0xA3, "ANDP", 9, 0},
	{0xA2, "MOVP", 9, 0},
	{0xA4, "ORP", 9, 0},
	{0xA5, "XORP", 9, 0},
	{0x8D, "CMPA", 10, 0},
	{0x8A, "LDA", 10, 0},
	{0x8B, "STA", 10, 0},
	{0xDE, "RL", 11, 0},
	{0xDF, "RLC", 11, 0},
	{0xDC, "RR", 11, 0},
	{0xDD, "RRC", 11, 0},
	{0xD7, "SWAP", 11, 0},
	{0xD6, "XCHB", 11, 0},
	{0xAC, "BR", 12, 0},
	{0xAE, "CALL", 12, OVER},
	{0xAD, "CMPA", 12, 0},
	{0xAA, "LDA", 12, 0},
	{0xAB, "STA", 12, 0},
	{0x66, "BTJO", 13, 0},
	{0x67, "BTJZ", 13, 0},
	{0x16, "BTJO", 14, 0},
	{0x17, "BTJZ", 14, 0},
	{0x36, "BTJO", 15, 0},
	{0x37, "BTJZ", 15, 0},
	{0x46, "BTJO", 16, 0},
	{0x47, "BTJZ", 16, 0},
	{0x26, "BTJO", 17, 0},
	{0x27, "BTJZ", 17, 0},
	{0x56, "BTJO", 18, 0},
	{0x57, "BTJZ", 18, 0},
	{0x76, "BTJO", 19, 0},
	{0x77, "BTJZ", 19, 0},
	{0x86, "BTJOP", 20, 0},
	{0x87, "BTJZP", 20, 0},
	{0x96, "BTJOP", 21, 0},
	{0x97, "BTJZP", 21, 0},
	{0xA6, "BTJOP", 22, 0},
	{0xA7, "BTJZP", 22, 0},
	{0xB5, "CLR A", 23, 0},
	{0xC5, "CLR B", 23, 0},
	{0xB0, "CLRC", 23, 0},
	{0xB2, "DEC A", 23, 0},
	{0xC2, "DEC B", 23, 0},
	{0xBB, "DECD A", 23, 0},
	{0xCB, "DECD B", 23, 0},
	{0x06, "DINT", 23, 0},
	{0x05, "EINT", 23, 0},
	{0x01, "IDLE", 23, 0},
	{0xB3, "INC A", 23, 0},
	{0xC3, "INC B", 23, 0},
	{0xB4, "INV A", 23, 0},
	{0xC4, "INV B", 23, 0},
	{0x0D, "LDSP", 23, 0},
	{0x00, "NOP", 23, 0},
	{0xB9, "POP A", 23, 0},
	{0xC9, "POP B", 23, 0},
	{0x08, "POP ST", 23, 0},
	{0xB8, "PUSH A", 23, 0},
	{0xC8, "PUSH B", 23, 0},
	{0x0E, "PUSH ST", 23, 0},
	{0x0B, "RETI", 23, OUT},
	{0x0A, "RETS", 23, OUT},
	{0xBE, "RL A", 23, 0},
	{0xCE, "RL B", 23, 0},
	{0xBF, "RLC A", 23, 0},
	{0xCF, "RLC B", 23, 0},
	{0xBC, "RR A", 23, 0},
	{0xCC, "RR B", 23, 0},
	{0xBD, "RRC A", 23, 0},
	{0xCD, "RRC B", 23, 0},
	{0x07, "SETC", 23, 0},
	{0x09, "STSP", 23, 0},
	{0xB7, "SWAP A", 23, 0},
	{0xC7, "SWAP B", 23, 0},
	{0xB0, "TSTA", 23, 0},
	{0xC1, "TSTB", 23, 0},
	{0xB6, "XCHB A", 23, 0},
	{0xC6, "XCHB B", 23, 0},
	{0x00, "NOP", 23, 0},
	{0xD5, "CLR", 24, 0},
	{0xD2, "DEC", 24, 0},
	{0xDB, "DECD", 24, 0},
	{0xD3, "INC", 24, 0},
	{0xD4, "INV", 24, 0},
	{0xD9, "POP", 24, 0},
	{0xD8, "PUSH", 24, 0},
	{0xBA, "DJNZ", 25, 0},
	{0xCA, "DJNZ", 26, 0},
	{0xDA, "DJNZ", 27, 0},
	{0xE2, "JEQ", 28, 0},
	{0xE3, "JHS", 28, 0},
	{0xE7, "JL", 28, 0},
	{0xE0, "JMP", 28, 0},
	{0xE1, "JN", 28, 0},
	{0xE6, "JNZ", 28, 0},
	{0xE4, "JP", 28, 0},
	{0xE5, "JPI", 28, 0},
	{0xC0, "MOV", 29, 0},
	{0x62, "MOV", 30, 0},
	{0xD0, "MOV", 31, 0},
	{0xD1, "MOV", 32, 0},
	{0x12, "MOV", 33, 0},
	{0x32, "MOV", 34, 0},
	{0x42, "MOV", 35, 0},
	{0x98, "MOVD", 35, 0},
	{0x22, "MOV", 36, 0},
	{0x52, "MOV", 37, 0},
	{0x72, "MOV", 38, 0},
	{0x88, "MOVD", 39, 0},
	{0xA8, "MOVD", 40, 0},
	{0x80, "MOVP", 41, 0},
	{0x91, "MOVP", 42, 0},
	{0x8C, "BR", 43, 0},
	{0x8E, "CALL", 43, OVER},
	{0xFF, "TRAP 0", 44, OVER},
	{0xFE, "TRAP 1", 44, OVER},
	{0xFD, "TRAP 2", 44, OVER},
	{0xFC, "TRAP 3", 44, OVER},
	{0xFB, "TRAP 4", 44, OVER},
	{0xFA, "TRAP 5", 44, OVER},
	{0xF9, "TRAP 6", 44, OVER},
	{0xF8, "TRAP 7", 44, OVER},
	{0xF7, "TRAP 8", 44, OVER},
	{0xF6, "TRAP 9", 44, OVER},
	{0xF5, "TRAP 10", 44, OVER},
	{0xF4, "TRAP 11", 44, OVER},
	{0xF3, "TRAP 12", 44, OVER},
	{0xF2, "TRAP 13", 44, OVER},
	{0xF1, "TRAP 14", 44, OVER},
	{0xF0, "TRAP 15", 44, OVER},
	{0xEF, "TRAP 16", 44, OVER},
	{0xEE, "TRAP 17", 44, OVER},
	{0xED, "TRAP 18", 44, OVER},
	{0xEC, "TRAP 19", 44, OVER},
	{0xEB, "TRAP 20", 44, OVER},
	{0xEA, "TRAP 21", 44, OVER},
	{0xE9, "TRAP 22", 44, OVER},
	{0xE8, "TRAP 23", 44, OVER},
	{0x9C, "BR", 45, 0},
	{0x9E, "CALL", 45, OVER},
	{0x9D, "CMPA", 45, 0},
	{0x9A, "LDA", 45, 0},
	{0x9B, "STA", 45, 0},
};

// Counts records, not distinct opcodes, so the second records of 00h and B0h are included. Change
// the number along with the table.
static_assert(sizeof(instructions) / sizeof(instructions[0]) == 228, "the TMS7000 instruction records");

DASM_ENTRY(tms7000_dasm)
{
	(void)device;
	(void)options;
	const tms7000_instruction *found = nullptr;
	// A linear search from the top; leaving at the first hit is what gives the earlier of two
	// records its precedence.
	for (const tms7000_instruction &instruction : instructions)
		if (instruction.opcode == oprom[0])
		{
			found = &instruction;
			break;
		}

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (found == nullptr)
	{
		// Just the one byte is consumed, so the listing tries again at the next address.
		out.put("Illegal Opcode");
		return 1 | DASM_FLAG_SUPPORTED;
	}

	out.put("%s", found->mnemonic);
	// Offset of the next unread byte from the start of the instruction. It starts behind the
	// opcode and, after the last slot, is the length. The operand bytes are indexed from the
	// opcode as well, so opram[1] is the first of them.
	uint32_t pos = 1;
	for (const tms7000_slot &slot : formats[found->format].slots)
	{
		// Room for "$", the up to eight hex digits of a 32-bit value and the terminator.
		char address[16];
		switch (slot.kind)
		{
			case TEXT: out.put("%s", slot.text); break;
			case UBYTE: out.put(slot.text, opram[pos]); pos++; break;
			case SBYTE: out.put(slot.text, int8_t(opram[pos])); pos++; break;
			// High byte first. MOVD as 88 12 34 0A reads 1234h at offsets 1 and 2, then the
			// register byte at 3, and prints "MOVD %>1234,R10" with a length of 4.
			case UWORD: out.put(slot.text, (opram[pos] << 8) | opram[pos + 1]); pos += 2; break;
			case SWORD: out.put(slot.text, int16_t((opram[pos] << 8) | opram[pos + 1])); pos += 2; break;
			case RELATIVE:
				// The displacement counts from the byte behind itself, which is pc + pos + 1
				// because it is the last byte of the instruction. JMP as E0 FE at F000h gives
				// F000h + 1 + 1 - 2 = F000h, a jump to itself; in a four-byte BTJO pos is 3, so
				// the base is pc + 4.
				snprintf(address, sizeof(address), "$%04X", pc + pos + 1 + int8_t(opram[pos]));
				out.put(slot.text, address);
				pos++;
				break;
			case ABSOLUTE:
				snprintf(address, sizeof(address), "$%04X", (opram[pos] << 8) | opram[pos + 1]);
				out.put(slot.text, address);
				pos += 2;
				break;
			// NONE ends up here, and so does the 8 in format 44: a TRAP has its number in the
			// mnemonic and stays one byte long.
			default: break;
		}
	}
	// The length shares the return value with the flag bits.
	return pos | found->flags | DASM_FLAG_SUPPORTED;
}
