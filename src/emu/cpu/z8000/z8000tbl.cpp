// z8000tbl.cpp - building the Z8000 core's opcode table.
#include "emu/cpu/z8000/z8000tbl.h"

#include "emu/machine.h"
#include "emu/respool.h"

#include <vector>

// Expands a list of opcode ranges into a table indexed directly by the first instruction word, and
// fills a table of flags by byte value. The opcode table is allocated once; a rebuild overwrites
// it in place.
Z8000_exec *z8000exec = nullptr;
uint8_t z8000_zsp[256];

void z8000_init_tables_from(const Z8000_init *list)
{
	if (z8000exec == nullptr)
		z8000exec = resource_pool_alloc_array_clear<Z8000_exec>(&global_resource_pool, 0x10000, __FILE__, __LINE__);
	for (int i = 0; i < 0x10000; i++)
		z8000exec[i] = { nullptr, 4, 1, ".word   %#w0", 0 };

	std::vector<bool> taken(0x10000, false);
	for (const Z8000_init *range = list; range->dasm != nullptr; range++)
		for (int i = range->beg; i <= range->end && i < 0x10000; i += range->step > 0 ? range->step : 1)
		{
			if (taken[i])
				logerror("Z8000 opcode %04x clash '%s'\n", i, z8000exec[i].dasm);
			taken[i] = true;
			z8000exec[i] = { range->opcode, range->cycles, range->size, range->dasm, range->dasmflags };
		}

	for (int i = 0; i < 256; i++)
	{
		// The parity flag marks an even number of set bits: 0x00 gives 0x50, 0x01 gives 0x00 and
		// 0x81 gives 0x30.
		int parity = __builtin_popcount(i) & 1;
		z8000_zsp[i] = uint8_t((i == 0 ? 0x40 : 0) | ((i & 0x80) != 0 ? 0x20 : 0) | (parity == 0 ? 0x10 : 0));
	}
}

void z8000_init_tables()
{
	if (z8000exec == nullptr)
		z8000_init_tables_from(z8000_core_list);
}
