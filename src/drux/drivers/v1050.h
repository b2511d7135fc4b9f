// v1050.h - the Visual 1050's driver state, shared by its Z80 side (the
// banked RAM, the 8214, keyboard, floppy, clock and printer) and its 6502
// display side (video and attribute RAM, the 6845 and the PPI link).
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct v1050_state
{
	DRIVER_STATE_ALLOC(v1050_state)

	// the Z80 side
	uint8_t int_mask;
	uint8_t int_state;
	int     f_int_enb;
	uint8_t keylatch;
	uint8_t keydata;
	int     keyavail;
	int     kb_so;
	int     rxrdy;
	int     txrdy;
	int     baud_sel;
	uint8_t bank;

	// the display side
	uint8_t video_ram[0x8000];
	uint8_t attr_ram[0x8000];
	uint8_t attr;

	running_device *maincpu;   // "u80"
	running_device *subcpu;    // "u76"
	running_device *i8214;     // "u38"
	running_device *rtc;       // "u26"
	running_device *ppi_disp;  // "u79"
	running_device *ppi_6502;  // "u101"
	running_device *uart_kb;   // "u85"
	running_device *uart_sio;  // "u8"
	running_device *fdc;       // "u13"
	running_device *crtc;      // "u75"
	running_device *centronics;
	running_device *timer_sio;
	uint8_t *       ram;       // 128 KB
};

inline v1050_state *v1050_get_state(running_machine *machine)
{
	return static_cast<v1050_state *>(machine->driver_data);
}

// Sets or clears interrupt sources (bits of int_state) and hands the
// unmasked ones to the 8214.
void v1050_set_interrupt(running_machine *machine, uint8_t mask, int state);
