// attotime.cpp - multiplication, division and text of emulated times.
//
// Attoseconds are split at 10^9 so that every partial product and every
// partial dividend fits 64 bits: hi, lo < 10^9 and factor, divisor < 2^32.
#include "attotime.h"

#include <cstdio>

attotime attotime_multiply(attotime t, uint32_t factor)
{
	if (t.seconds >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	if (factor == 0)
		return attotime_zero;

	const uint64_t hi = uint64_t(t.attoseconds) / ATTOSECONDS_PER_SECOND_SQRT;
	const uint64_t lo = uint64_t(t.attoseconds) % ATTOSECONDS_PER_SECOND_SQRT;

	uint64_t acc = lo * factor;
	const uint64_t reslo = acc % ATTOSECONDS_PER_SECOND_SQRT;
	acc /= ATTOSECONDS_PER_SECOND_SQRT;

	acc += hi * factor;
	const uint64_t reshi = acc % ATTOSECONDS_PER_SECOND_SQRT;
	acc /= ATTOSECONDS_PER_SECOND_SQRT;

	// below 2^32 * 2^32, so the sum cannot wrap
	acc += uint64_t(uint32_t(t.seconds)) * factor;
	if (acc >= uint64_t(ATTOTIME_MAX_SECONDS))
		return attotime_never;

	return attotime_make(seconds_t(acc), attoseconds_t(reshi * ATTOSECONDS_PER_SECOND_SQRT + reslo));
}

attotime attotime_divide(attotime t, uint32_t divisor)
{
	if (t.seconds >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	if (divisor == 0)
		return t;

	const uint64_t hi = uint64_t(t.attoseconds) / ATTOSECONDS_PER_SECOND_SQRT;
	const uint64_t lo = uint64_t(t.attoseconds) % ATTOSECONDS_PER_SECOND_SQRT;

	attotime result;
	result.seconds = seconds_t(uint32_t(t.seconds) / divisor);
	uint64_t rem = uint32_t(t.seconds) % divisor;

	uint64_t acc = hi + rem * ATTOSECONDS_PER_SECOND_SQRT;
	const uint64_t reshi = acc / divisor;
	rem = acc % divisor;

	acc = lo + rem * ATTOSECONDS_PER_SECOND_SQRT;
	const uint64_t reslo = acc / divisor;
	rem = acc % divisor;

	result.attoseconds = attoseconds_t(reshi * ATTOSECONDS_PER_SECOND_SQRT + reslo);

	// round half up: the remainder is at least half the divisor
	if (rem >= divisor - rem)
	{
		if (++result.attoseconds >= ATTOSECONDS_PER_SECOND)
		{
			result.attoseconds = 0;
			result.seconds++;
		}
	}
	return result;
}

const char *attotime_to_string(attotime t, int precision)
{
	// A sign, 10 digits, the point and 51 fraction digits fit: a precision
	// above that (far beyond the 18 digits an attosecond has) gives 51.
	constexpr int MAX_PRECISION = 51;
	static char buffers[8][1 + 10 + 1 + MAX_PRECISION + 1];
	static unsigned nextbuf;
	char *buffer = buffers[nextbuf++ % 8];

	if (precision < 0)
		precision = 0;
	if (precision > MAX_PRECISION)
		precision = MAX_PRECISION;

	if (precision == 0)
		snprintf(buffer, sizeof(buffers[0]), "%d", t.seconds);
	else if (precision <= 9)
	{
		attoseconds_t v = t.attoseconds / ATTOSECONDS_PER_SECOND_SQRT;
		for (int i = precision; i < 9; i++)
			v /= 10;
		snprintf(buffer, sizeof(buffers[0]), "%d.%0*d", t.seconds, precision, int(v));
	}
	else
	{
		attoseconds_t upper = t.attoseconds / ATTOSECONDS_PER_SECOND_SQRT;
		attoseconds_t lower = t.attoseconds % ATTOSECONDS_PER_SECOND_SQRT;
		// above 18 digits the attoseconds' last nine get leading zeros
		for (int i = precision; i < 18; i++)
			lower /= 10;
		snprintf(buffer, sizeof(buffers[0]), "%d.%09d%0*d", t.seconds, int(upper), precision - 9, int(lower));
	}
	return buffer;
}
