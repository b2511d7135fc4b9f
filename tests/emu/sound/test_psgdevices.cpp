// The SN76496-family, T6W28 and beeper devices: types, the write ports,
// READY, the stereo mask, save states, random traffic and the pitch
// measured by sox.
#include "chiptest.h"
#include "psgtest.h"

#include "emu/emucore.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/t6w28.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

MCONFIG_START(psg_config)
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 4000000)
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, 4000000)
	MCONFIG_SOUND_ADD("sn76494", SOUND_SN76494, 500000)
	MCONFIG_SOUND_ADD("sn76489", SOUND_SN76489, 3579545)
	MCONFIG_SOUND_ADD("sn94624", SOUND_SN94624, 500000)
	MCONFIG_SOUND_ADD("ncr7496", SOUND_NCR7496, 4000000)
	MCONFIG_SOUND_ADD("smsiii", SOUND_SMSIII, 4000000)
	MCONFIG_SOUND_ADD("gamegear", SOUND_GAMEGEAR, 3579545)
	MCONFIG_SOUND_ADD("t6w28", SOUND_T6W28, 3072000)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
MCONFIG_END

sn76496_state *sn(running_device *device)
{
	return static_cast<sn76496_state *>(device->token);
}

t6w28_state *t6(running_device *device)
{
	return static_cast<t6w28_state *>(device->token);
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
	std::sort(names.begin(), names.end());
	return names;
}

struct psg_fixture : chip_test
{
	void SetUp() override { start(psg_config); }
	std::vector<int> samples(running_device *d, int count, int output = 0)
	{
		return run->run_samples(d, count)[size_t(output)];
	}
};

TEST_F(psg_fixture, TheEightTypes)
{
	const struct
	{
		const char *tag;
		device_type type;
		const char *name;
		uint32_t feedback, tap1, tap2;
		int negate, stereo, divider;
	} types[] = {
		{ "sn76496", SOUND_SN76496, "SN76496", 0x10000, 0x04, 0x08, 0, 0, 8 },
		{ "sn76489a", SOUND_SN76489A, "SN76489A", 0x10000, 0x04, 0x08, 0, 0, 8 },
		{ "sn76494", SOUND_SN76494, "SN76494", 0x10000, 0x04, 0x08, 0, 0, 1 },
		{ "sn76489", SOUND_SN76489, "SN76489", 0x4000, 0x01, 0x02, 1, 0, 8 },
		{ "sn94624", SOUND_SN94624, "SN94624", 0x4000, 0x01, 0x02, 1, 0, 1 },
		{ "ncr7496", SOUND_NCR7496, "NCR7496", 0x8000, 0x02, 0x20, 0, 0, 8 },
		{ "smsiii", SOUND_SMSIII, "SMSIII PSG", 0x8000, 0x01, 0x08, 1, 0, 8 },
		{ "gamegear", SOUND_GAMEGEAR, "Game Gear PSG", 0x8000, 0x01, 0x08, 1, 1, 8 },
	};
	for (const auto &t : types)
	{
		SCOPED_TRACE(t.name);
		expect_chip_identity(t.type, t.name, "TI PSG", "1.1", "src/emu/sound/sn76496");
		const sn76496_state *chip = sn(device(t.tag));
		EXPECT_EQ(chip->FeedbackMask, t.feedback);
		EXPECT_EQ(chip->WhitenoiseTap1, t.tap1);
		EXPECT_EQ(chip->WhitenoiseTap2, t.tap2);
		EXPECT_EQ(chip->Negate, t.negate);
		EXPECT_EQ(chip->Stereo, t.stereo);
		EXPECT_EQ(chip->ClockDivider, t.divider);
		EXPECT_EQ(chip->CurrentClock, t.divider - 1);
		EXPECT_EQ(chip->RNG, 0x10000u);
		EXPECT_EQ(stream_output_count(stream_nth_of_device(device(t.tag), 0)), t.stereo ? 2 : 1);
	}
	expect_chip_identity(SOUND_T6W28, "T6W28", "PSG", "1.0", "src/emu/sound/t6w28");
	expect_chip_identity(SOUND_BEEP, "Beep", "Beep", "1.0", "src/emu/sound/beep");
}

