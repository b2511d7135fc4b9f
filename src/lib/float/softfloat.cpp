// softfloat.cpp - the floating-point environment, NaN rules, rounding and
// packing, and the conversions between integers and the four formats.
#include "lib/float/softfloat.h"
#include "lib/float/softfloat_prim.h"

#include <type_traits>

// Turns values into correctly rounded bit patterns of the four formats and moves them between
// those formats and the 32- and 64-bit integers. A conversion splits its input into sign, exponent
// and fraction, aligns the fraction to a fixed bit position and hands it to one of the
// round-and-pack functions, or packs it directly where the result is exact. Bits lost in aligning
// are kept as a sticky low bit or an extra word, since rounding and the inexact flag depend on
// them. NaNs cross formats through a left-aligned common form. The rounding mode and tininess
// setting are globals read at each rounding, so set them before converting.
uint8_t float_rounding_mode = float_round_nearest_even;
uint8_t float_exception_flags = 0;
// Decides whether a value just below the smallest normal number that rounds up to it still counts
// as tiny for the underflow flag.
uint8_t float_detect_tininess = float_tininess_after_rounding;
uint8_t floatx80_rounding_precision = 80;

// The explicit leading 1 of an extended significand; infinity carries it too, with the other 63
// bits zero.
static constexpr uint64_t X80_INT_BIT = 0x8000000000000000ULL;
// Position of quad's implied leading 1 in the high word, just above the 48 fraction bits stored
// there.
static constexpr uint64_t F128_INT_BIT = 0x0001000000000000ULL;

// ---------------------------------------------------------------- NaNs

bool float32_is_nan(float32 a) { return uint32_t(a << 1) > 0xFF000000; }
// Nine bits are compared: the exponent, all ones, and the quiet bit below it, which must be clear.
// The second test then excludes infinity, whose fraction is zero.
bool float32_is_signaling_nan(float32 a) { return ((a >> 22) & 0x1FF) == 0x1FE && (a & 0x003FFFFF) != 0; }
// Shifting out the sign leaves infinity at exactly 0xFFE0000000000000, so a larger value has a
// nonzero fraction.
bool float64_is_nan(float64 a) { return (a << 1) > 0xFFE0000000000000ULL; }
bool float64_is_signaling_nan(float64 a) { return ((a >> 51) & 0xFFF) == 0xFFE && (a & 0x0007FFFFFFFFFFFFULL) != 0; }
// The shift drops the explicit integer bit, which is set in infinity and says nothing about being
// a NaN.
bool floatx80_is_nan(floatx80 a) { return (a.sign_exponent & 0x7FFF) == 0x7FFF && (a.significand << 1) != 0; }
bool floatx80_is_signaling_nan(floatx80 a)
{
	// Bit 62 is the quiet bit here. The last mask leaves out both it and the integer bit, so only
	// payload bits can tell a signalling NaN from infinity.
	return (a.sign_exponent & 0x7FFF) == 0x7FFF && (a.significand & 0x4000000000000000ULL) == 0
		&& (a.significand & 0x3FFFFFFFFFFFFFFFULL) != 0;
}
bool float128_is_nan(float128 a)
{
	// The comparison includes equality because the high word may look like infinity while the
	// payload sits wholly in the low word.
	return (a.high << 1) >= 0xFFFE000000000000ULL && (a.low != 0 || (a.high & 0x0000FFFFFFFFFFFFULL) != 0);
}
bool float128_is_signaling_nan(float128 a)
{
	return ((a.high >> 47) & 0xFFFF) == 0xFFFE && (a.low != 0 || (a.high & 0x00007FFFFFFFFFFFULL) != 0);
}

// A quiet NaN in a wins over any NaN in b; a signalling NaN in a loses to
// any NaN in b. The result is quieted and otherwise kept bit for bit.
template<class F, class IsNan, class IsSignaling, class Quiet>
static inline F propagate_nan(F a, F b, IsNan is_nan, IsSignaling is_signaling, Quiet quiet)
{
	// At least one operand must be a NaN: if a is not one, b is returned quieted without a check.
	// All four tests come before quieting, which would hide the signalling state.
	const bool a_nan = is_nan(a), a_signaling = is_signaling(a);
	const bool b_nan = is_nan(b), b_signaling = is_signaling(b);
	if (a_signaling || b_signaling)
		float_raise_flags(float_flag_invalid);
	// With a signalling and b an ordinary number, a itself is quieted and returned; b is taken
	// only if it is a NaN as well.
	if (a_nan)
		return quiet((a_signaling && b_nan) ? b : a);
	return quiet(b);
}

float32 float32_propagate_nan(float32 a, float32 b)
{
	return propagate_nan(a, b, float32_is_nan, float32_is_signaling_nan, [](float32 v) { return v | 0x00400000; });
}
float64 float64_propagate_nan(float64 a, float64 b)
{
	return propagate_nan(a, b, float64_is_nan, float64_is_signaling_nan, [](float64 v) { return v | 0x0008000000000000ULL; });
}
floatx80 floatx80_propagate_nan(floatx80 a, floatx80 b)
{
	// Quieting sets the integer bit along with bit 62, so the result has a well-formed extended
	// significand.
	return propagate_nan(a, b, floatx80_is_nan, floatx80_is_signaling_nan,
		[](floatx80 v) { v.significand |= 0xC000000000000000ULL; return v; });
}
float128 float128_propagate_nan(float128 a, float128 b)
{
	return propagate_nan(a, b, float128_is_nan, float128_is_signaling_nan,
		[](float128 v) { v.high |= 0x0000800000000000ULL; return v; });
}

static inline void raise_if_signaling(bool signaling)
{
	if (signaling)
		float_raise_flags(float_flag_invalid);
}

