// The emulator windows' menu bar without a display: the resource, the
// preparation, the refresh rules, the commands and their dialogs, on test
// systems with input ports and media slots.
#include "menumachine.h"

#include "drux/devices/cassette.h"
#include "drux/opresolv.h"
#include "lib/util/options.h"
#include "osd/windows/winutf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace menutest;

// clang-format off
INPUT_PORTS_START(keyboard_ports)
	PORT_START("KEYS")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("A") PORT_CHAR('a')
	PORT_START("JOY")
	PORT_BIT(0x01, 0x00, BUTTON1)
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_PLAYER(3)
INPUT_PORTS_END

INPUT_PORTS_START(charless_keyboard_ports)
	PORT_START("KEYS")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Shift")
INPUT_PORTS_END

INPUT_PORTS_START(switch_ports)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x01, "Lives")
	PORT_DIPSETTING(0x00, "2")
	PORT_DIPSETTING(0x01, "3")
	PORT_DIPSETTING(0x02, "5")
	PORT_START("CTRL")
	PORT_CATEGORY_CLASS(0x03, 0x00, "Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick", 10)
	PORT_CATEGORY_ITEM(0x01, "Paddle", 11)
	PORT_START("STICK")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Stick Fire") PORT_CATEGORY(10)
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_NAME("Paddle Fire") PORT_CATEGORY(11)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(two_slots)
	MCONFIG_DEVICE_ADD("cart", testimg_get_info<TESTIMG_READ | TESTIMG_CREATE>, 0)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
MCONFIG_END

MCONFIG_START(seventeen_slots)
	MCONFIG_DEVICE_ADD("s0", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s1", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s2", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s3", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s4", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s5", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s6", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s7", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s8", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s9", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s10", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s11", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s12", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s13", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s14", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s15", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("s16", testimg_get_info<TESTIMG_READ>, 0)
MCONFIG_END

MCONFIG_START(no_slots)
MCONFIG_END

// A disk slot with two creatable formats and creation options.
OPTION_GUIDE_START(disk_options)
	OPTION_INT('H', "heads", "Heads")
	OPTION_INT('T', "tracks", "Tracks")
OPTION_GUIDE_END

std::vector<std::string> created;

// Logs each creation as one line of format index and resolved options instead of making a disk, so
// "1 H1 T80" means the second format with one head and 80 tracks. Returning 0 reports success to
// the image code.
int disk_create(running_device *, int format, option_resolution *args)
{
	created.push_back(std::to_string(format) + " H" + std::to_string(option_resolution_lookup_int(args, 'H')) + " T" +
	                  std::to_string(option_resolution_lookup_int(args, 'T')));
	return 0;
}

// Answers the image device's queries for the disk slot. Queries about one format use consecutive
// codes, a base plus the format index, so they are matched in a loop before the switch handles the
// codes that apply to the whole slot.
void disk_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The option specs drive the creation dialog: brackets mark the default and a dash or slash
	// lists further values. Format 0 allows 1 or 2 heads (default 2) and 40 tracks alone; format 1
	// allows one head and 40 or 80 tracks (default 80).
	static const char *const names[] = { "ss", "ds" }, *const descs[] = { "Single", "Double" },
	                         *const exts[] = { "dsk", "img" }, *const specs[] = { "H1-[2]T[40]", "H[1]T40/[80]" };
	for (int f = 0; f < 2; f++)
	{
		// The spec is handed over as a pointer, while the texts below are copied into the caller's
		// string buffer, so the two kinds cannot share one table.
		if (state == uint32_t(IMAGE_INFO_CREATE_OPTSPEC + f))
		{
			info->p = const_cast<char *>(specs[f]);
			return;
		}
		const struct { uint32_t code; const char *text; } texts[] = {
			{ uint32_t(IMAGE_INFO_CREATE_OPTNAME + f), names[f] },
			{ uint32_t(IMAGE_INFO_CREATE_OPTDESC + f), descs[f] },
			{ uint32_t(IMAGE_INFO_CREATE_OPTEXTS + f), exts[f] },
		};
		for (const auto &t : texts)
			if (state == t.code)
			{
				std::strcpy(info->s, t.text);
				return;
			}
	}
	switch (state)
	{
		case IMAGE_INFO_CREATE: info->f = reinterpret_cast<genf>(disk_create); break;
		case IMAGE_INFO_CREATE_OPTGUIDE: info->p = const_cast<option_guide *>(disk_options); break;
		// This count must match the number of entries in the four arrays above, because the codes
		// answered in the loop run from base + 0 to base + count - 1.
		case IMAGE_INFO_CREATE_OPTCOUNT: info->i = 2; break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "dsk,img"); break;
		// Queries not answered here go to the shared test image handler, which makes the slot
		// readable, writeable and creatable.
		default: testimg_common_info(device, state, info, TESTIMG_READ | TESTIMG_WRITE | TESTIMG_CREATE); break;
	}
}

MCONFIG_START(disk_slot)
	MCONFIG_DEVICE_ADD("disk", disk_get_info, 0)
