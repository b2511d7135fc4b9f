// Code-page conversions of the host.
#include "osd/host/hosttext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks text conversion between UTF-16 and either UTF-8 or the system code page, in both
// directions. Tests that compare text go through two helpers, which call the converter once with a
// null buffer to learn the length and again to fill a string of that size. Tests for failures and
// buffer limits call the converters directly, where a result of 0 means that nothing was
// converted.
std::u16string to_wide(uint32_t cp, const std::string &s)
{
	int n = host_multibyte_to_wide(cp, s.data(), int(s.size()), nullptr, 0);
	std::u16string out(size_t(n), u'\0');
	// A count of 0 leaves the string empty, so a failed conversion shows up in the caller as a
	// mismatch with its non-empty expected text.
	if (n != 0)
	{
		EXPECT_EQ(n, host_multibyte_to_wide(cp, s.data(), int(s.size()), &out[0], n));
	}
	return out;
}

std::string from_wide(uint32_t cp, const std::u16string &w)
{
	int n = host_wide_to_multibyte(cp, w.data(), int(w.size()), nullptr, 0);
	std::string out(size_t(n), '\0');
	if (n != 0)
	{
		EXPECT_EQ(n, host_wide_to_multibyte(cp, w.data(), int(w.size()), &out[0], n));
	}
	return out;
}

} // anonymous namespace

TEST(HostText, Utf8RoundTrips)
{
	// The last case joins the highest code points of one to four bytes: U+007F, U+07FF, U+FFFF and
	// U+10FFFF.
	const std::string cases[] = { "plain", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xae game", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf" };
	for (const std::string &s : cases)
		EXPECT_EQ(s, from_wide(HOST_CP_UTF8, to_wide(HOST_CP_UTF8, s))) << s;

	// Outside the BMP: a surrogate pair.
	EXPECT_EQ(std::u16string(u"\xd83c\xdfae"), to_wide(HOST_CP_UTF8, "\xf0\x9f\x8e\xae"));
}

TEST(HostText, MalformedUtf8Fails)
{
	// clang-format off
	const char *cases[] = {
		"\x80",                 // stray continuation
		"\xc3",                 // truncated
		"\xc0\xaf",             // overlong "/"
		"\xe0\x80\xaf",         // overlong, three bytes
		"\xed\xa0\x80",         // encoded surrogate
		"\xf4\x90\x80\x80",     // past 0x10FFFF
		"\xe2\x82",             // truncated three-byte
		"ok\xff",
	};
	// clang-format on
	for (const char *s : cases)
		EXPECT_EQ(0, host_multibyte_to_wide(HOST_CP_UTF8, s, -1, nullptr, 0)) << s;
}

TEST(HostText, UnpairedSurrogatesFail)
{
	const char16_t lone_high[] = { 0xd800, u'a', 0 };
	const char16_t lone_low[] = { 0xdc00, 0 };
	// With length -1 the unit after 0xdbff is the terminator, which cannot complete the pair.
	const char16_t high_at_end[] = { u'a', 0xdbff, 0 };
	EXPECT_EQ(0, host_wide_to_multibyte(HOST_CP_UTF8, lone_high, -1, nullptr, 0));
	EXPECT_EQ(0, host_wide_to_multibyte(HOST_CP_UTF8, lone_low, -1, nullptr, 0));
	EXPECT_EQ(0, host_wide_to_multibyte(HOST_CP_UTF8, high_at_end, -1, nullptr, 0));
}

TEST(HostText, TerminatorCountedAndBufferLimits)
{
	char16_t buf[4];
	EXPECT_EQ(4, host_multibyte_to_wide(HOST_CP_UTF8, "abc", -1, nullptr, 0));
	EXPECT_EQ(0, host_multibyte_to_wide(HOST_CP_UTF8, "abc", -1, buf, 3));   // no room for the terminator
	EXPECT_EQ(4, host_multibyte_to_wide(HOST_CP_UTF8, "abc", -1, buf, 4));
	EXPECT_EQ(0, buf[3]);
	char out[3];
	// The explicit length 1 leaves the terminator out, so U+20AC alone (e2 82 ac) overflows the
	// two bytes offered.
	EXPECT_EQ(0, host_wide_to_multibyte(HOST_CP_UTF8, u"\x20ac", 1, out, 2));  // 3 bytes needed
	EXPECT_EQ(0, host_multibyte_to_wide(1252, "abc", -1, nullptr, 0));         // unknown code page
}

TEST(HostText, SystemCodePage)
{
	// clang-format off
	struct { uint8_t byte; char16_t unit; } defined[] = {
		{ 0x41, u'A' }, { 0x80, 0x20ac }, { 0x8a, 0x0160 }, { 0x99, 0x2122 }, { 0x9f, 0x0178 },
		{ 0xa0, 0x00a0 }, { 0xe9, 0x00e9 }, { 0xff, 0x00ff },
	};
	// clang-format on
	for (auto &c : defined)
	{
		std::string byte(1, char(c.byte));
		EXPECT_EQ(std::u16string(1, c.unit), to_wide(HOST_CP_ACP, byte)) << int(c.byte);
		EXPECT_EQ(byte, from_wide(HOST_CP_ACP, std::u16string(1, c.unit))) << int(c.byte);
	}

	for (uint8_t undefined : { 0x81, 0x8d, 0x8f, 0x90, 0x9d })
	{
		char s[2] = { char(undefined), 0 };
		// A converter that let the byte through would return 2, counting the terminator.
		EXPECT_EQ(0, host_multibyte_to_wide(HOST_CP_ACP, s, -1, nullptr, 0)) << int(undefined);
	}

	// Characters the code page cannot hold, including the C1 controls it replaces.
	for (char16_t unit : { char16_t(0x0080), char16_t(0x0100), char16_t(0x4e00) })
	{
		char16_t w[2] = { unit, 0 };
		// U+0080 cannot become byte 0x80, since that byte already stands for U+20AC and would read
		// back as a different character.
		EXPECT_EQ(0, host_wide_to_multibyte(HOST_CP_ACP, w, -1, nullptr, 0)) << int(unit);
	}
}
