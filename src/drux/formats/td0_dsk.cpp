// td0_dsk.cpp - Teledisk images.
//
//   header (12)   0 "TD"/"td"  7 bit 7: comment follows  9 sides
//   comment       10 bytes (text length LE16 at file offset 14), the text
//   track         sectors (0xFF ends), cylinder, side, 1 byte
//   sector        C H R N flags 1 byte; with flags AND 0x30 = 0: block
//                 length LE16, encoding, length - 1 bytes
#include "td0_dsk.h"

#include "drux/formats/fmtdefs.h"

#include "emu/machine.h"
#include "lib/util/byteord.h"

#include <cstdlib>
#include <cstring>
#include <vector>

/* ----- LZHUF ----- */

namespace {

// Opens Teledisk images for reading. A file that starts with a lower-case t is first expanded,
// after its 12-byte header, by an LZHUF decoder: an adaptive Huffman tree over a sliding window,
// with its state in one global that has to be initialised before each run. Construct then scans
// the plain image once and notes where the sector records of each track begin. A sector access
// starts from that note, steps over records of varying length and unpacks the block by one of
// three encodings.
constexpr uint16_t MAX_FREQ = 0x8000;

// d_code: the upper six position bits from the first byte of a position
// code; d_len: the bits of that code.
constexpr int position_code(int i)
{
	return (i < 0x20) ? 0 : (i < 0x50) ? 1 + (i - 0x20) / 16 : (i < 0x90) ? 4 + (i - 0x50) / 8
	     : (i < 0xc0) ? 12 + (i - 0x90) / 4 : (i < 0xf0) ? 24 + (i - 0xc0) / 2 : 48 + (i - 0xf0);
}
constexpr int position_length(int i)
{
	return (i < 0x20) ? 3 : (i < 0x50) ? 4 : (i < 0x90) ? 5 : (i < 0xc0) ? 6 : (i < 0xf0) ? 7 : 8;
}
static_assert(position_code(0x1f) == 0 && position_code(0x4f) == 3 && position_code(0x8f) == 11, "d_code");
static_assert(position_code(0xbf) == 23 && position_code(0xef) == 47 && position_code(0xff) == 63, "d_code");

// Called when the root's count reaches the limit. The leaves are packed to the front in their
// existing order, by rising count, and then each pair of neighbours gets a parent inserted at its
// sorted place.
void huffman_reconst(td0_huffman *t)
{
	// gather the leaves, halving their counts
	int j = 0;
	for (int i = 0; i < TD0_LZ_T; i++)
		if (t->son[i] >= TD0_LZ_T)
		{
			// Rounding up keeps a count of 1 at 1 instead of letting it drop to 0.
			t->freq[j] = uint16_t((t->freq[i] + 1) / 2);
			t->son[j] = t->son[i];
			j++;
		}
	// make the tree again, keeping the frequencies sorted
	for (int i = 0, k, n = TD0_LZ_N_CHAR; n < TD0_LZ_T; i += 2, n++)
	{
		const uint16_t f = uint16_t(t->freq[i] + t->freq[i + 1]);
		t->freq[n] = f;
		// Stops at i + 1 at the latest, as f is not below the count of either child; nodes with an
		// equal count stay to the left of the new one.
		for (k = n - 1; f < t->freq[k]; k--)
		{
		}
		k++;
		std::memmove(&t->freq[k + 1], &t->freq[k], sizeof(t->freq[0]) * size_t(n - k));
		t->freq[k] = f;
		std::memmove(&t->son[k + 1], &t->son[k], sizeof(t->son[0]) * size_t(n - k));
		t->son[k] = int16_t(i);
	}
	for (int i = 0; i < TD0_LZ_T; i++)
	{
		const int k = t->son[i];
		if (k >= TD0_LZ_T)
			t->prnt[k] = int16_t(i);
		else
			t->prnt[k] = t->prnt[k + 1] = int16_t(i);
	}
}

} // anonymous namespace

