// mk48t08.h - the MK48T08 timekeeper ("MK48T08"): 8 KB of battery-backed
// RAM whose top eight bytes are a BCD real-time clock.
//
//   offset  register  bits
//   0x1FF8  control   7 W (stop updates, set on clear), 6 R (freeze for
//                     reading), 5 S sign, 4-0 calibration (stored)
//   0x1FF9  seconds   7 ST (oscillator stop), 6-0 00-59
//   0x1FFA  minutes   6-0 00-59
//   0x1FFB  hours     5-0 00-23
//   0x1FFC  day       6 FT, 5 CEB, 4 CB (toggles at the year's wrap while
//                     CEB is set), 2-0 weekday 1-7
//   0x1FFD  date      5-0 01-31
//   0x1FFE  month     4-0 01-12
//   0x1FFF  year      7-0 00-99
//
// The clock starts from the machine's start time (local) and counts one
// second a second. While R or W is set the registers stand (the count goes
// on behind them); writes to them while W is set take effect when W clears.
// The NVRAM file holds the 8 KB; a shorter file loads what it has, a longer
// one its first 8 KB.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void mk48t08_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MK48T08 mk48t08_get_info

constexpr uint32_t MK48T08_BYTES = 0x2000;

// Byte handlers: offset within the device (taken modulo 8 KB).
uint8_t timekeeper_r(running_device *device, uint32_t offset);
void timekeeper_w(running_device *device, uint32_t offset, uint8_t data);
