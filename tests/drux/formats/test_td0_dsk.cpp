// Teledisk images: plain and LZHUF-compressed, the three data encodings,
// sector flags and the track count.
#include "formats/disktest.h"

#include "drux/formats/td0_dsk.h"

#include <cstring>

namespace {

// The all-null entry ends the list.
const floppy_format td0_formats[] = {
	{ "td0", "td0", "Teledisk floppy disk image", td0_dsk_identify, td0_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// A sector record with its data block (encoding, then the encoded bytes).
void sector(std::vector<uint8_t> &b, int c, int h, int r, int n, int flags, int encoding,
            const std::vector<uint8_t> &encoded)
{
	b.insert(b.end(), { uint8_t(c), uint8_t(h), uint8_t(r), uint8_t(n), uint8_t(flags), 0 });
	// Either of these flag bits means that the record ends after its six bytes, with no length,
	// encoding or data.
	if (flags & 0x30)
		return;
	// The stored length also counts the encoding byte: 256 raw bytes are written as 257, low byte
	// first.
	push_le16(b, uint32_t(encoded.size() + 1));
	b.push_back(uint8_t(encoding));
	b.insert(b.end(), encoded.begin(), encoded.end());
}

// The result is 12 bytes without a comment and 12 + 10 + 5 = 27 with one; track data is appended
// directly after it. The case of the two signature letters tells plain from compressed.
std::vector<uint8_t> header(char kind, int sides, bool comment)
{
	std::vector<uint8_t> h(12, 0);
	h[0] = uint8_t(kind);
	h[1] = uint8_t(kind == 'T' ? 'D' : 'd');
	h[7] = comment ? 0x80 : 0;
	h[9] = uint8_t(sides);
	if (comment)
	{
		std::vector<uint8_t> block(10, 0);
		put_le16v(block, 2, 5);   // the text length, at file offset 14
		h.insert(h.end(), block.begin(), block.end());
		for (char ch : std::string("notes"))
			h.push_back(uint8_t(ch));
	}
	return h;
}

// Track 0: 9 records of every encoding and flag kind; tracks 1-39 one
// plain sector each.
std::vector<uint8_t> body()
{
	std::vector<uint8_t> b;
	// A track header holds the number of sector records, the cylinder, the head and a last byte
	// left at 0 here. The count must match the records that follow, 9 for this track.
	b.insert(b.end(), { 9, 0, 0, 0 });
	std::vector<uint8_t> raw(256);
	for (int i = 0; i < 256; i++)
		raw[i] = uint8_t(i);
	sector(b, 0, 0, 1, 1, 0, 0, raw);
	sector(b, 0, 0, 2, 2, 0, 1, { 0x00, 0x01, 0xe5, 0xf6 });                        // 256 x E5 F6
	// Three literals and two copies of 1 2 3 4 fill 11 bytes. The last run asks for 200 pairs, 400
	// bytes, where only 245 remain of the 256, so the decoder has to cut it at the sector's end.
	sector(b, 0, 0, 3, 1, 0, 2, { 0, 3, 'a', 'b', 'c', 2, 2, 1, 2, 3, 4, 1, 200, 9, 9 }); // literals, runs
	sector(b, 0, 0, 4, 1, 0x06, 0, raw);
	sector(b, 0, 0, 5, 1, 0x10, 0, {});
	sector(b, 0, 0, 6, 1, 0, 7, raw);                                               // unknown encoding
	for (int r = 7; r <= 9; r++)
		sector(b, 0, 0, r, 1, 0, 0, raw);
	for (int t = 1; t < 40; t++)
	{
		b.insert(b.end(), { 1, uint8_t(t), 0, 0 });
		// Size code 0 is a 128-byte sector, filled by 64 pairs of the track number.
		sector(b, t, 0, 1, 0, 0, 1, { 64, 0, uint8_t(t), uint8_t(t) });
	}
	// A sector count of 0xff ends the track list.
	b.push_back(0xff);
	return b;
}

void check_disk(floppy_image *floppy)
{
	EXPECT_EQ(floppy_get_heads_per_disk(floppy), 1);
	// The count is 41 although the body stops at cylinder 39; track 40 holds no sector, and
	// reading it below is a seek error.
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 41);
	int count = 0;
	ASSERT_EQ(floppy_get_sector_count(floppy, 0, 0, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 9);

	std::vector<uint8_t> s = read_indexed(floppy, 0, 0, 0, 256);
	EXPECT_EQ(s[200], 200);
	s = read_sector(floppy, 0, 0, 2, 512);
	for (int i = 0; i < 512; i += 2)
		ASSERT_TRUE(s[i] == 0xe5 && s[i + 1] == 0xf6) << i;
	s = read_indexed(floppy, 0, 0, 2, 256);
	EXPECT_EQ((std::vector<uint8_t>(s.begin(), s.begin() + 11)),
	          (std::vector<uint8_t>{ 'a', 'b', 'c', 1, 2, 3, 4, 1, 2, 3, 4 }));
	EXPECT_EQ(s[11], 9);
	EXPECT_EQ(s[255], 9);
	std::vector<uint8_t> left(8, 0xcc);   // no data block: left alone
	// The callback is called directly so that the buffer can be filled beforehand, which shows
	// whether the read touches it.
	EXPECT_EQ(floppy_callbacks(floppy)->read_indexed_sector(floppy, 0, 0, 4, left.data(), 8), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(left, std::vector<uint8_t>(8, 0xcc));
	read_indexed(floppy, 0, 0, 5, 256, FLOPPY_ERROR_INTERNAL);

	int c, h, r;
	uint32_t length;
	unsigned long flags;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy, 0, 0, 3, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	// Record flags 0x06 come back as the deleted data and data CRC error flags together.
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length), int(flags) }),
	          (std::vector<int>{ 0, 0, 4, 256, ID_FLAG_DELETED_DATA | ID_FLAG_CRC_ERROR_IN_DATA_FIELD }));
	EXPECT_EQ(read_sector(floppy, 0, 39, 0, 128), std::vector<uint8_t>(128, 39));   // 0 acts as 1
	read_sector(floppy, 0, 40, 1, 128, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy, 0, 0, 10, 128, FLOPPY_ERROR_SEEKERROR);
}

