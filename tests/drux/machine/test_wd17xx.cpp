// The WD17xx controllers on a disk image made in the test: every command
// type, INTRQ and DRQ, side and density, not-ready drives and master reset.
#include "mediatest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/wd17xx.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> intrq_edges;
void intrq_w(running_device *, int state) { intrq_edges.push_back(state); }
std::vector<double> drq_rises;   // in us
void drq_w(running_device *device, int state)
{
	if (state)
		drq_rises.push_back(attotime_to_double(timer_current_time(device->machine)) * 1e6);
}
int dden_level = 0;
int dden_r(running_device *) { return dden_level; }

// 2 sides, 40 tracks, 10 sectors of 256 bytes, numbered from 1
const floppy_format test_formats[] = {
	{ "img", "img", "Test disk", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[40]S[10]L[256]F[1]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};
const floppy_config drive_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD40, test_formats, 0
};

// drive 2's tag names no device
const wd17xx_interface fdc_intf = { DEVCB_NULL, DEVCB_LINE(intrq_w), DEVCB_LINE(drq_w), { "floppy0", "floppy1", "nodrive", nullptr } };
const wd17xx_interface dden_intf = { DEVCB_LINE(dden_r), DEVCB_NULL, DEVCB_NULL, { "floppy0", nullptr, nullptr, nullptr } };

MCONFIG_START(fdc_tokens)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, fdc_intf)
	MCONFIG_WD17XX_ADD("wd1772", WD1772, dden_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", drive_config)
MCONFIG_END

uint8_t pattern(int track, int side, int sector, int i)
{
	return uint8_t(track * 7 + side * 50 + sector * 13 + i);
}

std::vector<uint8_t> make_disk()
{
	std::vector<uint8_t> disk;
	for (int t = 0; t < 40; t++)
		for (int h = 0; h < 2; h++)
			for (int s = 1; s <= 10; s++)
				for (int i = 0; i < 256; i++)
					disk.push_back(pattern(t, h, s, i));
	return disk;
}

attotime ms(int64_t n)
{
	return attotime_make(seconds_t(n / 1000), attoseconds_t(n % 1000) * (ATTOSECONDS_PER_SECOND / 1000));
}

class Wd17xx : public ::testing::Test
{
protected:
	void SetUp() override
	{
		intrq_edges.clear();
		ASSERT_TRUE(env.write("disk.img", make_disk()));
		m.boot();
		image_init(m);
		fdc = m.device("wd179x");
		drive = m.device("floppy0");
		ASSERT_EQ(image_load_existing(drive, "disk.img"), 0) << image_error(drive);
		run_ms(500);   // the reset's restore
	}
	void TearDown() override { image_unload_all(m); }
	void run_ms(int64_t n) { m.run_until(attotime_add(m.now(), ms(n))); }
	void run_us(int64_t n) { m.run_until(attotime_add(m.now(), attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000)))); }
	// A write command: the next byte at each DRQ until BUSY drops; the count
	// of bytes taken.
	int write_bytes(uint8_t command, uint8_t (*byte)(int n))
	{
		wd17xx_w(fdc, 0, command);
		int taken = 0;
		for (int n = 0; n < 1000000 && (wd17xx_r(fdc, 0) & 0x01); n++)
		{
			if (wd17xx_r(fdc, 0) & 0x02)
				wd17xx_w(fdc, 3, byte(taken++));
			else
				run_us(10);
		}
		return taken;
	}
	// A command, run until BUSY drops (at most a second).
	uint8_t run_command(uint8_t command)
	{
		wd17xx_w(fdc, 0, command);
		for (int n = 0; n < 1000 && (wd17xx_r(fdc, 0) & 0x01); n++)
			run_ms(1);
		return wd17xx_r(fdc, 0);
	}
	// A read command: every byte while DRQ is up.
	std::vector<uint8_t> read_bytes(uint8_t command, uint8_t *status)
	{
		std::vector<uint8_t> bytes;
		wd17xx_w(fdc, 0, command);
		for (int n = 0; n < 100000; n++)
		{
			const uint8_t st = wd17xx_status_r(fdc, 0);
			if (st & 0x02)
				bytes.push_back(wd17xx_data_r(fdc, 0));
			else if (!(st & 0x01))
			{
				*status = st;
				return bytes;
			}
			else
				m.run_until(attotime_add(m.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 100000)));
		}
		*status = 0xff;
		return bytes;
	}
	std::vector<uint8_t> expected_sector(int track, int side, int sector)
	{
		std::vector<uint8_t> v;
		for (int i = 0; i < 256; i++)
			v.push_back(pattern(track, side, sector, i));
		return v;
	}

	media_env env;
	test_machine m{ fdc_tokens };
	running_device *fdc = nullptr;
	running_device *drive = nullptr;
};

