// arm7.h - the ARM7/ARM9 family: 32-bit ARM cores of architecture 4 and 5
// with the ARM and Thumb instruction sets, banked registers for the six
// exception modes, a two-level MMU and the system-control coprocessor.
//
// Device types (every one decodes the whole set, Thumb and the v5 DSP
// instructions included, little-endian only):
//   ARM7    arch 4, Thumb                       ID 0x807041
//   ARM9    arch 5, Thumb + DSP                 ID 0x59041
//   PXA255  arch 5, Thumb + DSP + XScale        ID 0x59041, CP14 CRn 1 = cycle count
//   SA1110  arch 4, StrongARM                   ID 0x1B179
//
// Program space: 32 data bits, 32 address bits, no other space.
//
// Register file slots (sArmRegister): 0-15 R0-R15, 16 CPSR, 17-23 R8-R14 FIQ,
// 24 SPSR FIQ, 25-26 R13-R14 IRQ, 27 SPSR IRQ, 28-29 SVC, 30 SPSR SVC, 31-32
// abort, 33 SPSR abort, 34-35 undefined, 36 SPSR undefined. Registers of the
// current mode go through arm7_register_bank_map (CPSR bits 3-0), whose row
// the core keeps in bank: it follows every mode change of an instruction or
// an exception entry, and is refreshed from the CPSR at the start of every
// execute call and at every register write through set_info (so a CPSR
// written into sArmRegister[16] between execute calls takes effect there).
//
// CPSR: N 31, Z 30, C 29, V 28, Q 27, I 7, F 6, T 5, mode 4-0 (10 user,
// 11 FIQ, 12 IRQ, 13 SVC, 17 abort, 1B undefined, 1F system).
//
// Input lines 0-4: IRQ, FIQ, data abort, prefetch abort, undefined (levels).
// Exceptions are checked after every instruction and at every line change,
// in the order data abort, FIQ, IRQ, prefetch abort, undefined, SWI; IRQ and
// FIQ entries call the acknowledge routine. Undefined Thumb encodings and
// register transfers to a coprocessor the core lacks enter the undefined-
// instruction exception (vector 04h), logged once per address.
//
// CP15: CRn 0 ID / cache type, CRn 1 control (bit 0 MMU on, stored masked
// with 338Fh, read with bits 6-4 set), CRn 2 translation-table base; the
// other registers read 0 and ignore writes. control and tlb_base are saved.
#pragma once

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	ARM7_LINE_IRQ = 0,
	ARM7_LINE_FIQ,
	ARM7_LINE_DATA_ABORT,
	ARM7_LINE_PREFETCH_ABORT,
	ARM7_LINE_UNDEFINED
};

// Register indexes of CPUINFO_REGISTER / CPUINFO_STR_REGISTER.
enum
{
	ARM7_PC = 0,
	ARM7_R0, ARM7_R1, ARM7_R2, ARM7_R3, ARM7_R4, ARM7_R5, ARM7_R6, ARM7_R7,
	ARM7_R8, ARM7_R9, ARM7_R10, ARM7_R11, ARM7_R12, ARM7_R13, ARM7_R14, ARM7_R15,
	ARM7_FR8, ARM7_FR9, ARM7_FR10, ARM7_FR11, ARM7_FR12, ARM7_FR13, ARM7_FR14,
	ARM7_IR13, ARM7_IR14, ARM7_SR13, ARM7_SR14, ARM7_FSPSR, ARM7_ISPSR, ARM7_SSPSR,
	ARM7_CPSR,
	ARM7_AR13, ARM7_AR14, ARM7_ASPSR, ARM7_UR13, ARM7_UR14, ARM7_USPSR
};

enum : uint32_t
{
	ARM7_CPSR_N = 0x80000000, ARM7_CPSR_Z = 0x40000000, ARM7_CPSR_C = 0x20000000, ARM7_CPSR_V = 0x10000000,
	ARM7_CPSR_Q = 0x08000000, ARM7_CPSR_I = 0x80, ARM7_CPSR_F = 0x40, ARM7_CPSR_T = 0x20
};

enum : uint8_t
{
	ARM7_ARCH_THUMB = 0x01, ARM7_ARCH_DSP = 0x02, ARM7_ARCH_JAZELLE = 0x04, ARM7_ARCH_MMU = 0x08,
	ARM7_ARCH_STRONGARM = 0x10, ARM7_ARCH_XSCALE = 0x20
};

enum { ARM7_SLOT_CPSR = 16, ARM7_SLOT_SPSR = 17 };   // columns of the bank map

// The slot of register n (0-15, 16 CPSR, 17 SPSR) by CPSR bits 3-0.
extern const uint8_t arm7_register_bank_map[16][18];

// Answers whether a read of address has no side effect and keeps its value
// for the rest of the CPU's time slice while the CPU writes nothing (a
// status register that only timers and other devices change between
// slices). See arm7_set_quiet_reads.
typedef bool (*arm7_quiet_read_func)(running_device *cpu, uint32_t address);

