// drcbeut.cpp - hash table, labels and map variables of the back ends.
#include "emu/cpu/drcbeut.h"

#include "emu/emucore.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

/* ----- hash table ----- */

drchash_state *drchash_alloc(drc_cache *cache, int modes, int addrbits, int ignorebits)
{
	// The struct declares base with one element; the allocation extends it to one first-level
	// pointer per mode.
	const size_t bytes = offsetof(drchash_state, base) + size_t(modes) * sizeof(drccodeptr **);
	drchash_state *drchash = static_cast<drchash_state *>(drc_cache_alloc_far(cache, bytes));
	if (drchash == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(drchash), 0, bytes);

	// The significant PC bits are split between the levels, an odd one going to the second. With
	// addrbits 32 and ignorebits 2, 30 bits remain: l1bits 15, l2bits 15, l1shift 17, l2shift 2.
	const int effective = addrbits - ignorebits;
	drchash->cache = cache;
	drchash->modes = modes;
	// The missing-code value is null until drchash_set_default_codeptr supplies one; the x86-64
	// back end can do so only once its fixed code exists.
	drchash->nocodeptr = nullptr;
	drchash->l1bits = uint8_t(effective / 2);
	drchash->l2bits = uint8_t(effective - effective / 2);
	drchash->l1shift = uint8_t(drchash->l2bits + ignorebits);
	drchash->l2shift = uint8_t(ignorebits);
	drchash->l1mask = uint32_t((1ull << drchash->l1bits) - 1);
	drchash->l2mask = uint32_t((1ull << drchash->l2bits) - 1);

	if (!drchash_reset(drchash))
		return nullptr;
	return drchash;
}

// Allocates without releasing the old tables, so it belongs after a cache flush. nocodeptr
// survives, and the new second-level table is filled with it.
bool drchash_reset(drchash_state *drchash)
{
	const size_t l1count = size_t(1) << drchash->l1bits, l2count = size_t(1) << drchash->l2bits;
	drchash->emptyl1 = static_cast<drccodeptr **>(drc_cache_alloc_temp(drchash->cache, l1count * sizeof(drccodeptr *)));
	if (drchash->emptyl1 == nullptr)
		return false;
	drchash->emptyl2 = static_cast<drccodeptr *>(drc_cache_alloc_temp(drchash->cache, l2count * sizeof(drccodeptr)));
	if (drchash->emptyl2 == nullptr)
		return false;
	for (size_t i = 0; i < l2count; i++)
		drchash->emptyl2[i] = drchash->nocodeptr;
	for (size_t i = 0; i < l1count; i++)
		drchash->emptyl1[i] = drchash->emptyl2;
	// With every level pointing at a real table, a look-up needs no null checks, even for a mode
	// that has no code.
	for (int mode = 0; mode < drchash->modes; mode++)
		drchash->base[mode] = drchash->emptyl1;
	return true;
}

// Entries copy the missing-code value rather than refer to it, so a change has to visit the shared
// table and every private copy.
void drchash_set_default_codeptr(drchash_state *drchash, drccodeptr nocodeptr)
{
	const drccodeptr old = drchash->nocodeptr;
	if (nocodeptr == old)
		return;
	const size_t l1count = size_t(1) << drchash->l1bits, l2count = size_t(1) << drchash->l2bits;
	drchash->nocodeptr = nocodeptr;
	for (size_t i = 0; i < l2count; i++)
		drchash->emptyl2[i] = nocodeptr;
	for (int mode = 0; mode < drchash->modes; mode++)
	{
		drccodeptr **l1 = drchash->base[mode];
		// A mode still on the shared tables was dealt with by the loop over emptyl2.
		if (l1 == drchash->emptyl1)
			continue;
		for (size_t i = 0; i < l1count; i++)
		{
			drccodeptr *l2 = l1[i];
			if (l2 == drchash->emptyl2)
				continue;
			// Only slots equal to the old value are empty; the others hold code positions and must
			// stay.
			for (size_t j = 0; j < l2count; j++)
				if (l2[j] == old)
					l2[j] = nocodeptr;
		}
	}
}

