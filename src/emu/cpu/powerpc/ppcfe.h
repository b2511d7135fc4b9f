// ppcfe.h - the PowerPC instruction describer of the recompiler front end.
//
// Register masks of a description: word 0 the GPRs (bit n), word 1 the FPRs,
// word 2 the CR bits (CR bit n is bit 31 - n, field f is 0xF0000000 >> 4f),
// word 3 the XER parts, CTR, LR and the FPSCR fields.
#pragma once

#include "emu/cpu/drcfe.h"

#include <cstdint>

#define REGBIT_XER_CA    0x01
#define REGBIT_XER_OV    0x02
#define REGBIT_XER_SO    0x04
#define REGBIT_XER_COUNT 0x08
#define REGBIT_CTR       0x10
#define REGBIT_LR        0x20
#define REGBIT_FPSCR(n)  (0x40u << (n))

inline uint32_t ppc_crfield_mask(int f) { return 0xf0000000u >> (4 * f); }
inline uint32_t ppc_crbit_mask(int b) { return 0x80000000u >> b; }

// The describe callback (param: the powerpc_state); nonzero when the model
// has the instruction.
int ppcdrc_describe(void *param, opcode_desc *desc, const opcode_desc *prev);
