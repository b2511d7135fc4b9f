// jaguar.cpp - the Jaguar GPU and DSP cores.
//
// A 64-way dispatch on the opcode's top six bits, one table per variant,
// on the state record (no registers in locals: a store may reach the
// core's own control registers and exchange the banks under the running
// instruction). Instruction words come from the program space's direct
// region; data through the memory system's 32-bit big-endian accessors.
//
// A taken jump does not run its delay slot itself: it leaves the target in
// the state record and the loop runs the slot word from the old PC after
// moving PC to the target. A jump in a delay slot so chains without
// recursion; a chain of more than MAX_DELAY_CHAIN such jumps lands the
// last one without its slot.
//
// Measured with bench/bench_jaguar (a filter loop over 4 KB with an IMULTN
// chain, 57 million cycles): about 190 emulated MHz, 7 times the real
// GPU's 26.59 MHz, at 1.5 times the Z80 core's cost per instruction.
#include "emu/cpu/jaguar/jaguar.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

// Each interrupt has 16 bytes, or eight instruction words, from its core's base on; check_irqs
// adds the interrupt number times 16.
constexpr uint32_t GPU_VECTORS = 0xf03000, DSP_VECTORS = 0xf1b000;
constexpr int MAX_DELAY_CHAIN = 16;   // delay slots run by one instruction
constexpr int MAX_MAC_WORDS = 64;     // IMACN words one IMULTN takes in
// Stands for "no exchange to remember" in bank_swap_icount, so it has to lie well outside the
// counts the loop meets. With 1 cycle left, a full chain of 17 taken jumps costs 51 and the
// instruction 1, which ends at -51.
constexpr int32_t NO_BANK_SWAP = -1000;

// The host holds each 32-bit bus word in its own byte order (little-endian):
// the big-endian word at an even address is the other half of its long.
constexpr offs_t WORD_XOR = 2;

enum : uint32_t
{
	// op_imultn compares the following words with these numbers instead of going through the
	// table, so they must stay equal to the handlers' places there. A static_assert after the
	// tables checks it.
	OP_RESMAC = 19,
	OP_IMACN = 20
};

/* ----- tables shared by every Jaguar device ----- */

uint16_t *mirror_table = nullptr;      // 16 bits in reverse order
uint8_t *condition_table = nullptr;    // [flags & 7][cc]: the condition holds
// Counts the devices that share the two tables: the first init_common builds them and the last
// jaguar_exit frees them.
int live_devices = 0;

void build_tables()
{
	mirror_table = resource_pool_alloc_array<uint16_t>(&global_resource_pool, 65536, __FILE__, __LINE__);
	for (uint32_t i = 0; i < 65536; i++)
	{
		uint32_t m = 0;
		// Bit b of the index goes to bit 15 - b, so entry 0x0001 is 0x8000 and entry 0x0003 is
		// 0xC000.
		for (int b = 0; b < 16; b++)
			m |= ((i >> b) & 1) << (15 - b);
		mirror_table[i] = uint16_t(m);
	}
	condition_table = resource_pool_alloc_array<uint8_t>(&global_resource_pool, 8 * 32, __FILE__, __LINE__);
	for (uint32_t flags = 0; flags < 8; flags++)
		for (uint32_t cc = 0; cc < 32; cc++)
		{
			// Bit 4 of the condition code selects which flag bits 2 and 3 test: N if set, C if
			// clear. Z is flag bit 0, C bit 1 and N bit 2, the order condition() relies on when it
			// takes the low three flag bits as the row.
			const uint32_t z = flags & 1, f = (cc & 0x10) ? (flags >> 2) & 1 : (flags >> 1) & 1;
			bool holds = true;
			// Each of the four low code bits adds one demand and all must hold; code 0 demands
			// nothing and is always true. Code 5 wants Z clear and C clear. A code with bits 0 and
			// 1 both set, such as 31, wants Z both clear and set and so never holds.
			if ((cc & 1) && z != 0)
				holds = false;
			if ((cc & 2) && z != 1)
				holds = false;
			if ((cc & 4) && f != 0)
				holds = false;
			if ((cc & 8) && f != 1)
				holds = false;
			condition_table[flags * 32 + cc] = holds ? 1 : 0;
		}
}

void release_tables()
{
	resource_pool_remove(&global_resource_pool, mirror_table);
	resource_pool_remove(&global_resource_pool, condition_table);
	// Cleared so that no stale address is left behind; a later first device builds both tables
	// again.
	mirror_table = nullptr;
	condition_table = nullptr;
}

// The quick value of a 5-bit field: 0 means 32.
constexpr std::array<uint8_t, 32> quick_values = [] {
	std::array<uint8_t, 32> t{};
	for (int i = 0; i < 32; i++)
		t[size_t(i)] = uint8_t(i == 0 ? 32 : i);
	return t;
}();
static_assert(quick_values[0] == 32 && quick_values[31] == 31, "quick values");

inline jaguar_state *get_safe_token(running_device *device)
{
	return static_cast<jaguar_state *>(cpu_get_context(device));
}

/* ----- memory ----- */

inline uint16_t fetch(jaguar_state *s, uint32_t pc) { return direct_read_decrypted_word(s->program, pc ^ WORD_XOR); }
inline uint32_t read_long(jaguar_state *s, uint32_t a) { return memory_read_dword_32be(s->program, a); }
inline uint32_t read_word(jaguar_state *s, uint32_t a) { return memory_read_word_32be(s->program, a); }
inline uint32_t read_byte(jaguar_state *s, uint32_t a) { return memory_read_byte_32be(s->program, a); }
inline void write_long(jaguar_state *s, uint32_t a, uint32_t v) { memory_write_dword_32be(s->program, a, v); }
inline void write_word(jaguar_state *s, uint32_t a, uint32_t v) { memory_write_word_32be(s->program, a, uint16_t(v)); }
inline void write_byte(jaguar_state *s, uint32_t a, uint32_t v) { memory_write_byte_32be(s->program, a, uint8_t(v)); }

/* ----- banks and interrupts ----- */