void td0_huffman_start(td0_huffman *t)
{
	for (int i = 0; i < TD0_LZ_N_CHAR; i++)
	{
		t->freq[i] = 1;
		t->son[i] = int16_t(i + TD0_LZ_T);
		t->prnt[i + TD0_LZ_T] = int16_t(i);
	}
	for (int i = 0, j = TD0_LZ_N_CHAR; j <= TD0_LZ_R; i += 2, j++)
	{
		t->freq[j] = uint16_t(t->freq[i] + t->freq[i + 1]);
		t->son[j] = int16_t(i);
		t->prnt[i] = t->prnt[i + 1] = int16_t(j);
	}
	// A sentinel above the counts, it stops the search to the right in td0_huffman_update. The
	// root's parent of 0 ends the climb there: node 0 is a leaf, so it cannot be a real parent.
	t->freq[TD0_LZ_T] = 0xffff;
	t->prnt[TD0_LZ_R] = 0;
}

void td0_huffman_update(td0_huffman *t, int c)
{
	// Halving before the increment holds the root, and with it every other node, at or below
	// 0x8000, so the 16-bit counts cannot wrap.
	if (t->freq[TD0_LZ_R] == MAX_FREQ)
		huffman_reconst(t);
	c = t->prnt[c + TD0_LZ_T];
	do
	{
		const uint16_t k = ++t->freq[c];
		// a node that outgrew its right neighbours swaps with the last of them
		int l = c + 1;
		if (k > t->freq[l])
		{
			// With counts 3 3 3 4 and the first raised to 4, l stops at the fourth and steps back
			// to the third; those two swap and the order is 3 3 4 4.
			while (k > t->freq[++l])
			{
			}
			l--;
			t->freq[c] = t->freq[l];
			t->freq[l] = k;
			const int i = t->son[c];
			// The subtrees move with the counts, so the parent links of their children have to
			// follow; an inner node has two children, next to each other.
			t->prnt[i] = int16_t(l);
			if (i < TD0_LZ_T)
				t->prnt[i + 1] = int16_t(l);
			const int j = t->son[l];
			t->son[l] = int16_t(i);
			t->prnt[j] = int16_t(c);
			if (j < TD0_LZ_T)
				t->prnt[j + 1] = int16_t(c);
			t->son[c] = int16_t(j);
			c = l;
		}
	} while ((c = t->prnt[c]) != 0);
}

int td0_position_code(int byte)
{
	return position_code(byte & 0xff);
}

int td0_position_length(int byte)
{
	return position_length(byte & 0xff);
}

namespace {

// The single decoder of the process, started over by td0_lzhuf_init.
struct lzhuf_state
{
	td0_huffman    tree;
	uint8_t        text_buf[TD0_LZ_N + TD0_LZ_F - 1];
	int            r;
	// Unread bits, the next one at bit 15; getlen says how many are valid.
	uint16_t       getbuf;
	int            getlen;
	const uint8_t *in;
	size_t         in_length;
	size_t         in_pos;
	int            match_left;   // bytes of a match still to copy
	int            match_pos;
};
lzhuf_state lz;

// False when the input ran out.
bool fill_bits()
{
	while (lz.getlen <= 8)
	{
		if (lz.in_pos >= lz.in_length)
			return false;
		// The new byte goes right below the valid bits: with getlen 5 it is shifted left by 3 and
		// getlen becomes 13. Having more than 8 bits lets get_byte take a whole byte at once.
		lz.getbuf = uint16_t(lz.getbuf | (lz.in[lz.in_pos++] << (8 - lz.getlen)));
		lz.getlen += 8;
	}
	return true;
}

int get_bit()
{
	if (!fill_bits())
		return -1;
	const int bit = (lz.getbuf >> 15) & 1;
	lz.getbuf = uint16_t(lz.getbuf << 1);
	lz.getlen--;
	return bit;
}

int get_byte()
{
	if (!fill_bits())
		return -1;
	const int byte = (lz.getbuf >> 8) & 0xff;
	lz.getbuf = uint16_t(lz.getbuf << 8);
	lz.getlen -= 8;
	return byte;
}

int decode_char()
{
	int c = lz.tree.son[TD0_LZ_R];
	while (c < TD0_LZ_T)
	{
		const int bit = get_bit();
		if (bit < 0)
			return -1;
		c = lz.tree.son[c + bit];
	}
	c -= TD0_LZ_T;
	// The tree has to learn each symbol just after it is decoded, as the packer did, or the next
	// codes would be read with the wrong tree.
	td0_huffman_update(&lz.tree, c);
	return c;
}

int decode_position()
{
	int i = get_byte();
	if (i < 0)
		return -1;
	const int c = position_code(i) << 6;
	// The first byte holds the code and 8 - length of the six low bits, so length - 2 more are
	// read. Byte 0x25 has length 4 and gives 64 for the upper part; followed by bits 1 and 0, i
	// becomes 0x96, its low six bits are 22, and the position is 86.
	for (int j = position_length(i) - 2; j > 0; j--)
	{
		const int bit = get_bit();
		if (bit < 0)
			return -1;
		i = (i << 1) + bit;
	}
	return c | (i & 0x3f);
}

void put_byte(uint8_t *buf, size_t &count, uint8_t c)
{
	buf[count++] = c;
	// Output also goes into the ring, where later matches find it; the mask wraps r and needs
	// TD0_LZ_N to be a power of two.
	lz.text_buf[lz.r++] = c;
	lz.r &= TD0_LZ_N - 1;
}

} // anonymous namespace

