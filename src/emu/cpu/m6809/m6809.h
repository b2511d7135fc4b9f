// m6809.h - the Motorola 6809 CPU core (device types M6809 and M6809E).
//
// An 8-bit processor with a 16-bit big-endian program space (0). Input
// lines: 0 IRQ and 1 FIRQ (levels, checked when they become active and at
// the points that change the masks), 32 NMI (edge, ignored until S has been
// loaded once). The M6809E is the same core at clock divider 4.
//
//   idx  register  text       idx  register  text
//   1    PC        PC:%04X    6    U         U:%04X
//   2    S         S:%04X     7    X         X:%04X
//   3    CC        CC:%02X    8    Y         Y:%04X
//   4    A         A:%02X     9    DP        DP:%02X
//   5    B         B:%02X
//   0xFD S, 0xFE PC, 0xFF the previous PC
//
// CC bits: E 80 (entire state stacked), F 40 (FIRQ mask), H 20, I 10 (IRQ
// mask), N 08, Z 04, V 02, C 01. Reset: DP = 0, F and I set (the other CC
// bits kept), PC from FFFE/FFFF, NMI disarmed; A, B, X, Y, U, S kept.
//
// The execute loop keeps PC, CC, D, X and the cycle count in locals and
// stores them back before any handler runs, so a memory handler sees and may
// change every register. Opcodes and operands come from the program space's direct
// region, data through the inline 8-bit big-endian accessors, one call per
// byte. Cycles are charged per instruction from tables; interrupt entries
// taken between slices are charged at the next slice (pending_cycles).
//
// Deviation kept from the reference behaviour: TFR and EXG between an 8-bit
// and a 16-bit register move 0xFF (0x00FF into a 16-bit one), where the chip
// puts 0xFF in the high byte only.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	M6809_PC = 1, M6809_S, M6809_CC, M6809_A, M6809_B, M6809_U, M6809_X, M6809_Y, M6809_DP
};

enum
{
	M6809_IRQ_LINE = 0,
	M6809_FIRQ_LINE = 1
};

enum
{
	M6809_CC_E = 0x80, M6809_CC_F = 0x40, M6809_CC_H = 0x20, M6809_CC_I = 0x10,
	M6809_CC_N = 0x08, M6809_CC_Z = 0x04, M6809_CC_V = 0x02, M6809_CC_C = 0x01
};

// int_state bits.
enum
{
	M6809_CWAI = 0x08, M6809_SYNC = 0x10, M6809_LDS = 0x20
};

// The optional static configuration.
struct m6809_config
{
	uint8_t decrypt_first_byte_only;   // the byte after 0x10/0x11 comes from the raw region
};

// A 16-bit register with its bytes (host little-endian: l is the low byte).
union m6809_pair
{
	uint16_t w;
	struct { uint8_t l, h; } b;
};

struct m6809_state
{
	m6809_pair          pc;
	m6809_pair          ppc;             // the instruction being executed
	m6809_pair          d;               // a = d.b.h, b = d.b.l
	m6809_pair          dp;              // DP in the high byte, low byte 0
	m6809_pair          u, s, x, y;
	uint8_t             cc;
	uint8_t             irq_state[2];    // IRQ, FIRQ
	int32_t             pending_cycles;  // interrupt entries, charged at the next boundary
	cpu_irq_callback    irq_callback;
	running_device *    device;
	const m6809_config *config;
	int32_t             icount;
	m6809_pair          ea;
	address_space *     program;
	uint8_t             int_state;       // M6809_CWAI, M6809_SYNC, M6809_LDS
	uint8_t             nmi_state;
	cpu_state_table     state_table;
	log_once            logged;          // the pages whose illegal opcodes were logged since the reset
};

// The get-info routines (MCONFIG_CPU_ADD(tag, m6809_get_info, clock)).
void m6809_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6809e_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
