// The ES5503: frame rates from the oscillator count, register read-back, a
// golden block of a free-running and a one-shot oscillator, the position
// shift of each resolution and table size, interrupts and their
// acknowledgement, the key-on timer, swap mode, saved state and random
// traffic.
#include "emu/sound/es5503.h"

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

constexpr uint32_t CLOCK = 7159090;

uint8_t wave[0x20000];
std::vector<int> irq_levels;

void note_irq(running_device *, int state)
{
	irq_levels.push_back(state);
}

uint8_t adc(running_device *, offs_t)
{
	return 0x5a;
}

const es5503_interface doc_interface = { note_irq, adc, wave };

MCONFIG_START(es5503_config)
	MCONFIG_SOUND_ADD("doc", SOUND_ES5503, CLOCK)
	MCONFIG_SOUND_CONFIG(doc_interface)
	MCONFIG_SOUND_ADD("bare", SOUND_ES5503, CLOCK)
MCONFIG_END

struct es5503_fixture : chip_test
{
	running_device *doc = nullptr;

	void SetUp() override
	{
		std::memset(wave, 0, sizeof(wave));
		irq_levels.clear();
		start(es5503_config);
		doc = device("doc");
	}
	// Oscillator osc: frequency, volume, table base (bits 8-16), size,
	// resolution; then the control register (which may key it on).
	void setup(int osc, int freq, int vol, uint32_t base, int size, int resolution, uint8_t control)
	{
		es5503_w(doc, offs_t(0x00 + osc), uint8_t(freq));
		es5503_w(doc, offs_t(0x20 + osc), uint8_t(freq >> 8));
		es5503_w(doc, offs_t(0x40 + osc), uint8_t(vol));
		es5503_w(doc, offs_t(0x80 + osc), uint8_t(base >> 8));
		es5503_w(doc, offs_t(0xc0 + osc), uint8_t(((base >> 10) & 0x40) | (size << 3) | resolution));
		es5503_w(doc, offs_t(0xa0 + osc), control);
	}
	chip_samples frames(int count) { return run->run_samples(doc, count); }
	int rate() { return stream_current_sample_rate(stream_nth_of_device(doc, 0)); }
};

TEST_F(es5503_fixture, RatesFollowTheOscillatorCount)
{
	EXPECT_EQ(rate(), int(CLOCK / 272));
	EXPECT_EQ(es5503_r(doc, 0xe1), 0x02);
	es5503_w(doc, 0xe1, 0x3e);   // 32 oscillators
	EXPECT_EQ(rate(), 27117);
	EXPECT_EQ(es5503_r(doc, 0xe1), 0x3e);
	es5503_w(doc, 0xe1, 0xff);   // five bits: still 32
	EXPECT_EQ(es5503_r(doc, 0xe1), 0x3e);
	EXPECT_EQ(rate(), 27117);
	es5503_w(doc, 0xe1, 0x02);
	EXPECT_EQ(rate(), int(CLOCK / 8 / 3));
}

