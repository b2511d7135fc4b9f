// msm6242.h - the OKI MSM6242 real-time clock: 16 four-bit registers read
// and written by number.
#pragma once

#include "emu/devintrf.h"

void msm6242_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MSM6242 msm6242_get_info

uint8_t msm6242_r(running_device *device, uint32_t offset);
void msm6242_w(running_device *device, uint32_t offset, uint8_t data);
