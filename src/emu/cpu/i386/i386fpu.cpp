// i386fpu.cpp - the x87 unit of the I486, PENTIUM and MEDIAGX (the 80387
// instruction set) and the escapes of the I386, which has none.
//
// The registers are extended values computed by the software floating
// point, so that 80-bit loads and stores round-trip bit for bit and the
// rounding and precision control, the exception flags and the masked
// results are the chip's; the library's environment bytes are set from the
// control word for each operation and put back after it. Only the
// transcendental instructions go through the host's long double (the same
// format on an x86 host). Host doubles were the other way: they lose the
// 80-bit values and make every control-word rule a special case. The cost
// is in the unit alone (the integer loop does not change): bench_i386's x87
// loop runs at about 40 ns an instruction.
//
// An exception whose mask is clear sets ES and B and leaves the destination
// as it was (overflow and underflow store the result with its exponent
// biased by 24576, a precision exception stores it); the next waiting
// instruction then raises interrupt 16 with CR0.NE, or the FERR callback was
// called when ES went up without it.
#include "emu/cpu/i386/i386priv.h"
#include "emu/emucore.h"
#include "lib/float/softfloat.h"

#include <cmath>
#include <cstring>

#ifdef __FAST_MATH__
#error "the x87 unit relies on IEEE arithmetic: build without -ffast-math"
#endif

namespace i386core {

namespace {

constexpr uint32_t CR0_MP = 0x2, CR0_EM = 0x4, CR0_NE = 0x20;

enum : uint16_t
{
	SW_IE = 0x0001, SW_DE = 0x0002, SW_ZE = 0x0004, SW_OE = 0x0008, SW_UE = 0x0010, SW_PE = 0x0020,
	SW_SF = 0x0040, SW_ES = 0x0080, SW_C0 = 0x0100, SW_C1 = 0x0200, SW_C2 = 0x0400, SW_C3 = 0x4000,
	SW_B = 0x8000, SW_CC = SW_C0 | SW_C1 | SW_C2 | SW_C3, SW_TOP = 0x3800
};

enum { TAG_VALID = 0, TAG_ZERO = 1, TAG_SPECIAL = 2, TAG_EMPTY = 3 };

constexpr floatx80 INDEFINITE = { 0xffff, 0xc000000000000000ull };
constexpr uint64_t INTEGER_BIT = 0x8000000000000000ull;

/* ----- values ----- */

inline bool sign_of(floatx80 v) { return (v.sign_exponent & 0x8000) != 0; }
inline int exp_of(floatx80 v) { return v.sign_exponent & 0x7fff; }
inline bool is_nan(floatx80 v) { return exp_of(v) == 0x7fff && (v.significand << 1) != 0; }
inline bool is_snan(floatx80 v) { return is_nan(v) && !(v.significand & 0x4000000000000000ull); }
inline bool is_inf(floatx80 v) { return exp_of(v) == 0x7fff && (v.significand << 1) == 0; }
inline bool is_zero(floatx80 v) { return exp_of(v) == 0 && v.significand == 0; }
inline bool is_denormal(floatx80 v) { return exp_of(v) == 0 && v.significand != 0; }
inline floatx80 with_sign(floatx80 v, bool neg) { return { uint16_t((v.sign_exponent & 0x7fff) | (neg ? 0x8000 : 0)), v.significand }; }
inline floatx80 quiet(floatx80 v) { return { v.sign_exponent, v.significand | 0xc000000000000000ull }; }
inline floatx80 make(bool neg, int exp, uint64_t sig) { return { uint16_t((neg ? 0x8000 : 0) | exp), sig }; }
inline floatx80 zero(bool neg) { return make(neg, 0, 0); }
inline floatx80 infinity(bool neg) { return make(neg, 0x7fff, INTEGER_BIT); }
inline floatx80 one() { return make(false, 0x3fff, INTEGER_BIT); }

int tag_of(floatx80 v)
{
	const int e = exp_of(v);
	if (e == 0)
		return v.significand == 0 ? TAG_ZERO : TAG_SPECIAL;
	if (e == 0x7fff || !(v.significand & INTEGER_BIT))
		return TAG_SPECIAL;
	return TAG_VALID;
}

// The NaN of an operation with a NaN operand: the one; of two the quiet
// one, or of two alike the larger significand; made quiet.
floatx80 pick_nan(floatx80 a, floatx80 b)
{
	if (!is_nan(a))
		return quiet(b);
	if (!is_nan(b))
		return quiet(a);
	if (is_snan(a) != is_snan(b))
		return quiet(is_snan(a) ? b : a);
	const uint64_t ma = a.significand | 0x4000000000000000ull, mb = b.significand | 0x4000000000000000ull;
	if (ma != mb)
		return quiet(ma > mb ? a : b);
	return quiet(sign_of(a) ? b : a);
}

// The significand normalised (bit 63 set unless zero) and its exponent field.
int unpack(floatx80 v, uint64_t &sig)
{
	sig = v.significand;
	int e = exp_of(v);
	if (e == 0)
		e = 1;
	if (sig == 0)
		return e;
	const int shift = __builtin_clzll(sig);
	sig <<= shift;
	return e - shift;
}

// sig x 2^(e - 16383 - 63) with an exponent field e that may be out of range
// below (a denormal then, truncated; callers only pass exact values).
floatx80 pack(bool neg, int e, uint64_t sig)
{
	if (sig == 0)
		return zero(neg);
	const int shift = __builtin_clzll(sig);
	sig <<= shift;
	e -= shift;
	if (e <= 0)
	{
		sig = 1 - e >= 64 ? 0 : sig >> (1 - e);
		e = 0;
	}
	return make(neg, e, sig);
}

/* ----- the library's environment for one operation ----- */

class fenv
{
public:
	explicit fenv(const S *s)
	    : m_rounding(float_rounding_mode), m_precision(floatx80_rounding_precision), m_tininess(float_detect_tininess),
	      m_flags(float_exception_flags)
	{
		const unsigned pc = (s->fpu_control_word >> 8) & 3;
		float_rounding_mode = rounding_of(s->fpu_control_word);
		floatx80_rounding_precision = pc == 0 ? 32 : pc == 2 ? 64 : 80;
		float_detect_tininess = float_tininess_after_rounding;
		float_exception_flags = 0;
	}
	~fenv()
	{
		float_rounding_mode = m_rounding;
		floatx80_rounding_precision = m_precision;
		float_detect_tininess = m_tininess;
		float_exception_flags = m_flags;
	}
	fenv(const fenv &) = delete;
	fenv &operator=(const fenv &) = delete;

