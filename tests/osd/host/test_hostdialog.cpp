// Dialogs from in-memory templates without a display: the template read
// back and laid out, focus and the keys of a dialog, edit boxes, combo
// boxes, trackbars and up-down controls, and a control's own routine.
#include "osd/host/hostdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A template written item by item (4-byte aligned items, wide texts).
class template_writer
{
public:
	// Writes the header in the order of a Win32 DLGTEMPLATE: style, extended style, item count,
	// position and size, then menu, class and title. The font's size and face follow only when the
	// style asks for them, as a reader would otherwise take them for the first item.
	template_writer(uint32_t style, int16_t cx, int16_t cy, const char *title)
	{
		u32(style);
		u32(0);
		u16(0);   // count, set as items come
		for (int16_t v : { int16_t(10), int16_t(10), cx, cy })
			u16(uint16_t(v));
		u16(0);
		u16(0);
		wide(title);
		if (style & HDLG_DS_SETFONT)
		{
			u16(8);
			wide("Arial");
		}
	}
	void item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t id, uint16_t atom,
	          const char *class_name, const char *text)
	{
		// Padding goes in before an item rather than after it, because the texts in front may end
		// on any even offset. At 46 bytes, for example, two zeros bring the item to 48.
		while (bytes.size() % 4 != 0)
			bytes.push_back(0);
		u32(style | HDLG_WS_CHILD | HDLG_WS_VISIBLE);
		u32(0);
		for (int16_t v : { x, y, cx, cy })
			u16(uint16_t(v));
		u16(id);
		if (atom != 0)
		{
			// The word 0xffff says that an atom follows in place of a class name. With an atom,
			// class_name is not read and may be null.
			u16(0xffff);
			u16(atom);
		}
		else
			wide(class_name);
		wide(text);
		u16(0);
		// The count sits after two 32-bit fields, at offset 8. Only its low byte is raised, so a
		// template may hold at most 255 items.
		bytes[8]++;
	}
	std::vector<uint8_t> bytes;

private:
	void u16(uint16_t v)
	{
		// Low byte first, as the template format is little-endian; u32 keeps the same order by
		// writing its low word first.
		bytes.push_back(uint8_t(v));
		bytes.push_back(uint8_t(v >> 8));
	}
	void u32(uint32_t v)
	{
		u16(uint16_t(v));
		u16(uint16_t(v >> 16));
	}
	// Widens byte by byte, so texts have to be ASCII. The cast to uint8_t keeps a negative char
	// from being sign-extended.
	void wide(const char *text)
	{
		for (const char *c = text; *c != 0; c++)
			u16(uint8_t(*c));
		u16(0);
	}
};

void box_glyph(void *, host_canvas *canvas, int x, int y, uint32_t, uint32_t color)
{
	host_canvas_fill(canvas, host_rect{ x + 1, y + 1, x + 5, y + 9 }, color);
}

// Four horizontal dialog units make one character width and eight vertical ones a character
// height, so this font scales x by 6 / 4 and y by 10 / 8.
const host_font cell_font = { 6, 10, nullptr, box_glyph };

// What the dialog procedure saw: "command id code", "vscroll code id", "close".
std::vector<std::string> seen;

// Notes messages in the shared list and answers 0 to each. A control is looked up through lparam
// only for the scroll messages.
intptr_t record_proc(host_dlg *, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	host_ctl *ctl = reinterpret_cast<host_ctl *>(lparam);
	switch (message)
	{
		case HOST_WM_COMMAND:
			// The low word is the control's id and the high word the notification: 0x1000c becomes
			// "command 12 1".
			seen.push_back("command " + std::to_string(wparam & 0xffff) + " " + std::to_string(wparam >> 16));
			break;
		case HDLG_WM_VSCROLL:
			seen.push_back("vscroll " + std::to_string(wparam) + " " + std::to_string(ctl != nullptr ? host_ctl_id(ctl) : 0));
			break;
		case HDLG_WM_HSCROLL:
			seen.push_back("hscroll " + std::to_string(host_ctl_id(ctl)));
			break;
		case HOST_WM_SYSCOMMAND:
			seen.push_back("close");
			break;
		default:
			break;
	}
	return 0;
}

