// softfloat_f128.cpp - quad precision operations: the single-precision
// treatment of special operands with the quad constants, and 128-bit to
// 256-bit intermediates.
#include "lib/float/softfloat.h"
#include "lib/float/softfloat_prim.h"

// Quad arithmetic, rounding to an integer and comparison. The arithmetic functions unpack their
// operands, settle NaNs, infinities and zeros first, then compute a significand and pass it to a
// shared rounding routine. INT_BIT is the implicit leading one, bit 48 of the upper word. Packing
// adds that bit into the exponent field, which is why the exponents passed on are one too small.
// Rounding to an integer and the comparisons work on the encoding itself. The rounding mode is
// read from the process-wide byte, and exceptions are ORed into the sticky flags.
static constexpr uint64_t INT_BIT = 0x0001000000000000ULL;

static inline float128 invalid_nan()
{
	float_raise_flags(float_flag_invalid);
	return float128_default_nan;
}

static inline float128 infinity(int sign) { return pack_float128(sign, 0x7FFF, 0, 0); }
static inline float128 zero(int sign) { return pack_float128(sign, 0, 0, 0); }

// Adds the magnitudes of a and b and gives the result the passed sign, which is a's; b's own sign
// is ignored, since a subtraction arrives here with b of the opposite sign.
static float128 add_magnitudes(float128 a, float128 b, int sign)
{
	uint64_t a0 = extract_float128_frac0(a), a1 = a.low, b0 = extract_float128_frac0(b), b1 = b.low;
	uint64_t z0, z1, z2 = 0;
	const int ea = extract_float128_exp(a), eb = extract_float128_exp(b);
	int d = ea - eb, ez;
	if (d == 0)
	{
		if (ea == 0x7FFF)
			return (a0 | a1 | b0 | b1) ? float128_propagate_nan(a, b) : a;
		add128(a0, a1, b0, b1, &z0, &z1);
		// Two subnormals add exactly. A carry into bit 48 lands in the exponent field and turns
		// the result into a normal number of exponent 1 by itself.
		if (ea == 0)
			return pack_float128(sign, 0, z0, z1);
		// The two integer bits sum to 2 * INT_BIT. Halving moves that to bit 48 and raises the
		// exponent by one, so ea is already the value one below the final field.
		z0 |= 2 * INT_BIT;
		shift128_extra_right_jamming(z0, z1, 0, 1, &z0, &z1, &z2);
		return float128_round_and_pack(sign, ea, z0, z1, z2);
	}
	if (d > 0)
	{
		if (ea == 0x7FFF)
			return (a0 | a1) ? float128_propagate_nan(a, b) : a;
		// A subnormal has the scale of exponent 1, not 0, and no integer bit, so the distance
		// shrinks by one.
		if (eb == 0)
			d--;
		else
			b0 |= INT_BIT;
		shift128_extra_right_jamming(b0, b1, 0, d, &b0, &b1, &z2);
		ez = ea;
	}
	else
	{
		if (eb == 0x7FFF)
			return (b0 | b1) ? float128_propagate_nan(a, b) : infinity(sign);
		if (ea == 0)
			d++;
		else
			a0 |= INT_BIT;
		shift128_extra_right_jamming(a0, a1, 0, -d, &a0, &a1, &z2);
		ez = eb;
	}
	// This supplies the integer bit of the larger operand, whichever it is. If b is larger, bit 48
	// of the aligned a is clear, so setting it there gives the same sum.
	a0 |= INT_BIT;
	add128(a0, a1, b0, b1, &z0, &z1);
	ez--;
	if (z0 >= 2 * INT_BIT)
	{
		ez++;
		shift128_extra_right_jamming(z0, z1, z2, 1, &z0, &z1, &z2);
	}
	return float128_round_and_pack(sign, ez, z0, z1, z2);
}

