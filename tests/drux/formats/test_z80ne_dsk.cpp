// Z80NE DMK disk images: the new image's header and formatted tracks, the
// identify votes, CRC errors, sector writes (short, too long, deleted), track
// bounds, and refused headers and pointer tables.
#include "formats/disktest.h"

#include "drux/formats/z80ne_dsk.h"
#include "drux/utils.h"

#include <cstring>

namespace {

constexpr size_t TRACK = 6528;
constexpr size_t IMAGE = 16 + 40 * TRACK;

const floppy_format *dmk() { return format_named(floppyoptions_z80ne, "z80ne_dmk"); }

// A new image made through the container (header, then every track formatted).
std::vector<uint8_t> new_image()
{
	mem_file file;
	floppy_ptr floppy = create_disk(&file, dmk(), {});
	EXPECT_TRUE(floppy);
	floppy.reset();
	return file.data;
}

floppy_ptr open_one(mem_file *file, floppy_error *err = nullptr)
{
	return open_disk(file, dmk(), nullptr, err, true);
}

// Raw offset of a byte of the record of track t (single-sided).
size_t at(int track, size_t offset) { return 16 + size_t(track) * TRACK + offset; }

uint16_t pointer(const std::vector<uint8_t> &image, int track, int i)
{
	return uint16_t(image[at(track, 2 * i)] | image[at(track, 2 * i + 1)] << 8);
}

TEST(Z80neDsk, NewImageHeaderAndFormattedTrack)
{
	const std::vector<uint8_t> image = new_image();
	ASSERT_EQ(image.size(), IMAGE);
	const uint8_t header[16] = { 0x00, 0x28, 0x80, 0x19, 0x10 };
	EXPECT_EQ(std::memcmp(image.data(), header, 16), 0);

	for (int i = 0; i < 10; i++)
		EXPECT_EQ(pointer(image, 3, i), 192 + 602 * i) << i;
	for (int i = 10; i < 64; i++)
		EXPECT_EQ(pointer(image, 3, i), 0) << i;
	for (size_t i = 6176; i < TRACK; i++)
		ASSERT_EQ(image[at(3, i)], 0xff) << i;

	mem_file file(image);
	floppy_ptr floppy = open_one(&file);
	ASSERT_TRUE(floppy);
	const int order[10] = { 0, 5, 1, 6, 2, 7, 3, 8, 4, 9 };
	for (int i = 0; i < 10; i++)
	{
		int cylinder = -1, side = -1, sector = -1;
		uint32_t length = 0;
		unsigned long flags = 9;
		ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 3, i, &cylinder, &side, &sector, &length, &flags),
		          FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(sector, order[i]);
		EXPECT_EQ(cylinder, 3);
		EXPECT_EQ(side, 0);
		EXPECT_EQ(length, 256u);
		EXPECT_EQ(flags, 0u);
	}
	EXPECT_EQ(read_sector(floppy.get(), 0, 39, 9, 256), std::vector<uint8_t>(256, 0xff)) << "the filler";
	uint64_t offset = 0;
	EXPECT_EQ(floppy_callbacks(floppy.get())->get_track_data_offset(floppy.get(), 0, 7, &offset), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(offset, 129u);
}

TEST(Z80neDsk, IdentifyVotes)
{
	const std::vector<uint8_t> image = new_image();
	std::vector<uint8_t> eleven = image;
	eleven[at(0, 20)] = 0x10;   // an eleventh pointer
	std::vector<uint8_t> longer = image;
	longer.resize(IMAGE + 256, 0);
	// clang-format off
	const struct { const char *what; const std::vector<uint8_t> &bytes; int vote; } cases[] = {
		{ "ten IDs, the expected size", image, 100 },
		{ "eleven IDs",                 eleven, 90 },
		{ "another size",               longer, 10 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		mem_file file(c.bytes);
		floppy_ptr floppy = open_one(&file);
		ASSERT_TRUE(floppy) << c.what;
		int vote = -1;
		EXPECT_EQ(z80ne_dmk_identify(floppy.get(), dmk(), &vote), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(vote, c.vote) << c.what;
	}
}

TEST(Z80neDsk, BadCrcs)
{
	std::vector<uint8_t> image = new_image();
	// sector ID 1 sits in slot 2, sector ID 5 in slot 1
	const size_t data1 = at(2, 192 + 2 * 602 + 50);   // first copy of its first data byte
	image[data1] ^= 0x01;
	image[data1 + 1] ^= 0x01;
	const size_t crc5 = at(2, 192 + 602 + 10);        // first copy of the ID CRC's high byte
	image[crc5] ^= 0x80;
	image[crc5 + 1] ^= 0x80;
	mem_file file(image);
	floppy_ptr floppy = open_one(&file);
	ASSERT_TRUE(floppy);
	read_sector(floppy.get(), 0, 2, 1, 256, FLOPPY_ERROR_INVALIDIMAGE);
	read_sector(floppy.get(), 0, 2, 5, 256, FLOPPY_ERROR_SEEKERROR);
	int sector = -1;
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 2, 1, nullptr, nullptr, &sector, nullptr, nullptr),
	          FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(sector, 5) << "the info does not check the ID's CRC";
	// indexes count good IDs only: index 1 is the third slot, ID 1
	read_indexed(floppy.get(), 0, 2, 1, 256, FLOPPY_ERROR_INVALIDIMAGE);
	EXPECT_EQ(read_indexed(floppy.get(), 0, 2, 2, 256), std::vector<uint8_t>(256, 0xff));
}

TEST(Z80neDsk, SectorWrites)
{
	mem_file file(new_image());
	floppy_ptr floppy = open_one(&file);
	ASSERT_TRUE(floppy);
	// the format's own writes (the container's split a write across sectors)
	floppy_format_callbacks *ops = floppy_callbacks(floppy.get());
	std::vector<uint8_t> data(257, 0x5a);
	EXPECT_EQ(ops->write_sector(floppy.get(), 0, 4, 6, data.data(), 257, 0), FLOPPY_ERROR_INTERNAL);

	for (size_t i = 0; i < 100; i++)
		data[i] = uint8_t(i * 7 + 1);
	ASSERT_EQ(ops->write_sector(floppy.get(), 0, 4, 6, data.data(), 100, 0), FLOPPY_ERROR_SUCCESS);
	std::vector<uint8_t> want(data.begin(), data.begin() + 100);
	want.resize(256, 0x00);
	EXPECT_EQ(read_sector(floppy.get(), 0, 4, 6, 256), want);

	// deleted data: mark 0xFA, flags 1, still readable
	ASSERT_EQ(ops->write_sector(floppy.get(), 0, 5, 2, data.data(), 256, 1), FLOPPY_ERROR_SUCCESS);
	unsigned long flags = 0;
	EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 5, 4, nullptr, nullptr, nullptr, nullptr, &flags),
	          FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(flags, 1u);
	EXPECT_EQ(read_sector(floppy.get(), 0, 5, 2, 256), std::vector<uint8_t>(data.begin(), data.begin() + 256));
	floppy.reset();
	const size_t mark = at(5, 192 + 4 * 602 + 48);
	EXPECT_EQ(file.data[mark], 0xfa);
	EXPECT_EQ(file.data[mark + 1], 0xfa);
	EXPECT_EQ(file.data[at(4, 192 + 602 * 3 + 50 + 2 * 99)], data[99]);
}

TEST(Z80neDsk, TrackBounds)
{
	mem_file file(new_image());
	floppy_ptr floppy = open_one(&file);
	ASSERT_TRUE(floppy);
	floppy_format_callbacks *ops = floppy_callbacks(floppy.get());
	std::vector<uint8_t> buffer(16);
	// clang-format off
	const struct { int head, track; floppy_error err; } cases[] = {
		{ 0, 0, FLOPPY_ERROR_SUCCESS }, { 0, 39, FLOPPY_ERROR_SUCCESS },
		{ 1, 0, FLOPPY_ERROR_SEEKERROR }, { 0, 40, FLOPPY_ERROR_SEEKERROR }, { -1, 0, FLOPPY_ERROR_SEEKERROR },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		EXPECT_EQ(ops->read_track(floppy.get(), c.head, c.track, 0, buffer.data(), buffer.size()), c.err)
			<< c.head << " " << c.track;
		EXPECT_EQ(ops->write_track(floppy.get(), c.head, c.track, 0, buffer.data(), buffer.size()), c.err)
			<< c.head << " " << c.track;
	}
}

// A one-track single-sided image of this record length with pointer 0 set.
std::vector<uint8_t> one_track(size_t length, uint16_t first_pointer)
{
	std::vector<uint8_t> image(16 + length, 0);
	image[1] = 1;
	image[2] = uint8_t(length);
	image[3] = uint8_t(length >> 8);
	image[4] = 0x10;
	image[16] = uint8_t(first_pointer);
	image[17] = uint8_t(first_pointer >> 8);
	return image;
}

TEST(Z80neDsk, RefusedHeadersAndPointersPastTheRecord)
{
	std::vector<uint8_t> no_tracks(16, 0);
	std::vector<uint8_t> short_record = one_track(128, 0);
	std::vector<uint8_t> short_file = new_image();
	short_file.resize(IMAGE / 2);
	// clang-format off
	const struct { const char *what; const std::vector<uint8_t> &bytes; } refused[] = {
		{ "0 tracks", no_tracks }, { "a record below the table", short_record }, { "a short file", short_file },
	};
	// clang-format on
	for (const auto &c : refused)
	{
		mem_file file(c.bytes);
		floppy_error err = FLOPPY_ERROR_SUCCESS;
		EXPECT_FALSE(open_one(&file, &err)) << c.what;
		EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE) << c.what;
		EXPECT_NE(floppy_refusal(), nullptr) << c.what;
	}

