// z8.h - the Zilog Z8 microcontroller core: device types Z8601, UB8830D and
// Z8611 (internal ROM 0000-07FF, 0000-07FF, 0000-0FFF).
//
// Spaces, 8 bits wide: program (0, 16 bits), data (1, 16 bits: external
// memory and the external stack), I/O (2, 2 bits: ports 0-3).
//
// Register file, 256 bytes; 00-03 the ports, F0-FF the control registers:
//   F0 SIO   plain storage            F1 TMR  a write loads/starts the timers
//   F2 T1    reload; reads the count  F3 PRE1 prescale (bits 2-7), continuous (bit 0); reads FF
//   F4 T0    reload; reads the count  F5 PRE0 as PRE1; reads FF
//   F6 P2M   port 2 inputs (1 bits); reads FF     F7 P3M reads FF
//   F8 P01M  ports 0/1 modes, stack in the file (bit 2); reads FF
//   F9 IPR   interrupt priority; reads FF
//   FA IRQ   requests 0-5 (4: timer 0, 5: timer 1; software may set them)
//   FB IMR   enables 0-5, master enable bit 7 (EI, DI, IRET, interrupt entry)
//   FC FLAGS C 80, Z 40, S 20, V 10, D 08, H 04
//   FD RP    working-register group (bits 4-7)     FE SPH, FF SPL
//
// Interrupts: an input line going active sets its IRQ bit. Before each
// instruction, with IMR bit 7 set, the requested and enabled source of the
// highest priority by IPR is taken: PC low, PC high and FLAGS are pushed,
// IMR bit 7 and the IRQ bit are cleared, PC = the vector word at 2 x source
// (high byte first); the entry costs 36 cycles and lines 0-3 are
// acknowledged. IPR: bits 4, 3, 0 order the groups A (IRQ5, IRQ3), B (IRQ2,
// IRQ0), C (IRQ1, IRQ4): 001 C>A>B, 010 A>B>C, 011 A>C>B, 100 B>C>A,
// 101 C>B>A, 110 B>A>C (000 and 111 as 010); bit 5 puts IRQ3 before IRQ5,
// bit 2 IRQ0 before IRQ2, bit 1 IRQ4 before IRQ1.
//
// Timers count prescaled periods of (clock / 8) / (prescale + 1), kept in
// cycles of the core (clock / 2): one count every 4 (prescale + 1) cycles.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	Z8_PC = 0, Z8_SP, Z8_RP, Z8_T0, Z8_T1, Z8_R0, Z8_R1, Z8_R2, Z8_R3, Z8_R4, Z8_R5, Z8_R6, Z8_R7, Z8_R8, Z8_R9,
	Z8_R10, Z8_R11, Z8_R12, Z8_R13, Z8_R14, Z8_R15
};

enum
{
	Z8_FLAG_C = 0x80, Z8_FLAG_Z = 0x40, Z8_FLAG_S = 0x20, Z8_FLAG_V = 0x10, Z8_FLAG_D = 0x08, Z8_FLAG_H = 0x04
};

enum : uint8_t
{
	Z8_CR_SIO = 0xf0, Z8_CR_TMR, Z8_CR_T1, Z8_CR_PRE1, Z8_CR_T0, Z8_CR_PRE0, Z8_CR_P2M, Z8_CR_P3M, Z8_CR_P01M, Z8_CR_IPR, Z8_CR_IRQ, Z8_CR_IMR,
	Z8_CR_FLAGS, Z8_CR_RP, Z8_CR_SPH, Z8_CR_SPL
};

struct z8_timer
{
	uint8_t enabled;
	int32_t countdown;   // cycles to the next count
};

struct z8_state
{
	address_space *program, *data, *io;
	uint16_t pc;
	uint8_t  r[256];
	uint8_t  input[4];
	uint8_t  output[4];
	uint8_t  t0, t1;
	uint16_t sp;
	uint8_t  reg_scratch[16];
	uint32_t irq[6];
	uint32_t clock;
	int32_t  icount;
	cpu_state_table state_table;
	z8_timer timer[2];
	int32_t  op_cycles;   // table count of the running instruction
	cpu_irq_callback irq_callback;
	running_device *device;
	log_once logged;      // an illegal opcode was logged since the reset
};

void z8601_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ub8830d_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void z8611_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The cycles an opcode's table charges (a taken jump adds 2); 1 for an illegal one.
int z8_opcode_cycles(uint8_t opcode);
bool z8_opcode_illegal(uint8_t opcode);
// The register file's read and write paths, as instructions use them.
uint8_t z8_register_read(z8_state *s, uint8_t address);
void z8_register_write(z8_state *s, uint8_t address, uint8_t value);
