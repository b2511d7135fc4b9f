// saturn.h - the HP Saturn CPU core: the 4-bit processor of the HP48.
//
// Program space (0): 8-bit data bus, 20 address bits; every byte holds one
// nibble in its low four bits and every address the core forms is cut to
// 20 bits. Registers keep one nibble a byte, slot 0 least significant.
//
//   idx    register      text
//   1-4    A, B, C, D    "A: f eeeeeee ddd ccccc" (nibble 15, 14-8, 7-5, 4-0)
//   5-9    R0-R4         "R0: ..." in the same form
//   10-17  RSTK0-RSTK7   "RSTK0:%.5x" (RSTK0 the top)
//   18     PC            "PC:   %.5x"
//   19, 20 D0, D1        "D0:   %.5x"
//   21     P             "P:%x"
//   22     OUT           "OUT:%.3x" (12 bits)
//   23     CARRY         "Carry: %d"
//   24     ST            "ST:%.4x"
//   25     HST           "HST:%x" (1 XM, 2 SB)
//   26     IRQ           "IRQ:Sep<state>" (servicing, enabled, pending); no value
//   27     SLEEPING      "sleep:S"
//
// Input lines: 0 the interrupt (taken only while enabled), 1 the
// non-maskable one, 2 the wake-up line after SHUTDN. An interrupt pushes
// PC and jumps to 0000Fh, 7 cycles.
//
// Cycles: 3 a nibble fetched or a memory nibble accessed, 2 a nibble that a
// field operation processes, 10 a jump taken, 100 a step asleep.
#pragma once

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SATURN_A = 1, SATURN_B, SATURN_C, SATURN_D,
	SATURN_R0, SATURN_R1, SATURN_R2, SATURN_R3, SATURN_R4,
	SATURN_RSTK0, SATURN_RSTK1, SATURN_RSTK2, SATURN_RSTK3, SATURN_RSTK4, SATURN_RSTK5, SATURN_RSTK6, SATURN_RSTK7,
	SATURN_PC, SATURN_D0, SATURN_D1, SATURN_P, SATURN_OUT, SATURN_CARRY, SATURN_ST, SATURN_HST, SATURN_IRQ_STATE,
	SATURN_SLEEPING
};

enum
{
	SATURN_IRQ_LINE = 0, SATURN_NMI_LINE = 1, SATURN_WAKEUP_LINE = 2
};

// What the system gives the core: the memory controller, I/O and the
// display's checksum. Any member may be null.
struct saturn_config
{
	void (*out)(running_device *device, int value);          // OUT=CS, OUT=C: the 12 bits of OUT
	int (*in)(running_device *device);                       // A=IN, C=IN: bits 0-15
	void (*reset)(running_device *device);                   // RESET
	void (*config)(running_device *device, int address);     // CONFIG: the A field of C
	void (*unconfig)(running_device *device, int address);   // UNCNFG: the A field of C
	int (*id)(running_device *device);                       // C=id: bits 0-19
	void (*crc)(running_device *device, int address, int nibble);   // each nibble a load or PC=(A)/(C) reads
	void (*rsi)(running_device *device);                     // RSI
};

struct saturn_cpustate
{
	const saturn_config *config;
	uint8_t          reg[9][16];     // R0-R4, then A, B, C, D
	uint32_t         d[2];           // D0, D1
	uint32_t         pc;
	uint32_t         oldpc;
	uint32_t         rstk[8];        // rstk[0] the top
	uint8_t          p;
	uint16_t         out;
	uint8_t          carry;
	uint8_t          decimal;        // base 10, else 16
	uint16_t         st;
	uint8_t          hst;
	uint8_t          nmi_state;
	uint8_t          irq_state;
	uint8_t          irq_enable;
	uint8_t          in_irq;
	uint8_t          pending_irq;
	uint8_t          sleeping;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	int32_t          icount;
	log_once_texts   logged;   // the kinds of message said: a check, an invalid opcode's length, a bus instruction
};

// The get-info routine (MCONFIG_CPU_ADD(tag, saturn_get_info, clock)); the
// device's static configuration is a saturn_config.
void saturn_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
