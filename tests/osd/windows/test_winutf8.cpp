// UTF-8 wrappers of the host calls: message boxes, files, the module name,
// dialog filters and scrolling.
#include "osd/windows/winutf8.h"

#include "osd/host/hostmenu.h"
#include "osd/host/hostwindow.h"
#include "osd/osdcore.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Text that is not valid UTF-8 gives 7 whichever argument holds it. The byte \xff never occurs in
// UTF-8, and \xc0\x80 is an overlong form of NUL that a strict decoder refuses.
TEST(WinUtf8, MessageBoxConversionFailure)
{
	EXPECT_EQ(7, win_message_box_utf8(nullptr, "broken \xff text", "caption", 0));
	EXPECT_EQ(7, win_message_box_utf8(nullptr, "text", "\xc0\x80", 0));
	// The capture starts after the two refused calls, so the text found in it can only come from
	// the valid one. A null caption is no error.
	testing::internal::CaptureStderr();
	EXPECT_EQ(1, win_message_box_utf8(nullptr, "shown on stderr", nullptr, 0x10));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("shown on stderr"));
}

TEST(WinUtf8, FileWrappers)
{
	// Each step works on the files the one before left: a moves to c, c is copied over b and then
	// to e. The names d and f are only targets of calls that fail, so they never come to exist.
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	ASSERT_TRUE(dir.write("a", "alpha"));
	ASSERT_TRUE(dir.write("b", "beta"));

	// Moving never replaces; copying does unless told not to.
	EXPECT_EQ(0, win_move_file_utf8((dir / "a").c_str(), (dir / "b").c_str()));
	// The backslash must act as a path separator here. Taken as part of the name, it would leave
	// no file that the read of c on the next line could find.
	EXPECT_NE(0, win_move_file_utf8((dir / "a").c_str(), (dir.path() + "\\c").c_str()));
	EXPECT_EQ("alpha", dir.read("c"));
	EXPECT_EQ("<missing>", dir.read("a"));
	EXPECT_EQ(0, win_move_file_utf8((dir / "a").c_str(), (dir / "d").c_str()));

	// A last argument other than 0 refuses an existing target, so b keeps "beta"; with 0 the same
	// copy replaces it. The flag does not hinder the copy to e, which is new.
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
	// Counting the entries finds a stray file under any name, which the reads of known names above
	// cannot do.
	osd_directory *d = osd_dir_open(dir.path().c_str());
	ASSERT_NE(nullptr, d);
	while (osd_dir_read(d) != nullptr)
		count++;
	osd_dir_close(d);
	EXPECT_EQ(5, count);   // ".", "..", b, c, e

	// Read-only attribute.
	struct stat st;
	// The attribute works on the permission bits that stat reports: 0x1 takes the write bit from
	// owner, group and others alike, and 0x80 must give back at least the owner's.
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
	// readlink writes no terminator, so one byte is kept back for the zero stored below. The check
	// in between keeps an error result of -1 from being used as an index.
	ssize_t n = readlink("/proc/self/exe", expected, sizeof(expected) - 1);
	ASSERT_GT(n, 0);
	expected[n] = 0;
	// The limit includes the terminator, so the longest path compared here has 259 bytes.
	if (n >= 260)
		GTEST_SKIP() << "test program path longer than the module-name limit";
	EXPECT_EQ(int(n), len);
	EXPECT_STREQ(expected, buffer);

	// Too small (the terminator needs a byte too).
	EXPECT_EQ(-1, win_get_module_file_name_utf8(nullptr, buffer, size_t(n)));
	// The result leaves out the terminator but the size must include it: a path of 20 bytes fails
	// with a size of 20 and returns 20 with a size of 21.
	EXPECT_EQ(int(n), win_get_module_file_name_utf8(nullptr, buffer, size_t(n) + 1));
}

