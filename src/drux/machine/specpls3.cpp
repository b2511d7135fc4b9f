// specpls3.cpp - the ZX Spectrum +2A/+3 paging registers, memory update and
// disc ports.
#include "drux/machine/specpls3.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/spectrum.h"
#include "drux/machine/zx128.h"
#include "drux/machine/upd765.h"
#include "emu/machine.h"

namespace {

// RAM pages at 0x0000, 0x4000, 0x8000 and 0xC000 in special paging.
// clang-format off
const int special_pages[4][4] = {
	{ 0, 1, 2, 3 },
	{ 4, 5, 6, 7 },
	{ 4, 5, 6, 3 },
	{ 4, 7, 6, 3 },
};
// clang-format on

running_device *fdc(running_machine *machine)
{
	return machine_find_device(machine, "upd765");
}

} // namespace

// Rebuilds the whole map from the two latched port bytes, so a caller stores them first. The lock
// bit is not tested here; the port handlers do that.
void spectrum_plus3_update_memory(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const int p7ffd = state->port_7ffd_data;
	const int p1ffd = state->port_1ffd_data;

	// The displayed page is chosen apart from CPU paging, so the screen can come from a page that
	// is not mapped.
	if (p7ffd & 0x08)
	{
		state->screen_location = spectrum_128_ram_page(machine, 7);
		logerror("+3 SCREEN 1: BLOCK 7\n");
	}
	else
	{
		state->screen_location = spectrum_128_ram_page(machine, 5);
		logerror("+3 SCREEN 0: BLOCK 5\n");
	}

	if ((p1ffd & 0x01) == 0)
	{
		memory_set_bankptr(machine, "bank4", spectrum_128_ram_page(machine, p7ffd & 7));
		logerror("RAM at 0xc000: %02x\n", p7ffd & 7);
		memory_set_bankptr(machine, "bank2", spectrum_128_ram_page(machine, 5));
		memory_set_bankptr(machine, "bank3", spectrum_128_ram_page(machine, 2));
		// Bit 2 of 0x1FFD supplies bit 1 and bit 4 of 0x7FFD bit 0: 0x04 with 0x10 gives ROM 3, at
		// region offset 0x1c000.
		const int rom = ((p1ffd >> 1) & 2) | ((p7ffd >> 4) & 1);
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x10000 + rom * 0x4000);
		// Special paging may have left this quarter writable, so writes are unmapped again while
		// reads stay on bank1.
		memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
		logerror("rom switch: %02x\n", rom);
	}
	else
	{
		// 0x1FFD = 0x05 gives (5 >> 1) & 3 = 2, hence pages 4, 5, 6, 3.
		const int config = (p1ffd >> 1) & 3;
		const int *pages = special_pages[config];
		// Normal paging unmaps writes here, so RAM in this quarter needs its write bank back.
		memory_install_bank(space, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
		memory_set_bankptr(machine, "bank1", spectrum_128_ram_page(machine, pages[0]));
		memory_set_bankptr(machine, "bank2", spectrum_128_ram_page(machine, pages[1]));
		memory_set_bankptr(machine, "bank3", spectrum_128_ram_page(machine, pages[2]));
		memory_set_bankptr(machine, "bank4", spectrum_128_ram_page(machine, pages[3]));
		logerror("extended memory paging: %02x\n", config);
	}
}

void spectrum_plus3_port_7ffd_w(address_space *space, offs_t, uint8_t data)
{
	spectrum_state *state = spectrum_get_state(space->machine);
	// Once bit 5 is latched later writes are dropped, including one that would clear the bit.
	if (state->port_7ffd_data & 0x20)
		return;
	state->port_7ffd_data = data;
	spectrum_plus3_update_memory(space->machine);
}

void spectrum_plus3_port_1ffd_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	spectrum_state *state = spectrum_get_state(machine);
	for (int drive = 0; drive < 2; drive++)
	{
		running_device *img = floppy_get_device(machine, drive);
		if (img == nullptr)
			continue;
		// The motor line is active low, so bit 3 set drives 0. This runs ahead of the lock test,
		// which covers only paging.
		floppy_drive_set_motor_line(img, (data & 0x08) ? 0 : 1);
		floppy_drive_set_ready_state(img, 1, 1);
	}
	// The byte is latched even under lock; only the rebuild of the map is held back.
	state->port_1ffd_data = data;
	if ((state->port_7ffd_data & 0x20) == 0)
		spectrum_plus3_update_memory(machine);
}

uint8_t spectrum_plus3_port_2ffd_r(address_space *space, offs_t)
{
	// Without a disc interface the controller is not touched and the port reads 0xff.
	if (spectrum_get_state(space->machine)->floppy == 0)
		return 0xff;
	return upd765_status_r(fdc(space->machine), 0);
}

uint8_t spectrum_plus3_port_3ffd_r(address_space *space, offs_t)
{
	if (spectrum_get_state(space->machine)->floppy == 0)
		return 0xff;
	return upd765_data_r(fdc(space->machine), 0);
}

void spectrum_plus3_port_3ffd_w(address_space *space, offs_t, uint8_t data)
{
	if (spectrum_get_state(space->machine)->floppy != 0)
		upd765_data_w(fdc(space->machine), 0, data);
}
