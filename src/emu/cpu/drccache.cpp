// drccache.cpp - the executable code cache of the recompilers.
#include "emu/cpu/drccache.h"

#include "osd/osdcore.h"

#include <cassert>
#include <cstring>

namespace {

// Divides one host block into near memory, a code area and far memory by moving three pointers:
// near and top climb while end descends. Small near and far blocks that are freed go onto lists
// threaded through the blocks themselves, and both allocators look there before moving a pointer.
// Code is written between drc_cache_begin_codegen, which hands out the address of top, and
// drc_cache_end_codegen, which runs the queued callbacks and then aligns top.
inline uintptr_t align_up(uintptr_t value) { return (value + DRC_CACHE_ALIGN - 1) & ~uintptr_t(DRC_CACHE_ALIGN - 1); }
inline uintptr_t align_down(uintptr_t value) { return value & ~uintptr_t(DRC_CACHE_ALIGN - 1); }
// Rounds up to whole 8-byte units, so 13 bytes give class 2, the 16 bytes the allocators really
// set aside, and 1,023 bytes give class 128, the last list.
inline size_t size_class(size_t bytes) { return (bytes + DRC_CACHE_ALIGN - 1) / DRC_CACHE_ALIGN; }

inline void *pop_free(drc_cache_free_link **list)
{
	drc_cache_free_link *block = *list;
	if (block != nullptr)
		*list = block->next;
	return block;
}

drc_cache_exec_alloc_func exec_alloc = nullptr;

} // namespace

void drc_cache_set_exec_alloc(drc_cache_exec_alloc_func func) { exec_alloc = func; }

drc_cache *drc_cache_alloc(size_t bytes)
{
	// The extra DRC_CACHE_ALIGN bytes cover the up to 7 that align_down takes when it places the
	// record, so the record cannot slide into the near region.
	if (bytes < DRC_CACHE_NEAR_SIZE + sizeof(drc_cache) + DRC_CACHE_ALIGN)
		return nullptr;
	uint8_t *base = static_cast<uint8_t *>(exec_alloc != nullptr ? exec_alloc(bytes) : osd_exec_alloc(bytes));
	bool executable = base != nullptr;
	// Refused executable memory is no failure yet: the heap is tried next, and the executable
	// field remembers which routine must free the block.
	if (base == nullptr)
		base = static_cast<uint8_t *>(osd_heap_alloc(bytes));
	if (base == nullptr)
		return nullptr;
	uint8_t *record = reinterpret_cast<uint8_t *>(align_down(uintptr_t(base + bytes - sizeof(drc_cache))));
	drc_cache *cache = reinterpret_cast<drc_cache *>(record);
	std::memset(static_cast<void *>(cache), 0, sizeof(*cache));
	cache->base = base;
	cache->near = base;
	cache->neartop = base + DRC_CACHE_NEAR_SIZE;
	cache->top = cache->neartop;
	cache->end = record;
	cache->codegen = nullptr;
	cache->size = bytes;
	cache->requestlist = nullptr;
	cache->requesttail = &cache->requestlist;
	cache->executable = executable;
	return cache;
}

void drc_cache_release(drc_cache *cache)
{
	if (cache == nullptr)
		return;
	if (cache->executable)
		osd_exec_free(cache->base);
	else
		osd_heap_free(cache->base);
}

void *drc_cache_alloc_near(drc_cache *cache, size_t bytes)
{
	if (bytes < DRC_CACHE_MAX_FREELIST)
		if (void *block = pop_free(&cache->nearfree[size_class(bytes)]))
			return block;
	uint8_t *start = reinterpret_cast<uint8_t *>(align_up(uintptr_t(cache->near)));
	if (bytes > size_t(cache->neartop - start))
		return nullptr;
	cache->near = start + bytes;
	return start;
}

void *drc_cache_alloc_far(drc_cache *cache, size_t bytes)
{
	if (bytes < DRC_CACHE_MAX_FREELIST)
		if (void *block = pop_free(&cache->free[size_class(bytes)]))
			return block;
	if (bytes > size_t(cache->end - cache->top))
		return nullptr;
	uint8_t *start = reinterpret_cast<uint8_t *>(align_down(uintptr_t(cache->end - bytes)));
	// Rounding start down may take up to 7 bytes more than the size test allowed for, so it is
	// checked against top again.
	if (start < cache->top)
		return nullptr;
	cache->end = start;
	return start;
}

void drc_cache_free(drc_cache *cache, void *memory, size_t bytes)
{
	// Large blocks have no free list: they stay taken until release.
	assert(bytes < DRC_CACHE_MAX_FREELIST);
	if (memory == nullptr || bytes >= DRC_CACHE_MAX_FREELIST)
		return;
	// Near or far is told by address alone. Temporary memory must not be passed in: it lies above
	// the near region, so it would join a far list although the next flush hands out the same
	// bytes.
	drc_cache_free_link **list = static_cast<uint8_t *>(memory) < cache->neartop ? &cache->nearfree[size_class(bytes)]
	                                                                              : &cache->free[size_class(bytes)];
	drc_cache_free_link *block = static_cast<drc_cache_free_link *>(memory);
	block->next = *list;
	*list = block;
}

void *drc_cache_alloc_temp(drc_cache *cache, size_t bytes)
{
	if (bytes >= size_t(cache->end - cache->top))
		return nullptr;
	uint8_t *start = cache->top;
	cache->top = reinterpret_cast<uint8_t *>(align_up(uintptr_t(start + bytes)));
	return start;
}

uint8_t **drc_cache_begin_codegen(drc_cache *cache, size_t reserve)
{
	if (reserve >= size_t(cache->end - cache->top))
		return nullptr;
	cache->codegen = cache->top;
	cache->requestlist = nullptr;
	cache->requesttail = &cache->requestlist;
	return &cache->top;
}

bool drc_cache_request_end_callback(drc_cache *cache, drccache_end_callback callback, void *param1, void *param2,
                                    void *param3)
{
	drc_cache_end_request *request = static_cast<drc_cache_end_request *>(
		pop_free(&cache->free[size_class(sizeof(drc_cache_end_request))]));
	if (request == nullptr)
		request = static_cast<drc_cache_end_request *>(drc_cache_alloc_far(cache, sizeof(drc_cache_end_request)));
	if (request == nullptr)
		return false;
	request->next = nullptr;
	request->callback = callback;
	request->param1 = param1;
	request->param2 = param2;
	request->param3 = param3;
	*cache->requesttail = request;
	cache->requesttail = &request->next;
	return true;
}

uint8_t *drc_cache_end_codegen(drc_cache *cache)
{
	uint8_t *result = cache->codegen;
	while (drc_cache_end_request *request = cache->requestlist)
	{
		cache->requestlist = request->next;
		request->callback(&cache->top, request->param1, request->param2, request->param3);
		// The record goes back to its list only after the callback, because freeing overwrites its
		// first bytes with the list link.
		drc_cache_free(cache, request, sizeof(*request));
	}
	cache->requesttail = &cache->requestlist;
	cache->codegen = nullptr;
	// Callbacks may advance top by any number of bytes, so the alignment has to come after the
	// last of them.
	cache->top = reinterpret_cast<uint8_t *>(align_up(uintptr_t(cache->top)));
	return result;
}

void drc_cache_flush(drc_cache *cache)
{
	// Pointers into the old code are not touched here; drcuml_reset clears those of the handles.
	cache->top = cache->neartop;
	cache->flushes++;
}
