// druxopts.cpp - the media options and the image devices' options.
#include "druxopts.h"

#include "image.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "lib/util/corefile.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

static const option_entry drux_option_table[] =
{
	{ nullptr, nullptr, OPTION_HEADER, "DRUX SPECIFIC OPTIONS" },
	{ "ramsize;ram", nullptr, 0, "size of RAM (if supported by driver)" },
	{ "writeconfig;wc", "0", OPTION_BOOLEAN, "writes configuration to (driver).ini on exit" },
	{ "newui;nu", "0", OPTION_BOOLEAN, "use the new DRUX UI" },
	{ "added_device_options", "0", OPTION_BOOLEAN | OPTION_INTERNAL, "device-specific options have been added" },
	{ nullptr }
};

int druxopts_add_options(options_set *opts)
{
	if (!options_add_entries(opts, drux_option_table))
		return 0;
	return options_set_callback(opts, "<UNADORNED0>", druxopts_system_name_callback) != 0;
}

void druxopts_system_name_callback(options_set *opts, const char *value)
{
	if (options_get_bool(opts, "added_device_options"))
		return;
	const game_driver *driver = driver_find_by_name(value);
	if (driver != nullptr)
		druxopts_add_device_options(opts, driver);
}

static void druxopts_add_device_option(options_set *opts, const image_device_info *info, int index)
{
	char names[128];
	std::snprintf(names, sizeof(names), "%s;%s", info->instance_name, info->brief_instance_name);
	const option_entry entries[] =
	{
		{ nullptr, nullptr, OPTION_HEADER, "DRUX DEVICES" },
		{ names, nullptr, 0, nullptr },
		{ nullptr }
	};
	if (!options_add_entries(opts, index == 0 ? &entries[0] : &entries[1]))
		throw std::bad_alloc();
}

// True when the options hold one by that (first) name.
static bool druxopts_has_option(options_set *opts, const char *name)
{
	options_enumerator *names = options_enumerator_begin(opts);
	if (names == nullptr)
		throw std::bad_alloc();
	bool found = false;
	while (const char *known = options_enumerator_next(names))
		if (std::strcmp(known, name) == 0)
		{
			found = true;
			break;
		}
	options_enumerator_free(names);
	return found;
}

void druxopts_add_device_options(options_set *opts, const game_driver *driver)
{
	// a later system (one chosen from the menu) adds the options it lacks
	// under the header the first one added, and leaves the others as they are
	int index = options_get_bool(opts, "added_device_options") ? 1 : 0;
	if (driver->machine_config != nullptr)
	{
		_machine_config *config = machine_config_build(driver->machine_config);
		for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		{
			if (!is_image_device_config(device))
				continue;
			const image_device_info info = image_device_getinfo_from_config(config, device);
			if (index > 0 && druxopts_has_option(opts, info.instance_name))
				continue;
			druxopts_add_device_option(opts, &info, index++);
		}
		global_pool_free_object(config);
	}
	options_set_bool(opts, "added_device_options", 1, OPTION_PRIORITY_CMDLINE);
}

const char *druxopts_get_device_image(const image_device_info *info)
{
	options_set *opts = get_core_options();
	if (opts == nullptr || !options_get_bool(opts, "added_device_options"))
		return nullptr;
	return options_get_string(opts, info->instance_name);
}

// "<system> cannot start without a file in its cartridge slot", or "files
// in its a, b and c slots"; the slots are (instance name, brief name) pairs.
static std::string missing_files_text(const game_driver *driver,
                                      const std::vector<std::pair<std::string, std::string>> &slots)
{
	std::string names;
	for (size_t i = 0; i < slots.size(); i++)
	{
		if (i > 0)
			names += i + 1 == slots.size() ? " and " : ", ";
		names += slots[i].first;
	}
	const bool one = slots.size() == 1;
	return std::string(driver->name) + " cannot start without " + (one ? "a file" : "files") + " in its " + names +
	       (one ? " slot" : " slots");
}

