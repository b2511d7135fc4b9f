// Specialist MX disk images: only 819,200 bytes are taken, sectors 1-5 of
// 1,024 bytes sit at ((track x 2 + side) x 5 + s - 1) x 1024, and a sector,
// track or side outside the disk is a seek error.
#include "disktest.h"

#include "drux/formats/smx_dsk.h"

namespace {

// Opens in-memory images through a one-entry format table and checks which sizes open, where
// sectors are read and written, and which addresses are refused. The null row ends the table, so a
// further format goes above it.
const floppy_format smx_format[] = {
	{ "smx_dsk", "odi", "Specialist MX floppy disk image", smx_dsk_identify, smx_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
};

TEST(SmxDisk, OnlyTheWholeSizeIsTaken)
{
	for (size_t size : { size_t(819200), size_t(819199), size_t(819201), size_t(0), size_t(1024) })
	{
		SCOPED_TRACE(size);
		std::vector<uint8_t> bytes(size, 0);
		mem_file file(bytes);
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr disk = open_disk(&file, smx_format, "odi", &err);
		EXPECT_EQ(disk != nullptr, size == 819200) << err;
		if (disk != nullptr)
		{
			EXPECT_EQ(floppy_get_heads_per_disk(disk.get()), 2);
			EXPECT_EQ(floppy_get_tracks_per_disk(disk.get()), 80);
		}
		EXPECT_EQ(file.read_past_end, 0u);
	}
}

TEST(SmxDisk, SectorPlacesAndSeekErrors)
{
	std::vector<uint8_t> bytes(819200);
	// The sector number wraps after 256 of the 800 sectors, but 1,024 is not a multiple of 7, so
	// sectors 256 apart still differ through the second term.
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t(i / 1024 + i % 7);
	mem_file file(bytes);
	floppy_ptr disk = open_disk(&file, smx_format, "odi");
	ASSERT_NE(disk, nullptr);
	uint8_t sector[1024];
	const struct { int head, track, id; } good[] = { { 0, 0, 1 }, { 1, 0, 5 }, { 1, 79, 3 }, { 0, 41, 2 } };
	for (const auto &g : good)
	{
		// Head 0, track 41, sector 2 gives (82 x 5 + 1) x 1024 = 420,864.
		const size_t at = size_t((g.track * 2 + g.head) * 5 + g.id - 1) * 1024;
		ASSERT_EQ(floppy_read_sector(disk.get(), g.head, g.track, g.id, 0, sector, sizeof(sector)), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(std::vector<uint8_t>(sector, sector + 1024), std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at + 1024)))
		    << g.track << "/" << g.head << "/" << g.id;
	}
	int c = -1, h = -1, r = -1;
	uint32_t length = 0;
	unsigned long flags = 1;
	// Index 4 counts from zero and so means sector 5. The outputs start at wrong values, so one
	// left unset fails.
	ASSERT_EQ(floppy_get_indexed_sector_info(disk.get(), 1, 7, 4, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(c, 7);
	EXPECT_EQ(h, 1);
	EXPECT_EQ(r, 5);
	EXPECT_EQ(length, 1024u);
	EXPECT_EQ(flags, 0ul);

	const uint8_t pattern[1024] = { 0x5a, 0xa5 };
	ASSERT_EQ(floppy_write_sector(disk.get(), 1, 2, 4, 0, pattern, sizeof(pattern), 1), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(file.data[size_t((2 * 2 + 1) * 5 + 3) * 1024 + 1], 0xa5) << "a deleted-data write lands as any other";

	// Sector 6 of track 0, head 0 would compute to 5 x 1024, which is head 1's first sector, so a
	// check against the file's size alone would miss it. Track 80 computes to 819,200, just past
	// the end.
	const struct { int head, track, id; } bad[] = { { 0, 0, 6 }, { 0, 5, 0 }, { 2, 0, 1 }, { 0, 80, 1 }, { 1, 79, 6 } };
	for (const auto &b : bad)
		EXPECT_EQ(floppy_read_sector(disk.get(), b.head, b.track, b.id, 0, sector, sizeof(sector)), FLOPPY_ERROR_SEEKERROR)
		    << b.track << "/" << b.head << "/" << b.id;
	EXPECT_EQ(file.read_past_end, 0u);
}

} // anonymous namespace
