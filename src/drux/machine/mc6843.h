// mc6843.h - the MC6843 floppy controller: the drive (0-3) and side its
// commands address.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void mc6843_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC6843 mc6843_get_info

// Stores the low 8 bits as the selected drive.
void mc6843_set_drive(running_device *device, int drive);
void mc6843_set_side(running_device *device, int side);
// The selected drive and side.
int mc6843_get_drive(running_device *device);
int mc6843_get_side(running_device *device);

// Registers 0-7.
uint8_t mc6843_r(running_device *device, uint32_t offset);
void mc6843_w(running_device *device, uint32_t offset, uint8_t data);
// The index input of the selected drive.
void mc6843_set_index_pulse(running_device *device, int level);
