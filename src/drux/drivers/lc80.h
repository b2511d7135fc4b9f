// lc80.h - the LC-80 family's driver state, read by its tests.
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct lc80_state
{
	DRIVER_STATE_ALLOC(lc80_state)

	uint8_t digit;      // digit latch: bits 0-5 select digits 5 to 0, active low
	uint8_t segment;    // last segment pattern, in layout order
	running_device *speaker;
	running_device *cassette;
};
