// Formats, environment, NaN rules, rounding and packing, the integer
// primitives and the conversions.
#include "sftest.h"

#include "lib/float/softfloat_prim.h"

#include <cmath>

// Pins the library's results down to the last bit and flag, using operands and expected encodings
// worked out by hand plus two loops over seeded random values. The rounding mode, flags, tininess
// rule and extended precision are globals, so the tests share them: check_cases resets them before
// each row and again at the end, while code that calls the library directly resets them itself
// when it needs clean flags. Rows therefore do not depend on their order. Flags are compared for
// equality, so a row fails on an extra flag as well as on a missing one.
TEST_F(SoftfloatTest, EnvironmentStartsNearestEvenAfterRoundingAt80Bits)
{
	EXPECT_EQ(float_rounding_mode, float_round_nearest_even);
	EXPECT_EQ(float_detect_tininess, float_tininess_after_rounding);
	EXPECT_EQ(floatx80_rounding_precision, 80);
	// The flag is raised by hand, then 1.0 + 1.0 is added, which is exact and raises nothing
	// itself. If the addition cleared the flags on entry, the inexact bit would be gone.
	float_raise_flags(float_flag_inexact);
	float32_add(0x3F800000, 0x3F800000);
	EXPECT_EQ(float_exception_flags, IX) << "flags are sticky: an exact operation keeps them";
}

TEST_F(SoftfloatTest, NanSelectionAndQuieting)
{
	// A quiet operand is preferred to a signalling one, whichever side it is on, but a signalling
	// operand still raises invalid. When the signalling NaN is the only one, it comes back with
	// its top fraction bit set, so 0xFF800002 becomes 0xFFC00002 with sign and payload kept. An
	// extended NaN also gains its integer bit, turning significand 1 into 0xC000000000000001. An
	// invalid operation with no NaN operand gives the default NaN, all ones in single precision.
	check_cases({
		{ "signalling a, quiet b: b", RNE, [] { return sfbits(float32_add(0x7F800001, 0x7FC00002)); }, 0x7FC00002, NV },
		{ "quiet a, signalling b: a", RNE, [] { return sfbits(float32_add(0x7FC00001, 0x7F800002)); }, 0x7FC00001, NV },
		{ "number a, signalling b: b quieted", RNE, [] { return sfbits(float32_mul(0x3F800000, 0xFF800002)); }, 0xFFC00002, NV },
		{ "quiet NaN alone raises nothing", RNE, [] { return sfbits(float64_add(0x7FF8000000000005, 0)); }, 0x7FF8000000000005, 0 },
		{ "extended NaN with its integer bit clear", RNE,
			[] { return sfbits(floatx80_add(X80(0x7FFF, 0x0000000000000001), X80_ONE)); }, sfbits(0x7FFF, 0xC000000000000001), NV },
		{ "quad signalling NaN quieted", RNE,
			[] { return sfbits(float128_sub(F128(0x7FFF000000000000, 1), F128_ONE)); }, sfbits(0x7FFF800000000000, 1), NV },
		{ "0 * infinity: default NaN", RNE, [] { return sfbits(float32_mul(0, 0x7F800000)); }, 0xFFFFFFFF, NV },
	});
}

TEST_F(SoftfloatTest, ExtendedClassificationIgnoresTheIntegerBit)
{
	// With exponent 0x7FFF and no fraction bits the value is an infinity whether bit 63 is clear
	// or set. Arithmetic accepts both forms but returns the one with the bit set, which is why
	// both products are compared with X80_INF.
	for (uint64_t sig : { 0ULL, 0x8000000000000000ULL })
	{
		const floatx80 inf = X80(0x7FFF, sig);
		EXPECT_FALSE(floatx80_is_nan(inf)) << sfhex(inf);
		EXPECT_FALSE(floatx80_is_signaling_nan(inf)) << sfhex(inf);
		softfloat_reset();
		EXPECT_EQ(sfbits(floatx80_mul(inf, X80_TWO)), sfbits(X80_INF)) << "an infinity for every operation";
		EXPECT_EQ(float_exception_flags, 0);
	}
	// Only bit 62, the quiet bit, is set here. The value is a quiet NaN even though the integer
	// bit above it is clear.
	const floatx80 quiet = X80(0x7FFF, 0x4000000000000000);
	EXPECT_TRUE(floatx80_is_nan(quiet));
	EXPECT_FALSE(floatx80_is_signaling_nan(quiet));
	EXPECT_TRUE(float32_is_signaling_nan(0x7F800001));
	EXPECT_FALSE(float32_is_signaling_nan(0x7FC00000));
	EXPECT_TRUE(float128_is_nan(F128(0xFFFF000000000000, 1)));
	EXPECT_FALSE(float128_is_nan(F128(0xFFFF000000000000, 0)));
	// The quiet bit of a quad is bit 47 of the high word. Here only bit 46 is set, so the fraction
	// is nonzero with the quiet bit clear, which makes the NaN signalling.
	EXPECT_TRUE(float128_is_signaling_nan(F128(0x7FFF400000000000, 0)));
}

