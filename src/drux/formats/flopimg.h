// flopimg.h - the floppy image container: an open disk image file seen
// through one floppy format.
//
// The container knows no file layout. The formats of a list vote on a file
// (100 for a certain match, 0 for none; the first highest vote wins), the
// winner's construct fills the callback table, and the container adds
// partial-sector transfers, a one-track write-back cache, read-only
// protection of raw track writes, creation (construct, format every track,
// post-format) and error texts. All file access goes through an image_io
// record whose filler byte (0xFF at first) is what reads past the end give.
#pragma once

#include "drux/formats/ioprocs.h"
#include "drux/opresolv.h"

#include <cstddef>
#include <cstdint>

struct object_pool;

enum floppy_error
{
	FLOPPY_ERROR_SUCCESS = 0,
	FLOPPY_ERROR_INTERNAL,
	FLOPPY_ERROR_UNSUPPORTED,
	FLOPPY_ERROR_OUTOFMEMORY,
	FLOPPY_ERROR_SEEKERROR,
	FLOPPY_ERROR_INVALIDIMAGE,
	FLOPPY_ERROR_READONLY,
	FLOPPY_ERROR_NOSPACE,
	FLOPPY_ERROR_PARAMOUTOFRANGE,
	FLOPPY_ERROR_PARAMNOTSPECIFIED
};

enum
{
	FLOPPY_FLAGS_READWRITE = 0,
	FLOPPY_FLAGS_READONLY  = 1
};

// Sector flags of get_indexed_sector_info.
enum
{
	ID_FLAG_DELETED_DATA = 0x0001,
	ID_FLAG_CRC_ERROR_IN_DATA_FIELD = 0x0004
};

struct floppy_image;
struct floppy_format;

struct floppy_format_callbacks
{
	floppy_error (*read_sector)(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen);
	floppy_error (*write_sector)(floppy_image *floppy, int head, int track, int sector, const void *buffer,
	                             size_t buflen, int ddam);
	floppy_error (*read_indexed_sector)(floppy_image *floppy, int head, int track, int sector_index, void *buffer,
	                                    size_t buflen);
	floppy_error (*write_indexed_sector)(floppy_image *floppy, int head, int track, int sector_index,
	                                     const void *buffer, size_t buflen, int ddam);
	floppy_error (*read_track)(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer, size_t buflen);
	floppy_error (*write_track)(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
	                            size_t buflen);
	floppy_error (*format_track)(floppy_image *floppy, int head, int track, option_resolution *params);
	floppy_error (*post_format)(floppy_image *floppy, option_resolution *params);
	int (*get_heads_per_disk)(floppy_image *floppy);
	int (*get_tracks_per_disk)(floppy_image *floppy);
	int (*get_sectors_per_track)(floppy_image *floppy, int head, int track);
	uint32_t (*get_track_size)(floppy_image *floppy, int head, int track);
	floppy_error (*get_sector_length)(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length);
	floppy_error (*get_indexed_sector_info)(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
	                                        int *side, int *sector, uint32_t *sector_length, unsigned long *flags);
	floppy_error (*get_track_data_offset)(floppy_image *floppy, int head, int track, uint64_t *offset);
};

struct floppy_format
{
	const char *name;
	const char *extensions;    // comma-separated; empty or null: no filtering
	const char *description;
	floppy_error (*identify)(floppy_image *floppy, const floppy_format *format, int *vote);
	floppy_error (*construct)(floppy_image *floppy, const floppy_format *format, option_resolution *params);
	const char *param_guidelines;   // creation option specification, or null
};

// A list ends at the first record without construct.
#define FLOPPY_OPTIONS_START(name)     const floppy_format floppyoptions_##name[] = {
#define FLOPPY_OPTIONS_END0            { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
#define FLOPPY_OPTIONS_EXTERN(name)    extern const floppy_format floppyoptions_##name[]
#define FLOPPY_OPTION(name, extensions, description, identify, construct, ranges) \
	{ #name, extensions, description, identify, construct, ranges },

// The six default formats (FDI, Teledisk, ImageDisk, CopyQM, CPC DSK, D88),
// followed by the end record. A system list may end with them.
extern const floppy_format floppy_options_default[];
#define FLOPPY_OPTIONS_DEFAULT_RECORDS 6
// The same, but a DSK file whose track table claims tracks past the end of
// the file is refused at mount with the track named.
extern const floppy_format floppy_options_uncut[];
// Their procedures, defined with each format.
floppy_error fdi_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error fdi_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error td0_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error td0_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error imd_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error imd_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error cqm_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error cqm_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error dsk_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error dsk_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error d88_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error d88_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);


