// Single and double precision operations: the special cases as tables, and
// every operation against the host's SSE arithmetic in all four rounding
// modes, flags included.
#include "sftest.h"

#include <cmath>

TEST_F(SoftfloatTest, SingleSpecialCases)
{
	// Expected values are raw encodings. In inf + NaN the NaN 0x7F800005 has its quiet bit clear,
	// so it is signalling: the result sets that bit, keeps payload 5 and raises invalid. Two
	// subnormals of 2^-127 (0x00400000) add up to 2^-126, the smallest normal, exactly and without
	// a flag. In 5 rem 2 the quotient 2.5 goes to the even 2, leaving 1, while 3.5 goes to 4 and
	// leaves -1. A zero remainder takes the sign of the dividend, and -0.3 rounded up likewise
	// stays negative as -0.
	check_cases({
		{ "1 + -1 nearest: +0", RNE, [] { return sfbits(float32_add(0x3F800000, 0xBF800000)); }, 0x00000000, 0 },
		{ "1 + -1 down: -0", RDN, [] { return sfbits(float32_add(0x3F800000, 0xBF800000)); }, 0x80000000, 0 },
		{ "+0 - +0", RNE, [] { return sfbits(float32_sub(0, 0)); }, 0x00000000, 0 },
		{ "-0 - +0", RNE, [] { return sfbits(float32_sub(0x80000000, 0)); }, 0x80000000, 0 },
		{ "inf + -inf", RNE, [] { return sfbits(float32_add(0x7F800000, 0xFF800000)); }, 0xFFFFFFFF, NV },
		{ "inf + NaN", RNE, [] { return sfbits(float32_add(0x7F800000, 0x7F800005)); }, 0x7FC00005, NV },
		{ "subnormals sum to the smallest normal", RNE, [] { return sfbits(float32_add(0x00400000, 0x00400000)); }, 0x00800000, 0 },
		{ "largest * 2 overflows", RNE, [] { return sfbits(float32_mul(0x7F7FFFFF, 0x40000000)); }, 0x7F800000, OF | IX },
		{ "1 / +0", RNE, [] { return sfbits(float32_div(0x3F800000, 0)); }, 0x7F800000, DZ },
		{ "-1 / +0", RNE, [] { return sfbits(float32_div(0xBF800000, 0)); }, 0xFF800000, DZ },
		{ "0 / 0", RNE, [] { return sfbits(float32_div(0, 0)); }, 0xFFFFFFFF, NV },
		{ "inf / inf", RNE, [] { return sfbits(float32_div(0x7F800000, 0x7F800000)); }, 0xFFFFFFFF, NV },
		{ "1 / inf", RNE, [] { return sfbits(float32_div(0x3F800000, 0x7F800000)); }, 0x00000000, 0 },
		{ "double 1 / 3", RNE, [] { return sfbits(float64_div(bits_of(1.0), bits_of(3.0))); }, 0x3FD5555555555555, IX },
		{ "rem 5 by 2", RNE, [] { return sfbits(float32_rem(bits_of(5.0f), bits_of(2.0f))); }, bits_of(1.0f), 0 },
		{ "rem 7 by 2: quotient 3.5 to even 4", RNE, [] { return sfbits(float32_rem(bits_of(7.0f), bits_of(2.0f))); }, bits_of(-1.0f), 0 },
		{ "rem -4 by 2: -0", RNE, [] { return sfbits(float32_rem(bits_of(-4.0f), bits_of(2.0f))); }, 0x80000000, 0 },
		{ "rem 1 by inf", RNE, [] { return sfbits(float32_rem(bits_of(1.0f), 0x7F800000)); }, bits_of(1.0f), 0 },
		{ "rem inf by 1", RNE, [] { return sfbits(float32_rem(0x7F800000, bits_of(1.0f))); }, 0xFFFFFFFF, NV },
		{ "rem 1 by 0", RNE, [] { return sfbits(float32_rem(bits_of(1.0f), 0)); }, 0xFFFFFFFF, NV },
		{ "double rem, exponents far apart", RNE, [] { return sfbits(float64_rem(bits_of(1e300), bits_of(3.0))); },
			bits_of(std::remainder(1e300, 3.0)), 0 },
		{ "sqrt -0", RNE, [] { return sfbits(float32_sqrt(0x80000000)); }, 0x80000000, 0 },
		{ "sqrt -1", RNE, [] { return sfbits(float32_sqrt(0xBF800000)); }, 0xFFFFFFFF, NV },
		{ "sqrt 2", RNE, [] { return sfbits(float32_sqrt(0x40000000)); }, 0x3FB504F3, IX },
		{ "sqrt 4", RNE, [] { return sfbits(float32_sqrt(0x40800000)); }, 0x40000000, 0 },
		{ "double sqrt 2", RNE, [] { return sfbits(float64_sqrt(bits_of(2.0))); }, 0x3FF6A09E667F3BCD, IX },
		{ "round 2.5 nearest", RNE, [] { return sfbits(float32_round_to_int(bits_of(2.5f))); }, bits_of(2.0f), IX },
		{ "round 3.5 nearest", RNE, [] { return sfbits(float32_round_to_int(bits_of(3.5f))); }, bits_of(4.0f), IX },
		{ "round -0.3 up", RUP, [] { return sfbits(float32_round_to_int(bits_of(-0.3f))); }, 0x80000000, IX },
		{ "round -0.3 down", RDN, [] { return sfbits(float32_round_to_int(bits_of(-0.3f))); }, bits_of(-1.0f), IX },
		{ "round 0.5 nearest", RNE, [] { return sfbits(float32_round_to_int(bits_of(0.5f))); }, 0, IX },
		{ "round -2.5 to zero", RTZ, [] { return sfbits(float32_round_to_int(bits_of(-2.5f))); }, bits_of(-2.0f), IX },
	});
}

