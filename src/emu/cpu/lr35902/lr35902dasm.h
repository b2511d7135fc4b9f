// lr35902dasm.h - Sharp LR35902 disassembler, in the Z80's style.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t lr35902_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                      int options);
