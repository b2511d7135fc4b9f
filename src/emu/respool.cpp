// respool.cpp - resource pools, the tracked allocator and the allocation
// registry.
#include "emu/respool.h"

#include "osd/osdcore.h"
#include "osd/osdsync.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

/* ----- tracked allocator ----- */

void *tracked_malloc(size_t size, const char *, int)
{
	return osd_heap_alloc(size);
}

void tracked_free(void *ptr, const char *, int)
{
	osd_heap_free(ptr);
}

void *resource_pool_item::operator new(size_t size, const char *file, int line)
{
	void *result = tracked_malloc(size, file, line);
	// The language takes the result of a throwing operator new as non-null and would construct the
	// record at address zero, so exhaustion has to become an exception here.
	if (result == nullptr)
		throw std::bad_alloc();
	return result;
}

// Runs when a record's constructor throws inside new (file, line); without this matching form the
// language would leave the block unfreed.
void resource_pool_item::operator delete(void *ptr, const char *file, int line)
{
	tracked_free(ptr, file, line);
}

// The form that a plain delete uses, as in resource_pool_remove and resource_pool_clear. No site
// is known there, so null and 0 are passed, and tracked_free ignores both.
void resource_pool_item::operator delete(void *ptr)
{
	tracked_free(ptr, nullptr, 0);
}

/* ----- pools ----- */

namespace {

// Holds a pool's lock for a scope, also when a destructor throws.
class pool_lock_guard
{
public:
	// Copies the lock pointer once, so that enter and leave act on the same lock for the whole
	// scope. A null lock, as in a zero-filled pool, makes the guard do nothing.
	explicit pool_lock_guard(resource_pool *pool) : m_lock(pool->lock)
	{
		if (m_lock != nullptr)
			osd_lock_enter(m_lock);
	}
	~pool_lock_guard()
	{
		if (m_lock != nullptr)
			osd_lock_leave(m_lock);
	}
	pool_lock_guard(const pool_lock_guard &) = delete;
	pool_lock_guard &operator=(const pool_lock_guard &) = delete;

private:
	osd_lock *m_lock;
};

// Takes a record out of its bucket and the ordered list; call with the lock.
void unlink_item(resource_pool *pool, resource_pool_item **link, resource_pool_item *item)
{
	*link = item->hash_next;
	resource_pool_unlink_ordered(&pool->ordered_head, item);
}

// The head of the bucket holding ptr; call with the lock.
resource_pool_item **bucket_of(resource_pool *pool, const void *ptr)
{
	return &pool->hash[resource_pool_bucket(ptr)];
}

} // anonymous namespace

void resource_pool_construct(resource_pool *pool)
{
	pool->lock = osd_lock_create();
	for (resource_pool_item *&bucket : pool->hash)
		bucket = nullptr;
	pool->ordered_head = nullptr;
}

void resource_pool_destruct(resource_pool *pool)
{
	// The clear enters and leaves the lock itself, so the lock must still exist here and can be
	// destroyed only afterwards.
	resource_pool_clear(pool);
	if (pool->lock != nullptr)
	{
		osd_lock_destroy(pool->lock);
		pool->lock = nullptr;
	}
}

// Puts the record at the head of two lists: its bucket, for lookup by pointer, and the ordered
// list, where ordered_prev leads towards older records. Duplicates are not refused; with two
// records for one pointer, find and remove meet the newer first.
void resource_pool_add(resource_pool *pool, resource_pool_item *item)
{
	pool_lock_guard guard(pool);
	resource_pool_item *&bucket = *bucket_of(pool, item->ptr);
	item->hash_next = bucket;
	bucket = item;

	item->ordered_prev = pool->ordered_head;
	item->ordered_next = nullptr;
	if (pool->ordered_head != nullptr)
		pool->ordered_head->ordered_next = item;
	pool->ordered_head = item;
}

