// ssp1601.h - the Samsung SSP1601 digital signal processor.
//
// Two word-addressed, big-endian 16-bit spaces: program (16 address bits,
// mapped by the system) and I/O (4 bits: registers EXT0-EXT6 at words 0-6,
// and word 7 behind AL, whose accesses the system sees too). The internal
// RAM, two banks of 256 words, lives in the core.
//
// Registers, by index (the instruction's register numbers where it has
// them): 1 X, 2 Y, 3 A (all 32 bits; instructions load and read its high
// half), 4 ST, 5 SP (entries on the six-level stack), 6 PC, 7 P (X * Y * 2,
// signed; read only), 15 AL (A's low half), 16-23 the pointers R0-R7 (R3 and
// R7 hold nothing: they address RAM words 0-3 by their modifier), 24-29 the
// stack entries. ST's integer answer is CPUINFO_REGISTER + SSP_ST (0x4059).
//
// ST: bits 0-2 RPL (the modulo of the "+" and "-" modifiers, 2^RPL words;
// 0: none), bits 5-6 read by the system, bit 7 IE, bit 8 OP, bits 12-15 the
// flags L, Z, OV, N. The general-purpose inputs and DIOF read low.
//
// One cycle per instruction word. Reset: PC = 400h (the first word after
// the internal instruction RAM of the SVP's map), ST = 0, stack empty. No
// interrupt input is modelled.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/ssp1601/ssp1601d.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SSP_X = 1, SSP_Y, SSP_A, SSP_ST, SSP_SP, SSP_PC, SSP_P,
	SSP_AL = 15,
	SSP_R0 = 16, SSP_R1, SSP_R2, SSP_R3, SSP_R4, SSP_R5, SSP_R6, SSP_R7,
	SSP_STK0 = 24, SSP_STK1, SSP_STK2, SSP_STK3, SSP_STK4, SSP_STK5
};

// ST bits.
enum
{
	SSP_ST_RPL = 0x0007, SSP_ST_IE = 0x0080, SSP_ST_OP = 0x0100,
	SSP_ST_L = 0x1000, SSP_ST_Z = 0x2000, SSP_ST_OV = 0x4000, SSP_ST_N = 0x8000
};

struct ssp1601_state
{
	uint32_t       A;
	uint16_t       X, Y, ST, PC, PPC;
	uint16_t       stack[6];
	uint8_t        sp;        // entries in use, 0-6
	uint8_t        r[8];      // r3 and r7 unused
	uint16_t       ram[2][256];
	int32_t        icount;
	running_device *device;
	address_space  *program;
	address_space  *io;
};

void ssp1601_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
