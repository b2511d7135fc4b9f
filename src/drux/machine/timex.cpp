// timex.cpp - the TS2068 chunk banking.
#include "drux/machine/timex.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/spectrum.h"
#include "drux/formats/timex_dck.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

// Rebuilds the CPU's 64 KiB map as eight 8 KiB chunks from the values of ports F4 and FF held in
// the driver state, so it has to run again after either changes. For each chunk it picks a read
// source and, where allowed, a write target, then installs or unmaps the two separately.
static const char *const read_banks[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
static const char *const write_banks[8] = { "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };

void ts2068_update_memory(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = memory_region_base(machine, "maincpu");
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	const int f4 = state->port_f4_data;
	const bool exrom = (state->port_ff_data & 0x80) != 0;

	for (int i = 0; i < 8; i++)
	{
		const offs_t start = offs_t(i) * 0x2000;
		const offs_t end = start + 0x1fff;
		uint8_t *read = nullptr;
		uint8_t *write = nullptr;
		const char *source;

		if ((f4 >> i) & 1)
		{
			if (exrom)
			{
				// The same 8 KiB appears in whichever chunks are selected.
				read = rom + TS2068_EXROM;
				source = "EXROM";
			}
			else
			{
				// Without a dock cartridge both pointers stay null and the chunk is unmapped. With
				// one, bit i of timex_cart_chunks makes chunk i writable.
				if (timex_cart_type == TIMEX_CART_DOCK && timex_cart_data != nullptr)
				{
					read = timex_cart_data + start;
					if ((timex_cart_chunks >> i) & 1)
						write = read;
				}
				source = "Cartridge";
			}
		}
		else if (i < 2)
		{
			read = rom + TS2068_HOME_ROM + start;
			source = "HOME";
		}
		else
		{
			// RAM begins at chunk 2: address 0x4000 is RAM offset 0, and chunk 7 is offset 0xA000.
			read = ram + (i - 2) * 0x2000;
			write = read;
			source = "RAM";
		}

		if (read != nullptr)
		{
			memory_install_bank(space, start, end, 0, 0, read_banks[i], nullptr);
			memory_set_bankptr(machine, read_banks[i], read);
		}
		else
			memory_unmap_range(space, start, end, 0, 0, 1, 0, 1);
		// ROM chunks arrive here with no write target, so their writes are unmapped while the read
		// bank stays.
		if (write != nullptr)
		{
			memory_install_bank(space, start, end, 0, 0, nullptr, write_banks[i]);
			memory_set_bankptr(machine, write_banks[i], write);
		}
		else
			memory_unmap_range(space, start, end, 0, 0, 0, 1, 0);
		logerror("%04x-%04x %s\n", unsigned(start), unsigned(end), source);
	}
}
