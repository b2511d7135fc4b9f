// sam6883.h - the 6883 synchronous address multiplexer: a 16-bit register
// written through 32 addresses (bit n set by offset 2n+1, cleared by 2n),
// callbacks when its fields change, and the video address counter.
//
//   bits 0-2 V (video mode), 3-9 F (display start / 512), 10 P1 (page one),
//   11-12 R (MPU rate), 13-14 M (memory size: 4K, 16K, 64K, 64K),
//   15 TY (map type: 0 32K RAM + ROM, 1 all RAM)
//
// The callbacks run in the order page one, rate, size, map type, each only
// when its field changed; reset runs all four with 0. The CoCo 3 built-in
// form ("SAM6883_GIME") never masks the video counter by the memory size.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct sam6883_interface
{
	uint8_t *(*video_base)(running_device *sam);   // null: the RAM of the RAM-size device
	void (*on_page_one)(running_device *sam, int p1);
	void (*on_mpu_rate)(running_device *sam, int rate);
	void (*on_memory_size)(running_device *sam, int size);
	void (*on_map_type)(running_device *sam, int type);
};

void sam6883_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sam6883_gime_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SAM6883 sam6883_get_info
#define SAM6883_GIME sam6883_gime_get_info

#define MCONFIG_SAM6883_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, SAM6883, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
#define MCONFIG_SAM6883_GIME_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, SAM6883_GIME, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

// Replaces the callbacks (a machine whose wiring changes after start).
void sam6883_set_interface(running_device *device, const sam6883_interface *intf);

void sam6883_w(running_device *device, uint32_t offset, uint8_t data);
// state = (state & ~mask) | (value & mask), then the callbacks
void sam_set_state(running_device *device, uint16_t value, uint16_t mask);
uint16_t sam_get_state(running_device *device);
int sam_get_memory_size(running_device *device);
int sam_get_page_one(running_device *device);
int sam_get_map_type(running_device *device);
// The byte the video generator fetches next on this scanline (0 starts a field).
uint8_t *sam_video_address(running_device *device, int scanline);
