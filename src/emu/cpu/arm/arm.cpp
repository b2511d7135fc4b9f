// arm.cpp - the early 26-bit ARM core.
//
// One switch on the instruction class per instruction, each class a routine
// that returns its cycles. The routines work on the state record, so a
// memory handler sees the registers. R15 carries the PC and the status; a
// routine leaves it advanced (or set) itself.
#include "emu/cpu/arm/arm.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Interprets instructions until the cycle budget is used up. arm_execute fetches at R15, tests the
// condition nibble against a table built at compile time, and lets execute_one pick a routine that
// changes the state record, moves R15 on and returns its cycles. Because the mode lives in R15, a
// write to its low bits changes which registers the later steps see. Interrupts are looked at when
// a line changes and, while a line is asserted, after each instruction. arm_init has to come
// before arm_reset, which carries over the pointers stored there; arm_get_info hands out these
// entry points.
inline arm_state *get_safe_token(running_device *device)
{
	return static_cast<arm_state *>(cpu_get_context(device));
}

constexpr uint32_t N = ARM_N, Z = ARM_Z, C = ARM_C, V = ARM_V, I = ARM_I, F = ARM_F, PC_BITS = ARM_PC_BITS;
constexpr uint32_t STATUS_BITS = ~PC_BITS;   // flags, masks and mode

// Slots of R0-R15 by the mode (R15's bits 1-0).
// clang-format off
constexpr uint8_t arm_register_bank_map[4][16] = {
	/* user */ { 0, 1, 2, 3, 4, 5, 6, 7, 8,  9,  10, 11, 12, 13, 14, 15 },
	/* FIQ  */ { 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 15 },
	/* IRQ  */ { 0, 1, 2, 3, 4, 5, 6, 7, 8,  9,  10, 11, 12, 23, 24, 15 },
	/* SVC  */ { 0, 1, 2, 3, 4, 5, 6, 7, 8,  9,  10, 11, 12, 25, 26, 15 },
};
// clang-format on
constexpr uint32_t R14_FIQ = 22, R14_IRQ = 24, R14_SVC = 26;

inline uint32_t &r15(arm_state *s) { return s->sArmRegister[15]; }
inline uint32_t mode(const arm_state *s) { return s->sArmRegister[15] & 3; }
inline const uint8_t *bank(const arm_state *s) { return arm_register_bank_map[mode(s)]; }
// The slot is looked up from R15 at the time of the call, so the same n can mean another register
// once R15 has been written. R13 is slot 13 in user mode and slot 25 in supervisor mode.
inline uint32_t &reg(arm_state *s, uint32_t n) { return s->sArmRegister[bank(s)[n]]; }

inline uint32_t ror32(uint32_t v, uint32_t n)
{
	// A count of 0 returns early because the left shift would then be by 32, which C++ leaves
	// undefined.
	n &= 31;
	return n == 0 ? v : (v >> n) | (v << (32 - n));
}

/* ----- memory ----- */

inline uint32_t read_word(arm_state *s, uint32_t a)
{
	// An unaligned address reads the aligned word and rotates the addressed byte to the bottom:
	// with 11223344h stored at 1000h, a read at 1001h gives 44112233h.
	const uint32_t v = memory_read_dword_32le(s->program, a & PC_BITS);
	return ror32(v, 8 * (a & 3));
}

// Unlike a read, a store drops the two low address bits without rotating the value.
inline void write_word(arm_state *s, uint32_t a, uint32_t v) { memory_write_dword_32le(s->program, a & PC_BITS, v); }

/* ----- interrupts ----- */

// Pending follows the line levels: asserted and not already in that mode.
inline void recompute_pending(arm_state *s)
{
	s->pendingFiq = s->fiqLine && mode(s) != ARM_MODE_FIQ;
	s->pendingIrq = s->irqLine && mode(s) != ARM_MODE_IRQ;
}

