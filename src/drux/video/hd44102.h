// hd44102.h - the Hitachi HD44102 LCD column driver: 4 pages of 50 bytes
// (50 x 32 dots) behind a chip select; systems place several side by side.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>

// The inline configuration: the screen's tag and the chip's area offset.
struct hd44102_config
{
	const char *screen_tag;
	int32_t     sx, sy;
};

inline uint64_t hd44102_tag_value(const char *tag)
{
	return uint64_t(reinterpret_cast<uintptr_t>(tag));
}

#define MCONFIG_HD44102_ADD(tag, screen, x, y) \
	MCONFIG_DEVICE_ADD(tag, HD44102, 0) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, 0, hd44102_tag_value(screen)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, 8, x) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, 12, y)

void hd44102_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define HD44102 hd44102_get_info

void hd44102_cs2_w(running_device *device, int state);
// Offset bit 0 clear: status / command; set: data.
uint8_t hd44102_r(running_device *device, uint32_t offset);
void hd44102_w(running_device *device, uint32_t offset, uint8_t data);
void hd44102_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
