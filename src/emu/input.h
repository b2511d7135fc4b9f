// input.h - input devices, their items and input codes; reading codes.
//
// The OS layer registers each host keyboard, mouse, lightgun and joystick as
// a device while the machine initialises, and each key, axis, button or hat
// direction as an item with a routine that returns its current raw value.
// An input code names one item of one device, read in one particular way:
//
//   bits 24-27  device class        bits 12-15  item modifier
//   bits 20-23  device index        bits  0-11  item id
//   bits 16-19  item class          bit 31      set only in sequence markers
//
// Values: switches 0 or 1; absolute axes -65536 (left/up) .. 65536; relative
// axes the movement since the OS layer's last update.
//
// Reading a code is table indexing (class list, device by index, item by id)
// and the item's callback; text forms are built only for menus and files.
#pragma once

#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;

/* ----- device classes ----- */

enum input_device_class
{
	DEVICE_CLASS_INVALID = 0,
	DEVICE_CLASS_KEYBOARD,
	DEVICE_CLASS_MOUSE,
	DEVICE_CLASS_LIGHTGUN,
	DEVICE_CLASS_JOYSTICK,
	DEVICE_CLASS_MAXIMUM
};

// Codes address 16 devices per class; later devices are not listed.
#define INPUT_MAX_DEVICES_PER_CLASS 16

/* ----- item classes and modifiers ----- */

enum input_item_class
{
	ITEM_CLASS_INVALID = 0,
	ITEM_CLASS_SWITCH,
	ITEM_CLASS_ABSOLUTE,
	ITEM_CLASS_RELATIVE,
	ITEM_CLASS_MAXIMUM
};

enum input_item_modifier
{
	ITEM_MODIFIER_NONE = 0,
	ITEM_MODIFIER_POS,
	ITEM_MODIFIER_NEG,
	ITEM_MODIFIER_LEFT,
	ITEM_MODIFIER_RIGHT,
	ITEM_MODIFIER_UP,
	ITEM_MODIFIER_DOWN,
	ITEM_MODIFIER_MAXIMUM
};

/* ----- standard item ids ----- */

enum input_item_id
{
	ITEM_ID_INVALID = 0,
	ITEM_ID_A, ITEM_ID_B, ITEM_ID_C, ITEM_ID_D, ITEM_ID_E, ITEM_ID_F, ITEM_ID_G, ITEM_ID_H, ITEM_ID_I,   // 1-9
	ITEM_ID_J, ITEM_ID_K, ITEM_ID_L, ITEM_ID_M, ITEM_ID_N, ITEM_ID_O, ITEM_ID_P, ITEM_ID_Q, ITEM_ID_R,   // 10-18
	ITEM_ID_S, ITEM_ID_T, ITEM_ID_U, ITEM_ID_V, ITEM_ID_W, ITEM_ID_X, ITEM_ID_Y, ITEM_ID_Z,              // 19-26
	ITEM_ID_0, ITEM_ID_1, ITEM_ID_2, ITEM_ID_3, ITEM_ID_4,                                                // 27-31
	ITEM_ID_5, ITEM_ID_6, ITEM_ID_7, ITEM_ID_8, ITEM_ID_9,                                                // 32-36
	ITEM_ID_F1, ITEM_ID_F2, ITEM_ID_F3, ITEM_ID_F4, ITEM_ID_F5, ITEM_ID_F6, ITEM_ID_F7, ITEM_ID_F8,       // 37-44
	ITEM_ID_F9, ITEM_ID_F10, ITEM_ID_F11, ITEM_ID_F12, ITEM_ID_F13, ITEM_ID_F14, ITEM_ID_F15,             // 45-51
	ITEM_ID_ESC, ITEM_ID_TILDE, ITEM_ID_MINUS, ITEM_ID_EQUALS, ITEM_ID_BACKSPACE, ITEM_ID_TAB,            // 52-57
	ITEM_ID_OPENBRACE, ITEM_ID_CLOSEBRACE, ITEM_ID_ENTER, ITEM_ID_COLON, ITEM_ID_QUOTE,                   // 58-62
	ITEM_ID_BACKSLASH, ITEM_ID_BACKSLASH2, ITEM_ID_COMMA, ITEM_ID_STOP, ITEM_ID_SLASH, ITEM_ID_SPACE,     // 63-68
	ITEM_ID_INSERT, ITEM_ID_DEL, ITEM_ID_HOME, ITEM_ID_END, ITEM_ID_PGUP, ITEM_ID_PGDN,                   // 69-74
	ITEM_ID_LEFT, ITEM_ID_RIGHT, ITEM_ID_UP, ITEM_ID_DOWN,                                                // 75-78
	ITEM_ID_0_PAD, ITEM_ID_1_PAD, ITEM_ID_2_PAD, ITEM_ID_3_PAD, ITEM_ID_4_PAD,                            // 79-83
	ITEM_ID_5_PAD, ITEM_ID_6_PAD, ITEM_ID_7_PAD, ITEM_ID_8_PAD, ITEM_ID_9_PAD,                            // 84-88
	ITEM_ID_SLASH_PAD, ITEM_ID_ASTERISK, ITEM_ID_MINUS_PAD, ITEM_ID_PLUS_PAD, ITEM_ID_DEL_PAD,            // 89-93
	ITEM_ID_ENTER_PAD, ITEM_ID_PRTSCR, ITEM_ID_PAUSE,                                                     // 94-96
	ITEM_ID_LSHIFT, ITEM_ID_RSHIFT, ITEM_ID_LCONTROL, ITEM_ID_RCONTROL, ITEM_ID_LALT, ITEM_ID_RALT,       // 97-102
	ITEM_ID_SCRLOCK, ITEM_ID_NUMLOCK, ITEM_ID_CAPSLOCK, ITEM_ID_LWIN, ITEM_ID_RWIN, ITEM_ID_MENU,         // 103-108
	ITEM_ID_CANCEL,                                                                                       // 109

