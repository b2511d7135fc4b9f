// m68kcpu.h - the Motorola 68000 family CPU core: one interpreter for twelve
// device types ("68000", "68008", "68010", "68EC020", "68020", "68020, 68851",
// "68EC030", "68030", "68EC040", "68LC040", "68040", "SCC68070").
//
// A big-endian program space (0) of 8, 16 or 32 data bits. Input lines 1-7
// are the interrupt levels (line 0 and NMI are accepted and do nothing);
// level 7 is taken on its rising edge, the others while above the mask. The
// acknowledge answers -1 for the autovector, -2 for the spurious vector, or a
// vector number.
//
//   idx  register   text          idx    register  text
//   0    PC         PC:%06X/%08X  11     PREF_ADDR the prefetched word's address
//   1    SP (A7)    SP:%08X       12     PREF_DATA the prefetched word
//   2    ISP        (exported)    13-20  D0-D7
//   3    USP        (exported)    21-28  A0-A7
//   4    MSP        (020+)        6-10   VBR, SFC, DFC (010+), CACR, CAAR (020+)
//   5    SR         (exported)    29-38  FP0-FP7, FPSR, FPCR (030+)
//
// SR bits: T1 8000, T0 4000 (020+), S 2000, M 1000 (020+), mask 0700, X 10,
// N 08, Z 04, V 02, C 01. Reset: S set, M clear, mask 7, VBR 0; A7 and PC
// from the longs at 0 and 4; the next execute call spends the reset's cycles
// first (40, or 4 on the 020 and later).
//
// Decoding is one look-up in a process-wide table of 65,536 handlers with
// five cycle columns (68000/68008, 68010/SCC68070, 020, 030, 040 families),
// built once from the handler rows in their order (a later row replaces an
// earlier one for the same word). The execute loop charges the opcode's
// column entry after its handler, which adds or subtracts only its
// data-dependent extras. An address error leaves a handler through the one
// C++ exception type m68k_address_error, caught only by the execute loop.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// The variant codes.
enum
{
	M68K_TYPE_68000    = 1,
	M68K_TYPE_68008    = 2,
	M68K_TYPE_68010    = 4,
	M68K_TYPE_68EC020  = 8,
	M68K_TYPE_68020    = 16,
	M68K_TYPE_68EC030  = 32,
	M68K_TYPE_68030    = 64,
	M68K_TYPE_68EC040  = 128,
	M68K_TYPE_68LC040  = 256,
	M68K_TYPE_68040    = 512,
	M68K_TYPE_SCC68070 = 1024
};

// State-table indexes.
enum
{
	M68K_PC = 0, M68K_SP, M68K_ISP, M68K_USP, M68K_MSP, M68K_SR, M68K_VBR, M68K_SFC, M68K_DFC,
	M68K_CACR, M68K_CAAR, M68K_PREF_ADDR, M68K_PREF_DATA,
	M68K_D0, M68K_D1, M68K_D2, M68K_D3, M68K_D4, M68K_D5, M68K_D6, M68K_D7,
	M68K_A0, M68K_A1, M68K_A2, M68K_A3, M68K_A4, M68K_A5, M68K_A6, M68K_A7,
	M68K_FP0, M68K_FP1, M68K_FP2, M68K_FP3, M68K_FP4, M68K_FP5, M68K_FP6, M68K_FP7,
	M68K_FPSR, M68K_FPCR
};

struct m68k_state;

// The accessor set of a variant's bus: instruction words, then data.
struct m68k_memory_accessors
{
	uint32_t opcode_xor;   // 2 on a 32-bit bus: the host word of big-endian word A is at A ^ 2
	uint16_t (*read_imm16)(address_space *space, offs_t address);
	uint8_t (*read8)(address_space *space, offs_t address);
	uint16_t (*read16)(address_space *space, offs_t address);
	uint32_t (*read32)(address_space *space, offs_t address);
	void (*write8)(address_space *space, offs_t address, uint8_t data);
	void (*write16)(address_space *space, offs_t address, uint16_t data);
	void (*write32)(address_space *space, offs_t address, uint32_t data);
};

// An extended-precision FPU register (sign and exponent, significand).
struct m68k_floatx80
{
	uint16_t high;
	uint64_t low;
};

typedef void (*m68k_reset_func)(running_device *device);
typedef int (*m68k_tas_func)(running_device *device);
typedef void (*m68k_cmpi_func)(running_device *device, uint32_t value, int reg);
typedef void (*m68k_rte_func)(running_device *device);
typedef int32_t (*m68k_bkpt_func)(running_device *device, int32_t data);

// What leaves a handler at an access the variant cannot make.
struct m68k_address_error
{
};

