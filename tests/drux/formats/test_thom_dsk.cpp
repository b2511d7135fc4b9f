// Thomson floppy images: the dump sizes, SAP archives (layout, scrambling,
// CRC, writes, formatting, cut and damaged files) and quick disks.
#include "formats/disktest.h"

#include "drux/formats/thom_dsk.h"

#include <cstring>
#include <string>

namespace {

typedef std::vector<uint8_t> bytes;

// 65 characters. With the 0x01 before them they make the 66-byte header that the offsets in the
// tests below start from.
const char sap_text[] = "SYSTEME D'ARCHIVAGE VORNAK S.A.P. (c) Ormelinde VORNAK Avril 1998";

bytes sap_header()
{
	bytes h = { 0x01 };
	// Copies by count, which leaves out the string's terminating zero.
	for (size_t i = 0; i < 65; i++)
		h.push_back(uint8_t(sap_text[i]));
	return h;
}

// Byte i of sector (t, s) in our test disks.
uint8_t pattern(int t, int s, size_t i) { return uint8_t(t * 7 + s * 13 + i); }

// Names one sector of an archive. The order of a list of these is the order of the records in the
// file, which need not be sorted or complete.
struct record
{
	int track, sector;
};

// A SAP archive of the records in that order, n-byte sectors, each with its
// pattern, scrambled and with its CRC.
bytes sap(const std::vector<record> &records, size_t n)
{
	bytes image = sap_header();
	for (const record &r : records)
	{
		// The four head bytes: format (1 for 128-byte sectors, 0 for 256), a zero, track and
		// sector. With data and CRC a record takes 134 or 262 bytes.
		bytes rec = { uint8_t(n == 128 ? 1 : 0), 0, uint8_t(r.track), uint8_t(r.sector) };
		for (size_t i = 0; i < n; i++)
			rec.push_back(pattern(r.track, r.sector, i));
		// Must come before the scrambling: the CRC covers the head and the plain data.
		const uint16_t crc = thom_sap_crc(0xffff, rec.data(), rec.size());
		// The head stays readable; only the data from byte 4 on is scrambled. The CRC is appended
		// afterwards and so is not scrambled either, high byte first.
		for (size_t i = 0; i < n; i++)
			rec[4 + i] ^= 0xb3;
		rec.push_back(uint8_t(crc >> 8));
		rec.push_back(uint8_t(crc));
		image.insert(image.end(), rec.begin(), rec.end());
	}
	return image;
}

// Sectors run from 1 to 16 within ascending tracks, so sector s of track t is record t * 16 + s -
// 1. The write and format tests compute file offsets from this.
std::vector<record> whole_tracks(int tracks)
{
	std::vector<record> r;
	for (int t = 0; t < tracks; t++)
		for (int s = 1; s <= 16; s++)
			r.push_back({ t, s });
	return r;
}

bytes expected_sector(int t, int s, size_t n)
{
	bytes b(n);
	for (size_t i = 0; i < n; i++)
		b[i] = pattern(t, s, i);
	return b;
}

// Gives the name of the recognised format, or an empty string when identification fails or leaves
// the index negative.
std::string identified(const bytes &image, const char *extension)
{
	mem_file file(image);
	int index = -1;
	if (floppy_identify(&file, &mem_file_procs, extension, floppyoptions_thomson, &index) != FLOPPY_ERROR_SUCCESS ||
	    index < 0)
		return "";
	return floppyoptions_thomson[index].name;
}

TEST(ThomDsk, TheListAndItsDumps)
{
	const char *names[] = { "fdmfm2", "fdmfm", "fd2", "fd", "sap", "qdd", "fdi", "td0", "imd", "cqm", "dsk", "d88" };
	size_t i = 0;
	for (const floppy_format *f = floppyoptions_thomson; f->construct != nullptr; f++, i++)
	{
		// Stops the test before names[i] would be read past its end when the list has more
		// entries. The count check after the loop finds a list that is too short.
		ASSERT_LT(i, sizeof(names) / sizeof(names[0]));
		EXPECT_STREQ(f->name, names[i]);
	}
	EXPECT_EQ(i, sizeof(names) / sizeof(names[0]));
	EXPECT_STREQ(format_named(floppyoptions_thomson, "fd2")->description,
	             "Thomson FD (FM) 80 tracks disk image (3\"1/2 SD)");

	// Sizes one byte off a known dump must match nothing: 327680 is 80 * 16 * 256, and both 327679
	// and 327681 are refused.
	const struct
	{
		size_t      size;
		const char *ext;
		const char *format;   // "": none
	} cases[] = {
		{ 327680, "fd", "fdmfm2" }, { 163840, "fd", "fdmfm" }, { 81920, "fd", "fd" },
		{ 51200, "qd", "qdd" },     { 327679, "fd", "" },      { 327681, "fd", "" },
		{ 51201, "qd", "" },        { 0, "fd", "" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(identified(bytes(c.size, 0), c.ext), c.format) << c.size << " ." << c.ext;

	// Track t, sector s of an 80-track MFM dump at (t * 16 + s - 1) * 256.
	bytes image(327680);
	// Sector n holds 3 * n plus the offset within it, so neighbouring sectors differ and a read
	// from a wrong place shows up.
	for (size_t p = 0; p < image.size(); p++)
		image[p] = uint8_t(p / 256 * 3 + p);
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "fd");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
	// The last sector of the dump: (79 * 16 + 15) * 256 = 327424, and 256 more is the file's end.
	// The two reads below go one track and one sector beyond.
	const bytes got = read_sector(floppy.get(), 0, 79, 16, 256);
	EXPECT_TRUE(std::equal(got.begin(), got.end(), image.begin() + (79 * 16 + 15) * 256));
	read_sector(floppy.get(), 0, 80, 1, 256, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 0, 0, 17, 256, FLOPPY_ERROR_SEEKERROR);
}

TEST(ThomDsk, SapCrcIsMcrf4xx)
{
	const uint8_t check[] = "123456789";
	// The length is given as 9 because the array also holds the string's terminating zero.
	EXPECT_EQ(thom_sap_crc(0xffff, check, 9), 0x6f91);
}

TEST(ThomDsk, SapGeometryAndReads)
{
	// The track count is the highest track in the records plus one, not the number of tracks
	// present: records on tracks 3 and 0 give 4.
	const struct
	{
		std::vector<record> records;
		size_t n;
		int tracks;
	} cases[] = {
		{ whole_tracks(1), 128, 1 },
		{ whole_tracks(79), 256, 79 },
		{ { { 3, 5 }, { 0, 1 } }, 256, 4 },
	};
	for (const auto &c : cases)
	{
		mem_file file(sap(c.records, c.n));
		floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "sap");
		ASSERT_TRUE(floppy) << c.tracks;
		EXPECT_STREQ(floppy->floppy_option->name, "sap");
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), c.tracks);
		EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 1);
		for (const record &r : c.records)
		{
			uint32_t length = 0;
			EXPECT_EQ(floppy_get_sector_length(floppy.get(), 0, r.track, r.sector, &length), FLOPPY_ERROR_SUCCESS);
			EXPECT_EQ(length, c.n);
			EXPECT_EQ(read_sector(floppy.get(), 0, r.track, r.sector, c.n), expected_sector(r.track, r.sector, c.n));
			int cyl = -1, side = -1, sec = -1;
			// Starts at 1 so that the check for 0 below proves the call has written it.
			unsigned long flags = 1;
			// The index is the sector number less one even in a sparse archive: sector 5 has index
			// 4 though it is the one record on track 3.
			EXPECT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, r.track, r.sector - 1, &cyl, &side, &sec, &length,
			                                         &flags),
			          FLOPPY_ERROR_SUCCESS);
			EXPECT_EQ(cyl, r.track);
			EXPECT_EQ(sec, r.sector);
			EXPECT_EQ(flags, 0u);
		}
		EXPECT_EQ(file.read_past_end, 0u);
	}

	// Absent sectors leave the buffer alone.
	mem_file file(sap(whole_tracks(80), 256));
	floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "sap");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 17, 256, FLOPPY_ERROR_SEEKERROR), bytes(256, 0xcc));
	read_sector(floppy.get(), 0, 80, 1, 256, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 1, 0, 1, 256, FLOPPY_ERROR_SEEKERROR);
	read_sector(floppy.get(), 0, 0, 0, 256, FLOPPY_ERROR_SEEKERROR);
}

