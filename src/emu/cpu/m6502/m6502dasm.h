// m6502dasm.h - 6502-family disassembler: NMOS 6502 and its variants, 65C02,
// 65SC02, 4510 and DECO CPU16.
//
// Lower-case mnemonics padded to five columns, "$" hex in upper case. One
// body takes the model's opcode table; the opcode comes from the opcode
// bytes, operands from the argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

struct m6502_entry
{
	uint8_t mnemonic;
	uint8_t mode;
};

uint32_t m6502_dasm_disassemble(const m6502_entry *table, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram);

// 6502, 6509, 2A03 (NMOS table)
DASM_ENTRY(m6502_dasm);
// 6510, 6510T, 7501, 8502 (NMOS table)
DASM_ENTRY(m6510_dasm);
DASM_ENTRY(m65c02_dasm);
DASM_ENTRY(m65sc02_dasm);
DASM_ENTRY(m4510_dasm);
DASM_ENTRY(deco16_dasm);
