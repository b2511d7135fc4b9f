// cop400dasm.cpp - COP400 disassembler: one body for the three instruction
// sets, the level saying which.
#include "emu/cpu/cop400/cop400dasm.h"

// Turns one or two opcode bytes into text and returns the instruction length combined with
// debugger step flags. The three entry points at the end pass their level to one shared decoder,
// which tries a table of one-byte mnemonics and then tests opcode ranges in sequence, returning at
// the first match. The sequence matters where ranges overlap: LQID and JID lie inside the range of
// the short jumps and have to be picked out before it. Nothing is kept between calls; the text
// depends on the bytes, the level and, for short jumps, the program counter.
enum cop400_level
{
	COP410,   // 9-bit jump addresses, LEI the only 0x33 operation
	COP420,   // 10-bit jump addresses, the 0x33 operations
	COP444    // the COP420's and CTMA, HALT, IT, CAMT
};

// One-byte instructions that every level has, by opcode; null elsewhere.
static const char *const plain[0x80] =
{
	//        x0          x1          x2          x3          x4          x5          x6          x7          x8 - xF
	/* 0x */ "CLRA",     "SKMBZ 0",  "XOR",      "SKMBZ 2",  "XIS 0",    "LD 0",     "X 0",      "XDS 0",    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 1x */ nullptr,    "SKMBZ 1",  nullptr,    "SKMBZ 3",  "XIS 1",    "LD 1",     "X 1",      "XDS 1",    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 2x */ "SKC",      "SKE",      "SC",       nullptr,    "XIS 2",    "LD 2",     "X 2",      "XDS 2",    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 3x */ "ASC",      "ADD",      "RC",       nullptr,    "XIS 3",    "LD 3",     "X 3",      "XDS 3",    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	/* 4x */ "COMP",     nullptr,    "RMB 2",    "RMB 3",    "NOP",      "RMB 1",    "SMB 2",    "SMB 1",    "RET",   "RETSK", nullptr, "SMB 3", "RMB 0", "SMB 0", "CBA",   "XAS",
	/* 5x */ "CAB",      nullptr,    nullptr,    nullptr,    nullptr,    nullptr,    nullptr,    nullptr,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

static uint32_t cop400_dasm(cop400_level level, char *buffer, uint32_t pc, const uint8_t *oprom)
{
	// The second byte is read before its need is known, so oprom must hold two bytes even at a
	// one-byte instruction.
	uint8_t op = oprom[0], b = oprom[1];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	const uint32_t S = DASM_FLAG_SUPPORTED;

	// A null entry is not yet invalid: it falls through to the tests below, which handle operands,
	// prefixes and level differences.
	if (op < 0x60 && plain[op] != nullptr)
	{
		out.put("%s", plain[op]);
		return 1 | S | (op == 0x48 || op == 0x49 ? DASM_FLAG_STEP_OUT : 0);
	}
	if (op < 0x40 && (op & 0x0f) >= 8)
	{
		// The data digit is stored less one and wraps: 08h gives LBI 0,9 and 1Fh gives LBI 1,0.
		out.put("LBI %u,%u", op >> 4, (op + 1) & 0xf);
		return 1 | S;
	}
	if (op == 0x10 || op == 0x12 || op == 0x41 || op == 0x4a)
	{
		if (level == COP410)
			out.put("Invalid");
		else
			out.put("%s", op == 0x10 ? "CASC" : op == 0x12 ? "XABR" : op == 0x41 ? "SKT" : "ADT");
		return 1 | S;
	}
	if (op == 0x23)
	{
		// Bits 4-5 of the second byte are the register and bits 0-3 the digit, so 23h BFh is XAD
		// 3,f. An invalid second byte still counts towards the length.
		if (b >= 0x80 && b <= 0xbf)
			out.put("XAD %x,%x", (b >> 4) & 3, b & 0xf);
		else if (level != COP410 && b < 0x40)
			out.put("LDD %x,%x", (b >> 4) & 3, b & 0xf);
		else
			out.put("Invalid");
		return 2 | S;
	}
	if (op == 0x33)
	{
		if (level == COP410)
		{
			// At this level the upper half of the second byte is ignored.
			out.put("LEI %x", b & 0xf);
			return 2 | S;
		}
		static const char *const prefixed[0x40] =
		{
			nullptr, "SKGBZ 0", nullptr, "SKGBZ 2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			nullptr, "SKGBZ 1", nullptr, "SKGBZ 3", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			nullptr, "SKGZ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ININ", "INIL", "ING", nullptr, "CQMA", nullptr, "INL", "CTMA",
			nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "HALT", "IT", "OMG", nullptr, "CAMQ", nullptr, "OBD", "CAMT",
		};
		bool cop444_only = b == 0x2f || b == 0x38 || b == 0x39 || b == 0x3f;
		// The range test comes first because it keeps b inside the 64-entry table.
		if (b < 0x40 && prefixed[b] != nullptr && (level == COP444 || !cop444_only))
			out.put("%s", prefixed[b]);
		else if (b >= 0x50 && b <= 0x5f)
			out.put("OGI %u", b & 0xf);
		else if (b >= 0x60 && b <= 0x6f)
			out.put("LEI %u", b & 0xf);
		else if (b >= 0x80 && b <= 0xbf)
			out.put("LBI %u,%u", (b >> 4) & 3, b & 0xf);
		else
			out.put("Invalid");
		return 2 | S;
	}
	if (op >= 0x51 && op <= 0x5f)
	{
		// An operand of 0 cannot occur here: 50h is CAB and was already found in the table.
		out.put("AISC %u", op & 0xf);
		return 1 | S;
	}
	if (op >= 0x60 && op <= 0x6f)
	{
		uint32_t pages = level == COP410 ? 2 : 4;
		uint32_t mask = level == COP410 ? 0x1ff : 0x3ff;
		uint32_t index = op & 7;
		// A page number too high for the level is reported as one byte long, so decoding resumes
		// at the byte that would have held the low address.
		if (index >= pages)
		{
			out.put("Invalid");
			return 1 | S;
		}
		bool call = (op & 8) != 0;
		// The mask strips the opcode bits left above the address: 69h 23h gives 6900h, masked to
		// 100h, and prints JSR 123.
		out.put(call ? "JSR %x" : "JMP %x", ((op << 8) & mask) | b);
		return 2 | S | (call ? DASM_FLAG_STEP_OVER : 0);
	}
	if (op >= 0x70 && op <= 0x7f)
	{
		out.put("STII %u", op & 0xf);
		return 1 | S;
	}
	if (op == 0xbf)
	{
		out.put("LQID");
		return 1 | S;
	}
	if (op == 0xff)
	{
		out.put("JID");
		return 1 | S;
	}
	if (op >= 0x80)
	{
		// JP within the subroutine pages 2 and 3, JSRP into page 2 from
		// elsewhere, JP within the current page
		uint32_t page = pc & 0x3e0;
		// Inside these two pages a jump carries seven address bits and reaches both, so there is
		// no JSRP form: at 0A5h, D0h prints JP d0. Elsewhere six bits are carried: at 145h, C9h
		// prints JP 149 and 85h prints JSRP 85.
		if (page >= 0x080 && page <= 0x0ff)
			out.put("JP %x", (pc & 0x380) | (op & 0x7f));
		else if (op < 0xc0)
		{
			out.put("JSRP %x", (op & 0x3f) | 0x80);
			return 1 | S | DASM_FLAG_STEP_OVER;
		}
		else
			out.put("JP %x", (pc & 0x3c0) | (op & 0x3f));
		return 1 | S;
	}
	out.put("Invalid");
	return 1 | S;
}

DASM_ENTRY(cop410_dasm)
{
	(void)device;
	(void)opram;
	(void)options;
	return cop400_dasm(COP410, buffer, pc, oprom);
}

DASM_ENTRY(cop420_dasm)
{
	(void)device;
	(void)opram;
	(void)options;
	return cop400_dasm(COP420, buffer, pc, oprom);
}

// Output differs from cop420_dasm in four second bytes after 33h: 2Fh, 38h, 39h and 3Fh.
DASM_ENTRY(cop444_dasm)
{
	(void)device;
	(void)opram;
	(void)options;
	return cop400_dasm(COP444, buffer, pc, oprom);
}
