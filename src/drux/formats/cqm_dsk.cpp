// cqm_dsk.cpp - CopyQM images.
//
//   header   0 "CQ"  3 sector size (LE16)  16 sectors per track  18 heads
//            91 tracks  111 comment length (LE16)  113 first sector - 1
//            116 interleave  117 skew; the tracks follow at 133 + comment
#include "cqm_dsk.h"

#include "drux/formats/fmtdefs.h"

#include "lib/util/byteord.h"

#include <cstring>

namespace {

// Reads run-length compressed disk images, one track at a time. Construct copies the geometry from
// the header into the tag, then walks the compressed data once to note where each track starts. A
// sector read looks up that start, expands the whole track into the tag's single buffer and copies
// the sector out of it. The same expand_track serves both passes, without an output for the walk
// and with one for the read. Since the buffer is shared by all tracks of an image, its content
// holds only until the next lookup.
constexpr int MAX_TRACKS = 84;

struct cqm_tag
{
	int      heads;
	int      tracks;
	int      sector_size;
	int      sector_per_track;
	int      sector_base;
	int      interleave;
	int      skew;
	// Points into the tag's own allocation, right behind the struct, so it must not be freed
	// separately.
	uint8_t *buf;                                // one expanded track
	uint64_t track_offsets[MAX_TRACKS * 2];      // 2 x track + head; 0: none
};

cqm_tag *get_tag(floppy_image *floppy)
{
	return static_cast<cqm_tag *>(floppy_tag(floppy));
}

int cqm_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int cqm_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

size_t track_bytes(const cqm_tag *tag)
{
	return size_t(tag->sector_per_track) * size_t(tag->sector_size);
}

// Expands (or, without an output, skips) one track from offset; returns the
// offset after it. A truncated track ends at the end of the file.
uint64_t expand_track(floppy_image *floppy, const cqm_tag *tag, uint64_t offset, uint8_t *out)
{
	const uint64_t file_size = floppy_image_size(floppy);
	const size_t total = track_bytes(tag);
	size_t done = 0;
	while (done < total && offset < file_size)
	{
		uint8_t len[2];
		floppy_image_read(floppy, len, offset, 2);
		// Read as signed: the bytes 03 00 41 42 43 FC FF E5 are a length of 3 with three literals,
		// then -4 with E5 repeated four times, 7 bytes in all. A length of 0 yields nothing, but
		// the two bytes just passed keep the loop moving.
		const int16_t length = int16_t(get_le16(len));
		offset += 2;
		if (length > 0)
		{
			// Clamped to what the track still lacks, so a block that is too long can't overrun the
			// buffer.
			const size_t n = (size_t(length) < total - done) ? size_t(length) : total - done;
			if (out != nullptr)
				floppy_image_read(floppy, out + done, offset, n);
			// Moves past the whole block even if only part was used, so the next track starts
			// after it.
			offset += uint64_t(length);
			done += n;
		}
		else if (length < 0)
		{
			uint8_t value;
			floppy_image_read(floppy, &value, offset, 1);
			offset += 1;
			// Widened before negating, because 32,768, the opposite of the lowest 16-bit length,
			// doesn't fit 16 bits.
			const size_t run = size_t(-int32_t(length));
			const size_t n = (run < total - done) ? run : total - done;
			if (out != nullptr)
				std::memset(out + done, value, n);
			done += n;
		}
	}
	// Fills the rest of a cut-off track, so no bytes of the previously expanded track remain in
	// the shared buffer.
	if (out != nullptr && done < total)
		std::memset(out + done, floppy_get_filler(floppy), total - done);
	return offset;
}

floppy_error cqm_get_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *offset)
{
	cqm_tag *tag = get_tag(floppy);
	// the table holds two heads whatever the header claims
	if (head < 0 || head >= tag->heads || head >= 2 || track < 0 || track >= tag->tracks || track >= MAX_TRACKS ||
	    sector < 0 || sector >= tag->sector_per_track)
		return FLOPPY_ERROR_SEEKERROR;
	const uint64_t start = tag->track_offsets[track * 2 + head];
	// Track data starts at byte 133 or later, so 0 can't be a real position.
	if (start == 0)
		return FLOPPY_ERROR_SEEKERROR;
	// The offset handed back is relative to tag->buf, not to the file, so the caller must copy
	// before another lookup replaces the track.
	expand_track(floppy, tag, start, tag->buf);
	*offset = uint64_t(sector) * uint64_t(tag->sector_size);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error cqm_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	floppy_error err = cqm_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	cqm_tag *tag = get_tag(floppy);
	const size_t total = track_bytes(tag);
	// A request longer than a sector runs on into the following sectors of the track; what lies
	// past the track's end is filled with the filler byte.
	const size_t n = (buflen < total - size_t(offset)) ? buflen : total - size_t(offset);
	std::memcpy(buffer, tag->buf + offset, n);
	if (n < buflen)
		std::memset(static_cast<uint8_t *>(buffer) + n, floppy_get_filler(floppy), buflen - n);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error cqm_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	cqm_tag *tag = get_tag(floppy);
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || sector < 0 || sector >= tag->sector_per_track)
		return FLOPPY_ERROR_SEEKERROR;
	if (sector_length != nullptr)
		*sector_length = uint32_t(tag->sector_size);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error cqm_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	cqm_tag *tag = get_tag(floppy);
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || sector_index < 0 ||
	    sector_index >= tag->sector_per_track)
		return FLOPPY_ERROR_SEEKERROR;
	// Sector IDs run upwards from the base: with a header byte 113 of 0 the base is 1, and index 0
	// is reported as sector 1.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, track, head, sector_index + tag->sector_base, uint32_t(tag->sector_size), 0);
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

