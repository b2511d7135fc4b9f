// bootcopy.h - the reset of the boards that boot from a copy of their ROM
// in RAM: the first bytes of a region copied to the start of the RAM, no
// more than the region or the RAM holds.
#pragma once

#include "emu/machine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

inline void boot_copy_region(running_machine *machine, void *ram, uint32_t ram_size, const char *region,
                             uint32_t length)
{
	const uint8_t *src = memory_region_base(machine, region);
	if (src == nullptr || ram == nullptr)
		return;
	std::memcpy(ram, src, std::min({ length, memory_region_size(machine, region), ram_size }));
}