// Subtracts the magnitude of b from that of a; sign is a's and flips when b is the larger. Both
// significands move up 14 bits, integer bit to bit 62 (ONE), leaving guard bits below for the
// alignment shift to jam into.
static float128 sub_magnitudes(float128 a, float128 b, int sign)
{
	constexpr uint64_t ONE = 0x4000000000000000ULL;
	uint64_t a0, a1, b0, b1, z0, z1;
	short_shift128_left(extract_float128_frac0(a), a.low, 14, &a0, &a1);
	short_shift128_left(extract_float128_frac0(b), b.low, 14, &b0, &b1);
	int ea = extract_float128_exp(a), eb = extract_float128_exp(b);
	int d = ea - eb;
	bool b_bigger;
	if (d > 0)
	{
		if (ea == 0x7FFF)
			return (a0 | a1) ? float128_propagate_nan(a, b) : a;
		if (eb == 0)
			d--;
		else
			b0 |= ONE;
		shift128_right_jamming(b0, b1, d, &b0, &b1);
		a0 |= ONE;
		b_bigger = false;
	}
	else if (d < 0)
	{
		if (eb == 0x7FFF)
			return (b0 | b1) ? float128_propagate_nan(a, b) : infinity(sign ^ 1);
		if (ea == 0)
			d++;
		else
			a0 |= ONE;
		shift128_right_jamming(a0, a1, -d, &a0, &a1);
		b0 |= ONE;
		b_bigger = true;
	}
	else
	{
		if (ea == 0x7FFF)
			return (a0 | a1 | b0 | b1) ? float128_propagate_nan(a, b) : invalid_nan();
		if (ea == 0)
			ea = eb = 1;
		// An exact zero difference is +0, or -0 when rounding down. Catching it here also keeps a
		// zero significand out of the normalising step.
		if (eq128(a0, a1, b0, b1))
			return zero(float_rounding_mode == float_round_down);
		b_bigger = lt128(a0, a1, b0, b1);
	}
	if (b_bigger)
	{
		sub128(b0, b1, a0, a1, &z0, &z1);
		// The 15 is the 14-bit scaling plus the one that the integer bit adds back in packing.
		return float128_normalize_round_and_pack(sign ^ 1, eb - 15, z0, z1);
	}
	sub128(a0, a1, b0, b1, &z0, &z1);
	return float128_normalize_round_and_pack(sign, ea - 15, z0, z1);
}

float128 float128_add(float128 a, float128 b)
{
	const int sa = extract_float128_sign(a);
	return sa == extract_float128_sign(b) ? add_magnitudes(a, b, sa) : sub_magnitudes(a, b, sa);
}

float128 float128_sub(float128 a, float128 b)
{
	// b is handed over unnegated, so a NaN operand reaches propagation with its own sign.
	const int sa = extract_float128_sign(a);
	return sa == extract_float128_sign(b) ? sub_magnitudes(a, b, sa) : add_magnitudes(a, b, sa);
}

float128 float128_mul(float128 a, float128 b)
{
	uint64_t a0 = extract_float128_frac0(a), a1 = a.low, b0 = extract_float128_frac0(b), b1 = b.low;
	int ea = extract_float128_exp(a), eb = extract_float128_exp(b);
	const int s = extract_float128_sign(a) ^ extract_float128_sign(b);
	if (ea == 0x7FFF)
	{
		if ((a0 | a1) || (eb == 0x7FFF && (b0 | b1)))
			return float128_propagate_nan(a, b);
		// Infinity times zero is invalid; infinity times any other number is an infinity.
		if ((uint64_t(eb) | b0 | b1) == 0)
			return invalid_nan();
		return infinity(s);
	}
	if (eb == 0x7FFF)
	{
		if (b0 | b1)
			return float128_propagate_nan(a, b);
		if ((uint64_t(ea) | a0 | a1) == 0)
			return invalid_nan();
		return infinity(s);
	}
	if (ea == 0)
	{
		if ((a0 | a1) == 0)
			return zero(s);
		float128_normalize_subnormal(a0, a1, &ea, &a0, &a1);
	}
	if (eb == 0)
	{
		if ((b0 | b1) == 0)
			return zero(s);
		float128_normalize_subnormal(b0, b1, &eb, &b0, &b1);
	}
	// Removes one bias (0x3FFF) and one more for the integer bit. For 1 * 1 this gives 0x3FFE,
	// which packing raises to 0x3FFF.
	int ez = ea + eb - 0x4000;
	a0 |= INT_BIT;
	// b with its integer bit, shifted left 16: the integer bit leaves the
	// 128 bits and comes back as a added to the upper words.
	short_shift128_left(b0, b1, 16, &b0, &b1);
	uint64_t z0, z1, z2, z3;
	mul128_to_256(a0, a1, b0, b1, &z0, &z1, &z2, &z3);
	add128(z0, z1, a0, a1, &z0, &z1);
	z2 |= (z3 != 0);
	// The product of two significands in [1, 2) lies in [1, 4); 1.5 * 1.5 = 2.25, for example,
	// needs this one-bit shift.
	if (z0 >= 2 * INT_BIT)
	{
		shift128_extra_right_jamming(z0, z1, z2, 1, &z0, &z1, &z2);
		ez++;
	}
	return float128_round_and_pack(s, ez, z0, z1, z2);
}

