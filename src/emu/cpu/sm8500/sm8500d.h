// sm8500d.h - Sharp SM8500 disassembler.
//
// Lower-case mnemonics, "$" upper-case hex, registers as two hex digits with
// "h" (R10h, r03h, rr08h).
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t SM8500_DASM_MAX_BYTES = 4;

DASM_ENTRY(sm8500_disassemble);
