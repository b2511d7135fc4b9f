// drcbeut.cpp - hash table, labels and map variables of the back ends.
#include "emu/cpu/drcbeut.h"

#include "emu/emucore.h"

#include <cstddef>
#include <cstring>

/* ----- hash table ----- */

drchash_state *drchash_alloc(drc_cache *cache, int modes, int addrbits, int ignorebits)
{
	const size_t bytes = offsetof(drchash_state, base) + size_t(modes) * sizeof(drccodeptr **);
	drchash_state *drchash = static_cast<drchash_state *>(drc_cache_alloc_far(cache, bytes));
	if (drchash == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(drchash), 0, bytes);

	const int effective = addrbits - ignorebits;
	drchash->cache = cache;
	drchash->modes = modes;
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
	for (int mode = 0; mode < drchash->modes; mode++)
		drchash->base[mode] = drchash->emptyl1;
	return true;
}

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
		if (l1 == drchash->emptyl1)
			continue;
		for (size_t i = 0; i < l1count; i++)
		{
			drccodeptr *l2 = l1[i];
			if (l2 == drchash->emptyl2)
				continue;
			for (size_t j = 0; j < l2count; j++)
				if (l2[j] == old)
					l2[j] = nocodeptr;
		}
	}
}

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
		std::memcpy(static_cast<void *>(table), drchash->emptyl1, bytes);
		drchash->base[mode] = table;
	}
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

void drchash_block_begin(drchash_state *drchash, drcuml_block *block, const drcuml_instruction *instlist,
                         uint32_t numinst)
{
	for (uint32_t i = 0; i < numinst; i++)
	{
		const drcuml_instruction &inst = instlist[i];
		if (inst.opcode == DRCUML_OP_HASH)
		{
			if (!drchash_set_codeptr(drchash, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value), nullptr))
				drcuml_block_abort(block);
		}
		else if (inst.opcode == DRCUML_OP_HASHJMP && inst.param[0].type == DRCUML_PTYPE_IMMEDIATE &&
		         inst.param[1].type == DRCUML_PTYPE_IMMEDIATE)
		{
			const uint32_t mode = uint32_t(inst.param[0].value), pc = uint32_t(inst.param[1].value);
			if (!drchash_set_codeptr(drchash, mode, pc, drchash_get_codeptr(drchash, mode, pc)))
				drcuml_block_abort(block);
		}
	}
}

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
		throw_fatalerror("Out of cache memory for label %08X", labelnum);
	}
	label->next = list->head;
	label->label = labelnum;
	label->codeptr = nullptr;
	list->head = label;
	return label;
}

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
	label_list_reset(list);
	list->block = block;
}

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
	drcmap->tailptr = &drcmap->head;
	drcmap->numvalues = 0;
}

// Walks the entries as the table records them; writes the records at out
// when it is not null. Returns the number of words of the records.
size_t map_records(const drcmap_state *drcmap, uint32_t *out)
{
	uint32_t working[DRCUML_MAPVAR_COUNT] = {};
	uint32_t changed = 0;
	size_t words = 0;
	drccodeptr previous = drcmap->head->codeptr;
	for (const drcmap_entry *entry = drcmap->head; entry != nullptr; entry = entry->next)
	{
		if (working[entry->mapvar] != entry->newval)
		{
			working[entry->mapvar] = entry->newval;
			changed |= 1u << entry->mapvar;
		}
		if (entry->next != nullptr && entry->next->codeptr == entry->codeptr)
			continue;
		if (changed == 0)
			continue;

		uint64_t distance = uint64_t(entry->codeptr - previous);
		for (; distance > 0xffff; distance -= 0xffff, words++)
			if (out != nullptr)
				out[words] = 0xffff0000;
		uint32_t count = 0;
		for (uint32_t bits = changed; bits != 0; bits &= bits - 1)
			count++;
		if (out != nullptr)
			out[words] = uint32_t(distance << 16) | (changed << 4) | count;
		words++;
		for (uint32_t n = 0; n < DRCUML_MAPVAR_COUNT; n++)
			if (changed & (1u << n))
			{
				if (out != nullptr)
					out[words] = working[n];
				words++;
			}
		changed = 0;
		previous = entry->codeptr;
	}
	return words;
}

} // namespace

