// input.cpp - the registry of input devices and their items, the text forms
// of input codes, reading codes, joystick maps and code polling.
#include "emu/input.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/options.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Answers questions about packed input codes by finding the item a code names and calling that
// item's callback for a fresh value. input_init must run first, since it builds the state that
// registration, reads and polls reach through machine->input_data; devices, then their items, are
// added while the machine is in its init phase. Reads go through input_code_value, which picks a
// conversion by the item's class, and the pressed, taken and polling functions build on it.
// Pressed codes, taken codes, axis references and sticky joystick positions persist between calls,
// so many reads also change state.
const char input_joystick_map_8way[] = "7778...4445";

// The machine input_code_pressed_global answers for.
static running_machine *input_global_machine;

/* ----- names ----- */

struct devclass_names
{
	// Written by input_code_to_token and compared exactly by input_code_from_token, so changing
	// one makes texts written earlier unreadable.
	const char *token;
	const char *friendly;
};

// Indexed by device class. Entry 0 holds null strings, so loops start at DEVICE_CLASS_KEYBOARD and
// lookups check the class first.
static const devclass_names devclass_string[DEVICE_CLASS_MAXIMUM] = {
	{ nullptr, nullptr }, { "KEYCODE", "Kbd" }, { "MOUSECODE", "Mouse" }, { "GUNCODE", "Gun" }, { "JOYCODE", "Joy" },
};

// Indexed by item class. The parser starts at ITEM_CLASS_SWITCH, because a std::string must not be
// compared with the null entry 0.
static const char *const itemclass_token[ITEM_CLASS_MAXIMUM] = { nullptr, "SWITCH", "ABSOLUTE", "RELATIVE" };

static const struct
{
	const char *token;
	const char *friendly;
// clang-format off
} modifier_string[ITEM_MODIFIER_MAXIMUM] = {
	{ nullptr, nullptr }, { "POS", "+" }, { "NEG", "-" }, { "LEFT", "Left" },
	{ "RIGHT", "Right" }, { "UP", "Up" }, { "DOWN", "Down" },
};
// clang-format on

// Standard tokens of the ids 1 to 199, by id.
// clang-format off
static const char *const item_token[ITEM_ID_OTHER_SWITCH] = {
	nullptr,
	"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",                              //   1- 13
	"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",                              //  14- 26
	"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",                                             //  27- 36
	"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", //  37- 51
	"ESC", "TILDE", "MINUS", "EQUALS", "BACKSPACE", "TAB", "OPENBRACE", "CLOSEBRACE",             //  52- 59
	"ENTER", "COLON", "QUOTE", "BACKSLASH", "BACKSLASH2", "COMMA", "STOP", "SLASH",               //  60- 67
	"SPACE", "INSERT", "DEL", "HOME", "END", "PGUP", "PGDN",                                      //  68- 74
	"LEFT", "RIGHT", "UP", "DOWN",                                                                //  75- 78
	"0PAD", "1PAD", "2PAD", "3PAD", "4PAD", "5PAD", "6PAD", "7PAD", "8PAD", "9PAD",               //  79- 88
	"SLASHPAD", "ASTERISK", "MINUSPAD", "PLUSPAD", "DELPAD", "ENTERPAD", "PRTSCR", "PAUSE",       //  89- 96
	"LSHIFT", "RSHIFT", "LCONTROL", "RCONTROL", "LALT", "RALT",                                   //  97-102
	"SCRLOCK", "NUMLOCK", "CAPSLOCK", "LWIN", "RWIN", "MENU", "CANCEL",                           // 103-109
	"XAXIS", "YAXIS", "ZAXIS", "RXAXIS", "RYAXIS", "RZAXIS", "SLIDER1", "SLIDER2",                // 110-117
	"BUTTON1", "BUTTON2", "BUTTON3", "BUTTON4", "BUTTON5", "BUTTON6", "BUTTON7", "BUTTON8",       // 118-125
	"BUTTON9", "BUTTON10", "BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14", "BUTTON15", "BUTTON16", // 126-133
	"START", "SELECT",                                                                            // 134-135
	"HAT1UP", "HAT1DOWN", "HAT1LEFT", "HAT1RIGHT", "HAT2UP", "HAT2DOWN", "HAT2LEFT", "HAT2RIGHT", // 136-143
	"HAT3UP", "HAT3DOWN", "HAT3LEFT", "HAT3RIGHT", "HAT4UP", "HAT4DOWN", "HAT4LEFT", "HAT4RIGHT", // 144-151
	"ADDSW1", "ADDSW2", "ADDSW3", "ADDSW4", "ADDSW5", "ADDSW6", "ADDSW7", "ADDSW8",               // 152-159
	"ADDSW9", "ADDSW10", "ADDSW11", "ADDSW12", "ADDSW13", "ADDSW14", "ADDSW15", "ADDSW16",        // 160-167
	"ADDAXIS1", "ADDAXIS2", "ADDAXIS3", "ADDAXIS4", "ADDAXIS5", "ADDAXIS6", "ADDAXIS7", "ADDAXIS8", // 168-175
	"ADDAXIS9", "ADDAXIS10", "ADDAXIS11", "ADDAXIS12", "ADDAXIS13", "ADDAXIS14", "ADDAXIS15", "ADDAXIS16", // 176-183
	"ADDREL1", "ADDREL2", "ADDREL3", "ADDREL4", "ADDREL5", "ADDREL6", "ADDREL7", "ADDREL8",       // 184-191
	"ADDREL9", "ADDREL10", "ADDREL11", "ADDREL12", "ADDREL13", "ADDREL14", "ADDREL15", "ADDREL16", // 192-199
};
// clang-format on

/* ----- records ----- */

namespace {

// Pool records of the registry; their strings go with them.
struct device_record : _input_device
{
	~device_record() { dynstr_destroy(&name); }
};

struct item_record : _input_device_item
{
	~item_record()
	{
		dynstr_destroy(&name);
		dynstr_destroy(&token);
	}
};

} // namespace

// The item a code names, or null: class, device index, device, id and entry must all exist.
static input_device_item *code_item(running_machine *machine, input_code code)
{
	const int devclass = INPUT_CODE_DEVCLASS(code);
	const int devindex = INPUT_CODE_DEVINDEX(code);
	const int itemid = INPUT_CODE_ITEMID(code);
	if (machine == nullptr || machine->input_data == nullptr || devclass <= DEVICE_CLASS_INVALID ||
	    devclass >= DEVICE_CLASS_MAXIMUM)
		return nullptr;
	const input_device_list &list = machine->input_data->device_list[devclass];
	if (devindex >= list.count || list.list[devindex] == nullptr || itemid >= ITEM_ID_ABSOLUTE_MAXIMUM)
		return nullptr;
	// An id in range that the device never registered gives null here too, since device records
	// start out cleared.
	return list.list[devindex]->item[itemid];
}

