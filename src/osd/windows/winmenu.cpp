// winmenu.cpp - the emulator windows' menu bar and the dialogs of its commands.
#include "osd/windows/winmenu.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/opresolv.h"
#include "emu/debug/debugcpu.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "lib/util/pool.h"
#include "osd/osdcore.h"
#include "osd/windows/video.h"
#include "osd/windows/windlg.h"
#include "osd/windows/window.h"
#include "osd/windows/winutf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

/* ----- resource 3300 ----- */

enum entry_kind
{
	ITEM,        // a command
	SEPARATOR,
	POPUP,       // opens a pop-up; the entries up to its END belong to it
	END
};

// The table is a flat list whose nesting comes from order alone: each POPUP needs a matching END,
// and menu_load_resource turns the pairs into nested menus. Separators, pop-ups and ENDs carry
// command 0.
struct resource_entry
{
	entry_kind  kind;
	uint32_t    command;
	uint32_t    flags;
	const char *text;
};

// clang-format off
const resource_entry menu_3300[] =
{
	{ POPUP, 0, 0, "&File" },
		{ ITEM, ID_FILE_LOADSTATE, 0, "&Load State..." },
		{ ITEM, ID_FILE_SAVESTATE, 0, "&Save State" },
		{ ITEM, ID_FILE_SAVESTATE_AS, 0, "S&ave State As..." },
		{ SEPARATOR, 0, 0, "" },
		{ ITEM, ID_FILE_SAVESCREENSHOT, 0, "Save Sc&reenshot" },
		{ SEPARATOR, 0, 0, "" },
		{ ITEM, ID_FILE_EXIT, 0, "&Exit" },
	{ END, 0, 0, nullptr },
	{ POPUP, 0, 0, "&Edit" },
		{ ITEM, ID_EDIT_PASTE, 0, "Paste" },
	{ END, 0, 0, nullptr },
	{ POPUP, 0, 0, "&Options" },
		{ ITEM, ID_OPTIONS_PAUSE, HOST_MF_GRAYED, "&Pause" },
		{ ITEM, ID_OPTIONS_SOFTRESET, 0, "Soft &Reset" },
		{ ITEM, ID_OPTIONS_HARDRESET, 0, "Ha&rd Reset" },
		{ SEPARATOR, 0, 0, "" },
		{ POPUP, 0, 0, "&Keyboard" },
			{ ITEM, ID_KEYBOARD_EMULATED, 0, "Emulated" },
			{ ITEM, ID_KEYBOARD_NATURAL, 0, "Natural" },
			{ SEPARATOR, 0, 0, "" },
			{ ITEM, ID_KEYBOARD_CUSTOMIZE, 0, "Customize Emulated Keyboard..." },
		{ END, 0, 0, nullptr },
		{ ITEM, ID_OPTIONS_JOYSTICKS, HOST_MF_GRAYED, "&Joysticks" },
		{ POPUP, 0, 0, "&Video" },
			{ SEPARATOR, 0, 0, "" },
			{ ITEM, ID_VIDEO_ROTATE_0, 0, "Rotate 0 degrees" },
			{ ITEM, ID_VIDEO_ROTATE_90, 0, "Rotate 90 degrees" },
			{ ITEM, ID_VIDEO_ROTATE_180, 0, "Rotate 180 degrees" },
			{ ITEM, ID_VIDEO_ROTATE_270, 0, "Rotate 270 degrees" },
		{ END, 0, 0, nullptr },
		{ ITEM, ID_OPTIONS_CONFIGURATION, 0, "&Configuration..." },
		{ ITEM, ID_OPTIONS_DIPSWITCHES, 0, "&DIP Switches..." },
		{ ITEM, ID_OPTIONS_MISCINPUT, 0, "&Miscellaneous Inputs..." },
		{ ITEM, ID_OPTIONS_ANALOGCONTROLS, 0, "&Analog Controls..." },
		{ SEPARATOR, 0, 0, "" },
		{ POPUP, 0, 0, "&Frameskip" },
			{ ITEM, ID_FRAMESKIP_AUTO, 0, "Auto" },
		{ END, 0, 0, nullptr },
		{ POPUP, 0, 0, "Maximum &Speed" },
			{ ITEM, ID_THROTTLE_50, 0, "50%" },
			{ ITEM, ID_THROTTLE_100, 0, "100%" },
			{ ITEM, ID_THROTTLE_200, 0, "200%" },
			{ ITEM, ID_THROTTLE_500, 0, "500%" },
			{ ITEM, ID_THROTTLE_1000, 0, "1000%" },
			{ ITEM, ID_THROTTLE_UNTHROTTLED, 0, "Unlimited" },
		{ END, 0, 0, nullptr },
		{ ITEM, ID_OPTIONS_SHOWFPS, 0, "Show &FPS" },
		{ SEPARATOR, 0, 0, "" },
		{ ITEM, ID_OPTIONS_TOGGLEMENUBAR, 0, "&Hide Menubar" },
		{ ITEM, ID_OPTIONS_FULLSCREEN, 0, "&Full Screen" },
		{ ITEM, ID_OPTIONS_PROFILER, HOST_MF_GRAYED, "Show P&rofiler" },
		{ ITEM, ID_OPTIONS_DEBUGGER, 0, "&Debugger..." },
	{ END, 0, 0, nullptr },
	{ POPUP, 0, 0, "&Devices" },
		{ SEPARATOR, 0, 0, "" },
	{ END, 0, 0, nullptr },
	{ POPUP, 0, 0, "&Help" },
		{ ITEM, ID_HELP_ABOUTSYSTEM, 0, "About This System..." },
		{ ITEM, ID_HELP_ABOUT, 0, "&About DRUX..." },
	{ END, 0, 0, nullptr },
};
// clang-format on

const char *const path_frameskip[] = { "&Options", "&Frameskip", nullptr };
// The texts have to equal the captions in menu_3300 to the letter, "&" included, because
// menu_find_path compares them with strcmp. Renaming a caption there means renaming it here.
const char *const path_video[] = { "&Options", "&Video", nullptr };
// In the table this entry is a plain command; prepare_joysticks looks it up with create set, which
// turns it into a pop-up.
const char *const path_joysticks[] = { "&Options", "&Joysticks", nullptr };
const char *const path_devices[] = { "&Devices", nullptr };

// Speeds of 3131-3135.
const int speed_percent[] = { 50, 100, 200, 500, 1000 };
// Orientations of 3127-3130: none; swap XY with flip X; flip X and Y; swap XY with flip Y.
const int rotations[] = { 0, 5, 3, 6 };

// Offsets inside the block of SLOT_ACTIONS command ids that each media slot owns. Play on the
// third slot (index 2) is ID_DEVICE_0 + 2 * 9 + 5 = ID_DEVICE_0 + 23, and slot_command gets back
// 23 / 9 = 2 and 23 % 9 = 5. Offset 3 has no action, and an offset of 9 or more would run into the
// next slot's block.
enum slot_action
{
	SLOT_MOUNT = 0, SLOT_CREATE = 1, SLOT_UNMOUNT = 2, SLOT_PAUSE = 4, SLOT_PLAY = 5, SLOT_RECORD = 6,
	SLOT_REWIND = 7, SLOT_FASTFORWARD = 8, SLOT_ACTIONS = 9
};

/* ----- what lives for the run ----- */

struct menu_run_state
{
	// Compared by address in make_run_state; a different machine discards everything else in the
	// structure.
	running_machine *machine;            // the run this belongs to
	char             state_filename[MENU_STATE_NAME_SIZE];
	// One more than the highest frameskip level, since level 0 counts too. It bounds the items
	// appended, the items ticked and the commands accepted.
	int              frameskip_count;    // -1 until computed
	// Set by the first refresh of a run, so that the Joysticks pop-up is filled once and not
	// appended to again on later refreshes.
	bool             joysticks_prepared;
	bool             has_category_fields;
};

