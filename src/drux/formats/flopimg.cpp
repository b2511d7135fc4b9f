// flopimg.cpp - the floppy image container.
#include "drux/formats/flopimg.h"

#include "drux/formats/fmtdefs.h"

#include "drux/utils.h"
#include "lib/util/pool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// Opens, creates and closes floppy images and passes sector and track requests to the callback
// table that the chosen format's construct fills. Opening and identifying share one voting loop,
// while creation starts from a given format and lays out its tracks. Sector transfers are cut into
// whole-sector callback calls; raw track transfers first write back and drop the single cached
// track, so that it cannot hide or undo them. A callback left null makes its operation
// unsupported, or gives a neutral answer such as 0. The refusal text is shared by the whole
// program, not kept per image.
const floppy_format floppy_options_default[] = { FLOPPY_OPTIONS_DEFAULT_LIST };
const floppy_format floppy_options_uncut[] = { FLOPPY_OPTIONS_UNCUT_LIST };

// clang-format off
const option_guide floppy_option_guide[] = {
	{ OPTIONTYPE_INT, 'H', "heads", "Heads" },
	{ OPTIONTYPE_INT, 'T', "tracks", "Tracks" },
	{ OPTIONTYPE_INT, 'S', "sectors", "Sectors" },
	{ OPTIONTYPE_INT, 'L', "sectorlength", "Sector Bytes" },
	{ OPTIONTYPE_INT, 'I', "interleave", "Interleave" },
	{ OPTIONTYPE_INT, 'F', "firstsectorid", "First Sector" },
	{ OPTIONTYPE_END, 0, nullptr, nullptr }
};
// clang-format on

