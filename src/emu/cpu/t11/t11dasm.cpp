// t11dasm.cpp - T-11 disassembler: the opcode's top ten bits pick the group,
// octal as in DEC's tables.
#include "emu/cpu/t11/t11dasm.h"

#include <cstdio>

// Turns one PDP-11 style instruction into a line of text. t11_disassemble stores the opcode bytes
// and their address in two module-level variables, then tests the first word against octal ranges
// from low to high, so many tests rely on earlier ones having taken the smaller values. Operands
// go through t11_make_ea, which fetches extension words with word_at and advances a running
// address. That address minus the start gives the length returned with the step flags.
static const char *const registers[8] = { "R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC" };

// The words of the instruction being decoded.
static const uint8_t *t11_bytes;
static uint32_t t11_pc;

static uint32_t word_at(uint32_t address)
{
	// Converts a program address back to an index into the opcode bytes. With the instruction at
	// 0xFFFE the next word has address 0x10000 or 0, and both give index 2.
	uint32_t offset = (address - t11_pc) & 0xffff;
	return t11_bytes[offset] | (t11_bytes[offset + 1] << 8);
}

void t11_make_ea(char *text, size_t size, int field, uint32_t &pc, int width)
{
	int mode = (field >> 3) & 7;
	int reg = field & 7;
	const char *r = registers[reg];
	switch (mode)
	{
		case 0: snprintf(text, size, "%s", r); return;
		case 1: snprintf(text, size, "(%s)", r); return;
		case 2:
			if (reg == 7)
			{
				// A byte immediate shows its low half but still consumes a whole word: 0x1234
				// prints as #$34 at width 2 and as #$1234 at width 4.
				snprintf(text, size, "#$%0*X", width, word_at(pc) & (width == 2 ? 0xff : 0xffff));
				pc += 2;
			}
			else
				snprintf(text, size, "(%s)+", r);
			return;
		case 3:
			if (reg == 7)
			{
				snprintf(text, size, "$%04X", word_at(pc));
				pc += 2;
			}
			else
				snprintf(text, size, "@(%s)+", r);
			return;
		case 4: snprintf(text, size, "-(%s)", r); return;
		case 5: snprintf(text, size, "@-(%s)", r); return;
		default:
		{
			// Modes 6 and 7 read a signed offset and print sign and magnitude, so the word 0xFFFE
			// with R1 gives -$2(R1), or @-$2(R1) in mode 7.
			int offset = int16_t(word_at(pc));
			pc += 2;
			snprintf(text, size, "%s%s$%X(%s)", mode == 7 ? "@" : "", offset < 0 ? "-" : "", offset < 0 ? -offset : offset, r);
			return;
		}
	}
}

