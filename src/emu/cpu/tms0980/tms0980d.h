// tms0980d.h - TMS0980 and TMS1000 family disassemblers.
//
// One entry per opcode map: the TMS1000 (TMS1000, TMS1070, TMS1200,
// TMS1270), the TMS1100 (TMS1100, TMS1300) and the TMS0980 with its 9-bit
// opcodes in two bytes.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

const size_t TMS0980_DASM_MAX_BYTES = 2;

DASM_ENTRY(tms1000_disassemble);
DASM_ENTRY(tms1100_disassemble);
DASM_ENTRY(tms0980_disassemble);
