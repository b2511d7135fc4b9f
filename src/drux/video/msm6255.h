// msm6255.h - the OKI MSM6255 dot-matrix LCD controller: nine registers
// behind an instruction port, and a dual-screen panel drawn from display
// memory as graphics or as character rows with an inverting cursor.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// (device, 16-bit address, line within the character row (0 in graphics
// mode)) -> the display byte.
typedef uint8_t (*msm6255_char_ram_read_func)(running_device *device, uint16_t ma, uint8_t ra);

struct msm6255_interface
{
	const char *               screen_tag;
	int32_t                    unused;
	msm6255_char_ram_read_func char_ram_r;
};

void msm6255_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MSM6255 msm6255_get_info

uint8_t msm6255_register_r(running_device *device, uint32_t offset);
void msm6255_register_w(running_device *device, uint32_t offset, uint8_t data);
void msm6255_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
