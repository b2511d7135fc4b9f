// The MSM6258: rates from clock and divider, bytes decoded low nibble
// first against the written-out tables, the control port's cases, the
// saturation of 10-bit output, saved state and random traffic.
#include "emu/sound/okim6258.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"
#include "okiref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives two MSM6258 devices through their write handlers and compares the stream samples with a
// reference decoder that is clocked nibble by nibble alongside. The fixture starts a fresh machine
// for each test, so tests share no chip state. Samples are only produced when time is run, so a
// test writes registers first, then runs a span chosen to give a known number of samples. The
// first device gives 4000 samples a second with 12-bit output, the second 7812 with 10-bit output.
const okim6258_interface twelve_bits = { FOSC_DIV_BY_1024, TYPE_4BITS, OUTPUT_12BITS };
const okim6258_interface ten_bits = { FOSC_DIV_BY_512, TYPE_4BITS, OUTPUT_10BITS };

// 4,096,000 Hz / 1024: one sample every 250 us.
MCONFIG_START(okim6258_config)
	MCONFIG_SOUND_ADD("adpcm", SOUND_OKIM6258, 4096000)
	MCONFIG_SOUND_CONFIG(twelve_bits)
	MCONFIG_SOUND_ADD("adpcm10", SOUND_OKIM6258, 4000000)
	MCONFIG_SOUND_CONFIG(ten_bits)
MCONFIG_END

struct okim6258_fixture : chip_test
{
	running_device *adpcm = nullptr;
	running_device *adpcm10 = nullptr;

	void SetUp() override
	{
		start(okim6258_config);
		adpcm = device("adpcm");
		adpcm10 = device("adpcm10");
	}
	int rate(running_device *device) { return stream_current_sample_rate(stream_nth_of_device(device, 0)); }
};

TEST_F(okim6258_fixture, RatesComeFromClockAndDivider)
{
	EXPECT_EQ(rate(adpcm), 4000);
	EXPECT_EQ(rate(adpcm10), 7812);
	// clang-format off
	const struct { int clock; int index; int vclk; } cases[] = {
		{ 4000000, 0, 3906 }, { 4000000, 1, 5208 }, { 4000000, 2, 7812 }, { 4000000, 3, 7812 }, { 8000000, 0, 7812 },
		{ 8000000, 6, 15625 },   // indices count modulo 4
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The divider left by the previous case is still in force after this call, so the rate is
		// checked only once both values are set. Fractions are dropped: 4000000 / 768 = 5208.33
		// reads as 5208.
		okim6258_set_clock(adpcm, c.clock);
		okim6258_set_divider(adpcm, c.index);
		EXPECT_EQ(okim6258_get_vclk(adpcm), c.vclk) << c.clock << " " << c.index;
		EXPECT_EQ(rate(adpcm), c.vclk);
	}
}

// Each byte gives its low nibble, then its high nibble, then the same two
// again until the next byte.
TEST_F(okim6258_fixture, BytesDecodeLowNibbleFirst)
{
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x80);
	// 1000 us at 4000 Hz is four samples, all zero while the chip is stopped.
	EXPECT_EQ(run->run_for(adpcm, 1000)[0], std::vector<int>(4, 0));
	okim6258_ctrl_w(adpcm, 0, 0x02);
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x00);

	test_random random(6258);
	okiref::decoder ref;
	std::vector<int> expected;
	for (int b = 0; b < 60; b++)
	{
		// Twenty bytes of 0x77 make 80 steps of nibble 7, enough to hold the signal at the upper
		// rail before the random bytes begin.
		const uint8_t byte = (b < 20) ? 0x77 : random.byte();
		okim6258_data_w(adpcm, 0, byte);
		const std::vector<int> heard = run->run_for(adpcm, 1000)[0];
		ASSERT_EQ(heard.size(), 4u);
		for (int n = 0; n < 4; n++)
			ASSERT_EQ(heard[size_t(n)], ref.clock((n & 1) ? byte >> 4 : byte & 15) * 16) << "byte " << b << " nibble " << n;
		if (b == 19)
		{
			EXPECT_EQ(heard.back(), 2047 * 16);
		}
	}
}

