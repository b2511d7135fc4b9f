// msx_cartpriv.h - what the MSX cartridge, sound and disk slot types share:
// page windows, remapping a page that shows a state, the cached devices.
#pragma once

#include "drux/drivers/msx.h"

#include <cstdint>

class running_machine;
class running_device;

namespace msxcart {

// Points page p's two CPU windows at lo and hi.
inline void set_page(running_machine *machine, int page, uint8_t *lo, uint8_t *hi)
{
	msx_cpu_setbank(machine, 2 * page + 1, lo);
	msx_cpu_setbank(machine, 2 * page + 2, hi);
}
inline void empty_page(running_machine *machine, int page)
{
	uint8_t *e = msx_empty_page(machine);
	set_page(machine, page, e, e + 0x2000);
}
// Runs the state's map for the page when the page shows the state.
inline void remap(running_machine *machine, slot_state *state, int page)
{
	if (msx_slot_shown(machine, state, page))
		msx_slot_list[state->type]->map(machine, state, page);
}

running_device *device(running_machine *machine, const char *tag);
address_space *program(running_machine *machine);

// Installs a read handler over the range of the program space.
void install_read(running_machine *machine, offs_t start, offs_t end, uint8_t (*handler)(address_space *, offs_t),
                  const char *name);

// The K051649's register layouts: the SCC one (window 0x9800) and the
// enhanced one (0xB800); r is the address AND 0xFF.
void scc_write(running_machine *machine, int r, uint8_t data);
void sccplus_write(running_machine *machine, int r, uint8_t data);

} // namespace msxcart
