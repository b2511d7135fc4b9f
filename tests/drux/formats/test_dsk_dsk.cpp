// CPC disk images, standard and extended.
#include "formats/disktest.h"

#include "drux/formats/dsk_dsk.h"

#include <cstring>

namespace {

const floppy_format cpc_formats[] = {
	{ "dsk", "dsk", "DSK floppy disk image", dsk_dsk_identify, dsk_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// The mount form: a file cut short of its track table is refused.
const floppy_format uncut_formats[] = {
	{ "dsk", "dsk", "DSK floppy disk image", dsk_dsk_identify, dsk_dsk_construct_uncut, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

struct cpc_sector
{
	uint8_t c, h, r, n, st2;
	uint16_t length;   // extended form
};

// Byte i of the sector at (track, side, index).
uint8_t fill(int track, int side, int index, size_t i)
{
	return uint8_t(track * 31 + side * 17 + index * 5 + i);
}

// A track record: information block and the sectors' data.
std::vector<uint8_t> track_record(int track, int side, const std::vector<cpc_sector> &sectors, bool extended,
                                  uint8_t size_code, size_t record_size)
{
	std::vector<uint8_t> rec(256, 0);
	std::memcpy(rec.data(), "Track-Info\r\n", 12);
	rec[16] = uint8_t(track);
	rec[17] = uint8_t(side);
	rec[20] = size_code;
	rec[21] = uint8_t(sectors.size());
	for (size_t i = 0; i < sectors.size(); i++)
	{
		uint8_t *e = &rec[24 + 8 * i];
		e[0] = sectors[i].c;
		e[1] = sectors[i].h;
		e[2] = sectors[i].r;
		e[3] = sectors[i].n;
		e[5] = sectors[i].st2;
		if (extended)
			put_le16v(rec, 24 + 8 * i + 6, sectors[i].length);
	}
	for (size_t i = 0; i < sectors.size(); i++)
	{
		const size_t length = extended ? sectors[i].length : (128u << size_code);
		for (size_t b = 0; b < length; b++)
			rec.push_back(fill(track, side, int(i), b));
	}
	if (record_size != 0)
		rec.resize(record_size, 0);
	return rec;
}

std::vector<uint8_t> disk_info(const char *magic, int tracks, int sides)
{
	std::vector<uint8_t> info(256, 0);
	std::memcpy(info.data(), magic, 8);
	info[48] = uint8_t(tracks);
	info[49] = uint8_t(sides);
	return info;
}

// 40 tracks of 4,864 bytes: nine 512-byte sectors numbered C1-C9.
std::vector<uint8_t> standard_disk()
{
	std::vector<uint8_t> disk = disk_info("MV - CPCEMU Disk-File\r\n", 40, 1);
	put_le16v(disk, 50, 4864);
	for (int t = 0; t < 40; t++)
	{
		std::vector<cpc_sector> sectors;
		for (int s = 0; s < 9; s++)
			sectors.push_back({ uint8_t(t), 0, uint8_t(0xc1 + s), 2, uint8_t(s == 4 ? 0x40 : 0), 0 });
		const std::vector<uint8_t> rec = track_record(t, 0, sectors, false, 2, 4864);
		disk.insert(disk.end(), rec.begin(), rec.end());
	}
	return disk;
}

TEST(CpcDsk, StandardImages)
{
	mem_file file(standard_disk());
	floppy_ptr floppy = open_disk(&file, cpc_formats);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 40);

	// track 3 at 256 + 3 x 4,864 = 14,848; its index 2 at + 256 + 1,024
	std::vector<uint8_t> data = read_indexed(floppy.get(), 0, 3, 2, 512);
	EXPECT_EQ(data[0], file.data[16128]);
	EXPECT_EQ(data[0], fill(3, 0, 2, 0));
	// by "number" the same place in the list
	EXPECT_EQ(read_sector(floppy.get(), 0, 3, 2, 512), data);

	int c, h, r;
	uint32_t length;
	unsigned long flags;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 3, 4, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length), int(flags) }), (std::vector<int>{ 3, 0, 0xc5, 512, ID_FLAG_DELETED_DATA }));
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 3, 3, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(flags, 0u);

