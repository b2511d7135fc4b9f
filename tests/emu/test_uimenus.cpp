// The built-in menus: a scripted visit of the main menu drawn by the
// software rasteriser and compared with a golden picture, the main menu's
// items, input assignment with polling, DIP switches and analog settings
// saved in the configuration files, bookkeeping, video rotation and the
// keyboard mode.
#include "emu/uimenus.h"

#include "emu/rendersw.h"
#include "emu/uislider.h"
#include "faketicks.h"
#include "osd/osdsync.h"
#include "rendtest.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using uitest::ui_fixture;

// A test boots a system, opens the main menu, walks through it by the text of its lines and reads
// the result back from the subtexts. What has to outlast the machine is checked in the
// configuration files, which are written to the fixture's directory.
class builtin_menus : public ui_fixture
{
protected:
	// A file that cannot be opened gives an empty string, so a search in it fails and the check
	// prints what was read.
	std::string read_file(const std::string &path)
	{
		std::ifstream in(path, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

	// Frames until the line being polled shows a sequence again (polling ends
	// two thirds of a second after the last new code).
	void finish_polling(const std::string &line)
	{
		// Three spaces are what a line shows while it is polled. At 0.2 seconds a step, two thirds
		// of a second have passed by the fourth step. The limit of ten makes polling that never
		// ends fail the caller's check and not hang the test.
		for (int i = 0; i < 10 && subtext_of(line) == "   "; i++)
		{
			clock.advance(200000);
			frame();
			// the menu is rebuilt on the frame after a change
			frame();
		}
	}

	fake_ticks clock{ 1000000 };
};

// Regenerate the golden picture with DRUX_UPDATE_GOLDEN=1 set in the
// environment while running this test; then check the new picture by eye.
TEST_F(builtin_menus, ScriptedKeysDrawTheMenuAsTheGoldenPicture)
{
	boot();
	// Set before the menu is first drawn, so that its layout is that of the picture's size.
	render_target_set_bounds(target, 320, 240, 0.0f);
	open_main();
	EXPECT_EQ(selected_text(), "Input (general)");

	// Up wraps to the final item, Down back to the first
	tap(ITEM_ID_UP);
	EXPECT_EQ(selected_text(), "Return to System");
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "Input (general)");

	// into the video options, where Down skips the separator
	choose("Video Options");
	ui_menu *video = ui_menu_stack_top();
	ASSERT_EQ(video->handler, menu_video_options);
	int separator = -1;
	for (int i = 0; i < video->numitems; i++)
		if (std::string(video->item[i].text) == "---")
			separator = i;
	// The index also has to be above 0 because the item before the separator is selected next.
	ASSERT_GT(separator, 0);
	// The selection is placed right above the separator, so a single Down has to jump over it.
	video->selected = separator - 1;
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "Rotate");
	tap(ITEM_ID_UP);
	EXPECT_EQ(video->selected, separator - 1);

	// Select on the last item pops back to the main menu
	tap(ITEM_ID_END);
	EXPECT_EQ(selected_text(), "Return to Prior Menu");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(ui_menu_stack_top()->handler, menu_main);
	tap(ITEM_ID_DOWN);
	frame();

	bitmap_t *shot = rendtest::draw_target(target, 320, 240);
	rendtest::expect_golden(shot, "uimenu_main_320x240");
	// The picture from draw_target belongs to the test.
	bitmap_destroy(shot);
}

TEST_F(builtin_menus, MainMenuOffersWhatTheSystemHas)
{
	boot();
	open_main();
	// The whole list is compared, order included. This system has no switches or analog ports, so
	// the lines for them are missing here, while ports_driver below brings them in.
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "Input (general)", "Input (this System)", "Bookkeeping Info",
	                                                    "System Information", "Image Information", "File Manager",
	                                                    "Software", "Slider Controls", "Video Options", "Select New System",
	                                                    "Return to System" }));
	choose("Input (general)");
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "User Interface", "Player 1 Controls", "Player 2 Controls",
	                                                    "Player 3 Controls", "Player 4 Controls", "Player 5 Controls",
	                                                    "Player 6 Controls", "Player 7 Controls", "Player 8 Controls",
	                                                    "Other Controls", "Return to Prior Menu" }));
}

