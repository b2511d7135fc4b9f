// c1541.h - the 1540/1541 family of single floppy drives: a 6502 at 1 MHz
// ("ucd5") with 2 KB of RAM and 16 KB of DOS ROM, the serial-side VIA
// ("uab1"), the disk-side VIA ("ucd4") and the drive mechanics
// ("floppy0"). The head is modelled bit by bit: the track under it is the
// image's GCR byte stream, shifted one bit per bit cell at the density's
// rate into a shift register; ten one-bits are SYNC, every eighth bit after
// it raises byte-ready (the CPU's SO input and CA1 of "ucd4"). Writing to
// the disk is not modelled.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// The inline configuration.
struct c1541_config
{
	const char *bus_tag;   // the serial bus ("iec") or, for the 2031, the IEEE-488 bus
	int32_t     address;   // the bus device number, 8-11
};

void c1540_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sx1541_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541ii_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void oc118_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541c_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c2031_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C1540   c1540_get_info
#define C1541   c1541_get_info
#define SX1541  sx1541_get_info
#define C1541II c1541ii_get_info
#define OC118   oc118_get_info
#define C1541C  c1541c_get_info
#define C2031   c2031_get_info

#define MCONFIG_C1541_ADD(tag, type, bus, number) \
	MCONFIG_DEVICE_ADD(tag, type, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c1541_config, bus_tag), static_cast<const char *>(bus)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c1541_config, address), number)

// Serial bus member routines (ATN and RESET).
void c1541_iec_atn_w(running_device *device, int level);
void c1541_iec_reset_w(running_device *device, int level);
// IEEE-488 member routines of the 2031 (ATN and IFC).
void c2031_ieee488_atn_w(running_device *device, int level);
void c2031_ieee488_ifc_w(running_device *device, int level);
