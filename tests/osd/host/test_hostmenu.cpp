// Menus: the item lists, the texts' parts, and the bar of a window (without
// a display: the window is a record whose messages the test reads back).
#include "osd/host/hostmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct menu_deleter
{
	void operator()(host_menu *menu) const { host_menu_destroy(menu); }
};
using menu_ptr = std::unique_ptr<host_menu, menu_deleter>;

// File: 1 Open, 2 Save (grayed), separator, Recent > (10 One, 11 Two); Edit: 3 Paste
menu_ptr sample_menu()
{
	host_menu *bar = host_menu_create();
	host_menu *file = host_menu_create();
	host_menu_append(file, 0, 1, "&Open\tCtrl+O");
	host_menu_append(file, HOST_MF_GRAYED, 2, "&Save");
	host_menu_append_separator(file);
	host_menu *recent = host_menu_create();
	host_menu_append(recent, 0, 10, "&One");
	host_menu_append(recent, HOST_MF_CHECKED, 11, "&Two");
	host_menu_append_popup(file, recent, "&Recent");
	host_menu_append_popup(bar, file, "&File");
	host_menu *edit = host_menu_create();
	host_menu_append(edit, 0, 3, "&Paste");
	host_menu_append_popup(bar, edit, "&Edit");
	return menu_ptr(bar);
}

TEST(HostMenu, ItemsByCommandAcrossPopups)
{
	menu_ptr bar = sample_menu();
	host_menu *owner;
	int position;
	ASSERT_TRUE(host_menu_find_command(bar.get(), 11, &owner, &position));
	EXPECT_EQ(position, 1);
	host_menu_item_info info;
	ASSERT_TRUE(host_menu_get_item(owner, position, &info));
	EXPECT_STREQ(info.text, "&Two");
	EXPECT_EQ(info.flags, uint32_t(HOST_MF_CHECKED));

	EXPECT_EQ(host_menu_state(bar.get(), 2), uint32_t(HOST_MF_GRAYED));
	EXPECT_EQ(host_menu_state(bar.get(), 99), ~0u);
	// a separator's command 0 is no command
	EXPECT_FALSE(host_menu_find_command(bar.get(), 0, &owner, &position));

	EXPECT_TRUE(host_menu_check(bar.get(), 3, true));
	EXPECT_TRUE(host_menu_enable(bar.get(), 2, true));
	EXPECT_TRUE(host_menu_check(bar.get(), 11, false));
	EXPECT_EQ(host_menu_state(bar.get(), 3), uint32_t(HOST_MF_CHECKED));
	EXPECT_EQ(host_menu_state(bar.get(), 2), 0u);
	EXPECT_EQ(host_menu_state(bar.get(), 11), 0u);
	EXPECT_TRUE(host_menu_set_text(bar.get(), 1, "About x (y)..."));
	ASSERT_TRUE(host_menu_find_command(bar.get(), 1, &owner, &position));
	host_menu_get_item(owner, position, &info);
	EXPECT_STREQ(info.text, "About x (y)...");
	EXPECT_FALSE(host_menu_check(bar.get(), 99, true));
	EXPECT_FALSE(host_menu_enable(bar.get(), 99, true));
	EXPECT_FALSE(host_menu_set_text(bar.get(), 99, "x"));

	// deleting the pop-up item frees the pop-up with its commands
	EXPECT_TRUE(host_menu_delete_command(bar.get(), 10));
	EXPECT_EQ(host_menu_state(bar.get(), 10), ~0u);
	host_menu_get_item(bar.get(), 0, &info);
	EXPECT_TRUE(host_menu_delete_position(info.submenu, 3));
	EXPECT_EQ(host_menu_state(bar.get(), 11), ~0u);
	EXPECT_EQ(host_menu_count(info.submenu), 3);
	EXPECT_FALSE(host_menu_delete_position(info.submenu, 3));
	EXPECT_FALSE(host_menu_delete_command(bar.get(), 99));
}

