// upd7810dasm.h - NEC uPD7810-family disassembler: uPD7810, uPD7807,
// uPD7801 and uPD78C05.
//
// Upper-case NEC mnemonics padded to eight columns, "$" hex. One interpreter
// reads each model's opcode tables, whose entries hold an operand template
// with %-escapes. Opcodes come from the opcode bytes, operands from the
// argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(upd7810_dasm);
DASM_ENTRY(upd7807_dasm);
DASM_ENTRY(upd7801_dasm);
DASM_ENTRY(upd78c05_dasm);