drcmap_state *drcmap_alloc(drc_cache *cache)
{
	drcmap_state *drcmap = static_cast<drcmap_state *>(drc_cache_alloc_far(cache, sizeof(drcmap_state)));
	if (drcmap == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(drcmap), 0, sizeof(*drcmap));
	drcmap->cache = cache;
	drcmap->uniquevalue = DRCMAP_COOKIE;
	drcmap->tailptr = &drcmap->head;
	return drcmap;
}

void drcmap_block_begin(drcmap_state *drcmap, drcuml_block *block)
{
	map_entries_reset(drcmap);
	std::memset(drcmap->mapvalue, 0, sizeof(drcmap->mapvalue));
	drcmap->block = block;
}

void drcmap_block_end(drcmap_state *drcmap, drcuml_block *block)
{
	if (drcmap->head == nullptr)
		return;

	// Padding, cookie, offset word, records and terminator.
	const size_t records = map_records(drcmap, nullptr);
	const size_t reserve = 7 + 8 + 4 + records * 4 + 4;
	drccodeptr *top = drc_cache_begin_codegen(drcmap->cache, reserve);
	if (top == nullptr)
		drcuml_block_abort(block);

	drccodeptr dest = reinterpret_cast<drccodeptr>((uintptr_t(*top) + 7) & ~uintptr_t(7));
	std::memcpy(dest, &drcmap->uniquevalue, 8);
	uint32_t *words = reinterpret_cast<uint32_t *>(dest + 8);
	words[0] = uint32_t(reinterpret_cast<drccodeptr>(&words[0]) - drcmap->head->codeptr);
	map_records(drcmap, &words[1]);
	words[1 + records] = 0;
	*top = reinterpret_cast<drccodeptr>(&words[2 + records]);
	drc_cache_end_codegen(drcmap->cache);
}

void drcmap_set_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar, uint32_t newvalue)
{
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
	drcmap->tailptr = &entry->next;
	drcmap->mapvalue[index] = newvalue;
	drcmap->numvalues++;
}

uint32_t drcmap_get_last_value(drcmap_state *drcmap, uint32_t mapvar)
{
	const uint32_t index = mapvar - DRCUML_MAPVAR_M0;
	return index < DRCUML_MAPVAR_COUNT ? drcmap->mapvalue[index] : 0;
}

uint32_t drcmap_get_value(drcmap_state *drcmap, drccodeptr codebase, uint32_t mapvar)
{
	const uint32_t index = mapvar - DRCUML_MAPVAR_M0;
	if (index >= DRCUML_MAPVAR_COUNT)
		return 0;
	const drccodeptr end = drc_cache_top(drcmap->cache);
	drccodeptr search = reinterpret_cast<drccodeptr>((uintptr_t(codebase) | 7) + 1);
	for (; search + 8 <= end; search += 8)
	{
		uint64_t word;
		std::memcpy(&word, search, 8);
		if (word == drcmap->uniquevalue)
			break;
	}
	if (search + 8 > end)
		return 0;

	const uint32_t *data = reinterpret_cast<const uint32_t *>(search + 8);
	drccodeptr curcode = reinterpret_cast<drccodeptr>(const_cast<uint32_t *>(data)) - data[0];
	data++;
	uint32_t result = 0;
	for (uint32_t control = *data++; control != 0; control = *data++)
	{
		curcode += control >> 16;
		if (curcode > codebase)
			break;
		if (control & (0x10u << index))
		{
			uint32_t below = 0;
			for (uint32_t bits = (control >> 4) & ((1u << index) - 1); bits != 0; bits &= bits - 1)
				below++;
			result = data[below];
		}
		data += control & 0x0f;
	}
	return result;
}

bool drcbeut_mark_position(drchash_state *hash, drcmap_state *map, drclabel_list *labels,
                           const drcuml_instruction &inst, drccodeptr here)
{
	switch (inst.opcode)
	{
		case DRCUML_OP_HASH:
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
