// The user-interface core: text layout, boxes, the popup's lifetime, the
// pause dimming, the in-game keys, and the start-up screens with their texts.
#include "emu/ui.h"
#include "emu/inptport.h"
#include "emu/uiinput.h"
#include "emu/inputx.h"

#include "emu/rendfont.h"
#include "emu/uislider.h"
#include "faketicks.h"
#include "testcpu.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using uitest::ui_fixture;

// Adds two helpers to the shared fixture: one lays text out without drawing it, the other reads
// the head of the interface container's item list. The tests call boot() before using either, and
// run_start() as well when they need frames to run.
class ui_core : public ui_fixture
{
protected:
	struct extent
	{
		// No layout gives a negative size, so -1 marks an output that the call left unwritten.
		float width = -1.0f, height = -1.0f;
	};

	extent measure(const char *text, float wrapwidth, int wrap, int justify = JUSTIFY_LEFT)
	{
		extent e;
		// DRAW_NONE makes this a pure measurement, so the two colours can be 0.
		ui_draw_text_full(render_container_get_ui(), text, 0.0f, 0.0f, wrapwidth, justify, wrap, DRAW_NONE, 0, 0,
		                  &e.width, &e.height);
		return e;
	}

	const container_item *first_item() { return render_container_get_ui()->items; }
};

TEST_F(ui_core, TextLayoutWrapsTruncatesAndStops)
{
	boot();
	const float h = ui_get_line_height();
	ASSERT_GT(h, 0.0f);
	// Expected sizes are built from the font's own widths, so the checks hold whatever font is in
	// use. The 0.0001 added to wrap widths below keeps rounding from pushing out a text that just
	// fits.
	const float w_ab = ui_get_string_width("aaa bbb");
	const float w_aaa = ui_get_string_width("aaa");

	// word wrap breaks at the space that still fits
	extent e = measure("aaa bbb ccc", w_ab + 0.0001f, WRAP_WORD);
	// "aaa bbb" fills the first line and "ccc" goes to the second. The space at the break adds
	// nothing to the width.
	EXPECT_FLOAT_EQ(e.height, 2 * h);
	EXPECT_FLOAT_EQ(e.width, w_ab);

	// newlines end lines; a line of its own counts
	e = measure("a\n\nb", 1.0f, WRAP_WORD);
	// The three lines are "a", an empty one and "b".
	EXPECT_FLOAT_EQ(e.height, 3 * h);

	// a word wider than the line is cut at a character
	e = measure("aaaaaaaa", w_aaa + 0.0001f, WRAP_WORD);
	// Eight letters at three to a line make lines of 3, 3 and 2.
	EXPECT_FLOAT_EQ(e.height, 3 * h);
	EXPECT_LE(e.width, w_aaa + 0.0001f);

	// a space that starts the line is its break point: the line ends empty
	// there and the word starts the next one
	e = measure(" aaaaaaaa", w_aaa + 0.0001f, WRAP_WORD);
	// One empty line, then the eight letters as 3, 3 and 2, make four.
	EXPECT_FLOAT_EQ(e.height, 4 * h);
	EXPECT_FLOAT_EQ(e.width, w_aaa);

	// narrower than one character: one character per line, and it ends
	e = measure("abc", 0.0001f, WRAP_WORD);
	EXPECT_FLOAT_EQ(e.height, 3 * h);

	// truncation leaves room for three dots, and lays out one line
	const float w_dots = 3 * ui_get_char_width('.');
	e = measure("aaaaaaaaaaaaaaaa", w_aaa + w_dots + 0.0001f, WRAP_TRUNCATE);
	EXPECT_FLOAT_EQ(e.width, w_aaa + w_dots);

	// no wrapping: one line as wide as the text
	e = measure("aaa bbb ccc", 0.01f, WRAP_NEVER);
	EXPECT_FLOAT_EQ(e.width, ui_get_string_width("aaa bbb ccc"));

	// a decoding error ends the layout; what came before counts
	e = measure("ab\xff" "cd\nef", 1.0f, WRAP_WORD);
	EXPECT_FLOAT_EQ(e.width, ui_get_string_width("ab"));
	EXPECT_FLOAT_EQ(e.height, h);

	// a wrap width of 0 with wrapping on writes no output
	e = measure("abc", 0.0f, WRAP_WORD);
	// The extent still holds its starting values, so a caller has to preset its outputs if it may
	// pass a width of 0.
	EXPECT_EQ(e.width, -1.0f);
	EXPECT_EQ(e.height, -1.0f);
}

