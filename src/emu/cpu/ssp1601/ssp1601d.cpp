// ssp1601d.cpp - SSP1601 disassembler, decoding the instruction word's
// fields: bits 9-15 choose the instruction.
#include "emu/cpu/ssp1601/ssp1601d.h"

// Turns one instruction word, plus the word after it where the form takes one, into text in the
// caller's buffer. The register, pointer, modifier and condition fields are cut out first, whether
// or not the form has them; the switch on bits 9-15 then picks the pattern and the fields that
// mean something in it. The result joins the length in words with the debugger's step flags.
static const char *const registers[16] = { "-",    "X",    "Y",    "A",    "ST",   "STACK", "PC",   "P",
                                           "EXT0", "EXT1", "EXT2", "EXT3", "EXT4", "EXT5",  "EXT6", "AL" };
static const char *const pointers[8] = { "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7" };

// The modifier of a pointer: the | forms for r3 and r7 (low two bits 3).
static const char *modifier(int pointer, int mode)
{
	static const char *const plain[4] = { "", "+!", "-", "+" };
	// r3 and r7 hold no pointer: their mode is itself the RAM address 0-3, shown in binary, so
	// mode 2 prints r3|10 but r0-.
	static const char *const bars[4] = { "|00", "|01", "|10", "|11" };
	return (pointer & 3) == 3 ? bars[mode] : plain[mode];
}

DASM_ENTRY(ssp1601_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	static const char *const arithmetic[8] = { "?", "sub", "?", "cmp", "add", "and", "or", "eor" };
	static const char *const conditions[16] = { "always", "RESERVED", "gpi0",     "gpi1",     "l",        "z",
	                                            "ov",     "n",        "diof",     "gpi2",     "gpi3",     "RESERVED",
	                                            "RESERVED", "RESERVED", "RESERVED", "RESERVED" };
	static const char *const modifies[8] = { "ror", "rol", "shr", "shl", "inc", "dec", "neg", "abs" };
	static const char *const flag_ops[16] = { "?", "?", "resl", "setl", "resie", "setie", "?", "?",
	                                          "resop", "setop", "?", "?", "?", "?", "res", "set" };

	uint16_t op = uint16_t((oprom[0] << 8) | oprom[1]);
	// Read before the form is known, so four bytes must be readable at oprom even for a one-word
	// instruction.
	uint16_t next = uint16_t((oprom[2] << 8) | oprom[3]);
	uint8_t a = op >> 8, b = op & 0xff;
	const char *dst = registers[(op >> 4) & 15], *src = registers[op & 15];
	// Bit 8 picks the bank: 0316h gives pointer 4 + 2 and modifier 1, hence "ld X, (r6+!)".
	int pointer = (a & 1) * 4 + (op & 3);
	const char *ptr = pointers[pointer], *mod = modifier(pointer, (op >> 2) & 3);
	const char *name = arithmetic[op >> 13];
	char condition[16];
	int c = (op >> 4) & 15;
	dasm_line cond = { condition, sizeof(condition) };
	if (c == 0)
		cond.put("%s", conditions[c]);
	else
		cond.put("%s=%i", conditions[c], (op >> 8) & 1);

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	uint32_t length = 1, flags = 0;
	if (a >= 0xfa)
	{
		out.put("OP = %04X", op);
		return length | DASM_FLAG_SUPPORTED;
	}
	switch (op >> 9)
	{
		case 0:
			// Register 6 loaded from register 5 pops the stack into PC, so low byte 65h reads as a
			// return.
			if (op == 0)
				out.put("nop");
			else if (b == 0x65)
			{
				out.put("ret");
				flags = DASM_FLAG_STEP_OUT;
			}
			else
				out.put("ld %s, %s", dst, src);
			break;
		case 1: out.put("ld %s, (%s%s)", dst, ptr, mod); break;
		case 2: out.put("ld (%s%s), %s", ptr, mod, dst); break;
		// Bit 8 is the bank, so addresses 100-1FF lie in bank 1.
		case 3: out.put("ld A, %X", op & 0x1ff); break;
		case 4: out.put("ld %s, %X", dst, next); length = 2; break;
		case 5: out.put("ld %s, ((%s%s))", dst, ptr, mod); break;
		case 6: out.put("ld (%s%s), %X", ptr, mod, next); length = 2; break;
		case 7: out.put("ld %X, A", op & 0x1ff); break;
		case 9: out.put("ld %s, %s%s", dst, ptr, mod); break;
		case 10: out.put("ld %s%s, %s", ptr, mod, dst); break;
		case 12: case 13: case 14: case 15: out.put("ldi %s, %X", pointers[a & 7], b); break;
		// The top three bits name the operation and the next four the operand form, so each form
		// recurs 16 apart; the "?" names are not reached.
		case 16: case 48: case 64: case 80: case 96: case 112: out.put("%s A, %s", name, src); break;
		case 17: case 49: case 65: case 81: case 97: case 113: out.put("%s A, (%s%s)", name, ptr, mod); break;
		case 19: case 51: case 67: case 83: case 99: case 115: out.put("%s A, %X", name, op & 0x1ff); break;
		case 20: case 52: case 68: case 84: case 100: case 116:
			out.put("%si A, %X", name, next);
			length = 2;
			break;
		case 21: case 53: case 69: case 85: case 101: case 117: out.put("%s A, ((%s%s))", name, ptr, mod); break;
		case 25: case 57: case 73: case 89: case 105: case 121: out.put("%s A, %s%s", name, ptr, mod); break;
		case 28: case 60: case 76: case 92: case 108: case 124: out.put("%si %X", name, b); break;
		case 27: case 75: case 91:
		{
			// The bank 1 pointer prints first: B714h gives "mld (r5), (r0+!), 1".
			int high = 4 + ((b >> 4) & 3), low = op & 3;
			out.put("%s (%s%s), (%s%s), %d", (op >> 9) == 91 ? "mld" : "mpya", pointers[high], modifier(high, b >> 6),
			        pointers[low], modifier(low, (op >> 2) & 3), a & 1);
			break;
		}
		case 36:
			out.put("call %s, %X", condition, next);
			length = 2;
			// Only call pushes a return address to step over to; bra does not.
			flags = DASM_FLAG_STEP_OVER;
			break;
		case 37: out.put("ld %s, (A)", dst); break;
		case 38: out.put("bra %s, %X", condition, next); length = 2; break;
		case 72: out.put("mod %s, %s", condition, modifies[op & 7]); break;
		// Bit 0 is the new state and bits 1-3 the flag, so 5 is setie.
		case 74: out.put("%s", flag_ops[op & 15]); break;
		default: out.put("OP = %04X", op); break;
	}
	return length | DASM_FLAG_SUPPORTED | flags;
}
