// s2650.cpp - the Signetics 2650: the loop, the interrupt entry, the
// addressing modes and the 256 opcodes in one switch.
//
// Opcodes come from the program space's direct region (its opcode view),
// operand bytes from its raw view, data through the memory system. A
// request is looked at only at the start of an execute call and by CPSU
// and RETE, never between other instructions.
#include "emu/cpu/s2650/s2650.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>

namespace {

using state_t = s2650_cpustate;

// The first row holds the bits of psu and the second those of psl. CC is a two-bit field in bits 7
// and 6, and SP a three-bit stack index, so neither may be treated as a single flag.
enum : uint8_t
{
	SI = 0x80, FO = 0x40, II = 0x20, SP = 0x07,
	CC = 0xc0, IDC = 0x20, RS = 0x10, WC = 0x08, OVF = 0x04, COM = 0x02, C = 0x01
};

inline state_t *get_safe_token(running_device *device)
{
	return static_cast<state_t *>(cpu_get_context(device));
}

/* ----- memory, status and flags ----- */

inline uint8_t rd(state_t *s, uint16_t address) { return memory_read_byte_8le(s->program, address); }
inline void wr(state_t *s, uint16_t address, uint8_t v) { memory_write_byte_8le(s->program, address, v); }
inline uint8_t io_rd(state_t *s, uint16_t port) { return memory_read_byte_8le(s->io, port); }
inline void io_wr(state_t *s, uint16_t port, uint8_t v) { memory_write_byte_8le(s->io, port, v); }

// page holds only bits 14 and 13, and iar only the low 13 bits, so the sum is a 15-bit address.
// Code that advances iar must mask it with 0x1fff, or a carry would leak into the page.
inline uint16_t pc(const state_t *s) { return uint16_t(s->page + s->iar); }

// Takes the byte at the program counter and steps past it. After offset 0x1fff the next byte comes
// from offset 0 of the same page.
inline uint8_t arg(state_t *s)
{
	const uint8_t v = direct_read_raw_byte(s->program, pc(s));
	s->iar = (s->iar + 1) & 0x1fff;
	return v;
}

// Every new PSU goes through here: a change of F reaches the flag output.
void set_psu(state_t *s, uint8_t v)
{
	// The comparison needs the old psu, so the new value is stored last. The port is written only
	// when FO flips; code that assigns psu directly must leave FO alone or drive the port itself.
	if ((v ^ s->psu) & FO)
		io_wr(s, S2650_FO_PORT, (v & FO) ? 1 : 0);
	s->psu = v;
}

// Zero gives 00, bit 7 set gives 10 and any other value gives 01, so 0x90 puts 0x80 in the CC
// field. The other psl bits are kept.
inline void set_cc(state_t *s, uint8_t v)
{
	s->psl = uint8_t((s->psl & ~CC) | (v == 0 ? 0x00 : (v & 0x80) ? 0x80 : 0x40));
}

// Condition 3 is never stored by set_cc or compare; in an opcode it means "unconditionally".
inline bool cc_is(const state_t *s, unsigned cc)
{
	return cc == 3 || ((s->psl >> 6) & 3) == cc;
}

// Exchanges reg[1..3] with reg[4..6], while reg[0] belongs to both banks. The opcodes that write
// psl call it only when RS really changes, which lets the other instructions index reg[0..3]
// without looking at RS. A call without a change of RS would leave the banks crossed.
void swap_banks(state_t *s)
{
	for (int k = 1; k <= 3; k++)
	{
		const uint8_t t = s->reg[k];
		s->reg[k] = s->reg[k + 3];
		s->reg[k + 3] = t;
	}
}

inline bool sense(state_t *s)
{
	return io_rd(s, S2650_SENSE_PORT) != 0;
}

// The carry in counts only when WC is set. IDC is found by seeing the low digit wrap: 0x28 + 0x19
// = 0x41, and 1 < 8 sets it. OVF needs operands of equal sign and a result of the other sign, as
// in 0x70 + 0x20 = 0x90.
uint8_t add(state_t *s, uint8_t a, uint8_t b)
{
	const uint32_t carry = ((s->psl & WC) && (s->psl & C)) ? 1 : 0;
	const uint32_t sum = uint32_t(a) + b + carry;
	const uint8_t r = uint8_t(sum);
	s->psl = uint8_t((s->psl & ~(C | IDC | OVF)) | ((sum >> 8) ? C : 0) | ((r & 0x0f) < (a & 0x0f) ? IDC : 0) |
	                 ((~(a ^ b) & (a ^ r) & 0x80) ? OVF : 0));
	set_cc(s, r);
	return r;
}

// C and IDC are inverted borrows: set means that no borrow took place. 0x32 - 0x15 = 0x1d sets C,
// but clears IDC because 2 < 0xd. With WC set, a clear C takes one more off, which chains
// multi-byte subtractions. A negative difference wraps in 32 bits, so its bit 8 shows the borrow.
uint8_t sub(state_t *s, uint8_t a, uint8_t b)
{
	const uint32_t borrow = ((s->psl & WC) && !(s->psl & C)) ? 1 : 0;
	const uint32_t diff = uint32_t(a) - b - borrow;
	const uint8_t r = uint8_t(diff);
	s->psl = uint8_t((s->psl & ~(C | IDC | OVF)) | ((diff & 0x100) ? 0 : C) | ((a & 0x0f) >= (r & 0x0f) ? IDC : 0) |
	                 (((a ^ b) & (a ^ r) & 0x80) ? OVF : 0));
	set_cc(s, r);
	return r;
}

// Changes CC alone, not C, IDC or OVF. COM selects an unsigned comparison: 0x80 against 0x01 is
// then greater (0x40), while as signed numbers -128 is less than 1 (0x80).
void compare(state_t *s, uint8_t a, uint8_t b)
{
	const bool less = (s->psl & COM) ? a < b : int8_t(a) < int8_t(b);
	s->psl = uint8_t((s->psl & ~CC) | (a == b ? 0x00 : less ? 0x80 : 0x40));
}

/* ----- addressing ----- */

// The second byte's address wraps to the start of its 8 KB page.
uint16_t indirect(state_t *s, uint16_t ea)
{
	// The high byte of the pointer comes first. For ea = 0x3fff the low byte is read from 0x2000,
	// not from 0x4000. The resulting address has 15 bits and may lie in another page.
	const uint16_t next = uint16_t((ea & 0x6000) | ((ea + 1) & 0x1fff));
	s->icount -= 6;
	return uint16_t(((rd(s, ea) << 8) | rd(s, next)) & 0x7fff);
}

// A displacement of -64..+63 from the address after it, inside the page.
uint16_t relative(state_t *s)
{
	const uint8_t b = arg(s);
	// Bit 7 asks for indirection, and the other seven bits are a two's complement number: 0x7e
	// gives 126 - 128 = -2. arg has already moved iar past this byte, so with iar now 0x0001 the
	// offset wraps to 0x1fff and the page stays the same.
	const int d = int(b & 0x7f) - ((b & 0x40) ? 0x80 : 0);
	uint16_t ea = uint16_t(s->page + ((s->iar + d) & 0x1fff));
	if (b & 0x80)
		ea = indirect(s, ea);
	return s->ea = ea;
}

// ZBRR and ZBSR: relative to address 0 of page 0.
uint16_t zero_relative(state_t *s)
{
	const uint8_t b = arg(s);
	const int d = int(b & 0x7f) - ((b & 0x40) ? 0x80 : 0);
	// The current page is left out on purpose, so a displacement of -1 reaches 0x1fff in page 0
	// from wherever the instruction stands.
	uint16_t ea = uint16_t(d & 0x1fff);
	if (b & 0x80)
		ea = indirect(s, ea);
	return s->ea = ea;
}

// Absolute data address with its index control; an indexed form makes R0
// the operand register (r = 0).
uint16_t absolute(state_t *s)
{
	const uint8_t hr = arg(s), dr = arg(s);
	// The first byte packs three things: bit 7 for indirection, bits 6 and 5 for the index control
	// and the low five bits for the address within the page.
	uint16_t ea = uint16_t(s->page + (((hr & 0x1f) << 8) | dr));
	if (hr & 0x80)
		ea = indirect(s, ea);
	const unsigned index = (hr >> 5) & 3;
	if (index != 0)
	{
		// Indexing follows indirection, and a step is done before the register is used and stays
		// in it. Bytes 0x25 0x10 select control 1 and address 0x0510; with the register at 2 it
		// becomes 3 and the address 0x0513. Control 3 uses the register unchanged. The sum wraps
		// inside the page of ea, which indirection may have changed.
		uint8_t &x = s->reg[s->r];
		if (index == 1)
			x = uint8_t(x + 1);
		else if (index == 2)
			x = uint8_t(x - 1);
		ea = uint16_t((ea & 0x6000) + ((ea + x) & 0x1fff));
		// From here the operand register is R0, so callers must look up s->r only after this
		// method has returned.
		s->r = 0;
	}
	return s->ea = ea;
}

// Absolute branch address: 15 bits, so a branch may change page.
uint16_t branch_address(state_t *s)
{
	const uint8_t hr = arg(s), dr = arg(s);
	uint16_t ea = uint16_t(((hr & 0x7f) << 8) | dr);
	if (hr & 0x80)
		ea = indirect(s, ea);
	return s->ea = ea;
}

// Sets page and iar together, the only way an instruction gets into another page. Bit 15 of ea is
// dropped.
inline void jump(state_t *s, uint16_t ea)
{
	s->page = ea & 0x6000;
	s->iar = ea & 0x1fff;
}

// The index moves first and then the slot is written, so it points at the newest entry. It wraps
// modulo 8: a ninth nested call silently overwrites the oldest return address. The saved address
// is the current pc, hence callers must have consumed their operand bytes before.
void push(state_t *s)
{
	s->psu = uint8_t((s->psu & ~SP) | ((s->psu + 1) & SP));
	s->ras[s->psu & SP] = pc(s);
}

// Mirrors push: the slot is read before the index steps back. An empty stack is not detected; the
// index wraps from 0 to 7.
void pop(state_t *s)
{
	jump(s, s->ras[s->psu & SP]);
	s->psu = uint8_t((s->psu & ~SP) | ((s->psu - 1) & SP));
}

// A branch not taken skips its operand bytes without reading them.
inline void skip(state_t *s, int bytes)
{
	s->iar = (s->iar + bytes) & 0x1fff;
}

/* ----- the interrupt ----- */

int32_t check_irq(state_t *s)
{
	// The request is a level that is not cleared here. If it is still up when II is cleared, the
	// next check enters the interrupt again.
	if (s->irq_state == 0 || (s->psu & II))
		return 0;
	int32_t cost = 0;
	if (s->halt)
	{
		// HALT leaves iar on its own opcode. Stepping over it here makes the saved return address
		// that of the next instruction; otherwise the return would halt again.
		s->halt = 0;
		s->iar = (s->iar + 1) & 0x1fff;
	}
	// The callback supplies a byte that is read like a ZBSR operand: 0x03 goes to address 0x0003,
	// while 0x83 goes to the address stored at 0x0003 and 0x0004.
	const uint8_t v = uint8_t((*s->irq_callback)(s->device, 0));
	const int d = int(v & 0x7f) - ((v & 0x40) ? 0x80 : 0);
	uint16_t target = uint16_t(d & 0x1fff);
	if (v & 0x80)
	{
		// The pointer is read here instead of through indirect, because that would charge icount
		// directly, and s2650_execute assigns icount only after this call. The cost is returned
		// instead.
		const uint16_t next = (target + 1) & 0x1fff;
		target = uint16_t(((rd(s, target) << 8) | rd(s, next)) & 0x7fff);
		cost = 6;
	}
	// The stack index rises and II is set in one step, so no further request is accepted until the
	// program clears II. The return address has to be stored before jump replaces page and iar.
	set_psu(s, uint8_t((s->psu & ~SP) | ((s->psu + 1) & SP) | II));
	s->ras[s->psu & SP] = pc(s);
	s->ea = target;
	jump(s, target);
	return cost;
}

/* ----- the instructions ----- */

void execute_one(state_t *s)
{
	// The caller has already fetched the opcode into ir, set r from its low two bits and moved iar
	// past it.
	const uint8_t op = s->ir;
	const unsigned r = op & 3;
	// rr is bound to the register named in the opcode, whatever the addressing does later.
	// target() below looks at s->r at each call and so follows the switch to R0 made by an indexed
	// address.
	uint8_t &rr = s->reg[r];
	uint8_t &r0 = s->reg[0];

	// the operand of the I, R and A forms, with its cycles
	const auto operand = [&]() -> uint8_t {
		// Bits 3 and 2 of the opcode select the form: 1 immediate, 2 relative, 3 absolute. 0 is
		// the Z form, which is handled without this helper. Indirection adds its 6 cycles on top.
		switch ((op >> 2) & 3)
		{
			case 1: s->icount -= 6; return arg(s);
			case 2: s->icount -= 9; return rd(s, relative(s));
			default: s->icount -= 12; return rd(s, absolute(s));
		}
	};
	const auto target = [&]() -> uint8_t & { return s->reg[s->r]; };

	switch (op)
	{
		/* load, logic and arithmetic: Z forms into R0, the others into Rr */
		case 0x00: case 0x01: case 0x02: case 0x03: r0 = rr; set_cc(s, r0); s->icount -= 6; return;   // LODZ
		case 0x20: case 0x21: case 0x22: case 0x23: r0 ^= rr; set_cc(s, r0); s->icount -= 6; return;   // EORZ
		// 0x40 is absent because that slot is HALT, just as 0xc0 in the STRZ row is NOP.
		case 0x41: case 0x42: case 0x43: r0 &= rr; set_cc(s, r0); s->icount -= 6; return;              // ANDZ
		case 0x60: case 0x61: case 0x62: case 0x63: r0 |= rr; set_cc(s, r0); s->icount -= 6; return;   // IORZ
		case 0x80: case 0x81: case 0x82: case 0x83: r0 = add(s, r0, rr); s->icount -= 6; return;       // ADDZ
		case 0xa0: case 0xa1: case 0xa2: case 0xa3: r0 = sub(s, r0, rr); s->icount -= 6; return;       // SUBZ
		case 0xe0: case 0xe1: case 0xe2: case 0xe3: compare(s, r0, rr); s->icount -= 6; return;        // COMZ
		case 0xc1: case 0xc2: case 0xc3: rr = r0; set_cc(s, r0); s->icount -= 6; return;               // STRZ
		case 0xc0: s->icount -= 6; return;                                                             // NOP

		case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0a: case 0x0b:
		case 0x0c: case 0x0d: case 0x0e: case 0x0f:   // LODI, LODR, LODA
		{
			// operand() has to run before target(): for an indexed form it changes which register
			// receives the result. The other memory forms below depend on the same order.
			const uint8_t v = operand();
			target() = v;
			set_cc(s, v);
			return;
		}
		case 0x24: case 0x25: case 0x26: case 0x27: case 0x28: case 0x29: case 0x2a: case 0x2b:
		case 0x2c: case 0x2d: case 0x2e: case 0x2f:   // EORI, EORR, EORA
		{
			const uint8_t v = operand();
			target() ^= v;
			set_cc(s, target());
			return;
		}
		case 0x44: case 0x45: case 0x46: case 0x47: case 0x48: case 0x49: case 0x4a: case 0x4b:
		case 0x4c: case 0x4d: case 0x4e: case 0x4f:   // ANDI, ANDR, ANDA
		{
			const uint8_t v = operand();
			target() &= v;
			set_cc(s, target());
			return;
		}
		case 0x64: case 0x65: case 0x66: case 0x67: case 0x68: case 0x69: case 0x6a: case 0x6b:
		case 0x6c: case 0x6d: case 0x6e: case 0x6f:   // IORI, IORR, IORA
		{
			const uint8_t v = operand();
			target() |= v;
			set_cc(s, target());
			return;
		}
		case 0x84: case 0x85: case 0x86: case 0x87: case 0x88: case 0x89: case 0x8a: case 0x8b:
		case 0x8c: case 0x8d: case 0x8e: case 0x8f:   // ADDI, ADDR, ADDA
		{
			const uint8_t v = operand();
			target() = add(s, target(), v);
			return;
		}
		case 0xa4: case 0xa5: case 0xa6: case 0xa7: case 0xa8: case 0xa9: case 0xaa: case 0xab:
		case 0xac: case 0xad: case 0xae: case 0xaf:   // SUBI, SUBR, SUBA
		{
			const uint8_t v = operand();
			target() = sub(s, target(), v);
			return;
		}
		case 0xe4: case 0xe5: case 0xe6: case 0xe7: case 0xe8: case 0xe9: case 0xea: case 0xeb:
		case 0xec: case 0xed: case 0xee: case 0xef:   // COMI, COMR, COMA
		{
			const uint8_t v = operand();
			compare(s, target(), v);
			return;
		}
		case 0xc8: case 0xc9: case 0xca: case 0xcb:   // STRR
			s->icount -= 9;
			wr(s, relative(s), rr);
			return;
		case 0xcc: case 0xcd: case 0xce: case 0xcf:   // STRA
		{
			s->icount -= 12;
			// The address is worked out first, so an indexed store writes R0 and uses Rr only as
			// the index. Stores leave CC unchanged.
			const uint16_t ea = absolute(s);
			wr(s, ea, target());
			return;
		}

		/* rotates and decimal adjust */
		case 0x50: case 0x51: case 0x52: case 0x53:   // RRR
		case 0xd0: case 0xd1: case 0xd2: case 0xd3:   // RRL
		{
			const uint8_t old = rr;
			uint8_t v;
			const bool right = op < 0x80;
			if (s->psl & WC)
			{
				// C is bit 0, so c is 0 or 1 and can be shifted in directly on the left. The
				// rotate then runs over nine bits: 0x81 to the right with C clear gives 0x40 and
				// sets C.
				const uint8_t c = s->psl & C;
				if (right)
				{
					v = uint8_t((old >> 1) | (c ? 0x80 : 0));
					s->psl = uint8_t((s->psl & ~C) | (old & 1));
				}
				else
				{
					v = uint8_t((old << 1) | c);
					s->psl = uint8_t((s->psl & ~C) | (old >> 7));
				}
				// IDC sits at bit 5 of psl, so it simply copies bit 5 of the result. Without WC
				// neither C nor IDC changes, and 0x81 to the right gives 0xc0.
				s->psl = uint8_t((s->psl & ~IDC) | (v & IDC));
			}
			else
				v = right ? uint8_t((old >> 1) | (old << 7)) : uint8_t((old << 1) | (old >> 7));
			rr = v;
			set_cc(s, v);
			// In both modes OVF reports that the rotate changed bit 7.
			s->psl = uint8_t((s->psl & ~OVF) | (((old ^ v) & 0x80) ? OVF : 0));
			s->icount -= 6;
			return;
		}
		case 0x94: case 0x95: case 0x96: case 0x97:   // DAR
			// Takes 6 off each digit that produced no carry, the low one without borrowing from
			// the high one. To add decimal 28 and 19, a program first adds 0x66: 0x28 + 0x66 =
			// 0x8e, and + 0x19 = 0xa7 with IDC set and C clear. Only the high digit is corrected,
			// giving 0x47.
			if (!(s->psl & C))
				rr = uint8_t(rr - 0x60);
			if (!(s->psl & IDC))
				rr = uint8_t((rr & 0xf0) | ((rr - 6) & 0x0f));
			s->icount -= 9;
			return;

		/* program status */
		case 0x12:   // SPSU
			// The mask drops the two unused bits, 4 and 3, and the level of the sense port is
			// merged in at the moment of reading.
			r0 = uint8_t((s->psu & 0xe7) | (sense(s) ? 0x80 : 0));
			set_cc(s, r0);
			s->icount -= 6;
			return;
		// R0 receives psl with the old condition code; only afterwards does set_cc overwrite CC
		// according to that value.
		case 0x13: r0 = s->psl; set_cc(s, r0); s->icount -= 6; return;   // SPSL
		case 0x92: set_psu(s, r0 & 0x67); s->icount -= 6; return;        // LPSU
		case 0x93:                                                        // LPSL
			// The test compares the new RS with the old one, so it must come before psl is
			// replaced. R0 itself is not banked and survives the swap.
			if ((r0 ^ s->psl) & RS)
				swap_banks(s);
			s->psl = r0;
			s->icount -= 6;
			return;
		case 0x74:   // CPSU
		{
			const uint8_t m = arg(s);
			set_psu(s, uint8_t(s->psu & ~m));
			s->icount -= 9;
			// Clearing II can release a request that is already waiting. Without this check it
			// would stay unseen until a later execute call, CPSU or RETE. iar is already past the
			// mask byte, so the return address is right.
			s->icount -= check_irq(s);
			return;
		}
		case 0x75:   // CPSL
		{
			const uint8_t m = arg(s);
			// Swaps only if RS is set now and about to be cleared; clearing an RS that is already
			// 0 must not exchange the banks.
			if ((m & RS) && (s->psl & RS))
				swap_banks(s);
			s->psl = uint8_t(s->psl & ~m);
			s->icount -= 9;
			return;
		}
		// 0x67 admits FO, II and SP, so a program cannot set the sense bit or the unused bits this
		// way.
		case 0x76: set_psu(s, uint8_t(s->psu | (arg(s) & 0x67))); s->icount -= 9; return;   // PPSU
		case 0x77:                                                                         // PPSL
		{
			const uint8_t m = arg(s);
			// The reverse of CPSL: the banks change places only when RS goes from 0 to 1.
			if ((m & RS) && !(s->psl & RS))
				swap_banks(s);
			s->psl = uint8_t(s->psl | m);
			s->icount -= 9;
			return;
		}
		case 0xb4:   // TPSU
		{
			const uint8_t m = arg(s);
			const uint8_t t = uint8_t(s->psu | (sense(s) ? 0x80 : 0));
			// CC becomes 00 when all bits selected by the mask are one and 10 otherwise; 01 never
			// occurs. A mask of 0 selects nothing and counts as a match.
			s->psl = uint8_t((s->psl & ~CC) | ((t & m) == m ? 0x00 : 0x80));
			s->icount -= 9;
			return;
		}
		case 0xb5:   // TPSL
		{
			const uint8_t m = arg(s);
			// The mask may select the CC bits themselves; they are tested with their old value,
			// since psl is assigned last.
			s->psl = uint8_t((s->psl & ~CC) | ((s->psl & m) == m ? 0x00 : 0x80));
			s->icount -= 9;
			return;
		}
		case 0xf4: case 0xf5: case 0xf6: case 0xf7:   // TMI
		{
			const uint8_t m = arg(s);
			s->psl = uint8_t((s->psl & ~CC) | ((rr & m) == m ? 0x00 : 0x80));
			s->icount -= 9;
			return;
		}

		/* input and output */
		case 0x30: case 0x31: case 0x32: case 0x33: rr = io_rd(s, S2650_CTRL_PORT); set_cc(s, rr); s->icount -= 6; return;
		case 0x70: case 0x71: case 0x72: case 0x73: rr = io_rd(s, S2650_DATA_PORT); set_cc(s, rr); s->icount -= 6; return;
		// The extended forms take the port number from the operand byte, while the others use a
		// fixed port. Reads set CC and writes do not.
		case 0x54: case 0x55: case 0x56: case 0x57: rr = io_rd(s, arg(s)); set_cc(s, rr); s->icount -= 9; return;
		case 0xb0: case 0xb1: case 0xb2: case 0xb3: io_wr(s, S2650_CTRL_PORT, rr); s->icount -= 6; return;
		case 0xf0: case 0xf1: case 0xf2: case 0xf3: io_wr(s, S2650_DATA_PORT, rr); s->icount -= 6; return;
		case 0xd4: case 0xd5: case 0xd6: case 0xd7: io_wr(s, arg(s), rr); s->icount -= 9; return;

		/* branches, calls and returns */
		case 0x18: case 0x19: case 0x1a: case 0x1b:   // BCTR
		case 0x98: case 0x99: case 0x9a:              // BCFR
		case 0x38: case 0x39: case 0x3a: case 0x3b:   // BSTR
		case 0xb8: case 0xb9: case 0xba:              // BSFR
		case 0x58: case 0x59: case 0x5a: case 0x5b:   // BRNR
		case 0x78: case 0x79: case 0x7a: case 0x7b:   // BSNR
		case 0xd8: case 0xd9: case 0xda: case 0xdb:   // BIRR
		case 0xf8: case 0xf9: case 0xfa: case 0xfb:   // BDRR
		case 0x1c: case 0x1d: case 0x1e: case 0x1f:   // BCTA
		case 0x9c: case 0x9d: case 0x9e:              // BCFA
		case 0x3c: case 0x3d: case 0x3e: case 0x3f:   // BSTA
		case 0xbc: case 0xbd: case 0xbe:              // BSFA
		case 0x5c: case 0x5d: case 0x5e: case 0x5f:   // BRNA
		case 0x7c: case 0x7d: case 0x7e: case 0x7f:   // BSNA
		case 0xdc: case 0xdd: case 0xde: case 0xdf:   // BIRA
		case 0xfc: case 0xfd: case 0xfe: case 0xff:   // BDRA
		{
			bool taken = false;
			bool call = false;
			// The high digit of the opcode selects the condition and whether it is a call;
			// relative and absolute forms share it. Condition 3 is missing from the "false" groups
			// because it could never be taken, and those four opcodes are ZBRR, ZBSR, BXA and
			// BSXA.
			switch (op & 0xf0)
			{
				case 0x10: taken = cc_is(s, r); break;
				case 0x90: taken = !cc_is(s, r); break;
				case 0x30: taken = cc_is(s, r); call = true; break;
				case 0xb0: taken = !cc_is(s, r); call = true; break;
				case 0x50: taken = rr != 0; break;
				case 0x70: taken = rr != 0; call = true; break;
				// The register is changed before the decision and keeps its new value either way,
				// with CC untouched. Counting up, 0xff becomes 0 and falls through; counting down,
				// a start value of 0 becomes 0xff, so such a loop runs 256 times.
				case 0xd0: rr = uint8_t(rr + 1); taken = rr != 0; break;
				case 0xf0: rr = uint8_t(rr - 1); taken = rr != 0; break;
			}
			const bool absolute_form = (op & 0x04) != 0;
			s->icount -= 9;
			if (!taken)
			{
				// iar must still pass the operand, or its bytes would be executed as opcodes. No
				// indirection is followed, so no cycles are added for it.
				skip(s, absolute_form ? 2 : 1);
				return;
			}
			// The address is resolved before push, because reading the operand moves iar to the
			// instruction after the call, which is the address to return to.
			const uint16_t ea = absolute_form ? branch_address(s) : relative(s);
			if (call)
				push(s);
			jump(s, ea);
			return;
		}
		case 0x9b:   // ZBRR
		case 0xbb:   // ZBSR
		{
			s->icount -= 9;
			const uint16_t ea = zero_relative(s);
			if (op == 0xbb)
				push(s);
			jump(s, ea);
			return;
		}
		case 0x9f:   // BXA
		case 0xbf:   // BSXA
		{
			s->icount -= 9;
			// R3 of the selected bank is added after any indirection, and the sum is cut to 15
			// bits, so the index can carry into another page. branch_address has stored the
			// unindexed address in s->ea, hence the new assignment.
			const uint16_t ea = uint16_t((branch_address(s) + s->reg[3]) & 0x7fff);
			s->ea = ea;
			if (op == 0xbf)
				push(s);
			jump(s, ea);
			return;
		}
		case 0x14: case 0x15: case 0x16: case 0x17:   // RETC
			if (cc_is(s, r))
			{
				pop(s);
				s->icount -= 15;
			}
			else
				s->icount -= 9;
			return;
		case 0x34: case 0x35: case 0x36: case 0x37:   // RETE
			s->icount -= 9;
			if (cc_is(s, r))
			{
				// The return address must be back in page and iar before the check: if a request
				// is waiting, check_irq pushes it again and the interrupted program is not lost.
				pop(s);
				set_psu(s, uint8_t(s->psu & ~II));
				s->icount -= check_irq(s);
			}
			return;

		case 0x40:   // HALT: stays on itself until an interrupt
			// Moving iar back makes the same opcode run again in the next execute call unless
			// check_irq accepts a request first.
			s->iar = (s->iar - 1) & 0x1fff;
			s->halt = 1;
			s->icount -= 6;
			// Gives up the rest of the time slice, which ends the loop in s2650_execute. A count
			// that is already negative is kept, so the overrun is still reported.
			if (s->icount > 0)
				s->icount = 0;
			return;

		default:   // 10, 11, 90, 91, B6, B7, C4-C7
			s->icount -= 7;
			return;
	}
}

// Runs at least one instruction, even for a budget of 0, and never stops inside one, so the result
// can exceed the request: with 10 cycles and two 6-cycle instructions icount ends at -2 and 12 is
// returned.
int32_t s2650_execute(running_device *device, int32_t cycles)
{
	state_t *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles - check_irq(s);
	do
	{
		// ppc keeps the start of the instruction, while iar moves on through its operands.
		s->ppc = pc(s);
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->ppc);
		// The address is formed again after the hook, so a change to page or iar made during it
		// takes effect.
		s->ir = direct_read_decrypted_byte(s->program, pc(s));
		s->r = s->ir & 3;
		s->iar = (s->iar + 1) & 0x1fff;
		execute_one(s);
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void s2650_init(running_device *device, cpu_irq_callback irqcallback)
{
	// The interrupt callback is stored only here; s2650_reset leaves it alone, so init must come
	// before the first accepted interrupt.
	state_t *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
// Each row holds an offset into the state and the size of one element, not a pointer, so one
// static table serves every device of this type. The count must match the array length, or the
// element size comes out wrong.
#define S2650_SAVE(name, field, count) \
	{ "s2650c->" name, offsetof(state_t, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		S2650_SAVE("ppc", ppc, 1), S2650_SAVE("page", page, 1), S2650_SAVE("iar", iar, 1), S2650_SAVE("ea", ea, 1),
		S2650_SAVE("psl", psl, 1), S2650_SAVE("psu", psu, 1), S2650_SAVE("r", r, 1), S2650_SAVE("reg", reg, 7),
		S2650_SAVE("halt", halt, 1), S2650_SAVE("ir", ir, 1), S2650_SAVE("ras", ras, 8),
		S2650_SAVE("irq_state", irq_state, 1),
	};
	// clang-format on
#undef S2650_SAVE
	static_assert(sizeof(rows) / sizeof(rows[0]) == 12, "12 save-state items");
	cpu_core_register_save(device, s, rows);
	// r is used as an index into reg[0..3], so a value above 3 would select a register of the
	// other bank or run past the array.
	cpu_core_require_index(device, s->r, 4, "register field");
}

void s2650_reset(running_device *device)
{
	// irq_state is not touched, so a line held during reset is still pending afterwards, and with
	// II cleared the next execute call can accept it.
	state_t *s = get_safe_token(device);
	s->ppc = s->page = s->iar = s->ea = 0;
	s->r = s->halt = s->ir = 0;
	for (uint8_t &v : s->reg)
		v = 0;
	for (uint16_t &v : s->ras)
		v = 0;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->psl = COM | WC;
	s->psu = 0;
	// psu was assigned directly, so the port is written here without condition; set_psu would stay
	// silent if FO had not changed.
	io_wr(s, S2650_FO_PORT, 0);
}

void s2650_exit(running_device *) {}

inline bool sense_input(state_t *s)
{
	return (s->psu & SI) || (io_rd(s, S2650_SENSE_PORT) & 0x80);
}

void s2650_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state_t *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	switch (code)
	{
		// Only records the level. The interrupt is entered later, when check_irq next runs.
		case CPUINFO_INPUT_STATE + S2650_INT_LINE:   s->irq_state = uint8_t(v); break;
		case CPUINFO_INPUT_STATE + S2650_SENSE_LINE:
		case CPUINFO_REGISTER + S2650_SI:            s->psu = uint8_t(v ? (s->psu | SI) : (s->psu & ~SI)); break;
		case CPUINFO_REGISTER + S2650_PC:
		case CPUINFO_REGISTER + REG_GENPC:
			// Splits the address as jump does; a halt in progress is not ended by this.
			s->page = v & 0x6000;
			s->iar = v & 0x1fff;
			break;
		case CPUINFO_REGISTER + S2650_PS:
			// The low byte is psl and the high byte psu, the same layout that s2650_get_info
			// returns. psu goes through set_psu so that a new F reaches the port.
			s->psl = uint8_t(v);
			set_psu(s, uint8_t(v >> 8));
			break;
		case CPUINFO_REGISTER + S2650_HALT: s->halt = uint8_t(v); break;
		case CPUINFO_REGISTER + S2650_FO:   set_psu(s, uint8_t(v ? (s->psu | FO) : (s->psu & ~FO))); break;
		case CPUINFO_REGISTER + REG_GENSP:  s->psu = uint8_t((s->psu & ~SP) | (v & SP)); break;
		default:
			// Relies on the register codes from S2650_R0 to S2650_R3A being consecutive and in the
			// order of reg[]: 0 is R0, 1 to 3 the selected bank and 4 to 6 the other one.
			if (code >= CPUINFO_REGISTER + S2650_R0 && code <= CPUINFO_REGISTER + S2650_R3A)
				s->reg[code - CPUINFO_REGISTER - S2650_R0] = uint8_t(v);
			break;
	}
}

// clang-format off
constexpr cpu_core_facts s2650_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 15, 0 }, {}, { 8, 9, 0 }, {} },
	sizeof(state_t),
	2, 0,            // input lines, default IRQ vector
	1, 1,            // clock multiplier, divider
	1, 3, 5, 13,     // instruction bytes, cycles
	"S2650", "Signetics 2650", "1.2", "src/emu/cpu/s2650/s2650.cpp",
	"2650 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void s2650_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Facts about the type can be asked for without a running device. s is then null, and entries
	// that need the state leave info as it was.
	state_t *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto text = [&](const char *format, unsigned a, unsigned b = 0) {
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, format, a, b);
	};
	switch (code)
	{
		case CPUINFO_INPUT_STATE + S2650_INT_LINE:   if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_INPUT_STATE + S2650_SENSE_LINE:
		case CPUINFO_REGISTER + S2650_SI:            if (s != nullptr) info->i = sense_input(s) ? 1 : 0; break;

		case CPUINFO_REGISTER + S2650_PC:
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = pc(s); break;
		case CPUINFO_REGISTER + S2650_PS:      if (s != nullptr) info->i = (s->psu << 8) | s->psl; break;
		case CPUINFO_REGISTER + S2650_HALT:    if (s != nullptr) info->i = s->halt; break;
		case CPUINFO_REGISTER + S2650_FO:      if (s != nullptr) info->i = (s->psu & FO) ? 1 : 0; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->psu & SP; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->ppc; break;

		// Hands out the address of the live counter; the execute loop reads it again after each
		// instruction, so a change made through this pointer takes effect there.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		// The cast erases the signature, so whoever fetches one of these pointers must cast it
		// back to the exact type before the call.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(s2650_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(s2650_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(s2650_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(s2650_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(s2650_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(s2650_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// One letter per bit of PS, from bit 15 down to bit 0, with a dot for a clear bit.
				// After reset PS is 0x000A, which shows twelve dots and then "W.2.". info->s must
				// hold 17 characters.
				static const char letters[] = "SOI??sssMPHRWV2C";
				const unsigned ps = (unsigned(s->psu) << 8) | s->psl;
				for (int k = 0; k < 16; k++)
					info->s[k] = (ps & (0x8000u >> k)) ? letters[k] : '.';
				info->s[16] = 0;
			}
			break;

		case CPUINFO_STR_REGISTER + S2650_PC:   if (s != nullptr) text("PC:%04X", pc(s)); break;
		case CPUINFO_STR_REGISTER + S2650_PS:   if (s != nullptr) text("PS:%02X%02X", s->psu, s->psl); break;
		case CPUINFO_STR_REGISTER + S2650_R0:   if (s != nullptr) text("R0:%02X", s->reg[0]); break;
		case CPUINFO_STR_REGISTER + S2650_R1:   if (s != nullptr) text("R1:%02X", s->reg[1]); break;
		case CPUINFO_STR_REGISTER + S2650_R2:   if (s != nullptr) text("R2:%02X", s->reg[2]); break;
		case CPUINFO_STR_REGISTER + S2650_R3:   if (s != nullptr) text("R3:%02X", s->reg[3]); break;
		case CPUINFO_STR_REGISTER + S2650_R1A:  if (s != nullptr) text("R1':%02X", s->reg[4]); break;
		case CPUINFO_STR_REGISTER + S2650_R2A:  if (s != nullptr) text("R2':%02X", s->reg[5]); break;
		case CPUINFO_STR_REGISTER + S2650_R3A:  if (s != nullptr) text("R3':%02X", s->reg[6]); break;
		case CPUINFO_STR_REGISTER + S2650_HALT: if (s != nullptr) text("HALT:%X", s->halt); break;
		case CPUINFO_STR_REGISTER + S2650_SI:   if (s != nullptr) text("SI:%X", sense_input(s) ? 1 : 0); break;
		case CPUINFO_STR_REGISTER + S2650_FO:   if (s != nullptr) text("FO:%X", (s->psu & FO) ? 1 : 0); break;

		default:
			// The register range is tested first, so without a state a register query yields
			// nothing instead of going to the default answers.
			if (code >= CPUINFO_REGISTER + S2650_R0 && code <= CPUINFO_REGISTER + S2650_R3A)
			{
				if (s != nullptr)
					info->i = s->reg[code - CPUINFO_REGISTER - S2650_R0];
			}
			else
				cpu_core_default_info(s2650_facts, code, info);
			break;
	}
}
