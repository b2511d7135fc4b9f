// The image devices' working directories in the system's configuration.
#include "mediatest.h"

#include "drux/devdirs.h"
#include "drux/image.h"
#include "emu/config.h"
#include "lib/util/xmlfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Moves working directories between image devices and an XML section, one node per device holding
// its instance name and directory. Saving and loading both take a configuration pass and act on
// the system pass, leaving the default pass without effect. Nodes find their device by instance
// name alone, which is why two slots sharing a name need a rule of their own. The machine must be
// booted and its images initialised before a directory is set. A separate test pins the table of
// device type names and numbers.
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

	// A tree built in memory stands in for the configuration file; the same section is filled by
	// the save and then read by the load.
	xml_data_node *root = xml_file_create();
	xml_data_node *section = xml_add_child(root, "device_directories", nullptr);
	device_directories_save(machine, CONFIG_PASS_DEFAULT, section);
	EXPECT_EQ(xml_count_children(section), 0);
	device_directories_save(machine, CONFIG_PASS_SYSTEM, section);
	// The count must be asserted, since the next lines follow section->child, which is null in an
	// empty section.
	ASSERT_EQ(xml_count_children(section), 2);
	EXPECT_STREQ(xml_attribute_string(section->child, "instance", nullptr), image_device_getinfo(cart).instance_name);
	EXPECT_STREQ(xml_attribute_string(section->child, "directory", nullptr), "/games/carts");

	// loading: unknown, empty and missing instances and directories are passed over
	xml_data_node *extra = xml_add_child(section, "device", nullptr);
	// An empty instance name must match no device, even with a directory beside it.
	xml_set_attribute(extra, "instance", "");
	xml_set_attribute(extra, "directory", "/nowhere");
	// This node has an instance but no directory. It comes after the saved nodes, so applying it
	// could undo a directory they had just restored.
	xml_set_attribute(xml_add_child(section, "device", nullptr), "instance", "ownname");
	// Both directories are moved away first, so that a load which does nothing can be told from
	// one that restores them.
	image_set_working_directory(cart, "/elsewhere");
	image_set_working_directory(named, "/elsewhere");
	device_directories_load(machine, CONFIG_PASS_DEFAULT, section);
	EXPECT_STREQ(image_working_directory(cart), "/elsewhere");
	device_directories_load(machine, CONFIG_PASS_SYSTEM, section);
	EXPECT_STREQ(image_working_directory(cart), "/games/carts");
	EXPECT_STREQ(image_working_directory(named), "/games/own");
	// Freeing the root takes the section and its nodes with it, so they are not freed one by one.
	xml_file_free(root);
	image_unload_all(machine);
}

} // namespace

namespace {

TEST(ImageTypes, FifteenTypesWithLongAndShortNamesFoundByEitherInAnyCase)
{
	static_assert(CONFIG_PASS_SYSTEM == 3, "the system's own file is configuration type 3");
	// clang-format off
	const struct { int type; const char *name, *brief; } table[] = {
		{ 1, "cartridge", "cart" },  { 2, "floppydisk", "flop" }, { 3, "harddisk", "hard" },
		{ 4, "cylinder", "cyln" },   { 5, "cassette", "cass" },   { 6, "punchcard", "pcrd" },
		{ 7, "punchtape", "ptap" },  { 8, "printer", "prin" },    { 9, "serial", "serl" },
		{ 10, "parallel", "parl" },  { 11, "snapshot", "dump" },  { 12, "quickload", "quik" },
		{ 13, "memcard", "memc" },   { 14, "cdrom", "cdrm" },     { 15, "magtape", "magt" },
	};
	// clang-format on
	for (const auto &t : table)
	{
		EXPECT_STREQ(device_typename(t.type), t.name);
		EXPECT_STREQ(device_brieftypename(t.type), t.brief);
		EXPECT_EQ(device_typeid(t.name), t.type);
		EXPECT_EQ(device_typeid(t.brief), t.type);
		// The uint8_t cast below keeps the argument of toupper in the unsigned char range, outside
		// which its behaviour is undefined.
		std::string upper = t.name;
		for (char &c : upper)
			c = char(std::toupper(uint8_t(c)));
		EXPECT_EQ(device_typeid(upper.c_str()), t.type);
	}
	// 0 and 16 lie just outside the valid range of 1 to 15; these lookups answer with null, so
	// callers must check before using the name as a string.
	for (int outside : { 0, 16, -1 })
	{
		EXPECT_EQ(device_typename(outside), nullptr);
		EXPECT_EQ(device_brieftypename(outside), nullptr);
	}
	// IO_COUNT means "no such type". "floppy" lies between "flop" and "floppydisk" and matches
	// neither, so only whole names count.
	EXPECT_EQ(device_typeid("floppy"), IO_COUNT);
	EXPECT_EQ(device_typeid(""), IO_COUNT);
}

// One cartridge slot named by its type, one with the same name of its own.
MCONFIG_START(twin_tokens)
	MCONFIG_DEVICE_ADD("first", testimg_get_info<TESTIMG_READ>, 0)
	MCONFIG_DEVICE_ADD("second", testimg_cartname_get_info, 0)
MCONFIG_END

TEST(DeviceDirectories, ASharedInstanceNameGoesToTheLastDevice)
{
	media_env env;
	test_machine machine{ twin_tokens };
	machine.boot();
	image_init(machine);
	running_device *first = machine.device("first");
	running_device *second = machine.device("second");
	ASSERT_STREQ(image_device_getinfo(first).instance_name, image_device_getinfo(second).instance_name);
	// Different starting directories show which of the two slots the load touched.
	image_set_working_directory(first, "/one");
	image_set_working_directory(second, "/two");

	xml_data_node *root = xml_file_create();
	xml_data_node *section = xml_add_child(root, "device_directories", nullptr);
	xml_data_node *node = xml_add_child(section, "device", nullptr);
	xml_set_attribute(node, "instance", image_device_getinfo(first).instance_name);
	xml_set_attribute(node, "directory", "/shared");
	// The node's name was read from the first slot, yet only the second one changes: "/one" stays
	// and "/two" becomes "/shared".
	device_directories_load(machine, CONFIG_PASS_SYSTEM, section);
	EXPECT_STREQ(image_working_directory(first), "/one");
	EXPECT_STREQ(image_working_directory(second), "/shared");
	xml_file_free(root);
	image_unload_all(machine);
}

} // namespace