float128 float128_div(float128 a, float128 b)
{
	uint64_t a0 = extract_float128_frac0(a), a1 = a.low, b0 = extract_float128_frac0(b), b1 = b.low;
	int ea = extract_float128_exp(a), eb = extract_float128_exp(b);
	const int s = extract_float128_sign(a) ^ extract_float128_sign(b);
	if (ea == 0x7FFF)
	{
		if (a0 | a1)
			return float128_propagate_nan(a, b);
		if (eb == 0x7FFF)
			return (b0 | b1) ? float128_propagate_nan(a, b) : invalid_nan();
		return infinity(s);
	}
	if (eb == 0x7FFF)
		return (b0 | b1) ? float128_propagate_nan(a, b) : zero(s);
	if (eb == 0)
	{
		if ((b0 | b1) == 0)
		{
			if ((uint64_t(ea) | a0 | a1) == 0)
				return invalid_nan();
			// Only a finite nonzero dividend gets here: 0 / 0 is invalid, and infinity / 0 has
			// already returned without a flag.
			float_raise_flags(float_flag_divbyzero);
			return infinity(s);
		}
		float128_normalize_subnormal(b0, b1, &eb, &b0, &b1);
	}
	if (ea == 0)
	{
		if ((a0 | a1) == 0)
			return zero(s);
		float128_normalize_subnormal(a0, a1, &ea, &a0, &a1);
	}
	int ez = ea - eb + 0x3FFD;
	short_shift128_left(a0 | INT_BIT, a1, 15, &a0, &a1);
	short_shift128_left(b0 | INT_BIT, b1, 15, &b0, &b1);
	// Keeps the dividend below the divisor, so the quotient is a fraction in [1/2, 1) with bit 63
	// of z0 set. For 1 / 1 the dividend is halved and ez becomes 0x3FFE. The halving loses
	// nothing, as the low 15 bits are zero.
	if (le128(b0, b1, a0, a1))
	{
		shift128_right(a0, a1, 1, &a0, &a1);
		ez++;
	}
	uint64_t t0, t1, t2, r0, r1, r2, r3;
	uint64_t z0 = estimate_div128_to_64(a0, a1, b0);
	mul128_by_64_to_192(b0, b1, z0, &t0, &t1, &t2);
	sub192(a0, a1, 0, t0, t1, t2, &r0, &r1, &r2);
	// The estimate divides by the upper word of b alone and so may be too high. A negative
	// remainder shows this; each step down adds the divisor back.
	while (int64_t(r0) < 0)
	{
		z0--;
		add192(r0, r1, r2, 0, b0, b1, &r0, &r1, &r2);
	}
	uint64_t z1 = estimate_div128_to_64(r1, r2, b0);
	// The final shift drops 15 bits of z1: a half bit and 14 that matter only as zero or nonzero.
	// A slightly high estimate can change the rounding only when those 14 are close to zero, so
	// only then is the exact remainder worked out.
	if ((z1 & 0x3FFF) <= 4)
	{
		mul128_by_64_to_192(b0, b1, z1, &t0, &t1, &t2);
		sub192(r1, r2, 0, t0, t1, t2, &r1, &r2, &r3);
		while (int64_t(r1) < 0)
		{
			z1--;
			add192(r1, r2, r3, 0, b0, b1, &r1, &r2, &r3);
		}
		z1 |= ((r1 | r2 | r3) != 0);
	}
	uint64_t z2;
	shift128_extra_right_jamming(z0, z1, 0, 15, &z0, &z1, &z2);
	return float128_round_and_pack(s, ez, z0, z1, z2);
}

