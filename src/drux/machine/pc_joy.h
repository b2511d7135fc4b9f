// pc_joy.h - the PC game port: two joysticks of two analog axes and two
// buttons each, read through one byte at I/O 0x200-0x207 (all alike).
//
//   read   bits 0-3  axes 1X, 1Y, 2X, 2Y: 1 for position / 256,000 s after
//                    the last write, then 0; all 1 from 10 ms on and before
//                    the first write
//          bits 4-7  buttons 1-1, 1-2, 2-1, 2-2: 0 while pressed
//   write  any value starts a measurement
//
// The machines include one of two input-port sets, both with the ports
// "pc_joy" (buttons) and "pc_joy_1" to "pc_joy_4" (axes): pc_joystick, or
// pc_joystick_none, which reads 0xF0 at any time.
#pragma once

#include "emu/inptport.h"
#include "emu/memory.h"

#include <cstdint>

INPUT_PORTS_EXTERN(pc_joystick);
INPUT_PORTS_EXTERN(pc_joystick_none);

// The byte of the port; a machine without "pc_joy" reads 0.
uint8_t pc_JOY_r(address_space *space, offs_t offset);
// Starts a measurement; offset and data are ignored.
void pc_JOY_w(address_space *space, offs_t offset, uint8_t data);
// 16-bit little-endian lanes: byte 2n + lane on each selected lane.
uint16_t pc16le_JOY_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_JOY_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
