// The controls the host draws: scroll bar requests and thumb tracking, the
// edit box's caret, selection and limit, and the drop-down list.
#include "osd/host/hostctrl.h"

#include <gtest/gtest.h>

namespace {

// The highest position is max - page + 1, so a max of 99 with a page of 10 lets the bar go from 0
// to 90, the figure the tests below count on.
host_scrollbar vertical_bar(int32_t max, int32_t page, int32_t pos)
{
	host_scrollbar bar = {};
	bar.vertical = true;
	bar.visible = true;
	bar.rect = host_rect{ 0, 0, 16, 216 };   // a track of 184 pixels between the arrows
	host_scrollbar_set(&bar, 0, max, page, pos);
	return bar;
}

TEST(HostScrollbar, PressesMakeRequests)
{
	host_scrollbar bar = vertical_bar(99, 10, 40);
	int start, length;
	host_scrollbar_thumb(&bar, &start, &length);
	EXPECT_EQ(length, 184 * 10 / 100);
	// With a length of 18 (1840 / 100 rounded down) the thumb has 166 pixels to travel, and
	// position 40 of 90 puts its start at 16 + 73 = 89. Presses at 17 and 108 are thus just above
	// and just below it.
	EXPECT_EQ(start, 16 + (184 - length) * 40 / 90);
	struct row
	{
		int y, request;
	};
	const row rows[] = {
		{ 2, HOST_SB_LINEUP },           { 214, HOST_SB_LINEDOWN },
		{ 17, HOST_SB_PAGEUP },          { start + length + 1, HOST_SB_PAGEDOWN },
	};
	for (const row &r : rows)
		EXPECT_EQ(host_scrollbar_press(&bar, 8, r.y), r.request) << r.y;
	struct request
	{
		int code;
		int32_t pos;
	};
	// The presses above only returned requests, so the bar is still at 40. A page moves by one
	// less than the page size, 40 + 9 = 49 or 40 - 9 = 31, which keeps one line in view.
	for (const request &r : { request{ HOST_SB_LINEUP, 39 }, request{ HOST_SB_PAGEDOWN, 49 }, request{ HOST_SB_PAGEUP, 31 },
	                          request{ HOST_SB_TOP, 0 }, request{ HOST_SB_BOTTOM, 90 }, request{ HOST_SB_THUMBPOSITION, 40 } })
		EXPECT_EQ(host_scroll_request(&bar, r.code, 0), r.pos) << r.code;
}

TEST(HostScrollbar, ThumbTracksThePointer)
{
	host_scrollbar bar = vertical_bar(99, 10, 0);
	int start, length;
	host_scrollbar_thumb(&bar, &start, &length);
	// A press on the thumb asks for nothing yet but starts tracking. It holds the thumb 2 pixels
	// below its start, hence the + 2 in the drags below.
	EXPECT_EQ(host_scrollbar_press(&bar, 8, start + 2), HOST_SB_NONE);
	ASSERT_TRUE(bar.tracking);
	// to the end of the track: the largest position, and no further
	EXPECT_EQ(host_scrollbar_drag(&bar, 8, 200 - length + 2), HOST_SB_THUMBTRACK);
	EXPECT_EQ(bar.track_pos, 90);
	host_scrollbar_drag(&bar, 8, 5000);
	EXPECT_EQ(bar.track_pos, 90);
	// Half of the 166 pixels of travel is 83, which gives half of 90.
	host_scrollbar_drag(&bar, 8, 16 + (184 - length) / 2 + 2);
	EXPECT_EQ(bar.track_pos, 45);
	// The release reports the final position once and ends the tracking, so a later drag or
	// release gives no request.
	EXPECT_EQ(host_scrollbar_release(&bar), HOST_SB_THUMBPOSITION);
	EXPECT_FALSE(bar.tracking);
	EXPECT_EQ(host_scrollbar_drag(&bar, 8, 100), HOST_SB_NONE);
	EXPECT_EQ(host_scrollbar_release(&bar), HOST_SB_NONE);
}

TEST(HostEditbox, CaretSelectionAndLimit)
{
	host_editbox edit;
	host_editbox_init(&edit, 5);
	host_editbox_set_text(&edit, "abcdefgh");
	EXPECT_EQ(host_editbox_text(&edit), "abcde");
	host_editbox_select(&edit, 0, -1);
	EXPECT_TRUE(host_editbox_all_selected(&edit));
	EXPECT_TRUE(host_editbox_char(&edit, 'x'));   // replaces the selection
	EXPECT_EQ(host_editbox_text(&edit), "x");
	for (char c : std::string("yz12"))
		host_editbox_char(&edit, uint8_t(c));
	EXPECT_FALSE(host_editbox_char(&edit, 0x7f));
	host_editbox_char(&edit, '3');   // past the limit: dropped
	EXPECT_EQ(host_editbox_text(&edit), "xyz12");

	// Home and Right put the caret after "x", and the two shifted moves select "yz". Deleting them
	// leaves the caret at 1, so the first backspace below takes "x".
	host_editbox_key(&edit, HOST_VK_HOME, 0);
	host_editbox_key(&edit, HOST_VK_RIGHT, 0);
	host_editbox_key(&edit, HOST_VK_RIGHT, HOST_KEY_SHIFT);
	host_editbox_key(&edit, HOST_VK_RIGHT, HOST_KEY_SHIFT);
	EXPECT_TRUE(host_editbox_key(&edit, HOST_VK_DELETE, 0));   // the selected "yz"
	EXPECT_EQ(host_editbox_text(&edit), "x12");
	host_editbox_char(&edit, 8);
	EXPECT_EQ(host_editbox_text(&edit), "12");
	host_editbox_char(&edit, 8);   // at the start: nothing
	EXPECT_EQ(host_editbox_text(&edit), "12");
	host_editbox_key(&edit, HOST_VK_END, 0);
	host_editbox_key(&edit, HOST_VK_DELETE, 0);   // at the end: nothing
	EXPECT_EQ(host_editbox_text(&edit), "12");
	EXPECT_FALSE(host_editbox_key(&edit, HOST_VK_UP, 0));

	host_editbox_set_text(&edit, "h\xc3\xa9");   // UTF-8 in and out
	// Three bytes went in, but the box holds one element for each character.
	EXPECT_EQ(edit.text.size(), 2u);
	EXPECT_EQ(host_editbox_text(&edit), "h\xc3\xa9");
}

TEST(HostCombo, PressOpensAndPicks)
{
	const host_font font = { 8, 12, nullptr, nullptr };
	host_combo combo;
	host_combo_init(&combo);
	combo.rect = host_rect{ 10, 10, 110, 26 };
	combo.items = { "one", "two", "three" };
	combo.selected = 0;
	bool taken;
	// The return value tells whether the selection changed, and taken whether the press belonged
	// to the combo. Opening the list is taken but changes nothing.
	EXPECT_FALSE(host_combo_press(&combo, &font, 200, 200, &taken));
	EXPECT_FALSE(taken);
	EXPECT_FALSE(host_combo_press(&combo, &font, 20, 15, &taken));
	EXPECT_TRUE(taken && combo.open);
	const host_rect list = host_combo_list_rect(&combo, &font);
	// One pixel of frame, two rows of 14 (the font's 12 plus 2), then 3 pixels into the third row:
	// index 2.
	EXPECT_TRUE(host_combo_press(&combo, &font, 20, list.top + 1 + 2 * 14 + 3, &taken));
	EXPECT_EQ(combo.selected, 2);
	EXPECT_FALSE(combo.open);
	// the same item again, or a press outside the open list: no change
	host_combo_press(&combo, &font, 20, 15, &taken);
	EXPECT_FALSE(host_combo_press(&combo, &font, 500, 500, &taken));
	EXPECT_TRUE(taken);
	EXPECT_FALSE(combo.open);
	EXPECT_TRUE(host_combo_key(&combo, HOST_VK_UP));
	EXPECT_EQ(combo.selected, 1);
	host_combo_key(&combo, HOST_VK_DOWN);
	EXPECT_FALSE(host_combo_key(&combo, HOST_VK_DOWN));   // at the last
}

} // namespace
