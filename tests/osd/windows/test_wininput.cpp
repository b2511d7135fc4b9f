// Host input devices on SDL's dummy video driver, fed with synthetic events.
#include "osd/windows/wininput.h"

#include "osd/host/hostinput.h"
#include "osd/windows/debugwinframe.h"
#include "osd/windows/window.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/inputseq.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/options.h"
#include "inputoptions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An empty configuration is enough, because the tests build a machine only to hold the input state
// and never run the driver.
MCONFIG_START(input_config)
MCONFIG_END

const game_driver driver_input = { __FILE__, "0", "inputtst", "Input", "2024", "Test", input_config, nullptr, nullptr, nullptr, nullptr, 0 };

// clang-format off
const option_entry wininput_options[] = {
	{ "dual_lightgun;dual", "0", OPTION_BOOLEAN, "" },
	{ nullptr }
};
// clang-format on

class wininput_fixture : public ::testing::Test
{
protected:
	// The order matters: SDL first, then the host video layer, then the window, then the options
	// that start() and the device code read. A failed ASSERT here skips the test body, but
	// googletest still calls TearDown.
	void SetUp() override
	{
		// SDL reads this variable when its video subsystem starts, so it has to be set before
		// SDL_Init. The last argument overwrites a value inherited from the environment.
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
		ASSERT_TRUE(host_video_start()) << host_video_error();
		hwnd = host_create_window("input", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 640, 480, nullptr);
		ASSERT_NE(hwnd, nullptr);
		window = static_cast<SDL_Window *>(host_window_sdl(hwnd));
		ASSERT_NE(window, nullptr);
		opts = options_create(nullptr);
		options_add_entries(opts, input_test_options);
		options_add_entries(opts, wininput_options);
		// Mouse and lightgun are switched on here, before any test calls start(), because the
		// tests expect both devices to be registered.
		options_set_bool(opts, "mouse", 1, 150);
		options_set_bool(opts, "lightgun", 1, 150);
		set_core_options(opts);
	}
	void TearDown() override
	{
		// The machine is null when the test stopped before start() created it.
		if (machine != nullptr)
		{
			// Nothing runs this machine through a normal exit, so its exit callbacks are called by
			// hand, in list order, while the machine they receive still exists.
			for (callback_item *cb = machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
				cb->func.cb(machine);
			global_pool_free_object(machine);
			global_machine = nullptr;
		}
		// The list may still point at win, a member of this fixture that is about to be destroyed.
		window_list = nullptr;
		if (joystick_id >= 0)
			SDL_JoystickDetachVirtual(joystick_id);
		// The global options pointer is cleared before the set it refers to is freed.
		set_core_options(nullptr);
		options_free(opts);
		host_destroy_window(hwnd);
		host_video_stop();
		SDL_Quit();
	}

	// Kept apart from SetUp so that a test can first attach a virtual joystick or change an
	// option, since devices are registered here once. It builds the smallest machine the input
	// code accepts and makes win the only emulator window.
	void start()
	{
		win.next = nullptr;
		win.hwnd = hwnd;
		win.machine = nullptr;
		window_list = &win;
		machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &driver_input);
		global_machine = machine;
		win.machine = machine;
		// The phase is set by hand because no machine start-up runs here. The core input state
		// comes first, then the host devices, which end up in the device lists that device()
		// searches.
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		input_init(machine);
		wininput_init_devices(machine);
	}

	// Gives null for an index past the end of the list, so that tests can also assert that a
	// device does not exist.
	input_device *device(input_device_class devclass, int index = 0)
	{
		const input_device_list &list = machine->input_data->device_list[devclass];
		return index < list.count ? list.list[index] : nullptr;
	}
	// Asks the item's own getstate callback, passing the device's and the item's private data, so
	// the value is what the host side reports before the core's input code layer handles it. An
	// item that does not exist gives -999999, which no test expects, so even a comparison with 0
	// proves that the item is there.
	static int32_t read(input_device *dev, int itemid)
	{
		input_device_item *item = dev->item[itemid];
		return item != nullptr ? item->getstate(dev->internal, item->internal) : -999999;
	}
	// Searches by display name, for items without a standard id, whose number a test cannot know.
	// Ids run from 1 up to and including maxitem, and unused slots are null.
	input_device_item *find_item(input_device *dev, const char *name)
	{
		for (int id = 1; id <= dev->maxitem; id++)
			if (dev->item[id] != nullptr && std::string(dynstr_text(&dev->item[id]->name)) == name)
				return dev->item[id];
		return nullptr;
	}
	int32_t read_named(input_device *dev, const char *name)
	{
		input_device_item *item = find_item(dev, name);
		return item != nullptr ? item->getstate(dev->internal, item->internal) : -999999;
	}

