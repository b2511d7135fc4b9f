// filemngr.cpp - image information, the file manager and its file
// selector, new image creation and the overwrite confirmation.
#include "drux/filemngr.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "drux/tapectrl.h"
#include "drux/utils.h"
#include "drux/zippath.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/driver.h"
#include "emu/render.h"
#include "emu/ui.h"
#include "lib/util/dynstr.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace {

/* ----- shared state ----- */

struct file_manager_menu_state
{
	running_device *selected_device;
	dynstr *        current_directory;
	dynstr *        current_file;
};

enum file_selector_entry_type
{
	SELECTOR_ENTRY_TYPE_EMPTY = 0,
	SELECTOR_ENTRY_TYPE_CREATE,
	SELECTOR_ENTRY_TYPE_DRIVE,
	SELECTOR_ENTRY_TYPE_DIRECTORY,
	SELECTOR_ENTRY_TYPE_FILE
};

struct file_selector_entry
{
	file_selector_entry_type type;
	std::string              basename;
	std::string              fullpath;
};

struct file_selector_menu_state
{
	std::vector<file_selector_entry> *entries;
};

struct file_create_menu_state
{
	file_manager_menu_state *manager;
	int                      confirm_save_as_yes;
	char                     filename_buffer[1024];
};

enum
{
	ITEMREF_NEW_IMAGE_NAME = 1,
	ITEMREF_CREATE,
	ITEMREF_NO = 4,
	ITEMREF_YES
};

void *ref(uintptr_t value)
{
	return reinterpret_cast<void *>(value);
}

void *handler_ref(ui_menu_handler handler)
{
	return reinterpret_cast<void *>(handler);
}

void destroy_manager_state(ui_menu *, void *state)
{
	file_manager_menu_state *manager = static_cast<file_manager_menu_state *>(state);
	if (manager->current_directory != nullptr)
		dynstr_free(manager->current_directory);
	if (manager->current_file != nullptr)
		dynstr_free(manager->current_file);
}

file_manager_menu_state *manager_state(ui_menu *menu, void *state)
{
	if (state == nullptr)
		state = menu->state;
	if (state == nullptr)
	{
		file_manager_menu_state *manager =
		    static_cast<file_manager_menu_state *>(ui_menu_alloc_state(menu, sizeof(file_manager_menu_state), destroy_manager_state));
		manager->current_directory = dynstr_new();
		manager->current_file = dynstr_new();
		state = manager;
	}
	return static_cast<file_manager_menu_state *>(state);
}

void destroy_selector_state(ui_menu *, void *state)
{
	delete static_cast<file_selector_menu_state *>(state)->entries;
}

file_selector_menu_state *selector_state(ui_menu *menu, void *state)
{
	if (state == nullptr)
		state = menu->state;
	if (state == nullptr)
	{
		file_selector_menu_state *selector =
		    static_cast<file_selector_menu_state *>(ui_menu_alloc_state(menu, sizeof(file_selector_menu_state), destroy_selector_state));
		selector->entries = new std::vector<file_selector_entry>();
		state = selector;
	}
	return static_cast<file_selector_menu_state *>(state);
}

file_create_menu_state *create_state(ui_menu *menu, void *parameter, void *state)
{
	if (state == nullptr)
		state = menu->state;
	if (state == nullptr)
	{
		file_create_menu_state *create =
		    static_cast<file_create_menu_state *>(ui_menu_alloc_state(menu, sizeof(file_create_menu_state), nullptr));
		create->manager = static_cast<file_manager_menu_state *>(parameter);
		state = create;
	}
	return static_cast<file_create_menu_state *>(state);
}

void push_menu(running_machine *machine, ui_menu *menu, ui_menu_handler handler, void *parameter)
{
	ui_menu_stack_push(ui_menu_alloc(machine, menu->container, handler, parameter));
}

bool directory_listable(const char *path)
{
	zippath_directory *directory;
	if (zippath_opendir(path, &directory) != FILERR_NONE)
		return false;
	zippath_closedir(directory);
	return true;
}

/* ----- custom renderers ----- */

