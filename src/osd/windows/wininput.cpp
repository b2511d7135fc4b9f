// wininput.cpp - input devices: raw keyboards and mice, joysticks, shared-axis guns.
#include "osd/windows/wininput.h"

#include "osd/windows/window.h"
#include "osd/host/hostinput.h"
#include "osd/host/hostmenu.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"
#include "emu/emucore.h"
#include "emu/inputseq.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

/* ----- device records ----- */

struct os_input_device;
// Run by wininput_poll_devices while input is enabled and an emulator window has the focus.
// Devices whose state is written straight from messages, such as raw keyboards and guns, have a
// null pointer instead.
typedef void (*os_poll_func)(os_input_device *devinfo);

// The lX, lY and lZ values are what the input items read. Relative mice gather motion in the raw
// fields until rawinput_poll_mouse moves it over; guns are written directly as positions from
// -65536 to 65536.
struct mouse_state
{
	int32_t lX, lY, lZ;
	uint8_t buttons[8];   // bit 7 = down
	int32_t raw_x, raw_y, raw_z;   // raw-input accumulators
};

struct joystick_state
{
	host_joystick_state state;
	// Filled by joystick_enum for the axes it registers. Other slots may keep the zero range from
	// the cleared record, which normalize_absolute_axis passes through unscaled.
	int32_t             rangemin[8];
	int32_t             rangemax[8];
};

// Allocated zeroed from the machine's resource pool and linked into one of the four lists below.
// The core holds pointers into the record as item data, so it must not move while its device is
// registered.
struct os_input_device
{
	// Lets input_dev_release unlink the record without being told which list it is on.
	os_input_device **head;   // the list it belongs to
	os_input_device * next;
	char *            name;   // UTF-8, owned
	os_poll_func      poll;
	running_machine * machine;
	input_device *    device;
	// Nothing in the record says which member is live; the list it is on decides, so code walking
	// a list must use that list's member.
	union
	{
		uint8_t        keyboard[256];   // by scan code, bit 7 = down
		mouse_state    mouse;           // mice and lightguns
		joystick_state joystick;
	};
	host_joystick * joy;
	// Compared with the device field of incoming packets. A nonzero value also marks the records
	// that rawinput_release_all may release.
	uintptr_t       rawinput;   // 0 for joysticks and shared guns

	~os_input_device() { std::free(name); }
};

/* ----- layer state ----- */

static bool input_enabled;
// Read only when deciding whether to hide the cursor; polling carries on while paused.
static bool input_paused;
// This flag and the next are refreshed at each enabled poll, so wininput_cursor_should_hide sees
// the state as of the last one.
static bool mouse_enabled;
static bool lightgun_enabled;
// In milliseconds from tick_count_ms, so it wraps and must be compared by unsigned subtraction.
static uint32_t last_poll;
static bool lightgun_shared_axis_mode;
static bool joysticks_started;
// Held while packets and gun buttons change device state and while mouse motion is collected. Null
// means that shutdown has already run.
static osd_lock *input_lock;

static os_input_device *keyboard_list;
static os_input_device *mouse_list;
static os_input_device *lightgun_list;
static os_input_device *joystick_list;

// The index is the host's axis number and also the offset from ITEM_ID_XAXIS.
static const char *const default_axis_name[8] = { "X", "Y", "Z", "RX", "RY", "RZ", "SL1", "SL2" };

/* ----- key table ----- */

struct key_trans_entry
{
	input_item_id id;
	// Keys with the E0 prefix have 0x80 added: right control is 0x1d + 0x80 = 157.
	uint8_t       scan;
	// 0 means that the row has no virtual key, as for ITEM_ID_PRTSCR.
	uint8_t       vkey;
};

