// mpf1.h - the Micro-Professor 1 family's driver state, read by its tests.
#pragma once

#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdint>

struct mpf1_state
{
	DRIVER_STATE_ALLOC(mpf1_state)

	int32_t _break;    // 1 while single-step counting is armed (port C bit 6)
	int32_t m1;        // fetch-region entries counted since arming
	uint8_t lednum;    // port C bits 0-5: digit enables and keypad column selects
	emu_timer *led_refresh_timer;
	running_device *cpu;
	running_device *speaker;
	running_device *cassette;
};
