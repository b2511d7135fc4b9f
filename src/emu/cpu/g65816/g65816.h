// g65816.h - the 65C816 core: device types G65C816 and 5A22.
//
// One core, two device types that differ only in their name and in the
// cycles charged (the 5A22 figures leave the time of each memory access to
// the machine's handlers). A 24-bit program space (0), 8 bits wide; every
// byte (opcodes, operands, pointers, data, stack) is one accessor call, in
// program order; there is no direct region, but a machine may give the
// opcode and operand fetches of an address range a reader of its own.
//
// The state table's registers, by index (read / write):
//
//   idx  register  text       read           write
//   1    PC        PC:%06X    PB:PC          low 16 bits (PB unchanged)
//   2    S         S:%04X     s              native 16 bits; E 0x100 | low byte
//   3    P         P:%02X     composed P     flags; M, X only in native mode
//   4    A         A:%04X     b | a          a (8-bit: a = low byte, b = high)
//   5,6  X, Y      X:%04X     x, y           at the index width
//   7,8  PB, DB    PB:%02X    bank number    bank number
//   9    D         D:%04X     d              16 bits
//   10   E         E:%d       flag_e         not written (XCE and reset only)
//   11   NMI       NMI:%X     line_nmi       drives the NMI line
//   12   IRQ       IRQ:%X     line_irq       drives the IRQ line
//   0xFD the stack pointer, 0xFE PB:PC (a write sets PB and PC)
//
// Input lines: 1 IRQ (level; taken before the next instruction while I is
// clear, then cleared), 2 NMI (on the edge; serviced inside the set-info
// call), 3 ABORT, 5 RDY, 6 RESET (no effect), 4 SO (sets V).
//
// P: N 80, V 40, M 20, X 10, D 08, I 04, Z 02, C 01; in emulation mode bit 5
// reads 1 and bit 4 is B (clear in the pushes of IRQ and NMI). Reset: E = 1,
// M, X, I set, D clear, D = PB = DB = 0, S = 01FF, PC from 00:FFFC; an
// accumulator 16 bits wide is split first (b = high byte).
//
// Five execution sets, one compiled set of handlers each (no width test at
// run time): M0X0, M0X1, M1X0, M1X1 (native, accumulator and index widths)
// and E (emulation). A change of mode switches the five routine pointers and
// ends the execute call after the instruction.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	G65816_PC = 1, G65816_S, G65816_P, G65816_A, G65816_X, G65816_Y, G65816_PB, G65816_DB, G65816_D, G65816_EMU,
	G65816_NMI_STATE, G65816_IRQ_STATE
};

enum
{
	G65816_LINE_IRQ = 1,
	G65816_LINE_NMI = 2,
	G65816_LINE_ABORT = 3,
	G65816_LINE_SO = 4,
	G65816_LINE_RDY = 5,
	G65816_LINE_RESET = 6
};

// Execution sets, as indexes of g65816_mode_table.
enum
{
	G65816_M0X0 = 0, G65816_M0X1 = 1, G65816_M1X0 = 2, G65816_M1X1 = 3, G65816_E = 4
};

enum
{
	G65816_TYPE_G65C816 = 0,
	G65816_TYPE_5A22 = 1
};

typedef uint8_t (*g65816_vector_reader)(address_space *space, offs_t address);
typedef uint8_t (*g65816_fetch_reader)(address_space *space, offs_t address);

struct g65816_cpu_state;
typedef void (*g65816_op_func)(g65816_cpu_state *s);
typedef uint32_t (*g65816_get_reg_func)(g65816_cpu_state *s, int index);
typedef void (*g65816_set_reg_func)(g65816_cpu_state *s, int index, uint32_t value);
typedef void (*g65816_set_line_func)(g65816_cpu_state *s, int line, int level);
typedef int32_t (*g65816_execute_func)(g65816_cpu_state *s, int32_t cycles);

