// unspdasm.h - u'nSP disassembler.
//
// Lengths count bytes (2 or 4); the words are big-endian. Lower-case hex
// without a prefix.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t UNSP_DASM_MAX_BYTES = 4;

DASM_ENTRY(unsp_disassemble);
