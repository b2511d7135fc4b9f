// tlcs900.h - the Toshiba TLCS-900/H.
//
// A 24-bit program space on an 8-bit bus, little-endian. Four banks of the
// 32-bit registers XWA, XBC, XDE and XHL (the bank chosen by SR's RFP,
// bits 8-9), the shared XIX, XIY, XIZ and XSP, the flags F (SR's low byte)
// with its alternate F', and the micro-DMA registers that LDC reaches.
// SR: bit 15 system mode, 14-12 the interrupt mask IFF, 11 maximum mode,
// 9-8 RFP, 7 S, 6 Z, 4 H, 2 V, 1 N, 0 C. Reset: SR F800, XSP 100h, PC from
// the 24-bit vector at FFFF00h.
//
// The core owns its register area at 0-7Fh of the space (an internal map:
// tlcs900_internal_r/_w): the timers' run, reload, mode and flip-flop
// registers (20h-29h), the interrupt controller's enable and priority
// registers (70h-7Ah); other bytes read back what was written.
//
// Interrupts: a source's request flag in its 70h-7Ah register is taken when
// its level (1-7) is at least IFF; the CPU pushes PC (4 bytes) and SR, sets
// IFF to level + 1 (at most 7) and jumps through the 32-bit vector at
// FFFF00h + 4 * number. Input lines: 0 and INPUT_LINE_NMI (32) the NMI, on
// a rising edge; 4 INT4 and 5 INT5, a rising edge setting the request; 6
// the TI0 pin, each rising edge one count of timer 0 while it runs from it.
//
// Timers 0-3 count up on the prescaler's clocks (8, 32, 128 or 2048 CPU
// cycles) or, for timers 1 and 3, on the match of timer 0 or 2; a match
// with the reload register clears the count, raises INTTn and, as TFFCR
// selects, inverts flip-flop 1 (timer 0 or 1) or 3 (timer 2 or 3), whose
// new value goes to the interface's TO1 or TO3 callback. TFFCR writes may
// also set or clear the flip-flops.
//
// Registers, by index (CPUINFO_REGISTER + index): see the enum below.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/tlcs900/900dasm.h"
#include "emu/cpuintrf.h"
#include "emu/devcb.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	TLCS900_PC = 1, TLCS900_SR, TLCS900_F2,
	TLCS900_XWA0, TLCS900_XBC0, TLCS900_XDE0, TLCS900_XHL0,
	TLCS900_XWA1, TLCS900_XBC1, TLCS900_XDE1, TLCS900_XHL1,
	TLCS900_XWA2, TLCS900_XBC2, TLCS900_XDE2, TLCS900_XHL2,
	TLCS900_XWA3, TLCS900_XBC3, TLCS900_XDE3, TLCS900_XHL3,
	TLCS900_XIX, TLCS900_XIY, TLCS900_XIZ, TLCS900_XSP,
	TLCS900_DMAS0, TLCS900_DMAS1, TLCS900_DMAS2, TLCS900_DMAS3,
	TLCS900_DMAD0, TLCS900_DMAD1, TLCS900_DMAD2, TLCS900_DMAD3,
	TLCS900_DMAC0, TLCS900_DMAC1, TLCS900_DMAC2, TLCS900_DMAC3,
	TLCS900_DMAM0, TLCS900_DMAM1, TLCS900_DMAM2, TLCS900_DMAM3
};

// Input lines.
enum
{
	TLCS900_NMI = 0, TLCS900_INT4 = 4, TLCS900_INT5 = 5, TLCS900_TIO = 6, TLCS900_INPUT_LINES = 7
};

// Flag bits of F.
enum
{
	TLCS900_C = 0x01, TLCS900_N = 0x02, TLCS900_V = 0x04, TLCS900_H = 0x10, TLCS900_Z = 0x40, TLCS900_S = 0x80
};

// The device's static configuration; either entry may be DEVCB_NULL.
struct tlcs900_interface
{
	devcb_write8 to1_write;   // timer flip-flop 1 (offset 0, its new value)
	devcb_write8 to3_write;   // timer flip-flop 3
};

struct tlcs900_state
{
	// The register file as bytes, little-endian: banks 0-3 at 00h-3Fh (XWA,
	// XBC, XDE, XHL each), XIX, XIY, XIZ, XSP at 40h-4Fh, then a scratch
	// word that the unused register codes reach.
	alignas(4) uint8_t rf[0x58];
	uint32_t pc;
	uint32_t prevpc;
	uint16_t sr;
	uint8_t  f2;             // F'
	uint8_t  halted;
	uint32_t dmas[4], dmad[4];
	uint16_t dmac[4];
	uint8_t  dmam[4];
	uint16_t intnest;         // interrupts being served (LDC's INTNEST)
	uint8_t  internal[0x80];  // the register area as written
	uint8_t  lines;           // input line levels, bit n for line n (bit 0 the NMI)
	uint8_t  nmi_pending;
	uint8_t  irq_level;       // the highest level of a set request flag, 0 for none
	uint8_t  tff1, tff3;      // timer flip-flops 1 and 3
	uint8_t  timer[4];        // up-counters
	int32_t  prescale;        // cycles into the prescaler's period of 8
	uint32_t prescale_ticks;  // prescaler periods since it started
	int32_t  icount;
	cpu_irq_callback          irq_callback;
	running_device *          device;
	address_space *           program;
	tlcs900_interface         config;
	devcb_resolved_write8     to1;
	devcb_resolved_write8     to3;
};

void tlcs900h_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The register area 0-7Fh, also the core's own internal map.
uint8_t tlcs900_internal_r(address_space *space, offs_t offset);
void tlcs900_internal_w(address_space *space, offs_t offset, uint8_t data);