	ITEM_ID_XAXIS, ITEM_ID_YAXIS, ITEM_ID_ZAXIS, ITEM_ID_RXAXIS, ITEM_ID_RYAXIS, ITEM_ID_RZAXIS,          // 110-115
	ITEM_ID_SLIDER1, ITEM_ID_SLIDER2,                                                                     // 116-117

	ITEM_ID_BUTTON1, ITEM_ID_BUTTON2, ITEM_ID_BUTTON3, ITEM_ID_BUTTON4,                                   // 118-121
	ITEM_ID_BUTTON5, ITEM_ID_BUTTON6, ITEM_ID_BUTTON7, ITEM_ID_BUTTON8,                                   // 122-125
	ITEM_ID_BUTTON9, ITEM_ID_BUTTON10, ITEM_ID_BUTTON11, ITEM_ID_BUTTON12,                                // 126-129
	ITEM_ID_BUTTON13, ITEM_ID_BUTTON14, ITEM_ID_BUTTON15, ITEM_ID_BUTTON16,                               // 130-133
	ITEM_ID_START, ITEM_ID_SELECT,                                                                        // 134-135

	ITEM_ID_HAT1UP, ITEM_ID_HAT1DOWN, ITEM_ID_HAT1LEFT, ITEM_ID_HAT1RIGHT,                                // 136-139
	ITEM_ID_HAT2UP, ITEM_ID_HAT2DOWN, ITEM_ID_HAT2LEFT, ITEM_ID_HAT2RIGHT,                                // 140-143
	ITEM_ID_HAT3UP, ITEM_ID_HAT3DOWN, ITEM_ID_HAT3LEFT, ITEM_ID_HAT3RIGHT,                                // 144-147
	ITEM_ID_HAT4UP, ITEM_ID_HAT4DOWN, ITEM_ID_HAT4LEFT, ITEM_ID_HAT4RIGHT,                                // 148-151

	ITEM_ID_ADD_SWITCH1 = 152, ITEM_ID_ADD_SWITCH16 = 167,
	ITEM_ID_ADD_ABSOLUTE1 = 168, ITEM_ID_ADD_ABSOLUTE16 = 183,
	ITEM_ID_ADD_RELATIVE1 = 184, ITEM_ID_ADD_RELATIVE16 = 199,

	ITEM_ID_OTHER_SWITCH = 200,
	ITEM_ID_OTHER_AXIS_ABSOLUTE = 201,
	ITEM_ID_OTHER_AXIS_RELATIVE = 202,
	ITEM_ID_MAXIMUM = 203,            // no standard item; "other" items get ids above it
	ITEM_ID_ABSOLUTE_MAXIMUM = 4095   // names no item
};

