// z8dasm.cpp - Z8 disassembler: one table drawn as the opcode map, each entry
// a mnemonic and the form of its operands.
#include "emu/cpu/z8/z8dasm.h"

// Turns Z8 machine code into one line of text per call and reports how many bytes that line
// consumed. The opcode byte selects an entry in a 256-entry map, which yields a mnemonic and a
// form; the form selects up to two operand kinds, and each kind is formatted from the opcode and
// the two bytes behind it. The instruction length is not stored anywhere: it follows from the
// highest byte the printed operands used. The tables are tied together by position, so an enum and
// the array it indexes must change together. No state is kept between calls.
enum z8_mnemonic : uint8_t
{
	zADC, zADD, zAND, zCALL, zCCF, zCLR, zCOM, zCP, zDA, zDEC, zDECW, zDI, zDJNZ, zEI, zILL, zINC,
	zINCW, zIRET, zJP, zJR, zLD, zLDC, zLDCI, zLDE, zLDEI, zNOP, zOR, zPOP, zPUSH, zRCF, zRET, zRL,
	zRLC, zRR, zRRC, zSBC, zSCF, zSRA, zSRP, zSUB, zSWAP, zTCM, zTM, zXOR
};

// Indexed by z8_mnemonic, so the order must match that enum entry for entry; a name inserted in
// only one of them shifts each later mnemonic.
static const char *const mnemonics[] =
{
	"ADC", "ADD", "AND", "CALL", "CCF", "CLR", "COM", "CP", "DA", "DEC", "DECW", "DI", "DJNZ", "EI", "Illegal", "INC",
	"INCW", "IRET", "JP", "JR", "LD", "LDC", "LDCI", "LDE", "LDEI", "NOP", "OR", "POP", "PUSH", "RCF", "RET", "RL",
	"RLC", "RR", "RRC", "SBC", "SCF", "SRA", "SRP", "SUB", "SWAP", "TCM", "TM", "XOR"
};

// One operand. b1 and b2 are the bytes behind the opcode; h and l the
// nibbles of b1; n the high nibble of the opcode.
enum z8_operand : uint8_t
{
	oNONE,
	oR1, oR2,       // register address b1 or b2
	oIR1, oIR2,     // indirect register address
	oIRR1,          // indirect register pair (JP, CALL)
	oRR1,           // word register (INCW, DECW)
	// orN takes its register from the opcode itself and so uses no operand byte, whereas orH and
	// orL share b1.
	orH, orL, orN,  // working register from a nibble
	oIrH, oIrL,     // indirect working register
	oIrrL,          // indirect working register pair
	oIM1, oIM2,     // immediate
	oDA,            // b1 b2 as an address
	oRA,            // relative target
	oXL, oXH,       // b2 indexed by the register of nibble l or h
	// Handled in z8_disassemble rather than in operand(), because the comma has to vanish together
	// with the condition.
	oCC             // condition of the high nibble, with its comma
};

// The operand pairs of the opcode map.
enum z8_form : uint8_t
{
	// The names give the operands in printed order, destination first, not in byte order. R2R1
	// prints b2 before b1, so 04 E1 E2 reads "ADD  R2, R1".
	NONE, R1, IR1, IRR1, IM1, RR1, DA, N,
	RHRL, RHIrL, R2R1, R2IR1, R1IM2, IR1IM2, IR1R2, IrHRL,
	RHIrrL, IrHIrrL, IrrLRH, IrrLIrH, RHXL, RLXH,
	NR1, R1N, NRA, CCRA, NIM1, CCDA,
	Z8_FORM_COUNT
};

