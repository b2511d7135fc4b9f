// Color Computer disk images: JVC, OS-9, VDK and DMK.
#include "formats/disktest.h"

#include "drux/formats/coco_dsk.h"
#include "drux/utils.h"

#include <cstdlib>
#include <cstring>

namespace {

// Tests four kinds of Color Computer image by building them in memory and reading sectors back
// through the floppy layer. A format is looked up by name, then opened on a patterned image or
// used to create a new one, and the result is checked both through sector reads and in the raw
// file bytes. The DMK tests also close and reopen an image, so for them the order of writing,
// closing and checking matters.
const floppy_format *coco(const char *name)
{
	return format_named(floppyoptions_coco, name);
}

// The pattern counts from the start of the file, header included, so a sector's first byte depends
// on the header length. Compare reads with the vector itself, as the tests do, not with a
// recomputed value. The same offset in neighbouring sectors differs by 3.
std::vector<uint8_t> dump(size_t header, size_t sectors, size_t length)
{
	std::vector<uint8_t> d(header + sectors * length);
	for (size_t i = 0; i < d.size(); i++)
		d[i] = uint8_t(i / length * 3 + i % length);
	return d;
}

TEST(CocoDsk, JvcGeometries)
{
	// clang-format off
	static const struct { size_t size; uint8_t header0; int heads, tracks, sectors; bool valid; } cases[] = {
		{ 161280, 0, 1, 35, 18, true },
		{ 161281, 18, 1, 35, 18, true },
		{ 46080, 0, 1, 35, 18, true },    // fewer tracks still report 35
		{ 161281, 0, 0, 0, 0, false },     // no sectors
		{ 1000, 0, 0, 0, 0, false },       // not whole sectors
	};
	// clang-format on
	for (const auto &c : cases)
	{
		std::vector<uint8_t> image(c.size, 0);
		// The remainder over 256 is the header length: 161281 is 630 sectors plus one header byte.
		// Without a remainder, byte 0 is already sector data.
		if (c.size % 256)
			image[0] = c.header0;
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, coco("coco_jvc"), nullptr, nullptr, true);
		EXPECT_EQ(bool(floppy), c.valid) << c.size;
		if (floppy)
		{
			EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), c.heads);
			EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), c.tracks);
		}
	}

	// size codes above 8 are refused, not shifted out of range
	std::vector<uint8_t> big(3 + 256, 0);
	big[0] = 1;
	big[1] = 1;
	// Code 1 means 256 bytes, so a length is 128 << code; code 30 would give 2^37.
	big[2] = 30;
	mem_file file(big);
	EXPECT_FALSE(open_disk(&file, coco("coco_jvc"), nullptr, nullptr, true));

	// a header with a first sector of 5 and two heads
	std::vector<uint8_t> headed = dump(4, 2 * 35 * 10, 256);
	// Header order is sectors per track, heads, size code, first sector ID. These four bytes
	// replace the pattern.
	headed[0] = 10;
	headed[1] = 2;
	headed[2] = 1;
	headed[3] = 5;
	mem_file hfile(headed);
	floppy_ptr floppy = open_disk(&hfile, coco("coco_jvc"), nullptr, nullptr, true);
	ASSERT_TRUE(floppy);
	// IDs start at 5, so sector 7 is the third on its track. Track 2, head 1 is the sixth track in
	// the file: sector 5 * 10 + 2 = 52, at byte 4 + 52 * 256 = 13316.
	EXPECT_EQ(read_sector(floppy.get(), 1, 2, 7, 256)[0], headed[4 + ((2 * 2 + 1) * 10 + 2) * 256]);
}

