// amstrad_mface.cpp - the Multiface Two on the CPC, KC Compact and Aleste:
// its stop button, the paging of its 8 KB ROM and 8 KB RAM over
// 0x0000-0x3FFF, its paging ports, and the copies it keeps of the writes
// to the write-only gate array, CRTC, ROM select and PPI control.
//
// The ROM is "maincpu" 0x1C000-0x1DFFF. Systems whose region ends before
// that (cpc464, cpc664, kccomp) have neither ROM nor Multiface RAM: there
// the setting is ignored.
#include "drux/drivers/amstrad.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"

namespace {

// The Multiface flags.
enum
{
	MF_ACTIVE = 0x01,   // a program is stopped, ROM and RAM switched on
	MF_PAGED = 0x02,    // paged in over 0x0000-0x3FFF
	MF_VISIBLE = 0x04   // its paging ports answer
};

const uint32_t MF_ROM = 0x1c000, MF_ROM_SIZE = 0x2000;

bool has_rom(const amstrad_state *st) { return st->maincpu_region != nullptr && st->maincpu_size >= MF_ROM + MF_ROM_SIZE; }

// Fitted, switched on in the settings, and with a ROM to page in.
bool fitted(running_machine *machine, const amstrad_state *st)
{
	return st->multiface_ram != nullptr && (input_port_read_by_tag_or_default(machine, "multiface", 0) & 1) &&
	       has_rom(st);
}

offs_t multiface_pc_watch(address_space *space, offs_t address, direct_access_data *)
{
	amstrad_state *st = amstrad_get_state(space->machine);
	// the fetch that refreshes the direct range is at the new program counter
	if (address == 0x0164)
		st->multiface_flags |= MF_VISIBLE;
	else if (address == 0x0c98)
	{
		memory_set_direct_update_handler(space, nullptr);
		st->multiface_flags &= ~(MF_ACTIVE | MF_VISIBLE);
	}
	return address;
}

} // namespace

void multiface_stop(running_machine *machine)
{
	amstrad_state *st = amstrad_get_state(machine);
	if (!(input_port_read_by_tag_or_default(machine, "multiface", 0) & 2) || !fitted(machine, st) ||
	    (st->multiface_flags & MF_ACTIVE))
		return;
	st->multiface_flags |= MF_ACTIVE | MF_PAGED;
	st->mode_rom &= ~0x04;
	multiface_rethink_memory(machine);
	cpu_queue_input_line(st->maincpu, NMI_LINE, PULSE_LINE);
	memory_set_direct_update_handler(device_get_space(st->maincpu, ADDRESS_SPACE_PROGRAM), multiface_pc_watch);
}

void multiface_rethink_memory(running_machine *machine)
{
	amstrad_state *st = amstrad_get_state(machine);
	if (!fitted(machine, st) || !(st->multiface_flags & MF_PAGED) || (st->mode_rom & 0x04))
		return;
	uint8_t *rom = st->maincpu_region + MF_ROM;
	memory_set_bankptr(machine, "bank1", rom);
	memory_set_bankptr(machine, "bank9", rom);
	memory_set_bankptr(machine, "bank2", st->multiface_ram);
	memory_set_bankptr(machine, "bank10", st->multiface_ram);
}

void multiface_io_write(running_machine *machine, offs_t offset, uint8_t data)
{
	amstrad_state *st = amstrad_get_state(machine);
	if (!fitted(machine, st))
		return;
	if (st->multiface_flags & MF_VISIBLE)
	{
		if (offset == 0xfee8 || offset == 0xfeea)
		{
			if (offset == 0xfee8)
				st->multiface_flags |= MF_PAGED;
			else
				st->multiface_flags &= ~MF_PAGED;
			amstrad_rethink_memory(machine);
			return;
		}
	}
	uint8_t *ram = st->multiface_ram;
	switch (offset >> 8)
	{
		case 0x7f:
			switch (data >> 6)
			{
				case 0: ram[0x1fcf] = data; break;
				case 1: {
					const uint8_t pen = ram[0x1fcf];
					if (pen & 0x10)
						ram[0x1fdf + (pen & 0x0f)] = data;
					else
						ram[0x1f90 + (pen & 0x0f)] = data & 0x1f;
					break;
				}
				case 2: ram[0x1fef] = data; break;
				case 3: ram[0x1fff] = data; break;
			}
			break;
		case 0xbc: ram[0x1cff] = data; break;
		case 0xbd: ram[0x1db0 + (ram[0x1cff] & 0x0f)] = data; break;
		case 0xdf: ram[0x1aac] = data; break;
		case 0xf7: ram[0x17ff] = data; break;
		default: break;
	}
}
