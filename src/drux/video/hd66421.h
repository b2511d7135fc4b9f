// hd66421.h - the Hitachi HD66421 160 x 100 four-level LCD controller, one
// per system: a register index port, a data port, and 4,000 bytes of
// display memory (four 2-bit dots a byte) drawn from the bottom line up.
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

uint8_t hd66421_index_r(address_space *space, offs_t offset);
void hd66421_index_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hd66421_data_r(address_space *space, offs_t offset);
void hd66421_data_w(address_space *space, offs_t offset, uint8_t data);
// The same four routines under the names the systems call them by.
uint8_t hd66421_reg_idx_r(address_space *space, offs_t offset);
void hd66421_reg_idx_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hd66421_reg_dat_r(address_space *space, offs_t offset);
void hd66421_reg_dat_w(address_space *space, offs_t offset, uint8_t data);
// The display memory (4,000 bytes), null before the video start.
const uint8_t *hd66421_get_ram();

void palette_init_hd66421(running_machine *machine, const uint8_t *color_prom);
void video_start_hd66421(running_machine *machine);
uint32_t video_update_hd66421(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
