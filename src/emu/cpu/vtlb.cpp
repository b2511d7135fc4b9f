// vtlb.cpp - the virtual TLB.
#include "emu/cpu/vtlb.h"

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// The table's entries: one per page of the address space.
uint32_t table_pages(const vtlb_state *vtlb) { return uint32_t(1) << (vtlb->addrwidth - vtlb->pageshift); }

// A live slot names the page it maps and a fixed slot the run from it; both
// are cleared through the table when the slot is next loaded, so a loaded
// one past the table is refused.
void vtlb_state_check(running_machine *machine, void *param)
{
	// live holds the page number plus one, so that 0 can mean an empty slot. Dynamic slots come
	// first in the array and the fixed ones follow.
	const vtlb_state *vtlb = static_cast<const vtlb_state *>(param);
	const uint64_t pages = table_pages(vtlb);
	for (int slot = 0; slot < vtlb->dynamic + vtlb->fixed; slot++)
	{
		int64_t run = 1;
		if (slot >= vtlb->dynamic)
			run = vtlb->fixedpages[slot - vtlb->dynamic];
		const uint64_t live = vtlb->live[slot];
		// The sum is made in 64 bits so that large loaded values cannot wrap past the test. With
		// 1048576 pages, a live value of 1048576 and a run of 1 just fit; a run of 2 is refused.
		if (run < 0 || (live != 0 && live - 1 + uint64_t(run) > pages))
		{
			state_refuse(machine, "the vtlb's slot");
			return;
		}
	}
}

} // namespace

// Everything comes from the machine's resource pool already zeroed, so the table starts with no
// mappings. The page shift and address width must be set before table_pages is called, as they
// give the table's size: 32 address bits and a shift of 12 make 1048576 entries.
vtlb_state *vtlb_alloc(running_device *device, int space, int fixed_entries, int dynamic_entries)
{
	running_machine *machine = device->machine;
	const device_config *config = device->baseconfig;
	vtlb_state *vtlb = resource_pool_alloc_clear<vtlb_state>(machine, __FILE__, __LINE__);
	vtlb->device = device;
	vtlb->space = space;
	vtlb->dynamic = dynamic_entries;
	vtlb->fixed = fixed_entries;
	vtlb->pageshift = int(device_config_get_info_int(config, CPUINFO_PAGE_SHIFT + space));
	vtlb->addrwidth = int(device_config_get_info_int(config, CPUINFO_LOGADDR_WIDTH + space));
	// A device that reports no logical address width is given the width of its address bus.
	if (vtlb->addrwidth == 0)
		vtlb->addrwidth = int(device_config_get_info_int(config, DEVICE_INFO_ADDRBUS_WIDTH + space));
	vtlb->translate = reinterpret_cast<vtlb_translate_func>(device_config_get_info_fct(config, CPUINFO_FCT_TRANSLATE));

	const uint32_t slots = uint32_t(fixed_entries + dynamic_entries);
	const uint32_t pages = table_pages(vtlb);
	vtlb->live = resource_pool_alloc_array_clear<vtlb_entry>(machine, slots, __FILE__, __LINE__);
	vtlb->table = resource_pool_alloc_array_clear<vtlb_entry>(machine, pages, __FILE__, __LINE__);
	if (fixed_entries > 0)
		vtlb->fixedpages = resource_pool_alloc_array_clear<int32_t>(machine, uint32_t(fixed_entries), __FILE__, __LINE__);

	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, uint32_t(space), "vtlb->live", vtlb->live, 4, slots, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, uint32_t(space), "vtlb->table", vtlb->table, 4, pages, __FILE__,
	                     __LINE__);
	if (fixed_entries > 0)
		state_register_entry(machine, module, tag, uint32_t(space), "vtlb->fixedpages", vtlb->fixedpages, 4,
		                     uint32_t(fixed_entries), __FILE__, __LINE__);
	state_register_check_callback(machine, vtlb_state_check, vtlb);
	return vtlb;
}

// Forgets fixed mappings as well as dynamic ones; vtlb_flush_dynamic is the call that keeps the
// fixed ones.
void vtlb_clear(vtlb_state *vtlb)
{
	const uint32_t pages = table_pages(vtlb);
	std::memset(vtlb->table, 0, pages * sizeof(vtlb_entry));
	std::memset(vtlb->live, 0, size_t(vtlb->fixed + vtlb->dynamic) * sizeof(vtlb_entry));
	if (vtlb->fixedpages != nullptr)
		std::memset(vtlb->fixedpages, 0, size_t(vtlb->fixed) * sizeof(int32_t));
	vtlb->dynindex = 0;
}

