// msx_slot.cpp - the MSX slot and subslot model: the slot table built from
// the machine's layout, the slot registers, the page mapping onto the CPU's
// eight read windows, the write dispatch and the built-in slot types (empty,
// ROM, RAM and mapped RAM with its four page registers).
//
// Reads never leave the bank pointers; writes reach the page handlers,
// which go through the page's RAM pointer or the type's write routine.
#include "drux/drivers/msx.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <cstring>

namespace {

// Slot state lives in one driver-wide object, so the functions below share it without passing it
// around.
msx_driver_state &st() { return msx_state; }

// The null at index 0 lets a window number serve directly as an index; window 7 is the exception
// and uses entry 10.
const char *const read_banks[12] = { nullptr, "bank1", "bank2", "bank3", "bank4", "bank5", "bank6",
	                                 "bank7", "bank8", "bank9", "bank10", "bank11" };

/* ----- built-in types ----- */

int empty_init(running_machine *, slot_state *state, int, uint8_t *, int)
{
	state->type = SLOT_EMPTY;
	return 0;
}

void no_reset(running_machine *, slot_state *) {}

// Must not touch the state argument: msx_page_map passes null for an unoccupied position.
void empty_map(running_machine *machine, slot_state *, int page)
{
	msx_cpu_setbank(machine, 2 * page + 1, st().empty);
	msx_cpu_setbank(machine, 2 * page + 2, st().empty);
}

// The state points into the caller's memory and does not own a copy. start_page records where the
// image begins, so rom_map can find later pages.
int rom_init(running_machine *, slot_state *state, int page, uint8_t *mem, int size)
{
	state->type = SLOT_ROM;
	state->mem = mem;
	state->size = size;
	state->start_page = page;
	return 0;
}

void rom_map(running_machine *machine, slot_state *state, int page)
{
	// One state serves every page of its extent: with start_page 0, page 1 reads from offset
	// 0x4000.
	uint8_t *p = state->mem + (page - state->start_page) * 0x4000;
	msx_cpu_setbank(machine, 2 * page + 1, p);
	msx_cpu_setbank(machine, 2 * page + 2, p + 0x2000);
}

int ram_init(running_machine *machine, slot_state *state, int page, uint8_t *, int size)
{
	// The incoming memory pointer is ignored; msx_memory_init passes null for RAM types. The pool
	// allocation starts zeroed.
	state->mem = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(size), __FILE__, __LINE__);
	state->size = size;
	state->type = SLOT_RAM;
	state->start_page = page;
	return 0;
}

void ram_map(running_machine *machine, slot_state *state, int page)
{
	uint8_t *p = state->mem + (page - state->start_page) * 0x4000;
	// page_write stores through this pointer, so it must move together with the read windows or
	// reads and writes would hit different memory.
	st().ram_pages[page] = p;
	msx_cpu_setbank(machine, 2 * page + 1, p);
	msx_cpu_setbank(machine, 2 * page + 2, p + 0x2000);
}

int ram_mm_init(running_machine *machine, slot_state *state, int page, uint8_t *, int size)
{
	// The mask is the number of 16 KB segments minus one: 64 KB gives 3, 128 KB gives 7 and 4 MB
	// gives 255. A size that matches no step leaves -1 and fails the init.
	int mask = -1;
	for (int kb = 64, m = 3; kb <= 4096; kb *= 2, m = m * 2 + 1)
		if (size == kb * 1024)
			mask = m;
	if (mask < 0)
	{
		logerror("ram mapper: error: must be 64kb, 128kb, 256kb, 512kb, 1mb, 2mb or 4mb\n");
		return 1;
	}
	state->mem = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(size), __FILE__, __LINE__);
	state->size = size;
	state->bank_mask = mask;
	state->type = SLOT_RAM_MM;
	state->start_page = page;
	return 0;
}

// Page 0 gets segment 3, down to segment 0 for page 3. The registers belong to the driver state,
// not to one slot, so all mapped RAM shares them.
void ram_mm_reset(running_machine *, slot_state *)
{
	for (int i = 0; i < 4; i++)
		st().ram_mapper[i] = uint8_t(3 - i);
}

