// coco_vhd.h - the CoCo 3 virtual hard disk: an image of 256-byte sectors
// driven through six registers at FF80-FF85 (0-2 the 24-bit sector number,
// 3 command / status, 4-5 the buffer address in CPU space, seen through
// the MMU). Commands: 0 read, 1 write, 2 nothing; status 0 success, 2 no
// image, 5 input/output error, 0xFE unknown command or a buffer the MMU
// maps to ROM, 0xFF after a load.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void coco_vhd_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_VHD coco_vhd_get_info

uint8_t coco_vhd_io_r(running_device *device, uint32_t offset);
void coco_vhd_io_w(running_device *device, uint32_t offset, uint8_t data);

#define MCONFIG_COCO_VHD_ADD(tag) MCONFIG_DEVICE_ADD(tag, COCO_VHD, 0)