// The common form keeps the payload left-aligned with the quiet bit at bit 63. A shift of 41 takes
// bit 22 there and pushes the exponent and sign off the top. The signalling check must come first,
// because the conversion back forces the quiet bit.
common_nan float32_to_common_nan(float32 a)
{
	raise_if_signaling(float32_is_signaling_nan(a));
	return common_nan{ int(a >> 31), uint64_t(a) << 41, 0 };
}
common_nan float64_to_common_nan(float64 a)
{
	raise_if_signaling(float64_is_signaling_nan(a));
	return common_nan{ int(a >> 63), a << 12, 0 };
}
common_nan floatx80_to_common_nan(floatx80 a)
{
	raise_if_signaling(floatx80_is_signaling_nan(a));
	// A shift of one discards the integer bit and brings the quiet bit from 62 to 63.
	return common_nan{ a.sign_exponent >> 15, a.significand << 1, 0 };
}
common_nan float128_to_common_nan(float128 a)
{
	raise_if_signaling(float128_is_signaling_nan(a));
	common_nan z{ int(a.high >> 63), 0, 0 };
	short_shift128_left(a.high, a.low, 16, &z.high, &z.low);
	return z;
}
// Narrowing drops low payload bits. The forced quiet bit keeps the fraction nonzero even if the
// whole surviving payload is zero, so a NaN cannot turn into infinity.
float32 common_nan_to_float32(common_nan a) { return (uint32_t(a.sign) << 31) | 0x7FC00000 | uint32_t(a.high >> 41); }
float64 common_nan_to_float64(common_nan a) { return (uint64_t(a.sign) << 63) | 0x7FF8000000000000ULL | (a.high >> 12); }
floatx80 common_nan_to_floatx80(common_nan a)
{
	// The shift by one makes room for the integer bit, which the constant sets together with the
	// quiet bit.
	return floatx80{ uint16_t((a.sign << 15) | 0x7FFF), 0xC000000000000000ULL | (a.high >> 1) };
}
float128 common_nan_to_float128(common_nan a)
{
	float128 z;
	shift128_right(a.high, a.low, 16, &z.high, &z.low);
	z.high |= (uint64_t(a.sign) << 63) | 0x7FFF800000000000ULL;
	return z;
}

// ---------------------------------------------------------------- rounding

// The increment for a rounding position whose half is `half` and whose
// all-below mask is `mask`, in the current mode.
template<class T>
static inline T round_increment(int sign, T half, T mask)
{
	// The caller adds this before cutting off the low bits. Adding the whole mask carries into the
	// kept part whenever a low bit is set, which rounds away from zero; the default case is
	// rounding down. Nearest mode rounds ties up, and the caller then makes them even.
	switch (float_rounding_mode)
	{
	case float_round_nearest_even: return half;
	case float_round_to_zero: return 0;
	case float_round_up: return sign ? 0 : mask;
	default: return sign ? mask : 0;
	}
}

// The increment decided from a whole word of rounding bits, as at extended
// precision 80, quad precision and 64-bit integers.
static inline bool round_increment_word(int sign, uint64_t extra)
{
	// The top bit of extra is worth half a unit, so a negative signed view means half or more. An
	// exact tie also returns true; callers recognise it by (extra << 1) == 0 and clear the lowest
	// result bit.
	switch (float_rounding_mode)
	{
	case float_round_nearest_even: return int64_t(extra) < 0;
	case float_round_to_zero: return false;
	case float_round_up: return !sign && extra != 0;
	default: return sign && extra != 0;
	}
}

static inline bool nearest_even() { return float_rounding_mode == float_round_nearest_even; }
static inline bool tininess_before() { return float_detect_tininess == float_tininess_before_rounding; }

// Overflow toward zero gives the largest finite value rather than infinity.
static inline bool overflow_to_largest(int sign)
{
	// Rounding up a negative overflow, or rounding down a positive one, moves toward zero and so
	// stops at the largest finite number.
	const int mode = float_rounding_mode;
	return mode == float_round_to_zero || (sign && mode == float_round_up) || (!sign && mode == float_round_down);
}

// Single and double rounding: S is the significand word, FRAC the stored
// fraction bits. The leading 1 of a normal significand is at bit BITS-2 and
// the low BITS-2-FRAC bits are rounding bits.
template<class S, int FRAC>
static S round_and_pack_narrow(int sign, int exp, S sig)
{
	// For single precision this gives SHIFT 7 and LIMIT 0xFD, for double 10 and 0x7FD. The
	// exponent passed in is one below the biased one, because pack adds the leading 1 into the
	// exponent field: 1.0f is exp 0x7E with sig 0x40000000, and 0x3F000000 + 0x00800000 gives
	// 0x3F800000.
	constexpr int BITS = sizeof(S) * 8;
	constexpr int SHIFT = BITS - 2 - FRAC;
	constexpr int LIMIT = (1 << (BITS - 1 - FRAC)) - 3;
	constexpr S MASK = (S(1) << SHIFT) - 1;
	const S increment = round_increment<S>(sign, S(1) << (SHIFT - 1), MASK);
	S bits = sig & MASK;
	auto pack = [sign](int e, S f) { return (S(sign) << (BITS - 1)) + (S(e) << FRAC) + f; };
	// The unsigned view makes negative exponents huge, so a single test sends both possible
	// overflow and underflow to the slow path.
	if (LIMIT <= uint32_t(exp))
	{
		// At the limit itself the result overflows only if rounding carries into the top bit of
		// the word.
		if (LIMIT < exp || (exp == LIMIT && std::make_signed_t<S>(sig + increment) < 0))
		{
			float_raise_flags(float_flag_overflow | float_flag_inexact);
			// Infinity minus one is the bit pattern of the largest finite number: 0x7F800000
			// becomes 0x7F7FFFFF. A zero increment here means the mode rounds this sign toward
			// zero.
			return pack(LIMIT + 2, 0) - (increment == 0);
		}
		if (exp < 0)
		{
			// With exp at -1, a carry into the top bit would reach the smallest normal number, so
			// under after-rounding detection the value is not tiny. The test needs the significand
			// as it was before the shift below.
			const bool tiny = tininess_before() || exp < -1 || sig + increment < (S(1) << (BITS - 1));
			// Shifts right to the subnormal scale and ORs a 1 into the bottom if nonzero bits fall
			// off. Shifts of a full word or more would be undefined, so they collapse to that
			// sticky bit.
			sig = (-exp < BITS) ? (sig >> -exp) | S((sig << ((BITS + exp) & (BITS - 1))) != 0) : S(sig != 0);
			exp = 0;
			bits = sig & MASK;
			if (tiny && bits)
				float_raise_flags(float_flag_underflow);
		}
	}
	if (bits)
		float_raise_flags(float_flag_inexact);
	sig = (sig + increment) >> SHIFT;
	// An exact tie was rounded up above; clearing the low bit makes it even. A kept part of 2 with
	// half a unit becomes 3 and returns to 2, while 3 and a half becomes 4 and stays.
	if (bits == (S(1) << (SHIFT - 1)) && nearest_even())
		sig &= ~S(1);
	// Without this a zero significand would keep its exponent and pack as a nonzero number.
	if (sig == 0)
		exp = 0;
	return pack(exp, sig);
}