inline uint32_t &pc_of(jaguar_state *s) { return s->ctrl[JAGUAR_PC_REG]; }
// PC and FLAGS have no copy outside the control register array. A read through jaguar_control_r
// thus sees the current values, and a store that reaches control_w acts on the running core at
// once.
inline uint32_t &flags_of(jaguar_state *s) { return s->ctrl[JAGUAR_FLAGS_REG]; }

inline uint32_t wanted_bank(uint32_t flags)
{
	// The interrupt mask forces bank 0, whatever bit 14 says; with the mask clear, bit 14 is the
	// bank number.
	return (flags & JAGUAR_IMASK) ? 0 : (flags >> 14) & 1;
}

// Exchanges the contents of the banks instead of a pointer, so that r is the bank in use and a the
// other one, and the handlers can index r directly. Call it after a change of the bank bit or the
// interrupt mask; it does nothing if the bank stays the same.
void update_register_banks(jaguar_state *s)
{
	const uint32_t bank = wanted_bank(flags_of(s));
	if (bank == s->active_bank)
		return;
	// Marks the next instruction as the one right after the exchange. If icount is 10 here, 9 is
	// stored, and the loop's decrement makes icount 9 when the next instruction runs. op_jump and
	// the loop condition in execute compare the two.
	s->bank_swap_icount = s->icount - 1;
	for (int i = 0; i < 32; i++)
	{
		const uint32_t t = s->r[i];
		s->r[i] = s->a[i];
		s->a[i] = t;
	}
	s->active_bank = bank;
}

// Enters the highest-numbered interrupt that is both latched in CTRL and enabled in FLAGS, unless
// one is already being served. It changes PC, r31 and perhaps the bank, so callers must have
// stored their own changes to CTRL and FLAGS first.
void check_irqs(jaguar_state *s)
{
	uint32_t flags = flags_of(s);
	if (flags & JAGUAR_IMASK)
		return;
	const uint32_t ctrl = s->ctrl[JAGUAR_CTRL];
	// Lines up latch bits 6 to 10 of CTRL with enable bits 4 to 8 of FLAGS, so that bit n of
	// pending is interrupt n. The DSP's sixth interrupt has bit 16 in both registers, which the
	// shift by 11 brings to bit 5.
	uint32_t pending = ((ctrl >> 6) & 0x1f) & ((flags >> 4) & 0x1f);
	if (s->is_dsp)
		pending |= ((ctrl >> 11) & 0x20) & ((flags >> 11) & 0x20);
	if (pending == 0)
		return;
	// The test above must come first, as __builtin_clz is undefined for 0. With interrupts 0 and 2
	// pending, pending is 5, clz gives 29 and which is 2; on the GPU the vector is then 0xf03020.
	const uint32_t which = 31 - uint32_t(__builtin_clz(pending));
	// The mask goes in before the bank update, which then selects bank 0. The return address is
	// therefore pushed through r31 of bank 0, not that of the interrupted program.
	flags_of(s) = flags | JAGUAR_IMASK;
	update_register_banks(s);
	s->r[31] -= 4;
	// Stores the address of the next instruction less 2, so a handler has to add 2 to the saved
	// value before it jumps back.
	write_long(s, s->r[31], pc_of(s) - 2);
	pc_of(s) = (s->is_dsp ? DSP_VECTORS : GPU_VECTORS) + which * 16;
}

/* ----- operands and flags ----- */

inline uint32_t &rd(jaguar_state *s, uint16_t op) { return s->r[op & 31]; }
inline uint32_t rs(const jaguar_state *s, uint16_t op) { return s->r[(op >> 5) & 31]; }
inline uint32_t field_s(uint16_t op) { return (op >> 5) & 31; }
inline uint32_t quick(uint16_t op) { return quick_values[field_s(op)]; }
// Sign-extends five bits without a branch: field 31 becomes 15 - 16 = -1 and field 15 becomes 31 -
// 16 = 15.
inline int32_t signed_s(uint16_t op) { return int32_t(field_s(op) ^ 0x10) - 0x10; }
inline int32_t low_half(uint32_t v) { return int16_t(uint16_t(v)); }

inline void set_zn(jaguar_state *s, uint32_t r)
{
	// Shifting by 29 brings the sign in bit 31 down to bit 2, the place of N. C keeps its value,
	// which the logic instructions, multiplies and others that call this depend on.
	flags_of(s) = (flags_of(s) & ~(JAGUAR_ZFLAG | JAGUAR_NFLAG)) | (r == 0 ? JAGUAR_ZFLAG : 0) | ((r >> 29) & JAGUAR_NFLAG);
}

inline void set_znc(jaguar_state *s, uint32_t r, bool carry)
{
	flags_of(s) = (flags_of(s) & ~(JAGUAR_ZFLAG | JAGUAR_CFLAG | JAGUAR_NFLAG)) | (r == 0 ? JAGUAR_ZFLAG : 0) |
	              (carry ? JAGUAR_CFLAG : 0) | ((r >> 29) & JAGUAR_NFLAG);
}

// Z only, N cleared: the clamps and PACK.
inline void set_z_clear_n(jaguar_state *s, uint32_t r)
{
	flags_of(s) = (flags_of(s) & ~(JAGUAR_ZFLAG | JAGUAR_NFLAG)) | (r == 0 ? JAGUAR_ZFLAG : 0);
}

inline uint32_t carry_in(const jaguar_state *s) { return (s->ctrl[JAGUAR_FLAGS_REG] >> 1) & 1; }

/* ----- the instructions ----- */

void op_add(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = rs(s, op), r = a + b;
	rd(s, op) = r;
	// An unsigned sum that wrapped is smaller than either operand: 0xffffffff + 1 gives 0, which
	// is below a, so C is set.
	set_znc(s, r, r < a);
}

void op_addc(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = rs(s, op), r = a + b + carry_in(s);
	rd(s, op) = r;
	set_znc(s, r, b > ~a);
}

void op_addq(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), r = a + quick(op);
	rd(s, op) = r;
	set_znc(s, r, r < a);
}

// The forms with T leave all flags alone, so they can stand between a compare and the jump that
// tests it.
void op_addqt(jaguar_state *s, uint16_t op) { rd(s, op) += quick(op); }

