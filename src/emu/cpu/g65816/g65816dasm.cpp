// g65816dasm.cpp - 65C816 disassembler: one table drawn as the opcode map.
#include "emu/cpu/g65816/g65816dasm.h"

#include <cstdio>

// Turns the bytes of one 65C816 instruction into text and returns its length combined with
// debugger stepping flags. The first byte indexes the opcode table, which yields a mnemonic, a
// width class and an addressing mode. The mnemonic selects the name and the stepping flags, while
// the mode selects the operand's format and the byte count in one switch. Only immediates also
// consult the M and X flags passed in. Signed byte operands go through a helper that formats into
// a shared static buffer, so its result must be used before the next call.
enum g65816_mnemonic : uint8_t
{
	gADC, gAND, gASL, gBCC, gBCS, gBEQ, gBIT, gBMI, gBNE, gBPL, gBRA, gBRK, gBRL, gBVC, gBVS, gCLC,
	gCLD, gCLI, gCLV, gCMP, gCOP, gCPX, gCPY, gDEA, gDEC, gDEX, gDEY, gEOR, gINA, gINC, gINX, gINY,
	gJML, gJMP, gJSL, gJSR, gLDA, gLDX, gLDY, gLSR, gMVN, gMVP, gNOP, gORA, gPEA, gPEI, gPER, gPHA,
	gPHB, gPHD, gPHK, gPHP, gPHX, gPHY, gPLA, gPLB, gPLD, gPLP, gPLX, gPLY, gREP, gROL, gROR, gRTI,
	gRTL, gRTS, gSBC, gSEC, gSED, gSEI, gSEP, gSTA, gSTP, gSTX, gSTY, gSTZ, gTAX, gTAY, gTCS, gTCD,
	gTDC, gTRB, gTSB, gTSC, gTSX, gTXA, gTXS, gTXY, gTYA, gTYX, gWAI, gWDM, gXBA, gXCE,
	// Must stay last, because its value sizes the name array. An enumerator added without its
	// string leaves a null pointer at the end of that array.
	G65816_MNEMONIC_COUNT
};

// Indexed by the enumerator's value, so both lists must keep the same order: gBRK is 11 and entry
// 11 is "BRK". Swapping two strings misnames opcodes without a compile error.
static const char *const mnemonics[G65816_MNEMONIC_COUNT] =
{
	"ADC", "AND", "ASL", "BCC", "BCS", "BEQ", "BIT", "BMI", "BNE", "BPL", "BRA", "BRK", "BRL", "BVC", "BVS", "CLC",
	"CLD", "CLI", "CLV", "CMP", "COP", "CPX", "CPY", "DEA", "DEC", "DEX", "DEY", "EOR", "INA", "INC", "INX", "INY",
	"JML", "JMP", "JSL", "JSR", "LDA", "LDX", "LDY", "LSR", "MVN", "MVP", "NOP", "ORA", "PEA", "PEI", "PER", "PHA",
	"PHB", "PHD", "PHK", "PHP", "PHX", "PHY", "PLA", "PLB", "PLD", "PLP", "PLX", "PLY", "REP", "ROL", "ROR", "RTI",
	"RTL", "RTS", "SBC", "SEC", "SED", "SEI", "SEP", "STA", "STP", "STX", "STY", "STZ", "TAX", "TAY", "TCS", "TCD",
	"TDC", "TRB", "TSB", "TSC", "TSX", "TXA", "TXS", "TXY", "TYA", "TYX", "WAI", "WDM", "XBA", "XCE",
};