// Core item, keyboard scan code, virtual key; the first matching row wins.
// clang-format off
static const key_trans_entry keyboard_scan_table[] = {
	{ ITEM_ID_ESC, 1, 27 },           { ITEM_ID_1, 2, 49 },             { ITEM_ID_2, 3, 50 },
	{ ITEM_ID_3, 4, 51 },             { ITEM_ID_4, 5, 52 },             { ITEM_ID_5, 6, 53 },
	{ ITEM_ID_6, 7, 54 },             { ITEM_ID_7, 8, 55 },             { ITEM_ID_8, 9, 56 },
	{ ITEM_ID_9, 10, 57 },            { ITEM_ID_0, 11, 48 },            { ITEM_ID_MINUS, 12, 189 },
	{ ITEM_ID_EQUALS, 13, 187 },      { ITEM_ID_BACKSPACE, 14, 8 },     { ITEM_ID_TAB, 15, 9 },
	{ ITEM_ID_Q, 16, 81 },            { ITEM_ID_W, 17, 87 },            { ITEM_ID_E, 18, 69 },
	{ ITEM_ID_R, 19, 82 },            { ITEM_ID_T, 20, 84 },            { ITEM_ID_Y, 21, 89 },
	{ ITEM_ID_U, 22, 85 },            { ITEM_ID_I, 23, 73 },            { ITEM_ID_O, 24, 79 },
	{ ITEM_ID_P, 25, 80 },            { ITEM_ID_OPENBRACE, 26, 219 },   { ITEM_ID_CLOSEBRACE, 27, 221 },
	{ ITEM_ID_ENTER, 28, 13 },        { ITEM_ID_LCONTROL, 29, 162 },    { ITEM_ID_A, 30, 65 },
	{ ITEM_ID_S, 31, 83 },            { ITEM_ID_D, 32, 68 },            { ITEM_ID_F, 33, 70 },
	{ ITEM_ID_G, 34, 71 },            { ITEM_ID_H, 35, 72 },            { ITEM_ID_J, 36, 74 },
	{ ITEM_ID_K, 37, 75 },            { ITEM_ID_L, 38, 76 },            { ITEM_ID_COLON, 39, 186 },
	{ ITEM_ID_QUOTE, 40, 222 },       { ITEM_ID_TILDE, 41, 192 },       { ITEM_ID_LSHIFT, 42, 160 },
	{ ITEM_ID_BACKSLASH, 43, 220 },   { ITEM_ID_Z, 44, 90 },            { ITEM_ID_X, 45, 88 },
	{ ITEM_ID_C, 46, 67 },            { ITEM_ID_V, 47, 86 },            { ITEM_ID_B, 48, 66 },
	{ ITEM_ID_N, 49, 78 },            { ITEM_ID_M, 50, 77 },            { ITEM_ID_COMMA, 51, 188 },
	{ ITEM_ID_STOP, 52, 190 },        { ITEM_ID_SLASH, 53, 191 },       { ITEM_ID_RSHIFT, 54, 161 },
	{ ITEM_ID_ASTERISK, 55, 106 },    { ITEM_ID_LALT, 56, 164 },        { ITEM_ID_SPACE, 57, 32 },
	{ ITEM_ID_CAPSLOCK, 58, 20 },     { ITEM_ID_F1, 59, 112 },          { ITEM_ID_F2, 60, 113 },
	{ ITEM_ID_F3, 61, 114 },          { ITEM_ID_F4, 62, 115 },          { ITEM_ID_F5, 63, 116 },
	{ ITEM_ID_F6, 64, 117 },          { ITEM_ID_F7, 65, 118 },          { ITEM_ID_F8, 66, 119 },
	{ ITEM_ID_F9, 67, 120 },          { ITEM_ID_F10, 68, 121 },         { ITEM_ID_NUMLOCK, 69, 144 },
	{ ITEM_ID_SCRLOCK, 70, 145 },     { ITEM_ID_7_PAD, 71, 103 },       { ITEM_ID_8_PAD, 72, 104 },
	{ ITEM_ID_9_PAD, 73, 105 },       { ITEM_ID_MINUS_PAD, 74, 109 },   { ITEM_ID_4_PAD, 75, 100 },
	{ ITEM_ID_5_PAD, 76, 101 },       { ITEM_ID_6_PAD, 77, 102 },       { ITEM_ID_PLUS_PAD, 78, 107 },
	{ ITEM_ID_1_PAD, 79, 97 },        { ITEM_ID_2_PAD, 80, 98 },        { ITEM_ID_3_PAD, 81, 99 },
	{ ITEM_ID_0_PAD, 82, 96 },        { ITEM_ID_DEL_PAD, 83, 110 },     { ITEM_ID_F11, 87, 122 },
	{ ITEM_ID_F12, 88, 123 },         { ITEM_ID_F13, 100, 124 },        { ITEM_ID_F14, 101, 125 },
	{ ITEM_ID_F15, 102, 126 },        { ITEM_ID_ENTER_PAD, 156, 13 },   { ITEM_ID_RCONTROL, 157, 163 },
	{ ITEM_ID_SLASH_PAD, 181, 111 },  { ITEM_ID_PRTSCR, 183, 0 },       { ITEM_ID_RALT, 184, 165 },
	{ ITEM_ID_HOME, 199, 36 },        { ITEM_ID_UP, 200, 38 },          { ITEM_ID_PGUP, 201, 33 },
	{ ITEM_ID_LEFT, 203, 37 },        { ITEM_ID_RIGHT, 205, 39 },       { ITEM_ID_END, 207, 35 },
	{ ITEM_ID_DOWN, 208, 40 },        { ITEM_ID_PGDN, 209, 34 },        { ITEM_ID_INSERT, 210, 45 },
	{ ITEM_ID_DEL, 211, 46 },         { ITEM_ID_LWIN, 219, 91 },        { ITEM_ID_RWIN, 220, 92 },
	{ ITEM_ID_MENU, 221, 93 },        { ITEM_ID_PAUSE, 197, 19 },       { ITEM_ID_CANCEL, 0, 3 },
	{ ITEM_ID_OTHER_SWITCH, 160, 173 }, { ITEM_ID_OTHER_SWITCH, 174, 174 }, { ITEM_ID_OTHER_SWITCH, 176, 175 },
	{ ITEM_ID_OTHER_SWITCH, 178, 172 }, { ITEM_ID_OTHER_SWITCH, 229, 170 }, { ITEM_ID_OTHER_SWITCH, 230, 171 },
	{ ITEM_ID_OTHER_SWITCH, 231, 168 }, { ITEM_ID_OTHER_SWITCH, 232, 169 }, { ITEM_ID_OTHER_SWITCH, 233, 167 },
	{ ITEM_ID_OTHER_SWITCH, 234, 166 }, { ITEM_ID_OTHER_SWITCH, 236, 180 }, { ITEM_ID_OTHER_SWITCH, 237, 181 },
};
// clang-format on
static_assert(sizeof(keyboard_scan_table) / sizeof(keyboard_scan_table[0]) == 120, "keyboard_scan_table rows");

static input_item_id keyboard_map_scancode_to_itemid(int scancode)
{
	// Codes without a row, such as 84, fall through to ITEM_ID_OTHER_SWITCH. Code 0 does have a
	// row and gives ITEM_ID_CANCEL.
	for (const key_trans_entry &row : keyboard_scan_table)
		if (row.scan == scancode)
			return row.id;
	return ITEM_ID_OTHER_SWITCH;
}

