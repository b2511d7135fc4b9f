// cbm_dsk.cpp - Commodore D64-family, G64 and D81 disk images.
#include "drux/formats/cbm_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Maps a 4-bit value, used as the index, to its 5-bit group code; cbm_gcr_encode looks up the high
// and then the low half of each byte here.
const uint8_t gcr_code[16] = { 0x0a, 0x0b, 0x12, 0x13, 0x0e, 0x0f, 0x16, 0x17,
                               0x09, 0x19, 0x1a, 0x1b, 0x0d, 0x1d, 0x1e, 0x15 };

// Indexed by the CBM_DOS_ enum value, so the two must keep the same order.
const char *const dos_text[] = { "1.0", "2.0", "2.5" };
// Indexed by the raw error byte of the image, 0 to 12. Codes 0 and 1 both print "00", but
// d64_read_track treats only 1 as a good sector and logs the rest.
const char *const error_text[] = { "00", "00", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "74" };

// Error bytes that change the GCR stream. Any other code is only logged, and its sector is built
// as a good one.
enum
{
	ERR_HEADER_ID = 2, ERR_NO_SYNC = 3, ERR_DATA_ID = 4, ERR_DATA_CHECKSUM = 5,
	ERR_HEADER_CHECKSUM = 9, ERR_DISK_ID = 11
};

// One known image layout. dos_tracks counts tracks per side; errors says that one byte per sector
// follows the sector data.
struct d64_size
{
	uint64_t size;
	int      dos, heads, dos_tracks;
	bool     errors;
};

// The exact file size is the key, so each size may appear only once. With errors, a size is the
// data plus its sector count: 35 tracks under DOS 2.0 hold 683 sectors, 683 * 256 = 174848, and
// 174848 + 683 = 175531.
const d64_size d64_sizes[] = {
	{ 174848, CBM_DOS_2, 1, 35, false },  { 175531, CBM_DOS_2, 1, 35, true },
	{ 196608, CBM_DOS_2, 1, 40, false },  { 197376, CBM_DOS_2, 1, 40, true },
	{ 205312, CBM_DOS_2, 1, 42, false },  { 206114, CBM_DOS_2, 1, 42, true },
	{ 176640, CBM_DOS_1, 1, 35, false },
	{ 349696, CBM_DOS_2, 2, 35, false },  { 351062, CBM_DOS_2, 2, 35, true },
	{ 533248, CBM_DOS_25, 1, 77, false }, { 1066496, CBM_DOS_25, 2, 77, false },
};

