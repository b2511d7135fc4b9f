// softfloat_x80.cpp - extended precision operations. Results of add,
// subtract, multiply, divide and square root are rounded at the precision
// in floatx80_rounding_precision; the remainder at 80 bits.
//
// Extended values are not canonicalised: an exponent field of 0 is a
// denormal or zero, a nonzero exponent keeps its significand as it is, and
// 0x7FFF is a NaN when bits 62-0 are not all zero. Multiply, divide and
// square root normalise unnormal operands (nonzero exponent, bit 63 clear)
// first: the quotient and root estimates need a normalised significand,
// and without it a divide or root of an unnormal from guest memory can
// spend about 2^64 steps correcting its estimate.
#include "lib/float/softfloat.h"
#include "lib/float/softfloat_prim.h"

// The integer bit is stored explicitly in this format, so the tests below shift a significand left
// by one to look at the fraction alone.
static constexpr uint64_t INT_BIT = 0x8000000000000000ULL;

static inline floatx80 invalid_nan()
{
	float_raise_flags(float_flag_invalid);
	return floatx80_default_nan;
}

static inline floatx80 infinity(int sign) { return pack_floatx80(sign, 0x7FFF, INT_BIT); }
static inline floatx80 zero(int sign) { return pack_floatx80(sign, 0, 0); }
static inline int precision() { return floatx80_rounding_precision; }

// Brings an operand of a finite nonzero exponent field or of field 0 to a
// significand with bit 63 set; false for a zero significand.
static inline bool normalize_operand(int *exp, uint64_t *sig)
{
	if (*sig == 0)
		return false;
	// An exponent field of 0 scales as 1.
	if (*exp == 0)
		*exp = 1;
	// The exponent may drop to zero or below. A denormal with significand 1 gets exponent 1,
	// shifts by 63 and ends at -62.
	const int s = count_leading_zeros64(*sig);
	*sig <<= s;
	*exp -= s;
	return true;
}

// An operand of exponent field 0 is a denormal or zero and is normalised;
// any other is taken as it is, an unnormal too. False for the zero.
static inline bool normalize_denormal(int *exp, uint64_t *sig)
{
	if (*exp != 0)
		return true;
	if (*sig == 0)
		return false;
	floatx80_normalize_subnormal(*sig, exp, sig);
	return true;
}

// Significands fill all 64 bits, so there is no headroom as in the narrower formats. Bits shifted
// out of the smaller operand go to x, and z with x is then rounded as one value.
static floatx80 add_magnitudes(floatx80 a, floatx80 b, int sign)
{
	uint64_t ma = a.significand, mb = b.significand, x = 0, z;
	const int ea = extract_floatx80_exp(a), eb = extract_floatx80_exp(b);
	int d = ea - eb, ez;
	if (d > 0)
	{
		if (ea == 0x7FFF)
			return (ma << 1) ? floatx80_propagate_nan(a, b) : a;
		// An exponent field of 0 scales as 1, so the real distance is one less.
		if (eb == 0)
			d--;
		shift64_extra_right_jamming(mb, 0, d, &mb, &x);
		ez = ea;
	}
	else if (d < 0)
	{
		// The infinity is rebuilt with the passed sign, since for a subtraction b's own sign is
		// the wrong one.
		if (eb == 0x7FFF)
			return (mb << 1) ? floatx80_propagate_nan(a, b) : infinity(sign);
		if (ea == 0)
			d++;
		shift64_extra_right_jamming(ma, 0, -d, &ma, &x);
		ez = eb;
	}
	else
	{
		if (ea == 0x7FFF)
			return ((ma | mb) << 1) ? floatx80_propagate_nan(a, b) : a;
		ez = ea == 0 ? 1 : ea;
	}
	z = ma + mb;
	// A sum smaller than an addend has wrapped past 2^64. 1.0 + 1.0 wraps to 0, and the branch
	// makes it INT_BIT with the exponent one higher, which is 2.0. Without a carry, bit 63 may
	// still be clear, as for two denormals, and then the sum is normalised.
	if (z < ma)
	{
		// The carry out of bit 63 becomes the integer bit.
		shift64_extra_right_jamming(z, x, 1, &z, &x);
		z |= INT_BIT;
		ez++;
	}
	else if (int64_t(z) >= 0)
		return floatx80_normalize_round_and_pack(precision(), sign, ez, z, x);
	return floatx80_round_and_pack(precision(), sign, ez, z, x);
}

