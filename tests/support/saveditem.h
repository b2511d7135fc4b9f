// saveditem.h - a device's saved item read back from a running system, for
// state that no port or bus shows (a controller's input lines).
#pragma once

#include "emu/state.h"
#include "sysmachine.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The bytes of the first saved item whose key holds the name; none when
// no item does.
inline std::vector<uint8_t> sys_saved_bytes(sys_machine &m, const char *name)
{
	void *data;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(m, i, &data, &size, &count); i++)
		if (std::strstr(key, name) != nullptr)
		{
			std::vector<uint8_t> bytes(size_t(size) * count);
			if (!bytes.empty())
				std::memcpy(bytes.data(), data, bytes.size());
			return bytes;
		}
	return {};
}

// Its value as an integer of its first element (little-endian host); -1
// when there is none.
inline int64_t sys_saved_value(sys_machine &m, const char *name)
{
	const std::vector<uint8_t> bytes = sys_saved_bytes(m, name);
	if (bytes.empty())
		return -1;
	int64_t value = 0;
	std::memcpy(&value, bytes.data(), bytes.size() < 8 ? bytes.size() : 8);
	return value;
}