// Votes 100 on an exact size match and 0 otherwise. A mismatch is not an error, so the result is
// success either way.
floppy_error vote_size(floppy_image *floppy, int *vote, std::initializer_list<uint64_t> sizes)
{
	const uint64_t size = floppy_image_size(floppy);
	*vote = 0;
	for (uint64_t s : sizes)
		if (size == s)
			*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

// As vote_size; another size is logged and gives the open its reason.
floppy_error vote_size_or_refuse(floppy_image *floppy, int *vote, std::initializer_list<uint64_t> sizes,
                                 const char *reason)
{
	vote_size(floppy, vote, sizes);
	if (*vote == 0)
	{
		logerror("%s: %llu\n", reason, static_cast<unsigned long long>(floppy_image_size(floppy)));
		floppy_refuse(reason);
	}
	return FLOPPY_ERROR_SUCCESS;
}

// The cast holds only for images set up by d64_construct, which stores the d64_tag and installs
// the callbacks that use it.
d64_tag *get_d64(floppy_image *floppy)
{
	return static_cast<d64_tag *>(floppy_tag(floppy));
}

// The track a position holds (from 1), or 0.
int position_track(const d64_tag *tag, int position)
{
	// DOS 2.5 counts whole tracks, so position 38 is track 39. For the others position 34 is track
	// 18, while position 35 lies between two tracks and gives 0.
	if (tag->dos == CBM_DOS_25)
		return position < tag->dos_tracks ? position + 1 : 0;
	return (position % 2 == 0 && position / 2 < tag->dos_tracks) ? position / 2 + 1 : 0;
}

// Zone 3 covers the outer tracks with the most sectors. The track limits match those in
// cbm_sectors_per_track and must change with them.
int speed_zone(int dos, int track)
{
	if (dos == CBM_DOS_25)
		return track <= 39 ? 3 : track <= 53 ? 2 : track <= 64 ? 1 : 0;
	return track <= 17 ? 3 : track <= 24 ? 2 : track <= 30 ? 1 : 0;
}

// Indexes the table with position unchecked, so callers must first confirm that it is within 0 to
// CBM_TRACK_POSITIONS - 1.
bool bad_position(const d64_tag *tag, int head, int position)
{
	return head < 0 || head > 1 || tag->track_offset[head][position] == CBM_BAD_OFFSET;
}

// Encodes one group of four bytes and moves the caller's pointer on by the five bytes written.
// Blocks must therefore be built in multiples of four bytes.
void gcr_append(uint8_t *&out, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
	const uint8_t in[4] = { a, b, c, d };
	cbm_gcr_encode(in, out);
	out += 5;
}

// Builds the whole track in a local buffer, sector by sector, then copies it out. A position
// outside the table is a seek error, but one inside it without a track reads as zeros with
// success.
floppy_error d64_read_track(floppy_image *floppy, int head, int position, uint64_t, void *buffer, size_t buflen)
{
	const d64_tag *tag = get_d64(floppy);
	if (position < 0 || position >= CBM_TRACK_POSITIONS)
		return FLOPPY_ERROR_SEEKERROR;
	if (bad_position(tag, head, position))
	{
		std::memset(buffer, 0, buflen);
		return FLOPPY_ERROR_SUCCESS;
	}
	const int track = position_track(tag, position);
	// Side 1 continues the numbering of side 0 in the sector headers: with 35 tracks per side,
	// track 1 of head 1 is written as 36.
	const int header_track = track + (head == 1 ? tag->dos_tracks : 0);
	const int sectors = cbm_sectors_per_track(tag->dos, track);
	const size_t length = size_t(sectors) * CBM_SECTOR_GCR_BYTES;
	// Must come before the final copy, which writes length bytes. A 21-sector track needs 21 * 368
	// = 7728.
	if (length > buflen)
		throw emu_fatalerror("D64 track buffer too small: %u!", unsigned(buflen));

	// 29 is the highest sector count cbm_sectors_per_track returns (DOS 2.5, tracks 1 to 39), so
	// both local arrays fit any track.
	uint8_t data[29 * 256];
	floppy_image_read(floppy, data, tag->track_offset[head][position], size_t(sectors) * 256);
	uint8_t gcr[29 * CBM_SECTOR_GCR_BYTES];
	std::memset(gcr, 0x55, length);   // the tail a sector without header sync leaves
	uint8_t *out = gcr;
	uint8_t id1 = tag->id1;
	const uint8_t id2 = tag->id2;
	for (int n = 0; n < sectors; n++)
	{
		const uint8_t *sector = data + n * 256;
		// Error bytes run across the whole image, so the sector number is added to the count of
		// sectors before this track. A sector without a code gets 1, no error.
		const uint32_t index = tag->error_offset[head][position] + uint32_t(n);
		const int code = (tag->has_errors && index < tag->error_count) ? tag->error[index] : 1;
		if (code != 1)
			logerror("D64 error %s head %u track %u sector %u\n", code <= 12 ? error_text[code] : "??", unsigned(head),
			         unsigned(position), unsigned(n));
		// Done before the checksum is formed, so the header carries a different ID but still has a
		// checksum that agrees with it.
		if (code == ERR_DISK_ID)
			id1 = uint8_t(~id1);

		// Leaving out the sync shortens the sector from 368 to 363 bytes and moves all later ones
		// forward; the 0x55 fill set above covers the end of the track.
		if (code != ERR_NO_SYNC)
		{
			std::memset(out, 0xff, 5);
			out += 5;
		}
		// XOR of the other header fields: sector, track and both ID bytes. The complement below is
		// thus sure to mismatch.
		uint8_t checksum = uint8_t(n ^ header_track ^ id2 ^ id1);
		if (code == ERR_HEADER_CHECKSUM)
			checksum = uint8_t(~checksum);
		// The header is eight bytes before coding, ten after: marker, checksum, sector, track, the
		// two ID bytes in reverse order and two 0x0f fillers.
		gcr_append(out, code == ERR_HEADER_ID ? 0xff : 0x08, checksum, uint8_t(n), uint8_t(header_track));
		gcr_append(out, id2, id1, 0x0f, 0x0f);
		std::memset(out, 0x55, 9);
		out += 9;
		std::memset(out, 0xff, 5);
		out += 5;

		// The data checksum is the XOR of the 256 sector bytes; the marker byte is not part of it.
		uint8_t sum = 0;
		for (int i = 0; i < 256; i++)
			sum ^= sector[i];
		if (code == ERR_DATA_CHECKSUM)
			sum = uint8_t(~sum);
		// The marker takes one place in the first group, so the sector bytes are split 3 + 63 * 4
		// + 1. With the checksum and two zeros that makes 65 groups, or 325 GCR bytes.
		gcr_append(out, code == ERR_DATA_ID ? 0xff : 0x07, sector[0], sector[1], sector[2]);
		for (int i = 3; i < 255; i += 4)
			gcr_append(out, sector[i], sector[i + 1], sector[i + 2], sector[i + 3]);
		gcr_append(out, sector[255], sum, 0x00, 0x00);
		// Completes the sector: 5 + 10 + 9 + 5 + 325 + 14 = 368, which must stay equal to
		// CBM_SECTOR_GCR_BYTES.
		std::memset(out, 0x55, 14);
		out += 14;
	}
	// Only length bytes are written; the rest of a larger buffer is left as it was.
	std::memcpy(buffer, gcr, length);
	return FLOPPY_ERROR_SUCCESS;
}

// Installed as write_track by both the D64 and the G64 constructors.
floppy_error refuse_write(floppy_image *, int, int, uint64_t, const void *, size_t)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

int d64_heads(floppy_image *floppy) { return get_d64(floppy)->heads; }
// Gives the 84 head positions, not the DOS tracks, because the track callbacks take positions.
int d64_tracks(floppy_image *floppy) { return get_d64(floppy)->tracks; }

uint32_t d64_track_size(floppy_image *floppy, int head, int position)
{
	const d64_tag *tag = get_d64(floppy);
	// The range test must stay ahead of bad_position, which indexes by position. An empty position
	// has size 0, though d64_read_track still succeeds on it.
	if (position < 0 || position >= CBM_TRACK_POSITIONS || bad_position(tag, head, position))
		return 0;
	return uint32_t(cbm_sectors_per_track(tag->dos, position_track(tag, position))) * CBM_SECTOR_GCR_BYTES;
}

/* ----- G64 ----- */

g64_tag *get_g64(floppy_image *floppy)
{
	return static_cast<g64_tag *>(floppy_tag(floppy));
}

// Assembles the value byte by byte, so the result does not depend on the host's byte order or
// alignment.
uint32_t le32(const uint8_t *p)
{
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A track record starts with its length as a little-endian 16-bit value; the GCR bytes follow it.
uint16_t record_length(floppy_image *floppy, uint32_t offset)
{
	uint8_t b[2];
	floppy_image_read(floppy, b, offset, 2);
	return uint16_t(b[0] | b[1] << 8);
}

floppy_error g64_read_track(floppy_image *floppy, int head, int position, uint64_t, void *buffer, size_t buflen)
{
	const g64_tag *tag = get_g64(floppy);
	if (position < 0 || position >= tag->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	// An offset of 0 marks a track that is not in the image. Such a track, and any request for
	// another head, reads as zeros.
	if (head == 0 && tag->track_offset[position] != 0)
	{
		if (tag->track_size > buflen)
			throw emu_fatalerror("G64 track buffer too small: %u!", unsigned(buflen));
		// The + 2 steps over the length word at the start of the record.
		floppy_image_read(floppy, buffer, uint64_t(tag->track_offset[position]) + 2, tag->track_size);
	}
	else
		std::memset(buffer, 0, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

int g64_heads(floppy_image *) { return 1; }
int g64_tracks(floppy_image *floppy) { return get_g64(floppy)->tracks; }

// Reads the length from the file on each call; g64_construct has already checked that it lies
// inside the image.
uint32_t g64_track_size(floppy_image *floppy, int, int position)
{
	const g64_tag *tag = get_g64(floppy);
	if (position < 0 || position >= tag->tracks || tag->track_offset[position] == 0)
		return 0;
	return record_length(floppy, tag->track_offset[position]);
}

// Logs the reason and hands back the refusal's error code, so g64_construct can return the call
// directly.
floppy_error g64_refuse(const char *reason)
{
	logerror("%s\n", reason);
	return floppy_refuse(reason);
}

/* ----- D81 ----- */

uint64_t d81_sector_offset(floppy_image *, const basicdsk_geometry *geom, int track, int head, int sector)
{
	// A cylinder is 20 sectors, with head 1's ten stored before head 0's. For track 1, sector 0,
	// head 1 gives 20 * 512 = 10240 and head 0 gives 30 * 512 = 15360.
	return (uint64_t(track) * 20 + (head == 0 ? 10 : 0) + uint64_t(sector)) * geom->sector_length;
}

} // anonymous namespace

// Collects eight 5-bit codes, 40 bits, which is why the accumulator is 64 bits wide, then cuts
// them into bytes from the top. An input starting with 0x08 gives codes 0x0a and 0x09, so the
// first output byte is 0x52.
void cbm_gcr_encode(const uint8_t in[4], uint8_t out[5])
{
	uint64_t bits = 0;
	for (int i = 0; i < 4; i++)
		bits = bits << 10 | uint64_t(gcr_code[in[i] >> 4]) << 5 | gcr_code[in[i] & 0x0f];
	for (int i = 0; i < 5; i++)
		out[i] = uint8_t(bits >> (32 - 8 * i));
}

// d64_construct adds these counts up to find every track's offset, so one changed value moves all
// later tracks. DOS 1.0 differs from 2.0 only on tracks 18 to 24, with 20 sectors instead of 19.
// Tracks past the last limit get the innermost count.
int cbm_sectors_per_track(int dos, int track)
{
	if (dos == CBM_DOS_25)
		return track <= 39 ? 29 : track <= 53 ? 27 : track <= 64 ? 25 : 23;
	if (track <= 17)
		return 21;
	if (track <= 24)
		return dos == CBM_DOS_1 ? 20 : 19;
	return track <= 30 ? 18 : 17;
}

floppy_error d64_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size(floppy, vote, { 174848, 175531, 196608, 197376, 205312, 206114 });
}
floppy_error d67_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size(floppy, vote, { 176640 });
}
floppy_error d71_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size_or_refuse(floppy, vote, { 349696, 351062 }, "D71 image size is not 349,696 or 351,062 bytes");
}
floppy_error d80_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size(floppy, vote, { 533248 });
}
floppy_error d82_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size(floppy, vote, { 1066496 });
}
floppy_error d81_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	return vote_size_or_refuse(floppy, vote, { 819200 }, "D81 image size is not 819,200 bytes");
}