TEST_F(SoftfloatTest, NanConversionKeepsSignAndLeadingPayload)
{
	// Payloads are aligned at the top of the fraction, not at the bottom. Going from 23 to 52
	// fraction bits shifts by 29, so payload 1 becomes 0x20000000, and the quiet bit is added for
	// the signalling input. From extended to quad the shift is 49, so 3 becomes
	// 0x0006000000000000. Narrowing drops the low payload bits without raising inexact, since no
	// number was rounded.
	check_cases({
		{ "float32 signalling NaN widens", RNE, [] { return sfbits(float32_to_float64(0x7F800001)); }, 0x7FF8000020000000, NV },
		{ "double quiet NaN narrows, low payload lost", RNE, [] { return sfbits(float64_to_float32(0xFFF8000000000001)); }, 0xFFC00000, 0 },
		{ "float32 NaN to extended", RNE, [] { return sfbits(float32_to_floatx80(0x7FC00001)); }, sfbits(0x7FFF, 0xC000010000000000), 0 },
		{ "extended NaN to quad", RNE, [] { return sfbits(floatx80_to_float128(X80(0xFFFF, 0xC000000000000003))); },
			sfbits(0xFFFF800000000000, 0x0006000000000000), 0 },
		{ "quad NaN to double", RNE, [] { return sfbits(float128_to_float64(F128(0x7FFF800000000001, 0))); }, 0x7FF8000000000010, 0 },
	});
}

TEST_F(SoftfloatTest, SingleAndDoubleRoundingAndPacking)
{
	// The single-precision significand carries its leading one at bit 30 with 7 rounding bits
	// below the result, and the exponent passed is one less than the final field because that
	// leading one is added into it. For 0x7E and 0x400000C0, the shift by 7 gives 0x800001 with
	// remainder 0x40, exactly half; the odd value goes up to 0x800002, and adding 0x7E << 23 gives
	// 0x3F800002. Double works alike with 10 rounding bits.
	check_cases({
		{ "largest exponent, rounds up: overflow", RNE, [] { return sfbits(float32_round_and_pack(0, 0xFD, 0x7FFFFFC0)); }, 0x7F800000, OF | IX },
		{ "same toward zero: no overflow", RTZ, [] { return sfbits(float32_round_and_pack(0, 0xFD, 0x7FFFFFC0)); }, 0x7F7FFFFF, IX },
		{ "exponent 0xFE overflows", RNE, [] { return sfbits(float32_round_and_pack(0, 0xFE, 0x40000000)); }, 0x7F800000, OF | IX },
		{ "exponent 0xFE toward zero", RTZ, [] { return sfbits(float32_round_and_pack(0, 0xFE, 0x40000000)); }, 0x7F7FFFFF, OF | IX },
		{ "negative overflow up: largest", RUP, [] { return sfbits(float32_round_and_pack(1, 0xFE, 0x40000000)); }, 0xFF7FFFFF, OF | IX },
		{ "tie to even, up", RNE, [] { return sfbits(float32_round_and_pack(0, 0x7E, 0x400000C0)); }, 0x3F800002, IX },
		{ "tie to even, down", RNE, [] { return sfbits(float32_round_and_pack(0, 0x7E, 0x40000040)); }, 0x3F800000, IX },
		{ "tiny only before rounding: no underflow", RNE, [] { return sfbits(float32_round_and_pack(0, -1, 0x7FFFFFC0)); }, 0x00800000, IX },
		{ "exact subnormal: no flags", RNE, [] { return sfbits(float32_round_and_pack(0, -1, 0x00000100)); }, 0x00000001, 0 },
		{ "inexact subnormal: underflow", RNE, [] { return sfbits(float32_round_and_pack(0, -1, 0x00000140)); }, 0x00000001, UF | IX },
		{ "double overflow down, positive: largest", RDN, [] { return sfbits(float64_round_and_pack(0, 0x7FE, 0x4000000000000000)); },
			0x7FEFFFFFFFFFFFFF, OF | IX },
		{ "double tie to even", RNE, [] { return sfbits(float64_round_and_pack(0, 0x3FE, 0x4000000000000600)); }, 0x3FF0000000000002, IX },
	});
	softfloat_reset();
	// This has to follow the reset, which restores detection after rounding. The input is the one
	// from the "tiny only before rounding" row: it lies below the smallest normal number but
	// rounds up to it, so the result bits stay the same and only the underflow flag changes.
	float_detect_tininess = float_tininess_before_rounding;
	EXPECT_EQ(float32_round_and_pack(0, -1, 0x7FFFFFC0), 0x00800000u);
	EXPECT_EQ(float_exception_flags, UF | IX) << "tininess before rounding";
}

