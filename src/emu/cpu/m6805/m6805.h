// m6805.h - the Motorola 6805 family CPU core: device types M6805, M68705
// and HD63705, one instruction set and one execute loop.
//
// An 8-bit processor on a big-endian program space (0) of 12 address bits
// (16 on the HD63705). Registers:
//
//   idx  register  text     notes
//   1    PC        PC:%04X  16 bits, handed to the space as they are (it masks)
//   2    S         S:%02X   kept within 60h-7Fh (HD63705 100h-17Fh); a write
//                           outside is forced in: (v AND top) OR bottom
//   3    CC        CC:%02X  H 10, I 08, N 04, Z 02, C 01; bits 7-5 keep what is loaded
//   4    A         A:%02X
//   5    X         X:%02X
//
// Variants:
//
//                     M6805        M68705               HD63705
//   reset vector      FFFEh        FFFEh                1FFEh
//   latched lines     0            0, 1                 0-7 and NMI (32)
//   vectors           0: FFFAh     0: FFFAh, 1: FFF8h   NMI 1FFCh; 0 1FF8h, 1 1FECh,
//                                                       7 1FEAh, 2 1FF6h, 3 1FF4h,
//                                                       4 1FF2h, 5 1FF0h, 6 1FEEh
//                                                       (served in that order)
//   SWI vector        FFFCh        FFFCh                1FFAh
//   BIL/BIH test      line 0       line 0               NMI
//
// A line latches a request when it changes to an active value; the request
// is cleared only when it is served. Pending requests are looked at before
// every instruction: NMI always, the others while I is clear. An entry
// stacks 5 bytes (PC low, PC high, X, A, CC, written downwards, the stack
// wrapping within its range), sets I and costs 11 cycles; the acknowledge
// callback is called with line 0 and its answer is not used.
//
// Cycles are charged per instruction from one 16 x 16 table after the
// handler. Undefined opcodes (WAIT and STOP among them) log "M6805: illegal
// opcode" and cost 2. A taken branch to itself ends the execute call.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	M6805_PC = 1, M6805_S, M6805_CC, M6805_A, M6805_X
};

enum
{
	M6805_IRQ_LINE = 0,
	M68705_INT_TIMER = 1,   // the M68705's second source (vector FFF8h)
	HD63705_INT_IRQ1 = 0, HD63705_INT_IRQ2, HD63705_INT_TIMER1, HD63705_INT_TIMER2, HD63705_INT_TIMER3,
	HD63705_INT_PCI, HD63705_INT_SCI, HD63705_INT_ADCONV
};

enum
{
	M6805_CC_H = 0x10, M6805_CC_I = 0x08, M6805_CC_N = 0x04, M6805_CC_Z = 0x02, M6805_CC_C = 0x01
};

enum
{
	M6805_SUBTYPE_M6805 = 0, M6805_SUBTYPE_M68705 = 1, M6805_SUBTYPE_HD63705 = 2
};

// pending_interrupts: bit n a request of line n, this bit the NMI.
const uint16_t M6805_PENDING_NMI = 0x100;

struct m6805_state
{
	int32_t          icount;
	uint16_t         ea;                   // effective address of the current instruction
	uint32_t         subtype;              // M6805_SUBTYPE_*
	uint32_t         sp_mask;              // highest stack address
	uint32_t         sp_low;               // lowest stack address
	uint16_t         pc;
	uint16_t         s;
	uint8_t          a;
	uint8_t          x;
	uint8_t          cc;
	uint16_t         pending_interrupts;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	int32_t          irq_state[9];         // last state written to lines 0-8
	int32_t          nmi_state;            // last state written to NMI (HD63705)
	log_once         logged;               // an undefined opcode was logged since the reset
};

// The get-info routines (MCONFIG_CPU_ADD(tag, m6805_get_info, clock)).
void m6805_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m68705_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void hd63705_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The cycles charged for an opcode (interrupt entries not included).
int m6805_opcode_cycles(uint8_t opcode);
// True for the opcodes the core treats as undefined.
bool m6805_opcode_illegal(uint8_t opcode);
