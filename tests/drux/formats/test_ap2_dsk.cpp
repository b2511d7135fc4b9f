// Apple II 5.25-inch images: the 6-and-2 sector blocks, DOS and ProDOS
// order dumps as nibble tracks, nibble images, and the bit-stream routines.
#include "formats/disktest.h"

#include "drux/formats/ap2_dsk.h"

#include <cstring>

namespace {

std::vector<uint8_t> sector_dump()
{
	std::vector<uint8_t> d(143360);
	for (size_t i = 0; i < d.size(); i++)
		d[i] = uint8_t((i / 256) * 7 + (i % 256) * 3);
	return d;
}

TEST(Apple2Dsk, DiskBytesAndSectorBlocks)
{
	for (int i = 0; i < 64; i++)
		EXPECT_EQ(apple2_disk_byte_value(apple2_disk_bytes[i]), i);
	EXPECT_EQ(apple2_disk_byte_value(0xaa), 0xff);
	EXPECT_EQ(apple2_disk_byte_value(0xd5), 0xff);

	// 256 zero bytes: 342 nibbles of 96 and a checksum nibble of 96
	uint8_t zero[256] = {}, block[416];
	apple2_encode_sector(17, 5, zero, block);
	for (int i = 28; i <= 370; i++)
		ASSERT_EQ(block[i], 0x96) << i;
	EXPECT_EQ((std::vector<uint8_t>(block + 7, block + 12)), (std::vector<uint8_t>{ 0xd5, 0xaa, 0x96, 0xff, 0xfe }));

	uint8_t data[256], back[256];
	for (int i = 0; i < 256; i++)
		data[i] = uint8_t(i * 37 + 11);
	apple2_encode_sector(3, 9, data, block);
	ASSERT_TRUE(apple2_decode_sector(block, back));
	EXPECT_EQ(std::memcmp(data, back, 256), 0);
	block[16] ^= 0x01;   // the address checksum
	EXPECT_FALSE(apple2_decode_sector(block, back));
	block[16] ^= 0x01;
	block[100] = 0xaa;   // no disk byte
	EXPECT_FALSE(apple2_decode_sector(block, back));
}

TEST(Apple2Dsk, DosAndProdosOrderGiveTheSameTracks)
{
	// the same disk in the two orders
	const std::vector<uint8_t> dos = sector_dump();
	std::vector<uint8_t> prodos(dos.size());
	for (int t = 0; t < 35; t++)
		for (int p = 0; p < 16; p++)
			std::memcpy(&prodos[size_t(t * 16 + apple2_prodos_translate(nullptr, p)) * 256],
			            &dos[size_t(t * 16 + apple2_dos_translate(nullptr, p)) * 256], 256);
	mem_file dfile(dos), pfile(prodos);
	floppy_ptr d = open_disk(&dfile, floppy_options_apple2, "dsk");
	floppy_ptr p = open_disk(&pfile, floppy_options_apple2, "po");
	ASSERT_TRUE(d && p);
	EXPECT_STREQ(floppy_format_description(d.get()), "Apple ][ DOS order disk image");
	EXPECT_STREQ(floppy_format_description(p.get()), "Apple ][ ProDOS order disk image");
	EXPECT_EQ(floppy_get_track_size(d.get(), 0, 0), 6656u);

	std::vector<uint8_t> dt(6656), pt(6656);
	ASSERT_EQ(floppy_read_track(d.get(), 0, 12, dt.data(), dt.size()), FLOPPY_ERROR_SUCCESS);
	ASSERT_EQ(floppy_read_track(p.get(), 0, 12, pt.data(), pt.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(dt, pt);
	for (int i = 0; i < 16; i++)
	{
		EXPECT_EQ(dt[size_t(i * 374 + 7)], 0xd5);
		EXPECT_EQ(dt[size_t(i * 374 + 10)], 0xff);
		EXPECT_EQ(dt[size_t(i * 374 + 11)], 0xfe);
	}
	EXPECT_EQ(dt[6025], 0xff);
	EXPECT_EQ(std::vector<uint8_t>(dt.begin() + 6026, dt.end()), std::vector<uint8_t>(630, 0));
	// physical sector 1 comes from stored index 7 of a DOS-order track
	uint8_t sector[256];
	ASSERT_TRUE(apple2_decode_sector(&dt[374], sector));
	EXPECT_EQ(std::memcmp(sector, &dos[(12 * 16 + 7) * 256], 256), 0);

	// a track written back changes its sectors; a broken block changes none
	dt[374 + 28] = apple2_disk_bytes[(apple2_disk_byte_value(dt[374 + 28]) + 1) & 0x3f];
	ASSERT_EQ(floppy_write_track(d.get(), 0, 12, dt.data(), dt.size()), FLOPPY_ERROR_SUCCESS);
	uint8_t changed[256];
	ASSERT_TRUE(apple2_decode_sector(&dt[374], changed));
	EXPECT_EQ(std::memcmp(&dfile.data[(12 * 16 + 7) * 256], changed, 256), 0);
	const std::vector<uint8_t> before = dfile.data;
	dt[2 * 374 + 50] = 0x00;
	EXPECT_EQ(floppy_write_track(d.get(), 0, 12, dt.data(), dt.size()), FLOPPY_ERROR_INVALIDIMAGE);
	EXPECT_EQ(dfile.data, before);
}

TEST(Apple2Dsk, NibbleImages)
{
	std::vector<uint8_t> nib(232960, 0xff);
	uint8_t data[256];
	for (int i = 0; i < 256; i++)
		data[i] = uint8_t(i);
	apple2_encode_sector(2, 3, data, &nib[2 * 6656 + 3 * 416]);
	nib[2 * 6656 + 4 * 416 + 100] = 0x00;   // no disk byte in sector 4
	mem_file file(nib);
	floppy_ptr floppy = open_disk(&file, floppy_options_apple2, "nib");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "Apple ][ Nibble order disk image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 0);   // no geometry: the drive keeps its own
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 0);
	EXPECT_EQ(read_sector(floppy.get(), 0, 2, 3, 256), std::vector<uint8_t>(data, data + 256));
	read_sector(floppy.get(), 0, 2, 4, 256, FLOPPY_ERROR_INVALIDIMAGE);
	read_sector(floppy.get(), 0, 2, 16, 256, FLOPPY_ERROR_SEEKERROR);
	std::vector<uint8_t> short_buffer(255);
	EXPECT_EQ(floppy_callbacks(floppy.get())->read_sector(floppy.get(), 0, 2, 3, short_buffer.data(), 255), FLOPPY_ERROR_INTERNAL);
	std::vector<uint8_t> track(6656);
	EXPECT_EQ(floppy_read_track(floppy.get(), 0, 35, track.data(), track.size()), FLOPPY_ERROR_SEEKERROR);

	std::vector<uint8_t> fresh(256, 0x42);
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 9, 15, 0, fresh.data(), 256, 0), FLOPPY_ERROR_SUCCESS);
	floppy.reset();
	uint8_t back[256];
	ASSERT_TRUE(apple2_decode_sector(&file.data[9 * 6656 + 15 * 416], back));
	EXPECT_EQ(back[0], 0x42);
}

TEST(AppleGcr, BitStreams)
{
	uint8_t track[4] = {};
	uint32_t position = 29;
	apple_gcr_write_byte(track, sizeof(track), &position, 0xd5);   // wraps after bit 31
	EXPECT_EQ(position, 5u);
	position = 29;
	EXPECT_EQ(apple_gcr_read_byte(track, sizeof(track), &position), 0xd5);

	// leading zero bits are skipped as a shift register does
	uint8_t spaced[3] = { 0x00, 0x1a, 0xa0 };   // 0001 1010 1010 0000 after 8 zeros
	position = 0;
	EXPECT_EQ(apple_gcr_read_byte(spaced, sizeof(spaced), &position), 0xd5);
	EXPECT_EQ(position, 19u);

	// a track without a one bit gives up after one revolution
	uint8_t blank[6656] = {};
	position = 100;
	EXPECT_EQ(apple_gcr_read_byte(blank, sizeof(blank), &position), 0);
}

} // namespace