void vtlb_free(vtlb_state *vtlb)
{
	// The machine is fetched first and the state record released last, because the pointers to the
	// other blocks are read from it.
	running_machine *machine = vtlb->device->machine;
	if (vtlb->fixedpages != nullptr)
		resource_pool_remove(machine, vtlb->fixedpages);
	resource_pool_remove(machine, vtlb->live);
	resource_pool_remove(machine, vtlb->table);
	resource_pool_remove(machine, vtlb);
}

namespace {

// Clears the entry a dynamic slot filled, unless a fixed load has taken the
// page over since: a slot's claim outlives that load.
inline void drop_dynamic(vtlb_state *vtlb, uint32_t page)
{
	if (!(vtlb->table[page] & VTLB_FLAG_FIXED))
		vtlb->table[page] = 0;
}

} // namespace

// Returns 1 once the page is usable for this intention, or 0 if there are no dynamic slots, no
// translator, or the translation fails. A failure leaves the table untouched.
int vtlb_fill(vtlb_state *vtlb, uint32_t address, int intention)
{
	const uint32_t page = address >> vtlb->pageshift;
	if (vtlb->dynamic == 0 || vtlb->translate == nullptr)
		return 0;

	uint32_t physical = address;
	if (!vtlb->translate(vtlb->device, vtlb->space, intention, &physical))
		return 0;

	vtlb_entry entry = vtlb->table[page];
	// A page with flags already set keeps its address and slot and just gains a permission bit
	// below.
	if ((entry & VTLB_FLAGS_MASK) == 0)
	{
		// Slots are reused in rotation: with four of them and dynindex at 3, slot 3 is taken and
		// dynindex returns to 0. The page it held is dropped before the slot is claimed anew.
		const int slot = vtlb->dynindex % vtlb->dynamic;
		vtlb->dynindex = (slot + 1) % vtlb->dynamic;
		if (vtlb->live[slot] != 0)
			drop_dynamic(vtlb, vtlb->live[slot] - 1);
		vtlb->live[slot] = page + 1;
		// Keeps the page part of the address alone: with a shift of 12, 00345678h becomes
		// 00345000h, leaving the low bits for flags.
		entry = (physical & ~((uint32_t(1) << vtlb->pageshift) - 1)) | VTLB_FLAG_VALID;
	}
	// The low three bits of the intention choose the permission bit, so an access of another kind
	// to the same page needs a fill of its own.
	entry |= 1u << (intention & 7);
	vtlb->table[page] = entry;
	return 1;
}

void vtlb_load_fixed(vtlb_state *vtlb, int entry, int count, uint32_t address, vtlb_entry value)
{
	// entry must lie below the fixed count, and the run of count pages must end inside the table.
	const uint32_t page = address >> vtlb->pageshift;
	const int liveindex = vtlb->dynamic + entry;

	// Forget the pages of the slot's previous mapping first.
	if (vtlb->live[liveindex] != 0)
	{
		// The old run has to be cleared before the new one is written: the two may overlap, and
		// clearing afterwards would erase fresh entries.
		const uint32_t oldpage = vtlb->live[liveindex] - 1;
		for (int i = 0; i < vtlb->fixedpages[entry]; i++)
			vtlb->table[oldpage + uint32_t(i)] = 0;
	}

	vtlb->live[liveindex] = page + 1;
	vtlb->fixedpages[entry] = count;
	// The physical address advances by one page per entry: with a shift of 12, the third gets
	// 2000h added. The fixed flag is added, not or-ed, so value must not already contain it.
	for (int i = 0; i < count; i++)
		vtlb->table[page + uint32_t(i)] = (value + VTLB_FLAG_FIXED) + (uint32_t(i) << vtlb->pageshift);
}

void vtlb_flush_dynamic(vtlb_state *vtlb)
{
	// dynindex is left alone, so the rotation carries on from where it stood.
	for (int slot = 0; slot < vtlb->dynamic; slot++)
		if (vtlb->live[slot] != 0)
		{
			drop_dynamic(vtlb, vtlb->live[slot] - 1);
			vtlb->live[slot] = 0;
		}
}

void vtlb_flush_address(vtlb_state *vtlb, uint32_t address)
{
	// Only the table entry goes. The slot's claim in live remains, and the next fill of the page
	// takes the slot that is next in rotation.
	vtlb->table[address >> vtlb->pageshift] = 0;
}
