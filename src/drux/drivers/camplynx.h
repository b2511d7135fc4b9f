// camplynx.h - the Camputers Lynx: the driver state of drivers/camplynx.cpp
// and the bank ports its tests drive.
//
// Region "maincpu" (filled with 0xFF): the ROMs from 0, the RAM banks and
// the display planes (blue, red, green) at 0x10000/0x14000/0x1C000 on the
// 48K and 96K, 0x24100/0x20100/0x28100 on the 128K.
//
// Its files:
//   chips   src/emu/video/mc6845.*, src/emu/sound/dac.*
//   tests   tests/drux/drivers/test_camplynx.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

struct camplynx_state
{
	DRIVER_STATE_ALLOC(camplynx_state)

	running_device *crtc;
};

inline camplynx_state *camplynx_get_state(running_machine *machine)
{
	return static_cast<camplynx_state *>(machine->driver_data);
}

void lynx48k_bank_w(address_space *space, offs_t offset, uint8_t data);
void lynx128k_bank_w(address_space *space, offs_t offset, uint8_t data);
