// ds1315.h - the DS1315 phantom clock: it lies hidden until 64 read steps
// spell its recognition pattern (0xC5, 0x3A, 0xA3, 0x5C twice, each least
// significant bit first); then 64 data reads give the time, bit by bit
// (hundredths, seconds, minutes, hours, day of week 1-7, day, month, year
// since 1900, all BCD), and it hides again. A wrong step restarts the
// recognition.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void ds1315_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define DS1315 ds1315_get_info

uint8_t ds1315_read_0(running_device *device, uint32_t offset);
uint8_t ds1315_read_1(running_device *device, uint32_t offset);
uint8_t ds1315_read_data(running_device *device, uint32_t offset);
void ds1315_write_data(running_device *device, uint32_t offset, uint8_t data);
