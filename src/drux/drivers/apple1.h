// apple1.h - the Apple I: the driver state shared by the maps
// (drivers/apple1.cpp), the keyboard, display handshake, cassette card and
// snapshot loader (machine/apple1.cpp) and the terminal (video/apple1.cpp).
//
// Its files:
//   chips   src/emu/machine/pia6821.*
//   tests   tests/drux/drivers/test_apple1.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"

#include <cstdint>

#define APPLE1_COLUMNS 40
#define APPLE1_ROWS    24

// The 40 x 24 terminal over a tile map.
struct apple1_terminal
{
	tilemap_t *tilemap;
	int cursor;           // cell index, -1 for none
	bool cursor_hidden;
	uint16_t cells[APPLE1_COLUMNS * APPLE1_ROWS];
};

struct apple1_state
{
	DRIVER_STATE_ALLOC(apple1_state)

	running_device *maincpu, *pia, *cassette, *screen;
	uint32_t ram_size;

	uint8_t key_data;
	uint32_t previous[4];  // KEY0-KEY3 at the last poll
	bool reset_held, clear_held;
	int flipflop;          // cassette card output flip-flop
	emu_timer *dsp_ready_timer;   // the terminal's ready after a character

	apple1_terminal terminal;
};

inline apple1_state *apple1_get_state(running_machine *machine)
{
	return static_cast<apple1_state *>(machine->driver_data);
}

/* ----- machine/apple1.cpp ----- */

void apple1_driver_init(running_machine *machine);
uint8_t apple1_cassette_r(address_space *space, offs_t offset);
void apple1_cassette_w(address_space *space, offs_t offset, uint8_t data);
int apple1_snapshot_load(running_device *image, const char *file_type, int file_size);
extern const struct pia6821_interface apple1_pia_interface;

/* ----- video/apple1.cpp ----- */

void apple1_video_start(running_machine *machine);
uint32_t apple1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void apple1_terminal_clear(running_machine *machine);
void apple1_terminal_output(running_machine *machine, uint8_t b);
void apple1_machine_reset(running_machine *machine);
