// c1571.h - the 1570/1571 serial-bus drives: a 1541-style GCR head on one
// or two disk sides, a 6502 ("u1") that runs at 1 or 2 MHz, the serial-side
// VIA ("u9"), the disk-side VIA ("u4"), a 6526 CIA ("u20") for the fast
// serial protocol over SRQ and DATA, and a WD1770 ("u11") for MFM disks.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// The inline configuration.
struct c1571_config
{
	const char *bus_tag;   // the serial bus ("iec")
	int32_t     address;   // the bus device number, 8-11
};

void c1570_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1571_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1571cr_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C1570   c1570_get_info
#define C1571   c1571_get_info
#define C1571CR c1571cr_get_info

#define MCONFIG_C1571_ADD(tag, type, bus, number) \
	MCONFIG_DEVICE_ADD(tag, type, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c1571_config, bus_tag), static_cast<const char *>(bus)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c1571_config, address), number)

// Serial bus member routines (SRQ, ATN, DATA and RESET).
void c1571_iec_srq_w(running_device *device, int level);
void c1571_iec_atn_w(running_device *device, int level);
void c1571_iec_data_w(running_device *device, int level);
void c1571_iec_reset_w(running_device *device, int level);
