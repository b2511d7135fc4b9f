// The Apple 5.25-inch drive: byte transfers and their read cycle, the
// track written back, the stepper phases and the enable mask.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/devices/appldriv.h"
#include "drux/formats/ap2_dsk.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

const floppy_config apple_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_SSDD40, floppy_options_apple2, 0 };

MCONFIG_START(apple2_tokens)
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", apple_floppy, 15, 16)
	MCONFIG_FLOPPY_APPLE_ADD("floppy1", apple_floppy, 1, 4)
MCONFIG_END

// A nibble image whose byte i of track t is (t x 16 + i) with bit 7 set.
std::vector<uint8_t> nibbles()
{
	std::vector<uint8_t> d(232960);
	for (size_t i = 0; i < d.size(); i++)
		d[i] = uint8_t(0x80 | ((i / 6656) * 16 + i % 6656));
	return d;
}

class AppleDriveTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.boot();
		image_init(machine);
		drive0 = machine.device("floppy0");
		drive1 = machine.device("floppy1");
		env.write("disk.nib", nibbles());
		ASSERT_EQ(image_load_existing(drive0, "disk.nib"), 0) << image_error(drive0);
	}
	void TearDown() override { image_unload_all(machine); }

	// the controller's view: any device of the machine
	running_device *ctrl() const { return drive0; }

	media_env       env;
	test_machine    machine{ apple2_tokens };
	running_device *drive0 = nullptr;
	running_device *drive1 = nullptr;
};

TEST_F(AppleDriveTest, InformationAndTheEnableMask)
{
	EXPECT_STREQ(device_config_get_info_string(drive0->baseconfig, DEVICE_INFO_NAME), "Floppy Disk [Apple]");
	EXPECT_EQ(apple525_get_count(machine), 2);
	// loading leaves the head on track 17
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 17);
	// no drive enabled: FF and not protected
	apple525_set_enable_lines(ctrl(), 0);
	EXPECT_EQ(apple525_read_data(ctrl()), 0xff);
	EXPECT_EQ(apple525_read_status(ctrl()), 0);
	// the second drive has no disk, which counts as protected
	apple525_set_enable_lines(ctrl(), 2);
	EXPECT_EQ(apple525_read_data(ctrl()), 0xff);
	EXPECT_EQ(apple525_read_status(ctrl()), 1);
}

TEST_F(AppleDriveTest, ReadCycles)
{
	apple525_set_enable_lines(ctrl(), 1);
	std::vector<int> reads;
	for (int i = 0; i < 32; i++)
		reads.push_back(apple525_read_data(ctrl()));
	// one read of every sixteen gives 0 and leaves the position
	EXPECT_EQ(reads[13], 0x80 | ((17 * 16 + 13) & 0x7f));
	EXPECT_EQ(reads[14], 0);
	EXPECT_EQ(reads[15], 0x80 | ((17 * 16 + 14) & 0x7f));
	EXPECT_EQ(reads[30], 0);
	EXPECT_EQ(reads[31], 0x80 | ((17 * 16 + 29) & 0x7f));

	// the Apple III cycle: three reads of every four give 0
	env.write("other.nib", nibbles());
	ASSERT_EQ(image_load_existing(drive1, "other.nib"), 0);
	apple525_set_enable_lines(ctrl(), 2);
	std::vector<int> slow;
	for (int i = 0; i < 8; i++)
		slow.push_back(apple525_read_data(ctrl()));
	EXPECT_EQ(slow, (std::vector<int>{ 0, 0, 0, 0x80 | ((17 * 16) & 0x7f), 0, 0, 0, 0x80 | ((17 * 16 + 1) & 0x7f) }));
}

TEST_F(AppleDriveTest, WritesReturnTheOldByteAndGoBackEveryBlock)
{
	apple525_set_enable_lines(ctrl(), 1);
	// a write returns nothing to the controller; the first byte is written
	apple525_write_data(ctrl(), 0xd5);
	for (int i = 1; i < 415; i++)
		apple525_write_data(ctrl(), 0xaa);
	const size_t track17 = 17 * 6656;
	EXPECT_NE(env.read("disk.nib")[track17], char(0xd5));
	apple525_write_data(ctrl(), 0xab);   // the 416th
	EXPECT_EQ(uint8_t(env.read("disk.nib")[track17]), 0xd5);
	EXPECT_EQ(uint8_t(env.read("disk.nib")[track17 + 415]), 0xab);
}

TEST_F(AppleDriveTest, PhasesMoveTheHeadByHalfTracks)
{
	apple525_set_enable_lines(ctrl(), 1);
	floppy_drive_seek(drive0, -999);
	apple525_set_lines(ctrl(), 0x01);
	apple525_set_lines(ctrl(), 0x03);   // position 1: track 0, upper half
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 0);
	apple525_set_lines(ctrl(), 0x02);   // a smaller value: no move
	apple525_set_lines(ctrl(), 0x06);   // position 2: track 1
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 1);
	// the track under the head is read after the move
	EXPECT_EQ(apple525_read_data(ctrl()), 0x80 | 16);

	// below position 0 the head stays
	floppy_drive_seek(drive0, -999);
	apple525_set_lines(ctrl(), 0x00);
	apple525_set_lines(ctrl(), 0x08);   // phase 3 from position 0: one half track out
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 0);
	apple525_set_lines(ctrl(), 0x00);
	apple525_set_lines(ctrl(), 0x02);   // phase 1: one half track in, to position 1
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 0);

	// up to track 34's upper half and no further
	for (int step = 0; step < 80; step++)
	{
		apple525_set_lines(ctrl(), 0x00);
		apple525_set_lines(ctrl(), uint8_t(1 << ((step + 2) & 3)));
	}
	EXPECT_EQ(floppy_drive_get_current_track(drive0), 34);
}

TEST_F(AppleDriveTest, WriteProtectSense)
{
	ASSERT_TRUE(env.write("ro.zip", make_zip({ { "disk.nib", nibbles() } })));
	ASSERT_EQ(image_load_existing(drive1, "ro.zip"), 0) << image_error(drive1);
	apple525_set_enable_lines(ctrl(), 1);
	EXPECT_EQ(apple525_read_status(ctrl()), 0);
	apple525_set_enable_lines(ctrl(), 3);
	EXPECT_EQ(apple525_read_status(ctrl()), 1);
}

} // namespace
