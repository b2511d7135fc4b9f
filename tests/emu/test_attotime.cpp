// Attotime arithmetic, conversions and text.
#include "emu/attotime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// A normalised time keeps its attoseconds from 0 to AS_MAX, also when the seconds are negative.
const attoseconds_t AS = ATTOSECONDS_PER_SECOND;
const attoseconds_t AS_MAX = AS - 1;

// Two operands and the result that the operation under test must give.
struct binary_case
{
	attotime a, b, expected;
};

// Compares the two fields one by one. A result with the right total but an unnormalised split,
// such as 0 s and AS attoseconds for one second, fails.
void expect_time(attotime actual, attotime expected, const char *what)
{
	EXPECT_EQ(actual.seconds, expected.seconds) << what;
	EXPECT_EQ(actual.attoseconds, expected.attoseconds) << what;
}

// Labels a failing case with both operands as seconds/attoseconds, for example "5/7 with 0/1".
std::string describe(attotime a, attotime b)
{
	return std::to_string(a.seconds) + "/" + std::to_string(a.attoseconds) + " with "
		+ std::to_string(b.seconds) + "/" + std::to_string(b.attoseconds);
}

TEST(Attotime, AddSaturatesToNever)
{
	// Never absorbs whatever is added to it, and a sum that reaches its seconds becomes never:
	// 999999999.9 + 0.2 passes the limit, while 999999999 + AS_MAX attoseconds stays just below. A
	// fraction sum of 1.3 carries one second and leaves 0.3, and one attosecond added to { -1,
	// AS_MAX } carries up to zero.
	const binary_case cases[] = {
		{ attotime_never, { 5, 7 }, attotime_never },
		{ { 5, 7 }, attotime_never, attotime_never },
		{ { 2000000000, 0 }, attotime_zero, attotime_never },
		{ { 999999999, 900000000000000000 }, { 0, 200000000000000000 }, attotime_never },
		{ { 999999999, 0 }, { 0, AS_MAX }, { 999999999, AS_MAX } },
		{ { 0, 600000000000000000 }, { 0, 700000000000000000 }, { 1, 300000000000000000 } },
		{ { 0, AS_MAX }, { 0, AS_MAX }, { 1, AS - 2 } },
		{ { -1, 999999999999999999 }, { 0, 1 }, attotime_zero },
		{ { -3, 0 }, { 1, 5 }, { -2, 5 } },
	};
	for (const binary_case &c : cases)
		expect_time(attotime_add(c.a, c.b), c.expected, describe(c.a, c.b).c_str());
}

// Only a never on the left is kept. On the right it is subtracted as its plain 1000000000 seconds,
// so 3 s minus never gives -999999997 s. A borrow takes one second and keeps the fraction
// positive, so 0 minus one attosecond is { -1, AS_MAX }.
TEST(Attotime, SubtractBorrowsAndIsNotClamped)
{
	// clang-format off
	const binary_case cases[] = {
		{ attotime_never, { 5, 7 }, attotime_never },
		{ attotime_never, attotime_never, attotime_never },
		{ { 1500000000, 0 }, attotime_zero, attotime_never },
		{ attotime_zero, attotime_never, { -1000000000, 0 } },
		{ { 3, 5 }, attotime_never, { -999999997, 5 } },
		{ { 0, 1 }, { 1, 0 }, { -1, 1 } },                  // -0.999999999999999999 s
		{ attotime_zero, { 0, 1 }, { -1, AS_MAX } },
		{ { 5, 300 }, { 2, 100 }, { 3, 200 } },
		{ { 1, 0 }, { 0, 1 }, { 0, AS_MAX } },
		{ { 7, 7 }, { 7, 7 }, attotime_zero },
	};
	// clang-format on
	for (const binary_case &c : cases)
		expect_time(attotime_subtract(c.a, c.b), c.expected, describe(c.a, c.b).c_str());
}

