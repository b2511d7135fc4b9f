// pdp1dasm.h - DEC PDP-1 disassembler.
//
// The 18-bit instruction in a big-endian 32-bit word; upper-case mnemonics,
// octal operands. Every result is the length 4 alone, without flags.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t PDP1_DASM_MAX_BYTES = 4;

DASM_ENTRY(pdp1_disassemble);
