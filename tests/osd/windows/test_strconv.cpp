// Text conversions between UTF-8, UTF-16 and the code page.
#include "osd/osdcore.h"
#include "osd/windows/strconv.h"

#include <gtest/gtest.h>

#include <string>

TEST(StrConv, RoundTrips)
{
	// The last case, U+1F3AE, needs four UTF-8 bytes and two UTF-16 units. The empty string must
	// give an empty result, not null.
	const char *cases[] = { "", "ascii", "caf\xc3\xa9", "\xe2\x82\xac 5", "\xf0\x9f\x8e\xae" };
	for (const char *s : cases)
	{
		char16_t *wide = wstring_from_utf8(s);
		ASSERT_NE(nullptr, wide) << s;
		char *back = utf8_from_wstring(wide);
		ASSERT_NE(nullptr, back);
		EXPECT_STREQ(s, back);
		osd_heap_free(wide);
		osd_heap_free(back);
	}

	char16_t *wide = wstring_from_utf8("a\xc3\xa9\xf0\x9f\x8e\xae");
	ASSERT_NE(nullptr, wide);
	// U+1F3AE less 0x10000 is 0xf3ae: its top ten bits, 0x3c, give 0xd83c and its low ten, 0x3ae,
	// give 0xdfae.
	EXPECT_EQ(std::u16string(u"a\x00e9\xd83c\xdfae"), std::u16string(wide));
	osd_heap_free(wide);

	// The system code page, both ways.
	char *utf8 = utf8_from_astring("\x80 \xe9t\xe9");
	// The expected text holds for a code page such as Windows-1252, where byte 0x80 is the euro
	// sign.
	ASSERT_NE(nullptr, utf8);
	EXPECT_STREQ("\xe2\x82\xac \xc3\xa9t\xc3\xa9", utf8);
	char *ansi = astring_from_utf8(utf8);
	ASSERT_NE(nullptr, ansi);
	EXPECT_STREQ("\x80 \xe9t\xe9", ansi);
	osd_heap_free(utf8);
	osd_heap_free(ansi);
}

TEST(StrConv, RejectsMalformedAndUnmappable)
{
	EXPECT_EQ(nullptr, wstring_from_utf8(nullptr));
	EXPECT_EQ(nullptr, wstring_from_utf8("bad\xc3"));
	// These three bytes decode to U+DC00, a surrogate, which UTF-8 may not hold.
	EXPECT_EQ(nullptr, wstring_from_utf8("\xed\xb0\x80"));
	const char16_t lone[] = { u'x', 0xdc01, 0 };
	EXPECT_EQ(nullptr, utf8_from_wstring(lone));
	EXPECT_EQ(nullptr, utf8_from_astring("\x8d"));
	EXPECT_EQ(nullptr, astring_from_utf8("\xe4\xb8\x80"));   // not in the code page
	EXPECT_EQ(nullptr, astring_from_utf8("\xc3"));
}
