// The uPD765A on a disk image made in the test: specify, seek, recalibrate,
// sense interrupt and drive status, read and write data, read ID, format,
// terminal count, DMA and the ready-pin modes.
#include "mediatest.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/d88_dsk.h"
#include "drux/machine/upd765.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// Only the "upd765" controller reports here; "ready" has no callbacks, so its interrupts can't
// disturb these records.
std::vector<int> int_edges;
int drq_level = 0;
void int_w(running_device *, int state) { int_edges.push_back(state); }
void drq_w(running_device *, int state, int) { drq_level = state; }

// 2 sides, 40 tracks, 9 sectors of 512 bytes numbered from 1
const floppy_format test_formats[] = {
	{ "img", "img", "Test disk", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[40]S[9]L[512]F[1]" },
	{ "d88", "d88", "D88 disk", d88_identify, d88_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};
const floppy_config drive_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD40, test_formats, 0
};

// The four units cover the cases the tests need: 0 gets a disk, 1 is a drive left empty, 2 names a
// device that isn't in the machine and 3 has no tag.
const upd765_interface plain_intf = {
	DEVCB_LINE(int_w), drq_w, nullptr, UPD765_RDY_PIN_NOT_CONNECTED, { "floppy0", "floppy1", "nodrive", nullptr }
};
const upd765_interface ready_intf = {
	DEVCB_NULL, nullptr, nullptr, UPD765_RDY_PIN_CONNECTED, { "floppy0", nullptr, nullptr, nullptr }
};

MCONFIG_START(fdc_tokens)
	MCONFIG_UPD765A_ADD("upd765", plain_intf)
	MCONFIG_UPD765A_ADD("ready", ready_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", drive_config)
MCONFIG_END

uint8_t pattern(int track, int side, int sector, int i)
{
	// The sum wraps at 256. Track 10, side 1, sector 2, byte 0 gives 30 + 100 + 34 = 164. Sectors
	// of one track differ by multiples of 17, so they differ at every byte position, which the
	// scan test relies on.
	return uint8_t(track * 3 + side * 100 + sector * 17 + i);
}

std::vector<uint8_t> make_disk()
{
	std::vector<uint8_t> disk;
	// Side varies faster than track, so a sector starts at ((track * 2 + side) * 9 + sector - 1) *
	// 512, the formula WriteDataAndFormat uses to look into the file.
	for (int t = 0; t < 40; t++)
		for (int h = 0; h < 2; h++)
			for (int s = 1; s <= 9; s++)
				for (int i = 0; i < 512; i++)
					disk.push_back(pattern(t, h, s, i));
	return disk;
}

std::vector<uint8_t> expected_sector(int track, int side, int sector)
{
	std::vector<uint8_t> v;
	for (int i = 0; i < 512; i++)
		v.push_back(pattern(track, side, sector, i));
	return v;
}

class Upd765 : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The records are globals that outlive the fixture, so they are emptied before each test.
		// The image file must exist before the load below.
		int_edges.clear();
		drq_level = 0;
		ASSERT_TRUE(env.write("disk.img", make_disk()));
		m.boot();
		image_init(m);
		fdc = m.device("upd765");
		drive = m.device("floppy0");
		ASSERT_EQ(image_load_existing(drive, "disk.img"), 0) << image_error(drive);
	}
	void TearDown() override { image_unload_all(m); }
	void run_ms(int64_t n)
	{
		// The target is now plus n, unlike an absolute run_until, so calls add up. n must stay
		// below 1000 because the seconds field is 0.
		m.run_until(attotime_add(m.now(), attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000))));
	}
	void command(const std::vector<uint8_t> &bytes)
	{
		for (uint8_t b : bytes)
		{
			// RQM set with DIO clear means the controller waits for a byte from the CPU. A failed
			// ASSERT leaves only this helper; the calling test goes on.
			ASSERT_EQ(upd765_status_r(fdc, 0) & 0xc0, 0x80) << "not ready for a command byte";
			upd765_data_w(fdc, 1, b);
		}
	}
	std::vector<uint8_t> results()
	{
		std::vector<uint8_t> out;
		// RQM, DIO and busy together mark a byte to read, and busy falls after the last result.
		// The execution bit isn't tested, so in non-DMA mode read_execution() must drain the data
		// first or it would end up among the results.
		while ((upd765_status_r(fdc, 0) & 0xd0) == 0xd0)
			out.push_back(upd765_data_r(fdc, 1));
		return out;
	}
	// Non-DMA reading: every byte the execution phase offers.
	std::vector<uint8_t> read_execution()
	{
		std::vector<uint8_t> out;
		// The third bit, 0x20, is set only in non-DMA execution, so the loop stops at the first
		// result byte and leaves it for results().
		while ((upd765_status_r(fdc, 0) & 0xe0) == 0xe0)
			out.push_back(upd765_data_r(fdc, 1));
		return out;
	}
	// Bit 0 of the last byte is the non-DMA flag: 0x03 makes the CPU move the data through the
	// data register, 0x02 uses DRQ and DACK.
	void specify(bool non_dma) { command({ 0x03, 0xcf, uint8_t(non_dma ? 0x03 : 0x02) }); }
	std::vector<uint8_t> sense_interrupt()
	{
		command({ 0x08 });
		return results();
	}
	// The seek ends with an interrupt pending, so callers follow this with sense_interrupt()
	// before the next command.
	void seek(uint8_t unit, uint8_t cylinder)
	{
		command({ 0x0f, unit, cylinder });
		run_ms(500);
	}

	// Declared before the machine, so it is built first and destroyed last.
	media_env env;
	test_machine m{ fdc_tokens };
	running_device *fdc = nullptr;
	running_device *drive = nullptr;
};

