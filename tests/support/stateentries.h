// stateentries.h - every registered save-state entry of a machine, by name,
// with a copy of its bytes: two snapshots compare entry by entry.
#pragma once

#include "emu/state.h"

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> state_entries(running_machine *machine)
{
	std::vector<std::pair<std::string, std::string>> out;
	const int n = state_save_get_reg_count(machine);
	for (int i = 0; i < n; i++)
	{
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		const char *name = state_get_indexed_entry(machine, i, &data, &size, &count);
		out.emplace_back(name, std::string(static_cast<const char *>(data), size_t(size) * count));
	}
	return out;
}
