// hostinput.h - the host's input devices on SDL2, in the shape the input
// layer reads them.
//
// Raw input: while SDL video runs there is one keyboard and one mouse (the
// pointer). Their SDL events become raw packets handed to the input layer's
// message routine: keys by scan code (make code, E0 flag, break flag), the
// pointer as relative motion for the mouse and as an absolute position over
// its window (0..65535 on each axis) for the lightgun, buttons and wheel as
// button flags. Without SDL video there are neither.
//
// Joysticks: SDL joysticks, polled, as the standard joystick record (eight
// absolute axes, four hats in hundredths of a degree, 32 buttons).
//
// Scan codes are the PC set-1 codes, extended keys with bit 7 set.
#pragma once

#include <cstddef>
#include <cstdint>

/* ----- raw input ----- */

enum
{
	HOST_RAW_TYPE_MOUSE    = 0,
	HOST_RAW_TYPE_KEYBOARD = 1
};

struct host_raw_device
{
	uintptr_t handle;
	uint32_t  type;
};

// Keyboard packet flags.
#define HOST_RAW_KEY_BREAK 0x0001
#define HOST_RAW_KEY_E0    0x0002
// Mouse packet flags.
#define HOST_RAW_MOUSE_ABSOLUTE 0x0001
// Mouse button flags: bit 2n presses button n, bit 2n+1 releases it (n = 0..4).
#define HOST_RAW_MOUSE_WHEEL 0x0400

struct host_raw_header
{
	uint32_t  type;
	uint32_t  size;     // of the whole packet
	uintptr_t device;
};

struct host_raw_packet
{
	host_raw_header header;
	union
	{
		struct
		{
			uint16_t makecode;
			uint16_t flags;
		} keyboard;
		struct
		{
			uint16_t flags;
			uint16_t buttonflags;
			int16_t  buttondata;   // wheel movement, 120 per notch
			int32_t  lastx;
			int32_t  lasty;
		} mouse;
	} data;
};

// Whether the raw-input services exist on this host (SDL video is running).
bool host_rawinput_available();
// Fills up to max entries (list may be null) and returns the device count,
// or -1 when the list cannot be read.
int host_rawinput_device_list(host_raw_device *list, int max);
// The device's path as UTF-8; false when it cannot be read.
bool host_rawinput_device_path(uintptr_t handle, char *buffer, size_t size);
// Asks for keyboard and/or mouse packets for the window; false on failure.
bool host_rawinput_register(bool keyboard, bool mouse, void *window);
// With a null buffer stores the packet size and returns 0; otherwise copies
// the packet when it fits and returns its size, or -1.
int host_rawinput_data(void *rawinput, void *buffer, uint32_t *size);

// The system's name of the key with a scan code (0-255); false for none.
bool host_key_name(int scancode, char *buffer, size_t size);

/* ----- the live keyboard ----- */

// GetAsyncKeyState's answer: bit 15 set while a key of the virtual key
// (Windows numbering; 0x10-0x12 for either Shift, Control or Alt) is down
// now, whichever of the program's windows has the keyboard. Keys count as
// the window layer sees their events; SDL releases them when the program
// loses the keyboard, and other programs' keys are not seen.
uint16_t host_get_async_key_state(int vkey);
// The window layer's note of every key event it sees (an SDL scan code),
// and of the end of its events (every key up).
void host_note_key_event(int sdlscancode, bool down);
void host_release_all_keys();

/* ----- event delivery ----- */

struct host_input_sink
{
	// A raw packet, valid for the duration of the call.
	int (*raw_message)(void *rawinput);
	// A mouse button (0 left, 1 right, 2 middle, 3-4 extra) at screen coordinates.
	int (*mouse_button)(int button, int pressed, int x, int y);
};

// Takes the pending keyboard, mouse and joystick events off the SDL queue
// and hands keyboard and mouse events to the sink; other events stay queued.
void host_input_dispatch_events(const host_input_sink *sink);
// A key press that a window's menu bar took (the scan code of its key
// message): its raw presses are not delivered until the key is released.
void host_input_take_key(uint32_t scancode);

/* ----- windows ----- */

// The windows are those of hostwindow.h (host_hwnd). True when the window has the input focus. SDL's dummy and offscreen
// drivers have no window manager: their windows count as focused, so
// pushed events reach the input layer.
bool host_window_has_focus(void *window);
void host_window_client_rect(void *window, int *left, int *top, int *right, int *bottom);
void host_window_screen_to_client(void *window, int *x, int *y);

/* ----- joysticks ----- */

struct host_joystick;

struct host_joystick_state
{
	int32_t  axis[8];      // X, Y, Z, RX, RY, RZ, slider 1, slider 2
	uint32_t pov[4];       // hundredths of a degree; low 16 bits 0xFFFF when centred
	uint8_t  button[32];   // bit 7 = down
};

struct host_joystick_caps
{
	int axes;
	int buttons;
	int povs;
};

// Starts the joystick services; false when they are not available.
bool host_joystick_init();
void host_joystick_exit();
// Calls func for each joystick with its index and name (null when the name
// cannot be read) until it returns false; -1 when enumeration fails, else 0.
int host_joystick_enumerate(bool (*func)(int index, const char *name, void *param), void *param);
host_joystick *host_joystick_open(int index);
void host_joystick_close(host_joystick *joy);
void host_joystick_get_caps(host_joystick *joy, host_joystick_caps *caps);
// The range of axis n; false when the joystick has no such axis.
bool host_joystick_axis_range(host_joystick *joy, int axis, int32_t *minimum, int32_t *maximum);
// The current state; false when the joystick cannot be read (unplugged).
bool host_joystick_read(host_joystick *joy, host_joystick_state *state);
