// The Intel 8271 on a disk image made in the test, driven through its
// registers as a disc filing system drives it: specify, seek, reads and
// writes in both modes, read ID, verify, format, the special registers,
// the error results and a save state taken in the middle of a read.
#include "mediatest.h"
#include "statefile.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/i8271.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> int_edges;
void int_w(running_device *, int state) { int_edges.push_back(state); }
int drq_rises = 0;
void drq_w(running_device *, int state) { drq_rises += state; }

constexpr int TRACKS = 40, SECTORS = 10, LENGTH = 256;
constexpr int DELETED_TRACK = 2, DELETED_SECTOR = 4;

// One side, 40 tracks of ten 256-byte sectors numbered from 0; sector 4 of
// track 2 carries a deleted data mark.
unsigned long deleted_mark(floppy_image *, const basicdsk_geometry *, int track, int, int sector)
{
	return track == DELETED_TRACK && sector == DELETED_SECTOR ? ID_FLAG_DELETED_DATA : 0;
}
floppy_error test_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	basicdsk_geometry geometry = {};
	geometry.heads = 1;
	geometry.tracks = TRACKS;
	geometry.sectors = SECTORS;
	geometry.first_sector_id = 0;
	geometry.sector_length = LENGTH;
	geometry.get_ddam = deleted_mark;
	return basicdsk_construct(floppy, &geometry);
}
const floppy_format test_formats[] = {
	{ "ssd", "ssd", "Test disk", basicdsk_identify_default, test_construct, "H[1]T[40]S[10]L[256]F[0]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};
const floppy_config drive_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD40, test_formats, 0
};
const i8271_interface fdc_intf = { DEVCB_LINE(int_w), DEVCB_LINE(drq_w), { "floppy0", "floppy1" } };

MCONFIG_START(fdc_tokens)
	MCONFIG_I8271_ADD("i8271", fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", drive_config)
MCONFIG_END

uint8_t pattern(int track, int sector, int i) { return uint8_t(track * 7 + sector * 13 + i); }

std::vector<uint8_t> make_disk()
{
	std::vector<uint8_t> disk;
	for (int t = 0; t < TRACKS; t++)
		for (int s = 0; s < SECTORS; s++)
			for (int i = 0; i < LENGTH; i++)
				disk.push_back(pattern(t, s, i));
	return disk;
}

std::vector<uint8_t> expected(int track, int first, int count)
{
	std::vector<uint8_t> v;
	for (int s = first; s < first + count; s++)
		for (int i = 0; i < LENGTH; i++)
			v.push_back(pattern(track, s, i));
	return v;
}

std::vector<uint8_t> first_bytes(const std::vector<uint8_t> &v, size_t n)
{
	return std::vector<uint8_t>(v.begin(), v.begin() + std::ptrdiff_t(n));
}

enum : uint8_t
{
	BUSY = 0x80, RESULT_FULL = 0x10, INT = 0x08, DATA_REQUEST = 0x04,
	DRIVE0 = 0x40, DRIVE1 = 0x80,
	SIZE_256 = 0x20   // N = 1 in the size/count parameter
};

class I8271Chip : public ::testing::Test
{
protected:
	void SetUp() override
	{
		int_edges.clear();
		drq_rises = 0;
		ASSERT_TRUE(env.write("disk.ssd", make_disk()));
		m.capture_log();
		m.boot();
		image_init(m);
		fdc = m.device("i8271");
		drive = m.device("floppy0");
		ASSERT_EQ(image_load_existing(drive, "disk.ssd"), 0) << image_error(drive);
		// step 2 ms, settle 4 ms; no bad tracks; non-DMA mode
		command(0x35, { 0x0d, 1, 2, 0 });
		command(0x35, { 0x10, 0xff, 0xff, 0 });
		command(0x3a, { 0x17, 0xc1 });
		EXPECT_EQ(i8271_r(fdc, 0), 0x00);
		int_edges.clear();
	}
	void TearDown() override { image_unload_all(m); }

	void run_us(int64_t n) { m.run_until(attotime_add(m.now(), attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000)))); }
	void command(uint8_t cmd, std::vector<uint8_t> params)
	{
		i8271_w(fdc, 0, cmd);
		for (uint8_t p : params)
			i8271_w(fdc, 1, p);
	}
	// Runs until the command is no longer busy (at most a second); the result.
	uint8_t wait_result()
	{
		for (int n = 0; n < 100000 && (i8271_r(fdc, 0) & BUSY); n++)
			run_us(10);
		EXPECT_EQ(i8271_r(fdc, 0) & BUSY, 0);
		return i8271_r(fdc, 1);
	}
	// A non-DMA transfer as an interrupt handler does it: each time the data
	// request is up the byte is taken (reads) or given (writes), until the
	// command ends; then the result, with the status it ended with.
	uint8_t transfer(std::vector<uint8_t> *bytes, bool write, uint8_t *status = nullptr, size_t stop_after = SIZE_MAX)
	{
		size_t given = 0;
		for (int n = 0; n < 1000000; n++)
		{
			const uint8_t st = i8271_r(fdc, 0);
			if (st & DATA_REQUEST)
			{
				EXPECT_EQ(st & INT, INT);
				EXPECT_EQ(int_edges.back(), 1);
				if (write)
					i8271_data_w(fdc, 0, (*bytes)[given++]);
				else
					bytes->push_back(i8271_data_r(fdc, 0));
				EXPECT_EQ(i8271_r(fdc, 0) & (DATA_REQUEST | INT), 0);
				if (--stop_after == 0)
					return 0xff;
			}
			else if (!(st & BUSY))
			{
				if (status != nullptr)
					*status = st;
				return i8271_r(fdc, 1);
			}
			else
				run_us(8);
		}
		ADD_FAILURE() << "the command never ended";
		return 0xff;
	}
	uint8_t read_sectors(int track, int sector, int count, std::vector<uint8_t> *bytes, uint8_t cmd = 0x13)
	{
		command(uint8_t(DRIVE0 | cmd), { uint8_t(track), uint8_t(sector), uint8_t(SIZE_256 | count) });
		return transfer(bytes, false);
	}
	uint8_t special(uint8_t reg)
	{
		command(0x3d, { reg });
		return wait_result();
	}

	media_env env;
	test_machine m{ fdc_tokens };
	running_device *fdc = nullptr;
	running_device *drive = nullptr;
};