// Serves all five sector-dump formats: the file size alone selects the DOS version, sides and
// tracks. The layout is worked out in a local first, since the tag's size depends on the number of
// sectors found.
floppy_error d64_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	const uint64_t size = floppy_image_size(floppy);
	d64_tag layout{};
	layout.dos = CBM_DOS_1;
	layout.tracks = CBM_TRACK_POSITIONS;
	// A size that is not in the table leaves heads and dos_tracks at 0, so no position gets a
	// track.
	for (const d64_size &s : d64_sizes)
		if (s.size == size)
		{
			layout.dos = s.dos;
			layout.heads = s.heads;
			layout.dos_tracks = s.dos_tracks;
			layout.has_errors = s.errors;
		}
	logerror("D64 size: %04x\n", unsigned(size));
	logerror("D64 heads: %u\n", unsigned(layout.heads));
	logerror("D64 tracks: %u\n", unsigned(layout.dos_tracks));
	logerror("D64 DOS version: %s\n", dos_text[layout.dos]);
	logerror("D64 error codes: %s\n", layout.has_errors ? "yes" : "no");

	// Marks every position empty first; the next loop fills in only those that hold a track.
	for (int h = 0; h < 2; h++)
		for (int p = 0; p < CBM_TRACK_POSITIONS; p++)
			layout.track_offset[h][p] = CBM_BAD_OFFSET;
	// Running totals of data bytes and sectors before the current track. Tracks follow one
	// another, all of side 0 before side 1: for DOS 2.0, track 2 starts at d = 21 * 256 = 5376 and
	// e = 21.
	uint32_t d = 0, e = 0;
	const bool dos25 = layout.dos == CBM_DOS_25;
	for (int h = 0; h < layout.heads; h++)
		for (int p = 0; p < CBM_TRACK_POSITIONS; p++)
		{
			const int track = position_track(&layout, p);
			if (track == 0)
				continue;
			layout.track_offset[h][p] = d;
			layout.error_offset[h][p] = e;
			if (dos25)
				logerror("D64 head %u track %u data offset: %04x\n", unsigned(h), unsigned(p + 1), d);
			else
				logerror("D64 head %u track %.1f data offset: %04x\n", unsigned(h), p * 0.5 + 1, d);
			if (layout.has_errors)
			{
				if (dos25)
					logerror("D64 head %u track %u error offset: %04x\n", unsigned(h), unsigned(p + 1), e);
				else
					logerror("D64 head %u track %.1f error offset: %04x\n", unsigned(h), p * 0.5 + 1, e);
			}
			const int sectors = cbm_sectors_per_track(layout.dos, track);
			d += uint32_t(sectors) * 256;
			e += uint32_t(sectors);
		}
	for (int p = 0; p < CBM_TRACK_POSITIONS; p++)
	{
		// Positions between tracks get a zone too, that of the track before: positions 32 and 33
		// both count as track 17, zone 3, and position 34 is track 18, zone 2.
		layout.speed_zone[p] = speed_zone(layout.dos, dos25 ? p + 1 : p / 2 + 1);
		if (dos25)
			logerror("D64 track %u speed zone: %u\n", unsigned(p + 1), unsigned(layout.speed_zone[p]));
		else
			logerror("D64 track %.1f speed zone: %u\n", p * 0.5 + 1, unsigned(layout.speed_zone[p]));
	}
	// The disk ID is taken from the first sector of track 39 for DOS 2.5 and of track 18
	// otherwise. If that track is absent the ID stays 0.
	const uint32_t bam = dos25 ? layout.track_offset[0][38] : layout.track_offset[0][34];
	if (bam != CBM_BAD_OFFSET)
	{
		uint8_t id[2];
		floppy_image_read(floppy, id, uint64_t(bam) + (dos25 ? 0x18 : 0xa2), 2);
		layout.id1 = id[0];
		layout.id2 = id[1];
	}
	logerror("D64 format ID: %02x%02x\n", layout.id1, layout.id2);

	// one error code per sector of the image, whatever its size
	d64_tag *tag = static_cast<d64_tag *>(floppy_create_tag(floppy, sizeof(d64_tag) + e + 1));
	// The error codes share the tag's allocation, directly behind the struct, so they need no
	// separate release.
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	*tag = layout;
	// Must follow the copy of layout, which would overwrite both fields with zeros.
	tag->error = reinterpret_cast<uint8_t *>(tag + 1);
	tag->error_count = e;
	if (layout.has_errors)
	{
		logerror("D64 error blocks: %u %u\n", e, d);
		// After the loop d is the total size of the sector data, which is where the error bytes
		// begin.
		floppy_image_read(floppy, tag->error, d, e);
	}
	else
		std::memset(tag->error, 1, e);

	floppy_format_callbacks *cb = floppy_callbacks(floppy);
	cb->read_track = d64_read_track;
	cb->write_track = refuse_write;
	cb->get_heads_per_disk = d64_heads;
	cb->get_tracks_per_disk = d64_tracks;
	cb->get_track_size = d64_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

