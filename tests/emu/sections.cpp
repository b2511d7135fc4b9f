// sections.cpp - records the configuration sections that are registered.
#include "sections.h"

namespace sections {

std::vector<section> registered;

void record(running_machine *, const char *name, config_callback_func load, config_callback_func save)
{
	registered.push_back(section{ name, load, save });
}

void clear()
{
	registered.clear();
}

const section *find(const char *name)
{
	for (auto it = registered.rbegin(); it != registered.rend(); ++it)
		if (it->name == name)
			return &*it;
	return nullptr;
}

} // namespace sections
