// ap2_dsk.cpp - Apple II 5.25-inch disk images.
//
// Sector block (416 bytes, FF unless listed): 7-9 D5 AA 96, 10-17 volume,
// track, sector and checksum in 4-and-4, 18-20 DE AA EB, 25-27 D5 AA AD,
// 28-369 the 342 data nibbles, 370 the checksum nibble, 371-373 DE AA EB.
// Blocks lie 374 bytes apart on a track built from a sector dump.
#include "ap2_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

#include <cstring>

// Converts Apple II 5.25-inch disks between 256-byte sectors and the nibbles of a track. For a
// sector dump, basicdsk supplies the sectors, and the track callbacks build or take apart a whole
// track with apple2_encode_sector and apple2_decode_sector. A nibble image works the other way
// round: its tracks are copied as they lie in the file, and a sector call works on one block
// inside the track that floppy_load_track hands out. Both directions share this table and its
// reverse. The construct functions install the callbacks and so come before track or sector
// access.
const uint8_t apple2_disk_bytes[64] =
{
	0x96, 0x97, 0x9a, 0x9b, 0x9d, 0x9e, 0x9f, 0xa6, 0xa7, 0xab, 0xac, 0xad, 0xae, 0xaf, 0xb2, 0xb3,
	0xb4, 0xb5, 0xb6, 0xb7, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, 0xcb, 0xcd, 0xce, 0xcf, 0xd3,
	0xd6, 0xd7, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf, 0xe5, 0xe6, 0xe7, 0xe9, 0xea, 0xeb, 0xec,
	0xed, 0xee, 0xef, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff
};

namespace {

// The table is the ascending list of bytes with bit 7 set, a pair of
// adjacent ones among bits 6-0, at most one pair of adjacent zeros, and
// neither AA nor D5.
constexpr bool is_disk_byte(int b)
{
	if (!(b & 0x80) || b == 0xaa || b == 0xd5)
		return false;
	bool ones = false;
	int zero_pairs = 0;
	// The pairs are bits i and i + 1, so bit 7 is in none of them. 96 passes with ones in bits 2
	// and 1 and a single pair of zeros in bits 6 and 5; 95 has no two adjacent ones and fails.
	for (int i = 0; i < 6; i++)
	{
		const int pair = (b >> i) & 3;
		if (pair == 3)
			ones = true;
		if (pair == 0)
			zero_pairs++;
	}
	return ones && zero_pairs <= 1;
}

// Each six-bit value needs a disk byte of its own, so the rule has to admit exactly 64 bytes. The
// number of bytes is compared, not the entries of the table.
constexpr bool table_is_computed()
{
	int n = 0;
	for (int b = 0; b < 256; b++)
		if (is_disk_byte(b))
			n++;
	return n == 64;
}
static_assert(table_is_computed(), "64 disk bytes");

struct reverse_table
{
	uint8_t value[256];
	reverse_table()
	{
		// FF marks a byte that is not in the table. It cannot be mistaken for a result, as the
		// values run from 0 to 63.
		std::memset(value, 0xff, sizeof(value));
		for (int i = 0; i < 64; i++)
			value[apple2_disk_bytes[i]] = uint8_t(i);
	}
};

const uint8_t *reverse()
{
	static const reverse_table table;
	return table.value;
}

// The odd bits go into the first byte and the even bits into the second, with ones filling the
// places between. 254 (FE) becomes FF FE.
void encode_4and4(uint8_t *out, uint8_t value)
{
	out[0] = uint8_t((value >> 1) | 0xaa);
	out[1] = uint8_t(value | 0xaa);
}

// Drops the filler bits and shifts the odd bits back: FF FE gives AA | 54 = FE.
uint8_t decode_4and4(const uint8_t *in)
{
	return uint8_t(((in[0] & 0x55) << 1) | (in[1] & 0x55));
}

constexpr int VOLUME = 254;

} // anonymous namespace

uint8_t apple2_disk_byte_value(uint8_t disk_byte)
{
	return reverse()[disk_byte];
}

// The position is looked up in a fixed order, so position 1 on the track is sector 7 of the dump.
// A number outside 0-15 comes back unchanged.
int apple2_dos_translate(floppy_image *, int sector)
{
	static const int order[16] = { 0, 7, 14, 6, 13, 5, 12, 4, 11, 3, 10, 2, 9, 1, 8, 15 };
	return (sector >= 0 && sector < 16) ? order[sector] : sector;
}

// Here position 1 is sector 8 and position 2 is sector 1; only positions 0 and 15 agree with the
// DOS order.
int apple2_prodos_translate(floppy_image *, int sector)
{
	static const int order[16] = { 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15 };
	return (sector >= 0 && sector < 16) ? order[sector] : sector;
}

