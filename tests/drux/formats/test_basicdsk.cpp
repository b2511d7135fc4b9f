// Plain sector images and the DIM, Amiga and PC formats on them.
#include "formats/memio.h"

#include "drux/formats/basicdsk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct floppy_closer
{
	void operator()(floppy_image *floppy) const { floppy_close(floppy); }
};
// Owns an open image and closes it at the end of the scope. Declare it after the mem_file it reads
// from, so that the image is closed first.
typedef std::unique_ptr<floppy_image, floppy_closer> floppy_ptr;

// The option string gives the defaults that creating and voting both work from: 2 heads * 80
// tracks * 9 sectors * 512 bytes = 737280, with sectors numbered from 1.
const floppy_format dd_formats[] = {
	{ "dd", "img", "Double density", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[80]S[9]L[512]F[1]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

basicdsk_geometry geometry(int heads, int tracks, int sectors, uint32_t length, int first)
{
	basicdsk_geometry g;
	// Clears the fields that are not set here, among them translate_sector. Left uninitialized,
	// that pointer could be called as a translation routine.
	std::memset(&g, 0, sizeof(g));
	g.heads = heads;
	g.tracks = tracks;
	g.sectors = sectors;
	g.sector_length = length;
	g.first_sector_id = first;
	return g;
}

// Opens the file through a one-format list whose construct installs g.
floppy_ptr open_with(mem_file *file, const basicdsk_geometry &g)
{
	// A lambda can become a plain function pointer only if it captures nothing, so the geometry
	// reaches it through this static. It has to be set before floppy_open, which runs the lambda.
	static basicdsk_geometry current;
	current = g;
	// formats are constant data: the image keeps pointing at its own
	static const floppy_format format = { "raw", "", "Raw", nullptr,
		                           [](floppy_image *f, const floppy_format *, option_resolution *) {
			                           return basicdsk_construct(f, &current);
		                           },
		                           nullptr };
	floppy_image *floppy = nullptr;
	// EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
	// void.
	EXPECT_EQ(floppy_open(file, &mem_file_procs, nullptr, &format, 0, &floppy), 0);
	return floppy_ptr(floppy);
}

TEST(BasicDsk, ANewImageIsFormattedAndKeepsItsSectors)
{
	FILE *file = std::tmpfile();
	ASSERT_NE(file, nullptr);
	floppy_image *floppy = nullptr;
	// The noclose procedures leave the FILE open when the image is closed, so the same temporary
	// file can be opened again below. The test closes it itself at the end.
	ASSERT_EQ(floppy_create(file, &stdio_ioprocs_noclose, &dd_formats[0], nullptr, &floppy), 0);
	EXPECT_EQ(io_generic_size(&floppy->io), 737280u);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 80);
	uint8_t sector[512];
	for (int i = 0; i < 512; i++)
		sector[i] = uint8_t(i * 7);
	ASSERT_EQ(floppy_write_sector(floppy, 1, 40, 5, 0, sector, sizeof(sector), 0), 0);
	floppy_close(floppy);

	// reopened by vote: the size matches the format's option defaults
	ASSERT_EQ(floppy_open_choices(file, &stdio_ioprocs_noclose, "IMG", dd_formats, 0, &floppy), 0);
	EXPECT_STREQ(floppy_format_description(floppy), "Double density");
	uint8_t back[512];
	ASSERT_EQ(floppy_read_sector(floppy, 1, 40, 5, 0, back, sizeof(back)), 0);
	EXPECT_EQ(std::memcmp(sector, back, sizeof(back)), 0);
	// The sector right behind the written one still holds the filler, so the write stayed within
	// its 512 bytes.
	ASSERT_EQ(floppy_read_sector(floppy, 1, 40, 6, 0, back, sizeof(back)), 0);
	EXPECT_EQ(back[0], 0xff);   // formatted with the filler
	floppy_close(floppy);
	std::fclose(file);
}

TEST(BasicDsk, SectorsAreAddressedByTrackHeadAndSector)
{
	mem_file file(std::vector<uint8_t>(2 * 40 * 9 * 512));
	// Each sector is filled with its own position in the file, modulo 256, so one byte tells which
	// sector was read.
	for (size_t i = 0; i < file.data.size(); i++)
		file.data[i] = uint8_t(i / 512);
	floppy_ptr floppy = open_with(&file, geometry(2, 40, 9, 512, 1));
	uint8_t buffer[512];

	// sector 3 of head 1, track 2: ((2 * 2 + 1) * 9 + 2) * 512 = 24064
	ASSERT_EQ(floppy_read_sector(floppy.get(), 1, 2, 3, 0, buffer, 512), 0);
	EXPECT_EQ(buffer[0], uint8_t(24064 / 512));
	// The geometry numbers its sectors from 1, so 0 is below the first. By index the same sector
	// is 0, as the next reads compare.
	EXPECT_EQ(floppy_read_sector(floppy.get(), 0, 0, 0, 0, buffer, 512), FLOPPY_ERROR_SEEKERROR);
	uint8_t by_index[512];
	ASSERT_EQ(floppy_read_indexed_sector(floppy.get(), 0, 0, 0, 0, by_index, 512), 0);
	ASSERT_EQ(floppy_read_sector(floppy.get(), 0, 0, 1, 0, buffer, 512), 0);
	EXPECT_EQ(std::memcmp(buffer, by_index, 512), 0);
	const struct { int head, track, sector; } outside[] = { { 2, 0, 1 }, { -1, 0, 1 }, { 0, 40, 1 }, { 0, 0, 10 } };
	for (const auto &o : outside)
		EXPECT_EQ(floppy_read_sector(floppy.get(), o.head, o.track, o.sector, 0, buffer, 512), FLOPPY_ERROR_SEEKERROR);

	int cylinder, side, number;
	uint32_t length;
	// Starts nonzero so that the check below shows it being cleared.
	unsigned long flags = 9;
	// Index 8 plus the first sector number 1 gives sector number 9.
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 1, 7, 8, &cylinder, &side, &number, &length, &flags), 0);
	EXPECT_EQ(cylinder, 7);
	EXPECT_EQ(side, 1);
	EXPECT_EQ(number, 9);
	EXPECT_EQ(length, 512u);
	EXPECT_EQ(flags, 0u);
	int count;
	ASSERT_EQ(floppy_get_sector_count(floppy.get(), 0, 0, &count), 0);
	EXPECT_EQ(count, 9);

	// formatting a track writes the filler over its sectors, growing a short file
	mem_file short_file(std::vector<uint8_t>(1000, 0));
	floppy_ptr small = open_with(&short_file, geometry(1, 4, 4, 256, 0));
	// The filler has to be set first, since formatting writes whatever value is current.
	floppy_set_filler(small.get(), 0xe5);
	// A track is 4 * 256 = 1024 bytes, so track 2 covers 2048 to 3071 and the file grows to 3072.
	// The old 1000 bytes stay, and the gap from 1000 to 2047 is filled as well.
	ASSERT_EQ(floppy_format_track(small.get(), 0, 2, nullptr), 0);
	ASSERT_EQ(short_file.data.size(), 3u * 1024u);
	EXPECT_EQ(short_file.data[999], 0);
	EXPECT_EQ(short_file.data[1000], 0xe5);   // the gap
	EXPECT_EQ(short_file.data[3071], 0xe5);
}

