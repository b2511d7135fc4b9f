// The system-selection menu on the test systems' list: the systems whose
// sets are on the ROM path, typed-name filtering, backspace and cancel,
// starting the chosen system, the missing-ROMs box and the text shown when
// no system is available.
#include "emu/uimenus.h"

#include "testdrivers.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using uitest::ui_fixture;

class select_game : public ui_fixture
{
protected:
	// The empty system with the ROM path "roms" of the scratch directory:
	// its start opens the selection menu above the quit menu.
	void start_empty(const char *name = "")
	{
		boot(&empty_driver, { { "rompath", (dir.path() + "/roms").c_str() }, { "<UNADORNED0>", name } });
		run_start();
		frame();
	}

	void add_set(const std::string &name, const std::vector<uint8_t> &par1 = {},
	             const std::vector<uint8_t> &clone1 = {})
	{
		if (par1.empty())
			ASSERT_TRUE(dir.write("roms/" + name, "not an archive"));
		else
		{
			ASSERT_TRUE(dir.write("roms/" + name + "/par1.bin", std::string(par1.begin(), par1.end())));
			ASSERT_TRUE(dir.write("roms/" + name + "/clone1.bin", std::string(clone1.begin(), clone1.end())));
		}
	}

	// The systems the menu lists, in order.
	std::vector<std::string> systems()
	{
		std::vector<std::string> names;
		ui_menu *menu = ui_menu_stack_top();
		for (int i = 0; menu != nullptr && i < menu->numitems; i++)
			if (menu->item[i].ref != nullptr && menu->item[i].subtext != nullptr)
				names.push_back(menu->item[i].text);
		return names;
	}

	// The typed text: after the error and rerandomize bytes of the state.
	std::string search()
	{
		const char *state = static_cast<const char *>(ui_menu_stack_top()->state);
		return std::string(state + 2);
	}
};

TEST_F(select_game, ListsTheSetsOnTheRomPathWithoutHiddenSystems)
{
	add_set("Parentsys.ZIP");
	add_set("clonea.7z");
	add_set("hiddensys.zip");
	add_set("nothing.zip");
	start_empty();
	ASSERT_TRUE(ui_menu_is_force_game_select());
	EXPECT_TRUE(machine_is_paused(machine));
	auto names = systems();
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{ "clonea", "parentsys" }));
	const auto texts = menu_texts();
	ASSERT_GE(texts.size(), 3u);
	EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
	          (std::vector<std::string>{ "---", "Configure General Inputs", "Exit" }));

	// a clone's description is shown in the dimmer colour
	ui_menu *menu = ui_menu_stack_top();
	for (int i = 0; i < menu->numitems; i++)
	{
		if (menu->item[i].subtext != nullptr)
		{
			EXPECT_EQ((menu->item[i].flags & MENU_FLAG_INVERT) != 0, std::strcmp(menu->item[i].text, "clonea") == 0);
		}
	}
}

TEST_F(select_game, TypedNamesFilterBackspaceAndCancelClear)
{
	add_set("parentsys.zip");
	add_set("clonea.zip");
	add_set("biosroot.zip");
	start_empty();

	type("clo");
	EXPECT_EQ(search(), "clo");
	ASSERT_FALSE(systems().empty());
	EXPECT_EQ(systems()[0], "clonea");
	type("\b");
	EXPECT_EQ(search(), "cl");
	post_char(0x7f);
	post_char(0x7f);
	EXPECT_EQ(search(), "");
	// nothing left to remove: nothing happens
	post_char(8);
	EXPECT_EQ(search(), "");
	EXPECT_EQ(systems().size(), 3u);

	// only 39 characters fit; other characters are not typed
	type(std::string(45, 'p').c_str());
	EXPECT_EQ(search(), std::string(39, 'p'));
	post_char(0xe9);
	post_char('\t');
	EXPECT_EQ(search(), std::string(39, 'p'));

	// UI_CANCEL with text clears it instead of leaving the menu
	tap(ITEM_ID_ESC);
	ASSERT_NE(ui_menu_stack_top(), nullptr);
	EXPECT_EQ(ui_menu_stack_top()->handler, menu_select_game);
	EXPECT_EQ(search(), "");
	EXPECT_FALSE(machine->voxa_data->exit_pending);

	// with no text it leaves, and the quit menu below ends the run
	tap(ITEM_ID_ESC);
	frame();
	EXPECT_TRUE(machine->voxa_data->exit_pending);
}

TEST_F(select_game, StartsTheChosenSystem)
{
	add_set("clonea", testrom_par1(), testrom_clone1());
	start_empty("cl");
	EXPECT_EQ(search(), "cl");
	ASSERT_EQ(systems(), std::vector<std::string>{ "clonea" });
	EXPECT_EQ(selected_text(), "clonea");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, &driver_clonea);
	EXPECT_EQ(ui_menu_stack_top(), nullptr);
}

TEST_F(select_game, MissingRomsShowARedBoxUntilAKey)
{
	add_set("parentsys.zip");
	start_empty();
	ASSERT_EQ(selected_text(), "parentsys");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, nullptr);
	const char *state = static_cast<const char *>(ui_menu_stack_top()->state);
	EXPECT_EQ(state[0], 1);
	frame();
	bool red_box = false;
	for (container_item *item = render_container_get_ui()->items; item != nullptr; item = item->next)
		red_box |= item->color.a > 0.93f && item->color.a < 0.95f && item->color.r > 0.37f && item->color.r < 0.39f;
	EXPECT_TRUE(red_box);
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(state[0], 0);
	EXPECT_EQ(ui_menu_stack_top()->handler, menu_select_game);
}

TEST_F(select_game, NoSystemsSaysSo)
{
	start_empty();
	ui_menu *menu = ui_menu_stack_top();
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->numitems, 2);
	EXPECT_STREQ(menu->item[0].text,
	             "No systems found. Please check the rompath specified in the drux.ini file.\n\n"
	             "If this is your first time using DRUX, please see the config.txt file in the docs directory for "
	             "information on configuring DRUX.");
	EXPECT_EQ(menu->item[0].flags, uint32_t(MENU_FLAG_MULTILINE | MENU_FLAG_REDTEXT));
	EXPECT_STREQ(menu->item[1].text, "Exit");
}

} // namespace