// Stores a position, making private tables on the way. mode indexes base directly, so it must be
// below modes. With shifts 17 and 2 and 15-bit masks, pc 0x21234 gives l1 = 1 and l2 = 0x48d.
bool drchash_set_codeptr(drchash_state *drchash, uint32_t mode, uint32_t pc, drccodeptr code)
{
	const uint32_t l1 = (pc >> drchash->l1shift) & drchash->l1mask;
	const uint32_t l2 = (pc >> drchash->l2shift) & drchash->l2mask;

	if (drchash->base[mode] == drchash->emptyl1)
	{
		const size_t bytes = (size_t(1) << drchash->l1bits) * sizeof(drccodeptr *);
		drccodeptr **table = static_cast<drccodeptr **>(drc_cache_alloc_temp(drchash->cache, bytes));
		if (table == nullptr)
			return false;
		// The copy keeps every entry on emptyl2, so the mode's other ranges still read as missing.
		std::memcpy(static_cast<void *>(table), drchash->emptyl1, bytes);
		drchash->base[mode] = table;
	}
	// Writing through the shared second-level table would make the code appear in every range that
	// has none, hence a copy first.
	if (drchash->base[mode][l1] == drchash->emptyl2)
	{
		const size_t bytes = (size_t(1) << drchash->l2bits) * sizeof(drccodeptr);
		drccodeptr *table = static_cast<drccodeptr *>(drc_cache_alloc_temp(drchash->cache, bytes));
		if (table == nullptr)
			return false;
		std::memcpy(static_cast<void *>(table), drchash->emptyl2, bytes);
		drchash->base[mode][l1] = table;
	}
	drchash->base[mode][l1][l2] = code;
	return true;
}

// Makes all the tables the block needs before any code is generated. Later stores by
// drcbeut_mark_position then allocate nothing, and generated code may embed the address of an
// entry.
void drchash_block_begin(drchash_state *drchash, drcuml_block *block, const drcuml_instruction *instlist,
                         uint32_t numinst)
{
	for (uint32_t i = 0; i < numinst; i++)
	{
		const drcuml_instruction &inst = instlist[i];
		if (inst.opcode == DRCUML_OP_HASH)
		{
			// This also drops any earlier code for the PC: until the new position is recorded, the
			// entry reads as missing.
			if (!drchash_set_codeptr(drchash, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value), drchash->nocodeptr))
				drcuml_block_abort(block);
		}
		else if (inst.opcode == DRCUML_OP_HASHJMP && inst.param[0].type == DRCUML_PTYPE_IMMEDIATE &&
		         inst.param[1].type == DRCUML_PTYPE_IMMEDIATE && uint32_t(inst.param[0].value) < uint32_t(drchash->modes))
		{
			const uint32_t mode = uint32_t(inst.param[0].value), pc = uint32_t(inst.param[1].value);
			// Storing the current value back changes no look-up; it only forces private tables.
			// Otherwise the jump could embed an address in the shared empty table, which later
			// stores for this PC do not touch.
			if (!drchash_set_codeptr(drchash, mode, pc, drchash_get_codeptr(drchash, mode, pc)))
				drcuml_block_abort(block);
		}
	}
}

// Nothing is left to do here: positions went into the table as the instructions were generated.
void drchash_block_end(drchash_state *, drcuml_block *)
{
}

/* ----- labels ----- */

