// dsk_dsk.cpp - CPC disk images.
//
//   disk information block (256 bytes)     track information block (256)
//   0   "MV - CPC" or "EXTENDED"           20  size code (standard form)
//   48  tracks                             21  sectors
//   49  sides                              24 + 8 i  C H R N ST1 ST2 length
//   50  track size (standard)
//   52 + i  record i size / 256 (extended)
#include "dsk_dsk.h"

#include "drux/formats/fmtdefs.h"

#include "lib/util/byteord.h"

#include <cstdio>
#include <cstring>

namespace {

// Locates sectors in standard and extended CPC images and reads or overwrites them in place.
// Construction adds up the track record sizes once and keeps the resulting offsets in a tag. Later
// calls read the track information block at such an offset, then work out where the sector lies in
// the data behind it. That step also leaves the sector's size in the tag, so the size must be
// fetched straight after the lookup. Two further constructors wrap the plain one and differ in how
// they treat a file that ends too early.
constexpr int MAX_TRACKS = 84;
constexpr int MAX_SECTOR_ENTRIES = (256 - 24) / 8;
constexpr int MAX_SIZE_CODE = 8;

// Per-image state, cleared and filled by dsk_dsk_construct. Its table has room for 84 tracks of 2
// sides, though heads and tracks keep the header's own figures.
struct dsk_tag
{
	int      disk_image_type;   // 0 standard, 1 extended
	int      heads;
	int      tracks;
	// Not a property of the disk: dsk_get_offset rewrites it for the sector it last located.
	uint32_t sector_size;
	uint64_t track_offsets[MAX_TRACKS * 2];   // 2 x track + side
	int      whole_only;   // what the file does not wholly hold is not there
	int      cut_record;   // the first track record past the file's end, or -1
};

dsk_tag *get_tag(floppy_image *floppy)
{
	return static_cast<dsk_tag *>(floppy_tag(floppy));
}

int dsk_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int dsk_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

// The track information block of a track that exists.
floppy_error dsk_get_track_info(floppy_image *floppy, int head, int track, uint8_t *block, uint64_t *track_offset)
{
	dsk_tag *tag = get_tag(floppy);
	// the table holds two sides whatever the header claims
	if (head < 0 || head >= tag->heads || head >= 2 || track < 0 || track >= tag->tracks || track >= MAX_TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	*track_offset = tag->track_offsets[track * 2 + head];
	// The 256-byte block itself must fit in the file; whether the sector data fits is checked
	// later by dsk_get_offset.
	if (tag->whole_only && *track_offset + 256 > floppy_image_size(floppy))
		return FLOPPY_ERROR_SEEKERROR;
	floppy_image_read(floppy, block, *track_offset, 256);
	return FLOPPY_ERROR_SUCCESS;
}

// Turns a place in the track's list, counted from 0, into a file offset and sets the tag's
// sector_size on the way. Reads, writes and both kinds of size query rely on its range checks.
floppy_error dsk_get_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *offset)
{
	dsk_tag *tag = get_tag(floppy);
	uint8_t block[256];
	uint64_t track_offset;
	floppy_error err = dsk_get_track_info(floppy, head, track, block, &track_offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// The block has room for (256 - 24) / 8 = 29 entries, so a larger count in byte 21 must not
	// lead to reads beyond it.
	if (sector < 0 || sector >= block[21] || sector >= MAX_SECTOR_ENTRIES)
		return FLOPPY_ERROR_SEEKERROR;

	uint64_t at = track_offset + 256;
	if (tag->disk_image_type == 0)
	{
		// Limits the shift below: code 8 gives 32,768 bytes, while a shift of 32 or more would be
		// undefined.
		if (block[20] > MAX_SIZE_CODE)
			return FLOPPY_ERROR_SEEKERROR;
		// Sectors of a standard track are equally long, so a multiplication is enough. With code 2
		// they have 512 bytes, and sector 3 starts 256 + 3 x 512 = 1,792 bytes into the record.
		tag->sector_size = 128u << block[20];
		at += uint64_t(sector) * tag->sector_size;
	}
	else
	{
		// Extended tracks store a length per sector, so those before the wanted one are added up.
		// With lengths 512, 512 and 256, sector 2 starts 256 + 1,024 = 1,280 bytes into the
		// record.
		for (int i = 0; i < sector; i++)
			at += get_le16(&block[24 + 8 * i + 6]);
		tag->sector_size = get_le16(&block[24 + 8 * sector + 6]);
	}
	if (tag->whole_only && at + tag->sector_size > floppy_image_size(floppy))
		return FLOPPY_ERROR_SEEKERROR;
	*offset = at;
	return FLOPPY_ERROR_SUCCESS;
}

// The sector argument is a place in the list, not the number R from the entry, which is why this
// function serves both the plain and the indexed callback.
floppy_error dsk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	floppy_error err = dsk_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_image_read(floppy, buffer, offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dsk_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer, size_t buflen,
                              int)
{
	uint64_t offset;
	floppy_error err = dsk_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_image_write(floppy, buffer, offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dsk_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset;
	floppy_error err = dsk_get_offset(floppy, head, track, sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Valid only because dsk_get_offset has just set it for this very sector.
	if (sector_length != nullptr)
		*sector_length = get_tag(floppy)->sector_size;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dsk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	uint64_t offset;
	floppy_error err = dsk_get_offset(floppy, head, track, sector_index, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t block[256];
	uint64_t track_offset;
	// The result can be ignored: dsk_get_offset has just made this call with the same track and
	// succeeded.
	dsk_get_track_info(floppy, head, track, block, &track_offset);
	const uint8_t *entry = &block[24 + 8 * sector_index];
	// The length reported is that of the entry's own size code N, 512 for N = 2 and 0 for codes
	// above 8, so it can differ from dsk_get_sector_length. Bit 0x40 of ST2 is the controller's
	// control mark, which stands for deleted data.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, entry[0], entry[1], entry[2], (entry[3] <= MAX_SIZE_CODE) ? (128u << entry[3]) : 0, (entry[5] & 0x40) ? ID_FLAG_DELETED_DATA : 0);
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

floppy_error dsk_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[8];
	floppy_image_read(floppy, header, 0, sizeof(header));
	*vote = (std::memcmp(header, "MV - CPC", 8) == 0 || std::memcmp(header, "EXTENDED", 8) == 0) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dsk_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	uint8_t header[256];
	if (floppy_image_size(floppy) < sizeof(header))
		return floppy_refuse("Invalid DSK file: the disk information block is cut short");
	floppy_image_read(floppy, header, 0, sizeof(header));
	dsk_tag *tag = static_cast<dsk_tag *>(floppy_create_tag(floppy, sizeof(dsk_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// Clears whole_only, so the plain form is the default, and leaves 0 in table entries that get
	// no record.
	std::memset(tag, 0, sizeof(*tag));
	tag->heads = header[49];
	tag->tracks = header[48];

	// records are laid out track 0 side 0, track 0 side 1, ...; those of
	// tracks the table cannot index are not located
	const bool standard = std::memcmp(header, "MV - CPC", 8) == 0;
	tag->disk_image_type = standard ? 0 : 1;
	// Used as a divisor below, so it is at least 1. With 0 heads the record count is 0 and the
	// table stays empty.
	const int sides = tag->heads > 0 ? tag->heads : 1;
	const int records = tag->tracks * tag->heads;
	uint64_t offset = 256;
	tag->cut_record = -1;
	for (int i = 0; i < records; i++)
	{
		const int track = i / sides;
		const int side = i % sides;
		if (track < MAX_TRACKS && side < 2)
			tag->track_offsets[track * 2 + side] = offset;
		// Standard images give one size for all tracks. Extended ones have a byte per record in
		// units of 256, so 0x13 means 4,864 bytes; the header ends after record 203, and later
		// records count as empty.
		const uint64_t size = standard ? get_le16(&header[50]) : (52 + i < 256) ? uint64_t(header[52 + i]) << 8 : 0;
		offset += size;
		// Empty records cannot be cut, and only the first cut one is kept. In a file of 5,000
		// bytes with tracks of 4,864, record 0 would end at 5,120, so cut_record becomes 0.
		if (size != 0 && offset > floppy_image_size(floppy) && tag->cut_record < 0)
			tag->cut_record = i;
	}

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = dsk_read_sector;
	format->write_sector = dsk_write_sector;
	format->read_indexed_sector = dsk_read_sector;
	format->write_indexed_sector = dsk_write_sector;
	format->get_sector_length = dsk_get_sector_length;
	format->get_heads_per_disk = dsk_get_heads_per_disk;
	format->get_tracks_per_disk = dsk_get_tracks_per_disk;
	format->get_indexed_sector_info = dsk_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// Runs the plain constructor, then refuses the image if that noted a cut record.
floppy_error dsk_dsk_construct_uncut(floppy_image *floppy, const floppy_format *format, option_resolution *params)
{
	const floppy_error err = dsk_dsk_construct(floppy, format, params);
	const dsk_tag *tag = err == FLOPPY_ERROR_SUCCESS ? get_tag(floppy) : nullptr;
	if (tag == nullptr || tag->cut_record < 0)
		return err;
	const int sides = tag->heads > 0 ? tag->heads : 1;
	// Static, so the text outlives this call; the next refusal here overwrites it.
	static char reason[120];
	// The record number is split as it was when the table was built: record 7 of a two-sided disk
	// is track 3 side 1.
	if (sides > 1)
		std::snprintf(reason, sizeof(reason),
		              "Invalid DSK file: the image is cut short: track %d side %d of %d is past the end of the file",
		              tag->cut_record / sides, tag->cut_record % sides, tag->tracks);
	else
		std::snprintf(reason, sizeof(reason),
		              "Invalid DSK file: the image is cut short: track %d of %d is past the end of the file",
		              tag->cut_record, tag->tracks);
	return floppy_refuse(reason);
}

// The flag is set last because the tag comes from dsk_dsk_construct, whose memset would clear it.
floppy_error dsk_dsk_construct_whole(floppy_image *floppy, const floppy_format *format, option_resolution *params)
{
	const floppy_error err = dsk_dsk_construct(floppy, format, params);
	if (err == FLOPPY_ERROR_SUCCESS)
		get_tag(floppy)->whole_only = 1;
	return err;
}
