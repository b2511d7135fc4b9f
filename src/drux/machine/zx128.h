// zx128.h - the ZX Spectrum 128 paging, shared by every 128K-family
// machine and the snapshot loaders.
//
// Port 0x7FFD (write only; A15 = 0, A14 = 1, A1 = 0):
//   bits 0-2  RAM page at 0xC000
//   bit 3     screen: 0 page 5, 1 page 7
//   bit 4     ROM at 0x0000: 0 ROM 0 (the 128 editor), 1 ROM 1 (48K BASIC)
//   bit 5     lock: further writes are ignored until reset
// Reset value 0. RAM is the 128K "druxram" buffer, page n at n x 0x4000;
// ROM n sits in region "maincpu" at 0x10000 + n x 0x4000. Banks "bank1" to
// "bank4" are the four quarters of memory: page 5 at 0x4000 and page 2 at
// 0x8000 are fixed, "bank1" is read-only (writes to the ROM go nowhere).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <cstdint>

class running_machine;

// Applies port_7ffd_data: the screen page, the page at 0xC000, the ROM.
void spectrum_128_update_memory(running_machine *machine);
void spectrum_128_port_7ffd_w(address_space *space, offs_t offset, uint8_t data);
// The floating bus: the attribute byte the ULA fetches for the line, 0xFF below the picture.
uint8_t spectrum_128_ula_r(address_space *space, offs_t offset);
// RAM cleared, page 5 at 0x4000, page 2 at 0x8000, port 0x7FFD = 0 and applied.
void spectrum_128_reset_memory(running_machine *machine);

// The RAM page n of the 128K buffer.
uint8_t *spectrum_128_ram_page(running_machine *machine, int page);

// Registers the paging registers; postload re-applies them after a loaded
// state (the machine's memory update).
void spectrum_128_register_paging_state(running_machine *machine, state_callback_func postload);