// Builds the code that reads an item in its own class with no modifier, the form in which polling
// reads switches and whole axes.
static input_code item_standard_code(const input_device_item *item)
{
	return INPUT_CODE(item->devclass, item->devindex, item->itemclass, ITEM_MODIFIER_NONE, item->itemid);
}

/* ----- joystick maps ----- */

// Map text characters and the cell values they stand for, as on a keypad.
static const struct
{
	char    ch;
	uint8_t value;
// clang-format off
} joymap_chars[] = {
	{ '7', JOYSTICK_MAP_UP | JOYSTICK_MAP_LEFT },   { '8', JOYSTICK_MAP_UP },   { '9', JOYSTICK_MAP_UP | JOYSTICK_MAP_RIGHT },
	{ '4', JOYSTICK_MAP_LEFT },                     { '5', JOYSTICK_MAP_NEUTRAL }, { '6', JOYSTICK_MAP_RIGHT },
	{ '1', JOYSTICK_MAP_DOWN | JOYSTICK_MAP_LEFT }, { '2', JOYSTICK_MAP_DOWN }, { '3', JOYSTICK_MAP_DOWN | JOYSTICK_MAP_RIGHT },
	{ 's', JOYSTICK_MAP_STICKY },
};
// clang-format on

static int joymap_value(char ch)
{
	for (const auto &entry : joymap_chars)
		if (entry.ch == ch)
			return entry.value;
	return -1;
}

// Inverse of joymap_value, for logging. A combination with no keypad digit, such as left with
// right, shows as '?'.
static char joymap_char(uint8_t value)
{
	for (const auto &entry : joymap_chars)
		if (entry.value == value)
			return entry.ch;
	return '?';
}

// Left and right exchanged; sticky stays sticky.
static uint8_t joymap_mirror_lr(uint8_t value)
{
	if (value == JOYSTICK_MAP_STICKY)
		return value;
	// Clears both bits, then puts each back in the other's place; the shifts need the right bit
	// directly above the left one. A 7 (up and left) becomes a 9 (up and right).
	return uint8_t((value & ~(JOYSTICK_MAP_LEFT | JOYSTICK_MAP_RIGHT)) | ((value & JOYSTICK_MAP_LEFT) << 1) |
	               ((value & JOYSTICK_MAP_RIGHT) >> 1));
}

// Up and down exchanged; sticky stays sticky.
static uint8_t joymap_mirror_tb(uint8_t value)
{
	if (value == JOYSTICK_MAP_STICKY)
		return value;
	// The same swap for the vertical pair, with down directly above up: a 7 becomes a 1, while a 4
	// has neither bit and is unchanged.
	return uint8_t((value & ~(JOYSTICK_MAP_UP | JOYSTICK_MAP_DOWN)) | ((value & JOYSTICK_MAP_UP) << 1) |
	               ((value & JOYSTICK_MAP_DOWN) >> 1));
}

// Parses map text into map, row by row; on an error the cells parsed so far
// stay written and the rest are untouched.
static bool joymap_parse(const char *text, uint8_t map[9][9])
{
	// With "7778...4445", row 0 reads 7778 and fills out to 777888999, rows 1 and 2 copy it, and
	// row 3 becomes 444555666. The text ends there, so row 4 copies row 3, and rows 5 to 8 mirror
	// rows 3 to 0, giving 444555666 and then 111222333 three times.
	for (int row = 0; row < 9; row++)
	{
		if (*text != 0 && *text != '.')
		{
			// The first character is neither a dot nor the end, so at least one cell is parsed
			// before the fill below reads the cell to its left. A short row 45 becomes 455555556.
			int col = 0;
			for (; col < 9 && *text != 0 && *text != '.'; col++, text++)
			{
				const int value = joymap_value(*text);
				if (value < 0)
					return false;
				map[row][col] = uint8_t(value);
			}
			// columns 1-4 repeat the one before; 5-8 mirror 3-0
			for (; col < 9; col++)
				map[row][col] = col <= 4 ? map[row][col - 1] : joymap_mirror_lr(map[row][8 - col]);
		}
		else
		{
			// Row 0 has nothing above it to repeat, so an empty text or a leading dot is refused.
			if (row == 0)
				return false;
			// Only the end of the text causes mirroring; an empty row between dots repeats the row
			// above, even in the lower half.
			const bool mirrored = *text == 0 && row >= 5;
			for (int col = 0; col < 9; col++)
				map[row][col] = mirrored ? joymap_mirror_tb(map[8 - row][col]) : map[row - 1][col];
		}
		// A dot closes the row. After nine characters none is needed, and text left over after the
		// last row is ignored.
		if (*text == '.')
			text++;
	}
	return true;
}

void input_log_joystick_map(const char *heading, const char *mapstring, const uint8_t map[9][9])
{
	channel_printf_verbose("%s = %s\n", heading, mapstring);
	for (int row = 0; row < 9; row++)
	{
		char line[12];
		for (int col = 0; col < 9; col++)
			line[col] = joymap_char(map[row][col]);
		line[9] = 0;
		channel_printf_verbose("  %s\n", line);
	}
}

bool input_device_set_joystick_map(running_machine *machine, int devindex, const char *mapstring)
{
	// Parsed into a local copy first, so a text that fails leaves the devices' maps as they were.
	uint8_t map[9][9];
	if (mapstring == nullptr || !joymap_parse(mapstring, map))
		return false;
	const input_device_list &list = machine->input_data->device_list[DEVICE_CLASS_JOYSTICK];
	// -1 stands for every listed joystick. Any other index outside the list changes nothing, yet
	// the result is still true, because it tells only whether the text parsed.
	if (devindex == -1)
	{
		input_log_joystick_map("Input: Changing default joystick map", mapstring, map);
		for (int index = 0; index < list.count; index++)
			std::memcpy(list.list[index]->joymap, map, sizeof(map));
	}
	else if (devindex >= 0 && devindex < list.count)
		std::memcpy(list.list[devindex]->joymap, map, sizeof(map));
	return true;
}

