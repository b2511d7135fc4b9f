// Tests for the CD-ROM layer: table of contents, frame mapping, sector
// conversions and subcode.

#include "lib/util/cdrom.h"
#include "lib/util/chd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;
// Two frame slots share a hunk, so image frame n lies in hunk n / 2; fill_frames counts on the
// same two.
constexpr uint32_t HUNKBYTES = 2 * CD_FRAME_SIZE;

// A writeable image of two frames per hunk; removed with the object.
struct cd_image
{
	std::string path;
	chd_file *chd = nullptr;
	// The process id in the name keeps test processes that run at the same time off each other's
	// files. The checks are EXPECT because gtest's ASSERT macros return from the function and
	// cannot be used in a constructor; a failed open is therefore reported, but the test body
	// still runs.
	explicit cd_image(const char *name, uint32_t hunks = 8)
		: path(::testing::TempDir() + "drux_cd_" + std::to_string(::getpid()) + "_" + name)
	{
		EXPECT_EQ(chd_create(path.c_str(), uint64_t(hunks) * HUNKBYTES, HUNKBYTES, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
		EXPECT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	}
	~cd_image() { chd_close(chd); std::remove(path.c_str()); }
};

// Every slot byte holds (image frame, offset) so that reads show where they came from.
uint8_t slot_byte(uint32_t frame, uint32_t offset) { return uint8_t(frame * 17 + offset * 3); }

// Writes whole hunks from 0 up, so hunks must not exceed the count the image was created with. A
// failed ASSERT leaves only this helper, not the calling test.
void fill_frames(chd_file *chd, uint32_t hunks)
{
	bytes hunk(HUNKBYTES);
	for (uint32_t h = 0; h < hunks; h++)
	{
		// Hunk 3, for example, takes image frames 6 and 7.
		for (uint32_t f = 0; f < 2; f++)
			for (uint32_t i = 0; i < CD_FRAME_SIZE; i++)
				hunk[f * CD_FRAME_SIZE + i] = slot_byte(h * 2 + f, i);
		ASSERT_EQ(chd_write(chd, h, hunk.data()), CHDERR_NONE);
	}
}

// offset is where in the slot the data should begin, not an index into data. Frame 6 at offset 16
// must start with 6 * 17 + 16 * 3 = 150.
bool from_slot(const uint8_t *data, uint32_t frame, uint32_t offset, uint32_t length)
{
	for (uint32_t i = 0; i < length; i++)
		if (data[i] != slot_byte(frame, offset + i))
			return false;
	return true;
}

} // anonymous namespace

TEST(Cdrom, TableOfContentsAndReads)
{
	cd_image img("toc.chd");
	cdrom_toc toc = {};
	toc.numtrks = 3;
	const char *types[3] = { "MODE1", "AUDIO", "MODE1_RAW" };
	const uint32_t frames[3] = { 3, 2, 1 };
	for (int i = 0; i < 3; i++)
	{
		cdrom_type_from_string(types[i], &toc.tracks[i]);
		// Only the first track carries subcode, which is why the subcode read further down uses
		// logical frame 1.
		toc.tracks[i].subtype = (i == 0) ? CD_SUB_NORMAL : CD_SUB_NONE;
		toc.tracks[i].frames = frames[i];
	}
	ASSERT_EQ(cdrom_write_metadata(img.chd, &toc), CHDERR_NONE);
	char text[64] = {};
	ASSERT_EQ(chd_get_metadata(img.chd, CDROM_TRACK_METADATA_TAG, 0, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_NONE);
	EXPECT_STREQ(text, "TRACK:1 TYPE:MODE1 SUBTYPE:RW FRAMES:3");
	fill_frames(img.chd, 8);

	// The table must be in the metadata by now, since opening parses it from there; toc itself is
	// not passed on.
	cdrom_file *cd = cdrom_open(img.chd);
	ASSERT_NE(cd, nullptr);
	const cdrom_toc *parsed = cdrom_get_toc(cd);
	ASSERT_EQ(cdrom_track_count(cd), 3u);
	// Tracks are padded to whole hunks in the image: 3 frames take 4, 2 take 2 and 1 takes 2.
	// Image starts are thus 0, 4, 6 and 8 for the lead-out, while the unpadded disc starts are 0,
	// 3, 5 and 6.
	EXPECT_EQ(parsed->tracks[0].extraframes, 1u);
	EXPECT_EQ(parsed->tracks[0].datasize, 2048u);
	EXPECT_EQ(parsed->tracks[0].subsize, 96u);
	EXPECT_EQ(parsed->tracks[1].physframeofs, 3u);
	EXPECT_EQ(parsed->tracks[1].chdframeofs, 4u);
	EXPECT_EQ(parsed->tracks[2].chdframeofs, 6u);
	EXPECT_EQ(parsed->tracks[3].physframeofs, 6u);
	EXPECT_EQ(parsed->tracks[3].chdframeofs, 8u);
	EXPECT_EQ(cdrom_track_start(cd, 1), 3u);
	EXPECT_EQ(cdrom_track_start(cd, CDROM_LEADOUT_TRACK), 6u);
	// The low digit tells data (4) from audio (0); the lead-out reports 0 as well.
	EXPECT_EQ(cdrom_track_adr_control(cd, CDROM_LEADOUT_TRACK), 0x10u);
	EXPECT_EQ(cdrom_track_adr_control(cd, 0), 0x14u);
	EXPECT_EQ(cdrom_track_adr_control(cd, 1), 0x10u);
	EXPECT_EQ(cdrom_get_track_type(cd, 2), uint32_t(CD_TRACK_MODE1_RAW));
	EXPECT_EQ(cdrom_find_track(cd, 2), 0u);
	EXPECT_EQ(cdrom_find_track(cd, 4), 1u);
	EXPECT_EQ(cdrom_find_track(cd, 5), 2u);
	// Frame 6 is already the lead-out, and a frame in no track gives 0, the same answer as the
	// first track.
	EXPECT_EQ(cdrom_find_track(cd, 6), 0u);
	EXPECT_EQ(cdrom_track_start(cd, 200), 0xffffffffu);

	// logical frame -> image frame: 0-2 -> 0-2, 3-4 -> 4-5, 5 -> 6
	uint8_t buf[CD_FRAME_SIZE];
	// A raw sector opens with 12 sync and 4 header bytes, so cooked requests on the MODE1_RAW
	// track start at offset 16; MODE2 then gets the remaining 2352 - 16 = 2336 bytes.
	struct { uint32_t lba; uint32_t request; uint32_t ok; uint32_t frame; uint32_t offset; uint32_t length; } cases[] =
	{
		{ 2, CD_TRACK_MODE1, 1, 2, 0, 2048 },
		{ 3, CD_TRACK_RAW_DONTCARE, 1, 4, 0, 2352 },
		{ 4, CD_TRACK_AUDIO, 1, 5, 0, 2352 },
		{ 3, CD_TRACK_MODE1, 0, 0, 0, 0 },
		{ 5, CD_TRACK_MODE1, 1, 6, 16, 2048 },
		{ 5, CD_TRACK_MODE2, 1, 6, 16, 2336 },
		{ 5, CD_TRACK_MODE2_FORM2, 0, 0, 0, 0 },
		{ 7, CD_TRACK_MODE1, 1, 7, 0, 2048 },   // beyond the last track: track 0's record, untranslated
		{ 16, CD_TRACK_MODE1, 0, 0, 0, 0 },     // beyond the image
	};
	for (const auto &c : cases)
	{
		// The marker byte shows that a refused read left the start of the buffer alone.
		std::memset(buf, 0xcc, sizeof(buf));
		EXPECT_EQ(cdrom_read_data(cd, c.lba, buf, c.request), c.ok) << c.lba << "/" << c.request;
		if (c.ok)
		{
			EXPECT_TRUE(from_slot(buf, c.frame, c.offset, c.length)) << c.lba << "/" << c.request;
		}
		else
		{
			EXPECT_EQ(buf[0], 0xcc);
		}
	}

	// Subcode follows the sector data in the slot, here after 2048 bytes.
	ASSERT_EQ(cdrom_read_subcode(cd, 1, buf), 1u);
	EXPECT_TRUE(from_slot(buf, 1, 2048, 96));
	EXPECT_EQ(cdrom_read_subcode(nullptr, 1, buf), 0xffffffffu);
	// img still owns the chd handle and closes it when the test ends, after the cdrom_file is
	// gone.
	cdrom_close(cd);
}

TEST(Cdrom, OpenRefusesBadImages)
{
	EXPECT_EQ(cdrom_open(nullptr), nullptr);
	EXPECT_EQ(cdrom_track_count(nullptr), 0xffffffffu);
	EXPECT_EQ(cdrom_get_toc(nullptr), nullptr);

	// In turn: no table at all, track number zero, an unknown type, and missing fields.
	const char *texts[] = { nullptr, "TRACK:0 TYPE:MODE1 SUBTYPE:NONE FRAMES:3", "TRACK:1 TYPE:MODE3 SUBTYPE:NONE FRAMES:3", "TRACK:1 TYPE:MODE1" };
	for (const char *text : texts)
	{
		cd_image img("bad.chd", 2);
		if (text != nullptr)
		{
			ASSERT_EQ(chd_set_metadata(img.chd, CDROM_TRACK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 1), CHDERR_NONE);
		}
		EXPECT_EQ(cdrom_open(img.chd), nullptr) << (text ? text : "no table");
	}

	// hunks that are not whole frames
	const std::string path = ::testing::TempDir() + "drux_cd_odd.chd";
	ASSERT_EQ(chd_create(path.c_str(), 4096, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	EXPECT_EQ(cdrom_open(chd), nullptr);
	chd_close(chd);
	std::remove(path.c_str());
}

TEST(Cdrom, OlderBinaryTableInEitherByteOrder)
{
	for (bool swapped : { false, true })
	{
		cd_image img("old.chd", 4);
		uint32_t words[CD_METADATA_WORDS] = {};
		// Track count, then the first track's type, subtype, data size, subcode size, frames and
		// extra frames; 3 + 1 frames fill two hunks. The words after these stay zero.
		const uint32_t record[7] = { 1, CD_TRACK_MODE1, CD_SUB_NONE, 2048, 0, 3, 1 };
		std::memcpy(words, record, sizeof(record));
		// Every word is swapped, the count included, so 1 is stored as 0x01000000.
		if (swapped)
			for (uint32_t &w : words)
				w = __builtin_bswap32(w);
		ASSERT_EQ(chd_set_metadata(img.chd, CDROM_OLD_METADATA_TAG, 0, words, sizeof(words), 1), CHDERR_NONE);

		cdrom_file *cd = cdrom_open(img.chd);
		ASSERT_NE(cd, nullptr) << swapped;
		EXPECT_EQ(cdrom_track_count(cd), 1u);
		EXPECT_EQ(cdrom_get_toc(cd)->tracks[0].frames, 3u);
		EXPECT_EQ(cdrom_track_start(cd, CDROM_LEADOUT_TRACK), 3u);
		cdrom_close(cd);
	}

	// data sizes beyond a frame slot are refused
	cd_image img("oldbad.chd", 4);
	// Only the data size differs from the record accepted above, so the refusal comes from it.
	uint32_t words[CD_METADATA_WORDS] = { 1, CD_TRACK_MODE1, CD_SUB_NONE, 9000, 0, 3, 1 };
	ASSERT_EQ(chd_set_metadata(img.chd, CDROM_OLD_METADATA_TAG, 0, words, sizeof(words), 1), CHDERR_NONE);
	EXPECT_EQ(cdrom_open(img.chd), nullptr);
}

TEST(Cdrom, TypeNames)
{
	cdrom_track_info info = {};
	cdrom_type_from_string("MODE2_FORM2", &info);
	EXPECT_EQ(info.trktype, uint32_t(CD_TRACK_MODE2_FORM2));
	EXPECT_EQ(info.datasize, 2324u);
	// An unknown name leaves the record untouched, so the earlier type is still there.
	cdrom_type_from_string("mode1", &info);
	EXPECT_EQ(info.trktype, uint32_t(CD_TRACK_MODE2_FORM2)) << "names are case-sensitive";
	EXPECT_STREQ(cdrom_type_string(&info), "MODE2_FORM2");
	info.trktype = 8;
	EXPECT_STREQ(cdrom_type_string(&info), "UNKNOWN");

	cdrom_subtype_from_string("RW_RAW", &info);
	EXPECT_EQ(info.subtype, uint32_t(CD_SUB_RAW));
	EXPECT_EQ(info.subsize, 96u);
	EXPECT_STREQ(cdrom_subtype_string(&info), "RW_RAW");
	// An unknown subtype reads as NONE, where an unknown type reads as UNKNOWN.
	info.subtype = 5;
	EXPECT_STREQ(cdrom_subtype_string(&info), "NONE");
}
