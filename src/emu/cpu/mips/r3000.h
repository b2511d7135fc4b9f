// r3000.h - the R3000 and R3041 interpreter: MIPS I with one branch delay
// slot, no TLB, the kernel/user stack in Status, isolated and swappable
// caches, six interrupt lines and coprocessors 1-3 that only move registers.
//
// Four models: "R3000 (big)", "R3000 (little)", "R3041 (big)", "R3041
// (little)"; they differ only in byte order. One 32-bit program space of 29
// address bits. No alignment, overflow or bus error is checked.
//
// Coprocessor 0: 12 Status (0 IEc, 1 KUc, 2-5 the mode stack, 8-15 mask,
// 16 IsC, 17 SwC, 22 BEV, 28-31 CU0-CU3), 13 Cause (2-6 code, 8-9 software
// interrupts, 10-15 the input lines, 31 BD), 14 EPC, 15 PRId (0200h after
// reset). MTC0 Cause keeps the input-line bits.
//
// Exceptions: EPC names the instruction that raised it (the branch before
// it, with Cause BD, for a delay slot) or, for an interrupt, the next one to
// run. General vector 80000080h (BFC00180h with BEV).
//
// While IsC is set, data accesses reach the cache (the data cache, or the
// instruction cache while SwC is set): byte address A (of its 29 bits)
// selects word A, bytes and halfwords of the big-endian models word A ^ 3 and
// A ^ 2; outside the cache reads give all ones and writes are dropped.
#pragma once

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	R3000_PC = 1, R3000_SR, R3000_R0, R3000_R31 = R3000_R0 + 31
};

enum
{
	R3000_IRQ0 = 0, R3000_IRQ1, R3000_IRQ2, R3000_IRQ3, R3000_IRQ4, R3000_IRQ5
};

struct r3000_config
{
	uint8_t  hasfpu;
	uint32_t icache;   // bytes
	uint32_t dcache;
};

struct r3000_state
{
	uint32_t         pc;        // past the instruction being executed
	uint32_t         hi, lo;
	uint32_t         r[32];
	uint32_t         cpr[4][32];
	uint32_t         ccr[4][32];
	uint8_t          cf[4];
	uint32_t         ppc;       // the instruction being executed
	uint32_t         nextpc;    // a branch target waiting for its delay slot; ~0 when none
	int32_t          icount;
	uint32_t         hasfpu;
	uint32_t         delayslot;   // the instruction being executed sits in a delay slot
	uint32_t         bigendian;
	uint32_t         isolated;    // data accesses reach the cache
	address_space *  program;
	running_device * device;
	uint32_t *       cache;       // what isolated accesses reach
	uint32_t *       icache;
	uint32_t *       dcache;
	uint32_t         cache_size, icache_size, dcache_size;
};

void r3000be_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);
void r3000le_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);
void r3041be_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);
void r3041le_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info);
