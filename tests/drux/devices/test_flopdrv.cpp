// The floppy drive: loading and creating disks, the index pulse, the head,
// write-protect and the sector IDs under the head.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "lib/util/unzip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct line_event
{
	std::string line;
	int         state;
	double      time;
};
// The line callbacks are plain functions without a context argument, so they record into this
// shared list. Tests clear it just before the action whose edges they count.
std::vector<line_event> events;

double now_of(running_device *device)
{
	return attotime_to_double(timer_current_time(device->machine));
}

void idx_line(running_device *device, int state) { events.push_back({ "idx", state, now_of(device) }); }
void tk00_line(running_device *device, int state) { events.push_back({ "tk00", state, now_of(device) }); }
void wpt_line(running_device *device, int state) { events.push_back({ "wpt", state, now_of(device) }); }

// Fails whatever the file holds, which lets a test load a disk that is bound to be refused.
floppy_error seek_identify(floppy_image *, const floppy_format *, int *)
{
	return FLOPPY_ERROR_SEEKERROR;
}

// The sizes expected later follow from the parameter strings: 2 * 80 * 9 * 512 = 737280 bytes for
// "dd" and 1 * 2 * 1 * 300 = 600 for "odd". The null entry ends the list.
const floppy_format drive_formats[] = {
	{ "dd", "img", "Double density", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[80]S[9]L[512]F[1]" },
	{ "odd", "odd", "Odd sectors", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[2]S[1]L[300]F[1]" },
	{ "bad", "bad", "Failing", seek_identify, basicdsk_construct_default, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

floppy_error refuse_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_INVALIDIMAGE;
}

// a format that only reads, ahead of the ones that create
const floppy_format read_first_formats[] = {
	{ "ro", "img", "Read only", seek_identify, refuse_construct, nullptr },
	{ "dd", "img", "Double density", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[80]S[9]L[512]F[1]" },
	{ "odd", "odd", "Odd sectors", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[2]S[1]L[300]F[1]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
};

// clang-format off
const floppy_config drive_config = {
	DEVCB_LINE(idx_line), DEVCB_NULL, DEVCB_LINE(tk00_line), DEVCB_LINE(wpt_line), DEVCB_NULL,
	FLOPPY_STANDARD_5_25_SSDD40, drive_formats, 0
};
// clang-format on
const floppy_config keep_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, drive_formats, 1
};

const floppy_config read_first_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, read_first_formats, 0
};

MCONFIG_START(floppy_tokens)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", drive_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", keep_config)
MCONFIG_END

MCONFIG_START(read_first_tokens)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", read_first_config)
MCONFIG_END

attotime ms(double milliseconds)
{
	// Splits the time into whole seconds and a remainder, as a millisecond is 1e15 attoseconds:
	// 1500 becomes 1 s and 500 * 1e15 attoseconds.
	return attotime_make(seconds_t(milliseconds / 1000), attoseconds_t(std::fmod(milliseconds, 1000.0) * 1e15));
}

std::vector<uint8_t> dd_image()
{
	std::vector<uint8_t> image(737280);
	// Fills each 512-byte sector with its own number modulo 256, so that a single byte read back
	// tells which sector it came from.
	for (size_t i = 0; i < image.size(); i++)
		image[i] = uint8_t(i / 512);
	return image;
}

class FloppyTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The list is global and still holds the edges of the test before, so it is emptied before
		// the machine boots.
		events.clear();
		machine.boot();
		image_init(machine);
		drive = machine.device("floppy0");
		other = machine.device("floppy1");
	}
	void TearDown() override { image_unload_all(machine); }

	std::vector<line_event> lines(const char *name) const
	{
		std::vector<line_event> found;
		for (const auto &e : events)
			if (e.line == name)
				found.push_back(e);
		return found;
	}

	// Members are constructed in this order and destroyed in reverse, so the environment is there
	// before the machine and outlasts it.
	media_env       env;
	test_machine    machine{ floppy_tokens };
	running_device *drive = nullptr;
	running_device *other = nullptr;
};

