// tagged_list.h - intrusive lists of tagged objects with a tag map.
//
// Objects are linked through their own `next` field, in append order, and
// mapped by tag in a 97-bucket tag map. Every object in a list is registered
// in global_resource_pool by the code that creates it; the list owns it and
// destroying the list destroys the objects through that pool, first to last.
#pragma once

#include "emu/respool.h"
#include "lib/util/tagmap.h"

#include <cstring>

template<class T>
class tagged_list
{
public:
	tagged_list() : head(nullptr), tail_ptr(&head) { std::memset(&map, 0, sizeof(map)); }
	virtual ~tagged_list() noexcept(false) { reset(); }

	tagged_list(const tagged_list &) = delete;
	tagged_list &operator=(const tagged_list &) = delete;

	// Destroys every object, first to last, then releases the map's entries;
	// the map is released also when a destructor throws.
	void reset()
	{
		try
		{
			while (head != nullptr)
			{
				T *object = head;
				head = object->next;
				if (tail_ptr == &object->next)
					tail_ptr = &head;
				tagmap_remove_object(&map, object);
				resource_pool_remove(&global_resource_pool, object);
			}
		}
		catch (...)
		{
			tagmap_reset(&map);
			throw;
		}
		tagmap_reset(&map);
	}

	T *    head;       // first object, null when empty
	T **   tail_ptr;   // the link the next append fills
	tagmap map;        // tag -> object
};

template<class T>
class tagged_device_list : public tagged_list<T>
{
};