	static uint8_t rounding_of(uint16_t cw)
	{
		static const uint8_t modes[4] = { float_round_nearest_even, float_round_down, float_round_up, float_round_to_zero };
		return modes[(cw >> 10) & 3];
	}
	uint8_t flags() const { return float_exception_flags; }

private:
	uint8_t m_rounding, m_precision, m_tininess, m_flags;
};

/* ----- the stack ----- */

inline int phys(const S *s, int i) { return (s->fpu_top + i) & 7; }
inline floatx80 reg_at(const S *s, int p) { return { s->fpu_exp[p], s->fpu_sig[p] }; }
inline floatx80 st(const S *s, int i) { return reg_at(s, phys(s, i)); }
inline int tag_at(const S *s, int p) { return (s->fpu_tag_word >> (2 * p)) & 3; }
inline bool empty(const S *s, int i) { return tag_at(s, phys(s, i)) == TAG_EMPTY; }
inline void set_tag(S *s, int p, int tag)
{
	s->fpu_tag_word = uint16_t((s->fpu_tag_word & ~(3u << (2 * p))) | unsigned(tag) << (2 * p));
}
inline void set_reg_at(S *s, int p, floatx80 v)
{
	s->fpu_exp[p] = v.sign_exponent;
	s->fpu_sig[p] = v.significand;
	set_tag(s, p, tag_of(v));
}
inline void set_st(S *s, int i, floatx80 v) { set_reg_at(s, phys(s, i), v); }
inline void pop(S *s)
{
	set_tag(s, s->fpu_top, TAG_EMPTY);
	s->fpu_top = (s->fpu_top + 1) & 7;
}
inline void push(S *s, floatx80 v)
{
	s->fpu_top = (s->fpu_top - 1) & 7;
	set_reg_at(s, s->fpu_top, v);
}
inline uint16_t status(const S *s) { return uint16_t((s->fpu_status_word & ~SW_TOP) | (s->fpu_top << 11)); }
inline void set_cc(S *s, uint16_t cc) { s->fpu_status_word = uint16_t((s->fpu_status_word & ~SW_CC) | cc); }

/* ----- exceptions ----- */

void set_error(S *s, bool pending)
{
	const bool was = (s->fpu_status_word & SW_ES) != 0;
	if (pending)
		s->fpu_status_word |= SW_ES | SW_B;
	else
		s->fpu_status_word &= uint16_t(~(SW_ES | SW_B));
	if (was != pending && s->ferr_callback && !(s->cr[0] & CR0_NE))
		s->ferr_callback(s->device, pending ? 1 : 0);
}

// ES and B from the exception bits and the masks (after the control word
// or the status word changed as a whole).
void recompute_error(S *s)
{
	set_error(s, (s->fpu_status_word & ~s->fpu_control_word & 0x3f) != 0);
}

// A new status word (its TOP field aside), ES and B then following from it.
void load_status(S *s, uint16_t sw)
{
	s->fpu_status_word = uint16_t((sw & ~(SW_TOP | SW_ES | SW_B)) | (s->fpu_status_word & (SW_ES | SW_B)));
	recompute_error(s);
}

// Records the exceptions; true when one of them is unmasked (the operation
// then leaves its destination, but for a precision exception).
bool exception(S *s, uint16_t e)
{
	s->fpu_status_word |= e;
	if (e & ~s->fpu_control_word & 0x3f)
	{
		set_error(s, true);
		return true;
	}
	return false;
}

// A stack overflow (push onto a full register) or underflow (an empty
// operand): true when masked, the masked result then to be written.
bool stack_fault(S *s, bool overflow)
{
	set_cc(s, uint16_t((s->fpu_status_word & (SW_C0 | SW_C2 | SW_C3)) | (overflow ? SW_C1 : 0)));
	return !exception(s, SW_IE | SW_SF);
}

// Checks the push of an operand; false when it must not happen (an unmasked
// overflow), with the masked overflow pushing the indefinite itself.
bool can_push(S *s)
{
	if (!empty(s, 7))
	{
		if (stack_fault(s, true))
			push(s, INDEFINITE);
		return false;
	}
	return true;
}

/* ----- rounded results ----- */

// x * 2^n, rounded as the library's environment says where it leaves the range.
floatx80 scale(floatx80 x, int n)
{
	if (is_nan(x) || is_inf(x) || is_zero(x))
		return x;
	uint64_t sig;
	const int e = unpack(x, sig);
	const bool neg = sign_of(x);
	n = n > 70000 ? 70000 : n < -70000 ? -70000 : n;
	const int target = e + n;
	if (target >= 1 && target <= 0x7ffe)
		return make(neg, target, sig);
	if (target > 0x7ffe)
	{
		const int k = target - 0x7ffe;
		return floatx80_mul(make(neg, 0x7ffe, sig), make(false, 0x3fff + (k > 0x3fff ? 0x3fff : k), INTEGER_BIT));
	}
	const int k = target - 1;   // negative
	return floatx80_mul(make(neg, 1, sig), make(false, 0x3fff + (k < -0x3ffe ? -0x3ffe : k), INTEGER_BIT));
}

inline unsigned rounding_control(const S *s) { return (s->fpu_control_word >> 10) & 3; }

// Whether a rounded result lies above the exact one in magnitude (C1):
// in the nearest mode, where it differs from the result toward zero.
template <class F>
bool rounded_up(S *s, floatx80 r, const F &f)
{
	switch (rounding_control(s))
	{
		case 1: return sign_of(r);    // down
		case 2: return !sign_of(r);   // up
		case 3: return false;         // toward zero
		default:
		{
			fenv env(s);
			float_rounding_mode = float_round_to_zero;
			const floatx80 c = f.chopped();
			return c.sign_exponent != r.sign_exponent || c.significand != r.significand;
		}
	}
}

// After an operation into a register computed under fenv: its flags made
// exceptions and C1; false when the destination must stay as it is. f
// computes the operation again: chopped() toward zero, scaled(k) with the
// result scaled by 2^k (the unmasked overflow and underflow results).
template <class F>
bool rounded(S *s, floatx80 &r, uint8_t flags, const F &f)
{
	s->fpu_status_word &= uint16_t(~SW_C1);
	if (flags & float_flag_invalid)
	{
		if (exception(s, SW_IE))
			return false;
		r = INDEFINITE;
		return true;
	}
	if (flags & float_flag_divbyzero)
		return !exception(s, SW_ZE);
	uint16_t e = 0;
	if (flags & float_flag_overflow)
	{
		e |= SW_OE;
		if (!(s->fpu_control_word & SW_OE))
		{
			fenv env(s);
			r = f.scaled(-24576);
			flags = uint8_t(float_exception_flags & float_flag_inexact);
		}
	}
	else if ((flags & float_flag_underflow) || (is_denormal(r) && !(s->fpu_control_word & SW_UE)))
	{
		e |= SW_UE;
		if (!(s->fpu_control_word & SW_UE))
		{
			fenv env(s);
			r = f.scaled(24576);
			flags = uint8_t(float_exception_flags & float_flag_inexact);
		}
	}
	if (flags & float_flag_inexact)
	{
		e |= SW_PE;
		if (rounded_up(s, r, f))
			s->fpu_status_word |= SW_C1;
	}
	if (e)
		exception(s, e);
	return true;
}

/* ----- the arithmetic ----- */

// The reg-field order of D8: FADD FMUL FCOM FCOMP FSUB FSUBR FDIV FDIVR.
enum { OP_ADD = 0, OP_MUL = 1, OP_SUB = 4, OP_SUBR = 5, OP_DIV = 6, OP_DIVR = 7 };

floatx80 compute(int op, floatx80 x, floatx80 y)
{
	switch (op)
	{
		case OP_ADD: return floatx80_add(x, y);
		case OP_MUL: return floatx80_mul(x, y);
		case OP_SUB: return floatx80_sub(x, y);
		case OP_SUBR: return floatx80_sub(y, x);
		case OP_DIV: return floatx80_div(x, y);
		default: return floatx80_div(y, x);
	}
}

struct arith_op
{
	int op;
	floatx80 x, y;
	floatx80 chopped() const { return compute(op, x, y); }
	floatx80 scaled(int k) const
	{
		if (op == OP_ADD || op == OP_SUB || op == OP_SUBR)
			return compute(op, scale(x, k), scale(y, k));
		if (op == OP_MUL)
		{
			// the larger factor down, the smaller up
			const bool first = (exp_of(x) >= exp_of(y)) == (k < 0);
			return first ? compute(op, scale(x, k), y) : compute(op, x, scale(y, k));
		}
		floatx80 n = op == OP_DIV ? x : y, d = op == OP_DIV ? y : x;
		const int en = exp_of(n) + k;
		if (en >= 1 && en <= 0x7ffe)
			n = scale(n, k);
		else
			d = scale(d, -k);
		return floatx80_div(n, d);
	}
};

// Denormal operand checks; false when an unmasked one stops the operation.
inline bool denormal_ok(S *s, floatx80 x, floatx80 y)
{
	return !(is_denormal(x) || is_denormal(y)) || !exception(s, SW_DE);
}

// r = x op y; false when the destination must stay as it is.
bool arith(S *s, int op, floatx80 x, floatx80 y, floatx80 &r)
{
	if (is_nan(x) || is_nan(y))
	{
		if ((is_snan(x) || is_snan(y)) && exception(s, SW_IE))
			return false;
		r = pick_nan(x, y);
		s->fpu_status_word &= uint16_t(~SW_C1);
		return true;
	}
	// a zero divisor is reported before a denormal dividend
	const bool by_zero = (op == OP_DIV && is_zero(y)) || (op == OP_DIVR && is_zero(x));
	if (!by_zero && !denormal_ok(s, x, y))
		return false;
	uint8_t flags;
	{
		fenv env(s);
		r = compute(op, x, y);
		flags = env.flags();
	}
	return rounded(s, r, flags, arith_op{ op, x, y });
}

/* ----- comparisons ----- */

// C3 C2 C0 of x against y: 000 greater, 001 less, 100 equal, 111
// unordered; false when an unmasked invalid operation leaves them.
bool compare(S *s, floatx80 x, floatx80 y, bool quiet_nan)
{
	if (is_nan(x) || is_nan(y))
	{
		if ((!quiet_nan || is_snan(x) || is_snan(y)) && exception(s, SW_IE))
			return false;
		set_cc(s, SW_C3 | SW_C2 | SW_C0);
		return true;
	}
	if (!denormal_ok(s, x, y))
		return false;
	fenv env(s);
	if (floatx80_eq(x, y))
		set_cc(s, SW_C3);
	else if (floatx80_lt_quiet(x, y))
		set_cc(s, SW_C0);
	else
		set_cc(s, 0);
	return true;
}

// FCOM and the like with ST(0) against y; the pops where it may go on.
void compare_st0(S *s, floatx80 y, bool y_empty, bool quiet_nan, int pops)
{
	if (empty(s, 0) || y_empty)
	{
		if (!stack_fault(s, false))
			return;
		set_cc(s, SW_C3 | SW_C2 | SW_C0);
	}
	else if (!compare(s, st(s, 0), y, quiet_nan))
		return;
	while (pops-- > 0)
		pop(s);
}

void examine(S *s)
{
	const floatx80 v = st(s, 0);
	uint16_t cc = sign_of(v) ? SW_C1 : 0;
	if (empty(s, 0))
		cc |= SW_C3 | SW_C0;
	else if (exp_of(v) == 0x7fff)
		cc |= (v.significand << 1) == 0 ? SW_C2 | SW_C0 : SW_C0;
	else if (exp_of(v) == 0)
		cc |= v.significand == 0 ? SW_C3 : SW_C3 | SW_C2;
	else if (v.significand & INTEGER_BIT)
		cc |= SW_C2;
	set_cc(s, cc);
}

/* ----- memory operands ----- */

uint64_t read64(S *s, uint32_t la) { return uint64_t(rd(s, la)) | uint64_t(rd(s, la + 4)) << 32; }
void write64(S *s, uint32_t la, uint64_t v)
{
	wd(s, la, uint32_t(v));
	wd(s, la + 4, uint32_t(v >> 32));
}
floatx80 read80(S *s, uint32_t la)
{
	const uint64_t sig = read64(s, la);
	return { rw(s, la + 8), sig };
}
void write80(S *s, uint32_t la, floatx80 v)
{
	write64(s, la, v.significand);
	ww(s, la + 8, v.sign_exponent);
}

// The operand of a memory form, its pointer recorded for the last
// instruction where the instruction is not a control one.
uint32_t operand_address(S *s, uint32_t m, bool record)
{
	int seg;
	const uint32_t off = modrm_offset(s, m, seg);
	if (record)
	{
		s->fpu_dp = off;
		s->fpu_ds = s->sreg[seg].selector;
	}
	return s->sreg[seg].base + off;
}

inline bool faulted(const S *s) { return s->fault >= 0; }

// A value read as the format of the escape: 0 m32 real, 1 m32 integer,
// 2 m64 real, 3 m16 integer; pre the exceptions its own bits raise (a
// denormal, a signalling NaN: gone once widened). False when the access
// faulted.
bool load_operand(S *s, int format, uint32_t la, floatx80 &v, uint16_t &pre)
{
	pre = 0;
	switch (format)
	{
		case 0:
		{
			const uint32_t b = rd(s, la);
			if ((b & 0x7f800000) == 0 && (b & 0x7fffff))
				pre = SW_DE;
			else if ((b & 0x7fc00000) == 0x7f800000 && (b & 0x3fffff))
				pre = SW_IE;
			fenv env(s);
			v = float32_to_floatx80(b);
			break;
		}
		case 1: v = int32_to_floatx80(int32_t(rd(s, la))); break;
		case 2:
		{
			const uint64_t b = read64(s, la);
			if ((b & 0x7ff0000000000000ull) == 0 && (b & 0xfffffffffffffull))
				pre = SW_DE;
			else if ((b & 0x7ff8000000000000ull) == 0x7ff0000000000000ull && (b & 0x7ffffffffffffull))
				pre = SW_IE;
			fenv env(s);
			v = float64_to_floatx80(b);
			break;
		}
		default: v = int32_to_floatx80(int16_t(rw(s, la))); break;
	}
	return !faulted(s);
}

/* ----- stores ----- */

// ST(0) as a memory real or integer: 0 m32 real, 1 m32 int, 2 m64 real,
// 3 m16 int, 4 m64 int, 5 m80 real; false when nothing was written (the
// pop is then skipped too).
bool store_st0(S *s, int format, uint32_t la)
{
	static const uint64_t indefinite[6] = { 0xffc00000u, 0x80000000u, 0xfff8000000000000ull, 0x8000u, 0x8000000000000000ull, 0 };
	floatx80 v = st(s, 0);
	uint64_t bits = 0;
	if (empty(s, 0))
	{
		if (!stack_fault(s, false))
			return false;
		if (format == 5)
			write80(s, la, INDEFINITE);
		bits = indefinite[format];
	}
	else if (format == 5)
	{
		write80(s, la, v);
		return !faulted(s);
	}
	else
	{
		uint8_t flags;
		int64_t i = 0;
		{
			fenv env(s);
			switch (format)
			{
				case 0: bits = floatx80_to_float32(v); break;
				case 2: bits = floatx80_to_float64(v); break;
				case 4: i = floatx80_to_int64(v); break;
				default:
					i = floatx80_to_int32(v);
					if (format == 3 && (i < -32768 || i > 32767))
						float_raise_flags(float_flag_invalid);
					break;
			}
			flags = env.flags();
		}
		if (format == 1 || format == 3 || format == 4)
		{
			if (flags & float_flag_invalid)
				flags = float_flag_invalid;
			bits = uint64_t(i);
		}
		if (is_nan(v))
			flags &= float_flag_invalid;   // a quiet NaN converts silently, a signalling one is invalid
		if (flags & float_flag_invalid)
		{
			if (exception(s, SW_IE))
				return false;
			if (!is_nan(v) || format == 1 || format == 3 || format == 4)
				bits = indefinite[format];
		}
		else
		{
			// a memory destination: an unmasked overflow or underflow writes nothing
			uint16_t e = 0;
			if (flags & float_flag_overflow)
				e |= SW_OE;
			else if ((flags & float_flag_underflow) ||
			         (!(s->fpu_control_word & SW_UE) && ((format == 0 && (bits & 0x7f800000) == 0 && (bits & 0x7fffff)) ||
			                                             (format == 2 && (bits & 0x7ff0000000000000ull) == 0 && (bits & 0xfffffffffffffull)))))
				e |= SW_UE;
			if (flags & float_flag_inexact)
				e |= SW_PE;
			s->fpu_status_word &= uint16_t(~SW_C1);
			if ((e & (SW_OE | SW_UE)) && exception(s, e))
				return false;
			if (e & SW_PE)
			{
				bool up;
				switch (rounding_control(s))
				{
					case 1: up = sign_of(v); break;
					case 2: up = !sign_of(v); break;
					case 3: up = false; break;
					default:
					{
						fenv env(s);
						float_rounding_mode = float_round_to_zero;
						const uint64_t chopped = format == 0 ? floatx80_to_float32(v) : format == 2 ? floatx80_to_float64(v)
						                       : format == 4 ? uint64_t(floatx80_to_int64(v))
						                                     : uint64_t(int64_t(floatx80_to_int32(v)));
						up = (chopped & (format == 3 ? 0xffffu : format == 0 || format == 1 ? 0xffffffffu : ~0ull)) !=
						     (bits & (format == 3 ? 0xffffu : format == 0 || format == 1 ? 0xffffffffu : ~0ull));
						break;
					}
				}
				if (up)
					s->fpu_status_word |= SW_C1;
				exception(s, e);
			}
		}
	}
	switch (format)
	{
		case 0: case 1: wd(s, la, uint32_t(bits)); break;
		case 3: ww(s, la, uint16_t(bits)); break;
		case 2: case 4: write64(s, la, bits); break;
		default: break;
	}
	return !faulted(s);
}

/* ----- packed decimal ----- */

bool load_bcd(S *s, uint32_t la, floatx80 &v)
{
	uint8_t b[10];
	for (int i = 0; i < 10; i++)
		b[i] = rb(s, la + uint32_t(i));
	if (faulted(s))
		return false;
	int64_t n = 0;
	for (int i = 8; i >= 0; i--)
		n = n * 100 + (b[i] >> 4) * 10 + (b[i] & 15);
	v = int64_to_floatx80(n);
	if (b[9] & 0x80)
		v = with_sign(v, true);
	return true;
}

bool store_bcd(S *s, uint32_t la)
{
	uint8_t b[10] = {};
	const floatx80 v = st(s, 0);
	bool indefinite = false;
	if (empty(s, 0))
	{
		if (!stack_fault(s, false))
			return false;
		indefinite = true;
	}
	else
	{
		floatx80 r;
		uint8_t flags;
		{
			fenv env(s);
			r = floatx80_round_to_int(v);
			flags = env.flags();
		}
		const floatx80 limit = make(false, 0x3fff + 59, 0xde0b6b3a76400000ull);   // 10^18
		if (is_nan(v) || is_inf(v) || !floatx80_lt_quiet(with_sign(r, false), limit))
		{
			if (exception(s, SW_IE))
				return false;
			indefinite = true;
		}
		else
		{
			if (flags & float_flag_inexact)
				exception(s, SW_PE);
			uint64_t sig;
			const int e = unpack(r, sig);
			uint64_t n = is_zero(r) ? 0 : sig >> (0x3fff + 63 - e);
			for (int i = 0; i < 9; i++)
			{
				b[i] = uint8_t(n % 10 | (n / 10 % 10) << 4);
				n /= 100;
			}
			b[9] = sign_of(r) ? 0x80 : 0;
		}
	}
	if (indefinite)
	{
		b[9] = b[8] = 0xff;
		b[7] = 0xc0;
	}
	for (int i = 0; i < 10; i++)
		wb(s, la + uint32_t(i), b[i]);
	return !faulted(s);
}

/* ----- the environment images ----- */

bool real_mode(const S *s) { return !(s->cr[0] & CR0_PE) || (s->eflags & EFLAGS_VM); }

// The tag word of the images: empty as held, the others from the values.
uint16_t full_tags(const S *s)
{
	uint16_t t = 0;
	for (int p = 0; p < 8; p++)
		t |= uint16_t((tag_at(s, p) == TAG_EMPTY ? TAG_EMPTY : tag_of(reg_at(s, p))) << (2 * p));
	return t;
}

// The environment image: 7 words of 32 bits (32-bit operand size) or 16.
// In real mode the pointers are linear, their bits from 16 up in bits 12 on
// of the next word, the opcode in bits 0-10 of the instruction pointer's
// second word; in protected mode offset and selector, with the opcode in
// bits 16-26 of the selector's word of the 32-bit form.
struct environment
{
	uint16_t cw, sw, tw, cs, ds, op;
	uint32_t ip, dp;
};

// Writes the 14- or 28-byte environment; its size.
uint32_t store_environment(S *s, uint32_t la)
{
	const bool wide = s->operand_size != 0;
	const uint32_t fill = wide ? 0xffff0000u : 0;   // the unused halves read as ones
	const uint32_t high = wide ? 0xffff : 15;
	uint32_t w[7] = { fill | s->fpu_control_word, fill | status(s), fill | full_tags(s) };
	const uint16_t op = uint16_t(s->fpu_opcode & 0x7ff);
	if (real_mode(s))
	{
		const uint32_t ip = (uint32_t(s->fpu_cs) << 4) + s->fpu_ip, dp = (uint32_t(s->fpu_ds) << 4) + s->fpu_dp;
		w[3] = fill | (ip & 0xffff);
		w[4] = ((ip >> 16) & high) << 12 | op;
		w[5] = fill | (dp & 0xffff);
		w[6] = ((dp >> 16) & high) << 12;
	}
	else
	{
		w[3] = s->fpu_ip;
		w[4] = (wide ? uint32_t(op) << 16 : 0) | s->fpu_cs;
		w[5] = s->fpu_dp;
		w[6] = fill | s->fpu_ds;
	}
	for (int i = 0; i < 7; i++)
	{
		if (wide)
			wd(s, la + 4 * uint32_t(i), w[i]);
		else
			ww(s, la + 2 * uint32_t(i), uint16_t(w[i]));
	}
	return wide ? 28 : 14;
}

uint32_t read_environment(S *s, uint32_t la, environment &env)
{
	const bool wide = s->operand_size != 0;
	const uint32_t high = wide ? 0xffff : 15;
	uint32_t w[7];
	for (int i = 0; i < 7; i++)
		w[i] = wide ? rd(s, la + 4 * uint32_t(i)) : rw(s, la + 2 * uint32_t(i));
	if (real_mode(s))
	{
		// a linear pointer: kept as an offset from segment 0
		env.ip = (w[3] & 0xffff) | ((w[4] >> 12) & high) << 16;
		env.op = uint16_t(w[4] & 0x7ff);
		env.dp = (w[5] & 0xffff) | ((w[6] >> 12) & high) << 16;
		env.cs = env.ds = 0;
	}
	else
	{
		env.ip = w[3];
		env.cs = uint16_t(w[4]);
		env.op = wide ? uint16_t((w[4] >> 16) & 0x7ff) : s->fpu_opcode;
		env.dp = w[5];
		env.ds = uint16_t(w[6]);
	}
	env.cw = uint16_t(w[0]);
	env.sw = uint16_t(w[1]);
	env.tw = uint16_t(w[2]);
	return wide ? 28 : 14;
}

void apply_environment(S *s, const environment &env)
{
	s->fpu_control_word = env.cw;
	s->fpu_top = (env.sw >> 11) & 7;
	s->fpu_ip = env.ip;
	s->fpu_cs = env.cs;
	s->fpu_dp = env.dp;
	s->fpu_ds = env.ds;
	s->fpu_opcode = env.op;
	uint16_t t = 0;
	for (int p = 0; p < 8; p++)
		t |= uint16_t((((env.tw >> (2 * p)) & 3) == TAG_EMPTY ? TAG_EMPTY : tag_of(reg_at(s, p))) << (2 * p));
	s->fpu_tag_word = t;
	load_status(s, env.sw);
}

/* ----- initialisation ----- */

void fninit(S *s)
{
	s->fpu_control_word = 0x037f;
	s->fpu_top = 0;
	s->fpu_tag_word = 0xffff;
	s->fpu_ip = s->fpu_dp = 0;
	s->fpu_cs = s->fpu_ds = s->fpu_opcode = 0;
	load_status(s, 0);
}

/* ----- the host's long double for the transcendentals ----- */

long double to_host(floatx80 v)
{
	const bool neg = sign_of(v);
	if (exp_of(v) == 0x7fff)
		return (v.significand << 1) ? std::nanl("") : neg ? -HUGE_VALL : HUGE_VALL;
	const int e = exp_of(v) == 0 ? 1 : exp_of(v);
	const long double m = std::ldexp(static_cast<long double>(v.significand), e - 0x3fff - 63);
	return neg ? -m : m;
}

floatx80 from_host(long double d)
{
	if (std::isnan(d))
		return INDEFINITE;
	const bool neg = std::signbit(d);
	if (std::isinf(d))
		return infinity(neg);
	if (d == 0)
		return zero(neg);
	int e;
	const long double m = std::frexp(std::fabs(d), &e);   // [0.5, 1)
	return pack(neg, e - 1 + 0x3fff, uint64_t(std::ldexp(m, 64)));
}

/* ----- the D9 register forms: constants, the one-operand group ----- */

floatx80 constant(S *s, int which)
{
	// significand as rounded to nearest, and whether the digits beyond it
	// round it up (so that down and toward zero take one less)
	struct k { int exp; uint64_t sig; bool rounded_up; };
	static const k table[7] = {
		{ 0x3fff, INTEGER_BIT, false },                  // 1
		{ 0x4000, 0xd49a784bcd1b8afeull, false },        // log2(10)
		{ 0x3fff, 0xb8aa3b295c17f0bcull, true },         // log2(e)
		{ 0x4000, 0xc90fdaa22168c235ull, true },         // pi
		{ 0x3ffd, 0x9a209a84fbcff799ull, true },         // log10(2)
		{ 0x3ffe, 0xb17217f7d1cf79acull, true },         // ln(2)
		{ 0, 0, false },                                 // 0
	};
	const k &c = table[which];
	uint64_t sig = c.sig;
	const unsigned rc = (s->fpu_control_word >> 10) & 3;
	if (c.rounded_up && (rc == 1 || rc == 3))
		sig--;
	else if (!c.rounded_up && which == 1 && rc == 2)
		sig++;
	return make(false, c.exp, sig);
}

// FPREM (nearest = false) and FPREM1 of ST(0) by ST(1).
void partial_remainder(S *s, bool nearest)
{
	const floatx80 a = st(s, 0), b = st(s, 1);
	if (is_nan(a) || is_nan(b))
	{
		if ((is_snan(a) || is_snan(b)) && exception(s, SW_IE))
			return;
		set_st(s, 0, pick_nan(a, b));
		return;
	}
	if (is_inf(a) || is_zero(b))
	{
		if (!exception(s, SW_IE))
			set_st(s, 0, INDEFINITE);
		return;
	}
	if (!denormal_ok(s, a, b))
		return;
	if (is_zero(a) || is_inf(b))
	{
		set_cc(s, 0);
		return;
	}
	uint64_t ma, mb;
	const int ea = unpack(a, ma), eb = unpack(b, mb);
	const int d = ea - eb;
	bool neg = sign_of(a);
	if (d < 0)
	{
		// |a| < |b|: a itself, or for FPREM1 b - a where |a| > |b| / 2
		if (nearest && d == -1 && ma > mb)
		{
			const unsigned __int128 r = (unsigned __int128)mb * 2 - ma;
			set_st(s, 0, pack(!neg, ea, uint64_t(r)));
			set_cc(s, SW_C1);
			return;
		}
		set_cc(s, 0);
		set_st(s, 0, a);
		return;
	}
	const bool complete = d < 64;
	const int n = complete ? d : 32 + (d & 31);
	const unsigned __int128 num = (unsigned __int128)ma << n;
	unsigned __int128 q = num / mb;
	uint64_t r = uint64_t(num % mb);
	if (complete && nearest && (((unsigned __int128)r * 2 > mb) || ((unsigned __int128)r * 2 == mb && (q & 1))))
	{
		r = mb - r;
		q++;
		neg = !neg;
	}
	// the remainder's unit: that of b for the whole reduction, a's shifted by n otherwise
	const int e = complete ? eb : ea - n;
	set_st(s, 0, r == 0 ? zero(sign_of(a)) : pack(neg, e, r));
	if (complete)
		set_cc(s, uint16_t((q & 4 ? SW_C0 : 0) | (q & 2 ? SW_C3 : 0) | (q & 1 ? SW_C1 : 0)));
	else
		set_cc(s, SW_C2);
}

// Operand checks of the transcendentals on ST(0) (and ST(1) where two):
// false when the instruction is done (an empty or NaN operand handled).
bool transcendental_operands(S *s, int count)
{
	if (empty(s, 0) || (count == 2 && empty(s, 1)))
	{
		if (stack_fault(s, false))
		{
			set_st(s, 0, INDEFINITE);
			if (count == 2)
			{
				set_st(s, 1, INDEFINITE);
				pop(s);
			}
		}
		return false;
	}
	const floatx80 a = st(s, 0), b = count == 2 ? st(s, 1) : floatx80{ 0, 0 };
	if (is_nan(a) || is_nan(b))
	{
		if ((is_snan(a) || is_snan(b)) && exception(s, SW_IE))
			return false;
		if (count == 2)
		{
			set_st(s, 1, pick_nan(a, b));
			pop(s);
		}
		else
			set_st(s, 0, quiet(a));
		return false;
	}
	if ((is_denormal(a) || is_denormal(b)) && exception(s, SW_DE))
		return false;
	return true;
}

// The trigonometric argument: false (C2 set, ST(0) kept) at |x| >= 2^63.
bool in_trig_range(S *s, floatx80 x)
{
	if (is_inf(x))
	{
		s->fpu_status_word &= uint16_t(~SW_C2);
		if (!exception(s, SW_IE))
			set_st(s, 0, INDEFINITE);
		return false;
	}
	if (exp_of(x) >= 0x3fff + 63)
	{
		s->fpu_status_word |= SW_C2;
		return false;
	}
	s->fpu_status_word &= uint16_t(~(SW_C2 | SW_C1));
	return true;
}

// FSQRT and FRNDINT again, for rounded().
struct one_operand_op
{
	floatx80 x;
	bool root;
	floatx80 chopped() const
	{
		if (root)
			return floatx80_sqrt(x);
		floatx80_rounding_precision = 80;
		return floatx80_round_to_int(x);
	}
	floatx80 scaled(int) const { return chopped(); }   // never out of range
};

// FSCALE: the precision control plays no part.
struct scale_op
{
	floatx80 x;
	int n;
	floatx80 chopped() const { return scaled(0); }
	floatx80 scaled(int k) const
	{
		floatx80_rounding_precision = 80;
		return scale(x, n + k);
	}
};

// FPTAN, FXTRACT and FSINCOS push a second result: on a full stack the
// masked response is the indefinite in both (false then).
bool room_for_second(S *s)
{
	if (empty(s, 7))
		return true;
	if (stack_fault(s, true))
	{
		set_st(s, 0, INDEFINITE);
		push(s, INDEFINITE);
	}
	return false;
}

void one_operand_group(S *s, uint32_t m)
{
	switch (m)
	{
		case 0xf0:   // F2XM1
			if (transcendental_operands(s, 1))
			{
				const floatx80 x = st(s, 0);
				if (is_zero(x))
					break;
				exception(s, SW_PE);
				set_st(s, 0, from_host(std::expm1(to_host(x) * 0.693147180559945309417232121458176568L)));
			}
			break;
		case 0xf1:   // FYL2X
		case 0xf9:   // FYL2XP1
			if (transcendental_operands(s, 2))
			{
				const floatx80 x = st(s, 0), y = st(s, 1);
				const long double hx = to_host(x), hy = to_host(y);
				if (m == 0xf1 && is_zero(x) && !is_zero(y) && !is_inf(y))
				{
					if (!exception(s, SW_ZE))
					{
						set_st(s, 1, infinity(!sign_of(y)));
						pop(s);
					}
					break;
				}
				const long double l = m == 0xf1 ? std::log2(hx) : std::log1p(hx) * 1.44269504088896340735992468100189214L;
				const long double r = hy * l;
				if (std::isnan(r))
				{
					if (exception(s, SW_IE))
						break;
					set_st(s, 1, INDEFINITE);
				}
				else
				{
					exception(s, SW_PE);
					set_st(s, 1, from_host(r));
				}
				pop(s);
			}
			break;
		case 0xf2:   // FPTAN
			if (!room_for_second(s))
				break;
			if (transcendental_operands(s, 1) && in_trig_range(s, st(s, 0)))
			{
				const floatx80 x = st(s, 0);
				if (!is_zero(x))
				{
					exception(s, SW_PE);
					set_st(s, 0, from_host(std::tan(to_host(x))));
				}
				push(s, one());
			}
			break;
		case 0xf3:   // FPATAN
			if (transcendental_operands(s, 2))
			{
				exception(s, SW_PE);
				set_st(s, 1, from_host(std::atan2(to_host(st(s, 1)), to_host(st(s, 0)))));
				pop(s);
			}
			break;
		case 0xf4:   // FXTRACT
			if (!room_for_second(s))
				break;
			if (!empty(s, 0) && is_nan(st(s, 0)))
			{
				const floatx80 x = st(s, 0);
				if (is_snan(x) && exception(s, SW_IE))
					break;
				set_st(s, 0, quiet(x));
				push(s, quiet(x));
				break;
			}
			if (transcendental_operands(s, 1))
			{
				const floatx80 x = st(s, 0);
				if (is_zero(x))
				{
					if (exception(s, SW_ZE))
						break;
					set_st(s, 0, infinity(true));
					push(s, x);
				}
				else if (is_inf(x))
				{
					set_st(s, 0, infinity(false));
					push(s, x);
				}
				else
				{
					uint64_t sig;
					const int e = unpack(x, sig);
					set_st(s, 0, int32_to_floatx80(e - 0x3fff));
					push(s, make(sign_of(x), 0x3fff, sig));
				}
			}
			break;
		case 0xf5:   // FPREM1
		case 0xf8:   // FPREM
			if (empty(s, 0) || empty(s, 1))
			{
				if (stack_fault(s, false))
					set_st(s, 0, INDEFINITE);
				break;
			}
			partial_remainder(s, m == 0xf5);
			break;
		case 0xf6:   // FDECSTP
			s->fpu_top = (s->fpu_top - 1) & 7;
			s->fpu_status_word &= uint16_t(~SW_C1);
			break;
		case 0xf7:   // FINCSTP
			s->fpu_top = (s->fpu_top + 1) & 7;
			s->fpu_status_word &= uint16_t(~SW_C1);
			break;
		case 0xfa:   // FSQRT
		case 0xfc:   // FRNDINT
			if (transcendental_operands(s, 1))
			{
				const floatx80 x = st(s, 0);
				floatx80 r;
				uint8_t flags;
				{
					fenv env(s);
					if (m == 0xfc)
						floatx80_rounding_precision = 80;
					r = m == 0xfa ? floatx80_sqrt(x) : floatx80_round_to_int(x);
					flags = env.flags();
				}
				if (rounded(s, r, flags, one_operand_op{ x, m == 0xfa }))
					set_st(s, 0, r);
			}
			break;
		case 0xfb:   // FSINCOS
			if (!room_for_second(s))
				break;
			if (transcendental_operands(s, 1) && in_trig_range(s, st(s, 0)))
			{
				const long double x = to_host(st(s, 0));
				if (!is_zero(st(s, 0)))
					exception(s, SW_PE);
				set_st(s, 0, is_zero(st(s, 0)) ? st(s, 0) : from_host(std::sin(x)));
				push(s, from_host(std::cos(x)));
			}
			break;
		case 0xfd:   // FSCALE
			if (transcendental_operands(s, 2))
			{
				const floatx80 x = st(s, 0), y = st(s, 1);
				floatx80 r;
				if (is_inf(y))
				{
					if ((is_zero(x) && !sign_of(y)) || (is_inf(x) && sign_of(y)))
					{
						if (!exception(s, SW_IE))
							set_st(s, 0, INDEFINITE);
						break;
					}
					r = is_zero(x) || is_inf(x) ? x : sign_of(y) ? zero(sign_of(x)) : infinity(sign_of(x));
					set_st(s, 0, r);
					break;
				}
				int32_t n;
				{
					fenv env(s);
					n = exp_of(y) > 0x3fff + 20 ? (sign_of(y) ? -70000 : 70000) : floatx80_to_int32_round_to_zero(y);
				}
				uint8_t flags;
				{
					fenv env(s);
					r = scale_op{ x, n }.scaled(0);
					flags = env.flags();
				}
				if (rounded(s, r, flags, scale_op{ x, n }))
					set_st(s, 0, r);
			}
			break;
		case 0xfe:   // FSIN
		case 0xff:   // FCOS
			if (transcendental_operands(s, 1) && in_trig_range(s, st(s, 0)))
			{
				const floatx80 x = st(s, 0);
				if (m == 0xfe && is_zero(x))
					break;
				exception(s, SW_PE);
				set_st(s, 0, from_host(m == 0xfe ? std::sin(to_host(x)) : std::cos(to_host(x))));
			}
			break;
		default:
			invalid_opcode(s);
			break;
	}
}

/* ----- the escapes ----- */

// Arithmetic into ST(dst) with the other operand y; pops after where asked.
void arith_into(S *s, int op, int dst, floatx80 x, floatx80 y, bool x_empty, bool y_empty, bool pops)
{
	if (x_empty || y_empty)
	{
		if (!stack_fault(s, false))
			return;
		set_st(s, dst, INDEFINITE);
	}
	else
	{
		floatx80 r;
		if (!arith(s, op, x, y, r))
			return;
		set_st(s, dst, r);
	}
	if (pops)
		pop(s);
}

// The memory forms of D8, DA, DC and DE: arithmetic and comparisons of
// ST(0) with a memory real or integer.
void memory_arith(S *s, uint32_t m, int format, uint32_t la)
{
	floatx80 y;
	uint16_t pre;
	if (!load_operand(s, format, la, y, pre))
		return;
	const int op = (m >> 3) & 7;
	// a NaN on the stack is reported before a denormal in memory
	if (pre == SW_DE && !empty(s, 0) && is_nan(st(s, 0)))
		pre = 0;
	if (!empty(s, 0) && pre && exception(s, pre))
		return;
	if (op == 2 || op == 3)
		compare_st0(s, y, false, false, op - 1);
	else
		arith_into(s, op, 0, st(s, 0), y, empty(s, 0), false, false);
}

void load_push(S *s, floatx80 v)
{
	if (can_push(s))
		push(s, v);
}

// FLD of a memory value: the signalling NaN and the denormal of m32 and
// m64 seen in their own bits.
void load_value(S *s, int format, uint32_t la)
{
	floatx80 v;
	uint16_t pre;
	if (!load_operand(s, format, la, v, pre) || !can_push(s))
		return;
	if (pre && exception(s, pre))
		return;
	push(s, v);
}

void fxch(S *s, int i)
{
	if (empty(s, 0) || empty(s, i))
	{
		if (!stack_fault(s, false))
			return;
		if (empty(s, 0)) set_st(s, 0, INDEFINITE);
		if (empty(s, i)) set_st(s, i, INDEFINITE);
	}
	const floatx80 a = st(s, 0), b = st(s, i);
	set_st(s, 0, b);
	set_st(s, i, a);
	s->fpu_status_word &= uint16_t(~SW_C1);
}

// FST/FSTP ST(i).
void store_reg(S *s, int i, bool pops)
{
	if (empty(s, 0))
	{
		if (!stack_fault(s, false))
			return;
		set_st(s, i, INDEFINITE);
	}
	else
		set_st(s, i, st(s, 0));
	if (pops)
		pop(s);
}

void esc_d9(S *s, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		const uint32_t la = operand_address(s, m, r < 4);
		switch (r)
		{
			case 0: load_value(s, 0, la); break;
			case 2: case 3: if (store_st0(s, 0, la) && r == 3) pop(s); break;
			case 4:
			{
				environment env;
				read_environment(s, la, env);
				if (!faulted(s))
					apply_environment(s, env);
				break;
			}
			case 5:
			{
				const uint16_t cw = rw(s, la);
				if (faulted(s))
					break;
				s->fpu_control_word = cw;
				recompute_error(s);
				break;
			}
			case 6:
				store_environment(s, la);
				if (!faulted(s))
				{
					s->fpu_control_word |= 0x3f;
					recompute_error(s);
				}
				break;
			case 7: ww(s, la, s->fpu_control_word); break;
			default: invalid_opcode(s); break;
		}
		return;
	}
	const int i = int(m & 7);
	switch (m & 0xf8)
	{
		case 0xc0:
		{
			if (empty(s, i))
			{
				if (stack_fault(s, false))
				{
					if (can_push(s))
						push(s, INDEFINITE);
				}
				return;
			}
			const floatx80 v = st(s, i);
			load_push(s, v);
			return;
		}
		case 0xc8: fxch(s, i); return;
		case 0xd8: store_reg(s, i, true); return;
		default: break;
	}
	switch (m)
	{
		case 0xd0: return;   // FNOP
		case 0xe0:
		case 0xe1:
			if (empty(s, 0))
			{
				if (stack_fault(s, false))
					set_st(s, 0, INDEFINITE);
				return;
			}
			set_st(s, 0, m == 0xe0 ? with_sign(st(s, 0), !sign_of(st(s, 0))) : with_sign(st(s, 0), false));
			s->fpu_status_word &= uint16_t(~SW_C1);
			return;
		case 0xe4: compare_st0(s, zero(false), false, false, 0); return;
		case 0xe5: examine(s); return;
		case 0xe8: case 0xe9: case 0xea: case 0xeb: case 0xec: case 0xed: case 0xee:
			load_push(s, constant(s, int(m - 0xe8)));
			return;
		default: break;
	}
	if (m >= 0xf0)
		one_operand_group(s, m);
	else
		invalid_opcode(s);
}

void esc_db(S *s, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		const uint32_t la = operand_address(s, m, true);
		switch (r)
		{
			case 0: load_value(s, 1, la); break;
			case 2: case 3: if (store_st0(s, 1, la) && r == 3) pop(s); break;
			case 5:
			{
				const floatx80 v = read80(s, la);
				if (!faulted(s))
					load_push(s, v);
				break;
			}
			case 7: if (store_st0(s, 5, la)) pop(s); break;
			default: invalid_opcode(s); break;
		}
		return;
	}
	switch (m)
	{
		case 0xe0: case 0xe1: case 0xe4: break;   // FNENI, FNDISI, FNSETPM: nothing on this unit
		case 0xe2:
			load_status(s, uint16_t(s->fpu_status_word & ~(0x3f | SW_SF)));
			break;
		case 0xe3: fninit(s); break;
		default: invalid_opcode(s); break;
	}
}

