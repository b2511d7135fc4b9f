// h83002.h - the Hitachi H8/300H CPU core in its 24-bit address mode:
// device types H8/3002, H8/3044 and H8/3007.
//
// Program space (0): 16-bit bus, 24 address bits, big-endian. I/O space (2):
// 8-bit, 24 address bits; the on-chip peripherals reach the system through
// it (ports, serial data, A/D values):
//
//   I/O addr   H8/3002, H8/3044     H8/3007
//   3          port data  reg C7    reg D3
//   5..10      port data  CB CE CF D2 D3 D6 (5-10)   D5-DA (5-10)
//   16-23      A/D data E0-E7 (read)
//   32         serial 0: TDR B3 (write), RDR B5 (read)
//   33         serial 1: TDR BB (write), RDR BD (read)
//
// On-chip registers (index = low byte of the address; 0xFFFF10-0xFFFFFF on
// the H8/3002, 0xFFFF1C- on the H8/3044, 0xFFFF20-0xFFFFE9 plus the system
// block 0xFEE000-0xFEE0FF on the H8/3007):
//
//   idx    3002/3044                        3007
//   60     TSTR (bit n starts channel n)    TSTR, reads OR F8
//   64..97 channel n: TCR, TIER, TSR,       64-66 TISRA/B/C; 68 + 8n: TCR,
//          TCNT (overflow timers, n 0-4)    TIOR, TCNT, GRA, GRB (n 0-2)
//   B3/BB  TDR0/1: sends, requests TXI,TEI  TDR0/1: sends
//   B4/BC  SSR0/1: reads OR C4 (always ready)
//   B2/BA  SCR0/1: RIE bit 6, TIE bit 7, TEIE bit 2
//   E8     ADCSR: reads 80 (conversion done)
//   F2     SYSCR: bit 3 UE (clear: UI is a second mask)   FEE012
//   F6     ISR: pending IRQ0-5; a 0 written clears one     FEE016
//   F8     IPRA: priority of IRQ0-5 (bits 7-4)              FEE018
//   F9     IPRB: bit 3 serial 0, bit 2 serial 1 priority
//
//   idx  register  text
//   1-7  ER0-ER6   ER0  :%08x
//   8    ER7 (SP)   SP  :%08x
//   9    PC        PC   :%08x
//   10   CCR       CCR  :%08x   I 80, UI 40, H 20, U 10, N 08, Z 04, V 02, C 01
//
// Input lines: 0-5 IRQ0-IRQ5 (vectors 12-17), 9 vector 24, 10 serial 0
// receive (53), 11 serial 1 receive (57); the others are ignored. An
// accepted interrupt pushes PC (32 bits) and the CCR as a word (6 bytes),
// sets I and UI and costs 16 cycles. Interrupts are looked at when an
// execute call starts and whenever the CCR is written.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

enum
{
	H8_E0 = 1, H8_E1, H8_E2, H8_E3, H8_E4, H8_E5, H8_E6, H8_E7, H8_PC, H8_CCR
};

struct h8_cpustate
{
	int32_t          h8err;        // an undefined encoding ran (and was logged) since the reset
	uint32_t         regs[8];
	uint32_t         pc;
	uint32_t         ppc;
	uint32_t         h8_IRQrequestH;   // vectors 32-63
	uint32_t         h8_IRQrequestL;   // vectors 0-31
	int32_t          icount;
	uint8_t          ccr;
	uint8_t          flag_n, flag_v, flag_c, flag_z, flag_i, flag_h, flag_u, flag_ui;
	uint8_t          in_irq_check;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	uint8_t          per_regs[256];
	uint16_t         h8TCNT[5];
	uint8_t          h8TSTR;
	emu_timer *      itu_timer[5];
	int32_t          mode_8bit;    // RTE pops a 16-bit PC
	uint16_t         last_op;      // the first word of the instruction running
	uint8_t          sleeping;     // SLEEP ran: no instruction until an interrupt is taken
	uint8_t          is_3007;
	uint8_t          logged_3007[32];   // registers 60-7F whose write has been logged
	log_once         logged;       // the unmapped system-register accesses and external clocks met
	// H8/3007 channel n: counting since base_time from base_count; the timer
	// fires at the next compare match or overflow only.
	uint8_t          itu_running;  // bit n: channel n counts
	uint16_t         base_count[3];
	attotime         base_time[3];
	uint32_t         event_ticks[3];   // counts from base_count to the next event
	attoseconds_t    period[3];        // of one count, fixed when the channel is (re)armed
	uint8_t          itu_base;         // low address byte where the register handler's range starts
	// Time left on each channel's timer when the state was saved (0: stopped).
	uint64_t         itu_remaining[5];
	// H8/3002: 0xFFFE40-0xFFFF0F, RAM that also passes its writes to the
	// I/O space when io_registers is set.
	uint8_t          ioram[0xd0];
	uint8_t          io_registers;
};

// The get-info routines (MCONFIG_CPU_ADD(tag, h8_3002_get_info, clock)).
void h8_3002_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void h8_3044_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void h8_3007_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// On the H8/3002: with enable set, the on-chip register area 0xFFFE40-
// 0xFFFFFF also reaches the I/O space at the same addresses: every write
// goes there too, and the reads of registers the core keeps no meaning for
// come from there (a board that wires its ports in by address).
void h8_set_io_registers(running_device *device, int enable);

// A request for vector (nonzero state raises it; a zero state withdraws it
// only above vector 17). It does not look at the interrupts itself.
void h8_interrupt_request(h8_cpustate *h8, uint32_t vector, int state);
// Writes the CCR and looks at the interrupts (unless inside that check).
void h8_set_ccr(h8_cpustate *h8, uint8_t ccr);
uint8_t h8_get_ccr(h8_cpustate *h8);
void h8_check_irqs(h8_cpustate *h8);
// An exception: pushes the frame, sets I and UI and enters the vector's handler.
void h8_exception_entry(h8_cpustate *h8, uint32_t vector);

/* ----- the on-chip peripherals (h8periph.cpp) ----- */

// The register file of the H8/3002 and H8/3044, by index.
uint8_t h8_register_read8(h8_cpustate *h8, uint8_t index);
void h8_register_write8(h8_cpustate *h8, uint8_t index, uint8_t value);
// The H8/3007's register file and system block (full address).
uint8_t h8_3007_register_read8(h8_cpustate *h8, uint8_t index);
void h8_3007_register_write8(h8_cpustate *h8, uint8_t index, uint8_t value);
uint8_t h8_3007_sysreg_read8(h8_cpustate *h8, uint32_t address);
void h8_3007_sysreg_write8(h8_cpustate *h8, uint32_t address, uint8_t value);

// The 16-bit handlers of the internal maps.
uint16_t h8_ioram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void h8_ioram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t h8_itu_r(address_space *space, offs_t offset, uint16_t mem_mask);
void h8_itu_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t h8_3007_itu_r(address_space *space, offs_t offset, uint16_t mem_mask);
void h8_3007_itu_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t h8_3007_itu1_r(address_space *space, offs_t offset, uint16_t mem_mask);
void h8_3007_itu1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Timer set-up of the variants (init), the stop of every channel (reset),
// and the save and load of the channels' timers.
void h8_itu_init(h8_cpustate *h8);
void h8_3007_itu_init(h8_cpustate *h8);
void h8_itu_reset(h8_cpustate *h8);
void h8_itu_presave(h8_cpustate *h8);
void h8_itu_postload(h8_cpustate *h8);