	// writes land in place
	std::vector<uint8_t> bytes(512, 0x5a);
	ASSERT_EQ(floppy_write_indexed_sector(floppy.get(), 0, 39, 8, 0, bytes.data(), bytes.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_indexed(floppy.get(), 0, 39, 8, 512), bytes);
	EXPECT_EQ(file.data[256 + 39 * 4864 + 256 + 8 * 512], 0x5a);

	// refusals
	read_indexed(floppy.get(), 0, 40, 0, 512, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 1, 0, 0, 512, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 0, 9, 512, FLOPPY_ERROR_SEEKERROR);
	floppy_image *created = nullptr;
	mem_file blank;
	option_resolution *res = option_resolution_create(floppy_option_guide, "H[1]T[40]S[9]L[512]F[1]");
	option_resolution_finish(res);
	EXPECT_EQ(floppy_create(&blank, &mem_file_procs, &cpc_formats[0], res, &created), FLOPPY_ERROR_UNSUPPORTED);
	option_resolution_close(res);
}

TEST(CpcDsk, ExtendedImages)
{
	// two sides; record sizes 19, 0, 19 (x 256): the second record is empty
	std::vector<uint8_t> disk = disk_info("EXTENDED CPC DSK File\r\nDisk-Info\r\n", 2, 2);
	disk[52] = 19;
	disk[53] = 0;
	disk[54] = 19;
	const std::vector<cpc_sector> sectors = { { 0, 0, 1, 2, 0, 512 }, { 0, 0, 2, 1, 0, 256 }, { 0, 0, 3, 3, 0x40, 1024 } };
	std::vector<uint8_t> t0 = track_record(0, 0, sectors, true, 0, 19 * 256);
	std::vector<uint8_t> t1 = track_record(1, 0, sectors, true, 0, 19 * 256);
	disk.insert(disk.end(), t0.begin(), t0.end());
	disk.insert(disk.end(), t1.begin(), t1.end());
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, cpc_formats);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);

	// records at 256, 5,120 (side 1 of track 0, empty) and 5,120
	std::vector<uint8_t> data = read_indexed(floppy.get(), 0, 1, 2, 1024);
	EXPECT_EQ(data[0], fill(1, 0, 2, 0));
	EXPECT_EQ(data[0], file.data[5120 + 256 + 768]);
	uint32_t length = 0;
	ASSERT_EQ(floppy_get_sector_length(floppy.get(), 0, 1, 2, &length), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(length, 1024u);
	unsigned long flags;
	int c, h, r;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 2, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(flags, unsigned(ID_FLAG_DELETED_DATA));
	EXPECT_EQ(length, 1024u);
}

// A header byte and its lying value.
struct patch
{
	size_t  at;
	uint8_t value;
};

// A disk information block cut short is refused with the reason; one that
// is whole opens, whatever follows.
TEST(CpcDsk, CutInformationBlockIsRefused)
{
	const std::vector<uint8_t> disk = standard_disk();
	for (size_t length : { size_t(8), size_t(33), size_t(255), size_t(256), size_t(300) })
	{
		SCOPED_TRACE(length);
		mem_file file(std::vector<uint8_t>(disk.begin(), disk.begin() + ptrdiff_t(length)));
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr floppy = open_disk(&file, cpc_formats, "dsk", &err);
		if (length >= 256)
		{
			EXPECT_TRUE(floppy);
			continue;
		}
		EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
		ASSERT_NE(floppy_refusal(), nullptr);
		EXPECT_STREQ(floppy_refusal(), "Invalid DSK file: the disk information block is cut short");
	}
}