TEST(ui_text, CopiesAreCutAtAWholeCharacter)
{
	const struct
	{
		const char *text;
		// The size counts the terminator. With 3, "a" and the two-byte character after it would
		// need 4, so only "a" is kept. With 6, five bytes are left for two three-byte characters,
		// so the second is dropped whole.
		size_t      size;
		const char *expected;
	} cases[] = { { "abc", 4, "abc" }, { "abcd", 4, "abc" }, { "a\xc3\xa9", 3, "a" }, { "a\xc3\xa9", 4, "a\xc3\xa9" },
	              { "\xe2\x82\xac\xe2\x82\xac", 6, "\xe2\x82\xac" }, { "abc", 1, "" } };
	for (const auto &c : cases)
	{
		char buffer[16];
		// The filler makes a stray write visible: the byte at index size has to be 'z' still. The
		// largest size is 6, so that index lies inside the 16 bytes.
		std::memset(buffer, 'z', sizeof(buffer));
		ui_copy_whole_chars(buffer, c.size, c.text);
		EXPECT_STREQ(buffer, c.expected) << c.text << " " << c.size;
		EXPECT_EQ(buffer[c.size], 'z') << "written past the buffer";
	}
}

// Characters the built-in font lacks are spelt out; Latin-1 stays as it is.
TEST(ui_text, ReadableTextSpellsOutWhatTheFontLacks)
{
	render_font *font = render_font_alloc(nullptr);
	// The arrows and pi have names of their own. A character without one becomes U+ and at least
	// four hex digits, as the euro sign and the tab show.
	const struct
	{
		const char *text, *expected;
	} cases[] = { { "SHIFT", "SHIFT" }, { "\xc2\xa5 \xc3\xa9", "\xc2\xa5 \xc3\xa9" }, { "\xe2\x86\x91", "Up" },
	              { "\xe2\x86\x93", "Down" }, { "\xe2\x86\x90", "Left" }, { "\xe2\x86\x92", "Right" },
	              { "\xcf\x80", "Pi" }, { "a \xe2\x82\xac", "a U+20AC" }, { "\t", "U+0009" }, { "", "" } };
	// One string serves all the cases, so each call has to replace what the call before left in
	// it.
	dynstr out;
	dynstr_init(&out);
	for (const auto &c : cases)
		EXPECT_STREQ(ui_readable_text(font, c.text, &out), c.expected) << c.text;
	// no font, or a text that is not UTF-8: the text itself
	const char *bad = "a\xff";
	// This compares pointers, not characters: the caller gets its own text back, not a copy in the
	// output string.
	EXPECT_EQ(ui_readable_text(font, bad, &out), bad);
	EXPECT_EQ(ui_readable_text(nullptr, "\xe2\x86\x91", &out), std::string("\xe2\x86\x91"));
	dynstr_destroy(&out);
	render_font_free(font);
}

TEST_F(ui_core, TabCentresItsLineAndOpaqueDrawsTheBackground)
{
	boot();
	render_container *ui = render_container_get_ui();
	// Whatever is in the container would come first in the list, so it is emptied to make the
	// first item the one drawn here.
	render_container_empty(ui);
	ui_draw_text_full(ui, "\tab", 0.0f, 0.0f, 1.0f, JUSTIFY_LEFT, WRAP_WORD, DRAW_OPAQUE, ARGB_WHITE, ARGB_BLACK,
	                  nullptr, nullptr);
	// The background is added before the characters, so it heads the list.
	const container_item *bg = first_item();
	ASSERT_NE(bg, nullptr);
	const float w = ui_get_string_width("ab");
	// The tab overrides JUSTIFY_LEFT. In a line of width 1, a text 0.2 wide would start at 0.4.
	EXPECT_FLOAT_EQ(bg->bounds.x0, (1.0f - w) / 2);
	EXPECT_FLOAT_EQ(bg->bounds.x1 - bg->bounds.x0, w);
	EXPECT_FLOAT_EQ(bg->color.a, 1.0f);
}