TEST_F(es5503_fixture, RegistersReadBack)
{
	setup(5, 0x1234, 0x56, 0x1ab00, 3, 6, 0x1b);
	// clang-format off
	const struct { offs_t reg; uint8_t value; } cases[] = {
		{ 0x05, 0x34 }, { 0x25, 0x12 }, { 0x45, 0x56 }, { 0x65, 0x80 }, { 0x85, 0xab }, { 0xa5, 0x1b },
		{ 0xc5, 0x40 | (3 << 3) | 6 }, { 0xe2, 0x5a }, { 0xe3, 0x00 }, { 0xff, 0x00 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(es5503_r(doc, c.reg), c.value) << std::hex << c.reg;
	// a table base write clears the bank bit
	es5503_w(doc, 0x85, 0xab);
	EXPECT_EQ(es5503_r(doc, 0xc5), (3 << 3) | 6);
	EXPECT_EQ(es5503_r(device("bare"), 0xe2), 0x00);
}

// Oscillator 0 runs free on output 0 through a 256-byte table, a position
// a frame; oscillator 1 is a one-shot on output 1 at half speed that halts
// on a zero byte.
TEST_F(es5503_fixture, GoldenBlock)
{
	for (int i = 0; i < 256; i++)
		wave[0x1000 + i] = uint8_t(0x60 + (i * 7) % 0x40);
	const uint8_t one_shot[] = { 0x90, 0x70, 0xa0, 0x00, 0xff };
	std::memcpy(wave + 0x2000, one_shot, sizeof(one_shot));
	setup(0, 0x200, 0x40, 0x1000, 0, 0, 0x10);
	setup(1, 0x100, 0x20, 0x2000, 0, 0, 0x02);

	const chip_samples heard = frames(300);
	for (int j = 0; j < 300; j++)
		ASSERT_EQ(heard[0][size_t(j)], ((wave[0x1000 + j % 256] - 0x80) * 0x40) >> 1) << j;
	const std::vector<int> right = { 256, 256, -256, -256, 512, 512, 0, 0 };
	EXPECT_EQ(std::vector<int>(heard[1].begin(), heard[1].begin() + 8), right);
	EXPECT_EQ(std::count(heard[1].begin() + 6, heard[1].end(), 0), 294);
	EXPECT_EQ(es5503_r(doc, 0xa1), 0x03);
	EXPECT_EQ(es5503_r(doc, 0x61), 0x00);
	EXPECT_EQ(es5503_r(doc, 0xa0), 0x10);
}

// The position is accumulator >> (resolution shift - table size), masked
// to the table; the table base is aligned to its size.
TEST_F(es5503_fixture, PositionShiftOfEachResolutionAndSize)
{
	for (uint32_t i = 0; i < 0x20000; i++)
		wave[i] = uint8_t(1 + i % 251);
	const struct { int resolution; int size; int shift; } cases[] = {
		{ 0, 0, 9 }, { 7, 7, 9 }, { 3, 1, 11 }, { 7, 0, 16 }, { 0, 7, 2 }, { 5, 4, 10 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.resolution << " " << c.size);
		const int freq = 0x1357;
		const uint32_t base = 0x0ff00;   // aligned down to the size
		const uint32_t aligned = base & (0x1ff00u << c.size) & 0x1ffff;
		setup(0, freq, 0x10, base, c.size, c.resolution, 0x11);   // halted while set up
		es5503_w(doc, 0xa0, 0x10);
		const chip_samples heard = frames(64);
		for (int j = 0; j < 64; j++)
		{
			const uint32_t position = (uint32_t(j) * uint32_t(freq)) >> c.shift;
			if (position >= (0x100u << c.size) - 1)
				break;
			ASSERT_EQ(heard[0][size_t(j)], ((wave[aligned + position] - 0x80) * 0x10) >> 1) << j;
		}
		es5503_w(doc, 0xa0, 0x11);
	}
}

TEST_F(es5503_fixture, InterruptsAndTheirAcknowledgement)
{
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x80);
	std::memset(wave + 0x3000, 0x81, 256);
	setup(1, 0x200, 0x10, 0x3000, 0, 0, 0x18);   // free run, interrupt, output 0
	frames(300);
	EXPECT_EQ(irq_levels, std::vector<int>{ 1 });   // one wrap
	EXPECT_EQ(es5503_r(doc, 0xa1), 0x18);            // still running
	irq_levels.clear();
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x02);            // oscillator 1, bit 7 clear
	EXPECT_EQ(irq_levels, std::vector<int>{ 0 });
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x82);            // nothing pending: the last answer
	es5503_w(doc, 0xa1, 0x19);

	// two pending: the lower first, and the line stays up for the other
	setup(0, 0x200, 0x10, 0x3000, 0, 0, 0x1a);   // one-shots with interrupts
	setup(1, 0x200, 0x10, 0x3000, 0, 0, 0x1a);
	frames(300);
	irq_levels.clear();
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x00);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 0, 1 }));
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x02);
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x82);
	EXPECT_EQ(es5503_r(doc, 0xa0), 0x1b);
}