TEST_F(okim6258_fixture, ControlPort)
{
	// Both nibbles are 4, so the expected samples do not depend on nibble order. The byte is
	// written while stopped and must still be there when play starts.
	okim6258_data_w(adpcm, 0, 0x44);
	okim6258_ctrl_w(adpcm, 0, 0x03);   // stop wins over play
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x80);

	okim6258_ctrl_w(adpcm, 0, 0x02);
	const std::vector<int> first = run->run_for(adpcm, 1000)[0];
	okiref::decoder ref;
	EXPECT_EQ(first[0], ref.clock(4) * 16);
	// The 1000 us run took four samples and only the first was checked. These three clocks bring
	// the reference level with the chip.
	for (int i = 0; i < 3; i++)
		ref.clock(4);
	okim6258_ctrl_w(adpcm, 0, 0x02);   // already playing: the decoder goes on
	EXPECT_EQ(run->run_for(adpcm, 250)[0][0], ref.clock(4) * 16);

	// bit 1 clear stops; record is only kept, and logged the first time
	run->tm.clear_log();
	okim6258_ctrl_w(adpcm, 0, 0x04);
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x80);
	okim6258_ctrl_w(adpcm, 0, 0x04);
	EXPECT_EQ(run->tm.log_text(), "M6258: Record enabled\n");
	EXPECT_EQ(run->run_for(adpcm, 1000)[0], std::vector<int>(4, 0));

	// a new start resets the decoder, and so does a device reset
	okim6258_ctrl_w(adpcm, 0, 0x06);
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x00);
	// The data byte is still 0x44, so a reset decoder gives 16 * 16 = 256 again.
	EXPECT_EQ(run->run_for(adpcm, 250)[0][0], okiref::decoder().clock(4) * 16);
	device_call_reset(adpcm);
	EXPECT_EQ(okim6258_status_r(adpcm, 0), 0x80);
}

TEST_F(okim6258_fixture, TenBitOutputSaturatesEarlier)
{
	okim6258_ctrl_w(adpcm10, 0, 0x02);
	okim6258_data_w(adpcm10, 0, 0x77);
	// About 78 samples of nibble 7. The rail is 511 * 16 = 8176, against 2047 * 16 = 32752 with 12
	// bits.
	std::vector<int> heard = run->run_for(adpcm10, 10000)[0];
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 511 * 16);
	EXPECT_EQ(heard.back(), 8176);
	okim6258_data_w(adpcm10, 0, 0xff);
	heard = run->run_for(adpcm10, 10000)[0];
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), -8192);
	EXPECT_EQ(heard.back(), -8192);
}

TEST_F(okim6258_fixture, SavedStateRestoresTheOutput)
{
	// The list is exact, so adding, dropping or renaming a saved field means changing it here.
	EXPECT_EQ(state_names(run->tm, "OKI6258/adpcm/"),
	          (std::vector<std::string>{ "0/info->data_in", "0/info->divider", "0/info->master_clock",
	                                     "0/info->nibble_shift", "0/info->signal", "0/info->status",
	                                     "0/info->step" }));
	okim6258_ctrl_w(adpcm, 0, 0x02);
	okim6258_data_w(adpcm, 0, 0x3c);
	// 2250 us is nine samples, an odd number, so the state is taken between the two nibbles of
	// 0x3c. As they differ, a lost nibble_shift would change the replay.
	run->run_for(adpcm, 2250);
	// The lambda replaces the byte and stops the chip, so a matching replay has to come from the
	// loaded state.
	const chip_samples heard = run->expect_replay_after_load(opts, adpcm, 20000, [&] {
		okim6258_data_w(adpcm, 0, 0x11);
		okim6258_ctrl_w(adpcm, 0, 0x01);
	});
	EXPECT_EQ(heard[0].size(), 80u);
}

TEST_F(okim6258_fixture, RandomTrafficStaysInRange)
{
	test_random random(0x6258);
	for (int round = 0; round < 1000; round++)
	{
		switch (random.below(8))
		{
			case 0: okim6258_ctrl_w(adpcm10, 0, random.byte()); break;
			// The index is not limited to 0-3 here, so the modulo rule is exercised too.
			case 1: okim6258_set_divider(adpcm10, int(random.next())); break;
			default: okim6258_data_w(adpcm10, 0, random.byte()); break;
		}
		const chip_samples heard = run->run_for(adpcm10, 700);
		for (int s : heard[0])
			ASSERT_TRUE(s >= -8192 && s <= 8176) << s;
	}
}

} // namespace
