// psxcpu.h - the PSX CPU's state record. The geometry engine (gte.h) works
// on its coprocessor-2 register files; the interpreter (psx.cpp) on the rest.
#pragma once

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"

#include <cstdint>

struct _address_space;

struct psxcpu_state
{
	int32_t          icount;
	uint32_t         op;          // the word being executed, or the one looked ahead at
	uint32_t         pc;          // address of the instruction being executed
	uint32_t         delayv;      // value of the pending load, or the branch target
	uint32_t         delayr;      // 0 none, 1-31 a load's register, 32 a taken branch, 33 not taken
	uint32_t         hi, lo;
	uint32_t         biu;
	uint32_t         berr;        // a bus-error range was reached
	uint32_t         r[32];
	uint32_t         cp0r[16];
	uint32_t         cp2cr[32];   // GTE control registers
	uint32_t         cp2dr[32];   // GTE data registers
	uint32_t         icacheTag[256];
	uint32_t         icache[1024];
	uint32_t         dcache[256];   // also the scratchpad RAM
	uint32_t         multiplier_operation;   // 0 none, 1 MULT, 2 MULTU, 3 DIV, 4 DIVU
	uint32_t         multiplier_operand1, multiplier_operand2;
	cpu_irq_callback irq_callback;
	running_device * device;      // null for a bare register file
	struct _address_space *program;
	uint32_t         bus_connected;   // SR IsC clear: data accesses reach the bus
	uint32_t         byte_fault_mask, half_fault_mask, word_fault_mask;
};
