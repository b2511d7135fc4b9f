// rp5c15.h - the Ricoh RP5C15 real-time clock ("RP5C15 RTC"): thirteen 4-bit
// registers in two banks and three shared control registers.
//
//   reg  bank 0 (time)          bank 1 (alarm)
//   0-1  seconds, units/tens    0 clock output select, 1 adjust (to the minute)
//   2-3  minutes                2-3 alarm minutes
//   4-5  hours                  4-5 alarm hours
//   6    day of the week        6 alarm day of the week
//   7-8  day of the month       7-8 alarm day
//   9-10 month                  10 bit 0: 24-hour form
//   11-12 year (two digits)     11 leap-year counter (0: this year is one)
//   13   MODE: bit 0 bank, bit 2 alarm enable, bit 3 timer enable
//   14   TEST (stored)
//   15   RESET: bit 0 alarm reset, bit 1 second divider reset
//
// Reads give the low four bits. The clock starts from the machine's start
// time and counts one second a second while the timer enable bit is set;
// in the 12-hour form bit 1 of the hour tens is PM.
//
// The alarm output goes to 1 at the minute whose minutes, hours, day of the
// week and day match the alarm registers while MODE bit 2 is set; RESET bit 0
// returns it to 0.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>

// Inline configuration; a null callback leaves the alarm output unconnected.
struct rp5c15_interface
{
	void (*alarm)(running_device *device, int level);
};

void rp5c15_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define RP5C15 rp5c15_get_info

// The handlers (register = offset AND 15) for a map of 8- or 16-bit width.
uint8_t rp5c15_r(running_device *device, uint32_t offset);
void rp5c15_w(running_device *device, uint32_t offset, uint8_t data);

#define MCONFIG_RP5C15_ADD(tag, callback) \
	MCONFIG_DEVICE_ADD(tag, RP5C15, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(rp5c15_interface, alarm), callback)
