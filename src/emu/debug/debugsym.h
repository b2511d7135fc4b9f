// debugsym.h - the debugger's symbols.
//
// The machine-wide table (owner: the machine) holds the watchpoint values,
// the visible CPU's number, the first screen's beam and frame and ten
// temporary variables; each CPU's table (owner: the CPU, parent: the
// machine-wide table) holds its cycle counter, its unmapped-access logging
// switches, its registers and "curpc". Registers are read through the CPU's
// information routine at every use, so their values are always current.
#pragma once

#include "emu/debug/express.h"

#include <cstdint>

class running_machine;
class running_device;

#define DEBUG_TEMP_VARIABLES 10

// What the machine-wide symbols read and write; kept by the debugger core.
struct debug_symbol_values
{
	uint64_t        wpaddr;                        // byte address of the last watchpoint match
	uint64_t        wpdata;                        // data of the last write matched
	uint64_t        temp[DEBUG_TEMP_VARIABLES];    // temp0 to temp9
	running_device *visible_cpu;
	running_device *screen;                        // the first screen, or null
};

// The first video screen in device-list order, or null.
running_device *debug_symbols_first_screen(running_machine *machine);

// wpaddr, wpdata, cpunum, beamx, beamy, frame, temp0 to temp9. The table's
// owner is the machine; values outlives it.
void debug_symbols_add_global(symbol_table *table, debug_symbol_values *values);

// cycles; logunmap, logunmapd and logunmapi for the spaces the CPU has; a
// symbol per register text "name:value" (a leading "~" and white space
// dropped, lower case); curpc unless a register took that name. The table's
// owner is the CPU.
void debug_symbols_add_cpu(symbol_table *table, running_device *cpu);

// The symbol name of a register text: false when the text has no ":".
bool debug_symbols_register_name(const char *text, char *name, int size);
