// superfxdasm.cpp - SuperFX disassembler: one row per opcode range, with the
// texts of the four ALT modes.
#include "emu/cpu/superfx/superfxdasm.h"

// Turns one SuperFX instruction into text and returns its length in bytes, ORed with
// DASM_FLAG_SUPPORTED. Opcodes with operand bytes behind them (0x05-0x0f, 0xa0-0xaf, 0xf0 and up)
// are formatted first and return early. The rest are one byte long and come from the row table,
// picked by opcode range and ALT mode: opcode 0x53 with alt 0x200 finds the row 0x50-0x5f, takes
// text 2 and prints "ADDI    R3".
struct superfx_row
{
	uint8_t     first, last;
	const char *text[4];   // by ALT mode; "R%d" takes the low nibble
};

// Rows must stay in ascending order, because the search compares the opcode with last alone. The
// gaps at 0x05-0x0f and 0xa0-0xaf belong to the ranges formatted before the search.
static const superfx_row rows[] =
{
	{ 0x00, 0x00, { "STOP", "STOP", "STOP", "STOP" } },
	{ 0x01, 0x01, { "NOP", "NOP", "NOP", "NOP" } },
	{ 0x02, 0x02, { "CACHE", "CACHE", "CACHE", "CACHE" } },
	{ 0x03, 0x03, { "LSR", "LSR", "LSR", "LSR" } },
	{ 0x04, 0x04, { "ROL", "ROL", "ROL", "ROL" } },
	{ 0x10, 0x1f, { "TO      R%d", "TO      R%d", "TO      R%d", "TO      R%d" } },
	{ 0x20, 0x2f, { "WITH    R%d", "WITH    R%d", "WITH    R%d", "WITH    R%d" } },
	{ 0x30, 0x3b, { "STW     (R%d)", "STB     (R%d)", "STW     (R%d)", "STB     (R%d)" } },
	{ 0x3c, 0x3c, { "LOOP", "LOOP", "LOOP", "LOOP" } },
	{ 0x3d, 0x3d, { "ALT1", "ALT1", "ALT1", "ALT1" } },
	{ 0x3e, 0x3e, { "ALT2", "ALT2", "ALT2", "ALT2" } },
	{ 0x3f, 0x3f, { "ALT3", "ALT3", "ALT3", "ALT3" } },
	{ 0x40, 0x4b, { "LDW     (R%d)", "LDB     (R%d)", "LDW     (R%d)", "LDB     (R%d)" } },
	{ 0x4c, 0x4c, { "PLOT", "RPIX", "PLOT", "RPIX" } },
	{ 0x4d, 0x4d, { "SWAP", "SWAP", "SWAP", "SWAP" } },
	{ 0x4e, 0x4e, { "COLOR", "CMODE", "COLOR", "CMODE" } },
	{ 0x4f, 0x4f, { "NOT", "NOT", "NOT", "NOT" } },
	{ 0x50, 0x5f, { "ADD     R%d", "ADC     R%d", "ADDI    R%d", "ADCI    R%d" } },
	{ 0x60, 0x6f, { "SUB     R%d", "SBC     R%d", "SUBI    R%d", "CMP     R%d" } },
	{ 0x70, 0x70, { "MERGE", "MERGE", "MERGE", "MERGE" } },
	{ 0x71, 0x7f, { "AND     R%d", "BIC     R%d", "ANDI    R%d", "BICI    R%d" } },
	{ 0x80, 0x8f, { "MULT    R%d", "UMULT   R%d", "MULTI   R%d", "UMULTI  R%d" } },
	{ 0x90, 0x90, { "SBK", "SBK", "SBK", "SBK" } },
	{ 0x91, 0x94, { "LINK    %d", "LINK    %d", "LINK    %d", "LINK    %d" } },
	{ 0x95, 0x95, { "SEX", "SEX", "SEX", "SEX" } },
	{ 0x96, 0x96, { "ASR", "DIV2", "ASR", "DIV2" } },
	{ 0x97, 0x97, { "ROR", "ROR", "ROR", "ROR" } },
	{ 0x98, 0x9d, { "JMP     R%d", "LJMP    R%d", "JMP     R%d", "LJMP    R%d" } },
	{ 0x9e, 0x9e, { "LOB", "LOB", "LOB", "LOB" } },
	{ 0x9f, 0x9f, { "FMULT", "LMULT", "FMULT", "LMULT" } },
	{ 0xb0, 0xbf, { "FROM    R%d", "FROM    R%d", "FROM    R%d", "FROM    R%d" } },
	{ 0xc0, 0xc0, { "HIB", "HIB", "HIB", "HIB" } },
	{ 0xc1, 0xcf, { "OR      R%d", "XOR     R%d", "ORI     R%d", "XORI    R%d" } },
	{ 0xd0, 0xde, { "INC     R%d", "INC     R%d", "INC     R%d", "INC     R%d" } },
	{ 0xdf, 0xdf, { "GETC", "GETC", "RAMB", "ROMB" } },
	{ 0xe0, 0xee, { "DEC     R%d", "DEC     R%d", "DEC     R%d", "DEC     R%d" } },
	{ 0xef, 0xef, { "GETB", "GETBH", "GETBL", "GETBS" } },
};

uint32_t superfx_dasm_one(char *buffer, uint32_t pc, uint8_t op, uint8_t p0, uint8_t p1, uint16_t alt)
{
	(void)pc;
	int mode = (alt >> 8) & 3;
	int n = op & 15;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };

	if (op >= 0x05 && op <= 0x0f)
	{
		// In opcode order from 0x05, so op - 5 is the index and 0x0f reaches the eleventh name.
		static const char *const branches[11] = { "BRA", "BLT", "BGE", "BNE", "BEQ", "BPL", "BMI", "BCC", "BCS", "BVC", "BVS" };
		// Printed as a signed distance, not a target address: p0 = 0xfe gives -2.
		out.put("%-8s%d", branches[op - 5], int8_t(p0));
		return 2 | DASM_FLAG_SUPPORTED;
	}
	if (op >= 0xa0 && op <= 0xaf)
	{
		// Without ALT the byte is an immediate; otherwise it counts words and is doubled into a
		// byte address, so p0 = 0x80 shows as 0x0100.
		if (mode == 0)
			out.put("IBT     R%d,0x%02x", n, p0);
		else
			out.put(mode == 2 ? "SMS     R%d,(0x%04x)" : "LMS     R%d,(0x%04x)", n, p0 * 2);
		return 2 | DASM_FLAG_SUPPORTED;
	}
	if (op >= 0xf0)
	{
		if (mode == 0)
		{
			// The low byte comes first in memory: p0 = 0x34 and p1 = 0x12 print as #1234.
			out.put("IWT     R%d,#%02x%02x", n, p1, p0);
			return 3 | DASM_FLAG_SUPPORTED;
		}
		// LM and SM carry their 16-bit address as IWT carries its value
		out.put(mode == 2 ? "SM      R%d" : "LM      R%d", n);
		return 3 | DASM_FLAG_SUPPORTED;
	}

	const superfx_row *row = rows;
	// Ends inside the table: the last row reaches 0xef and higher opcodes have returned above.
	while (op > row->last)
		row++;
	out.put(row->text[mode], n);
	return 1 | DASM_FLAG_SUPPORTED;
}