TEST_F(Upd765, SeekRecalibrateAndSenseInterrupt)
{
	EXPECT_EQ(sense_interrupt(), std::vector<uint8_t>{ 0x80 });   // nothing pending: invalid
	specify(true);
	EXPECT_EQ(upd765_status_r(fdc, 0), 0x80);
	command({ 0x0f, 0x00, 10 });
	EXPECT_EQ(upd765_status_r(fdc, 0) & 0x01, 0x01);   // drive 0 seeking
	int_edges.clear();
	// Ten steps take 40 ms; the extra one passes the end of the seek.
	run_ms(10 * 4 + 1);   // SRT 0xC: 4 ms a step
	EXPECT_EQ(int_edges, std::vector<int>{ 1 });
	EXPECT_EQ(upd765_status_r(fdc, 0) & 0x01, 0x00);
	// ST0 0x20 is seek end for unit 0, followed by the cylinder reached. Sensing it also lowers
	// the interrupt line.
	EXPECT_EQ(sense_interrupt(), (std::vector<uint8_t>{ 0x20, 10 }));
	EXPECT_EQ(int_edges.back(), 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 10);
	command({ 0x07, 0x00 });
	run_ms(100);
	EXPECT_EQ(sense_interrupt(), (std::vector<uint8_t>{ 0x20, 0 }));
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	// drive status: track 0, ready, two sides, unit 0 head 1
	command({ 0x04, 0x04 });
	// 0x3c is 0x20 ready, 0x10 track 0, 0x08 two sides and 0x04 head 1.
	EXPECT_EQ(results(), std::vector<uint8_t>{ 0x3c });
	// an invalid command
	command({ 0x1f });
	EXPECT_EQ(results(), std::vector<uint8_t>{ 0x80 });
}

TEST_F(Upd765, ReadDataToTheEndOfTheCylinderAndReadId)
{
	specify(true);
	seek(0, 10);
	sense_interrupt();
	// After the head and unit byte come C, H, R, N and the last sector, here 3; N = 2 means 512
	// bytes.
	command({ 0x46, 0x04, 10, 1, 2, 2, 3, 0x2a, 0xff });   // side 1, sectors 2-3
	std::vector<uint8_t> want = expected_sector(10, 1, 2);
	const std::vector<uint8_t> three = expected_sector(10, 1, 3);
	want.insert(want.end(), three.begin(), three.end());
	// Both sectors arrive as one stream. Having passed the last sector, the controller reports the
	// next ID as cylinder 11, sector 1.
	EXPECT_EQ(read_execution(), want);
	// no terminal count: abnormal termination, end of cylinder
	EXPECT_EQ(results(), (std::vector<uint8_t>{ 0x44, 0x80, 0x00, 11, 1, 1, 2 }));
	// Read ID returns whichever sector header comes by, so the test checks the cylinder and size
	// but not the sector number.
	command({ 0x4a, 0x00 });
	const std::vector<uint8_t> id = results();
	ASSERT_EQ(id.size(), 7u);
	EXPECT_EQ(id[0], 0x00);
	EXPECT_EQ(id[3], 10);
	EXPECT_EQ(id[6], 2);
	// a sector that is not there
	command({ 0x46, 0x00, 10, 0, 12, 2, 12, 0x2a, 0xff });
	// Sector 12 of 9 is never found, so there is no execution phase to drain and the results come
	// at once.
	const std::vector<uint8_t> rnf = results();
	ASSERT_EQ(rnf.size(), 7u);
	EXPECT_EQ(rnf[0], 0x40);
	EXPECT_EQ(rnf[1] & 0x04, 0x04);
}

