// sm8500.h - the Sharp SM8500 CPU core.
//
// One 16-bit program space of bytes; words are big-endian in memory and in
// registers. Every data access goes over the bus, the register file too:
// the byte registers r0-r7 and the pairs rr0-rr14 live at (PS0 AND F8h) + n
// of addresses 00h-FFh, a register operand R is the address R itself, and
// byte-indirect (@r, (r)+, d(r), -(r)) addresses stay in 00h-FFh. The core
// registers below (addresses 10h-23h) are the core's own: a machine maps its
// 00h-7Fh to handlers that forward them here through the register indexes.
// The core also keeps a 128-byte register file for those handlers
// (DEVICE_INFO_DEVICE_SPECIFIC_PTR answers it).
//
//   idx  register          idx  addr register     idx  addr register
//   1    PC                13   10h  IE0          22   1Ah  CKC
//   2    SP (SPH:SPL)      14   11h  IE1          23   1Ch  SPH
//   3    PS (PS0:PS1)      15   12h  IR0          24   1Dh  SPL
//   4-11 RR0-RR14 (the     16   13h  IR1          25   1Eh  PS0
//        current window)   17-20 14h-17h P0-P3    26   1Fh  PS1
//                          21   19h  SYS          27-30 20h-23h P0C-P3C
//
// PS0: bits 7-3 register pointer, bits 2-0 interrupt mask level (kept).
// PS1: C 80h, Z 40h, S 20h, V 10h, D 08h (last operation a subtraction),
// H 04h, BF 02h (bit accumulator), I 01h (interrupts enabled).
//
// Interrupts: asserting input line n (0-15) sets its request bit (IR0 bit n,
// IR1 bit n - 8). The lowest requested line whose IE bit is set is taken
// when I is set: its request bit clears, PC (low byte first, so the word
// reads big-endian) and PS1 are pushed, I clears and PC is the word at
// 1000h + 2n. IRET pops PS1 and PC. A request, enabled or not, ends HALT
// and STOP. Reset: PC 1020h, SP, PS and the core registers 0.
//
// Cycles: 2 per byte fetched and per byte of data read or written outside
// the register file, plus internal steps (16-bit ALU 2, MULT 12, DIV 24, a
// taken branch 4, a taken JMP cc 2, an interrupt 12). After each
// instruction the configuration's timer and DMA routines are told its
// cycles.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SM8500_PC = 1, SM8500_SP, SM8500_PS, SM8500_RR0, SM8500_RR2, SM8500_RR4, SM8500_RR6, SM8500_RR8,
	SM8500_RR10, SM8500_RR12, SM8500_RR14,
	SM8500_IE0 = 13, SM8500_IE1, SM8500_IR0, SM8500_IR1, SM8500_P0, SM8500_P1, SM8500_P2, SM8500_P3,
	SM8500_SYS, SM8500_CKC, SM8500_SPH, SM8500_SPL, SM8500_PS0, SM8500_PS1, SM8500_P0C, SM8500_P1C,
	SM8500_P2C, SM8500_P3C
};

enum : uint8_t
{
	SM8500_FLAG_C = 0x80, SM8500_FLAG_Z = 0x40, SM8500_FLAG_S = 0x20, SM8500_FLAG_V = 0x10,
	SM8500_FLAG_D = 0x08, SM8500_FLAG_H = 0x04, SM8500_FLAG_B = 0x02, SM8500_FLAG_I = 0x01
};

// The input lines the Game.com wires.
enum
{
	SM8500_DMA_INT = 1, SM8500_TIM0_INT = 2, SM8500_TIM1_INT = 6, SM8500_CLOCK_INT = 7
};

// The register index of core-register address a (10h-23h), or 0 for 18h and 1Bh.
constexpr int sm8500_register_index(unsigned a)
{
	return (a >= 0x10 && a <= 0x17) ? int(a - 0x10 + SM8500_IE0)
	     : (a == 0x19 || a == 0x1a) ? int(a - 0x19 + SM8500_SYS)
	     : (a >= 0x1c && a <= 0x23) ? int(a - 0x1c + SM8500_SPH) : 0;
}

typedef void (*sm8500_cycles_func)(running_device *device, int cycles);

// The device's static configuration.
struct sm8500_config
{
	sm8500_cycles_func dma_func;     // or null
	sm8500_cycles_func timer_func;   // or null
};

struct sm8500_state
{
	uint16_t pc, sp;
	uint8_t  ps0, ps1;
	uint8_t  ie0, ie1, ir0, ir1;
	uint8_t  p[4], pc_ctl[4];
	uint8_t  sys, ckc;
	uint8_t  halted;
	uint8_t  register_file[128];
	int32_t  icount;
	sm8500_cycles_func dma_func, timer_func;
	cpu_irq_callback irq_callback;
	running_device *device;
	address_space *program;
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, sm8500_get_info, clock)).
void sm8500_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