TEST(HostMenu, InsertPositionsAndNewPopups)
{
	menu_ptr menu(host_menu_create());
	host_menu_append_separator(menu.get());
	host_menu_insert(menu.get(), 0, 0, 14000, "View A", nullptr);
	host_menu_insert(menu.get(), 1, HOST_MF_CHECKED, 14001, "View B", nullptr);
	host_menu_insert(menu.get(), 99, 0, 7, "last", nullptr);
	host_menu_insert(menu.get(), -3, 0, 8, "first", nullptr);
	std::vector<std::string> texts;
	for (int i = 0; i < host_menu_count(menu.get()); i++)
	{
		host_menu_item_info info;
		host_menu_get_item(menu.get(), i, &info);
		texts.push_back((info.flags & HOST_MF_SEPARATOR) ? "-" : info.text);
	}
	EXPECT_EQ(texts, (std::vector<std::string>{ "first", "View A", "View B", "-", "last" }));

	// an item made a pop-up loses its command and keeps the same pop-up
	host_menu *popup = host_menu_make_popup(menu.get(), 4);
	ASSERT_NE(popup, nullptr);
	EXPECT_EQ(host_menu_make_popup(menu.get(), 4), popup);
	EXPECT_EQ(host_menu_state(menu.get(), 7), ~0u);
	host_menu_append(popup, 0, 9, "inner");
	EXPECT_EQ(host_menu_state(menu.get(), 9), 0u);
	EXPECT_EQ(host_menu_make_popup(menu.get(), 5), nullptr);
	host_menu_clear(menu.get());
	EXPECT_EQ(host_menu_count(menu.get()), 0);
}

TEST(HostMenu, TextParts)
{
	struct row
	{
		const char *text, *label, *key;
		char accel;
	};
	// clang-format off
	const row rows[] = {
		{ "&File",                       "File",                "",          'f' },
		{ "S&ave State As...",           "Save State As...",    "",          'a' },
		{ "Step Out\tShift+F11",         "Step Out",            "Shift+F11", 0 },
		{ "&Run\tF5",                    "Run",                 "F5",        'r' },
		{ "Fish && &Chips",              "Fish & Chips",        "",          'c' },
		{ "&&Only",                      "&Only",               "",          0 },
		{ "End&",                        "End",                 "",          0 },
		{ "",                            "",                    "",          0 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		EXPECT_EQ(host_menu_label(r.text), r.label) << r.text;
		EXPECT_EQ(host_menu_key_text(r.text), r.key) << r.text;
		EXPECT_EQ(host_menu_accelerator(r.text), r.accel) << r.text;
	}
}

/* ----- the bar ----- */

std::vector<host_msg> sent;

intptr_t menu_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	sent.push_back(host_msg{ hwnd, message, wparam, lparam });
	return 0;
}

// Every glyph a solid box one pixel inside its cell.
void box_glyph(void *, host_canvas *canvas, int x, int y, uint32_t, uint32_t color)
{
	host_canvas_fill(canvas, host_rect{ x + 1, y + 1, x + 7, y + 11 }, color);
}

const host_font box_font = { 8, 12, nullptr, box_glyph };

struct bar_fixture : ::testing::Test
{
	void SetUp() override
	{
		menu = sample_menu();
		hwnd = host_create_window("menu", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 400, 300, menu_window_proc);
		ASSERT_NE(hwnd, nullptr);
		host_menu_bar_attach(hwnd, menu.get(), &box_font);
		drain();
		sent.clear();
	}
	void TearDown() override { host_destroy_window(hwnd); }

