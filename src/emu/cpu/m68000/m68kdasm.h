// m68kdasm.h - 680x0 disassembler (68000 to 68040).
//
// Lower-case Motorola syntax: mnemonic and size padded to 8 characters,
// operands separated by ", ", registers "D0" and "A7", numbers "$hex".
// Forms that only some CPUs have print a note behind them ("; (2+)"); a form
// the chosen CPU lacks prints as data ("dc.w    $4e7a; ILLEGAL", or
// "; opcode 1111" for F-line words) with length 2.
//
// Every word, extension words included, comes from the opcode bytes (high
// byte first); the argument bytes are not read. An instruction is at most
// M68K_DASM_MAX_BYTES long, and no byte beyond that count is read.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

enum
{
	M68K_DASM_MAX_BYTES = 22   // move with two full-format operands
};

// The core's CPU type numbers.
enum
{
	M68K_CPU_TYPE_68000 = 1,
	M68K_CPU_TYPE_68008,
	M68K_CPU_TYPE_68010,   // also the SCC68070
	M68K_CPU_TYPE_68EC020,
	M68K_CPU_TYPE_68020,
	M68K_CPU_TYPE_68EC030,
	M68K_CPU_TYPE_68030,
	M68K_CPU_TYPE_68EC040,
	M68K_CPU_TYPE_68LC040,
	M68K_CPU_TYPE_68040
};

// Disassembles the instruction at pc for the CPU type (1 to 10); 0 for any
// other type, with the buffer left untouched.
uint32_t m68k_dasm_disassemble(char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int cpu_type);

// Fills the handler table; the first disassembly does it when nobody has.
void m68k_dasm_build_opcode_table();

// Entries of the disassembler contract, one per CPU level.
uint32_t m68000_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
uint32_t m68008_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
uint32_t m68010_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
uint32_t m68020_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
uint32_t m68030_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
uint32_t m68040_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                     int options);
