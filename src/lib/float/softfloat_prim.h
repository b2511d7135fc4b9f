// softfloat_prim.h - the integer primitives, field access and the rounding
// routines every operation of the floating-point library ends in.
//
// Intermediate results are a sign, a signed exponent and a significand of
// one to three 64-bit words, most significant first. Right shifts "jam":
// nonzero bits shifted out set bit 0 of the result, so rounding still sees
// an inexact value. Packing adds the fields, so a significand that still
// holds its integer bit adds one to the exponent field; the rounding
// routines take an exponent one below the final field of a normal result.
#pragma once

#include "lib/float/softfloat.h"

#include <array>
#include <cstdint>

// Leading zeros of a byte: 8 minus its bit length.
constexpr std::array<uint8_t, 256> make_count_leading_zeros8_table()
{
	std::array<uint8_t, 256> t{};
	for (int i = 0; i < 256; i++)
	{
		int n = 8;
		for (int v = i; v != 0; v >>= 1)
			n--;
		t[i] = uint8_t(n);
	}
	return t;
}
inline constexpr std::array<uint8_t, 256> count_leading_zeros8_table = make_count_leading_zeros8_table();
static_assert(count_leading_zeros8_table[0] == 8 && count_leading_zeros8_table[1] == 7 && count_leading_zeros8_table[3] == 6
	&& count_leading_zeros8_table[127] == 1 && count_leading_zeros8_table[128] == 0);

inline int count_leading_zeros32(uint32_t a)
{
	int n = 0;
	if (a < 0x10000) { n += 16; a <<= 16; }
	if (a < 0x1000000) { n += 8; a <<= 8; }
	return n + count_leading_zeros8_table[a >> 24];
}

inline int count_leading_zeros64(uint64_t a)
{
	if (uint32_t(a >> 32) == 0)
		return 32 + count_leading_zeros32(uint32_t(a));
	return count_leading_zeros32(uint32_t(a >> 32));
}

inline uint32_t shift32_right_jamming(uint32_t a, int n)
{
	if (n == 0) return a;
	if (n < 32) return (a >> n) | ((a << (-n & 31)) != 0);
	return a != 0;
}

inline uint64_t shift64_right_jamming(uint64_t a, int n)
{
	if (n == 0) return a;
	if (n < 64) return (a >> n) | ((a << (-n & 63)) != 0);
	return a != 0;
}

// (a0, a1) shifted right n; a1 only collects what falls out of a0, with sticky.
inline void shift64_extra_right_jamming(uint64_t a0, uint64_t a1, int n, uint64_t *z0, uint64_t *z1)
{
	if (n == 0) { *z0 = a0; *z1 = a1; }
	else if (n < 64) { *z1 = (a0 << (-n & 63)) | (a1 != 0); *z0 = a0 >> n; }
	else if (n == 64) { *z1 = a0 | (a1 != 0); *z0 = 0; }
	else { *z1 = (a0 | a1) != 0; *z0 = 0; }
}

inline void shift128_right(uint64_t a0, uint64_t a1, int n, uint64_t *z0, uint64_t *z1)
{
	if (n == 0) { *z0 = a0; *z1 = a1; }
	else if (n < 64) { *z1 = (a0 << (-n & 63)) | (a1 >> n); *z0 = a0 >> n; }
	else if (n < 128) { *z1 = a0 >> (n & 63); *z0 = 0; }
	else { *z1 = 0; *z0 = 0; }
}

inline void shift128_right_jamming(uint64_t a0, uint64_t a1, int n, uint64_t *z0, uint64_t *z1)
{
	if (n == 0) { *z0 = a0; *z1 = a1; }
	else if (n < 64) { *z1 = (a0 << (-n & 63)) | (a1 >> n) | ((a1 << (-n & 63)) != 0); *z0 = a0 >> n; }
	else if (n == 64) { *z1 = a0 | (a1 != 0); *z0 = 0; }
	else if (n < 128) { *z1 = (a0 >> (n & 63)) | (((a0 << (-n & 63)) | a1) != 0); *z0 = 0; }
	else { *z1 = (a0 | a1) != 0; *z0 = 0; }
}