// One state shared by all windows, which is why the state file name and the frameskip count are
// the same whichever window's menu is used.
menu_run_state run_state = { nullptr, "", -1, false, false };

// Menus detached by the bar toggle, by window.
std::map<host_hwnd *, host_menu *> hidden_menus;

// Cuts a text that is too long, ends the result with a NUL as long as size is not 0, and takes
// null as the empty text. The two buffers must not overlap, as snprintf does not allow it.
void copy_bounded(char *dest, size_t size, const char *src)
{
	std::snprintf(dest, size, "%s", src != nullptr ? src : "");
}

// Takes "disabled", the reverse of what host_menu_enable wants, so that callers can pass the
// condition that rules the command out.
void set_item(host_menu *menu, uint32_t command, bool checked, bool disabled)
{
	host_menu_check(menu, command, checked);
	host_menu_enable(menu, command, !disabled);
}

/* ----- input ports ----- */

template<class F>
void for_each_field(running_machine *machine, F fn)
{
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			fn(field);
}

// The walk itself does not stop at a hit, but test is no longer called after the first one.
bool any_field(running_machine *machine, bool (*test)(const input_field_config *field))
{
	bool found = false;
	for_each_field(machine, [&](input_field_config *field) { found = found || test(field); });
	return found;
}

// Positions count ports, fields and settings in one pre-order walk from 1;
// -1 for an element not found.
int position_of(running_machine *machine, const void *element)
{
	// With a first port of one field and two settings, the port is 1, the field 2 and the settings
	// 3 and 4; the next port is 5 and its first field 6. element_at has to count in exactly the
	// same way, or a menu command would reach the wrong element.
	int position = 1;
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next, position++)
	{
		if (port == element)
			return position;
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			// The field's own number is one past the running position, which is only advanced
			// after this test.
			if (field == element)
				return position + 1;
			position++;
			for (input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
			{
				position++;
				if (setting == element)
					return position;
			}
		}
	}
	return -1;
}

// The field or setting at a position (one of them is set), false when none.
bool element_at(running_machine *machine, int wanted, input_field_config **field_out, input_setting_config **setting_out)
{
	*field_out = nullptr;
	*setting_out = nullptr;
	// Ports take up a number here as well, to stay in step with position_of, but are not returned:
	// a port's number gives false.
	int position = 1;
	for (input_port_config *port = machine->portlist.head; port != nullptr; port = port->next, position++)
		for (input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (++position == wanted)
			{
				*field_out = field;
				return true;
			}
			for (input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
				if (++position == wanted)
				{
					*setting_out = setting;
					return true;
				}
		}
	return false;
}

// The id depends on the element's place in the port list, so it holds only while that list keeps
// its shape. An element that is not found gives ID_INPUT_0 - 1, which run_command still routes to
// input_command.
uint32_t command_of(running_machine *machine, const void *element)
{
	return uint32_t(int(ID_INPUT_0) + position_of(machine, element));
}

// The current setting of a field, or null.
const input_setting_config *current_setting(const input_field_config *field)
{
	// The match is by value: the first setting whose value equals the user's value wins, and a
	// value that no setting has gives null.
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
		if (setting->value == settings.value)
			return setting;
	return nullptr;
}

// These tests are plain functions so that any_field can take them as pointers. Most go by the
// input class; the category and analog tests go by the field's type.
bool is_category_field(const input_field_config *field) { return field->type == IPT_CATEGORY; }
bool is_keyboard_field(const input_field_config *field) { return input_classify_field(field) == INPUT_CLASS_KEYBOARD; }
bool is_config_field(const input_field_config *field) { return input_classify_field(field) == INPUT_CLASS_CONFIG; }
bool is_dip_field(const input_field_config *field) { return input_classify_field(field) == INPUT_CLASS_DIPSWITCH; }
bool is_misc_field(const input_field_config *field) { return input_classify_field(field) == INPUT_CLASS_MISC; }
bool is_analog_field(const input_field_config *field) { return input_type_is_analog(field->type); }

/* ----- media slots ----- */

std::vector<running_device *> media_slots(running_machine *machine)
{
	// The index in this list is the slot number inside the device commands. refresh_devices and
	// slot_command each build the list anew, so both must use this function and its order.
	std::vector<running_device *> slots;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device(device))
			slots.push_back(device);
	return slots;
}

// A cassette slot: its file extensions are exactly "wav".
bool is_cassette_slot(running_device *slot)
{
	// The extensions are NUL-separated and closed by an empty one. Once strcmp has matched "wav",
	// index 3 is its NUL and index 4 the start of the next extension, so a 0 there means that the
	// list ends. The strcmp must come first, as it shows that index 4 belongs to the list.
	const image_device_info info = image_device_getinfo(slot);
	return info.type == IO_CASSETTE && std::strcmp(info.file_extensions, "wav") == 0 && info.file_extensions[4] == 0;
}

// "*.a;*.b" of NUL-separated extensions.
std::string patterns_of(const char *extensions)
{
	// Stepping by length plus one lands on the next extension, and an empty one ends the walk:
	// "wav", NUL, "mp3", NUL, NUL gives "*.wav;*.mp3". Null gives an empty text.
	std::string patterns;
	for (const char *ext = extensions; ext != nullptr && *ext != 0; ext += std::strlen(ext) + 1)
		patterns += (patterns.empty() ? "*." : ";*.") + std::string(ext);
	return patterns;
}

// The same of comma-separated extensions (the creatable formats').
std::string patterns_of_list(const char *extensions)
{
	std::string list = extensions != nullptr ? extensions : "";
	for (char &c : list)
		if (c == ',')
			c = 0;
	// The first NUL ends the last extension and the second is the empty extension that stops
	// patterns_of. So "dsk,img" becomes "*.dsk;*.img".
	list.push_back(0);
	list.push_back(0);
	return patterns_of(list.data());
}

/* ----- dialogs ----- */

struct field_value
{
	// Says which field, and which part of its user settings, one dialog control edits. It is
	// handed to store_field_value as the control's parameter.
	const input_field_config *field;
	int                       which;   // what the value is
};

enum { VALUE_SETTING, VALUE_DELTA, VALUE_CENTERDELTA, VALUE_REVERSE, VALUE_SENSITIVITY };

// Reads the whole settings record, changes one member and writes it back. The reading matters: the
// analog dialog has four controls for one field, and each must keep what the others stored.
void store_field_value(void *param, int value)
{
	const field_value *fv = static_cast<const field_value *>(param);
	input_field_user_settings settings;
	input_field_get_user_settings(fv->field, &settings);
	switch (fv->which)
	{
		case VALUE_SETTING: settings.value = uint32_t(value); break;
		case VALUE_DELTA: settings.delta = value; break;
		case VALUE_CENTERDELTA: settings.centerdelta = value; break;
		case VALUE_REVERSE: settings.reverse = uint8_t(value); break;
		case VALUE_SENSITIVITY: settings.sensitivity = value; break;
	}
	input_field_set_user_settings(fv->field, &settings);
}

field_value *new_field_value(dlg_builder *dialog, const input_field_config *field, int which)
{
	// Comes from the dialog's own pool, so there is no separate free, and the pointer must not be
	// used once the dialog is gone. Null when the pool has no memory, which the callers treat as a
	// failed build.
	field_value *fv = static_cast<field_value *>(pool_malloc(dlgbuild_pool(dialog), sizeof(field_value), __FILE__, __LINE__));
	if (fv != nullptr)
		*fv = field_value{ field, which };
	return fv;
}

// Runs a built dialog, or frees it unshown when building failed.
void run_built(running_machine *machine, win_window_info *window, dlg_builder *dialog, bool built)
{
	// Takes over the dialog: it is freed on both paths, so callers must not touch it afterwards.
	// The builder calls return 0 for success.
	if (built && dlgbuild_add_ok_cancel(dialog) == 0)
		dlgbuild_run(machine, window->hwnd, dialog);
	dlgbuild_free(dialog);
}

