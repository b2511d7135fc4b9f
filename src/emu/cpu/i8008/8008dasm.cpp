// 8008dasm.cpp - 8008 disassembler, decoding the opcode's fields: the top
// two bits choose the group, bits 3-5 (d) and 0-2 (s) the rest.
#include "emu/cpu/i8008/8008dasm.h"

// Writes one 8008 instruction as text and returns its length, 1 to 3 bytes, combined with
// DASM_FLAG_SUPPORTED. Opcodes are sorted by range from the top down, then by their d and s
// fields. Both bytes after the opcode are read in advance, so three must be readable.
DASM_ENTRY(i8008_disassemble)
{
	(void)device;
	(void)options;
	static const char registers[] = "abcdehlm";
	static const char conditions[] = "czsp";
	static const char *const alu[8] = { "ad", "ac", "su", "sb", "nd", "xr", "or", "cp" };
	static const char *const rotates[4] = { "rlc", "rrc", "ral", "rar" };

	uint8_t op = oprom[0];
	int d = (op >> 3) & 7, s = op & 7;
	char tf = (op & 0x20) != 0 ? 't' : 'f', cond = conditions[(op >> 3) & 3];
	uint8_t a1 = opram[1], a2 = opram[2];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	uint32_t length = 1;
	// Tested first, since the load group below would print it as "lmm".
	if (op == 0xff)
		out.put("hlt");
	else if (op >= 0xc0)
		out.put("l%c%c", registers[d], registers[s]);
	else if (op >= 0x80)
		out.put("%s%c", alu[d], registers[s]);
	else if (op >= 0x40)
	{
		if ((s & 1) != 0)
		{
			// A nonzero bit 4 or 5 means output, so output ports start at 8: 0x51 prints "out 08".
			if ((op & 0x30) != 0)
				out.put("out %02x", (op >> 1) & 0x1f);
			else
				out.put("inp %02x", (op >> 1) & 7);
		}
		else
		{
			switch (s)
			{
				case 0: out.put("j%c%c", tf, cond); break;
				case 2: out.put("c%c%c", tf, cond); break;
				case 4: out.put("jmp"); break;
				case 6: out.put("cal"); break;
			}
			// The low address byte comes first and the high one keeps six bits: 44 34 12 prints
			// "jmp 1234".
			out.put(" %02x%02x", a2 & 0x3f, a1);
			length = 3;
		}
	}
	else
		switch (s)
		{
			case 0: case 1:
				if (d == 0)
					out.put("hlt");
				else if (d == 7)
					out.put("illegal");
				else
					out.put(s == 0 ? "in%c" : "dc%c", registers[d]);
				break;
			case 2: out.put("%s", d < 4 ? rotates[d] : "illegal"); break;
			case 3: out.put("r%c%c", tf, cond); break;
			case 4: out.put("%si %02x", alu[d], a1); length = 2; break;
			case 5: out.put("rst %02x", d); break;
			case 6: out.put("l%ci %02x", registers[d], a1); length = 2; break;
			case 7: out.put("ret"); break;
		}
	return length | DASM_FLAG_SUPPORTED;
}
