// pcf8593.h - the PCF8593 real-time clock on a two-wire (I2C) bus: the host
// drives SCL and SDA and reads back the level the clock drives on SDA.
//
// Slave address 0xA2 (write) / 0xA3 (read). Sixteen registers, the word
// address counting up after each byte: 0 control/status, 1 hundredths,
// 2 seconds, 3 minutes, 4 hours, 5 year (bits 6-7) and date, 6 weekday
// (bits 5-7) and month, 7 timer, 8-15 alarm; times in BCD.
#pragma once

#include "emu/devintrf.h"

struct _voxa_file;
typedef _voxa_file voxa_file;

void pcf8593_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PCF8593 pcf8593_get_info

#define MCONFIG_PCF8593_ADD(tag) MCONFIG_DEVICE_ADD(tag, PCF8593, 0)

void pcf8593_pin_scl_w(running_device *device, int level);
void pcf8593_pin_sda_w(running_device *device, int level);
// The bit the clock drives on SDA: set on each rising SCL edge while the
// clock sends a register's bits, most significant first; 0 otherwise.
int32_t pcf8593_sda_r(running_device *device);
int32_t pcf8593_pin_sda_r(running_device *device);   // the same

// The 16 register bytes; loading then sets the time from the host's clock.
void pcf8593_save(running_device *device, voxa_file *file);
void pcf8593_load(running_device *device, voxa_file *file);
