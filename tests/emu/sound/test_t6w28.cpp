// The T6W28 generator: duty integration of a tone, the output limit,
// channels held when silent on both sides, and the noise shift.
#include "emu/sound/t6w28.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

t6w28_state make_chip()
{
	t6w28_state chip = {};
	chip.RNG[0] = chip.RNG[1] = 0x4000;
	chip.FeedbackMask = 0x8000;
	chip.WhitenoiseTaps = 6;
	for (int i = 0; i < 8; i++)
		chip.Period[i] = chip.Count[i] = 0x10000;
	return chip;
}

std::vector<std::vector<int>> run(t6w28_state &chip, int samples)
{
	std::vector<std::vector<int>> out(2, std::vector<int>(size_t(samples)));
	stream_sample_t *outputs[2] = { out[0].data(), out[1].data() };
	t6w28_update(nullptr, &chip, nullptr, outputs, samples);
	return out;
}

// A period of 65536 alternates a whole sample at 1 and a whole one at 0;
// output 0 weights it by set 1's volume, output 1 by set 0's.
TEST(t6w28, ToneDuty)
{
	t6w28_state chip = make_chip();
	chip.Volume[4] = 10922;
	chip.Volume[0] = 5473;
	chip.Output[4] = 1;
	const std::vector<std::vector<int>> out = run(chip, 6);
	const int on0 = int((0x10000u * 10922u) >> 16), on1 = int((0x10000u * 5473u) >> 16);
	EXPECT_EQ(out[0], (std::vector<int>{ on0, 0, on0, 0, on0, 0 }));
	EXPECT_EQ(out[1], (std::vector<int>{ on1, 0, on1, 0, on1, 0 }));
}

// All four sources held at 1 with every volume at 10922 reach the limit.
TEST(t6w28, OutputLimit)
{
	t6w28_state chip = make_chip();
	for (int i = 0; i < 8; i++)
	{
		chip.Volume[i] = 10922;
		chip.Period[i] = chip.Count[i] = 0x7fff0000;
		chip.Output[i] = 1;
	}
	const std::vector<std::vector<int>> out = run(chip, 4);
	EXPECT_EQ(out[0], std::vector<int>(4, 32767));
	EXPECT_EQ(out[1], std::vector<int>(4, 32767));
}

// A generator silent on both sides is held for a call at least as long as
// its count; one heard on the right only (Volume[4] = 0) still runs there.
TEST(t6w28, ZeroVolumeHoldsTheChannel)
{
	t6w28_state chip = make_chip();
	chip.Output[4] = 1;
	run(chip, 5);
	EXPECT_EQ(chip.Output[4], 1);
	EXPECT_EQ(chip.Count[4], 0x10000);

	chip = make_chip();
	chip.Volume[0] = 1000;
	chip.Output[4] = 1;
	const std::vector<std::vector<int>> out = run(chip, 6);
	EXPECT_EQ(out[1], (std::vector<int>{ 1000, 0, 1000, 0, 1000, 0 }));
	EXPECT_EQ(out[0], std::vector<int>(6, 0));
}

// White noise: feedback when exactly one of bits 1 and 2 is set; periodic:
// when bit 0 is set. A shift happens once per period of 65536.
TEST(t6w28, NoiseShift)
{
	// clang-format off
	struct { int mode; uint32_t rng, after; } cases[] = {
		{ 1, 0b010, (0b010 >> 1) | 0x8000 }, { 1, 0b110, 0b110 >> 1 }, { 1, 0b000, 0 },
		{ 0, 0b001, 0x8000 },                { 0, 0b100, 0b010 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		t6w28_state chip = make_chip();
		chip.NoiseMode[0] = c.mode;
		chip.RNG[0] = c.rng;
		chip.Volume[3] = chip.Volume[7] = 100;
		run(chip, 1);
		EXPECT_EQ(chip.RNG[0], c.after) << c.mode << " " << c.rng;
		EXPECT_EQ(chip.Output[3], int(c.after & 1));
	}
}

} // namespace
