// v810dasm.cpp - V810 disassembler: one format per 6-bit opcode. In a
// format, the operands are listed by the opcode's layout.
#include "emu/cpu/v810/v810dasm.h"

// Turns the four bytes at an address into one line of text and returns the instruction's length
// joined with stepping flags. The top six bits of the first halfword pick an entry in the opcode
// table, whose form tells the switch in v810_disassemble which operands to pass to the format and
// in what order. Branches, bit-string and floating-point opcodes have an empty format and take
// their names from small tables instead. Nothing is kept between calls.
static const char *const registers[32] =
{
	"R0", "R1", "R2", "SP", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15",
	"R16", "R17", "R18", "R19", "R20", "R21", "R22", "R23", "R24", "R25", "R26", "R27", "R28", "R29", "R30", "R31"
};

// Takes the whole five-bit field. Numbers 8-23 and 26-31 have no name and print as "<Unk>",
// although the core stores them all the same.
static const char *system_register(uint32_t index)
{
	static const char *const names[8] = { "EIPC", "EIPSW", "FEPC", "FEPSW", "ECR", "PSW", "PIR", "TKCW" };
	if (index < 8)
		return names[index];
	return index == 24 ? "CHCW" : index == 25 ? "ADTRE" : "<Unk>";
}

// Indexed by bits 12-9. An entry and the one eight places on are opposites, such as BE at 2 and
// BNE at 10, matching the inverting bit in the core's condition().
static const char *const branches[16] =
{
	"BV", "BL", "BE", "BNH", "BN", "BR", "BLT", "BLE", "BNV", "BNL", "BNE", "BH", "BP", "NOP", "BGE", "BGT"
};

// The form fixes the number, type and order of the arguments given to an entry's format, so a
// format's conversions must agree with its form; a %s that receives a number would be read as a
// pointer.
enum v810_form : uint8_t
{
	R1R2,      // reg1, reg2
	JMP,       // [reg1]
	I5SR2,     // imm5 signed, reg2
	I5R2,      // imm5, reg2
	PLAIN,     // the text alone
	TRAP,      // imm5 signed
	LDSR,      // reg2, system register
	STSR,      // system register, reg2
	BITSTR,    // by reg1
	BCOND,     // branch by bits 9-12
	I16S,      // imm16 signed, reg1, reg2
	I16,       // imm16, reg1, reg2
	JUMP26,    // 26-bit displacement
	LOAD,      // imm16 signed [reg1], reg2
	STORE,     // reg2, imm16 signed [reg1]
	FLOAT      // by the second halfword
};

// length is in bytes, 2 or 4, and has to match what the core consumes, or the listing would fall
// out of step with execution.
struct v810_opcode
{
	const char *format;
	uint8_t     form;
	uint8_t     length;
};

static const v810_opcode opcodes[64] =
{
	/* 00 */ {"MOV %s,%s",R1R2,2},   {"ADD %s,%s",R1R2,2},   {"SUB %s,%s",R1R2,2},   {"CMP %s,%s",R1R2,2},
	/* 04 */ {"SHL %s,%s",R1R2,2},   {"SHR %s,%s",R1R2,2},   {"JMP [%s]",JMP,2},     {"SAR %s,%s",R1R2,2},
	/* 08 */ {"MUL %s,%s",R1R2,2},   {"DIV %s,%s",R1R2,2},   {"MULU %s,%s",R1R2,2},  {"DIVU %s,%s",R1R2,2},
	/* 0C */ {"OR %s,%s",R1R2,2},    {"AND %s,%s",R1R2,2},   {"XOR %s,%s",R1R2,2},   {"NOT %s,%s",R1R2,2},
	/* 10 */ {"MOV %X,%s",I5SR2,2},  {"ADD %X,%s",I5SR2,2},  {"SETF %X,%s",I5SR2,2}, {"CMP %X,%s",I5SR2,2},
	/* 14 */ {"SHL %X,%s",I5R2,2},   {"SHR %X,%s",I5R2,2},   {"EI",PLAIN,2},         {"SAR %X,%s",I5R2,2},
	/* 18 */ {"TRAP %X",TRAP,2},     {"RETI",PLAIN,2},       {"HALT",PLAIN,2},       {"Unk 0x1B",PLAIN,2},
	/* 1C */ {"LDSR %s,%s",LDSR,2},  {"STSR %s,%s",STSR,2},  {"DI",PLAIN,2},         {"",BITSTR,2},
	/* 20 */ {"",BCOND,2},           {"",BCOND,2},           {"",BCOND,2},           {"",BCOND,2},
	/* 24 */ {"",BCOND,2},           {"",BCOND,2},           {"",BCOND,2},           {"",BCOND,2},
	/* 28 */ {"MOVEA %X, %s, %s",I16S,4}, {"ADDI %X, %s, %s",I16S,4}, {"JR %X",JUMP26,4}, {"JAL %X",JUMP26,4},
	/* 2C */ {"ORI %X, %s, %s",I16,4},    {"ANDI %X, %s, %s",I16,4},  {"XORI %X, %s, %s",I16,4}, {"MOVHI %X, %s, %s",I16,4},
	/* 30 */ {"LDB %X[%s], %s",LOAD,4},   {"LDH %X[%s], %s",LOAD,4},  {"Unk 0x32",PLAIN,2},      {"LDW %X[%s], %s",LOAD,4},
	/* 34 */ {"STB %s, %X[%s]",STORE,4},  {"STH %s, %X[%s]",STORE,4}, {"Unk 0x36",PLAIN,2},      {"STW %s, %X[%s]",STORE,4},
	/* 38 */ {"INB %X[%s], %s",LOAD,4},   {"INH %X[%s], %s",LOAD,4},  {"CAXI %X[%s], %s",LOAD,4}, {"INW %X[%s], %s",LOAD,4},
	/* 3C */ {"OUTB %s, %X[%s]",STORE,4}, {"OUTH %s, %X[%s]",STORE,4}, {"",FLOAT,4},             {"OUTW %s, %X[%s]",STORE,4},
};