// A mode fixes both the operand text and the instruction length. A new one needs its own case in
// the switch, or it prints no operand and counts as one byte.
enum g65816_mode : uint8_t
{
	IMP,   // nothing
	ACC,   // ASLA
	REL,   // 017f82 (-$80)
	RLL,   // 16-bit displacement (BRL, PER)
	IMM,   // #$12 or #$1234 by the M or X flag
	IM8,   // #$12
	ABS,   // $1234 (also PEA)
	ABI,   // ($1234)
	AXI,   // ($1234,X)
	ALG,   // $123456
	ALX,   // $123456,X
	ABX,   // $1234,X
	ABY,   // $1234,Y
	DIR,   // $12
	DIN,   // ($12) (also PEI)
	DIY,   // ($12),Y
	DIL,   // [$12]
	DLY,   // [$12],Y
	DRX,   // $12,X
	DRY,   // $12,Y
	DXI,   // ($12,X)
	SRL,   // $12,S
	SRY,   // ($12,S),Y
	BLK    // $12, $34 (MVN, MVP)
};

// Width dependency: 0 none, 1 the M flag, 2 the X flag.
struct g65816_opcode
{
	uint8_t mnemonic;
	// Read only for IMM. Other modes leave it 0, since a memory operand's text and length do not
	// depend on how wide the data is.
	uint8_t width;
	uint8_t mode;
};

