// orion.h - the Orion-128 family: the 8080 machine, the machines with the
// Z80 Card II (512 KB, memory dispatcher, RTC, AY-3-8912) and the Orion Pro
// (eight memory windows pointed through I/O ports, two system ROMs).
//
// The "maincpu" region holds the 2 KB monitor at 0xF800, the ROM disk (the
// "cart" image) at 0x10000 and, on the Pro, ROM 1 at 0x20000 and ROM 2 at
// 0x22000. The picture is read from RAM pages 0 and 1 (video in
// src/drux/video/orion.cpp).
//
// Its files:
//   records  src/drux/drivers/orion.cpp
//   tests    tests/drux/drivers/test_orion.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// The state all Orion machines share, one machine at a time.
struct orion_variables
{
	uint8_t romdisk_lo, romdisk_hi;      // ROM-disk address (ROM-disk PPI ports B and C); kept over resets
	uint8_t orion128_memory_page;        // 8080: RAM page at 0000-EFFF; 0xFF after reset
	uint8_t orionz80_dispatcher;         // Z80 card: window control
	uint8_t orionz80_memory_page;        // Z80 card: RAM page 0-7
	uint8_t orion_speaker;               // toggling speaker port's last level
	uint8_t video_mode, video_page, video_width, video_mode_mask, pseudo_color;
	// The Pro's windows.
	uint8_t orionpro_ram0_segment, orionpro_ram1_segment, orionpro_ram2_segment;
	uint8_t orionpro_page, orionpro_rom2_segment, orionpro_dispatcher, orionpro_128_page;
};
extern orion_variables orion;

/* ----- shared handlers ----- */

uint8_t orion128_system_r(address_space *space, offs_t offset);
void orion128_system_w(address_space *space, offs_t offset, uint8_t data);
uint8_t orion128_romdisk_r(address_space *space, offs_t offset);
void orion128_romdisk_w(address_space *space, offs_t offset, uint8_t data);
uint8_t orion128_floppy_r(address_space *space, offs_t offset);
void orion128_floppy_w(address_space *space, offs_t offset, uint8_t data);
void orion128_memory_page_w(address_space *space, offs_t offset, uint8_t data);

uint8_t orion_romdisk_porta_r(running_device *device, uint32_t offset);
void orion_romdisk_portb_w(running_device *device, uint32_t offset, uint8_t data);
void orion_romdisk_portc_w(running_device *device, uint32_t offset, uint8_t data);
int orion_wd17xx_dden_r(running_device *device);

void orion128_machine_start(running_machine *machine);
void orion128_machine_reset(running_machine *machine);

/* ----- the Z80 card ----- */

void orionz80_memory_page_w(address_space *space, offs_t offset, uint8_t data);
void orionz80_dispatcher_w(address_space *space, offs_t offset, uint8_t data);
void orionz80_sound_w(address_space *space, offs_t offset, uint8_t data);
uint8_t orionz80_floppy_rtc_r(address_space *space, offs_t offset);
void orionz80_floppy_rtc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t orionz80_io_r(address_space *space, offs_t offset);
void orionz80_io_w(address_space *space, offs_t offset, uint8_t data);
void orionz80_interrupt(running_device *device);
void orionz80_machine_start(running_machine *machine);
void orionz80_machine_reset(running_machine *machine);

/* ----- the Orion Pro ----- */

uint8_t orionpro_io_r(address_space *space, offs_t offset);
void orionpro_io_w(address_space *space, offs_t offset, uint8_t data);
void orionpro_memory_page_w(address_space *space, offs_t offset, uint8_t data);
void orionpro_machine_reset(running_machine *machine);

/* ----- video ----- */

void orion128_video_mode_w(address_space *space, offs_t offset, uint8_t data);
void orion128_video_page_w(address_space *space, offs_t offset, uint8_t data);
void orion128_palette_init(running_machine *machine, const uint8_t *color_prom);
void orion128_video_start(running_machine *machine);
uint32_t orion128_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Sets the line width for a new bit 7 of the mode or page register.
void orion_set_video_width(running_machine *machine, bool wide);
