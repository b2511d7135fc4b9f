// v810.cpp - the NEC V810 32-bit RISC core.
//
// A 64-entry table of routines by the top six bits of the first halfword,
// each returning its cycles. Halfwords come from the program space's direct
// region; data through the memory system's 32-bit little-endian accessors.
// The routines work on the state record, so a handler sees the registers.
#include "emu/cpu/v810/v810.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The callbacks below turn their device into the register record here and hand that pointer on.
// The context must already exist, which is why v810_get_info tests for a null token first.
inline v810_state *get_safe_token(running_device *device)
{
	return static_cast<v810_state *>(cpu_get_context(device));
}

/* ----- fields and registers ----- */

inline uint32_t reg1_field(uint32_t h) { return h & 31; }
inline uint32_t reg2_field(uint32_t h) { return (h >> 5) & 31; }
// Moves bit 4 up to bit 31 and back down, copying it over the upper bits: 1Fh becomes FFFFFFFFh
// and 0Fh stays 0Fh.
inline uint32_t sext5(uint32_t v) { return uint32_t(int32_t(v << 27) >> 27); }
inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(uint16_t(v)))); }

// A register field of 0 reads 0 and discards what is written.
inline uint32_t get(const v810_state *s, uint32_t n) { return n != 0 ? s->reg[n] : 0; }
inline void set(v810_state *s, uint32_t n, uint32_t v)
{
	if (n != 0)
		s->reg[n] = v;
}

// psw and pc return references into the register array, so a write through them changes the same
// slots that LDSR, the save rows and the debugger's register access use.
inline uint32_t &psw(v810_state *s) { return s->reg[V810_SYSREG + 5]; }
inline uint32_t &pc(v810_state *s) { return s->reg[V810_PCREG]; }

// Reads at pc and moves it past the halfword, so a routine for a 32-bit format must call this
// exactly once. A second call would swallow the next instruction; without one, the operand would
// be executed as an opcode.
inline uint32_t second_halfword(v810_state *s)
{
	const uint32_t h2 = direct_read_decrypted_word(s->program, pc(s));
	pc(s) += 2;
	return h2;
}

// PSW with the flags of mask replaced by flags.
inline void set_flags(v810_state *s, uint32_t mask, uint32_t flags)
{
	// flags is or-ed in unmasked, so callers must pass no bit outside mask; otherwise a flag meant
	// to be kept would be set.
	psw(s) = (psw(s) & ~mask) | flags;
}

inline uint32_t zs_of(uint32_t r) { return (r == 0 ? V810_Z : 0) | (r >> 31 ? V810_S : 0); }

/* ----- arithmetic and logic ----- */

inline uint32_t add_flags(v810_state *s, uint32_t a, uint32_t b)
{
	// The sum wrapped if it is below an operand: FFFFFFFFh + 1 gives 0 and CY. OV needs both
	// operands to differ in sign from the result: 7FFFFFFFh + 1 gives 80000000h with S and OV, but
	// no CY.
	const uint32_t r = b + a;
	const uint32_t ov = ((a ^ r) & (b ^ r)) >> 31;
	set_flags(s, V810_Z | V810_S | V810_OV | V810_CY, zs_of(r) | (ov ? V810_OV : 0) | (r < a ? V810_CY : 0));
	return r;
}

// b - a
inline uint32_t sub_flags(v810_state *s, uint32_t a, uint32_t b)
{
	// CY is the borrow: 0 - 1 gives FFFFFFFFh with CY and S. OV needs operands of different sign
	// and a result whose sign differs from b: 80000000h - 1 gives 7FFFFFFFh with OV set and S
	// clear.
	const uint32_t r = b - a;
	const uint32_t ov = ((b ^ a) & (b ^ r)) >> 31;
	set_flags(s, V810_Z | V810_S | V810_OV | V810_CY, zs_of(r) | (ov ? V810_OV : 0) | (b < a ? V810_CY : 0));
	return r;
}

