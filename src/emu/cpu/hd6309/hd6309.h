// hd6309.h - the Hitachi 6309 CPU core (device type HD6309).
//
// A 6809 with a second accumulator W (E:F), the 32-bit Q (D:W), a transfer
// register V, a zero register and a mode register MD. Program space 0 is
// 16-bit big-endian. Input lines: 0 IRQ and 1 FIRQ (levels), 32 NMI (edge,
// ignored until S has been loaded by LDS or LEAS).
//
//   idx  register  text       idx  register  text
//   1    PC        PC:%04X    8    Y         Y:%04X
//   2    S         S:%04X     9    DP        DP:%02X
//   3    CC        CC:%02X    10   E         E:%02X
//   4    A         A:%02X     11   F         F:%02X
//   5    B         B:%02X     12   V         V:%04X
//   6    U         U:%04X     13   MD        MD:%02X
//   7    X         X:%04X
//   0xFD S, 0xFE PC, 0xFF the previous PC
//
// MD: bit 0 native mode (native cycle tables, E and F in every entire-state
// frame), bit 1 FIRQ stacks the entire state, bit 6 set by the illegal-
// instruction trap, bit 7 by the division-by-zero trap. Both traps vector
// through FFF0.
//
// The execute loop keeps PC, CC, D, W, X and the cycle count in locals and
// stores them back before any handler runs. Opcodes and operands come from
// the program space's direct region, data through the inline 8-bit
// big-endian accessors, one call per byte.
#pragma once

#include "emu/cpu/m6809/m6809.h"

#include <cstdint>

enum
{
	HD6309_PC = 1, HD6309_S, HD6309_CC, HD6309_A, HD6309_B, HD6309_U, HD6309_X, HD6309_Y, HD6309_DP,
	HD6309_E, HD6309_F, HD6309_V, HD6309_MD
};

enum
{
	HD6309_IRQ_LINE = 0,
	HD6309_FIRQ_LINE = 1
};

// md bits.
enum
{
	HD6309_MD_NATIVE = 0x01, HD6309_MD_FIRQ_ENTIRE = 0x02, HD6309_MD_ILLEGAL = 0x40, HD6309_MD_DIVZERO = 0x80
};

struct hd6309_state
{
	m6809_pair       pc;
	m6809_pair       ppc;              // the instruction being executed
	m6809_pair       d;                // a = d.b.h, b = d.b.l
	m6809_pair       w;                // e = w.b.h, f = w.b.l
	m6809_pair       dp;               // DP in the high byte, low byte 0
	m6809_pair       u, s, x, y;
	uint8_t          cc;
	m6809_pair       v;
	uint8_t          md;
	uint8_t          irq_state[2];     // IRQ, FIRQ
	int32_t          pending_cycles;   // interrupt entries, charged at the next boundary
	cpu_irq_callback irq_callback;
	running_device * device;
	int32_t          icount;
	m6809_pair       ea;
	address_space *  program;
	uint8_t          int_state;        // M6809_CWAI, M6809_SYNC, M6809_LDS
	uint8_t          nmi_state;
	uint8_t          scratch_register; // bit-transfer register code 3
	uint8_t *        bit_registers[4]; // CC, A, B, the scratch byte
	const uint8_t *  cycles_page0;
	const uint8_t *  cycles_page10;
	const uint8_t *  cycles_page11;
	const uint8_t *  cycles_indexed;
	uint8_t          trapped;          // the running instruction took a trap and ends
	cpu_state_table  state_table;
};

// The get-info routine (MCONFIG_CPU_ADD(tag, hd6309_get_info, clock)).
void hd6309_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