int wininput_code_to_virtual_key(input_code code)
{
	// Rows sharing an item give the first one's key, so ITEM_ID_OTHER_SWITCH yields 173. A result
	// of 0 covers non-keyboard codes, items without a row and rows without a virtual key.
	if (INPUT_CODE_DEVCLASS(code) == DEVICE_CLASS_KEYBOARD && INPUT_CODE_ITEMCLASS(code) == ITEM_CLASS_SWITCH)
		for (const key_trans_entry &row : keyboard_scan_table)
			if (row.id == int(INPUT_CODE_ITEMID(code)))
				return row.vkey;
	return 0;
}

// The break sequence judged from the live keyboard, whatever window has the
// focus: the core's key items are reset while no emulator window has it.
bool wininput_debug_break_pressed(running_machine *machine)
{
	const input_seq *seq = input_type_seq(machine, IPT_UI_DEBUG_BREAK, 0, SEQ_TYPE_STANDARD);
	return seq != nullptr && input_seq_pressed_by(seq, [](input_code code) {
		const int vkey = wininput_code_to_virtual_key(code);
		// Bit 15 of the asynchronous key state means that the key is down now. Codes without a
		// virtual key count as not pressed.
		return vkey != 0 && (host_get_async_key_state(vkey) & 0x8000) != 0;
	});
}

/* ----- helpers ----- */

static uint32_t tick_count_ms()
{
	const osd_ticks_t now = osd_ticks_now();
	const osd_ticks_t rate = osd_ticks_rate();
	// Divides by ticks per millisecond: a rate of 1000000 gives a divisor of 1000. Rates below
	// 1000 use 1 to avoid dividing by zero, and a zero rate gives a constant 0. The 32-bit result
	// wraps after about 49.7 days.
	return rate != 0 ? uint32_t(now / (rate / 1000 != 0 ? rate / 1000 : 1)) : 0;
}

// Maps a range onto -65536..65536 with its centre at 0, scaling each half by its own width. For
// 0..255 the centre is 127: raw 0 gives -65536, 191 gives 64 * 65536 / 128 = 32768, and 255 gives
// 65536.
int32_t normalize_absolute_axis(int32_t raw, int32_t rawmin, int32_t rawmax)
{
	// An empty or inverted range cannot be scaled, so the value passes through unchanged.
	if (rawmax <= rawmin)
		return raw;
	// Summed in 64 bits because two large limits would overflow 32. Division truncates toward
	// zero, so -32768..32767 has its centre at 0.
	const int32_t center = int32_t((int64_t(rawmax) + rawmin) / 2);
	// a range one unit wide leaves one half empty: a value on that side is at its end
	if (raw < center && center == rawmin)
		return -65536;
	// For the range -1..0 the centre truncates to 0, equal to rawmax; without this case the upper
	// half would divide by zero.
	if (raw >= center && center == rawmax)
		return raw > center ? 65536 : 0;
	if (raw < center)
	{
		// Raw values below rawmin would land under -65536 and are clamped. The 64-bit product is
		// needed, as the distance times 65536 exceeds 32 bits.
		int64_t result = -(int64_t(center - int64_t(raw)) * 65536) / (center - int64_t(rawmin));
		return int32_t(result < -65536 ? -65536 : result);
	}
	int64_t result = (int64_t(raw) - center) * 65536 / (int64_t(rawmax) - center);
	return int32_t(result > 65536 ? 65536 : result);
}

static void *first_window()
{
	return window_list != nullptr ? window_list->hwnd.load() : nullptr;
}

// A point in screen coordinates normalised over the first window's client area.
static void normalize_to_window(int x, int y, int32_t *outx, int32_t *outy)
{
	// The point is moved into client coordinates before scaling. With a rectangle from 0 to 640, a
	// client x of 480 becomes 160 * 65536 / 320 = 32768.
	void *window = first_window();
	int left, top, right, bottom;
	host_window_client_rect(window, &left, &top, &right, &bottom);
	host_window_screen_to_client(window, &x, &y);
	*outx = normalize_absolute_axis(x, left, right);
	*outy = normalize_absolute_axis(y, top, bottom);
}

/* ----- records ----- */

static os_input_device *input_dev_create(running_machine *machine, os_input_device **head, const char *name,
                                         os_poll_func poll)
{
	if (name == nullptr)
		return nullptr;
	// The name is copied before the record exists, so running out of memory here leaves nothing on
	// the list.
	char *copy = static_cast<char *>(std::malloc(std::strlen(name) + 1));
	if (copy == nullptr)
		return nullptr;
	std::strcpy(copy, name);

	os_input_device *devinfo;
	// The pool allocation may throw while the copy has no owner yet, so the copy is freed before
	// the exception goes on.
	try
	{
		// The cleared record starts with null next, joy and device pointers, no raw handle and all
		// keys and buttons up.
		devinfo = resource_pool_alloc_clear<os_input_device>(machine, __FILE__, __LINE__);
	}
	catch (...)
	{
		std::free(copy);
		throw;
	}
	devinfo->head = head;
	devinfo->name = copy;
	devinfo->poll = poll;
	devinfo->machine = machine;

	// Walks the links, not the records, so an empty list needs no special case. Appending keeps
	// creation order, and wininput_shared_gun_button relies on that to tell the two guns apart.
	os_input_device **tail = head;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = devinfo;
	return devinfo;
}

// Closes the joystick, unlinks the record and then gives it back to the pool. The order matters:
// the list must not hold a record that is gone, and devinfo must not be used after the last step.
static void input_dev_release(os_input_device *devinfo)
{
	if (devinfo->joy != nullptr)
		host_joystick_close(devinfo->joy);
	devinfo->joy = nullptr;
	for (os_input_device **link = devinfo->head; *link != nullptr; link = &(*link)->next)
		if (*link == devinfo)
		{
			*link = devinfo->next;
			break;
		}
	resource_pool_remove(devinfo->machine, devinfo);
}

