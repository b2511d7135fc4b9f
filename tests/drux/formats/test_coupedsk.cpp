// SAM Coupe disk images: MGT and SAD geometry and layout, SDF track images
// and their records, creation, and damaged or cut files.
#include "formats/disktest.h"

#include "drux/formats/coupedsk.h"

#include <cstring>

namespace {

const floppy_format coupe_formats[] = {
	FLOPPY_OPTIONS_COUPE
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

typedef std::vector<uint8_t> bytes;

// A sector dump whose every byte says where it is: byte i of the sector at
// file position p is (p * 5 + i) AND FF, behind an optional header.
bytes dump(size_t sectors, size_t length, const bytes &header = {})
{
	bytes image(header);
	for (size_t p = 0; p < sectors; p++)
		for (size_t i = 0; i < length; i++)
			image.push_back(uint8_t(p * 5 + i));
	return image;
}

bytes sad_header(int heads, int tracks, int sectors, int code)
{
	bytes h(COUPE_SAD_HEADER_SIZE);
	std::memcpy(h.data(), "Brix's disk backup", 18);
	h[18] = uint8_t(heads);
	h[19] = uint8_t(tracks);
	h[20] = uint8_t(sectors);
	h[21] = uint8_t(code);
	return h;
}

struct sdf_sector
{
	uint8_t c, h, r, n;
};

// An SDF image of tracks cylinders; every track image holds the records
// given, the data of record k filled with k + 1.
bytes sdf(int tracks, const std::vector<sdf_sector> &records, int count = -1)
{
	bytes track(COUPE_SDF_TRACK_SIZE);
	track[0] = uint8_t(count < 0 ? int(records.size()) : count);
	size_t at = 1;
	for (size_t k = 0; k < records.size(); k++)
	{
		const sdf_sector &s = records[k];
		const uint8_t header[8] = { 0, 0, s.c, s.h, s.r, s.n, 0, 0 };
		for (int i = 0; i < 8 && at < track.size(); i++)
			track[at++] = header[i];
		const size_t length = size_t(128) << (s.n & 7);
		for (size_t i = 0; i < length && at < track.size(); i++)
			track[at++] = uint8_t(k + 1);
	}
	bytes image;
	for (int t = 0; t < 2 * tracks; t++)
		image.insert(image.end(), track.begin(), track.end());
	return image;
}

TEST(CoupeDsk, MgtGeometryFromItsLength)
{
	const struct
	{
		size_t length;
		int    sectors;   // 0: not recognised
	// clang-format off
	} cases[] = {
		{ 819200, 10 },
		{ 737280, 9 },
		{ 800000, 0 },
		{ 819199, 0 },
		{ 819201, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		bytes image = dump(c.length / 512, 512);
		image.resize(c.length);
		mem_file file(image);
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr floppy = open_disk(&file, coupe_formats, "mgt", &err);
		if (c.sectors == 0)
		{
			EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
			continue;
		}
		ASSERT_TRUE(floppy);
		EXPECT_STREQ(floppy_format_description(floppy.get()), "SAM Coupe MGT disk image");
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
		int count = 0;
		EXPECT_EQ(floppy_get_sector_count(floppy.get(), 1, 79, &count), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(count, c.sectors);
		// both sides of a cylinder together: sector 3 of track 5, side 1
		const size_t position = size_t((5 * 2 + 1) * c.sectors + 2);
		const bytes data = read_sector(floppy.get(), 1, 5, 3, 512);
		EXPECT_EQ(data[0], uint8_t(position * 5));
		EXPECT_EQ(data[511], uint8_t(position * 5 + 511));
		read_sector(floppy.get(), 0, 0, c.sectors + 1, 512, FLOPPY_ERROR_SEEKERROR);
		read_sector(floppy.get(), 0, 80, 1, 512, FLOPPY_ERROR_SEEKERROR);
	}
}

// The length the header states must be the file's, counted in 64 bits; a
// length code of 0 is no disk.
TEST(CoupeDsk, SadRecognisedOnlyAtTheLengthItsHeaderStates)
{
	const struct
	{
		int    heads, tracks, sectors, code;
		size_t length;
		bool   recognised;
	// clang-format off
	} cases[] = {
		{ 2, 80, 10, 8, 819222, true },
		{ 2, 80, 10, 8, 819221, false },
		{ 2, 80, 10, 8, 819223, false },
		{ 1, 40, 9, 4, 22 + 40 * 9 * 256, true },
		{ 2, 80, 10, 0, 22, false },          // 0-byte sectors
		{ 128, 128, 128, 128, 22, false },    // 2^34 bytes, 0 in 32 bits
		{ 255, 255, 255, 255, 22, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.heads) + "x" + std::to_string(c.tracks) + "x" + std::to_string(c.sectors) +
		             " code " + std::to_string(c.code) + ", " + std::to_string(c.length) + " bytes");
		bytes image = sad_header(c.heads, c.tracks, c.sectors, c.code);
		image.resize(c.length, 0xe5);
		mem_file file(image);
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr floppy = open_disk(&file, coupe_formats, "sad", &err);
		EXPECT_EQ(bool(floppy), c.recognised) << err;
		if (floppy)
		{
			EXPECT_STREQ(floppy_format_description(floppy.get()), "SAM Coupe SAD disk image");
		}
	}
	// opened as SAD whatever it says, a code of 0 is refused
	mem_file file(sad_header(2, 80, 10, 0));
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	EXPECT_FALSE(open_disk(&file, format_named(coupe_formats, "coupe_sad"), "sad", &err, true));
	EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
}

// All tracks of head 0 come first: head 1, track 0, sector 1 lies at 22 + 80 x 10 x 512.
TEST(CoupeDsk, SadHeadsOneAfterTheOther)
{
	mem_file file(dump(2 * 80 * 10, 512, sad_header(2, 80, 10, 8)));
	floppy_ptr floppy = open_disk(&file, coupe_formats, "sad");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	const bytes data = read_sector(floppy.get(), 1, 0, 1, 512);
	const size_t position = (22 + 80 * 10 * 512 - 22) / 512;
	EXPECT_EQ(data[0], uint8_t(position * 5));
	EXPECT_EQ(read_sector(floppy.get(), 0, 3, 10, 512)[7], uint8_t((3 * 10 + 9) * 5 + 7));
	const bytes sector = bytes(512, 0x5a);
	EXPECT_EQ(floppy_write_sector(floppy.get(), 1, 79, 10, 0, sector.data(), sector.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(file.data[file.data.size() - 1], 0x5a);
	EXPECT_EQ(file.data[file.data.size() - 513], uint8_t((2 * 80 * 10 - 2) * 5 + 511));
}

TEST(CoupeDsk, CreatedImages)
{
	{
		mem_file file;
		floppy_ptr floppy = create_disk(&file, format_named(coupe_formats, "coupe_sad"),
		                                { { "heads", "1" }, { "tracks", "40" }, { "sectors", "9" }, { "sectorlength", "256" } });
		ASSERT_TRUE(floppy);
		EXPECT_EQ(file.data.size(), 22u + 40 * 9 * 256);
		EXPECT_EQ(std::string(file.data.begin(), file.data.begin() + 18), "Brix's disk backup");
		EXPECT_EQ(file.data[18], 1);
		EXPECT_EQ(file.data[19], 40);
		EXPECT_EQ(file.data[20], 9);
		EXPECT_EQ(file.data[21], 4);
	}
	{
		mem_file file;
		floppy_ptr floppy = create_disk(&file, format_named(coupe_formats, "coupe_mgt"), { { "sectors", "9" } });
		ASSERT_TRUE(floppy);
		EXPECT_EQ(file.data.size(), 737280u);
	}
	mem_file file;
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	EXPECT_FALSE(create_disk(&file, format_named(coupe_formats, "coupe_sdf"), {}, &err));
	EXPECT_EQ(err, FLOPPY_ERROR_UNSUPPORTED);
}

TEST(CoupeDsk, SdfGeometryAndRecords)
{
	const bytes image = sdf(80, { { 0, 0, 2, 1 }, { 0, 0, 1, 2 }, { 7, 1, 3, 0 } });
	ASSERT_EQ(image.size(), 12288u * 80);
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, coupe_formats, "sdf");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "SAM Coupe SDF disk image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 0), uint32_t(COUPE_SDF_TRACK_SIZE));

	int count = 0;
	EXPECT_EQ(floppy_get_sector_count(floppy.get(), 1, 40, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 3);
	// index n is the record of sector number n + 1, wherever it lies
	int c = -1, h = -1, r = -1;
	uint32_t length = 0;
	unsigned long flags = 1;
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 2, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(c, 7);
	EXPECT_EQ(h, 1);
	EXPECT_EQ(r, 3);
	EXPECT_EQ(length, 128u);
	EXPECT_EQ(flags, 0ul);
	EXPECT_EQ(read_indexed(floppy.get(), 1, 79, 0, 512), bytes(512, 2));
	EXPECT_EQ(read_indexed(floppy.get(), 0, 0, 1, 256), bytes(256, 1));

	// a written sector lands in its record of the right track image
	const bytes data(128, 0x77);
	EXPECT_EQ(floppy_write_indexed_sector(floppy.get(), 1, 2, 2, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	const size_t at = size_t(80 + 2) * COUPE_SDF_TRACK_SIZE + 1 + 8 + 256 + 8 + 512 + 8;
	EXPECT_EQ(file.data[at], 0x77);
	EXPECT_EQ(file.data[at + 127], 0x77);
	EXPECT_EQ(file.data[at + 128], 0);

	// out of range: head 2, track 80, an index not below the record count
	read_indexed(floppy.get(), 2, 0, 0, 128, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 80, 0, 128, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 0, 3, 128, FLOPPY_ERROR_SEEKERROR);
	bytes track(16);
	EXPECT_EQ(floppy_read_track(floppy.get(), 0, 80, track.data(), track.size()), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(floppy_read_track(floppy.get(), 1, 0, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(track[0], 3);
}

TEST(CoupeDsk, SdfRecognisedByLength)
{
	const struct
	{
		size_t length;
		bool   recognised;
	// clang-format off
	} cases[] = {
		{ 12288 * 80, true },
		{ 12288 * 83, true },
		{ 12288 * 84, false },
		{ 6144, false },
		{ 12288 * 80 + 1, false },
		{ 0, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		mem_file file(bytes(c.length));
		EXPECT_EQ(bool(open_disk(&file, coupe_formats, "sdf")), c.recognised);
	}
}

// A record or transfer that does not fit in its 6,144-byte track image
// makes the image invalid; nothing past the track is read or written.
TEST(CoupeDsk, SdfRecordsPastTheTrackAreInvalid)
{
	const struct
	{
		const char *what;
		std::vector<sdf_sector> records;
		int count;
		int index;
	// clang-format off
	} cases[] = {
		{ "size code 31", { { 0, 0, 1, 31 } }, -1, 0 },
		{ "size code 6: 8 KB", { { 0, 0, 1, 6 } }, -1, 0 },
		{ "walking past a 4 KB and 2 KB record", { { 0, 0, 1, 5 }, { 0, 0, 2, 4 }, { 0, 0, 3, 0 } }, -1, 2 },
		{ "more records than the track holds", { { 0, 0, 1, 5 } }, 200, 5 },
		{ "sector number not among the records", { { 0, 0, 1, 2 }, { 0, 0, 9, 2 } }, -1, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file file(sdf(1, c.records, c.count));
		floppy_ptr floppy = open_disk(&file, coupe_formats, "sdf");
		ASSERT_TRUE(floppy);
		read_indexed(floppy.get(), 0, 0, c.index, 128, FLOPPY_ERROR_INVALIDIMAGE);
		bytes data(128, 0x11);
		const bytes before = file.data;
		EXPECT_EQ(floppy_write_indexed_sector(floppy.get(), 0, 0, c.index, 0, data.data(), data.size(), 0),
		          FLOPPY_ERROR_INVALIDIMAGE);
		EXPECT_EQ(file.data, before);
		EXPECT_EQ(file.read_past_end, 0u);
	}
}

// Cut, padded and damaged images of each format: each opens or is refused,
// and reading every sector it reports stays inside the file.
TEST(CoupeDsk, DamagedImages)
{
	std::vector<size_t> cuts;
	for (size_t cut : { 0, 1, 21, 22, 23, 511, 6144, 12288, 737279, 737280, 737281, 819199, 819200, 819221, 819222 })
		cuts.push_back(cut);
	// which cuts open: the headerless dumps open at their own sizes (a SAD cut
	// to one is read as that dump), a SAD only whole and with a sane header
	const std::vector<size_t> sdf_cuts = { 12288 * 80, 12288 * 80 - 1, 12288 };
	const struct
	{
		const char *what;
		std::vector<uint8_t> image;
		const std::vector<size_t> &cuts;
		const char *opens;
	} cases[] = {
		{ "800 KB dump", dump(1600, 512), cuts, "000000010100111" },
		{ "SAD 2 x 80 x 10 x 512", dump(1600, 512, sad_header(2, 80, 10, 8)), cuts, "000000010100101" },
		{ "SAD of an impossible geometry", dump(1600, 512, sad_header(0xff, 0x10, 0xff, 0xff)), cuts, "000000010100100" },
		{ "SDF with an oversized record", sdf(80, { { 0, 0, 1, 2 }, { 0, 0, 2, 31 }, { 0, 0, 3, 2 } }, 255), sdf_cuts, "101" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::string opened;
		for (bool b : exercise_malformed(coupe_formats, c.image, c.cuts))
			opened += b ? '1' : '0';
		EXPECT_EQ(opened, c.opens);
	}
}

} // namespace
