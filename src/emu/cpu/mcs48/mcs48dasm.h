// mcs48dasm.h - MCS-48 and UPI-41 disassembler.
//
// Lower-case Intel syntax, "$" hex in upper case. The opcode comes from the
// opcode bytes, the operand byte from the argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

uint32_t mcs48_dasm_common(char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, bool upi41);

// I8035, I8048, I8648, I8748, I8039, I8049, I8749, I8040, I8050, I8022,
// MB8884, N7751, M58715
DASM_ENTRY(mcs48_disassemble);
// I8041, I8741, I8042, I8242, I8742
DASM_ENTRY(upi41_disassemble);
