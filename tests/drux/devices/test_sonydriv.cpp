// The Sony 3.5-inch drive: its registers, commands, heads, tach and the
// GCR bytes of the track under the head.
#include "mediatest.h"

#include "drux/devices/sonydriv.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/formats/ap_dsk35.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

const floppy_config sony_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                FLOPPY_STANDARD_5_25_DSDD80, floppy_options_apple35_mac, 0 };

MCONFIG_START(mac_tokens)
	MCONFIG_FLOPPY_SONY_ADD("floppy0", sony_floppy)
	MCONFIG_FLOPPY_SONY_ADD("floppy1", sony_floppy)
MCONFIG_END

uint8_t lines(int ca0, int ca1, int ca2, int lstrb)
{
	return uint8_t((ca0 ? SONY_CA0 : 0) | (ca1 ? SONY_CA1 : 0) | (ca2 ? SONY_CA2 : 0) | (lstrb ? SONY_LSTRB : 0));
}

class SonyDriveTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.boot();
		image_init(machine);
		drive = machine.device("floppy0");
		std::vector<uint8_t> disk(819200);
		for (size_t i = 0; i < disk.size(); i++)
			disk[i] = uint8_t(i / 512);
		env.write("disk.dsk", disk);
		ASSERT_EQ(image_load_existing(drive, "disk.dsk"), 0) << image_error(drive);
		sony_set_enable_lines(drive, 1);
	}
	void TearDown() override { image_unload_all(machine); }

	int status(int ca0, int ca1, int ca2, int sel)
	{
		sony_set_sel_line(drive, sel);
		sony_set_lines(drive, lines(ca0, ca1, ca2, 0));
		return sony_read_status(drive);
	}
	void command(int ca0, int ca1, int ca2, int sel)
	{
		sony_set_sel_line(drive, sel);
		sony_set_lines(drive, lines(ca0, ca1, ca2, 0));
		sony_set_lines(drive, lines(ca0, ca1, ca2, 1));
	}
	// The first address mark's track nibble of the track under the head.
	int next_address_track()
	{
		for (int i = 0; i < 20000; i++)
			if (sony_read_data(drive) == 0xd5 && sony_read_data(drive) == 0xaa && sony_read_data(drive) == 0x96)
				return sony_read_data(drive);
		return -1;
	}

	media_env       env;
	test_machine    machine{ mac_tokens };
	running_device *drive = nullptr;
};

TEST_F(SonyDriveTest, RegistersAndCommands)
{
	EXPECT_STREQ(device_config_get_info_string(drive->baseconfig, DEVICE_INFO_NAME), "Floppy Disk [Sony]");
	// CA1 and LSTRB both set: status 1, data -1
	sony_set_lines(drive, lines(0, 1, 0, 1));
	EXPECT_EQ(sony_read_status(drive), 1);
	EXPECT_EQ(sony_read_data(drive), -1);
	EXPECT_EQ(status(1, 0, 1, 1), 1);   // register 7
	EXPECT_EQ(status(0, 0, 0, 1), 0);   // register 2: a disk is in
	EXPECT_EQ(status(0, 1, 1, 0), 1);   // register 9: two heads

	// register 4 steps on a rising LSTRB only
	const int track = floppy_drive_get_current_track(drive);
	command(1, 0, 0, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), track + 1);
	sony_set_lines(drive, lines(1, 0, 0, 1));
	EXPECT_EQ(floppy_drive_get_current_track(drive), track + 1);

	// command 1 turns the direction towards track 0, where the head stops
	command(1, 0, 0, 1);   // register 1... with SEL: register 6 is no command
	command(0, 0, 1, 0);   // register 1
	for (int i = 0; i < track + 5; i++)
		command(1, 0, 0, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(status(0, 0, 0, 0), 1);   // register 0: the direction bit
	EXPECT_EQ(next_address_track(), 0x96);   // table[0]

	// motor on and off
	command(0, 1, 1, 0);   // register 9: motor off
	EXPECT_EQ(status(0, 1, 0, 0), 1);
	command(0, 1, 0, 0);   // register 8: motor on
	EXPECT_EQ(status(0, 1, 0, 0), 0);

	// eject
	command(1, 1, 1, 0);   // register 13
	EXPECT_FALSE(image_is_mounted(drive));
	EXPECT_EQ(status(0, 0, 0, 1), 1);   // register 2: no disk
	EXPECT_EQ(status(0, 1, 1, 0), 1);   // register 9 without a disk
	EXPECT_EQ(status(0, 1, 1, 1), 0);   // register 11
}

