// r3kdasm.h - R3000 and R3041 disassembler (MIPS I with the coprocessor 1
// floating-point set); MIPS II-and-later encodings are marked "[invalid]".
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

// The word of the first four opcode bytes, host (little-endian) order or
// byte-swapped (big-endian).
DASM_ENTRY(r3000_disassemble_le);
DASM_ENTRY(r3000_disassemble_be);

// Always 4 bytes, always supported.
uint32_t r3000_disassemble_word(char *buffer, uint32_t pc, uint32_t op);