inline uint32_t logic_flags(v810_state *s, uint32_t r)
{
	// CY is left out of the mask, so a carry from an earlier add or shift survives the logic
	// operations.
	set_flags(s, V810_Z | V810_S | V810_OV, zs_of(r));
	return r;
}

// The immediate logic forms: S and OV cleared.
inline uint32_t logic_imm_flags(v810_state *s, uint32_t r)
{
	set_flags(s, V810_Z | V810_S | V810_OV, r == 0 ? V810_Z : 0);
	return r;
}

enum shift_kind { SHL, SHR, SAR };

// Register-count SHL by 0 keeps Z and S; every other count of 0 sets them
// from reg2.
template<shift_kind K, bool RegisterCount>
uint32_t shift(v810_state *s, uint32_t h)
{
	// A register count is taken modulo 32 and the immediate field has five bits, so n is 0 to 31
	// in both forms.
	const uint32_t n = RegisterCount ? get(s, reg1_field(h)) & 31 : reg1_field(h);
	const uint32_t r2 = reg2_field(h), v = get(s, r2);
	// A count of 0 must leave here: the carry expressions below would shift by 32 or by a wrapped
	// n - 1, which C++ leaves undefined.
	if (n == 0)
	{
		if (K == SHL && RegisterCount)
			set_flags(s, V810_OV | V810_CY, 0);
		else
			set_flags(s, V810_Z | V810_S | V810_OV | V810_CY, zs_of(v));
		return 3;
	}
	uint32_t r, cy;
	if (K == SHL)
	{
		// CY is the last bit shifted out. With v = 80000001h and n = 1, SHL takes bit 31 and gives
		// 2, while SHR and SAR take bit 0 and give 40000000h and C0000000h; CY is set in all
		// three.
		cy = (v >> (32 - n)) & 1;
		r = v << n;
	}
	else
	{
		cy = (v >> (n - 1)) & 1;
		r = K == SHR ? v >> n : uint32_t(int32_t(v) >> n);
	}
	set_flags(s, V810_Z | V810_S | V810_OV | V810_CY, zs_of(r) | (cy ? V810_CY : 0));
	set(s, r2, r);
	return 3;
}

/* ----- multiply and divide ----- */

// The product's low word in reg2, its high word in R30. OV and CY are set
// by any high word other than 0 (for MUL too, a negative product fitting
// the low word included).
template<bool Signed>
uint32_t multiply(v810_state *s, uint32_t h)
{
	// Both operands are copied before anything is written, because reg1 or reg2 may be R30 or the
	// same register.
	const uint32_t r2 = reg2_field(h), a = get(s, reg1_field(h)), b = get(s, r2);
	const uint64_t p = Signed ? uint64_t(int64_t(int32_t(b)) * int64_t(int32_t(a))) : uint64_t(b) * uint64_t(a);
	const uint32_t lo = uint32_t(p), hi = uint32_t(p >> 32);
	uint32_t flags;
	// Z looks at all 64 bits: 10000h * 10000h has a low word of 0 but a high word of 1, so Z stays
	// clear while OV and CY are set.
	if (Signed)
		flags = (hi >> 31 ? V810_S : 0) | (p == 0 ? V810_Z : 0) | (hi != 0 ? V810_OV | V810_CY : 0);
	else if (hi >> 31)
		flags = V810_S | V810_OV | V810_CY;
	else
		flags = (p == 0 ? V810_Z : 0) | (hi != 0 ? V810_OV | V810_CY : 0);
	set_flags(s, V810_Z | V810_S | V810_OV | V810_CY, flags);
	set(s, r2, lo);
	// Written after reg2, so with reg2 = 30 the register ends up holding the high word and the low
	// word is lost.
	s->reg[30] = hi;
	return 3;
}