floppy_error cqm_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[2];
	floppy_image_read(floppy, header, 0, 2);
	*vote = (header[0] == 'C' && header[1] == 'Q') ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error cqm_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	uint8_t header[133];
	floppy_image_read(floppy, header, 0, sizeof(header));
	// the track buffer lives behind the record, in the one tag
	const size_t buffer_bytes = size_t(header[16]) * get_le16(&header[3]);
	cqm_tag *tag = static_cast<cqm_tag *>(floppy_create_tag(floppy, sizeof(cqm_tag) + buffer_bytes));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// These fields must be set before the walk below, as track_bytes and expand_track take their
	// sizes from the tag.
	tag->sector_size = get_le16(&header[3]);
	tag->sector_per_track = header[16];
	tag->heads = header[18];
	tag->tracks = header[91];
	tag->sector_base = header[113] + 1;
	tag->interleave = header[116];
	tag->skew = header[117];
	tag->buf = reinterpret_cast<uint8_t *>(tag + 1);

	const uint64_t size = floppy_image_size(floppy);
	uint64_t pos = 133 + uint64_t(get_le16(&header[111]));
	// Keeps the division below from dividing by 0. The tag still says 0 heads, so sector requests
	// on such an image fail.
	const int heads = tag->heads > 0 ? tag->heads : 1;
	// With a track size of 0, expand_track would return the same position each time and the loop
	// would never end.
	for (int i = 0; pos < size && track_bytes(tag) != 0; i++)
	{
		// Tracks are stored with the heads alternating: with two heads, i = 5 is track 2, head 1,
		// in table slot 5.
		const int track = i / heads;
		const int head = i % heads;
		// Tracks and heads beyond the table are still walked over but not recorded, which keeps
		// the positions of later ones right.
		if (track < MAX_TRACKS && head < 2)
			tag->track_offsets[track * 2 + head] = pos;
		pos = expand_track(floppy, tag, pos, nullptr);
	}

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = cqm_read_sector;
	format->read_indexed_sector = cqm_read_sector;
	format->get_sector_length = cqm_get_sector_length;
	format->get_heads_per_disk = cqm_get_heads_per_disk;
	format->get_tracks_per_disk = cqm_get_tracks_per_disk;
	format->get_indexed_sector_info = cqm_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}
