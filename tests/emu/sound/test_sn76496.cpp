// The SN76496-family generator: the chip step every ClockDivider samples,
// zero periods, mono and stereo mixes, negation and the noise feedback.
#include "emu/sound/sn76496.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

sn76496_state make_chip(int divider, bool stereo)
{
	sn76496_state chip = {};
	for (int r = 0; r < 8; r++)
		chip.Register[r] = (r & 1) ? 15 : 0;
	chip.RNG = 0x10000;
	chip.ClockDivider = divider;
	chip.CurrentClock = divider - 1;
	chip.FeedbackMask = 0x10000;
	chip.WhitenoiseTap1 = 4;
	chip.WhitenoiseTap2 = 8;
	chip.Stereo = stereo;
	chip.StereoMask = 0xff;
	chip.CyclestoREADY = 1;
	return chip;
}

std::vector<std::vector<int>> run(sn76496_state &chip, int samples)
{
	std::vector<std::vector<int>> out(2, std::vector<int>(size_t(samples), 0x5555));
	stream_sample_t *outputs[2] = { out[0].data(), out[1].data() };
	sn76496_update(nullptr, &chip, nullptr, outputs, samples);
	return out;
}

// Divider 8 from CurrentClock 7: the first step on the eighth sample, then
// every eighth; a zero period inverts at every step and the step comes
// before the sample is formed.
TEST(sn76496, ChipStepsAndZeroPeriods)
{
	sn76496_state chip = make_chip(8, false);
	chip.Volume[0] = 8191;
	const std::vector<std::vector<int>> out = run(chip, 24);
	std::vector<int> expect(24, 0);
	for (int i = 7; i < 15; i++)
		expect[size_t(i)] = 8191;
	expect[23] = 8191;
	EXPECT_EQ(out[0], expect);
	EXPECT_EQ(out[1], std::vector<int>(24, 0x5555));   // mono: output 1 untouched
	EXPECT_EQ(chip.CyclestoREADY, 0);
	EXPECT_EQ(chip.CurrentClock, 7);   // stepped on the last sample
}

TEST(sn76496, StereoMaskAndNegate)
{
	sn76496_state chip = make_chip(1, true);
	chip.StereoMask = 0x0f;
	chip.Volume[0] = 1000;
	chip.Volume[1] = 2000;
	chip.Period[0] = chip.Period[1] = chip.Count[0] = chip.Count[1] = 100;
	chip.Output[0] = chip.Output[1] = 1;
	std::vector<std::vector<int>> out = run(chip, 3);
	EXPECT_EQ(out[0], std::vector<int>(3, 0));
	EXPECT_EQ(out[1], std::vector<int>(3, 3000));

	chip = make_chip(1, false);
	chip.Negate = 1;
	chip.Volume[2] = 8191;
	chip.Period[2] = chip.Count[2] = 100;
	chip.Output[2] = 1;
	EXPECT_EQ(run(chip, 2)[0], std::vector<int>(2, -8191));
}

// Taps 1 and 2 (bits 0 and 1): white noise shifts with feedback exactly
// when the two bits differ; periodic noise (bit 2 of Register[6] clear)
// exactly when bit 0 is 1.
TEST(sn76496, NoiseFeedback)
{
	// clang-format off
	struct { uint32_t rng; bool white; uint32_t after; } cases[] = {
		{ 0b01, true, (0b01 >> 1) | 0x4000 }, { 0b10, true, (0b10 >> 1) | 0x4000 },
		{ 0b11, true, 0b11 >> 1 },            { 0b00, true, 0 },
		{ 0b01, false, 0x4000 },              { 0b10, false, 0b10 >> 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		sn76496_state chip = make_chip(1, false);
		chip.FeedbackMask = 0x4000;
		chip.WhitenoiseTap1 = 1;
		chip.WhitenoiseTap2 = 2;
		chip.Register[6] = c.white ? 4 : 0;
		chip.RNG = c.rng;
		chip.Period[3] = chip.Count[3] = 1;
		chip.Period[0] = chip.Period[1] = chip.Period[2] = chip.Count[0] = chip.Count[1] = chip.Count[2] = 100;
		run(chip, 1);
		EXPECT_EQ(chip.RNG, c.after) << c.rng << " " << c.white;
		EXPECT_EQ(chip.Output[3], int(c.after & 1));
	}
}

// Runs between flips of audible channels are taken whole: one long update
// gives the samples and the state that updates of a sample each give, for
// tones of all lengths, silent channels of zero period flipping and shifting
// the noise on every step, stereo and divider 1.
TEST(sn76496, LongRunsMatchSampleBySample)
{
	// clang-format off
	struct { int divider; bool stereo; int period[4]; int count[4]; int volume[4]; int ready; } cases[] = {
		{ 8, false, { 0x3ff, 3, 1, 0x40 },         { 700, 2, 1, 9 },        { 1, 2, 4, 8 }, 40 },
		{ 8, true,  { 0x200, 0x155, 0x3f0, 0x80 }, { 5, 300, 1000, 77 },    { 1, 2, 4, 8 }, 2 },
		{ 8, false, { 0x1f0, 0, 0, 0 },            { 30, 0, 0, 0 },         { 8, 0, 0, 0 }, 1 },
		{ 8, true,  { 0, 0x100, 0x33, 0x40 },      { -2, 0x100, 0x80, 1 },  { 0, 4, 0, 0 }, -3 },
		{ 8, false, { 0x200, 0x100, 0x100, 0x20 }, { 9, 0x100, 0x80, 1 },   { 0, 0, 0, 0 }, 5 },
		{ 1, false, { 0x300, 0x10, 0x3ff, 0x40 },  { 9, 16, 500, 30 },      { 1, 0, 4, 0 }, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		sn76496_state chip = make_chip(c.divider, c.stereo);
		chip.Register[6] = 4;
		chip.StereoMask = 0x5a;
		chip.CyclestoREADY = c.ready;
		for (int i = 0; i < 4; i++)
		{
			chip.Volume[i] = 1000 * c.volume[i];
			chip.Period[i] = c.period[i];
			chip.Count[i] = c.count[i];
			chip.Output[i] = i & 1;
		}
		sn76496_state single = chip;
		const int samples = 20000;
		const std::vector<std::vector<int>> whole = run(chip, samples);
		std::vector<std::vector<int>> each(2);
		for (int k = 0; k < samples; k++)
		{
			const std::vector<std::vector<int>> one = run(single, 1);
			each[0].push_back(one[0][0]);
			each[1].push_back(one[1][0]);
		}
		EXPECT_EQ(whole, each) << c.divider << " " << c.stereo;
		EXPECT_EQ(std::vector<int>(chip.Count, chip.Count + 4), std::vector<int>(single.Count, single.Count + 4));
		EXPECT_EQ(std::vector<int>(chip.Output, chip.Output + 4), std::vector<int>(single.Output, single.Output + 4));
		EXPECT_EQ(chip.RNG, single.RNG);
		EXPECT_EQ(chip.CurrentClock, single.CurrentClock);
		EXPECT_EQ(chip.CyclestoREADY, single.CyclestoREADY);
	}
}

} // namespace
