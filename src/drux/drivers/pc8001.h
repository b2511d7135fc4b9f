// pc8001.h - the NEC PC-8001 and PC-8001mkII: driver state.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct pc8001_state
{
	DRIVER_STATE_ALLOC(pc8001_state)

	const uint8_t *char_rom;   // "chargen"
	int32_t        width80;    // port 0x30 bit 0: 80 columns, else 40 at double width
	int32_t        color;      // port 0x30 bit 1

	running_device *i8257;
	running_device *upd1990a;
	running_device *upd3301;
	running_device *cassette;
	running_device *centronics;
	running_device *speaker;
};