static_assert(ITEM_ID_CANCEL == 109 && ITEM_ID_XAXIS == 110 && ITEM_ID_BUTTON1 == 118, "item ids");
static_assert(ITEM_ID_START == 134 && ITEM_ID_HAT4RIGHT == 151, "item ids");

// The class an item id gives an item of a device class: keys, buttons and
// the other switches are switches; a mouse's axes, the ADDREL ids and the
// other relative id are relative; every other id is an absolute axis.
constexpr input_item_class input_item_natural_class(int devclass, int itemid)
{
	if (itemid <= ITEM_ID_CANCEL || itemid == ITEM_ID_OTHER_SWITCH ||
	    (itemid >= ITEM_ID_BUTTON1 && itemid <= ITEM_ID_ADD_SWITCH16))
		return ITEM_CLASS_SWITCH;
	if (itemid == ITEM_ID_OTHER_AXIS_RELATIVE || devclass == DEVICE_CLASS_MOUSE ||
	    (itemid >= ITEM_ID_ADD_RELATIVE1 && itemid <= ITEM_ID_ADD_RELATIVE16))
		return ITEM_CLASS_RELATIVE;
	return ITEM_CLASS_ABSOLUTE;
}

/* ----- input codes ----- */

typedef uint32_t input_code;

#define INPUT_CODE(devclass, devindex, itemclass, modifier, itemid) \
	((((uint32_t)(devclass) & 0xf) << 24) | (((uint32_t)(devindex) & 0xf) << 20) | \
	 (((uint32_t)(itemclass) & 0xf) << 16) | (((uint32_t)(modifier) & 0xf) << 12) | ((uint32_t)(itemid) & 0xfff))

#define INPUT_CODE_DEVCLASS(code)  (((code) >> 24) & 0xf)
#define INPUT_CODE_DEVINDEX(code)  (((code) >> 20) & 0xf)
#define INPUT_CODE_ITEMCLASS(code) (((code) >> 16) & 0xf)
#define INPUT_CODE_MODIFIER(code)  (((code) >> 12) & 0xf)
#define INPUT_CODE_ITEMID(code)    ((code) & 0xfff)

#define INPUT_CODE_SET_ITEMCLASS(code, itemclass) (((code) & ~0x000f0000u) | (((uint32_t)(itemclass) & 0xf) << 16))
#define INPUT_CODE_SET_MODIFIER(code, modifier)   (((code) & ~0x0000f000u) | (((uint32_t)(modifier) & 0xf) << 12))

#define INPUT_CODE_INVALID 0u

// The standard code of an item id on device index n (from 0) of a class.
constexpr input_code input_code_standard(int devclass, int devindex, int itemid)
{
	return INPUT_CODE(devclass, devindex, input_item_natural_class(devclass, itemid), ITEM_MODIFIER_NONE, itemid);
}

// The first keyboard's keys, read as switches.
#define KEYCODE(itemid) INPUT_CODE(DEVICE_CLASS_KEYBOARD, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, itemid)

/* ----- records ----- */

// Returns an item's raw value; called with the device's and the item's OS pointers.
typedef int32_t (*input_item_state_callback)(void *device_internal, void *item_internal);

struct _input_device_item
{
	int32_t                   devclass;
	int32_t                   devindex;
	dynstr                    name;       // friendly name from the OS layer
	dynstr                    token;      // for ids above ITEM_ID_MAXIMUM; else empty
	void *                    internal;
	int32_t                   itemclass;
	int32_t                   itemid;
	input_item_state_callback getstate;
	int32_t                   current;    // last value the callback returned
	int32_t                   memory;     // polling reference; INT32_MAX once reported
	int32_t                   steadykey;  // the value keyboard codes report with steadykey
	int32_t                   oldkey;     // the value at the last steadykey pass
};
typedef struct _input_device_item input_device_item;

// Joystick map cells: direction bits, or sticky.
enum
{
	JOYSTICK_MAP_NEUTRAL = 0x00,
	JOYSTICK_MAP_LEFT    = 0x01,
	JOYSTICK_MAP_RIGHT   = 0x02,
	JOYSTICK_MAP_UP      = 0x04,
	JOYSTICK_MAP_DOWN    = 0x08,
	JOYSTICK_MAP_STICKY  = 0x0f
};

