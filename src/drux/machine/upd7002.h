// upd7002.h - the uPD7002 analogue-to-digital converter.
//
//   offset  read                              write
//   0       status: bit 7 busy (0x80 while a   start a conversion: bits 0-1
//           conversion runs), 6 not busy,     channel, bit 2 flag, bit 3
//           5-4 top bits of the value,        12-bit mode (10 ms, else 4 ms)
//           3-0 as written
//   1       value bits 15-8                   -
//   2       value bits 7-4 (low nibble 0)     -
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

typedef int (*uPD7002_get_analogue_func)(running_device *device, int channel_number);
typedef void (*uPD7002_eoc_func)(running_device *device, int data);

// Static configuration (MCONFIG_DEVICE_CONFIG).
struct uPD7002_interface
{
	uPD7002_get_analogue_func get_analogue_func;   // a 16-bit value
	uPD7002_eoc_func          EOC_func;            // end of conversion: 1 while busy
};

void uPD7002_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD7002 uPD7002_get_info

// Bit 7 of the status: 1 while a conversion runs.
int uPD7002_EOC_r(running_device *device);
uint8_t uPD7002_r(running_device *device, uint32_t offset);
void uPD7002_w(running_device *device, uint32_t offset, uint8_t data);
