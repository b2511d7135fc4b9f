// arm.h - the early 26-bit ARM: R15 holds the program counter and the status.
//
// R15: N 31, Z 30, C 29, V 28, I 27 (IRQ off), F 26 (FIQ off), PC 25-2 (word
// address), mode 1-0 (0 user, 1 FIQ, 2 IRQ, 3 supervisor).
//
// Register slots (sArmRegister): 0-15 R0-R15, 16-22 R8-R14 of FIQ mode, 23-24
// R13-R14 of IRQ mode, 25-26 R13-R14 of supervisor mode. Every access of an
// instruction goes through the bank map of the current mode, so a mode change
// moves nothing.
//
// Program space: 32 data bits, 26 address bits, little-endian; no other
// space. Word accesses use the address AND 03FFFFFCh.
//
// Input lines 0 IRQ and 1 FIQ are levels. An interrupt is pending while its
// line is asserted and the core is not already in that interrupt's mode;
// pending is recomputed from the levels at every line change, after every
// entry and at every check, so a line still asserted when its handler
// returns is taken again. FIQ is entered first (vector 1Ch, R14_fiq = R15 +
// 4, I and F set); IRQ at 18h (R14_irq = R15 + 4, I set). Neither entry calls
// the acknowledge routine.
//
// The internal coprocessor (any coprocessor number): CR0-CR15 through MRC and
// MCR; writing CR2 runs a BCD command on CR0 and CR1 into CR5 (0 add, 1
// multiply, 3 subtract); CDP divides CR0 by CR1 into CR3 (quotient) and CR4
// (remainder), both FFFFFFFFh for a divisor of 0.
//
// Reset: every register 0, R15 = 0C000003h (supervisor, I and F set, PC 0).
#pragma once

#include "emu/cpu/arm/armdasm.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	ARM_LINE_IRQ = 0,
	ARM_LINE_FIQ = 1
};

// Register indexes: 0 the PC (R15 AND 03FFFFFCh), 1-16 R0-R15 (R15 whole),
// 17-27 the banked slots 16-26.
enum
{
	ARM_PC = 0,
	ARM_R0 = 1,
	ARM_R15 = ARM_R0 + 15,
	ARM_FR8 = 17,
	ARM_IR13 = 24, ARM_IR14, ARM_SR13, ARM_SR14
};

// R15 bits.
enum : uint32_t
{
	ARM_N = 0x80000000u, ARM_Z = 0x40000000u, ARM_C = 0x20000000u, ARM_V = 0x10000000u,
	ARM_I = 0x08000000u, ARM_F = 0x04000000u,
	ARM_PC_BITS = 0x03fffffcu,
	ARM_MODE_USER = 0, ARM_MODE_FIQ = 1, ARM_MODE_IRQ = 2, ARM_MODE_SVC = 3
};

struct arm_state
{
	int32_t          icount;
	uint32_t         sArmRegister[27];
	uint32_t         coproRegister[16];
	uint8_t          pendingIrq;
	uint8_t          pendingFiq;
	uint8_t          irqLine;   // the levels of the two inputs
	uint8_t          fiqLine;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	log_once         logged;    // the notices given since the reset
};

void arm_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