// The expected strings spell these ids as numbers, from 10 for the label to 17 for Cancel. A new
// id in the middle would shift those after it and break the strings.
enum : uint16_t { ID_LABEL = 10, ID_EDIT, ID_COMBO, ID_OFF, ID_TRACK, ID_SPIN, ID_OK, ID_CANCEL };

// Item order matters, since Tab walks the controls in it. The trackbar and the buttons have no tab
// stop style and are still expected to take the focus, unlike the label and the up-down control.
std::vector<uint8_t> sample(bool with_cancel)
{
	template_writer t(0x80c800c0, 200, 120, "Sample");
	t.item(0, 5, 5, 60, 10, ID_LABEL, HDLG_CLASS_STATIC, nullptr, "Name");
	t.item(HDLG_WS_TABSTOP, 70, 5, 100, 12, ID_EDIT, HDLG_CLASS_EDIT, nullptr, "ab");
	t.item(HDLG_WS_TABSTOP, 70, 20, 100, 12, ID_COMBO, HDLG_CLASS_COMBOBOX, nullptr, "");
	t.item(HDLG_WS_DISABLED, 70, 35, 100, 12, ID_OFF, HDLG_CLASS_EDIT, nullptr, "");
	t.item(0, 70, 50, 100, 12, ID_TRACK, 0, "msctls_trackbar32", "");
	t.item(0, 172, 5, 10, 12, ID_SPIN, 0, "MSCTLS_UPDOWN32", "");
	t.item(0, 40, 100, 50, 12, ID_OK, HDLG_CLASS_BUTTON, nullptr, "OK");
	if (with_cancel)
		t.item(0, 95, 100, 50, 12, ID_CANCEL, HDLG_CLASS_BUTTON, nullptr, "Cancel");
	return t.bytes;
}

struct dialog_fixture : ::testing::Test
{
	void make(bool with_cancel = true)
	{
		// The template is kept in the fixture so that it lives as long as the dialog made from it.
		bytes = sample(with_cancel);
		dlg = host_dlg_create(bytes.data(), bytes.size(), nullptr, record_proc, 0, &cell_font);
		ASSERT_NE(dlg, nullptr);
		// Drops whatever was noted while the dialog was being created, so a test sees only what it
		// caused itself.
		seen.clear();
	}
	void TearDown() override { host_dlg_destroy(dlg); }
	host_ctl *item(uint16_t id) { return host_dlg_item(dlg, id); }
	// Goes through the dialog with a point, as a mouse would, so a disabled control or an open
	// list lying over the point has its effect.
	void click(uint16_t id)
	{
		int x, y;
		host_ctl_center(item(id), &x, &y);
		host_dlg_click(dlg, x, y);
	}
	void type(const char *text)
	{
		for (const char *c = text; *c != 0; c++)
			host_dlg_char(dlg, uint8_t(*c));
	}

	std::vector<uint8_t> bytes;
	host_dlg *dlg = nullptr;
};

TEST_F(dialog_fixture, ItemsAreLaidOutInDialogUnitsOfTheFont)
{
	make();
	int w, h;
	host_dlg_client_size(dlg, &w, &h);
	// 200 units give 300 pixels and 120 give 150. The divisions round down: the edit box's top is
	// 50 / 8 = 6.
	EXPECT_EQ(w, 200 * 6 / 4);
	EXPECT_EQ(h, 120 * 10 / 8);
	const host_rect r = host_ctl_rect(item(ID_EDIT));
	EXPECT_EQ(r.left, 70 * 6 / 4);
	EXPECT_EQ(r.top, 5 * 10 / 8);
	EXPECT_EQ(r.right, 170 * 6 / 4);
	EXPECT_EQ(host_ctl_get_kind(item(ID_TRACK)), HOST_CTL_TRACKBAR);
	EXPECT_EQ(host_ctl_get_kind(item(ID_SPIN)), HOST_CTL_UPDOWN);   // class names in any case
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "ab");
	EXPECT_FALSE(host_ctl_enabled(item(ID_OFF)));
	EXPECT_FALSE(host_dlg_has_vscroll(dlg));
	EXPECT_EQ(host_dlg_focus(dlg), item(ID_EDIT));   // the first that can take it
}