// At most one entry per check; R14 of the new mode = R15 + 4.
void check_interrupts(arm_state *s)
{
	// The mode may have changed since the last check, for example by a return from a handler, so
	// pending is worked out afresh before it is used.
	recompute_pending(s);
	// R15 already points at the next instruction to run, so the saved value is 4 past it and a
	// handler has to subtract 4 to resume there. The status bits travel along in the same word.
	const uint32_t pc = r15(s) + 4;
	if (s->pendingFiq && !(pc & F))
	{
		s->sArmRegister[R14_FIQ] = pc;
		r15(s) = (pc & 0xf0000000u) | 0x0c00001du;
	}
	else if (s->pendingIrq && !(pc & I))
	{
		s->sArmRegister[R14_IRQ] = pc;
		r15(s) = (pc & 0xf4000000u) | 0x0800001au;
	}
	else
		return;
	// The entry changed the mode, so the line just taken stops counting as pending while its
	// handler's mode lasts.
	recompute_pending(s);
}

void arm_set_irq_line(arm_state *s, int line, int state)
{
	if (line == ARM_LINE_IRQ)
		s->irqLine = state != 0;
	else if (line == ARM_LINE_FIQ)
		s->fiqLine = state != 0;
	else
		return;
	// An unmasked line is taken here, at the moment it changes, and not at the next step of the
	// execute loop. Releasing a line also passes through here, which clears its pending byte.
	check_interrupts(s);
}

/* ----- conditions ----- */

// Bit f of entry c: condition c holds for the flags NZCV = f.
constexpr bool condition(uint32_t c, uint32_t f)
{
	const bool n = f & 8, z = f & 4, cy = f & 2, v = f & 1;
	switch (c)
	{
		case 0: return z;
		case 1: return !z;
		case 2: return cy;
		case 3: return !cy;
		case 4: return n;
		case 5: return !n;
		case 6: return v;
		case 7: return !v;
		case 8: return cy && !z;
		case 9: return !cy || z;
		case 10: return n == v;
		case 11: return n != v;
		case 12: return !z && n == v;
		case 13: return z || n != v;
		case 14: return true;
		default: return false;
	}
}

struct condition_table
{
	// One bit for each of the sixteen flag combinations. EQ needs Z, which is bit 2 of f, so bits
	// 4-7 and 12-15 are set, giving F0F0h.
	uint16_t holds[16];
};

constexpr condition_table make_conditions()
{
	condition_table t{};
	for (uint32_t c = 0; c < 16; c++)
		for (uint32_t f = 0; f < 16; f++)
			t.holds[c] = uint16_t(t.holds[c] | (uint32_t(condition(c, f)) << f));
	return t;
}

constexpr condition_table conditions = make_conditions();
static_assert(conditions.holds[14] == 0xffff && conditions.holds[15] == 0 && conditions.holds[0] == 0xf0f0,
              "AL always, NV never, EQ on Z");

/* ----- the shifter ----- */

// Rm shifted as the instruction says; carry is the shifter's carry-out (C
// when there is none), extra the cycle of a register-specified amount. A
// register amount is Rs's bottom five bits.
inline uint32_t shifted_rm(arm_state *s, uint32_t insn, uint32_t &carry, uint32_t &extra)
{
	const uint32_t rm = insn & 15;
	// Rm as R15 supplies the whole register, status bits included, plus 8. Rn as R15 in op_data is
	// treated differently: there the status is stripped first.
	const uint32_t v = rm == 15 ? r15(s) + 8 : reg(s, rm);
	const uint32_t type = (insn >> 5) & 3;
	carry = (r15(s) & C) ? 1 : 0;
	if (insn & 0x10)
	{
		extra = 1;
		// With five bits used, an amount of 32 behaves like 0: the value passes through and the
		// carry stays equal to C.
		const uint32_t n = reg(s, (insn >> 8) & 15) & 31;
		if (n == 0)
			return v;
		// The last bit shifted out is bit 32 - n for a left shift and bit n - 1 for the other
		// three. n is 1 to 31 here, so both counts are in range.
		carry = (type == 0 ? v >> (32 - n) : v >> (n - 1)) & 1;
		switch (type)
		{
			case 0: return v << n;                      // LSL
			case 1: return v >> n;                      // LSR
			case 2: return uint32_t(int32_t(v) >> n);   // ASR
			default: return ror32(v, n);                // ROR
		}
	}
	const uint32_t n = (insn >> 7) & 31;
	switch (type)
	{
		case 0:   // LSL
			if (n == 0)
				return v;
			carry = (v >> (32 - n)) & 1;
			return v << n;
		case 1:   // LSR; 0 means 32
			if (n == 0)
			{
				carry = v >> 31;
				return 0;
			}
			carry = (v >> (n - 1)) & 1;
			return v >> n;
		case 2:   // ASR; 0 means 32
			if (n == 0)
			{
				carry = v >> 31;
				return uint32_t(int32_t(v) >> 31);
			}
			carry = (v >> (n - 1)) & 1;
			return uint32_t(int32_t(v) >> n);
		default:   // ROR; 0 is RRX
			if (n == 0)
			{
				// RRX is a 33-bit rotate through C, so the old carry has to be used before it is
				// replaced. With C set, 3 becomes 80000001h and the new carry is 1.
				const uint32_t r = (carry << 31) | (v >> 1);
				carry = v & 1;
				return r;
			}
			carry = (v >> (n - 1)) & 1;
			return ror32(v, n);
	}
}

