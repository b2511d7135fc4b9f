// mips3fe.h - MIPS III/IV instruction describer for the recompiler front end.
//
// Register masks: word 0 bit n = rn (r0 never), word 1 bit n = FPR n,
// word 2 bit 0 LO, bit 1 HI, bit 2 the FPU condition flags.
// Core flag bits beside the front end's own:
#pragma once

#include "emu/cpu/drcfe.h"

#define MIPS3_DESC_SOFT_INTERRUPT     0x00000020   // writes Cause
#define MIPS3_DESC_CHANGES_MODE       0x00000040   // writes Status
#define MIPS3_DESC_CHANGES_TRANSLATION 0x00000800  // writes the TLB
#define MIPS3_DESC_EXPOSES_INTERRUPT  0x00080000   // may unmask a pending interrupt

#define MIPS3_REG_LO   0x01   // word 2
#define MIPS3_REG_HI   0x02
#define MIPS3_REG_FCC  0x04

// The describe callback; param is the core's mips3_state. False for an
// opcode the model does not have. An untranslatable fetch is described as
// a page fault (and is valid).
int mips3_describe(void *param, opcode_desc *desc, const opcode_desc *prev);
