// armdasm.cpp - ARM disassembler (the early ARM instruction set) and the
// pieces the ARM7 disassembler shares.
#include "emu/cpu/arm/armdasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Turns one instruction word into text. arm_disassemble sorts the word by its class bits and
// builds the line in a local buffer, with the helpers taking the current write position and most
// returning the next one. arm_dasm_finish then copies the line out and joins the length with the
// step flags. The name tables are indexed by raw instruction fields, so their order is the
// encoding. The operand printer is passed in as a function, which lets another disassembler reuse
// the data processing layout.
const char *const arm_dasm_conditions[16] = { "EQ", "NE", "CS", "CC", "MI", "PL", "VS", "VC",
	                                          "HI", "LS", "GE", "LT", "GT", "LE", "",   "NV" };

const char *const arm_dasm_operations[16] = { "AND", "EOR", "SUB", "RSB", "ADD", "ADC", "SBC", "RSC",
	                                          "TST", "TEQ", "CMP", "CMN", "ORR", "MOV", "BIC", "MVN" };

const char *const arm_dasm_shifts[4] = { "LSL", "LSR", "ASR", "ROR" };

namespace {

// The limit for a single arm_dasm_put, terminator included. It does not track the room left in the
// line, so the caller's buffer must be large enough for its pieces together.
const size_t PIECE = 48;

unsigned shift_amount(uint32_t word)
{
	// A field of 0 stands for 32. The callers return before this for LSL by 0, which means no
	// shift.
	unsigned amount = (word >> 7) & 31;
	return amount == 0 ? 32 : amount;
}

}

char *arm_dasm_put(char *pos, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	int count = vsnprintf(pos, PIECE, format, args);
	va_end(args);
	// vsnprintf returns the length it wanted, not what it wrote. Clamping to 47 keeps the position
	// on the terminator after a cut, and an error leaves it where it was.
	return pos + (count < 0 ? 0 : count < int(PIECE) ? count : int(PIECE) - 1);
}

char *arm_dasm_second_operand(char *pos, uint32_t word, bool print_rd, bool print_rn, const char *rm_format,
                              const char *shift_format)
{
	if (print_rd)
		pos = arm_dasm_put(pos, "R%u, ", arm_dasm_rd(word));
	if (print_rn)
		pos = arm_dasm_put(pos, "R%u, ", arm_dasm_rn(word));
	// An immediate overwrites the ", " left by the last register, so at least one of the two must
	// have been printed. The word's low bits 4FFh mean FFh rotated right by 8, shown as
	// #$ff000000.
	if (word & 0x02000000)
	{
		uint32_t value = word & 0xff;
		unsigned rotate = ((word >> 8) & 15) * 2;
		value = rotate == 0 ? value : (value >> rotate | value << (32 - rotate));
		return arm_dasm_put(pos - 2, ", #$%x", value);
	}
	// Both formats come from the caller: the first must take one unsigned number, the second one
	// string.
	pos = arm_dasm_put(pos, rm_format, arm_dasm_rm(word));
	// Bits 11-4 all zero mean LSL by 0, so the register stands alone.
	if ((word & 0xff0) == 0)
		return pos;
	pos = arm_dasm_put(pos, shift_format, arm_dasm_shifts[(word >> 5) & 3]);
	if (word & 0x10)
		return arm_dasm_put(pos, "R%u", arm_dasm_rs(word));
	return arm_dasm_put(pos, "#%u", shift_amount(word));
}

char *arm_dasm_offset_shift(char *pos, uint32_t word)
{
	if ((word & 0xfe0) == 0)
		return pos;
	pos = arm_dasm_put(pos, " %s ", arm_dasm_shifts[(word >> 5) & 3]);
	return word & 0x10 ? arm_dasm_put(pos, "R%u", arm_dasm_rs(word)) : arm_dasm_put(pos, "#%u", shift_amount(word));
}

char *arm_dasm_pad(char *line, char *pos)
{
	// Operands start at column 8. A mnemonic that already reaches it gets no blanks.
	while (pos - line < 8)
		*pos++ = ' ';
	*pos = '\0';
	return pos;
}

