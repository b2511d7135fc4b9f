// hostinput.cpp - keyboard, mouse and joystick input on SDL2.
#include "osd/host/hostinput.h"
#include "osd/host/hostwindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

/* ----- scan codes ----- */

// SDL scan codes and the PC set-1 scan codes they stand for (extended keys
// with bit 7 set). The first row of a scan code gives its key name.
static const struct
{
	// Holds an SDL scan code. Eight bits would not do, because some rows, such as
	// SDL_SCANCODE_CALCULATOR, lie above 255.
	uint16_t sdl;
	// Bit 7 separates an extended key from the plain key that shares its low seven bits. Right
	// Control is 157 = 128 + 29, and left Control is 29. dispatch_event splits the two parts
	// again.
	uint8_t  scan;
// clang-format off
} scan_map[] = {
	{ SDL_SCANCODE_ESCAPE, 1 },        { SDL_SCANCODE_1, 2 },             { SDL_SCANCODE_2, 3 },
	{ SDL_SCANCODE_3, 4 },             { SDL_SCANCODE_4, 5 },             { SDL_SCANCODE_5, 6 },
	{ SDL_SCANCODE_6, 7 },             { SDL_SCANCODE_7, 8 },             { SDL_SCANCODE_8, 9 },
	{ SDL_SCANCODE_9, 10 },            { SDL_SCANCODE_0, 11 },            { SDL_SCANCODE_MINUS, 12 },
	{ SDL_SCANCODE_EQUALS, 13 },       { SDL_SCANCODE_BACKSPACE, 14 },    { SDL_SCANCODE_TAB, 15 },
	{ SDL_SCANCODE_Q, 16 },            { SDL_SCANCODE_W, 17 },            { SDL_SCANCODE_E, 18 },
	{ SDL_SCANCODE_R, 19 },            { SDL_SCANCODE_T, 20 },            { SDL_SCANCODE_Y, 21 },
	{ SDL_SCANCODE_U, 22 },            { SDL_SCANCODE_I, 23 },            { SDL_SCANCODE_O, 24 },
	{ SDL_SCANCODE_P, 25 },            { SDL_SCANCODE_LEFTBRACKET, 26 },  { SDL_SCANCODE_RIGHTBRACKET, 27 },
	{ SDL_SCANCODE_RETURN, 28 },       { SDL_SCANCODE_LCTRL, 29 },        { SDL_SCANCODE_A, 30 },
	{ SDL_SCANCODE_S, 31 },            { SDL_SCANCODE_D, 32 },            { SDL_SCANCODE_F, 33 },
	{ SDL_SCANCODE_G, 34 },            { SDL_SCANCODE_H, 35 },            { SDL_SCANCODE_J, 36 },
	{ SDL_SCANCODE_K, 37 },            { SDL_SCANCODE_L, 38 },            { SDL_SCANCODE_SEMICOLON, 39 },
	{ SDL_SCANCODE_APOSTROPHE, 40 },   { SDL_SCANCODE_GRAVE, 41 },        { SDL_SCANCODE_LSHIFT, 42 },
	{ SDL_SCANCODE_BACKSLASH, 43 },    { SDL_SCANCODE_Z, 44 },            { SDL_SCANCODE_X, 45 },
	{ SDL_SCANCODE_C, 46 },            { SDL_SCANCODE_V, 47 },            { SDL_SCANCODE_B, 48 },
	{ SDL_SCANCODE_N, 49 },            { SDL_SCANCODE_M, 50 },            { SDL_SCANCODE_COMMA, 51 },
	{ SDL_SCANCODE_PERIOD, 52 },       { SDL_SCANCODE_SLASH, 53 },        { SDL_SCANCODE_RSHIFT, 54 },
	{ SDL_SCANCODE_KP_MULTIPLY, 55 },  { SDL_SCANCODE_LALT, 56 },         { SDL_SCANCODE_SPACE, 57 },
	{ SDL_SCANCODE_CAPSLOCK, 58 },     { SDL_SCANCODE_F1, 59 },           { SDL_SCANCODE_F2, 60 },
	{ SDL_SCANCODE_F3, 61 },           { SDL_SCANCODE_F4, 62 },           { SDL_SCANCODE_F5, 63 },
	{ SDL_SCANCODE_F6, 64 },           { SDL_SCANCODE_F7, 65 },           { SDL_SCANCODE_F8, 66 },
	{ SDL_SCANCODE_F9, 67 },           { SDL_SCANCODE_F10, 68 },          { SDL_SCANCODE_NUMLOCKCLEAR, 69 },
	{ SDL_SCANCODE_SCROLLLOCK, 70 },   { SDL_SCANCODE_KP_7, 71 },         { SDL_SCANCODE_KP_8, 72 },
	{ SDL_SCANCODE_KP_9, 73 },         { SDL_SCANCODE_KP_MINUS, 74 },     { SDL_SCANCODE_KP_4, 75 },
	{ SDL_SCANCODE_KP_5, 76 },         { SDL_SCANCODE_KP_6, 77 },         { SDL_SCANCODE_KP_PLUS, 78 },
	{ SDL_SCANCODE_KP_1, 79 },         { SDL_SCANCODE_KP_2, 80 },         { SDL_SCANCODE_KP_3, 81 },
	{ SDL_SCANCODE_KP_0, 82 },         { SDL_SCANCODE_KP_PERIOD, 83 },    { SDL_SCANCODE_NONUSBACKSLASH, 86 },
	{ SDL_SCANCODE_F11, 87 },          { SDL_SCANCODE_F12, 88 },          { SDL_SCANCODE_F13, 100 },
	{ SDL_SCANCODE_F14, 101 },         { SDL_SCANCODE_F15, 102 },         { SDL_SCANCODE_INTERNATIONAL2, 112 },
	{ SDL_SCANCODE_INTERNATIONAL1, 115 }, { SDL_SCANCODE_INTERNATIONAL4, 121 }, { SDL_SCANCODE_INTERNATIONAL5, 123 },
	{ SDL_SCANCODE_INTERNATIONAL3, 125 }, { SDL_SCANCODE_KP_EQUALS, 141 }, { SDL_SCANCODE_AUDIOPREV, 144 },
	{ SDL_SCANCODE_AUDIONEXT, 153 },   { SDL_SCANCODE_KP_ENTER, 156 },    { SDL_SCANCODE_RCTRL, 157 },
	{ SDL_SCANCODE_MUTE, 160 },        { SDL_SCANCODE_AUDIOMUTE, 160 },   { SDL_SCANCODE_CALCULATOR, 161 },
	{ SDL_SCANCODE_AUDIOPLAY, 162 },   { SDL_SCANCODE_AUDIOSTOP, 164 },   { SDL_SCANCODE_VOLUMEDOWN, 174 },
	{ SDL_SCANCODE_VOLUMEUP, 176 },    { SDL_SCANCODE_AC_HOME, 178 },     { SDL_SCANCODE_KP_DIVIDE, 181 },
	{ SDL_SCANCODE_PRINTSCREEN, 183 }, { SDL_SCANCODE_RALT, 184 },        { SDL_SCANCODE_PAUSE, 197 },
	{ SDL_SCANCODE_HOME, 199 },        { SDL_SCANCODE_UP, 200 },          { SDL_SCANCODE_PAGEUP, 201 },
	{ SDL_SCANCODE_LEFT, 203 },        { SDL_SCANCODE_RIGHT, 205 },       { SDL_SCANCODE_END, 207 },
	{ SDL_SCANCODE_DOWN, 208 },        { SDL_SCANCODE_PAGEDOWN, 209 },    { SDL_SCANCODE_INSERT, 210 },
	{ SDL_SCANCODE_DELETE, 211 },      { SDL_SCANCODE_LGUI, 219 },        { SDL_SCANCODE_RGUI, 220 },
	{ SDL_SCANCODE_APPLICATION, 221 }, { SDL_SCANCODE_POWER, 222 },       { SDL_SCANCODE_SLEEP, 223 },
	{ SDL_SCANCODE_AC_SEARCH, 229 },   { SDL_SCANCODE_AC_BOOKMARKS, 230 }, { SDL_SCANCODE_AC_REFRESH, 231 },
	{ SDL_SCANCODE_AC_STOP, 232 },     { SDL_SCANCODE_AC_FORWARD, 233 },  { SDL_SCANCODE_AC_BACK, 234 },
	{ SDL_SCANCODE_COMPUTER, 235 },    { SDL_SCANCODE_MAIL, 236 },        { SDL_SCANCODE_MEDIASELECT, 237 },
};
// clang-format on

