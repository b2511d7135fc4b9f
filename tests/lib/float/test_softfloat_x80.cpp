// Extended precision operations: the special cases and the unnormal
// operands as tables, and every operation against the host's x87 at
// precision control 24, 53 and 64 in all four rounding modes.
#include "sftest.h"

#include <cmath>

// Extended precision stores its integer bit, bit 63, explicitly. 0xC000000000000000 is therefore
// 1.5, and exponent 0x4000 doubles it to 3.
constexpr floatx80 X80_THREE = { 0x4000, 0xC000000000000000ULL };
// Sign, exponent and significand are all ones. The tables demand these exact bits after an invalid
// operation.
constexpr floatx80 X80_DEFAULT_NAN = { 0xFFFF, 0xFFFFFFFFFFFFFFFFULL };

TEST_F(SoftfloatTest, ExtendedSpecialCases)
{
	// The last place of 1.0 weighs 2^-63. Adding 2^-64 is exactly half of it and goes to the even
	// significand, leaving 1; 3 * 2^-65 is more than half and moves up one unit. The remainder of
	// 2^16383 by 3 needs no huge quotient to check: 2 is -1 modulo 3 and the power is odd, so the
	// answer is -1.
	check_cases({
		{ "1 + 2^-64: tie to even", RNE, [] { return sfbits(floatx80_add(X80_ONE, X80(0x3FBF, 0x8000000000000000))); },
			sfbits(X80_ONE), IX },
		{ "1 + 3 * 2^-65: one unit up", RNE, [] { return sfbits(floatx80_add(X80_ONE, X80(0x3FBF, 0xC000000000000000))); },
			sfbits(0x3FFF, 0x8000000000000001), IX },
		{ "x - x: +0", RNE, [] { return sfbits(floatx80_sub(X80_THREE, X80_THREE)); }, sfbits(0, 0), 0 },
		{ "x - x down: -0", RDN, [] { return sfbits(floatx80_sub(X80_THREE, X80_THREE)); }, sfbits(0x8000, 0), 0 },
		{ "0 * inf", RNE, [] { return sfbits(floatx80_mul(X80(0, 0), X80_INF)); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "0 / 0", RNE, [] { return sfbits(floatx80_div(X80(0, 0), X80(0x8000, 0))); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "inf / inf", RNE, [] { return sfbits(floatx80_div(X80_INF, X80_INF)); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "inf - inf", RNE, [] { return sfbits(floatx80_sub(X80_INF, X80_INF)); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "rem inf by 1", RNE, [] { return sfbits(floatx80_rem(X80_INF, X80_ONE)); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "rem 1 by 0", RNE, [] { return sfbits(floatx80_rem(X80_ONE, X80(0, 0))); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "sqrt -1", RNE, [] { return sfbits(floatx80_sqrt(X80(0xBFFF, 0x8000000000000000))); }, sfbits(X80_DEFAULT_NAN), NV },
		{ "1 / 0", RNE, [] { return sfbits(floatx80_div(X80_ONE, X80(0, 0))); }, sfbits(X80_INF), DZ },
		{ "sqrt -0", RNE, [] { return sfbits(floatx80_sqrt(X80(0x8000, 0))); }, sfbits(0x8000, 0), 0 },
		{ "sqrt 2", RNE, [] { return sfbits(floatx80_sqrt(X80_TWO)); }, sfbits(0x3FFF, 0xB504F333F9DE6484), IX },
		{ "rem 7 by 2", RNE, [] { return sfbits(floatx80_rem(X80(0x4001, 0xE000000000000000), X80_TWO)); },
			sfbits(0xBFFF, 0x8000000000000000), 0 },
		{ "rem 1 by inf", RNE, [] { return sfbits(floatx80_rem(X80_ONE, X80_INF)); }, sfbits(X80_ONE), 0 },
		{ "rem of 2^16383 by 3", RNE, [] { return sfbits(floatx80_rem(X80(0x7FFE, 0x8000000000000000), X80_THREE)); },
			sfbits(0xBFFF, 0x8000000000000000), 0 },
		{ "round 0.5", RNE, [] { return sfbits(floatx80_round_to_int(X80(0x3FFE, 0x8000000000000000))); }, sfbits(0, 0), IX },
		{ "round 1.5", RNE, [] { return sfbits(floatx80_round_to_int(X80(0x3FFF, 0xC000000000000000))); }, sfbits(X80_TWO), IX },
		{ "round -0.25 down", RDN, [] { return sfbits(floatx80_round_to_int(X80(0xBFFD, 0x8000000000000000))); },
			sfbits(0xBFFF, 0x8000000000000000), IX },
		{ "exponent 0x7FFF, significand 0, is an infinity", RNE, [] { return sfbits(floatx80_add(X80(0x7FFF, 0), X80_ONE)); },
			sfbits(0x7FFF, 0), 0 },
	});
	softfloat_reset();
	// Exponent 0x4000 with significand 0x4000000000000000 is also 1.0, as 0.5 * 2. The expected
	// answer is false, so equality here goes by encoding except for zeros.
	EXPECT_FALSE(floatx80_eq(X80_ONE, X80(0x4000, 0x4000000000000000))) << "one value, two encodings";
	EXPECT_TRUE(floatx80_eq(X80(0, 0), X80(0x8000, 0)));
	EXPECT_TRUE(floatx80_lt(X80(0xBFFF, 0x8000000000000000), X80(0x8000, 0)));
	EXPECT_FALSE(floatx80_lt(X80(0x8000, 0), X80(0, 0)));
	EXPECT_TRUE(floatx80_le(X80_TWO, X80_THREE));
	// The quiet form must return false for a quiet NaN and leave the flags alone, which the check
	// below depends on.
	EXPECT_FALSE(floatx80_le_quiet(X80(0x7FFF, 0xC000000000000000), X80_ONE));
	EXPECT_EQ(float_exception_flags, 0);
}

TEST_F(SoftfloatTest, ExtendedReducedPrecision)
{
	// The precision is a global of the library, so each row sets it just before its call. At 32
	// the result keeps 24 significant bits, so 1/3 ends in ...AAAB followed by 40 zero bits; at 64
	// it keeps 53, with the low 11 bits zero. Remainder ignores the setting: 3 - 2^-62 by 2 has
	// quotient 1 and leaves 1 - 2^-62 in full, though that needs far more than 24 bits.
	check_cases({
		{ "1/3 at 32", RNE, [] { floatx80_rounding_precision = 32; return sfbits(floatx80_div(X80_ONE, X80_THREE)); },
			sfbits(0x3FFD, 0xAAAAAB0000000000), IX },
		{ "1/3 at 64", RNE, [] { floatx80_rounding_precision = 64; return sfbits(floatx80_div(X80_ONE, X80_THREE)); },
			sfbits(0x3FFD, 0xAAAAAAAAAAAAA800), IX },
		{ "sqrt 2 at 64", RNE, [] { floatx80_rounding_precision = 64; return sfbits(floatx80_sqrt(X80_TWO)); },
			sfbits(0x3FFF, 0xB504F333F9DE6800), IX },
		{ "rem stays at 80", RNE, [] { floatx80_rounding_precision = 32; return sfbits(floatx80_rem(X80(0x4000, 0xBFFFFFFFFFFFFFFF), X80_TWO)); },
			sfbits(0x3FFE, 0xFFFFFFFFFFFFFFFC), 0 },
	});
}

// Unnormals (nonzero exponent, bit 63 clear) from guest memory: a divisor
// and a square root's operand are normalised, so they finish at once with
// the value's correctly rounded result; factors and dividends are taken as
// they are and may give an unnormal.
TEST_F(SoftfloatTest, ExtendedUnnormalOperandsFinish)
{
	// The value is significand / 2^63 * 2^(exponent - 0x3FFF). So 0x4000 with 0x3000000000000000
	// is 0.375 * 2 = 0.75, and its reciprocal is 4/3. Significand 0x20 at exponent 0x3FFF is
	// 2^-58, whose root 2^-29 has exponent 0x3FFF - 29 = 0x3FE2. Multiplying by 1 keeps an
	// unnormal's encoding, and a zero significand acts as zero whatever the exponent. A
	// pseudo-denormal, exponent 0 with bit 63 set, comes out with exponent 1 and the same value.
	check_cases({
		{ "1 / unnormal 2^-63", RNE, [] { return sfbits(floatx80_div(X80_ONE, X80(0x3FFF, 0x0000000000000001))); },
			sfbits(0x403E, 0x8000000000000000), 0 },
		{ "1 / unnormal 3 * 2^-2", RNE, [] { return sfbits(floatx80_div(X80_ONE, X80(0x4000, 0x3000000000000000))); },
			sfbits(0x3FFF, 0xAAAAAAAAAAAAAAAB), IX },
		{ "unnormal 1.0 / 1", RNE, [] { return sfbits(floatx80_div(X80(0x4000, 0x4000000000000000), X80_ONE)); },
			sfbits(X80_ONE), 0 },
		{ "unnormal 0.5 / 1", RNE, [] { return sfbits(floatx80_div(X80(0x4000, 0x2000000000000000), X80_ONE)); },
			sfbits(0x3FFF, 0x4000000000000000), 0 },
		{ "unnormal 1.0 * 1", RNE, [] { return sfbits(floatx80_mul(X80(0x4000, 0x4000000000000000), X80_ONE)); },
			sfbits(0x4000, 0x4000000000000000), 0 },
		{ "1 * unnormal 3 * 2^-2", RNE, [] { return sfbits(floatx80_mul(X80_ONE, X80(0x4000, 0x3000000000000000))); },
			sfbits(0x4000, 0x3000000000000000), 0 },
		{ "1 / unnormal zero", RNE, [] { return sfbits(floatx80_div(X80_ONE, X80(0x3FFF, 0))); }, sfbits(X80_INF), DZ },
		{ "sqrt of unnormal 1.0", RNE, [] { return sfbits(floatx80_sqrt(X80(0x4000, 0x4000000000000000))); }, sfbits(X80_ONE), 0 },
		{ "sqrt of unnormal 2^-58", RNE, [] { return sfbits(floatx80_sqrt(X80(0x3FFF, 0x0000000000000020))); },
			sfbits(0x3FE2, 0x8000000000000000), 0 },
		{ "sqrt of unnormal zero", RNE, [] { return sfbits(floatx80_sqrt(X80(0x1234, 0))); }, sfbits(0, 0), 0 },
		{ "pseudo-denormal times 1", RNE, [] { return sfbits(floatx80_mul(X80(0, 0x8000000000000000), X80_ONE)); },
			sfbits(0x0001, 0x8000000000000000), 0 },
		{ "unnormal + 1", RNE, [] { return sfbits(floatx80_add(X80(0x4000, 0x4000000000000000), X80(0x3FBF, 0x8000000000000000))); },
			sfbits(X80_ONE), IX },
	});
}

// ---------------------------------------------------------------- against the x87

namespace {

// The copies below move 10 bytes into a long double, which would overrun it on a target where the
// type is just a double.
static_assert(sizeof(long double) >= 10, "x87 extended long double");

long double to_host(floatx80 a)
{
	long double h = 0;
	unsigned char raw[16] = {};
	// In memory the x87 format has the significand in bytes 0 to 7 and sign with exponent in bytes
	// 8 and 9. Copying bytes passes every encoding through without a floating point conversion.
	std::memcpy(raw, &a.significand, 8);
	std::memcpy(raw + 8, &a.sign_exponent, 2);
	std::memcpy(&h, raw, 10);
	return h;
}

floatx80 from_host(long double h)
{
	unsigned char raw[16];
	// The whole long double is copied, padding included, but only the first 10 bytes are used; the
	// padding carries no value and must not enter a comparison.
	std::memcpy(raw, &h, sizeof(h));
	floatx80 a;
	std::memcpy(&a.significand, raw, 8);
	std::memcpy(&a.sign_exponent, raw + 8, 2);
	return a;
}

// The x87 precision control: 24, 53 or 64 significand bits.
void x87_set_precision(int precision)
{
	uint16_t cw;
	asm volatile("fnstcw %0" : "=m"(cw));
	// Bits 8 and 9 of the control word select the precision: 00 for 24 bits, 10 for 53 and 11 for
	// 64. The argument uses the library's numbers 32, 64 and 80 instead. Only these two bits
	// change, so a rounding mode set earlier in the same word survives.
	cw = uint16_t((cw & ~0x0300) | (precision == 32 ? 0x0000 : precision == 64 ? 0x0200 : 0x0300));
	asm volatile("fldcw %0" : : "m"(cw));
}

// Canonical encodings: normals with bit 63, denormals and zeros without,
// infinities 0x8000000000000000, NaNs with bit 63 and a nonzero fraction.
floatx80 random_x80(operand_source &src, int near_exp)
{
	const int e = random_exponent(src, 0x7FFF, near_exp);
	uint64_t frac = random_fraction(src, 63);
	// Some operands with the top exponent become infinities here, since a random fraction would
	// otherwise make nearly all of them NaNs.
	if (e == 0x7FFF && src.below(2))
		frac = 0;
	// Bit 63 has to follow the exponent, or the operand would be an unnormal or pseudo-denormal,
	// encodings the x87 treats in its own way. Those are left to the tables.
	return X80(uint16_t((src.below(2) << 15) | e), (e == 0 ? 0 : 0x8000000000000000ULL) | frac);
}

// The setup callback handed to run_differential captures nothing, so it reads the precision from
// here.
int x87_precision = 80;

template<class Soft, class Hard>
void compare_x87(const char *name, Soft soft, Hard hard, int precision, int count, uint64_t seed)
{
	// Must be stored before run_differential starts, so that softfloat rounds to the same width as
	// the x87 does in the host lambda.
	x87_precision = precision;
	auto host = [hard, precision](int mode, floatx80 a, floatx80 b, int *flags) {
		std::fesetround(host_rounding(mode));
		// Both rounding mode and precision must be in place before the operation, as the x87 takes
		// them from its control word when the instruction runs.
		x87_set_precision(precision);
		std::feclearexcept(FE_ALL_EXCEPT);
		volatile long double va = to_host(a), vb = to_host(b);
		volatile long double r = hard(va, vb);
		*flags = host_flags();
		// Full precision comes back before returning; otherwise later long double arithmetic in
		// the process would round to the shorter width.
		x87_set_precision(80);
		std::fesetround(FE_TONEAREST);
		return from_host(r);
	};
	// NaNs match without regard to payload, while numbers must agree in sign, exponent and all 64
	// significand bits.
	auto same = [](floatx80 s, floatx80 h) { return floatx80_is_nan(s) ? floatx80_is_nan(h) : sfbits(s) == sfbits(h); };
	run_differential<floatx80>(std::string(name) + " precision " + std::to_string(precision), count, seed, random_x80,
		[](floatx80 a) { return a.sign_exponent & 0x7FFF; }, soft, host, same,
		[] { floatx80_rounding_precision = uint8_t(x87_precision); });
}

} // namespace

constexpr int X80_COUNT = 12000;

TEST_F(SoftfloatTest, ExtendedMatchesX87AtEachPrecision)
{
	// Five operations at three precisions use seeds 100 to 114, so every comparison has its own
	// operand stream, apart from the 200 series below.
	int seed = 100;
	for (int precision : { 32, 64, 80 })
	{
		compare_x87("add", floatx80_add, [](long double a, long double b) { return a + b; }, precision, X80_COUNT, seed++);
		compare_x87("sub", floatx80_sub, [](long double a, long double b) { return a - b; }, precision, X80_COUNT, seed++);
		compare_x87("mul", floatx80_mul, [](long double a, long double b) { return a * b; }, precision, X80_COUNT, seed++);
		compare_x87("div", floatx80_div, [](long double a, long double b) { return a / b; }, precision, X80_COUNT, seed++);
		compare_x87("sqrt", [](floatx80 a, floatx80) { return floatx80_sqrt(a); },
			[](long double a, long double) { return std::sqrt(a); }, precision, X80_COUNT, seed++);
	}
}

TEST_F(SoftfloatTest, ExtendedRemainderRoundingAndConversionsMatchX87)
{
	// These run at 80 only. Remainder does not follow the precision setting, as the reduced
	// precision table shows.
	compare_x87("rem", floatx80_rem, [](long double a, long double b) { return std::remainder(a, b); }, 80, X80_COUNT, 200);
	compare_x87("round_to_int", [](floatx80 a, floatx80) { return floatx80_round_to_int(a); },
		[](long double a, long double) { return std::rint(a); }, 80, X80_COUNT, 201);
	// The volatile double forces the value out of the wide register format, so that it really is
	// rounded to 53 bits. Widening back is exact, and any difference comes from the narrowing.
	compare_x87("to double and back", [](floatx80 a, floatx80) { return float64_to_floatx80(floatx80_to_float64(a)); },
		[](long double a, long double) { volatile double d = double(a); return (long double)d; }, 80, X80_COUNT, 202);
	compare_x87("to float and back", [](floatx80 a, floatx80) { return float32_to_floatx80(floatx80_to_float32(a)); },
		[](long double a, long double) { volatile float d = float(a); return (long double)d; }, 80, X80_COUNT, 203);
}
