// softfloat_sd.cpp - single and double precision operations. Both formats
// are built the same way, so each operation is one template over the
// format's constants; only divide and square root differ in how the wide
// quotient is formed.
#include "lib/float/softfloat.h"
#include "lib/float/softfloat_prim.h"

#include <type_traits>

namespace {

// Traits that let the templates below work on raw encodings without naming a format. F is the
// encoding, S holds a significand with room for rounding bits. A member used by a template must
// exist under the same name in both structs.
struct format32
{
	using F = float32;
	using S = uint32_t;
	using W = uint64_t;            // holds a product of two significands
	static constexpr int BITS = 32, EMAX = 0xFF, BIAS = 0x7F, FRAC = 23;
	static S frac(F a) { return extract_float32_frac(a); }
	static int exp(F a) { return extract_float32_exp(a); }
	static int sign(F a) { return extract_float32_sign(a); }
	static F pack(int s, int e, S f) { return pack_float32(s, e, f); }
	static F round(int s, int e, S z) { return float32_round_and_pack(s, e, z); }
	static F normalize_round(int s, int e, S z) { return float32_normalize_round_and_pack(s, e, z); }
	static F nan(F a, F b) { return float32_propagate_nan(a, b); }
	static bool is_nan(F a) { return float32_is_nan(a); }
	static bool is_signaling(F a) { return float32_is_signaling_nan(a); }
	static void normalize(S f, int *e, S *z) { float32_normalize_subnormal(f, e, z); }
	static S shift_right_jamming(S a, int n) { return shift32_right_jamming(a, n); }
	static constexpr F DEFAULT_NAN = float32_default_nan;
	static bool same(F a, F b) { return a == b; }
	// The left shift drops the sign bit, so +0 and -0 match in either combination.
	static bool both_zero(F a, F b) { return F((a | b) << 1) == 0; }
	// An unsigned compare of the raw bits. It orders two values of the same sign by magnitude; for
	// negatives the caller has to reverse the sense.
	static bool below(F a, F b) { return a < b; }
};

struct format64
{
	using F = float64;
	using S = uint64_t;
	using W = unsigned __int128;
	static constexpr int BITS = 64, EMAX = 0x7FF, BIAS = 0x3FF, FRAC = 52;
	static S frac(F a) { return extract_float64_frac(a); }
	static int exp(F a) { return extract_float64_exp(a); }
	static int sign(F a) { return extract_float64_sign(a); }
	static F pack(int s, int e, S f) { return pack_float64(s, e, f); }
	static F round(int s, int e, S z) { return float64_round_and_pack(s, e, z); }
	static F normalize_round(int s, int e, S z) { return float64_normalize_round_and_pack(s, e, z); }
	static F nan(F a, F b) { return float64_propagate_nan(a, b); }
	static bool is_nan(F a) { return float64_is_nan(a); }
	static bool is_signaling(F a) { return float64_is_signaling_nan(a); }
	static void normalize(S f, int *e, S *z) { float64_normalize_subnormal(f, e, z); }
	static S shift_right_jamming(S a, int n) { return shift64_right_jamming(a, n); }
	static constexpr F DEFAULT_NAN = float64_default_nan;
	static bool same(F a, F b) { return a == b; }
	static bool both_zero(F a, F b) { return F((a | b) << 1) == 0; }
	static bool below(F a, F b) { return a < b; }
};

// The integer bit of a stored fraction, and the left shifts that put it
// at bit BITS-3 (addition) or BITS-2 (subtraction, multiply, divide).
template<class T> constexpr typename T::S INT_BIT = typename T::S(1) << T::FRAC;
// 6 for float32 and 9 for float64. The spare bit above the integer bit gives a sum room to reach 2
// or more without overflowing S.
template<class T> constexpr int ADD_SHIFT = T::BITS - 3 - T::FRAC;
// 7 for float32 and 10 for float64, which is also the number of bits below the result's last place
// at rounding.
template<class T> constexpr int SUB_SHIFT = T::BITS - 2 - T::FRAC;

template<class T>
typename T::F invalid_nan()
{
	float_raise_flags(float_flag_invalid);
	return T::DEFAULT_NAN;
}

// Computes |a| + |b| and gives it the passed sign. It serves add for equal signs and sub for
// unequal ones, so the sign of b itself must not reach the result.
template<class T>
typename T::F add_magnitudes(typename T::F a, typename T::F b, int sign)
{
	using S = typename T::S;
	constexpr S ONE = INT_BIT<T> << ADD_SHIFT<T>;
	S fa = T::frac(a) << ADD_SHIFT<T>, fb = T::frac(b) << ADD_SHIFT<T>;
	const int ea = T::exp(a), eb = T::exp(b);
	int d = ea - eb;
	int ez;
	if (d == 0)
	{
		// Two infinities give a, whose sign is the result's sign in both callers.
		if (ea == T::EMAX)
			return (fa | fb) ? T::nan(a, b) : a;
		// Two denormals or zeros share one unit, so their sum is exact and skips rounding. A carry
		// into bit FRAC turns the field into exponent 1, which is the right encoding.
		if (ea == 0)
			return T::pack(sign, 0, (fa + fb) >> ADD_SHIFT<T>);
		// The two implicit integer bits add up to ONE << 1. T::round takes an exponent one below
		// the result's: 1.0 + 1.0 in float32 passes ea = 127 and packs exponent 128, which is 2.0.
		return T::round(sign, ea, (ONE << 1) + fa + fb);
	}
	if (d > 0)
	{
		if (ea == T::EMAX)
			return fa ? T::nan(a, b) : a;
		// An exponent field of 0 scales as 1 and has no implicit bit, so the distance shrinks by
		// one instead of ONE being set.
		if (eb == 0)
			d--;
		else
			fb |= ONE;
		// Jamming folds the bits shifted out into the lowest bit, so rounding still sees that the
		// result is inexact.
		fb = T::shift_right_jamming(fb, d);
		ez = ea;
	}
	else
	{
		if (eb == T::EMAX)
			return fb ? T::nan(a, b) : T::pack(sign, T::EMAX, 0);
		if (ea == 0)
			d++;
		else
			fa |= ONE;
		fa = T::shift_right_jamming(fa, -d);
		ez = eb;
	}
	// Supplies the integer bit of the larger operand. This bit is still clear in fa on both paths,
	// and the sum doesn't care which addend carries it.
	fa |= ONE;
	// First assumes a sum below 2, which needs one more shift to bring its top bit to BITS-2. If
	// that reaches the sign bit, the sum was 2 or more and is used unshifted. 1.5 + 0.25 keeps the
	// shift, 1.5 + 0.75 undoes it.
	S z = (fa + fb) << 1;
	ez--;
	if (std::make_signed_t<S>(z) < 0)
	{
		z = fa + fb;
		ez++;
	}
	return T::round(sign, ez, z);
}

// Computes |a| - |b|, where sign is the sign the result has when a is the larger; it is flipped
// when b is.
template<class T>
typename T::F sub_magnitudes(typename T::F a, typename T::F b, int sign)
{
	using S = typename T::S;
	constexpr S ONE = INT_BIT<T> << SUB_SHIFT<T>;
	S fa = T::frac(a) << SUB_SHIFT<T>, fb = T::frac(b) << SUB_SHIFT<T>;
	int ea = T::exp(a), eb = T::exp(b);
	int d = ea - eb;
	bool b_bigger;
	if (d > 0)
	{
		if (ea == T::EMAX)
			return fa ? T::nan(a, b) : a;
		if (eb == 0)
			d--;
		else
			fb |= ONE;
		fb = T::shift_right_jamming(fb, d);
		fa |= ONE;
		b_bigger = false;
	}
	else if (d < 0)
	{
		// b is the infinity here and a is finite, so the result takes the opposite of the passed
		// sign.
		if (eb == T::EMAX)
			return fb ? T::nan(a, b) : T::pack(sign ^ 1, T::EMAX, 0);
		if (ea == 0)
			d++;
		else
			fa |= ONE;
		fa = T::shift_right_jamming(fa, -d);
		fb |= ONE;
		b_bigger = true;
	}
	else
	{
		if (ea == T::EMAX)
			return (fa | fb) ? T::nan(a, b) : invalid_nan<T>();
		// Two denormals are in units of exponent 1. Leaving 0 here would pass an exponent one too
		// low to the final step.
		if (ea == 0)
			ea = eb = 1;
		// Exact cancellation gives +0, or -0 when rounding down, whatever the operand signs were.
		if (fa == fb)
			return T::pack(float_rounding_mode == float_round_down, 0, 0);
		b_bigger = fa < fb;
	}
	// Subtracting the smaller from the larger keeps the unsigned difference from wrapping.
	// Cancellation may clear leading bits, hence the normalising variant of the rounding.
	if (b_bigger)
		return T::normalize_round(sign ^ 1, eb - 1, fb - fa);
	return T::normalize_round(sign, ea - 1, fa - fb);
}

// Unequal signs turn the addition into a difference of magnitudes; the sign of a goes along as the
// sign for |a| > |b|.
template<class T>
typename T::F add(typename T::F a, typename T::F b)
{
	const int sa = T::sign(a);
	return sa == T::sign(b) ? add_magnitudes<T>(a, b, sa) : sub_magnitudes<T>(a, b, sa);
}

template<class T>
typename T::F sub(typename T::F a, typename T::F b)
{
	const int sa = T::sign(a);
	return sa == T::sign(b) ? sub_magnitudes<T>(a, b, sa) : add_magnitudes<T>(a, b, sa);
}

// Special operands are settled first, then denormals are normalised, so the product below has two
// significands with their integer bit at FRAC.
template<class T>
typename T::F mul(typename T::F a, typename T::F b)
{
	using S = typename T::S;
	using W = typename T::W;
	S fa = T::frac(a), fb = T::frac(b);
	int ea = T::exp(a), eb = T::exp(b);
	const int s = T::sign(a) ^ T::sign(b);
	if (ea == T::EMAX)
	{
		if (fa || (eb == T::EMAX && fb))
			return T::nan(a, b);
		// Infinity times zero is invalid; with other non-NaN operands infinity wins.
		if ((eb | fb) == 0)
			return invalid_nan<T>();
		return T::pack(s, T::EMAX, 0);
	}
	if (eb == T::EMAX)
	{
		if (fb)
			return T::nan(a, b);
		if ((ea | fa) == 0)
			return invalid_nan<T>();
		return T::pack(s, T::EMAX, 0);
	}
	if (ea == 0)
	{
		if (fa == 0)
			return T::pack(s, 0, 0);
		T::normalize(fa, &ea, &fa);
	}
	if (eb == 0)
	{
		if (fb == 0)
			return T::pack(s, 0, 0);
		T::normalize(fb, &eb, &fb);
	}
	// Both fields carry the bias, so one is taken off. For 1.0 * 1.0 in float32 this gives 127,
	// and the shift below lowers it to the 126 that T::round expects for exponent 127.
	int ez = ea + eb - T::BIAS;
	fa = (fa | INT_BIT<T>) << SUB_SHIFT<T>;
	fb = (fb | INT_BIT<T>) << (SUB_SHIFT<T> + 1);
	const W p = W(fa) * fb;
	// The upper half of the product is kept, and a nonzero lower half is recorded in the lowest
	// bit.
	S z = S(p >> T::BITS) | (S(p) != 0);
	// A product of significands below 2 has its top bit one place too low, so it moves up and the
	// exponent drops.
	if (std::make_signed_t<S>(z << 1) >= 0)
	{
		z <<= 1;
		ez--;
	}
	return T::round(s, ez, z);
}

template<class T>
typename T::F div(typename T::F a, typename T::F b)
{
	using S = typename T::S;
	S fa = T::frac(a), fb = T::frac(b);
	int ea = T::exp(a), eb = T::exp(b);
	const int s = T::sign(a) ^ T::sign(b);
	if (ea == T::EMAX)
	{
		if (fa)
			return T::nan(a, b);
		if (eb == T::EMAX)
			return fb ? T::nan(a, b) : invalid_nan<T>();
		return T::pack(s, T::EMAX, 0);
	}
	if (eb == T::EMAX)
		return fb ? T::nan(a, b) : T::pack(s, 0, 0);
	if (eb == 0)
	{
		if (fb == 0)
		{
			// Zero by zero is invalid; a nonzero finite value by zero raises divide-by-zero and
			// gives a signed infinity.
			if ((ea | fa) == 0)
				return invalid_nan<T>();
			float_raise_flags(float_flag_divbyzero);
			return T::pack(s, T::EMAX, 0);
		}
		T::normalize(fb, &eb, &fb);
	}
	if (ea == 0)
	{
		if (fa == 0)
			return T::pack(s, 0, 0);
		T::normalize(fa, &ea, &fa);
	}
	int ez = ea - eb + T::BIAS - 2;
	fa = (fa | INT_BIT<T>) << SUB_SHIFT<T>;
	fb = (fb | INT_BIT<T>) << (SUB_SHIFT<T> + 1);
	// Halving the dividend keeps the quotient's top bit at BITS-2. For 1.0 / 1.0 in float32, fa
	// becomes 2^29 against fb = 2^31, the quotient is 2^30 and ez rises from 125 to 126.
	if (fb <= fa + fa)
	{
		fa >>= 1;
		ez++;
	}
	S z;
	if constexpr (T::BITS == 32)
	{
		const uint64_t n = uint64_t(fa) << 32;
		z = uint32_t(n / fb);
		// With a nonzero bit among the low six the result is already neither exact nor a tie, so
		// the remainder matters just when they are zero.
		if ((z & 0x3F) == 0)
			z |= (uint64_t(fb) * z != n);
	}
	else
	{
		z = estimate_div128_to_64(fa, 0, fb);
		// The estimate may be slightly high. Low bits above 2 leave room to step down without
		// meeting an exact or halfway case, so the costly check runs only near those.
		if ((z & 0x1FF) <= 2)
		{
			uint64_t t0, t1, r0, r1;
			mul64_to_128(fb, z, &t0, &t1);
			sub128(fa, 0, t0, t1, &r0, &r1);
			// A negative remainder means the quotient is too large; each step takes one off and
			// adds the divisor back.
			while (int64_t(r0) < 0)
			{
				z--;
				add128(r0, r1, 0, fb, &r0, &r1);
			}
			z |= (r1 != 0);
		}
	}
	return T::round(s, ez, z);
}

template<class T>
typename T::F rem(typename T::F a, typename T::F b)
{
	using S = typename T::S;
	S fa = T::frac(a), fb = T::frac(b);
	int ea = T::exp(a), eb = T::exp(b);
	if (ea == T::EMAX)
	{
		if (fa || (eb == T::EMAX && fb))
			return T::nan(a, b);
		return invalid_nan<T>();
	}
	if (eb == T::EMAX)
		return fb ? T::nan(a, b) : a;
	if (eb == 0)
	{
		if (fb == 0)
			return invalid_nan<T>();
		T::normalize(fb, &eb, &fb);
	}
	if (ea == 0)
	{
		if (fa == 0)
			return a;
		T::normalize(fa, &ea, &fa);
	}
	const int d = ea - eb;
	// With the exponent of a at least two lower, |a| is below half of |b|, so the nearest quotient
	// is 0 and a is the answer. At d = -1 it can exceed half, so that case is computed.
	if (d < -1)
		return a;
	fa |= INT_BIT<T>;
	fb |= INT_BIT<T>;
	// Both significands are integers in units of the smaller exponent's
	// last place; the remainder is exact in those units.
	const int e = d < 0 ? ea : eb;
	// For d = -1 the unit is a's, half as large as b's, so b's significand doubles.
	const typename T::W divisor = d < 0 ? typename T::W(fb) << 1 : typename T::W(fb);
	const wide_remainder r = exact_remainder(fa, d < 0 ? 0 : d, divisor);
	// The magnitude is an integer with its unit at bit 0, not shifted up by SUB_SHIFT, so the
	// exponent makes up for it; the -1 is the usual offset of the rounding call.
	return T::normalize_round(T::sign(a) ^ r.negative, e + SUB_SHIFT<T> - 1, S(r.magnitude));
}

template<class T>
typename T::F sqrt(typename T::F a)
{
	using S = typename T::S;
	S fa = T::frac(a);
	int ea = T::exp(a);
	const int sa = T::sign(a);
	if (ea == T::EMAX)
	{
		if (fa)
			return T::nan(a, a);
		return sa ? invalid_nan<T>() : a;
	}
	// Minus zero is its own root; other negative values are invalid.
	if (sa)
		return (ea | fa) == 0 ? a : invalid_nan<T>();
	if (ea == 0)
	{
		if (fa == 0)
			return 0;
		T::normalize(fa, &ea, &fa);
	}
	// Halves the unbiased exponent, rounding down; an odd one leaves a factor of 2 in the
	// significand. For 4.0 in float32, ea = 129 gives ez = 127, packed as exponent 128.
	const int ez = ((ea - T::BIAS) >> 1) + T::BIAS - 1;
	fa |= INT_BIT<T>;
	if constexpr (T::BITS == 32)
	{
		fa <<= 8;
		// Adding 2 pushes the estimate to the high side, so the correction below only has to step
		// down.
		uint32_t z = estimate_sqrt32(ea, fa) + 2;
		if ((z & 0x7F) <= 5)
		{
			// The addition wrapped past 2^32, so the root is just below the top of its range.
			if (z < 2)
				return T::round(0, ez, 0x7FFFFFFF);
			fa >>= ea & 1;
			int64_t r = int64_t((uint64_t(fa) << 32) - uint64_t(z) * z);
			while (r < 0)
			{
				// Going from z+1 to z lowers the square by 2z+1, which is added back to the
				// remainder.
				z--;
				r += (int64_t(z) << 1) | 1;
			}
			z |= (r != 0);
		}
		return T::round(0, ez, shift32_right_jamming(z, 1));
	}
	else
	{
		const uint64_t e = estimate_sqrt32(ea, uint32_t(fa >> 21));
		fa <<= 9 - (ea & 1);
		// One Newton step, the mean of e and fa / e, widens the 32-bit estimate to a full-width
		// root.
		uint64_t z = estimate_div128_to_64(fa, 0, e << 32) + (e << 30);
		if ((z & 0x1FF) <= 5)
		{
			uint64_t t0, t1, r0, r1;
			mul64_to_128(z, z, &t0, &t1);
			sub128(fa, 0, t0, t1, &r0, &r1);
			while (int64_t(r0) < 0)
			{
				z--;
				// The same 2z+1, spread over two words because doubling z can carry out of bit 63.
				add128(r0, r1, z >> 63, (z << 1) | 1, &r0, &r1);
			}
			z |= ((r0 | r1) != 0);
		}
		return T::round(0, ez, z);
	}
}

template<class T>
typename T::F round_to_int(typename T::F a)
{
	using F = typename T::F;
	const int ea = T::exp(a);
	constexpr int INTEGRAL = T::BIAS + T::FRAC;
	// From this exponent on (150 for float32) the last place is worth 1 or more, so there is no
	// fraction to round.
	if (ea >= INTEGRAL)
		return (ea == T::EMAX && T::frac(a)) ? T::nan(a, a) : a;
	const int sa = T::sign(a);
	const int mode = float_rounding_mode;
	if (ea < T::BIAS)
	{
		if (F(a << 1) == 0)
			return a;
		float_raise_flags(float_flag_inexact);
		switch (mode)
		{
		case float_round_nearest_even:
			// Magnitudes above 0.5 round to 1; exactly 0.5 has a zero fraction and goes to the
			// even 0.
			if (ea == T::BIAS - 1 && T::frac(a))
				return T::pack(sa, T::BIAS, 0);
			break;
		case float_round_down:
			return sa ? T::pack(1, T::BIAS, 0) : 0;
		case float_round_up:
			return sa ? T::pack(1, 0, 0) : T::pack(0, T::BIAS, 0);
		}
		return T::pack(sa, 0, 0);
	}
	// The bit worth 1 in the encoding; for exponent BIAS it is the lowest exponent bit.
	const F unit = F(1) << (INTEGRAL - ea);
	const F mask = unit - 1;
	F z = a;
	// Adds half a unit, and a tie then clears the unit bit to reach the even neighbour: 2.5 goes
	// up to 3 and back to 2. Directed modes add the mask just when rounding away from zero. A
	// carry into the exponent field yields the next power of two.
	if (mode == float_round_nearest_even)
	{
		z += unit >> 1;
		if ((z & mask) == 0)
			z &= ~unit;
	}
	else if (mode != float_round_to_zero && (sa ^ (mode == float_round_up)))
		z += mask;
	z &= ~mask;
	if (z != a)
		float_raise_flags(float_flag_inexact);
	return z;
}

} // namespace

// Defines the external functions for one format. The comparison macro gets the same struct, which
// is why it carries is_nan, is_signaling, same, both_zero and below.
#define SOFTFLOAT_SD_OPERATIONS(F, T) \
	F F##_round_to_int(F a) { return round_to_int<T>(a); } \
	F F##_add(F a, F b) { return add<T>(a, b); } \
	F F##_sub(F a, F b) { return sub<T>(a, b); } \
	F F##_mul(F a, F b) { return mul<T>(a, b); } \
	F F##_div(F a, F b) { return div<T>(a, b); } \
	F F##_rem(F a, F b) { return rem<T>(a, b); } \
	F F##_sqrt(F a) { return sqrt<T>(a); } \
	SOFTFLOAT_COMPARISONS(F, T)

SOFTFLOAT_SD_OPERATIONS(float32, format32)
SOFTFLOAT_SD_OPERATIONS(float64, format64)
