// ACT Apricot disk images.
#include "formats/disktest.h"

#include "drux/formats/apridisk.h"

#include <cstring>

namespace {

// A list with this format alone, ended by the all-null entry, so that no other format can claim an
// image the tests expect to be refused. The null save for the last field means the format offers
// no creation options.
const floppy_format apri_only[] = {
	{ "apridisk", "dsk", "ACT Apricot disk image", apridisk_identify, apridisk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

constexpr uint32_t SECTOR = 0xe31d0001;
// Compression codes: PLAIN stores the sector's bytes as they are, FILLED stores three bytes, a
// 16-bit count with the low byte first and the value to repeat.
constexpr uint16_t PLAIN = 0x9e90;
constexpr uint16_t FILLED = 0x3e5a;

// The file header is 128 bytes and the first item starts right behind it, which is why the tests
// patch items at 128 plus an offset. The copy leaves out the string's terminating zero.
std::vector<uint8_t> apri_header()
{
	std::vector<uint8_t> disk(128, 0);
	const char text[] = "ACT Apricot disk image\x1a\x04";
	std::memcpy(disk.data(), text, sizeof(text) - 1);
	return disk;
}

void push_le32(std::vector<uint8_t> &b, uint32_t v)
{
	push_le16(b, v & 0xffff);
	push_le16(b, v >> 16);
}

// Appends one item: a 16-byte header, padding up to header_size, then the data. header_size must
// be at least 16, since the padding count is the difference; tests that need a smaller value patch
// the stored field afterwards. In the header, type is at 0, compression at 4, header size at 6,
// data size at 8, head at 12, sector at 13 and cylinder at 14.
void push_item(std::vector<uint8_t> &disk, uint32_t type, uint16_t compression, int head, int cylinder, int sector,
               const std::vector<uint8_t> &data, uint16_t header_size = 16)
{
	push_le32(disk, type);
	push_le16(disk, compression);
	push_le16(disk, header_size);
	push_le32(disk, uint32_t(data.size()));
	disk.push_back(uint8_t(head));
	disk.push_back(uint8_t(sector));
	push_le16(disk, uint16_t(cylinder));
	disk.insert(disk.end(), header_size - 16, 0);
	disk.insert(disk.end(), data.begin(), data.end());
}

// The start value depends on all three numbers, so a neighbouring sector differs in every byte.
// Head 1, cylinder 41, sector 5 starts with 97 + 533 + 35 = 665, which is 153 as a byte.
std::vector<uint8_t> sector_data(int head, int cylinder, int sector)
{
	std::vector<uint8_t> data(512);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t(head * 97 + cylinder * 13 + sector * 7 + i);
	return data;
}

// 80 cylinders, 2 heads, sectors 1-9, stored last sector first and head 1
// before head 0, so that nothing follows the geometry's order.
std::vector<uint8_t> full_disk()
{
	std::vector<uint8_t> disk = apri_header();
	for (int c = 0; c < 80; c++)
		for (int h = 1; h >= 0; h--)
			for (int s = 9; s >= 1; s--)
				push_item(disk, SECTOR, PLAIN, h, c, s, sector_data(h, c, s));
	return disk;
}

// Opens the image for its error code alone. The floppy is declared after the file and so is closed
// before the memory it reads from goes away.
floppy_error open_error(const std::vector<uint8_t> &disk)
{
	mem_file file(disk);
	floppy_error err;
	floppy_ptr floppy = open_disk(&file, apri_only, nullptr, &err, true);
	return err;
}

TEST(ApriDisk, IdentifyComparesTheFirstFourBytes)
{
	// The comparison is exact over four bytes: the case must match and the fourth must be a space,
	// so ACT_ and ACTX fail although their first three letters are right.
	const struct { const char *start; int vote; } cases[] = {
		{ "ACT ", 100 }, { "ACT Apricot", 100 }, { "act ", 0 }, { "ACT_", 0 }, { "ACTX", 0 }, { "BCT ", 0 },
	};
	for (const auto &c : cases)
	{
		// The 0x55 fill keeps the rest of the file from looking like valid items. The vote still
		// succeeds, so identifying does not depend on the chain behind the header.
		std::vector<uint8_t> disk(200, 0x55);
		std::memcpy(disk.data(), c.start, std::strlen(c.start));
		mem_file file(disk);
		// -2 is neither of the expected results, so a call that leaves format unset fails the
		// test.
		int format = -2;
		floppy_identify(&file, &mem_file_procs, nullptr, apri_only, &format);
		EXPECT_EQ(format, c.vote == 100 ? 0 : -1) << c.start;
	}
	int format = -1;
	mem_file file(full_disk());
	EXPECT_EQ(floppy_identify(&file, &mem_file_procs, "dsk", floppy_options_apridisk, &format), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(format, 0);
}

TEST(ApriDisk, GeometryAndReadsFollowTheStoredNumbers)
{
	mem_file file(full_disk());
	floppy_ptr floppy = open_disk(&file, floppy_options_apridisk, "dsk");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "ACT Apricot disk image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
	int count = 0;
	ASSERT_EQ(floppy_get_sector_count(floppy.get(), 1, 79, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 9);

	// First, middle and last values of each number, read from a file whose order is reversed: the
	// lookup must go by the stored numbers, not by a computed offset.
	for (int h : { 0, 1 })
		for (int c : { 0, 41, 79 })
			for (int s : { 1, 5, 9 })
				EXPECT_EQ(read_sector(floppy.get(), h, c, s, 512), sector_data(h, c, s)) << h << c << s;

	// index 0 is the first sector the file holds for the track (sector 9)
	int cyl = -1, side = -1, number = -1;
	uint32_t length = 0;
	// An arbitrary value, so that the check below can tell an untouched flags word from one that
	// was cleared.
	unsigned long flags = 0x1234;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 1, 7, 0, &cyl, &side, &number, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ cyl, side, number, int(length) }), (std::vector<int>{ 7, 1, 9, 512 }));
	EXPECT_EQ(flags, 0x1234u);   // left untouched
	EXPECT_EQ(read_indexed(floppy.get(), 1, 7, 0, 512), sector_data(1, 7, 9));
	// Index 8 is the ninth item stored for the track, which full_disk writes as sector 1. Outputs
	// the caller does not need may be null.
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 8, nullptr, nullptr, &number, nullptr, nullptr), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(number, 1);

	// outside the geometry, or a number the file does not hold
	const struct { int head, track, index; } outside[] = { { 2, 0, 0 }, { -1, 0, 0 }, { 0, 80, 0 }, { 0, -1, 0 }, { 0, 0, 9 }, { 0, 0, -1 } };
	// Head, track and index are each tried one past the end and at -1, with the other two valid.
	for (const auto &o : outside)
		EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), o.head, o.track, o.index, &cyl, &side, &number, &length, &flags),
		          FLOPPY_ERROR_SEEKERROR) << o.head << " " << o.track << " " << o.index;
	read_sector(floppy.get(), 0, 0, 10, 512, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 0, 80, 1, 512, FLOPPY_ERROR_SEEKERROR);

	// read-only: no write routine
	std::vector<uint8_t> data(512, 1);
	EXPECT_NE(floppy_write_sector(floppy.get(), 0, 0, 1, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
}

TEST(ApriDisk, ItemKindsCompressionAndTheChainsEnd)
{
	std::vector<uint8_t> disk = apri_header();
	// The count bytes 00 02 are 0x0200 = 512, a full sector of 0xe5.
	push_item(disk, SECTOR, FILLED, 0, 0, 1, { 0x00, 0x02, 0xe5 });
	// another kind, with a compression code no sector may have and numbers
	// beyond the sectors': neither is looked at
	push_item(disk, 0xe31d0002, 0x0000, 1, 60, 17, std::vector<uint8_t>(40, 0x11), 24);
	// With a 20-byte header the data starts four bytes later than usual, so a reader that assumed
	// 16 would return the sector shifted.
	push_item(disk, SECTOR, PLAIN, 0, 0, 2, sector_data(0, 0, 2), 20);
	push_item(disk, 0xe31d0003, PLAIN, 1, 70, 18, {});
	// This type ends the chain. Its own sector number 3 does not count as a stored sector, as the
	// seek error below shows.
	push_item(disk, 0xe31d0004, PLAIN, 0, 0, 3, {});
	push_item(disk, SECTOR, PLAIN, 1, 5, 4, sector_data(1, 5, 4));   // behind the end
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, apri_only);
	ASSERT_TRUE(floppy);
	// The skipped items name cylinders 60 and 70, and the sector behind the end names head 1,
	// cylinder 5. Were one of them counted, the geometry would grow beyond one head and one track.
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 1);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 1, 512), std::vector<uint8_t>(512, 0xe5));
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 2, 512), sector_data(0, 0, 2));
	read_sector(floppy.get(), 0, 0, 3, 512, FLOPPY_ERROR_SEEKERROR);
	int count = 0;
	EXPECT_EQ(floppy_get_sector_count(floppy.get(), 0, 0, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 2);

	// a read of more than an entry's 512 bytes copies 512 only
	std::vector<uint8_t> big(600, 0xcc);
	// The format's routine is called directly, so the 600-byte size reaches it as given. Byte 512
	// must keep its old value.
	EXPECT_EQ(floppy_callbacks(floppy.get())->read_sector(floppy.get(), 0, 0, 1, big.data(), big.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(big[511], 0xe5);
	EXPECT_EQ(big[512], 0xcc);
}

TEST(ApriDisk, EmptyChainsOpenWithNoSectors)
{
	std::vector<uint8_t> other = apri_header();
	push_item(other, 0x12345678, PLAIN, 1, 3, 3, sector_data(1, 3, 3));
	std::vector<uint8_t> short_file = apri_header();
	// One byte short of the place where the first item would start. The third image ends exactly
	// there.
	short_file.resize(127);
	for (const auto &disk : { other, short_file, apri_header() })
	{
		mem_file file(disk);
		floppy_error err;
		floppy_ptr floppy = open_disk(&file, apri_only, nullptr, &err, true);
		ASSERT_TRUE(floppy) << disk.size();
		// With no sector to take the numbers from, the geometry is still one head and one track,
		// and that track is empty.
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 1);
		EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
		          FLOPPY_ERROR_SEEKERROR);
	}
}