void op_sub(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = rs(s, op), r = a - b;
	rd(s, op) = r;
	set_znc(s, r, a < b);
}

void op_subc(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = rs(s, op), r = a - b - carry_in(s);
	rd(s, op) = r;
	set_znc(s, r, a < b);
}

void op_subq(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = quick(op), r = a - b;
	rd(s, op) = r;
	set_znc(s, r, a < b);
}

void op_subqt(jaguar_state *s, uint16_t op) { rd(s, op) -= quick(op); }

void op_neg(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), r = 0u - a;
	rd(s, op) = r;
	// 0 - a borrows for every value but 0, so C is clear for 0 alone.
	set_znc(s, r, a != 0);
}

void op_and(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) &= rs(s, op)); }
void op_or(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) |= rs(s, op)); }
void op_xor(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) ^= rs(s, op)); }
void op_not(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) = ~rd(s, op)); }

void op_btst(jaguar_state *s, uint16_t op)
{
	// Z is the inverse of the tested bit; C and N keep their values.
	flags_of(s) = (flags_of(s) & ~JAGUAR_ZFLAG) | (((rd(s, op) >> field_s(op)) & 1) ? 0 : JAGUAR_ZFLAG);
}

void op_bset(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) |= 1u << field_s(op)); }
void op_bclr(jaguar_state *s, uint16_t op) { set_zn(s, rd(s, op) &= ~(1u << field_s(op))); }

void op_mult(jaguar_state *s, uint16_t op)
{
	// The product is formed in unsigned arithmetic and fits: 0xffff * 0xffff = 0xfffe0001. The
	// same product of two ints would overflow.
	set_zn(s, rd(s, op) = (rs(s, op) & 0xffff) * (rd(s, op) & 0xffff));
}

void op_imult(jaguar_state *s, uint16_t op)
{
	// The largest signed product, -32768 * -32768 = 0x40000000, still fits in 32 bits.
	set_zn(s, rd(s, op) = uint32_t(low_half(rs(s, op)) * low_half(rd(s, op))));
}

// The IMACN words that follow, and a RESMAC after them, are part of this
// instruction; at most MAX_MAC_WORDS of them.
void op_imultn(jaguar_state *s, uint16_t op)
{
	const int32_t first = low_half(rs(s, op)) * low_half(rd(s, op));
	// Z and N come from the first product, not from the sum that the following words build up.
	set_zn(s, uint32_t(first));
	int64_t acc = first;
	uint32_t pc = pc_of(s);
	uint16_t word = fetch(s, pc);
	// The whole chain runs within one pass of the execute loop, so it costs one cycle and the
	// debugger hook is not called for the words taken in. If the limit ends the loop, PC stays on
	// the next IMACN, and op_imacn goes on from the stored accumulator.
	for (int n = 0; n < MAX_MAC_WORDS && (word >> 10) == OP_IMACN; n++)
	{
		acc += low_half(s->r[(word >> 5) & 31]) * low_half(s->r[word & 31]);   // 65 products: no overflow
		pc += 2;
		word = fetch(s, pc);
	}
	s->accumulator = acc;
	// PC moves past the RESMAC only if there is one. Otherwise the sum waits in the accumulator
	// for a later RESMAC.
	if ((word >> 10) == OP_RESMAC)
	{
		pc += 2;
		s->r[word & 31] = uint32_t(acc);
	}
	pc_of(s) = pc;
}

void op_resmac(jaguar_state *s, uint16_t op) { rd(s, op) = uint32_t(s->accumulator); }

__attribute__((noinline, cold)) void op_imacn(jaguar_state *s, uint16_t op)
{
	// wraps: a program may run IMACN words for ever
	s->accumulator = int64_t(uint64_t(s->accumulator) + uint64_t(int64_t(low_half(rs(s, op)) * low_half(rd(s, op)))));
	logerror_once(s->logged, 0, "Unexpected IMACN instruction!\n");   // once since the reset
}

void op_div(jaguar_state *s, uint16_t op)
{
	const uint32_t divisor = rs(s, op), n = rd(s, op);
	// Division by zero gives all ones and leaves the remainder register as it was. No path of this
	// instruction touches the flags.
	if (divisor == 0)
	{
		rd(s, op) = 0xffffffff;
		return;
	}
	// With bit 0 of DIVCTRL set, operands and quotient are 16.16 fixed point. The dividend is
	// widened to 64 bits before the shift so that no high bits are lost: 1 / 2 becomes 0x10000 / 2
	// = 0x8000, a half in 16.16.
	if (s->ctrl[JAGUAR_DIVCTRL] & 1)
	{
		const uint64_t dividend = uint64_t(n) << 16;
		rd(s, op) = uint32_t(dividend / divisor);
		s->ctrl[JAGUAR_REMAINDER] = uint32_t(dividend % divisor);
	}
	else
	{
		rd(s, op) = n / divisor;
		s->ctrl[JAGUAR_REMAINDER] = n % divisor;
	}
}

void op_abs(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op);
	const bool negative = (a & 0x80000000u) != 0;
	// Negating as unsigned keeps 0x80000000 defined: it stays as it is. C records that the operand
	// was negative, and N is cleared even for that value.
	const uint32_t r = negative ? 0u - a : a;
	rd(s, op) = r;
	flags_of(s) = (flags_of(s) & ~(JAGUAR_ZFLAG | JAGUAR_CFLAG | JAGUAR_NFLAG)) | (r == 0 ? JAGUAR_ZFLAG : 0) |
	              (negative ? JAGUAR_CFLAG : 0);
}

// SH and SHA: a negative count shifts left (by 32 or more: 0) with C = old
// bit 31, any other shifts right as right() says with C = old bit 0.
template<class Right>
inline void shift_by_register(jaguar_state *s, uint16_t op, Right right)
{
	const uint32_t a = rd(s, op), count = rs(s, op);
	const bool left = int32_t(count) < 0;
	const uint32_t n = left ? 0u - count : count;
	// C++ leaves a shift by 32 or more undefined, so the left case tests for it here and each
	// right() must do so itself. A count of 0xfffffffc is -4 and shifts left by 4; a count of 0
	// leaves the value alone but still sets C from bit 0.
	const uint32_t r = left ? (n >= 32 ? 0 : a << n) : right(a, n);
	rd(s, op) = r;
	set_znc(s, r, left ? (a >> 31) != 0 : (a & 1) != 0);
}