TEST_F(psg_fixture, WritesPeriodsAndReady)
{
	running_device *d = device("sn76489");
	sn76496_state *chip = sn(d);
	// a period of 0 counts as 0x400
	sn76496_w(d, 0, 0x80);
	EXPECT_EQ(chip->Period[0], 0x400);
	// a data byte after a tone latch replaces bits 4-9 only; a latch bits 0-3 only
	sn76496_w(d, 0, 0x8c);
	sn76496_w(d, 0, 0x3f);
	EXPECT_EQ(chip->Register[0], 0x3fc);
	sn76496_w(d, 0, 0x81);
	EXPECT_EQ(chip->Register[0], 0x3f1);
	EXPECT_EQ(chip->Period[0], 0x3f1);
	// attenuation by latch and by data byte
	sn76496_w(d, 0, 0x90);
	EXPECT_EQ(chip->Volume[0], 8191);
	sn76496_w(d, 0, 0x0e);
	EXPECT_EQ(chip->Volume[0], 326);
	EXPECT_EQ(chip->Register[1], 0x0e);
	// noise control: rates 32, 64, 128 and tone 2's period doubled
	sn76496_w(d, 0, 0xc5);
	sn76496_w(d, 0, 0x01);
	for (const auto &n : { std::pair<int, int>{ 0xe0, 32 }, { 0xe1, 64 }, { 0xe2, 128 }, { 0xe7, 2 * 0x15 } })
	{
		sn76496_w(d, 0, uint8_t(n.first));
		EXPECT_EQ(chip->Period[3], n.second) << n.first;
		EXPECT_EQ(chip->RNG, 0x4000u);
	}
	// mode 3 follows later writes to tone 2's period
	sn76496_w(d, 0, 0xc8);
	EXPECT_EQ(chip->Period[3], 2 * chip->Period[2]);
	// a data byte to the noise register is applied and logged, once however
	// often a program repeats it
	sn76496_w(d, 0, 0xe0);
	sn76496_w(d, 0, 0x06);
	EXPECT_EQ(chip->Register[6] & 0x0f, 6);
	for (int n = 0; n < 200; n++)
		sn76496_w(d, 0, uint8_t(n & 0x3f));
	EXPECT_EQ(occurrences(run->tm.log_text(), "unusual write"), 1u);
	EXPECT_NE(run->tm.log_text().find("unusual write of 06 to the noise register"), std::string::npos);

	// READY reads 0 until two chip steps after a write (divider 8: 16 samples)
	run->take(d);
	sn76496_w(d, 0, 0x9f);
	EXPECT_EQ(sn76496_ready_r(d), 0);
	int steps = 0;
	while (sn76496_ready_r(d) == 0 && steps < 40)
	{
		samples(d, 1);
		steps++;
	}
	EXPECT_GE(steps, 9);
	EXPECT_LE(steps, 16);
}

// Periodic noise on the SN76489 cycles with period 15 shifts; the first
// noise after start uses RNG 0x10000 whatever the feedback mask.
TEST_F(psg_fixture, NoiseRegister)
{
	running_device *d = device("sn76489");
	sn76496_state *chip = sn(d);
	EXPECT_EQ(chip->RNG, 0x10000u);
	sn76496_w(d, 0, 0xe0); // periodic, rate 32
	sn76496_w(d, 0, 0xf0);
	run->take(d);
	std::vector<uint32_t> seen;
	for (int i = 0; i < 60; i++)
	{
		samples(d, 32 * 8);
		seen.push_back(chip->RNG);
	}
	for (size_t i = 20; i + 15 < seen.size(); i++)
		EXPECT_EQ(seen[i], seen[i + 15]) << i;
	EXPECT_NE(seen[20], seen[21]);
}

TEST_F(psg_fixture, GameGearStereoMask)
{
	running_device *gg = device("gamegear");
	sn76496_w(gg, 0, 0x90); // tone 0 at full level, period 0x400
	for (const auto &c : { std::pair<int, std::pair<bool, bool>>{ 0xf0, { true, false } },
	                       { 0x0f, { false, true } },
	                       { 0xff, { true, true } } })
	{
		sn76496_stereo_w(gg, 0, uint8_t(c.first));
		run->take(gg);
		const chip_samples out = run->run_samples(gg, 20000);
		const auto heard = [](const std::vector<int> &v) {
			return std::any_of(v.begin(), v.end(), [](int s) { return s != 0; });
		};
		EXPECT_EQ(heard(out[0]), c.second.first) << c.first;
		EXPECT_EQ(heard(out[1]), c.second.second) << c.first;
		// the Game Gear type negates
		EXPECT_LE(*std::min_element(out[c.second.first ? 0 : 1].begin(), out[c.second.first ? 0 : 1].end()), -8191);
	}
	// a stereo write to a mono type is fatal
	try
	{
		sn76496_stereo_w(device("sn76496"), 0, 0xf0);
		ADD_FAILURE() << "no fatal error";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_STREQ(e.text(), "Call to stereo write with mono chip!\n");
	}
}

