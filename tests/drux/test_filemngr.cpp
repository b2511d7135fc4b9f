// The media menus: the main menu's entries, image information, and the file
// manager's device list, file selector, new image names and overwrite
// confirmation.
#include "menutest.h"
#include "zipwriter.h"

#include "drux/devices/cassette.h"
#include "drux/filemngr.h"
#include "drux/softlist.h"
#include "drux/tapectrl.h"
#include "drux/zippath.h"
#include "emu/ui.h"
#include "lib/util/unzip.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Plays the part of the menu engine: each test fills a menu by its populate half, passes a made-up
// event to its event half, and takes the top of the menu stack as the menu that opened or was
// returned to. The path runs from the File Manager through the file selector to the creation menu
// and its overwrite question, and back as each one leaves the stack. The results are read from the
// item lists, the popup text and the slot itself. A menu has to be populated before an item can be
// looked up by its text, because pushing it does not fill it.
MCONFIG_START(deck_and_cart)
	MCONFIG_DEVICE_ADD("cart", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
MCONFIG_END

MCONFIG_START(cart_only)
	MCONFIG_DEVICE_ADD("cart", testimg_get_info<TESTIMG_READ>, 0)
MCONFIG_END

TEST(FileManager, TheMainMenuGainsTheMediaEntries)
{
	media_env env;
	// The two configurations differ only in the cassette deck, so the last entry must come and go
	// with it.
	for (bool deck : { true, false })
	{
		menu_machine m(deck ? deck_and_cart : cart_only);
		ui_menu *menu = m.alloc(nullptr);
		ui_drux_main_menu_populate(m.machine, menu);
		std::vector<std::string> expected = { "Image Information||0", "File Manager||0", "Software||0" };
		if (deck)
			expected.push_back("Tape Control||0");
		EXPECT_EQ(menu_items(menu), expected);
		// An item's reference is the handler of the menu it opens, cast to a pointer. A wrong one
		// would still show the right text, so the pairing is checked separately.
		EXPECT_EQ(menu_ref(menu, "File Manager"), reinterpret_cast<void *>(filemanager_menu));
		EXPECT_EQ(menu_ref(menu, "Software"), reinterpret_cast<void *>(softlist_menu_lists));
	}
}

TEST(FileManager, ImageInformationListsTheMountedMedia)
{
	media_env env;
	menu_machine m(deck_and_cart);
	env.write("game.bin", "rom");
	ASSERT_EQ(image_load_existing(m.machine.device("cart"), "game.bin"), 0);
	ui_menu *menu = m.alloc(ui_drux_menu_image_info);
	ui_drux_menu_image_info_populate(m.machine, menu);
	// The whole report is a single multi-line item, followed by the menu's closing item. The count
	// is asserted before item[0] is read.
	ASSERT_EQ(menu->numitems, 2);
	EXPECT_STREQ(menu->item[0].text, "testsys\n\nTest Image: game.bin\nCassette: ---\n");
	EXPECT_EQ(menu->item[0].flags, uint32_t(MENU_FLAG_MULTILINE));
}

// The File Manager pushed and its slot selected, as the engine does: the
// selector, populated.
ui_menu *open_selector(menu_machine &m, running_device *slot, ui_menu **manager)
{
	*manager = m.alloc(filemanager_menu);
	// The manager has to be on the stack first: the selector opens above it, and leaving the
	// selector must uncover it again.
	ui_menu_stack_push(*manager);
	filemanager_menu_populate(m.machine, *manager, nullptr);
	// A slot line's reference is the device itself, which is how the event half knows which slot
	// was picked.
	const ui_menu_event pick = menu_event(IPT_UI_SELECT, slot);
	filemanager_menu_event(m.machine, *manager, (*manager)->state, &pick);
	ui_menu *selector = ui_menu_stack_top();
	file_selector_menu_populate(m.machine, selector, selector->parameter, selector->state);
	return selector;
}

// A file the device refuses, chosen in the selector, leaves the slot with
// its image: the popup says why, and the File Manager and Image Information
// still name the image.
TEST(FileManager, ARefusedFileLeavesTheMountedImageNamed)
{
	media_env env;
	menu_machine m(cart_only);
	running_device *cart = m.machine.device("cart");
	env.write("good.bin", "rom");
	env.write("bad.bin", "x");
	ASSERT_EQ(image_load_existing(cart, "good.bin"), 0);
	ui_menu *manager = nullptr;
	ui_menu *selector = open_selector(m, cart, &manager);
	ASSERT_NE(selector, manager);

	// The test image device now turns down this file name with this message; any other name still
	// loads.
	recorded.refuse = "bad.bin";
	recorded.load_error = "Invalid rom file size";
	const ui_menu_event choose = menu_event(IPT_UI_SELECT, menu_ref(selector, "bad.bin"));
	// A null reference would mean the file was not listed, and the event would then test nothing.
	ASSERT_NE(choose.itemref, nullptr);
	file_selector_menu_event(m.machine, selector, selector->parameter, selector->state, &choose);
	EXPECT_EQ(std::string(ui_popup_text()),
	          "Error: Unable to load image '" + env.path("bad.bin") + "': Invalid rom file size\n");
	// A refusal closes the selector just as a successful mount does, so the user lands on the slot
	// list.
	EXPECT_EQ(ui_menu_stack_top(), manager);

	// The reset starts the item list over, so the name is read from the slot again and cannot be a
	// leftover line.
	ui_menu_reset(manager, UI_MENU_RESET_SELECT_FIRST);
	filemanager_menu_populate(m.machine, manager, manager->state);
	EXPECT_EQ(menu_items(manager), std::vector<std::string>{ "Test Image|good.bin|0" });
	ui_menu *info = m.alloc(ui_drux_menu_image_info);
	ui_drux_menu_image_info_populate(m.machine, info);
	EXPECT_STREQ(info->item[0].text, "testsys\n\nTest Image: good.bin\n");
}

// The slot lines follow what the slots hold, on the manager's next frame
// and without a reset of the menu: "---" after the selector's "[empty
// slot]", the new name after a mount made elsewhere (the Devices menu), the
// old one after a refused file.
TEST(FileManager, TheSlotLinesFollowUnmountsAndMounts)
{
	media_env env;
	menu_machine m(cart_only);
	running_device *cart = m.machine.device("cart");
	env.write("good.bin", "rom");
	env.write("other.bin", "rom2");
	env.write("bad.bin", "x");
	ASSERT_EQ(image_load_existing(cart, "good.bin"), 0);
	ui_menu *manager = nullptr;
	ui_menu *selector = open_selector(m, cart, &manager);
	// The empty-slot line is an ordinary selector item with a reference of its own, not a null
	// one.
	const ui_menu_event empty = menu_event(IPT_UI_SELECT, menu_ref(selector, "[empty slot]"));
	ASSERT_NE(empty.itemref, nullptr);
	file_selector_menu_event(m.machine, selector, selector->parameter, selector->state, &empty);
	ASSERT_EQ(ui_menu_stack_top(), manager);

	filemanager_menu_populate(m.machine, manager, manager->state);
	// Still one item after a second populate without a reset: the existing line is updated and
	// nothing is appended.
	EXPECT_EQ(menu_items(manager), std::vector<std::string>{ "Test Image|---|0" });
	// This mount goes past the menus, so the manager can learn of it only by looking at the slot
	// again.
	ASSERT_EQ(image_load_existing(cart, "other.bin"), 0);
	filemanager_menu_populate(m.machine, manager, manager->state);
	EXPECT_EQ(menu_items(manager), std::vector<std::string>{ "Test Image|other.bin|0" });
	// The selection is compared by device, not by line number or text, so it holds while the
	// line's text changes.
	EXPECT_EQ(ui_menu_get_selection(manager), cart) << "the slot stays selected";
	recorded.refuse = "bad.bin";
	// The return value 1 reports the failure; the image mounted before it stays in the slot.
	EXPECT_EQ(image_load_existing(cart, "bad.bin"), 1);
	filemanager_menu_populate(m.machine, manager, manager->state);
	EXPECT_EQ(menu_items(manager), std::vector<std::string>{ "Test Image|other.bin|0" });
}

// Fixture that starts each test with the file selector already open on the cassette deck, in a
// directory with three files and a subdirectory. The selector is on the stack but still empty, so
// a test calls populate_selector before choosing anything. The helpers act on the menu passed to
// them, as the selector is replaced when it is opened again.
class FileSelectorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Only this file has content, which lets the overwrite test see whether it was touched.
		// The files are created out of order, so a sorted listing is not just the order of
		// creation.
		env.write("tapes/b.wav", "old");
		env.write("tapes/A.wav", "");
		env.write("tapes/c.wav", "");
		env.write("tapes/sub/x.wav", "");
		deck = m.machine.device("cassette");
		manager = m.alloc(filemanager_menu);
		ui_menu_stack_push(manager);
		filemanager_menu_populate(m.machine, manager, nullptr);
		// This has to come before the slot is selected, because the selector starts in the
		// device's working directory.
		image_set_working_directory(deck, env.path("tapes").c_str());
		const ui_menu_event select = menu_event(IPT_UI_SELECT, deck);
		filemanager_menu_event(m.machine, manager, manager->state, &select);
		selector = ui_menu_stack_top();
	}
	// TearDown runs before the members are destroyed, so archives held by the zip cache are let go
	// while the environment still exists.
	void TearDown() override { zip_file_purge_cache(); }

	// The event half is passed in because it must belong to the menu in question. The assertion
	// below returns from this helper only; the calling test goes on.
	void select(ui_menu *menu, const char *text, void (*event_fn)(running_machine *, ui_menu *, void *, void *,
	                                                              const ui_menu_event *))
	{
		void *ref = menu_ref(menu, text);
		ASSERT_NE(ref, nullptr) << text;
		const ui_menu_event event = menu_event(IPT_UI_SELECT, ref);
		event_fn(m.machine, menu, menu->parameter, menu->state, &event);
	}
	void populate_selector() { file_selector_menu_populate(m.machine, selector, selector->parameter, selector->state); }
	void type(ui_menu *create, const std::string &keys)
	{
		for (char c : keys)
		{
			// Typed characters arrive as special events carrying the name line's reference, 1. The
			// uint8_t cast stops a negative char from widening into a huge code.
			const ui_menu_event event = menu_event(IPT_SPECIAL, reinterpret_cast<void *>(uintptr_t(1)), uint8_t(c));
			file_create_menu_event(m.machine, create, create->parameter, create->state, &event);
		}
	}

	// The order matters: members are destroyed in reverse, so the machine, whose destructor
	// unloads the images, goes before the environment declared ahead of it.
	media_env       env;
	menu_machine    m{ deck_and_cart };
	running_device *deck = nullptr;
	ui_menu *       manager = nullptr;
	ui_menu *       selector = nullptr;
};