TEST_F(Upd765, TerminalCountEndsADmaTransfer)
{
	specify(false);
	seek(0, 4);
	sense_interrupt();
	int_edges.clear();
	command({ 0x46, 0x00, 4, 0, 1, 2, 9, 0x2a, 0xff });
	EXPECT_EQ(upd765_status_r(fdc, 0) & 0xe0, 0x00);   // DMA: no RQM in execution
	std::vector<uint8_t> got;
	// The command allows sectors up to 9, so DRQ would go on past the first; the size limit stops
	// after 512 bytes and lets TC end the transfer.
	while (drq_level && got.size() < 512)
		got.push_back(upd765_dack_r(fdc, 0));
	upd765_tc_w(fdc, 1);
	upd765_tc_w(fdc, 0);
	EXPECT_EQ(got, expected_sector(4, 0, 1));
	EXPECT_EQ(drq_level, 0);
	// DMA bytes raise no interrupt of their own, so the one edge is the result phase. TC makes the
	// ending normal, and the ID points at the next sector, 2.
	EXPECT_EQ(int_edges, std::vector<int>{ 1 });
	EXPECT_EQ(results(), (std::vector<uint8_t>{ 0x00, 0x00, 0x00, 4, 0, 2, 2 }));
}

TEST_F(Upd765, WriteDataAndFormat)
{
	specify(true);
	seek(0, 7);
	sense_interrupt();
	command({ 0x45, 0x00, 7, 0, 5, 2, 5, 0x2a, 0xff });
	int written = 0;
	// DIO is clear here, so 0xa0 means the execution phase wants a byte from the CPU.
	while ((upd765_status_r(fdc, 0) & 0xe0) == 0xa0)
		upd765_data_w(fdc, 1, uint8_t(written++ ^ 0x5a));
	EXPECT_EQ(written, 512);
	const std::vector<uint8_t> res = results();
	ASSERT_EQ(res.size(), 7u);
	// Bit 7, end of cylinder, is left out because this write, too, runs to its last sector without
	// terminal count.
	EXPECT_EQ(res[1] & 0x7f, 0x00);
	command({ 0x46, 0x00, 7, 0, 5, 2, 5, 0x2a, 0xff });
	const std::vector<uint8_t> back = read_execution();
	results();
	ASSERT_EQ(back.size(), 512u);
	EXPECT_EQ(back[0], 0x5a);
	EXPECT_EQ(back[511], uint8_t(511 ^ 0x5a));

	// format side 1 of cylinder 7 with 0xE5
	command({ 0x4d, 0x04, 2, 9, 0x50, 0xe5 });
	// Format takes the C, H, R and N of each sector from the CPU, 9 * 4 = 36 bytes; the data field
	// comes from the fill byte in the command.
	for (int s = 1; s <= 9; s++)
		for (uint8_t b : { uint8_t(7), uint8_t(1), uint8_t(s), uint8_t(2) })
		{
			ASSERT_EQ(upd765_status_r(fdc, 0) & 0xe0, 0xa0);
			upd765_data_w(fdc, 1, b);
		}
	EXPECT_EQ(results()[0], 0x04);
	image_unload(drive);
	const std::string file = env.read("disk.img");
	// Side 0, sector 5 starts at (14 * 9 + 4) * 512 = 66560. It still holds the written data, so
	// formatting side 1 left side 0 alone.
	EXPECT_EQ(uint8_t(file[((7 * 2 + 0) * 9 + 4) * 512]), 0x5a);
	for (int s = 0; s < 9; s++)
		EXPECT_EQ(uint8_t(file[((7 * 2 + 1) * 9 + s) * 512 + 100]), 0xe5) << s;
}