// A file shorter than eight bytes leaves sig zeroed, so the comparison fails without a read past
// its end.
floppy_error g64_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t sig[8] = {};
	if (floppy_image_size(floppy) >= 8)
		floppy_image_read(floppy, sig, 0, 8);
	*vote = std::memcmp(sig, "GCR-1541", 8) == 0 ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

// Checks the header, the track table and every track record before the tag is created, so a
// refused image gets no tag or callbacks.
floppy_error g64_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	const uint64_t size = floppy_image_size(floppy);
	uint8_t header[12];
	if (size < sizeof(header))
		return g64_refuse("G64: the file ends inside its 12-byte header");
	floppy_image_read(floppy, header, 0, sizeof(header));
	g64_tag layout{};
	layout.version = header[8];
	layout.heads = 1;
	layout.tracks = header[9];
	layout.track_size = uint16_t(header[10] | header[11] << 8);
	// Must precede the table read: raw and the arrays in g64_tag have room for 84 entries, while
	// the header byte can say 255.
	if (layout.tracks > CBM_TRACK_POSITIONS)
		return g64_refuse("G64: more than 84 track entries");
	if (layout.track_size > G64_MAX_TRACK_BYTES)
	{
		logerror("G64 track buffer too small: %u!\n", unsigned(G64_MAX_TRACK_BYTES));
		return g64_refuse("G64: the largest track size is above the 16384-byte track buffer");
	}
	// Two tables of 32-bit entries, first all offsets and then all speed zones. With 84 tracks the
	// table is 672 bytes and the zones start at raw + 336.
	const uint32_t table = 8u * uint32_t(layout.tracks);
	if (size < sizeof(header) + table)
		return g64_refuse("G64: the file ends inside the track table");
	uint8_t raw[8 * CBM_TRACK_POSITIONS];
	floppy_image_read(floppy, raw, sizeof(header), table);
	for (int i = 0; i < layout.tracks; i++)
	{
		layout.track_offset[i] = le32(raw + 4 * i);
		layout.speed_zone[i] = le32(raw + 4 * (layout.tracks + i));
		const uint32_t offset = layout.track_offset[i];
		if (offset == 0)
			continue;
		// The 64-bit sum matters: in 32 bits an offset of 0xffffffff plus 2 would wrap to 1 and
		// pass. The length word may be read only after this test.
		if (uint64_t(offset) + 2 > size)
			return g64_refuse("G64: a track record lies past the end of the file");
		const uint16_t length = record_length(floppy, offset);
		if (length > G64_MAX_TRACK_BYTES)
			return g64_refuse("G64: a track record is longer than the 16384-byte track buffer");
		// The record needs its two length bytes as well as its data: at offset 684 with length
		// 7692 the file must have at least 8378 bytes.
		if (uint64_t(offset) + 2 + length > size)
			return g64_refuse("G64: a track record runs past the end of the file");
	}
	g64_tag *tag = static_cast<g64_tag *>(floppy_create_tag(floppy, sizeof(g64_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	*tag = layout;
	floppy_format_callbacks *cb = floppy_callbacks(floppy);
	cb->read_track = g64_read_track;
	cb->write_track = refuse_write;
	cb->get_heads_per_disk = g64_heads;
	cb->get_tracks_per_disk = g64_tracks;
	cb->get_track_size = g64_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

// Leaves reading to the basic sector-dump code and supplies only the geometry and the side order.
// 2 * 80 * 10 * 512 gives the 819,200 bytes that d81_identify asks for.
floppy_error d81_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	basicdsk_geometry geometry{};
	geometry.heads = 2;
	geometry.tracks = 80;
	geometry.sectors = 10;
	geometry.first_sector_id = 1;
	geometry.sector_length = 512;
	geometry.get_sector_offset = d81_sector_offset;
	const floppy_error err = basicdsk_construct(floppy, &geometry);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Cleared after basicdsk_construct so that no write or format callback it may have set
	// remains.
	floppy_format_callbacks *cb = floppy_callbacks(floppy);
	cb->write_sector = nullptr;
	cb->write_indexed_sector = nullptr;
	cb->write_track = nullptr;
	cb->format_track = nullptr;
	return FLOPPY_ERROR_SUCCESS;
}

const floppy_format floppyoptions_c1541[] = {
	{ "c1541", "g64", "Commodore 1541 GCR Disk Image", g64_identify, g64_construct, nullptr },
	{ "c1541", "d64", "Commodore 1541 Disk Image", d64_identify, d64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_format floppyoptions_c1551[] = {
	{ "c1551", "g64", "Commodore 1551 GCR Disk Image", g64_identify, g64_construct, nullptr },
	{ "c1551", "d64", "Commodore 1551 Disk Image", d64_identify, d64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// The d64 and d71 entries share a constructor but accept no size in common; the size then decides
// between one side and two.
const floppy_format floppyoptions_c1571[] = {
	{ "c1571", "g64", "Commodore 1541 GCR Disk Image", g64_identify, g64_construct, nullptr },
	{ "c1571", "d64", "Commodore 1541 Disk Image", d64_identify, d64_construct, nullptr },
	{ "c1571", "d71", "Commodore 1571 Disk Image", d71_identify, d64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_format floppyoptions_c1581[] = {
	{ "c1581", "d81", "Commodore 1581 Disk Image", d81_identify, d81_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// The d67 size, 176,640 bytes, is the one that d64_construct maps to DOS 1.0.
const floppy_format floppyoptions_c2040[] = {
	{ "c2040", "d67", "Commodore 2040/3040 Disk Image", d67_identify, d64_construct, nullptr },
	{ "c2040", "g64", "Commodore 2040/3040 GCR Disk Image", g64_identify, g64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_format floppyoptions_c4040[] = {
	{ "c4040", "d64", "Commodore 4040 Disk Image", d64_identify, d64_construct, nullptr },
	{ "c4040", "g64", "Commodore 4040 GCR Disk Image", g64_identify, g64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_format floppyoptions_c8050[] = {
	{ "c8050", "d80", "Commodore 8050 Disk Image", d80_identify, d64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// Both sizes use the DOS 2.5 layout of 77 tracks; d82 is exactly twice d80 because it has a second
// side.
const floppy_format floppyoptions_c8250[] = {
	{ "c8250", "d80", "Commodore 8050 Disk Image", d80_identify, d64_construct, nullptr },
	{ "c8250", "d82", "Commodore 8250/SFD1001 Disk Image", d82_identify, d64_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