// The remainder into R30 first, then the quotient into reg2; a divisor of 0
// changes nothing. Signed division is done in 64 bits: 80000000h / -1 gives
// 80000000h, remainder 0, OV set.
template<bool Signed>
uint32_t divide(v810_state *s, uint32_t h)
{
	const uint32_t r2 = reg2_field(h), divisor = get(s, reg1_field(h)), dividend = get(s, r2);
	if (divisor == 0)
		return 3;
	uint32_t q, rem;
	if (Signed)
	{
		const int64_t n = int32_t(dividend), d = int32_t(divisor);
		q = uint32_t(n / d);
		rem = uint32_t(n % d);
	}
	else
	{
		q = dividend / divisor;
		rem = dividend % divisor;
	}
	// The order decides the case reg2 = 30: the quotient then overwrites the remainder.
	s->reg[30] = rem;
	set(s, r2, q);
	const bool overflow = Signed && dividend == 0x80000000u && divisor == 0xffffffffu;
	// Read back instead of using q, so that with reg2 = 0 Z and S describe the 0 that R0 reads as
	// and not the discarded quotient.
	const uint32_t r = get(s, r2);
	set_flags(s, V810_Z | V810_S | V810_OV,
	          zs_of(r) | (overflow || (divisor ^ dividend ^ q) == 0x80000000u ? V810_OV : 0));
	return 3;
}

/* ----- floating point ----- */

inline float as_float(uint32_t v)
{
	// The bits are copied, not converted: 3F800000h becomes 1.0. memcpy does this without breaking
	// the aliasing rules, as a pointer cast would.
	float f;
	std::memcpy(&f, &v, 4);
	return f;
}

inline uint32_t as_bits(float f)
{
	uint32_t v;
	std::memcpy(&v, &f, 4);
	return v;
}

// -0.0 compares equal to 0.0 and gives Z without S. A NaN fails both comparisons and gives neither
// flag.
inline uint32_t fzs_of(float f) { return (f == 0.0f ? V810_Z : 0) | (f < 0.0f ? V810_S : 0); }

// Truncation toward zero, saturated: NaN and values of 2^31 and above give
// 7FFFFFFFh, values below -2^31 give 80000000h.
inline uint32_t float_to_int(float f)
{
	// The range tests must precede the cast, since converting a NaN or an out-of-range float to
	// int32_t is undefined. The lower test is strict because -2^31 itself fits.
	if (std::isnan(f) || f >= 2147483648.0f)
		return 0x7fffffffu;
	if (f < -2147483648.0f)
		return 0x80000000u;
	return uint32_t(int32_t(f));
}

// The second halfword is fetched before the switch, so pc moves past it even for the sub-opcodes
// that do nothing. Its top six bits select the operation; a comes from reg1, and b from reg2,
// which is also the destination.
uint32_t float_group(v810_state *s, uint32_t h)
{
	const uint32_t sub = second_halfword(s) >> 10;
	const uint32_t r2 = reg2_field(h);
	const float a = as_float(get(s, reg1_field(h))), b = as_float(get(s, r2));
	const uint32_t ZSO = V810_Z | V810_S | V810_OV;
	switch (sub)
	{
		case 0:   // CMPF.S
			// As in the integer compare, CY means that reg2 is below reg1: b = 1.0 and a = 2.0
			// give a difference of -1.0, so S and CY are set.
			set_flags(s, ZSO | V810_CY, fzs_of(b - a) | (a > b ? V810_CY : 0));
			break;
		case 2:   // CVT.WS: the integer is unsigned
		{
			const float r = float(get(s, reg1_field(h)));
			set_flags(s, ZSO, r == 0.0f ? V810_Z : 0);
			set(s, r2, as_bits(r));
			break;
		}
		case 3:    // CVT.SW
		case 11:   // TRNC.SW
			set_flags(s, ZSO, fzs_of(a));
			set(s, r2, float_to_int(a));
			break;
		case 4:   // ADDF.S
		{
			const float r = b + a;
			// CY is outside the mask and keeps its old value; in this group only CMPF.S and SUBF.S
			// write it.
			set_flags(s, ZSO, fzs_of(r));
			set(s, r2, as_bits(r));
			break;
		}
		case 5:   // SUBF.S
		{
			const float r = b - a;
			set_flags(s, ZSO | V810_CY, fzs_of(r) | (a > b ? V810_CY : 0));
			set(s, r2, as_bits(r));
			break;
		}
		case 6:   // MULF.S
		{
			const float r = b * a;
			set_flags(s, ZSO, fzs_of(r));
			set(s, r2, as_bits(r));
			break;
		}
		case 7:   // DIVF.S: a divisor of 0.0 keeps reg2
		{
			const float r = a != 0.0f ? b / a : b;
			set_flags(s, ZSO, fzs_of(r));
			if (a != 0.0f)
				set(s, r2, as_bits(r));
			break;
		}
		default:   // XB, XH, REV, MPYHW and unused codes
			break;
	}
	return 4;
}

