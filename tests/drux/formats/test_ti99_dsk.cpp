// TI-99 sector and track dumps.
#include "formats/disktest.h"
#include "testmachine.h"

#include "drux/formats/ti99_dsk.h"
#include "drux/utils.h"

#include <cstring>

namespace {

// A machine description with nothing in it: the tests use the machine for its log, not for
// hardware.
MCONFIG_START(empty_tokens)
MCONFIG_END

const floppy_format *ti99(const char *name)
{
	return format_named(floppy_options_ti99, name);
}

// Builds a sector dump, optionally with a volume block in sector 0 that states the same geometry
// as the arguments.
std::vector<uint8_t> sdf(int heads, int tracks, int sectors, bool vib, int density = 2)
{
	std::vector<uint8_t> d(size_t(heads * tracks * sectors) * 256);
	// Sector n starts with 5 * n modulo 256, so the first byte alone tells the sectors of a track
	// apart. Many checks below compare just that byte.
	for (size_t i = 0; i < d.size(); i++)
		d[i] = uint8_t(i / 256 * 5 + i % 256);
	if (vib)
	{
		// The block replaces the pattern in the whole of sector 0.
		std::memset(d.data(), 0, 256);
		const int total = heads * tracks * sectors;
		// The sector total is stored high byte first: 2 * 40 * 18 = 1440 gives 0x05, 0xa0.
		d[10] = uint8_t(total >> 8);
		d[11] = uint8_t(total);
		d[12] = uint8_t(sectors);
		std::memcpy(&d[13], "DSK", 3);
		d[17] = uint8_t(tracks);
		d[18] = uint8_t(heads);
		d[19] = uint8_t(density);
	}
	return d;
}

class Ti99DskTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.capture_log().boot();
		ti99_set_80_track_drives(0);
	}
	// The drive setting is not tied to a disk or machine object, so it is put back even when a
	// test stops early, and the next one starts with it off.
	void TearDown() override { ti99_set_80_track_drives(0); }
	test_machine machine{ empty_tokens };
};

TEST_F(Ti99DskTest, SectorDumpGeometry)
{
	mem_file file(sdf(2, 40, 18, true));
	floppy_ptr floppy = open_disk(&file, floppy_options_ti99, "dsk");
	ASSERT_TRUE(floppy);
	EXPECT_NE(machine.log_text().find("SDF/VIB consistent; tracks = 40, heads = 2, sectors = 18\n"), std::string::npos);
	EXPECT_NE(machine.log_text().find("SDF voting 100\n"), std::string::npos);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 42);

	// Cleared so that lines logged for the first disk can't satisfy the searches for the second.
	machine.clear_log();
	std::vector<uint8_t> broken = sdf(2, 40, 18, true);
	// Damages the "DSK" mark in bytes 13 to 15. The volume block then no longer counts, and the
	// same geometry has to be guessed.
	broken[14] = 'X';
	mem_file bfile(broken);
	floppy = open_disk(&bfile, floppy_options_ti99, "dsk");
	ASSERT_TRUE(floppy);
	EXPECT_NE(machine.log_text().find("SDF geometry guess: tracks = 40, heads = 2, sectors = 18\n"), std::string::npos);

	// sector 3 of head 1, track 0 of a 2 x 40 x 9 dump lies at (79 x 9 + 3) x 256
	mem_file nine(sdf(2, 40, 9, false));
	floppy = open_disk(&nine, ti99("ti99_sdf"), nullptr, nullptr, true);
	ASSERT_TRUE(floppy);
	// Head 1 is stored backwards, from the last track to the first: its track 0 is the 80th and
	// last track in the file, hence 79 * 9 + 3 = 714 sectors, or 182784 bytes.
	EXPECT_EQ(read_sector(floppy.get(), 1, 0, 3, 256)[0], nine.data[182784]);
	// Indexes count from 0, so with nine sectors 9 is the first one refused.
	read_indexed(floppy.get(), 0, 0, 9, 256, FLOPPY_ERROR_SEEKERROR);
	int count = 0;
	ASSERT_EQ(floppy_get_sector_count(floppy.get(), 0, 0, &count), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(count, 9);

	// with 80-track drives track 7 of a 40-track image is its track 3
	ti99_set_80_track_drives(1);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 83);
	EXPECT_EQ(read_sector(floppy.get(), 0, 7, 0, 256)[0], nine.data[3 * 9 * 256]);
	ti99_set_80_track_drives(0);
	// The setting takes effect on a disk that is already open: the same call now reads track 7
	// itself.
	EXPECT_EQ(read_sector(floppy.get(), 0, 7, 0, 256)[0], nine.data[7 * 9 * 256]);

	// 1000 bytes is not a whole number of 256-byte sectors.
	mem_file odd(std::vector<uint8_t>(1000, 0));
	EXPECT_FALSE(open_disk(&odd, ti99("ti99_sdf"), nullptr, nullptr, true));
	EXPECT_NE(machine.log_text().find("Unrecognized disk image geometry\n"), std::string::npos);
}