namespace {

// Bits of loaded_track_status. Dirty is set only on a track that is loaded, and the two are
// cleared together whenever the cache is dropped.
constexpr uint8_t TRACK_LOADED = 0x01;
constexpr uint8_t TRACK_DIRTY  = 0x02;

// Cleared at the start of each open, identify and create, so a reason from an earlier image cannot
// be taken for the current one.
const char *refusal_reason = nullptr;

// Makes an image with an empty callback table. The zeroed memory matters: null callbacks mean
// unsupported, a clear status means no cached track, and a null loaded_track_data may be passed to
// free. On failure *outfloppy is null, which floppy_close_internal accepts.
floppy_error floppy_init(void *fp, const image_io_procs *procs, int flags, floppy_image **outfloppy)
{
	*outfloppy = nullptr;
	floppy_image *floppy = static_cast<floppy_image *>(std::calloc(1, sizeof(floppy_image)));
	if (floppy == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	floppy->tags = pool_create(nullptr);
	if (floppy->tags == nullptr)
	{
		std::free(floppy);
		return FLOPPY_ERROR_OUTOFMEMORY;
	}
	floppy->io.file = fp;
	floppy->io.procs = procs;
	// Set here because the zeroed record would otherwise give 0x00 for reads past the end of the
	// file.
	floppy->io.filler = 0xff;
	floppy->flags = uint8_t(flags);
	*outfloppy = floppy;
	return FLOPPY_ERROR_SUCCESS;
}

// Votes among the first max_formats records of the list.
floppy_error floppy_open_internal(void *fp, const image_io_procs *procs, const char *extension,
                                  const floppy_format *formats, int max_formats, int flags,
                                  floppy_image **outfloppy, int *outformat)
{
	floppy_image *floppy;
	refusal_reason = nullptr;
	floppy_error err = floppy_init(fp, procs, flags, &floppy);
	int best_option = -1;
	if (err == FLOPPY_ERROR_SUCCESS)
	{
		int best_vote = 0;
		// The count is tested before the record is read, so a single record passed with
		// max_formats 1 needs no end record after it.
		for (int i = 0; i < max_formats && formats[i].construct != nullptr; i++)
		{
			const floppy_format *format = &formats[i];
			// A format is skipped only when both sides name extensions and they do not match. A
			// null extension from the caller lets each format of the list vote.
			if (extension != nullptr && format->extensions != nullptr && format->extensions[0] != '\0' &&
			    !extension_in_list(format->extensions, extension))
				continue;
			// A format without identify gets the lowest winning vote, so it is chosen only if no
			// earlier format voted at least 1 and no later one votes higher.
			int vote = 1;
			if (format->identify != nullptr)
			{
				vote = 0;
				err = format->identify(floppy, format, &vote);
				// An error from identify, unlike a vote of 0, ends the whole search, even if an
				// earlier format has already voted.
				if (err != FLOPPY_ERROR_SUCCESS)
					break;
			}
			// The strict comparison lets the earlier of two equal votes win and keeps a vote of 0
			// from winning at all. With votes 50, 100, 100 the result is index 1.
			if (vote > best_vote)
			{
				best_vote = vote;
				best_option = i;
			}
		}
	}
	if (err == FLOPPY_ERROR_SUCCESS && best_option < 0)
		err = FLOPPY_ERROR_INVALIDIMAGE;
	// A null outfloppy means the caller wants only the index, so identification never runs
	// construct.
	if (err == FLOPPY_ERROR_SUCCESS && outfloppy != nullptr)
	{
		// Opening passes null options, so a construct has to take the geometry from the file in
		// that case; options come only with creation.
		err = formats[best_option].construct(floppy, &formats[best_option], nullptr);
		if (err == FLOPPY_ERROR_SUCCESS)
			floppy->floppy_option = &formats[best_option];
	}

	// The image is discarded after an error and also after a successful identification. The 0
	// leaves the file open, as it still belongs to the caller.
	if (err != FLOPPY_ERROR_SUCCESS || outfloppy == nullptr)
	{
		floppy_close_internal(floppy, 0);
		floppy = nullptr;
	}
	if (outformat != nullptr)
		*outformat = err == FLOPPY_ERROR_SUCCESS ? best_option : -1;
	if (outfloppy != nullptr)
		*outfloppy = floppy;
	return err;
}

// Options from the format's specification with their defaults, unless the
// caller gave some; *built tells whether they are the caller's to free.
floppy_error resolve_options(const floppy_format *format, option_resolution **params, bool *built)
{
	*built = false;
	// Defaults are built only if the caller gave no options and the format has a specification.
	// With neither, *params stays null and the format's callbacks receive null.
	if (*params == nullptr && format->param_guidelines != nullptr)
	{
		*params = option_resolution_create(floppy_option_guide, format->param_guidelines);
		if (*params == nullptr)
			return FLOPPY_ERROR_OUTOFMEMORY;
		*built = true;
	}
	if (*params != nullptr)
	{
		// Runs on the caller's options too, so a given set is completed in place. If it fails,
		// *built may already be true, and the caller of this function must still close the
		// options.
		const optreserr_t oerr = option_resolution_finish(*params);
		if (oerr == OPTIONRESOLUTION_ERROR_OUTOFMEMORY)
			return FLOPPY_ERROR_OUTOFMEMORY;
		if (oerr != OPTIONRESOLUTION_ERROR_SUCCESS)
			return FLOPPY_ERROR_INTERNAL;
	}
	return FLOPPY_ERROR_SUCCESS;
}

// Writes a dirty cached track back; the cache stays dirty on failure.
floppy_error flush_track(floppy_image *floppy)
{
	// A clean or empty cache succeeds at once, so images whose format cannot write tracks still
	// pass here unless the cache was marked dirty.
	if ((floppy->loaded_track_status & TRACK_DIRTY) == 0)
		return FLOPPY_ERROR_SUCCESS;
	if (floppy->format.write_track == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	// Uses the head and track stored with the cache, not those of the current request. Offset 0
	// and the full size write back the whole track.
	const floppy_error err = floppy->format.write_track(floppy, floppy->loaded_track_head, floppy->loaded_track_index, 0,
	                                                    floppy->loaded_track_data, floppy->loaded_track_size);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy->loaded_track_status &= uint8_t(~TRACK_DIRTY);
	return FLOPPY_ERROR_SUCCESS;
}

// Writes back pending changes, then forgets the cached track. The buffer stays allocated until the
// next load or the close. If the write fails, the track remains loaded and dirty, so its changes
// are not lost.
floppy_error drop_track_cache(floppy_image *floppy)
{
	const floppy_error err = flush_track(floppy);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy->loaded_track_status &= uint8_t(~(TRACK_LOADED | TRACK_DIRTY));
	return FLOPPY_ERROR_SUCCESS;
}

// Moves buffer_len bytes starting offset bytes into the given sector and running on through the
// following sector numbers or indexes. Sectors may differ in length, as each is asked for its own.
// For example, with 512-byte sectors, offset 600 and 1000 bytes: the first sector is skipped (600
// - 512 leaves 88), the second gives 424 bytes, the third a whole 512, and the fourth the last 64.
// An error stops the loop, but sectors already transferred stay so.
floppy_error floppy_readwrite_sector(floppy_image *floppy, int head, int track, int sector, int offset, void *buffer,
                                     size_t buffer_len, bool writing, bool indexed, int ddam)
{
	const floppy_format_callbacks &fmt = floppy->format;
	floppy_error (*read_sector)(floppy_image *, int, int, int, void *, size_t) =
	    indexed ? fmt.read_indexed_sector : fmt.read_sector;
	floppy_error (*write_sector)(floppy_image *, int, int, int, const void *, size_t, int) =
	    indexed ? fmt.write_indexed_sector : fmt.write_sector;
	// The length of a sector comes from a different callback in each mode, and without it a
	// request cannot be split. All needed callbacks are checked before any data moves.
	const bool have_length = indexed ? fmt.get_indexed_sector_info != nullptr : fmt.get_sector_length != nullptr;
	if (!have_length || read_sector == nullptr || (writing && write_sector == nullptr))
		return FLOPPY_ERROR_UNSUPPORTED;
	if (buffer_len == 0)
		return FLOPPY_ERROR_SUCCESS;
	if (offset < 0)
		return FLOPPY_ERROR_PARAMOUTOFRANGE;

	// For writes the buffer was const at the public functions. The writing branches only read from
	// it, which keeps that promise.
	uint8_t *data = static_cast<uint8_t *>(buffer);
	uint8_t *scratch = nullptr;
	uint32_t scratch_size = 0;
	uint32_t skip = uint32_t(offset);
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	while (buffer_len > 0)
	{
		uint32_t length = 0;
		// The outputs not needed here are passed as null, so a format's get_indexed_sector_info
		// must accept null for them.
		err = indexed ? fmt.get_indexed_sector_info(floppy, head, track, sector, nullptr, nullptr, nullptr, &length, nullptr)
		              : fmt.get_sector_length(floppy, head, track, sector, &length);
		if (err != FLOPPY_ERROR_SUCCESS)
			break;

		size_t n;
		// The sector lies wholly before the offset. A sector of length 0 also lands here, so the
		// branches below, including the modulo, always have a length of at least 1.
		if (skip >= length)
		{
			skip -= length;
			n = 0;
		}
		else if (skip > 0 || length > buffer_len)
		{
			// The scratch buffer is kept between sectors and replaced only when a longer one turns
			// up. Its old contents are not needed, hence free and malloc rather than realloc.
			if (scratch_size < length)
			{
				std::free(scratch);
				scratch = static_cast<uint8_t *>(std::malloc(length));
				scratch_size = scratch != nullptr ? length : 0;
				if (scratch == nullptr)
				{
					err = FLOPPY_ERROR_OUTOFMEMORY;
					break;
				}
			}
			// Read for writes as well: the callbacks take whole sectors, so the bytes around the
			// changed part must be fetched first and written back with it.
			err = read_sector(floppy, head, track, sector, scratch, length);
			if (err != FLOPPY_ERROR_SUCCESS)
				break;
			n = std::min<size_t>(length - skip, buffer_len);
			if (writing)
			{
				std::memcpy(scratch + skip, data, n);
				err = write_sector(floppy, head, track, sector, scratch, length, ddam);
				if (err != FLOPPY_ERROR_SUCCESS)
					break;
			}
			else
				std::memcpy(data, scratch + skip, n);
			// Becomes 0 when the copy reached the end of the sector, so the next one starts at its
			// first byte: (88 + 424) % 512 = 0. If it stays nonzero, the buffer is used up and the
			// loop ends.
			skip = uint32_t((skip + n) % length);
		}
		else
		{
			n = length;
			err = writing ? write_sector(floppy, head, track, sector, data, length, ddam)
			              : read_sector(floppy, head, track, sector, data, length);
			if (err != FLOPPY_ERROR_SUCCESS)
				break;
		}

		buffer_len -= n;
		data += n;
		sector++;
	}
	std::free(scratch);
	return err;
}

// Gives 0 where the format has no such callback, which makes the track data functions behave like
// the plain track functions.
floppy_error track_data_offset(floppy_image *floppy, int head, int track, uint64_t *offset)
{
	*offset = 0;
	if (floppy->format.get_track_data_offset == nullptr)
		return FLOPPY_ERROR_SUCCESS;
	return floppy->format.get_track_data_offset(floppy, head, track, offset);
}

// Reads straight from the format into the caller's buffer, past the cache. A dirty cached track is
// written back first, as the read would otherwise miss its changes.
floppy_error read_track_at(floppy_image *floppy, int head, int track, bool data_offset, void *buffer, size_t buffer_len)
{
	uint64_t offset = 0;
	if (data_offset)
	{
		const floppy_error err = track_data_offset(floppy, head, track, &offset);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
	}
	if (floppy->format.read_track == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	const floppy_error err = drop_track_cache(floppy);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	return floppy->format.read_track(floppy, head, track, offset, buffer, buffer_len);
}

// Whether the format can write and the image may be written is settled
// before the cache is touched.
floppy_error write_track_at(floppy_image *floppy, int head, int track, bool data_offset, const void *buffer,
                            size_t buffer_len)
{
	uint64_t offset = 0;
	if (data_offset)
	{
		const floppy_error err = track_data_offset(floppy, head, track, &offset);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
	}
	if (floppy->format.write_track == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	if (floppy_is_read_only(floppy))
		return FLOPPY_ERROR_READONLY;
	// Must come before the write. A dirty track flushed later would overwrite the new data, and a
	// clean one left loaded would go on showing the old contents.
	const floppy_error err = drop_track_cache(floppy);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	return floppy->format.write_track(floppy, head, track, offset, buffer, buffer_len);
}

} // anonymous namespace

/* ----- opening and closing ----- */

floppy_error floppy_open(void *fp, const image_io_procs *procs, const char *extension, const floppy_format *format,
                         int flags, floppy_image **outfloppy)
{
	// A list of one: the format must still match the extension and give a positive vote, or the
	// open fails with an invalid image error.
	return floppy_open_internal(fp, procs, extension, format, 1, flags, outfloppy, nullptr);
}

floppy_error floppy_open_choices(void *fp, const image_io_procs *procs, const char *extension,
                                 const floppy_format *formats, int flags, floppy_image **outfloppy)
{
	// INT_MAX leaves the end record, the one without construct, as the only stop, so the list must
	// have one.
	return floppy_open_internal(fp, procs, extension, formats, INT_MAX, flags, outfloppy, nullptr);
}

floppy_error floppy_identify(void *fp, const image_io_procs *procs, const char *extension,
                             const floppy_format *formats, int *identified_format)
{
	return floppy_open_internal(fp, procs, extension, formats, INT_MAX, FLOPPY_FLAGS_READONLY, nullptr,
	                            identified_format);
}

// Makes a new image in a format the caller names, without a vote. Options the caller passed remain
// the caller's. On failure the image is freed, but the file is left open and may already be partly
// written.
floppy_error floppy_create(void *fp, const image_io_procs *procs, const floppy_format *format,
                           option_resolution *parameters, floppy_image **outfloppy)
{
	*outfloppy = nullptr;
	floppy_image *floppy;
	refusal_reason = nullptr;
	floppy_error err = floppy_init(fp, procs, FLOPPY_FLAGS_READWRITE, &floppy);
	bool built = false;
	if (err == FLOPPY_ERROR_SUCCESS)
		err = resolve_options(format, &parameters, &built);
	if (err == FLOPPY_ERROR_SUCCESS)
		err = format->construct(floppy, format, parameters);
	if (err == FLOPPY_ERROR_SUCCESS && floppy->format.format_track != nullptr)
	{
		const int heads = floppy_get_heads_per_disk(floppy);
		const int tracks = floppy_get_tracks_per_disk(floppy);
		// Goes through all tracks of head 0, then those of head 1: 2 heads and 40 tracks give 80
		// calls. The geometry comes from what construct has set up, and a format without geometry
		// callbacks answers 0, so no track is formatted.
		for (int head = 0; head < heads && err == FLOPPY_ERROR_SUCCESS; head++)
			for (int track = 0; track < tracks && err == FLOPPY_ERROR_SUCCESS; track++)
				err = floppy->format.format_track(floppy, head, track, parameters);
	}
	if (err == FLOPPY_ERROR_SUCCESS && floppy->format.post_format != nullptr)
		err = floppy->format.post_format(floppy, parameters);

	// Options built here end before the function returns, so construct, format_track and
	// post_format must copy what they need later rather than keep the pointer.
	if (built)
		option_resolution_close(parameters);
	if (err != FLOPPY_ERROR_SUCCESS)
	{
		floppy_close_internal(floppy, 0);
		return err;
	}
	floppy->floppy_option = format;
	*outfloppy = floppy;
	return FLOPPY_ERROR_SUCCESS;
}

void floppy_close_internal(floppy_image *floppy, int close_file)
{
	// Open and create call this even when floppy_init failed and left no image.
	if (floppy == nullptr)
		return;
	// The write-back goes first because it needs the cached data, the callbacks and the open file,
	// all of which go away below.
	flush_track(floppy);
	floppy->loaded_track_status &= uint8_t(~(TRACK_LOADED | TRACK_DIRTY));
	if (close_file)
		io_generic_close(&floppy->io);
	std::free(floppy->loaded_track_data);
	// Frees the tag memory too, so a format must not free what floppy_create_tag gave it.
	pool_free(floppy->tags);
	std::free(floppy);
}

void floppy_close(floppy_image *floppy)
{
	floppy_close_internal(floppy, 1);
}

/* ----- sectors ----- */

floppy_error floppy_read_sector(floppy_image *floppy, int head, int track, int sector, int offset, void *buffer,
                                size_t buffer_len)
{
	return floppy_readwrite_sector(floppy, head, track, sector, offset, buffer, buffer_len, false, false, 0);
}

floppy_error floppy_write_sector(floppy_image *floppy, int head, int track, int sector, int offset, const void *buffer,
                                 size_t buffer_len, int ddam)
{
	return floppy_readwrite_sector(floppy, head, track, sector, offset, const_cast<void *>(buffer), buffer_len, true,
	                               false, ddam);
}

floppy_error floppy_read_indexed_sector(floppy_image *floppy, int head, int track, int sector_index, int offset,
                                        void *buffer, size_t buffer_len)
{
	return floppy_readwrite_sector(floppy, head, track, sector_index, offset, buffer, buffer_len, false, true, 0);
}

floppy_error floppy_write_indexed_sector(floppy_image *floppy, int head, int track, int sector_index, int offset,
                                         const void *buffer, size_t buffer_len, int ddam)
{
	return floppy_readwrite_sector(floppy, head, track, sector_index, offset, const_cast<void *>(buffer), buffer_len,
	                               true, true, ddam);
}

floppy_error floppy_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	if (floppy->format.get_sector_length == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	return floppy->format.get_sector_length(floppy, head, track, sector, sector_length);
}

floppy_error floppy_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                            int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	if (floppy->format.get_indexed_sector_info == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	return floppy->format.get_indexed_sector_info(floppy, head, track, sector_index, cylinder, side, sector,
	                                              sector_length, flags);
}

// Counts by asking for index 0, 1, 2 and so on until a seek error: with 9 sectors, indexes 0 to 8
// succeed and 9 ends the count. A seek error at index 0 is returned as an error rather than as a
// count of 0. Any other error is returned as well, with *sector_count left at 0.
floppy_error floppy_get_sector_count(floppy_image *floppy, int head, int track, int *sector_count)
{
	*sector_count = 0;
	if (floppy->format.get_indexed_sector_info == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	int count = 0;
	for (;;)
	{
		const floppy_error err =
		    floppy->format.get_indexed_sector_info(floppy, head, track, count, nullptr, nullptr, nullptr, nullptr, nullptr);
		if (err == FLOPPY_ERROR_SEEKERROR && count > 0)
			break;
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
		if (count == INT_MAX)
			break;
		count++;
	}
	*sector_count = count;
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- tracks ----- */

floppy_error floppy_load_track(floppy_image *floppy, int head, int track, int dirtify, void **track_data,
                               size_t *track_length)
{
	// The outputs are cleared first, so on each error return the caller finds null and 0.
	if (track_data != nullptr)
		*track_data = nullptr;
	if (track_length != nullptr)
		*track_length = 0;

	if ((floppy->loaded_track_status & TRACK_LOADED) == 0 || floppy->loaded_track_head != head ||
	    floppy->loaded_track_index != track)
	{
		// Has to come before the head, track and buffer are replaced, since the write-back takes
		// them from the image. If it fails, the old track stays cached and the new one is not
		// loaded.
		floppy_error err = flush_track(floppy);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
		floppy->loaded_track_status &= uint8_t(~(TRACK_LOADED | TRACK_DIRTY));

		if (floppy->format.get_track_size == nullptr || floppy->format.read_track == nullptr)
			return FLOPPY_ERROR_UNSUPPORTED;
		const uint32_t size = floppy->format.get_track_size(floppy, head, track);
		std::free(floppy->loaded_track_data);
		// At least one byte is requested, so a null result means out of memory and not merely an
		// empty track.
		floppy->loaded_track_data = static_cast<uint8_t *>(std::malloc(size != 0 ? size : 1));
		floppy->loaded_track_size = 0;
		if (floppy->loaded_track_data == nullptr)
			return FLOPPY_ERROR_OUTOFMEMORY;
		floppy->loaded_track_head = head;
		floppy->loaded_track_index = track;
		floppy->loaded_track_size = size;

		err = floppy->format.read_track(floppy, head, track, 0, floppy->loaded_track_data, size);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
		// Set only after the read succeeded. After a failed read the next call for the same track
		// therefore reads it again instead of handing out a half-filled buffer.
		floppy->loaded_track_status |= TRACK_LOADED;
	}
	// Marked before the caller changes anything: the returned pointer is the cache itself, and
	// edits made through it reach the file at the next flush. The pointer is good only until
	// another track is loaded or the image is closed.
	if (dirtify)
		floppy->loaded_track_status |= TRACK_DIRTY;
	if (track_data != nullptr)
		*track_data = floppy->loaded_track_data;
	if (track_length != nullptr)
		*track_length = floppy->loaded_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error floppy_read_track(floppy_image *floppy, int head, int track, void *buffer, size_t buffer_len)
{
	return read_track_at(floppy, head, track, false, buffer, buffer_len);
}

floppy_error floppy_write_track(floppy_image *floppy, int head, int track, const void *buffer, size_t buffer_len)
{
	return write_track_at(floppy, head, track, false, buffer, buffer_len);
}

floppy_error floppy_read_track_data(floppy_image *floppy, int head, int track, void *buffer, size_t buffer_len)
{
	return read_track_at(floppy, head, track, true, buffer, buffer_len);
}

floppy_error floppy_write_track_data(floppy_image *floppy, int head, int track, const void *buffer, size_t buffer_len)
{
	return write_track_at(floppy, head, track, true, buffer, buffer_len);
}

floppy_error floppy_format_track(floppy_image *floppy, int head, int track, option_resolution *parameters)
{
	if (floppy->format.format_track == nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	bool built = false;
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	// An image has its format record once open or create has succeeded. Before that the caller's
	// options go to the format as they are, possibly null.
	if (floppy->floppy_option != nullptr)
		err = resolve_options(floppy->floppy_option, &parameters, &built);
	if (err == FLOPPY_ERROR_SUCCESS)
		err = floppy->format.format_track(floppy, head, track, parameters);
	if (built)
		option_resolution_close(parameters);
	return err;
}

/* ----- geometry and accessors ----- */

// Formats without a geometry (nibble images) answer 0.
int floppy_get_tracks_per_disk(floppy_image *floppy)
{
	if (floppy->format.get_tracks_per_disk == nullptr)
		return 0;
	return floppy->format.get_tracks_per_disk(floppy);
}

int floppy_get_heads_per_disk(floppy_image *floppy)
{
	if (floppy->format.get_heads_per_disk == nullptr)
		return 0;
	return floppy->format.get_heads_per_disk(floppy);
}

uint32_t floppy_get_track_size(floppy_image *floppy, int head, int track)
{
	if (floppy->format.get_track_size == nullptr)
		return 0;
	return floppy->format.get_track_size(floppy, head, track);
}

// Gives the table itself and not a copy, so what a construct stores here takes effect at once.
// Entries it does not set stay null.
floppy_format_callbacks *floppy_callbacks(floppy_image *floppy)
{
	return &floppy->format;
}

void *floppy_tag(floppy_image *floppy)
{
	return floppy->tag;
}

void *floppy_create_tag(floppy_image *floppy, size_t tagsize)
{
	// A size of 0 still allocates one byte, so null is returned only when memory runs out; in that
	// case the previous tag stays in place. A replaced tag keeps its memory in the pool until the
	// image is closed.
	void *tag = pool_malloc(floppy->tags, tagsize != 0 ? tagsize : 1, __FILE__, __LINE__);
	if (tag != nullptr)
	{
		std::memset(tag, 0, tagsize);
		floppy->tag = tag;
	}
	return tag;
}

uint8_t floppy_get_filler(floppy_image *floppy)
{
	return floppy->io.filler;
}

void floppy_set_filler(floppy_image *floppy, uint8_t filler)
{
	floppy->io.filler = filler;
}

int floppy_is_read_only(floppy_image *floppy)
{
	return floppy->flags & FLOPPY_FLAGS_READONLY;
}

const char *floppy_format_description(floppy_image *floppy)
{
	return floppy->floppy_option != nullptr ? floppy->floppy_option->description : nullptr;
}

void floppy_image_read(floppy_image *floppy, void *buffer, uint64_t offset, size_t length)
{
	io_generic_read(&floppy->io, buffer, offset, length);
}

void floppy_image_write(floppy_image *floppy, const void *buffer, uint64_t offset, size_t length)
{
	io_generic_write(&floppy->io, buffer, offset, length);
}

// Writes the filler given here, which may differ from the image's own filler used for reads past
// the end.
void floppy_image_write_filler(floppy_image *floppy, uint8_t filler, uint64_t offset, size_t length)
{
	io_generic_write_filler(&floppy->io, filler, offset, length);
}

uint64_t floppy_image_size(floppy_image *floppy)
{
	return io_generic_size(&floppy->io);
}

const char *floppy_error_text(floppy_error err)
{
	// clang-format off
	static const char *const texts[] = {
		"The operation completed successfully",
		"Fatal internal error",
		"This operation is unsupported",
		"Out of memory",
		"Seek error",
		"Invalid image",
		"Attempted to write to read only image",
		"No space left on image",
		"Parameter out of range",
		"Required parameter not specified"
	};
	// clang-format on
	const unsigned index = unsigned(err);
	// The texts stand in the order of the floppy_error codes, so a new code needs its text at the
	// same position. The unsigned index turns negative codes into large ones, which one comparison
	// then rejects.
	return index < sizeof(texts) / sizeof(texts[0]) ? texts[index] : nullptr;
}

floppy_error floppy_refuse(const char *reason)
{
	// Keeps the pointer, not a copy of the text. The return value lets a construct refuse and
	// leave in a single return statement.
	refusal_reason = reason;
	return FLOPPY_ERROR_INVALIDIMAGE;
}

const char *floppy_refusal()
{
	return refusal_reason;
}

// Draws from the C library's shared generator, so the sequence repeats from run to run unless the
// program seeds it with srand.
int floppy_rand()
{
	return std::rand();
}
