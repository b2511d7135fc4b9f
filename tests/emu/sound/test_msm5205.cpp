// The MSM5205: VCLK rates of the master-mode dividers, slave-mode edges,
// the staircase output of a fed code stream against the written-out
// tables, 3-bit codes, the reset input, saturation and saved state.
#include "emu/sound/msm5205.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "chiptest.h"
#include "okiref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int CLOCK = 384000;

// The VCLK routine of the chip under test feeds codes from a list, or the
// code of the time (so that a replayed run feeds the same codes).
running_device *fed_chip = nullptr;
std::vector<int> feed;
size_t fed = 0;
bool feed_by_time = false;
int vclk_calls = 0;

void feed_next(running_device *device)
{
	if (device != fed_chip)
		return;
	vclk_calls++;
	if (feed_by_time)
	{
		const attotime now = timer_current_time(device->machine);
		const int64_t tick = now.attoseconds / (ATTOSECONDS_PER_SECOND / 100000) + now.seconds * 100000;
		msm5205_data_w(device, int((tick * 7 + tick / 13) & 15));
	}
	else if (fed < feed.size())
		msm5205_data_w(device, feed[fed++]);
}

const msm5205_interface master_4bit = { feed_next, MSM5205_S96_4B };
const msm5205_interface slave_4bit = { feed_next, MSM5205_SEX_4B };

MCONFIG_START(msm5205_config)
	MCONFIG_SOUND_ADD("adpcm", SOUND_MSM5205, CLOCK)
	MCONFIG_SOUND_CONFIG(master_4bit)
	MCONFIG_SOUND_ADD("slave", SOUND_MSM5205, CLOCK)
	MCONFIG_SOUND_CONFIG(slave_4bit)
MCONFIG_END

struct msm5205_fixture : chip_test
{
	running_device *adpcm = nullptr;
	running_device *slave = nullptr;

	void SetUp() override
	{
		feed.clear();
		fed = 0;
		feed_by_time = false;
		vclk_calls = 0;
		start(msm5205_config);
		adpcm = device("adpcm");
		slave = device("slave");
		fed_chip = adpcm;
	}
};

TEST_F(msm5205_fixture, MasterModeDividesTheClock)
{
	// clang-format off
	const struct { int select; int per_second; } cases[] = {
		{ MSM5205_S96_4B, 4000 }, { MSM5205_S48_4B, 8000 }, { MSM5205_S64_4B, 6000 },
		{ MSM5205_S96_3B, 4000 }, { MSM5205_S48_3B, 8000 }, { MSM5205_S64_3B, 6000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.select);
		msm5205_playmode_w(adpcm, c.select);
		run->run_for(adpcm, 1);   // the new period starts after this instant
		vclk_calls = 0;
		run->run_for(adpcm, 50000);
		EXPECT_EQ(vclk_calls, c.per_second / 20);
	}
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(adpcm, 0)), CLOCK);

	// slave mode stops the timer
	msm5205_playmode_w(adpcm, MSM5205_SEX_4B);
	vclk_calls = 0;
	run->run_for(adpcm, 50000);
	EXPECT_EQ(vclk_calls, 0);
}

// The signal holds from one VCLK to the next: one code per 96 samples.
TEST_F(msm5205_fixture, TheOutputIsAStaircaseOfDecodedCodes)
{
	test_random random(5205);
	for (int i = 0; i < 200; i++)
		feed.push_back(int(random.byte() & 15));
	for (int i = 0; i < 40; i++)
		feed.push_back(7);
	const std::vector<int> heard = run->run_for(adpcm, 61000)[0];
	ASSERT_EQ(heard.size(), size_t(CLOCK * 61 / 1000));

	okiref::decoder ref(0);
	int value = 0;
	for (size_t i = 0; i < heard.size(); i++)
	{
		if (i % 96 == 0 && i / 96 >= 1 && i / 96 <= feed.size())
			value = ref.clock(feed[i / 96 - 1]) * 16;
		ASSERT_EQ(heard[i], value) << "sample " << i;
	}
	EXPECT_EQ(heard.back(), 32752);
}