void op_sh(jaguar_state *s, uint16_t op)
{
	shift_by_register(s, op, [](uint32_t a, uint32_t n) { return n >= 32 ? 0u : a >> n; });
}

void op_sha(jaguar_state *s, uint16_t op)
{
	shift_by_register(s, op, [](uint32_t a, uint32_t n) { return uint32_t(int32_t(a) >> (n >= 32 ? 31 : n)); });
}

void op_shlq(jaguar_state *s, uint16_t op)
{
	// The field holds 32 less the shift count, so field 28 shifts left by 4. Field 0 reads as 32
	// and shifts by 0.
	const uint32_t a = rd(s, op), r = a << ((32 - quick(op)) & 31);
	rd(s, op) = r;
	set_znc(s, r, (a >> 31) != 0);
}

void op_shrq(jaguar_state *s, uint16_t op)
{
	// Field 0 reads as 32, which the mask turns into a shift by 0; without it the C++ shift would
	// be undefined.
	const uint32_t a = rd(s, op), r = a >> (quick(op) & 31);
	rd(s, op) = r;
	set_znc(s, r, (a & 1) != 0);
}

void op_sharq(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), r = uint32_t(int32_t(a) >> (quick(op) & 31));
	rd(s, op) = r;
	set_znc(s, r, (a & 1) != 0);
}

inline uint32_t rotate_right(uint32_t v, uint32_t n)
{
	n &= 31;
	// A count of 0 needs its own case because v << 32 is undefined.
	return n == 0 ? v : (v >> n) | (v << (32 - n));
}

void op_ror(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), r = rotate_right(a, rs(s, op));
	rd(s, op) = r;
	set_znc(s, r, (a >> 31) != 0);
}

void op_rorq(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), r = rotate_right(a, quick(op));
	rd(s, op) = r;
	set_znc(s, r, (a >> 31) != 0);
}

void op_cmp(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = rs(s, op);
	set_znc(s, a - b, a < b);
}

void op_cmpq(jaguar_state *s, uint16_t op)
{
	// The signed field is widened to 32 bits, but C is still an unsigned compare. With a = 5 and
	// field 31, b is 0xffffffff: the result is 6 and C is set.
	const uint32_t a = rd(s, op), b = uint32_t(signed_s(op));
	set_znc(s, a - b, a < b);
}

// Rd clamped to 0 ... limit, taken as signed.
inline void clamp_unsigned(jaguar_state *s, uint16_t op, int32_t limit)
{
	const int32_t v = int32_t(rd(s, op));
	const uint32_t r = v < 0 ? 0 : v > limit ? uint32_t(limit) : uint32_t(v);
	rd(s, op) = r;
	set_z_clear_n(s, r);
}

void op_sat8(jaguar_state *s, uint16_t op) { clamp_unsigned(s, op, 0xff); }
void op_sat16(jaguar_state *s, uint16_t op) { clamp_unsigned(s, op, 0xffff); }
void op_sat24(jaguar_state *s, uint16_t op) { clamp_unsigned(s, op, 0xffffff); }

// Bits set in MOD keep their old values.
inline uint32_t modulo(const jaguar_state *s, uint32_t old, uint32_t v)
{
	const uint32_t mask = s->ctrl[JAGUAR_MOD];
	// Makes a pointer wrap inside an aligned buffer. With MOD 0xffffff00, adding 8 to 0x10fc gives
	// 0x1104; the low byte 04 is kept and the rest comes from the old value, giving 0x1004.
	return (v & ~mask) | (old & mask);
}

void op_subqmod(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = quick(op), r = modulo(s, a, a - b);
	rd(s, op) = r;
	// C tells of the plain subtraction, before the MOD bits were put back, while Z and N describe
	// the stored result. op_addqmod does the same with its sum.
	set_znc(s, r, a < b);
}

void op_addqmod(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op), b = quick(op), r = modulo(s, a, a + b);
	rd(s, op) = r;
	set_znc(s, r, b > ~a);
}

void op_sat16s(jaguar_state *s, uint16_t op)
{
	const int32_t v = int32_t(rd(s, op));
	const uint32_t r = uint32_t(v < -0x8000 ? -0x8000 : v > 0x7fff ? 0x7fff : v);
	rd(s, op) = r;
	set_zn(s, r);
}

void op_sat32s(jaguar_state *s, uint16_t op)
{
	const int32_t high = int32_t(uint64_t(s->accumulator) >> 32);
	if (high < -1)
		rd(s, op) = 0x80000000u;
	else if (high > 0)
		rd(s, op) = 0x7fffffffu;
	set_zn(s, rd(s, op));
}

void op_mirror(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rd(s, op);
	// Reversing 32 bits is reversing each half and exchanging the halves: 0x00000001 becomes
	// 0x80000000.
	const uint32_t r = (uint32_t(mirror_table[a & 0xffff]) << 16) | mirror_table[a >> 16];
	rd(s, op) = r;
	set_zn(s, r);
}

void op_move(jaguar_state *s, uint16_t op) { rd(s, op) = rs(s, op); }
void op_moveq(jaguar_state *s, uint16_t op) { rd(s, op) = field_s(op); }
// The array a is the bank not in use, so this writes a register of the other bank; op_movefa reads
// one.
void op_moveta(jaguar_state *s, uint16_t op) { s->a[op & 31] = rs(s, op); }
void op_movefa(jaguar_state *s, uint16_t op) { rd(s, op) = s->a[field_s(op)]; }

void op_movei(jaguar_state *s, uint16_t op)
{
	const uint32_t pc = pc_of(s);
	// The low half comes first in the instruction stream: the words 5678 and 1234 load 0x12345678.
	// PC already points past the opcode word, and is then moved over both halves.
	rd(s, op) = fetch(s, pc) | (uint32_t(fetch(s, pc + 2)) << 16);
	pc_of(s) = pc + 4;
}

