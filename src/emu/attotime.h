// attotime.h - emulated time: whole seconds plus attoseconds (10^-18 s).
//
// A normalised value has attoseconds in 0 .. 10^18 - 1; subtraction may give
// negative seconds. Seconds of 1,000,000,000 or more mean "never": addition,
// multiplication and division saturate to it instead of overflowing.
// Multiplication and division are defined for non-negative times only.
#pragma once

#include <cstdint>

typedef int64_t attoseconds_t;
typedef int32_t seconds_t;

#define ATTOSECONDS_PER_SECOND_SQRT ((attoseconds_t)1000000000)
#define ATTOSECONDS_PER_SECOND      (ATTOSECONDS_PER_SECOND_SQRT * ATTOSECONDS_PER_SECOND_SQRT)
#define ATTOTIME_MAX_SECONDS        ((seconds_t)1000000000)

// The field widths are part of the save-state signature.
struct attotime
{
	seconds_t     seconds;
	attoseconds_t attoseconds;
};

constexpr attotime attotime_zero  = { 0, 0 };
constexpr attotime attotime_never = { ATTOTIME_MAX_SECONDS, 0 };

constexpr attotime attotime_make(seconds_t seconds, attoseconds_t attoseconds)
{
	return attotime{ seconds, attoseconds };
}

constexpr bool attotime_is_never(attotime t) { return t.seconds >= ATTOTIME_MAX_SECONDS; }

// Configuration records hold durations as an unsigned count of 10^-15 s.
constexpr attotime attotime_from_femtoseconds(uint64_t femtoseconds)
{
	return attotime{ seconds_t(femtoseconds / 1000000000000000ULL),
	                 attoseconds_t(femtoseconds % 1000000000000000ULL) * 1000 };
}

// Period of a frequency, truncated to the attosecond; 0 Hz never comes round.
constexpr attotime attotime_in_hz(uint32_t hz)
{
	return (hz == 0) ? attotime_never
	     : (hz == 1) ? attotime{ 1, 0 }
	     : attotime{ 0, ATTOSECONDS_PER_SECOND / hz };
}

inline attotime attotime_add(attotime a, attotime b)
{
	if (a.seconds >= ATTOTIME_MAX_SECONDS || b.seconds >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	attotime r;
	r.attoseconds = a.attoseconds + b.attoseconds;
	// widen so that a carry from a large negative sum cannot overflow
	int64_t secs = int64_t(a.seconds) + b.seconds;
	if (r.attoseconds >= ATTOSECONDS_PER_SECOND)
	{
		r.attoseconds -= ATTOSECONDS_PER_SECOND;
		secs++;
	}
	if (secs >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	r.seconds = seconds_t(secs);
	return r;
}

// Not clamped and not tested for never on the right: x - never is negative.
inline attotime attotime_subtract(attotime a, attotime b)
{
	if (a.seconds >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	attotime r;
	r.attoseconds = a.attoseconds - b.attoseconds;
	r.seconds = seconds_t(uint32_t(a.seconds) - uint32_t(b.seconds));
	if (r.attoseconds < 0)
	{
		r.attoseconds += ATTOSECONDS_PER_SECOND;
		r.seconds = seconds_t(uint32_t(r.seconds) - 1);
	}
	return r;
}

inline int attotime_compare(attotime a, attotime b)
{
	if (a.seconds != b.seconds)
		return (a.seconds > b.seconds) ? 1 : -1;
	if (a.attoseconds != b.attoseconds)
		return (a.attoseconds > b.attoseconds) ? 1 : -1;
	return 0;
}

inline attotime attotime_min(attotime a, attotime b) { return (attotime_compare(a, b) <= 0) ? a : b; }
inline attotime attotime_max(attotime a, attotime b) { return (attotime_compare(a, b) >= 0) ? a : b; }

inline double attotime_to_double(attotime t)
{
	return double(t.seconds) + double(t.attoseconds) * 1e-18;
}

attotime attotime_multiply(attotime t, uint32_t factor);
attotime attotime_divide(attotime t, uint32_t divisor);

// precision = number of fraction digits (0 .. 18), truncated. The text lives
// in one of 8 rotating buffers: at most 8 results may be in use at once.
const char *attotime_to_string(attotime t, int precision);