TEST(Td0Dsk, PlainImages)
{
	std::vector<uint8_t> disk = header('T', 1, true);
	const std::vector<uint8_t> b = body();
	disk.insert(disk.end(), b.begin(), b.end());
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, td0_formats);
	ASSERT_TRUE(floppy);
	check_disk(floppy.get());
	std::vector<uint8_t> data(256);
	EXPECT_EQ(floppy_write_sector(floppy.get(), 0, 0, 1, 0, data.data(), 256, 0), FLOPPY_ERROR_UNSUPPORTED);
}

/* ----- an LZHUF encoder in step with the decoder's tree ----- */

struct bit_writer
{
	std::vector<uint8_t> out;
	int bits = 0;
	// Bits go out highest first, and a new byte starts after every eight: put(5, 3) on an empty
	// writer leaves 0xA0.
	void put(uint32_t value, int count)
	{
		for (int i = count - 1; i >= 0; i--)
		{
			if (bits % 8 == 0)
				out.push_back(0);
			if ((value >> i) & 1)
				out.back() |= uint8_t(0x80 >> (bits % 8));
			bits++;
		}
	}
};

void encode_char(td0_huffman *tree, bit_writer *w, int c)
{
	// The walk runs from the leaf up to the root, noting at each step whether the node is the
	// first (0) or second (1) of its pair. The decoder descends from the root, so the bits are
	// sent in reverse.
	std::vector<int> path;
	for (int k = tree->prnt[c + TD0_LZ_T]; k != TD0_LZ_R; k = tree->prnt[k])
		path.push_back(k - tree->son[tree->prnt[k]]);
	// the leaf's own place below the root
	for (auto it = path.rbegin(); it != path.rend(); ++it)
		w->put(uint32_t(*it), 1);
	// The update comes after the bits are written, because the decoder can adapt its tree only
	// once it knows the character. Any other order would put the two trees out of step.
	td0_huffman_update(tree, c);
}

void encode_position(bit_writer *w, int position)
{
	// The upper part gets a variable-length code and the low six bits go out as they are: position
	// 100 splits into 1 and 36. The search has no limit of its own, so the upper part must be one
	// that the table contains.
	const int upper = position >> 6;
	int first = 0;
	while (td0_position_code(first) != upper)
		first++;
	const int length = td0_position_length(first);
	w->put(uint32_t(first >> (8 - length)), length);
	w->put(uint32_t(position & 0x3f), 6);
}

