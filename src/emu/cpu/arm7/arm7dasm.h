// arm7dasm.h - ARM7 disassemblers: ARM state and Thumb state.
//
// ARM state prints in the style of the ARM disassembler (armdasm.h) and
// knows the ARM7's additions: BX, CLZ, the saturating and halfword
// multiplies, the long multiplies, SWP, the halfword, signed and doubleword
// transfers, MRS and MSR, and the coprocessor forms with all their fields.
// Thumb state prints every halfword from one fixed format behind eight
// spaces. Only the opcode bytes are read, little-endian: four in ARM state,
// two in Thumb state. The core's entry picks one by the Thumb bit of its
// status register.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t arm7_disassemble_arm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                              const uint8_t *opram, int options);
uint32_t arm7_disassemble_thumb(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram, int options);

// Writes the second operand of a data-processing instruction behind Rd and
// Rn where asked ("R2 ,LSL #2", "#$4"); returns the position behind it.
char *arm7_dasm_operand(char *pos, uint32_t word, bool print_rd, bool print_rn);
