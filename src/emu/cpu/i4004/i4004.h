// i4004.h - the Intel 4004.
//
// Three spaces:
//   program  8 bits wide, 12 address bits: the 4001 ROMs (opcodes and FIN).
//   data     8 bits wide, 11 address bits: the 4002 RAMs. The byte at
//            DCL:SRC (bank, chip, register, character) holds the main
//            character in its low nibble; the high nibbles of the first four
//            bytes of each register hold its status characters 0-3.
//   I/O      8 bits wide: 0x00-0x0F the ROM ports (RDR, WRR; the port is
//            SRC bits 7-4), 0x10-0x2F the RAM output ports (WMP; the port is
//            0x10 + 4 x bank + chip, the chip being SRC bits 7-6). Values
//            are 4 bits; reads keep the low nibble.
//
// Registers: the 4-bit accumulator A with the carry CY, sixteen 4-bit index
// registers R0-RF (pairs P0-P7 are R0R1 ... RERF), the 12-bit PC and a
// stack of three return addresses: a fourth nested call overwrites the
// oldest. SRC holds the address last sent; DCL (0-7) the RAM bank.
//
// Timing in instruction cycles of eight clocks (the clock divider is 8):
// one for a one-word instruction, two for the two-word ones and FIN.
// Conditional jumps (JCN, ISZ) land in the page of the address after them.
//
// Input line 0 is TEST (JCN's fourth condition); i4004_set_test sets it
// directly. There are no interrupts.
//
// Reset: PC 0, SP 0, A, CY, R0-RF, SRC and DCL 0.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i4004/4004dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	I4004_PC = 1, I4004_A, I4004_CY, I4004_SRC, I4004_DCL, I4004_SP, I4004_TEST,
	I4004_S0, I4004_S1, I4004_S2,
	I4004_R0, I4004_R1, I4004_R2, I4004_R3, I4004_R4, I4004_R5, I4004_R6, I4004_R7,
	I4004_R8, I4004_R9, I4004_RA, I4004_RB, I4004_RC, I4004_RD, I4004_RE, I4004_RF
};

const int I4004_TEST_LINE = 0;

struct i4004_state
{
	uint8_t           A;
	uint8_t           CY;
	uint8_t           R[16];
	uint8_t           SRC;
	uint8_t           DCL;
	uint8_t           SP;          // 0-2: the stack row the next call fills
	uint8_t           TEST;        // the input's level, 0 or 1
	uint16_t          PC;
	uint16_t          stack[3];
	running_device *  device;
	address_space *   program;
	address_space *   data;
	address_space *   io;
	cpu_state_table   state_table;
	int32_t           icount;
};

void i4004_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
#define I4004 i4004_get_info

// Drives the TEST input (0 or 1); seen by the next JCN.
void i4004_set_test(running_device *device, int level);
