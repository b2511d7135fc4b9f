// coupedsk.cpp - SAM Coupe MGT, SAD and SDF disk images.
#include "drux/formats/coupedsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

/* ----- MGT ----- */

const uint64_t MGT_SECTOR_COLUMN = 2 * 80 * 512;   // the bytes of one sector a track

// Shared by identify and construct so that both accept the same lengths: 2 x 80 x 10 x 512 =
// 819,200 and 2 x 80 x 9 x 512 = 737,280.
bool mgt_length(uint64_t size)
{
	return size == 819200 || size == 737280;
}

/* ----- SAD ----- */

struct sad_header
{
	int heads, tracks, sectors, code;
};

sad_header sad_read_header(floppy_image *floppy)
{
	uint8_t header[COUPE_SAD_HEADER_SIZE];
	floppy_image_read(floppy, header, 0, sizeof(header));
	return { header[18], header[19], header[20], header[21] };
}

// Widened to 64 bits before multiplying, as four header bytes of 255 times 64 exceed 32 bits.
// Example: 2 heads, 80 tracks, 10 sectors and code 8 (512 bytes) give 819,200 + 22 = 819,222.
uint64_t sad_image_size(const sad_header &h)
{
	return uint64_t(h.heads) * uint64_t(h.tracks) * uint64_t(h.sectors) * uint64_t(h.code) * 64 +
	       COUPE_SAD_HEADER_SIZE;
}

// All tracks of head 0 come before those of head 1.
uint64_t sad_sector_offset(floppy_image *, const basicdsk_geometry *geom, int track, int head, int sector)
{
	// With 80 tracks of 10 sectors of 512 bytes, head 1, track 2, sector 3 is at position (2 + 80)
	// x 10 + 3 = 823, so at byte 823 x 512 + 22 = 421,398.
	const uint64_t position =
	    (uint64_t(track) + uint64_t(head) * uint64_t(geom->tracks)) * uint64_t(geom->sectors) + uint64_t(sector);
	return position * geom->sector_length + geom->offset;
}

/* ----- SDF ----- */

struct sdf_tag
{
	// Filled once by coupe_sdf_construct; the callbacks take the disk's shape from here and not
	// from the file.
	int heads, tracks;
};

const sdf_tag *sdf_get_tag(floppy_image *floppy)
{
	return static_cast<const sdf_tag *>(floppy_tag(floppy));
}

// Must pass before sdf_track_offset is used, which checks nothing itself. With heads at 0 it fails
// for every position.
bool sdf_in_range(floppy_image *floppy, int head, int track)
{
	const sdf_tag *tag = sdf_get_tag(floppy);
	return head >= 0 && head < tag->heads && track >= 0 && track < tag->tracks;
}

uint64_t sdf_track_offset(floppy_image *floppy, int head, int track)
{
	// Head 1, track 5 of an 80-track image is track image 85, at byte 85 x 6,144 = 522,240.
	return (uint64_t(head) * uint64_t(sdf_get_tag(floppy)->tracks) + uint64_t(track)) * COUPE_SDF_TRACK_SIZE;
}

struct sdf_record
{
	uint32_t offset;    // of the record's header in the track image
	uint32_t length;    // of its data
	uint8_t  id[4];     // C, H, R, N
};

// The record of sector number index + 1; every record walked over must lie
// wholly inside the track image.
floppy_error sdf_find_sector(floppy_image *floppy, int head, int track, int index, sdf_record *record)
{
	if (!sdf_in_range(floppy, head, track))
		return FLOPPY_ERROR_SEEKERROR;
	// The whole track image is read afresh on each lookup, so a record header changed by
	// sdf_write_track is seen by the next call.
	uint8_t image[COUPE_SDF_TRACK_SIZE];
	floppy_image_read(floppy, image, sdf_track_offset(floppy, head, track), sizeof(image));
	const int count = image[0];
	// An index beyond the record count is a seek error; an index within it whose sector number
	// isn't found makes the image invalid, at the end of the walk.
	if (index < 0 || index >= count)
		return FLOPPY_ERROR_SEEKERROR;
	uint64_t offset = 1;
	for (int i = 0; i < count; i++)
	{
		// The 8 header bytes must fit before header[4] and header[5] are looked at, or the walk
		// would read past the buffer.
		if (offset + 8 > COUPE_SDF_TRACK_SIZE)
			return FLOPPY_ERROR_INVALIDIMAGE;
		const uint8_t *header = image + offset;
		// The mask keeps the shift at 31 or less, and 64 bits hold even 128 << 31. The bound below
		// then rejects what can't fit: N = 5 (4,096 bytes) is the largest that can.
		const uint64_t length = uint64_t(128) << (header[5] & 31);
		if (offset + 8 + length > COUPE_SDF_TRACK_SIZE)
			return FLOPPY_ERROR_INVALIDIMAGE;
		// Matched by the R byte, not by position, so records may be stored in any order: index 0
		// finds R = 1 wherever it lies. If two records carry the same R, the first wins.
		if (header[4] == index + 1)
		{
			record->offset = uint32_t(offset);
			record->length = uint32_t(length);
			std::memcpy(record->id, header + 2, 4);
			return FLOPPY_ERROR_SUCCESS;
		}
		// A 512-byte record at offset 1 puts the next header at 1 + 8 + 512 = 521.
		offset += 8 + length;
	}
	return FLOPPY_ERROR_INVALIDIMAGE;
}

