// m6509.h - the MOS 6509: an NMOS 6502 on a 20-bit bus of 16 banks of
// 64 KB, chosen by two 4-bit bank registers.
//
//   addr (every bank)  r/w  register          reset
//   0000               r/w  execution bank    0Fh; a write keeps the low four bits
//   0001               r/w  indirect bank     0Fh; a write keeps the low four bits
//
// The execution bank holds the code, the stack, zero page and every
// absolute operand; the indirect bank serves only LDA (zp),Y and STA (zp),Y.
// The IRQ and NMI vectors are read in the execution bank, the BRK vector in
// bank 0. Input lines: 0 IRQ, 3 set overflow, 32 NMI. Registers as the
// M6502's (1-8, no subtype), with 12 M0 (execution bank) and 13 M1
// (indirect bank); the generic PC is the 20-bit address of the instruction.
#pragma once

#include "emu/cpu/m6502/m6502.h"

#include <cstdint>

enum
{
	M6509_PC = M6502_PC, M6509_S, M6509_P, M6509_A, M6509_X, M6509_Y, M6509_EA, M6509_ZP,
	M6509_MEM_EXEC = 12, M6509_MEM_IND
};

enum
{
	M6509_IRQ_LINE = 0,
	M6509_SET_OVERFLOW = 3
};

struct m6509_state;
typedef void (*m6509_op_func)(m6509_state *m);

struct m6509_state
{
	const m6509_op_func *insn;          // 256 routines
	m6502_pair           ppc;           // the whole pc before the current instruction
	m6502_pair           pc;            // low word: PC; high word: the execution bank, for reporting
	m6502_pair           sp;            // 0x000001S
	m6502_pair           zp;            // high word: the bank of the zero-page access
	m6502_pair           ea;            // high word: the bank of the effective address
	uint8_t              a, x, y;
	m6502_pair           pc_bank;       // execution bank << 16
	m6502_pair           ind_bank;      // indirect bank << 16
	uint8_t              p;
	uint8_t              pending_irq;
	uint8_t              after_cli;
	uint8_t              nmi_state;
	uint8_t              irq_state;
	uint8_t              so_state;
	cpu_irq_callback     irq_callback;
	running_device *     device;
	address_space *      space;
	int32_t              icount;
	m6502_read_indexed_func  rdmem_id;
	m6502_write_indexed_func wrmem_id;
	uint8_t              executing;     // inside the execute routine
	int32_t              carried;       // cycles of an NMI taken between slices, for the next count
	uint32_t             kil_logged;    // 1 + the address of the KIL last logged; 0 when none
	uint32_t             genpc;         // the generic PC as the register table shows it
	uint16_t             ppc_view;      // the previous PC as the register table shows it; a write stops here
	cpu_state_table      state_table;
};

void m6509_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The bank registers, at 0000 and 0001 of every bank.
uint8_t m6509_read_00000(address_space *space, offs_t offset);
void m6509_write_00000(address_space *space, offs_t offset, uint8_t data);
uint8_t m6509_read_00001(address_space *space, offs_t offset);
void m6509_write_00001(address_space *space, offs_t offset, uint8_t data);
