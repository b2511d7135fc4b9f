// The MC6843 floppy controller on a single-density disk made in the test:
// seeks, single and multiple sector reads and writes, read CRC, the
// free-format write ended by the index pulse, and the error statuses.
#include "mediatest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/mc6843.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 1 side, 40 tracks, 16 sectors of 128 bytes, numbered from 1
const floppy_format test_formats[] = {
	{ "fd", "fd", "Test disk", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[16]L[128]F[1]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};
const floppy_config drive_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD40, test_formats, 0
};

MCONFIG_START(fdc_tokens)
	MCONFIG_DEVICE_ADD("mc6843", MC6843, 0)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", drive_config)
MCONFIG_END

uint8_t pattern(int track, int sector, int i) { return uint8_t(track * 7 + sector * 13 + i); }

std::vector<uint8_t> sector_bytes(int track, int sector)
{
	std::vector<uint8_t> v;
	for (int i = 0; i < 128; i++)
		v.push_back(pattern(track, sector, i));
	return v;
}

std::vector<uint8_t> make_disk()
{
	std::vector<uint8_t> disk;
	for (int t = 0; t < 40; t++)
		for (int s = 1; s <= 16; s++)
		{
			const std::vector<uint8_t> v = sector_bytes(t, s);
			disk.insert(disk.end(), v.begin(), v.end());
		}
	return disk;
}

size_t offset_of(int track, int sector) { return (size_t(track) * 16 + size_t(sector - 1)) * 128; }

enum { DIR = 0, CTAR = 1, ISR = 2, CMR = 2, STRA = 3, STRB = 4, SAR = 4, GCR = 5, LTAR = 7 };

class Mc6843 : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(env.write("disk.fd", make_disk()));
		m.boot();
		image_init(m);
		fdc = m.device("mc6843");
		drive = m.device("floppy0");
		ASSERT_EQ(image_load_existing(drive, "disk.fd"), 0) << image_error(drive);
	}
	void TearDown() override { image_unload_all(m); }

	void w(int reg, uint8_t v) { mc6843_w(fdc, reg, v); }
	uint8_t r(int reg) { return mc6843_r(fdc, reg); }
	// SEK, its settling-complete status taken.
	uint8_t seek(int track)
	{
		w(GCR, uint8_t(track));
		w(CMR, 0x03);
		return r(ISR);
	}
	// Bytes read while DTR is up, at most limit.
	std::vector<uint8_t> read_data(size_t limit = 4096)
	{
		std::vector<uint8_t> v;
		while (v.size() < limit && (r(STRA) & 0x01))
			v.push_back(r(DIR));
		return v;
	}
	// The file once the drive has let it go.
	std::string file()
	{
		image_unload(drive);
		return env.read("disk.fd");
	}
	std::vector<uint8_t> sector(int track, int s)
	{
		std::vector<uint8_t> v(128);
		floppy_read_sector(floppy_drive_get_flopimg(drive), 0, track, s, 0, v.data(), v.size());
		return v;
	}

	media_env env;
	test_machine m{ fdc_tokens };
	running_device *fdc = nullptr;
	running_device *drive = nullptr;
};

TEST_F(Mc6843, SeeksMoveTheHeadAndSetSettlingComplete)
{
	EXPECT_EQ(r(STRA) & 0x24, 0x24);   // ready, track 0
	EXPECT_EQ(seek(12), 0x02);
	EXPECT_EQ(r(ISR), 0x00);           // cleared by the read
	EXPECT_EQ(floppy_drive_get_current_track(drive), 12);
	EXPECT_EQ(r(CTAR), 12);
	EXPECT_EQ(r(STRA) & 0xa0, 0x00);   // not busy, not at track 0
	seek(5);                           // steps back from CTAR
	EXPECT_EQ(floppy_drive_get_current_track(drive), 5);
	w(CTAR, 30);                       // a wrong CTAR: STZ still reaches track 0
	w(CMR, 0x02);
	EXPECT_EQ(r(ISR), 0x02);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(r(CTAR), 0);
	EXPECT_EQ(r(STRA) & 0x20, 0x20);
}

TEST_F(Mc6843, ReadsOneOrSeveralSectors)
{
	seek(7);
	w(LTAR, 7);
	w(SAR, 3);
	w(CMR, 0x04);
	EXPECT_EQ(r(STRA) & 0x81, 0x81);   // busy, data waiting
	EXPECT_EQ(read_data(), sector_bytes(7, 3));
	EXPECT_EQ(r(STRA) & 0x81, 0x00);
	EXPECT_EQ(r(ISR), 0x01);
	EXPECT_EQ(r(STRB), 0x00);

	// MSR: GCR + 1 sectors from SAR on
	w(SAR, 15);
	w(GCR, 1);
	w(CMR, 0x0c);
	std::vector<uint8_t> want = sector_bytes(7, 15);
	const std::vector<uint8_t> next = sector_bytes(7, 16);
	want.insert(want.end(), next.begin(), next.end());
	EXPECT_EQ(read_data(), want);
	EXPECT_EQ(r(ISR), 0x01);

	// RCR checks the sector, transfers nothing
	w(SAR, 1);
	w(CMR, 0x06);
	EXPECT_EQ(r(STRA) & 0x81, 0x00);
	EXPECT_EQ(r(ISR), 0x01);
	EXPECT_EQ(r(DIR), 0x00);
}

