// h6280dasm.h - HuC6280 disassembler.
//
// Lower-case mnemonics, "$" hex in upper case. Single bytes come from the
// argument bytes; of a 16-bit value the low byte comes from the argument
// bytes and the high byte from the opcode bytes.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t h6280_dasm_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram, int options);