TEST_F(SoftfloatTest, Comparisons)
{
	// The rows hold function pointers, so the ordered, quiet and signalling forms share one loop.
	// They fix the NaN rules: le raises invalid even for a quiet NaN, le_quiet does not, eq raises
	// it for a signalling NaN, and eq_signaling for a quiet one too. Comparisons with a NaN give
	// false in every row.
	struct row { const char *what; bool (*cmp)(float32, float32); float32 a, b; bool want; int flags; };
	const row rows[] = {
		{ "eq +0 -0", float32_eq, 0, 0x80000000, true, 0 },
		{ "lt -0 +0", float32_lt, 0x80000000, 0, false, 0 },
		{ "le -0 +0", float32_le, 0x80000000, 0, true, 0 },
		{ "le qNaN 1", float32_le, 0x7FC00000, 0x3F800000, false, NV },
		{ "le_quiet qNaN 1", float32_le_quiet, 0x7FC00000, 0x3F800000, false, 0 },
		{ "eq sNaN", float32_eq, 0x7F800001, 0x7F800001, false, NV },
		{ "eq_signaling qNaN", float32_eq_signaling, 0x7FC00000, 0x7FC00000, false, NV },
		{ "lt -2 -1", float32_lt, 0xC0000000, 0xBF800000, true, 0 },
		{ "lt_quiet -1 -2", float32_lt_quiet, 0xBF800000, 0xC0000000, false, 0 },
		{ "le -inf 1", float32_le, 0xFF800000, 0x3F800000, true, 0 },
	};
	for (const row &r : rows)
	{
		// Flags accumulate across operations, so without a reset for each row an earlier invalid
		// would show up in later ones.
		softfloat_reset();
		EXPECT_EQ(r.cmp(r.a, r.b), r.want) << r.what;
		EXPECT_EQ(float_exception_flags, r.flags) << r.what;
	}
	softfloat_reset();
	EXPECT_TRUE(float64_lt(bits_of(-1.0), bits_of(0.5)));
	EXPECT_FALSE(float64_le(bits_of(1.0), bits_of(0.5)));
	// The two zeros differ in their encoding but are equal in value.
	EXPECT_TRUE(float64_eq(0x8000000000000000, 0));
}

