// druxram.h - the RAM-size device: the RAM of a system sold with several
// amounts, sized at start from its configuration or, for the standard
// device "druxram", from the "ramsize" option ("48K", "16k", "1M", bytes).
#pragma once

#include "emu/devintrf.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>

#define RAM_DEFAULT_TAG "druxram"

// The inline configuration.
struct ram_config
{
	const char *default_size;
	const char *extra_options;    // comma-separated sizes, or null
	uint8_t     default_value;    // the byte the RAM starts filled with
};

void druxram_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define DRUX_RAM druxram_get_info

// A number with an optional 'k'/'K' (x 1,024) or 'm'/'M' (x 1,048,576);
// 0 when invalid.
uint32_t druxram_parse_string(const char *s);
uint32_t druxram_get_size(running_device *device);
uint8_t *druxram_get_ptr(running_device *device);

void druxram_start(running_device *device);
int druxram_validity_check(const game_driver *driver, const device_config *device);

#define MCONFIG_RAM_ADD(tag)                  MCONFIG_DEVICE_ADD(tag, DRUX_RAM, 0)
#define MCONFIG_RAM_MODIFY(tag)               MCONFIG_DEVICE_MODIFY(tag)
#define MCONFIG_RAM_DEFAULT_SIZE(size) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(ram_config, default_size), static_cast<const char *>(size))
#define MCONFIG_RAM_EXTRA_OPTIONS(options) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(ram_config, extra_options), static_cast<const char *>(options))
#define MCONFIG_RAM_DEFAULT_VALUE(value) \
	MCONFIG_DEVICE_CONFIG_DATA32(1, offsetof(ram_config, default_value), value)