/* ----- data processing ----- */

enum
{
	AND, EOR, SUB, RSB, ADD, ADC, SBC, RSC, TST, TEQ, CMP, CMN, ORR, MOV, BIC, MVN
};

// a + b + carry_in into r, with the NZCV of the sum.
inline uint32_t add_flags(uint32_t a, uint32_t b, uint32_t carry_in, uint32_t &r)
{
	// Adding in 64 bits leaves the carry-out in bit 32. V is set when both operands differ in sign
	// from the result: 7FFFFFFFh + 1 gives 80000000h with N and V set and C clear.
	const uint64_t sum = uint64_t(a) + b + carry_in;
	r = uint32_t(sum);
	return (r & N) | (r == 0 ? Z : 0) | ((sum >> 32) ? C : 0) | ((((a ^ r) & (b ^ r)) >> 31) ? V : 0);
}

// a - b - borrow into r; C is no borrow.
inline uint32_t sub_flags(uint32_t a, uint32_t b, uint32_t borrow, uint32_t &r)
{
	r = a - b - borrow;
	// The comparison is in 64 bits because b + borrow can pass 32 bits: with b = FFFFFFFFh and a
	// borrow of 1, a 32-bit sum would be 0 and would wrongly report no borrow.
	const bool no_borrow = uint64_t(a) >= uint64_t(b) + borrow;
	return (r & N) | (r == 0 ? Z : 0) | (no_borrow ? C : 0) | ((((a ^ b) & (a ^ r)) >> 31) ? V : 0);
}

