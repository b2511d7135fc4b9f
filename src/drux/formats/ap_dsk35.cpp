// ap_dsk35.cpp - Apple 3.5-inch disk images.
//
// GCR stream of a sector (768 bytes, sector s from byte 768 s):
//   0-41 seven times FF FF 3F CF F3 FC, 42 FF, 43-45 D5 AA 96, 46 track,
//   47 sector, 48 side (20 head 1, + 1 from track 64), 49 format,
//   50 checksum, 51-52 DE AA, 53 FF, 54-57 3F CF F3 FC, 58-60 D5 AA AD,
//   61 sector, 62-760 699 data nibbles, 761-764 checksums, 765-766 DE AA,
//   767 FF.
#include "ap_dsk35.h"

#include "drux/formats/ap2_dsk.h"
#include "drux/formats/fmtdefs.h"
#include "lib/util/byteord.h"

#include <cstring>
#include <vector>

namespace {

// Gives sector and track access to Apple 3.5-inch images in three containers. Each construct
// function works out where data and tags lie, by parsing a header, from the file size or from
// creation options, and install stores that in the floppy's tag next to the callbacks. From then
// on the containers are handled alike: sector calls turn an address into an index and an offset, a
// track read encodes the sectors as a GCR stream, and a track write searches a stream for sectors
// and stores what it finds. The callbacks depend on the stored tag, so install has to come first.
constexpr int TRACKS = 80;
constexpr int SECTOR_BYTES = 512;
constexpr int TAG_BYTES = 12;
constexpr int STREAM_BYTES = 768;
constexpr int HEADER_DC = 84;
constexpr int HEADER_2IMG = 64;
// 800 sectors of 512 bytes: 16 tracks in each of five zones, 16 x (12 + 11 + 10 + 9 + 8) = 800.
constexpr uint32_t SIDE_BYTES = 409600;

// The layout of one open image, kept for as long as its callbacks are in use. A tag_size of zero
// means the image stores no sector tags, and a data_offset of zero that it has no header.
struct apple35_tag
{
	uint32_t data_offset;
	uint32_t data_size;
	uint8_t  format_byte;
	uint8_t  sides;
	uint8_t  is_1440k;
	uint32_t tag_offset;
	uint32_t tag_size;
};

apple35_tag *get_tag(floppy_image *floppy)
{
	return static_cast<apple35_tag *>(floppy_tag(floppy));
}

// Loses one sector every 16 tracks: 12 on tracks 0-15, 8 on tracks 64-79. Holds for tracks 0-79
// only.
int zone_sectors(int track)
{
	return 12 - track / 16;
}

// Index of (head, track, sector) in the data area.
uint32_t sector_index(floppy_image *floppy, int head, int track, int sector)
{
	const apple35_tag *tag = get_tag(floppy);
	// High-density tracks all have 18 sectors, so the index is a plain product.
	if (tag->is_1440k)
		return uint32_t((track * tag->sides + head) * 18 + sector);
	// Both sides of a track lie together, head 0 first. On a two-sided disk, head 1, track 17,
	// sector 3: 16 x 12 + 11 = 203 sectors below on each side, 406 on both, then 11 for head 0 and
	// 3, which makes 420.
	uint32_t below = 0;
	for (int t = 0; t < track; t++)
		below += uint32_t(zone_sectors(t));
	return below * tag->sides + (head == 1 ? uint32_t(zone_sectors(track)) : 0) + uint32_t(sector);
}

floppy_error check_address(floppy_image *floppy, int head, int track, int sector)
{
	// The track is tested before the sector count is derived from it, as the zone formula means
	// nothing outside 0-79.
	if (track < 0 || track >= TRACKS || head < 0 || head >= get_tag(floppy)->sides || sector < 0 ||
	    sector >= apple35_sectors_per_track(floppy, track))
		return FLOPPY_ERROR_SEEKERROR;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple35_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	floppy_error err = check_address(floppy, head, track, sector);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Tags are stored apart from the data, so sectors follow each other every 512 bytes. buflen is
	// passed on as given and should not exceed one sector.
	floppy_image_read(floppy, buffer, get_tag(floppy)->data_offset + uint64_t(sector_index(floppy, head, track, sector)) * SECTOR_BYTES, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple35_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                  size_t buflen, int)
{
	floppy_error err = check_address(floppy, head, track, sector);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_image_write(floppy, buffer, get_tag(floppy)->data_offset + uint64_t(sector_index(floppy, head, track, sector)) * SECTOR_BYTES, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

// The track nibble has room for six bits only, so bit 6 of the track travels here. Track 70 on
// head 1 is written as track 6, side 21.
int side_value(int head, int track)
{
	return (head ? 0x20 : 0x00) | (track >= 64 ? 1 : 0);
}

const uint8_t *table()
{
	return apple2_disk_bytes;
}

// Format bytes beyond the table's 64 entries are taken modulo 64.
uint8_t gcr(int value)
{
	return table()[value & 0x3f];
}

floppy_error apple35_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer, size_t buflen)
{
	if (track < 0 || track >= TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	uint8_t *out = static_cast<uint8_t *>(buffer);
	// The buffer is filled before the head is checked, so a wrong head returns an error and a
	// buffer of FF.
	std::memset(out, 0xff, buflen);
	const apple35_tag *tag = get_tag(floppy);
	if (head < 0 || head >= tag->sides)
		return FLOPPY_ERROR_SEEKERROR;
	// The copy below takes positions modulo buflen, which must not be zero.
	if (buflen == 0)
		return FLOPPY_ERROR_SUCCESS;

	// Read bit by bit, these six bytes are five FF disk bytes: the last three each have two zero
	// bits in front, and two more zeros end the group. The zeros let a reader that started in
	// mid-byte slip into step.
	static const uint8_t sync[6] = { 0xff, 0xff, 0x3f, 0xcf, 0xf3, 0xfc };
	const int sectors = apple35_sectors_per_track(floppy, track);
	const int side = side_value(head, track);
	for (int s = 0; s < sectors; s++)
	{
		// Zeroed, so that the 12 tag bytes encode as zeros when the image has none for this
		// sector.
		uint8_t block[TAG_BYTES + SECTOR_BYTES] = {};
		const uint32_t index = sector_index(floppy, head, track, s);
		if (uint64_t(index) * TAG_BYTES < tag->tag_size)
			floppy_image_read(floppy, block, tag->tag_offset + uint64_t(index) * TAG_BYTES, TAG_BYTES);
		floppy_image_read(floppy, block + TAG_BYTES, tag->data_offset + uint64_t(index) * SECTOR_BYTES, SECTOR_BYTES);

		uint8_t stream[STREAM_BYTES];
		std::memset(stream, 0xff, sizeof(stream));
		for (int i = 0; i < 7; i++)
			std::memcpy(&stream[i * 6], sync, 6);
		stream[43] = 0xd5;
		stream[44] = 0xaa;
		stream[45] = 0x96;
		stream[46] = gcr(track & 0x3f);
		stream[47] = gcr(s);
		stream[48] = gcr(side);
		stream[49] = gcr(tag->format_byte);
		// The XOR of track, sector, side and format, cut to six bits. The write side tests the
		// same sum.
		stream[50] = gcr((track ^ s ^ side ^ tag->format_byte) & 0x3f);
		stream[51] = 0xde;
		stream[52] = 0xaa;
		std::memcpy(&stream[54], &sync[2], 4);
		stream[58] = 0xd5;
		stream[59] = 0xaa;
		stream[60] = 0xad;
		stream[61] = gcr(s);
		uint8_t checksum[4];
		apple35_sony_nibblize(block, &stream[62], checksum);
		// The checksums come back as six-bit values, unlike the data nibbles, and still need the
		// table.
		for (int i = 0; i < 4; i++)
			stream[761 + i] = gcr(checksum[i]);
		stream[765] = 0xde;
		stream[766] = 0xaa;

		// Sector s begins at byte 768 s. A track of the size reported by apple35_get_track_size
		// has 32 bytes for each sector left over at its end, and they stay FF; a shorter buffer
		// wraps round and overwrites its start.
		const size_t at = size_t(s) * STREAM_BYTES;
		for (size_t i = 0; i < STREAM_BYTES; i++)
			out[(at + i) % buflen] = stream[i];
	}
	return FLOPPY_ERROR_SUCCESS;
}

// Sectors are found by their marks at any bit position, not by their place in the buffer. One that
// is not found keeps its contents in the image, and the result is still success. The head is
// checked only when a sector is stored.
floppy_error apple35_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                 size_t buflen)
{
	if (track < 0 || track >= TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	const apple35_tag *tag = get_tag(floppy);
	const uint8_t *in = static_cast<const uint8_t *>(buffer);
	// a stream without a one bit holds no byte at all
	bool any = false;
	for (size_t i = 0; i < buflen && !any; i++)
		any = in[i] != 0;
	if (!any)
		return FLOPPY_ERROR_SUCCESS;
	const int sectors = apple35_sectors_per_track(floppy, track);
	const int side = side_value(head, track);
	// The scan goes round more than once and meets the same sector again; the first copy is the
	// one stored.
	std::vector<bool> written(size_t(sectors), false);

	uint32_t position = 0;
	uint64_t counted = 0;
	// A disk byte takes at least eight bits, so this many of them cover the buffer at least twice.
	// A sector that runs over the end is thus read on from the start of the buffer.
	const uint64_t limit = uint64_t(buflen) * 2;
	auto next = [&]() {
		counted++;
		return apple_gcr_read_byte(in, buflen, &position);
	};
	// Yields 0-63, or FF for a byte outside the table. FF equals none of the expected track, side
	// or checksum values, so such a byte fails those tests.
	auto value = [&](uint8_t b) { return apple2_disk_byte_value(b); };

	// Any mismatch goes back to looking for D5, from the byte after the one that failed.
	while (counted < limit)
	{
		if (next() != 0xd5)
			continue;
		if (next() != 0xaa)
			continue;
		if (next() != 0x96)
			continue;
		const uint8_t t = value(next());
		if (t != (track & 0x3f))
			continue;
		const uint8_t s = value(next());
		if (s == 0xff || s >= sectors)
			continue;
		if (value(next()) != side)
			continue;
		// The format byte is taken as it comes and only enters the checksum; it is not compared
		// with the image's own.
		const uint8_t f = value(next());
		if (value(next()) != ((t ^ s ^ side ^ f) & 0x3f))
			continue;
		if (next() != 0xde)
			continue;
		if (next() != 0xaa)
			continue;
		uint8_t b;
		// Skips the FF sync bytes between address and data field, however many there are. The
		// count ends the loop if nothing else follows.
		do
			b = next();
		while (b == 0xff && counted < limit);
		if (b != 0xd5 || next() != 0xaa || next() != 0xad)
			continue;
		if (value(next()) != s)
			continue;

		// These are table values, not disk bytes, as apple35_sony_denibblize expects.
		uint8_t nibbles[699];
		for (int i = 0; i < 699; i++)
			nibbles[i] = value(apple_gcr_read_byte(in, buflen, &position));
		counted += 700;
		// Passes over the four checksums, DE AA and the closing FF.
		for (int i = 0; i < 7; i++)
			apple_gcr_read_byte(in, buflen, &position);
		// Tested only after the data field has been read, so the search resumes behind it and not
		// inside it.
		if (written[s])
			continue;
		written[s] = true;

		uint8_t block[TAG_BYTES + SECTOR_BYTES];
		apple35_sony_denibblize(nibbles, block);
		floppy_error err = apple35_write_sector(floppy, head, track, s, block + TAG_BYTES, SECTOR_BYTES, 0);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
		const uint32_t index = sector_index(floppy, head, track, s);
		// Images without tags have a tag_size of zero, and the 12 decoded tag bytes are then
		// dropped.
		if (uint64_t(index) * TAG_BYTES < tag->tag_size)
			floppy_image_write(floppy, block, tag->tag_offset + uint64_t(index) * TAG_BYTES, TAG_BYTES);
	}
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple35_get_sector_length(floppy_image *, int, int, int, uint32_t *sector_length)
{
	*sector_length = SECTOR_BYTES;
	return FLOPPY_ERROR_SUCCESS;
}

int apple35_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->sides;
}

int apple35_get_tracks_per_disk(floppy_image *)
{
	return TRACKS;
}

// 800 bytes for each sector, against the 768 that its stream takes: 9,600 on track 0, 6,400 on
// track 79. A track outside the disk has size 0.
uint32_t apple35_get_track_size(floppy_image *floppy, int, int track)
{
	if (track < 0 || track >= TRACKS)
		return 0;
	if (get_tag(floppy)->is_1440k)
		return 14400;
	return uint32_t(apple35_sectors_per_track(floppy, track)) * 800;
}

// Copies the values into memory attached to the floppy, so callers may pass a local variable. If
// that memory cannot be had, no callback is changed.
floppy_error install(floppy_image *floppy, const apple35_tag &values)
{
	apple35_tag *tag = static_cast<apple35_tag *>(floppy_create_tag(floppy, sizeof(apple35_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	*tag = values;
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = apple35_read_sector;
	format->write_sector = apple35_write_sector;
	format->read_track = apple35_read_track;
	format->write_track = apple35_write_track;
	format->get_sector_length = apple35_get_sector_length;
	format->get_heads_per_disk = apple35_get_heads_per_disk;
	format->get_tracks_per_disk = apple35_get_tracks_per_disk;
	format->get_track_size = apple35_get_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- DiskCopy ----- */

bool dc_parse(floppy_image *floppy, apple35_tag *tag)
{
	const uint64_t size = floppy_image_size(floppy);
	if (size < HEADER_DC)
		return false;
	uint8_t header[HEADER_DC];
	floppy_image_read(floppy, header, 0, sizeof(header));
	const uint32_t data_size = get_be32(&header[64]);
	const uint32_t tag_size = get_be32(&header[68]);
	// The three parts have to add up to the file size exactly, for two sides 84 + 819,200 + 19,200
	// = 838,484. The sum is made in 64 bits and cannot wrap.
	if (header[0] >= 64 || header[82] != 1 || size != uint64_t(HEADER_DC) + data_size + tag_size)
		return false;
	if (data_size != SIDE_BYTES && data_size != 2 * SIDE_BYTES)
		return false;
	std::memset(tag, 0, sizeof(*tag));
	tag->data_offset = HEADER_DC;
	tag->data_size = data_size;
	tag->sides = (data_size == SIDE_BYTES) ? 1 : 2;
	tag->format_byte = header[81];
	// The tags follow the data directly, in the same sector order.
	tag->tag_offset = HEADER_DC + data_size;
	tag->tag_size = tag_size;
	return true;
}

/* ----- 2IMG ----- */

bool range_fits(const uint8_t *field, uint64_t size)
{
	return uint64_t(get_le32(field)) + get_le32(field + 4) <= size;
}

bool img2_parse(floppy_image *floppy, apple35_tag *tag)
{
	const uint64_t size = floppy_image_size(floppy);
	if (size < HEADER_2IMG)
		return false;
	uint8_t header[HEADER_2IMG];
	floppy_image_read(floppy, header, 0, sizeof(header));
	if (std::memcmp(header, "2IMG", 4) != 0 || get_le32(&header[12]) > 2)
		return false;
	if (!range_fits(&header[24], size) || !range_fits(&header[32], size) || !range_fits(&header[40], size))
		return false;
	// No tag area is recorded for this container, so sector tags read as zeros and are not stored.
	std::memset(tag, 0, sizeof(*tag));
	tag->data_offset = get_le32(&header[24]);
	tag->data_size = get_le32(&header[28]);
	tag->sides = (tag->data_size == SIDE_BYTES) ? 1 : 2;
	tag->format_byte = (tag->sides == 1) ? 2 : 34;
	return true;
}

} // anonymous namespace

int apple35_sectors_per_track(floppy_image *floppy, int track)
{
	return get_tag(floppy)->is_1440k ? 18 : zone_sectors(track);
}

// Takes 174 groups of three bytes and a last one of two, 524 in all, and makes 174 x 4 + 3 = 699
// nibbles. nib receives disk bytes, checksum four values still to be encoded.
void apple35_sony_nibblize(const uint8_t *in, uint8_t *nib, uint8_t *checksum)
{
	unsigned c1 = 0, c2 = 0, c3 = 0;
	int n = 0;
	for (int i = 0; i <= 174; i++)
	{
		// c1 is rotated left, and the bit that comes round is also added to c3: 81 becomes 03 with
		// a carry of 1.
		const unsigned carry = (c1 >> 7) & 1;
		c1 = ((c1 << 1) | carry) & 0xff;
		unsigned v = in[3 * i];
		c3 += v + carry;
		const unsigned b1 = v ^ c1;
		v = in[3 * i + 1];
		c2 += v;
		// The overflow of each sum moves into the next, from c3 to c2 and from c2 to c1. Each byte
		// is XORed with a sum that depends on the bytes before it, so this order is part of the
		// format.
		if (c3 > 0xff)
		{
			c3 -= 0x100;
			c2++;
		}
		const unsigned b2 = v ^ c3;
		unsigned b3 = 0;
		if (i != 174)
		{
			v = in[3 * i + 2];
			c1 = (c1 + v) & 0xff;
			if (c2 > 0xff)
			{
				c2 -= 0x100;
				c1 = (c1 + 1) & 0xff;
			}
			b3 = v ^ c2;
		}
		// The top two bits of the three bytes share the first nibble. C1, 40 and 80 give 30 | 04 |
		// 02 = 36, followed by 01, 00 and 00.
		nib[n++] = gcr(int(((b1 >> 6) << 4) | ((b2 >> 6) << 2) | (b3 >> 6)));
		nib[n++] = gcr(int(b1 & 0x3f));
		nib[n++] = gcr(int(b2 & 0x3f));
		if (i != 174)
			nib[n++] = gcr(int(b3 & 0x3f));
	}
	// Here c3 has the highest pair and c1 the lowest, the reverse of the data groups.
	checksum[0] = uint8_t((c1 >> 6) | ((c2 & 0xc0) >> 4) | ((c3 >> 6) << 4));
	checksum[1] = uint8_t(c3 & 0x3f);
	checksum[2] = uint8_t(c2 & 0x3f);
	checksum[3] = uint8_t(c1 & 0x3f);
}

// Reverses apple35_sony_nibblize from table values, not disk bytes. The sums are rebuilt from the
// decoded bytes, so every byte has to be recovered before it is added.
void apple35_sony_denibblize(const uint8_t *v, uint8_t *out)
{
	unsigned c1 = 0, c2 = 0, c3 = 0;
	int n = 0;
	for (int i = 0; i <= 174; i++)
	{
		const unsigned w = v[n++];
		const unsigned p = v[n++];
		const unsigned q = v[n++];
		// The last group has three nibbles; a fourth would lie beyond the 699.
		const unsigned r = (i != 174) ? v[n++] : 0;
		const unsigned b1 = (((w >> 4) & 3) << 6) | (p & 0x3f);
		const unsigned b2 = (((w >> 2) & 3) << 6) | (q & 0x3f);
		const unsigned b3 = ((w & 3) << 6) | (r & 0x3f);

		const unsigned carry = (c1 >> 7) & 1;
		c1 = ((c1 << 1) | carry) & 0xff;
		out[3 * i] = uint8_t(b1 ^ c1);
		c3 += out[3 * i] + carry;
		out[3 * i + 1] = uint8_t(b2 ^ (c3 & 0xff));
		// out holds 524 bytes, and the last group ends at byte 523.
		if (i == 174)
			break;
		// c3 still has its ninth bit here, and that is the carry. Masking it before this line
		// would lose it; the same goes for c2 two lines on.
		c2 += out[3 * i + 1] + (c3 > 0xff ? 1 : 0);
		out[3 * i + 2] = uint8_t(b3 ^ (c2 & 0xff));
		c3 &= 0xff;
		c1 = (c1 + out[3 * i + 2] + (c2 > 0xff ? 1 : 0)) & 0xff;
		c2 &= 0xff;
	}
}

// 1,474,560 is the high-density size, 80 x 2 x 18 x 512.
floppy_error apple35_raw_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	*vote = (size == SIDE_BYTES || size == 2 * SIDE_BYTES || size == 1474560) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple35_raw_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	apple35_tag tag = {};
	// With options the geometry comes from the head count, and nothing is written here; without
	// them the file size decides. The high-density layout is chosen only by size.
	if (params != nullptr)
	{
		const int heads = option_resolution_lookup_int(params, 'H');
		if (heads != 1 && heads != 2)
			return FLOPPY_ERROR_INVALIDIMAGE;
		tag.sides = uint8_t(heads);
		tag.data_size = uint32_t(heads) * SIDE_BYTES;
	}
	else
	{
		const uint64_t size = floppy_image_size(floppy);
		if (size == SIDE_BYTES)
			tag.sides = 1;
		else if (size == 2 * SIDE_BYTES)
			tag.sides = 2;
		else if (size == 1474560)
		{
			tag.sides = 2;
			tag.is_1440k = 1;
		}
		else
			return FLOPPY_ERROR_INVALIDIMAGE;
		tag.data_size = uint32_t(size);
	}
	tag.format_byte = (tag.sides == 1) ? 2 : 34;
	return install(floppy, tag);
}

floppy_error apple35_dc_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	apple35_tag tag;
	*vote = dc_parse(floppy, &tag) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

// A new image is first written in full and then parsed like an existing one, so both cases end
// with the same checks.
floppy_error apple35_dc_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
	{
		const int heads = option_resolution_lookup_int(params, 'H');
		uint8_t header[HEADER_DC] = {};
		put_be32(&header[64], uint32_t(heads) * SIDE_BYTES);
		// 800 tags of 12 bytes for each side.
		put_be32(&header[68], uint32_t(heads) * 9600);
		header[80] = (heads == 2) ? 1 : 0;
		header[82] = 1;
		floppy_image_write(floppy, header, 0, sizeof(header));
		// The data and tag areas have to exist before dc_parse, which compares the header's sizes
		// with the size of the file.
		floppy_image_write_filler(floppy, 0, sizeof(header), size_t(heads) * (SIDE_BYTES + 9600));
	}
	apple35_tag tag;
	if (!dc_parse(floppy, &tag))
		return FLOPPY_ERROR_INVALIDIMAGE;
	return install(floppy, tag);
}

floppy_error apple35_2img_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	apple35_tag tag;
	*vote = img2_parse(floppy, &tag) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple35_2img_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	apple35_tag tag = {};
	if (params != nullptr)
	{
		const int heads = option_resolution_lookup_int(params, 'H');
		uint8_t header[HEADER_2IMG] = {};
		std::memcpy(header, "2IMG", 4);
		put_le16(&header[8], HEADER_2IMG);
		// The data length counted in 512-byte blocks, 800 for each side.
		put_le32(&header[20], uint32_t(heads) * 800);
		put_le32(&header[24], HEADER_2IMG);
		put_le32(&header[28], uint32_t(heads) * SIDE_BYTES);
		floppy_image_write(floppy, header, 0, sizeof(header));
		floppy_image_write_filler(floppy, 0, sizeof(header), size_t(heads) * SIDE_BYTES);
		if (heads != 1 && heads != 2)
			return FLOPPY_ERROR_INVALIDIMAGE;
		// For a new image the tag is filled from the values just written; only an existing image
		// goes through img2_parse.
		tag.data_offset = HEADER_2IMG;
		tag.data_size = uint32_t(heads) * SIDE_BYTES;
		tag.sides = uint8_t(heads);
		tag.format_byte = (heads == 1) ? 2 : 34;
	}
	else if (!img2_parse(floppy, &tag))
		return FLOPPY_ERROR_INVALIDIMAGE;
	return install(floppy, tag);
}

// Each entry macro brings its own trailing comma, so the lists below name them without separators.
#define APPLE35_RAW \
	{ "apple35_raw", "dsk,img,image", "Apple raw 3.5\" disk image", apple35_raw_identify, apple35_raw_construct, \
	  "H[1]-2T[80]L[512]F[0]" },
#define APPLE35_DC \
	{ "apple35_dc", "dc,dsk,img,image", "Apple DiskCopy disk image", apple35_dc_identify, apple35_dc_construct, \
	  "H[1]-2T[80]L[512]F[0]" },
#define APPLE35_2IMG \
	{ "apple35_2img", "2img,2mg", "Apple ][gs 2IMG disk image", apple35_2img_identify, apple35_2img_construct, \
	  "H[1]-2T[80]L[512]F[0]" },

// clang-format off
const floppy_format floppy_options_apple35_mac[] = {
	APPLE35_RAW
	APPLE35_DC
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on

// clang-format off
const floppy_format floppy_options_apple35_iigs[] = {
	APPLE35_RAW
	APPLE35_DC
	APPLE35_2IMG
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on
