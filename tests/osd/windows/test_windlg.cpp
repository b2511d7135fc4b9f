// The dialogs built as in-memory templates: the template bytes, the runner
// that reads them back, the value controls, key capture and the option
// controls. The dialogs run on window records without a display: the tests
// post them the messages a user's clicks and keys become.
#include "osd/windows/windlg.h"

#include "drux/opresolv.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "osd/host/hostdialog.h"
#include "osd/windows/window.h"
#include "osd/windows/winutf8.h"

#include "dlgtest.h"
#include "faketicks.h"
#include "portmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace dlgtest;

// clang-format off
INPUT_PORTS_START(dialog_ports)
	PORT_START("IN")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Fire")
	PORT_START("PADDLE")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_NAME("Knob") PORT_SENSITIVITY(50) PORT_KEYDELTA(7)
INPUT_PORTS_END
// clang-format on

uint16_t u16_at(const uint8_t *p, size_t at) { return uint16_t(p[at] | p[at + 1] << 8); }
// The template is little-endian, low word first: the bytes c0 00 c8 80 give 0x80c800c0. Putting
// the value together from bytes also lets the offset be unaligned.
uint32_t u32_at(const uint8_t *p, size_t at) { return u16_at(p, at) | uint32_t(u16_at(p, at + 2)) << 16; }

// Reads up to a zero unit and checks no length, so the offset must point at a string that is
// terminated inside the template.
std::u16string wide_at(const uint8_t *p, size_t at)
{
	std::u16string s;
	for (char16_t c; (c = char16_t(u16_at(p, at))) != 0; at += 2)
		s += c;
	return s;
}

// What a test does to a running dialog, from its creation on.
std::function<void(host_dlg *)> on_created;
// Forwards to whatever the running test has put in on_created. It runs for each dialog created,
// including a message box that another dialog opens, so some tests below have to tell the two
// apart.
void created_hook(host_dlg *dlg)
{
	if (on_created)
		on_created(dlg);
}

// The callback given to the value controls. The parameter must point to an int that is still alive
// when the dialog ends with OK, which is when the value is stored.
void store_int(void *param, int value) { *static_cast<int *>(param) = value; }

class dialog_test : public portmachine::port_machine_test
{
protected:
	void SetUp() override
	{
		port_machine_test::SetUp();
		start(INPUT_PORTS_NAME(dialog_ports));
		ready();
		// Installed last, once the machine is started and ready, so the hook is in place only for
		// the dialogs of the test body.
		host_dlg_created_hook = created_hook;
	}
	void TearDown() override
	{
		host_dlg_created_hook = nullptr;
		// The function holds references to locals of the test that has just finished, so it must
		// not stay for a later dialog to call.
		on_created = nullptr;
		port_machine_test::TearDown();
	}

	// Blocks until the dialog ends: 1 for OK and 0 for Cancel or closing. The on_created function
	// runs inside this call, which is why it may capture the test's locals by reference.
	int run(dlg_builder *dialog) { return dlgbuild_run(machine, nullptr, dialog); }
};

/* ----- the template ----- */