// Tells menu_input_dialog whether its number is a player, counted from 0, or a category.
enum { INPUT_BY_CLASS, INPUT_BY_CATEGORY };

// Shows one key-capture control for each matching field. By category the input class is ignored,
// so callers pass 0 for it.
void menu_input_dialog(running_machine *machine, win_window_info *window, const char *title, int player_or_category,
                       int kind, int inputclass)
{
	dlg_builder *dialog = dlgbuild_create(title, nullptr);
	if (dialog == nullptr)
		return;
	bool built = true;
	int count = 0;
	for_each_field(machine, [&](input_field_config *field) {
		// The category field itself is left out in category mode, since it is the chooser between
		// categories and not an input to assign.
		const bool match = kind == INPUT_BY_CATEGORY
		                       ? field->category == player_or_category && field->type != IPT_CATEGORY
		                       : input_classify_field(field) == inputclass && input_player_number(field) == player_or_category;
		// At most 256 controls are added; further matches are left out without failing the dialog.
		// After one failed control, built stays false and run_built frees the dialog unshown.
		if (match && built && count < 256)
		{
			built = dlgbuild_add_keycapture(dialog, machine, field) == 0;
			count++;
		}
	});
	run_built(machine, window, dialog, built);
}

// One combo box for each field of the given type, filled with the field's settings and starting at
// the current value. The items carry setting values and not indexes, which is what
// store_field_value expects for VALUE_SETTING.
void menu_setting_dialog(running_machine *machine, win_window_info *window, const char *title, uint32_t type)
{
	dlg_builder *dialog = dlgbuild_create(title, nullptr);
	if (dialog == nullptr)
		return;
	bool built = true;
	for_each_field(machine, [&](input_field_config *field) {
		// This return leaves only the lambda, so the walk goes on to the next field; after a
		// failure the remaining fields are passed over here.
		if (field->type != type || !built)
			return;
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		field_value *fv = new_field_value(dialog, field, VALUE_SETTING);
		built = fv != nullptr && dlgbuild_add_combo(dialog, input_field_name(field), int(settings.value), store_field_value, fv) == 0;
		// Runs only after the field's combo box was added, because dlgbuild_add_combo_item names
		// no combo box and relies on the order of calls.
		for (const input_setting_config *setting = field->settinglist; built && setting != nullptr; setting = setting->next)
			built = dlgbuild_add_combo_item(dialog, setting->name, int(setting->value)) == 0;
	});
	run_built(machine, window, dialog, built);
}

// Four controls for each analog field: three trackbars from 1 to 255 and an Off/On box for
// reverse.
void menu_analog_dialog(running_machine *machine, win_window_info *window)
{
	dlg_builder *dialog = dlgbuild_create("Analog Controls", nullptr);
	if (dialog == nullptr)
		return;
	bool built = true;
	for_each_field(machine, [&](input_field_config *field) {
		if (!is_analog_field(field) || !built)
			return;
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		const std::string name = input_field_name(field);
		field_value *delta = new_field_value(dialog, field, VALUE_DELTA);
		field_value *center = new_field_value(dialog, field, VALUE_CENTERDELTA);
		field_value *reverse = new_field_value(dialog, field, VALUE_REVERSE);
		field_value *sens = new_field_value(dialog, field, VALUE_SENSITIVITY);
		// The chain stops at the first failure, so null values are caught before any control is
		// added. Its order is also the order of the controls, and the two items have to follow the
		// Reverse box directly.
		built = delta != nullptr && center != nullptr && reverse != nullptr && sens != nullptr &&
		        dlgbuild_add_trackbar(dialog, (name + " Digital Speed").c_str(), settings.delta, 1, 255, false,
		                              store_field_value, delta) == 0 &&
		        dlgbuild_add_trackbar(dialog, (name + " Autocenter Speed").c_str(), settings.centerdelta, 1, 255, false,
		                              store_field_value, center) == 0 &&
		        dlgbuild_add_combo(dialog, (name + " Reverse").c_str(), settings.reverse, store_field_value, reverse) == 0 &&
		        dlgbuild_add_combo_item(dialog, "Off", 0) == 0 && dlgbuild_add_combo_item(dialog, "On", 1) == 0 &&
		        dlgbuild_add_trackbar(dialog, (name + " Sensitivity").c_str(), settings.sensitivity, 1, 255, true,
		                              store_field_value, sens) == 0;
	});
	run_built(machine, window, dialog, built);
}

/* ----- the image file dialog ----- */

// The creation options shown in the file dialog's panel.
struct create_options
{
	// Shared by menu_image_file_dialog and the two change routines, which get its address as their
	// parameter. It lives on that function's stack and so has to outlast the dialog.
	running_device *            slot;
	const option_guide *        guide;
	// In the same order as the file type filter, so the dialog's type index, counted from 0,
	// selects the format directly.
	std::vector<const image_device_format *> formats;
	std::vector<std::pair<uint16_t, const option_guide *>> combos;   // control, guide entry
	// Index into formats, updated when the file type changes.
	int                         format;
	// The options chosen so far; null until one is changed or the dialog is accepted.
	// menu_image_file_dialog closes it at the end.
	option_resolution *         resolution;
	// The format that resolution was built for. When it differs from format, the resolution is out
	// of date and has to be closed and rebuilt.
	int                         resolution_format;
};

// Called with the new type's index when the file type changes; sets up each option control again
// for that format's specification. An index past the last format gives a null specification. The
// old resolution is left alone here and replaced at the next option change or on accepting.
void create_format_changed(dlg_builder *, host_dlg *dlg, int index, void *param)
{
	create_options *co = static_cast<create_options *>(param);
	co->format = index;
	const char *spec = index < int(co->formats.size()) ? co->formats[size_t(index)]->optspec : nullptr;
	for (const auto &combo : co->combos)
	{
		host_ctl *ctl = host_dlg_item(dlg, combo.first);
		if (ctl != nullptr)
			opcntrl_setup(ctl, combo.second, spec);
	}
}

void create_option_changed(dlg_builder *, host_ctl *ctl, void *param)
{
	create_options *co = static_cast<create_options *>(param);
	// A resolution is tied to one format's specification, so choices made under another format are
	// dropped here and not carried over.
	if (co->resolution != nullptr && co->resolution_format != co->format)
	{
		option_resolution_close(co->resolution);
		co->resolution = nullptr;
	}
	// Built on the first change only. If that fails, the pointer stays null and the choice is not
	// applied.
	if (co->resolution == nullptr && co->format < int(co->formats.size()))
	{
		co->resolution = option_resolution_create(co->guide, co->formats[size_t(co->format)]->optspec);
		co->resolution_format = co->format;
	}
	if (co->resolution != nullptr)
		opcntrl_apply(ctl, co->resolution);
}

// An open or save dialog through the UTF-8 record; the chosen name in the
// buffer (left as it was when the dialog is cancelled).
int file_dialog(win_window_info *window, int mode, dlg_builder *panel, const char *filter, const char *directory,
                char *filename, size_t size, uint32_t flags = 0, dlg_type_change_routine typechange = nullptr,
                void *param = nullptr, int *type_index = nullptr)
{
	win_file_dialog dialog;
	// Clears the members that are not set below, so that none of them holds stack garbage.
	std::memset(&dialog, 0, sizeof(dialog));
	dialog.type = mode;
	dialog.owner = window->hwnd;
	dialog.instance = window->machine;
	dialog.filter = filter;
	// Filter entries count from 1 in the record and from 0 in type_index, hence the subtraction
	// below: the third entry comes back as 3 and is passed on as 2.
	dialog.filter_index = 1;
	copy_bounded(dialog.filename, sizeof(dialog.filename), filename);
	dialog.initial_directory = directory;
	dialog.flags = flags;
	// The parameter and the routine travel through the record as a pair: the hook is
	// create_format_changed or null, and the custom data is what it receives.
	dialog.custom_data = reinterpret_cast<intptr_t>(param);
	dialog.hook = reinterpret_cast<void *>(typechange);
	dialog.template_name = panel;
	const int result = win_file_dialog_utf8(&dialog);
	if (result)
		copy_bounded(filename, size, dialog.filename);
	// Also written when the dialog was cancelled, so callers have to look at the result first.
	if (type_index != nullptr)
		*type_index = int(dialog.filter_index) - 1;
	return result;
}

