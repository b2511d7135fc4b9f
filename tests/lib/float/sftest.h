// sftest.h - what the floating-point library's tests share: a fixture that
// starts every test from the initial environment, case tables of result
// bits and flags, operand generators and the host's flags.
#pragma once

#include "lib/float/softfloat.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

inline void softfloat_reset(int mode = float_round_nearest_even)
{
	float_rounding_mode = uint8_t(mode);
	float_exception_flags = 0;
	float_detect_tininess = float_tininess_after_rounding;
	floatx80_rounding_precision = 80;
}

class SoftfloatTest : public ::testing::Test
{
protected:
	void SetUp() override { softfloat_reset(); }
	void TearDown() override { softfloat_reset(); }
};

inline uint32_t bits_of(float f) { uint32_t v; std::memcpy(&v, &f, 4); return v; }
inline uint64_t bits_of(double f) { uint64_t v; std::memcpy(&v, &f, 8); return v; }
inline float float_of(uint32_t v) { float f; std::memcpy(&f, &v, 4); return f; }
inline double double_of(uint64_t v) { double f; std::memcpy(&f, &v, 8); return f; }

// Any result as two words (a floatx80 as sign_exponent and significand, a
// float128 as high and low, narrower values in the second word).
struct sfbits
{
	uint64_t hi, lo;
	sfbits(uint64_t v = 0) : hi(0), lo(v) {}
	sfbits(uint64_t h, uint64_t l) : hi(h), lo(l) {}
	sfbits(floatx80 a) : hi(a.sign_exponent), lo(a.significand) {}
	sfbits(float128 a) : hi(a.high), lo(a.low) {}
	bool operator==(const sfbits &o) const { return hi == o.hi && lo == o.lo; }
};

inline std::string sfhex(sfbits v)
{
	char text[48];
	if (v.hi)
		std::snprintf(text, sizeof(text), "%llX:%016llX", (unsigned long long)v.hi, (unsigned long long)v.lo);
	else
		std::snprintf(text, sizeof(text), "%llX", (unsigned long long)v.lo);
	return text;
}

inline std::string sfflags(int f)
{
	std::string s;
	static const char *names[] = { "inexact", "underflow", "overflow", "divbyzero", "invalid" };
	for (int i = 0; i < 5; i++)
		if (f & (1 << i))
			s += std::string(s.empty() ? "" : "|") + names[i];
	return s.empty() ? "none" : s;
}

// One row: what runs, in which rounding mode, and the bits and flags it
// must give.
struct sfcase
{
	const char *what;
	int mode;
	sfbits (*run)();
	sfbits want;
	int flags;
};

inline void check_cases(const std::vector<sfcase> &cases)
{
	for (const sfcase &c : cases)
	{
		softfloat_reset(c.mode);
		const sfbits got = c.run();
		EXPECT_TRUE(got == c.want && float_exception_flags == c.flags)
			<< c.what << ": got " << sfhex(got) << " " << sfflags(float_exception_flags)
			<< ", want " << sfhex(c.want) << " " << sfflags(c.flags);
	}
	softfloat_reset();
}

constexpr int IX = float_flag_inexact, UF = float_flag_underflow, OF = float_flag_overflow;
constexpr int DZ = float_flag_divbyzero, NV = float_flag_invalid;
constexpr int RNE = float_round_nearest_even, RTZ = float_round_to_zero;
constexpr int RDN = float_round_down, RUP = float_round_up;

constexpr floatx80 X80(uint16_t se, uint64_t sig) { return floatx80{ se, sig }; }
constexpr float128 F128(uint64_t high, uint64_t low) { return float128{ high, low }; }
constexpr floatx80 X80_ONE = { 0x3FFF, 0x8000000000000000ULL };
constexpr floatx80 X80_TWO = { 0x4000, 0x8000000000000000ULL };
constexpr floatx80 X80_INF = { 0x7FFF, 0x8000000000000000ULL };
constexpr float128 F128_ONE = { 0x3FFF000000000000ULL, 0 };

