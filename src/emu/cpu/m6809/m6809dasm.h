// m6809dasm.h - 6809 disassembler (also the 6809E's).
//
// Motorola syntax in upper case, "$" hex. The published instruction set only:
// undocumented opcodes print "Illegal Opcode". When the device's static
// configuration exists and its first byte is nonzero, only the first opcode
// byte is decrypted: the byte behind a 0x10 or 0x11 prefix then comes from
// the argument bytes. Operands always do.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t m6809_dasm_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram, int options);

// The stack-register list of PSHS, PSHU, PULS and PULU (opcodes 0x34 to 0x37)
// from their postbyte; the 6309's disassembler writes it too.
void m6809_dasm_register_list(dasm_line &out, uint8_t opcode, uint8_t postbyte);

// The operand of an indexed instruction from its postbyte on; returns the
// offset bytes it read. With hd6309 the 6309's forms (W, E, F and the W
// register's own modes) are shown, else they are illegal postbytes.
uint32_t m6809_dasm_indexed(dasm_line &out, const uint8_t *operands, bool hd6309);
