// apexcdasm.cpp - APEXC disassembler.
#include "emu/cpu/apexc/apexcdasm.h"

// Splits one big-endian instruction word into its X, Y, function and count fields and prints them
// as fixed-width columns. The function code indexes a sixteen-row table, whose layout number
// selects how the first columns are written; the Y address then follows for every layout.
struct apexc_function
{
	const char *name;
	int         layout;
};

// Layouts: 0 B, 1 l, 2 r, 3 X, 4 R and A, 5 S, 6 no address, 7 one address.
static const apexc_function functions[16] =
{
	{ "Stop", 6 }, { "I", 6 }, { "P", 6 }, { "B", 0 }, { "l", 1 }, { "r", 2 }, { "Illegal", 6 }, { "X", 3 },
	{ "+c", 7 }, { "-c", 7 }, { "+", 7 }, { "-", 7 }, { "T", 7 }, { "R", 4 }, { "A", 4 }, { "S", 5 }
};

DASM_ENTRY(apexc_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	uint32_t w = (uint32_t(oprom[0]) << 24) | (oprom[1] << 16) | (oprom[2] << 8) | oprom[3];
	uint32_t x = w >> 22, y = (w >> 12) & 0x3ff, f = (w >> 8) & 0xf, c = (w >> 1) & 0x3f;
	const apexc_function &function = functions[f];

	char m[10];
	dasm_line mnemonic = { m, sizeof(m) };
	mnemonic.put("%.*s%c", 7, function.name, (w & 1) ? 'v' : ' ');

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Thirteen blanks, the width of a printed address with its trailing gap, so the Y column stays
	// aligned when no X address is shown.
	const char *blanks = "             ";
	switch (function.layout)
	{
		case 0:
			// the second column starts in the last column of the first
			out.put("   %-9.9s", m);
			out.put("<%03X(%02d/%02d) >=", x * 4, x >> 5, x & 0x1f);
			break;
		case 1: case 2:
			out.put("   %-2s(%2d)    %s", m, function.layout == 1 ? c : 64 - c, blanks);
			break;
		case 3:
		{
			// The count is stored as 33 less the field: a field of 23 prints (10), while a field
			// of 1 gives 32 and prints no count.
			uint32_t n = 33 - c;
			if (n == 32)
				out.put("   %-10s", m);
			else
				out.put("   %-2s(%2d)    ", m, n);
			out.put("   (%02d)      ", x >> 5);
			break;
		}
		case 4:
			// Bit 5 selects the half: a field of 42 prints (1-10), a field of 9 prints (10-32).
			if (c == 0)
				out.put("   %-10s", m);
			else if (c & 0x20)
				out.put("   %-2s (1-%02d) ", m, c - 32);
			else
				out.put("   %-2s(%02d-32) ", m, c + 1);
			out.put("%03X(%02d/%02d)   ", x * 4, x >> 5, x & 0x1f);
			break;
		case 5:
			out.put("   %-10s   (%02d)      ", m, x >> 5);
			break;
		case 6:
			out.put("   %-10s%s", m, blanks);
			break;
		default:
			out.put("   %-10s%03X(%02d/%02d)   ", m, x * 4, x >> 5, x & 0x1f);
			break;
	}
	out.put("%03X(%02d/%02d)", y * 4, y >> 5, y & 0x1f);
	return 4;
}
