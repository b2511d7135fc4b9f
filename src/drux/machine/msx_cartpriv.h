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

inline uint8_t *bank8(slot_state *s, int n) { return s->mem + size_t(n) * 0x2000; }
inline uint8_t *bank16(slot_state *s, int n) { return s->mem + size_t(n) * 0x4000; }

// Sizes of the power-of-two mappers: above max the size is cut with the
// warning "<name>: warning: truncating <cut><maxname>"; then it must be a
// power-of-two number of banks, else the error. Sets size, mem, bank_mask.
int pow2_size(const char *name, slot_state *s, uint8_t *mem, int size, int bank, int max, const char *maxname,
              const char *cut = "to ");

// The power-on banks: 0, 1, 2, 3, or 0 and 1.
void reset_0123(running_machine *machine, slot_state *s);
void reset_01(running_machine *machine, slot_state *s);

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