TEST_F(FloppyTest, TheIndexPulseIsHighForATwentiethOfEachTurn)
{
	// no disk: the motor does not start
	floppy_drive_set_motor_line(drive, 0);
	machine.run_until(ms(300));
	EXPECT_TRUE(lines("idx").empty());

	env.write("disk.img", dd_image());
	ASSERT_EQ(image_load_existing(drive, "disk.img"), 0);
	const double start = now_of(drive);
	floppy_drive_set_motor_line(drive, 0);
	// run_until takes a time on the machine's clock, not a duration, so the 300 ms already run are
	// added to the 450 wanted.
	machine.run_until(ms(300 + 450));
	std::vector<line_event> idx = lines("idx");
	ASSERT_GE(idx.size(), 5u);
	const int expected_state[] = { 1, 0, 1, 0, 1 };
	// A turn takes 200 ms, which is 300 rpm, and a twentieth of it is 10 ms: up at 0, down at 10,
	// up again at 200.
	const double expected_ms[] = { 0, 10, 200, 210, 400 };
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(idx[i].state, expected_state[i]) << i;
		EXPECT_NEAR((idx[i].time - start) * 1000.0, expected_ms[i], 1e-6) << i;
	}

	// at 360 rpm a turn is 166.67 ms, 8.33 of them high
	floppy_drive_set_rpm(drive, 360);
	events.clear();
	machine.run_until(ms(300 + 1200));
	idx = lines("idx");
	ASSERT_GE(idx.size(), 4u);
	// The speed changes in the middle of a turn, so the first edge seen may be either one.
	// Starting from the first rise, the next two edges are its fall and the following rise; with
	// the rise at 1 that reaches index 3, hence the four events asked for above.
	const size_t rise = idx[0].state == 1 ? 0 : 1;
	EXPECT_NEAR((idx[rise + 1].time - idx[rise].time) * 1000.0, 1000.0 / 6.0 / 20.0, 1e-6);
	EXPECT_NEAR((idx[rise + 2].time - idx[rise].time) * 1000.0, 1000.0 / 6.0, 1e-6);

	// stopping the motor brings the next edge at once; the pulses go on
	events.clear();
	const double stop = now_of(drive);
	floppy_drive_set_motor_line(drive, 1);
	machine.run_until(ms(300 + 1600));
	idx = lines("idx");
	ASSERT_GE(idx.size(), 3u);
	EXPECT_NEAR(idx[0].time, stop, 1e-9);
}

// floppy_drive_seek moves by a signed number of tracks from where the head stands. From track 2,
// -5 stops at 0, and from there +100 stops at 41, the drive's last track.
TEST_F(FloppyTest, TheHeadStaysOnTheDrivesTracks)
{
	floppy_drive_seek(drive, 2);
	events.clear();
	floppy_drive_seek(drive, -5);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	ASSERT_EQ(lines("tk00").size(), 1u);
	// The line is active low: 0 means that the head is at track 0.
	EXPECT_EQ(lines("tk00")[0].state, 0);
	EXPECT_EQ(floppy_dskchg_r(drive), 1);
	floppy_drive_seek(drive, 100);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 41);
	EXPECT_EQ(floppy_tk00_r(drive), 1);

	// step pulses move the selected drive on a falling edge
	floppy_drive_seek(drive, -41);
	floppy_ds_w(drive, 0, 0x0e);   // line 0 low: drive 0 selected
	floppy_stp_enable_w(drive, 1);
	floppy_drtn_w(drive, 0);
	// Each round is a rise and a fall but moves the head by one track only. With the direction
	// line at 0 the track number goes up, with 1 it goes down.
	for (int i = 0; i < 3; i++)
	{
		floppy_stp_w(drive, 1);
		floppy_stp_w(drive, 0);
	}
	EXPECT_EQ(floppy_drive_get_current_track(drive), 3);
	floppy_drtn_w(drive, 1);
	floppy_stp_w(drive, 1);
	floppy_stp_w(drive, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 2);
	floppy_ds1_w(drive, 0);   // another drive selected: no more steps
	floppy_stp_w(drive, 1);
	floppy_stp_w(drive, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 2);
	EXPECT_EQ(floppy_drive_index_from_tag(other), 1);
	EXPECT_EQ(floppy_get_device(machine, 1), other);
	EXPECT_EQ(floppy_count(machine), 2);
}