// Has three paths: opening an existing image, creating one without options, and creating one with
// a panel of format options inside the save dialog. A cancelled dialog leaves the slot as it was.
void menu_image_file_dialog(win_window_info *window, running_device *slot, bool create)
{
	const image_device_info info = image_device_getinfo(slot);
	char filename[MENU_STATE_NAME_SIZE];
	copy_bounded(filename, sizeof(filename), image_is_mounted(slot) ? image_basename(slot) : "");
	const char *directory = image_working_directory(slot);
	const std::string patterns = patterns_of(info.file_extensions);
	// The filter is a run of pairs, description then patterns, each part closed by "|". For "wav"
	// it reads "Common image types (*.wav)|*.wav|All files (*.*)|*.*|".
	const std::string common = "Common image types (" + patterns + ")|" + patterns + "|All files (*.*)|*.*|";

	create_options co{ slot, image_device_get_create_option_guide(slot), {}, {}, 0, nullptr, -1 };
	for (const image_device_format *f = image_device_get_formats(slot); f != nullptr; f = f->next)
		co.formats.push_back(f);

	if (!create)
	{
		if (file_dialog(window, DLG_FILE_OPEN, nullptr, (common + "Compressed Images (*.zip)|*.zip|").c_str(), directory,
		                filename, sizeof(filename), DLG_OFN_FILEMUSTEXIST))
			image_load_existing(slot, filename);
		return;
	}
	// Without an option guide or any format there is nothing to choose, so the image is created
	// with neither a format nor options.
	if (co.guide == nullptr || co.formats.empty())
	{
		if (file_dialog(window, DLG_FILE_SAVE, nullptr, common.c_str(), directory, filename, sizeof(filename)))
			image_create(slot, filename, nullptr, nullptr);
		return;
	}

	std::string filter;
	// One entry for each format and no "All files" entry, so that the type index coming back is
	// also a valid index into formats.
	for (const image_device_format *f : co.formats)
	{
		const std::string p = patterns_of_list(f->extensions);
		filter += std::string(f->description) + " (" + p + ")|" + p + "|";
	}
	dlg_builder *panel = dlgbuild_create("", nullptr);
	bool built = panel != nullptr;
	for (const option_guide *g = co.guide; built && g->option_type != OPTIONTYPE_END; g++)
	{
		// Only these three types start an option of their own; other rows of the guide get no
		// control.
		if (g->option_type != OPTIONTYPE_INT && g->option_type != OPTIONTYPE_ENUM_BEGIN && g->option_type != OPTIONTYPE_STRING)
			continue;
		// An option is shown when at least one format's specification contains it, since the panel
		// is built once and serves all the formats.
		bool mentioned = false;
		for (const image_device_format *f : co.formats)
			mentioned = mentioned || option_resolution_contains(f->optspec, int(g->parameter));
		if (!mentioned)
			continue;
		built = dlgbuild_add_combo(panel, (std::string(g->display_name) + ":").c_str(), 0, nullptr, nullptr) == 0;
		if (built)
		{
			// Has to be read right after the combo box is added, while that box is still the last
			// control. The box starts empty; opcntrl_setup fills it for a format.
			const uint16_t id = dlgbuild_last_control(panel);
			co.combos.emplace_back(id, g);
			built = dlgbuild_notify(panel, id, DLG_TRIGGER_CHANGED, 0, 0, 0, nullptr, create_option_changed, &co) == 0;
		}
	}
	int format = 0;
	// When the panel could not be built, the dialog is not shown and only the clean-up below runs.
	if (built && file_dialog(window, DLG_FILE_SAVE, panel, filter.c_str(), directory, filename, sizeof(filename), 0,
	                         create_format_changed, &co, &format))
	{
		co.format = format;
		// The user may set options and then switch the file type without touching another option.
		// The resolution then still belongs to the former format and must not be used for this
		// one.
		if (co.resolution != nullptr && co.resolution_format != format)
		{
			option_resolution_close(co.resolution);
			co.resolution = nullptr;
		}
		// Reached with null when no option was changed, or after the closing above.
		if (co.resolution == nullptr)
			co.resolution = option_resolution_create(co.guide, co.formats[size_t(format)]->optspec);
		// the options not chosen take the format's defaults
		if (co.resolution != nullptr)
			option_resolution_finish(co.resolution);
		// The resolution may still be null here if it could not be built; the image is then
		// created without options. It is closed only after this call, which uses it.
		image_create(slot, filename, co.formats[size_t(format)], co.resolution);
	}
	if (co.resolution != nullptr)
		option_resolution_close(co.resolution);
	dlgbuild_free(panel);
}

/* ----- help ----- */

// This host has no help viewer: the help items do nothing.
void menu_show_help(win_window_info *, const char *) {}

/* ----- refresh steps ----- */

void prepare_joysticks(running_machine *machine, host_menu *menu)
{
	// Set before any of the early returns, so a machine without joysticks is not searched again at
	// each refresh.
	run_state.joysticks_prepared = true;
	run_state.has_category_fields = any_field(machine, is_category_field);
	std::vector<input_field_config *> categories;
	std::vector<int> players;
	// Category fields take precedence: when the machine has any, the pop-up lists them and no
	// "Joystick n" items.
	if (run_state.has_category_fields)
		for_each_field(machine, [&](input_field_config *field) {
			if (is_category_field(field))
				categories.push_back(field);
		});
	else
		for (int player = 0; player < 8; player++)
		{
			bool has = false;
			for_each_field(machine, [&](input_field_config *field) {
				has = has || (input_classify_field(field) == INPUT_CLASS_CONTROLLER && input_player_number(field) == player);
			});
			if (has)
				players.push_back(player);
		}
	// by command while the item is one: as a pop-up it has none
	host_menu_enable(menu, ID_OPTIONS_JOYSTICKS, !categories.empty() || !players.empty());
	// The item stays a disabled plain command in this case, as it was in the table.
	if (categories.empty() && players.empty())
		return;
	// Looked up with create set, so the plain item becomes a pop-up that can take entries.
	host_menu *joysticks = menu_find_path(menu, path_joysticks, true);
	if (joysticks == nullptr)
		return;
	for (input_field_config *field : categories)
	{
		host_menu *popup = host_menu_create();
		for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
			win_append_menu_utf8(popup, 0, command_of(machine, setting), setting->name);
		win_append_menu_utf8(popup, WIN_MF_SEPARATOR, 0, nullptr);
		// Carries the command of the field itself, while the items above carry those of its
		// settings. input_command tells the two apart: a setting is selected, a field opens the
		// input dialog.
		win_append_menu_utf8(popup, 0, command_of(machine, field), "&Configure...");
		win_append_menu_utf8(joysticks, WIN_MF_POPUP, reinterpret_cast<uintptr_t>(popup), input_field_name(field));
	}
	for (int player : players)
	{
		// Captions count from 1 and commands from 0: player 0 is "Joystick 1" with the command
		// ID_JOYSTICK_0.
		char text[32];
		std::snprintf(text, sizeof(text), "Joystick %i", player + 1);
		win_append_menu_utf8(joysticks, 0, ID_JOYSTICK_0 + uint32_t(player), text);
	}
}