TEST_F(dialog_test, TemplateHeaderAndItemsAreLaidOutAsTheStandardTemplate)
{
	dlg_builder *dialog = dlgbuild_create("Dip Switches", nullptr);
	ASSERT_NE(dialog, nullptr);
	int value = 0;
	ASSERT_EQ(dlgbuild_add_combo(dialog, "Lives", 3, store_int, &value), 0);
	ASSERT_EQ(dlgbuild_add_trackbar(dialog, "Speed", 5, 1, 255, true, store_int, &value), 0);
	ASSERT_EQ(dlgbuild_add_ok_cancel(dialog), 0);
	// The tests that read the template bytes call this first; those that go through run() leave it
	// out.
	dlgbuild_finish(dialog);
	size_t size;
	const uint8_t *t = dlgbuild_template(dialog, &size);

	EXPECT_EQ(u32_at(t, 0), 0x80c800c0u);
	EXPECT_EQ(u32_at(t, 4), 0u);
	EXPECT_EQ(u16_at(t, 8), 7);   // label+combo, label+trackbar+value, OK, Cancel
	EXPECT_EQ(u16_at(t, 10), 10);
	EXPECT_EQ(u16_at(t, 12), 10);
	EXPECT_EQ(u16_at(t, 18), 0);  // no menu
	EXPECT_EQ(u16_at(t, 20), 0);  // default class
	EXPECT_EQ(wide_at(t, 22), u"Dip Switches");
	// The title starts at byte 22 and takes 12 characters and a zero, two bytes each, so the font
	// size is at 22 + 26 = 48.
	const size_t font = 22 + 2 * (12 + 1);
	EXPECT_EQ(u16_at(t, font), 8);
	EXPECT_EQ(wide_at(t, font + 2), u"Arial");

	// the first item (the label) at the next 4-byte boundary, class as an atom
	const size_t item = (font + 2 + 2 * 6 + 3) & ~size_t(3);
	EXPECT_EQ(u32_at(t, item) & 0x50000000u, 0x50000000u);
	// An item's fixed part is 18 bytes long. The word 0xffff after it says that the class is given
	// as a number in the next word, not as a string.
	EXPECT_EQ(u16_at(t, item + 18), 0xffff);
	EXPECT_EQ(u16_at(t, item + 20), HDLG_CLASS_STATIC);
	EXPECT_EQ(wide_at(t, item + 22), u"Lives");

	host_dlg_template parsed;
	ASSERT_TRUE(host_dlg_parse_template(t, size, &parsed));
	EXPECT_EQ(parsed.point_size, 8);
	ASSERT_EQ(parsed.count, 7);
	EXPECT_EQ(parsed.items[1].class_atom, HDLG_CLASS_COMBOBOX);
	EXPECT_EQ(parsed.items[3].class_name, u"msctls_trackbar32");   // a class by name
	EXPECT_EQ(parsed.items[5].text, u"OK");
	EXPECT_EQ(parsed.items[6].text, u"Cancel");
	EXPECT_EQ(parsed.items[5].cx, 50);
	EXPECT_EQ(parsed.items[5].cy, 12);
	EXPECT_EQ(parsed.items[5].x, parsed.cx - 110);
	// Ids run on from one item to the next, even between one control and the label of the
	// following one. The trackbar test relies on this to find a value text by the trackbar's id
	// plus one.
	EXPECT_EQ(parsed.items[1].id + 1, parsed.items[2].id);
	// Releases what the first parse stored, before the same record is passed to the parser again.
	host_dlg_template_clear(&parsed);

	// a cut template is refused, and no dialog is made of it
	EXPECT_FALSE(host_dlg_parse_template(t, size - 3, &parsed));
	// Twenty bytes end inside the header, before the title at byte 22; the cut by three bytes
	// above removes only the tail of the last item.
	EXPECT_FALSE(host_dlg_parse_template(t, 20, &parsed));
	auto proc = [](host_dlg *, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
	EXPECT_EQ(host_dlg_create(t, size - 3, nullptr, proc, 0, dlg_font()), nullptr);
	// A template that cannot be run gives -1, so a caller can tell it from a cancelled dialog,
	// which gives 0.
	EXPECT_EQ(host_dlg_run(t, 20, nullptr, proc, 0, dlg_font()), -1);
	dlgbuild_free(dialog);
}

TEST_F(dialog_test, MoreRowsThanTwoHundredUnitsOpenTwoHundredHighWithAScrollBar)
{
	// Three rows stay under the 200-unit limit and twenty go over it, so both sides of the rule
	// are checked.
	for (int rows : { 3, 20 })
	{
		dlg_builder *dialog = dlgbuild_create("Rows", nullptr);
		int value = 0;
		for (int i = 0; i < rows; i++)
			ASSERT_EQ(dlgbuild_add_combo(dialog, "Row", 0, store_int, &value), 0);
		ASSERT_EQ(dlgbuild_add_ok_cancel(dialog), 0);
		dlgbuild_finish(dialog);
		size_t size;
		const uint8_t *t = dlgbuild_template(dialog, &size);
		const bool tall = dlgbuild_content_height(dialog) > 200;
		EXPECT_EQ(tall, rows == 20);
		EXPECT_EQ((u32_at(t, 0) & HDLG_WS_VSCROLL) != 0, tall) << rows;
		// Byte 16 holds the dialog's height, which is the content height up to 200 and exactly 200
		// above that.
		EXPECT_EQ(u16_at(t, 16), tall ? 200 : dlgbuild_content_height(dialog)) << rows;

		host_dlg *dlg = host_dlg_create(t, size, nullptr, [](host_dlg *, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }, 0, dlg_font());
		ASSERT_NE(dlg, nullptr);
		int w, h;
		host_dlg_client_size(dlg, &w, &h);
		// The template counts in dialog units and the window in pixels, so the expected height is
		// converted with the dialog's own font scale.
		EXPECT_EQ(h, host_dlg_units_y(dlg, tall ? 200 : dlgbuild_content_height(dialog)));
		EXPECT_EQ(host_dlg_has_vscroll(dlg), tall);
		EXPECT_EQ(host_dlg_scroll_max(dlg) > 0, tall);
		host_dlg_destroy(dlg);
		dlgbuild_free(dialog);
	}
}

TEST_F(dialog_test, TheScrollBarMovesTenUnitsALineWithinItsRange)
{
	dlg_builder *dialog = dlgbuild_create("Rows", nullptr);
	int value = 0;
	for (int i = 0; i < 20; i++)
		dlgbuild_add_combo(dialog, "Row", 0, store_int, &value);
	dlgbuild_add_ok_cancel(dialog);
	bool ran = false;
	on_created = [&](host_dlg *dlg) {
		ran = true;
		int w, h;
		host_dlg_client_size(dlg, &w, &h);
		// One scroll line is 10 dialog units, turned into pixels because the scroll position is
		// kept in pixels.
		const int line = host_dlg_units_y(dlg, 10), max = host_dlg_scroll_max(dlg);
		// Four pixels in from the right edge lies on the scroll bar. The click is handled before
		// the call returns, so the position can be checked on the next line.
		host_dlg_click(dlg, w - 4, h - 4);   // the bar's lower half: a line down
		EXPECT_EQ(host_dlg_scroll_pos(dlg), line);
		host_dlg_click(dlg, w - 4, 4);
		EXPECT_EQ(host_dlg_scroll_pos(dlg), 0);
		host_dlg_click(dlg, w - 4, 4);       // not above the top
		EXPECT_EQ(host_dlg_scroll_pos(dlg), 0);
		// Each -120 is one wheel notch down; a hundred of them go far beyond the range, so the
		// position must stop at the maximum.
		for (int i = 0; i < 100; i++)
			host_dlg_wheel(dlg, -120);
		EXPECT_EQ(host_dlg_scroll_pos(dlg), max);   // nor past the end
		// the last row's controls are now in view and take clicks
		host_ctl *ok = button(dlg, "OK");
		int x, y;
		host_ctl_center(ok, &x, &y);
		EXPECT_LT(y, h);
		// The click is posted, not carried out here: it waits in the queue until the dialog's
		// message loop runs after this function returns.
		post_click(button(dlg, "Cancel"));
	};
	EXPECT_EQ(run(dialog), 0);
	// Without this flag the test would pass without checking anything if the created hook were
	// never called.
	EXPECT_TRUE(ran);
	dlgbuild_free(dialog);
}

// The scroll requests of the dialog's bar, as the platform's scroll routine
// takes them: a step past the end stops at the end, a request at the
// current position changes nothing, the thumb goes where it is dragged.
TEST_F(dialog_test, ScrollRequestsStayWithinTheDialogsRange)
{
	dlg_builder *dialog = dlgbuild_create("Rows", nullptr);
	int value = 0;
	for (int i = 0; i < 20; i++)
		dlgbuild_add_combo(dialog, "Row", 0, store_int, &value);
	dlgbuild_add_ok_cancel(dialog);
	bool ran = false;
	on_created = [&](host_dlg *dlg) {
		ran = true;
		const int max = host_dlg_scroll_max(dlg);
		// The thumb is dragged to 20 further down. The range has to be larger than that, or the
		// position would be cut to the maximum and the check would fail for the wrong reason.
		ASSERT_GT(max, 20);
		host_dlg_set_scroll_pos(dlg, max);
		// The routine returns the position after the request, so a step that has no room to move
		// returns the old one.
		EXPECT_EQ(win_scroll_window(dlg, WIN_SB_LINEDOWN, WIN_SB_VERT, 5), max);
		EXPECT_EQ(host_dlg_scroll_pos(dlg), max);
		EXPECT_EQ(win_scroll_window(dlg, WIN_SB_TOP, WIN_SB_VERT, 5), 0);
		// The step is far larger than the range: it is cut to the maximum, which the next two
		// requests must then leave alone.
		EXPECT_EQ(win_scroll_window(dlg, WIN_SB_PAGEDOWN, WIN_SB_VERT, 100000), max);
		EXPECT_EQ(win_scroll_window(dlg, 8, WIN_SB_VERT, 5), max);          // end of scrolling: unchanged
		EXPECT_EQ(win_scroll_window(dlg, WIN_SB_LINEUP, 0, 5), max);        // a bar the dialog has not
		// the dialog's own bar message: the thumb dragged to 20
		host_send_message(host_dlg_window(dlg), HDLG_WM_VSCROLL, WIN_SB_THUMBTRACK | (20u << 16), 0);
		// The message carries the request in its low word and the thumb position in its high word,
		// hence 20 << 16. It is sent, not posted, so the new position is already in force here.
		EXPECT_EQ(host_dlg_scroll_pos(dlg), 20);
		post_click(button(dlg, "Cancel"));
	};
	EXPECT_EQ(run(dialog), 0);
	EXPECT_TRUE(ran);
	dlgbuild_free(dialog);
}

// A record of a size the platform does not know shows nothing.
TEST_F(dialog_test, AFileDialogRecordOfAnotherSizeShowsNothing)
{
	char16_t file[260] = u"x";
	win_open_file_name ofn;
	// Zeroing the record leaves each field that is not set below null or 0, so the size is the
	// only thing that differs between the two calls.
	std::memset(&ofn, 0, sizeof(ofn));
	ofn.file = file;
	ofn.max_file = 260;
	bool shown = false;
	on_created = [&](host_dlg *dlg) {
		shown = true;
		post_click(button(dlg, "Cancel"));
	};
	ofn.struct_size = 100;
	EXPECT_EQ(os_file_dialog_show(WIN_FILE_DIALOG_OPEN, &ofn), 0);
	// Both calls return 0, once for a refused record and once for a cancelled dialog; only this
	// flag tells them apart.
	EXPECT_FALSE(shown);
	ofn.struct_size = WIN_OFN_SIZE_V4;
	EXPECT_EQ(os_file_dialog_show(WIN_FILE_DIALOG_OPEN, &ofn), 0);   // cancelled
	EXPECT_TRUE(shown);
}

/* ----- running ----- */

TEST_F(dialog_test, ComboSelectionIsStoredOnOkOnly)
{
	// clang-format off
	const struct { const char *finish; int result; int stored; } cases[] = {
		{ "OK", 1, 20 },
		{ "Cancel", 0, -1 },
		{ "close", 0, -1 },
		{ "enter", 1, 20 },
		{ "escape", 0, -1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		dlg_builder *dialog = dlgbuild_create("Settings", nullptr);
		// No item has the value -1, so finding it afterwards proves that the callback was not
		// called.
		int stored = -1;
		dlgbuild_add_combo(dialog, "Difficulty", 10, store_int, &stored);
		dlgbuild_add_combo_item(dialog, "Easy", 0);
		dlgbuild_add_combo_item(dialog, "Normal", 10);
		dlgbuild_add_combo_item(dialog, "Hard", 20);
		dlgbuild_add_ok_cancel(dialog);
		int paused = -1;
		std::string initial;
		on_created = [&](host_dlg *dlg) {
			// Suspending returns the pause held at that moment and lifts it, so it must be given
			// back at once or the dialog would go on running without its pause.
			paused = win_window_ui_pause_suspend();
			win_window_ui_pause_resume(paused);
			host_ctl *combo = control(dlg, HOST_CTL_COMBOBOX);
			// "Normal" is shown first because its value, 10, is the one passed to
			// dlgbuild_add_combo; the selection goes by value, not by position.
			initial = host_ctl_text(combo);
			post_click(combo);   // opens the list
			// the list's third row, below the box
			const host_rect r = host_ctl_rect(combo);
			// The click lands in the middle of the third row: one pixel below the box, two full
			// rows, then half a row. With rows of 16 pixels that is 1 + 32 + 8 = 41 below the box.
			const int row = list_row();
			host_post_message(host_dlg_window(dlg), HOST_WM_LBUTTONDOWN, 0,
			                  host_make_point((r.left + r.right) / 2, r.bottom + 1 + 2 * row + row / 2));
			// Each way of ending is posted after the two list clicks. The queue keeps that order,
			// so "Hard" is already selected when the dialog ends, and Cancel really has a change
			// to drop.
			const std::string finish = c.finish;
			if (finish == "close")
				host_post_message(host_dlg_window(dlg), HOST_WM_CLOSE, 0, 0);
			else if (finish == "enter" || finish == "escape")
				host_post_message(host_dlg_window(dlg), HOST_WM_CHAR, finish == "enter" ? '\r' : 27, 0);
			else
				post_click(button(dlg, c.finish));
		};
		EXPECT_EQ(run(dialog), c.result) << c.finish;
		EXPECT_EQ(stored, c.stored) << c.finish;
		EXPECT_EQ(initial, "Normal");
		EXPECT_EQ(paused, 1) << "the dialog runs under the UI pause";
		// The pause count must be back at 0, or it would carry over into the next case.
		EXPECT_EQ(win_window_ui_pause_suspend(), 0) << "and releases it";
		dlgbuild_free(dialog);
	}
}

TEST_F(dialog_test, TrackbarShowsItsValueAndStoresTheFinalPosition)
{
	dlg_builder *dialog = dlgbuild_create("Analog Controls", nullptr);
	int digital = -1, sensitivity = -1;
	// The flag before the callback adds the percent sign: false shows "7" and true shows "50%".
	dlgbuild_add_trackbar(dialog, "Knob Digital Speed", 7, 1, 255, false, store_int, &digital);
	dlgbuild_add_trackbar(dialog, "Knob Sensitivity", 50, 1, 255, true, store_int, &sensitivity);
	dlgbuild_add_ok_cancel(dialog);
	on_created = [&](host_dlg *dlg) {
		host_ctl *speed = control(dlg, HOST_CTL_TRACKBAR), *sens = control(dlg, HOST_CTL_TRACKBAR, 1);
		// A trackbar's value text is the item added right after it, so its id is one higher.
		host_ctl *speed_text = host_dlg_item(dlg, uint16_t(host_ctl_id(speed) + 1));
		host_ctl *sens_text = host_dlg_item(dlg, uint16_t(host_ctl_id(sens) + 1));
		EXPECT_STREQ(host_ctl_text(speed_text), "7");
		EXPECT_STREQ(host_ctl_text(sens_text), "50%");
		// a click at the far right end moves it to the maximum and rewrites the text
		const host_rect r = host_ctl_rect(sens);
		// Clicked directly and not posted, so the rewritten text can be read on the next line.
		host_dlg_click(dlg, r.right - 2, (r.top + r.bottom) / 2);
		EXPECT_STREQ(host_ctl_text(sens_text), "255%");
		post_click(button(dlg, "OK"));
	};
	EXPECT_EQ(run(dialog), 1);
	// The slider that was not touched is stored as well on OK, with the value it started from.
	EXPECT_EQ(digital, 7);
	EXPECT_EQ(sensitivity, 255);
	dlgbuild_free(dialog);
}

TEST_F(dialog_test, AnUpDownControlStepsTheNumberBeforeItWithinItsRange)
{
	dlg_builder *dialog = dlgbuild_create("Spin", nullptr);
	const uint16_t edit = dlgbuild_add_item(dialog, HDLG_WS_CHILD | HDLG_WS_VISIBLE, 5, 5, 40, 12,
	                                        DLG_CLASS_ATOM(HDLG_CLASS_EDIT), "4", nullptr, 0);
	const uint16_t spin = dlgbuild_add_item(dialog, HDLG_WS_CHILD | HDLG_WS_VISIBLE, 46, 5, 10, 12, "msctls_updown32",
	                                        nullptr, nullptr, 0);
	// The up-down control works on the item just before it, so the edit box has to be added
	// directly ahead of it.
	ASSERT_EQ(spin, edit + 1);
	// The range is packed with the upper limit in the low word and the lower limit in the high
	// word: 5 | 1 << 16 means 1 to 5.
	dlgbuild_notify(dialog, spin, DLG_TRIGGER_INIT, HDLG_UDM_SETRANGE, 0, 5 | 1 << 16, nullptr, nullptr, nullptr);
	std::vector<std::string> texts;
	on_created = [&](host_dlg *dlg) {
		const host_rect r = host_ctl_rect(host_dlg_item(dlg, spin));
		const int x = (r.left + r.right) / 2;
		// Two clicks on the upper half, then five on the lower: from 4 the number goes to 5 and
		// stays, then 4, 3, 2, 1 and stays at 1.
		for (int y : { r.top + 1, r.top + 1, r.bottom - 2, r.bottom - 2, r.bottom - 2, r.bottom - 2, r.bottom - 2 })
		{
			host_dlg_click(dlg, x, y);
			texts.push_back(host_ctl_text(host_dlg_item(dlg, edit)));
		}
		// This dialog has no buttons, so the test itself must end it or run() would not return.
		host_dlg_end(dlg, 0);
	};
	run(dialog);
	EXPECT_EQ(texts, (std::vector<std::string>{ "5", "5", "4", "3", "2", "1", "1" }));
	dlgbuild_free(dialog);
}

/* ----- key capture ----- */

class capture_test : public dialog_test
{
protected:
	void SetUp() override
	{
		dialog_test::SetUp();
		// The capture hooks are global; they are saved here so that TearDown can put them back for
		// the other tests.
		saved = dlg_capture;
		// The lambda captures nothing and reaches the test's action through the static
		// idle_action, which may be empty.
		dlg_capture.idle = [] {
			if (idle_action)
				idle_action();
		};
	}
	void TearDown() override
	{
		// The hooks are restored before the action is dropped and before the base class takes the
		// machine down.
		dlg_capture = saved;
		idle_action = nullptr;
		dialog_test::TearDown();
	}

	std::string seq_of(const input_field_config *f, int type = SEQ_TYPE_STANDARD)
	{
		dynstr str;
		dynstr_init(&str);
		input_seq_to_tokens(machine, &str, input_field_seq(f, type));
		// The text is copied into a std::string first, because dynstr_destroy releases the buffer
		// it was read from.
		std::string text = dynstr_text(&str);
		dynstr_destroy(&str);
		return text;
	}

	static inline std::function<void()> idle_action;
	dlg_capture_ops saved;
	// Ticks per second of the fake clock, so the two thirds of a second that end a recording are
	// 400000 ticks.
	static constexpr osd_ticks_t RATE = 600000;
	fake_ticks clock{ RATE };
};

TEST_F(capture_test, ARowRecordsAnInjectedKeySequenceOkStoresItCancelDoesNot)
{
	const input_field_config *fire = field("IN", 0x01);
	const std::string before = seq_of(fire);
	// Cancel goes first, while the field still has its original sequence; the OK round then
	// replaces it.
	for (bool ok : { false, true })
	{
		dlg_builder *dialog = dlgbuild_create("Miscellaneous Input", nullptr);
		ASSERT_EQ(dlgbuild_add_keycapture(dialog, machine, fire), 0);
		dlgbuild_add_ok_cancel(dialog);
		host_dlg *running = nullptr;
		int step = 0;
		std::string shown, while_capturing_head;
		bool list_headed_by_dialog = false;
		int pause_during = -1;
		// Called by the capture loop when it has nothing else to do. The step counter spreads the
		// key press, the release and the end over separate turns, so that the loop polls the input
		// between them.
		idle_action = [&] {
			// each turn of the capture loop: press A, release it, then let the
			// recording end two thirds of a second later
			list_headed_by_dialog = window_list != nullptr && window_list->hwnd == host_dlg_window(running);
			// The value expected here is 0: the dialog gives up its pause while it records, since
			// a paused machine would not read the keys. Whatever is returned is given back
			// unchanged.
			pause_during = win_window_ui_pause_suspend();
			win_window_ui_pause_resume(pause_during);
			host_ctl *edit = control(running, HOST_CTL_EDIT);
			switch (step++)
			{
				case 0:
					// typing into the box never edits it; a click selects its text
					EXPECT_STREQ(host_ctl_text(edit), shown.c_str());
					// The typed 'x' and the click posted by on_created have been handled by now,
					// so this sees their result: the text is the same and fully selected.
					EXPECT_TRUE(host_ctl_all_selected(edit));
					press(ITEM_ID_A);
					break;
				case 1: press(ITEM_ID_A, false); break;
				default:
					// the recording ends two thirds of a second after the last key
					clock.advance(RATE);
					post_click(button(running, ok ? "OK" : "Cancel"));
					break;
			}
		};
		on_created = [&](host_dlg *dlg) {
			running = dlg;
			host_ctl *edit = control(dlg, HOST_CTL_EDIT);
			shown = host_ctl_text(edit);
			// Posted ahead of the click that starts the capture, so the character reaches the box
			// while it is still idle.
			host_post_message(host_dlg_window(dlg), HOST_WM_CHAR, 'x', 0);
			post_click(edit);
		};
		win_window_info *list_before = window_list;
		EXPECT_EQ(run(dialog), ok ? 1 : 0);
		// Fewer than three turns would mean that the press, the release and the end did not all
		// take place.
		EXPECT_GE(step, 3);
		EXPECT_TRUE(list_headed_by_dialog);
		EXPECT_EQ(pause_during, 0) << "input is polled while capturing";
		// While capturing, the dialog puts its own window at the head of the list; it must take it
		// out again, or the list would point at a window that is gone.
		EXPECT_EQ(window_list, list_before);
		EXPECT_EQ(win_window_ui_pause_suspend(), 0);
		EXPECT_FALSE(shown.empty()) << "the current sequence's text";
		EXPECT_EQ(seq_of(fire), ok ? "KEYCODE_A" : before) << ok;
		dlgbuild_free(dialog);
	}
}

TEST_F(capture_test, ClosingTheDialogMidCaptureRestoresTheWindowListAndThePause)
{
	const input_field_config *fire = field("IN", 0x01);
	const std::string before = seq_of(fire);
	for (const char *how : { "close", "quit" })
	{
		dlg_builder *dialog = dlgbuild_create("Input", nullptr);
		dlgbuild_add_keycapture(dialog, machine, fire);
		dlgbuild_add_ok_cancel(dialog);
		host_dlg *running = nullptr;
		int turns = 0;
		idle_action = [&] {
			// Only the first turn acts. The count is checked to be exactly 1 afterwards, so the
			// capture must stop at once and not wait for the recording to finish.
			if (turns++ == 0)
			{
				// B is still held when the dialog goes away, so the recording is unfinished and
				// the field must keep its old sequence.
				press(ITEM_ID_B);
				if (std::strcmp(how, "close") == 0)
					host_post_message(host_dlg_window(running), HOST_WM_CLOSE, 0, 0);
				else
					host_post_quit_message(0);
			}
		};
		on_created = [&](host_dlg *dlg) {
			running = dlg;
			post_click(control(dlg, HOST_CTL_EDIT));
		};
		win_window_info *list_before = window_list;
		EXPECT_EQ(run(dialog), 0) << how;
		EXPECT_EQ(turns, 1) << how;
		EXPECT_EQ(window_list, list_before) << how;
		EXPECT_EQ(win_window_ui_pause_suspend(), 0) << how;
		EXPECT_EQ(seq_of(fire), before) << how;
		// Released here so that the second round does not start with the key already down.
		press(ITEM_ID_B, false);
		if (std::strcmp(how, "quit") == 0)
		{
			host_msg msg;
			// Passing true also takes the message off the queue, so the quit cannot end a later
			// dialog.
			ASSERT_TRUE(host_peek_message(&msg, true));
			EXPECT_EQ(msg.message, HOST_WM_QUIT) << "the quit is kept for the outer loop";
		}
		dlgbuild_free(dialog);
	}
}

TEST_F(dialog_test, AnAnalogFieldHasThreeRows)
{
	dlg_builder *dialog = dlgbuild_create("Input", nullptr);
	ASSERT_EQ(dlgbuild_add_keycapture(dialog, machine, field("PADDLE", 0xff)), 0);
	dlgbuild_finish(dialog);
	size_t size;
	const uint8_t *t = dlgbuild_template(dialog, &size);
	host_dlg_template parsed;
	ASSERT_TRUE(host_dlg_parse_template(t, size, &parsed));
	// Three rows of a label and an edit box make six items: the labels are at 0, 2 and 4, each
	// with its box right after it.
	ASSERT_EQ(parsed.count, 6);
	EXPECT_EQ(parsed.items[0].text, u"Knob Analog");
	EXPECT_EQ(parsed.items[2].text, u"Knob Dec");
	EXPECT_EQ(parsed.items[4].text, u"Knob Inc");
	EXPECT_EQ(parsed.items[1].class_atom, HDLG_CLASS_EDIT);
	host_dlg_template_clear(&parsed);
	dlgbuild_free(dialog);
}

/* ----- option controls ----- */

// clang-format off
OPTION_GUIDE_START(disk_guide)
	OPTION_INT('H', "heads", "Heads")
	OPTION_INT('T', "tracks", "Tracks")
	OPTION_ENUM_START('D', "density", "Density")
		OPTION_ENUM(1, "sd", "Single")
		OPTION_ENUM(2, "dd", "Double")
	OPTION_ENUM_END
OPTION_GUIDE_END
// clang-format on

class option_test : public dialog_test
{
protected:
	// A dialog with a combo box and an edit box, run until fn is done with them.
	void with_controls(const std::function<void(host_ctl *combo, host_ctl *edit)> &fn)
	{
		dlg_builder *dialog = dlgbuild_create("Options", nullptr);
		// The combo box gives its class as an atom and the edit box as the name "Edit", so both
		// ways of naming a class are used.
		dlgbuild_add_item(dialog, HDLG_WS_CHILD | HDLG_WS_VISIBLE, 5, 5, 100, 12, DLG_CLASS_ATOM(HDLG_CLASS_COMBOBOX),
		                  nullptr, nullptr, 0);
		dlgbuild_add_item(dialog, HDLG_WS_CHILD | HDLG_WS_VISIBLE, 5, 20, 100, 12, "Edit", nullptr, nullptr, 0);
		on_created = [&](host_dlg *dlg) {
			// The checks run while the dialog is being created, and it is ended right after them.
			// An ASSERT that fails inside fn returns only from fn, so the dialog still ends.
			fn(control(dlg, HOST_CTL_COMBOBOX), control(dlg, HOST_CTL_EDIT));
			host_dlg_end(dlg, 0);
		};
		run(dialog);
		dlgbuild_free(dialog);
	}
};

TEST_F(option_test, ValuesListsAndTheEnabledRule)
{
	// The density entry is third in the guide, after heads and tracks; its own values follow it.
	const option_guide *heads = &disk_guide[0], *density = &disk_guide[2];
	// clang-format off
	const struct { const option_guide *guide; const char *spec; std::vector<std::string> items; const char *selected; bool enabled; } cases[] = {
		{ heads,   "H1-[2]T40",   { "1", "2" }, "2", true },
		{ heads,   "H[1]T40",     { "1" }, "1", false },          // a single allowed value
		{ heads,   "H1/[4]/6T40", { "1", "4", "6" }, "4", true },
		{ density, "D[1]/2",      { "Single", "Double" }, "Single", true },
		{ heads,   nullptr,       { "N/A" }, "N/A", false },      // a format without a specification
		{ nullptr, "H1-2",        { "N/A" }, "N/A", false },
	};
	// clang-format on
	for (const auto &c : cases)
		with_controls([&](host_ctl *combo, host_ctl *edit) {
			const std::string what = c.spec != nullptr ? c.spec : "(none)";
			// In a specification the letter names the option, '-' gives a range, '/' separates
			// values and brackets mark the default: "H1/[4]/6" lists 1, 4 and 6 with 4 selected.
			// Without a guide or a specification the only entry is "N/A".
			opcntrl_setup(combo, c.guide, c.spec);
			EXPECT_EQ(entries(combo), c.items) << what;
			EXPECT_STREQ(host_ctl_text(combo), c.selected) << what;
			// A control is enabled only when there is a choice to make: one allowed value, as in
			// "H[1]", leaves it disabled.
			EXPECT_EQ(host_ctl_enabled(combo), c.enabled) << what;
			if (c.guide == heads)
			{
				opcntrl_setup(edit, c.guide, c.spec);
				EXPECT_EQ(host_ctl_enabled(edit), c.enabled) << what;
			}
		});
}

TEST_F(option_test, RefillKeepsTheSelectedTextApplyAdjustAndCheck)
{
	with_controls([&](host_ctl *combo, host_ctl *edit) {
		const option_guide *heads = &disk_guide[0], *density = &disk_guide[2];
		opcntrl_setup(combo, heads, "H1-[2]T40");
		host_ctl_send(combo, HDLG_CB_SETCURSEL, 0, 0);   // "1"
		// The range 1 to 4 still holds "1", so the user's choice wins over the new default, 4.
		opcntrl_fill_combo(combo, heads, "H1-[4]T40");   // the type changed
		EXPECT_STREQ(host_ctl_text(combo), "1");
		// The range 2 to 3 has no "1", so the selection falls back to the bracketed 3.
		opcntrl_fill_combo(combo, heads, "H2-[3]T40");   // "1" is gone: the default
		EXPECT_STREQ(host_ctl_text(combo), "3");

		option_resolution *res = option_resolution_create(disk_guide, "H2-[3]T40D[1]/2");
		ASSERT_NE(res, nullptr);
		// The control remembers the guide entry it was last filled with, so this writes only the
		// heads value, 3.
		EXPECT_EQ(opcntrl_apply(combo, res), OPTIONRESOLUTION_ERROR_SUCCESS);
		// The same combo box now serves the density option; row 1, "Double", stands for the value
		// 2, which differs from the default 1.
		opcntrl_setup(combo, density, "D[1]/2");
		host_ctl_send(combo, HDLG_CB_SETCURSEL, 1, 0);
		EXPECT_EQ(opcntrl_apply(combo, res), OPTIONRESOLUTION_ERROR_SUCCESS);
		EXPECT_EQ(option_resolution_finish(res), OPTIONRESOLUTION_ERROR_SUCCESS);
		EXPECT_EQ(option_resolution_lookup_int(res, 'H'), 3);
		EXPECT_EQ(option_resolution_lookup_int(res, 'D'), 2);
		option_resolution_close(res);
		// This edit box has not been set up yet, so there is no option to apply; the call must
		// fail although no resolution is given.
		EXPECT_NE(opcntrl_apply(edit, nullptr), OPTIONRESOLUTION_ERROR_SUCCESS);   // no guide

		// the edit box: default text, steps to the nearest allowed value, bad text restored
		opcntrl_setup(edit, heads, "H1/[4]/6T40");
		EXPECT_STREQ(host_ctl_text(edit), "4");
		// A step goes to the next allowed value, not to the next number: 4 becomes 6, and a
		// further step up stays at 6 because nothing lies above it.
		opcntrl_adjust(edit, 1);
		EXPECT_STREQ(host_ctl_text(edit), "6");
		opcntrl_adjust(edit, 1);
		EXPECT_STREQ(host_ctl_text(edit), "6");
		opcntrl_adjust(edit, -1);
		EXPECT_STREQ(host_ctl_text(edit), "4");
		EXPECT_TRUE(opcntrl_check(edit));
		host_ctl_set_text(edit, "5");
		// The check does not only report: it puts "4" back in the box in place of the 5, which is
		// not in the list.
		EXPECT_FALSE(opcntrl_check(edit));
		EXPECT_STREQ(host_ctl_text(edit), "4");
		EXPECT_TRUE(opcntrl_check(combo));
	});
}

/* ----- file dialogs ----- */

class file_dialog_test : public dialog_test
{
protected:
	void SetUp() override
	{
		dialog_test::SetUp();
		// The directory tree sits one level below the temporary directory, so going up from it or
		// naming a path beside it stays within the test's own files.
		root = dir.path() + "/states";
		ASSERT_EQ(mkdir(root.c_str(), 0777), 0);
		ASSERT_EQ(mkdir((root + "/sub").c_str(), 0777), 0);
		// The names differ in the case of the extension, in type and in depth, to try the filter
		// and the directory list together.
		for (const char *name : { "b.sta", "a.STA", "notes.txt", "sub/deep.sta" })
			std::ofstream(root + "/" + name) << "x";
	}
	// The file list is the dialog's first combo box; the file type is its second, index 1.
	std::vector<std::string> listed(host_dlg *dlg) { return entries(control(dlg, HOST_CTL_COMBOBOX)); }
	std::string root;
};

TEST_F(file_dialog_test, TheListFollowsTheTypeAndTheDirectoryAndOkReturnsThePath)
{
	const char *filter = "State Files (*.sta)|*.sta|All Files (*.*)|*.*|";
	char name[260] = "b.sta";
	on_created = [&](host_dlg *dlg) {
		// The parent and the directories come first, then the files in order. The pattern ignores
		// case, so *.sta takes a.STA as well.
		EXPECT_EQ(listed(dlg), (std::vector<std::string>{ "../", "sub/", "a.STA", "b.sta" }));
		host_ctl *type = control(dlg, HOST_CTL_COMBOBOX, 1);
		EXPECT_STREQ(host_ctl_text(type), "State Files (*.sta)");
		EXPECT_STREQ(host_ctl_text(control(dlg, HOST_CTL_EDIT)), "b.sta");
		pick(type, 1);
		EXPECT_EQ(listed(dlg), (std::vector<std::string>{ "../", "sub/", "a.STA", "b.sta", "notes.txt" }));
		// Picking a directory does not end the dialog; it fills the list anew, so index 1 means
		// "sub/" here and "deep.sta" two lines further down.
		pick(control(dlg, HOST_CTL_COMBOBOX), 1);   // into sub/
		EXPECT_EQ(listed(dlg), (std::vector<std::string>{ "../", "deep.sta" }));
		pick(control(dlg, HOST_CTL_COMBOBOX), 1);
		EXPECT_STREQ(host_ctl_text(control(dlg, HOST_CTL_EDIT)), "deep.sta");
		post_click(button(dlg, "OK"));
	};
	int type = -1;
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_OPEN, nullptr, filter, root.c_str(), name, sizeof(name),
	                             DLG_OFN_FILEMUSTEXIST, nullptr, nullptr, &type), 1);
	EXPECT_EQ(std::string(name), root + "/sub/deep.sta");
	// The type comes back as an index counted from 0, so 1 is "All Files".
	EXPECT_EQ(type, 1);
}

