// config.h - configuration files: the registry of named sections and the
// XML files that carry their settings from one run to the next.
//
// "default.cfg" holds the settings shared by all systems and "<system>.cfg"
// those of one system, both in "cfg_directory"; the option "ctrlr" names a
// read-only controller file on "ctrlrpath". A file is
//
//   <voxaconfig version="10">
//       <system name="default" or the system's short name>
//           <section name> ... owned by the section ... </section name>
//
// Sections are read in passes (init, controller, default, system, final)
// and written for the default and system passes, in registration order.
// A file that exists but cannot be used (not XML, no root, another version,
// too large) is reported, ignored and left as it is at exit; files are
// replaced through a temporary, so a failed write keeps the old file.
#pragma once

#include <cstdint>

class running_machine;
struct xml_data_node;
struct _voxa_file;

enum
{
	CONFIG_PASS_INIT = 0,     // before any file; no node
	CONFIG_PASS_CONTROLLER,   // the controller file, loading only
	CONFIG_PASS_DEFAULT,      // "default.cfg"
	CONFIG_PASS_SYSTEM,       // the system's own file
	CONFIG_PASS_FINAL         // after all files; no node
};

#define CONFIG_VERSION 10

// Files larger than this are refused.
#define CONFIG_MAX_FILE_SIZE (16u * 1024u * 1024u)

// Called with the section's element, or null.
typedef void (*config_callback_func)(running_machine *machine, int config_type, xml_data_node *parentnode);

struct _config_type
{
	_config_type *       next;
	const char *         name;   // the owner's text, not copied
	config_callback_func load;
	config_callback_func save;
};

// Empties the registry and registers the media core's section.
void config_init(running_machine *machine);
// Appends a section; start-up only.
void config_register_section(running_machine *machine, const char *nodename, config_callback_func load,
                             config_callback_func save);
// Tests: while set, called with each registration before it is made.
extern void (*config_register_section_hook)(running_machine *machine, const char *nodename, config_callback_func load,
                                            config_callback_func save);
// Reads the files; 1 when the system's own file applied. A controller file
// that cannot be read is fatal.
int config_load_settings(running_machine *machine);
void config_save_settings(running_machine *machine);

// One file: 1 when at least one "system" element applied.
int config_load_xml(running_machine *machine, _voxa_file *file, int which_type);
// One file: 1 when the tree was built and written.
int config_save_xml(running_machine *machine, _voxa_file *file, int which_type);