DASM_ENTRY(t11_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	t11_bytes = oprom;
	t11_pc = pc;
	uint32_t op = oprom[0] | (oprom[1] << 8);
	uint32_t next = pc + 2;
	uint32_t flags = DASM_FLAG_SUPPORTED;
	char source[32], destination[32];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };

	static const char *const branches_low[8] = { nullptr, "BR", "BNE", "BEQ", "BGE", "BLT", "BGT", "BLE" };
	static const char *const branches_high[8] = { "BPL", "BMI", "BHI", "BLOS", "BVC", "BVS", "BCC", "BCS" };
	static const char *const single[12] = { "CLR", "COM", "INC", "DEC", "NEG", "ADC", "SBC", "TST", "ROR", "ROL", "ASR", "ASL" };
	static const char *const dual[7] = { nullptr, "MOV", "CMP", "BIT", "BIC", "BIS", "ADD" };
	static const char *const dual_byte[7] = { nullptr, "MOVB", "CMPB", "BITB", "BICB", "BISB", "SUB" };

	auto one = [&](const char *name, int width) {
		t11_make_ea(destination, sizeof(destination), op & 077, next, width);
		out.put("%-6s%s", name, destination);
	};
	auto two = [&](const char *name, int width) {
		// The source must be formatted first, because its extension word comes before the
		// destination's and both calls advance the same next.
		t11_make_ea(source, sizeof(source), (op >> 6) & 077, next, width);
		t11_make_ea(destination, sizeof(destination), op & 077, next, width);
		out.put("%-6s%s,%s", name, source, destination);
	};
	auto branch = [&](const char *name) {
		// The offset counts words from the following instruction: 0x01FF at 0x1000 is BR with -1,
		// so the target is 0x1000 + 2 - 2 = 0x1000.
		out.put("%-6s$%04X", name, (pc + 2 + 2 * int8_t(op & 0xff)) & 0xffff);
	};
	auto undefined = [&]() { out.put("???? (%06o)", op); };

	uint32_t group = op & 0xffc0;
	if (op < 010)
	{
		static const char *const names[7] = { "HALT", "WAIT", "RTI", "BPT", "IOT", "RESET", "RTT" };
		if (op < 7)
			out.put("%s", names[op]);
		else
			out.put("???? (%04X)", op);
		if (op == 2)
			flags |= DASM_FLAG_STEP_OUT;
	}
	else if (op < 0100)
		out.put("???? (%04X)", op);
	else if (group == 0000100)
		one("JMP", 4);
	else if (op >= 0000200 && op <= 0000207)
	{
		if ((op & 7) == 7)
			out.put("RTS");
		else
			out.put("%-6s%s", "RTS", registers[op & 7]);
		flags |= DASM_FLAG_STEP_OUT;
	}
	else if (op >= 0000210 && op <= 0000237)
		undefined();
	else if (op == 0000240 || op == 0000260)
		out.put("NOP");
	else if (op >= 0000241 && op <= 0000277)
	{
		bool set = (op & 020) != 0;
		uint32_t bits = op & 017;
		static const char names[4] = { 'C', 'V', 'Z', 'N' };
		if (bits == 1 || bits == 2 || bits == 4 || bits == 8)
			out.put("%cE%c", set ? 'S' : 'C', names[bits == 1 ? 0 : bits == 2 ? 1 : bits == 4 ? 2 : 3]);
		else if (bits == 017)
			out.put(set ? "SCC" : "CCC");
		else
			out.put("%-6s#$%X", set ? "Scc" : "Ccc", bits);
	}
	else if (group == 0000300)
		one("SWAB", 4);
	else if (op >= 0000400 && op < 0004000)
		branch(branches_low[op >> 8]);
	else if (op >= 0004000 && op < 0005000)
	{
		int reg = (op >> 6) & 7;
		t11_make_ea(destination, sizeof(destination), op & 077, next, 4);
		if (reg == 7)
			out.put("%-6s%s", "JSR", destination);
		else
			out.put("%-6s%s,%s", "JSR", registers[reg], destination);
		flags |= DASM_FLAG_STEP_OVER;
	}
	else if (op >= 0005000 && op < 0006400)
		one(single[(op - 0005000) >> 6], 4);
	else if (group == 0006700)
		one("SXT", 4);
	else if (op < 0010000)
		undefined();
	else if (op < 0070000)
	{
		int which = op >> 12;
		// A MOV to -(SP), field 046, prints as PUSH, and one from (SP)+, field 026, as POP. The
		// push test runs first, so MOV (SP)+,-(SP) prints as PUSH (SP)+.
		if (which == 1 && (op & 077) == 046)
		{
			t11_make_ea(source, sizeof(source), (op >> 6) & 077, next, 4);
			out.put("%-6s%s", "PUSH", source);
		}
		else if (which == 1 && ((op >> 6) & 077) == 026)
			one("POP", 4);
		else
			two(dual[which], 4);
	}
	else if (op >= 0074000 && op < 0075000)
	{
		t11_make_ea(destination, sizeof(destination), op & 077, next, 4);
		out.put("%-6s%s,%s", "XOR", registers[(op >> 6) & 7], destination);
	}
	else if (op >= 0077000 && op < 0100000)
		out.put("%-6s%s,$%X", "SOB", registers[(op >> 6) & 7], (pc + 2 - 2 * (op & 077)) & 0xffff);
	else if (op < 0100000)
		undefined();
	else if (op < 0104000)
		branch(branches_high[(op >> 8) & 7]);
	else if (op < 0104400)
		out.put("%-6s#$%02X", "EMT", op & 0xff);
	else if (op < 0105000)
		out.put("%-6s#$%02X", "TRAP", op & 0xff);
	else if (op < 0106400)
	{
		char name[8];
		snprintf(name, sizeof(name), "%sB", single[(op - 0105000) >> 6]);
		one(name, 2);
	}
	else if (group == 0106400)
		one("MTPS", 2);
	else if (group == 0106700)
		one("MFPS", 2);
	else if (op < 0110000)
		undefined();
	else if (op < 0160000)
		two(dual_byte[(op >> 12) & 7], 2);
	else if (op < 0170000)
		two("SUB", 4);
	else
		undefined();
	// next has moved past each extension word used, so the difference is 2, 4 or 6 bytes.
	return ((next - pc) & 0xffff) | flags;
}
