// microdrv.h - the microdrive image device: a bare readable and writeable
// image that the system reads and writes itself: the track's sectors as the
// drive reads them. An empty file is a blank cartridge to format; any other
// holds at least one sector.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

// A sector on the tape: preamble, header, preamble, data and gap.
const uint64_t MICRODRIVE_SECTOR_BYTES = 686;

void microdrive_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MICRODRIVE microdrive_get_info

#define MCONFIG_MICRODRIVE_ADD(tag) MCONFIG_DEVICE_ADD(tag, MICRODRIVE, 0)