void ram_mm_map(running_machine *machine, slot_state *state, int page)
{
	// The mask wraps segment numbers beyond the installed RAM: with 128 KB, register value 9
	// selects segment 1. The start page plays no part, as any segment can appear in any page.
	uint8_t *p = state->mem + (st().ram_mapper[page] & state->bank_mask) * 0x4000;
	st().ram_pages[page] = p;
	msx_cpu_setbank(machine, 2 * page + 1, p);
	msx_cpu_setbank(machine, 2 * page + 2, p + 0x2000);
}

/* ----- writes ----- */

inline void page_write(running_machine *machine, int page, uint16_t addr, uint8_t data)
{
	// addr is the full CPU address. RAM needs the offset within its page, so 0xC123 in page 3
	// stores at 0x123, while a write routine gets the address unchanged. Empty and ROM slots fall
	// to the default and lose the write.
	const msx_slot_type_info *t = st().slot[page];
	switch (t->mem_kind)
	{
	case MEMKIND_RAM:
		st().ram_pages[page][addr - 0x4000 * page] = data;
		break;
	case MEMKIND_HANDLER:
		t->write(machine, st().state[page], addr, data);
		break;
	default:
		break;
	}
}

// The placeholder positions of a cartridge slot in the running layout.
template<class F>
void for_cart_positions(int index, F f)
{
	// The layout is null until msx_memory_init has found one; there are then no positions to
	// visit.
	const msx_layout_entry *e = st().layout;
	if (!e)
		return;
	const int want = index ? SLOT_CARTRIDGE2 : SLOT_CARTRIDGE1;
	for (; e->kind != MSX_LAYOUT_END; e++)
		if (e->kind == MSX_LAYOUT_SLOT && e->slot_type == want)
			for (int i = 0; i < e->extent && e->page + i <= 3; i++)
				f(st().all_state[e->primary][e->secondary][e->page + i]);
}

} // namespace

const msx_slot_type_info msx_slot_empty_type = { SLOT_EMPTY, MEMKIND_NONE, "SLOT_EMPTY", empty_init, no_reset,
	                                             empty_map, nullptr, nullptr, nullptr };
const msx_slot_type_info msx_slot_rom_type = { SLOT_ROM, MEMKIND_NONE, "SLOT_ROM", rom_init, no_reset, rom_map,
	                                           nullptr, nullptr, nullptr };
// No write routine is needed, since page_write stores to MEMKIND_RAM pages itself.
const msx_slot_type_info msx_slot_ram_type = { SLOT_RAM, MEMKIND_RAM, "SLOT_RAM", ram_init, no_reset, ram_map,
	                                           nullptr, nullptr, nullptr };
const msx_slot_type_info msx_slot_ram_mm_type = { SLOT_RAM_MM, MEMKIND_RAM, "SLOT_RAM_MM", ram_mm_init,
	                                              ram_mm_reset, ram_mm_map, nullptr, nullptr, nullptr };
// Layout placeholders only: never a state's type.
const msx_slot_type_info msx_slot_cartridge1_type = { SLOT_CARTRIDGE1, MEMKIND_NONE, "SLOT_CARTRIDGE1", nullptr,
	                                                  nullptr, nullptr, nullptr, nullptr, nullptr };
const msx_slot_type_info msx_slot_cartridge2_type = { SLOT_CARTRIDGE2, MEMKIND_NONE, "SLOT_CARTRIDGE2", nullptr,
	                                                  nullptr, nullptr, nullptr, nullptr, nullptr };

// Indexed by slot type number, so the order must follow the SLOT_ values. A new type needs its
// entry at the matching position, or states would be driven by another type's routines.
const msx_slot_type_info *const msx_slot_list[SLOT_LAST_TYPE + 1] = {
	&msx_slot_empty_type,          &msx_slot_msxdos2_type,        &msx_slot_konami_scc_type,
	&msx_slot_konami_type,         &msx_slot_ascii8_type,         &msx_slot_ascii16_type,
	&msx_slot_gamemaster2_type,    &msx_slot_ascii8_sram_type,    &msx_slot_ascii16_sram_type,
	&msx_slot_rtype_type,          &msx_slot_majutsushi_type,     &msx_slot_fmpac_type,
	&msx_slot_superloadrunner_type, &msx_slot_synthesizer_type,   &msx_slot_cross_blaim_type,
	&msx_slot_disk_rom_type,       &msx_slot_korean_80in1_type,   &msx_slot_korean_126in1_type,
	&msx_slot_korean_90in1_type,   &msx_slot_soundcartridge_type, &msx_slot_rom_type,
	&msx_slot_ram_type,            &msx_slot_ram_mm_type,         &msx_slot_cartridge1_type,
	&msx_slot_cartridge2_type,     &msx_slot_disk_rom2_type,
};

