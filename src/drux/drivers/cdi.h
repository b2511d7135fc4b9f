// cdi.h - the CD-i (Mono-I): the driver state that holds the register
// blocks of its four custom chips, shared by the record (drivers/cdi.cpp),
// the SCC68070 peripherals (machine/cdi070.cpp), the CDIC
// (machine/cdicdic.cpp), the slave (machine/cdislave.cpp) and the MCD212
// (video/mcd212.cpp).
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "drux/machine/cdi070.h"
#include "drux/machine/cdicdic.h"
#include "drux/machine/cdislave.h"
#include "drux/video/mcd212.h"

#include <cstdint>

struct bitmap_t;
struct running_device;

constexpr uint32_t CDI_CPU_CLOCK = 15000000;
constexpr uint32_t CDI_PLANAR_BYTES = 0x80000;   // each planar bank

struct cdi_state
{
	DRIVER_STATE_ALLOC(cdi_state)

	uint16_t *planar_ram[2];          // banks 0 (0x000000) and 1 (0x200000)
	running_device *dmadac[2];        // "dac1" left, "dac2" right
	bitmap_t *lcd_bitmap;             // 192 x 22 front panel

	scc68070_regs scc68070;
	cdic_regs cdic;
	slave_regs slave;
	mcd212_regs mcd212;
	mcd212_ab_tables mcd212_ab;       // the decoder's conversion tables
};

inline cdi_state *cdi_get_state(running_machine *machine)
{
	return static_cast<cdi_state *>(machine->driver_data);
}

// The driver's log: levels 0-5 go to the error log as "%08x: %s" with the
// main CPU's program counter; higher levels are dropped.
void verboselog(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));

// A saved item of the chips under "globals", named by its field path.
inline void cdi_save_item(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}
#define CDI_SAVE_FIELD(machine, prefix, regs, field) \
	cdi_save_item(machine, prefix #field, &(regs)->field, sizeof((regs)->field))

void machine_start_cdi(running_machine *machine);
void machine_reset_cdi(running_machine *machine);
