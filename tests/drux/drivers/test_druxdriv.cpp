// The program's driver list: every system's source file, and the source file
// of every device its machine configuration adds, is a file of this tree, so
// that -listsource and -listdevices name files that exist.
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/runloop.h"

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

} // namespace
