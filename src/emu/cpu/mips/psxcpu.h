// psxcpu.h - the PSX CPU's state record. The geometry engine (gte.h) works
// on its coprocessor-2 register files; the interpreter around it fills in
// the rest.
#pragma once

#include "emu/cpuintrf.h"

#include <cstdint>

struct psxcpu_state
{
	int32_t          icount;
	uint32_t         op;
	uint32_t         pc;          // address of the instruction being executed
	uint32_t         delayv;
	uint32_t         delayr;      // 0 none, 1-31 a load's register, 32 a taken branch, 33 not taken
	uint32_t         hi, lo;
	uint32_t         biu;
	uint32_t         berr;
	uint32_t         r[32];
	uint32_t         cp0r[16];
	uint32_t         cp2cr[32];   // GTE control registers
	uint32_t         cp2dr[32];   // GTE data registers
	running_device * device;      // null for a bare register file
};
