// cdp1802dasm.cpp - CDP1802 disassembler: one entry per opcode, drawn as the
// opcode map; rows addressed by a register name only their first entry.
#include "emu/cpu/cdp1802/cdp1802dasm.h"

enum cdp1802_kind : uint8_t
{
	IMM = 1,   // #12
	INH,       // nothing
	REG,       // R5: the low nibble
	PORT,      // 1: the port
	SBR,       // 1234: short branch in the page of pc + 2
	LBR        // 1234: long branch
};

struct cdp1802_opcode
{
	const char *name;
	uint8_t     kind;
};

#define R(name) {name, REG}
#define RR      {nullptr, REG}
#define ROW(name) R(name), RR, RR, RR, RR, RR, RR, RR, RR, RR, RR, RR, RR, RR, RR, RR

static const cdp1802_opcode opcodes[256] =
{
	//       x0              x1              x2              x3              x4              x5              x6              x7              x8              x9              xA              xB              xC              xD              xE              xF
	/* 0x */ {"IDL",INH},    {"LDN",REG},    RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,             RR,
	/* 1x */ ROW("INC"),
	/* 2x */ ROW("DEC"),
	/* 3x */ {"BR",SBR},     {"BQ",SBR},     {"BZ",SBR},     {"BDF",SBR},    {"B1",SBR},     {"B2",SBR},     {"B3",SBR},     {"B4",SBR},     {"SKP",SBR},    {"BNQ",SBR},    {"BNZ",SBR},    {"BNF",SBR},    {"BN1",SBR},    {"BN2",SBR},    {"BN3",SBR},    {"BN4",SBR},
	/* 4x */ ROW("LDA"),
	/* 5x */ ROW("STR"),
	/* 6x */ {"IRX",INH},    {"OUT",PORT},   {"OUT",PORT},   {"OUT",PORT},   {"OUT",PORT},   {"OUT",PORT},   {"OUT",PORT},   {"OUT",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},   {"INP",PORT},
	/* 7x */ {"RET",INH},    {"DIS",INH},    {"LDXA",INH},   {"STXD",INH},   {"ADC",INH},    {"SDB",INH},    {"SHRC",INH},   {"SMB",INH},    {"SAV",INH},    {"MARK",INH},   {"REQ",INH},    {"SEQ",INH},    {"ADCI",IMM},   {"SDBI",IMM},   {"SHLC",INH},   {"SMBI",IMM},
	/* 8x */ ROW("GLO"),
	/* 9x */ ROW("GHI"),
	/* Ax */ ROW("PLO"),
	/* Bx */ ROW("PHI"),
	/* Cx */ {"LBR",LBR},    {"LBQ",LBR},    {"LBZ",LBR},    {"LBDF",LBR},   {"NOP",INH},    {"LSNQ",INH},   {"LSNZ",INH},   {"LSNF",INH},   {"LSKP",INH},   {"LBNQ",LBR},   {"LBNZ",LBR},   {"LBNF",LBR},   {"LSIE",INH},   {"LSQ",INH},    {"LSZ",INH},    {"LSDF",INH},
	/* Dx */ ROW("SEP"),
	/* Ex */ ROW("SEX"),
	/* Fx */ {"LDX",INH},    {"OR",INH},     {"AND",INH},    {"XOR",INH},    {"ADD",INH},    {"SD",INH},     {"SHR",INH},    {"SM",INH},     {"LDI",IMM},    {"ORI",IMM},    {"ANI",IMM},    {"XRI",IMM},    {"ADI",IMM},    {"SDI",IMM},    {"SHL",INH},    {"SMI",IMM},
};

#undef ROW
#undef RR
#undef R

DASM_ENTRY(cdp1802_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	uint8_t op = oprom[0];
	const cdp1802_opcode &entry = opcodes[op];
	uint32_t flags = DASM_FLAG_SUPPORTED;
	if ((op & 0xf0) == 0xd0)
		flags |= DASM_FLAG_STEP_OVER;
	else if (op == 0x70 || op == 0x71)
		flags |= DASM_FLAG_STEP_OUT;

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	switch (entry.kind)
	{
		case REG:
			// a register row's name stands in its first entry (LDN at 0x01)
			out.put("%-5sR%.1x", (op < 0x10 ? opcodes[1] : opcodes[op & 0xf0]).name, op & 15);
			return 1 | flags;
		case PORT:
			out.put("%-5s%d", entry.name, op & 7);
			return 1 | flags;
		case IMM:
			out.put("%-5s#%.2x", entry.name, oprom[1]);
			return 2 | flags;
		case SBR:
			out.put("%-5s%.4x", entry.name, ((pc + 2) & 0xff00) | oprom[1]);
			return 2 | flags;
		case LBR:
			out.put("%-5s%.4x", entry.name, (oprom[1] << 8) | oprom[2]);
			return 3 | flags;
		default:
			out.put("%-5s", entry.name);
			return 1 | flags;
	}
}