float32 float32_round_and_pack(int sign, int exp, uint32_t sig) { return round_and_pack_narrow<uint32_t, 23>(sign, exp, sig); }
float64 float64_round_and_pack(int sign, int exp, uint64_t sig) { return round_and_pack_narrow<uint64_t, 52>(sign, exp, sig); }

float32 float32_normalize_round_and_pack(int sign, int exp, uint32_t sig)
{
	// Brings the leading 1 to bit 30, where rounding expects it. The input must be nonzero with
	// bit 31 clear, otherwise the shift count is out of range.
	const int s = count_leading_zeros32(sig) - 1;
	return float32_round_and_pack(sign, exp - s, sig << s);
}

float64 float64_normalize_round_and_pack(int sign, int exp, uint64_t sig)
{
	// As in single precision, but the leading 1 goes to bit 62, so bit 63 of the input must be
	// clear.
	const int s = count_leading_zeros64(sig) - 1;
	return float64_round_and_pack(sign, exp - s, sig << s);
}

// Extended rounding to 24 or 53 significand bits (precision 32 or 64).
static floatx80 floatx80_round_and_pack_reduced(uint64_t mask, int sign, int exp, uint64_t sig0, uint64_t sig1)
{
	// mask covers the bits to discard: 11 for a 53-bit result, 40 for a 24-bit one. Here exp is
	// the true biased exponent, since the extended format stores its leading 1.
	uint64_t increment = round_increment<uint64_t>(sign, (mask + 1) >> 1, mask);
	// Folds the lower word into a sticky bit, so a tie and a value just above it stay distinct.
	sig0 |= (sig1 != 0);
	uint64_t bits = sig0 & mask;
	// Subtracting one first lets exponent 0 wrap to a huge unsigned value, so zero and below reach
	// the underflow code together with 0x7FFE and above.
	if (0x7FFD <= uint32_t(exp - 1))
	{
		// A sum smaller than sig0 means the addition wrapped, that is, the significand rounded up
		// to 2.0 at the top exponent.
		if (0x7FFE < exp || (exp == 0x7FFE && sig0 + increment < sig0))
		{
			float_raise_flags(float_flag_overflow | float_flag_inexact);
			if (overflow_to_largest(sign))
				return pack_floatx80(sign, 0x7FFE, ~mask);
			return pack_floatx80(sign, 0x7FFF, X80_INT_BIT);
		}
		if (exp <= 0)
		{
			const bool tiny = tininess_before() || exp < 0 || sig0 + increment >= sig0;
			// Subnormals share the scale of exponent 1, which is why the shift is 1 - exp and not
			// -exp.
			sig0 = shift64_right_jamming(sig0, 1 - exp);
			exp = 0;
			bits = sig0 & mask;
			if (tiny && bits)
				float_raise_flags(float_flag_underflow);
			if (bits)
				float_raise_flags(float_flag_inexact);
			sig0 += increment;
			// The shift left bit 63 clear, so finding it set now means rounding reached the
			// smallest normal number, which needs exponent 1.
			if (int64_t(sig0) < 0)
				exp = 1;
			const uint64_t unit = mask + 1;
			// On a tie the mask is widened by the lowest kept bit, so the final AND clears that
			// bit too and leaves an even result.
			if (nearest_even() && (bits << 1) == unit)
				mask |= unit;
			return pack_floatx80(sign, exp, sig0 & ~mask);
		}
	}
	if (bits)
		float_raise_flags(float_flag_inexact);
	sig0 += increment;
	// The addition wraps only if all kept bits were ones. The significand is then exactly 2.0,
	// stored as 1.0 with the next exponent.
	if (sig0 < increment)
	{
		exp++;
		sig0 = X80_INT_BIT;
	}
	const uint64_t unit = mask + 1;
	if (nearest_even() && (bits << 1) == unit)
		mask |= unit;
	sig0 &= ~mask;
	if (sig0 == 0)
		exp = 0;
	return pack_floatx80(sign, exp, sig0);
}

floatx80 floatx80_round_and_pack(int precision, int sign, int exp, uint64_t sig0, uint64_t sig1)
{
	// Only 64 and 32 select a shortened significand; other values round to the full 64 bits. The
	// exponent range stays that of the extended format in each case.
	if (precision == 64)
		return floatx80_round_and_pack_reduced(0x7FF, sign, exp, sig0, sig1);
	if (precision == 32)
		return floatx80_round_and_pack_reduced(0x000000FFFFFFFFFFULL, sign, exp, sig0, sig1);
	// sig0 is the whole result significand and sig1 the bits below it, so rounding is a yes-or-no
	// step of one unit.
	bool increment = round_increment_word(sign, sig1);
	if (0x7FFD <= uint32_t(exp - 1))
	{
		if (0x7FFE < exp || (exp == 0x7FFE && sig0 == ~uint64_t(0) && increment))
		{
			float_raise_flags(float_flag_overflow | float_flag_inexact);
			if (overflow_to_largest(sign))
				return pack_floatx80(sign, 0x7FFE, ~uint64_t(0));
			return pack_floatx80(sign, 0x7FFF, X80_INT_BIT);
		}
		if (exp <= 0)
		{
			// Only a significand of all ones that is also rounded up would reach the smallest
			// normal number; the rest are tiny even when judged after rounding.
			const bool tiny = tininess_before() || exp < 0 || !increment || sig0 < ~uint64_t(0);
			shift64_extra_right_jamming(sig0, sig1, 1 - exp, &sig0, &sig1);
			exp = 0;
			if (tiny && sig1)
				float_raise_flags(float_flag_underflow);
			if (sig1)
				float_raise_flags(float_flag_inexact);
			// The shift has moved new bits into sig1, so the decision made before it no longer
			// applies.
			if (round_increment_word(sign, sig1))
			{
				sig0++;
				if (nearest_even() && (sig1 << 1) == 0)
					sig0 &= ~uint64_t(1);
				if (int64_t(sig0) < 0)
					exp = 1;
			}
			return pack_floatx80(sign, exp, sig0);
		}
	}
	if (sig1)
		float_raise_flags(float_flag_inexact);
	if (increment)
	{
		sig0++;
		// A wrap to zero means the significand was all ones. The result is a power of two, so it
		// needs no correction for ties.
		if (sig0 == 0)
		{
			exp++;
			sig0 = X80_INT_BIT;
		}
		else if (nearest_even() && (sig1 << 1) == 0)
			sig0 &= ~uint64_t(1);
	}
	else if (sig0 == 0)
		exp = 0;
	return pack_floatx80(sign, exp, sig0);
}