TEST_F(Wd17xx, TypeOneCommandsMoveTheHead)
{
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x04, 0x04);   // track 0
	wd17xx_w(fdc, 3, 10);
	EXPECT_EQ(run_command(0x10) & 0x14, 0x00);   // seek: no error, not at track 0
	EXPECT_EQ(wd17xx_r(fdc, 1), 10);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 10);
	run_command(0x50);   // step in, updating
	EXPECT_EQ(wd17xx_r(fdc, 1), 11);
	run_command(0x70);   // step out, updating
	run_command(0x30);   // step again (out), updating
	EXPECT_EQ(wd17xx_r(fdc, 1), 9);
	run_command(0x20);   // step without update: the register stays
	EXPECT_EQ(wd17xx_r(fdc, 1), 9);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 8);
	// verify against the IDs: track 5 passes, a wrong track register fails
	run_command(0x00);
	wd17xx_w(fdc, 3, 5);
	EXPECT_EQ(run_command(0x14) & 0x10, 0x00);
	wd17xx_w(fdc, 1, 20);
	wd17xx_w(fdc, 3, 22);
	EXPECT_EQ(run_command(0x14) & 0x10, 0x10);   // head at 7, IDs say 7, register says 22
	EXPECT_EQ(run_command(0x00) & 0x04, 0x04);   // restore
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(wd17xx_r(fdc, 1), 0);
}

TEST_F(Wd17xx, SeekTakesTheStepRate)
{
	wd17xx_w(fdc, 3, 10);
	wd17xx_w(fdc, 0, 0x13);   // 30 ms a step
	run_ms(290);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x01, 0x01);
	run_ms(20);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x01, 0x00);
}

TEST_F(Wd17xx, ReadAndWriteSectorsOnBothSides)
{
	wd17xx_w(fdc, 3, 5);
	run_command(0x10);
	wd17xx_set_side(fdc, 1);
	wd17xx_w(fdc, 2, 3);
	intrq_edges.clear();
	uint8_t status = 0;
	EXPECT_EQ(read_bytes(0x80, &status), expected_sector(5, 1, 3));
	EXPECT_EQ(status & 0x1c, 0);
	EXPECT_EQ(intrq_edges, (std::vector<int>{ 1, 0 }));   // raised at the end, cleared by the status read

	// multiple sectors from 9: 9, 10, then record not found
	wd17xx_w(fdc, 2, 9);
	std::vector<uint8_t> both = expected_sector(5, 1, 9);
	const std::vector<uint8_t> ten = expected_sector(5, 1, 10);
	both.insert(both.end(), ten.begin(), ten.end());
	EXPECT_EQ(read_bytes(0x90, &status), both);
	EXPECT_EQ(status & 0x10, 0x10);
	EXPECT_EQ(wd17xx_r(fdc, 2), 11);

	// write sector 4 of side 0, read it back, and find it in the file
	wd17xx_set_side(fdc, 0);
	wd17xx_w(fdc, 2, 4);
	EXPECT_EQ(write_bytes(0xa0, [](int n) { return uint8_t(0xff - n); }), 256);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x5d, 0);
	std::vector<uint8_t> back = read_bytes(0x80, &status);
	ASSERT_EQ(back.size(), 256u);
	EXPECT_EQ(back[0], 0xff);
	EXPECT_EQ(back[255], 0x00);
	image_unload(drive);
	const std::string file = env.read("disk.img");
	const size_t at = ((5 * 2 + 0) * 10 + 3) * 256;
	EXPECT_EQ(uint8_t(file[at]), 0xff);
	EXPECT_EQ(uint8_t(file[at + 255]), 0x00);
}