TEST_F(I8271Chip, SeekStepsAtTheSpecifiedRateAndInterrupts)
{
	command(DRIVE0 | 0x29, { 10 });
	EXPECT_EQ(i8271_r(fdc, 0), BUSY);
	run_us(23000);   // ten steps of 2 ms and 4 ms to settle
	EXPECT_EQ(i8271_r(fdc, 0), BUSY);
	EXPECT_TRUE(int_edges.empty());
	run_us(2000);
	EXPECT_EQ(i8271_r(fdc, 0), RESULT_FULL | INT);
	EXPECT_EQ(int_edges, std::vector<int>{ 1 });
	EXPECT_EQ(i8271_r(fdc, 1), 0x00);
	EXPECT_EQ(i8271_r(fdc, 0), 0x00);   // the result read clears the interrupt
	EXPECT_EQ(int_edges, (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(floppy_drive_get_current_track(drive), 10);
	EXPECT_EQ(special(0x12), 10);

	// a seek to track 0 steps out until the drive says track 0
	command(DRIVE0 | 0x29, { 0 });
	EXPECT_EQ(wait_result(), 0x00);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);

	// logical tracks pass over the bad tracks: 4 lies beyond bad track 3
	command(0x35, { 0x10, 3, 0xff, 0 });
	command(DRIVE0 | 0x29, { 4 });
	EXPECT_EQ(wait_result(), 0x00);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 5);
}

TEST_F(I8271Chip, ReadsSectorsInNonDmaModeWithAnInterruptForEachByte)
{
	std::vector<uint8_t> bytes;
	uint8_t status = 0;
	command(DRIVE0 | 0x12, { 5, 3 });   // 128 bytes of sector 3 on track 5
	EXPECT_EQ(transfer(&bytes, false, &status), 0x00);
	EXPECT_EQ(status, RESULT_FULL | INT);
	EXPECT_EQ(bytes, first_bytes(expected(5, 3, 1), 128));
	EXPECT_EQ(floppy_drive_get_current_track(drive), 5);   // the implied seek
	// each byte's interrupt, then the result's, each cleared in turn
	EXPECT_EQ(int_edges.size(), 2 * 128 + 2);
	EXPECT_EQ(drq_rises, 0);

	// three 256-byte sectors from 7 on track 20; from 8: 8, 9, then no sector 10
	bytes.clear();
	EXPECT_EQ(read_sectors(20, 7, 3, &bytes), 0x00);
	EXPECT_EQ(bytes, expected(20, 7, 3));
	bytes.clear();
	EXPECT_EQ(read_sectors(20, 8, 3, &bytes), 0x18);
	EXPECT_EQ(bytes, expected(20, 8, 2));
}