namespace {

void label_list_reset(drclabel_list *list)
{
	while (drclabel *label = list->head)
	{
		list->head = label->next;
		drc_cache_free(list->cache, label, sizeof(*label));
	}
}

// Finds a label by linear search or adds it at the front, undefined. Definitions and uses both
// come through here, so whichever is first creates the entry.
drclabel *label_find_or_allocate(drclabel_list *list, uint32_t labelnum)
{
	for (drclabel *label = list->head; label != nullptr; label = label->next)
		if (label->label == labelnum)
			return label;
	drclabel *label = static_cast<drclabel *>(drc_cache_alloc_far(list->cache, sizeof(drclabel)));
	if (label == nullptr)
	{
		if (list->block != nullptr)
			drcuml_block_abort(list->block);
		// Without a block to abort, the shortage is a fatal error.
		throw_fatalerror("Out of cache memory for label %08X", labelnum);
	}
	label->next = list->head;
	label->label = labelnum;
	label->codeptr = nullptr;
	list->head = label;
	return label;
}

// Runs at drc_cache_end_codegen and reads the position only then, when later definitions are in.
// The label must still be allocated, so drclabel_block_end has to come after the end of code
// generation.
void label_fixup_callback(drccodeptr *, void *param1, void *param2, void *param3)
{
	const drclabel *label = static_cast<const drclabel *>(param1);
	drclabel_fixup_func fixup = reinterpret_cast<drclabel_fixup_func>(param2);
	fixup(param3, label->codeptr);
}

} // namespace

drclabel_list *drclabel_list_alloc(drc_cache *cache)
{
	drclabel_list *list = static_cast<drclabel_list *>(drc_cache_alloc_far(cache, sizeof(drclabel_list)));
	if (list == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(list), 0, sizeof(*list));
	list->cache = cache;
	return list;
}

void drclabel_block_begin(drclabel_list *list, drcuml_block *block)
{
	// Clears labels left by a block that never reached drclabel_block_end.
	label_list_reset(list);
	list->block = block;
}

// The undefined label's number is copied out before the entries are freed, and the throw comes
// last, so the list is empty and detached even on an error. With several undefined labels, the one
// added latest is named.
void drclabel_block_end(drclabel_list *list, drcuml_block *)
{
	uint32_t undefined = 0;
	bool missing = false;
	for (const drclabel *label = list->head; label != nullptr; label = label->next)
		if (label->codeptr == nullptr && !missing)
		{
			undefined = label->label;
			missing = true;
		}
	label_list_reset(list);
	list->block = nullptr;
	if (missing)
		throw_fatalerror("Label %08X never defined!", undefined);
}

drccodeptr drclabel_get_codeptr(drclabel_list *list, uint32_t labelnum, drclabel_fixup_func fixup, void *param)
{
	// Even a query without a fix-up creates the entry, so a label that is only asked about must be
	// defined by the end of the block.
	drclabel *label = label_find_or_allocate(list, labelnum);
	if (label->codeptr == nullptr && fixup != nullptr)
		if (!drc_cache_request_end_callback(list->cache, label_fixup_callback, label,
		                                    reinterpret_cast<void *>(fixup), param))
			drcuml_block_abort(list->block);
	return label->codeptr;
}

void drclabel_set_codeptr(drclabel_list *list, uint32_t labelnum, drccodeptr codeptr)
{
	label_find_or_allocate(list, labelnum)->codeptr = codeptr;
}

/* ----- map variables ----- */