void resource_pool_remove(resource_pool *pool, void *ptr)
{
	if (ptr == nullptr)
		return;

	pool_lock_guard guard(pool);
	for (resource_pool_item **link = bucket_of(pool, ptr); *link != nullptr; link = &(*link)->hash_next)
	{
		resource_pool_item *item = *link;
		if (item->ptr == ptr)
		{
			// Unlinked before it is destroyed, because its destructor may call back into this pool
			// and must not find a record that is half gone. The return is needed as well, since
			// link may be stale after the delete.
			unlink_item(pool, link, item);
			delete item;
			return;
		}
	}
}

resource_pool_item *resource_pool_find(resource_pool *pool, void *ptr)
{
	pool_lock_guard guard(pool);
	// The lock covers the walk only; the record handed back stays valid just until something
	// removes it.
	for (resource_pool_item *item = *bucket_of(pool, ptr); item != nullptr; item = item->hash_next)
		if (item->ptr == ptr)
			return item;
	return nullptr;
}

int resource_pool_contains(resource_pool *pool, void *start, void *end)
{
	const uintptr_t first = reinterpret_cast<uintptr_t>(start);
	const uintptr_t last = reinterpret_cast<uintptr_t>(end);

	pool_lock_guard guard(pool);
	// The start may lie inside a block, where its hash says nothing, so the whole ordered list is
	// walked. A block at 0x1000 of 0x100 bytes holds 0x1080 to 0x1100, but not 0x1080 to 0x1101.
	for (resource_pool_item *item = pool->ordered_head; item != nullptr; item = item->ordered_prev)
	{
		const uintptr_t base = reinterpret_cast<uintptr_t>(item->ptr);
		if (base <= first && last <= base + item->size)
			return 1;
	}
	return 0;
}

void resource_pool_clear(resource_pool *pool)
{
	pool_lock_guard guard(pool);

	// The newest record each time: destructors may have removed or added
	// records meanwhile. The record itself is looked up in its bucket, so
	// two records sharing a pointer cannot stall the loop.
	while (pool->ordered_head != nullptr)
	{
		resource_pool_item *item = pool->ordered_head;
		resource_pool_item **link = bucket_of(pool, item->ptr);
		while (*link != nullptr && *link != item)
			link = &(*link)->hash_next;
		if (*link == nullptr)
		{
			// Not in its bucket: the pool is damaged; unlink it from the order only.
			pool->ordered_head = item->ordered_prev;
			if (pool->ordered_head != nullptr)
				pool->ordered_head->ordered_next = nullptr;
			continue;
		}
		// Unlinking first moves ordered_head on, so the loop advances whatever the destructor does
		// to the pool.
		unlink_item(pool, link, item);
		delete item;
	}
}

/* ----- the process-wide pool ----- */

resource_pool global_resource_pool;

// Makes just the lock: resource_pool_construct would also empty the buckets and lose records
// already there. Static storage starts zeroed, so the pool can be used before this runs.
void global_resource_pool_init()
{
	// Anything registered by an earlier static initialiser stays.
	if (global_resource_pool.lock == nullptr)
		global_resource_pool.lock = osd_lock_create();
	std::atexit(global_resource_pool_exit);
}

void global_resource_pool_exit()
{
	resource_pool_destruct(&global_resource_pool);
}

namespace {

struct global_resource_pool_starter
{
	global_resource_pool_starter() { global_resource_pool_init(); }
};

global_resource_pool_starter global_resource_pool_start;

} // anonymous namespace

uint8_t *resource_pool_add_byte_array(resource_pool *pool, uint8_t *array, uint32_t count)
{
	return resource_pool_add_array(pool, array, count);
}

/* ----- allocation registry ----- */

namespace {

alloc_registry_entry *registry_hash[ALLOC_REGISTRY_HASH_SIZE];
alloc_registry_entry *registry_free;
uint32_t registry_counter;
osd_lock *volatile registry_lock;
volatile int32_t registry_lock_creating;

uint32_t registry_bucket(const void *ptr)
{
	// The same pointer gives the same bucket in add, find and release; an address of 0x1000 (4096)
	// lands in bucket 43, the remainder after 21 times 193.
	return uint32_t(reinterpret_cast<uintptr_t>(ptr)) % ALLOC_REGISTRY_HASH_SIZE;
}

} // anonymous namespace