void op_loadb(jaguar_state *s, uint16_t op) { rd(s, op) = read_byte(s, rs(s, op)); }
void op_loadw(jaguar_state *s, uint16_t op) { rd(s, op) = read_word(s, rs(s, op)); }
void op_load(jaguar_state *s, uint16_t op) { rd(s, op) = read_long(s, rs(s, op)); }

void op_loadp(jaguar_state *s, uint16_t op)
{
	// The address is copied first because source and destination may be the same register. The
	// long at the lower address goes to HIDATA and the next to the register; op_storep writes them
	// back in that order. The DSP table has other instructions in both places.
	const uint32_t a = rs(s, op);
	s->ctrl[JAGUAR_HIDATA] = read_long(s, a);
	rd(s, op) = read_long(s, a + 4);
}

void op_load_r14q(jaguar_state *s, uint16_t op) { rd(s, op) = read_long(s, s->r[14] + quick(op) * 4); }
void op_load_r15q(jaguar_state *s, uint16_t op) { rd(s, op) = read_long(s, s->r[15] + quick(op) * 4); }
void op_storeb(jaguar_state *s, uint16_t op) { write_byte(s, rs(s, op), rd(s, op)); }
void op_storew(jaguar_state *s, uint16_t op) { write_word(s, rs(s, op), rd(s, op)); }
void op_store(jaguar_state *s, uint16_t op) { write_long(s, rs(s, op), rd(s, op)); }

void op_storep(jaguar_state *s, uint16_t op)
{
	const uint32_t a = rs(s, op);
	write_long(s, a, s->ctrl[JAGUAR_HIDATA]);
	write_long(s, a + 4, rd(s, op));
}

void op_store_r14q(jaguar_state *s, uint16_t op) { write_long(s, s->r[14] + quick(op) * 4, rd(s, op)); }
void op_store_r15q(jaguar_state *s, uint16_t op) { write_long(s, s->r[15] + quick(op) * 4, rd(s, op)); }
// Gives the address of this instruction itself, not the next one. In a delay slot it gives the
// address of the jump, since run_delay_slots does not update ppc.
void op_move_pc(jaguar_state *s, uint16_t op) { rd(s, op) = s->ppc; }

inline bool condition(const jaguar_state *s, uint16_t op)
{
	return condition_table[(s->ctrl[JAGUAR_FLAGS_REG] & 7) * 32 + (op & 31)] != 0;
}

// Right after a bank exchange the register comes from the old bank.
void op_jump(jaguar_state *s, uint16_t op)
{
	if (!condition(s, op))
		return;
	// The exchange has moved the old bank to a, so the target is read there if the previous
	// instruction caused it. The jump itself is only noted: execute sees delay_pending and calls
	// run_delay_slots.
	s->delay_target = s->icount == s->bank_swap_icount ? s->a[field_s(op)] : rs(s, op);
	s->delay_pending = 1;
}

void op_jr(jaguar_state *s, uint16_t op)
{
	if (!condition(s, op))
		return;
	// PC is already past the jump, so the reach is -16 to 15 words from the next instruction;
	// field 31, or -1, jumps to the JR itself.
	s->delay_target = pc_of(s) + uint32_t(signed_s(op) * 2);
	s->delay_pending = 1;
}

void op_mmult(jaguar_state *s, uint16_t op)
{
	const uint32_t mtxc = s->ctrl[JAGUAR_MTXC], count = mtxc & 15;
	// The elements in memory are 2 bytes apart, or a whole row of count elements apart if bit 4 of
	// MTXC is set, which walks down a column: a count of 3 then steps by 6 bytes.
	const uint32_t step = (mtxc & 0x10) ? 2 * count : 2;
	// The register operands come from bank 1 whichever bank is in use; the result goes to the
	// active one.
	const uint32_t *bank1 = s->active_bank != 0 ? s->r : s->a;
	uint32_t address = s->ctrl[JAGUAR_MTXA], sum = 0;
	for (uint32_t i = 0; i < count; i++)
	{
		const uint32_t reg = bank1[(field_s(op) + i / 2) & 31];
		// Each register packs two signed elements, the high half first. A count of 5 from register
		// 4 uses both halves of 4 and 5 and the high half of 6. The sum is unsigned so that it may
		// wrap.
		const int32_t element = (i & 1) ? low_half(reg) : low_half(reg >> 16);
		sum += uint32_t(element * low_half(read_word(s, address)));
		address += step;
	}
	rd(s, op) = sum;
	set_zn(s, sum);
}

void op_mtoi(jaguar_state *s, uint16_t op)
{
	const uint32_t v = rs(s, op);
	// Drops the exponent bits of a float and keeps the 23 low bits, with the sign spread over bits
	// 23 to 31: 0x80000001 becomes 0xff800001.
	rd(s, op) = (uint32_t(int32_t(v) >> 8) & 0xff800000u) | (v & 0x007fffffu);
}

void op_normi(jaguar_state *s, uint16_t op)
{
	uint32_t v = rs(s, op);
	int32_t count = 0;
	// Counts the shifts that bring the highest set bit to bit 22: 1 gives -22 and 0x00800000 gives
	// 1. Zero has no set bit and would keep the first loop going for ever, so it yields 0.
	if (v != 0)
	{
		while (v < 0x00400000u)
		{
			v <<= 1;
			count--;
		}
		while (v > 0x007fffffu)
		{
			v >>= 1;
			count++;
		}
	}
	rd(s, op) = uint32_t(count);
	set_zn(s, uint32_t(count));
}

void op_nop(jaguar_state *, uint16_t) {}

void op_load_r14r(jaguar_state *s, uint16_t op) { rd(s, op) = read_long(s, s->r[14] + rs(s, op)); }
void op_load_r15r(jaguar_state *s, uint16_t op) { rd(s, op) = read_long(s, s->r[15] + rs(s, op)); }
void op_store_r14r(jaguar_state *s, uint16_t op) { write_long(s, s->r[14] + rs(s, op), rd(s, op)); }
void op_store_r15r(jaguar_state *s, uint16_t op) { write_long(s, s->r[15] + rs(s, op), rd(s, op)); }

