// spc700.h - the Sony SPC700 CPU core (the SNES sound CPU).
//
// One program space of 16 address bits and 8-bit data. Opcodes and their
// operand bytes come through the space's direct region (so a machine's
// direct-update handler decides where code is read from); data through the
// space's accessors. Registers: A, X, Y, SP (the stack lives in page 1),
// PC and PSW = N V P B H I Z C (bit 7 to 0); P selects direct page 0 or 1.
// Each instruction is charged its whole cycle count when it starts, taken
// branches 2 more. SLEEP and STOP halt the core until the next reset. There
// are no interrupt lines: the SNES leaves them unconnected.
//
//   idx  register   idx  register
//   1    PC         5    X
//   2    SP         6    Y
//   3    PSW        7    YA (Y high, A low)
//   4    A
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SPC700_PC = 1, SPC700_SP, SPC700_PSW, SPC700_A, SPC700_X, SPC700_Y, SPC700_YA
};

// PSW bits.
enum : uint8_t
{
	SPC700_FLAG_C = 0x01, SPC700_FLAG_Z = 0x02, SPC700_FLAG_I = 0x04, SPC700_FLAG_H = 0x08,
	SPC700_FLAG_B = 0x10, SPC700_FLAG_P = 0x20, SPC700_FLAG_V = 0x40, SPC700_FLAG_N = 0x80
};

struct spc700_state
{
	uint16_t pc;
	uint8_t  a, x, y, sp;
	uint8_t  psw;
	uint8_t  stopped;      // after SLEEP or STOP
	int32_t  icount;
	running_device *device;
	address_space *program;
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, spc700_get_info, clock)).
void spc700_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