// Literals, and matches of the last 512 ring bytes where they are found.
std::vector<uint8_t> lzhuf(const std::vector<uint8_t> &data, int *matches)
{
	td0_huffman tree;
	td0_huffman_start(&tree);
	bit_writer w;
	// Ring contents and start position must equal the decoder's, since early matches may point
	// into the spaces.
	std::vector<uint8_t> ring(TD0_LZ_N, ' ');
	int r = TD0_LZ_N - TD0_LZ_F;
	*matches = 0;
	for (size_t i = 0; i < data.size();)
	{
		int best = 0, best_src = 0;
		for (int back = 1; back <= 512; back++)
		{
			const int src = (r - back) & (TD0_LZ_N - 1);
			int n = 0;
			// the source stays behind the bytes being written
			while (n < TD0_LZ_F && n < back && i + size_t(n) < data.size() && ring[(src + n) & (TD0_LZ_N - 1)] == data[i + size_t(n)])
				n++;
			// Strictly greater keeps the nearest source among matches of equal length.
			if (n > best)
			{
				best = n;
				best_src = src;
			}
		}
		if (best > TD0_LZ_THRESHOLD)
		{
			// The shortest match, TD0_LZ_THRESHOLD + 1 bytes, becomes code 256, the first one
			// above the literals. The position sent is the distance less one, so 0 to 511 here.
			encode_char(&tree, &w, 255 - TD0_LZ_THRESHOLD + best);
			encode_position(&w, (r - best_src - 1) & (TD0_LZ_N - 1));
			(*matches)++;
		}
		else
		{
			best = 1;
			encode_char(&tree, &w, data[i]);
		}
		for (int k = 0; k < best; k++)
		{
			ring[size_t(r)] = data[i++];
			r = (r + 1) & (TD0_LZ_N - 1);
		}
	}
	// the decoder needs a whole byte in hand for every code
	w.out.push_back(0);
	w.out.push_back(0);
	return w.out;
}

TEST(Td0Dsk, CompressedImagesExpandFirst)
{
	const std::vector<uint8_t> b = body();
	int matches = 0;
	const std::vector<uint8_t> packed = lzhuf(b, &matches);
	// Without enough matches the test would cover little more than literals.
	EXPECT_GT(matches, 10);
	EXPECT_LT(packed.size(), b.size());

	// the decoder alone, in blocks that split matches
	td0_lzhuf_init(packed.data(), packed.size());
	std::vector<uint8_t> expanded;
	uint8_t block[100];
	for (size_t n; (n = td0_lzhuf_read_block(block, sizeof(block))) > 0;)
		expanded.insert(expanded.end(), block, block + n);
	// The padding bytes may decode to something extra, so only the first b.size() bytes are
	// compared.
	ASSERT_GE(expanded.size(), b.size());
	EXPECT_EQ(std::vector<uint8_t>(expanded.begin(), expanded.begin() + long(b.size())), b);

	// The 12-byte header stays uncompressed; only what follows it is packed.
	std::vector<uint8_t> disk = header('t', 1, false);
	disk.insert(disk.end(), packed.begin(), packed.end());
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, td0_formats);
	ASSERT_TRUE(floppy);
	check_disk(floppy.get());
}

TEST(Td0Dsk, MalformedImagesReadNothingOutsideTheFile)
{
	std::vector<uint8_t> disk = header('T', 2, false);
	std::vector<uint8_t> b = body();
	b[1] = 150;   // a cylinder the table cannot index
	disk.insert(disk.end(), b.begin(), b.end());
	std::vector<size_t> cuts;
	// The cuts run from 2 to 394, through the file header, the track header and the first three
	// sector records into the fourth. The cut added after the loop drops just the closing 0xff.
	for (size_t cut = 2; cut < 400; cut += 7)
		cuts.push_back(cut);
	cuts.push_back(disk.size() - 1);
	exercise_malformed(td0_formats, disk, cuts);

	// a lying block length and a stream of random bytes
	std::vector<uint8_t> lying = header('T', 1, true);
	// Offset 14 is the comment's text length, so 60000 bytes are claimed in a file of 27.
	put_le16v(lying, 14, 60000);
	exercise_malformed(td0_formats, lying, { lying.size() });
	std::vector<uint8_t> noise = header('t', 1, false);
	for (int i = 0; i < 3000; i++)
		noise.push_back(uint8_t(i * 7919 >> 3));
	exercise_malformed(td0_formats, noise, { noise.size() });
}

} // namespace
