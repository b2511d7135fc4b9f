// ti99_4x.h - the TI-99 console's handlers, TMS9901 wiring and machine
// start and reset, shared by the family's system definitions.
#pragma once

#include "drux/drivers/ti99_4x.h"
#include "emu/machine/tms9901.h"
#include "emu/sound/tms5220.h"
#include "emu/memory.h"
#include "emu/video/tms9928a.h"

#include <cstdint>

// The 8-bit bus: each handler takes its wait states from the CPU first.
// The byte travels in the high half of the data word.
uint16_t ti99_nop_8_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_nop_8_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void ti99_wsnd_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_rvdp_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_wvdp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_grom_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_grom_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// The expansion box's DSR window and the cartridge window, through the hooks.
uint16_t ti99_4x_peb_space_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_4x_peb_space_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_cart_space_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_cart_space_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// CRU: the cartridge port at base 0x0800, the box at 0x1000-0x1FFF.
uint8_t ti99_cart_cru_r(address_space *space, offs_t offset);
void ti99_cart_cru_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti99_peb_cru_r(address_space *space, offs_t offset);
void ti99_peb_cru_w(address_space *space, offs_t offset, uint8_t data);

// The TMS9901 of the 99/4, 4A and SGCPU.
extern const tms9901_interface ti99_4x_tms9901_interface;
// The 99/8's: its 16-column keyboard on P0-P3, the fixed map on P4, one
// cassette on P6 and P9.
extern const tms9901_interface ti99_8_tms9901_interface;

// A write to a busy speech chip: the CPU cycles until it is ready (logged)
// and a zero-length timer to resynchronise; 0 when it is ready.
int ti99_speech_busy_cycles(running_machine *machine, running_device *speech);

// The speech chip on the speech ROM reader.
extern const tms5220_interface ti99_speech_interface;

// The IR handset's joystick message for handset n at (x, y), 0-14 each.
uint32_t ti99_handset_joystick_message(int n, int x, int y);

// The VDP interrupt output: TMS9901 input 2.
void ti99_vdp_interrupt(running_machine *machine, int state);

// Once a frame: the VDP, the handsets and the mouse.
void ti99_vblank_interrupt(running_device *screen);
void ti99_mouse_poll(running_machine *machine);

// Bytes 0x1800-0x1FFF of each of the three console GROM slots become the
// OR of bytes 0x0800-0x0FFF and 0x1000-0x17FF.
void ti99_grom_phantom_fill(uint8_t *grom);
void ti99_machine_start(running_machine *machine, const TMS9928A_interface *vdp);
void ti99_machine_reset(running_machine *machine);