// 0 for SDL keys with no scan code.
static int scan_from_sdl(int sdl)
{
	// A linear search over the table. No row uses scan code 0, so 0 can stand for "not mapped",
	// and dispatch_event drops such keys.
	for (const auto &row : scan_map)
		if (row.sdl == sdl)
			return row.scan;
	return 0;
}

// Goes the other way from scan_from_sdl: finds the SDL key for a scan code and asks SDL for its
// name. On false the buffer is left as it was.
bool host_key_name(int scancode, char *buffer, size_t size)
{
	// Two rows may share a scan code (SDL_SCANCODE_MUTE and SDL_SCANCODE_AUDIOMUTE are both 160),
	// so the order of the rows decides which key is asked for its name.
	for (const auto &row : scan_map)
		if (row.scan == scancode)
		{
			const char *name = SDL_GetScancodeName(SDL_Scancode(row.sdl));
			// SDL answers with an empty string, not null, for a key it has no name for, so both
			// are tested.
			if (name == nullptr || name[0] == 0)
				return false;
			// A name longer than the buffer is cut to fit and still counts as success.
			snprintf(buffer, size, "%s", name);
			return true;
		}
	return false;
}

/* ----- the live keyboard ----- */

static std::atomic<uint8_t> keys_down[SDL_NUM_SCANCODES];

