// The HuC6280 PSG beside its CPU: the attenuation of volume and balances,
// the key bit, the DDA rules of the waveform index, the period range, the
// held noise values, the CPU's I/O buffer, the missing CPU, a write at
// mid-buffer and saved state.
#include "emu/sound/c6280.h"

#include "emu/addrmap.h"
#include "emu/cpu/h6280/h6280.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(psg_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x1fffff) AM_RAM
ADDRESS_MAP_END

const c6280_interface psg_intf = { "maincpu" };
const c6280_interface lost_intf = { "nocpu" };

// 3,579,545 / 16 = 223,721 samples per second.
#define PSG_CONFIG(name, intf) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", h6280_get_info, 7159090) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, psg_cpu_map) \
		MCONFIG_SOUND_ADD("psg", SOUND_C6280, 3579545) \
		MCONFIG_SOUND_CONFIG(intf) \
	MCONFIG_END
PSG_CONFIG(psg_config, psg_intf)
PSG_CONFIG(lost_config, lost_intf)

struct c6280_fixture : chip_test
{
	running_device *psg = nullptr;

	void SetUp() override
	{
		start(psg_config);
		psg = device("psg");
	}
	void w(offs_t reg, uint8_t data) { c6280_w(psg, reg, data); }
	chip_samples samples(int count) { return run->run_samples(psg, count); }
	std::vector<int> left(int count) { return samples(count)[0]; }
	// Channel ch selected, its waveform filled with value (index rewound).
	void wave(int ch, uint8_t value)
	{
		w(0, uint8_t(ch));
		w(4, 0x40);
		w(4, 0x00);
		for (int i = 0; i < 32; i++)
			w(6, value);
	}
};

TEST_F(c6280_fixture, Identity)
{
	expect_chip_identity(c6280_get_info, "HuC6280", "????", "1.0", "src/emu/sound/c6280");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(psg, 0)), 223721);
}

// Attenuation steps of (31 - channel balance) + (31 - volume) + (31 -
// global balance), limited to 31, through the 1.5 dB table.
TEST_F(c6280_fixture, VolumeAndBalances)
{
	struct { uint8_t volume, balance, global; uint8_t value; int left, right; } cases[] = {
		{ 31, 0xff, 0xff, 31, 341 * 15, 341 * 15 },
		{ 31, 0xff, 0xff, 0, -341 * 16, -341 * 16 },
		{ 30, 0xff, 0xff, 31, 287 * 15, 287 * 15 },
		{ 31, 0xef, 0xff, 31, 241 * 15, 341 * 15 },      // left nibble 14: scale 29, 2 steps
		{ 31, 0xf0, 0xff, 31, 341 * 15, 0 },
		{ 31, 0xff, 0x8f, 31, 25 * 15, 341 * 15 },       // global left 8: scale 16, 15 steps
		{ 0, 0xff, 0xff, 31, 0, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.volume));
		SCOPED_TRACE(int(c.balance));
		SCOPED_TRACE(int(c.global));
		wave(0, c.value);
		w(1, c.global);
		w(5, c.balance);
		w(2, 0x40);
		w(4, uint8_t(0x80 | c.volume));
		const chip_samples heard = samples(16);
		EXPECT_EQ(heard[0][15], c.left);
		EXPECT_EQ(heard[1][15], c.right);
	}
}

// The key bit gates every mode; DDA plays its value; clearing DDA rewinds
// the write index, DDA without key ignores waveform writes.
TEST_F(c6280_fixture, KeyAndDdaRules)
{
	w(1, 0xff);
	w(0, 0);
	w(5, 0xff);
	w(4, 0xc0);        // DDA, key on, volume 0
	w(6, 20);
	w(4, 0x5f);        // DDA without key: silent, writes ignored
	EXPECT_EQ(left(8), std::vector<int>(8, 0));
	w(6, 3);
	w(4, 0xdf);
	EXPECT_EQ(left(8).back(), 341 * (20 - 16));
	// clearing DDA rewinds the index: the next write lands on step 0
	w(4, 0x9f);
	w(6, 31);
	w(2, 0x00);
	w(3, 0x00);        // slowest: step 0 lasts 256 samples
	EXPECT_EQ(left(8).back(), 341 * 15);
	// writing control with DDA already clear keeps the index: step 0 stays
	w(4, 0x9f);
	w(6, 7);
	EXPECT_EQ(left(8).back(), 341 * 15);
}