void op_pack(jaguar_state *s, uint16_t op)
{
	const uint32_t v = rd(s, op);
	// A field of 0 packs and any other unpacks. Packing moves bits 22-25 to 12-15 and bits 13-16
	// to 8-11 and keeps the low byte, so 0x03c1e0ff becomes 0xffff; unpacking puts the bits back.
	const uint32_t r = field_s(op) == 0 ? ((v >> 10) & 0xf000) | ((v >> 5) & 0x0f00) | (v & 0xff)
	                                    : ((v & 0xf000) << 10) | ((v & 0x0f00) << 5) | (v & 0xff);
	rd(s, op) = r;
	set_z_clear_n(s, r);
}

/* ----- the opcode tables ----- */

// clang-format off
constexpr std::array<jaguar_op_func, 64> gpu_table = {
	//      +0               +1               +2               +3
	/* 00 */ op_add,          op_addc,         op_addq,         op_addqt,
	/* 04 */ op_sub,          op_subc,         op_subq,         op_subqt,
	/* 08 */ op_neg,          op_and,          op_or,           op_xor,
	/* 0C */ op_not,          op_btst,         op_bset,         op_bclr,
	/* 10 */ op_mult,         op_imult,        op_imultn,       op_resmac,
	/* 14 */ op_imacn,        op_div,          op_abs,          op_sh,
	/* 18 */ op_shlq,         op_shrq,         op_sha,          op_sharq,
	/* 1C */ op_ror,          op_rorq,         op_cmp,          op_cmpq,
	/* 20 */ op_sat8,         op_sat16,        op_move,         op_moveq,
	/* 24 */ op_moveta,       op_movefa,       op_movei,        op_loadb,
	/* 28 */ op_loadw,        op_load,         op_loadp,        op_load_r14q,
	/* 2C */ op_load_r15q,    op_storeb,       op_storew,       op_store,
	/* 30 */ op_storep,       op_store_r14q,   op_store_r15q,   op_move_pc,
	/* 34 */ op_jump,         op_jr,           op_mmult,        op_mtoi,
	/* 38 */ op_normi,        op_nop,          op_load_r14r,    op_load_r15r,
	/* 3C */ op_store_r14r,   op_store_r15r,   op_sat24,        op_pack,
};
// clang-format on

constexpr std::array<jaguar_op_func, 64> make_dsp_table()
{
	// Starts from the GPU's table and replaces six entries. The disassembler in jagdasm.cpp has
	// the same six exceptions in its own switch, so change both together.
	std::array<jaguar_op_func, 64> t = gpu_table;
	t[32] = op_subqmod;
	t[33] = op_sat16s;
	t[42] = op_sat32s;
	t[48] = op_mirror;
	t[62] = op_nop;
	t[63] = op_addqmod;
	return t;
}

constexpr std::array<jaguar_op_func, 64> dsp_table = make_dsp_table();
static_assert(gpu_table[OP_IMACN] == op_imacn && gpu_table[OP_RESMAC] == op_resmac && gpu_table[57] == op_nop,
              "opcode map");
static_assert(dsp_table[32] == op_subqmod && dsp_table[31] == op_cmpq && dsp_table[63] == op_addqmod, "DSP opcodes");

/* ----- execution ----- */

// The delay slots of a taken jump and of the jumps taken in them: each slot
// runs from the old PC with PC already at the target, costs nothing, and is
// not a new instruction for ppc; each taken jump costs 3.
__attribute__((noinline)) void run_delay_slots(jaguar_state *s, const jaguar_op_func *table)
{
	const uint32_t *const debug_flags = &s->device->machine->debug_flags;
	int taken = 0;
	while (s->delay_pending)
	{
		// Cleared before the slot runs, because a jump in the slot sets it again to ask for
		// another round.
		s->delay_pending = 0;
		taken++;
		// In the first round this is the word after the jump; in later rounds it is the first word
		// at the previous target. A jump at 1000 to 2000 with a jump to 3000 in its slot runs
		// 1002, then the word at 2000, then goes on at 3000.
		const uint32_t slot = pc_of(s);
		if (taken > MAX_DELAY_CHAIN)
		{
			pc_of(s) = s->delay_target;
			break;
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(s->device, slot);
		const uint16_t op = fetch(s, slot);
		// PC is on the target before the slot runs, so an interrupt entered from the slot saves
		// the target as its return point, and a JR in the slot counts from it.
		pc_of(s) = s->delay_target;
		table[op >> 10](s, op);
	}
	s->icount -= 3 * taken;
}

template<bool Dsp>
int32_t execute(running_device *device, int32_t cycles)
{
	jaguar_state *s = get_safe_token(device);
	// A stopped core asks to be halted and reports the whole slice as used, so that time moves on
	// for it. Setting the GO bit through control_w releases the line.
	if (!(s->ctrl[JAGUAR_CTRL] & JAGUAR_GO))
	{
		cpu_queue_input_line(device, HALT_LINE, ASSERT_LINE);
		return cycles;
	}
	// Comes before the two assignments below, since entering an interrupt can exchange the banks
	// and note that against the icount left from the last slice.
	check_irqs(s);
	s->bank_swap_icount = NO_BANK_SWAP;
	s->icount = cycles;
	const jaguar_op_func *const table = Dsp ? dsp_table.data() : gpu_table.data();
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	do
	{
		const uint32_t pc = pc_of(s);
		s->ppc = pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, pc);
		const uint16_t op = fetch(s, pc);
		// PC moves on before the handler runs: MOVEI and IMULTN read the words that follow through
		// it, JR counts from it, and a store that raises an interrupt saves it.
		pc_of(s) = pc + 2;
		table[op >> 10](s, op);
		if (__builtin_expect(s->delay_pending != 0, 0))
			run_delay_slots(s, table);
		// Counts after the delay slots, so a taken jump costs 3 more than the instruction's own
		// cycle. The second test below runs one more instruction if the last one exchanged the
		// banks; a new slice would forget the exchange, and a JUMP would read the wrong bank.
		s->icount--;
	} while (s->icount > 0 || s->icount == s->bank_swap_icount);
	// May exceed the cycles asked for, as the last instruction is finished whatever it costs.
	return cycles - s->icount;
}

/* ----- control registers ----- */

