// vector06.h - the Vector-06C family (Vector 06c, Vector 1200, PK-6128c):
// an 8080 with 64 KB of RAM, a boot ROM read in the lower 32 KB after reset
// (writes there always reach RAM), a picture of four bit planes in RAM
// 0x8000-0xFFFF with a 16-entry palette and vertical scroll, a ROM disk on
// the second 8255 (the "emr" cartridge at region offset 0x18000), a WD1793
// with two drives and a cassette. Both 8255s decode their registers in
// reverse order (I/O offset XOR 3).
//
// Its files:
//   machine  src/drux/machine/vector06.cpp
//   video    src/drux/video/vector06.cpp
//   tests    tests/drux/drivers/test_vector06.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// Driver state, one machine at a time.
struct vector06_variables
{
	uint8_t keyboard_mask;   // complement of the last port A byte: selected rows, and 255 - scroll
	uint8_t color_index;     // border colour and the palette entry the next write sets
	uint8_t video_mode;      // 0x10 in 512-pixel mode
	uint8_t romdisk_lsb, romdisk_msb;
	uint8_t vblank_state;
};
extern vector06_variables vector06;

uint8_t vector06_8255_1_r(address_space *space, offs_t offset);
void vector06_8255_1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vector06_8255_2_r(address_space *space, offs_t offset);
void vector06_8255_2_w(address_space *space, offs_t offset, uint8_t data);
void vector06_color_set(address_space *space, offs_t offset, uint8_t data);
void vector06_disc_w(address_space *space, offs_t offset, uint8_t data);

uint8_t vector06_keyboard_r(running_device *device, uint32_t offset);
uint8_t vector06_8255_portc_r(running_device *device, uint32_t offset);
void vector06_8255_porta_w(running_device *device, uint32_t offset, uint8_t data);
void vector06_8255_portb_w(running_device *device, uint32_t offset, uint8_t data);
void vector06_romdisk_lsb_w(running_device *device, uint32_t offset, uint8_t data);
void vector06_romdisk_msb_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t vector06_romdisk_r(running_device *device, uint32_t offset);
int vector06_wd17xx_dden_r(running_device *device);

void vector06_interrupt(running_device *device);
void vector06_machine_start(running_machine *machine);
void vector06_machine_reset(running_machine *machine);
int vector06_cart_load(running_device *image);

void vector06_palette_init(running_machine *machine, const uint8_t *color_prom);
void vector06_video_start(running_machine *machine);
uint32_t vector06_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
