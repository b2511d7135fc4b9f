// cp1610dasm.h - General Instrument CP1610 disassembler.
//
// Upper-case mnemonics, registers "R0" to "R7", hex without a prefix. The
// 10-bit words are big-endian byte pairs of the opcode bytes; the result is
// the number of words, without step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(cp1610_dasm);
