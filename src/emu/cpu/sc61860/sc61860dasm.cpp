// sc61860dasm.cpp - SC61860 disassembler: LP and CAL decoded by their fixed
// fields, everything else through a table of mnemonic and operand kind.
#include "emu/cpu/sc61860/sc61860dasm.h"

// Operand kinds: undefined, none, byte, word, forward and backward relative,
// word (jumps), byte and word, none but padded.
enum sc61860_kind : uint8_t { UND, NONE, BYTE, WORD, FWD, BWD, JUMP, BYTE_WORD, PAD };

struct sc61860_op
{
	const char *name;
	uint8_t     kind;
};

#define U { "?", UND }
static const sc61860_op ops[256] =
{
	// 0x
	{"LII",BYTE},{"LIJ",BYTE},{"LIA",BYTE},{"LIB",BYTE},{"IX",NONE},{"DX",NONE},{"IY",NONE},{"DY",NONE},
	{"MVW",NONE},{"EXW",NONE},{"MVB",NONE},{"EXB",NONE},{"ADN",NONE},{"SBN",NONE},{"ADW",NONE},{"SBW",NONE},
	// 1x
	{"LIDP",WORD},{"LIDL",BYTE},{"LIP",BYTE},{"LIQ",BYTE},{"ADB",NONE},{"SBB",NONE},{"LIDP",WORD},{"LIDL",BYTE},
	{"MVWD",NONE},{"EXWD",NONE},{"MVBD",NONE},{"EXBD",NONE},{"SRW",NONE},{"SLW",NONE},{"FILM",NONE},{"FILD",NONE},
	// 2x
	{"LDP",NONE},{"LPQ",NONE},{"LPR",NONE},U,{"IXL",NONE},{"DXL",NONE},{"IYS",NONE},{"DYS",NONE},
	{"JRNZP",FWD},{"JRNZM",BWD},{"JRNCP",FWD},{"JRNCM",BWD},{"JRP",FWD},{"JRM",BWD},U,{"LOOP",BWD},
	// 3x
	{"STP",NONE},{"STQ",NONE},{"STR",NONE},U,{"PUSH",NONE},{"DATA",NONE},U,{"RTN",NONE},
	{"JRZP",FWD},{"JRZM",BWD},{"JRCP",FWD},{"JRCM",BWD},U,U,U,U,
	// 4x
	{"INCI",NONE},{"DECI",NONE},{"INCA",NONE},{"DECA",NONE},{"ADM",NONE},{"SBM",NONE},{"ANMA",NONE},{"ORMA",NONE},
	{"INCK",NONE},{"DECK",NONE},{"INCV",NONE},{"DECV",NONE},{"INA",NONE},{"NOPW",NONE},{"WAIT",BYTE},{"IPXL",NONE},
	// 5x
	{"INCP",NONE},{"DECP",NONE},{"STD",NONE},{"MVDM",NONE},{"READM",NONE},{"MVMD",NONE},{"READ",NONE},{"LDD",NONE},
	{"SWP",NONE},{"LDM",NONE},{"SL",NONE},{"POP",NONE},U,{"OUTA",NONE},U,{"OUTF",NONE},
	// 6x
	{"ANIM",BYTE},{"ORIM",BYTE},{"TSIM",BYTE},{"CPIM",BYTE},{"ANIA",BYTE},{"ORIA",BYTE},{"TSIA",BYTE},{"CPIA",BYTE},
	U,{"ETC",PAD},U,{"TEST",BYTE},U,U,U,{"IPXH",NONE},
	// 7x
	{"ADIM",BYTE},{"SBIM",BYTE},U,U,{"ADIA",BYTE},{"SBIA",BYTE},U,U,
	{"CALL",JUMP},{"JP",JUMP},{"PTC",BYTE_WORD},U,{"JPNZ",JUMP},{"JPNC",JUMP},{"JPZ",JUMP},{"JPC",JUMP},
	// 8x-Bx: LP n, decoded before the table
	{"LP",BYTE},U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
	U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
	U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
	U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
	// Cx
	{"INCJ",NONE},{"DECJ",NONE},{"INCB",NONE},{"DECB",NONE},{"ACDM",NONE},{"SBCM",NONE},U,{"CPMA",NONE},
	{"INCL",NONE},{"DECL",NONE},{"INCW",NONE},{"DECW",NONE},{"INB",NONE},U,{"NOPT",NONE},U,
	// Dx
	{"SC",NONE},{"RC",NONE},{"SR",NONE},U,{"ANID",BYTE},{"ORID",BYTE},{"TSID",BYTE},U,
	{"LEAVE",NONE},U,{"EXAB",NONE},{"EXAM",NONE},U,{"OUTB",NONE},U,{"OUTC",NONE},
	// Ex-Fx: CAL nnnn, decoded before the table
	{"CAL",WORD},U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
	U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,U,
};
#undef U

// The result is the bare length: no DASM_FLAG_SUPPORTED, no step flags, so
// the debugger steps CALL, CAL and RTN like any other instruction.
DASM_ENTRY(sc61860_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	uint8_t op = oprom[0];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (op >= 0x80 && op <= 0xbf)
	{
		out.put("%-6s%.2x", ops[0x80].name, op & 0x3f);
		return 1;
	}
	if (op >= 0xe0)
	{
		out.put("%-6s%.4x", ops[0xe0].name, ((op & 0x1f) << 8) | oprom[1]);
		return 2;
	}

	const sc61860_op &entry = ops[op];
	uint32_t length = 1;
	switch (entry.kind)
	{
		case UND: out.put("?%.2x", op); break;
		case NONE: out.put("%s", entry.name); break;
		case BYTE: out.put("%-6s%.2x", entry.name, oprom[1]); length = 2; break;
		case WORD:
		case JUMP: out.put("%-6s%.4x", entry.name, (oprom[1] << 8) | oprom[2]); length = 3; break;
		case FWD: out.put("%-6s%.4x", entry.name, (pc + oprom[1]) & 0xffff); length = 2; break;
		case BWD: out.put("%-6s%.4x", entry.name, (pc - oprom[1]) & 0xffff); length = 2; break;
		case BYTE_WORD:
			out.put("%-6s%.2x,%.4x", entry.name, oprom[1], (oprom[2] << 8) | oprom[3]);
			length = 4;
			break;
		case PAD: out.put("%-6s", entry.name); break;
	}
	return length;
}
