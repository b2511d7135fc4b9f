// sgi.h - the memory controller of the IP20 and IP22 workstations: forty
// 32-bit registers at physical 0x1FA00000-0x1FA1FFFF, a free-running RPSS
// counter read as a 100 ns time base, the System ID that tells an Indigo2
// from an Indy, and the video-DMA start / "running" handshake. The DMA
// registers move no memory: they are stored and read back.
//
// Byte offsets (each register answers at both words of its 8-byte slot,
// N and N+4; the memory mask is ignored, writes store all 32 bits):
//   0000 CPU Control 0           store        0008 CPU Control 1      store
//   0010 Watchdog Timer          write clears 0018 System ID          read only
//   0028 RPSS Divider            store        0030 R4000 EEPROM       reads 0
//   0040 Refresh Count Preload   store        0048 Refresh Count      read only
//   0080 GIO64 Arbitration Param store        0088 Arbiter CPU Time   store
//   0098 Arbiter Long Burst Time store        00C0/00C8 Memory Config 0/1
//   00D0 CPU Memory Access Config             00D8 GIO Memory Access Config
//   00E0 CPU Error Address       read only    00E8 CPU Error Status   write clears
//   00F0 GIO Error Address       read only    00F8 GIO Error Status   write clears
//   0100 System Semaphore  0108 GIO Lock  0110 EISA Lock              store
//   0150/0158 GIO64 Translation Mask / Substitution Bits               store
//   0160 DMA Interrupt Cause  0168 DMA Control  0180-01B8 DMA TLB 0-3 H/L
//   1000 RPSS Counter            read only (+1,000 per update)
//   2000 DMA Memory Address      2008 same, "+ Default Params" (reads it)
//   2010 DMA Line Count and Width  2018 DMA Line Zoom and Stride
//   2020 DMA GIO64 Address       2028 same + start (sets running)
//   2030 DMA Mode                2038 DMA Zoom Count + Byte Count
//   2040 DMA Start (write only: sets running)
//   2048 VDMA Running (read only: 0x40 once per start, then 0)
//   2070 DMA GIO64 Address + Default Params + Start (write only)
// Any other offset reads 0 and ignores writes, with a log line.
//
// Log lines go through a levelled log: only levels 0-2 are written, each
// as "%08x: " with the main CPU's program counter, then the text.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct sgi_mc_state
{
	uint32_t nCPUControl0, nCPUControl1, nWatchdog, nSysID, nRPSSDiv, nRefCntPreload, nRefCnt;
	uint32_t nGIO64ArbParam, nArbCPUTime, nArbBurstTime, nMemCfg0, nMemCfg1, nCPUMemAccCfg, nGIOMemAccCfg;
	uint32_t nCPUErrorAddr, nCPUErrorStatus, nGIOErrorAddr, nGIOErrorStatus, nSysSemaphore, nGIOLock, nEISALock;
	uint32_t nGIO64TransMask, nGIO64Subst, nDMAIntrCause, nDMAControl;
	uint32_t nDMATLBEntry0Hi, nDMATLBEntry0Lo, nDMATLBEntry1Hi, nDMATLBEntry1Lo;
	uint32_t nDMATLBEntry2Hi, nDMATLBEntry2Lo, nDMATLBEntry3Hi, nDMATLBEntry3Lo;
	uint32_t nRPSSCounter, nDMAMemAddr, nDMALineCntWidth, nDMALineZoomStride, nDMAGIO64Addr, nDMAMode;
	uint32_t nDMAZoomByteCnt;
	// not one of the registers: 1 while a start waits to be reported
	uint32_t nDMARunning;
	emu_timer *tUpdateTimer;
	running_machine *machine;
};

// The controller; tests read it directly.
extern sgi_mc_state sgi_mc;

// The registers at word offset from 0x1FA00000.
uint32_t sgi_mc_r(address_space *space, offs_t offset, uint32_t mem_mask);
void sgi_mc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Clears the forty registers; System ID becomes 0x11 when system (the
// running record's short name; null means machine's own) is "ip244415".
// A machine other than the last one also starts with DMA not running.
void sgi_mc_init(running_machine *machine, const char *system = nullptr);
// Arms the 100 us update timer ("mc_update_callback"); only while
// save-state registration is open.
void sgi_mc_timer_init(running_machine *machine);
// Adds 1,000 to the RPSS Counter (the machines' millisecond timers).
void sgi_mc_update();
void mc_update_callback(running_machine *machine, void *ptr, int32_t param);

// The SGI modules' levelled log: written when level <= 2.
void sgi_verboselog(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));
