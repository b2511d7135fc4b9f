// sst39vfx.h - the SST39VF020 parallel flash: 256 KB, kept as its bus sees
// it (bus words in host order), so that a memory bank can point at it. The
// files that load and save it hold the chip's own byte order: on a 16-bit
// big-endian bus the high byte of each word first.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct _voxa_file;
typedef _voxa_file voxa_file;

struct sst39vfx_interface
{
	int bus_width;    // 8 or 16
	int big_endian;   // 1: the even byte is the word's high byte
};

void sst39vf020_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SST39VF020 sst39vf020_get_info

#define MCONFIG_SST39VF020_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, SST39VF020, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

constexpr uint32_t SST39VF020_SIZE = 0x40000;

uint8_t *sst39vfx_get_base(running_device *device);
uint32_t sst39vfx_get_size(running_device *device);
void sst39vfx_load(running_device *device, voxa_file *file);
void sst39vfx_save(running_device *device, voxa_file *file);
