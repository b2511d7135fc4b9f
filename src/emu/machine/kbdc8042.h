// kbdc8042.h - the 8042 keyboard controller of the PC AT, one per machine.
//
//   port   read                          write
//   0x60   the output buffer (clears     data: to the keyboard, or the
//          the full flag and the          parameter of the last command
//          keyboard interrupt)
//   0x61   port B: bit 4 refresh toggle,  port B: bits 1-0 speaker gate
//          bit 5 timer 2 output,          and data (kept)
//          bits 1-0 as written
//   0x64   status: bit 0 output full,     command (below)
//          bit 1 input full, bit 2
//          system flag, bit 3 last write
//          a command, bit 4 keyboard
//          enabled (unlocked)
//
// Commands: 0x20 read the command byte; 0x60 write it (bit 0 keyboard
// interrupt enable, bit 2 system flag, bit 4 keyboard disabled); 0xA7/0xA8
// disable/enable the auxiliary port; 0xAA self test (0x55); 0xAB keyboard
// interface test (0x00); 0xAD/0xAE disable/enable the keyboard; 0xC0 read
// the input port; 0xD0 read the output port; 0xD1 write the output port
// (bit 1 the A20 gate); 0xFE pulse the reset line (logged); 0xF0-0xFF pulse
// output lines. Bytes written to port 0x60 without a command go to the
// keyboard, which answers 0xFA (0xFF reset: 0xFA then 0xAA; 0xEE echo:
// 0xEE). Keys queued with kbdc8042_key reach the output buffer one at a time
// while the keyboard is enabled, each raising the keyboard interrupt when
// the command byte enables it. Unknown commands are logged and ignored.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

enum { KBDC8042_STANDARD = 0, KBDC8042_PS2 = 1 };

struct kbdc8042_interface
{
	int type;
	void (*set_gate_a20)(running_machine *machine, int a20);     // may be null
	void (*keyboard_interrupt)(running_machine *machine, int state);
	int (*get_out2)(running_machine *machine);                   // timer 2 OUT; may be null
};

// Creates the controller; only while save-state registration is open.
void kbdc8042_init(running_machine *machine, const kbdc8042_interface *intf);

// Queues a scan code from the keyboard (up to 32 waiting).
void kbdc8042_key(running_machine *machine, uint8_t code);

// Ports by byte, offset 0-7 = 0x60-0x67 (0x64 the status and command port).
uint8_t kbdc8042_8_r(address_space *space, offs_t offset);
void kbdc8042_8_w(address_space *space, offs_t offset, uint8_t data);
// The same ports as lanes 0-7 of 64-bit big-endian units.
uint64_t kbdc8042_64be_r(address_space *space, offs_t offset, uint64_t mem_mask);
void kbdc8042_64be_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
