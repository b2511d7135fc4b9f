// spc700dasm.cpp - Sony SPC700 disassembler.
//
// The opcode map below is written as the assembler reads it; a constexpr
// pass turns every cell into a mnemonic index and two operand kinds, so the
// picture is the only copy of the table.
#include "emu/cpu/spc700/spc700dasm.h"

#include <cstdio>

namespace {

// Each name's position here is the index stored in the opcode table, so a new entry shifts
// everything after it, including the hand-written numbers 17, 52 and 53 used further down.
constexpr const char *mnemonics[] = {
	"ADC",  "ADDW", "AND",  "AND1", "ASL",  "BBC",  "BBS",  "BCC",  "BCS",  "BEQ",  "BMI",  "BNE",
	"BPL",  "BRA",  "BRK",  "BVC",  "BVS",  "CALL", "CBNE", "CLR1", "CLRC", "CLRP", "CLRV", "CMP",
	"CMPW", "DAA",  "DAS",  "DBNZ", "DEC",  "DECW", "DI",   "DIV",  "EI",   "EOR",  "EOR1", "INC",
	"INCW", "JMP",  "LSR",  "MOV",  "MOV1", "MOVW", "MUL",  "NOP",  "NOT1", "NOTQ", "NOTC", "OR",
	"OR1",  "PCALL", "POP", "PUSH", "RET",  "RETI", "ROL",  "ROR",  "SBC",  "SET1", "SETC", "SETP",
	"SLEEP", "STOP", "SUBW", "TCALL", "TCLR1", "TSET1", "XCN",
};
const int MNEMONIC_COUNT = sizeof(mnemonics) / sizeof(mnemonics[0]);
static_assert(MNEMONIC_COUNT == 67, "the SPC700 has 67 mnemonics");

// Operand kinds.
enum : uint8_t
{
	// The order carries meaning. Kinds below K_REL are fixed text without operand bytes, and
	// values up to K_IABSX must match the positions of the spellings listed in operand_kind.
	K_NONE, K_A, K_X, K_Y, K_YA, K_SP, K_PSW, K_C, K_REL, K_UPAGE, K_IMM, K_IX, K_IXINC, K_IY,
	K_DP, K_DPX, K_DPY, K_IDP, K_IDPX, K_IDPY, K_ABS, K_ABSX, K_ABSY, K_IABSX,
	// Three ranges hold a number inside the kind itself: 24-39 is a vector, 40-47 a direct-page
	// bit. Adding a plain kind must not run into 24.
	K_TCALL = 24, // + vector 0-15
	K_DPBIT = 40, // + bit 0-7
	K_MBIT = 48, K_NMBIT = 49
};

// The opcode map: mnemonic and operands in printed order, the order their
// bytes stand (the d,#i operations take the immediate first). r relative
// target, u PCALL page offset, #i immediate, d direct page, !a absolute,
// d.n direct-page bit, m.b absolute bit, a number a TCALL vector.
constexpr const char *opcode_map[256] = {
/*        x0          x1          x2          x3            x4            x5             x6            x7              x8           x9           xA            xB         xC         xD          xE            xF          */
/* 0x */ "NOP",      "TCALL 0",  "SET1 d.0", "BBS d.0,r",  "OR A,d",     "OR A,!a",     "OR A,(X)",   "OR A,(d+X)",   "OR A,#i",   "OR d,d",    "OR1 C,m.b",  "ASL d",   "ASL !a",  "PUSH PSW", "TSET1 !a",   "BRK #i",
/* 1x */ "BPL r",    "TCALL 1",  "CLR1 d.0", "BBC d.0,r",  "OR A,d+X",   "OR A,!a+X",   "OR A,!a+Y",  "OR A,(d)+Y",   "OR #i,d",   "OR (X),(Y)", "DECW d",    "ASL d+X", "ASL A",   "DEC X",    "CMP X,!a",   "JMP (!a+X)",
/* 2x */ "CLRP",     "TCALL 2",  "SET1 d.1", "BBS d.1,r",  "AND A,d",    "AND A,!a",    "AND A,(X)",  "AND A,(d+X)",  "AND A,#i",  "AND d,d",   "OR1 C,/m.b", "ROL d",   "ROL !a",  "PUSH A",   "CBNE d,r",   "BRA r",
/* 3x */ "BMI r",    "TCALL 3",  "CLR1 d.1", "BBC d.1,r",  "AND A,d+X",  "AND A,!a+X",  "AND A,!a+Y", "AND A,(d)+Y",  "AND #i,d",  "AND (X),(Y)", "INCW d",   "ROL d+X", "ROL A",   "INC X",    "CMP X,d",    "CALL !a",
/* 4x */ "SETP",     "TCALL 4",  "SET1 d.2", "BBS d.2,r",  "EOR A,d",    "EOR A,!a",    "EOR A,(X)",  "EOR A,(d+X)",  "EOR A,#i",  "EOR d,d",   "AND1 C,m.b", "LSR d",   "LSR !a",  "PUSH X",   "TCLR1 !a",   "PCALL u",
/* 5x */ "BVC r",    "TCALL 5",  "CLR1 d.2", "BBC d.2,r",  "EOR A,d+X",  "EOR A,!a+X",  "EOR A,!a+Y", "EOR A,(d)+Y",  "EOR #i,d",  "EOR (X),(Y)", "CMPW d",   "LSR d+X", "LSR A",   "MOV X,A",  "CMP Y,!a",   "JMP !a",
/* 6x */ "CLRC",     "TCALL 6",  "SET1 d.3", "BBS d.3,r",  "CMP A,d",    "CMP A,!a",    "CMP A,(X)",  "CMP A,(d+X)",  "CMP A,#i",  "CMP d,d",   "AND1 C,/m.b", "ROR d",  "ROR !a",  "PUSH Y",   "DBNZ d,r",   "RET",
/* 7x */ "BVS r",    "TCALL 7",  "CLR1 d.3", "BBC d.3,r",  "CMP A,d+X",  "CMP A,!a+X",  "CMP A,!a+Y", "CMP A,(d)+Y",  "CMP #i,d",  "CMP (X),(Y)", "ADDW d",   "ROR d+X", "ROR A",   "MOV A,X",  "CMP Y,d",    "RETI",
/* 8x */ "SETC",     "TCALL 8",  "SET1 d.4", "BBS d.4,r",  "ADC A,d",    "ADC A,!a",    "ADC A,(X)",  "ADC A,(d+X)",  "ADC A,#i",  "ADC d,d",   "EOR1 C,m.b", "DEC d",   "DEC !a",  "MOV Y,#i", "POP PSW",    "MOV #i,d",
/* 9x */ "BCC r",    "TCALL 9",  "CLR1 d.4", "BBC d.4,r",  "ADC A,d+X",  "ADC A,!a+X",  "ADC A,!a+Y", "ADC A,(d)+Y",  "ADC #i,d",  "ADC (X),(Y)", "SUBW d",   "DEC d+X", "DEC A",   "MOV X,SP", "DIV YA,X",   "XCN A",
/* Ax */ "EI",       "TCALL 10", "SET1 d.5", "BBS d.5,r",  "SBC A,d",    "SBC A,!a",    "SBC A,(X)",  "SBC A,(d+X)",  "SBC A,#i",  "SBC d,d",   "MOV1 C,m.b", "INC d",   "INC !a",  "CMP Y,#i", "POP A",      "MOV (X)+,A",
/* Bx */ "BCS r",    "TCALL 11", "CLR1 d.5", "BBC d.5,r",  "SBC A,d+X",  "SBC A,!a+X",  "SBC A,!a+Y", "SBC A,(d)+Y",  "SBC #i,d",  "SBC (X),(Y)", "MOVW YA,d", "INC d+X", "INC A",   "MOV SP,X", "DAS A",      "MOV A,(X)+",
/* Cx */ "DI",       "TCALL 12", "SET1 d.6", "BBS d.6,r",  "MOV d,A",    "MOV !a,A",    "MOV (X),A",  "MOV (d+X),A",  "CMP X,#i",  "MOV !a,X",  "MOV1 m.b,C", "MOV d,Y", "MOV !a,Y", "MOV X,#i", "POP X",      "MUL YA",
/* Dx */ "BNE r",    "TCALL 13", "CLR1 d.6", "BBC d.6,r",  "MOV d+X,A",  "MOV !a+X,A",  "MOV !a+Y,A", "MOV (d)+Y,A",  "MOV d,X",   "MOV d+Y,X", "MOVW d,YA",  "MOV d+X,Y", "DEC Y", "MOV A,Y",  "CBNE d+X,r", "DAA",
/* Ex */ "CLRV",     "TCALL 14", "SET1 d.7", "BBS d.7,r",  "MOV A,d",    "MOV A,!a",    "MOV A,(X)",  "MOV A,(d+X)",  "MOV A,#i",  "MOV X,!a",  "NOT1 m.b",   "MOV Y,d", "MOV Y,!a", "NOTC",    "POP Y",      "SLEEP",
/* Fx */ "BEQ r",    "TCALL 15", "CLR1 d.7", "BBC d.7,r",  "MOV A,d+X",  "MOV A,!a+X",  "MOV A,!a+Y", "MOV A,(d)+Y",  "MOV X,d",   "MOV X,d+Y", "MOV d,d",    "MOV Y,d+X", "INC Y", "MOV Y,A",  "DBNZ Y,r",   "STOP",
};

// One decoded cell. K_NONE is zero, so an instruction without operands keeps zeros in both operand
// fields.
struct spc700_opcode
{
	uint8_t mnemonic, first, second;
};

// Compares the unterminated range a to aend with a terminated string, which lets parse match
// pieces of a cell in place without copying them.
constexpr bool same(const char *a, const char *aend, const char *b)
{
	// The end of b is tested before the characters are compared, so a shorter name stops the loop
	// in time.
	for (; a != aend; a++, b++)
		if (*b == '\0' || *a != *b)
			return false;
	// The name must end here as well, otherwise "CMP" would match "CMPW" as a prefix.
	return *b == '\0';
}

// Turns one operand's spelling into its kind, trying the fixed spellings first, then the bit
// forms, and last a plain number.
constexpr uint8_t operand_kind(const char *text, const char *end)
{
	// Indexed by kind: "r" stands at 8, which is K_REL, and "(!a+X)" at 23, which is K_IABSX.
	// Changing this list or the enum alone would mislabel operands.
	const char *const names[] = { "", "A", "X", "Y", "YA", "SP", "PSW", "C", "r", "u", "#i", "(X)", "(X)+", "(Y)",
		                          "d", "d+X", "d+Y", "(d)", "(d+X)", "(d)+Y", "!a", "!a+X", "!a+Y", "(!a+X)" };
	for (uint8_t kind = 0; kind < sizeof(names) / sizeof(names[0]); kind++)
		if (same(text, end, names[kind]))
			return kind;
	if (same(text, end, "m.b"))
		return K_MBIT;
	if (same(text, end, "/m.b"))
		return K_NMBIT;
	// The dot separates "d.7" from "d+X", which has the same length. The digit is added to the
	// base, so "d.7" gives 40 + 7 = 47.
	if (end - text == 3 && text[0] == 'd' && text[1] == '.')
		return uint8_t(K_DPBIT + (text[2] - '0'));
	// What is left must be decimal digits, since no character is checked here. "12" builds up 1,
	// then 12, and gives kind 24 + 12 = 36.
	int vector = 0;
	for (const char *c = text; c != end; c++)
		vector = vector * 10 + (*c - '0');
	return uint8_t(K_TCALL + vector);
}

// Splits a cell at the first blank and then at the comma. "BBS d.7,r" yields the index of BBS,
// kind 47 and K_REL.
constexpr spc700_opcode parse(const char *cell)
{
	const char *end = cell;
	while (*end != '\0' && *end != ' ')
		end++;
	// 0xff marks a mnemonic that was not found. It lies above any valid index, and table_complete
	// relies on that to reject a misspelt cell.
	spc700_opcode op = { 0xff, K_NONE, K_NONE };
	for (int i = 0; i < MNEMONIC_COUNT; i++)
		if (same(cell, end, mnemonics[i]))
			op.mnemonic = uint8_t(i);
	// A cell such as "NOP" has no blank, so both operands stay K_NONE.
	if (*end == '\0')
		return op;
	const char *first = end + 1, *comma = first;
	while (*comma != '\0' && *comma != ',')
		comma++;
	op.first = operand_kind(first, comma);
	if (*comma == ',')
	{
		const char *last = comma + 1;
		while (*last != '\0')
			last++;
		op.second = operand_kind(comma + 1, last);
	}
	return op;
}

// The array is wrapped in a struct because a function cannot return a bare array.
struct spc700_table
{
	spc700_opcode op[256];
};

constexpr spc700_table build_table()
{
	// The empty braces matter: before C++20 a constexpr function may not declare an uninitialised
	// variable.
	spc700_table table = {};
	for (int i = 0; i < 256; i++)
		table.op[i] = parse(opcode_map[i]);
	return table;
}

// Being constexpr, the table is built by the compiler, so disassembling is a plain lookup and the
// parsing above costs nothing at run time.
constexpr spc700_table table = build_table();

// These checks sample one cell from each tricky form, and the first also pins CALL to index 17.
static_assert(table.op[0x3f].mnemonic == 17 && table.op[0x3f].first == K_ABS, "CALL !a");
static_assert(table.op[0x8f].first == K_IMM && table.op[0x8f].second == K_DP, "MOV #i,d");
static_assert(table.op[0xe3].first == K_DPBIT + 7 && table.op[0xe3].second == K_REL, "BBS d.7,r");
static_assert(table.op[0xc1].first == K_TCALL + 12, "TCALL 12");
static_assert(table.op[0x6a].second == K_NMBIT && table.op[0xea].first == K_MBIT, "AND1 C,/m.b and NOT1 m.b");

// Covers mnemonics only; operand spellings are not checked here.
constexpr bool table_complete()
{
	for (const spc700_opcode &op : table.op)
		if (op.mnemonic >= MNEMONIC_COUNT)
			return false;
	return true;
}
static_assert(table_complete(), "every cell names a known mnemonic");

// Positions in mnemonics, used to pick the step flags. No assertion ties the values for RET and
// RETI to their names, so recount them when an entry is added before them.
const uint8_t M_CALL = 17, M_RET = 52, M_RETI = 53;

// Writes one operand at out; returns the end of the text. The bytes come
// from *read, which moves past them.
char *operand(char *out, uint8_t kind, const uint8_t *&read, uint32_t &address)
{
	// Holds exactly the kinds below K_REL, so the test that follows also keeps the index in range.
	static const char *const fixed[] = { "", "A", "X", "Y", "YA", "SP", "PSW", "C" };
	if (kind < K_REL)
		return out + sprintf(out, "%s", fixed[kind]);
	// the operand's own bytes only: nothing past the instruction is read
	auto byte = [&]() { address++; return unsigned(*read++); };
	// The low byte comes first: bytes 34 12 give $1234. Both lambdas move read and address
	// together, which is what makes the final length correct.
	auto word = [&]() {
		address += 2;
		read += 2;
		return unsigned(read[-2]) | unsigned(read[-1]) << 8;
	};
	switch (kind)
	{
		case K_REL:
		{
			// Fetching the byte first moves address past it. The displacement is the last operand
			// byte, so address is then the next instruction, the base of the branch. At 0200 the
			// bytes 2f fe give 0202 - 2 = 0200; the mask wraps targets at 64K.
			int8_t displacement = int8_t(byte());
			return out + sprintf(out, "%04x", (address + uint32_t(displacement)) & 0xffff);
		}
		case K_UPAGE: case K_DP: return out + sprintf(out, "$%02x", byte());
		case K_IMM: return out + sprintf(out, "#$%02x", byte());
		case K_IX: return out + sprintf(out, "(X)");
		case K_IXINC: return out + sprintf(out, "(X)+");
		case K_IY: return out + sprintf(out, "(Y)");
		case K_DPX: return out + sprintf(out, "$%02x+X", byte());
		case K_DPY: return out + sprintf(out, "$%02x+Y", byte());
		case K_IDP: return out + sprintf(out, "($%02x)", byte());
		case K_IDPX: return out + sprintf(out, "($%02x+X)", byte());
		case K_IDPY: return out + sprintf(out, "($%02x)+Y", byte());
		case K_ABS: return out + sprintf(out, "$%04x", word());
		case K_ABSX: return out + sprintf(out, "$%04x+X", word());
		case K_ABSY: return out + sprintf(out, "$%04x+Y", word());
		case K_IABSX: return out + sprintf(out, "($%04x+X)", word());
		case K_MBIT: case K_NMBIT:
		{
			// One word packs both parts, with the address in the low 13 bits and the bit number in
			// the top three: a123 prints as 0123.5.
			unsigned w = word();
			return out + sprintf(out, kind == K_MBIT ? "%04x.%d" : "/%04x.%d", w & 0x1fff, int(w >> 13));
		}
		default: break;
	}
	// The vector is part of the opcode, so no byte is consumed.
	if (kind >= K_TCALL && kind < K_DPBIT)
		return out + sprintf(out, "%d", kind - K_TCALL);
	if (kind >= K_DPBIT && kind < K_MBIT)
	{
		// The byte is the direct-page address; the bit number comes from the kind, and so from the
		// opcode.
		unsigned b = byte();
		return out + sprintf(out, "$%02x.%d", b, kind - K_DPBIT);
	}
	*out = '\0';
	return out;
}

}

DASM_ENTRY(spc700_disassemble)
{
	const spc700_opcode &op = table.op[oprom[0]];
	const uint8_t *read = oprom + 1;
	// Starts just past the opcode and advances with each operand byte, so its distance from pc is
	// the instruction length.
	uint32_t address = pc + 1;
	char *out = buffer + sprintf(buffer, "%-5s ", mnemonics[op.mnemonic]);
	if (op.first != K_NONE)
	{
		// Both calls share read and address, so the first operand must be printed first for the
		// second to find its own bytes. The returned end is where the comma replaces the
		// terminator.
		out = operand(out, op.first, read, address);
		if (op.second != K_NONE)
		{
			*out++ = ',';
			operand(out, op.second, read, address);
		}
	}
	// The length is combined with the flag bits: 3f 34 12 prints "CALL  $1234" and reports 3 bytes
	// plus the flags.
	uint32_t result = (address - pc) | DASM_SUPPORTED;
	if (op.mnemonic == M_CALL)
		result |= DASM_STEP_OVER;
	else if (op.mnemonic == M_RET || op.mnemonic == M_RETI)
		result |= DASM_STEP_OUT;
	return result;
}
