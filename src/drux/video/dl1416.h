// dl1416.h - the DL1416 four-digit 16-segment alphanumeric display with a
// cursor memory: ASCII becomes segment patterns, and each digit change is
// reported to the driver, which lights the segments.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

enum { DL1416B = 0, DL1416T = 1 };   // the two cursor behaviours

typedef void (*dl1416_update_func)(running_device *device, int digit, int data);

// The inline configuration.
struct dl1416_config
{
	int32_t            type;
	dl1416_update_func update;
};

inline uint64_t dl1416_update_value(dl1416_update_func update)
{
	return uint64_t(reinterpret_cast<uintptr_t>(update));
}

#define MCONFIG_DL1416_ADD(tag, chip_type, update_func) \
	MCONFIG_DEVICE_ADD(tag, DL1416, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(dl1416_config, type), chip_type) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(dl1416_config, update), dl1416_update_value(update_func))

void dl1416_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define DL1416 dl1416_get_info

// The active-low inputs.
void dl1416_write_enable_w(running_device *device, int state);
void dl1416_chip_enable_w(running_device *device, int state);
void dl1416_cursor_enable_w(running_device *device, int state);
void dl1416_data_w(running_device *device, uint32_t offset, uint8_t data);