/* ----- a system with ports ----- */

// clang-format off
INPUT_PORTS_START(menusys)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x00, BUTTON1)
	PORT_BIT(0x02, 0x00, START1)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x01, "Lives") PORT_DIPLOCATION("SW1:1,2")
	PORT_DIPSETTING(0x00, "2")
	PORT_DIPSETTING(0x01, "3")
	PORT_DIPSETTING(0x02, "4")
	PORT_DIPSETTING(0x03, "5")
	PORT_DIPNAME(0x04, 0x00, "Demo") PORT_DIPLOCATION("SW1:5")
	PORT_DIPSETTING(0x00, "Off")
	PORT_DIPSETTING(0x04, "On")
	PORT_DIPNAME(0x08, 0x00, "Flip") PORT_DIPLOCATION("SW1:8")
	PORT_DIPSETTING(0x00, "Off")
	PORT_DIPSETTING(0x08, "On")
	PORT_START("PADDLE")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0x10, 0xf0) PORT_SENSITIVITY(30) PORT_KEYDELTA(15)
INPUT_PORTS_END
// clang-format on

const game_driver ports_driver = { "src/drux/drivers/uitest", "0", "uiports", "UI ports system", "2024", "Test",
	                               uitest::one_screen, INPUT_PORTS_NAME(menusys), nullptr, nullptr, nullptr, 0 };

TEST_F(builtin_menus, MainMenuListsDipSwitchesAndAnalogControls)
{
	boot(&ports_driver);
	open_main();
	const auto texts = menu_texts();
	// Only the start of the list is compared: the two new lines come directly after the input
	// menus.
	EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
	          (std::vector<std::string>{ "Input (general)", "Input (this System)", "Dip Switches", "Analog Controls" }));
}

TEST_F(builtin_menus, DipSwitchChangesAreSavedInTheConfiguration)
{
	boot(&ports_driver);
	open_main();
	choose("Dip Switches");
	EXPECT_EQ(subtext_of("Lives"), "3");
	ui_menu *menu = ui_menu_stack_top();
	// The default 0x01 is the second of the four settings, so there is one to step to on both
	// sides.
	EXPECT_EQ(menu->item[0].flags & (MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW),
	          uint32_t(MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW));
	// one bank of eight switches below the items
	EXPECT_FLOAT_EQ(menu->custombottom, 0.06f + 0.01f);
	// The settings follow in the order of the port: 0x01 is "3", then come 0x02 as "4" and 0x03 as
	// "5". That is the last one, which is why the right arrow goes away.
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Lives"), "4");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Lives"), "5");
	EXPECT_FALSE(ui_menu_stack_top()->item[0].flags & MENU_FLAG_RIGHT_ARROW);
	// Passing true saves the configuration on the way out. The file holds the switch's bits and
	// not the text of the setting, so "5" is found as value 3.
	end(true);

	const std::string cfg = read_file(dir.path() + "/uiports.cfg");
	EXPECT_NE(cfg.find("tag=\"DSW\""), std::string::npos) << cfg;
	EXPECT_NE(cfg.find("value=\"3\""), std::string::npos) << cfg;

	// the next run reads it back
	boot(&ports_driver);
	open_main();
	choose("Dip Switches");
	EXPECT_EQ(subtext_of("Lives"), "5");
	// UI_SELECT restores the default
	tap(ITEM_ID_ENTER);
	// Back to the default of the port, 0x01, and not to the 0x03 that was loaded.
	EXPECT_EQ(subtext_of("Lives"), "3");
}

