// The per-frame status display of the image devices.
#include "testmachine.h"

#include "drux/image.h"
#include "drux/imgdisp.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tags of the devices whose display routine ran, in call order. It sits at file scope because
// show() receives a device and nothing else to store into.
std::vector<std::string> shown;

void show(running_device *device)
{
	shown.push_back(dynstr_text(&device->tag));
}

template<bool DISPLAY>
void display_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:         info->i = IO_CASSETTE; break;
		case IMAGE_INFO_READABLE:     info->i = 1; break;
		// With DISPLAY false, info->f keeps whatever the caller put there, so "silent" offers no
		// routine of its own.
		case IMAGE_INFO_DISPLAY:      if (DISPLAY) info->f = reinterpret_cast<genf>(show); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Tape"); break;
	}
}

MCONFIG_START(display_config)
	MCONFIG_DEVICE_ADD("tape2", display_get_info<true>, 0)
	MCONFIG_DEVICE_ADD("silent", display_get_info<false>, 0)
	MCONFIG_DEVICE_ADD("tape1", display_get_info<true>, 0)
MCONFIG_END

TEST(ImageDisplay, OnlyWhileRunningInDeviceOrder)
{
	test_machine machine(display_config);
	shown.clear();
	// None of these three phases may reach show(), so the list is still empty after the loop.
	for (int phase : { MACHINE_PHASE_INIT, MACHINE_PHASE_RESET, MACHINE_PHASE_EXIT })
	{
		machine->voxa_data->phase = phase;
		image_display_status_all(machine);
	}
	EXPECT_TRUE(shown.empty());

	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	image_display_status_all(machine);
	// "tape2" precedes "tape1" because the devices are visited in configuration order, not sorted
	// by tag, and "silent" adds nothing.
	EXPECT_EQ(shown, (std::vector<std::string>{ "tape2", "tape1" }));
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
}

} // namespace
