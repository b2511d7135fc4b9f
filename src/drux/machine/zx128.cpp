// zx128.cpp - the ZX Spectrum 128 paging register and memory update.
#include "drux/machine/zx128.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/spectrum.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

// Maps the 16 KB RAM pages, the two ROMs and the displayed screen from the paging port. The port
// write stores its byte and calls the update, which works from that stored value alone and so can
// run again whenever the mapping must be rebuilt. Page numbers are taken modulo 8.
uint8_t *spectrum_128_ram_page(running_machine *machine, int page)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)) + (page & 7) * 0x4000;
}

void spectrum_128_update_memory(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	const int data = state->port_7ffd_data;
	// A value of 0x1b displays page 7, puts page 3 in bank4 and takes the ROM at 0x14000.
	state->screen_location = spectrum_128_ram_page(machine, (data & 0x08) ? 7 : 5);
	memory_set_bankptr(machine, "bank4", spectrum_128_ram_page(machine, data & 7));
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x10000 + ((data >> 4) & 1) * 0x4000);
}

void spectrum_128_port_7ffd_w(address_space *space, offs_t, uint8_t data)
{
	spectrum_state *state = spectrum_get_state(space->machine);
	// Bit 5 locks paging: the write that sets it still takes effect, later ones are dropped.
	if (state->port_7ffd_data & 0x20)
		return;
	state->port_7ffd_data = data;
	spectrum_128_update_memory(space->machine);
}

uint8_t spectrum_128_ula_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	const int vpos = video_screen_get_vpos(machine->primary_screen);
	if (vpos > 192)
		return 0xff;
	return spectrum_get_state(machine)->screen_location[0x1800 | ((vpos & 0xf8) << 2)];
}

void spectrum_128_reset_memory(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	// The pages are contiguous, so one clear from page 0 covers all eight.
	std::memset(spectrum_128_ram_page(machine, 0), 0, 0x20000);
	state->video_ram = spectrum_128_ram_page(machine, 5);
	memory_set_bankptr(machine, "bank2", state->video_ram);
	memory_set_bankptr(machine, "bank3", spectrum_128_ram_page(machine, 2));
}

void spectrum_128_register_paging_state(running_machine *machine, state_callback_func postload)
{
	spectrum_state *state = spectrum_get_state(machine);
	static_assert(sizeof(state->port_7ffd_data) == sizeof(int32_t), "saved as 32-bit values");
	state_register_entry(machine, "globals", nullptr, 0, "port_7ffd_data", &state->port_7ffd_data, sizeof(int32_t), 1,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "port_1ffd_data", &state->port_1ffd_data, sizeof(int32_t), 1,
	                     __FILE__, __LINE__);
	// Bank pointers are not saved here, only the port values they derive from, so postload has to
	// rebuild them.
	state_register_postload_callback(machine, postload, nullptr);
}
