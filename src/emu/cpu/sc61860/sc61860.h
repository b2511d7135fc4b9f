// sc61860.h - the Sharp SC61860 of the pocket computers.
//
// A 16-bit program space (code and external memory, 16-bit values stored
// high byte first) and 96 bytes of internal RAM, addressed by the 7-bit
// pointers P, Q and R. The first internal bytes are the working registers:
//
//   00 I   01 J   02 A   03 B   04 XL  05 XH  06 YL  07 YH
//   08 K   09 L   0A V   0B W   ...   5C port A  5D port B  5E F0  5F C
//
// R is the stack pointer (CALL and PUSH go down); DP the 16-bit data
// pointer; C and Z the flags. Block instructions count I + 1 or J + 1 bytes
// and leave I and J as they were. Relative jumps count from their operand
// byte: JRP n at a lands on a + 1 + n, JRM n on a + 1 - n.
//
// The machine connects through an interface record of eight optional
// routines: reset, brk and x are polled by TEST; ina and inb answer INA and
// INB (0 when absent); outa, outb and outc take internal bytes 5C, 5D and
// 5F on OUTA, OUTB and OUTC (nothing happens when absent).
//
// The 2 ms tick is counted in CPU cycles (clock / 500): each tick toggles
// the 2 ms flag; a count starting at 256 ticks toggles the 512 ms flag when
// it runs out and restarts at 128. TEST n builds the status byte
//   bit 0 512 ms flag, bit 1 2 ms flag, bit 3 brk(), bit 6 reset(), bit 7 x()
// and sets Z when (status & n) is 0.
//
// Timing in CPU cycles per instruction from the data sheet; block forms add
// a cost per byte, taken jumps their extra cycles. No interrupts.
//
// Reset: PC, DP, P, Q, R and the flags 0, the timer flags clear and its
// count at 256; the internal RAM keeps its bytes.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/sc61860/sc61860dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SC61860_PC = 1, SC61860_DP, SC61860_P, SC61860_Q, SC61860_R, SC61860_CARRY, SC61860_ZERO,
	SC61860_I, SC61860_J, SC61860_A, SC61860_B, SC61860_X, SC61860_Y, SC61860_H
};

struct sc61860_interface
{
	int (*reset)(running_device *device);
	int (*brk)(running_device *device);
	int (*x)(running_device *device);
	uint8_t (*ina)(running_device *device);
	void (*outa)(running_device *device, uint8_t data);
	uint8_t (*inb)(running_device *device);
	void (*outb)(running_device *device, uint8_t data);
	void (*outc)(running_device *device, uint8_t data);
};

const int SC61860_INTERNAL_RAM = 96;

struct sc61860_state
{
	uint8_t                   ram[128];    // 0x00-0x5F the internal RAM; the rest catches stray pointers
	uint16_t                  PC, DP;
	uint8_t                   P, Q, R;
	uint8_t                   carry, zero;
	uint8_t                   H;           // PTC's case count for the following ETC
	uint8_t                   t2ms, t512ms;
	uint16_t                  tick_count;  // ticks to the next 512 ms toggle
	int32_t                   tick_cycles; // cycles to the next 2 ms tick
	int32_t                   tick_period;
	const sc61860_interface * intf;
	running_device *          device;
	address_space *           program;
	cpu_state_table           state_table;
	int32_t                   icount;
};

void sc61860_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
#define SC61860 sc61860_get_info

// The 96 bytes of the CPU's internal RAM.
uint8_t *sc61860_internal_ram(running_device *device);

// One 2 ms tick (the core calls it itself every clock / 500 cycles).
void sc61860_2ms_tick(running_device *device);
