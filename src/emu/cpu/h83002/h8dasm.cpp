// h8dasm.cpp - H8/300H disassembler: a decode tree on the high nibble of the
// first byte, then on the fields the group uses.
#include "emu/cpu/h83002/h8dasm.h"

// Turns one H8/300H instruction into a line of text and returns its byte length combined with the
// debugger's stepping flags. The entry points at the end differ in the address mask they pass to
// h8_dasm_common, which prints the first opcode word, picks the mnemonic and operands from the
// tables below and settles the length. Encodings behind the 01 00 prefix are handed to long_moves,
// which writes its own text and reports its own length. Operands are read big-endian straight from
// the opcode bytes, as far as the tenth byte, and nothing is remembered between calls.
static const char *const byte_registers[16] =
{
	"R0H", "R1H", "R2H", "R3H", "R4H", "R5H", "R6H", "R7H", "R0L", "R1L", "R2L", "R3L", "R4L", "R5L", "R6L", "R7L"
};
// The index is the register nibble of the opcode: 0-7 name the low halves of ER0-ER7, 8-15 the
// high halves.
static const char *const word_registers[16] =
{
	"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"
};
static const char *const long_registers[8] = { "ER0", "ER1", "ER2", "ER3", "ER4", "ER5", "ER6", "SP" };
// The order is the condition code itself, used as an index from the low nibble of 4x and from the
// high nibble of the second byte of 58.
static const char *const branches[16] =
{
	"bt", "bf", "bhi", "bls", "bcc", "bcs", "bne", "beq", "bvc", "bvs", "bpl", "bmi", "bge", "blt", "bgt", "ble"
};
static const char *const bit_operations[8] = { "bset", "bnot", "bclr", "btst", "bor", "bxor", "band", "bld" };
// Differs from bit_operations in entries 4-7, so the first four read the same whichever table bit
// 7 of the operand byte selects.
static const char *const inverted_operations[8] = { "bset", "bnot", "bclr", "btst", "bior", "bixor", "biand", "bild" };
// Entry 7 is a filler: the 79 and 7A groups turn away selectors above 6 before they index the
// table.
static const char *const immediate_operations[8] = { "mov", "add", "cmp", "sub", "or", "xor", "and", "" };

// The masks in these three let callers pass a whole byte or a nibble with a flag still on top. For
// l(), nibble B (store bit plus 3) gives ER3.
static const char *b(uint32_t n) { return byte_registers[n & 15]; }
static const char *w(uint32_t n) { return word_registers[n & 15]; }
static const char *l(uint32_t n) { return long_registers[n & 7]; }