void draw_selected_filename(running_machine *, ui_menu *, void *, void *selectedref, float, float, float x,
                            float, float x2, float y2)
{
	running_device *device = static_cast<running_device *>(selectedref);
	if (device == nullptr || !image_is_mounted(device))
		return;
	filemanager_draw_text_box(image_filename(device), 1, x, x2, y2, ui_get_line_height());
}

// The selector's and the creation menu's parameter is the manager's state.
void draw_current_directory(running_machine *, ui_menu *menu, void *, void *, float, float, float x, float y,
                            float x2, float)
{
	const file_manager_menu_state *manager = static_cast<const file_manager_menu_state *>(menu->parameter);
	filemanager_draw_text_box(dynstr_text(manager->current_directory), -1, x, x2, y, ui_get_line_height());
}

/* ----- the selector's entries ----- */

bool entry_before(const file_selector_entry &a, const file_selector_entry &b)
{
	if (a.type != b.type)
		return a.type < b.type;
	const int nocase = strcasecmp(a.basename.c_str(), b.basename.c_str());
	if (nocase != 0)
		return nocase < 0;
	return a.basename < b.basename;
}

void insert_entry(std::vector<file_selector_entry> &entries, file_selector_entry entry)
{
	entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, entry_before), std::move(entry));
}

} // anonymous namespace

/* ----- the main menu's entries ----- */

void ui_drux_main_menu_populate(running_machine *machine, ui_menu *menu)
{
	ui_menu_item_append(menu, "Image Information", nullptr, 0, handler_ref(ui_drux_menu_image_info));
	ui_menu_item_append(menu, "File Manager", nullptr, 0, handler_ref(filemanager_menu));
	ui_menu_item_append(menu, "Software", nullptr, 0, handler_ref(softlist_menu_lists));
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == CASSETTE)
		{
			ui_menu_item_append(menu, "Tape Control", nullptr, 0, handler_ref(tapecontrol_menu));
			break;
		}
}

/* ----- image information ----- */

void ui_drux_menu_image_info_populate(running_machine *machine, ui_menu *menu)
{
	dynstr text;
	dynstr_init(&text);
	dynstr_printf(&text, "%s\n\n", machine->gamedrv->description);
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		if (!image_is_mounted(device))
		{
			dynstr_catprintf(&text, "%s: ---\n", image_device_name(device));
			continue;
		}
		dynstr_catprintf(&text, "%s: %s\n", image_device_name(device), image_basename(device));
		const char *longname = image_longname(device);
		const char *noext = image_basename_noext(device);
		if (longname != nullptr && longname[0] != '\0' && (noext == nullptr || strcasecmp(longname, noext) != 0))
			dynstr_catprintf(&text, "%s\n", longname);
		const char *manufacturer = image_manufacturer(device);
		if (manufacturer != nullptr)
		{
			dynstr_catprintf(&text, "%s", manufacturer);
			const char *year = trim_spaces_static(image_year(device));
			if (year != nullptr && year[0] != '\0')
				dynstr_catprintf(&text, ", %s", image_year(device));
			dynstr_catprintf(&text, "\n");
		}
		const char *playable = image_playable(device);
		if (playable != nullptr)
			dynstr_catprintf(&text, "%s\n", playable);
	}
	ui_menu_item_append(menu, dynstr_text(&text), nullptr, MENU_FLAG_MULTILINE, nullptr);
	dynstr_destroy(&text);
}

void ui_drux_menu_image_info(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
		ui_drux_menu_image_info_populate(machine, menu);
	ui_menu_process(machine, menu, 0);
}

/* ----- the file manager ----- */

namespace {

// What a slot's line shows it holds: the image's name, or "---".
const char *slot_line_text(running_device *device)
{
	return image_is_mounted(device) ? image_basename(device) : "---";
}

// Whether a line no longer shows what its slot holds (a mount or unmount
// since it was built, in the selector or elsewhere).
bool slot_lines_stale(const ui_menu *menu)
{
	for (int i = 0; i < menu->numitems; i++)
	{
		const ui_menu_item &item = menu->item[i];
		if (item.ref != nullptr && std::strcmp(item.subtext != nullptr ? item.subtext : "",
		                                       slot_line_text(static_cast<running_device *>(item.ref))) != 0)
			return true;
	}
	return false;
}

} // anonymous namespace

