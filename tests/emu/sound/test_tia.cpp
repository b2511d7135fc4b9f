// The TIA sound: the polynomial tables, the period of each mode, the tripled
// divider, the held level of modes 0 and 11, a divider change that lets the
// running count finish, ignored offsets, a write at mid-buffer and saved
// state.
#include "emu/sound/tiaintf.h"
#include "emu/sound/tiasnd.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

MCONFIG_START(tia_config)
	MCONFIG_SOUND_ADD("tia", SOUND_TIA, 31400)
MCONFIG_END

struct tia_deleter
{
	void operator()(tia *chip) const { tia_sound_free(chip); }
};
typedef std::unique_ptr<tia, tia_deleter> tia_ptr;

// The smallest period of the tail of heard, 0 when none up to max.
int period_of(const std::vector<int> &heard, int max)
{
	const size_t from = heard.size() / 2;
	for (int p = 1; p <= max; p++)
	{
		bool same = true;
		for (size_t i = from; i + size_t(p) < heard.size() && same; i++)
			same = heard[i] == heard[i + size_t(p)];
		if (same)
			return p;
	}
	return 0;
}

std::vector<int> process(tia *chip, int samples)
{
	std::vector<int32_t> buffer(static_cast<size_t>(samples));
	tia_process(chip, buffer.data(), samples);
	return std::vector<int>(buffer.begin(), buffer.end());
}

TEST(tia_core, PolynomialTables)
{
	tia_ptr chip(tia_sound_init(31400, 31400, 16));
	ASSERT_NE(chip, nullptr);
	const uint8_t bit5[31] = { 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1,
	                           0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0 };
	EXPECT_EQ(std::vector<uint8_t>(chip->Bit5, chip->Bit5 + 31), std::vector<uint8_t>(bit5, bit5 + 31));
	int ones = 0;
	for (uint8_t b : chip->Bit9)
		ones += b;
	EXPECT_EQ(ones, 256);   // a maximal 9-bit sequence
	EXPECT_EQ(chip->Samp_n_max, 256);
	EXPECT_EQ(chip->oversampling, 0);
	tia_ptr over(tia_sound_init(31400, 62800, 16));
	EXPECT_EQ(over->oversampling, 1);
	EXPECT_EQ(over->Samp_n_max, 512);
	EXPECT_EQ(process(over.get(), 8).size(), 8u);
}

// Output period in samples of each mode with AUDF 0 (and AUDF 31 for 12).
TEST(tia_core, ModePeriods)
{
	struct { uint8_t mode; uint8_t audf; int period; } cases[] = {
		{ 1, 0, 15 },   { 2, 0, 465 }, { 4, 0, 2 },  { 5, 0, 2 },   { 6, 0, 31 },  { 7, 0, 31 },
		{ 8, 0, 511 },  { 9, 0, 31 },  { 10, 0, 31 }, { 12, 0, 6 },  { 12, 31, 192 }, { 13, 0, 6 },
		{ 14, 0, 93 },  { 15, 0, 93 }, { 15, 2, 279 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.mode));
		SCOPED_TRACE(int(c.audf));
		tia_ptr chip(tia_sound_init(31400, 31400, 16));
		tia_write(chip.get(), 0x19, 15);
		tia_write(chip.get(), 0x17, c.audf);
		tia_write(chip.get(), 0x15, c.mode);
		EXPECT_EQ(period_of(process(chip.get(), 8000), 2000), c.period);
	}
}

