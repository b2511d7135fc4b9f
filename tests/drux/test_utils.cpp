// The media helpers.
#include "drux/utils.h"

#include "emu/respool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the media helpers against literal inputs: checksums and exact logarithms, extension
// lists, name and text editing, and names that must stay below their directory. Each test stands
// alone and walks a table, so a new case is usually one more row.
TEST(MediaUtils, Crc16AndLog2)
{
	EXPECT_EQ(ccitt_crc16(0xffff, "123456789", 9), 0x29b1);   // the polynomial's check value
	EXPECT_EQ(ccitt_crc16(0x1234, "", 0), 0x1234);
	EXPECT_EQ(ccitt_crc16(0, "\0", 1), 0);
	EXPECT_EQ(ccitt_crc16_byte(0xffff, '1'), ccitt_crc16(0xffff, "1", 1));

	// Anything but a single set bit gives -1: 6 is 4 + 2, and 0 has no bit at all. 0x80000000 must
	// give 31, so the top bit is not taken as a sign.
	static const struct { uint32_t value; int log; } logs[] =
		{ { 0, -1 }, { 1, 0 }, { 2, 1 }, { 6, -1 }, { 8, 3 }, { 0x80000000u, 31 }, { 0xffffffffu, -1 } };
	for (const auto &c : logs)
		EXPECT_EQ(log2_exact(c.value), c.log) << c.value;
}

TEST(MediaUtils, ExtensionLists)
{
	static const struct { const char *list, *ext; bool in; } cases[] =
	{
		{ "dsk,img", ".IMG", true },
		{ "dsk,img", "img", true },
		{ "dsk,,img", "img", true },
		{ "dsk,img", "im", false },
		{ "dsk,img", "dsk,img", false },   // an extension holding a comma
		{ "dsk,img", "", false },
		{ "", "dsk", false },
	};
	for (const auto &c : cases)
		EXPECT_EQ(extension_in_list(c.list, c.ext), c.in) << c.list << " " << c.ext;

	EXPECT_EQ(utils_self_test(), 0);
	char buffer[256] = "";
	// Empty items add nothing, and the second call's abc matches ABC without regard to case, so
	// the first spelling stays.
	extension_list_add_256(buffer, ",ABC,,def");
	extension_list_add_256(buffer, "abc,ghi");
	EXPECT_STREQ(buffer, "ABC,def,ghi");

	// what does not fit is left out, the buffer stays terminated
	char small[8] = "";
	// "abc,defg" would need 9 bytes with its terminator, one too many; hi is still tried and makes
	// "abc,hi", 7 bytes.
	extension_list_add(small, sizeof(small), "abc,defg,hi");
	EXPECT_STREQ(small, "abc,hi");
}

TEST(MediaUtils, NamesAndTexts)
{
	static const struct { const char *name, *stripped; } strips[] =
	{
		{ "game.bin", "game" },
		{ "dir\\game.tar.gz", "dir\\game.tar" },
		{ "dir.d\\game", "dir.d\\game" },   // the only dot lies in a directory
		{ "a.b/c", "a.b/c" },
		{ "noext", "noext" },
	};
	for (const auto &c : strips)
	{
		char *copy = strip_extension(c.name);
		EXPECT_STREQ(copy, c.stripped);
		// The copy belongs to the caller and is released here.
		tracked_free(copy, __FILE__, __LINE__);
	}
	EXPECT_EQ(strip_extension(nullptr), nullptr);

	EXPECT_STREQ(trim_spaces_static("  a b \t\n"), "a b");
	EXPECT_EQ(trim_spaces_static(nullptr), nullptr);
	EXPECT_EQ(std::strlen(trim_spaces_static(std::string(600, 'x').c_str())), 511u);
	char trailing[] = "ab \xa0 \t";
	trim_trailing_spaces(trailing);
	EXPECT_STREQ(trailing, "ab \xa0");   // a character with its top bit set stops it

	char dst[6];
	copy_text_bounded(dst, "abcdefgh", sizeof(dst));
	EXPECT_STREQ(dst, "abcde");
	char cat[8] = "abc";
	const char *start = append_text_bounded(cat, "defgh", sizeof(cat));
	EXPECT_STREQ(cat, "abcdefg");
	// Points at the appended text, which starts where the old terminator was.
	EXPECT_EQ(start, cat + 3);
	EXPECT_EQ(compare_nocase_n("HeLLo", "hello world", 5), 0);
	EXPECT_NE(compare_nocase_n("abc", "abd", 3), 0);
	EXPECT_EQ(hex_digit_value('f') + hex_digit_value('A') + hex_digit_value('7') + hex_digit_value('x'), 15 + 10 + 7 + 0);
}

TEST(MediaUtils, NamesThatStayInTheirDirectory)
{
	// Dots are refused only as a whole ".." component, so "a..b" and "..." pass. "a/.." fails
	// although it leads back to the start.
	static const struct { const char *name; bool stays; } cases[] =
	{
		{ "game.bin", true }, { "sub/game.bin", true }, { "a..b", true }, { "...", true },
		{ "", false }, { "..", false }, { "../x", false }, { "a/../../x", false }, { "a/..", false },
		{ "/etc/passwd", false }, { "a\\b", false }, { "C:x", false },
	};
	for (const auto &c : cases)
		EXPECT_EQ(name_stays_in_directory(c.name), c.stays) << c.name;
	EXPECT_FALSE(name_stays_in_directory(nullptr));
}

} // namespace