floatx80 floatx80_normalize_round_and_pack(int precision, int sign, int exp, uint64_t sig0, uint64_t sig1)
{
	// Zero has no leading 1 to normalise to, so it is answered first, with the sign kept.
	if ((sig0 | sig1) == 0)
		return pack_floatx80(sign, 0, 0);
	// An empty high word is a shift of 64 places, more than the short shift below can do in one
	// go.
	if (sig0 == 0)
	{
		sig0 = sig1;
		sig1 = 0;
		exp -= 64;
	}
	const int s = count_leading_zeros64(sig0);
	short_shift128_left(sig0, sig1, s, &sig0, &sig1);
	return floatx80_round_and_pack(precision, sign, exp - s, sig0, sig1);
}

float128 float128_round_and_pack(int sign, int exp, uint64_t sig0, uint64_t sig1, uint64_t sig2)
{
	// The leading 1 is expected at bit 48 of sig0, sig2 holds the rounding bits, and exp is one
	// below the biased exponent, as in the narrow formats.
	bool increment = round_increment_word(sign, sig2);
	if (0x7FFD <= uint32_t(exp))
	{
		// At the top exponent only a 113-bit significand of all ones can be carried over into
		// infinity.
		if (0x7FFD < exp || (exp == 0x7FFD && eq128(0x0001FFFFFFFFFFFFULL, ~uint64_t(0), sig0, sig1) && increment))
		{
			float_raise_flags(float_flag_overflow | float_flag_inexact);
			if (overflow_to_largest(sign))
				return pack_float128(sign, 0x7FFE, 0x0000FFFFFFFFFFFFULL, ~uint64_t(0));
			return pack_float128(sign, 0x7FFF, 0, 0);
		}
		if (exp < 0)
		{
			const bool tiny = tininess_before() || exp < -1 || !increment
				|| lt128(sig0, sig1, 0x0001FFFFFFFFFFFFULL, ~uint64_t(0));
			shift128_extra_right_jamming(sig0, sig1, sig2, -exp, &sig0, &sig1, &sig2);
			exp = 0;
			if (tiny && sig2)
				float_raise_flags(float_flag_underflow);
			// The shift changed sig2, so the increment is decided again for the subnormal
			// position.
			increment = round_increment_word(sign, sig2);
		}
	}
	if (sig2)
		float_raise_flags(float_flag_inexact);
	if (increment)
	{
		// A carry out of the significand needs no renormalising: it moves into the exponent field
		// when packed and leaves a zero fraction.
		add128(sig0, sig1, 0, 1, &sig0, &sig1);
		if (nearest_even() && (sig2 << 1) == 0)
			sig1 &= ~uint64_t(1);
	}
	else if ((sig0 | sig1) == 0)
		exp = 0;
	return pack_float128(sign, exp, sig0, sig1);
}

float128 float128_normalize_round_and_pack(int sign, int exp, uint64_t sig0, uint64_t sig1)
{
	if (sig0 == 0)
	{
		sig0 = sig1;
		sig1 = 0;
		exp -= 64;
	}
	// Fifteen leading zeros put the first 1 at bit 48. A negative count means it lies higher, and
	// the right shift then saves the bits it loses in sig2 for rounding.
	const int s = count_leading_zeros64(sig0) - 15;
	uint64_t sig2 = 0;
	if (s >= 0)
		short_shift128_left(sig0, sig1, s, &sig0, &sig1);
	else
		shift128_extra_right_jamming(sig0, sig1, 0, -s, &sig0, &sig1, &sig2);
	return float128_round_and_pack(sign, exp - s, sig0, sig1, sig2);
}

void float128_normalize_subnormal(uint64_t f0, uint64_t f1, int *exp, uint64_t *z0, uint64_t *z1)
{
	// The fraction must be nonzero. With an empty high word the total shift is s + 64, so the
	// exponent 1 - (s + 64) is written as -s - 63. For f1 = 1, s is 48, the leading 1 lands at bit
	// 48 of z0 and the exponent is -111.
	if (f0 == 0)
	{
		const int s = count_leading_zeros64(f1) - 15;
		if (s < 0)
		{
			*z0 = f1 >> -s;
			*z1 = f1 << (s & 63);
		}
		else
		{
			*z0 = f1 << s;
			*z1 = 0;
		}
		*exp = -s - 63;
	}
	else
	{
		const int s = count_leading_zeros64(f0) - 15;
		short_shift128_left(f0, f1, s, z0, z1);
		*exp = 1 - s;
	}
}

int32_t round_and_pack_int32(int sign, uint64_t mag)
{
	// mag is a magnitude with seven fraction bits. For 2.5 it is 0x140: adding 0x40 and shifting
	// gives 3, and the tie correction makes it 2.
	const uint64_t increment = round_increment<uint64_t>(sign, 0x40, 0x7F);
	const uint64_t bits = mag & 0x7F;
	mag = (mag + increment) >> 7;
	if (bits == 0x40 && nearest_even())
		mag &= ~uint64_t(1);
	uint32_t z = uint32_t(mag);
	if (sign)
		z = 0 - z;
	// Beyond 32 bits, or with a sign that disagrees with the input, the result does not fit. Zero
	// is exempt because a small negative input may round to it, and -2^31 passes since its pattern
	// is already negative.
	if ((mag >> 32) != 0 || (z != 0 && (int32_t(z) < 0) != (sign != 0)))
	{
		// An out-of-range result raises invalid alone; inexact is reported only for results that
		// fit.
		float_raise_flags(float_flag_invalid);
		return sign ? INT32_MIN : INT32_MAX;
	}
	if (bits)
		float_raise_flags(float_flag_inexact);
	return int32_t(z);
}

int64_t round_and_pack_int64(int sign, uint64_t mag, uint64_t frac)
{
	// mag is the integer part and frac the 64 bits below the point, so one half is
	// 0x8000000000000000.
	if (round_increment_word(sign, frac))
	{
		mag++;
		// Rounding up from 2^64 - 1 wraps to zero, which the sign test below would accept as a
		// valid zero.
		if (mag == 0)
			goto overflow;
		if (nearest_even() && (frac << 1) == 0)
			mag &= ~uint64_t(1);
	}
	{
		const uint64_t z = sign ? 0 - mag : mag;
		if (z != 0 && (int64_t(z) < 0) != (sign != 0))
			goto overflow;
		if (frac)
			float_raise_flags(float_flag_inexact);
		return int64_t(z);
	}
overflow:
	float_raise_flags(float_flag_invalid);
	return sign ? INT64_MIN : INT64_MAX;
}

