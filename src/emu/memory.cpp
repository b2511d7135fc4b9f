// memory.cpp - address spaces: creation at machine start, the lookup tables
// and their subtables, the static and lane-stub handlers, the installers,
// banks and the backing memory behind map entries.
//
// A bank owns one lookup entry; every range mapped to it reads through the
// entry's bank_ptr slot, so switching is one pointer store, plus the
// accessors' shortcut of the entry in each space that maps it and the direct
// range of a space that shows it. Backing memory is handed out in 64 KB
// units of the byte address space, merging needs that touch, so that a map
// needs few host blocks and few save-state items.
//
// Level-2 subtables are shared copy-on-write between level-1 slots: a slot
// that gets a partial range first makes its subtable private
// (subtable_open_for_write). When all 64 are in use, identical subtables are
// merged by checksum and then byte comparison before giving up.
#include "emu/memory.h"
#include "emu/memdirect.h"
#include "emu/memdebug.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"
#include "lib/util/tagmap.h"

#include <cstdio>
#include <cstring>
#include <link.h>
#include <new>
#include <string>
#include <vector>

// Once the constructor returns, both maps exist. C++ does not run the destructor of an object
// whose constructor throws, so whichever map was created is destroyed by hand before bad_alloc
// leaves.
_memory_private::_memory_private()
{
	bankmap = tagmap_create();
	sharemap = tagmap_create();
	if (bankmap == nullptr || sharemap == nullptr)
	{
		if (bankmap != nullptr)
			tagmap_destroy(bankmap);
		if (sharemap != nullptr)
			tagmap_destroy(sharemap);
		throw std::bad_alloc();
	}
}

// Needs no null checks, because an object with a missing map does not get past its constructor.
_memory_private::~_memory_private()
{
	tagmap_destroy(bankmap);
	tagmap_destroy(sharemap);
}

/* ----- names in messages ----- */

static const char *space_display_name(const address_space *space)
{
	// space_create names spaces 0 to 2 and leaves the fourth name null, which a %s in a message
	// must not receive.
	return space->name != nullptr ? space->name : "unnamed";
}

static const char *space_device_tag(const address_space *space)
{
	return space->device != nullptr ? dynstr_text(&space->device->tag) : "??";
}

static const char *direction_name(memory_direction direction)
{
	return direction == MEMORY_READ ? "read" : "write";
}

/* ----- no-op and unmapped routines ----- */

// address of the bus word, in space units, for the log lines
template<class T>
static const char *unmap_address(const address_space *space, offs_t offset)
{
	// The offset counts bus words, so it is scaled to bytes before the conversion to the space's
	// units. On a 16-bit bus, offset 0x10 is byte address 0x20.
	return hex64_format(memory_byte_to_address(space, offset * offs_t(sizeof(T))), space->addrchars);
}

// Ranges of unmapped addresses logged per space and direction: a space of
// up to 20 address bits logs each byte address once, a wider one each
// range of 2^(bits - 20) bytes once.
constexpr int UNMAP_LOG_RANGE_BITS = 20;

// The line costs far more than the access: it is built only when logerror
// has a listener to hand it to, and once for each range and direction (a
// guest that reads unmapped space in a loop logs its cause, not its loop).
template<class T>
static bool unmap_logging(address_space *space, offs_t offset, memory_direction direction)
{
	// These tests come before the bitmap is touched. A range met by the debugger, or while nobody
	// listens to the log, therefore stays unmarked and can still be logged by a later guest
	// access.
	if (!space->log_unmap || space->debugger_access || !logerror_listening())
		return false;
	// A 24-bit byte space has a shift of 4 and so 2^20 ranges of 16 bytes, while a 16-bit one has
	// a shift of 0 and 65536 ranges of one byte.
	const offs_t ranges = (space->bytemask >> space->unmap_range_shift) + 1;
	// The bitmap is allocated at the first line that is really due, so a space without logged
	// accesses costs nothing. It holds two halves, reads then writes, each rounded up to whole
	// 64-bit words.
	if (space->unmap_logged == nullptr)
		space->unmap_logged = resource_pool_alloc_array_clear<uint64_t>(space->machine, 2 * ((ranges + 63) / 64),
		                                                                __FILE__, __LINE__);
	const offs_t range = ((offset * offs_t(sizeof(T))) & space->bytemask) >> space->unmap_range_shift;
	// The write half starts on a word boundary that follows the rounded read half. With 65536
	// ranges a half is 1024 words, so the read of range 5 is bit 5 and the write of range 5 is bit
	// 65541.
	const size_t bit = size_t(direction == MEMORY_READ ? 0 : (ranges + 63) / 64 * 64) + range;
	uint64_t &word = space->unmap_logged[bit / 64];
	const uint64_t mask = uint64_t(1) << (bit % 64);
	if (word & mask)
		return false;
	word |= mask;
	return true;
}

// Clears both halves, so that ranges already reported are logged again at their next access. The
// size formula must stay the same as in unmap_logging, which allocates the bitmap; without a
// bitmap there is nothing to forget.
void memory_forget_unmap_lines(address_space *space)
{
	if (space->unmap_logged != nullptr)
	{
		const offs_t ranges = (space->bytemask >> space->unmap_range_shift) + 1;
		std::memset(space->unmap_logged, 0, 2 * ((ranges + 63) / 64) * sizeof(uint64_t));
	}
}

// Reads of a no-op range give the space's unmapped value cut to the bus width, and writes are
// dropped. Unlike the unmapped routines below, these leave no trace in the log.
static uint8_t nop_read8(address_space *space, offs_t) { return uint8_t(space->unmap); }
static uint16_t nop_read16(address_space *space, offs_t, uint16_t) { return uint16_t(space->unmap); }
static uint32_t nop_read32(address_space *space, offs_t, uint32_t) { return uint32_t(space->unmap); }
static uint64_t nop_read64(address_space *space, offs_t, uint64_t) { return space->unmap; }
static void nop_write8(address_space *, offs_t, uint8_t) {}
static void nop_write16(address_space *, offs_t, uint16_t, uint16_t) {}
static void nop_write32(address_space *, offs_t, uint32_t, uint32_t) {}
static void nop_write64(address_space *, offs_t, uint64_t, uint64_t) {}

