// smartmed.h - the SmartMedia card: NAND flash with 256- or 512-byte pages
// and a spare area per page, driven through a command, an address and a
// data port. The whole card is read from the image when it is mounted;
// program and erase commands change the copy in memory only.
//
// Commands: 00 read, 01 read second half (512-byte pages), 50 read spare
// area, 60/D0 block erase, 80/10 page program, 15 cache program confirm,
// 30 65 unique-ID mode, 70 read status, 90 read ID, FF reset.
// Status: bit 0 fail, bit 6 ready, bit 7 write-protected.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void smartmedia_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SMARTMEDIA smartmedia_get_info

// 1 with a card mounted.
int smartmedia_present(running_device *device);
// Bit 7 of the status.
int smartmedia_protected(running_device *device);

// The ports; without a card they do nothing and reads give 0.
void smartmedia_command_w(running_device *device, uint8_t data);
void smartmedia_address_w(running_device *device, uint8_t data);
uint8_t smartmedia_data_r(running_device *device);
void smartmedia_data_w(running_device *device, uint8_t data);

#define MCONFIG_SMARTMEDIA_ADD(tag) MCONFIG_DEVICE_ADD(tag, SMARTMEDIA, 0)
