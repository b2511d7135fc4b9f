// hd61830.h - the Hitachi HD61830 LCD timing controller with its own
// display memory: instructions through the control port, parameters and
// data through the data port, a busy flag for each instruction's time, and
// the graphics mode drawn in two halves.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>

// The inline configuration: the screen's tag.
struct hd61830_config
{
	const char *screen_tag;
};

inline uint64_t hd61830_tag_value(const char *tag)
{
	return uint64_t(reinterpret_cast<uintptr_t>(tag));
}

#define MCONFIG_HD61830_ADD(tag, clock, screen) \
	MCONFIG_DEVICE_ADD(tag, HD61830, clock) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, 0, hd61830_tag_value(screen))

void hd61830_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define HD61830 hd61830_get_info

uint8_t hd61830_status_r(running_device *device, uint32_t offset);
void hd61830_control_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t hd61830_data_r(running_device *device, uint32_t offset);
void hd61830_data_w(running_device *device, uint32_t offset, uint8_t data);
// Offset bit 0 set: status / control; clear: data.
uint8_t hd61830_r(running_device *device, uint32_t offset);
void hd61830_w(running_device *device, uint32_t offset, uint8_t data);
void hd61830_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
void busy_tick(running_machine *machine, void *ptr, int32_t param);
