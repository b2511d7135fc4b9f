// geneve.h - the Geneve 9640: a TMS9995 card of the TI-99 expansion box with
// 2 MB of paged memory, a V9938, an SN76496, an MM58274C clock, a PC-style
// keyboard (XT scan codes) and a bus mouse.
//
// Logical 0x0000-0xFFFF is eight 8 KB windows, each mapped to a physical
// page (0-255) by a page register:
//
//   page      memory
//   0xBA      the expansion box's DSR window
//   0xBC      speech ports (when the synthesizer is on)
//   0xE8-0xEF static RAM (64 KB)
//   0xF0-0xF1 boot ROM (pages above 0xF1 are taken AND 0xF1)
//   others    dynamic RAM
//
// In boot mode (mode bit 6, set at reset) every window shows the boot ROM.
// The devices sit at 0x8000-0x9FFF in TI mode, at 0xF100-0xF13F in native
// mode (mode bit 5).
#pragma once

#include "emu/devintrf.h"
#include "emu/machine/mm58274c.h"
#include "emu/machine/tms9901.h"
#include "emu/memory.h"

#include <cstdint>

uint8_t geneve_r(address_space *space, offs_t offset);
void geneve_w(address_space *space, offs_t offset, uint8_t data);
// CRU writes from bit 0x800: the mode bits at 0xF75-0xF7F, then the box.
void geneve_peb_mode_cru_w(address_space *space, offs_t offset, uint8_t data);

// 262 calls a frame: the V9938 line, then at the frame end the keyboard and
// the mouse.
void geneve_hblank_interrupt(running_device *device);

void geneve_machine_start(running_machine *machine);
void geneve_machine_reset(running_machine *machine);
void geneve_video_start(running_machine *machine);

extern const tms9901_interface geneve_tms9901_interface;
extern const mm58274c_interface geneve_mm58274c_interface;

// For the tests: the keyboard buffer's pending bytes.
int geneve_keyboard_pending();
