// TR-DOS disc images: the geometry from the disc-type byte, the sector
// layout, and images cut short.
#include "formats/disktest.h"

#include "drux/formats/trd_dsk.h"

namespace {

const floppy_format trd_formats[] = {
	FLOPPY_OPTION_TRD_DSK
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// Sector s (1-16) of track t, side h: every byte t, h, s, then the index.
std::vector<uint8_t> trd(uint8_t disc_type, int tracks, int heads)
{
	std::vector<uint8_t> image;
	for (int t = 0; t < tracks; t++)
		for (int h = 0; h < heads; h++)
			for (int s = 1; s <= 16; s++)
				for (int i = 0; i < 256; i++)
					image.push_back(i < 3 ? uint8_t(i == 0 ? t : i == 1 ? h : s) : uint8_t(i));
	image[TRD_DISC_TYPE_OFFSET] = disc_type;
	return image;
}

TEST(TrdDsk, GeometryFromTheDiscTypeByte)
{
	const struct
	{
		uint8_t type;
		int     tracks, heads;
	// clang-format off
	} cases[] = {
		{ 0x16, 80, 2 },   // 80 tracks, double sided
		{ 0x17, 40, 2 },
		{ 0x18, 80, 1 },
		{ 0x19, 40, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.type));
		mem_file file(trd(c.type, c.tracks, c.heads));
		floppy_ptr floppy = open_disk(&file, trd_formats, "trd");
		ASSERT_TRUE(floppy);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), c.tracks);
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), c.heads);
		int count = 0;
		EXPECT_EQ(floppy_get_sector_count(floppy.get(), 0, 0, &count), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(count, 16);
		// the last sector of the last track, and the first of side 1 where there is one
		const std::vector<uint8_t> last = read_sector(floppy.get(), c.heads - 1, c.tracks - 1, 16, 256);
		EXPECT_EQ(last[0], c.tracks - 1);
		EXPECT_EQ(last[1], c.heads - 1);
		EXPECT_EQ(last[2], 16);
		EXPECT_EQ(last[255], 255);
		if (c.heads == 2)
		{
			EXPECT_EQ(read_sector(floppy.get(), 1, 5, 1, 256)[1], 1);
		}
		read_sector(floppy.get(), 0, 0, 17, 256, FLOPPY_ERROR_SEEKERROR);
	}
}

// An empty image is a blank disc of 80 tracks, two sides; one cut before
// its disc-type byte is refused with the reason; past that byte whatever is
// cut off reads as filler and nothing past the end is read.
TEST(TrdDsk, ShortImages)
{
	const std::vector<uint8_t> full = trd(0x19, 40, 1);
	const struct
	{
		size_t length;
		int    tracks, heads;
	// clang-format off
	} cases[] = {
		{ 0, 80, 2 },
		{ 100, 0, 0 },
		{ 1000, 0, 0 },
		{ TRD_DISC_TYPE_OFFSET, 0, 0 },
		{ TRD_DISC_TYPE_OFFSET + 1, 40, 1 },
		{ full.size() - 1, 40, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		mem_file file(std::vector<uint8_t>(full.begin(), full.begin() + ptrdiff_t(c.length)));
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr floppy = open_disk(&file, trd_formats, "trd", &err);
		if (c.tracks == 0)
		{
			EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
			ASSERT_NE(floppy_refusal(), nullptr);
			EXPECT_STREQ(floppy_refusal(), "Invalid TRD file size: the image ends before its system sector");
			continue;
		}
		ASSERT_TRUE(floppy);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), c.tracks);
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), c.heads);
		const std::vector<uint8_t> last = read_sector(floppy.get(), c.heads - 1, c.tracks - 1, 16, 256);
		if (c.length == full.size() - 1)
		{
			EXPECT_EQ(last[254], 254);
		}
	}
	std::vector<size_t> cuts;
	for (size_t cut = 0; cut < full.size(); cut += 997)
		cuts.push_back(cut);
	exercise_malformed(trd_formats, full, cuts);
}

} // namespace
