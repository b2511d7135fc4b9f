// oric_dsk.cpp - the Oric MFM disk image format.
#include "drux/formats/oric_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

#include <cstring>

namespace {

struct mfm_sector
{
	uint64_t id_pos;     // file offset of the 0xFE mark
	uint64_t data_pos;   // file offset of the first data byte
	uint64_t track_end;  // file offset just past the track that holds it
	uint32_t length;
	uint8_t  deleted;
};

struct mfm_tag
{
	uint32_t   tracks;
	uint32_t   heads;
	uint32_t   geometry;
	uint32_t   track_size;
	uint32_t   sector_count;
	mfm_sector sectors[ORIC_MFM_SECTORS];
};

uint32_t le32(const uint8_t *p)
{
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// 256 + sides x tracks x 6400, or 0 when that does not fit 64 bits.
uint64_t image_size(uint32_t heads, uint32_t tracks)
{
	const uint64_t count = uint64_t(heads) * tracks;
	if (count > (UINT64_MAX - ORIC_MFM_HEADER_SIZE) / ORIC_MFM_TRACK_SIZE)
		return 0;
	return ORIC_MFM_HEADER_SIZE + count * ORIC_MFM_TRACK_SIZE;
}

mfm_tag *get_tag(floppy_image *floppy)
{
	return static_cast<mfm_tag *>(floppy_tag(floppy));
}

// Finds the IDs and data fields of the track.
void scan_track(floppy_image *floppy, mfm_tag *tag, int head, int track)
{
	const uint64_t offset = oric_mfm_track_offset(tag->heads, tag->tracks, tag->geometry, uint32_t(head), uint32_t(track));
	// room for an ID begun in the last bytes; those past the track read 0
	uint8_t data[ORIC_MFM_TRACK_SIZE + 7] = {};
	floppy_image_read(floppy, data, offset, ORIC_MFM_TRACK_SIZE);

	uint32_t count = 0;
	bool in_id = false;
	int record = -1;          // the last ID's record, -1 for none
	uint32_t length = 0;      // the last ID's data length
	for (uint32_t p = 0; p < ORIC_MFM_TRACK_SIZE;)
	{
		if (!in_id)
		{
			if (data[p] != 0xfe)
			{
				p++;
				continue;
			}
			const int sector = data[p + 3];
			// 128 << the size code; codes from 25 up count as 24 (the
			// reads and writes stop at the track's end anyway)
			length = 128u << (data[p + 4] < 24 ? data[p + 4] : 24);
			record = sector >= 1 && sector <= ORIC_MFM_SECTORS ? sector - 1 : -1;
			if (record >= 0)
			{
				tag->sectors[record].id_pos = offset + p;
				tag->sectors[record].length = length;
				if (count < uint32_t(ORIC_MFM_SECTORS))
					count++;
			}
			p += 7;
			in_id = true;
		}
		else if (data[p] == 0xfb || data[p] == 0xf8)
		{
			if (record >= 0)
			{
				tag->sectors[record].data_pos = offset + p + 1;
				tag->sectors[record].track_end = offset + ORIC_MFM_TRACK_SIZE;
				tag->sectors[record].deleted = data[p] == 0xf8 ? 1 : 0;
			}
			p += length + 3;
			in_id = false;
		}
		else
			p++;
	}
	tag->sector_count = count;
}

// Checks head and track, scans the track and checks the record number.
floppy_error validate(floppy_image *floppy, int head, int track, int record)
{
	mfm_tag *tag = get_tag(floppy);
	if (head < 0 || uint32_t(head) >= tag->heads || track < 0 || uint32_t(track) >= tag->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	scan_track(floppy, tag, head, track);
	if (record < 0 || uint32_t(record) >= tag->sector_count)
		return FLOPPY_ERROR_SEEKERROR;
	return FLOPPY_ERROR_SUCCESS;
}

// The bytes of a record from its data field that lie within its track.
size_t within_track(const mfm_sector &s, size_t length)
{
	const uint64_t room = s.track_end > s.data_pos ? s.track_end - s.data_pos : 0;
	return length < room ? length : size_t(room);
}

// Past the track's end a record reads 0.
floppy_error read_record(floppy_image *floppy, int head, int track, int record, void *buffer, size_t length)
{
	const floppy_error err = validate(floppy, head, track, record);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	const mfm_sector &s = get_tag(floppy)->sectors[record];
	const size_t n = within_track(s, length);
	floppy_image_read(floppy, buffer, s.data_pos, n);
	std::memset(static_cast<uint8_t *>(buffer) + n, 0, length - n);
	return err;
}

// Past the track's end a record's bytes are not written.
floppy_error write_record(floppy_image *floppy, int head, int track, int record, const void *buffer, size_t length)
{
	const floppy_error err = validate(floppy, head, track, record);
	if (err == FLOPPY_ERROR_SUCCESS)
	{
		const mfm_sector &s = get_tag(floppy)->sectors[record];
		floppy_image_write(floppy, buffer, s.data_pos, within_track(s, length));
	}
	return err;
}

floppy_error mfm_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t length)
{
	return read_record(floppy, head, track, sector - 1, buffer, length);
}

floppy_error mfm_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer, size_t length,
                              int)
{
	return write_record(floppy, head, track, sector - 1, buffer, length);
}

floppy_error mfm_read_indexed_sector(floppy_image *floppy, int head, int track, int index, void *buffer, size_t length)
{
	return read_record(floppy, head, track, index, buffer, length);
}

floppy_error mfm_write_indexed_sector(floppy_image *floppy, int head, int track, int index, const void *buffer,
                                      size_t length, int)
{
	return write_record(floppy, head, track, index, buffer, length);
}

floppy_error mfm_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	const floppy_error err = validate(floppy, head, track, sector - 1);
	if (err == FLOPPY_ERROR_SUCCESS && sector_length != nullptr)
		*sector_length = get_tag(floppy)->sectors[sector - 1].length;
	return err;
}

