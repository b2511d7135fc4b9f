// saturndasm.h - HP Saturn disassembler.
//
// The first of the two mnemonic syntaxes of the opcode map, lower-case hex.
// One nibble a byte: the low four bits of successive opcode bytes. The
// result is the number of nibbles, without step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(saturn_dasm);
