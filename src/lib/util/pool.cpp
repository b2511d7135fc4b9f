// pool.cpp - object pools.
#include "pool.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Tracks heap objects so that they can be looked up, released singly, or destroyed together when
// the pool is cleared or freed. An object's entry sits both in a hash bucket keyed by address, for
// lookup, and in a doubly linked list, for iteration and clearing. Entries come from blocks and
// cycle through a free list; the blocks return to the heap only in pool_free. A type must be
// registered before objects of it are added, since it supplies their destructor. The malloc,
// realloc and strdup calls build on pool_object_add, using the memory type that pool_create
// registers.
#define POOL_HASH_SIZE     3797
#define POOL_BLOCK_ENTRIES 256
#define POOL_MESSAGE_SIZE  1024

struct objtype_entry
{
	objtype_entry     *next;
	object_type        type;
	const char        *friendly;
	pool_destruct_func destructor;
};

struct object_entry
{
	object_entry  *next;                 // hash bucket, or free list
	object_entry  *olistnext;            // object list, newest first
	object_entry  *olistprev;
	objtype_entry *type;
	void          *object;
	size_t         size;
	const char    *file;
	int            line;
};

struct object_entry_block
{
	object_entry_block *next;
	object_entry        entry[POOL_BLOCK_ENTRIES];
};

struct object_pool
{
	object_entry       *hashtable[POOL_HASH_SIZE];
	object_entry       *olisthead;
	object_entry       *freelist;
	// Lets pool_free find the blocks; entries are handed out through freelist, not from here.
	object_entry_block *blocklist;
	objtype_entry      *typelist;
	pool_error_func     fail;
};

struct object_pool_iterator
{
	object_pool  *pool;
	object_type   type;
	// Entry returned by the previous call, from which the next step continues.
	object_entry *last;
	bool          started;
};

// Heap blocks are 16-byte aligned, so the low four address bits carry nothing.
static inline uint32_t hash_object(const void *object)
{
	// Address 0x10000 shifts to 4096, and 4096 % 3797 selects bucket 299.
	return uint32_t((uintptr_t(object) >> 4) % POOL_HASH_SIZE);
}

