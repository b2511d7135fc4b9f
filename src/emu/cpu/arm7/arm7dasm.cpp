// arm7dasm.cpp - ARM7 disassemblers: ARM state and Thumb state.
#include "emu/cpu/arm7/arm7dasm.h"

#include "emu/cpu/arm/armdasm.h"


namespace {

char tb(uint32_t word, int bit)
{
	// The shift binds tighter than the mask, so this tests the single bit asked for. The halfword
	// multiplies pass bit 5 for the first factor and bit 6 for the second; T names the top half of
	// the register, B the bottom half.
	return word >> bit & 1 ? 'T' : 'B';
}

// Multiplies, SWP and the halfword, signed and doubleword transfers.
void multiply_or_extra_transfer(char *line, uint32_t word)
{
	char *pos = line;
	// The caller has already matched bits 7 and 4 set and bits 27-25 clear. Zero in bits 5-6 then
	// leaves the multiplies and SWP, and any other value is a halfword, signed or doubleword
	// transfer.
	if ((word & 0x60) == 0)
	{
		if (word & 0x01000000)
		{
			pos = arm_dasm_put(pos, "SWP%s%s", arm_dasm_condition(word), word & 0x00400000 ? "B" : "");
			pos = arm_dasm_pad(line, pos);
			arm_dasm_put(pos, "R%u, R%u, [R%u]", arm_dasm_rd(word), arm_dasm_rm(word), arm_dasm_rn(word));
		}
		else if (word & 0x00800000)
		{
			pos = arm_dasm_put(pos, "%c%s%s%s", word & 0x00400000 ? 'S' : 'U', word & 0x00200000 ? "MLAL" : "MULL",
			                   arm_dasm_condition(word), word & 0x00100000 ? "S" : "");
			pos = arm_dasm_pad(line, pos);
			// Long multiplies return two registers: the low word's register sits in the Rd field
			// and the high word's in the Rn field, so they print low first.
			arm_dasm_put(pos, "R%u, R%u, R%u, R%u", arm_dasm_rd(word), arm_dasm_rn(word), arm_dasm_rm(word),
			             arm_dasm_rs(word));
		}
		else
		{
			pos = arm_dasm_put(pos, "%s%s%s", word & 0x00200000 ? "MLA" : "MUL", arm_dasm_condition(word),
			                   word & 0x00100000 ? "S" : "");
			pos = arm_dasm_pad(line, pos);
			// Multiplies keep their destination in bits 16-19, which the Rn helper reads, and the
			// addend of MLA in the Rd field. 0xE0010392 therefore lists R1, R2, R3.
			pos = arm_dasm_put(pos, "R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rm(word), arm_dasm_rs(word));
			if (word & 0x00200000)
				arm_dasm_put(pos, ", R%u", arm_dasm_rd(word));
		}
		return;
	}

	// The doubleword forms have the load bit (20) clear even for LDRD, so bits 5-6 tell load from
	// store. They must be tested before the general case, which would print 0x40 as a store with
	// the SB suffix.
	if ((word & 0x00100060) == 0x40)
		pos = arm_dasm_put(pos, "LDRD%s", arm_dasm_condition(word));
	else if ((word & 0x00100060) == 0x60)
		pos = arm_dasm_put(pos, "STRD%s", arm_dasm_condition(word));
	else
		pos = arm_dasm_put(pos, "%s%s%s", word & 0x00100000 ? "LDR" : "STR", arm_dasm_condition(word),
		                   !(word & 0x40) ? "H"
		                   : word & 0x20  ? "SH"
		                                  : "SB");
	pos = arm_dasm_pad(line, pos);
	// Bit 24 set means the offset applies before the access, so the bracket stays open until the
	// end of the function. For post-indexing it closes right behind the base.
	pos = arm_dasm_put(pos, "R%u, [R%u%s", arm_dasm_rd(word), arm_dasm_rn(word), word & 0x01000000 ? "" : "]");
	const char *sign = word & 0x00800000 ? "" : "-";
	// Bit 22 selects an immediate whose two nibbles lie apart, in bits 8-11 and 0-3. 0xE1D101B4
	// has 1 and 4 there, giving #$14. With the bit clear, the low nibble is an offset register
	// instead.
	if (word & 0x00400000)
		pos = arm_dasm_put(pos, ",%s#$%x", sign, (word >> 4 & 0xf0) | (word & 0x0f));
	else
		pos = arm_dasm_put(pos, ",%sR%u", sign, arm_dasm_rm(word));
	arm_dasm_put(pos, "%s%s", word & 0x01000000 ? "]" : "", word & 0x00200000 ? "{!}" : "");
}

// LDR and STR; a PC-relative address shows its target behind the line.
void single_transfer(char *line, uint32_t word, uint32_t pc)
{
	char *pos = arm_dasm_put(line, "%s%s%s", word & 0x00100000 ? "LDR" : "STR", arm_dasm_condition(word),
	                         word & 0x00400000 ? "B" : "");
	// Bit 21 depends on the indexing mode: with pre-indexing it requests base writeback, with
	// post-indexing it marks the user-mode access (T). Either mark is appended to the mnemonic,
	// not to the address.
	if (word & 0x00200000)
		pos = arm_dasm_put(pos, word & 0x01000000 ? "!" : "T");
	pos = arm_dasm_pad(line, pos);
	pos = arm_dasm_put(pos, "R%u, [R%u", arm_dasm_rd(word), arm_dasm_rn(word));
	bool pre = (word & 0x01000000) != 0;
	// In these transfers a set bit 25 means a register offset, the reverse of its meaning in data
	// processing, where it marks an immediate.
	if (word & 0x02000000)
	{
		pos = arm_dasm_put(pos, "%s, %sR%u", pre ? "" : "]", word & 0x00800000 ? "" : "-", arm_dasm_rm(word));
		arm_dasm_put(arm_dasm_offset_shift(pos, word), "%s", pre ? "]" : "");
		return;
	}
	// In ARM state the PC reads as the instruction's address plus 8. For other bases the register
	// value is unknown here, so the sum below starts at 0 and is not printed.
	uint32_t address = arm_dasm_rn(word) == 15 ? pc + 8 : 0;
	uint32_t offset = word & 0xfff;
	if (!pre)
		pos = arm_dasm_put(pos, "]");
	// A zero offset is left out, so the operand is just the bracketed base. Otherwise the same
	// branch that prints the sign also moves the address: LDR R0, [PC, #$10] at 0x1000 yields
	// 0x1000 + 8 + 0x10 = 0x1018.
	if (offset != 0)
	{
		if (word & 0x00800000)
		{
			pos = arm_dasm_put(pos, ", #$%x", offset);
			address += offset;
		}
		else
		{
			pos = arm_dasm_put(pos, ", -#$%x", offset);
			address -= offset;
		}
	}
	if (pre)
		pos = arm_dasm_put(pos, "]");
	if (arm_dasm_rn(word) == 15 && address != 0)
		arm_dasm_put(pos, " (%x)", address);
}

void coprocessor_transfer(char *line, uint32_t word)
{
	char *pos = arm_dasm_put(line, "%s%s%s", word & 0x00100000 ? "LDC" : "STC", arm_dasm_condition(word),
	                         word & 0x00400000 ? "L" : "");
	pos = arm_dasm_pad(line, pos);
	// The register helpers are reused for their bit positions: the Rs field holds the coprocessor
	// number and the Rd field a coprocessor register. Only the base is an ARM register.
	pos = arm_dasm_put(pos, "p%u, c%u, [R%u%s", arm_dasm_rs(word), arm_dasm_rd(word), arm_dasm_rn(word),
	                   word & 0x01000000 ? "" : "]");
	// The 8-bit offset counts words, so 3 prints as $c. Zero prints nothing.
	if (word & 0xff)
		pos = arm_dasm_put(pos, ",%s#$%x", word & 0x00800000 ? "" : "-", (word & 0xff) * 4);
	arm_dasm_put(pos, "%s%s", word & 0x01000000 ? "]" : "", word & 0x00200000 ? "{!}" : "");
}

void coprocessor_operation(char *line, uint32_t word)
{
	char *pos;
	// Bit 4 separates register transfers from CDP. In a transfer bit 20 gives the direction,
	// leaving three opcode bits from 21 up; CDP has no direction and uses four bits from 20 up.
	if (word & 0x10)
	{
		pos = arm_dasm_put(line, "%s%s", word & 0x00100000 ? "MRC" : "MCR", arm_dasm_condition(word));
		pos = arm_dasm_pad(line, pos);
		pos = arm_dasm_put(pos, "p%u, %u, R%u, c%u, c%u", arm_dasm_rs(word), (word >> 21) & 7, arm_dasm_rd(word),
		                   arm_dasm_rn(word), arm_dasm_rm(word));
	}
	else
	{
		pos = arm_dasm_put(line, "CDP%s", arm_dasm_condition(word));
		pos = arm_dasm_pad(line, pos);
		pos = arm_dasm_put(pos, "p%u, %u, c%u, c%u, c%u", arm_dasm_rs(word), (word >> 20) & 15, arm_dasm_rd(word),
		                   arm_dasm_rn(word), arm_dasm_rm(word));
	}
	// The second opcode field has the same place in both forms and is omitted when zero.
	if (word & 0xe0)
		arm_dasm_put(pos, ", %u", (word >> 5) & 7);
}

}

// Binds this disassembler's two format strings to the shared operand printer. The signature has to
// fit the callback that arm_dasm_data_processing takes; MSR calls it directly. The first format
// must accept an unsigned register number, the second a string.
char *arm7_dasm_operand(char *pos, uint32_t word, bool print_rd, bool print_rn)
{
	return arm_dasm_second_operand(pos, word, print_rd, print_rn, "R%u ", ",%s ");
}

// Decodes one ARM word by a chain of mask tests in which the first match wins, so narrow patterns
// must stay ahead of broad ones. The later tests split on bits 24-27 and between them cover all
// values but 0xF, which is what reaches the final SWI branch. The pc serves to work out printed
// targets; the opcode itself comes from oprom.
uint32_t arm7_disassemble_arm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	uint32_t word = arm_dasm_word(oprom);
	uint32_t flags = 0;
	char line[128];
	char *pos = line;
	*pos = '\0';