MCONFIG_END

/* ----- the resource and the preparation ----- */

TEST(MenuBar, ResourceAndPreparation)
{
	menu_system s(INPUT_PORTS_NAME(keyboard_ports), no_slots);
	EXPECT_EQ(s.items_at({ "&File" }),
	          "&Load State...=3101, &Save State=3102, S&ave State As...=3103, -, Save Sc&reenshot=3104, -, &Exit=3105");
	EXPECT_EQ(s.items_at({ "&Options", "&Keyboard" }),
	          "Emulated=3124, Natural=3125, -, Customize Emulated Keyboard...=3126");
	EXPECT_EQ(s.items_at({ "&Options", "Maximum &Speed" }),
	          "50%=3131, 100%=3132, 200%=3133, 500%=3134, 1000%=3135, Unlimited=3136");
	EXPECT_EQ(s.items_at({ "&Help" }), "About This System...=3140, &About DRUX...=3139");
	// These two are grayed in the resource itself; nothing has prepared or refreshed the menu yet.
	EXPECT_TRUE(s.grayed(ID_OPTIONS_PAUSE));
	EXPECT_TRUE(s.grayed(ID_OPTIONS_JOYSTICKS));
	EXPECT_EQ(menu_load_resource(3301), nullptr);

	// paths: unknown names, and an item without a pop-up unless one is made
	const char *const missing[] = { "&Options", "&Nothing", nullptr };
	// Paths are arrays of item texts ended by a null pointer, and the texts must match the
	// resource including the ampersands.
	const char *const joysticks[] = { "&Options", "&Joysticks", nullptr };
	const char *const separator[] = { "&Devices", "-", nullptr };
	// Asking for creation does not add unknown items: the flag gives a pop-up to an item that
	// exists, and "&Nothing" does not.
	EXPECT_EQ(menu_find_path(s.menu.get(), missing, true), nullptr);
	EXPECT_EQ(menu_find_path(s.menu.get(), joysticks, false), nullptr);
	EXPECT_EQ(menu_find_path(s.menu.get(), separator, false), nullptr);   // found, but no pop-up
	host_menu *made = menu_find_path(s.menu.get(), joysticks, true);
	ASSERT_NE(made, nullptr);
	// The second lookup does not ask for creation, so getting the same pointer back shows that the
	// new pop-up was really hooked to the item.
	EXPECT_EQ(menu_find_path(s.menu.get(), joysticks, false), made);

	s.prepare();
	// A state of ~0u means that no item carries the command, so this tells a removed item from a
	// grayed one.
	EXPECT_EQ(s.state(ID_OPTIONS_PROFILER), ~0u);
	EXPECT_EQ(s.state(ID_OPTIONS_DEBUGGER), ~0u);   // no debugger in this run
	// The preparation fills in the frameskip numbers, with the command being 10000 plus the count,
	// from 0 to 10.
	EXPECT_EQ(s.items_at({ "&Options", "&Frameskip" }),
	          "Auto=3137, 0=10000, 1=10001, 2=10002, 3=10003, 4=10004, 5=10005, 6=10006, 7=10007, 8=10008, 9=10009, "
	          "10=10010");
	EXPECT_EQ(s.items_at({ "&Help" }), "About Menu Test: (Rev. 2) [beta]! (menutest)...=3140, &About DRUX...=3139");
	// The state name is built from the system's description with characters unfit for it dropped:
	// "Menu Test: (Rev. 2) [beta]!" loses the colon, the square brackets and the exclamation mark
	// but keeps the parentheses and the dot, then gets " State".
	EXPECT_STREQ(menu_state_filename(), "Menu Test (Rev. 2) beta State");
}

TEST(MenuBar, TheDebuggerItemStaysWithTheDebugger)
{
	menu_system s(INPUT_PORTS_NAME(keyboard_ports), no_slots);
	// The flag has to be set before the preparation, since that is where the debugger item is kept
	// or removed.
	s.machine->debug_flags |= DEBUG_FLAG_ENABLED;
	s.prepare();
	EXPECT_NE(s.state(ID_OPTIONS_DEBUGGER), ~0u);
	s.machine->debug_flags &= ~DEBUG_FLAG_ENABLED;
}

TEST(MenuBar, WithoutNewUiThereIsNoMenu)
{
	menu_system s(INPUT_PORTS_NAME(keyboard_ports), no_slots);
	// Starts as a non-null value so that the null checked below must have been written by the
	// call; success with a null menu is how "no menu" is reported.
	void *menu = reinterpret_cast<void *>(1);
	ASSERT_EQ(win_menu_create(s.machine, &menu), 0);
	EXPECT_EQ(menu, nullptr);
	options_set_string(get_core_options(), "nu", "1", OPTION_PRIORITY_CMDLINE);
	ASSERT_EQ(win_menu_create(s.machine, &menu), 0);
	ASSERT_NE(menu, nullptr);
	// The missing profiler item shows that the created menu has already been prepared, not just
	// loaded.
	EXPECT_EQ(host_menu_state(static_cast<host_menu *>(menu), ID_OPTIONS_PROFILER), ~0u);
	// The menu was never attached to a window, so the test still owns it and has to destroy it.
	host_menu_destroy(static_cast<host_menu *>(menu));
}

