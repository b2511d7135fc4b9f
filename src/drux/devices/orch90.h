// orch90.h - the Orchestra-90 cartridge: writes to 0xFF7A and 0xFF7B set the
// left and the right DAC, both the machine's one "dac".
#pragma once

#include "emu/devintrf.h"

void orch90_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_CARTRIDGE_PCB_ORCH90 orch90_get_info
