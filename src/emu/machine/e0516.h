// e0516.h - the E05-16 serial real-time clock ("E05-16"), on a 32,768 Hz
// crystal.
//
// Three inputs and a data output, all levels 0/1:
//   CS   1 deselects and resets the bit counter; 0 selects
//   CLK  while selected, each rising edge takes one bit
//   DIO  data in (e0516_dio_w); data out (e0516_dio_r)
// A transfer, bit 0 first: one command bit (1 read, 0 write), then the
// 56-bit time: seconds, minutes, hours, weekday (0-6, 0 Sunday), day,
// month, year (00-99 from 1900; 00-69 from 2000), one BCD byte each. On a
// read DIO shows the next bit of the time after each edge (after the
// command bit the first); a write sets the time after its last bit. DIO
// reads 1 while deselected. The time counts whole seconds of the crystal
// and starts from the host's clock; the weekday read follows from the date
// (the one written is not kept).
#pragma once

#include "emu/devintrf.h"

void e0516_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define E0516 e0516_get_info

void e0516_cs_w(running_device *device, int state);
void e0516_clk_w(running_device *device, int state);
void e0516_dio_w(running_device *device, int state);
int e0516_dio_r(running_device *device);