void esc_dd(S *s, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		const uint32_t la = operand_address(s, m, r < 4);
		switch (r)
		{
			case 0: load_value(s, 2, la); break;
			case 2: case 3: if (store_st0(s, 2, la) && r == 3) pop(s); break;
			case 4:   // FRSTOR
			{
				environment env;
				const uint32_t size = read_environment(s, la, env);
				floatx80 regs[8];
				for (int i = 0; i < 8; i++)
					regs[i] = read80(s, la + size + 10 * uint32_t(i));
				if (faulted(s))
					break;
				const int top = (env.sw >> 11) & 7;
				for (int i = 0; i < 8; i++)
				{
					s->fpu_exp[(top + i) & 7] = regs[i].sign_exponent;
					s->fpu_sig[(top + i) & 7] = regs[i].significand;
				}
				apply_environment(s, env);
				break;
			}
			case 6:   // FNSAVE
			{
				const uint32_t size = store_environment(s, la);
				for (int i = 0; i < 8; i++)
					write80(s, la + size + 10 * uint32_t(i), st(s, i));
				if (!faulted(s))
					fninit(s);
				break;
			}
			case 7: ww(s, la, status(s)); break;
			default: invalid_opcode(s); break;
		}
		return;
	}
	const int i = int(m & 7);
	switch (m & 0xf8)
	{
		case 0xc0: set_tag(s, phys(s, i), TAG_EMPTY); break;   // FFREE
		case 0xc8: fxch(s, i); break;
		case 0xd0: store_reg(s, i, false); break;
		case 0xd8: store_reg(s, i, true); break;
		case 0xe0: compare_st0(s, st(s, i), empty(s, i), true, 0); break;
		case 0xe8: compare_st0(s, st(s, i), empty(s, i), true, 1); break;
		default: invalid_opcode(s); break;
	}
}