TEST_F(file_dialog_test, AMissingFileKeepsAnOpenDialogOpenAndCancelChangesNothing)
{
	char name[260] = "missing.sta";
	int oks = 0;
	on_created = [&](host_dlg *dlg) {
		host_ctl *ok = button(dlg, "OK");
		int x, y;
		host_ctl_center(ok, &x, &y);
		// The click goes straight to the dialog, so it can be seen at once that OK was refused; a
		// posted click would still be waiting.
		host_dlg_click(dlg, x, y);
		oks++;
		EXPECT_FALSE(host_dlg_ended(dlg));
		post_click(button(dlg, "Cancel"));
	};
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_OPEN, nullptr, "All Files (*.*)|*.*|", root.c_str(), name,
	                             sizeof(name), DLG_OFN_FILEMUSTEXIST), 0);
	EXPECT_EQ(oks, 1);
	EXPECT_STREQ(name, "missing.sta");

	// a save dialog takes a new name, and a long result is cut to the buffer
	char small[16] = "new.sta";
	on_created = [&](host_dlg *dlg) { post_click(button(dlg, "OK")); };
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_SAVE, nullptr, "All Files (*.*)|*.*|", root.c_str(), small,
	                             sizeof(small)), 1);
	// The buffer of 16 has room for 15 characters and the ending zero, so the caller gets the
	// start of the path and must not take it for a whole one.
	EXPECT_EQ(std::string(small), (root + "/new.sta").substr(0, 15));
}