static void report_failure(object_pool *pool, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void report_failure(object_pool *pool, const char *format, ...)
{
	if (pool->fail == nullptr)
		return;
	char message[POOL_MESSAGE_SIZE];
	va_list args;
	va_start(args, format);
	// Text beyond 1023 characters is cut off, and the result is still terminated.
	std::vsnprintf(message, sizeof(message), format, args);
	va_end(args);
	pool->fail(message);
}

static objtype_entry *get_type(object_pool *pool, object_type type)
{
	for (objtype_entry *entry = pool->typelist; entry != nullptr; entry = entry->next)
		if (entry->type == type)
			return entry;
	return nullptr;
}

static object_entry *find_entry(object_pool *pool, const void *object)
{
	// New entries go to the front of a bucket, so an address added twice yields its latest entry.
	for (object_entry *entry = pool->hashtable[hash_object(object)]; entry != nullptr; entry = entry->next)
		if (entry->object == object)
			return entry;
	return nullptr;
}

static void memory_destruct(void *object, size_t)
{
	std::free(object);
}

static const char *file_text(const char *file)
{
	// Passing null for %s is undefined, so a missing name becomes a question mark.
	return file != nullptr ? file : "?";
}

object_pool *pool_create(pool_error_func fail)
{
	auto *pool = static_cast<object_pool *>(std::calloc(1, sizeof(object_pool)));
	if (pool == nullptr)
		return nullptr;
	// Set before the registration below, so that an allocation failure there reaches the callback.
	// pool_type_register returns nothing; an empty typelist is what reveals the failure.
	pool->fail = fail;
	pool_type_register(pool, OBJTYPE_MEMORY, "Memory", memory_destruct);
	if (pool->typelist == nullptr)
	{
		std::free(pool);
		return nullptr;
	}
	return pool;
}

void pool_clear(object_pool *pool)
{
	// Detach everything first so that a destructor that touches the pool
	// sees it already empty.
	object_entry *entry = pool->olisthead;
	pool->olisthead = nullptr;
	std::memset(pool->hashtable, 0, sizeof(pool->hashtable));

	// Objects are destroyed newest first. An entry joins the free list only after its destructor
	// returns, so an object added by that destructor cannot take over the entry in use.
	while (entry != nullptr)
	{
		object_entry *next = entry->olistnext;
		if (entry->type->destructor != nullptr)
			entry->type->destructor(entry->object, entry->size);
		entry->next = pool->freelist;
		pool->freelist = entry;
		entry = next;
	}
}

void pool_free(object_pool *pool)
{
	if (pool == nullptr)
		return;
	// Clearing reads both the object entries and their types, so it must come before either is
	// freed.
	pool_clear(pool);

	for (object_entry_block *block = pool->blocklist; block != nullptr; )
	{
		object_entry_block *next = block->next;
		std::free(block);
		block = next;
	}
	for (objtype_entry *type = pool->typelist; type != nullptr; )
	{
		objtype_entry *next = type->next;
		std::free(type);
		type = next;
	}
	std::free(pool);
}

void pool_type_register(object_pool *pool, object_type type, const char *friendly, pool_destruct_func destructor)
{
	// Registering a known type again changes its entry in place. Object entries point to it, so
	// the new destructor also applies to objects already tracked.
	objtype_entry *entry = get_type(pool, type);
	if (entry == nullptr)
	{
		entry = static_cast<objtype_entry *>(std::calloc(1, sizeof(objtype_entry)));
		if (entry == nullptr)
		{
			report_failure(pool, "Error adding new type %s\n", file_text(friendly));
			return;
		}
		entry->type = type;
		entry->next = pool->typelist;
		pool->typelist = entry;
	}
	entry->friendly = friendly;
	entry->destructor = destructor;
}

void *pool_object_add(object_pool *pool, object_type type, void *object, size_t size, const char *file, int line)
{
	objtype_entry *typeentry = get_type(pool, type);
	if (typeentry == nullptr)
	{
		report_failure(pool, "pool_object_add (via %s:%d): Attempted to add object of unknown type with size %d", file_text(file), line, int(size));
		return nullptr;
	}
	// pool_malloc passes its malloc result straight in, so running out of memory there is caught
	// and reported here.
	if (object == nullptr)
	{
		report_failure(pool, "pool_object_add (via %s:%d): Attempted to add a NULL object of size %d", file_text(file), line, int(size));
		return nullptr;
	}

	if (pool->freelist == nullptr)
	{
		auto *block = static_cast<object_entry_block *>(std::calloc(1, sizeof(object_entry_block)));
		if (block == nullptr)
			return nullptr;
		block->next = pool->blocklist;
		pool->blocklist = block;
		// Entries are pushed in order, so the block's last one is handed out first.
		for (object_entry &entry : block->entry)
		{
			entry.next = pool->freelist;
			pool->freelist = &entry;
		}
	}
	object_entry *entry = pool->freelist;
	pool->freelist = entry->next;

	entry->type = typeentry;
	entry->object = object;
	entry->size = size;
	entry->file = file;
	entry->line = line;

	// The old head needs its olistprev set; otherwise releasing it later would look like releasing
	// the head and drop the newer entries from the list.
	entry->olistprev = nullptr;
	entry->olistnext = pool->olisthead;
	if (pool->olisthead != nullptr)
		pool->olisthead->olistprev = entry;
	pool->olisthead = entry;

	object_entry **bucket = &pool->hashtable[hash_object(object)];
	entry->next = *bucket;
	*bucket = entry;
	return object;
}

// Unlinks an entry from its bucket and the object list and frees it.
static void release_entry(object_pool *pool, object_entry *entry)
{
	// The entry must be tracked, because the search has no null test. The address is only hashed,
	// not followed, which lets pool_realloc call this after the block has moved. The bucket link
	// is undone before next is reused for the free list.
	object_entry **link = &pool->hashtable[hash_object(entry->object)];
	while (*link != entry)
		link = &(*link)->next;
	*link = entry->next;

	if (entry->olistprev != nullptr)
		entry->olistprev->olistnext = entry->olistnext;
	else
		pool->olisthead = entry->olistnext;
	if (entry->olistnext != nullptr)
		entry->olistnext->olistprev = entry->olistprev;

	entry->next = pool->freelist;
	pool->freelist = entry;
}

void pool_object_remove(object_pool *pool, void *object, int destruct)
{
	// An address the pool does not know is ignored without a report.
	object_entry *entry = find_entry(pool, object);
	if (entry == nullptr)
		return;

	// untrack first, so a destructor that uses the pool sees it consistent
	const pool_destruct_func destructor = entry->type->destructor;
	// Copied out first, because the entry may be reused once it is on the free list.
	const size_t size = entry->size;
	release_entry(pool, entry);
	// With destruct 0 the object is only forgotten, and releasing it is left to the caller.
	if (destruct && destructor != nullptr)
		destructor(object, size);
}

int pool_object_exists(object_pool *pool, object_type type, void *object)
{
	const object_entry *entry = find_entry(pool, object);
	// Type 0 matches a tracked object of any type.
	return entry != nullptr && (type == 0 || entry->type->type == type);
}

void *pool_malloc(object_pool *pool, size_t size, const char *file, int line)
{
	return pool_object_add(pool, OBJTYPE_MEMORY, std::malloc(size), size, file, line);
}

void *pool_realloc(object_pool *pool, void *ptr, size_t size, const char *file, int line)
{
	// Size 0 acts as free. The block is untracked without running its destructor and then freed
	// directly, which also covers a pointer the pool does not know.
	if (size == 0)
	{
		if (ptr != nullptr)
		{
			pool_object_remove(pool, ptr, 0);
			std::free(ptr);
		}
		return nullptr;
	}
	if (ptr == nullptr)
		return pool_malloc(pool, size, file, line);

	// On failure the old block is still valid, so it stays tracked.
	object_entry *entry = find_entry(pool, ptr);
	void *result = std::realloc(ptr, size);
	if (result == nullptr)
	{
		report_failure(pool, "pool_object_add (via %s:%d): Attempted to add a NULL object of size %d", file_text(file), line, int(size));
		return nullptr;
	}
	// The address, and with it the bucket, may have changed, so the object is added anew. That
	// moves it to the front of the list and gives it the memory type.
	if (entry != nullptr)
		release_entry(pool, entry);
	return pool_object_add(pool, OBJTYPE_MEMORY, result, size, file, line);
}

char *pool_strdup(object_pool *pool, const char *str, const char *file, int line)
{
	// str must not be null; the count includes its terminator.
	const size_t size = std::strlen(str) + 1;
	auto *copy = static_cast<char *>(pool_malloc(pool, size, file, line));
	if (copy != nullptr)
		std::memcpy(copy, str, size);
	return copy;
}

object_pool_iterator *pool_iterate_begin(object_pool *pool, object_type type)
{
	// The iterator is a separate heap block, not tracked by the pool, and must be released with
	// pool_iterate_end.
	auto *iter = static_cast<object_pool_iterator *>(std::malloc(sizeof(object_pool_iterator)));
	if (iter == nullptr)
		return nullptr;
	iter->pool = pool;
	iter->type = type;
	iter->last = nullptr;
	iter->started = false;
	return iter;
}

int pool_iterate_next(object_pool_iterator *iter, void **objectptr, size_t *sizeptr, object_type *typeptr)
{
	// The first call takes the list head, later ones follow the previous entry, which must
	// therefore stay tracked between calls. Objects added meanwhile go in front and are not
	// visited by a walk under way.
	object_entry *entry = iter->started ? (iter->last != nullptr ? iter->last->olistnext : nullptr) : iter->pool->olisthead;
	iter->started = true;
	if (entry == nullptr)
		return 0;
	iter->last = entry;
	if (objectptr != nullptr)
		*objectptr = entry->object;
	if (sizeptr != nullptr)
		*sizeptr = entry->size;
	if (typeptr != nullptr)
		*typeptr = entry->type->type;
	return 1;
}

void pool_iterate_end(object_pool_iterator *iter)
{
	std::free(iter);
}

/*-------------------------------------------------
    self-test
-------------------------------------------------*/

static int has_memory_error;

static void memory_error(const char *message)
{
	std::printf("memory test failure: %s\n", message);
	has_memory_error = 1;
}

int pool_test()
{
	// The callback receives only the message, so it signals failure through this static flag. The
	// test returns 0 when nothing was reported and 1 otherwise.
	has_memory_error = 0;
	object_pool *pool = pool_create(memory_error);
	if (pool == nullptr)
		return 1;

	void *a = pool_malloc(pool, 50, __FILE__, __LINE__);
	void *b = pool_realloc(pool, nullptr, 50, __FILE__, __LINE__);
	void *c = pool_malloc(pool, 50, __FILE__, __LINE__);
	a = pool_realloc(pool, a, 100, __FILE__, __LINE__);
	b = pool_realloc(pool, b, 150, __FILE__, __LINE__);
	a = pool_realloc(pool, a, 200, __FILE__, __LINE__);
	c = pool_realloc(pool, c, 250, __FILE__, __LINE__);
	a = pool_realloc(pool, a, 300, __FILE__, __LINE__);
	b = pool_realloc(pool, b, 400, __FILE__, __LINE__);
	a = pool_realloc(pool, a, 600, __FILE__, __LINE__);
	// Size 0 frees b and c here, while a is left for pool_free.
	b = pool_realloc(pool, b, 0, __FILE__, __LINE__);
	c = pool_realloc(pool, c, 0, __FILE__, __LINE__);
	(void)a;

	void *slots[16] = {};
	// Each of the 16 slots is resized 32 times. A size of 0 empties the slot, and the null
	// returned makes its next round allocate afresh.
	for (int i = 0; i < 512; i++)
	{
		void *&slot = slots[i % 16];
		const size_t size = size_t(std::rand() % 1000);
		slot = pool_realloc(pool, slot, size, __FILE__, __LINE__);
		if (size != 0 && slot != nullptr)
			std::memset(slot, i, size);
	}

	// Releases a and the slots still filled. The flag is read afterwards, so a failure reported
	// during teardown counts too.
	pool_free(pool);
	return has_memory_error;
}