void esc_df(S *s, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		const uint32_t la = operand_address(s, m, true);
		floatx80 v;
		switch (r)
		{
			case 0: load_value(s, 3, la); break;
			case 2: case 3: if (store_st0(s, 3, la) && r == 3) pop(s); break;
			case 4: if (load_bcd(s, la, v)) load_push(s, v); break;
			case 5:
			{
				const uint64_t bits = read64(s, la);
				if (!faulted(s))
					load_push(s, int64_to_floatx80(int64_t(bits)));
				break;
			}
			case 6: if (store_bcd(s, la)) pop(s); break;
			case 7: if (store_st0(s, 4, la)) pop(s); break;
			default: invalid_opcode(s); break;
		}
		return;
	}
	const int i = int(m & 7);
	switch (m & 0xf8)
	{
		case 0xc0: set_tag(s, phys(s, i), TAG_EMPTY); pop(s); break;   // FFREEP
		case 0xc8: fxch(s, i); break;
		case 0xd0: case 0xd8: store_reg(s, i, true); break;
		default:
			if (m == 0xe0)
				reg16(s, EAX) = status(s);
			else
				invalid_opcode(s);
			break;
	}
}

// Whether an escape is a control instruction: it neither waits for a
// pending exception nor records its pointers.
bool control_form(int escape, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		return (escape == 0xd9 && r >= 4) || (escape == 0xdd && (r == 4 || r == 6 || r == 7));
	}
	return (escape == 0xdb && m >= 0xe0 && m <= 0xe4) || (escape == 0xdf && m == 0xe0);
}