// Virtual keys of the SDL keys outside the letter, digit and function-key
// runs.
static const struct
{
	// Keys that vk_of_sdl works out by arithmetic need no row here.
	uint16_t sdl;
	// Several keys may give the same value: Return and keypad Enter are both 13, so a query for 13
	// is true while either is held. Shift, Control and Alt are listed by side (160 to 165); their
	// generic codes are derived in host_get_async_key_state.
	uint8_t  vk;
// clang-format off
} vk_map[] = {
	{ SDL_SCANCODE_ESCAPE, 27 },       { SDL_SCANCODE_MINUS, 189 },       { SDL_SCANCODE_EQUALS, 187 },
	{ SDL_SCANCODE_BACKSPACE, 8 },     { SDL_SCANCODE_TAB, 9 },           { SDL_SCANCODE_LEFTBRACKET, 219 },
	{ SDL_SCANCODE_RIGHTBRACKET, 221 }, { SDL_SCANCODE_RETURN, 13 },      { SDL_SCANCODE_KP_ENTER, 13 },
	{ SDL_SCANCODE_LCTRL, 162 },       { SDL_SCANCODE_RCTRL, 163 },       { SDL_SCANCODE_SEMICOLON, 186 },
	{ SDL_SCANCODE_APOSTROPHE, 222 },  { SDL_SCANCODE_GRAVE, 192 },       { SDL_SCANCODE_LSHIFT, 160 },
	{ SDL_SCANCODE_RSHIFT, 161 },      { SDL_SCANCODE_BACKSLASH, 220 },   { SDL_SCANCODE_COMMA, 188 },
	{ SDL_SCANCODE_PERIOD, 190 },      { SDL_SCANCODE_SLASH, 191 },       { SDL_SCANCODE_KP_MULTIPLY, 106 },
	{ SDL_SCANCODE_LALT, 164 },        { SDL_SCANCODE_RALT, 165 },        { SDL_SCANCODE_SPACE, 32 },
	{ SDL_SCANCODE_CAPSLOCK, 20 },     { SDL_SCANCODE_NUMLOCKCLEAR, 144 }, { SDL_SCANCODE_SCROLLLOCK, 145 },
	{ SDL_SCANCODE_KP_7, 103 },        { SDL_SCANCODE_KP_8, 104 },        { SDL_SCANCODE_KP_9, 105 },
	{ SDL_SCANCODE_KP_MINUS, 109 },    { SDL_SCANCODE_KP_4, 100 },        { SDL_SCANCODE_KP_5, 101 },
	{ SDL_SCANCODE_KP_6, 102 },        { SDL_SCANCODE_KP_PLUS, 107 },     { SDL_SCANCODE_KP_1, 97 },
	{ SDL_SCANCODE_KP_2, 98 },         { SDL_SCANCODE_KP_3, 99 },         { SDL_SCANCODE_KP_0, 96 },
	{ SDL_SCANCODE_KP_PERIOD, 110 },   { SDL_SCANCODE_KP_DIVIDE, 111 },   { SDL_SCANCODE_HOME, 36 },
	{ SDL_SCANCODE_UP, 38 },           { SDL_SCANCODE_PAGEUP, 33 },       { SDL_SCANCODE_LEFT, 37 },
	{ SDL_SCANCODE_RIGHT, 39 },        { SDL_SCANCODE_END, 35 },          { SDL_SCANCODE_DOWN, 40 },
	{ SDL_SCANCODE_PAGEDOWN, 34 },     { SDL_SCANCODE_INSERT, 45 },       { SDL_SCANCODE_DELETE, 46 },
	{ SDL_SCANCODE_LGUI, 91 },         { SDL_SCANCODE_RGUI, 92 },         { SDL_SCANCODE_APPLICATION, 93 },
	{ SDL_SCANCODE_PAUSE, 19 },        { SDL_SCANCODE_CANCEL, 3 },        { SDL_SCANCODE_MUTE, 173 },
	{ SDL_SCANCODE_AUDIOMUTE, 173 },   { SDL_SCANCODE_VOLUMEDOWN, 174 },  { SDL_SCANCODE_VOLUMEUP, 175 },
	{ SDL_SCANCODE_AC_HOME, 172 },     { SDL_SCANCODE_AC_SEARCH, 170 },   { SDL_SCANCODE_AC_BOOKMARKS, 171 },
	{ SDL_SCANCODE_AC_REFRESH, 168 },  { SDL_SCANCODE_AC_STOP, 169 },     { SDL_SCANCODE_AC_FORWARD, 167 },
	{ SDL_SCANCODE_AC_BACK, 166 },     { SDL_SCANCODE_MAIL, 180 },        { SDL_SCANCODE_MEDIASELECT, 181 },
};
// clang-format on

