// 8000dasm.h - Z8000 disassembler (Z8001, Z8002).
//
// Reads the template of the core's opcode table entry for the first word
// (building the table on first use) and fills in its %-codes. Addresses 0,
// 2 and 4 hold the reset block and print as words.
//
// In segmented mode (the CPU's FCW SEG bit, or Z8000_DASM_SEGMENTED in the
// options without a device) a direct or indexed address whose first word
// has bit 15 set is the long form: its offset word follows, the rest of the
// instruction moves one word on, and it prints as the two words
// ("$85001234": segment 5, offset 1234). The short form prints as its word.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t Z8000_DASM_MAX_BYTES = 8;

enum { Z8000_DASM_SEGMENTED = 1 };

DASM_ENTRY(z8000_disassemble);