struct _input_device
{
	running_machine *  machine;
	dynstr             name;
	int32_t            devclass;
	int32_t            devindex;   // position within its class, from 0
	input_device_item *item[ITEM_ID_ABSOLUTE_MAXIMUM];
	int32_t            maxitem;    // highest id registered; 0 while none
	void *             internal;
	uint8_t            joymap[9][9];   // joysticks: row 0 stick up, column 0 stick left
	uint8_t            lastmap;        // value of the last non-sticky cell read
};
typedef struct _input_device input_device;

struct input_device_list
{
	input_device **list;
	int32_t        count;
	uint8_t        enabled;
	uint8_t        multi;   // devices of the class are told apart
};

#define INPUT_CODE_MEMORY_SLOTS 64
#define INPUT_TAKEN_SLOTS       16

struct _input_private
{
	input_device_list device_list[DEVICE_CLASS_MAXIMUM];   // entry 0 stays empty
	input_code        code_pressed_memory[INPUT_CODE_MEMORY_SLOTS];   // 0 = free
	input_code        taken[INPUT_TAKEN_SLOTS];   // switches the interface acted on; 0 = free
	uint8_t           steadykey_enabled;
	uint8_t           lightgun_reload_button;   // option "offscreen_reload"
	const char *      joystick_map_default;     // the option's text or the built-in map
	int32_t           joystick_deadzone;        // units of 1/65536 of full deflection
	int32_t           joystick_saturation;
};

// The eight-way map that splits each axis into thirds.
extern const char input_joystick_map_8way[];

/* ----- devices and codes ----- */

// Starts the device registry from the input options of the core option set.
void input_init(running_machine *machine);

void input_device_class_enable(running_machine *machine, input_device_class devclass, int enable);
int input_device_class_enabled(running_machine *machine, input_device_class devclass);

// Init phase only: anything else is a fatal check. The name is copied.
input_device *input_device_add(running_machine *machine, input_device_class devclass, const char *name,
                               void *internal);
// Init phase only. Ids 200-202 take the lowest free id from 204 up; an item
// for which no id is left is not registered.
void input_device_item_add(input_device *device, const char *name, void *internal, input_item_id itemid,
                           input_item_state_callback getstate);

// The standard code of the first registered item with the id, or 0.
input_code input_code_from_item_id(running_machine *machine, input_item_id itemid);
// Configuration token ("KEYCODE_A", "JOYCODE_1_XAXIS_LEFT_SWITCH") into str.
dynstr *input_code_to_token(running_machine *machine, dynstr *str, input_code code);
// The code of a token, or 0. Tokens are case-sensitive; with a null machine
// only standard item tokens are understood.
input_code input_code_from_token(running_machine *machine, const char *token);
// Friendly name ("Joy 1 Left") into str; empty when the item is not present.
dynstr *input_code_name(running_machine *machine, dynstr *str, input_code code);

/* ----- reading codes ----- */

int32_t input_code_value(running_machine *machine, input_code code);
bool input_code_pressed(running_machine *machine, input_code code);
// True only on the first call while the code is pressed; a release is
// noticed by a call made while it is released.
bool input_code_pressed_once(running_machine *machine, input_code code);
// input_code_pressed for the machine input_init saw, while it is the running one.
bool input_code_pressed_global(input_code code);

// A switch the interface acted on is taken: the emulated system does not see
// it until it is released. Taking a code that is not pressed does nothing.
void input_code_take(running_machine *machine, input_code code);
// Whether the code is taken and still pressed; a release frees it.
bool input_code_taken(running_machine *machine, input_code code);
// Whether any switch is taken.
bool input_any_taken(running_machine *machine);

// The frame callback: steadykey bookkeeping.
void input_frame_update(running_machine *machine);

// Replaces the map of joystick index (-1: every joystick). False, with
// nothing changed, when the text is not a valid map.
bool input_device_set_joystick_map(running_machine *machine, int devindex, const char *mapstring);
// Writes a map to the verbose channel under a heading.
void input_log_joystick_map(const char *heading, const char *mapstring, const uint8_t map[9][9]);

// Polling for the control the user is touching: a call with reset true takes
// the reference, later calls report what changed since (each item once).
input_code input_code_poll_switches(running_machine *machine, bool reset);
input_code input_code_poll_axes(running_machine *machine, bool reset);
input_code input_code_poll_keyboard_switches(running_machine *machine, bool reset);
