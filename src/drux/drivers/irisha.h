// irisha.h - the Irisha school computer: what its record (drivers/irisha.cpp)
// takes from its machine file (machine/irisha.cpp).
#pragma once

#include "emu/memory.h"

#include <cstdint>

// Port 0x04-0x05: after each keyboard tick the first read gives 0xff, the
// next ten the inverted lines "LINE0".."LINE9", then 0xff again; the read
// counter is 8 bits and wraps.
uint8_t irisha_keyboard_r(address_space *space, offs_t offset);

// The PPI's callbacks: port B reads 0x80 once per keyboard tick.
uint8_t irisha_ppi_pb_r(running_device *device, uint32_t offset);
uint8_t irisha_ppi_pc_r(running_device *device, uint32_t offset);
void irisha_ppi_pa_w(running_device *device, uint32_t offset, uint8_t data);
void irisha_ppi_pb_w(running_device *device, uint32_t offset, uint8_t data);
void irisha_ppi_pc_w(running_device *device, uint32_t offset, uint8_t data);

// The 8259's output: INTR held while it is high.
void irisha_pic_set_int_line(running_device *device, int state);

void irisha_driver_init(running_machine *machine);
void irisha_machine_start(running_machine *machine);
void irisha_machine_reset(running_machine *machine);
