// sh2fe.cpp - the SH-1/SH-2 instruction describer for the recompiler's front
// end: cycles, delay slots, branch targets, memory flags and the registers
// each instruction reads and writes. Both models are described alike.
#include "emu/cpu/sh2/sh2fe.h"

#include "emu/cpu/sh2/sh2.h"

namespace {

// Short names of the control-register bits.
constexpr uint32_t PR = SH2_REGMASK_PR, MACL = SH2_REGMASK_MACL, MACH = SH2_REGMASK_MACH, GBR = SH2_REGMASK_GBR,
                   VBR = SH2_REGMASK_VBR, SR = SH2_REGMASK_SR;

// BRANCH and COND say how control leaves an instruction, while END stops the sequence by itself.
// The two are separate because a load of SR ends a sequence without branching. MODE marks the
// instructions that replace the whole SR, not those that only touch T.
constexpr uint32_t BRANCH = DESCFLAG_UNCONDITIONAL_BRANCH, COND = DESCFLAG_CONDITIONAL_BRANCH,
                   END = DESCFLAG_END_SEQUENCE, RD = DESCFLAG_READS_MEMORY, WR = DESCFLAG_WRITES_MEMORY,
                   MODE = SH2_DESCFLAG_MAY_CHANGE_MODE;

// Wraps the descriptor being filled so that each decode case stays one line. Masks and flags
// accumulate by OR and nothing here clears them, whereas the cycle count is overwritten.
struct describer
{
	opcode_desc *d;