	// Only the window id and the scan code are filled in; the rest stays zero. SDL_PushEvent
	// queues the event without changing SDL's own keyboard state, so the core's key items show the
	// change after wininput_poll_devices.
	void push_key(SDL_Scancode code, bool down)
	{
		SDL_Event e{};
		e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		e.key.windowID = SDL_GetWindowID(window);
		e.key.keysym.scancode = code;
		SDL_PushEvent(&e);
	}
	// Position and movement are independent here, as SDL does not derive one from the other for a
	// pushed event. The gun axes are checked against x and y, the mouse axes against dx and dy.
	void push_motion(int x, int y, int dx, int dy)
	{
		SDL_Event e{};
		e.type = SDL_MOUSEMOTION;
		e.motion.windowID = SDL_GetWindowID(window);
		e.motion.x = x;
		e.motion.y = y;
		e.motion.xrel = dx;
		e.motion.yrel = dy;
		SDL_PushEvent(&e);
	}
	// A click carries its own position, which can move a gun without any motion event.
	void push_button(int button, bool down, int x, int y)
	{
		SDL_Event e{};
		e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		e.button.windowID = SDL_GetWindowID(window);
		e.button.button = uint8_t(button);
		e.button.x = x;
		e.button.y = y;
		SDL_PushEvent(&e);
	}

	// hwnd and window are two handles to the same window: the host layer's and SDL's.
	host_hwnd *hwnd = nullptr;
	SDL_Window *window = nullptr;
	win_window_info win{};
	options_set *opts = nullptr;
	running_machine *machine = nullptr;
	// The device index that SDL_JoystickAttachVirtual returned, not an instance id; -1 means
	// nothing to detach.
	int joystick_id = -1;
};

TEST_F(wininput_fixture, DevicesAndItemsRegisterWithTheirIds)
{
	start();
	input_device *kbd = device(DEVICE_CLASS_KEYBOARD);
	ASSERT_NE(kbd, nullptr);
	EXPECT_EQ(device(DEVICE_CLASS_KEYBOARD, 1), nullptr);
	// Key numbers are scan codes: 30 is A, 156 the keypad Enter, 0 the Cancel row.
	ASSERT_NE(kbd->item[ITEM_ID_A], nullptr);
	EXPECT_STREQ(dynstr_text(&kbd->item[ITEM_ID_A]->name), "A");
	EXPECT_EQ(kbd->item[ITEM_ID_A]->itemclass, ITEM_CLASS_SWITCH);
	ASSERT_NE(kbd->item[ITEM_ID_ENTER_PAD], nullptr);
	ASSERT_NE(kbd->item[ITEM_ID_CANCEL], nullptr);
	EXPECT_STREQ(dynstr_text(&kbd->item[ITEM_ID_CANCEL]->name), "Scan000");
	// 108 table keys plus 148 "other" switches on ids from 204 up, with tokens from their names
	int others = 0;
	// Ids above ITEM_ID_MAXIMUM hold the keys that have no standard id. With 256 scan codes and
	// 108 of them on standard ids, 256 - 108 = 148 must remain here.
	for (int id = ITEM_ID_MAXIMUM + 1; id <= kbd->maxitem; id++)
		others += kbd->item[id] != nullptr;
	EXPECT_EQ(others, 256 - 108);
	input_device_item *scan255 = find_item(kbd, "Scan255");
	ASSERT_NE(scan255, nullptr);
	EXPECT_STREQ(dynstr_text(&scan255->token), "SCAN255");

	input_device *mouse = device(DEVICE_CLASS_MOUSE);
	input_device *gun = device(DEVICE_CLASS_LIGHTGUN);
	ASSERT_NE(mouse, nullptr);
	ASSERT_NE(gun, nullptr);
	for (int id : { ITEM_ID_XAXIS, ITEM_ID_YAXIS, ITEM_ID_ZAXIS })
		EXPECT_EQ(mouse->item[id]->itemclass, ITEM_CLASS_RELATIVE);
	EXPECT_EQ(gun->item[ITEM_ID_XAXIS]->itemclass, ITEM_CLASS_ABSOLUTE);
	// The wheel belongs to the mouse alone, so the gun has no Z axis.
	EXPECT_EQ(gun->item[ITEM_ID_ZAXIS], nullptr);
	for (int b = 0; b < 5; b++)
	{
		EXPECT_NE(mouse->item[ITEM_ID_BUTTON1 + b], nullptr);
		EXPECT_NE(gun->item[ITEM_ID_BUTTON1 + b], nullptr);
	}
	EXPECT_EQ(device(DEVICE_CLASS_JOYSTICK), nullptr);
}