TEST_F(FloppyTest, WriteProtectPulsesWhenADiskGoesIn)
{
	env.write("disk.img", dd_image());
	ASSERT_TRUE(write_zip_of_texts(env.path("locked.zip"), { { "disk.img", std::string(737280, 'x') } }));
	// The level expected once the pulse is over: 1 for a plain file, which can be written, and 0
	// for a disk inside a zip, which stays protected.
	const struct { const char *path; int after; } cases[] = { { "disk.img", 1 }, { "locked.zip", 0 } };
	double t = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.path);
		events.clear();
		ASSERT_EQ(image_load_existing(drive, c.path), 0);
		EXPECT_EQ(floppy_wpt_r(drive), 0);
		// The 300 ms run here outlast the quarter-second pulse, so the line has settled when it is
		// read. The running total t is needed because each case continues on the same clock.
		machine.run_until(ms(t += 300));
		EXPECT_EQ(floppy_wpt_r(drive), c.after);
		const std::vector<line_event> wpt = lines("wpt");
		ASSERT_EQ(wpt.size(), 2u);
		EXPECT_EQ(wpt[0].state, 0);
		EXPECT_EQ(wpt[1].state, c.after);
		EXPECT_NEAR(wpt[1].time - wpt[0].time, 0.25, 1e-9);
		image_unload(drive);
		EXPECT_EQ(floppy_dskchg_r(drive), 0);
		machine.run_until(ms(t += 300));
		EXPECT_EQ(floppy_wpt_r(drive), 1);
	}
	// closed archives stay cached under the name they were opened by
	zip_file_purge_cache();

	// a load that fails with a seek error sets no image error, but still pulses
	env.write("disk.bad", "anything");
	events.clear();
	EXPECT_EQ(image_load_existing(drive, "disk.bad"), 1);
	// No time has been run since the load, so only the first edge of the pulse can be in the list.
	EXPECT_EQ(lines("wpt").size(), 1u);
	EXPECT_EQ(floppy_drive_get_flopimg(drive), nullptr);
}

TEST_F(FloppyTest, SectorIdsComeRoundInOrder)
{
	env.write("disk.img", dd_image());
	ASSERT_EQ(image_load_existing(other, "disk.img"), 0);
	floppy_drive_seek(other, 3);
	chrn_id id;
	// The second round shows that sector 1 follows sector 9 again.
	for (int round = 0; round < 2; round++)
		for (int i = 0; i < 9; i++)
		{
			ASSERT_EQ(floppy_drive_get_next_id(other, 1, &id), 1);
			// data_id counts from 0 and is what the read and write calls take, while R is the
			// number in the sector's ID and counts from 1.
			EXPECT_EQ(id.data_id, i);
			EXPECT_EQ(id.C, 3);
			EXPECT_EQ(id.H, 1);
			EXPECT_EQ(id.R, i + 1);
			// The size code for 512 bytes, as 128 << 2 = 512.
			EXPECT_EQ(id.N, 2);
			EXPECT_EQ(floppy_drive_get_flag_state(other, FLOPPY_DRIVE_INDEX) != 0, i == 8) << i;
		}
	uint8_t sector[512];
	floppy_drive_read_sector_data(other, 1, 4, sector, sizeof(sector));
	// The image holds both sides of a track before the next track, so track 3, side 1, data_id 4
	// is sector (3 * 2 + 1) * 9 + 4 = 67, and dd_image filled it with 67.
	EXPECT_EQ(sector[0], uint8_t(((3 * 2 + 1) * 9 + 4)));

	// the drive keeps its 83 tracks; past the disk's 80 there are no sectors
	floppy_drive_seek(other, 79);
	// 3 + 79 = 82, the last of the tracks numbered from 0.
	EXPECT_EQ(floppy_drive_get_current_track(other), 82);
	EXPECT_EQ(floppy_drive_get_next_id(other, 0, &id), 0);
	EXPECT_NE(floppy_drive_get_flag_state(other, FLOPPY_DRIVE_INDEX), 0);

	// sizes other than 128 to 1024 get code 0
	env.write("odd.odd", std::string(600, 'o'));
	ASSERT_EQ(image_load_existing(drive, "odd.odd"), 0);
	ASSERT_EQ(floppy_drive_get_next_id(drive, 0, &id), 1);
	EXPECT_EQ(id.N, 0);
}