// Valid once msx_memory_init has run. The page is shared by all empty positions, so callers must
// not write to it.
uint8_t *msx_empty_page(running_machine *) { return st().empty; }

// Windows are 8 KB each, 1 at 0x0000 up to 8 at 0xe000. Windows 4, 5 and 6 are split in two
// because slot types may put their own read handler over the upper part.
void msx_cpu_setbank(running_machine *machine, int window, uint8_t *mem)
{
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	switch (window)
	{
	case 1: case 2: case 3: case 7:
		memory_set_bankptr(machine, read_banks[window == 7 ? 10 : window], mem);
		break;
	case 4:
		memory_set_bankptr(machine, "bank4", mem);
		memory_set_bankptr(machine, "bank5", mem + 0x1ff8);
		// Installing the banks again removes any read handler the previous slot left here; setting
		// the pointers alone would not. The second pointer is offset by 0x1ff8, the distance from
		// 0x6000 to 0x7ff8.
		memory_install_bank(space, 0x6000, 0x7ff7, 0, 0, "bank4", nullptr);
		memory_install_bank(space, 0x7ff8, 0x7fff, 0, 0, "bank5", nullptr);
		break;
	case 5:
		memory_set_bankptr(machine, "bank6", mem);
		memory_set_bankptr(machine, "bank7", mem + 0x1800);
		// Without this, the sound cartridge's handler at 0x9800 would keep answering after another
		// slot was switched in. Window 6 does the same for 0xb800.
		memory_install_bank(space, 0x9800, 0x9fff, 0, 0, "bank7", nullptr);
		break;
	case 6:
		memory_set_bankptr(machine, "bank8", mem);
		memory_set_bankptr(machine, "bank9", mem + 0x1800);
		memory_install_bank(space, 0xb800, 0xbfff, 0, 0, "bank9", nullptr);
		break;
	case 8:
		memory_set_bankptr(machine, "bank11", mem);
		// Kept because msx_sec_slot_r has to fetch the byte at 0xffff itself when the slot is not
		// expanded.
		st().top_page = mem;
		break;
	default:
		break;
	}
}

bool msx_slot_shown(running_machine *, const slot_state *state, int page)
{
	// A null state is not shown, even where the page is empty and its entry is null too.
	return page >= 0 && page < 4 && state && st().state[page] == state;
}

void msx_page_map(running_machine *machine, int page)
{
	msx_driver_state &s = st();
	// Each register holds two bits per page, page 0 lowest: a primary_slot of 0xD4 puts slot 1 in
	// page 1 and slot 3 in page 3. The secondary register is the one belonging to the chosen
	// primary slot.
	const int primary = (s.primary_slot >> (2 * page)) & 3;
	const int secondary = (s.secondary_slot[primary] >> (2 * page)) & 3;
	slot_state *state = s.all_state[primary][secondary][page];
	const msx_slot_type_info *type = state ? msx_slot_list[state->type] : &msx_slot_empty_type;
	// Stored before the map call, so code that looks up the page's occupant through the driver
	// state finds the new one.
	s.state[page] = state;
	s.slot[page] = type;
	type->map(machine, state, page);
}

void msx_map_all_pages(running_machine *machine)
{
	for (int page = 0; page < 4; page++)
		msx_page_map(machine, page);
}

