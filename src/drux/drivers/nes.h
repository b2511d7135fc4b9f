// nes.h - the NES and Famicom system records: NES (NTSC), NES (PAL),
// Dendy, the M82 display unit and the three disk systems.
//
// Its files:
//   machine     src/drux/machine/nes.* (ports, images, banking),
//               src/drux/machine/nes_mmc.* (boards)
//   video       src/emu/video/ppu2c0x.*
//   tests       tests/drux/nes/
//   runner      tests/runners/nesrun.cpp
//   benchmark   bench/nes.cpp
#pragma once

#include "emu/mconfig.h"

extern const machine_config_token nes_machine_config[];
extern const machine_config_token nespal_machine_config[];
extern const machine_config_token dendy_machine_config[];
extern const machine_config_token famicom_machine_config[];