// Works on positions counted from 0, after the first sector number has been taken off: sector 1 is
// position 0 and is stored at 8, sector 9 is position 8 and is stored at 0.
int reverse_sectors(floppy_image *, int sector)
{
	return 8 - sector;
}

TEST(BasicDsk, TranslatedSectorsKeepTheirNumbers)
{
	mem_file file(std::vector<uint8_t>(9 * 256));
	for (size_t i = 0; i < file.data.size(); i++)
		file.data[i] = uint8_t(i / 256);
	basicdsk_geometry g = geometry(1, 1, 9, 256, 1);
	g.translate_sector = reverse_sectors;
	floppy_ptr floppy = open_with(&file, g);
	uint8_t buffer[256];
	ASSERT_EQ(floppy_read_sector(floppy.get(), 0, 0, 1, 0, buffer, 256), 0);
	EXPECT_EQ(buffer[0], 8);
	int number;
	// The translation affects where the data is read from, not the number that is reported: index
	// 0 is still sector 1.
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 0, 0, 0, nullptr, nullptr, &number, nullptr, nullptr), 0);
	EXPECT_EQ(number, 1);
}

TEST(BasicDsk, FormatsVoteByWhatTheFileHolds)
{
	// 1 * 40 * 10 * 256 = 102400. The vote wants exactly this size, and one byte more already
	// gives 0.
	const floppy_format spec_format = { "s", "", "", basicdsk_identify_default, basicdsk_construct_default,
		                                "H[1]T[40]S[10]L[256]F[0]" };
	const floppy_format dim[] = { FLOPPY_OPTION_DIM };
	const floppy_format adf[] = { FLOPPY_OPTION_AMI_DSK };
	const floppy_format pc[] = { FLOPPY_OPTION_PC_DSK };
	// 80 tracks * 2 heads * 11 sectors * 512 bytes. The format needs both this size and the DOS
	// mark with an accepted fourth byte; the cases below break one at a time.
	std::vector<uint8_t> amiga(901120);
	std::memcpy(amiga.data(), "DOS\x01", 4);
	std::vector<uint8_t> amiga_bad = amiga;
	amiga_bad[3] = 6;
	// The size is the product of the numbers written into the boot sector below: 10 tracks * 4
	// sectors * 2 heads * 512 = 40960. The vote can therefore come from the boot sector, as this
	// is no usual disk size.
	std::vector<uint8_t> pc_boot(10 * 4 * 512 * 2);
	pc_boot[12] = 10;   // tracks, sectors, heads in the boot sector
	pc_boot[24] = 4;
	pc_boot[26] = 2;
	// clang-format off
	const struct { const char *what; const floppy_format *format; std::vector<uint8_t> file; int vote; } cases[] = {
		{ "spec exact", &spec_format, std::vector<uint8_t>(102400), 100 },
		{ "spec one more", &spec_format, std::vector<uint8_t>(102401), 0 },
		{ "dim", dim, std::vector<uint8_t>(3), 100 },
		{ "adf", adf, amiga, 100 },
		{ "adf version 6", adf, amiga_bad, 0 },
		{ "adf size", adf, std::vector<uint8_t>(901121, 'D'), 0 },
		{ "pc 720K", pc, std::vector<uint8_t>(737280), 100 },
		{ "pc boot sector", pc, pc_boot, 100 },
		{ "pc no geometry", pc, std::vector<uint8_t>(1000000, 0x11), 0 },
		{ "pc tiny", pc, std::vector<uint8_t>(20), 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		mem_file file(c.file);
		// A bare image with nothing but its file access filled in, enough to call the identify
		// routine without opening anything. The vote starts at -1 so that a routine that does not
		// set it is noticed.
		floppy_image probe = {};
		probe.io = { &mem_file_procs, &file, 0xff };
		int vote = -1;
		EXPECT_EQ(c.format->identify(&probe, c.format, &vote), 0) << c.what;
		EXPECT_EQ(vote, c.vote) << c.what;
		EXPECT_EQ(file.read_past_end, 0u) << c.what;
	}

	// The boot sector is all zero here, so the geometry has to come from the file size: 737280 is
	// 80 tracks, 2 heads and 9 sectors of 512 bytes.
	mem_file pc_file(std::vector<uint8_t>(737280));
	floppy_image *floppy = nullptr;
	ASSERT_EQ(floppy_open(&pc_file, &mem_file_procs, "ima", pc, 0, &floppy), 0);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 80);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy), 2);
	int count;
	ASSERT_EQ(floppy_get_sector_count(floppy, 0, 0, &count), 0);
	EXPECT_EQ(count, 9);
	floppy_close_internal(floppy, 0);
}