void msx_memory_init(running_machine *machine)
{
	msx_driver_state &s = st();
	s.empty = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
	// Empty positions read as 0xff, so the cleared block is filled again.
	std::memset(s.empty, 0xff, 0x4000);
	std::memset(s.all_state, 0, sizeof(s.all_state));
	for (int p = 0; p < 4; p++)
	{
		s.state[p] = nullptr;
		s.slot[p] = &msx_slot_empty_type;
		s.ram_pages[p] = s.empty;
	}
	s.top_page = s.empty;

	const msx_layout_entry *layout = nullptr;
	// An entry with an empty name ends the driver list.
	for (const msx_driver_entry *d = msx_driver_list; d->name[0]; d++)
		if (std::strncmp(d->name, machine->basename, sizeof(d->name)) == 0)
		{
			layout = d->layout;
			break;
		}
	// The table is still all null at this point, so every page then maps as empty.
	if (!layout)
	{
		logerror("msx_memory_init: error: missing layout definition in msx_driver_list\n");
		return;
	}
	s.layout = layout;

	uint8_t *region = memory_region_base(machine, "maincpu");
	const uint32_t region_size = region ? memory_region_size(machine, "maincpu") : 0;
	for (const msx_layout_entry *e = layout; e->kind != MSX_LAYOUT_END; e++)
	{
		if (e->kind == MSX_LAYOUT_KANJI)
		{
			s.kanji_mem = region ? region + e->option : nullptr;
			continue;
		}
		if (e->kind == MSX_LAYOUT_RAMIO_BITS)
		{
			s.ramio_set_bits = uint8_t(e->option);
			continue;
		}
		if (e->kind != MSX_LAYOUT_SLOT)
			continue;
		// A slot counts as expanded once an entry uses a subslot other than 0; this decides
		// whether 0xffff acts as the subslot register.
		if (e->secondary)
			s.slot_expanded[e->primary] = 1;
		const msx_slot_type_info *type = msx_slot_list[e->slot_type];
		if (type->slot_type != e->slot_type)
			logerror("internal error: msx_slot_list[%d].type != %d\n", type->slot_type, type->slot_type);
		int size = e->size, option = e->option;
		slot_state *state = nullptr;
		if (type->slot_type == SLOT_CARTRIDGE1)
		{
			// A cartridge already inserted keeps its state; otherwise the first position gets a
			// sound cartridge with 128 KB.
			if (s.cart[0])
				state = s.cart[0];
			else
			{
				type = &msx_slot_soundcartridge_type;
				size = 0x20000;
			}
		}
		else if (type->slot_type == SLOT_CARTRIDGE2)
		{
			if (s.cart[1])
				state = s.cart[1];
			else
			{
				// The size test comes first: it keeps the two reads inside the region and is false
				// when there is no region. 'AB' is the MSX cartridge ROM signature.
				const bool fmpac = region_size >= 0x20000 && region[0x10000] == 'A' && region[0x10001] == 'B';
				type = fmpac ? &msx_slot_fmpac_type : &msx_slot_empty_type;
				size = 0x10000;
				option = 0x10000;
			}
		}
		if (!state)
		{
			// For non-RAM types, option is the byte offset of the image within the maincpu region.
			uint8_t *mem = type->mem_kind == MEMKIND_RAM || !region ? nullptr : region + option;
			state = resource_pool_alloc_clear<slot_state>(machine, __FILE__, __LINE__);
			// On failure the table entries stay null, and the position behaves as empty.
			if (type->init(machine, state, e->page, mem, size))
				continue;
		}
		// Every page of the extent shares one state, which is why the ROM and RAM types keep a
		// start page.
		for (int i = 0; i < e->extent; i++)
		{
			const int page = e->page + i;
			if (page > 3)
			{
				logerror("internal error: msx_slot_layout wrong, page + extent > 3\n");
				break;
			}
			s.all_state[e->primary][e->secondary][page] = state;
		}
	}
}

void msx_slot_reset(running_machine *machine)
{
	msx_driver_state &s = st();
	s.primary_slot = 0;
	slot_state *last = nullptr;
	for (int p = 0; p < 4; p++)
	{
		s.secondary_slot[p] = 0;
		for (int sub = 0; sub < 4; sub++)
			for (int page = 0; page < 4; page++)
			{
				slot_state *state = s.all_state[p][sub][page];
				// Comparing with the previous entry resets a state that spans neighbouring pages
				// once: one in pages 1 and 2 is skipped at page 2.
				if (state && state != last)
					msx_slot_list[state->type]->reset(machine, state);
				last = state;
			}
	}
	// Mapping comes last because the resets change what it reads, such as the mapper registers and
	// bank numbers.
	msx_map_all_pages(machine);
}