/* ----- refresh ----- */

TEST(MenuBar, KeyboardItemsFollowTheFieldsAndPosting)
{
	// clang-format off
	const struct { const input_port_token *ports; bool natural; bool emulated_grayed, natural_grayed, customize_grayed, paste_grayed; bool emulated_checked, natural_checked; } cases[] = {
		{ INPUT_PORTS_NAME(switch_ports), false, true, true, true, true, false, false },          // no keyboard fields
		{ INPUT_PORTS_NAME(charless_keyboard_ports), true, false, true, false, true, false, false }, // keys, no posting
		{ INPUT_PORTS_NAME(keyboard_ports), false, false, false, false, false, true, false },
		{ INPUT_PORTS_NAME(keyboard_ports), true, false, false, false, false, false, true },
	};
	// clang-format on
	int index = 0;
	// In the second row natural mode is switched on although no key has a character to post: the
	// natural item is grayed and unchecked, and the emulated item is not checked in its place. The
	// index printed with a failure names the row.
	for (const auto &c : cases)
	{
		menu_system s(c.ports, no_slots);
		s.prepare();
		// The mode is set after the preparation and before the refresh, because the refresh is
		// what turns it into check marks.
		ui_set_use_natural_keyboard(s.machine, c.natural ? 1 : 0);
		s.refresh();
		EXPECT_EQ(s.grayed(ID_KEYBOARD_EMULATED), c.emulated_grayed) << index;
		EXPECT_EQ(s.grayed(ID_KEYBOARD_NATURAL), c.natural_grayed) << index;
		EXPECT_EQ(s.grayed(ID_KEYBOARD_CUSTOMIZE), c.customize_grayed) << index;
		EXPECT_EQ(s.grayed(ID_EDIT_PASTE), c.paste_grayed) << index;
		EXPECT_EQ(s.checked(ID_KEYBOARD_EMULATED), c.emulated_checked) << index;
		EXPECT_EQ(s.checked(ID_KEYBOARD_NATURAL), c.natural_checked) << index;
		index++;
	}
}

TEST(MenuBar, SpeedFrameSkipAndStateItems)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	// clang-format off
	const struct { int throttle, speed, frameskip; std::vector<uint32_t> checked; } cases[] = {
		{ 1, 100, 0, { ID_THROTTLE_100, ID_FRAMESKIP_0 } },
		{ 1, 500, 3, { ID_THROTTLE_500, ID_FRAMESKIP_0 + 3 } },
		{ 1, 150, -1, { ID_FRAMESKIP_AUTO } },                       // no item matches the speed
		{ 0, 200, 10, { ID_THROTTLE_UNTHROTTLED, ID_FRAMESKIP_0 + 10 } },   // unthrottled: only "Unlimited"
	};
	// clang-format on
	std::vector<uint32_t> all = { ID_THROTTLE_50, ID_THROTTLE_100, ID_THROTTLE_200, ID_THROTTLE_500, ID_THROTTLE_1000,
		                          ID_THROTTLE_UNTHROTTLED, ID_FRAMESKIP_AUTO };
	// Adds the eleven numbered frameskip items, so that the loop below looks at the unchecked
	// items as well as the checked ones.
	for (uint32_t n = 0; n <= 10; n++)
		all.push_back(ID_FRAMESKIP_0 + n);
	// One menu serves all rows in turn, so each refresh also has to clear the marks left by the
	// row before. At speed 500 and frameskip 3, for example, the marks on 100% and 0 from the
	// first row must be gone.
	for (const auto &c : cases)
	{
		video_set_throttle(c.throttle);
		video_set_speed_factor(c.speed);
		video_set_frameskip(c.frameskip);
		s.refresh();
		for (uint32_t command : all)
			EXPECT_EQ(s.checked(command), std::find(c.checked.begin(), c.checked.end(), command) != c.checked.end())
				<< command << " at speed " << c.speed;
	}
	// The preparation gave the system a state name, which is what enables "Save State"; with an
	// empty name there is no file to save to and the item is grayed.
	EXPECT_FALSE(s.grayed(ID_FILE_SAVESTATE));
	menu_set_state_filename("");
	s.refresh();
	EXPECT_TRUE(s.grayed(ID_FILE_SAVESTATE));

	// the kinds of fields present
	EXPECT_TRUE(s.grayed(ID_OPTIONS_CONFIGURATION));
	// The DSW port has a dip switch, while no port holds a configuration or analog field, so of
	// the three items this one alone is enabled.
	EXPECT_FALSE(s.grayed(ID_OPTIONS_DIPSWITCHES));
	EXPECT_TRUE(s.grayed(ID_OPTIONS_ANALOGCONTROLS));
	// Grayed in the resource, so the refresh must have enabled it.
	EXPECT_FALSE(s.grayed(ID_OPTIONS_PAUSE));
	EXPECT_FALSE(s.checked(ID_OPTIONS_FULLSCREEN));
}

