// ap2_slot.h - an expansion slot of the Apple ][ family: names the card
// plugged into it and the handlers serving the slot's three windows.
//
//   window       addresses              offsets
//   I/O          C080 + 16 n ... +15    0-15
//   ROM          Cn00-CnFF              0-255
//   expansion    C800-CFFE (shared)     0-0x7FE, while the slot owns it
//
// The memory map and the I/O page find a slot by its tag "slot_<n>".
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>

// The inline configuration, in this order.
struct apple2_slot_config
{
	const char *tag;            // the device the handlers receive, or null
	int32_t slotnum;            // 0-7
	device_read8_handler rh;    // I/O
	device_write8_handler wh;
	device_read8_handler rhcnxx;    // ROM
	device_write8_handler whcnxx;
	device_read8_handler rhc800;    // expansion ROM
	device_write8_handler whc800;
};

void apple2_slot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define APPLE2_SLOT apple2_slot_get_info

// The device tagged "slot_<n>", or null.
running_device *apple2_slot_lookup(running_machine *machine, int slotnum);

// Without a card or handler a read returns 0 and a write does nothing;
// the ROM read of slots 1-7 without a handler reads the ROM region's
// slot-ROM tail (the floating bus where it has none).
uint8_t apple2_slot_r(running_device *slot, offs_t offset);
void apple2_slot_w(running_device *slot, offs_t offset, uint8_t data);
uint8_t apple2_slot_rom_r(running_device *slot, offs_t offset);
void apple2_slot_rom_w(running_device *slot, offs_t offset, uint8_t data);
uint8_t apple2_slot_c800_r(running_device *slot, offs_t offset);
void apple2_slot_c800_w(running_device *slot, offs_t offset, uint8_t data);

#define MCONFIG_APPLE2_SLOT_ADD(slot, target, io_r, io_w, rom_r, rom_w, c800_r, c800_w) \
	MCONFIG_DEVICE_ADD("slot_" #slot, APPLE2_SLOT, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, tag), static_cast<const char *>(target)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(apple2_slot_config, slotnum), slot) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, rh), static_cast<device_read8_handler>(io_r)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, wh), static_cast<device_write8_handler>(io_w)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, rhcnxx), static_cast<device_read8_handler>(rom_r)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, whcnxx), static_cast<device_write8_handler>(rom_w)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, rhc800), static_cast<device_read8_handler>(c800_r)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(apple2_slot_config, whc800), static_cast<device_write8_handler>(c800_w))