/* ----- start-up ----- */

// Option values; the defaults when the process has no option set.
static int option_bool(options_set *opts, const char *name, int fallback)
{
	return opts != nullptr ? options_get_bool(opts, name) : fallback;
}

static float option_float(options_set *opts, const char *name, float fallback)
{
	return opts != nullptr ? options_get_float(opts, name) : fallback;
}

void input_init(running_machine *machine)
{
	input_global_machine = machine;

	_input_private *state = resource_pool_alloc_clear<_input_private>(machine, __FILE__, __LINE__);
	machine->input_data = state;

	add_frame_callback(machine, input_frame_update);

	options_set *opts = get_core_options();
	state->device_list[DEVICE_CLASS_KEYBOARD].enabled = 1;
	state->device_list[DEVICE_CLASS_MOUSE].enabled = uint8_t(option_bool(opts, "mouse", 0));
	state->device_list[DEVICE_CLASS_LIGHTGUN].enabled = uint8_t(option_bool(opts, "lightgun", 0));
	state->device_list[DEVICE_CLASS_JOYSTICK].enabled = uint8_t(option_bool(opts, "joystick", 1));
	state->device_list[DEVICE_CLASS_KEYBOARD].multi = uint8_t(option_bool(opts, "multikeyboard", 0));
	state->device_list[DEVICE_CLASS_MOUSE].multi = uint8_t(option_bool(opts, "multimouse", 0));
	// Light guns and joysticks are told apart without an option, so their index counts in
	// input_code_value; keyboards and mice are merged unless an option says otherwise.
	state->device_list[DEVICE_CLASS_LIGHTGUN].multi = 1;
	state->device_list[DEVICE_CLASS_JOYSTICK].multi = 1;

	state->steadykey_enabled = uint8_t(option_bool(opts, "steadykey", 0));
	state->lightgun_reload_button = uint8_t(option_bool(opts, "offscreen_reload", 0));

	// both within 0..1; a deadzone that reaches the saturation is refused
	float deadzone = std::min(std::max(option_float(opts, "joystick_deadzone", 0.1f), 0.0f), 1.0f);
	float saturation = std::min(std::max(option_float(opts, "joystick_saturation", 0.95f), 0.0f), 1.0f);
	// The scaling in apply_deadzone_and_saturation divides by the difference of the two, so equal
	// or reversed limits are replaced as a pair.
	if (deadzone >= saturation)
	{
		channel_printf_error("joystick_deadzone %g is not below joystick_saturation %g; using 0.1 and 0.95\n",
		                     double(deadzone), double(saturation));
		deadzone = 0.1f;
		saturation = 0.95f;
	}
	// Stored on the axis scale, where 65536 is full deflection: 0.1 becomes 6553 and 0.95 becomes
	// 62259, with the fraction dropped.
	state->joystick_deadzone = int32_t(deadzone * 65536.0f);
	state->joystick_saturation = int32_t(saturation * 65536.0f);

	const char *mapstring = opts != nullptr ? options_get_string(opts, "joystick_map") : nullptr;
	if (mapstring == nullptr || mapstring[0] == 0 || std::strcmp(mapstring, "auto") == 0)
		mapstring = input_joystick_map_8way;
	// Only the pointer is kept, and input_device_add parses the text again for each joystick, so
	// it must stay valid while devices are being added.
	state->joystick_map_default = mapstring;

	uint8_t map[9][9] = {};
	// This parse serves the error message and the log; the resulting map is not stored.
	if (!joymap_parse(mapstring, map))
	{
		channel_printf_error("Invalid joystick map: %s\n", mapstring);
		return;
	}
	// a copy of the built-in text given as the option is logged too
	if (mapstring != input_joystick_map_8way)
		input_log_joystick_map("Input: Default joystick map", mapstring, map);
}

// Devices of a disabled class stay registered and keep their codes, but input_code_value reads
// them as 0 until the class is enabled again.
void input_device_class_enable(running_machine *machine, input_device_class devclass, int enable)
{
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	machine->input_data->device_list[devclass].enabled = uint8_t(enable);
}

int input_device_class_enabled(running_machine *machine, input_device_class devclass)
{
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	return machine->input_data->device_list[devclass].enabled;
}

/* ----- registration ----- */

input_device *input_device_add(running_machine *machine, input_device_class devclass, const char *name,
                               void *internal)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call input_device_add at init time!");
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	_input_private *state = machine->input_data;
	input_device_list *devlist = &state->device_list[devclass];

	device_record *device = resource_pool_alloc_clear<device_record>(machine, __FILE__, __LINE__);
	dynstr_init(&device->name);
	dynstr_copy_cstr(&device->name, name);
	device->machine = machine;
	device->devclass = devclass;
	device->internal = internal;

	// No code can name a device past the sixteenth of its class: it takes
	// its items but is never listed, so nothing reads it.
	if (devlist->count >= INPUT_MAX_DEVICES_PER_CLASS)
	{
		// Each extra device of the class gets this same index, and an extra joystick returns
		// before it is given a map.
		device->devindex = devlist->count;
		return device;
	}

	// The list grows by one: the longer array is filled before the old one leaves the pool. Device
	// records do not move, so device pointers returned earlier stay valid, but a saved pointer to
	// the list does not.
	input_device **newlist =
	    resource_pool_alloc_array<input_device *>(machine, uint32_t(devlist->count + 1), __FILE__, __LINE__);
	if (devlist->count > 0)
		std::memcpy(newlist, devlist->list, sizeof(newlist[0]) * size_t(devlist->count));
	if (devlist->list != nullptr)
		resource_pool_remove(machine, devlist->list);
	devlist->list = newlist;
	devlist->list[devlist->count++] = device;
	device->devindex = devlist->count - 1;

	// a joystick takes the default map; a bad one leaves the cells parsed so far
	if (devclass == DEVICE_CLASS_JOYSTICK)
	{
		joymap_parse(state->joystick_map_default, device->joymap);
		// Gives a sticky cell a value to repeat before the stick has passed through any other
		// cell.
		device->lastmap = JOYSTICK_MAP_NEUTRAL;
	}

	channel_printf_verbose("Input: Adding %s #%d: %s\n", devclass_string[devclass].friendly, devlist->count, name);
	return device;
}

