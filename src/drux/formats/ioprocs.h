// ioprocs.h - the file procedures through which the floppy and cassette
// image containers reach their file, and positioned reads and writes on
// top of them that treat the file as endless: bytes read past the end come
// back as the filler byte, and a write past the end first fills the gap with
// it.
#pragma once

#include <cstddef>
#include <cstdint>

struct image_io_procs
{
	void (*closeproc)(void *file);   // may be null
	int (*seekproc)(void *file, int64_t offset, int whence);
	size_t (*readproc)(void *file, void *buffer, size_t length);
	size_t (*writeproc)(void *file, const void *buffer, size_t length);
	uint64_t (*filesizeproc)(void *file);
};

struct image_io
{
	const image_io_procs *procs;
	void *                file;
	uint8_t               filler;
};

// Over a C library FILE; the second leaves closing to its owner.
extern const image_io_procs stdio_ioprocs;
extern const image_io_procs stdio_ioprocs_noclose;
// The handle is an image device: the procedures are its image_file_* ones
// (fatal on a device with nothing mounted); nothing is closed.
extern const image_io_procs image_device_ioprocs;
// Over a corefile (lib/util/corefile.h); closing is left to its owner, who
// commits a file opened with FOPEN_REPLACE.
extern const image_io_procs corefile_ioprocs_noclose;

void io_generic_close(image_io *io);
uint64_t io_generic_size(image_io *io);
// Always fills all length bytes: what lies past the end is the filler.
void io_generic_read(image_io *io, void *buffer, uint64_t offset, size_t length);
void io_generic_write(image_io *io, const void *buffer, uint64_t offset, size_t length);
void io_generic_write_filler(image_io *io, uint8_t filler, uint64_t offset, size_t length);
