// mips3com.h - MIPS III/IV core: the state record the recompiler and its
// helpers share, init/reset/exit, the model table, COP0 (Count/Compare and
// the six input lines), the TLB with its virtual-TLB mirror, address
// translation and the common information answers.
//
// COP0 registers held in cpr[0] (64 bits each):
//   0 Index      5 PageMask   10 EntryHi   13 Cause (IP2-IP7 = bits 10-15,
//   1 Random     6 Wired      11 Compare      lines 0-5)
//   2 EntryLo0   8 BadVAddr   12 Status    14 EPC   15 PRId   16 Config
//   3 EntryLo1   9 Count      (Status: ERL bit 2, IM7 bit 15, BEV bit 22)
// Count is never stored: it is (total cycles - count_zero_time) / 2.
//
// Virtual-TLB slots: 2i and 2i+1 hold the even and odd halves of TLB entry
// i; 2 * tlbentries and 2 * tlbentries + 1 hold kseg0 and kseg1. A slot's
// value is the physical page OR-ed with 0x01 read, 0x02 write, 0x04 fetch,
// 0x08 valid, 0x10/0x20/0x40 the same three in user mode.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/cpu/vtlb.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	COP0_Index = 0, COP0_Random, COP0_EntryLo0, COP0_EntryLo1, COP0_Context, COP0_PageMask, COP0_Wired,
	COP0_BadVAddr = 8, COP0_Count, COP0_EntryHi, COP0_Compare, COP0_Status, COP0_Cause, COP0_EPC, COP0_PRId,
	COP0_Config
};

#define SR_ERL        0x00000004
#define SR_IM7        0x00008000
#define SR_BEV        0x00400000
#define TLB_GLOBAL    0x01   // bit 0 of entry_lo[0] and entry_lo[1] together

// Model numbers; 0 and 5 are unused.
enum
{
	MIPS3_TYPE_VR4300 = 1,
	MIPS3_TYPE_R4600 = 2,
	MIPS3_TYPE_R4650 = 3,
	MIPS3_TYPE_R4700 = 4,
	MIPS3_TYPE_R5000 = 6,
	MIPS3_TYPE_QED5271 = 7,
	MIPS3_TYPE_RM7000 = 8
};

// Register-table indexes.
enum
{
	MIPS3_PC = 1, MIPS3_R0, MIPS3_HI = MIPS3_R0 + 32, MIPS3_LO, MIPS3_FPR0, MIPS3_CCR31 = MIPS3_FPR0 + 96,
	MIPS3_SR, MIPS3_EPC, MIPS3_CAUSE, MIPS3_COUNT, MIPS3_COMPARE, MIPS3_INDEX, MIPS3_RANDOM, MIPS3_ENTRYHI,
	MIPS3_ENTRYLO0, MIPS3_ENTRYLO1, MIPS3_PAGEMASK, MIPS3_WIRED, MIPS3_BADVADDR
};
static_assert(MIPS3_HI == 34 && MIPS3_FPR0 == 36 && MIPS3_CCR31 == 132 && MIPS3_BADVADDR == 145, "register indexes");

// A machine's static configuration of the CPU.
struct mips3_config
{
	uint32_t icache;         // bytes
	uint32_t dcache;         // bytes
	uint32_t system_clock;   // Hz; 0 leaves Config's clock-ratio bits clear
};

struct mips3_tlb_entry
{
	uint64_t page_mask;
	uint64_t entry_hi;
	uint64_t entry_lo[2];
};

struct mips3_state
{
	uint32_t         pc;
	int32_t          icount;
	uint64_t         r[35];          // r0-r31, LO at 32, HI at 33
	uint64_t         cpr[3][32];
	uint64_t         ccr[3][32];     // ccr[1][31] is the FPU control/status register
	uint32_t         llbit;
	uint32_t         flavor;
	running_device * device;
	address_space *  program;
	uint32_t         system_clock;
	uint32_t         cpu_clock;
	uint64_t         count_zero_time;
	uint32_t         compare_armed;
	emu_timer *      compare_int_timer;
	uint32_t         pfnmask;
	uint8_t          tlbentries;
	uint8_t          bigendian;
	space_accessors  memory;
	uint32_t         icache_size;
	uint32_t         dcache_size;
	vtlb_state *     vtlb;
	mips3_tlb_entry  tlb[48];
	void *           impstate;
};

enum { MIPS3_LO_INDEX = 32, MIPS3_HI_INDEX = 33 };

// Clears the record, reads the device's mips3_config, allocates the virtual
// TLB and the Count/Compare timer, resets, registers the save items.
void mips3com_init(mips3_state *mips, uint32_t flavor, int bigendian, running_device *device,
                   cpu_irq_callback irqcallback);
// Reset values; an unknown flavor is fatal ("Unknown MIPS flavor specified").
void mips3com_reset(mips3_state *mips);
void mips3com_exit(mips3_state *mips);

// Count read from the cycle counter, 64 bits.
uint64_t mips3com_count(mips3_state *mips);
// Random from the same counter: Wired + (cycles since Count was zero) modulo
// the entries above Wired, or the top entry once Wired covers them all. The
// entry TLBWR writes.
uint32_t mips3com_random(mips3_state *mips);
// Re-arms or disarms the Count/Compare timer after a Count, Compare or Status write.
void mips3com_update_compare_timer(mips3_state *mips);

// The word in host order from oprom, swapped when big-endian.
offs_t mips3com_disassemble(mips3_state *mips, char *buffer, offs_t pc, const uint8_t *oprom);

// mips may be null for the static answers; unknown codes are left alone.
void mips3com_get_info(mips3_state *mips, uint32_t state, cpuinfo *info);
void mips3com_set_info(mips3_state *mips, uint32_t state, cpuinfo *info);

// TLBR, TLBWI, TLBWR, TLBP on the COP0 registers.
void mips3com_tlb_read(mips3_state *mips);
void mips3com_tlb_write_indexed(mips3_state *mips);
void mips3com_tlb_write_random(mips3_state *mips);
void mips3com_tlb_probe(mips3_state *mips);
// Reloads every non-global entry after an EntryHi write.
void mips3com_asid_changed(mips3_state *mips);
void mips3com_map_tlb_entry(mips3_state *mips, int index);
// Intention 0 read, 1 write, 2 fetch, +4 in user mode (low three bits used).
// False when the access must fault; the address is then unchanged.
bool mips3com_translate(mips3_state *mips, int space, int intention, offs_t *address);
