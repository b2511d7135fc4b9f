// Sorcerer floppy images: 332,640 bytes of 77 tracks of 16 slots of 270
// bytes, a sector's 256 bytes 13 bytes into its slot; sectors are numbered
// 1-16, and anything outside one head, 77 tracks and 16 sectors is a seek
// error that moves no data.
#include "formats/disktest.h"

#include "drux/formats/exi_dsk.h"

namespace {

// Generates an image of exactly the accepted size, or one near it, and checks recognition, sector
// placement, refusals and writes against the raw bytes of the file. Because each byte depends on
// its offset, a sector read from the wrong slot shows up as a mismatch. The tests compute the
// expected offsets themselves and compare whole files after writes, so stray changes between
// sectors are caught too.
constexpr size_t kImage = 332640;

// Byte i of the file: its offset in a pattern no two nearby sectors share.
std::vector<uint8_t> exi_image(size_t size)
{
	// For example, offset 4333 is 0x10ed and holds 0xed ^ 0x10 = 0xfd, while the same place one
	// slot later, 0x11fb, holds 0xea.
	std::vector<uint8_t> d(size);
	for (size_t i = 0; i < size; i++)
		d[i] = uint8_t(i ^ (i >> 8) ^ (i >> 16));
	return d;
}

const floppy_format *exi() { return format_named(exidy_floppy_options, "exi_dsk"); }

TEST(ExiDsk, IdentifiesByItsSizeAlone)
{
	ASSERT_EQ(exi(), &exidy_floppy_options[0]);
	EXPECT_STREQ(exi()->extensions, "dsk");
	EXPECT_STREQ(exi()->description, "Exidy Sorcerer floppy disk image");
	// One byte off in either direction, an empty file and a single track's 4320 bytes must all be
	// turned down.
	for (size_t size : { kImage, kImage - 1, kImage + 1, size_t(0), size_t(4320) })
	{
		SCOPED_TRACE(size);
		mem_file file(exi_image(size));
		// Stays null when the open fails, which is what the test below relies on to skip the
		// queries and the close. This raw pointer has no owner, so it is closed by hand.
		floppy_image *floppy = nullptr;
		ASSERT_EQ(floppy_open(&file, &mem_file_procs, "dsk", exi(), 0, &floppy), size == kImage ? FLOPPY_ERROR_SUCCESS : FLOPPY_ERROR_INVALIDIMAGE);
		if (floppy != nullptr)
		{
			int vote = -1;
			EXPECT_EQ(exidy_dsk_identify(floppy, exi(), &vote), FLOPPY_ERROR_SUCCESS);
			EXPECT_EQ(vote, 100);
			EXPECT_EQ(floppy_get_heads_per_disk(floppy), 1);
			EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 77);
			floppy_close(floppy);
		}
	}
}

TEST(ExiDsk, SectorsAtTheirSlotsAndOutOfRangeRequestsFail)
{
	const std::vector<uint8_t> bytes = exi_image(kImage);
	mem_file file(bytes);
	floppy_ptr floppy = open_disk(&file, exi(), "dsk", nullptr, true);
	ASSERT_NE(floppy, nullptr);
	const std::vector<uint8_t> t1s1(bytes.begin() + 4333, bytes.begin() + 4589);
	EXPECT_EQ(read_sector(floppy.get(), 0, 1, 1, 256), t1s1) << "track 1 sector 1: bytes 4,333-4,588";
	// Index 0 is the sector numbered 1; indexes count from zero and numbers from one.
	EXPECT_EQ(read_indexed(floppy.get(), 0, 1, 0, 256), t1s1);
	// 328,320 + 4,050 + 13 = 332,383. The sector ends one byte before the file does, as each slot
	// has one byte after its data.
	const size_t last = 76 * 4320 + 15 * 270 + 13;
	EXPECT_EQ(read_sector(floppy.get(), 0, 76, 16, 256), std::vector<uint8_t>(bytes.begin() + last, bytes.begin() + last + 256));

	// clang-format off
	const struct { int head, track, sector; } bad[] = { { 0, 0, 17 }, { 0, 0, 0 }, { 0, 77, 1 }, { 0, -1, 1 }, { 1, 0, 1 } };
	// clang-format on
	for (const auto &b : bad)
	{
		SCOPED_TRACE(std::to_string(b.head) + "/" + std::to_string(b.track) + "/" + std::to_string(b.sector));
		EXPECT_EQ(read_sector(floppy.get(), b.head, b.track, b.sector, 256, FLOPPY_ERROR_SEEKERROR),
		          std::vector<uint8_t>(256, 0xcc)) << "no data moved";
		const std::vector<uint8_t> data(256, 0x11);
		EXPECT_EQ(floppy_write_sector(floppy.get(), b.head, b.track, b.sector, 0, data.data(), 256, 0), FLOPPY_ERROR_SEEKERROR);
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(floppy.get(), b.head, b.track, b.sector, &length), FLOPPY_ERROR_SEEKERROR);
		// Preset to values no answer has, because the query fills in the requested position and
		// clears the flags even when it fails. Only the length is left as it was.
		int c = -1, h = -1, r = -1;
		unsigned long flags = 99;
		length = 7;
		EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), b.head, b.track, b.sector - 1, &c, &h, &r, &length, &flags),
		          FLOPPY_ERROR_SEEKERROR);
		EXPECT_EQ(c, b.track);
		EXPECT_EQ(h, b.head);
		EXPECT_EQ(r, b.sector);
		EXPECT_EQ(flags, 0u);
		EXPECT_EQ(length, 7u) << "no length for a sector that is not there";
	}
	EXPECT_EQ(file.data, bytes) << "the refused writes left the file alone";

	int c = -1, h = -1, r = -1;
	unsigned long flags = 99;
	uint32_t length = 0;
	// Index 9 comes back as sector number 10.
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 40, 9, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(c, 40);
	EXPECT_EQ(h, 0);
	EXPECT_EQ(r, 10);
	EXPECT_EQ(length, 256u);
	EXPECT_EQ(flags, 0u);
}

TEST(ExiDsk, WritesLandInTheSlotOnly)
{
	mem_file file(exi_image(kImage));
	const std::vector<uint8_t> before = file.data;
	{
		floppy_ptr floppy = open_disk(&file, exi(), "dsk", nullptr, true);
		ASSERT_NE(floppy, nullptr);
		const std::vector<uint8_t> data(256, 0x5a);
		EXPECT_EQ(floppy_write_sector(floppy.get(), 0, 2, 3, 0, data.data(), 256, 0), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(read_sector(floppy.get(), 0, 2, 3, 256), data);
	}
	// Sector 3 is the third slot, hence 2 x 270: the data fills bytes 9,193 to 9,448 and
	// everything around them must be unchanged.
	const size_t at = 2 * 4320 + 2 * 270 + 13;
	for (size_t i = 0; i < kImage; i++)
		ASSERT_EQ(file.data[i], i >= at && i < at + 256 ? 0x5a : before[i]) << i;
}

// Cut images are refused; the sanitizers see every read stay in the file.
TEST(ExiDsk, MalformedImagesStayInTheirBytes)
{
	exercise_malformed(exidy_floppy_options, exi_image(kImage), { 0, 13, 4320, kImage - 1 });
}

} // namespace