TEST(MenuBar, DevicesListEachSlotWithItsImageAndTheTapeTransport)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), two_slots);
	s.prepare();
	s.refresh();
	// Each slot owns nine consecutive commands, so action a of slot n is 11000 + 9 * n + a. The
	// cassette is slot 1 and starts at 11009. Actions 0 to 2 are mount, create and unmount; 4 to 8
	// are stop, play, record, rewind and fast forward.
	const std::string empty_cart = "cartridge: [empty slot] [Mount...=11000, Create...=11001, Unmount=11002 grayed]";
	EXPECT_EQ(s.items_at({ "&Devices" }),
	          empty_cart + ", cassette: [empty slot] [Mount...=11009, Create...=11010, Unmount=11011 grayed, -, "
	                       "Pause/Stop=11013 grayed checked, Play=11014 grayed, Record=11015 grayed, "
	                       "Rewind=11016 grayed, Fast Forward=11017 grayed]");

	// 1000 silent samples at 100 Hz make a tape of exactly ten seconds, the end position expected
	// below.
	s.env.write("tape.wav", mono_wav16(100, std::vector<int16_t>(1000, 0)));
	running_device *deck = s.tm->device("cassette");
	ASSERT_NE(deck, nullptr);
	ASSERT_EQ(image_load_existing(deck, "tape.wav"), 0);
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 9 + 5));   // play
	EXPECT_EQ(cassette_get_state(deck) & CASSETTE_MASK_UISTATE, CASSETTE_PLAY);
	s.refresh();
	// Whether recording is offered depends on how the image was opened, so the expected text is
	// built from the device's own answer.
	const std::string writable = image_is_writable(deck) ? "Record=11015" : "Record=11015 grayed";
	EXPECT_EQ(s.items_at({ "&Devices" }),
	          empty_cart + ", cassette: tape.wav [Mount...=11009, Create...=11010, Unmount=11011, -, Pause/Stop=11013, "
	                       "Play=11014 checked, " + writable + ", Rewind=11016, Fast Forward=11017]");
	// The jump is cut at the end of the tape, so the position is 10.0 and not 60. The rewind that
	// follows is likewise held at 0.
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 9 + 8));   // 60 seconds on, within the ten-second tape
	EXPECT_NEAR(cassette_get_position(deck), 10.0, 0.01);
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 9 + 7));
	EXPECT_NEAR(cassette_get_position(deck), 0.0, 0.01);
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 9 + 2));   // unmount
	EXPECT_FALSE(image_is_mounted(deck));
	// transport actions on a slot without a tape transport do nothing
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 5));
}

// Mount... with a file the device refuses leaves the slot's image, and the
// Devices menu names it.
TEST(MenuBar, ARefusedMountLeavesTheSlotsImageInTheDevicesMenu)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), two_slots);
	s.prepare();
	s.env.write("good.bin", "rom");
	s.env.write("bad.bin", "x");
	// Makes the test image device turn down this one file when it is loaded.
	recorded.refuse = "bad.bin";
	std::string pick;
	// Captures the file name by reference, so the same handler answers both dialogs, each with the
	// name set just before the command.
	on_dialog = [&](host_dlg *dlg) {
		host_ctl_set_text(control(dlg, HOST_CTL_EDIT), s.env.path(pick).c_str());
		press(button(dlg, "OK"));
	};
	for (const char *file : { "good.bin", "bad.bin" })
	{
		pick = file;
		ASSERT_TRUE(s.command(ID_DEVICE_0));   // the cartridge's Mount...
	}
	// The old image is unloaded before the new one is tried, so after the refusal the slot has to
	// load good.bin a second time. The order of this log is the evidence that the image was
	// restored and not merely left in place.
	EXPECT_EQ(recorded.log, (std::vector<std::string>{ "load good.bin", "unload", "load bad.bin", "load good.bin" }));
	s.refresh();
	const std::string devices = s.items_at({ "&Devices" });
	// The list is cut before the cassette's entry, leaving the cartridge's alone.
	EXPECT_EQ(devices.substr(0, devices.find(", cassette:")),
	          "cartridge: good.bin [Mount...=11000, Create...=11001, Unmount=11002]");
}

