// timex.h - the Timex TC2048, TS2068 and UK2086: Spectrum derivatives with
// the extra screen modes of port 0xFF and, on the TS2068 and UK2086, eight
// 8 KiB chunks banked between HOME, the dock cartridge and the EXROM.
//
// Its files:
//   video       src/drux/video/timex.*
//   formats     src/drux/formats/timex_dck.* (dock cartridges)
//   tests       tests/drux/drivers/test_timex.cpp,
//               tests/drux/formats/test_timex_dck.cpp
//
// Port 0xFF: bits 0-2 screen mode (0 standard, 1 second screen at 0x6000,
// 2 hi-colour, 6 512-pixel; others draw as standard), bits 3-5 the
// 512-pixel ink (paper 7 - ink), bit 7 (TS2068) EXROM instead of DOCK.
// Port 0xF4 (TS2068): bit i maps chunk i (0x2000 x i) to DOCK or EXROM.
// The TS2068 has an AY-3-8912 at 0xF5 (register select) and 0xF6 (data).
#pragma once

#include "drux/drivers/spectrum.h"

uint8_t ts2068_port_ff_r(address_space *space, offs_t offset);
uint8_t ts2068_port_f4_r(address_space *space, offs_t offset);
void tc2048_port_ff_w(address_space *space, offs_t offset, uint8_t data);
void ts2068_port_ff_w(address_space *space, offs_t offset, uint8_t data);
void ts2068_port_f4_w(address_space *space, offs_t offset, uint8_t data);

// Maps the eight chunks from port_f4_data and port_ff_data; also run by
// the snapshot loader.
void ts2068_update_memory(running_machine *machine);

void tc2048_machine_reset(running_machine *machine);
void ts2068_machine_reset(running_machine *machine);
