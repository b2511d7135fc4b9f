// beta.h - the Pitronics Beta's driver state (read by its tests).
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct beta_state
{
	DRIVER_STATE_ALLOC(beta_state)

	running_device *speaker;
	uint32_t eprom_oe;
	uint32_t eprom_ce;
	uint16_t eprom_addr;
	uint8_t eprom_data;
	uint8_t old_data;
	uint8_t ls145_p;     // the 74145's input: a digit 0-5 or a keypad line 6-9
	uint8_t segment;
	emu_timer *led_refresh_timer;
};
