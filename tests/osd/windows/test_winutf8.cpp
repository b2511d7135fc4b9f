// UTF-8 wrappers of the host calls: message boxes, files, the module name,
// dialog filters and scrolling.
#include "osd/windows/winutf8.h"

#include "osd/osdcore.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(WinUtf8, MessageBoxConversionFailure)
{
	EXPECT_EQ(7, win_message_box_utf8(nullptr, "broken \xff text", "caption", 0));
	EXPECT_EQ(7, win_message_box_utf8(nullptr, "text", "\xc0\x80", 0));
	testing::internal::CaptureStderr();
	EXPECT_EQ(1, win_message_box_utf8(nullptr, "shown on stderr", nullptr, 0x10));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("shown on stderr"));
}

TEST(WinUtf8, FileWrappers)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	ASSERT_TRUE(dir.write("a", "alpha"));
	ASSERT_TRUE(dir.write("b", "beta"));

	// Moving never replaces; copying does unless told not to.
	EXPECT_EQ(0, win_move_file_utf8((dir / "a").c_str(), (dir / "b").c_str()));
	EXPECT_NE(0, win_move_file_utf8((dir / "a").c_str(), (dir.path() + "\\c").c_str()));
	EXPECT_EQ("alpha", dir.read("c"));
	EXPECT_EQ("<missing>", dir.read("a"));
	EXPECT_EQ(0, win_move_file_utf8((dir / "a").c_str(), (dir / "d").c_str()));

	EXPECT_EQ(0, win_copy_file_utf8((dir / "c").c_str(), (dir / "b").c_str(), 1));
	EXPECT_EQ("beta", dir.read("b"));
	EXPECT_NE(0, win_copy_file_utf8((dir / "c").c_str(), (dir / "b").c_str(), 0));
	EXPECT_EQ("alpha", dir.read("b"));
	EXPECT_NE(0, win_copy_file_utf8((dir / "c").c_str(), (dir / "e").c_str(), 1));
	EXPECT_EQ("alpha", dir.read("e"));
	EXPECT_EQ(0, win_copy_file_utf8((dir / "missing").c_str(), (dir / "f").c_str(), 0));
	EXPECT_EQ("<missing>", dir.read("f"));
	EXPECT_EQ(0, win_copy_file_utf8("\xff", (dir / "f").c_str(), 0));

	// No temporaries left behind.
	int count = 0;
	osd_directory *d = osd_dir_open(dir.path().c_str());
	ASSERT_NE(nullptr, d);
	while (osd_dir_read(d) != nullptr)
		count++;
	osd_dir_close(d);
	EXPECT_EQ(5, count);   // ".", "..", b, c, e

	// Read-only attribute.
	struct stat st;
	EXPECT_NE(0, win_set_file_attributes_utf8((dir / "c").c_str(), 0x1));
	ASSERT_EQ(0, stat((dir / "c").c_str(), &st));
	EXPECT_EQ(0u, st.st_mode & 0222);
	EXPECT_NE(0, win_set_file_attributes_utf8((dir / "c").c_str(), 0x80));
	ASSERT_EQ(0, stat((dir / "c").c_str(), &st));
	EXPECT_NE(0u, st.st_mode & S_IWUSR);
	EXPECT_EQ(0, win_set_file_attributes_utf8((dir / "missing").c_str(), 0x1));
}

TEST(WinUtf8, ModuleFileName)
{
	char buffer[4096];
	int len = win_get_module_file_name_utf8(nullptr, buffer, sizeof(buffer));
	char expected[4096];
	ssize_t n = readlink("/proc/self/exe", expected, sizeof(expected) - 1);
	ASSERT_GT(n, 0);
	expected[n] = 0;
	if (n >= 260)
		GTEST_SKIP() << "test program path longer than the module-name limit";
	EXPECT_EQ(int(n), len);
	EXPECT_STREQ(expected, buffer);

	// Too small (the terminator needs a byte too).
	EXPECT_EQ(-1, win_get_module_file_name_utf8(nullptr, buffer, size_t(n)));
	EXPECT_EQ(int(n), win_get_module_file_name_utf8(nullptr, buffer, size_t(n) + 1));
}

TEST(WinUtf8, DialogFilter)
{
	// Two pairs, three separators: four terminated strings and an empty one.
	char16_t *list = win_dialog_filter_from_utf8("Images|*.png|All files|*.*");
	ASSERT_NE(nullptr, list);
	const char16_t expected[] = u"Images\0*.png\0All files\0*.*\0";
	EXPECT_EQ(0, std::memcmp(expected, list, sizeof(expected)));
	osd_heap_free(list);

	list = win_dialog_filter_from_utf8("\xc3\xa9|*");
	ASSERT_NE(nullptr, list);
	const char16_t expected2[] = u"\x00e9\0*\0";
	EXPECT_EQ(0, std::memcmp(expected2, list, sizeof(expected2)));
	osd_heap_free(list);

	EXPECT_EQ(nullptr, win_dialog_filter_from_utf8(nullptr));
	EXPECT_EQ(nullptr, win_dialog_filter_from_utf8("bad\xff|*"));
}

TEST(WinUtf8, ScrollPosition)
{
	// Range 0..100, page 20: positions 0..80.
	// clang-format off
	struct { uint32_t request; int pos; int step; int expected; } cases[] = {
		{ WIN_SB_LINEUP, 50, 1, 49 },
		{ WIN_SB_LINEDOWN, 50, 1, 51 },
		{ WIN_SB_PAGEUP, 10, 20, 0 },                      // clamped at the minimum
		{ WIN_SB_PAGEDOWN, 70, 20, 80 },                   // stops at maximum - page
		{ WIN_SB_LINEDOWN, 80, 5, 80 },
		{ WIN_SB_THUMBTRACK | (33u << 16), 50, 1, 33 },
		{ WIN_SB_THUMBPOSITION | (95u << 16), 50, 1, 80 },
		{ WIN_SB_TOP, 50, 1, 0 },
		{ WIN_SB_BOTTOM, 50, 1, 80 },
		{ 8, 42, 1, 42 },                                  // end scroll: unchanged
	};
	// clang-format on
	for (auto &c : cases)
		EXPECT_EQ(c.expected, win_scroll_position(c.request, c.pos, 20, 0, 100, c.step)) << c.request;

	// A page larger than the range stays at the top.
	EXPECT_EQ(0, win_scroll_position(WIN_SB_BOTTOM, 0, 50, 0, 30, 1));
}
