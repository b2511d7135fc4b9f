// c2040.h - the IEEE-488 dual floppy units 2040, 3040, 4040, 8050, 8250 and
// the single SFD-1001. Two 6502s share four 1 KB buffers: the DOS processor
// ("un1") talks to the bus through two 6532 RIOTs ("uc1" data, "ue1"
// handshake); the floppy processor ("uh3") drives the mechanisms through a
// 6522 VIA ("um3") and a 6530 MIOT ("uk3", whose ROM holds its program).
// The selected unit's GCR stream shifts into a 10-bit register one bit per
// cell; a 2 KB decode ROM (the last 2 KB of the unit's region) turns the
// register, or the byte to write, into what the VIA reads; byte-ready falls
// for one cell every tenth bit after a SYNC. Writing to the disk is not
// modelled.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// The inline configuration.
struct c2040_config
{
	const char *bus_tag;   // the IEEE-488 bus
	int32_t     address;   // the bus device number, 8-15
};

void c2040_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c3040_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c4040_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c8050_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c8250_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sfd1001_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C2040   c2040_get_info
#define C3040   c3040_get_info
#define C4040   c4040_get_info
#define C8050   c8050_get_info
#define C8250   c8250_get_info
#define SFD1001 sfd1001_get_info

#define MCONFIG_C2040_ADD(tag, type, bus, number) \
	MCONFIG_DEVICE_ADD(tag, type, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c2040_config, bus_tag), static_cast<const char *>(bus)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c2040_config, address), number)

// IEEE-488 member routines (IFC and ATN).
void c2040_ieee488_ifc_w(running_device *device, int level);
void c2040_ieee488_atn_w(running_device *device, int level);