void refresh_views(win_window_info *window, host_menu *menu)
{
	host_menu *video = menu_find_path(menu, path_video, false);
	if (video == nullptr || window->target == nullptr)
		return;
	host_menu_item_info info;
	// The views sit above the pop-up's first separator and the rotation items below it. Deleting
	// position 0 until the separator comes up removes the old views only; without that separator
	// the rotation items would go too.
	while (host_menu_get_item(video, 0, &info) && (info.flags & HOST_MF_SEPARATOR) == 0)
		host_menu_delete_position(video, 0);
	const int current = render_target_get_view(window->target);
	// The limit equals the range of view commands that run_command accepts. The first view without
	// a name ends the list sooner.
	for (int view = 0; view < 1000; view++)
	{
		const char *name = render_target_get_view_name(window->target, view);
		if (name == nullptr)
			break;
		// Inserting at the view's own number keeps the views in order and above the separator.
		host_menu_insert(video, view, view == current ? HOST_MF_CHECKED : 0, ID_VIDEO_VIEW_0 + uint32_t(view), name, nullptr);
	}
}

void refresh_devices(running_machine *machine, host_menu *menu)
{
	host_menu *devices = menu_find_path(menu, path_devices, false);
	if (devices == nullptr)
		return;
	// Everything is rebuilt, since mounting, unmounting and tape commands change captions, ticks
	// and greying.
	host_menu_clear(devices);
	const std::vector<running_device *> slots = media_slots(machine);
	for (size_t d = 0; d < slots.size(); d++)
	{
		running_device *slot = slots[d];
		const image_device_info info = image_device_getinfo(slot);
		const bool mounted = image_is_mounted(slot);
		// First id of this slot's block; the second slot starts at ID_DEVICE_0 + 9.
		const uint32_t base = ID_DEVICE_0 + SLOT_ACTIONS * uint32_t(d);
		host_menu *popup = host_menu_create();
		win_append_menu_utf8(popup, 0, base + SLOT_MOUNT, "Mount...");
		if (info.creatable)
			win_append_menu_utf8(popup, 0, base + SLOT_CREATE, "Create...");
		win_append_menu_utf8(popup, mounted ? 0 : HOST_MF_GRAYED, base + SLOT_UNMOUNT, "Unmount");
		if (is_cassette_slot(slot))
		{
			// Only the user-interface bits are compared, as the state holds other bits too. An
			// empty slot counts as stopped, so its greyed "Pause/Stop" carries the tick.
			const int state = mounted ? (cassette_get_state(slot) & CASSETTE_MASK_UISTATE) : CASSETTE_STOPPED;
			const uint32_t off = mounted ? 0 : HOST_MF_GRAYED;
			win_append_menu_utf8(popup, WIN_MF_SEPARATOR, 0, nullptr);
			win_append_menu_utf8(popup, off | (state == CASSETTE_STOPPED ? HOST_MF_CHECKED : 0), base + SLOT_PAUSE, "Pause/Stop");
			win_append_menu_utf8(popup, off | (state == CASSETTE_PLAY ? HOST_MF_CHECKED : 0), base + SLOT_PLAY, "Play");
			// Recording needs a writable image as well as a mounted one.
			win_append_menu_utf8(popup, (mounted && image_is_writable(slot) ? 0 : HOST_MF_GRAYED) |
			                            (state == CASSETTE_RECORD ? HOST_MF_CHECKED : 0),
			                 base + SLOT_RECORD, "Record");
			win_append_menu_utf8(popup, off, base + SLOT_REWIND, "Rewind");
			win_append_menu_utf8(popup, off, base + SLOT_FASTFORWARD, "Fast Forward");
		}
		char caption[320];
		std::snprintf(caption, sizeof(caption), "%s: %s", info.instance_name, mounted ? image_basename(slot) : "[empty slot]");
		win_append_menu_utf8(devices, WIN_MF_POPUP, reinterpret_cast<uintptr_t>(popup), caption);
	}
}

/* ----- commands ----- */

void schedule_load(running_machine *machine, const char *filename) { machine_schedule_load(machine, filename); }
// This and schedule_load have the signature of the action that menu_state_file_dialog calls with
// the chosen name.
void schedule_save(running_machine *machine, const char *filename) { machine_schedule_save(machine, filename); }

// In a window the picture keeps its size: the bar's strip lies inside the
// client area, so the window shrinks or grows by the strip's height.
void toggle_bar(host_hwnd *hwnd)
{
	// Taken before the bar changes, because the resize below needs the difference. Hiding a bar 20
	// high gives 0 - 20 = -20, so a window 600 high becomes 580; showing it again gives +20.
	const int before = host_menu_bar_height(hwnd);
	host_menu *menu = host_menu_bar_get(hwnd);
	if (menu != nullptr)
	{
		// Stored before detaching, as the window no longer gives the menu out afterwards. The
		// entry lasts until the bar is shown again or the window is destroyed.
		hidden_menus[hwnd] = menu;
		host_menu_bar_attach(hwnd, nullptr, nullptr);
	}
	else
	{
		auto it = hidden_menus.find(hwnd);
		// A window with neither a shown nor a hidden menu was created without a bar and is left
		// unchanged.
		if (it == hidden_menus.end())
			return;
		host_menu_bar_attach(hwnd, it->second, dlg_font());
		hidden_menus.erase(it);
	}
	const win_window_info *window = static_cast<const win_window_info *>(host_get_window_data(hwnd));
	const int change = host_menu_bar_height(hwnd) - before;
	// A full-screen window keeps its size, and the bar then comes and goes inside it.
	if (window != nullptr && !window->full_screen && change != 0)
	{
		host_rect rect;
		host_get_window_rect(hwnd, &rect);
		host_set_window_pos(hwnd, HOST_Z_NONE, rect.left, rect.top, rect.right - rect.left,
		                    rect.bottom - rect.top + change, HOST_SWP_NOMOVE | HOST_SWP_NOZORDER);
	}
	host_invalidate(hwnd);
}

bool slot_command(win_window_info *window, uint32_t command)
{
	// Undoes the numbering of refresh_devices: the quotient is the slot and the remainder the
	// action.
	const int index = int(command - ID_DEVICE_0) / SLOT_ACTIONS;
	const int action = int(command - ID_DEVICE_0) % SLOT_ACTIONS;
	const std::vector<running_device *> slots = media_slots(window->machine);
	// An id without a slot counts as handled, so it is swallowed and not passed on to the window
	// procedure.
	if (index >= MENU_MAX_SLOTS || size_t(index) >= slots.size())
		return true;
	running_device *slot = slots[size_t(index)];
	switch (action)
	{
		case SLOT_MOUNT: menu_image_file_dialog(window, slot, false); break;
		case SLOT_CREATE: menu_image_file_dialog(window, slot, true); break;
		case SLOT_UNMOUNT: image_unload(slot); break;
		// The remaining actions are for tapes. Testing the slot again keeps such a command from
		// calling the cassette functions on another kind of device.
		default:
			if (!is_cassette_slot(slot))
				break;
			switch (action)
			{
				case SLOT_PAUSE: cassette_change_state(slot, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE); break;
				case SLOT_PLAY: cassette_change_state(slot, CASSETTE_PLAY, CASSETTE_MASK_UISTATE); break;
				case SLOT_RECORD: cassette_change_state(slot, CASSETTE_RECORD, CASSETTE_MASK_UISTATE); break;
				case SLOT_REWIND: cassette_seek(slot, -60.0, 1); break;
				case SLOT_FASTFORWARD: cassette_seek(slot, +60.0, 1); break;
				default: break;
			}
	}
	return true;
}

