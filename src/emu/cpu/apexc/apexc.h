// apexc.h - the APEXC, an early computer with a magnetic-drum store.
//
// One 32-bit instruction word at a time from the drum; time counts in drum
// word times (32 words a revolution). An access waits for its word to
// reach the heads, then takes one word time; a change of track costs 6.
// Program space: 32-bit big-endian words at 4 x the 13-bit full address
// (tracks 16-31 of a 10-bit address field are the working store's). I/O
// space: the tape reader (read) and puncher (write) at address 0.
//
// Instruction word: X (bits 31-22), Y the next instruction (21-12),
// function (11-8), C6 the count (6-1), D the vector flag (0).
//
// Registers: 1 CR, 2 A, 3 R, 4 ML, 5 WS, 6 CPU state (running), 7 the full
// memory location (read only), 8 PC. A write of the generic PC sets the
// full memory location (ML and WS), as the control panel does.
//
// Reset: WS = 1, the drum at word 0, CR = 0 (Stop, next 0), running: the
// first pass stops the machine with the word at 0 in CR.
#pragma once

#include "emu/cpu/apexc/apexcdasm.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	APEXC_CR = 1, APEXC_A, APEXC_R, APEXC_ML, APEXC_WS, APEXC_STATE, APEXC_ML_FULL, APEXC_PC
};

struct apexc_state
{
	uint32_t        a;
	uint32_t        r;
	uint32_t        cr;
	uint32_t        ml;              // 10 bits
	uint32_t        working_store;   // 4 bits
	uint32_t        current_word;    // the drum word under the heads
	uint32_t        running;
	uint32_t        pc;              // 4 x the next-instruction field
	running_device *device;
	address_space * program;
	address_space * io;
	int32_t         icount;
};

void apexc_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
