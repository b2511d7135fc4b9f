// rp5c01a.h - the Ricoh RP5C01A real-time clock ("RP5C01A RTC"): sixteen
// 4-bit registers, thirteen of them in four banks, the last three shared.
//
//   reg   bank 0 (time)   bank 1 (alarm)              banks 2, 3
//   0-1   seconds         0 clock output select,      RAM, 13 digits
//                         1 adjust (to the minute)    each
//   2-3   minutes         alarm minutes
//   4-5   hours           alarm hours
//   6     day of week     alarm day of week
//   7-8   day             alarm day
//   9-10  month           10 bit 0: 24-hour form
//   11-12 year            11 leap-year counter
//   13    MODE: bits 0-1 bank, bit 2 alarm enable, bit 3 timer enable
//   14    TEST (write only)
//   15    RESET (write only): bit 0 alarm reset, bit 1 second divider reset,
//         bit 2 16 Hz output off, bit 3 1 Hz output off
//
// Reads give the low four bits (the upper four read 0); write-only and
// unused registers read 0. The clock starts from the machine's start time in
// the 24-hour form and counts one second a second while the timer enable
// bit is set. With the alarm enabled, the minute in which minutes, hours,
// day of the week and day all equal the alarm registers pulls ALARM low
// until an alarm reset or the alarm is disabled.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct rp5c01a_interface
{
	devcb_write_line out_alarm_func;   // ALARM (active low) changes
};

void rp5c01a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define RP5C01A rp5c01a_get_info

#define MCONFIG_RP5C01A_ADD(tag, clock, intf) \
	MCONFIG_DEVICE_ADD(tag, RP5C01A, clock)   \
	MCONFIG_DEVICE_CONFIG(intf)

// Register = offset AND 15.
uint8_t rp5c01a_r(running_device *device, uint32_t offset);
void rp5c01a_w(running_device *device, uint32_t offset, uint8_t data);
// The ALARM output level (1 inactive).
int rp5c01a_alarm_r(running_device *device);