// Works out the second operand with its shifter carry, then the first operand, the result and the
// flags. R15 is advanced before the result is stored, so a result written to R15 is the exact
// address of the next instruction.
uint32_t op_data(arm_state *s, uint32_t insn)
{
	const uint32_t op = (insn >> 21) & 15, rd = (insn >> 12) & 15, rn = (insn >> 16) & 15;
	const bool set = insn & (1u << 20);
	uint32_t cycles = 1, b, sc;
	if (insn & (1u << 25))
	{
		const uint32_t rot = ((insn >> 8) & 15) * 2;
		// The byte is rotated right by twice the 4-bit field: FFh with a field of 4 turns by 8
		// into FF000000h, and the carry is its top bit, 1. With no rotation the carry stays as C.
		b = ror32(insn & 0xff, rot);
		sc = rot != 0 ? b >> 31 : ((r15(s) & C) ? 1 : 0);
	}
	else
	{
		uint32_t extra = 0;
		b = shifted_rm(s, insn, sc, extra);
		cycles += extra;
	}
	const uint32_t a = (op == MOV || op == MVN) ? 0 : rn == 15 ? (r15(s) & PC_BITS) + 8 : reg(s, rn);
	// Taken before the flags are written back, since ADC, SBC and RSC need the carry left by the
	// earlier instruction.
	const uint32_t carry_in = (r15(s) & C) ? 1 : 0;
	uint32_t r, flags;
	// Logical operations leave V as it was and take C from the shifter. N and Z are filled in from
	// the result after the switch.
	const uint32_t logic = (r15(s) & V) | (sc ? C : 0);
	switch (op)
	{
		case AND: case TST: r = a & b; flags = logic; break;
		case EOR: case TEQ: r = a ^ b; flags = logic; break;
		case ORR: r = a | b; flags = logic; break;
		case MOV: r = b; flags = logic; break;
		case BIC: r = a & ~b; flags = logic; break;
		case MVN: r = ~b; flags = logic; break;
		case SUB: case CMP: flags = sub_flags(a, b, 0, r); break;
		case RSB: flags = sub_flags(b, a, 0, r); break;
		case ADD: case CMN: flags = add_flags(a, b, 0, r); break;
		case ADC: flags = add_flags(a, b, carry_in, r); break;
		// A clear C means a borrow is outstanding, so 1 - carry_in is what gets subtracted: 5 - 3
		// gives 1 with C clear and 2 with C set.
		case SBC: flags = sub_flags(a, b, 1 - carry_in, r); break;
		default: flags = sub_flags(b, a, 1 - carry_in, r); break;   // RSC
	}
	flags = (flags & (C | V)) | (r & N) | (r == 0 ? Z : 0);
	if (set)
		r15(s) = (r15(s) & 0x0fffffffu) | (flags & 0xf0000000u);
	r15(s) += 4;
	// Has to be read before R15 is replaced below, because the new value may carry another mode.
	const bool privileged = mode(s) != ARM_MODE_USER;
	if (op >= TST && op <= CMN)
	{
		// The comparisons store no result, but with Rd = 15 and the S bit their result goes into
		// the status. Privileged modes can change the flags, both masks and the mode; user mode
		// can change NZCV alone. The PC is kept in both cases.
		if (rd == 15)
		{
			cycles += 2;
			if (set)
				r15(s) = privileged ? (r15(s) & PC_BITS) | (r & STATUS_BITS)
				                    : (r15(s) & 0x0fffffffu) | (r & 0xf0000000u);
		}
	}
	else if (rd == 15)
	{
		cycles += 2;
		if (!set)
			r15(s) = (r15(s) & STATUS_BITS) | (r & PC_BITS);
		else
			r15(s) = privileged ? r : (r15(s) & 0x0c000000u) | (r & 0xf3fffffcu);
	}
	else
		reg(s, rd) = r;
	return cycles;
}

uint32_t op_multiply(arm_state *s, uint32_t insn)
{
	// The destination is in bits 19-16 and the register to add in bits 15-12, the reverse of the
	// data processing fields.
	const uint32_t rd = (insn >> 16) & 15, rn = (insn >> 12) & 15, rs = (insn >> 8) & 15, rm = insn & 15;
	uint32_t r = reg(s, rm) * reg(s, rs);
	if (insn & (1u << 21))
		r += reg(s, rn);
	// N and Z come from the low 32 bits of the result; C and V keep their values.
	if (insn & (1u << 20))
		r15(s) = (r15(s) & ~(N | Z)) | (r & N) | (r == 0 ? Z : 0);
	reg(s, rd) = r;
	r15(s) += 4;
	return 2;
}

/* ----- transfers ----- */

// The notices a program can meet at every step, each said the first time
// after a reset.
enum { SAID_UNDEFINED, SAID_WRITEBACK_DOWN, SAID_WRITEBACK_UP, SAID_LDM_R15_WRITEBACK, SAID_BCD_COMMAND };

__attribute__((noinline, cold)) void log_post_writeback(arm_state *s, bool up)
{
	if (log_once_first(s->logged, up ? SAID_WRITEBACK_UP : SAID_WRITEBACK_DOWN))
		logerror(up ? "%08x:  RegisterWritebackIncrement %d %d %d\n" : "%08x:  RegisterWritebackDecrement %d %d %d\n",
		         unsigned(r15(s)), 0, 1, up ? 1 : 0);
}