// The high nibble of the opcode picks the row and the low nibble the column: 0xa9 is row Ax,
// column x9, LDA with an M-dependent immediate. With all 256 entries present, no opcode byte can
// index outside the table.
static const g65816_opcode opcodes[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {gBRK,0,IM8},    {gORA,0,DXI},    {gCOP,0,IM8},    {gORA,0,SRL},    {gTSB,0,DIR},    {gORA,0,DIR},    {gASL,0,DIR},    {gORA,0,DIL},    {gPHP,0,IMP},    {gORA,1,IMM},    {gASL,0,ACC},    {gPHD,0,IMP},    {gTSB,0,ABS},    {gORA,0,ABS},    {gASL,0,ABS},    {gORA,0,ALG},
	/* 1x */ {gBPL,0,REL},    {gORA,0,DIY},    {gORA,0,DIN},    {gORA,0,SRY},    {gTRB,0,DIR},    {gORA,0,DRX},    {gASL,0,DRX},    {gORA,0,DLY},    {gCLC,0,IMP},    {gORA,0,ABY},    {gINA,0,IMP},    {gTCS,0,IMP},    {gTRB,0,ABS},    {gORA,0,ABX},    {gASL,0,ABX},    {gORA,0,ALX},
	/* 2x */ {gJSR,0,ABS},    {gAND,0,DXI},    {gJSL,0,ALG},    {gAND,0,SRL},    {gBIT,0,DIR},    {gAND,0,DIR},    {gROL,0,DIR},    {gAND,0,DIL},    {gPLP,0,IMP},    {gAND,1,IMM},    {gROL,0,ACC},    {gPLD,0,IMP},    {gBIT,0,ABS},    {gAND,0,ABS},    {gROL,0,ABS},    {gAND,0,ALG},
	/* 3x */ {gBMI,0,REL},    {gAND,0,DIY},    {gAND,0,DIN},    {gAND,0,SRY},    {gBIT,0,DRX},    {gAND,0,DRX},    {gROL,0,DRX},    {gAND,0,DLY},    {gSEC,0,IMP},    {gAND,0,ABY},    {gDEA,0,IMP},    {gTSC,0,IMP},    {gBIT,0,ABX},    {gAND,0,ABX},    {gROL,0,ABX},    {gAND,0,ALX},
	/* 4x */ {gRTI,0,IMP},    {gEOR,0,DXI},    {gWDM,0,IMP},    {gEOR,0,SRL},    {gMVP,0,BLK},    {gEOR,0,DIR},    {gLSR,0,DIR},    {gEOR,0,DIL},    {gPHA,0,IMP},    {gEOR,1,IMM},    {gLSR,0,ACC},    {gPHK,0,IMP},    {gJMP,0,ABS},    {gEOR,0,ABS},    {gLSR,0,ABS},    {gEOR,0,ALG},
	/* 5x */ {gBVC,0,REL},    {gEOR,0,DIY},    {gEOR,0,DIN},    {gEOR,0,SRY},    {gMVN,0,BLK},    {gEOR,0,DRX},    {gLSR,0,DRX},    {gEOR,0,DLY},    {gCLI,0,IMP},    {gEOR,0,ABY},    {gPHY,0,IMP},    {gTCD,0,IMP},    {gJML,0,ALG},    {gEOR,0,ABX},    {gLSR,0,ABX},    {gEOR,0,ALX},
	/* 6x */ {gRTS,0,IMP},    {gADC,0,DXI},    {gPER,0,RLL},    {gADC,0,SRL},    {gSTZ,0,DIR},    {gADC,0,DIR},    {gROR,0,DIR},    {gADC,0,DIL},    {gPLA,0,IMP},    {gADC,1,IMM},    {gROR,0,ACC},    {gRTL,0,IMP},    {gJMP,0,ABI},    {gADC,0,ABS},    {gROR,0,ABS},    {gADC,0,ALG},
	/* 7x */ {gBVS,0,REL},    {gADC,0,DIY},    {gADC,0,DIN},    {gADC,0,SRY},    {gSTZ,0,DRX},    {gADC,0,DRX},    {gROR,0,DRX},    {gADC,0,DLY},    {gSEI,0,IMP},    {gADC,0,ABY},    {gPLY,0,IMP},    {gTDC,0,IMP},    {gJMP,0,AXI},    {gADC,0,ABX},    {gROR,0,ABX},    {gADC,0,ALX},
	/* 8x */ {gBRA,0,REL},    {gSTA,0,DXI},    {gBRL,0,RLL},    {gSTA,0,SRL},    {gSTY,0,DIR},    {gSTA,0,DIR},    {gSTX,0,DIR},    {gSTA,0,DIL},    {gDEY,0,IMP},    {gBIT,1,IMM},    {gTXA,0,IMP},    {gPHB,0,IMP},    {gSTY,0,ABS},    {gSTA,0,ABS},    {gSTX,0,ABS},    {gSTA,0,ALG},
	/* 9x */ {gBCC,0,REL},    {gSTA,0,DIY},    {gSTA,0,DIN},    {gSTA,0,SRY},    {gSTY,0,DRX},    {gSTA,0,DRX},    {gSTX,0,DRY},    {gSTA,0,DLY},    {gTYA,0,IMP},    {gSTA,0,ABY},    {gTXS,0,IMP},    {gTXY,0,IMP},    {gSTZ,0,ABS},    {gSTA,0,ABX},    {gSTZ,0,ABX},    {gSTA,0,ALX},
	/* Ax */ {gLDY,2,IMM},    {gLDA,0,DXI},    {gLDX,2,IMM},    {gLDA,0,SRL},    {gLDY,0,DIR},    {gLDA,0,DIR},    {gLDX,0,DIR},    {gLDA,0,DIL},    {gTAY,0,IMP},    {gLDA,1,IMM},    {gTAX,0,IMP},    {gPLB,0,IMP},    {gLDY,0,ABS},    {gLDA,0,ABS},    {gLDX,0,ABS},    {gLDA,0,ALG},
	/* Bx */ {gBCS,0,REL},    {gLDA,0,DIY},    {gLDA,0,DIN},    {gLDA,0,SRY},    {gLDY,0,DRX},    {gLDA,0,DRX},    {gLDX,0,DRY},    {gLDA,0,DLY},    {gCLV,0,IMP},    {gLDA,0,ABY},    {gTSX,0,IMP},    {gTYX,0,IMP},    {gLDY,0,ABX},    {gLDA,0,ABX},    {gLDX,0,ABY},    {gLDA,0,ALX},
	/* Cx */ {gCPY,2,IMM},    {gCMP,0,DXI},    {gREP,0,IM8},    {gCMP,0,SRL},    {gCPY,0,DIR},    {gCMP,0,DIR},    {gDEC,0,DIR},    {gCMP,0,DIL},    {gINY,0,IMP},    {gCMP,1,IMM},    {gDEX,0,IMP},    {gWAI,0,IMP},    {gCPY,0,ABS},    {gCMP,0,ABS},    {gDEC,0,ABS},    {gCMP,0,ALG},
	/* Dx */ {gBNE,0,REL},    {gCMP,0,DIY},    {gCMP,0,DIN},    {gCMP,0,SRY},    {gPEI,0,DIN},    {gCMP,0,DRX},    {gDEC,0,DRX},    {gCMP,0,DLY},    {gCLD,0,IMP},    {gCMP,0,ABY},    {gPHX,0,IMP},    {gSTP,0,IMP},    {gJML,0,ABI},    {gCMP,0,ABX},    {gDEC,0,ABX},    {gCMP,0,ALX},
	/* Ex */ {gCPX,2,IMM},    {gSBC,0,DXI},    {gSEP,0,IM8},    {gSBC,0,SRL},    {gCPX,0,DIR},    {gSBC,0,DIR},    {gINC,0,DIR},    {gSBC,0,DIL},    {gINX,0,IMP},    {gSBC,1,IMM},    {gNOP,0,IMP},    {gXBA,0,IMP},    {gCPX,0,ABS},    {gSBC,0,ABS},    {gINC,0,ABS},    {gSBC,0,ALG},
	/* Fx */ {gBEQ,0,REL},    {gSBC,0,DIY},    {gSBC,0,DIN},    {gSBC,0,SRY},    {gPEA,0,ABS},    {gSBC,0,DRX},    {gINC,0,DRX},    {gSBC,0,DLY},    {gSED,0,IMP},    {gSBC,0,ABY},    {gPLX,0,IMP},    {gXCE,0,IMP},    {gJSR,0,AXI},    {gSBC,0,ABX},    {gINC,0,ABX},    {gSBC,0,ALX},
};

