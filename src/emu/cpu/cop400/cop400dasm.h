// cop400dasm.h - National COP400 disassembler: the COP410, COP420 and COP444
// instruction sets.
//
// Upper-case mnemonics, numbers without a prefix in hex or decimal as each
// instruction prints them. Both bytes come from the opcode bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(cop410_dasm);   // COP410, COP401, COP411
DASM_ENTRY(cop420_dasm);   // COP420, COP402, COP421
DASM_ENTRY(cop444_dasm);   // COP444, COP445, COP404
