// p2000t.h - the Philips P2000T and P2000M: state shared by the record,
// its machine half (I/O ports, keyboard, interrupt) and its video half.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct p2000t_state
{
	DRIVER_STATE_ALLOC(p2000t_state)

	uint8_t  port_101f, port_303f, port_707f;   // the three output latches
	uint8_t *videoram;                          // P2000M: characters 000-7FF, attributes 800-FFF
};

// machine/p2000t.cpp
uint8_t p2000t_port_000f_r(address_space *space, offs_t offset);
uint8_t p2000t_port_202f_r(address_space *space, offs_t offset);
void p2000t_port_101f_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_303f_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_505f_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_707f_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_888b_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_8c90_w(address_space *space, offs_t offset, uint8_t data);
void p2000t_port_9494_w(address_space *space, offs_t offset, uint8_t data);
void p2000_interrupt(running_device *device);

// video/p2000t.cpp
void palette_init_p2000m(running_machine *machine, const uint8_t *color_prom);
void video_start_p2000m(running_machine *machine);
uint32_t video_update_p2000m(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_p2000t(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