// ---------------------------------------------------------------- integer to float

static inline uint32_t magnitude32(int32_t a) { return a < 0 ? 0 - uint32_t(a) : uint32_t(a); }
// Negating in unsigned arithmetic yields 2^63 for INT64_MIN, where a signed negation would
// overflow.
static inline uint64_t magnitude64(int64_t a) { return a < 0 ? 0 - uint64_t(a) : uint64_t(a); }

float32 int32_to_float32(int32_t a)
{
	if (a == 0) return 0;
	// The magnitude 2^31 occupies bit 31, which the normalising step cannot take, so its exact
	// pattern is returned directly.
	if (a == INT32_MIN) return 0xCF000000;
	// 0x9C belongs to a leading 1 at bit 30: 127 + 30, less the one that packing adds back. For 1
	// the shift is 30 and the exponent becomes 0x7E.
	return float32_normalize_round_and_pack(a < 0, 0x9C, magnitude32(a));
}

float64 int32_to_float64(int32_t a)
{
	if (a == 0) return 0;
	const uint32_t m = magnitude32(a);
	// Moves the leading 1 to bit 52. Double precision holds 32-bit integers exactly, so no
	// rounding is needed. For 1, s is 52 and the exponent 0x3FE, which the leading 1 raises to
	// 0x3FF.
	const int s = count_leading_zeros32(m) + 21;
	return pack_float64(a < 0, 0x432 - s, uint64_t(m) << s);
}

floatx80 int32_to_floatx80(int32_t a)
{
	if (a == 0) return pack_floatx80(0, 0, 0);
	const uint32_t m = magnitude32(a);
	// The leading 1 goes to bit 63 and is stored there, so the exponent is the true one: 0x403E -
	// 63 = 0x3FFF for the value 1.
	const int s = count_leading_zeros32(m) + 32;
	return pack_floatx80(a < 0, 0x403E - s, uint64_t(m) << s);
}

float128 int32_to_float128(int32_t a)
{
	if (a == 0) return pack_float128(0, 0, 0, 0);
	const uint32_t m = magnitude32(a);
	const int s = count_leading_zeros32(m) + 17;
	return pack_float128(a < 0, 0x402E - s, uint64_t(m) << s, 0);
}

float32 int64_to_float32(int64_t a)
{
	if (a == 0) return 0;
	const int sign = a < 0;
	uint64_t m = magnitude64(a);
	// Not negative when the magnitude fits in 24 bits; the value is then exact and is packed
	// without rounding.
	int s = count_leading_zeros64(m) - 40;
	if (s >= 0)
		return pack_float32(sign, 0x95 - s, uint32_t(m << s));
	// Leaves seven rounding bits below the result. For 2^40, s goes from -17 to -10, the right
	// shift by 10 puts the leading 1 at bit 30, and the exponent is 0x9C + 10.
	s += 7;
	m = (s < 0) ? shift64_right_jamming(m, -s) : m << s;
	return float32_round_and_pack(sign, 0x9C - s, uint32_t(m));
}

float64 int64_to_float64(int64_t a)
{
	if (a == 0) return 0;
	// 2^63 uses bit 63, which normalising requires to be clear; the constant is exactly -2^63.
	if (a == INT64_MIN) return 0xC3E0000000000000ULL;
	return float64_normalize_round_and_pack(a < 0, 0x43C, magnitude64(a));
}

floatx80 int64_to_floatx80(int64_t a)
{
	if (a == 0) return pack_floatx80(0, 0, 0);
	const uint64_t m = magnitude64(a);
	const int s = count_leading_zeros64(m);
	return pack_floatx80(a < 0, 0x403E - s, m << s);
}

float128 int64_to_float128(int64_t a)
{
	if (a == 0) return pack_float128(0, 0, 0, 0);
	const uint64_t m = magnitude64(a);
	// The leading 1 must reach bit 112 of the 128-bit significand. Starting in the high word
	// accounts for 64 of those places and keeps the remaining shift below 64.
	int s = count_leading_zeros64(m) + 49;
	const int exp = 0x406E - s;
	uint64_t z0, z1;
	if (s >= 64)
	{
		z0 = m;
		z1 = 0;
		s -= 64;
	}
	else
	{
		z0 = 0;
		z1 = m;
	}
	short_shift128_left(z0, z1, s, &z0, &z1);
	return pack_float128(a < 0, exp, z0, z1);
}

// ---------------------------------------------------------------- float to integer

static inline int32_t int32_invalid(int sign)
{
	float_raise_flags(float_flag_invalid);
	return sign ? INT32_MIN : INT32_MAX;
}

static inline int64_t int64_invalid(bool maximum)
{
	float_raise_flags(float_flag_invalid);
	return maximum ? INT64_MAX : INT64_MIN;
}

// A truncated magnitude below 2^32, negated for a negative sign; invalid
// when the signed result does not fit.
static inline int32_t truncated_int32(int sign, uint64_t mag, bool lost)
{
	uint32_t z = uint32_t(mag);
	if (sign)
		z = 0 - z;
	// Catches magnitudes above the signed range while letting -2^31 through. For example,
	// -2147483648.5 has magnitude 0x80000000 with lost bits, so it gives INT32_MIN and inexact.
	if (z != 0 && (int32_t(z) < 0) != (sign != 0))
		return int32_invalid(sign);
	if (lost)
		float_raise_flags(float_flag_inexact);
	return int32_t(z);
}

static inline int64_t signed64(int sign, uint64_t mag) { return int64_t(sign ? 0 - mag : mag); }

int32_t float32_to_int32(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	const int exp = extract_float32_exp(a);
	int sign = extract_float32_sign(a);
	// Clearing the sign of a NaN makes the overflow below answer INT32_MAX whatever the NaN's
	// sign.
	if (exp == 0xFF && frac)
		sign = 0;
	if (exp)
		frac |= 0x00800000;
	uint64_t mag = uint64_t(frac) << 32;
	// Aligns to the seven fraction bits the rounding expects: for 1.0 the shift is 48, which takes
	// bit 55 to bit 7. Larger exponents than 0xAF go unshifted and are still far out of range.
	const int shift = 0xAF - exp;
	if (shift > 0)
		mag = shift64_right_jamming(mag, shift);
	return round_and_pack_int32(sign, mag);
}