TEST_F(file_dialog_test, SavingOverAFileAsksFirst)
{
	char name[260] = "b.sta";
	std::vector<std::string> seen;
	int prompts = 0;
	on_created = [&](host_dlg *dlg) {
		// The question is a dialog too and comes through the same hook, nested inside the press of
		// OK below. It is told apart by having no edit box.
		if (control(dlg, HOST_CTL_EDIT) == nullptr)
		{
			// the question: no the first time, yes the second
			seen.push_back(host_ctl_text(control(dlg, HOST_CTL_STATIC)));
			dlgtest::press(button(dlg, prompts++ == 0 ? "Cancel" : "OK"));
			return;
		}
		// The press returns only after the question has been asked and answered, so the state of
		// the file dialog can be checked right away.
		dlgtest::press(button(dlg, "OK"));
		EXPECT_FALSE(host_dlg_ended(dlg)) << "kept open after no";
		dlgtest::press(button(dlg, "OK"));
		EXPECT_TRUE(host_dlg_ended(dlg));
	};
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_SAVE, nullptr, "All Files (*.*)|*.*|", root.c_str(), name,
	                             sizeof(name)), 1);
	// Two equal entries show that the question is put again on the second OK; the first no is not
	// remembered.
	EXPECT_EQ(seen, std::vector<std::string>(2, "b.sta already exists. Replace it?"));
	EXPECT_EQ(std::string(name), root + "/b.sta");
}

