// dm9368.h - the Fairchild DM9368 seven-segment decoder/latch: a written
// hexadecimal digit lights the output "digit<n>"; decoders chain their
// ripple blanking so that leading zeros stay dark.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// The inline configuration.
struct dm9368_config
{
	const char *rbo_tag;   // the next decoder of the chain, or null
	int32_t     digit;     // the output's number
};

inline uint64_t dm9368_tag_value(const char *tag)
{
	return uint64_t(reinterpret_cast<uintptr_t>(tag));
}

// A decoder for output digit_number whose ripple-blanking output feeds
// next_tag (null: the last of the chain).
#define MCONFIG_DM9368_ADD(tag, digit_number, next_tag) \
	MCONFIG_DEVICE_ADD(tag, DM9368, 0) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(dm9368_config, rbo_tag), dm9368_tag_value(next_tag)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(dm9368_config, digit), digit_number)

void dm9368_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define DM9368 dm9368_device_info

void dm9368_w(running_device *device, uint32_t offset, uint8_t data);
// Takes effect at the next write.
void dm9368_set_ripple_blank(running_device *device, int level);
