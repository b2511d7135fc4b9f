// Sliders: the list and its names, the value texts, the steps with SHIFT,
// CTRL and ALT, clamping, restoring the default, and the on-screen slider.
#include "emu/uislider.h"

#include "emu/machine/laserdsc.h"

#include "faketicks.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::ui_fixture;

// Boots small machine configurations and checks which sliders the emulator builds for them, what
// ranges and texts they have, and how keys move them. The drivers differ in screens and
// laserdiscs, because the slider list is derived from the running machine. Tests read that list
// through the fixture's helpers, which call a slider's own update callback to read, set or format
// its value. Key-driven tests go through the slider menu or the on-screen display instead, then
// read the value back through the same callback. A machine has to be booted before the list or a
// value is used.
MCONFIG_START(two_screens)
	MCONFIG_SCREEN_ADD("left", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_ADD("right", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

const game_driver two_screen_driver = { "src/drux/drivers/uitest", "0", "uitwo", "Two screens", "2024", "Test",
	                                    two_screens, nullptr, nullptr, nullptr, nullptr, 0 };

// A raster screen, then two vector screens.
MCONFIG_START(raster_then_vectors)
	MCONFIG_SCREEN_ADD("raster", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_ADD("vec1", VECTOR)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(400, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 399, 0, 299)
	MCONFIG_SCREEN_REFRESH_RATE(40)
	MCONFIG_SCREEN_ADD("vec2", VECTOR)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(400, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 399, 0, 299)
	MCONFIG_SCREEN_REFRESH_RATE(40)
MCONFIG_END

const game_driver vector_driver = { "src/drux/drivers/uitest", "0", "uivec", "Raster and vectors", "2024", "Test",
	                                raster_then_vectors, nullptr, nullptr, nullptr, nullptr, 0 };

// Two laserdiscs on one screen; only the first has an overlay.
const laserdisc_config overlaid_disc = { LASERDISC_TYPE_PIONEER_PR8210, "screen", 1, 0.125f, -0.25f, 1.5f, 0.0f };
const laserdisc_config plain_disc = { LASERDISC_TYPE_PIONEER_PR8210, "screen", 0, 0, 0, 0, 0 };

// Both disc configurations name the screen "screen", so the included one_screen has to supply a
// screen with that tag.
MCONFIG_START(two_laserdiscs)
	MCONFIG_INCLUDE(uitest::one_screen)
	MCONFIG_DEVICE_ADD("ld1", LASERDISC, 0)
	MCONFIG_DEVICE_CONFIG(overlaid_disc)
	MCONFIG_DEVICE_ADD("ld2", LASERDISC, 0)
	MCONFIG_DEVICE_CONFIG(plain_disc)
MCONFIG_END

const game_driver laserdisc_driver = { "src/drux/drivers/uitest", "0", "uild", "Laserdiscs", "2024", "Test",
	                                   two_laserdiscs, nullptr, nullptr, nullptr, nullptr, 0 };

// Helpers that look up the slider list afresh on each call, so they follow whichever machine is
// running. A slider pointer belongs to that list; look it up again after booting another machine.
class sliders : public ui_fixture
{
protected:
	std::vector<std::string> names()
	{
		std::vector<std::string> list;
		for (ui_slider *slider = ui_get_slider_list(); slider != nullptr; slider = slider->next)
			list.push_back(slider->description);
		return list;
	}

	// Returns the first slider whose description matches exactly, or null, so callers assert on
	// the result before using it.
	ui_slider *find(const std::string &name)
	{
		for (ui_slider *slider = ui_get_slider_list(); slider != nullptr; slider = slider->next)
			if (name == slider->description)
				return slider;
		return nullptr;
	}

	// SLIDER_NOCHANGE makes the callback report the current value without setting one, and the
	// null string skips the formatting.
	int32_t value(ui_slider *slider) { return (*slider->update)(machine, slider->arg, nullptr, SLIDER_NOCHANGE); }

	// With the default argument this only formats the current value. Any other newval is stored
	// first, so text(gamma, 1250) both changes the slider and returns "1.250".
	std::string text(ui_slider *slider, int32_t newval = SLIDER_NOCHANGE)
	{
		dynstr str;
		dynstr_init(&str);
		(*slider->update)(machine, slider->arg, &str, newval);
		// The text is copied before dynstr_destroy releases the buffer it points into.
		std::string result = dynstr_text(&str);
		dynstr_destroy(&str);
		return result;
	}

	void open_sliders()
	{
		open_main();
		choose("Slider Controls");
	}

	fake_ticks clock{ 1000000 };
};

TEST_F(sliders, ListNamesFollowTheScreensAndTheCheatOption)
{
	boot();
	run_start();
	EXPECT_EQ(names(), (std::vector<std::string>{ "Master Volume", "Screen Brightness", "Screen Contrast",
	                                               "Screen Gamma", "Screen Horiz Stretch", "Screen Horiz Position",
	                                               "Screen Vert Stretch", "Screen Vert Position" }));
	// The first machine is shut down by hand so that a second can boot in the same test. The
	// framework calls TearDown again after the test body, so it has to tolerate running twice.
	end();
	TearDown();

	boot(&two_screen_driver, { { "cheat", "1" } });
	run_start();
	const auto list = names();
	// One volume slider, then eight for each screen instead of seven, since the cheat option adds
	// the refresh rate: 1 + 2 * 8 = 17. The left screen therefore fills 1 to 8 and the right one 9
	// to 16.
	ASSERT_EQ(list.size(), 1u + 2 * 8);
	EXPECT_EQ(list[1], "Screen 'left' Refresh Rate");
	EXPECT_EQ(list[2], "Screen 'left' Brightness");
	EXPECT_EQ(list[9], "Screen 'right' Refresh Rate");
	EXPECT_EQ(list[16], "Screen 'right' Vert Position");
}

TEST_F(sliders, VectorSlidersOnceForTheFirstVectorScreen)
{
	boot(&vector_driver);
	run_start();
	const auto list = names();
	// Without cheats a screen has seven sliders, so 1 + 3 * 7 = 22 come first and the vector pair
	// lands at 22 and 23. A pair for each vector screen would give 26.
	ASSERT_EQ(list.size(), 1u + 3 * 7 + 2);
	EXPECT_EQ(list[22], "Vector Flicker");
	EXPECT_EQ(list[23], "Beam Width");
	const struct { const char *name; int32_t min, def, max, inc; } cases[] = {
		{ "Vector Flicker", 0, 0, 1000, 10 },
		{ "Beam Width", 10, 100, 1000, 10 },
	};
	for (const auto &c : cases)
	{
		ui_slider *slider = find(c.name);
		ASSERT_NE(slider, nullptr) << c.name;
		EXPECT_EQ(std::vector<int32_t>({ slider->minval, slider->defval, slider->maxval, slider->incval }),
		          std::vector<int32_t>({ c.min, c.def, c.max, c.inc }))
		    << c.name;
	}
}

TEST_F(sliders, OnlyAnOverlaidLaserdiscHasOverlaySliders)
{
	boot(&laserdisc_driver);
	run_start();
	const auto list = names();
	const std::vector<std::string> overlay(list.end() - 4, list.end());
	EXPECT_EQ(overlay, (std::vector<std::string>{ "Laserdisc 'ld1' Horiz Stretch", "Laserdisc 'ld1' Horiz Position",
	                                              "Laserdisc 'ld1' Vert Stretch", "Laserdisc 'ld1' Vert Position" }));
	// The eight sliders of a one-screen machine plus four for ld1; ld2 adds none.
	EXPECT_EQ(list.size(), 8u + 4u);
	// defaults from the configuration; a scale of 0 gives 1000
	const struct { const char *name; int32_t min, def, max; } cases[] = {
		{ "Laserdisc 'ld1' Horiz Stretch", 500, 1500, 1500 },
		{ "Laserdisc 'ld1' Horiz Position", -500, 125, 500 },
		{ "Laserdisc 'ld1' Vert Stretch", 500, 1000, 1500 },
		{ "Laserdisc 'ld1' Vert Position", -500, -250, 500 },
	};
	for (const auto &c : cases)
	{
		ui_slider *slider = find(c.name);
		ASSERT_NE(slider, nullptr) << c.name;
		EXPECT_EQ(std::vector<int32_t>({ slider->minval, slider->defval, slider->maxval, slider->incval }),
		          std::vector<int32_t>({ c.min, c.def, c.max, 2 }))
		    << c.name;
	}
	// a change goes into the laserdisc's configuration
	ui_slider *position = find("Laserdisc 'ld1' Vert Position");
	ASSERT_NE(position, nullptr);
	// Slider units are thousandths, so 300 is shown as 0.300 and stored as 0.3.
	EXPECT_EQ(text(position, 300), "0.300");
	laserdisc_config config;
	laserdisc_get_config(static_cast<running_device *>(position->arg), &config);
	EXPECT_EQ(config.overposy, 0.3f);
	// The horizontal scale still has its configured 1.5, so changing one setting keeps the others.
	EXPECT_EQ(config.overscalex, 1.5f);
}

TEST_F(sliders, ValueTextsAndLimits)
{
	boot();
	run_start();
	ui_slider *volume = find("Master Volume");
	ASSERT_NE(volume, nullptr);
	EXPECT_EQ(volume->minval, -32);
	EXPECT_EQ(volume->maxval, 0);
	EXPECT_EQ(text(volume, -32), "-32dB");
	// The number is padded to three characters, which gives zero two leading spaces.
	EXPECT_EQ(text(volume, 0), "  0dB");

	ui_slider *gamma = find("Screen Gamma");
	ASSERT_NE(gamma, nullptr);
	EXPECT_EQ(std::vector<int32_t>({ gamma->minval, gamma->defval, gamma->maxval, gamma->incval }),
	          std::vector<int32_t>({ 100, 1000, 3000, 50 }));
	EXPECT_EQ(text(gamma, 1250), "1.250");
	// Reading back without a new value shows that the text call above really stored 1250.
	EXPECT_EQ(value(gamma), 1250);
}

TEST_F(sliders, ModifiersScaleTheStepAndValuesClamp)
{
	boot();
	open_sliders();
	ui_slider *stretch = find("Screen Horiz Stretch");   // increment 2
	ui_slider *contrast = find("Screen Contrast");        // increment 50
	ui_slider *brightness = find("Screen Brightness");    // increment 10
	ASSERT_NE(stretch, nullptr);

	// Without a modifier a step is the slider's increment. SHIFT takes a tenth of it but at least
	// 1 (50 gives 5, 2 gives 1), CTRL takes ten times it (50 gives 500) and ALT always 1.
	const struct
	{
		ui_slider *   slider;
		input_item_id modifier;   // ITEM_ID_INVALID: none
		input_item_id key;
		int32_t       change;
	// clang-format off
	} cases[] = {
		{ stretch, ITEM_ID_LSHIFT, ITEM_ID_RIGHT, 1 },    { stretch, ITEM_ID_INVALID, ITEM_ID_RIGHT, 2 },
		{ contrast, ITEM_ID_RSHIFT, ITEM_ID_RIGHT, 5 },   { contrast, ITEM_ID_INVALID, ITEM_ID_LEFT, -50 },
		{ brightness, ITEM_ID_LCONTROL, ITEM_ID_LEFT, -100 }, { brightness, ITEM_ID_LALT, ITEM_ID_RIGHT, 1 },
		{ contrast, ITEM_ID_RCONTROL, ITEM_ID_RIGHT, 500 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Keys act on the selected row, and the slider pointer is the reference that finds it.
		ui_menu_set_selection(ui_menu_stack_top(), c.slider);
		// Changes add up across the rows because the machine is not restarted, so each row is
		// measured from the value just before its key.
		const int32_t before = value(c.slider);
		if (c.modifier != ITEM_ID_INVALID)
			tap_with(c.modifier, c.key);
		else
			tap(c.key);
		EXPECT_EQ(value(c.slider) - before, c.change) << c.slider->description;
	}

	// clamped at the limits
	ui_menu_set_selection(ui_menu_stack_top(), brightness);
	// Brightness is at 1000 - 100 + 1 = 901 here. Twelve steps of 100 would reach 2101, so the
	// last one has to stop at the maximum of 2000.
	for (int i = 0; i < 12; i++)
		tap_with(ITEM_ID_LCONTROL, ITEM_ID_RIGHT);
	EXPECT_EQ(value(brightness), 2000);
	// The right arrow disappears at the maximum, since there is nowhere further to go.
	EXPECT_FALSE(ui_menu_stack_top()->item[ui_menu_stack_top()->selected].flags & MENU_FLAG_RIGHT_ARROW);

	// UI_SELECT restores the default, and then changes nothing
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(value(brightness), 1000);
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(value(brightness), 1000);
}

TEST_F(sliders, OnScreenSliderOffersTheMasterVolumeAndClosesWithItsKey)
{
	boot();
	run_start();
	tap(ITEM_ID_TILDE);
	ASSERT_EQ(ui_get_handler(), ui_slider_ui_handler);
	frame();
	// The machine has more sliders than the volume, so the short menu below comes from the
	// on-screen display's own choice and not from a short list.
	ASSERT_GE(names().size(), 2u);
	const std::vector<std::string> offered = { "Master Volume", "Return to System" };
	EXPECT_EQ(menu_texts(), offered);
	EXPECT_EQ(selected_text(), "Master Volume");
	tap(ITEM_ID_LEFT);
	// The volume starts at its maximum of 0, so one step left gives -1.
	EXPECT_EQ(value(find("Master Volume")), -1);
	// up and down find no other slider; the hidden display never rests on
	// the final item
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "Master Volume");
	tap(ITEM_ID_UP);
	EXPECT_EQ(selected_text(), "Master Volume");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(value(find("Master Volume")), 0);
	tap(ITEM_ID_TILDE);
	EXPECT_EQ(ui_get_handler(), handler_ingame);
	// Closing must also remove the display's menu from the stack, not just restore the in-game
	// handler.
	EXPECT_EQ(ui_menu_stack_top(), nullptr);
}

} // namespace
