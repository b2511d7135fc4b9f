// respool.h - resource pools and the tracked allocator.
//
// Every core allocation goes through tracked_malloc/tracked_free with the
// allocating site's file and line. Memory whose life is bound to an owner is
// registered in a resource_pool as a small polymorphic record; removing the
// pointer, or clearing the pool, destroys what the record owns. Clearing
// frees newest first. Pool locks are re-entrant: a record's destructor runs
// with the lock held and may remove or add records of the same pool.
//
// The allocation registry records live allocations with their sites for a
// leak report. Nothing feeds it in the standard build; memory_leak_check is
// then a no-op.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

struct osd_lock;

/* ----- tracked allocator ----- */

// A block from the OS heap, not cleared, or null when the heap is exhausted.
void *tracked_malloc(size_t size, const char *file, int line);
// Returns a block (or null) to the OS heap.
void tracked_free(void *ptr, const char *file, int line);

/* ----- pool records ----- */

#define RESOURCE_POOL_HASH_SIZE 193

// Where the records themselves are attributed.
#define RESOURCE_POOL_RECORD_FILE "src/emu/emualloc"
#define RESOURCE_POOL_OBJECT_LINE 159
#define RESOURCE_POOL_ARRAY_LINE  160

class resource_pool_item
{
public:
	resource_pool_item(void *ptr, size_t size)
		: hash_next(nullptr), ordered_prev(nullptr), ordered_next(nullptr), ptr(ptr), size(uint32_t(size)) {}
	virtual ~resource_pool_item() noexcept(false) {}

	resource_pool_item(const resource_pool_item &) = delete;
	resource_pool_item &operator=(const resource_pool_item &) = delete;

	// Records come from the tracked allocator; a failure throws std::bad_alloc.
	static void *operator new(size_t size, const char *file, int line);
	static void operator delete(void *ptr, const char *file, int line);
	static void operator delete(void *ptr);

	// Written only by the pool.
	resource_pool_item *hash_next;      // next record of the bucket
	resource_pool_item *ordered_prev;   // registered just before (older)
	resource_pool_item *ordered_next;   // registered just after (newer)
	void *              ptr;            // the tracked pointer
	uint32_t            size;           // bytes of the tracked block
};

// How a pool tears down one tracked object: its destructor, then its memory
// back to the tracked allocator. A type with its own deleting destructor
// specialises this before its first registration.
template<class T>
inline void resource_pool_destroy(T *object)
{
	try
	{
		object->~T();
	}
	catch (...)
	{
		tracked_free(const_cast<void *>(static_cast<const void *>(object)), nullptr, 0);
		throw;
	}
	tracked_free(const_cast<void *>(static_cast<const void *>(object)), nullptr, 0);
}

template<class T>
class resource_pool_object : public resource_pool_item
{
public:
	explicit resource_pool_object(T *object)
		: resource_pool_item(const_cast<void *>(static_cast<const void *>(object)), sizeof(T)), object(object) {}
	~resource_pool_object() override
	{
		if (object != nullptr)
			resource_pool_destroy(object);
	}

	T *object;
};

// Arrays hold plain data: freeing them runs no element destructor.
template<class T>
class resource_pool_array : public resource_pool_item
{
	static_assert(std::is_trivially_destructible<T>::value, "pool arrays hold plain data");

public:
	resource_pool_array(T *array, uint32_t count)
		: resource_pool_item(const_cast<void *>(static_cast<const void *>(array)), size_t(count) * sizeof(T)),
		  array(array), count(count) {}
	~resource_pool_array() override
	{
		if (array != nullptr)
			tracked_free(const_cast<void *>(static_cast<const void *>(array)), nullptr, 0);
	}

	T *      array;
	uint32_t count;
};

/* ----- pools ----- */

// A zero-filled pool is empty and runs without a lock until constructed.
// Records are found by pointer in 193 fixed buckets, newest first in each:
// a machine's pool holds a few thousand records and frees few of them one
// by one (its clear takes the newest, first in its bucket), so a table that
// grows with the pool costs more than its shorter walks save.
struct resource_pool
{
	osd_lock *           lock;
	resource_pool_item * hash[RESOURCE_POOL_HASH_SIZE];
	resource_pool_item * ordered_head;   // the newest record
};

inline uint32_t resource_pool_bucket(const void *ptr)
{
	return uint32_t(reinterpret_cast<uintptr_t>(ptr)) % RESOURCE_POOL_HASH_SIZE;
}

// Takes a record out of an ordered list whose newest record is *head.
inline void resource_pool_unlink_ordered(resource_pool_item **head, resource_pool_item *item)
{
	if (item->ordered_next != nullptr)
		item->ordered_next->ordered_prev = item->ordered_prev;
	else
		*head = item->ordered_prev;
	if (item->ordered_prev != nullptr)
		item->ordered_prev->ordered_next = item->ordered_next;
}

void resource_pool_construct(resource_pool *pool);
void resource_pool_destruct(resource_pool *pool);   // clears, then frees the lock

