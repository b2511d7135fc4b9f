// rspdasm.h - N64 signal processor (RSP) disassembler: the MIPS-like scalar
// unit and the vector unit behind coprocessor 2 and LWC2/SWC2.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

// Reads the word from the first four argument bytes, host (little-endian)
// order.
DASM_ENTRY(rsp_disassemble);

// The decoder on one instruction word; always 4 bytes, always supported.
uint32_t rsp_disassemble_word(char *buffer, uint32_t pc, uint32_t op);