TEST(ThomDsk, SapTheFirstRecordSetsTheSectorLength)
{
	// Format byte 1 first: 128-byte records throughout, whatever the others say.
	bytes image = sap({ { 0, 1 }, { 0, 2 } }, 128);
	// A 128-byte record is 134 bytes long, so this is the format byte of the second record. Its
	// stored CRC was computed with the old value and no longer fits, yet the sector must still
	// read.
	image[66 + 134] = 0;
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "sap");
	ASSERT_TRUE(floppy);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 2, 128), expected_sector(0, 2, 128));
}

TEST(ThomDsk, SapWriteScramblesAndAddsTheCrc)
{
	mem_file file(sap(whole_tracks(2), 256));
	floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "sap");
	ASSERT_TRUE(floppy);
	bytes data(256);
	// Descending values, unlike the ascending pattern already in the sector, so old data can't
	// pass for new.
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t(255 - i);
	ASSERT_EQ(floppy_write_sector(floppy.get(), 0, 1, 4, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ(read_sector(floppy.get(), 0, 1, 4, 256), data);
	EXPECT_EQ(read_sector(floppy.get(), 0, 1, 3, 256), expected_sector(1, 3, 256)) << "the neighbour is kept";
	// Closes the disk before the file's bytes are examined, so whatever is written back at closing
	// is included.
	floppy.reset();

	// Track 1, sector 4 is record 16 + 3 = 19: 66 + 19 * 262 = 5044.
	const size_t at = 66 + (16 + 3) * 262;
	const bytes header = { 0, 0, 1, 4 };
	EXPECT_TRUE(std::equal(header.begin(), header.end(), file.data.begin() + at));
	bytes plain(header);
	plain.insert(plain.end(), data.begin(), data.end());
	// The CRC is computed over the plain bytes and compared with the two bytes behind the
	// scrambled data, at 4 + 256 = 260.
	const uint16_t crc = thom_sap_crc(0xffff, plain.data(), plain.size());
	for (size_t i = 0; i < 256; i++)
		EXPECT_EQ(file.data[at + 4 + i], uint8_t(data[i] ^ 0xb3)) << i;
	EXPECT_EQ(file.data[at + 260], crc >> 8);
	EXPECT_EQ(file.data[at + 261], crc & 0xff);
	// The sector was replaced in place: still 32 records and nothing appended.
	EXPECT_EQ(file.data.size(), 66u + 32 * 262);

	// A write of an absent sector is refused and changes nothing.
	mem_file file2(sap(whole_tracks(1), 256));
	const bytes before = file2.data;
	floppy_ptr f2 = open_disk(&file2, floppyoptions_thomson, "sap");
	// The archive holds track 0 only, so track 1 has no record to overwrite, and the write does
	// not add one.
	EXPECT_EQ(floppy_write_sector(f2.get(), 0, 1, 1, 0, data.data(), data.size(), 0), FLOPPY_ERROR_SEEKERROR);
	f2.reset();
	EXPECT_EQ(file2.data, before);
}

TEST(ThomDsk, FormattingAnEmptySap)
{
	// An archive of no records formatted on any track, and a new one.
	for (bool create : { false, true })
	{
		mem_file file(create ? bytes() : sap_header());
		floppy_ptr floppy;
		if (create)
			floppy = create_disk(&file, format_named(floppyoptions_thomson, "sap"), {});
		else
		{
			floppy = open_disk(&file, floppyoptions_thomson, "sap");
			ASSERT_TRUE(floppy);
			EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 0);
			// Formatting one track of an empty archive lays out the whole disk: 80 tracks are
			// reported afterwards, the same as for a newly created one.
			ASSERT_EQ(floppy_format_track(floppy.get(), 0, 5, nullptr), FLOPPY_ERROR_SUCCESS);
		}
		ASSERT_TRUE(floppy) << create;
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 80);
		EXPECT_EQ(read_sector(floppy.get(), 0, 79, 16, 256), bytes(256, 0xe5));
		floppy.reset();
		// 66 + 80 * 16 * 262 = 335426: a record for each sector of 80 tracks.
		ASSERT_EQ(file.data.size(), 335426u) << create;
		EXPECT_EQ(bytes(file.data.begin(), file.data.begin() + 66), sap_header());

		// The result is a SAP like any other: reopened, every sector reads 0xE5.
		floppy_ptr again = open_disk(&file, floppyoptions_thomson, "sap");
		ASSERT_TRUE(again);
		EXPECT_STREQ(again->floppy_option->name, "sap");
		EXPECT_EQ(read_sector(again.get(), 0, 42, 9, 256), bytes(256, 0xe5));
		// Track 42, sector 9 is record 42 * 16 + 8 = 680, at 66 + 680 * 262 = 178226.
		const size_t rec = 66 + (42 * 16 + 8) * 262;
		const bytes header = { 0, 0, 42, 9 };
		EXPECT_TRUE(std::equal(header.begin(), header.end(), file.data.begin() + rec));
		// The filler is stored scrambled like other data, here as 0x56.
		EXPECT_EQ(file.data[rec + 4], 0xe5 ^ 0xb3);
	}
}

