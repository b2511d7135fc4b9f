// dasm.cpp - what every disassembler shares.
#include "emu/cpu/dasm.h"

#include <cstdarg>
#include <cstdio>

// Appends printf-style text at pos, then moves pos and left by the characters that fitted,
// terminator excluded.
void dasm_line::put(const char *format, ...)
{
	if (left == 0)
		return;
	va_list args;
	va_start(args, format);
	int count = vsnprintf(pos, left, format, args);
	va_end(args);
	size_t step = count < 0 ? 0 : size_t(count) < left ? size_t(count) : left - 1;
	pos += step;
	left -= step;
}