// ---------------------------------------------------------------- against SSE

namespace {

// Left without a definition, so using a format other than the two specialised below fails to
// compile.
template<class T> struct host_format;
// Ties a softfloat format to its host type. Both conversions reinterpret bits rather than convert
// values, so NaN payloads and signed zeros pass through unchanged.
template<> struct host_format<float32>
{
	using H = float;
	// Field widths. The exponent starts at bit FRAC and the sign sits at EXP + FRAC, here bit 31.
	static constexpr int EXP = 8, FRAC = 23;
	static H to_host(float32 a) { return float_of(a); }
	static float32 from_host(H h) { return bits_of(h); }
	static bool is_nan(float32 a) { return float32_is_nan(a); }
};
template<> struct host_format<float64>
{
	using H = double;
	// With these widths the sign lands at bit 63, so the shared templates must shift in the
	// format's own type and not in int.
	static constexpr int EXP = 11, FRAC = 52;
	static H to_host(float64 a) { return double_of(a); }
	static float64 from_host(H h) { return bits_of(h); }
	static bool is_nan(float64 a) { return float64_is_nan(a); }
};

template<class F>
F random_operand(operand_source &src, int near_exp)
{
	using T = host_format<F>;
	// The all-ones exponent field, 255 for single and 2047 for double, which marks infinities and
	// NaNs.
	const int max = (1 << T::EXP) - 1;
	const int e = random_exponent(src, max, near_exp);
	const F frac = F(random_fraction(src, T::FRAC));
	// The sign is cast to F before the shift, because a shift by 63 would not fit an int. For
	// single, sign 1, exponent 127 and fraction 0 give 0xBF800000, which is -1.0.
	return F(F(src.below(2)) << (T::EXP + T::FRAC)) | (F(e) << T::FRAC) | frac;
}

template<class F>
int exponent_of(F a) { return int(a >> host_format<F>::FRAC) & ((1 << host_format<F>::EXP) - 1); }

// zero_sign: false where the host library gets the sign of an exact zero
// wrong (glibc's remainder; the sign of a is the rule).
template<class F, class Soft, class Hard>
void compare_binary(const char *name, Soft soft, Hard hard, int count, uint64_t seed, bool zero_sign = true)
{
	using T = host_format<F>;
	using H = typename T::H;
	// The host operation runs on volatile operands, so that it runs now, in
	// the rounding mode just set.
	auto host = [hard](int mode, F a, F b, int *flags) {
		std::fesetround(host_rounding(mode));
		// Cleared right before the operation, so that the flags read afterwards belong to it
		// alone. The operand conversions in between only copy bits.
		std::feclearexcept(FE_ALL_EXCEPT);
		volatile H va = T::to_host(a), vb = T::to_host(b);
		// The result is volatile too, so it is rounded to the format and stored before the flags
		// are read.
		volatile H r = hard(va, vb);
		*flags = host_flags();
		// Nearest is restored before returning, as the random generator, the softfloat side and
		// the test framework should not run under a directed mode.
		std::fesetround(FE_TONEAREST);
		return T::from_host(r);
	};
	auto same = [zero_sign](F s, F h) {
		// Every bit but the sign: 0x7FFFFFFF for single. A value that is zero under this mask is
		// +0 or -0.
		const F magnitude = F(~F(0)) >> 1;
		// A NaN from softfloat needs only some NaN from the host. Otherwise the bits must be
		// equal, and with zero_sign false a pair of zeros passes whatever their signs. A zero
		// against a nonzero value still fails.
		return T::is_nan(s) ? T::is_nan(h) : s == h || (!zero_sign && (s & magnitude) == 0 && (h & magnitude) == 0);
	};
	run_differential<F>(name, count, seed, random_operand<F>, exponent_of<F>, soft, host, same);
}

} // namespace

constexpr int SD_COUNT = 20000;

