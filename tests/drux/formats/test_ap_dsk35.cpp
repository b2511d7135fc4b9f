// Apple 3.5-inch images: raw, DiskCopy and 2IMG geometry, sector access,
// and the GCR track streams read and written back.
#include "formats/disktest.h"

#include "drux/formats/ap2_dsk.h"
#include "drux/formats/ap_dsk35.h"

#include <cstring>

namespace {

// Fills a buffer so that position shows in the bytes: the sector number times seed, plus a ramp
// that restarts after 509 bytes instead of 512, so it drifts against the sector borders. With seed
// 5, byte 512 is 1 * 5 + 3 = 8 while byte 0 is 0.
std::vector<uint8_t> pattern(size_t size, int seed)
{
	std::vector<uint8_t> d(size);
	for (size_t i = 0; i < d.size(); i++)
		d[i] = uint8_t(i / 512 * seed + i % 509);
	return d;
}

// Builds an 84-byte header followed by the sector data and then the tags. The two sizes are stored
// most significant byte first: one head gives 409600 = 0x00064000, so bytes 64 to 67 are 00 06 40
// 00. The tag size is 12 bytes for each of the 800 sectors of a head.
std::vector<uint8_t> diskcopy(int heads, uint8_t format_byte)
{
	std::vector<uint8_t> d(84, 0);
	const uint32_t data = uint32_t(heads) * 409600, tags = uint32_t(heads) * 9600;
	for (int i = 0; i < 4; i++)
	{
		d[64 + i] = uint8_t(data >> (24 - 8 * i));
		d[68 + i] = uint8_t(tags >> (24 - 8 * i));
	}
	d[81] = format_byte;
	d[82] = 1;
	// One pattern runs across data and tags, so the tags are not zero and a tag read from the
	// wrong place shows up.
	const std::vector<uint8_t> body = pattern(data + tags, 3);
	d.insert(d.end(), body.begin(), body.end());
	return d;
}

TEST(Apple35Dsk, RawGeometry)
{
	mem_file file(pattern(409600, 5));
	floppy_ptr floppy = open_disk(&file, floppy_options_apple35_mac, "dsk");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
	// Outer tracks hold more sectors than inner ones, and a sector takes 800 bytes of track
	// stream: 12 * 800 = 9600 here and 8 * 800 = 6400 on track 79.
	EXPECT_EQ(apple35_sectors_per_track(floppy.get(), 0), 12);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 0), 9600u);
	EXPECT_EQ(apple35_sectors_per_track(floppy.get(), 79), 8);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 79), 6400u);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 80), 0u);
	read_sector(floppy.get(), 0, 80, 0, 512, FLOPPY_ERROR_SEEKERROR);
	// Sector 11 is valid on tracks 0 to 15, which hold 12 sectors, but track 16 is the first with
	// 11, numbered 0 to 10.
	read_sector(floppy.get(), 0, 16, 11, 512, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 1, 0, 0, 512, FLOPPY_ERROR_SEEKERROR);
	// sector 3 of track 17: 16 x 12 + 1 x 11 + 3
	EXPECT_EQ(read_sector(floppy.get(), 0, 17, 3, 512)[0], file.data[(16 * 12 + 11 + 3) * 512]);

	// 2 heads * 80 tracks * 18 sectors * 512 bytes. At this size the sector count does not shrink
	// toward the inner tracks, so track 70 still has 18.
	mem_file hd(pattern(1474560, 7));
	floppy = open_disk(&hd, floppy_options_apple35_mac, "img");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(apple35_sectors_per_track(floppy.get(), 70), 18);
	std::vector<uint8_t> stream(floppy_get_track_size(floppy.get(), 0, 5));
	ASSERT_EQ(stream.size(), 14400u);
	ASSERT_EQ(floppy_read_track(floppy.get(), 1, 5, stream.data(), stream.size()), FLOPPY_ERROR_SUCCESS);
	// Encoded sectors take 768 bytes each, so 18 of them end at 13824. The other 32 bytes per
	// sector are collected at the end of the stream: 18 * 32 = 576 bytes of 0xff.
	EXPECT_EQ(std::vector<uint8_t>(stream.begin() + 13824, stream.end()), std::vector<uint8_t>(576, 0xff));
}

