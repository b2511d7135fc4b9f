// devdirs.cpp - the image devices' working directories in the system's
// configuration file.
#include "drux/devdirs.h"

#include "drux/image.h"
#include "emu/config.h"
#include "emu/machine.h"
#include "lib/util/xmlfile.h"

#include <cstring>

// Carries each image device's working directory between the running machine and the system's
// configuration file. The configuration code calls the load and save routines registered at the
// end; both ignore every pass but the system one. An element and a device are paired by instance
// name, so an entry that fits no image device is passed over.
void device_directories_load(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;
	for (xml_data_node *node = xml_find_sibling(parentnode->child, "device"); node != nullptr;
	     node = xml_find_sibling(node->next, "device"))
	{
		const char *instance = xml_attribute_string(node, "instance", nullptr);
		// An element without an instance name can't be matched, so the rest of the section still
		// loads.
		if (instance == nullptr || instance[0] == '\0')
			continue;
		// The scan runs to the end of the list, so of several devices with one instance name the
		// last gets the directory.
		running_device *found = nullptr;
		for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
			if (is_image_device(device) && std::strcmp(image_device_getinfo(device).instance_name, instance) == 0)
				found = device;
		const char *directory = xml_attribute_string(node, "directory", nullptr);
		if (found != nullptr && directory != nullptr)
			image_set_working_directory(found, directory);
	}
}

void device_directories_save(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_PASS_SYSTEM)
		return;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		xml_data_node *node = xml_add_child(parentnode, "device", nullptr);
		// A device whose element can't be made is left out and the others are still saved.
		if (node == nullptr)
			continue;
		xml_set_attribute(node, "instance", image_device_getinfo(device).instance_name);
		xml_set_attribute(node, "directory", image_working_directory(device));
	}
}

void image_dirs_config_init(running_machine *machine)
{
	config_register_section(machine, "device_directories", device_directories_load, device_directories_save);
}
