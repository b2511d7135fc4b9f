// uPD1771C: tone packets against the waveform table, the period floor, the
// square channels' OR mix, the acknowledge line's timing, PCM framing and
// the PCM line discarding a packet, and the sound a saved state holds.
#include "../../emu/sound/chiptest.h"
#include "drux/audio/upd1771.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<int> ack_changes;   // the acknowledge line's levels, in order
void ack_cb(running_device *, int state) { ack_changes.push_back(state); }

const upd1771_interface ack_interface = { DEVCB_LINE(ack_cb) };

MCONFIG_START(upd1771_test_config)
	MCONFIG_SOUND_ADD("upd", SOUND_UPD1771C, 6000000)
	MCONFIG_SOUND_CONFIG(ack_interface)
MCONFIG_END

// Timbre 1 of the table, the samples a tone of it plays.
const int TIMBRE1[32] = { 6,  -21, -1,  -41, -1,  25,  -35, -35, -1,  -16, 34, 29,  -37, -30, -33, -20,
	                      38, -15, 50,  -20, -20, -15, 7,   -20, 77,  -15, -37, 69, 93, -21, -38, -37 };

struct upd1771_fixture : chip_test
{
	running_device *upd = nullptr;
	void SetUp() override
	{
		ack_changes.clear();
		start(upd1771_test_config);
		upd = device("upd");
	}
	void send(std::vector<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
			upd1771_w(upd, 0, b);
	}
	std::vector<int> samples(int count) { return run->run_samples(upd, count)[0]; }
};

TEST_F(upd1771_fixture, StreamRunsAtAQuarterOfTheClock)
{
	EXPECT_EQ(stream_sample_period(stream_nth_of_device(upd, 0)).attoseconds, ATTOSECONDS_PER_SECOND / 1500000);
}

TEST_F(upd1771_fixture, NamesItsFamilyAndSource)
{
	EXPECT_STREQ(device_config_get_info_string(upd->baseconfig, DEVICE_INFO_NAME), "NEC uPD1771C 017");
	EXPECT_STREQ(device_config_get_info_string(upd->baseconfig, DEVICE_INFO_FAMILY), "NEC uPD1771");
	EXPECT_STREQ(device_config_get_info_string(upd->baseconfig, DEVICE_INFO_SOURCE_FILE), "src/drux/audio/upd1771");
}

// 02 25 10 1F: timbre 1, restart offset 5, 0x10 raised to 32 samples a
// step, volume 31 (x 2 = 62); after position 31 the wave goes on at 5.
TEST_F(upd1771_fixture, TonePacketsPlayTheTableFromTheirOffset)
{
	send({ 0x02, 0x25, 0x10, 0x1f });
	const std::vector<int> s = samples(32 * 32 + 3 * 32);
	for (int k = 0; k < 32 * 32; k++)
		ASSERT_EQ(s[size_t(k)], TIMBRE1[k / 32] * 62) << k;
	for (int k = 0; k < 3 * 32; k++)
		ASSERT_EQ(s[size_t(32 * 32 + k)], TIMBRE1[5 + k / 32] * 62) << k;
}

TEST_F(upd1771_fixture, PeriodBelow32PlaysAs32AndLongerPeriodsSetThePitch)
{
	struct period_case
	{
		uint8_t byte;
		int step;
	};
	for (const period_case c : { period_case{ 0x05, 32 }, period_case{ 0x00, 32 }, period_case{ 0x40, 64 },
	                             period_case{ 0xff, 255 } })
	{
		SCOPED_TRACE(int(c.byte));
		SetUp();
		send({ 0x02, 0x20, c.byte, 0x1f });   // timbre 1 from offset 0
		// one full wave is 32 steps: 1,500,000 / (32 x step) Hz
		const std::vector<int> s = samples(32 * c.step * 2);
		for (int k = 0; k < 32 * c.step; k++)
			ASSERT_EQ(s[size_t(k)], s[size_t(k + 32 * c.step)]) << k;
		EXPECT_EQ(s[size_t(c.step - 1)], TIMBRE1[0] * 62);
		EXPECT_EQ(s[size_t(c.step)], TIMBRE1[1] * 62);
	}
}

// The channels start low and flip after (p + 1) x 128 samples; the levels
// times the volumes are ORed: 3 | 5 = 7.
TEST_F(upd1771_fixture, NoiseChannelsOrTheirVolumes)
{
	send({ 0x01, 0, 0, 0, 0x00, 0x00, 0x01, 3, 5, 8 });
	const std::vector<int> s = samples(512);
	EXPECT_EQ(s[0], 0);
	EXPECT_EQ(s[127], 0);   // the level before this sample's flip
	EXPECT_EQ(s[128], 7 * 127);
	EXPECT_EQ(s[255], 7 * 127);
	EXPECT_EQ(s[256], 8 * 127);   // channel 2 (256 samples) high alone
	EXPECT_EQ(s[384], (3 | 5 | 8) * 127);
}

// Each byte that leaves the packet open drops the line and raises it 512
// clocks (85.3 us) later; the tenth byte only drops it.
TEST_F(upd1771_fixture, NoisePacketAcknowledgesNineBytesOfTen)
{
	send({ 0x01 });
	run->run_for(upd, 80);
	ASSERT_EQ(ack_changes.size(), 1u);
	run->run_for(upd, 10);
	ASSERT_EQ(ack_changes.size(), 2u);
	EXPECT_EQ(ack_changes.back(), 1);
	ack_changes.clear();
	for (int i = 0; i < 9; i++)
	{
		upd1771_w(upd, 0, 0x10);
		run->run_for(upd, 100);
	}
	int rises = 0, drops = 0;
	for (int level : ack_changes)
		(level ? rises : drops)++;
	EXPECT_EQ(drops, 9);
	EXPECT_EQ(rises, 8);   // bytes 2-9; the tenth completed the packet
	EXPECT_EQ(ack_changes.back(), 0);
}

