// D88 disk images.
#include "formats/disktest.h"

#include "drux/formats/ap2_dsk.h"
#include "drux/formats/d88_dsk.h"

#include <cstring>

namespace {

// Assembles a small D88 image by hand, opens it through the container with a one-format list, and
// reads, writes and queries its sectors by number and by index. The same image is then given a
// wrong length, a wild track offset and a false sector count to see how the open and the reads
// answer. The last test turns to other formats' images, which must still be recognised when this
// format is in the running.
const floppy_format d88_formats[] = {
	{ "d88", "d77,d88", "D88 Floppy Disk image", d88_identify, d88_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// The sum wraps at 256; track 2, sector 3, byte 5 gives 26 + 21 + 5 = 52.
uint8_t fill(int track, int number, size_t i)
{
	return uint8_t(track * 13 + number * 7 + i);
}

// Tracks 0 and 2 on side 0: sectors numbered 1, 3, 2 with data sizes 256,
// 128, 256.
std::vector<uint8_t> d88_disk()
{
	// 32 header bytes and 164 four-byte track offsets, two sides for each of 82 tracks, make 688.
	// An offset left at zero means the track is absent.
	std::vector<uint8_t> disk(688, 0);
	std::memcpy(disk.data(), "TESTDISK", 8);
	disk[27] = 0x20;
	static const struct { uint8_t r; uint16_t size; } sectors[] = { { 1, 256 }, { 3, 128 }, { 2, 256 } };
	for (int track : { 0, 2 })
	{
		// Taken before the sectors are appended, so it is where this track begins: 688 for track 0
		// and, after 3 x 16 + 640 bytes, 1376 for track 2.
		const uint32_t offset = uint32_t(disk.size());
		for (int i = 0; i < 4; i++)
			disk[32 + 4 * (track * 2) + i] = uint8_t(offset >> (8 * i));
		for (const auto &s : sectors)
		{
			std::vector<uint8_t> header(16, 0);
			header[0] = uint8_t(track);
			header[2] = s.r;
			header[3] = 1;
			// The track's sector count, repeated in each of its sector headers.
			header[4] = 3;
			// The data size that counts: header byte 3 is the same for all three sectors, yet the
			// one numbered 3 is reported as 128 bytes long.
			put_le16v(header, 14, s.size);
			disk.insert(disk.end(), header.begin(), header.end());
			for (size_t b = 0; b < s.size; b++)
				disk.push_back(fill(track, s.r, b));
		}
	}
	// Must come after the last sector is appended, because the open compares this field with the
	// file's real length.
	const uint32_t size = uint32_t(disk.size());
	for (int i = 0; i < 4; i++)
		disk[28 + i] = uint8_t(size >> (8 * i));
	return disk;
}

TEST(D88Dsk, SectorsByNumberAndIndex)
{
	mem_file file(d88_disk());
	floppy_ptr floppy = open_disk(&file, d88_formats);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 82);

	// index 1 is the sector numbered 3
	EXPECT_EQ(read_indexed(floppy.get(), 0, 2, 1, 128)[5], fill(2, 3, 5));
	EXPECT_EQ(read_sector(floppy.get(), 0, 2, 2, 256)[255], fill(2, 2, 255));
	// too long a read of a short sector; a short read of a long one
	std::vector<uint8_t> buffer(256);
	EXPECT_EQ(floppy_callbacks(floppy.get())->read_sector(floppy.get(), 0, 0, 3, buffer.data(), 256), FLOPPY_ERROR_INTERNAL);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 1, 128), std::vector<uint8_t>(file.data.begin() + 688 + 16,
	                                                                       file.data.begin() + 688 + 16 + 128));
	// Three ways to miss: a number not on the track, a track whose offset is zero, and a track
	// beyond the 82 in the table.
	read_sector(floppy.get(), 0, 0, 9, 128, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 0, 1, 1, 128, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 0, 90, 1, 128, FLOPPY_ERROR_SEEKERROR);

	int c, h, r;
	uint32_t length;
	unsigned long flags;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 2, 1, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length) }), (std::vector<int>{ 2, 0, 3, 128 }));
	// Indexes run from 0 to 2 here, so 3 is the first one past the end.
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 2, 3, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 1, 2, 0, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SEEKERROR);
	int count = 0;
	ASSERT_EQ(floppy_get_sector_count(floppy.get(), 0, 2, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 3);

	std::vector<uint8_t> bytes(256, 0x3c);
	// Written by number and read back by index; the sector numbered 2 is also the third on the
	// track, so both calls name the same one.
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 2, 2, 0, bytes.data(), bytes.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_indexed(floppy.get(), 0, 2, 2, 256), bytes);
}

TEST(D88Dsk, ASizeMismatchFailsTheOpen)
{
	std::vector<uint8_t> longer = d88_disk();
	longer.push_back(0);
	mem_file file(longer);
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	EXPECT_FALSE(open_disk(&file, d88_formats, nullptr, &err));
	EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
	EXPECT_STREQ(floppy_error_text(err), "Invalid image");

	// offsets past the end and lying counts read only the file's bytes
	std::vector<uint8_t> lying = d88_disk();
	// Track 2's offset sits in slot 4, two slots per track; 1376 becomes 0xfff0, far past the 2064
	// bytes of the file.
	lying[32 + 4 * 4] = 0xf0;
	lying[32 + 4 * 4 + 1] = 0xff;
	// Track 0's first header now claims 200 sectors where three exist. No header in the image has
	// the number 7, so looking for it has to end in a seek error.
	lying[688 + 4] = 200;
	mem_file lyingfile(lying);
	floppy_ptr floppy = open_disk(&lyingfile, d88_formats);
	ASSERT_TRUE(floppy);
	read_sector(floppy.get(), 0, 0, 7, 128, FLOPPY_ERROR_SEEKERROR);
	exercise_malformed(d88_formats, lying, { lying.size() });
}

// A file that is no D88 image gets no vote from it: the list's other
// formats still take it, even when named without an extension.
TEST(D88Dsk, OtherImagesOpenWithoutTheirExtension)
{
	// The smallest useful CPC image: disk block, track block and one 512-byte sector. Size code 2
	// means 128 << 2 = 512, and the track record is 256 + 512 bytes.
	std::vector<uint8_t> cpc(256 + 256 + 512, 0);
	std::memcpy(cpc.data(), "MV - CPCEMU Disk-File\r\n", 23);
	cpc[48] = 1;
	cpc[49] = 1;
	put_le16v(cpc, 50, 256 + 512);
	cpc[256 + 20] = 2;
	cpc[256 + 21] = 1;
	cpc[256 + 24 + 2] = 0xc1;
	cpc[256 + 24 + 3] = 2;

	const struct
	{
		const char *what;
		const floppy_format *formats;
		std::vector<uint8_t> file;
		const char *description;
	} cases[] = {
		{ "CPC DSK", floppy_options_default, cpc, "DSK floppy disk image" },
		{ "Apple DOS order", floppy_options_apple2, std::vector<uint8_t>(143360, 0), "Apple ][ DOS order disk image" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file file(c.file);
		// Starts as an error so that the success checked below must have been written by the open.
		floppy_error err = FLOPPY_ERROR_INTERNAL;
		floppy_ptr floppy = open_disk(&file, c.formats, nullptr, &err);
		EXPECT_EQ(err, FLOPPY_ERROR_SUCCESS);
		ASSERT_TRUE(floppy);
		EXPECT_STREQ(floppy_format_description(floppy.get()), c.description);
	}
}

} // namespace
