// pc8401a.h - what the PC-8401A/PC-8500 driver shares with its video: the
// driver state and the video routines.
#pragma once

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct pc8401a_state
{
	DRIVER_STATE_ALLOC(pc8401a_state)

	int      key_strobe;   // 1 after a key press was seen; cleared by port 0x70
	int      rtc_data;
	int      rtc_tp;
	uint8_t  mmr;          // memory mapping register (port 0x30)
	uint32_t io_addr;      // 18-bit I/O ROM address
	uint8_t *video_ram;
	uint8_t *crt_ram;
	running_device *upd1990a, *sed1330, *mc6845, *lcd;
};

inline pc8401a_state *pc8401a_state_of(running_machine *machine)
{
	return static_cast<pc8401a_state *>(machine->driver_data);
}

void pc8401a_palette_init(running_machine *machine, const uint8_t *);
void pc8401a_video_start(running_machine *machine);
uint32_t pc8401a_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pc8500_video_start(running_machine *machine);
uint32_t pc8500_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint8_t pc8500_sed1330_vd_r(running_device *device, uint32_t offset);
void pc8500_sed1330_vd_w(running_device *device, uint32_t offset, uint8_t data);
void pc8500_mc6845_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                              uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
