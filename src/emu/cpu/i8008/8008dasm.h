// 8008dasm.h - Intel 8008 disassembler.
//
// The 8008's own mnemonics in lower case, hex without a base marker.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t I8008_DASM_MAX_BYTES = 3;

DASM_ENTRY(i8008_disassemble);
