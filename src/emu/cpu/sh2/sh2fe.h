// sh2fe.h - the SH-1/SH-2 describe callback of the recompiler's front end.
#pragma once

#include "emu/cpu/drcfe.h"

// The instructions that load SR and so may unmask an interrupt.
#define SH2_DESCFLAG_MAY_CHANGE_MODE 0x00000040

// param is the core's sh2_state; every word is accepted.
int sh2_describe(void *param, opcode_desc *desc, const opcode_desc *prev);
