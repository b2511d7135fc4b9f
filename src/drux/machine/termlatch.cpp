// termlatch.cpp - the polled terminal port pair.
#include "termlatch.h"

#include "emu/machine.h"

namespace {

uint8_t term_latch;   // the key waiting, 0 when none

// Nothing is queued: a new key replaces one not yet read.
void term_latch_put(running_device *, uint32_t, uint8_t data) { term_latch = data; }

} // anonymous namespace

const terminal_interface term_latch_intf = { DEVCB_HANDLER(term_latch_put) };

uint8_t term_latch_data_r(address_space *, offs_t)
{
	// Copied before the clear, so the caller gets the key and the next status read gives 1. With
	// no key waiting, the read returns 0.
	const uint8_t data = term_latch;
	term_latch = 0;
	return data;
}

void term_latch_data_w(address_space *space, offs_t, uint8_t data)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, data);
}

uint8_t term_latch_status_r(address_space *, offs_t) { return term_latch != 0 ? 3 : 1; }

void term_latch_reset(running_machine *) { term_latch = 0; }
