// Tests for the UTF-8 and UTF-16 helpers.

#include "lib/util/unicode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the Unicode helpers over tables of inputs with their expected results, then sends each code
// point below 0x110000 through the encoders and back. The decoders return how many units they
// used, 0 when there is no input and -1 for malformed input. The encoders return the units
// written, or -1 for an invalid character or too little room. The tests share no state and can run
// in any order.
TEST(Unicode, IsValid)
{
	// clang-format off
	struct { unicode_char c; bool valid; } cases[] = {
		{ 0, true }, { 0xD7FF, true }, { 0xD800, false }, { 0xDFFF, false }, { 0xE000, true },
		{ 0x10FFFF, true }, { 0x110000, false }, { 0xFFFFFFFF, false },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(unicode_is_valid(c.c) != 0, c.valid) << std::hex << c.c;
}

// The decoder checks form, not meaning: five and six byte sequences, surrogates and values above
// 0x10FFFF all decode. For example E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. Overlong, cut off
// and stray bytes give -1.
TEST(Unicode, Utf8Decode)
{
	// clang-format off
	struct { const char *bytes; size_t count; int result; unicode_char value; } cases[] = {
		{ "A", 1, 1, 0x41 },
		{ "\xC3\xA9", 2, 2, 0xE9 },
		{ "\xE2\x82\xAC", 3, 3, 0x20AC },
		{ "\xE2\x82\xAC", 8, 3, 0x20AC },
		{ "\xF0\x9F\x98\x80", 4, 4, 0x1F600 },
		{ "\xF8\x88\x80\x80\x80", 5, 5, 0x200000 },
		{ "\xFC\x84\x80\x80\x80\x80", 6, 6, 0x4000000 },
		{ "\xED\xA0\x80", 3, 3, 0xD800 },        // surrogates are left to the caller
		{ "\xF4\x90\x80\x80", 4, 4, 0x110000 },
		{ "\xC0\x80", 2, -1, 0 },                // overlong zero
		{ "\xE0\x9F\xBF", 3, -1, 0 },            // overlong 0x7FF
		{ "\xF8\x80\x80\x80\x80", 5, -1, 0 },
		{ "\xE2\x82", 2, -1, 0 },                // truncated
		{ "\xE2\x82\xAC", 2, -1, 0 },
		{ "\xC3\x28", 2, -1, 0 },                // bad continuation
		{ "\x80", 1, -1, 0 }, { "\xBF", 1, -1, 0 }, { "\xFE", 1, -1, 0 }, { "\xFF", 1, -1, 0 },
		{ "A", 0, 0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		unicode_char value = 0xDEADBEEF;
		EXPECT_EQ(utf8_decode_char(&value, c.bytes, c.count), c.result) << c.bytes;
		// The value is compared after a success only; nothing is expected of it otherwise.
		if (c.result > 0)
		{
			EXPECT_EQ(value, c.value) << c.bytes;
		}
	}
	unicode_char value;
	// A null input counts as an empty one, whatever the count says.
	EXPECT_EQ(utf8_decode_char(&value, nullptr, 4), 0);
}

// Stricter than decoding: surrogates and values above 0x10FFFF are refused. The room may be
// exactly the encoded length, and one byte less gives -1. No room at all is also -1, whereas
// decoding no bytes gives 0.
TEST(Unicode, Utf8Encode)
{
	// clang-format off
	struct { unicode_char c; size_t room; int result; const char *bytes; } cases[] = {
		{ 0x41, 1, 1, "A" },
		{ 0x7FF, 2, 2, "\xDF\xBF" },
		{ 0x800, 3, 3, "\xE0\xA0\x80" },
		{ 0x20AC, 3, 3, "\xE2\x82\xAC" },
		{ 0xFFFF, 3, 3, "\xEF\xBF\xBF" },
		{ 0x10000, 4, 4, "\xF0\x90\x80\x80" },
		{ 0x10FFFF, 4, 4, "\xF4\x8F\xBF\xBF" },
		{ 0xD800, 4, -1, "" }, { 0xDFFF, 4, -1, "" }, { 0x110000, 4, -1, "" },
		{ 0x20AC, 2, -1, "" }, { 0x10000, 3, -1, "" }, { 0x41, 0, -1, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		char buf[8] = {};
		EXPECT_EQ(utf8_encode_char(buf, c.room, c.c), c.result) << std::hex << c.c;
		if (c.result > 0)
		{
			EXPECT_EQ(memcmp(buf, c.bytes, c.result), 0) << std::hex << c.c;
		}
	}
}

TEST(Unicode, Utf8PreviousChar)
{
	// Characters of 1, 2, 3, 4 and 1 bytes, 11 bytes in all, so they start at offsets 0, 1, 3, 6
	// and 10.
	const char text[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
	const char *p = text + strlen(text);
	const int starts[] = { 10, 6, 3, 1, 0 };
	for (int start : starts)
	{
		// Each step starts from the last result. The list ends at offset 0, so the function is not
		// called at the start of the text.
		p = utf8_previous_char(p);
		EXPECT_EQ(p - text, start);
	}
}

// Combines form and meaning: sequences that the decoder accepts are refused here when they stand
// for a surrogate (ED A0 80), for 0x110000 (F4 90 80 80) or take five bytes. A sequence cut off by
// the terminator is refused too.
TEST(Unicode, Utf8IsValidString)
{
	// clang-format off
	struct { const char *s; bool valid; } cases[] = {
		{ "", true }, { "plain", true }, { "h\xC3\xA9llo \xE2\x82\xAC\xF0\x9F\x98\x80", true },
		{ "\xF4\x8F\xBF\xBF", true },
		{ "\xED\xA0\x80", false }, { "\xF4\x90\x80\x80", false }, { "\xC0\x80", false },
		{ "ok\xE2\x82", false }, { "\xF8\x88\x80\x80\x80", false }, { "x\x80y", false },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(utf8_is_valid_string(c.s) != 0, c.valid) << c.s;
}

// A pair adds 0x10000 to ten bits from each half: D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 =
// 0x1F600. A low half first, or a high half without its partner, gives -1.
TEST(Unicode, Utf16DecodeAndEncode)
{
	// clang-format off
	struct { utf16_char units[2]; size_t count; int result; unicode_char value; } decodes[] = {
		{ { 0x0041, 0 }, 1, 1, 0x41 },
		{ { 0xFFFF, 0 }, 1, 1, 0xFFFF },
		{ { 0xD83D, 0xDE00 }, 2, 2, 0x1F600 },
		{ { 0xDBFF, 0xDFFF }, 2, 2, 0x10FFFF },
		{ { 0xDE00, 0 }, 1, -1, 0 },
		{ { 0xDE00, 0xD83D }, 2, -1, 0 },
		{ { 0xD83D, 0xDE00 }, 1, -1, 0 },       // pair cut by the count
		{ { 0xD83D, 0x0041 }, 2, -1, 0 },
		{ { 0x0041, 0 }, 0, 0, 0 },
	};
	// clang-format on
	for (const auto &d : decodes)
	{
		unicode_char value = 0;
		EXPECT_EQ(utf16_decode_char(&value, d.units, d.count), d.result) << std::hex << d.units[0];
		if (d.result > 0)
		{
			EXPECT_EQ(value, d.value);
		}

		// the same units stored byte-swapped
		utf16_char swapped[2] = { (utf16_char)((d.units[0] << 8) | (d.units[0] >> 8)),
		                          (utf16_char)((d.units[1] << 8) | (d.units[1] >> 8)) };
		// Cleared so that the value left by the first decoder cannot pass for the second one's
		// result.
		value = 0;
		EXPECT_EQ(utf16be_decode_char(&value, swapped, d.count), d.result) << std::hex << d.units[0];
		if (d.result > 0)
		{
			EXPECT_EQ(value, d.value);
		}
	}
	unicode_char value;
	EXPECT_EQ(utf16_decode_char(&value, nullptr, 2), 0);

	// clang-format off
	struct { unicode_char c; size_t room; int result; utf16_char units[2]; } encodes[] = {
		{ 0x41, 1, 1, { 0x0041 } },
		{ 0x1F600, 2, 2, { 0xD83D, 0xDE00 } },
		{ 0x10000, 2, 2, { 0xD800, 0xDC00 } },
		{ 0x10FFFF, 2, 2, { 0xDBFF, 0xDFFF } },
		{ 0xD800, 2, -1, {} }, { 0x110000, 2, -1, {} }, { 0x10000, 1, -1, {} }, { 0x41, 0, -1, {} },
	};
	// clang-format on
	for (const auto &e : encodes)
	{
		utf16_char buf[2] = {};
		EXPECT_EQ(utf16_encode_char(buf, e.room, e.c), e.result) << std::hex << e.c;
		// A result of -1 makes this loop run zero times, so refused characters are checked by
		// their result alone.
		for (int i = 0; i < e.result; i++)
			EXPECT_EQ(buf[i], e.units[i]) << std::hex << e.c;

		utf16_char bebuf[2] = {};
		EXPECT_EQ(utf16be_encode_char(bebuf, e.room, e.c), e.result) << std::hex << e.c;
		for (int i = 0; i < e.result; i++)
			EXPECT_EQ(bebuf[i], (utf16_char)((e.units[i] << 8) | (e.units[i] >> 8))) << std::hex << e.c;
	}
}

TEST(Unicode, EveryCodePointRoundTrips)
{
	for (unicode_char c = 0; c < 0x110000; c++)
	{
		// Four bytes and two units are the longest encodings of a valid code point.
		char u8[4];
		utf16_char u16[2];
		unicode_char back;

		// The 2048 surrogates are the only values in this range that have no encoding.
		if (c >= 0xD800 && c <= 0xDFFF)
		{
			ASSERT_EQ(utf8_encode_char(u8, 4, c), -1) << std::hex << c;
			ASSERT_EQ(utf16_encode_char(u16, 2, c), -1) << std::hex << c;
			continue;
		}

		int len = utf8_encode_char(u8, 4, c);
		// One byte holds 7 bits, two hold 11, three hold 16, and four cover the rest.
		int expectlen = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
		ASSERT_EQ(len, expectlen) << std::hex << c;
		// Passing the exact length also shows that the decoder does not need to look past the
		// character.
		ASSERT_EQ(utf8_decode_char(&back, u8, len), len) << std::hex << c;
		ASSERT_EQ(back, c);

		int units = utf16_encode_char(u16, 2, c);
		ASSERT_EQ(units, c < 0x10000 ? 1 : 2) << std::hex << c;
		ASSERT_EQ(utf16_decode_char(&back, u16, units), units) << std::hex << c;
		ASSERT_EQ(back, c);

		// The byte-swapped form must take the same number of units, so the count from above is
		// reused.
		ASSERT_EQ(utf16be_encode_char(u16, 2, c), units) << std::hex << c;
		ASSERT_EQ(utf16be_decode_char(&back, u16, units), units) << std::hex << c;
		ASSERT_EQ(back, c);
	}
}

} // namespace