int32_t float32_to_int32_round_to_zero(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	const int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	const int shift = exp - 0x9E;
	if (shift >= 0)
	{
		// From exponent 0x9E the magnitude is at least 2^31, and -2^31 is the only such value that
		// fits, so it must not raise invalid.
		if (a == 0xCF000000)
			return INT32_MIN;
		return int32_invalid(sign && !(exp == 0xFF && frac));
	}
	if (exp <= 0x7E)
	{
		if (exp | frac)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	frac = (frac | 0x00800000) << 8;
	uint32_t z = frac >> -shift;
	// The masked count is 32 + shift, so this keeps exactly the bits that the right shift dropped.
	if (uint32_t(frac << (shift & 31)))
		float_raise_flags(float_flag_inexact);
	if (sign)
		z = 0 - z;
	return int32_t(z);
}

int64_t float32_to_int64(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	const int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	const int shift = 0xBE - exp;
	// Only magnitudes of 2^64 and more are refused here. Those from 2^63 up go on to
	// round_and_pack_int64, which accepts -2^63 alone.
	if (shift < 0)
		return int64_invalid(!sign || (exp == 0xFF && frac));
	if (exp)
		frac |= 0x00800000;
	uint64_t mag, extra;
	shift64_extra_right_jamming(uint64_t(frac) << 40, 0, shift, &mag, &extra);
	return round_and_pack_int64(sign, mag, extra);
}

int64_t float32_to_int64_round_to_zero(float32 a)
{
	const uint32_t frac = extract_float32_frac(a);
	const int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	const int shift = exp - 0xBE;
	if (shift >= 0)
	{
		if (a == 0xDF000000)
			return INT64_MIN;
		return int64_invalid(!sign || (exp == 0xFF && frac));
	}
	if (exp <= 0x7E)
	{
		if (exp | frac)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	const uint64_t sig = uint64_t(frac | 0x00800000) << 40;
	// A left shift by 64 minus the right-shift count isolates the discarded fraction bits.
	if (sig << (shift & 63))
		float_raise_flags(float_flag_inexact);
	return signed64(sign, sig >> -shift);
}

int32_t float64_to_int32(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	const int exp = extract_float64_exp(a);
	int sign = extract_float64_sign(a);
	if (exp == 0x7FF && frac)
		sign = 0;
	if (exp)
		frac |= 0x0010000000000000ULL;
	const int shift = 0x42C - exp;
	if (shift > 0)
		frac = shift64_right_jamming(frac, shift);
	return round_and_pack_int32(sign, frac);
}

int32_t float64_to_int32_round_to_zero(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	const int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	// Rejects magnitudes of 2^32 and more, so the truncated value fits in 32 bits; truncated_int32
	// settles the signed range.
	if (exp > 0x41E)
		return int32_invalid(sign && !(exp == 0x7FF && frac));
	if (exp < 0x3FF)
	{
		if (exp || frac)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	frac |= 0x0010000000000000ULL;
	const int shift = 0x433 - exp;
	const uint64_t mag = frac >> shift;
	return truncated_int32(sign, mag, (mag << shift) != frac);
}

int64_t float64_to_int64(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	const int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	if (exp)
		frac |= 0x0010000000000000ULL;
	const int shift = 0x433 - exp;
	uint64_t mag, extra;
	if (shift <= 0)
	{
		// The implied 1 has already been merged into frac, so infinity shows as exactly that bit,
		// and a NaN as something else.
		if (exp > 0x43E)
			return int64_invalid(!sign || (exp == 0x7FF && frac != 0x0010000000000000ULL));
		// The value is a whole number here; the shift is at most 11, which takes bit 52 to bit 63.
		mag = frac << -shift;
		extra = 0;
	}
	else
		shift64_extra_right_jamming(frac, 0, shift, &mag, &extra);
	return round_and_pack_int64(sign, mag, extra);
}

int64_t float64_to_int64_round_to_zero(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	const int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	const int shift = exp - 0x433;
	uint64_t z;
	if (shift >= 0)
	{
		if (exp >= 0x43E)
		{
			if (a == 0xC3E0000000000000ULL)
				return INT64_MIN;
			return int64_invalid(!sign || (exp == 0x7FF && frac));
		}
		z = (frac | 0x0010000000000000ULL) << shift;
	}
	else
	{
		// Values from 0.5 up to 1 pass this test, but the right shift by 53 below gives zero for
		// them and raises inexact all the same.
		if (exp < 0x3FE)
		{
			if (exp | frac)
				float_raise_flags(float_flag_inexact);
			return 0;
		}
		frac |= 0x0010000000000000ULL;
		z = frac >> -shift;
		if (frac << (shift & 63))
			float_raise_flags(float_flag_inexact);
	}
	return signed64(sign, z);
}

int32_t floatx80_to_int32(floatx80 a)
{
	uint64_t sig = a.significand;
	const int exp = extract_floatx80_exp(a);
	int sign = extract_floatx80_sign(a);
	if (exp == 0x7FFF && (sig << 1))
		sign = 0;
	int shift = 0x4037 - exp;
	// A shift of at least one keeps bit 63 clear, so adding the rounding increment cannot wrap
	// around and hide an overflow.
	if (shift <= 0)
		shift = 1;
	return round_and_pack_int32(sign, shift64_right_jamming(sig, shift));
}

int32_t floatx80_to_int32_round_to_zero(floatx80 a)
{
	const uint64_t sig = a.significand;
	const int exp = extract_floatx80_exp(a);
	const int sign = extract_floatx80_sign(a);
	if (exp > 0x401E)
		return int32_invalid(sign && !(exp == 0x7FFF && (sig << 1)));
	if (exp < 0x3FFF)
	{
		if (exp || sig)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	const int shift = 0x403E - exp;
	const uint64_t mag = sig >> shift;
	return truncated_int32(sign, mag, (mag << shift) != sig);
}

int64_t floatx80_to_int64(floatx80 a)
{
	uint64_t sig = a.significand;
	const int exp = extract_floatx80_exp(a);
	const int sign = extract_floatx80_sign(a);
	const int shift = 0x403E - exp;
	uint64_t extra = 0;
	// At exponent 0x403E the significand is itself the integer; beyond it the magnitude is at
	// least 2^64.
	if (shift < 0)
		return int64_invalid(!sign || (exp == 0x7FFF && sig != X80_INT_BIT));
	if (shift > 0)
		shift64_extra_right_jamming(sig, 0, shift, &sig, &extra);
	return round_and_pack_int64(sign, sig, extra);
}

int64_t floatx80_to_int64_round_to_zero(floatx80 a)
{
	uint64_t sig = a.significand;
	const int exp = extract_floatx80_exp(a);
	const int sign = extract_floatx80_sign(a);
	const int shift = exp - 0x403E;
	if (shift >= 0)
	{
		// With the integer bit removed, one zero test serves for both -2^63 and telling infinity
		// from a NaN.
		sig &= ~X80_INT_BIT;
		if (a.sign_exponent == 0xC03E && sig == 0)
			return INT64_MIN;
		return int64_invalid(!sign || (exp == 0x7FFF && sig));
	}
	if (exp < 0x3FFF)
	{
		if (exp || sig)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	if (sig << (shift & 63))
		float_raise_flags(float_flag_inexact);
	return signed64(sign, sig >> -shift);
}

int32_t float128_to_int32(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a);
	const int exp = extract_float128_exp(a);
	int sign = extract_float128_sign(a);
	if (exp == 0x7FFF && (sig0 | a.low))
		sign = 0;
	if (exp)
		sig0 |= F128_INT_BIT;
	// The low word is too small to affect the integer directly, but it must still break ties and
	// mark the result inexact.
	sig0 |= (a.low != 0);
	const int shift = 0x4028 - exp;
	if (shift > 0)
		sig0 = shift64_right_jamming(sig0, shift);
	return round_and_pack_int32(sign, sig0);
}

int32_t float128_to_int32_round_to_zero(float128 a)
{
	// The sticky bit can only influence the inexact flag and the NaN test: the shift below is at
	// least 17, so it never reaches the integer.
	uint64_t sig0 = extract_float128_frac0(a) | (a.low != 0);
	const int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp > 0x401E)
		return int32_invalid(sign && !(exp == 0x7FFF && sig0));
	if (exp < 0x3FFF)
	{
		if (exp || sig0)
			float_raise_flags(float_flag_inexact);
		return 0;
	}
	sig0 |= F128_INT_BIT;
	const int shift = 0x402F - exp;
	const uint64_t mag = sig0 >> shift;
	return truncated_int32(sign, mag, (mag << shift) != sig0);
}

int64_t float128_to_int64(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a), sig1 = a.low;
	const int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp)
		sig0 |= F128_INT_BIT;
	const int shift = 0x402F - exp;
	if (shift <= 0)
	{
		if (exp > 0x403E)
			return int64_invalid(!sign || (exp == 0x7FFF && (sig1 || sig0 != F128_INT_BIT)));
		// The left shift is at most 15, bringing the leading 1 from bit 48 to bit 63; what remains
		// in sig1 is the fraction.
		short_shift128_left(sig0, sig1, -shift, &sig0, &sig1);
	}
	else
		shift64_extra_right_jamming(sig0, sig1, shift, &sig0, &sig1);
	return round_and_pack_int64(sign, sig0, sig1);
}

int64_t float128_to_int64_round_to_zero(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a);
	const uint64_t sig1 = a.low;
	const int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp)
		sig0 |= F128_INT_BIT;
	const int shift = exp - 0x402F;
	uint64_t z;
	if (shift > 0)
	{
		if (exp >= 0x403E)
		{
			sig0 &= 0x0000FFFFFFFFFFFFULL;
			// At this exponent bit 49 of the low word is worth one, so smaller low words are pure
			// fraction, and values from -2^63 down to just above -2^63 - 1 truncate to INT64_MIN.
			if (a.high == 0xC03E000000000000ULL && sig1 < 0x0002000000000000ULL)
			{
				if (sig1)
					float_raise_flags(float_flag_inexact);
				return INT64_MIN;
			}
			return int64_invalid(!sign || (exp == 0x7FFF && (sig0 | sig1)));
		}
		// The shift is 1 to 14 here, so the integer takes its lowest bits from the top of sig1 and
		// the rest of sig1 is fraction.
		z = (sig0 << shift) | (sig1 >> (-shift & 63));
		if (sig1 << shift)
			float_raise_flags(float_flag_inexact);
	}
	else
	{
		if (exp < 0x3FFF)
		{
			if (exp | sig0 | sig1)
				float_raise_flags(float_flag_inexact);
			return 0;
		}
		z = sig0 >> -shift;
		// With a shift of zero sig0 is all integer, and without the guard its own bits would be
		// mistaken for lost ones.
		if (sig1 || (shift != 0 && (sig0 << (shift & 63))))
			float_raise_flags(float_flag_inexact);
	}
	return signed64(sign, z);
}