// Forms the address, does the transfer, then applies the post-indexed update and the common
// advance of R15. The order decides what happens when the base and the data register are the same.
uint32_t op_single(arm_state *s, uint32_t insn)
{
	const bool pre = insn & (1u << 24), up = insn & (1u << 23), byte = insn & (1u << 22),
	           wb = insn & (1u << 21), load = insn & (1u << 20);
	const uint32_t rn = (insn >> 16) & 15, rd = (insn >> 12) & 15;
	uint32_t cycles = load ? 3 : 2, offset;
	if (insn & (1u << 25))
	{
		// The shifter's carry is required by the call but dropped, as a transfer leaves the flags
		// alone.
		uint32_t carry, extra = 0;
		offset = shifted_rm(s, insn, carry, extra);
		cycles += extra;
	}
	else
		offset = insn & 0xfff;

	uint32_t address;
	if (pre)
	{
		// With R15 as the base the status bits ride along in the sum and are masked off below,
		// where 8 is added: at 1000h with an offset of +10h the address is 1018h.
		address = rn == 15 ? r15(s) : reg(s, rn);
		address = up ? address + offset : address - offset;
		// The base is updated before the transfer, so a load into the base register ends with the
		// loaded word, and a store of the base register writes the updated address.
		if (wb)
			reg(s, rn) = address;
		else if (rn == 15)
			address = (address & PC_BITS) + 8;
	}
	else
		address = rn == 15 ? (r15(s) & PC_BITS) + 8 : reg(s, rn);

	if (load)
	{
		if (byte)
			reg(s, rd) = memory_read_byte_32le(s->program, address);
		else
		{
			// one read, even into R15: a second would repeat an I/O side effect
			const uint32_t word = read_word(s, address);
			if (rd == 15)
			{
				// Only the PC bits come from memory; flags, masks and mode stay. Taking 4 off
				// cancels the advance at the end, so a loaded 2000h continues at 2000h.
				r15(s) = (r15(s) & STATUS_BITS) | (word & PC_BITS);
				if ((word & 3) == 0)
					r15(s) -= 4;
				cycles = 5;
			}
			else
				reg(s, rd) = word;
		}
	}
	else
	{
		const uint32_t v = rd == 15 ? r15(s) + 8 : reg(s, rd);
		if (byte)
			memory_write_byte_32le(s->program, address, uint8_t(v));
		else
			write_word(s, address, v);
	}

	// Post-indexing updates the base whether or not the W bit is set; W merely triggers a notice.
	// The update is skipped when Rd is the base, so a loaded word is not overwritten.
	if (!pre && rd != rn)
	{
		reg(s, rn) = up ? address + offset : address - offset;
		if (wb)
			log_post_writeback(s, up);
	}
	r15(s) += 4;
	return cycles;
}

__attribute__((noinline, cold)) void log_ldm_r15_writeback(arm_state *s)
{
	logerror_once(s->logged, SAID_LDM_R15_WRITEBACK, "%08x:  Illegal LDRM writeback to r15\n", unsigned(r15(s)));
}

// The lowest register at the lowest address; the registers are those of the
// mode the instruction started in.
uint32_t op_block(arm_state *s, uint32_t insn)
{
	const bool pre = insn & (1u << 24), up = insn & (1u << 23), psr = insn & (1u << 22),
	           wb = insn & (1u << 21), load = insn & (1u << 20);
	const uint32_t rn = (insn >> 16) & 15, list = insn & 0xffff;
	const uint32_t count = uint32_t(__builtin_popcount(list));
	const uint8_t *slots = bank(s);
	uint32_t *regs = s->sArmRegister;
	// Read once before the transfers, because a load may replace the base register while the
	// addresses still depend on its old value.
	const uint32_t base = regs[slots[rn]];
	// Gives the lowest address of the block, since the loops always count upward. With base 1000h
	// and three registers, counting down starts at FF4h with the pre bit and FF8h without;
	// counting up starts at 1004h and 1000h.
	uint32_t address = up ? base + (pre ? 4 : 0) : base - 4 * count + (pre ? 0 : 4);
	const uint32_t after = up ? base + 4 * count : base - 4 * count;

	if (!load)
	{
		for (uint32_t r = 0; r < 16; r++)
			if (list & (1u << r))
			{
				// A block store saves R15 + 12, status included, where the single store saves R15
				// + 8.
				write_word(s, address, r == 15 ? r15(s) + 12 : regs[slots[r]]);
				address += 4;
			}
		// Written after the loop, so a base register in the list is stored with its old value.
		if (wb)
			regs[slots[rn]] = after;
		r15(s) += 4;
		return count + 1;
	}

	uint32_t pc_word = 0;
	for (uint32_t r = 0; r < 16; r++)
		if (list & (1u << r))
		{
			const uint32_t w = read_word(s, address);
			address += 4;
			if (r != 15)
				regs[slots[r]] = w;
			else
				pc_word = w;
		}
	const bool loads_pc = list & 0x8000;
	if (up)
	{
		if (loads_pc)
			r15(s) = psr ? pc_word : (r15(s) & STATUS_BITS) | (pc_word & PC_BITS);
		// A base register that was also loaded keeps the loaded word when counting up.
		if (wb && !(list & (1u << rn)))
			regs[slots[rn]] = after;
	}
	else
	{
		if (wb)
		{
			if (rn == 15)
				log_ldm_r15_writeback(s);
			else
				regs[slots[rn]] = ((list & (1u << rn)) ? regs[slots[rn]] : base) - 4 * count;
		}
		if (loads_pc)
			r15(s) = psr ? pc_word : (r15(s) & STATUS_BITS) | (pc_word & PC_BITS);
	}
	uint32_t cycles = count + 2;
	if (loads_pc)
	{
		cycles += 2;
		// Cancels the common advance below, so R15 ends up exactly as loaded.
		r15(s) -= 4;
	}
	r15(s) += 4;
	return cycles;
}

