// ioprocs.cpp - image file procedures and endless-file reads and writes.
#include "drux/formats/ioprocs.h"

#include "drux/image.h"
#include "lib/util/corefile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

/* ----- C library files ----- */

void stdio_closeproc(void *file)
{
	std::fclose(static_cast<FILE *>(file));
}

// The offset is taken whole: the library's long holds 64 bits here.
int stdio_seekproc(void *file, int64_t offset, int whence)
{
	return std::fseek(static_cast<FILE *>(file), long(offset), whence);
}

size_t stdio_readproc(void *file, void *buffer, size_t length)
{
	return std::fread(buffer, 1, length, static_cast<FILE *>(file));
}

size_t stdio_writeproc(void *file, const void *buffer, size_t length)
{
	return std::fwrite(buffer, 1, length, static_cast<FILE *>(file));
}

// Measures by seeking to the end, then puts the position back where it was. Any failure comes out
// as 0xffffffff, not as a separate error.
uint64_t stdio_filesizeproc(void *file)
{
	FILE *f = static_cast<FILE *>(file);
	const long oldpos = std::ftell(f);
	if (std::fseek(f, 0, SEEK_END) != 0)
		return 0xffffffffu;
	const long filesize = std::ftell(f);
	if (std::fseek(f, oldpos, SEEK_SET) != 0)
		return 0xffffffffu;
	return filesize < 0 ? 0xffffffffu : uint64_t(filesize);
}

/* ----- image devices ----- */

int image_fseek_thunk(void *file, int64_t offset, int whence)
{
	// The handle must be the running_device itself, since the cast is not checked.
	return image_file_seek(static_cast<running_device *>(file), offset, whence);
}

size_t image_fread_thunk(void *file, void *buffer, size_t length)
{
	return image_file_read(static_cast<running_device *>(file), buffer, uint32_t(length));
}

size_t image_fwrite_thunk(void *file, const void *buffer, size_t length)
{
	return image_file_write(static_cast<running_device *>(file), buffer, uint32_t(length));
}

uint64_t image_fsize_thunk(void *file)
{
	return image_file_length(static_cast<running_device *>(file));
}

/* ----- core files ----- */

int corefile_seekproc(void *file, int64_t offset, int whence)
{
	return corefile_seek(static_cast<corefile *>(file), offset, whence);
}

size_t corefile_readproc(void *file, void *buffer, size_t length)
{
	return corefile_read(static_cast<corefile *>(file), buffer, uint32_t(length));
}

size_t corefile_writeproc(void *file, const void *buffer, size_t length)
{
	return corefile_write(static_cast<corefile *>(file), buffer, uint32_t(length));
}

uint64_t corefile_sizeproc(void *file)
{
	return corefile_size(static_cast<corefile *>(file));
}

} // anonymous namespace

const image_io_procs stdio_ioprocs = { stdio_closeproc, stdio_seekproc, stdio_readproc, stdio_writeproc, stdio_filesizeproc };
const image_io_procs stdio_ioprocs_noclose = { nullptr, stdio_seekproc, stdio_readproc, stdio_writeproc, stdio_filesizeproc };
// The null first entry makes io_generic_close do nothing, which leaves the device open.
const image_io_procs image_device_ioprocs = { nullptr, image_fseek_thunk, image_fread_thunk, image_fwrite_thunk, image_fsize_thunk };
const image_io_procs corefile_ioprocs_noclose = { nullptr, corefile_seekproc, corefile_readproc, corefile_writeproc, corefile_sizeproc };

void io_generic_close(image_io *io)
{
	if (io->procs->closeproc != nullptr)
		io->procs->closeproc(io->file);
}

uint64_t io_generic_size(image_io *io)
{
	return io->procs->filesizeproc(io->file);
}

// Reads what the file has and fills the rest. With 100 bytes in the file, 20 bytes from offset 90
// are 10 from the file and 10 of filler; from offset 100 on, the file is not touched and all are
// filler.
void io_generic_read(image_io *io, void *buffer, uint64_t offset, size_t length)
{
	const uint64_t size = io_generic_size(io);
	size_t bytes_read = 0;
	if (offset < size)
	{
		io->procs->seekproc(io->file, int64_t(offset), SEEK_SET);
		// Held to length so that a procedure returning a larger number cannot wrap the filler
		// count below.
		bytes_read = std::min(io->procs->readproc(io->file, buffer, length), length);
	}
	std::memset(static_cast<uint8_t *>(buffer) + bytes_read, io->filler, length - bytes_read);
}

// A write past the end first extends the file up to offset. From 100 bytes to offset 3000 the gap
// is 2900, written as 1024, 1024 and 852. With a length of 0 the gap is still written.
void io_generic_write(image_io *io, const void *buffer, uint64_t offset, size_t length)
{
	const uint64_t size = io_generic_size(io);
	// An offset equal to the size leaves no gap and takes the plain seek.
	if (offset > size)
	{
		io->procs->seekproc(io->file, int64_t(size), SEEK_SET);
		uint8_t gap[1024];
		std::memset(gap, io->filler, sizeof(gap));
		for (uint64_t remaining = offset - size; remaining > 0;)
		{
			const size_t chunk = size_t(std::min<uint64_t>(remaining, sizeof(gap)));
			io->procs->writeproc(io->file, gap, chunk);
			// When this reaches 0 the file position is at offset, so the data can follow without
			// another seek.
			remaining -= chunk;
		}
	}
	else
		io->procs->seekproc(io->file, int64_t(offset), SEEK_SET);
	if (length > 0)
		io->procs->writeproc(io->file, buffer, length);
}

// The filler given here is for the range itself; a gap before offset still gets io->filler through
// io_generic_write.
void io_generic_write_filler(image_io *io, uint8_t filler, uint64_t offset, size_t length)
{
	uint8_t buffer[512];
	std::memset(buffer, filler, sizeof(buffer));
	while (length > 0)
	{
		// A length of 1200 goes out as 512, 512 and 176. Each chunk starts where the last one
		// ended, so only the first can meet a gap.
		const size_t chunk = std::min(length, sizeof(buffer));
		io_generic_write(io, buffer, offset, chunk);
		offset += chunk;
		length -= chunk;
	}
}
