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

// For a core whose messages are texts rather than numbered causes: each
// distinct text (up to LOG_ONCE_TEXTS of them; later new ones are not
// said) is logged the first time it is met.
constexpr unsigned LOG_ONCE_TEXTS = 32;

struct log_once_texts
{
	uint64_t hash[LOG_ONCE_TEXTS];
	unsigned count;
};

// Whether text is met for the first time; marks it met.
inline bool log_once_text_first(log_once_texts &once, const char *text)
{
	uint64_t h = 0xcbf29ce484222325ull;
	for (const char *c = text; *c != 0; c++)
		h = (h ^ uint8_t(*c)) * 0x100000001b3ull;
	for (unsigned i = 0; i < once.count; i++)
		if (once.hash[i] == h)
			return false;
	if (once.count == LOG_ONCE_TEXTS)
		return false;
	once.hash[once.count++] = h;
	return true;
}