// Indexed by z8_form, in the same order. A single operand must stand in the first slot, since the
// printing loop stops at the first oNONE.
static const z8_operand forms[Z8_FORM_COUNT][2] =
{
	{oNONE,oNONE}, {oR1,oNONE}, {oIR1,oNONE}, {oIRR1,oNONE}, {oIM1,oNONE}, {oRR1,oNONE}, {oDA,oNONE}, {orN,oNONE},
	{orH,orL}, {orH,oIrL}, {oR2,oR1}, {oR2,oIR1}, {oR1,oIM2}, {oIR1,oIM2}, {oIR1,oR2}, {oIrH,orL},
	{orH,oIrrL}, {oIrH,oIrrL}, {oIrrL,orH}, {oIrrL,oIrH}, {orH,oXL}, {orL,oXH},
	{orN,oR1}, {oR1,orN}, {orN,oRA}, {oCC,oRA}, {orN,oIM1}, {oCC,oDA},
};

struct z8_opcode
{
	uint8_t mnemonic;
	uint8_t form;
};

// The index is the opcode: row is the high nibble, column the low one. Columns 8 to E repeat the
// same entry in each row because there the high nibble is itself an operand, a register or a
// condition: 5C 7F is "LD   R5, #7Fh".
static const z8_opcode opcodes[256] =
{
	//       x0                 x1                 x2                 x3                 x4                 x5                 x6                 x7                 x8                 x9                 xA                 xB                 xC                 xD                 xE                 xF
	/* 0x */ {zDEC,R1},         {zDEC,IR1},        {zADD,RHRL},       {zADD,RHIrL},      {zADD,R2R1},       {zADD,R2IR1},      {zADD,R1IM2},      {zADD,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 1x */ {zRLC,R1},         {zRLC,IR1},        {zADC,RHRL},       {zADC,RHIrL},      {zADC,R2R1},       {zADC,R2IR1},      {zADC,R1IM2},      {zADC,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 2x */ {zINC,R1},         {zINC,IR1},        {zSUB,RHRL},       {zSUB,RHIrL},      {zSUB,R2R1},       {zSUB,R2IR1},      {zSUB,R1IM2},      {zSUB,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 3x */ {zJP,IRR1},        {zSRP,IM1},        {zSBC,RHRL},       {zSBC,RHIrL},      {zSBC,R2R1},       {zSBC,R2IR1},      {zSBC,R1IM2},      {zSBC,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 4x */ {zDA,R1},          {zDA,IR1},         {zOR,RHRL},        {zOR,RHIrL},       {zOR,R2R1},        {zOR,R2IR1},       {zOR,R1IM2},       {zOR,IR1IM2},      {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 5x */ {zPOP,R1},         {zPOP,IR1},        {zAND,RHRL},       {zAND,RHIrL},      {zAND,R2R1},       {zAND,R2IR1},      {zAND,R1IM2},      {zAND,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 6x */ {zCOM,R1},         {zCOM,IR1},        {zTCM,RHRL},       {zTCM,RHIrL},      {zTCM,R2R1},       {zTCM,R2IR1},      {zTCM,R1IM2},      {zTCM,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 7x */ {zPUSH,R1},        {zPUSH,IR1},       {zTM,RHRL},        {zTM,RHIrL},       {zTM,R2R1},        {zTM,R2IR1},       {zTM,R1IM2},       {zTM,IR1IM2},      {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zILL,NONE},
	/* 8x */ {zDECW,RR1},       {zDECW,IR1},       {zLDE,RHIrrL},     {zLDEI,IrHIrrL},   {zILL,NONE},       {zILL,NONE},       {zILL,NONE},       {zILL,NONE},       {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zDI,NONE},
	/* 9x */ {zRL,R1},          {zRL,IR1},         {zLDE,IrrLRH},     {zLDEI,IrrLIrH},   {zILL,NONE},       {zILL,NONE},       {zILL,NONE},       {zILL,NONE},       {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zEI,NONE},
	/* Ax */ {zINCW,RR1},       {zINCW,IR1},       {zCP,RHRL},        {zCP,RHIrL},       {zCP,R2R1},        {zCP,R2IR1},       {zCP,R1IM2},       {zCP,IR1IM2},      {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zRET,NONE},
	/* Bx */ {zCLR,R1},         {zCLR,IR1},        {zXOR,RHRL},       {zXOR,RHIrL},      {zXOR,R2R1},       {zXOR,R2IR1},      {zXOR,R1IM2},      {zXOR,IR1IM2},     {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zIRET,NONE},
	/* Cx */ {zRRC,R1},         {zRRC,IR1},        {zLDC,RHIrrL},     {zLDCI,IrHIrrL},   {zILL,NONE},       {zILL,NONE},       {zILL,NONE},       {zLD,RHXL},        {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zRCF,NONE},
	/* Dx */ {zSRA,R1},         {zSRA,IR1},        {zLDC,IrrLRH},     {zLDCI,IrrLIrH},   {zCALL,IRR1},      {zILL,NONE},       {zCALL,DA},        {zLD,RLXH},        {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zSCF,NONE},
	/* Ex */ {zRR,R1},          {zRR,IR1},         {zILL,NONE},       {zLD,RHIrL},       {zLD,R2R1},        {zLD,R2IR1},       {zLD,R1IM2},       {zLD,IR1IM2},      {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zCCF,NONE},
	/* Fx */ {zSWAP,R1},        {zSWAP,IR1},       {zILL,NONE},       {zLD,IrHRL},       {zILL,NONE},       {zLD,IR1R2},       {zILL,NONE},       {zILL,NONE},       {zLD,NR1},         {zLD,R1N},         {zDJNZ,NRA},       {zJR,CCRA},        {zLD,NIM1},        {zJP,CCDA},        {zINC,N},          {zNOP,NONE},
};

// Indexed by the low nibble of a register address F0-FF.
static const char *const register_names[16] =
{
	"SIO", "TMR", "T1", "PRE1", "T0", "PRE0", "P2M", "P3M", "P01M", "IPR", "IRQ", "IMR", "FLAGS", "RP", "SPH", "SPL"
};

// Indexed by the high nibble of a JR or JP opcode. Entry 8 is null because that jump is
// unconditional and prints no condition: 8D 12 34 gives "JP   1234h".
static const char *const conditions[16] =
{
	"F", "LT", "LE", "ULE", "OV", "MI", "Z", "C", nullptr, "GE", "GT", "UGT", "NOV", "PL", "NZ", "NC"
};

// Writes one operand; returns the highest byte it used (0 none, 1 b1, 2 b2).
static uint32_t operand(dasm_line &out, z8_operand kind, uint32_t pc, const uint8_t *bytes)
{
	// All three bytes are read whatever the operand kind, so the caller must supply three readable
	// bytes even for a one-byte instruction such as INC R5.
	uint8_t op = bytes[0], b1 = bytes[1], b2 = bytes[2];
	uint8_t h = b1 >> 4, l = b1 & 15;
	switch (kind)
	{
		case oR1: case oR2:
		{
			uint8_t reg = kind == oR1 ? b1 : b2;
			// Addresses E0-EF are the encoding for a working register of the current group, so E5
			// prints as R5. The remaining ranges give 02 as P2, FD as RP and 3C as 3Ch.
			if ((reg & 0xf0) == 0xe0)
				out.put("R%u", reg & 15);
			else if (reg <= 0x03)
				out.put("P%u", reg);
			else if (reg >= 0xf0)
				out.put("%s", register_names[reg & 15]);
			else
				out.put("%02Xh", reg);
			return kind == oR1 ? 1 : 2;
		}
		case oIR1: case oIR2:
		{
			// Ports and control registers keep their hex address here: 02 prints as @02h, not @P2.
			uint8_t reg = kind == oIR1 ? b1 : b2;
			if ((reg & 0xf0) == 0xe0)
				out.put("@R%u", reg & 15);
			else
				out.put("@%02Xh", reg);
			return kind == oIR1 ? 1 : 2;
		}
		case oIRR1:
			if ((b1 & 0xf0) == 0xe0)
				out.put("@RR%u", b1 & 15);
			else
				out.put("@%02Xh", b1);
			return 1;
		case oRR1:
			if ((b1 & 0xf0) == 0xe0)
				out.put("R%u", b1 & 15);
			else
				out.put("%02Xh", b1);
			return 1;
		case orH: out.put("R%u", h); return 1;
		case orL: out.put("R%u", l); return 1;
		// Returns 0 because the register number sits in the opcode; this is what makes INC Rn one
		// byte long.
		case orN: out.put("R%u", op >> 4); return 0;
		case oIrH: out.put("@R%u", h); return 1;
		case oIrL: out.put("@R%u", l); return 1;
		case oIrrL: out.put("@RR%u", l); return 1;
		case oIM1: out.put("#%02Xh", b1); return 1;
		case oIM2: out.put("#%02Xh", b2); return 2;
		case oDA: out.put("%04Xh", (b1 << 8) | b2); return 2;
		// The displacement is signed and counts from the next instruction; the 2 is the length of
		// JR and DJNZ, the instructions with this operand. At 0100 a displacement of FE gives 0100
		// + 2 - 2 = 0100h, a jump to itself. The mask wraps the target within the 16-bit program
		// space.
		case oRA: out.put("%04Xh", (pc + 2 + int8_t(b1)) & 0xffff); return 1;
		// b2 is the offset and a nibble of b1 the index register: C7 35 20 prints "LD   R3,
		// 20h(R5)".
		case oXL: out.put("%02Xh(R%u)", b2, l); return 2;
		case oXH: out.put("%02Xh(R%u)", b2, h); return 2;
		default: return 0;
	}
}

DASM_ENTRY(z8_disassemble)
{
	(void)device;
	(void)options;
	(void)opram;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// The even addresses 0 to 10 hold the six interrupt vectors, high byte first, so they are
	// shown as words and not decoded as opcodes. At address 4 the bytes 08 12 give "IRQ2 Vector
	// 0812h". The pc test must come before the opcode lookup.
	if (pc <= 10 && (pc & 1) == 0)
	{
		out.put("IRQ%u Vector %04Xh", pc / 2, (oprom[0] << 8) | oprom[1]);
		return 2 | DASM_FLAG_SUPPORTED;
	}

	const z8_opcode &entry = opcodes[oprom[0]];
	// An illegal opcode consumes one byte, so decoding resumes at the byte right behind it.
	if (entry.mnemonic == zILL)
	{
		out.put("Illegal");
		return 1 | DASM_FLAG_SUPPORTED;
	}
	// The flags are combined with the byte count in the return value.
	uint32_t flags = DASM_FLAG_SUPPORTED;
	if (entry.mnemonic == zCALL)
		flags |= DASM_FLAG_STEP_OVER;
	else if (entry.mnemonic == zRET || entry.mnemonic == zIRET)
		flags |= DASM_FLAG_STEP_OUT;

	// Padding to five columns lines the operands up; the longest mnemonics that get here have four
	// letters, so at least one blank follows.
	out.put("%-5s", mnemonics[entry.mnemonic]);
	uint32_t used = 0;
	const z8_operand *pair = forms[entry.form];
	for (int i = 0; i < 2 && pair[i] != oNONE; i++)
	{
		if (pair[i] == oCC)
		{
			// A null condition prints neither name nor comma, and the target follows directly.
			const char *condition = conditions[oprom[0] >> 4];
			if (condition != nullptr)
				out.put("%s, ", condition);
			continue;
		}
		// After a condition the separator is already written, so a second comma is suppressed for
		// those forms.
		if (i > 0 && pair[0] != oCC)
			out.put(", ");
		uint32_t last = operand(out, pair[i], pc, oprom);
		// The maximum is needed because operands may print in reverse byte order. With R2R1 the
		// first returns 2 and the second 1; keeping the last value would make a three-byte
		// instruction two bytes long.
		used = last > used ? last : used;
	}
	// The 1 counts the opcode, giving lengths of 1 to 3.
	return (1 + used) | flags;
}
