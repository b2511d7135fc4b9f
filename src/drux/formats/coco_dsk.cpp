// coco_dsk.cpp - Color Computer disk images.
#include "coco_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/utils.h"
#include "lib/util/byteord.h"

#include <cstring>
#include <ctime>
#include <vector>

/* ----- JVC ----- */

namespace {

// A plain dump of the H, T, S, F and L options.
void geometry_from_options(option_resolution *params, basicdsk_geometry *geometry)
{
	std::memset(geometry, 0, sizeof(*geometry));
	geometry->heads = option_resolution_lookup_int(params, 'H');
	geometry->tracks = option_resolution_lookup_int(params, 'T');
	geometry->sectors = option_resolution_lookup_int(params, 'S');
	geometry->first_sector_id = option_resolution_lookup_int(params, 'F');
	geometry->sector_length = uint32_t(option_resolution_lookup_int(params, 'L'));
}

// Size codes beyond 8 make sectors that do not fit the track arithmetic.
constexpr int JVC_MAX_SIZE_CODE = 8;

bool coco_jvc_decode_header(floppy_image *floppy, uint64_t size, basicdsk_geometry *geometry)
{
	std::memset(geometry, 0, sizeof(*geometry));
	if (size >= 0x100000000ull)
		return false;
	const int header_size = int(size % 256);
	uint8_t header[256];
	floppy_image_read(floppy, header, 0, size_t(header_size));

	int sectors = 18, heads = 1, size_code = 1, first = 1, attributes = 0;
	if (header_size > 0)
		sectors = header[0];
	if (header_size > 1)
		heads = header[1];
	if (header_size > 2)
		size_code = header[2];
	if (header_size > 3)
		first = header[3];
	if (header_size > 4)
		attributes = header[4];
	if (sectors == 0 || heads == 0 || attributes != 0 || size_code > JVC_MAX_SIZE_CODE)
		return false;
	const uint32_t sector_length = 128u << size_code;
	if ((size - uint64_t(header_size)) % sector_length != 0)
		return false;

	geometry->heads = heads;
	geometry->sectors = sectors;
	geometry->first_sector_id = first;
	geometry->sector_length = sector_length;
	geometry->offset = uint64_t(header_size);
	geometry->tracks = int((size - uint64_t(header_size)) / uint64_t(sectors) / uint64_t(heads) / sector_length);
	if (geometry->tracks < 35)
		geometry->tracks = 35;
	return true;
}

} // anonymous namespace

floppy_error coco_jvc_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	basicdsk_geometry geometry;
	*vote = coco_jvc_decode_header(floppy, floppy_image_size(floppy), &geometry) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_jvc_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	if (params != nullptr)
	{
		geometry_from_options(params, &geometry);

		// the shortest header that says what differs from the defaults
		uint8_t header[4];
		int header_size = 0;
		header[0] = uint8_t(geometry.sectors);
		header[1] = uint8_t(geometry.heads);
		header[2] = uint8_t(log2_exact(geometry.sector_length / 128));
		header[3] = uint8_t(geometry.first_sector_id);
		if (geometry.sectors != 18)
			header_size = 1;
		if (geometry.heads != 1)
			header_size = 2;
		if (geometry.sector_length != 256)
			header_size = 3;
		if (geometry.first_sector_id != 1)
			header_size = 4;
		floppy_image_write(floppy, header, 0, size_t(header_size));
		geometry.offset = uint64_t(header_size);
	}
	else if (!coco_jvc_decode_header(floppy, floppy_image_size(floppy), &geometry))
		return FLOPPY_ERROR_INVALIDIMAGE;
	return basicdsk_construct(floppy, &geometry);
}

/* ----- OS-9 ----- */