// The virtual key of an SDL scan code, 0 for none.
static int vk_of_sdl(int sdl)
{
	// SDL numbers the letters in alphabetical order, so an offset is enough: SDL_SCANCODE_C is 2
	// past A and gives 'C'.
	if (sdl >= SDL_SCANCODE_A && sdl <= SDL_SCANCODE_Z)
		return 'A' + (sdl - SDL_SCANCODE_A);
	// SDL places 0 after 9, not before 1, so the digit 0 cannot share this run and is tested by
	// itself.
	if (sdl >= SDL_SCANCODE_1 && sdl <= SDL_SCANCODE_9)
		return '1' + (sdl - SDL_SCANCODE_1);
	if (sdl == SDL_SCANCODE_0)
		return '0';
	// The virtual keys run on without a gap (F12 is 123, F13 is 124), but SDL's codes for F13 to
	// F24 do not follow F12, hence two ranges.
	if (sdl >= SDL_SCANCODE_F1 && sdl <= SDL_SCANCODE_F12)
		return 112 + (sdl - SDL_SCANCODE_F1);
	if (sdl >= SDL_SCANCODE_F13 && sdl <= SDL_SCANCODE_F24)
		return 124 + (sdl - SDL_SCANCODE_F13);
	for (const auto &row : vk_map)
		if (row.sdl == sdl)
			return row.vk;
	return 0;
}

// Records a key going down or up for host_get_async_key_state. This state is separate from the raw
// input packets: it does not depend on registration or on host_input_dispatch_events.
void host_note_key_event(int sdlscancode, bool down)
{
	// Code 0 is SDL's unknown key and is ignored, as are codes past the array. Relaxed order is
	// enough because each flag stands alone and no other data is published through it.
	if (sdlscancode > 0 && sdlscancode < SDL_NUM_SCANCODES)
		keys_down[sdlscancode].store(down ? 1 : 0, std::memory_order_relaxed);
}

// Marks all keys as up, whatever is physically held. A key that is still held reads as up until
// host_note_key_event reports it down again.
void host_release_all_keys()
{
	// The flags are cleared one by one, so a reader on another thread may see some keys released
	// before others.
	for (std::atomic<uint8_t> &key : keys_down)
		key.store(0, std::memory_order_relaxed);
}

// Answers whether a virtual key is held, by walking the SDL keys that are down and translating
// each one. Working from the SDL side lets several physical keys answer to one virtual key.
uint16_t host_get_async_key_state(int vkey)
{
	// This guard is needed because 0 means "none" below, both for a key without a virtual key and
	// for a key without a generic code. A query for 0 would otherwise match nearly any held key.
	if (vkey <= 0)
		return 0;
	for (int sdl = 1; sdl < SDL_NUM_SCANCODES; sdl++)
	{
		if (keys_down[sdl].load(std::memory_order_relaxed) == 0)
			continue;
		// The integer division pairs the sides: 160 and 161 give 0x10 (Shift), 162 and 163 give
		// 0x11 (Control), 164 and 165 give 0x12 (Alt). Holding right Control, 163, therefore
		// answers to 163 and to 0x11.
		const int vk = vk_of_sdl(sdl);
		// either Shift, Control or Alt answers to its generic key too
		const int generic = (vk >= 160 && vk <= 165) ? 0x10 + (vk - 160) / 2 : 0;
		// Only the top bit, "down now", is reported. The low bit that Windows uses for a press
		// since the last call is never set.
		if (vk == vkey || generic == vkey)
			return 0x8000;
	}
	return 0;
}

