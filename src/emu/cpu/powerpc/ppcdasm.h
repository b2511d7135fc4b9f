// ppcdasm.h - PowerPC disassembler, the 4xx embedded models' device-control
// registers included. Simplified mnemonics first, then the instruction
// table; "0x" upper-case hex, r/f/cr/sr registers in decimal.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

// Always 4 bytes, always supported.
uint32_t ppc_disassemble_word(char *buffer, uint32_t pc, uint32_t op);

// The first four opcode bytes as one big-endian word.
DASM_ENTRY(ppc_disassemble);

// The PowerPC cores' entry (the same reading).
DASM_ENTRY(ppc_core_disassemble);
