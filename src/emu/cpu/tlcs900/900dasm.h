// 900dasm.h - Toshiba TLCS-900/H disassembler.
//
// Lower-case mnemonics, upper-case register names, "0x" hex; operand bytes
// little-endian.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t TLCS900_DASM_MAX_BYTES = 7;

DASM_ENTRY(tlcs900_disassemble);
