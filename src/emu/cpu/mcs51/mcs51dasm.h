// mcs51dasm.h - MCS-51 disassembler: 8051, 8052, 80C51, 80C52 and DS5002FP.
//
// Lower-case Intel syntax, "$" hex in upper case; direct and bit addresses
// print by name where the model has one. The opcode comes from the opcode
// bytes, operands from the argument bytes. Not reentrant: names are written
// into module-level buffers and the name tables are built on first use.
#pragma once

#include "emu/cpu/dasm.h"

// 512 names, null where there is none: 0-255 direct addresses, 256 + b the
// bit address b.
typedef const char *const *mcs51_name_table;

uint32_t mcs51_dasm_common(mcs51_name_table names, char *buffer, uint32_t pc, const uint8_t *oprom,
                           const uint8_t *opram);
const char *mcs51_bit_name(mcs51_name_table names, uint8_t bit);
const char *mcs51_data_name(mcs51_name_table names, uint8_t address);

DASM_ENTRY(mcs51_disassemble);    // I8031, I8051, I8751
DASM_ENTRY(i8052_disassemble);    // I8032, I8052, I8752
DASM_ENTRY(i80c51_disassemble);   // I80C31, I80C51, I87C51, AT89C4051
DASM_ENTRY(i80c52_disassemble);   // I80C32, I80C52, I87C52
DASM_ENTRY(ds5002fp_disassemble); // DS5002FP
