// The Oric's MFM_DISK images: what votes for the format, where tracks lie,
// the sectors a track scan finds, and headers and tracks that would lead a
// scan astray.
#include "drux/formats/oric_dsk.h"

#include "disktest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Builds MFM_DISK images in memory, opens them through the floppy layer and checks the sectors and
// errors that come back. mfm_image makes a header and blank tracks, and track_writer then lays ID
// and data fields at chosen offsets, before a mem_file presents the image as a file.
// Identification runs on that file directly, while sector calls go through open_disk. The tests
// that write close the disk first and then compare the raw bytes in file.data.
typedef std::vector<uint8_t> bytes;

// One format and then the null entry that ends the list, so index 0 from floppy_identify can only
// mean the MFM format.
const floppy_format oric_only[] = { FLOPPY_OPTIONS_ORIC_MFM { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };

// Least significant byte first: 80 becomes 50 00 00 00. The caller must leave four bytes of room
// at the offset.
void put32(bytes &b, size_t at, uint32_t v)
{
	for (int i = 0; i < 4; i++)
		b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A size of 0 means the exact size: 2 sides of 80 tracks give 256 + 160 * 6400 = 1,024,256 bytes.
// Another size makes a file that disagrees with its header, and must still hold the 20 header
// bytes written here. Filling with 0x4E leaves each track without an ID until a test lays one.
bytes mfm_image(uint32_t sides, uint32_t tracks, uint32_t geometry, size_t size = 0)
{
	bytes b(size != 0 ? size : 256 + size_t(sides) * tracks * 6400, 0x4e);
	std::memcpy(b.data(), "MFM_DISK", 8);
	put32(b, 8, sides);
	put32(b, 12, tracks);
	put32(b, 16, geometry);
	return b;
}

// Lays out fields in a track from at: an ID (sector, size code), then,
// when mark is not 0, its data field filled with fill.
struct track_writer
{
	// The writer keeps a reference, so the image must outlive it and must not be resized
	// meanwhile. The position counts from the start of the image, header included, and nothing
	// checks it against the track's end.
	bytes &b;
	size_t at;
	track_writer &gap(size_t n)
	{
		at += n;
		return *this;
	}
	track_writer &id(uint8_t sector, uint8_t size_code)
	{
		// Mark, track, side, sector, size code and two CRC bytes. Track and side stay 0 wherever
		// the field is laid, and AA BB is not computed from the field, so these tests rely on a
		// scan that accepts it as it is.
		const uint8_t f[7] = { 0xfe, 0, 0, sector, size_code, 0xaa, 0xbb };
		std::memcpy(&b[at], f, 7);
		at += 7;
		return *this;
	}
	track_writer &data(uint8_t mark, size_t length, uint8_t fill)
	{
		b[at++] = mark;
		std::memset(&b[at], fill, length);
		// Steps over two CRC bytes without writing them, so they keep the 0x4E fill. A field of
		// 256 bytes therefore takes 1 + 256 + 2 = 259.
		at += length + 2;
		return *this;
	}
};

// The 100 stands for the format having been picked, and is not a vote read from it. Starting from
// -2 keeps an untouched result from looking like index 0.
int vote_of(const bytes &image)
{
	mem_file file(image);
	int format = -2;
	floppy_identify(&file, &mem_file_procs, nullptr, oric_only, &format);
	return format == 0 ? 100 : 0;
}

TEST(OricMfm, VotesOnlyForTheSignatureAndTheExactSize)
{
	const struct { const char *what; bytes image; int vote; } cases[] = {
		{ "2 sides, 80 tracks, 1,024,256 bytes", mfm_image(2, 80, 1), 100 },
		{ "one byte more", mfm_image(2, 80, 1, 1024257), 0 },
		{ "one byte less", mfm_image(2, 80, 1, 1024255), 0 },
		{ "no signature", [] { bytes b = mfm_image(1, 2, 1); b[0] = 'X'; return b; }(), 0 },
		// 0x10000 x 0x10000 tracks is 0 in 32 bits, which a 256-byte file would match
		{ "sides x tracks beyond 32 bits", mfm_image(0x10000, 0x10000, 1, 256), 0 },
		{ "a header cut short", bytes{ 'M', 'F', 'M', '_' }, 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(vote_of(c.image), c.vote) << c.what;
	EXPECT_STREQ(floppyoptions_oric[0].name, "oricmfm");
}

TEST(OricMfm, TheDrivesListTakesTheMfmImageOrThePlainDump)
{
	const struct { const char *what; bytes image; const char *format; } cases[] = {
		{ "MFM_DISK", mfm_image(2, 80, 1), "oricmfm" },
		{ "2 x 80 x 9 x 512 sectors", bytes(737280, 0xe5), "oric" },
	};
	for (const auto &c : cases)
	{
		mem_file file(c.image);
		int format = -1;
		floppy_identify(&file, &mem_file_procs, "dsk", floppyoptions_oric, &format);
		ASSERT_GE(format, 0) << c.what;
		EXPECT_STREQ(floppyoptions_oric[format].name, c.format) << c.what;
	}
}

// The product of the two counts still fits 64 bits, but multiplying it by 6400 for the track size
// does not, so a size check that wraps could accept a bogus length.
TEST(OricMfm, AnOverflowingHeaderIsRefused)
{
	mem_file file(mfm_image(0xffffffffu, 0xffffffffu, 1, 256));
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	EXPECT_FALSE(open_disk(&file, oric_only, "dsk", &err, true));
	EXPECT_EQ(err, FLOPPY_ERROR_INVALIDIMAGE);
}

TEST(OricMfm, TracksLieSideMajorOrInterleaved)
{
	// Side-major puts side 1 after all 80 tracks of side 0: 256 + 80 * 6400 = 512,256. Interleaved
	// puts it right after side 0 of the same track: 256 + 6400 = 6,656.
	EXPECT_EQ(oric_mfm_track_offset(2, 80, 1, 1, 0), 512256u);
	EXPECT_EQ(oric_mfm_track_offset(2, 80, 2, 1, 0), 6656u);
	for (uint32_t geometry : { 1u, 2u })
	{
		SCOPED_TRACE(geometry);
		bytes image = mfm_image(2, 80, geometry);
		const size_t side1 = geometry == 1 ? 512256 : 6656;
		track_writer{ image, side1 + 10 }.id(1, 1).gap(22).data(0xfb, 256, 0x5a);
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, floppyoptions_oric, "dsk");
		ASSERT_TRUE(floppy);
		EXPECT_STREQ(floppy_format_description(floppy.get()), "Oric MFM floppy disk image");
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
		EXPECT_EQ(read_sector(floppy.get(), 1, 0, 1, 256), bytes(256, 0x5a));
		// Only side 1 got a sector, so finding one on side 0 would mean that the two sides were
		// mixed up.
		read_sector(floppy.get(), 0, 0, 1, 256, FLOPPY_ERROR_SEEKERROR);
	}
}

// A track of 17 sectors of 256 bytes; sector 3 deleted, sector 5's data
// holds 0xFE bytes.
bytes seventeen_sectors()
{
	bytes image = mfm_image(1, 2, 1);
	// Each sector takes 7 + 22 + 259 + 20 = 308 bytes, so 17 of them after the 40-byte lead end at
	// 5,276, inside the 6,400 of the track. Track 1 stays blank.
	track_writer w{ image, 256 + 40 };
	for (uint8_t s = 1; s <= 17; s++)
		w.id(s, 1).gap(22).data(s == 3 ? 0xf8 : 0xfb, 256, s == 5 ? 0xfe : s).gap(20);
	return image;
}

TEST(OricMfm, ScanFindsTheSectorsOfATrack)
{
	mem_file file(seventeen_sectors());
	floppy_ptr floppy = open_disk(&file, floppyoptions_oric, "dsk");
	ASSERT_TRUE(floppy);
	floppy_image *f = floppy.get();
	int count = 0;
	ASSERT_EQ(floppy_get_sector_count(f, 0, 0, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 17);   // no 0xFE in sector 5's data started an ID
	for (int s : { 1, 17 })
	{
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(f, 0, 0, s, &length), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(length, 256u);
	}
	EXPECT_EQ(read_sector(f, 0, 0, 5, 256), bytes(256, 0xfe));
	// The index counts from 0, so index 16 is sector 17, whose bytes hold its own number.
	EXPECT_EQ(read_indexed(f, 0, 0, 16, 256), bytes(256, 17));
	// In order: past the last sector, sector 0, a second side on a one-sided disk, a track past
	// the two, a negative head, and a track that has no ID.
	const struct { int head, track, sector; } missing[] = { { 0, 0, 18 }, { 0, 0, 0 }, { 1, 0, 1 }, { 0, 2, 1 }, { -1, 0, 1 }, { 0, 1, 1 } };
	for (const auto &m : missing)
		read_sector(f, m.head, m.track, m.sector, 256, FLOPPY_ERROR_SEEKERROR);
	EXPECT_STREQ(floppy_error_text(FLOPPY_ERROR_SEEKERROR), "Seek error");

	int cyl = -1, side = -1, sector = -1;
	uint32_t length = 0;
	unsigned long flags = 0;
	EXPECT_EQ(floppy_get_indexed_sector_info(f, 0, 0, 2, &cyl, &side, &sector, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(sector, 3);
	EXPECT_EQ(length, 256u);
	EXPECT_EQ(flags, static_cast<unsigned long>(ID_FLAG_DELETED_DATA));
	// Outputs the caller does not want may be null.
	EXPECT_EQ(floppy_get_indexed_sector_info(f, 0, 0, 1, nullptr, nullptr, nullptr, nullptr, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(flags, 0ul);
	// Track 1 has no sectors, yet the outputs are filled in despite the error: the requested track
	// and head, and index 20 + 1 = 21 as the sector.
	EXPECT_EQ(floppy_get_indexed_sector_info(f, 0, 1, 20, &cyl, &side, &sector, &length, &flags), FLOPPY_ERROR_SEEKERROR);
	EXPECT_EQ(cyl, 1);
	EXPECT_EQ(side, 0);
	EXPECT_EQ(sector, 21);

	// a write lands in the sector's data field, the mark and CRC untouched
	const bytes data(256, 0x33);
	ASSERT_EQ(floppy_write_sector(f, 0, 0, 2, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_sector(f, 0, 0, 2, 256), data);
	// Closing comes before the raw bytes are compared, so the check sees the file as the closed
	// disk leaves it.
	floppy.reset();
	// Offset of sector 2's data mark: header, lead, the 308 bytes of sector 1, then sector 2's own
	// ID and gap, 633 in all. The data fills 634 to 889, and 890 is the first CRC byte.
	const size_t at = 256 + 40 + (7 + 22 + 259 + 20) + 7 + 22;
	EXPECT_EQ(file.data[at], 0xfb);
	EXPECT_EQ(bytes(file.data.begin() + long(at) + 1, file.data.begin() + long(at) + 257), data);
	EXPECT_EQ(file.data[at + 257], 0x4e);
}

TEST(OricMfm, TracksThatWouldLeadTheScanAstray)
{
	// The lambdas below use this without capturing it, which works because it is a compile-time
	// constant. With a capture they would no longer convert to the plain function pointer in the
	// table.
	const size_t t0 = 256;
	// The ID three bytes before the track's end would have its sector number in the next track's
	// first byte, set to 2, so a scan reading on would count two sectors. In the 40-ID case sector
	// 1 is laid at i = 0 and again at i = 32; the expected fill of 32 shows that the later one is
	// read.
	const struct { const char *what; void (*lay)(bytes &); int count; int sector; uint8_t fill; } cases[] = {
		{ "IDs with sector 0, 33 and 255 touch no record",
		  [](bytes &b) { track_writer{ b, t0 }.id(0, 1).data(0xfb, 256, 0xe0).id(33, 1).data(0xfb, 256, 0xe1)
		                     .id(255, 2).data(0xfb, 512, 0xe2).id(1, 1).data(0xfb, 256, 0x01); },
		  1, 1, 0x01 },
		{ "an ID without data takes the next data field and hides the next ID",
		  [](bytes &b) { track_writer{ b, t0 }.id(1, 1).gap(30).id(2, 1).data(0xfb, 256, 0x02); }, 1, 1, 0x02 },
		{ "size code 4 gives 2,048 bytes: no 0xFE of its data starts an ID",
		  [](bytes &b) { track_writer{ b, t0 }.id(1, 4).data(0xfb, 2048, 0xfe).id(2, 1).data(0xfb, 256, 0x22); }, 2, 1, 0xfe },
		{ "size code 5 gives 4,096 bytes",
		  [](bytes &b) { track_writer{ b, t0 }.id(1, 5).data(0xfb, 4096, 0xfe).id(2, 1).data(0xfb, 256, 0x22); }, 2, 1, 0xfe },
		{ "an ID in the last bytes of the track reads no byte past it",
		  [](bytes &b) { track_writer{ b, t0 }.id(1, 1).data(0xfb, 256, 0x01); b[t0 + 6400 - 3] = 0xfe; b[t0 + 6400] = 2; },
		  1, 1, 0x01 },
		{ "more than 32 IDs count as 32",
		  [](bytes &b) { track_writer w{ b, t0 }; for (int i = 0; i < 40; i++) w.id(uint8_t(i % 32 + 1), 0).data(0xfb, 128, uint8_t(i)); },
		  32, 1, 32 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		bytes image = mfm_image(1, 2, 1);
		c.lay(image);
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, floppyoptions_oric, "dsk");
		ASSERT_TRUE(floppy);
		int count = 0;
		EXPECT_EQ(floppy_get_sector_count(floppy.get(), 0, 0, &count), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(count, c.count);
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(floppy.get(), 0, 0, c.sector, &length), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(read_sector(floppy.get(), 0, 0, c.sector, length), bytes(length, c.fill));
		// Indexes run from 0 to count - 1, so the count itself is the first one that must fail.
		read_indexed(floppy.get(), 0, 0, c.count, 16, FLOPPY_ERROR_SEEKERROR);
		EXPECT_EQ(file.read_past_end, 0u);
	}
}

// Codes from 25 up, whose length 128 << code would not fit, count as 24.
TEST(OricMfm, SizeCodesPast24CountAs24)
{
	// 128 << 24 is 0x80000000, the largest such length that 32 bits hold; one step more would
	// shift the bit out and give 0. Only the length is asked for, since a read would need a 2 GB
	// buffer.
	for (uint8_t code : { uint8_t(24), uint8_t(25), uint8_t(255) })
	{
		SCOPED_TRACE(int(code));
		bytes image = mfm_image(1, 2, 1);
		track_writer{ image, 256 }.id(1, code).data(0xfb, 256, 0x11);
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, floppyoptions_oric, "dsk");
		ASSERT_TRUE(floppy);
		uint32_t length = 0;
		EXPECT_EQ(floppy_get_sector_length(floppy.get(), 0, 0, 1, &length), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(length, 0x80000000u);
	}
}

// A record that runs past its track is read and written within the track
// alone: the bytes past it read 0 and are not written.
TEST(OricMfm, ARecordPastTheTracksEndStaysWithinTheTrack)
{
	bytes image = mfm_image(1, 2, 1);
	const size_t t0 = 256, t1 = 256 + 6400;
	// Leaves room for the 7-byte ID, the mark and 100 data bytes before the track's end, while
	// size code 4 claims 2,048. The other 1,948 would lie in track 1.
	track_writer{ image, t0 + 6400 - 7 - 1 - 100 }.id(1, 4);
	image[t0 + 6400 - 101] = 0xfb;   // 100 data bytes before the track's end
	std::memset(&image[t0 + 6400 - 100], 0x5a, 100);
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_oric, "dsk");
	ASSERT_TRUE(floppy);
	bytes expected(2048, 0);
	std::memset(expected.data(), 0x5a, 100);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 1, 2048), expected);
	const bytes data(2048, 0x33);
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 0, 1, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	floppy.reset();
	EXPECT_EQ(bytes(file.data.begin() + long(t0 + 6400 - 100), file.data.begin() + long(t1)), bytes(100, 0x33));
	// Track 1 must still be all fill, which shows that the write was cut at the boundary and did
	// not spill over.
	EXPECT_EQ(bytes(file.data.begin() + long(t1), file.data.begin() + long(t1 + 6400)), bytes(6400, 0x4e))
	    << "the next track was written";
	EXPECT_EQ(file.read_past_end, 0u);
}

} // namespace