void apple2_encode_sector(int track, int sector, const uint8_t *data, uint8_t *block)
{
	// Sets the gaps, and the 42 bytes after the data field, which no later line writes.
	std::memset(block, 0xff, APPLE2_NIBBLE_SIZE);
	block[7] = 0xd5;
	block[8] = 0xaa;
	block[9] = 0x96;
	encode_4and4(&block[10], VOLUME);
	encode_4and4(&block[12], uint8_t(track));
	encode_4and4(&block[14], uint8_t(sector));
	// The XOR of the three values before it. Track 17, sector 5 gives FE ^ 11 ^ 05 = EA.
	encode_4and4(&block[16], uint8_t(VOLUME ^ track ^ sector));
	block[18] = 0xde;
	block[19] = 0xaa;
	block[20] = 0xeb;
	block[25] = 0xd5;
	block[26] = 0xaa;
	block[27] = 0xad;

	// Each nibble stores the XOR of its value with the one before, starting from 0. The chain runs
	// on from the 86 low-bit nibbles into the 256 high-bit nibbles.
	uint8_t previous = 0;
	for (int i = 0; i < 342; i++)
	{
		uint8_t v;
		if (i >= 86)
			v = uint8_t(data[i - 86] >> 2);
		else
		{
			// One value gathers the low two bits of bytes i, i + 86 and i + 172, each pair with
			// its bits swapped. With 1, 2 and 3 in those bytes it is 02 | 04 | 30 = 36.
			v = uint8_t(((data[i] & 1) << 1) | ((data[i] & 2) >> 1) | ((data[i + 86] & 1) << 3) | ((data[i + 86] & 2) << 1));
			// 172 + 83 = 255 is the last byte of the sector, so nibbles 84 and 85 carry two pairs
			// only.
			if (i <= 83)
				v = uint8_t(v | ((data[i + 172] & 2) << 3) | ((data[i + 172] & 1) << 5));
		}
		block[28 + i] = apple2_disk_bytes[(v ^ previous) & 0x3f];
		previous = v;
	}
	// The last value goes out without an XOR, which makes the XOR of all 343 nibble values zero.
	block[370] = apple2_disk_bytes[previous & 0x3f];
	block[371] = 0xde;
	block[372] = 0xaa;
	block[373] = 0xeb;
}

// A block refused for its address field leaves data untouched; one refused for a data nibble
// leaves it partly filled. The caller may use data only after true.
bool apple2_decode_sector(const uint8_t *block, uint8_t *data)
{
	// All eight 4-and-4 bytes have their filler bits set, so a block of zeros fails here.
	for (int i = 10; i < 18; i++)
		if ((block[i] & 0xaa) != 0xaa)
			return false;
	const uint8_t volume = decode_4and4(&block[10]);
	const uint8_t track = decode_4and4(&block[12]);
	const uint8_t sector = decode_4and4(&block[14]);
	if (decode_4and4(&block[16]) != (volume ^ track ^ sector))
		return false;

	// The bytes are put together by OR, low bits first and high bits later, so they have to start
	// at zero.
	std::memset(data, 0, APPLE2_SECTOR_SIZE);
	uint8_t x = 0;
	for (int i = 0; i < 342; i++)
	{
		const uint8_t v = reverse()[block[28 + i]];
		if (v == 0xff)
			return false;
		// The running XOR undoes the encoder's chain. Both operands stay below 64, so x << 2 fits
		// a byte.
		x ^= v;
		if (i >= 86)
			data[i - 86] |= uint8_t(x << 2);
		else
		{
			// Swaps each pair of bits back: 36 yields 1, 2 and 3 for bytes i, i + 86 and i + 172.
			data[i] |= uint8_t(((x >> 1) & 1) | ((x & 1) << 1));
			data[i + 86] |= uint8_t(((x >> 3) & 1) | (((x >> 2) & 1) << 1));
			if (i <= 83)
				data[i + 172] |= uint8_t(((x >> 5) & 1) | (((x >> 4) & 1) << 1));
		}
	}
	return true;
}

// length must not be zero, as the position is taken modulo the bit count. Bits outside the eight
// written keep their value.
void apple_gcr_write_byte(uint8_t *buffer, size_t length, uint32_t *position, uint8_t byte)
{
	const uint64_t bits = uint64_t(length) * 8;
	for (int i = 7; i >= 0; i--)
	{
		const uint32_t p = uint32_t(*position % bits);
		// At position 12 the byte fills bits 3-0 of byte 1 and then bits 7-4 of byte 2.
		const uint8_t mask = uint8_t(0x80 >> (p % 8));
		if ((byte >> i) & 1)
			buffer[p / 8] |= mask;
		else
			buffer[p / 8] &= uint8_t(~mask);
		*position = uint32_t((p + 1) % bits);
	}
}