struct g65816_cpu_state
{
	uint32_t a;          // 16-bit accumulator: all of it; 8-bit: the low byte
	uint32_t b;          // 8-bit accumulator: the high byte in bits 8-15; else 0
	uint32_t x, y;
	uint32_t s;          // emulation mode: 0x100 | low byte
	uint32_t pc;         // 16 bits within the program bank
	uint32_t ppc;        // PC of the instruction being executed
	uint32_t pb, db;     // bank << 16
	uint32_t d;
	uint32_t flag_e;     // 1: emulation mode
	uint32_t flag_m;     // 0x20: 8-bit accumulator
	uint32_t flag_x;     // 0x10: 8-bit index registers
	uint32_t flag_n;     // bit 7
	uint32_t flag_v;     // bit 7
	uint32_t flag_d;     // 8
	uint32_t flag_i;     // 4
	uint32_t flag_z;     // zero: Z set
	uint32_t flag_c;     // bit 8
	uint32_t line_irq;   // asserted and not yet taken
	uint32_t line_nmi;   // asserted since the last clear
	uint32_t ir;         // the opcode last fetched
	uint32_t irq_delay;
	uint32_t stopped;    // 1: WAI, 2: STP

	cpu_irq_callback     irq_callback;
	running_device *     device;
	address_space *      program;
	g65816_vector_reader read_vector;   // IRQ vector bytes, or null
	g65816_fetch_reader  read_fetch;    // opcode and operand bytes at (address & fetch_mask) == fetch_match
	uint32_t             fetch_mask, fetch_match;   // 0 and 1 (never) without a reader

	const g65816_op_func *opcodes;      // of the current set
	g65816_get_reg_func   get_reg;
	g65816_set_reg_func   set_reg;
	g65816_set_line_func  set_line;
	g65816_execute_func   execute;
	const uint8_t *       cycles;       // base cost per opcode, this set and CPU type

	uint32_t source, destination;       // scratch of the handlers
	int32_t  icount;
	uint32_t cpu_type;                  // G65816_TYPE_*
	int32_t  cycle_unit;                // 1 on the G65C816, 6 on the 5A22
	int32_t  carried;                   // an NMI's cycles taken between calls, for the next count
	uint32_t executing;                 // inside the execute routine

	// the state table and the values it shows that no field holds as shown
	cpu_state_table state_table;
	uint32_t pc_view, genpc_view, p_view, a_view, e_view, nmi_view, irq_view;
};

// The routines of one execution set.
struct g65816_mode_routines
{
	const g65816_op_func *opcodes;
	g65816_get_reg_func   get_reg;
	g65816_set_reg_func   set_reg;
	g65816_set_line_func  set_line;
	g65816_execute_func   execute;
};

extern const g65816_mode_routines g65816_mode_table[5];

// Installs the routines of set index (and its cycle table).
void g65816_select_mode(g65816_cpu_state *s, int index);
// Reinstalls the routines of the set the flags select.
void g65816_post_load(running_machine *machine, void *param);

// P from the flag fields, and the flags from a byte (M and X not applied).
inline uint32_t g65816_compose_p(const g65816_cpu_state *s)
{
	return s->flag_x | s->flag_m | s->flag_d | s->flag_i | (s->flag_n & 0x80) | ((s->flag_v >> 1) & 0x40) |
	       ((s->flag_c >> 8) & 1) | (s->flag_z == 0 ? 2 : 0);
}

inline void g65816_load_flags(g65816_cpu_state *s, uint32_t p)
{
	s->flag_n = p;
	s->flag_v = p << 1;
	s->flag_d = p & 8;
	s->flag_i = p & 4;
	s->flag_z = (p & 2) ? 0 : 1;
	s->flag_c = p << 8;
}

// The get-info routines (MCONFIG_CPU_ADD(tag, g65816_get_info, clock)).
void g65816_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void g5a22_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// A machine's reader of the IRQ vector bytes; null restores the plain read.
void g65816_set_vector_reader(running_device *device, g65816_vector_reader reader);
// A machine's reader of the opcode and operand bytes at the addresses whose
// AND with mask is match (its opcode-fetch path there); other fetches and
// every data access stay plain reads. Null restores the plain read.
void g65816_set_fetch_reader(running_device *device, g65816_fetch_reader reader, uint32_t mask, uint32_t match);
