// pool.h - object pools: heap objects tracked by address and released together.
//
// Every object carries a registered type whose destructor frees it, its size
// and the file and line of the code that added it. Refused additions are
// reported through the pool's error callback, if it has one.
#pragma once

#include <cstddef>
#include <cstdint>

// Type codes are four characters packed big-end first.
typedef uint32_t object_type;

constexpr object_type object_type_code(char a, char b, char c, char d)
{
	return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

constexpr object_type OBJTYPE_MEMORY = object_type_code('m', 'e', 'm', 'o');   // C heap blocks, freed with free
static_assert(OBJTYPE_MEMORY == 0x6d656d6f, "memory type code");

struct object_pool;
struct object_pool_iterator;

typedef void (*pool_error_func)(const char *message);
typedef void (*pool_destruct_func)(void *object, size_t size);

object_pool *pool_create(pool_error_func fail);   // fail may be null; null when out of memory
void pool_free(object_pool *pool);                // destroys every object, newest first, then the pool
void pool_clear(object_pool *pool);               // destroys every object; the pool stays usable

// Adds a type, or updates the name and destructor of the type with this code.
// The friendly name is not copied.
void pool_type_register(object_pool *pool, object_type type, const char *friendly, pool_destruct_func destructor);

// Tracks an object of a registered type; the object, or null when refused.
void *pool_object_add(object_pool *pool, object_type type, void *object, size_t size, const char *file, int line);
void pool_object_remove(object_pool *pool, void *object, int destruct);        // untracked: nothing happens
int pool_object_exists(object_pool *pool, object_type type, void *object);     // type 0 = any type

// C heap blocks tracked with the memory type.
void *pool_malloc(object_pool *pool, size_t size, const char *file, int line);
void *pool_realloc(object_pool *pool, void *ptr, size_t size, const char *file, int line);   // size 0 frees
char *pool_strdup(object_pool *pool, const char *str, const char *file, int line);

// Walks the tracked objects newest first; type is kept but does not filter.
// Each out pointer may be null.
object_pool_iterator *pool_iterate_begin(object_pool *pool, object_type type);
int pool_iterate_next(object_pool_iterator *iter, void **objectptr, size_t *sizeptr, object_type *typeptr);
void pool_iterate_end(object_pool_iterator *iter);

int pool_test();                                  // self-test; 0 when it passed