TEST(ThomDsk, BadSapFiles)
{
	// 66 + 32 * 262 = 8450 bytes. Cutting one byte loses half of the last CRC and the sector still
	// reads; cutting seven loses the CRC and five data bytes, and the sector is gone.
	const bytes good = sap(whole_tracks(2), 256);
	const struct
	{
		const char *what;
		size_t      cut;       // bytes kept
		size_t      at;        // offset changed to value, 0: none
		uint8_t     value;
		int         tracks;    // -1: not a SAP
		int         sectors;   // readable sectors
	} cases[] = {
		{ "whole", good.size(), 0, 0, 2, 32 },
		{ "cut inside the last CRC", good.size() - 1, 0, 0, 2, 32 },
		{ "cut inside the last data", good.size() - 7, 0, 0, 2, 31 },
		{ "cut inside a record header", 66 + 262 + 3, 0, 0, 1, 1 },
		{ "header only", 66, 0, 0, 0, 0 },
		{ "header cut", 65, 0, 0, -1, 0 },
		{ "wrong header text", good.size(), 30, 'x', -1, 0 },
		{ "wrong first byte", good.size(), 0xffff, 0x02, -1, 0 },
		{ "track 80 skipped", good.size(), 66 + 262 * 31 + 2, 80, 2, 31 },
		{ "sector 0 skipped", good.size(), 66 + 3, 0, 2, 31 },
		{ "sector 17 skipped", good.size(), 66 + 3, 17, 2, 31 },
	};
	for (const auto &c : cases)
	{
		bytes image(good.begin(), good.begin() + ptrdiff_t(c.cut));
		// Offset 0 already means "no change" in the table, so 0xffff stands for the first byte of
		// the file.
		if (c.at == 0xffff)
			image[0] = c.value;
		else if (c.at != 0)
			image[c.at] = c.value;
		// For these rows another format may still claim the image, or none; what matters is that
		// it is not taken for a SAP.
		if (c.tracks < 0)
		{
			mem_file probe(image);
			int index = 99;
			floppy_identify(&probe, &mem_file_procs, "sap", floppyoptions_thomson, &index);
			EXPECT_TRUE(index < 0 || std::string(floppyoptions_thomson[index].name) != "sap") << c.what;
			continue;
		}
		mem_file file(image);
		floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "sap");
		ASSERT_TRUE(floppy) << c.what;
		EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), c.tracks) << c.what;
		// Tries all 80 * 16 places, not just those in the archive. Each must give either the right
		// data or a seek error with the buffer untouched, and the successes must add up to the
		// row's count.
		int readable = 0;
		for (int t = 0; t < 80; t++)
			for (int s = 1; s <= 16; s++)
			{
				// Filled anew for each read, so data left from the previous sector can't hide a
				// buffer that was changed by a failed read.
				bytes data(256, 0xcc);
				const floppy_error e = floppy_read_sector(floppy.get(), 0, t, s, 0, data.data(), data.size());
				if (e == FLOPPY_ERROR_SUCCESS)
				{
					readable++;
					EXPECT_EQ(data, expected_sector(t, s, 256)) << c.what << " t" << t << " s" << s;
				}
				else
				{
					EXPECT_EQ(e, FLOPPY_ERROR_SEEKERROR) << c.what;
					EXPECT_EQ(data, bytes(256, 0xcc)) << c.what;
				}
			}
		EXPECT_EQ(readable, c.sectors) << c.what;
		EXPECT_EQ(file.read_past_end, 0u) << c.what;
	}
	// Some of these numbers are borders in the layout: 66 ends the header, 70 the first record's
	// head, and 328 = 66 + 262 the first record.
	exercise_malformed(floppyoptions_thomson, good, { 0, 1, 66, 67, 70, 300, 328, 5000, good.size() + 10 });
}