	// a pointer whose ID runs past the record, and one past it altogether
	for (uint16_t p : { uint16_t(300), uint16_t(0x3fff) })
	{
		mem_file file(one_track(380, p));
		floppy_ptr floppy = open_one(&file);
		ASSERT_TRUE(floppy) << p;
		read_sector(floppy.get(), 0, 0, 0, 256, FLOPPY_ERROR_SEEKERROR);
		EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
		          FLOPPY_ERROR_SEEKERROR);
	}

	// a good ID whose data field would run past the record: 1,024 bytes, and
	// a size code whose length does not fit 32 bits (128 << 31)
	for (uint8_t code : { uint8_t(3), uint8_t(0x1f) })
	{
		std::vector<uint8_t> image = one_track(400, 200);
		const uint8_t id[5] = { 0xfe, 0, 0, 0, code };
		const uint16_t crc = ccitt_crc16(0xffff, id, 5);
		const uint8_t logical[] = { 0xfe, 0, 0, 0, code, uint8_t(crc >> 8), uint8_t(crc), 0, 0, 0, 0, 0xfb };
		for (size_t i = 0; i < sizeof(logical); i++)
			image[16 + 200 + 2 * i] = image[16 + 200 + 2 * i + 1] = logical[i];
		mem_file file(image);
		floppy_ptr floppy = open_one(&file);
		ASSERT_TRUE(floppy);
		read_sector(floppy.get(), 0, 0, 0, 1024, FLOPPY_ERROR_INVALIDIMAGE);
		std::vector<uint8_t> data(16);
		EXPECT_EQ(floppy_callbacks(floppy.get())->write_sector(floppy.get(), 0, 0, 0, data.data(), 16, 0),
		          FLOPPY_ERROR_INVALIDIMAGE) << int(code);
	}

	// cuts and noise of a real image read nothing outside the file
	exercise_malformed(floppyoptions_z80ne, new_image(), { 16, 100, 144, 6000, TRACK + 16, IMAGE - 1 });
}

} // namespace