namespace {

bool coco_os9_decode_header(floppy_image *floppy, basicdsk_geometry *geometry)
{
	uint8_t header[32];
	floppy_image_read(floppy, header, 0, sizeof(header));
	const uint32_t total = get_be24(&header[0]);
	const int sides = (header[16] & 1) ? 2 : 1;
	const uint32_t sectors = get_be16(&header[17]);
	if (sectors == 0 || total != sides * sectors * (total / sectors / uint32_t(sides)))
		return false;
	std::memset(geometry, 0, sizeof(*geometry));
	geometry->heads = sides;
	geometry->sectors = int(sectors);
	geometry->tracks = int(total / sectors / uint32_t(sides));
	geometry->first_sector_id = 1;
	geometry->sector_length = 256;
	return true;
}

floppy_error coco_os9_post_format(floppy_image *floppy, option_resolution *params)
{
	const int heads = option_resolution_lookup_int(params, 'H');
	const int tracks = option_resolution_lookup_int(params, 'T');
	const int sectors = option_resolution_lookup_int(params, 'S');
	const uint32_t total = uint32_t(heads) * uint32_t(tracks) * uint32_t(sectors);
	const uint32_t map_bytes = (total + 7) / 8;

	const std::time_t now = std::time(nullptr);
	std::tm local = {};
	localtime_r(&now, &local);

	uint8_t sector[4][256] = {};
	uint8_t *s = sector[0];
	put_be24(&s[0], total);
	s[3] = uint8_t(sectors);
	put_be16(&s[4], uint16_t(map_bytes));
	s[7] = 1;
	s[10] = 2;
	s[13] = 0xff;
	s[14] = uint8_t(floppy_rand());
	s[15] = uint8_t(floppy_rand());
	s[16] = uint8_t(2 + (heads == 2 ? 1 : 0));
	put_be16(&s[17], uint16_t(sectors));
	s[26] = uint8_t(local.tm_year);
	s[27] = uint8_t(local.tm_mon + 1);
	s[28] = uint8_t(local.tm_mday);
	s[29] = uint8_t(local.tm_hour);
	s[30] = uint8_t(local.tm_min);
	s[31] = 0xa0;

	s = sector[1];
	s[0] = 0xff;
	s[1] = 0xc0;
	if (total % 8 != 0 && total / 8 < 256)
		s[total / 8] = uint8_t(0xff >> (total % 8));

	s = sector[2];
	s[0] = 0xbf;
	s[3] = uint8_t(local.tm_year);
	s[4] = uint8_t(local.tm_mon + 1);
	s[5] = uint8_t(local.tm_mday);
	s[6] = uint8_t(local.tm_hour);
	s[7] = uint8_t(local.tm_min);
	s[8] = 2;
	s[12] = 0x40;
	s[13] = uint8_t(local.tm_year % 100);
	s[14] = uint8_t(local.tm_mon);
	s[15] = uint8_t(local.tm_mday);
	s[18] = 3;
	s[20] = 7;

	s = sector[3];
	s[0] = 0x2e;
	s[1] = 0xae;
	s[31] = 2;
	s[32] = 0xae;
	s[63] = 2;

	for (int i = 0; i < 4; i++)
	{
		floppy_error err = floppy_write_sector(floppy, 0, 0, i + 1, 0, sector[i], 256, 0);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
	}
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

floppy_error coco_os9_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	basicdsk_geometry geometry;
	*vote = coco_os9_decode_header(floppy, &geometry) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_os9_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	if (params != nullptr)
	{
		geometry_from_options(params, &geometry);
	}
	else if (!coco_os9_decode_header(floppy, &geometry))
		return FLOPPY_ERROR_INVALIDIMAGE;
	floppy_error err = basicdsk_construct(floppy, &geometry);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_callbacks(floppy)->post_format = coco_os9_post_format;
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- VDK ----- */

namespace {

bool coco_vdk_decode_header(floppy_image *floppy, basicdsk_geometry *geometry)
{
	uint8_t header[12];
	floppy_image_read(floppy, header, 0, sizeof(header));
	if (header[0] != 'd' || header[1] != 'k' || header[5] != 0x10 || (header[11] & 7) != 0)
		return false;
	const uint32_t header_length = get_le16(&header[2]);
	const int tracks = header[8], heads = header[9];
	if (floppy_image_size(floppy) != header_length + uint64_t(tracks) * heads * 18 * 256)
		return false;
	std::memset(geometry, 0, sizeof(*geometry));
	geometry->heads = heads;
	geometry->tracks = tracks;
	geometry->sectors = 18;
	geometry->first_sector_id = 1;
	geometry->sector_length = 256;
	geometry->offset = header_length;
	return true;
}

} // anonymous namespace

floppy_error coco_vdk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	basicdsk_geometry geometry;
	*vote = coco_vdk_decode_header(floppy, &geometry) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_vdk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	if (params != nullptr)
	{
		std::memset(&geometry, 0, sizeof(geometry));
		geometry.heads = option_resolution_lookup_int(params, 'H');
		geometry.tracks = option_resolution_lookup_int(params, 'T');
		geometry.sectors = 18;
		geometry.first_sector_id = 1;
		geometry.sector_length = 256;
		geometry.offset = 12;
		const uint8_t header[12] = { 'd', 'k', 12, 0, 0x10, 0x10, 0, 0, uint8_t(geometry.tracks), uint8_t(geometry.heads), 0, 0 };
		floppy_image_write(floppy, header, 0, sizeof(header));
	}
	else if (!coco_vdk_decode_header(floppy, &geometry))
		return FLOPPY_ERROR_INVALIDIMAGE;
	return basicdsk_construct(floppy, &geometry);
}

/* ----- DMK ----- */

namespace {

constexpr int DMK_HEADER = 16;
constexpr int DMK_POINTERS = 64;
constexpr uint16_t DMK_ID_CRC_START = 0xcdb4;     // three A1 bytes already counted
constexpr uint16_t DMK_DATA_CRC_START = 0xe295;   // the same, and FB

struct dmk_tag
{
	int      heads;
	int      tracks;
	uint32_t track_size;
};

dmk_tag *get_dmk_tag(floppy_image *floppy)
{
	return static_cast<dmk_tag *>(floppy_tag(floppy));
}

int coco_dmk_get_heads_per_disk(floppy_image *floppy)
{
	return get_dmk_tag(floppy)->heads;
}

int coco_dmk_get_tracks_per_disk(floppy_image *floppy)
{
	return get_dmk_tag(floppy)->tracks;
}

uint32_t coco_dmk_get_track_size(floppy_image *floppy, int, int)
{
	return get_dmk_tag(floppy)->track_size;
}

floppy_error coco_dmk_get_track_data_offset(floppy_image *, int, int, uint64_t *offset)
{
	*offset = 65;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_get_offset(floppy_image *floppy, int head, int track, uint64_t *offset)
{
	dmk_tag *tag = get_dmk_tag(floppy);
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	*offset = (uint64_t(track) * uint64_t(tag->heads) + uint64_t(head)) * tag->track_size + DMK_HEADER;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer, size_t buflen)
{
	uint64_t at;
	floppy_error err = coco_dmk_get_offset(floppy, head, track, &at);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_image_read(floppy, buffer, at + offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                  size_t buflen)
{
	uint64_t at;
	floppy_error err = coco_dmk_get_offset(floppy, head, track, &at);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_image_write(floppy, buffer, at + offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

// 128 x 2^code; a code past any 32-bit size gives one that no track holds
uint32_t dmk_sector_size(uint8_t code)
{
	return code <= 24 ? 128u << code : UINT32_MAX;
}

// A sector found in a cached track: its ID and its data.
struct dmk_sector
{
	uint8_t *track;
	size_t   track_length;
	size_t   id;       // offset of the FE
	size_t   data;     // offset of the first data byte
	uint32_t size;
};

floppy_error coco_dmk_seek_sector_in_track(floppy_image *floppy, int head, int track, int sector, bool indexed,
                                           bool dirtify, dmk_sector *found)
{
	if (head < 0 || head >= get_dmk_tag(floppy)->heads || track < 0 || track >= get_dmk_tag(floppy)->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	void *data;
	size_t length;
	floppy_error err = floppy_load_track(floppy, head, track, dirtify ? 1 : 0, &data, &length);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t *t = static_cast<uint8_t *>(data);
	if (length < DMK_POINTERS * 2)
		return FLOPPY_ERROR_SEEKERROR;

	int counted = 0;
	for (int i = 0; i < DMK_POINTERS; i++)
	{
		const uint16_t pointer = get_le16(&t[i * 2]);
		if (pointer == 0)
			return FLOPPY_ERROR_SEEKERROR;
		const size_t id = pointer & 0x3fff;
		if (id + 7 > length)
			continue;
		if (ccitt_crc16(DMK_ID_CRC_START, &t[id], 5) != get_be16(&t[id + 5]))
			continue;
		const bool match = indexed ? (counted++ == sector) : (t[id + 3] == sector);
		if (!match)
			continue;

		// the data mark: one or more A1 bytes, then FB, within 80 bytes
		int a1 = 0;
		size_t pos = id + 7;
		size_t data_start = 0;
		for (size_t n = 0; n < 80 && pos < length; n++, pos++)
		{
			if (t[pos] == 0xa1)
				a1++;
			else if (t[pos] == 0xfb && a1 > 0)
			{
				data_start = pos + 1;
				break;
			}
			else
				a1 = 0;
		}
		if (data_start == 0)
			return FLOPPY_ERROR_SEEKERROR;
		const uint32_t size = dmk_sector_size(t[id + 4]);
		if (data_start + size + 2 > length)
			return FLOPPY_ERROR_INVALIDIMAGE;
		found->track = t;
		found->track_length = length;
		found->id = id;
		found->data = data_start;
		found->size = size;
		return FLOPPY_ERROR_SUCCESS;
	}
	return FLOPPY_ERROR_SEEKERROR;
}

floppy_error dmk_read(floppy_image *floppy, int head, int track, int sector, bool indexed, void *buffer, size_t buflen)
{
	dmk_sector s;
	floppy_error err = coco_dmk_seek_sector_in_track(floppy, head, track, sector, indexed, false, &s);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (ccitt_crc16(DMK_DATA_CRC_START, &s.track[s.data], s.size) != get_be16(&s.track[s.data + s.size]))
		return FLOPPY_ERROR_INVALIDIMAGE;
	std::memcpy(buffer, &s.track[s.data], (buflen < s.size) ? buflen : s.size);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dmk_write(floppy_image *floppy, int head, int track, int sector, bool indexed, const void *buffer,
                       size_t buflen)
{
	dmk_sector s;
	floppy_error err = coco_dmk_seek_sector_in_track(floppy, head, track, sector, indexed, true, &s);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (buflen > s.size)
		return FLOPPY_ERROR_INTERNAL;
	std::memcpy(&s.track[s.data], buffer, buflen);
	put_be16(&s.track[s.data + s.size], ccitt_crc16(DMK_DATA_CRC_START, &s.track[s.data], s.size));
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return dmk_read(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error coco_dmk_read_indexed_sector(floppy_image *floppy, int head, int track, int sector, void *buffer,
                                          size_t buflen)
{
	return dmk_read(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error coco_dmk_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                   size_t buflen, int)
{
	return dmk_write(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error coco_dmk_write_indexed_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                           size_t buflen, int)
{
	return dmk_write(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error coco_dmk_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	dmk_sector s;
	floppy_error err = coco_dmk_seek_sector_in_track(floppy, head, track, sector, false, false, &s);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (sector_length != nullptr)
		*sector_length = s.size;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index,
                                              int *cylinder, int *side, int *sector, uint32_t *sector_length,
                                              unsigned long *flags)
{
	if (sector_index < 0 || sector_index > 31)
		return FLOPPY_ERROR_SEEKERROR;
	if (head < 0 || head >= get_dmk_tag(floppy)->heads || track < 0 || track >= get_dmk_tag(floppy)->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	void *data;
	size_t length;
	floppy_error err = floppy_load_track(floppy, head, track, 0, &data, &length);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	const uint8_t *t = static_cast<const uint8_t *>(data);
	if (length < DMK_POINTERS * 2)
		return FLOPPY_ERROR_SEEKERROR;
	const uint16_t pointer = get_le16(&t[sector_index * 2]);
	const size_t id = pointer & 0x3fff;
	if (pointer == 0 || id + 5 > length)
		return FLOPPY_ERROR_SEEKERROR;
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, t[id + 1], t[id + 2], t[id + 3], dmk_sector_size(t[id + 4]), 0);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_format_track(floppy_image *floppy, int head, int track, option_resolution *params)
{
	const int sectors = option_resolution_lookup_int(params, 'S');
	const int sector_length = option_resolution_lookup_int(params, 'L');
	const int interleave = option_resolution_lookup_int(params, 'I');
	const int first = option_resolution_lookup_int(params, 'F');
	const uint32_t track_size = get_dmk_tag(floppy)->track_size;
	if (sectors > DMK_POINTERS || sectors <= 0 || track_size < uint32_t(sectors * (sector_length + 82) + 160))
		return FLOPPY_ERROR_SUCCESS;

	void *data;
	size_t length;
	floppy_error err = floppy_load_track(floppy, head, track, 1, &data, &length);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t *t = static_cast<uint8_t *>(data);
	if (length < track_size)
		return FLOPPY_ERROR_INTERNAL;

	// sector numbers by interleave
	std::vector<int> slots(size_t(sectors), -1);
	int position = 0;
	for (int n = first; n < first + sectors;)
	{
		if (slots[size_t(position)] < 0)
		{
			slots[size_t(position)] = n++;
			position = (position + interleave + 1) % sectors;
		}
		else
			position = (position + 1) % sectors;
	}

	std::memset(t, 0, DMK_POINTERS * 2);
	std::memset(t + 128, 0x4e, 32);
	size_t pos = 160;
	const uint8_t size_code = uint8_t(log2_exact(uint32_t(sector_length / 128)));
	const uint8_t filler = floppy_get_filler(floppy);
	auto put = [&](uint8_t value, size_t count) {
		std::memset(t + pos, value, count);
		pos += count;
	};
	for (int i = 0; i < sectors; i++)
	{
		put(0x00, 8);
		put(0xa1, 3);
		put_le16(&t[i * 2], uint16_t(pos | 0x8000));
		const size_t id = pos;
		t[pos++] = 0xfe;
		t[pos++] = uint8_t(track);
		t[pos++] = uint8_t(head);
		t[pos++] = uint8_t(slots[size_t(i)]);
		t[pos++] = size_code;
		put_be16(&t[pos], ccitt_crc16(DMK_ID_CRC_START, &t[id], 5));
		pos += 2;
		put(0x4e, 22);
		put(0x00, 12);
		put(0xa1, 3);
		const size_t mark = pos;
		t[pos++] = 0xfb;
		put(filler, size_t(sector_length));
		put_be16(&t[pos], ccitt_crc16(DMK_ID_CRC_START, &t[mark], size_t(sector_length) + 1));
		pos += 2;
		put(0x4e, 24);
	}
	std::memset(t + pos, 0x4e, track_size - pos);
	return FLOPPY_ERROR_SUCCESS;
}

void coco_dmk_install(floppy_image *floppy)
{
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = coco_dmk_read_sector;
	format->write_sector = coco_dmk_write_sector;
	format->read_indexed_sector = coco_dmk_read_indexed_sector;
	format->write_indexed_sector = coco_dmk_write_indexed_sector;
	format->read_track = coco_dmk_read_track;
	format->write_track = coco_dmk_write_track;
	format->format_track = coco_dmk_format_track;
	format->get_heads_per_disk = coco_dmk_get_heads_per_disk;
	format->get_tracks_per_disk = coco_dmk_get_tracks_per_disk;
	format->get_track_size = coco_dmk_get_track_size;
	format->get_sector_length = coco_dmk_get_sector_length;
	format->get_indexed_sector_info = coco_dmk_get_indexed_sector_info;
	format->get_track_data_offset = coco_dmk_get_track_data_offset;
}

} // anonymous namespace

floppy_error coco_dmk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[DMK_HEADER];
	floppy_image_read(floppy, header, 0, sizeof(header));
	const uint64_t heads = (header[4] & 0x10) ? 1 : 2;
	*vote = (uint64_t(header[1]) * get_le16(&header[2]) * heads + DMK_HEADER == floppy_image_size(floppy)) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error coco_dmk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	dmk_tag *tag = static_cast<dmk_tag *>(floppy_create_tag(floppy, sizeof(dmk_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	uint8_t header[DMK_HEADER] = {};
	if (params != nullptr)
	{
		tag->heads = option_resolution_lookup_int(params, 'H');
		tag->tracks = option_resolution_lookup_int(params, 'T');
		const int sectors = option_resolution_lookup_int(params, 'S');
		const int sector_length = option_resolution_lookup_int(params, 'L');
		tag->track_size = uint32_t((sector_length + 82) * sectors + 316);
		header[1] = uint8_t(tag->tracks);
		put_le16(&header[2], uint16_t(tag->track_size));
		header[4] = (tag->heads == 1) ? 0x10 : 0x00;
		floppy_image_write(floppy, header, 0, sizeof(header));
	}
	else
	{
		floppy_image_read(floppy, header, 0, sizeof(header));
		tag->heads = (header[4] & 0x10) ? 1 : 2;
		tag->tracks = header[1];
		tag->track_size = get_le16(&header[2]);
	}
	coco_dmk_install(floppy);
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- the lists ----- */

FLOPPY_OPTIONS_START(coco)
	{ "coco_jvc", "dsk", "CoCo JVC disk image", coco_jvc_identify, coco_jvc_construct,
	  "H[1]-2T[35]-255S1-[18]-255L128/[256]/512/1024F0-[1]" },
	{ "coco_os9", "os9", "CoCo OS-9 disk image", coco_os9_identify, coco_os9_construct,
	  "H[1]-2T[35]-255S1-[18]-255L[256]F[1]" },
	{ "coco_vdk", "vdk", "CoCo VDK disk image", coco_vdk_identify, coco_vdk_construct, "H[1]-2T[35]-255S[18]L[256]F[1]" },
	{ "coco_dmk", "dsk,dmk", "CoCo DMK disk image", coco_dmk_identify, coco_dmk_construct,
	  "H[1]-2T[35]-255S1-[18]L128/[256]/512/1024/2048/4096/8192I0-[6]-17F0-[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

FLOPPY_OPTIONS_START(trs80)
	{ "trs80_dmk", "dsk,dmk", "TRS-80 DMK disk image", coco_dmk_identify, coco_dmk_construct,
	  "H[1]-2T[35]-255S1-[18]L128/[256]/512/1024/2048/4096/8192I0-[6]-17F0-[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
