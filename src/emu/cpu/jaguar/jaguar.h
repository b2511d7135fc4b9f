// jaguar.h - the Jaguar GPU and DSP: two 32-bit RISC cores with one state
// record, one execute loop and one instruction set, differing in six
// opcodes (32, 33, 42, 48, 62, 63), in their input lines (5 and 6) and in
// their interrupt vector base (F03000h and F1B000h).
//
// One program space: 32-bit big-endian bus, 24 address bits. Instructions
// are 16-bit words (MOVEI 6 bytes); every instruction costs one cycle, a
// taken jump three more.
//
// Two banks of 32 registers: bank 0 while FLAGS IMASK is set, else the bank
// FLAGS REGPAGE names; the active one is in r, the other in a. An exchange
// lets the instruction after it run even past the end of the timeslice.
//
// Control registers (jaguar_control_r / jaguar_{gpu,dsp}_control_w, by
// 32-bit offset):
//   0 FLAGS  rw  0-2 Z C N; 3 IMASK (set by interrupt entry; a write can
//                clear it, never set it); 4-8 enables of sources 0-4;
//                9-13 write 1: clear latch 0-4; 14 REGPAGE; 16 (DSP)
//                enable of source 5; 17 (DSP) write 1: clear latch 5
//   1 MTXC   rw  0-3 matrix size, 4 column-wise (MMULT)
//   2 MTXA   rw  matrix address (MMULT)
//   3 END    rw  stored only; not 7 in bits 0-2 is logged
//   4 PC     rw  24 bits
//   5 CTRL   rw  0 GO; 1 write 1: interrupt the host; 2 write 1: raise
//                source 0; 3-4 single-step controls (logged, not done);
//                6-10 request latches of sources 0-4; 16 (DSP) latch 5
//   6 HIDATA (GPU: high long of LOADP/STOREP) / MOD (DSP: modulo mask)
//   7 DIVCTRL rw 0: 16.16 divide
//   8        r   unused; writes from 8 up are ignored
//   9 REMAINDER r written by DIV
// Reads above offset 9 answer 0.
//
// Input lines 0-4 (DSP 0-5) latch their source in CTRL while asserted and
// check interrupts; GO going to 0 queues HALT (line 34) and yields.
//
// Reset: bank 0 active; registers, control registers and PC keep their
// values (a core starts with CTRL 0, halted: the host writes PC, then CTRL).
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/jaguar/jagdasm.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// Register indexes.
enum
{
	JAGUAR_PC = 1, JAGUAR_FLAGS,
	JAGUAR_R0, JAGUAR_R1, JAGUAR_R2, JAGUAR_R3, JAGUAR_R4, JAGUAR_R5, JAGUAR_R6, JAGUAR_R7,
	JAGUAR_R8, JAGUAR_R9, JAGUAR_R10, JAGUAR_R11, JAGUAR_R12, JAGUAR_R13, JAGUAR_R14, JAGUAR_R15,
	JAGUAR_R16, JAGUAR_R17, JAGUAR_R18, JAGUAR_R19, JAGUAR_R20, JAGUAR_R21, JAGUAR_R22, JAGUAR_R23,
	JAGUAR_R24, JAGUAR_R25, JAGUAR_R26, JAGUAR_R27, JAGUAR_R28, JAGUAR_R29, JAGUAR_R30, JAGUAR_R31
};

// Control-register offsets.
enum
{
	JAGUAR_FLAGS_REG = 0, JAGUAR_MTXC, JAGUAR_MTXA, JAGUAR_END, JAGUAR_PC_REG, JAGUAR_CTRL,
	JAGUAR_HIDATA, JAGUAR_DIVCTRL, JAGUAR_DUMMY, JAGUAR_REMAINDER,
	JAGUAR_CONTROL_REGISTERS,
	JAGUAR_MOD = JAGUAR_HIDATA
};

// FLAGS and CTRL bits.
enum : uint32_t
{
	JAGUAR_ZFLAG = 0x00001, JAGUAR_CFLAG = 0x00002, JAGUAR_NFLAG = 0x00004, JAGUAR_IMASK = 0x00008,
	JAGUAR_REGPAGE = 0x04000,
	JAGUAR_GO = 0x00001, JAGUAR_HOST_INT = 0x00002, JAGUAR_SELF_INT = 0x00004, JAGUAR_LATCH0 = 0x00040,
	JAGUAR_LATCH5 = 0x10000
};

// The device's static configuration.
struct jaguar_interface
{
	void (*host_int_func)(running_device *device);   // the program interrupts the host; may be null
};

struct jaguar_state;
typedef void (*jaguar_op_func)(jaguar_state *s, uint16_t op);

struct jaguar_state
{
	uint32_t              r[32];       // the active bank
	uint32_t              a[32];       // the other
	uint32_t              active_bank;
	uint32_t              ctrl[JAGUAR_CONTROL_REGISTERS];
	uint32_t              ppc;         // the instruction being executed
	int64_t               accumulator;
	uint8_t               is_dsp;
	int32_t               icount;
	int32_t               bank_swap_icount;   // icount of the instruction after an exchange; -1000: none
	const jaguar_op_func *table;
	void (*host_int_func)(running_device *device);
	running_device *      device;
	address_space *       program;
	// A taken jump leaves its target here; the loop then runs the delay
	// slot and moves PC there.
	uint32_t              delay_target;
	uint8_t               delay_pending;
	log_once              logged;      // an IMACN of its own was logged since the reset
};

void jaguargpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void jaguardsp_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Control register offset (0-9; 0 above), without side effects; either core.
uint32_t jaguar_control_r(running_device *device, offs_t offset);
// Writes the mem_mask bits of control register offset (0-7) with their effects.
void jaguar_gpu_control_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
void jaguar_dsp_control_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