TEST_F(builtin_menus, AnalogSettingsStepByOneOrTenWithShift)
{
	boot(&ports_driver);
	open_main();
	choose("Analog Controls");
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "Paddle Digital Speed", "Paddle Autocenter Speed",
	                                                    "Paddle Reverse", "Paddle Sensitivity", "Return to Prior Menu" }));
	// The 15 comes from PORT_KEYDELTA and the 30 further down from PORT_SENSITIVITY.
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "15");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "16");
	// With Shift the step is 10, from 16 to 26. Select then drops both changes and returns to the
	// port's 15.
	tap_with(ITEM_ID_LSHIFT, ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "26");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "15");
	tap(ITEM_ID_DOWN);
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(subtext_of("Paddle Reverse"), "Off");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Paddle Reverse"), "On");
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(subtext_of("Paddle Sensitivity"), "30");
	tap_with(ITEM_ID_LSHIFT, ITEM_ID_LEFT);
	EXPECT_EQ(subtext_of("Paddle Sensitivity"), "20");
}

// Numbers of the configuration file outside the menus' ranges show as they
// were read, are saved again as they are and step back into the range.
TEST_F(builtin_menus, SettingsOutsideTheMenuRangesShowAsRead)
{
	{
		// The inner block closes the stream, so the file is complete on disk before the machine
		// boots and reads it.
		std::ofstream cfg(dir.path() + "/uiports.cfg", std::ios::binary);
		// Tag, type, mask and default repeat those of the ports above, such as mask 3 and default
		// 1 for Lives, so that the entries belong to these fields. The key delta, the sensitivity
		// and the switch's value are what lies outside the menus.
		cfg << "<voxaconfig version=\"10\"><system name=\"uiports\"><input>"
		       "<port tag=\"PADDLE\" type=\"P1_PADDLE\" mask=\"255\" defvalue=\"128\" keydelta=\"-5\""
		       " sensitivity=\"400\"/>"
		       "<port tag=\"DSW\" type=\"DIPSWITCH\" mask=\"3\" defvalue=\"1\" value=\"254\"/>"
		       "</input></system></voxaconfig>";
	}
	boot(&ports_driver);
	open_main();
	choose("Dip Switches");
	// no setting has the value 254; the previous one is the first
	EXPECT_EQ(subtext_of("Lives"), "INVALID");
	tap(ITEM_ID_LEFT);
	EXPECT_EQ(subtext_of("Lives"), "2");
	// Nothing is saved here. The step to "2" is dropped, and the next run reads the file as it was
	// written above.
	end();

	boot(&ports_driver);
	// A run that changes nothing, loading and saving again, so what the file holds afterwards
	// shows how such numbers are carried through. Of 254 the two bits under mask 3 remain, which
	// is 2.
	end(true);
	const std::string cfg = read_file(dir.path() + "/uiports.cfg");
	EXPECT_NE(cfg.find("keydelta=\"-5\" sensitivity=\"400\""), std::string::npos) << cfg;
	// the switch's bits (254 & 3) are written
	EXPECT_NE(cfg.find("value=\"2\""), std::string::npos) << cfg;

	boot(&ports_driver);
	open_main();
	choose("Analog Controls");
	const ui_menu *menu = ui_menu_stack_top();
	const uint32_t arrows = MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW;
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "-5");
	// Below the range there is only an arrow to the right, which leads back into it. One step from
	// -5 goes straight to 0 and not to -4.
	EXPECT_EQ(menu->item[0].flags & arrows, uint32_t(MENU_FLAG_RIGHT_ARROW));
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Paddle Digital Speed"), "0");
	menu = ui_menu_stack_top();
	EXPECT_EQ(subtext_of("Paddle Sensitivity"), "400");
	// Above the range it is the other way round: only the left arrow is there, and one step from
	// 400 lands on 255.
	EXPECT_EQ(menu->item[3].flags & arrows, uint32_t(MENU_FLAG_LEFT_ARROW));
	// Past speed, autocentre and reverse to the fourth line. Moving over the lines must not pull
	// the 400 into the range by itself.
	for (int i = 0; i < 3; i++)
		tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "Paddle Sensitivity");
	EXPECT_EQ(subtext_of("Paddle Sensitivity"), "400");
	tap(ITEM_ID_LEFT);
	EXPECT_EQ(subtext_of("Paddle Sensitivity"), "255");
}