struct m68k_state
{
	uint32_t cpu_type;
	uint32_t disasm_cpu_type;
	uint32_t dar[16];             // D0-D7, A0-A7 (A7 the active stack pointer)
	uint32_t ppc;                 // the instruction being executed
	uint32_t pc;
	uint32_t sp[7];               // USP 0, ISP 4, MSP 6
	uint32_t vbr, sfc, dfc, cacr, caar;
	uint32_t ir;
	m68k_floatx80 fpr[8];
	uint32_t fpiar, fpsr, fpcr;
	uint32_t t1_flag, t0_flag, s_flag, m_flag;
	uint32_t x_flag, n_flag, not_z_flag, v_flag, c_flag;   // X, C bit 8; N, V bit 7; Z when 0
	uint32_t int_mask;            // 0x000-0x700
	uint32_t int_level;           // 0x000-0x700
	uint32_t stopped;             // 1 STOP, 2 halted
	uint32_t pref_addr, pref_data;
	uint32_t sr_mask;
	uint32_t instruction_mode;    // 8 once exception processing began (68000 class)
	uint32_t run_mode;            // 1 during reset and address-error processing
	uint32_t has_pmmu, pmmu_enabled;
	uint32_t fpu_null_state;
	log_once fpu_logged;          // the FPU's causes logged since the machine began
	int32_t  bcc_byte_not_taken_cycles, bcc_word_not_taken_cycles;
	int32_t  dbcc_false_cycles, dbcc_expired_cycles, scc_true_register_cycles;
	int32_t  movem_word_cycles, movem_long_cycles, shift_cycle_scale, reset_instruction_cycles;
	int32_t  timeslice_cycles;
	int32_t  remaining_cycles;
	int32_t  pending_reset_cycles;
	uint32_t fault_address, fault_write, fault_fc;
	uint32_t fault_bus;           // 1: the fault is a bus error (a translation without a page)
	uint32_t virq_state;
	uint32_t level7_pending;
	const uint8_t *instruction_cycles;
	const uint8_t *exception_cycles;
	cpu_irq_callback int_ack_callback;
	m68k_bkpt_func   bkpt_ack_callback;
	m68k_reset_func  reset_callback;
	m68k_cmpi_func   cmpi_long_callback;
	m68k_rte_func    rte_callback;
	m68k_tas_func    tas_callback;
	running_device * device;
	address_space *  program_space;
	m68k_memory_accessors memory;
	uint32_t direct_words;        // 1: the direct region holds host-order words (16- and 32-bit buses)
	uint32_t opcode_view_start, opcode_view_end;
	cpu_state_table  state_table;
	uint32_t export_scratch;
	uint16_t save_sr;
	uint8_t  save_stopped, save_halted;
	uint32_t pmmu_crp_aptr, pmmu_crp_limit, pmmu_srp_aptr, pmmu_srp_limit, pmmu_tc, pmmu_sr;
};

// The get-info routines (MCONFIG_CPU_ADD(tag, m68000_get_info, clock)).
void m68000_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68008_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68010_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void scc68070_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68020_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68ec020_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68020pmmu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68030_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68ec030_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68040_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68ec040_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68lc040_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Callbacks of the system drivers; null switches a hook off.
void m68k_set_reset_callback(running_device *device, m68k_reset_func callback);
void m68k_set_tas_callback(running_device *device, m68k_tas_func callback);
void m68k_set_cmpi_long_callback(running_device *device, m68k_cmpi_func callback);
void m68k_set_rte_callback(running_device *device, m68k_rte_func callback);
// PC-relative data reads in [start, end) go through the instruction-word reader.
void m68k_set_opcode_view(running_device *device, uint32_t start, uint32_t end);

// The status register as the variant shows it.
uint32_t m68k_get_sr(const m68k_state *m);

// The handler table, built on the first initialisation (the tests build it
// themselves): the handler and the cycles of opcode for column 0-4.
typedef void (*m68k_handler)(m68k_state *m);
void m68k_build_opcode_table();
m68k_handler m68k_opcode_handler(uint16_t opcode);
uint8_t m68k_opcode_cycles(uint16_t opcode, int column);
// The table's default: the illegal-instruction handler.
m68k_handler m68k_illegal_handler();
// How many handler rows there are, and one of them (mask, match, cycles).
struct m68k_opcode_row
{
	m68k_handler handler;
	uint32_t     mask;
	uint32_t     match;
	uint8_t      cycles[5];
};
uint32_t m68k_opcode_row_count();
const m68k_opcode_row &m68k_opcode_row_at(uint32_t index);
// The row applied at a position of the table's order (0 to the row count):
// an opcode takes the last row in that order that matches it.
uint32_t m68k_opcode_table_row(uint32_t position);