TEST_F(SoftfloatTest, ExtendedRoundingOverflowByPrecision)
{
	// Here the exponent is the final field, since the integer bit is explicit, and the last
	// argument holds the bits below the 64-bit significand. Precision 64 keeps 53 significant bits
	// and precision 32 keeps 24, so the largest finite values end in 11 and 40 zero bits. In the
	// carry row the discarded 40 bits are exactly half and the kept part is odd, so it rounds up
	// to 2.0 and the exponent grows by one. Exponent -1 shifts the significand right by two
	// places.
	check_cases({
		{ "precision 64 toward zero", RTZ, [] { return sfbits(floatx80_round_and_pack(64, 0, 0x7FFF, 0x8000000000000000, 0)); },
			sfbits(0x7FFE, 0xFFFFFFFFFFFFF800), OF | IX },
		{ "precision 32 toward zero", RTZ, [] { return sfbits(floatx80_round_and_pack(32, 0, 0x7FFF, 0x8000000000000000, 0)); },
			sfbits(0x7FFE, 0xFFFFFF0000000000), OF | IX },
		{ "precision 80 nearest: infinity", RNE, [] { return sfbits(floatx80_round_and_pack(80, 1, 0x7FFE, ~0ULL, 1ULL << 63)); },
			sfbits(0xFFFF, 0x8000000000000000), OF | IX },
		{ "precision 32 carry into the exponent", RNE, [] { return sfbits(floatx80_round_and_pack(32, 0, 0x3FFF, 0xFFFFFF8000000000, 0)); },
			sfbits(0x4000, 0x8000000000000000), IX },
		{ "precision 80 denormal", RNE, [] { return sfbits(floatx80_round_and_pack(80, 0, -1, 0x8000000000000000, 0)); },
			sfbits(0x0000, 0x2000000000000000), 0 },
	});
}

TEST_F(SoftfloatTest, IntegerRoundingAndLeadingZeros)
{
	EXPECT_EQ(count_leading_zeros32(1), 31);
	// Zero has no leading one, and the count is then the full width of the word.
	EXPECT_EQ(count_leading_zeros32(0), 32);
	EXPECT_EQ(count_leading_zeros32(0x00800000), 8);
	EXPECT_EQ(count_leading_zeros64(0), 64);
	EXPECT_EQ(count_leading_zeros64(0x0000000100000000ULL), 31);
	// The int32 helper takes a magnitude with 7 fraction bits, hence the shifts by 7; the int64
	// helper takes the fraction as a separate word. The range is checked after rounding, so the
	// largest int64 plus a tiny fraction overflows when rounded up. An out-of-range result raises
	// invalid alone, without inexact.
	check_cases({
		{ "-2^31 exactly", RNE, [] { return sfbits(uint32_t(round_and_pack_int32(1, 0x80000000ULL << 7))); }, 0x80000000, 0 },
		{ "+2^31 is invalid", RNE, [] { return sfbits(uint32_t(round_and_pack_int32(0, 0x80000000ULL << 7))); }, 0x7FFFFFFF, NV },
		{ "int64 overflow by rounding", RUP, [] { return sfbits(uint64_t(round_and_pack_int64(0, 0x7FFFFFFFFFFFFFFF, 1))); },
			0x7FFFFFFFFFFFFFFF, NV },
	});
}

