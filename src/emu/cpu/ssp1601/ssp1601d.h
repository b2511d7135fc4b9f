// ssp1601d.h - Samsung SSP1601 DSP disassembler.
//
// Lengths count 16-bit words; the words are big-endian. Upper-case hex
// without a prefix.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t SSP1601_DASM_MAX_BYTES = 4;

DASM_ENTRY(ssp1601_disassemble);
