// h8dasm.h - Hitachi H8/300H disassembler.
//
// Lower-case text that begins with the instruction's first word in hex.
// Undefined encodings print the placeholder of the place in the decode tree
// where they fail ("default", "illegal", "?", ...). Every byte comes from
// the opcode bytes, big-endian. The entries differ in the mask applied to
// some printed addresses.
#pragma once

#include "emu/cpu/dasm.h"

uint32_t h8_dasm_common(char *buffer, uint32_t pc, const uint8_t *oprom, uint32_t address_mask);

DASM_ENTRY(h8_32bit_disassemble);   // the H8/3002
DASM_ENTRY(h8_24bit_disassemble);   // the H8/3044
DASM_ENTRY(h8_16bit_disassemble);
