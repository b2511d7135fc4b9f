// tagmap.h - maps from tag strings to objects: 97 buckets and a rolling hash.
//
// The hash is constexpr so that lookups of constant tags can fold it at
// compile time. A map filled with tagmap_add_unique_hash holds no two tags
// with the same hash, so tagmap_find_hash_only compares 32-bit hashes only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#define TAGMAP_HASH_SIZE 97

enum tagmap_error
{
	TMERR_NONE = 0,
	TMERR_OUT_OF_MEMORY = 1,
	TMERR_DUPLICATE = 2
};

// One allocation: the header followed by the tag text and its terminator.
struct tagmap_entry
{
	tagmap_entry *next;                  // next entry of the bucket
	void         *object;
	uint32_t      fullhash;
	char          tag[1];                // extends past the end of the record
};

// A zero-filled tagmap is an empty map; it may be embedded in other objects.
struct tagmap
{
	tagmap_entry *table[TAGMAP_HASH_SIZE];
};

// h = c0 * 32 + c1, then h = rotl(h, 5) + c per further character; characters
// are signed 8-bit values, arithmetic is unsigned 32-bit, and the walk stops
// at the terminator wherever it falls ("" hashes to 0, "x" to 'x' * 32).
constexpr uint32_t tagmap_hash(const char *tag)
{
	if (tag[0] == 0)
		return 0;
	uint32_t hash = uint32_t(int8_t(tag[0])) * 32;
	if (tag[1] == 0)
		return hash;
	hash += uint32_t(int8_t(tag[1]));
	for (const char *s = tag + 2; *s != 0; s++)
		hash = ((hash << 5) | (hash >> 27)) + uint32_t(int8_t(*s));
	return hash;
}

static_assert(tagmap_hash("") == 0, "empty tag");
static_assert(tagmap_hash("a") == 'a' * 32, "one-character tag");
static_assert(tagmap_hash("ma") == 3585, "two-character tag");
static_assert(tagmap_hash("maincpu") == 0x08c89a91, "rotation wraps");
static_assert(tagmap_hash("screen") == 0xec6aa10e, "rotation wraps");
static_assert(tagmap_hash("\xe9t") == 0xfffffd94, "characters are signed");

constexpr uint32_t tagmap_bucket(uint32_t fullhash) { return fullhash % TAGMAP_HASH_SIZE; }

tagmap *tagmap_create();                 // zero-filled, or null
void tagmap_destroy(tagmap *map);        // frees every entry and the map
void tagmap_reset(tagmap *map);          // frees every entry; the map stays usable

// Add tag -> object. A duplicate (same hash and same tag; for the unique-hash
// form, any entry with the same hash) gives TMERR_DUPLICATE and, when replace
// is set, takes the new object. Out of memory leaves the map unchanged.
tagmap_error tagmap_add(tagmap *map, const char *tag, void *object, int replace);
tagmap_error tagmap_add_unique_hash(tagmap *map, const char *tag, void *object, int replace);

void tagmap_remove(tagmap *map, const char *tag);       // first entry with this hash and tag
void tagmap_remove_object(tagmap *map, void *object);   // first entry, buckets 0..96, with this object

// The object of the entry with the same hash and tag, or null.
inline void *tagmap_find(const tagmap *map, const char *tag)
{
	const uint32_t fullhash = tagmap_hash(tag);
	for (const tagmap_entry *entry = map->table[tagmap_bucket(fullhash)]; entry != nullptr; entry = entry->next)
		if (entry->fullhash == fullhash && std::strcmp(entry->tag, tag) == 0)
			return entry->object;
	return nullptr;
}

// The object of the first entry with the same hash, or null; for maps filled
// with tagmap_add_unique_hash.
inline void *tagmap_find_hash_only(const tagmap *map, const char *tag)
{
	const uint32_t fullhash = tagmap_hash(tag);
	for (const tagmap_entry *entry = map->table[tagmap_bucket(fullhash)]; entry != nullptr; entry = entry->next)
		if (entry->fullhash == fullhash)
			return entry->object;
	return nullptr;
}
