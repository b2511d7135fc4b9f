// tmc600.h - the Telmac TMC-600: the driver state and the CDP1869's
// memory callbacks (page, colour and font memory behind the VIS).
#pragma once

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdint>

struct tmc600_state
{
	DRIVER_STATE_ALLOC(tmc600_state)

	int32_t  vismac_reg_latch;   // the VIS register port 5 writes go to
	int32_t  vismac_color_latch; // stored in the colour RAM with each page write
	int32_t  vismac_bkg_latch;   // shown in place of a blinking colour (3 bits)
	int32_t  blink;              // 0/1, inverted every half second
	uint8_t *page_ram;           // 1 KB of character codes
	uint8_t *color_ram;          // 1 KB, a colour a cell
	const uint8_t *font_rom;     // "chargen": rows 0-7 in the first 2 KB, 8-15 in the second
	int32_t  keylatch;
	running_device *cdp1869;
	running_device *cassette;
	const input_port_config *key_rows[8];   // IN0-IN7
	const input_port_config *run_port;
};

inline tmc600_state *tmc600_get_state(running_machine *machine)
{
	return static_cast<tmc600_state *>(machine->driver_data);
}

// The CDP1869's view: page address pma, character row cma.
uint8_t tmc600_pageram_r(running_device *device, uint32_t pma);
void tmc600_pageram_w(running_device *device, uint32_t pma, uint8_t data);
uint8_t tmc600_pcb_r(running_device *device, uint16_t pma, uint8_t cma);
uint8_t tmc600_charram_r(running_device *device, uint16_t pma, uint8_t cma);
