// utils.cpp - small media helpers.
#include "utils.h"

#include "emu/machine.h"
#include "emu/respool.h"

#include <cctype>
#include <cstring>

namespace {

// Computes CRC-16 values, maintains comma-separated extension lists, and trims, copies, compares
// and checks short texts. The CRC table is built at compile time; the block function feeds its
// bytes one by one through the byte function, which looks them up there. Searching a list and
// adding to it share one element test, so both ignore case and pass over empty elements alike.
// Apart from one static text buffer, nothing is kept between calls.
constexpr uint16_t crc16_step(uint16_t crc)
{
	return (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
}

struct crc16_table
{
	uint16_t entry[256];
	constexpr crc16_table() : entry()
	{
		for (int i = 0; i < 256; i++)
		{
			// The index starts in the top byte because bits leave from the top. For index 1,
			// 0x0100 shifts seven times to 0x8000, and the eighth step drops that bit and leaves
			// 0x1021.
			uint16_t crc = uint16_t(i << 8);
			for (int bit = 0; bit < 8; bit++)
				crc = crc16_step(crc);
			entry[i] = crc;
		}
	}
};

constexpr crc16_table crc16 = crc16_table();
static_assert(crc16.entry[0] == 0x0000 && crc16.entry[1] == 0x1021 && crc16.entry[255] == 0x1ef0, "CRC-CCITT table");

// The length of the list element at p (up to a comma or the end).
size_t element_length(const char *p)
{
	return std::strcspn(p, ",");
}

// The extension need not end at extlen, as it may point into a longer list. Comparing lengths
// first keeps "tap" from matching "tape".
bool element_in_list(const char *list, const char *ext, size_t extlen)
{
	if (extlen == 0)
		return false;
	for (const char *p = list; *p != 0; )
	{
		const size_t len = element_length(p);
		if (len == extlen && compare_nocase_n(p, ext, len) == 0)
			return true;
		p += len;
		if (*p == ',')
			p++;
	}
	return false;
}

} // anonymous namespace

uint16_t ccitt_crc16_byte(uint16_t crc, uint8_t data)
{
	// The top byte of the old value and the data byte, both 8 bits, give an index of 0-255. The
	// cast drops what the shift pushes above bit 15.
	return uint16_t((crc << 8) ^ crc16.entry[(crc >> 8) ^ data]);
}

// With no final step, data can be fed in pieces by passing each result as the next start value.
uint16_t ccitt_crc16(uint16_t crc, const void *buffer, size_t buffer_len)
{
	const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
	for (size_t i = 0; i < buffer_len; i++)
		crc = ccitt_crc16_byte(crc, bytes[i]);
	return crc;
}

int log2_exact(uint32_t value)
{
	// A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4 and
	// gives -1.
	if (value == 0 || (value & (value - 1)) != 0)
		return -1;
	int n = 0;
	while (value > 1)
	{
		value >>= 1;
		n++;
	}
	return n;
}

bool extension_in_list(const char *list, const char *ext)
{
	if (list == nullptr || ext == nullptr)
		return false;
	if (ext[0] == '.')
		ext++;
	if (std::strchr(ext, ',') != nullptr)
		return false;
	return element_in_list(list, ext, std::strlen(ext));
}

void extension_list_add(char *buf, size_t bufsize, const char *extensions)
{
	if (buf == nullptr || bufsize == 0 || extensions == nullptr)
		return;
	size_t used = std::strlen(buf);
	for (const char *p = extensions; *p != 0; )
	{
		const size_t len = element_length(p);
		// The search covers what this call has already added, so "abc,ABC" put into an empty
		// buffer leaves just "abc".
		if (len > 0 && !element_in_list(buf, p, len))
		{
			const size_t comma = used > 0 ? 1 : 0;
			// Strictly less leaves room for the terminator: "abc" plus a comma and three letters
			// makes 7 and fits in 8. An element that is too long is skipped whole, and a shorter
			// one after it may still go in.
			if (used + comma + len < bufsize)
			{
				if (comma)
					buf[used++] = ',';
				std::memcpy(buf + used, p, len);
				used += len;
				buf[used] = 0;
			}
		}
		p += len;
		if (*p == ',')
			p++;
	}
}

void extension_list_add_256(char (&buf)[256], const char *extensions)
{
	extension_list_add(buf, sizeof(buf), extensions);
}

char *strip_extension(const char *filename)
{
	if (filename == nullptr)
		return nullptr;
	const size_t length = std::strlen(filename);
	char *copy = static_cast<char *>(tracked_malloc(length + 1, __FILE__, __LINE__));
	if (copy == nullptr)
		return nullptr;
	std::memcpy(copy, filename, length + 1);

	char *dot = std::strrchr(copy, '.');
	// A separator after the last dot means the dot belongs to a directory: "dir.d/file" stays
	// whole, while "a.tar.gz" becomes "a.tar".
	if (dot != nullptr && std::strpbrk(dot, "\\/:") == nullptr)
		*dot = 0;
	return copy;
}

const char *trim_spaces_static(const char *s)
{
	static char buffer[512];
	if (s == nullptr)
		return nullptr;
	while (*s != 0 && std::isspace(static_cast<unsigned char>(*s)))
		s++;
	size_t length = std::strlen(s);
	while (length > 0 && std::isspace(static_cast<unsigned char>(s[length - 1])))
		length--;
	// The limit is applied after trimming, so spaces at either end take no room from the 511
	// characters.
	if (length > sizeof(buffer) - 1)
		length = sizeof(buffer) - 1;
	std::memcpy(buffer, s, length);
	buffer[length] = 0;
	return buffer;
}

void trim_trailing_spaces(char *s)
{
	size_t length = std::strlen(s);
	while (length > 0)
	{
		const unsigned char c = static_cast<unsigned char>(s[length - 1]);
		if ((c & 0x80) != 0 || !std::isspace(c))
			break;
		s[--length] = 0;
	}
}

void copy_text_bounded(char *dst, const char *src, size_t size)
{
	if (size == 0)
		return;
	size_t length = std::strlen(src);
	if (length > size - 1)
		length = size - 1;
	std::memcpy(dst, src, length);
	dst[length] = 0;
}

char *append_text_bounded(char *dst, const char *src, size_t size)
{
	const size_t used = std::strlen(dst);
	char *start = dst + used;
	// The test also keeps size - used from wrapping below zero. With size 8 and 5 used, 3 are
	// left: two characters and the terminator.
	if (used + 1 < size)
		copy_text_bounded(start, src, size - used);
	return start;
}

int compare_nocase_n(const char *s1, const char *s2, size_t n)
{
	for (size_t i = 0; i < n; i++)
	{
		// The cast matters because tolower is undefined for negative values other than EOF, which
		// a plain char can hold.
		const int c1 = std::tolower(static_cast<unsigned char>(s1[i]));
		const int c2 = std::tolower(static_cast<unsigned char>(s2[i]));
		if (c1 != c2)
			return c1 - c2;
		if (c1 == 0)
			break;
	}
	return 0;
}

int hex_digit_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}