TEST_F(ui_core, TextBoxKeepsWholeLinesOnScreen)
{
	boot();
	render_container *ui = render_container_get_ui();
	std::string tall;
	for (int i = 0; i < 60; i++)
		tall += "line\n";
	render_container_empty(ui);
	ui_draw_text_box(ui, tall.c_str(), JUSTIFY_LEFT, 0.5f, 0.5f, UI_FILLCOLOR);
	const container_item *box = first_item();
	ASSERT_NE(box, nullptr);
	const float h = ui_get_line_height();
	// The box is as high as its text plus a border above and one below.
	const float inner = box->bounds.y1 - box->bounds.y0 - 2 * UI_BOX_TB_BORDER;
	// The text may take up 0.98 of the screen height, rounded down to whole lines. With a line
	// height of 0.04, 24.5 lines would fit, so 24 are kept and the text is 0.96 high.
	EXPECT_NEAR(inner, std::floor(0.98f / h) * h, 1e-5f);
	EXPECT_GE(box->bounds.y0, 0.0f);
	EXPECT_LE(box->bounds.y1, 1.0f);
	// Colours are held as floats from 0 to 1. Scaling by 255 and adding 0.5 before the cast rounds
	// back to the original byte.
	EXPECT_EQ(uint32_t(box->color.a * 255 + 0.5f), 0xe0u);
}

TEST_F(ui_core, PopupLastsItsLengthOver40PlusTwoSeconds)
{
	// The test counts 1000000 ticks as a second, so it can stop one tick short of the popup's end.
	fake_ticks clock(1000000);
	boot();
	run_start();
	frame();
	// The number of items without a popup is the baseline: a higher count means that the popup is
	// drawn.
	const int idle = container_items();

	const std::string text(85, 'x');   // 85 / 40 + 2 = 4 seconds
	popup_message("%s", text.c_str());
	EXPECT_EQ(ui_popup_seconds(), 4);
	frame();
	EXPECT_GT(container_items(), idle);
	// One tick before the four seconds are over the popup is still drawn; the next tick ends it.
	clock.advance(3999999);
	frame();
	EXPECT_GT(container_items(), idle);
	clock.advance(1);
	frame();
	EXPECT_EQ(container_items(), idle);

	// an ended popup is gone even when the handler changes in that frame
	popup_message("short");
	// Five characters give 5 / 40 + 2 = 2 seconds in whole numbers. The popup runs out in the same
	// frame in which Tab opens the menu.
	clock.advance(2000000);
	keys[ITEM_ID_TAB] = 1;
	frame();
	keys[ITEM_ID_TAB] = 0;
	EXPECT_TRUE(ui_is_menu_active());
	frame();
	// The menu draws items too, so the next popup is measured against a new baseline.
	const int menu_items = container_items();
	popup_message("again");
	frame();
	EXPECT_GT(container_items(), menu_items);
}

TEST_F(ui_core, PauseBrightnessGivesTheDimmingAlpha)
{
	// The alpha is (1 - brightness) * 255 with the brightness held at 0 or above: 0.65 gives
	// 89.25, so 89, and -0.5 counts as 0 and gives 255. At exactly 1.0 the quad is still drawn
	// with alpha 0; above that there is none.
	const struct
	{
		const char *brightness;
		int         alpha;   // -1: no quad
	} cases[] = { { "0.65", 89 }, { "1.0", 0 }, { "1.5", -1 }, { "-0.5", 255 }, { "0", 255 } };
	for (const auto &c : cases)
	{
		boot(&uitest::ui_driver, { { "pause_brightness", c.brightness } });
		run_start();
		machine_set_pause(machine, 1);
		frame();
		const container_item *item = first_item();
		// The dimming is an untextured quad over the whole screen, at the head of the list. The
		// null test comes first because the container can be empty when there is no quad.
		const bool dim = item != nullptr && item->bounds.x0 == 0.0f && item->bounds.y0 == 0.0f &&
		                 item->bounds.x1 == 1.0f && item->bounds.y1 == 1.0f && item->texture == nullptr;
		if (c.alpha < 0)
			EXPECT_FALSE(dim) << c.brightness;
		else
		{
			ASSERT_TRUE(dim) << c.brightness;
			EXPECT_EQ(int(std::lround(item->color.a * 255.0f)), c.alpha) << c.brightness;
			EXPECT_EQ(item->color.r, 0.0f);
		}
		end();
		// Called by hand so that the next case boots afresh. GoogleTest calls it once more after
		// the test, so TearDown has to bear running twice.
		TearDown();
	}
}