// A file whose track table claims a record the file does not wholly hold
// is refused at mount with the first such track; empty records of the
// extended form take no bytes.
TEST(CpcDsk, CutImagesAreRefusedAtMount)
{
	std::vector<uint8_t> extended = disk_info("EXTENDED CPC DSK File\r\nDisk-Info\r\n", 3, 2);
	for (int i = 0; i < 6; i++)
		extended[size_t(52 + i)] = i == 5 ? 0 : 19;   // the last record is empty
	extended.resize(256 + 5 * 19 * 256);
	std::vector<uint8_t> lying = standard_disk();
	lying[48] = 200;
	const struct
	{
		const char *what;
		std::vector<uint8_t> disk;
		size_t length;
		const char *cause;   // null: it mounts
	// clang-format off
	} cases[] = {
		{ "standard, whole", standard_disk(), 256 + 40 * 4864, nullptr },
		{ "standard, last track one byte short", standard_disk(), 256 + 40 * 4864 - 1,
		  "track 39 of 40 is past the end of the file" },
		{ "standard, only the header", standard_disk(), 256, "track 0 of 40 is past the end of the file" },
		{ "standard, 200 tracks claimed", lying, lying.size(), "track 40 of 200 is past the end of the file" },
		{ "extended, whole but the empty record", extended, extended.size(), nullptr },
		{ "extended, cut in track 1 side 1", extended, 256 + 3 * 19 * 256 + 10,
		  "track 1 side 1 of 3 is past the end of the file" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file file(std::vector<uint8_t>(c.disk.begin(), c.disk.begin() + ptrdiff_t(c.length)));
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		floppy_ptr floppy = open_disk(&file, uncut_formats, "dsk", &err);
		if (c.cause == nullptr)
		{
			EXPECT_TRUE(floppy);
			continue;
		}
		EXPECT_FALSE(floppy);
		EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
		ASSERT_NE(floppy_refusal(), nullptr);
		EXPECT_EQ(std::string(floppy_refusal()), std::string("Invalid DSK file: the image is cut short: ") + c.cause);
	}
}

TEST(CpcDsk, MalformedImagesReadNothingOutsideTheFile)
{
	std::vector<uint8_t> lying = standard_disk();
	lying[48] = 200;         // tracks the table cannot index
	lying[256 + 21] = 255;   // a track that claims 255 sectors
	lying[256 + 20] = 40;    // and a size code no sector has
	mem_file file(lying);
	floppy_ptr floppy = open_disk(&file, cpc_formats);
	ASSERT_TRUE(floppy);
	read_indexed(floppy.get(), 0, 150, 0, 512, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 0, 40, 512, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 0, 0, 512, FLOPPY_ERROR_SEEKERROR);
	exercise_malformed(cpc_formats, lying, { 8, 100, 256, 300, 5000, lying.size() });
	exercise_malformed(cpc_formats, standard_disk(), { 8, 100, 256, 300, 5000 });

	// headers claiming more sides than the offset table holds: sides past
	// the second are seek errors, not other tracks' records
	const struct
	{
		const char *what;
		std::vector<patch> patches;
	// clang-format off
	} cases[] = {
		{ "255 sides", { { 49, 255 } } },
		{ "3 sides, 84 tracks", { { 49, 3 }, { 48, 84 } } },
		{ "255 sides, 255 tracks", { { 49, 255 }, { 48, 255 } } },
		{ "255 sides, extended form", { { 0, 'E' }, { 1, 'X' }, { 2, 'T' }, { 3, 'E' }, { 4, 'N' }, { 5, 'D' },
		                                { 6, 'E' }, { 7, 'D' }, { 49, 255 }, { 52, 19 }, { 53, 19 }, { 54, 19 } } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> disk = standard_disk();
		for (const patch &p : c.patches)
			disk[p.at] = p.value;
		mem_file f(disk);
		floppy_ptr d = open_disk(&f, cpc_formats);
		ASSERT_TRUE(d);
		for (int track : { 0, 1, 39, 83 })
		{
			read_indexed(d.get(), 2, track, 0, 512, FLOPPY_ERROR_SEEKERROR);
			EXPECT_EQ(floppy_get_indexed_sector_info(d.get(), 2, track, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
			          FLOPPY_ERROR_SEEKERROR);
		}
		exercise_malformed(cpc_formats, disk, { 300, 5000, disk.size() });
	}
}

} // namespace
