// s2650dasm.h - Signetics 2650 disassembler.
//
// Lower-case mnemonics with the register or condition behind a comma, "$" hex
// in lower case, "*" for indirect addresses. The opcode comes from the opcode
// bytes, operands from the argument bytes; addresses stay in the 8 KB page of
// the instruction. Not reentrant: operand texts are module-level.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(s2650_disassemble);
