// m6800dasm.h - 6800-family disassembler: 6800, 6801, 6802, 6803, 6808,
// HD63701 and NSC8105.
//
// Lower-case Motorola syntax, "$" hex. One body takes the model number
// (6800, 6801, 6802, 6803, 6808, 63701 or 8105); opcodes the model lacks print
// "illegal". The NSC8105 swaps opcode bits 0 and 1 and bits 6 and 7 before the
// table is read.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t m6800_dasm_disassemble(int model, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram);

uint32_t m6800_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t m6801_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t m6802_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t m6803_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t m6808_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t hd63701_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                      int options);
uint32_t nsc8105_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                      int options);