namespace {

void map_entries_reset(drcmap_state *drcmap)
{
	while (drcmap_entry *entry = drcmap->head)
	{
		drcmap->head = entry->next;
		drc_cache_free(drcmap->cache, entry, sizeof(*entry));
	}
	// The tail pointer may have pointed into an entry just freed.
	drcmap->tailptr = &drcmap->head;
	drcmap->numvalues = 0;
}

// The mask of the variables the entries set.
uint32_t map_mask(const drcmap_state *drcmap)
{
	uint32_t mask = 0;
	for (const drcmap_entry *entry = drcmap->head; entry != nullptr; entry = entry->next)
		mask |= 1u << entry->mapvar;
	return mask;
}

// Counts set bits by summing pairs, then nibbles, then bytes. For 0x0b the pairs hold 1 and 2, the
// nibble sum is 3, and the multiplication gathers the byte sums in the top byte.
uint32_t bit_count(uint32_t v)
{
	v = v - ((v >> 1) & 0x55555555u);
	v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
	return (((v + (v >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24;
}

// Walks the entries as the table records them, a record for each position
// where a value changes; writes the records at out when it is not null.
// Returns the number of records.
uint32_t map_records(const drcmap_state *drcmap, uint32_t mask, uint32_t *out)
{
	uint32_t working[DRCUML_MAPVAR_COUNT] = {};
	bool changed = false;
	uint32_t records = 0;
	// The first entry always differs from the zeroed working values, because drcmap_set_value
	// drops unchanged ones. So the first record has distance 0, which find_record relies on.
	const drccodeptr first = drcmap->head->codeptr;
	for (const drcmap_entry *entry = drcmap->head; entry != nullptr; entry = entry->next)
	{
		if (working[entry->mapvar] != entry->newval)
		{
			working[entry->mapvar] = entry->newval;
			changed = true;
		}
		// Several variables set at one position share a record, written at the last entry for that
		// position.
		if (entry->next != nullptr && entry->next->codeptr == entry->codeptr)
			continue;
		if (!changed)
			continue;
		if (out != nullptr)
		{
			*out++ = uint32_t(entry->codeptr - first);
			for (uint32_t n = 0; n < DRCUML_MAPVAR_COUNT; n++)
				if (mask & (1u << n))
					*out++ = working[n];
		}
		records++;
		changed = false;
	}
	return records;
}

bool is_table(const drcmap_state *drcmap, drccodeptr at)
{
	uint64_t word;
	std::memcpy(&word, at, 8);
	return word == drcmap->uniquevalue;
}

// The directory as of the cache's last flush.
void directory_follow_flush(drcmap_state *drcmap)
{
	if (drcmap->flushes != drcmap->cache->flushes)
	{
		// Code reuses the area after a flush, so the old offsets mean nothing. Resetting filled is
		// enough, as entries from there on are not read.
		drcmap->flushes = drcmap->cache->flushes;
		drcmap->filled = 0;
	}
}

// Enters the table whose cookie is at cookie: the first table of every
// chunk from the first not yet entered up to its own.
void directory_add(drcmap_state *drcmap, drccodeptr cookie)
{
	directory_follow_flush(drcmap);
	// A remembered look-up may have found no table where this one now applies.
	drcmap->lastpos = nullptr;
	if (cookie < drcmap->area)
		return;
	const uint64_t offset = uint64_t(cookie - drcmap->area);
	const uint64_t chunk = offset / DRCMAP_CHUNK;
	if (chunk >= drcmap->chunks)
		return;
	// Tables must arrive in rising address order. With 256-byte chunks, a first table at offset
	// 600 fills entries 0 to 2; one at 704 changes nothing, since chunk 2 has its first; one at
	// 1104 fills 3 and 4.
	for (uint32_t n = drcmap->filled; n <= chunk; n++)
		drcmap->directory[n] = uint32_t(offset);
	if (chunk >= drcmap->filled)
		drcmap->filled = uint32_t(chunk) + 1;
}

// The cookie of the first table after a position, or null.
drccodeptr directory_find(drcmap_state *drcmap, drccodeptr codebase)
{
	directory_follow_flush(drcmap);
	if (codebase < drcmap->area)
		return nullptr;
	const uint64_t chunk = uint64_t(codebase - drcmap->area) / DRCMAP_CHUNK;
	if (chunk >= drcmap->filled)
		return nullptr;
	const drccodeptr first = drcmap->area + drcmap->directory[chunk];
	if (first > codebase)
		return first;
	// A table of the chunk lies at or before the position: scan the rest
	// of the chunk, then take the next chunk's first.
	const drccodeptr end = std::min(drcmap->area + (chunk + 1) * DRCMAP_CHUNK, drc_cache_top(drcmap->cache));
	// Starts at the next multiple of 8 strictly above the position, 624 for 620, because cookies
	// are 8-byte aligned.
	for (drccodeptr at = reinterpret_cast<drccodeptr>((uintptr_t(codebase) | 7) + 1); at + 8 <= end; at += 8)
		if (is_table(drcmap, at))
			return at;
	return chunk + 1 < drcmap->filled ? drcmap->area + drcmap->directory[chunk + 1] : nullptr;
}

} // namespace

drcmap_state *drcmap_alloc(drc_cache *cache)
{
	// The code area can reach at most the far memory as it is now.
	const uint64_t area = uint64_t(cache->end - drc_cache_near_end(cache));
	// Offsets are stored in 32 bits, which caps the number of chunks; the extra one covers a
	// partial last chunk.
	const uint64_t chunks = std::min<uint64_t>(area / DRCMAP_CHUNK + 1, 0xffffffffu / DRCMAP_CHUNK);
	uint32_t *directory = static_cast<uint32_t *>(drc_cache_alloc_far(cache, size_t(chunks) * 4));
	drcmap_state *drcmap = static_cast<drcmap_state *>(drc_cache_alloc_far(cache, sizeof(drcmap_state)));
	if (drcmap == nullptr || directory == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(drcmap), 0, sizeof(*drcmap));
	drcmap->cache = cache;
	drcmap->uniquevalue = DRCMAP_COOKIE;
	drcmap->tailptr = &drcmap->head;
	drcmap->area = drc_cache_near_end(cache);
	drcmap->directory = directory;
	drcmap->chunks = uint32_t(chunks);
	drcmap->flushes = cache->flushes;
	return drcmap;
}

void drcmap_block_begin(drcmap_state *drcmap, drcuml_block *block)
{
	map_entries_reset(drcmap);
	// Variables start every block at 0, matching the zeroed working values in map_records.
	std::memset(drcmap->mapvalue, 0, sizeof(drcmap->mapvalue));
	drcmap->block = block;
}

void drcmap_block_end(drcmap_state *drcmap, drcuml_block *block)
{
	// A block that sets no variable gets no table. A look-up there may reach a later block's
	// table, which find_record rejects because its first position is higher.
	if (drcmap->head == nullptr)
		return;

	// Padding, cookie, the three header words and the records.
	const uint32_t mask = map_mask(drcmap);
	const uint32_t records = map_records(drcmap, mask, nullptr);
	const size_t stride = 1 + size_t(bit_count(mask));
	// Seven bytes cover the worst alignment. Two variables and 3 records give stride 3 and 7 + 8 +
	// 12 + 36 = 63 bytes.
	const size_t reserve = 7 + 8 + 3 * 4 + records * stride * 4;
	drccodeptr *top = drc_cache_begin_codegen(drcmap->cache, reserve);
	if (top == nullptr)
		drcuml_block_abort(block);

	drccodeptr dest = reinterpret_cast<drccodeptr>((uintptr_t(*top) + 7) & ~uintptr_t(7));
	std::memcpy(dest, &drcmap->uniquevalue, 8);
	uint32_t *words = reinterpret_cast<uint32_t *>(dest + 8);
	// Measured from this word, not from the cookie; find_record subtracts it from cookie + 8.
	words[0] = uint32_t(reinterpret_cast<drccodeptr>(&words[0]) - drcmap->head->codeptr);
	words[1] = records;
	words[2] = mask;
	map_records(drcmap, mask, &words[3]);
	*top = reinterpret_cast<drccodeptr>(&words[3 + records * stride]);
	drc_cache_end_codegen(drcmap->cache);
	directory_add(drcmap, dest);
}

void drcmap_set_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar, uint32_t newvalue)
{
	// Unsigned subtraction wraps for values below DRCUML_MAPVAR_M0, so one comparison rejects both
	// ends.
	const uint32_t index = mapvar - DRCUML_MAPVAR_M0;
	if (index >= DRCUML_MAPVAR_COUNT || drcmap->mapvalue[index] == newvalue)
		return;
	drcmap_entry *entry = static_cast<drcmap_entry *>(drc_cache_alloc_far(drcmap->cache, sizeof(drcmap_entry)));
	if (entry == nullptr)
	{
		if (drcmap->block != nullptr)
			drcuml_block_abort(drcmap->block);
		throw_fatalerror("Out of cache memory for map variables");
	}
	entry->next = nullptr;
	entry->codeptr = codebase;
	entry->mapvar = index;
	entry->newval = newvalue;
	*drcmap->tailptr = entry;
	// Appending keeps entries in generation order, hence in rising position, as the merging in
	// map_records and the binary search require.
	drcmap->tailptr = &entry->next;
	drcmap->mapvalue[index] = newvalue;
	drcmap->numvalues++;
}

uint32_t drcmap_get_last_value(drcmap_state *drcmap, uint32_t mapvar)
{
	const uint32_t index = mapvar - DRCUML_MAPVAR_M0;
	return index < DRCUML_MAPVAR_COUNT ? drcmap->mapvalue[index] : 0;
}

namespace {

// The record in force at a position and its table's mask; null when there
// is none.
const uint32_t *find_record(drcmap_state *drcmap, drccodeptr codebase, uint32_t &mask)
{
	const drccodeptr cookie = directory_find(drcmap, codebase);
	if (cookie == nullptr)
		return nullptr;
	const uint32_t *words = reinterpret_cast<const uint32_t *>(cookie + 8);
	const drccodeptr first = cookie + 8 - words[0];
	const uint32_t records = words[1];
	mask = words[2];
	if (codebase < first || records == 0)
		return nullptr;
	const uint32_t stride = 1 + bit_count(mask);
	const uint32_t *record = &words[3];
	const uint64_t distance = uint64_t(codebase - first);
	// The last record at or before the position; the first one is.
	uint32_t low = 0, high = records;
	// low stays at or before the position and high beyond it. With distances 0, 16, 40 and a
	// position at 20, low moves to 1, high to 2, and record 1 is taken.
	while (high - low > 1)
	{
		const uint32_t mid = low + (high - low) / 2;
		if (record[size_t(mid) * stride] <= distance)
			low = mid;
		else
			high = mid;
	}
	return &record[size_t(low) * stride];
}

} // namespace

uint32_t drcmap_get_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar)
{
	const uint32_t index = mapvar - DRCUML_MAPVAR_M0;
	if (index >= DRCUML_MAPVAR_COUNT)
		return 0;
	// The flush count is compared too, since lastrecord points into the code area.
	if (codebase != drcmap->lastpos || drcmap->lastflushes != drcmap->cache->flushes)
	{
		drcmap->lastpos = codebase;
		drcmap->lastflushes = drcmap->cache->flushes;
		drcmap->lastrecord = find_record(drcmap, codebase, drcmap->lastmask);
	}
	const uint32_t mask = drcmap->lastmask;
	// Checked before the mask is relied on: find_record can return null without setting it.
	if (drcmap->lastrecord == nullptr || !(mask & (1u << index)))
		return 0;
	// Values are packed in mask order after the distance. With mask 0x0b and index 3, two lower
	// bits are set, so the value is word 3.
	return drcmap->lastrecord[1 + bit_count(mask & ((1u << index) - 1))];
}

bool drcbeut_mark_position(drchash_state *hash, drcmap_state *map, drclabel_list *labels,
                           const drcuml_instruction &inst, drccodeptr here)
{
	switch (inst.opcode)
	{
		case DRCUML_OP_HASH:
			// The result can be ignored because drchash_block_begin has already made this entry's
			// tables.
			drchash_set_codeptr(hash, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value), here);
			return true;
		case DRCUML_OP_LABEL:
			drclabel_set_codeptr(labels, uint32_t(inst.param[0].value), here);
			return true;
		case DRCUML_OP_MAPVAR:
			drcmap_set_value(map, here, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value));
			return true;
		default:
			return false;
	}
}