/* ----- item state routines ----- */

static void poll_if_necessary(running_machine *machine)
{
	// Refreshes the state if over 250 ms have passed since the last poll. Unsigned subtraction
	// survives the wrap: from 0xfffffff0 to 0x10 is 32 ms. Reading an item can therefore run
	// window events and device polls.
	if (uint32_t(tick_count_ms() - last_poll) > 250)
		wininput_poll_devices(machine);
}

static int32_t switch_item_state(void *device_internal, void *item_internal)
{
	poll_if_necessary(static_cast<os_input_device *>(device_internal)->machine);
	// item_internal points straight at the state byte of a key, mouse button or joystick button;
	// bit 7 is the down flag for them all.
	return (*static_cast<const uint8_t *>(item_internal) & 0x80) ? 1 : 0;
}

static int32_t axis_item_state(void *device_internal, void *item_internal)
{
	poll_if_necessary(static_cast<os_input_device *>(device_internal)->machine);
	return *static_cast<const int32_t *>(item_internal);
}

// The item number is 4 x hat + direction (left 0, right 1, up 2, down 3).
static int32_t pov_direction_state(void *device_internal, void *item_internal)
{
	os_input_device *devinfo = static_cast<os_input_device *>(device_internal);
	poll_if_necessary(devinfo->machine);
	// The pointer carries a number and must not be dereferenced. Item 6 is hat 1, direction 2
	// (up).
	const uintptr_t itemnum = reinterpret_cast<uintptr_t>(item_internal);
	const uint32_t pov = devinfo->joystick.state.pov[(itemnum / 4) & 3];
	// Only the low 16 bits are compared, so both 0xffff and 0xffffffff count as centred.
	if ((pov & 0xffff) == 0xffff)
		return 0;
	// Angles are hundredths of a degree, clockwise from up. The ranges meet at the diagonals, so
	// 4500 reports both up and right. Up needs two tests because its range wraps through 0.
	switch (itemnum % 4)
	{
		case 0: return pov >= 22500 && pov <= 31500;
		case 1: return pov >= 4500 && pov <= 13500;
		case 2: return pov <= 4500 || pov >= 31502;
		default: return pov >= 13500 && pov <= 22500;
	}
}

/* ----- polling ----- */

static void reset_device_states()
{
	// Clears held keys, since a release that happens while the focus is elsewhere might not arrive
	// and the key would stay down.
	for (os_input_device *dev = keyboard_list; dev != nullptr; dev = dev->next)
		std::memset(dev->keyboard, 0, sizeof(dev->keyboard));
	for (os_input_device *list : { mouse_list, lightgun_list })
		for (os_input_device *dev = list; dev != nullptr; dev = dev->next)
		{
			// For a gun, 0 is the middle of the range.
			dev->mouse.lX = dev->mouse.lY = dev->mouse.lZ = 0;
			std::memset(dev->mouse.buttons, 0, sizeof(dev->mouse.buttons));
		}
	for (os_input_device *dev = joystick_list; dev != nullptr; dev = dev->next)
	{
		std::memset(&dev->joystick.state, 0, sizeof(dev->joystick.state));
		// Zero would read as an angle, pointing up; 0xffff is the centred value.
		for (uint32_t &pov : dev->joystick.state.pov)
			pov = 0xffff;
	}
}

static bool emulator_window_has_focus()
{
	for (win_window_info *window = window_list; window != nullptr; window = window->next)
		if (host_window_has_focus(window->hwnd))
			return true;
	return false;
}

void wininput_poll_devices(running_machine *machine)
{
	// Sampled before events are processed, so a focus change among those events takes effect at
	// the next poll.
	const bool hasfocus = emulator_window_has_focus();
	if (input_enabled)
	{
		// Set before events are pumped, so an item read during this poll does not start another
		// one through poll_if_necessary.
		last_poll = tick_count_ms();
		win_window_process_events_periodic(machine);
		// The window procedure's raw-input and mouse-button messages.
		static const host_input_sink sink = { wininput_raw_message, wininput_shared_gun_button };
		// Runs ahead of the device polls below, so mouse motion delivered here is picked up in the
		// same round.
		host_input_dispatch_events(&sink);
		mouse_enabled = input_device_class_enabled(machine, DEVICE_CLASS_MOUSE) != 0;
		lightgun_enabled = input_device_class_enabled(machine, DEVICE_CLASS_LIGHTGUN) != 0;
	}
	// Without the focus, or while input is disabled, the states are reset instead of polled.
	if (input_enabled && hasfocus)
	{
		for (os_input_device *list : { keyboard_list, mouse_list, lightgun_list, joystick_list })
			for (os_input_device *dev = list; dev != nullptr; dev = dev->next)
				if (dev->poll != nullptr)
					dev->poll(dev);
	}
	else
		reset_device_states();
}

static void rawinput_poll_mouse(os_input_device *devinfo)
{
	// Copying and clearing under one lock keeps motion that arrives in between from being lost.
	// The axes then hold the movement since the previous poll.
	osd_lock_enter(input_lock);
	devinfo->mouse.lX = devinfo->mouse.raw_x;
	devinfo->mouse.lY = devinfo->mouse.raw_y;
	devinfo->mouse.lZ = devinfo->mouse.raw_z;
	devinfo->mouse.raw_x = devinfo->mouse.raw_y = devinfo->mouse.raw_z = 0;
	osd_lock_leave(input_lock);
}

