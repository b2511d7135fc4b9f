// c80.h - what the C-80's record shares: its driver state (read by its
// tests) and the nine-digit LED layout, which the VCS-80 shows too.
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct c80_state
{
	DRIVER_STATE_ALLOC(c80_state)

	int32_t keylatch;    // PIO 1 port B: keypad columns (active low) and segments
	int32_t digit;       // the digit being driven
	int32_t pio1_a5;     // PIO 1 port A bit 5: 0 while the display is strobed
	int32_t pio1_brdy;   // PIO 1's port B ready output
	running_device *cassette;
};

// "digit0" to "digit8" in a row, one view "Standard".
extern const char c80_layout[];