TEST_F(psg_fixture, T6w28Ports)
{
	running_device *d = device("t6w28");
	t6w28_state *chip = t6(d);
	// a period register of 0 is one sample
	t6w28_w(d, 1, 0x80);
	EXPECT_EQ(chip->Period[4], 0x10000);
	t6w28_w(d, 1, 0x85);
	t6w28_w(d, 1, 0x01);
	EXPECT_EQ(chip->Period[4], 0x15 * 0x10000);
	// port 0's attenuators set output 1, port 1's set output 0
	t6w28_w(d, 0, 0x90);
	EXPECT_EQ(chip->Volume[0], 10922);
	t6w28_w(d, 1, 0xb3);
	EXPECT_EQ(chip->Volume[5], 5473);
	// four sources at full level on both outputs give 32767
	for (int port = 0; port < 2; port++)
		for (int c = 0; c < 4; c++)
			t6w28_w(d, offs_t(port), uint8_t(0x90 | (c << 5)));
	for (int c = 0; c < 3; c++)
	{
		t6w28_w(d, 1, uint8_t(0x80 | (c << 5)));
		t6w28_w(d, 1, 0x3f);
	}
	t6w28_w(d, 0, 0xe4); // white noise at rate 32
	for (int v = 3; v < 8; v++)
		chip->Output[v] = 1;
	chip->RNG[0] = 0xffff;
	run->take(d);
	const chip_samples out = run->run_samples(d, 2);
	EXPECT_EQ(out[0][0], 32767);
	EXPECT_EQ(out[1][0], 32767);
	// register 6 through port 0 sets the noise that is heard
	t6w28_w(d, 0, 0xe7);
	EXPECT_EQ(chip->NoiseMode[0], 1);
	EXPECT_EQ(chip->Period[3], 2 * chip->Period[2]);
	EXPECT_EQ(chip->RNG[0], 0x8000u);
	EXPECT_EQ(chip->Output[3], 0);
}

TEST_F(psg_fixture, Beeper)
{
	running_device *d = device("beep");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(d, 0)), BEEP_RATE);
	std::vector<int> out = samples(d, 10);
	EXPECT_EQ(std::count(out.begin(), out.end(), 0), 10); // off at start
	beep_set_frequency(d, 1000);
	beep_set_state(d, 1);
	run->take(d);
	out = samples(d, 60);
	// a single positive sample, then a full negative half wave of 24 samples
	EXPECT_EQ(out[0], 0x7fff);
	for (int i = 1; i <= 24; i++)
		EXPECT_EQ(out[size_t(i)], -0x7fff) << i;
	EXPECT_EQ(out[25], 0x7fff);
	// the same state or frequency again does not restart the wave
	beep_set_state(d, 1);
	beep_set_frequency(d, 1000);
	const std::vector<int> more = samples(d, 24);
	EXPECT_NE(more, std::vector<int>(out.begin(), out.begin() + 24));
	// a frequency of 0 is silence
	beep_set_frequency(d, 0);
	run->take(d);
	out = samples(d, 30);
	EXPECT_EQ(std::count(out.begin(), out.end(), 0), 30);
	beep_set_volume(d, 7);
}

