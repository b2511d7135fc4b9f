// i8008.h - the Intel 8008.
//
// A 16 KB program space (14 address bits) and an I/O space: INP reads
// ports 0-7, OUT writes ports 8-31. Seven 8-bit registers A B C D E H L;
// M is the byte at H (low six bits) : L. Flags C, Z, S, P (P set on even
// parity), kept here in one byte F: bit 0 C, bit 2 P, bit 6 Z, bit 7 S.
//
// The program counter is one of eight 14-bit address registers: a call
// steps the stack pointer round the eight, so seven returns nest and the
// eighth call overwrites the oldest. SP and the stack rows S0-S7 are in
// the state table; PC is the live row's value.
//
// Timing in states (two clock periods each: the clock divider is 2), per
// instruction from the data sheet: a conditional jump or call costs 9
// states not taken and 11 taken, a conditional return 3 and 5.
//
// Input line 0 is INTR. Its rise sets the request latch; before the next
// fetch the core acknowledges it (clearing the latch), takes an opcode
// (one byte, normally an RST) from the acknowledge callback and runs it in
// place of the fetch, with PC not advanced; it also ends a halt. There is
// no interrupt enable: every request is taken, once for each rise. The
// default vector is RST 0.
//
// Reset: PC 0, SP 0, registers and flags 0, running.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i8008/8008dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	I8008_PC = 1, I8008_A, I8008_B, I8008_C, I8008_D, I8008_E, I8008_H, I8008_L, I8008_F, I8008_SP, I8008_HALT,
	I8008_S0, I8008_S1, I8008_S2, I8008_S3, I8008_S4, I8008_S5, I8008_S6, I8008_S7
};

enum
{
	I8008_CF = 0x01, I8008_PF = 0x04, I8008_ZF = 0x40, I8008_SF = 0x80
};

const int I8008_INTR_LINE = 0;

struct i8008_state
{
	uint8_t           r[8];         // A B C D E H L, [7] unused (M)
	uint8_t           F;
	uint8_t           SP;           // 0-7: the stack row that is PC
	uint8_t           HALT;
	uint8_t           irq_state;    // the INTR line
	uint8_t           irq_pending;  // the request latch
	uint16_t          PC;
	uint16_t          stack[8];     // the rows below SP hold return addresses
	running_device *  device;
	address_space *   program;
	address_space *   io;
	cpu_irq_callback  irq_callback;
	cpu_state_table   state_table;
	int32_t           icount;
};

void i8008_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
#define I8008 i8008_get_info
