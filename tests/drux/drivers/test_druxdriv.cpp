// The program's driver list: every system's source file, and the source file
// of every device its machine configuration adds, is a file of this tree, so
// that -listsource and -listdevices name files that exist; and every record,
// as the program lists it: -validate passes, -listxml is valid against its
// own document type (xmllint) and -listroms lists the record's set. A new
// record is a new row of these tables by itself.
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/runloop.h"

#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool is_file(const std::string &name)
{
	struct stat st;
	const std::string path = std::string(DRUX_SOURCE_ROOT) + "/" + name;
	return !name.empty() && name[0] != '/' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The sound chips name their source without its ".cpp" ("src/emu/sound/ay8910").
bool is_source_file(const std::string &name)
{
	return is_file(name) || is_file(name + ".cpp");
}

TEST(DriverList, SystemsAndTheirDevicesNameFilesThatExist)
{
	std::vector<const game_driver *> drivers = { &empty_driver };
	for (int i = 0; driver_list[i] != nullptr; i++)
		drivers.push_back(driver_list[i]);

	std::set<std::string> device_names;
	for (const game_driver *driver : drivers)
	{
		EXPECT_TRUE(is_source_file(driver->source_file)) << driver->name << ": " << driver->source_file;
		machine_config *config = machine_config_build(driver->machine_config);
		for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		{
			device_names.insert(device->name());
			EXPECT_TRUE(is_source_file(device->source_file()))
				<< driver->name << ": device " << device->name() << " names " << device->source_file();
		}
		global_pool_free_object(config);
	}
	// the walk reached the systems' CPUs, screens, sound and media devices
	EXPECT_GE(device_names.size(), 5u);
}

TEST(DriverList, RecordsValidate)
{
	int status = -1;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
}

std::vector<std::string> record_names()
{
	std::vector<std::string> names;
	for (int i = 0; driver_list[i] != nullptr; i++)
		names.push_back(driver_list[i]->name);
	return names;
}

class DriverRecord : public testing::TestWithParam<std::string>
{
};

TEST_P(DriverRecord, ListsValidXmlAndItsRoms)
{
	const std::string &name = GetParam();
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = -1;
	const std::string xml = outside_tool_output("'" DRUX_PROGRAM "' -listxml " + name + " 2>/dev/null", &status);
	EXPECT_EQ(status, 0);
	EXPECT_NE(xml.find("<machine name=\"" + name + "\""), std::string::npos);
	temp_dir dir;
	ASSERT_TRUE(dir.write("list.xml", xml));
	const std::string check = outside_tool_output("xmllint --valid --noout '" + dir.path() + "/list.xml' 2>&1", &status);
	EXPECT_EQ(status, 0) << check;

	const std::string roms = outside_tool_output("'" DRUX_PROGRAM "' -listroms " + name + " 2>&1", &status);
	EXPECT_EQ(status, 0) << roms;
	EXPECT_EQ(roms.rfind("This is the list of the ROMs required for driver \"" + name + "\".", 0), 0u) << roms;
}

INSTANTIATE_TEST_SUITE_P(Records, DriverRecord, testing::ValuesIn(record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