TEST(CocoDsk, JvcCreationWritesTheShortestHeader)
{
	// clang-format off
	static const struct { std::vector<std::pair<const char *, const char *>> options; std::vector<uint8_t> header; } cases[] = {
		{ {}, {} },
		{ { { "sectors", "10" } }, { 10 } },
		{ { { "heads", "2" }, { "tracks", "40" } }, { 18, 2 } },
		{ { { "sectorlength", "512" } }, { 18, 1, 2 } },
		{ { { "firstsectorid", "0" } }, { 18, 1, 1, 0 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		mem_file file;
		floppy_ptr floppy = create_disk(&file, coco("coco_jvc"), c.options);
		ASSERT_TRUE(floppy);
		// Sector data is a multiple of 256 bytes, so the remainder is the header alone. Its fields
		// go by position: a first sector ID of 0 forces the defaults 18, 1, 1 to be written before
		// it.
		const size_t header_size = file.data.size() % 256;
		EXPECT_EQ(std::vector<uint8_t>(file.data.begin(), file.data.begin() + long(header_size)), c.header);
	}
}

TEST(CocoDsk, Os9AndVdk)
{
	// logical sector 0: total 630, 18 sectors per track, one side
	std::vector<uint8_t> os9 = dump(0, 630, 256);
	os9[0] = 0;
	// The total is stored high byte first: 630 is 2 * 256 + 118. At 18 sectors a track that makes
	// 35 tracks.
	os9[1] = 630 >> 8;
	os9[2] = 630 & 0xff;
	os9[16] = 0;
	os9[17] = 0;
	os9[18] = 18;
	mem_file file(os9);
	floppy_ptr floppy = open_disk(&file, coco("coco_os9"), nullptr, nullptr, true);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 35);
	EXPECT_EQ(read_sector(floppy.get(), 0, 1, 1, 256)[0], os9[18 * 256]);
	// The header now claims 631 sectors while the data still holds 630, and the mismatch must be
	// refused.
	os9[2]++;
	mem_file bad(os9);
	EXPECT_FALSE(open_disk(&bad, coco("coco_os9"), nullptr, nullptr, true));

	// creating lays down the file system's first sectors
	mem_file made;
	floppy = create_disk(&made, coco("coco_os9"), { { "tracks", "35" } });
	ASSERT_TRUE(floppy);
	std::vector<uint8_t> s1 = read_sector(floppy.get(), 0, 0, 1, 256);
	EXPECT_EQ((std::vector<int>{ s1[0], s1[1], s1[2], s1[3], s1[7], s1[16], s1[31] }),
	          (std::vector<int>{ 0, 630 >> 8, 630 & 0xff, 18, 1, 2, 0xa0 }));
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 2, 256)[1], 0xc0);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 3, 256)[0], 0xbf);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 4, 256)[32], 0xae);

	// VDK: "dk", length 12, 40 tracks, 1 head needs 184,332 bytes
	std::vector<uint8_t> vdk = dump(12, 40 * 18, 256);
	ASSERT_EQ(vdk.size(), 184332u);
	// Used twice: as the header of the image opened here and as the exact bytes expected from
	// creation below.
	const uint8_t header[12] = { 'd', 'k', 12, 0, 0x10, 0x10, 0, 0, 40, 1, 0, 0 };
	std::memcpy(vdk.data(), header, 12);
	mem_file vfile(vdk);
	floppy = open_disk(&vfile, coco("coco_vdk"), nullptr, nullptr, true);
	ASSERT_TRUE(floppy);
	// The last sector of the disk, file sector 719, which ends exactly at byte 184332.
	EXPECT_EQ(read_sector(floppy.get(), 0, 39, 18, 256)[0], vdk[12 + (39 * 18 + 17) * 256]);
	vdk.push_back(0);
	mem_file vbad(vdk);
	EXPECT_FALSE(open_disk(&vbad, coco("coco_vdk"), nullptr, nullptr, true));
	mem_file vmade;
	floppy = create_disk(&vmade, coco("coco_vdk"), { { "tracks", "40" } });
	ASSERT_TRUE(floppy);
	EXPECT_EQ(std::vector<uint8_t>(vmade.data.begin(), vmade.data.begin() + 12), std::vector<uint8_t>(header, header + 12));
}