void control_w(jaguar_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset >= JAGUAR_DUMMY)
		return;
	const char *const who = s->is_dsp ? "DSP" : "GPU";
	const uint32_t old = s->ctrl[offset];
	// Bytes outside mem_mask keep their old contents, so a byte or word access changes just its
	// own part.
	const uint32_t value = (data & mem_mask) | (old & ~mem_mask);
	switch (offset)
	{
		case JAGUAR_FLAGS_REG:
		{
			uint32_t flags = value & (s->is_dsp ? 0x141f7u : 0x41f7u);
			// A write can keep the interrupt mask or clear it, but cannot set it; that is left to
			// check_irqs. Writing it as 0 is how a handler ends.
			if (value & JAGUAR_IMASK)
				flags |= old & JAGUAR_IMASK;
			s->ctrl[JAGUAR_FLAGS_REG] = flags;
			// Bits 9 to 13 are commands, not stored: each clears the latch three places lower in
			// CTRL, so 0x200 clears bit 6, interrupt 0. This must precede check_irqs, or the
			// interrupt just served would be entered again.
			s->ctrl[JAGUAR_CTRL] &= ~((value & 0x3e00) >> 3);
			if (s->is_dsp)
				s->ctrl[JAGUAR_CTRL] &= ~((value & 0x20000) >> 1);
			update_register_banks(s);
			check_irqs(s);
			break;
		}
		case JAGUAR_END:
			s->ctrl[offset] = value;
			if ((value & 7) != 7)
				logerror("%s to set to little-endian!\n", who);
			break;
		case JAGUAR_PC_REG:
			s->ctrl[offset] = value & 0xffffff;
			break;
		case JAGUAR_CTRL:
			s->ctrl[offset] = value;
			// Starting or stopping the core goes through its halt line, and the yield ends the
			// current slice early so that the change does not wait for its end.
			if ((old ^ value) & JAGUAR_GO)
			{
				cpu_queue_input_line(s->device, HALT_LINE, (value & JAGUAR_GO) ? CLEAR_LINE : ASSERT_LINE);
				cpu_yield_timeslice(s->device);
			}
			if (value & JAGUAR_HOST_INT)
			{
				if (s->host_int_func != nullptr)
					(*s->host_int_func)(s->device);
				// The request bit clears itself after the callback, so each write with it set
				// makes one new call.
				s->ctrl[JAGUAR_CTRL] &= ~JAGUAR_HOST_INT;
			}
			if (value & JAGUAR_SELF_INT)
			{
				// An interrupt the core raises on itself becomes latch 0, and from there follows
				// the same path as an input line.
				s->ctrl[JAGUAR_CTRL] = (s->ctrl[JAGUAR_CTRL] | JAGUAR_LATCH0) & ~JAGUAR_SELF_INT;
				check_irqs(s);
			}
			if (value & 0x18)
				logerror("%s single stepping was enabled!\n", who);
			break;
		default:   // MTXC, MTXA, HIDATA or MOD, DIVCTRL
			s->ctrl[offset] = value;
			break;
	}
}

/* ----- life cycle ----- */

void jaguar_postload(running_machine *, void *param)
{
	jaguar_state *s = get_safe_token(static_cast<running_device *>(param));
	// active_bank is not among the saved rows. Both arrays come back as they were when saved,
	// already exchanged, so the number is derived from FLAGS and no registers are moved.
	s->active_bank = wanted_bank(s->ctrl[JAGUAR_FLAGS_REG]);
	check_irqs(s);
}

void init_common(running_device *device, bool dsp)
{
	jaguar_state *s = get_safe_token(device);
	if (live_devices++ == 0)
		build_tables();
	s->is_dsp = dsp ? 1 : 0;
	s->table = dsp ? dsp_table.data() : gpu_table.data();
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	const void *config = device->baseconfig != nullptr ? device->baseconfig->static_config : nullptr;
	// Without a configuration no callback is assigned here; control_w tests the pointer before it
	// calls.
	if (config != nullptr)
		s->host_int_func = static_cast<const jaguar_interface *>(config)->host_int_func;
	s->bank_swap_icount = NO_BANK_SWAP;
	// clang-format off
	static const cpu_save_row rows[] = {
		{ "jaguar->r", offsetof(jaguar_state, r), sizeof(uint32_t), 32 },
		{ "jaguar->a", offsetof(jaguar_state, a), sizeof(uint32_t), 32 },
		{ "jaguar->ctrl", offsetof(jaguar_state, ctrl), sizeof(uint32_t), JAGUAR_CONTROL_REGISTERS },
		{ "jaguar->ppc", offsetof(jaguar_state, ppc), sizeof(uint32_t), 1 },
		{ "jaguar->accumulator", offsetof(jaguar_state, accumulator), sizeof(int64_t), 1 },
	};
	// clang-format on
	cpu_core_register_save(device, s, rows);
	state_register_postload_callback(device->machine, jaguar_postload, device);
}

void jaguargpu_init(running_device *device, cpu_irq_callback) { init_common(device, false); }
void jaguardsp_init(running_device *device, cpu_irq_callback) { init_common(device, true); }

void jaguar_reset(running_device *device)
{
	jaguar_state *s = get_safe_token(device);
	s->active_bank = 0;
	// Lets the message of op_imacn appear once more after each reset.
	s->logged = log_once{};
}

void jaguar_exit(running_device *)
{
	if (live_devices > 0 && --live_devices == 0)
		release_tables();
}

void set_info(running_device *device, uint32_t state, cpuinfo *info, int lines)
{
	jaguar_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + uint32_t(lines))
	{
		const uint32_t line = state - CPUINFO_INPUT_STATE;
		// Latches 0 to 4 are neighbouring bits, but the DSP's sixth is elsewhere in CTRL and needs
		// its own constant. Clearing the line drops a latch not yet served; any other state sets
		// it and may enter the interrupt at once.
		const uint32_t latch = line < 5 ? JAGUAR_LATCH0 << line : JAGUAR_LATCH5;
		s->ctrl[JAGUAR_CTRL] &= ~latch;
		if (info->i != CLEAR_LINE)
		{
			s->ctrl[JAGUAR_CTRL] |= latch;
			check_irqs(s);
		}
		return;
	}
	if (state >= CPUINFO_REGISTER + JAGUAR_R0 && state <= CPUINFO_REGISTER + JAGUAR_R31)
	{
		s->r[state - (CPUINFO_REGISTER + JAGUAR_R0)] = v;
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + JAGUAR_PC:
		case CPUINFO_REGISTER + REG_GENPC:   pc_of(s) = v; break;
		case CPUINFO_REGISTER + JAGUAR_FLAGS: flags_of(s) = v; break;
		// The stack pointer shown is r31 of bank 0, the one check_irqs pushes through, so it is
		// looked up in whichever array holds that bank.
		case CPUINFO_REGISTER + REG_GENSP:   (s->active_bank == 0 ? s->r : s->a)[31] = v; break;
	}
}