TEST_F(upd1771_fixture, PcmPacketsAreFramedAndTheLineDiscardsAPacket)
{
	// a tone, then a PCM packet with FE inside it: the sound is untouched,
	// FE 00 ends the packet and the next tone packet plays
	send({ 0x02, 0x20, 0x20, 0x1f });
	send({ 0x1f, 0x10, 0xfe, 0x10, 0x00, 0xfe, 0x00 });
	EXPECT_EQ(samples(1)[0], TIMBRE1[0] * 62);
	send({ 0x02, 0xe0, 0x20, 0x01 });
	EXPECT_EQ(samples(1)[0], -84 * 2);   // timbre 7, volume 1
	// a line change in the middle of a tone packet discards it: its last
	// two bytes are ignored packets
	send({ 0x00 });
	run->tm.clear_log();
	send({ 0x02, 0x25 });
	upd1771_pcm_w(upd, 8);
	send({ 0x10, 0x05 });
	EXPECT_EQ(samples(1)[0], 0);
	EXPECT_NE(run->tm.log_text().find("upd1771_pc3 change!: state = 8\n"), std::string::npos);
	// no change, nothing discarded
	send({ 0x02, 0x20 });
	upd1771_pcm_w(upd, 8);
	send({ 0x20, 0x1f });
	samples(1);
	EXPECT_EQ(samples(1)[0], TIMBRE1[0] * 62);
}

// A PCM stream longer than the buffer is not kept, but its bytes are still
// acknowledged and FE 00 still ends it; the overload is logged once, not
// again for a later stream that overruns too.
TEST_F(upd1771_fixture, APcmPacketBeyondTheBufferStillEndsAtFe00)
{
	upd1771_w(upd, 0, 0x1f);
	for (int i = 1; i < 0x8000; i++)
		upd1771_w(upd, 0, 0x55);
	run->tm.clear_log();
	ack_changes.clear();
	upd1771_w(upd, 0, 0x55);
	upd1771_w(upd, 0, 0x55);
	run->run_for(upd, 100);
	EXPECT_EQ(ack_changes.back(), 1) << "a byte past the buffer goes unacknowledged";
	const std::string log = run->tm.log_text();
	const std::string overload = "upd1771_w: received byte 0x55 overload!\n";
	const size_t first = log.find(overload);
	ASSERT_NE(first, std::string::npos);
	EXPECT_EQ(log.find("overload", first + overload.size()), std::string::npos) << "logged more than once";
	upd1771_w(upd, 0, 0xfe);
	upd1771_w(upd, 0, 0x00);
	send({ 0x02, 0x20, 0x20, 0x1f });
	EXPECT_EQ(samples(1)[0], TIMBRE1[0] * 62);
	upd1771_w(upd, 0, 0x1f);
	for (int i = 0; i < 0x8002; i++)
		upd1771_w(upd, 0, 0x66);
	EXPECT_EQ(run->tm.log_text().find("overload", first + overload.size()), std::string::npos) << run->tm.log_text();
}

// A state saved in the middle of a tone or of a noise sound plays on from
// the same step after a load, whatever was sent in between.
TEST_F(upd1771_fixture, ALoadedStatePlaysOnTheSoundItWasSavedIn)
{
	const std::vector<uint8_t> tone = { 0x02, 0x25, 0x40, 0x1f };
	const std::vector<uint8_t> noise = { 0x01, 0, 0, 0, 0x02, 0x05, 0x09, 3, 5, 8 };
	for (const std::vector<uint8_t> &sound : { tone, noise })
	{
		SCOPED_TRACE(int(sound[0]));
		SetUp();
		send(sound);
		samples(1000);   // into the wave, away from its start
		const chip_samples first = run->expect_replay_after_load(opts, upd, 2000, [&] {
			send({ 0x02, 0xe0, 0x20, 0x01 });
			samples(37);
		});
		ASSERT_FALSE(first.empty());
		EXPECT_NE(*std::max_element(first[0].begin(), first[0].end()), 0);
	}
}

// A state whose sound settings could not come from the chip is refused.
TEST_F(upd1771_fixture, AStateWithAnImpossibleSoundIsRefused)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	opts.set("state_directory", scratch.path());
	send({ 0x02, 0x25, 0x40, 0x1f });
	void *timbre = nullptr;
	for (int i = 0; const char *key = state_get_indexed_entry(run->tm, i, &timbre, nullptr, nullptr); i++)
		if (std::string(key).find("state->t_timbre") != std::string::npos)
			break;
	ASSERT_NE(timbre, nullptr);
	*static_cast<uint8_t *>(timbre) = 9;
	file_error err;
	ASSERT_EQ(state_save_file(run->tm, "state_directory", "bad.sta", &err), STATERR_NONE);
	*static_cast<uint8_t *>(timbre) = 1;
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "bad.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(run->tm, file), STATERR_REFUSED);
	voxa_file_close(file);
	EXPECT_EQ(*static_cast<uint8_t *>(timbre), 1);
}

} // namespace
