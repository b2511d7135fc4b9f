// x68k_hdc.h - the X68000's SASI hard-disk controller ("x68k_hdc") on its
// "hdf" image: registers at 0xE96001 + 2n.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void x68k_hdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define X68KHDC x68k_hdc_get_info

uint8_t x68k_hdc_r(running_device *device, uint32_t offset);
void x68k_hdc_w(running_device *device, uint32_t offset, uint8_t data);
