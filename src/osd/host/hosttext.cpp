// hosttext.cpp - UTF-8 and Windows-1252 to and from UTF-16.
#include "osd/host/hosttext.h"

#include <climits>

namespace {

// Converts text between UTF-16 and either UTF-8 or Windows-1252, and refuses the whole input when
// one character is malformed or has no counterpart. Both converters loop over the input, turn each
// character into a code point, encode it and add to a running output count, so one loop serves for
// measuring (dstlen 0) and for writing. The string helper runs that loop twice, first to size its
// buffer and then to fill it. The escaping routine shares the UTF-8 decoder but spells out bad
// bytes instead of failing.
constexpr uint32_t INVALID = 0xffffffff;

// Windows-1252 bytes 0x80-0x9F; 0 marks an undefined byte. Every other
// byte is the code point of the same value.
constexpr uint16_t cp1252_high[32] =
{
	0x20ac, 0x0000, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,   // 80-87
	0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017d, 0x0000,   // 88-8F
	0x0000, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,   // 90-97
	0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x0000, 0x017e, 0x0178    // 98-9F
};
static_assert(cp1252_high[0x00] == 0x20ac && cp1252_high[0x1f] == 0x0178, "cp1252 table");

// One UTF-8 sequence: the code point and the bytes used, or INVALID for an
// overlong form, a surrogate, a value past 0x10FFFF or a broken sequence.
uint32_t decode_utf8(const uint8_t *s, size_t avail, size_t *used)
{
	uint8_t c = s[0];
	if (c < 0x80) { *used = 1; return c; }
	size_t len;
	uint32_t cp, minval;
	// C0 and C1 could only begin overlong forms, and F5 and up lie past 0x10FFFF or begin nothing,
	// so they end in INVALID together with stray continuation bytes.
	if (c >= 0xc2 && c <= 0xdf)      { len = 2; cp = c & 0x1f; minval = 0x80; }
	else if (c >= 0xe0 && c <= 0xef) { len = 3; cp = c & 0x0f; minval = 0x800; }
	else if (c >= 0xf0 && c <= 0xf4) { len = 4; cp = c & 0x07; minval = 0x10000; }
	else return INVALID;
	if (avail < len)
		return INVALID;
	for (size_t i = 1; i < len; i++)
	{
		if ((s[i] & 0xc0) != 0x80)
			return INVALID;
		cp = (cp << 6) | (s[i] & 0x3f);
	}
	// Catches what the lead byte alone cannot show: E0 80 80 decodes to 0, below the 0x800 that a
	// three-byte form must reach.
	if (cp < minval || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
		return INVALID;
	*used = len;
	return cp;
}

uint32_t decode_cp1252(uint8_t c)
{
	if (c < 0x80 || c >= 0xa0)
		return c;
	uint16_t cp = cp1252_high[c - 0x80];
	return cp ? cp : INVALID;
}

int encode_cp1252(uint32_t cp)
{
	if (cp < 0x80 || (cp >= 0xa0 && cp <= 0xff))
		return int(cp);
	// The euro sign 0x20AC sits at index 0 and becomes byte 0x80. Code points 0x80-0x9F are not in
	// the table and end as -1.
	for (int i = 0; i < 32; i++)
		if (cp1252_high[i] != 0 && cp1252_high[i] == cp)
			return 0x80 + i;
	return -1;
}

// Length of a terminated string including the terminator.
template <typename T>
size_t terminated_length(const T *s)
{
	size_t n = 0;
	while (s[n] != 0)
		n++;
	return n + 1;
}

} // anonymous namespace

int host_multibyte_to_wide(uint32_t codepage, const char *src, int srclen, char16_t *dst, int dstlen)
{
	if (src == nullptr || srclen == 0 || dstlen < 0 || (codepage != HOST_CP_UTF8 && codepage != HOST_CP_ACP))
		return 0;
	size_t len = (srclen < 0) ? terminated_length(src) : size_t(srclen);
	const uint8_t *s = reinterpret_cast<const uint8_t *>(src);
	size_t out = 0;
	for (size_t i = 0; i < len; )
	{
		// Stays 1 for Windows-1252, whose decoder does not report a length.
		size_t used = 1;
		uint32_t cp = (codepage == HOST_CP_UTF8) ? decode_utf8(s + i, len - i, &used) : decode_cp1252(s[i]);
		if (cp == INVALID)
			return 0;
		i += used;
		size_t units = (cp >= 0x10000) ? 2 : 1;
		if (dstlen != 0)
		{
			// Checked for the whole character, so a surrogate pair is not split. Characters
			// written before a failure remain in dst.
			if (out + units > size_t(dstlen))
				return 0;
			if (units == 2)
			{
				// U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten
				// bits 0x200 give DE00.
				dst[out] = char16_t(0xd800 + ((cp - 0x10000) >> 10));
				dst[out + 1] = char16_t(0xdc00 + ((cp - 0x10000) & 0x3ff));
			}
			else
				dst[out] = char16_t(cp);
		}
		out += units;
		if (out > size_t(INT_MAX))
			return 0;
	}
	return int(out);
}

int host_wide_to_multibyte(uint32_t codepage, const char16_t *src, int srclen, char *dst, int dstlen)
{
	if (src == nullptr || srclen == 0 || dstlen < 0 || (codepage != HOST_CP_UTF8 && codepage != HOST_CP_ACP))
		return 0;
	size_t len = (srclen < 0) ? terminated_length(src) : size_t(srclen);
	size_t out = 0;
	for (size_t i = 0; i < len; )
	{
		uint32_t cp = src[i++];
		if (cp >= 0xd800 && cp <= 0xdbff)
		{
			// A high surrogate as the last unit of a counted input fails too, without reading past
			// the end.
			if (i >= len || src[i] < 0xdc00 || src[i] > 0xdfff)
				return 0;
			cp = 0x10000 + ((cp - 0xd800) << 10) + (src[i++] - 0xdc00);
		}
		else if (cp >= 0xdc00 && cp <= 0xdfff)
			return 0;

		uint8_t bytes[4];
		size_t count;
		if (codepage == HOST_CP_ACP)
		{
			int b = encode_cp1252(cp);
			if (b < 0)
				return 0;
			bytes[0] = uint8_t(b);
			count = 1;
		}
		else if (cp < 0x80)
		{
			bytes[0] = uint8_t(cp);
			count = 1;
		}
		else if (cp < 0x800)
		{
			bytes[0] = uint8_t(0xc0 | (cp >> 6));
			bytes[1] = uint8_t(0x80 | (cp & 0x3f));
			count = 2;
		}
		else if (cp < 0x10000)
		{
			bytes[0] = uint8_t(0xe0 | (cp >> 12));
			bytes[1] = uint8_t(0x80 | ((cp >> 6) & 0x3f));
			bytes[2] = uint8_t(0x80 | (cp & 0x3f));
			count = 3;
		}
		else
		{
			bytes[0] = uint8_t(0xf0 | (cp >> 18));
			bytes[1] = uint8_t(0x80 | ((cp >> 12) & 0x3f));
			bytes[2] = uint8_t(0x80 | ((cp >> 6) & 0x3f));
			bytes[3] = uint8_t(0x80 | (cp & 0x3f));
			count = 4;
		}
		if (dstlen != 0)
		{
			if (out + count > size_t(dstlen))
				return 0;
			for (size_t b = 0; b < count; b++)
				dst[out + b] = char(bytes[b]);
		}
		out += count;
		if (out > size_t(INT_MAX))
			return 0;
	}
	return int(out);
}

bool host_wide_to_utf8_string(const char16_t *src, std::string &out)
{
	out.clear();
	if (src == nullptr)
		return false;
	// The size includes the terminator, so an empty string gives 1 and 0 can only mean failure.
	int size = host_wide_to_multibyte(HOST_CP_UTF8, src, -1, nullptr, 0);
	if (size == 0)
		return false;
	out.resize(size_t(size));
	if (host_wide_to_multibyte(HOST_CP_UTF8, src, -1, &out[0], size) != size)
		return false;
	// Drops the terminator, which std::string keeps for itself.
	out.resize(size_t(size) - 1);
	return true;
}

std::string host_escape_utf8(const char *text)
{
	static const char hex[] = "0123456789abcdef";
	std::string out;
	if (text == nullptr)
		return out;
	const uint8_t *s = reinterpret_cast<const uint8_t *>(text);
	size_t len = 0;
	while (s[len] != 0)
		len++;
	for (size_t i = 0; i < len; )
	{
		size_t used = 1;
		if (s[i] >= 0x20 && decode_utf8(s + i, len - i, &used) != INVALID)
			out.append(text + i, used);
		else
		{
			// Only the one byte is consumed, so decoding resumes right behind it: C3 41 comes out
			// as \xc3 followed by A.
			out += "\\x";
			out += hex[s[i] >> 4];
			out += hex[s[i] & 15];
			used = 1;
		}
		i += used;
	}
	return out;
}
