// 8000dasm.h - Z8000 disassembler (Z8001, Z8002).
//
// Reads the template of the core's opcode table entry for the first word
// (building the table on first use) and fills in its %-codes. Addresses 0,
// 2 and 4 hold the reset block and print as words.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t Z8000_DASM_MAX_BYTES = 6;

DASM_ENTRY(z8000_disassemble);