/* ----- the routines ----- */

typedef uint32_t (*v810_op)(v810_state *s, uint32_t h);

// Logged at its first execution only: code run from unmapped space repeats one.
__attribute__((noinline, cold)) uint32_t op_unknown(v810_state *s, uint32_t h)
{
	// The 64 opcodes fill the 64-bit word exactly. Halfwords that differ only in their lower ten
	// bits share a bit, so just the first of them is logged.
	const uint64_t bit = uint64_t(1) << ((h >> 10) & 63);
	if ((s->unknown_logged & bit) == 0)
	{
		s->unknown_logged |= bit;
		// pc has already moved past the halfword, hence the 2 taken off to report its own address.
		logerror("V810: Unknown opcode %x @ %x\n", unsigned(h), unsigned(pc(s) - 2));
	}
	return 3;
}

uint32_t op_mov(v810_state *s, uint32_t h) { set(s, reg2_field(h), get(s, reg1_field(h))); return 3; }
uint32_t op_add(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), add_flags(s, get(s, reg1_field(h)), get(s, reg2_field(h))));
	return 3;
}
// sub_flags takes the subtrahend first, so this computes reg2 - reg1: with 3 in reg1 and 10 in
// reg2, reg2 becomes 7.
uint32_t op_sub(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), sub_flags(s, get(s, reg1_field(h)), get(s, reg2_field(h))));
	return 3;
}
// The subtraction is done for its flags alone and the difference is dropped, so reg2 is unchanged.
uint32_t op_cmp(v810_state *s, uint32_t h) { sub_flags(s, get(s, reg1_field(h)), get(s, reg2_field(h))); return 3; }
// Bit 0 is cleared so that fetching stays on halfword boundaries. The new pc takes effect at the
// loop's next fetch.
uint32_t op_jmp(v810_state *s, uint32_t h) { pc(s) = get(s, reg1_field(h)) & ~1u; return 5; }
uint32_t op_or(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), logic_flags(s, get(s, reg1_field(h)) | get(s, reg2_field(h))));
	return 3;
}
uint32_t op_and(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), logic_flags(s, get(s, reg1_field(h)) & get(s, reg2_field(h))));
	return 3;
}
uint32_t op_xor(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), logic_flags(s, get(s, reg1_field(h)) ^ get(s, reg2_field(h))));
	return 3;
}
uint32_t op_not(v810_state *s, uint32_t h) { set(s, reg2_field(h), logic_flags(s, ~get(s, reg1_field(h)))); return 3; }