TEST_F(msm5205_fixture, SlaveModeDecodesOnFallingEdges)
{
	fed_chip = slave;
	feed = { 3, 12, 5 };
	okiref::decoder ref(0);
	const int first = ref.clock(3) * 16;

	run->run_for(slave, 1000);
	EXPECT_EQ(vclk_calls, 0);
	msm5205_vclk_w(slave, 1);   // rising edge
	msm5205_vclk_w(slave, 1);
	EXPECT_EQ(vclk_calls, 0);
	run->run_for(slave, 100);
	msm5205_vclk_w(slave, 0);   // falling edge: one step
	msm5205_vclk_w(slave, 0);
	EXPECT_EQ(vclk_calls, 1);
	const std::vector<int> heard = run->run_for(slave, 100)[0];
	EXPECT_EQ(heard.front(), first);
	EXPECT_EQ(heard.back(), first);

	// a master-mode chip refuses the slave clock
	run->tm.clear_log();
	msm5205_vclk_w(adpcm, 1);
	EXPECT_EQ(run->tm.log_text(),
	          "error: msm5205_vclk_w() called with chip = 'adpcm', but VCLK selected master mode\n");
}

// 3-bit codes feed the table shifted left by one: 5 decodes as 10.
TEST_F(msm5205_fixture, ThreeBitCodesAndTheResetInput)
{
	fed_chip = slave;
	msm5205_playmode_w(slave, MSM5205_SEX_3B);
	feed = { 5, 3, 7, 2 };
	const int shifted[] = { 10, 6, 14, 4 };
	okiref::decoder ref(0);
	std::vector<int> heard;
	for (int code : shifted)
	{
		msm5205_vclk_w(slave, 1);
		msm5205_vclk_w(slave, 0);
		heard.push_back(run->run_for(slave, 20)[0].back());
		EXPECT_EQ(heard.back(), ref.clock(code) * 16) << code;
	}
	EXPECT_EQ(heard[0], -(8 + 2) * 16);   // -(v/2 + v/8), and the step stays 0
	EXPECT_EQ(heard[1], (-10 + 16 + 16 / 2 + 16 / 8) * 16);

	// while the reset input is high every VCLK still calls the routine but
	// gives signal 0 and step 0
	feed = { 7, 7, 7 };
	fed = 0;
	msm5205_playmode_w(slave, MSM5205_SEX_4B);
	msm5205_reset_w(slave, 1);
	const int calls = vclk_calls;
	msm5205_vclk_w(slave, 1);
	msm5205_vclk_w(slave, 0);
	EXPECT_EQ(vclk_calls, calls + 1);
	run->run_for(slave, 10);
	EXPECT_EQ(run->run_for(slave, 10)[0].back(), 0);
	msm5205_reset_w(slave, 0);
	msm5205_vclk_w(slave, 1);
	msm5205_vclk_w(slave, 0);
	run->run_for(slave, 10);
	EXPECT_EQ(run->run_for(slave, 10)[0].back(), okiref::decoder(0).clock(7) * 16);
}

TEST_F(msm5205_fixture, SavedStateRestoresTheOutput)
{
	EXPECT_EQ(state_names(run->tm, "MSM5205/adpcm/"),
	          (std::vector<std::string>{ "0/voice->bitwidth", "0/voice->clock", "0/voice->data", "0/voice->prescaler",
	                                     "0/voice->reset", "0/voice->signal", "0/voice->step", "0/voice->vclk" }));
	feed_by_time = true;
	run->run_for(adpcm, 10000);
	const chip_samples heard = run->expect_replay_after_load(opts, adpcm, 25000, [&] {
		msm5205_playmode_w(adpcm, MSM5205_S48_3B);
		msm5205_reset_w(adpcm, 1);
	});
	ASSERT_EQ(heard[0].size(), size_t(CLOCK / 40));
	EXPECT_NE(heard[0].front(), heard[0].back());
}

} // namespace