OPTION_GUIDE_EXTERN(floppy_option_guide);

struct floppy_image
{
	image_io                io;
	const floppy_format *   floppy_option;
	floppy_format_callbacks format;
	int                     loaded_track_head;
	int                     loaded_track_index;
	uint32_t                loaded_track_size;
	uint8_t *               loaded_track_data;
	uint8_t                 loaded_track_status;   // bit 0 loaded, bit 1 dirty
	uint8_t                 flags;
	object_pool *           tags;
	void *                  tag;
};

/* ----- opening and closing ----- */

floppy_error floppy_open(void *fp, const image_io_procs *procs, const char *extension, const floppy_format *format,
                         int flags, floppy_image **outfloppy);
floppy_error floppy_open_choices(void *fp, const image_io_procs *procs, const char *extension,
                                 const floppy_format *formats, int flags, floppy_image **outfloppy);
// The winning index of the list (-1 on failure); no image is kept.
floppy_error floppy_identify(void *fp, const image_io_procs *procs, const char *extension,
                             const floppy_format *formats, int *identified_format);
floppy_error floppy_create(void *fp, const image_io_procs *procs, const floppy_format *format,
                           option_resolution *parameters, floppy_image **outfloppy);
void floppy_close(floppy_image *floppy);
void floppy_close_internal(floppy_image *floppy, int close_file);

/* ----- sectors: offset counts from the start of the first sector addressed ----- */

floppy_error floppy_read_sector(floppy_image *floppy, int head, int track, int sector, int offset, void *buffer,
                                size_t buffer_len);
floppy_error floppy_write_sector(floppy_image *floppy, int head, int track, int sector, int offset, const void *buffer,
                                 size_t buffer_len, int ddam);
floppy_error floppy_read_indexed_sector(floppy_image *floppy, int head, int track, int sector_index, int offset,
                                        void *buffer, size_t buffer_len);
floppy_error floppy_write_indexed_sector(floppy_image *floppy, int head, int track, int sector_index, int offset,
                                         const void *buffer, size_t buffer_len, int ddam);
floppy_error floppy_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length);
floppy_error floppy_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                            int *side, int *sector, uint32_t *sector_length, unsigned long *flags);
floppy_error floppy_get_sector_count(floppy_image *floppy, int head, int track, int *sector_count);

/* ----- tracks ----- */

// The cached track (loaded first when another one is cached).
floppy_error floppy_load_track(floppy_image *floppy, int head, int track, int dirtify, void **track_data,
                               size_t *track_length);
floppy_error floppy_read_track(floppy_image *floppy, int head, int track, void *buffer, size_t buffer_len);
floppy_error floppy_write_track(floppy_image *floppy, int head, int track, const void *buffer, size_t buffer_len);
floppy_error floppy_read_track_data(floppy_image *floppy, int head, int track, void *buffer, size_t buffer_len);
floppy_error floppy_write_track_data(floppy_image *floppy, int head, int track, const void *buffer, size_t buffer_len);
floppy_error floppy_format_track(floppy_image *floppy, int head, int track, option_resolution *params);

/* ----- geometry and accessors ----- */

// 0 where the format has no geometry callbacks.
int floppy_get_tracks_per_disk(floppy_image *floppy);
int floppy_get_heads_per_disk(floppy_image *floppy);
uint32_t floppy_get_track_size(floppy_image *floppy, int head, int track);
floppy_format_callbacks *floppy_callbacks(floppy_image *floppy);
void *floppy_tag(floppy_image *floppy);
// size bytes from the image's pool, made the tag; null when out of memory.
void *floppy_create_tag(floppy_image *floppy, size_t tagsize);
uint8_t floppy_get_filler(floppy_image *floppy);
void floppy_set_filler(floppy_image *floppy, uint8_t filler);
int floppy_is_read_only(floppy_image *floppy);
const char *floppy_format_description(floppy_image *floppy);
void floppy_image_read(floppy_image *floppy, void *buffer, uint64_t offset, size_t length);
void floppy_image_write(floppy_image *floppy, const void *buffer, uint64_t offset, size_t length);
void floppy_image_write_filler(floppy_image *floppy, uint8_t filler, uint64_t offset, size_t length);
uint64_t floppy_image_size(floppy_image *floppy);
// Null for codes it does not know.
const char *floppy_error_text(floppy_error err);
// A format's construct refuses an image with a reason (a text that lives
// for the program's run): returns FLOPPY_ERROR_INVALIDIMAGE. The last open
// or create's reason, null when none was given.
floppy_error floppy_refuse(const char *reason);
const char *floppy_refusal();
int floppy_rand();