/* ----- raw input ----- */

enum : uintptr_t
{
	// These handles are plain numbers, not pointers. The same values appear in the device list, in
	// host_rawinput_device_path and in the packet headers, which lets a receiver match a packet to
	// its device.
	RAW_HANDLE_KEYBOARD = 1,
	RAW_HANDLE_MOUSE    = 2
};

// While this is false, dispatch_event takes key events off the queue and drops them without a
// packet.
static bool raw_keyboard_registered;
// Gates the mouse packets in dispatch_mouse. The sink's mouse_button callback does not depend on
// it.
static bool raw_mouse_registered;

bool host_rawinput_available()
{
	// Keyboard and mouse events reach SDL through its video subsystem, so without it there are no
	// devices to offer.
	return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Returns the number of devices, not the number copied, or -1 without video. A caller can pass a
// null list to learn the count; with max 1, one entry is written and the result is still 2.
int host_rawinput_device_list(host_raw_device *list, int max)
{
	if (!host_rawinput_available())
		return -1;
	static const host_raw_device devices[] = { { RAW_HANDLE_KEYBOARD, HOST_RAW_TYPE_KEYBOARD },
		                                       { RAW_HANDLE_MOUSE, HOST_RAW_TYPE_MOUSE } };
	const int count = int(sizeof(devices) / sizeof(devices[0]));
	for (int i = 0; list != nullptr && i < count && i < max; i++)
		list[i] = devices[i];
	return count;
}

// Gives a fixed name for one of the two handles. An unknown handle fails, and so does a size of 0,
// which has no room for the terminator.
bool host_rawinput_device_path(uintptr_t handle, char *buffer, size_t size)
{
	const char *path = handle == RAW_HANDLE_KEYBOARD ? "SDL#keyboard" : handle == RAW_HANDLE_MOUSE ? "SDL#mouse" : nullptr;
	if (path == nullptr || size == 0)
		return false;
	snprintf(buffer, size, "%s", path);
	return true;
}

bool host_rawinput_register(bool keyboard, bool mouse, void *window)
{
	(void)window;   // SDL delivers every window's events to the one queue
	// Both flags are replaced on each call, so registering the keyboard with mouse false also
	// turns the mouse off.
	raw_keyboard_registered = keyboard;
	raw_mouse_registered = mouse;
	return true;
}

// Copies out the packet that a raw_message callback was given. The packet is a local of the
// dispatching function, so the pointer is good only until that callback returns.
int host_rawinput_data(void *rawinput, void *buffer, uint32_t *size)
{
	const host_raw_packet *packet = static_cast<const host_raw_packet *>(rawinput);
	if (packet == nullptr || size == nullptr)
		return -1;
	// A null buffer is a size query: the size goes to *size and the result is 0, while a copy
	// returns the number of bytes.
	if (buffer == nullptr)
	{
		*size = packet->header.size;
		return 0;
	}
	// A buffer that is too small gets nothing, and *size keeps the caller's value.
	if (*size < packet->header.size)
		return -1;
	std::memcpy(buffer, packet, packet->header.size);
	return int(packet->header.size);
}

/* ----- event delivery ----- */

static void deliver(const host_input_sink *sink, host_raw_packet *packet, uint32_t type, uintptr_t device)
{
	// Completes the header last, after the caller has filled the data for this type. The size is
	// that of the whole structure for keyboard and mouse alike, and host_rawinput_data relies on
	// it for its copy.
	packet->header.type = type;
	packet->header.size = sizeof(*packet);
	packet->header.device = device;
	if (sink->raw_message != nullptr)
		sink->raw_message(packet);
}

// The pointer's position over its window as 0..65535 on each axis; false
// when the event names no window.
static bool absolute_position(uint32_t windowid, int x, int y, int32_t *absx, int32_t *absy)
{
	// The outputs are written only when the window is found, so the caller must not read them
	// after false.
	SDL_Window *window = SDL_GetWindowFromID(windowid);
	if (window == nullptr)
		return false;
	int width, height;
	SDL_GetWindowSize(window, &width, &height);
	// Maps pixel 0 to 0 and the last pixel to 65535. With a width of 640, x = 320 gives 320 *
	// 65535 / 639 = 32818, and 639 gives 65535. Positions outside the window are clamped to the
	// ends.
	auto scale = [](int v, int extent) -> int32_t {
		// An extent of 1 or less would make the divisor below zero or negative, so it ends here.
		if (extent <= 1 || v <= 0)
			return 0;
		if (v >= extent - 1)
			return 65535;
		// The product needs 64 bits: from v = 32769 on it no longer fits in 32.
		return int32_t(int64_t(v) * 65535 / (extent - 1));
	};
	*absx = scale(x, width);
	*absy = scale(y, height);
	return true;
}

// Raw button number of an SDL button: left, right, middle, then the extras.
static int raw_button(int sdlbutton)
{
	// SDL counts left, middle, right, so the last two change places here. The result is also used
	// as a shift count in dispatch_event, which must therefore drop -1 first.
	switch (sdlbutton)
	{
		case SDL_BUTTON_LEFT: return 0;
		case SDL_BUTTON_RIGHT: return 1;
		case SDL_BUTTON_MIDDLE: return 2;
		case SDL_BUTTON_X1: return 3;
		case SDL_BUTTON_X2: return 4;
		default: return -1;
	}
}

// Turns one mouse event into up to two packets: a relative one with the motion, buttons and wheel,
// then an absolute one with the pointer's place. Both carry the same button flags.
static void dispatch_mouse(const host_input_sink *sink, uint32_t windowid, int x, int y, int dx, int dy,
                           uint16_t buttonflags, int16_t wheel, bool haswheel)
{
	if (!raw_mouse_registered)
		return;
	host_raw_packet packet;
	std::memset(&packet, 0, sizeof(packet));
	packet.data.mouse.buttonflags = uint16_t(buttonflags | (haswheel ? HOST_RAW_MOUSE_WHEEL : 0));
	packet.data.mouse.buttondata = wheel;
	packet.data.mouse.lastx = dx;
	packet.data.mouse.lasty = dy;
	deliver(sink, &packet, HOST_RAW_TYPE_MOUSE, RAW_HANDLE_MOUSE);

	// The same pointer read as an absolute device over its window.
	int32_t absx, absy;
	// A wheel event comes with the position 0, 0, which would throw the absolute pointer into the
	// top left corner, so it ends after the relative packet.
	if (haswheel || !absolute_position(windowid, x, y, &absx, &absy))
		return;
	// The same storage serves both packets, so clearing it keeps the relative motion out of the
	// absolute one. A receiver must copy the first packet during its callback.
	std::memset(&packet, 0, sizeof(packet));
	packet.data.mouse.flags = HOST_RAW_MOUSE_ABSOLUTE;
	packet.data.mouse.buttonflags = buttonflags;
	packet.data.mouse.lastx = absx;
	packet.data.mouse.lasty = absy;
	deliver(sink, &packet, HOST_RAW_TYPE_MOUSE, RAW_HANDLE_MOUSE);
}

// Keys the menu bar took, by SDL scan code; set on the thread that owns the
// windows, read where the events are dispatched.
static std::atomic<bool> key_taken[SDL_NUM_SCANCODES];

// Keeps a key from reaching raw input as a press. The mark holds through the key's repeats and is
// lifted by its release in dispatch_event.
void host_input_take_key(uint32_t scancode)
{
	if (scancode < SDL_NUM_SCANCODES)
		key_taken[scancode] = true;
}

static void dispatch_event(const host_input_sink *sink, const SDL_Event &event)
{
	switch (event.type)
	{
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			const uint32_t sdlscan = uint32_t(event.key.keysym.scancode);
			// The sdlscan test comes first because it guards the array index.
			if (sdlscan < SDL_NUM_SCANCODES && event.type == SDL_KEYDOWN && key_taken[sdlscan])
				return;
			// The release ends the mark but is still delivered, so a receiver may see a break
			// without a make. The mark is lifted before the registration test, so it is cleared
			// even while the keyboard is unregistered.
			if (sdlscan < SDL_NUM_SCANCODES && event.type == SDL_KEYUP)
				key_taken[sdlscan] = false;
			const int scan = scan_from_sdl(event.key.keysym.scancode);
			if (!raw_keyboard_registered || scan == 0)
				return;
			host_raw_packet packet;
			std::memset(&packet, 0, sizeof(packet));
			// Splits the table's value into the seven-bit code and the E0 flag. The left arrow,
			// 203, becomes 75 with E0; keypad 4 is 75 without it.
			packet.data.keyboard.makecode = uint16_t(scan & 0x7f);
			packet.data.keyboard.flags = uint16_t(((scan & 0x80) ? HOST_RAW_KEY_E0 : 0) |
			                                      (event.type == SDL_KEYUP ? HOST_RAW_KEY_BREAK : 0));
			deliver(sink, &packet, HOST_RAW_TYPE_KEYBOARD, RAW_HANDLE_KEYBOARD);
			break;
		}
		case SDL_MOUSEMOTION:
			dispatch_mouse(sink, event.motion.windowID, event.motion.x, event.motion.y, event.motion.xrel,
			               event.motion.yrel, 0, 0, false);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			const int button = raw_button(event.button.button);
			if (button < 0)
				return;
			const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
			// Each button has two neighbouring bits, down then up: left gives 1 and 2, right 4 and
			// 8, middle 16 and 32. The highest, the release of button 4, is 1 << 9 and fits in 16
			// bits.
			dispatch_mouse(sink, event.button.windowID, event.button.x, event.button.y, 0, 0,
			               uint16_t(1u << (2 * button + (pressed ? 0 : 1))), 0, false);
			if (sink->mouse_button != nullptr)
			{
				// The event's position is relative to its window; adding the window's position
				// makes it a desktop position for the callback. When the event names no window, it
				// is passed on unchanged.
				int x = event.button.x, y = event.button.y;
				SDL_Window *window = SDL_GetWindowFromID(event.button.windowID);
				if (window != nullptr)
				{
					int wx, wy;
					SDL_GetWindowPosition(window, &wx, &wy);
					x += wx;
					y += wy;
				}
				sink->mouse_button(button, pressed ? 1 : 0, x, y);
			}
			break;
		}
		case SDL_MOUSEWHEEL:
		{
			int notches = event.wheel.y;
			// SDL reports a flipped wheel with the opposite sign, so turning it back gives one
			// direction for both settings.
			if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
				notches = -notches;
			// A notch counts 120 and the packet's field has 16 signed bits: 273 * 120 = 32760
			// fits, while 274 * 120 = 32880 would wrap to a negative value.
			if (notches > 273)
				notches = 273;
			if (notches < -273)
				notches = -273;
			dispatch_mouse(sink, event.wheel.windowID, 0, 0, 0, 0, 0, int16_t(notches * 120), true);
			break;
		}
		default:
			break;
	}
}

