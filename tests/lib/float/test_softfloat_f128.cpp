// Quad precision operations: the special cases as a table, add, subtract,
// multiply, divide and the double conversions against libgcc's __float128
// in all four rounding modes, square root and remainder against MPFR.
#include "sftest.h"

#include "outside_tool.h"

#ifdef DRUX_HAVE_MPFR
#include <gmp.h>
#include <mpfr.h>
#endif

// Quad constants are written high word first. Exponent field 0x4000 less the bias 0x3FFF gives
// 2^1, and the set top fraction bit makes the significand 1.5, so the value is 3.
constexpr float128 F128_THREE = { 0x4000800000000000ULL, 0 };
constexpr float128 F128_INF = { 0x7FFF000000000000ULL, 0 };
// The sign and every fraction bit are set. The table compares exact bits, so an invalid operation
// has to give this very pattern there, while the differential tests accept any NaN.
constexpr float128 F128_DEFAULT_NAN = { ~0ULL, ~0ULL };

TEST_F(SoftfloatTest, QuadSpecialCases)
{
	// Each row gives a rounding mode, a call, the exact result bits and the full flag set. For 7
	// rem 2 the quotient 3.5 goes to the even 4, so the result is 7 - 8 = -1 (0xBFFF...) with no
	// flag, because a remainder is exact. For 2^112 - 0.5 rounded up, the carry runs through both
	// words into the exponent, 0x406E to 0x406F. The largest value times 2 toward zero stays the
	// largest finite number but still reports overflow.
	check_cases({
		{ "1 + -1: +0", RNE, [] { return sfbits(float128_add(F128_ONE, F128(0xBFFF000000000000, 0))); }, sfbits(0, 0), 0 },
		{ "1 + -1 down: -0", RDN, [] { return sfbits(float128_add(F128_ONE, F128(0xBFFF000000000000, 0))); },
			sfbits(0x8000000000000000, 0), 0 },
		{ "0 * inf", RNE, [] { return sfbits(float128_mul(F128(0, 0), F128_INF)); }, sfbits(F128_DEFAULT_NAN), NV },
		{ "0 / 0", RNE, [] { return sfbits(float128_div(F128(0, 0), F128(0, 0))); }, sfbits(F128_DEFAULT_NAN), NV },
		{ "sqrt -1", RNE, [] { return sfbits(float128_sqrt(F128(0xBFFF000000000000, 0))); }, sfbits(F128_DEFAULT_NAN), NV },
		{ "rem 1 by 0", RNE, [] { return sfbits(float128_rem(F128_ONE, F128(0, 0))); }, sfbits(F128_DEFAULT_NAN), NV },
		{ "1 / 3", RNE, [] { return sfbits(float128_div(F128_ONE, F128_THREE)); }, sfbits(0x3FFD555555555555, 0x5555555555555555), IX },
		{ "1 / 0", RNE, [] { return sfbits(float128_div(F128_ONE, F128(0, 0))); }, sfbits(F128_INF), DZ },
		{ "sqrt 4", RNE, [] { return sfbits(float128_sqrt(F128(0x4001000000000000, 0))); }, sfbits(0x4000000000000000, 0), 0 },
		{ "sqrt 2", RNE, [] { return sfbits(float128_sqrt(F128(0x4000000000000000, 0))); }, sfbits(0x3FFF6A09E667F3BC, 0xC908B2FB1366EA95), IX },
		{ "rem 7 by 2", RNE, [] { return sfbits(float128_rem(F128(0x4001C00000000000, 0), F128(0x4000000000000000, 0))); },
			sfbits(0xBFFF000000000000, 0), 0 },
		{ "round 2.5 nearest", RNE, [] { return sfbits(float128_round_to_int(F128(0x4000400000000000, 0))); }, sfbits(0x4000000000000000, 0), IX },
		{ "round 2.5 up", RUP, [] { return sfbits(float128_round_to_int(F128(0x4000400000000000, 0))); }, sfbits(0x4000800000000000, 0), IX },
		{ "round 2^60 + 0.5, point in the lower word", RNE, [] { return sfbits(float128_round_to_int(F128(0x403B000000000000, 0x0000000000000800))); },
			sfbits(0x403B000000000000, 0), IX },
		{ "round 2^112 - 0.5 up", RUP, [] { return sfbits(float128_round_to_int(F128(0x406EFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF))); },
			sfbits(0x406F000000000000, 0), IX },
		{ "largest * 2 toward zero", RTZ, [] { return sfbits(float128_mul(F128(0x7FFEFFFFFFFFFFFF, ~0ULL), F128(0x4000000000000000, 0))); },
			sfbits(0x7FFEFFFFFFFFFFFF, ~0ULL), OF | IX },
	});
	// The flag check at the end covers all four comparisons at once, so they must start from a
	// reset state.
	softfloat_reset();
	EXPECT_FALSE(float128_lt(F128(0x8000000000000000, 0), F128(0, 0)));
	EXPECT_TRUE(float128_eq(F128(0, 0), F128(0x8000000000000000, 0)));
	EXPECT_TRUE(float128_lt(F128_ONE, F128_THREE));
	// This is -2 <= -1. Among negative numbers the larger bit pattern is the smaller value, so a
	// plain unsigned compare of the words would get it wrong.
	EXPECT_TRUE(float128_le(F128(0xC000000000000000, 0), F128(0xBFFF000000000000, 0)));
	EXPECT_EQ(float_exception_flags, 0);
}