// (a0, a1) shifted right n into three words; a2 and everything below the
// third word only set its bit 0.
inline void shift128_extra_right_jamming(uint64_t a0, uint64_t a1, uint64_t a2, int n,
	uint64_t *z0, uint64_t *z1, uint64_t *z2)
{
	if (n == 0) { *z0 = a0; *z1 = a1; *z2 = a2; return; }
	const int neg = -n & 63;
	if (n < 64)
	{
		*z2 = (a1 << neg) | (a2 != 0);
		*z1 = (a0 << neg) | (a1 >> n);
		*z0 = a0 >> n;
		return;
	}
	if (n == 64) { *z2 = a1 | (a2 != 0); *z1 = a0; *z0 = 0; return; }
	a2 |= a1;
	if (n < 128) { *z2 = (a0 << neg) | (a2 != 0); *z1 = a0 >> (n & 63); }
	else { *z2 = (n == 128) ? a0 | (a2 != 0) : ((a0 | a2) != 0); *z1 = 0; }
	*z0 = 0;
}

inline void short_shift128_left(uint64_t a0, uint64_t a1, int n, uint64_t *z0, uint64_t *z1)
{
	*z1 = a1 << n;
	*z0 = (n == 0) ? a0 : (a0 << n) | (a1 >> (-n & 63));
}

inline void short_shift192_left(uint64_t a0, uint64_t a1, uint64_t a2, int n, uint64_t *z0, uint64_t *z1, uint64_t *z2)
{
	*z2 = a2 << n;
	*z1 = a1 << n;
	*z0 = a0 << n;
	if (n > 0)
	{
		const int neg = -n & 63;
		*z1 |= a2 >> neg;
		*z0 |= a1 >> neg;
	}
}

inline void add128(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1, uint64_t *z0, uint64_t *z1)
{
	const uint64_t lo = a1 + b1;
	*z1 = lo;
	*z0 = a0 + b0 + (lo < a1);
}

inline void add192(uint64_t a0, uint64_t a1, uint64_t a2, uint64_t b0, uint64_t b1, uint64_t b2,
	uint64_t *z0, uint64_t *z1, uint64_t *z2)
{
	const uint64_t r2 = a2 + b2;
	const int c1 = r2 < a2;
	uint64_t r1 = a1 + b1;
	const int c0 = r1 < a1;
	const uint64_t r0 = a0 + b0;
	r1 += c1;
	*z0 = r0 + c0 + (r1 < uint64_t(c1));
	*z1 = r1;
	*z2 = r2;
}

inline void sub128(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1, uint64_t *z0, uint64_t *z1)
{
	*z1 = a1 - b1;
	*z0 = a0 - b0 - (a1 < b1);
}

inline void sub192(uint64_t a0, uint64_t a1, uint64_t a2, uint64_t b0, uint64_t b1, uint64_t b2,
	uint64_t *z0, uint64_t *z1, uint64_t *z2)
{
	const uint64_t r2 = a2 - b2;
	const int b1borrow = a2 < b2;
	uint64_t r1 = a1 - b1;
	const int b0borrow = a1 < b1;
	const uint64_t r0 = a0 - b0;
	*z0 = r0 - b0borrow - (r1 < uint64_t(b1borrow));
	r1 -= b1borrow;
	*z1 = r1;
	*z2 = r2;
}

inline void mul64_to_128(uint64_t a, uint64_t b, uint64_t *z0, uint64_t *z1)
{
	const unsigned __int128 p = (unsigned __int128)a * b;
	*z0 = uint64_t(p >> 64);
	*z1 = uint64_t(p);
}