void host_input_dispatch_events(const host_input_sink *sink)
{
	// SDL's queue exists only once its event subsystem is up; before that there is nothing to pump
	// or read.
	if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
		return;
	// SDL_PeepEvents takes only what is already queued and does not pump by itself, so this must
	// come first.
	host_window_pump_events();
	SDL_Event event;
	// Keys are drained before the mouse, so the order between a key and a click is not kept,
	// though each group stays in order. Types outside the two ranges, such as quit, are left in
	// the queue.
	while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0)
		dispatch_event(sink, event);
	while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0)
		dispatch_event(sink, event);
	// Joysticks are polled; their events would only fill the queue.
	SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

/* ----- windows ----- */

bool host_window_has_focus(void *window)
{
	SDL_Window *sdl = static_cast<SDL_Window *>(host_window_sdl(static_cast<host_hwnd *>(window)));
	if (sdl == nullptr)
		return false;
	if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0)
		return true;
	// The dummy and offscreen drivers have no desktop that could hand out focus, so a window under
	// them always counts as focused.
	const char *videodriver = SDL_GetCurrentVideoDriver();
	return videodriver != nullptr &&
	       (std::strcmp(videodriver, "dummy") == 0 || std::strcmp(videodriver, "offscreen") == 0);
}

void host_window_client_rect(void *window, int *left, int *top, int *right, int *bottom)
{
	// Starting from zero gives a caller without a window an empty rectangle.
	host_rect rect = { 0, 0, 0, 0 };
	if (window != nullptr)
		host_get_client_rect(static_cast<host_hwnd *>(window), &rect);
	*left = rect.left;
	*top = rect.top;
	*right = rect.right;
	*bottom = rect.bottom;
}