TEST_F(wininput_fixture, KeyEventsPressAndReleaseKeys)
{
	start();
	input_device *kbd = device(DEVICE_CLASS_KEYBOARD);
	EXPECT_EQ(read(kbd, ITEM_ID_A), 0);
	push_key(SDL_SCANCODE_A, true);
	push_key(SDL_SCANCODE_KP_ENTER, true);
	push_key(SDL_SCANCODE_UP, true);
	wininput_poll_devices(machine);
	EXPECT_EQ(read(kbd, ITEM_ID_A), 1);
	EXPECT_EQ(read(kbd, ITEM_ID_ENTER_PAD), 1);
	// The two Enter keys are separate items, although both translate to virtual key 13.
	EXPECT_EQ(read(kbd, ITEM_ID_ENTER), 0);
	EXPECT_EQ(read(kbd, ITEM_ID_UP), 1);
	// Reading 0 instead of -999999 also shows that an item named "Mute" exists.
	EXPECT_EQ(read_named(kbd, "Mute"), 0);

	push_key(SDL_SCANCODE_A, false);
	push_key(SDL_SCANCODE_MUTE, true);   // a key without a row of its own
	wininput_poll_devices(machine);
	EXPECT_EQ(read(kbd, ITEM_ID_A), 0);
	// A held key stays pressed over later polls without a new event; only a release or the loss of
	// focus clears it.
	EXPECT_EQ(read(kbd, ITEM_ID_ENTER_PAD), 1);
	EXPECT_EQ(read_named(kbd, "Mute"), 1);

	// Focus leaving the emulator windows releases everything at the next poll.
	window_list = nullptr;
	wininput_poll_devices(machine);
	EXPECT_EQ(read(kbd, ITEM_ID_ENTER_PAD), 0);
	EXPECT_EQ(read(kbd, ITEM_ID_UP), 0);
}

TEST_F(wininput_fixture, PointerMovesMouseAndLightgun)
{
	start();
	input_device *mouse = device(DEVICE_CLASS_MOUSE);
	input_device *gun = device(DEVICE_CLASS_LIGHTGUN);
	// Two motions before one poll add up: 3 + 1 = 4 horizontally and -2 + 0 = -2 vertically, each
	// unit counting 512. The gun takes the last position instead, where x 639 is the right edge of
	// the 640-pixel window and y 0 the top.
	push_motion(639, 0, 3, -2);
	push_motion(639, 0, 1, 0);
	wininput_poll_devices(machine);
	EXPECT_EQ(read(mouse, ITEM_ID_XAXIS), 4 * 512);
	EXPECT_EQ(read(mouse, ITEM_ID_YAXIS), -2 * 512);
	EXPECT_EQ(read(gun, ITEM_ID_XAXIS), 65536);
	EXPECT_EQ(read(gun, ITEM_ID_YAXIS), -65536);

	// relative axes read the movement since the last poll
	SDL_Event wheel{};
	wheel.type = SDL_MOUSEWHEEL;
	wheel.wheel.windowID = SDL_GetWindowID(window);
	wheel.wheel.y = 1;
	SDL_PushEvent(&wheel);
	push_button(SDL_BUTTON_RIGHT, true, 320, 240);
	wininput_poll_devices(machine);
	// No motion came since the previous poll, so the axis reads 0 rather than repeating the old 4
	// * 512.
	EXPECT_EQ(read(mouse, ITEM_ID_XAXIS), 0);
	// One wheel notch counts as 120 units, scaled by 512 like the other relative axes.
	EXPECT_EQ(read(mouse, ITEM_ID_ZAXIS), 120 * 512);
	// SDL numbers the right button 3 and the middle one 2, while the right button is BUTTON2 here,
	// so the numbers cannot be passed through unchanged.
	EXPECT_EQ(read(mouse, ITEM_ID_BUTTON2), 1);
	EXPECT_EQ(read(gun, ITEM_ID_BUTTON2), 1);
	EXPECT_EQ(read(mouse, ITEM_ID_BUTTON1), 0);

	push_button(SDL_BUTTON_RIGHT, false, 320, 240);
	wininput_poll_devices(machine);
	EXPECT_EQ(read(mouse, ITEM_ID_BUTTON2), 0);
	EXPECT_EQ(read(gun, ITEM_ID_BUTTON2), 0);
}

TEST_F(wininput_fixture, AbsolutePacketsScaleToTheFullRange)
{
	start();
	input_device *gun = device(DEVICE_CLASS_LIGHTGUN);
	host_raw_device raw[4];
	uintptr_t mouse_handle = 0;
	// The packet must name a device the host layer knows, so the handle comes from its own list;
	// with several mice the last one is used.
	for (int i = 0, n = host_rawinput_device_list(raw, 4); i < n; i++)
		if (raw[i].type == HOST_RAW_TYPE_MOUSE)
			mouse_handle = raw[i].handle;
	ASSERT_NE(mouse_handle, 0u);
	// The centre of 0..65535 is 65535 / 2 = 32767, which leaves 32767 steps below and 32768 above.
	// One step down gives -65536 / 32767 = -2, and one step up gives 65536 / 32768 = 2.
	const struct { int32_t raw; int32_t expect; } cases[] = {
		{ 0, -65536 }, { 32766, -2 }, { 32767, 0 }, { 32768, 2 }, { 65535, 65536 },
	};
	for (const auto &c : cases)
	{
		host_raw_packet packet{};
		packet.header.type = HOST_RAW_TYPE_MOUSE;
		packet.header.size = sizeof(packet);
		packet.header.device = mouse_handle;
		packet.data.mouse.flags = HOST_RAW_MOUSE_ABSOLUTE;
		packet.data.mouse.lastx = c.raw;
		packet.data.mouse.lasty = c.raw;
		// The packet goes straight to the handler, which returns 1 when it took it, and the gun
		// shows the new position without a poll.
		EXPECT_EQ(wininput_raw_message(&packet), 1);
		EXPECT_EQ(read(gun, ITEM_ID_XAXIS), c.expect) << c.raw;
		EXPECT_EQ(read(gun, ITEM_ID_YAXIS), c.expect) << c.raw;
	}
}