// Where a transfer of buflen bytes at a sector's data lies in the file.
floppy_error sdf_sector_data(floppy_image *floppy, int head, int track, int index, size_t buflen, uint64_t *at)
{
	sdf_record record;
	const floppy_error err = sdf_find_sector(floppy, head, track, index, &record);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Here buflen is the caller's and need not equal the record's length, so it gets its own check
	// against the end of the track image.
	if (uint64_t(record.offset) + 8 + buflen > COUPE_SDF_TRACK_SIZE)
		return FLOPPY_ERROR_INVALIDIMAGE;
	*at = sdf_track_offset(floppy, head, track) + record.offset + 8;
	return FLOPPY_ERROR_SUCCESS;
}

// Reads into buffer, or writes from data, at a place found without error.
floppy_error sdf_transfer(floppy_image *floppy, floppy_error err, uint64_t at, void *buffer, const void *data,
                          size_t buflen)
{
	// Callers pass the lookup's result straight in, so a failed lookup ends here and its unset
	// position is never used.
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// The direction follows from which pointer is set: the read callbacks pass a null data, the
	// write callbacks a null buffer.
	if (buffer != nullptr)
		floppy_image_read(floppy, buffer, at, buflen);
	else
		floppy_image_write(floppy, data, at, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error sdf_read_indexed_sector(floppy_image *floppy, int head, int track, int index, void *buffer, size_t buflen)
{
	uint64_t at = 0;
	const floppy_error err = sdf_sector_data(floppy, head, track, index, buflen, &at);
	return sdf_transfer(floppy, err, at, buffer, nullptr, buflen);
}

floppy_error sdf_write_indexed_sector(floppy_image *floppy, int head, int track, int index, const void *buffer,
                                      size_t buflen, int)
{
	uint64_t at = 0;
	const floppy_error err = sdf_sector_data(floppy, head, track, index, buflen, &at);
	return sdf_transfer(floppy, err, at, nullptr, buffer, buflen);
}

// Bytes at an offset inside the track image.
floppy_error sdf_track_data(floppy_image *floppy, int head, int track, uint64_t offset, size_t buflen, uint64_t *at)
{
	if (!sdf_in_range(floppy, head, track))
		return FLOPPY_ERROR_SEEKERROR;
	// Testing offset first keeps the subtraction from wrapping below zero. An offset of exactly
	// 6,144 passes only with a buflen of 0.
	if (offset > COUPE_SDF_TRACK_SIZE || buflen > COUPE_SDF_TRACK_SIZE - offset)
		return FLOPPY_ERROR_INVALIDIMAGE;
	*at = sdf_track_offset(floppy, head, track) + offset;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error sdf_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer, size_t buflen)
{
	uint64_t at = 0;
	const floppy_error err = sdf_track_data(floppy, head, track, offset, buflen, &at);
	return sdf_transfer(floppy, err, at, buffer, nullptr, buflen);
}

floppy_error sdf_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                             size_t buflen)
{
	uint64_t at = 0;
	const floppy_error err = sdf_track_data(floppy, head, track, offset, buflen, &at);
	return sdf_transfer(floppy, err, at, nullptr, buffer, buflen);
}

int sdf_get_heads_per_disk(floppy_image *floppy)
{
	return sdf_get_tag(floppy)->heads;
}

int sdf_get_tracks_per_disk(floppy_image *floppy)
{
	return sdf_get_tag(floppy)->tracks;
}

uint32_t sdf_get_track_size(floppy_image *, int, int)
{
	return COUPE_SDF_TRACK_SIZE;
}

floppy_error sdf_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	sdf_record record;
	const floppy_error err = sdf_find_sector(floppy, head, track, sector, &record);
	// The length is stored only on success, and a null pointer turns the call into a plain test
	// that the sector exists.
	if (err == FLOPPY_ERROR_SUCCESS && sector_length != nullptr)
		*sector_length = record.length;
	return err;
}

floppy_error sdf_get_indexed_sector_info(floppy_image *floppy, int head, int track, int index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	sdf_record record;
	const floppy_error err = sdf_find_sector(floppy, head, track, index, &record);
	// The cylinder, side and sector reported are the C, H and R stored in the record, which may
	// differ from the head and track asked for.
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_sector_info_out(cylinder, side, sector, sector_length, flags, record.id[0], record.id[1], record.id[2],
		                       record.length, 0);
	return err;
}

} // anonymous namespace