TEST(MenuBar, SlotsPastTheSixteenthGetItemsWhoseCommandsDoNothing)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), seventeen_slots);
	s.prepare();
	s.env.write("a.bin", std::string("xy"));
	std::vector<running_device *> slots;
	for (running_device *d = s.machine->devicelist.head; d != nullptr; d = d->next)
		if (is_image_device(d))
			slots.push_back(d);
	ASSERT_EQ(slots.size(), 17u);
	// The last slot with working commands and the first without are both mounted, so that the same
	// unmount action can be tried on either side of the limit.
	for (running_device *slot : { slots[15], slots[16] })
		ASSERT_EQ(image_load_existing(slot, "a.bin"), 0);
	s.refresh();
	host_menu *devices = menu_find_path(s.menu.get(), std::vector<const char *>{ "&Devices", nullptr }.data(), false);
	ASSERT_EQ(host_menu_count(devices), 17);
	EXPECT_NE(s.state(ID_DEVICE_0 + 9 * 16 + 2), ~0u);
	// 11000 + 9 * 16 + 2 is 11146, the unmount of the seventeenth slot. It has an item and is
	// reported as handled, yet the image stays. The sixteenth slot's 11137, sent below, does
	// unmount.
	EXPECT_TRUE(s.command(ID_DEVICE_0 + 9 * 16 + 2));
	EXPECT_TRUE(image_is_mounted(slots[16]));
	EXPECT_TRUE(s.command(ID_DEVICE_0 + 9 * 15 + 2));
	EXPECT_FALSE(image_is_mounted(slots[15]));
}

TEST(MenuBar, CreatingAnImageOffersTheFormatsAndTheirOptions)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), disk_slot);
	s.prepare();
	// The log is shared by the whole test file, so entries of an earlier run must go before this
	// one is compared.
	created.clear();
	on_dialog = [&](host_dlg *dlg) {
		host_ctl *type = control(dlg, HOST_CTL_COMBOBOX, 1);
		host_ctl *heads = control(dlg, HOST_CTL_COMBOBOX, 2), *tracks = control(dlg, HOST_CTL_COMBOBOX, 3);
		// An ASSERT inside a lambda leaves the lambda alone, not the test, so a failure here
		// returns with the dialog's buttons unpressed.
		ASSERT_NE(tracks, nullptr);
		EXPECT_EQ(entries(type), (std::vector<std::string>{ "Single (*.dsk)", "Double (*.img)" }));
		EXPECT_EQ(entries(heads), (std::vector<std::string>{ "1", "2" }));
		// The bracketed value of "H1-[2]" is preselected.
		EXPECT_STREQ(host_ctl_text(heads), "2");
		EXPECT_TRUE(host_ctl_enabled(heads));
		EXPECT_FALSE(host_ctl_enabled(tracks));   // one value only
		// Changing the format rebuilds the option boxes from its spec. Heads now has a single
		// value and is disabled; tracks gains a second and is enabled.
		pick(type, 1);
		EXPECT_FALSE(host_ctl_enabled(heads));
		EXPECT_EQ(entries(tracks), (std::vector<std::string>{ "40", "80" }));
		// The default of this format is 80, so seeing 40 shows that an earlier choice wins over
		// the default as long as the new format allows it.
		EXPECT_STREQ(host_ctl_text(tracks), "40");   // the text chosen before, still allowed
		EXPECT_TRUE(host_ctl_enabled(tracks));
		pick(tracks, 1);
		host_ctl_set_text(control(dlg, HOST_CTL_EDIT), "new.img");
		press(button(dlg, "OK"));
	};
	ASSERT_TRUE(s.command(ID_DEVICE_0 + 1));
	EXPECT_EQ(created, std::vector<std::string>{ "1 H1 T80" });   // heads: the format's default

	// the slot menu offers creation
	s.refresh();
	EXPECT_NE(s.state(ID_DEVICE_0 + 1), ~0u);
}

/* ----- commands ----- */

TEST(MenuBar, PauseRunsWithoutTheUiPauseSoItDoesNotPauseTwice)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	machine_set_pause(s.machine, 0);
	// Cleared after the machine has been set running, so that the log holds nothing but what the
	// command does.
	pause_calls.clear();
	ASSERT_TRUE(s.command(ID_OPTIONS_PAUSE));
	// A single call with 1 is expected. Under the UI pause there would be a second pause and a
	// release around the command, and the toggle would see a machine already paused.
	EXPECT_EQ(pause_calls, std::vector<int>{ 1 });
	EXPECT_TRUE(machine_is_paused(s.machine));

	// every other command runs under the UI pause
	machine_set_pause(s.machine, 0);
	pause_calls.clear();
	const int fps = ui_get_show_fps();
	ASSERT_TRUE(s.command(ID_OPTIONS_SHOWFPS));
	EXPECT_NE(ui_get_show_fps(), fps);
	ui_set_show_fps(fps);
	// The 1 and 0 are the UI pause taken before the command and released after it.
	EXPECT_EQ(pause_calls, (std::vector<int>{ 1, 0 }));
	EXPECT_FALSE(s.command(9999));
	// 3138 lies between two valid commands, "Auto" at 3137 and "About DRUX" at 3139, but belongs
	// to no item; it must be refused just as a number far outside is.
	EXPECT_FALSE(s.command(ID_HELP_ABOUT - 1));
}