	// The messages posted to the window (paints left out), taken off the queue.
	std::vector<host_msg> drain()
	{
		std::vector<host_msg> posted;
		host_msg msg;
		while (host_peek_message(&msg, true))
			if (msg.message != HOST_WM_PAINT)
				posted.push_back(msg);
		return posted;
	}
	bool click(int x, int y) { return host_menu_bar_message(hwnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(x, y)); }
	bool click_title(int title)
	{
		host_rect r;
		EXPECT_TRUE(host_menu_bar_title_rect(hwnd, title, &r));
		return click(r.left + 2, r.top + 2);
	}
	bool click_item(int level, int position)
	{
		host_rect r;
		EXPECT_TRUE(host_menu_bar_item_rect(hwnd, level, position, &r));
		return click(r.left + 2, r.top + 2);
	}
	bool key(uint32_t vk, bool sys = false, uint32_t mods = 0)
	{
		return host_menu_bar_message(hwnd, sys ? HOST_WM_SYSKEYDOWN : HOST_WM_KEYDOWN, vk, host_make_key_data(0, mods));
	}
	std::vector<uint32_t> commands()
	{
		std::vector<uint32_t> result;
		for (const host_msg &m : drain())
			if (m.message == HOST_WM_COMMAND)
				result.push_back(uint32_t(m.wparam));
		return result;
	}
	int initmenus() const
	{
		int count = 0;
		for (const host_msg &m : sent)
			count += m.message == HOST_WM_INITMENU;
		return count;
	}

	menu_ptr menu;
	host_hwnd *hwnd = nullptr;
};

using HostMenuBar = bar_fixture;

TEST_F(HostMenuBar, ClicksOpenTitlesAndChooseCommands)
{
	EXPECT_EQ(host_menu_bar_height(hwnd), 12 + 6);
	// below the strip with the menu closed: the window's own click
	EXPECT_FALSE(click(50, 100));
	EXPECT_TRUE(click_title(0));
	EXPECT_TRUE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(initmenus(), 1);
	// moving to the other title keeps the one menu loop
	EXPECT_TRUE(click_title(1));
	EXPECT_EQ(initmenus(), 1);
	EXPECT_TRUE(click_title(0));

	// grayed items and separators choose nothing and leave the menu open
	EXPECT_TRUE(click_item(0, 1));
	EXPECT_TRUE(click_item(0, 2));
	EXPECT_TRUE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(commands(), std::vector<uint32_t>{});

	// a pop-up item opens beside its parent
	EXPECT_TRUE(click_item(0, 3));
	host_rect parent, child;
	ASSERT_TRUE(host_menu_bar_item_rect(hwnd, 0, 3, &parent));
	ASSERT_TRUE(host_menu_bar_item_rect(hwnd, 1, 0, &child));
	EXPECT_GE(child.left, parent.right);
	EXPECT_TRUE(click_item(1, 1));
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(commands(), std::vector<uint32_t>{ 11 });

	// a click outside closes the menu and is taken; the title again closes it
	EXPECT_TRUE(click_title(1));
	EXPECT_TRUE(click(300, 250));
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	EXPECT_TRUE(click_title(1));
	EXPECT_TRUE(click_title(1));
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(commands(), std::vector<uint32_t>{});
	EXPECT_EQ(initmenus(), 3);
}