// The instruction being decoded.
static uint32_t g_address;
// Borrowed from the caller for the duration of a call; nothing here frees it.
static const uint8_t *g_bytes;
// The longest result, "-$80", takes five bytes with its terminator.
static char g_signed[8];

const char *g65816_dasm_signed_hex8(uint8_t value)
{
	// The byte is read as two's complement: 0xff gives 0x100 - 0xff = 1 and prints "-$1", 0x80
	// prints "-$80", and 0x7f prints "$7f".
	if (value & 0x80)
		snprintf(g_signed, sizeof(g_signed), "-$%x", 0x100 - value);
	else
		snprintf(g_signed, sizeof(g_signed), "$%x", value);
	return g_signed;
}

// The buffer must have room for DASM_BUFFER_SIZE characters. The opcode pointer must have four
// readable bytes even for a one-byte instruction, because the operand values are assembled before
// the mode is examined.
uint32_t g65816_dasm_disassemble(char *buffer, uint32_t pc, uint32_t bank, const uint8_t *oprom, int m_flag,
                                 int x_flag)
{
	// Masking the program counter keeps any higher bits from altering the bank.
	g_address = (bank << 16) | (pc & 0xffff);
	g_bytes = oprom;
	const g65816_opcode &op = opcodes[g_bytes[0]];
	// Operands are little-endian, and the three values are growing prefixes of the same bytes: af
	// 56 34 12 gives 0x56, 0x3456 and 0x123456, and prints "LDA $123456".
	uint32_t b1 = g_bytes[1];
	uint32_t w = b1 | (g_bytes[2] << 8);
	uint32_t l = w | (g_bytes[3] << 16);

	uint32_t flags = DASM_FLAG_SUPPORTED;
	// Testing the mnemonic rather than the opcode covers both JSR forms, 0x20 and 0xfc.
	if (op.mnemonic == gJSL || op.mnemonic == gJSR)
		flags |= DASM_FLAG_STEP_OVER;
	else if (op.mnemonic == gRTI || op.mnemonic == gRTL || op.mnemonic == gRTS)
		flags |= DASM_FLAG_STEP_OUT;

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	out.put("%s", mnemonics[op.mnemonic]);
	// Relative targets are computed in 16 bits and then joined to this bank, so a branch past
	// either end wraps within the bank.
	uint32_t bankbase = g_address & 0xff0000;
	switch (op.mode)
	{
		// No leading space, unlike the other operands, so the accumulator form reads "ASLA".
		case ACC: out.put("A"); return 1 | flags;
		case REL:
			// The displacement counts from the next instruction, hence the 2. At 0x018000 a byte
			// of 0x80 gives 0x018002 - 0x80, printed as "017f82 (-$80)".
			out.put(" %06x (%s)", bankbase | ((g_address + 2 + int8_t(b1)) & 0xffff), g65816_dasm_signed_hex8(uint8_t(b1)));
			return 2 | flags;
		case RLL:
			// The word needs no sign extension because the sum is cut to 16 bits. At offset
			// 0x8000, 0xfffd gives 0x8000 + 3 + 0xfffd = 0x18000, so the target is 0x8000 and the
			// displacement prints as "-$3".
			out.put(" %06x (%s$%x)", bankbase | ((g_address + 3 + w) & 0xffff), (w & 0x8000) ? "-" : "",
			        (w & 0x8000) ? 0x10000 - w : w);
			return 3 | flags;
		case IMM:
			// A zero flag means 16 bits. With M clear, a9 34 12 is "LDA #$1234" and three bytes
			// long; with M set it is "LDA #$34" and two, so a wrong flag also misplaces the start
			// of the next instruction.
			if ((op.width == 1 && m_flag == 0) || (op.width == 2 && x_flag == 0))
			{
				out.put(" #$%04x", w);
				return 3 | flags;
			}
			out.put(" #$%02x", b1);
			return 2 | flags;
		// Always one operand byte whatever the flags, as REP, SEP, BRK and COP need.
		case IM8: out.put(" #$%02x", b1); return 2 | flags;
		case ABS: out.put(" $%04x", w); return 3 | flags;
		case ABI: out.put(" ($%04x)", w); return 3 | flags;
		case AXI: out.put(" ($%04x,X)", w); return 3 | flags;
		case ALG: out.put(" $%06x", l); return 4 | flags;
		case ALX: out.put(" $%06x,X", l); return 4 | flags;
		case ABX: out.put(" $%04x,X", w); return 3 | flags;
		case ABY: out.put(" $%04x,Y", w); return 3 | flags;
		case DIR: out.put(" $%02x", b1); return 2 | flags;
		case DIN: out.put(" ($%02x)", b1); return 2 | flags;
		case DIY: out.put(" ($%02x),Y", b1); return 2 | flags;
		case DIL: out.put(" [$%02x]", b1); return 2 | flags;
		case DLY: out.put(" [$%02x],Y", b1); return 2 | flags;
		case DRX: out.put(" $%02x,X", b1); return 2 | flags;
		case DRY: out.put(" $%02x,Y", b1); return 2 | flags;
		case DXI: out.put(" ($%02x,X)", b1); return 2 | flags;
		case SRL: out.put(" %s,S", g65816_dasm_signed_hex8(uint8_t(b1))); return 2 | flags;
		case SRY: out.put(" (%s,S),Y", g65816_dasm_signed_hex8(uint8_t(b1))); return 2 | flags;
		// The encoding stores the destination bank first, but the text puts the source first: 54
		// 02 01 prints "MVN $01, $02".
		case BLK: out.put(" $%02x, $%02x", g_bytes[2], b1); return 3 | flags;
		// Reached only by IMP, as every other mode has a case above.
		default: return 1 | flags;
	}
}
