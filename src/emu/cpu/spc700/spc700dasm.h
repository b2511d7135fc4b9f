// spc700dasm.h - Sony SPC700 disassembler.
//
// Upper-case mnemonics in a field of five and a blank, operands in the order
// their bytes stand, lower-case hex: "$12" direct page, "$1234" absolute,
// "1234" branch targets and "1234.5" absolute bits without "$".
#pragma once

#include "emu/cpu/dasm.h"

enum
{
	SPC700_MIN_INSTRUCTION_BYTES = 1,
	SPC700_MAX_INSTRUCTION_BYTES = 3
};

// Reads the opcode bytes only.
DASM_ENTRY(spc700_disassemble);