TEST_F(wininput_fixture, JoystickAxesHatsAndButtons)
{
	// Three axes, 40 buttons and 5 hats, attached before start() so that device registration finds
	// it. The button and hat counts exceed what is registered.
	joystick_id = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 40, 5);
	ASSERT_GE(joystick_id, 0) << SDL_GetError();
	start();
	input_device *joy = device(DEVICE_CLASS_JOYSTICK);
	ASSERT_NE(joy, nullptr);
	// 40 buttons give 32 items, 5 hats give 4
	EXPECT_NE(find_item(joy, "B31"), nullptr);
	// Names count from 0, so B31 is the last of 32 buttons and POV3 the last of 4 hats.
	EXPECT_EQ(find_item(joy, "B32"), nullptr);
	EXPECT_NE(find_item(joy, "POV3 D"), nullptr);
	EXPECT_EQ(find_item(joy, "POV4 L"), nullptr);
	EXPECT_NE(joy->item[ITEM_ID_BUTTON16], nullptr);
	// Standard ids count from 1, so BUTTON16 belongs to B15. B16 is the seventeenth button and
	// gets an id above ITEM_ID_MAXIMUM.
	EXPECT_GT(find_item(joy, "B16")->itemid, ITEM_ID_MAXIMUM);
	EXPECT_NE(joy->item[ITEM_ID_ZAXIS], nullptr);
	EXPECT_EQ(joy->item[ITEM_ID_RXAXIS], nullptr);

	// SDL_JoystickFromInstanceID finds only joysticks that are already open, so this works after
	// start() has opened the device.
	SDL_Joystick *sdl = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(joystick_id));
	ASSERT_NE(sdl, nullptr);
	// Both ends of the lopsided 16-bit range must reach full scale: -32768 gives -65536 and 32767
	// gives 65536. Virtual values become visible at SDL's next joystick update, hence the poll
	// before reading.
	SDL_JoystickSetVirtualAxis(sdl, 0, -32768);
	SDL_JoystickSetVirtualAxis(sdl, 1, 32767);
	SDL_JoystickSetVirtualButton(sdl, 0, 1);
	SDL_JoystickSetVirtualButton(sdl, 20, 1);
	wininput_poll_devices(machine);
	EXPECT_EQ(read(joy, ITEM_ID_XAXIS), -65536);
	EXPECT_EQ(read(joy, ITEM_ID_YAXIS), 65536);
	EXPECT_EQ(read(joy, ITEM_ID_ZAXIS), 0);
	EXPECT_EQ(read(joy, ITEM_ID_BUTTON1), 1);
	EXPECT_EQ(read_named(joy, "B20"), 1);
	EXPECT_EQ(read_named(joy, "B19"), 0);

	// hat position -> left, right, up, down; up-left (31500) reads left only
	// clang-format off
	const struct { uint8_t hat; int l, r, u, d; } hats[] = {
		{ SDL_HAT_CENTERED, 0, 0, 0, 0 }, { SDL_HAT_UP, 0, 0, 1, 0 },       { SDL_HAT_RIGHTUP, 0, 1, 1, 0 },
		{ SDL_HAT_RIGHT, 0, 1, 0, 0 },    { SDL_HAT_RIGHTDOWN, 0, 1, 0, 1 }, { SDL_HAT_DOWN, 0, 0, 0, 1 },
		{ SDL_HAT_LEFTDOWN, 1, 0, 0, 1 }, { SDL_HAT_LEFT, 1, 0, 0, 0 },      { SDL_HAT_LEFTUP, 1, 0, 0, 0 },
	};
	// clang-format on
	for (const auto &h : hats)
	{
		SDL_JoystickSetVirtualHat(sdl, 1, h.hat);
		wininput_poll_devices(machine);
		EXPECT_EQ(read_named(joy, "POV1 L"), h.l) << int(h.hat);
		EXPECT_EQ(read_named(joy, "POV1 R"), h.r) << int(h.hat);
		EXPECT_EQ(read_named(joy, "POV1 U"), h.u) << int(h.hat);
		EXPECT_EQ(read_named(joy, "POV1 D"), h.d) << int(h.hat);
		// Hat 0 is never moved, so a change here would mean that the hats' states are mixed up.
		EXPECT_EQ(read_named(joy, "POV0 U"), 0);
	}

	// without focus: buttons released, axes centred, hats centred
	SDL_JoystickSetVirtualHat(sdl, 1, SDL_HAT_LEFT);
	// With no emulator window in the list none has the focus. The virtual stick is still held over
	// with its buttons down, so the zeros below come from the focus rule and not from the device.
	window_list = nullptr;
	wininput_poll_devices(machine);
	EXPECT_EQ(read(joy, ITEM_ID_BUTTON1), 0);
	EXPECT_EQ(read(joy, ITEM_ID_XAXIS), 0);
	EXPECT_EQ(read_named(joy, "POV1 L"), 0);
}