uint32_t op_mov_imm(v810_state *s, uint32_t h) { set(s, reg2_field(h), sext5(reg1_field(h))); return 3; }
uint32_t op_add_imm(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), add_flags(s, sext5(reg1_field(h)), get(s, reg2_field(h))));
	return 3;
}
uint32_t op_setf(v810_state *s, uint32_t h)
{
	set(s, reg2_field(h), (psw(s) & 0xf) == (h & 0xf) ? 1 : 0);
	return 3;
}
uint32_t op_cmp_imm(v810_state *s, uint32_t h) { sub_flags(s, sext5(reg1_field(h)), get(s, reg2_field(h))); return 3; }
uint32_t op_cli(v810_state *s, uint32_t) { psw(s) &= ~uint32_t(V810_I); return 3; }
uint32_t op_sei(v810_state *s, uint32_t) { psw(s) |= V810_I; return 3; }
uint32_t op_halt(v810_state *s, uint32_t)
{
	logerror("V810: HALT @ %X\n", unsigned(s->PPC));
	return 3;
}
// The five-bit field reaches slot 63 at most, one short of the pc in slot 64. Writing system
// register 5 replaces the whole PSW, condition flags included.
uint32_t op_ldsr(v810_state *s, uint32_t h) { s->reg[V810_SYSREG + reg1_field(h)] = get(s, reg2_field(h)); return 3; }
uint32_t op_stsr(v810_state *s, uint32_t h) { set(s, reg2_field(h), s->reg[V810_SYSREG + reg1_field(h)]); return 3; }

// Conditions by bits 12-9, from the PSW's low four bits.
constexpr bool condition(uint32_t code, uint32_t f)
{
	const bool z = f & V810_Z, sgn = f & V810_S, ov = f & V810_OV, cy = f & V810_CY;
	bool r = false;
	switch (code & 7)
	{
		case 0: r = ov; break;
		case 1: r = cy; break;
		case 2: r = z; break;
		case 3: r = cy || z; break;
		case 4: r = sgn; break;
		case 5: r = true; break;
		// S differing from OV is signed less-than even when the subtraction overflowed: comparing
		// 80000000h with 1 leaves 7FFFFFFFh, S clear and OV set, so the condition holds.
		case 6: r = sgn != ov; break;
		case 7: r = (sgn != ov) || z; break;
	}
	// Bit 3 inverts the test chosen by the low three bits: code 2 is BE and code 10 is BNE.
	return (code & 8) ? !r : r;
}

// Bit c * 16 + f: condition c holds for the flags f.
constexpr uint32_t condition_bits(uint32_t c)
{
	// For c = 11 (neither CY nor Z) the test holds for f = 0, 2, 4 and 6, which gives 0055h.
	uint32_t bits = 0;
	for (uint32_t f = 0; f < 16; f++)
		bits |= uint32_t(condition(c, f)) << f;
	return bits;
}

struct condition_table
{
	uint16_t holds[16];
};

constexpr condition_table make_conditions()
{
	condition_table t{};
	for (uint32_t c = 0; c < 16; c++)
		t.holds[c] = uint16_t(condition_bits(c));
	return t;
}

// Built at compile time, so a branch costs a table load, a shift and a test instead of a walk
// through the switch.
constexpr condition_table conditions = make_conditions();
static_assert(conditions.holds[5] == 0xffff && conditions.holds[13] == 0 && conditions.holds[2] == 0xaaaa,
              "BR always, NOP never, BE on Z");

uint32_t op_bcond(v810_state *s, uint32_t h)
{
	// The displacement counts from the branch itself, not from the pc already moved on: 85FEh is
	// BE with -2 and goes to PPC - 2. If the condition fails, pc is left at the next instruction.
	if ((conditions.holds[(h >> 9) & 15] >> (psw(s) & 15)) & 1)
		pc(s) = s->PPC + uint32_t(int32_t(h << 23) >> 23);
	return 3;
}

// The displacement is signed and the flags stay untouched, as with MOVHI. To build 12348000h from
// the pair, MOVHI must supply 1235h, because adding 8000h here adds FFFF8000h.
uint32_t op_movea(v810_state *s, uint32_t h)
{
	const uint32_t d = sext16(second_halfword(s));
	set(s, reg2_field(h), get(s, reg1_field(h)) + d);
	return 3;
}
uint32_t op_addi(v810_state *s, uint32_t h)
{
	const uint32_t d = sext16(second_halfword(s));
	set(s, reg2_field(h), add_flags(s, d, get(s, reg1_field(h))));
	return 3;
}