static uint32_t be16(const uint8_t *p) { return (p[0] << 8) | p[1]; }
static uint32_t be24(const uint8_t *p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }
// The first byte is widened to unsigned before the shift, because a byte of 80 or more moved up by
// 24 would not fit a signed int.
static uint32_t be32(const uint8_t *p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
// Expects a value of at most 16 bits: 7FFF stays as it is, FF10 becomes FFFFFF10.
static uint32_t sx16(uint32_t v) { return v & 0x8000 ? v | 0xffff0000 : v; }

// The 0x01 0x00 prefix: 32-bit moves.
static uint32_t long_moves(dasm_line &out, const uint8_t *p)
{
	// p still points at the prefix, so p[2] and p[3] are the opcode word proper. The returned
	// length counts the prefix too.
	uint32_t w2 = be16(p + 2);
	uint8_t b3 = p[3];
	bool store = (b3 & 0x80) != 0;
	// ers is the address register and erd the data register in both directions. With b3 = B2 the
	// store bit is set and the text is "mov.l ER2, @ER3".
	const char *ers = l(b3 >> 4), *erd = l(b3);
	switch (p[2])
	{
		case 0x69:
			if (store)
				out.put("mov.l %s, @%s", erd, ers);
			else
				out.put("mov.l @%s, %s", ers, erd);
			return 4;
		case 0x6b:
		{
			bool wide = (b3 & 0x20) != 0;
			// The wide form carries a 32-bit address at p + 4, of which the low 24 bits are taken,
			// hence p + 5. The short form is sign-extended, so FF10 names the top of the address
			// space.
			uint32_t address = wide ? be24(p + 5) : sx16(be16(p + 4));
			if (store)
				out.put("%x mov.l %s, @%x", w2, erd, address);
			else
				out.put("%x mov.l @%x, %s", w2, address, erd);
			return wide ? 8 : 6;
		}
		case 0x6d:
			if (store)
				out.put("mov.l %s, @-%s", erd, ers);
			else
				out.put("mov.l @%s+, %s", ers, erd);
			return 4;
		case 0x6f:
		{
			// Negative displacements show as 32-bit values: FFFC prints as fffffffc, meaning -4.
			uint32_t displacement = sx16(be16(p + 4));
			if (store)
				out.put("mov.l %s,@(%x, %s)", erd, displacement, ers);
			else
				out.put("mov.l @(%x, %s), %s", displacement, ers, erd);
			return 6;
		}
		case 0x78:
		{
			// Here the data register sits in a third word, 6B2x for a load or 6BAx for a store.
			// That word must agree with the store bit of the second one and have bit 3 clear, or
			// the line shows as unknown. The displacement fills p + 6 to p + 9, and its low 24
			// bits are used.
			uint32_t third = be16(p + 4);
			uint32_t displacement = be24(p + 7);
			if ((third & ~7u) != (store ? 0x6ba0u : 0x6b20u))
				out.put("? %x", w2);
			else if (store)
				out.put("mov.l %s,@(%x, %s)", l(third), displacement, ers);
			else
				out.put("mov.l @(%x, %s), %s", displacement, ers, l(third));
			return 10;
		}
		default:
			out.put("? %x", w2);
			// Steps over the prefix alone, so the next line decodes the following word as an
			// instruction of its own.
			return 2;
	}
}

// By the size nibble of the shift, rotate, not, neg and extend groups:
// returns the register for the size, or null when the nibble names none.
static const char *sized(uint32_t size, uint32_t reg, const char **suffix)
{
	// Size 2 names no register. *suffix is then left untouched, so callers set it beforehand.
	switch (size & 3)
	{
		case 0: *suffix = "b"; return b(reg);
		case 1: *suffix = "w"; return w(reg);
		case 3: *suffix = "l"; return l(reg);
		default: return nullptr;
	}
}

// p must have ten readable bytes, the longest form decoded here, even when the instruction turns
// out shorter. mask cuts many of the printed addresses to the width of the CPU's address mode; pc
// is the address of the first byte and the base of relative targets.
uint32_t h8_dasm_common(char *buffer, uint32_t pc, const uint8_t *p, uint32_t mask)
{
	uint32_t op = be16(p);
	uint8_t b0 = p[0], lo = p[1];
	uint32_t h2 = b0 & 15, l1 = lo >> 4, l2 = lo & 15;
	uint32_t flags = DASM_FLAG_SUPPORTED;
	// One word is the default; each longer form sets its own length, and encodings turned away
	// before that point advance by a single word.
	uint32_t length = 2;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	out.put("%4.4x ", op);

	switch (b0 >> 4)
	{
		case 0x0:
			switch (b0)
			{
				case 0x00: out.put("nop"); break;
				case 0x01:
					// Second bytes with a nonzero low nibble go first, so the tests below can
					// compare whole bytes.
					if (l2 != 0 || lo == 0x40 || lo == 0xc0 || lo == 0xd0)
						out.put("default");
					else if (lo == 0x00)
						length = long_moves(out, p);
					else if (lo == 0x80)
						out.put("sleep");
					else if (lo == 0xf0)
					{
						static const char *const names[3] = { "or.l", "xor.l", "and.l" };
						if (p[2] >= 0x64 && p[2] <= 0x66)
							out.put("%s %s, %s", names[p[2] - 0x64], l(p[3] >> 4), l(p[3]));
						else
							out.put("default");
						length = 4;
					}
					else
						out.put("default");
					break;
				case 0x02: if (lo > 0x0f) out.put("default"); else out.put("stc ccr, %s", b(l2)); break;
				case 0x03: if (lo > 0x0f) out.put("default"); else out.put("ldc %s, ccr", b(l2)); break;
				case 0x04: out.put("orc #%2.2x, ccr", lo); break;
				case 0x05: out.put("xorc #%2.2x, ccr", lo); break;
				case 0x06: out.put("andc #%2.2x, ccr", lo); break;
				case 0x07: out.put("ldc #%2.2x, ccr", lo); break;
				case 0x08: out.put("add.b %s, %s", b(l1), b(l2)); break;
				case 0x09: out.put("add.w %s, %s", w(l1), w(l2)); break;
				case 0x0a: case 0x0f:
					// Bit 7 of the second byte splits two unrelated instructions. Clear, it is a
					// one-operand byte instruction whose upper nibble must be 0; set, it is a long
					// register pair with bit 3 clear. 0A 92 gives "add.l ER1, ER2".
					if ((lo & 0x80) == 0)
					{
						if (lo > 0x0f)
							out.put("illegal");
						else
							out.put(b0 == 0x0a ? "inc.b %s" : "daa.b %s", b(l2));
					}
					else if (lo & 0x08)
						out.put("illegal");
					else
						out.put(b0 == 0x0a ? "add.l %s, %s" : "mov.l %s, %s", l(l1), l(l2));
					break;
				case 0x0b:
					// The upper nibble fixes operation, step and operand size together: 0B 97 is
					// "adds.l #4, SP", 0B D1 is "inc.w #2, R1".
					switch (l1)
					{
						case 0x0: out.put("adds.l #1, %s", l(l2)); break;
						case 0x5: out.put("inc.w #1, %s", w(l2)); break;
						case 0x7: out.put("inc.l #1, %s", l(l2)); break;
						case 0x8: out.put("adds.l #2, %s", l(l2)); break;
						case 0x9: out.put("adds.l #4, %s", l(l2)); break;
						case 0xd: out.put("inc.w #2, %s", w(l2)); break;
						case 0xf: out.put("inc.l #2, %s", l(l2)); break;
						default: out.put("illegal"); break;
					}
					break;
				case 0x0c: out.put("mov.b %s, %s", b(l1), b(l2)); break;
				case 0x0d: out.put("mov.w %s, %s", w(l1), w(l2)); break;
				case 0x0e: out.put("addx.b %s, %s", b(l1), b(l2)); break;
			}
			break;

		case 0x1:
			switch (b0)
			{
				case 0x10: case 0x11: case 0x12: case 0x13:
				{
					static const char *const names[4][2] =
					{
						{ "shll", "shal" }, { "shlr", "shar" }, { "rotxl", "rotl" }, { "rotxr", "rotr" }
					};
					static const char *const otherwise[4] = { "default", "illegal ", " ? ", " ? " };
					const char *suffix = "";
					// The low two bits of l1 are the size and its top bit picks the second name of
					// the pair: 11 B4 gives "shar.l ER4". The list is needed because nibbles 4, 5
					// and 7 also hold a valid size and would otherwise pass as the plain shift.
					const char *reg = l1 == 0 || l1 == 1 || l1 == 3 || l1 == 8 || l1 == 9 || l1 == 0xb ? sized(l1, l2, &suffix) : nullptr;
					if (lo < 0xc0 && reg != nullptr)
						out.put("%s.%s %s", names[b0 & 3][l1 >> 3], suffix, reg);
					else
						out.put("%s", otherwise[b0 & 3]);
					break;
				}
				case 0x14: out.put("or.b %s, %s", b(l1), b(l2)); break;
				case 0x15: out.put("xor.b %s, %s", b(l1), b(l2)); break;
				case 0x16: out.put("and.b %s, %s", b(l1), b(l2)); break;
				case 0x17:
				{
					static const char *const names[4] = { "not", "extu", "neg", "exts" };
					const char *suffix = "";
					// l1 holds the operation in its upper two bits and the size in its lower two;
					// the nibbles refused here are those with size 2. 17 F1 gives "exts.l ER1".
					const char *reg = l1 == 2 || l1 == 6 || l1 == 0xa || l1 == 0xe ? nullptr : sized(l1, l2, &suffix);
					if (reg != nullptr)
						out.put("%s.%s %s", names[l1 >> 2], suffix, reg);
					else
						out.put(" default ");
					break;
				}
				case 0x18: out.put("sub.b %s, %s", b(l1), b(l2)); break;
				case 0x19: out.put("sub.w %s, %s", w(l1), w(l2)); break;
				case 0x1a: case 0x1f:
					if ((lo & 0x80) == 0)
					{
						if (lo > 0x0f)
							out.put("illegal");
						else
							out.put(b0 == 0x1a ? "dec.b %s" : "das.b %s", b(l2));
					}
					else if (lo & 0x08)
						out.put("illegal");
					else
						out.put(b0 == 0x1a ? "sub.l %s, %s" : "cmp.l %s, %s", l(l1), l(l2));
					break;
				case 0x1b:
					switch (l1)
					{
						case 0x0: out.put("subs.l #1, %s", l(l2)); break;
						case 0x5: out.put("dec.w #1, %s", w(l2)); break;
						case 0x7: out.put("dec.l #1, %s", l(l2)); break;
						case 0x8: out.put("subs.l #2, %s", l(l2)); break;
						case 0x9: out.put("subs.l #4, %s", l(l2)); break;
						case 0xd: out.put("dec.w #2, %s", w(l2)); break;
						case 0xf: out.put("dec.l #2, %s", l(l2)); break;
						default: out.put("?"); break;
					}
					break;
				case 0x1c: out.put("cmp.b %s, %s", b(l1), b(l2)); break;
				case 0x1d: out.put("cmp.w %s, %s", w(l1), w(l2)); break;
				case 0x1e: out.put("subx.b %s, %s", b(l1), b(l2)); break;
			}
			break;

		// An 8-bit absolute address lies in the last 256 bytes of the address space: 10 prints as
		// 00ffff10 with the 24-bit mask and 0000ff10 with the 16-bit one.
		case 0x2: out.put("mov.b @%8.8x, %s", (0xffff00 | lo) & mask, b(h2)); break;
		case 0x3: out.put("mov.b %s, @%8.8x", b(h2), (0xffff00 | lo) & mask); break;
		// The displacement counts from the next instruction, so 46 FE at 1000 is a bne to 1000
		// itself. The mask wraps targets that run past the end of the address space.
		case 0x4: out.put("%s %8.8x", branches[h2], (pc + 2 + int8_t(lo)) & mask); break;

		case 0x5:
			switch (b0)
			{
				case 0x50: out.put("mulxu.b %s, %s", b(l1), b(l2)); break;
				case 0x51: out.put("divxu.b %s, %s", b(l1), b(l2)); break;
				case 0x52: out.put("mulxu.w %s, %s", w(l1), l(lo)); break;
				case 0x53: out.put("divxu.w %s, %s", w(l1), l(lo)); break;
				// The whole word is compared, since 54 means a return with 70 as its second byte.
				case 0x54: out.put(op == 0x5470 ? "rts" : "default"); flags |= DASM_FLAG_STEP_OUT; break;
				case 0x55: out.put("bsr %x", pc + 2 + int8_t(lo)); flags |= DASM_FLAG_STEP_OVER; break;
				case 0x56: out.put(op == 0x5670 ? "rte" : "default"); flags |= DASM_FLAG_STEP_OUT; break;
				case 0x57:
					// Bits 4 and 5 are the trap number and the others must be 0: 57 20 gives
					// "trapa #2".
					if ((lo & 0xcf) == 0)
						out.put("trapa #%x", (lo >> 4) & 3);
					else
						out.put("illegal");
					flags |= DASM_FLAG_STEP_OVER;
					break;
				case 0x58:
					if (l2 != 0)
						out.put("illegal");
					else
					{
						// The long form counts from the end of its four bytes, so a displacement
						// of FFFC branches to the instruction itself.
						out.put("%s %8.8x", branches[l1], pc + 4 + sx16(be16(p + 2)));
						length = 4;
					}
					break;
				case 0x59: out.put("jmp @%s", l(l1)); break;
				// The second opcode byte is the top of a 24-bit target: 5A 01 23 45 jumps to
				// 00012345.
				case 0x5a: out.put("jmp %8.8x", (lo << 16) | be16(p + 2)); length = 4; break;
				// This is the memory-indirect form: the byte is the address of a pointer. Memory
				// is not read here, so the line shows that address and not the final target.
				case 0x5b: out.put("jmp %8.8x", lo); break;
				case 0x5c:
					if (lo != 0)
						out.put("illegal");
					else
					{
						out.put("bsr %8.8x", pc + 4 + sx16(be16(p + 2)));
						flags |= DASM_FLAG_STEP_OVER;
						length = 4;
					}
					break;
				case 0x5d: out.put("jsr @%s", l(l1)); flags |= DASM_FLAG_STEP_OVER; break;
				case 0x5e: out.put("jsr %8.8x", (lo << 16) | be16(p + 2)); flags |= DASM_FLAG_STEP_OVER; length = 4; break;
				case 0x5f: out.put("jsr %8.8x", lo); flags |= DASM_FLAG_STEP_OVER; break;
			}
			break;

		case 0x6:
		{
			// Bit 7 is the direction in the move groups and the inversion in 67. The register
			// number shares its nibble, and l() drops the bit.
			bool store = (lo & 0x80) != 0;
			switch (b0)
			{
				case 0x60: case 0x61: case 0x62: case 0x63:
					out.put("%s.b %s, %s", bit_operations[h2], b(l1), b(l2));
					break;
				case 0x64: out.put("or.w %s, %s", w(l1), w(l2)); break;
				case 0x65: out.put("xor.w %s, %s", w(l1), w(l2)); break;
				case 0x66: out.put("and.w %s, %s", w(l1), w(l2)); break;
				// 67 B9 gives "bist.b #3, R1L": bit 7 selects the inverted name and bits 4-6 the
				// bit number.
				case 0x67: out.put(store ? "bist.b #%1.1x, %s" : "bst.b #%1.1x, %s", (lo >> 4) & 7, b(l2)); break;
				case 0x68:
					if (store)
						out.put("mov.b %s, @%s", b(l2), l(l1));
					else
						out.put("mov.b @%s, %s", l(l1), b(l2));
					break;
				case 0x69:
					if (store)
						out.put("mov.w %s, @%s", w(l2), l(l1));
					else
						out.put("mov.w @%s, %s", l(l1), w(l2));
					break;
				case 0x6a: case 0x6b:
				{
					bool word = b0 == 0x6b;
					const char *reg = word ? w(l2) : b(l2);
					const char *size = word ? "w" : "b";
					// Bit 3 of l1 marks a store and bit 1 the 32-bit address, which makes the
					// instruction six bytes long instead of four.
					switch (l1)
					{
						case 0x0:
							if (word)
								out.put("mov.w @%8.8x, %s", sx16(be16(p + 2)) & mask, reg);
							else
								out.put("mov.b @%x, %s", sx16(be16(p + 2)), reg);
							length = 4;
							break;
						case 0x2: out.put("mov.%s @%8.8x, %s", size, be32(p + 2) & mask, reg); length = 6; break;
						case 0x8: out.put("mov.%s %s, @%8.8x", size, reg, sx16(be16(p + 2)) & mask); length = 4; break;
						case 0xa: out.put("mov.%s %s, @%8.8x", size, reg, be32(p + 2) & mask); length = 6; break;
						default: out.put(word ? "0x6b ? " : "0x6a ? "); break;
					}
					break;
				}
				case 0x6c:
					if (store)
						out.put("mov.b %s, @(-%s)", b(l2), l(l1));
					else
						out.put("mov.b @(%s+), %s", l(l1), b(l2));
					break;
				case 0x6d:
					if (store)
						out.put("mov.w %s, @-%s", w(l2), l(l1));
					else
						out.put("mov.w @%s+, %s", l(l1), w(l2));
					break;
				case 0x6e: case 0x6f:
				{
					const char *reg = b0 == 0x6f ? w(l2) : b(l2);
					const char *size = b0 == 0x6f ? "w" : "b";
					uint32_t displacement = sx16(be16(p + 2));
					if (store)
						out.put("mov.%s %s,@(%x, %s)", size, reg, displacement, l(l1));
					else
						out.put("mov.%s @(%x, %s), %s", size, displacement, l(l1), reg);
					length = 4;
					break;
				}
			}
			break;
		}

		case 0x7:
			switch (b0)
			{
				case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
					out.put("%s.b #%1.1x, %s", (lo & 0x80 ? inverted_operations : bit_operations)[h2], (lo >> 4) & 7, b(l2));
					break;
				case 0x78:
				{
					// The second word is 6A for a byte or 6B for a word, with 2 or A above the
					// data register for load or store. 78 10 6B A2 00 01 00 00 gives "mov.w R2,
					// @(10000, ER1)".
					bool byte = (p[2] & 15) == 0xa;
					bool store = (p[3] >> 4) == 0xa;
					const char *reg = byte ? b(p[3]) : w(p[3]);
					const char *size = byte ? "b" : "w";
					uint32_t displacement = be32(p + 4);
					if (store)
						out.put("mov.%s %s, @(%x, %s)", size, reg, displacement, l(l1));
					else
						out.put("mov.%s @(%x, %s), %s", size, displacement, l(l1), reg);
					length = 8;
					break;
				}
				case 0x79:
					if (l1 > 6)
						out.put("illegal");
					else
					{
						out.put("%s.w #%x, %s", immediate_operations[l1], be16(p + 2), w(l2));
						length = 4;
					}
					break;
				case 0x7a:
					// Bit 3 must be clear because a long register number has three bits.
					if (l1 > 6 || (lo & 0x08) != 0)
						out.put("illegal");
					else
					{
						out.put("%s.l #%x, %s", immediate_operations[l1], be32(p + 2), l(l2));
						length = 6;
					}
					break;
				case 0x7b:
					out.put(lo == 0x5c ? "eepmov.b" : lo == 0xd4 ? "eepmov.w" : "eepmov UNK!");
					length = 4;
					break;
				case 0x7c: case 0x7d:
				{
					// The first word names the address register and the second holds the
					// operation, so the length is four bytes even when the second word is not
					// recognised.
					uint8_t b2 = p[2], b3 = p[3];
					const char *erd = l(l1);
					length = 4;
					if (b2 >= 0x60 && b2 <= 0x62)
					{
						if ((lo & 0x8f) != 0 || (b3 & 0x0f) != 0)
							out.put("default");
						else
							out.put("%s.b %s, @%s", bit_operations[b2 & 7], w(b3 >> 4), erd);
					}
					else if (b2 == 0x67)
					{
						if ((lo & 0x8f) != 0 || (b3 & 0x0f) != 0)
							out.put("default");
						else
							out.put(b3 & 0x80 ? "bist.b #%1.1x, @%s" : "bst.b #%1.1x, @%s", (b3 >> 4) & 7, erd);
					}
					else if (b2 >= 0x70 && b2 <= 0x72)
					{
						// The bit number takes bits 4-6 of the last byte, so the remaining bits
						// must be 0.
						if ((lo & 0x8f) != 0 || (b3 & 0x8f) != 0)
							out.put("default");
						else
							out.put("%s.b #%1.1x, @%s", bit_operations[b2 & 7], (b3 >> 4) & 7, erd);
					}
					else if (b2 == 0x77)
						out.put("bld #%d, @%s", (b3 >> 4) & 7, erd);
					else
						out.put("default");
					break;
				}
				case 0x7e: case 0x7f:
				{
					uint8_t b3 = p[3];
					// The second word is printed ahead of the mnemonic, since the prefix at the
					// top shows the first word alone. 7F C7 70 40 with the 24-bit mask gives "7040
					// bset.b #4, @ffffc7".
					out.put("%4.4x %s.b #%1.1x, @%x", be16(p + 2), (b3 & 0x80 ? inverted_operations : bit_operations)[p[2] & 7],
					        (b3 >> 4) & 7, (0xffffff00 | lo) & mask);
					length = 4;
					break;
				}
			}
			break;

		default:
		{
			// High nibbles 8 to F each name an operation with an 8-bit immediate, leaving the low
			// nibble for the register: F8 12 is "mov.b #12, R0L".
			static const char *const names[8] = { "add.b", "addx.b", "cmp.b", "subx.b", "or.b", "xor.b", "and.b", "mov.b" };
			out.put("%s #%2.2x, %s", names[(b0 >> 4) - 8], lo, b(h2));
			break;
		}
	}
	// Length and flags share one value, so a length must stay clear of the flag bits.
	return length | flags;
}

// Keeps addresses at full width: a sign-extended FF10 prints as ffffff10 where the mask is
// applied.
DASM_ENTRY(h8_32bit_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	return h8_dasm_common(buffer, pc, oprom, 0xffffffff);
}

// Bits above 23 are dropped, so a short branch from FFFFFC with displacement 4 shows its target as
// 00000002.
DASM_ENTRY(h8_24bit_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	return h8_dasm_common(buffer, pc, oprom, 0x00ffffff);
}

// Masked addresses wrap at 64K here, while the decoding itself is the same as for the wider modes.
DASM_ENTRY(h8_16bit_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	return h8_dasm_common(buffer, pc, oprom, 0x0000ffff);
}
