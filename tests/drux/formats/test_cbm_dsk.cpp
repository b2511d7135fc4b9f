// Commodore disk images: the GCR track streams of the D64 family with their
// error bytes, G64 tracks, the D81 sector layout, and refused input.
#include "formats/disktest.h"

#include "drux/formats/cbm_dsk.h"
#include "testmachine.h"

#include <cstring>

namespace {

// Builds disk images in memory, opens them through the drive format lists and compares what comes
// back with expected values. d64_image, and g64_image with g64_track, make the input; track_of
// reads a whole track, and header_at and gcr_decode turn the stream back into header fields and
// sector bytes. The D64-family checks rest on one layout of 368 bytes a sector: 5 sync, 10 header,
// 9 gap, 5 sync, 325 data and 14 gap bytes. BAM lies 357 sectors of 256 bytes into the image,
// after 17 tracks of 21 sectors.
constexpr size_t BAM = 0x16500;   // track 18 sector 0 of a 35-track image

// The length must cover what the reader demands, since a buffer that is too small ends the run.
// The result is cut to the reported track size, so a check of its size is a check of that report.
std::vector<uint8_t> track_of(floppy_image *floppy, int head, int position, size_t length = G64_MAX_TRACK_BYTES)
{
	std::vector<uint8_t> t(length, 0xcc);
	EXPECT_EQ(floppy_read_track(floppy, head, position, t.data(), t.size()), FLOPPY_ERROR_SUCCESS);
	t.resize(floppy_get_track_size(floppy, head, position));
	return t;
}

// Five GCR bytes back to four bytes; false on a code that is not GCR.
bool gcr_decode(const uint8_t *in, uint8_t out[4])
{
	static const int8_t value[32] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, 0, 1, -1, 12, 4, 5,
	                                  -1, -1, 2, 3, -1, 15, 6, 7, -1, 9, 10, 11, -1, 13, 14, -1 };
	uint64_t bits = 0;
	for (int i = 0; i < 5; i++)
		bits = bits << 8 | in[i];
	for (int i = 0; i < 8; i++)
	{
		// The first code sits in the top five of the 40 bits, so the shift runs 35, 30 and so on
		// down to 0. The bytes 52 94 a5 29 4a are eight times code 01010, index 10, which gives
		// nibble 0 and so four zero bytes.
		const int v = value[(bits >> (35 - 5 * i)) & 0x1f];
		// Bytes decoded before the bad code stay in out, so its content counts only after a true
		// result.
		if (v < 0)
			return false;
		// The even step overwrites the byte with the high nibble, which lets callers pass an
		// uninitialised array; the odd step then adds the low nibble.
		out[i / 2] = uint8_t(i % 2 == 0 ? v << 4 : out[i / 2] | v);
	}
	return true;
}

// The fields stand in the order of the decoded bytes, second ID byte before the first, because
// header_at fills them by position.
struct header_t { int id, checksum, sector, track, id2, id1; };

// The header block that starts at the byte.
header_t header_at(const uint8_t *p)
{
	// Ten bytes must be readable at p. They decode to eight, of which the last two are left out of
	// the result.
	uint8_t a[4], b[4];
	EXPECT_TRUE(gcr_decode(p, a) && gcr_decode(p + 5, b));
	return { a[0], a[1], a[2], a[3], b[0], b[1] };
}

// Each byte is its sector's index times 13 plus its offset, modulo 256: sector 1 starts at 13,
// sector 2 at 26. Data taken from a neighbouring sector therefore shows up. The size must reach
// past BAM + 0xa3, which is written without a check.
std::vector<uint8_t> d64_image(size_t size = 174848)
{
	std::vector<uint8_t> d(size, 0);
	// Whatever follows the 683 sectors stays zero; in a 175,531-byte image those are the error
	// bytes, and a test sets the few it needs.
	for (size_t i = 0; i < 683 * 256 && i < size; i++)
		d[i] = uint8_t(i / 256 * 13 + i % 256);
	// The two disk ID bytes, which the tests expect back as id1 and id2 in the sector headers.
	d[BAM + 0xa2] = 0x41;
	d[BAM + 0xa3] = 0x42;
	std::memset(&d[0], 0, 256);   // track 1 sector 0 all zero
	return d;
}