// The log arguments, CPU description and formatted address included, are evaluated inside the if,
// so a repeated access pays for the test alone. The value returned does not depend on whether a
// line was logged. The wider variants below work the same way.
static uint8_t unmap_read8(address_space *space, offs_t offset)
{
	if (unmap_logging<uint8_t>(space, offset, MEMORY_READ))
		logerror("%s: unmapped %s memory byte read from %s\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint8_t>(space, offset));
	return uint8_t(space->unmap);
}

static uint16_t unmap_read16(address_space *space, offs_t offset, uint16_t mem_mask)
{
	if (unmap_logging<uint16_t>(space, offset, MEMORY_READ))
		logerror("%s: unmapped %s memory word read from %s & %04X\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint16_t>(space, offset), mem_mask);
	return uint16_t(space->unmap);
}

static uint32_t unmap_read32(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (unmap_logging<uint32_t>(space, offset, MEMORY_READ))
		logerror("%s: unmapped %s memory dword read from %s & %08X\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint32_t>(space, offset), mem_mask);
	return uint32_t(space->unmap);
}

static uint64_t unmap_read64(address_space *space, offs_t offset, uint64_t mem_mask)
{
	if (unmap_logging<uint64_t>(space, offset, MEMORY_READ))
		logerror("%s: unmapped %s memory qword read from %s & %s\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint64_t>(space, offset), hex64_format(mem_mask, 16));
	return space->unmap;
}

// The data reaches nothing but the log line: an unmapped write has no other effect, and a repeated
// one in the same range has none at all.
static void unmap_write8(address_space *space, offs_t offset, uint8_t data)
{
	if (unmap_logging<uint8_t>(space, offset, MEMORY_WRITE))
		logerror("%s: unmapped %s memory byte write to %s = %02X\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint8_t>(space, offset), data);
}

static void unmap_write16(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (unmap_logging<uint16_t>(space, offset, MEMORY_WRITE))
		logerror("%s: unmapped %s memory word write to %s = %04X & %04X\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint16_t>(space, offset), data, mem_mask);
}

static void unmap_write32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (unmap_logging<uint32_t>(space, offset, MEMORY_WRITE))
		logerror("%s: unmapped %s memory dword write to %s = %08X & %08X\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint32_t>(space, offset), data, mem_mask);
}

static void unmap_write64(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	if (unmap_logging<uint64_t>(space, offset, MEMORY_WRITE))
		logerror("%s: unmapped %s memory qword write to %s = %s & %s\n", describe_executing_cpu(space->machine),
		         space_display_name(space), unmap_address<uint64_t>(space, offset), hex64_format(data, 16),
		         hex64_format(mem_mask, 16));
}

// Tables and records keep routines of many signatures as one pointer type. The width and the
// handler_kind kept next to a pointer decide how it is called, so both must match the routine that
// was converted.
template<class F> static genf as_genf(F routine) { return reinterpret_cast<genf>(routine); }

// The routines of entries 125, 126 and 127 of one data width.
struct static_routines
{
	genf read[3];    // nop, unmapped, watchpoint
	genf write[3];
};

// Indexed by width_index of the space's data width. space_create copies three read and three write
// routines from one row into the static records.
static const static_routines static_by_width[4] = {
	{ { as_genf(nop_read8), as_genf(unmap_read8), as_genf(watchpoint_read8) },
	  { as_genf(nop_write8), as_genf(unmap_write8), as_genf(watchpoint_write8) } },
	{ { as_genf(nop_read16), as_genf(unmap_read16), as_genf(watchpoint_read16) },
	  { as_genf(nop_write16), as_genf(unmap_write16), as_genf(watchpoint_write16) } },
	{ { as_genf(nop_read32), as_genf(unmap_read32), as_genf(watchpoint_read32) },
	  { as_genf(nop_write32), as_genf(unmap_write32), as_genf(watchpoint_write32) } },
	{ { as_genf(nop_read64), as_genf(unmap_read64), as_genf(watchpoint_read64) },
	  { as_genf(nop_write64), as_genf(unmap_write64), as_genf(watchpoint_write64) } },
};

// Maps 8, 16, 32 and 64 to 0 to 3. A value other than the first three lands on 3, so callers must
// pass a real bus or handler width.
static int width_index(int dbits)
{
	return dbits == 8 ? 0 : dbits == 16 ? 1 : dbits == 32 ? 2 : 3;
}

/* ----- lane stubs: a narrow handler serving lanes of a wider bus ----- */

template<class T, class H>
static T stub_read(void *object, offs_t offset, T mem_mask)
{
	// The object handed to a stub is its own lookup record, because table_compute_subhandler
	// points the record's object at the record itself. The real routine and its object are kept in
	// the sub fields.
	const handler_data *h = static_cast<const handler_data *>(object);
	T result = 0;
	for (int unit = 0; unit < h->subunits; unit++)
	{
		const int shift = h->subshift[unit];
		// The bus mask is cut down to this lane. With 8-bit lanes at shifts 0 and 16, a mask of
		// 0x00FF0000 gives 0 for the first and 0xFF for the second, so the first handler is not
		// called and has no side effects.
		const H lanemask = H(mem_mask >> shift);
		if (lanemask == 0)
			continue;
		// Each bus word spans as many handler offsets as there are used lanes, so the narrow
		// handler sees consecutive offsets without gaps. With two lanes, bus offset 5 becomes
		// handler offsets 10 and 11.
		const offs_t suboffset = offset * h->subunits + offs_t(unit);
		const H value = memory_detail::call_read<H>(h->subkind, h->subhandler, h->subobject, suboffset, lanemask);
		result |= T(value) << shift;
	}
	// Lanes that are unused or masked out read as 0 bits here, not as the space's unmapped value.
	return result;
}

template<class T, class H>
static void stub_write(void *object, offs_t offset, T data, T mem_mask)
{
	// Mirrors stub_read: same lane skipping and same offset numbering, so that a register read and
	// written through the same unit mask has one offset for both. The data is shifted down and cut
	// to the lane's width before the call.
	const handler_data *h = static_cast<const handler_data *>(object);
	for (int unit = 0; unit < h->subunits; unit++)
	{
		const int shift = h->subshift[unit];
		const H lanemask = H(mem_mask >> shift);
		if (lanemask == 0)
			continue;
		const offs_t suboffset = offset * h->subunits + offs_t(unit);
		memory_detail::call_write<H>(h->subkind, h->subhandler, h->subobject, suboffset, H(data >> shift), lanemask);
	}
}

// [direction][bus width index][handler width index]
static genf lane_stub(memory_direction direction, int dbits, int handlerbits)
{
	// The table is filled where the handler is narrower than the bus and null elsewhere. A 32-bit
	// bus has stubs for 8-bit and 16-bit handlers; equal widths need no stub, since map_install
	// asks for one just when the widths differ.
	static const genf stubs[2][4][4] = {
		{ { nullptr, nullptr, nullptr, nullptr },
		  { as_genf(stub_read<uint16_t, uint8_t>), nullptr, nullptr, nullptr },
		  { as_genf(stub_read<uint32_t, uint8_t>), as_genf(stub_read<uint32_t, uint16_t>), nullptr, nullptr },
		  { as_genf(stub_read<uint64_t, uint8_t>), as_genf(stub_read<uint64_t, uint16_t>),
		    as_genf(stub_read<uint64_t, uint32_t>), nullptr } },
		{ { nullptr, nullptr, nullptr, nullptr },
		  { as_genf(stub_write<uint16_t, uint8_t>), nullptr, nullptr, nullptr },
		  { as_genf(stub_write<uint32_t, uint8_t>), as_genf(stub_write<uint32_t, uint16_t>), nullptr, nullptr },
		  { as_genf(stub_write<uint64_t, uint8_t>), as_genf(stub_write<uint64_t, uint16_t>),
		    as_genf(stub_write<uint64_t, uint32_t>), nullptr } },
	};
	return stubs[direction][width_index(dbits)][width_index(handlerbits)];
}

// Turns a record holding a narrow routine into one that calls it through a lane stub. Bit n of
// handlerunitmask selects the lane at bit n * handlerbits of the bus word.
static void table_compute_subhandler(address_space *space, handler_data *h, uint8_t entry,
                                     memory_direction direction, int handlerbits, int handlerunitmask)
{
	// Static entries are shared by all ranges that use their number, so wrapping one of them in a
	// stub would change those ranges too.
	if (entry < LOOKUP_HANDLER_FIRST)
		fatal_check_failed("table_compute_subhandler called with static handlers and mismatched data bus widths",
		                   __FILE__, __LINE__);
	const int ratio = space->dbits / handlerbits;
	int units = 0;
	for (int lane = 0; lane < ratio; lane++)
		if (handlerunitmask & (1 << lane))
			units++;
	if (units == 0)
		fatal_check_failed("table_compute_subhandler called with no bytes specified in mask", __FILE__, __LINE__);

	// The original object, routine and kind must be saved before they are overwritten, since the
	// stub finds them in the record. A second pass over the same record would store the stub as
	// its own sub-handler and recurse without end.
	h->subobject = h->object;
	h->object = h;
	h->subhandler = h->handler;
	h->subkind = h->kind;
	h->handler = lane_stub(direction, space->dbits, handlerbits);
	h->kind = HANDLER_OBJECT;
	h->subunits = uint8_t(units);

	// unit 0 is the least significant used lane (little-endian) or the most
	// significant (big-endian)
	int fill = space->endianness == ENDIANNESS_LITTLE ? 0 : units - 1;
	// Lanes are walked upwards while the units are filled up or down by byte order. A 32-bit bus
	// with 8-bit handlers and mask 0x5 has lanes 0 and 2: little-endian stores shifts 0, 16 and
	// big-endian stores 16, 0.
	for (int lane = 0; lane < ratio; lane++)
		if (handlerunitmask & (1 << lane))
		{
			h->subshift[fill] = uint8_t(lane * handlerbits);
			fill += space->endianness == ENDIANNESS_LITTLE ? 1 : -1;
		}
}

/* ----- subtables ----- */

static uint8_t *subtable_ptr(const address_table *tabledata, uint8_t entry)
{
	// Subtables lie one after another behind the level-1 bytes in the same storage. Entry
	// LOOKUP_SUBTABLE_FIRST + 2 starts two LEVEL2_SIZE steps after them. A pointer from here is
	// stale once subtable_alloc has moved the storage.
	return tabledata->table + LEVEL1_SIZE + (offs_t(entry - LOOKUP_SUBTABLE_FIRST) << LEVEL2_BITS);
}

// The use count is the number of level-1 slots naming the subtable. At 0 its number is free for
// subtable_alloc; releasing below 0 means that slots and counts disagree, which is fatal.
static void subtable_release(address_table *tabledata, uint8_t subentry)
{
	subtable_data &sd = tabledata->subtable[subentry - LOOKUP_SUBTABLE_FIRST];
	if (sd.usecount == 0)
		fatal_error("Called subtable_release on a table with a usecount of 0");
	if (--sd.usecount == 0)
		sd.checksum = 0;
}

// Despite the name nothing is allocated: one more level-1 slot now names a subtable already in
// use. A free subtable is refused because its bytes can be handed to another slot at any
// allocation.
static void subtable_realloc(address_table *tabledata, uint8_t subentry)
{
	subtable_data &sd = tabledata->subtable[subentry - LOOKUP_SUBTABLE_FIRST];
	if (sd.usecount == 0)
		fatal_error("Called subtable_realloc on a table with a usecount of 0");
	sd.usecount++;
}

// A sum of 32-bit words that wraps on overflow. Different sums prove different contents, while
// equal sums prove nothing, which is why subtable_merge still compares the bytes.
static uint32_t subtable_checksum(const uint8_t *sub)
{
	uint32_t sum = 0;
	for (offs_t i = 0; i < LEVEL2_SIZE; i += 4)
	{
		uint32_t word;
		std::memcpy(&word, sub + i, 4);
		sum += word;
	}
	return sum;
}

// Redirects slots from identical subtables; true when any merged.
static bool subtable_merge(address_table *tabledata)
{
	// Checksums are brought up to date here, not at every table write. Writers just clear
	// checksum_valid, so the cost falls on the rare moment when subtables run out.
	for (int i = 0; i < SUBTABLE_COUNT; i++)
	{
		subtable_data &sd = tabledata->subtable[i];
		if (sd.usecount != 0 && !sd.checksum_valid)
		{
			sd.checksum = subtable_checksum(subtable_ptr(tabledata, uint8_t(LOOKUP_SUBTABLE_FIRST + i)));
			sd.checksum_valid = 1;
		}
	}
	bool merged = false;
	for (int i = 0; i < SUBTABLE_COUNT - 1; i++)
		for (int j = i + 1; j < SUBTABLE_COUNT; j++)
		{
			const subtable_data &si = tabledata->subtable[i];
			const subtable_data &sj = tabledata->subtable[j];
			// Free subtables are skipped, as their bytes mean nothing. This also passes over a
			// subtable whose slots were redirected earlier in this same loop, because its use
			// count has dropped to 0.
			if (si.usecount == 0 || sj.usecount == 0 || si.checksum != sj.checksum)
				continue;
			const uint8_t ei = uint8_t(LOOKUP_SUBTABLE_FIRST + i), ej = uint8_t(LOOKUP_SUBTABLE_FIRST + j);
			if (std::memcmp(subtable_ptr(tabledata, ei), subtable_ptr(tabledata, ej), LEVEL2_SIZE) != 0)
				continue;
			// All slots naming the later twin are moved to the earlier one, with one count moved
			// for each slot. If twin j had three slots, it ends at 0 and becomes free while i
			// gains three.
			for (offs_t slot = 0; slot < LEVEL1_SIZE; slot++)
				if (tabledata->table[slot] == ej)
				{
					tabledata->table[slot] = ei;
					subtable_release(tabledata, ej);
					subtable_realloc(tabledata, ei);
					merged = true;
				}
		}
	return merged;
}

// A level-1 entry naming a fresh subtable with a use count of 1.
static uint8_t subtable_alloc(address_table *tabledata)
{
	for (;;)
	{
		// Takes the lowest free number. A free number at or above the capacity is therefore equal
		// to it, because the storage below is fully used, and one growth step is enough.
		for (int n = 0; n < SUBTABLE_COUNT; n++)
		{
			if (tabledata->subtable[n].usecount != 0)
				continue;
			if (n >= tabledata->subtable_capacity)
			{
				// Growth copies the level-1 bytes and the existing subtables into new storage and
				// frees the old one. Pointers into the table must be fetched again afterwards;
				// map_install does so for readlookup and writelookup.
				const uint32_t oldsize = LEVEL1_SIZE + uint32_t(tabledata->subtable_capacity) * LEVEL2_SIZE;
				const uint32_t newsize = oldsize + SUBTABLE_ALLOC * LEVEL2_SIZE;
				uint8_t *storage = resource_pool_alloc_array<uint8_t>(tabledata->machine, newsize, __FILE__, __LINE__);
				std::memcpy(storage, tabledata->table, oldsize);
				std::memset(storage + oldsize, 0, newsize - oldsize);
				resource_pool_remove(tabledata->machine, tabledata->table);
				tabledata->table = storage;
				tabledata->subtable_capacity = uint8_t(tabledata->subtable_capacity + SUBTABLE_ALLOC);
			}
			tabledata->subtable[n].usecount = 1;
			return uint8_t(LOOKUP_SUBTABLE_FIRST + n);
		}
		// A successful merge frees at least one number, so the next turn of the loop finds it.
		// Without identical subtables there is no room left and the machine cannot go on.
		if (!subtable_merge(tabledata))
			fatal_error("Ran out of subtables!");
	}
}

// The subtable that level-1 slot l1index may change freely: created from
// the slot's entry, or copied when shared.
static uint8_t *subtable_open_for_write(address_table *tabledata, offs_t l1index)
{
	// The returned bytes belong to this slot alone, so the caller may write them without changing
	// the mapping of other 16 KB blocks.
	const uint8_t current = tabledata->table[l1index];
	if (current < LOOKUP_SUBTABLE_FIRST)
	{
		// Allocation comes first and the pointer is taken after it, since the storage may move.
		// The new subtable is filled with the slot's old entry, so the addresses outside the
		// partial range keep their handler.
		const uint8_t subentry = subtable_alloc(tabledata);
		subtable_data &sd = tabledata->subtable[subentry - LOOKUP_SUBTABLE_FIRST];
		std::memset(subtable_ptr(tabledata, subentry), current, LEVEL2_SIZE);
		tabledata->table[l1index] = subentry;
		// The sum of a uniformly filled subtable, without reading it: 4096 equal words add up to
		// the word shifted left by 12. It is marked invalid all the same, because the caller is
		// about to write into it.
		sd.checksum = (uint32_t(current) * 0x01010101u) << 12;
		sd.checksum_valid = 0;
		return subtable_ptr(tabledata, subentry);
	}

	subtable_data &cursd = tabledata->subtable[current - LOOKUP_SUBTABLE_FIRST];
	// One user means this slot, so the subtable is changed in place. The checksum must be dropped,
	// or a later merge would compare by a sum of the old contents.
	if (cursd.usecount <= 1)
	{
		cursd.checksum_valid = 0;
		return subtable_ptr(tabledata, current);
	}

	// shared: take a private copy (the allocation may merge and move the slot)
	const uint8_t subentry = subtable_alloc(tabledata);
	// The slot is read again because subtable_alloc may have merged subtables and pointed it at an
	// identical twin. Releasing the number read before the allocation could hit a subtable that is
	// already free.
	const uint8_t shared = tabledata->table[l1index];
	std::memcpy(subtable_ptr(tabledata, subentry), subtable_ptr(tabledata, shared), LEVEL2_SIZE);
	subtable_release(tabledata, shared);
	tabledata->table[l1index] = subentry;
	subtable_data &sd = tabledata->subtable[subentry - LOOKUP_SUBTABLE_FIRST];
	sd.checksum = tabledata->subtable[shared - LOOKUP_SUBTABLE_FIRST].checksum;
	sd.checksum_valid = 0;
	return subtable_ptr(tabledata, subentry);
}

/* ----- the accessors' shortcut ----- */

// One bank entry in one table (address_table::fastbase), after its record
// or its base changed.
static inline void table_update_fastbase(const address_space *space, address_table *tabledata, unsigned entry)
{
	// The shortcut is the host base minus the bank's first byte address, so adding a guest byte
	// address gives the host address at once. With base 0x70000 and start 0x4000 it is 0x6C000,
	// and address 0x4010 leads to 0x70010.
	const handler_data &h = tabledata->records[entry];
	const uint8_t *base = space->bankbase[entry];
	// Linear means the record's mask drops no address bit of the space. With a mirror of 0x0800
	// the mask lacks that bit, a plain addition would miss the folding, and the shortcut stays 0.
	const bool linear = (space->bytemask & ~h.bytemask) == 0;
	tabledata->fastbase[entry] = base != nullptr && linear ? reinterpret_cast<uintptr_t>(base) - h.bytestart : 0;
}

// Read and write tables hold separate records for the same bank number, with their own start and
// mask, so both shortcuts are worked out separately.
static inline void space_update_fastbase(address_space *space, unsigned entry)
{
	table_update_fastbase(space, &space->read, entry);
	table_update_fastbase(space, &space->write, entry);
}

// ... in every space that maps the bank, the full way.
static void bank_compute_fastbase(const memory_bank *bank)
{
	// A bank can be mapped in several spaces, and each has its own tables and therefore its own
	// shortcuts to refresh.
	for (const bank_reference *ref = bank->references; ref != nullptr; ref = ref->next)
		space_update_fastbase(ref->space, bank->index);
}

// A bank record, a bank reference or a direct-update hook changed: every
// bank's switch plan is rebuilt at its next switch.
void memory_detail::bank_plans_stale(running_machine *machine)
{
	// Marks every bank and not just the changed one, which is coarse but simple: mapping is rare,
	// and a stale plan costs one rebuild at the bank's next switch.
	for (memory_bank *bank = machine->memory_data->banklist; bank != nullptr; bank = bank->next)
		bank->plan = BANK_PLAN_STALE;
}

// The switch plan: the shortcuts of the bank's entry that a switch
// rewrites (those whose record maps the space linearly; the others stay 0
// until a record changes) and the direct range of the space. A bank mapped
// in more than one space, or in one with a direct-update hook, goes the
// full way at every switch. Fills the shortcuts in, the full way.
static __attribute__((noinline, cold)) void bank_build_plan(memory_bank *bank)
{
	// The shortcuts are filled first, so they are right whichever kind of plan follows, including
	// those that the ready plan leaves out.
	bank_compute_fastbase(bank);
	const bank_reference *ref = bank->references;
	// The ready plan can describe one space at most, and a direct-update hook has to be treated
	// separately. A bank without references has no space to describe.
	if (ref == nullptr || ref->next != nullptr || ref->space->directupdate != nullptr)
	{
		bank->plan = BANK_PLAN_FULL;
		return;
	}
	address_space *space = ref->space;
	unsigned count = 0;
	for (address_table *tabledata : { &space->read, &space->write })
	{
		// A side on which the bank is not mapped has a cleared record with mask 0. That fails this
		// test, so a read-only bank puts no write shortcut in its plan.
		const handler_data &h = tabledata->records[bank->index];
		if ((space->bytemask & ~h.bytemask) == 0)
			bank->fast[count++] = { &tabledata->fastbase[bank->index], h.bytestart };
	}
	// Spare slots point at a dummy inside the bank, so the switch can write a fixed number of
	// slots without counting or branching.
	for (; count < BANK_FAST_SLOTS; count++)
		bank->fast[count] = { &bank->unused, 0 };
	bank->direct = &space->direct;
	bank->plan = BANK_PLAN_READY;
}

void memory_detail::unconfigured_bank(const address_space *space, int direction, unsigned entry)
{
	// guest code may touch a bank before its driver gives it memory: that
	// never ends the emulation
	if (space->debugger_access)
		return;
	// The bank is looked up by entry number so that its record can hold the marks of what was
	// logged for each direction. When no bank has the number, there is nowhere to keep a mark and
	// the line is logged at each call.
	memory_bank *bank = space->machine->memory_data->banklist;
	while (bank != nullptr && bank->index != entry)
		bank = bank->next;
	if (bank != nullptr && !log_once_first(bank->unconfigured, unsigned(direction)))
		return;
	logerror("%s: %s of bank '%s' in space %s of device '%s' before it was configured\n",
	         describe_executing_cpu(space->machine), direction == 0 ? "Read" : "Write",
	         bank != nullptr ? bank->tag : "(none)", space_display_name(space), space_device_tag(space));
}

/* ----- accessor sets ----- */

#define MEMORY_ACCESSOR_SET(bits, suffix) \
	{ memory_read_byte_##bits##suffix, memory_read_word_##bits##suffix, memory_read_word_masked_##bits##suffix, \
	  memory_read_dword_##bits##suffix, memory_read_dword_masked_##bits##suffix, memory_read_qword_##bits##suffix, \
	  memory_read_qword_masked_##bits##suffix, memory_write_byte_##bits##suffix, memory_write_word_##bits##suffix, \
	  memory_write_word_masked_##bits##suffix, memory_write_dword_##bits##suffix, \
	  memory_write_dword_masked_##bits##suffix, memory_write_qword_##bits##suffix, \
	  memory_write_qword_masked_##bits##suffix }

// clang-format off
const space_accessors memory_accessors[8] = {
	MEMORY_ACCESSOR_SET(8, le),  MEMORY_ACCESSOR_SET(8, be),
	MEMORY_ACCESSOR_SET(16, le), MEMORY_ACCESSOR_SET(16, be),
	MEMORY_ACCESSOR_SET(32, le), MEMORY_ACCESSOR_SET(32, be),
	MEMORY_ACCESSOR_SET(64, le), MEMORY_ACCESSOR_SET(64, be),
};
// clang-format on

#undef MEMORY_ACCESSOR_SET

/* ----- mapping ranges ----- */

// A range in the space's units, as maps and installers give it (mask and
// mirror 0 when not given).
struct map_range
{
	offs_t start, end, mask, mirror;
};

// One installation on one side of a space: what the caller asks for, then
// its byte form.
struct map_request
{
	address_space *  space;
	memory_direction direction;
	map_range        range;
	// Width in bits of the routine. When it differs from the bus width, map_install wraps the
	// routine in a lane stub and handlerunitmask tells which lanes it serves.
	int              handlerbits;
	int              handlerunitmask;
	genf             handler;        // a routine, or a lookup entry number 0..127
	void *           object;
	const char *     name;
	handler_kind     kind;           // of a routine

	// Filled by map_request_bytes and not by callers; the steps of map_install after it work on
	// these instead of on range. The end is inclusive.
	offs_t           bytestart, byteend, bytemask, bytemirror;
};

static address_table *request_table(const map_request &request)
{
	return request.direction == MEMORY_READ ? &request.space->read : &request.space->write;
}

// Turns the request into bytes. Mirror bits are removed from both ends, so that map_request_fill
// can add each combination of them back without a carry.
static void map_request_bytes(map_request &request)
{
	const address_space *space = request.space;
	const map_range &range = request.range;
	// An explicit mask wins; without one the mask is what the mirror leaves over. In a 16-bit
	// space a mirror of 0x0800 gives 0xF7FF, so an access at 0x8810 folds to 0x8010 before the
	// range's start is subtracted.
	const offs_t bytemask = (range.mask != 0 ? range.mask : ~range.mirror) & space->addrmask;
	request.bytestart = memory_address_to_byte(space, range.start & ~range.mirror & space->addrmask);
	request.byteend = memory_address_to_byte_end(space, range.end & ~range.mirror & space->addrmask);
	request.bytemirror = memory_address_to_byte(space, range.mirror);
	request.bytemask = memory_address_to_byte_end(space, bytemask);
}

static void map_request_check(const map_request &request)
{
	// A handler may be a small entry number stored in the pointer. ROM and RAM are numbers that
	// mean something to a map but have no record to install, so they must be turned into banks
	// before they come here.
	const uintptr_t handlerval = reinterpret_cast<uintptr_t>(request.handler);
	const offs_t buslow = offs_t(request.space->dbits / 8 - 1);
	if (handlerval == LOOKUP_ROM)
		fatal_check_failed("space_map_range called with ROM after initialization", __FILE__, __LINE__);
	if (handlerval == LOOKUP_RAM)
		fatal_check_failed("space_map_range called with RAM after initialization", __FILE__, __LINE__);
	if (request.range.start > request.range.end)
		fatal_check_failed("space_map_range called with start greater than end", __FILE__, __LINE__);
	if (request.handlerbits > request.space->dbits)
		fatal_check_failed("space_map_range called with handlers larger than the address space", __FILE__, __LINE__);
	// A table entry serves whole bus words. On a 32-bit bus the low mask is 3, so a start must end
	// in binary 00 and a byte end in binary 11; 0x1000 to 0x1003 passes and 0x1000 to 0x1001 does
	// not.
	if ((request.bytestart & buslow) != 0)
		fatal_check_failed("space_map_range called with misaligned start address", __FILE__, __LINE__);
	if ((request.byteend & buslow) != buslow)
		fatal_check_failed("space_map_range called with misaligned end address", __FILE__, __LINE__);
}

// The entry the range gets: for a routine the first handler record that is
// free or already holds the same routine over the same range and object;
// for a bank its record, pointed at the bank's slot; a static entry as it
// is.
static uint8_t map_request_entry(const map_request &request)
{
	// Records belong to one direction, so the read and the write side of the same range may end up
	// with different entry numbers.
	address_table *tabledata = request_table(request);
	const uintptr_t handlerval = reinterpret_cast<uintptr_t>(request.handler);
	if (handlerval <= LOOKUP_WATCHPOINT)
	{
		const uint8_t entry = uint8_t(handlerval);
		if (entry >= LOOKUP_BANK_FIRST && entry <= LOOKUP_BANK_LAST)
		{
			handler_data *h = tabledata->handlers[entry];
			// Mapping a bank again overwrites its single record in this table, so the last
			// installed range decides its start and mask. The shortcut depends on both and is
			// refreshed at once, and the switch plans that copied them go stale.
			h->bytestart = request.bytestart;
			h->byteend = request.byteend;
			h->bytemask = request.bytemask;
			h->name = request.name;
			h->bankbaseptr = &request.space->machine->memory_data->bank_ptr[entry];
			table_update_fastbase(request.space, tabledata, entry);
			memory_detail::bank_plans_stale(request.space->machine);
		}
		return entry;
	}

	// Free records are recognised by a null handler and filled in order, so records past the first
	// free one need no look. Records are not given back when their range is mapped over.
	for (int entry = LOOKUP_HANDLER_FIRST; entry <= LOOKUP_HANDLER_LAST; entry++)
	{
		handler_data *h = tabledata->handlers[entry];
		if (h->handler == nullptr)
		{
			h->handler = request.handler;
			h->object = request.object;
			h->kind = request.kind;
			h->name = request.name;
			h->bytestart = request.bytestart;
			h->byteend = request.byteend;
			h->bytemask = request.bytemask;
			return uint8_t(entry);
		}
		// A record wrapped by a lane stub holds the stub's address and itself as object, so it
		// does not match its original routine. A narrow installation thus takes a fresh record,
		// and map_install does not wrap one twice.
		if (h->handler == request.handler && h->bytestart == request.bytestart && h->bytemask == request.bytemask &&
		    h->object == request.object && h->kind == request.kind)
			return uint8_t(entry);
	}
	fatal_check_failed("space_map_range called with no handler entries left", __FILE__, __LINE__);
}

// Frees every cached direct range, of any entry, that overlaps the bytes.
static void direct_invalidate_range(address_space *space, offs_t bytestart, offs_t byteend)
{
	// The cached direct ranges describe stretches of the old mapping, so they must go before the
	// table changes. They are recycled through the free list and not returned to the pool.
	direct_access_data &direct = space->direct;
	for (int entry = 0; entry < 256; entry++)
		for (direct_range **link = &direct.rangelist[entry]; *link != nullptr;)
		{
			direct_range *range = *link;
			// Both ends are inclusive, so sharing a single byte counts as overlap. Link keeps
			// pointing at the field that named the removed range, which lets neighbours be removed
			// in one pass.
			if (range->bytestart <= byteend && range->byteend >= bytestart)
			{
				*link = range->next;
				range->next = direct.freerangelist;
				direct.freerangelist = range;
			}
			else
				link = &range->next;
		}
}

// Writes the entry over one copy of the range: partial 16 KB blocks in
// their subtables, whole blocks as one level-1 byte.
static void fill_copy(address_table *tabledata, offs_t copystart, offs_t copyend, uint8_t entry)
{
	// Guards the length calculations below, which are unsigned and would turn an inverted range
	// into a huge fill.
	if (copyend < copystart)
		return;
	offs_t s = copystart >> LEVEL2_BITS, e = copyend >> LEVEL2_BITS;
	const offs_t p = copystart & LEVEL2_MASK, q = copyend & LEVEL2_MASK;
	// A start inside a block. For 0x1000 to 0xBFFF the slots are 0 to 2 and p is 0x1000, so 0x3000
	// bytes of slot 0's subtable are written and slots 1 and 2 are left for the steps below.
	if (p != 0)
	{
		uint8_t *sub = subtable_open_for_write(tabledata, s);
		// When the range also ends in this block, the fill stops at q. Otherwise it runs to the
		// end of the block.
		std::memset(sub + p, entry, (s == e ? q : LEVEL2_MASK) - p + 1);
		if (s == e)
			return;
		s++;
	}
	// An end inside a block, reached with s already past a partial first block. If s equals e,
	// this was the last block and the loop below must not overwrite it whole.
	if (q != LEVEL2_MASK)
	{
		uint8_t *sub = subtable_open_for_write(tabledata, e);
		std::memset(sub, entry, q + 1);
		if (s == e)
			return;
		if (e > 0)
			e--;
	}
	for (offs_t slot = s; slot <= e; slot++)
	{
		const uint8_t current = tabledata->table[slot];
		// A slot about to get a plain entry gives up its use of the subtable it named. Without the
		// release, that subtable could not become free again.
		if (current >= LOOKUP_SUBTABLE_FIRST)
			subtable_release(tabledata, current);
		tabledata->table[slot] = entry;
	}
}

// The set bits of a mirror, split at the level-2 boundary: low ones vary
// inside a 16 KB block, high ones select blocks.
struct mirror_bits
{
	// Low bits can vary inside one subtable, so their copies are written together. High bits move
	// the range to other level-1 slots, where a whole subtable may be shared instead.
	offs_t low[LEVEL2_BITS];
	int    lowcount = 0;
	offs_t high[32];
	int    highcount = 0;

	explicit mirror_bits(offs_t bytemirror)
	{
		for (int bit = 0; bit < 32; bit++)
			if (bytemirror & (offs_t(1) << bit))
			{
				if (bit < LEVEL2_BITS)
					low[lowcount++] = offs_t(1) << bit;
				else
					high[highcount++] = offs_t(1) << bit;
			}
	}
};

// The OR of the bits that index selects (bit k selects bits[k]).
static offs_t mirror_combination(const offs_t *bits, int count, uint64_t index)
{
	// Index counts through all subsets of the bits. With bits 0x0800 and 0x2000, the indexes 0 to
	// 3 give 0, 0x0800, 0x2000 and 0x2800.
	offs_t value = 0;
	for (int bit = 0; bit < count; bit++)
		if (index & (uint64_t(1) << bit))
			value |= bits[bit];
	return value;
}

// Every mirror copy of the range: its cached direct ranges freed, then the
// entry written. A copy that lands alone in a level-1 slot holding what the
// previous such slot held before takes that slot's new contents, so that a
// small range mirrored across the space shares one subtable.
static void map_request_fill(const map_request &request, uint8_t entry)
{
	address_table *tabledata = request_table(request);
	const mirror_bits mirror(request.bytemirror);
	offs_t lastslot = 0;
	uint8_t lastentry = 0;
	// Example: 0x8000-0x87FF mirrored by 0x4800 has 0x0800 as low bit and 0x4000 as high bit. The
	// first round writes copies at 0x8000 and 0x8800 in slot 2, and the second deals with slot 3
	// for 0xC000 and 0xC800.
	for (uint64_t hindex = 0; hindex < (uint64_t(1) << mirror.highcount); hindex++)
	{
		const offs_t high = mirror_combination(mirror.high, mirror.highcount, hindex);
		for (uint32_t lindex = 0; lindex < (uint32_t(1) << mirror.lowcount); lindex++)
		{
			const offs_t low = mirror_combination(mirror.low, mirror.lowcount, lindex);
			// Done for all low copies before the shortcut below can leave the round, so copies
			// that merely share a subtable drop their cached ranges as well.
			direct_invalidate_range(request.space, request.bytestart + high + low, request.byteend + high + low);
		}

		const offs_t s = (request.bytestart + high) >> LEVEL2_BITS;
		const offs_t e = (request.byteend + high) >> LEVEL2_BITS;
		// In the example, if slots 2 and 3 held the same entry before, slot 3 can name slot 2's
		// new subtable instead of building an equal one. The first round is excluded because
		// lastslot and lastentry are not set yet.
		if (s == e && hindex != 0 && tabledata->table[s] == lastentry)
		{
			// Counts follow the slot: the old subtable loses this user and the shared one gains it
			// before the slot is rewritten. A plain entry has no count, hence both tests.
			if (tabledata->table[s] >= LOOKUP_SUBTABLE_FIRST)
				subtable_release(tabledata, tabledata->table[s]);
			if (tabledata->table[lastslot] >= LOOKUP_SUBTABLE_FIRST)
				subtable_realloc(tabledata, tabledata->table[lastslot]);
			tabledata->table[s] = tabledata->table[lastslot];
			continue;
		}
		if (s == e)
		{
			// Must be recorded before fill_copy changes the slot, because later rounds compare
			// against what it held before.
			lastslot = s;
			lastentry = tabledata->table[s];
		}

		for (uint32_t lindex = 0; lindex < (uint32_t(1) << mirror.lowcount); lindex++)
		{
			const offs_t low = mirror_combination(mirror.low, mirror.lowcount, lindex);
			fill_copy(tabledata, request.bytestart + high + low, request.byteend + high + low, entry);
		}
	}
}

// The steps of every change to a lookup table.
static void map_install(map_request request)
{
	// The order matters: the checks need the byte form, a refused request must not take a record,
	// and the record must be complete, stub included, before the table starts to send accesses to
	// it.
	address_space *space = request.space;
	map_request_bytes(request);
	map_request_check(request);
	const uint8_t entry = map_request_entry(request);
	if (request.handlerbits != space->dbits)
		table_compute_subhandler(space, request_table(request)->handlers[entry], entry, request.direction,
		                         request.handlerbits, request.handlerunitmask);

	// subtables may move the storage: lookup pointers on the own tables
	// follow it, a switched-in watchpoint table stays
	const bool readown = space->readlookup == space->read.table;
	const bool writeown = space->writelookup == space->write.table;
	map_request_fill(request, entry);
	if (writeown)
		space->writelookup = space->write.table;
	if (readown)
		space->readlookup = space->read.table;

	// The record now serving opcode fetches may have been given a new range. A start of 1 with an
	// end of 0 is a range that contains no address, so the next fetch has to look its memory up
	// again.
	if (request.direction == MEMORY_READ && entry == space->direct.entry)
	{
		space->direct.entry = LOOKUP_UNMAP;
		space->direct.bytestart = 1;
		space->direct.byteend = 0;
		space->direct.generation++;
	}
}

void space_map_range(address_space *space, int direction, int handlerbits, int handlerunitmask, offs_t addrstart,
                     offs_t addrend, offs_t addrmask, offs_t addrmirror, genf handler, void *object,
                     const char *name)
{
	// A routine installed with the space as its object is called as a space handler, and with
	// another object as a device handler. Object pointers that are not devices must therefore not
	// come through here.
	map_install({ space, memory_direction(direction), { addrstart, addrend, addrmask, addrmirror }, handlerbits,
	              handlerunitmask, handler, object, name, object == space ? HANDLER_SPACE : HANDLER_DEVICE });
}

// Finds the stretch around an address that is served by one entry, by walking the table outwards
// in both directions. Outstart and outend are inclusive byte addresses.
uint8_t table_find_range(const address_table *tabledata, offs_t byteaddress, offs_t *outstart, offs_t *outend)
{
	const uint8_t *table = tabledata->table;
	const uint8_t entry = memory_detail::lookup(table, byteaddress);
	const handler_data *h = tabledata->handlers[entry];
	// Picks the mirror copy that holds the address. With range 0x8000-0x87FF and mask 0xF7FF,
	// address 0x8C00 gives copy 0x0800, so the copy's bounds are 0x8800 and 0x8FFF.
	const offs_t copy = (byteaddress - h->bytestart) & ~h->bytemask;
	const offs_t lowest = copy | h->bytestart;
	const offs_t highest = copy | h->byteend;

	offs_t first = byteaddress;
	for (;;)
	{
		// In a subtable the walk goes byte by byte, while a plain level-1 entry covers its whole
		// block, so the walk jumps to the block's start.
		const uint8_t l1 = table[first >> LEVEL2_BITS];
		if (l1 >= LOOKUP_SUBTABLE_FIRST)
		{
			const uint8_t *sub = subtable_ptr(tabledata, l1);
			while ((first & LEVEL2_MASK) != 0 && sub[(first & LEVEL2_MASK) - 1] == entry)
				first--;
		}
		else
			first &= ~LEVEL2_MASK;
		// Goes on into the block below just when the walk reached the start of this one, the
		// copy's lowest byte is not reached yet, and the next byte down has the same entry. The
		// test for 0 comes before the subtraction, which would otherwise wrap.
		if ((first & LEVEL2_MASK) != 0 || first == 0 || first <= lowest ||
		    memory_detail::lookup(table, first - 1) != entry)
			break;
		first--;
	}

	offs_t last = byteaddress;
	for (;;)
	{
		const uint8_t l1 = table[last >> LEVEL2_BITS];
		if (l1 >= LOOKUP_SUBTABLE_FIRST)
		{
			const uint8_t *sub = subtable_ptr(tabledata, l1);
			while ((last & LEVEL2_MASK) != LEVEL2_MASK && sub[(last & LEVEL2_MASK) + 1] == entry)
				last++;
		}
		else
			last |= LEVEL2_MASK;
		// The same test upwards. The last address of the 32-bit range is tested before adding 1,
		// which would wrap to 0.
		if ((last & LEVEL2_MASK) != LEVEL2_MASK || last == 0xffffffffu || last >= highest ||
		    memory_detail::lookup(table, last + 1) != entry)
			break;
		last++;
	}

	*outstart = first;
	*outend = last;
	return entry;
}

/* ----- installers ----- */

// Host memory behind the first byte of the range, from a map entry's memory
// or from a block of this space; null when there is none.
static void *space_find_backing_memory(address_space *space, const map_range &range)
{
	// The range is converted as given, without its own mirror or mask. The map entry's mask is
	// applied to both ends instead, so a request inside a mirrored copy finds the memory of the
	// original.
	const offs_t bytestart = memory_address_to_byte(space, range.start);
	const offs_t byteend = memory_address_to_byte_end(space, range.end);
	// The map is null before space_prepare_map and after memory_exit, in which case the blocks
	// alone are searched.
	if (space->map != nullptr)
		for (const address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
			if (entry->memory != nullptr && (bytestart & entry->bytemask) >= entry->bytestart &&
			    (byteend & entry->bytemask) <= entry->byteend)
				return static_cast<uint8_t *>(entry->memory) + ((bytestart & entry->bytemask) - entry->bytestart);
	// A block has to cover the whole range: memory that backs just a part of it is not returned.
	for (const memory_block *block = space->machine->memory_data->memory_block_list; block != nullptr;
	     block = block->next)
		if (block->space == space && block->bytestart <= bytestart && block->byteend >= byteend)
			return block->data + (bytestart - block->bytestart);
	return nullptr;
}

static void check_routine(const address_space *space, const running_device *device, genf routine,
                          memory_direction direction)
{
	// Values from 1 up to LOOKUP_WATCHPOINT are entry numbers and not code addresses. A driver
	// that passes one to a routine installer is stopped here, before map_request_entry would take
	// it for a static entry. Null means that the side is not installed.
	const uintptr_t value = reinterpret_cast<uintptr_t>(routine);
	if (value == 0 || value > LOOKUP_WATCHPOINT)
		return;
	if (device == nullptr)
		fatal_error("Attempted to install invalid %s handler in space %s of device '%s'\n", direction_name(direction),
		            space_display_name(space), space_device_tag(space));
	fatal_error("Attempted to install invalid %s handler for device '%s' in space %s of device '%s'\n",
	            direction_name(direction), dynstr_text(&device->tag), space_display_name(space), space_device_tag(space));
}

// Routines of the space (device null) or of a device on the sides that have
// one; both sides are checked before either is installed.
static void *install_routines(address_space *space, running_device *device, int bits, const map_range &range,
                              genf rhandler, const char *rname, genf whandler, const char *wname, int handlerunitmask)
{
	// A fatal error on the write side thus comes before the read side has changed any table.
	check_routine(space, device, rhandler, MEMORY_READ);
	check_routine(space, device, whandler, MEMORY_WRITE);
	void *object = device != nullptr ? static_cast<void *>(device) : static_cast<void *>(space);
	const handler_kind kind = device != nullptr ? HANDLER_DEVICE : HANDLER_SPACE;
	if (rhandler != nullptr)
		map_install({ space, MEMORY_READ, range, bits, handlerunitmask, rhandler, object, rname, kind });
	if (whandler != nullptr)
		map_install({ space, MEMORY_WRITE, range, bits, handlerunitmask, whandler, object, wname, kind });
	return space_find_backing_memory(space, range);
}

// Generates the typed public installers for one width. The types check at compile time that the
// routine fits the width, and that knowledge is gone once as_genf has converted it.
#define MEMORY_DEFINE_INSTALLERS(bits) \
	void *memory_install_handler##bits(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, \
	                                   offs_t addrmirror, space_read##bits##_handler rhandler, const char *rname, \
	                                   space_write##bits##_handler whandler, const char *wname, int handlerunitmask) \
	{ \
		return install_routines(space, nullptr, bits, { addrstart, addrend, addrmask, addrmirror }, as_genf(rhandler), \
		                        rname, as_genf(whandler), wname, handlerunitmask); \
	} \
	void *memory_install_device_handler##bits(address_space *space, running_device *device, offs_t addrstart, \
	                                          offs_t addrend, offs_t addrmask, offs_t addrmirror, \
	                                          device_read##bits##_handler rhandler, const char *rname, \
	                                          device_write##bits##_handler whandler, const char *wname, \
	                                          int handlerunitmask) \
	{ \
		return install_routines(space, device, bits, { addrstart, addrend, addrmask, addrmirror }, as_genf(rhandler), \
		                        rname, as_genf(whandler), wname, handlerunitmask); \
	}

MEMORY_DEFINE_INSTALLERS(8)
MEMORY_DEFINE_INSTALLERS(16)
MEMORY_DEFINE_INSTALLERS(32)
MEMORY_DEFINE_INSTALLERS(64)

#undef MEMORY_DEFINE_INSTALLERS

void *memory_install_handler(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask,
                             offs_t addrmirror, uint32_t rentry, uint32_t wentry)
{
	// The limit keeps out values that would otherwise be taken for the address of a routine. Entry
	// 0 is not an error: it leaves that side as it is.
	if (rentry > LOOKUP_WATCHPOINT)
		fatal_error("Attempted to install non-static read handler via memory_install_handler() in space %s of device '%s'\n",
		            space_display_name(space), space_device_tag(space));
	if (wentry > LOOKUP_WATCHPOINT)
		fatal_error("Attempted to install non-static write handler via memory_install_handler() in space %s of device '%s'\n",
		            space_display_name(space), space_device_tag(space));
	const map_range range = { addrstart, addrend, addrmask, addrmirror };
	if (rentry != 0)
		map_install({ space, MEMORY_READ, range, space->dbits, 0, memory_static_handler(rentry), space, nullptr });
	if (wentry != 0)
		map_install({ space, MEMORY_WRITE, range, space->dbits, 0, memory_static_handler(wentry), space, nullptr });
	return space_find_backing_memory(space, range);
}

static void unmap_side(address_space *space, memory_direction direction, const map_range &range, bool quiet)
{
	// Quiet ranges get the no-op entry and others the logging one. Both are ordinary
	// installations, so the old mapping's direct ranges and subtable uses are cleaned up as for
	// any handler.
	map_install({ space, direction, range, space->dbits, 0, memory_static_handler(quiet ? LOOKUP_NOP : LOOKUP_UNMAP),
	              space, "unmapped" });
}

void memory_unmap_range(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                        int read, int write, int quiet)
{
	const map_range range = { addrstart, addrend, addrmask, addrmirror };
	if (read)
		unmap_side(space, MEMORY_READ, range, quiet != 0);
	if (write)
		unmap_side(space, MEMORY_WRITE, range, quiet != 0);
}

/* ----- banks ----- */

// The program's read-only segments, found once: text there (the tags
// drivers write as literals) never changes while the program runs.
struct readonly_ranges
{
	// Segments beyond this number are ignored. That is harmless: text in them counts as
	// changeable, and bank_find_uncached then leaves its tag out of the cache.
	static const unsigned MAX = 8;
	uintptr_t start[MAX], end[MAX];
	unsigned count = 0;
};

static int collect_readonly_segments(struct dl_phdr_info *info, size_t, void *data)
{
	readonly_ranges &ranges = *static_cast<readonly_ranges *>(data);
	for (unsigned i = 0; i < info->dlpi_phnum; i++)
	{
		const ElfW(Phdr) &ph = info->dlpi_phdr[i];
		// Takes loaded segments without write permission. The bounds are link-time addresses, so
		// the load offset of the program is added to compare them with real pointers.
		if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) != 0 || ranges.count == readonly_ranges::MAX)
			continue;
		ranges.start[ranges.count] = info->dlpi_addr + ph.p_vaddr;
		ranges.end[ranges.count] = info->dlpi_addr + ph.p_vaddr + ph.p_memsz;
		ranges.count++;
	}
	return 1;   // the program itself comes first; libraries may be unloaded
}

static bool text_is_readonly(const char *text)
{
	// Collected at the first call and kept; the language runs a static local's initialiser once,
	// even with several threads.
	static const readonly_ranges ranges = [] {
		readonly_ranges found;
		dl_iterate_phdr(collect_readonly_segments, &found);
		return found;
	}();
	const uintptr_t address = reinterpret_cast<uintptr_t>(text);
	for (unsigned i = 0; i < ranges.count; i++)
		if (address >= ranges.start[i] && address < ranges.end[i])
			return true;
	return false;
}

// A tag not in the cache: asks the tag map, and caches what it answers
// when the tag's text cannot change.
static __attribute__((noinline)) memory_bank *bank_find_uncached(memory_private *memdata, const char *tag,
                                                                 bank_tag_cache_entry &cached)
{
	// The cache compares the address of a tag and not its text. A tag built in a buffer could hold
	// another name at the next call and still hit the old bank, so just addresses in read-only
	// segments are remembered.
	memory_bank *bank = static_cast<memory_bank *>(tagmap_find_hash_only(memdata->bankmap, tag));
	if (bank != nullptr && text_is_readonly(tag))
		cached = { tag, bank };
	return bank;
}

static inline bank_tag_cache_entry &bank_cache_slot(memory_private *memdata, const char *tag)
{
	// Multiplying spreads the pointer's bits upwards, and the shift by 60 keeps the top four, an
	// index from 0 to 15. Two tags that meet in one slot replace each other, which costs a tag map
	// lookup and not a wrong answer.
	const uint64_t key = reinterpret_cast<uintptr_t>(tag);
	return memdata->banktagcache[(key * 0x9e3779b97f4a7c15ull) >> 60];
}

// The bank the cache holds for the tag, or null. An empty entry holds a
// null tag, which no lookup passes here.
static inline memory_bank *bank_cached(memory_private *memdata, const char *tag)
{
	if (tag == nullptr)
		return nullptr;
	const bank_tag_cache_entry &cached = bank_cache_slot(memdata, tag);
	return __builtin_expect(cached.tag == tag, 1) ? cached.bank : nullptr;
}

static inline memory_bank *bank_find(running_machine *machine, const char *tag)
{
	memory_private *memdata = machine->memory_data;
	memory_bank *bank = bank_cached(memdata, tag);
	// A null tag ends here with a null result, so callers report it as an unknown bank and the tag
	// map is not asked for it.
	if (__builtin_expect(bank != nullptr || tag == nullptr, 1))
		return bank;
	return bank_find_uncached(memdata, tag, bank_cache_slot(memdata, tag));
}

static const char *tag_text(const char *tag)
{
	return tag != nullptr ? tag : "(null)";
}

// The next opcode fetch of the space refreshes its direct range.
static inline void direct_data_empty(direct_access_data *direct)
{
	// No address is at least 1 and at most 0, so the range matches nothing until it is refilled.
	direct->bytestart = 1;
	direct->byteend = 0;
	direct->generation++;
}

static void direct_range_empty(address_space *space)
{
	direct_data_empty(&space->direct);
}

static void bank_empty_direct_ranges(const memory_bank *bank)
{
	// Opcode fetches may still read straight from the bank's previous memory through these ranges.
	// All spaces that map the bank must let go of it after a switch.
	for (const bank_reference *ref = bank->references; ref != nullptr; ref = ref->next)
		direct_range_empty(ref->space);
}

// Byte range of a request as banks and blocks record it.
static void request_byte_range(const address_space *space, const map_range &range, offs_t *bytestart,
                               offs_t *byteend)
{
	*bytestart = memory_address_to_byte(space, range.start & ~range.mirror & space->addrmask);
	*byteend = memory_address_to_byte_end(space, range.end & ~range.mirror & space->addrmask);
}

// The lookup entry of the bank with this tag, or with a null tag of the
// anonymous bank of this space and range, created when needed; the space
// is recorded among the bank's references.
static uint8_t bank_find_or_allocate(address_space *space, const char *tag, const map_range &range,
                                     memory_direction direction)
{
	running_machine *machine = space->machine;
	memory_private *memdata = machine->memory_data;
	offs_t bytestart, byteend;
	request_byte_range(space, range, &bytestart, &byteend);

	memory_bank *bank = nullptr;
	// Named banks are shared by tag across ranges and spaces. An anonymous one must match in range
	// and space, which lets the read and write side of one RAM range meet in the same bank.
	if (tag != nullptr)
		bank = bank_find(machine, tag);
	else
		for (memory_bank *b = memdata->banklist; b != nullptr; b = b->next)
			if (b->tag[0] == '~' && b->bytestart == bytestart && b->byteend == byteend &&
			    b->references != nullptr && b->references->space == space)
			{
				bank = b;
				break;
			}

	if (bank == nullptr)
	{
		// Bank numbers double as lookup entries, so their supply is fixed and they are not handed
		// back while the machine runs.
		if (memdata->banknext > LOOKUP_BANK_LAST)
		{
			if (tag != nullptr)
				fatal_error("Unable to allocate new bank '%s'", tag);
			fatal_error("Unable to allocate bank for RAM/ROM area %X-%X\n", bytestart, byteend);
		}
		const uint8_t number = memdata->banknext++;

		std::string banktag, bankname;
		if (tag != nullptr)
		{
			banktag = tag;
			bankname = std::string("Bank '") + tag + "'";
		}
		else
		{
			// The leading tilde marks a bank as anonymous. The state check, the reattachment after
			// a load and banks_locate_memory all skip such banks when they deal with selected
			// entries.
			banktag = "~" + std::to_string(number) + "~";
			bankname = "Internal bank #" + std::to_string(number);
		}

		// the record, then the tag, then the name, in one cleared allocation
		const size_t bytes = sizeof(memory_bank) + banktag.size() + 1 + bankname.size() + 1;
		// The strings live directly behind the record and share its lifetime. This matters for the
		// tag, which the caller may have passed from a temporary buffer.
		uint8_t *storage = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(bytes), __FILE__, __LINE__);
		bank = new (storage) memory_bank();
		char *text = reinterpret_cast<char *>(storage + sizeof(memory_bank));
		std::memcpy(text, banktag.c_str(), banktag.size() + 1);
		bank->tag = text;
		text += banktag.size() + 1;
		std::memcpy(text, bankname.c_str(), bankname.size() + 1);
		bank->name = text;

		bank->index = number;
		// The bank number is at the same time its lookup entry, its handler number and its index
		// into bank_ptr and bankd_ptr.
		bank->handler = number;
		bank->bytestart = bytestart;
		bank->byteend = byteend;
		bank->curentry = BANK_ENTRY_NONE;
		bank->plan = BANK_PLAN_STALE;
		bank->next = memdata->banklist;
		memdata->banklist = bank;

		if (tag != nullptr)
		{
			// The map is given the bank's own copy of the tag, not the caller's pointer.
			if (tagmap_add_unique_hash(memdata->bankmap, bank->tag, bank, 0) == TMERR_OUT_OF_MEMORY)
				throw std::bad_alloc();
			// The selected entry is saved, not the host pointer, which would mean nothing in
			// another run; bank_reattach rebuilds the pointer from it. A bank created after
			// registration has closed is not saved.
			if (state_save_registration_allowed(machine))
				state_register_entry(machine, "memory", bank->tag, 0, "bank->curentry", &bank->curentry,
				                     sizeof(bank->curentry), 1, __FILE__, __LINE__);
		}
	}

	if (direction == MEMORY_READ)
		bank->read = 1;
	else
		bank->write = 1;

	// Link stops either at the reference of this space or at the null end of the list, where a new
	// one is appended. A second range of the same bank in the same space adds none, so the list
	// has one reference for each space.
	bank_reference **link = &bank->references;
	for (; *link != nullptr; link = &(*link)->next)
		if ((*link)->space == space)
			break;
	if (*link == nullptr)
	{
		bank_reference *ref = resource_pool_alloc_clear<bank_reference>(machine, __FILE__, __LINE__);
		ref->space = space;
		*link = ref;
	}
	// A second reference changes which kind of plan the bank may use, so a ready plan must not
	// outlive this call.
	memory_detail::bank_plans_stale(machine);
	return bank->index;
}

static void configure_bank_entries(void **entries, int startentry, int numentries, void *base, offs_t stride)
{
	// Entry startentry + i gets base + i * stride. Four entries from 0 with a stride of 0x4000 lie
	// at offsets 0, 0x4000, 0x8000 and 0xC000. The product is taken in size_t, so it does not wrap
	// at 32 bits on a 64-bit host.
	for (int i = 0; i < numentries; i++)
		entries[startentry + i] = static_cast<uint8_t *>(base) + size_t(i) * stride;
}

void memory_configure_bank(running_machine *machine, const char *tag, int startentry, int numentries, void *base,
                           offs_t stride)
{
	memory_bank *bank = bank_find(machine, tag);
	if (bank == nullptr)
		fatal_error("memory_configure_bank called for unknown bank '%s'", tag_text(tag));
	// The sum is taken in 64 bits, so a huge count cannot wrap around into the accepted range.
	if (startentry < 0 || int64_t(startentry) + numentries > BANK_MAX_ENTRIES)
		fatal_error("memory_configure_bank called with out-of-range entries %d-%d", startentry,
		            startentry + numentries - 1);
	configure_bank_entries(bank->entry, startentry, numentries, base, stride);
	uint8_t *&slot = machine->memory_data->bank_ptr[bank->index];
	// A bank without memory starts at entry 0, if that is configured by now. A bank that already
	// has a pointer keeps it even when its current entry was just changed; the new address takes
	// effect at the next switch.
	if (slot == nullptr)
	{
		slot = static_cast<uint8_t *>(bank->entry[0]);
		bank_compute_fastbase(bank);
	}
}

void memory_configure_bank_decrypted(running_machine *machine, const char *tag, int startentry, int numentries,
                                     void *base, offs_t stride)
{
	memory_bank *bank = bank_find(machine, tag);
	if (bank == nullptr)
		fatal_error("memory_configure_bank_decrypted called for unknown bank '%s'", tag_text(tag));
	if (startentry < 0 || int64_t(startentry) + numentries > BANK_MAX_ENTRIES)
		fatal_error("memory_configure_bank_decrypted called with out-of-range entries %d-%d", startentry,
		            startentry + numentries - 1);
	configure_bank_entries(bank->entryd, startentry, numentries, base, stride);
	// The decrypted pointers have an array of their own. The accessors' shortcuts are built from
	// bank_ptr alone, so nothing needs refreshing here.
	uint8_t *&slot = machine->memory_data->bankd_ptr[bank->index];
	if (slot == nullptr)
		slot = static_cast<uint8_t *>(bank->entryd[0]);
}

// After a switch or a new base, the full way: the plan rebuilt when stale,
// then the direct ranges.
static __attribute__((noinline)) void bank_switched_slow(memory_bank *bank)
{
	// Building a plan fills the shortcuts as a side effect, so one of the two calls is enough. The
	// direct ranges of all referencing spaces are emptied afterwards in both cases.
	if (bank->plan == BANK_PLAN_STALE)
		bank_build_plan(bank);
	else
		bank_compute_fastbase(bank);
	bank_empty_direct_ranges(bank);
}

// ... and the usual way, by the plan: base minus start into each
// shortcut, and the space's direct range emptied. The slow
// paths are tail calls, so that a switch saves no registers (the caller's
// values stay out of memory).
static inline void bank_switched(memory_bank *bank, const memory_private *memdata)
{
	// Both the stale and the full plan are sent to the slow path, so the fields of the plan are
	// read just when they are valid.
	if (__builtin_expect(bank->plan != BANK_PLAN_READY, 0))
		return bank_switched_slow(bank);
	// The new base must already be in bank_ptr when this runs. A bank at 0x4000 switched to host
	// address 0x90000 gets the shortcut 0x8C000, and a null base turns the shortcut off with 0.
	const uintptr_t host = reinterpret_cast<uintptr_t>(memdata->bank_ptr[bank->index]);
	for (const bank_fast_slot &fast : bank->fast)
		*fast.slot = host != 0 ? host - fast.bytestart : 0;
	direct_data_empty(bank->direct);
}

[[noreturn]] static __attribute__((noinline, cold)) void bank_switch_refused(const char *tag, int entrynum,
                                                                             const memory_bank *bank)
{
	// Kept apart from the switch so that its checks and messages stay out of the fast path. The
	// order of tests gives the most basic cause first, and the tag is known to be non-null once a
	// bank was found.
	if (bank == nullptr)
		fatal_error("memory_set_bank called for unknown bank '%s'", tag_text(tag));
	if (entrynum < 0 || entrynum >= BANK_MAX_ENTRIES)
		fatal_error("memory_set_bank called with out-of-range entry %d", entrynum);
	fatal_error("memory_set_bank called for bank '%s' with invalid bank entry %d", tag, entrynum);
}

static inline void bank_select(memory_private *memdata, memory_bank *bank, const char *tag, int entrynum)
{
	// The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails like an
	// entry that is too large. It also stands before the array access that it protects.
	if (__builtin_expect(bank == nullptr || unsigned(entrynum) >= BANK_MAX_ENTRIES || bank->entry[entrynum] == nullptr,
	                     0))
		bank_switch_refused(tag, entrynum, bank);
	bank->curentry = uint16_t(entrynum);
	memdata->bank_ptr[bank->index] = static_cast<uint8_t *>(bank->entry[entrynum]);
	// Without a decrypted entry this stores null, so the pointer of the previously selected entry
	// does not linger.
	memdata->bankd_ptr[bank->index] = static_cast<uint8_t *>(bank->entryd[entrynum]);
	return bank_switched(bank, memdata);
}

static __attribute__((noinline)) void bank_select_uncached(running_machine *machine, const char *tag, int entrynum)
{
	return bank_select(machine->memory_data, bank_find(machine, tag), tag, entrynum);
}

void memory_set_bank(running_machine *machine, const char *tag, int entrynum)
{
	memory_private *memdata = machine->memory_data;
	// Guest code may switch banks very often, so a cached tag goes straight to the switch. The
	// first use of a tag, or one that cannot be cached, takes the separate lookup.
	memory_bank *bank = bank_cached(memdata, tag);
	if (__builtin_expect(bank == nullptr, 0))
		return bank_select_uncached(machine, tag, entrynum);
	return bank_select(memdata, bank, tag, entrynum);
}

// Gives the last entry chosen by memory_set_bank or restored by a state load, or BANK_ENTRY_NONE
// when there was none. memory_set_bankptr does not change it.
int memory_get_bank(running_machine *machine, const char *tag)
{
	const memory_bank *bank = bank_find(machine, tag);
	if (bank == nullptr)
		fatal_error("memory_get_bank called for unknown bank '%s'", tag_text(tag));
	return bank->curentry;
}

void memory_set_bankptr(running_machine *machine, const char *tag, void *base)
{
	memory_bank *bank = bank_find(machine, tag);
	if (bank == nullptr)
		fatal_error("memory_set_bankptr called for unknown bank '%s'", tag_text(tag));
	// Points the bank at memory outside its entry table. The selected entry and the decrypted
	// pointer stay as they were, so a state load goes back to the selected entry if there is one.
	machine->memory_data->bank_ptr[bank->index] = static_cast<uint8_t *>(base);
	return bank_switched(bank, machine->memory_data);
}

// A loaded entry that is past the table or was never configured is refused.
static void bank_check(running_machine *machine, void *)
{
	// Must accept what bank_reattach will use, as that indexes the entry table without checks of
	// its own. BANK_ENTRY_NONE is valid: the bank had no entry selected when the state was saved.
	for (const memory_bank *bank = machine->memory_data->banklist; bank != nullptr; bank = bank->next)
		if (bank->tag[0] != '~' && bank->curentry != BANK_ENTRY_NONE &&
		    (bank->curentry >= BANK_MAX_ENTRIES || bank->entry[bank->curentry] == nullptr))
			return state_refuse(machine, (std::string("the ") + bank->tag + " memory bank's entry").c_str());
}

// After a state load: every named bank that had an entry selected points at
// it again, as memory_set_bank leaves it.
static void bank_reattach(running_machine *machine, void *)
{
	memory_private *memdata = machine->memory_data;
	for (memory_bank *bank = memdata->banklist; bank != nullptr; bank = bank->next)
		if (bank->tag[0] != '~' && bank->curentry != BANK_ENTRY_NONE)
		{
			// The pointers follow from the loaded curentry. Shortcuts and direct ranges still
			// belong to the memory selected before the load, so both are renewed for each bank.
			memdata->bank_ptr[bank->index] = static_cast<uint8_t *>(bank->entry[bank->curentry]);
			memdata->bankd_ptr[bank->index] = static_cast<uint8_t *>(bank->entryd[bank->curentry]);
			bank_compute_fastbase(bank);
			bank_empty_direct_ranges(bank);
		}
}

/* ----- RAM, banks and ports ----- */

static void *allocate_memory_block(address_space *space, offs_t bytestart, offs_t byteend, void *memory);

// One side of memory_install_ram: the anonymous bank, then its base.
static void install_ram_side(address_space *space, memory_direction direction, const map_range &range,
                             void *baseptr)
{
	memory_private *memdata = space->machine->memory_data;
	// The second side of the same range finds the bank made for the first, so reads and writes
	// reach the same memory.
	const uint8_t entry = bank_find_or_allocate(space, nullptr, range, direction);
	map_install({ space, direction, range, space->dbits, 0, memory_static_handler(entry), space, "ram" });

	uint8_t *&slot = memdata->bank_ptr[entry];
	// Sources in order of preference: the caller's pointer, the pointer the bank already has, then
	// memory already backing the range.
	if (baseptr != nullptr)
		slot = static_cast<uint8_t *>(baseptr);
	if (slot == nullptr)
		slot = static_cast<uint8_t *>(space_find_backing_memory(space, range));
	// While memory_init is still running the pointer may stay null, since banks_locate_memory
	// fills it in later. After that a missing block is allocated here, but just during the init
	// phase, because it may register a save-state item.
	if (slot == nullptr && memdata->initialized)
	{
		if (machine_get_phase(space->machine) > MACHINE_PHASE_INIT)
			fatal_error("Attempted to call memory_install_ram() after initialization time without a baseptr!");
		offs_t bytestart, byteend;
		request_byte_range(space, range, &bytestart, &byteend);
		slot = static_cast<uint8_t *>(allocate_memory_block(space, bytestart, byteend, nullptr));
	}
	// an anonymous bank belongs to this space alone
	space_update_fastbase(space, entry);
}

// Ports answer the same value at every address of their range.
static uint8_t port_read8(void *port, offs_t)
{
	return uint8_t(input_port_read_direct(static_cast<const input_port_config *>(port)));
}
template<class T>
static T port_read(void *port, offs_t, T)
{
	return T(input_port_read_direct(static_cast<const input_port_config *>(port)));
}
static void port_write8(void *port, offs_t, uint8_t data)
{
	input_port_write_direct(static_cast<const input_port_config *>(port), data, 0xff);
}
template<class T>
static void port_write(void *port, offs_t, T data, T mem_mask)
{
	// Ports are at most 32 bits wide on this path, so on a 64-bit bus the upper half of data and
	// mask is dropped.
	input_port_write_direct(static_cast<const input_port_config *>(port), uint32_t(data), uint32_t(mem_mask));
}

static genf port_handler(memory_direction direction, int dbits)
{
	// Ports have a routine for each bus width, so they are installed at full width and need no
	// lane stub.
	static const genf handlers[2][4] = {
		{ as_genf(port_read8), as_genf(port_read<uint16_t>), as_genf(port_read<uint32_t>),
		  as_genf(port_read<uint64_t>) },
		{ as_genf(port_write8), as_genf(port_write<uint16_t>), as_genf(port_write<uint32_t>),
		  as_genf(port_write<uint64_t>) },
	};
	return handlers[direction][width_index(dbits)];
}

static void install_port_side(address_space *space, memory_direction direction, const map_range &range,
                              const char *tag)
{
	// The port is looked up once and stored as the handler's object, so an access needs no search
	// by tag. A tag that names no port stops the machine at installation and not at the first
	// access.
	void *port = tag != nullptr ? tagmap_find_hash_only(&space->machine->portlist.map, tag) : nullptr;
	if (port == nullptr)
		fatal_error("Attempted to map non-existent port '%s' for %s in space %s of device '%s'\n", tag_text(tag),
		            direction_name(direction), space_display_name(space), space_device_tag(space));
	map_install({ space, direction, range, space->dbits, 0, port_handler(direction, space->dbits), port, tag,
	              HANDLER_OBJECT });
}

static void install_bank_side(address_space *space, memory_direction direction, const map_range &range,
                              const char *tag)
{
	// The bank may still have no memory at this point; it can be mapped before the driver
	// configures it.
	const uint8_t entry = bank_find_or_allocate(space, tag, range, direction);
	map_install({ space, direction, range, space->dbits, 0, memory_static_handler(entry), space, tag });
}

void *memory_install_ram(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         int read, int write, void *baseptr)
{
	const map_range range = { addrstart, addrend, addrmask, addrmirror };
	if (read)
		install_ram_side(space, MEMORY_READ, range, baseptr);
	if (write)
		install_ram_side(space, MEMORY_WRITE, range, baseptr);
	// Null when the range has no backing from the map or a block, even if a base pointer was
	// passed in, as that is stored in the bank and not recorded as a block.
	return space_find_backing_memory(space, range);
}

void memory_install_bank(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         const char *rtag, const char *wtag)
{
	const map_range range = { addrstart, addrend, addrmask, addrmirror };
	if (rtag != nullptr)
		install_bank_side(space, MEMORY_READ, range, rtag);
	if (wtag != nullptr)
		install_bank_side(space, MEMORY_WRITE, range, wtag);
}

void memory_install_port(address_space *space, offs_t addrstart, offs_t addrend, offs_t addrmask, offs_t addrmirror,
                         const char *rtag, const char *wtag)
{
	const map_range range = { addrstart, addrend, addrmask, addrmirror };
	if (rtag != nullptr)
		install_port_side(space, MEMORY_READ, range, rtag);
	if (wtag != nullptr)
		install_port_side(space, MEMORY_WRITE, range, wtag);
}

// One side of one map entry at machine start.
static void populate_map_entry(address_space *space, const address_map_entry *entry, memory_direction direction)
{
	// Called once for each side, so an entry may combine for example a RAM read side with a
	// handler on the write side.
	const map_handler_data &side = direction == MEMORY_READ ? entry->read : entry->write;
	const map_range range = { entry->addrstart, entry->addrend, entry->addrmask, entry->addrmirror };
	const int bits = side.bits != 0 ? side.bits : space->dbits;
	// One of the two routines is null, and install_routines skips that side.
	const genf rhandler = direction == MEMORY_READ ? side.handler : nullptr;
	const genf whandler = direction == MEMORY_READ ? nullptr : side.handler;

	switch (side.type)
	{
		case MAP_HANDLER_RAM:
			install_ram_side(space, direction, range, nullptr);
			break;

		case MAP_HANDLER_ROM:
			// writes reach whatever else covers the range
			if (direction == MEMORY_READ)
				install_ram_side(space, MEMORY_READ, range, nullptr);
			break;

		case MAP_HANDLER_NOP:
		case MAP_HANDLER_UNMAP:
			unmap_side(space, direction, range, side.type == MAP_HANDLER_NOP);
			break;

		case MAP_HANDLER_FUNCTION:
		case MAP_HANDLER_DEVICE:
		{
			running_device *device = nullptr;
			if (side.type == MAP_HANDLER_DEVICE)
			{
				// Device tags are resolved now, when the map is populated, so a mistyped tag fails
				// at start.
				device = machine_find_device(space->machine, side.tag);
				if (device == nullptr)
					fatal_error("Attempted to map a non-existent device '%s' in space %s of device '%s'\n",
					            side.tag != nullptr ? side.tag : "", space_display_name(space), space_device_tag(space));
			}
			if (bits == 8 || bits == 16 || bits == 32 || bits == 64)
				install_routines(space, device, bits, range, rhandler, side.name, whandler, side.name, side.mask);
			break;
		}

		case MAP_HANDLER_PORT:
			install_port_side(space, direction, range, side.tag);
			break;

		case MAP_HANDLER_BANK:
			install_bank_side(space, direction, range, side.tag);
			break;

		default:
			break;
	}
}

/* ----- backing memory ----- */

// Registers a block over the byte range, allocating zero-filled data when
// memory is null; returns its data.
static void *allocate_memory_block(address_space *space, offs_t bytestart, offs_t byteend, void *memory)
{
	running_machine *machine = space->machine;
	memory_private *memdata = machine->memory_data;
	// Counted in 64 bits, because a block over the whole 32-bit byte space is 2^32 bytes long. The
	// pool takes a 32-bit size, so a larger total is refused instead of being cut.
	const uint64_t bytes = uint64_t(byteend) - bytestart + 1;
	const bool allocate = memory == nullptr;
	const uint64_t total = sizeof(memory_block) + (allocate ? bytes : 0);
	if (total > UINT32_MAX)
		throw std::bad_alloc();

	// Record and data share one allocation when the block owns its memory. For memory given by the
	// caller just the record is allocated, and the pool does not free the caller's bytes.
	uint8_t *storage = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(total), __FILE__, __LINE__);
	memory_block *block = new (storage) memory_block();
	uint8_t *data = allocate ? storage + sizeof(memory_block) : static_cast<uint8_t *>(memory);

	// memory inside a region is saved with the region's owner, if at all; a
	// block ending exactly at a region's end is not inside it
	bool inregion = false;
	const uintptr_t first = reinterpret_cast<uintptr_t>(data);
	for (const region_info *region = machine->regionlist.head; region != nullptr; region = region->next)
	{
		const uintptr_t base = reinterpret_cast<uintptr_t>(region->base);
		if (region->base != nullptr && region->length != 0 && base <= first && first + bytes < base + region->length)
		{
			inregion = true;
			break;
		}
	}
	if (!inregion)
	{
		// The byte range names the save-state item. Two numbers of 8 digits, a dash and the
		// terminator take 18 characters.
		char name[32];
		std::snprintf(name, sizeof(name), "%08x-%08x", bytestart, byteend);
		// Items are registered in units of the bus width, so the count is bytes divided by that. A
		// 64 KB block on a 16-bit bus is 32768 items of 2 bytes.
		const uint32_t itemsize = space->dbits / 8;
		state_register_entry(machine, "memory", dynstr_text(&space->device->tag), space->spacenum, name, data,
		                     itemsize, uint32_t(bytes / itemsize), __FILE__, __LINE__);
	}

	block->space = space;
	block->isallocated = allocate;
	block->bytestart = bytestart;
	block->byteend = byteend;
	block->data = data;
	// New blocks go to the front of the list; space_allocate_memory relies on this to find those
	// it has added.
	block->next = memdata->memory_block_list;
	memdata->memory_block_list = block;
	return data;
}

// Marks a share that is known but has no memory yet. A null from tagmap_find means something else:
// that the map does not hold the share.
static void *const SHARE_NO_MEMORY = reinterpret_cast<void *>(~uintptr_t(0));

// An entry with memory gives it to its share when the share has none yet.
static void share_offer_memory(tagmap *sharemap, const address_map_entry *entry)
{
	// The first entry with memory decides for the whole share. Once the marker has been replaced,
	// later offers fail this test and the share keeps its address.
	if (entry->memory != nullptr && entry->share != nullptr && tagmap_find(sharemap, entry->share) == SHARE_NO_MEMORY)
		if (tagmap_add(sharemap, entry->share, entry->memory, 1) == TMERR_OUT_OF_MEMORY)
			throw std::bad_alloc();
}

// Tells whether the entry has to be given memory: it has none so far, and a pointer variable, a
// RAM or bank write side, or a RAM or ROM read side depends on it.
static bool entry_needs_memory(const address_space *space, const address_map_entry *entry, uint32_t devregionsize)
{
	if (entry->memory != nullptr)
		return false;
	if (entry->baseptr != nullptr || entry->baseptroffs_plus1 != 0 || entry->genbaseptroffs_plus1 != 0)
		return true;
	if (entry->write.type == MAP_HANDLER_RAM || entry->write.type == MAP_HANDLER_BANK)
		return true;
	if (entry->read.type == MAP_HANDLER_RAM)
		return true;
	// Program ROM that starts inside the device's own region is exempt from allocation. ROM in
	// other spaces or beyond the region still gets a block.
	if (entry->read.type == MAP_HANDLER_ROM)
		return space->spacenum != ADDRESS_SPACE_PROGRAM || entry->addrstart >= devregionsize;
	return false;
}

static uint32_t device_region_size(const address_space *space)
{
	return memory_region_size(space->machine, dynstr_text(&space->device->tag));
}

// Gives entries memory from a block at base or from their share; returns
// the first entry that still needs memory, or null.
static address_map_entry *block_assign_intersecting(address_space *space, offs_t bytestart, offs_t byteend,
                                                    uint8_t *base, uint32_t devregionsize)
{
	tagmap *sharemap = space->machine->memory_data->sharemap;
	address_map_entry *unassigned = nullptr;
	for (address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
	{
		// The share is asked before the block, so an entry inside this block still uses its
		// share's memory when there is some. That keeps all users of a share on the same bytes.
		if (entry->memory == nullptr && entry->share != nullptr)
		{
			void *shared = tagmap_find(sharemap, entry->share);
			if (shared != nullptr && shared != SHARE_NO_MEMORY)
				entry->memory = shared;
		}
		// The entry must lie completely inside the block. With a block from 0x10000, an entry at
		// 0x12000 gets base + 0x2000.
		if (entry->memory == nullptr && bytestart <= entry->bytestart && entry->byteend <= byteend)
			entry->memory = base + (entry->bytestart - bytestart);
		// Memory just assigned is passed on to the share at once, so entries further down the list
		// pick it up in this same pass.
		share_offer_memory(sharemap, entry);
		if (unassigned == nullptr && entry_needs_memory(space, entry, devregionsize))
			unassigned = entry;
	}
	return unassigned;
}

// Backing memory for one space: region memory first, then shares, then
// zero-filled blocks in 64 KB units, merging needs that touch.
static void space_allocate_memory(address_space *space)
{
	memory_private *memdata = space->machine->memory_data;
	const uint32_t devregionsize = device_region_size(space);
	// Remembers the head of the list before this space adds blocks. Walking from the new head down
	// to it visits the blocks added here and no others.
	memory_block *const oldhead = memdata->memory_block_list;

	// Entries that already have memory, from a region, are recorded as blocks first, so that other
	// entries inside their range can use the same bytes before new memory is allocated.
	for (address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
		if (entry->memory != nullptr)
			allocate_memory_block(space, entry->bytestart, entry->byteend, entry->memory);

	address_map_entry *unassigned = nullptr;
	for (memory_block *block = memdata->memory_block_list; block != oldhead; block = block->next)
		unassigned = block_assign_intersecting(space, block->bytestart, block->byteend, block->data, devregionsize);
	// A start of all ones and an end of 0 encloses no entry, so the null base is not used. The
	// pass hands out shares and finds the first entry in need, which is required when there was no
	// block to go through above.
	if (unassigned == nullptr)
		unassigned = block_assign_intersecting(space, ~offs_t(0), 0, nullptr, devregionsize);

	// Each turn allocates a block that covers the entry it started from, so that entry gets memory
	// and the loop comes to an end.
	while (unassigned != nullptr)
	{
		offs_t curstart = unassigned->bytestart >> 16;
		offs_t curend = unassigned->byteend >> 16;
		// Repeated until nothing changes, because a widened range may touch an entry that was
		// passed over. From 0x12000-0x13FFF the units are 1 to 1; a need at 0x20000-0x2FFFF
		// touches, and the block becomes 0x10000-0x2FFFF.
		for (bool changed = true; changed;)
		{
			changed = false;
			for (const address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
			{
				if (entry == unassigned || !entry_needs_memory(space, entry, devregionsize))
					continue;
				const offs_t s = entry->bytestart >> 16, e = entry->byteend >> 16;
				// unsigned: a range starting at unit 0 takes no neighbour
				if (s <= curend + 1 && e >= curstart - 1)
				{
					if (s < curstart)
					{
						curstart = s;
						changed = true;
					}
					if (e > curend)
					{
						curend = e;
						changed = true;
					}
				}
			}
		}
		const offs_t blockstart = curstart << 16;
		const offs_t blockend = (curend << 16) + 0xffff;
		uint8_t *data = static_cast<uint8_t *>(allocate_memory_block(space, blockstart, blockend, nullptr));
		unassigned = block_assign_intersecting(space, blockstart, blockend, data, devregionsize);
	}
}

template<class T>
static void store_at(void *base, uint32_t offset_plus1, T value)
{
	// The stored offset is one too high so that 0 can mean that nothing was named; 17 stands for
	// byte 16. Copying bytes avoids assumptions about the type or alignment of the target.
	std::memcpy(static_cast<uint8_t *>(base) + (offset_plus1 - 1), &value, sizeof(value));
}

// Base and size variables named by the maps.
static void space_locate_memory(address_space *space)
{
	running_machine *machine = space->machine;
	for (const address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
	{
		// The offsets are relative to the driver state, so a null state would make store_at write
		// to a small bogus address.
		if ((entry->baseptroffs_plus1 != 0 || entry->sizeptroffs_plus1 != 0) && machine->driver_data == nullptr)
			fatal_error("Error: device '%s' %s space memory map entry %X-%X refers to the driver state, which this driver does not have",
			            dynstr_text(&space->device->tag), space_display_name(space), entry->addrstart, entry->addrend);
		// The end is inclusive: 0x8000 to 0x87FF is 0x800 bytes. It is the size of one copy,
		// without mirrors.
		const uint32_t size = entry->byteend + 1 - entry->bytestart;
		if (entry->baseptr != nullptr)
			*entry->baseptr = entry->memory;
		if (entry->baseptroffs_plus1 != 0)
			store_at(machine->driver_data, entry->baseptroffs_plus1, entry->memory);
		if (entry->genbaseptroffs_plus1 != 0)
			store_at(&machine->generic, entry->genbaseptroffs_plus1, entry->memory);
		if (entry->sizeptr != nullptr)
			*entry->sizeptr = size;
		if (entry->sizeptroffs_plus1 != 0)
			store_at(machine->driver_data, entry->sizeptroffs_plus1, size);
		if (entry->gensizeptroffs_plus1 != 0)
			store_at(&machine->generic, entry->gensizeptroffs_plus1, size);
	}
}

// Each bank starts at the memory of the first map entry that begins where
// it does; a named bank with a selected entry takes that entry instead.
static void banks_locate_memory(memory_private *memdata)
{
	for (memory_bank *bank = memdata->banklist; bank != nullptr; bank = bank->next)
	{
		bool found = false;
		// Spaces are tried in the order in which the bank was mapped, and the search ends at the
		// first match. A bank without a match keeps the pointer it has, which may be null.
		for (const bank_reference *ref = bank->references; ref != nullptr && !found; ref = ref->next)
			for (const address_map_entry *entry = ref->space->map->entrylist; entry != nullptr; entry = entry->next)
				if (entry->bytestart == bank->bytestart && entry->memory != nullptr)
				{
					memdata->bank_ptr[bank->index] = static_cast<uint8_t *>(entry->memory);
					found = true;
					break;
				}
		if (bank->tag[0] != '~' && bank->curentry != BANK_ENTRY_NONE)
			memdata->bank_ptr[bank->index] = static_cast<uint8_t *>(bank->entry[bank->curentry]);
		// The shortcuts were worked out while the maps were populated, when most of these pointers
		// were not known yet.
		bank_compute_fastbase(bank);
	}
}

/* ----- start and exit ----- */

static address_space *space_create(running_machine *machine, running_device *device, int spacenum)
{
	static const char *const names[ADDRESS_SPACES] = { "program", "data", "I/O", nullptr };
	const device_config *config = device->baseconfig;

	address_space *space = resource_pool_alloc_clear<address_space>(machine, __FILE__, __LINE__);
	int logbits = int(device_config_get_info_int(config, DEVICE_INFO_CLASS_SPECIFIC + 0xa + spacenum));
	const int abits = config->address_width(spacenum);
	// A device that reports no logical width uses its physical one, so the logical masks below
	// equal the physical ones.
	if (logbits == 0)
		logbits = abits;

	space->machine = machine;
	space->device = device;
	space->name = names[spacenum];
	space->spacenum = uint8_t(spacenum);
	space->endianness = config->endianness() == ENDIANNESS_LITTLE ? ENDIANNESS_LITTLE : ENDIANNESS_BIG;
	space->ashift = config->address_shift(spacenum);
	space->abits = uint8_t(abits);
	space->dbits = config->data_width(spacenum);
	// Sets are stored in pairs by width, little-endian first. A 16-bit big-endian space gets index
	// 2 * 1 + 1 = 3.
	const int set = 2 * width_index(space->dbits) + (space->endianness == ENDIANNESS_LITTLE ? 0 : 1);
	space->accessors = memory_accessors[set];

	// Shifting a 32-bit value by 32 is undefined, so full width is handled apart. For 16 address
	// bits the result is 0xFFFF. The byte mask is derived from it and must come second.
	space->addrmask = abits >= 32 ? 0xffffffffu : 0xffffffffu >> (32 - abits);
	space->bytemask = memory_address_to_byte_end(space, space->addrmask);
	space->logaddrmask = logbits >= 32 ? 0xffffffffu : 0xffffffffu >> (32 - logbits);
	space->logbytemask = memory_address_to_byte_end(space, space->logaddrmask);
	// Hex digits rounded up: 16 bits need 4 and 17 bits need 5.
	space->addrchars = uint8_t((abits + 3) / 4);
	space->logaddrchars = uint8_t((logbits + 3) / 4);
	space->log_unmap = 1;
	{
		int bytebits = 0;
		// Counts the bits of the byte mask, which can differ from the address width when units are
		// not bytes. A count of 24 gives a shift of 4, and 20 or less gives 0.
		while (bytebits < 32 && (space->bytemask >> bytebits) != 0)
			bytebits++;
		space->unmap_range_shift = uint8_t(bytebits > UNMAP_LOG_RANGE_BITS ? bytebits - UNMAP_LOG_RANGE_BITS : 0);
	}

	const static_routines &statics = static_by_width[width_index(space->dbits)];
	for (memory_direction direction : { MEMORY_READ, MEMORY_WRITE })
	{
		address_table *tabledata = direction == MEMORY_READ ? &space->read : &space->write;
		tabledata->machine = machine;
		tabledata->subtable = resource_pool_alloc_array_clear<subtable_data>(machine, SUBTABLE_COUNT, __FILE__, __LINE__);
		handler_data *records = tabledata->records;
		for (int entry = 0; entry < 256; entry++)
		{
			tabledata->handlers[entry] = &records[entry];
			// The object of an entry below the subtable numbers starts out as the space, which the
			// static routines expect as their first argument. map_request_entry replaces it when a
			// routine takes the record.
			if (entry < LOOKUP_SUBTABLE_FIRST)
				records[entry].object = space;
		}
		const genf *routines = direction == MEMORY_READ ? statics.read : statics.write;
		records[LOOKUP_NOP].handler = routines[0];
		records[LOOKUP_UNMAP].handler = routines[1];
		records[LOOKUP_WATCHPOINT].handler = routines[2];
		records[LOOKUP_UNMAP].bytemask = 0xffffffffu;
		records[LOOKUP_WATCHPOINT].bytemask = 0xffffffffu;
		// The table starts with the level-1 bytes alone and a subtable capacity of 0; the first
		// partial range makes subtable_alloc grow it. All addresses begin as unmapped.
		tabledata->table = resource_pool_alloc_array<uint8_t>(machine, LEVEL1_SIZE, __FILE__, __LINE__);
		std::memset(tabledata->table, LOOKUP_UNMAP, LEVEL1_SIZE);
	}

	space->direct.bytestart = 1;
	space->direct.byteend = 0;
	space->direct.entry = LOOKUP_UNMAP;
	space->direct.bytemask = space->bytemask;
	space->direct.generation++;
	space->readlookup = space->read.table;
	space->writelookup = space->write.table;
	// The space keeps a pointer to the machine's bank array, so memory_data must be set before a
	// space is created.
	space->bankbase = machine->memory_data->bank_ptr;
	return space;
}

// The map, the unmapped value, the global mask, the byte form of each entry
// and its region memory.
static void space_prepare_map(address_space *space)
{
	running_machine *machine = space->machine;
	const char *devtag = dynstr_text(&space->device->tag);
	const uint32_t devregionsize =
		space->spacenum == ADDRESS_SPACE_PROGRAM ? memory_region_size(machine, devtag) : 0;

	space->map = address_map_alloc(space->device->baseconfig, machine->gamedrv, space->spacenum, machine->memory_data);
	space->unmap = space->map->unmapval ? ~uint64_t(0) : 0;
	// The global mask replaces the one from the address width and must be applied before the loop
	// below, which cuts all entries with it.
	if (space->map->globalmask != 0)
	{
		space->addrmask = space->map->globalmask;
		space->bytemask = memory_address_to_byte_end(space, space->addrmask);
	}

	for (address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
	{
		// The same rules as in map_request_bytes, so that an entry's byte range agrees with what
		// populate_map_entry installs for it. The values are cut in address units first and
		// converted to bytes afterwards.
		entry->bytemask = (entry->addrmask != 0 ? entry->addrmask : ~entry->addrmirror) & space->addrmask;
		entry->bytestart = entry->addrstart & space->addrmask & ~entry->addrmirror;
		entry->byteend = entry->addrend & space->addrmask & ~entry->addrmirror;
		entry->bytemirror = entry->addrmirror;
		entry->bytestart = memory_address_to_byte(space, entry->bytestart);
		entry->byteend = memory_address_to_byte_end(space, entry->byteend);
		entry->bytemirror = memory_address_to_byte(space, entry->bytemirror);
		entry->bytemask = memory_address_to_byte_end(space, entry->bytemask);

		// Program ROM without a named region reads from the region that has the device's tag, at
		// the offset equal to its byte address. ROM starting beyond that region is left for
		// space_allocate_memory.
		if (space->spacenum == ADDRESS_SPACE_PROGRAM && entry->read.type == MAP_HANDLER_ROM &&
		    entry->region == nullptr && devregionsize > entry->bytestart)
		{
			entry->region = devtag;
			entry->rgnoffs = entry->bytestart;
		}

		// a region is the entry's memory even when a share or a pointer also
		// wants it: they receive the region's memory, the share before any
		// space allocates memory for it
		if (entry->region != nullptr)
		{
			uint8_t *base = memory_region_base(machine, entry->region);
			if (base == nullptr)
				fatal_error("Error: device '%s' %s space memory map entry %X-%X references non-existant region \"%s\"",
				            devtag, space_display_name(space), entry->addrstart, entry->addrend, entry->region);
			const uint32_t size = memory_region_size(machine, entry->region);
			// Added in 64 bits so that a large offset cannot wrap past the test. An entry of
			// 0x4000 bytes at offset 0x4000 needs a region of at least 0x8000 bytes.
			if (uint64_t(entry->rgnoffs) + (entry->byteend - entry->bytestart) + 1 > size)
				fatal_error("Error: device '%s' %s space memory map entry %X-%X extends beyond region \"%s\" size (%X)",
				            devtag, space_display_name(space), entry->addrstart, entry->addrend, entry->region, size);
			entry->memory = base + entry->rgnoffs;
			share_offer_memory(machine->memory_data->sharemap, entry);
		}
	}

	// Done after the global mask has settled the byte mask, and before installations copy their
	// own masks into the records.
	for (int entry = 0; entry < LOOKUP_SUBTABLE_FIRST; entry++)
	{
		space->read.handlers[entry]->bytemask &= space->bytemask;
		space->write.handlers[entry]->bytemask &= space->bytemask;
	}
}

void memory_init(running_machine *machine)
{
	// Registered before anything is allocated, so memory_exit may run with memory_data still null
	// and tests for that.
	add_exit_callback(machine, memory_exit);

	memory_private *memdata = resource_pool_alloc_clear<memory_private>(machine, __FILE__, __LINE__);
	machine->memory_data = memdata;
	// A table whose slots all name the watchpoint entry. It contains no subtables, so the level-1
	// bytes are enough, and it can serve any space as its lookup table.
	memdata->wptable = resource_pool_alloc_array<uint8_t>(machine, LEVEL1_SIZE, __FILE__, __LINE__);
	std::memset(memdata->wptable, LOOKUP_WATCHPOINT, LEVEL1_SIZE);

	// Tail points at the link to fill next, which keeps the spaces in device order and, within a
	// device, in space number order.
	address_space **tail = &memdata->spacelist;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
			if (device->baseconfig->address_width(spacenum) != 0)
			{
				address_space *space = space_create(machine, device, spacenum);
				*tail = space;
				tail = &space->next;
				running_device_set_address_space(device, spacenum, space);
			}

	memdata->banknext = LOOKUP_BANK_FIRST;

	// All maps are prepared before any range is installed or memory allocated. A share backed by a
	// region in one space is thus known to the spaces handled before it.
	for (address_space *space = memdata->spacelist; space != nullptr; space = space->next)
		space_prepare_map(space);

	// last entry first, so that earlier entries win where they overlap
	std::vector<const address_map_entry *> entries;
	for (address_space *space = memdata->spacelist; space != nullptr; space = space->next)
	{
		entries.clear();
		for (const address_map_entry *entry = space->map->entrylist; entry != nullptr; entry = entry->next)
			entries.push_back(entry);
		for (size_t i = entries.size(); i-- > 0;)
		{
			populate_map_entry(space, entries[i], MEMORY_READ);
			populate_map_entry(space, entries[i], MEMORY_WRITE);
		}
	}

	// Memory comes after the tables, when installations have created their banks. Variables and
	// bank pointers are filled in last, since they take the addresses chosen here.
	for (address_space *space = memdata->spacelist; space != nullptr; space = space->next)
		space_allocate_memory(space);
	for (address_space *space = memdata->spacelist; space != nullptr; space = space->next)
		space_locate_memory(space);
	// Runs once for all spaces, because a bank may refer to several of them and needs the finished
	// map of each.
	banks_locate_memory(memdata);

	// The check judges the loaded entries, and the postload step then uses them without testing
	// them again.
	state_register_check_callback(machine, bank_check, nullptr);
	state_register_postload_callback(machine, bank_reattach, nullptr);
	// Set at the very end: from here on install_ram_side has to find memory by itself, as no later
	// step fills in missing bank pointers.
	memdata->initialized = 1;
}

void memory_exit(running_machine *machine)
{
	memory_private *memdata = machine->memory_data;
	if (memdata == nullptr)
		return;
	// Frees the maps by hand; the spaces, tables, banks and blocks come from the machine's
	// resource pool and are left to it. The pointer is cleared so that a second call, or a search
	// for backing memory, does not touch a freed map.
	for (address_space *space = memdata->spacelist; space != nullptr; space = space->next)
		if (space->map != nullptr)
		{
			address_map_free(space->map);
			space->map = nullptr;
		}
}
