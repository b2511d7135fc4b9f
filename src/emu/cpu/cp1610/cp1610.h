// cp1610.h - the General Instrument CP1610.
//
// Eight 16-bit registers (R6 the stack pointer, R7 the program counter; R4
// and R5 step after a memory access through them) and a status byte: S 80h,
// Z 40h, O 20h (shown as V), C 10h; bits 0-3 only RSWD writes and GSWD
// reads. Instructions are 10-bit words in a 16-bit, word-addressed,
// big-endian program space (word w is bytes 2w and 2w+1); there is no data
// or I/O space.
//
// Registers, by index: 1-8 R0-R7; the generic SP is R6 and the generic PC R7.
//
// Input lines (each request waits until it is accepted; clearing a line
// never withdraws it):
//   1   the maskable interrupt, accepted while interrupts are enabled (EIS)
//   32  the non-maskable interrupt
//   33  reset: PC = the acknowledge's answer for line 33, nothing else
// An acceptance of 1 or 32 pushes PC at R6 (R6 + 1), costs 9 cycles and
// loads PC with the acknowledge's answer for the line. Requests are tested
// after each instruction but those that mask (EIS, DIS, TCI, CLRC, SETC, the
// shifts and every MVO form).
//
// A machine reset loads PC with the acknowledge's answer for line 33 at
// once; registers, flags and the interrupt enable keep their values.
#pragma once

#include "emu/cpu/cp1610/cp1610dasm.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	CP1610_R0 = 1, CP1610_R1, CP1610_R2, CP1610_R3, CP1610_R4, CP1610_R5, CP1610_R6, CP1610_R7
};

enum
{
	CP1610_INT_INTRM = 1,    // the maskable interrupt
	CP1610_INT_INTR  = 32,   // the non-maskable interrupt
	CP1610_RESET     = 33
};

// Status bits.
enum
{
	CP1610_S = 0x80, CP1610_Z = 0x40, CP1610_O = 0x20, CP1610_C = 0x10
};

struct cp1610_cpustate
{
	uint16_t         r[8];
	uint8_t          flags;
	int32_t          intr_enabled;
	cpu_irq_callback irq_callback;
	uint16_t         intr_vector;      // saved, never used
	int32_t          reset_state;
	int32_t          intr_state;
	int32_t          intrm_state;
	int32_t          reset_pending;
	int32_t          intr_pending;
	int32_t          intrm_pending;
	int32_t          mask_interrupts;   // set by an instruction after which no request is accepted
	running_device * device;
	address_space *  program;
	int32_t          icount;
	log_once         logged;   // the illegal forms met: an illegal jump, an illegal SDBD pair
};

void cp1610_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