void alloc_registry_lock()
{
	if (registry_lock == nullptr && osd_sync_exchange(&registry_lock_creating, 1) == 0)
	{
		osd_lock *lock = osd_lock_create();
		if (lock != nullptr && osd_sync_compare_exchange_ptr(reinterpret_cast<void *volatile *>(&registry_lock), nullptr, lock) != nullptr)
			osd_lock_destroy(lock);
		osd_sync_exchange(&registry_lock_creating, 0);
	}
	if (registry_lock != nullptr)
		osd_lock_enter(registry_lock);
}

void alloc_registry_unlock()
{
	if (registry_lock != nullptr)
		osd_lock_leave(registry_lock);
}

alloc_registry_entry *alloc_registry_add(size_t size, void *base, const char *file, int line)
{
	alloc_registry_lock();
	if (registry_free == nullptr)
	{
		// Entry blocks come straight from the OS heap and are never returned.
		auto *block = static_cast<alloc_registry_entry *>(osd_heap_alloc(sizeof(alloc_registry_entry) * ALLOC_REGISTRY_BLOCK));
		if (block == nullptr)
		{
			alloc_registry_unlock();
			return nullptr;
		}
		// Pushes the entries one by one, so the last of the block is handed out first and the
		// first one ends the free list with null.
		for (int index = 0; index < ALLOC_REGISTRY_BLOCK; index++)
		{
			block[index].next = registry_free;
			registry_free = &block[index];
		}
	}

	alloc_registry_entry *entry = registry_free;
	registry_free = entry->next;

	entry->size = uint32_t(size);
	entry->base = base;
	entry->file = file;
	entry->line = line;
	entry->id = registry_counter++;

	alloc_registry_entry *&bucket = registry_hash[registry_bucket(base)];
	// A null prev marks the head of a bucket; alloc_registry_release relies on it to know when the
	// bucket itself has to be rewritten.
	entry->prev = nullptr;
	entry->next = bucket;
	if (bucket != nullptr)
		bucket->prev = entry;
	bucket = entry;
	alloc_registry_unlock();
	return entry;
}

alloc_registry_entry *alloc_registry_find(void *ptr)
{
	if (ptr == nullptr)
		return nullptr;
	alloc_registry_lock();
	alloc_registry_entry *entry = registry_hash[registry_bucket(ptr)];
	while (entry != nullptr && entry->base != ptr)
		entry = entry->next;
	alloc_registry_unlock();
	return entry;
}

void alloc_registry_release(alloc_registry_entry *entry)
{
	if (entry == nullptr)
		return;
	alloc_registry_lock();
	if (entry->prev != nullptr)
		entry->prev->next = entry->next;
	else
		registry_hash[registry_bucket(entry->base)] = entry->next;
	if (entry->next != nullptr)
		entry->next->prev = entry->prev;

	// The free list uses next alone; alloc_registry_add rewrites the other fields when the entry
	// is taken again.
	entry->next = registry_free;
	registry_free = entry;
	alloc_registry_unlock();
}

void memory_leak_report()
{
	uint64_t total = 0;
	bool first = true;

	alloc_registry_lock();
	for (alloc_registry_entry *bucket : registry_hash)
		for (alloc_registry_entry *entry = bucket; entry != nullptr; entry = entry->next)
		{
			if (entry->file == nullptr)
				continue;
			if (first)
				std::fprintf(stderr, "--- memory leak warning ---\n");
			first = false;
			std::fprintf(stderr, "allocation #%06d, %d bytes (%s:%d)\n", int(entry->id), int(entry->size), entry->file, int(entry->line));
			total += entry->size;
		}
	alloc_registry_unlock();

	if (total != 0)
		std::fprintf(stderr, "a total of %" PRIu64 " bytes were not free()'d\n", total);
}

void memory_leak_check()
{
}
