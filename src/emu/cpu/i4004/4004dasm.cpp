// 4004dasm.cpp - 4004 disassembler, decoding the opcode's nibbles.
#include "emu/cpu/i4004/4004dasm.h"

// Turns the opcode at oprom[0] into one line of text and returns its length in bytes combined with
// DASM_FLAG_SUPPORTED. The high nibble picks the instruction and the low nibble becomes a
// register, a condition, an address part or a table index. The byte at opram[1] is read on entry
// whatever the opcode, so two bytes must be readable even for a one-byte instruction.
DASM_ENTRY(i4004_disassemble)
{
	(void)device;
	(void)options;
	static const char *const accumulator[16] = { "wrm", "wmp", "wrr", "wpm", "wr0", "wr1", "wr2", "wr3",
	                                             "sbm", "rdm", "rdr", "adm", "rd0", "rd1", "rd2", "rd3" };
	static const char *const group[14] = { "clb", "clc", "iac", "cmc", "cma", "ral", "rar",
	                                       "tcc", "dac", "tcs", "stc", "daa", "kbp", "dcl" };
	static const char *const registers[6] = { "add", "sub", "ld", "xch", "bbl", "ldm" };

	uint8_t op = oprom[0];
	int n = op & 15;
	uint32_t page = pc & 0xf00, arg = opram[1];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	uint32_t length = 1;
	switch (op >> 4)
	{
		case 0x0: out.put(op == 0 ? "nop" : "illegal"); break;
		case 0x1:
			switch (op)
			{
				// Condition sets with one tested bit, plain or inverted by bit 3, get their own
				// mnemonic; the rest print the raw condition nibble.
				case 0x11: out.put("jnt $%03x", page | arg); break;
				case 0x12: out.put("jc $%03x", page | arg); break;
				case 0x14: out.put("jz $%03x", page | arg); break;
				case 0x19: out.put("jt $%03x", page | arg); break;
				case 0x1a: out.put("jnc $%03x", page | arg); break;
				case 0x1c: out.put("jnz $%03x", page | arg); break;
				default: out.put("jcn $%01x,$%03x", n, page | arg); break;
			}
			length = 2;
			break;
		case 0x2:
			// The low bit splits the row: 0x22 is a two-byte fim on pair 2, while 0x23 is a
			// one-byte src on the same pair, hence n - 1.
			if ((n & 1) == 0)
			{
				out.put("fim $%01x,$%02x", n, oprom[1]);
				length = 2;
			}
			else
				out.put("src $%01x", n - 1);
			break;
		case 0x3: out.put((n & 1) == 0 ? "fin $%01x" : "jin $%01x", (n & 1) == 0 ? n : n - 1); break;
		case 0x4: out.put("jun $%01x%02x", n, arg); length = 2; break;
		case 0x5: out.put("jms $%01x%02x", n, arg); length = 2; break;
		case 0x6: out.put("inc $%01x", n); break;
		case 0x7: out.put("isz $%01x,%03x", n, page | arg); length = 2; break;
		case 0xe: out.put("%s", accumulator[n]); break;
		case 0xf: out.put("%s", n < 14 ? group[n] : "illegal"); break;
		// Just high nibbles 8 to 0xd get here, so the index stays within 0-5.
		default: out.put("%s $%01x", registers[(op >> 4) - 8], n); break;
	}
	return length | DASM_FLAG_SUPPORTED;
}