bool input_command(win_window_info *window, uint32_t command)
{
	running_machine *machine = window->machine;
	input_field_config *field;
	input_setting_config *setting;
	// Also catches the -1 that comes from an element command_of could not find; the command is
	// then swallowed.
	if (!element_at(machine, int(command - ID_INPUT_0), &field, &setting))
		return true;
	// element_at leaves field null when it finds a setting, so the owner is taken from the
	// setting. Its settings are read first to keep the other members as they are.
	if (setting != nullptr)
	{
		input_field_user_settings settings;
		input_field_get_user_settings(setting->field, &settings);
		settings.value = setting->value;
		input_field_set_user_settings(setting->field, &settings);
	}
	else
	{
		// The field's "Configure..." item: it opens the inputs of the category now selected. When
		// no setting matches the current value, nothing is shown.
		const input_setting_config *current = current_setting(field);
		if (current != nullptr)
			menu_input_dialog(machine, window, "Input", current->category, INPUT_BY_CATEGORY, 0);
	}
	return true;
}

// Every command but pause; false for an unknown one.
bool run_command(win_window_info *window, uint32_t command)
{
	// menu_bar_command calls this with the window's pause on, so the returns scattered below need
	// no clean-up of their own.
	running_machine *machine = window->machine;
	switch (command)
	{
		case ID_FILE_LOADSTATE:
			menu_state_file_dialog(window, DLG_FILE_OPEN, DLG_OFN_FILEMUSTEXIST, schedule_load);
			return true;
		case ID_FILE_SAVESTATE:
			// Saves under the remembered name without asking: the one menu_bar_prepare made from
			// the description, unless a dialog or menu_set_state_filename has replaced it.
			machine_schedule_save(machine, run_state.state_filename);
			return true;
		case ID_FILE_SAVESTATE_AS:
			menu_state_file_dialog(window, DLG_FILE_SAVE, DLG_OFN_OVERWRITEPROMPT, schedule_save);
			return true;
		case ID_FILE_SAVESCREENSHOT: video_save_active_screen_snapshots(machine); return true;
		case ID_FILE_EXIT: machine_schedule_exit(machine); return true;
		// Goes by way of a message; win_menu_window_proc does the pasting when it receives it.
		case ID_EDIT_PASTE: host_post_message(window->hwnd, WIN_WM_PASTE, 0, 0); return true;
		case ID_OPTIONS_CONFIGURATION: menu_setting_dialog(machine, window, "Driver Configuration", IPT_CONFIG); return true;
		case ID_OPTIONS_DIPSWITCHES: menu_setting_dialog(machine, window, "Dip Switches", IPT_DIPSWITCH); return true;
		case ID_OPTIONS_MISCINPUT:
			menu_input_dialog(machine, window, "Miscellaneous Input", 0, INPUT_BY_CLASS, INPUT_CLASS_MISC);
			return true;
		case ID_OPTIONS_TOGGLEMENUBAR: win_menu_toggle_bar(); return true;
		case ID_OPTIONS_SOFTRESET: machine_schedule_soft_reset(machine); return true;
		case ID_OPTIONS_HARDRESET: machine_schedule_hard_reset(machine); return true;
		case ID_OPTIONS_ANALOGCONTROLS: menu_analog_dialog(machine, window); return true;
		case ID_OPTIONS_FULLSCREEN: win_window_toggle_full_screen(); return true;
		case ID_OPTIONS_SHOWFPS: ui_set_show_fps(!ui_get_show_fps()); return true;
		case ID_OPTIONS_DEBUGGER:
		{
			running_device *cpu = debug_cpu_get_visible_cpu(machine);
			if (cpu != nullptr)
				debug_cpu_halt_with_message(cpu, "User-initiated break\n");
			return true;
		}
		case ID_KEYBOARD_EMULATED: ui_set_use_natural_keyboard(machine, 0); return true;
		case ID_KEYBOARD_NATURAL: ui_set_use_natural_keyboard(machine, 1); return true;
		case ID_KEYBOARD_CUSTOMIZE:
			menu_input_dialog(machine, window, "Emulated Keyboard", 0, INPUT_BY_CLASS, INPUT_CLASS_KEYBOARD);
			return true;
		case ID_VIDEO_ROTATE_0:
		case ID_VIDEO_ROTATE_90:
		case ID_VIDEO_ROTATE_180:
		case ID_VIDEO_ROTATE_270:
		{
			// Relies on the four rotation ids being consecutive and in the order of the table: 90
			// degrees is index 1 and gives 5.
			const int orientation = rotations[command - ID_VIDEO_ROTATE_0];
			if (window->target == nullptr)
				return true;
			render_target_set_orientation(window->target, orientation);
			// When this window shows the user interface's target, the interface container is given
			// the same orientation, so that the two turn together.
			if (window->target == render_get_ui_target())
			{
				render_container_user_settings settings;
				render_container_get_user_settings(render_container_get_ui(), &settings);
				settings.orientation = orientation;
				render_container_set_user_settings(render_container_get_ui(), &settings);
			}
			return true;
		}
		case ID_THROTTLE_50:
		case ID_THROTTLE_100:
		case ID_THROTTLE_200:
		case ID_THROTTLE_500:
		case ID_THROTTLE_1000:
			// The ids are consecutive, so the difference is the index: ID_THROTTLE_200 gives 2 and
			// thus 200. Throttling is switched on as well, since "Unlimited" may have switched it
			// off.
			video_set_speed_factor(speed_percent[command - ID_THROTTLE_50]);
			video_set_throttle(1);
			return true;
		case ID_THROTTLE_UNTHROTTLED: video_set_throttle(0); return true;
		case ID_FRAMESKIP_AUTO: video_set_frameskip(-1); return true;
		case ID_HELP_ABOUT: menu_show_help(window, "drux.chm::/windows/main.htm"); return true;
		case ID_HELP_ABOUTSYSTEM:
		{
			char topic[128];
			std::snprintf(topic, sizeof(topic), "drux.chm::/sysinfo/%s.htm", machine->gamedrv->name);
			menu_show_help(window, topic);
			return true;
		}
		default:
			break;
	}
	// From here on commands are told apart by range, after the single ids above. Levels past the
	// run's count are accepted but do nothing.
	if (command >= ID_FRAMESKIP_0 && command < ID_DEVICE_0)
	{
		if (int(command - ID_FRAMESKIP_0) < run_state.frameskip_count)
			video_set_frameskip(int(command - ID_FRAMESKIP_0));
		return true;
	}
	if (command >= ID_DEVICE_0 && command < ID_JOYSTICK_0)
		return slot_command(window, command);
	// Eight ids, matching the eight players that prepare_joysticks looks for.
	if (command >= ID_JOYSTICK_0 && command < ID_JOYSTICK_0 + 8)
	{
		menu_input_dialog(machine, window, "Joysticks/Controllers", int(command - ID_JOYSTICK_0), INPUT_BY_CLASS,
		                  INPUT_CLASS_CONTROLLER);
		return true;
	}
	// The range starts one early because command_of gives ID_INPUT_0 - 1 for an element that was
	// not found.
	if (command >= ID_INPUT_0 - 1 && command < ID_VIDEO_VIEW_0)
		return input_command(window, command);
	if (command >= ID_VIDEO_VIEW_0 && command < ID_VIDEO_VIEW_0 + 1000)
	{
		if (window->target != nullptr)
			render_target_set_view(window->target, int(command - ID_VIDEO_VIEW_0));
		return true;
	}
	return false;
}

// Called before the run state is used for a machine. A different one resets everything, after
// which the state file name is empty and the frameskip count -1 until menu_bar_prepare fills them
// in.
void make_run_state(running_machine *machine)
{
	if (run_state.machine == machine)
		return;
	// Must come before the assignment, because the reset clears the machine pointer too.
	menu_bar_reset();
	run_state.machine = machine;
}

} // namespace

/* ----- building, refreshing and running ----- */