inline void mul128_by_64_to_192(uint64_t a0, uint64_t a1, uint64_t b, uint64_t *z0, uint64_t *z1, uint64_t *z2)
{
	uint64_t p0, p1, q0, q1;
	mul64_to_128(a1, b, &p0, &p1);
	mul64_to_128(a0, b, &q0, &q1);
	*z2 = p1;
	add128(q0, q1, 0, p0, z0, z1);
}

inline void mul128_to_256(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1,
	uint64_t *z0, uint64_t *z1, uint64_t *z2, uint64_t *z3)
{
	uint64_t r0, r1, r2, r3, m0, m1;
	mul64_to_128(a1, b1, &r2, &r3);
	mul64_to_128(a1, b0, &r1, &m1);
	add128(r1, m1, 0, r2, &r1, &r2);
	mul64_to_128(a0, b0, &r0, &m0);
	add128(r0, m0, 0, r1, &r0, &r1);
	mul64_to_128(a0, b1, &m0, &m1);
	add128(m0, m1, 0, r2, &m0, &r2);
	add128(r0, r1, 0, m0, &r0, &r1);
	*z0 = r0; *z1 = r1; *z2 = r2; *z3 = r3;
}

inline bool eq128(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1) { return a0 == b0 && a1 == b1; }
inline bool le128(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1) { return a0 < b0 || (a0 == b0 && a1 <= b1); }
inline bool lt128(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1) { return a0 < b0 || (a0 == b0 && a1 < b1); }

// A 64-bit estimate of (a0, a1) / b, b with bit 63 set: never below the true
// quotient and at most 2 above it.
inline uint64_t estimate_div128_to_64(uint64_t a0, uint64_t a1, uint64_t b)
{
	if (b <= a0)
		return ~uint64_t(0);
	const uint64_t b0 = b >> 32;
	uint64_t z = (b0 << 32 <= a0) ? 0xFFFFFFFF00000000ULL : (a0 / b0) << 32;
	uint64_t t0, t1, r0, r1;
	mul64_to_128(b, z, &t0, &t1);
	sub128(a0, a1, t0, t1, &r0, &r1);
	while (int64_t(r0) < 0)
	{
		z -= 0x100000000ULL;
		add128(r0, r1, b0, b << 32, &r0, &r1);
	}
	r0 = (r0 << 32) | (r1 >> 32);
	z |= (b0 << 32 <= r0) ? 0xFFFFFFFF : r0 / b0;
	return z;
}

inline constexpr uint16_t sqrt_odd_adjustments[16] = {
	0x0004, 0x0022, 0x005D, 0x00B1, 0x011D, 0x019F, 0x0236, 0x02E0,
	0x039C, 0x0468, 0x0545, 0x0631, 0x072B, 0x0832, 0x0946, 0x0A67
};
inline constexpr uint16_t sqrt_even_adjustments[16] = {
	0x0A2D, 0x08AF, 0x075A, 0x0629, 0x051A, 0x0429, 0x0356, 0x029E,
	0x0200, 0x0179, 0x0109, 0x00AF, 0x0068, 0x0034, 0x0012, 0x0002
};

// Within 2 of 2^31 times the square root of a / 2^31 (exp odd) or of
// a / 2^30 (exp even); a has bit 31 set.
inline uint32_t estimate_sqrt32(int exp, uint32_t a)
{
	const int index = (a >> 27) & 15;
	uint32_t z;
	if (exp & 1)
	{
		z = 0x4000 + (a >> 17) - sqrt_odd_adjustments[index];
		z = ((a / z) << 14) + (z << 15);
		a >>= 1;
	}
	else
	{
		z = 0x8000 + (a >> 17) - sqrt_even_adjustments[index];
		z = a / z + z;
		z = (0x20000 <= z) ? 0xFFFF8000 : (z << 15);
		if (z <= a)
			return uint32_t(int32_t(a) >> 1);
	}
	return uint32_t(((uint64_t(a) << 31) / z) + (z >> 1));
}

