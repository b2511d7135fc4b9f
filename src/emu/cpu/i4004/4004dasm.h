// 4004dasm.h - Intel 4004 disassembler.
//
// Lower-case mnemonics, "$" hex for register numbers and addresses.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t I4004_DASM_MAX_BYTES = 2;

DASM_ENTRY(i4004_disassemble);