	// BX, CLZ, the saturating adds and the halfword multiplies have bits 26-27, 23 and 20 clear
	// and bit 24 set. That also satisfies the MSR/MRS test further down, so moving them below it
	// would print them as status register transfers.
	if ((word & 0x0ffffff0) == 0x012fff10)
	{
		pos = arm_dasm_put(pos, "B%sX", arm_dasm_condition(word));
		pos = arm_dasm_pad(line, pos);
		arm_dasm_put(pos, "R%u", arm_dasm_rm(word));
		// R14 is the link register, so a BX through it is treated as a return from a subroutine.
		if (arm_dasm_rm(word) == 14)
			flags = DASM_FLAG_STEP_OUT;
	}
	else if ((word & 0x0ff000f0) == 0x01600010)
	{
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "CLZ"));
		arm_dasm_put(pos, "R%u, R%u", arm_dasm_rd(word), arm_dasm_rm(word));
	}
	else if ((word & 0x0f9000f0) == 0x01000050)
	{
		// QADD 0x010, QSUB 0x012, QDADD 0x014, QDSUB 0x016
		static const char *const names[4] = { "QADD", "QSUB", "QDADD", "QDSUB" };
		// Bits 21-22 are left out of the mask because they choose the operation: 0x016 in the
		// upper bits gives index 3, QDSUB.
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "%s", names[(word >> 21) & 3]));
		arm_dasm_put(pos, "R%u, R%u, R%u", arm_dasm_rd(word), arm_dasm_rm(word), arm_dasm_rn(word));
	}
	else if ((word & 0x0ff00090) == 0x01000080)
	{
		// The mask requires bit 7 set and bit 4 clear but leaves bits 5 and 6 open, so one test
		// catches all four half selections, from SMLABB to SMLATT.
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "SMLA%c%c", tb(word, 5), tb(word, 6)));
		arm_dasm_put(pos, "R%u, R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rd(word), arm_dasm_rm(word),
		             arm_dasm_rs(word));
	}
	else if ((word & 0x0ff00090) == 0x01400080)
	{
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "SMLAL%c%c", tb(word, 5), tb(word, 6)));
		arm_dasm_put(pos, "R%u, R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rd(word), arm_dasm_rm(word),
		             arm_dasm_rs(word));
	}
	else if ((word & 0x0ff00090) == 0x01600080)
	{
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "SMUL%c%c", tb(word, 5), tb(word, 6)));
		arm_dasm_put(pos, "R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rm(word), arm_dasm_rs(word));
	}
	else if ((word & 0x0ff000b0) == 0x012000a0)
	{
		// Here bit 5 tells SMULW from SMLAW, which share their upper opcode bits. One factor is a
		// full word, so a single letter, from bit 6, is enough.
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "SMULW%c", tb(word, 6)));
		arm_dasm_put(pos, "R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rm(word), arm_dasm_rs(word));
	}
	else if ((word & 0x0ff000b0) == 0x01200080)
	{
		pos = arm_dasm_pad(line, arm_dasm_put(pos, "SMLAW%c", tb(word, 6)));
		arm_dasm_put(pos, "R%u, R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rm(word), arm_dasm_rs(word),
		             arm_dasm_rd(word));
	}
	else if ((word & 0x0e000090) == 0x00000090)
		multiply_or_extra_transfer(line, word);
	// MSR takes a register or an immediate; MRS ignores the I bit
	else if ((word & 0x0c000000) == 0 && (word & 0x01900000) == 0x01000000)
	{
		const char *psr = word & 0x00400000 ? "SPSR" : "CPSR";
		if (word & 0x00200000)
		{
			// Bit 16 is part of the field mask. When it is clear, the F suffix marks a write to
			// the flags.
			pos = arm_dasm_put(pos, "MSR%s%s", arm_dasm_condition(word), word & 0x00010000 ? "" : "F");
			pos = arm_dasm_pad(line, pos);
			pos = arm_dasm_put(pos, "%s,", psr);
			arm7_dasm_operand(pos, word, (word & 0x02000000) != 0, false);
		}
		else
		{
			pos = arm_dasm_pad(line, arm_dasm_put(pos, "MRS%s", arm_dasm_condition(word)));
			arm_dasm_put(pos, "R%u,%s", arm_dasm_rd(word), psr);
		}
	}
	else if ((word & 0x0c000000) == 0)
		arm_dasm_data_processing(line, word, flags, arm7_dasm_operand);
	else if ((word & 0x0c000000) == 0x04000000)
		single_transfer(line, word, pc);
	else if ((word & 0x0e000000) == 0x08000000)
		arm_dasm_block_transfer(line, word);
	else if ((word & 0x0e000000) == 0x0a000000)
		arm_dasm_branch(line, word, pc, flags);
	else if ((word & 0x0e000000) == 0x0c000000)
		coprocessor_transfer(line, word);
	else if ((word & 0x0f000000) == 0x0e000000)
		coprocessor_operation(line, word);
	else
		arm_dasm_swi(line, word, flags);

	return arm_dasm_finish(buffer, line, flags, 4);
}

