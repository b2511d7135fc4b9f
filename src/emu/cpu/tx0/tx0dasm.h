// tx0dasm.h - MIT TX-0 disassembler, for the 64K-word and 8K-word machines.
//
// Lower-case mnemonics, octal addresses. The 18-bit word is big-endian in the
// four opcode bytes; the result is 1 word without step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(tx0_64kw_dasm);   // 2-bit operation, 16-bit address
DASM_ENTRY(tx0_8kw_dasm);    // 5-bit operation, 13-bit address