TEST_F(ui_core, SystemSelectionModeDimsFully)
{
	// In an ordinary pause this brightness draws no quad, so the black one found below can only
	// come from the selection mode.
	boot(&uitest::ui_driver, { { "pause_brightness", "1.5" } });
	run_start();
	ui_menu_force_game_select(machine, render_container_get_ui());
	// The test never pauses the machine itself; forcing the selection menu does it.
	EXPECT_TRUE(machine_is_paused(machine));
	frame();
	const container_item *item = first_item();
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->color.a, 1.0f);
	EXPECT_EQ(item->bounds.x1, 1.0f);
}

TEST_F(ui_core, FrameskipKeysCycleThroughAutomatic)
{
	fake_ticks clock(1000000);
	boot();
	run_start();
	// -1 stands for automatic and sits between 10 and 0 in the cycle. F9 steps up and F8 steps
	// down, so 10 goes up to -1 and -1 goes down to 10.
	const struct
	{
		int            from;
		input_item_id  key;
		int            to;
	} cases[] = { { 10, ITEM_ID_F9, -1 }, { -1, ITEM_ID_F9, 0 }, { 3, ITEM_ID_F9, 4 },
	              { -1, ITEM_ID_F8, 10 }, { 0, ITEM_ID_F8, -1 }, { 4, ITEM_ID_F8, 3 } };
	for (const auto &c : cases)
	{
		video_set_frameskip(c.from);
		tap(c.key);
		EXPECT_EQ(video_get_frameskip(), c.to) << c.from;
	}
	// the change shows the speed for two seconds
	EXPECT_TRUE(ui_get_show_fps());
	// Just past two seconds after the last key. The clock has stood still since the first tap, so
	// the display has not run out earlier.
	clock.advance(2000001);
	frame();
	EXPECT_FALSE(ui_get_show_fps());

	// F11 is a lasting switch: the speed stays on until the key is pressed again.
	tap(ITEM_ID_F11);
	EXPECT_TRUE(ui_get_show_fps());
	// the speed text, right-justified on black at the top
	const container_item *speed = first_item();
	ASSERT_NE(speed, nullptr);
	EXPECT_FLOAT_EQ(speed->bounds.x1, 1.0f);
	EXPECT_FLOAT_EQ(speed->bounds.y0, 0.0f);
	EXPECT_FLOAT_EQ(speed->bounds.x1 - speed->bounds.x0, ui_get_string_width(video_get_speed_text(machine)));
	EXPECT_EQ(speed->color.a, 1.0f);
	EXPECT_EQ(speed->color.r, 0.0f);
	tap(ITEM_ID_F11);
	EXPECT_FALSE(ui_get_show_fps());
}

TEST_F(ui_core, NoHandlerRunsBeforeTheFinalConfigurationPass)
{
	boot();
	run_start();
	// The same key is tapped with the flag at 0 and then at 1, so the flag alone decides whether
	// the menu opens.
	machine->input_port_data->safe_to_read = 0;
	tap(ITEM_ID_TAB);
	EXPECT_EQ(ui_get_handler(), handler_ingame);
	machine->input_port_data->safe_to_read = 1;
	tap(ITEM_ID_TAB);
	EXPECT_TRUE(ui_is_menu_active());
}