// A failed read keeps the previous, already scaled state.
static void joystick_poll(os_input_device *devinfo)
{
	// Read into a local copy, so the record changes in one assignment after the axes have been
	// scaled.
	host_joystick_state state;
	if (!host_joystick_read(devinfo->joy, &state))
		return;
	for (int axis = 0; axis < 8; axis++)
		state.axis[axis] = normalize_absolute_axis(state.axis[axis], devinfo->joystick.rangemin[axis],
		                                           devinfo->joystick.rangemax[axis]);
	devinfo->joystick.state = state;
}

/* ----- raw input ----- */

static os_input_device *find_raw_device(os_input_device *list, uintptr_t handle)
{
	// The callers hold input_lock. Null means that the packet comes from a device which was not
	// registered, and it is then ignored.
	for (os_input_device *dev = list; dev != nullptr; dev = dev->next)
		if (dev->rawinput == handle)
			return dev;
	return nullptr;
}

static void raw_keyboard_packet(const host_raw_packet *packet)
{
	osd_lock_enter(input_lock);
	os_input_device *devinfo = find_raw_device(keyboard_list, packet->header.device);
	if (devinfo != nullptr)
	{
		// The low 7 bits plus the E0 flag give an index from 0 to 255: make code 0x1d with E0
		// becomes 0x9d, the right control row of the key table.
		const int keynum = (packet->data.keyboard.makecode & 0x7f) |
		                   ((packet->data.keyboard.flags & HOST_RAW_KEY_E0) ? 0x80 : 0x00);
		// 0xaa is left shift (0x2a) with the E0 prefix, which PC keyboards send around some
		// extended keys without a real shift press.
		if (keynum != 0xaa)
			devinfo->keyboard[keynum] = (packet->data.keyboard.flags & HOST_RAW_KEY_BREAK) ? 0x00 : 0x80;
	}
	osd_lock_leave(input_lock);
}

// Maps 0..65535 to -65536..65536 around 32767. 0 gives -65536, 32766 gives -2, 32767 gives 0 and
// 65535 gives 2 * 32768 = 65536. The halves differ in width by one, hence two formulas.
static int32_t raw_absolute(int32_t v)
{
	if (v <= 32766)
	{
		const int64_t result = -(int64_t(32767 - v) * 65536) / 32767;
		return int32_t(result < -65536 ? -65536 : result);
	}
	const int64_t result = 2 * (int64_t(v) - 32767);
	return int32_t(result > 65536 ? 65536 : result);
}

static void raw_mouse_packet(const host_raw_packet *packet)
{
	osd_lock_enter(input_lock);
	const bool absolute = (packet->data.mouse.flags & HOST_RAW_MOUSE_ABSOLUTE) != 0;
	// One physical device can have a mouse and a gun record under the same handle; the packet's
	// absolute flag picks the list. Shared-axis guns keep a handle of 0 and take their state from
	// wininput_shared_gun_button.
	os_input_device *devinfo = find_raw_device(absolute ? lightgun_list : mouse_list, packet->header.device);
	if (devinfo != nullptr)
	{
		if (absolute)
		{
			// Stored directly, as gun records have no poll function; the position holds until the
			// next packet or a reset.
			devinfo->mouse.lX = raw_absolute(packet->data.mouse.lastx);
			devinfo->mouse.lY = raw_absolute(packet->data.mouse.lasty);
		}
		else
		{
			// Added up, because several packets can arrive between two polls. Each count is worth
			// 512 units, so 3 counts add 1536.
			devinfo->mouse.raw_x += packet->data.mouse.lastx * 512;
			devinfo->mouse.raw_y += packet->data.mouse.lasty * 512;
			if (packet->data.mouse.buttonflags & HOST_RAW_MOUSE_WHEEL)
				devinfo->mouse.raw_z += int32_t(packet->data.mouse.buttondata) * 512;
		}
		const uint16_t flags = packet->data.mouse.buttonflags;
		// Each button has two neighbouring bits, down then up: button 2 uses 0x10 and 0x20. A
		// button with neither bit set keeps its state, and if both are set the release wins.
		for (int button = 0; button < 5; button++)
		{
			if (flags & (1u << (2 * button)))
				devinfo->mouse.buttons[button] = 0x80;
			if (flags & (2u << (2 * button)))
				devinfo->mouse.buttons[button] = 0x00;
		}
	}
	osd_lock_leave(input_lock);
}

// Returns 0 when nothing was read, 1 for a keyboard or mouse packet of full size, and the packet
// size for anything else.
int wininput_raw_message(void *rawinput)
{
	// Input is off during start-up and after shutdown, when the lists or the lock may not be
	// usable.
	if (!input_enabled)
		return 0;
	uint32_t size = 0;
	// With no buffer this asks for the size alone.
	if (host_rawinput_data(rawinput, nullptr, &size) != 0)
		return 0;

	// Aligned so that the bytes can be read as a host_raw_packet. Larger packets go to the heap.
	alignas(host_raw_packet) uint8_t small_buffer[4096];
	uint8_t *buffer = small_buffer;
	if (size > sizeof(small_buffer))
	{
		buffer = new (std::nothrow) uint8_t[size];
		if (buffer == nullptr)
			return 0;
	}

	int result = 0;
	// The header must be complete before its type is read, and the second call has to deliver
	// exactly the size announced by the first.
	if (size >= sizeof(host_raw_header) && host_rawinput_data(rawinput, buffer, &size) == int(size))
	{
		const host_raw_packet *packet = reinterpret_cast<const host_raw_packet *>(buffer);
		// The size is checked again because the packet handlers read fields beyond the header.
		if (packet->header.type == HOST_RAW_TYPE_KEYBOARD && size >= sizeof(host_raw_packet))
		{
			raw_keyboard_packet(packet);
			result = 1;
		}
		else if (packet->header.type == HOST_RAW_TYPE_MOUSE && size >= sizeof(host_raw_packet))
		{
			raw_mouse_packet(packet);
			result = 1;
		}
		else
			result = int(size);
	}

	if (buffer != small_buffer)
		delete[] buffer;
	return result;
}