floppy_error mfm_get_indexed_sector_info(floppy_image *floppy, int head, int track, int index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	// the place is reported even when the sector is not there
	const floppy_error err = validate(floppy, head, track, index);
	const mfm_sector *s = err == FLOPPY_ERROR_SUCCESS ? &get_tag(floppy)->sectors[index] : nullptr;
	floppy_sector_info_out(cylinder, side, sector, s != nullptr ? sector_length : nullptr, s != nullptr ? flags : nullptr,
	                       track, head, index + 1, s != nullptr ? s->length : 0,
	                       s != nullptr && s->deleted ? ID_FLAG_DELETED_DATA : 0);
	return err;
}

int mfm_get_heads_per_disk(floppy_image *floppy)
{
	return int(get_tag(floppy)->heads);
}

int mfm_get_tracks_per_disk(floppy_image *floppy)
{
	return int(get_tag(floppy)->tracks);
}

} // namespace

uint64_t oric_mfm_track_offset(uint32_t heads, uint32_t tracks, uint32_t geometry, uint32_t head, uint32_t track)
{
	const uint64_t index = geometry == 1 ? uint64_t(head) * tracks + track : uint64_t(track) * heads + head;
	return ORIC_MFM_HEADER_SIZE + index * ORIC_MFM_TRACK_SIZE;
}

floppy_error oric_mfm_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[ORIC_MFM_HEADER_SIZE] = {};
	floppy_image_read(floppy, header, 0, sizeof(header));
	const uint64_t size = image_size(le32(header + 8), le32(header + 12));
	*vote = std::memcmp(header, "MFM_DISK", 8) == 0 && size != 0 && floppy_image_size(floppy) == size ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error oric_mfm_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	uint8_t header[ORIC_MFM_HEADER_SIZE] = {};
	floppy_image_read(floppy, header, 0, sizeof(header));
	const uint32_t heads = le32(header + 8);
	const uint32_t tracks = le32(header + 12);
	// heads and tracks are answered as int; every track must have an offset
	if (heads > uint32_t(INT32_MAX) || tracks > uint32_t(INT32_MAX) || image_size(heads, tracks) == 0)
		return floppy_refuse("Invalid MFM_DISK header: too many sides or tracks");

	mfm_tag *tag = static_cast<mfm_tag *>(floppy_create_tag(floppy, sizeof(mfm_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	std::memset(tag, 0, sizeof(*tag));
	tag->heads = heads;
	tag->tracks = tracks;
	tag->geometry = le32(header + 16);
	tag->track_size = ORIC_MFM_TRACK_SIZE;

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = mfm_read_sector;
	format->write_sector = mfm_write_sector;
	format->read_indexed_sector = mfm_read_indexed_sector;
	format->write_indexed_sector = mfm_write_indexed_sector;
	format->get_sector_length = mfm_get_sector_length;
	format->get_indexed_sector_info = mfm_get_indexed_sector_info;
	format->get_heads_per_disk = mfm_get_heads_per_disk;
	format->get_tracks_per_disk = mfm_get_tracks_per_disk;
	return FLOPPY_ERROR_SUCCESS;
}

const floppy_format floppyoptions_oric[] = {
	FLOPPY_OPTIONS_ORIC_MFM
	{ "oric", "dsk", "Oric disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[80]S[9]L[512]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
