// superfxdasm.h - SuperFX (GSU) disassembler.
//
// Upper-case mnemonics padded to eight columns, registers "R0" to "R15". The
// meaning of an opcode depends on the ALT mode the core passes in (0, 0x100
// ALT1, 0x200 ALT2, 0x300 ALT3); op, p0 and p1 are the opcode and the two
// bytes behind it. Lengths in bytes, never a step flag.
#pragma once

#include "emu/cpu/dasm.h"

uint32_t superfx_dasm_one(char *buffer, uint32_t pc, uint8_t op, uint8_t p0, uint8_t p1, uint16_t alt);