static os_input_device *rawinput_dev_open(running_machine *machine, os_input_device **head, uintptr_t handle,
                                          const char *name, os_poll_func poll)
{
	os_input_device *devinfo = input_dev_create(machine, head, name, poll);
	if (devinfo != nullptr)
		devinfo->rawinput = handle;
	return devinfo;
}

static void rawinput_keyboard_enum(running_machine *machine, uintptr_t handle, const char *path)
{
	// No poll function: raw_keyboard_packet writes the key bytes as messages arrive.
	os_input_device *devinfo = rawinput_dev_open(machine, &keyboard_list, handle, path, nullptr);
	if (devinfo == nullptr)
		return;
	devinfo->device = input_device_add(machine, DEVICE_CLASS_KEYBOARD, devinfo->name, devinfo);
	// Registers all 256 codes, including those the key table lacks, which become
	// ITEM_ID_OTHER_SWITCH.
	for (int keynum = 0; keynum < 256; keynum++)
	{
		char name[100];
		// Unnamed keys get a numbered label, such as "Scan007" for 7.
		if (!host_key_name(keynum, name, sizeof(name)))
			snprintf(name, sizeof(name), "Scan%03d", keynum);
		input_device_item_add(devinfo->device, name, &devinfo->keyboard[keynum],
		                      keyboard_map_scancode_to_itemid(keynum), switch_item_state);
	}
}

static void rawinput_mouse_enum(running_machine *machine, uintptr_t handle, const char *path)
{
	os_input_device *devinfo = rawinput_dev_open(machine, &mouse_list, handle, path, rawinput_poll_mouse);
	if (devinfo == nullptr)
		return;
	os_input_device *guninfo = nullptr;
	// In shared-axis mode the guns are the two made in wininput_init_devices, so none is created
	// per mouse. If creating the gun fails, the mouse is still registered.
	if (!lightgun_shared_axis_mode)
		guninfo = rawinput_dev_open(machine, &lightgun_list, handle, path, nullptr);

	devinfo->device = input_device_add(machine, DEVICE_CLASS_MOUSE, devinfo->name, devinfo);
	if (guninfo != nullptr)
		guninfo->device = input_device_add(machine, DEVICE_CLASS_LIGHTGUN, guninfo->name, guninfo);

	static const char *const axis_names[3] = { "X", "Y", "Z" };
	// The loop relies on the X, Y and Z item ids being consecutive. Guns get X and Y but no Z.
	for (int axis = 0; axis < 3; axis++)
	{
		input_item_id id = input_item_id(ITEM_ID_XAXIS + axis);
		int32_t *mousestate = axis == 0 ? &devinfo->mouse.lX : axis == 1 ? &devinfo->mouse.lY : &devinfo->mouse.lZ;
		input_device_item_add(devinfo->device, axis_names[axis], mousestate, id, axis_item_state);
		if (guninfo != nullptr && axis < 2)
			input_device_item_add(guninfo->device, axis_names[axis], axis == 0 ? &guninfo->mouse.lX : &guninfo->mouse.lY,
			                      id, axis_item_state);
	}
	for (int button = 0; button < 5; button++)
	{
		char name[8];
		snprintf(name, sizeof(name), "B%d", button);
		input_item_id id = input_item_id(ITEM_ID_BUTTON1 + button);
		input_device_item_add(devinfo->device, name, &devinfo->mouse.buttons[button], id, switch_item_state);
		if (guninfo != nullptr)
			input_device_item_add(guninfo->device, name, &guninfo->mouse.buttons[button], id, switch_item_state);
	}
}

static void rawinput_init(running_machine *machine)
{
	if (!host_rawinput_available())
		return;
	channel_printf_verbose("SDL: Keyboard and mouse events available\n");

	// With no array this returns the number of devices; the second call fills the list.
	const int count = host_rawinput_device_list(nullptr, 0);
	if (count <= 0)
		return;
	host_raw_device *devlist = new (std::nothrow) host_raw_device[count];
	if (devlist == nullptr)
		return;
	// The list may have changed between the calls, so the walk uses the smaller count. A negative
	// result leaves the loop body unrun.
	const int got = host_rawinput_device_list(devlist, count);
	// Walked from the end: the devices appear in reverse order.
	for (int index = (got < count ? got : count) - 1; index >= 0; index--)
	{
		char path[512];
		// Skips devices without a readable path and the virtual ones of a Remote Desktop session.
		if (!host_rawinput_device_path(devlist[index].handle, path, sizeof(path)) || std::strstr(path, "Root#RDP_") != nullptr)
			continue;
		if (devlist[index].type == HOST_RAW_TYPE_KEYBOARD)
			rawinput_keyboard_enum(machine, devlist[index].handle, path);
		else if (devlist[index].type == HOST_RAW_TYPE_MOUSE)
			rawinput_mouse_enum(machine, devlist[index].handle, path);
	}
	// Registered after the walk, since it asks for messages only from the kinds of device that
	// were found.
	if (keyboard_list != nullptr || mouse_list != nullptr)
		host_rawinput_register(keyboard_list != nullptr, mouse_list != nullptr, first_window());
	delete[] devlist;
}

/* ----- joysticks ----- */

