// druxopts.h - the media core's options: its static table and the options
// of a system's image devices ("cartridge;cart", "floppydisk1;flop1" ...),
// added once the system is named, read at start-up and written back at exit.
#pragma once

#include <cstddef>

struct options_set;
struct game_driver;
struct image_device_info;
struct _machine_config;
class running_machine;
class running_device;

// Adds "DRUX SPECIFIC OPTIONS" and the hook that adds a system's device
// options once "<UNADORNED0>" is set. 1 on success, 0 when out of memory.
int druxopts_add_options(options_set *opts);
// Adds the device options of the named system, once.
void druxopts_system_name_callback(options_set *opts, const char *value);
// A "DRUX DEVICES" header and one option per image device of the system;
// after the first system, only the options the options lack.
void druxopts_add_device_options(options_set *opts, const game_driver *driver);
// The value of the device's option in the core options; null without
// device options.
const char *druxopts_get_device_image(const image_device_info *info);
// Stores the device's mounted file name (or "") into its option; fatal
// without device options.
void extract_device_options_for_device(options_set *opts, const game_driver *driver, const _machine_config *config,
                                       int device_index, running_device *image);
// The refusal of a system started with no media whose start needs a file
// in some slot (its must-be-loaded devices): which slots, and the options
// that give them. False, and nothing written, when it needs none.
bool druxopts_media_refusal(const game_driver *driver, char *text, size_t size);
// The refusal of a hard reset while a slot the system cannot start without
// is empty (unmounted since the start): which slots. False, and nothing
// written, when every such slot holds an image.
bool druxopts_reset_refusal(running_machine *machine, char *text, size_t size);
// The options of the record's media slots, "-cart1 (cartridge1), ..."; false
// when it has none.
bool druxopts_slot_options(const game_driver *driver, char *text, size_t size);
// Before another system starts from the menu: the machine's device options
// back to their defaults, so that no medium of this system reaches it, and
// the options of the next system's devices added.
void druxopts_forget_media(running_machine *machine);
// At exit: the mounted names into the core options and, with "writeconfig",
// the options into "<system>.ini" along "inipath".
void druxopts_save_device_options(running_machine *machine);
