// ssemdasm.h - Manchester SSEM disassembler.
//
// Upper-case mnemonics and decimal line numbers. The 32-bit word is
// big-endian from the argument bytes, its bits in the machine's reversed
// order; the result is 4 bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(ssem_dasm);
