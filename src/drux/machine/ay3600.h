// ay3600.h - the AY-3600 keyboard encoder of the Apple ][ family (and the
// Apple ///, the IIgs and the Bondwell's AY-5-3600). Two modes of one
// device, whose state record the host machine owns and hands to every call:
// - the Apple's: a polled key matrix over the input ports "keyb_0" ...
//   "keyb_6" (and "keypad_1"/"keypad_2"), a latched code with its strobe,
//   the any-key-down line, auto-repeat, modifiers and the RESET key
//   (ay3600_init);
// - the bare encoder: X lines, shift and control read through the host's
//   interface, a 9-bit key code, data-ready and any-key outputs
//   (ay3600_start).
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

// The bare encoder's connections; any routine may be null (reads 0, output
// unconnected).
struct ay3600_interface
{
	uint32_t (*x_r)(running_machine *machine, int x);   // X line x (0-8): Y lines 0-9 down = 1
	int (*shift_r)(running_machine *machine);
	int (*control_r)(running_machine *machine);
	void (*data_ready_w)(running_machine *machine, int level);
	void (*any_key_w)(running_machine *machine, int level);
};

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
	// the bare encoder
	const ay3600_interface *intf;
	int b;                    // 9-bit code: X x 10 + Y, control in bit 7, shift in bit 8
	int data_ready;
	int key_down;             // X x 10 + Y of the key that set the code, -1 for none
};

// Starts the 1/60 s poll "AY3600_poll" over the machine's ports and types
// the natural keyboard into this encoder; RESET drives "maincpu"'s line.
void ay3600_init(running_machine *machine, ay3600_state *kbd);
uint8_t ay3600_keydata_r(ay3600_state *kbd);      // C000: strobe << 7 | code
uint8_t ay3600_anykey_clear(ay3600_state *kbd);   // C010: clears the strobe; any-key << 7 | code
uint8_t ay3600_keymod_r(ay3600_state *kbd);

// The bare encoder: scans the X lines every 1/60 s ("AY3600_scan"). The
// first key down in X, then Y order sets the code and raises data-ready;
// another key first down sets its code and raises it again; data-ready and
// any-key drop when no key is down.
void ay3600_start(running_machine *machine, ay3600_state *kbd, const ay3600_interface *intf);
int ay3600_b_r(ay3600_state *kbd);                // the 9-bit key code