host_menu *menu_load_resource(int resource)
{
	if (resource != MENU_RESOURCE_ID)
		return nullptr;
	// The bottom of the stack is the bar and its top the menu now being filled; titles holds the
	// captions of the open pop-ups. Inside "&Keyboard" the stack is bar, Options, Keyboard, and
	// titles is "&Options", "&Keyboard".
	std::vector<host_menu *> stack{ host_menu_create() };
	std::vector<const char *> titles;
	for (const resource_entry &e : menu_3300)
		switch (e.kind)
		{
			case ITEM: win_append_menu_utf8(stack.back(), e.flags, e.command, e.text); break;
			case SEPARATOR: win_append_menu_utf8(stack.back(), WIN_MF_SEPARATOR, 0, nullptr); break;
			case POPUP:
				stack.push_back(host_menu_create());
				titles.push_back(e.text);
				break;
			// A pop-up is appended to its parent only when complete. It has to be popped first, so
			// that stack.back() is the parent, and its caption is still the last title.
			case END:
			{
				host_menu *popup = stack.back();
				stack.pop_back();
				win_append_menu_utf8(stack.back(), WIN_MF_POPUP, reinterpret_cast<uintptr_t>(popup), titles.back());
				titles.pop_back();
				break;
			}
		}
	// With the pairs balanced only the bar is left. The caller owns it.
	return stack.front();
}

// Follows the captions one level at a time, and the first item that matches on a level is taken.
// Gives null when a caption is missing or when an item on the way has no pop-up and create is
// false.
host_menu *menu_find_path(host_menu *menu, const char *const *path, bool create)
{
	for (; menu != nullptr && *path != nullptr; path++)
	{
		host_menu *next = nullptr;
		bool found = false;
		host_menu_item_info info;
		for (int position = 0; host_menu_get_item(menu, position, &info); position++)
		{
			const char *text = (info.flags & HOST_MF_SEPARATOR) ? "-" : info.text;
			if (std::strcmp(text, *path) != 0)
				continue;
			found = true;
			next = info.submenu;
			// Turns a plain command into an empty pop-up in place; its command is gone afterwards.
			if (next == nullptr && create)
				next = host_menu_make_popup(menu, position);
			break;
		}
		if (!found)
			return nullptr;
		menu = next;
	}
	return menu;
}

// Meant to run once for each newly loaded menu: a second run on the same menu would append the
// frameskip levels again. Returns 1 when the Frameskip pop-up is missing, otherwise 0.
int menu_bar_prepare(running_machine *machine, host_menu *menu)
{
	make_run_state(machine);
	host_menu_delete_command(menu, ID_OPTIONS_PROFILER);
	if ((machine->debug_flags & DEBUG_FLAG_ENABLED) == 0)
		host_menu_delete_command(menu, ID_OPTIONS_DEBUGGER);

	// Worked out once for a run, so all of its menus offer the same levels.
	if (run_state.frameskip_count < 0)
	{
		int minimum = -1, maximum = -1;
		options_get_range_int(get_core_options(), "frameskip", &minimum, &maximum);
		// The range includes its maximum: 0 to 10 gives 11 levels. When the option reports no
		// maximum, the -1 stays and 10 is used.
		run_state.frameskip_count = (maximum < 0 ? 10 : maximum) + 1;
	}
	host_menu *frameskip = menu_find_path(menu, path_frameskip, false);
	if (frameskip == nullptr)
		return 1;
	for (int n = 0; n < run_state.frameskip_count; n++)
	{
		char text[16];
		std::snprintf(text, sizeof(text), "%i", n);
		win_append_menu_utf8(frameskip, 0, ID_FRAMESKIP_0 + uint32_t(n), text);
	}

	char about[256];
	std::snprintf(about, sizeof(about), "About %s (%s)...", machine->gamedrv->description, machine->gamedrv->name);
	host_menu_set_text(menu, ID_HELP_ABOUTSYSTEM, about);

	// Keeps letters, digits, white space and "(),." only, which drops path separators and colons
	// that menu_state_file_dialog would take for a directory. "Foo: Bar/2 (set 1)" becomes "Foo
	// Bar2 (set 1) State".
	std::string name;
	for (const char *c = machine->gamedrv->description; *c != 0; c++)
		if (std::isalnum(uint8_t(*c)) || std::isspace(uint8_t(*c)) || std::strchr("(),.", *c) != nullptr)
			name += *c;
	name += " State";
	copy_bounded(run_state.state_filename, sizeof(run_state.state_filename), name.c_str());
	return 0;
}

// Brings ticks, greying and the variable lists up to date with the machine; win_menu_window_proc
// calls it on HOST_WM_INITMENU. Items are addressed by command id, so captions may change without
// harm here.
void menu_bar_refresh(win_window_info *window, host_menu *menu)
{
	running_machine *machine = window->machine;
	make_run_state(machine);
	if (!run_state.joysticks_prepared)
		prepare_joysticks(machine, menu);

	const bool can_post = inputx_can_post(machine);
	const bool keyboard = any_field(machine, is_keyboard_field);
	const bool natural = ui_get_use_natural_keyboard(machine) != 0;
	set_item(menu, ID_FILE_SAVESTATE, false, run_state.state_filename[0] == 0);
	set_item(menu, ID_EDIT_PASTE, false, !can_post);
	set_item(menu, ID_OPTIONS_PAUSE, win_window_ui_is_paused(machine) != 0, false);
	set_item(menu, ID_OPTIONS_CONFIGURATION, false, !any_field(machine, is_config_field));
	set_item(menu, ID_OPTIONS_DIPSWITCHES, false, !any_field(machine, is_dip_field));
	set_item(menu, ID_OPTIONS_MISCINPUT, false, !any_field(machine, is_misc_field));
	set_item(menu, ID_OPTIONS_ANALOGCONTROLS, false, !any_field(machine, is_analog_field));
	set_item(menu, ID_OPTIONS_FULLSCREEN, !video_settings.windowed, false);
	set_item(menu, ID_OPTIONS_SHOWFPS, ui_get_show_fps() != 0, false);
	// Without a keyboard both modes are unticked and greyed. With one, natural mode also needs
	// inputx_can_post, so neither is ticked when it is on but posting is not possible.
	set_item(menu, ID_KEYBOARD_EMULATED, keyboard && !natural, !keyboard);
	set_item(menu, ID_KEYBOARD_NATURAL, keyboard && natural && can_post, !keyboard || !can_post);
	set_item(menu, ID_KEYBOARD_CUSTOMIZE, false, !keyboard);

	// Without a target -1 is used, which equals no rotation, so none is ticked. The same goes for
	// an orientation outside the four in the table.
	const int orientation = window->target != nullptr ? render_target_get_orientation(window->target) : -1;
	for (uint32_t i = 0; i < 4; i++)
		set_item(menu, ID_VIDEO_ROTATE_0 + i, orientation == rotations[i], false);

	const bool throttle = video_get_throttle() != 0;
	const int speed = video_get_speed_factor();
	// A speed is ticked only while throttling is on, so it never shares the tick with "Unlimited".
	// A speed factor outside the table ticks none.
	for (uint32_t i = 0; i < 5; i++)
		set_item(menu, ID_THROTTLE_50 + i, throttle && speed == speed_percent[i], false);
	set_item(menu, ID_THROTTLE_UNTHROTTLED, !throttle, false);

	const int frameskip = video_get_frameskip();
	set_item(menu, ID_FRAMESKIP_AUTO, frameskip < 0, false);
	for (int n = 0; n < run_state.frameskip_count; n++)
		set_item(menu, ID_FRAMESKIP_0 + uint32_t(n), frameskip == n, false);

	for_each_field(machine, [&](input_field_config *field) {
		if (!is_category_field(field))
			return;
		// Compared by pointer, so at most one setting of a field is ticked, and none when current
		// is null.
		const input_setting_config *current = current_setting(field);
		for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
			host_menu_check(menu, command_of(machine, setting), setting == current);
	});

	refresh_views(window, menu);
	refresh_devices(machine, menu);
}

