// cp1610dasm.cpp - CP1610 disassembler: a flat decode of the first word.
#include "emu/cpu/cp1610/cp1610dasm.h"

// Decodes one CP1610 instruction from big-endian words and returns its length in words, not bytes.
// Control opcodes, SDBD and the long jump are matched exactly first; the remaining opcodes are
// split by ascending upper bounds, so each test relies on the ones before it having returned.
// Within a group, bit fields select a mnemonic from a table and supply the register numbers. No
// state survives a call, and pc serves just to work out branch targets and the MVOI address.
DASM_ENTRY(cp1610_dasm)
{
	(void)device;
	(void)opram;
	(void)options;
	auto word = [&](int index) { return uint32_t((oprom[2 * index] << 8) | oprom[2 * index + 1]); };
	uint32_t w = word(0);
	uint32_t d = w & 7, s = (w >> 3) & 7, r2 = w & 3;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };

	if (w >= 0x400)
	{
		out.put("????");
		return 1;
	}
	switch (w)
	{
		case 0x000: out.put("HLT"); return 1;
		case 0x002: out.put("EIS"); return 1;
		case 0x003: out.put("DIS"); return 1;
		case 0x005: out.put("TCI"); return 1;
		case 0x006: out.put("CLRC"); return 1;
		case 0x007: out.put("SETC"); return 1;
		case 0x001:
		{
			// SDBD: the next instruction takes double-byte data
			uint32_t w2 = word(1);
			// Dropping the register bits leaves operation and address mode; bits above the tenth
			// are ignored, as the core does when it fetches this word.
			uint32_t row = w2 & 0x3f8;
			if (row < 0x280)
			{
				out.put("SDBD ????");
				return 2;
			}
			static const char *const names[6] = { "MVI", "ADD", "SUB", "CMP", "AND", "XOR" };
			const char *name = names[(row - 0x280) >> 6];
			// Mode 7 takes the operand from the next two words, low byte first: 0001h 02B9h 0034h
			// 0012h prints MVII #1234, R1. The other modes, 0 included, go through a register
			// here.
			if ((row & 0x38) == 0x38)
			{
				out.put("%sI #%04X, R%01d", name, (word(2) & 0xff) | ((word(3) & 0xff) << 8), w2 & 7);
				return 4;
			}
			out.put("%s@ (R%01d), R%01d", name, (w2 >> 3) & 7, w2 & 7);
			return 2;
		}
		case 0x004:
		{
			uint32_t w2 = word(1);
			// The second word supplies address bits 10-15 and the third bits 0-9: 0114h and 0123h
			// give 1523h, with R5 as the link register.
			uint32_t target = (word(2) & 0x3ff) | ((w2 & 0xfc) << 8);
			uint32_t i = w2 & 3;
			if ((w2 & 0x300) == 0x300)
			{
				static const char *const names[4] = { "J    %04X", "JE   %04X", "JD   %04X", nullptr };
				// The null entry must not reach put as a format. The length stays 3, matching the
				// core, which fetches both words before it rejects the form.
				if (names[i] == nullptr)
					out.put("????");
				else
					out.put(names[i], target);
			}
			else
			{
				static const char *const names[4] = { "JSR  R%01d,%04X", "JSRE R%01d,%04X", "JSRD R%01d,%04X", nullptr };
				if (names[i] == nullptr)
					out.put("????");
				else
					out.put(names[i], 4 + ((w2 >> 8) & 3), target);
			}
			return 3;
		}
	}

	if (w < 0x030)
	{
		static const char *const names[5] = { "INCR R%01d", "DECR R%01d", "COMR R%01d", "NEGR R%01d", "ADCR R%01d" };
		// Opcodes 000h-007h have all returned from the switch, so the index runs from 0 to 4.
		out.put(names[(w >> 3) - 1], d);
		return 1;
	}
	if (w < 0x034) { out.put("GSWD R%01d", r2); return 1; }
	if (w < 0x036) { out.put("NOP (%01d)", w & 1); return 1; }
	if (w < 0x038) { out.put("SIN"); return 1; }
	if (w < 0x040) { out.put("RSWD R%01d", d); return 1; }
	if (w < 0x080)
	{
		static const char *const names[16] =
		{
			"SWAP R%01d,1", "SWAP R%01d,2", "SLL  R%01d,1", "SLL  R%01d,2", "RLC  R%01d,1", "RLC  R%01d,2", "SLLC R%01d,1", "SLLC R%01d,2",
			"SLR  R%01d,1", "SLR  R%01d,2", "SAR  R%01d,1", "SAR  R%01d,2", "RRC  R%01d,1", "RRC  R%01d,2", "SARC R%01d,1", "SARC R%01d,2"
		};
		// Bit 2 is the count and belongs to the index: 06Dh selects entry 11 and prints SAR R1,2.
		out.put(names[(w - 0x040) >> 2], r2);
		return 1;
	}
	if (w < 0x200)
	{
		static const char *const names[6] =
		{
			"MOVR R%01d,R%01d", "ADDR R%01d,R%01d", "SUBR R%01d,R%01d", "CMPR R%01d,R%01d", "ANDR R%01d,R%01d", "XORR R%01d,R%01d"
		};
		int group = (w - 0x080) >> 6;
		// Testing s == d first makes a move of R7 to itself print as TSTR rather than JR.
		if (group == 0 && s == d)
			out.put("TSTR R%01d", d);
		else if (group == 0 && d == 7)
			out.put("JR   R%01d", s);
		else if (group == 5 && s == d)
			out.put("CLRR R%01d", d);
		else
			out.put(names[group], s, d);
		return 1;
	}
	if (w < 0x240)
	{
		uint32_t displacement = word(1);
		// Displacements count from the word after the branch, and backward ones go one further: at
		// 5000h, a displacement of 4 gives 5006h forward and 4FFDh backward.
		uint32_t target = (w & 0x20) ? pc - displacement + 1 : pc + displacement + 2;
		if (w & 0x10)
			out.put("BEXT %04X,%01X", target, w & 0xf);
		else
		{
			static const char *const names[16] =
			{
				"B    %04X", "BC   %04X", "BOV  %04X", "BPL  %04X", "BZE  %04X", "BLT  %04X", "BLE  %04X", "BUSC %04X",
				"NOPP %04X", "BNC  %04X", "BNOV %04X", "BMI  %04X", "BNZE %04X", "BGE  %04X", "BGT  %04X", "BESC %04X"
			};
			out.put(names[w & 0xf], target);
		}
		return 2;
	}

	// memory rows: direct, indirect, stack, immediate by the source field
	uint32_t w2 = word(1);
	if (w < 0x280)
	{
		switch (s)
		{
			case 0: out.put("MVO  R%01d,(%04X)", d, w2); return 2;
			case 6: out.put("PSHR R%01d", d); return 1;
			// The store lands in the word after the opcode, so its address is shown instead of its
			// contents.
			case 7: out.put("MVOI R%01d,(%04X)", d, pc + 1); return 2;
			default: out.put("MVO@ R%01d,(R%01d)", d, s); return 1;
		}
	}
	if (w < 0x2c0)
	{
		switch (s)
		{
			case 0: out.put("MVI  (%04X),R%01d", w2, d); return 2;
			case 6: out.put("PULR R%01d", d); return 1;
			case 7: out.put("MVII #%04X,R%01d", w2, d); return 2;
			default: out.put("MVI@ (R%01d),R%01d", s, d); return 1;
		}
	}
	static const char *const names[5] = { "ADD", "SUB", "CMP", "AND", "XOR" };
	const char *name = names[(w - 0x2c0) >> 6];
	switch (s)
	{
		case 0: out.put("%s  (%04X),R%01d", name, w2, d); return 2;
		case 7: out.put("%sI #%04X,R%01d", name, w2, d); return 2;
		// Mode 6 has no stack mnemonic in these rows and prints as an access through R6.
		default: out.put("%s@ (R%01d),R%01d", name, s, d); return 1;
	}
}