TEST_F(wininput_fixture, SharedAxisGunsFollowMouseButtons)
{
	// Set before start(), because the option decides which gun devices are registered.
	options_set_bool(opts, "dual_lightgun", 1, 150);
	start();
	input_device *gun1 = device(DEVICE_CLASS_LIGHTGUN, 0);
	input_device *gun2 = device(DEVICE_CLASS_LIGHTGUN, 1);
	ASSERT_NE(gun1, nullptr);
	ASSERT_NE(gun2, nullptr);
	EXPECT_STREQ(dynstr_text(&gun1->name), "Shared Axis Gun 1");
	EXPECT_STREQ(dynstr_text(&gun2->name), "Shared Axis Gun 2");
	EXPECT_EQ(device(DEVICE_CLASS_LIGHTGUN, 2), nullptr);   // the raw mouse gets no gun

	int wx, wy;
	// The shared gun call takes screen coordinates, so the window's position is added. Window x
	// 640 is the right edge, giving 65536, and y 240 is half of 480, giving 0.
	SDL_GetWindowPosition(window, &wx, &wy);
	// Mouse button 3 lands on the second gun's second button, and gun 1 must stay untouched.
	// Button 4, tried below, belongs to no gun and is answered with 0.
	EXPECT_EQ(wininput_shared_gun_button(3, 1, wx + 640, wy + 240), 1);
	EXPECT_EQ(read(gun2, ITEM_ID_BUTTON2), 1);
	EXPECT_EQ(read(gun2, ITEM_ID_XAXIS), 65536);
	EXPECT_EQ(read(gun2, ITEM_ID_YAXIS), 0);
	EXPECT_EQ(read(gun1, ITEM_ID_BUTTON2), 0);
	EXPECT_EQ(wininput_shared_gun_button(3, 0, 0, 0), 1);
	EXPECT_EQ(read(gun2, ITEM_ID_BUTTON2), 0);
	EXPECT_EQ(wininput_shared_gun_button(4, 1, 0, 0), 0);

	// a left click through the event queue reaches gun 1
	push_button(SDL_BUTTON_LEFT, true, 0, 0);
	wininput_poll_devices(machine);
	EXPECT_EQ(read(gun1, ITEM_ID_BUTTON1), 1);
	// The click at window position 0,0 also moves the gun to the left edge.
	EXPECT_EQ(read(gun1, ITEM_ID_XAXIS), -65536);
}

TEST_F(wininput_fixture, CursorRuleFollowsPauseAndClassFlags)
{
	start();
	EXPECT_TRUE(wininput_cursor_should_hide());
	// A pause counts at once, with no poll between the change and the question.
	machine_set_pause(machine, 1);
	EXPECT_FALSE(wininput_cursor_should_hide());
	machine_set_pause(machine, 0);
	input_device_class_enable(machine, DEVICE_CLASS_MOUSE, 0);
	input_device_class_enable(machine, DEVICE_CLASS_LIGHTGUN, 0);
	// Both pointer classes are off now; a poll runs before the rule is asked again.
	wininput_poll_devices(machine);
	EXPECT_FALSE(wininput_cursor_should_hide());
}

/* ----- host devices feeding input codes ----- */

