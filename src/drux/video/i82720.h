// i82720.h - the 82720 graphics display controller of one system, as one
// global controller: commands with their parameter counts, its own video
// memory of 16-bit words, word writes and reads, graphics characters,
// parameter RAM, and the first partition shown as a 640 x 400 image.
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct compis_gdc_interface
{
	int32_t mode;        // stored, not used
	int32_t vram_size;   // bytes: 0x8000 or 0x20000
};

// From the driver's machine start and reset, before the video start.
void compis_gdc_configure(const compis_gdc_interface *intf);

uint8_t compis_gdc_r(address_space *space, offs_t offset);
void compis_gdc_w(address_space *space, offs_t offset, uint8_t data);
uint16_t compis_gdc_16_r(address_space *space, offs_t offset, uint16_t mem_mask);
void compis_gdc_16_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// An entry point no system uses.
void compis_gdc_vblank_w(address_space *space, offs_t offset, uint8_t data);

void palette_init_compis_gdc(running_machine *machine, const uint8_t *color_prom);
void video_start_compis_gdc(running_machine *machine);
uint32_t video_update_compis_gdc(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
