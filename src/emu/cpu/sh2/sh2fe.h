// sh2fe.h - the SH-1/SH-2 describe callback of the recompiler's front end.
#pragma once

#include "emu/cpu/drcfe.h"

// The instructions that load SR and so may unmask an interrupt.
#define SH2_DESCFLAG_MAY_CHANGE_MODE 0x00000040

// Control-register bits of word 1 of a description's register masks.
enum : uint32_t
{
	SH2_REGMASK_PR = 0x01, SH2_REGMASK_MACL = 0x02, SH2_REGMASK_MACH = 0x04, SH2_REGMASK_GBR = 0x08,
	SH2_REGMASK_VBR = 0x10, SH2_REGMASK_SR = 0x20
};

// param is the core's sh2_state; every word is accepted.
int sh2_describe(void *param, opcode_desc *desc, const opcode_desc *prev);