TEST_F(wininput_fixture, HostEventsPressInputCodes)
{
	start();
	const input_code a = input_code_from_token(machine, "KEYCODE_A");
	// The token resolved at run time must equal the code the macro builds at compile time.
	ASSERT_EQ(a, KEYCODE(ITEM_ID_A));
	input_seq shifted;
	// Codes written side by side must all be held, so A alone does not press this sequence.
	ASSERT_TRUE(input_seq_from_tokens(machine, "KEYCODE_A KEYCODE_LSHIFT", &shifted));
	EXPECT_FALSE(input_code_pressed(machine, a));

	push_key(SDL_SCANCODE_A, true);
	wininput_poll_devices(machine);
	EXPECT_TRUE(input_code_pressed(machine, a));
	EXPECT_FALSE(input_seq_pressed(machine, &shifted));
	push_key(SDL_SCANCODE_LSHIFT, true);
	wininput_poll_devices(machine);
	EXPECT_TRUE(input_seq_pressed(machine, &shifted));
	push_key(SDL_SCANCODE_A, false);
	wininput_poll_devices(machine);
	EXPECT_FALSE(input_code_pressed(machine, a));
	EXPECT_TRUE(input_code_pressed(machine, KEYCODE(ITEM_ID_LSHIFT)));

	// the pointer: relative mouse axes, absolute gun axes, buttons for both
	push_motion(639, 240, 3, -2);
	// The click repeats the position of the motion, so the gun's X axis stays at the right edge.
	push_button(SDL_BUTTON_LEFT, true, 639, 240);
	wininput_poll_devices(machine);
	// Token device numbers count from 1: MOUSECODE_1 is the mouse at index 0.
	EXPECT_EQ(input_code_value(machine, input_code_from_token(machine, "MOUSECODE_1_XAXIS")), 3 * 512);
	EXPECT_EQ(input_code_value(machine, input_code_from_token(machine, "MOUSECODE_1_YAXIS")), -2 * 512);
	EXPECT_TRUE(input_code_pressed(machine, input_code_from_token(machine, "MOUSECODE_1_BUTTON1")));
	EXPECT_TRUE(input_code_pressed(machine, input_code_from_token(machine, "GUNCODE_1_BUTTON1")));
	EXPECT_EQ(input_code_value(machine, input_code_from_token(machine, "GUNCODE_1_XAXIS")), 65536);
	input_item_class itemclass;
	input_seq mousex;
	ASSERT_TRUE(input_seq_from_tokens(machine, "MOUSECODE_1_XAXIS", &mousex));
	// A relative axis passes through a sequence unscaled, so it keeps 3 * 512. The joystick test
	// below shows the deadzone scaling of an absolute axis.
	EXPECT_EQ(input_seq_axis_value(machine, &mousex, &itemclass), 3 * 512);
	EXPECT_EQ(itemclass, ITEM_CLASS_RELATIVE);

	// a key without a standard id answers to the token made from its name
	push_key(SDL_SCANCODE_MUTE, true);
	wininput_poll_devices(machine);
	EXPECT_TRUE(input_code_pressed(machine, input_code_from_token(machine, "KEYCODE_MUTE")));
}

TEST_F(wininput_fixture, VirtualJoystickAxisReachesAnalogCodes)
{
	joystick_id = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
	ASSERT_GE(joystick_id, 0) << SDL_GetError();
	start();
	SDL_Joystick *sdl = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(joystick_id));
	ASSERT_NE(sdl, nullptr);
	const input_code xaxis = input_code_from_token(machine, "JOYCODE_1_XAXIS");
	const input_code right = input_code_from_token(machine, "JOYCODE_1_XAXIS_RIGHT_SWITCH");
	ASSERT_EQ(xaxis, input_code_standard(DEVICE_CLASS_JOYSTICK, 0, ITEM_ID_XAXIS));

	// At rest no axis is reported. The later call, with false, names the axis that was pushed in
	// between.
	EXPECT_EQ(input_code_poll_axes(machine, true), 0u);
	SDL_JoystickSetVirtualAxis(sdl, 0, 32767);
	wininput_poll_devices(machine);
	EXPECT_EQ(input_code_value(machine, xaxis), 65536);
	EXPECT_TRUE(input_code_pressed(machine, right));
	EXPECT_EQ(input_code_poll_axes(machine, false), xaxis);

	// half way left: about -32768 after scaling, then the deadzone's scaling
	SDL_JoystickSetVirtualAxis(sdl, 0, -16384);
	SDL_JoystickSetVirtualButton(sdl, 0, 1);
	wininput_poll_devices(machine);
	const int32_t raw = read(device(DEVICE_CLASS_JOYSTICK), ITEM_ID_XAXIS);
	// -16384 is half of the negative range, so the exact result is -32768; the tolerance allows
	// for rounding.
	EXPECT_NEAR(raw, -32768, 2);
	input_seq paddle;
	ASSERT_TRUE(input_seq_from_tokens(machine, "MOUSECODE_1_XAXIS OR JOYCODE_1_XAXIS", &paddle));
	input_item_class itemclass;
	// The mouse has not moved, so the joystick alternative supplies the value. Below 6553, a tenth
	// of full scale, an axis counts as centred, and from 62259, about 95 percent, as fully
	// deflected. For a raw value of -32768 this is (32768 - 6553) * 65536 / 55706 = 30840,
	// negated. The product is taken in 64 bits because it passes the 32-bit range near full
	// deflection.
	EXPECT_EQ(input_seq_axis_value(machine, &paddle, &itemclass), -int32_t(int64_t(-raw - 6553) * 65536 / (62259 - 6553)));
	EXPECT_EQ(itemclass, ITEM_CLASS_ABSOLUTE);
	EXPECT_FALSE(input_code_pressed(machine, right));
	EXPECT_TRUE(input_code_pressed(machine, input_code_from_token(machine, "JOYCODE_1_BUTTON1")));
}

