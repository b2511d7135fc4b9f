// microdrv.h - the microdrive image device: a bare readable and writeable
// image that the system reads and writes itself.
#pragma once

#include "emu/devintrf.h"

void microdrive_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MICRODRIVE microdrive_get_info

#define MCONFIG_MICRODRIVE_ADD(tag) MCONFIG_DEVICE_ADD(tag, MICRODRIVE, 0)