void filemanager_menu_populate(running_machine *machine, ui_menu *menu, void *state)
{
	manager_state(menu, state);
	if (ui_menu_populated(menu))
	{
		if (!slot_lines_stale(menu))
			return;
		ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
	}
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device(device))
			ui_menu_item_append(menu, image_device_name(device), slot_line_text(device), 0, device);
	ui_menu_set_custom_render(menu, draw_selected_filename, 0.0f, ui_get_line_height() + 0.03f);
}

void filemanager_menu_event(running_machine *machine, ui_menu *menu, void *state, const ui_menu_event *event)
{
	file_manager_menu_state *manager = manager_state(menu, state);
	if (event->iptkey != IPT_UI_SELECT || event->itemref == nullptr)
		return;
	running_device *device = static_cast<running_device *>(event->itemref);
	manager->selected_device = device;
	if (image_is_mounted(device))
	{
		dynstr parent;
		dynstr_init(&parent);
		zippath_parent(&parent, image_filename(device));
		image_set_working_directory(device, dynstr_text(&parent));
		dynstr_destroy(&parent);
	}
	if (!directory_listable(image_working_directory(device)))
		image_set_working_directory(device, "");
	dynstr_copy_cstr(manager->current_directory, image_working_directory(device));
	dynstr_copy_cstr(manager->current_file, image_is_mounted(device) ? image_basename(device) : "");
	push_menu(machine, menu, file_selector_menu, manager);
}

void filemanager_menu(running_machine *machine, ui_menu *menu, void *, void *state)
{
	state = manager_state(menu, state);
	filemanager_menu_populate(machine, menu, state);
	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr)
		filemanager_menu_event(machine, menu, state, event);
}

/* ----- the file selector ----- */

void file_selector_menu_populate(running_machine *, ui_menu *menu, void *parameter, void *state)
{
	file_selector_menu_state *selector = selector_state(menu, state);
	if (ui_menu_populated(menu))
		return;
	file_manager_menu_state *manager = static_cast<file_manager_menu_state *>(parameter);
	std::vector<file_selector_entry> &entries = *selector->entries;
	entries.clear();

	zippath_directory *directory;
	const char *path = dynstr_text(manager->current_directory);
	if (zippath_opendir(path, &directory) != FILERR_NONE)
		return;

	insert_entry(entries, { SELECTOR_ENTRY_TYPE_EMPTY, "", "" });
	if (image_device_getinfo(manager->selected_device).creatable && !zippath_is_zip(directory))
		insert_entry(entries, { SELECTOR_ENTRY_TYPE_CREATE, "", "" });
	for (int n = 0; const char *drive = osd_logical_drive_name(n); n++)
		insert_entry(entries, { SELECTOR_ENTRY_TYPE_DRIVE, drive, drive });
	dynstr joined;
	dynstr_init(&joined);
	while (const osd_directory_entry *dirent = zippath_readdir(directory))
	{
		if (dirent->type != ENTTYPE_FILE && dirent->type != ENTTYPE_DIR)
			continue;
		zippath_combine(&joined, path, dirent->name);
		insert_entry(entries, { dirent->type == ENTTYPE_DIR ? SELECTOR_ENTRY_TYPE_DIRECTORY : SELECTOR_ENTRY_TYPE_FILE,
		                        dirent->name, dynstr_text(&joined) });
	}
	dynstr_destroy(&joined);
	zippath_closedir(directory);

	const char *current_file = dynstr_text(manager->current_file);
	file_selector_entry *selected = nullptr;
	for (file_selector_entry &entry : entries)
	{
		static const char *const subtexts[] = { nullptr, nullptr, "[DRIVE]", "[DIR]", "[FILE]" };
		const char *text = entry.type == SELECTOR_ENTRY_TYPE_EMPTY    ? "[empty slot]"
		                   : entry.type == SELECTOR_ENTRY_TYPE_CREATE ? "[create]"
		                                                               : entry.basename.c_str();
		ui_menu_item_append(menu, text, subtexts[entry.type], 0, &entry);
		if (selected == nullptr &&
		    ((current_file[0] != '\0' && entry.type == SELECTOR_ENTRY_TYPE_FILE &&
		      strcasecmp(entry.basename.c_str(), current_file) == 0) ||
		     (current_file[0] == '\0' && entry.basename == "..")))
			selected = &entry;
	}
	if (selected != nullptr)
		ui_menu_set_selection(menu, selected);
	ui_menu_set_custom_render(menu, draw_current_directory, ui_get_line_height() + 0.03f, 0.0f);
}

