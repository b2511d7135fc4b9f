// avr8dasm.h - Atmel AVR8 disassembler.
//
// Upper-case mnemonics padded to eight columns, registers "R0" to "R31",
// "0x" hex. Little-endian 16-bit words from the opcode bytes; lengths in
// bytes. No instruction carries a step flag.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(avr8_disassemble);