// A name in a directory that does not exist is refused with a message, in
// an open and in a save dialog alike, whatever flags the caller gave; one in
// a directory that exists is taken.
TEST_F(file_dialog_test, ANameInAMissingDirectoryIsRefusedWithAMessage)
{
	for (int mode : { DLG_FILE_OPEN, DLG_FILE_SAVE })
	{
		SCOPED_TRACE(mode);
		std::vector<std::string> messages;
		char name[260] = "nodir/x.sta";
		on_created = [&](host_dlg *dlg) {
			if (control(dlg, HOST_CTL_EDIT) == nullptr)
			{
				messages.push_back(host_ctl_text(control(dlg, HOST_CTL_STATIC)));
				// The question about replacing a file has a Cancel button, while a plain message
				// has only OK.
				EXPECT_EQ(button(dlg, "Cancel"), nullptr) << "a message, not a question";
				dlgtest::press(button(dlg, "OK"));
				return;
			}
			dlgtest::press(button(dlg, "OK"));
			EXPECT_FALSE(host_dlg_ended(dlg));
			if (mode == DLG_FILE_SAVE)
			{
				// The name is relative to the directory shown, root, so it leads into the existing
				// sub directory; the file itself need not exist for a save.
				host_ctl_set_text(control(dlg, HOST_CTL_EDIT), "sub/new.sta");
				dlgtest::press(button(dlg, "OK"));
			}
			// The open dialog still waits here and has to be cancelled. In a save it would also
			// end the dialog if the second name were refused, so that the test fails and does not
			// hang.
			if (!host_dlg_ended(dlg))
				dlgtest::press(button(dlg, "Cancel"));
		};
		const int chosen = os_file_dialog_run(machine, nullptr, mode, nullptr, "All Files (*.*)|*.*|", root.c_str(),
		                                      name, sizeof(name));
		EXPECT_EQ(messages, std::vector<std::string>{ "nodir/x.sta: path does not exist. Check the path and try again." });
		EXPECT_EQ(chosen, mode == DLG_FILE_SAVE);
		// A cancelled dialog leaves the caller's buffer as it was, so the open case still holds
		// the name passed in.
		EXPECT_EQ(std::string(name), mode == DLG_FILE_SAVE ? root + "/sub/new.sta" : "nodir/x.sta");
		// Refusing the name must not create the directory either.
		EXPECT_NE(access((root + "/nodir").c_str(), F_OK), 0);
	}
}

