// specpls3.h - the ZX Spectrum +2A/+3 paging and disc ports, shared by the
// +2A/+3 family and the snapshot loaders.
//
// Port 0x7FFD (write; A15-A14 = 01, A1 = 0): as on the 128 (machine/zx128.h),
//   bit 4 the low ROM-select bit.
// Port 0x1FFD (write; A15-A12 = 0001, A1 = 0), reset 0:
//   bit 0     special paging: all four quarters RAM
//   bits 1-2  special: the configuration below; normal: bit 2 the high ROM-select bit
//   bit 3     disc motors of drives 0 and 1 (also while paging is locked)
// Special configurations (RAM pages at 0x0000, 0x4000, 0x8000, 0xC000):
//   0: 0 1 2 3   1: 4 5 6 7   2: 4 5 6 3   3: 4 7 6 3
// Port 0x2FFD (read): uPD765 main status; port 0x3FFD: uPD765 data. Both
// read 0xFF and ignore writes on the +2A (floppy 0).
// ROM n (0-3) sits in region "maincpu" at 0x10000 + n x 0x4000. In normal
// paging writes to 0x0000-0x3FFF are unmapped.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

void spectrum_plus3_update_memory(running_machine *machine);
void spectrum_plus3_port_7ffd_w(address_space *space, offs_t offset, uint8_t data);
void spectrum_plus3_port_1ffd_w(address_space *space, offs_t offset, uint8_t data);
uint8_t spectrum_plus3_port_2ffd_r(address_space *space, offs_t offset);
uint8_t spectrum_plus3_port_3ffd_r(address_space *space, offs_t offset);
void spectrum_plus3_port_3ffd_w(address_space *space, offs_t offset, uint8_t data);
