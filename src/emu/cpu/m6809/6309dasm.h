// 6309dasm.h - HD6309 disassembler.
//
// Motorola syntax in upper case, "$" hex; the 6809's instruction set with the
// 6309's registers (E, F, W, Q, V, MD), its register-to-register operations,
// bit transfers, TFM and the W index forms. Undefined opcodes print "Illegal
// Opcode".
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t HD6309_DASM_MAX_BYTES = 5;

DASM_ENTRY(hd6309_disassemble);