TEST_F(dialog_fixture, TabSkipsWhatCannotTakeTheFocusAndEnterAndEscapePressTheButtons)
{
	make();
	std::vector<uint16_t> order;
	// Five controls take the focus, so the fifth Tab is back at the edit box where it began and
	// the sixth repeats the first stop.
	for (int i = 0; i < 6; i++)
	{
		host_dlg_char(dlg, '\t');
		order.push_back(host_ctl_id(host_dlg_focus(dlg)));
	}
	EXPECT_EQ(order, (std::vector<uint16_t>{ ID_COMBO, ID_TRACK, ID_OK, ID_CANCEL, ID_EDIT, ID_COMBO }));
	// The focus is on the combo box here, so Enter reaches OK without OK having the focus.
	host_dlg_char(dlg, '\r');
	host_dlg_char(dlg, 27);
	EXPECT_EQ(seen, (std::vector<std::string>{ "command 16 0", "command 17 0" }));

	// without a Cancel button Escape closes; a disabled OK does nothing
	host_dlg_destroy(dlg);
	// The first dialog is destroyed before this call because make() overwrites dlg and TearDown
	// destroys only the last one.
	make(false);
	host_ctl_enable(item(ID_OK), false);
	host_dlg_char(dlg, '\r');
	host_dlg_char(dlg, 27);
	EXPECT_EQ(seen, std::vector<std::string>{ "close" });
}

TEST_F(dialog_fixture, EditBoxesTakeTextAndTheirOwnRoutineMaySwallowIt)
{
	make();
	type("c");
	host_dlg_char(dlg, 0xe9);   // é, kept as UTF-8
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "abc\xc3\xa9");
	// One backspace removes the whole character, both of its bytes.
	host_dlg_char(dlg, 8);
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "abc");
	host_dlg_char(dlg, 127);   // not a character
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "abc");
	host_ctl_select_all(item(ID_EDIT), true);
	type("z");
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "z");
	// The four are "c", é, the backspace and "z". Code 127 and the selecting told nothing.
	EXPECT_EQ(seen.size(), 4u) << "each change told";
	EXPECT_EQ(seen.back(), "command 11 " + std::to_string(HDLG_EN_CHANGE));

	seen.clear();
	std::vector<uint32_t> swallowed;
	// A result other than 0 from the routine stops the message there, while 0 lets the control
	// handle it. The last argument comes back as param.
	host_ctl_set_subclass(item(ID_EDIT), [](host_ctl *, uint32_t message, uintptr_t wparam, intptr_t, void *param) {
		if (message == HOST_WM_CHAR)
			static_cast<std::vector<uint32_t> *>(param)->push_back(uint32_t(wparam));
		return message == HOST_WM_CHAR ? 1 : 0;
	}, &swallowed);
	type("q\r");
	EXPECT_STREQ(host_ctl_text(item(ID_EDIT)), "z");
	EXPECT_EQ(swallowed, (std::vector<uint32_t>{ 'q', '\r' }));
	EXPECT_TRUE(seen.empty()) << "Enter went to the box, not to OK";

	// focus changes reach the routines of both boxes
	std::vector<std::string> focus;
	auto note = [](host_ctl *ctl, uint32_t message, uintptr_t, intptr_t, void *param) {
		if (message == HOST_WM_SETFOCUS || message == HOST_WM_KILLFOCUS)
			static_cast<std::vector<std::string> *>(param)->push_back(
			    (message == HOST_WM_SETFOCUS ? "set " : "kill ") + std::to_string(host_ctl_id(ctl)));
		return 0;
	};
	host_ctl_set_subclass(item(ID_EDIT), note, &focus);
	host_ctl_set_subclass(item(ID_COMBO), note, &focus);
	// The box losing the focus is told before the one gaining it.
	click(ID_COMBO);
	click(ID_OFF);   // disabled: nothing
	EXPECT_EQ(focus, (std::vector<std::string>{ "kill 11", "set 12" }));
}