TEST_F(Mc6843, WritesSectorsToTheImage)
{
	seek(9);
	w(LTAR, 9);
	w(SAR, 2);
	w(GCR, 1);
	w(CMR, 0x0d);   // MSW: sectors 2 and 3
	int taken = 0;
	while (taken < 1000 && (r(STRA) & 0x01))
		w(DIR, uint8_t(0xa0 ^ taken++));
	EXPECT_EQ(taken, 256);
	EXPECT_EQ(r(ISR), 0x01);
	// the controller reads them back
	w(SAR, 3);
	w(CMR, 0x04);
	EXPECT_EQ(read_data()[0], uint8_t(0xa0 ^ 128));
	const std::string disk = file();
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(uint8_t(disk[offset_of(9, 2) + size_t(i)]), uint8_t(0xa0 ^ i)) << i;
	EXPECT_EQ(uint8_t(disk[offset_of(9, 4)]), pattern(9, 4, 0));   // the next one untouched
}

TEST_F(Mc6843, ErrorsEndTheCommandWithAStatusSenseRequest)
{
	const struct { const char *what; int track, ltar, sar; uint8_t cmd; bool protect; uint8_t strb, tneq; } rows[] = {
		{ "no such sector", 4, 4, 20, 0x04, false, 0x08, 0x00 },
		{ "track not equal", 4, 6, 1, 0x04, false, 0x08, 0x08 },
		{ "write protected", 4, 4, 1, 0x05, true, 0x20, 0x00 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		if (row.protect)
			image_make_readonly(drive);
		seek(row.track);
		w(LTAR, uint8_t(row.ltar));
		w(SAR, uint8_t(row.sar));
		w(CMR, row.cmd);
		EXPECT_EQ(r(STRA) & 0x89, row.tneq);   // not busy, no data
		EXPECT_EQ(r(ISR), 0x05);
		EXPECT_EQ(r(ISR), 0x04);               // kept until STRB is read
		EXPECT_EQ(r(STRB), row.strb);
		EXPECT_EQ(r(ISR), 0x00);
		EXPECT_EQ(r(STRB), 0x00);
	}
	// drive 1 has no disk: not ready, file inoperable
	mc6843_set_drive(fdc, 1);
	EXPECT_EQ(r(STRA) & 0x04, 0x00);
	w(CMR, 0x04);
	EXPECT_EQ(r(ISR), 0x05);
	EXPECT_EQ(r(STRB), 0x10);
	const std::vector<uint8_t> disk = make_disk();
	EXPECT_EQ(file(), std::string(disk.begin(), disk.end()));
}

TEST_F(Mc6843, FreeFormatWriteLaysDownTheSectorsAtTheIndex)
{
	seek(3);
	mc6843_set_index_pulse(fdc, 1);
	mc6843_set_index_pulse(fdc, 0);
	w(CMR, 0x0b);
	std::vector<uint8_t> track;
	for (int s = 1; s <= 16; s++)
	{
		track.insert(track.end(), 6, 0x00);
		for (uint8_t b : { 0xfe, 3, 0, s, 0 })
			track.push_back(b);
		track.insert(track.end(), 11, 0xff);
		track.push_back(s == 5 ? 0xf8 : 0xfb);
		track.insert(track.end(), 128, uint8_t(0xe5 ^ s));
		track.insert(track.end(), 27, 0xff);
	}
	for (uint8_t b : track)
	{
		ASSERT_EQ(r(STRA) & 0x81, 0x81);
		w(DIR, b);
	}
	EXPECT_EQ(r(ISR) & 0x01, 0x00);   // runs to the index
	EXPECT_EQ(sector(3, 1), sector_bytes(3, 1));
	mc6843_set_index_pulse(fdc, 1);
	EXPECT_EQ(r(ISR), 0x01);
	EXPECT_EQ(r(STRA) & 0xc1, 0x40);   // the index is seen, the command is over
	EXPECT_EQ(sector(4, 1), sector_bytes(4, 1));
	const std::string disk = file();
	for (int s = 1; s <= 16; s++)
		EXPECT_EQ(disk.substr(offset_of(3, s), 128), std::string(128, char(0xe5 ^ s))) << s;
}

} // namespace
