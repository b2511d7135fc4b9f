// huc6260.h - the HuC6260 video colour encoder (VCE): a 512-entry colour
// table (256 background, 256 sprite entries) of 9-bit colours and a
// greyscale switch, behind the HuC6270's colour numbers.
//
//   offset  r/w  meaning
//   0       w    control; bit 7 greyscale (every pen from the grey half)
//   2, 3    w    colour-table address, low byte and bit 8
//   4       r/w  low byte of the addressed entry (no increment)
//   5       r/w  bit 8 of the entry (reads OR FEh); then address + 1
//   other   r    FFh
//
// Entry bits: 0-2 blue, 3-5 red, 6-8 green. The palette has 1,024 pens:
// 0-511 the 9-bit colours, 512-1023 their greys.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_machine;

struct vce_state
{
	uint8_t  control;
	uint16_t address;
	uint16_t colour_table[512];
	uint16_t pens[512];   // each entry + the grey offset, kept by the writes
};

extern vce_state vce;

// 0x200 while greyscale is on: added to every colour-table lookup.
inline uint16_t vce_grey_offset() { return (vce.control & 0x80) != 0 ? 0x200 : 0; }
inline uint16_t vce_pen(uint32_t entry) { return vce.pens[entry & 0x1ff]; }

void vce_reset();
uint8_t vce_r(address_space *space, offs_t offset);
void vce_w(address_space *space, offs_t offset, uint8_t data);

// The 1,024 pens (the configuration's palette initialisation).
void vce_palette_init(running_machine *machine, const uint8_t *);
