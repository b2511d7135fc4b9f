// corehooks.cpp - the record of what the core calls above it.
#include "corehooks.h"

#include "emu/driver.h"

core_hooks corehooks;

static const game_driver *const no_drivers[] = { nullptr };

void corehooks_set_driver_list(const game_driver *const *list)
{
	corehooks.driver_list = list;
	driver_lookup_cache_reset();
}

const game_driver *const *corehooks_driver_list()
{
	return (corehooks.driver_list != nullptr) ? corehooks.driver_list : no_drivers;
}
