// z80ne_dsk.cpp - Z80NE DMK disk images.
//
// Offsets into a track record are raw; the track's logical bytes sit at
// every other raw byte, so a logical field of n bytes spans 2 n raw bytes.
#include "z80ne_dsk.h"

#include "drux/formats/fmtdefs.h"
#include "drux/utils.h"
#include "lib/util/byteord.h"

#include <cstring>
#include <vector>

namespace {

constexpr int HEADER = 16;
constexpr int POINTERS = 64;
constexpr uint32_t TABLE_BYTES = 2 * POINTERS;
constexpr uint32_t DATA_OFFSET = 129;
constexpr uint32_t ID_RAW = 14;       // FE, track, head, sector, size, CRC: 7 logical bytes
constexpr uint32_t ID_REACH = 86;     // the ID and the data-mark search window
constexpr int MARK_WINDOW = 63;

struct z80ne_tag
{
	int32_t  heads;
	int32_t  tracks;
	uint32_t track_length;
};

z80ne_tag *tag_of(floppy_image *floppy) { return static_cast<z80ne_tag *>(floppy_tag(floppy)); }

uint32_t track_length_for(int sectors, int sector_length)
{
	return uint32_t(2 * sectors * (sector_length + 45) + 508);
}

uint8_t size_code(int sector_length)
{
	const int units = sector_length / 128;
	for (int code = 0; code < 8; code++)
		if (units == (1 << code) && sector_length % 128 == 0)
			return uint8_t(code);
	return 0xff;
}

uint64_t sector_length_of(uint8_t code) { return uint64_t(128) << (code & 0x1f); }

void put_doubled(uint8_t *raw, const uint8_t *logical, size_t count)
{
	for (size_t i = 0; i < count; i++)
		raw[2 * i] = raw[2 * i + 1] = logical[i];
}

void get_logical(const uint8_t *raw, uint8_t *logical, size_t count)
{
	for (size_t i = 0; i < count; i++)
		logical[i] = raw[2 * i];
}

floppy_error record_offset(floppy_image *floppy, int head, int track, uint64_t *offset)
{
	const z80ne_tag *tag = tag_of(floppy);
	if (head < 0 || track < 0 || head >= tag->heads || track >= tag->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	*offset = HEADER + (uint64_t(track) * uint64_t(tag->heads) + uint64_t(head)) * tag->track_length;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error z80ne_dmk_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer,
                                  size_t buflen)
{
	uint64_t at;
	const floppy_error err = record_offset(floppy, head, track, &at);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_read(floppy, buffer, at + offset, buflen);
	return err;
}

floppy_error z80ne_dmk_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                   size_t buflen)
{
	uint64_t at;
	const floppy_error err = record_offset(floppy, head, track, &at);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_write(floppy, buffer, at + offset, buflen);
	return err;
}

int z80ne_dmk_get_heads_per_disk(floppy_image *floppy) { return tag_of(floppy)->heads; }
int z80ne_dmk_get_tracks_per_disk(floppy_image *floppy) { return tag_of(floppy)->tracks; }
uint32_t z80ne_dmk_get_track_size(floppy_image *floppy, int, int) { return tag_of(floppy)->track_length; }

floppy_error z80ne_dmk_get_track_data_offset(floppy_image *, int, int, uint64_t *offset)
{
	*offset = DATA_OFFSET;
	return FLOPPY_ERROR_SUCCESS;
}

// The raw position of the data-mark pattern (eight 0x00, then the mark
// twice) at start + 0 .. 62, trying 0xFB, 0xFA and 0xF8 in turn; -1 for none.
long z80ne_dmk_find_mark(const uint8_t *record, uint32_t start, uint8_t *mark)
{
	for (uint8_t m : { uint8_t(0xfb), uint8_t(0xfa), uint8_t(0xf8) })
		for (int k = 0; k < MARK_WINDOW; k++)
		{
			const uint8_t *p = record + start + k;
			bool zeros = true;
			for (int i = 0; i < 8 && zeros; i++)
				zeros = p[i] == 0x00;
			if (zeros && p[8] == m && p[9] == m)
			{
				*mark = m;
				return long(start) + k;
			}
		}
	return -1;
}

struct found_sector
{
	uint8_t *record;
	uint32_t mark;      // raw position of the first copy of the data mark
	uint32_t length;
};

floppy_error load_record(floppy_image *floppy, int head, int track, bool dirty, uint8_t **record, uint32_t *length)
{
	void *data = nullptr;
	size_t size = 0;
	const floppy_error err = floppy_load_track(floppy, head, track, dirty ? 1 : 0, &data, &size);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	*record = static_cast<uint8_t *>(data);
	*length = uint32_t(size);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error z80ne_dmk_seek_sector(floppy_image *floppy, int head, int track, int sector, bool by_index, bool dirty,
                                   found_sector *found)
{
	uint8_t *r;
	uint32_t n;
	const floppy_error err = load_record(floppy, head, track, dirty, &r, &n);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	int index = sector;
	for (int i = 0; i < POINTERS; i++)
	{
		const uint32_t p = get_le16(&r[2 * i]) & 0x3fff;
		if (p == 0)
			return FLOPPY_ERROR_SEEKERROR;
		if (p + ID_RAW >= n)
			continue;
		if (p + ID_REACH >= n)
			return FLOPPY_ERROR_SEEKERROR;
		uint8_t id[7];
		get_logical(&r[p], id, sizeof(id));
		if (ccitt_crc16(0xffff, id, 5) != get_be16(&id[5]))
			continue;
		if (by_index ? index-- != 0 : id[3] != sector)
			continue;
		uint8_t mark;
		const long pattern = z80ne_dmk_find_mark(r, p + ID_RAW, &mark);
		if (pattern < 0)
			return FLOPPY_ERROR_SEEKERROR;
		const uint64_t length = sector_length_of(id[4]);
		if (uint64_t(pattern) + 8 + 2 * (length + 3) > n)
			return FLOPPY_ERROR_INVALIDIMAGE;
		found->record = r;
		found->mark = uint32_t(pattern + 8);
		found->length = uint32_t(length);
		return FLOPPY_ERROR_SUCCESS;
	}
	return FLOPPY_ERROR_SEEKERROR;
}

floppy_error read_sector(floppy_image *floppy, int head, int track, int sector, bool by_index, void *buffer,
                         size_t buflen)
{
	found_sector s;
	const floppy_error err = z80ne_dmk_seek_sector(floppy, head, track, sector, by_index, false, &s);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	std::vector<uint8_t> field(s.length + 3);
	get_logical(&s.record[s.mark], field.data(), field.size());
	if (ccitt_crc16(0xffff, field.data(), s.length + 1) != get_be16(&field[s.length + 1]))
		return FLOPPY_ERROR_INVALIDIMAGE;
	std::memcpy(buffer, &field[1], buflen < s.length ? buflen : s.length);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error write_sector(floppy_image *floppy, int head, int track, int sector, bool by_index, const void *buffer,
                          size_t buflen, int deleted)
{
	found_sector s;
	const floppy_error err = z80ne_dmk_seek_sector(floppy, head, track, sector, by_index, true, &s);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (buflen > s.length)
		return FLOPPY_ERROR_INTERNAL;
	std::vector<uint8_t> field(s.length + 3, 0x00);
	field[0] = deleted ? 0xfa : 0xfb;
	std::memcpy(&field[1], buffer, buflen);
	put_be16(&field[s.length + 1], ccitt_crc16(0xffff, field.data(), s.length + 1));
	put_doubled(&s.record[s.mark], field.data(), field.size());
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error z80ne_dmk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return read_sector(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error z80ne_dmk_read_indexed_sector(floppy_image *floppy, int head, int track, int index, void *buffer,
                                           size_t buflen)
{
	return read_sector(floppy, head, track, index, true, buffer, buflen);
}

floppy_error z80ne_dmk_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                    size_t buflen, int deleted)
{
	return write_sector(floppy, head, track, sector, false, buffer, buflen, deleted);
}

floppy_error z80ne_dmk_write_indexed_sector(floppy_image *floppy, int head, int track, int index, const void *buffer,
                                            size_t buflen, int deleted)
{
	return write_sector(floppy, head, track, index, true, buffer, buflen, deleted);
}

floppy_error z80ne_dmk_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *length)
{
	found_sector s;
	const floppy_error err = z80ne_dmk_seek_sector(floppy, head, track, sector, false, false, &s);
	if (err == FLOPPY_ERROR_SUCCESS && length != nullptr)
		*length = s.length;
	return err;
}

// The index counts raw table slots, and the ID's CRC is not checked.
floppy_error z80ne_dmk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int index, int *cylinder,
                                               int *side, int *sector, uint32_t *length, unsigned long *flags)
{
	if (index < 0 || index >= POINTERS)
		return FLOPPY_ERROR_SEEKERROR;
	uint8_t *r;
	uint32_t n;
	const floppy_error err = load_record(floppy, head, track, false, &r, &n);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	const uint32_t p = get_le16(&r[2 * index]) & 0x3fff;
	if (p == 0 || p + ID_REACH >= n)
		return FLOPPY_ERROR_SEEKERROR;
	uint8_t mark;
	if (z80ne_dmk_find_mark(r, p + ID_RAW, &mark) < 0)
		return FLOPPY_ERROR_SEEKERROR;
	floppy_sector_info_out(cylinder, side, sector, length, flags, r[p + 2], r[p + 4], r[p + 6],
	                       uint32_t(sector_length_of(r[p + 8])), mark == 0xfb ? 0 : ID_FLAG_DELETED_DATA);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error z80ne_dmk_format_track(floppy_image *floppy, int head, int track, option_resolution *params)
{
	const int sectors = option_resolution_lookup_int(params, 'S');
	const int sector_length = option_resolution_lookup_int(params, 'L');
	const int interleave = option_resolution_lookup_int(params, 'I');
	const int first_id = option_resolution_lookup_int(params, 'F');
	if (sectors > POINTERS || sectors < 0 || sector_length < 0 || interleave < 0)
		return FLOPPY_ERROR_INTERNAL;
	const uint32_t n = tag_of(floppy)->track_length;
	if (n < track_length_for(sectors, sector_length))
		return FLOPPY_ERROR_NOSPACE;
	uint8_t *r;
	uint32_t length;
	const floppy_error err = load_record(floppy, head, track, true, &r, &length);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;

	// physical slot -> sector ID
	std::vector<int> ids(size_t(sectors), -1);
	int g = 0;
	for (int i = 0; i < sectors; i++)
	{
		while (ids[size_t(g)] >= 0)
			g = (g + 1) % sectors;
		ids[size_t(g)] = first_id + i;
		g = (g + interleave + 1) % sectors;
	}

	std::memset(r, 0, TABLE_BYTES);
	std::memset(&r[128], 0xff, 52);
	std::memset(&r[180], 0x00, 12);
	std::vector<uint8_t> s(size_t(sector_length) + 45);
	const uint8_t filler = floppy_get_filler(floppy);
	uint32_t pos = 192;
	for (int i = 0; i < sectors; i++)
	{
		put_le16(&r[2 * i], uint16_t(pos));
		s[0] = 0xfe;
		s[1] = uint8_t(track);
		s[2] = uint8_t(head);
		s[3] = uint8_t(ids[size_t(i)]);
		s[4] = size_code(sector_length);
		put_be16(&s[5], ccitt_crc16(0xffff, s.data(), 5));
		std::memset(&s[7], 0xff, 11);
		std::memset(&s[18], 0x00, 6);
		s[24] = 0xfb;
		std::memset(&s[25], filler, size_t(sector_length));
		put_be16(&s[25 + sector_length], ccitt_crc16(0xffff, &s[24], size_t(sector_length) + 1));
		std::memset(&s[27 + sector_length], 0xff, 12);
		std::memset(&s[39 + sector_length], 0x00, 6);
		put_doubled(&r[pos], s.data(), s.size());
		pos += uint32_t(2 * s.size());
	}
	if (sectors > 0)
		pos -= 36;
	std::memset(&r[pos], 0xff, n - pos);
	return FLOPPY_ERROR_SUCCESS;
}

void install(floppy_image *floppy)
{
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = z80ne_dmk_read_sector;
	format->write_sector = z80ne_dmk_write_sector;
	format->read_indexed_sector = z80ne_dmk_read_indexed_sector;
	format->write_indexed_sector = z80ne_dmk_write_indexed_sector;
	format->read_track = z80ne_dmk_read_track;
	format->write_track = z80ne_dmk_write_track;
	format->format_track = z80ne_dmk_format_track;
	format->get_heads_per_disk = z80ne_dmk_get_heads_per_disk;
	format->get_tracks_per_disk = z80ne_dmk_get_tracks_per_disk;
	format->get_track_size = z80ne_dmk_get_track_size;
	format->get_sector_length = z80ne_dmk_get_sector_length;
	format->get_indexed_sector_info = z80ne_dmk_get_indexed_sector_info;
	format->get_track_data_offset = z80ne_dmk_get_track_data_offset;
}

} // anonymous namespace

floppy_error z80ne_dmk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t head[HEADER + TABLE_BYTES];
	floppy_image_read(floppy, head, 0, sizeof(head));
	const uint32_t heads = (head[4] & 0x10) ? 1 : 2;
	const uint32_t expected = HEADER + uint32_t(head[1]) * get_le16(&head[2]) * heads;
	int ids = 0;
	while (ids < POINTERS && (get_le16(&head[HEADER + 2 * ids]) & 0x3fff) != 0)
		ids++;
	*vote = (int64_t(floppy_image_size(floppy)) == int64_t(expected) ? 90 : 0) + (ids == 10 ? 10 : 0);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error z80ne_dmk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	z80ne_tag tag;
	uint8_t header[HEADER] = {};
	if (params != nullptr)
	{
		tag.heads = option_resolution_lookup_int(params, 'H');
		tag.tracks = option_resolution_lookup_int(params, 'T');
		tag.track_length = track_length_for(option_resolution_lookup_int(params, 'S'),
		                                    option_resolution_lookup_int(params, 'L'));
		header[1] = uint8_t(tag.tracks);
		put_le16(&header[2], uint16_t(tag.track_length));
		header[4] = tag.heads == 2 ? 0x00 : 0x10;
		floppy_image_write(floppy, header, 0, sizeof(header));
	}
	else
	{
		floppy_image_read(floppy, header, 0, sizeof(header));
		tag.heads = (header[4] & 0x10) ? 1 : 2;
		tag.tracks = header[1];
		tag.track_length = get_le16(&header[2]);
		// a header whose records the file cannot hold
		if (tag.tracks == 0)
			return floppy_refuse("the header gives no tracks");
		if (tag.track_length < DATA_OFFSET)
			return floppy_refuse("the track record is shorter than its pointer table");
		if (floppy_image_size(floppy) < HEADER + uint64_t(tag.tracks) * uint64_t(tag.heads) * tag.track_length)
			return floppy_refuse("the file is shorter than its header's tracks");
	}
	z80ne_tag *stored = static_cast<z80ne_tag *>(floppy_create_tag(floppy, sizeof(z80ne_tag)));
	if (stored == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	*stored = tag;
	install(floppy);
	return FLOPPY_ERROR_SUCCESS;
}

// clang-format off
FLOPPY_OPTIONS_START(z80ne)
	{ "z80ne_dmk", "zmk", "Z80NE DMK disk image", z80ne_dmk_identify, z80ne_dmk_construct, "H[1]T[40]S[10]L[256]I[1]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on