template<bool Link>
uint32_t op_jump26(v810_state *s, uint32_t h)
{
	const uint32_t h2 = second_halfword(s);
	// Bit 25 of the joined displacement goes up to bit 31 and back to extend the sign: ABFFh
	// followed by FFFEh gives -2. Target and link both count from PPC, as pc is already past both
	// halfwords.
	const uint32_t disp = uint32_t(int32_t((((h & 0x3ff) << 16) | h2) << 6) >> 6);
	if (Link)
		s->reg[31] = s->PPC + 4;
	pc(s) = (s->PPC + disp) & ~1u;
	return 5;
}

uint32_t op_ori(v810_state *s, uint32_t h)
{
	const uint32_t imm = second_halfword(s);
	set(s, reg2_field(h), logic_imm_flags(s, get(s, reg1_field(h)) | imm));
	return 3;
}
uint32_t op_andi(v810_state *s, uint32_t h)
{
	// The immediate is not sign-extended, so the upper half of the result is 0 whatever reg1
	// holds.
	const uint32_t imm = second_halfword(s);
	set(s, reg2_field(h), logic_imm_flags(s, get(s, reg1_field(h)) & 0xffff & imm));
	return 3;
}
uint32_t op_xori(v810_state *s, uint32_t h)
{
	const uint32_t imm = second_halfword(s);
	set(s, reg2_field(h), logic_imm_flags(s, get(s, reg1_field(h)) ^ imm));
	return 3;
}
uint32_t op_movhi(v810_state *s, uint32_t h)
{
	const uint32_t imm = second_halfword(s);
	set(s, reg2_field(h), get(s, reg1_field(h)) + (imm << 16));
	return 3;
}

enum access_width { BYTE, HALF, WORD };

template<access_width W>
inline uint32_t address_of(v810_state *s, uint32_t h)
{
	// Fetching the displacement advances pc, so loads and stores must call this exactly once. Low
	// address bits are dropped instead of faulting: 1003h with displacement -1 gives 1002h for a
	// byte or halfword and 1000h for a word.
	const uint32_t a = get(s, reg1_field(h)) + sext16(second_halfword(s));
	return W == WORD ? a & ~3u : W == HALF ? a & ~1u : a;
}

// Loads sign-extend; IN zero-extends.
template<access_width W, bool Port>
uint32_t op_load(v810_state *s, uint32_t h)
{
	// The address is complete before reg2 is written, so a load may overwrite its own base
	// register. With reg2 = 0 the read still takes place and its value is discarded.
	const uint32_t a = address_of<W>(s, h);
	address_space *space = Port ? s->io : s->program;
	uint32_t v;
	if (W == BYTE)
	{
		v = memory_read_byte_32le(space, a);
		if (!Port)
			v = uint32_t(int32_t(int8_t(uint8_t(v))));
	}
	else if (W == HALF)
	{
		v = memory_read_word_32le(space, a);
		if (!Port)
			v = sext16(v);
	}
	else
		v = memory_read_dword_32le(space, a);
	set(s, reg2_field(h), v);
	return 6;
}

template<access_width W, bool Port>
uint32_t op_store(v810_state *s, uint32_t h)
{
	const uint32_t a = address_of<W>(s, h);
	address_space *space = Port ? s->io : s->program;
	const uint32_t v = get(s, reg2_field(h));
	if (W == BYTE)
		memory_write_byte_32le(space, a, uint8_t(v));
	else if (W == HALF)
		memory_write_word_32le(space, a, uint16_t(v));
	else
		memory_write_dword_32le(space, a, v);
	return 6;
}

uint32_t op_caxi(v810_state *s, uint32_t) { pc(s) += 2; return 3; }

