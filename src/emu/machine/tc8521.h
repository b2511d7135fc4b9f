// tc8521.h - the Toshiba TC8521 real-time clock ("TC8521"): sixteen 4-bit
// registers in four pages, selected by bits 0-1 of register D.
//
//   page 0: 0-1 seconds, 2-3 minutes, 4-5 hours, 6 day of the week,
//           7-8 day, 9-A month, B-C year (units, tens)
//   page 1: 2-8 alarm minute, hour, day of the week and day (units, tens;
//           unset registers compare equal), A 12/24-hour select, B leap year
//   pages 2-3: RAM, registers 0-C
//   D: bits 0-1 page, 2 alarm enable, 3 timer enable (count)
//   E: test (stored)
//   F: reset: bit 0 clears the alarm output, bit 1 the second divider
//
// The clock starts from the machine's start time and counts one second a
// second while register D bit 3 is set. The alarm output goes high at the
// minute the alarm registers match (alarm enabled) and stays so until
// register F bit 0 or a disable. tc8521_save_to_file writes the 64 register
// bytes, then the alarm output level and the count of seconds kept, two
// 32-bit little-endian fields (72 bytes).
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct _voxa_file;

struct tc8521_interface
{
	void (*alarm_output)(running_device *device, int state);
};

void tc8521_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TC8521 tc8521_get_info

#define MCONFIG_TC8521_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, TC8521, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t tc8521_r(running_device *device, uint32_t offset);
void tc8521_w(running_device *device, uint32_t offset, uint8_t data);

enum { TC8521_FILE_BYTES = 72 };
void tc8521_save_to_file(running_device *device, _voxa_file *file);
// A file shorter than the 72 bytes changes nothing; returns whether it loaded.
bool tc8521_load_from_file(running_device *device, _voxa_file *file);