bool menu_bar_command(win_window_info *window, uint32_t command)
{
	running_machine *machine = window->machine;
	// Kept out of the pause bracket below, so that the paused state read and reversed here is not
	// one the bracket has set.
	if (command == ID_OPTIONS_PAUSE)
	{
		machine_set_pause(machine, !win_window_ui_is_paused(machine));
		return true;
	}
	// Keeps the machine paused while the command and its dialogs run. The two calls must stay
	// paired, so early returns belong in run_command and not between them.
	win_window_ui_pause_window(machine, 1);
	const bool handled = run_command(window, command);
	win_window_ui_pause_window(machine, 0);
	return handled;
}

// Points into the run state, so the text changes with the next dialog, set or reset; copy it to
// keep it.
const char *menu_state_filename() { return run_state.state_filename; }

// A null or empty name greys "Save State" at the next refresh. A name too long for the buffer is
// cut.
void menu_set_state_filename(const char *name)
{
	copy_bounded(run_state.state_filename, sizeof(run_state.state_filename), name);
}

void menu_bar_reset()
{
	// Leaves hidden_menus alone, as those menus belong to windows and not to the run.
	run_state = menu_run_state{ nullptr, "", -1, false, false };
}

// Offers the remembered name, stores the chosen one and hands it to the action. Returns 1 when a
// name was chosen and 0 on cancel, which leaves the remembered name as it was.
int menu_state_file_dialog(win_window_info *window, int mode, uint32_t flags,
                           void (*action)(running_machine *machine, const char *filename))
{
	const std::string current = run_state.state_filename;
	const size_t sep = current.find_last_of("/\\:");
	// Keeps the separator at the end: "states/foo" gives the directory "states/" and the name
	// "foo.sta".
	const std::string directory = sep == std::string::npos ? std::string() : current.substr(0, sep + 1);
	auto ends_with_sta = [](const std::string &name) {
		if (name.size() < 3)
			return false;
		const std::string tail = name.substr(name.size() - 3);
		// Setting bit 0x20 turns capital letters into small ones, so "STA" counts too: 'S' is 0x53
		// and becomes 0x73, 's'.
		return (tail[0] | 0x20) == 's' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'a';
	};
	std::string initial = sep == std::string::npos ? current : current.substr(sep + 1);
	if (!ends_with_sta(initial))
		initial += ".sta";
	char filename[MENU_STATE_NAME_SIZE];
	copy_bounded(filename, sizeof(filename), initial.c_str());
	if (!file_dialog(window, mode, nullptr, "State Files (*.sta)|*.sta|All Files (*.*)|*.*|",
	                 directory.empty() ? nullptr : directory.c_str(), filename, sizeof(filename),
	                 flags | DLG_OFN_OPEN_FLAGS))
		return 0;
	std::string chosen = filename;
	// Only an absolute path gets the extension added; another name is passed on as it came from
	// the dialog.
	if (osd_path_is_absolute(chosen.c_str()) && !ends_with_sta(chosen))
		chosen += ".sta";
	// Stored before the action runs, so that a later "Save State" goes to the same file. The
	// action gets the stored copy, cut to the buffer if need be.
	copy_bounded(run_state.state_filename, sizeof(run_state.state_filename), chosen.c_str());
	action(window->machine, run_state.state_filename);
	return 1;
}

/* ----- the window layer's entries ----- */

int win_menu_create(running_machine *machine, void **menu)
{
	*menu = nullptr;
	// "newui" is one of the media core's options; without them there is no bar
	options_set *opts = get_core_options();
	// The option is looked for by name first, and options_get_bool is asked only when the set has
	// it.
	bool present = false;
	options_enumerator *names = options_enumerator_begin(opts);
	for (const char *name; !present && names != nullptr && (name = options_enumerator_next(names)) != nullptr;)
		present = std::strcmp(name, "newui") == 0;
	if (names != nullptr)
		options_enumerator_free(names);
	// Having no bar is a success: the result is 0 and the menu stays null.
	if (!present || !options_get_bool(opts, "newui"))
		return 0;
	host_menu *bar = menu_load_resource(MENU_RESOURCE_ID);
	if (bar == nullptr)
		return 1;
	if (menu_bar_prepare(machine, bar) != 0)
	{
		// The caller gets no pointer in this case, so the half-prepared bar has to be destroyed
		// here.
		host_menu_destroy(bar);
		return 1;
	}
	*menu = bar;
	return 0;
}

// Each window switches from its own state, so a window whose bar is hidden shows it while the
// others hide theirs.
void win_menu_toggle_bar()
{
	for (win_window_info *window = window_list; window != nullptr; window = window->next)
		if (window->hwnd != nullptr)
			toggle_bar(window->hwnd);
}

intptr_t win_menu_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	win_window_info *window = static_cast<win_window_info *>(host_get_window_data(hwnd));
	// The bar sees each message first, and one it uses goes no further; the window is redrawn
	// because the bar may look different now.
	if (window != nullptr && host_menu_bar_get(hwnd) != nullptr && host_menu_bar_message(hwnd, message, wparam, lparam))
	{
		host_invalidate(hwnd);
		return 0;
	}
	switch (message)
	{
		case HOST_WM_INITMENU:
			if (window != nullptr && host_menu_bar_get(hwnd) != nullptr)
				menu_bar_refresh(window, host_menu_bar_get(hwnd));
			return 0;
		case WIN_WM_PASTE:
			if (window != nullptr)
				ui_paste(window->machine);
			return 0;
		case HOST_WM_DESTROY:
		{
			// the window owns its menu, shown or hidden
			host_menu *menu = host_menu_bar_get(hwnd);
			// Detached before it is destroyed, so the window does not keep a pointer to a freed
			// menu.
			host_menu_bar_attach(hwnd, nullptr, nullptr);
			auto it = hidden_menus.find(hwnd);
			if (it != hidden_menus.end())
			{
				// With the bar hidden, the window itself has no menu, and the one to destroy is
				// the stored one. Erasing the entry keeps a later window with the same handle from
				// picking up a freed menu.
				menu = it->second;
				hidden_menus.erase(it);
			}
			host_menu_destroy(menu);
			break;
		}
		case HOST_WM_COMMAND:
			// The low 16 bits hold the command id. A command that menu_bar_command does not know
			// goes on to win_window_proc.
			if (window != nullptr && menu_bar_command(window, uint32_t(wparam & 0xffff)))
				return 0;
			break;
		default:
			break;
	}
	return win_window_proc(hwnd, message, wparam, lparam);
}

// Takes the pointer that win_menu_create gave out. From here on the menu belongs to the window,
// and the HOST_WM_DESTROY case frees it.
void win_menu_attach(host_hwnd *hwnd, void *menu)
{
	host_menu_bar_attach(hwnd, static_cast<host_menu *>(menu), dlg_font());
	host_window_want_keys(hwnd, true);
}

void win_menu_draw_bar(win_window_info *window)
{
	host_hwnd *hwnd = window->hwnd;
	host_rect client;
	host_get_client_rect(hwnd, &client);
	// Static, so its memory is reused from one draw to the next; two draws must therefore not run
	// at the same time.
	static std::vector<uint32_t> pixels;
	// Negative sizes count as 0. Each draw starts from zeroed pixels, so nothing of the former one
	// shows through where the bar draws nothing.
	pixels.assign(size_t(std::max(client.right, 0)) * size_t(std::max(client.bottom, 0)), 0);
	// The last argument is the row length in pixels, equal to the width because the rows are
	// packed without gaps.
	host_menu_bar_composite(hwnd, pixels.data(), client.right, client.bottom, client.right);
	host_window_present_xrgb(hwnd, pixels.data(), client.right, client.bottom, client.right);
}