TEST_F(builtin_menus, InputPollingEntersAndExtendsASequence)
{
	boot(&ports_driver);
	open_main();
	choose("Input (this System)");
	const std::string original = subtext_of("P1 Button 1");
	// This is the answer of subtext_of for a line that does not exist. Without the stop here, the
	// last check could compare one missing line with another.
	ASSERT_NE(original, "(no item)");

	// select, press Q, wait for the sequence to end
	choose("P1 Button 1");
	EXPECT_EQ(subtext_of("P1 Button 1"), "   ");
	// One frame with the key down is enough for the poll to take it. The rest is waiting for the
	// pause that ends the sequence.
	keys[ITEM_ID_Q] = 1;
	frame();
	keys[ITEM_ID_Q] = 0;
	finish_polling("P1 Button 1");
	const std::string first = subtext_of("P1 Button 1");
	EXPECT_NE(first, "   ");
	EXPECT_NE(first.find("Q"), std::string::npos) << first;
	// The line just assigned is marked by the invert flag, and the next Select on it adds to the
	// sequence.
	EXPECT_TRUE(ui_menu_stack_top()->item[ui_menu_stack_top()->selected].flags & MENU_FLAG_INVERT);

	// selecting the same line again adds an alternative
	tap(ITEM_ID_ENTER);
	keys[ITEM_ID_W] = 1;
	frame();
	keys[ITEM_ID_W] = 0;
	finish_polling("P1 Button 1");
	const std::string both = subtext_of("P1 Button 1");
	EXPECT_NE(both.find("Q"), std::string::npos) << both;
	EXPECT_NE(both.find("W"), std::string::npos) << both;

	// UI_CANCEL while polling an assigned line empties it
	tap(ITEM_ID_ENTER);
	// While a line is polled, Escape acts on the assignment and does not leave the menu, so the
	// line can be read right after it.
	tap(ITEM_ID_ESC);
	EXPECT_EQ(subtext_of("P1 Button 1"), "None");
	// and on an empty line restores the default
	tap(ITEM_ID_ENTER);
	tap(ITEM_ID_ESC);
	EXPECT_EQ(subtext_of("P1 Button 1"), original);
}

TEST_F(builtin_menus, GeneralAssignmentsAreSavedInTheDefaultConfiguration)
{
	boot();
	open_main();
	choose("Input (general)");
	choose("User Interface");
	choose("Config Menu");
	keys[ITEM_ID_F1] = 1;
	frame();
	keys[ITEM_ID_F1] = 0;
	finish_polling("Config Menu");
	// The whole text is compared and not searched, so the new key has replaced the earlier
	// assignment and was not added to it.
	EXPECT_EQ(subtext_of("Config Menu"), key_names[ITEM_ID_F1]);
	end(true);

	// General assignments go to default.cfg and not to a file named after the system. It holds
	// tokens such as KEYCODE_F1, not the names that the menu shows.
	const std::string cfg = read_file(dir.path() + "/default.cfg");
	EXPECT_NE(cfg.find("UI_CONFIGURE"), std::string::npos) << cfg;
	EXPECT_NE(cfg.find("KEYCODE_F1"), std::string::npos) << cfg;
}

TEST_F(builtin_menus, BookkeepingRefreshesEachEmulatedSecond)
{
	boot();
	open_main();
	choose("Bookkeeping Info");
	ui_menu *menu = ui_menu_stack_top();
	ASSERT_TRUE(menu->item[0].flags & MENU_FLAG_MULTILINE);
	// The 14 characters are the heading with both line breaks, so a form with hours would not
	// match here.
	EXPECT_EQ(std::string(menu->item[0].text).substr(0, 14), "Uptime: 0:00\n\n");
	EXPECT_NE(std::string(menu->item[0].text).find("Coin A: NA\n"), std::string::npos);

	// at 3600 seconds the hours form
	timer_execution_state *exec = timer_get_exec_state(machine);
	// The emulated time is set directly, which spares the test an hour of emulation. The next
	// frame has to show it.
	exec->basetime = attotime_make(3600, 0);
	frame();
	EXPECT_EQ(std::string(ui_menu_stack_top()->item[0].text).substr(0, 17), "Uptime: 1:00:00\n\n");
	// 7199 seconds are one hour, 59 minutes and 59 seconds, the last second before the hour
	// changes again.
	exec->basetime = attotime_make(3599 + 3600, 0);
	frame();
	EXPECT_EQ(std::string(ui_menu_stack_top()->item[0].text).substr(0, 17), "Uptime: 1:59:59\n\n");
}

