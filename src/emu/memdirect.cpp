// memdirect.cpp - refreshing the direct range, decrypted regions and host
// pointers behind addresses.
//
// Ranges found for an entry are kept on that entry's list, most recently
// used first; installations that overlap a cached range put its record on
// the free list (memory.cpp), and refreshes take records from there before
// allocating, so a machine in its steady state refreshes without allocating.
#include "emu/memdirect.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/dynstr.h"

namespace {

void direct_empty(direct_access_data &direct)
{
	direct.bytestart = 1;
	direct.byteend = 0;
	direct.generation++;
}

// The cached range of entry holding a, moved to the head of its list, or a
// new one found in the read table.
direct_range *direct_range_find(address_space *space, offs_t a, uint8_t entry)
{
	direct_access_data &direct = space->direct;
	direct_range **head = &direct.rangelist[entry];
	for (direct_range **link = head; *link != nullptr; link = &(*link)->next)
	{
		direct_range *range = *link;
		if (range->bytestart <= a && a <= range->byteend)
		{
			if (link != head)
			{
				*link = range->next;
				range->next = *head;
				*head = range;
			}
			return range;
		}
	}

	direct_range *range = direct.freerangelist;
	if (range != nullptr)
		direct.freerangelist = range->next;
	else
		range = resource_pool_alloc_clear<direct_range>(space->machine, __FILE__, __LINE__);
	table_find_range(&space->read, a, &range->bytestart, &range->byteend);
	range->next = *head;
	*head = range;
	return range;
}

// base - offset without forming an out-of-range pointer in the arithmetic
uint8_t *rebase(uint8_t *base, offs_t offset)
{
	return reinterpret_cast<uint8_t *>(reinterpret_cast<uintptr_t>(base) - offset);
}

void *table_host_ptr(const address_space *space, const address_table &tabledata, offs_t byteaddress)
{
	const offs_t a = byteaddress & space->bytemask;
	const uint8_t entry = memory_detail::lookup(tabledata.table, a);
	if (entry > LOOKUP_BANK_LAST)
		return nullptr;
	const handler_data *h = tabledata.handlers[entry];
	// entry 0 and banks without memory have nothing behind them
	if (h->bankbaseptr == nullptr || *h->bankbaseptr == nullptr)
		return nullptr;
	return *h->bankbaseptr + ((a - h->bytestart) & h->bytemask);
}

} // namespace

direct_update_func memory_set_direct_update_handler(address_space *space, direct_update_func function)
{
	const direct_update_func previous = space->directupdate;
	space->directupdate = function;
	memory_detail::bank_plans_stale(space->machine);
	return previous;
}

bool memory_set_direct_region(address_space *space, offs_t *byteaddress)
{
	direct_access_data &direct = space->direct;
	// the hook may have filled the range itself
	direct.generation++;
	if (space->directupdate != nullptr)
	{
		const offs_t redirected = space->directupdate(space, *byteaddress, &direct);
		if (redirected == ~offs_t(0))
			return true;
		*byteaddress = redirected;
	}

	// the own table, so that watchpoints leave fetching alone
	const offs_t address = *byteaddress;
	const offs_t a = address & space->bytemask;
	const uint8_t entry = memory_detail::lookup(space->read.table, a);
	const direct_range *range = direct_range_find(space, a, entry);

	direct.entry = entry;
	const memory_private *memdata = space->machine->memory_data;
	uint8_t *base = entry <= LOOKUP_BANK_LAST ? memdata->bank_ptr[entry] : nullptr;
	// handlers, and banks without memory (the accessor reports those)
	if (entry == LOOKUP_INVALID || base == nullptr)
	{
		direct_empty(direct);
		return false;
	}

	const handler_data *h = space->read.handlers[entry];
	uint8_t *dbase = memdata->bankd_ptr[entry] != nullptr ? memdata->bankd_ptr[entry] : base;
	const offs_t startoffs = h->bytestart & h->bytemask;
	const offs_t high = address & ~space->bytemask;
	direct.bytemask = h->bytemask;
	direct.raw = rebase(base, startoffs);
	direct.decrypted = rebase(dbase, startoffs);
	direct.bytestart = high | range->bytestart;
	direct.byteend = high | range->byteend;
	return true;
}

void memory_set_decrypted_region(address_space *space, offs_t addrstart, offs_t addrend, void *base)
{
	memory_private *memdata = space->machine->memory_data;
	const offs_t bytestart = memory_address_to_byte(space, addrstart);
	const offs_t byteend = memory_address_to_byte_end(space, addrend);
	const char *devtag = space->device != nullptr ? dynstr_text(&space->device->tag) : "??";

	bool found = false;
	for (memory_bank *bank = memdata->banklist; bank != nullptr; bank = bank->next)
	{
		if (!bank->read)
			continue;
		bool referenced = false;
		for (const bank_reference *ref = bank->references; ref != nullptr && !referenced; ref = ref->next)
			referenced = ref->space == space;
		if (!referenced)
			continue;

		if (bank->bytestart >= bytestart && bank->byteend <= byteend)
		{
			memdata->bankd_ptr[bank->index] = static_cast<uint8_t *>(base) + (bank->bytestart - bytestart);
			found = true;
			if (space->direct.entry == bank->index)
				direct_empty(space->direct);
		}
		else if (bank->bytestart < byteend && bank->byteend > bytestart)
			fatal_error("memory_set_decrypted_region found straddled region %08X-%08X for device '%s'", bytestart,
			            byteend, devtag);
	}

	if (!found)
		fatal_error("memory_set_decrypted_region unable to find matching region %08X-%08X for device '%s'", bytestart,
		            byteend, devtag);
}

void *memory_get_read_ptr(address_space *space, offs_t byteaddress)
{
	return table_host_ptr(space, space->read, byteaddress);
}

void *memory_get_write_ptr(address_space *space, offs_t byteaddress)
{
	return table_host_ptr(space, space->write, byteaddress);
}

uint8_t *memory_get_fetch_ptr(address_space *space, offs_t byteaddress, bool decrypted)
{
	uint8_t *raw = static_cast<uint8_t *>(table_host_ptr(space, space->read, byteaddress));
	if (raw == nullptr || !decrypted)
		return raw;
	const offs_t a = byteaddress & space->bytemask;
	const uint8_t entry = memory_detail::lookup(space->read.table, a);
	uint8_t *dbase = space->machine->memory_data->bankd_ptr[entry];
	if (dbase == nullptr)
		return raw;
	const handler_data *h = space->read.handlers[entry];
	return dbase + ((a - h->bytestart) & h->bytemask);
}