// Field access and packing.
inline uint32_t extract_float32_frac(float32 a) { return a & 0x007FFFFF; }
inline int extract_float32_exp(float32 a) { return (a >> 23) & 0xFF; }
inline int extract_float32_sign(float32 a) { return a >> 31; }
inline float32 pack_float32(int sign, int exp, uint32_t sig) { return (uint32_t(sign) << 31) + (uint32_t(exp) << 23) + sig; }

inline uint64_t extract_float64_frac(float64 a) { return a & 0x000FFFFFFFFFFFFFULL; }
inline int extract_float64_exp(float64 a) { return (a >> 52) & 0x7FF; }
inline int extract_float64_sign(float64 a) { return int(a >> 63); }
inline float64 pack_float64(int sign, int exp, uint64_t sig) { return (uint64_t(sign) << 63) + (uint64_t(exp) << 52) + sig; }

inline int extract_floatx80_exp(floatx80 a) { return a.sign_exponent & 0x7FFF; }
inline int extract_floatx80_sign(floatx80 a) { return a.sign_exponent >> 15; }
inline floatx80 pack_floatx80(int sign, int exp, uint64_t sig) { return floatx80{ uint16_t((sign << 15) + exp), sig }; }

inline uint64_t extract_float128_frac0(float128 a) { return a.high & 0x0000FFFFFFFFFFFFULL; }
inline int extract_float128_exp(float128 a) { return (a.high >> 48) & 0x7FFF; }
inline int extract_float128_sign(float128 a) { return int(a.high >> 63); }
inline float128 pack_float128(int sign, int exp, uint64_t sig0, uint64_t sig1)
{
	return float128{ (uint64_t(sign) << 63) + (uint64_t(exp) << 48) + sig0, sig1 };
}

// Subnormal normalisation: the significand shifted to the normal position
// and the exponent that goes with it.
inline void float32_normalize_subnormal(uint32_t f, int *exp, uint32_t *sig)
{
	const int s = count_leading_zeros32(f) - 8;
	*sig = f << s;
	*exp = 1 - s;
}
inline void float64_normalize_subnormal(uint64_t f, int *exp, uint64_t *sig)
{
	const int s = count_leading_zeros64(f) - 11;
	*sig = f << s;
	*exp = 1 - s;
}
inline void floatx80_normalize_subnormal(uint64_t f, int *exp, uint64_t *sig)
{
	const int s = count_leading_zeros64(f);
	*sig = f << s;
	*exp = 1 - s;
}
void float128_normalize_subnormal(uint64_t f0, uint64_t f1, int *exp, uint64_t *z0, uint64_t *z1);

// Rounding and packing.
float32 float32_round_and_pack(int sign, int exp, uint32_t sig);
float32 float32_normalize_round_and_pack(int sign, int exp, uint32_t sig);
float64 float64_round_and_pack(int sign, int exp, uint64_t sig);
float64 float64_normalize_round_and_pack(int sign, int exp, uint64_t sig);
floatx80 floatx80_round_and_pack(int precision, int sign, int exp, uint64_t sig0, uint64_t sig1);
floatx80 floatx80_normalize_round_and_pack(int precision, int sign, int exp, uint64_t sig0, uint64_t sig1);
float128 float128_round_and_pack(int sign, int exp, uint64_t sig0, uint64_t sig1, uint64_t sig2);
float128 float128_normalize_round_and_pack(int sign, int exp, uint64_t sig0, uint64_t sig1);
int32_t round_and_pack_int32(int sign, uint64_t mag);
int64_t round_and_pack_int64(int sign, uint64_t mag, uint64_t frac);

// Default NaNs: all bits set.
inline constexpr float32 float32_default_nan = 0xFFFFFFFF;
inline constexpr float64 float64_default_nan = 0xFFFFFFFFFFFFFFFFULL;
inline constexpr floatx80 floatx80_default_nan = { 0xFFFF, 0xFFFFFFFFFFFFFFFFULL };
inline constexpr float128 float128_default_nan = { 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL };

// A NaN between formats: a sign and a 128-bit payload whose top bit is the
// source's most significant fraction bit. Signalling sources raise invalid.
struct common_nan { int sign; uint64_t high, low; };
common_nan float32_to_common_nan(float32 a);
common_nan float64_to_common_nan(float64 a);
common_nan floatx80_to_common_nan(floatx80 a);
common_nan float128_to_common_nan(float128 a);
float32 common_nan_to_float32(common_nan a);
float64 common_nan_to_float64(common_nan a);
floatx80 common_nan_to_floatx80(common_nan a);
float128 common_nan_to_float128(common_nan a);

// The IEEE remainder of m * 2^d by divisor (d >= 0, m below twice the
// divisor, the divisor below 2^126): the
// magnitude of m * 2^d - n * divisor for the integer n nearest the
// quotient (ties to the even n), and whether it is negative. Exact; the
// remainder operations of every format end here, in units of the last
// place of the smaller operand.
struct wide_remainder { unsigned __int128 magnitude; bool negative; };

inline int count_leading_zeros128(unsigned __int128 a)
{
	const uint64_t hi = uint64_t(a >> 64);
	return hi ? count_leading_zeros64(hi) : 64 + count_leading_zeros64(uint64_t(a));
}

inline wide_remainder exact_remainder(unsigned __int128 m, int d, unsigned __int128 divisor)
{
	// Only the last step's quotient is needed: its low bit is the parity.
	unsigned __int128 r = m, q;
	const int step = count_leading_zeros128(divisor) - 1;
	for (;;)
	{
		const int n = d < step ? d : step;
		r <<= n;
		d -= n;
		if (d == 0)
			break;
		r %= divisor;
	}
	q = r / divisor;
	r -= q * divisor;
	const unsigned __int128 twice = r << 1;
	if (twice > divisor || (twice == divisor && (q & 1)))
		return wide_remainder{ divisor - r, true };
	return wide_remainder{ r, false };
}

// The comparisons of every format, on the encodings. T gives is_nan,
// is_signaling, sign, same (equal encodings), both_zero and below (a < b
// as unsigned encodings). A NaN makes every comparison false; the quiet
// forms raise invalid only for a signalling NaN.
template<class T>
struct float_compare
{
	using F = typename T::F;
	static bool unordered(F a, F b, bool signaling)
	{
		if (!T::is_nan(a) && !T::is_nan(b))
			return false;
		if (signaling || T::is_signaling(a) || T::is_signaling(b))
			float_raise_flags(float_flag_invalid);
		return true;
	}
	static bool eq(F a, F b, bool signaling)
	{
		return !unordered(a, b, signaling) && (T::same(a, b) || T::both_zero(a, b));
	}
	static bool le(F a, F b, bool signaling)
	{
		if (unordered(a, b, signaling))
			return false;
		const int sa = T::sign(a);
		if (sa != T::sign(b))
			return sa || T::both_zero(a, b);
		return T::same(a, b) || (sa ^ T::below(a, b));
	}
	static bool lt(F a, F b, bool signaling)
	{
		if (unordered(a, b, signaling))
			return false;
		const int sa = T::sign(a);
		if (sa != T::sign(b))
			return sa && !T::both_zero(a, b);
		return !T::same(a, b) && (sa ^ T::below(a, b));
	}
};

#define SOFTFLOAT_COMPARISONS(F, T) \
	bool F##_eq(F a, F b) { return float_compare<T>::eq(a, b, false); } \
	bool F##_le(F a, F b) { return float_compare<T>::le(a, b, true); } \
	bool F##_lt(F a, F b) { return float_compare<T>::lt(a, b, true); } \
	bool F##_eq_signaling(F a, F b) { return float_compare<T>::eq(a, b, true); } \
	bool F##_le_quiet(F a, F b) { return float_compare<T>::le(a, b, false); } \
	bool F##_lt_quiet(F a, F b) { return float_compare<T>::lt(a, b, false); }