TEST(WinUtf8, DialogFilter)
{
	// Two pairs, three separators: four terminated strings and an empty one.
	char16_t *list = win_dialog_filter_from_utf8("Images|*.png|All files|*.*");
	ASSERT_NE(nullptr, list);
	// sizeof takes in the literal's own terminator, which together with the last written \0 forms
	// the double zero that ends the list. A string compare would stop after "Images", hence
	// memcmp.
	const char16_t expected[] = u"Images\0*.png\0All files\0*.*\0";
	EXPECT_EQ(0, std::memcmp(expected, list, sizeof(expected)));
	// The list belongs to the caller and goes back through osd_heap_free.
	osd_heap_free(list);

	// Two UTF-8 bytes become one UTF-16 unit, so this list is five units long: the letter, 0, the
	// star, 0, 0.
	list = win_dialog_filter_from_utf8("\xc3\xa9|*");
	ASSERT_NE(nullptr, list);
	const char16_t expected2[] = u"\x00e9\0*\0";
	EXPECT_EQ(0, std::memcmp(expected2, list, sizeof(expected2)));
	osd_heap_free(list);

	EXPECT_EQ(nullptr, win_dialog_filter_from_utf8(nullptr));
	EXPECT_EQ(nullptr, win_dialog_filter_from_utf8("bad\xff|*"));
}

// The low 16 bits of the request hold the scroll code and the high 16 the thumb position, so 33u
// << 16 asks for 33. Page up from 10 by 20 gives -10, which becomes 0. In the last call the upper
// limit is 30 - 50 = -20, below the minimum, and the minimum wins.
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

/* ----- windows, menus and file dialogs ----- */

namespace {

intptr_t quiet_proc(host_hwnd *, uint32_t, uintptr_t, intptr_t) { return 0; }

// Takes a string rather than a char so that a character of several bytes is repeated whole: 300
// times \xc3\xa9 makes 600 bytes.
std::string repeat(const char *piece, int count)
{
	std::string text;
	for (int i = 0; i < count; i++)
		text += piece;
	return text;
}

} // namespace

