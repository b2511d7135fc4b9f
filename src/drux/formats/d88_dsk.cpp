// d88_dsk.cpp - D88/D77 disk images.
//
//   header                      sector header (16 bytes)
//   27  media type              0 C  1 H  2 R  3 N
//   28  disk size (LE32)        4  sectors in the track (LE16, low byte used)
//   32 + 4 i  track i offset    14 data size (LE16)
//             (i = 2 x track + side; 0: no track)
#include "d88_dsk.h"

#include "drux/formats/fmtdefs.h"

#include "emu/machine.h"
#include "lib/util/byteord.h"

#include <cstring>

namespace {

// Finds, reads and overwrites sectors inside a D88/D77 image by walking the sector headers in the
// file itself. Construction copies the track offset table from the disk header into a tag and
// fills in the callbacks, which fetch that tag on later calls. Sectors lie one after another with
// no index, so a lookup starts at the track's offset and steps over 16 header bytes plus the data
// size until the wanted sector comes up. Indexed reads and writes first turn the place into a
// sector number, then take the numbered path.
constexpr int TRACK_RECORDS = 164;

// Per-image state, filled by d88_construct. The offsets are file positions of a track's first
// sector header.
struct d88_tag
{
	// The size the disk header claims, not the file's real length; d88_get_indexed_sector_info
	// uses it as a bound.
	uint32_t image_size;
	uint32_t trackoffset[TRACK_RECORDS];
	uint8_t  disktype;
	int      whole_only;   // what the file does not wholly hold is not there
};

d88_tag *get_tag(floppy_image *floppy)
{
	// The cast holds because d88_construct creates the tag with the size and layout of d88_tag.
	return static_cast<d88_tag *>(floppy_tag(floppy));
}

int d88_get_heads_per_disk(floppy_image *)
{
	return 2;
}

int d88_get_tracks_per_disk(floppy_image *)
{
	// 164 track records over 2 sides make 82 tracks, whatever the media type says.
	return 82;
}

// The track record's offset, 0 for none.
uint32_t track_offset(floppy_image *floppy, int head, int track)
{
	if (head < 0 || head > 1 || track < 0)
		return 0;
	// Sides alternate in the table: track 3 side 1 is entry 3 x 2 + 1 = 7. Entries from 164 on, so
	// tracks from 82 on, count as no track.
	const int index = track * 2 + head;
	return (index < TRACK_RECORDS) ? get_tag(floppy)->trackoffset[index] : 0;
}

// The count is repeated in the sector headers; the one in the track's first header is used.
// Callers must rule out offset 0 first, since that would read the disk header instead.
uint8_t sector_count(floppy_image *floppy, uint32_t offset)
{
	uint8_t header[16];
	floppy_image_read(floppy, header, offset, sizeof(header));
	return header[4];
}

// Whether a sector record (header and data) at offset lies wholly in the
// file, or the image does not ask it to.
bool record_held(floppy_image *floppy, uint64_t offset, uint32_t size)
{
	// The sum is done in 64 bits, so a large offset cannot wrap round and appear to fit. A
	// 256-byte sector at offset 688 needs a file of at least 688 + 16 + 256 = 960 bytes.
	return !get_tag(floppy)->whole_only || offset + 16 + size <= floppy_image_size(floppy);
}

// The data offset and size of the sector numbered sector; false when the
// track holds none.
bool d88_find_sector(floppy_image *floppy, int head, int track, int sector, uint64_t *data_offset, uint32_t *data_size)
{
	// Held in 64 bits because the walk keeps adding sizes taken from the file to a 32-bit table
	// entry.
	uint64_t offset = track_offset(floppy, head, track);
	if (offset == 0)
		return false;
	const int count = sector_count(floppy, offset);
	for (int i = 0; i < count; i++)
	{
		uint8_t header[16];
		floppy_image_read(floppy, header, offset, sizeof(header));
		const uint32_t size = get_le16(&header[14]);
		// Only the sector number is compared; the cylinder and side in the header play no part.
		// The first match settles the search, even when its record is not held.
		if (header[2] == sector)
		{
			if (!record_held(floppy, offset, size))
				return false;
			*data_offset = offset + 16;
			*data_size = size;
			return true;
		}
		// Sizes may differ within a track, so the next header is found from this sector's own
		// size: with 256 data bytes it lies 272 bytes further on.
		offset += 16 + size;
	}
	return false;
}

// Adds logging to d88_find_sector and turns its false into a seek error; reads and writes both
// come through here.
floppy_error d88_get_sector_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *data_offset,
                                   uint32_t *data_size)
{
	if (d88_find_sector(floppy, head, track, sector, data_offset, data_size))
	{
		logerror("d88_get_sector_offset - track %i, side %i, sector %02x, returns %08x\n", track, head, sector,
		         unsigned(*data_offset));
		return FLOPPY_ERROR_SUCCESS;
	}
	logerror("d88_get_sector_offset - track %i, side %i, sector %02x, not found\n", track, head, sector);
	return FLOPPY_ERROR_SEEKERROR;
}