// Track n is at position 2 * (n - 1): track 18 at 34, track 35 at 68. The odd positions and those
// from 70 on hold no data but can still be addressed up to 83.
TEST(CbmDsk, D64TrackPositionsAreEvenHalfTracks)
{
	mem_file file(d64_image());
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "d64");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "Commodore 1541 Disk Image");
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 84);
	// Each size is the track's sector count times 368: 21 sectors make 7728 bytes, 19 make 6992,
	// 18 make 6624 and 17 make 6256.
	const std::pair<int, uint32_t> sizes[] = { { 0, 7728 }, { 1, 0 }, { 32, 7728 }, { 34, 6992 }, { 48, 6624 },
	                                           { 60, 6256 }, { 68, 6256 }, { 70, 0 }, { 83, 0 } };
	for (const auto &s : sizes)
		EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, s.first), s.second) << s.first;
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 1, 0), 0u);
	std::vector<uint8_t> t(8000, 0xcc);
	// Reading an empty position succeeds and must clear the whole buffer, so no 0xcc may be left;
	// only a position outside 0 to 83 is a seek error.
	for (int p : { 1, 70 })
	{
		ASSERT_EQ(floppy_read_track(floppy.get(), 0, p, t.data(), t.size()), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(t, std::vector<uint8_t>(8000, 0)) << p;
	}
	EXPECT_EQ(floppy_read_track(floppy.get(), 0, 84, t.data(), t.size()), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(floppy_read_track(floppy.get(), 0, -1, t.data(), t.size()), FLOPPY_ERROR_SEEKERROR);
}

TEST(CbmDsk, D64TracksAreTheGcrStreamOfTheirSectors)
{
	const std::vector<uint8_t> image = d64_image();
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "d64");
	ASSERT_TRUE(floppy);
	const std::vector<uint8_t> t = track_of(floppy.get(), 0, 0);
	ASSERT_EQ(t.size(), 7728u);
	// Five sync bytes, then the header in two groups. The first decodes to 08 02 00 01: block ID,
	// checksum, sector 0, track 1, with the checksum 0 ^ 1 ^ 0x41 ^ 0x42 = 2. The second decodes
	// to 42 41 0f 0f, the ID bytes and two more.
	EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + 15),
	          (std::vector<uint8_t>{ 0xff, 0xff, 0xff, 0xff, 0xff, 0x52, 0x55, 0x25, 0x29, 0x4b, 0x74, 0x9c, 0xb5,
	                                 0x55, 0x55 }));
	// The nine gap bytes after the header, then the sync of the data block.
	EXPECT_EQ(std::vector<uint8_t>(t.begin() + 15, t.begin() + 29),
	          (std::vector<uint8_t>{ 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xff, 0xff, 0xff, 0xff, 0xff }));
	// the zero sector's data block: ID 7 then zero groups to the end
	EXPECT_EQ(std::vector<uint8_t>(t.begin() + 29, t.begin() + 34), (std::vector<uint8_t>{ 0x55, 0xd4, 0xa5, 0x29, 0x4a }));
	// A data block is 65 groups, or 260 bytes: the ID, 256 data bytes, the checksum and two more.
	// With zero data the checksum is zero too, so groups 1 to 64 are all alike.
	for (int g = 1; g < 65; g++)
		ASSERT_EQ(std::vector<uint8_t>(t.begin() + 29 + 5 * g, t.begin() + 34 + 5 * g),
		          (std::vector<uint8_t>{ 0x52, 0x94, 0xa5, 0x29, 0x4a })) << g;
	// The gap that closes the sector: the data block ends at 29 + 65 * 5 = 354, and the next
	// sector starts at 368.
	EXPECT_EQ(std::vector<uint8_t>(t.begin() + 354, t.begin() + 368), std::vector<uint8_t>(14, 0x55));

	// every sector of track 18 decodes to its header and its bytes
	const std::vector<uint8_t> t18 = track_of(floppy.get(), 0, 34);
	// Track 18 is used because its 19 sectors start at BAM in the image, so sector n is compared
	// with the 256 bytes at BAM + n * 256.
	for (int n = 0; n < 19; n++)
	{
		const uint8_t *s = &t18[size_t(n) * 368];
		const header_t h = header_at(s + 5);
		EXPECT_EQ(h.id, 0x08);
		EXPECT_EQ(h.sector, n);
		EXPECT_EQ(h.track, 18);
		EXPECT_EQ(h.id1, 0x41);
		EXPECT_EQ(h.id2, 0x42);
		EXPECT_EQ(h.checksum, n ^ 18 ^ 0x41 ^ 0x42);
		uint8_t data[260];
		for (int g = 0; g < 65; g++)
			ASSERT_TRUE(gcr_decode(s + 29 + 5 * g, data + 4 * g));
		EXPECT_EQ(data[0], 0x07);
		const uint8_t *want = &image[BAM + size_t(n) * 256];
		EXPECT_EQ(std::memcmp(data + 1, want, 256), 0) << n;
		uint8_t sum = 0;
		for (int i = 0; i < 256; i++)
			sum ^= want[i];
		EXPECT_EQ(data[257], sum);
	}
}

