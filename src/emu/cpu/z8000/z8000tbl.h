// z8000tbl.h - the Z8000 core's opcode table: one entry per first
// instruction word, with what the disassembler reads of it.
#pragma once

#include <cstdint>

struct z8000_state;
typedef void (*z8000_opcode_func)(z8000_state *cpustate);

// One opcode-table entry.
struct Z8000_exec
{
	z8000_opcode_func opcode;      // null: the illegal-opcode handler
	int               cycles;
	int               size;        // in words, 1 to 3
	const char *      dasm;        // disassembly template
	uint32_t          dasmflags;   // 0, DASM_FLAG_STEP_OVER or DASM_FLAG_STEP_OUT
};

// One range of the static instruction list: every step-th word from beg to
// end. A list ends with an entry whose dasm is null.
struct Z8000_init
{
	int               beg, end, step;
	int               size;
	int               cycles;
	z8000_opcode_func opcode;
	const char *      dasm;
	uint32_t          dasmflags;
};

// The 65,536 entries, in the process-wide pool; null until built.
extern Z8000_exec *z8000exec;

// Zero, sign and parity flags of every byte value (FCW bits Z 0x40,
// S 0x20, P/V 0x10).
extern uint8_t z8000_zsp[256];

// The core's instruction list (z8000.cpp).
extern const Z8000_init z8000_core_list[];

// Builds the table from the core's instruction list, once.
void z8000_init_tables();

// Builds the table anew from a list: every entry gets the default (size 1,
// 4 cycles, ".word   %#w0", no flags), then each range is written over it,
// logging "Z8000 opcode %04x clash '%s'\n" for every index taken before.
void z8000_init_tables_from(const Z8000_init *list);
