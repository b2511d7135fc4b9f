// z8dasm.h - Zilog Z8 disassembler.
//
// Zilog syntax: upper-case mnemonics padded to five columns, hex with a
// trailing "h", working registers "R0" to "R15". Every byte comes from the
// opcode bytes. The words at 0 to 10 are the interrupt vectors.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(z8_disassemble);
