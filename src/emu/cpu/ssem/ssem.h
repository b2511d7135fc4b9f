// ssem.h - the Manchester Small-Scale Experimental Machine.
//
// A store of 32 lines of 32 bits in an 8-bit space, line n at bytes
// 4n-4n+3, each word with its bits in the reverse order of their weight
// (bit 7 of the first byte is the least significant). Seven functions on
// the accumulator: JMP, JRP, LDN, STO, SUB, CMP, STP. One cycle an
// instruction; a halted machine spends one cycle a step doing nothing.
//
// Registers: 1 PC (read as the line's byte address, written as a line
// number; its text shows the line), 2 A, 3 HALT. Reset and init start at
// line 1 with A = 0.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/ssem/ssemdasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SSEM_PC = 1, SSEM_A, SSEM_HALT
};

struct ssem_state
{
	uint32_t        pc;     // the line to execute next
	uint32_t        a;
	uint32_t        halt;   // non-zero after STP
	running_device *device;
	address_space * program;
	int32_t         icount;
};

void ssem_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