TEST_F(Wd17xx, BytesComeAtTheDiskRateAndUntakenOnesAreLost)
{
	wd17xx_w(fdc, 3, 2);
	run_command(0x10);
	// a byte every 32 us in double density, 64 us in single
	for (int dden : { 0, 1 })
	{
		SCOPED_TRACE(dden);
		wd17xx_dden_w(fdc, dden);
		drq_rises.clear();
		wd17xx_w(fdc, 2, 1);
		uint8_t status = 0;
		ASSERT_EQ(read_bytes(0x80, &status), expected_sector(2, 0, 1));
		EXPECT_EQ(status & 0x04, 0x00);
		ASSERT_EQ(drq_rises.size(), 256u);
		const double step = dden ? 64.0 : 32.0;
		for (size_t i = 1; i < drq_rises.size(); i++)
			EXPECT_NEAR(drq_rises[i] - drq_rises[i - 1], step, 0.001) << i;
	}
	wd17xx_dden_w(fdc, 0);

	// a reader that waits three byte times between bytes loses the two in
	// between: it sees every third byte, then lost data at the end
	wd17xx_w(fdc, 2, 4);
	wd17xx_w(fdc, 0, 0x80);
	std::vector<uint8_t> got;
	for (int n = 0; n < 100000 && (wd17xx_r(fdc, 0) & 0x01); n++)
	{
		if (wd17xx_r(fdc, 0) & 0x02)
		{
			got.push_back(wd17xx_r(fdc, 3));
			run_us(3 * 32);
		}
		else
			run_us(10);
	}
	const std::vector<uint8_t> sector = expected_sector(2, 0, 4);
	ASSERT_EQ(got.size(), 86u);
	for (size_t i = 0; i < got.size(); i++)
		EXPECT_EQ(got[i], sector[i * 3]) << i;
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x05, 0x04);   // done, lost data

	// a writer that gives only the first byte: the rest are written as 0
	wd17xx_w(fdc, 2, 5);
	wd17xx_w(fdc, 0, 0xa0);
	for (int n = 0; n < 1000 && !(wd17xx_r(fdc, 0) & 0x02); n++)
		run_us(10);
	wd17xx_w(fdc, 3, 0x77);
	run_ms(20);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x05, 0x04);
	uint8_t status = 0;
	std::vector<uint8_t> written(256, 0);
	written[0] = 0x77;
	EXPECT_EQ(read_bytes(0x80, &status), written);
	EXPECT_EQ(status & 0x04, 0x00);   // the next command starts clean
}

TEST_F(Wd17xx, ReadAddressGivesTheIdAndItsCrc)
{
	wd17xx_w(fdc, 3, 3);
	run_command(0x10);
	uint8_t status = 0;
	const std::vector<uint8_t> id = read_bytes(0xc0, &status);
	ASSERT_EQ(id.size(), 6u);
	EXPECT_EQ(id[0], 3);
	EXPECT_EQ(id[1], 0);
	EXPECT_EQ(id[3], 1);   // 256 bytes
	EXPECT_EQ(wd17xx_r(fdc, 2), 3);   // the ID's track in the sector register
	// the CRC over the MFM address mark and the ID
	uint16_t crc = 0xffff;
	const uint8_t bytes[] = { 0xa1, 0xa1, 0xa1, 0xfe, id[0], id[1], id[2], id[3] };
	for (uint8_t b : bytes)
	{
		crc ^= uint16_t(b << 8);
		for (int k = 0; k < 8; k++)
			crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
	}
	EXPECT_EQ((id[4] << 8) | id[5], crc);
	// single density: no A1 bytes in the CRC
	wd17xx_dden_w(fdc, 1);
	const std::vector<uint8_t> sd = read_bytes(0xc0, &status);
	ASSERT_EQ(sd.size(), 6u);
	uint16_t crc_sd = 0xffff;
	const uint8_t sd_bytes[] = { 0xfe, sd[0], sd[1], sd[2], sd[3] };
	for (uint8_t b : sd_bytes)
	{
		crc_sd ^= uint16_t(b << 8);
		for (int k = 0; k < 8; k++)
			crc_sd = (crc_sd & 0x8000) ? uint16_t((crc_sd << 1) ^ 0x1021) : uint16_t(crc_sd << 1);
	}
	EXPECT_EQ((sd[4] << 8) | sd[5], crc_sd);
}

