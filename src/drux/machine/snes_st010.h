// snes_st010.h - the ST010 cartridge coprocessor's state: 4 KB of RAM shared
// with the CPU, and the words its arctangent and steering commands keep.
#pragma once

#include <cstdint>

struct st010_regs
{
	int16_t  x1, y1;     // folded and scaled operands of command 1
	uint16_t quadrant;   // base angle of command 1
	uint16_t theta;      // angle of command 1
	uint16_t o1;         // angle toward the waypoint of command 5
	uint8_t *ram;        // 0x1000 bytes, owned by the machine
};

extern st010_regs st010_state;
