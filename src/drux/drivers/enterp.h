// enterp.h - the Enterprise 64 and 128 (and the Mephisto PHC 64): a 4 MHz
// Z80 whose four 16 KB segments are paged by Dave's registers 10-13,
// Dave (src/emu/sound/dave) for sound, paging, keyboard, joystick and
// interrupts (IRQ, vector FF), Nick (src/emu/video/nick) drawing 800 x 280
// from the line parameter table in the first 64 KB of RAM, and the EXDOS
// card's WD1770.
//
//   pages 00-03 "exos", 04-07 "cartridges", 20-21 "exdos" (read only);
//   FC-FF RAM 0000-FFFF; F8-FB RAM 10000-1FFFF with 128 KB; others unmapped
//   ports 10-13 (14-17) WD1770, 18 (1C) EXDOS card, 80-8F Nick, A0-BF Dave
#pragma once

#include "emu/machine.h"
#include "emu/video/nick.h"

#include <cstdint>

struct ep_state
{
	DRIVER_STATE_ALLOC(ep_state)

	uint8_t exdos_card_value;    // bit 1 INTRQ, bit 7 DRQ
	uint8_t keyboard_line;       // 0-15, from Dave register 15
	nick_state nick;
};

inline ep_state *ep_get_state(running_machine *machine)
{
	return static_cast<ep_state *>(machine->driver_data);
}
