// testcpu.h - a tiny CPU core for scheduler and CPU-device tests.
//
// 8-bit accumulator, 8-bit program counter, a program space of 8 address and
// 8 data bits (little endian) that is 256 bytes of RAM unless the machine
// configuration maps it. One interrupt line (vector from the acknowledge
// routine) and an NMI (to 0xF8). Opcodes:
//
//   00     NOP          1 cycle
//   01 n   WAIT n       n cycles (0 counts as 1)
//   02     HALT         waits for an interrupt, burning the slice
//   03 a   LD A,[a]     2
//   04 a   ST [a],A     2
//   05 n   ADD A,n      1
//   06 a   JP a         1
//   07     RETI         1
//   08 n   OUT n        1, then calls testcpu_out_handler (device, n)
//
// Taking an interrupt costs 3 cycles.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct testcpu_state
{
	uint8_t          pc;
	uint8_t          prevpc;
	uint8_t          a;
	uint8_t          savedpc;
	uint8_t          irq_state;
	uint8_t          nmi_state;
	uint8_t          nmi_pending;
	uint8_t          halted;
	uint8_t          in_irq;
	int32_t          icount;
	uint32_t         wide;            // a 16-bit signed register kept in 32 bits
	uint32_t         exports;         // calls of the export routine
	uint32_t         imports;         // calls of the import routine
	uint32_t         irqs_taken;
	uint32_t         nmis_taken;
	uint32_t         resets;
	uint32_t         executes;
	int32_t          last_vector;
	running_device * device;
	cpu_irq_callback irq_callback;
	cpu_state_table  table;
	address_space *  program;
};

void testcpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

inline testcpu_state *testcpu_get_state(running_device *device)
{
	return static_cast<testcpu_state *>(cpu_get_context(device));
}

// Writes a program at address 0 through the program space.
void testcpu_load(running_device *device, const uint8_t *program, int length);

// Called by OUT; null does nothing.
extern void (*testcpu_out_handler)(running_device *device, uint8_t value);