TEST_F(dialog_fixture, ComboBoxesOpenChooseAndCloseOnClicksOutside)
{
	make();
	host_ctl *combo = item(ID_COMBO);
	for (const char *text : { "one", "two", "three" })
		host_ctl_send(combo, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text));
	// Item data is set by index, so 2 is the last of three entries and 3 is refused with -1. The
	// same -1 from HDLG_CB_GETCURSEL means that nothing is chosen, which adding entries does not
	// alter.
	host_ctl_send(combo, HDLG_CB_SETITEMDATA, 2, 33);
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_SETITEMDATA, 3, 1), -1);
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), -1);
	const host_rect r = host_ctl_rect(combo);
	const int row = cell_font.char_height + 2, x = (r.left + r.right) / 2;

	click(ID_COMBO);
	host_dlg_click(dlg, 2, 2);   // outside the list: closes, chooses nothing
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), -1);
	click(ID_COMBO);
	// Below the box come one pixel of frame and rows of 12. The click is at 40 + 1 + 24 + 6 = 71,
	// the middle of the third row.
	host_dlg_click(dlg, x, r.bottom + 1 + 2 * row + row / 2);
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), 2);
	EXPECT_STREQ(host_ctl_text(combo), "three");
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETITEMDATA, 2, 0), 33);
	click(ID_COMBO);
	host_dlg_click(dlg, x, r.bottom + 1 + 2 * row + row / 2);   // the same again: no change
	// Only the first choice of "three" is told; the click outside and the repeated choice are not.
	EXPECT_EQ(seen, std::vector<std::string>{ "command 12 1" });
	host_ctl_send(combo, HDLG_CB_RESETCONTENT, 0, 0);
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCOUNT, 0, 0), 0);
	EXPECT_STREQ(host_ctl_text(combo), "");
}

// A list longer than the room below its box shows what fits inside the
// window, and every entry is reached by the wheel and a click, or by the
// keys; Enter and Escape act on the open list, not on the buttons.
TEST_F(dialog_fixture, ALongComboListFitsTheWindowAndScrollsByWheelAndKeys)
{
	make();
	host_ctl *combo = item(ID_COMBO);
	const int count = 30;
	// The string passed is gone once the statement ends, so the box has to keep its own copy.
	for (int i = 0; i < count; i++)
		host_ctl_send(combo, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(("entry " + std::to_string(i)).c_str()));
	int w, h;
	host_dlg_client_size(dlg, &w, &h);
	const int row = cell_font.char_height + 2;
	const host_rect box = host_ctl_rect(combo);
	const int x = (box.left + box.right) / 2 - 10;
	host_rect list;
	int top, rows;

	// the mouse: the wheel down to the end, a click on the last row
	click(ID_COMBO);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	// The window is 150 high and the box ends at 40. Less 2 pixels of frame this leaves 108, or 9
	// rows of 12.
	EXPECT_EQ(rows, (h - box.bottom - 2) / row);
	EXPECT_LE(list.bottom, h);
	EXPECT_EQ(list.top, box.bottom);
	// The last possible top row is 30 - 9 = 21, so twenty notches get there only if a notch moves
	// more than one row.
	for (int i = 0; i < 20; i++)
		host_dlg_wheel(dlg, -120);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(top, count - rows) << "the wheel stops at the last row";
	EXPECT_EQ(host_dlg_scroll_pos(dlg), 0) << "the dialog itself did not move";
	host_dlg_click(dlg, x, list.top + 1 + (rows - 1) * row + row / 2);
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), count - 1);
	EXPECT_FALSE(host_ctl_dropped_list(combo, &list, &top, &rows));

	// reopened, the selection is in view; the list's bar pages it
	click(ID_COMBO);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(top, count - rows);
	// A click at the upper end of the list's bar goes back one page, from 21 to 12, and does not
	// choose the row beside it.
	host_dlg_click(dlg, list.right - 3, list.top + 2);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows)) << "still open";
	EXPECT_EQ(top, count - 2 * rows);
	host_dlg_char(dlg, 27);
	EXPECT_FALSE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), count - 1);

	// the keys: Down opens, Home, End and the arrows move and scroll, Enter takes
	host_ctl_send(combo, HDLG_CB_SETCURSEL, 0, 0);
	// Clears the notes of the choice made by mouse, so the check at the end sees only the one made
	// by keys.
	seen.clear();
	// Posted rather than called, so the key takes the way through the window's queue and
	// procedure; the loop then empties the queue.
	ASSERT_TRUE(host_post_message(host_dlg_window(dlg), HOST_WM_KEYDOWN, HOST_VK_DOWN, 0));   // as the window gets it
	while (host_dlg_pump_one() > 0)
	{
	}
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(host_ctl_dropped_highlight(combo), 0);
	host_dlg_key(dlg, HOST_VK_END);
	host_dlg_key(dlg, HOST_VK_UP);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	// End goes to 29 and Up to 28, which is within the shown rows 21 to 29, so the list does not
	// scroll back.
	EXPECT_EQ(host_ctl_dropped_highlight(combo), count - 2);
	EXPECT_EQ(top, count - rows);
	host_dlg_key(dlg, HOST_VK_HOME);
	// Eleven steps from the first entry reach 11. To show it as the last of 9 rows the list starts
	// at 11 - 8 = 3.
	for (int i = 0; i < rows + 2; i++)
		host_dlg_key(dlg, HOST_VK_DOWN);
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(top, 3) << "the highlight stays in view";
	host_dlg_char(dlg, '\r');
	EXPECT_FALSE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(host_ctl_send(combo, HDLG_CB_GETCURSEL, 0, 0), rows + 2);
	EXPECT_EQ(seen, std::vector<std::string>{ "command 12 1" }) << "a choice, and OK not pressed";
}

