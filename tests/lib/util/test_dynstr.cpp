// Tests for the growable text string and the small string and number helpers.

#include "lib/util/dynstr.h"
#include "osd/osdcore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// a dynstr on the stack, destroyed on scope exit
struct DynStr : dynstr
{
	explicit DynStr(const char *text = "") { dynstr_init(this); dynstr_copy_cstr(this, text); }
	~DynStr() { dynstr_destroy(this); }
	// Copying is barred because short text lives inside the object: a memberwise copy would keep
	// pointing into the source's smallbuf, and with a heap block both destructors would release
	// the same memory.
	DynStr(const DynStr &) = delete;
	DynStr &operator=(const DynStr &) = delete;
	std::string str() const { return dynstr_text(this); }
};

// Reduces a comparison result to its sign, so the tables need not fix the size of a difference.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(DynstrStorage, InlineUpTo55ThenHeapBlockOfLenPlus256)
{
	DynStr d;
	EXPECT_EQ(d.alloc, 56);
	EXPECT_EQ(d.text, d.smallbuf);
	EXPECT_EQ(dynstr_len(&d), 0);

	dynstr_copy_cstr(&d, std::string(55, 'x').c_str());
	EXPECT_EQ(d.text, d.smallbuf);
	EXPECT_EQ(d.alloc, 56);

	// The 55 characters above filled the 56 inline bytes with their terminator. One more needs 57,
	// so the text moves to a heap block of 56 + 256 = 312 bytes.
	dynstr_copy_cstr(&d, std::string(56, 'y').c_str());
	EXPECT_NE(d.text, d.smallbuf);
	EXPECT_EQ(d.alloc, 312);
	EXPECT_EQ(d.str(), std::string(56, 'y'));

	// never shrinks back
	dynstr_copy_cstr(&d, "z");
	EXPECT_EQ(d.alloc, 312);
	EXPECT_EQ(d.str(), "z");

	// growth by appending keeps the earlier text
	for (int i = 0; i < 100; i++)
		dynstr_insert_cstr(&d, -1, "0123456789");
	EXPECT_EQ(dynstr_len(&d), 1001);
	EXPECT_EQ(d.str().substr(0, 11), "z0123456789");
}

// 200 characters do not fit inline, so dynstr_free has a text block to release besides the
// structure. Null must be accepted.
TEST(DynstrStorage, NewAndFree)
{
	dynstr *d = dynstr_new();
	EXPECT_EQ(dynstr_len(d), 0);
	dynstr_copy_cstr(d, std::string(200, 'a').c_str());
	dynstr_free(d);
	dynstr_free(nullptr);
}

TEST(DynstrSetting, CopyVariants)
{
	DynStr d, src("abcdef");
	// The count is an upper limit: copying stops at the embedded zero byte, so 3 of the 5 bytes
	// arrive.
	dynstr_copy_bytes(&d, "xyz\0q", 5);
	EXPECT_EQ(dynstr_len(&d), 3);
	dynstr_copy(&d, &src);
	EXPECT_EQ(d.str(), "abcdef");
	dynstr_copy_substr(&d, &src, 2, 3);
	EXPECT_EQ(d.str(), "cde");
	dynstr_copy_substr(&d, &src, 4, -1);
	EXPECT_EQ(d.str(), "ef");

	// a part of the string itself
	DynStr self("hello world");
	// Source and destination share one buffer, so the wanted part must not be lost by clearing the
	// destination first.
	dynstr_copy_substr(&self, &self, 6, -1);
	EXPECT_EQ(self.str(), "world");
}