void host_window_screen_to_client(void *window, int *x, int *y)
{
	// Without a window the point stays in screen coordinates.
	if (window == nullptr)
		return;
	host_rect rect;
	host_get_window_rect(static_cast<host_hwnd *>(window), &rect);
	*x -= rect.left;
	*y -= rect.top;
}

/* ----- joysticks ----- */

bool host_joystick_init()
{
	// Joysticks are read whichever window has the focus.
	SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
	// SIGINT and SIGTERM are the program's own (SDL would queue them as
	// quit events that nothing reads without a window).
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	// The hints must be set before this call: starting joysticks also starts SDL's event
	// subsystem, which is where the signal handlers would be installed.
	return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

void host_joystick_exit()
{
	// SDL counts the starts of a subsystem, so this should be called once for each successful
	// host_joystick_init.
	SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Calls func for each joystick in turn until it returns false. Stopping early is not an error: the
// result is 0 then too, and -1 only when SDL cannot count the devices.
int host_joystick_enumerate(bool (*func)(int index, const char *name, void *param), void *param)
{
	const int count = SDL_NumJoysticks();
	if (count < 0)
		return -1;
	// The index is SDL's device index, the one host_joystick_open takes; it can shift when a
	// device is plugged in or removed. SDL may give a null name, which func must allow for.
	for (int index = 0; index < count; index++)
		if (!func(index, SDL_JoystickNameForIndex(index), param))
			break;
	return 0;
}

host_joystick *host_joystick_open(int index)
{
	// host_joystick is SDL's own joystick pointer under another type, so no record is allocated.
	// The result is null when the open fails, and the caller ends a good one with
	// host_joystick_close.
	return reinterpret_cast<host_joystick *>(SDL_JoystickOpen(index));
}

void host_joystick_close(host_joystick *joy)
{
	if (joy != nullptr)
		SDL_JoystickClose(reinterpret_cast<SDL_Joystick *>(joy));
}

void host_joystick_get_caps(host_joystick *joy, host_joystick_caps *caps)
{
	SDL_Joystick *sdl = reinterpret_cast<SDL_Joystick *>(joy);
	// These are the device's full counts. host_joystick_read fills at most 8 axes, 32 buttons and
	// 4 hats, so a caller must not use them unchecked as indexes into its state.
	caps->axes = SDL_JoystickNumAxes(sdl);
	caps->buttons = SDL_JoystickNumButtons(sdl);
	caps->povs = SDL_JoystickNumHats(sdl);
}

bool host_joystick_axis_range(host_joystick *joy, int axis, int32_t *minimum, int32_t *maximum)
{
	// The range is the same for all axes, since SDL scales its values to 16 bits, so the device is
	// asked only whether the axis exists. On false the outputs are untouched.
	if (axis < 0 || axis >= SDL_JoystickNumAxes(reinterpret_cast<SDL_Joystick *>(joy)))
		return false;
	*minimum = SDL_JOYSTICK_AXIS_MIN;
	*maximum = SDL_JOYSTICK_AXIS_MAX;
	return true;
}

// Hundredths of a degree clockwise from up, by SDL hat bits (up 1, right 2, down 4, left 8).
static uint32_t pov_from_hat(uint8_t hat)
{
	switch (hat)
	{
		case SDL_HAT_UP: return 0;
		case SDL_HAT_RIGHTUP: return 4500;
		case SDL_HAT_RIGHT: return 9000;
		case SDL_HAT_RIGHTDOWN: return 13500;
		case SDL_HAT_DOWN: return 18000;
		case SDL_HAT_LEFTDOWN: return 22500;
		case SDL_HAT_LEFT: return 27000;
		case SDL_HAT_LEFTUP: return 31500;
		// A centred hat cannot be 0, which means up, so it gets all bits set.
		default: return 0xffffffff;
	}
}

bool host_joystick_read(host_joystick *joy, host_joystick_state *state)
{
	SDL_Joystick *sdl = reinterpret_cast<SDL_Joystick *>(joy);
	// Joystick events are thrown away in host_input_dispatch_events, so the state is refreshed
	// here, right before it is read.
	SDL_JoystickUpdate();
	// Once the device is unplugged this returns false and leaves the caller's state as it was.
	if (!SDL_JoystickGetAttached(sdl))
		return false;
	// Axes and buttons the device lacks stay 0, that is centred and released. Missing hats need
	// 0xffffffff instead, so the loop below writes all four.
	std::memset(state, 0, sizeof(*state));
	const int axes = SDL_JoystickNumAxes(sdl);
	for (int n = 0; n < 8 && n < axes; n++)
		state->axis[n] = SDL_JoystickGetAxis(sdl, n);
	const int hats = SDL_JoystickNumHats(sdl);
	for (int h = 0; h < 4; h++)
		state->pov[h] = h < hats ? pov_from_hat(SDL_JoystickGetHat(sdl, h)) : 0xffffffff;
	const int buttons = SDL_JoystickNumButtons(sdl);
	// A pressed button is 0x80, the high bit, not 1.
	for (int b = 0; b < 32 && b < buttons; b++)
		state->button[b] = SDL_JoystickGetButton(sdl, b) ? 0x80 : 0;
	return true;
}
