// odyssey2.h - the Odyssey 2 / Videopac: the 8048's port and bus handlers,
// cartridge banking and the speech connection (machine/odyssey2.cpp) for
// the records (drivers/odyssey2.cpp).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

// Port 1: bits 0-1 cartridge page, bit 2 keyboard scan off, bits 3, 4 and 6
// route the external bus, bit 7 the video chip's luminance.
struct odyssey2_state
{
	uint8_t         p1, p2;
	uint8_t *       ram;          // the 256-byte external RAM
	int             lrq;          // the speech chip's last load request
	running_device *video;        // "custom"
	running_device *speech;       // "sp0256_speech", or null
};

extern odyssey2_state odyssey2;

uint8_t odyssey2_getp1(address_space *space, offs_t offset);
void odyssey2_putp1(address_space *space, offs_t offset, uint8_t data);
uint8_t odyssey2_getp2(address_space *space, offs_t offset);
void odyssey2_putp2(address_space *space, offs_t offset, uint8_t data);
uint8_t odyssey2_getbus(address_space *space, offs_t offset);
void odyssey2_putbus(address_space *space, offs_t offset, uint8_t data);
uint8_t odyssey2_t0_r(address_space *space, offs_t offset);
uint8_t odyssey2_t1_r(address_space *space, offs_t offset);
uint8_t odyssey2_bus_r(address_space *space, offs_t offset);
void odyssey2_bus_w(address_space *space, offs_t offset, uint8_t data);
uint8_t g7400_bus_r(address_space *space, offs_t offset);
void g7400_bus_w(address_space *space, offs_t offset, uint8_t data);
void odyssey2_lrq_w(running_device *device, int level);

void odyssey2_switch_banks(running_machine *machine);
void odyssey2_driver_init(running_machine *machine);
void odyssey2_machine_start(running_machine *machine);
void odyssey2_machine_reset(running_machine *machine);