// A box near the window's bottom opens its list upwards when there is more
// room there, still inside the window.
TEST(DialogComboList, OpensUpwardsWhereTheRoomIsAbove)
{
	template_writer t(0x80c800c0, 200, 120, "Low");
	// The box covers pixels 125 to 140 of a window 150 high, which leaves no room for a row of 12
	// below it. Above there are (125 - 2) / 12 = 10 rows.
	t.item(HDLG_WS_TABSTOP, 70, 100, 100, 12, ID_COMBO, HDLG_CLASS_COMBOBOX, nullptr, "");
	const std::vector<uint8_t> bytes = t.bytes;
	host_dlg *dlg = host_dlg_create(bytes.data(), bytes.size(), nullptr, record_proc, 0, &cell_font);
	ASSERT_NE(dlg, nullptr);
	host_ctl *combo = host_dlg_item(dlg, ID_COMBO);
	for (int i = 0; i < 30; i++)
		host_ctl_send(combo, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("x"));
	int x, y;
	host_ctl_center(combo, &x, &y);
	host_dlg_click(dlg, x, y);
	host_rect list;
	int top, rows;
	ASSERT_TRUE(host_ctl_dropped_list(combo, &list, &top, &rows));
	EXPECT_EQ(list.bottom, host_ctl_rect(combo).top);
	EXPECT_GE(list.top, 0);
	EXPECT_EQ(rows, (host_ctl_rect(combo).top - 2) / (cell_font.char_height + 2));
	host_dlg_destroy(dlg);
}

TEST_F(dialog_fixture, TrackbarsAndUpDownControls)
{
	make();
	host_ctl *track = item(ID_TRACK);
	// The trackbar's range has its minimum in the low word and its maximum in the high word.
	host_ctl_send(track, HDLG_TBM_SETRANGE, 0, 10 | 20 << 16);
	host_ctl_send(track, HDLG_TBM_SETPOS, 1, 99);
	EXPECT_EQ(host_ctl_send(track, HDLG_TBM_GETPOS, 0, 0), 20);   // kept within the range
	const host_rect r = host_ctl_rect(track);
	host_dlg_click(dlg, r.left + 4, (r.top + r.bottom) / 2);
	EXPECT_EQ(host_ctl_send(track, HDLG_TBM_GETPOS, 0, 0), 10);

	host_ctl *spin = item(ID_SPIN);
	// The up-down control packs its range the other way round: maximum 9 in the low word, minimum
	// 1 in the high word.
	host_ctl_send(spin, HDLG_UDM_SETRANGE, 0, 9 | 1 << 16);
	int min, max;
	host_ctl_updown_range(spin, &min, &max);
	EXPECT_EQ(min, 1);
	EXPECT_EQ(max, 9);
	const host_rect s = host_ctl_rect(spin);
	host_dlg_click(dlg, (s.left + s.right) / 2, s.top + 1);
	host_dlg_click(dlg, (s.left + s.right) / 2, s.bottom - 2);
	// The upper half sends code 0 and the lower half 1. Setting ranges and positions by message
	// told the procedure nothing.
	EXPECT_EQ(seen, (std::vector<std::string>{ "hscroll 14", "vscroll 0 15", "vscroll 1 15" }));
}

} // namespace
