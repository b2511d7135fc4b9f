// m4510.h - the 4510: a 65CE02 (Z register, base page B, 16-bit stack mode,
// 16-bit branches, word instructions) with the MAP translation of its 16-bit
// logical space into a 20-bit physical one and a 6510-style port at physical
// 0 and 1. Device type "M4510".
//
// Translation: physical = logical + block_offset[logical >> 13]. MAP sets
// map_low = X:A and map_high = Z:Y; bits 12-15 of each select blocks 0-3
// (4-7), whose offset becomes (word & 0FFF) << 8, the others 0.
//
// Every bus access is one cycle (the opcode and operand fetches, dummy
// accesses included); interrupt entry costs 12. Input lines: 0 IRQ (level),
// 32 NMI (on the change to asserted; taken inside the set-info call).
// Registers, by index:
//
//   idx     register   read / write
//   1       PC         16 bits
//   2       S          low byte of sp (the stack page stays)
//   3-7     P A X Y Z  bytes
//   8       B          the base page (high byte of zp)
//   9       EA         16 bits
//   10      ZP         the whole zp word, B included
//   13, 14  M0, M1     map_low, map_high; a write does not remap
//   15-22   offsets    block_offset[0..7], 32 bits; a write remaps at once
//
// Port (the core's own map, physical 0000-0001):
//
//   addr  r/w  register   reset
//   0000  r/w  ddr        00 (all inputs)
//   0001  r/w  port       FF; reads (port AND ddr) OR (inputs AND NOT ddr),
//                         inputs 0 without a port_read routine
//   every write hands port_write (port AND ddr) OR NOT ddr.
//
// Reset reads its vector through block 7's offset as it stands, then maps
// logical E000-FFFF to physical 2E000 (map_high 8200). The registers, the
// mapping and the port go into save states, so a loaded machine comes back
// with the mapping it was saved with.
#pragma once

#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	M4510_PC = 1, M4510_S, M4510_P, M4510_A, M4510_X, M4510_Y, M4510_Z, M4510_B, M4510_EA, M4510_ZP,
	M4510_MEM_LOW = 13, M4510_MEM_HIGH, M4510_OFFSET0, M4510_OFFSET7 = M4510_OFFSET0 + 7
};

enum
{
	M4510_IRQ_LINE = 0
};

enum
{
	M4510_EF = 0x20   // 8-bit stack within its page
};

// The port as seen from outside, inputs pulled high.
enum
{
	CPUINFO_M4510_PORT = DEVICE_INFO_DEVICE_SPECIFIC   // 0x8000
};

// The device's static configuration (optional; a null entry keeps its
// default). The memory hooks are accepted and never called.
struct m4510_interface
{
	m6502_read_indexed_func  read_indexed_func;
	m6502_write_indexed_func write_indexed_func;
	m6510_port_read_func     port_read;    // (device, 0): the input lines
	m6510_port_write_func    port_write;   // (device, 0, output)
};

struct m4510_state;
typedef void (*m4510_op_func)(m4510_state *m);

struct m4510_state
{
	const m4510_op_func *opcodes;
	m6502_pair           ppc;
	m6502_pair           pc;
	m6502_pair           sp;                  // stack page : S
	m6502_pair           zp;                  // B : base-page offset
	m6502_pair           ea;
	uint8_t              a, x, y, z, p;
	uint8_t              interrupt_inhibit;   // from MAP to EOM: no IRQ is taken
	uint8_t              pending_irq;
	uint8_t              after_cli;
	uint8_t              nmi_state;
	uint8_t              irq_state;
	uint16_t             map_low;             // X:A of the last MAP
	uint16_t             map_high;            // Z:Y of the last MAP
	uint32_t             block_offset[8];
	cpu_irq_callback     irq_callback;
	running_device *     device;
	address_space *      program;
	int32_t              icount;
	uint8_t              ddr;
	uint8_t              port;
	m6510_port_read_func  port_read;
	m6510_port_write_func port_write;
	uint8_t              executing;           // inside the execute routine
	int32_t              carried;             // cycles of an NMI taken between slices, for the next count
	uint16_t             ppc_view;            // the previous PC as the register table shows it; a write stops here
	cpu_state_table      state_table;
};

void m4510_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

uint8_t m4510_read_0000(address_space *space, offs_t offset);
void m4510_write_0000(address_space *space, offs_t offset, uint8_t data);