TEST(ThomDsk, QuickDiskSectorMap)
{
	bytes image(51200);
	for (size_t p = 0; p < image.size(); p++)
		image[p] = uint8_t(p / 128 + p);
	mem_file file(image);
	floppy_ptr floppy = open_disk(&file, floppyoptions_thomson, "qd");
	ASSERT_TRUE(floppy);
	EXPECT_STREQ(floppy->floppy_option->name, "qdd");

	const struct
	{
		int    s;
		size_t offset;
	} cases[] = { { 1, 320 * 128 }, { 2, 32 * 128 }, { 4, 128 * 128 }, { 5, 321 * 128 },
		          { 384, 63 * 128 }, { 385, 0 },     { 386, 8 * 128 },   { 400, 15 * 128 } };
	for (const auto &c : cases)
	{
		// thom_qdd_place() counts in 128-byte units from the start of the file: sector 386 is unit
		// 8, offset 1024.
		EXPECT_EQ(thom_qdd_place(c.s) * 128, int(c.offset)) << c.s;
		const bytes got = read_indexed(floppy.get(), 0, 0, c.s, 128);
		EXPECT_TRUE(std::equal(got.begin(), got.end(), image.begin() + ptrdiff_t(c.offset))) << c.s;
	}
	// Every place is used once.
	std::vector<int> seen(400);
	for (int s = 1; s <= 400; s++)
		seen[size_t(thom_qdd_place(s))]++;
	EXPECT_EQ(seen, std::vector<int>(400, 1));

	// Sector numbers outside 1-400 have no place.
	for (int s : { 0, -1, 401, 1000 })
	{
		EXPECT_EQ(thom_qdd_place(s), -1) << s;
		read_indexed(floppy.get(), 0, 0, s, 128, FLOPPY_ERROR_SEEKERROR);
	}
	bytes data(128, 0x5a);
	// Number 0 is refused; 400, the highest one, is accepted and lands in unit 15, bytes 1920 to
	// 2047.
	EXPECT_EQ(floppy_write_indexed_sector(floppy.get(), 0, 0, 0, 0, data.data(), data.size(), 0),
	          FLOPPY_ERROR_SEEKERROR);
	ASSERT_EQ(floppy_write_indexed_sector(floppy.get(), 0, 0, 400, 0, data.data(), data.size(), 0),
	          FLOPPY_ERROR_SUCCESS);
	floppy.reset();
	EXPECT_EQ(bytes(file.data.begin() + 15 * 128, file.data.begin() + 16 * 128), data);
	EXPECT_EQ(file.data.size(), 51200u);

	// A new quick disk is 51,200 bytes of filler.
	mem_file created;
	floppy_error err;
	floppy_ptr fresh = create_disk(&created, format_named(floppyoptions_thomson, "qdd"), {}, &err);
	EXPECT_EQ(err, FLOPPY_ERROR_SUCCESS);
	// Closes the new disk first, so that the size checked is that of the finished file.
	fresh.reset();
	EXPECT_EQ(created.data.size(), 51200u);
}

} // anonymous namespace
