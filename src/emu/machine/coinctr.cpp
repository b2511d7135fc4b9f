// coinctr.cpp - coin counters and dispensed tickets.
#include "emu/machine/coinctr.h"

#include "emu/machine.h"
#include "emu/machine/generic.h"

// Keeps coin and ticket totals in the machine's generic_machine_data block. A coin counts when a
// non-zero value follows a stored 0, so writing 0, 1, 1, 0, 1 adds two; each write to a valid
// counter becomes the base for the next comparison.
void coin_counter_write(running_machine *machine, int num, int on)
{
	generic_machine_private *state = machine->generic_machine_data;
	if (num < 0 || num >= COIN_COUNTERS)
		return;
	if (on != 0 && state->last_coin[num] == 0)
		state->coin_count[num]++;
	state->last_coin[num] = uint32_t(on);
}

int coin_counter_value(running_machine *machine, int num)
{
	if (num < 0 || num >= COIN_COUNTERS)
		return 0;
	return int(machine->generic_machine_data->coin_count[num]);
}

void tickets_dispensed_add(running_machine *machine, int count)
{
	machine->generic_machine_data->dispensed_tickets += uint32_t(count);
}

int tickets_dispensed_count(running_machine *machine)
{
	return int(machine->generic_machine_data->dispensed_tickets);
}
