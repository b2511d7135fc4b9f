// imd_dsk.cpp - ImageDisk images.
#include "imd_dsk.h"

#include "drux/formats/fmtdefs.h"

#include <cstring>
#include <vector>

namespace {

// Gives read-only access to the sectors of an ImageDisk file. Construct walks the file once,
// refuses a malformed one, and notes in the tag where each track header starts. The callbacks then
// go from that table to the track's header and maps, and step through its sector records to the
// one wanted. The tag also carries the sector size of the track located last, so a track must be
// located before that size is read.
constexpr int MAX_TRACKS = 84;
constexpr int MAX_SIZE_CODE = 8;

struct imd_tag
{
	int      heads;
	int      tracks;
	uint32_t sector_size;
	uint64_t track_offsets[MAX_TRACKS * 2];   // 2 x cylinder + head; 0: none
};

imd_tag *get_tag(floppy_image *floppy)
{
	return static_cast<imd_tag *>(floppy_tag(floppy));
}

int imd_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int imd_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

// Bytes of a sector record of that type.
uint64_t record_bytes(uint8_t type, uint32_t sector_size)
{
	// With 512-byte sectors, types 1, 3, 5 and 7 take 513 bytes, type 0 takes its type byte alone,
	// and the others take 2.
	if (type == 0)
		return 1;
	if (type <= 7 && (type & 1))
		return 1 + uint64_t(sector_size);
	return 2;
}

uint32_t size_of_code(uint8_t code)
{
	// Code 0 is 128 bytes, 2 is 512 and 8 is 32768; a larger code gives 0 instead of a longer
	// shift.
	return (code <= MAX_SIZE_CODE) ? (128u << code) : 0;
}

// Where the sector records of a track start, with its header.
struct imd_track
{
	uint8_t  header[5];
	uint64_t maps;      // the numbering map
	uint64_t records;   // the first sector record
};

floppy_error imd_locate_track(floppy_image *floppy, int head, int track, imd_track *t)
{
	imd_tag *tag = get_tag(floppy);
	// tracks also counts headers whose cylinder the table cannot index, so it can exceed the table
	// and MAX_TRACKS needs its own test.
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || track >= MAX_TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	const uint64_t offset = tag->track_offsets[track * 2 + head];
	if (offset == 0)
		return FLOPPY_ERROR_SEEKERROR;
	floppy_image_read(floppy, t->header, offset, 5);
	const int n = t->header[3];
	t->maps = offset + 5;
	// Each optional map adds n bytes. With 9 sectors and only the cylinder map, the records start
	// 5 + 9 + 9 = 23 bytes after the header's start.
	t->records = t->maps + n + ((t->header[2] & 0x80) ? n : 0) + ((t->header[2] & 0x40) ? n : 0);
	// Kept for imd_get_sector_length, which reads it straight after locating the track.
	tag->sector_size = size_of_code(t->header[4]);
	return FLOPPY_ERROR_SUCCESS;
}

// Records differ in length, so the position is found by walking those before it. With 512-byte
// sectors and types 1 and 2 first, the third record lies 513 + 2 = 515 bytes after the first.
floppy_error imd_dsk_get_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *offset)
{
	imd_track t;
	floppy_error err = imd_locate_track(floppy, head, track, &t);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (sector < 0 || sector >= t.header[3])
		return FLOPPY_ERROR_SEEKERROR;
	const uint32_t size = size_of_code(t.header[4]);
	uint64_t at = t.records;
	for (int i = 0; i < sector; i++)
	{
		uint8_t type;
		floppy_image_read(floppy, &type, at, 1);
		at += record_bytes(type, size);
	}
	*offset = at;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error imd_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	floppy_error err = imd_dsk_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t record[2];
	floppy_image_read(floppy, record, offset, 2);
	const uint8_t type = record[0];
	if (type == 0)
		return FLOPPY_ERROR_SUCCESS;
	if (type <= 7 && (type & 1))
		floppy_image_read(floppy, buffer, offset + 1, buflen);
	else
		std::memset(buffer, record[1], buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error imd_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset;
	floppy_error err = imd_dsk_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// The size is current because imd_dsk_get_offset has just located this track and stored it.
	if (sector_length != nullptr)
		*sector_length = get_tag(floppy)->sector_size;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error imd_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	imd_track t;
	floppy_error err = imd_locate_track(floppy, head, track, &t);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	const int n = t.header[3];
	if (sector_index < 0 || sector_index >= n)
		return FLOPPY_ERROR_SEEKERROR;
	// The header's cylinder and head hold for every sector unless a map below replaces them.
	uint8_t number, cyl = t.header[1], hd = uint8_t(t.header[2] & 1), type;
	floppy_image_read(floppy, &number, t.maps + uint64_t(sector_index), 1);
	uint64_t map = t.maps + uint64_t(n);
	if (t.header[2] & 0x80)
	{
		floppy_image_read(floppy, &cyl, map + uint64_t(sector_index), 1);
		// The head map follows the cylinder map when there is one and otherwise takes its place,
		// so map moves on only here.
		map += uint64_t(n);
	}
	if (t.header[2] & 0x40)
		floppy_image_read(floppy, &hd, map + uint64_t(sector_index), 1);
	floppy_image_read(floppy, &type, t.records, 1);
	// the first record's type stands for the whole track
	const int bits = type - 1;
	// Type 3 leaves bits at 2, deleted data; type 5 leaves 4, a CRC error; type 7 leaves 6, both.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, cyl, hd, number, size_of_code(t.header[4]), ((bits & 2) ? ID_FLAG_DELETED_DATA : 0) | ((bits & 4) ? ID_FLAG_CRC_ERROR_IN_DATA_FIELD : 0));
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

floppy_error imd_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	char header[3];
	floppy_image_read(floppy, header, 0, 3);
	*vote = (std::memcmp(header, "IMD", 3) == 0) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error imd_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	imd_tag *tag = static_cast<imd_tag *>(floppy_create_tag(floppy, sizeof(imd_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// The zeros matter: an offset of 0 means no track, both to the duplicate test below and to
	// imd_locate_track.
	std::memset(tag, 0, sizeof(*tag));
	tag->heads = 1;

	const uint64_t size = floppy_image_size(floppy);
	uint64_t pos = 0;
	uint8_t byte = 0;
	// Stops just past the 0x1A. Without one, pos reaches the end and the disk has no tracks. At
	// least one byte is consumed before any track, so a real track offset is never 0.
	while (pos < size)
	{
		floppy_image_read(floppy, &byte, pos++, 1);
		if (byte == 0x1a)
			break;
	}
	while (pos < size)
	{
		uint8_t header[5];
		if (size - pos < 5)
			return floppy_refuse("Invalid IMD file: a track header is cut short");
		floppy_image_read(floppy, header, pos, 5);
		// bytes past the last track read as more tracks: a mode no track
		// has, or a track given twice, is not taken for one
		if (header[0] > 5)
			return floppy_refuse("Invalid IMD file: a track of unknown mode");
		if (header[2] & 1)
			tag->heads = 2;
		// tracks the table cannot index are skipped, not located
		if (header[1] < MAX_TRACKS)
		{
			// Cylinder 40, head 1 is entry 81; cylinder 83, head 1 is 167, the last.
			uint64_t &offset = tag->track_offsets[header[1] * 2 + (header[2] & 1)];
			if (offset != 0)
				return floppy_refuse("Invalid IMD file: a track is given twice");
			offset = pos;
		}
		const int n = header[3];
		const uint32_t sector_size = size_of_code(header[4]);
		pos += 5 + uint64_t(n) + ((header[2] & 0x80) ? n : 0) + ((header[2] & 0x40) ? n : 0);
		for (int i = 0; i < n; i++)
		{
			uint8_t type;
			if (pos >= size)
				return floppy_refuse("Invalid IMD file: a track's sectors are cut short");
			floppy_image_read(floppy, &type, pos, 1);
			pos += record_bytes(type, sector_size);
		}
		// The test in the loop covers only where a record starts; this one catches a last record,
		// or the maps of a track without sectors, running past the end.
		if (pos > size)
			return floppy_refuse("Invalid IMD file: a track's sectors are cut short");
		tag->tracks++;
	}
	// Track headers were counted over both heads: 160 headers make 80 tracks.
	if (tag->heads == 2)
		tag->tracks /= 2;

	// The callbacks go in only after the whole file has passed, so they can rely on the table.
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = imd_read_sector;
	format->read_indexed_sector = imd_read_sector;
	format->get_sector_length = imd_get_sector_length;
	format->get_heads_per_disk = imd_get_heads_per_disk;
	format->get_tracks_per_disk = imd_get_tracks_per_disk;
	format->get_indexed_sector_info = imd_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}
