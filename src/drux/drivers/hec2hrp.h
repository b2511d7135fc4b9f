// hec2hrp.h - the Micronique Hector family and the Interact: 16 KB of ROM
// at the bottom, RAM from 4000 with the low-resolution picture in its first
// 2.5 KB, colour latches, an SN76477 set up bit by bit, a one-bit sound
// output, a tape read through a toggle and a 64 us counter, two joysticks
// with potentiometers and a 9-line keyboard. The later Hectors show a 16 KB
// high-resolution page over C000-FFFF and can slow the CPU; the MX models
// add ROM pages and an 80-column mode.
//
//   0800-0808  write: page switch (0 video page, 4 slow + video, 8 RAM)
//   1000/1800  colour latches A (tape output, tape motor) and B (sound bit)
//   2000-2003, 2800-2803, 3000  SN76477 select bits and mixer
//   3000       read: tape / joystick fire / potentiometers by 3000's bits 3-5
//   3800-3807  keyboard rows KEY0-KEY6, 3807 KEY7 (after KEY8's actions)
//
// Its files: records src/drux/drivers/hec2hrp.cpp and interact.cpp, machine
// src/drux/machine/hec2hrp.cpp, video src/drux/video/hec2hrp.cpp.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// Driver state, one machine at a time; none of it is saved.
extern uint8_t hector_flag_hr;
extern uint8_t hector_flag_80c;
extern uint8_t hector_flag_slow;
extern uint8_t hector_color[4];
extern uint8_t hector_videoram[0x4000];

void hector_switch_bank_w(address_space *space, offs_t offset, uint8_t data);
void hector_color_a_w(address_space *space, offs_t offset, uint8_t data);
void hector_color_b_w(address_space *space, offs_t offset, uint8_t data);
void hector_sn_2000_w(address_space *space, offs_t offset, uint8_t data);
void hector_sn_2800_w(address_space *space, offs_t offset, uint8_t data);
void hector_sn_3000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hector_cassette_r(address_space *space, offs_t offset);
uint8_t hector_keyboard_r(address_space *space, offs_t offset);
void hector_keyboard_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hector_mx_io_port_r(address_space *space, offs_t offset);
void hector_mx80_io_port_w(address_space *space, offs_t offset, uint8_t data);
void hector_mx40_io_port_w(address_space *space, offs_t offset, uint8_t data);

void machine_start_hec2hrp(running_machine *machine);
void machine_reset_hec2hrp(running_machine *machine);
void machine_start_interact(running_machine *machine);
void machine_reset_interact(running_machine *machine);
void video_start_hector(running_machine *machine);
uint32_t video_update_hec2hrp(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_interact(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// What both record files share: the CPU's 50 Hz interrupt, the palette, the
// sound chips, the tape and the printer (added after the CPU), and the
// keyboard.
extern const machine_config_token hector_common[];
extern const input_port_token ipt_hector[];

// A record's machine: CPU and program map, the I/O map line or nothing,
// start and reset (hec2hrp or interact), the raster screen and its update.
#define HECTOR_MACHINE(name, cpu, clock, map, io, model, rate, vblank_us, width, height, max_x, max_y, update) \
	MCONFIG_START(name)                                                                                     \
		MCONFIG_CPU_ADD("maincpu", cpu, clock)                                                              \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map)                                                      \
		io                                                                                                  \
		MCONFIG_QUANTUM_TIME(1000000000000000LL / rate)                                                     \
		MCONFIG_MACHINE_START(machine_start_##model)                                                        \
		MCONFIG_MACHINE_RESET(machine_reset_##model)                                                        \
		MCONFIG_SCREEN_ADD("screen", RASTER)                                                                \
		MCONFIG_SCREEN_REFRESH_RATE(rate)                                                                   \
		MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * vblank_us)                            \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)                                                      \
		MCONFIG_SCREEN_SIZE(width, height)                                                                  \
		MCONFIG_SCREEN_VISIBLE_AREA(0, max_x, 0, max_y)                                                     \
		MCONFIG_VIDEO_UPDATE(update)                                                                        \
		MCONFIG_INCLUDE(hector_common)                                                                      \
	MCONFIG_END
