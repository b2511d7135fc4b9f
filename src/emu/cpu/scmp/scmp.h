// scmp.h - the National Semiconductor SC/MP: INS 8050 and INS 8060 (SC/MP II).
//
// One 64 KB program space, 8-bit data. Addresses are a 4-bit page and a
// 12-bit offset: every increment and displacement wraps within the 4 KB
// page. PC is the address of the next byte to fetch.
//
// Registers (state table): PC, P1-P3, AC, ER, SR; GENPC is PC.
// SR bits: 7 C, 6 V, 5 B (sense B), 4 A (sense A), 3 I (interrupt enable),
// 2-0 the flag outputs F2-F0.
//
// No input lines: with I set, sense A high interrupts before the next
// opcode (P3 gets the return address, PC the old P3 + 1, I is cleared).
// The chip's pins reach the system through the configuration's callbacks,
// each optional.
//
// Reset: every register 0; the first opcode comes from 0000, interrupts off.
// The INS 8060 differs only in its name and a clock divider of 2.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/scmp/scmpdasm.h"
#include "emu/cpuintrf.h"
#include "emu/devcb.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SCMP_PC = 0, SCMP_P1, SCMP_P2, SCMP_P3, SCMP_AC, SCMP_ER, SCMP_SR
};

enum
{
	SCMP_C = 0x80, SCMP_V = 0x40, SCMP_B = 0x20, SCMP_A = 0x10, SCMP_I = 0x08
};

struct scmp_config
{
	devcb_write8     flag_out;     // CAS: offset 0, AC & 7
	devcb_write_line serial_out;   // SIO: ER bit 0
	devcb_read_line  serial_in;    // SIO: into ER bit 7
	devcb_read_line  sense_a;      // the interrupt request; SR bit 4 in CSA
	devcb_read_line  sense_b;      // SR bit 5 in CSA
	devcb_write_line halt_out;     // HALT: 1, then 0
};

struct scmp_state
{
	scmp_config               config;
	uint32_t                  PC;
	uint32_t                  P1;
	uint32_t                  P2;
	uint32_t                  P3;
	uint8_t                   AC;
	uint8_t                   ER;
	uint8_t                   SR;
	running_device *          device;
	address_space *           program;
	cpu_state_table           state_table;
	int32_t                   icount;
	devcb_resolved_write8     flag_out_func;
	devcb_resolved_write_line serial_out_func;
	devcb_resolved_read_line  serial_in_func;
	devcb_resolved_read_line  sense_a_func;
	devcb_resolved_read_line  sense_b_func;
	devcb_resolved_write_line halt_out_func;
};

void scmp_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void scmp_ins8060_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