	// The first word of each mask holds R0 to R15 by bit number, the second the control registers.
	// T has no bit of its own, so using or changing it counts as using or changing SR.
	void in(uint32_t regs, uint32_t ctrl = 0) { d->regin[0] |= regs; d->regin[1] |= ctrl; }
	void out(uint32_t regs, uint32_t ctrl = 0) { d->regout[0] |= regs; d->regout[1] |= ctrl; }
	void set(uint32_t cycles, uint32_t flags) { d->cycles = cycles; d->flags |= flags; }
	// For branches whose following instruction still executes before control moves. Branches
	// without a slot (BT, BF, TRAPA) call set and store targetpc themselves.
	void delayed(uint32_t cycles, uint32_t flags, uint32_t target)
	{
		set(cycles, flags);
		d->delayslots = 1;
		d->targetpc = target;
	}
};

// Callers pass a 4-bit register field or a constant up to 15, so the shift stays in range.
inline uint32_t bit(uint32_t r) { return 1u << r; }

void group0(describer &x, uint32_t op, uint32_t n, uint32_t m)
{
	// Six bits are tested because bits 4 and 5 select the operation in some words. Where they
	// belong to Rm instead, the same instruction is listed four times: 0x021E has m = 1 and
	// arrives as 0x1E, yet is the same load as 0x0E.
	switch (op & 0x3F)
	{
		case 0x02: x.in(0, SR); x.out(bit(n)); break;
		case 0x12: x.in(0, GBR); x.out(bit(n)); break;
		case 0x22: x.in(0, VBR); x.out(bit(n)); break;
		case 0x03: x.delayed(1, BRANCH | END, DRCFE_UNKNOWN_TARGET); x.in(bit(n)); x.out(0, PR); break;   // BSRF
		case 0x23: x.delayed(2, BRANCH | END, DRCFE_UNKNOWN_TARGET); x.in(bit(n)); break;             // BRAF
		case 0x04: case 0x05: case 0x06: case 0x14: case 0x15: case 0x16:
		case 0x24: case 0x25: case 0x26: case 0x34: case 0x35: case 0x36:
			x.set(1, WR); x.in(bit(0) | bit(m) | bit(n)); break;
		case 0x07: case 0x17: case 0x27: case 0x37: x.set(2, 0); x.in(bit(m) | bit(n)); x.out(0, MACL); break;
		case 0x08: case 0x18: x.out(0, SR); break;
		case 0x28: x.out(0, MACH | MACL); break;
		case 0x19: x.out(0, SR); break;
		case 0x29: x.in(0, SR); x.out(bit(n)); break;
		case 0x0A: x.in(0, MACH); x.out(bit(n)); break;
		case 0x1A: x.in(0, MACL); x.out(bit(n)); break;
		case 0x2A: x.in(0, PR); x.out(bit(n)); break;
		case 0x0B: x.delayed(2, BRANCH | END, DRCFE_UNKNOWN_TARGET); x.in(0, PR); break;   // RTS
		case 0x1B: x.set(3, 0); break;                                                     // SLEEP
		// RTE pops PC and SR through R15, so the stack pointer is both read and written and the
		// target cannot be known here.
		case 0x2B: x.delayed(4, BRANCH | END | MODE, DRCFE_UNKNOWN_TARGET); x.in(bit(15)); x.out(bit(15), SR); break;
		case 0x0C: case 0x0D: case 0x0E: case 0x1C: case 0x1D: case 0x1E:
		case 0x2C: case 0x2D: case 0x2E: case 0x3C: case 0x3D: case 0x3E:
			x.set(1, RD); x.in(bit(0) | bit(m)); x.out(bit(n)); break;
		// Both pointers post-increment, so they are outputs too. MACH and MACL are inputs because
		// the product is added to them, and SR because its S bit selects saturation.
		case 0x0F: case 0x1F: case 0x2F: case 0x3F:   // MAC.L
			x.set(3, RD); x.in(bit(m) | bit(n), MACH | MACL | SR); x.out(bit(m) | bit(n), MACH | MACL); break;
		default: break;
	}
}

void group4(describer &x, uint32_t op, uint32_t n)
{
	const uint32_t rn = bit(n);
	switch (op & 0x3F)
	{
		case 0x00: case 0x01: case 0x04: case 0x05: case 0x20: case 0x21: x.in(rn); x.out(rn, SR); break;
		// Rotates through T take the old T in as well as putting the shifted-out bit there.
		case 0x24: case 0x25: x.in(rn, SR); x.out(rn, SR); break;
		case 0x08: case 0x09: case 0x18: case 0x19: case 0x28: case 0x29: x.in(rn); x.out(rn); break;
		// The stores to @-Rn decrement the pointer first, which makes Rn an output as well as an
		// input.
		case 0x02: x.set(1, WR); x.in(rn, MACH); x.out(rn); break;
		case 0x12: x.set(1, WR); x.in(rn, MACL); x.out(rn); break;
		case 0x22: x.set(1, WR); x.in(rn, PR); x.out(rn); break;
		case 0x03: x.set(2, WR); x.in(rn, SR); x.out(rn); break;
		case 0x13: x.set(1, WR); x.in(rn, GBR); x.out(rn); break;
		case 0x23: x.set(1, WR); x.in(rn, VBR); x.out(rn); break;
		case 0x06: x.set(1, RD); x.in(rn); x.out(rn, MACH); break;
		case 0x16: x.set(1, RD); x.in(rn); x.out(rn, MACL); break;
		case 0x26: x.set(1, RD); x.in(rn); x.out(rn, PR); break;
		case 0x07: x.set(3, RD | END | MODE); x.in(rn); x.out(rn, SR); break;
		case 0x17: x.set(1, RD); x.in(rn); x.out(rn, GBR); break;
		case 0x27: x.set(1, RD); x.in(rn); x.out(rn, VBR); break;
		case 0x0A: x.in(rn); x.out(0, MACH); break;
		case 0x1A: x.in(rn); x.out(0, MACL); break;
		case 0x2A: x.in(rn); x.out(0, PR); break;
		// END without BRANCH: execution carries on at the next instruction, but in a new sequence,
		// after SR has been replaced.
		case 0x0E: x.set(1, END | MODE); x.in(rn); x.out(0, SR); break;
		case 0x1E: x.in(rn); x.out(0, GBR); break;
		case 0x2E: x.in(rn); x.out(0, VBR); break;
		case 0x0B: x.delayed(1, BRANCH | END, DRCFE_UNKNOWN_TARGET); x.in(rn); x.out(0, PR); break;   // JSR
		case 0x2B: x.delayed(1, BRANCH | END, DRCFE_UNKNOWN_TARGET); x.in(rn); break;             // JMP
		case 0x10: x.in(rn); x.out(rn, SR); break;                                                // DT
		case 0x11: case 0x15: x.in(rn); x.out(0, SR); break;
		case 0x1B: x.set(4, RD | WR); x.in(rn); x.out(0, SR); break;                               // TAS.B
		case 0x0F: case 0x1F: case 0x2F: case 0x3F:   // MAC.W
		{
			// Only the MAC.W words need a second register here, so it is decoded on the spot
			// rather than passed in.
			const uint32_t rm = bit((op >> 4) & 15);
			x.set(3, RD);
			x.in(rm | rn, MACH | MACL | SR);
			x.out(rm | rn, MACH | MACL);
			break;
		}
		default: break;
	}
}

} // namespace

