// The system-selection menu on the test systems' list: the systems that need
// no file and the sets on the ROM path (audited when chosen), typed-name
// filtering, backspace and cancel, starting the chosen system, the refusal
// that names the missing files and the text shown when no system is
// available.
#include "emu/uimenus.h"

#include "emu/corehooks.h"

#include "testdrivers.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

TEST_F(select_game, ListsTheSetsOnThePathAndTheSystemsThatNeedNoFile)
{
	add_set("Parentsys.ZIP");   // on the path: listed, its audit comes when chosen
	add_set("clonea", testrom_par1(), testrom_clone1());
	add_set("hiddensys.zip");   // cannot stand alone: never among the matches
	add_set("nothing.zip");
	start_empty();
	ASSERT_TRUE(ui_menu_is_force_game_select());
	EXPECT_TRUE(machine_is_paused(machine));
	auto names = systems();
	std::sort(names.begin(), names.end());
	// biosgame, cloneb and nvramsys need no file
	EXPECT_EQ(names, (std::vector<std::string>{ "biosgame", "clonea", "cloneb", "nvramsys", "parentsys" }));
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
			const bool clone = std::strncmp(menu->item[i].text, "clone", 5) == 0;
			EXPECT_EQ((menu->item[i].flags & MENU_FLAG_INVERT) != 0, clone) << menu->item[i].text;
		}
	}
}

TEST_F(select_game, TypedNamesFilterBackspaceAndCancelClear)
{
	add_set("clonea", testrom_par1(), testrom_clone1());
	start_empty();

	type("clo");
	EXPECT_EQ(search(), "clo");
	ASSERT_FALSE(systems().empty());
	EXPECT_EQ(systems()[0].substr(0, 5), "clone");
	type("\b");
	EXPECT_EQ(search(), "cl");
	post_char(0x7f);
	post_char(0x7f);
	EXPECT_EQ(search(), "");
	// nothing left to remove: nothing happens
	post_char(8);
	EXPECT_EQ(search(), "");
	EXPECT_EQ(systems().size(), 4u);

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
	start_empty("clonea");
	EXPECT_EQ(search(), "clonea");
	ASSERT_FALSE(systems().empty());
	EXPECT_EQ(systems()[0], "clonea");
	EXPECT_EQ(selected_text(), "clonea");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, &driver_clonea);
	EXPECT_EQ(ui_menu_stack_top(), nullptr);
}

TEST_F(select_game, StartsASystemThatNeedsNoFile)
{
	start_empty("nvramsys");
	EXPECT_EQ(selected_text(), "nvramsys");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, &driver_nvramsys);
}

TEST_F(select_game, RefusalNamesTheMissingFilesInARedBoxUntilAKey)
{
	// listed from its directory on the path; the audit when it is chosen
	// finds a file missing
	add_set("clonea", testrom_par1(), {});
	ASSERT_EQ(std::remove((dir.path() + "/roms/clonea/clone1.bin").c_str()), 0);
	start_empty("clonea");
	ASSERT_EQ(selected_text(), "clonea");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, nullptr);
	const char *state = static_cast<const char *>(ui_menu_stack_top()->state);
	EXPECT_EQ(state[0], 1);
	// the text after the error and rerandomize bytes and the 40 of the search
	EXPECT_STREQ(state + 2 + 40, "clonea cannot start: clone1.bin NOT FOUND.\n\nPress any key to continue.");
	frame();
	bool red_box = false;
	for (container_item *item = render_container_get_ui()->items; item != nullptr; item = item->next)
		red_box |= item->color.a > 0.93f && item->color.a < 0.95f && item->color.r > 0.37f && item->color.r < 0.39f;
	EXPECT_TRUE(red_box);
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(state[0], 0);
	EXPECT_EQ(ui_menu_stack_top()->handler, menu_select_game);
}

// A file without a known dump stops a start like any other: the refusal
// names it with the rest.
TEST_F(select_game, RefusalNamesFilesWithoutAKnownDumpToo)
{
	const std::vector<uint8_t> par1 = testrom_par1();
	ASSERT_TRUE(dir.write("roms/parentsys/par1.bin", std::string(par1.begin(), par1.end())));
	start_empty("parentsys");
	ASSERT_EQ(selected_text(), "parentsys");
	tap(ITEM_ID_ENTER);
	EXPECT_EQ(machine->voxa_data->new_driver_pending, nullptr);
	const char *state = static_cast<const char *>(ui_menu_stack_top()->state);
	EXPECT_STREQ(state + 2 + 40, "parentsys cannot start: par2.bin, par3.bin, pardisk NOT FOUND.\n\nPress any key to continue.");
}

TEST_F(select_game, NoSystemsPointsAtTheRomPath)
{
	// systems that all need files, none of them on the path
	static const game_driver *const needing_files[] = { &driver_parentsys, &driver_clonea, nullptr };
	struct list_guard
	{
		const game_driver *const *saved = corehooks_driver_list();
		~list_guard() { corehooks_set_driver_list(saved); }
	} guard;
	corehooks_set_driver_list(needing_files);
	start_empty();
	ui_menu *menu = ui_menu_stack_top();
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->numitems, 2);
	EXPECT_STREQ(menu->item[0].text,
	             "No systems found. Please check the rompath specified in the drux.ini file.\n\n"
	             "If this is your first time using DRUX, please see README.md.");
	EXPECT_EQ(menu->item[0].flags, uint32_t(MENU_FLAG_MULTILINE | MENU_FLAG_REDTEXT));
	EXPECT_STREQ(menu->item[1].text, "Exit");
}

} // namespace