float128 float128_rem(float128 a, float128 b)
{
	uint64_t a0 = extract_float128_frac0(a), a1 = a.low, b0 = extract_float128_frac0(b), b1 = b.low;
	int ea = extract_float128_exp(a), eb = extract_float128_exp(b);
	if (ea == 0x7FFF)
	{
		if ((a0 | a1) || (eb == 0x7FFF && (b0 | b1)))
			return float128_propagate_nan(a, b);
		return invalid_nan();
	}
	if (eb == 0x7FFF)
		return (b0 | b1) ? float128_propagate_nan(a, b) : a;
	if (eb == 0)
	{
		if ((b0 | b1) == 0)
			return invalid_nan();
		float128_normalize_subnormal(b0, b1, &eb, &b0, &b1);
	}
	if (ea == 0)
	{
		if ((a0 | a1) == 0)
			return a;
		float128_normalize_subnormal(a0, a1, &ea, &a0, &a1);
	}
	const int d = ea - eb;
	// Here |a| is below half of |b|, so the nearest quotient is 0 and a is the exact remainder.
	if (d < -1)
		return a;
	const unsigned __int128 ma = ((unsigned __int128)(a0 | INT_BIT) << 64) | a1;
	const unsigned __int128 mb = ((unsigned __int128)(b0 | INT_BIT) << 64) | b1;
	// The remainder is counted in units of the smaller exponent's last place. With d = -1 that is
	// a's, so b is doubled instead of a being scaled.
	const int e = d < 0 ? ea : eb;
	const wide_remainder r = exact_remainder(ma, d < 0 ? 0 : d, d < 0 ? mb << 1 : mb);
	// A quotient rounded up reverses the sign of a. For 5 rem 3, the quotient 1 leaves 2, more
	// than half of 3, so the result is 3 - 2 = 1 with the sign flipped: -1.
	const int sign = extract_float128_sign(a) ^ r.negative;
	if (r.magnitude == 0)
		return zero(sign);
	return float128_normalize_round_and_pack(sign, e - 1, uint64_t(r.magnitude >> 64), uint64_t(r.magnitude));
}

float128 float128_sqrt(float128 a)
{
	uint64_t a0 = extract_float128_frac0(a), a1 = a.low;
	int ea = extract_float128_exp(a);
	const int sa = extract_float128_sign(a);
	if (ea == 0x7FFF)
	{
		if (a0 | a1)
			return float128_propagate_nan(a, a);
		return sa ? invalid_nan() : a;
	}
	// The root of -0 is -0; any other negative operand is invalid.
	if (sa)
		return (uint64_t(ea) | a0 | a1) == 0 ? a : invalid_nan();
	if (ea == 0)
	{
		if ((a0 | a1) == 0)
			return zero(0);
		float128_normalize_subnormal(a0, a1, &ea, &a0, &a1);
	}
	// Halves the unbiased exponent, rounding down. For 4, ea = 0x4001 gives 0x3FFF, which packing
	// raises to 0x4000, the exponent of 2.
	const int ez = ((ea - 0x3FFF) >> 1) + 0x3FFE;
	a0 |= INT_BIT;
	const uint64_t e = estimate_sqrt32(ea, uint32_t(a0 >> 17));
	// The bias is odd, so an even ea means an odd true exponent; the extra shift then doubles the
	// radicand to make up for the halving.
	short_shift128_left(a0, a1, 13 - (ea & 1), &a0, &a1);
	// One Newton step, (a / e + e) / 2, with the halving built into the shifts. The integer bit of
	// the root lands at bit 62.
	uint64_t z0 = estimate_div128_to_64(a0, a1, e << 32) + (e << 30);
	uint64_t w = z0 << 1;
	uint64_t t0, t1, t2, t3, r0, r1, r2, r3;
	mul64_to_128(z0, z0, &t0, &t1);
	sub128(a0, a1, t0, t1, &r0, &r1);
	while (int64_t(r0) < 0)
	{
		z0--;
		w -= 2;
		// Lowering the root from z + 1 to z gives back 2z + 1, which is what this adds to the
		// remainder.
		add128(r0, r1, z0 >> 63, w | 1, &r0, &r1);
	}
	uint64_t z1 = estimate_div128_to_64(r1, 0, w);
	// As in division, but 14 bits are dropped here, so 13 of them act as sticky bits.
	if ((z1 & 0x1FFF) <= 5)
	{
		if (z1 == 0)
			z1 = 1;
		mul64_to_128(w, z1, &t1, &t2);
		sub128(r1, 0, t1, t2, &r1, &r2);
		mul64_to_128(z1, z1, &t2, &t3);
		sub192(r1, r2, 0, 0, t2, t3, &r1, &r2, &r3);
		while (int64_t(r1) < 0)
		{
			z1--;
			short_shift128_left(0, z1, 1, &t2, &t3);
			t3 |= 1;
			// w is 2 * z0 and therefore even, so the bit carried out of 2 * z1 can be ORed in.
			t2 |= w;
			add192(r1, r2, r3, 0, t2, t3, &r1, &r2, &r3);
		}
		z1 |= ((r1 | r2 | r3) != 0);
	}
	uint64_t z2;
	shift128_extra_right_jamming(z0, z1, 0, 14, &z0, &z1, &z2);
	return float128_round_and_pack(0, ez, z0, z1, z2);
}