// Modes 12-14 triple the divider (AUDF 31 and mode 12 divide by 96); mode
// 15 does not. A new AUDF lets the running count finish.
TEST(tia_core, Divider)
{
	tia_ptr chip(tia_sound_init(31400, 31400, 16));
	tia_write(chip.get(), 0x17, 31);
	tia_write(chip.get(), 0x15, 12);
	EXPECT_EQ(chip->Div_n_max[0], 96);
	EXPECT_EQ(chip->Div_n_cnt[0], 96);   // started at once from the held mode
	tia_write(chip.get(), 0x15, 15);
	EXPECT_EQ(chip->Div_n_max[0], 32);
	EXPECT_EQ(chip->Div_n_cnt[0], 96);   // the running count goes on
	tia_write(chip.get(), 0x15, 0);
	EXPECT_EQ(chip->Div_n_cnt[0], 0);

	chip.reset(tia_sound_init(31400, 31400, 16));
	tia_write(chip.get(), 0x19, 15);
	tia_write(chip.get(), 0x15, 4);
	tia_write(chip.get(), 0x17, 9);      // divide by 10
	process(chip.get(), 3);
	tia_write(chip.get(), 0x17, 1);      // divide by 2, after the 7 clocks left
	const std::vector<int> heard = process(chip.get(), 13);
	std::vector<int> toggles;
	for (size_t i = 1; i < heard.size(); i++)
		if (heard[i] != heard[i - 1])
			toggles.push_back(int(i));
	EXPECT_EQ(toggles, (std::vector<int>{ 7, 9, 11 }));
}

// An offset outside 0x15-0x1A changes nothing.
TEST(tia_core, OtherOffsetsAreIgnored)
{
	tia_ptr chip(tia_sound_init(31400, 31400, 16));
	tia_write(chip.get(), 0x17, 3);
	tia_write(chip.get(), 0x15, 4);
	tia tia_before = *chip;
	for (uint32_t o : { 0x00u, 0x14u, 0x1bu, 0x1fu, 0x115u })
		tia_write(chip.get(), o, 0xff);
	EXPECT_EQ(std::memcmp(&tia_before, chip.get(), sizeof(tia)), 0);
}

struct tia_fixture : chip_test
{
	running_device *dev = nullptr;
	void SetUp() override
	{
		start(tia_config);
		dev = device("tia");
	}
	std::vector<int> samples(int count) { return run->run_samples(dev, count)[0]; }
};

TEST_F(tia_fixture, IdentityAndRate)
{
	expect_chip_identity(tia_get_info, "TIA", "Atari custom", "1.0", "src/emu/sound/tiaintf");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(dev, 0)), 31400);
}

// Mode 0 holds AUDV: both channels at 15 sum to 30720, and a write at
// mid-buffer changes the level from its own sample on.
TEST_F(tia_fixture, HeldLevelChangesAtOnce)
{
	tia_sound_w(dev, 0x19, 15);
	tia_sound_w(dev, 0x1a, 15);
	EXPECT_EQ(samples(16), std::vector<int>(16, 30720));
	const attotime period = stream_sample_period(stream_nth_of_device(dev, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 23)), run->stop);
	tia_sound_w(dev, 0x1a, 3);
	const std::vector<int> heard = samples(10);
	ASSERT_EQ(heard.size(), 33u);
	EXPECT_EQ(heard[22], 30720);
	EXPECT_EQ(heard[23], 15360 + 3072);
	EXPECT_EQ(heard[32], 15360 + 3072);
	tia_sound_w(dev, 0x16, 11);   // mode 11 holds it too
	EXPECT_EQ(samples(10), std::vector<int>(10, 15360 + 3072));
}

TEST_F(tia_fixture, SavedStateReplaysTheNextSamples)
{
	EXPECT_EQ(state_names(run->tm, "TIA/tia/").size(), 12u);
	tia_sound_w(dev, 0x15, 8);
	tia_sound_w(dev, 0x17, 2);
	tia_sound_w(dev, 0x19, 9);
	tia_sound_w(dev, 0x16, 15);
	tia_sound_w(dev, 0x18, 5);
	tia_sound_w(dev, 0x1a, 12);
	samples(777);
	const chip_samples first = run->expect_replay_after_load(opts, dev, 33000, [&] {
		tia_sound_w(dev, 0x15, 1);
		tia_sound_w(dev, 0x18, 30);
	});
	EXPECT_GE(first[0].size(), 1000u);
}

} // namespace
