// micronic.h - the Micronic 1000's driver state (read by its tests).
#pragma once

#include "emu/machine.h"

struct micronic_state
{
	DRIVER_STATE_ALLOC(micronic_state)

	running_device *lcdc;   // the HD61830
};