TEST(MenuBar, SimpleCommandsReachTheCore)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	// Unthrottling leaves the speed factor alone, and choosing a percentage next has to switch the
	// throttle back on as well as set the factor.
	ASSERT_TRUE(s.command(ID_THROTTLE_UNTHROTTLED));
	EXPECT_EQ(video_get_throttle(), 0);
	ASSERT_TRUE(s.command(ID_THROTTLE_200));
	EXPECT_EQ(video_get_throttle(), 1);
	EXPECT_EQ(video_get_speed_factor(), 200);
	ASSERT_TRUE(s.command(ID_FRAMESKIP_0 + 4));
	EXPECT_EQ(video_get_frameskip(), 4);
	// 10011 is one past the last frameskip item. It is accepted as handled, but the value 4 set
	// before must survive.
	ASSERT_TRUE(s.command(ID_FRAMESKIP_0 + 11));   // past the count: nothing
	EXPECT_EQ(video_get_frameskip(), 4);
	ASSERT_TRUE(s.command(ID_FRAMESKIP_AUTO));
	EXPECT_EQ(video_get_frameskip(), -1);
	ASSERT_TRUE(s.command(ID_KEYBOARD_NATURAL));
	EXPECT_EQ(ui_get_use_natural_keyboard(s.machine), 1);
	ASSERT_TRUE(s.command(ID_FILE_SAVESTATE));
	// Saving, exiting and resetting are only scheduled by their commands, so the test reads the
	// pending marks and can go on using the machine after "Exit".
	EXPECT_NE(std::string(dynstr_text(&s.machine->voxa_data->saveload_pending_file)).find("Menu Test (Rev. 2) beta State"),
	          std::string::npos);
	ASSERT_TRUE(s.command(ID_FILE_EXIT));
	EXPECT_TRUE(s.machine->voxa_data->exit_pending);
	ASSERT_TRUE(s.command(ID_OPTIONS_HARDRESET));
	EXPECT_TRUE(s.machine->voxa_data->hard_reset_pending);
}

TEST(MenuBar, CategoryFieldsMakeTheJoysticksMenuOnce)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	s.refresh();
	// The second refresh would list "Controller" twice if the submenu were added to instead of
	// being rebuilt or left alone.
	s.refresh();
	// ports 1 DSW (field 2, settings 3-5), 6 CTRL (field 7, settings 8-9), 10 STICK (fields 11, 12)
	EXPECT_EQ(s.items_at({ "&Options", "&Joysticks" }),
	          "Controller [Joystick=13008 checked, Paddle=13009, -, &Configure...=13007]");
	// A grayed item would show " grayed" between its text and the bracket, so finding the two side
	// by side shows it enabled.
	EXPECT_NE(s.items_at({ "&Options" }).find(", &Joysticks [Controller ["), std::string::npos) << "enabled";

	// Commands here are 13000 plus an index counted through ports, fields and settings alike.
	// "Paddle" is the tenth entry, index 9 when DSW's port entry is 1 and its field 2.
	ASSERT_TRUE(s.command(13009));   // a setting: the field takes it
	s.refresh();
	EXPECT_TRUE(s.checked(13009));
	EXPECT_FALSE(s.checked(13008));

	// the field: the fields of its current setting's category, one capture row each
	std::vector<std::string> rows;
	on_dialog = [&](host_dlg *dlg) {
		for (int i = 0; i < host_dlg_item_count(dlg); i++)
			if (host_ctl_get_kind(host_dlg_item_at(dlg, i)) == HOST_CTL_STATIC)
				rows.push_back(host_ctl_text(host_dlg_item_at(dlg, i)));
		host_dlg_end(dlg, 0);
	};
	// The Paddle setting chosen above selects category 11, so "Stick Fire" of category 10 must be
	// absent. Had the setting not been stored, the row would be the stick's.
	ASSERT_TRUE(s.command(13007));
	EXPECT_EQ(rows, std::vector<std::string>{ "Paddle Fire" });
	EXPECT_TRUE(s.command(ID_INPUT_0 + 500));   // nothing there
}

TEST(MenuBar, WithoutCategoryFieldsTheJoysticksAreThePlayers)
{
	menu_system s(INPUT_PORTS_NAME(keyboard_ports), no_slots);
	s.prepare();
	s.refresh();
	// The command is 12000 plus the zero-based player number. Player 2 has no fields and gets no
	// item, but player 3 keeps 12002 and does not move up.
	EXPECT_EQ(s.items_at({ "&Options", "&Joysticks" }), "Joystick 1=12000, Joystick 3=12002");
	menu_system bare(INPUT_PORTS_NAME(charless_keyboard_ports), no_slots);
	bare.prepare();
	bare.refresh();
	EXPECT_NE(bare.items_at({ "&Options" }).find(", &Joysticks=3118 grayed,"), std::string::npos) << "nothing to list";
	std::vector<std::string> titles;
	on_dialog = [&](host_dlg *dlg) {
		titles.push_back(host_ctl_text(control(dlg, HOST_CTL_STATIC)));
		host_dlg_end(dlg, 0);
	};
	ASSERT_TRUE(s.command(12002));
	EXPECT_EQ(titles, std::vector<std::string>{ "P3 Button 1" });
}

