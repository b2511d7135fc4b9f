// t11.h - the DEC T-11: the PDP-11 register set and addressing modes with
// the T-11's instruction subset, on a 16-bit little-endian program space.
//
// Registers, by index: 1-6 R0-R5, 7 SP (R6, also the generic SP), 8 PC (R7,
// also the generic PC), 9 PSW (its low byte: C 01, V 02, Z 04, N 08, T 10,
// priority bits 5-7). The generic previous PC is the address of the
// instruction being executed.
//
// Input lines 0-3 are the four bits of a request code (line n bit n). A code
// is accepted when the PSW priority lies below its level's threshold:
//   code 1-3 priority 0-3, 4-7 0-4, 8-11 0-5, 12-15 0-6
// An acceptance asks the acknowledge callback for the vector with the code
// (not a line number; -1 keeps the table's, 070 for code 1 ... 140 for
// code 15), reads the new PC and PSW there, pushes PSW and PC and costs 114
// cycles. Requests are looked at when an execute call starts, after every
// trap entry, after RTI, RTT and MTPS.
//
// Reset: R0-R5 = 0, SP = 000376, PSW = 340 (priority 7), PC = the start
// address that bits 13-15 of the configuration's mode word select (140000,
// 100000, 040000, 020000, 010000, 000000, 173000, 172000).
//
// HALT traps through 004 and the core runs on; WAIT ends the execute call and
// leaves every later call idle until a request is accepted. The T bit is kept
// but traces nothing; RESET costs 110 cycles and does nothing else.
#pragma once

#include "emu/cpu/t11/t11dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	T11_R0 = 1, T11_R1, T11_R2, T11_R3, T11_R4, T11_R5, T11_SP, T11_PC, T11_PSW
};

// The static configuration a system passes.
struct t11_config
{
	uint16_t mode;   // bits 13-15 select the start address
};

// Register slots hold 16 bits in 32; the upper half stays zero.
struct t11_cpustate
{
	uint32_t         ppc;
	uint32_t         reg[8];
	uint32_t         psw;
	uint16_t         initial_pc;
	uint8_t          wait_state;
	uint8_t          irq_state;   // bit n: line n asserted
	int32_t          icount;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
};

using t11_handler = void (*)(t11_cpustate *s, uint16_t opcode);

void t11_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The dispatch table, 8,192 handlers indexed by opcode >> 3; built by the
// first initialisation.
const t11_handler *t11_opcode_table();