// The quotient estimate is never below the true quotient and at most 2
// above it; the root estimate is within 2.
TEST_F(SoftfloatTest, EstimatesStayWithinTheirBounds)
{
	operand_source src(17);
	for (int i = 0; i < 20000; i++)
	{
		// The divisor must be normalised, with its top bit set, for the error bound to hold.
		const uint64_t b = src.next() | 0x8000000000000000ULL;
		// Reducing a0 modulo b keeps it below b, so the true quotient fits in 64 bits and can be
		// compared with the estimate.
		const uint64_t a0 = src.next() % b, a1 = src.next();
		const unsigned __int128 q = ((((unsigned __int128)a0) << 64) | a1) / b;
		const uint64_t est = estimate_div128_to_64(a0, a1, b);
		// The order matters: est - q is unsigned and would wrap to a huge value if the estimate
		// were below q.
		ASSERT_TRUE(est >= q && est - q <= 2) << std::hex << a0 << " " << a1 << " / " << b;

		const uint32_t s = uint32_t(src.next()) | 0x80000000u;
		for (int exp = 0; exp < 2; exp++)
		{
			// The parity of the exponent selects the scale. With exp 1, s stands for a value in
			// [1, 2), with exp 0 for one in [2, 4), and the root is scaled by 2^31. For s =
			// 0x80000000 this gives 2^31 with exp 1 and about 1.414 * 2^31 with exp 0.
			const double exact = std::sqrt(double(s) / (exp ? 2147483648.0 : 1073741824.0)) * 2147483648.0;
			const double est32 = estimate_sqrt32(exp, s);
			// The reference root keeps its fraction while the estimate is a whole number, so the
			// limit allows half a unit beyond 2.
			ASSERT_LE(std::fabs(est32 - exact), 2.5) << std::hex << s << " exp " << exp;
		}
	}
}

TEST_F(SoftfloatTest, ConversionsToIntegers)
{
	// Out-of-range input raises invalid alone and gives the largest integer of its sign, while a
	// NaN gives the largest positive one whatever its sign. The limits are uneven: -2^31 fits but
	// 2^31 does not. Truncation comes before the range check, so the quad -2^63 - 0.5 is merely
	// inexact. Exponent 0x7FFF with significand 0 behaves differently by target: int64 gives its
	// maximum with invalid, int32 gives 0 with no flags.
	check_cases({
		{ "2147483520.0 fits", RNE, [] { return sfbits(uint32_t(float32_to_int32(0x4EFFFFFF))); }, 2147483520u, 0 },
		{ "2147483648.0 invalid", RNE, [] { return sfbits(uint32_t(float32_to_int32(0x4F000000))); }, 0x7FFFFFFF, NV },
		{ "-2147483648.0 fits", RNE, [] { return sfbits(uint32_t(float32_to_int32(0xCF000000))); }, 0x80000000, 0 },
		{ "negative NaN: largest positive", RNE, [] { return sfbits(uint32_t(float32_to_int32(0xFFC00000))); }, 0x7FFFFFFF, NV },
		{ "minus infinity", RNE, [] { return sfbits(uint32_t(float32_to_int32(0xFF800000))); }, 0x80000000, NV },
		{ "-2147483648.0 toward zero", RNE, [] { return sfbits(uint32_t(float32_to_int32_round_to_zero(0xCF000000))); }, 0x80000000, 0 },
		{ "2.5 to even", RNE, [] { return sfbits(uint32_t(float64_to_int32(bits_of(2.5)))); }, 2, IX },
		{ "3.5 to even", RNE, [] { return sfbits(uint32_t(float64_to_int32(bits_of(3.5)))); }, 4, IX },
		{ "-2.7 toward zero", RNE, [] { return sfbits(uint32_t(float64_to_int32_round_to_zero(bits_of(-2.7)))); }, uint32_t(-2), IX },
		{ "-0.5 extended, nearest", RNE, [] { return sfbits(uint32_t(floatx80_to_int32(X80(0xBFFE, 0x8000000000000000)))); }, 0, IX },
		{ "-0.5 extended, down", RDN, [] { return sfbits(uint32_t(floatx80_to_int32(X80(0xBFFE, 0x8000000000000000)))); }, 0xFFFFFFFF, IX },
		{ "0.3 up", RUP, [] { return sfbits(uint32_t(float64_to_int32(bits_of(0.3)))); }, 1, IX },
		{ "-2^63 toward zero", RNE, [] { return sfbits(uint64_t(float64_to_int64_round_to_zero(0xC3E0000000000000))); }, 0x8000000000000000, 0 },
		{ "2^63 toward zero", RNE, [] { return sfbits(uint64_t(float64_to_int64_round_to_zero(0x43E0000000000000))); }, 0x7FFFFFFFFFFFFFFF, NV },
		{ "exponent 0x7FFF, significand 0, to int64", RNE, [] { return sfbits(uint64_t(floatx80_to_int64(X80(0xFFFF, 0)))); },
			0x7FFFFFFFFFFFFFFF, NV },
		{ "exponent 0x7FFF, significand 0, to int32", RNE, [] { return sfbits(uint32_t(floatx80_to_int32(X80(0xFFFF, 0)))); }, 0, 0 },
		{ "extended minus infinity to int64", RNE, [] { return sfbits(uint64_t(floatx80_to_int64(X80(0xFFFF, 0x8000000000000000)))); },
			0x8000000000000000, NV },
		{ "extended minus infinity to int32", RNE, [] { return sfbits(uint32_t(floatx80_to_int32(X80(0xFFFF, 0x8000000000000000)))); },
			0x80000000, NV },
		{ "-2^63 extended toward zero", RNE, [] { return sfbits(uint64_t(floatx80_to_int64_round_to_zero(X80(0xC03E, 0x8000000000000000)))); },
			0x8000000000000000, 0 },
		{ "float32 -2^63 toward zero", RNE, [] { return sfbits(uint64_t(float32_to_int64_round_to_zero(0xDF000000))); }, 0x8000000000000000, 0 },
		{ "quad -2^63 - 0.5 toward zero", RNE, [] { return sfbits(uint64_t(float128_to_int64_round_to_zero(F128(0xC03E000000000000, 1ULL << 48)))); },
			0x8000000000000000, IX },
		{ "quad 1.5 to even", RNE, [] { return sfbits(uint64_t(float128_to_int64(F128(0x3FFF800000000000, 0)))); }, 2, IX },
		{ "quad 2^40 + tiny toward zero", RNE, [] { return sfbits(uint32_t(float128_to_int32_round_to_zero(F128(0x4027000000000000, 1)))); },
			0x7FFFFFFF, NV },
		{ "quad 2^30 + 1/2^82, toward zero", RNE, [] { return sfbits(uint32_t(float128_to_int32_round_to_zero(F128(0x401D000000000000, 1)))); },
			0x40000000, IX },
	});
}