floppy_error coupe_mgt_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = mgt_length(floppy_image_size(floppy)) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coupe_mgt_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 2;
	geometry.tracks = 80;
	geometry.first_sector_id = 1;
	geometry.sector_length = 512;
	// When creating, the sector count comes from the options, as there is no existing length to
	// derive it from.
	if (params != nullptr)
		geometry.sectors = option_resolution_lookup_int(params, 'S');
	else
	{
		const uint64_t size = floppy_image_size(floppy);
		if (!mgt_length(size))
			return floppy_refuse("Invalid MGT file size: an MGT image holds 737,280 or 819,200 bytes");
		// 819,200 / 81,920 = 10 and 737,280 / 81,920 = 9; mgt_length has already ruled out lengths
		// that would leave a remainder.
		geometry.sectors = int(size / MGT_SECTOR_COLUMN);
	}
	return basicdsk_construct(floppy, &geometry);
}

floppy_error coupe_sad_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	// A code of 0 makes the computed size just the 22 header bytes, so without the code test a
	// bare 22-byte file could get the vote.
	const sad_header h = sad_read_header(floppy);
	*vote = h.code != 0 && floppy_image_size(floppy) == sad_image_size(h) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coupe_sad_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	sad_header h;
	if (params != nullptr)
	{
		h.heads = option_resolution_lookup_int(params, 'H');
		h.tracks = option_resolution_lookup_int(params, 'T');
		h.sectors = option_resolution_lookup_int(params, 'S');
		// The header holds the length in units of 64 so that it fits a byte: 512 is stored as 8,
		// 4,096 as 64.
		h.code = option_resolution_lookup_int(params, 'L') / 64;
		uint8_t header[COUPE_SAD_HEADER_SIZE];
		// Exactly 18 characters are copied, without the terminating zero, since the head count
		// follows directly at byte 18.
		std::memcpy(header, "Brix's disk backup", 18);
		header[18] = uint8_t(h.heads);
		header[19] = uint8_t(h.tracks);
		header[20] = uint8_t(h.sectors);
		header[21] = uint8_t(h.code);
		// The geometry has to be in the file itself: a later open passes no options and takes it
		// from these bytes.
		floppy_image_write(floppy, header, 0, sizeof(header));
	}
	else
	{
		h = sad_read_header(floppy);
		if (h.code == 0)
			return floppy_refuse("Invalid SAD header: the sector length is 0");
	}

	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = h.heads;
	geometry.tracks = h.tracks;
	geometry.sectors = h.sectors;
	geometry.first_sector_id = 1;
	geometry.sector_length = uint32_t(h.code) * 64;
	geometry.offset = COUPE_SAD_HEADER_SIZE;
	// Needed because the sides are stored one after the other here, whereas an MGT image, which
	// sets no such function, keeps both sides of a cylinder together.
	geometry.get_sector_offset = sad_sector_offset;
	return basicdsk_construct(floppy, &geometry);
}

floppy_error coupe_sdf_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	// One cylinder is two track images, 12,288 bytes, so a 983,040-byte file has 80 tracks. The
	// vote is given for 1 to 83.
	const uint64_t tracks = size / (2 * COUPE_SDF_TRACK_SIZE);
	*vote = size % COUPE_SDF_TRACK_SIZE == 0 && tracks >= 1 && tracks <= 83 ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coupe_sdf_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	sdf_tag *tag = static_cast<sdf_tag *>(floppy_create_tag(floppy, sizeof(sdf_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	const uint64_t size = floppy_image_size(floppy);
	// A length that isn't a multiple of 6,144 still constructs, but with 0 heads, so sdf_in_range
	// turns down each sector and track access.
	tag->heads = size % COUPE_SDF_TRACK_SIZE == 0 ? 2 : 0;
	// Capped before the cast, as a 64-bit quotient might not fit an int; the 83-track limit is
	// applied only in identify.
	tag->tracks = int(std::min<uint64_t>(size / (2 * COUPE_SDF_TRACK_SIZE), INT_MAX));

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_indexed_sector = sdf_read_indexed_sector;
	format->write_indexed_sector = sdf_write_indexed_sector;
	format->read_track = sdf_read_track;
	format->write_track = sdf_write_track;
	format->get_heads_per_disk = sdf_get_heads_per_disk;
	format->get_tracks_per_disk = sdf_get_tracks_per_disk;
	format->get_track_size = sdf_get_track_size;
	format->get_sector_length = sdf_get_sector_length;
	format->get_indexed_sector_info = sdf_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// FLOPPY_OPTIONS_COUPE ends with its own comma, so adding one between the two macros would not
// compile.
const floppy_format floppyoptions_coupe[] = {
	FLOPPY_OPTIONS_COUPE
	FLOPPY_OPTIONS_DEFAULT_LIST
};
