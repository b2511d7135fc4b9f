// tagmap.cpp - maps from tag strings to objects.
#include "tagmap.h"

#include <cstdlib>

// Keeps tags in chains hung from a fixed table, where the 32-bit hash picks the bucket and is
// compared before the text. Both add forms go through add_common, which searches the chain before
// it inserts; the remove functions walk the address of each link, so the head of a chain needs no
// special case. The map owns its entries and their copies of the tags, but never frees the
// objects.
static void free_bucket_entries(tagmap *map)
{
	for (tagmap_entry *&head : map->table)
	{
		while (head != nullptr)
		{
			tagmap_entry *entry = head;
			head = entry->next;
			std::free(entry);
		}
	}
}

static tagmap_error add_common(tagmap *map, const char *tag, void *object, int replace, bool unique_hash)
{
	const uint32_t fullhash = tagmap_hash(tag);
	tagmap_entry **head = &map->table[tagmap_bucket(fullhash)];

	for (tagmap_entry *entry = *head; entry != nullptr; entry = entry->next)
		if (entry->fullhash == fullhash && (unique_hash || std::strcmp(entry->tag, tag) == 0))
		{
			// The entry keeps its tag, so in unique-hash mode the new object can end up under a
			// different, older text.
			if (replace)
				entry->object = object;
			return TMERR_DUPLICATE;
		}

	const size_t taglen = std::strlen(tag);
	// The extra byte is for the terminator: "ma" takes the offset of tag plus 3.
	auto *entry = static_cast<tagmap_entry *>(std::malloc(offsetof(tagmap_entry, tag) + taglen + 1));
	if (entry == nullptr)
		return TMERR_OUT_OF_MEMORY;
	entry->object = object;
	entry->fullhash = fullhash;
	std::memcpy(entry->tag, tag, taglen + 1);

	// newest first, so a later entry shadows an earlier one in the same bucket
	entry->next = *head;
	*head = entry;
	return TMERR_NONE;
}

tagmap *tagmap_create()
{
	return static_cast<tagmap *>(std::calloc(1, sizeof(tagmap)));
}

void tagmap_destroy(tagmap *map)
{
	if (map == nullptr)
		return;
	free_bucket_entries(map);
	std::free(map);
}

void tagmap_reset(tagmap *map)
{
	free_bucket_entries(map);
}

tagmap_error tagmap_add(tagmap *map, const char *tag, void *object, int replace)
{
	return add_common(map, tag, object, replace, false);
}

tagmap_error tagmap_add_unique_hash(tagmap *map, const char *tag, void *object, int replace)
{
	return add_common(map, tag, object, replace, true);
}

void tagmap_remove(tagmap *map, const char *tag)
{
	const uint32_t fullhash = tagmap_hash(tag);
	for (tagmap_entry **link = &map->table[tagmap_bucket(fullhash)]; *link != nullptr; link = &(*link)->next)
	{
		tagmap_entry *entry = *link;
		if (entry->fullhash == fullhash && std::strcmp(entry->tag, tag) == 0)
		{
			*link = entry->next;
			std::free(entry);
			return;
		}
	}
}

void tagmap_remove_object(tagmap *map, void *object)
{
	// The object gives no hint of its bucket, so the whole table is searched; an object added
	// under two tags loses just one of them.
	for (tagmap_entry *&head : map->table)
		for (tagmap_entry **link = &head; *link != nullptr; link = &(*link)->next)
		{
			tagmap_entry *entry = *link;
			if (entry->object == object)
			{
				*link = entry->next;
				std::free(entry);
				return;
			}
		}
}