TEST_F(builtin_menus, RotatingLeftFourTimesComesBack)
{
	boot();
	open_main();
	choose("Video Options");
	// The target and the UI's container each have an orientation. Both are kept, since a full turn
	// has to bring back the two of them and not just the text in the menu.
	const int start = render_target_get_orientation(target);
	render_container_user_settings ui_settings;
	render_container_get_user_settings(render_container_get_ui(), &ui_settings);
	const int ui_start = ui_settings.orientation;
	choose("Rotate");
	EXPECT_EQ(subtext_of("Rotate"), "None");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Rotate"), "CW 90\xc2\xb0");
	// Undoes the turn to the right, so that the loop starts from "None" and its four quarter turns
	// end there.
	tap(ITEM_ID_LEFT);
	for (int i = 0; i < 4; i++)
	{
		tap(ITEM_ID_LEFT);
		static const char *const expected[] = { "CCW 90\xc2\xb0", "180\xc2\xb0", "CW 90\xc2\xb0", "None" };
		EXPECT_EQ(subtext_of("Rotate"), expected[i]);
	}
	EXPECT_EQ(render_target_get_orientation(target), start);
	render_container_get_user_settings(render_container_get_ui(), &ui_settings);
	EXPECT_EQ(ui_settings.orientation, ui_start);
}

TEST_F(builtin_menus, KeyboardModeSwitchesTheNaturalKeyboard)
{
	boot(&uitest::keyboard_driver);
	// The menu is opened by hand here, because on this system Scroll Lock has to be pressed before
	// Tab.
	run_start();
	// the UI keys work once the UI is active
	tap(ITEM_ID_SCRLOCK);
	tap(ITEM_ID_TAB);
	frame();
	ASSERT_TRUE(ui_is_menu_active());
	choose("Keyboard Mode");
	// The name with the colon is the line inside the submenu, and the one without it is the entry
	// in the main menu.
	EXPECT_EQ(subtext_of("Keyboard Mode:"), "Emulated");
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Keyboard Mode:"), "Natural");
	EXPECT_TRUE(ui_get_use_natural_keyboard(machine));
	tap(ITEM_ID_LEFT);
	EXPECT_FALSE(ui_get_use_natural_keyboard(machine));
}

// Transfers nothing, which is enough for a test that looks at the messages and the inserted card.
// Having a handler is what brings the Memory Card line into the main menu.
void memcard_routine(running_machine *, _voxa_file *, int) {}

MCONFIG_START(memcard_config)
	MCONFIG_INCLUDE(uitest::one_screen)
	MCONFIG_MEMCARD_HANDLER(memcard_routine)
MCONFIG_END