TEST_F(ui_core, ShiftPauseAdvancesOneFrame)
{
	boot();
	run_start();
	tap(ITEM_ID_P);
	EXPECT_TRUE(machine_is_paused(machine));
	// Shift has to be down before the frame sees P, or the key would just toggle the pause.
	keys[ITEM_ID_LSHIFT] = 1;
	keys[ITEM_ID_P] = 1;
	frame();
	EXPECT_FALSE(machine_is_paused(machine));
	// P is up when the pause returns, so it is the single step that ends, not a second key press.
	keys[ITEM_ID_P] = 0;
	frame();
	EXPECT_TRUE(machine_is_paused(machine));
	keys[ITEM_ID_LSHIFT] = 0;
}

TEST_F(ui_core, PositionPromptTakesTheLaterLetter)
{
	boot();
	run_start();
	keys[ITEM_ID_LSHIFT] = 1;
	tap(ITEM_ID_F7);
	keys[ITEM_ID_LSHIFT] = 0;
	EXPECT_EQ(ui_get_handler(), handler_load_save);
	EXPECT_TRUE(machine_is_paused(machine));
	// Both letters go down in the same frame, and q wins as the later one in the alphabet.
	keys[ITEM_ID_C] = keys[ITEM_ID_Q] = 1;
	frame();
	keys[ITEM_ID_C] = keys[ITEM_ID_Q] = 0;
	EXPECT_STREQ(ui_popup_text(), "Save to position q");
	// The save is only scheduled at this point, while the prompt and its pause have already ended.
	EXPECT_TRUE(machine_save_or_load_pending(machine));
	EXPECT_FALSE(machine_is_paused(machine));
	EXPECT_EQ(ui_get_handler(), handler_ingame);

	// F7 without Shift asks for a position to load, which is why the popup speaks of a load.
	tap(ITEM_ID_F7);
	tap(ITEM_ID_ESC);
	EXPECT_STREQ(ui_popup_text(), "Load cancelled");
	EXPECT_EQ(ui_get_handler(), handler_ingame);
}

TEST_F(ui_core, WithAKeyboardOnlyTheToggleWorksUntilTheUiIsActive)
{
	boot(&uitest::keyboard_driver);
	run_start();
	tap(ITEM_ID_ESC);
	tap(ITEM_ID_TAB);
	// Neither ESC nor Tab had any effect: no exit is scheduled and no menu is open.
	EXPECT_FALSE(machine->voxa_data->exit_pending);
	EXPECT_EQ(ui_get_handler(), handler_ingame);

	tap(ITEM_ID_SCRLOCK);
	EXPECT_STREQ(ui_popup_text(), "Keyboard Emulation Status\n-------------------------\nMode: PARTIAL Emulation\n"
	                              "UI:   Enabled\n-------------------------\n**Use ScrLock to toggle**\n");
	// This popup has a time of its own. By the length rule its 142 characters would give 142 / 40
	// + 2 = 5 seconds.
	EXPECT_EQ(ui_popup_seconds(), 2);
	tap(ITEM_ID_TAB);
	EXPECT_TRUE(ui_is_menu_active());
	frame();
	tap(ITEM_ID_TAB);
	tap(ITEM_ID_SCRLOCK);
	EXPECT_NE(std::string(ui_popup_text()).find("Mode: FULL Emulation\nUI:   Disabled"), std::string::npos);
}

// A key the interface acts on stays the interface's until it is released:
// the slot key after Shift+F7 does not reach the keyboard port, a new press
// of it does.
TEST_F(ui_core, TheSlotKeyDoesNotReachTheSystem)
{
	boot(&uitest::keyboard_driver);
	run_start();
	// The interface starts disabled with this driver, so it is switched on first; otherwise
	// Shift+F7 would not open the prompt.
	tap(ITEM_ID_SCRLOCK);
	keys[ITEM_ID_LSHIFT] = 1;
	tap(ITEM_ID_F7);
	keys[ITEM_ID_LSHIFT] = 0;
	ASSERT_EQ(ui_get_handler(), handler_load_save);
	keys[ITEM_ID_A] = 1;
	frame();
	EXPECT_STREQ(ui_popup_text(), "Save to position a");
	ASSERT_FALSE(machine_is_paused(machine));
	// The key is held down all this time with the machine running again, and its bit in the port
	// still reads 0.
	for (int i = 0; i < 3; i++)
	{
		frame();
		EXPECT_EQ(input_port_read_by_tag(machine, "KEYS") & 1, 0u) << "frame " << i;
	}
	// The frame with the key up is needed: it lets the interface give the key back, so that the
	// next press counts as a new one.
	keys[ITEM_ID_A] = 0;
	frame();
	keys[ITEM_ID_A] = 1;
	frame();
	EXPECT_EQ(input_port_read_by_tag(machine, "KEYS") & 1, 1u) << "a new press is the system's";
	keys[ITEM_ID_A] = 0;
}

