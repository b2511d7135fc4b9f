// radio86kb.h - the keyboard and tape PPI of the Radio-86RK family, also
// used by the Orion machines: an 8255A whose port A selects keyboard columns
// (a 0 bit selects), port B reads the selected rows of "LINE0".."LINE7"
// ANDed together, port C reads the modifier row "LINE8" with the tape input
// on bit 4 and writes the tape output on bit 0.
//
// The MS7007 variant reads three more keys per column on port C bits 5-7
// from "CLINE0".."CLINE7", selected by the same mask.
#pragma once

#include "emu/inptport.h"
#include "emu/machine/i8255a.h"

#include <cstdint>

class running_machine;

extern const i8255a_interface radio86_keyboard_ppi_interface;
extern const i8255a_interface ms7007_keyboard_ppi_interface;

// Clears the column mask and sets the tape-input bit to 0x10.
void radio86_init_keyboard(running_machine *machine);

// The bit the tape input flips in port C: 0x10, or the Partner's 0x80.
void radio86_set_tape_bit(uint8_t bit);

// The column mask the last port A write left (the written byte inverted).
uint8_t radio86_keyboard_mask();

uint8_t radio86_8255_portb_r(running_device *device, uint32_t offset);
uint8_t radio86_8255_portc_r(running_device *device, uint32_t offset);
void radio86_8255_porta_w(running_device *device, uint32_t offset, uint8_t data);
void radio86_8255_portc_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t ms7007_8255_portc_r(running_device *device, uint32_t offset);

INPUT_PORTS_EXTERN(radio86);
INPUT_PORTS_EXTERN(ms7007);
