// s2650.h - the Signetics 2650.
//
// R0 and two banks of R1-R3 (PSL's RS selects one; reg[1..3] always hold the
// selected bank, reg[4..6] the other), the status bytes PSU (S sense 80h,
// F flag 40h, II 20h, SP 07h) and PSL (CC C0h, IDC 20h, RS 10h, WC 08h,
// OVF 04h, COM 02h, C 01h), and an eight-entry return-address stack that
// wraps. The program counter is the page (bits 13-14) and a 13-bit IAR that
// wraps inside it. Program space (0): 8 bits wide, 15 address bits,
// little-endian. I/O space (2): 9 bits, with reserved addresses:
//   100h  REDC/WRTC control port      101h  REDD/WRTD data port
//   102h  the sense input (read)      103h  the flag output: each change
//                                           of F writes its new value here
//   00h-FFh  REDE/WRTE extended I/O
//
// Cycles are clocks: 6 for a two-cycle instruction, 9 for three, 12 for
// four. Input line 0 is the interrupt request, a level: it is taken at the start of
// an execute call, or by CPSU and RETE, while II is clear, with
// the vector byte the acknowledge answers (a page-0 relative address, bit 7
// indirect); entry pushes the return address and sets II. Input line 1 is
// the sense input (PSU bit 7).
//
// Registers, by index: 1 PC, 2 PS (PSU:PSL), 3-9 R0 R1 R2 R3 R1' R2' R3',
// 10 HALT, 11 SI, 12 FO.
#pragma once

#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	S2650_PC = 1, S2650_PS, S2650_R0, S2650_R1, S2650_R2, S2650_R3, S2650_R1A, S2650_R2A, S2650_R3A,
	S2650_HALT, S2650_SI, S2650_FO
};

enum
{
	S2650_CTRL_PORT = 0x100, S2650_DATA_PORT = 0x101, S2650_SENSE_PORT = 0x102, S2650_FO_PORT = 0x103
};

enum
{
	S2650_INT_LINE = 0, S2650_SENSE_LINE = 1
};

struct s2650_cpustate
{
	uint16_t         ppc;
	uint16_t         page;
	uint16_t         iar;
	uint16_t         ea;
	uint8_t          psl;
	uint8_t          psu;
	uint8_t          r;
	uint8_t          reg[7];
	uint8_t          halt;
	uint8_t          ir;
	uint16_t         ras[8];
	uint8_t          irq_state;
	int32_t          icount;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
};

void s2650_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
