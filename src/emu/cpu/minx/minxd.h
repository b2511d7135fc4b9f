// minxd.h - Nintendo Minx disassembler.
//
// Lower-case mnemonics padded to six characters, "$" upper-case hex.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t MINX_DASM_MAX_BYTES = 4;

DASM_ENTRY(minx_disassemble);