void file_selector_menu_event(running_machine *machine, ui_menu *menu, void *parameter, void *,
                              const ui_menu_event *event)
{
	file_manager_menu_state *manager = static_cast<file_manager_menu_state *>(parameter);
	if (event->iptkey != IPT_UI_SELECT || event->itemref == nullptr)
		return;
	const file_selector_entry *entry = static_cast<const file_selector_entry *>(event->itemref);
	switch (entry->type)
	{
		case SELECTOR_ENTRY_TYPE_EMPTY:
			image_unload(manager->selected_device);
			ui_menu_stack_pop(machine);
			break;
		case SELECTOR_ENTRY_TYPE_CREATE:
			push_menu(machine, menu, file_create_menu, manager);
			break;
		case SELECTOR_ENTRY_TYPE_FILE:
			image_load_existing(manager->selected_device, entry->fullpath.c_str());
			ui_menu_stack_pop(machine);
			break;
		case SELECTOR_ENTRY_TYPE_DRIVE:
		case SELECTOR_ENTRY_TYPE_DIRECTORY:
			if (!directory_listable(entry->fullpath.c_str()))
			{
				ui_popup_time(1, "Error accessing %s", entry->fullpath.c_str());
				break;
			}
			dynstr_copy_cstr(manager->current_directory, entry->fullpath.c_str());
			ui_menu_reset(menu, UI_MENU_RESET_SELECT_FIRST);
			break;
	}
}

void file_selector_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	file_selector_menu_state *selector = selector_state(menu, state);
	file_selector_menu_populate(machine, menu, parameter, selector);
	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr)
		file_selector_menu_event(machine, menu, parameter, selector, event);
}

/* ----- creating an image ----- */

bool file_create_char_allowed(uint32_t unichar)
{
	if (unichar < 0x21 || unichar > 0x7e)
		return false;
	return std::strchr("\"*+/:;<=>?\\`|", int(unichar)) == nullptr;
}

void file_create_menu_populate(running_machine *, ui_menu *menu, void *parameter, void *state)
{
	file_create_menu_state *create = create_state(menu, parameter, state);
	const bool naming = ui_menu_get_selection(menu) == ref(ITEMREF_NEW_IMAGE_NAME);
	ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
	std::string name = create->filename_buffer;
	if (naming)
		name += "_";
	ui_menu_item_append(menu, "New Image Name:", name.c_str(), 0, ref(ITEMREF_NEW_IMAGE_NAME));
	ui_menu_item_append(menu, "---", nullptr, 0, nullptr);
	ui_menu_item_append(menu, "Create", nullptr, 0, ref(ITEMREF_CREATE));
	ui_menu_set_custom_render(menu, draw_current_directory, ui_get_line_height() + 0.03f, 0.0f);
}

namespace {

// Creates the image at the typed name in the current directory.
void create_new_image(running_machine *machine, ui_menu *menu, file_create_menu_state *create)
{
	file_manager_menu_state *manager = create->manager;
	dynstr path;
	dynstr_init(&path);
	zippath_combine(&path, dynstr_text(manager->current_directory), create->filename_buffer);
	osd_directory_entry *entry = osd_stat(dynstr_text(&path));
	const int type = entry != nullptr ? entry->type : -1;
	std::free(entry);

	if (type == ENTTYPE_DIR || !name_stays_in_directory(create->filename_buffer))
		ui_popup_time(5, "Cannot save over directory");
	else if (type != -1 && !create->confirm_save_as_yes)
		push_menu(machine, menu, file_overwrite_confirm_menu, create);
	else
	{
		create->confirm_save_as_yes = 0;
		if (image_create(manager->selected_device, dynstr_text(&path), nullptr, nullptr) != 0)
			ui_popup_time(1, "Error: %s", image_error(manager->selected_device));
		else
		{
			// leave the creation and the selector menus
			ui_menu_stack_pop(machine);
			ui_menu_stack_pop(machine);
		}
	}
	dynstr_destroy(&path);
}

} // anonymous namespace