// Returns |a| - |b| with the passed sign, flipped when b is the larger.
static floatx80 sub_magnitudes(floatx80 a, floatx80 b, int sign)
{
	uint64_t ma = a.significand, mb = b.significand, x = 0, z;
	int ea = extract_floatx80_exp(a), eb = extract_floatx80_exp(b);
	int d = ea - eb, ez;
	if (d > 0)
	{
		if (ea == 0x7FFF)
			return (ma << 1) ? floatx80_propagate_nan(a, b) : a;
		if (eb == 0)
			d--;
		// The shift keeps a full 128-bit value with a sticky lowest bit, because the subtraction
		// after it borrows from the low word.
		shift128_right_jamming(mb, 0, d, &mb, &x);
		sub128(ma, 0, mb, x, &z, &x);
		ez = ea;
	}
	else if (d < 0)
	{
		if (eb == 0x7FFF)
			return (mb << 1) ? floatx80_propagate_nan(a, b) : infinity(sign ^ 1);
		if (ea == 0)
			d++;
		shift128_right_jamming(ma, 0, -d, &ma, &x);
		sub128(mb, 0, ma, x, &z, &x);
		ez = eb;
		sign ^= 1;
	}
	else
	{
		if (ea == 0x7FFF)
			return ((ma | mb) << 1) ? floatx80_propagate_nan(a, b) : invalid_nan();
		if (ea == 0)
			ea = eb = 1;
		// Equal values cancel to +0, or to -0 when rounding down.
		if (ma == mb)
			return zero(float_rounding_mode == float_round_down);
		if (mb < ma)
		{
			z = ma - mb;
			ez = ea;
		}
		else
		{
			z = mb - ma;
			ez = eb;
			sign ^= 1;
		}
	}
	// Cancellation can leave leading zeros, so the difference is normalised before rounding.
	return floatx80_normalize_round_and_pack(precision(), sign, ez, z, x);
}

floatx80 floatx80_add(floatx80 a, floatx80 b)
{
	const int sa = extract_floatx80_sign(a);
	return sa == extract_floatx80_sign(b) ? add_magnitudes(a, b, sa) : sub_magnitudes(a, b, sa);
}

// Equal signs make this a difference of magnitudes; otherwise b's magnitude is added on a's side.
floatx80 floatx80_sub(floatx80 a, floatx80 b)
{
	const int sa = extract_floatx80_sign(a);
	return sa == extract_floatx80_sign(b) ? sub_magnitudes(a, b, sa) : add_magnitudes(a, b, sa);
}

floatx80 floatx80_mul(floatx80 a, floatx80 b)
{
	uint64_t ma = a.significand, mb = b.significand;
	int ea = extract_floatx80_exp(a), eb = extract_floatx80_exp(b);
	const int s = extract_floatx80_sign(a) ^ extract_floatx80_sign(b);
	if (ea == 0x7FFF)
	{
		// NaNs are handled before the infinity rules, including a NaN in b while a is infinite.
		if ((ma << 1) || (eb == 0x7FFF && (mb << 1)))
			return floatx80_propagate_nan(a, b);
		// Infinity times zero has no value and is invalid.
		if ((eb | mb) == 0)
			return invalid_nan();
		return infinity(s);
	}
	if (eb == 0x7FFF)
	{
		if (mb << 1)
			return floatx80_propagate_nan(a, b);
		if ((ea | ma) == 0)
			return invalid_nan();
		return infinity(s);
	}
	if (!normalize_denormal(&ea, &ma) || !normalize_denormal(&eb, &mb))
		return zero(s);
	// The offset is one below the bias, which assumes a product of 2 or more, with its top bit at
	// 127. For 1.0 * 1.0 it gives 0x4000; the product's top bit is at 126, so the shift below
	// lowers the exponent to 0x3FFF.
	int ez = ea + eb - 0x3FFE;
	uint64_t z, x;
	mul64_to_128(ma, mb, &z, &x);
	if (int64_t(z) >= 0)
	{
		short_shift128_left(z, x, 1, &z, &x);
		ez--;
	}
	return floatx80_round_and_pack(precision(), s, ez, z, x);
}

