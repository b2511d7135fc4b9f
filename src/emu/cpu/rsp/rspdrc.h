// rspdrc.h - the N64 signal processor (RSP) as a recompiling CPU device.
//
// The Nintendo 64 machine gives the device an rsp_config (its five
// callbacks) as static configuration and, at machine start, calls
// rspdrc_set_options, rspdrc_set_imem, rspdrc_set_dmem and
// rspdrc_flush_cache in that order. The core is created halted (sr = 1);
// the machine starts it by writing the PC and sr through set-info. BREAK
// calls sp_set_status with 3 and ends the time slice.
//
// Register indexes (CPUINFO_REGISTER + index, CPUINFO_STR_REGISTER + index):
//   1 PC, 2-33 R0-R31, 34 SR, 35 NPC, 36 STEP ("STEP: %d" in decimal, the
//   others as eight hexadecimal digits). The generic codes: 0x4152 R31,
//   0x4153 PC, 0x4154 the previous PC.
//
// Instructions are fetched from the program space at PC OR 0x1000 (the
// instruction memory); scalar and vector data go to the 4 KB data memory
// handed over with rspdrc_set_dmem, every byte address taken modulo 4096.
#pragma once

#include "emu/cpuintrf.h"

#include <cstdint>

struct rsp_state;

enum
{
	RSP_PC = 1,
	RSP_R0 = 2,
	RSP_R31 = RSP_R0 + 31,
	RSP_SR = 34,
	RSP_NEXTPC = 35,
	RSP_STEPCNT = 36
};

// rspdrc_set_options: strict verification sums every instruction word of a
// sequence before it runs; without it only the first word is compared.
enum : uint32_t
{
	RSPDRC_STRICT_VERIFY = 0x0001
};

void rsp_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

void rspdrc_set_options(running_device *device, uint32_t options);
// Recorded only.
void rspdrc_set_imem(running_device *device, uint8_t *imem);
// 1024 native 32-bit words of big-endian data; the accessors of generated
// code take the pointer at the next rebuild of the code cache, so a flush
// request follows a change.
void rspdrc_set_dmem(running_device *device, uint8_t *dmem);
// The next execute rebuilds the code cache first.
void rspdrc_flush_cache(running_device *device);
// IMEM bytes first .. first + length - 1 (modulo 4 KB) have changed: code
// compiled from any of them is dropped before it runs again. Called from
// inside the RSP's own code (its DMA), the code exits at its next cycle
// check and the slice goes on with code compiled afresh.
void rspdrc_invalidate_imem(running_device *device, uint32_t first, uint32_t length);

// The core's state record (it lives in the code cache's near region; the
// device's token holds its address).
rsp_state *rspdrc_get_state(running_device *device);
