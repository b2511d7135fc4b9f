// x68k_hdc.h - the X68000's SASI hard-disk controller: one target with a
// raw image of 256-byte blocks ("hdf"), driven a byte at a time through four
// registers at 0xE96001 + 2n:
//   n  read                                 write
//   0  data byte of the current phase       data byte of the current phase
//   1  status: 0 REQ, 1 BSY, 2 I/O, 3 C/D,  0 while selecting: command phase
//      4 MSG
//   3  0xFF                                 non-zero on a free bus: select
// Commands: REZERO UNIT, REQUEST SENSE, FORMAT UNIT, READ, WRITE, SEEK and
// SPECIFY; REQ drops on each byte and rises again 450 ns later. A READ or
// WRITE that reaches past the image's last whole block, or one without an
// image, ends in the status phase with check condition (2).
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void x68k_hdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define X68KHDC x68k_hdc_get_info

// Register n = offset.
uint8_t x68k_hdc_r(running_device *device, uint32_t offset);
void x68k_hdc_w(running_device *device, uint32_t offset, uint8_t data);
