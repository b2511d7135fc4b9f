// kay_kbd.h - the Kaypro keyboard unit: a 10 x 8 key matrix ("ROW0" to
// "ROW9", active high) scanned once a frame, eight layers of key codes
// (shift, control, caps lock), a queue of up to 15 codes, auto-repeat, a
// click on each key and beeps on command. The CPU reaches it in place of
// channel B of the first SIO.
//
//   read   kay_kbd_c_r   status: 0x14 + 1 with codes queued; bit 2 = 0 while a beep sounds
//   read   kay_kbd_d_r   the oldest code, taken from the queue; 0 when empty
//   write  kay_kbd_d_w   bit 4 enables beeps, else bit 3 disables them, else (enabled)
//                        bit 2 beeps 400 ms, bit 1 200 ms, bit 0 4 ms
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct input_port_config;

struct kay_kbd_state
{
	running_device *beeper;
	emu_timer *beep_timer;   // ends the beep sounding
	uint8_t beep_enabled;
	uint8_t status;
	uint8_t fifo[16];
	uint8_t fifo_head, fifo_tail;
	uint8_t prev_rows[10];
	int repeat_reload, repeat_counter;
	uint8_t last_key, last_mask;
	int last_row;
	const input_port_config *rows[10];
};

// Machine start: the beep's timer.
void kay_kbd_init(running_machine *machine);
// Machine reset: empties the queue, enables beeps, silences the beeper.
void kay_kbd_start(running_machine *machine);
// The frame scan (the CPU's VBLANK routine).
void kay_kbd_interrupt(running_device *device);
void kay_kbd_put(running_machine *machine, uint8_t code);
uint8_t kay_kbd_c_r(running_machine *machine);
uint8_t kay_kbd_d_r(running_machine *machine);
void kay_kbd_d_w(running_machine *machine, uint8_t data);
