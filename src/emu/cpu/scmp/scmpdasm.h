// scmpdasm.h - National SC/MP disassembler.
//
// Lower-case mnemonics and one blank, pointer registers 0-3, "$" hex in lower
// case. The opcode comes from the opcode bytes, the displacement from the
// argument bytes. The result is the bare length, without step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(scmp_disassemble);