TEST_F(builtin_menus, MemoryCardsAreCreatedLoadedAndEjected)
{
	// A copy, so that the changed machine configuration does not reach the other tests that use
	// ui_driver.
	game_driver driver = uitest::ui_driver;
	driver.machine_config = memcard_config;
	boot(&driver);
	open_main();
	choose("Memory Card");
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "Card Number:", "Load Selected Card", "Create New Card",
	                                                    "Return to Prior Menu" }));
	// The number starts at its lowest value, so there is an arrow to the right only.
	EXPECT_EQ(ui_menu_stack_top()->item[0].flags & (MENU_FLAG_LEFT_ARROW | MENU_FLAG_RIGHT_ARROW),
	          uint32_t(MENU_FLAG_RIGHT_ARROW));
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("Card Number:"), "1");

	// Card 1 does not exist yet, so loading it fails first. Once it is created, the second attempt
	// to create it is refused and the card can be loaded.
	choose("Load Selected Card");
	EXPECT_STREQ(ui_popup_text(), "Error loading memory card");
	choose("Create New Card");
	EXPECT_STREQ(ui_popup_text(), "Memory card created");
	// The selection is still on the line for creating, so Enter chooses it again.
	tap(ITEM_ID_ENTER);
	EXPECT_STREQ(ui_popup_text(), "Error creating memory card\n(Card may already exist)");
	tap(ITEM_ID_HOME);
	choose("Load Selected Card");
	EXPECT_STREQ(ui_popup_text(), "Memory card loaded");
	EXPECT_EQ(memcard_inserted_index(machine), 1);
	// loading closes the menus
	EXPECT_EQ(ui_menu_stack_top(), nullptr);

	frame();
	tap(ITEM_ID_TAB);
	frame();
	ASSERT_TRUE(ui_is_menu_active());
	choose("Memory Card");
	// This line was not in the list at the start; it is offered while a card is inserted.
	// Afterwards the index is -1, for no card.
	choose("Eject Current Card");
	EXPECT_STREQ(ui_popup_text(), "Memory card ejected");
	EXPECT_EQ(memcard_inserted_index(machine), -1);
}

INPUT_PORTS_START(gun_ports)
	PORT_START("GUNX")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_SENSITIVITY(25) PORT_KEYDELTA(15)
INPUT_PORTS_END

TEST_F(builtin_menus, CrosshairOptionsStepVisibilityAndPictures)
{
	// The content is not a picture: the test is about the file names, which the menu shows without
	// the extension, as "aim".
	ASSERT_TRUE(dir.write("aim.png", "x"));
	ASSERT_TRUE(dir.write("toolongname_x.png", "x"));
	game_driver driver = uitest::ui_driver;
	driver.ipt = INPUT_PORTS_NAME(gun_ports);
	boot(&driver);
	open_main();
	choose("Crosshair Options");
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "P1 Visibility", "P1 Crosshair", "Visible Delay",
	                                                    "Return to Prior Menu" }));
	EXPECT_EQ(subtext_of("P1 Visibility"), "Auto");
	EXPECT_EQ(subtext_of("P1 Crosshair"), "DEFAULT");
	EXPECT_EQ(subtext_of("Visible Delay"), "15");

	tap(ITEM_ID_LEFT);
	// One step back from "Auto" is "On".
	EXPECT_EQ(subtext_of("P1 Visibility"), "On");
	// without a player in automatic mode there is no delay
	EXPECT_EQ(subtext_of("Visible Delay"), "(no item)");
	tap(ITEM_ID_DOWN);
	tap(ITEM_ID_RIGHT);
	EXPECT_EQ(subtext_of("P1 Crosshair"), "aim");
	crosshair_settings settings;
	// Index 0 is player 1. Asking the crosshair code itself shows that the menu changed the
	// setting and not just its own text.
	crosshair_get_settings(machine, 0, &settings);
	EXPECT_STREQ(settings.name, "aim");
	EXPECT_EQ(settings.mode, CROSSHAIR_VISIBILITY_ON);
	// UI_SELECT chooses the default picture again
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(subtext_of("P1 Crosshair"), "DEFAULT");
}

TEST_F(builtin_menus, SystemInformationIsATextBox)
{
	boot();
	open_main();
	choose("System Information");
	ui_menu *menu = ui_menu_stack_top();
	// The whole text is a single item of several lines, and the other is the final item.
	ASSERT_EQ(menu->numitems, 2);
	EXPECT_TRUE(menu->item[0].flags & MENU_FLAG_MULTILINE);
	// The first 24 characters are the name, a line break, the year and the maker, all from the
	// driver.
	EXPECT_EQ(std::string(menu->item[0].text).substr(0, 24), "UI test system\n2024 Test");
	// any key dismisses it
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(ui_menu_stack_top()->handler, menu_main);
}

} // namespace
