// mm58274c.h - the National MM58274C clock/calendar ("MM58274C"): sixteen
// 4-bit registers by number.
//
//   reg  read                              write
//   0    control: bit 3 data changed,      control: bit 3 test, bit 2 clock
//        bit 0 interrupt (both cleared     stop, bit 1 interrupt select
//        by this read)                     (register 15), bit 0 interrupt stop
//   1    tenths of seconds                 ignored
//   2-3  seconds, units and tens           the same
//   4-5  minutes                           the same
//   6-7  hours (1-12 in the 12-hour form)  the same
//   8-9  day of the month                  the same
//   10-11 month                            the same
//   12-13 year (two digits)                the same
//   14   day of the week, 1-7              the same
//   15   interrupt select 0: clock setting: bits 2-3 leap-year counter (0 =
//        leap year), bit 1 24-hour form, bit 0 PM in the 12-hour form;
//        interrupt select 1: interrupt: bit 3 repeat, bits 0-2 the period
//        (none, 0.1, 0.5, 1, 5, 10, 30, 60 seconds)
//
// The clock starts from the machine's start time (local) in the form its
// interface gives and counts tenths of seconds; stopping it clears the
// tenths. The data-changed flag is set at every count; the interrupt flag
// when the interrupt period has run out (again each period in repeat mode).
#pragma once

#include "emu/devintrf.h"

struct mm58274c_interface
{
	int mode24;   // 0: the 12-hour form at start, 1: 24-hour
	int day1;     // the weekday (0 Sunday .. 6 Saturday) that register 14 counts as 1
};

void mm58274c_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MM58274C mm58274c_get_info

uint8_t mm58274c_r(running_device *device, uint32_t offset);
void mm58274c_w(running_device *device, uint32_t offset, uint8_t data);