// Position is the contract: entry n handles top six bits n, and an omitted entry would be a null
// pointer that the loop calls. The branch fills eight entries because its condition starts at bit
// 12, inside the three low bits of the index.
#define UNK op_unknown
// clang-format off
const v810_op opcode_table[64] = {
	/* 00 */ op_mov,           op_add,           op_sub,              op_cmp,
	/* 04 */ shift<SHL, true>, shift<SHR, true>, op_jmp,              shift<SAR, true>,
	/* 08 */ multiply<true>,   divide<true>,     multiply<false>,     divide<false>,
	/* 0C */ op_or,            op_and,           op_xor,              op_not,
	/* 10 */ op_mov_imm,       op_add_imm,       op_setf,             op_cmp_imm,
	/* 14 */ shift<SHL, false>, shift<SHR, false>, op_cli,            shift<SAR, false>,
	/* 18 */ UNK,              UNK,              op_halt,             UNK,
	/* 1C */ op_ldsr,          op_stsr,          op_sei,              UNK,
	/* 20 */ op_bcond,         op_bcond,         op_bcond,            op_bcond,
	/* 24 */ op_bcond,         op_bcond,         op_bcond,            op_bcond,
	/* 28 */ op_movea,         op_addi,          op_jump26<false>,    op_jump26<true>,
	/* 2C */ op_ori,           op_andi,          op_xori,             op_movhi,
	/* 30 */ op_load<BYTE, false>,  op_load<HALF, false>,  UNK,       op_load<WORD, false>,
	/* 34 */ op_store<BYTE, false>, op_store<HALF, false>, UNK,       op_store<WORD, false>,
	/* 38 */ op_load<BYTE, true>,   op_load<HALF, true>,   op_caxi,   op_load<WORD, true>,
	/* 3C */ op_store<BYTE, true>,  op_store<HALF, true>,  float_group, op_store<WORD, true>,
};
// clang-format on
#undef UNK

/* ----- execution ----- */

int32_t v810_execute(running_device *device, int32_t cycles)
{
	// One pass of the loop notes the address, fetches a halfword, calls the routine for its top
	// six bits and charges the cycles returned. The routines share nothing but the state record,
	// so control flow is simply whatever they leave in pc.
	v810_state *s = get_safe_token(device);
	// The flags are read through the pointer on each pass, so a hook switched on during a slice
	// takes effect at the next instruction.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	if (cycles <= 0)
		return 0;
	while (s->icount > 0)
	{
		// Must be set before pc moves: branches, jumps and JAL's link are computed from the
		// address of the instruction itself.
		s->PPC = pc(s);
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, pc(s));
		const uint32_t h = direct_read_decrypted_word(s->program, pc(s));
		// pc advances before the routine runs, so second_halfword finds the operand there and a
		// jump's new pc is not disturbed afterwards.
		pc(s) += 2;
		s->icount -= int32_t(opcode_table[h >> 10](s, h));
	}
	// The last instruction may overrun the slice, and the overrun is reported: with 10 cycles and
	// 3-cycle instructions four are run, icount ends at -2 and 12 is returned.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void v810_init(running_device *device, cpu_irq_callback irqcallback)
{
	v810_state *s = get_safe_token(device);
	s->irq_line = 0;
	s->nmi_line = 0;
	// Cleared here but not by v810_reset, so resetting the processor does not repeat messages
	// already logged.
	s->unknown_logged = 0;
	s->device = device;
	s->irq_callback = irqcallback;
	// The routines use these stored pointers without looking them up again, so this must run
	// before the first v810_execute.
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// The 65 has to follow the size of reg, and the element sizes the types of the fields. PC and
	// PSW need no rows of their own, being slots of reg.
	static const cpu_save_row rows[] = {
		{ "cpustate->reg", offsetof(v810_state, reg), 4, 65 },
		{ "cpustate->irq_line", offsetof(v810_state, irq_line), 1, 1 },
		{ "cpustate->nmi_line", offsetof(v810_state, nmi_line), 1, 1 },
		{ "cpustate->PPC", offsetof(v810_state, PPC), 4, 1 },
	};
	cpu_core_register_save(device, s, rows);
}

