// lviv.h - the Lviv: an 8080 with 64 KB of RAM, a 16 KB ROM in every window
// until the first OUT, two 8255s behind one I/O decoder (0x00-0x0F the
// first, 0x10-0x1F the second, 0x20-0x3F nothing, repeated every 0x40), a
// 256 x 256 four-colour picture from RAM 0xC000 through a colour mapping
// set by the first PPI's port B, a speaker, a cassette and a joystick.
//
// Its files:
//   machine  src/drux/machine/lviv.cpp (I/O, memory map, PPIs, snapshot)
//   video    src/drux/video/lviv.cpp
//   tape     src/drux/formats/lviv_lvt.cpp
//   tests    tests/drux/drivers/test_lviv.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// Driver state, one machine at a time.
extern uint8_t  lviv_ppi_port_outputs[2][3];   // last A, B, C written to "ppi8255_0" and "ppi8255_1"
extern uint8_t *lviv_video_ram;                // RAM + 0xC000
extern uint8_t  lviv_startup_mem_map;          // 1 from reset until the first I/O write
extern uint16_t lviv_colortable[4];            // pens of the four pixel values

uint8_t lviv_io_r(address_space *space, offs_t offset);
void lviv_io_w(address_space *space, offs_t offset, uint8_t data);

uint8_t lviv_ppi0_porta_r(running_device *device, uint32_t offset);
uint8_t lviv_ppi0_portb_r(running_device *device, uint32_t offset);
uint8_t lviv_ppi0_portc_r(running_device *device, uint32_t offset);
void lviv_ppi0_porta_w(running_device *device, uint32_t offset, uint8_t data);
void lviv_ppi0_portb_w(running_device *device, uint32_t offset, uint8_t data);
void lviv_ppi0_portc_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t lviv_ppi1_porta_r(running_device *device, uint32_t offset);
uint8_t lviv_ppi1_portb_r(running_device *device, uint32_t offset);
uint8_t lviv_ppi1_portc_r(running_device *device, uint32_t offset);
void lviv_ppi1_porta_w(running_device *device, uint32_t offset, uint8_t data);
void lviv_ppi1_portb_w(running_device *device, uint32_t offset, uint8_t data);
void lviv_ppi1_portc_w(running_device *device, uint32_t offset, uint8_t data);

// Port C bit 1 of the first PPI: RAM 0x0000-0x7FFF (set) or 0x8000-0xFFFF
// (clear) in the lower 32 KB.
void lviv_update_memory(running_machine *machine);
// The four pens from a 7-bit colour value.
void lviv_update_palette(uint8_t value);

void lviv_machine_reset(running_machine *machine);
int lviv_snapshot_load(running_device *image, const char *file_type, int file_size);

void lviv_palette_init(running_machine *machine, const uint8_t *color_prom);
void lviv_video_start(running_machine *machine);
uint32_t lviv_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