TEST_F(SoftfloatTest, ConversionsBetweenFormats)
{
	// Integers wider than the target significand must round: 16777217 is 2^24 + 1, halfway between
	// 2^24 and 2^24 + 2, and goes to the even 2^24. Subnormal inputs become normal in a wider
	// format, so the exponent is rebuilt: 2^-149 in extended has the field 16383 - 149 = 0x3F6A,
	// or 0xBF6A with the sign. Narrowing a value just below 2^-149 still returns the smallest
	// subnormal, but with underflow and inexact.
	check_cases({
		{ "16777217 ties to even", RNE, [] { return sfbits(int32_to_float32(16777217)); }, 0x4B800000, IX },
		{ "-2^31 to float32", RNE, [] { return sfbits(int32_to_float32(INT32_MIN)); }, 0xCF000000, 0 },
		{ "-1 to extended", RNE, [] { return sfbits(int32_to_floatx80(-1)); }, sfbits(0xBFFF, 0x8000000000000000), 0 },
		{ "-2^31 to double", RNE, [] { return sfbits(int32_to_float64(INT32_MIN)); }, 0xC1E0000000000000, 0 },
		{ "3 to quad", RNE, [] { return sfbits(int32_to_float128(3)); }, sfbits(0x4000800000000000, 0), 0 },
		{ "int64 max to float32, up", RUP, [] { return sfbits(int64_to_float32(INT64_MAX)); }, 0x5F000000, IX },
		{ "int64 2^53+1 to double, to even", RNE, [] { return sfbits(int64_to_float64((1LL << 53) + 1)); }, 0x4340000000000000, IX },
		{ "int64 min to quad", RNE, [] { return sfbits(int64_to_float128(INT64_MIN)); }, sfbits(0xC03E000000000000, 0), 0 },
		{ "int64 1 to quad", RNE, [] { return sfbits(int64_to_float128(1)); }, sfbits(0x3FFF000000000000, 0), 0 },
		{ "2^-149 narrows exactly", RNE, [] { return sfbits(float64_to_float32(0x36A0000000000000)); }, 0x00000001, 0 },
		{ "just below 2^-149: underflow", RNE, [] { return sfbits(float64_to_float32(0x369FFFFFFFFFFFFF)); }, 0x00000001, UF | IX },
		{ "double overflow to float32", RNE, [] { return sfbits(float64_to_float32(0x47F0000000000000)); }, 0x7F800000, OF | IX },
		{ "smallest subnormal widens", RNE, [] { return sfbits(float32_to_float64(0x00000001)); }, 0x36A0000000000000, 0 },
		{ "subnormal float32 to extended", RNE, [] { return sfbits(float32_to_floatx80(0x80000001)); }, sfbits(0xBF6A, 0x8000000000000000), 0 },
		{ "subnormal double to quad", RNE, [] { return sfbits(float64_to_float128(0x0000000000000001)); }, sfbits(0x3BCD000000000000, 0), 0 },
		{ "extended to float32 rounds", RNE, [] { return sfbits(floatx80_to_float32(X80(0x3FFF, 0xFFFFFFFFFFFFFFFF))); }, 0x40000000, IX },
		{ "extended to double", RNE, [] { return sfbits(floatx80_to_float64(X80(0xC000, 0xC000000000000000))); }, 0xC008000000000000, 0 },
		{ "extended denormal to double: zero", RNE, [] { return sfbits(floatx80_to_float64(X80(0x0000, 0x0000000000000001))); }, 0, UF | IX },
		{ "quad to float32", RNE, [] { return sfbits(float128_to_float32(F128(0x3FFF000000000000, 1))); }, 0x3F800000, IX },
		{ "quad to double", RNE, [] { return sfbits(float128_to_float64(F128(0x4000800000000000, 0))); }, 0x4008000000000000, 0 },
		{ "quad subnormal to extended", RNE, [] { return sfbits(float128_to_floatx80(F128(0x0000000000000000, 1))); }, sfbits(0, 0), UF | IX },
		{ "quad infinity to extended", RNE, [] { return sfbits(float128_to_floatx80(F128(0xFFFF000000000000, 0))); }, sfbits(0xFFFF, 0x8000000000000000), 0 },
	});
	// The quad conversion rounds to 64 bits whatever the extended precision.
	softfloat_reset();
	floatx80_rounding_precision = 32;
	// Bit 52 of the low word lands on bit 3 of the extended significand, since 112 fraction bits
	// become 63, a shift of 49. Rounding to the 24 bits of precision 32 would lose that bit and
	// raise inexact, so the trailing 8 and the clear flags show that the setting has no effect
	// here.
	const floatx80 z = float128_to_floatx80(F128(0x3FFF000000000000, 1ULL << 52));
	EXPECT_EQ(sfbits(z), sfbits(0x3FFF, 0x8000000000000008));
	EXPECT_EQ(float_exception_flags, 0);
}