// A period of p makes a 32-step cycle of 2 x p samples; 0 stands for 4096.
TEST_F(c6280_fixture, PeriodRange)
{
	w(1, 0xff);
	for (int i = 0; i < 32; i++)
		w(6, i < 16 ? 31 : 0);
	w(5, 0xff);
	w(4, 0x9f);
	struct { int period; int samples; int cycles; } cases[] = {
		{ 0, 8192 * 4, 4 },
		{ 0xfff, 8190 * 4, 4 },
		{ 100, 200 * 50, 50 },
		{ 1, 200, 100 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.period);
		w(2, uint8_t(c.period));
		w(3, uint8_t(c.period >> 8));
		EXPECT_NEAR(rising_edges(left(c.samples)), c.cycles, 1);
	}
}

// Noise on channels 4 and 5 holds each value until the counter passes
// 0x7FF: 4 samples at the fastest rate, 128 at the slowest.
TEST_F(c6280_fixture, NoiseHoldsItsValue)
{
	w(1, 0xff);
	w(0, 4);
	w(5, 0xff);
	w(4, 0x9f);
	for (const auto &c : { std::pair<uint8_t, int>{ 0x9f, 4 }, std::pair<uint8_t, int>{ 0x80, 128 } })
	{
		w(7, c.first);
		const std::vector<int> heard = left(c.second * 200);
		int changes = 0;
		for (size_t i = 1; i < heard.size(); i++)
			if (heard[i] != heard[i - 1])
			{
				changes++;
				EXPECT_EQ((i + 1) % size_t(c.second), 0u) << i;
			}
		EXPECT_GT(changes, 40);
		for (int s : heard)
			ASSERT_TRUE(s == 341 * 15 || s == -341 * 16) << s;
	}
	// channel 3 has no noise: its noise bit leaves it on its waveform
	w(4, 0x00);
	w(0, 3);
	w(5, 0xff);
	w(7, 0x9f);
	w(4, 0x9f);
	EXPECT_EQ(left(16), std::vector<int>(16, -341 * 16));
}

// Writes leave their byte in the CPU's I/O buffer; reads return it.
TEST_F(c6280_fixture, AccessesUseTheCpuIoBuffer)
{
	running_device *cpu = device("maincpu");
	w(0x0a, 0x5a);
	EXPECT_EQ(h6280_get_io_buffer(cpu), 0x5a);
	EXPECT_EQ(c6280_r(psg, 3), 0x5a);
	h6280_set_io_buffer(cpu, 0xc3);
	EXPECT_EQ(c6280_r(psg, 0), 0xc3);
}

TEST_F(c6280_fixture, WriteAtMidBuffer)
{
	wave(0, 31);
	w(1, 0xff);
	w(5, 0xff);
	w(4, 0x80);
	left(10);
	const attotime period = stream_sample_period(stream_nth_of_device(psg, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 37)), run->stop);
	w(4, 0x9f);
	const std::vector<int> heard = left(20);
	ASSERT_EQ(heard.size(), 57u);
	EXPECT_EQ(heard[36], 0);
	EXPECT_EQ(heard[37], 5115);
}

TEST_F(c6280_fixture, SavedStateReplaysTheNextSamples)
{
	EXPECT_EQ(state_names(run->tm, "HuC6280/psg/").size(), 6u + 8u * 9u);
	test_random random(6280);
	w(1, 0xdb);
	for (int ch = 0; ch < 6; ch++)
	{
		w(0, uint8_t(ch));
		for (int i = 0; i < 32; i++)
			w(6, random.byte());
		w(2, random.byte());
		w(3, uint8_t(random.below(16)));
		w(5, random.byte());
		w(4, uint8_t(0x80 | random.below(32)));
	}
	// both noise channels on, at their fastest and a slower rate
	w(0, 4);
	w(7, 0x9f);
	w(0, 5);
	w(7, 0x90);
	left(300);
	// 1,000 samples and more
	const chip_samples first = run->expect_replay_after_load(opts, psg, 5000, [&] {
		w(0, 2);
		w(4, 0x00);
		w(2, 0x11);
		w(0, 4);
		w(7, 0x00);
		random_next(run->tm);
	});
	EXPECT_GE(first[0].size(), 1000u);
}

TEST(c6280_start, MissingCpuIsFatal)
{
	EXPECT_EQ(chip_start_failure(lost_config), "c6280_init: no CPU found with tag of 'nocpu'\n");
}

} // namespace