// Builds the quotient in two words: z is the result's significand and x the bits below it that
// decide rounding. Each is estimated, then stepped down until its remainder isn't negative.
floatx80 floatx80_div(floatx80 a, floatx80 b)
{
	uint64_t ma = a.significand, mb = b.significand;
	int ea = extract_floatx80_exp(a), eb = extract_floatx80_exp(b);
	const int s = extract_floatx80_sign(a) ^ extract_floatx80_sign(b);
	if (ea == 0x7FFF)
	{
		if (ma << 1)
			return floatx80_propagate_nan(a, b);
		if (eb == 0x7FFF)
			return (mb << 1) ? floatx80_propagate_nan(a, b) : invalid_nan();
		return infinity(s);
	}
	if (eb == 0x7FFF)
		return (mb << 1) ? floatx80_propagate_nan(a, b) : zero(s);
	if (!normalize_operand(&eb, &mb))
	{
		// Zero by zero is invalid, and must be sorted out before the divide-by-zero flag is
		// raised.
		if (ma == 0)
			return invalid_nan();
		float_raise_flags(float_flag_divbyzero);
		return infinity(s);
	}
	if (!normalize_denormal(&ea, &ma))
		return zero(s);
	int ez = ea - eb + 0x3FFE;
	uint64_t r = 0;
	// Halving the dividend keeps the quotient within 64 bits; the bit that falls off is kept in r.
	// For 1.0 / 1.0 the quotient becomes 2^63 and the exponent 0x3FFF.
	if (mb <= ma)
	{
		shift128_right(ma, 0, 1, &ma, &r);
		ez++;
	}
	uint64_t z = estimate_div128_to_64(ma, r, mb);
	uint64_t t0, t1, r0, r1, r2;
	mul64_to_128(mb, z, &t0, &t1);
	sub128(ma, r, t0, t1, &r0, &r1);
	// While the remainder is negative the quotient is too large, so one is taken off and the
	// divisor returned to the remainder.
	while (int64_t(r0) < 0)
	{
		z--;
		add128(r0, r1, 0, mb, &r0, &r1);
	}
	// Dividing the remainder again gives the next 64 quotient bits.
	uint64_t x = estimate_div128_to_64(r1, 0, mb);
	// The shift drops the top bit, so this catches x just above 0 and just above 2^63, the exact
	// and halfway cases. Only there can an estimate a little too high change the rounding.
	if (uint64_t(x << 1) <= 8)
	{
		mul64_to_128(mb, x, &t0, &t1);
		sub128(r1, 0, t0, t1, &r1, &r2);
		while (int64_t(r1) < 0)
		{
			x--;
			add128(r1, r2, 0, mb, &r1, &r2);
		}
		// A remainder left over marks the result as inexact in the lowest bit.
		x |= ((r1 | r2) != 0);
	}
	return floatx80_round_and_pack(precision(), s, ez, z, x);
}