TEST_F(FileSelectorTest, TheDevicesDirectoryIsListedInOrder)
{
	EXPECT_EQ(menu_items(manager), (std::vector<std::string>{ "Test Image|---|0", "Cassette|---|0" }));
	ASSERT_NE(selector, manager);
	EXPECT_EQ(selector->handler, file_selector_menu);
	populate_selector();
	// The drives depend on the host, so they are split off by their subtext and only their place
	// is checked; the other entries are compared exactly.
	std::vector<std::string> items = menu_items(selector);
	std::vector<std::string> drives, rest;
	for (size_t i = 2; i < items.size(); i++)
		(items[i].find("|[DRIVE]|") != std::string::npos ? drives : rest).push_back(items[i]);
	// Both fixed entries must exist before they are indexed and before the iterators below step
	// past them.
	ASSERT_GE(items.size(), 2u);
	EXPECT_EQ(items[0], "[empty slot]||0");
	EXPECT_EQ(items[1], "[create]||0");
	EXPECT_FALSE(drives.empty());
	// The drives form one block right after the two fixed entries: with three drives they are
	// items 2 to 4, and ".." is item 5.
	EXPECT_EQ(std::vector<std::string>(items.begin() + 2, items.begin() + 2 + long(drives.size())), drives);
	EXPECT_EQ(rest, (std::vector<std::string>{ "..|[DIR]|0", "sub|[DIR]|0", "A.wav|[FILE]|0", "b.wav|[FILE]|0",
	                                           "c.wav|[FILE]|0" }));
	// without a current file the selection is ".."
	EXPECT_STREQ(static_cast<const ui_menu_item *>(&selector->item[selector->selected])->text, "..");

	// into a directory, and a file mounts and leaves the selector
	select(selector, "sub", file_selector_menu_event);
	populate_selector();
	EXPECT_NE(menu_ref(selector, "x.wav"), nullptr);
	// The empty file from the set-up gets the smallest RIFF form: a tag, a little-endian length of
	// 4 that covers "WAVE" alone, and "WAVE" itself. The length 12 is given because the literal
	// contains zero bytes, at which a plain C string would end.
	env.write("tapes/sub/x.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
	select(selector, "x.wav", file_selector_menu_event);
	EXPECT_TRUE(image_is_mounted(deck));
	EXPECT_EQ(std::string(ui_popup_text()), "Image '" + env.path("tapes/sub/x.wav") + "' was successfully loaded.");
	EXPECT_EQ(ui_menu_stack_top(), manager);

	// back in: the mounted file is selected; the empty slot unmounts
	filemanager_menu_populate(m.machine, manager, manager->state);
	const ui_menu_event again = menu_event(IPT_UI_SELECT, deck);
	filemanager_menu_event(m.machine, manager, manager->state, &again);
	// The earlier selector left the stack with the mount, so the fixture's pointer must be renewed
	// before it is used again.
	selector = ui_menu_stack_top();
	populate_selector();
	EXPECT_STREQ(selector->item[selector->selected].text, "x.wav");
	select(selector, "[empty slot]", file_selector_menu_event);
	EXPECT_FALSE(image_is_mounted(deck));
}

TEST_F(FileSelectorTest, ADirectoryThatCannotBeListedIsReported)
{
	populate_selector();
	// rmdir takes only empty directories. With x.wav inside, the first attempt fails and the
	// second branch deletes the file and tries again. The selector was filled beforehand, so it
	// still offers "sub".
	ASSERT_EQ(rmdir(env.path("tapes/sub").c_str()) == 0 || (std::remove(env.path("tapes/sub/x.wav").c_str()) == 0 &&
	                                                         rmdir(env.path("tapes/sub").c_str()) == 0),
	          true);
	select(selector, "sub", file_selector_menu_event);
	EXPECT_EQ(std::string(ui_popup_text()), "Error accessing " + env.path("tapes/sub"));
	EXPECT_EQ(ui_popup_seconds(), 1);
	// still the same directory
	EXPECT_NE(menu_ref(selector, "A.wav"), nullptr);

	// inside an archive there is nothing to create
	ASSERT_TRUE(write_zip_of_texts(env.path("tapes/pack.zip"), { { "in.wav", "x" } }));
	// The archive was written after the list was built, so the list is started over to pick it up.
	ui_menu_reset(selector, UI_MENU_RESET_SELECT_FIRST);
	populate_selector();
	// An archive is entered like a directory, and its members become the next list.
	select(selector, "pack.zip", file_selector_menu_event);
	populate_selector();
	EXPECT_NE(menu_ref(selector, "in.wav"), nullptr);
	EXPECT_EQ(menu_ref(selector, "[create]"), nullptr);
}

// The table samples both sides of the rule: separators, wildcards, the space, control codes and
// codes beyond ASCII are refused, while the dot passes because names need extensions.
TEST_F(FileSelectorTest, NewImagesTakeOnlySafeNames)
{
	// clang-format off
	const struct { uint32_t c; bool allowed; } chars[] = {
		{ 'a', true }, { 'Z', true }, { '0', true }, { '!', true }, { '.', true }, { '~', true }, { '@', true },
		{ ' ', false }, { '/', false }, { '\\', false }, { ':', false }, { '"', false }, { '*', false }, { '+', false },
		{ ';', false }, { '<', false }, { '=', false }, { '>', false }, { '?', false }, { '`', false }, { '|', false },
		{ 0x7f, false }, { 0xe9, false }, { 0, false }, { '\n', false },
	};
	// clang-format on
	for (const auto &c : chars)
		EXPECT_EQ(file_create_char_allowed(c.c), c.allowed) << c.c;

	populate_selector();
	select(selector, "[create]", file_selector_menu_event);
	ui_menu *create = ui_menu_stack_top();
	ASSERT_EQ(create->handler, file_create_menu);
	file_create_menu_populate(m.machine, create, create->parameter, nullptr);
	// Eight keys, five kept: the slash, the space and the backslash are dropped, leaving "abc..",
	// and the underscore shown after it is the cursor.
	type(create, "a/b c\\..");
	file_create_menu_populate(m.machine, create, create->parameter, create->state);
	EXPECT_EQ(menu_items(create)[0], "New Image Name:|abc.._|0");
	// Three backspaces remove both dots and the "c", so ".wav" is added to "ab".
	type(create, "\b\b\b");
	type(create, ".wav");
	// the name line shows what was typed, with a cursor while it is selected
	ui_menu_set_selection(create, reinterpret_cast<void *>(uintptr_t(1)));
	file_create_menu_populate(m.machine, create, create->parameter, create->state);
	EXPECT_EQ(menu_items(create), (std::vector<std::string>{ "New Image Name:|ab.wav_|0", "---||0", "Create||0" }));

	select(create, "Create", file_create_menu_event);
	EXPECT_TRUE(image_is_mounted(deck));
	EXPECT_EQ(std::string(image_filename(deck)), env.path("tapes/ab.wav"));
	EXPECT_EQ(ui_menu_stack_top(), manager);   // both menus left
}

TEST_F(FileSelectorTest, CreatingOverAFileAsksFirst)
{
	populate_selector();
	select(selector, "[create]", file_selector_menu_event);
	ui_menu *create = ui_menu_stack_top();
	file_create_menu_populate(m.machine, create, create->parameter, nullptr);
	type(create, "b.wav");
	select(create, "Create", file_create_menu_event);
	ui_menu *confirm = ui_menu_stack_top();
	ASSERT_EQ(confirm->handler, file_overwrite_confirm_menu);

	// The confirmation menu is not populated here, so its references are written out: 4 declines
	// and 5 accepts. They must stay equal to the values the menu gives its items.
	const ui_menu_event no = menu_event(IPT_UI_SELECT, reinterpret_cast<void *>(uintptr_t(4)));
	file_overwrite_confirm_menu_event(m.machine, confirm, confirm->parameter, &no);
	EXPECT_EQ(ui_menu_stack_top(), create);
	EXPECT_FALSE(image_is_mounted(deck));
	EXPECT_EQ(env.read("tapes/b.wav"), "old");

	// Declining closed the question for good, so "Create" has to be chosen again to raise a new
	// one.
	select(create, "Create", file_create_menu_event);
	confirm = ui_menu_stack_top();
	const ui_menu_event yes = menu_event(IPT_UI_SELECT, reinterpret_cast<void *>(uintptr_t(5)));
	file_overwrite_confirm_menu_event(m.machine, confirm, confirm->parameter, &yes);
	EXPECT_EQ(ui_menu_stack_top(), create);
	// the creation menu's next run acts as if "Create" were selected
	file_create_menu(m.machine, create, create->parameter, create->state);
	EXPECT_TRUE(image_is_mounted(deck));
	EXPECT_EQ(ui_menu_stack_top(), manager);

	// a name that is a directory is refused
	image_unload(deck);
	// created anew: an empty tape, which loads again
	EXPECT_EQ(env.read("tapes/b.wav").size(), 44u);
	// The 44 bytes are a WAV header without samples: 12 for RIFF and WAVE, 24 for the format chunk
	// and 8 for the data chunk's header. A tape of zero length must therefore load.
	ASSERT_EQ(image_load_existing(deck, env.path("tapes/b.wav").c_str()), 0);
	image_unload(deck);
	const ui_menu_event select_dev = menu_event(IPT_UI_SELECT, deck);
	filemanager_menu_event(m.machine, manager, manager->state, &select_dev);
	selector = ui_menu_stack_top();
	populate_selector();
	select(selector, "[create]", file_selector_menu_event);
	create = ui_menu_stack_top();
	file_create_menu_populate(m.machine, create, create->parameter, nullptr);
	// Both names consist of allowed characters, so the character filter lets them through and only
	// the directory check can stop them.
	for (const char *name : { "sub", ".." })
	{
		// Eight backspaces are more than either name needs: in the second round three remove "sub"
		// and the other five meet an empty name, which must do nothing.
		type(create, std::string(8, '\b') + name);
		select(create, "Create", file_create_menu_event);
		EXPECT_STREQ(ui_popup_text(), "Cannot save over directory") << name;
		EXPECT_EQ(ui_popup_seconds(), 5);
		// The creation menu stays open after the refusal, so the name can be corrected, as the
		// next round does.
		EXPECT_EQ(ui_menu_stack_top(), create);
	}
}

} // namespace