// Widening then narrowing gives the value back, exactly, for every kind of
// value; extended and quad hold each other's finite values the same way.
TEST_F(SoftfloatTest, WideningRoundTrips)
{
	operand_source src(5);
	for (int i = 0; i < 20000; i++)
	{
		const float32 a = uint32_t(src.next() >> 32);
		// NaNs are left out because a signalling one comes back quieted and raises invalid, so
		// neither the bits nor the flags would match.
		if (float32_is_nan(a))
			continue;
		// One reset serves the whole pass. Flags are sticky, so the check at the end covers all
		// the conversions made since here.
		softfloat_reset();
		ASSERT_EQ(float64_to_float32(float32_to_float64(a)), a);
		ASSERT_EQ(floatx80_to_float32(float32_to_floatx80(a)), a);
		ASSERT_EQ(float128_to_float32(float32_to_float128(a)), a);
		const float64 b = src.next();
		if (float64_is_nan(b))
			continue;
		ASSERT_EQ(floatx80_to_float64(float64_to_floatx80(b)), b);
		ASSERT_EQ(float128_to_float64(float64_to_float128(b)), b);
		// An extended value taken from a double has a consistent integer bit, and its low 11
		// significand bits are zero. The trip through quad can then be compared bit for bit.
		const floatx80 c = float64_to_floatx80(b);
		ASSERT_EQ(sfbits(float128_to_floatx80(floatx80_to_float128(c))), sfbits(c));
		ASSERT_EQ(float_exception_flags, 0) << sfhex(b);
	}
}
