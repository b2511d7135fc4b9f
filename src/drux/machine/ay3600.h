// ay3600.h - the AY-3600 keyboard encoder of the Apple ][ family (and the
// Apple ///, the IIgs and the Bondwell's AY-5-3600): a polled key matrix
// over the input ports "keyb_0" ... "keyb_6" (and "keypad_1"/"keypad_2"),
// a latched code with its strobe, the any-key-down line, auto-repeat,
// modifiers and the RESET key. The host machine owns the state record and
// hands it to every call.
#pragma once

#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdint>

// modifier flags (ay3600_keymod_r)
#define AY3600_MOD_SHIFT    0x01
#define AY3600_MOD_CONTROL  0x02
#define AY3600_MOD_CAPSLOCK 0x04
#define AY3600_MOD_KEYCODE  0x08   // a code was emitted in this poll
#define AY3600_MOD_KEYPAD   0x10   // a key of "keypad_2" is down
#define AY3600_MOD_OPENAPPLE  0x40
#define AY3600_MOD_SOLIDAPPLE 0x80

struct ay3600_state
{
	running_machine *machine;
	emu_timer *poll_timer;
	uint32_t *counters;       // 128 hold counters, owned by the machine
	uint8_t keydata;          // 7-bit code
	int strobe, anykey;
	uint8_t keymod;
	uint32_t repeat;          // starts at 80
	int last_key;             // identity, 255 for none
	int last_code;            // mapped code, 255 for none
	int last_emitted;
	bool reset_asserted;
};

// Starts the 1/60 s poll "AY3600_poll" over the machine's ports and types
// the natural keyboard into this encoder; RESET drives "maincpu"'s line.
void ay3600_init(running_machine *machine, ay3600_state *kbd);
uint8_t ay3600_keydata_r(ay3600_state *kbd);      // C000: strobe << 7 | code
uint8_t ay3600_anykey_clear(ay3600_state *kbd);   // C010: clears the strobe; any-key << 7 | code
uint8_t ay3600_keymod_r(ay3600_state *kbd);