bool name_stays_in_directory(const char *name)
{
	if (name == nullptr || name[0] == 0 || name[0] == '/' || std::strpbrk(name, "\\:") != nullptr)
		return false;
	for (const char *component = name; *component != 0; )
	{
		const size_t length = std::strcspn(component, "/");
		// Only a component that is exactly ".." is refused: "a/../b" fails, while "a..b" and "..."
		// pass.
		if (length == 2 && component[0] == '.' && component[1] == '.')
			return false;
		component += length;
		if (*component == '/')
			component++;
	}
	return true;
}

int utils_self_test()
{
	static const struct { const char *first, *second, *expected; } cases[] =
	{
		{ "abc", nullptr, "abc" },
		{ "abc,def,ghi", "jkl,mno,ghi", "abc,def,ghi,jkl,mno" },
		{ "abc,def,ghi", "abc,jkl,mno", "abc,def,ghi,jkl,mno" },
	};
	int error = 0;
	for (const auto &c : cases)
	{
		char buffer[256] = "";
		extension_list_add_256(buffer, c.first);
		if (c.second != nullptr)
			extension_list_add_256(buffer, c.second);
		if (std::strcmp(buffer, c.expected) != 0)
		{
			channel_printf_error("Invalid validity check result\n");
			error = 1;
		}
	}
	return error;
}