// ---------------------------------------------------------------- against __float128

namespace {

__float128 to_host(float128 a)
{
	__float128 h;
	// The low word goes first because the host keeps __float128 in little-endian order. Copying
	// bytes instead of converting keeps NaN payloads and raises no flag; from_host swaps the words
	// back the same way.
	const uint64_t words[2] = { a.low, a.high };
	std::memcpy(&h, words, 16);
	return h;
}

float128 from_host(__float128 h)
{
	uint64_t words[2];
	std::memcpy(words, &h, 16);
	return F128(words[1], words[0]);
}

float128 random_f128(operand_source &src, int near_exp)
{
	const int e = random_exponent(src, 0x7FFF, near_exp);
	const uint64_t frac0 = random_fraction(src, 48);
	// When the draw from below(3) is zero the low word is cleared. Such short significands bring
	// out exact results and ties that full random words would seldom hit.
	const uint64_t low = src.below(3) ? random_fraction(src, 64) : 0;
	// The fraction part must stay within 48 bits, or the OR would spill into the exponent. Quad
	// has no explicit integer bit, so every combination of fields is a valid encoding and none
	// needs filtering.
	return F128((uint64_t(src.below(2)) << 63) | (uint64_t(e) << 48) | frac0, low);
}

// The shift leaves the sign in bit 15, which the mask drops. The result is still biased: 1.0 gives
// 0x3FFF.
int f128_exponent(float128 a) { return int(a.high >> 48) & 0x7FFF; }

bool same_f128(float128 s, float128 h)
{
	// A NaN matches any other NaN, whatever its sign or payload. All other values must agree bit
	// for bit, so +0 and -0 count as different.
	return float128_is_nan(s) ? float128_is_nan(h) : sfbits(s) == sfbits(h);
}

template<class Soft, class Hard>
void compare_quad(const char *name, Soft soft, Hard hard, int count, uint64_t seed)
{
	auto host = [hard](int mode, float128 a, float128 b, int *flags) {
		// The mode is set and old flags are cleared before the operation, and the flags are read
		// before the mode goes back to nearest. Changing that order would mix in state from
		// another step.
		std::fesetround(host_rounding(mode));
		std::feclearexcept(FE_ALL_EXCEPT);
		// Volatile operands stop the compiler from folding the operation at build time, where
		// neither the rounding mode nor the flags would apply.
		volatile __float128 va = to_host(a), vb = to_host(b);
		const __float128 r = hard(va, vb);
		*flags = host_flags();
		std::fesetround(FE_TONEAREST);
		return from_host(r);
	};
	run_differential<float128>(name, count, seed, random_f128, f128_exponent, soft, host, same_f128);
}

} // namespace

constexpr int F128_COUNT = 10000;