TEST(DynstrSetting, InsertPositions)
{
	// clang-format off
	struct { int pos; const char *expect; } cases[] = {
		{ -1, "helloXY" }, { 5, "helloXY" }, { 99, "helloXY" }, { -7, "helloXY" },
		{ 0, "XYhello" }, { 2, "heXYllo" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Negative positions and those beyond the length append. Others insert before that index,
		// so 2 splits the text after "he".
		DynStr d("hello");
		dynstr_insert_cstr(&d, c.pos, "XY");
		EXPECT_EQ(d.str(), c.expect) << "pos " << c.pos;
	}

	DynStr d("abc"), src("0123456");
	dynstr_insert_substr(&d, 1, &src, 2, 3);
	EXPECT_EQ(d.str(), "a234bc");
	dynstr_insert(&d, 0, &src);
	EXPECT_EQ(d.str(), "0123456a234bc");
}

TEST(DynstrSetting, InsertFromItselfAcrossGrowth)
{
	std::string text(40, 'q');
	text += "0123456789";
	// The 50 characters fit inline but the doubled 100 do not, so the insert moves the text to the
	// heap while reading from it. A source pointer taken before the move would be stale.
	DynStr d(text.c_str());
	dynstr_insert(&d, 0, &d);
	EXPECT_EQ(d.str(), text + text);

	DynStr e("abcdef");
	// The source range "bcde" straddles the insertion point: making room at index 3 shifts "def"
	// right, so "bc" and "de" no longer lie side by side when they are copied.
	dynstr_insert_substr(&e, 3, &e, 1, 4);
	EXPECT_EQ(e.str(), "abcbcdedef");
}

TEST(DynstrSetting, DelAndSubstr)
{
	// clang-format off
	struct { int start, count; const char *del, *sub; } cases[] = {
		{ 1, 0, "abcdef", "" },
		{ 2, -1, "ab", "cdef" },
		{ 1, 2, "adef", "bc" },
		{ -3, 2, "cdef", "ab" },
		{ 4, 99, "abcd", "ef" },
		{ 10, 1, "abcdef", "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Both calls get the same range, so what one removes the other keeps. A negative start is
		// clamped to 0, a count of -1 runs to the end, 99 is cut at the end, and a start beyond
		// the text selects nothing.
		DynStr a("abcdef"), b("abcdef");
		dynstr_del(&a, c.start, c.count);
		dynstr_substr(&b, c.start, c.count);
		EXPECT_EQ(a.str(), c.del) << c.start << "," << c.count;
		EXPECT_EQ(b.str(), c.sub) << c.start << "," << c.count;
	}
}

TEST(DynstrSetting, CharacterEditsCaseAndTrim)
{
	DynStr d("a.b.c.");
	dynstr_delchr(&d, '.');
	EXPECT_EQ(d.str(), "abc");
	dynstr_replacechr(&d, 'b', '/');
	EXPECT_EQ(d.str(), "a/c");
	// Byte 0xC4 must come through both conversions unchanged, as only ASCII letters are mapped.
	dynstr_copy_cstr(&d, "MiXeD 1\xC4");
	dynstr_tolower(&d);
	EXPECT_EQ(d.str(), "mixed 1\xC4");
	dynstr_toupper(&d);
	EXPECT_EQ(d.str(), "MIXED 1\xC4");

	// clang-format off
	struct { const char *in, *out; } trims[] = {
		{ "  \t hi there \r\n", "hi there" },
		{ "   ", "" },
		{ "", "" },
		{ "x", "x" },
		{ "\xA0 x \xA0", "\xA0 x \xA0" },
		{ " \xA0x ", "\xA0x" },
	};
	// clang-format on
	for (const auto &t : trims)
	{
		// Inner spaces stay, and blank-only text becomes empty. 0xA0 does not count as space, so
		// trimming stops at it.
		DynStr s(t.in);
		dynstr_trimspace(&s);
		EXPECT_EQ(s.str(), t.out) << '"' << t.in << '"';
	}
}

TEST(DynstrSetting, Replace)
{
	// clang-format off
	struct { const char *text; int start; const char *search, *replace, *expect; int count; } cases[] = {
		{ "aaa", 0, "a", "aa", "aaaaaa", 3 },
		{ "a-b-c", 0, "-", "", "abc", 2 },
		{ "a-b-c", 2, "-", "+", "a-b+c", 1 },
		{ "abc", 0, "x", "y", "abc", 0 },
		{ "abc", 0, "", "y", "abc", 0 },
		{ "$(dir)\\$(dir)", 0, "$(dir)", "roms/with/a/rather/long/directory/name", "roms/with/a/rather/long/directory/name\\roms/with/a/rather/long/directory/name", 2 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		DynStr d(c.text);
		// Inserted text is not searched again, or replacing "a" with "aa" would never end. An
		// empty search matches nothing. The last case grows from 13 to 77 characters and so
		// outgrows the inline buffer.
		EXPECT_EQ(dynstr_replace(&d, c.start, c.search, c.replace), c.count) << c.text;
		EXPECT_EQ(d.str(), c.expect) << c.text;
	}

	DynStr d("one two one"), search("one"), repl("1");
	EXPECT_EQ(dynstr_replace_dynstr(&d, 0, &search, &repl), 2);
	EXPECT_EQ(d.str(), "1 two 1");
}

TEST(DynstrSetting, PrintfFamily)
{
	DynStr d("old");
	EXPECT_EQ(dynstr_printf(&d, "%d-%s", 42, "x"), 4);
	EXPECT_EQ(d.str(), "42-x");
	// Appending returns only the characters added, 4 for "/007", not the total of 8.
	EXPECT_EQ(dynstr_catprintf(&d, "/%03d", 7), 4);
	EXPECT_EQ(d.str(), "42-x/007");
	EXPECT_EQ(dynstr_format(&d, "%s", "new"), 3);
	EXPECT_EQ(d.str(), "new");

	// the string's own text as an argument
	dynstr_printf(&d, "%s+%s", dynstr_text(&d), dynstr_text(&d));
	// Both arguments point into the buffer being replaced, so formatting must be complete before
	// the old text is overwritten.
	EXPECT_EQ(d.str(), "new+new");

	// texts past the 4,096-byte stack buffer are kept whole
	std::string big(5000, 'b');
	EXPECT_EQ(dynstr_printf(&d, "<%s>", big.c_str()), 5002);
	EXPECT_EQ(d.str(), "<" + big + ">");
	EXPECT_EQ(dynstr_catprintf(&d, "%s", big.c_str()), 5000);
	EXPECT_EQ(dynstr_len(&d), 10002);
}

TEST(DynstrSearch, FindAndChr)
{
	// A negative start acts as the end of the text: from -1 the empty search is found at 6, while
	// "a" is not found. A match must begin at or after start.
	DynStr d("abcabc");
	// clang-format off
	struct { int start; const char *search; int expect; } finds[] = {
		{ 0, "bc", 1 }, { 2, "bc", 4 }, { 5, "bc", -1 }, { 0, "x", -1 },
		{ -1, "a", -1 }, { 6, "a", -1 }, { 99, "a", -1 },
		{ -1, "", 6 }, { 3, "", 3 },
	};
	// clang-format on
	for (const auto &f : finds)
		EXPECT_EQ(dynstr_find(&d, f.start, f.search), f.expect) << f.start << " " << f.search;

	DynStr needle("ca");
	EXPECT_EQ(dynstr_find_dynstr(&d, 0, &needle), 2);

	EXPECT_EQ(dynstr_chr(&d, 0, 'c'), 2);
	EXPECT_EQ(dynstr_chr(&d, 3, 'c'), 5);
	EXPECT_EQ(dynstr_chr(&d, -1, 'c'), -1);
	EXPECT_EQ(dynstr_rchr(&d, 0, 'a'), 3);
	// Start is a lower bound here too: the last "a" is at 3, before 4, so nothing is found.
	EXPECT_EQ(dynstr_rchr(&d, 4, 'a'), -1);
	EXPECT_EQ(dynstr_rchr(&d, 0, 'z'), -1);
}

TEST(DynstrCompare, ExactAndCounted)
{
	// clang-format off
	struct { const char *a, *b; int expect; } cmps[] = {
		{ "abc", "abc", 0 }, { "abc", "abd", -1 }, { "abd", "abc", 1 },
		{ "ab", "abc", -1 }, { "abc", "ab", 1 }, { "", "", 0 },
		{ "\x80", "a", -1 },   // high bytes sort before ASCII
		{ "ABC", "abc", -1 },
	};
	// clang-format on
	for (const auto &c : cmps)
	{
		DynStr a(c.a), b(c.b);
		EXPECT_EQ(sign(dynstr_cmp_cstr(&a, c.b)), c.expect) << c.a << " / " << c.b;
		EXPECT_EQ(sign(dynstr_cmp(&a, &b)), c.expect) << c.a << " / " << c.b;
	}

	// clang-format off
	struct { const char *a, *b; int n; int expect; } ncmps[] = {
		{ "abc", "abcd", 3, 0 }, { "abcd", "abc", 3, 1 }, { "ab", "abc", 3, -1 },
		{ "abc", "abd", 3, -1 }, { "abc", "abc", -1, 0 }, { "abc", "ab", 5, 1 },
		{ "", "xyz", 0, 0 }, { "a", "xyz", 0, 1 },
	};
	// clang-format on
	for (const auto &c : ncmps)
	{
		DynStr a(c.a);
		// The count limits the second text only; the dynstr is compared whole. So "abcd" is
		// greater than 3 characters of "abc", and a count of 0 compares with an empty text. -1
		// means no limit.
		EXPECT_EQ(sign(dynstr_ncmp_cstr(&a, c.b, c.n)), c.expect) << c.a << " / " << c.b << " " << c.n;
	}

	DynStr a("cde"), b("abcdefg");
	EXPECT_EQ(dynstr_cmp_substr(&a, &b, 2, 3), 0);
	EXPECT_EQ(dynstr_cmp_substr(&a, &b, 2, 2), 1);
	EXPECT_LT(dynstr_cmp_substr(&a, &b, 2, -1), 0);
}

TEST(DynstrCompare, IgnoringCase)
{
	DynStr a("HeLLo"), b("hello"), c("help");
	EXPECT_EQ(dynstr_icmp(&a, &b), 0);
	EXPECT_EQ(dynstr_icmp_cstr(&a, "HELLO"), 0);
	EXPECT_LT(dynstr_icmp(&a, &c), 0);
	EXPECT_EQ(dynstr_nicmp_cstr(&a, "HELLOWORLD", 5), 0);
	EXPECT_EQ(dynstr_nicmp_cstr(&a, "HEL", 3), 1);
	EXPECT_EQ(dynstr_icmp_substr(&a, &c, 0, 3), 1);
	DynStr d("LL");
	EXPECT_EQ(dynstr_icmp_substr(&d, &b, 2, 2), 0);

	// lowered bytes compare unsigned: high bytes sort after ASCII here
	EXPECT_GT(str_cmp_nocase("\x80", "a"), 0);
	EXPECT_EQ(str_cmp_nocase("MiXed", "mixED"), 0);
	EXPECT_LT(str_cmp_nocase("abc", "abcd"), 0);
	EXPECT_EQ(str_ncmp_nocase("ABCx", "abcy", 3), 0);
	EXPECT_NE(str_ncmp_nocase("ABCx", "abcy", 4), 0);
	EXPECT_EQ(str_ncmp_nocase("ab", "AB", 10), 0);
}

TEST(StrHelpers, Duplicate)
{
	// Null in gives null out. A real copy belongs to the caller, who releases it with
	// osd_heap_free.
	EXPECT_EQ(str_duplicate(nullptr), nullptr);
	char *copy = str_duplicate("some text");
	ASSERT_NE(copy, nullptr);
	EXPECT_STREQ(copy, "some text");
	osd_heap_free(copy);
}

TEST(StrHelpers, WildcardCompare)
{
	// clang-format off
	struct { const char *a, *b; bool match; } cases[] = {
		{ "pac*", "pacman", true }, { "PAC*", "pacland", true }, { "pac*", "pac", true },
		{ "pac*", "puckman", false },
		{ "pa?man", "pacman", true }, { "pa?man", "PAXMAN", true }, { "pa?man", "pacmen", false },
		{ "pa?", "pa", true },
		{ "pacman", "pacmanf", false }, { "pacman", "PacMan", true },
		{ "", "anything", true }, { "anything", "", true }, { "*", "x", true },
		{ "abcdefghijklmnopqrst", "abcdefghijklmnopXYZW", true },
		{ "abcdefghijklmnopqrst", "abcdefghijklmnoXqrst", false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Swapping the arguments must not change the outcome, as wildcards work on either side. A
		// "?" at the end may stand for no character, an empty text matches anything, and only the
		// first 16 characters count: a difference at the 17th is ignored.
		EXPECT_EQ(str_wildcard_cmp(c.a, c.b) == 0, c.match) << c.a << " / " << c.b;
		EXPECT_EQ(str_wildcard_cmp(c.b, c.a) == 0, c.match) << c.b << " / " << c.a;
	}
}

// The minimum pads with zeros, is capped at 16 digits and never cuts digits off; zero still prints
// one digit.
TEST(StrHelpers, Hex64Format)
{
	// clang-format off
	struct { uint64_t value; uint8_t min; const char *expect; } cases[] = {
		{ 0x1F, 4, "001F" }, { 0, 0, "0" }, { 0, 3, "000" }, { 0x1234, 2, "1234" },
		{ 0xFFFFFFFFFFFFFFFFull, 0, "FFFFFFFFFFFFFFFF" },
		{ 0xABC, 200, "0000000000000ABC" },
		{ 0x8000000000000000ull, 0, "8000000000000000" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_STREQ(hex64_format(c.value, c.min), c.expect);

	// a result survives 15 further calls
	const char *first = hex64_format(0xBEEF, 0);
	// Results live in shared storage, so a caller may hold 16 of them at once before the oldest is
	// reused.
	for (int i = 0; i < 15; i++)
		hex64_format(i, 0);
	EXPECT_STREQ(first, "BEEF");
}

TEST(StrHelpers, Bcd)
{
	// A nibble above 9 gains 6 and carries upward: 0x9A becomes 0xA0, whose upper digit then gains
	// 0x60 to give 0x100.
	struct { uint32_t in, out; } adjust[] = {
		{ 0x0F, 0x15 }, { 0x9A, 0x100 }, { 0x09, 0x09 }, { 0x1A, 0x20 }, { 0xA0, 0x100 }, { 0x19A, 0x200 },
	};
	for (const auto &c : adjust)
		EXPECT_EQ(bcd_adjust(c.in), c.out) << std::hex << c.in;

	struct { uint32_t dec, bcd; } conv[] = {
		{ 0, 0 }, { 7, 0x07 }, { 59, 0x59 }, { 1999, 0x1999 }, { 99999999, 0x99999999 },
	};
	for (const auto &c : conv)
	{
		EXPECT_EQ(dec_to_bcd(c.dec), c.bcd) << c.dec;
		EXPECT_EQ(bcd_to_dec(c.bcd), c.dec) << c.dec;
	}
	EXPECT_EQ(bcd_to_dec(0x1A), 20u);   // nibbles are not checked
}

// Months outside 1 to 12, such as 0 and 13, give 31 days instead of an error.
TEST(StrHelpers, Calendar)
{
	struct { int year; bool leap; } years[] = {
		{ 2000, true }, { 1900, false }, { 1996, true }, { 1999, false }, { 2100, false }, { 2400, true },
	};
	for (const auto &y : years)
		EXPECT_EQ(calendar_is_leap_year(y.year) != 0, y.leap) << y.year;

	// clang-format off
	struct { int month, year, days; } months[] = {
		{ 2, 2000, 29 }, { 2, 1900, 28 }, { 2, 2024, 29 }, { 1, 2023, 31 }, { 4, 2023, 30 },
		{ 6, 2023, 30 }, { 9, 2023, 30 }, { 11, 2023, 30 }, { 12, 2023, 31 }, { 0, 2023, 31 }, { 13, 2023, 31 },
	};
	// clang-format on
	for (const auto &m : months)
		EXPECT_EQ(calendar_days_in_month(m.month, m.year), m.days) << m.month << "/" << m.year;
}

TEST(StrHelpers, RandomFillBytesSequenceFromZeroState)
{
	// the state is process-wide and starts at 0; it carries over between calls
	uint8_t first[8], second[4];
	// The expected bytes hold only if nothing in the process drew from the generator before, so
	// repeating this test in one process would fail. The second call must continue where the first
	// stopped.
	EXPECT_EQ(random_fill_bytes(first, 8), 8u);
	EXPECT_EQ(random_fill_bytes(second, 4), 4u);
	const uint8_t expect[12] = { 0x26, 0x27, 0xF6, 0x85, 0x97, 0x15, 0xAD, 0x1D, 0xD2, 0x94, 0xDD, 0xC4 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(first[i], expect[i]) << i;
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(second[i], expect[8 + i]) << i;
}

} // namespace
