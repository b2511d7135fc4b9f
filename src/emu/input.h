// input.h - input devices, their items and input codes.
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
// Raw values: switches 0 or 1; absolute axes -65536 (left/up) .. 65536;
// relative axes the movement since the last poll, 512 units per count.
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

// The first keyboard's keys, read as switches.
#define KEYCODE(itemid) INPUT_CODE(DEVICE_CLASS_KEYBOARD, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, itemid)

/* ----- input sequences ----- */

#define SEQ_MAX 16

#define SEQ_END     0x80000000u
#define SEQ_DEFAULT 0x80000001u
#define SEQ_NOT     0x80000002u
#define SEQ_OR      0x80000003u

struct input_seq
{
	input_code code[SEQ_MAX];
};

/* ----- input types the OS layer adjusts ----- */

enum
{
	IPT_UI_CONFIGURE   = 151,
	IPT_UI_DEBUG_BREAK = 153,
	IPT_UI_THROTTLE    = 160,
	IPT_OSD_1          = 189
};

enum
{
	SEQ_TYPE_STANDARD = 0,
	SEQ_TYPE_INCREMENT,
	SEQ_TYPE_DECREMENT,
	SEQ_TYPE_TOTAL
};

// One description of the machine's input-type list.
struct input_type_desc
{
	input_type_desc *next;
	uint32_t         type;
	uint8_t          group;
	uint8_t          player;   // 0 = player 1
	const char *     token;
	const char *     name;     // null for none
	input_seq        seq[SEQ_TYPE_TOTAL];
};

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
};
typedef struct _input_device_item input_device_item;

struct _input_device
{
	running_machine *  machine;
	dynstr             name;
	int32_t            devclass;
	int32_t            devindex;   // position within its class, from 0
	input_device_item *item[ITEM_ID_ABSOLUTE_MAXIMUM];
	int32_t            maxitem;    // highest id registered; 0 while none
	void *             internal;
};
typedef struct _input_device input_device;

struct input_device_list
{
	input_device **list;
	int32_t        count;
	uint8_t        enabled;
	uint8_t        multi;   // devices of the class are told apart
};

struct _input_private
{
	input_device_list device_list[DEVICE_CLASS_MAXIMUM];
};

/* ----- interfaces ----- */

// Starts the device registry; reads the class options of the core option set.
void input_init(running_machine *machine);

void input_device_class_enable(running_machine *machine, input_device_class devclass, int enable);
int input_device_class_enabled(running_machine *machine, input_device_class devclass);

// Init phase only: anything else is a fatal check. The name is copied.
input_device *input_device_add(running_machine *machine, input_device_class devclass, const char *name,
                               void *internal);
// Init phase only. Ids 200-202 take the lowest free id from 204 up.
void input_device_item_add(input_device *device, const char *name, void *internal, input_item_id itemid,
                           input_item_state_callback getstate);