void msx_slot_cart_insert(running_machine *machine, int index, slot_state *state)
{
	for_cart_positions(index, [state](slot_state *&entry) { entry = state; });
	// Remembered outside the table too, so a later msx_memory_init, which clears the table, can
	// place the cartridge again.
	st().cart[index & 1] = state;
	// the pages show it from the next slot-register write or reset
	if (state)
		msx_slot_list[state->type]->reset(machine, state);
}

void msx_slot_cart_remove(running_machine *machine, int index)
{
	for_cart_positions(index, [](slot_state *&entry) { entry = nullptr; });
	st().cart[index & 1] = nullptr;
	st().cart_state[index & 1] = nullptr;
	// Unlike an insert, removal remaps at once, so that no page keeps using the removed state. The
	// table entries must be null before this.
	msx_map_all_pages(machine);
}

/* ----- handlers ----- */

uint8_t msx_sec_slot_r(address_space *, offs_t)
{
	// The top two bits give the primary slot shown in page 3, the one whose subslot register
	// appears at 0xffff. It reads back inverted: a stored 0x1B returns 0xE4.
	const int p = st().primary_slot >> 6;
	if (st().slot_expanded[p])
		return uint8_t(~st().secondary_slot[p]);
	return st().top_page[0x1fff];
}

void msx_sec_slot_w(address_space *space, offs_t, uint8_t data)
{
	const int p = st().primary_slot >> 6;
	if (st().slot_expanded[p])
	{
		st().secondary_slot[p] = data;
		// One write can change the subslot of all four pages, so all are mapped again.
		msx_map_all_pages(space->machine);
	}
	else
		page_write(space->machine, 3, 0xffff, data);
}

uint8_t msx_ram_mapper_r(address_space *, offs_t offset)
{
	return st().ram_mapper[offset & 3] | st().ramio_set_bits;
}

void msx_ram_mapper_w(address_space *space, offs_t offset, uint8_t data)
{
	const int page = offset & 3;
	// The register is stored even if the page shows something else; ram_mm_map picks it up when
	// mapped RAM next appears there. Its mask is applied then, so the full value can be read back.
	st().ram_mapper[page] = data;
	if (st().slot[page]->slot_type == SLOT_RAM_MM)
		st().slot[page]->map(space->machine, st().state[page], page);
}

void msx_page0_w(address_space *space, offs_t offset, uint8_t data)
{
	// A write to address 0 sets this bank whatever page 0 shows, and remaps page 2 if that type is
	// there. It then still goes to page 0 as a normal write.
	if (offset == 0)
	{
		st().superloadrunner_bank = data;
		if (st().slot[2]->slot_type == SLOT_SUPERLOADRUNNER)
			st().slot[2]->map(space->machine, st().state[2], 2);
	}
	page_write(space->machine, 0, uint16_t(offset), data);
}

// Offsets count from the start of each handler's range, so the base is added back to give
// page_write a full CPU address.
void msx_page0_1_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 0, uint16_t(0x2000 + offset), data); }
void msx_page1_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 1, uint16_t(0x4000 + offset), data); }
void msx_page1_1_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 1, uint16_t(0x6000 + offset), data); }
void msx_page1_2_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 1, uint16_t(0x7ff8 + offset), data); }
void msx_page2_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 2, uint16_t(0x8000 + offset), data); }
void msx_page2_1_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 2, uint16_t(0x9800 + offset), data); }
void msx_page2_2_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 2, uint16_t(0xa000 + offset), data); }
// Offset 0x7fe becomes 0xbffe, the sound cartridge's mode register, which is recognised by its
// full address.
void msx_page2_3_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 2, uint16_t(0xb800 + offset), data); }
void msx_page3_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 3, uint16_t(0xc000 + offset), data); }
void msx_page3_1_w(address_space *space, offs_t offset, uint8_t data) { page_write(space->machine, 3, uint16_t(0xe000 + offset), data); }