// ---------------------------------------------------------------- float to float

float64 float32_to_float64(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	if (exp == 0xFF)
		return frac ? common_nan_to_float64(float32_to_common_nan(a)) : pack_float64(sign, 0x7FF, 0);
	if (exp == 0)
	{
		if (frac == 0)
			return pack_float64(sign, 0, 0);
		float32_normalize_subnormal(frac, &exp, &frac);
		// The normalised fraction still contains its leading 1, which packing adds into the
		// exponent, so the exponent is lowered to compensate.
		exp--;
	}
	// 0x380 is the difference of the biases, 1023 - 127. Each single value is exact in double, so
	// nothing is rounded.
	return pack_float64(sign, exp + 0x380, uint64_t(frac) << 29);
}

floatx80 float32_to_floatx80(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	if (exp == 0xFF)
		return frac ? common_nan_to_floatx80(float32_to_common_nan(a)) : pack_floatx80(sign, 0x7FFF, X80_INT_BIT);
	if (exp == 0)
	{
		if (frac == 0)
			return pack_floatx80(sign, 0, 0);
		float32_normalize_subnormal(frac, &exp, &frac);
	}
	// The extended format stores the leading 1, so it is ORed in for normal inputs and is already
	// there for normalised subnormals; the exponent therefore needs no lowering.
	return pack_floatx80(sign, exp + 0x3F80, uint64_t(frac | 0x00800000) << 40);
}

float128 float32_to_float128(float32 a)
{
	uint32_t frac = extract_float32_frac(a);
	int exp = extract_float32_exp(a);
	const int sign = extract_float32_sign(a);
	if (exp == 0xFF)
		return frac ? common_nan_to_float128(float32_to_common_nan(a)) : pack_float128(sign, 0x7FFF, 0, 0);
	if (exp == 0)
	{
		if (frac == 0)
			return pack_float128(sign, 0, 0, 0);
		float32_normalize_subnormal(frac, &exp, &frac);
		exp--;
	}
	return pack_float128(sign, exp + 0x3F80, uint64_t(frac) << 25, 0);
}