TEST(BasicDsk, DimImagesTakeTheirGeometryFromTheHeader)
{
	std::vector<uint8_t> header(256 + 512, 0);
	// The first byte selects the sector layout; 9 gives 18 sectors of 512 bytes, as the length
	// checks below show.
	header[0] = 9;
	for (int offset = 1; offset < 160; offset += 2)
		header[offset] = header[offset + 1] = 1;   // 80 words of 0x0101
	mem_file file(header);
	const floppy_format dim[] = { FLOPPY_OPTION_DIM { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
	floppy_image *floppy = nullptr;
	ASSERT_EQ(floppy_open_choices(&file, &mem_file_procs, "dim", dim, 0, &floppy), 0);
	// One track more than the number of set words: 80 + 1.
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 81);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy), 2);
	uint32_t length;
	ASSERT_EQ(floppy_get_sector_length(floppy, 0, 0, 18, &length), 0);
	EXPECT_EQ(length, 512u);
	EXPECT_EQ(floppy_get_sector_length(floppy, 0, 0, 19, &length), FLOPPY_ERROR_SEEKERROR);
	floppy_close_internal(floppy, 0);

	// the last of the 86 words is bytes 171 and 172
	std::vector<uint8_t> last(256 + 512, 0);
	// Word 85 starts at 1 + 85 * 2 = 171. It is the only one set, yet the result is 2 tracks and
	// not 87, so the words are counted and their position does not matter.
	last[171] = last[172] = 1;
	mem_file lastfile(last);
	ASSERT_EQ(floppy_open_choices(&lastfile, &mem_file_procs, "dim", dim, 0, &floppy), 0);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy), 2);
	floppy_close_internal(floppy, 0);
}

