// cdp1802dasm.h - RCA CDP1802 disassembler.
//
// Upper-case mnemonics padded to five columns, lower-case hex without a
// prefix. Every byte comes from the opcode bytes.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(cdp1802_disassemble);
