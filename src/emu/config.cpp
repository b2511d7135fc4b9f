// config.cpp - configuration files.
#include "emu/config.h"

#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "lib/util/xmlfile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The registry of the machine being run; its records are in that machine's
// pool, so a list left by an earlier machine is never walked.
_config_type *typelist;
// Identifies which machine typelist belongs to; null while no registry is open. Compare it before
// walking the list, because the records live in that machine's pool.
running_machine *typelist_machine;

_config_type *sections(running_machine *machine)
{
	// A machine that does not own the list sees an empty one, so the load and save loops run zero
	// times for it instead of touching another machine's records.
	return machine == typelist_machine ? typelist : nullptr;
}

void config_exit(running_machine *)
{
	typelist = nullptr;
	typelist_machine = nullptr;
}

// Drops the old pointers without freeing anything, since the records belong to a pool. The exit
// callback clears both variables again when this machine ends.
void start_registry(running_machine *machine)
{
	typelist = nullptr;
	typelist_machine = machine;
	add_exit_callback(machine, config_exit);
}

// Files that were present but unusable at load: they are kept at save.
bool keep_file[CONFIG_PASS_FINAL + 1];

// "Unusable" and "not applied" are kept apart because saving treats them differently: an unusable
// file sets keep_file and is left alone, while a good file that merely names other systems may be
// replaced.
enum load_result
{
	LOAD_UNUSABLE,     // not XML, no root, another version, too large
	LOAD_NOT_APPLIED,  // a good file with no applying "system" element
	LOAD_APPLIED
};

void refuse(_voxa_file *file, const char *reason)
{
	channel_printf_warning("Configuration file %s %s; it is ignored and kept as it is\n", voxa_file_shown_name(file).c_str(), reason);
}

// The source file's name: the path after its last "/", else "\", else ":".
const char *source_file_name(const char *path)
{
	// The separators are tried by kind, not by position: "a/b\c" gives "b\c", because "/" is found
	// first.
	for (const char sep : { '/', '\\', ':' })
	{
		const char *last = std::strrchr(path, sep);
		if (last != nullptr)
			return last + 1;
	}
	return path;
}

// Decides whether a "system" element's name counts in this pass. The default and system passes
// accept exactly one name each; the controller pass accepts a whole family of names. Passes
// without a file match nothing.
bool system_applies(running_machine *machine, const char *name, int which_type)
{
	const game_driver *driver = machine->gamedrv;
	switch (which_type)
	{
		case CONFIG_PASS_DEFAULT:
			return std::strcmp(name, "default") == 0;
		case CONFIG_PASS_SYSTEM:
			return std::strcmp(name, driver->name) == 0;
		case CONFIG_PASS_CONTROLLER:
		{
			if (std::strcmp(name, "default") == 0 || std::strcmp(name, driver->name) == 0 ||
			    std::strcmp(name, source_file_name(driver->source_file)) == 0)
				return true;
			// The search goes up at most two levels, parent and grandparent, and each step guards
			// against a missing ancestor.
			const game_driver *parent = driver_get_parent(driver);
			if (parent != nullptr && std::strcmp(name, parent->name) == 0)
				return true;
			const game_driver *grandparent = parent != nullptr ? driver_get_parent(parent) : nullptr;
			return grandparent != nullptr && std::strcmp(name, grandparent->name) == 0;
		}
		default:
			return false;
	}
}