uint8_t apple_gcr_read_byte(const uint8_t *buffer, size_t length, uint32_t *position)
{
	const uint64_t bits = uint64_t(length) * 8;
	// An empty track has no bit to read, and the modulo below needs a nonzero count.
	if (bits == 0)
		return 0;
	auto next_bit = [&]() {
		const uint32_t p = uint32_t(*position % bits);
		*position = uint32_t((p + 1) % bits);
		return (buffer[p / 8] >> (7 - p % 8)) & 1;
	};
	// Zeros in front of a byte are shifted out at the top, so the position moves by eight bits or
	// more. A byte that was found has bit 7 set, which keeps it apart from the 0 for failure.
	unsigned value = 0;
	for (int i = 0; i < 8; i++)
		value = (value << 1) | unsigned(next_bit());
	// a shift register waits for a one bit; a track without one is given
	// up after one revolution
	for (uint64_t scanned = 8; !(value & 0x80); scanned++)
	{
		if (scanned >= bits + 8)
			return 0;
		value = ((value << 1) | unsigned(next_bit())) & 0xff;
	}
	return uint8_t(value);
}

/* ----- sector dumps ----- */

namespace {

uint32_t apple2_get_track_size(floppy_image *, int, int)
{
	return APPLE2_TRACK_SIZE;
}

floppy_error apple2_dsk_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer,
                                   size_t buflen)
{
	if (buflen < APPLE2_TRACK_SIZE)
		return FLOPPY_ERROR_INTERNAL;
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	uint8_t *out = static_cast<uint8_t *>(buffer);
	std::memset(out, 0, buflen);
	uint8_t data[APPLE2_SECTOR_SIZE];
	for (int i = 0; i < APPLE2_SECTOR_COUNT; i++)
	{
		// Clearing for each sector makes bytes that the read does not fill encode as zeros, not as
		// the previous sector's data.
		std::memset(data, 0, sizeof(data));
		floppy_read_sector(floppy, head, track, i, 0, data, sizeof(data));
		uint8_t block[APPLE2_NIBBLE_SIZE];
		apple2_encode_sector(track, i, data, block);
		// Each block is 42 bytes longer than the spacing, and the next block overwrites that tail
		// of FF. The last one ends at 15 x 374 + 416 = 6,026; the rest of the track stays zero.
		std::memcpy(out + i * APPLE2_SMALL_NIBBLE_SIZE, block, APPLE2_NIBBLE_SIZE);
	}
	return FLOPPY_ERROR_SUCCESS;
}

// A block that does not decode is no sector: the stored sector keeps its
// contents and the write reports the image invalid.
floppy_error apple2_dsk_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                    size_t buflen)
{
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	if (buflen < APPLE2_TRACK_SIZE)
		return FLOPPY_ERROR_INTERNAL;
	const uint8_t *in = static_cast<const uint8_t *>(buffer);
	floppy_error result = FLOPPY_ERROR_SUCCESS;
	uint8_t data[APPLE2_SECTOR_SIZE];
	for (int i = 0; i < APPLE2_SECTOR_COUNT; i++)
	{
		// Blocks are taken at fixed multiples of 374, the spacing the track read uses. They are
		// not searched for by their marks.
		if (!apple2_decode_sector(in + i * APPLE2_SMALL_NIBBLE_SIZE, data))
		{
			result = FLOPPY_ERROR_INVALIDIMAGE;
			continue;
		}
		// A failed write ends the loop at once, with the sectors before it already stored. An
		// undecodable block only sets the result, and the loop goes on.
		floppy_error err = floppy_write_sector(floppy, head, track, i, 0, data, sizeof(data), 0);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
	}
	return result;
}

