// The CDTV's CD-ROM drive on a machine with a CD image and CD audio: the
// status, TOC and read commands with their lines, the command gate, audio
// ranges and the subcode signal, unknown commands kept to the buffer.
#include "mediatest.h"

#include "cdimage.h"
#include "drux/devices/chd_cd.h"
#include "drux/machine/matsucd.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

MCONFIG_START(drive_config)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
MCONFIG_END

std::vector<std::string> lines;
void data_ready(running_machine *, int level) { lines.push_back(level ? "D1" : "D0"); }
void status_changed(running_machine *, int level) { lines.push_back(level ? "S1" : "S0"); }
void subcode_ready(running_machine *, int level) { lines.push_back(level ? "Q1" : "Q0"); }

class MatsucdTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		lines.clear();
		machine.capture_log().start_with_streams();
		matsucd_init(machine.device("cdrom"), "cdda");   // its timers while registration is open
		machine.reset();
		image_init(machine);
	}
	void TearDown() override { image_unload_all(machine); }

	// A data track of four frames (frame f filled with 0x10 + f) and an
	// audio track of 150 frames in the drive, which takes it at the first
	// command byte; the lines active.
	void insert(bool disc = true)
	{
		if (disc)
		{
			ASSERT_TRUE(write_cd_image(env.path("disc.chd"), { { "MODE1", 4, false }, { "AUDIO", 150, false } },
			                           [](uint32_t lba, uint8_t *frame) { std::memset(frame, 0x10 + int(lba), 2048); }));
			ASSERT_EQ(image_load_existing(machine.device("cdrom"), "disc.chd"), 0);
		}
		matsucd_set_data_ready_callback(data_ready);
		matsucd_set_status_changed_callback(status_changed);
		matsucd_set_subcode_ready_callback(subcode_ready);
		matsucd_enable_w(0);
		matsucd_cmd_w(0);
	}

	void send(std::vector<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
			matsucd_command_w(machine, b);
	}

	std::vector<uint8_t> response(int n)
	{
		std::vector<uint8_t> out;
		for (int i = 0; i < n; i++)
			out.push_back(matsucd_response_r(machine));
		return out;
	}

	media_env env;
	test_machine machine{ drive_config };
};

TEST_F(MatsucdTest, StatusTocAndSectorReads)
{
	insert();
	send({ 0x81 });
	EXPECT_EQ(response(1), std::vector<uint8_t>{ 0x41 });   // ready, disc present
	// the status changed (status-enable low for 1 ms), then data ready was pulsed
	EXPECT_EQ(lines, (std::vector<std::string>{ "S0", "D1", "D0" }));
	EXPECT_EQ(matsucd_get_status_enabled(), 1);
	machine.run_until(attotime_add(machine.now(), attotime_in_hz(500)));
	EXPECT_EQ(matsucd_get_status_enabled(), 0);
	EXPECT_EQ(lines.back(), "S1");

	send({ 0x8a, 0x02, 0x02, 0, 0, 0, 0 });   // track 2 in MSF
	EXPECT_EQ(response(8), (std::vector<uint8_t>{ 0, 0x10, 2, 0, 0, 0, 0, 4 }));
	send({ 0x8a, 0x00, 0x00, 0, 0, 0, 0 });   // entry 0: the count and the lead-out as an LBA
	EXPECT_EQ(response(8), (std::vector<uint8_t>{ 0, 0x14, 0, 2, 0, 0, 0, 154 }));
	send({ 0x89, 0, 0, 0, 0, 0, 0 });
	EXPECT_EQ(response(5), (std::vector<uint8_t>{ 1, 2, 0, 2, 4 }));

	send({ 0x84, 0, 0x08, 0x00, 0, 0, 0 });   // 2,048-byte sectors
	send({ 0x02, 0, 0, 1, 0, 2, 0 });         // two sectors from 1
	uint8_t byte = 0;
	for (int i = 0; i < 2048; i++)
	{
		ASSERT_EQ(matsucd_get_next_byte(&byte), 0);
		ASSERT_EQ(byte, 0x11) << i;
	}
	EXPECT_EQ(matsucd_get_next_byte(&byte), -1);
	matsucd_read_next_block();
	ASSERT_EQ(matsucd_get_next_byte(&byte), 0);
	EXPECT_EQ(byte, 0x12);
}

TEST_F(MatsucdTest, CommandsNeedBothLinesActive)
{
	insert();
	matsucd_enable_w(1);
	send({ 0x81 });
	EXPECT_TRUE(lines.empty());
	EXPECT_EQ(response(1), std::vector<uint8_t>{ 0 });
	matsucd_enable_w(0);
	matsucd_cmd_w(1);
	send({ 0x81 });
	EXPECT_TRUE(lines.empty());
}

TEST_F(MatsucdTest, AudioRangesAndTheSubcodeSignal)
{
	insert();
	running_device *cdda = machine.device("cdda");
	send({ 0x0a, 0, 0, 10, 0, 0, 10 });   // start = end: stopped, nothing to read
	EXPECT_FALSE(cdda_audio_active(cdda));
	EXPECT_EQ(response(1), std::vector<uint8_t>{ 0 });

	send({ 0x09, 0, 0, 4, 0, 0, 100 });   // 100 frames from the audio track
	EXPECT_TRUE(cdda_audio_active(cdda));
	lines.clear();
	machine.run_until(attotime_add(machine.now(), attotime_in_hz(30)));
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "Q1"), 2);
	send({ 0x87, 0x02, 0, 0, 0, 0, 0 });
	const std::vector<uint8_t> sub = response(13);
	EXPECT_EQ(sub[0], 0x11);   // playing
	EXPECT_EQ(sub[2], 2);      // track 2

	send({ 0x0b, 2, 0, 9, 0, 0, 0 });   // tracks 2 to 9, capped at 2
	EXPECT_TRUE(cdda_audio_active(cdda));
	send({ 0x01, 0, 0, 0, 0, 0, 0 });
	EXPECT_FALSE(cdda_audio_active(cdda));
}

TEST_F(MatsucdTest, UnknownCommandsStayInTheBufferUntilAKnownOne)
{
	insert();
	send({ 0x99 });
	send(std::vector<uint8_t>(40, 0x55));   // far past the 16-byte buffer
	EXPECT_TRUE(lines.empty());
	EXPECT_NE(machine.log_text().find("MATSUCD: Unknown/inimplemented command 00000099"), std::string::npos);
	send({ 0x81 });
	EXPECT_EQ(response(1), std::vector<uint8_t>{ 0x41 });
}

TEST_F(MatsucdTest, WithoutADiscTheTocIsRefused)
{
	insert(false);
	send({ 0x81 });
	EXPECT_EQ(response(1), std::vector<uint8_t>{ 0x01 });
	lines.clear();
	send({ 0x8a, 0, 1, 0, 0, 0, 0 });
	EXPECT_TRUE(lines.empty());
	EXPECT_NE(machine.log_text().find("Reading TOC without a CD"), std::string::npos);
	send({ 0x84, 0, 0x01, 0x00, 0, 0, 0 });   // 256-byte sectors
	lines.clear();
	send({ 0x02, 0, 0, 0, 0, 1, 0 });
	EXPECT_TRUE(lines.empty());
	EXPECT_NE(machine.log_text().find("Sector size 256 unsupported"), std::string::npos);
}

} // namespace
