// mips3dasm.h - MIPS III disassembler with the MIPS IV additions and the
// R4650 multiply-accumulate group; software register names with "$".
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

// The word of the first four opcode bytes, host (little-endian) order or
// byte-swapped; the argument bytes are not read.
DASM_ENTRY(mips3_disassemble_le);
DASM_ENTRY(mips3_disassemble_be);

// The MIPS III/IV core's entry: the word in host order, byte-swapped when
// the core runs big-endian (its configuration's endianness answer).
DASM_ENTRY(mips3_core_disassemble);

// Always 4 bytes, always supported. The decoder never swaps: a core running
// big-endian swaps before it calls.
uint32_t mips3_disassemble_word(char *buffer, uint32_t pc, uint32_t op);
