// i8085dasm.h - 8080 and 8085 disassembler.
//
// Intel mnemonics in lower case, "$" hex in lower case. RIM, SIM and the
// undocumented 8085 instructions are always decoded; the undocumented ones
// carry the mark " (*)". The opcode comes from the opcode bytes, operands
// from the argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(i8085_dasm);
