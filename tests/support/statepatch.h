// statepatch.h - a saved state with one entry's bytes changed, as a
// damaged or edited file would carry them, and its load.
#pragma once

#include "emu/fileio.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "stateentries.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <zlib.h>

// A scratch directory as the "state_directory" option while it lives.
class state_scratch_dir
{
public:
	state_scratch_dir() : m_opts(entries()) { m_opts.set("state_directory", m_dir.path()); }
	bool ok() const { return m_dir.ok(); }

private:
	static const option_entry *entries()
	{
		static const option_entry list[] = { { "state_directory", ".", 0, "" }, { nullptr } };
		return list;
	}
	temp_dir       m_dir;
	scoped_options m_opts;
};

// The payload of a state file (past its 32-byte header); empty when the
// stream is damaged.
inline std::string state_payload(const std::string &file)
{
	std::string out;
	if (file.size() < STATE_HEADER_SIZE)
		return out;
	z_stream zs;
	std::memset(&zs, 0, sizeof(zs));
	if (inflateInit(&zs) != Z_OK)
		return out;
	zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.data() + STATE_HEADER_SIZE));
	zs.avail_in = uInt(file.size() - STATE_HEADER_SIZE);
	char buffer[65536];
	int zerr;
	do
	{
		zs.next_out = reinterpret_cast<Bytef *>(buffer);
		zs.avail_out = sizeof(buffer);
		zerr = inflate(&zs, Z_NO_FLUSH);
		out.append(buffer, sizeof(buffer) - zs.avail_out);
	} while (zerr == Z_OK);
	inflateEnd(&zs);
	return zerr == Z_STREAM_END ? out : std::string();
}

// The header of file with payload deflated after it (at the fastest level:
// the sweeps deflate a whole state a load).
inline std::string state_with_payload(const std::string &file, const std::string &payload)
{
	uLongf size = compressBound(uLong(payload.size()));
	std::string out(size, '\0');
	compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(payload.data()),
	          uLong(payload.size()), Z_BEST_SPEED);
	out.resize(size);
	return file.substr(0, STATE_HEADER_SIZE) + out;
}

// Where the first entry whose key holds name starts in the payload; -1
// when no key does.
inline int64_t state_entry_offset(running_machine *machine, const char *name, uint32_t *valsize = nullptr)
{
	int64_t at = 0;
	void *data;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, &data, &size, &count); i++)
	{
		if (std::strstr(key, name) != nullptr)
		{
			if (valsize != nullptr)
				*valsize = size;
			return at;
		}
		at += int64_t(size) * count;
	}
	return -1;
}

// file with value (n bytes, host order) at byte offset within the first
// entry whose key holds name; empty when no key does.
inline std::string state_patched(running_machine *machine, const std::string &file, const char *name,
                                 const void *value, size_t n, uint64_t offset = 0)
{
	const int64_t at = state_entry_offset(machine, name);
	std::string payload = state_payload(file);
	if (at < 0 || uint64_t(at) + offset + n > payload.size())
		return std::string();
	std::memcpy(&payload[size_t(at + offset)], value, n);
	return state_with_payload(file, payload);
}

template<typename T>
inline std::string state_patched_value(running_machine *machine, const std::string &file, const char *name, T value,
                                       uint64_t offset = 0)
{
	return state_patched(machine, file, name, &value, sizeof(value), offset);
}

// The machine's current state as a file's bytes, saved at path (a name on
// the "state_directory" search path).
inline std::string state_file_bytes(running_machine *machine, const char *name)
{
	file_error err;
	if (state_save_file(machine, "state_directory", name, &err) != STATERR_NONE)
		return std::string();
	voxa_file *file = nullptr;
	if (voxa_file_open("state_directory", name, FOPEN_READ, &file) != FILERR_NONE)
		return std::string();
	std::string out;
	char buffer[65536];
	uint32_t got;
	while ((got = voxa_file_read(file, buffer, sizeof(buffer))) > 0)
		out.append(buffer, got);
	voxa_file_close(file);
	return out;
}

// Loads bytes as the state file name.
inline state_result state_load_bytes(running_machine *machine, const char *name, const std::string &bytes)
{
	voxa_file *file = nullptr;
	if (voxa_file_open("state_directory", name, FOPEN_WRITE | FOPEN_CREATE, &file) != FILERR_NONE)
		return STATERR_WRITE_ERROR;
	const bool written = voxa_file_write(file, bytes.data(), uint32_t(bytes.size())) == bytes.size();
	voxa_file_close(file);
	if (!written || voxa_file_open("state_directory", name, FOPEN_READ, &file) != FILERR_NONE)
		return STATERR_READ_ERROR;
	const state_result result = state_read_file(machine, file);
	voxa_file_close(file);
	return result;
}

// A load of bytes is refused with line and leaves every entry as it was.
inline void expect_refused_load(running_machine *machine, const std::string &bytes, const char *line)
{
	ASSERT_FALSE(bytes.empty()) << "no such entry";
	const auto before = state_entries(machine);
	EXPECT_EQ(state_load_bytes(machine, "refused.sta", bytes), STATERR_REFUSED);
	EXPECT_STREQ(state_refusal(machine), line);
	EXPECT_TRUE(state_entries(machine) == before) << "the machine changed";
}
