// pc8001.h - the NEC PC-8001 and PC-8001mkII: driver state.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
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

// Key rows 0-9 (KEY0-KEY9), shared with the PC-8801 family.
INPUT_PORTS_EXTERN(pc8001_keys);
