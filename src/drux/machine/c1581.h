// c1581.h - the 1581 and 1563 3.5-inch serial-bus drives: a 6502 at 2 MHz
// ("u1") with 8 KB of RAM, an 8520 CIA ("u5") for the slow and the fast
// serial protocol, and a WD1770 ("u4") reading two-sided 80-track MFM disks.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// The inline configuration.
struct c1581_config
{
	const char *bus_tag;   // the serial bus ("iec")
	int32_t     address;   // the bus device number, 8-11
};

void c1581_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1563_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C1581 c1581_get_info
#define C1563 c1563_get_info

#define MCONFIG_C1581_ADD(tag, type, bus, number) \
	MCONFIG_DEVICE_ADD(tag, type, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c1581_config, bus_tag), static_cast<const char *>(bus)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c1581_config, address), number)

// Serial bus member routines (SRQ, ATN, DATA and RESET).
void c1581_iec_srq_w(running_device *device, int level);
void c1581_iec_atn_w(running_device *device, int level);
void c1581_iec_data_w(running_device *device, int level);
void c1581_iec_reset_w(running_device *device, int level);
