// tf20.h - the TF-20 dual floppy unit: its own Z80 with 64 KB of RAM, a 2 KB
// boot ROM, a uPD765 and a uPD7201, reached by its host through the four
// lines of the host's SIO port. Add it under the tag "floppy".
//
// The unit's Z80 ports:
//   0xf0-0xf3  r/w  uPD7201 (channels B and A, control and data)
//   0xf6       r    ROM off: RAM at 0x0000-0x7fff until the next reset; TC = 0; 0xff
//   0xf7       r    DIP switches (not read): TC = 0; 0xff
//   0xf8       r    TC = 1; 0xff
//   0xf8       w    bit 0 = 0 runs both motors; ready with a disk and bit 0 = 1; TC = 1
//   0xfa       r    uPD765 main status
//   0xfb       r/w  uPD765 data
// After reset the boot ROM repeats through 0x0000-0x7fff for reads; writes
// there reach RAM.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void tf20_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TF20 tf20_get_info

#define MCONFIG_TF20_ADD(tag) MCONFIG_DEVICE_ADD(tag, TF20, 0)

// Host-side SIO lines; the serial link itself is not carried.
void tf20_pouts_w(running_device *device, int level);
void tf20_txs_w(running_device *device, int level);
int tf20_pins_r(running_device *device);
int tf20_rxs_r(running_device *device);