TEST_F(I8271Chip, DmaModeRaisesTheDmaRequestForEachByte)
{
	command(0x3a, { 0x17, 0xc0 });
	command(DRIVE0 | 0x13, { 1, 0, SIZE_256 | 1 });
	std::vector<uint8_t> bytes;
	for (int n = 0; n < 100000 && (i8271_r(fdc, 0) & BUSY); n++)
	{
		const int before = drq_rises;
		run_us(8);
		if (drq_rises != before)
			bytes.push_back(i8271_data_r(fdc, 0));
		EXPECT_EQ(i8271_r(fdc, 0) & DATA_REQUEST, 0);
	}
	EXPECT_EQ(i8271_r(fdc, 1), 0x00);
	EXPECT_EQ(bytes, expected(1, 0, 1));
	EXPECT_EQ(int_edges, (std::vector<int>{ 1, 0 }));   // only the result's
}

TEST_F(I8271Chip, WrittenSectorsReadBack)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 2 * LENGTH; i++)
		data.push_back(uint8_t(0xa0 ^ i));
	command(DRIVE0 | 0x0b, { 7, 8, SIZE_256 | 2 });
	EXPECT_EQ(transfer(&data, true), 0x00);
	std::vector<uint8_t> back;
	EXPECT_EQ(read_sectors(7, 7, 3, &back), 0x00);
	std::vector<uint8_t> want = expected(7, 7, 1);
	want.insert(want.end(), data.begin(), data.end());
	EXPECT_EQ(back, want);

	// a 512-byte transfer to a 256-byte sector keeps to that sector
	std::vector<uint8_t> long_data(512, 0x3c);
	command(DRIVE0 | 0x0b, { 8, 3, 0x40 | 1 });
	EXPECT_EQ(transfer(&long_data, true), 0x00);
	back.clear();
	EXPECT_EQ(read_sectors(8, 3, 2, &back), 0x00);
	want = std::vector<uint8_t>(LENGTH, 0x3c);
	const std::vector<uint8_t> next = expected(8, 4, 1);
	want.insert(want.end(), next.begin(), next.end());
	EXPECT_EQ(back, want);

	// and on the image
	image_unload_all(m);
	const std::string file = env.read("disk.ssd");
	EXPECT_EQ(uint8_t(file[(7 * SECTORS + 8) * LENGTH]), data[0]);
	EXPECT_EQ(uint8_t(file[(7 * SECTORS + 10) * LENGTH - 1]), data.back());
	EXPECT_EQ(uint8_t(file[(7 * SECTORS + 10) * LENGTH]), pattern(8, 0, 0));
}

TEST_F(I8271Chip, ReadIdVerifyAndFormat)
{
	std::vector<uint8_t> ids;
	command(DRIVE0 | 0x1b, { 12, 0, 3 });
	EXPECT_EQ(transfer(&ids, false), 0x00);
	ASSERT_EQ(ids.size(), 12u);
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(ids[4 * i], 12);       // track
		EXPECT_EQ(ids[4 * i + 1], 0);    // head
		EXPECT_EQ(ids[4 * i + 3], 1);    // 256 bytes
		if (i > 0)
		{
			EXPECT_EQ(ids[4 * i + 2], (ids[4 * i - 2] + 1) % SECTORS);   // in turn
		}
	}

	command(DRIVE0 | 0x1f, { 12, 0, SIZE_256 | 10 });
	EXPECT_EQ(wait_result(), 0x00);
	command(DRIVE0 | 0x1f, { 12, 5, SIZE_256 | 6 });
	EXPECT_EQ(wait_result(), 0x18);

	// format track 9: ten IDs in, every data field filled with 0xE5
	std::vector<uint8_t> format;
	for (int s = 0; s < SECTORS; s++)
		format.insert(format.end(), { 9, 0, uint8_t(s), 1 });
	command(DRIVE0 | 0x23, { 9, 0x10, SIZE_256 | SECTORS, 0x00, 0x10 });
	EXPECT_EQ(transfer(&format, true), 0x00);
	std::vector<uint8_t> back;
	EXPECT_EQ(read_sectors(9, 0, SECTORS, &back), 0x00);
	EXPECT_EQ(back, std::vector<uint8_t>(SECTORS * LENGTH, 0xe5));
}

TEST_F(I8271Chip, DeletedDataEndsAReadDataButNotAReadAll)
{
	std::vector<uint8_t> bytes;
	EXPECT_EQ(read_sectors(DELETED_TRACK, 3, 3, &bytes), 0x20);
	EXPECT_EQ(bytes, expected(DELETED_TRACK, 3, 2));
	bytes.clear();
	EXPECT_EQ(read_sectors(DELETED_TRACK, 3, 3, &bytes, 0x17), 0x20);
	EXPECT_EQ(bytes, expected(DELETED_TRACK, 3, 3));
	bytes.clear();
	EXPECT_EQ(read_sectors(DELETED_TRACK, 0, 2, &bytes), 0x00);
}

