// apexcdasm.h - APEXC disassembler.
//
// Three columns in the style of the machine's documentation: the function,
// its count or first address, and the second address, drum addresses as
// "hex(track/sector)". The 32-bit word is big-endian from the opcode bytes;
// the result is 4 bytes without step flags.
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(apexc_dasm);
