// sh4dasm.h - Hitachi SH-4 (SH7750) disassembler: the SH-2 set with the
// banked registers, cache, control and floating-point instructions, and the
// effective address of PC-relative loads. Words are little-endian.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(sh4_disassemble);
