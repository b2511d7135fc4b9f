// unspdasm.cpp - u'nSP disassembler, decoding the instruction word's fields:
// op0 (bits 12-15), opA (9-11), op1 (6-8), opN (3-5), opB (0-2).
#include "emu/cpu/unsp/unspdasm.h"

#include <cstdio>

// The instruction word is split into its fields, the operand form op1 picks a branch, and that
// branch writes the text if the remaining fields fit. The byte length is worked out separately at
// the end, from the fields alone, so it does not depend on whether any text was found. Branch,
// call and program addresses are byte addresses, twice the word address the processor uses.
DASM_ENTRY(unsp_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	static const char *const regs[8] = { "sp", "r1", "r2", "r3", "r4", "bp", "sr", "pc" };
	static const char *const alu[16] = { "add",  "adc", "sub", "sbc", "cmp",   "<inv>", "neg",   "<inv>",
	                                     "xor",  "load", "or", "and", "test", "store", "<inv>", "<inv>" };
	static const char *const branches[16] = { "jb",  "jae", "jge", "jl", "jne", "je",  "jpl", "jmi",
	                                          "jbe", "ja",  "jle", "jg", "jvc", "jvs", "jmp", "<inv>" };

	uint16_t d = uint16_t((oprom[0] << 8) | oprom[1]);
	// The second word is read before the length is known, so four readable bytes are needed even
	// for a one-word instruction.
	uint16_t w = uint16_t((oprom[2] << 8) | oprom[3]);
	int op0 = d >> 12, opA = (d >> 9) & 7, op1 = (d >> 6) & 7, opN = (d >> 3) & 7, opB = d & 7, imm6 = d & 0x3f;
	// Shift and rotate counts are stored less one, giving 1 to 4.
	int n = (opN & 3) + 1;
	// For operations without an ALU or store meaning this is "<inv>", so it is used only behind
	// is_alu or is_alu_plus.
	const char *name = alu[op0];
	bool is_alu = op0 <= 4 || op0 == 6 || (op0 >= 8 && op0 <= 12);
	bool is_alu_plus = is_alu || op0 == 13;

	// Every form that fits writes the whole line; the rest stays "<inv>".
	char *b = buffer;
	const size_t n_buf = DASM_BUFFER_SIZE;
	snprintf(b, n_buf, "<inv>");
	// Branches take the opA 7 patterns of op1 0 and 1 away from the ALU forms, so they are tested
	// first. At pc 100h an imm6 of 3 prints 0108 forward and 00fc backward.
	if (op0 != 15 && opA == 7 && op1 < 2)
		// the offset counts from the word after the branch
		snprintf(b, n_buf, "%s %04x", branches[op0], op1 == 0 ? pc + 2 + 2 * imm6 : pc + 2 - 2 * imm6);
	else
		switch (op1)
		{
			case 0:
				if (is_alu_plus)
					snprintf(b, n_buf, "%s %s, [bp+%02x]", name, regs[opA], imm6);
				else if (op0 == 15 && opN == 1 && opA != 7)
					snprintf(b, n_buf, "mulus %s, %s", regs[opA], regs[opB]);
				break;
			case 1:
				if (is_alu)
					snprintf(b, n_buf, "%s %s, %02x", name, regs[opA], imm6);
				else if (op0 == 15 && opA == 0)
					snprintf(b, n_buf, "call %06x", ((uint32_t(imm6) << 16) | w) * 2);
				break;
			case 2:
				if (op0 == 9)
				{
					// The two returns go first, since 9A90h would also print as a pop of sr and
					// pc.
					if (d == 0x9a90)
						snprintf(b, n_buf, "retf");
					else if (d == 0x9a98)
						snprintf(b, n_buf, "reti");
					else if (opA != 7 && opA + opN <= 7)
						snprintf(b, n_buf, "pop %s, %s [%s]", regs[opA + 1], regs[opA + opN], regs[opB]);
				}
				else if (op0 == 13 && !(opA + 1 < opN || opN + 6 < opA))
					snprintf(b, n_buf, "push %s, %s [%s]", regs[opA - opN + 1], regs[opA], regs[opB]);
				break;
			case 3:
				if (is_alu_plus)
				{
					static const char *const forms[4] = { "%s %s, [%s%s]", "%s %s, [%s%s--]", "%s %s, [%s%s++]",
					                                      "%s %s, [%s++%s]" };
					snprintf(b, n_buf, forms[opN & 3], name, regs[opA], (d & 0x20) != 0 ? "ds:" : "", regs[opB]);
				}
				break;
			case 4:
				if (is_alu)
					switch (opN)
					{
						case 0: snprintf(b, n_buf, "%s %s, %s", name, regs[opA], regs[opB]); break;
						case 1:
							// These operations have a single register operand here, so differing
							// register fields stay invalid.
							if ((op0 == 4 || op0 == 6 || op0 == 9 || op0 == 12) && opA != opB)
								break;
							// Compare and test keep no result, so just the one register is
							// printed.
							if (op0 == 4 || op0 == 12)
								snprintf(b, n_buf, "%s %s, %04x", name, regs[opB], w);
							else
								snprintf(b, n_buf, "%s %s, %s, %04x", name, regs[opA], regs[opB], w);
							break;
						case 2: snprintf(b, n_buf, "%s %s, [%04x]", name, regs[opA], w); break;
						case 3: snprintf(b, n_buf, "%s [%04x], %s, %s", name, w, regs[opA], regs[opB]); break;
						default: snprintf(b, n_buf, "%s %s, %s asr %d", name, regs[opA], regs[opB], n); break;
					}
				else if (op0 == 13 && opN == 3 && opA == opB)
					snprintf(b, n_buf, "store [%04x], %s", w, regs[opB]);
				else if (op0 == 15 && opN == 1 && opA != 7)
					snprintf(b, n_buf, "mulss %s, %s", regs[opA], regs[opB]);
				break;
			case 5:
				if (is_alu)
					snprintf(b, n_buf, "%s %s, %s %s %d", name, regs[opA], regs[opB], (d & 0x20) == 0 ? "<<" : ">>", n);
				else if (op0 == 15 && opA == 0)
				{
					const char *text = nullptr;
					switch (imm6)
					{
						case 0: text = "int off"; break;
						case 1: text = "int irq"; break;
						case 2: text = "int fiq"; break;
						case 3: text = "int irq,fiq"; break;
						case 8: text = "irq off"; break;
						case 9: text = "irq on"; break;
						case 12: text = "fiq off"; break;
						case 14: text = "fiq on"; break;
						case 37: text = "nop"; break;
					}
					// An imm6 with no entry leaves the "<inv>" written at the start.
					if (text != nullptr)
						snprintf(b, n_buf, "%s", text);
				}
				break;
			case 6:
				if (is_alu)
					snprintf(b, n_buf, "%s %s, %s %s %d", name, regs[opA], regs[opB], (d & 0x20) == 0 ? "rol" : "ror", n);
				break;
			case 7:
				if (is_alu)
					snprintf(b, n_buf, "%s %s, [%02x]", name, regs[opA], imm6);
				break;
		}

	// An invalid pattern of a two-word form still counts 4 bytes, which keeps a listing in step
	// with the core.
	bool two_words = (op0 <= 13 && op1 == 4 && opN >= 1 && opN <= 3) || (op0 == 15 && (op1 == 1 || op1 == 2));
	return (two_words ? 4 : 2) | DASM_FLAG_SUPPORTED;
}