static bool joystick_enum(int index, const char *name, void *param)
{
	running_machine *machine = static_cast<running_machine *>(param);
	host_joystick *joy = host_joystick_open(index);
	// True is returned for a joystick that cannot be opened too, so one failure does not end the
	// enumeration.
	if (joy == nullptr)
		return true;
	os_input_device *devinfo = input_dev_create(machine, &joystick_list, name, joystick_poll);
	if (devinfo == nullptr)
	{
		// No record holds the joystick yet, so it has to be closed here. Once joy is set below,
		// input_dev_release does that.
		host_joystick_close(joy);
		return true;
	}
	devinfo->joy = joy;

	host_joystick_caps caps;
	host_joystick_get_caps(joy, &caps);
	// Eight matches the range arrays and the axis names, and four matches the hat mask in
	// pov_direction_state.
	const int axes = caps.axes < 8 ? caps.axes : 8;
	const int povs = caps.povs < 4 ? caps.povs : 4;
	const int buttons = caps.buttons < 32 ? caps.buttons : 32;

	devinfo->device = input_device_add(machine, DEVICE_CLASS_JOYSTICK, devinfo->name, devinfo);

	// axisnum is the slot and added counts the axes found, because slots can have gaps. A stick
	// with X, Y and RZ has three axes in slots 0, 1 and 5, and the loop must go on past the
	// missing ones.
	for (int axisnum = 0, added = 0; axisnum < 8 && added < axes; axisnum++)
	{
		if (!host_joystick_axis_range(joy, axisnum, &devinfo->joystick.rangemin[axisnum],
		                              &devinfo->joystick.rangemax[axisnum]))
			continue;
		input_device_item_add(devinfo->device, default_axis_name[axisnum], &devinfo->joystick.state.axis[axisnum],
		                      input_item_id(ITEM_ID_XAXIS + axisnum), axis_item_state);
		added++;
	}
	static const char *const pov_suffix[4] = { "L", "R", "U", "D" };
	for (int povnum = 0; povnum < povs; povnum++)
		for (int dir = 0; dir < 4; dir++)
		{
			char itemname[32];
			snprintf(itemname, sizeof(itemname), "POV%d %s", povnum, pov_suffix[dir]);
			// Passes the item number in place of a pointer: hat 2, down, is 2 * 4 + 3 = 11.
			input_device_item_add(devinfo->device, itemname, reinterpret_cast<void *>(uintptr_t(povnum * 4 + dir)),
			                      ITEM_ID_OTHER_SWITCH, pov_direction_state);
		}
	for (int butnum = 0; butnum < buttons; butnum++)
	{
		char itemname[16];
		snprintf(itemname, sizeof(itemname), "B%d", butnum);
		// Buttons from index 16 on have no numbered item id here and share ITEM_ID_OTHER_SWITCH.
		input_device_item_add(devinfo->device, itemname, &devinfo->joystick.state.button[butnum],
		                      butnum < 16 ? input_item_id(ITEM_ID_BUTTON1 + butnum) : ITEM_ID_OTHER_SWITCH,
		                      switch_item_state);
	}
	return true;
}

/* ----- exit ----- */

static void release_while_head(os_input_device **head, bool (*owned)(const os_input_device *))
{
	// Each release moves *head to the next record. The loop stops at the first record that owned
	// rejects, even if later ones would match.
	while (*head != nullptr && owned(*head))
		input_dev_release(*head);
}

// Shared guns have no raw handle, so rawinput_release_all leaves them. This covers them when the
// joystick services did not start and dinput_release_all was not registered.
static void shared_gun_release(running_machine *)
{
	release_while_head(&lightgun_list, [](const os_input_device *) { return true; });
}

static void dinput_release_all(running_machine *)
{
	auto joystick = [](const os_input_device *dev) { return dev->joy != nullptr; };
	release_while_head(&joystick_list, joystick);
	// Takes raw-input guns as well; rawinput_release_all then finds the list empty, so the two
	// work in either order.
	release_while_head(&lightgun_list, [](const os_input_device *) { return true; });
	// Comes after the joysticks have been closed. Clearing the flag keeps a second call from
	// ending the services twice.
	if (joysticks_started)
		host_joystick_exit();
	joysticks_started = false;
}

static void rawinput_release_all(running_machine *)
{
	auto raw = [](const os_input_device *dev) { return dev->rawinput != 0; };
	release_while_head(&keyboard_list, raw);
	release_while_head(&mouse_list, raw);
	release_while_head(&lightgun_list, raw);
}

static void wininput_shutdown(running_machine *)
{
	// The lock doubles as the marker that shutdown is still due, so a repeated call does nothing.
	if (input_lock == nullptr)
		return;
	// Taking the lock waits for a packet or button update that holds it before input is turned
	// off.
	osd_lock_enter(input_lock);
	input_enabled = false;
	osd_lock_leave(input_lock);
	osd_lock_destroy(input_lock);
	input_lock = nullptr;
}

static void wininput_set_paused(running_machine *, int paused)
{
	input_paused = paused != 0;
}

/* ----- start-up ----- */

