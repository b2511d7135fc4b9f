// drccache.h - the executable code cache of the recompilers.
//
// One block of executable memory from the host layer, laid out from its base
// upward as:
//
//   near region   first 64 KB; near allocations grow upward (core state,
//                 code handles: reachable by short addressing)
//   code area     from the near end up to the code top; generated code and
//                 temporary memory, all discarded by a flush
//   free space
//   far memory    grows downward from the cache record; long-lived
//                 bookkeeping (UML state, names, back-end tables)
//   drc_cache     the record itself, at the very top
//
// Requests below 1,024 bytes are rounded to 8-byte size classes and come
// back through a free list per class (one set for near, one for far memory).
// Every address handed out is a multiple of 8. A flush keeps near and far
// memory and the free lists.
#pragma once

#include <cstddef>
#include <cstdint>

#define DRC_CACHE_NEAR_SIZE    0x10000
#define DRC_CACHE_ALIGN        8
#define DRC_CACHE_MAX_FREELIST 1024
#define DRC_CACHE_FREE_CLASSES (DRC_CACHE_MAX_FREELIST / DRC_CACHE_ALIGN + 1)

// Called at drc_cache_end_codegen with the address of the cache's top field;
// may append code at the top and advance it.
typedef void (*drccache_end_callback)(uint8_t **codeptr, void *param1, void *param2, void *param3);

struct drc_cache_end_request
{
	drc_cache_end_request *next;
	drccache_end_callback  callback;
	void *                 param1;
	void *                 param2;
	void *                 param3;
};

struct drc_cache_free_link
{
	drc_cache_free_link *next;
};

struct drc_cache
{
	uint8_t *               base;
	uint8_t *               near;
	uint8_t *               neartop;       // base + DRC_CACHE_NEAR_SIZE
	uint8_t *               top;           // next free byte of the code area
	uint8_t *               end;           // lowest byte of far memory
	uint8_t *               codegen;       // start of the code being generated, or null
	size_t                  size;
	drc_cache_end_request * requestlist;
	drc_cache_end_request **requesttail;
	drc_cache_free_link *   free[DRC_CACHE_FREE_CLASSES];      // far
	drc_cache_free_link *   nearfree[DRC_CACHE_FREE_CLASSES];
	bool                    executable;    // false: ordinary memory, for the portable back end only
	uint32_t                flushes;       // flushes so far
};

// The cache in one executable block of the given size (ordinary memory when
// the host refuses executable memory); null when the host gives no memory or
// the block cannot hold the near region and the record.
drc_cache *drc_cache_alloc(size_t bytes);
// For tests: the routine that supplies executable memory in place of
// osd_exec_alloc (null: osd_exec_alloc again).
typedef void *(*drc_cache_exec_alloc_func)(size_t bytes);
void drc_cache_set_exec_alloc(drc_cache_exec_alloc_func func);
void drc_cache_release(drc_cache *cache);

void *drc_cache_alloc_near(drc_cache *cache, size_t bytes);
void *drc_cache_alloc_far(drc_cache *cache, size_t bytes);
// Blocks below 1,024 bytes go back to the free list of their class (near or
// far by address); larger ones are kept until the cache is released.
void drc_cache_free(drc_cache *cache, void *memory, size_t bytes);
// Memory at the code top that lasts until the next flush.
void *drc_cache_alloc_temp(drc_cache *cache, size_t bytes);

// The address of the top field when reserve bytes fit below far memory
// (the end itself is not reachable), else null.
uint8_t **drc_cache_begin_codegen(drc_cache *cache, size_t reserve);
// Queues a routine for drc_cache_end_codegen, in request order. False when
// no record could be had: the caller abandons the block as for a full cache.
bool drc_cache_request_end_callback(drc_cache *cache, drccache_end_callback callback, void *param1, void *param2,
                                    void *param3);
// Runs the end callbacks, aligns the top and returns the start of the code
// generated since drc_cache_begin_codegen.
uint8_t *drc_cache_end_codegen(drc_cache *cache);

// Empties the code area and counts the flush.
void drc_cache_flush(drc_cache *cache);

inline bool drc_cache_contains(const drc_cache *cache, const void *address)
{
	const uint8_t *a = static_cast<const uint8_t *>(address);
	return a >= cache->base && a < cache->base + cache->size;
}
inline bool drc_cache_contains_near(const drc_cache *cache, const void *address)
{
	const uint8_t *a = static_cast<const uint8_t *>(address);
	return a >= cache->base && a < cache->near;
}
inline uint8_t *drc_cache_base(const drc_cache *cache) { return cache->base; }
inline uint8_t *drc_cache_near_end(const drc_cache *cache) { return cache->neartop; }
inline uint8_t *drc_cache_top(const drc_cache *cache) { return cache->top; }