floatx80 float64_to_floatx80(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	if (exp == 0x7FF)
		return frac ? common_nan_to_floatx80(float64_to_common_nan(a)) : pack_floatx80(sign, 0x7FFF, X80_INT_BIT);
	if (exp == 0)
	{
		if (frac == 0)
			return pack_floatx80(sign, 0, 0);
		float64_normalize_subnormal(frac, &exp, &frac);
	}
	return pack_floatx80(sign, exp + 0x3C00, (frac | 0x0010000000000000ULL) << 11);
}

float128 float64_to_float128(float64 a)
{
	uint64_t frac = extract_float64_frac(a);
	int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	if (exp == 0x7FF)
		return frac ? common_nan_to_float128(float64_to_common_nan(a)) : pack_float128(sign, 0x7FFF, 0, 0);
	if (exp == 0)
	{
		if (frac == 0)
			return pack_float128(sign, 0, 0, 0);
		float64_normalize_subnormal(frac, &exp, &frac);
		exp--;
	}
	uint64_t z0, z1;
	// Four places take the 52-bit fraction to quad's high-word position, with its low four bits
	// spilling into z1.
	shift128_right(frac, 0, 4, &z0, &z1);
	return pack_float128(sign, exp + 0x3C00, z0, z1);
}

float128 floatx80_to_float128(floatx80 a)
{
	const int exp = extract_floatx80_exp(a);
	if (exp == 0x7FFF && (a.significand << 1))
		return common_nan_to_float128(floatx80_to_common_nan(a));
	uint64_t z0, z1;
	// The left shift drops the explicit integer bit. Both formats share exponent width and bias,
	// so zeros, subnormals and infinity need no separate case.
	shift128_right(a.significand << 1, 0, 16, &z0, &z1);
	return pack_float128(extract_floatx80_sign(a), exp, z0, z1);
}

float32 float64_to_float32(float64 a)
{
	const uint64_t frac = extract_float64_frac(a);
	int exp = extract_float64_exp(a);
	const int sign = extract_float64_sign(a);
	if (exp == 0x7FF)
		return frac ? common_nan_to_float32(float64_to_common_nan(a)) : pack_float32(sign, 0xFF, 0);
	// Leaves room for the leading 1 at bit 30, with lost bits kept as a sticky bit.
	uint32_t sig = uint32_t(shift64_right_jamming(frac, 22));
	// A zero must not receive a leading 1. Double subnormals do receive one, but their exponent is
	// so low that rounding reduces them to a sticky bit.
	if (exp || sig)
	{
		sig |= 0x40000000;
		// The bias difference 0x380 plus the one that packing restores: 1.0 goes from 0x3FF to
		// 0x7E.
		exp -= 0x381;
	}
	return float32_round_and_pack(sign, exp, sig);
}

float32 floatx80_to_float32(floatx80 a)
{
	int exp = extract_floatx80_exp(a);
	const int sign = extract_floatx80_sign(a);
	if (exp == 0x7FFF)
		return (a.significand << 1) ? common_nan_to_float32(floatx80_to_common_nan(a)) : pack_float32(sign, 0xFF, 0);
	// The integer bit lands at bit 30 by itself, so no leading 1 has to be added.
	const uint32_t sig = uint32_t(shift64_right_jamming(a.significand, 33));
	if (exp || sig)
		exp -= 0x3F81;
	return float32_round_and_pack(sign, exp, sig);
}

float64 floatx80_to_float64(floatx80 a)
{
	int exp = extract_floatx80_exp(a);
	const int sign = extract_floatx80_sign(a);
	if (exp == 0x7FFF)
		return (a.significand << 1) ? common_nan_to_float64(floatx80_to_common_nan(a)) : pack_float64(sign, 0x7FF, 0);
	const uint64_t sig = shift64_right_jamming(a.significand, 1);
	if (exp || sig)
		exp -= 0x3C01;
	return float64_round_and_pack(sign, exp, sig);
}

float32 float128_to_float32(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a);
	int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp == 0x7FFF)
		return (sig0 | a.low) ? common_nan_to_float32(float128_to_common_nan(a)) : pack_float32(sign, 0xFF, 0);
	sig0 |= (a.low != 0);
	uint32_t sig = uint32_t(shift64_right_jamming(sig0, 18));
	if (exp || sig)
	{
		sig |= 0x40000000;
		exp -= 0x3F81;
	}
	return float32_round_and_pack(sign, exp, sig);
}

float64 float128_to_float64(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a), sig1 = a.low;
	int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp == 0x7FFF)
		return (sig0 | sig1) ? common_nan_to_float64(float128_to_common_nan(a)) : pack_float64(sign, 0x7FF, 0);
	// Takes the position of the implied 1 from bit 48 to bit 62, where double rounding expects it;
	// the next line folds the remainder into a sticky bit.
	short_shift128_left(sig0, sig1, 14, &sig0, &sig1);
	sig0 |= (sig1 != 0);
	if (exp || sig0)
	{
		sig0 |= 0x4000000000000000ULL;
		exp -= 0x3C01;
	}
	return float64_round_and_pack(sign, exp, sig0);
}

floatx80 float128_to_floatx80(float128 a)
{
	uint64_t sig0 = extract_float128_frac0(a), sig1 = a.low;
	int exp = extract_float128_exp(a);
	const int sign = extract_float128_sign(a);
	if (exp == 0x7FFF)
		return (sig0 | sig1) ? common_nan_to_floatx80(float128_to_common_nan(a)) : pack_floatx80(sign, 0x7FFF, X80_INT_BIT);
	if (exp == 0)
	{
		if ((sig0 | sig1) == 0)
			return pack_floatx80(sign, 0, 0);
		// Yields an exponent of zero or less, which the extended rounding shifts back into a
		// subnormal, so bits are lost once only, at the final position.
		float128_normalize_subnormal(sig0, sig1, &exp, &sig0, &sig1);
	}
	else
		sig0 |= F128_INT_BIT;
	short_shift128_left(sig0, sig1, 15, &sig0, &sig1);
	// Rounds to the full 64-bit significand, independent of floatx80_rounding_precision. The
	// exponent passes unchanged because the biases are equal.
	return floatx80_round_and_pack(80, sign, exp, sig0, sig1);
}
