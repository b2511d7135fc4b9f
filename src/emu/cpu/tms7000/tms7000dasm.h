// tms7000dasm.h - Texas Instruments TMS7000 disassembler.
//
// Upper-case TI mnemonics, registers "R%u", ports "P%u", immediates "%>hex",
// addresses "$hex" and "@>hex". The opcode comes from the opcode bytes,
// operands from the argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(tms7000_dasm);