// The instructions that do not wait: FNSTENV FNSTCW FNSAVE FNSTSW FNCLEX
// FNINIT and the FNENI family.
bool no_wait(int escape, uint32_t m)
{
	if (m < 0xc0)
	{
		const int r = (m >> 3) & 7;
		return (escape == 0xd9 && (r == 6 || r == 7)) || (escape == 0xdd && (r == 6 || r == 7));
	}
	return (escape == 0xdb && m >= 0xe0 && m <= 0xe4) || (escape == 0xdf && m == 0xe0);
}

// A pending unmasked exception at a waiting instruction: interrupt 16
// with CR0.NE (true: the instruction does not run).
bool pending_error(S *s)
{
	if ((s->fpu_status_word & SW_ES) && (s->cr[0] & CR0_NE))
	{
		fault(s, 16);
		return true;
	}
	return false;
}

} // anonymous namespace

void x87_escape(S *s)
{
	const int escape = s->opcode;
	charge(s, CYC_MOV_REG_MEM);
	if (s->cr[0] & (CR0_EM | CR0_TS))
	{
		fault(s, 7);
		return;
	}
	const uint32_t m = fetch8(s);
	if (!no_wait(escape, m) && pending_error(s))
		return;
	if (!control_form(escape, m))
	{
		s->fpu_ip = s->prev_eip;
		s->fpu_cs = s->sreg[CS].selector;
		s->fpu_opcode = uint16_t((escape & 7) << 8 | m);
	}
	switch (escape)
	{
		case 0xd8:
			if (m < 0xc0)
				memory_arith(s, m, 0, operand_address(s, m, true));
			else if (((m >> 3) & 7) == 2 || ((m >> 3) & 7) == 3)
				compare_st0(s, st(s, int(m & 7)), empty(s, int(m & 7)), false, ((m >> 3) & 7) - 2);
			else
				arith_into(s, (m >> 3) & 7, 0, st(s, 0), st(s, int(m & 7)), empty(s, 0), empty(s, int(m & 7)), false);
			break;
		case 0xd9: esc_d9(s, m); break;
		case 0xda:
			if (m < 0xc0)
				memory_arith(s, m, 1, operand_address(s, m, true));
			else if (m == 0xe9)
				compare_st0(s, st(s, 1), empty(s, 1), true, 2);
			else
				invalid_opcode(s);
			break;
		case 0xdb: esc_db(s, m); break;
		case 0xdc:
		case 0xde:
		{
			if (m < 0xc0)
			{
				memory_arith(s, m, escape == 0xdc ? 2 : 3, operand_address(s, m, true));
				break;
			}
			const int r = (m >> 3) & 7, i = int(m & 7);
			const bool pops = escape == 0xde;
			if (r == 2 || r == 3)
			{
				// FCOM/FCOMP aliases, FCOMPP at DE D9
				if (escape == 0xdc || r == 2)
					compare_st0(s, st(s, i), empty(s, i), false, escape == 0xde ? 1 : r - 2);
				else if (m == 0xd9)
					compare_st0(s, st(s, 1), empty(s, 1), false, 2);
				else
					invalid_opcode(s);
				break;
			}
			// here ST(i) = ST(i) op ST(0), with the encodings of the reversed forms swapped
			const int op = r >= 4 ? r ^ 1 : r;
			arith_into(s, op, i, st(s, i), st(s, 0), empty(s, i), empty(s, 0), pops);
			break;
		}
		case 0xdd: esc_dd(s, m); break;
		default: esc_df(s, m); break;
	}
}

