// poly88.h - what the Poly-88's driver and machine files share: the
// interrupt sources, the keyboard, the cassette behind the USART and the
// ".img" snapshot loader (machine/poly88.cpp).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

extern uint8_t *poly88_video_ram;

void init_poly88(running_machine *machine);
void machine_reset_poly88(running_machine *machine);
void poly88_interrupt(running_device *device);

void poly88_baud_rate_w(address_space *space, offs_t offset, uint8_t data);
void poly88_intr_w(address_space *space, offs_t offset, uint8_t data);
uint8_t poly88_keyboard_r(address_space *space, offs_t offset);

int poly88_snapshot_load(running_device *image, const char *file_type, int file_size);
