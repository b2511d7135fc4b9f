// unicode.cpp - code points to and from UTF-8 and UTF-16.

#include "unicode.h"

#include <cstring>

// Converts single code points between UTF-8, UTF-16 and plain 32-bit values. The decoders return
// how many units they used, so that a caller can step through a buffer, and the encoders check the
// value with unicode_is_valid before they write. utf8_decode_char does not make that check, so
// utf8_is_valid_string adds it for each character. The UTF-16 functions share one decoder and one
// encoder, with a flag that swaps the bytes of each unit.
int unicode_is_valid(unicode_char uchar)
{
	return uchar < 0x110000 && !(uchar >= 0xd800 && uchar <= 0xdfff);
}

/***************************************************************************
    UTF-8
***************************************************************************/

int utf8_decode_char(unicode_char *uchar, const char *utf8char, size_t count)
{
	if (count == 0 || utf8char == nullptr)
		return 0;

	uint8_t c = (uint8_t)utf8char[0];
	if (c < 0x80)
	{
		*uchar = c;
		return 1;
	}

	int length;
	// minvalue is the least value that needs the given length: c0 af would decode to 0x2f, below
	// 0x80, and is refused.
	unicode_char value, minvalue;
	if (c >= 0xc0 && c <= 0xdf)      { length = 2; value = c & 0x1f; minvalue = 0x80; }
	else if (c >= 0xe0 && c <= 0xef) { length = 3; value = c & 0x0f; minvalue = 0x800; }
	else if (c >= 0xf0 && c <= 0xf7) { length = 4; value = c & 0x07; minvalue = 0x10000; }
	else if (c >= 0xf8 && c <= 0xfb) { length = 5; value = c & 0x03; minvalue = 0x200000; }
	else if (c >= 0xfc && c <= 0xfd) { length = 6; value = c & 0x01; minvalue = 0x4000000; }
	else
		return -1;

	// Tested before the loop so that no byte past count is read.
	if (count < (size_t)length)
		return -1;

	for (int i = 1; i < length; i++)
	{
		uint8_t aux = (uint8_t)utf8char[i];
		if ((aux & 0xc0) != 0x80)
			return -1;
		// Each continuation byte adds 6 bits: e2 82 ac goes from 2 to 0x82 to 0x20ac.
		value = (value << 6) | (aux & 0x3f);
	}

	// overlong forms
	if (value < minvalue)
		return -1;

	*uchar = value;
	return length;
}

int utf8_encode_char(char *utf8string, size_t count, unicode_char uchar)
{
	if (!unicode_is_valid(uchar))
		return -1;

	uint8_t *dst = (uint8_t *)utf8string;
	if (uchar < 0x80)
	{
		if (count < 1)
			return -1;
		dst[0] = (uint8_t)uchar;
		return 1;
	}
	if (uchar < 0x800)
	{
		if (count < 2)
			return -1;
		dst[0] = (uint8_t)(0xc0 | (uchar >> 6));
		dst[1] = (uint8_t)(0x80 | (uchar & 0x3f));
		return 2;
	}
	if (uchar < 0x10000)
	{
		if (count < 3)
			return -1;
		dst[0] = (uint8_t)(0xe0 | (uchar >> 12));
		dst[1] = (uint8_t)(0x80 | ((uchar >> 6) & 0x3f));
		dst[2] = (uint8_t)(0x80 | (uchar & 0x3f));
		return 3;
	}
	if (count < 4)
		return -1;
	// 0x1f600 becomes f0 9f 98 80.
	dst[0] = (uint8_t)(0xf0 | (uchar >> 18));
	dst[1] = (uint8_t)(0x80 | ((uchar >> 12) & 0x3f));
	dst[2] = (uint8_t)(0x80 | ((uchar >> 6) & 0x3f));
	dst[3] = (uint8_t)(0x80 | (uchar & 0x3f));
	return 4;
}

// Steps back at least one byte, then on over continuation bytes to the start of a character.
// Nothing stops it at the front of the string, so the pointer must have a character before it.
const char *utf8_previous_char(const char *utf8string)
{
	do
		utf8string--;
	while (((uint8_t)*utf8string & 0xc0) == 0x80);
	return utf8string;
}

int utf8_is_valid_string(const char *utf8string)
{
	size_t remaining = strlen(utf8string);

	while (remaining > 0)
	{
		unicode_char uchar;
		int used = utf8_decode_char(&uchar, utf8string, remaining);
		// The order matters, as uchar is not set when decoding fails. The second test refuses
		// values the decoder lets through: ed a0 80 gives the surrogate 0xd800.
		if (used <= 0 || !unicode_is_valid(uchar))
			return 0;
		utf8string += used;
		remaining -= used;
	}
	return 1;
}

/***************************************************************************
    UTF-16
***************************************************************************/

static inline utf16_char swap_unit(utf16_char unit)
{
	// The shift is done in int, and the cast drops the bits above 16: 0x3dd8 becomes 0xd83d.
	return (utf16_char)((unit << 8) | (unit >> 8));
}

static int utf16_decode_common(unicode_char *uchar, const utf16_char *units, size_t count, bool swap)
{
	if (count == 0 || units == nullptr)
		return 0;

	utf16_char first = swap ? swap_unit(units[0]) : units[0];
	if (first < 0xd800 || first > 0xdfff)
	{
		*uchar = first;
		return 1;
	}

	// a low surrogate first, or a high one with no low one after it
	if (first > 0xdbff || count < 2)
		return -1;
	// Each half carries 10 bits: d83d de00 gives 0xf400 + 0x10000 + 0x200 = 0x1f600.
	utf16_char second = swap ? swap_unit(units[1]) : units[1];
	if (second < 0xdc00 || second > 0xdfff)
		return -1;

	*uchar = (((unicode_char)first & 0x3ff) << 10) + 0x10000 + (second & 0x3ff);
	return 2;
}

static int utf16_encode_common(utf16_char *units, size_t count, unicode_char uchar, bool swap)
{
	if (!unicode_is_valid(uchar))
		return -1;

	if (uchar < 0x10000)
	{
		if (count < 1)
			return -1;
		// Surrogates were refused above, so a lone unit cannot be taken for half of a pair.
		utf16_char unit = (utf16_char)uchar;
		units[0] = swap ? swap_unit(unit) : unit;
		return 1;
	}

	if (count < 2)
		return -1;
	// The subtraction leaves 20 bits, 10 for each unit: 0x1f600 gives 0xf600, then d83d and de00.
	unicode_char v = uchar - 0x10000;
	utf16_char high = (utf16_char)(0xd800 | (v >> 10));
	utf16_char low = (utf16_char)(0xdc00 | (v & 0x3ff));
	units[0] = swap ? swap_unit(high) : high;
	units[1] = swap ? swap_unit(low) : low;
	return 2;
}

int utf16_decode_char(unicode_char *uchar, const utf16_char *utf16char, size_t count)
{
	return utf16_decode_common(uchar, utf16char, count, false);
}

int utf16be_decode_char(unicode_char *uchar, const utf16_char *utf16char, size_t count)
{
	return utf16_decode_common(uchar, utf16char, count, true);
}

int utf16_encode_char(utf16_char *utf16string, size_t count, unicode_char uchar)
{
	return utf16_encode_common(utf16string, count, uchar, false);
}

int utf16be_encode_char(utf16_char *utf16string, size_t count, unicode_char uchar)
{
	return utf16_encode_common(utf16string, count, uchar, true);
}