TEST_F(SoftfloatTest, QuadMatchesLibgcc)
{
	// Each comparison has its own seed, so adding or reordering one leaves the operand streams of
	// the others unchanged.
	compare_quad("add", float128_add, [](__float128 a, __float128 b) { return a + b; }, F128_COUNT, 300);
	compare_quad("sub", float128_sub, [](__float128 a, __float128 b) { return a - b; }, F128_COUNT, 301);
	compare_quad("mul", float128_mul, [](__float128 a, __float128 b) { return a * b; }, F128_COUNT, 302);
	compare_quad("div", float128_div, [](__float128 a, __float128 b) { return a / b; }, F128_COUNT, 303);
	// Only the narrowing step can round. Widening back is exact, so comparing in quad loses
	// nothing, and the volatile double forces the host to really narrow the value.
	compare_quad("to double and back", [](float128 a, float128) { return float64_to_float128(float128_to_float64(a)); },
		[](__float128 a, __float128) { volatile double d = double(a); return __float128(d); }, F128_COUNT, 304);
	compare_quad("to float and back", [](float128 a, float128) { return float32_to_float128(float128_to_float32(a)); },
		[](__float128 a, __float128) { volatile float d = float(a); return __float128(d); }, F128_COUNT, 305);
}

// ---------------------------------------------------------------- against MPFR

#ifdef DRUX_HAVE_MPFR
namespace {

// 112 stored fraction bits plus the implicit leading one.
constexpr mpfr_prec_t QUAD_PRECISION = 113;

// Quad values in MPFR: the 113-bit integer significand scaled by its exponent.
void quad_to_mpfr(mpfr_t x, float128 a)
{
	const int e = f128_exponent(a);
	const int sign = int(a.high >> 63);
	const uint64_t frac0 = a.high & 0x0000FFFFFFFFFFFFULL;
	if (e == 0x7FFF)
	{
		if (frac0 | a.low)
			mpfr_set_nan(x);
		else
			mpfr_set_inf(x, sign ? -1 : 1);
		return;
	}
	if (e == 0 && (frac0 | a.low) == 0)
	{
		mpfr_set_zero(x, sign ? -1 : 1);
		return;
	}
	mpz_t m;
	mpz_init(m);
	// The implicit bit exists only for a nonzero exponent field. The two words are then joined as
	// frac0 * 2^64 + low.
	mpz_set_ui(m, (unsigned long)(e ? frac0 | 0x0001000000000000ULL : frac0));
	mpz_mul_2exp(m, m, 64);
	mpz_add_ui(m, m, (unsigned long)a.low);
	// Subnormals share the scale of exponent field 1. For 1.0, m is 2^112 and the scale is 16383 -
	// 16383 - 112 = -112, which gives 1. The integer has at most 113 bits, so nothing is rounded
	// here.
	mpfr_set_z_2exp(x, m, (e ? e : 1) - 16383 - 112, MPFR_RNDN);
	mpz_clear(m);
	if (sign)
		mpfr_neg(x, x, MPFR_RNDN);
}

float128 mpfr_to_quad(const mpfr_t x)
{
	if (mpfr_nan_p(x))
		return F128_DEFAULT_NAN;
	// The sign is read first because the integer significand is made positive below, and because
	// zeros and infinities need it too.
	const uint64_t sign = mpfr_signbit(x) ? 0x8000000000000000ULL : 0;
	if (mpfr_inf_p(x))
		return F128(sign | 0x7FFF000000000000ULL, 0);
	if (mpfr_zero_p(x))
		return F128(sign, 0);
	mpz_t m;
	mpz_init(m);
	long e = mpfr_get_z_2exp(m, x);
	mpz_abs(m, m);
	// Scale to a 113-bit significand, or fewer bits for a subnormal.
	long bits = long(mpz_sizeinbase(m, 2));
	// This is the weight of the leading bit plus the bias. For 1.0, m = 2^112 and e = -112 give
	// -112 + 113 - 1 + 16383 = 16383.
	long field = e + bits - 1 + 16383;
	long shift = 113 - bits;
	if (field < 1)
	{
		// Below the normal range the significand moves right until bit 0 weighs 2^-16494. For that
		// smallest value itself, field is -111, the shift becomes -112, and 2^112 shrinks to 1
		// with field 0. The bits shifted out are zero once mpfr_subnormalize has run.
		shift -= 1 - field;
		field = 0;
	}
	if (shift >= 0)
		mpz_mul_2exp(m, m, (unsigned long)shift);
	else
		mpz_fdiv_q_2exp(m, m, (unsigned long)-shift);
	const uint64_t low = mpz_getlimbn(m, 0);
	// A small subnormal fits in one limb, and its upper word is then zero.
	const uint64_t high = mpz_size(m) > 1 ? mpz_getlimbn(m, 1) : 0;
	mpz_clear(m);
	// The mask drops the leading one of a normal number, which the exponent field already implies.
	return F128(sign | (uint64_t(field) << 48) | (high & 0x0000FFFFFFFFFFFFULL), low);
}

mpfr_rnd_t mpfr_rounding(int mode)
{
	// The library's mode numbers are the index, so the order nearest, toward zero, down, up has to
	// match them.
	static const mpfr_rnd_t modes[] = { MPFR_RNDN, MPFR_RNDZ, MPFR_RNDD, MPFR_RNDU };
	return modes[mode];
}

// Runs an MPFR operation at quad precision and range. The flags follow the
// library's rules: invalid for a NaN made from numbers, or for a
// signalling NaN operand.
template<class Op>
float128 mpfr_quad(int mode, float128 a, float128 b, int *flags, Op op, bool unary)
{
	// A unary operation still receives a random second operand. Replacing it with one keeps a NaN
	// there from influencing the flags.
	if (unary)
		b = F128_ONE;
	// MPFR significands lie in [0.5, 1), so its exponents are one higher than usual: the smallest
	// quad subnormal, 2^-16494, is 0.5 * 2^-16493. The limits are set before the operands are
	// converted and remain in force after the return.
	mpfr_set_emin(-16493);
	mpfr_set_emax(16384);
	mpfr_t x, y, z;
	mpfr_inits2(QUAD_PRECISION, x, y, z, (mpfr_ptr)nullptr);
	quad_to_mpfr(x, a);
	quad_to_mpfr(y, b);
	// Cleared after the conversions, so that the underflow test below sees only the operation and
	// its subnormal rounding.
	mpfr_clear_flags();
	const mpfr_rnd_t rnd = mpfr_rounding(mode);
	int t = op(z, x, y, rnd);
	// MPFR computes with full precision even for tiny values. The ternary value t tells which way
	// the first rounding went, which lets this second step round correctly instead of rounding
	// twice.
	t = mpfr_subnormalize(z, t, rnd);
	const float128 r = mpfr_to_quad(z);
	const bool nan_operand = float128_is_nan(a) || float128_is_nan(b);
	*flags = 0;
	// With a NaN operand only a signalling one counts as invalid, since MPFR's own NaN does not
	// keep that distinction. Without one, a NaN result means the operation itself was invalid.
	if (nan_operand ? (float128_is_signaling_nan(a) || float128_is_signaling_nan(b)) : mpfr_nan_p(z) != 0)
		*flags |= NV;
	// A nonzero t means inexact. Underflow is added only to inexact results, so an exact tiny
	// result reports nothing.
	if (t != 0 && !mpfr_nan_p(z))
		*flags |= IX | (mpfr_underflow_p() ? UF : 0);
	mpfr_clears(x, y, z, (mpfr_ptr)nullptr);
	return r;
}

} // namespace