// With the natural keyboard, the Tab that opens the menu and what is typed
// while the menu is open are not posted; a character typed in the game is.
TEST_F(ui_core, NaturalKeyboardPostsNothingTheInterfaceTook)
{
	boot(&uitest::keyboard_driver, { { "natural", "1" } });
	run_start();
	tap(ITEM_ID_SCRLOCK);
	// The lambda captures nothing, so the string it fills has to be static. Being static it
	// outlives one run of the test, hence the clear.
	static std::u32string queued;
	queued.clear();
	inputx_setup_natural_keyboard([](const unicode_char *text, size_t count) {
		queued.append(text, text + count);
		return int(count);
	}, nullptr, nullptr);

	// A typed key arrives twice, as a key state and as a character event, so the test supplies
	// both. The state opens the menu; the character has to be dropped.
	ui_event tab{};
	tab.event_type = UI_EVENT_CHAR;
	tab.ch = '\t';
	keys[ITEM_ID_TAB] = 1;
	ui_input_push_event(machine, tab);
	frame();
	keys[ITEM_ID_TAB] = 0;
	frame();
	ASSERT_TRUE(ui_is_menu_active());
	EXPECT_FALSE(inputx_is_posting(machine)) << "the Tab that opened the menu";
	frame();

	ui_event typed{};
	typed.event_type = UI_EVENT_CHAR;
	typed.ch = 'a';
	ui_input_push_event(machine, typed);
	// This Tab closes the menu. The character typed before must not be kept and posted once the
	// game is back.
	tap(ITEM_ID_TAB);
	frame();
	ASSERT_FALSE(ui_is_menu_active());
	frame();
	EXPECT_FALSE(inputx_is_posting(machine)) << "typed while the menu was open";

	// The same event is posted now, which shows that posting works and that the checks above did
	// not pass for want of it.
	ui_input_push_event(machine, typed);
	frame();
	EXPECT_TRUE(inputx_is_posting(machine)) << "typed in the game";
}

/* ----- start-up screens ----- */

game_driver flagged(uint32_t flags)
{
	// boot() is given the address of such a copy, so callers keep it in a local variable for as
	// long as the machine lives.
	game_driver driver = uitest::ui_driver;
	driver.flags = flags;
	return driver;
}

// Records the handlers the start-up screens show and dismisses each one
// with O then K.
struct screen_recorder
{
	// The frame callback gets nothing but the machine, so the list and the key array are reached
	// through static members. Set both before the first frame.
	static inline std::vector<std::string> shown;
	static inline int32_t *keys;

	static void frame(running_machine *)
	{
		// Counts the frames spent on a message box: O is down after the first, up after the
		// second, K down after the third and up after the fourth, where the count starts again.
		static int step;
		const ui_handler handler = ui_get_handler();
		if (handler == handler_messagebox_ok || handler == handler_messagebox_anykey)
		{
			// State 0 is a box on which nothing has been typed yet. Together with step 0 it
			// records each screen once and not on every frame.
			if (ui_get_handler_state() == 0 && step == 0)
				shown.push_back(std::string(handler == handler_messagebox_ok ? "ok:" : "any:") +
				                dynstr_text(ui_message_text()));
			step++;
			keys[ITEM_ID_O] = step == 1;
			keys[ITEM_ID_K] = step == 3;
			if (step == 4)
				step = 0;
		}
		else
			step = 0;
	}
};

// Presses and releases ESC on alternate frames.
struct cancel
{
	static inline int32_t *keys;
	// Letting go in between makes every second frame a new press.
	static void frame(running_machine *) { keys[ITEM_ID_ESC] = !keys[ITEM_ID_ESC]; }
};

