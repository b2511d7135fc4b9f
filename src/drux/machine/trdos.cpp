// trdos.cpp - the TR-DOS paging of the Beta disk clones.
#include "drux/machine/trdos.h"

#include "drux/drivers/spectrum.h"
#include "drux/machine/beta.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <algorithm>

void trdos_map_rom(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	if (state->bank1_writable)
	{
		memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
		state->bank1_writable = 0;
	}
	uint8_t *rom = state->trdos_roms[state->rom_selection & 3];
	// the fetch hook comes here for every fetch below 0x4000
	if (memory_get_read_ptr(space, 0x0000) != rom)
		memory_set_bankptr(machine, "bank1", rom);
}

offs_t trdos_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	running_machine *machine = space->machine;
	spectrum_state *state = spectrum_get_state(machine);
	const offs_t pc = offs_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPCBASE));
	if (betadisk_is_active(state->beta))
	{
		if (pc > 0x3fff)
		{
			state->rom_selection = (state->port_7ffd_data >> 4) & 1;
			betadisk_disable(state->beta);
			trdos_map_rom(machine);
		}
	}
	else if ((pc >> 8) == 0x3d && state->rom_selection == 1)
	{
		state->rom_selection = 3;
		betadisk_enable(state->beta);
	}
	if (address > 0x3fff)
		return address;
	trdos_map_rom(machine);
	// The fetches of the ROM run from a range that leaves out 0x3D00-0x3DFF,
	// so that this hook sees every instruction there and the first one
	// outside the ROM; after one in 0x3D00-0x3DFF it sees the next fetch too.
	if ((address >> 8) != 0x3d)
	{
		space->directupdate = nullptr;
		offs_t byteaddress = address;
		const bool mapped = memory_set_direct_region(space, &byteaddress);
		space->directupdate = trdos_direct_update;
		if (mapped)
		{
			if (address < 0x3d00)
				direct->byteend = std::min<offs_t>(direct->byteend, 0x3cff);
			else
				direct->bytestart = std::max<offs_t>(direct->bytestart, 0x3e00);
			return ~offs_t(0);
		}
	}
	direct->raw = direct->decrypted = state->trdos_roms[state->rom_selection & 3];
	direct->bytestart = 1;
	direct->byteend = 0;
	return ~offs_t(0);
}

bool trdos_port_r(running_device *beta, offs_t port, uint8_t *data)
{
	switch (port & 0xff)
	{
		case 0x1f: *data = betadisk_status_r(beta, 0); return true;
		case 0x3f: *data = betadisk_track_r(beta, 0); return true;
		case 0x5f: *data = betadisk_sector_r(beta, 0); return true;
		case 0x7f: *data = betadisk_data_r(beta, 0); return true;
		case 0xff: *data = betadisk_state_r(beta, 0); return true;
		default:   return false;
	}
}

bool trdos_port_w(running_device *beta, offs_t port, uint8_t data)
{
	switch (port & 0xff)
	{
		case 0x1f: betadisk_command_w(beta, 0, data); return true;
		case 0x3f: betadisk_track_w(beta, 0, data); return true;
		case 0x5f: betadisk_sector_w(beta, 0, data); return true;
		case 0x7f: betadisk_data_w(beta, 0, data); return true;
		case 0xff: betadisk_param_w(beta, 0, data); return true;
		default:   return false;
	}
}
