// v810dasm.h - NEC V810 disassembler.
//
// Upper-case mnemonics and one blank, registers by name, upper-case hex with
// no prefix or suffix. Little-endian halfwords from the opcode bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(v810_disassemble);