floppy_error d88_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	uint32_t size;
	floppy_error err = d88_get_sector_offset(floppy, head, track, sector, &offset, &size);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// A request longer than the sector is refused before the buffer is touched, as it would run
	// into the next sector's header. A shorter one gets the start of the sector.
	if (size < buflen)
		return FLOPPY_ERROR_INTERNAL;
	floppy_image_read(floppy, buffer, offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

// Overwrites data bytes in place under the same size rule as reading. The sector header stays as
// it was, and the last argument, the deleted-data mark, is ignored.
floppy_error d88_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer, size_t buflen,
                              int)
{
	uint64_t offset;
	uint32_t size;
	floppy_error err = d88_get_sector_offset(floppy, head, track, sector, &offset, &size);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (size < buflen)
		return FLOPPY_ERROR_INTERNAL;
	floppy_image_write(floppy, buffer, offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

// The number of the sector at that place of the track; -1 for none.
int d88_sector_at_index(floppy_image *floppy, int head, int track, int index)
{
	uint64_t offset = track_offset(floppy, head, track);
	if (offset == 0 || index < 0)
		return -1;
	// Steps over index records. The sector count is not checked here, so callers compare the index
	// with sector_count first; otherwise the walk would leave the track.
	for (int i = 0; i < index; i++)
	{
		uint8_t header[16];
		floppy_image_read(floppy, header, offset, sizeof(header));
		offset += 16 + get_le16(&header[14]);
	}
	uint8_t header[16];
	floppy_image_read(floppy, header, offset, sizeof(header));
	return header[2];
}

// The index counts from 0 and is checked before the walk. The number found there is then looked up
// again, so where a track repeats a number, the first sector bearing it is the one read.
floppy_error d88_read_indexed_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	if (track_offset(floppy, head, track) == 0 || sector < 0 || sector >= sector_count(floppy, track_offset(floppy, head, track)))
		return FLOPPY_ERROR_SEEKERROR;
	return d88_read_sector(floppy, head, track, d88_sector_at_index(floppy, head, track, sector), buffer, buflen);
}

floppy_error d88_write_indexed_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                      size_t buflen, int ddam)
{
	if (track_offset(floppy, head, track) == 0 || sector < 0 || sector >= sector_count(floppy, track_offset(floppy, head, track)))
		return FLOPPY_ERROR_SEEKERROR;
	return d88_write_sector(floppy, head, track, d88_sector_at_index(floppy, head, track, sector), buffer, buflen, ddam);
}

// Asks d88_find_sector directly, so a length query leaves no line in the log. The length pointer
// may be null, which makes this a plain test for existence.
floppy_error d88_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset;
	uint32_t size;
	if (!d88_find_sector(floppy, head, track, sector, &offset, &size))
		return FLOPPY_ERROR_SEEKERROR;
	if (sector_length != nullptr)
		*sector_length = size;
	return FLOPPY_ERROR_SUCCESS;
}

