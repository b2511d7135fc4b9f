// z80.h - the Zilog Z80 CPU core.
//
// An 8-bit processor with a 16-bit program space (0) and a 16-bit I/O space
// (2); port addresses carry A or B in their high byte. One IRQ line (0) and
// the NMI (line 32). Registers, by state-table index:
//
//   idx  symbol  field            idx  symbol  field
//   0    PC      PC               15   AF2     af2
//   1    SP      SP               16   BC2     bc2
//   2-8  A..L    halves (hidden)  17   DE2     de2
//   9    AF      AF               18   HL2     hl2
//   10   BC      BC               19   R       r_export (bits 0-6 of r, bit 7 of r2)
//   11   DE      DE               20   I       i
//   12   HL      HL               21   IM      im (0-2; 3 acts as 0)
//   13   IX      IX               22   IFF1    iff1
//   14   IY      IY               23   IFF2    iff2
//   29   WZ      WZ (MEMPTR)      24   HALT    halt
//   0xFE GENPC, 0xFD GENSP, 0xFF GENPCBASE (prvpc), all hidden
//
// Reset: PC = I = R = 0, WZ = 0, interrupts disabled, not halted; IM, SP
// and the other registers keep their values (after power-on AF = 0040,
// IX = IY = FFFF).
//
// While a timeslice runs the hot registers live in the execute loop: memory
// handlers see the current PC, port handlers see (and may change) every
// register, and the debugger hook gets them all. The cycle counter always
// lives in the state, so the scheduler may shorten a slice from a handler.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct _z80_daisy_state;

// A 16-bit register in a 32-bit word; bits 16-31 stay zero.
union z80_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

enum
{
	Z80_PC = 0, Z80_SP, Z80_A, Z80_B, Z80_C, Z80_D, Z80_E, Z80_H, Z80_L,
	Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_IX, Z80_IY,
	Z80_AF2, Z80_BC2, Z80_DE2, Z80_HL2,
	Z80_R, Z80_I, Z80_IM, Z80_IFF1, Z80_IFF2, Z80_HALT,
	Z80_WZ = 29
};

// Flag bits of F.
enum
{
	Z80_CF = 0x01, Z80_NF = 0x02, Z80_PF = 0x04, Z80_VF = Z80_PF, Z80_XF = 0x08,
	Z80_HF = 0x10, Z80_YF = 0x20, Z80_ZF = 0x40, Z80_SF = 0x80
};

struct z80_state
{
	z80_pair   prvpc;          // instruction being executed; ~0 while accepting an interrupt
	z80_pair   PC;
	z80_pair   SP;
	z80_pair   AF;
	z80_pair   BC;
	z80_pair   DE;
	z80_pair   HL;
	z80_pair   IX;
	z80_pair   IY;
	z80_pair   WZ;
	z80_pair   af2;
	z80_pair   bc2;
	z80_pair   de2;
	z80_pair   hl2;
	uint8_t    r;              // counts every opcode fetch, all 8 bits
	uint8_t    r2;             // bit 7 of R as last loaded
	uint8_t    iff1;
	uint8_t    iff2;
	uint8_t    halt;           // PC then points at the HALT opcode
	uint8_t    im;
	uint8_t    i;
	uint8_t    nmi_state;
	uint8_t    nmi_pending;    // an NMI edge waits
	uint8_t    irq_state;      // what the interrupt check sees: the line ORed with the daisy chain's summary
	uint8_t    irq_line;       // the IRQ input as the machine drives it
	uint8_t    after_ei;       // the next interrupt check is skipped
	uint32_t   ea;             // effective address of the last memory operand
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t    icount;
	_z80_daisy_state *daisy;
	cpu_state_table  state_table;
	uint8_t    r_export;
	cpu_handler_view<10> view;   // the registers memory handlers were shown (z80.cpp)
	const uint8_t *cycles_op;
	const uint8_t *cycles_cb;
	const uint8_t *cycles_ed;
	const uint8_t *cycles_xy;
	const uint8_t *cycles_xycb;
	const uint8_t *cycles_ex;
};

// The core's get-info routine (MCONFIG_CPU_ADD(tag, z80_get_info, clock)).
void z80_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Test seam: the execute routine with the debugger hook compiled out; it
// never reads the debug flags (tests/runners/z80cpm -hookcheck times it).
int32_t z80_execute_unhooked(running_device *device, int32_t cycles);

// Replaces the cycle tables of one Z80 (256 bytes each, kept alive by the
// caller); a null pointer restores that built-in table.
void z80_set_cycle_tables(running_device *device, const uint8_t *op, const uint8_t *cb, const uint8_t *ed,
                          const uint8_t *xy, const uint8_t *xycb, const uint8_t *ex);
// The six built-in tables in that order (base, CB, ED, DD/FD, DD CB, extra).
void z80_get_standard_cycle_tables(const uint8_t *tables[6]);

/* ----- flag tables, shared by the Z80-family cores ----- */

// Built by the first init of a Z80 (the two large ones live in the
// process-wide pool until the next exit); indexed by result.
extern uint8_t z80_flags_sz[256];       // S, Z, Y, X
extern uint8_t z80_flags_sz_bit[256];   // as sz; 0 also sets P/V
extern uint8_t z80_flags_szp[256];      // sz plus even parity
extern uint8_t z80_flags_inc[256];      // after an increment
extern uint8_t z80_flags_dec[256];      // after a decrement
// Indexed by (carry-in << 16) | (old << 8) | new, 131,072 bytes each.
constexpr uint32_t Z80_FLAG_TABLE_SIZE = 2 * 256 * 256;
extern uint8_t *z80_flags_add;
extern uint8_t *z80_flags_sub;

// Builds the small tables above and, given two buffers of
// Z80_FLAG_TABLE_SIZE bytes, the add and subtract tables into them.
void z80_build_flag_tables(uint8_t *add, uint8_t *sub);
