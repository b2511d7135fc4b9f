// v30mz.h - the NEC V30MZ CPU core: the NEC V-series instruction set (the
// 8086/80186 set under NEC's names, the 0x0F page, repc/repnc) on byte-wide
// buses, with a timing of its own.
//
// The handlers are the NEC core's (necops.h) over this record, with the
// V30MZ's deviations made there under its variant:
//   - 8-bit buses, a word is two byte accesses, low first; no prefetch
//     queue, no odd-address penalty, effective addresses cost nothing;
//   - one cycle count an opcode (v30mzcycles.h); SHL, SHR, SHRA by the count
//     mod 32, the whole count charged;
//   - a multiply sets Z and clears A, P and S;
//   - 63 is invalid (no brkn), D8-DF are all escapes, POLL only logs, RETI
//     keeps the popped mode bit, interrupt entry never touches it;
//   - a repeated string runs whole inside its step;
//   - a jump to itself and nop; jmp short back end the slice early;
//   - HLT ends the slice; the next one goes on after it.
//
// Spaces: program (0), 20 address bits; I/O (2), 16 address bits. Input
// lines: 0 INT (level, through the acknowledge routine, consumed by it),
// 32 NMI (edge). Vectors: 0 divide error, 1 single step, 2 NMI, 3 brk 3,
// 4 brkv, 5 chkind.
//
// The state table's registers (the NEC core's rows, necstate.h):
//   idx  register  text        idx    register  text
//   0    CS*16+IP  PC:%05X     10     PSW       F:%04X
//   1    IP        IP:%04X     11-14  ES CS SS DS
//   2-9  AW CW DW BW SP BP IX IY     15 vector  V:%02X
//   16   pending requests (read only, hidden)
//   0xFD SS*16+SP, 0xFE CS*16+IP; the linear views are 20 bits, as the bus
//
// Reset clears the record: CS:IP = FFFF:0000, PSW = 8000h.
// Kept from the NEC core where the chip's reference model is open or
// faulty: runs of prefixes are a bounded loop; 8C naming no segment
// register, 8D, C4/C5, 62, FF/3 and FF/5 with a register operand take the
// invalid-opcode path; CHKIND compares signed and logs once per address; a
// signed divide traps outside the signed range.
#pragma once

#include "emu/cpu/nec/nec.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// State-table indexes.
enum
{
	V30MZ_PC = 0, V30MZ_IP, V30MZ_AW, V30MZ_CW, V30MZ_DW, V30MZ_BW, V30MZ_SP, V30MZ_BP, V30MZ_IX, V30MZ_IY,
	V30MZ_FLAGS, V30MZ_ES, V30MZ_CS, V30MZ_SS, V30MZ_DS, V30MZ_VECTOR, V30MZ_PENDING
};

struct v30mz_state
{
	union
	{
		uint16_t w[8];    // AW CW DW BW SP BP IX IY
		uint8_t  b[16];   // AL AH CL CH DL DH BL BH
	} regs;
	uint16_t sregs[4];    // ES CS SS DS
	uint16_t ip;
	int32_t  SignVal;
	uint32_t AuxVal, OverVal, ZeroVal, CarryVal, ParityVal;
	uint8_t  TF, IF, DF, MF;
	uint32_t int_vector;
	uint32_t pending_irq;   // bit 0 INT, bit 1 NMI
	uint32_t nmi_state;
	uint32_t irq_state;
	// the loop's attention bytes, read as one word with pending_irq
	uint8_t  irq_inhibit;   // boundaries at which no interrupt is taken
	uint8_t  attention_spare[3];   // always 0
	cpu_irq_callback irq_ack_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
	uint32_t override_base;
	uint8_t  override_active;
	uint32_t ea_address;
	uint16_t ea_offset;
	uint16_t ea_displacement;
	const nec_interface *config;   // for the disassembler only

	// the step's own
	uint8_t  modrm;         // the last mod-r/m byte: the charge's form
	uint8_t  charged;       // the handler charged in place of the table
	uint8_t  resume;        // a prefix run restarts: its prefixes are paid
	uint8_t  trap_depth;    // traced instructions running inside POP PSW, 0 between steps
	uint16_t step_ip;       // the step's first byte
	uintptr_t window;       // host address of the argument byte at IP is window + IP; 0 for none
	nec_code_cache code;
	uint32_t chkind_logged; // the address whose bounds message was logged, ~0 for none

	// the state table and the values it shows that no field holds
	cpu_state_table state_table;
	uint32_t pc_view, sp_view, pending_view;
	uint16_t flags_view;

	log_once_texts logged_texts;   // the messages said, cleared at reset
};

void v30mz_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
