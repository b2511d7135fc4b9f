// megadriv_svp.cpp - the SVP cartridge's DSP set-up: its instruction RAM and
// the cartridge ROM as its program banks.
#include "drux/machine/megadriv.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

void megadriv_svp_setup(running_machine *machine)
{
	uint16_t *iram = resource_pool_alloc_array_clear<uint16_t>(machine, 0x400, __FILE__, __LINE__);
	memory_set_bankptr(machine, "bank3", iram);
	memory_set_bankptr(machine, "bank4", memory_region_base(machine, "maincpu") + 0x800);
}