TEST_F(HostMenuBar, KeyboardOpensMovesAndChooses)
{
	// plain keys and F10 as a key press belong to the window
	EXPECT_FALSE(key(host_vk_f(10)));
	EXPECT_FALSE(key('F'));
	EXPECT_FALSE(key('Q', true, HOST_KEY_ALT));

	// F10: the first title, its first item highlighted; Down skips the separator
	EXPECT_TRUE(key(host_vk_f(10), true));
	EXPECT_EQ(initmenus(), 1);
	EXPECT_TRUE(key(HOST_VK_DOWN));
	EXPECT_TRUE(key(HOST_VK_DOWN));
	EXPECT_TRUE(key(HOST_VK_RIGHT));   // on "Recent": opens it
	EXPECT_TRUE(key(HOST_VK_RETURN));
	EXPECT_EQ(commands(), std::vector<uint32_t>{ 10 });
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));

	// Alt+E opens Edit; its accelerator chooses
	EXPECT_TRUE(key('E', true, HOST_KEY_ALT));
	EXPECT_TRUE(key('P'));
	EXPECT_EQ(commands(), std::vector<uint32_t>{ 3 });

	// Escape closes one level at a time; characters are taken while open
	EXPECT_TRUE(key('F', true, HOST_KEY_ALT));
	EXPECT_TRUE(key('R'));
	EXPECT_TRUE(host_menu_bar_message(hwnd, HOST_WM_CHAR, 'x', 0));
	EXPECT_TRUE(key(HOST_VK_ESCAPE));
	EXPECT_TRUE(host_menu_bar_is_open(hwnd));
	EXPECT_TRUE(key(HOST_VK_ESCAPE));
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	EXPECT_FALSE(host_menu_bar_message(hwnd, HOST_WM_CHAR, 'x', 0));

	// Right from a plain item moves to the next title, wrapping
	EXPECT_TRUE(key(host_vk_f(10), true));
	EXPECT_TRUE(key(HOST_VK_RIGHT));
	EXPECT_TRUE(key(HOST_VK_RIGHT));
	EXPECT_TRUE(key(HOST_VK_RETURN));
	EXPECT_EQ(commands(), std::vector<uint32_t>{ 1 });
	// a grayed item's accelerator does nothing
	EXPECT_TRUE(key(host_vk_f(10), true));
	EXPECT_TRUE(key('S'));
	EXPECT_TRUE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(commands(), std::vector<uint32_t>{});
}

TEST_F(HostMenuBar, DrawsStatesOverTheWindow)
{
	// the window sets states when the menu opens
	host_menu_check(menu.get(), 1, true);
	ASSERT_TRUE(click_title(0));
	std::vector<uint32_t> buffer;
	host_canvas canvas = host_canvas_over(buffer, 400, 300);
	host_menu_bar_draw(hwnd, &canvas);
	auto at = [&](int x, int y) { return buffer[size_t(y) * 400 + size_t(x)]; };

	host_rect title, open, grayed;
	host_menu_bar_title_rect(hwnd, 0, &title);
	host_menu_bar_item_rect(hwnd, 0, 0, &open);
	host_menu_bar_item_rect(hwnd, 0, 1, &grayed);
	// the open title is highlighted with white text; the strip is grey
	EXPECT_EQ(at(title.left + 1, title.top + 1), uint32_t(HOST_COLOR_HIGHLIGHT));
	EXPECT_EQ(at(title.left + 6 + 3, title.top + 3 + 5), uint32_t(HOST_COLOR_WHITE));
	EXPECT_EQ(at(399, 2), uint32_t(HOST_COLOR_FACE));
	// "Open": a black label after the check column, with a tick in it
	EXPECT_EQ(at(open.left + 16 + 3, open.top + 2 + 5), uint32_t(HOST_COLOR_BLACK));
	int tick = 0;
	for (int y = open.top; y < open.bottom; y++)
		for (int x = open.left; x < open.left + 16; x++)
			tick += at(x, y) == HOST_COLOR_BLACK;
	EXPECT_GT(tick, 4);
	// "Save" grayed
	EXPECT_EQ(at(grayed.left + 16 + 3, grayed.top + 2 + 5), uint32_t(HOST_COLOR_GRAYED));
	// below the pop-up the window is untouched
	EXPECT_EQ(at(open.left + 4, 290), uint32_t(HOST_COLOR_WHITE));
}