uint32_t arm_dasm_word(const uint8_t *oprom)
{
	// Assembled byte by byte, so the result does not depend on the host's byte order: 01 02 03 04
	// gives 04030201h.
	return uint32_t(oprom[0]) | uint32_t(oprom[1]) << 8 | uint32_t(oprom[2]) << 16 | uint32_t(oprom[3]) << 24;
}

uint32_t arm_dasm_finish(char *buffer, const char *line, uint32_t flags, uint32_t length)
{
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	buffer[0] = '\0';
	out.put("%s", line);
	return length | flags | DASM_FLAG_SUPPORTED;
}

// Writes flags only for a return, so the caller has to clear it first.
char *arm_dasm_data_processing(char *line, uint32_t word, uint32_t &flags, arm_dasm_operand_func operand)
{
	unsigned op = (word >> 21) & 15;
	char *pos = arm_dasm_put(line, "%s%s", arm_dasm_operations[op], arm_dasm_condition(word));
	if (word & 0x00100000)
		pos = arm_dasm_put(pos, "S");
	pos = arm_dasm_pad(line, pos);
	// Moves have no first operand and comparisons have no destination, so those registers are left
	// out.
	switch (op)
	{
		case 0x0d: // MOV
		case 0x0f: // MVN
			pos = operand(pos, word, true, false);
			break;
		case 0x08: // TST
		case 0x09: // TEQ
		case 0x0a: // CMP
		case 0x0b: // CMN
			pos = operand(pos, word, false, true);
			break;
		default: pos = operand(pos, word, true, true); break;
	}
	// MOV R15, R14 (with any shift) returns
	if (op == 0x0d && arm_dasm_rd(word) == 15 && !(word & 0x02000000) && arm_dasm_rm(word) == 14)
		flags = DASM_FLAG_STEP_OUT;
	return pos;
}

char *arm_dasm_block_transfer(char *line, uint32_t word)
{
	char *pos = arm_dasm_put(line, "%s%s", word & 0x00100000 ? "LDM" : "STM", arm_dasm_condition(word));
	if (word & 0x01000000)
		pos = arm_dasm_put(pos, "P");
	if (word & 0x00800000)
		pos = arm_dasm_put(pos, "U");
	if (word & 0x00400000)
		pos = arm_dasm_put(pos, "^");
	if (word & 0x00200000)
		pos = arm_dasm_put(pos, "W");
	pos = arm_dasm_pad(line, pos);
	pos = arm_dasm_put(pos, "[R%u], {", arm_dasm_rn(word));
	for (unsigned r = 0; r < 16; r++)
	{
		if (!(word >> r & 1))
			continue;
		unsigned last = r;
		// Extends a run of neighbouring registers: a list of 400Fh prints R0-R3 and R14. Stopping
		// at 15 keeps the base register field above the list from being read as more registers.
		while (last < 15 && (word >> (last + 1) & 1))
			last++;
		pos = last > r ? arm_dasm_put(pos, " R%u-R%u,", r, last) : arm_dasm_put(pos, " R%u,", r);
		r = last;
	}
	// Steps back over the comma after the last entry.
	return arm_dasm_put(pos - 1, " }");
}

char *arm_dasm_branch(char *line, uint32_t word, uint32_t pc, uint32_t &flags)
{
	char *pos = arm_dasm_put(line, "%s%s", word & 0x01000000 ? "BL" : "B", arm_dasm_condition(word));
	pos = arm_dasm_pad(line, pos);
	// Extends the sign from bit 23. FFFFFEh becomes -2, which with the shift and the 8 added below
	// prints the branch's own address.
	uint32_t offset = (word & 0x00ffffff) | (word & 0x00800000 ? 0xff000000 : 0);
	if (word & 0x01000000)
		flags = DASM_FLAG_STEP_OVER;
	return arm_dasm_put(pos, "$%x", pc + 8 + (offset << 2));
}