// The bytes a format writes: per sector gap, sync, ID, gap, data mark and data.
std::vector<uint8_t> format_stream;
uint8_t format_byte(int n) { return size_t(n) < format_stream.size() ? format_stream[size_t(n)] : 0x4e; }

TEST_F(Wd17xx, WriteTrackLaysDownTheSectorsOfASectorImage)
{
	format_stream.clear();
	for (int s = 1; s <= 10; s++)
	{
		format_stream.insert(format_stream.end(), 12, 0x00);
		format_stream.insert(format_stream.end(), 3, 0xf5);
		for (int b : { 0xfe, 0, 0, s, 1, 0xf7 })
			format_stream.push_back(uint8_t(b));
		format_stream.insert(format_stream.end(), 22, 0x4e);
		format_stream.insert(format_stream.end(), 12, 0x00);
		format_stream.insert(format_stream.end(), 3, 0xf5);
		format_stream.push_back(0xfb);
		format_stream.insert(format_stream.end(), 256, uint8_t(0xe5 ^ s));
		format_stream.push_back(0xf7);
		format_stream.insert(format_stream.end(), 24, 0x4e);
	}
	EXPECT_EQ(write_bytes(0xf0, format_byte), 6250);
	image_unload(drive);
	const std::string file = env.read("disk.img");
	for (int s = 1; s <= 10; s++)
		EXPECT_EQ(file.substr(size_t(s - 1) * 256, 256), std::string(256, char(0xe5 ^ s))) << s;
	EXPECT_EQ(uint8_t(file[10 * 256]), pattern(0, 1, 1, 0));   // side 1 untouched
}

TEST_F(Wd17xx, TrackCommandsAndForceInterrupt)
{
	// read track gives the track as the image has it
	uint8_t status = 0;
	EXPECT_FALSE(read_bytes(0xe0, &status).empty());
	EXPECT_EQ(status & 0x10, 0x00);
	// write track takes a whole track's bytes, one a DRQ
	EXPECT_EQ(write_bytes(0xf0, [](int) { return uint8_t(0x4e); }), 6250);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x04, 0x00);

	// force interrupt: 0xD0 ends a seek without INTRQ, 0xD8 interrupts at once
	wd17xx_w(fdc, 3, 30);
	wd17xx_w(fdc, 0, 0x13);
	run_ms(10);
	intrq_edges.clear();
	wd17xx_w(fdc, 0, 0xd0);
	EXPECT_EQ(wd17xx_r(fdc, 0) & 0x01, 0);
	EXPECT_TRUE(intrq_edges.empty());
	wd17xx_w(fdc, 0, 0xd8);
	EXPECT_EQ(intrq_edges, std::vector<int>{ 1 });
	// a command while busy is ignored
	wd17xx_w(fdc, 3, 30);
	wd17xx_w(fdc, 0, 0x13);
	wd17xx_w(fdc, 0, 0x00);
	run_ms(1000);
	EXPECT_EQ(wd17xx_r(fdc, 1), 30);
}

TEST_F(Wd17xx, MissingDrivesAndProtectedDisksAreStatusNotCrashes)
{
	for (uint8_t d : { 1, 2, 3 })   // no disk, a tag with no device, no tag
	{
		SCOPED_TRACE(int(d));
		wd17xx_set_drive(fdc, d);
		EXPECT_EQ(wd17xx_r(fdc, 0) & 0x80, 0x80);
		intrq_edges.clear();
		uint8_t status = 0;
		EXPECT_TRUE(read_bytes(0x80, &status).empty());
		EXPECT_EQ(status & 0x81, 0x80);
		EXPECT_EQ(intrq_edges.front(), 1);
		run_command(0x00);
	}
	wd17xx_set_drive(fdc, 0);
	image_make_readonly(drive);
	ASSERT_FALSE(image_is_writable(drive));
	EXPECT_EQ(run_command(0xa0) & 0x40, 0x40);
	EXPECT_EQ(run_command(0xf0) & 0x40, 0x40);
}

TEST_F(Wd17xx, MasterResetRestoresToTrackZero)
{
	wd17xx_w(fdc, 3, 12);
	run_command(0x10);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 12);
	wd17xx_mr_w(fdc, 0);
	run_ms(500);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 12);   // held in reset
	wd17xx_mr_w(fdc, 1);
	run_ms(500);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(wd17xx_r(fdc, 1), 0);
}

} // namespace
