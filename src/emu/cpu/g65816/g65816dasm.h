// g65816dasm.h - 65C816 disassembler (the 65C816 and 5A22 cores).
//
// Upper-case mnemonics, lower-case "$" hex, 24-bit addresses. Immediates of
// the accumulator and index instructions are as wide as the M and X flags the
// core passes (nonzero: 8 bits). Every byte comes from the opcode bytes. Not
// reentrant: the instruction being decoded lives in module-level variables.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t g65816_dasm_disassemble(char *buffer, uint32_t pc, uint32_t bank, const uint8_t *oprom, int m_flag,
                                 int x_flag);

// "-$%x" of the magnitude when bit 7 is set, else "$%x".
const char *g65816_dasm_signed_hex8(uint8_t value);
