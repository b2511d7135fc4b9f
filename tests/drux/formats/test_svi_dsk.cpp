// Spectravideo disk images: sides from the length, the small sectors of
// track 0 side 0, where each sector lies in the file, seek errors, and the
// lengths left to the rest of the list.
#include "formats/disktest.h"

#include "drux/formats/svi_dsk.h"

namespace {

typedef std::vector<uint8_t> bytes;

// Every 128-byte unit of the file holds its number, so a sector read says
// where it came from.
bytes image(size_t length)
{
	// The unit number is cut to eight bits, so the pattern repeats every 256 x 128 = 32768 bytes.
	// Offset 2304 is unit 18 and starts 18, 19, 16, 17.
	bytes b(length);
	for (size_t i = 0; i < length; i++)
		b[i] = uint8_t((i / 128) ^ (i & 0x7F));
	return b;
}

// There is no range check: at + n must not pass the end of b.
bytes slice(const bytes &b, size_t at, size_t n) { return bytes(b.begin() + long(at), b.begin() + long(at + n)); }

TEST(SviDsk, SidesAndSectorPlacement)
{
	// Track 0 side 0 takes 18 x 128 = 2304 bytes and every other side of a track 17 x 256 = 4352.
	// On two-sided images side 1 follows side 0 of the same track, so track 1 side 0 starts at
	// 2304 + 4352 = 6656. The rows ending in SIZE - 256 tie the last sector to the end of the
	// file.
	const struct
	{
		size_t length;
		int    heads;
		int    head, track, sector;
		size_t offset, size;
	// clang-format off
	} cases[] = {
		{ SVI_DSK_SS_SIZE, 1, 0, 0, 1,  0,                  128 },
		{ SVI_DSK_SS_SIZE, 1, 0, 0, 18, 17 * 128,           128 },
		{ SVI_DSK_SS_SIZE, 1, 0, 1, 1,  2304,               256 },
		{ SVI_DSK_SS_SIZE, 1, 0, 39, 17, SVI_DSK_SS_SIZE - 256, 256 },
		{ SVI_DSK_DS_SIZE, 2, 0, 0, 18, 17 * 128,           128 },
		{ SVI_DSK_DS_SIZE, 2, 1, 0, 1,  2304,               256 },
		{ SVI_DSK_DS_SIZE, 2, 0, 1, 1,  2304 + 17 * 256,    256 },
		{ SVI_DSK_DS_SIZE, 2, 1, 39, 17, SVI_DSK_DS_SIZE - 256, 256 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const bytes b = image(c.length);
		// The disk works on this file through a pointer, so the file is declared first and
		// outlives it.
		mem_file file(b);
		floppy_ptr disk = open_disk(&file, svi318_floppy_options, "dsk");
		ASSERT_NE(disk, nullptr) << c.length;
		EXPECT_EQ(floppy_get_heads_per_disk(disk.get()), c.heads);
		EXPECT_EQ(floppy_get_tracks_per_disk(disk.get()), 40);
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(disk.get(), c.head, c.track, c.sector, &length), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(length, c.size);
		EXPECT_EQ(read_sector(disk.get(), c.head, c.track, c.sector, c.size), slice(b, c.offset, c.size))
			<< c.length << " h" << c.head << " t" << c.track << " s" << c.sector;
		// Indexed calls count from 0 and sector numbers from 1, hence the - 1; both ways must
		// reach the same bytes.
		EXPECT_EQ(read_indexed(disk.get(), c.head, c.track, c.sector - 1, c.size), slice(b, c.offset, c.size));
		// The starting values are ones no case expects, so an output left unset fails the checks
		// below.
		int cyl = -1, side = -1, id = -1;
		uint32_t ilen = 0;
		unsigned long flags = 1;
		EXPECT_EQ(floppy_get_indexed_sector_info(disk.get(), c.head, c.track, c.sector - 1, &cyl, &side, &id, &ilen,
		                                         &flags),
		          FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(cyl, c.track);
		EXPECT_EQ(side, c.head);
		EXPECT_EQ(id, c.sector);
		EXPECT_EQ(ilen, c.size);
		EXPECT_EQ(flags, 0u);
	}
}

TEST(SviDsk, SectorsOutsideTheDiskAreSeekErrors)
{
	const bytes b = image(SVI_DSK_DS_SIZE);
	mem_file file(b);
	floppy_ptr disk = open_disk(&file, svi318_floppy_options, "dsk");
	ASSERT_NE(disk, nullptr);
	const struct
	{
		// Sector 18 exists only on track 0 side 0, so it is refused on track 1 and on side 1 of
		// track 0, while track 0 side 0 refuses 19. The other rows step just outside the sector,
		// head and track ranges. Sector 0 also makes the indexed read below ask for index -1.
		int head, track, sector;
	} cases[] = { { 0, 1, 18 }, { 1, 0, 18 }, { 0, 0, 19 }, { 0, 0, 0 }, { 2, 1, 1 }, { -1, 1, 1 }, { 0, 40, 1 },
		          { 0, -1, 1 } };
	for (const auto &c : cases)
	{
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(disk.get(), c.head, c.track, c.sector, &length), FLOPPY_ERROR_SEEKERROR)
			<< c.head << " " << c.track << " " << c.sector;
		read_sector(disk.get(), c.head, c.track, c.sector, 128, FLOPPY_ERROR_SEEKERROR);
		read_indexed(disk.get(), c.head, c.track, c.sector - 1, 128, FLOPPY_ERROR_SEEKERROR);
	}
	// a single-sided image has no side 1
	const bytes one = image(SVI_DSK_SS_SIZE);
	mem_file file1(one);
	floppy_ptr ss = open_disk(&file1, svi318_floppy_options, "dsk");
	ASSERT_NE(ss, nullptr);
	read_sector(ss.get(), 1, 1, 1, 256, FLOPPY_ERROR_SEEKERROR);
}

TEST(SviDsk, WritesLandAtTheSectorsOffset)
{
	mem_file file(image(SVI_DSK_DS_SIZE));
	floppy_ptr disk = open_disk(&file, svi318_floppy_options, "dsk");
	ASSERT_NE(disk, nullptr);
	const bytes small(128, 0xA1), big(256, 0xB2);
	// Sector 18 of track 0 side 0 fills bytes 2176 to 2303, and the next write starts right behind
	// it at 2304. The third write names a sector that track 1 lacks and must fail.
	EXPECT_EQ(floppy_write_sector(disk.get(), 0, 0, 18, 0, small.data(), small.size(), 1), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(floppy_write_indexed_sector(disk.get(), 1, 0, 0, 0, big.data(), big.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(floppy_write_sector(disk.get(), 0, 1, 18, 0, big.data(), big.size(), 0), FLOPPY_ERROR_SEEKERROR);
	// The disk is closed before the file's bytes are compared, so anything written on closing is
	// included.
	disk.reset();
	EXPECT_EQ(slice(file.data, 17 * 128, 128), small);
	EXPECT_EQ(slice(file.data, 2304, 256), big);
	EXPECT_EQ(file.data.size(), size_t(SVI_DSK_DS_SIZE));
}

TEST(SviDsk, OtherLengthsAreLeftToTheOtherFormats)
{
	// 348160 gives no disk here but opens further down; the two calls differ only in the last two
	// arguments of open_disk.
	for (size_t length : { size_t(SVI_DSK_SS_SIZE - 1), size_t(SVI_DSK_DS_SIZE + 1), size_t(348160), size_t(0) })
	{
		const bytes b = image(length);
		mem_file file(b);
		floppy_ptr disk = open_disk(&file, svi318_floppy_options, "dsk", nullptr, true);
		EXPECT_EQ(disk, nullptr) << length;
	}
	// 348,160 bytes: 2 sides of 40 tracks of 17 256-byte sectors
	const bytes cpm = image(348160);
	mem_file file(cpm);
	floppy_ptr disk = open_disk(&file, svi318_floppy_options, "dsk");
	ASSERT_NE(disk, nullptr);
	EXPECT_EQ(floppy_get_heads_per_disk(disk.get()), 2);
	uint32_t length = 0;
	// Sector 1 of track 0 is 256 bytes long here, not 128, which shows that the Spectravideo
	// layout was not applied. Side 1 therefore starts at 17 x 256 = 4352 instead of 2304.
	EXPECT_EQ(floppy_get_sector_length(disk.get(), 0, 0, 1, &length), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(length, 256u);
	EXPECT_EQ(read_sector(disk.get(), 1, 0, 1, 256), slice(cpm, 17 * 256, 256));
}

} // namespace
