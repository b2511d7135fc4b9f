// The Astrocade sound: the full and silent levels, the master reload, the
// register decoding of both offset forms, the noise register filling with
// ones, a write at mid-buffer, reset and saved state.
#include "emu/sound/astrocde.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

MCONFIG_START(astrocade_config)
	MCONFIG_SOUND_ADD("astrocade1", SOUND_ASTROCADE, 1789773)
MCONFIG_END

struct astrocade_fixture : chip_test
{
	running_device *dev = nullptr;
	void SetUp() override
	{
		start(astrocade_config);
		dev = device("astrocade1");
	}
	std::vector<int> samples(int count) { return run->run_samples(dev, count)[0]; }
	// A saved field of the chip, by its entry name.
	const uint8_t *field(const char *item) const
	{
		const std::string key = std::string("Astrocade/astrocade1/0/") + item;
		void *data = nullptr;
		for (int i = 0; const char *name = state_get_indexed_entry(run->tm, i, &data, nullptr, nullptr); i++)
			if (key == name)
				return static_cast<const uint8_t *>(data);
		return nullptr;
	}
	static std::vector<int> toggles(const std::vector<int> &heard)
	{
		std::vector<int> at;
		for (size_t i = 1; i < heard.size(); i++)
			if (heard[i] != heard[i - 1])
				at.push_back(int(i));
		return at;
	}
};

TEST_F(astrocade_fixture, Identity)
{
	expect_chip_identity(astrocade_get_info, "Astrocade", "Bally", "2.0", "src/emu/sound/astrocde");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(dev, 0)), 1789773);
	EXPECT_EQ(state_names(run->tm, "Astrocade/astrocade1/"),
	          (std::vector<std::string>{ "0/chip->a_count", "0/chip->a_state", "0/chip->b_count",
	                                     "0/chip->b_state", "0/chip->c_count", "0/chip->c_state",
	                                     "0/chip->master_count", "0/chip->noise_clock", "0/chip->noise_state",
	                                     "0/chip->reg", "0/chip->vibrato_clock" }));
}

// Every voice and the noise at 15 make level 60, 32767; silence is 0.
TEST_F(astrocade_fixture, FullAndSilentLevels)
{
	EXPECT_EQ(samples(500), std::vector<int>(500, 0));
	astrocade_reg_w(dev, 6, 0xff);
	astrocade_reg_w(dev, 5, 0x2f);
	astrocade_reg_w(dev, 7, 0xf0);
	astrocade_reg_w(dev, 0, 0x00);   // a master wrap every clock
	const std::vector<int> heard = samples(4000);
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 32767);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), 0);
	const uint8_t *noise = field("chip->noise_state");
	ASSERT_NE(noise, nullptr);
	EXPECT_EQ(noise[0], 0xff);   // filled with ones
}

// reg[0] = 0xff reloads 0: 256 clocks a wrap; reg[0] = 0 wraps every clock.
// Tone A with reg[1] = 0 toggles on every wrap.
TEST_F(astrocade_fixture, MasterReload)
{
	astrocade_reg_w(dev, 6, 0x0f);
	astrocade_reg_w(dev, 0, 0xff);
	samples(256 * 260);   // past the first tone wrap
	std::vector<int> at = toggles(samples(256 * 4 + 1));
	ASSERT_EQ(at.size(), 4u);
	EXPECT_EQ(at[1] - at[0], 256);
	EXPECT_EQ(at[3] - at[2], 256);
	astrocade_reg_w(dev, 0, 0x00);
	samples(300);
	const std::vector<int> fast = samples(10);
	EXPECT_EQ(toggles(fast).size(), 9u);
}

// A port address with bit 3 set selects the register by its high byte.
TEST_F(astrocade_fixture, RegisterDecoding)
{
	const uint8_t *reg = field("chip->reg");
	ASSERT_NE(reg, nullptr);
	astrocade_reg_w(dev, 0x0518, 0x11);
	EXPECT_EQ(reg[5], 0x11);
	astrocade_reg_w(dev, 0x15, 0x22);
	EXPECT_EQ(reg[5], 0x22);
	astrocade_reg_w(dev, 0x0f1e, 0x33);
	EXPECT_EQ(reg[7], 0x33);
	device_call_reset(dev);
	EXPECT_EQ(std::vector<uint8_t>(reg, reg + 8), std::vector<uint8_t>(8, 0));
}

// A write brings the stream up to its own time first.
TEST_F(astrocade_fixture, WriteAtMidBuffer)
{
	astrocade_reg_w(dev, 6, 0x0f);
	astrocade_reg_w(dev, 0, 0xff);
	samples(256 * 256);   // tone A is on now for 256 clocks
	ASSERT_EQ(samples(1)[0], 15 * 32767 / 60);
	const attotime period = stream_sample_period(stream_nth_of_device(dev, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 41)), run->stop);
	astrocade_reg_w(dev, 6, 0x01);
	const std::vector<int> heard = samples(10);
	ASSERT_EQ(heard.size(), 51u);
	EXPECT_EQ(heard[40], 15 * 32767 / 60);
	EXPECT_EQ(heard[41], 32767 / 60);
}

TEST_F(astrocade_fixture, SavedStateReplaysTheNextSamples)
{
	const uint8_t regs[8] = { 0x80, 0x23, 0x45, 0x67, 0x9f, 0x3a, 0x5e, 0xc7 };
	for (offs_t r = 0; r < 8; r++)
		astrocade_reg_w(dev, r, regs[r]);
	samples(5000);
	const chip_samples first = run->expect_replay_after_load(opts, dev, 2000, [&] {
		astrocade_reg_w(dev, 0, 0x11);
		astrocade_reg_w(dev, 5, 0x0f);
	});
	EXPECT_GE(first[0].size(), 1000u);
}

} // namespace