uint32_t op_branch(arm_state *s, uint32_t insn)
{
	// The link register receives the status along with the return address, so a return that writes
	// R15 with S set can bring the flags back.
	if (insn & (1u << 24))
		reg(s, 14) = r15(s) + 4;
	// Shifting left and then arithmetically right by 8 extends the sign of the 24-bit word offset.
	// FFFFFEh is -2, or -8 bytes, which the added 8 cancels: a branch to itself.
	r15(s) += 8 + (uint32_t(int32_t(insn << 8) >> 8) << 2);
	return 3;
}

uint32_t op_swi(arm_state *s, uint32_t)
{
	const uint32_t next = r15(s) + 4;
	// Written by slot number because the supervisor bank is not selected until the next line
	// changes the mode.
	s->sArmRegister[R14_SVC] = next;
	// Keeps NZCV and F, sets I, and continues at 8 in mode 3.
	r15(s) = (next & 0xf4000000u) | 0x0800000bu;
	return 3;
}

// Has no effect on the registers beyond stepping over the word, for one cycle; execute_one sends
// class 6 here.
__attribute__((noinline, cold)) uint32_t op_undefined(arm_state *s, uint32_t)
{
	logerror_once(s->logged, SAID_UNDEFINED, "%08x:  Undefined instruction\n", unsigned(r15(s)));
	r15(s) += 4;
	return 1;
}

/* ----- the internal coprocessor ----- */

// The nibbles as decimal digits (values above 9 accepted).
uint32_t bcd_value(uint32_t x)
{
	// Goes from the top nibble down: 12h gives 12, and 1Ah gives 1 x 10 + 10 = 20.
	uint32_t v = 0;
	for (int k = 7; k >= 0; k--)
		v = v * 10 + ((x >> (4 * k)) & 15);
	return v;
}

// The eight lowest decimal digits of v.
uint32_t arm_decimal_to_bcd(uint32_t v)
{
	// Digits above the eighth are dropped, so 100000000 gives 0.
	uint32_t r = 0;
	for (int k = 0; k < 8; k++)
	{
		r |= (v % 10) << (4 * k);
		v /= 10;
	}
	return r;
}

__attribute__((noinline, cold)) void log_bcd_command(arm_state *s, uint32_t command)
{
	logerror_once(s->logged, SAID_BCD_COMMAND, "Unknown bcd copro command %08x\n", unsigned(command));
}

void bcd_command(arm_state *s, uint32_t command)
{
	uint32_t *cr = s->coproRegister;
	// The operands are read when the command arrives, so a program has to load CR0 and CR1 before
	// it writes CR2.
	const uint32_t a = bcd_value(cr[0]), b = bcd_value(cr[1]);
	switch (command)
	{
		case 0: cr[5] = arm_decimal_to_bcd(a + b); break;
		case 1: cr[5] = arm_decimal_to_bcd(a * b); break;
		case 3: cr[5] = arm_decimal_to_bcd(a - b); break;
		default: log_bcd_command(s, command); break;
	}
}

