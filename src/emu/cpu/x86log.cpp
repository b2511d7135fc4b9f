// x86log.cpp - the listing of generated host code.
#include "emu/cpu/x86log.h"

#include "emu/cpu/i386/i386dasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct data_range
{
	const uint8_t *base;
	const uint8_t *end;
	int            size;
};

// The text pointer aims into the context's pool, so an entry holds only until the listing rewinds
// that pool.
struct comment
{
	const uint8_t *address;
	const char *   text;
};

// Bytes behind the pool that must stay untouched.
constexpr size_t GUARD = 16;

} // namespace

struct x86log_context
{
	std::string filename;
	FILE *      file = nullptr;
	data_range  data[X86LOG_MAX_DATA_RANGES];
	int         numdata = 0;
	comment     comments[X86LOG_MAX_COMMENTS];
	int         numcomments = 0;
	char        pool[X86LOG_COMMENT_POOL + GUARD];
	char *      next = pool;
};

x86log_context *x86log_context_create(const char *filename)
{
	x86log_context *log = new x86log_context;
	log->filename = filename;
	// Zeroing also covers the guard bytes, which x86log_pool_intact later expects to find still
	// zero.
	std::memset(log->pool, 0, sizeof(log->pool));
	return log;
}

void x86log_context_free(x86log_context *log)
{
	if (log->file != nullptr)
		std::fclose(log->file);
	delete log;
}

void x86log_comment_add(x86log_context *log, const void *address, const char *format, ...)
{
	if (log->numcomments >= X86LOG_MAX_COMMENTS)
		return;
	// Room stops short of the guard bytes; below 2 there is no place for even one character and
	// its terminator.
	const size_t room = size_t(log->pool + X86LOG_COMMENT_POOL - log->next);
	if (room < 2)
		return;
	va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(log->next, room, format, args);
	va_end(args);
	if (n < 0)
		return;
	// The slot is claimed only after formatting succeeded, so a failed format leaves no entry
	// behind.
	comment &c = log->comments[log->numcomments++];
	c.address = static_cast<const uint8_t *>(address);
	c.text = log->next;
	// vsnprintf returns the uncut length, so a cut text advances by what was stored: with room 10
	// and n 25, that is 9 characters plus the terminator, 10 bytes.
	log->next += (size_t(n) < room ? size_t(n) : room - 1) + 1;
}

void x86log_data_range_add(x86log_context *log, const void *base, const void *end, int size)
{
	if (log->numdata >= X86LOG_MAX_DATA_RANGES)
		return;
	log->data[log->numdata++] = { static_cast<const uint8_t *>(base), static_cast<const uint8_t *>(end), size };
}

void x86log_write(x86log_context *log, const char *format, ...)
{
	// A failed open leaves file null: this write is dropped and the next one tries again.
	if (log->file == nullptr)
		log->file = std::fopen(log->filename.c_str(), "w");
	if (log->file == nullptr)
		return;
	va_list args;
	va_start(args, format);
	std::vfprintf(log->file, format, args);
	va_end(args);
	std::fflush(log->file);
}

// Walks the range once with two cursors, d and c, that only move forward, so data ranges and
// comments have to be added in ascending address order.
void x86log_code_range_disassemble(x86log_context *log, const char *label, const uint8_t *start, const uint8_t *end)
{
	if (label != nullptr)
		x86log_write(log, "\n%s\n", label);
	int d = 0, c = 0;
	for (const uint8_t *a = start; a < end;)
	{
		while (d < log->numdata && a > log->data[d].end)
			d++;
		while (c < log->numcomments && a > log->comments[c].address)
			c++;
		char text[256];
		size_t step;
		// Data is tested before the 0xCC case, so data bytes of that value are still listed.
		if (d < log->numdata && a >= log->data[d].base && a <= log->data[d].end)
		{
			const int size = log->data[d].size;
			uint32_t lo = 0, hi = 0;
			switch (size)
			{
				case 4: std::memcpy(&lo, a, 4); std::snprintf(text, sizeof(text), "dd      %08X", lo); break;
				case 8:
					std::memcpy(&lo, a, 4);
					std::memcpy(&hi, a + 4, 4);
					// The high half prints first: bytes 88 77 66 55 44 33 22 11 read
					// 1122334455667788.
					std::snprintf(text, sizeof(text), "dq      %08X%08X", hi, lo);
					break;
				case 2:
				{
					uint16_t w;
					std::memcpy(&w, a, 2);
					std::snprintf(text, sizeof(text), "dw      %04X", w);
					break;
				}
				default: std::snprintf(text, sizeof(text), "db      %02X", *a); break;
			}
			step = size == 2 || size == 4 || size == 8 ? size_t(size) : 1;
		}
		else if (*a == 0xcc)
		{
			// An int3 byte where an instruction would start is passed over without a line.
			a++;
			continue;
		}
		else
		{
			// The low 16 bits are the length; 0 is raised to 1 so that the walk advances.
			step = x86_disassemble(text, uint64_t(uintptr_t(a)), a, 64) & 0xffff;
			if (step == 0)
				step = 1;
		}
		if (c < log->numcomments && log->comments[c].address == a)
		{
			// Of several comments at one address, all but the last get a line of their own; the
			// last shares the instruction's line.
			while (c + 1 < log->numcomments && log->comments[c + 1].address == a)
			{
				x86log_write(log, "%p: %-50s; %s\n", static_cast<const void *>(a), "", log->comments[c].text);
				c++;
			}
			x86log_write(log, "%p: %-50s; %s\n", static_cast<const void *>(a), text, log->comments[c].text);
		}
		else
			x86log_write(log, "%p: %s\n", static_cast<const void *>(a), text);
		a += step;
	}
	// The counts and the pool pointer reset together, since the next range's texts overwrite the
	// ones these entries point to.
	log->numdata = 0;
	log->numcomments = 0;
	log->next = log->pool;
}

size_t x86log_pool_free(const x86log_context *log) { return size_t(log->pool + X86LOG_COMMENT_POOL - log->next); }

bool x86log_pool_intact(const x86log_context *log)
{
	for (size_t i = X86LOG_COMMENT_POOL; i < sizeof(log->pool); i++)
		if (log->pool[i] != 0)
			return false;
	return log->next <= log->pool + X86LOG_COMMENT_POOL;
}
