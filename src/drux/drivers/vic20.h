// vic20.h - the VIC-20 family: the driver state and the routines the 6560
// and the VIAs call.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct vic20_state
{
	DRIVER_STATE_ALLOC(vic20_state)

	uint32_t key_col;   // port B of "uab1": the keyboard column select
	running_device *via0, *via1;   // "uab3", "uab1"
	running_device *serial_bus, *cassette, *vic, *cassette_timer;

	// cartridge ROM installed at load, installed again over the expansion RAM
	struct rom_range
	{
		uint32_t start, end;
	};
	rom_range cart[2];
	int       carts;
};

inline vic20_state *vic20_get_state(running_machine *machine)
{
	return static_cast<vic20_state *>(machine->driver_data);
}

// The 6560's reads of its 14-bit address space and of colour memory.
int vic20_dma_read(running_machine *machine, int address);
int vic20_dma_read_color(running_machine *machine, int address);