/* ----- Thumb state ----- */

namespace {

// Registers of bits 0-7: from bit 7 down or from bit 0 up, "R%d, " each.
char *low_register_list(char *pos, uint32_t op, bool descending)
{
	// Each entry brings its own trailing separator, and an empty list returns pos unchanged. The
	// caller's closing text follows directly: 0xbd03 gives "POP {R0, R1, PC}", while 0xb503 gives
	// "PUSH {LR, R1, R0, }".
	for (int i = 0; i < 8; i++)
	{
		int bit = descending ? 7 - i : i;
		if (op >> bit & 1)
			pos = arm_dasm_put(pos, "R%d, ", bit);
	}
	return pos;
}

}

uint32_t arm7_disassemble_thumb(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	// These tables are indexed straight by opcode bits, so their order is the encoding: bits 6-9
	// here, bits 9-11 for the register transfers and bits 8-11 for the branches. The branch table
	// stops at 14 entries because case 0xd handles conditions 14 and 15 itself.
	static const char *const alu_ops[16] = { "AND", "EOR", "LSL", "LSR", "ASR", "ADC", "SBC", "ROR",
		                                     "TST", "NEG", "CMP", "CMN", "ORR", "MUL", "BIC", "MVN" };
	static const char *const register_transfers[8] = { "STR", "STRH", "STRB", "LDRSB", "LDR", "LDRH", "LDRB", "LDSH" };
	static const char *const branch_conditions[14] = { "BEQ", "BNE", "BCS", "BCC", "BMI", "BPL", "BVS",
		                                               "BVC", "BHI", "BLS", "BGE", "BLT", "BGT", "BLE" };

	// Thumb opcodes are little-endian halfwords. Building the value from bytes makes it
	// independent of the host's byte order and alignment.
	uint32_t op = uint32_t(oprom[0]) | uint32_t(oprom[1]) << 8;
	uint32_t flags = 0;
	// All fields are cut out up front although the formats overlap: rn and offset both start at
	// bit 6, and each case uses the ones that fit its format. Despite its name, high is a low
	// register, R0-R7, taken from bits 8-10.
	unsigned rd = op & 7, rs = (op >> 3) & 7, rn = (op >> 6) & 7, offset = (op >> 6) & 31;
	unsigned high = (op >> 8) & 7, imm = op & 0xff;
	char line[128];
	char *pos = arm_dasm_put(line, "        ");

	switch (op >> 12)
	{
		case 0x0:
		case 0x1:
			// The bound keeps op >> 11 within 0-2, the size of the shift table. From 0x1800 on,
			// the add and subtract forms follow; those from 0x1c00 use the rn field as a 3-bit
			// immediate, not a register.
			if (op < 0x1800)
			{
				static const char *const shifts[3] = { "LSL", "LSR", "ASR" };
				arm_dasm_put(pos, "%s R%u, R%u, %u", shifts[op >> 11], rd, rs, offset);
			}
			else if (op < 0x1c00)
				arm_dasm_put(pos, "%s R%u, R%u, R%u", op & 0x200 ? "SUB" : "ADD", rd, rs, rn);
			else
				arm_dasm_put(pos, "%s R%u, R%u, #%u", op & 0x200 ? "SUB" : "ADD", rd, rs, rn);
			break;
		case 0x2:
		case 0x3:
		{
			static const char *const names[4] = { "MOV", "CMP", "ADD", "SUB" };
			arm_dasm_put(pos, "%s R%u, %02x", names[(op >> 11) & 3], high, imm);
			break;
		}
		case 0x4:
			if (op < 0x4400)
				arm_dasm_put(pos, "%s R%u, R%u", alu_ops[(op >> 6) & 15], rd, rs);
			else if (op < 0x4800)
			{
				// Bits 7 and 6 extend the 3-bit register numbers to R8-R15. In 0x4770 the source
				// field is 6 and bit 6 is set, so it reads as BX R14 and gets the step-out flag.
				unsigned dest = rd + (op & 0x80 ? 8 : 0);
				unsigned source = rs + (op & 0x40 ? 8 : 0);
				// ADD and MOV need at least one register from the upper half in this format; with
				// both bits clear they print as INVALID.
				bool neither = (op & 0xc0) == 0;
				switch ((op >> 8) & 3)
				{
					case 0:
						if (neither)
							arm_dasm_put(pos, "INVALID %04x", op);
						else
							arm_dasm_put(pos, "ADD R%u, R%u", dest, source);
						break;
					case 1: arm_dasm_put(pos, "CMP R%u, R%u", dest, source); break;
					case 2:
						if (neither)
							arm_dasm_put(pos, "INVALID %04x", op);
						else
							arm_dasm_put(pos, "MOV R%u, R%u", dest, source);
						break;
					default:
						if (op & 0x80)
							arm_dasm_put(pos, "INVALID %04x", op);
						else
						{
							arm_dasm_put(pos, "BX R%u", source);
							if (source == 14)
								flags = DASM_FLAG_STEP_OUT;
						}
						break;
				}
			}
			else
				arm_dasm_put(pos, "LDR R%u, [PC, #%03x]", high, imm * 4);
			break;
		case 0x5: arm_dasm_put(pos, "%s R%u, [R%u, R%u]", register_transfers[(op >> 9) & 7], rd, rs, rn); break;
		case 0x6:
			// The 5-bit offset is scaled by the access size: by 4 for words here, by 1 for bytes
			// in case 0x7 and by 2 for halfwords in case 0x8, for maximum offsets of 124, 31 and
			// 62.
			if (op & 0x800)
				arm_dasm_put(pos, "LDR R%u [R%u + #%02x]", rd, rs, offset * 4);
			else
				arm_dasm_put(pos, "STR R%u, [R%u + #%02x] ", rd, rs, offset * 4);
			break;
		case 0x7:
			if (op & 0x800)
				arm_dasm_put(pos, "LDRB R%u, [R%u + #%02x]", rd, rs, offset);
			else
				arm_dasm_put(pos, "STRB R%u, [R%u + #%02x] ", rd, rs, offset);
			break;
		case 0x8: arm_dasm_put(pos, "%s R%u, [R%u, #%03x]", op & 0x800 ? "LDRH" : "STRH", rd, rs, offset * 2); break;
		case 0x9: arm_dasm_put(pos, "%s R%u, [SP, #%03x]", op & 0x800 ? "LDR" : "STR", high, imm * 4); break;
		case 0xa: arm_dasm_put(pos, "ADD R%u, %s, #%03x", high, op & 0x800 ? "SP" : "PC", imm * 4); break;
		case 0xb:
			switch ((op >> 8) & 15)
			{
				// The adjustment is sign and magnitude, not two's complement: bit 7 is the sign
				// and the low seven bits count words. 0xb082 prints #-008.
				case 0x0: arm_dasm_put(pos, "ADD SP, #%s%03x", op & 0x80 ? "-" : "", (op & 0x7f) * 4); break;
				// The nested calls run from the inside out, since each returns the position where
				// the next one writes. Bit 8 of the opcode adds LR to a push or PC to a pop,
				// placed at the high-register end of the list.
				case 0x4: arm_dasm_put(low_register_list(arm_dasm_put(pos, "PUSH {"), op, true), "}"); break;
				case 0x5: arm_dasm_put(low_register_list(arm_dasm_put(pos, "PUSH {LR, "), op, true), "}"); break;
				case 0xc: arm_dasm_put(low_register_list(arm_dasm_put(pos, "POP {"), op, false), "}"); break;
				case 0xd: arm_dasm_put(low_register_list(arm_dasm_put(pos, "POP {"), op, false), "PC}"); break;
				default: arm_dasm_put(pos, "INVALID %04x", op); break;
			}
			break;
		case 0xc:
			if (op & 0x800)
				arm_dasm_put(low_register_list(arm_dasm_put(pos, "LDMIA R%u!,{", high), op, false), "}");
			else
				arm_dasm_put(low_register_list(arm_dasm_put(pos, "STMIA R%u!,{", high), op, true), "}");
			break;
		case 0xd:
		{
			unsigned cond = (op >> 8) & 15;
			if (cond < 14)
			{
				// The cast to int8_t sign-extends the halfword count before doubling. With imm
				// 0xfe the displacement is -4, and as the Thumb PC reads 4 ahead, the target is
				// the branch itself. The displacement prints as an unsigned 32-bit value,
				// fffffffc.
				uint32_t disp = uint32_t(int32_t(int8_t(imm)) * 2);
				arm_dasm_put(pos, "%s %08x (%02x)", branch_conditions[cond], pc + 4 + disp, disp);
			}
			else if (cond == 14)
				arm_dasm_put(pos, "INVALID");
			else
				arm_dasm_put(pos, "SWI %02x", imm);
			break;
		}
		case 0xe:
			if (op & 0x800)
			{
				// The mask drops the opcode bits and also bit 1, because BLX switches to ARM
				// state, where targets are word-aligned.
				arm_dasm_put(pos, "BLX (LO) %08x", (op * 2) & 0xffc);
				flags = DASM_FLAG_STEP_OVER;
			}
			else
			{
				uint32_t disp = (op & 0x7ff) * 2;
				// The doubled 11-bit offset has its sign in bit 11, extended here by hand. 0xe7fe
				// gives 0xffc, then 0xfffffffc, a branch to itself. Unlike the conditional
				// branches, the displacement prints before the target.
				if (disp & 0x800)
					disp |= 0xfffff000;
				arm_dasm_put(pos, "B #%08x (%08x)", disp, pc + 4 + disp);
			}
			break;
		default:
			if (op & 0x800)
				arm_dasm_put(pos, "BL (LO) %08x", (op & 0x7ff) * 2);
			else
			{
				// A BL is spread over two halfwords, and each call decodes one, so the halves show
				// partial displacements and no target. This half supplies bits 12-22, with the
				// sign in bit 22: 0xf7ff gives 0xfffff000, to which a following 0xfffe adds 0xffc,
				// in total -4.
				uint32_t disp = (op & 0x7ff) << 12;
				if (disp & 0x400000)
					disp |= 0xff800000;
				arm_dasm_put(pos, "BL (HI) %08x", disp);
			}
			// Both halves carry the flag, since either can be the instruction at which a step
			// begins.
			flags = DASM_FLAG_STEP_OVER;
			break;
	}
	// The last argument is the instruction length in bytes: 2 here, 4 in ARM state.
	return arm_dasm_finish(buffer, line, flags, 2);
}