void x87_wait(S *s)
{
	charge(s, CYC_MOV_IMM_REG);
	if ((s->cr[0] & (CR0_MP | CR0_TS)) == (CR0_MP | CR0_TS))
	{
		fault(s, 7);
		return;
	}
	pending_error(s);
}

void no_x87_escape(S *s)
{
	if (s->cr[0] & (CR0_EM | CR0_TS))
	{
		charge(s, CYC_MOV_IMM_REG);
		fault(s, 7);
		return;
	}
	const uint32_t m = fetch8(s);
	if (m < 0xc0)
	{
		int seg;
		modrm_offset(s, m, seg);
	}
	charge(s, CYC_MOV_IMM_REG);
}

void x87_reset(S *s)
{
	s->fpu_control_word = 0;
	s->fpu_status_word = 0;
	s->fpu_tag_word = 0x5555;   // the registers hold zeros
	s->fpu_top = 0;
}

double x87_st_double(const S *s, int i)
{
	fenv env(s);
	float_rounding_mode = float_round_nearest_even;
	const float64 bits = floatx80_to_float64(st(s, i));
	double d;
	std::memcpy(&d, &bits, sizeof d);
	return d;
}

void x87_set_st_double(S *s, int i, double v)
{
	float64 bits;
	std::memcpy(&bits, &v, sizeof bits);
	fenv env(s);
	set_st(s, i, float64_to_floatx80(bits));
}

} // namespace i386core

void i386_set_ferr_callback(running_device *device, i386_ferr_func callback)
{
	static_cast<i386_cpu_state *>(cpu_get_context(device))->ferr_callback = callback;
}

double i386_fpu_st(const i386_cpu_state *s, int i) { return i386core::x87_st_double(s, i); }
void i386_fpu_set_st(i386_cpu_state *s, int i, double value) { i386core::x87_set_st_double(s, i, value); }
