// pocketc.h - the helpers the pocket computer families share.
#pragma once

#include "drux/drivers/pocketc.h"
#include "emu/timer.h"

#include <cstdint>

// value ORed with the rows "KEY<first_row + i>" whose bit i of select is set
// (i below rows).
uint8_t pocketc_scan(running_machine *machine, uint8_t value, uint8_t select, int rows, int first_row);

// Sets power_up and arms the 1-second one-shot of that name that clears it.
void pocketc_arm_power_up(running_machine *machine, pocketc_latches &latches, timer_callback_func callback,
                          const char *name);
TIMER_CALLBACK(pocketc_power_up_done);

// "gfx1" bytes 0-127 with their own index: the column characters.
void pocketc_fill_columns(running_machine *machine);