TEST_F(Ti99DskTest, SectorDumpTracks)
{
	// clang-format off
	static const struct { int sectors; size_t size; std::vector<int> order; } cases[] = {
		{ 9, 3253, { 0, 7, 5, 3, 1, 8, 6, 4, 2 } },
		{ 18, 6872, { 0, 11, 4, 15, 8, 1, 12, 5, 16, 9, 2, 13, 6, 17, 10, 3, 14, 7 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		mem_file file(sdf(2, 40, c.sectors, false));
		floppy_ptr floppy = open_disk(&file, ti99("ti99_sdf"), nullptr, nullptr, true);
		ASSERT_TRUE(floppy);
		ASSERT_EQ(floppy_get_track_size(floppy.get(), 0, 0), c.size);
		std::vector<uint8_t> track(c.size);
		ASSERT_EQ(floppy_read_track(floppy.get(), 0, 0, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
		const bool fm = c.sectors < 10;
		// Offset of the first ID mark, distance from one ID mark to the next, and distance from an
		// ID mark to its data mark, for the 9-sector FM and the 18-sector MFM track.
		const size_t first = fm ? 22 : 53, period = fm ? 334 : 340, dam = fm ? 24 : 44;
		for (size_t i = 0; i < c.order.size(); i++)
		{
			// From the mark on, byte 3 is the sector number and bytes 5 and 6 are the CRC, high
			// byte first, over the mark and the four bytes after it.
			const uint8_t *id = &track[first + i * period];
			ASSERT_EQ(id[0], 0xfe) << i;
			EXPECT_EQ(id[3], c.order[i]) << i;
			EXPECT_EQ(ccitt_crc16(0xffff, id, 5), (id[5] << 8) | id[6]);
			ASSERT_EQ(id[dam], 0xfb);
			EXPECT_EQ(id[dam + 1], file.data[size_t(c.order[i]) * 256]);
		}
		// an unchanged track written back leaves the dump unchanged
		const std::vector<uint8_t> before = file.data;
		// The written track is taken apart into sectors again, so the interleaved order must be
		// undone for the file to stay the same.
		ASSERT_EQ(floppy_write_track(floppy.get(), 0, 0, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
		EXPECT_EQ(file.data, before);
		// a changed data byte reaches its sector
		track[first + dam + 1 + 10] ^= 0xff;
		ASSERT_EQ(floppy_write_track(floppy.get(), 0, 0, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
		// Sector 0 comes first in the track, so byte 10 of the first data field is byte 10 of the
		// file.
		EXPECT_EQ(file.data[10], uint8_t(before[10] ^ 0xff));
		// and for track 1 of the 9-sector dump the order starts at 3
		if (c.sectors == 9)
		{
			ASSERT_EQ(floppy_read_track(floppy.get(), 0, 1, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
			EXPECT_EQ(track[first + 3], 3);
		}
		// Holds no ID mark, so no sector can be found in it.
		std::vector<uint8_t> junk(400, 0x55);
		EXPECT_EQ(floppy_write_track(floppy.get(), 0, 0, junk.data(), junk.size()), FLOPPY_ERROR_INVALIDIMAGE);
	}
}

// A track dump built from a sector dump's tracks.
std::vector<uint8_t> tdf_from(floppy_image *sectors, int heads, int tracks, size_t track_size)
{
	std::vector<uint8_t> out;
	std::vector<uint8_t> track(track_size);
	// Both heads are written with ascending tracks, unlike the sector dump, where head 1 runs
	// backwards.
	for (int h = 0; h < heads; h++)
		for (int t = 0; t < tracks; t++)
		{
			EXPECT_EQ(floppy_read_track(sectors, h, t, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
			out.insert(out.end(), track.begin(), track.end());
		}
	return out;
}

TEST_F(Ti99DskTest, TrackDumps)
{
	mem_file source(sdf(2, 40, 18, false));
	floppy_ptr s = open_disk(&source, ti99("ti99_sdf"), nullptr, nullptr, true);
	ASSERT_TRUE(s);
	std::vector<uint8_t> dump = tdf_from(s.get(), 2, 40, 6872);
	// an ID field with F7 F7 in place of its CRC
	const uint16_t crc = uint16_t((dump[53 + 5] << 8) | dump[53 + 6]);
	// These are the CRC bytes of the first ID field, which starts at 53. The true value was saved
	// just before for the comparison below.
	dump[53 + 5] = 0xf7;
	dump[53 + 6] = 0xf7;
	mem_file file(dump);
	machine.clear_log();
	floppy_ptr floppy = open_disk(&file, floppy_options_ti99, "dtk");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy_format_description(floppy.get()), "TI99 track dump (pc99)");
	EXPECT_NE(machine.log_text().find("Determined 18 sectors\n"), std::string::npos);
	EXPECT_NE(machine.log_text().find("TDF voting 100\n"), std::string::npos);

	// The source is a sector dump, so track 5 of head 1 is found there as track 79 - 5 = 74:
	// sector 74 * 18 + 11 = 1343.
	EXPECT_EQ(read_sector(floppy.get(), 1, 5, 11, 256)[0], source.data[(size_t(79 - 5) * 18 + 11) * 256]);
	// An index counts sectors in the order they pass on the track, not by number: index 1 is
	// sector 11.
	EXPECT_EQ(read_indexed(floppy.get(), 0, 0, 1, 256)[0], source.data[11 * 256]);
	int c, h, r;
	uint32_t length;
	unsigned long flags;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 2, 2, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	// Index 2 on track 2 is sector 4, the same as on track 0: this order is not shifted from track
	// to track.
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length) }), (std::vector<int>{ 2, 0, 4, 256 }));
	read_sector(floppy.get(), 0, 0, 40, 256, FLOPPY_ERROR_SEEKERROR);
	EXPECT_NE(machine.log_text().find("Sector not found.\n"), std::string::npos);
	read_indexed(floppy.get(), 0, 0, 18, 256, FLOPPY_ERROR_SEEKERROR);

	// the track read puts the real CRC in place of F7 F7
	std::vector<uint8_t> track(6872);
	ASSERT_EQ(floppy_read_track(floppy.get(), 0, 0, track.data(), track.size()), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((track[58] << 8) | track[59], crc);

	std::vector<uint8_t> data(256, 0x6b);
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 3, 7, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_sector(floppy.get(), 0, 3, 7, 256), data);

	// a blank dump of 260,240 bytes votes 50 as 2 x 40 x 9 FM and opens
	mem_file blank(std::vector<uint8_t>(260240, 0xff));
	machine.clear_log();
	floppy = open_disk(&blank, ti99("ti99_tdf"), nullptr, nullptr, true);
	ASSERT_TRUE(floppy);
	EXPECT_NE(machine.log_text().find("IDAM not found. Unformatted disk.\n"), std::string::npos);
	EXPECT_NE(machine.log_text().find("TDF voting 50\n"), std::string::npos);
	// The geometry of the blank dump came from its size, 2 * 40 * 3253 bytes. It opens, but
	// without ID marks there is no sector to read.
	read_sector(floppy.get(), 0, 0, 0, 256, FLOPPY_ERROR_SEEKERROR);

	// cut and lying dumps read nothing outside the file
	std::vector<uint8_t> lying = dump;
	lying[53 + 340 * 3] = 0xfe;
	exercise_malformed(floppy_options_ti99, lying, { 0, 60, 500, 6872, 6872 * 3 + 17, lying.size() });
	exercise_malformed(floppy_options_ti99, sdf(2, 40, 18, true), { 100, 256, 300 });
}

} // namespace
