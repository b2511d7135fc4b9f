// poly880.h - the Poly-880's driver state, read by its tests.
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct poly880_state
{
	DRIVER_STATE_ALLOC(poly880_state)

	uint8_t digit;      // digit latch: bit c set selects digit 7 - c
	uint8_t segment;    // last segment pattern, in layout order
	running_device *cassette;
};