TEST(CocoDsk, DmkTracks)
{
	mem_file file;
	floppy_ptr floppy = create_disk(&file, coco("coco_dmk"), { { "interleave", "6" } });
	ASSERT_TRUE(floppy);
	EXPECT_EQ(file.data[4], 0x10);
	// The track length, low byte first. The file size and track offsets below rely on 6400.
	EXPECT_EQ(file.data[2] | (file.data[3] << 8), 6400);

	// interleave 6 from sector 1
	static const int order[18] = { 1, 14, 9, 4, 17, 12, 7, 2, 15, 10, 5, 18, 13, 8, 3, 16, 11, 6 };
	// Six slots lie between consecutive sectors, so each is 7 slots after the last, modulo 18:
	// sector 2 in slot 7, sector 3 in 14, sector 4 in 21 - 18 = 3.
	for (int slot = 0; slot < 18; slot++)
	{
		int c, h, r;
		uint32_t length;
		unsigned long flags;
		ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 3, slot, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(r, order[slot]) << slot;
		EXPECT_EQ(c, 3);
		EXPECT_EQ(length, 256u);
	}

	std::vector<uint8_t> data(256);
	for (int i = 0; i < 256; i++)
		data[i] = uint8_t(i ^ 0x5a);
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 5, 9, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_sector(floppy.get(), 0, 5, 9, 256), data);
	std::vector<uint8_t> longer(257);
	// Calls the format's own callback directly, with one byte more than the sector holds.
	EXPECT_EQ(floppy_callbacks(floppy.get())->write_sector(floppy.get(), 0, 5, 9, longer.data(), longer.size(), 0),
	          FLOPPY_ERROR_INTERNAL);
	read_sector(floppy.get(), 0, 5, 19, 256, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 1, 5, 1, 256, FLOPPY_ERROR_SEEKERROR);
	// Close before looking at the file, so that the size check and the reopening see the finished
	// image.
	floppy.reset();

	EXPECT_EQ(file.data.size(), 16u + 35u * 6400u);

	// reopened, the written sector is there; a corrupted data CRC is refused
	floppy = open_disk(&file, floppyoptions_coco, "dmk");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "CoCo DMK disk image");
	EXPECT_EQ(read_sector(floppy.get(), 0, 5, 9, 256), data);
	floppy.reset();
	const size_t track5 = 16 + 5 * 6400;
	// Each track starts with two-byte pointers to its sector IDs, low byte first. The mask drops
	// the top two bits, which are not part of the offset.
	const size_t id = (file.data[track5 + 7 * 2] | (file.data[track5 + 7 * 2 + 1] << 8)) & 0x3fff;   // slot 7: sector 2
	// Skips the ID field with its CRC (7), the gap (22), the sync bytes (12) and the data mark (4)
	// to flip data byte 10. The stored CRC stays as it was and no longer matches.
	file.data[track5 + id + 7 + 22 + 12 + 4 + 10] ^= 0xff;
	floppy = open_disk(&file, floppyoptions_coco, "dmk");
	ASSERT_TRUE(floppy);
	read_sector(floppy.get(), 0, 5, 2, 256, FLOPPY_ERROR_INVALIDIMAGE);
	// Only the damaged sector fails; its neighbour on the same track still reads.
	read_sector(floppy.get(), 0, 5, 3, 256);

	// pointers and IDs that lead outside the track
	std::vector<uint8_t> lying = file.data;
	// The first pointer of track 0 becomes 0x3fff, or 16383, far past the 6400-byte track.
	lying[16] = 0xff;
	lying[17] = 0x3f;
	exercise_malformed(floppyoptions_coco, lying, { lying.size() });
}

// The L option's large sectors (size codes 4 to 6) read back whole.
TEST(CocoDsk, DmkLargeSectors)
{
	for (const char *length : { "2048", "4096", "8192" })
	{
		SCOPED_TRACE(length);
		const uint32_t size = uint32_t(std::atoi(length));
		mem_file file;
		floppy_ptr floppy = create_disk(&file, coco("coco_dmk"), { { "sectorlength", length }, { "sectors", "2" } });
		ASSERT_TRUE(floppy);
		int c, h, r;
		uint32_t got;
		unsigned long flags;
		ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 1, &c, &h, &r, &got, &flags), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(got, size);
		std::vector<uint8_t> data(size);
		// i * 7 repeats every 256 bytes, so i / 256 is added to tell the blocks apart: byte 0 is
		// 0, byte 256 is 1.
		for (uint32_t i = 0; i < size; i++)
			data[i] = uint8_t(i * 7 + i / 256);
		ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 0, 2, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
		floppy.reset();
		floppy = open_disk(&file, floppyoptions_coco, "dmk");
		ASSERT_TRUE(floppy);
		EXPECT_EQ(read_sector(floppy.get(), 0, 0, 2, size), data);
	}
}

} // namespace
