// sections.h - the configuration sections registered while a test runs.
//
// While a sections::recording lives, every registration passes through the
// registry's hook and is recorded here, so that a test can call a section's
// load and save callbacks the way the configuration files do.
#pragma once

#include "emu/config.h"
#include "seam.h"

#include <string>
#include <vector>

namespace sections {

struct section
{
	std::string          name;
	config_callback_func load;
	config_callback_func save;
};

// In registration order; cleared by clear() and by each recording's start.
extern std::vector<section> registered;

void clear();
// The last registration of that name, or null.
const section *find(const char *name);

void record(running_machine *machine, const char *name, config_callback_func load, config_callback_func save);

struct recording
{
	recording() { clear(); }
	scoped_seam<config_register_section_hook, record> seam;
};

} // namespace sections