TEST(ApriDisk, BadImagesAreRefused)
{
	// Makes an image with a single sector item, so that a refusal can come from nothing but the
	// argument that was varied.
	auto one_sector = [](uint16_t compression, const std::vector<uint8_t> &data, uint16_t header_size = 16) {
		std::vector<uint8_t> disk = apri_header();
		push_item(disk, SECTOR, compression, 0, 0, 1, data, header_size);
		return disk;
	};
	std::vector<uint8_t> too_many = apri_header();
	// Each item is a bare 16-byte header with no data, complete in itself, so their number is what
	// gets the image refused.
	for (int i = 0; i < 2881; i++)
		push_item(too_many, 0xe31d0000, PLAIN, 0, 0, 0, {});
	std::vector<uint8_t> looping = apri_header();
	push_item(looping, 0xe31d0002, PLAIN, 0, 0, 0, {}, 16);
	looping[128 + 6] = 0;   // header size 0, data size 0: the item would follow itself
	std::vector<uint8_t> header15 = one_sector(PLAIN, sector_data(0, 0, 1));
	// Less than the 16 bytes of fixed fields, so the data would begin inside the header. push_item
	// cannot build this, hence the patch of the stored low byte.
	header15[128 + 6] = 15;
	std::vector<uint8_t> cut_header = one_sector(PLAIN, sector_data(0, 0, 1));
	cut_header.resize(128 + 10);
	std::vector<uint8_t> cut_data = one_sector(PLAIN, sector_data(0, 0, 1));
	// The item's header is whole and promises 512 bytes, but 300 follow.
	cut_data.resize(128 + 16 + 300);

	const struct { const char *what; std::vector<uint8_t> disk; } cases[] = {
		{ "compression 0 in a sector", one_sector(0x0000, sector_data(0, 0, 1)) },
		{ "compressed count 256", one_sector(FILLED, { 0x00, 0x01, 0xe5 }) },
		{ "compressed data cut to 2 bytes", one_sector(FILLED, { 0x00, 0x02 }) },
		{ "plain sector of 513 bytes", one_sector(PLAIN, std::vector<uint8_t>(513, 1)) },
		{ "header size 15", header15 },
		{ "header and data size 0", looping },
		{ "2881 items", too_many },
		{ "cut inside a header", cut_header },
		{ "cut inside sector data", cut_data },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(open_error(c.disk), FLOPPY_ERROR_INVALIDIMAGE) << c.what;
		// The refusal text shows that the image got as far as the format's construct routine. An
		// image that no format voted for would give the same error code without testing these
		// checks.
		EXPECT_NE(floppy_refusal(), nullptr) << c.what;   // refused by the format, not the vote
	}
	EXPECT_EQ(open_error({}), FLOPPY_ERROR_INVALIDIMAGE);   // an empty file is no Apricot image
	EXPECT_STREQ(floppy_error_text(FLOPPY_ERROR_INVALIDIMAGE), "Invalid image");

	// nothing is read outside the file at any cut of a good image
	std::vector<uint8_t> disk = apri_header();
	// The first item covers bytes 128 to 146 (16 + 3). The second starts at 147, its data at 165,
	// and the file ends at 677. So the cuts at 131 and 140 fall in the first header, 146 drops its
	// last data byte, 147 lies exactly between the items, 150 is in the second header, and 170 and
	// 400 are in its data.
	push_item(disk, SECTOR, FILLED, 0, 0, 1, { 0x00, 0x02, 0x00 });
	push_item(disk, SECTOR, PLAIN, 1, 1, 2, sector_data(1, 1, 2), 18);
	exercise_malformed(apri_only, disk, { 0, 3, 127, 128, 131, 140, 146, 147, 150, 170, 400, disk.size() });
}

} // namespace
