// pocketc.cpp - what the SC61860 pocket computers share: the NVRAM image
// and the scan of a key matrix through port A.
#include "drux/drivers/pocketc.h"
#include "drux/machine/pocketc.h"

#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

// Moves these machines' lasting RAM to and from a file and supplies small steps their drivers
// share. The NVRAM image is the CPU's internal RAM followed by the driver's block, and save and
// load must keep that order. A load zeroes both first, so a missing or short file leaves 0 where
// it brings nothing; a file of another length is still used, but logged.
void pocketc_nvram(running_machine *machine, _voxa_file *file, int read_or_write, uint8_t *block, uint32_t size,
                   const char *name)
{
	uint8_t *internal = sc61860_internal_ram(machine_find_device(machine, "maincpu"));
	if (read_or_write)
	{
		if (file != nullptr)
		{
			voxa_file_write(file, internal, SC61860_INTERNAL_RAM);
			voxa_file_write(file, block, size);
		}
		return;
	}
	std::memset(internal, 0, SC61860_INTERNAL_RAM);
	std::memset(block, 0, size);
	if (file == nullptr)
		return;
	const uint64_t length = voxa_file_size(file);
	const uint32_t got = voxa_file_read(file, internal, SC61860_INTERNAL_RAM);
	const uint32_t more = got == SC61860_INTERNAL_RAM ? voxa_file_read(file, block, size) : 0;
	if (length != uint64_t(SC61860_INTERNAL_RAM) + size)
		logerror("%s: the NVRAM file holds %llu bytes, not %u: %u read, the rest 0\n", name,
		         static_cast<unsigned long long>(length), unsigned(SC61860_INTERNAL_RAM + size), unsigned(got + more));
}

uint8_t pocketc_scan(running_machine *machine, uint8_t value, uint8_t select, int rows, int first_row)
{
	char tag[8];
	// select has 8 bits, so a row past 7 can't match. With first_row 2 and three rows, select 0x05
	// reads KEY2 and KEY4.
	for (int i = 0; i < rows; i++)
		if (select & (1u << i))
		{
			std::snprintf(tag, sizeof(tag), "KEY%d", first_row + i);
			value |= uint8_t(input_port_read(machine, tag));
		}
	return value;
}

void pocketc_arm_power_up(running_machine *machine, pocketc_latches &latches, timer_callback_func callback,
                          const char *name)
{
	latches.power_up = 1;
	// The callback gets the address of latches, so that object must still exist when the timer
	// fires.
	timer_call_once(machine, attotime_make(1, 0), &latches, 0, callback, __FILE__, __LINE__, name);
}

TIMER_CALLBACK(pocketc_power_up_done)
{
	(void)machine;
	(void)param;
	static_cast<pocketc_latches *>(ptr)->power_up = 0;
}

void pocketc_fill_columns(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	for (int n = 0; n < 128; n++)
		gfx[n] = uint8_t(n);
}