bool druxopts_media_refusal(const game_driver *driver, char *text, size_t size)
{
	if (driver->machine_config == nullptr)
		return false;
	std::vector<std::pair<std::string, std::string>> slots;   // instance name, brief name
	_machine_config *config = machine_config_build(driver->machine_config);
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device_config(device))
		{
			const image_device_info info = image_device_getinfo_from_config(config, device);
			if (info.must_be_loaded)
				slots.emplace_back(info.instance_name, info.brief_instance_name);
		}
	global_pool_free_object(config);
	if (slots.empty())
		return false;

	std::string options;
	for (const auto &slot : slots)
		options += " -" + (slot.second.empty() ? slot.first : slot.second) + " <file>";
	std::snprintf(text, size, "%s: give %s on the command line (drux %s%s)", missing_files_text(driver, slots).c_str(),
	              slots.size() == 1 ? "one" : "them", driver->name, options.c_str());
	return true;
}

bool druxopts_reset_refusal(running_machine *machine, char *text, size_t size)
{
	if (machine->images_data == nullptr)   // the images not started, or gone
		return false;
	std::vector<std::pair<std::string, std::string>> slots;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device(device))
		{
			const image_device_info info = image_device_getinfo(device);
			if (info.must_be_loaded && !image_is_mounted(device))
				slots.emplace_back(info.instance_name, info.brief_instance_name);
		}
	if (slots.empty())
		return false;
	std::snprintf(text, size, "Hard reset not done: %s: mount %s first", missing_files_text(machine->gamedrv, slots).c_str(),
	              slots.size() == 1 ? "one" : "them");
	return true;
}

bool druxopts_slot_options(const game_driver *driver, char *text, size_t size)
{
	if (driver->machine_config == nullptr || size == 0)
		return false;
	std::string list;
	_machine_config *config = machine_config_build(driver->machine_config);
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (is_image_device_config(device))
		{
			const image_device_info info = image_device_getinfo_from_config(config, device);
			if (!list.empty())
				list += ", ";
			list += "-" + std::string(info.brief_instance_name[0] != 0 ? info.brief_instance_name : info.instance_name) +
			        " (" + info.instance_name + ")";
		}
	global_pool_free_object(config);
	std::snprintf(text, size, "%s", list.c_str());
	return !list.empty();
}

void druxopts_forget_media(running_machine *machine)
{
	options_set *opts = get_core_options();
	if (opts == nullptr)
		return;
	if (options_get_bool(opts, "added_device_options"))
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_image_device(device))
				options_revert_option(opts, image_device_getinfo(device).instance_name);
	// the next system's options exist before its INI files and its start read them
	const game_driver *next = machine->voxa_data->new_driver_pending;
	if (next != nullptr)
		druxopts_add_device_options(opts, next);
}

void extract_device_options_for_device(options_set *opts, const game_driver *, const _machine_config *, int,
                                       running_device *image)
{
	fatal_check(options_get_bool(opts, "added_device_options"),
	            "extract_device_options_for_device() called without device options");
	const image_device_info info = image_device_getinfo(image);
	const char *filename = image_filename(image);
	options_set_string(opts, info.instance_name, filename != nullptr ? filename : "", OPTION_PRIORITY_CMDLINE);
}

void druxopts_save_device_options(running_machine *machine)
{
	options_set *opts = get_core_options();
	if (opts == nullptr)
		return;
	if (options_get_bool(opts, "added_device_options"))
	{
		int index = 0;
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_image_device(device))
				extract_device_options_for_device(opts, machine->gamedrv, machine->config, index++, device);
	}

	if (options_get_bool(opts, "writeconfig"))
	{
		dynstr filename;
		dynstr_init(&filename);
		dynstr_printf(&filename, "%s.ini", machine->gamedrv->name);
		voxa_file *file;
		// written beside the old file and put in its place only when complete
		if (voxa_file_open("inipath", dynstr_text(&filename), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) == FILERR_NONE)
		{
			options_output_ini_file(opts, voxa_file_core_file(file));
			voxa_file_commit(file);
		}
		dynstr_destroy(&filename);
	}
}