// Save-state names as the chips register them, and a reload that
// reproduces the next 1,000 samples.
TEST_F(psg_fixture, SavedStatesReplay)
{
	const std::vector<std::string> sn_names =
		sorted({ "0/chip->VolTable", "0/chip->Register", "0/chip->LastRegister", "0/chip->Volume", "0/chip->RNG",
	             "0/chip->ClockDivider", "0/chip->CurrentClock", "0/chip->FeedbackMask", "0/chip->WhitenoiseTap1",
	             "0/chip->WhitenoiseTap2", "0/chip->Negate", "0/chip->Stereo", "0/chip->StereoMask", "0/chip->Period",
	             "0/chip->Count", "0/chip->Output", "0/chip->CyclestoREADY" });
	EXPECT_EQ(state_names(run->tm, "SN76489/sn76489/"), sn_names);
	const std::vector<std::string> t6_names =
		sorted({ "0/chip->Register", "0/chip->LastRegister", "0/chip->Volume", "0/chip->RNG", "0/chip->NoiseMode",
	             "0/chip->Period", "0/chip->Count", "0/chip->Output" });
	EXPECT_EQ(state_names(run->tm, "T6W28/t6w28/"), t6_names);
	EXPECT_EQ(state_names(run->tm, "Beep/beep/").size(), 4u);

	running_device *sn89 = device("sn76489");
	for (uint8_t b : { 0x85, 0x12, 0x90, 0xa3, 0x07, 0xb4, 0xc9, 0x01, 0xd2, 0xe4, 0xf1 })
		sn76496_w(sn89, 0, b);
	samples(sn89, 500);
	run->expect_replay_after_load(opts, sn89, 1000 * 1000000 / (3579545 / 2) + 1, [&] {
		sn76496_w(sn89, 0, 0x9f);
		sn76496_w(sn89, 0, 0xe0);
	});

	running_device *t = device("t6w28");
	for (uint8_t b : { 0x85, 0x12, 0x90, 0xa3, 0x07, 0xb4, 0xc9, 0x01, 0xd2, 0xe4, 0xf1 })
	{
		t6w28_w(t, 0, b);
		t6w28_w(t, 1, b);
	}
	samples(t, 500);
	run->expect_replay_after_load(opts, t, 1000 * 1000000 / (3072000 / 16) + 1, [&] { t6w28_w(t, 1, 0x9f); });

	running_device *b = device("beep");
	beep_set_frequency(b, 777);
	beep_set_state(b, 1);
	samples(b, 100);
	run->expect_replay_after_load(opts, b, 1000 * 1000000 / BEEP_RATE + 1, [&] { beep_set_frequency(b, 300); });
}

// Random bytes on every port keep every register latch and volume in range,
// and every sample within the four channels' loudest sum.
TEST_F(psg_fixture, RandomTrafficStaysInRange)
{
	test_random random(0x76496);
	for (const char *tag : { "sn76496", "sn76494", "ncr7496", "gamegear", "t6w28" })
	{
		SCOPED_TRACE(tag);
		running_device *d = device(tag);
		const bool pair = std::string(tag) == "t6w28";
		const int32_t loudest = pair ? t6(d)->vol_table[0] : sn(d)->VolTable[0];
		ASSERT_GT(loudest, 0);
		int32_t heard = 0;
		for (int i = 0; i < 3000; i++)
		{
			if (pair)
				t6w28_w(d, random.next(), random.byte());
			else if (std::string(tag) == "gamegear" && random.below(8) == 0)
				sn76496_stereo_w(d, 0, random.byte());
			else
				sn76496_w(d, random.next(), random.byte());
			const int32_t *latches = pair ? t6(d)->LastRegister : &sn(d)->LastRegister;
			const int32_t *volumes = pair ? t6(d)->Volume : sn(d)->Volume;
			for (int n = 0; n < (pair ? 2 : 1); n++)
				ASSERT_TRUE(latches[n] >= 0 && latches[n] < 8) << latches[n];
			for (int c = 0; c < (pair ? 8 : 4); c++)
				ASSERT_TRUE(volumes[c] >= 0 && volumes[c] <= loudest) << c << ": " << volumes[c];
			if (random.below(64) == 0)
				for (const std::vector<int> &output : run->run_samples(d, int(random.below(300))))
					for (int v : output)
					{
						ASSERT_LE(std::abs(v), 4 * loudest) << v;
						heard = std::max(heard, int32_t(std::abs(v)));
					}
		}
		EXPECT_GT(heard, 0) << "the traffic sounded";
	}
}

// 3,579,545 / (32 x 254) Hz within 0.5 %.
TEST_F(psg_fixture, PitchAsSoxMeasuresIt)
{
	REQUIRE_OUTSIDE_TOOL("sox --version", "sox");
	running_device *d = device("sn76489");
	sn76496_w(d, 0, uint8_t(0x80 | (254 & 0x0f)));
	sn76496_w(d, 0, uint8_t(254 >> 4));
	sn76496_w(d, 0, 0x90);
	const int rate = 3579545 / 2;
	const std::vector<int> tone = samples(d, rate / 2);
	const double want = 3579545.0 / (32 * 254);
	EXPECT_NEAR(sox_frequency(tone, rate), want, want * 0.005);
}

} // anonymous namespace