// Each code must change one field of sector 5 on track 1. The field number is an index into the
// got array built below, where 0 to 5 are header fields and 6 is the data block's ID.
TEST(CbmDsk, ErrorBytesBecomeDefectsInTheirSector)
{
	// 175,531 bytes: one error byte per sector after the 683 sectors
	struct { uint8_t code; int field; int want; } cases[] = {
		{ 2, 0, 0xff },                     // "20": header block ID
		{ 9, 1, (5 ^ 1 ^ 0x41 ^ 0x42) ^ 0xff },   // "27": header checksum
		{ 4, 6, 0xff },                     // "22": data block ID
	};
	for (const auto &c : cases)
	{
		std::vector<uint8_t> image = d64_image(175531);
		image[174848 + 5] = c.code;   // track 1 sector 5
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "d64");
		ASSERT_TRUE(floppy);
		const std::vector<uint8_t> t = track_of(floppy.get(), 0, 0);
		const header_t h = header_at(&t[5 * 368 + 5]);
		uint8_t data[4];
		// A defective ID is still encoded as valid GCR, so the group decodes and only its value is
		// wrong.
		ASSERT_TRUE(gcr_decode(&t[5 * 368 + 29], data));
		const int got[] = { h.id, h.checksum, h.sector, h.track, h.id2, h.id1, data[0] };
		EXPECT_EQ(got[c.field], c.want) << int(c.code);
		// The sector before keeps its normal ID, so the defect has not spread backwards.
		EXPECT_EQ(header_at(&t[4 * 368 + 5]).id, 0x08);
	}

	// "21" drops the header sync: the rest of the track comes 5 bytes earlier
	std::vector<uint8_t> image = d64_image(175531);
	image[174848 + 3] = 3;
	// "29" on track 2 sector 5: ID 1 inverted from there to the track's end
	image[174848 + 21 + 5] = 11;
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "d64");
	ASSERT_TRUE(floppy);
	const std::vector<uint8_t> t1 = track_of(floppy.get(), 0, 0);
	// The byte before sector 3 is still the gap of sector 2, and the header follows at once, at 3
	// * 368 instead of 3 * 368 + 5.
	EXPECT_EQ(t1[3 * 368 - 1], 0x55);
	EXPECT_NE(t1[3 * 368], 0xff);
	EXPECT_EQ(header_at(&t1[3 * 368]).sector, 3);
	// Only the one sync is missing: sector 4 has its own, moved to five bytes before 4 * 368.
	EXPECT_EQ(std::vector<uint8_t>(t1.begin() + 4 * 368 - 5, t1.begin() + 4 * 368), std::vector<uint8_t>(5, 0xff));
	EXPECT_EQ(header_at(&t1[4 * 368]).sector, 4);

	const std::vector<uint8_t> t2 = track_of(floppy.get(), 0, 2);
	for (int n = 0; n < 21; n++)
	{
		const header_t h = header_at(&t2[size_t(n) * 368 + 5]);
		// 0xbe is 0x41 with all bits inverted. Sectors 0 to 4 come before the error and keep the
		// stored byte.
		EXPECT_EQ(h.id1, n < 5 ? 0x41 : 0xbe) << n;
		EXPECT_EQ(h.id2, 0x42);
		// The checksum is taken over the inverted ID, so the header stays consistent in itself:
		// sector 5 gives 5 ^ 2 ^ 0x42 ^ 0xbe = 0xfb.
		EXPECT_EQ(h.checksum, n ^ 2 ^ 0x42 ^ h.id1) << n;
	}
	// the next read starts again from the stored ID
	EXPECT_EQ(header_at(&track_of(floppy.get(), 0, 2)[5]).id1, 0x41);
	// Position 4 is track 3, read after the inverted track: the changed ID must not carry over to
	// another track either.
	EXPECT_EQ(header_at(&track_of(floppy.get(), 0, 4)[5 * 368 + 5]).id1, 0x41);
}

