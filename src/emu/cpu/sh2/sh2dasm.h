// sh2dasm.h - Hitachi SH-1/SH-2 disassembler: one big-endian 16-bit word per
// instruction, mnemonics in a field of eight.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

DASM_ENTRY(sh2_disassemble);

// The groups the SH-4 prints alike (top nibbles 1, 2, 3, 5, 6, 7, 8, 10,
// 11, 14, and 12 but MOVA), with its register names. Returns the result
// flags, or 0 when the group is not one of them.
uint32_t sh2_disassemble_shared(char *buffer, uint32_t pc, uint32_t w, const char *const *regs);
