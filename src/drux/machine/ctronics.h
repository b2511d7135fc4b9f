// ctronics.h - the Centronics printer port: a child printer image device
// "printer" and the port's status lines. Loading paper (an image) into the
// printer puts it online.
//
//   line    after start   online   offline
//   BUSY    1             0        1
//   PE      0             1        0
//   FAULT   0             1        0
#pragma once

#include "emu/devintrf.h"

void centronics_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CENTRONICS centronics_get_info

// The online routine of the child printer's configuration: state 1 when an
// image is loaded, 0 when it is unloaded.
void centronics_printer_online(running_device *printer, int state);

int centronics_busy_r(running_device *device);
int centronics_not_busy_r(running_device *device);
int centronics_pe_r(running_device *device);
int centronics_fault_r(running_device *device);

#define MCONFIG_CENTRONICS_ADD(tag) MCONFIG_DEVICE_ADD(tag, CENTRONICS, 0)