TEST_F(HostMenuBar, OverlayCoversTheStripAndOpenPopupsOnly)
{
	const uint32_t picture = 0x123456;
	std::vector<uint32_t> frame;
	auto composite = [&] {
		frame.assign(400 * 300, picture);
		host_menu_bar_composite(hwnd, frame.data(), 400, 300, 400);
	};
	auto at = [&](int x, int y) { return frame[size_t(y) * 400 + size_t(x)]; };
	const int strip = host_menu_bar_height(hwnd);

	// closed: the strip over the top rows, the picture below it
	composite();
	EXPECT_EQ(at(399, 0), uint32_t(HOST_COLOR_FACE));
	EXPECT_EQ(at(399, strip - 1), uint32_t(HOST_COLOR_FACE));
	EXPECT_EQ(at(0, strip), picture);
	EXPECT_EQ(at(399, 299), picture);

	// open, with its pop-up: the pop-up too, and nothing beside it
	ASSERT_TRUE(click_title(0));
	ASSERT_TRUE(click_item(0, 3));
	composite();
	host_rect item, child;
	ASSERT_TRUE(host_menu_bar_item_rect(hwnd, 0, 0, &item));
	ASSERT_TRUE(host_menu_bar_item_rect(hwnd, 1, 0, &child));
	EXPECT_EQ(at(item.right - 2, item.top + 1), uint32_t(HOST_COLOR_FACE));
	EXPECT_EQ(at(child.right - 2, child.bottom - 1), uint32_t(HOST_COLOR_FACE));
	EXPECT_EQ(at(item.left + 1, 299), picture);
	EXPECT_EQ(at(child.right + 2, child.top), picture);   // just past its frame
	EXPECT_EQ(at(399, 299), picture);

	// closed again: only the strip
	EXPECT_TRUE(key(HOST_VK_ESCAPE));
	EXPECT_TRUE(key(HOST_VK_ESCAPE));
	composite();
	EXPECT_EQ(at(item.right - 2, item.top + 1), picture);
}

TEST_F(HostMenuBar, OverlayIsDrawnAgainOnlyWhenTheBarChanges)
{
	host_menu_overlay overlay;
	auto serial = [&](int width = 400, int height = 300) {
		EXPECT_TRUE(host_menu_bar_overlay(hwnd, width, height, &overlay));
		return overlay.serial;
	};
	uint64_t last = serial();
	EXPECT_NE(last, 0u);
	EXPECT_EQ(overlay.count, 1);
	auto expect_new = [&](bool drawn, const char *what) {
		const uint64_t now = serial();
		EXPECT_EQ(now != last, drawn) << what;
		last = now;
	};
	expect_new(false, "nothing changed");
	host_menu_check(menu.get(), 11, true);
	host_menu_enable(menu.get(), 1, true);
	expect_new(false, "items set to the states they have");
	host_menu_check(menu.get(), 11, false);   // in a pop-up that is not open
	expect_new(true, "an item unchecked");
	host_menu_set_text(menu.get(), 3, "&Paste");
	expect_new(false, "a text set to itself");
	host_menu_set_text(menu.get(), 3, "&Paste all");
	expect_new(true, "a text changed");
	ASSERT_TRUE(click_title(0));
	expect_new(true, "opened");
	EXPECT_EQ(overlay.count, 2);
	EXPECT_TRUE(key(HOST_VK_DOWN));
	expect_new(true, "highlight moved");
	serial(200, 300);
	expect_new(true, "another size");

	// a window without a bar has no overlay, and the composite leaves its frame
	host_hwnd *plain = host_create_window("plain", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 40, 30, menu_window_proc);
	EXPECT_FALSE(host_menu_bar_overlay(plain, 40, 30, &overlay));
	std::vector<uint32_t> frame(40 * 30, 7);
	host_menu_bar_composite(plain, frame.data(), 40, 30, 40);
	EXPECT_EQ(frame, std::vector<uint32_t>(40 * 30, 7));
	host_destroy_window(plain);
}

TEST_F(HostMenuBar, DestroyedWindowsForgetTheirBar)
{
	host_destroy_window(hwnd);
	EXPECT_EQ(host_menu_bar_get(hwnd), nullptr);
	hwnd = host_create_window("again", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 400, 300, menu_window_proc);
	EXPECT_EQ(host_menu_bar_height(hwnd), 0);
	EXPECT_FALSE(click(5, 5));
}

} // namespace
