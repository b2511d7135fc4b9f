// sections.cpp - records the configuration sections that are registered.
#include "sections.h"

extern "C" void __real__Z23config_register_sectionP15running_machinePKcPFvS0_iP13xml_data_nodeES6_(
	running_machine *machine, const char *name, config_callback_func load, config_callback_func save);

extern "C" void __wrap__Z23config_register_sectionP15running_machinePKcPFvS0_iP13xml_data_nodeES6_(
	running_machine *machine, const char *name, config_callback_func load, config_callback_func save)
{
	sections::registered.push_back(sections::section{ name, load, save });
	__real__Z23config_register_sectionP15running_machinePKcPFvS0_iP13xml_data_nodeES6_(machine, name, load, save);
}

namespace sections {

std::vector<section> registered;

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
