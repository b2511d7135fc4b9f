// ImageDisk images.
#include "formats/disktest.h"

#include "drux/formats/imd_dsk.h"

#include <cstring>

namespace {

const floppy_format imd_formats[] = {
	{ "imd", "imd", "IMD floppy disk image", imd_dsk_identify, imd_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// Track records of 3 sectors of 256 bytes: types 1 (data), 2 (fill E5),
// 0 (no data), numbered 1, 3, 2; head bits alternate when two_sided.
std::vector<uint8_t> imd_disk(int records, bool two_sided, uint8_t first_type = 1)
{
	// The size less one leaves out the terminating zero, so 0x1a directly follows the text.
	const char text[] = "IMD 1.18: 01/01/2000 00:00:00\r\ncomment";
	std::vector<uint8_t> disk(text, text + sizeof(text) - 1);
	disk.push_back(0x1a);
	for (int i = 0; i < records; i++)
	{
		// Two-sided records run through both heads before the next cylinder: record 3 is cylinder
		// 1, head 1.
		const int cylinder = two_sided ? i / 2 : i;
		const int head = two_sided ? i % 2 : 0;
		// Only the second record has maps. The top two bits of its head byte announce them, and
		// they follow the sector numbers, cylinders first.
		const bool maps = (i == 1);
		// Mode, cylinder, head, sector count and size code; code 1 means 128 << 1 = 256 bytes.
		disk.insert(disk.end(), { 5, uint8_t(cylinder), uint8_t(head | (maps ? 0xc0 : 0)), 3, 1 });
		disk.insert(disk.end(), { 1, 3, 2 });
		if (maps)
		{
			disk.insert(disk.end(), { 40, 41, 42 });   // cylinder map
			disk.insert(disk.end(), { 1, 1, 0 });      // head map
		}
		disk.push_back(first_type);
		for (int b = 0; b < 256; b++)
			disk.push_back(uint8_t(i * 3 + b));
		disk.insert(disk.end(), { 2, 0xe5 });
		disk.push_back(0);
	}
	return disk;
}

TEST(ImdDsk, RecordsMapsAndTypes)
{
	mem_file file(imd_disk(4, true));
	floppy_ptr floppy = open_disk(&file, imd_formats);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 2);

	// reads by number take the value as an index from 0
	EXPECT_EQ(read_sector(floppy.get(), 1, 1, 0, 256)[7], uint8_t(3 * 3 + 7));
	EXPECT_EQ(read_indexed(floppy.get(), 0, 1, 1, 256), std::vector<uint8_t>(256, 0xe5));
	std::vector<uint8_t> left(4, 0xcc);   // no data: left alone
	// Success without touching the buffer is the rule for a sector with no data, so the marker
	// bytes must survive.
	EXPECT_EQ(floppy_callbacks(floppy.get())->read_indexed_sector(floppy.get(), 0, 1, 2, left.data(), 4), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(left, std::vector<uint8_t>(4, 0xcc));
	read_indexed(floppy.get(), 0, 1, 3, 256, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 2, 0, 256, FLOPPY_ERROR_SEEKERROR);

	int c, h, r;
	uint32_t length;
	unsigned long flags;
	// Index 1 of record 1: the maps give cylinder 41 and head 1 in place of the physical position,
	// and the numbering gives sector 3.
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 1, 0, 1, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length), int(flags) }), (std::vector<int>{ 41, 1, 3, 256, 0 }));
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 1, 2, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ c, h, r }), (std::vector<int>{ 1, 0, 2 }));

	// a first record of type 8 (deleted, data error) flags the whole track
	mem_file bad(imd_disk(1, false, 8));
	floppy = open_disk(&bad, imd_formats);
	ASSERT_TRUE(floppy);
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 2, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(flags, unsigned(ID_FLAG_DELETED_DATA | ID_FLAG_CRC_ERROR_IN_DATA_FIELD));
	// Type 8 takes one fill byte, here the 0 that starts the pattern. The next byte, 1, then reads
	// as a data type whose 256 bytes are 2 to 255 plus the old 2 and E5, so the final 0 still
	// lands as the third sector's type.
	EXPECT_EQ(read_indexed(floppy.get(), 0, 0, 0, 3), std::vector<uint8_t>(3, 0));   // fill byte 0
	std::vector<uint8_t> data(256, 1);
	EXPECT_EQ(floppy_write_sector(floppy.get(), 0, 0, 0, 0, data.data(), data.size(), 0), FLOPPY_ERROR_UNSUPPORTED);
}

TEST(ImdDsk, CylindersOfEightyFourAndMoreAndCutFiles)
{
	std::vector<uint8_t> disk = imd_disk(3, false);
	// 38 characters of text and the 0x1a.
	const size_t first = 39;   // the first track header
	disk[first + 1] = 200;     // a cylinder the table cannot index
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, imd_formats);
	ASSERT_TRUE(floppy);
	// The out-of-range cylinder must not stop the later records from loading; cylinder 1 stays
	// readable.
	read_indexed(floppy.get(), 0, 1, 0, 256);
	// The offsets fall in the text (3, 30), the track header (41), the sector numbers (45), the
	// first sector's data (48, 300) and the second record's data (400); the last is the full
	// length.
	exercise_malformed(imd_formats, disk, { 3, 30, 41, 45, 48, 300, 400, disk.size() });
}

} // namespace
