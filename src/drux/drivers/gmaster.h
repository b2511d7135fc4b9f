// gmaster.h - the Game Master's LCD controller and its one-bit speaker.
//
// 4000 (write) command: B8-BB page (OR port 2 bit 2), E0-EF read mode
//      (E0/F0: reads do not advance), 00-3F column
// 4001 data: writes store at the column (up to 63) and advance; a read
//      returns the column's byte and advances from the second read on
// With port 2 bit 0 set, 4000-7FFF is external memory instead.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct gmaster_lcd
{
	uint8_t data[8];   // the last command bytes
	int index;
	int x, y;
	int mode;      // 1: reads do not advance the column
	int delayed;   // 1 after a data read
	uint8_t pixels[8][64];
};

struct gmaster_machine
{
	uint8_t ports[5];
	gmaster_lcd video;
};

gmaster_machine &gmaster_state(running_machine *machine);

// The speaker ("Game Master Custom"): level non-zero sounds 0x4000.
void gmaster_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_GMASTER gmaster_sound_get_info
void gmaster_sound_level_w(running_device *device, int level);
