// driver.cpp - driver lookup cache, parents and approximate matching.
#include "driver.h"

#include "emu/corehooks.h"
#include "osd/osdcore.h"
#include "lib/util/dynstr.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

// Turns short names into driver records and ranks drivers against a loosely typed name. Exact
// lookups try the cached indices first and scan the registered list only on a miss; parent and
// compatible lookups take the same path, so they reorder the cache too. Approximate matching works
// on the list its caller passes and leaves the cache alone. A cached index has meaning only for
// the list that was registered when it was stored.
static int driver_cache[DRIVER_LOOKUP_CACHE_SIZE];

// The driver a cache slot names; null when the list is empty.
static inline const game_driver *cached_driver(int slot)
{
	// Entries are only ever 0 or the index of a find; 0 may be the
	// terminator of an empty list.
	return corehooks_driver_list()[driver_cache[slot]];
}

const game_driver *driver_find_by_name(const char *name)
{
	if (name == nullptr)
		return nullptr;

	const game_driver *drv = cached_driver(0);
	if (drv != nullptr && str_cmp_nocase(drv->name, name) == 0)
		return drv;

	for (int slot = 1; slot < DRIVER_LOOKUP_CACHE_SIZE; slot++)
	{
		drv = cached_driver(slot);
		if (drv != nullptr && str_cmp_nocase(drv->name, name) == 0)
		{
			// A hit swaps places with slot 0 and the slots between stay put: indices 5, 3, 8 with
			// a hit on 8 become 8, 3, 5.
			int index = driver_cache[slot];
			driver_cache[slot] = driver_cache[0];
			driver_cache[0] = index;
			return drv;
		}
	}

	const game_driver *const *list = corehooks_driver_list();
	for (int index = 0; list[index] != nullptr; index++)
		if (str_cmp_nocase(list[index]->name, name) == 0)
		{
			// A miss found by the scan shifts every slot down by one, which drops the index in the
			// last slot.
			std::memmove(&driver_cache[1], &driver_cache[0], (DRIVER_LOOKUP_CACHE_SIZE - 1) * sizeof(driver_cache[0]));
			driver_cache[0] = index;
			return list[index];
		}
	return nullptr;
}

const game_driver *driver_get_parent(const game_driver *driver)
{
	if (driver == nullptr || driver->parent == nullptr || std::strcmp(driver->parent, "0") == 0)
		return nullptr;
	return driver_find_by_name(driver->parent);
}

const game_driver *driver_get_parent_or_compatible(const game_driver *driver)
{
	if (driver == nullptr)
		return nullptr;
	// The second call is cheap, because the first left the parent in cache slot 0.
	if (driver_get_parent(driver) != nullptr)
		return driver_get_parent(driver);
	if (driver->compatible_with != nullptr && std::strcmp(driver->compatible_with, "0") != 0)
		return driver_find_by_name(driver->compatible_with);
	return nullptr;
}

int driver_list_get_count(const game_driver *const list[])
{
	int count = 0;
	while (list[count] != nullptr)
		count++;
	return count;
}

// Walks target once, moving through pattern only on a match, and counts each run of skipped
// characters once. "pman" against "pacman" skips "ac" and gives 2; "pac" gives 1.
int driver_penalty_compare(const char *pattern, const char *target)
{
	int gaps = 1;
	bool last = true;

	for ( ; *pattern != 0 && *target != 0; target++)
	{
		bool match = std::tolower(uint8_t(*pattern)) == std::tolower(uint8_t(*target));
		if (match)
			pattern++;
		if (match != last)
		{
			last = match;
			if (!match)
				gaps++;
		}
	}

	// Pattern characters left when target runs out cost one each, so "pacx" against "pac" gives 2.
	for ( ; *pattern != 0; pattern++)
		gaps++;

	if (gaps == 1 && *target == 0)
		gaps = 0;
	return gaps;
}

static void approx_random(const game_driver *const list[], int count, const game_driver **matches)
{
	int total = driver_list_get_count(list);
	const game_driver **pool = new (std::nothrow) const game_driver *[total > 0 ? total : 1];
	if (pool == nullptr)
		throw std::bad_alloc();

	int k = 0;
	for (int index = 0; index < total; index++)
		if ((list[index]->flags & GAME_NO_STANDALONE) == 0)
			pool[k++] = list[index];

	// Nothing to pick from: leave every slot empty.
	if (k == 0)
	{
		for (int i = 0; i < count; i++)
			matches[i] = nullptr;
		delete[] pool;
		return;
	}

	std::srand(uint32_t(osd_ticks_now()));
	for (int i = 0; i < 4 * k; i++)
	{
		int a = std::rand() % k;
		int b = std::rand() % k;
		const game_driver *temp = pool[a];
		pool[a] = pool[b];
		pool[b] = temp;
	}
	// The modulo repeats the shuffled pool when count exceeds k: with three drivers, slot 3 gets
	// the same one as slot 0.
	for (int i = 0; i < count; i++)
		matches[i] = pool[i % k];
	delete[] pool;
}

void driver_list_get_approx_matches(const game_driver *const list[], const char *name, int count, const game_driver **matches)
{
	if (count <= 0)
		return;
	if (name == nullptr || name[0] == 0)
	{
		approx_random(list, count, matches);
		return;
	}

	int *penalty = new (std::nothrow) int[count];
	if (penalty == nullptr)
		throw std::bad_alloc();
	for (int i = 0; i < count; i++)
	{
		penalty[i] = 9999;
		matches[i] = nullptr;
	}

	for (int index = 0; list[index] != nullptr; index++)
	{
		const game_driver *drv = list[index];
		if (drv->flags & GAME_NO_STANDALONE)
			continue;

		int curpenalty = driver_penalty_compare(name, drv->description);
		int tmp = driver_penalty_compare(name, drv->name);
		if (tmp < curpenalty)
			curpenalty = tmp;

		// The penalties stay sorted in ascending order, so the last slot is the one to beat. Ties
		// keep list order: a new 2 against 1, 2, 4 gives 1, 2, 2 with the newcomer last.
		if (curpenalty >= penalty[count - 1])
			continue;
		int slot = count - 1;
		while (slot > 0 && penalty[slot - 1] > curpenalty)
		{
			penalty[slot] = penalty[slot - 1];
			matches[slot] = matches[slot - 1];
			slot--;
		}
		penalty[slot] = curpenalty;
		matches[slot] = drv;
	}
	delete[] penalty;
}

const int *driver_lookup_cache()
{
	return driver_cache;
}

void driver_lookup_cache_reset()
{
	std::memset(driver_cache, 0, sizeof(driver_cache));
}