TEST_F(SoftfloatTest, SingleMatchesSse)
{
	// Softfloat functions with two operands are passed directly. Unary ones are wrapped in a
	// lambda that ignores the second operand, so that one template serves both.
	compare_binary<float32>("add", float32_add, [](float a, float b) { return a + b; }, SD_COUNT, 1);
	compare_binary<float32>("sub", float32_sub, [](float a, float b) { return a - b; }, SD_COUNT, 2);
	compare_binary<float32>("mul", float32_mul, [](float a, float b) { return a * b; }, SD_COUNT, 3);
	compare_binary<float32>("div", float32_div, [](float a, float b) { return a / b; }, SD_COUNT, 4);
	compare_binary<float32>("sqrt", [](float32 a, float32) { return float32_sqrt(a); },
		[](float a, float) { return std::sqrt(a); }, SD_COUNT, 5);
	// The final false relaxes only the sign of a zero result. The table of special cases still
	// pins that sign, with -4 rem 2 giving -0.
	compare_binary<float32>("rem", float32_rem, [](float a, float b) { return std::remainder(a, b); }, SD_COUNT, 6, false);
	compare_binary<float32>("round_to_int", [](float32 a, float32) { return float32_round_to_int(a); },
		[](float a, float) { return std::rint(a); }, SD_COUNT, 7);
	// One double is built from two single operands, a as the upper word and b as the lower: a =
	// 0x3FF00000 with b = 0 is the double 1.0. The host lambda receives them as floats and joins
	// their bits the same way, so both sides narrow the same number.
	compare_binary<float32>("from double", [](float32 a, float32 b) { return float64_to_float32((uint64_t(a) << 32) | b); },
		[](float a, float b) { return float(double_of((uint64_t(bits_of(a)) << 32) | bits_of(b))); }, SD_COUNT, 8);
}

TEST_F(SoftfloatTest, DoubleMatchesSse)
{
	compare_binary<float64>("add", float64_add, [](double a, double b) { return a + b; }, SD_COUNT, 11);
	compare_binary<float64>("sub", float64_sub, [](double a, double b) { return a - b; }, SD_COUNT, 12);
	compare_binary<float64>("mul", float64_mul, [](double a, double b) { return a * b; }, SD_COUNT, 13);
	compare_binary<float64>("div", float64_div, [](double a, double b) { return a / b; }, SD_COUNT, 14);
	// The double overload of std::sqrt is chosen by the argument type; the single test gets the
	// float one the same way, so each result is rounded once, in its own format.
	compare_binary<float64>("sqrt", [](float64 a, float64) { return float64_sqrt(a); },
		[](double a, double) { return std::sqrt(a); }, SD_COUNT, 15);
	compare_binary<float64>("rem", float64_rem, [](double a, double b) { return std::remainder(a, b); }, SD_COUNT, 16, false);
	compare_binary<float64>("round_to_int", [](float64 a, float64) { return float64_round_to_int(a); },
		[](double a, double) { return std::rint(a); }, SD_COUNT, 17);
	// Here the operand's bits are read as a signed integer, not as a number in floating point.
	// Integers that need more than 53 significant bits must round, so this conversion depends on
	// the mode and can be inexact.
	compare_binary<float64>("from int64", [](float64 a, float64) { return int64_to_float64(int64_t(a)); },
		[](double a, double) { return double(int64_t(bits_of(a))); }, SD_COUNT, 18);
	// The low 32 bits serve as the single operand. Both sides replace a NaN with zero, so this
	// comparison covers numbers and infinities only. Widening those is exact, so the rounding mode
	// should not matter.
	compare_binary<float64>("from float32", [](float64 a, float64) { return float32_is_nan(uint32_t(a)) ? 0 : float32_to_float64(uint32_t(a)); },
		[](double a, double) { const uint32_t f = uint32_t(bits_of(a)); return float32_is_nan(f) ? 0.0 : double(float_of(f)); }, SD_COUNT, 19);
}