uint32_t op_coprocessor(arm_state *s, uint32_t insn)
{
	uint32_t *cr = s->coproRegister;
	const uint32_t crn = (insn >> 16) & 15, rd = (insn >> 12) & 15;
	if ((insn & 0x0f100010u) == 0x0e100010u)   // MRC
		reg(s, rd) = cr[crn];
	else if ((insn & 0x0f100010u) == 0x0e000010u)   // MCR
	{
		// Stored first, because the command is then read back from CR2.
		cr[crn] = reg(s, rd);
		if (crn == 2)
			bcd_command(s, cr[2]);
	}
	else if (cr[1] != 0)   // CDP: the division
	{
		cr[3] = cr[0] / cr[1];
		cr[4] = cr[0] % cr[1];
	}
	else
		cr[3] = cr[4] = 0xffffffffu;
	r15(s) += 4;
	return 1;
}

inline uint32_t execute_one(arm_state *s, uint32_t insn)
{
	// Has to come before the switch: a multiply has zeros in the class bits too and would
	// otherwise run as data processing. Bits 7-4 equal to 1001 tell it apart.
	if ((insn & 0x0fc000f0u) == 0x00000090u)
		return op_multiply(s, insn);
	switch ((insn >> 25) & 7)
	{
		case 2: case 3: return op_single(s, insn);
		case 4: return op_block(s, insn);
		case 5: return op_branch(s, insn);
		case 6: return op_undefined(s, insn);
		case 7: return (insn & (1u << 24)) ? op_swi(s, insn) : op_coprocessor(s, insn);
		default: return op_data(s, insn);
	}
}

/* ----- execution ----- */

int32_t arm_execute(running_device *device, int32_t cycles)
{
	arm_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// The test is at the bottom, so at least one instruction runs even for a budget of 0.
	do
	{
		const uint32_t pc = r15(s) & PC_BITS;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, pc);
		const uint32_t insn = direct_read_decrypted_dword(s->program, pc);
		// The top nibble of R15 is NZCV, the bit number in the table entry. For EQ with Z alone
		// set, F0F0h shifted right by 4 has bit 0 set, so the instruction runs.
		if ((conditions.holds[insn >> 28] >> (r15(s) >> 28)) & 1)
			s->icount -= int32_t(execute_one(s, insn));
		else
		{
			s->icount -= 1;
			r15(s) += 4;
		}
		// With both lines low nothing can be pending, so the usual step skips the check. It comes
		// after the instruction because that may have changed the mode or the masks.
		if (__builtin_expect((s->irqLine | s->fiqLine) != 0, 0))
			check_interrupts(s);
	} while (s->icount > 0);
	// The last instruction may overrun: with a budget of 10, 1 cycle left and a cost of 3, icount
	// ends at -2 and 12 is returned.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void arm_init(running_device *device, cpu_irq_callback irqcallback)
{
	arm_state *s = get_safe_token(device);
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// Each row must match its field in arm_state in element size and count. The pointers are left
	// out, as they belong to the running session and are set above.
	static const cpu_save_row rows[] = {
		{ "sArmRegister", offsetof(arm_state, sArmRegister), 4, 27 },
		{ "coproRegister", offsetof(arm_state, coproRegister), 4, 16 },
		{ "pendingIrq", offsetof(arm_state, pendingIrq), 1, 1 },
		{ "pendingFiq", offsetof(arm_state, pendingFiq), 1, 1 },
		{ "irqLine", offsetof(arm_state, irqLine), 1, 1 },
		{ "fiqLine", offsetof(arm_state, fiqLine), 1, 1 },
	};
	cpu_core_register_save(device, s, rows);
}

// The input levels are the outside's and survive the reset.
void arm_reset(running_device *device)
{
	arm_state *s = get_safe_token(device);
	const cpu_irq_callback callback = s->irq_callback;
	running_device *const dev = s->device;
	address_space *const program = s->program;
	const uint8_t irq = s->irqLine, fiq = s->fiqLine;
	// Clears the whole record, including the notice flags, so anything that must outlive a reset
	// has to be copied out before and put back after.
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	s->irq_callback = callback;
	s->device = dev;
	s->program = program;
	s->irqLine = irq;
	s->fiqLine = fiq;
	r15(s) = 0x0c000003u;
	// Needs R15 set first, because pending depends on the mode. Nothing is entered here.
	recompute_pending(s);
}

void arm_exit(running_device *) {}