// The host's sticky exception flags in the library's bits.
inline int host_flags()
{
	const int e = std::fetestexcept(FE_ALL_EXCEPT);
	return ((e & FE_INEXACT) ? IX : 0) | ((e & FE_UNDERFLOW) ? UF : 0) | ((e & FE_OVERFLOW) ? OF : 0)
		| ((e & FE_DIVBYZERO) ? DZ : 0) | ((e & FE_INVALID) ? NV : 0);
}

inline int host_rounding(int mode)
{
	static const int modes[] = { FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD };
	return modes[mode];
}

inline const char *mode_name(int mode)
{
	static const char *names[] = { "nearest-even", "to-zero", "down", "up" };
	return names[mode];
}

// Operands for the differential tests: special values of the format, and
// random encodings with the exponent anywhere or near a second operand's.
// Widths: sign 1, exponent e bits, fraction f bits, f <= 64 (the fraction
// goes in `lo`, the exponent and sign in `hi` for the wide formats).
struct operand_source
{
	std::mt19937_64 rng;
	explicit operand_source(uint64_t seed) : rng(seed) {}
	uint64_t next() { return rng(); }
	int below(int n) { return int(rng() % uint64_t(n)); }
};

// Random or special field values: exponents from 0 to max, fractions with
// few or many bits set.
inline uint64_t random_fraction(operand_source &src, int bits)
{
	const uint64_t mask = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
	switch (src.below(6))
	{
	case 0: return 0;
	case 1: return mask;
	case 2: return uint64_t(1) << src.below(bits);
	case 3: return mask >> src.below(bits);
	case 4: return (mask >> src.below(bits)) << src.below(bits) & mask;
	default: return src.next() & mask;
	}
}

inline int random_exponent(operand_source &src, int max, int near)
{
	switch (src.below(8))
	{
	case 0: return 0;
	case 1: return max;
	case 2: return 1 + src.below(3);
	case 3: return max - 1 - src.below(3);
	case 4:
	case 5:
		if (near >= 0)
		{
			const int e = near + src.below(129) - 64;
			return e < 0 ? 0 : e > max ? max : e;
		}
		[[fallthrough]];
	default: return src.below(max + 1);
	}
}

// Runs `count` operand pairs in each rounding mode through the library and
// through the host, and reports the first mismatches of result or flags.
// gen(src, near_exponent) makes an operand (near_exponent -1: anywhere),
// exponent(a) gives an operand's exponent field, host(mode, a, b, &flags)
// runs the host's operation, same(soft, host) compares results (NaNs by
// NaN-ness). The library starts each operation from the initial
// environment in the mode; prepare() may change it further.
template<class F, class Gen, class Exponent, class Soft, class Host, class Same>
void run_differential(const std::string &name, int count, uint64_t seed, Gen gen, Exponent exponent,
	Soft soft, Host host, Same same, void (*prepare)() = nullptr)
{
	operand_source src(seed);
	int failures = 0;
	for (int mode = 0; mode < 4; mode++)
		for (int i = 0; i < count; i++)
		{
			const F a = gen(src, -1);
			const F b = gen(src, src.below(2) ? exponent(a) : -1);
			int hflags = 0;
			const F h = host(mode, a, b, &hflags);
			softfloat_reset(mode);
			if (prepare)
				prepare();
			const F s = soft(a, b);
			if ((!same(s, h) || float_exception_flags != hflags) && ++failures <= 10)
				ADD_FAILURE() << name << " " << mode_name(mode) << " " << sfhex(a) << ", " << sfhex(b)
					<< ": soft " << sfhex(s) << " " << sfflags(float_exception_flags)
					<< ", host " << sfhex(h) << " " << sfflags(hflags);
		}
	softfloat_reset();
}
