// f8dasm.h - Fairchild F8 disassembler.
//
// Upper-case mnemonics padded to five columns, "$" hex in upper case. Every
// byte comes from the opcode bytes. The result is the bare length, without
// step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(f8_disassemble);