// With interrupts enabled, key-on arms a timer for the run length so that
// the interrupt comes without anyone reading the stream.
TEST_F(es5503_fixture, KeyOnTimerBringsTheInterrupt)
{
	std::memset(wave + 0x3000, 0x81, 256);
	setup(0, 0x200, 0x10, 0x3000, 0, 0, 0x1b);   // halted one-shot
	const attotime period = stream_sample_period(stream_nth_of_device(doc, 0));
	const attotime t0 = run->tm.now();
	es5503_w(doc, 0xa0, 0x1a);   // key on: 255 frames before the end
	run->tm.run_until(attotime_add(t0, attotime_multiply(period, 300)), run->stop);
	EXPECT_TRUE(irq_levels.empty());
	run->tm.run_until(attotime_add(t0, attotime_multiply(period, 2 * 255 + 1)), run->stop);
	EXPECT_EQ(irq_levels, std::vector<int>{ 1 });
}

// Swap mode: at its end an oscillator halts and starts its partner from the
// beginning of the partner's table; the partner's end starts it again.
TEST_F(es5503_fixture, SwapModeAlternates)
{
	std::memset(wave + 0x4000, 0xc0, 256);
	for (int i = 0; i < 256; i++)
		wave[0x5000 + i] = uint8_t(0x81 + i / 2);
	setup(1, 0x200, 0x10, 0x5000, 0, 0, 0x0f);   // halted, swap, interrupt, output 1
	setup(0, 0x2000, 0x10, 0x4000, 0, 0, 0x1e);  // swap, interrupt, output 0: 17 frames
	chip_samples heard = frames(64);
	EXPECT_EQ(es5503_r(doc, 0xa0), 0x1f);
	EXPECT_EQ(es5503_r(doc, 0xa1), 0x0e);
	EXPECT_EQ(std::count(heard[0].begin(), heard[0].end(), (0x40 * 0x10) >> 1), 17);
	// the partner starts at its table's beginning
	EXPECT_EQ(heard[1][0], ((0x81 - 0x80) * 0x10) >> 1);
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x00);

	heard = frames(256);
	EXPECT_EQ(es5503_r(doc, 0xa1), 0x0f);
	EXPECT_EQ(es5503_r(doc, 0xa0) & 1, 0);
	EXPECT_EQ(es5503_r(doc, 0xe0), 0x02);
	EXPECT_EQ(std::count(heard[0].begin(), heard[0].end(), 0), 256);
	heard = frames(64);
	EXPECT_EQ(std::count(heard[0].begin(), heard[0].end(), (0x40 * 0x10) >> 1), 17);
}

TEST_F(es5503_fixture, SavedStateRestoresTheOutput)
{
	const std::vector<std::string> names = state_names(run->tm, "ES5503/doc/");
	EXPECT_EQ(names.size(), 32u * 10u + 3u);
	EXPECT_NE(std::find(names.begin(), names.end(), "1F/chip->oscillators[osc].accumulator"), names.end());
	test_random random(5503);
	for (uint32_t i = 0; i < 0x20000; i++)
		wave[i] = uint8_t(random.byte() | 1);
	es5503_w(doc, 0xe1, 0x0e);   // 8 oscillators
	for (int osc = 0; osc < 8; osc++)
		setup(osc, 0x100 + osc * 0x321, 0x20 + osc * 0x10, uint32_t(osc) << 13, osc & 7, 7 - osc, uint8_t((osc << 4 & 0x10) | (osc & 6)));
	frames(500);
	run->expect_replay_after_load(opts, doc, 20000, [&] {
		es5503_w(doc, 0xe1, 0x3e);
		for (int osc = 0; osc < 4; osc++)
			es5503_w(doc, offs_t(0xa0 + osc), 0x01);
	});
}

// Random register writes never reach outside the 128 KB of wave memory.
TEST_F(es5503_fixture, RandomTraffic)
{
	test_random random(0xe5);
	for (uint32_t i = 0; i < 0x20000; i++)
		wave[i] = (random.below(64) == 0) ? 0 : random.byte();
	running_device *bare = device("bare");
	for (int round = 0; round < 4000; round++)
	{
		running_device *chip = (round & 1) ? bare : doc;
		const offs_t reg = random.below(0x100);
		if (random.below(4) == 0)
			es5503_r(chip, reg);
		else
			es5503_w(chip, reg, random.byte());
		if (random.below(32) == 0)
			run->run_for(chip, 2000);
	}
	run->run_for(doc, 20000);
}

} // namespace