void input_device_item_add(input_device *device, const char *name, void *internal, input_item_id itemid,
                           input_item_state_callback getstate)
{
	fatal_check(machine_get_phase(device->machine) == MACHINE_PHASE_INIT,
	            "Can only call input_device_item_add at init time!");
	fatal_check(itemid > ITEM_ID_INVALID && itemid < ITEM_ID_ABSOLUTE_MAXIMUM, "Invalid input item id");

	// An "other" id asks for a kind of item, not a place in the table, so it gets the first free
	// slot above ITEM_ID_MAXIMUM. With two such items present, the third takes ITEM_ID_MAXIMUM +
	// 3.
	int finalid = itemid;
	if (itemid >= ITEM_ID_OTHER_SWITCH && itemid <= ITEM_ID_OTHER_AXIS_RELATIVE)
	{
		finalid = ITEM_ID_MAXIMUM + 1;
		while (finalid < ITEM_ID_ABSOLUTE_MAXIMUM && device->item[finalid] != nullptr)
			finalid++;
		// Once those slots run out the item is dropped without an error.
		if (finalid >= ITEM_ID_ABSOLUTE_MAXIMUM)
			return;
	}

	item_record *item = resource_pool_alloc_clear<item_record>(device->machine, __FILE__, __LINE__);
	dynstr_init(&item->name);
	dynstr_init(&item->token);

	// Adding a standard id a second time replaces the pointer, so later reads use the newer item.
	device->item[finalid] = item;
	// Loops over a device's items run from 1 to maxitem inclusive, so it must cover the highest id
	// in use.
	if (finalid > device->maxitem)
		device->maxitem = finalid;

	item->devclass = device->devclass;
	item->devindex = device->devindex;
	dynstr_copy_cstr(&item->name, name);
	item->internal = internal;
	// The class comes from the id asked for, since the slot number in finalid no longer tells a
	// switch from an axis.
	item->itemclass = input_item_natural_class(device->devclass, itemid);
	item->itemid = finalid;
	item->getstate = getstate;

	// An "other" item's token is its name in upper case without blanks and underscores.
	if (finalid > ITEM_ID_MAXIMUM)
	{
		// input_code_from_token splits at underscores, so a token that kept one could not be
		// matched. "Turbo Fire_2" becomes TURBOFIRE2.
		dynstr_copy_cstr(&item->token, name);
		dynstr_delchr(&item->token, ' ');
		dynstr_delchr(&item->token, '_');
		dynstr_toupper(&item->token);
	}
}

/* ----- text forms ----- */

input_code input_code_from_item_id(running_machine *machine, input_item_id itemid)
{
	if (itemid <= ITEM_ID_INVALID || itemid >= ITEM_ID_ABSOLUTE_MAXIMUM)
		return INPUT_CODE_INVALID;
	// The first match wins, by class and then by device order; disabled classes are searched too.
	for (int devclass = DEVICE_CLASS_KEYBOARD; devclass < DEVICE_CLASS_MAXIMUM; devclass++)
	{
		const input_device_list &list = machine->input_data->device_list[devclass];
		for (int devnum = 0; devnum < list.count; devnum++)
			if (list.list[devnum]->item[itemid] != nullptr)
				return item_standard_code(list.list[devnum]->item[itemid]);
	}
	return INPUT_CODE_INVALID;
}

// Joins the parts in the order input_code_from_token expects. The first joystick's x axis read as
// a switch to the left gives JOYCODE_1_XAXIS_LEFT_SWITCH, while a registered A key on the first
// keyboard, read in its own class, gives just KEYCODE_A.
dynstr *input_code_to_token(running_machine *machine, dynstr *str, input_code code)
{
	const int devclass = INPUT_CODE_DEVCLASS(code);
	const int devindex = INPUT_CODE_DEVINDEX(code);
	const int itemclass = INPUT_CODE_ITEMCLASS(code);
	const int modifier = INPUT_CODE_MODIFIER(code);
	const int itemid = INPUT_CODE_ITEMID(code);
	const bool knownclass = devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM;
	const input_device_item *item = code_item(machine, code);

	dynstr_copy_cstr(str, knownclass ? devclass_string[devclass].token : "UNKCODE");
	if (devclass != DEVICE_CLASS_KEYBOARD || devindex != 0)
		dynstr_catprintf(str, "_%d", devindex + 1);

	// An item's own token comes first; it is set just for "other" items. A standard id is named
	// from the table even if no device has it.
	const char *itempart = "UNKNOWN";
	if (item != nullptr && dynstr_len(&item->token) != 0)
		itempart = dynstr_text(&item->token);
	else if (itemid > ITEM_ID_INVALID && itemid < ITEM_ID_OTHER_SWITCH)
		itempart = item_token[itemid];
	dynstr_catprintf(str, "_%s", itempart);

	if (modifier < ITEM_MODIFIER_MAXIMUM && modifier_string[modifier].token != nullptr)
		dynstr_catprintf(str, "_%s", modifier_string[modifier].token);

	// The class is left out only when a registered item confirms it. Without such a key, the A
	// switch is therefore written as KEYCODE_A_SWITCH.
	const bool implicit = item != nullptr && item->itemclass == itemclass;
	if (!implicit && itemclass < ITEM_CLASS_MAXIMUM && itemclass_token[itemclass] != nullptr)
		dynstr_catprintf(str, "_%s", itemclass_token[itemclass]);
	return str;
}