void wininput_init_devices(running_machine *machine)
{
	// Starts from empty lists, with input disabled until the end of this function, so messages
	// that arrive while devices are being added are ignored.
	keyboard_list = mouse_list = lightgun_list = joystick_list = nullptr;
	input_enabled = input_paused = false;

	add_pause_callback(machine, wininput_set_paused);
	add_exit_callback(machine, wininput_shutdown);
	input_lock = osd_lock_create();
	if (input_lock == nullptr)
		fatal_error("Failed to allocate input_lock");

	options_set *opts = get_core_options();
	// Must be known before rawinput_init, which decides from it whether a mouse also gets a gun
	// record. Without options the mode is off.
	lightgun_shared_axis_mode = opts != nullptr && options_get_bool(opts, "dual_lightgun") != 0;
	add_exit_callback(machine, rawinput_release_all);

	rawinput_init(machine);

	// A failure here is not fatal; the machine then runs without joysticks.
	joysticks_started = host_joystick_init();
	if (joysticks_started)
	{
		channel_printf_verbose("SDL: Using SDL joystick input\n");
		add_exit_callback(machine, dinput_release_all);
		// Keyboards and mice all come through raw input here; joysticks always come from this path.
		if (host_joystick_enumerate(joystick_enum, machine) != 0)
			fatal_error("DirectInput: Unable to enumerate joysticks (result=%08X)\n", 0xffffffffu);
	}

	// The guns follow window messages, so they work without the joystick services.
	if (lightgun_shared_axis_mode)
	{
		add_exit_callback(machine, shared_gun_release);
		// Creation order matters: the first gun takes buttons 0 and 1, the second 2 and 3.
		for (int gunnum = 0; gunnum < 2; gunnum++)
		{
			char name[32];
			snprintf(name, sizeof(name), "Shared Axis Gun %d", gunnum + 1);
			// Gets neither a poll function nor a raw handle; wininput_shared_gun_button supplies
			// its state.
			os_input_device *devinfo = input_dev_create(machine, &lightgun_list, name, nullptr);
			if (devinfo == nullptr)
				break;
			devinfo->device = input_device_add(machine, DEVICE_CLASS_LIGHTGUN, devinfo->name, devinfo);
			input_device_item_add(devinfo->device, "X", &devinfo->mouse.lX, ITEM_ID_XAXIS, axis_item_state);
			input_device_item_add(devinfo->device, "Y", &devinfo->mouse.lY, ITEM_ID_YAXIS, axis_item_state);
			input_device_item_add(devinfo->device, "B0", &devinfo->mouse.buttons[0], ITEM_ID_BUTTON1, switch_item_state);
			input_device_item_add(devinfo->device, "B1", &devinfo->mouse.buttons[1], ITEM_ID_BUTTON2, switch_item_state);
		}
	}

	// Enabled once the devices exist; the poll that follows gives them a first state and sets
	// last_poll.
	input_enabled = true;
	wininput_poll_devices(machine);
}

/* ----- window messages ----- */

int wininput_shared_gun_button(int button, int pressed, int x, int y)
{
	// Reports the message as unhandled outside shared-axis mode or for buttons beyond the two
	// guns' four.
	if (!input_enabled || button < 0 || button > 3 || !lightgun_shared_axis_mode)
		return 0;
	osd_lock_enter(input_lock);
	os_input_device *devinfo = lightgun_list;
	// Both guns arrive as one pointer's buttons: button 3 selects the second gun and its button 1.
	if (devinfo != nullptr && button >= 2)
		devinfo = devinfo->next;
	if (devinfo != nullptr)
	{
		uint8_t &state = devinfo->mouse.buttons[button & 1];
		if (!pressed)
			state = 0x00;
		else
		{
			state = 0x80;
			// The position is taken on a press alone, so a release leaves the aim where the shot
			// was made.
			normalize_to_window(x, y, &devinfo->mouse.lX, &devinfo->mouse.lY);
		}
	}
	osd_lock_leave(input_lock);
	return 1;
}

// SDL windows have no native menu bar.
bool wininput_cursor_should_hide()
{
	// Hiding requires running, enabled input with a mouse or gun class in use.
	if (input_paused || !input_enabled || (!mouse_enabled && !lightgun_enabled))
		return false;
	// the pointer stays for the first window's menu bar
	return window_list == nullptr || window_list->hwnd == nullptr || host_menu_bar_get(window_list->hwnd) == nullptr;
}

/* ----- default sequences ----- */

static void seq_set(input_seq *seq, std::initializer_list<input_code> codes)
{
	// The list must not hold more than SEQ_MAX codes, as the copy loop does not check.
	int index = 0;
	for (input_code code : codes)
		seq->code[index++] = code;
	// Filling the tail wipes what remains of a longer earlier sequence. An empty list leaves no
	// key assigned.
	while (index < SEQ_MAX)
		seq->code[index++] = SEQ_END;
}

void wininput_adjust_type_defaults(input_type_desc *typelist)
{
	// Edits the descriptors in place; the types not listed keep their defaults.
	for (input_type_desc *desc = typelist; desc != nullptr; desc = desc->next)
		switch (desc->type)
		{
			// Alt+Tab must not open the configuration menu.
			case IPT_UI_CONFIGURE:
				// SEQ_NOT negates the code after it, so this reads as Tab with neither Alt key
				// held.
				seq_set(&desc->seq[SEQ_TYPE_STANDARD],
				        { KEYCODE(ITEM_ID_TAB), SEQ_NOT, KEYCODE(ITEM_ID_LALT), SEQ_NOT, KEYCODE(ITEM_ID_RALT) });
				break;
			case IPT_UI_THROTTLE:
				// Removes the default key for this action.
				seq_set(&desc->seq[SEQ_TYPE_STANDARD], {});
				break;
			case IPT_OSD_1:
				desc->token = "TOGGLE_FULLSCREEN";
				desc->name = "Toggle Fullscreen";
				// Codes in a row must be held together: left Alt with Enter.
				seq_set(&desc->seq[SEQ_TYPE_STANDARD], { KEYCODE(ITEM_ID_LALT), KEYCODE(ITEM_ID_ENTER) });
				break;
			default:
				break;
		}
}