// Reports the identity of the sector at a place in the track, from its own header. Unlike the
// numbered lookup it tells repeated numbers apart, since it stops at the place itself.
floppy_error d88_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	uint64_t offset = track_offset(floppy, head, track);
	if (offset == 0 || sector_index < 0 || sector_index >= sector_count(floppy, offset))
		return FLOPPY_ERROR_SEEKERROR;
	uint8_t header[16];
	for (int i = 0; i < sector_index; i++)
	{
		floppy_image_read(floppy, header, offset, sizeof(header));
		offset += 16 + get_le16(&header[14]);
	}
	// Damaged sizes can carry the walk far off, so a position beyond the claimed disk size ends it
	// before a header is read there.
	if (offset > get_tag(floppy)->image_size)
		return FLOPPY_ERROR_SEEKERROR;
	floppy_image_read(floppy, header, offset, sizeof(header));
	if (!record_held(floppy, offset, get_le16(&header[14])))
		return FLOPPY_ERROR_SEEKERROR;
	// The length comes from the data size field rather than from the size code in header[3]. The
	// flags are passed as 0, so deleted data is not reported.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, header[0], header[1], header[2], get_le16(&header[14]), 0);
	return FLOPPY_ERROR_SUCCESS;
}

int d88_get_sectors_per_track(floppy_image *floppy, int head, int track)
{
	const uint32_t offset = track_offset(floppy, head, track);
	// A missing track has 0 sectors; testing the offset first keeps sector_count from reading the
	// disk header as a sector header.
	return (offset != 0) ? sector_count(floppy, offset) : 0;
}

floppy_error d88_read_track(floppy_image *, int, int, uint64_t, void *, size_t)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

} // anonymous namespace

// The format has no signature to test, so the size stored at byte 28 must equal the file's length
// exactly.
floppy_error d88_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[32];
	floppy_image_read(floppy, header, 0, sizeof(header));
	// a file of another size is not refused here: it gets no vote, so the
	// other formats of the list may still recognise it
	*vote = (get_le32(&header[28]) == floppy_image_size(floppy)) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error d88_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	// Parameters come with a request to create an image, which this format does not support.
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	// 32 + 4 x 164 = 688 bytes, the whole disk header, read in one go.
	uint8_t header[32 + 4 * TRACK_RECORDS];
	floppy_image_read(floppy, header, 0, sizeof(header));
	d88_tag *tag = static_cast<d88_tag *>(floppy_create_tag(floppy, sizeof(d88_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	tag->image_size = get_le32(&header[28]);
	tag->disktype = header[27];
	for (int i = 0; i < TRACK_RECORDS; i++)
		tag->trackoffset[i] = get_le32(&header[32 + 4 * i]);

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = d88_read_sector;
	format->write_sector = d88_write_sector;
	format->read_indexed_sector = d88_read_indexed_sector;
	format->write_indexed_sector = d88_write_indexed_sector;
	format->read_track = d88_read_track;
	format->get_sector_length = d88_get_sector_length;
	format->get_heads_per_disk = d88_get_heads_per_disk;
	format->get_tracks_per_disk = d88_get_tracks_per_disk;
	format->get_indexed_sector_info = d88_get_indexed_sector_info;
	format->get_sectors_per_track = d88_get_sectors_per_track;
	return FLOPPY_ERROR_SUCCESS;
}

// The flag can only be set afterwards, since d88_construct makes the tag. Nothing is lost by that:
// construction looks up no sectors, and the lookups read the flag when they run.
floppy_error d88_construct_whole(floppy_image *floppy, const floppy_format *format, option_resolution *params)
{
	const floppy_error err = d88_construct(floppy, format, params);
	if (err == FLOPPY_ERROR_SUCCESS)
		get_tag(floppy)->whole_only = 1;
	return err;
}