// OK gives the chosen file's full path, as the platform's dialog does,
// whether the dialog started in the current directory, in a relative one or
// in a full one.
TEST_F(file_dialog_test, OkGivesTheFullPathWhereverTheDialogStarted)
{
	char saved[4096];
	ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
	ASSERT_EQ(chdir(dir.path().c_str()), 0);
	char here[4096];
	// The directory is read back and not taken from dir.path(), because getcwd gives the path with
	// symbolic links resolved, and that may be spelled differently.
	ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
	const std::string states = std::string(here) + "/states";
	// With no initial directory the typed name counts from the current one. The "." and ".." parts
	// must be gone from the result: "states/sub" with "../a.STA" gives states/a.STA.
	const struct { const char *initial; const char *typed; std::string result; } cases[] = {
		{ nullptr, "states/b.sta", states + "/b.sta" },
		{ "states", "b.sta", states + "/b.sta" },
		{ "states/sub", "../a.STA", states + "/a.STA" },
		{ "./states/sub/..", "sub/deep.sta", states + "/sub/deep.sta" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.typed);
		char name[260] = "";
		on_created = [&](host_dlg *dlg) {
			host_ctl_set_text(control(dlg, HOST_CTL_EDIT), c.typed);
			post_click(button(dlg, "OK"));
		};
		EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_OPEN, nullptr, "All Files (*.*)|*.*|", c.initial, name,
		                             sizeof(name), DLG_OFN_FILEMUSTEXIST), 1);
		EXPECT_EQ(std::string(name), c.result);
	}
	// The current directory belongs to the whole process, so it is put back for the tests that
	// follow.
	ASSERT_EQ(chdir(saved), 0);
}

