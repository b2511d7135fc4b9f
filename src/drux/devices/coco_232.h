// coco_232.h - the RS-232 PAK: a 6551 ACIA ("uart") at 0xFF68-0xFF6F
// (data, status, command, control, twice).
#pragma once

#include "emu/devintrf.h"

void coco_232_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_CARTRIDGE_PCB_RS232 coco_232_get_info
