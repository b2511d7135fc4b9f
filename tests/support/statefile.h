// statefile.h - a machine's state file taken apart field by field (on
// statepatch.h's payload, file and load helpers): the registered fields in
// payload order, a copy with a field's values replaced, and the file saved
// and loaded by a system under test.
#pragma once

#include "statepatch.h"
#include "sysmachine.h"

#include <string>
#include <vector>

struct state_field
{
	std::string key;
	uint32_t    size = 0, count = 0;
	size_t      offset = 0;   // in the payload
	size_t bytes() const { return size_t(size) * count; }
};

// The registered fields in key order, which is the payload's.
inline std::vector<state_field> state_fields(running_machine *machine)
{
	std::vector<state_field> fields;
	size_t offset = 0;
	uint32_t size = 0, count = 0;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, nullptr, &size, &count); i++)
	{
		state_field field;
		field.key = key;
		field.size = size;
		field.count = count;
		field.offset = offset;
		offset += field.bytes();
		fields.push_back(field);
	}
	return fields;
}

// The first field whose key ends with the text given; null for none.
inline const state_field *state_field_named(const std::vector<state_field> &fields, const std::string &ending)
{
	for (const state_field &field : fields)
		if (field.key.size() >= ending.size() &&
		    field.key.compare(field.key.size() - ending.size(), std::string::npos, ending) == 0)
			return &field;
	return nullptr;
}

// The machine's state saved to name in its state directory: the file's
// bytes, or "" when it is not saved.
inline std::string state_saved(sys_machine &m, const char *name) { return state_file_bytes(m, name); }

// The bytes loaded as a state file through the loader the run loop calls.
inline state_result state_loaded(sys_machine &m, const std::string &bytes)
{
	return state_load_bytes(m, "loaded.sta", bytes);
}

// The state file with the field's value i (of its size, or of width bytes
// where width is given, little-endian; all of them for i < 0) set to value;
// "" when no field's key ends with the name given.
inline std::string state_with_value(sys_machine &m, const std::string &file, const std::string &name, int64_t value,
                                    int i = -1, uint32_t width = 0)
{
	const std::vector<state_field> fields = state_fields(m);
	const state_field *field = state_field_named(fields, name);
	std::string payload = state_payload(file);
	if (field == nullptr || payload.size() < field->offset + field->bytes())
		return "";
	const uint32_t size = width != 0 ? width : field->size;
	for (size_t k = 0; (k + 1) * size <= field->bytes(); k++)
		if (i < 0 || k == size_t(i))
			for (uint32_t b = 0; b < size; b++)
				payload[field->offset + k * size + b] = char(uint64_t(value) >> (8 * (b & 7)));
	return state_with_payload(file, payload);
}