// Registers a record with a non-null pointer and null links.
void resource_pool_add(resource_pool *pool, resource_pool_item *item);
// Unregisters and destroys the record owning the pointer; null or unknown
// pointers do nothing.
void resource_pool_remove(resource_pool *pool, void *ptr);
resource_pool_item *resource_pool_find(resource_pool *pool, void *ptr);
// 1 when [start, end] lies within one registered block (end may equal the
// block's end address), else 0.
int resource_pool_contains(resource_pool *pool, void *start, void *end);
// Destroys every record, newest first.
void resource_pool_clear(resource_pool *pool);

// The process-wide pool, constructed before main and cleared at exit.
extern resource_pool global_resource_pool;
void global_resource_pool_init();
void global_resource_pool_exit();

inline void global_pool_free_object(void *object)
{
	resource_pool_remove(&global_resource_pool, object);
}

/* ----- allocation forms ----- */

// Makes earlier stores to the block observable, so that a constructor's
// start does not let them be dropped as dead.
#define DRUX_KEEP_STORES(block) __asm__ __volatile__("" : : "r"(block) : "memory")

// A new T registered in the pool. Any failure throws std::bad_alloc (or what
// T's constructor throws) and registers nothing.
template<class T, class... Args>
T *resource_pool_alloc_common(resource_pool *pool, bool clear, const char *file, int line, Args &&... args)
{
	void *memory = tracked_malloc(sizeof(T), file, line);
	if (memory == nullptr)
		throw std::bad_alloc();
	if (clear)
	{
		// The optimiser may take the bytes as dead once the constructor
		// starts; the barrier keeps the fill.
		std::memset(memory, 0, sizeof(T));
		DRUX_KEEP_STORES(memory);
	}
	T *object;
	try
	{
		object = new (memory) T(std::forward<Args>(args)...);
	}
	catch (...)
	{
		tracked_free(memory, file, line);
		throw;
	}
	resource_pool_item *record;
	try
	{
		record = new (RESOURCE_POOL_RECORD_FILE, RESOURCE_POOL_OBJECT_LINE) resource_pool_object<T>(object);
	}
	catch (...)
	{
		resource_pool_destroy(object);
		throw;
	}
	resource_pool_add(pool, record);
	return object;
}

template<class T, class... Args>
T *resource_pool_alloc(resource_pool *pool, const char *file, int line, Args &&... args)
{
	return resource_pool_alloc_common<T>(pool, false, file, line, std::forward<Args>(args)...);
}

// The memory is zero-filled before T is constructed.
template<class T, class... Args>
T *resource_pool_alloc_clear(resource_pool *pool, const char *file, int line, Args &&... args)
{
	return resource_pool_alloc_common<T>(pool, true, file, line, std::forward<Args>(args)...);
}

// Registers an array the caller took from tracked_malloc; returns it.
template<class T>
T *resource_pool_add_array(resource_pool *pool, T *array, uint32_t count)
{
	resource_pool_add(pool, new (RESOURCE_POOL_RECORD_FILE, RESOURCE_POOL_ARRAY_LINE) resource_pool_array<T>(array, count));
	return array;
}

uint8_t *resource_pool_add_byte_array(resource_pool *pool, uint8_t *array, uint32_t count);

template<class T>
T *resource_pool_alloc_array_common(resource_pool *pool, uint32_t count, bool clear, const char *file, int line)
{
	static_assert(std::is_trivially_default_constructible<T>::value, "pool arrays are not constructed");
	const size_t bytes = size_t(count) * sizeof(T);
	if (bytes > UINT32_MAX)
		throw std::bad_alloc();
	T *array = static_cast<T *>(tracked_malloc(bytes, file, line));
	if (array == nullptr)
		throw std::bad_alloc();
	if (clear)
		std::memset(static_cast<void *>(array), 0, bytes);
	try
	{
		return resource_pool_add_array(pool, array, count);
	}
	catch (...)
	{
		tracked_free(array, file, line);
		throw;
	}
}

template<class T>
T *resource_pool_alloc_array(resource_pool *pool, uint32_t count, const char *file, int line)
{
	return resource_pool_alloc_array_common<T>(pool, count, false, file, line);
}

template<class T>
T *resource_pool_alloc_array_clear(resource_pool *pool, uint32_t count, const char *file, int line)
{
	return resource_pool_alloc_array_common<T>(pool, count, true, file, line);
}

/* ----- allocation registry ----- */

#define ALLOC_REGISTRY_HASH_SIZE 193
#define ALLOC_REGISTRY_BLOCK     256

struct alloc_registry_entry
{
	alloc_registry_entry *next;   // bucket chain (also the free list)
	alloc_registry_entry *prev;
	uint32_t              size;
	void *                base;
	const char *          file;   // may be null: such entries are not reported
	int32_t               line;
	uint32_t              id;     // allocation number, from 0
};

// The new entry, or null when no entry block could be allocated.
alloc_registry_entry *alloc_registry_add(size_t size, void *base, const char *file, int line);
alloc_registry_entry *alloc_registry_find(void *ptr);
void alloc_registry_release(alloc_registry_entry *entry);
void alloc_registry_lock();
void alloc_registry_unlock();

// Writes the entries still recorded to stderr (nothing when none has a file).
void memory_leak_report();
// The front end's last call; the registry is not fed, so it does nothing.
void memory_leak_check();
