// softlist.h - software lists: XML catalogues of the software of one kind
// of medium ("<list>.xml" along "hashpath"), and the software-list device
// through which a system names the lists that fit it.
//
//   <softwarelist name="..." description="...">
//     <software name="..." cloneof="..." supported="yes|partial|no">
//       <description>..</description> <year>..</year> <publisher>..</publisher>
//       <part name="cart" interface="..." feature="...">
//         <dataarea name="rom" size="(decimal)">
//           <rom name="..." size="(decimal)" crc="..." sha1="..." offset="(hex)"
//                status="baddump|nodump" loadflag="..." value="(fill)"/>
//
// A list is parsed once per open, in 1,024-byte blocks, keeping only the
// entries whose names match the pattern; everything it holds lives in the
// list's pool and goes when it is closed. An image device given a software
// name loads the item's part into memory regions "<device tag>:<area>".
// Two menus browse the system's lists and load an entry from them.
#pragma once

#include "emu/devintrf.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/uimenu.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class running_machine;
class running_device;
struct options_set;
struct softlist_file;

struct _software_part
{
	const char *name;
	const char *interface_;
	const char *feature;       // or null
	rom_entry * romdata;       // region and ROM entries, ended by an end entry
};
typedef _software_part software_part;

struct _software_info
{
	const char *     name;
	const char *     description;
	const char *     parent;      // "cloneof", or null
	const char *     year;
	const char *     publisher;
	uint32_t         supported;   // SOFTWARE_SUPPORTED_*
	software_part *  parts;       // ended by a part whose name is null
	_software_info * next;        // in an open list: the next entry kept
};
typedef _software_info software_info;

enum
{
	SOFTWARE_SUPPORTED_YES = 0,
	SOFTWARE_SUPPORTED_PARTIAL,
	SOFTWARE_SUPPORTED_NO
};

// Receives each problem as "[line:column]: text\n".
typedef void (*softlist_error_func)(const char *message);

// Null when the file is not found or the name would leave the hash
// directory. The flag is not used.
softlist_file *softlist_open_options(options_set *opts, const char *listname, int flag, softlist_error_func error_proc);
softlist_file *softlist_open(options_set *opts, const char *listname);
void softlist_close(softlist_file *list);
const char *softlist_description(softlist_file *list);

// Parses the list keeping the entries whose names match the pattern (the
// wildcard comparison of the driver names); the first of them, or null.
software_info *softlist_find(softlist_file *list, const char *pattern);
software_info *softlist_first(softlist_file *list);
software_info *softlist_next(softlist_file *list);

// The first part with that name and interface (either null: any); null for
// none.
software_part *softlist_find_part(software_info *entry, const char *partname, const char *interface_);
software_part *softlist_next_part(software_part *part);

// "list:software:part", "software:part" or "software"; missing pieces are
// null, the others copies in the machine's pool (free them with
// softlist_free_name).
void softlist_split_name(running_machine *machine, const char *text, char **listname, char **software, char **part);
void softlist_free_name(running_machine *machine, char *piece);

// True when the text named an item of the system's lists (or of a list it
// names) with a part for the device: its data areas are loaded into memory
// regions and the entry, part and "list:software:part" come back as copies
// in the machine's pool.
bool softlist_load_software(running_device *image, const char *text, software_info **entry, software_part **part,
                            char **full_name);

/* ----- menus ----- */

// The lists of the system's "software_list" devices, by description; one
// selected opens the menu of its entries.
void softlist_menu_lists(running_machine *machine, ui_menu *menu, void *parameter, void *state);
// The entries of the list named in the state (a pointer to the list name):
// name and description. One selected is loaded by name into the first image
// device with the interface of the entry's first part.
void softlist_menu_entries(running_machine *machine, ui_menu *menu, void *parameter, void *state);

/* ----- the software-list device ----- */

#define SOFTWARE_LIST_SLOTS 10

// The inline configuration: the names of the lists.
struct softlist_config
{
	const char *list_name[SOFTWARE_LIST_SLOTS];
};

void softlist_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
int softlist_validity_check(const game_driver *driver, const device_config *device);

#define SOFTWARE_LIST softlist_device_get_info
#define SOFTWARE_LIST_TAG "software_list"

#define MCONFIG_SOFTWARE_LIST_ADD(slot, name) \
	MCONFIG_DEVICE_ADD(SOFTWARE_LIST_TAG, SOFTWARE_LIST, 0) \
	MCONFIG_SOFTWARE_LIST_CONFIG(slot, name)
#define MCONFIG_SOFTWARE_LIST_MODIFY() MCONFIG_DEVICE_MODIFY(SOFTWARE_LIST_TAG)
#define MCONFIG_SOFTWARE_LIST_CONFIG(slot, name) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(softlist_config, list_name) + (slot) * sizeof(const char *), \
	                              static_cast<const char *>(name))

// The list names of the "software_list" devices of a configuration, in
// configuration order: calls func(listname) for each non-empty slot of the
// first nine.
template<typename Func>
void softlist_for_each_list(const tagged_device_list<device_config> &devices, Func func)
{
	for (const device_config *device = devices.head; device != nullptr; device = device->next)
	{
		if (std::strcmp(dynstr_text(&device->tag), SOFTWARE_LIST_TAG) != 0 || device->inline_config == nullptr)
			continue;
		const softlist_config *config = static_cast<const softlist_config *>(device->inline_config);
		for (int slot = 0; slot < SOFTWARE_LIST_SLOTS - 1; slot++)
			if (config->list_name[slot] != nullptr && config->list_name[slot][0] != 0)
				func(config->list_name[slot]);
	}
}
