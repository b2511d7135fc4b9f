// m6805dasm.h - 6805 family disassembler (6805, 68705, HD63705).
//
// Lower-case mnemonics padded to six characters, upper-case "$" hex.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t M6805_DASM_MAX_BYTES = 3;

DASM_ENTRY(m6805_disassemble);