char *arm_dasm_swi(char *line, uint32_t word, uint32_t &flags)
{
	flags = DASM_FLAG_STEP_OVER;
	return arm_dasm_put(line, "SWI%s $%x", arm_dasm_condition(word), word & 0x00ffffff);
}

char *arm_dasm_operand(char *pos, uint32_t word, bool print_rd, bool print_rn)
{
	return arm_dasm_second_operand(pos, word, print_rd, print_rn, "R%u", ", %s ");
}

uint32_t arm_disassemble(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	uint32_t word = arm_dasm_word(oprom);
	uint32_t flags = 0;
	char line[128];
	char *pos = line;
	*pos = '\0';

	// Tested first because a multiply also has bits 27-26 clear and would be taken for data
	// processing.
	if ((word & 0x0fc000f0) == 0x00000090)
	{
		// MUL and MLA
		pos = arm_dasm_put(pos, "%s%s", word & 0x00200000 ? "MLA" : "MUL", arm_dasm_condition(word));
		if (word & 0x00100000)
			pos = arm_dasm_put(pos, "S");
		pos = arm_dasm_pad(line, pos);
		// The multiply's destination sits where other instructions keep Rn, and its addend where
		// they keep Rd, hence the swapped accessors.
		pos = arm_dasm_put(pos, "R%u, R%u, R%u", arm_dasm_rn(word), arm_dasm_rm(word), arm_dasm_rs(word));
		if (word & 0x00200000)
			arm_dasm_put(pos, ", R%u", arm_dasm_rd(word));
	}
	else if ((word & 0x0c000000) == 0)
		arm_dasm_data_processing(line, word, flags, arm_dasm_operand);
	else if ((word & 0x0c000000) == 0x04000000)
	{
		// LDR and STR: an immediate offset always follows the bracket
		pos = arm_dasm_put(pos, "%s%s", word & 0x00100000 ? "LDR" : "STR", arm_dasm_condition(word));
		if (word & 0x00400000)
			pos = arm_dasm_put(pos, "B");
		// The W bit reads differently by mode: write-back, shown as "!", with pre-indexing, and
		// "T" with post-indexing.
		if (word & 0x00200000)
			pos = arm_dasm_put(pos, word & 0x01000000 ? "!" : "T");
		pos = arm_dasm_pad(line, pos);
		pos = arm_dasm_put(pos, "R%u, [R%u", arm_dasm_rd(word), arm_dasm_rn(word));
		if (word & 0x02000000)
		{
			pos = arm_dasm_put(pos, ", %sR%u", word & 0x00800000 ? "" : "-", arm_dasm_rm(word));
			arm_dasm_put(arm_dasm_offset_shift(pos, word), "]");
		}
		else
			arm_dasm_put(pos, "], %s#$%x", word & 0x00800000 ? "" : "-", word & 0xfff);
	}
	else if ((word & 0x0e000000) == 0x08000000)
		arm_dasm_block_transfer(line, word);
	else if ((word & 0x0e000000) == 0x0a000000)
		arm_dasm_branch(line, word, pc, flags);
	else if ((word & 0x0f000000) == 0x0e000000)
	{
		// Bit 4 separates the register transfers from CDP, which is printed as its raw word.
		if (word & 0x10)
		{
			pos = arm_dasm_put(pos, "%s%s", word & 0x00100000 ? "MRC" : "MCR", arm_dasm_condition(word));
			pos = arm_dasm_pad(line, pos);
			arm_dasm_put(pos, "R%u, CR%u {CRM%u, q%u}", arm_dasm_rd(word), arm_dasm_rn(word), arm_dasm_rm(word),
			             (word >> 5) & 7);
		}
		else
		{
			pos = arm_dasm_put(pos, "CDP%s", arm_dasm_condition(word));
			pos = arm_dasm_pad(line, pos);
			arm_dasm_put(pos, "%08x", word);
		}
	}
	else if ((word & 0x0f000000) == 0x0f000000)
		arm_dasm_swi(line, word, flags);
	else
		arm_dasm_put(pos, "Undefined");

	return arm_dasm_finish(buffer, line, flags, 4);
}
