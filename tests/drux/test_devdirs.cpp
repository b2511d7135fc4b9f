// The image devices' working directories in the system's configuration.
#include "mediatest.h"

#include "drux/devdirs.h"
#include "emu/config.h"
#include "lib/util/xmlfile.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(dirs_tokens)
	MCONFIG_DEVICE_ADD("cart", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("named", testimg_named_get_info, 0)
MCONFIG_END

TEST(DeviceDirectories, TheSystemFileKeepsEachDevicesDirectory)
{
	media_env env;
	test_machine machine{ dirs_tokens };
	machine.boot();
	image_init(machine);
	running_device *cart = machine.device("cart");
	running_device *named = machine.device("named");
	image_set_working_directory(cart, "/games/carts");
	image_set_working_directory(named, "/games/own");

	xml_data_node *root = xml_file_create();
	xml_data_node *section = xml_add_child(root, "device_directories", nullptr);
	device_directories_save(machine, CONFIG_PASS_DEFAULT, section);
	EXPECT_EQ(xml_count_children(section), 0);
	device_directories_save(machine, CONFIG_PASS_SYSTEM, section);
	ASSERT_EQ(xml_count_children(section), 2);
	EXPECT_STREQ(xml_attribute_string(section->child, "instance", nullptr), image_device_getinfo(cart).instance_name);
	EXPECT_STREQ(xml_attribute_string(section->child, "directory", nullptr), "/games/carts");

	// loading: unknown, empty and missing instances and directories are passed over
	xml_data_node *extra = xml_add_child(section, "device", nullptr);
	xml_set_attribute(extra, "instance", "");
	xml_set_attribute(extra, "directory", "/nowhere");
	xml_set_attribute(xml_add_child(section, "device", nullptr), "instance", "ownname");
	image_set_working_directory(cart, "/elsewhere");
	image_set_working_directory(named, "/elsewhere");
	device_directories_load(machine, CONFIG_PASS_DEFAULT, section);
	EXPECT_STREQ(image_working_directory(cart), "/elsewhere");
	device_directories_load(machine, CONFIG_PASS_SYSTEM, section);
	EXPECT_STREQ(image_working_directory(cart), "/games/carts");
	EXPECT_STREQ(image_working_directory(named), "/games/own");
	xml_file_free(root);
	image_unload_all(machine);
}

} // namespace