// Fills in the descriptor for one instruction word. Defaults are stored first, and the decode then
// adds registers and flags and replaces the cycle count where it differs from 1.
int sh2_describe(void *param, opcode_desc *desc, const opcode_desc *)
{
	sh2_state *s = static_cast<sh2_state *>(param);
	// The word is fetched by physical address, but branch targets below are computed from
	// desc->pc.
	const uint32_t op = sh2_fetch_word(s, desc->physpc);
	desc->opptr.w[0] = op;
	desc->length = 2;
	desc->cycles = 1;
	describer x{ desc };
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	const uint32_t rn = bit(n), rm = bit(m);
	const uint32_t pc = desc->pc;
	switch (op >> 12)
	{
		case 0x0: group0(x, op, n, m); break;
		case 0x1: x.set(1, WR); x.in(rm | rn); break;
		case 0x2:
			switch (op & 15)
			{
				case 0: case 1: case 2: x.set(1, WR); x.in(rm | rn); break;
				case 4: case 5: case 6: x.set(1, WR); x.in(rm | rn); x.out(rn); break;
				case 7: case 8: case 12: x.in(rm | rn); x.out(0, SR); break;
				case 9: case 10: case 11: case 13: x.in(rm | rn); x.out(rn); break;
				case 14: case 15: x.set(2, 0); x.in(rm | rn); x.out(0, MACL); break;
				default: break;
			}
			break;
		case 0x3:
			switch (op & 15)
			{
				case 0: case 2: case 3: case 6: case 7: x.in(rm | rn); x.out(0, SR); break;
				// DIV1 works on the Q, M and T bits left by the previous step, so SR goes both in
				// and out.
				case 4: x.in(rm | rn, SR); x.out(rn, SR); break;
				case 5: case 13: x.set(2, 0); x.in(rm | rn); x.out(0, MACH | MACL); break;
				case 8: case 12: x.in(rm | rn); x.out(rn); break;
				case 10: case 11: case 14: case 15: x.in(rm | rn, SR); x.out(rn, SR); break;
				default: break;
			}
			break;
		case 0x4: group4(x, op, n); break;
		case 0x5: x.set(1, RD); x.in(rm); x.out(rn); break;
		case 0x6:
			switch (op & 15)
			{
				case 0: case 1: case 2: x.set(1, RD); x.in(rm); x.out(rn); break;
				// Post-increment loads change Rm besides Rn; if both are the same register the two
				// bits merge.
				case 4: case 5: case 6: x.set(1, RD); x.in(rm); x.out(rn | rm); break;
				case 10: x.in(rm, SR); x.out(rn, SR); break;
				default: x.in(rm); x.out(rn); break;
			}
			break;
		case 0x7: x.in(rn); x.out(rn); break;
		case 0x8:
		{
			// The 8-bit displacement is signed and counts words from pc + 4. For 0x8BFE at 0x1000
			// it is -2, giving 0x1004 - 4 = 0x1000.
			const uint32_t target = pc + 4 + 2 * uint32_t(int32_t(int8_t(op & 0xFF)));
			// Here bits 8 to 11 select the operation, not a register; the moves use R0 as their
			// data register.
			switch (n)
			{
				case 0: case 1: x.set(1, WR); x.in(bit(0) | rm); break;
				case 4: case 5: x.set(1, RD); x.in(rm); x.out(bit(0)); break;
				case 8: x.in(bit(0)); x.out(0, SR); break;
				// BT and BF have no delay slot, and without END the sequence can continue on the
				// path not taken.
				case 9: case 11: x.set(3, COND); x.d->targetpc = target; x.in(0, SR); break;
				case 13: case 15: x.delayed(2, COND, target); x.in(0, SR); break;
				default: break;
			}
			break;
		}
		case 0x9: x.set(1, RD); x.out(rn); break;
		case 0xA: case 0xB:
		{
			// Shifting left by 20 drops the opcode nibble and puts the sign of the 12-bit
			// displacement in bit 31; the right shift extends it. 0xAFFE gives -2, so at 0x1000
			// the target is 0x1000.
			const uint32_t target = pc + 4 + 2 * uint32_t(int32_t(op << 20) >> 20);
			x.delayed(2, BRANCH | END, target);
			if (op >> 12 == 0xB)
				x.out(0, PR);
			break;
		}
		case 0xC:
			switch (n)
			{
				case 0: case 1: case 2: x.set(1, WR); x.in(bit(0), GBR); break;
				case 3:   // TRAPA
					// The trap pushes SR and PC through R15 and reads its handler address from the
					// table at VBR, hence both memory flags and an unknown target.
					x.set(8, BRANCH | END | RD | WR);
					x.d->targetpc = DRCFE_UNKNOWN_TARGET;
					x.in(bit(15), VBR | SR);
					x.out(bit(15));
					break;
				case 4: case 5: case 6: x.set(1, RD); x.in(0, GBR); x.out(bit(0)); break;
				// MOVA only computes a PC-relative address, so it has no memory flag and no input
				// register.
				case 7: x.out(bit(0)); break;
				case 8: x.in(bit(0)); x.out(0, SR); break;
				case 9: case 10: case 11: x.in(bit(0)); x.out(bit(0)); break;
				case 12: x.set(1, RD); x.in(bit(0), GBR); x.out(0, SR); break;
				// Values 13 to 15 read, modify and write back the byte at GBR + R0, leaving the
				// registers unchanged.
				default: x.set(1, RD | WR); x.in(bit(0), GBR); break;
			}
			break;
		case 0xD: x.set(1, RD); x.out(rn); break;
		case 0xE: x.out(rn); break;
		default: break;
	}
	// Returned for every word, including those that matched no case and keep the defaults of one
	// cycle and two bytes. Rejecting a word is left to emit_opcode, which returns false for it.
	return 1;
}