TEST_F(Upd765, ScanCommandsCompareTheCpusBytesWithEachSector)
{
	specify(true);
	seek(0, 3);
	sense_interrupt();
	const std::vector<uint8_t> four = expected_sector(3, 0, 4);
	// cmd, r and stp go into the command, and cpu gives byte i of each sector sent. In st2, 0x08
	// is an equal hit, 0x04 is never satisfied and 0 is met without being equal. result_r is the
	// sector where the scan ended, and taken counts the bytes the controller accepted.
	struct row
	{
		const char *name;
		uint8_t cmd, r, stp;
		uint8_t (*cpu)(const std::vector<uint8_t> &four, int i);
		uint8_t st2, result_r;
		int taken;
	} rows[] = {
		// equal: sectors 1-3 differ, 4 is the CPU's data
		{ "equal hit", 0x11, 1, 1, [](const std::vector<uint8_t> &f, int i) { return f[i]; }, 0x08, 4, 4 * 512 },
		// 0xFF from the CPU matches any disk byte
		{ "equal masked", 0x11, 1, 1, [](const std::vector<uint8_t> &, int) { return uint8_t(0xff); }, 0x08, 1, 512 },
		// every disk byte but 0xFF (a match) is at most 0xFE: met, not equal
		{ "low or equal", 0x19, 2, 1, [](const std::vector<uint8_t> &, int) { return uint8_t(0xfe); }, 0x00, 2, 512 },
		// each sector holds a 0 byte, below 1: never met, sectors 1, 3 ... 9
		{ "high or equal miss", 0x1d, 1, 2, [](const std::vector<uint8_t> &, int) { return uint8_t(0x01); }, 0x04, 9, 5 * 512 },
		{ "high or equal hit", 0x1d, 6, 1, [](const std::vector<uint8_t> &, int) { return uint8_t(0x00); }, 0x00, 6, 512 },
		// stepping by 2 from 1 skips sector 4
		{ "equal step 2", 0x11, 1, 2, [](const std::vector<uint8_t> &f, int i) { return f[i]; }, 0x04, 9, 5 * 512 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		command({ t.cmd, 0x00, 3, 0, t.r, 2, 9, 0x2a, t.stp });
		int taken = 0;
		// A track has 9 sectors, so the limit of 10 only keeps a scan that never ends from hanging
		// the test.
		while ((upd765_status_r(fdc, 0) & 0xe0) == 0xa0 && taken < 10 * 512)
		{
			upd765_data_w(fdc, 1, t.cpu(four, taken % 512));
			taken++;
		}
		EXPECT_EQ(taken, t.taken);
		const std::vector<uint8_t> res = results();
		ASSERT_EQ(res.size(), 7u);
		// A scan that finds nothing still ends normally; only ST2 tells the outcomes apart.
		EXPECT_EQ(res[0] & 0xc0, 0x00);
		EXPECT_EQ(res[2], t.st2);
		EXPECT_EQ(res[5], t.result_r);
	}
	// terminal count ends a scan unmatched
	command({ 0x11, 0x00, 3, 0, 1, 2, 9, 0x2a, 0x01 });
	// This byte is 3 * 17 = 51 away from the first byte of sector 1, so the scan can't be
	// satisfied when TC arrives.
	upd765_data_w(fdc, 1, four[0]);
	upd765_tc_w(fdc, 1);
	upd765_tc_w(fdc, 0);
	const std::vector<uint8_t> res = results();
	ASSERT_EQ(res.size(), 7u);
	EXPECT_EQ(res[2], 0x04);
	// the disk is untouched
	command({ 0x46, 0x00, 3, 0, 4, 2, 4, 0x2a, 0xff });
	EXPECT_EQ(read_execution(), four);
	results();
}

TEST_F(Upd765, NotReadyDrivesAreStatusesNotCrashes)
{
	specify(true);
	for (uint8_t unit : { 1, 2, 3 })   // no disk, a tag with no device, no tag
	{
		SCOPED_TRACE(int(unit));
		command({ 0x46, unit, 0, 0, 1, 2, 1, 0x2a, 0xff });
		const std::vector<uint8_t> res = results();
		ASSERT_EQ(res.size(), 7u);
		// 0x40 is abnormal termination and 0x08 not ready, with the unit in the low bits: unit 3
		// gives 0x4b.
		EXPECT_EQ(res[0], 0x48 | unit);
		command({ 0x0f, unit, 5 });
		run_ms(100);
		const std::vector<uint8_t> si = sense_interrupt();
		ASSERT_EQ(si.size(), 2u);
		// A seek on such a unit still finishes and interrupts, which adds seek end, 0x20, to the
		// same bits.
		EXPECT_EQ(si[0], 0x68 | unit);
	}
}

// A D88 image of one sector, track 0 sector 1 (256 bytes), whose track 1
// offset points at the end of the file.
std::vector<uint8_t> short_d88()
{
	std::vector<uint8_t> disk(688, 0);
	std::memcpy(disk.data(), "SHORT", 5);
	const auto le32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; i++) disk[at + size_t(i)] = uint8_t(v >> (8 * i)); };
	// The table of track offsets starts at 32 and has 164 entries of 4 bytes, so the first track
	// follows at 688.
	le32(32, 688);
	std::vector<uint8_t> header(16, 0);
	header[2] = 1;   // R
	header[3] = 1;   // N: 256 bytes
	header[4] = 1;   // one sector on the track
	// The data size is little-endian: 0x00, 0x01 is 256.
	header[14] = 0x00;
	header[15] = 0x01;
	disk.insert(disk.end(), header.begin(), header.end());
	for (int i = 0; i < 256; i++)
		disk.push_back(uint8_t(i ^ 0x5a));
	// The table has one entry per side, so track 1, side 0 is entry 2. Its offset is 688 + 16 +
	// 256 = 960, the file's length.
	le32(32 + 4 * 2, uint32_t(disk.size()));   // track 1, side 0: nothing left
	le32(28, uint32_t(disk.size()));
	return disk;
}