// Reverses input_code_to_token. Standard item names parse without a registered device or even a
// machine; the tokens of "other" items need the device to be listed.
input_code input_code_from_token(running_machine *machine, const char *token)
{
	// up to six parts; what follows the sixth is ignored
	enum { MAX_PARTS = 6 };
	std::string parts[MAX_PARTS];
	int numparts = 0;
	for (const char *scan = token; numparts < MAX_PARTS; )
	{
		const char *end = std::strchr(scan, '_');
		parts[numparts++].assign(scan, end != nullptr ? size_t(end - scan) : std::strlen(scan));
		if (end == nullptr)
			break;
		scan = end + 1;
	}
	if (numparts < 2)
		return INPUT_CODE_INVALID;

	int devclass = DEVICE_CLASS_INVALID;
	for (int cls = DEVICE_CLASS_KEYBOARD; cls < DEVICE_CLASS_MAXIMUM; cls++)
		if (parts[0] == devclass_string[cls].token)
			devclass = cls;
	if (devclass == DEVICE_CLASS_INVALID)
		return INPUT_CODE_INVALID;

	int devindex = 0;
	int next = 1;
	int number;
	// A number is looked for only when another part follows it: KEYCODE_1 is the 1 key, while in
	// JOYCODE_2_BUTTON1 the 2 gives device index 1.
	if (numparts >= 3 && std::sscanf(parts[1].c_str(), "%d", &number) == 1)
	{
		devindex = number - 1;
		next = 2;
	}
	const std::string &itempart = parts[next++];

	int itemid = ITEM_ID_INVALID;
	int itemclass = ITEM_CLASS_INVALID;
	// Standard names are tried first, so an "other" item whose token equals one of them is not
	// found by that token.
	for (int id = ITEM_ID_A; id < ITEM_ID_OTHER_SWITCH; id++)
		if (itempart == item_token[id])
		{
			itemid = id;
			itemclass = input_item_natural_class(devclass, id);
			break;
		}
	// Standard items keep an empty token, which an empty part would match, so empty parts are kept
	// out of this search.
	if (itemid == ITEM_ID_INVALID && machine != nullptr && machine->input_data != nullptr && !itempart.empty())
	{
		const input_device_list &list = machine->input_data->device_list[devclass];
		if (devindex >= 0 && devindex < list.count)
		{
			const input_device *device = list.list[devindex];
			for (int id = 1; id <= device->maxitem; id++)
			{
				const input_device_item *item = device->item[id];
				if (item != nullptr && itempart == dynstr_text(&item->token))
				{
					itemid = id;
					itemclass = item->itemclass;
					break;
				}
			}
		}
	}
	if (itemid == ITEM_ID_INVALID)
		return INPUT_CODE_INVALID;

	int modifier = ITEM_MODIFIER_NONE;
	// The modifier is optional. A part that matches none is left for the class search below, so
	// XAXIS_SWITCH and XAXIS_LEFT_SWITCH are both accepted.
	if (next < numparts)
	{
		for (int mod = ITEM_MODIFIER_POS; mod < ITEM_MODIFIER_MAXIMUM; mod++)
			if (parts[next] == modifier_string[mod].token)
			{
				modifier = mod;
				next++;
				break;
			}
	}
	if (next < numparts)
	{
		int cls = ITEM_CLASS_SWITCH;
		while (cls < ITEM_CLASS_MAXIMUM && parts[next] != itemclass_token[cls])
			cls++;
		if (cls == ITEM_CLASS_MAXIMUM)
			return INPUT_CODE_INVALID;
		// An explicit class overrides the natural one, which is how a text asks for an axis to be
		// read as a switch.
		itemclass = cls;
		next++;
	}
	// At most five parts can have been used by now, so a sixth is refused here, and whatever
	// follows it needs no look.
	if (next < numparts)
		return INPUT_CODE_INVALID;

	return INPUT_CODE(devclass, devindex, itemclass, modifier, itemid);
}

dynstr *input_code_name(running_machine *machine, dynstr *str, input_code code)
{
	// Emptied first, so a code without a registered item yields an empty name, unlike the token
	// form, which writes UNKNOWN.
	dynstr_copy_cstr(str, "");
	const input_device_item *item = code_item(machine, code);
	if (item == nullptr)
		return str;

	const int devclass = INPUT_CODE_DEVCLASS(code);
	const int modifier = INPUT_CODE_MODIFIER(code);
	const input_device_list &list = machine->input_data->device_list[devclass];

	char number[16] = "";
	const char *prefix = devclass_string[devclass].friendly;
	if (list.multi)
		std::snprintf(number, sizeof(number), "%d", int(INPUT_CODE_DEVINDEX(code)) + 1);
	// A single keyboard needs no class or number to tell it apart, so the key's name stands alone
	// even when multi is set.
	if (devclass == DEVICE_CLASS_KEYBOARD && list.count == 1)
	{
		prefix = "";
		number[0] = 0;
	}

	const char *itempart = dynstr_text(&item->name);
	// Stick directions drop the axis name: left on the first joystick reads "Joy 1 Left".
	if (devclass == DEVICE_CLASS_JOYSTICK && INPUT_CODE_ITEMCLASS(code) == ITEM_CLASS_SWITCH &&
	    modifier >= ITEM_MODIFIER_LEFT && modifier <= ITEM_MODIFIER_DOWN)
		itempart = "";
	const char *modpart = modifier < ITEM_MODIFIER_MAXIMUM && modifier_string[modifier].friendly != nullptr
	                          ? modifier_string[modifier].friendly
	                          : "";

	for (const char *part : { prefix, static_cast<const char *>(number), itempart, modpart })
		if (part[0] != 0)
			dynstr_catprintf(str, dynstr_len(str) != 0 ? " %s" : "%s", part);
	dynstr_trimspace(str);
	return str;
}

/* ----- reading codes ----- */

// Deadzone and saturation: the magnitude scaled so that the deadzone reads 0
// and the saturation full deflection.
static int32_t apply_deadzone_and_saturation(const _input_private *state, int32_t value)
{
	const bool negative = value < 0;
	// Widened before negating, since the lowest int32_t has no positive counterpart; the product
	// below can also pass 32 bits.
	const int64_t magnitude = negative ? -int64_t(value) : int64_t(value);
	// With limits 6553 and 62259, a value of 32768 gives (32768 - 6553) * 65536 / 55706 = 30840.
	// The sign is put back at the end.
	int64_t result;
	if (magnitude < state->joystick_deadzone)
		result = 0;
	else if (magnitude > state->joystick_saturation)
		result = 65536;
	else
		result = (magnitude - state->joystick_deadzone) * 65536 /
		         (int64_t(state->joystick_saturation) - state->joystick_deadzone);
	return int32_t(negative ? -result : result);
}

// Calls an item's callback and keeps the value as its current one.
static int32_t item_refresh(const input_device *device, input_device_item *item)
{
	item->current = item->getstate(device->internal, item->internal);
	return item->current;
}

