// rtc65271.h - the RTC-65271 real-time clock ("RTC65271"): 64 registers of
// clock and RAM, and 4 KB of extended RAM seen through a 32-byte window.
//
//   reg  contents                  reg  contents
//   0    seconds                   10   A: bit 7 update in progress (reads 0),
//   1    seconds alarm                  bits 3-0 the periodic rate
//   2    minutes                   11   B: bit 7 SET (count stopped), 6 PIE,
//   3    minutes alarm                  5 AIE, 4 UIE, 2 binary, 1 24-hour
//   4    hours (12-hour: bit 7 PM) 12   C: bit 7 IRQ, 6 PF, 5 AF, 4 UF; reading
//   5    hours alarm                    returns and clears it
//   6    day of the week, 1-7      13   D: bit 7 valid RAM and time; reading
//   7    day of the month               returns it and sets it to 0x80
//   8    month                     14-63 RAM
//   9    year, two digits
//
// Time and alarm registers are BCD unless register B bit 2 is set; an alarm
// byte of 0xC0 or more matches every value. The clock starts from the
// machine's start time (local) and counts one second a second while SET is
// clear; each second sets UF and, on an alarm match, AF. Rates 1-15 of
// register A set PF periodically (rates 1 and 2 give 256 and 128 Hz, rate n
// otherwise 65536 >> n Hz). The interrupt output is the IRQ bit: some flag
// of C set whose enable bit of B is set.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct rtc65271_config
{
	void (*interrupt)(running_device *device, int state);
};

void rtc65271_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define RTC65271 rtc65271_get_info

#define MCONFIG_RTC65271_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, RTC65271, 0)  \
	MCONFIG_DEVICE_CONFIG(config)

// Offset bit 0 set: the selected register; clear: the register address.
uint8_t rtc65271_rtc_r(running_device *device, int offset);
// Offset bit 5 set: the extended-RAM page register; otherwise byte
// page x 32 + (offset AND 31) of the extended RAM.
uint8_t rtc65271_xram_r(running_device *device, int offset);
// xramsel set: the extended RAM side (offset bit 5 the page register, which
// keeps value AND 0x7F); clear: offset bit 0 selects the register address (0)
// or the selected register (1).
void rtc65271_w(running_device *device, int xramsel, int offset, uint8_t data);
