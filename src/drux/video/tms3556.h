// tms3556.h - the Texas Instruments TMS3556 video display processor, one
// per system: a register port with its small write protocol, a video-memory
// port with auto-incrementing pointers into 64 KB, and one scan line drawn
// per call into the machine's generic temporary bitmap.
#pragma once

#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

uint8_t tms3556_reg_r(address_space *space, offs_t offset);
void tms3556_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t tms3556_vram_r(address_space *space, offs_t offset);
void tms3556_vram_w(address_space *space, offs_t offset, uint8_t data);

// From the video start: clears the chip, keeps the size and allocates the
// video memory (bytes at and above the size read 0xFF).
void tms3556_init(running_machine *machine, int vram_size);
void tms3556_reset();
// Once per scan line.
void tms3556_interrupt(running_machine *machine);
void tms3556_palette_init(running_machine *machine, const uint8_t *color_prom);
// Address register n (0-7), for the debugger and tests.
uint16_t tms3556_address_register(int n);

// The screen, palette and generic bitmap video of a system with the chip.
extern const machine_config_token tms3556_config[];