void jaguargpu_set_info(running_device *device, uint32_t state, cpuinfo *info) { set_info(device, state, info, 5); }
void jaguardsp_set_info(running_device *device, uint32_t state, cpuinfo *info) { set_info(device, state, info, 6); }

// Writes eleven characters and a terminator, so out needs room for 12. A clear flag shows as a
// dot; flags with Z and N set end in "N.Z".
void flags_text(uint32_t flags, char *out)
{
	static const struct
	{
		int  bit;
		char letter;
	} shown[11] = { { 15, 'D' }, { 14, 'A' }, { 8, '4' }, { 7, '3' }, { 6, '2' }, { 5, '1' },
		            { 4, '0' },  { 3, 'I' },  { 2, 'N' }, { 1, 'C' }, { 0, 'Z' } };
	for (int i = 0; i < 11; i++)
		out[i] = ((flags >> shown[i].bit) & 1) ? shown[i].letter : '.';
	out[11] = 0;
}

// clang-format off
constexpr cpu_core_facts gpu_facts = {
	ENDIANNESS_BIG,
	{ { 32, 24, 0 }, {}, {}, {} },
	sizeof(jaguar_state),
	5, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 6, 1, 1,         // instruction bytes, cycles
	"Jaguar GPU", "Atari Jaguar", "1.0", "src/emu/cpu/jaguar/jaguar.cpp",
	"Jaguar GPU and DSP core of the drux project",
};
constexpr cpu_core_facts dsp_facts = {
	ENDIANNESS_BIG,
	{ { 32, 24, 0 }, {}, {}, {} },
	sizeof(jaguar_state),
	6, 0,
	1, 1,
	2, 6, 1, 1,
	"Jaguar DSP", "Atari Jaguar", "1.0", "src/emu/cpu/jaguar/jaguar.cpp",
	"Jaguar GPU and DSP core of the drux project",
};
// clang-format on

void get_info(running_device *running, uint32_t state, cpuinfo *info, bool dsp)
{
	// The query may come without a device or before it has a state record. Facts about the core
	// type are still answered, while the state queries below leave info untouched.
	jaguar_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const int lines = dsp ? 6 : 5;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + uint32_t(lines))
	{
		const uint32_t line = state - CPUINFO_INPUT_STATE;
		if (s != nullptr)
			info->i = (s->ctrl[JAGUAR_CTRL] & (line < 5 ? JAGUAR_LATCH0 << line : JAGUAR_LATCH5)) ? 1 : 0;
		return;
	}
	if (state >= CPUINFO_REGISTER + JAGUAR_R0 && state <= CPUINFO_REGISTER + JAGUAR_R31)
	{
		if (s != nullptr)
			info->i = s->r[state - (CPUINFO_REGISTER + JAGUAR_R0)];
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + JAGUAR_R0 && state <= CPUINFO_STR_REGISTER + JAGUAR_R31)
	{
		const uint32_t n = state - (CPUINFO_STR_REGISTER + JAGUAR_R0);
		if (s != nullptr)
			std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, n < 10 ? "R%u: %08X" : "R%u:%08X", unsigned(n),
			              unsigned(s->r[n]));
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + JAGUAR_PC:
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = pc_of(s); break;
		case CPUINFO_REGISTER + JAGUAR_FLAGS:  if (s != nullptr) info->i = flags_of(s); break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = (s->active_bank == 0 ? s->r : s->a)[31]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->ppc; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:
			info->f = dsp ? reinterpret_cast<genf>(jaguardsp_set_info) : reinterpret_cast<genf>(jaguargpu_set_info);
			break;
		case CPUINFO_FCT_INIT:
			info->f = dsp ? reinterpret_cast<genf>(jaguardsp_init) : reinterpret_cast<genf>(jaguargpu_init);
			break;
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(jaguar_reset); break;
		case CPUINFO_FCT_EXIT:  info->f = reinterpret_cast<genf>(jaguar_exit); break;
		case CPUINFO_FCT_EXECUTE:
			info->f = dsp ? reinterpret_cast<genf>(execute<true>) : reinterpret_cast<genf>(execute<false>);
			break;
		case CPUINFO_FCT_DISASSEMBLE:
			info->f = dsp ? reinterpret_cast<genf>(jaguardsp_disassemble) : reinterpret_cast<genf>(jaguargpu_disassemble);
			break;

		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(flags_of(s), info->s); break;
		case CPUINFO_STR_REGISTER + JAGUAR_PC:
			if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC: %08X", unsigned(pc_of(s)));
			break;
		case CPUINFO_STR_REGISTER + JAGUAR_FLAGS:
			if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "FLAGS: %08X", unsigned(flags_of(s)));
			break;

		default: cpu_core_default_info(dsp ? dsp_facts : gpu_facts, state, info); break;
	}
}

} // anonymous namespace

void jaguargpu_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	get_info(running, state, info, false);
}

void jaguardsp_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	get_info(running, state, info, true);
}

uint32_t jaguar_control_r(running_device *device, offs_t offset)
{
	// Reading has no side effects, and an offset past the register array gives 0.
	return offset < JAGUAR_CONTROL_REGISTERS ? get_safe_token(device)->ctrl[offset] : 0;
}

void jaguar_gpu_control_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	control_w(get_safe_token(device), offset, data, mem_mask);
}

void jaguar_dsp_control_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	control_w(get_safe_token(device), offset, data, mem_mask);
}