// An axis read as a direction through the joystick's map.
static int32_t joystick_map_value(input_device *device, const input_device_item *item, int modifier)
{
	// Both axes must exist, which absolute_item_value checks before calling. The map is indexed
	// with raw readings; the deadzone and saturation are not applied on this path.
	input_device_item *xaxis = device->item[ITEM_ID_XAXIS];
	input_device_item *yaxis = device->item[ITEM_ID_YAXIS];
	int32_t x, y;
	if (item->itemid == ITEM_ID_XAXIS)
	{
		// input_code_value has just refreshed the x axis, so only y is polled here.
		x = item->current;
		y = item_refresh(device, yaxis);
	}
	else
	{
		x = item_refresh(device, xaxis);
		y = yaxis->current;
	}

	// nine bands over -65536..65536, clamped for values outside the range
	auto band = [](int32_t v) -> int {
		// -65536 gives band 0, 0 gives 589824 / 131073 = 4, and 65536 gives 1179648 / 131073 = 8.
		// Dividing by 131072 would push that last value into a tenth band.
		const int64_t cell = (int64_t(v) * 9 + 589824) / 131073;
		return cell < 0 ? 0 : cell > 8 ? 8 : int(cell);
	};
	// Rows follow y from the top and columns follow x from the left. With the built-in map, x =
	// -65536 and y = 0 pick cell [4][0], a 4, so left reads 1 and the other directions read 0.
	uint8_t value = device->joymap[band(y)][band(x)];
	// lastmap never takes the sticky value itself, so a move from one sticky cell to another keeps
	// the direction held before them.
	if (value == JOYSTICK_MAP_STICKY)
		value = device->lastmap;
	else
		device->lastmap = value;

	switch (modifier)
	{
		case ITEM_MODIFIER_LEFT: return (value & JOYSTICK_MAP_LEFT) != 0;
		case ITEM_MODIFIER_RIGHT: return (value & JOYSTICK_MAP_RIGHT) != 0;
		case ITEM_MODIFIER_UP: return (value & JOYSTICK_MAP_UP) != 0;
		default: return (value & JOYSTICK_MAP_DOWN) != 0;
	}
}

static int32_t switch_item_value(const _input_private *state, input_device *device, input_device_item *item,
                                 int itemclass)
{
	if (itemclass != ITEM_CLASS_SWITCH)
		return 0;

	// offscreen reload: button 2 reads as button 1
	if (state->lightgun_reload_button && item->devclass == DEVICE_CLASS_LIGHTGUN)
	{
		// This applies only to a gun that has a button 2. Button 1 joins both buttons and button 2
		// reads as released, so one press is not seen under two codes.
		input_device_item *button2 = device->item[ITEM_ID_BUTTON2];
		if (button2 != nullptr)
		{
			if (item->itemid == ITEM_ID_BUTTON1)
				return item->current | item_refresh(device, button2);
			if (item->itemid == ITEM_ID_BUTTON2)
				return 0;
		}
	}

	// steadykey moves only in input_frame_update, so this can lag behind the reading just taken.
	if (state->steadykey_enabled && item->devclass == DEVICE_CLASS_KEYBOARD)
		return item->steadykey;
	return item->current;
}

static int32_t absolute_item_value(const _input_private *state, input_device *device, input_device_item *item,
                                   int itemclass, int modifier)
{
	const bool joystick = item->devclass == DEVICE_CLASS_JOYSTICK;

	if (itemclass == ITEM_CLASS_ABSOLUTE)
	{
		int32_t value = item->current;
		if (joystick)
			value = apply_deadzone_and_saturation(state, value);

		// offscreen reload: button 2 puts the gun at the bottom left
		if (state->lightgun_reload_button && item->devclass == DEVICE_CLASS_LIGHTGUN)
		{
			input_device_item *button2 = device->item[ITEM_ID_BUTTON2];
			// Button 2 is polled again for each axis read. While it is down, x goes to the lowest
			// value and the gun's other absolute items go to the highest.
			if (button2 != nullptr && item_refresh(device, button2) != 0)
				value = item->itemid == ITEM_ID_XAXIS ? -65536 : 65536;
		}

		switch (modifier)
		{
			case ITEM_MODIFIER_NONE: return value;
			// Half an axis is stretched over the full range: at rest it reads -65536, at 32768 it
			// reads 0, and at 65536 it reads 65536. The negative half below works the same way, so
			// -32768 reads 0 there.
			case ITEM_MODIFIER_POS: return (value > 0 ? value : 0) * 2 - 65536;
			case ITEM_MODIFIER_NEG: return (value < 0 ? -value : 0) * 2 - 65536;
			default: return 0;
		}
	}

	if (itemclass == ITEM_CLASS_SWITCH)
	{
		// Directions go through the map only on a joystick with both main axes; otherwise the sign
		// of the value decides below.
		if (modifier >= ITEM_MODIFIER_LEFT && modifier <= ITEM_MODIFIER_DOWN && joystick &&
		    device->item[ITEM_ID_XAXIS] != nullptr && device->item[ITEM_ID_YAXIS] != nullptr)
			return joystick_map_value(device, item, modifier);

		// A joystick axis counts as pressed as soon as it leaves the deadzone: with limits 6553
		// and 62259, a reading of 6553 scales to 0 and one of 6554 to 1.
		int32_t value = item->current;
		if (joystick)
			value = apply_deadzone_and_saturation(state, value);
		switch (modifier)
		{
			case ITEM_MODIFIER_POS:
			case ITEM_MODIFIER_RIGHT:
			case ITEM_MODIFIER_DOWN: return value > 0;
			case ITEM_MODIFIER_NEG:
			case ITEM_MODIFIER_LEFT:
			case ITEM_MODIFIER_UP: return value < 0;
			// Without a modifier there is no direction to test, so an axis read as a plain switch
			// gives 0.
			default: return 0;
		}
	}

	// relative or invalid item class
	return 0;
}

static int32_t relative_item_value(const input_device_item *item, int itemclass, int modifier)
{
	// The modifier is ignored for a relative read; a switch read looks only at the sign of the
	// latest movement.
	if (itemclass == ITEM_CLASS_RELATIVE)
		return item->current;
	if (itemclass == ITEM_CLASS_SWITCH)
		switch (modifier)
		{
			case ITEM_MODIFIER_POS:
			case ITEM_MODIFIER_RIGHT:
			case ITEM_MODIFIER_DOWN: return item->current > 0;
			case ITEM_MODIFIER_NEG:
			case ITEM_MODIFIER_LEFT:
			case ITEM_MODIFIER_UP: return item->current < 0;
			default: return 0;
		}
	return 0;
}