TEST_F(SonyDriveTest, TheSecondDriveWithAOneHeadDisk)
{
	env.write("single.dsk", std::vector<uint8_t>(409600, 0x11));
	running_device *second = machine.device("floppy1");
	ASSERT_EQ(image_load_existing(second, "single.dsk"), 0) << image_error(second);
	sony_set_enable_lines(drive, 2);
	EXPECT_EQ(status(0, 1, 1, 0), 0);   // register 9: one head
	EXPECT_EQ(status(0, 0, 0, 1), 0);   // register 2: a disk is in
	sony_set_enable_lines(drive, 1);
	EXPECT_EQ(status(0, 1, 1, 0), 1);
}

TEST_F(SonyDriveTest, HeadsAndTrackBuffers)
{
	status(1, 0, 0, 0);
	// head 1 through register 3, back through register 1
	EXPECT_EQ(status(0, 0, 1, 1), 0);
	int side_nibble = -1;
	for (int i = 0; i < 20000 && side_nibble < 0; i++)
		if (sony_read_data(drive) == 0xd5 && sony_read_data(drive) == 0xaa && sony_read_data(drive) == 0x96)
		{
			sony_read_data(drive);
			sony_read_data(drive);
			side_nibble = sony_read_data(drive);
		}
	EXPECT_EQ(apple2_disk_byte_value(uint8_t(side_nibble)) & 0x20, 0x20);
	EXPECT_EQ(status(0, 0, 1, 0), 0);   // register 1: head 0
	side_nibble = -1;
	for (int i = 0; i < 20000 && side_nibble < 0; i++)
		if (sony_read_data(drive) == 0xd5 && sony_read_data(drive) == 0xaa && sony_read_data(drive) == 0x96)
		{
			sony_read_data(drive);
			sony_read_data(drive);
			side_nibble = sony_read_data(drive);
		}
	EXPECT_EQ(apple2_disk_byte_value(uint8_t(side_nibble)) & 0x20, 0);

	// disabled drives: status 1 and data -1, while writes still go through
	sony_set_enable_lines(drive, 3);
	EXPECT_EQ(sony_read_status(drive), 1);
	EXPECT_EQ(sony_read_data(drive), -1);
	sony_write_data(drive, 0x00);
	sony_set_enable_lines(drive, 1);
}

TEST_F(SonyDriveTest, TachAtTheZoneSpeeds)
{
	// track 0: 500 rpm, a change every millisecond
	auto tach_at = [&](attoseconds_t at) {
		machine.run_until(attotime_make(0, at));
		return status(1, 1, 0, 1);   // register 14
	};
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	command(0, 0, 1, 0);
	for (int i = 0; i < 90; i++)
		command(1, 0, 0, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 0);
	EXPECT_EQ(tach_at(10 * ms + ms / 2), 0);
	EXPECT_EQ(tach_at(11 * ms + ms / 2), 1);
	EXPECT_EQ(tach_at(12 * ms + ms / 2), 0);

	// track 64 and on: 750 rpm, a change every 2/3 ms
	command(0, 0, 0, 0);
	for (int i = 0; i < 64; i++)
		command(1, 0, 0, 0);
	EXPECT_EQ(floppy_drive_get_current_track(drive), 64);
	EXPECT_EQ(tach_at(20 * ms + ms / 3), 0);
	EXPECT_EQ(tach_at(20 * ms + ms), 1);
	EXPECT_EQ(tach_at(20 * ms + 3 * ms / 2), 0);
}

} // namespace