DASM_ENTRY(v810_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	// Both halfwords are assembled up front, so four bytes must be readable even when the
	// instruction turns out to be two bytes long.
	uint32_t first = oprom[0] | (oprom[1] << 8);
	uint32_t second = oprom[2] | (oprom[3] << 8);
	uint32_t opcode = first >> 10, reg1 = first & 31, reg2 = (first >> 5) & 31;
	// Bit 4 is the sign: a field of 1Fh becomes FFFFFFFFh. The shifts use the plain field through
	// I5R2, because their counts are unsigned.
	uint32_t imm5s = reg1 & 0x10 ? reg1 | 0xffffffe0 : reg1;
	uint32_t imm16s = second & 0x8000 ? second | 0xffff0000 : second;
	const v810_opcode &entry = opcodes[opcode];
	uint32_t flags = DASM_FLAG_SUPPORTED;

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	switch (entry.form)
	{
		case R1R2: out.put(entry.format, registers[reg1], registers[reg2]); break;
		case JMP:
			out.put(entry.format, registers[reg1]);
			// R31 holds JAL's link, so a jump through it is a return and is marked for the
			// debugger as leaving the routine.
			if (reg1 == 31)
				flags |= DASM_FLAG_STEP_OUT;
			break;
		case I5SR2: out.put(entry.format, imm5s, registers[reg2]); break;
		case I5R2: out.put(entry.format, reg1, registers[reg2]); break;
		case TRAP: out.put(entry.format, imm5s); break;
		case LDSR: out.put(entry.format, registers[reg2], system_register(reg1)); break;
		case STSR: out.put(entry.format, system_register(reg1), registers[reg2]); break;
		case BITSTR:
		{
			static const char *const names[16] =
			{
				"SCH0BSU", "SCH0BSD", "SCH1BSU", "SCH1BSD", nullptr, nullptr, nullptr, nullptr,
				"ORBSU", "ANDBSU", "XORBSU", "MOVBSU", "ORNBSU", "ANDNBSU", "XORNBSU", "NOTBSU"
			};
			// The unnamed entries are null pointers, so they must be screened out before the name
			// is printed.
			if (reg1 >= 4 && reg1 <= 6)
				out.put("UnkS %d", reg1);
			else if (reg1 < 16 && names[reg1] != nullptr)
				out.put("%s", names[reg1]);
			else
				out.put("UnkBS 0x%X", reg1);
			break;
		}
		case BCOND:
		{
			uint32_t condition = (first >> 9) & 15;
			// Bit 8 is the sign of the nine-bit displacement: 1FEh becomes FFFFFFFEh. At pc 1000h
			// the target printed is FFEh, counted from the branch itself as in op_bcond.
			uint32_t displacement = first & 0x100 ? (first & 0x1ff) | 0xfffffe00 : first & 0x1ff;
			if (condition == 13)
				out.put("NOP");
			else
				out.put("%s %X", branches[condition], pc + displacement);
			break;
		}
		case I16S: out.put(entry.format, imm16s, registers[reg1], registers[reg2]); break;
		case I16: out.put(entry.format, second, registers[reg1], registers[reg2]); break;
		case JUMP26:
		{
			uint32_t displacement = ((first & 0x3ff) << 16) | second;
			// Bit 25 is the sign of the 26-bit value: 3FFFFFEh becomes FFFFFFFEh, or -2.
			if (displacement & 0x2000000)
				displacement |= 0xfc000000;
			out.put(entry.format, pc + displacement);
			// JAL comes back to the following instruction, so it can be stepped over; JR shares
			// this form but leaves no link.
			if (opcode == 0x2b)
				flags |= DASM_FLAG_STEP_OVER;
			break;
		}
		case LOAD: out.put(entry.format, imm16s, registers[reg1], registers[reg2]); break;
		case STORE: out.put(entry.format, registers[reg2], imm16s, registers[reg1]); break;
		case FLOAT:
		{
			static const char *const names[12] =
			{
				"CMPF.S", nullptr, "CVT.WS", "CVT.SW", "ADDF.S", "SUBF.S", "MULF.S", "DIVF.S", nullptr, nullptr, nullptr, "TRNC.SW"
			};
			uint32_t sub = second >> 10;
			// The sub-opcode has six bits and can reach 63, so the bound must be tested before the
			// table is indexed.
			if (sub < 12 && names[sub] != nullptr)
				out.put("%s %s, %s", names[sub], registers[reg1], registers[reg2]);
			else
				out.put("Unkf 0x%X", sub);
			break;
		}
		default:
			// Printed as an argument and not as the format itself, so a percent sign in the text
			// could not be taken for a conversion.
			out.put("%s", entry.format);
			if (opcode == 0x19)
				flags |= DASM_FLAG_STEP_OUT;
			break;
	}
	return entry.length | flags;
}
