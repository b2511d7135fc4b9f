// jagdasm.h - Jaguar GPU and DSP disassembler.
//
// Lower-case mnemonics padded to eight columns, registers "r0" to "r31",
// "$" hex in lower case. Big-endian 16-bit words from the opcode bytes; no
// instruction carries a step flag.
#pragma once

#include "emu/cpu/dasm.h"

uint32_t jaguar_dasm_common(char *buffer, uint32_t pc, const uint8_t *oprom, bool dsp);

DASM_ENTRY(jaguargpu_disassemble);
DASM_ENTRY(jaguardsp_disassemble);