void file_create_menu_event(running_machine *machine, ui_menu *menu, void *parameter, void *state,
                            const ui_menu_event *event)
{
	file_create_menu_state *create = create_state(menu, parameter, state);
	if (event == nullptr)
		return;
	if (event->iptkey == IPT_SPECIAL && event->itemref == ref(ITEMREF_NEW_IMAGE_NAME))
	{
		const size_t length = std::strlen(create->filename_buffer);
		if (event->unichar == 8)
		{
			if (length > 0)
				create->filename_buffer[length - 1] = '\0';
		}
		else if (file_create_char_allowed(event->unichar) && length + 1 < sizeof(create->filename_buffer))
		{
			create->filename_buffer[length] = char(event->unichar);
			create->filename_buffer[length + 1] = '\0';
		}
	}
	else if (event->iptkey == IPT_UI_SELECT &&
	         (event->itemref == ref(ITEMREF_NEW_IMAGE_NAME) || event->itemref == ref(ITEMREF_CREATE)))
		create_new_image(machine, menu, create);
}

void file_create_menu(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	file_create_menu_state *create = create_state(menu, parameter, state);
	file_create_menu_populate(machine, menu, parameter, create);
	if (create->confirm_save_as_yes)
	{
		// the confirmation said yes: as if "Create" had been selected
		create_new_image(machine, menu, create);
		return;
	}
	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	file_create_menu_event(machine, menu, parameter, create, event);
}

/* ----- overwrite confirmation ----- */

void file_overwrite_confirm_menu_event(running_machine *machine, ui_menu *, void *parameter, const ui_menu_event *event)
{
	if (event == nullptr || event->iptkey != IPT_UI_SELECT)
		return;
	if (event->itemref == ref(ITEMREF_YES))
		static_cast<file_create_menu_state *>(parameter)->confirm_save_as_yes = 1;
	if (event->itemref == ref(ITEMREF_YES) || event->itemref == ref(ITEMREF_NO))
		ui_menu_stack_pop(machine);
}

void file_overwrite_confirm_menu(running_machine *machine, ui_menu *menu, void *parameter, void *)
{
	if (!ui_menu_populated(menu))
	{
		ui_menu_item_append(menu, "File Already Exists - Overide?", nullptr, MENU_FLAG_DISABLE, nullptr);
		ui_menu_item_append(menu, "---", nullptr, MENU_FLAG_DISABLE, nullptr);
		ui_menu_item_append(menu, "No", nullptr, 0, ref(ITEMREF_NO));
		ui_menu_item_append(menu, "Yes", nullptr, 0, ref(ITEMREF_YES));
	}
	file_overwrite_confirm_menu_event(machine, menu, parameter, ui_menu_process(machine, menu, 0));
}

/* ----- the text boxes of the renderers ----- */

void filemanager_draw_text_box(const char *text, int direction, float x0, float x1, float y, float line_height)
{
	render_container *container = render_container_get_ui();
	float width;
	ui_draw_text_full(container, text, 0.0f, 0.0f, 1.0f, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NONE, 0xffffffff,
	                  0xff000000, &width, nullptr);
	width += 0.02f;
	const float menu_width = x1 - x0;
	const float box_width = std::max(width, menu_width);
	const float bx0 = 0.5f - box_width * 0.5f;
	const float bx1 = bx0 + box_width;
	const float by0 = direction < 0 ? y - 0.01f - line_height - 0.02f : y + 0.01f;
	const float by1 = by0 + line_height + 0.02f;
	ui_draw_outlined_box(container, bx0, by0, bx1, by1, 0xe0101030);
	ui_draw_text_full(container, text, bx0 + 0.01f, by0 + 0.01f, bx1 - bx0 - 0.02f, JUSTIFY_CENTER, WRAP_TRUNCATE,
	                  DRAW_NORMAL, 0xffffffff, 0xff000000, nullptr, nullptr);
}