// The break sequence is judged from the live keyboard: with no emulator
// window focused the core's key items are released, the live keys are not.
TEST_F(wininput_fixture, DebugBreakReadsTheLiveKeyboard)
{
	start();
	// The break sequence is looked up in the machine's type list, so the list has to exist before
	// the first question.
	input_type_list_init(machine);
	EXPECT_FALSE(wininput_debug_break_pressed(machine));
	push_key(SDL_SCANCODE_GRAVE, true);   // the default, KEYCODE_TILDE
	wininput_poll_devices(machine);
	EXPECT_TRUE(wininput_debug_break_pressed(machine));
	window_list = nullptr;   // the keyboard is with a debugger window
	wininput_poll_devices(machine);
	// The same sequence gives opposite answers here: the core's items were released by the poll
	// without focus, while the live check still finds the key down.
	EXPECT_FALSE(input_seq_pressed(machine, input_type_seq(machine, IPT_UI_DEBUG_BREAK, 0, SEQ_TYPE_STANDARD)));
	EXPECT_TRUE(wininput_debug_break_pressed(machine));
	EXPECT_TRUE(debugwin_break_held(machine));   // what the debugger windows ask
	push_key(SDL_SCANCODE_GRAVE, false);
	// The release is noticed without a call to wininput_poll_devices.
	EXPECT_FALSE(wininput_debug_break_pressed(machine));

	// NOT, groups and OR; either Shift answers to LSHIFT's virtual key only
	struct { const char *seq; std::vector<SDL_Scancode> held; bool pressed; } cases[] = {
		{ "KEYCODE_B NOT KEYCODE_LSHIFT", { SDL_SCANCODE_B }, true },
		{ "KEYCODE_B NOT KEYCODE_LSHIFT", { SDL_SCANCODE_B, SDL_SCANCODE_LSHIFT }, false },
		{ "KEYCODE_B NOT KEYCODE_LSHIFT", { SDL_SCANCODE_B, SDL_SCANCODE_RSHIFT }, true },
		{ "KEYCODE_B KEYCODE_C", { SDL_SCANCODE_B }, false },
		{ "KEYCODE_B KEYCODE_C OR KEYCODE_F5", { SDL_SCANCODE_F5 }, true },
		{ "KEYCODE_ENTERPAD", { SDL_SCANCODE_KP_ENTER }, true },
		{ "MOUSECODE_1_BUTTON1", {}, false },
		{ "", {}, false },
	};
	// The window list is still empty, so every case is decided by the live keys alone. A mouse
	// code names no key and an empty sequence asks for none, so neither counts as pressed.
	for (const auto &c : cases)
	{
		input_seq seq;
		input_seq_from_tokens(machine, c.seq, &seq);
		input_type_set_seq(machine, IPT_UI_DEBUG_BREAK, 0, SEQ_TYPE_STANDARD, &seq);
		for (SDL_Scancode key : c.held)
			push_key(key, true);
		EXPECT_EQ(wininput_debug_break_pressed(machine), c.pressed) << c.seq;
		// Releases the keys again, so that none is still held in the next case.
		for (SDL_Scancode key : c.held)
			push_key(key, false);
	}
}

TEST_F(wininput_fixture, TypeListTakesTheHostDefaults)
{
	start();
	input_type_list_init(machine);
	input_seq configure;
	ASSERT_TRUE(input_seq_from_tokens(machine, "KEYCODE_TAB NOT KEYCODE_LALT NOT KEYCODE_RALT", &configure));
	const input_seq *seq = input_type_seq(machine, IPT_UI_CONFIGURE, 0, SEQ_TYPE_STANDARD);
	// Compares all SEQ_MAX codes and not just the used ones, so the tail behind the last key must
	// match as well.
	for (int i = 0; i < SEQ_MAX; i++)
		EXPECT_EQ(seq->code[i], configure.code[i]) << i;
	// This type's default was emptied, so no key is bound to it.
	EXPECT_EQ(input_seq_length(input_type_seq(machine, IPT_UI_THROTTLE, 0, SEQ_TYPE_STANDARD)), 0);
	EXPECT_STREQ(input_type_name(machine, IPT_OSD_1, 0), "Toggle Fullscreen");
	EXPECT_STREQ(machine->input_port_data->type_to_desc[IPT_OSD_1][0]->desc.token, "TOGGLE_FULLSCREEN");
	// the built-in table keeps its own defaults
	EXPECT_EQ(input_type_name(nullptr, IPT_OSD_1, 0), nullptr);
}

