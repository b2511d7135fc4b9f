// pckeybrd.h - the PC keyboard: key ports scanned into a queue of scan codes
// (set 1, 2 or 3), and the commands a host sends.
//
// Ports "pc_keyboard_0" to "pc_keyboard_7", 16 bits each: bit n of port p is
// key p x 16 + n. Keys 01-58 are those whose set-1 make code is that number
// (01 Esc ... 44 F10, 45-53 Num Lock and keypad, 56 the 102nd key, 57 F11,
// 58 F12); 60-6D are the keys sent with an E0 prefix in sets 1 and 2 (keypad
// Enter, right Ctrl, keypad /, right Alt, Home, Up, Page Up, Left, Right,
// End, Down, Page Down, Insert, Delete); 70 is Print Screen, 71 Pause. A press
// queues its make code, a release its break code (set 1: make OR 80; sets 2
// and 3: F0, make; E0 first for the E0 keys). Set 3 gives every key one code.
// Host bytes: FF answers FA AA, EE answers EE, F0 n selects set n (1-3),
// anything else FA.
#pragma once

#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdint>

void pc_keyboard_init(running_machine *machine, int type);
void pc_keyboard_set_scan_code_set(int set);
// A byte from the host.
void pc_keyboard_write(uint8_t data);
// The next byte for the host, or -1.
int pc_keyboard_read();
// Empties the queue, forgets the keys held and queues AA (self test passed).
void pc_keyboard_reset();
// Scans the key ports and queues the changes; a missing port has no keys.
void pc_keyboard_polling(running_machine *machine);

INPUT_PORTS_EXTERN(pc_keyboard);
