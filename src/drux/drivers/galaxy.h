// galaxy.h - the Galaksija and Galaksija plus: the driver state shared by
// drivers/galaxy.cpp (maps, ports, configurations, ROM sets, records),
// machine/galaxy.cpp (keyboard, latch, reset, "gal" snapshots) and
// video/galaxy.cpp (the pixel timer fetching through I and R).
//
// Tests: tests/drux/drivers/test_galaxy.cpp, tests/support/z80homesrom.h.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct emu_timer;

struct galaxy_state
{
	DRIVER_STATE_ALLOC(galaxy_state)
	int       interrupts_enabled = 1;
	uint8_t   latch = 0;
	uint32_t  pixel_counter = 0;
	uint16_t  first_address = 0;
	uint8_t   refresh_state = 0;
	uint8_t   last_byte = 0;
	emu_timer *gal_video = nullptr;
	running_device *maincpu = nullptr, *cassette = nullptr;
	const uint8_t *gfx1 = nullptr;
};

inline galaxy_state *galaxy_get_state(running_machine *machine)
{
	return static_cast<galaxy_state *>(machine->driver_data);
}

/* ----- machine/galaxy.cpp ----- */

uint8_t galaxy_keyboard_r(address_space *space, offs_t offset);
void galaxy_latch_w(address_space *space, offs_t offset, uint8_t data);
void galaxy_interrupt(running_device *device);
int32_t galaxy_irq_callback(running_device *device, int32_t irqline);
void driver_init_galaxy(running_machine *machine);
void machine_reset_galaxy(running_machine *machine);
void machine_reset_galaxyp(running_machine *machine);
int galaxy_snapshot_load(running_device *image, const char *file_type, int file_size);
// The 8,244- or 8,268-byte snapshot applied to the machine; false (and
// nothing changed) for any other size.
bool galaxy_load_snapshot(running_machine *machine, const uint8_t *data, uint32_t size);

/* ----- video/galaxy.cpp ----- */

void video_start_galaxy(running_machine *machine);
uint32_t video_update_galaxy(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Starts the pixel timer at once (the restart an interrupt acknowledge makes).
void galaxy_set_timer(running_machine *machine);
