// tms7000.h - the Texas Instruments TMS7000 CPU core: device types tms7000,
// tms7000_swap_p46 (SWAP R0 reads P46 into A) and tms7000_exl (the
// Exelvision variant, named "TMS7000": its own execute loop and opcode
// table, the latter the TMS7000's timing; on chip only P0-P11, the rest
// of the peripheral file, 010Ch-01FFh, is the system's).
//
// Program space (0): 8-bit, 16 address bits, big-endian. The core puts its
// own memory in it, over the system's map:
//
//   0000h-007Fh  register file R0-R127 (A = R0, B = R1; a pair Rn is
//                R(n-1):Rn, the pair of R0 taking its high byte at FFFFh)
//   0080h-00FFh  nothing (writes are lost, reads are the space's no-op)
//   0100h-01FFh  peripheral file P0-P255:
//     P0  rw  interrupt control: 0 INT1 enable, 1 INT1 flag, 2 INT2 enable,
//             3 INT2 flag, 4 INT3 enable, 5 INT3 flag; a 1 written to a flag
//             clears it; reads show INT1 and INT3 while their lines are high
//     P2  rw  timer 1: write the reload (and the count), read the count
//     P3  rw  timer 1 control (7 run, 6 external clock, 4-0 prescaler);
//             read the capture latch (loaded by INT3)
//     P4  r   port A (I/O 0); writes are ignored
//     P6  rw  port B (I/O 1)
//     P8  rw  port C (I/O 2), P9 its direction (1 = output)
//     P10 rw  port D (I/O 3), P11 its direction
//     other   plain latches
// I/O space (2): 8-bit, 8 address bits, ports A-D at 0-3.
//
//   idx  register  text
//   1    PC        PC:%04X
//   2    S         S:%02X
//   3    ST        ST:%02X   C 80, N 40, Z 20, I 10 (interrupts enabled)
//   4    Idle      Idle:%02X
//   5    T1CL      T1CL:%02X (capture latch)
//   6    T1PS      T1PS:%02X (prescaler count)
//   7    T1DEC     T1DEC:%02X (decrementer count)
//
// Input lines 0 INT1 (FFFCh), 1 INT2 (FFFAh; timer 1 too), 2 INT3 (FFF8h),
// served in that order while ST.I is set. An entry pushes ST and PC, clears
// ST and costs 19 cycles (17 from IDLE). Timer 1 ticks every 16 cycles of
// the instruction counter, no scheduler timer involved.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	TMS7000_PC = 1, TMS7000_SP, TMS7000_ST, TMS7000_IDLE, TMS7000_T1_CL, TMS7000_T1_PS, TMS7000_T1_DEC
};

enum
{
	TMS7000_IRQ1_LINE = 0, TMS7000_IRQ2_LINE = 1, TMS7000_IRQ3_LINE = 2
};

enum
{
	TMS7000_ST_C = 0x80, TMS7000_ST_N = 0x40, TMS7000_ST_Z = 0x20, TMS7000_ST_I = 0x10
};

struct tms7000_state
{
	uint16_t         pc;
	uint8_t          sp;
	uint8_t          sr;
	uint8_t          irq_state[3];
	uint8_t          rf[0x80];
	uint8_t          pf[0x100];
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
	int32_t          tick_trigger;       // the next 16-cycle tick of timer 1's clock
	uint8_t          t1_capture_latch;
	int8_t           t1_prescaler;
	int16_t          t1_decrementer;
	uint8_t          idle_state;
	uint8_t          swap_p46;           // the tms7000_swap_p46 type
};

// The get-info routines (MCONFIG_CPU_ADD(tag, tms7000_get_info, clock)).
void tms7000_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void tms7000_swap_p46_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void tms7000_exl_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Timer 1's external event input: one count when the timer runs on events.
void tms7000_t1_event(running_device *device);

// The cycles an opcode takes (a branch not taken; 4 for an undefined one).
int tms7000_opcode_cycles(uint8_t opcode);
bool tms7000_opcode_illegal(uint8_t opcode);

// The on-chip memory, as the core maps it.
uint8_t tms7000_internal_r(address_space *space, offs_t offset);
void tms7000_internal_w(address_space *space, offs_t offset, uint8_t data);
uint8_t tms70x0_pf_r(address_space *space, offs_t offset);
void tms70x0_pf_w(address_space *space, offs_t offset, uint8_t data);