TEST(CbmDsk, TwoSidedImagesNumberTheSecondSideOn)
{
	// a D71 with error bytes: 1,366 codes, the last sector's among them
	std::vector<uint8_t> d71(351062, 0);
	d71[BAM + 0xa2] = 0x41;
	d71[BAM + 0xa3] = 0x42;
	// The last error byte belongs to track 70, sector 16, which is the last of 17 sectors there.
	// It is found at head 1, position 68, since side 2 counts on from track 36.
	d71.back() = 2;
	mem_file file(d71);
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1571, "d71");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	const std::vector<uint8_t> t = track_of(floppy.get(), 1, 0);
	EXPECT_EQ(header_at(&t[5]).track, 36);
	const std::vector<uint8_t> last = track_of(floppy.get(), 1, 68);
	EXPECT_EQ(header_at(&last[5]).track, 70);
	EXPECT_EQ(header_at(&last[15 * 368 + 5]).id, 0x08);
	EXPECT_EQ(header_at(&last[16 * 368 + 5]).id, 0xff);

	// a D82 through the 8250's list: whole-track positions, 29 sectors, side 2 from track 78
	mem_file big(std::vector<uint8_t>(1066496, 0));
	floppy_ptr f82 = open_disk(&big, floppyoptions_c8250, "d82");
	ASSERT_TRUE(f82);
	EXPECT_STREQ(floppy_format_description(f82.get()), "Commodore 8250/SFD1001 Disk Image");
	// 29 sectors of 368 bytes are 10672. Position 1 holds a full track as well, unlike on a D64,
	// and position 77 is the first one past the 77 tracks of a side.
	EXPECT_EQ(floppy_get_track_size(f82.get(), 0, 0), 10672u);
	EXPECT_EQ(floppy_get_track_size(f82.get(), 0, 1), 10672u);
	EXPECT_EQ(floppy_get_track_size(f82.get(), 0, 77), 0u);
	EXPECT_EQ(header_at(&track_of(f82.get(), 1, 0)[5]).track, 78);
}

// The order within a list is checked along with the texts, since entries are compared index by
// index.
TEST(CbmDsk, DriveListsNameTheirDrives)
{
	struct entry { const char *name, *ext, *desc; };
	const struct
	{
		const floppy_format *list;
		std::vector<entry> entries;
	} lists[] = {
		{ floppyoptions_c1541, { { "c1541", "g64", "Commodore 1541 GCR Disk Image" }, { "c1541", "d64", "Commodore 1541 Disk Image" } } },
		{ floppyoptions_c1551, { { "c1551", "g64", "Commodore 1551 GCR Disk Image" }, { "c1551", "d64", "Commodore 1551 Disk Image" } } },
		{ floppyoptions_c1571, { { "c1571", "g64", "Commodore 1541 GCR Disk Image" }, { "c1571", "d64", "Commodore 1541 Disk Image" },
		                         { "c1571", "d71", "Commodore 1571 Disk Image" } } },
		{ floppyoptions_c2040, { { "c2040", "d67", "Commodore 2040/3040 Disk Image" },
		                         { "c2040", "g64", "Commodore 2040/3040 GCR Disk Image" } } },
		{ floppyoptions_c4040, { { "c4040", "d64", "Commodore 4040 Disk Image" }, { "c4040", "g64", "Commodore 4040 GCR Disk Image" } } },
		{ floppyoptions_c8050, { { "c8050", "d80", "Commodore 8050 Disk Image" } } },
		{ floppyoptions_c8250, { { "c8250", "d80", "Commodore 8050 Disk Image" }, { "c8250", "d82", "Commodore 8250/SFD1001 Disk Image" } } },
		{ floppyoptions_c1581, { { "c1581", "d81", "Commodore 1581 Disk Image" } } },
	};
	for (const auto &l : lists)
	{
		SCOPED_TRACE(l.entries[0].name);
		// Declared outside the loop because its final value is the index of the first entry after
		// the drive's own.
		size_t i = 0;
		for (; i < l.entries.size(); i++)
		{
			ASSERT_NE(l.list[i].name, nullptr) << i;
			EXPECT_STREQ(l.list[i].name, l.entries[i].name) << i;
			EXPECT_STREQ(l.list[i].extensions, l.entries[i].ext) << i;
			EXPECT_STREQ(l.list[i].description, l.entries[i].desc) << i;
		}
		// then the default formats, FDI first
		ASSERT_NE(l.list[i].name, nullptr);
		EXPECT_STREQ(l.list[i].name, "fdi");
	}
}