// Central read for all codes. The item's registered class selects the helper, and the class inside
// the code tells the helper which form is wanted. An unknown, disabled or unregistered target
// reads 0. machine->input_data must already be set.
int32_t input_code_value(running_machine *machine, input_code code)
{
	_input_private *state = machine->input_data;
	const int devclass = INPUT_CODE_DEVCLASS(code);
	const int devindex = INPUT_CODE_DEVINDEX(code);
	const int itemclass = INPUT_CODE_ITEMCLASS(code);
	const int modifier = INPUT_CODE_MODIFIER(code);
	const int itemid = INPUT_CODE_ITEMID(code);

	if (devclass <= DEVICE_CLASS_INVALID || devclass >= DEVICE_CLASS_MAXIMUM)
		return 0;
	const input_device_list &list = state->device_list[devclass];
	if (!list.enabled || devindex >= list.count || itemid >= ITEM_ID_ABSOLUTE_MAXIMUM)
		return 0;

	// devices not told apart are read together, as index 0
	int first = devindex, last = devindex;
	if (!list.multi)
	{
		// Index 0 stands for the whole merged class. Reading 0 for the others also keeps a poll
		// from reporting one press again under a second device's code.
		if (devindex != 0)
			return 0;
		last = list.count - 1;
	}

	// Merged devices combine by item class: switches are ORed, relative movements add up (3 and -1
	// give 2), and for absolute items the last device that has the item sets the result.
	int32_t result = 0;
	for (int devnum = first; devnum <= last; devnum++)
	{
		input_device *device = list.list[devnum];
		input_device_item *item = device->item[itemid];
		if (item == nullptr)
			continue;
		// Must come before the conversion, since the helpers work from item->current and poll only
		// companion items such as the other axis or button 2.
		item_refresh(device, item);
		switch (item->itemclass)
		{
			case ITEM_CLASS_SWITCH: result |= switch_item_value(state, device, item, itemclass); break;
			case ITEM_CLASS_RELATIVE: result += relative_item_value(item, itemclass, modifier); break;
			case ITEM_CLASS_ABSOLUTE: result = absolute_item_value(state, device, item, itemclass, modifier); break;
			default: break;
		}
	}
	return result;
}

bool input_code_pressed(running_machine *machine, input_code code)
{
	// Any value but 0 counts, so a negative axis reading or movement is a press too.
	return input_code_value(machine, code) != 0;
}

// True on the call that first finds the code down, then false until some call has seen it
// released. A release and new press between two calls goes unnoticed, so callers need to ask
// regularly.
bool input_code_pressed_once(running_machine *machine, input_code code)
{
	_input_private *state = machine->input_data;
	const bool pressed = input_code_pressed(machine, code);
	int empty = -1;
	for (int slot = 0; slot < INPUT_CODE_MEMORY_SLOTS; slot++)
	{
		// The search goes on past free slots, since one can come ahead of the slot that holds this
		// code.
		if (state->code_pressed_memory[slot] == code)
		{
			if (!pressed)
				state->code_pressed_memory[slot] = INPUT_CODE_INVALID;
			return false;
		}
		if (empty < 0 && state->code_pressed_memory[slot] == INPUT_CODE_INVALID)
			empty = slot;
	}
	if (!pressed)
		return false;
	// With no free slot the press is reported but not remembered, so the next call while it is
	// held reports it again.
	if (empty >= 0)
		state->code_pressed_memory[empty] = code;
	return true;
}

// Marks a held code as taken until it is released. A code that is not down or already taken is
// left alone, and when all slots are in use nothing is recorded.
void input_code_take(running_machine *machine, input_code code)
{
	_input_private *state = machine->input_data;
	if (state == nullptr || input_code_taken(machine, code) || !input_code_pressed(machine, code))
		return;
	for (input_code &slot : state->taken)
		if (slot == INPUT_CODE_INVALID)
		{
			slot = code;
			return;
		}
}

// Asking also cleans up: a slot whose code is no longer pressed is freed on the way, and the
// answer is then false.
bool input_code_taken(running_machine *machine, input_code code)
{
	_input_private *state = machine->input_data;
	if (state == nullptr)
		return false;
	// Free slots hold INPUT_CODE_INVALID, so a question about that code must not match them.
	for (input_code &slot : state->taken)
		if (slot == code && code != INPUT_CODE_INVALID)
		{
			if (input_code_pressed(machine, code))
				return true;
			slot = INPUT_CODE_INVALID;
		}
	return false;
}

bool input_any_taken(running_machine *machine)
{
	_input_private *state = machine->input_data;
	if (state == nullptr)
		return false;
	// The slot is copied, because input_code_taken may clear the original during the walk.
	for (input_code slot : state->taken)
		if (slot != INPUT_CODE_INVALID && input_code_taken(machine, slot))
			return true;
	return false;
}

bool input_code_pressed_global(input_code code)
{
	running_machine *machine = input_global_machine;
	// Compared before use, so a remembered machine that is no longer global_machine is not read.
	if (machine == nullptr || machine != global_machine)
		return false;
	return input_code_pressed(machine, code);
}

/* ----- frame update: steadykey ----- */

void input_frame_update(running_machine *machine)
{
	_input_private *state = machine->input_data;
	// a taken switch released since the last frame is free again
	for (input_code slot : state->taken)
		if (slot != INPUT_CODE_INVALID)
			input_code_taken(machine, slot);
	if (!state->steadykey_enabled)
		return;

	const input_device_list &list = state->device_list[DEVICE_CLASS_KEYBOARD];
	// A key pressed in frame 1 marks a change, so its steadykey stays 0 until frame 2 finds
	// nothing changed and sets it to 1. If the key is up again in frame 2, steadykey is set to 1
	// there and falls to 0 in a quiet frame 3, so a short tap is still seen.
	for (int devnum = 0; devnum < list.count; devnum++)
	{
		input_device *device = list.list[devnum];
		// Kept per keyboard. It is known only after all keys are read, because the last key can
		// hold back the first, hence the two passes.
		bool changed = false;
		for (int id = 1; id <= device->maxitem; id++)
		{
			input_device_item *item = device->item[id];
			if (item == nullptr || item->itemclass != ITEM_CLASS_SWITCH)
				continue;
			item_refresh(device, item);
			// Compared with oldkey, which is written only in this function, because reads between
			// frames already overwrite current. Only the lowest bit counts.
			if ((item->current ^ item->oldkey) & 1)
			{
				changed = true;
				// a key that came and went while the keyboard changed still shows for a frame
				if (((item->current | item->steadykey) & 1) == 0)
					item->steadykey = 1;
			}
		}

		// the reported states move only once the keyboard has held still for a frame
		for (int id = 1; id <= device->maxitem; id++)
		{
			input_device_item *item = device->item[id];
			if (item == nullptr || item->itemclass != ITEM_CLASS_SWITCH)
				continue;
			if (!changed)
				item->steadykey = item->current;
			item->oldkey = item->current;
		}
	}
}