// Finds the remainder of a by b through exact integer arithmetic; there is no quotient estimate to
// correct.
floatx80 floatx80_rem(floatx80 a, floatx80 b)
{
	uint64_t ma = a.significand, mb = b.significand;
	int ea = extract_floatx80_exp(a), eb = extract_floatx80_exp(b);
	if (ea == 0x7FFF)
	{
		if ((ma << 1) || (eb == 0x7FFF && (mb << 1)))
			return floatx80_propagate_nan(a, b);
		return invalid_nan();
	}
	if (eb == 0x7FFF)
		return (mb << 1) ? floatx80_propagate_nan(a, b) : a;
	if (eb == 0)
	{
		if (mb == 0)
			return invalid_nan();
		floatx80_normalize_subnormal(mb, &eb, &mb);
	}
	if (ea == 0)
	{
		if ((ma << 1) == 0)
			return a;
		floatx80_normalize_subnormal(ma, &ea, &ma);
	}
	// A divisor with a nonzero exponent always counts as normalised.
	mb |= INT_BIT;
	const int d = ea - eb;
	// Here |a| is less than half of |b|, so the nearest quotient is 0 and a comes back unchanged.
	if (d < -1)
		return a;
	const int e = d < 0 ? ea : eb;
	// At d = -1 the units are those of a and the divisor doubles. That can take 65 bits, hence the
	// cast before the shift.
	const wide_remainder r = exact_remainder(ma, d < 0 ? 0 : d, (unsigned __int128)mb << (d < 0 ? 1 : 0));
	const int sign = extract_floatx80_sign(a) ^ r.negative;
	if (r.magnitude == 0)
		return zero(sign);
	// The 128-bit magnitude is passed as two words. Its unit sits at the bottom of the low word,
	// so the exponent is raised by 64.
	return floatx80_normalize_round_and_pack(80, sign, e + 64, uint64_t(r.magnitude >> 64), uint64_t(r.magnitude));
}

// Finds the root in two words, as division does: z first, then x from the remainder. The pair is
// held one bit low until the end.
floatx80 floatx80_sqrt(floatx80 a)
{
	uint64_t ma = a.significand;
	int ea = extract_floatx80_exp(a);
	const int sa = extract_floatx80_sign(a);
	if (ea == 0x7FFF)
	{
		if (ma << 1)
			return floatx80_propagate_nan(a, a);
		return sa ? invalid_nan() : a;
	}
	// Minus zero is returned as it is; other negative operands are invalid.
	if (sa)
		return (ea | ma) == 0 ? a : invalid_nan();
	if (!normalize_operand(&ea, &ma))
		return zero(0);
	// Half the unbiased exponent, rounded down: 4.0 has ea = 0x4001 and gives 0x4000, the exponent
	// of 2.0.
	const int ez = ((ea - 0x3FFF) >> 1) + 0x3FFF;
	const uint64_t e = estimate_sqrt32(ea, uint32_t(ma >> 32));
	uint64_t a1, t0, t1, t2, t3, r0, r1, r2, r3;
	// Shifts by 3 for an odd field, which is an even unbiased exponent, and by 2 otherwise. The
	// shorter shift keeps the factor of 2 that halving the exponent left over.
	shift128_right(ma, 0, 2 + (ea & 1), &ma, &a1);
	// A Newton step averages the 32-bit estimate with the operand divided by it.
	uint64_t z = estimate_div128_to_64(ma, a1, e << 32) + (e << 30);
	// w stays equal to 2z, so it must change along with z. It serves the corrections, the divisor
	// for x and finally the high word of the result.
	uint64_t w = z << 1;
	mul64_to_128(z, z, &t0, &t1);
	sub128(ma, a1, t0, t1, &r0, &r1);
	while (int64_t(r0) < 0)
	{
		z--;
		w -= 2;
		// Lowering z by one reduces its square by 2z+1 in terms of the new z, and that amount goes
		// back into the remainder.
		add128(r0, r1, z >> 63, w | 1, &r0, &r1);
	}
	// Since (z + x)^2 is about z^2 + 2zx for a small x, the remainder divided by w gives the next
	// word.
	uint64_t x = estimate_div128_to_64(r1, 0, w);
	// The top two bits of x are ignored: one moves into the significand at the end, the other
	// becomes the half bit. Small lower bits mean a nearly exact or halfway root, which needs the
	// full remainder.
	if ((x & 0x3FFFFFFFFFFFFFFFULL) <= 5)
	{
		if (x == 0)
			x = 1;
		// Takes 2zx and then x^2 off, which leaves the operand minus the square of the whole
		// two-word root.
		mul64_to_128(w, x, &t1, &t2);
		sub128(r1, 0, t1, t2, &r1, &r2);
		mul64_to_128(x, x, &t2, &t3);
		sub192(r1, r2, 0, 0, t2, t3, &r1, &r2, &r3);
		while (int64_t(r1) < 0)
		{
			x--;
			// Forms twice the lowered root plus one over two words, with w as the part from z.
			short_shift128_left(0, x, 1, &t2, &t3);
			t3 |= 1;
			t2 |= w;
			add192(r1, r2, r3, 0, t2, t3, &r1, &r2, &r3);
		}
		x |= ((r1 | r2 | r3) != 0);
	}
	uint64_t z0, x1;
	// Doubles the root into place. The bit leaving x lands in the lowest bit of w, which is clear
	// because w is even.
	short_shift128_left(0, x, 1, &z0, &x1);
	z0 |= w;
	return floatx80_round_and_pack(precision(), 0, ez, z0, x1);
}

