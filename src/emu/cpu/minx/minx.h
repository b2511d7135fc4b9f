// minx.h - the Nintendo Minx CPU core.
//
// One program space of 24 address bits and 8-bit data. Code: PC is 16 bits;
// 0000-7FFF is read as it is, 8000-FFFF from bank V (address V << 15 |
// PC & 7FFF). A jump or call makes the new bank U the current bank V; a
// call pushes V, then PC (high byte first, so the word reads little-endian);
// RET pops them and sets U = V. Data: [HL], [nn] and [N+n] are in bank I
// (N gives bits 15-8 of [N+n]), [X] and [Y] in banks XI and YI; the stack
// lives in bank 0. Relative branches count from the instruction's last byte.
//
// Input line 0 is a level: while it is asserted and F bits 7-6 are not
// both set, the core asks the acknowledge callback for the vector (the
// Pokemon Mini's run 3-31), pushes V, PC and F, sets F bits 7-6 and jumps
// through the word at vector x 2. RETI pops F, PC and V. INT n pushes the
// same and calls through the word at n; JINT n jumps through it. The line also
// ends a HALT (masked or not). Reset: F = C0 (interrupts masked), SP = 0,
// the other registers 0, PC from the word at 0000.
//
// Cycles come from one table per opcode map (4 per bus access, plus the
// internal steps of 16-bit ALU work, MUL and DIV); a conditional call not
// taken costs its fetches only.
//
//   idx  register   idx  register   idx  register
//   1    PC         7    U          13   XI
//   2    SP         8    V          14   YI
//   3    BA         9    F          15   A
//   4    HL         10   N          16   B
//   5    X          11   I          17   H
//   6    Y          12   (unused)   18   L
//
// F bits: 0 Z, 1 C, 2 O (overflow), 3 S (sign), 4 D (decimal add and
// subtract), 5 U (low-nibble add and subtract), 6-7 interrupt mask.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	MINX_PC = 1, MINX_SP, MINX_BA, MINX_HL, MINX_X, MINX_Y, MINX_U, MINX_V, MINX_F, MINX_N, MINX_I,
	MINX_XI = 13, MINX_YI, MINX_A, MINX_B, MINX_H, MINX_L
};

enum : uint8_t
{
	MINX_FLAG_Z = 0x01, MINX_FLAG_C = 0x02, MINX_FLAG_O = 0x04, MINX_FLAG_S = 0x08,
	MINX_FLAG_D = 0x10, MINX_FLAG_U = 0x20, MINX_FLAG_I0 = 0x40, MINX_FLAG_I1 = 0x80
};

struct minx_state
{
	uint16_t pc, sp, ba, hl, x, y;
	uint8_t  u, v, f, n, i, xi, yi;
	uint8_t  halted;
	int32_t  irq_line;   // the state of input line 0
	int32_t  icount;
	cpu_irq_callback irq_callback;
	running_device *device;
	address_space *program;
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, minx_get_info, clock)).
void minx_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
