// ti99_evpc.h - the EVPC video card of the TI-99/4A and the SGCPU: a V9938
// with 128 KiB of video RAM behind the console's VDP ports, its DSR ROM in
// eight 8 KiB pages and a palette port, at CRU base 0x1400.
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct running_device;

// The console's VDP ports on the V9938: reads at 0x8800 (data) and 0x8802
// (status), writes at 0x8C00-0x8C06 (data, control, palette, register).
uint16_t ti99_rv38_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_wv38_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// The CPU interrupt routine, 263 times a frame: one V9938 scan line; the
// mouse every 262nd call.
void ti99_4ev_scanline_interrupt(running_device *device);

// Video start: the generic bitmap and the V9938 with 128 KiB, its interrupt
// on TMS9901 input 2.
void ti99_evpc_video_start(running_machine *machine);

// Machine reset: the DSR page, the NOVRAM select and the card's handlers at
// CRU base 0x1400. The palette port keeps its contents.
void ti99_evpc_reset(running_machine *machine);

// The configuration of the EVPC screen.
extern const machine_config_token ti99_evpc_video[];