void v810_reset(running_device *device)
{
	v810_state *s = get_safe_token(device);
	// The loop also zeroes the pc and PSW slots, so the reset values have to be assigned after it.
	for (uint32_t &r : s->reg)
		r = 0;
	pc(s) = 0xfffffff0u;
	psw(s) = 0x00008000u;
	s->reg[V810_SYSREG + 4] = 0x0000fff0u;
}

// A register index answered by the state: 1-32, 33-40, 57, 58, 65.
inline bool is_register(uint32_t index)
{
	// The gaps, 41-56 and 59-64, are system registers 8-23 and 26-31. LDSR and STSR still reach
	// their slots, but they are not offered as named registers.
	return (index >= V810_R0 && index <= V810_TKCW) || index == V810_CHCW || index == V810_ADTRE || index == V810_PC;
}

void v810_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	v810_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	// The bounds are tested first because state is unsigned and a smaller value would wrap in the
	// subtraction. Indexes run one above the slots, so 65 becomes reg[64], the pc.
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + V810_PC && is_register(state - CPUINFO_REGISTER))
	{
		s->reg[state - CPUINFO_REGISTER - 1] = v;
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + REG_GENPC:     pc(s) = v; break;
		case CPUINFO_REGISTER + REG_GENSP:     s->reg[3] = v; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: s->PPC = v; break;
	}
}

void flags_text(uint32_t p, char *out)
{
	// Letters run from the highest bit to the lowest: the reset value 8000h prints as "...I....".
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%c%c", p & 0x40000 ? 'A' : '.', p & 0x20000 ? 'N' : '.',
	              p & 0x10000 ? 'E' : '.', p & 0x8000 ? 'I' : '.', p & 8 ? 'C' : '.', p & 4 ? 'V' : '.',
	              p & 2 ? 'S' : '.', p & 1 ? 'Z' : '.');
}

// The index must have passed is_register, as 0 would read before the array and the final branch
// takes whatever is left to be PC. SP is tested first because its index, 4, would otherwise print
// as R3.
void register_text(const v810_state *s, uint32_t index, char *out)
{
	static const char *const system_names[] = { "EIPC ", "EIPSW", "FEPC ", "FEPSW", "ECR  ", "PSW  ", "PIR  ", "TKCW " };
	const uint32_t v = s->reg[index - 1];
	if (index == V810_SP)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "SP :%08X", v);
	else if (index <= 32)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "R%-2u:%08X", index - 1, v);
	else if (index <= V810_TKCW)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%08X", system_names[index - V810_EIPC], v);
	else if (index == V810_CHCW)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "CHCW :%08X", v);
	else if (index == V810_ADTRE)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "ADTRE:%08X", v);
	else
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "PC:%08X", v);
}

// clang-format off
constexpr cpu_core_facts v810_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 32, 0 }, { 0, 0, 0 }, { 32, 32, 0 }, {} },
	sizeof(v810_state),
	9, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 4, 1, 1,         // instruction bytes, cycles
	"V810", "NEC V810", "1.0", "src/emu/cpu/v810/v810.cpp",
	"V810 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void v810_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// With no running device or no token yet, requests for live values leave info as it was, while
	// the function pointers and the fixed facts are still answered.
	v810_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + V810_PC && is_register(state - CPUINFO_REGISTER))
	{
		if (s != nullptr)
			info->i = s->reg[state - CPUINFO_REGISTER - 1];
		return;
	}
	if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + V810_PC &&
	    is_register(state - CPUINFO_STR_REGISTER))
	{
		if (s != nullptr)
			register_text(s, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0:        if (s != nullptr) info->i = s->irq_line; break;
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = s->nmi_line; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = pc(s); break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->reg[3]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->PPC; break;
		// Gives out the address of the live counter. The loop tests it again after each
		// instruction, so a holder that lowers it ends the slice early.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(v810_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(v810_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(v810_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(v810_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(v810_disassemble); break;
		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(psw(s), info->s); break;
		default: cpu_core_default_info(v810_facts, state, info); break;
	}
}
