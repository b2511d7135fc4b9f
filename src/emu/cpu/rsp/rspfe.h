// rspfe.h - the RSP's instruction describer for the recompiler front end.
//
// param is the rsp_state; only its program space is read, the instruction
// memory at 0x1000-0x1FFF of it. Branch and jump targets wrap inside those
// 4 KB. Scalar registers are tracked in regin[0]/regout[0]; vector
// registers are not.
#pragma once

#include "emu/cpu/drcfe.h"

// Front-end window: 128 bytes before the PC, 512 after, 64 instructions.
enum
{
	RSP_FE_WINDOW_START = 128,
	RSP_FE_WINDOW_END = 512,
	RSP_FE_MAX_SEQUENCE = 64
};

// Nonzero for a known instruction.
int rsp_describe(void *param, opcode_desc *desc, const opcode_desc *prev);