// Rounds within the encoding: a carry out of the fraction runs into the exponent field and gives
// the next power of two.
float128 float128_round_to_int(float128 a)
{
	const int ea = extract_float128_exp(a);
	const int sa = extract_float128_sign(a);
	const int mode = float_rounding_mode;
	float128 z = a;
	if (ea >= 0x402F)
	{
		if (ea >= 0x406F)
			return (ea == 0x7FFF && (extract_float128_frac0(a) | a.low)) ? float128_propagate_nan(a, a) : a;
		// The integral bits end in the lower word; unit 0 puts the rounding
		// point between the words.
		const uint64_t unit = (uint64_t(1) << (0x406E - ea)) << 1;
		const uint64_t mask = unit - 1;
		if (mode == float_round_nearest_even)
		{
			if (unit)
			{
				add128(z.high, z.low, 0, unit >> 1, &z.high, &z.low);
				// No fraction bits left after adding a half means a tie, so the unit bit is
				// cleared to reach the even neighbour.
				if ((z.low & mask) == 0)
					z.low &= ~unit;
			}
			else if (int64_t(z.low) < 0)
			{
				z.high++;
				if ((z.low << 1) == 0)
					z.high &= ~uint64_t(1);
			}
		}
		else if (mode != float_round_to_zero && (sa ^ (mode == float_round_up)))
			add128(z.high, z.low, 0, mask, &z.high, &z.low);
		z.low &= ~mask;
	}
	else
	{
		if (ea < 0x3FFF)
		{
			if (((a.high << 1) | a.low) == 0)
				return a;
			float_raise_flags(float_flag_inexact);
			switch (mode)
			{
			case float_round_nearest_even:
				// Only magnitudes above one half become 1; exactly one half is a tie and goes to
				// the even 0.
				if (ea == 0x3FFE && (extract_float128_frac0(a) | a.low))
					return pack_float128(sa, 0x3FFF, 0, 0);
				break;
			case float_round_down:
				return sa ? pack_float128(1, 0x3FFF, 0, 0) : zero(0);
			case float_round_up:
				return sa ? zero(1) : pack_float128(0, 0x3FFF, 0, 0);
			}
			return zero(sa);
		}
		const uint64_t unit = uint64_t(1) << (0x402F - ea);
		const uint64_t mask = unit - 1;
		z.low = 0;
		if (mode == float_round_nearest_even)
		{
			z.high += unit >> 1;
			// For 2.5, adding a half gives 3.0 with nothing below the unit; a tie, so clearing the
			// unit bit yields 2.0.
			if (((z.high & mask) | a.low) == 0)
				z.high &= ~unit;
		}
		else if (mode != float_round_to_zero && (sa ^ (mode == float_round_up)))
		{
			// A fraction held only in the lower word must still force a step away from zero, so it
			// is jammed into bit 0, which lies below the unit here.
			z.high |= (a.low != 0);
			z.high += mask;
		}
		z.high &= ~mask;
	}
	if (z.low != a.low || z.high != a.high)
		float_raise_flags(float_flag_inexact);
	return z;
}

namespace {
struct f128_order
{
	using F = float128;
	static bool is_nan(F a) { return float128_is_nan(a); }
	static bool is_signaling(F a) { return float128_is_signaling_nan(a); }
	static int sign(F a) { return extract_float128_sign(a); }
	static bool same(F a, F b) { return a.high == b.high && a.low == b.low; }
	// The shift discards both signs, so +0 and -0 count as equal though their encodings differ.
	static bool both_zero(F a, F b) { return (((a.high | b.high) << 1) | a.low | b.low) == 0; }
	static bool below(F a, F b) { return lt128(a.high, a.low, b.high, b.low); }
};
} // namespace

SOFTFLOAT_COMPARISONS(float128, f128_order)
