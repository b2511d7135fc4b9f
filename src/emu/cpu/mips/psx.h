// psx.h - the PlayStation CPU: a MIPS I integer unit with load delay slots,
// its system coprocessor, the BIU register with the 1 KB scratchpad and the
// cache test modes, and the geometry engine (gte.h) as coprocessor 2.
//
// One 32-bit little-endian program space; every instruction costs one cycle
// at a quarter of the device clock. Six input lines (Cause bits 10-15).
//
// Coprocessor 0 (MTC0 writable bits, reset value):
//   3 BPC   ffffffff        5 BDA   ffffffff        6 TAR   read only
//   7 DCIC  ff80f03f, 0     8 BadA  read only       9 BDAM  ffffffff, ffffffff
//   11 BPCM ffffffff, ffffffff   12 SR f04fff3f, 00400000
//   13 Cause 00000300, 0    14 EPC  read only       15 PRId read only, 2
//   0, 1, 2, 4, 10 absent: MFC0/MTC0 raise reserved instruction.
// SR: 0 IEc, 1 KUc, 2-5 the mode stack, 8-15 mask, 16 IsC, 22 BEV, 28-31 CU0-3.
//
// BIU (FFFE0130h): bits 0-1 tag invalidate, 2 tag test, 3 scratchpad on
// (1F800000h-1F8003FFh), 7 scratchpad RAM / data cache, 11 instruction cache.
//
// Internal map: bus-error ranges 00800000h-1EFFFFFFh (CXD8661R: from
// 01000000h), 1F800400h-1F800FFFh, 20000000h-7FFFFFFFh, the two kernel
// mirrors of the first, C0000000h-FFFDFFFFh; reads give 0, writes are
// dropped and the instruction that made the access takes a bus error.
//
// Exceptions: general vectors 80000080h (BFC00180h with BEV), debug vectors
// 80000040h (BFC00140h). EPC names the instruction that faulted, or the
// branch before it with Cause BD (and BT when taken, with TAR the target).
#pragma once

#include "emu/cpu/mips/psxcpu.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

// Register indices of the information codes (0x4055 + i, 0x34001 + i).
enum
{
	PSX_PC = 1, PSX_DELAYV, PSX_DELAYR, PSX_HI, PSX_LO, PSX_BIU,
	PSX_R0, PSX_R31 = PSX_R0 + 31,
	PSX_CP0R0, PSX_CP0R15 = PSX_CP0R0 + 15,
	PSX_CP2DR0, PSX_CP2DR31 = PSX_CP2DR0 + 31,
	PSX_CP2CR0, PSX_CP2CR31 = PSX_CP2CR0 + 31
};

enum
{
	PSX_CP0_BPC = 3, PSX_CP0_BDA = 5, PSX_CP0_TAR = 6, PSX_CP0_DCIC = 7, PSX_CP0_BADA = 8, PSX_CP0_BDAM = 9,
	PSX_CP0_BPCM = 11, PSX_CP0_SR = 12, PSX_CP0_CAUSE = 13, PSX_CP0_EPC = 14, PSX_CP0_PRID = 15
};

void psx_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);
void cxd8661r_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);

// The bus-error and BIU handlers of the internal map.
uint32_t psx_berr_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_berr_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t psx_biu_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_biu_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
