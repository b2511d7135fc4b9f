// COMX 35 disk images: identified by their two sizes alone, the 143,360-byte
// geometry chosen by byte 0x12, sectors 0-15 of 128 bytes, and other sizes
// refused without a read past the file.
#include "disktest.h"

#include "drux/formats/comx35_dsk.h"

namespace {

const floppy_format comx35_format[] = {
	{ "comx35", "img", "COMX35 floppy disk image", comx35_floppy_identify, comx35_floppy_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
};

TEST(Comx35Disk, GeometryFromSizeAndSidesByte)
{
	// clang-format off
	const struct { size_t size; uint8_t byte12; int vote, heads, tracks; } cases[] = {
		{ 71680,  0, 100, 1, 35 },
		{ 143360, 1, 100, 1, 70 },
		{ 143360, 0, 100, 2, 35 },
		{ 143360, 2, 100, 2, 35 },
		{ 143359, 1, 0,   0, 0 },    // truncated
		{ 143361, 1, 0,   0, 0 },    // oversized
		{ 0,      0, 0,   0, 0 },
		{ 10,     1, 0,   0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> bytes(c.size, 0);
		if (c.size > 0x12)
			bytes[0x12] = c.byte12;
		mem_file file(bytes);
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr disk = open_disk(&file, comx35_format, "img", &err);
		EXPECT_EQ(disk != nullptr, c.vote == 100) << err;
		if (disk != nullptr)
		{
			EXPECT_EQ(floppy_get_heads_per_disk(disk.get()), c.heads);
			EXPECT_EQ(floppy_get_tracks_per_disk(disk.get()), c.tracks);
		}
		EXPECT_EQ(file.read_past_end, 0u);
	}
}

TEST(Comx35Disk, SectorsZeroToFifteenOf128Bytes)
{
	std::vector<uint8_t> bytes(143360, 0);
	bytes[0x12] = 0;   // 35 tracks, two sides
	for (size_t i = 0; i < bytes.size(); i++)
		if (i != 0x12)
			bytes[i] = uint8_t(i / 128);
	mem_file file(bytes);
	floppy_ptr disk = open_disk(&file, comx35_format, "img");
	ASSERT_NE(disk, nullptr);
	uint8_t sector[128];
	// head 1 of track 1, sector 15: sector (1 * 2 + 1) * 16 + 15 of the file
	ASSERT_EQ(floppy_read_sector(disk.get(), 1, 1, 15, 0, sector, sizeof(sector)), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(sector[0], uint8_t((1 * 2 + 1) * 16 + 15));
	EXPECT_NE(floppy_read_sector(disk.get(), 0, 0, 16, 0, sector, sizeof(sector)), FLOPPY_ERROR_SUCCESS);
}

} // anonymous namespace
