// sections.h - the configuration sections registered while a test runs.
//
// The link wraps config_register_section (tests/emu/CMakeLists.txt): every
// registration is recorded here and passed on, so that a test can call a
// section's load and save callbacks the way the configuration files do.
#pragma once

#include "emu/config.h"

#include <string>
#include <vector>

namespace sections {

struct section
{
	std::string          name;
	config_callback_func load;
	config_callback_func save;
};

// In registration order; cleared by clear().
extern std::vector<section> registered;

void clear();
// The last registration of that name, or null.
const section *find(const char *name);

} // namespace sections