void td0_lzhuf_init(const uint8_t *in, size_t length)
{
	td0_huffman_start(&lz.tree);
	std::memset(lz.text_buf, ' ', TD0_LZ_N - TD0_LZ_F);
	lz.r = TD0_LZ_N - TD0_LZ_F;
	lz.getbuf = 0;
	lz.getlen = 0;
	lz.in = in;
	lz.in_length = length;
	lz.in_pos = 0;
	lz.match_left = 0;
	lz.match_pos = 0;
}

// A count below buflen means the input ran out. A match cut off by the end of buf goes on in the
// next call, so the block size does not change the output.
size_t td0_lzhuf_read_block(uint8_t *buf, size_t buflen)
{
	size_t count = 0;
	while (count < buflen)
	{
		// a match left over from the block before
		if (lz.match_left > 0)
		{
			put_byte(buf, count, lz.text_buf[lz.match_pos]);
			lz.match_pos = (lz.match_pos + 1) & (TD0_LZ_N - 1);
			lz.match_left--;
			continue;
		}
		const int c = decode_char();
		if (c < 0)
			return count;
		if (c < 256)
		{
			put_byte(buf, count, uint8_t(c));
			continue;
		}
		const int position = decode_position();
		if (position < 0)
			return count;
		// Position 0 is the byte just written. Symbol 256 copies TD0_LZ_THRESHOLD + 1 bytes and
		// each higher one a byte more; as they are copied one by one, a match at position 0
		// repeats the last byte.
		lz.match_pos = (lz.r - position - 1) & (TD0_LZ_N - 1);
		lz.match_left = c - 255 + TD0_LZ_THRESHOLD;
	}
	return count;
}

/* ----- the image ----- */