// Each sector is filled with its index in the file, modulo 256. Track 1 starts at index 20 with
// head 1, head 0 follows at 30, so its sector 10 is 39.
TEST(CbmDsk, D81SectorsLieHeadOneFirstInEachTrack)
{
	std::vector<uint8_t> d81(819200);
	for (size_t i = 0; i < d81.size(); i++)
		d81[i] = uint8_t(i / 512);
	mem_file file(d81);
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1581, "d81");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(read_sector(floppy.get(), 1, 0, 1, 512), std::vector<uint8_t>(512, 0));
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 1, 512), std::vector<uint8_t>(512, 10));   // byte 5,120
	EXPECT_EQ(read_sector(floppy.get(), 0, 1, 10, 512), std::vector<uint8_t>(512, 39));
	read_sector(floppy.get(), 0, 0, 11, 512, FLOPPY_ERROR_SEEKERROR);
	std::vector<uint8_t> data(512, 0x42);
	EXPECT_EQ(floppy_write_sector(floppy.get(), 0, 0, 1, 0, data.data(), 512, 0), FLOPPY_ERROR_UNSUPPORTED);
	EXPECT_EQ(file.data, d81);
}

// The offset table of four bytes an entry starts at 12, and as many bytes again follow it. Both
// stay zero here, and an entry with offset zero reads as an empty track.
std::vector<uint8_t> g64_image(int entries, uint16_t largest)
{
	std::vector<uint8_t> g(12 + 8 * size_t(entries), 0);
	std::memcpy(g.data(), "GCR-1541", 8);
	g[9] = uint8_t(entries);
	put_le16v(g, 10, largest);
	return g;
}

// Appends a track record for an entry.
void g64_track(std::vector<uint8_t> &g, int entry, const std::vector<uint8_t> &bytes, size_t room)
{
	// The record goes at the present end of the image, so its offset must be taken before anything
	// is appended.
	const uint32_t at = uint32_t(g.size());
	for (int i = 0; i < 4; i++)
		g[12 + 4 * size_t(entry) + size_t(i)] = uint8_t(at >> (8 * i));
	push_le16(g, uint32_t(bytes.size()));
	g.insert(g.end(), bytes.begin(), bytes.end());
	// The record is filled up to room with 0x5a, so bytes read past the stored length would be
	// noticed. Room must be at least the number of bytes, or the resize would cut the data.
	g.resize(g.size() + room - bytes.size(), 0x5a);
}

