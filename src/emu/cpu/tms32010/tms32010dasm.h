// tms32010dasm.h - Texas Instruments TMS32010 disassembler.
//
// Lower-case mnemonics, hex with a trailing "h". The instructions are decoded
// from a table of bit patterns compiled on the first call. The first word
// comes from the opcode bytes, a second word from the argument bytes, both
// big-endian; lengths are in words.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(tms32010_dasm);
