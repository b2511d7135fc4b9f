// m6800dasm.h - 6800-family disassembler: 6800, 6801, 6802, 6803, 6808,
// HD63701 and NSC8105.
//
// Lower-case Motorola syntax, "$" hex. One body takes the model number
// (6800, 6801, 6802, 6803, 6808, 63701 or 8105); opcodes the model lacks print
// "illegal". The NSC8105 swaps opcode bits 0 and 1 and bits 6 and 7 before the
// table is read.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t m6800_dasm_disassemble(int model, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram);

DASM_ENTRY(m6800_dasm);
DASM_ENTRY(m6801_dasm);
DASM_ENTRY(m6802_dasm);
DASM_ENTRY(m6803_dasm);
DASM_ENTRY(m6808_dasm);
DASM_ENTRY(hd63701_dasm);
DASM_ENTRY(nsc8105_dasm);