floatx80 floatx80_round_to_int(floatx80 a)
{
	const int ea = extract_floatx80_exp(a);
	// 0x403E is the bias plus 63; from there on the last significand bit is worth 1 or more.
	if (ea >= 0x403E)
		return (ea == 0x7FFF && (a.significand << 1)) ? floatx80_propagate_nan(a, a) : a;
	const int sa = extract_floatx80_sign(a);
	const int mode = float_rounding_mode;
	if (ea < 0x3FFF)
	{
		if (ea == 0 && (a.significand << 1) == 0)
			return a;
		float_raise_flags(float_flag_inexact);
		switch (mode)
		{
		case float_round_nearest_even:
			// Field 0x3FFE covers 0.5 up to 1. Exactly 0.5 has no fraction bits and rounds to the
			// even 0.
			if (ea == 0x3FFE && (a.significand << 1))
				return pack_floatx80(sa, 0x3FFF, INT_BIT);
			break;
		case float_round_down:
			return sa ? pack_floatx80(1, 0x3FFF, INT_BIT) : zero(0);
		case float_round_up:
			return sa ? zero(1) : pack_floatx80(0, 0x3FFF, INT_BIT);
		}
		return zero(sa);
	}
	// The significand bit worth 1: bit 63 for values from 1 up to 2, one lower for each higher
	// exponent.
	const uint64_t unit = uint64_t(1) << (0x403E - ea);
	const uint64_t mask = unit - 1;
	floatx80 z = a;
	if (mode == float_round_nearest_even)
	{
		// A tie leaves the bits under the mask zero and clears the unit bit to reach the even
		// neighbour, so 2.5 gives 2.
		z.significand += unit >> 1;
		if ((z.significand & mask) == 0)
			z.significand &= ~unit;
	}
	else if (mode != float_round_to_zero && (sa ^ (mode == float_round_up)))
		z.significand += mask;
	z.significand &= ~mask;
	// Rounding up carried out of bit 63, so the result is the next power of two. 3.5 wraps to 0
	// and becomes 4.0. The increment can't reach the sign bit, as the exponent is below 0x403E
	// here.
	if (z.significand == 0)
	{
		z.sign_exponent++;
		z.significand = INT_BIT;
	}
	if (z.significand != a.significand)
		float_raise_flags(float_flag_inexact);
	return z;
}

namespace {
// The operations the comparison macro needs, under the names format32 and format64 use for them.
struct x80_order
{
	using F = floatx80;
	static bool is_nan(F a) { return floatx80_is_nan(a); }
	static bool is_signaling(F a) { return floatx80_is_signaling_nan(a); }
	static int sign(F a) { return extract_floatx80_sign(a); }
	static bool same(F a, F b) { return a.sign_exponent == b.sign_exponent && a.significand == b.significand; }
	// +0 and -0; other encodings of one value do not compare equal.
	static bool both_zero(F a, F b)
	{
		return ((a.sign_exponent | b.sign_exponent) & 0x7FFF) == 0 && (a.significand | b.significand) == 0;
	}
	// Compares the sign and exponent word first and the significand after it, as one unsigned
	// 128-bit number, so it orders magnitudes when the signs are equal.
	static bool below(F a, F b) { return lt128(a.sign_exponent, a.significand, b.sign_exponent, b.significand); }
};
} // namespace

SOFTFLOAT_COMPARISONS(floatx80, x80_order)
