// softfloat.h - IEEE 754 arithmetic in software: single, double, extended
// (15-bit exponent, 64-bit significand with an explicit integer bit) and quad
// formats, computed with integer operations only, so that results and flags
// are the same on every host.
//
// The environment is four process-wide bytes. Operations never fail: every
// input yields a value and exceptional cases only OR bits into the sticky
// float_exception_flags, which nothing in the library clears. Call from one
// thread at a time.
#pragma once

#include <cstdint>

typedef uint32_t float32;
typedef uint64_t float64;
struct floatx80 { uint16_t sign_exponent; uint64_t significand; };
struct float128 { uint64_t high; uint64_t low; };

enum
{
	float_round_nearest_even = 0,
	float_round_to_zero = 1,
	float_round_down = 2,          // toward minus infinity
	float_round_up = 3             // toward plus infinity
};

enum
{
	float_tininess_after_rounding = 0,
	float_tininess_before_rounding = 1
};

enum
{
	float_flag_inexact = 0x01,
	float_flag_underflow = 0x02,
	float_flag_overflow = 0x04,
	float_flag_divbyzero = 0x08,
	float_flag_invalid = 0x10
};

extern uint8_t float_rounding_mode;          // initially nearest-even
extern uint8_t float_exception_flags;        // sticky, initially 0
extern uint8_t float_detect_tininess;        // initially after rounding
extern uint8_t floatx80_rounding_precision;  // 32, 64 or (any other) 80; initially 80

inline void float_raise_flags(uint8_t flags) { float_exception_flags |= flags; }

// Classification (raise nothing).
bool float32_is_nan(float32 a);
bool float32_is_signaling_nan(float32 a);
bool float64_is_nan(float64 a);
bool float64_is_signaling_nan(float64 a);
bool floatx80_is_nan(floatx80 a);
bool floatx80_is_signaling_nan(floatx80 a);
bool float128_is_nan(float128 a);
bool float128_is_signaling_nan(float128 a);

// The NaN result of an operation on a and b, at least one of them a NaN.
float32 float32_propagate_nan(float32 a, float32 b);
float64 float64_propagate_nan(float64 a, float64 b);
floatx80 floatx80_propagate_nan(floatx80 a, floatx80 b);
float128 float128_propagate_nan(float128 a, float128 b);

// Conversions: source_to_destination.
float32 int32_to_float32(int32_t a);
float64 int32_to_float64(int32_t a);
floatx80 int32_to_floatx80(int32_t a);
float128 int32_to_float128(int32_t a);
float32 int64_to_float32(int64_t a);
float64 int64_to_float64(int64_t a);
floatx80 int64_to_floatx80(int64_t a);
float128 int64_to_float128(int64_t a);

int32_t float32_to_int32(float32 a);
int32_t float32_to_int32_round_to_zero(float32 a);
int64_t float32_to_int64(float32 a);
int64_t float32_to_int64_round_to_zero(float32 a);
float64 float32_to_float64(float32 a);
floatx80 float32_to_floatx80(float32 a);
float128 float32_to_float128(float32 a);

int32_t float64_to_int32(float64 a);
int32_t float64_to_int32_round_to_zero(float64 a);
int64_t float64_to_int64(float64 a);
int64_t float64_to_int64_round_to_zero(float64 a);
float32 float64_to_float32(float64 a);
floatx80 float64_to_floatx80(float64 a);
float128 float64_to_float128(float64 a);

int32_t floatx80_to_int32(floatx80 a);
int32_t floatx80_to_int32_round_to_zero(floatx80 a);
int64_t floatx80_to_int64(floatx80 a);
int64_t floatx80_to_int64_round_to_zero(floatx80 a);
float32 floatx80_to_float32(floatx80 a);
float64 floatx80_to_float64(floatx80 a);
float128 floatx80_to_float128(floatx80 a);

int32_t float128_to_int32(float128 a);
int32_t float128_to_int32_round_to_zero(float128 a);
int64_t float128_to_int64(float128 a);
int64_t float128_to_int64_round_to_zero(float128 a);
float32 float128_to_float32(float128 a);
float64 float128_to_float64(float128 a);
floatx80 float128_to_floatx80(float128 a);

// Operations. Comparisons: eq, le_quiet and lt_quiet raise invalid only for
// a signalling NaN; le, lt and eq_signaling for any NaN.
#define SOFTFLOAT_OPERATIONS(F) \
	F F##_round_to_int(F a); \
	F F##_add(F a, F b); \
	F F##_sub(F a, F b); \
	F F##_mul(F a, F b); \
	F F##_div(F a, F b); \
	F F##_rem(F a, F b); \
	F F##_sqrt(F a); \
	bool F##_eq(F a, F b); \
	bool F##_le(F a, F b); \
	bool F##_lt(F a, F b); \
	bool F##_eq_signaling(F a, F b); \
	bool F##_le_quiet(F a, F b); \
	bool F##_lt_quiet(F a, F b);

SOFTFLOAT_OPERATIONS(float32)
SOFTFLOAT_OPERATIONS(float64)
SOFTFLOAT_OPERATIONS(floatx80)
SOFTFLOAT_OPERATIONS(float128)
#undef SOFTFLOAT_OPERATIONS