// A directory of more files than the window has room for: the open list
// stays inside the dialog, and its last file is reached by the keys and by
// the wheel and a click.
TEST_F(file_dialog_test, EveryFileOfALongDirectoryIsReachedInTheList)
{
	std::vector<std::string> files;
	for (int i = 0; i < 40; i++)
	{
		// Numbers from 10 to 49 all have two digits, so the order by name is also the order by
		// number and f49.sta is last.
		files.push_back("f" + std::to_string(10 + i) + ".sta");
		std::ofstream(root + "/" + files.back()) << "x";
	}
	char name[260] = "";
	on_created = [&](host_dlg *dlg) {
		host_ctl *list = control(dlg, HOST_CTL_COMBOBOX);
		host_ctl *edit = control(dlg, HOST_CTL_EDIT);
		const int count = int(host_ctl_send(list, HDLG_CB_GETCOUNT, 0, 0));
		EXPECT_EQ(count, 2 + 2 + 40);   // "../", "sub/", a.STA, b.sta and the forty
		int w, h;
		host_dlg_client_size(dlg, &w, &h);
		dlgtest::press(list);
		host_rect shown{};
		int top = 0, rows = 0;
		// The list has to be open for this call to give its rectangle and the number of rows in
		// view.
		EXPECT_TRUE(host_ctl_dropped_list(list, &shown, &top, &rows));
		EXPECT_LE(shown.bottom, h) << "cut by the dialog's edge";
		// Fewer rows in view than entries means that the list really has to scroll to reach the
		// last file.
		EXPECT_LT(rows, count);
		// End moves to the last row and Enter takes it, which closes the list and fills the edit
		// box.
		host_dlg_key(dlg, HOST_VK_END);
		host_dlg_char(dlg, '\r');
		EXPECT_STREQ(host_ctl_text(edit), "f49.sta");
		EXPECT_FALSE(host_dlg_ended(dlg)) << "Enter chose the file, it did not press OK";
		// Of the 44 entries the last has index 43, so count - 2 is 42, the one before it, f48.sta;
		// a different file proves that this pick worked too.
		pick(list, count - 2);
		EXPECT_STREQ(host_ctl_text(edit), "f48.sta");
		dlgtest::press(button(dlg, "OK"));
		if (!host_dlg_ended(dlg))
			dlgtest::press(button(dlg, "Cancel"));
	};
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_OPEN, nullptr, "State Files (*.sta)|*.sta|", root.c_str(),
	                             name, sizeof(name), DLG_OFN_FILEMUSTEXIST), 1);
	EXPECT_EQ(std::string(name), root + "/f48.sta");
}

