// t11dasm.h - DEC T-11 disassembler: the PDP-11 instruction set without the
// multiply, divide, floating-point and memory-management groups.
//
// Upper-case DEC mnemonics padded to six columns, PDP-11 addressing syntax,
// "$" hex. The opcode and extension words are little-endian words of the
// opcode bytes. Not reentrant: the words being decoded are module-level.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstddef>

DASM_ENTRY(t11_disassemble);

// The operand text of a 6-bit mode/register field into text; pc is the
// address of the next extension word and moves past any word consumed;
// width is 4 for word instructions, 2 for byte instructions.
void t11_make_ea(char *text, size_t size, int field, uint32_t &pc, int width);
