// gb.h - the Game Boy family's system records: Game Boy, Super Game Boy,
// Game Boy Pocket and Light, Game Boy Color and the MegaDuck.
//
// Its files:
//   machine     src/drux/machine/gb.* (I/O, timer, serial, cartridges)
//   video       src/drux/video/gb.* (LCD registers, timing, renderers)
//   tests       tests/drux/gameboy/
//   runner      tests/runners/gbrun.cpp
//   benchmark   bench/gameboy.cpp
#pragma once

#include "emu/mconfig.h"

extern const machine_config_token gameboy_machine_config[];
extern const machine_config_token supergb_machine_config[];
extern const machine_config_token gbpocket_machine_config[];
extern const machine_config_token gbcolor_machine_config[];
extern const machine_config_token megaduck_machine_config[];
