// logonce.h - one error-log line for each cause a chip meets, however often
// a program makes it meet that cause again: the answer of a chip to a
// register write, a DMA or a command it does not serve, where the chip goes
// on as the hardware would and the log says so once.
//
// A chip keeps a log_once in its own state, cleared with that state (a new
// machine says its lines again), and numbers its causes 0-63.
#pragma once

#include <cstdint>

struct log_once
{
	uint64_t said;   // bit n: cause n has been logged
};

// Whether cause is met for the first time; marks it met.
inline bool log_once_first(log_once &once, unsigned cause)
{
	const uint64_t bit = uint64_t(1) << (cause & 63);
	if (once.said & bit)
		return false;
	once.said |= bit;
	return true;
}

// The line (logerror's format) the first time cause is met; true then.
bool logerror_once(log_once &once, unsigned cause, const char *format, ...) __attribute__((format(printf, 3, 4)));