// The fill colour of the first box the warnings screen draws.
struct colour_probe
{
	static inline uint32_t seen;
	static void frame(running_machine *)
	{
		if (ui_get_handler() == handler_messagebox_ok)
		{
			const container_item *box = render_container_get_ui()->items;
			// Packs the four float channels into one ARGB word, alpha in the top byte, to compare
			// with the colour constants. An empty container gives 0.
			seen = box != nullptr ? (uint32_t(box->color.a * 255 + 0.5f) << 24) |
			                            (uint32_t(box->color.r * 255 + 0.5f) << 16) |
			                            (uint32_t(box->color.g * 255 + 0.5f) << 8) |
			                            uint32_t(box->color.b * 255 + 0.5f)
			                      : 0;
			// Returning to the in-game handler ends the screen without any key being typed.
			ui_set_handler(handler_ingame, 0);
		}
	}
};

class startup_screens : public ui_fixture
{
protected:
	// The screens run frames, which throttle on the host clock.
	fake_ticks clock{ 1000000 };

	std::vector<std::string> show(const game_driver *driver, const option_list &options, int first_time = 1,
	                              int disclaimer = 0)
	{
		screen_recorder::shown.clear();
		screen_recorder::keys = keys;
		boot(driver, options);
		// The callback has to be in place before the next call, which runs frames until the
		// screens are dismissed and would otherwise wait for keys that nobody presses.
		add_frame_callback(machine, screen_recorder::frame);
		ui_display_startup_screens(machine, first_time, disclaimer);
		return screen_recorder::shown;
	}
};

TEST_F(startup_screens, SecondsToRunAndLaterRunsSuppressThem)
{
	const game_driver driver = flagged(GAME_IMPERFECT_SOUND);
	// 0 means no time limit, so the disclaimer and the warnings both appear. Limits from 1 to 299
	// seconds suppress them and 300 does not. A later run shows nothing, whatever the limit.
	const struct
	{
		const char *seconds;
		int         first_time;
		size_t      screens;
	} cases[] = { { "0", 1, 2 }, { "1", 1, 0 }, { "299", 1, 0 }, { "300", 1, 2 }, { "0", 0, 0 } };
	for (const auto &c : cases)
	{
		const auto shown = show(&driver,
		                        { { "disable_nagscreen_patch", "1" }, { "seconds_to_run", c.seconds } }, c.first_time, 1);
		EXPECT_EQ(shown.size(), c.screens) << c.seconds << " " << c.first_time;
		// the slider list is built either way
		ASSERT_NE(ui_get_slider_list(), nullptr);
		EXPECT_STREQ(ui_get_slider_list()->description, "Master Volume");
		EXPECT_EQ(ui_get_handler(), handler_ingame);
		end();
		TearDown();
	}
}

TEST_F(startup_screens, DefaultOptionsShowNothing)
{
	const game_driver driver = flagged(GAME_NOT_WORKING);
	// The disclaimer is asked for and the driver has a warning flag, yet with default options
	// neither screen appears.
	EXPECT_TRUE(show(&driver, {}, 1, 1).empty());
	EXPECT_NE(ui_get_slider_list(), nullptr);
}

TEST_F(startup_screens, DisclaimerWarningsAndInformationTexts)
{
	const game_driver driver = flagged(GAME_NO_COCKTAIL);
	// The first option brings up the disclaimer and the warnings, the second the system
	// information. All three are shown in that order.
	const auto shown = show(&driver, { { "disable_nagscreen_patch", "1" }, { "skip_gameinfo", "0" } }, 1, 1);
	ASSERT_EQ(shown.size(), 3u);
	EXPECT_EQ(shown[0],
	          "ok:Usage of emulators in conjunction with ROMs you don't own is forbidden by copyright law.\n\n"
	          "IF YOU ARE NOT LEGALLY ENTITLED TO PLAY \"UI test system\" ON THIS EMULATOR, PRESS ESC.\n\n"
	          "Otherwise, type OK or move the joystick left then right to continue");
	EXPECT_EQ(shown[1], "ok:There are known problems with this system\n\n"
	                    "Screen flipping in cocktail mode is not supported.\n\n\n"
	                    "Type OK or move the joystick left then right to continue");
	// This screen closes on any key. The driver has no CPU, so nothing stands below that heading.
	// The escapes are a multiplication sign and a no-break space.
	EXPECT_EQ(shown[2], "any:UI test system\n2024 Test\n\nCPU:\n\nVideo:\n320 \xc3\x97 240 (H) 60.000000\xc2\xa0Hz\n");
}

