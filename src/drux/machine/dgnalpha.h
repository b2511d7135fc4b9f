// dgnalpha.h - what the Dragon Alpha adds to the Dragon 64: PIA 2 (ROM
// select and the AY bus), an AY-3-8912 whose port A selects the floppy
// drive, a WD2797 whose INTRQ reaches NMI through PIA 2 CA2 (never the first
// one after a reset), a modem port that reads 0xFF, and the CPU vectors from
// the selected ROM.
//
// The record's wiring:
//   map      DGNALPHA_MAP_ENTRIES beside PIA 2 at 0xFF24 (replacing the
//            vectors of 0xFFF0-0xFFFF)
//   config   MCONFIG_INCLUDE(dgnalpha_extras_config) (the AY, the WD2797
//            and the machine reset), PIA 2 on dgnalpha_pia_2_intf
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

extern const struct pia6821_interface dgnalpha_pia_2_intf;
extern const machine_config_token dgnalpha_extras_config[];

// 0xFF28-0xFF2B
uint8_t dgnalpha_modem_r(address_space *space, offs_t offset);
void dgnalpha_modem_w(address_space *space, offs_t offset, uint8_t data);
// 0xFF2C-0xFF2F: data, sector, track, status / command (bit 1 the side)
uint8_t dgnalpha_wd2797_r(address_space *space, offs_t offset);
void dgnalpha_wd2797_w(address_space *space, offs_t offset, uint8_t data);
// 0xFFF0-0xFFFF: byte rom_window + 0x3FF0 + offset
uint8_t dgnalpha_mapped_irq_r(address_space *space, offs_t offset);

// PIA 2 port A written: bit 2 the ROM, bits 1-0 the AY bus
void dgnalpha_pia2_porta_w(running_device *pia, uint32_t offset, uint8_t data);
// AY port A written: one of the low four bits selects drive 0-3
void dgnalpha_ay_porta_w(running_device *ay, uint32_t offset, uint8_t data);
// the WD2797's INTRQ
void dgnalpha_fdc_intrq_w(running_device *fdc, int state);

void dgnalpha_machine_reset(running_machine *machine);

#define DGNALPHA_MAP_ENTRIES                                                  \
	AM_RANGE(0xff28, 0xff2b) AM_READWRITE(dgnalpha_modem_r, dgnalpha_modem_w) \
	AM_RANGE(0xff2c, 0xff2f) AM_READWRITE(dgnalpha_wd2797_r, dgnalpha_wd2797_w)