TEST(WinUtf8, WindowCreationAndText)
{
	ASSERT_TRUE(host_register_class("WinUtf8Test", quiet_proc));
	EXPECT_FALSE(host_register_class("WinUtf8Test", quiet_proc));   // once only
	// Only the address matters: it goes in as the last creation argument and must come back as the
	// window's data.
	int record = 0;
	host_hwnd *hwnd = win_create_window_utf8(0, "WinUtf8Test", "Caf\xc3\xa9", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
	                                         nullptr, nullptr, nullptr, &record);
	ASSERT_NE(hwnd, nullptr);
	EXPECT_EQ(host_get_window_data(hwnd), &record);
	char buffer[256];
	// Lengths are in UTF-8 bytes: the title has four characters but five bytes, so it needs a
	// buffer of six.
	EXPECT_EQ(5, win_get_window_text_utf8(hwnd, buffer, sizeof(buffer)));
	EXPECT_STREQ("Caf\xc3\xa9", buffer);
	EXPECT_EQ(-1, win_get_window_text_utf8(hwnd, buffer, 5));   // no room for the terminator
	EXPECT_EQ(nullptr, win_create_window_utf8(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
	EXPECT_EQ(nullptr, win_create_window_utf8(0, "WinUtf8Test", "bad\xff", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
	                                          nullptr));

	// At most 255 characters of a longer title, whole characters only.
	// clang-format off
	struct { std::string title; std::string expected; } cases[] = {
		{ repeat("a", 300), repeat("a", 255) },
		{ repeat("\xc3\xa9", 300), repeat("\xc3\xa9", 255) },                 // 2 bytes a character
		{ repeat("\xf0\x9f\x98\x80", 200), repeat("\xf0\x9f\x98\x80", 127) },  // 2 units a character
		{ "", "" },
	};
	// clang-format on
	for (auto &c : cases)
	{
		// The limit counts UTF-16 units. A character outside the basic plane takes two, so 127 of
		// them fill 254 units and one more would need 256. Read back, they are 127 * 4 = 508
		// bytes.
		EXPECT_EQ(1, win_set_window_text_utf8(hwnd, c.title.c_str()));
		char big[2048];
		EXPECT_EQ(int(c.expected.size()), win_get_window_text_utf8(hwnd, big, sizeof(big)));
		EXPECT_EQ(c.expected, big);
	}
	// A title that does not convert must leave the old one standing, so a known text is set first.
	// Null is no failure and clears the title.
	EXPECT_EQ(1, win_set_window_text_utf8(hwnd, "kept"));
	EXPECT_EQ(0, win_set_window_text_utf8(hwnd, "bad\xff"));
	EXPECT_EQ("kept", host_get_window_text(hwnd));
	EXPECT_EQ(1, win_set_window_text_utf8(hwnd, nullptr));
	EXPECT_EQ("", host_get_window_text(hwnd));
	host_destroy_window(hwnd);
	EXPECT_EQ(0, win_get_window_text_utf8(hwnd, buffer, sizeof(buffer)));
}

TEST(WinUtf8, MenuAppend)
{
	host_menu *menu = host_menu_create();
	host_menu *popup = host_menu_create();
	// a bitmap item's "text" is a handle: kept as it is, never read
	const char *bitmap = reinterpret_cast<const char *>(uintptr_t(0x10));
	// Address 0x10 is no readable string, so converting it like ordinary item text would crash the
	// test.
	EXPECT_NE(0, win_append_menu_utf8(menu, WIN_MF_BITMAP, 7, bitmap));
	EXPECT_NE(0, win_append_menu_utf8(menu, WIN_MF_GRAYED, 8, "&Caf\xc3\xa9"));
	EXPECT_NE(0, win_append_menu_utf8(menu, WIN_MF_SEPARATOR, 0, nullptr));
	// For a popup the id argument carries the submenu pointer in place of a command number.
	EXPECT_NE(0, win_append_menu_utf8(menu, WIN_MF_POPUP, reinterpret_cast<uintptr_t>(popup), "&More"));
	// A refused append must add nothing: four of the six calls succeed, and the count below is 4.
	EXPECT_EQ(0, win_append_menu_utf8(menu, 0, 9, "bad\xff"));
	EXPECT_EQ(0, win_append_menu_utf8(nullptr, 0, 9, "none"));
	ASSERT_EQ(4, host_menu_count(menu));

	host_menu_item_info info;
	ASSERT_TRUE(host_menu_get_item(menu, 0, &info));
	EXPECT_EQ(info.bitmap, bitmap);
	EXPECT_STREQ(info.text, "");
	EXPECT_EQ(info.command, 7u);
	ASSERT_TRUE(host_menu_get_item(menu, 1, &info));
	EXPECT_STREQ(info.text, "&Caf\xc3\xa9");
	EXPECT_EQ(info.flags, uint32_t(HOST_MF_GRAYED));
	EXPECT_EQ(info.bitmap, nullptr);
	ASSERT_TRUE(host_menu_get_item(menu, 2, &info));
	EXPECT_EQ(info.flags, uint32_t(HOST_MF_SEPARATOR));
	ASSERT_TRUE(host_menu_get_item(menu, 3, &info));
	EXPECT_EQ(info.submenu, popup);
	EXPECT_STREQ(info.text, "&More");
	host_menu_destroy(menu);
}

namespace {

// Strings the record points to may be gone after the call, so the filter and the name are copied
// separately; from this copy the test compares only numbers and its own pointers.
win_open_file_name seen;
std::u16string seen_filter;        // the list up to its empty entry, terminators included
std::u16string seen_file;
int seen_kind;

// Plays the host's dialog: it saves what it was given, then answers like a user who picked a file
// and the second filter, so the test can follow values in both directions.
int record_dialog(int kind, win_open_file_name *ofn)
{
	seen_kind = kind;
	seen = *ofn;
	seen_filter.clear();
	for (const char16_t *p = ofn->filter; p != nullptr; p++)
	{
		seen_filter += *p;
		// Two zeros in a row end the list. The first is stored already, so the second is added by
		// hand before leaving the loop.
		if (p[0] == 0 && p[1] == 0)
		{
			seen_filter += u'\0';
			break;
		}
	}
	seen_file = ofn->file;
	const char16_t chosen[] = u"/tmp/chos\u00e9n.img";
	std::memcpy(ofn->file, chosen, sizeof(chosen));
	ofn->filter_index = 2;
	ofn->flags |= 0x4;
	return 1;
}

// A choice whose UTF-8 form is longer than the record's name buffer: 200
// characters of two bytes each, within the 260 units the dialog may fill.
int long_choice_dialog(int, win_open_file_name *ofn)
{
	std::u16string chosen(200, u'\u00e9');
	std::memcpy(ofn->file, chosen.c_str(), (chosen.size() + 1) * sizeof(char16_t));
	return 1;
}

} // namespace

TEST(WinUtf8, FileDialogRecord)
{
	EXPECT_EQ(76u, win_open_file_name_size(4));
	EXPECT_EQ(88u, win_open_file_name_size(5));
	EXPECT_EQ(88u, win_open_file_name_size(10));

	// The dialog is reached through a global function pointer, so the old value must be put back
	// at the end or later tests would still meet the replacement.
	auto saved = win_show_file_dialog;
	win_show_file_dialog = record_dialog;
	win_file_dialog dialog;
	std::memset(&dialog, 0, sizeof(dialog));
	dialog.type = WIN_FILE_DIALOG_SAVE;
	dialog.filter = "Disk (*.img)|*.img|All|*.*|";
	dialog.filter_index = 1;
	std::strcpy(dialog.filename, "start.img");
	dialog.initial_directory = "/tmp";
	dialog.flags = 0x2;
	int hook_target = 0;
	dialog.custom_data = 1234;
	dialog.hook = &hook_target;
	dialog.template_name = &dialog;
	EXPECT_EQ(1, win_file_dialog_utf8(&dialog));
	EXPECT_EQ(seen_kind, WIN_FILE_DIALOG_SAVE);
	EXPECT_EQ(seen.struct_size, 88u);
	// The length is given because the text holds zeros: 13 + 6 + 4 + 4 units for the four
	// terminated strings and 1 for the empty entry make 28.
	EXPECT_EQ(seen_filter, std::u16string(u"Disk (*.img)\0*.img\0All\0*.*\0\0", 28));
	EXPECT_EQ(seen_file, u"start.img");
	EXPECT_EQ(seen.max_file, 260u);
	EXPECT_EQ(seen.cust_data, 1234);
	EXPECT_EQ(seen.hook, &hook_target);
	EXPECT_EQ(seen.template_name, &dialog);
	EXPECT_STREQ(dialog.filename, "/tmp/chos\xc3\xa9n.img");
	EXPECT_EQ(dialog.filter_index, 2u);
	EXPECT_EQ(dialog.flags, 0x6u);

	// other kinds, and names that do not convert, show nothing
	seen_kind = 0;
	dialog.type = 3;
	EXPECT_EQ(0, win_file_dialog_utf8(&dialog));
	dialog.type = WIN_FILE_DIALOG_OPEN;
	dialog.filter = "bad\xff|*";
	EXPECT_EQ(0, win_file_dialog_utf8(&dialog));
	EXPECT_EQ(seen_kind, 0);

	// a chosen name the record cannot hold whole is no choice: the name
	// given stays, never a cut one
	win_show_file_dialog = long_choice_dialog;
	// The filter set last does not convert. Without clearing it the call would fail before the
	// dialog, and the 0 would say nothing about the long name.
	dialog.filter = nullptr;
	std::strcpy(dialog.filename, "start.img");
	EXPECT_EQ(0, win_file_dialog_utf8(&dialog));
	EXPECT_STREQ(dialog.filename, "start.img");
	win_show_file_dialog = saved;
}
