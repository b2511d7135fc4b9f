// scmpdasm.cpp - SC/MP disassembler. One-byte opcodes 00-7F, two-byte
// memory-reference opcodes 80-FF: a row of four pointer forms, or of eight
// (pointer, immediate, auto-indexed) for the arithmetic rows.
#include "emu/cpu/scmp/scmpdasm.h"

#include <cstdio>

// Turns one instruction into text in the caller's buffer and returns its length in bytes. Opcodes
// below 0x80 come straight from a table. For the others the second byte is first formatted as an
// operand, then the opcode picks the mnemonic and the form in which that operand is shown. Opcodes
// without an instruction end as "illegal" with length 1.
DASM_ENTRY(scmp_disassemble)
{
	(void)device;
	(void)pc;
	(void)options;
	uint8_t op = oprom[0];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (op < 0x80)
	{
		static const char *const single[0x80] =
		{
			"halt", "xae", "ccl", "scl", "dint", "ien", "csa", "cas", "nop", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "sio", nullptr, nullptr, "sr", "srl", "rr", "rrl",
			nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			"xpal 0", "xpal 1", "xpal 2", "xpal 3", "xpah 0", "xpah 1", "xpah 2", "xpah 3", nullptr, nullptr, nullptr, nullptr, "xppc 0", "xppc 1", "xppc 2", "xppc 3",
			"lde", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			"ane", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "ore", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			"xre", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "dae", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
			"ade", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "cae", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
		};
		out.put("%s", single[op] != nullptr ? single[op] : "illegal");
		return 1;
	}

	// Read before the opcode is known to be valid, so the second byte must be readable even for an
	// opcode that turns out illegal.
	uint8_t b = opram[1];
	int p = op & 3;
	char d[8], x[12];
	if (b == 0x80)
		snprintf(d, sizeof(d), "E");
	else if (b & 0x80)
		snprintf(d, sizeof(d), "-$%02x", 256 - b);
	else
		snprintf(d, sizeof(d), "+$%02x", b);
	// Displacement 0x80 shows as E, for the extension register; otherwise the sign is written out,
	// so 0xfb becomes 256 - 251 = 5, "-$05".
	snprintf(x, sizeof(x), "%s(%d)", d, p);
	// Pointer 0 is PC, so its number is left off; ild, dld and the auto-indexed forms use x and
	// show it.
	const char *indexed = p == 0 ? d : x;

	// Arithmetic rows: four pointer forms, the immediate, three auto-indexed.
	if (op >= 0xd0)
	{
		static const char *const names[6] = { "and", "or", "xor", "dad", "add", "cad" };
		static const char *const immediates[6] = { "ani", "ori", "xri", "dai", "adi", "cai" };
		// Each name covers eight opcodes: 0xe5 gives 0x15 >> 3 = 2, "xor", and column 5 makes it
		// auto-indexed through pointer 1.
		const char *name = names[(op - 0xd0) >> 3];
		int column = op & 7;
		if (column < 4)
			out.put("%s %s", name, indexed);
		else if (column == 4)
			out.put("%s $%02x", immediates[(op - 0xd0) >> 3], b);
		else
			out.put("%s @%s", name, x);
		return 2;
	}

	switch (op & 0xfc)
	{
		// Only 0x8f is an instruction in this row; the other three fall out to "illegal".
		case 0x8c:
			if (op == 0x8f)
			{
				out.put("dly $%02x", b);
				return 2;
			}
			break;
		case 0x90: out.put("jmp %s", indexed); return 2;
		case 0x94: out.put("jp %s", indexed); return 2;
		case 0x98: out.put("jz %s", indexed); return 2;
		case 0x9c: out.put("jnz %s", indexed); return 2;
		case 0xa8: out.put("ild %s", x); return 2;
		case 0xb8: out.put("dld %s", x); return 2;
		case 0xc0: out.put("ld %s", indexed); return 2;
		case 0xc4:
			if (op == 0xc4)
				out.put("ldi $%02x", b);
			else
				out.put("ld @%s", x);
			return 2;
		case 0xc8: out.put("st %s", indexed); return 2;
		// 0xcc would be a store to an immediate, so it is illegal while 0xcd-0xcf are auto-indexed
		// stores.
		case 0xcc:
			if (op != 0xcc)
			{
				out.put("st @%s", x);
				return 2;
			}
			break;
	}
	out.put("illegal");
	// Length 1 matches execute_one, which consumes only the opcode here.
	return 1;
}