// Checks the file from the outside in (size, readability, XML, root element, version) and calls
// section loaders only after all of that passed, so a refused file changes no settings. The caller
// still owns the file afterwards.
load_result load_file(running_machine *machine, _voxa_file *file, int which_type)
{
	const uint64_t size = voxa_file_size(file);
	if (size > CONFIG_MAX_FILE_SIZE)
	{
		char reason[64];
		std::snprintf(reason, sizeof(reason), "is larger than %u bytes", CONFIG_MAX_FILE_SIZE);
		refuse(file, reason);
		return LOAD_UNUSABLE;
	}
	corefile *core = voxa_file_core_file(file);
	if (core == nullptr)
	{
		refuse(file, "cannot be read");
		return LOAD_UNUSABLE;
	}

	xml_parse_error error = {};
	xml_parse_options options = { &error, nullptr, 0 };
	xml_data_node *root = xml_file_read(core, &options);
	if (root == nullptr)
	{
		char reason[256];
		if (error.error_message != nullptr)
			std::snprintf(reason, sizeof(reason), "is not valid XML (line %d, column %d: %s)", error.error_line,
			              error.error_column, error.error_message);
		else
			std::snprintf(reason, sizeof(reason), "is not valid XML");
		refuse(file, reason);
		return LOAD_UNUSABLE;
	}
	// Frees the parsed tree on every return below. Section nodes handed to the loaders point into
	// this tree, so a loader must copy what it wants to keep.
	struct tree_holder
	{
		xml_data_node *root;
		~tree_holder() { xml_file_free(root); }
	} holder = { root };

	xml_data_node *confignode = xml_find_sibling(root->child, "voxaconfig");
	if (confignode == nullptr)
	{
		refuse(file, "has no voxaconfig element");
		return LOAD_UNUSABLE;
	}
	// A missing version attribute reads as 0 and is therefore refused like any other wrong
	// version.
	const int version = xml_attribute_int(confignode, "version", 0);
	if (version != CONFIG_VERSION)
	{
		char reason[64];
		std::snprintf(reason, sizeof(reason), "has version %d, not %d", version, CONFIG_VERSION);
		refuse(file, reason);
		return LOAD_UNUSABLE;
	}

	int count = 0;
	// More than one element may apply, as when a controller file has both "default" and the
	// system's name. They are applied in file order, so a later element reaches the loaders after
	// an earlier one.
	for (xml_data_node *systemnode = xml_find_sibling(confignode->child, "system"); systemnode != nullptr;
	     systemnode = xml_find_sibling(systemnode->next, "system"))
	{
		const char *name = xml_attribute_string(systemnode, "name", "");
		if (!system_applies(machine, name, which_type))
			continue;
		// A section absent from the element still has its loader called, with a null node.
		for (_config_type *type = sections(machine); type != nullptr; type = type->next)
			(*type->load)(machine, which_type, xml_find_sibling(systemnode->child, type->name));
		// Counts matching elements, not sections, so an empty matching "system" element still
		// makes the file count as applied.
		count++;
	}
	return count != 0 ? LOAD_APPLIED : LOAD_NOT_APPLIED;
}

// Closes a file however the reading or writing ends, unless released.
struct file_holder
{
	_voxa_file *file;
	~file_holder()
	{
		if (file != nullptr)
			voxa_file_close(file);
	}
	_voxa_file *release()
	{
		_voxa_file *released = file;
		file = nullptr;
		return released;
	}
};

// Takes over the file: it is closed on return whatever the result, and the caller must not use it
// again.
load_result load_and_close(running_machine *machine, _voxa_file *file, int which_type)
{
	file_holder holder = { file };
	return load_file(machine, file, which_type);
}