TEST_F(SoftfloatTest, QuadSquareRootAndRemainderMatchMpfr)
{
	run_differential<float128>("sqrt", F128_COUNT, 310, random_f128, f128_exponent,
		[](float128 a, float128) { return float128_sqrt(a); },
		[](int mode, float128 a, float128 b, int *flags) {
			return mpfr_quad(mode, a, b, flags, [](mpfr_t z, mpfr_t x, mpfr_t, mpfr_rnd_t r) { return mpfr_sqrt(z, x, r); }, true);
		},
		same_f128);
	// Remainder is exact, so the rounding mode should change neither its value nor its flags.
	run_differential<float128>("rem", F128_COUNT, 311, random_f128, f128_exponent, float128_rem,
		[](int mode, float128 a, float128 b, int *flags) {
			return mpfr_quad(mode, a, b, flags, [](mpfr_t z, mpfr_t x, mpfr_t y, mpfr_rnd_t r) { return mpfr_remainder(z, x, y, r); }, false);
		},
		same_f128);
	run_differential<float128>("round_to_int", F128_COUNT, 312, random_f128, f128_exponent,
		[](float128 a, float128) { return float128_round_to_int(a); },
		[](int mode, float128 a, float128 b, int *flags) {
			return mpfr_quad(mode, a, b, flags, [](mpfr_t z, mpfr_t x, mpfr_t, mpfr_rnd_t r) { return mpfr_rint(z, x, r); }, true);
		},
		same_f128);
}
#else
TEST_F(SoftfloatTest, QuadSquareRootAndRemainderMatchMpfr)
{
	// Builds without MPFR keep a test of the same name, and the command handed to the macro is one
	// that always fails.
	REQUIRE_OUTSIDE_TOOL("false", "MPFR (libmpfr-dev) at build time");
}
#endif
