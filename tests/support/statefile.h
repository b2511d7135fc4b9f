// statefile.h - a machine's state file taken apart and put together again:
// its registered fields in payload order, the payload inflated, a copy with
// a field's bytes replaced, and its load through the loader the run loop
// calls.
#pragma once

#include "sysmachine.h"
#include "tempdir.h"

#include "emu/fileio.h"
#include "emu/state.h"

#include <zlib.h>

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

// The payload of a state file (its zlib stream inflated); false when the
// file holds no whole stream.
inline bool state_payload(const std::string &file, std::string *payload)
{
	payload->clear();
	if (file.size() < STATE_HEADER_SIZE)
		return false;
	z_stream stream {};
	if (inflateInit(&stream) != Z_OK)
		return false;
	stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.data())) + STATE_HEADER_SIZE;
	stream.avail_in = uInt(file.size() - STATE_HEADER_SIZE);
	char out[65536];
	int err = Z_OK;
	while (err == Z_OK)
	{
		stream.next_out = reinterpret_cast<Bytef *>(out);
		stream.avail_out = sizeof(out);
		err = inflate(&stream, Z_NO_FLUSH);
		payload->append(out, sizeof(out) - stream.avail_out);
	}
	inflateEnd(&stream);
	return err == Z_STREAM_END;
}

// A state file of the header (of another file) and payload given,
// compressed as the saver does.
inline std::string state_file(const std::string &header, const std::string &payload)
{
	uLongf length = compressBound(uLong(payload.size()));
	std::string out(length, '\0');
	compress2(reinterpret_cast<Bytef *>(&out[0]), &length, reinterpret_cast<const Bytef *>(payload.data()),
	          uLong(payload.size()), 6);
	out.resize(length);
	return header.substr(0, STATE_HEADER_SIZE) + out;
}

// The machine's state saved to name in its state directory: the file's
// bytes, or "" when it is not saved.
inline std::string state_saved(sys_machine &m, const char *name)
{
	file_error err;
	if (state_save_file(m, "state_directory", name, &err) != STATERR_NONE)
		return "";
	return read_file(m.path(name));
}

// The bytes loaded as a state file through the loader the run loop calls.
inline state_result state_loaded(sys_machine &m, const std::string &bytes)
{
	if (!write_file(m.path("loaded.sta"), bytes))
		return STATERR_WRITE_ERROR;
	voxa_file *file = nullptr;
	if (voxa_file_open("state_directory", "loaded.sta", FOPEN_READ, &file) != FILERR_NONE)
		return STATERR_READ_ERROR;
	const state_result result = state_read_file(m, file);
	voxa_file_close(file);
	return result;
}

// The state file with the field's value i (of its size, or of width bytes
// where width is given, little-endian; all of them for i < 0) set to value;
// "" when no field's key ends with the name given.
inline std::string state_with_value(sys_machine &m, const std::string &file, const std::string &name, int64_t value,
                                    int i = -1, uint32_t width = 0)
{
	const std::vector<state_field> fields = state_fields(m);
	const state_field *field = state_field_named(fields, name);
	std::string payload;
	if (field == nullptr || !state_payload(file, &payload))
		return "";
	const uint32_t size = width != 0 ? width : field->size;
	for (size_t k = 0; (k + 1) * size <= field->bytes(); k++)
		if (i < 0 || k == size_t(i))
			for (uint32_t b = 0; b < size; b++)
				payload[field->offset + k * size + b] = char(uint64_t(value) >> (8 * (b & 7)));
	return state_file(file, payload);
}