// A polling loop under watch: a conditional backward branch over at most 8
// instructions (ARM or Thumb) that are register operations and loads from
// unchanging bases without write-back, nothing else. Its registers
// at the branch are kept (armed); when the next pass through the branch in
// the same slice finds them unchanged, with no exception between and every
// load's address quiet, each further pass is the same, and the whole passes
// left in the slice are charged at once.
struct arm7_poll
{
	uint32_t branch;       // address of the loop's branch; ~0 for none
	uint32_t head;         // its target, the loop's first instruction
	uint8_t  pollable;     // the words between them form such a loop
	uint8_t  thumb;        // in Thumb state: word holds halfwords
	uint8_t  armed;        // regs, cpsr and icount taken at the branch, in this slice
	uint8_t  words;        // instructions from head to branch
	uint8_t  loads;        // entries of load
	uint16_t written;      // registers the loop writes
	uint32_t word[8];      // the loop as decoded
	uint32_t load[4];      // index in word of each load
	uint32_t regs[16];     // the written registers at the branch
	uint32_t cpsr;
	int32_t  icount;
};

struct arm7_state
{
	uint32_t         sArmRegister[37];
	union
	{
		struct
		{
			uint8_t pendingIrq, pendingFiq, pendingAbtD, pendingAbtP, pendingUnd, pendingSwi;
			uint8_t mmu_switched;   // control bit 0 or a register written from outside: the loop looks again
			uint8_t entered;        // an exception was entered or Thumb state set: R15 and the CPSR say how to go on
		};
		uint64_t pending_any;   // all of them at once
	};
	int32_t          icount;
	const uint8_t *  bank;              // arm7_register_bank_map row of the CPSR's mode, kept by the core
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	uint32_t         control;
	uint32_t         tlb_base;
	uint8_t          arch_rev;
	uint8_t          arch_flags;
	uint8_t          in_loop;           // a line change waits for the end of the instruction
	uint8_t          cp_undefined;      // the register-transfer hook found no such coprocessor
	uint8_t          undefined_logged;  // addresses in undefined_at
	uint32_t         undefined_at[16];  // where an undefined instruction was logged
	arm7_quiet_read_func quiet_read;    // null: no polling loop is skipped
	uint8_t          poll_enabled;      // quiet_read set, this slice without debugger hook or MMU
	arm7_poll        poll;
};

// Names the machine's quiet reads: a polling loop reading only such
// addresses skips to the end of the slice (exactly as run one pass at a
// time). Kept across resets; null turns it off.
void arm7_set_quiet_reads(running_device *cpu, arm7_quiet_read_func quiet);

void arm7_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void arm9_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void pxa255_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void sa1110_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Runs the exception check now (as a line change does).
void arm7_check_exceptions(arm7_state *cpustate);

// The data accessors: translated when the MMU is on; unaligned words read
// rotated, halfwords at odd addresses with their bytes swapped.
uint32_t arm7_mem_read32(arm7_state *cpustate, uint32_t address);
uint16_t arm7_mem_read16(arm7_state *cpustate, uint32_t address);
uint8_t  arm7_mem_read8(arm7_state *cpustate, uint32_t address);
void     arm7_mem_write32(arm7_state *cpustate, uint32_t address, uint32_t data);
void     arm7_mem_write16(arm7_state *cpustate, uint32_t address, uint16_t data);
void     arm7_mem_write8(arm7_state *cpustate, uint32_t address, uint8_t data);

// The physical address of a virtual one through the translation table.
uint32_t arm7_table_walk(arm7_state *cpustate, uint32_t va);

// The coprocessor hooks, one set for every ARM7-family device; arm7_init
// installs the defaults (CP15 and CP14 below, the others do nothing).
typedef void (*arm7_coproc_op_func)(running_device *device, uint32_t insn, uint32_t a, uint32_t b);
typedef uint32_t (*arm7_coproc_rt_r_func)(running_device *device, uint32_t insn, uint32_t mask);
typedef void (*arm7_coproc_rt_w_func)(running_device *device, uint32_t insn, uint32_t data, uint32_t mask);
typedef uint32_t (*arm7_mem_read_func)(arm7_state *cpustate, uint32_t address);
typedef void (*arm7_mem_write_func)(arm7_state *cpustate, uint32_t address, uint32_t data);
typedef void (*arm7_coproc_dt_r_func)(arm7_state *cpustate, uint32_t insn, uint32_t *base, arm7_mem_read_func read);
typedef void (*arm7_coproc_dt_w_func)(arm7_state *cpustate, uint32_t insn, uint32_t *base, arm7_mem_write_func write);

extern arm7_coproc_op_func   arm7_coproc_op_hook;
extern arm7_coproc_rt_r_func arm7_coproc_rt_read_hook;
extern arm7_coproc_rt_w_func arm7_coproc_rt_write_hook;
extern arm7_coproc_dt_r_func arm7_coproc_dt_read_hook;
extern arm7_coproc_dt_w_func arm7_coproc_dt_write_hook;

uint32_t arm7_rt_r_callback(running_device *device, uint32_t insn, uint32_t mask);
void     arm7_rt_w_callback(running_device *device, uint32_t insn, uint32_t data, uint32_t mask);