TEST(MenuBar, TheDipSwitchDialogStoresTheChosenSetting)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	const input_field_config *lives = input_field_by_tag_and_mask(s.machine->portlist, "DSW", 0x03);
	on_dialog = [&](host_dlg *dlg) {
		host_ctl *combo = control(dlg, HOST_CTL_COMBOBOX);
		EXPECT_STREQ(host_ctl_text(control(dlg, HOST_CTL_STATIC)), "Lives");
		EXPECT_STREQ(host_ctl_text(combo), "3");
		// Entry 2 is the third setting, "5", whose value is 0x02; the box starts on "3" because
		// the field's default is 0x01.
		host_ctl_send(combo, HDLG_CB_SETCURSEL, 2, 0);
		press(button(dlg, "OK"));
	};
	ASSERT_TRUE(s.command(ID_OPTIONS_DIPSWITCHES));
	input_field_user_settings settings;
	input_field_get_user_settings(lives, &settings);
	EXPECT_EQ(settings.value, 0x02u);
}

/* ----- the state file dialog ----- */

TEST(MenuBar, StateFileNamesOfTheDialog)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	const std::string dir = s.env.dir().path();
	// clang-format off
	// the dialog gives the full path: a name in the current directory (the
	// test's) joins it
	const struct { std::string current; std::string offered; std::string typed; std::string result; } cases[] = {
		{ "Menu State", "Menu State.sta", "", dir + "/Menu State.sta" },          // the offered name, chosen
		{ dir + "/game.STA", "game.STA", "", dir + "/game.STA" },                // already ends in "sta"
		{ "Menu State", "Menu State.sta", "typed", dir + "/typed.sta" },          // typed: a full path too
		{ "Menu State", "Menu State.sta", dir + "/abs", dir + "/abs.sta" },       // absolute: ".sta" added
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The dialog takes its offered name and directory from the current state name, so it is
		// set anew for each row.
		menu_set_state_filename(c.current.c_str());
		std::string offered, directory;
		on_dialog = [&](host_dlg *dlg) {
			host_ctl *name = control(dlg, HOST_CTL_EDIT);
			offered = host_ctl_text(name);
			directory = host_ctl_text(control(dlg, HOST_CTL_STATIC, 1));
			// An empty typed text stands for accepting the offered name unchanged.
			if (!c.typed.empty())
				host_ctl_set_text(name, c.typed.c_str());
			press(button(dlg, "OK"));
		};
		ASSERT_TRUE(s.command(ID_FILE_SAVESTATE_AS));
		EXPECT_EQ(offered, c.offered) << c.current;
		// A relative current name gives no directory of its own, so the directory shown is checked
		// for absolute names alone.
		if (c.current[0] == '/')
		{
			EXPECT_EQ(directory, dir + "/") << "the directory of the current name";
		}
		EXPECT_EQ(std::string(menu_state_filename()), c.result) << c.current;
		EXPECT_NE(std::string(dynstr_text(&s.machine->voxa_data->saveload_pending_file)).find(menu_state_filename()),
		          std::string::npos);
	}

	// a cancelled dialog changes nothing; a long name is cut to the 260-character buffer
	menu_set_state_filename(std::string(400, 'x').c_str());
	// 259 characters plus the terminating zero fill the buffer of 260.
	EXPECT_EQ(std::strlen(menu_state_filename()), 259u);
	on_dialog = [&](host_dlg *dlg) { press(button(dlg, "Cancel")); };
	ASSERT_TRUE(s.command(ID_FILE_LOADSTATE));
	EXPECT_EQ(std::string(menu_state_filename()), std::string(259, 'x'));
}

// The platform's record carries the caller's flag with explorer style,
// path-must-exist, hide-read-only and no-directory-change added.
uint32_t recorded_flags;
// Stands in for the platform's file dialog: it notes the flags and returns 0 without opening
// anything or touching the file name.
int record_flags(int, win_open_file_name *ofn)
{
	recorded_flags = ofn->flags;
	return 0;
}

TEST(MenuBar, TheStateDialogsAddTheStandardFlags)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	// The dialog function is a global pointer shared with other tests. The loop uses EXPECT, which
	// does not return early, so the line restoring it is reached even when a check fails.
	const auto saved = win_show_file_dialog;
	win_show_file_dialog = record_flags;
	// 0x8080c is 0x80000 + 0x800 + 0x8 + 0x4: explorer style, path must exist, no directory change
	// and hide read-only. Loading adds that the file must exist, saving the question before
	// overwriting.
	const struct { uint32_t command, flags; } cases[] = {
		{ ID_FILE_LOADSTATE, 0x8080cu | DLG_OFN_FILEMUSTEXIST },
		{ ID_FILE_SAVESTATE_AS, 0x8080cu | DLG_OFN_OVERWRITEPROMPT },
	};
	for (const auto &c : cases)
	{
		// Reset so that a command that never reaches the dialog cannot pass on the previous row's
		// flags.
		recorded_flags = 0;
		EXPECT_TRUE(s.command(c.command));
		EXPECT_EQ(recorded_flags, c.flags) << c.command;
	}
	win_show_file_dialog = saved;
}

