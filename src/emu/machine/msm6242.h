// msm6242.h - the OKI MSM6242 real-time clock ("MSM6242 RTC"): sixteen 4-bit
// registers by number.
//
//   reg  contents                         reg  contents
//   0-1  seconds, units and tens          8-9   month, units and tens
//   2-3  minutes                          10-11 year (two digits), units and tens
//   4-5  hours; in the 12-hour form       12    day of the week, 0-6
//        bit 2 of the tens is PM          13    CD: bit 0 HOLD, 1 BUSY (reads 0),
//   6-7  day of the month                       2 IRQ flag, 3 30-second adjust
//                                         14    CE: the interrupt settings, stored
//                                         15    CF: bit 0 REST, 1 STOP, 2 24-hour,
//                                               3 TEST
//
// Reads give the low four bits; changing the 24-hour bit leaves the hour
// registers as they are. The clock starts from the machine's start
// time (local) and counts one second a second; while HOLD is set the
// registers stand and a second that passes is added when it clears; STOP
// or REST stop the count. Setting 30-second adjust rounds the seconds to
// the nearest minute. Leap years are the years whose two digits divide by
// 4. Reset leaves the time alone.
#pragma once

#include "emu/devintrf.h"

void msm6242_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MSM6242 msm6242_get_info

uint8_t msm6242_r(running_device *device, uint32_t offset);
void msm6242_w(running_device *device, uint32_t offset, uint8_t data);