// Images shorter than their geometry, or whose headers promise more than
// they hold: sectors past the end read as the filler, and the file is never
// asked for a byte it does not have.
TEST(BasicDsk, TruncatedImagesReadFillerPastTheirEnd)
{
	const floppy_format dim[] = { FLOPPY_OPTION_DIM { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
	// After the first byte, 39 bytes are left: 19 whole words and half of another. The 19 words
	// give 20 tracks, so track 19, read below, is still inside the geometry.
	std::vector<uint8_t> dim_short(40, 1);
	dim_short[0] = 17;
	// clang-format off
	const struct { const char *what; std::vector<uint8_t> file; int head, track, sector; } cases[] = {
		{ "DIM header cut short", dim_short, 1, 19, 26 },
		{ "DIM sectors missing", std::vector<uint8_t>(300, 0), 0, 0, 8 },
		{ "DIM empty", {}, 1, 0, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file file(c.file);
		floppy_image *floppy = nullptr;
		ASSERT_EQ(floppy_open_choices(&file, &mem_file_procs, "dim", dim, 0, &floppy), 0);
		uint8_t buffer[256];
		// The sector is valid by the geometry but lies past the end of the file, so the read
		// succeeds and delivers filler. A seek error is reserved for numbers outside the geometry.
		ASSERT_EQ(floppy_read_sector(floppy, c.head, c.track, c.sector, 0, buffer, sizeof(buffer)), 0);
		EXPECT_EQ(buffer[0], 0xff);
		EXPECT_EQ(buffer[255], 0xff);
		EXPECT_EQ(file.read_past_end, 0u);
		floppy_close_internal(floppy, 0);
	}

	// a geometry larger than its file: the stored part, then filler
	mem_file file(std::vector<uint8_t>(1000, 0x44));
	floppy_ptr floppy = open_with(&file, geometry(2, 80, 9, 512, 1));
	uint8_t buffer[1024];
	// The buffer is larger than the 512-byte sector and the read runs on into the bytes that
	// follow it. One call thus crosses the end of the file at byte 1000.
	ASSERT_EQ(floppy_read_sector(floppy.get(), 0, 0, 1, 0, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(buffer[999], 0x44);
	EXPECT_EQ(buffer[1000], 0xff);
	// The very last sector of the geometry, far beyond the 1000 stored bytes.
	ASSERT_EQ(floppy_read_sector(floppy.get(), 1, 79, 9, 0, buffer, 512), 0);
	EXPECT_EQ(buffer[0], 0xff);
	EXPECT_EQ(file.read_past_end, 0u);
}

} // namespace