TEST_F(file_dialog_test, APanelSitsBelowAndHearsOfTypeChanges)
{
	// The panel gets no OK or Cancel of its own; the buttons of the file dialog end both.
	dlg_builder *panel = dlgbuild_create("", nullptr);
	int stored = -1;
	dlgbuild_add_combo(panel, "Heads:", 2, store_int, &stored);
	dlgbuild_add_combo_item(panel, "1", 1);
	dlgbuild_add_combo_item(panel, "2", 2);
	std::vector<int> changes;
	on_created = [&](host_dlg *dlg) {
		host_ctl *heads = nullptr;
		// The file dialog's own controls have ids from 0x7000 up, so a combo box below that must
		// come from the panel.
		for (int i = 0; i < host_dlg_item_count(dlg); i++)
			if (host_ctl_id(host_dlg_item_at(dlg, i)) < 0x7000 && host_ctl_get_kind(host_dlg_item_at(dlg, i)) == HOST_CTL_COMBOBOX)
				heads = host_dlg_item_at(dlg, i);
		ASSERT_NE(heads, nullptr);
		EXPECT_STREQ(host_ctl_text(heads), "2");
		// Compared with the type box, which belongs to the file dialog: the panel's controls must
		// begin under its lower edge.
		EXPECT_GT(host_ctl_rect(heads).top, host_ctl_rect(control(dlg, HOST_CTL_COMBOBOX, 1)).bottom);
		pick(control(dlg, HOST_CTL_COMBOBOX, 1), 1);
		pick(heads, 0);
		post_click(button(dlg, "OK"));
	};
	char name[260] = "disk.img";
	// The callback captures nothing and gets the list through its parameter, in the same way as
	// store_int.
	auto changed = [](dlg_builder *, host_dlg *, int index, void *param) {
		static_cast<std::vector<int> *>(param)->push_back(index);
	};
	EXPECT_EQ(os_file_dialog_run(machine, nullptr, DLG_FILE_SAVE, panel, "Single (*.img)|*.img|Double (*.dsk)|*.dsk|",
	                             root.c_str(), name, sizeof(name), 0, changed, &changes), 1);
	// The 0 is reported for the type the dialog opens with and the 1 for the pick, so a panel can
	// set itself up without a change by the user.
	EXPECT_EQ(changes, (std::vector<int>{ 0, 1 }));
	// Picking the panel's first row gives the value 1, which is stored because the file dialog
	// ended with OK.
	EXPECT_EQ(stored, 1);
	// The file dialog does not take over the panel; the caller still owns it and frees it after
	// the run.
	dlgbuild_free(panel);
}

} // namespace
