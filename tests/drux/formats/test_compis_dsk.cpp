// Compis floppy images: the size chooses the geometry, any other size is
// refused, and a new image made with options is found again by its size.
#include "formats/disktest.h"
#include "testmachine.h"

#include "drux/formats/compis_dsk.h"

namespace {

MCONFIG_START(empty_tokens)
MCONFIG_END

// Each byte names its sector in the file, so a misplaced sector shows.
std::vector<uint8_t> compis_image(size_t size)
{
	std::vector<uint8_t> d(size);
	for (size_t i = 0; i < size; i++)
		d[i] = uint8_t(i / 512 * 7 + i % 512);
	return d;
}

TEST(CompisDsk, GeometryBySize)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	const floppy_format *compis = format_named(compis_floppy_options, "compis_dsk");
	ASSERT_EQ(compis, &compis_floppy_options[0]);
	const struct
	{
		size_t size;
		int    tracks, sectors;  // 0: refused
	} rows[] = {
		{ 327680, 40, 8 }, { 368640, 40, 9 }, { 655360, 80, 8 }, { 737280, 80, 9 }, { 1228800, 80, 15 },
		{ 409600, 0, 0 }, { 737279, 0, 0 }, { 737281, 0, 0 }, { 0, 0, 0 }, { 512, 0, 0 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		mem_file file(compis_image(row.size));
		int vote = -1;
		floppy_error err;
		floppy_ptr floppy = open_disk(&file, compis, nullptr, &err, true);
		if (row.tracks == 0)
		{
			EXPECT_EQ(floppy, nullptr);
			EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
			EXPECT_EQ(int(FLOPPY_ERROR_INVALIDIMAGE), 5);
			continue;
		}
		ASSERT_NE(floppy, nullptr);
		EXPECT_EQ(compis_dsk_identify(floppy.get(), compis, &vote), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(vote, 100);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), row.tracks);
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
		// track 3 side 1 sector 2 is file sector (3 x 2 + 1) x spt + 1; ids count from 1
		const size_t index = (3 * 2 + 1) * size_t(row.sectors) + 1;
		const std::vector<uint8_t> data = read_sector(floppy.get(), 1, 3, 2, 512);
		EXPECT_EQ(data[0], uint8_t(index * 7));
		EXPECT_EQ(data[511], uint8_t(index * 7 + 511));
		read_sector(floppy.get(), 0, 0, 0, 512, FLOPPY_ERROR_SEEKERROR);
		read_sector(floppy.get(), 0, 0, row.sectors + 1, 512, FLOPPY_ERROR_SEEKERROR);
	}
}

TEST(CompisDsk, CreatedImageIsFoundAgain)
{
	test_machine machine{ empty_tokens };
	machine.capture_log().boot();
	const floppy_format *compis = &compis_floppy_options[0];
	mem_file file;
	{
		floppy_ptr floppy = create_disk(&file, compis, { { "tracks", "80" }, { "sectors", "9" } });
		ASSERT_NE(floppy, nullptr);
		std::vector<uint8_t> sector(512, 0x5a);
		EXPECT_EQ(floppy_write_sector(floppy.get(), 1, 79, 9, 0, sector.data(), sector.size(), 0), FLOPPY_ERROR_SUCCESS);
	}
	EXPECT_EQ(file.data.size(), 737280u);
	floppy_ptr again = open_disk(&file, compis_floppy_options, "dsk");
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(floppy_get_tracks_per_disk(again.get()), 80);
	EXPECT_EQ(read_sector(again.get(), 1, 79, 9, 512)[0], 0x5a);
	EXPECT_EQ(file.data[737280 - 1], 0x5a);
}

} // namespace
