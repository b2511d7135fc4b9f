// 9900dasm.h - TMS9900 family disassembler (TI990/10, TMS9900, TMS9980A/
// TMS9981, TMS9995 and the large-system set of the models above 9).
//
// Lower case, ">" hex, registers "R%d". The model decides which instruction
// groups exist; a word outside them prints as "data".
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

// Model numbers; every model above 9 has all groups.
enum
{
	TMS99XX_MODEL_TI990_10 = 1,
	TMS99XX_MODEL_TMS9900  = 3,
	TMS99XX_MODEL_TMS9980  = 5,
	TMS99XX_MODEL_TMS9995  = 9
};

const size_t TMS9900_DASM_MAX_BYTES = 8;

// The instruction at pc for the model, from the opcode bytes (the first word)
// and the argument bytes (the words behind it), both big-endian.
uint32_t tms9900_disassemble(char *buffer, uint32_t pc, int model, const uint8_t *oprom, const uint8_t *opram);

// The start of every TMS9900-family core's state block: its model number.
struct tms99xx_model_state
{
	int32_t model;
};

// The CPU_DISASSEMBLE entry of the family's cores: the model from the
// device's state block, the rest passed on unchanged.
DASM_ENTRY(tms9900_core_disassemble);