// Each half is scaled on its own around the centre: -5 in -10..10 gives -5 * 65536 / 10 = -32768.
// Values outside the range stop at its ends. The centre is rounded towards zero, so -1..0 has its
// centre at 0 and an empty upper half, and 0..1 has an empty lower half.
TEST(wininput, NormalizeAbsoluteAxis)
{
	// clang-format off
	const struct { int32_t raw, min, max, expect; } cases[] = {
		{ 0, -10, 10, 0 },          { -10, -10, 10, -65536 },     { 10, -10, 10, 65536 },
		{ -5, -10, 10, -32768 },    { -20, -10, 10, -65536 },     { 30, -10, 10, 65536 },
		{ -32768, -32768, 32767, -65536 }, { 32767, -32768, 32767, 65536 },
		{ 7, 10, 10, 7 },           { 7, 10, 0, 7 },              // no range: passed through
		{ 1, 0, 3, 0 },             { 0, 0, 3, -65536 },          // centre (0 + 3) / 2 = 1
		// a one-unit range (a one-pixel window) has an empty half: no division by zero
		{ -5, 0, 1, -65536 },       { 0, 0, 1, 0 },               { 1, 0, 1, 65536 },
		{ 0, -1, 0, 0 },            { 3, -1, 0, 65536 },          { -1, -1, 0, -65536 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(normalize_absolute_axis(c.raw, c.min, c.max), c.expect) << c.raw << " in " << c.min << ".." << c.max;
}

TEST(wininput, CodeToVirtualKey)
{
	EXPECT_EQ(wininput_code_to_virtual_key(KEYCODE(ITEM_ID_A)), 65);
	// The device index plays no part: a code for the third keyboard gives the same key.
	EXPECT_EQ(wininput_code_to_virtual_key(INPUT_CODE(DEVICE_CLASS_KEYBOARD, 2, ITEM_CLASS_SWITCH, 0, ITEM_ID_A)), 65);
	EXPECT_EQ(wininput_code_to_virtual_key(KEYCODE(ITEM_ID_ENTER_PAD)), 13);
	// 0 means that there is no virtual key to ask for.
	EXPECT_EQ(wininput_code_to_virtual_key(KEYCODE(ITEM_ID_PRTSCR)), 0);
	EXPECT_EQ(wininput_code_to_virtual_key(KEYCODE(ITEM_ID_CANCEL)), 3);
	// The item id alone is not enough. The code must belong to a keyboard and be a switch, or the
	// result is 0.
	EXPECT_EQ(wininput_code_to_virtual_key(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, 0, ITEM_ID_A)), 0);
	EXPECT_EQ(wininput_code_to_virtual_key(INPUT_CODE(DEVICE_CLASS_KEYBOARD, 0, ITEM_CLASS_ABSOLUTE, 0, ITEM_ID_A)), 0);
}

TEST(wininput, AdjustTypeDefaults)
{
	input_type_desc descs[4] = {};
	const uint32_t types[4] = { IPT_UI_CONFIGURE, IPT_UI_THROTTLE, IPT_OSD_1, IPT_UI_DEBUG_BREAK };
	// Links the four entries into a list by hand. Each starts with token "OLD" and F1 as its
	// standard sequence, so that a changed entry can be told from an untouched one.
	for (int i = 0; i < 4; i++)
	{
		descs[i].next = i < 3 ? &descs[i + 1] : nullptr;
		descs[i].type = types[i];
		descs[i].token = "OLD";
		for (auto &seq : descs[i].seq)
			for (auto &code : seq.code)
				code = SEQ_END;
		descs[i].seq[SEQ_TYPE_STANDARD].code[0] = KEYCODE(ITEM_ID_F1);
	}
	wininput_adjust_type_defaults(descs);

	const input_code configure[6] = { KEYCODE(ITEM_ID_TAB), SEQ_NOT, KEYCODE(ITEM_ID_LALT), SEQ_NOT, KEYCODE(ITEM_ID_RALT), SEQ_END };
	for (int i = 0; i < 6; i++)
		EXPECT_EQ(descs[0].seq[SEQ_TYPE_STANDARD].code[i], configure[i]) << i;
	// The old F1 must be gone too, leaving SEQ_END in every position.
	for (input_code code : descs[1].seq[SEQ_TYPE_STANDARD].code)
		EXPECT_EQ(code, SEQ_END);
	EXPECT_STREQ(descs[2].token, "TOGGLE_FULLSCREEN");
	EXPECT_STREQ(descs[2].name, "Toggle Fullscreen");
	EXPECT_EQ(descs[2].seq[SEQ_TYPE_STANDARD].code[0], KEYCODE(ITEM_ID_LALT));
	EXPECT_EQ(descs[2].seq[SEQ_TYPE_STANDARD].code[1], KEYCODE(ITEM_ID_ENTER));
	EXPECT_EQ(descs[2].seq[SEQ_TYPE_STANDARD].code[2], SEQ_END);
	// A type the adjustment does not name keeps its token and its sequence, even as the last entry
	// in the list.
	EXPECT_STREQ(descs[3].token, "OLD");
	EXPECT_EQ(descs[3].seq[SEQ_TYPE_STANDARD].code[0], KEYCODE(ITEM_ID_F1));
}

} // namespace
