// sc61860dasm.h - Sharp SC61860 disassembler.
//
// Upper-case mnemonics padded to six characters, lower-case hex without a
// prefix. Every result is the length alone, without flags.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t SC61860_DASM_MAX_BYTES = 4;

DASM_ENTRY(sc61860_disassemble);
