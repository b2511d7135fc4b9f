// corehooks.h - what the core calls of the libraries above it: the media
// core's start-up steps, listings, menus and image queries, and the list of
// systems.
//
// The core links below the media core and the systems, so it reaches them
// only through this record. A program fills it at start: the media core
// with druxhooks_register (src/drux/druxhooks.h), the driver list with
// corehooks_set_driver_list. Any member may stay null; the core then runs
// with no images, no media options or listings, and no systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class running_machine;
class running_device;
struct game_driver;
struct options_set;
struct _machine_config;
struct _ui_menu;
struct wave_tape;

struct core_hooks
{
	// The systems, null-terminated; set through corehooks_set_driver_list.
	const game_driver *const *driver_list;

	// Run-loop steps: before the devices start, and once they and the
	// driver have started (it registers the images' exit step).
	void (*image_device_init)(running_machine *machine);
	void (*image_postdevice_init)(running_machine *machine);
	// Registers the image directories' configuration section.
	void (*image_dirs_config_init)(running_machine *machine);
	// The media options of the core option set; 1 on success.
	int (*druxopts_add_options)(options_set *opts);
	// -validate's check of a record's image devices; 0 when they pass.
	int (*image_validity_check)(const game_driver *driver, const _machine_config *config);

	// Front end.
	void (*clidrux_display_help)();
	int (*clidrux_listmedia)(options_set *opts, const char *gamename);
	int (*clidrux_listsoftware)(options_set *opts, const char *gamename);
	void (*clidrux_identify_software)(options_set *opts, const char *hash, int length, int *found);
	void (*xml_print_drux_extras)(FILE *out, const game_driver *gamedrv, const _machine_config *config);

	// User interface: the media items of the main menu, and the per-frame
	// status display of the image devices.
	void (*ui_drux_main_menu_populate)(running_machine *machine, _ui_menu *menu);
	void (*image_display_status_all)(running_machine *machine);
	// The start menu's refusal of a system that cannot start without media
	// (it starts with none); false when it needs none.
	bool (*image_media_refusal)(const game_driver *driver, char *text, size_t size);
	// The refusal of a hard reset of the running machine whose start would
	// fail for want of media (a mandatory slot emptied); false when it can.
	bool (*image_reset_refusal)(running_machine *machine, char *text, size_t size);
	// The options of a system's media slots, as "-cart1 (cartridge1), ...";
	// false when it has none.
	bool (*image_slot_options)(const game_driver *driver, char *text, size_t size);
	// Before another system starts from the menu: the machine's media
	// options forgotten, so that the next system starts with its own.
	void (*image_forget_media)(running_machine *machine);

	// The mounted images, for the cheat database's CRCs.
	bool (*is_image_device)(const running_device *device);
	bool (*image_slot_exists)(running_device *image);
	bool (*image_is_mounted)(running_device *image);
	uint32_t (*image_crc)(running_device *image);

	// The tape the cassette sound device plays.
	const wave_tape *cassette_tape;
};

extern core_hooks corehooks;

// Sets the list of systems (null for none) and empties the name lookup
// cache, whose entries index the list.
void corehooks_set_driver_list(const game_driver *const *list);
// The registered list, or an empty one.
const game_driver *const *corehooks_driver_list();
