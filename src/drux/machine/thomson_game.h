// thomson_game.h - the Thomson game port (machine/thomson_game.cpp): what
// the later machines' mute lines need beyond drivers/thomson.h.
#pragma once

#include "drux/drivers/thomson.h"

#include <cstdint>

extern uint8_t to7_game_sound;   // last 6-bit value written to the sound port
extern uint8_t to7_game_mute;    // non-zero silences the game sound

// The "dac" DAC from to7_game_sound and to7_game_mute.
void to7_game_update_dac(running_machine *machine);
