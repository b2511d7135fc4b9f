// memio.h - an image file in memory for the container tests: the image_io
// procedures over a byte vector, counting every byte a read asked for past
// the end of the file.
#pragma once

#include "drux/formats/ioprocs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct mem_file
{
	std::vector<uint8_t> data;
	uint64_t             pos = 0;
	uint64_t             read_past_end = 0;   // bytes asked for beyond the end
	uint64_t             reads = 0;

	mem_file() = default;
	explicit mem_file(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

	static int seek(void *file, int64_t offset, int whence)
	{
		mem_file *f = static_cast<mem_file *>(file);
		const int64_t base = whence == 1 ? int64_t(f->pos) : whence == 2 ? int64_t(f->data.size()) : 0;
		if (base + offset < 0)
			return -1;
		f->pos = uint64_t(base + offset);
		return 0;
	}
	static size_t read(void *file, void *buffer, size_t length)
	{
		mem_file *f = static_cast<mem_file *>(file);
		f->reads++;
		const uint64_t size = f->data.size();
		const uint64_t have = f->pos < size ? std::min<uint64_t>(length, size - f->pos) : 0;
		f->read_past_end += length - have;
		if (have > 0)
			std::memcpy(buffer, f->data.data() + f->pos, size_t(have));
		f->pos += have;
		return size_t(have);
	}
	static size_t write(void *file, const void *buffer, size_t length)
	{
		mem_file *f = static_cast<mem_file *>(file);
		if (f->pos + length > f->data.size())
			f->data.resize(size_t(f->pos + length));
		std::memcpy(f->data.data() + f->pos, buffer, length);
		f->pos += length;
		return length;
	}
	static uint64_t size(void *file) { return static_cast<mem_file *>(file)->data.size(); }
};

inline const image_io_procs mem_file_procs = { nullptr, mem_file::seek, mem_file::read, mem_file::write, mem_file::size };