namespace {

constexpr int MAX_TRACKS = 84;
constexpr int MAX_SIZE_CODE = 7;   // 16 KiB, the largest the format records

struct td0_tag
{
	int      heads;
	int      tracks;
	// Set by td0_dsk_get_offset for the record it found last, so it is valid only right after that
	// call.
	uint32_t sector_size;
	int64_t  track_offsets[MAX_TRACKS * 2];   // first sector record; -1 none
	uint8_t *data;
	size_t   data_size;
};

td0_tag *get_tag(floppy_image *floppy)
{
	return static_cast<td0_tag *>(floppy_tag(floppy));
}

int td0_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int td0_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

// The byte at offset of the in-memory file, or 0 past its end.
uint8_t byte_at(const td0_tag *tag, uint64_t offset)
{
	return (offset < tag->data_size) ? tag->data[offset] : 0;
}

uint16_t le16_at(const td0_tag *tag, uint64_t offset)
{
	return uint16_t(byte_at(tag, offset) | (byte_at(tag, offset + 1) << 8));
}

// The offset after a sector record.
uint64_t skip_sector(const td0_tag *tag, uint64_t offset)
{
	// Flag bits 0x10 and 0x20 mark a record without data, 6 bytes long. Otherwise a block length
	// of 513 puts the next record at offset + 6 + 2 + 513 = offset + 521.
	if ((byte_at(tag, offset + 4) & 0x30) == 0)
		return offset + 6 + 2 + le16_at(tag, offset + 6);
	return offset + 6;
}

// Sector records are found by index (from 0), or by number (from 1; 0
// acts as 1) as the record at that place.
floppy_error td0_dsk_get_offset(floppy_image *floppy, int head, int track, int sector, bool indexed, uint64_t *offset)
{
	td0_tag *tag = get_tag(floppy);
	// tracks is derived from the number of track records and can exceed the table's 84 cylinders,
	// so the MAX_TRACKS test is needed too.
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || track >= MAX_TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	const int64_t first = tag->track_offsets[track * 2 + head];
	if (first < 0)
		return FLOPPY_ERROR_SEEKERROR;
	// The sector count is the first of the 4 track header bytes, which stand right before the
	// first sector record.
	const int count = byte_at(tag, uint64_t(first) - 4);
	int index = indexed ? sector : ((sector == 0) ? 0 : sector - 1);
	if (index < 0 || index >= count)
		return FLOPPY_ERROR_SEEKERROR;
	uint64_t at = uint64_t(first);
	for (int i = 0; i < index; i++)
		at = skip_sector(tag, at);
	if (at + 6 > tag->data_size)
		return FLOPPY_ERROR_SEEKERROR;
	const uint8_t code = byte_at(tag, at + 3);
	// Code 2 gives 512 bytes; codes above 7 give 0, and a read then copies nothing.
	tag->sector_size = (code <= MAX_SIZE_CODE) ? (128u << code) : 0;
	*offset = at;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error td0_dsk_read_sector_internal(floppy_image *floppy, int head, int track, int sector, bool indexed,
                                          void *buffer, size_t buflen)
{
	uint64_t offset;
	floppy_error err = td0_dsk_get_offset(floppy, head, track, sector, indexed, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	td0_tag *tag = get_tag(floppy);
	if ((byte_at(tag, offset + 4) & 0x30) != 0)
		return FLOPPY_ERROR_SUCCESS;   // no data: the buffer stays as it was

	// everything decoded goes into one sector; what the caller asked for is
	// copied from it
	const size_t size = tag->sector_size;
	std::vector<uint8_t> sector_data(size, 0);
	const uint64_t block_length = le16_at(tag, offset + 6);
	const uint64_t start = offset + 9;                        // after the encoding byte
	// The length counts the encoding byte: with 257, end is offset + 265 and start is offset + 9,
	// which leaves 256 bytes of data.
	const uint64_t end = offset + 8 + block_length;           // the block's last byte + 1
	size_t out = 0;
	switch (byte_at(tag, offset + 8))
	{
		case 0:
			for (uint64_t p = start; p < end && out < size; p++)
				sector_data[out++] = byte_at(tag, p);
			break;
		case 1:
			// Each group is a 16-bit repeat count and a pair of bytes: 00 01 E5 E5 writes the pair
			// 256 times, 512 bytes.
			for (uint64_t p = start; p + 4 <= end && out < size; p += 4)
			{
				const int repeat = le16_at(tag, p);
				for (int i = 0; i < repeat && out < size; i++)
				{
					sector_data[out++] = byte_at(tag, p + 2);
					if (out < size)
						sector_data[out++] = byte_at(tag, p + 3);
				}
			}
			break;
		case 2:
			// Type 0 copies n bytes as they are; another type repeats a pattern of 2 * type bytes
			// n times. 01 80 AA 55 writes its 2 bytes 128 times, 256 bytes, and p moves on by 4.
			for (uint64_t p = start; p + 2 <= end && out < size;)
			{
				const int type = byte_at(tag, p);
				const int n = byte_at(tag, p + 1);
				if (type == 0)
				{
					for (int i = 0; i < n && out < size; i++)
						sector_data[out++] = byte_at(tag, p + 2 + uint64_t(i));
					p += 2 + uint64_t(n);
				}
				else
				{
					const int pattern = 2 * type;
					for (int r = 0; r < n && out < size; r++)
						for (int i = 0; i < pattern && out < size; i++)
							sector_data[out++] = byte_at(tag, p + 2 + uint64_t(i));
					p += 2 + uint64_t(pattern);
				}
			}
			break;
		default:
			return FLOPPY_ERROR_INTERNAL;
	}
	// A block that unpacks to less than the sector leaves zeros at its end; a buffer larger than
	// the sector keeps its remaining bytes.
	std::memcpy(buffer, sector_data.data(), (buflen < size) ? buflen : size);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error td0_dsk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return td0_dsk_read_sector_internal(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error td0_dsk_read_indexed_sector(floppy_image *floppy, int head, int track, int sector, void *buffer,
                                         size_t buflen)
{
	return td0_dsk_read_sector_internal(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error td0_dsk_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset;
	floppy_error err = td0_dsk_get_offset(floppy, head, track, sector, false, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	if (sector_length != nullptr)
		*sector_length = get_tag(floppy)->sector_size;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error td0_dsk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder,
                                             int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	uint64_t offset;
	floppy_error err = td0_dsk_get_offset(floppy, head, track, sector_index, true, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	td0_tag *tag = get_tag(floppy);
	const uint8_t f = byte_at(tag, offset + 4);
	// The ids come from the record itself and can differ from the track and head asked for.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, byte_at(tag, offset), byte_at(tag, offset + 1), byte_at(tag, offset + 2), tag->sector_size, ((f & 0x02) ? ID_FLAG_CRC_ERROR_IN_DATA_FIELD : 0) | ((f & 0x04) ? ID_FLAG_DELETED_DATA : 0));
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

floppy_error td0_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	char header[2];
	floppy_image_read(floppy, header, 0, 2);
	*vote = ((header[0] == 'T' && header[1] == 'D') || (header[0] == 't' && header[1] == 'd')) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error td0_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	td0_tag *tag = static_cast<td0_tag *>(floppy_create_tag(floppy, sizeof(td0_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	const uint64_t file_size = floppy_image_size(floppy);
	if (file_size > 0x7fffffff)
		return FLOPPY_ERROR_OUTOFMEMORY;

	// the whole file in memory, in the image's pool
	uint8_t *file = static_cast<uint8_t *>(floppy_create_tag(floppy, size_t(file_size)));
	if (file == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	floppy_image_read(floppy, file, 0, size_t(file_size));
	tag->data = file;
	tag->data_size = size_t(file_size);

	if (file_size >= 12 && file[0] == 't')
	{
		// two passes: the expanded size, then the expansion after the header
		uint8_t block[512];
		size_t expanded = 0;
		td0_lzhuf_init(file + 12, size_t(file_size) - 12);
		for (;;)
		{
			const size_t n = td0_lzhuf_read_block(block, sizeof(block));
			expanded += n;
			if (n < sizeof(block))
				break;
		}
		uint8_t *copy = static_cast<uint8_t *>(floppy_create_tag(floppy, 12 + expanded));
		if (copy == nullptr)
			return FLOPPY_ERROR_OUTOFMEMORY;
		std::memcpy(copy, file, 12);
		// The first pass has changed the tree and the window, so both start over; otherwise the
		// same bytes would decode differently.
		td0_lzhuf_init(file + 12, size_t(file_size) - 12);
		size_t done = 0;
		while (done < expanded)
		{
			const size_t n = td0_lzhuf_read_block(copy + 12 + done, (expanded - done < 512) ? expanded - done : 512);
			if (n == 0)
				break;
			done += n;
		}
		tag->data = copy;
		tag->data_size = 12 + expanded;
	}
	floppy->tag = tag;   // the buffers above are the pool's; the record stays the tag

	const uint8_t sides = byte_at(tag, 9);
	tag->heads = (sides <= 1) ? sides : 2;
	for (int64_t &offset : tag->track_offsets)
		offset = -1;

	uint64_t position = 12;
	// A comment adds its own 10-byte header after the file's 12 bytes, then the text: with a text
	// length of 30 the tracks start at 52.
	if (byte_at(tag, 7) & 0x80)
		position = 22 + uint64_t(le16_at(tag, 14));
	int records = 0;
	// a file that ends before its 0xFF record ends there
	bool ended = false;
	while (position < tag->data_size)
	{
		const uint8_t count = byte_at(tag, position);
		if (count == 0xff)
		{
			ended = true;
			break;
		}
		const int cylinder = byte_at(tag, position + 1);
		const int head = byte_at(tag, position + 2) & 1;
		position += 4;
		// Tracks beyond the table are not noted but their sectors are still stepped over, so the
		// tracks after them are found. A second record for the same cylinder and side replaces the
		// first.
		if (cylinder < MAX_TRACKS)
			tag->track_offsets[cylinder * 2 + head] = int64_t(position);
		for (int i = 0; i < count; i++)
			position = skip_sector(tag, position);
		records++;
	}
	tag->tracks = records + 1;
	if (!ended)
		logerror("TD0: image of %u bytes ends before its last track record; %i tracks read\n",
		         unsigned(file_size), records);

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = td0_dsk_read_sector;
	format->read_indexed_sector = td0_dsk_read_indexed_sector;
	format->get_sector_length = td0_dsk_get_sector_length;
	format->get_heads_per_disk = td0_get_heads_per_disk;
	format->get_tracks_per_disk = td0_get_tracks_per_disk;
	format->get_indexed_sector_info = td0_dsk_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}
