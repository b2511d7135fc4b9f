// psxdasm.h - PlayStation CPU disassembler: software register names, the
// PlayStation's coprocessor 0 and the geometry coprocessor (GTE). Given a
// snapshot of the CPU it prints effective addresses and the real branch base
// while the CPU sits in a delay slot.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

struct psx_dasm_state
{
	uint32_t pc;
	uint32_t delayr;   // register a pending delayed load or branch writes; 32 is the pc
	uint32_t delayv;
	uint32_t r[32];
};

enum
{
	PSX_DELAY_PC = 32,
	// the lui look-ahead reads the next word: eight argument bytes
	PSX_DASM_ARGUMENT_BYTES = 8
};

// The word comes from the first four argument bytes (host order); a lui
// looks at the next four. state may be null.
uint32_t psx_disassemble(const psx_dasm_state *state, char *buffer, uint32_t pc, const uint8_t *opram);

// A zeroed snapshot whose pc is the address.
DASM_ENTRY(psx_disassemble_generic);

// The PlayStation CPU core's entry: the snapshot of the live core (psx.h),
// all zero without a device.
DASM_ENTRY(psx_core_disassemble);