// The two dump formats differ only in the translate function handed over here.
floppy_error apple2_general_construct(floppy_image *floppy, int (*translate)(floppy_image *, int))
{
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 1;
	geometry.tracks = APPLE2_TRACK_COUNT;
	geometry.sectors = APPLE2_SECTOR_COUNT;
	geometry.first_sector_id = 0;
	geometry.sector_length = APPLE2_SECTOR_SIZE;
	geometry.translate_sector = translate;
	floppy_error err = basicdsk_construct(floppy, &geometry);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Reached only when basicdsk_construct has succeeded; the sector callbacks stay as it left
	// them.
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_track = apple2_dsk_read_track;
	format->write_track = apple2_dsk_write_track;
	format->get_track_size = apple2_get_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- nibble images ----- */

floppy_error apple2_nib_read_track(floppy_image *floppy, int head, int track, uint64_t offset, void *buffer,
                                   size_t buflen)
{
	if (head != 0 || track < 0 || track >= APPLE2_TRACK_COUNT)
		return FLOPPY_ERROR_SEEKERROR;
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	// buflen is used as given, so the caller keeps it within 6,656 bytes; a longer read runs into
	// the next track.
	floppy_image_read(floppy, buffer, uint64_t(track) * APPLE2_TRACK_SIZE, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple2_nib_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                    size_t buflen)
{
	if (head != 0 || track < 0 || track >= APPLE2_TRACK_COUNT)
		return FLOPPY_ERROR_SEEKERROR;
	if (offset != 0)
		return FLOPPY_ERROR_UNSUPPORTED;
	floppy_image_write(floppy, buffer, uint64_t(track) * APPLE2_TRACK_SIZE, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

// The cached track that holds the sector, and the sector's block in it.
floppy_error nib_locate(floppy_image *floppy, int head, int track, int sector, size_t buflen, bool dirtify,
                        uint8_t **block)
{
	if (sector < 0 || sector >= APPLE2_SECTOR_COUNT)
		return FLOPPY_ERROR_SEEKERROR;
	if (buflen != APPLE2_SECTOR_SIZE)
		return FLOPPY_ERROR_INTERNAL;
	void *data;
	size_t length;
	floppy_error err = floppy_load_track(floppy, head, track, dirtify ? 1 : 0, &data, &length);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// The sixteen blocks of 416 bytes fill 6,656 bytes exactly, so a full track is needed before a
	// pointer is formed. It points into the loaded track, and *block is set only on success.
	if (length < APPLE2_TRACK_SIZE)
		return FLOPPY_ERROR_INTERNAL;
	*block = static_cast<uint8_t *>(data) + sector * APPLE2_NIBBLE_SIZE;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple2_nib_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint8_t *block;
	floppy_error err = nib_locate(floppy, head, track, sector, buflen, false, &block);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	return apple2_decode_sector(block, static_cast<uint8_t *>(buffer)) ? FLOPPY_ERROR_SUCCESS : FLOPPY_ERROR_INVALIDIMAGE;
}

floppy_error apple2_nib_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                     size_t buflen, int)
{
	uint8_t *block;
	floppy_error err = nib_locate(floppy, head, track, sector, buflen, true, &block);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Replaces all 416 bytes in the loaded track, address field and gaps included, and touches no
	// neighbouring block. Nothing is written to the image here; the track was loaded with the
	// dirtify argument set.
	apple2_encode_sector(track, sector, static_cast<const uint8_t *>(buffer), block);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple2_nib_get_sector_length(floppy_image *, int, int, int, uint32_t *sector_length)
{
	*sector_length = APPLE2_SECTOR_SIZE;
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

// Only the size is tested, 35 x 16 x 256 = 143,360. The DOS and ProDOS entries share this function
// and so give equal votes.
floppy_error apple2_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = (floppy_image_size(floppy) == uint64_t(APPLE2_TRACK_COUNT) * APPLE2_SECTOR_COUNT * APPLE2_SECTOR_SIZE) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple2_dos_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	return apple2_general_construct(floppy, apple2_dos_translate);
}

floppy_error apple2_prodos_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	return apple2_general_construct(floppy, apple2_prodos_translate);
}

// 35 x 6,656 = 232,960 bytes, with no look at the contents.
floppy_error apple2_nib_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = (floppy_image_size(floppy) == uint64_t(APPLE2_TRACK_COUNT) * APPLE2_TRACK_SIZE) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apple2_nib_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = apple2_nib_read_sector;
	format->write_sector = apple2_nib_write_sector;
	format->read_track = apple2_nib_read_track;
	format->write_track = apple2_nib_write_track;
	format->get_sector_length = apple2_nib_get_sector_length;
	format->get_track_size = apple2_get_track_size;
	return FLOPPY_ERROR_SUCCESS;
}

const floppy_format floppy_options_apple2[] = {
	{ "apple2_do", "do,dsk,bin", "Apple ][ DOS order disk image", apple2_dsk_identify, apple2_dos_construct,
	  "H[1]T[35]S[16]L[256]F[0]" },
	{ "apple2_po", "po,dsk,bin", "Apple ][ ProDOS order disk image", apple2_dsk_identify, apple2_prodos_construct,
	  "H[1]T[35]S[16]L[256]F[0]" },
	{ "apple2_nib", "dsk,nib", "Apple ][ Nibble order disk image", apple2_nib_identify, apple2_nib_construct,
	  "H[1]T[35]S[16]L[256]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