TEST_F(I8271Chip, ErrorResults)
{
	std::vector<uint8_t> bytes;
	// a sector the track does not have
	EXPECT_EQ(read_sectors(5, 12, 1, &bytes), 0x18);
	EXPECT_TRUE(bytes.empty());
	EXPECT_EQ(int_edges.back(), 0);   // raised with the result, cleared by reading it
	// drive 1 holds no disk
	command(DRIVE1 | 0x13, { 5, 0, SIZE_256 | 1 });
	EXPECT_EQ(wait_result(), 0x10);
	command(DRIVE1 | 0x29, { 5 });
	EXPECT_EQ(wait_result(), 0x10);
	// a protected disk takes no writes, nor a format; the drive status shows it
	image_make_readonly(drive);
	command(DRIVE0 | 0x0a, { 5, 0 });
	EXPECT_EQ(wait_result(), 0x12);
	command(DRIVE0 | 0x23, { 5, 0x10, SIZE_256 | SECTORS, 0x00, 0x10 });
	EXPECT_EQ(wait_result(), 0x12);
	command(DRIVE0 | 0x2c, {});
	EXPECT_EQ(i8271_r(fdc, 1) & 0x08, 0x08);
	// a byte not taken in time
	command(DRIVE0 | 0x13, { 5, 0, SIZE_256 | 1 });
	EXPECT_EQ(transfer(&bytes, false, nullptr, 10), 0xff);
	run_us(1000);
	EXPECT_EQ(wait_result(), 0x0a);
	EXPECT_EQ(bytes, first_bytes(expected(5, 0, 1), 10));
}

TEST_F(I8271Chip, StatusCommandsAndSpecialRegistersAnswerWithoutAnInterrupt)
{
	command(DRIVE0 | 0x2c, {});
	EXPECT_EQ(i8271_r(fdc, 0), RESULT_FULL);
	EXPECT_EQ(i8271_r(fdc, 1) & 0x4e, 0x06);   // drive 0 ready, track 0; drive 1 not ready; not protected
	command(0x3a, { 0x23, 0x20 });   // side 1
	EXPECT_EQ(special(0x23), 0x20);
	command(0x3a, { 0x06, 0x5a });
	EXPECT_EQ(special(0x06), 0x5a);
	EXPECT_EQ(special(0x17), 0xc1);
	EXPECT_TRUE(int_edges.empty());
}

TEST_F(I8271Chip, UnknownCommandsStrayParametersAndResetAreHarmless)
{
	i8271_w(fdc, 0, 0x3f);
	EXPECT_EQ(i8271_r(fdc, 0), 0x00);
	i8271_w(fdc, 1, 0x12);
	EXPECT_EQ(i8271_r(fdc, 0), 0x00);
	EXPECT_NE(m.log_text().find("i8271: unknown command 3f ignored\n"), std::string::npos) << m.log_text();
	EXPECT_NE(m.log_text().find("i8271: parameter 12 with no command waiting, ignored\n"), std::string::npos);
	EXPECT_TRUE(int_edges.empty());
	command(DRIVE0 | 0x29, { 3 });
	EXPECT_EQ(wait_result(), 0x00);

	// a reset in the middle of a read ends it, and holds the chip while set
	command(DRIVE0 | 0x13, { 5, 0, SIZE_256 | 1 });
	run_us(2000);
	i8271_w(fdc, 2, 1);
	EXPECT_EQ(i8271_r(fdc, 0), 0x00);
	EXPECT_EQ(int_edges.back(), 0);
	i8271_w(fdc, 0, DRIVE0 | 0x2c);
	EXPECT_EQ(i8271_r(fdc, 0), 0x00);
	i8271_w(fdc, 2, 0);
	i8271_w(fdc, 0, DRIVE0 | 0x2c);
	EXPECT_EQ(i8271_r(fdc, 0), RESULT_FULL);
	run_us(100000);
	EXPECT_EQ(int_edges.back(), 0);
}

TEST_F(I8271Chip, SaveStateInTheMiddleOfARead)
{
	command(DRIVE0 | 0x13, { 6, 2, SIZE_256 | 2 });
	std::vector<uint8_t> head;
	EXPECT_EQ(transfer(&head, false, nullptr, 300), 0xff);
	save_state_file(m, "read.sta");
	std::vector<uint8_t> first = head, second = head;
	EXPECT_EQ(transfer(&first, false), 0x00);
	EXPECT_EQ(first, expected(6, 2, 2));

	command(DRIVE0 | 0x29, { 30 });   // elsewhere, before the load
	EXPECT_EQ(wait_result(), 0x00);
	load_state_file(m, "read.sta");
	EXPECT_EQ(i8271_r(fdc, 0) & BUSY, BUSY);
	EXPECT_EQ(transfer(&second, false), 0x00);
	EXPECT_EQ(second, first);
}

} // namespace