// Save State As... and Load State..., each taking the name it offers: the
// state goes where the dialog showed it (not under the state directory) and
// loads back from there.
TEST(MenuBar, AStateSavedThroughTheDialogLoadsBackThroughIt)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	const std::string dir = s.env.dir().path();
	const std::string saved = dir + "/Menu Test (Rev. 2) beta State.sta";
	std::vector<std::string> offered;
	on_dialog = [&](host_dlg *dlg) {
		offered.push_back(host_ctl_text(control(dlg, HOST_CTL_EDIT)));
		press(button(dlg, "OK"));
		// Without this second press a file that is not found would leave the dialog waiting and
		// the test would hang instead of fail.
		if (!host_dlg_ended(dlg))   // a file it cannot find keeps it open
			press(button(dlg, "Cancel"));
	};
	ASSERT_TRUE(s.command(ID_FILE_SAVESTATE_AS));
	// The command has only scheduled the save; this call carries it out, as the load's counterpart
	// does below.
	machine_perform_save(s.machine);
	EXPECT_STREQ(ui_popup_text(), "State successfully saved.\nWarning: Save states are not officially supported for this game.");
	EXPECT_EQ(access(saved.c_str(), F_OK), 0) << "saved where the dialog looked";
	EXPECT_NE(access("sta", F_OK), 0) << "nothing under the state directory";

	// Replaces the message of the save, so that the text read after the load must come from the
	// load.
	ui_popup_time(0, " ");
	ASSERT_TRUE(s.command(ID_FILE_LOADSTATE));
	EXPECT_EQ(std::string(dynstr_text(&s.machine->voxa_data->saveload_pending_file)), saved);
	machine_perform_load(s.machine);
	EXPECT_STREQ(ui_popup_text(), "State successfully loaded.\nWarning: Save states are not officially supported for this game.");
	EXPECT_EQ(offered, std::vector<std::string>(2, "Menu Test (Rev. 2) beta State.sta"));
}

/* ----- the window procedure ----- */

TEST(MenuBar, TheWindowProcedureRefreshesOnOpeningAndRunsCommands)
{
	menu_system s(INPUT_PORTS_NAME(switch_ports), no_slots);
	s.prepare();
	host_menu_bar_attach(s.window.hwnd, s.menu.get(), dlg_font());
	video_set_throttle(0);
	// The throttle has changed but the menu has not been refreshed, so the item is still stale;
	// opening the menu is what brings it up to date.
	EXPECT_FALSE(s.checked(ID_THROTTLE_UNTHROTTLED));
	win_menu_window_proc(s.window.hwnd, HOST_WM_INITMENU, 0, 0);
	EXPECT_TRUE(s.checked(ID_THROTTLE_UNTHROTTLED));
	EXPECT_EQ(win_menu_window_proc(s.window.hwnd, HOST_WM_COMMAND, ID_THROTTLE_100, 0), 0);
	EXPECT_EQ(video_get_throttle(), 1);

	// the bar toggle detaches and restores the menu; in a window the picture
	// below the bar keeps its size (the window shrinks and grows by the
	// bar), in full screen the window stays as it is
	window_list = &s.window;
	// The height is read while the bar is attached, as it is needed below to compare the window
	// with and without it.
	const int bar = host_menu_bar_height(s.window.hwnd);
	ASSERT_GT(bar, 0);
	for (int full_screen : { 0, 1 })
	{
		SCOPED_TRACE(full_screen);
		s.window.full_screen = full_screen;
		host_rect shown, hidden, again;
		host_get_window_rect(s.window.hwnd, &shown);
		ASSERT_TRUE(s.command(ID_OPTIONS_TOGGLEMENUBAR));
		EXPECT_EQ(host_menu_bar_get(s.window.hwnd), nullptr);
		host_get_window_rect(s.window.hwnd, &hidden);
		// In a window the height drops by exactly the bar, with the top left corner fixed; in full
		// screen the difference must be 0.
		EXPECT_EQ(hidden.bottom - hidden.top, shown.bottom - shown.top - (full_screen ? 0 : bar));
		EXPECT_EQ(hidden.right - hidden.left, shown.right - shown.left);
		EXPECT_EQ(hidden.left, shown.left);
		EXPECT_EQ(hidden.top, shown.top);
		ASSERT_TRUE(s.command(ID_OPTIONS_TOGGLEMENUBAR));
		// The very same menu has to come back, not a newly made one, because the test system owns
		// it and its marks must be kept.
		EXPECT_EQ(host_menu_bar_get(s.window.hwnd), s.menu.get());
		host_get_window_rect(s.window.hwnd, &again);
		EXPECT_EQ(again.top, shown.top);
		EXPECT_EQ(again.bottom, shown.bottom);
		EXPECT_EQ(again.right, shown.right);
	}
	s.window.full_screen = 0;
	window_list = nullptr;
	// Detaches the menu first, so that the window does not refer to a menu that the test system is
	// about to destroy.
	host_menu_bar_attach(s.window.hwnd, nullptr, nullptr);
}

} // namespace
