// CopyQM images.
#include "formats/disktest.h"

#include "drux/formats/cqm_dsk.h"

#include <cstring>

namespace {

const floppy_format cqm_formats[] = {
	{ "cqm", "cqm,dsk", "CopyQM floppy disk image", cqm_dsk_identify, cqm_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

std::vector<uint8_t> cqm_header(int sector_size, int sectors, int heads, int tracks, const std::string &comment)
{
	std::vector<uint8_t> h(133, 0);
	h[0] = 'C';
	h[1] = 'Q';
	put_le16v(h, 3, uint32_t(sector_size));
	h[16] = uint8_t(sectors);
	h[18] = uint8_t(heads);
	h[91] = uint8_t(tracks);
	put_le16v(h, 111, uint32_t(comment.size()));
	h[113] = 0;   // sectors from 1
	for (char c : comment)
		h.push_back(uint8_t(c));
	return h;
}

void run(std::vector<uint8_t> &b, int16_t length, const std::vector<uint8_t> &bytes)
{
	push_le16(b, uint16_t(length));
	b.insert(b.end(), bytes.begin(), bytes.end());
}

TEST(CqmDsk, RunsExpandIntoTracks)
{
	// one 512-byte sector per track, two heads, two tracks
	std::vector<uint8_t> disk = cqm_header(512, 1, 2, 2, "hello");
	run(disk, -512, { 0xe5 });                             // track 0 head 0
	run(disk, 3, { 1, 2, 3 });                             // track 0 head 1
	run(disk, -509, { 0x44 });
	run(disk, -256, { 0x10 });                             // track 1 head 0
	run(disk, -256, { 0x20 });
	run(disk, 600, std::vector<uint8_t>(600, 0x77));       // track 1 head 1: more than the track
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, cqm_formats);
	ASSERT_TRUE(floppy);
	EXPECT_EQ(floppy_get_heads_per_disk(floppy.get()), 2);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy.get()), 2);
	EXPECT_EQ(read_sector(floppy.get(), 0, 0, 0, 512), std::vector<uint8_t>(512, 0xe5));
	std::vector<uint8_t> s = read_indexed(floppy.get(), 1, 0, 0, 512);
	EXPECT_EQ((std::vector<uint8_t>(s.begin(), s.begin() + 4)), (std::vector<uint8_t>{ 1, 2, 3, 0x44 }));
	s = read_indexed(floppy.get(), 0, 1, 0, 512);
	EXPECT_EQ(s[255], 0x10);
	EXPECT_EQ(s[256], 0x20);
	EXPECT_EQ(read_indexed(floppy.get(), 1, 1, 0, 512), std::vector<uint8_t>(512, 0x77));
	read_indexed(floppy.get(), 0, 0, 1, 512, FLOPPY_ERROR_SEEKERROR);
	read_indexed(floppy.get(), 0, 2, 0, 512, FLOPPY_ERROR_SEEKERROR);

	int c, h, r;
	uint32_t length;
	unsigned long flags;
	ASSERT_EQ(floppy_get_indexed_sector_info(floppy.get(), 1, 1, 0, &c, &h, &r, &length, &flags), FLOPPY_ERROR_SUCCESS);
	EXPECT_EQ((std::vector<int>{ c, h, r, int(length), int(flags) }), (std::vector<int>{ 1, 1, 1, 512, 0 }));
}

TEST(CqmDsk, LyingHeadersAndCutFiles)
{
	// 200 tracks claimed, sectors of 9 x 512, one track of data cut short
	std::vector<uint8_t> disk = cqm_header(512, 9, 1, 200, "");
	run(disk, 2000, std::vector<uint8_t>(100, 0x11));
	mem_file file(disk);
	floppy_ptr floppy = open_disk(&file, cqm_formats);
	ASSERT_TRUE(floppy);
	std::vector<uint8_t> s = read_indexed(floppy.get(), 0, 0, 0, 512);
	EXPECT_EQ(s[99], 0x11);
	read_indexed(floppy.get(), 0, 150, 0, 512, FLOPPY_ERROR_SEEKERROR);
	exercise_malformed(cqm_formats, disk, { 2, 100, 133, 134, 140, disk.size() });

	// more heads than the offset table holds (two a track): heads past the
	// second are seek errors, not other tracks' records
	const struct
	{
		const char *what;
		std::vector<uint8_t> file;
	// clang-format off
	} cases[] = {
		// the rest of the header reads as filler: 255 heads, tracks and sectors
		{ "9-byte file", { 'C', 'Q', 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
		{ "3 heads", [] {
			  std::vector<uint8_t> b = cqm_header(512, 1, 3, 2, "");
			  for (int i = 0; i < 6; i++)
				  run(b, -512, { uint8_t(0x40 + i) });
			  return b;
		  }() },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file f(c.file);
		floppy_ptr d = open_disk(&f, cqm_formats);
		ASSERT_TRUE(d);
		for (int track : { 0, 1, 83 })
			read_indexed(d.get(), 2, track, 0, 512, FLOPPY_ERROR_SEEKERROR);
		exercise_malformed(cqm_formats, c.file, { c.file.size() });
	}
}

} // namespace
