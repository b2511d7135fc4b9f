// zx128.h - the ZX Spectrum 128 and +2: the 128K machine configuration
// the later models start from, and its reset.
//
// Ports (16-bit port addresses, the earlier decode wins):
//   even (A0 = 0)                the ULA, as on the 48K
//   xx1F / xx7F / xxDF           Kempston, Fuller, Mikrogen joysticks
//   A15 = 0, A14 = 1, A1 = 0     write: paging (0x7FFD, machine/zx128.h)
//   A15 = 1, A14 = 0, A1 = 0     write: AY data (0xBFFD)
//   A15 = 1, A14 = 1, A1 = 0     read: AY register; write: AY register select (0xFFFD)
//   other odd                    read: floating bus (the attribute the ULA fetches)
// The AY-3-8912 runs at 1,773,400 Hz with legacy output levels into
// 1,000-ohm loads.
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

#define SPEC128_AY_CLOCK 1773400

extern const machine_config_token spectrum_128_machine_config[];

void spectrum_128_machine_reset(running_machine *machine);
void spectrum_128_machine_start(running_machine *machine);

// The AY-3-8912's ports, shared by the 128K family.
uint8_t spectrum_128_ay_r(address_space *space, offs_t offset);
void spectrum_128_ay_select_w(address_space *space, offs_t offset, uint8_t data);
void spectrum_128_ay_data_w(address_space *space, offs_t offset, uint8_t data);