TEST_F(Upd765, ImagesTooShortForTheSectorGiveNotFound)
{
	// SetUp has already put disk.img in this drive, so it is taken out first.
	image_unload(drive);
	ASSERT_TRUE(env.write("short.d88", short_d88()));
	ASSERT_EQ(image_load_existing(drive, "short.d88"), 0) << image_error(drive);
	specify(true);
	struct row { uint8_t track, sector; bool there; };
	// The cases are a sector that exists, one missing from a track that exists, and one on a track
	// with no data behind its offset.
	for (const row r : { row{ 0, 1, true }, row{ 0, 2, false }, row{ 1, 1, false } })
	{
		SCOPED_TRACE(std::to_string(r.track) + "/" + std::to_string(r.sector));
		seek(0, r.track);
		sense_interrupt();
		command({ 0x46, 0x00, r.track, 0, r.sector, 1, r.sector, 0x2a, 0xff });
		const std::vector<uint8_t> data = read_execution();
		const std::vector<uint8_t> res = results();
		ASSERT_EQ(res.size(), 7u);
		if (r.there)
		{
			ASSERT_EQ(data.size(), 256u);
			EXPECT_EQ(data[3], uint8_t(3 ^ 0x5a));
			continue;
		}
		EXPECT_TRUE(data.empty());
		EXPECT_EQ(res[0] & 0xc0, 0x40) << "abnormal termination";
		EXPECT_EQ(res[1] & 0x04, 0x04) << "no data: the sector is not found";
	}
}

TEST_F(Upd765, TheReadyPinModeDecidesWhetherReadyChangesInterrupt)
{
	// The helpers talk to fdc only, so this controller is driven through its registers directly.
	running_device *ready = m.device("ready");
	// after its reset the connected one reports the four drives
	for (int unit = 0; unit < 4; unit++)
	{
		upd765_data_w(ready, 1, 0x08);
		EXPECT_EQ(upd765_data_r(ready, 1), 0xc0 | unit);
		// The cylinder byte must be read too, or the result phase would not end and the next 0x08
		// would not be taken as a command.
		upd765_data_r(ready, 1);
	}
	int_edges.clear();
	upd765_ready_w(fdc, 0);   // not connected: nothing
	EXPECT_TRUE(int_edges.empty());
	EXPECT_EQ(sense_interrupt(), std::vector<uint8_t>{ 0x80 });
	upd765_ready_w(ready, 0);
	upd765_data_w(ready, 1, 0x08);
	EXPECT_EQ(upd765_data_r(ready, 1), 0xc8);   // ready change, not ready, unit 0
	// the RESET input: released, it resets the controller
	upd765_reset_w(fdc, 1);
	upd765_reset_w(fdc, 0);
	EXPECT_EQ(upd765_status_r(fdc, 0), 0x80);
}

} // namespace