// Seconds decide first and attoseconds break a tie. That also orders negative times, because their
// fraction counts upwards from the seconds.
TEST(Attotime, CompareMinMax)
{
	// clang-format off
	struct { attotime a, b; int expected; } cases[] = {
		{ { 1, 0 }, { 0, AS_MAX }, 1 },
		{ { 0, AS_MAX }, { 1, 0 }, -1 },
		{ { -1, AS_MAX }, attotime_zero, -1 },
		{ { 4, 10 }, { 4, 11 }, -1 },
		{ { 4, 11 }, { 4, 10 }, 1 },
		{ { 4, 10 }, { 4, 10 }, 0 },
		{ attotime_never, { 999999999, AS_MAX }, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const std::string what = describe(c.a, c.b);
		EXPECT_EQ(attotime_compare(c.a, c.b), c.expected) << what;
		// When the operands are equal, min and max give the same value whichever one they pick, so
		// both checks hold for an expected 0.
		expect_time(attotime_min(c.a, c.b), c.expected <= 0 ? c.a : c.b, what.c_str());
		expect_time(attotime_max(c.a, c.b), c.expected >= 0 ? c.a : c.b, what.c_str());
	}
}

// Never stays never even times 0, while an ordinary time times 0 is zero. 2 s times 0x80000000 is
// 2^32 seconds, which would wrap to 0 in 32 bits and must saturate. AS_MAX times 999999999 is
// 999999999 seconds less 999999999 attoseconds, hence { 999999998, AS - 999999999 }.
TEST(Attotime, MultiplyIsExactAndSaturates)
{
	// clang-format off
	struct { attotime t; uint32_t factor; attotime expected; } cases[] = {
		{ { 12, 34 }, 0, attotime_zero },
		{ attotime_never, 0, attotime_never },
		{ attotime_never, 1, attotime_never },
		{ { 1, 0 }, 999999999, { 999999999, 0 } },
		{ { 1, 0 }, 1000000000, attotime_never },
		{ { 0, 500000000000000000 }, 3, { 1, 500000000000000000 } },
		{ { 0, AS_MAX }, 2, { 1, AS - 2 } },
		{ { 0, AS_MAX }, 999999999, { 999999998, AS - 999999999 } },
		{ { 0, AS_MAX }, 1000000001, attotime_never },
		{ { 2, 0 }, 0x80000000u, attotime_never },
		{ { 999999999, 0 }, 0xffffffffu, attotime_never },
		{ { 0, 250000000 }, 4000000000u, { 1, 0 } },
	};
	// clang-format on
	for (const auto &c : cases)
		expect_time(attotime_multiply(c.t, c.factor), c.expected, (describe(c.t, c.expected) + " x" + std::to_string(c.factor)).c_str());
}

// Dividing by 0 returns the time unchanged. In the carry case, { 1, AS_MAX } is 2 * AS - 1
// attoseconds; half of that is AS - 0.5, which rounds up to AS and must become { 1, 0 }.
TEST(Attotime, DivideRoundsToNearestAttosecond)
{
	// clang-format off
	struct { attotime t; uint32_t divisor; attotime expected; } cases[] = {
		{ { 7, 9 }, 0, { 7, 9 } },
		{ attotime_never, 3, attotime_never },
		{ { 5, 0 }, 1, { 5, 0 } },
		{ { 5, AS_MAX }, 1, { 5, AS_MAX } },
		{ { 1, 0 }, 2, { 0, 500000000000000000 } },
		{ { 1, 0 }, 3, { 0, 333333333333333333 } },        // remainder 1 of 3 rounds down
		{ { 2, 0 }, 3, { 0, 666666666666666667 } },        // remainder 2 of 3 rounds up
		{ { 0, 1 }, 2, { 0, 1 } },                          // an exact half rounds up
		{ { 1, AS_MAX }, 2, { 1, 0 } },                     // rounding carries into the seconds
		{ { 7, 0 }, 2, { 3, 500000000000000000 } },
		{ { 999999999, AS_MAX }, 0xffffffffu, { 0, 232830643708079738 } },
	};
	// clang-format on
	for (const auto &c : cases)
		expect_time(attotime_divide(c.t, c.divisor), c.expected, (describe(c.t, c.expected) + " /" + std::to_string(c.divisor)).c_str());
}

// Checks multiplication and division against 128-bit arithmetic over a spread
// of operands, to catch a lost carry in the split at 10^9.
TEST(Attotime, MultiplyAndDivideMatchWideArithmetic)
{
	// A fixed seed gives the same operands on each run, so a failure can be repeated. It must not
	// be 0, because the shift and xor steps would then return 0 for ever.
	uint64_t seed = 0x9e3779b97f4a7c15ull;
	auto next = [&seed]() { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
	// The low two bits of i mix the operand sizes: odd rounds use 0 to 4 seconds and even ones
	// almost the full range, while bit 1 switches between factors of 1 to 1000 and 32-bit ones.
	for (int i = 0; i < 2000; i++)
	{
		const attotime t = { seconds_t(next() % (i & 1 ? 5 : 999999999)), attoseconds_t(next() % uint64_t(AS)) };
		const uint32_t k = (i & 2) ? uint32_t(next()) : uint32_t(next() % 1000) + 1;
		// The whole time in attoseconds. Near 10^9 seconds this is about 10^27, far beyond 64
		// bits, and even times a 32-bit factor it still fits in 128.
		const __int128 value = __int128(t.seconds) * AS + t.attoseconds;

		const __int128 product = value * k;
		const attotime m = attotime_multiply(t, k);
		if (product >= __int128(ATTOTIME_MAX_SECONDS) * AS)
			EXPECT_TRUE(attotime_is_never(m)) << describe(t, m) << " x" << k;
		else
			expect_time(m, { seconds_t(product / AS), attoseconds_t(product % AS) }, "multiply");

		__int128 quotient = value / k;
		// Rounds halves up without fractions: for 1 / 2 the remainder 1 doubled reaches 2, so the
		// quotient 0 becomes 1.
		if ((value % k) * 2 >= k)
			quotient++;
		expect_time(attotime_divide(t, k), { seconds_t(quotient / AS), attoseconds_t(quotient % AS) }, "divide");
	}
}

// A femtosecond is 1000 attoseconds, so the last three digits of the fraction are zero. The
// largest 64-bit input gives 18446 seconds and must not overflow when it is scaled.
TEST(Attotime, Conversions)
{
	// clang-format off
	struct { uint64_t fs; attotime expected; } femto[] = {
		{ 0, attotime_zero },
		{ 16666666666666ull, { 0, 16666666666666000 } },
		{ 2500000000000000ull, { 2, 500000000000000000 } },
		{ 1000000000000ull, { 0, 1000000000000000 } },
		{ 0xffffffffffffffffull, { 18446, 744073709551615000 } },
	};
	// clang-format on
	for (const auto &c : femto)
		expect_time(attotime_from_femtoseconds(c.fs), c.expected, std::to_string(c.fs).c_str());

	// 10^18 / 60 ends in .67 and is cut to ...666, whereas attotime_divide would round it up.
	expect_time(attotime_in_hz(60), { 0, 16666666666666666 }, "60 Hz");
	expect_time(attotime_in_hz(4000000000u), { 0, 250000000 }, "4 GHz");
	// A full second has to land in the seconds field, not as AS attoseconds.
	expect_time(attotime_in_hz(1), { 1, 0 }, "1 Hz");
	EXPECT_TRUE(attotime_is_never(attotime_in_hz(0)));

	EXPECT_DOUBLE_EQ(attotime_to_double({ 3, 250000000000000000 }), 3.25);
	// The fraction is added to negative seconds: -1 + 0.5 = -0.5.
	EXPECT_DOUBLE_EQ(attotime_to_double({ -1, 500000000000000000 }), -0.5);
}

// Digits are cut, not rounded, so 0.999... with two digits is "0.99". Negative times print their
// fields as stored: { -1, AS_MAX } reads "-1.999" although its value is just below zero. A
// negative precision acts like 0.
TEST(Attotime, ToStringTruncatesDigits)
{
	const attotime half = { 1, 500000000000000000 };
	// Both nine-digit halves are alike, so past nine digits the second half starts again with 123.
	// With 19 digits it is padded to ten places, which puts a 0 between the halves.
	const attotime digits = { 2, 123456789123456789 };
	// clang-format off
	struct { attotime t; int precision; const char *expected; } cases[] = {
		{ half, 0, "1" },
		{ half, 1, "1.5" },
		{ half, 6, "1.500000" },
		{ half, 12, "1.500000000000" },
		{ digits, 3, "2.123" },
		{ digits, 9, "2.123456789" },
		{ digits, 10, "2.1234567891" },
		{ digits, 12, "2.123456789123" },
		{ digits, 18, "2.123456789123456789" },
		{ digits, 19, "2.1234567890123456789" },            // beyond the attosecond: leading zeros
		{ digits, 40, "2.1234567890000000000000000000000123456789" },
		{ { -2147483647 - 1, AS_MAX }, 100,                  // as many digits as the buffer holds: 51
		  "-2147483648.999999999000000000000000000000000000000000999999999" },
		{ digits, -3, "2" },
		{ { 0, 999999999999999999 }, 2, "0.99" },
		{ { 0, 1 }, 18, "0.000000000000000001" },
		{ { -1, AS_MAX }, 3, "-1.999" },
		{ { -2147483647 - 1, AS_MAX }, 18, "-2147483648.999999999999999999" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_STREQ(attotime_to_string(c.t, c.precision), c.expected) << c.precision;
}

// Each call writes to the next of eight static buffers, so a returned string lasts through seven
// more calls and the eighth overwrites it.
TEST(Attotime, ToStringRotatesEightBuffers)
{
	const char *results[9];
	for (int i = 0; i < 9; i++)
		results[i] = attotime_to_string({ i, 0 }, 0);
	std::set<const char *> distinct(results, results + 8);
	EXPECT_EQ(distinct.size(), 8u);
	// Starts at 1 because the ninth call has already replaced the text behind results[0] with "8".
	for (int i = 1; i < 8; i++)
		EXPECT_EQ(results[i][0], '0' + i);
	EXPECT_EQ(results[8], results[0]);
	EXPECT_STREQ(results[0], "8");
}

} // namespace