void arm_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	arm_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	// The indexes from R0 on run in slot order, so subtracting ARM_R0 gives the slot directly:
	// ARM_IR13 is 24 and means slot 23, whatever the current mode. A write to R15 here replaces
	// the status too.
	if (state >= CPUINFO_REGISTER + ARM_R0 && state <= CPUINFO_REGISTER + ARM_SR14)
	{
		s->sArmRegister[state - CPUINFO_REGISTER - ARM_R0] = v;
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + ARM_LINE_IRQ: arm_set_irq_line(s, ARM_LINE_IRQ, int(info->i)); break;
		case CPUINFO_INPUT_STATE + ARM_LINE_FIQ: arm_set_irq_line(s, ARM_LINE_FIQ, int(info->i)); break;
		case CPUINFO_REGISTER + ARM_PC:
		// Keeps the status and mode. The value is ORed in without a mask, so it has to be a word
		// address within the 26-bit range.
		case CPUINFO_REGISTER + REG_GENPC:       r15(s) = (r15(s) & 0xfc000003u) | v; break;
		case CPUINFO_REGISTER + REG_GENSP:       reg(s, 13) = v; break;
	}
}

void flags_text(uint32_t r, char *out)
{
	static const char *const modes[4] = { " USER", " FIRQ", " IRQ ", " SVC " };
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%s", r & N ? 'N' : '-', r & Z ? 'Z' : '-',
	              r & C ? 'C' : '-', r & V ? 'V' : '-', r & I ? 'I' : '-', r & F ? 'F' : '-', modes[r & 3]);
}

void register_text(const arm_state *s, uint32_t index, char *out)
{
	static const char *const banked[] = { "FR8 ", "FR9 ", "FR10", "FR11", "FR12", "FR13", "FR14",
		                                  "IR13", "IR14", "SR13", "SR14" };
	// Indexes past R15 name banked slots: 24 picks the eighth label, IR13, and slot 23. The labels
	// must stay in slot order.
	if (index == ARM_PC)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "PC  :%08x", s->sArmRegister[15] & PC_BITS);
	else if (index <= ARM_R15)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "R%-3u:%08x", index - ARM_R0, s->sArmRegister[index - ARM_R0]);
	else
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%08x", banked[index - ARM_FR8], s->sArmRegister[index - ARM_R0]);
}

// clang-format off
constexpr cpu_core_facts arm_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 26, 0 }, {}, {}, {} },
	sizeof(arm_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 3, 4,         // instruction bytes, cycles
	"ARM", "Acorn Risc Machine", "1.3", "src/emu/cpu/arm/arm.cpp",
	"26-bit ARM core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void arm_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries can come without a running device. The constants and function pointers are still
	// answered then, while queries that need the state leave info untouched.
	arm_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER + ARM_PC && state <= CPUINFO_REGISTER + ARM_SR14)
	{
		if (s != nullptr)
			info->i = state == CPUINFO_REGISTER + ARM_PC ? s->sArmRegister[15] & PC_BITS
			                                             : s->sArmRegister[state - CPUINFO_REGISTER - ARM_R0];
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + ARM_PC && state <= CPUINFO_STR_REGISTER + ARM_SR14)
	{
		if (s != nullptr)
			register_text(s, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		// Reports pending and not the line level: an IRQ line held high reads 0 while the core is
		// in IRQ mode.
		case CPUINFO_INPUT_STATE + ARM_LINE_IRQ: if (s != nullptr) info->i = s->pendingIrq; break;
		case CPUINFO_INPUT_STATE + ARM_LINE_FIQ: if (s != nullptr) info->i = s->pendingFiq; break;
		case CPUINFO_REGISTER + REG_GENPC:       if (s != nullptr) info->i = s->sArmRegister[15] & PC_BITS; break;
		case CPUINFO_REGISTER + REG_GENSP:       if (s != nullptr) info->i = reg(s, 13); break;
		case CPUINFO_REGISTER + REG_GENPCBASE:   info->i = 0; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:    if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(arm_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(arm_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(arm_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(arm_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(arm_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(arm_disassemble); break;
		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(s->sArmRegister[15], info->s); break;
		default: cpu_core_default_info(arm_facts, state, info); break;
	}
}