TEST_F(FloppyTest, ANewDiskIsCreatedFormattedAndKept)
{
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), "img,odd,bad");
	EXPECT_EQ(device_config_get_info_int(drive->baseconfig, IMAGE_INFO_CREATABLE), 1);
	EXPECT_EQ(device_config_get_info_int(drive->baseconfig, IMAGE_INFO_CREATE_OPTCOUNT), 3);
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, IMAGE_INFO_CREATE_OPTDESC + 1), "Odd sectors");

	ASSERT_EQ(image_create(drive, "new.img", image_device_get_indexed_format(drive, 0), nullptr), 0);
	EXPECT_EQ(floppy_get_tracks_per_disk(floppy_drive_get_flopimg(drive)), 80);
	uint8_t sector[512];
	for (int i = 0; i < 512; i++)
		sector[i] = uint8_t(i ^ 0x5a);
	floppy_drive_seek(drive, 10);
	floppy_drive_write_sector_data(drive, 0, 2, sector, sizeof(sector), 0);
	// The file is examined only after the unload, and the image is then loaded afresh, so the
	// comparison below covers what reached the file rather than what was in memory.
	image_unload(drive);
	EXPECT_EQ(env.read("new.img").size(), 737280u);

	ASSERT_EQ(image_load_existing(drive, "new.img"), 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 10);   // the head did not move
	// Moves by no tracks, not to track 0: the head has to stay on track 10, where the sector was
	// written.
	floppy_drive_seek(drive, 0);
	uint8_t back[512] = {};
	floppy_drive_read_sector_data(drive, 0, 2, back, sizeof(back));
	EXPECT_EQ(std::memcmp(sector, back, sizeof(back)), 0);
}

// The creation formats are the ones with parameters, counted as the slot
// lists them: a format that only reads ahead of them is not the first.
TEST(FloppyCreate, ANewDiskTakesTheCreationFormatsInTheSlotsOrder)
{
	media_env env;
	test_machine machine{ read_first_tokens };
	machine.boot();
	image_init(machine);
	running_device *drive = machine.device("floppy0");
	const struct
	{
		const char *file;
		int         format;   // in the slot's list; -1 for the default (the file manager's)
		size_t      bytes;
	} cases[] = { { "default.img", -1, 737280 }, { "first.img", 0, 737280 }, { "second.odd", 1, 600 } };
	// The file size tells which format made the disk. Picking "ro" would show as well, since its
	// construct function returns an error and image_create would not give 0.
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		const image_device_format *format = c.format < 0 ? nullptr : image_device_get_indexed_format(drive, c.format);
		ASSERT_EQ(image_create(drive, c.file, format, nullptr), 0) << image_error(drive);
		image_unload(drive);
		EXPECT_EQ(env.read(c.file).size(), c.bytes);
	}
	// There is no fixture here to unload the images when the test ends.
	image_unload_all(machine);
}

} // namespace
