// microtan.h - the Microtan 65's machine state and the routines its snapshot
// and hex loaders (formats/m65_snqk.cpp) share with the driver.
#pragma once

#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/tilemap.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

constexpr int MICROTAN_SCREEN_CELLS = 512;
// One sample of the tape every 1/19,200 s: eight per half wave of the
// 1,200 Hz cell tone, four of the 2,400 Hz one.
constexpr uint32_t MICROTAN_TAPE_SAMPLE_HZ = 19200;

struct microtan_state
{
	DRIVER_STATE_ALLOC(microtan_state)

	int via_0_irq, via_1_irq, keyboard_irq;
	uint8_t row_state[10];
	int changed_row;
	int held_mask;
	int held_code;
	int repeat_period;
	int repeat_countdown;
	uint8_t keyboard_byte;
	uint8_t chunky_mode;
	uint8_t cell_chunky[MICROTAN_SCREEN_CELLS];
	int tape_level;   // last level given to VIA 0's CB2, -1 before the first
	tilemap_t *tilemap;
	emu_timer *read_cassette_timer;
	const input_port_config *rows[9];
	running_device *maincpu, *via_0, *via_1, *ay_1, *ay_2, *cassette;
};

inline microtan_state *microtan_get_state(running_machine *machine)
{
	return static_cast<microtan_state *>(machine->driver_data);
}

// The system registers at 0xBFF0-0xBFFF (address bits 0-1).
uint8_t microtan_bffx_r(address_space *space, offs_t offset);
void microtan_bffx_w(address_space *space, offs_t offset, uint8_t data);
// The CPU's IRQ line from the two VIAs and the keyboard.
void microtan_irq_update(running_machine *machine);
// Every screen cell redrawn from video RAM and its chunky flag.
void microtan_screen_dirty(running_machine *machine);
