// membus.h - a machine with one bus device for the direct-region and
// debugger-support tests: the program space's width, byte order and driver
// map are chosen per test, regions may be added before the memory system
// starts.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace membus {

struct bus_setup
{
	int dbits;
	int abits;
	int endianness;
};

inline bus_setup setup;

inline void bus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 16;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_PERIPHERAL;
	else if (state == DEVICE_INFO_ENDIANNESS)
		info->i = setup.endianness;
	else if (state == DEVICE_INFO_DATABUS_WIDTH)
		info->i = setup.dbits;
	else if (state == DEVICE_INFO_ADDRBUS_WIDTH)
		info->i = setup.abits;
	else if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "Bus device");
}

inline MCONFIG_START(membus_config)
	MCONFIG_DEVICE_ADD("maincpu", bus_get_info, 1000)
MCONFIG_END

inline const game_driver membus_driver = { "src/drux/drivers/membus", "0", "membus", "Memory bus", "2024", "Test",
                                           membus_config, nullptr, nullptr, nullptr, nullptr, 0 };

struct fixture : ::testing::Test
{
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;

	// Builds the machine with the program space of the given shape; the
	// memory system starts unless init is false (to add regions first).
	void start(const addrmap_token *drivermap, int dbits = 8, int abits = 16, int endianness = ENDIANNESS_LITTLE,
	           bool init = true)
	{
		setup = { dbits, abits, endianness };
		tm = std::make_unique<test_machine>(&membus_driver);
		machine = *tm;
		tm->capture_log().start_state();
		machine->config->devicelist.head->address_map[0] = drivermap;
		if (init)
			tm->start_memory();
	}

	address_space *space() { return device_get_space(machine->devicelist.head, 0); }
	const std::vector<std::string> &logged() const { return tm->log(); }

	void TearDown() override
	{
		tm.reset();
		machine = nullptr;
	}
};

using ::expect_fatal;

} // namespace membus