/* ----- polling ----- */

// An axis memory that marks the axis as reported until the next reset poll.
static constexpr int32_t ITEM_REPORTED = INT32_MAX;

// Calls func(device, item) for every item of every device of the classes 1 to 4.
template<class F>
static input_code for_each_item(running_machine *machine, int firstclass, int lastclass, F func)
{
	// func ends the walk by returning a code, and INPUT_CODE_INVALID moves on to the next item.
	// The order of class, device and id thus decides which of several active inputs a poll reports
	// first.
	for (int devclass = firstclass; devclass <= lastclass; devclass++)
	{
		const input_device_list &list = machine->input_data->device_list[devclass];
		for (int devnum = 0; devnum < list.count; devnum++)
		{
			input_device *device = list.list[devnum];
			for (int id = 1; id <= device->maxitem; id++)
				if (device->item[id] != nullptr)
				{
					const input_code found = func(device, device->item[id]);
					if (found != INPUT_CODE_INVALID)
						return found;
				}
		}
	}
	return INPUT_CODE_INVALID;
}

// Takes the reference value of every axis.
static void poll_reset_axes(running_machine *machine)
{
	for_each_item(machine, DEVICE_CLASS_KEYBOARD, DEVICE_CLASS_JOYSTICK, [machine](input_device *, input_device_item *item) {
		// The reference is the converted reading, with the joystick deadzone applied, because
		// poll_axis_moved compares against the same kind of value.
		if (item->itemclass == ITEM_CLASS_ABSOLUTE || item->itemclass == ITEM_CLASS_RELATIVE)
			item->memory = input_code_value(machine, item_standard_code(item));
		return INPUT_CODE_INVALID;
	});
}

// True when an axis moved far enough from its reference; it is then marked as reported.
static bool poll_axis_moved(running_machine *machine, input_device_item *item)
{
	const int32_t value = input_code_value(machine, item_standard_code(item));
	if (item->memory == ITEM_REPORTED)
		return false;
	// a lightgun off the screen reads at the end of its range
	if (item->devclass == DEVICE_CLASS_LIGHTGUN && (item->itemid == ITEM_ID_XAXIS || item->itemid == ITEM_ID_YAXIS) &&
	    (value == -65536 || value == 65536))
		return false;
	const int64_t diff = std::llabs(int64_t(value) - item->memory);
	// From a reference of 0, an absolute axis must pass half deflection, and exactly 32768 is not
	// enough. A relative reading must differ from its reference by more than 10240.
	const int64_t threshold = item->itemclass == ITEM_CLASS_ABSOLUTE ? 32768 : 10240;
	if (diff <= threshold)
		return false;
	item->memory = ITEM_REPORTED;
	return true;
}

// Start with a reset call, then repeat without reset. Each call returns the first new press or
// moved axis it meets and leaves the items after it for later calls.
input_code input_code_poll_switches(running_machine *machine, bool reset)
{
	if (reset)
	{
		// Zeroing relies on INPUT_CODE_INVALID being 0. A switch still held down counts as a new
		// press afterwards.
		std::memset(machine->input_data->code_pressed_memory, 0, sizeof(machine->input_data->code_pressed_memory));
		poll_reset_axes(machine);
	}

	return for_each_item(machine, DEVICE_CLASS_KEYBOARD, DEVICE_CLASS_JOYSTICK, [machine](input_device *, input_device_item *item) {
		const input_code code = item_standard_code(item);
		if (item->itemclass == ITEM_CLASS_SWITCH)
			return input_code_pressed_once(machine, code) ? code : INPUT_CODE_INVALID;
		if (!poll_axis_moved(machine, item))
			return INPUT_CODE_INVALID;

		// an axis is reported as the direction it moved in
		int first = ITEM_MODIFIER_POS, second = ITEM_MODIFIER_NEG;
		// These modifiers send the main joystick axes through the map when both exist; the other
		// axes are judged by sign.
		if (item->devclass == DEVICE_CLASS_JOYSTICK && item->itemid == ITEM_ID_XAXIS)
			first = ITEM_MODIFIER_LEFT, second = ITEM_MODIFIER_RIGHT;
		else if (item->devclass == DEVICE_CLASS_JOYSTICK && item->itemid == ITEM_ID_YAXIS)
			first = ITEM_MODIFIER_UP, second = ITEM_MODIFIER_DOWN;
		// If neither direction reads as a new press, the axis still stays marked as reported and
		// is not tried again before the next reset.
		for (int modifier : { first, second })
		{
			const input_code dircode =
			    INPUT_CODE(item->devclass, item->devindex, ITEM_CLASS_SWITCH, modifier, item->itemid);
			if (input_code_pressed_once(machine, dircode))
				return dircode;
		}
		return INPUT_CODE_INVALID;
	});
}

// Returns the whole axis in its own class, with no direction. The references are shared with
// input_code_poll_switches, so a reset or a report in one also affects the other.
input_code input_code_poll_axes(running_machine *machine, bool reset)
{
	if (reset)
		poll_reset_axes(machine);

	return for_each_item(machine, DEVICE_CLASS_KEYBOARD, DEVICE_CLASS_JOYSTICK, [machine](input_device *, input_device_item *item) {
		if (item->itemclass != ITEM_CLASS_ABSOLUTE && item->itemclass != ITEM_CLASS_RELATIVE)
			return INPUT_CODE_INVALID;
		return poll_axis_moved(machine, item) ? item_standard_code(item) : INPUT_CODE_INVALID;
	});
}

input_code input_code_poll_keyboard_switches(running_machine *machine, bool reset)
{
	// Clears the press memory of every class, not just the keyboard's, but leaves the axis
	// references alone.
	if (reset)
		std::memset(machine->input_data->code_pressed_memory, 0, sizeof(machine->input_data->code_pressed_memory));

	return for_each_item(machine, DEVICE_CLASS_KEYBOARD, DEVICE_CLASS_KEYBOARD, [machine](input_device *, input_device_item *item) {
		if (item->itemclass != ITEM_CLASS_SWITCH)
			return INPUT_CODE_INVALID;
		const input_code code = item_standard_code(item);
		// Shares the press memory with input_code_poll_switches, so a key already reported there
		// is not reported again here until it is released or the memory is reset.
		return input_code_pressed_once(machine, code) ? code : INPUT_CODE_INVALID;
	});
}