TEST(Apple35Dsk, StreamsAndTheirWayBack)
{
	mem_file file(diskcopy(2, 34));
	floppy_ptr floppy = open_disk(&file, floppy_options_apple35_mac, "dc");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "Apple DiskCopy disk image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);

	// track 70, head 1: side nibble table[0x21], track nibble table[6]
	std::vector<uint8_t> stream(floppy_get_track_size(floppy.get(), 1, 70));
	ASSERT_EQ(floppy_read_track(floppy.get(), 1, 70, stream.data(), stream.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<uint8_t>(stream.begin() + 43, stream.begin() + 46)), (std::vector<uint8_t>{ 0xd5, 0xaa, 0x96 }));
	// Six bits fit in one disk byte, so the track nibble holds 70 & 0x3f = 6. The remaining track
	// bit, 70 >> 6 = 1, moves to the side nibble, where head 1 adds 0x20, which makes 0x21.
	EXPECT_EQ(stream[46], apple2_disk_bytes[6]);
	EXPECT_EQ(stream[48], apple2_disk_bytes[0x21]);
	EXPECT_EQ(stream[49], apple2_disk_bytes[34]);

	// unchanged back: nothing changes; a changed data nibble changes the sector
	const std::vector<uint8_t> before = file.data;
	ASSERT_EQ(floppy_write_track(floppy.get(), 1, 70, stream.data(), stream.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(file.data, before);
	const uint8_t old = stream[768 * 2 + 62 + 5];
	// The byte is decoded to its six-bit value, one bit is flipped and the result is encoded
	// again. Flipping a bit of the raw byte could give a value that is no disk byte at all.
	stream[768 * 2 + 62 + 5] = apple2_disk_bytes[(apple2_disk_byte_value(old) ^ 1) & 0x3f];
	ASSERT_EQ(floppy_write_track(floppy.get(), 1, 70, stream.data(), stream.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_NE(file.data, before);

	// the same sector twice: the first copy is written
	std::vector<uint8_t> twice(stream.size(), 0xff);
	// The sector from the third slot is copied to the start of an otherwise blank stream, and a
	// second copy with a different changed nibble follows it. Reading back finds the sector in
	// slot 2 again, so the writer places it by its address field and not by where it lies in the
	// stream.
	std::memcpy(&twice[0], &stream[768 * 2], 768);
	std::vector<uint8_t> other = stream;
	other[768 * 2 + 62 + 9] = apple2_disk_bytes[(apple2_disk_byte_value(other[768 * 2 + 62 + 9]) ^ 2) & 0x3f];
	std::memcpy(&twice[768], &other[768 * 2], 768);
	ASSERT_EQ(floppy_write_track(floppy.get(), 1, 70, twice.data(), twice.size()), FLOPPY_ERROR_SUCCESS);
	std::vector<uint8_t> again(stream.size());
	ASSERT_EQ(floppy_read_track(floppy.get(), 1, 70, again.data(), again.size()), FLOPPY_ERROR_SUCCESS);
	// (the checksum nibbles of the changed stream were not renewed)
	EXPECT_EQ(std::vector<uint8_t>(again.begin() + 768 * 2, again.begin() + 768 * 2 + 761),
	          std::vector<uint8_t>(stream.begin() + 768 * 2, stream.begin() + 768 * 2 + 761));

	// a stream without a single one bit ends at once
	std::vector<uint8_t> blank(stream.size(), 0);
	EXPECT_EQ(floppy_write_track(floppy.get(), 1, 70, blank.data(), blank.size()), FLOPPY_ERROR_SUCCESS);
}

TEST(Apple35Dsk, DiskCopyAndTwoImgHeaders)
{
	// a format byte beyond the 64 disk bytes is taken modulo 64
	mem_file odd(diskcopy(1, 200));
	floppy_ptr floppy = open_disk(&odd, floppy_options_apple35_mac, "dc");
	ASSERT_TRUE(floppy);
	std::vector<uint8_t> stream(9600);
	ASSERT_EQ(floppy_read_track(floppy.get(), 0, 0, stream.data(), stream.size()), FLOPPY_ERROR_SUCCESS);
	// 200 & 0x3f = 8, while the 34 of the previous test is below 64 and passes through unchanged.
	EXPECT_EQ(stream[49], apple2_disk_bytes[200 & 0x3f]);

	// Both images are valid except for one detail: byte 82 differs from the 1 that diskcopy
	// writes, or the file is one byte longer than its header sizes add up to.
	std::vector<uint8_t> bad82 = diskcopy(1, 2), longer = diskcopy(1, 2);
	bad82[82] = 2;
	longer.push_back(0);
	for (const auto &image : { bad82, longer })
	{
		mem_file file(image);
		EXPECT_FALSE(open_disk(&file, format_named(floppy_options_apple35_mac, "apple35_dc"), nullptr, nullptr, true));
	}

	// a new 2IMG image opens again as 2IMG
	mem_file made;
	floppy = create_disk(&made, format_named(floppy_options_apple35_iigs, "apple35_2img"), { { "heads", "2" } });
	ASSERT_TRUE(floppy);
	// The image is closed before its size is checked and before the same memory is opened again,
	// so both see what the finished create left behind.
	floppy.reset();
	EXPECT_EQ(made.data.size(), 64u + 819200u);
	floppy = open_disk(&made, floppy_options_apple35_iigs, "2mg");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "Apple ][gs 2IMG disk image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	floppy.reset();
	// a comment that runs past the end
	made.data[32] = 0x10;
	// Bytes 36 to 39 become the length 0xffffffff, stored low byte first. Added to the offset 0x10
	// in 32 bits it wraps to 0x0f, which lies inside the file, so a bounds check on the wrapped
	// sum would accept this comment.
	made.data[36] = 0xff;
	made.data[37] = 0xff;
	made.data[38] = 0xff;
	made.data[39] = 0xff;
	EXPECT_FALSE(open_disk(&made, format_named(floppy_options_apple35_iigs, "apple35_2img"), nullptr, nullptr, true));

	mem_file dc;
	floppy = create_disk(&dc, format_named(floppy_options_apple35_mac, "apple35_dc"), { { "heads", "1" } });
	ASSERT_TRUE(floppy);
	EXPECT_EQ(dc.data.size(), 84u + 409600u + 9600u);
	// The cuts at 63 and 64 lie on both sides of the header's end: one byte short of it, and a
	// whole header with no data behind it.
	exercise_malformed(floppy_options_apple35_iigs, made.data, { 10, 63, 64, 100 });
}

} // namespace