TEST_F(startup_screens, CancelSchedulesExitAndEndsTheScreens)
{
	// Set before the callback can run, because it writes through this pointer.
	cancel::keys = keys;
	const game_driver driver = flagged(GAME_NOT_WORKING);
	boot(&driver, { { "disable_nagscreen_patch", "1" } });
	add_frame_callback(machine, cancel::frame);
	// Both the disclaimer and the warnings are due here; one ESC ends the whole sequence.
	ui_display_startup_screens(machine, 1, 1);
	EXPECT_TRUE(machine->voxa_data->exit_pending);
	EXPECT_EQ(ui_get_handler(), handler_ingame);
}

TEST_F(startup_screens, WarningColoursFollowTheFlags)
{
	// The gravest flag decides: a system that does not work is red even if its colours are
	// imperfect too. Missing cocktail support alone keeps the normal fill.
	const struct
	{
		uint32_t flags;
		uint32_t colour;
	} cases[] = { { GAME_NO_COCKTAIL, UI_FILLCOLOR },
	              { GAME_IMPERFECT_SOUND, UI_YELLOW_COLOR },
	              { GAME_NOT_WORKING | GAME_IMPERFECT_COLORS, UI_RED_COLOR },
	              { GAME_UNEMULATED_PROTECTION, UI_RED_COLOR } };
	for (const auto &c : cases)
	{
		const game_driver driver = flagged(c.flags);
		// Without the reset, a case whose screen never appeared could pass on the colour of the
		// case before, as the last two both expect red.
		colour_probe::seen = 0;
		boot(&driver, { { "disable_nagscreen_patch", "1" } });
		// The disclaimer is left out below because it uses the same handler, and the probe would
		// take its box for the warnings.
		add_frame_callback(machine, colour_probe::frame);
		// the first frame draws the box, the probe then dismisses it
		ui_display_startup_screens(machine, 1, 0);
		EXPECT_EQ(colour_probe::seen, c.colour) << std::hex << c.flags;
		end();
		TearDown();
	}
}

// The first two CPUs share type and clock and the third differs in clock only, so the text has to
// join one pair and keep the other entry apart.
MCONFIG_START(two_cpus)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 3579545)
	MCONFIG_CPU_ADD("sub", testcpu_get_info, 3579545)
	MCONFIG_CPU_ADD("io", testcpu_get_info, 400000)
MCONFIG_END

TEST_F(startup_screens, SystemInformationGroupsEqualCpus)
{
	game_driver driver = uitest::ui_driver;
	driver.machine_config = two_cpus;
	boot(&driver);
	dynstr text;
	dynstr_init(&text);
	// 3579545 Hz is printed in MHz with six decimals, 400000 Hz in kHz with three. The
	// configuration adds no screen, so the video part reads "None".
	EXPECT_STREQ(dynstr_text(ui_build_system_info_text(machine, &text)),
	             "UI test system\n2024 Test\n\nCPU:\n2\xc3\x97TestCPU 3.579545\xc2\xa0MHz\n"
	             "TestCPU 400.000\xc2\xa0kHz\n\nVideo:\nNone\n");
	dynstr_destroy(&text);
}

TEST_F(startup_screens, NotWorkingListsTheWorkingClones)
{
	// in this program's list the parent "testsys" works
	game_driver driver = flagged(GAME_NOT_WORKING);
	// Naming a parent makes the driver a clone in the same family. The parent is not flagged, so
	// it is the one listed as working.
	driver.parent = "testsys";
	boot(&driver);
	const std::string text = ui_build_warnings_text(machine);
	EXPECT_NE(text.find("THIS SYSTEM DOESN'T WORK."), std::string::npos);
	// The message carries the whole text, because a failed search alone would not show what was
	// built.
	EXPECT_NE(text.find("\n\nThere are working clones of this game: testsys"), std::string::npos) << text;
}

} // namespace
