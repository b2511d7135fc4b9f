// z180dasm.h - Z180 disassembler: the Z80's tables with the Z180's own ED
// instructions, mnemonics padded to five characters, addresses (W) and
// relative targets (O, not wrapped) in five hex digits.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t z180_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                   int options);