// Reads one file of cfg_directory; true when the file applied.
bool load_cfg_file(running_machine *machine, const std::string &name, int which_type)
{
	_voxa_file *file;
	// A file that cannot be opened leaves keep_file as config_init set it, so a missing file can
	// be created at save.
	if (voxa_file_open("cfg_directory", name.c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return false;
	const load_result result = load_and_close(machine, file, which_type);
	keep_file[which_type] = result == LOAD_UNUSABLE;
	return result == LOAD_APPLIED;
}

// Writes one file unless loading found it unusable. The file is committed only after
// config_save_xml succeeds; otherwise the holder closes it uncommitted.
void save_cfg_file(running_machine *machine, const std::string &name, int which_type)
{
	if (keep_file[which_type])
		return;
	_voxa_file *file;
	if (voxa_file_open("cfg_directory", name.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &file) != FILERR_NONE)
		return;
	file_holder holder = { file };
	// The name is fetched now because the warning needs it after release() has handed the file to
	// the commit.
	const std::string fullname = voxa_file_shown_name(file);
	if (config_save_xml(machine, file, which_type) && voxa_file_commit(holder.release()) != FILERR_NONE)
		channel_printf_warning("Could not write configuration file %s; the old file is kept\n", fullname.c_str());
}

std::string system_file_name(running_machine *machine)
{
	return std::string(machine->basename) + ".cfg";
}

} // namespace

void config_init(running_machine *machine)
{
	start_registry(machine);
	// The flags are global and outlast a machine, so a refusal from an earlier run must not block
	// saving in this one.
	for (bool &keep : keep_file)
		keep = false;
	if (corehooks.image_dirs_config_init != nullptr)
		corehooks.image_dirs_config_init(machine);
}

void (*config_register_section_hook)(running_machine *, const char *, config_callback_func, config_callback_func);

void config_register_section(running_machine *machine, const char *nodename, config_callback_func load,
                             config_callback_func save)
{
	if (config_register_section_hook != nullptr)
		config_register_section_hook(machine, nodename, load, save);
	// Lets a section be registered for a machine that never went through config_init; otherwise
	// its record would join another machine's list.
	if (typelist_machine != machine)
		start_registry(machine);
	_config_type *type = resource_pool_alloc_clear<_config_type>(machine, __FILE__, __LINE__);
	type->name = nodename;
	type->load = load;
	type->save = save;

	// Walks to the null link at the end, which is typelist itself when the list is empty.
	// Appending keeps registration order, which loading and saving both follow.
	_config_type **tail = &typelist;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = type;
}

// The order of passes matters: controller, then default, then system, so a loader sees the most
// specific file last. The result reflects only the system's own file.
int config_load_settings(running_machine *machine)
{
	options_set *options = get_core_options();
	const char *controller = options != nullptr ? options_get_string(options, "ctrlr") : nullptr;

	for (_config_type *type = sections(machine); type != nullptr; type = type->next)
		(*type->load)(machine, CONFIG_PASS_INIT, nullptr);

	if (controller != nullptr && controller[0] != 0)
	{
		const std::string name = std::string(controller) + ".cfg";
		_voxa_file *file;
		if (voxa_file_open("ctrlrpath", name.c_str(), FOPEN_READ, &file) != FILERR_NONE)
			fatal_error("Could not load controller file %s.cfg", controller);
		// A readable controller file with no element for this system is as fatal as a broken one.
		// The file is already closed by then.
		if (load_and_close(machine, file, CONFIG_PASS_CONTROLLER) != LOAD_APPLIED)
			fatal_error("Could not load controller file %s.cfg", controller);
	}

	load_cfg_file(machine, "default.cfg", CONFIG_PASS_DEFAULT);
	const int loaded = load_cfg_file(machine, system_file_name(machine), CONFIG_PASS_SYSTEM) ? 1 : 0;

	for (_config_type *type = sections(machine); type != nullptr; type = type->next)
		(*type->load)(machine, CONFIG_PASS_FINAL, nullptr);
	return loaded;
}

void config_save_settings(running_machine *machine)
{
	for (_config_type *type = sections(machine); type != nullptr; type = type->next)
		(*type->save)(machine, CONFIG_PASS_INIT, nullptr);

	save_cfg_file(machine, "default.cfg", CONFIG_PASS_DEFAULT);
	save_cfg_file(machine, system_file_name(machine), CONFIG_PASS_SYSTEM);

	for (_config_type *type = sections(machine); type != nullptr; type = type->next)
		(*type->save)(machine, CONFIG_PASS_FINAL, nullptr);
}

// Neither closes the file nor updates keep_file; both stay with the caller.
int config_load_xml(running_machine *machine, _voxa_file *file, int which_type)
{
	return load_file(machine, file, which_type) == LOAD_APPLIED ? 1 : 0;
}

int config_save_xml(running_machine *machine, _voxa_file *file, int which_type)
{
	corefile *core = voxa_file_core_file(file);
	xml_data_node *root = xml_file_create();
	if (root == nullptr || core == nullptr)
	{
		xml_file_free(root);
		return 0;
	}
	struct tree_holder
	{
		xml_data_node *root;
		~tree_holder() { xml_file_free(root); }
	} holder = { root };

	xml_data_node *confignode = xml_add_child(root, "voxaconfig", nullptr);
	if (confignode == nullptr || xml_set_attribute_int(confignode, "version", CONFIG_VERSION) == nullptr)
		return 0;
	xml_data_node *systemnode = xml_add_child(confignode, "system", nullptr);
	if (systemnode == nullptr ||
	    xml_set_attribute(systemnode, "name", which_type == CONFIG_PASS_DEFAULT ? "default" : machine->gamedrv->name) ==
	        nullptr)
		return 0;

	// The element is created before the save callback runs, so that the callback has a node to
	// fill.
	for (_config_type *type = sections(machine); type != nullptr; type = type->next)
	{
		xml_data_node *curnode = xml_add_child(systemnode, type->name, nullptr);
		if (curnode == nullptr)
			return 0;
		(*type->save)(machine, which_type, curnode);
		// A section that wrote no child and no text is removed again. Attributes set directly on
		// the section's own element do not keep it.
		if (curnode->child == nullptr && curnode->value == nullptr)
			xml_delete_node(curnode);
	}

	xml_file_write(root, core);
	return 1;
}