TEST(CbmDsk, G64TracksAreHandedOutAsStored)
{
	std::vector<uint8_t> g = g64_image(84, 7000);
	std::vector<uint8_t> gcr(6500);
	for (size_t i = 0; i < gcr.size(); i++)
		gcr[i] = uint8_t(i * 7);
	// Stored in 7000 bytes of room but only 6500 long: the reported size must be the record's own
	// length, not the largest track of the header.
	g64_track(g, 0, gcr, 7000);
	g64_track(g, 2, std::vector<uint8_t>(7000, 0x33), 7000);
	mem_file file(g);
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "g64");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "Commodore 1541 GCR Disk Image");
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 84);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 0), 6500u);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 1), 0u);
	EXPECT_EQ(floppy_get_track_size(floppy.get(), 0, 2), 7000u);
	EXPECT_EQ(track_of(floppy.get(), 0, 0), gcr);
	std::vector<uint8_t> t(G64_MAX_TRACK_BYTES, 0xcc);
	ASSERT_EQ(floppy_read_track(floppy.get(), 0, 1, t.data(), t.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(t, std::vector<uint8_t>(t.size(), 0));
	EXPECT_EQ(floppy_read_track(floppy.get(), 0, 84, t.data(), t.size()), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(floppy_write_track(floppy.get(), 0, 0, t.data(), 6500), FLOPPY_ERROR_UNSUPPORTED);
	// a buffer below the largest track ends the run
	expect_fatal([&] { floppy_read_track(floppy.get(), 0, 0, t.data(), 6999); }, "G64 track buffer too small: 6999!");
}

TEST(CbmDsk, WritesAndCreationAreRefused)
{
	mem_file file(d64_image());
	floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "d64");
	ASSERT_TRUE(floppy);
	std::vector<uint8_t> t(7728, 0);
	EXPECT_EQ(floppy_write_track(floppy.get(), 0, 0, t.data(), t.size()), FLOPPY_ERROR_UNSUPPORTED);
	// d64_image gives the same bytes on every call, so a fresh one serves to show that the refused
	// write left the file alone.
	EXPECT_EQ(file.data, d64_image());
	expect_fatal([&] { floppy_read_track(floppy.get(), 0, 0, t.data(), 7727); }, "D64 track buffer too small: 7727!");

	// Covers the first two entries of the list, g64 and d64; both must refuse to create an image.
	for (const floppy_format *f = floppyoptions_c1541; f < floppyoptions_c1541 + 2; f++)
	{
		mem_file fresh;
		floppy_error err;
		create_disk(&fresh, f, {}, &err);
		EXPECT_EQ(err, FLOPPY_ERROR_UNSUPPORTED) << f->extensions;
	}
}

TEST(CbmDsk, BadImagesAreRefusedAtOpen)
{
	std::vector<uint8_t> long_record = g64_image(84, 7000);
	g64_track(long_record, 0, std::vector<uint8_t>(16385, 0), 16385);
	std::vector<uint8_t> short_record = g64_image(84, 7000);
	g64_track(short_record, 0, std::vector<uint8_t>(7000, 0), 7000);
	// One byte less than the record's length field promises.
	short_record.resize(short_record.size() - 1);
	const std::vector<uint8_t> plain = g64_image(84, 7000);
	std::vector<uint8_t> far_record = plain;
	// Makes the first offset 65535, far beyond the 684 bytes of this image.
	far_record[12] = 0xff;
	far_record[13] = 0xff;
	const struct { const char *what; std::vector<uint8_t> image; } cases[] = {
		{ "cut header", std::vector<uint8_t>(plain.begin(), plain.begin() + 11) },
		{ "85 entries", g64_image(85, 7000) },
		{ "255 entries", g64_image(255, 7000) },
		{ "largest track above the buffer", g64_image(84, 16385) },
		{ "cut table", std::vector<uint8_t>(plain.begin(), plain.end() - 1) },
		{ "record above the buffer", long_record },
		{ "record past the end", short_record },
		{ "offset past the end", far_record },
	};
	for (const auto &c : cases)
	{
		mem_file file(c.image);
		floppy_error err;
		floppy_ptr floppy = open_disk(&file, floppyoptions_c1541, "g64", &err);
		EXPECT_FALSE(floppy) << c.what;
		EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE) << c.what;
		EXPECT_NE(floppy_refusal(), nullptr) << c.what;
		// The bounds have to be checked before the read: a refusal that came after reading beyond
		// the image would fail here.
		EXPECT_EQ(file.read_past_end, 0u) << c.what;
	}

	// sizes outside the table: no D64-family format takes them
	for (size_t size : { size_t(0), size_t(174847), size_t(174849), size_t(351061) })
	{
		mem_file file(std::vector<uint8_t>(size, 0));
		EXPECT_FALSE(open_disk(&file, floppyoptions_c1571, "d64")) << size;
	}
	// a D81 of the wrong size is not taken
	mem_file d81(std::vector<uint8_t>(819199, 0));
	EXPECT_FALSE(open_disk(&d81, floppyoptions_c1581, "d81"));
}

} // anonymous namespace
